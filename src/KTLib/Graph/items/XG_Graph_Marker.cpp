/*
 * Interactive layer of a graph: it owns a list of markers, a list of annotations and one
 * processing window, and draws, edits, copies and streams them. A mouse press decides what was hit
 * and records it in FSelType; moves and the release dispatch on that value, and the release puts
 * it back to gis_Free. During a drag the unmoving part is kept as an image in FFrozen, and Paint
 * draws the moving items over it until ReleasePicture drops it. Commands change a list first, then
 * refresh the legend, repaint and mark the graph modified. Dialogs are reached through a shared
 * table of callbacks, each tested before it is called.
 */
#include "XG_Graph_Marker.h"

#include "XG_Annot_Item.h"
#include "XG_GraphItems_Clipboard.h"
#include "XG_GraphStyles_Text.h"
#include "XG_Grid_Drawing.h"
#include "XG_ResStr.h"

#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "WI_Dialogs.h"
#include "W_Strings.h"


#include "W_Math0.h"
#include "W_ProcsCanvas.h"

#include "Platform/SysColors.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Enlarges by d on all four sides. An empty rectangle does not stay empty: {0, 0, -1, -1} grown by
// 2 is {-2, -2, 1, 1}, so callers must return the empty one before growing.
TIntRect Grow(const TIntRect& r, int32_t d) { return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d}; }
// All four edges count as inside. A rectangle with Right < Left or Bottom < Top contains no point,
// which is why {0, 0, -1, -1} can stand for "no area" in the hit tests.
bool Inside(const TIntRect& r, QPoint p)
{
    return r.Right >= r.Left && r.Bottom >= r.Top && p.x() >= r.Left && p.x() <= r.Right && p.y() >= r.Top &&
           p.y() <= r.Bottom;
}
// Rectangles drawn with the mouse keep their start in Left/Top, so a drag up or to the left gives
// Left > Right or Top > Bottom; this puts the edges in order.
TIntRect Normalised(const TIntRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

} // namespace

// The message is queued, so the mouse handler that posts it finishes before the message is
// handled. Without a window it is dropped.
void TWGraph_Marker::PostToSelf(uint32_t Msg, WPARAM WParam, LPARAM LParam)
{
    if (FWindow) PostMessage(FWindow->Get_MessageTarget(), Msg, WParam, LParam);
}

// The factor multiplies the width of the visible range, so values above 1 zoom out. A negative
// delta widens by 1.1, or 1.4 with Ctrl; otherwise the range shrinks to 0.9 or 0.7. The size of
// the delta plays no part, just its sign.
double WheelZoomFactor(int32_t WheelDelta, bool Ctrl)
{
    if (WheelDelta < 0) return Ctrl ? 1.4 : 1.1;
    return Ctrl ? 0.7 : 0.9;
}

// Scales the range about x0 so that x0 keeps its relative place on the axis. False means the input
// or the result is no valid range for the axis type; aNew may already be written then, so callers
// must test the result before using it.
bool WheelZoomRange(TAxisTypes aAxisType, const TMinMaxRec& aRange, double x0, double aFactor, TMinMaxRec& aNew)
{
    if (!IsValidRange(aRange, aAxisType) || !std::isfinite(x0)) return false;
    if (IsAxisLog(aAxisType)) {
        // in log space: both ends keep the sign of the range
        if (x0 * aRange.min <= 0) return false;
        // Scales the distance to x0 as an exponent. With 1..100, x0 = 10 and factor 0.9 the ends
        // become 10 * 0.1^0.9, about 1.26, and 10 * 10^0.9, about 79.4, so x0 stays in the middle
        // of the log axis.
        aNew = {x0 * std::pow(aRange.min / x0, aFactor), x0 * std::pow(aRange.max / x0, aFactor)};
    } else {
        // For 0..10 with x0 = 4 and factor 0.9 this gives 0.4..9.4; x0 is still 40 percent of the
        // way along.
        aNew = {(aRange.min - x0) * aFactor + x0, (aRange.max - x0) * aFactor + x0};
    }
    return IsValidRange(aNew, aAxisType);
}

// The processing window exists for the whole life of the graph, so the methods here use FProcWin
// without a null test. Switching it off is done with its flags, not by freeing it.
TWGraph_Marker::TWGraph_Marker() : FProcWin(std::make_unique<TGraphProcWin>(this)) {}

// The items were created with a pointer to this graph, so they are freed here, while the graph's
// own members and base part still exist.
TWGraph_Marker::~TWGraph_Marker()
{
    FAnnots.Clear();
    FProcWin.reset();
    FMarkers.Clear();
}

// ================================================================ items

TGraphMarkerLine* TWGraph_Marker::Add_Marker(TMarkerTypes aType, const T2Vector& aAbsc, const QPoint* aMousePos)
{
    // A new marker makes hidden markers visible again, as the user would otherwise not see what
    // was created.
    FHideMarkers = false;
    // Everything else is deselected first, so the new marker ends up as the sole selected item and
    // becomes the one that a following drag or key press moves.
    Execute_GraphItems_UnSelAll(false);
    std::unique_ptr<TGraphMarkerLine> m;
    switch (aType) {
    case mt_Cross: m = std::make_unique<TGraphMarkerCross>(this); break;
    case mt_LevelLegend: m = std::make_unique<TGraphMarkerLevelLegend>(this); break;
    case mt_Projection: m = std::make_unique<TGraphMarkerProjection>(this); break;
    default: m = std::make_unique<TGraphMarkerLine>(this); break;
    }
    // The raw pointer is taken before the move, because m is empty once the list owns the marker.
    TGraphMarkerLine* p = m.get();
    // Index 0 puts the marker ahead of the others in the forward scans, such as the hover and
    // double-click tests. Other paths that bring in markers append them instead.
    FMarkers.Insert(0, std::move(m));
    p->Set_Absc(aAbsc);
    p->ResizeMarker();
    p->Set_Selected(true);
    if (aMousePos) {
        // the press goes on as a drag of the new marker
        p->ResetClickOffset();
        p->MoveMarker_Mouse(*aMousePos, false, true);
    }
    Update_MarkerLegend();
    Invalidate();
    Set_Modified();
    return p;
}

// aItem is null when the event concerns a list rather than one item, as after a rectangle
// selection, so a handler must accept null.
void TWGraph_Marker::FireItemSel(TObject* aItem, TGraphItemSelTypes aSelType)
{
    if (FOnGraphItemSel) FOnGraphItemSel(this, aItem, aSelType);
}

// One table shared by all graphs, built at the first call. Because it is a local static, it can be
// filled during the start-up of other modules without depending on their initialisation order.
TGraphMarkerDialogs& GraphMarkerDialogs()
{
    static TGraphMarkerDialogs d;
    return d;
}

// The callback reports no outcome, so the graph is repainted and marked modified each time the
// dialog has run.
void TWGraph_Marker::Execute_Layout(TGraphAxisTypes GraphAxisType)
{
    if (!GraphMarkerDialogs().Layout) return;
    GraphMarkerDialogs().Layout(this, GraphAxisType);
    Invalidate();
    Set_Modified();
}

// Unlike Execute_Layout this neither repaints nor marks the graph modified after the callback.
void TWGraph_Marker::Execute_GraphProperty(int32_t aX, int32_t aY)
{
    if (GraphMarkerDialogs().GraphProperty) GraphMarkerDialogs().GraphProperty(this, aX, aY);
}

namespace {

/// Frees the selected items of a list (last to first); true when any.
template <typename T> bool FreeSelectedItems(TObjListOf<T>& aList)
{
    bool any = false;
    // Runs backwards because freeing an entry moves the later ones down. Going forward with
    // entries 1 and 2 selected, freeing 1 would bring 2 to index 1 and the loop would step over
    // it.
    for (int32_t i = aList.Count() - 1; i >= 0; --i)
        if (aList.Get(i)->Get_Selected()) aList.FreeObject(i), any = true;
    return any;
}

/// Copies of the selected items appended and selected; the sources deselected.
template <typename T> bool DuplicateSelectedItems(TObjListOf<T>& aList)
{
    // The copies are collected apart from the list. The loop reads Count() anew on each pass, so
    // appending at once would make it run over its own copies.
    std::vector<std::unique_ptr<T>> copies;
    for (int32_t i = 0; i < aList.Count(); ++i) {
        T* item = aList.Get(i);
        if (!item->Get_Selected()) continue;
        std::unique_ptr<TGraphItemBase> d = item->Duplicate();
        // Ownership leaves d after the cast has succeeded; if the cast fails, d still holds the
        // copy and frees it at the end of the pass.
        if (auto* t = dynamic_cast<T*>(d.get())) {
            d.release();
            copies.emplace_back(t);
        }
    }
    // With nothing copied the sources keep their selection.
    if (copies.empty()) return false;
    DeSelectGraphItems(aList, true);
    for (auto& c : copies) {
        c->Set_Selected(true);
        aList.Add(std::move(c));
    }
    return true;
}

// Has three kinds of result: -1 for an empty list, 0 for a hidden list even if items in it are
// selected, and otherwise the number selected. Callers therefore test "> 0" or "<= 0" and not "!=
// 0".
int32_t NumSelectedIn(const TList& aList, bool aHidden)
{
    if (aList.Count() == 0) return -1;
    if (aHidden) return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < aList.Count(); ++i)
        if (aList.Get<TGraphItemBase>(i)->Get_Selected()) ++n;
    return n;
}

} // namespace

int32_t TWGraph_Marker::NumSelectedMarkers() const { return NumSelectedIn(FMarkers, FHideMarkers); }
int32_t TWGraph_Marker::NumSelectedAnnots() const { return NumSelectedIn(FAnnots, FHideAnnots); }

int32_t TWGraph_Marker::NumMarkersOfType(TMarkerTypes aKind) const
{
    int32_t n = 0;
    for (int32_t i = 0; i < FMarkers.Count(); ++i)
        if (FMarkers.Get(i)->Get_MarkerType() == aKind) ++n;
    return n;
}

// Appends to aList without clearing it, so the caller passes an empty list or gets the markers
// added to what is there.
void TWGraph_Marker::GetLevelLegendMarkers(std::vector<TGraphMarkerLine*>& aList) const
{
    for (int32_t i = 0; i < FMarkers.Count(); ++i)
        if (FMarkers.Get(i)->Get_MarkerType() == mt_LevelLegend) aList.push_back(FMarkers.Get(i));
}

// Gives the one selected marker, or the sole marker of the graph even if it is not selected. Two
// selected markers out of two give null, as there is no single answer.
TGraphMarkerLine* TWGraph_Marker::Get_SelMarker() const
{
    TGraphMarkerLine* sel = nullptr;
    int32_t n = 0;
    for (int32_t i = 0; i < FMarkers.Count(); ++i)
        if (FMarkers.Get(i)->Get_Selected()) sel = FMarkers.Get(i), ++n;
    if (n == 1) return sel;
    return FMarkers.Count() == 1 ? FMarkers.Get(0) : nullptr;
}

// On false aAbsc is left as it was.
bool TWGraph_Marker::Get_SelMarker_Absc(T2Vector& aAbsc) const
{
    TGraphMarkerLine* m = Get_SelMarker();
    if (!m) return false;
    aAbsc = m->Get_Absc();
    return true;
}

// Returns the graph to its resting state. The kept picture and FSelType are reset even when
// nothing was selected; the repaint and the legend update are skipped in that case or on request.
void TWGraph_Marker::Execute_GraphItems_UnSelAll(bool SkipRePaint)
{
    ReleasePicture();
    FSelType = gis_Free;
    bool changed = Get_ProcWinEnabled() && FProcWin->DeSelectAll();
    // The call stands to the left of || so that it runs even when changed is already true. With
    // the operands swapped, a deselected processing window would leave the annotations selected.
    changed = DeSelectGraphItems(FAnnots, true) || changed;
    changed = DeSelectGraphItems(FMarkers, true) || changed;
    if (!changed || SkipRePaint) return;
    Invalidate();
    RedrawLegends();
    Update_MarkerLegend();
}

void TWGraph_Marker::Execute_Markers_UnSelAll(bool SkipRePaint)
{
    ReleasePicture();
    bool changed = Get_ProcWinEnabled() && FProcWin->DeSelectAll();
    changed = DeSelectGraphItems(FMarkers, true) || changed;
    FSelType = gis_Free;
    if (changed && !SkipRePaint) Update_MarkerLegend(), Invalidate();
}

