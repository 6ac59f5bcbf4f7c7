/*
 * Weights x values with a window that has a lower edge, an upper edge or both, and lets the user
 * set, drag, select and remove these edges through small handles at the top of a graph. An edge
 * has a main bound, where full weight begins, and a sub bound, where a cosine taper reaches zero.
 * The bounds in FParam are the master data; SetAbsc1 and SetAbsc2 derive from them the pixel
 * points that hit testing and drawing use, so these must be placed again after a layout change. A
 * press runs through MouseDownCheck, which sets FClickType, then SetClickOffset and Move_Mouse
 * work on that handle, and MouseUpSelect settles the selection or removes an edge. A press on a
 * pool beside the graph becomes a handle drag through EnableFromPoolClick.
 */
#include "XG_Marker_ProcWin.h"

#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_ProcsCanvas.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_Graph_Base.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {


/// 1 at the inner bound b, 0 at the outer bound a.
double Taper(double a, double b, double x)
{
    // Equal bounds leave no width to divide by.
    if (std::abs(a - b) <= 1e-100) return 0;
    // Half a cosine period between the bounds. With a = 2 and b = 4, x = 4 gives 1, x = 3 gives
    // 0.5 and x = 2 gives 0.
    return 0.5 * (1 + std::cos((x - b) * std::numbers::pi / (a - b)));
}


// Gives write access to the bound that belongs to a handle. The pool values fall into the default
// and yield v1main, so callers exclude them first.
double& BoundOf(TGraphProcWinRec& P, TGraphProcWinCompTypes c)
{
    switch (c) {
    case gpwc_Sub1: return P.v1sub;
    case gpwc_Main2: return P.v2main;
    case gpwc_Sub2: return P.v2sub;
    default: return P.v1main;
    }
}

// The order is also the hit order in CheckForClick: where two click areas overlap, the earlier
// handle wins.
constexpr TGraphProcWinCompTypes Handles[] = {gpwc_Main1, gpwc_Sub1, gpwc_Main2, gpwc_Sub2};

} // namespace

TGraphProcWin::TGraphProcWin(TWGraph_Base* aGraph) : FGraph(aGraph)
{
    FParam.WinType1 = FParam.WinType2 = pwt_Heav;
    FParam.SideType = pwst_Down;
}

// The weight is built in three steps: a start value, then the lower and upper edge, and last the
// region between the main bounds, which is set to 1. An inactive window weighs everything with 1.
double TGraphProcWin::Calc_Window(double x) const
{
    if (!Get_Active()) return 1;
    const TGraphProcWinRec& P = FParam;
    // Hard edges cut only with ApplyRectWin. With pwst_Up, a hard edge and v1main = 10, the x
    // values 9, 10 and 11 then give 0, 0.5 and 1; without it they give 1 throughout.
    double w = ApplyRectWin ? 0 : 1;
    if (ProcWinHasLowerBound(P)) {
        // A taper needs some width. With v1main equal to v1sub the side is handled as a hard edge
        // instead.
        if (P.WinType1 == pwt_Cos && P.v1main > P.v1sub) {
            if (x < P.v1sub) w = 0;
            else if (x <= P.v1main) w = Taper(P.v1sub, P.v1main, x);
        } else if (ApplyRectWin) {
            if (x == P.v1main) w = 0.5;
        } else if (x <= P.v1main) {
            w = 1;
        }
    }
    if (ProcWinHasUpperBound(P)) {
        if (P.WinType2 == pwt_Cos && P.v2sub > P.v2main) {
            if (x > P.v2sub) w = 0;
            else if (x >= P.v2main) w = Taper(P.v2sub, P.v2main, x);
        } else if (ApplyRectWin) {
            if (x == P.v2main) w = 0.5;
        } else if (x >= P.v2main) {
            w = 1;
        }
    }
    // The comparisons are strict, so that a point exactly on a main bound keeps the 0.5 of a hard
    // edge. Without this step the inside would stay at 0 when ApplyRectWin is set.
    switch (P.SideType) {
    case pwst_Up: if (x > P.v1main) w = 1; break;
    case pwst_Down: if (x < P.v2main) w = 1; break;
    case pwst_Both: if (x > P.v1main && x < P.v2main) w = 1; break;
    }
    return w;
}

