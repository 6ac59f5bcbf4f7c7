/*
 * Shows the legends of a curve graph as a flat, one-column tree with a row for each curve, and
 * turns clicks, keys and drags on the rows into actions of the graph. A row holds the address of
 * its curve as a number, and lookups compare these addresses row by row. The tree registers itself
 * with the graph while attached and must leave it before either one goes. Changes in the graph
 * rebuild all rows, with selection, focus and scroll position carried over by curve. Check box
 * clicks and mouse releases reach the graph as posted messages, not as direct calls.
 */
#include "XG_Curves_LegendTree.h"

#include "WI_Actions.h"
#include "XG_CurveDragObj.h"
#include "XG_Curves_Clip_Base.h"

#include "W_ProcsForms.h"
#include "W_ProcsWidgets.h"

#include "Platform/DragObject.h"
#include "Platform/GlobalLock.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace {
// In pixels; the delegate, the size hint of each row and the position of the hint below a row
// share it, so rows and hints stay aligned.
constexpr int TreeNodeHeight = 20;
constexpr int TreeLegendRole = LegendCurveRole + 1; ///< the legend text when the node was made
} // namespace

TWGTreeview::TWGTreeview(QWidget* aParent) : QTreeWidget(aParent)
{
    setFrameShape(QFrame::NoFrame);
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setFont(QFont(GraphDefaultFontName, GraphDefaultFontSize));
    setMouseTracking(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate asks for the graph through the lambda each time, so it follows Set_Graph and
    // sees null after GraphDestroyed.
    auto* d = new TCurveLegendDelegate(this, [this] { return FGraph; }, TreeNodeHeight);
    d->FPlainText = true;
    setItemDelegate(d);
    // The signal comes for a change of any data of a row, not only its check box; CheckChanged
    // sorts out what counts.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n, int) { CheckChanged(n); });
}

// FGraph is already null here if the graph went first, as GraphDestroyed clears it; otherwise the
// link must be removed so that the graph keeps no pointer to this tree.
TWGTreeview::~TWGTreeview()
{
    EndDragCurves();
    FHintWnd.Hide();
    if (FGraph) FGraph->Remove_LegendLink(this);
}

// Null detaches the tree and empties it. A graph that isn't a TWGraph_Curves is ignored, and the
// present one stays attached.
void TWGTreeview::Set_Graph(TWGraph_Base* aValue)
{
    auto* g = dynamic_cast<TWGraph_Curves*>(aValue);
    if (g == FGraph || (aValue && !g)) return;
    if (FGraph) FGraph->Remove_LegendLink(this);
    FGraph = g;
    clear();
    if (!FGraph) return;
    FGraph->Add_LegendLink(this);
    QFont f = font();
    f.setPointSize(GraphDefaultFontSize);
    setFont(f);
    UpdateLegends();
}

// For a graph that is going away: FGraph is cleared first and no link is removed, so nothing below
// calls into the graph again.
void TWGTreeview::GraphDestroyed()
{
    FGraph = nullptr;
    EndDragCurves();
    clear();
}

void TWGTreeview::MoveFormToSelLegend(QWidget* aForm)
{
    QTreeWidgetItem* n = currentItem();
    if (!n) {
        PlaceFormNearControl(this, aForm, 0);
        return;
    }
    const QRect r = visualItemRect(n);
    PlaceFormAtRect(QRect(viewport()->mapToGlobal(r.topLeft()), r.size()), aForm);
}

// ================================================================ queries and commands

TCurveDataGraph* TWGTreeview::NodeToCurve(const QTreeWidgetItem* aNode) const
{
    return aNode ? reinterpret_cast<TCurveDataGraph*>(aNode->data(0, LegendCurveRole).value<quintptr>()) : nullptr;
}

// Compares addresses only and never reads through aCD, so it can also be asked about a curve that
// no longer exists. Null returns at once, since a row without a curve would otherwise match it.
QTreeWidgetItem* TWGTreeview::CurveToNode(const TCurveDataGraph* aCD) const
{
    if (!aCD) return nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (NodeToCurve(topLevelItem(i)) == aCD) return topLevelItem(i);
    return nullptr;
}

int32_t TWGTreeview::NumLegends(bool aIgnoreHidden) const
{
    if (!aIgnoreHidden) return topLevelItemCount();
    int32_t n = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (const TCurveDataGraph* c = NodeToCurve(topLevelItem(i)); c && !c->CurvePaintStyle.Hide) ++n;
    return n;
}

int32_t TWGTreeview::NumSelectedCurves() const
{
    int32_t n = 0;
    for (QTreeWidgetItem* it : selectedItems()) n += NodeToCurve(it) ? 1 : 0;
    return n;
}

bool TWGTreeview::Get_CurveSelected(const TCurveDataGraph* aCD) const
{
    TGlobalLockGuard lock;
    const QTreeWidgetItem* n = CurveToNode(aCD);
    return n && n->isSelected();
}

void TWGTreeview::Set_CurveSelected(TCurveDataGraph* aCD, bool aValue)
{
    TGlobalLockGuard lock;
    if (QTreeWidgetItem* n = CurveToNode(aCD)) n->setSelected(aValue);
}

// NoUpdate moves the current row and leaves the selection as it is; the plain way of setting the
// current item would alter the selection too.
void TWGTreeview::SetFocusCurve(TCurveDataGraph* aCD)
{
    TGlobalLockGuard lock;
    if (QTreeWidgetItem* n = CurveToNode(aCD))
        selectionModel()->setCurrentIndex(indexFromItem(n), QItemSelectionModel::NoUpdate);
}

void TWGTreeview::UnSelectAll()
{
    HideItemHint();
    clearSelection();
}

void TWGTreeview::SelectAll(bool aValue)
{
    if (!aValue) return UnSelectAll();
    HideItemHint();
    selectAll();
}

// aIndex is the curve's SortingIndex, not the row; with equal indexes the topmost row wins.
TCurveDataGraph* TWGTreeview::Get_Curve(int32_t aIndex) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (TCurveDataGraph* c = NodeToCurve(topLevelItem(i)); c && c->SortingIndex == aIndex) return c;
    return nullptr;
}

