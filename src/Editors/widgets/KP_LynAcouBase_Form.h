#pragma once

// The base of the "Speaker" pages of the line arrays and their sub arrays:
// the one-shot edit timer that applies a typed or spun value once the user
// pauses, the side view with its level graph and microphones (on the pages
// that show one: a column of the page, made by one call) and its block of
// the dialog state, and the editors of the rig-angle grid.

#include "KP_LynSPPoints_Panel.h"

#include "HW_Rad.h"
#include "W_Procs.h"
#include "W_ProcsWidgets.h"

#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSplitter;
class QVBoxLayout;
class QTimer;
class TKPDrawElement;
class TKPDrawGL_ArrayBase;
class TKPProtoLynRig;
class TKPSystemBase;
class TKPSystemLynSpeaker;
class TKPVenue;
class TKTNEdit;
class TLynSideView_Contour;
class TWGraph_BaseWidget;
class TWGraph_Curves;
class TWStreamer;

/// How a page lays out its side-view column (Make_SideViewColumn).
struct TLynSideViewColumnStyle
{
    /// The column is the " SIDE VIEW" group itself, the level plot inside
    /// it; else a plain column holding that group above the level plot.
    bool PlotInFrame = false;
    int SideViewHeight = 260;   ///< the side view's least height
    int PlotsStretch = 1;       ///< the stretch of the graphs' row in the level plot
    /// A sub array's column: its microphones hear the low bands, and the
    /// list under the level plot holds the band levels alone, without
    /// "Freeze calculations"; the page wires that list itself.
    bool ForSubs = false;
    /// The side view's menu entry for its range; empty: the points panel's own.
    QString RangeMenuText;
};

/// What Make_SideViewColumn made that the page places or tunes.
struct TLynSideViewColumn
{
    QWidget* Pane;         ///< the column, the splitter's pane
    TLynLevelPlot Level;   ///< the level plot at its foot
};

class TForm_LynAcouBase : public TForm_HelpBaseT<QWidget>
{
public:
    explicit TForm_LynAcouBase(QWidget* aParent);

    /// Applies the edit that waits for the timer at once (the timer
    /// stopped); true when one was waiting. aFinal false: the timer ran out
    /// and an emptied field may still be typed into.
    bool Apply_PendingEdit(bool aFinal = true);
    /// A value typed or spun but not applied yet is applied first; a refused
    /// one keeps the window open (the field shows the system's again).
    bool CanClose_Edits();
    /// The electronics or the position on the "GPS" tab changed.
    virtual void Electronics_Changed() {}
    virtual void Position_Changed() {}

    QTimer* Get_Timer_Edit() const { return Timer_Edit; }
    // the side view and its graphs (nil on a page without a side view)
    TLynSideView_Contour* Get_SideView() const { return FSideView; }
    TWGraph_Curves* Get_Graph_SP() const { return FGraph_SP; }
    QComboBox* Get_Combo_SPType() const { return Combo_SPType; }
    /// The microphones of the side view, their spectra and the side view's menu.
    TLynSPPointsPanel* Get_SPPointsPanel() const { return FPoints; }
    /// The cuts of the venue by the array's vertical coverage.
    TList& Get_VerticalIntersections() { return FCutList; }

    // ------------------------------------------------------------ printing
    /// The side view shows its sound-pressure points, and the spectrum graph
    /// is shown beside the level graph (off at first).
    bool ShowSPPoints() const { return FPoints->ShowSPPoints(); }
    void Set_ShowSPPoints(bool aValue) { FPoints->Set_ShowSPPoints(aValue); }
    /// The side view with its points, in its aspect ratio below aVoff in aGraphRect.
    void Print_SideView(const TIntRect& aGraphRect, int32_t aVoff, QPainter& aCanvas);
    /// The level graph placed so, then its legends into aLegRect.
    void Print_SideViewSP(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff, int32_t aLineHeight,
                          QPainter& aCanvas);
    /// The spectrum graph of the points placed so, then its legends.
    void Print_SideViewSPPoint(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                               int32_t aLineHeight, QPainter& aCanvas);

protected:
    /// The splitter between the page's design (left) and its views
    /// (right), filling the page.
    QSplitter* Make_PageSplitter();
    /// What every page's Set_Param does first: the venue kept, the timer
    /// stopped and no edit waiting.
    void Open_Param(TKPVenue* aVenue);
    /// A value of aSender typed or spun waits for the timer: 500 ms after a
    /// spin click, 1000 ms after typing, restarted by each change. On a page
    /// that applies its edits one by one (FOneEditAtATime) a change of
    /// another edit applies the waiting one first. Leaving the field applies
    /// what waits at once, so that an emptied or refused field is told then.
    void Start_EditTimer(TKTNEdit* aSender, bool aBySpin);
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    /// The waiting edit of aSender into the system; false when the page has
    /// no system.
    virtual bool Apply_Edit(TKTNEdit* aSender, bool aFinal) = 0;
    /// The timer ran out (not while the page fills its controls).
    virtual void Edit_TimerRanOut() { Apply_PendingEdit(false); }