// Yields the outermost x of the side: the foot of the taper for pwt_Cos, otherwise the edge
// itself. When the window is active, x is written even if the result is false; when it is
// inactive, x stays untouched.
bool TGraphProcWin::Get_LowerBound(double& x) const
{
    if (!Get_Active()) return false;
    x = FParam.WinType1 == pwt_Cos ? FParam.v1sub : FParam.v1main;
    return ProcWinHasLowerBound(FParam);
}

bool TGraphProcWin::Get_UpperBound(double& x) const
{
    if (!Get_Active()) return false;
    x = FParam.WinType2 == pwt_Cos ? FParam.v2sub : FParam.v2main;
    return ProcWinHasUpperBound(FParam);
}

// A handle marked for selection (mark 1) already counts while the mouse button is down, before
// MouseUpSelect moves it into FSelectedSet.
bool TGraphProcWin::Get_Selected() const
{
    return Get_Active() && (!FSelectedSet.IsEmpty() || FDoSelectM1 == 1 || FDoSelectS1 == 1 || FDoSelectM2 == 1 ||
                            FDoSelectS2 == 1);
}

QPoint TGraphProcWin::Get_Position() const
{
    switch (FClickType) {
    case gpwc_Main1: return FM1;
    case gpwc_Sub1: return FS1;
    case gpwc_Main2: return FM2;
    case gpwc_Sub2: return FS2;
    default: return {};
    }
}

bool TGraphProcWin::Get_OnlyOnSelectedCurves() const { return FOnlyOnSelectedCurves && !FGraph->IsContour(); }

// Takes over the values only. The pixel points keep their old place until ResizeMarker or the
// SetAbsc methods run.
void TGraphProcWin::SetParamRec(const TGraphProcWinRec& aValue)
{
    FParam = aValue;
    // OnlyPhase goes with cosine edges on both sides; the setter, the stream reader and the pool
    // click enforce the same rule.
    if (FParam.OnlyPhase) FParam.WinType1 = FParam.WinType2 = pwt_Cos;
}

void TGraphProcWin::Set_OnlyPhase(bool aValue)
{
    FParam.OnlyPhase = aValue;
    if (aValue) FParam.WinType1 = FParam.WinType2 = pwt_Cos;
}

// Stores the bounds first, so they survive a failed pixel conversion; in that case the points go
// to the left graph edge and FIsUsed1 turns false. The order xsub <= xmain is not checked here,
// AdjustProcWinBounds takes care of it.
void TGraphProcWin::SetAbsc1(double xsub, double xmain)
{
    FParam.v1sub = xsub;
    FParam.v1main = xmain;
    const TIntRect G = FGraph->Get_GraphRects().Graph;
    try {
        TGraphRangeRec RE;
        FGraph->Get_xRangeEx(RE);
        // Only the pixel is limited to the graph, the stored value may lie outside the range. The
        // inner max keeps the upper limit from falling below the lower one, which std::clamp does
        // not allow, when the graph has no width.
        auto px = [&](double v) { return std::clamp(ValueToPixelX(v, RE), RE.GR.Left, std::max(RE.GR.Left, RE.GR.Right)); };
        FS1 = {px(xsub), RE.GR.Top};
        FM1 = {px(xmain), RE.GR.Top};
        FIsUsed1 = true;
    } catch (const EMathError&) {
        FS1 = FM1 = {G.Left, G.Top};
        FIsUsed1 = false;
    }
}

// Mirror of SetAbsc1 for the upper side; on failure the points go to the right graph edge.
void TGraphProcWin::SetAbsc2(double xsub, double xmain)
{
    FParam.v2sub = xsub;
    FParam.v2main = xmain;
    const TIntRect G = FGraph->Get_GraphRects().Graph;
    try {
        TGraphRangeRec RE;
        FGraph->Get_xRangeEx(RE);
        auto px = [&](double v) { return std::clamp(ValueToPixelX(v, RE), RE.GR.Left, std::max(RE.GR.Left, RE.GR.Right)); };
        FS2 = {px(xsub), RE.GR.Top};
        FM2 = {px(xmain), RE.GR.Top};
        FIsUsed2 = true;
    } catch (const EMathError&) {
        FS2 = FM2 = {G.Right, G.Top};
        FIsUsed2 = false;
    }
}

