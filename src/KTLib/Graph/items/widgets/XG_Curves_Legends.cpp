/*
 * Shows a graph's curves as a flat list of legends and turns clicks, keys and drags on them into
 * graph commands. Set_Graph registers the list with the graph, and UpdateLegends then fills it
 * from the graph's curves and sorts them by SortingIndex. Entries hold bare curve addresses, so
 * the list has to hear of a curve's end through NotifyCurveDestroyed and of the graph's through
 * GraphDestroyed. Sorting and updating rebuild the entries and carry selection and focus over by
 * address.
 */
#include "XG_Curves_Legends.h"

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
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int ListItemHeight = 20;
} // namespace

TWGListbox::TWGListbox(QWidget* aParent) : QListWidget(aParent)
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFont(QFont(GraphDefaultFontName, GraphDefaultFontSize));
    setUniformItemSizes(true);
    setMouseTracking(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Has to exist before ApplyColumns, which writes its column width. The function reads FGraph
    // at each call, so a later Set_Graph needs no new delegate.
    FDelegate = new TCurveLegendDelegate(this, [this] { return FGraph; }, ListItemHeight);
    setItemDelegate(FDelegate);
    ApplyColumns();
}

TWGListbox::~TWGListbox()
{
    EndDragCurves();
    FHintWnd.Hide();
    if (FGraph) FGraph->Remove_LegendLink(this);
}

void TWGListbox::Set_Graph(TWGraph_Base* aValue)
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

void TWGListbox::GraphDestroyed()
{
    // Set to nil first, and without Remove_LegendLink, so nothing below calls into the dying
    // graph.
    FGraph = nullptr;
    EndDragCurves();
    clear(); // the entries held the graph's curves
}

void TWGListbox::Set_NumColumns(int32_t aNumColumns)
{
    const int32_t n = std::clamp(aNumColumns, 0, 255);
    if (n == FNumColumns) return;
    FNumColumns = n;
    ApplyColumns();
}

// With 0 columns the list does not wrap and an entry is as wide as the view. Otherwise the
// viewport is divided: 305 pixels in 3 columns give 101 each, with 2 left over. The lower bound of
// 1 covers a viewport narrower than its column count.
void TWGListbox::ApplyColumns()
{
    if (FNumColumns == 0) {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        FDelegate->FColumnWidth = 0;
        setGridSize(QSize());
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        const int w = std::max(1, viewport()->width() / FNumColumns);
        FDelegate->FColumnWidth = w;
        setGridSize(QSize(w, ListItemHeight));
    }
    doItemsLayout();
}

void TWGListbox::resizeEvent(QResizeEvent* e)
{
    QListWidget::resizeEvent(e);
    if (FNumColumns > 0) ApplyColumns();
}

void TWGListbox::MoveFormToSelLegend(QWidget* aForm)
{
    QListWidgetItem* it = currentItem();
    if (count() == 0 || !it) {
        PlaceFormNearControl(this, aForm, 0);
        return;
    }
    const QRect r = visualItemRect(it);
    PlaceFormAtRect(QRect(viewport()->mapToGlobal(r.topLeft()), r.size()), aForm);
}

// ================================================================ queries and commands

int TWGListbox::RowOf(const TCurveDataGraph* aCD) const
{
    // Entries of destroyed curves hold 0, so a search for nil would hit one of them. Below, only
    // addresses are compared, so aCD may even point to a curve that no longer exists.
    if (!aCD) return -1;
    for (int i = 0; i < count(); ++i)
        if (LegendCurveOf(indexFromItem(item(i))) == aCD) return i;
    return -1;
}

int32_t TWGListbox::NumLegends(bool aIgnoreHidden) const
{
    if (!aIgnoreHidden) return count();
    int32_t n = 0;
    for (int i = 0; i < count(); ++i)
        if (const TCurveDataGraph* c = Get_Curve(i); c && !c->CurvePaintStyle.Hide) ++n;
    return n;
}