// Concerns the annotations alone: markers and the processing window keep their selection, and the
// marker legend needs no update.
void TWGraph_Marker::Execute_Annots_UnSelAll(bool SkipRePaint)
{
    FSelType = gis_Free;
    if (DeSelectGraphItems(FAnnots, true) && !SkipRePaint) Invalidate();
}

void TWGraph_Marker::Execute_Markers_SelAll()
{
    // Markers and the processing window are not selected together, since the arrow keys move one
    // or the other. Annotations keep their selection here.
    if (Get_ProcWinEnabled()) FProcWin->DeSelectAll();
    SelectAllGraphItems(FMarkers);
    Update_MarkerLegend();
    Invalidate();
}

void TWGraph_Marker::Execute_Annots_SelAll()
{
    SelectAllGraphItems(FAnnots);
    Invalidate();
}

void TWGraph_Marker::Execute_GraphItems_SelAll()
{
    // Both counts are read before anything is deselected, because the last step below compares
    // them after the selection has gone. A hidden list counts as 0.
    const int32_t a = NumSelectedAnnots(), m = NumSelectedMarkers();
    if (FMarkers.Count() == 0 && FAnnots.Count() == 0) return;
    if (FAnnots.Count() == 0) return Execute_Markers_SelAll();
    if (FMarkers.Count() == 0) return Execute_Annots_SelAll();
    // Repeating the command carries on to the other kind: once all annotations are selected the
    // markers follow, and once all markers are selected the annotations follow.
    if (a == FAnnots.Count()) return Execute_Markers_SelAll();
    if (m == FMarkers.Count()) return Execute_Annots_SelAll();
    // The repaint is skipped here because the call that follows repaints anyway.
    Execute_GraphItems_UnSelAll(true);
    // With a partial selection the kind with more selected items is taken, annotations on a tie.
    // One annotation of three and no marker selected thus selects the three annotations.
    if (a >= m) Execute_Annots_SelAll();
    else Execute_Markers_SelAll();
}

// Deletes the selected items of the visible kinds. Markers alone go without a question; as soon as
// an annotation is among them the user is asked, and a refusal keeps the markers too.
void TWGraph_Marker::Execute_GraphItems_Delete()
{
    if (FHideMarkers && FHideAnnots) return;
    const bool annots = NumSelectedAnnots() > 0, markers = NumSelectedMarkers() > 0;
    if (annots && !ConfirmDelete(ResStr(markers ? XGStr::SDeleteSelAnnotsAndMarkers : XGStr::SDeleteSelAnnots))) return;
    const bool deletedMarkers = !FHideMarkers && FreeSelectedItems(FMarkers);
    const bool deletedAnnots = !FHideAnnots && FreeSelectedItems(FAnnots);
    if (deletedMarkers) Update_MarkerLegend();
    if (deletedMarkers || deletedAnnots) Invalidate();
    // Called after the markers are gone and the legend no longer refers to them, so a handler sees
    // the final list.
    if (deletedMarkers && FOnAfterDeleteMarker) FOnAfterDeleteMarker(this);
    if (deletedMarkers || deletedAnnots) Set_Modified();
}

// Deletes the selected markers without asking and returns early if there were none, so handlers
// are not called for nothing.
void TWGraph_Marker::Execute_Markers_Delete()
{
    if (!FreeSelectedItems(FMarkers)) return;
    Update_MarkerLegend();
    Invalidate();
    if (FOnAfterDeleteMarker) FOnAfterDeleteMarker(this);
    Set_Modified();
}

void TWGraph_Marker::Execute_Annots_Delete()
{
    // Hidden annotations count as 0 selected, so they are neither asked about nor deleted.
    if (NumSelectedAnnots() <= 0 || !ConfirmDelete(ResStr(XGStr::SDeleteSelAnnots))) return;
    const bool any = FreeSelectedItems(FAnnots);
    Invalidate();
    if (any) Set_Modified();
}

void TWGraph_Marker::Execute_GraphItems_ShowHide()
{
    // Both kinds are hidden if both are visible now; in any other state both are shown. With
    // markers hidden and annotations visible, hide is false and everything appears.
    const bool hide = !FHideMarkers && !FHideAnnots;
    FHideMarkers = FHideAnnots = hide;
    Update_MarkerLegend();
    Execute_GraphItems_UnSelAll(true);
    Invalidate();
    Set_Modified();
}

void TWGraph_Marker::Execute_Markers_ShowHide()
{
    // The flag is switched before the legend update because that update reads it and clears the
    // marker text when the markers are hidden.
    FHideMarkers = !FHideMarkers;
    Update_MarkerLegend();
    Execute_Markers_UnSelAll(false);
    Invalidate();
    Set_Modified();
}

void TWGraph_Marker::Execute_Annots_ShowHide()
{
    FHideAnnots = !FHideAnnots;
    // Deselecting keeps hidden items from staying selected and being caught by a later command.
    Execute_Annots_UnSelAll(true);
    Invalidate();
    Set_Modified();
}

void TWGraph_Marker::Execute_GraphItems_Duplicate()
{
    if (!HasSelectedItems()) return;
    const bool m = DuplicateSelectedItems(FMarkers);
    const bool a = DuplicateSelectedItems(FAnnots);
    // Annotations are drawn from the last to the first, so moving the selected copies to the front
    // of the list puts them on top of the others. Markers keep their order.
    if (a) Sort_SelectedFirst(FAnnots);
    if (m || a) Update_MarkerLegend(), Invalidate(), Set_Modified();
}

void TWGraph_Marker::Execute_Markers_Duplicate()
{
    if (NumSelectedMarkers() > 0 && DuplicateSelectedItems(FMarkers))
        Update_MarkerLegend(), Invalidate(), Set_Modified();
}

void TWGraph_Marker::Execute_Annots_Duplicate()
{
    if (NumSelectedAnnots() <= 0 || !DuplicateSelectedItems(FAnnots)) return;
    Sort_SelectedFirst(FAnnots);
    Invalidate();
    Set_Modified();
}

// Deselects everything, even when no dialog is installed, and then runs the processing window
// dialog with non-bold drawing switched on.
void TWGraph_Marker::Execute_ProcWin()
{
    Execute_GraphItems_UnSelAll(false);
    if (!GraphMarkerDialogs().ProcWin) return;
    Set_DrawNonBold(true);
    // The drawing mode has to be switched back on both ways out; an exception is passed on after
    // that, so a failing dialog does not leave the graph in the special mode.
    try {
        GraphMarkerDialogs().ProcWin(this);
    } catch (...) {
        Set_DrawNonBold(false);
        throw;
    }
    Set_DrawNonBold(false);
}

void TWGraph_Marker::Execute_Marker_New()
{
    if (!GraphMarkerDialogs().NewMarker) return;
    // A cross is proposed for contour graphs and a line for the others; the pools and
    // Execute_Marker_New_Auto make the same choice.
    TMarkerTypes kind = IsContour() ? mt_Cross : mt_Line;
    T2Vector absc{};
    Set_DrawNonBold(true);
    bool ok = false;
    try {
        ok = GraphMarkerDialogs().NewMarker(this, kind, absc);
    } catch (...) {
        Set_DrawNonBold(false);
        throw;
    }
    Set_DrawNonBold(false);
    if (!ok) return;
    // Add_Marker already updates the legend, repaints and marks the graph modified, so the event
    // is all that remains.
    FireItemSel(Add_Marker(kind, absc, nullptr), gis_NewMarker);
}

// Edits the given marker, or with null the selected one. With no selection or several selected
// markers there is no clear target and nothing opens. The markers are made visible in either case.
void TWGraph_Marker::Execute_Marker_Edit(TGraphMarkerLine* aMarker)
{
    FHideMarkers = false;
    if (!aMarker) {
        int32_t n = 0;
        for (int32_t i = 0; i < FMarkers.Count(); ++i)
            if (FMarkers.Get(i)->Get_Selected()) aMarker = FMarkers.Get(i), ++n;
        if (n != 1) return;
    }
    if (aMarker->Get_MarkerType() == mt_Projection) {
        // Projection markers are not edited by the dialog callback; the hosting form is told by
        // message and does the work.
        PostToHostingForm(WM_GraphProjectionEdit, 0, 0);
        return;
    }
    if (!GraphMarkerDialogs().EditMarker) return;
    // The dialog works on this local value, so cancelling leaves the marker untouched.
    T2Vector absc = aMarker->Get_Absc();
    Set_DrawNonBold(true);
    bool ok = false;
    try {
        ok = GraphMarkerDialogs().EditMarker(this, aMarker, absc);
    } catch (...) {
        Set_DrawNonBold(false);
        throw;
    }
    Set_DrawNonBold(false);
    if (!ok) return;
    aMarker->Set_Absc(absc);
    Update_MarkerLegend();
    Invalidate();
    Set_Modified();
    FireItemSel(aMarker, gis_EditMarker);
}

// Null means all selected annotations; an item that is no annotation gives an empty list and no
// dialog opens. Repainting and the modified mark are not done here.
void TWGraph_Marker::Execute_Annots_Edit(TGraphItemBase* aItem)
{
    FHideAnnots = false;
    std::vector<TGraphAnnot*> list;
    if (auto* a = dynamic_cast<TGraphAnnot*>(aItem)) list.push_back(a);
    else if (!aItem)
        for (int32_t i = 0; i < FAnnots.Count(); ++i)
            if (FAnnots.Get(i)->Get_Selected()) list.push_back(FAnnots.Get(i));
    if (!list.empty() && GraphMarkerDialogs().EditAnnots) GraphMarkerDialogs().EditAnnots(this, list);
}

// Creates a marker without a dialog. If one of the wanted kind exists, the last marker of the list
// is duplicated; otherwise, or if that fails, a new one is placed in the middle of the graph.
void TWGraph_Marker::Execute_Marker_New_Auto()
{
    const TMarkerTypes kind = IsContour() ? mt_Cross : mt_Line;
    TGraphMarkerLine* m = nullptr;
    if (NumMarkersOfType(kind) > 0) {
        std::unique_ptr<TGraphItemBase> d = FMarkers.Get(FMarkers.Count() - 1)->Duplicate();
        if (auto* t = dynamic_cast<TGraphMarkerLine*>(d.get())) {
            // The raw pointer t stays valid while ownership passes from d to the list, and is
            // needed below for the event.
            d.release();
            FHideMarkers = false;
            FMarkers.Add(std::unique_ptr<TGraphMarkerLine>(t));
            t->Set_Selected(true);
            m = t;
        }
    }
    if (!m) {
        const TIntRect& G = Get_GraphRects().Graph;
        // The centre is passed as a mouse position, so Add_Marker places the marker through its
        // drag code and no abscissa has to be computed here.
        const QPoint centre((G.Left + G.Right) / 2, (G.Top + G.Bottom) / 2);
        m = Add_Marker(kind, T2Vector{}, &centre);
    }
    Update_MarkerLegend();
    Invalidate();
    Set_Modified();
    FireItemSel(m, gis_NewMarker);
}

void TWGraph_Marker::Execute_Marker_New_Projection() { Add_Marker(mt_Projection, T2Vector{}, nullptr); }

void TWGraph_Marker::Execute_Annot_New(const TGraphStyle_Annot* aStyle)
{
    FHideAnnots = false;
    Execute_GraphItems_UnSelAll(false);
    TGraphAnnot* a = nullptr;
    // A given style asks for a fresh annotation. Without one an existing annotation serves as the
    // template, so its look carries over to the new one.
    TGraphAnnot* tmpl = aStyle ? nullptr : Get_SelectedOrLastItem(FAnnots);
    if (tmpl) {
        std::unique_ptr<TGraphItemBase> d = tmpl->Duplicate();
        if (auto* t = dynamic_cast<TGraphAnnot*>(d.get())) {
            d.release();
            FAnnots.Add(std::unique_ptr<TGraphAnnot>(t));
            a = t;
        }
    }
    // Reached with a given style, with an empty list or when the duplicate could not be used.
    if (!a) {
        a = FAnnots.AddNew(this, QString());
        if (aStyle) {
            a->Set_Param(aStyle->FAnnot);
            a->AnnotParam().FStylename = aStyle->Get_Stylename();
        }
        a->ResizeAnnot();
        // The entry is already in the list and counted, so the first annotation gets 1 and the
        // third gets 3; the growing argument keeps successive ones from getting the same offset.
        a->Offset_Annot(FAnnots.Count());
    }
    // The style name of the latest annotation is remembered for the whole graph and saved with it.
    FStylename_Annot = a->AnnotParam().FStylename;
    tmpl = a;
    tmpl->Set_Selected(true);
    Sort_SelectedFirst(FAnnots);
    Invalidate();
    Set_Modified();
    if (FOnAfterNewAnnotation) FOnAfterNewAnnotation(this);
}