void TGraphProcWin::ResizeMarker()
{
    if (!Get_Active()) return;
    SetAbsc1(FParam.v1sub, FParam.v1main);
    SetAbsc2(FParam.v2sub, FParam.v2main);
}

// Main handles sit above the top line of the graph and sub handles below it, both centred on their
// bound. On a side without a taper the sub box is drawn under the main bound, since v1sub or v2sub
// has no meaning there.
TIntRect TGraphProcWin::HandleRect(TGraphProcWinCompTypes aComp, bool ForClick) const
{
    const int32_t p = FGraph->Get_PoolSize().W;
    const int32_t top = FGraph->Get_GraphRects().Graph.Top;
    const bool lower = aComp == gpwc_Main1 || aComp == gpwc_Sub1;
    const bool hann = SideHann(lower ? 1 : 2);
    QPoint at;
    switch (aComp) {
    case gpwc_Main1: at = FM1; break;
    case gpwc_Sub1: at = hann ? FS1 : FM1; break;
    case gpwc_Main2: at = FM2; break;
    default: at = hann ? FS2 : FM2; break;
    }
    const int32_t left = at.x() - p / 2;
    if (aComp == gpwc_Main1 || aComp == gpwc_Main2) {
        const int32_t t = top - 2 * p - 1;
        // Without a taper the main click area also covers the sub box, which is not clickable by
        // itself. With p = 10 and top = 100 the main box spans y 79 to 98, the sub box 102 to 121,
        // and the click area 79 to 122.
        return {left, t, left + p, ForClick && !hann ? t + 4 * p + 3 : top - 2};
    }
    return {left, top + 2, left + p, top + 2 * p + 1};
}

TIntRect TGraphProcWin::Get_ClickRectPool1(bool ForClick) const
{
    const int32_t p = FGraph->Get_PoolSize().W;
    const TIntRect G = FGraph->Get_GraphRects().Graph;
    TIntRect r{G.Left - 2 - p, G.Top, G.Left - 2, G.Top + 2 * p};
    // The click area is larger than the pool box and reaches into the graph. With p = 10, G.Left =
    // 100 and G.Top = 50 the box {88, 50, 98, 70} grows to {78, 30, 108, 90}.
    if (ForClick) r = {r.Left - p, r.Top - 2 * p, r.Right + p, r.Bottom + 2 * p};
    return r;
}

TIntRect TGraphProcWin::Get_ClickRectPool2(bool ForClick) const
{
    const int32_t p = FGraph->Get_PoolSize().W;
    const TIntRect G = FGraph->Get_GraphRects().Graph;
    TIntRect r{G.Right + 2, G.Top, G.Right + 2 + p, G.Top + 2 * p};
    if (ForClick) r = {r.Left - p, r.Top - 2 * p, r.Right + p, r.Bottom + 2 * p};
    return r;
}

// Finds the handle or pool under the mouse and stores it in FClickType. Without a hit FClickType
// keeps its last value, so key steps still act on the handle used before.
bool TGraphProcWin::CheckForClick(QPoint aMousePos)
{
    FSignDeletion = false;
    if (!GenerallyEnabled) return false;
    if (Get_Active()) {
        const bool lo = ProcWinHasLowerBound(FParam), hi = ProcWinHasUpperBound(FParam);
        // Handles are tested before the pools, because the widened pool areas overlap a handle
        // that stands at the graph edge; the other way round it could not be grabbed there.
        for (TGraphProcWinCompTypes c : Handles) {
            const bool lower = c == gpwc_Main1 || c == gpwc_Sub1;
            if (!(lower ? lo : hi)) continue;
            if ((c == gpwc_Sub1 || c == gpwc_Sub2) && !SideHann(lower ? 1 : 2)) continue;
            if (PtInRectExcl(HandleRect(c, true), aMousePos)) {
                FClickType = c;
                return true;
            }
        }
    }
    if (PtInRectExcl(Get_ClickRectPool1(true), aMousePos)) {
        FClickType = gpwc_Pool1;
        return true;
    }
    if (PtInRectExcl(Get_ClickRectPool2(true), aMousePos)) {
        FClickType = gpwc_Pool2;
        return true;
    }
    return false;
}