int32_t TWGListbox::NumSelectedCurves() const
{
    // An empty list gives -1, a filled one without selection 0.
    if (count() == 0) return -1;
    return int32_t(selectedItems().size());
}

TCurveDataGraph* TWGListbox::Get_Curve(int32_t aIndex) const
{
    TGlobalLockGuard lock;
    if (aIndex < 0 || aIndex >= count()) return nullptr;
    return LegendCurveOf(indexFromItem(item(aIndex)));
}

bool TWGListbox::Get_CurveSelected(const TCurveDataGraph* aCD) const
{
    TGlobalLockGuard lock;
    const int r = RowOf(aCD);
    return r >= 0 && item(r)->isSelected();
}

void TWGListbox::Set_CurveSelected(TCurveDataGraph* aCD, bool aValue)
{
    TGlobalLockGuard lock;
    if (const int r = RowOf(aCD); r >= 0) item(r)->setSelected(aValue);
}

// NoUpdate moves the current entry without touching the selection, so focus and selection can be
// restored independently.
void TWGListbox::SetFocusCurve(TCurveDataGraph* aCD)
{
    TGlobalLockGuard lock;
    if (const int r = RowOf(aCD); r >= 0)
        selectionModel()->setCurrentIndex(indexFromItem(item(r)), QItemSelectionModel::NoUpdate);
}

// Returns the current entry's curve, selected or not; with no current entry the row is -1 and
// Get_Curve gives nil.
TCurveDataGraph* TWGListbox::GetSelCurve() const { return Get_Curve(currentRow()); }

TCurveDataGraph* TWGListbox::GetSelOrFirstCurve()
{
    // Makes the first entry current when none is, so a later GetSelCurve returns the same curve.
    if (currentRow() < 0 && count() > 0)
        selectionModel()->setCurrentIndex(indexFromItem(item(0)), QItemSelectionModel::NoUpdate);
    return GetSelCurve();
}

void TWGListbox::GetSelCurves(std::vector<TCurveDataGraph*>& aList) const
{
    if (selectionMode() == QAbstractItemView::SingleSelection || selectionMode() == QAbstractItemView::NoSelection) {
        if (TCurveDataGraph* c = GetSelCurve()) aList.push_back(c);
        return;
    }
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            if (TCurveDataGraph* c = Get_Curve(i)) aList.push_back(c);
}

void TWGListbox::GetSelCurvesToClipList(TClipCurvesBase& aClipList) const
{
    std::vector<TCurveDataGraph*> l;
    GetSelCurves(l);
    for (TCurveDataGraph* c : l) aClipList.Add_ExternalCurve(c);
}

void TWGListbox::GetSelOrFirstCurves(std::vector<TCurveDataGraph*>& aList)
{
    // aList may arrive filled, so only its growth tells whether something was selected.
    const size_t before = aList.size();
    GetSelCurves(aList);
    if (aList.size() == before)
        if (TCurveDataGraph* c = Get_Curve(0)) aList.push_back(c);
}

void TWGListbox::GetAllOrSelCurves(std::vector<TCurveDataGraph*>& aList) const
{
    const size_t before = aList.size();
    GetSelCurves(aList);
    if (aList.size() != before) return;
    for (int i = 0; i < count(); ++i)
        if (TCurveDataGraph* c = Get_Curve(i)) aList.push_back(c);
}

void TWGListbox::SelectAll()
{
    HideItemHint();
    selectAll();
}

void TWGListbox::UnSelectAll()
{
    HideItemHint();
    clearSelection();
}

void TWGListbox::AddItem(TCurveDataGraph* aCD)
{
    auto* it = new QListWidgetItem(QStringLiteral(" "));
    it->setData(LegendCurveRole, QVariant::fromValue(reinterpret_cast<quintptr>(aCD)));
    addItem(it);
}