    /// The cuts of the venue by the vertical coverage of aRadiator (nil:
    /// none), which ends the beams of aDraw's cabinets.
    void Calc_Cuts(const TKPDrawElement* aRadiator, TKPDrawGL_ArrayBase* aDraw);
    /// The page's side-view column, a child of aSplitter, made in this
    /// order: the column, the " SIDE VIEW" group (the column itself with
    /// aStyle.PlotInFrame), in that group the side view of aSystem over the
    /// venue's cuts with its microphones and "&Show SPL contour"
    /// (LynSideViewParts), then the level plot "Panel_PressurePlot"
    /// (LynLevelPlot) with its bar (Make_LevelBar). Sets the side view's
    /// members, FGraph_SP, Combo_SPType and Check_FreezeCalc (nil on a sub
    /// array's page). The contour box is left for the page to wire.
    TLynSideViewColumn Make_SideViewColumn(QSplitter* aSplitter, const TLynSideViewColumnStyle& aStyle,
                                           std::function<TKPSystemBase*()> aSystem);
    /// The design pane left of the views' pane in the page's splitter; the
    /// two share its width 2:3 and start aDesignWidth and aViewsWidth wide.
    static void Place_Panes(QSplitter* aSplitter, QWidget* aDesign, QWidget* aViews, int aDesignWidth,
                            int aViewsWidth);

    /// The side view's block of the dialog state: the side view, the level
    /// and spectrum graphs, the level quantity, the points and whether the
    /// spectrum is shown.
    void StreamWriter_SideView(TWStreamer& S);
    /// The graphs are drawn anew from the system: their streams are read
    /// past, and nothing changes unless the whole block reads. aLevel: the
    /// level quantity of a block that stores none.
    void StreamReader_SideView(TWStreamer& S, TLynSPTypes aLevel);

    TKPVenue* FVenue = nullptr;
    bool FIsInternal = false;             ///< set while the page fills its own controls
    bool FOneEditAtATime = true;          ///< see Start_EditTimer
    TKTNEdit* FChangeSender = nullptr;    ///< the edit whose change waits for the timer
    bool FEntryRefused = false;           ///< a value was refused since CanClose_Edits began
    QTimer* Timer_Edit = nullptr;

    TObjListOf<TLynVenueInterSectionVert> FCuts;
    TList FCutList;
    TLynSideView_Contour* FSideView = nullptr;
    TWGraph_BaseWidget* FSideViewWindow = nullptr;
    TWGraph_Curves* FGraph_SP = nullptr;
    TLynSPPointsPanel* FPoints = nullptr;
    QCheckBox* Check_ShowContour = nullptr;
    QComboBox* Combo_SPType = nullptr;
    QCheckBox* Check_FreezeCalc = nullptr;   ///< nil on a sub array's page

private:
    /// Below the level plot the level quantity, and on a line array's page
    /// "Freeze calculations" beside it (the quantity SPL at first). While
    /// frozen the costly recalculations and the typed quantities wait;
    /// thawed, what waits is applied once. A new level quantity redraws the
    /// level curves and the contour of aSystem's side view. aForSubs: the
    /// band levels alone, unwired.
    void Make_LevelBar(const TLynLevelPlot& aPlot, bool aForSubs, std::function<TKPSystemBase*()> aSystem);
};

/// The field of a role's quantity of cabinets.
TKTNEdit* LynQuantityEdit(QWidget* aOwner, const char* aName, int aMinWidth, int aMaxWidth = QWIDGETSIZE_MAX);
/// One range per quantity field, the true one: each field with the number of
/// cabinets of its role; an array keeps at least one cabinet, so a field may
/// go down to 0 only while another role has cabinets.
void SetQuantityRanges(const std::vector<std::pair<TKTNEdit*, int32_t>>& aFields);

/// What the rig-angle grid of a page edits and where: the angle column
/// (the rig's angles as a drop-down list, or the array's own angle typed),
/// and on the pages that have one the "Hor Cov" column with its radio pair
/// or its drop-down list of coverages.
struct TLynRigAngleCells
{
    int AngleColumn = 0;
    int HorCovColumn = -1;   ///< -1: the column keeps the grid's own editing
    /// The cabinet of a grid row, nil where none.
    std::function<const TKPSystemLynSpeaker*(int32_t aRow)> Cabinet;
    /// The rig whose angles the row's angle cell lists; nil: the angle is typed.
    std::function<const TKPProtoLynRig*(int32_t aRow, const TKPSystemLynSpeaker& aCab)> Rig;
    /// How many angles the list shows unscrolled; 0: all of them.
    int MaxVisibleAngles = 16;
    QString TypedAngleName;   ///< the typed angle's editor
    /// The typed angle's editor's text at first.
    std::function<QString(const QModelIndex& aIndex)> TypedAngleText;
    /// Why a typed angle is refused; empty when it is taken.
    std::function<QString(const QString& aText)> Check_TypedAngle;
    /// An angle chosen (aIndex in the rig's list) or typed (aIndex -1).
    std::function<void(int32_t aRow, int32_t aIndex, double aTypedAngle)> AngleChosen;
    std::function<void(int32_t aRow, int32_t aIndex)> HorCovChosen;
    std::function<void(int32_t aRow, int32_t aIndex)> HorCovRadioClick;
};

/// A "Hor Cov" cell with a radio pair: its two option texts and the chosen one.
constexpr int LynHorCovOptionsRole = Qt::UserRole + 1;
constexpr int LynHorCovSelectedRole = Qt::UserRole + 2;

/// The editors of the rig-angle grid; an angle or coverage chosen from a
/// list applies at once, a typed angle when its editor closes.
class TLynRigAngleDelegate : public QStyledItemDelegate
{
public:
    TLynRigAngleDelegate(QWidget* aPage, TLynRigAngleCells aCells);

    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption,
                          const QModelIndex& aIndex) const override;
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override;
    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override;
    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
    bool editorEvent(QEvent* aEvent, QAbstractItemModel* aModel, const QStyleOptionViewItem& aOption,
                     const QModelIndex& aIndex) override;

private:
    bool IsRadioPair(const QModelIndex& aIndex) const;

    QWidget* FPage;
    TLynRigAngleCells FCells;
};