// The mark of a handle: 1 selects it and -1 deselects it when the button is released, 0 means no
// pending change.
int32_t& TGraphProcWin::DoSelectOf(TGraphProcWinCompTypes c)
{
    switch (c) {
    case gpwc_Sub1: return FDoSelectS1;
    case gpwc_Main2: return FDoSelectM2;
    case gpwc_Sub2: return FDoSelectS2;
    default: return FDoSelectM1;
    }
}

// Prepares the selection at button down. Changes that depend on the release are only marked, so
// that a drag starting now still moves the present group.
bool TGraphProcWin::MouseDownCheck(QPoint aMousePos, bool CtrlKey)
{
    if (!GenerallyEnabled) return false;
    const bool hit = CheckForClick(aMousePos);
    if (hit && (FClickType == gpwc_Pool1 || FClickType == gpwc_Pool2)) {
        // A pool press selects the main handle of its side in advance, which EnableFromPoolClick
        // then makes the dragged one.
        FSelectedSet = TGraphProcWinCompSet{FClickType == gpwc_Pool1 ? gpwc_Main1 : gpwc_Main2};
        ClearMarks();
        return true;
    }
    if (!Get_Active()) return hit;
    if (hit) {
        const bool was = FSelectedSet.Contains(FClickType);
        if (CtrlKey) {
            // Ctrl toggles the handle, but only as a mark; FSelectedSet itself stays as it is
            // until the release.
            DoSelectOf(FClickType) = was ? -1 : 1;
        } else if (was) {
            // Pressing a handle that is already selected keeps the whole selection, so the group
            // can be dragged together.
            ClearMarks();
        } else {
            // An unselected handle replaces the selection at once, otherwise the old group would
            // move along with it. Its own mark 1 stays set until MouseUpSelect confirms it.
            for (TGraphProcWinCompTypes c : Handles)
                if (FSelectedSet.Contains(c)) DoSelectOf(c) = -1;
            DoSelectOf(FClickType) = 1;
            FSelectedSet.Include(FClickType);
            for (TGraphProcWinCompTypes c : Handles)
                if (DoSelectOf(c) == -1) {
                    FSelectedSet.Exclude(c);
                    DoSelectOf(c) = 0;
                }
        }
    } else if (!CtrlKey) {
        // A press beside the handles without Ctrl clears the selection, but not before the
        // release.
        for (TGraphProcWinCompTypes c : Handles)
            if (FSelectedSet.Contains(c)) DoSelectOf(c) = -1;
    }
    return hit;
}

// Turns a pool click into a new edge. It returns false and changes neither side nor FClickType if
// that side already exists, and the moving methods then ignore the pool value.
bool TGraphProcWin::EnableFromPoolClick(bool CtrlKey)
{
    bool result = false;
    // Read before anything changes: SideType may be left over from an earlier use, and only in an
    // active window does it mean that the other edge exists and pwst_Both is right.
    const bool active = Get_Active();
    if (FClickType == gpwc_Pool1 && (!active || FParam.SideType == pwst_Down)) {
        FClickType = gpwc_Main1;
        FParam.SideType = active && FParam.SideType == pwst_Down ? pwst_Both : pwst_Up;
        Set_Active(true);
        if (CtrlKey) FParam.WinType1 = pwt_Cos;
        const double m = FGraph->Get_xRange().min;
        // The edge starts at the range minimum with both bounds equal, so a taper chosen with Ctrl
        // has no width until a handle is dragged.
        SetAbsc1(m, m);
        result = true;
    } else if (FClickType == gpwc_Pool2 && (!active || FParam.SideType == pwst_Up)) {
        FClickType = gpwc_Main2;
        FParam.SideType = active && FParam.SideType == pwst_Up ? pwst_Both : pwst_Down;
        Set_Active(true);
        if (CtrlKey) FParam.WinType2 = pwt_Cos;
        const double m = FGraph->Get_xRange().max;
        SetAbsc2(m, m);
        result = true;
    }
    if (FParam.OnlyPhase) FParam.WinType1 = FParam.WinType2 = pwt_Cos;
    return result;
}