// Goes by the current row, the one with the focus, which needn't be among the selected ones.
TCurveDataGraph* TWGTreeview::GetSelCurve() const { return NodeToCurve(currentItem()); }

TCurveDataGraph* TWGTreeview::GetSelOrFirstCurve() const
{
    if (TCurveDataGraph* c = GetSelCurve()) return c;
    return HasLegends() ? NodeToCurve(topLevelItem(0)) : nullptr;
}

void TWGTreeview::GetSelCurves(std::vector<TCurveDataGraph*>& aList) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* n = topLevelItem(i); n->isSelected())
            if (TCurveDataGraph* c = NodeToCurve(n)) aList.push_back(c);
}

void TWGTreeview::GetSelCurvesToClipList(TClipCurvesBase& aClipList) const
{
    std::vector<TCurveDataGraph*> l;
    GetSelCurves(l);
    for (TCurveDataGraph* c : l) aClipList.Add_ExternalCurve(c);
}

void TWGTreeview::GetSelOrFirstCurves(std::vector<TCurveDataGraph*>& aList) const
{
    // The list may arrive with entries, so its growth is tested, not whether it is empty. With 2
    // entries on entry and no row selected it still has 2, and the current or else the first curve
    // is added as the third.
    const size_t before = aList.size();
    GetSelCurves(aList);
    if (aList.size() == before)
        if (TCurveDataGraph* c = GetSelOrFirstCurve()) aList.push_back(c);
}

void TWGTreeview::GetAllCurves(std::vector<TCurveDataGraph*>& aList) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (TCurveDataGraph* c = NodeToCurve(topLevelItem(i))) aList.push_back(c);
}

void TWGTreeview::GetAllOrSelCurves(std::vector<TCurveDataGraph*>& aList) const
{
    const size_t before = aList.size();
    GetSelCurves(aList);
    if (aList.size() == before) GetAllCurves(aList);
}