// Applies the style to each annotation, selected or not. SkipUpdate leaves out the repaint for
// callers that do their own, but the graph is marked modified in both cases.
void TWGraph_Marker::Execute_Annots_AssignStyle(const TGraphStyle_Annot& aStyle, bool SkipUpdate)
{
    FHideAnnots = false;
    for (int32_t i = 0; i < FAnnots.Count(); ++i) FAnnots.Get(i)->Set_Param(aStyle.FAnnot);
    FStylename_Annot = aStyle.Get_Stylename();
    if (!SkipUpdate) Update_MarkerLegend(), Invalidate();
    Set_Modified();
}

namespace {

/// Puts the selected items of the lists on the clipboard (markers first);
/// with WithCut they are freed afterwards. True when any item went.
bool CopySelectedToClipboard(TWGraph_Marker& G, TObjListOf<TGraphMarkerLine>* aMarkers,
                             TObjListOf<TGraphAnnot>* aAnnots, bool WithCut)
{
    // The list borrows its items: they still belong to the graph, which is why cutting frees them
    // through the graph's own lists below.
    TGraphItemsClipboardList clip(&G);
    // A null list excludes that kind. Callers use this for hidden items as well as for the
    // commands that concern one kind.
    if (aMarkers)
        for (int32_t i = 0; i < aMarkers->Count(); ++i)
            if (aMarkers->Get(i)->Get_Selected()) clip.Add(aMarkers->Get(i));
    if (aAnnots)
        for (int32_t i = 0; i < aAnnots->Count(); ++i)
            if (aAnnots->Get(i)->Get_Selected()) clip.Add(aAnnots->Get(i));
    if (clip.Count() == 0) return false;
    // Must come before the items are freed, since the clipboard data is made from them.
    clip.WriteToClipboard();
    if (WithCut)
        for (int32_t i = 0; i < clip.Count(); ++i) {
            // The index is looked up anew for each item because freeing the previous one has
            // shifted the list. After this loop the pointers in clip are dead and must not be
            // used.
            TGraphItemBase* item = clip.Item(i);
            if (item->Get_GraphItemType() == gi_Marker && aMarkers) aMarkers->FreeObject(aMarkers->IndexOf(item));
            else if (item->Get_GraphItemType() == gi_Annotation && aAnnots) aAnnots->FreeObject(aAnnots->IndexOf(item));
        }
    return true;
}

} // namespace

void TWGraph_Marker::Execute_GraphItems_CopyCut(bool WithCut)
{
    if (!HasSelectedItems()) return;
    // Hidden kinds are passed as null, so an item the user cannot see is neither copied nor cut.
    if (!CopySelectedToClipboard(*this, FHideMarkers ? nullptr : &FMarkers, FHideAnnots ? nullptr : &FAnnots, WithCut))
        return;
    if (WithCut) Set_Modified();
    Update_MarkerLegend();
    Invalidate();
}

void TWGraph_Marker::Execute_Marker_CopyCut(bool WithCut)
{
    if (NumSelectedMarkers() <= 0 || !CopySelectedToClipboard(*this, &FMarkers, nullptr, WithCut)) return;
    // Copying changes nothing on the graph, so the legend and the repaint are needed just for a
    // cut.
    if (!WithCut) return;
    Set_Modified();
    Update_MarkerLegend();
    Invalidate();
}

void TWGraph_Marker::Execute_Annots_CopyCut(bool WithCut)
{
    if (NumSelectedAnnots() <= 0 || !CopySelectedToClipboard(*this, nullptr, &FAnnots, WithCut)) return;
    if (WithCut) Set_Modified();
    Invalidate();
}

// Takes over the settings from the dialog. For a replacement the window is applied to the data and
// then switched off, since its effect is now part of the data; the settings must be in place
// before that.
void TWGraph_Marker::Set_ProcWinFromForm(const TGraphProcWinRec& aParam, bool aIsReplacement)
{
    FProcWin->SetParamRec(aParam);
    if (aIsReplacement) {
        Apply_ProcWin();
        FProcWin->Set_Active(false);
        FProcWin->Set_OnlyPhase(false);
    }
    FProcWin->ResizeMarker();
    // A contour graph is updated as a whole, whereas for the others renewing the draw data and the
    // legend text is enough.
    if (IsContour()) {
        UpdateGraph(TGraphAxisSet{});
    } else {
        Update_DrawData();
        Invalidate();
        Update_ProcWinLegend();
    }
    if (FOnProcWinChange) FOnProcWinChange(this);
    Set_Modified();
}

// The x range picked out by the selected markers. On an axis from 0 to 10, one marker at 3 gives
// 3..10 and two at 3 and 7 give 3..7. No selection, or two markers at the same place, gives the
// full range.
TMinMaxRec TWGraph_Marker::Get_MarkerRange_xAxis()
{
    TMinMaxRec r = Get_xRange();
    TGraphItemBase *first = nullptr, *second = nullptr;
    int32_t n = 0;
    if (!GetSelectedMarkerPair(FMarkers, first, second, n)) return r;
    const TMinMaxRec full = r;
    r.min = static_cast<TGraphMarkerLine*>(first)->Get_Absc().x;
    if (second) r.max = static_cast<TGraphMarkerLine*>(second)->Get_Absc().x;
    // Needed for two markers in reverse order and for a single one beyond the axis end: a marker
    // at 12 on 0..10 gives 12..10, turned into 10..12.
    if (r.min > r.max) std::swap(r.min, r.max);
    return r.min == r.max ? full : r;
}

// A selected level legend marker wins over the first in the list, so several can exist and the
// user picks the one that counts. Null if there is none.
TGraphMarkerLine* TWGraph_Marker::GetLevelLegendMarkerSelected() const
{
    TGraphMarkerLine* first = nullptr;
    for (int32_t i = 0; i < FMarkers.Count(); ++i) {
        TGraphMarkerLine* m = FMarkers.Get(i);
        if (m->Get_MarkerType() != mt_LevelLegend) continue;
        if (m->Get_Selected()) return m;
        if (!first) first = m;
    }
    return first;
}

bool TWGraph_Marker::GetLevelLegendMarkerValue(double& aValue) const
{
    const TGraphMarkerLine* m = GetLevelLegendMarkerSelected();
    // Without a marker the value is 0, which is also a possible level; the return value tells the
    // two apart.
    aValue = m ? m->Get_Absc().x : 0;
    return m != nullptr;
}

// Moves the current level legend marker, creating it if needed, and reports the change as an edit.
// Markers are made visible so that the new level can be seen.
void TWGraph_Marker::SetLevelLegendMarkerValue(double azValue)
{
    FHideMarkers = false;
    TGraphMarkerLine* m = GetLevelLegendMarkerSelected();
    if (!m) m = Add_Marker(mt_LevelLegend, T2Vector{}, nullptr);
    m->Set_Absc(T2Vector{azValue, 0});
    Update_MarkerLegend();
    Invalidate();
    Set_Modified();
    FireItemSel(m, gis_EditMarker);
}

// Returns the first projection marker of the list; the code treats it as the one that counts, even
// if more have been added or pasted.
TGraphMarkerLine* TWGraph_Marker::Get_ProjectionMarker() const
{
    for (int32_t i = 0; i < FMarkers.Count(); ++i)
        if (FMarkers.Get(i)->Get_MarkerType() == mt_Projection) return FMarkers.Get(i);
    return nullptr;
}

// Creates the projection marker on first use. Add_Marker then also deselects the other items,
// whereas moving an existing one leaves the selection alone.
void TWGraph_Marker::Set_ProjectionMarker_Value(const T2Vector& aValue)
{
    TGraphMarkerLine* m = Get_ProjectionMarker();
    if (!m) m = Add_Marker(mt_Projection, T2Vector{}, nullptr);
    m->Set_Absc(aValue);
    Update_MarkerLegend();
    Invalidate();
    Set_Modified();
}

// Without a projection marker the default vector is returned; use Get_ProjectionMarker where the
// difference matters.
T2Vector TWGraph_Marker::Get_ProjectionMarker_Value() const
{
    const TGraphMarkerLine* m = Get_ProjectionMarker();
    return m ? m->Get_Absc() : T2Vector{};
}

// The pointers refer into the annotations themselves, so changes through them take effect directly
// and they die with the annotations. Entries are appended, and the result is true as soon as the
// list holds anything.
bool TWGraph_Marker::Get_AnnotParams(std::vector<TAnnotParamClass*>& aList) const
{
    for (int32_t i = 0; i < FAnnots.Count(); ++i) aList.push_back(&FAnnots.Get(i)->AnnotParam());
    return !aList.empty();
}

bool TWGraph_Marker::Paste_GraphItems(bool aWantsHere, QPoint aPopupPoint)
{
    (void)aWantsHere, (void)aPopupPoint;
    TGraphItemsClipboardList clip(this);
    // Frees whatever was not taken over on each way out, exceptions included. It is declared after
    // clip and so runs while clip still exists; items given to the graph must be removed from clip
    // beforehand.
    struct TFreeRest
    {
        TGraphItemsClipboardList& L;
        ~TFreeRest() { L.FreeAllItems(); }
    } freeRest{clip};
    clip.ReadFromClipboard();
    bool taken = false;
    // Borrowed from clip, which frees it on return; it has to be copied before then.
    const TGraphStyle_Layout* layout = nullptr;
    // The index moves on when an item stays in clip. Taking item 0 brings item 1 down to index 0,
    // so it must not advance in that case.
    for (int32_t i = 0; i < clip.Count();) {
        TGraphItemBase* item = clip.Item(i);
        // Items that do not fit this graph type are left for freeRest to free, but the first
        // layout among them is remembered.
        if (!item->SuitableFor().Contains(Get_GraphType())) {
            if (!layout) layout = dynamic_cast<const TGraphStyle_Layout*>(item);
            ++i;
            continue;
        }
        if (auto* m = dynamic_cast<TGraphMarkerLine*>(item)) {
            // The item is taken out of clip before the graph's list becomes its owner; left in
            // both, it would be freed twice.
            clip.Delete(i);
            FMarkers.Add(std::unique_ptr<TGraphMarkerLine>(m));
            m->Set_Selected(true);
            FHideMarkers = false;
            taken = true;
        } else if (auto* a = dynamic_cast<TGraphAnnot*>(item)) {
            clip.Delete(i);
            FAnnots.Add(std::unique_ptr<TGraphAnnot>(a));
            a->Set_Selected(true);
            FHideAnnots = false;
            taken = true;
        } else {
            if (!layout) layout = dynamic_cast<const TGraphStyle_Layout*>(item);
            ++i;
        }
    }
    // Pasted items take precedence: if at least one was accepted, a layout in the same clipboard
    // is ignored and no question is asked.
    if (taken) {
        Sort_SelectedFirst(FAnnots);
        SizeAllAndUpdate();
        Set_Modified();
        return true;
    }
    if (!layout) return false;
    // Replacing the layout needs the user's consent, so without a window it is not applied. The
    // result is true even then, because the clipboard did hold something meant for a graph.
    if (FWindow != nullptr && FWindow->Ask_Confirm(ResStr(XGStr::SClipboardHasLayout))) {
        Get_LayoutStyle().Assign(*layout, true);
        Get_LayoutStyle().Update_ID();
        LayoutChanged();
    }
    return true;
}

// ================================================================ stream

void TWGraph_Marker::StreamWriter(TWStreamer& S)
{
    TWGraph_Base::StreamWriter(S);
    // The order of the writes is the file format and StreamReader must follow it exactly. Fields
    // added later belong at the end with a higher version number, so that older data can still be
    // read.
    S.WriteBegin(6);
    S.WriteInt(FMarkers.Count());
    for (int32_t i = 0; i < FMarkers.Count(); ++i) {
        // The kind goes ahead of the item's own data because the reader has to create the right
        // class before it can let it read.
        S.WriteType(FMarkers.Get(i)->Get_MarkerType());
        FMarkers.Get(i)->StreamWriter(S);
    }
    FProcWin->StreamWriter(S);
    S.WriteInt(FAnnots.Count());
    for (int32_t i = 0; i < FAnnots.Count(); ++i) {
        S.WriteType(FAnnots.Get(i)->Get_AnnotType());
        FAnnots.Get(i)->StreamWriter(S);
    }
    S.WriteBoolean(FHideMarkers);
    S.WriteBoolean(FHideAnnots);
    S.WriteString(FStylename_Annot);
    S.WriteEnd();
}