// Ends a click or drag. Up to one pool width beyond the graph the marks are carried out; a release
// further out removes something that depends on the handle.
void TGraphProcWin::MouseUpSelect(bool HasMoved, QPoint aMousePos)
{
    (void)HasMoved;
    FSignDeletion = false;
    const int32_t p = FGraph->Get_PoolSize().W;
    const TIntRect G = FGraph->Get_GraphRects().Graph;
    const int32_t x = aMousePos.x();
    if (x >= G.Left - p && x <= G.Right + p) {
        for (TGraphProcWinCompTypes c : Handles) {
            if (DoSelectOf(c) == -1) FSelectedSet.Exclude(c);
            else if (DoSelectOf(c) == 1) FSelectedSet.Include(c);
        }
        ClearMarks();
        FOff = T2Vector{};
        return;
    }
    const bool left = x < G.Left;
    const bool both = FParam.SideType == pwst_Both;
    switch (FClickType) {
    case gpwc_Main1:
        // With two edges only the pulled one goes and the other remains; pulling out the single
        // edge switches the window off.
        if (both) FParam.SideType = pwst_Down;
        else Set_Active(false);
        break;
    case gpwc_Main2:
        if (both) FParam.SideType = pwst_Up;
        else Set_Active(false);
        break;
    case gpwc_Sub1:
        // A sub handle pulled out on its own side gives up just the taper and leaves a hard edge;
        // on the opposite side it switches the window off.
        if (left) FParam.WinType1 = pwt_Heav;
        else Set_Active(false);
        break;
    case gpwc_Sub2:
        if (left) Set_Active(false);
        else FParam.WinType2 = pwt_Heav;
        break;
    default: break;
    }
    ClearMarks();
}

// Replaces the selection by the handles whose anchor points lie in R. These points lie on the top
// line of the graph, so R must include that line. A handle with mark 1 is left to MouseUpSelect.
bool TGraphProcWin::SelectInRect(const TIntRect& R)
{
    if (!Get_Active()) return false;
    FSelectedSet = TGraphProcWinCompSet{};
    const bool lo = ProcWinHasLowerBound(FParam), hi = ProcWinHasUpperBound(FParam);
    auto take = [&](TGraphProcWinCompTypes c, QPoint pt, bool use) {
        if (use && PtInRectExcl(R, pt) && DoSelectOf(c) != 1) FSelectedSet.Include(c);
    };
    take(gpwc_Main1, FM1, lo);
    take(gpwc_Sub1, FS1, lo && SideHann(1));
    take(gpwc_Main2, FM2, hi);
    take(gpwc_Sub2, FS2, hi && SideHann(2));
    return true;
}

bool TGraphProcWin::DeSelectAll()
{
    if (!Get_Active()) return false;
    const bool any = !FSelectedSet.IsEmpty();
    FSelectedSet = TGraphProcWinCompSet{};
    ClearMarks();
    return any;
}

// Keeps the distance between mouse and anchor point, so that the handle does not jump to the mouse
// on the first move. A pool has no anchor, its offset is zero.
void TGraphProcWin::SetClickOffset(QPoint aMousePos)
{
    const QPoint p = Get_Position();
    const bool handle = FClickType != gpwc_Pool1 && FClickType != gpwc_Pool2;
    FOff = handle ? T2Vector{double(aMousePos.x() - p.x()), double(aMousePos.y() - p.y())} : T2Vector{};
}

