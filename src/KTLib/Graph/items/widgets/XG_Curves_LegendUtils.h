#pragma once

// What the two legend controls of a curve graph share: the order of their
// entries, the messages they post to the graph, the painting of an entry as
// the curve's legend, the hint window that shows a legend in full, the
// keys, the double click on an entry and the drag of the selected curves.

#include "Platform/WinMessages.h"

#include <QLabel>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class TCurveDataGraph;
class TCurveDragObj;
class TWGraph_Curves;

/// The item role that holds an entry's curve (a TCurveDataGraph pointer).
inline constexpr int LegendCurveRole = Qt::UserRole + 1;

/// Ascending sorting index; then every copied curve (a negative index, the
/// negated index of its source) moves right behind the curve it was copied
/// from; finally the indexes are renumbered 1..n in the new order.
void SortLegendCurves(std::vector<TCurveDataGraph*>& aCurves);

/// The curves of the left ordinate's list, then of the right one's, hidden
/// ones included.
std::vector<TCurveDataGraph*> GraphLegendCurves(TWGraph_Curves& aGraph);

/// Posts a message (parameters 0) to the graph's window; a graph without a
/// window handles it at once.
void PostToGraph(TWGraph_Curves* aGraph, uint32_t aMsg);

/// The curve an entry holds (nil for none).
TCurveDataGraph* LegendCurveOf(const QModelIndex& aIndex);

/// Paints each entry as its curve's legend (line sample and text) by the
/// graph's DrawLegend, over the legend background of the graph; a check
/// box, where the entry has one, at the style's place before it. Without a
/// graph the entry is the background (with FPlainText: and the legend text).
class TCurveLegendDelegate : public QStyledItemDelegate
{
public:
    TCurveLegendDelegate(QObject* aParent, std::function<TWGraph_Curves*()> aGraph, int aRowHeight);

    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;

    bool FPlainText = false;
    int FColumnWidth = 0; ///< the width of an entry in several columns (0: the view's)

private:
    std::function<TWGraph_Curves*()> FGraph;
    int FRowHeight;
};

/// The entry background of a legend control: its own colour when the
/// graph's legend-list background is transparent, else that colour.
QColor LegendBackground(TWGraph_Curves* aGraph, const QColor& aOwnColor);

/// The right end of the curve's legend drawn in full (no eliding) in aFont.
int FullLegendWidth(TWGraph_Curves& aGraph, TCurveDataGraph& aCurve, const QFont& aFont);

/// The text of an item hint: the legend, with aWithProperties followed by a
/// blank line and the curve's data properties, one a line.
QString LegendHintText(const TCurveDataGraph& aCurve, bool aWithProperties);

/// The keys of a legend control: Enter edits the legends, Escape deselects
/// the curves, Delete deletes them; true when the key was taken.
bool LegendKeyPress(TWGraph_Curves* aGraph, const QKeyEvent* e);
/// After a key that moves the current entry: the graph learns of the new selection.
void LegendKeyRelease(TWGraph_Curves* aGraph, const QKeyEvent* e);

/// A double click on an entry whose curve aCurve is selected: a hidden
/// curve is shown again; a click on the line sample (the first four font
/// heights of a column aColumnWidth wide) opens the curve colours; anywhere
/// else the curve is duplicated.
void LegendDoubleClick(TWGraph_Curves& aGraph, TCurveDataGraph& aCurve, int aX, int aColumnWidth, const QFont& aFont);

/// The drag object of the legend control aControl for the selected curves
/// aSel of aGraph; nil when nothing is selected.
std::unique_ptr<TCurveDragObj> NewLegendDragObj(QObject* aControl, TWGraph_Curves* aGraph,
                                                const std::vector<TCurveDataGraph*>& aSel);

/// Drags aObj's curves from aSource as a copy; aEnd (which frees the drag
/// object) runs when the drag ends, also when it raises.
void ExecLegendDrag(QWidget* aSource, TCurveDragObj& aObj, const std::function<void()>& aEnd);

/// The item-hint window: a tool-tip window made on first use, tagged with the
/// entry it shows.
class TLegendHintWindow
{
public:
    ~TLegendHintWindow();
    /// Shows the text with its top-left corner at aTopLeft (screen); nothing
    /// when it already shows there.
    void Show(const QString& aText, QPoint aTopLeft, QSize aSize, int aTag);
    /// The size the text needs in aFont (width limit: the screen's).
    QSize SizeFor(const QString& aText, const QFont& aFont, QWidget* aOwner);
    void Hide();
    bool IsVisible() const { return FWnd && FWnd->isVisible(); }
    int Tag() const { return FTag; }
    QLabel* Window() const { return FWnd; }

private:
    void Ensure(QWidget* aOwner);
    QPointer<QLabel> FWnd;
    int FTag = -1;
};