// Counterpart of StreamWriter. The items read are appended to the lists; this method does not
// empty them.
void TWGraph_Marker::StreamReader(TWStreamer& S, bool WithID)
{
    TWGraph_Base::StreamReader(S, WithID);
    const int32_t v = S.ReadBegin(6);
    int32_t n = 0;
    S.ReadInt(n);
    // every marker takes at least its kind and a block head
    S.CheckReadCount(n, 4 + 12);
    for (int32_t i = 0; i < n; ++i) {
        uint32_t kind = mt_Line;
        S.ReadType(kind);
        std::unique_ptr<TGraphMarkerLine> m;
        // An unknown kind becomes a plain line marker, so the stream can still be read to its end.
        switch (kind) {
        case mt_Cross: m = std::make_unique<TGraphMarkerCross>(this); break;
        case mt_LevelLegend: m = std::make_unique<TGraphMarkerLevelLegend>(this); break;
        case mt_Projection: m = std::make_unique<TGraphMarkerProjection>(this); break;
        default: m = std::make_unique<TGraphMarkerLine>(this); break;
        }
        TGraphMarkerLine* p = m.get();
        // The list owns the marker before it reads its data, so an exception while reading does
        // not lose it. Appending keeps the saved order.
        FMarkers.Add(std::move(m));
        p->StreamReader(S);
        // Version 1 stored the processing window after each marker, so it is read that often and
        // the last one stands. From version 2 on it comes once after the markers.
        if (v == 1) FProcWin->StreamReader(S);
    }
    if (v >= 2) FProcWin->StreamReader(S);
    if (v >= 3) {
        S.ReadInt(n);
        S.CheckReadCount(n, 4 + 12);
        for (int32_t i = 0; i < n; ++i) {
            uint32_t kind = at_TextBox;
            // The kind has to be read to move the stream on, but it does not choose a class: each
            // entry becomes what AddNew creates.
            S.ReadType(kind);
            TGraphAnnot* a = FAnnots.AddNew(this, QString());
            a->StreamReader(S);
        }
    }
    S.ReadBoolean(FHideMarkers, 4);
    S.ReadBoolean(FHideAnnots, 4);
    S.ReadString(FStylename_Annot, 5);
    S.ReadEnd();
}

void TWGraph_Marker::AfterLoad()
{
    TWGraph_Base::AfterLoad();
    for (int32_t i = 0; i < FMarkers.Count(); ++i) FMarkers.Get(i)->AfterLoad();
    for (int32_t i = 0; i < FAnnots.Count(); ++i) FAnnots.Get(i)->AfterLoad();
}

void TWGraph_Marker::Clear()
{
    ReleasePicture();
    TWGraph_Base::Clear();
    // The processing window is switched off instead of freed, since FProcWin must stay valid for
    // the other methods.
    FProcWin->Set_Active(false);
    FAnnots.Clear();
    FMarkers.Clear();
}

// Takes over the properties of another graph: the processing window settings and the annotation
// style name, but no markers or annotations. A source of another class, null or the graph itself
// stops after the base part.
void TWGraph_Marker::AssignGraphProperties(TWGraph_Base* Source)
{
    TWGraph_Base::AssignGraphProperties(Source);
    auto* src = dynamic_cast<TWGraph_Marker*>(Source);
    if (!src || src == this) return;
    {
        std::lock_guard lock(GlobalMutex());
        // The settings are copied by writing them to memory and reading them back, so anything the
        // processing window streams is copied without a second list of fields here. Reset goes
        // back to the start before reading.
        auto M = TWStreamer::Create_Memory();
        M->WriteBegin(1);
        src->FProcWin->StreamWriter(*M);
        M->WriteEnd();
        M->Reset();
        M->ReadBegin(1);
        FProcWin->StreamReader(*M);
        M->ReadEnd();
    }
    FStylename_Annot = src->FStylename_Annot;
}

// ================================================================ marker legend

void TWGraph_Marker::SetMarkerLegendPosition(int32_t X, int32_t Y, int32_t W, int32_t HorizAlign)
{
    FMarkerLegend.X = X;
    FMarkerLegend.Y = Y;
    FMarkerLegend.W = W;
    FMarkerLegend.HorizAlign = HorizAlign;
    // The height is not passed in but follows from the marker font, so the position must be set
    // again after that font changes.
    FMarkerLegend.H = Get_FontHeight(glg_Marker);
}

// Rebuilds the legend text from the selection: cleared when markers are hidden, the readout
// without markers when none is selected, otherwise one marker or a pair. Call it after each change
// of selection, position or visibility.
void TWGraph_Marker::Update_MarkerLegend()
{
    if (FHideMarkers) {
        FMarkerLegend.MarkerStr.clear();
        return;
    }
    TGraphItemBase *a = nullptr, *b = nullptr;
    int32_t n = 0;
    if (!GetSelectedMarkerPair(FMarkers, a, b, n)) {
        Show_MarkerReadout(nullptr, nullptr);
        return;
    }
    auto* m1 = static_cast<TGraphMarkerLine*>(a);
    auto* m2 = static_cast<TGraphMarkerLine*>(b);
    // Sorting puts the pair in order of abscissa, so the readout does not depend on the order in
    // which the markers were selected or stored.
    SortMarkerPairByAbsc(m1, m2);
    Show_MarkerReadout(m1, m2);
}

void TWGraph_Marker::Update_ProcWinLegend()
{
    // The text is emptied when the window is disabled, since the legend is drawn regardless and
    // would otherwise show old values.
    FMarkerLegend.ProcWinStr = Get_ProcWinEnabled() ? FProcWin->Create_Legend() : QString();
}

void TWGraph_Marker::Draw_MarkerLegend(QPainter& aCanvas, bool aExternal)
{
    const TStyleGraphFontSubRec fs = Get_FontStyle(glg_Marker);
    const uint32_t bk = Get_BkGroundColor(gbk_BkGround).C;
    uint32_t color = fs.Color;
    // A font colour equal to the background would make the text invisible, so it is replaced by a
    // contrasting one, as with the automatic colour.
    if (fs.ColorAuto || color == bk) color = GetContrastColor(bk);
    QFont f = Get_CanvasFont();
    // Qt does not accept point sizes of 0 or below; the lower limit keeps strongly reduced graphs
    // drawable.
    f.setPointSize(std::max(2, Get_FontSize(glg_Marker)));
    aCanvas.save();
    aCanvas.setFont(f);
    (void)aExternal;
    DrawMarkerLegendText(aCanvas, color, Get_BkGroundColor(gbk_BkGround).PaintType == bp_Transparent,
                         Get_GraphRects().Env, FMarkerLegend);
    aCanvas.restore();
}

// ================================================================ pools and hit tests

TIntRect TWGraph_Marker::Get_MarkerPoolRect_Left(bool ForClick) const
{
    // The pool's size drives all of its geometry. With p = 10, Left = 50 and Bottom = 300 the
    // Cartesian pool is {38, 280, 48, 300}: a strip twice as high as wide, 2 pixels away from the
    // graph.
    const int32_t p = Get_PoolSize().W;
    const TIntRect& G = Get_GraphRects().Graph;
    TIntRect r;
    if (IsPolar()) {
        const T4Point pol = Get_PolarData();
        const int32_t cx = pol.P.x();
        // In a polar graph the pool is centred on the pole's x and lies above the graph, or below
        // it for this half-circle type.
        if (pol.PolarType == dpt_SemiLo) r = {cx - p, G.Bottom + 1, cx + p, G.Bottom + p + 1};
        else r = {cx - p, G.Top - p - 1, cx + p, G.Top - 1};
    } else {
        r = {G.Left - 2 - p, G.Bottom - 2 * p, G.Left - 2, G.Bottom};
    }
    // The click area is 2 pixels larger on each side than the painted one, which makes the small
    // pool easier to hit.
    return ForClick ? Grow(r, 2) : r;
}

TIntRect TWGraph_Marker::Get_MarkerPoolRect_Right(bool ForClick) const
{
    // Polar graphs have no right pool. The empty rectangle is returned before the click margin is
    // added, as growing it would create a small area at the origin.
    if (IsPolar()) return TIntRect{0, 0, -1, -1};
    const int32_t p = Get_PoolSize().W;
    const TIntRect& G = Get_GraphRects().Graph;
    const TIntRect r{G.Right + 2, G.Bottom - 2 * p, G.Right + 2 + p, G.Bottom};
    return ForClick ? Grow(r, 2) : r;
}

// Finds the kind of marker a pool hands out: the side pools give a cross or a line, the third pool
// a level legend marker in contour graphs and a line elsewhere. aType is written on a hit only.
bool TWGraph_Marker::HitMarkerPool(QPoint P, TMarkerTypes& aType) const
{
    if (Inside(Get_MarkerPoolRect_Left(true), P) || Inside(Get_MarkerPoolRect_Right(true), P)) {
        aType = IsContour() ? mt_Cross : mt_Line;
        return true;
    }
    if (Inside(Get_MarkerPoolRect(true), P)) {
        aType = IsContour() ? mt_LevelLegend : mt_Line;
        return true;
    }
    return false;
}

// Besides answering, a hit sets FZoomAxisType and FFocusRect for the zoom that may follow. The
// hover test must not change these and therefore checks the slider rectangles itself.
bool TWGraph_Marker::HitZoomSlider(QPoint P)
{
    if (FNoDialogs || IsPolar() || IsBallon()) return false;
    const TGraphRectRec& R = Get_GraphRects();
    const TIntRect right = RightOrdiRect(Get_LayoutStyle().FGrid.RightOrdi, R.Graph, R.NumLeg, Get_Spacer());
    TIntRect below, left, rightSlider;
    SliderRects(R.Graph, R.Env, Get_Spacer(), below, left, rightSlider);
    if (Inside(below, P)) {
        FZoomAxisType = gar_xAxis;
        // The zoom rectangle starts with no width, over the full height of the graph. A press at x
        // = 120 gives Left = Right = 120, and SetZoomCorner then moves Right with the mouse.
        FFocusRect = {P.x(), R.Graph.Top, P.x(), R.Graph.Bottom};
        return true;
    }
    if (Inside(left, P)) {
        // The left slider stands for the y axis in contour graphs and for the left value axis
        // elsewhere; without values on the left there is nothing to zoom.
        if (IsContour()) FZoomAxisType = gar_yAxis;
        else if (HasValuesLeft(false)) FZoomAxisType = gar_zLAxis;
        else return false;
        FFocusRect = {R.Graph.Left, P.y(), R.Graph.Right, P.y()};
        return true;
    }
    if (Inside(rightSlider, P) && IsCartesian() && HasValuesRight(false)) {
        FZoomAxisType = gar_zRAxis;
        FFocusRect = {right.Left, P.y(), right.Right, P.y()};
        return true;
    }
    return false;
}

TIntRect TWGraph_Marker::Get_FocusRect() const { return Normalised(FFocusRect); }

// ================================================================ processing window

bool TWGraph_Marker::Get_ProcWinEnabled() { return FProcWin->GenerallyEnabled && !IsPolar(); }

// Disabling also deactivates the window, so an active window is always an enabled one after this
// call. In polar graphs it cannot be enabled.
void TWGraph_Marker::Set_ProcWinEnabled(bool Value)
{
    FProcWin->GenerallyEnabled = Value && !IsPolar();
    if (!FProcWin->GenerallyEnabled) FProcWin->Set_Active(false);
}

bool TWGraph_Marker::Get_ProcWinActive() { return Get_ProcWinEnabled() && FProcWin->Get_Active(); }

void TWGraph_Marker::Set_ProcWinActive(bool Value) { FProcWin->Set_Active(Get_ProcWinEnabled() && Value); }

// The x range limited by the active window. Each bound replaces its end of the axis range on its
// own, so a window with just a lower bound keeps the axis maximum.
TMinMaxRec TWGraph_Marker::Get_ProcWinRange_xAxis()
{
    TMinMaxRec r = Get_xRange();
    if (!Get_ProcWinActive()) return r;
    double v = 0;
    if (FProcWin->Get_LowerBound(v)) r.min = v;
    if (FProcWin->Get_UpperBound(v)) r.max = v;
    return r;
}

// ================================================================ painting