// Moves one bound to x, takes the other selected bounds along and restores the order v1sub <=
// v1main < v2main <= v2sub. The dragged bound has priority: its partner and the opposite side give
// way.
void AdjustProcWinBounds(TGraphProcWinCompTypes Comp, TGraphProcWinCompSet Selected, int32_t PixGap, double x,
                         const TGraphRangeRec& XRange, TGraphProcWinRec& Param)
{
    const double old = BoundOf(Param, Comp);
    const bool log = IsAxisLog(XRange.AxisType) && old != 0;
    for (TGraphProcWinCompTypes c : Handles)
        if (c != Comp && Selected.Contains(c)) {
            double& o = BoundOf(Param, c);
            // A log axis keeps the ratio, other axes the distance, so the group keeps its look on
            // screen. Moving 10 to 20 takes a bound at 30 to 60 on a log axis and to 40 on a
            // linear one. An old value of 0 has no ratio and uses the distance.
            o = log ? o * x / old : o + x - old;
        }
    BoundOf(Param, Comp) = x;
    switch (Comp) {
    case gpwc_Main1: if (Param.v1sub > x) Param.v1sub = x; break;
    case gpwc_Sub1: if (Param.v1main < x) Param.v1main = x; break;
    case gpwc_Main2: if (Param.v2sub < x) Param.v2sub = x; break;
    case gpwc_Sub2: if (Param.v2main > x) Param.v2main = x; break;
    default: break;
    }
    if (Comp == gpwc_Main1 || Comp == gpwc_Sub1) {
        // The main bounds stay at least PixGap pixels apart. With 0.1 units per pixel, a gap of 10
        // and v1main moved to 5, a v2main of 5.5 becomes 6, and a v2sub of 5.8 follows to 6.
        const double g = PixelToValueX(ValueToPixelX(Param.v1main, XRange) + PixGap, XRange);
        if (Param.v2main < g) Param.v2main = g;
        if (Param.v2sub < Param.v2main) Param.v2sub = Param.v2main;
    } else if (Comp == gpwc_Main2 || Comp == gpwc_Sub2) {
        const double g = PixelToValueX(ValueToPixelX(Param.v2main, XRange) - PixGap, XRange);
        if (Param.v1main > g) Param.v1main = g;
        if (Param.v1sub > Param.v1main) Param.v1sub = Param.v1main;
    }
}

void TGraphProcWin::AdjustBounds(TGraphProcWinCompTypes Comp, double x)
{
    TGraphRangeRec RE;
    FGraph->Get_xRangeEx(RE);
    AdjustProcWinBounds(Comp, FSelectedSet, FGraph->Get_PoolSize().W, x, RE, FParam);
    // Both sides are placed again, since moving one bound can push the other side.
    SetAbsc1(FParam.v1sub, FParam.v1main);
    SetAbsc2(FParam.v2sub, FParam.v2main);
}

// Drags the current handle. Shift switches off the snapping to the grid, Ctrl is passed on as the
// large step. On a math error the drag step is dropped silently.
void TGraphProcWin::Move_Mouse(QPoint aMousePos, bool aIsCtrlKey, bool aIsShiftKey)
{
    if (!Get_Active() || FClickType == gpwc_Pool1 || FClickType == gpwc_Pool2) return;
    try {
        TGraphRangeRec RE;
        FGraph->Get_xRangeEx(RE);
        const TIntRect& G = RE.GR;
        QPoint pt(aMousePos.x() - RoundClampInt32(FOff.x), aMousePos.y() - RoundClampInt32(FOff.y));
        // Must be decided before the clamp below, after which the point lies inside the graph
        // again.
        FSignDeletion = pt.x() < G.Left || pt.x() > G.Right;
        pt.setX(std::clamp(pt.x(), G.Left, std::max(G.Left, G.Right)));
        double v;
        if (G.Right > G.Left) {
            v = PixelToValueX(pt.x(), RE);
            if (!aIsShiftKey) FGraph->RoundToGridLines(hv_Horiz, pt.x(), aIsCtrlKey, v);
        } else {
            // A graph without width has no pixel scale, so the edge takes the end of the range on
            // its side.
            v = ProcWinHasLowerBound(FParam) ? RE.R.min : RE.R.max;
        }
        AdjustBounds(FClickType, v);
    } catch (const EMathError&) {
    }
}

// Steps from the stored bound and not from its pixel, so rounding to pixels does not add up. The
// result is false even after a successful step.
bool TGraphProcWin::Move_Key(TDirTypes aDirType, bool aIsLargeStep)
{
    if (!Get_Active() || FClickType == gpwc_Pool1 || FClickType == gpwc_Pool2) return false;
    try {
        const TIntRect G = FGraph->Get_GraphRects().Graph;
        if (G.Right <= G.Left) return false;
        double v = BoundOf(FParam, FClickType);
        if (FGraph->RoundToGridLines(aDirType, Get_Position().x(), aIsLargeStep, v)) AdjustBounds(FClickType, v);
    } catch (const EMathError&) {
    }
    return false;
}

int32_t TGraphProcWin::Get_CursorID() const
{
    switch (FClickType) {
    case gpwc_Main1:
    case gpwc_Sub1:
    case gpwc_Pool1: return crGraphMoveProcWin1;
    case gpwc_Main2:
    case gpwc_Sub2:
    case gpwc_Pool2: return crGraphMoveProcWin2;
    }
    return 0;
}