void TWGTreeview::AddNodes(const std::vector<TCurveDataGraph*>& aCurves)
{
    // While this is set CheckChanged returns at once, so that check states set here aren't taken
    // for clicks of the user.
    FFilling = true;
    for (TCurveDataGraph* c : aCurves) {
        auto* n = new QTreeWidgetItem();
        n->setData(0, LegendCurveRole, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
        n->setData(0, TreeLegendRole, c->Get_LegendStr());
        n->setSizeHint(0, QSize(0, TreeNodeHeight));
        if (FShowCheckboxes) {
            n->setFlags(n->flags() | Qt::ItemIsUserCheckable);
            n->setCheckState(0, c->CurvePaintStyle.Hide ? Qt::Unchecked : Qt::Checked);
        }
        addTopLevelItem(n);
    }
    FFilling = false;
}

void TWGTreeview::SortOnCDSortingIndex(bool aDo_Lock)
{
    std::vector<TCurveDataGraph*> curves;
    GetAllCurves(curves);
    if (curves.size() < 2) return;
    SortLegendCurves(curves);
    // Selection and focus are noted as curves, because clear() deletes the rows that carry them.
    std::vector<TCurveDataGraph*> sel;
    GetSelCurves(sel);
    TCurveDataGraph* focused = GetSelCurve();
    // Qt doesn't count these calls: one enabling call ends the disabling of an outer caller.
    // UpdateLegends therefore passes false and keeps the painting off itself.
    if (aDo_Lock) setUpdatesEnabled(false);
    clear();
    AddNodes(curves);
    for (TCurveDataGraph* c : sel) Set_CurveSelected(c, true);
    if (focused) SetFocusCurve(focused);
    if (aDo_Lock) setUpdatesEnabled(true);
}

void TWGTreeview::NotifyCurveDestroyed(const TCurveDataGraph* aCD)
{
    // Deleting a QTreeWidgetItem also takes it out of the tree.
    if (QTreeWidgetItem* n = CurveToNode(aCD)) delete n;
}

void TWGTreeview::UpdateLegends()
{
    if (!FGraph) return;
    setUpdatesEnabled(false);
    // Turns painting on again however the method is left.
    struct TEndUpdate
    {
        TWGTreeview& T;
        ~TEndUpdate() { T.setUpdatesEnabled(true); }
    } endUpdate{*this};
    // The curve in the top visible row, to scroll back to it after the rebuild; null for an empty
    // tree, and then nothing is scrolled.
    TCurveDataGraph* top = NodeToCurve(itemAt(QPoint(1, 1)));
    std::vector<TCurveDataGraph*> sel;
    GetSelCurves(sel);
    TCurveDataGraph* focused = GetSelCurve();
    clear();
    AddNodes(GraphLegendCurves(*FGraph));
    SortOnCDSortingIndex(false);
    // The sort can't restore the selection, as the new rows have none yet. Curves that have left
    // the graph find no row and are skipped.
    for (TCurveDataGraph* c : sel) Set_CurveSelected(c, true);
    if (focused) SetFocusCurve(focused);
    if (QTreeWidgetItem* n = CurveToNode(top)) scrollToItem(n, QAbstractItemView::PositionAtTop);
    QPalette p = palette();
    p.setColor(QPalette::Base, LegendBackground(FGraph, palette().color(QPalette::Base)));
    setPalette(p);
    viewport()->update();
}

// ================================================================ check boxes

void TWGTreeview::CheckChanged(QTreeWidgetItem* aNode)
{
    if (FFilling || !FShowCheckboxes || !(aNode->flags() & Qt::ItemIsUserCheckable)) return;
    TCurveDataGraph* c = NodeToCurve(aNode);
    if (!c) return;
    HideItemHint();
    // the toggle waits until the view has finished with the click
    PostMessage(this, WM_LegendCheckChanged, 0, reinterpret_cast<LPARAM>(c));
}

bool TWGTreeview::event(QEvent* e)
{
    if (e->type() == TWinMessageEvent::EventType()) {
        TWinMessageEvent* m = WinMessageOf(e);
        if (!m) return true;
        if (m->Msg() == WM_LegendCheckChanged) {
            auto* c = reinterpret_cast<TCurveDataGraph*>(m->LParam());
            // the curve may have gone while the message waited
            QTreeWidgetItem* n = CurveToNode(c);
            if (FGraph && n) {
                const bool shown = n->checkState(0) != Qt::Unchecked;
                // Equal values mean that box and curve disagree: a checked box (true) with Hide
                // true, or an unchecked one with Hide false. After two quick clicks the box is
                // back where it was, and neither message toggles anything.
                if (shown == c->CurvePaintStyle.Hide) FGraph->Execute_CurvesShowHide(c);
            }
            m->SetResult(1);
            return true;
        }
    }
    return QTreeWidget::event(e);
}

// ================================================================ dragging

TCurveDragObj* TWGTreeview::StartDragCurves()
{
    // Without a graph the selection list stays empty. The result may be null; otherwise
    // FCurveDragObj holds the object until EndDragCurves, so callers mustn't delete it.
    EndDragCurves();
    std::vector<TCurveDataGraph*> sel;
    if (FGraph) GetSelCurves(sel);
    FCurveDragObj = NewLegendDragObj(this, FGraph, sel);
    if (FCurveDragObj) HideItemHint();
    return FCurveDragObj.get();
}

void TWGTreeview::EndDragCurves() { FCurveDragObj.reset(); }

// Replaces Qt's own drag of the rows; the callback drops the drag object at the end.
void TWGTreeview::startDrag(Qt::DropActions)
{
    if (TCurveDragObj* obj = StartDragCurves()) ExecLegendDrag(this, *obj, [this] { EndDragCurves(); });
}

// ================================================================ mouse and keys

void TWGTreeview::mousePressEvent(QMouseEvent* e)
{
    FNoMouseUpAction = false;
    QTreeWidgetItem* n = itemAt(e->position().toPoint());
    // The base class is bypassed here, so a right click on a selected row keeps a multiple
    // selection for the menu. An unselected row first becomes the only selected one, and the graph
    // is told directly because the release will post nothing.
    if (FGraph && e->button() == Qt::RightButton && n && FPopupMenu) {
        FNoMouseUpAction = true;
        if (!n->isSelected()) {
            UnSelectAll();
            n->setSelected(true);
            FGraph->GraphLegendListSelChanged();
        }
        return;
    }
    QTreeWidget::mousePressEvent(e);
}

void TWGTreeview::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTreeWidget::mouseDoubleClickEvent(e);
    FNoMouseUpAction = false;
    if (!FGraph || e->button() != Qt::LeftButton) return;
    // The release that follows a double click must not be reported as a change of selection too.
    FNoMouseUpAction = true;
    if (TCurveDataGraph* c = GetSelCurve())
        LegendDoubleClick(*FGraph, *c, e->position().toPoint().x(), viewport()->width(), font());
}