void TWGListbox::SortOnCDSortingIndex(bool aDo_Lock)
{
    if (count() == 0) return;
    std::vector<TCurveDataGraph*> curves;
    for (int i = 0; i < count(); ++i)
        if (TCurveDataGraph* c = Get_Curve(i)) curves.push_back(c);
    SortLegendCurves(curves);
    // Kept as curves, not as rows or items, because clear deletes the items and the order changes.
    std::vector<TCurveDataGraph*> sel;
    GetSelCurves(sel);
    TCurveDataGraph* focused = GetSelCurve();
    // UpdateLegends passes false as it has painting switched off itself; switching it on here
    // would end that too early.
    if (aDo_Lock) setUpdatesEnabled(false);
    const QSignalBlocker block(this);
    clear();
    for (TCurveDataGraph* c : curves) AddItem(c);
    for (TCurveDataGraph* c : sel) Set_CurveSelected(c, true);
    if (focused) SetFocusCurve(focused);
    if (aDo_Lock) setUpdatesEnabled(true);
}

void TWGListbox::NotifyCurveDestroyed(const TCurveDataGraph* aCD)
{
    // The row stays, without a legend, so the other rows keep their numbers; the next sort or
    // update drops it.
    if (const int r = RowOf(aCD); r >= 0) item(r)->setData(LegendCurveRole, QVariant::fromValue(quintptr(0)));
}

void TWGListbox::UpdateLegends()
{
    if (!FGraph) return;
    setUpdatesEnabled(false);
    struct TEndUpdate
    {
        TWGListbox& L;
        ~TEndUpdate() { L.setUpdatesEnabled(true); }
    } endUpdate{*this};
    Set_NumColumns(FGraph->Get_LayoutStyle().FCurves.NumColumns);
    TCurveDataGraph* top = nullptr;
    std::vector<TCurveDataGraph*> sel;
    TCurveDataGraph* focused = nullptr;
    if (count() > 0) {
        // The entry at the top edge of the viewport, scrolled back there after the refill so that
        // the list does not jump.
        top = LegendCurveOf(indexAt(QPoint(1, 1)));
        GetSelCurves(sel);
        focused = GetSelCurve();
        clear();
    }
    for (TCurveDataGraph* c : GraphLegendCurves(*FGraph)) AddItem(c);
    SortOnCDSortingIndex(false);
    // selection and top entry only for curves still listed
    for (TCurveDataGraph* c : sel) Set_CurveSelected(c, true);
    if (focused) SetFocusCurve(focused);
    if (const int r = RowOf(top); r >= 0) scrollToItem(item(r), QAbstractItemView::PositionAtTop);
    QPalette p = palette();
    p.setColor(QPalette::Base, LegendBackground(FGraph, palette().color(QPalette::Base)));
    setPalette(p);
    viewport()->update();
}

// ================================================================ dragging

TCurveDragObj* TWGListbox::StartDragCurves()
{
    // Frees an object left from an earlier drag. The list owns the new one; the returned pointer
    // is valid until EndDragCurves.
    EndDragCurves();
    std::vector<TCurveDataGraph*> sel;
    if (FGraph) GetSelCurves(sel);
    FCurveDragObj = NewLegendDragObj(this, FGraph, sel);
    if (FCurveDragObj) HideItemHint();
    return FCurveDragObj.get();
}

void TWGListbox::EndDragCurves() { FCurveDragObj.reset(); }

void TWGListbox::startDrag(Qt::DropActions)
{
    if (TCurveDragObj* obj = StartDragCurves()) ExecLegendDrag(this, *obj, [this] { EndDragCurves(); });
}

// ================================================================ mouse and keys

void TWGListbox::mousePressEvent(QMouseEvent* e)
{
    FNoMouseUpAction = false;
    QListWidgetItem* it = itemAt(e->position().toPoint());
    if (FGraph && e->button() == Qt::RightButton && it && FPopupMenu) {
        // the popup works on the entry under the mouse
        FNoMouseUpAction = true;
        if (!it->isSelected()) {
            UnSelectAll();
            it->setSelected(true);
            selectionModel()->setCurrentIndex(indexFromItem(it), QItemSelectionModel::NoUpdate);
            FGraph->GraphLegendListSelChanged();
        }
        return;
    }
    QListWidget::mousePressEvent(e);
}