void TGraphProcWin::Draw(QPainter& aCanvas, TPenMode aPenMode)
{
    if (!Get_Active()) return;
    uint32_t handle, stop, trans, pass;
    FGraph->Get_ProcWinColors(handle, stop, trans, pass);
    const TIntRect G = FGraph->Get_GraphRects().Graph;
    const bool lo = ProcWinHasLowerBound(FParam), hi = ProcWinHasUpperBound(FParam);
    aCanvas.save();
    SetPenMode(aCanvas, aPenMode);
    // TIntRect excludes its right and bottom edge, while QRect built from two points includes
    // both, hence the minus one.
    auto qr = [](const TIntRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); };
    auto midY = [](const TIntRect& r) { return (r.Top + r.Bottom) / 2; };
    const TIntRect m1 = HandleRect(gpwc_Main1, false), s1 = HandleRect(gpwc_Sub1, false);
    const TIntRect m2 = HandleRect(gpwc_Main2, false), s2 = HandleRect(gpwc_Sub2, false);
    if (FGraph->Get_BkGroundColor(gbk_Handles).PaintType == bp_Opaque) {
        auto box = [&](TGraphProcWinCompTypes c, const TIntRect& r, bool own, bool lower) {
            const bool sel = FSelectedSet.Contains(c);
            // A sub box on a side without a taper gets the stop colour, as it is no handle of its
            // own there. While FSignDeletion is set, the boxes of both sides change colour to
            // announce the removal.
            const uint32_t fill = FSignDeletion ? 0x0000FF : own ? handle : stop;
            aCanvas.setPen(QPen(ColorToQColor(sel ? GetContrastColor(fill) : fill), 1));
            aCanvas.setBrush(ColorToQColor(fill));
            aCanvas.drawRect(qr(r));
            if (FParam.OnlyPhase) {
                aCanvas.setPen(QPen(Qt::black, 1));
                if (lower) aCanvas.drawLine(r.Right - 2, r.Top + 1, r.Left + 1, r.Bottom - 2);
                else aCanvas.drawLine(r.Left + 1, r.Top + 1, r.Right - 2, r.Bottom - 2);
            }
        };
        if (lo) {
            box(gpwc_Main1, m1, true, true);
            box(gpwc_Sub1, s1, SideHann(1), true);
        }
        if (hi) {
            box(gpwc_Main2, m2, true, false);
            box(gpwc_Sub2, s2, SideHann(2), false);
        }
    }
    aCanvas.setBrush(Qt::NoBrush);
    aCanvas.setPen(QPen(ColorToQColor(pass), 1));
    // The box height depends only on the pool size and the graph top, so the y of the lower side
    // also serves the upper one, even when there is no lower edge.
    const int32_t ym = midY(m1);
    if (FParam.SideType == pwst_Up) aCanvas.drawLine(m1.Right, ym, G.Right, ym);
    else if (FParam.SideType == pwst_Down) aCanvas.drawLine(G.Left, ym, m2.Left, ym);
    else aCanvas.drawLine(m1.Right, ym, m2.Left, ym);
    aCanvas.setPen(QPen(ColorToQColor(stop), 1));
    const int32_t ys = midY(s1);
    if (lo) aCanvas.drawLine(G.Left, ys, s1.Left, ys);
    if (hi) aCanvas.drawLine(s2.Right, ys, G.Right, ys);
    aCanvas.setPen(QPen(ColorToQColor(trans), 1));
    const bool logX = IsAxisLog(FGraph->Get_xAxisType());
    auto transition = [&](const TIntRect& sub, const TIntRect& main, bool lower, bool hann, QPoint mainPt) {
        if (hann) {
            const int32_t a = lower ? sub.Right : sub.Left, b = lower ? main.Left : main.Right;
            // The control points share one x, which gives an S curve that is level at both ends.
            // On a log axis the geometric mean is used: a = 100 and b = 400 give 200 instead of
            // 250.
            const int32_t mid = logX && a > 0 && b > 0 ? RoundClampInt32(std::sqrt(double(a) * b)) : (a + b) / 2;
            QPainterPath path(QPointF(a, midY(sub)));
            path.cubicTo(QPointF(mid, midY(sub)), QPointF(mid, midY(main)), QPointF(b, midY(main)));
            aCanvas.drawPath(path);
        } else {
            aCanvas.drawLine(mainPt.x(), main.Bottom, mainPt.x(), sub.Top);
        }
    };
    if (lo) transition(s1, m1, true, SideHann(1), FM1);
    if (hi) transition(s2, m2, false, SideHann(2), FM2);
    // The lines down through the graph help while dragging; copy mode, which DrawExternal uses,
    // leaves them out of pictures.
    if (aPenMode != pmCopy) {
        aCanvas.setPen(QPen(ColorToQColor(0x00FFFF), 1));
        for (TGraphProcWinCompTypes c : Handles)
            if (FSelectedSet.Contains(c)) {
                const TIntRect r = HandleRect(c, false);
                const int32_t x = (r.Left + r.Right) / 2;
                aCanvas.drawLine(x, r.Bottom, x, G.Bottom);
            }
    }
    aCanvas.restore();
}