void TWGraph_Marker::FreezePicture(bool SkipMarkers, bool SkipProcWin)
{
    if (FWidth <= 0 || FHeight <= 0) return;
    // The old image is dropped before the new one is allocated, so two full-size images are not
    // held at once.
    FFrozen = QImage();
    QImage img(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so it has to be filled before anything is drawn on it.
    img.fill(ColorToQColor(Get_Color()));
    {
        QPainter p(&img);
        // Paint reads these flags to know what is absent from the image; they must match what is
        // skipped below, or an item would show twice or not at all.
        FFrozenSkipsMarkers = SkipMarkers;
        FFrozenSkipsProcWin = SkipProcWin;
        // the static picture: everything but the moving kind of item
        if (!FBmp32.Empty()) p.drawImage(0, 0, FBmp32.Image());
        Paint_SizingHandles(p);
        Paint_Data(p);
        if (!SkipProcWin) Draw_ProcWin(p);
        if (!SkipMarkers) Draw_Markers(p);
        Paint_UserIcons(p);
        Paint_Annots(p, false);
    }
    FFrozen = std::move(img);
}

// A null image is the sign for Paint to draw the whole graph. This must be called when the
// contents change other than by the current drag, or the old picture stays on screen.
void TWGraph_Marker::ReleasePicture() { FFrozen = QImage(); }

void TWGraph_Marker::Paint(QPainter& aCanvas)
{
    if (FFrozen.isNull() || FDesigning) {
        TWGraph_Base::Paint(aCanvas);
        return;
    }
    aCanvas.drawImage(0, 0, FFrozen);
    // only what moves is drawn over the kept picture
    if (FFrozenSkipsProcWin) Draw_ProcWin(aCanvas);
    if (FFrozenSkipsMarkers) Draw_Markers(aCanvas);
    if (FSelType == gis_CurveManu && FManuDC) Draw_CurveManuLines(aCanvas);
    if (FSelType == gis_FocusRect || FSelType == gis_Zoom || FSelType == gis_ZoomContour) {
        // FFocusRect keeps the start point in Left/Top during the drag, so it is put in order just
        // for drawing.
        const TIntRect r = Normalised(FFocusRect);
        aCanvas.save();
        // A dotted frame marks a selection rectangle, a filled translucent one a zoom range.
        if (FSelType == gis_FocusRect) {
            aCanvas.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
            aCanvas.setBrush(Qt::NoBrush);
        } else {
            aCanvas.setPen(QPen(QColor(0, 90, 200), 1, Qt::SolidLine));
            aCanvas.setBrush(QColor(0, 90, 200, 50));
        }
        aCanvas.drawRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        aCanvas.restore();
    }
}

void TWGraph_Marker::Draw_Markers(QPainter& Canvas)
{
    if (!FHideMarkers)
        for (int32_t i = 0; i < FMarkers.Count(); ++i) FMarkers.Get(i)->Draw(Canvas, pmCopy);
    // Drawn even with hidden markers, because the legend also carries the processing window's
    // text; the marker part has been cleared by Update_MarkerLegend.
    Draw_MarkerLegend(Canvas, false);
}

void TWGraph_Marker::Draw_ProcWin(QPainter& Canvas)
{
    if (Get_ProcWinEnabled()) FProcWin->Draw(Canvas, pmCopy);
}

void TWGraph_Marker::Draw_Annots(QPainter& Canvas)
{
    // Goes from last to first so that the first entry ends up on top; Sort_SelectedFirst relies on
    // this to bring selected annotations to the front.
    for (int32_t i = FAnnots.Count() - 1; i >= 0; --i) FAnnots.Get(i)->Draw_Copy(Canvas, FHideAnnots);
}

void TWGraph_Marker::Paint_Markers(QPainter& Canvas, bool Skip)
{
    if (Skip) return;
    // The processing window lies below the markers, so a marker inside it stays visible.
    Draw_ProcWin(Canvas);
    Draw_Markers(Canvas);
}

void TWGraph_Marker::Paint_Annots(QPainter& Canvas, bool Skip)
{
    if (!Skip) Draw_Annots(Canvas);
}

void TWGraph_Marker::Paint_AxisHandles(QPainter& Canvas)
{
    const TBkGroundColorRec bk = Get_BkGroundColor(gbk_Handles);
    if (bk.PaintType == bp_Transparent) return;
    Canvas.save();
    Canvas.setPen(Qt::NoPen);
    Canvas.setBrush(QBrush(ColorToQColor(bk.C), Qt::SolidPattern));
    // The rectangles without the click margin are painted, so the sensitive area reaches a little
    // beyond what is seen.
    FillRectIncl(Canvas, Get_MarkerPoolRect_Left(false));
    if (!IsPolar()) FillRectIncl(Canvas, Get_MarkerPoolRect_Right(false));
    FillRectIncl(Canvas, Get_MarkerPoolRect(false));
    if (Get_ProcWinEnabled()) {
        FillRectIncl(Canvas, FProcWin->Get_ClickRectPool1(false));
        FillRectIncl(Canvas, FProcWin->Get_ClickRectPool2(false));
    }
    Canvas.restore();
}

void TWGraph_Marker::ExternalPaint(QPainter& aCanvas, TBitmap32* aBmp, TGraphDoExtPaintSet DoItems,
                                   TGraphCtrlExtPaintSet Ctrl)
{
    TWGraph_Base::ExternalPaint(aCanvas, aBmp, DoItems, Ctrl);
    // Set again because the base class may have left another composition mode on the canvas;
    // markers have to be blended normally.
    aCanvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (DoItems.Contains(dxp_ProcWin) && Get_ProcWinEnabled()) FProcWin->DrawExternal(aCanvas);
    // Projection markers are left out here as they have a flag of their own. They are drawn below
    // even when the other markers are hidden.
    if (!FHideMarkers && DoItems.Contains(dxp_Marker)) {
        for (int32_t i = 0; i < FMarkers.Count(); ++i)
            if (FMarkers.Get(i)->Get_MarkerType() != mt_Projection) FMarkers.Get(i)->DrawExternal(aCanvas);
        Draw_MarkerLegend(aCanvas, true);
    }
    if (DoItems.Contains(dxp_Projection))
        for (int32_t i = 0; i < FMarkers.Count(); ++i)
            if (FMarkers.Get(i)->Get_MarkerType() == mt_Projection) FMarkers.Get(i)->DrawExternal(aCanvas);
}

void TWGraph_Marker::ExternalPaint_Annots(QPainter& aCanvas)
{
    if (FHideAnnots) return;
    for (int32_t i = FAnnots.Count() - 1; i >= 0; --i) FAnnots.Get(i)->Draw_External(aCanvas);
}

void TWGraph_Marker::Resize_GraphItems()
{
    // Each item adapts to the new graph geometry first; the legends come last because their texts
    // are made from the items.
    if (Get_ProcWinEnabled()) FProcWin->ResizeMarker();
    for (int32_t i = 0; i < FMarkers.Count(); ++i) FMarkers.Get(i)->ResizeMarker();
    for (int32_t i = 0; i < FAnnots.Count(); ++i) FAnnots.Get(i)->ResizeAnnot();
    Update_MarkerLegend();
    Update_ProcWinLegend();
}

void TWGraph_Marker::LayoutChanged()
{
    Update_MarkerLegend();
    TWGraph_Base::LayoutChanged();
}

// ================================================================ mouse

void TWGraph_Marker::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TWGraph_Base::MouseDown(Button, Shift, X, Y);
    // FMousePos0 is the position handled last and FMousePos1 the current one. They start out
    // equal, which the drag code reads as "not moved yet".
    FMousePos0 = FMousePos1 = QPoint(X, Y);
    FClickOffset = QPoint();
    FIsMouseDown = true;
    // These flags separate a click from a drag at release, so they have to be clear at each press.
    FHasMovedMarker = FHasMovedAnnot = FHasMovedProcWin = FHasMovedSizer = false;
    FSingleAnnotSelected = FSingleMarkerSelected = false;
    FManuDC = nullptr;
    FSelType = gis_Free;
    FFocusRect = {X, Y, X, Y};
    // A picture left from an earlier drag or key move would no longer match the graph.
    ReleasePicture();
    SetCursor(crDefault);
    if (Button != mbLeft) {
        // A right press does not start a drag; it just finds the curve under the mouse, which
        // GraphContextPopup looks at afterwards.
        if (Button == mbRight && !FNoDialogs && !Shift.Double) MouseDown_PickCurve(Shift, FMousePos0);
        return;
    }
    if (Shift.Double) {
        // A double click that no target takes carries on as an ordinary press.
        if (MouseDown_Double(Shift, FMousePos0)) return;
    }
    if (!MouseDown_SelectItems(Shift, FMousePos0)) {
        Invalidate();
        // with Ctrl the platform drags the control; no rubber band then
        if (!Shift.Ctrl) FSelType = gis_FocusRect;
    }
}

bool TWGraph_Marker::MouseDown_Double(TShiftState Shift, QPoint Pos)
{
    // the first target that answers: the processing window, a marker, an
    // annotation, the graph area, an axis legend, the level legend or a
    // zoom slider
    if (FProcWin->CheckForClick(Pos)) {
        Execute_ProcWin();
        return true;
    }
    if (!FHideMarkers)
        for (int32_t i = 0; i < FMarkers.Count(); ++i)
            if (FMarkers.Get(i)->CheckForClick(Pos)) {
                Execute_Marker_Edit(FMarkers.Get(i));
                return true;
            }
    if (!FHideAnnots)
        for (int32_t i = 0; i < FAnnots.Count(); ++i)
            if (FAnnots.Get(i)->CheckForClick(Pos)) {
                Execute_Annots_Edit(FAnnots.Get(i));
                return true;
            }
    const TGraphRectRec& R = Get_GraphRects();
    const TGraphAxisTypes axis = PointToGraphAxisType(Pos, Get_GraphType(), R.Graph, R.LevelLeg);
    if (Inside(R.Graph, Pos)) {
        // An installed handler replaces the built-in range dialog for double clicks inside the
        // graph.
        if (FOnDblClickGraphAreaProc) FOnDblClickGraphAreaProc(this, Pos, axis, Shift.Ctrl);
        else if (!FNoDialogs) PostToSelf(WM_GraphRangeLayout, axis, Shift.Ctrl ? 1 : 0);
        return true;
    }
    TGraphLegendItemTypes legendType{};
    if (Get_DrawAxisLegendList() != nullptr && Get_DrawAxisLegendList()->MouseDownCheck(Pos, legendType)) {
        if (!FNoDialogs) PostToSelf(WM_GraphEditLegends, legendType, 0);
        return true;
    }
    TIntRect zoomRect;
    if ((IsContour() || IsBallon()) && IsOnLevelLegend(Pos, zoomRect)) {
        // the level legend is the z axis: back to its previous range
        if (!FNoDialogs) PostToSelf(WM_GraphResetRange, gar_zAxis, Shift.Ctrl ? 1 : 0);
        return true;
    }
    if (HitZoomSlider(Pos)) {
        if (!FNoDialogs) PostToSelf(WM_GraphResetRange, FZoomAxisType, Shift.Ctrl ? 1 : 0);
        // HitZoomSlider has stretched the rectangle across the graph for a zoom; it is reduced to
        // a point again since no zoom follows.
        FFocusRect = {Pos.x(), Pos.y(), Pos.x(), Pos.y()};
        return true;
    }
    // Outside all targets the range dialog is still requested, but false lets the press go on to
    // the normal selection.
    if (!FNoDialogs) PostToSelf(WM_GraphRangeLayout, axis, Shift.Ctrl ? 1 : 0);
    return false;
}

