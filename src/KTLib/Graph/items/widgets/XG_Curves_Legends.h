#pragma once

// The legend list of a curve graph: one entry per curve of both ordinates,
// painted as the curve's legend, in one or more columns. The linked graph
// asks it which curves are selected and focused; the user selects, shows
// and hides, recolours, duplicates, deletes and drags curves from it.

#include "XG_Curves_LegendUtils.h"
#include "XG_Graph_Curves.h"

#include <QListWidget>

#include <memory>
#include <vector>

class QMenu;
class TClipCurvesBase;
class TCurveDragObj;
class TWGraph_Base;

class TWGListbox : public QListWidget, public TCurveLegendLink
{
public:
    /// No frame, several selected entries, entries of 20 pixels in the
    /// graph library's default font; item hints on.
    explicit TWGListbox(QWidget* aParent = nullptr);
    /// Ends a running drag and unlinks the graph.
    ~TWGListbox() override;

    TWGraph_Curves* Get_Graph() const { return FGraph; }
    /// Links a curve graph (nil: none); anything else is ignored.
    void Set_Graph(TWGraph_Base* aValue);
    int32_t Get_NumColumns() const { return FNumColumns; }
    /// The number of columns, 0 to 255 (0: one column without wrapping).
    void Set_NumColumns(int32_t aNumColumns);
    /// Puts a form at the focused entry (beside the list without one).
    void MoveFormToSelLegend(QWidget* aForm);
    QMenu* Get_PopupMenu() const { return FPopupMenu; }
    void Set_PopupMenu(QMenu* aMenu) { FPopupMenu = aMenu; }

    // ------------------------------------------------------------ queries and commands
    /// The entries (with aIgnoreHidden: those whose curve is shown).
    int32_t NumLegends(bool aIgnoreHidden) const;
    /// -1 for an empty list, else the number of selected entries.
    int32_t NumSelectedCurves() const;
    TCurveDataGraph* Get_Curve(int32_t aIndex) const;
    bool Get_CurveSelected(const TCurveDataGraph* aCD) const;
    void Set_CurveSelected(TCurveDataGraph* aCD, bool aValue);
    void SetFocusCurve(TCurveDataGraph* aCD);
    TCurveDataGraph* GetSelCurve() const;
    /// Focuses the first entry when none has the focus.
    TCurveDataGraph* GetSelOrFirstCurve();
    void GetSelCurves(std::vector<TCurveDataGraph*>& aList) const;
    void GetSelCurvesToClipList(TClipCurvesBase& aClipList) const;
    void GetSelOrFirstCurves(std::vector<TCurveDataGraph*>& aList);
    void GetAllOrSelCurves(std::vector<TCurveDataGraph*>& aList) const;
    void SelectAll();
    void UnSelectAll();
    void SortOnCDSortingIndex(bool aDo_Lock);
    /// The entry of the curve stays, without a curve, until the next update.
    void NotifyCurveDestroyed(const TCurveDataGraph* aCD);
    /// The entries anew from the graph's curves; selection and top entry
    /// are kept.
    void UpdateLegends();

    // ------------------------------------------------------------ dragging
    /// The drag object of a drag starting now: the selected curves (nil
    /// without a graph or selected curves).
    TCurveDragObj* StartDragCurves();
    void EndDragCurves();
    TCurveDragObj* Get_CurveDragObj() const { return FCurveDragObj.get(); }

    // ------------------------------------------------------------ item hints
    bool FShowItemHints = true;
    void ShowItemHint(QPoint aPos);
    void HideItemHint() { FHintWnd.Hide(); }
    const TLegendHintWindow& Get_HintWindow() const { return FHintWnd; }

    // TCurveLegendLink
    int32_t Get_NumItems() const override { return count(); }
    bool Get_Selected(const TCurveDataGraph* aCurve) const override { return Get_CurveSelected(aCurve); }
    void Set_Selected(TCurveDataGraph* aCurve, bool aValue) override { Set_CurveSelected(aCurve, aValue); }
    void SelectAll(bool aValue) override { aValue ? SelectAll() : UnSelectAll(); }
    TCurveDataGraph* Get_FocusedCurve() const override { return GetSelCurve(); }
    void Set_FocusedCurve(TCurveDataGraph* aCurve) override { SetFocusCurve(aCurve); }
    void Redraw() override { UpdateLegends(); }
    void SortBySortingIndex() override { SortOnCDSortingIndex(true); }
    void CurveDestroyed(const TCurveDataGraph* aCurve) override { NotifyCurveDestroyed(aCurve); }
    void GraphDestroyed() override;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void startDrag(Qt::DropActions aActions) override;

private:
    int RowOf(const TCurveDataGraph* aCD) const;
    void AddItem(TCurveDataGraph* aCD);
    void ApplyColumns();

    TWGraph_Curves* FGraph = nullptr;
    std::unique_ptr<TCurveDragObj> FCurveDragObj;
    TLegendHintWindow FHintWnd;
    TCurveLegendDelegate* FDelegate;
    QMenu* FPopupMenu = nullptr;
    int32_t FNumColumns = 0;
    bool FNoMouseUpAction = false;
};