void TWGTreeview::mouseReleaseEvent(QMouseEvent* e)
{
    QTreeWidget::mouseReleaseEvent(e);
    if (FNoMouseUpAction || !FGraph || FCurveDragObj) return;
    // Only the height of the click counts, so a release beside the text still belongs to its row.
    PostToGraph(FGraph, itemAt(QPoint(0, e->position().toPoint().y())) ? WM_GraphLegendSelChange
                                                                      : WM_GraphLegendNoItem);
}

void TWGTreeview::mouseMoveEvent(QMouseEvent* e)
{
    QTreeWidget::mouseMoveEvent(e);
    // Mouse tracking is on, so this also runs with no button pressed.
    if (FShowItemHints) ShowItemHint(e->position().toPoint());
}

void TWGTreeview::keyPressEvent(QKeyEvent* e)
{
    if (!LegendKeyPress(FGraph, e)) QTreeWidget::keyPressEvent(e);
}

void TWGTreeview::keyReleaseEvent(QKeyEvent* e)
{
    QTreeWidget::keyReleaseEvent(e);
    LegendKeyRelease(FGraph, e);
}

void TWGTreeview::contextMenuEvent(QContextMenuEvent* e)
{
    if (!FPopupMenu) return QTreeWidget::contextMenuEvent(e);
    HideItemHint();
    PopupMenuAt(FPopupMenu, e->globalPos());
}

void TWGTreeview::leaveEvent(QEvent* e)
{
    HideItemHint();
    QTreeWidget::leaveEvent(e);
}

void TWGTreeview::focusOutEvent(QFocusEvent* e)
{
    HideItemHint();
    QTreeWidget::focusOutEvent(e);
}

void TWGTreeview::hideEvent(QHideEvent* e)
{
    HideItemHint();
    QTreeWidget::hideEvent(e);
}

// ================================================================ item hints

void TWGTreeview::ShowItemHint(QPoint aPos)
{
    if (!hasFocus()) return;
    QTreeWidgetItem* n = itemAt(aPos);
    // The row number serves as the hint's tag; -1 stands for no row and hides the hint.
    const int tag = n ? indexOfTopLevelItem(n) : -1;
    if (tag < 0) return HideItemHint();
    // The hint of this row is already up and stays unchanged, even if Ctrl+Shift is pressed or
    // released meanwhile.
    if (FHintWnd.IsVisible() && FHintWnd.Tag() == tag) return;
    TCurveDataGraph* c = NodeToCurve(n);
    if (!c || !FGraph) return;
    const bool ctrlShift = IsCtrlShiftDown();
    const QRect r = visualItemRect(n);
    // A legend that fits needs no hint unless Ctrl+Shift asks for one. With a view 200 wide and a
    // row starting at 0, a legend of 196 fits (196 + 4 = 200), while one of 197 gets the hint.
    if (!ctrlShift && viewport()->width() >= FullLegendWidth(*FGraph, *c, font()) + r.left() + 4) return HideItemHint();
    const QString text = LegendHintText(*c, ctrlShift);
    const QSize s = FHintWnd.SizeFor(text, font(), this);
    // Directly under the row, starting 20 pixels left of its right edge.
    const QPoint topLeft = viewport()->mapToGlobal(QPoint(r.right() - 20, r.top() + TreeNodeHeight));
    FHintWnd.Show(text, topLeft, s, tag);
}