// Tries the targets in the order of the numbered steps, and the first hit decides FSelType and so
// the whole drag. The order matters where areas overlap: an annotation on top of a marker is taken
// first. False means that nothing was hit.
bool TWGraph_Marker::MouseDown_SelectItems(TShiftState Shift, QPoint Pos)
{
    if (FSelType != gis_Free) return false;
    const bool add = Shift.Ctrl;
    // 1 annotations
    if (!FHideAnnots && ClickSelectGraphItems(FAnnots, Pos, add, FSingleAnnotSelected)) {
        // The kinds are not selected together by clicking: choosing one deselects the others, even
        // with Ctrl.
        if (Get_ProcWinEnabled()) FProcWin->DeSelectAll();
        DeSelectGraphItems(FMarkers, true);
        bool any = false;
        for (int32_t i = FAnnots.Count() - 1; i >= 0; --i)
            if (FAnnots.Get(i)->Get_Selected()) FAnnots.Get(i)->SetClickOffset(FMousePos1, FSingleAnnotSelected), any = true;
        // A click may leave no annotation of the list selected; then there is nothing to drag and
        // the press is handled as a selection.
        FSelType = any ? gis_MoveAnnot : gis_SelectAnnot;
        Invalidate();
        return true;
    }
    // 2 sizing band
    if (!FNoDialogs && IsOnSizingHandle(Pos, FSizeSide)) {
        Sizing_Begin();
        FSelType = gis_Sizing;
        return true;
    }
    // 3 editable curve
    if (PickManuCurve()) {
        if (Get_ProcWinEnabled()) FProcWin->DeSelectAll();
        DeSelectGraphItems(FMarkers, true);
        DeSelectGraphItems(FAnnots, true);
        FSelType = gis_CurveManu;
        Invalidate();
        return true;
    }
    // 4 processing window
    if (!FNoDialogs && Get_ProcWinEnabled() && FProcWin->MouseDownCheck(Pos, add)) {
        DeSelectGraphItems(FMarkers, true);
        DeSelectGraphItems(FAnnots, true);
        // The window can be dragged if this press in its pool has just enabled it or if it was
        // selected already; otherwise it is just a selection.
        const bool move = FProcWin->EnableFromPoolClick(add) || FProcWin->Get_Selected();
        if (move) FProcWin->SetClickOffset(FMousePos1);
        FSelType = move ? gis_MoveProcWin : gis_SelectProcWin;
        Invalidate();
        return true;
    }
    // 5 markers
    if (!FHideMarkers && ClickSelectGraphItems(FMarkers, Pos, add, FSingleMarkerSelected)) {
        if (Get_ProcWinEnabled()) FProcWin->DeSelectAll();
        DeSelectGraphItems(FAnnots, true);
        bool any = false;
        for (int32_t i = 0; i < FMarkers.Count(); ++i)
            if (FMarkers.Get(i)->Get_Selected()) FMarkers.Get(i)->SetClickOffset(FMousePos1), any = true;
        FSelType = any ? gis_MoveMarker : gis_SelectMarker;
        Update_MarkerLegend();
        Invalidate();
        return true;
    }
    // 6 marker pools
    TMarkerTypes kind = mt_Line;
    if (HitMarkerPool(Pos, kind)) {
        if (Get_ProcWinEnabled()) FProcWin->DeSelectAll();
        DeSelectGraphItems(FAnnots, true);
        const TMinMaxRec xr = Get_xRange();
        const bool left = Inside(Get_MarkerPoolRect_Left(true), Pos);
        // The marker starts at the axis end next to the pool, the maximum for all but the left
        // pool, and is then moved to the mouse. The press goes on as its drag, so pulling a marker
        // out of a pool is one movement.
        Add_Marker(kind, {left ? xr.min : xr.max, 0}, &Pos);
        FSelType = gis_MoveMarker;
        Update_MarkerLegend();
        Invalidate();
        return true;
    }
    // 7 level legend
    TIntRect zr;
    if ((IsContour() || IsBallon()) && !FNoDialogs && HasValues() && IsOnLevelLegend(Pos, zr)) {
        FZoomAxisType = gar_zAxis;
        FFocusRect = zr;
        // From here the drag changes the zone of the level legend; MouseUp_Zoom reads it together
        // with FZoomAxisType.
        FSelType = gis_ZoomContour;
        return true;
    }
    // 8 zoom sliders
    if (HitZoomSlider(Pos)) {
        FSelType = gis_Zoom;
        return true;
    }
    // 9 a drag of the concrete graph
    if (CustomDrag_Begin(Pos, add)) {
        FSelType = gis_Rotation;
        return true;
    }
    return false;
}

void TWGraph_Marker::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    FMousePos1 = QPoint(X, Y);
    // Without a button drag both positions stay equal, so the next drag starts from the true mouse
    // position.
    if (FSelType == gis_Free) FMousePos0 = FMousePos1;
    bool moved = false;
    switch (FSelType) {
    case gis_Free: MouseMove_Hover(Shift, FMousePos1); break;
    case gis_FocusRect:
        // The picture is made at the first move and not at the press, so a plain click does not
        // cost a full rendering.
        if (FFrozen.isNull()) FreezePicture(false, false);
        FFocusRect.Right = X, FFocusRect.Bottom = Y;
        Invalidate();
        break;
    case gis_MoveAnnot:
        if (FMousePos1 == FMousePos0) break;
        // The first move just prepares the selected annotations; the actual shifting begins with
        // the second move.
        if (!FHasMovedAnnot) {
            for (int32_t i = FAnnots.Count() - 1; i >= 0; --i)
                if (FAnnots.Get(i)->Get_Selected()) FAnnots.Get(i)->StartMoving();
            FHasMovedAnnot = true;
        } else {
            for (int32_t i = FAnnots.Count() - 1; i >= 0; --i)
                if (FAnnots.Get(i)->Get_Selected()) FAnnots.Get(i)->Move_Annot(FMousePos1);
        }
        Invalidate();
        moved = true;
        break;
    case gis_MoveMarker: moved = Move_Markers(Shift.Ctrl, Shift.Shift); break;
    case gis_MoveProcWin:
        // A window that is not selected stays in place although the drag is under way.
        if (FMousePos1 == FMousePos0 || !FProcWin->Get_Selected()) break;
        if (FFrozen.isNull()) FreezePicture(false, true);
        FProcWin->Move_Mouse(FMousePos1, Shift.Ctrl, Shift.Shift);
        FHasMovedProcWin = true;
        Update_ProcWinLegend();
        Set_Modified();
        Invalidate();
        moved = true;
        break;
    case gis_Zoom:
    case gis_ZoomContour: {
        if (FFrozen.isNull()) FreezePicture(false, false);
        SetZoomCorner(FMousePos1);
        // The same test decides at release, so the forbidden cursor shows beforehand that the zoom
        // would be rejected.
        const bool valid = IsValidZoomRect(FFocusRect, Get_GraphRects().Env, FMousePos1, FZoomAxisType == gar_xAxis ? 0 : 1);
        SetCursor(!valid ? crNo : FZoomAxisType == gar_xAxis ? crHSplit : crVSplit);
        Invalidate();
        moved = true;
        break;
    }
    case gis_CurveManu: moved = Move_CurvePoint(Shift.Ctrl); break;
    case gis_Sizing: moved = Move_Sizer(); break;
    case gis_Rotation: moved = CustomDrag_Move(FMousePos0, FMousePos1, Shift.Ctrl); break;
    default: break;
    }
    // The position advances only if the move was handled, so the next one is compared with the
    // last position that had an effect.
    if (moved) FMousePos0 = FMousePos1;
}

bool TWGraph_Marker::Move_Markers(bool Ctrl, bool Shift)
{
    if (FMousePos1 == FMousePos0) return false;
    // The markers are left out of the picture because they are the ones that move; annotations and
    // the processing window are part of it.
    if (FFrozen.isNull()) FreezePicture(true, false);
    bool any = false;
    for (int32_t i = 0; i < FMarkers.Count(); ++i) {
        TGraphMarkerLine* m = FMarkers.Get(i);
        if (!m->Get_Selected()) continue;
        m->MoveMarker_Mouse(FMousePos1, Ctrl, Shift);
        any = true;
    }
    // Stays set for the rest of the drag, so that the release knows it was a move and not a click.
    if (any) FHasMovedMarker = true;
    if (!FHasMovedMarker) return false;
    Update_MarkerLegend();
    Invalidate();
    return true;
}

void TWGraph_Marker::SetZoomCorner(QPoint P)
{
    // The start edge stays fixed and the other edge follows the mouse along the zoomed axis; the
    // rectangle may turn over if the mouse goes back past the start.
    if (FZoomAxisType == gar_xAxis) FFocusRect.Right = P.x();
    else FFocusRect.Bottom = P.y();
}

// Sets the cursor for the first target under the mouse and tells whether there was one. The order
// differs from that of a press: the processing window and the pools come first here.
bool TWGraph_Marker::MouseMove_Hover(TShiftState Shift, QPoint Pos)
{
    (void)Shift;
    SetCursor(crDefault);
    if (Get_ProcWinEnabled() && FProcWin->CheckForClick(Pos)) {
        SetCursor(FProcWin->Get_CursorID());
        return true;
    }
    TMarkerTypes kind;
    if (HitMarkerPool(Pos, kind)) {
        SetCursor(crGraphCreateMarker);
        return true;
    }
    // Just selected annotations show their own cursor.
    if (!FHideAnnots)
        for (int32_t i = 0; i < FAnnots.Count(); ++i)
            if (FAnnots.Get(i)->Get_Selected() && FAnnots.Get(i)->CheckForClick(Pos)) {
                SetCursor(FAnnots.Get(i)->Get_CursorId());
                return true;
            }
    if (!FHideMarkers)
        for (int32_t i = 0; i < FMarkers.Count(); ++i)
            if (FMarkers.Get(i)->CheckForClick(Pos)) {
                SetCursor(FMarkers.Get(i)->Get_CursorMoveId());
                return true;
            }
    TDirTypes side;
    if (IsOnSizingHandle(Pos, side)) {
        SetCursor(side == dtLeft || side == dtRight ? crSizeWE : crSizeNS);
        return true;
    }
    // Without dialogs the sliders and the level legend cannot be used, so just the curves are
    // still tested.
    if (FNoDialogs) return HoverOnCurve(Pos);
    const TGraphRectRec& R = Get_GraphRects();
    TIntRect below, left, right;
    SliderRects(R.Graph, R.Env, Get_Spacer(), below, left, right);
    if (!IsBallon() && Inside(below, Pos)) {
        SetCursor(crHSplit);
        return true;
    }
    if (Inside(left, Pos) && (IsContour() || (IsCartesian() && HasValuesLeft(false)))) {
        SetCursor(crVSplit);
        return true;
    }
    if (Inside(right, Pos) && IsCartesian() && ShowOrdiRight()) {
        SetCursor(crVSplit);
        return true;
    }
    TIntRect zr;
    if ((IsContour() || IsBallon()) && IsOnLevelLegend(Pos, zr)) {
        SetCursor(crVSplit);
        return true;
    }
    return HoverOnCurve(Pos);
}

bool TWGraph_Marker::HoverOnCurve(QPoint Pos)
{
    TCurveDataGraph* cd = nullptr;
    // Being on a curve is not enough: the hand is shown on a point of it, not on the line between
    // two points.
    if (!IsPointOnCurve(Pos, cd) || !cd || cd->CurveManu.Typ != gmt_OnDot) return false;
    SetCursor(crHandPoint);
    return true;
}

void TWGraph_Marker::CaptureReleased(bool CtrlDown)
{
    TWGraph_Base::CaptureReleased(CtrlDown);
    // Capture can end without a press before it; there is nothing to finish then.
    if (!FIsMouseDown) return;
    FIsMouseDown = false;
    switch (FSelType) {
    case gis_FocusRect: {
        FFocusRect = Normalised({FFocusRect.Left, FFocusRect.Top, FMousePos1.x(), FMousePos1.y()});
        // A rectangle without width or height is a click on empty ground and clears the selection.
        // Press and release at (50, 80) give {50, 80, 50, 80}.
        const bool empty = FFocusRect.Left == FFocusRect.Right || FFocusRect.Top == FFocusRect.Bottom;
        if (empty) {
            if (DeSelect_AllItems()) Show_MarkerReadout(nullptr, nullptr);
        } else if (Select_ItemsInRect(FFocusRect)) {
            Update_MarkerLegend();
        }
        break;
    }
    case gis_SelectAnnot:
    case gis_MoveAnnot: MouseUp_Annots(); break;
    case gis_SelectMarker:
    case gis_MoveMarker: MouseUp_Markers(); break;
    case gis_SelectProcWin:
    case gis_MoveProcWin: MouseUp_ProcWin(); break;
    case gis_CurveManu: MouseUp_CurvePoint(CtrlDown); break;
    case gis_Zoom:
    case gis_ZoomContour: MouseUp_Zoom(CtrlDown); break;
    case gis_Sizing: MouseUp_Sizing(); break;
    case gis_Rotation: CustomDrag_End(FMousePos1); break;
    default: break;
    }
    // Reset after the handlers above, because they read these flags and FSelType to tell a click
    // from a move.
    FHasMovedAnnot = FHasMovedMarker = FHasMovedProcWin = FHasMovedSizer = false;
    FSelType = gis_Free;
    ReleasePicture();
    SetCursor(crDefault);
    Invalidate();
}