void TWGListbox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListWidget::mouseDoubleClickEvent(e);
    FNoMouseUpAction = false;
    if (!FGraph || e->button() != Qt::LeftButton) return;
    // The release that ends the double click would otherwise report the selection once more, after
    // the command has been given.
    FNoMouseUpAction = true;
    if (TCurveDataGraph* c = GetSelCurve())
        LegendDoubleClick(*FGraph, *c, e->position().toPoint().x(), viewport()->width() / std::max(FNumColumns, 1), font());
}

void TWGListbox::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class settles the selection first. Nothing is reported while a drag object exists
    // or when the press or double click has already acted.
    QListWidget::mouseReleaseEvent(e);
    if (FNoMouseUpAction || !FGraph || FCurveDragObj) return;
    if (!itemAt(e->position().toPoint())) PostToGraph(FGraph, WM_GraphLegendNoItem);
    else FGraph->GraphLegendListSelChanged();
}

void TWGListbox::mouseMoveEvent(QMouseEvent* e)
{
    QListWidget::mouseMoveEvent(e);
    if (FShowItemHints) ShowItemHint(e->position().toPoint());
}

void TWGListbox::keyPressEvent(QKeyEvent* e)
{
    if (!LegendKeyPress(FGraph, e)) QListWidget::keyPressEvent(e);
}

void TWGListbox::keyReleaseEvent(QKeyEvent* e)
{
    QListWidget::keyReleaseEvent(e);
    LegendKeyRelease(FGraph, e);
}

void TWGListbox::contextMenuEvent(QContextMenuEvent* e)
{
    if (!FPopupMenu) return QListWidget::contextMenuEvent(e);
    HideItemHint();
    PopupMenuAt(FPopupMenu, e->globalPos());
}

// The hint is a window of its own and would stay on screen when the mouse leaves or, as in
// hideEvent, the list is hidden.
void TWGListbox::leaveEvent(QEvent* e)
{
    HideItemHint();
    QListWidget::leaveEvent(e);
}

void TWGListbox::hideEvent(QHideEvent* e)
{
    HideItemHint();
    QListWidget::hideEvent(e);
}

// ================================================================ item hints

void TWGListbox::ShowItemHint(QPoint aPos)
{
    QListWidgetItem* it = itemAt(aPos);
    const int index = it ? row(it) : -1;
    if (index < 0) return HideItemHint();
    // Moves within the same row end here, before the measuring; pressing keys there does not alter
    // a hint already shown.
    if (FHintWnd.IsVisible() && FHintWnd.Tag() == index) return;
    TCurveDataGraph* c = Get_Curve(index);
    if (!c || !FGraph) return;
    const bool ctrlShift = IsCtrlShiftDown();
    const QRect r = visualItemRect(it);
    // A plain hint appears only when the legend does not fit: with a full width of 180 a row of
    // 190 needs none, one of 150 does. The 4 pixels match the delegate's margins of 2 on each
    // side. With IsCtrlShiftDown the width does not matter and the properties are added.
    if (!ctrlShift && r.width() >= FullLegendWidth(*FGraph, *c, font()) + 4) return HideItemHint();
    const QString text = LegendHintText(*c, ctrlShift);
    const QSize s = FHintWnd.SizeFor(text, font(), this);
    // Centred on the row and raised by 2: for a row 20 high, a hint of 16 starts at 2 - 2 = 0 from
    // the row's top, one of 120 at -50 - 2 = -52.
    const QPoint topLeft = viewport()->mapToGlobal(QPoint(r.right() - 20, r.top() + (r.height() - s.height()) / 2 - 2));
    FHintWnd.Show(text, topLeft, s, index);
}