void TGraphProcWin::DrawExternal(QPainter& aCanvas)
{
    if (Get_Active()) Draw(aCanvas, pmCopy);
}

// With both edges tapered the text reads like "W:  x10= 1, x11= 2,  x21= 8, x20= 9", from the
// outer lower to the outer upper bound. With only an upper edge the prefix is dropped as well.
QString TGraphProcWin::Create_Legend() const
{
    if (!Get_Selected()) return QString();
    const TDeciUnitsRec du = FGraph->Get_DeciUnits(gar_xAxis, btReal);
    auto v = [&du](double x) { return DeciUnitsToStr(x, du, true); };
    QString s = QStringLiteral("W:  ");
    if (ProcWinHasLowerBound(FParam)) {
        if (SideHann(1)) s += QStringLiteral("x10= %1, ").arg(v(FParam.v1sub));
        s += QStringLiteral("x11= ") + v(FParam.v1main);
        if (FParam.SideType == pwst_Both) s += QStringLiteral(",  ");
    } else {
        s.clear();
    }
    if (ProcWinHasUpperBound(FParam)) {
        s += QStringLiteral("x21= ") + v(FParam.v2main);
        if (SideHann(2)) s += QStringLiteral(", x20= ") + v(FParam.v2sub);
    }
    return s;
}

// The order of the fields is the file format and must match StreamReader, including the dummy
// byte. Selection, marks and pixel points are not stored.
void TGraphProcWin::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(3);
    S.WriteZahl(FParam.v1main);
    S.WriteZahl(FParam.v1sub);
    S.WriteZahl(FParam.v2main);
    S.WriteZahl(FParam.v2sub);
    S.WriteType(FParam.WinType1);
    S.WriteType(FParam.WinType2);
    S.WriteType(FParam.SideType);
    S.WriteBoolean(FParam.Active);
    S.WriteDummyBytes(1);
    S.WriteBoolean(FIsUsed1);
    S.WriteBoolean(FIsUsed2);
    S.WriteBoolean(FOnlyOnSelectedCurves);
    S.WriteBoolean(FParam.OnlyPhase);
    S.WriteEnd();
}

// Restores the bounds but not the pixel points; ResizeMarker has to place them before the window
// is drawn or clicked.
void TGraphProcWin::StreamReader(TWStreamer& S)
{
    S.ReadBegin(3);
    S.ReadZahl(FParam.v1main);
    S.ReadZahl(FParam.v1sub);
    S.ReadZahl(FParam.v2main);
    S.ReadZahl(FParam.v2sub);
    S.ReadEnum(FParam.WinType1, 2);
    S.ReadEnum(FParam.WinType2, 2);
    S.ReadEnum(FParam.SideType, 3);
    S.ReadBoolean(FParam.Active);
    S.ReadDummyBytes(1);
    S.ReadBoolean(FIsUsed1);
    S.ReadBoolean(FIsUsed2);
    S.ReadBoolean(FOnlyOnSelectedCurves, 2);
    S.ReadBoolean(FParam.OnlyPhase, 3);
    S.ReadEnd();
    if (FParam.OnlyPhase) FParam.WinType1 = FParam.WinType2 = pwt_Cos;
}