void TWGraph_Marker::MouseUp_Annots()
{
    for (int32_t i = 0; i < FAnnots.Count(); ++i) {
        TGraphAnnot* a = FAnnots.Get(i);
        if (!FHasMovedAnnot) {
            // The press stores a pending change in DoSelect: -1 to deselect, 1 to select. It is
            // applied only if nothing was moved, so dragging a group by one of its members does
            // not break up the group.
            if (a->DoSelect == -1) a->Set_Selected(false);
            else if (a->DoSelect == 1) a->Set_Selected(true);
        }
        a->DoSelect = 0;
        a->ResetMoving();
    }
    if (FAnnots.Count() > 0) FireItemSel(nullptr, FHasMovedAnnot ? gis_MoveAnnot : gis_SelectAnnot);
    // Done after the loop, as it changes the order of the list being walked.
    Sort_SelectedFirst(FAnnots);
    Set_Modified();
}

void TWGraph_Marker::MouseUp_Markers()
{
    bool deleted = false;
    // Runs backwards because freeing a marker shifts the later ones; the freed one must not be
    // touched again, hence the continue.
    for (int32_t i = FMarkers.Count() - 1; i >= 0; --i) {
        TGraphMarkerLine* m = FMarkers.Get(i);
        if (m->ToBeDeleted()) {
            FMarkers.FreeObject(i);
            deleted = true;
            continue;
        }
        if (!FHasMovedMarker) {
            if (m->DoSelect == -1) m->Set_Selected(false);
            else if (m->DoSelect == 1) m->Set_Selected(true);
        }
        m->DoSelect = 0;
        m->ResetClickOffset();
    }
    Update_MarkerLegend();
    FireItemSel(nullptr, FHasMovedMarker ? gis_MoveMarker : gis_SelectMarker);
    // Called after the loop, when the list has its final contents.
    if (deleted && FOnAfterDeleteMarker) FOnAfterDeleteMarker(this);
    Set_Modified();
}

void TWGraph_Marker::MouseUp_ProcWin()
{
    if (!Get_ProcWinEnabled()) return;
    FProcWin->MouseUpSelect(FHasMovedProcWin, FMousePos1);
    if (FHasMovedProcWin) {
        // The data is recomputed once at the end of the move. While dragging just the window and
        // its legend are updated, which keeps the movement quick.
        if (IsContour()) UpdateGraph();
        else Update_DrawData();
        Update_ProcWinLegend();
        if (FOnProcWinChange) FOnProcWinChange(this);
        FireItemSel(FProcWin.get(), gis_MoveProcWin);
    } else {
        Update_ProcWinLegend();
        FireItemSel(FProcWin.get(), gis_SelectProcWin);
    }
    Set_Modified();
}

// Selects what lies in the rectangle, with annotations before markers before the processing
// window: once one kind is hit, those after it are deselected. True if any selection changed; an
// event is sent for each list in which the rectangle changed something.
bool TWGraph_Marker::Select_ItemsInRect(const TIntRect& R)
{
    bool changed = false;
    bool annotSelected = false;
    if (!FHideAnnots) {
        bool c = false;
        for (int32_t i = 0; i < FAnnots.Count(); ++i) {
            TGraphAnnot* a = FAnnots.Get(i);
            const bool in = a->IsInRect(R);
            // Compared before the new state is set, otherwise each item would look unchanged.
            if (in != a->Get_Selected()) c = true;
            a->Set_Selected(in);
            a->DoSelect = 0;
            annotSelected = annotSelected || in;
        }
        if (c) FireItemSel(nullptr, gis_SelectAnnot), changed = true;
    }
    bool markerSelected = false;
    if (!FHideMarkers && FMarkers.Count() > 0) {
        if (annotSelected) {
            changed = DeSelectGraphItems(FMarkers, true) || changed;
        } else {
            bool c = false, haveGroup = false;
            int32_t group = 0;
            for (int32_t i = 0; i < FMarkers.Count(); ++i) {
                TGraphMarkerLine* m = FMarkers.Get(i);
                // The first marker in the rectangle fixes the group and markers of other groups
                // are left out. With groups 0, 1, 0 inside, the first and third are selected.
                const bool in = m->IsInRect(R) && (!haveGroup || m->GetGroup() == group);
                if (in && !haveGroup) haveGroup = true, group = m->GetGroup();
                if (in != m->Get_Selected()) c = true;
                m->Set_Selected(in);
                m->DoSelect = 0;
                markerSelected = markerSelected || in;
            }
            if (c) FireItemSel(nullptr, gis_SelectMarker), changed = true;
        }
    }
    if (Get_ProcWinEnabled()) {
        // The window is tested against the rectangle just when neither of the other kinds was hit.
        const bool c = (annotSelected || markerSelected) ? FProcWin->DeSelectAll() : FProcWin->SelectInRect(R);
        if (c) FireItemSel(nullptr, gis_SelectProcWin), changed = true;
    }
    return changed;
}

bool TWGraph_Marker::DeSelect_AllItems()
{
    bool changed = false;
    if (Get_ProcWinEnabled()) changed = FProcWin->DeSelectAll() || changed;
    changed = DeSelectGraphItems(FAnnots, true) || changed;
    const bool markers = DeSelectGraphItems(FMarkers, true);
    // The event is sent for markers alone, while the result covers all kinds.
    if (markers) FireItemSel(nullptr, gis_Free);
    return changed || markers;
}

// ================================================================ zoom

void TWGraph_Marker::MouseUp_Zoom(bool CtrlDown)
{
    SetZoomCorner(FMousePos1);
    const TIntRect Z = Normalised(FFocusRect);
    // An invalid rectangle, such as one from a mere click, leaves the range as it is. The raw
    // rectangle is tested, as the check also gets the end point of the drag.
    if (!IsValidZoomRect(FFocusRect, Get_GraphRects().Env, FMousePos1, FZoomAxisType == gar_xAxis ? 0 : 1)) return;
    TGraphRangeRec R;
    TMinMaxRec range;
    TMinMaxIntRec pix;
    switch (FZoomAxisType) {
    case gar_xAxis: {
        Get_xRangeEx(R);
        range = R.R;
        // The new range snaps to grid lines near the two edges, so the zoomed axis starts and ends
        // on values that are already labelled or divided. Without suitable lines there is no zoom.
        if (!NearestGridLinesX(Z.Left, Z.Right, FDrawGridList_Main.get(), FDrawGridList_Sub1.get(),
                               FDrawGridList_Sub2.get(), range, pix))
            return;
        // Beyond the edge of the graph there is no grid line to snap to, so the value at that
        // pixel is computed and rounded outwards; the range can grow this way.
        if (Z.Left < R.GR.Left) range.min = RoundDownSignificant(PointToAbscissa({Z.Left, R.GR.Top}, R));
        if (Z.Right > R.GR.Right) range.max = RoundUpSignificant(PointToAbscissa({Z.Right, R.GR.Top}, R));
        // If both edges snapped to the same place no usable range is left, and the pixels are
        // converted directly.
        if (!IsValidRange(range, dat_lin)) PixelsToRangeX(Z.Left, Z.Right, R, range);
        break;
    }
    case gar_yAxis:
    case gar_zLAxis:
    case gar_zRAxis: {
        // Selects whose values are taken from the shared horizontal grid lines: 0 for the y or
        // left axis, 1 for a right axis that shares them.
        int32_t index = 0;
        bool ok = false;
        if (FZoomAxisType == gar_yAxis) Get_yRangeEx(R);
        else if (FZoomAxisType == gar_zLAxis) Get_zLRangeEx(R);
        else Get_zRRangeEx(R);
        range = R.R;
        TIntRect GR = R.GR;
        if (FZoomAxisType == gar_zRAxis) {
            const bool l = HasValuesLeft(false), r = HasValuesRight(false);
            if (!r) return;
            // A right axis with an area of its own is measured in that area, otherwise in the
            // graph's.
            GR = R.GRR.Right > R.GRR.Left ? R.GRR : R.GR;
            // Without values on the left, or when detached, the right axis has its own grid lines
            // and they are searched. If that search fails, the condition below keeps the shared
            // lines from being tried instead.
            if (!l || IsRightOrdiDetached())
                ok = NearestGridLinesRight(Z.Bottom, Z.Top, FDrawGridList_Main.get(), FDrawGridList_Sub1.get(),
                                           FDrawGridList_Sub2.get(), range, pix);
            else index = 1;
        }
        if (!ok && !(FZoomAxisType == gar_zRAxis && (!HasValuesLeft(false) || IsRightOrdiDetached())))
            ok = NearestGridLinesY(index, Z.Bottom, Z.Top, FDrawGridList_Main.get(), FDrawGridList_Sub1.get(),
                                   FDrawGridList_Sub2.get(), range, pix);
        if (!ok) return;
        // Pixels count downwards, so the lower edge of the rectangle gives the minimum and the
        // upper edge the maximum.
        if (Z.Bottom > GR.Bottom) range.min = RoundDownSignificant(PixelToValueY(Z.Bottom, R));
        if (Z.Top < GR.Top) range.max = RoundUpSignificant(PixelToValueY(Z.Top, R));
        if (!IsValidRange(range, dat_lin)) PixelsToRangeY(Z.Bottom, Z.Top, R, range);
        break;
    }
    // For the level legend pixel rows are handed over, not values; Set_ZoomRange has to treat this
    // axis differently from the others.
    case gar_zAxis: range = {double(Z.Top), double(Z.Bottom)}; break;
    default: return;
    }
    Set_ZoomRange(range, CtrlDown, FZoomAxisType);
}

// Zooms the x axis about the value under the mouse. True is returned in each case, even if nothing
// changes, so the wheel event counts as handled. The y and value axes are not affected.
bool TWGraph_Marker::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, QPoint MousePos)
{
    if (WheelDelta == 0) return true;
    TGraphRangeRec R;
    Get_xRangeEx(R);
    if (!IsValidRange(R.R, R.AxisType)) return true;
    TMinMaxRec nr;
    if (WheelZoomRange(R.AxisType, R.R, PointToAbscissa(MousePos, R), WheelZoomFactor(WheelDelta, Shift.Ctrl), nr))
        Set_ZoomRange(nr, false, gar_xAxis);
    return true;
}

// ================================================================ keys

void TWGraph_Marker::KeyDown(int aKey, bool aShiftKey, bool aCtrlKey)
{
    TWGraph_Base::KeyDown(aKey, aShiftKey, aCtrlKey);
    // The base class sees the key even when this layer ignores the keyboard.
    if (FNoKeyBoard) return;
    // The value 10 is more than a distance: the move methods recognise the big step by comparing
    // the step with 10, so changing it here means changing it there.
    const int32_t step = aCtrlKey ? 10 : 1;
    switch (aKey) {
    case Qt::Key_Escape:
    case Qt::Key_Cancel: Execute_GraphItems_UnSelAll(false); break;
    case Qt::Key_Left: KeyMove(-step, aShiftKey, false); break;
    case Qt::Key_Right: KeyMove(step, aShiftKey, false); break;
    case Qt::Key_Up: KeyMove(step, aShiftKey, true); break;
    case Qt::Key_Down: KeyMove(-step, aShiftKey, true); break;
    case Qt::Key_Home:
        if (aCtrlKey) KeyMove(0, false, false);
        break;
    case Qt::Key_End:
        if (aCtrlKey) KeyMove(INT_MAX, false, false);
        break;
    case Qt::Key_Delete: Execute_GraphItems_Delete(); break;
    default: break;
    }
}

// Selected markers take the arrow keys first, the processing window gets them if no marker is
// selected. Vertical is not evaluated further down, so Up acts like Right and Down like Left.
void TWGraph_Marker::KeyMove(int32_t Step, bool PixelMode, bool Vertical)
{
    TGraphItemBase *a = nullptr, *b = nullptr;
    int32_t n = 0;
    if (GetSelectedMarkerPair(FMarkers, a, b, n))
        KeyMove_Markers(static_cast<TGraphMarkerLine*>(a), static_cast<TGraphMarkerLine*>(b), Step, PixelMode,
                        Vertical);
    else if (Get_ProcWinEnabled() && FProcWin->Get_Selected())
        KeyMove_ProcWin(Step, PixelMode);
}

bool TWGraph_Marker::KeyMove_Markers(TGraphMarkerLine* First, TGraphMarkerLine* Second, int32_t Step,
                                     bool PixelMode, bool Vertical)
{
    (void)Vertical;
    SortMarkerPairByAbsc(First, Second);
    // Key repeat calls this again and again; the first call makes the picture, the following ones
    // reuse it, and KeyUp drops it.
    const bool wasMoving = FSelType == gis_MoveMarker;
    FSelType = gis_MoveMarker;
    if (!wasMoving) FreezePicture(true, false);
    bool ok = false;
    try {
        if (IsCartesian()) {
            // The pair is ordered by position according to the direction; the marker that ends up
            // first is moved and the other one follows it.
            SortMarkerPairByPosition(Step >= 1 ? 1 : 0, First, Second);
            const bool big = std::abs(Step) == 10;
            const QPoint p0 = First->Get_Position();
            // The second marker keeps its pixel distance. If the first goes from 100 to 108 and
            // the second stood at 160, the offset of 60 brings it to 168.
            const QPoint offset = Second ? Second->Get_Position() - p0 : QPoint();
            if (PixelMode) First->MoveMarker_Mouse(StepPointX(Get_GraphRects().Graph, p0, Step), false, true);
            else First->MoveMarker_Key(Step >= 1 ? dtRight : dtLeft, big);
            // If the first marker could not move, for instance at the end of the graph, the second
            // stays as well and the distance is kept.
            const bool moved = First->Get_Position() != p0;
            if (moved && Second) Second->MoveMarker_Mouse(First->Get_Position() + offset, false, true);
            ok = true;
        } else if (IsPolar()) {
            const TMinMaxRec ar = PolarAngleLabelRange(Get_PolarType());
            double a1 = StepAngle(ar.min, ar.max, First->Get_Absc().x, Step);
            double a2 = Second ? StepAngle(ar.min, ar.max, Second->Get_Absc().x, Step) : 0;
            // The angles are tested on copies because the test may change them. Both are tested
            // before either marker is set, so a pair moves together or not at all.
            double t1 = a1, t2 = a2;
            if (!FitAngleToPolarType(Get_PolarType(), t1) && (!Second || !FitAngleToPolarType(Get_PolarType(), t2))) {
                First->Set_Absc({a1, 0});
                if (Second) Second->Set_Absc({a2, 0});
                ok = true;
            }
        }
    } catch (const EMathError&) {
        ok = false;
    }
    // After a refused step or a math error the readout, the event and the modified mark are left
    // out; the repaint is done in any case.
    if (ok) {
        Show_MarkerReadout(First, Second);
        FireItemSel(First, gis_MoveMarker);
        Set_Modified();
    }
    Invalidate();
    return ok;
}

void TWGraph_Marker::KeyMove_ProcWin(int32_t Step, bool PixelMode)
{
    const bool wasMoving = FSelType == gis_MoveProcWin;
    FSelType = gis_MoveProcWin;
    if (!wasMoving) FreezePicture(false, true);
    // A math error ends the step early, without a new legend or a modified mark, and is not passed
    // on.
    try {
        if (PixelMode) FProcWin->Move_Mouse(StepPointX(Get_GraphRects().Graph, FProcWin->Get_Position(), Step), false, true);
        else FProcWin->Move_Key(Step > 0 ? dtRight : dtLeft, std::abs(Step) == 10);
        Update_ProcWinLegend();
        Set_Modified();
    } catch (const EMathError&) {
    }
    Invalidate();
}

// Ends a move made with the keys, whichever key is released. FIsMouseDown keeps a key release from
// ending a drag with the mouse.
void TWGraph_Marker::KeyUp(int aKey, TShiftState Shift)
{
    (void)aKey, (void)Shift;
    if (FSelType == gis_MoveMarker && !FIsMouseDown) {
        FSelType = gis_Free;
        ReleasePicture();
        Invalidate();
    } else if (FSelType == gis_MoveProcWin && !FIsMouseDown) {
        // As with the mouse, the data is recomputed once at the end and not at each key repeat.
        if (IsContour()) UpdateGraph();
        else Update_DrawData();
        Update_ProcWinLegend();
        FSelType = gis_Free;
        ReleasePicture();
        Invalidate();
        if (FOnProcWinChange) FOnProcWinChange(this);
    }
}

// ================================================================ sizing

TIntRect TWGraph_Marker::SizingReferenceRect() const
{
    // The outer frame is measured as a whole, in the other modes just the graph area; bands, grab
    // offset and final size all refer to this same rectangle.
    return Get_SizingMode() == gsm_OuterFrame ? Get_OuterRect() : Get_GraphRects().Graph;
}

TIntRect TWGraph_Marker::Get_SizingBand(TDirTypes aSide) const
{
    if (!Get_SizingSet().Contains(aSide)) return TIntRect{0, 0, -1, -1};
    const TIntRect O = SizingReferenceRect();
    int32_t h = 0;
    Get_HandleSize(h);
    // The bands lie between this inner rectangle and the reference. With {0, 0, 200, 100} and h =
    // 5 the left band is {0, 5, 5, 95}, so the corner squares belong to no band.
    const TIntRect I{O.Left + h, O.Top + h, O.Right - h, O.Bottom - h};
    switch (aSide) {
    case dtLeft: return {O.Left, I.Top, I.Left, I.Bottom};
    case dtRight: return {I.Right, I.Top, O.Right, I.Bottom};
    case dtTop: return {I.Left, O.Top, I.Right, I.Top};
    case dtBottom: return {I.Left, I.Bottom, I.Right, O.Bottom};
    }
    return TIntRect{0, 0, -1, -1};
}

bool TWGraph_Marker::IsOnSizingHandle(QPoint P, TDirTypes& aSide) const
{
    if (FNoDialogs || !HasSizing()) return false;
    // The first side whose band holds the point wins; aSide is written on a hit only. Sides that
    // are not enabled have an empty band and cannot match.
    for (TDirTypes d : {dtLeft, dtRight, dtTop, dtBottom})
        if (Inside(Get_SizingBand(d), P)) {
            aSide = d;
            return true;
        }
    return false;
}

void TWGraph_Marker::Paint_SizingHandles(QPainter& Canvas)
{
    if (FNoDialogs || !HasSizing()) return;
    const uint32_t bk = Get_BkGroundColor(gbk_BkGround).C;
    for (TDirTypes d : {dtLeft, dtRight, dtTop, dtBottom}) {
        const TIntRect b = Get_SizingBand(d);
        // A disabled side, or a graph smaller than two handles, gives an empty band that must not
        // be drawn.
        if (b.Right >= b.Left && b.Bottom >= b.Top) DrawCircleMarker(Canvas, b, bk);
    }
}

void TWGraph_Marker::Sizing_Begin()
{
    const TIntRect O = SizingReferenceRect();
    // the right and bottom bands keep the grab offset to the reference
    // rectangle's edge; the left and top bands cut at the mouse itself
    if (FSizeSide == dtRight || FSizeSide == dtBottom) FClickOffset = FMousePos0 - QPoint(O.Right, O.Bottom);
    else FClickOffset = QPoint();
    Draw_SizerLine(FMousePos0, true);
}

void TWGraph_Marker::Draw_SizerLine(QPoint P, bool aShow)
{
    // The line is 5 pixels thick and centred on the mouse: at x = 100 it covers 98 to 102 over the
    // full height. Hiding it sets an empty rectangle.
    if (!aShow) FSizerLine = QRect();
    else if (FSizeSide == dtLeft || FSizeSide == dtRight) FSizerLine = QRect(P.x() - 2, 0, 5, std::max(FHeight, 1));
    else FSizerLine = QRect(0, P.y() - 2, std::max(FWidth, 1), 5);
    if (FWindow) FWindow->ShowSizingLine(aShow, FSizerLine);
}

// Moves just the line. The graph keeps its size until the release, when MouseUp_Sizing computes
// the new one.
bool TWGraph_Marker::Move_Sizer()
{
    if (FMousePos1 == FMousePos0) return false;
    SetCursor(crDefault);
    Draw_SizerLine(FMousePos1, true);
    FHasMovedSizer = true;
    return true;
}

void TWGraph_Marker::MouseUp_Sizing()
{
    // The line is removed first, so it disappears on each of the early exits below.
    Draw_SizerLine(QPoint(), false);
    if (!HasSizing() || !FHasMovedSizer) return;
    // Takes out the distance between the grab point and the edge, so the edge does not jump by the
    // few pixels the band was grabbed inside it.
    const QPoint P = FMousePos1 - FClickOffset;
    // the part of the reference rectangle cut at P, towards the fixed side
    const int dir = FSizeSide == dtLeft ? 0 : FSizeSide == dtRight ? 1 : FSizeSide == dtTop ? 2 : 3;
    TWHRec size;
    try {
        size = RectPartFromPoint(dir, P, SizingReferenceRect());
    } catch (const EMathError&) {
        return; // a cut beyond any pixel size: nothing to apply
    }
    // Sizes below one pixel are dropped, which also covers a mouse pulled past the fixed side.
    if (size.W < 1 || size.H < 1) return;
    FOnOuterSizing(this, FSizeSide == dtLeft || FSizeSide == dtRight ? gsd_Horiz : gsd_Vert, false, size);
    Set_Modified();
}

// ================================================================ editable curves

bool TWGraph_Marker::PickManuCurve()
{
    // FManuDC remembers the curve for the drag, the release and the context menu, so it is null
    // unless this press has found one.
    FManuDC = nullptr;
    if (FNoDialogs) return false;
    if (!IsPointOnCurve(FMousePos1, FManuDC) || !FManuDC) {
        FManuDC = nullptr;
        return false;
    }
    // The hand appears on a point of the curve; being on the line between two points still counts
    // as a hit.
    if (FManuDC->CurveManu.Typ == gmt_OnDot) SetCursor(crHandPoint);
    return true;
}

bool TWGraph_Marker::MouseDown_PickCurve(TShiftState Shift, QPoint Pos)
{
    (void)Shift, (void)Pos;
    if (FSelType != gis_Free) return false;
    // Nothing is selected or moved; the result of interest is FManuDC.
    return PickManuCurve();
}

bool TWGraph_Marker::GraphContextPopup(QPoint MousePos)
{
    (void)MousePos;
    // Relies on the press before it having set FManuDC, and is true just when that press met a
    // curve whose manual editing is not off.
    return FManuDC && FManuDC->CurveManu.Typ != gmt_Off;
}

namespace {

bool InsideShrunk(const TIntRect& G, QPoint P)
{
    // The 2 pixels of margin keep a moved point clear of the edge of the graph.
    return P.x() >= G.Left + 2 && P.x() <= G.Right - 2 && P.y() >= G.Top + 2 && P.y() <= G.Bottom - 2;
}

} // namespace

// Shows where the point would go: lines from the previous point to the mouse and on to the next.
// The curve data itself is not changed. FManuDC must be set; Paint checks this.
void TWGraph_Marker::Draw_CurveManuLines(QPainter& Canvas)
{
    const TCurveManuRec& m = FManuDC->CurveManu;
    // Without Ctrl the point moves vertically: the mouse gives y while x stays at that of the
    // original point P0.
    const QPoint np(m.IsMoveXY ? FMousePos1.x() : m.P0.x(), FMousePos1.y());
    Canvas.save();
    Canvas.setPen(QPen(ColorToQColor(Get_CurveColor(FManuDC->CurvePaintStyle.ColorIndex).C), 0));
    // The first point has no left neighbour and the last no right one. On a curve with 5 points,
    // index 4 draws just the line from the left.
    if (m.Index > 0) Canvas.drawLine(m.P_1, np);
    if (m.Index < FManuDC->Get_NumPoints() - 1) Canvas.drawLine(np, m.P1);
    Canvas.restore();
}

bool TWGraph_Marker::Move_CurvePoint(bool Ctrl)
{
    if (!FManuDC) return false;
    FManuDC->CurveManu.IsMoveXY = Ctrl; // without Ctrl the point keeps its x
    // Outside the margin the move is refused and the lines stay at the last drawn state; returning
    // false keeps the last handled position.
    if (!InsideShrunk(Get_GraphRects().Graph, FMousePos1)) {
        SetCursor(crNo);
        return false;
    }
    SetCursor(crHandPoint);
    // Nothing is left out of the picture, as the lines are drawn on top and the old course of the
    // curve remains visible for comparison.
    if (FFrozen.isNull()) FreezePicture(false, false);
    Show_PointReadout(FMousePos1, FManuDC);
    Invalidate();
    return true;
}

void TWGraph_Marker::MouseUp_CurvePoint(bool CtrlDown)
{
    if (!FManuDC) return;
    TCurveManuRec& m = FManuDC->CurveManu;
    // The state of Ctrl at the release decides, not that during the drag.
    m.IsMoveXY = CtrlDown;
    const QPoint target(m.IsMoveXY ? FMousePos1.x() : m.P0.x(), FMousePos1.y());
    // The point is changed if the mouse is within the margin and a point was grabbed, not just the
    // line; otherwise a repaint removes the helper lines.
    if (InsideShrunk(Get_GraphRects().Graph, FMousePos1) && m.Typ == gmt_OnDot) Modify_CurvePoint(target, FManuDC);
    else Invalidate();
    Set_Modified();
}
