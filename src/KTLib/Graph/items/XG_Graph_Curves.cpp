/*
 * Holds the curves of a graph on a left and a right ordinate and covers their whole life: adding,
 * copying, ranging, mapping to pixels, drawing, legends, clipboard and drag and drop. The curve
 * lists hang on the ordinate axis object FZAxis, and a separate list of drawn curves points back
 * into them, so a curve must leave the drawn list before it is freed. A change to curves or ranges
 * goes through UpdateGraph, which ranges the axes, redoes the layout and ends in the base class.
 * Which curves are selected is known to the linked legend controls, and the commands ask the first
 * of them. The Execute methods do the user commands on that selection, then refresh graph and
 * legends and raise the events.
 */
#include "XG_Graph_Curves.h"

#include "WI_RichView_Utils.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDragObj.h"
#include "XG_Curves_Clip_Copy.h"
#include "XG_Curves_Clip_Paste.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Axis_Utils.h"
#include "XG_Grid_Drawing.h"
#include "XG_RangeForm_Utils.h"
#include "XG_Ranging.h"
#include "XG_ResStr.h"

#include "W_Math0.h"
#include "W_Stream.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"
#include "WI_Dialogs.h"

#include "Platform/Exception.h"
#include "Platform/GlobalLock.h"
#include "Platform/SysColors.h"
#include "Platform/WinMessages.h"
#include "Platform/SysUtils.h"
#include "Platform/TextAlign.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Phase lines for both the cartesian and the polar phase grid, from -180 to +180 degrees in steps
// of 90. The label goes through ResStr when it is drawn.
const TPhaseGridLevel PhaseGridLevels[5] = {
    {-180, " -180\u00B0 "}, {-90, " -90\u00B0 "}, {0, " 0\u00B0 "}, {90, " +90\u00B0 "}, {180, " +180\u00B0 "}};

// Finds the lowest free colour index, so that the colour of a deleted curve is used again. The
// vector comes by value because it is sorted here. Indexes 0, 1, 3 give 2, the indexes 2, 3 give
// 0, and 0, 0, 1 give 2, as a duplicate leaves no gap.
int32_t NextColorIndex(std::vector<int32_t> aIndexes)
{
    std::sort(aIndexes.begin(), aIndexes.end());
    if (aIndexes.empty() || aIndexes.front() > 0) return 0;
    if (aIndexes.size() == 1) return 1;
    // After sorting, a step of more than 1 between neighbours marks a free index. Without a gap
    // the result is one past the highest.
    for (size_t i = 1; i < aIndexes.size(); ++i)
        if (aIndexes[i] - aIndexes[i - 1] > 1) return aIndexes[i - 1] + 1;
    return aIndexes.back() + 1;
}

namespace {

// Visits the left list first and then the right one, hidden curves included. The callback must not
// add or remove curves, since the loop walks by index.
template <typename F> void ForEachCurve(const TWAxisZLR& z, F f)
{
    for (const TCurveDataListGraph* l : {z.Get_CurveDataList_Left(), z.Get_CurveDataList_Right()})
        for (int32_t i = 0; i < l->Get_NumCurves(); ++i) f(l->Get_Curve(i));
}

// The finest level is drawn as ticks in each grid style; the other levels get full lines unless
// the style itself asks for ticks.
TGridTickTypes TickOf(TGridStyleTypes gs, TGraphGridLevelTypes l)
{
    return (HasGridTicks(gs) || l == glt_Sub2) ? gtt_Tick : gtt_Line;
}

bool IsOutside(TGridStyleTypes gs) { return gs == gs_Outside || gs == gs_OutsideTicks; }

} // namespace

// The axis object is built on the x axis of the base class, so both share one abscissa. It must
// exist before its own Initialize call at the end, which also takes the graph type.
TWGraph_Curves::TWGraph_Curves()
{
    FDrawGridList_Main->SetGridLineType(ggl_GraphGrid0);
    FDrawGridList_Sub1->SetGridLineType(ggl_GraphGrid1);
    FDrawGridList_Sub2->SetGridLineType(ggl_GraphGrid2);
    FDrawGridList_Phase->SetGridLineType(ggl_GraphGridPhase);
    FZAxis = std::make_unique<TWAxisZLR>(Get_XAxis(), this);
    FDrawCurveList = std::make_unique<TDrawCurveList>(this);
    Initialize();
    FZAxis->Initialize(Get_GraphType());
}

TWGraph_Curves::~TWGraph_Curves()
{
    // the legend controls that outlive the graph forget it
    const std::vector<TCurveLegendLink*> links = std::move(FLegendLinks);
    FLegendLinks.clear();
    // The loop runs over the local vector, so a link that calls Remove_LegendLink from within
    // GraphDestroyed changes the emptied member and not the list being walked.
    for (TCurveLegendLink* l : links) l->GraphDestroyed();
    // The drawn curves point at curves in the lists of the axis object, so they go first.
    FDrawCurveList.reset();
    FZAxis.reset();
}

// The new graph has the constructor's defaults; nothing of this graph is carried over.
std::unique_ptr<TWGraph_Base> TWGraph_Curves::NewEmptyGraph() const { return std::make_unique<TWGraph_Curves>(); }

// ================================================================ ordinates

void TWGraph_Curves::Set_zLBodeType(TBodeTypes V) { FZAxis->Set_BodeType(V), Set_Modified(); }
void TWGraph_Curves::Set_zRBodeType(TBodeTypes V) { zRAxis().Set_BodeType(V), Set_Modified(); }
void TWGraph_Curves::Set_zLAxisType(TAxisTypes V) { FZAxis->Set_AxisType(V), Set_Modified(); }
void TWGraph_Curves::Set_zRAxisType(TAxisTypes V) { zRAxis().Set_AxisType(V), Set_Modified(); }
void TWGraph_Curves::Set_zLRange(const TMinMaxRec& V) { FZAxis->Set_Range(V), Set_Modified(); }
// The right ordinate takes its range together with the Bode type, the left one takes the range
// alone. Set_ZoomRange keeps the same split. The setters in this group do not call UpdateGraph,
// which is left to the caller.
void TWGraph_Curves::Set_zRRange(const TMinMaxRec& V) { zRAxis().Set_Range_Bode(Get_zRBodeType(), V), Set_Modified(); }
void TWGraph_Curves::Set_zLStep(const TGraphStepRec& V) { FZAxis->Set_Step(V), Set_Modified(); }
void TWGraph_Curves::Set_zRStep(const TGraphStepRec& V) { zRAxis().Set_Step(V), Set_Modified(); }
void TWGraph_Curves::Set_zLIsoGrid(const TIsoGridRec& V) { FZAxis->Set_IsoGrid(V), Set_Modified(); }
void TWGraph_Curves::Set_zRIsoGrid(const TIsoGridRec& V) { zRAxis().Set_IsoGrid(V), Set_Modified(); }
void TWGraph_Curves::ResetRange_zLAxis() { FZAxis->Reset_Range(), Set_Modified(); }
void TWGraph_Curves::ResetRange_zRAxis() { zRAxis().Reset_Range(), Set_Modified(); }

bool TWGraph_Curves::Get_RangeShifting(TGraphAxisTypes aGraphAxisType) const
{
    if (aGraphAxisType == gar_zLAxis) return FZAxis->Get_RangeShifting();
    if (aGraphAxisType == gar_zRAxis) return FZAxis->Get_ZAxisR()->Get_RangeShifting();
    return TWGraph_Marker::Get_RangeShifting(aGraphAxisType);
}

void TWGraph_Curves::Set_RangeShifting(TGraphAxisTypes aGraphAxisType, bool Value)
{
    // Both ordinates share one branch. The cast is there because the two sides of the conditional
    // must have a common type, and the left axis is the derived TWAxisZLR.
    if (aGraphAxisType == gar_zLAxis || aGraphAxisType == gar_zRAxis) {
        (aGraphAxisType == gar_zLAxis ? static_cast<TWAxisZ&>(*FZAxis) : zRAxis()).Set_RangeShifting(Value);
        Set_Modified();
        return;
    }
    TWGraph_Marker::Set_RangeShifting(aGraphAxisType, Value);
}

// Outside a polar graph the call is ignored and the graph does not count as modified.
void TWGraph_Curves::Set_PolarType(TGraphPolarTypes Value)
{
    if (!IsPolar()) return;
    Get_XAxis()->Set_PolarType(Value);
    Set_Modified();
}

TGraphPolarTypes TWGraph_Curves::Get_PolarType() { return Get_XAxis()->Get_PolarType(); }

// Gathers what is needed to convert between values and pixels on one ordinate. The record may be
// used again for the other ordinate, as Init_RangeEx starts it afresh. The order matters: the Bode
// type decides the units, and the units decide whether prefixes apply.
void TWGraph_Curves::FillRangeEx(TWAxisZ& aAxis, TGraphAxisTypes aGraphAxis, TGraphRangeRec& RE)
{
    Init_RangeEx(aGraphAxis, RE);
    RE.AxisType = aAxis.Get_AxisType();
    RE.LigShift = aAxis.Get_LigShift();
    RE.Step = aAxis.Get_Step();
    RE.BodeType = aAxis.Get_BodeType();
    RE.DeciUnits = Get_DeciUnits(aGraphAxis, RE.BodeType);
    RE.IsEng = UnitTypeHasPrefix(RE.DeciUnits.U);
    RE.IsoGrid = aAxis.Get_IsoGrid();
    RE.R = aAxis.Get_Range();
    RE.GridError = aAxis.Get_GridError();
    // the right ordinate of the detached halves lives in its half of the graph
    if (aGraphAxis == gar_zRAxis && IsCartesian()) RE.GR = RightOrdiHalfRect(StyleGrid().RightOrdi, RE.GR);
    // Runs last, so that it sees the finished record, including the rectangle that may just have
    // been cut down to one half of the graph.
    CalcGraphRangeRaster(RE);
}

void TWGraph_Curves::Get_zLRangeEx(TGraphRangeRec& RE) { FillRangeEx(*FZAxis, gar_zLAxis, RE); }
void TWGraph_Curves::Get_zRRangeEx(TGraphRangeRec& RE) { FillRangeEx(zRAxis(), gar_zRAxis, RE); }

bool TWGraph_Curves::HasValuesLeft(bool IgnoreHidden) { return FZAxis->HasValuesL(IgnoreHidden); }
bool TWGraph_Curves::HasValuesRight(bool IgnoreHidden) { return FZAxis->HasValuesR(IgnoreHidden); }
bool TWGraph_Curves::HasValues() { return HasValuesLeft(false) || HasValuesRight(false); }

// Falls back to btReal for null, for a curve of another class and for a curve that belongs to
// neither ordinate.
TBodeTypes TWGraph_Curves::CurveToBodeType(TCurveDataBase* aCurve)
{
    auto* cd = dynamic_cast<TCurveDataGraph*>(aCurve);
    if (!cd) return btReal;
    if (cd->Get_OrdiLocation() == olt_Left) return Get_zLBodeType();
    if (cd->Get_OrdiLocation() == olt_Right) return Get_zRBodeType();
    return btReal;
}

// ================================================================ curves

int32_t TWGraph_Curves::GetNextColorIndex() const
{
    std::vector<int32_t> idx;
    ForEachCurve(*FZAxis, [&](TCurveDataGraph* c) { idx.push_back(c->CurvePaintStyle.ColorIndex); });
    return NextColorIndex(std::move(idx));
}

// Takes the largest number found at the end of a curve name and adds one, so a new default name
// does not repeat a number in use. Trailing numbers 3 and 7 give 8; names without a number give 1.
// Gaps are not filled, unlike with the colours.
int32_t TWGraph_Curves::GetNextCurveIndex() const
{
    int32_t best = 0;
    ForEachCurve(*FZAxis, [&](TCurveDataGraph* c) {
        QString head;
        double v = 0;
        // The limit of 2e9 stays below the int32 maximum of 2147483647, so neither the conversion
        // nor the later addition of one can overflow. Negative numbers lose against the starting
        // value 0.
        if (SplitTrailingNumber(c->Get_Curvename(), head, v) && std::isfinite(v) && std::fabs(v) < 2e9)
            best = std::max(best, int32_t(RoundHalfEven(v)));
    });
    return std::max(best + 1, 1);
}

// Gives the index that puts a new curve behind or in front of the present ones. Asking for the
// front can renumber the existing curves, so the call is not a pure query.
int32_t TWGraph_Curves::GetNextSortingIndex(bool AsFirst)
{
    std::vector<TCurveDataGraph*> all;
    ForEachCurve(*FZAxis, [&](TCurveDataGraph* c) { all.push_back(c); });
    if (all.empty()) return 1;
    int32_t lo = all.front()->SortingIndex, hi = lo;
    for (TCurveDataGraph* c : all) lo = std::min(lo, c->SortingIndex), hi = std::max(hi, c->SortingIndex);
    if (!AsFirst) return hi + 1;
    if (lo > 1) return lo - 1;
    // There is no room below 1, so the curves all move up until the lowest has index 2 and 1 is
    // free. With a lowest index of -1 the shift is 3; with 1 it is 1. Their order among each other
    // stays.
    for (TCurveDataGraph* c : all) c->SortingIndex += 2 - lo;
    return 1;
}

// Common part of AddLeftCurve and AddRightCurve. Colour and number are fetched before the curve
// joins the list, so that its own start values do not count. If the list returns no curve, the
// result is null and the other curves keep their sorting indexes. The graph is marked modified but
// not updated, which is left to the caller.
TCurveDataGraph* TWGraph_Curves::AddCurve(TCurveDataListGraph& aList, TOrdiLocTypes aLoc, TGraphAxisTypes aAxis,
                                          int32_t NumPoints, bool IsVector, const QString& LegendStr, bool AsFirst)
{
    const int32_t color = GetNextColorIndex();
    const int32_t number = GetNextCurveIndex();
    // the sorting index renumbers the others only once the curve exists
    TCurveDataGraph* cd = aList.Add_Curve(NumPoints, IsVector, LegendStr);
    if (!cd) return nullptr;
    cd->SortingIndex = 0;
    std::vector<TCurveDataGraph*> others;
    // Same rule as GetNextSortingIndex, but the new curve is already in a list here and has to be
    // left out of the lowest and highest value. Existing indexes 4 and 6 give 7 at the end or 3 at
    // the front.
    const int32_t sorting = [&] {
        // the new curve itself does not count
        const int32_t keep = cd->SortingIndex;
        cd->SortingIndex = std::numeric_limits<int32_t>::max() / 2;
        int32_t lo = INT32_MAX, hi = INT32_MIN, n = 0;
        ForEachCurve(*FZAxis, [&](TCurveDataGraph* c) {
            if (c == cd) return;
            ++n, lo = std::min(lo, c->SortingIndex), hi = std::max(hi, c->SortingIndex);
        });
        cd->SortingIndex = keep;
        if (n == 0) return 1;
        if (!AsFirst) return hi + 1;
        if (lo > 1) return lo - 1;
        // With a lowest index of 1 or less the other curves move up so that they start at 2, and
        // the new one takes 1.
        ForEachCurve(*FZAxis, [&](TCurveDataGraph* c) {
            if (c != cd) c->SortingIndex += 2 - lo;
        });
        return 1;
    }();
    cd->SortingIndex = sorting;
    cd->CurvePaintStyle.ColorIndex = color;
    cd->Set_DefaultNameStr(number);
    cd->xUnits = Get_Units(gar_xAxis, btReal);
    cd->ValUnits = Get_Units(aAxis, btReal);
    // The location must name the list that holds the curve, because ListOf, and with it
    // Delete_Curve, searches just that list.
    cd->Set_OrdiLocation(aLoc);
    Set_Modified();
    return cd;
}

TCurveDataGraph* TWGraph_Curves::AddLeftCurve(int32_t NumPoints, bool IsVector, const QString& LegendStr, bool AsFirst)
{
    return AddCurve(*Get_zLCurveDataList(), olt_Left, gar_zLAxis, NumPoints, IsVector, LegendStr, AsFirst);
}

TCurveDataGraph* TWGraph_Curves::AddRightCurve(int32_t NumPoints, bool IsVector, const QString& LegendStr,
                                               bool AsFirst)
{
    return AddCurve(*Get_zRCurveDataList(), olt_Right, gar_zRAxis, NumPoints, IsVector, LegendStr, AsFirst);
}

// Appends copies of the curves in aCDs, which keeps its own. The source must not be the target
// list itself: the loop reads the count anew on each pass, and each copy would raise it. No update
// happens here.
void TWGraph_Curves::AddCurveDataList(TCurveDataListGraph& aTarget, TOrdiLocTypes aLoc, TCurveDataListGraph& aCDs)
{
    // Fetched once before the loop. The copies then get s, s + 1 and so on, behind the curves
    // already there and in the order of the source list.
    const int32_t s = GetNextSortingIndex(false);
    for (int32_t i = 0; i < aCDs.Get_NumCurves(); ++i) {
        std::unique_ptr<TCurveDataGraph> copy = aCDs.Get_Curve(i)->MakeCopy(true, this);
        // colour and number follow the earlier copies, not the copy's own
        const int32_t color = GetNextColorIndex(), number = GetNextCurveIndex();
        TCurveDataGraph* cd = copy.get();
        // The unique_ptr lets go only after the list has accepted the curve, so a copy is not lost
        // if the call throws.
        aTarget.Add_Curve(cd);
        copy.release(); // the list owns it now
        cd->SortingIndex = s + i;
        cd->CurvePaintStyle.ColorIndex = color;
        cd->Set_DefaultNameStr(number);
        cd->Set_OrdiLocation(aLoc);
    }
    aTarget.Check_Curves();
    Set_Modified();
}

void TWGraph_Curves::AddLeftCurveDataList(TCurveDataListGraph& aCDs)
{
    AddCurveDataList(*Get_zLCurveDataList(), olt_Left, aCDs);
}

void TWGraph_Curves::AddRightCurveDataList(TCurveDataListGraph& aCDs)
{
    AddCurveDataList(*Get_zRCurveDataList(), olt_Right, aCDs);
}

// Picks the list by the curve's location and then confirms by pointer that the curve is really in
// it. The curve is read for its location, so the pointer must be null or still alive. Null means
// that the curve is not held where its location says.
TCurveDataListGraph* TWGraph_Curves::ListOf(const TCurveDataGraph* aCurve) const
{
    if (!aCurve) return nullptr;
    TCurveDataListGraph* l = aCurve->Get_OrdiLocation() == olt_Left    ? Get_zLCurveDataList()
                             : aCurve->Get_OrdiLocation() == olt_Right ? Get_zRCurveDataList()
                                                                       : nullptr;
    if (!l) return nullptr;
    for (int32_t i = 0; i < l->Get_NumCurves(); ++i)
        if (l->Get_Curve(i) == aCurve) return l;
    return nullptr;
}

void TWGraph_Curves::ForgetDrawCurves(const TCurveDataGraph* aCurve)
{
    // Runs backwards because removing an entry moves the later ones down. The search goes on after
    // a hit, so further entries for the same curve are found too.
    for (int32_t i = FDrawCurveList->Count() - 1; i >= 0; --i)
        if (FDrawCurveList->Get(i)->Get_Curve() == aCurve) FDrawCurveList->FreeObject(i);
}

// The order is fixed: the drawn curves drop the pointer, the legend links are told, and only then
// does the list delete the curve. Null or a curve of another graph is ignored. With SuppressUpdate
// the caller owes the update, as the commands do through AfterCurvesDeleted after deleting several
// curves.
void TWGraph_Curves::Delete_Curve(TCurveDataGraph* aCurve, bool SuppressUpdate)
{
    TCurveDataListGraph* l = ListOf(aCurve);
    if (!l) return;
    // without an update the drawn curves must not keep the freed one
    ForgetDrawCurves(aCurve);
    for (TCurveLegendLink* k : FLegendLinks) k->CurveDestroyed(aCurve);
    l->Delete_Curve(aCurve);
    if (!SuppressUpdate) UpdateGraph();
    Set_Modified();
}

// If the ID yields no curve, the null pointer ends in ListOf and nothing happens. The cast holds
// because both lists hand out TCurveDataGraph objects.
void TWGraph_Curves::Delete_Curve(int64_t anID, bool SuppressUpdate)
{
    Delete_Curve(static_cast<TCurveDataGraph*>(Get_CurveOnID(anID)), SuppressUpdate);
}

// Takes a curve out through the list's Remove_Curve instead of Delete_Curve, but with the same
// order of steps before it. It also updates the graph on each successful call.
void TWGraph_Curves::Remove_Curve(TCurveDataGraph* aCurve)
{
    if (!aCurve) return;
    TCurveDataListGraph* l = ListOf(aCurve);
    // ListOf trusts the location of the curve. A curve whose location does not match its list is
    // still found by looking through both lists.
    if (!l) {
        // a curve of another location: whichever list holds it
        for (TCurveDataListGraph* c : {Get_zLCurveDataList(), Get_zRCurveDataList()})
            for (int32_t i = 0; i < c->Get_NumCurves() && !l; ++i)
                if (c->Get_Curve(i) == aCurve) l = c;
        if (!l) return;
    }
    ForgetDrawCurves(aCurve);
    for (TCurveLegendLink* k : FLegendLinks) k->CurveDestroyed(aCurve);
    l->Remove_Curve(aCurve);
    UpdateGraph();
    Set_Modified();
}

// Copies the axis settings by writing them to a memory stream and reading them back, so the stream
// methods of the axis are the one place that knows which settings exist. The curve data is not
// written and so stays with its graph. A source of another class gives just the base properties.
void TWGraph_Curves::AssignGraphProperties(TWGraph_Base* Source)
{
    TWGraph_Marker::AssignGraphProperties(Source);
    auto* src = dynamic_cast<TWGraph_Curves*>(Source);
    if (!src || src == this) return;
    std::lock_guard lock(GlobalMutex());
    auto M = TWStreamer::Create_Memory();
    M->WriteBegin(1);
    src->FZAxis->StreamWriter(*M);
    M->WriteEnd();
    // Sets the stream back to its start, so that the reader meets what was just written.
    M->Reset();
    M->ReadBegin(1);
    FZAxis->StreamReader(*M);
    M->ReadEnd();
    FShowFormulaNames = src->FShowFormulaNames;
    FShowOnlyLegends = src->FShowOnlyLegends;
}

// ================================================================ stream and clearing

void TWGraph_Curves::StreamWriter(TWStreamer& S)
{
    // StreamReader takes the values in exactly this order: base class, symbols flag, axes, curve
    // data, outline. A new value needs a higher block version and a place that older readers can
    // skip.
    TWGraph_Marker::StreamWriter(S);
    const TStyleCurveRec& c = Get_LayoutStyle().FCurves;
    S.WriteBegin(3);
    S.WriteInt(c.HaveSymbols ? 1 : 0);
    FZAxis->StreamWriter(S);
    FZAxis->StreamWriter_CurveData(S);
    S.WriteType(c.Outline);
    S.WriteEnd();
}

void TWGraph_Curves::StreamReader(TWStreamer& S, bool WithID)
{
    // the lists are read anew: no drawn curve may keep one of the old curves
    FDrawCurveList->Clear();
    TWGraph_Marker::StreamReader(S, WithID);
    // Fetched after the base class has read its part, so that the start values below come from the
    // style as it now stands.
    TStyleCurveRec& c = Get_LayoutStyle().FCurves;
    int32_t haveSymbols = c.HaveSymbols ? 1 : 0;
    TCurveOutlineTypes outline = c.Outline;
    const int32_t v = S.ReadBegin(3);
    // Symbols and outline must be read in each version to keep the position in the stream, even
    // where the values are then dropped.
    S.ReadInt(haveSymbols);
    FZAxis->StreamReader(S);
    FZAxis->StreamReader_CurveData(S, WithID);
    S.ReadEnum(outline, go_LineManu + 1, 2);
    S.ReadEnd();
    // from version 3 on the style itself holds both
    if (v < 3) {
        c.HaveSymbols = haveSymbols != 0;
        c.Outline = outline;
    }
}

void TWGraph_Curves::AfterLoad()
{
    TWGraph_Marker::AfterLoad();
    FZAxis->AfterLoad();
    RedrawLegends(); // the linked legend shows the curves read
}

// Writes the settings without curve data: the axes are stored, the curve lists are not. The reader
// below expects the same block after the base class.
void TWGraph_Curves::StreamWriter_GraphProperties(TWStreamer& S)
{
    std::lock_guard lock(GlobalMutex());
    TWGraph_Marker::StreamWriter_GraphProperties(S);
    S.WriteBegin(1);
    FZAxis->StreamWriter(S);
    S.WriteEnd();
}

void TWGraph_Curves::StreamReader_GraphProperties(TWStreamer& S)
{
    TWGraph_Marker::StreamReader_GraphProperties(S);
    std::lock_guard lock(GlobalMutex());
    S.ReadBegin(1);
    FZAxis->StreamReader(S);
    S.ReadEnd();
}

// The drawn curves go before the lists are emptied, as they would otherwise point at freed curves.
// Clear_Data keeps the same order.
void TWGraph_Curves::Clear()
{
    FDrawCurveList->Clear();
    TWGraph_Marker::Clear();
    FZAxis->Clear_Data();
}

void TWGraph_Curves::Clear_Data()
{
    FDrawCurveList->Clear();
    TWGraph_Marker::Clear_Data();
    FZAxis->Clear_Data();
}

// Appends to aList without clearing it, sorted by SortingIndex. The sort is stable, so curves with
// equal indexes keep the order of the lists, left before right.
void TWGraph_Curves::Get_AllCurves(std::vector<TCurveDataBase*>& aList, bool aOnlyVisible)
{
    std::vector<TCurveDataGraph*> v;
    ForEachCurve(*FZAxis, [&](TCurveDataGraph* c) {
        if (!aOnlyVisible || !c->CurvePaintStyle.Hide) v.push_back(c);
    });
    std::stable_sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->SortingIndex < b->SortingIndex; });
    aList.insert(aList.end(), v.begin(), v.end());
}

// Filters the sorted result of the other overload by source type, so the order is the same. The
// cast is valid because that overload adds nothing but TCurveDataGraph objects.
void TWGraph_Curves::Get_AllCurves(std::vector<TCurveDataBase*>& aList, TCurveSourceTypes aCurveSourceType,
                                   bool aOnlyVisible)
{
    std::vector<TCurveDataBase*> all;
    Get_AllCurves(all, aOnlyVisible);
    for (TCurveDataBase* c : all)
        if (static_cast<TCurveDataGraph*>(c)->Get_CurveSourceType() == aCurveSourceType) aList.push_back(c);
}

// The left list is asked first and so wins if both should know the ID.
TCurveDataBase* TWGraph_Curves::Get_CurveOnID(int64_t anID)
{
    if (TCurveDataGraph* c = Get_zLCurveDataList()->Get_CurveOnID(anID)) return c;
    return Get_zRCurveDataList()->Get_CurveOnID(anID);
}

std::vector<TCurveDataGraph*> TWGraph_Curves::VisibleCurves()
{
    std::vector<TCurveDataBase*> all;
    Get_AllCurves(all, true);
    std::vector<TCurveDataGraph*> r;
    for (TCurveDataBase* c : all) r.push_back(static_cast<TCurveDataGraph*>(c));
    return r;
}

// ================================================================ selection

void TWGraph_Curves::Add_LegendLink(TCurveLegendLink* aLink)
{
    // Null and a link already present are ignored, so a link is not told twice of a change. The
    // graph does not own the links; one that goes away first has to call Remove_LegendLink.
    if (aLink && std::find(FLegendLinks.begin(), FLegendLinks.end(), aLink) == FLegendLinks.end())
        FLegendLinks.push_back(aLink);
}

void TWGraph_Curves::Remove_LegendLink(TCurveLegendLink* aLink)
{
    FLegendLinks.erase(std::remove(FLegendLinks.begin(), FLegendLinks.end(), aLink), FLegendLinks.end());
}

// With CheckOnItems the first link must also have items. The further links are not asked.
bool TWGraph_Curves::HasLegends(bool CheckOnItems)
{
    if (FLegendLinks.empty()) return false;
    return !CheckOnItems || FLegendLinks.front()->Get_NumItems() > 0;
}

int32_t TWGraph_Curves::NumSelectedCurves() const
{
    // Without a legend there is no selection to count and the result is -1, not 0. Callers
    // therefore test for more than 0.
    if (FLegendLinks.empty()) return -1;
    int32_t n = 0;
    ForEachCurve(*FZAxis, [&](TCurveDataGraph* c) { n += FLegendLinks.front()->Get_Selected(c) ? 1 : 0; });
    return n;
}

bool TWGraph_Curves::HasSelectedCurves(bool SingleCountsAsSelected)
{
    (void)SingleCountsAsSelected;
    return NumSelectedCurves() > 0;
}

bool TWGraph_Curves::Get_CurveSelected(const TCurveDataGraph* aCurve) const
{
    return !FLegendLinks.empty() && aCurve && FLegendLinks.front()->Get_Selected(aCurve);
}

void TWGraph_Curves::Set_CurveSelected(TCurveDataGraph* aCurve, bool aValue)
{
    // Written to each link but read from the first one, so the links have to be kept alike for the
    // selection to be the same in each legend.
    for (TCurveLegendLink* l : FLegendLinks) l->Set_Selected(aCurve, aValue);
}

// Returns the selected curves by SortingIndex, hidden ones included. The result is a copy, so the
// commands can delete or add curves while they walk it.
std::vector<TCurveDataGraph*> TWGraph_Curves::Get_SelectedCurves()
{
    std::vector<TCurveDataGraph*> r;
    if (FLegendLinks.empty()) return r;
    std::vector<TCurveDataBase*> all;
    Get_AllCurves(all, false);
    for (TCurveDataBase* c : all)
        if (FLegendLinks.front()->Get_Selected(static_cast<TCurveDataGraph*>(c)))
            r.push_back(static_cast<TCurveDataGraph*>(c));
    return r;
}

TCurveDataGraph* TWGraph_Curves::Get_FocusedCurve() const
{
    return FLegendLinks.empty() ? nullptr : FLegendLinks.front()->Get_FocusedCurve();
}

void TWGraph_Curves::RedrawLegends()
{
    for (TCurveLegendLink* l : FLegendLinks) l->Redraw();
}

void TWGraph_Curves::GraphLegendListSelChanged()
{
    Invalidate(); // the selected curves are drawn bold
    if (FOnSelChangedCurves) FOnSelChangedCurves(this);
}

// ================================================================ updates and ranges

void TWGraph_Curves::AutoRange_Ordinate(TWAxisZ& aAxis, TGraphAxisTypes aGraphAxis, TMaximizingTypes MaxType)
{
    TGraphRangeRec RE;
    FillRangeEx(aAxis, aGraphAxis, RE);
    // Set after FillRangeEx, which starts the record afresh. It hands the x range to the
    // ordinate's autorange, so the x axis has to be ranged before the ordinates.
    RE.xRange = Get_ProcWinRange_xAxis();
    aAxis.AutoRange_Values(MaxType, RE);
}

// Ranges the axes in the set, then redoes the layout. The x axis comes first because
// AutoRange_Ordinate works with its range. An ordinate without values keeps its range even if it
// is in the set, and an empty set leaves the ranges alone and just renews the layout.
void TWGraph_Curves::UpdateGraph(TGraphAxisSet AutoRangeSet)
{
    if (AutoRangeSet.Contains(gar_xAxis)) FZAxis->AutoRange_xAxis(max_Full);
    if (AutoRangeSet.Contains(gar_zLAxis) && HasValuesLeft(false))
        AutoRange_Ordinate(*FZAxis, gar_zLAxis, GetAutoRangeMaxType(FZAxis->Get_AxisType(), Get_zLBodeType()));
    if (AutoRangeSet.Contains(gar_zRAxis) && HasValuesRight(false))
        AutoRange_Ordinate(zRAxis(), gar_zRAxis, GetAutoRangeMaxType(zRAxis().Get_AxisType(), Get_zRBodeType()));
    SizeAllAndUpdate();
    TWGraph_Base::UpdateGraph(AutoRangeSet);
}

// An ordinate with values is also ranged when it was not asked for but its present range is
// unusable. The base class goes first, before the x range is used for the ordinates.
void TWGraph_Curves::AutoRange(TGraphAxisSet aAxes)
{
    TWGraph_Base::AutoRange(aAxes);
    TGraphRangeRec RE;
    Get_zLRangeEx(RE);
    if (HasValuesLeft(false) && (aAxes.Contains(gar_zLAxis) || !IsValidGraphRange(RE)))
        AutoRange_Ordinate(*FZAxis, gar_zLAxis, GetAutoRangeMaxType(FZAxis->Get_AxisType(), Get_zLBodeType()));
    Get_zRRangeEx(RE);
    if (HasValuesRight(false) && (aAxes.Contains(gar_zRAxis) || !IsValidGraphRange(RE)))
        AutoRange_Ordinate(zRAxis(), gar_zRAxis, GetAutoRangeMaxType(zRAxis().Get_AxisType(), Get_zRBodeType()));
}

// Takes the way of maximizing from the caller, while UpdateGraph derives it from axis and Bode
// type. This method and the two for the ordinates do not update the graph themselves.
void TWGraph_Curves::AutoRange_xAxis(TMaximizingTypes MaxType)
{
    FZAxis->AutoRange_xAxis(MaxType);
    Set_Modified();
}

void TWGraph_Curves::AutoRange_zLAxis(TMaximizingTypes MaxType)
{
    AutoRange_Ordinate(*FZAxis, gar_zLAxis, MaxType);
    Set_Modified();
}

void TWGraph_Curves::AutoRange_zRAxis(TMaximizingTypes MaxType)
{
    AutoRange_Ordinate(zRAxis(), gar_zRAxis, MaxType);
    Set_Modified();
}

void TWGraph_Curves::Set_ZoomRange(const TMinMaxRec& Range, bool NotForSibling, TGraphAxisTypes GraphAxisType)
{
    (void)NotForSibling;
    // a range is checked for the axis' own type: a refused range changes nothing
    switch (GraphAxisType) {
    case gar_xAxis:
        if (!IsValidRange(Range, Get_xAxisType())) return;
        Set_xRange(Range);
        // The empty set matters: an axis named in it would be ranged automatically and the range
        // just set would be lost. Listeners are told after the update, when the graph already
        // shows the new range.
        UpdateGraph(TGraphAxisSet{});
        NotifyRangeSet(grt_xAxisRange);
        break;
    case gar_zLAxis:
        // An ordinate without values refuses a zoom range. The early return also skips the
        // modified mark.
        if (!HasValuesLeft(false) || !IsValidRange(Range, FZAxis->Get_AxisType())) return;
        FZAxis->Set_Range(Range);
        UpdateGraph(TGraphAxisSet{});
        NotifyRangeSet(grt_zLAxisRange);
        break;
    case gar_zRAxis:
        if (!HasValuesRight(false) || !IsValidRange(Range, zRAxis().Get_AxisType())) return;
        zRAxis().Set_Range_Bode(Get_zRBodeType(), Range);
        UpdateGraph(TGraphAxisSet{});
        NotifyRangeSet(grt_zRAxisRange);
        break;
    default: return;
    }
    Set_Modified();
}

// ================================================================ read-outs

void TWGraph_Curves::Show_MarkerReadout(TGraphMarkerLine* Marker1, TGraphMarkerLine* Marker2)
{
    if (!Marker1) {
        Set_MarkerLegendStr(QString());
        return;
    }
    const TDeciUnitsRec du = Get_DeciUnits(gar_xAxis, btReal);
    const double x1 = Marker1->Get_Absc().x;
    // Two markers show their distance. If both stand on exactly the same x, the distance would be
    // zero, so the position of the first is shown instead.
    const QString s = Marker2 && Marker2->Get_Absc().x != x1 ? FormatMarkerDx(x1, Marker2->Get_Absc().x, du)
                                                             : FormatMarkerX(x1, du);
    Set_MarkerLegendStr(Format(ResStr(XGStr::SMarkerReadout), {s}));
}

// Converts a pixel position to x and value on the ordinate the curve belongs to; a curve that is
// not on the right uses the left one. The outputs are reset first, so an early failure leaves
// zeros and btReal.
bool TWGraph_Curves::PixelToCurveValues(QPoint Pos, TCurveDataGraph* aCurve, TBodeTypes& aBodeType, double& x,
                                        double& v)
{
    aBodeType = btReal, x = 0, v = 0;
    if (!aCurve) return false;
    TGraphRangeRec RX, RZ;
    Get_xRangeEx(RX);
    if (aCurve->Get_OrdiLocation() == olt_Right) Get_zRRangeEx(RZ);
    else Get_zLRangeEx(RZ);
    if (!IsValidRange(RX.R, RX.AxisType) || !IsValidRange(RZ.R, RZ.AxisType)) return false;
    x = PixelToValueX(Pos.x(), RX);
    v = PixelToValueY(Pos.y(), RZ);
    aBodeType = RZ.BodeType;
    // A conversion can give a result that is not finite even from valid ranges. x and v are
    // already written then, so callers must go by the return value.
    return std::isfinite(x) && std::isfinite(v);
}

void TWGraph_Curves::Show_PointReadout(QPoint Pos, TCurveDataGraph* aCurve)
{
    TBodeTypes bt;
    double x = 0, v = 0;
    if (!PixelToCurveValues(Pos, aCurve, bt, x, v)) {
        Set_ManuLegendStr(QString());
        return;
    }
    const TGraphAxisTypes axis = aCurve->Get_OrdiLocation() == olt_Right ? gar_zRAxis : gar_zLAxis;
    const TDeciUnitsRec dx = Get_DeciUnits(gar_xAxis, btReal);
    // The decimals come from the axis, the unit from the curve's own value unit as seen through
    // the Bode type. Curves with different units on one ordinate so keep their own in the
    // read-out.
    const TDeciUnitsRec dz{Get_DeciUnits(axis, bt).D, BodeTypeUnit(bt, aCurve->ValUnits)};
    Set_ManuLegendStr(Format(ResStr(XGStr::SPointReadout),
                             {ValueToUnitStr(x, dx.D, dx.U), ValueToUnitStr(v, dz.D, dz.U)}));
}

// Moves the point that CurveManu of the curve names by index and component to the pixel position.
// The value passes through the Bode type shown, so the point changes in the form the user sees.
// False means that nothing was changed.
bool TWGraph_Curves::Modify_CurvePoint(QPoint Pos, TCurveDataGraph* aCurve)
{
    TBodeTypes bt;
    double x = 0, v = 0;
    if (!PixelToCurveValues(Pos, aCurve, bt, x, v)) return false;
    const TCurveManuRec& m = aCurve->CurveManu;
    if (m.Index < 0 || m.Index >= aCurve->Get_NumPoints()) return false;
    aCurve->Point_Mod_BodeType(bt, m.Comp, m.Index, x, v);
    aCurve->Check_Curve();
    // The ranges stay as they are, so mapping the curves anew and repainting is enough and the
    // layout is not redone.
    Update_DrawData();
    Invalidate();
    Set_Modified();
    return true;
}

bool TWGraph_Curves::IsPointOnCurve(QPoint Pos, TCurveDataGraph*& aCurve)
{
    return FDrawCurveList->IsPixPointOnCurveManu(Pos, aCurve);
}

// ================================================================ layout

QString TWGraph_Curves::Get_zLAxisCaption(bool NoUnit, bool UnitFirst)
{
    return FormatAxisCaption(FZAxis->Get_GridError(), NoUnit, UnitFirst, Get_zLCurveDataList()->AreAllScalar(),
                             StyleGrid().ShowBodeType, Get_zLBodeType(), StyleGrid().UnitBracketType,
                             Get_LegendFormat(gar_zLAxis, true));
}

QString TWGraph_Curves::Get_zRAxisCaption(bool NoUnit, bool UnitFirst)
{
    return FormatAxisCaption(zRAxis().Get_GridError(), NoUnit, UnitFirst, Get_zRCurveDataList()->AreAllScalar(),
                             StyleGrid().ShowBodeType, Get_zRBodeType(), StyleGrid().UnitBracketType,
                             Get_LegendFormat(gar_zRAxis, true));
}

// Adds the axis captions, the ordinate grids, the phase grid and the range numbers on top of what
// the base class has laid out. An ordinate takes part only if it is shown and its range is valid;
// without one the method ends early.
void TWGraph_Curves::Calc_GridAndAxes()
{
    TWGraph_Base::Calc_GridAndAxes();
    TGraphRangeRec L, R;
    Get_zLRangeEx(L);
    Get_zRRangeEx(R);
    const bool hasLeft = ShowOrdiLeft() && IsValidRange(L.R, L.AxisType);
    const bool hasRight = ShowOrdiRight() && IsValidRange(R.R, R.AxisType);
    if (!hasLeft && !hasRight) return;
    const bool phaseLeft = hasLeft && FZAxis->IsAmplPhase();
    const bool phaseRight = hasRight && zRAxis().IsAmplPhase();
    const TGridStyleTypes gs = Get_GridStyle();
    const bool inside = gs == gs_Inside || gs == gs_InsideTicks;
    const int32_t h = Get_FontHeight(glg_Legends);
    int32_t sp = 0, sp2 = 0, sp4 = 0, sp23 = 0;
    Get_SpacerParts(sp, sp2, sp4, sp23);
    const TGraphRectRec& G = Get_GraphRects();
    const TGraphRightOrdiTypes ro = StyleGrid().RightOrdi;
    const TIntRect rightRect = RightOrdiRect(ro, G.Graph, G.NumLeg, sp);
    const int32_t XL = G.AxisLeg.Left + sp2, XR = G.AxisLeg.Right - sp2, Y = G.AxisLeg.Top - h;
    TDrawAxisLegendList& legends = *FDrawAxisLegendList;
    const bool horiz = Get_LegendLayout() == gll_Horiz;
    if (IsCartesian()) {
        FZAxis->CalcAxis_Cartesian(hasLeft, hasRight, ro);
        if (horiz) {
            const int32_t gw = G.Graph.Right - G.Graph.Left;
            // A horizontal caption gets half the width when a right ordinate is present, so that
            // the two cannot meet. With a graph width of 600 and a font height of 12 that is 288,
            // otherwise 588.
            const int32_t W = hasRight ? gw / 2 - h : gw - h;
            if (hasLeft)
                legends.AddLegend(G.Graph.Left, Y, W, TA_LEFT, false, Get_zLAxisCaption(inside, true), glt_zLAxis, false);
            if (hasRight)
                legends.AddLegend(G.Graph.Right, Y, W, TA_RIGHT, false, Get_zRAxisCaption(inside, false), glt_zRAxis,
                                  false);
        } else {
            const int32_t W = G.Graph.Bottom - G.Graph.Top;
            if (hasLeft)
                legends.AddLegend(XL, FGraphCenter.y(), W, TA_LEFT, false, Get_zLAxisCaption(inside, false),
                                  glt_zLAxis, true);
            if (hasRight)
                legends.AddLegend(XR, FGraphCenter.y(), W, TA_RIGHT, false, Get_zRAxisCaption(inside, false),
                                  glt_zRAxis, true);
        }
        // A detached right ordinate does not share the grid lines of the left one and needs an
        // axis line of its own.
        if (hasRight && ro != gro_Coupled)
            FDrawGridList_Main->Add_Line(rightRect.Right, rightRect.Top, rightRect.Right, rightRect.Bottom, gtt_Line,
                                         true);
        if (phaseLeft || phaseRight) Add_PhaseGrid_Cartesian(phaseLeft, phaseRight);
        if (inside) Add_OrdiRangeLegends();
    } else if (IsPolar()) {
        const T4Point pol = Get_PolarData();
        // Two rows for the numbers, a just below the centre line and b just above it, since y
        // grows downwards. They change places for dpt_SemiLo.
        int32_t a = pol.P.y() + sp4, b = pol.P.y() - h - sp4;
        if (pol.PolarType == dpt_SemiLo) std::swap(a, b);
        FZAxis->CalcAxis_Polar(hasLeft, hasRight, a, b);
        if (hasLeft)
            legends.AddLegend(XL, Y, pol.P.x() - G.AxisLeg.Left - sp, TA_LEFT, false, Get_zLAxisCaption(false, false),
                              glt_zLAxis, !horiz);
        if (hasRight)
            legends.AddLegend(XR, Y, G.AxisLeg.Right - pol.P.x() - sp, TA_RIGHT, false,
                              Get_zRAxisCaption(inside, false), glt_zRAxis, !horiz);
        if (phaseLeft || phaseRight) Add_PhaseGrid_Polar();
    }
}

void TWGraph_Curves::SizeAxis_OrdiRight_Cartesian(TGraphRangeRec& RE, double Raster, int32_t Rast,
                                                  TGraphRightOrdiTypes RightOrdiType,
                                                  TGraphGridLevelTypes GridLevel, bool DoLegend)
{
    if (!IsGridLineVisible(GridLevel)) return;
    const TGridStyleTypes gs = Get_GridStyle();
    TDrawGridList* list = GridLevel == glt_Main ? FDrawGridList_Main.get()
                          : GridLevel == glt_Sub1 ? FDrawGridList_Sub1.get()
                                                  : FDrawGridList_Sub2.get();
    const bool detached = RightOrdiType != gro_Coupled;
    // Detached, the right ordinate has a raster of its own and gets ticks at its edge. Lines
    // across the graph would mix with the grid of the left ordinate.
    if (detached) list->Add_Tickes_Right(Raster, RE.GRR.Right, Rast, false);
    else list->Add_Line(Raster, RE.GR.Left, Rast, RE.GR.Right, Rast, TickOf(gs, GridLevel), false);
    // Coupled and with an inside style the numbers are left out here, because Add_OrdiRangeLegends
    // writes the minimum and maximum into the graph instead.
    if (!DoLegend || (!detached && !IsOutside(gs))) return;
    FDrawAxisLegendList->AddNumLegend(Get_GraphRects().NumLeg.Right, Rast - RE.YLegOffset, TA_LEFT, gar_zRAxis,
                                      GridLevel, FormatAxisValue(RE, Raster, 1), false);
}

void TWGraph_Curves::SizeAxis_OrdiBoth_Cartesian(TGraphRangeRec& REL, TGraphRangeRec& RER, double RasterL,
                                                 double RasterR, int32_t Rast, TGraphGridLevelTypes GridLevel,
                                                 bool DoLegend)
{
    if (!IsGridLineVisible(GridLevel)) return;
    const TGridStyleTypes gs = Get_GridStyle();
    TDrawGridList* list = GridLevel == glt_Main ? FDrawGridList_Main.get()
                          : GridLevel == glt_Sub1 ? FDrawGridList_Sub1.get()
                                                  : FDrawGridList_Sub2.get();
    // Both ordinates share this pixel row, so one line is added and carries both raster values.
    // The numbers then go to the left and right margin, formatted from their own range records.
    list->Add_Line(RasterL, RasterR, REL.GR.Left, Rast, REL.GR.Right, Rast, TickOf(gs, GridLevel), false);
    if (!DoLegend || !IsOutside(gs)) return;
    FDrawAxisLegendList->AddNumLegend(REL.NLR.Left, Rast - REL.YLegOffset, TA_RIGHT, gar_zLAxis, GridLevel,
                                      FormatAxisValue(REL, RasterL, 1), false);
    FDrawAxisLegendList->AddNumLegend(RER.NLR.Right, Rast - RER.YLegOffset, TA_LEFT, gar_zRAxis, GridLevel,
                                      FormatAxisValue(RER, RasterR, 1), false);
}

// Adds an arc around the centre with the raster position as its radius, and if wanted its number
// at that distance to the left or right. The result is false when the grid level is not shown,
// which tells the overload for both ordinates to stop.
bool TWGraph_Curves::SizeAxis_Ordi_Polar(TGraphRangeRec& RE, double Raster, const T4Point& Pol, int32_t aPolA,
                                         int32_t aPolB, int32_t Index, int32_t Rast, TGraphGridLevelTypes GridLevel,
                                         TGraphAxisTypes GraphAxisType, bool DoLegend)
{
    if (!IsGridLineVisible(GridLevel)) return false;
    TDrawGridList* list = GridLevel == glt_Main ? FDrawGridList_Main.get()
                          : GridLevel == glt_Sub1 ? FDrawGridList_Sub1.get()
                                                  : FDrawGridList_Sub2.get();
    list->Add_Arc(Pol.P, Rast, Pol.PolarType, TickOf(Get_GridStyle(), GridLevel), false);
    if (!DoLegend) return true;
    const bool left = GraphAxisType == gar_zLAxis;
    int32_t row = 0;
    bool visible = true;
    // Even and odd indexes use opposite sides of the centre line, so neighbouring numbers do not
    // collide. Left and right start on opposite sides.
    PolarLabelSide(left ? Index % 2 == 0 : Index % 2 != 0, Pol, aPolA, aPolB, row, visible);
    if (visible)
        FDrawAxisLegendList->AddNumLegend(left ? Pol.P.x() - Rast : Pol.P.x() + Rast, row, TA_CENTER, GraphAxisType,
                                          GridLevel, FormatAxisValue(RE, Raster, 1), true);
    return true;
}

bool TWGraph_Curves::SizeAxis_Ordi_Polar(TGraphRangeRec& REL, TGraphRangeRec& RER, double RasterL, double RasterR,
                                         const T4Point& Pol, int32_t aPolA, int32_t aPolB, int32_t Index,
                                         int32_t Rast, TGraphGridLevelTypes GridLevel, bool DoLegend)
{
    // The overload for one ordinate adds the arc and the left number. Below only the right number
    // follows, so the shared arc is not added twice.
    if (!SizeAxis_Ordi_Polar(REL, RasterL, Pol, aPolA, aPolB, Index, Rast, GridLevel, gar_zLAxis, DoLegend))
        return false;
    if (!DoLegend) return true;
    int32_t row = 0;
    bool visible = true;
    PolarLabelSide(Index % 2 != 0, Pol, aPolA, aPolB, row, visible);
    if (visible)
        FDrawAxisLegendList->AddNumLegend(Pol.P.x() + Rast, row, TA_CENTER, gar_zRAxis, GridLevel,
                                          FormatAxisValue(RER, RasterR, 1), true);
    return true;
}

void TWGraph_Curves::Add_PhaseGrid_Cartesian(bool PhaseLeft, bool PhaseRight)
{
    const TGraphRightOrdiTypes ro = StyleGrid().RightOrdi;
    const bool half = ro == gro_Detached_Bottom || ro == gro_Detached_Top;
    // Two phases that lie in different halves have no common scale, so no phase grid is drawn.
    if (PhaseLeft && PhaseRight && half) return;
    const int32_t h = Get_FontHeight(glg_Numbers);
    const TIntRect& G = Get_GraphRects().Graph;
    TIntRect band = G;
    int32_t x0 = G.Left + 9 * h;
    // When only the right ordinate shows a phase and sits in one half, the grid keeps to that half
    // and its labels move to the right side.
    if (PhaseRight && !PhaseLeft && half) {
        band = RightOrdiHalfRect(ro, G);
        x0 = G.Right - 7 * h;
    }
    const double centre = (band.Top + band.Bottom) / 2.0;
    // The band height stands for 400 degrees, which leaves a margor above +180 and below -180. For
    // a band from 0 to 400 the centre is 200 and the scale 1, so +180 lies at 20 and -180 at 380.
    const double scale = (band.Bottom - band.Top) / 400.0;
    const TGridStyleTypes gs = Get_GridStyle();
    const bool ticks = gs == gs_OutsideTicks || gs == gs_InsideTicks;
    for (const TPhaseGridLevel& p : PhaseGridLevels) {
        const int32_t y = int32_t(RoundHalfEven(centre - p.Degrees * scale));
        if (ticks) FDrawGridList_Phase->Add_Line(x0 - 3 * h, y, x0, y, gtt_Line, false);
        else FDrawGridList_Phase->Add_Line(G.Left, y, G.Right, y, gtt_Line, false);
        // The outermost levels get their line but no number.
        if (p.Degrees == -90 || p.Degrees == 0 || p.Degrees == 90)
            FDrawAxisLegendList->AddNumLegend(x0, y - (h + 1), TA_RIGHT, gar_Phase, glt_Main, ResStr(p.Label), true);
    }
}

void TWGraph_Curves::Add_PhaseGrid_Polar()
{
    const T4Point pol = Get_PolarData();
    // As in the cartesian grid 400 degrees fill the space, here between a small inner radius and
    // the outer one. With R = 100, a is 2 and the scale 0.245: 0 degrees lies at radius 51, +180
    // at 95 and -180 at 7.
    const double R = pol.R0, a = 0.02 * R, scale = (R - a) / 400.0;
    const int32_t h = Get_FontHeight(glg_Numbers);
    int32_t sp = 0, sp2 = 0, sp4 = 0, sp23 = 0;
    Get_SpacerParts(sp, sp2, sp4, sp23);
    for (const TPhaseGridLevel& p : PhaseGridLevels) {
        int32_t r = int32_t(RoundHalfEven((R + a) * 0.5 + p.Degrees * scale));
        FDrawGridList_Phase->Add_Arc(pol.P, r, pol.PolarType, gtt_Line, false);
        // The arc needs the positive radius, so the sign turns only after it has been added. With
        // dpt_SemiLo the labels then fall below the centre instead of above.
        if (pol.PolarType == dpt_SemiLo) r = -r;
        FDrawAxisLegendList->AddNumLegend(pol.P.x() + sp2, pol.P.y() - r - MulDivInt(2, h, 3), TA_LEFT, gar_Phase,
                                          glt_Main, ResStr(p.Label), true);
    }
}

// Writes the ends of the ordinate range into the corners of the graph, for the inside grid styles
// that have no numbers in the margin.
void TWGraph_Curves::Add_OrdiRangeLegends()
{
    const int32_t h = Get_FontHeight(glg_Numbers), k = MulDivInt(2, h, 3);
    int32_t sp = 0, s = 0, sp4 = 0, sp23 = 0;
    Get_SpacerParts(sp, s, sp4, sp23);
    const TIntRect& G = Get_GraphRects().Graph;
    TGraphRangeRec RE;
    if (ShowOrdiLeft()) {
        Get_zLRangeEx(RE);
        FDrawAxisLegendList->AddNumLegend(G.Left + s, G.Bottom - h - k, TA_LEFT, gar_zLAxis, glt_Main,
                                          FormatAxisValue(RE, RE.R.min, 1), true);
        FDrawAxisLegendList->AddNumLegend(G.Left + s, G.Top + h - k, TA_LEFT, gar_zLAxis, glt_Main,
                                          FormatAxisValue(RE, RE.R.max, 1), true);
    }
    // A detached right ordinate has already been given its numbers by
    // SizeAxis_OrdiRight_Cartesian.
    if (ShowOrdiRight() && StyleGrid().RightOrdi == gro_Coupled) {
        Get_zRRangeEx(RE);
        FDrawAxisLegendList->AddNumLegend(G.Right - s, G.Bottom - h - k, TA_RIGHT, gar_zRAxis, glt_Main,
                                          FormatAxisValue(RE, RE.R.min, 1), true);
        FDrawAxisLegendList->AddNumLegend(G.Right - s, G.Top + h - k, TA_RIGHT, gar_zRAxis, glt_Main,
                                          FormatAxisValue(RE, RE.R.max, 1), true);
    }
}

// Builds the drawn curves anew from the curve lists and the present ranges. It has to run after a
// change of data, range or rectangle, since painting uses just the mapped result.
void TWGraph_Curves::Update_DrawData()
{
    FDrawCurveList->Clear();
    std::lock_guard lock(GlobalMutex());
    TGraphRangeRec X;
    Get_xRangeEx(X);
    const TIntRect& G = Get_GraphRects().Graph;
    for (int side = 0; side < 2; ++side) {
        const bool right = side == 1;
        // A side without values to show is skipped before its range is fetched.
        if (right ? !HasValuesRight(true) : !HasValuesLeft(true)) continue;
        TGraphRangeRec Z;
        if (right) Get_zRRangeEx(Z);
        else Get_zLRangeEx(Z);
        const TCurveDataListGraph& list = right ? *Get_zRCurveDataList() : *Get_zLCurveDataList();
        // The right side maps into Z.GR, which FillRangeEx has cut to one half if the ordinate is
        // detached. The left side uses the whole graph rectangle.
        if (IsCartesian())
            FDrawCurveList->MapGraphData_Cartesian(list, X.AxisType, Z.AxisType, Z.BodeType, X.R, Z.R, X.LigShift,
                                                   Z.LigShift, right ? Z.GR : G, G);
        else if (IsPolar())
            FDrawCurveList->MapGraphData_Polar(list, Z.AxisType, Z.BodeType, Get_PolarData(), Z.R, Z.LigShift, G);
    }
}

void TWGraph_Curves::Paint_Background(QPainter& Canvas, TBitmap32* Bmp32)
{
    Canvas.save();
    Canvas.setPen(Qt::NoPen);
    const TBkGroundColorRec bk = Get_BkGroundColor(gbk_BkGround);
    // Two layers: first the whole picture, then the graph area over it, as a rectangle or as the
    // polar shape. A transparent layer is left out, so what lies beneath stays visible.
    if (bk.PaintType != bp_Transparent) {
        Canvas.setBrush(QBrush(ColorToQColor(bk.C), Qt::SolidPattern));
        FillRectIncl(Canvas, Get_GraphRects().Env);
    }
    const TBkGroundColorRec gr = Get_BkGroundColor(gbk_GraphRect);
    if (gr.PaintType != bp_Transparent) {
        Canvas.setBrush(QBrush(ColorToQColor(gr.C), Qt::SolidPattern));
        if (IsCartesian()) FillRectIncl(Canvas, Get_GraphRects().Graph);
        else if (IsPolar()) DrawPolarArc(Canvas, Get_PolarData(), true);
    }
    (void)Bmp32;
    Canvas.restore();
}

void TWGraph_Curves::Paint_Data(QPainter& Canvas)
{
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, true);
    FDrawCurveList->Paint(Canvas, Get_DrawNonBold(), HasSelectedCurves(false), false);
    Canvas.restore();
}

// ================================================================ legends

QFont TWGraph_Curves::LegendFont() const
{
    QFont f = Get_CanvasFont();
    // Qt accepts only point sizes above zero, so a very small setting is raised to 2.
    f.setPointSize(std::max(2, Get_FontSize(glg_CurveLegends)));
    return f;
}

// Draws the line sample and, if wanted, the text behind it, and returns the x position where the
// drawing ends. Unless IsExternal is set, that position is also stored in LegendWidth of the
// curve, which is thus a right edge on the canvas and not a distance.
int32_t TWGraph_Curves::DrawLegend(TCurveDataGraph* aCurve, QPainter& aCanvas, const TIntRect& Rect, bool WithText,
                                   bool IsSelected, bool IsExternal)
{
    if (!aCurve) return Rect.Left;
    std::lock_guard lock(GlobalMutex());
    const QString text = aCurve->FormatGraphLegend(HasValuesLeft(false) && HasValuesRight(false), FShowFormulaNames,
                                                   FShowOnlyLegends);
    int32_t end = Rect.Left;
    // A hidden curve has no sample. Its text then starts further left, one font height after the
    // edge of the rectangle.
    if (!aCurve->CurvePaintStyle.Hide) {
        aCanvas.save();
        QPen pen = aCanvas.pen();
        pen.setStyle(CanvasPenStyle(aCurve->CurvePaintStyle.ForceSolid ? gps_Solid : Get_LayoutStyle().FCurves.StyleMain));
        aCanvas.setPen(pen);
        end = DrawCurveLegendSample(aCanvas, Rect, Get_CurveColor(std::max(aCurve->CurvePaintStyle.ColorIndex, 0)),
                                    HaveSymbols(), WithText, IsSelected, false);
        aCanvas.restore();
    }
    if (!WithText) {
        if (!IsExternal) aCurve->LegendWidth = end;
        return end;
    }
    aCanvas.save();
    aCanvas.setBackgroundMode(Qt::TransparentMode);
    QFont f = aCanvas.font();
    const int32_t fh = QFontMetrics(f).height();
    if (IsSelected) {
        // The text colour follows the brush, which is taken as the background of the selected row:
        // white on dark, black on light.
        aCanvas.setPen(IsDarkColor(QColorToColor(aCanvas.brush().color())) ? Qt::white : Qt::black);
        // Selection turns the weight around instead of setting bold, so it still shows when the
        // font is bold already.
        f.setBold(!f.bold());
        aCanvas.setFont(f);
    }
    const TIntRect tr{end + fh, Rect.Top, Rect.Right, Rect.Bottom};
    // The rectangle counts its right and bottom pixel as inside, hence the + 1. A sample that
    // fills the row gives a width of 0 instead of a negative one.
    const QRect qr(tr.Left, tr.Top, std::max(0, tr.Right - tr.Left + 1), std::max(0, tr.Bottom - tr.Top + 1));
    // Measured with the font that may just have changed its weight, since bold text is wider and
    // has to be shortened earlier.
    const QString shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, qr.width());
    QRect bound;
    aCanvas.drawText(qr, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), shown, &bound);
    aCanvas.restore();
    if (!IsExternal) aCurve->LegendWidth = bound.right();
    return bound.right();
}

// Sets Right and Bottom of the rectangle to what the legend needs and leaves Left and Top. The gap
// of one font height after the sample is the same as in DrawLegend, so both must be changed
// together. The row is one and a half font heights, 21 for a height of 14.
void TWGraph_Curves::DrawLegendMeasure(TCurveDataGraph* aCurve, QPainter& aCanvas, TIntRect& Rect)
{
    const QString text = aCurve->FormatGraphLegend(HasValuesLeft(false) && HasValuesRight(false), FShowFormulaNames,
                                                   FShowOnlyLegends);
    const QFontMetrics fm(aCanvas.font());
    int32_t sample = 0;
    if (!aCurve->CurvePaintStyle.Hide)
        sample = DrawCurveLegendSample(aCanvas, Rect, Get_CurveColor(std::max(aCurve->CurvePaintStyle.ColorIndex, 0)),
                                       HaveSymbols(), true, false, true) -
                 Rect.Left;
    const int32_t start = Rect.Left + sample + fm.height();
    Rect.Right = start + fm.horizontalAdvance(text);
    Rect.Bottom = Rect.Top + fm.height() * 3 / 2;
}

// Works out the band for the legends below the picture: row height, number of columns and a
// rectangle that starts at 0 and is moved into place by the caller. Without visible curves the
// result is false and the outputs are not set.
bool TWGraph_Curves::DrawLegendsMeasure(TIntRect& aRect, int32_t& LegendHeight, int32_t& NumColumns)
{
    const std::vector<TCurveDataGraph*> curves = VisibleCurves();
    if (curves.empty()) return false;
    // Font metrics and sample widths need a paint device; one pixel is enough, as nothing of it is
    // shown.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter p(&scratch);
    p.setFont(LegendFont());
    const TIntRect O = Get_OuterRect();
    const int32_t outerW = O.Right - O.Left;
    const TIntRect& G = Get_GraphRects().Graph;
    const int32_t graphW = G.Right - G.Left;
    TIntRect row{0, 0, outerW, QFontMetrics(p.font()).height()};
    int32_t maxW = 0;
    LegendHeight = 0;
    for (TCurveDataGraph* c : curves) {
        TIntRect r = row;
        DrawLegendMeasure(c, p, r);
        // The first curve sets the row height for the whole band.
        if (LegendHeight == 0) LegendHeight = std::max(1, r.Bottom - r.Top);
        row.Top += LegendHeight, row.Bottom += LegendHeight;
        maxW = std::max(maxW, r.Right);
    }
    // Kind 2 is two columns within the graph width, 1 is one column there, and 0 is one column
    // over the full outer width. With a graph width of 600 and rows of 20, a widest legend of 279
    // gives 598 and two columns; 280 gives 600 and one column.
    int kind = 0;
    if (2 * maxW + 2 * LegendHeight < graphW) kind = 2;
    else if (maxW < graphW) kind = 1;
    int32_t n = std::min<int32_t>(int32_t(curves.size()), GraphCurveDefaults.LegendsDrawLimit + 1);
    if (kind == 2) {
        // Rounded up to an even number, so that the division into two columns loses no curve: 5
        // curves give 6 places in 3 rows.
        n += n % 2;
        NumColumns = 2;
    } else {
        NumColumns = 1;
    }
    const int32_t rows = std::max(1, n / NumColumns);
    int32_t sp = Get_Spacer();
    aRect.Top = 0;
    // One more row than needed is kept at the bottom, where DrawLegends puts its note when not all
    // curves fit.
    aRect.Bottom = rows * LegendHeight + LegendHeight;
    if (kind == 0) aRect.Left = O.Left + sp, aRect.Right = O.Right - sp;
    else aRect.Left = G.Left, aRect.Right = G.Right;
    return true;
}

void TWGraph_Curves::DrawLegends(QPainter& aCanvas, const TIntRect& aRect, int32_t aLegendHeight,
                                 int32_t aNumColumns)
{
    if (aLegendHeight <= 0) return;
    const std::vector<TCurveDataGraph*> curves = VisibleCurves();
    const int32_t colW = (aRect.Right - aRect.Left) / std::max(1, aNumColumns);
    int32_t col = 0, top = aRect.Top, left = aRect.Left;
    for (TCurveDataGraph* c : curves) {
        // A row that would reach the reserved last line starts the next column. With 3 rows of 20
        // the band ends at 80, so rows start at 0, 20 and 40, and at 60 the column changes. When
        // the columns run out, the note takes the reserved line and the remaining curves are left
        // out.
        if (top >= aRect.Bottom - aLegendHeight) {
            ++col;
            top = aRect.Top;
            left = aRect.Left + col * colW;
            if (col >= aNumColumns) {
                aCanvas.drawText(QRect(aRect.Left, aRect.Bottom - aLegendHeight, aRect.Right - aRect.Left,
                                       aLegendHeight),
                                 int(Qt::AlignLeft | Qt::AlignVCenter), ResStr(XGStr::SLegendsMore));
                return;
            }
        }
        DrawLegend(c, aCanvas, {left, top, left + colW - 1, top + aLegendHeight - 1}, true, false, true);
        top += aLegendHeight;
    }
}

// One line for each visible curve in sorting order, with the same text as the drawn legends.
QString TWGraph_Curves::LegendsToText()
{
    QString s;
    std::lock_guard lock(GlobalMutex());
    for (TCurveDataGraph* c : VisibleCurves())
        s += c->FormatGraphLegend(HasValuesLeft(false) && HasValuesRight(false), FShowFormulaNames, FShowOnlyLegends) +
             QStringLiteral("\r\n");
    return s;
}

// Paints the graph to a foreign canvas, with the curves and, if asked for, the legend band below.
// The text options of the call are put into the members for the time of painting, because the
// legend methods read them there, and are set back at the end.
void TWGraph_Curves::ExternalPaint(QPainter& aCanvas, TBitmap32* aBmp, TGraphDoExtPaintSet DoItems,
                                   TGraphCtrlExtPaintSet Ctrl)
{
    const bool names = FShowFormulaNames, only = FShowOnlyLegends;
    FShowFormulaNames = DoItems.Contains(dxp_CurveNames);
    FShowOnlyLegends = DoItems.Contains(dxp_OnlyLegends);
    TWGraph_Marker::ExternalPaint(aCanvas, aBmp, DoItems, Ctrl);
    aCanvas.save();
    aCanvas.setRenderHint(QPainter::Antialiasing, true);
    FDrawCurveList->Paint(aCanvas, true, false, true);
    aCanvas.restore();
    Paint_UserIcons(aCanvas);
    ExternalPaint_Annots(aCanvas);
    TIntRect r;
    int32_t lh = 0, nc = 0;
    if (DoItems.Contains(dxp_DrawLegends) && DrawLegendsMeasure(r, lh, nc)) {
        // the band below the picture, which the core adds to its height
        const TIntRect O = Get_GraphRects().Env;
        const int32_t oh = O.Bottom + 1;
        // The measured band starts at 0 and moves to the first pixel row below the picture.
        r.Top += oh, r.Bottom += oh;
        aCanvas.save();
        aCanvas.setFont(LegendFont());
        const TBkGroundColorRec bk = Get_BkGroundColor(gbk_LegendList);
        if (bk.PaintType != bp_Transparent)
            aCanvas.fillRect(O.Left, r.Top, O.Right - O.Left + 1, r.Bottom - r.Top, ColorToQColor(bk.C));
        aCanvas.setPen(Qt::black);
        DrawLegends(aCanvas, r, lh, nc);
        aCanvas.restore();
    }
    FShowFormulaNames = names, FShowOnlyLegends = only;
}

// Registers the function through which code that knows just the base classes can draw a curve's
// sample. It draws no text and passes IsExternal, so the LegendWidth of the curve stays untouched.
// Graphs and curves of other classes are passed over.
void InstallCurveLegendDrawer()
{
    SetCurveLegendDrawer([](TWGraph_Base& g, TCurveDataBase& c, QPainter& p, const QRect& r, bool sel) {
        auto* cg = dynamic_cast<TWGraph_Curves*>(&g);
        auto* cd = dynamic_cast<TCurveDataGraph*>(&c);
        if (cg && cd)
            cg->DrawLegend(cd, p, {r.left(), r.top(), r.right(), r.bottom()}, false, sel, true);
    });
}

// ================================================================ commands

void TWGraph_Curves::AfterCurvesPasted()
{
    UpdateGraph();
    RedrawLegends();
    if (FOnAfterPasteCurves) FOnAfterPasteCurves(this);
    if (FOnSelChangedCurves) FOnSelChangedCurves(this);
    Set_Modified();
}

// Closes a deletion of several curves made with SuppressUpdate: one update for them together, and
// the events last, so that handlers meet a finished graph.
void TWGraph_Curves::AfterCurvesDeleted()
{
    UpdateGraph();
    RedrawLegends();
    Set_Modified();
    if (FOnAfterDeleteCurves) FOnAfterDeleteCurves(this);
    if (FOnSelChangedCurves) FOnSelChangedCurves(this);
}

bool TWGraph_Curves::CanCurvesCopyCut() { return HasLegends(true) && NumSelectedCurves() > 0; }

void TWGraph_Curves::Execute_CurvesCopyCut(bool aWithCut)
{
    // without a selection the clipboard keeps what it holds
    if (!CanCurvesCopyCut()) return;
    TClipCurvesCopy& copy = ClipCurvesCopy();
    // Its destructor ends the copy operation and restores the cursor on each way out, including an
    // exception while writing or deleting.
    struct TResetCopy
    {
        TWGraph_Curves& G;
        TClipCurvesCopy& C;
        ~TResetCopy()
        {
            C.Reset_CopyOperation();
            G.SetCursor(crDefault);
        }
    } reset{*this, copy};
    copy.Setup_CopyOperation(this, aWithCut);
    SetCursor(crHourGlass);
    std::vector<TCurveDataGraph*> toDelete;
    for (TCurveDataGraph* c : Get_SelectedCurves()) {
        // The copy operation is handed the curves themselves, so deleting waits until the
        // clipboard has been written. Curves that may not be deleted are copied by a cut but stay
        // in the graph.
        copy.Add_ExternalCurve(c);
        if (aWithCut && c->CanBeDeleted()) toDelete.push_back(c);
    }
    copy.WriteToClipboard();
    if (!aWithCut) return;
    for (TCurveDataGraph* c : toDelete) Delete_Curve(c, true);
    AfterCurvesDeleted();
}

void TWGraph_Curves::Execute_Paste(bool aWantsHere, QPoint aPopupPoint)
{
    // Pasting at a point lets the axis under it decide where the curves go; otherwise no axis is
    // preferred.
    const TGraphAxisTypes axis = aWantsHere ? ScreenPointToGraphAxisType(aPopupPoint) : gar_DontCare;
    int32_t pasted = 0;
    // If the clipboard has no curves to offer, the base class gets its turn with the other
    // contents it may know.
    if (!PasteClipCurves(*this, true, nullptr, axis, &pasted)) {
        TWGraph_Marker::Execute_Paste(aWantsHere, aPopupPoint);
        return;
    }
    // an image of no curves adds nothing: no change, no events
    if (pasted > 0) AfterCurvesPasted();
}

void TWGraph_Curves::Execute_CurvesDuplicate()
{
    if (!HasLegends(true)) return;
    const std::vector<TCurveDataGraph*> sel = Get_SelectedCurves();
    if (sel.empty()) return;
    {
        // Held while the lists change and released at the end of the block, before the update.
        TGlobalLockGuard lock;
        for (TCurveDataGraph* c : sel) {
            std::unique_ptr<TCurveDataGraph> copy = c->MakeCopy(true, this);
            copy->Set_IsCopy();
            // Colour and number are asked for while the copy is not yet in a list. Copies added
            // earlier in the loop do count, so several copies get different ones.
            copy->Set_ColorIndex(GetNextColorIndex());
            copy->Set_DefaultNameStr(GetNextCurveIndex());
            // The negative index sorts the copies before their originals, in reverse order:
            // originals 2 and 3 get copies -2 and -3, which sort as -3, -2, 2, 3.
            copy->SortingIndex = -c->SortingIndex;
            copy->Set_OrdiLocation(c->Get_OrdiLocation() == olt_Right ? olt_Right : olt_Left);
            TCurveDataListGraph* l = copy->Get_OrdiLocation() == olt_Right ? Get_zRCurveDataList()
                                                                           : Get_zLCurveDataList();
            l->Add_Curve(copy.get());
            copy.release(); // the list owns it now
        }
    }
    UpdateGraph();
    RedrawLegends();
    // The focus goes to the first of the original curves, not to its copy.
    for (TCurveLegendLink* l : FLegendLinks) l->Set_FocusedCurve(sel.front());
    Set_Modified();
    if (FOnAfterPasteCurves) FOnAfterPasteCurves(this);
}

void TWGraph_Curves::Execute_CurvesDelete()
{
    if (!HasLegends(false)) return;
    const std::vector<TCurveDataGraph*> sel = Get_SelectedCurves();
    if (sel.empty()) return;
    // A single curve is named in the question, and a notice tells if it may not be deleted. With
    // several curves there is one common question, and those that may not be deleted are passed
    // over without a notice.
    if (sel.size() == 1) {
        TCurveDataGraph* c = sel.front();
        if (!c->CanBeDeleted()) {
            if (FWindow != nullptr) FWindow->Show_Notice(ResStr(XGStr::SCurvesCannotBeDeleted));
            return;
        }
        if (!ConfirmDelete(ResStr(XGStr::SCurveDeleteItem) + c->Get_LegendStr())) return;
        // The curve is gone after this call, so c must not be used in the lines below.
        Delete_Curve(c, false);
        RedrawLegends();
        Set_Modified();
        if (FOnAfterDeleteCurves) FOnAfterDeleteCurves(this);
        if (FOnSelChangedCurves) FOnSelChangedCurves(this);
        return;
    }
    if (!ConfirmDelete(ResStr(XGStr::SMultipleCurves))) return;
    for (TCurveDataGraph* c : sel)
        if (c->CanBeDeleted()) Delete_Curve(c, true);
    AfterCurvesDeleted();
}

void TWGraph_Curves::Execute_CurvesShowHide(TCurveDataGraph* aCurve)
{
    std::vector<TCurveDataGraph*> list;
    if (aCurve) list.push_back(aCurve);
    else list = Get_SelectedCurves();
    // A hidden curve is shown in any case, but a visible one is hidden only if it has valid data.
    // A curve given as argument takes the place of the selection.
    for (TCurveDataGraph* c : list) c->CurvePaintStyle.Hide = !c->CurvePaintStyle.Hide && c->ValidData();
    UpdateGraph();
    RedrawLegends();
    Set_Modified();
    if (FOnAfterShowHideCurves) FOnAfterShowHideCurves(this);
    if (FOnSelChangedCurves) FOnSelChangedCurves(this);
}

// One selected curve that may be deleted is enough for a yes.
bool TWGraph_Curves::CanCurvesSwapAxis()
{
    for (TCurveDataGraph* c : Get_SelectedCurves())
        if (c->CanBeDeleted()) return true;
    return false;
}

void TWGraph_Curves::Execute_CurvesSwapAxis()
{
    const std::vector<TCurveDataGraph*> sel = Get_SelectedCurves();
    CurveSwapAxis(&sel, nullptr, false);
}

// Moves one curve, or the list if aCurve is null, to the other ordinate. Unless SkipProperties is
// set, an ordinate that has no values and no active default range first takes over settings and
// legend format of the other, so that the curve arrives on a matching axis.
void TWGraph_Curves::CurveSwapAxis(const std::vector<TCurveDataGraph*>* aList, TCurveDataGraph* aCurve,
                                   bool SkipProperties)
{
    if (!aCurve && (!aList || aList->empty())) return;
    {
        TGlobalLockGuard lock;
        if (!SkipProperties) {
            // both tests before any curve moves
            const bool toRight = !HasValuesRight(false) && !Get_DefRangeActive(gar_zRAxis);
            const bool toLeft = !HasValuesLeft(false) && !Get_DefRangeActive(gar_zLAxis);
            if (toRight) {
                Set_LegendFormat(gar_zRAxis, Get_LegendFormat(gar_zLAxis, false));
                FZAxis->PropertiesToRightYAxis();
            }
            if (toLeft) {
                Set_LegendFormat(gar_zLAxis, Get_LegendFormat(gar_zRAxis, false));
                FZAxis->PropertiesToLeftYAxis();
            }
        }
        if (aCurve) FZAxis->SwapAxis(aCurve);
        else
            for (TCurveDataGraph* c : *aList) FZAxis->SwapAxis(c);
    }
    UpdateGraph();
    RedrawLegends();
    Set_Modified();
}

void TWGraph_Curves::Execute_CurvesSelectAll()
{
    if (!HasLegends(false)) return;
    for (TCurveLegendLink* l : FLegendLinks) l->SelectAll(true);
    GraphLegendListSelChanged();
    RedrawLegends();
}

void TWGraph_Curves::Execute_CurvesUnSelectAll()
{
    if (!HasLegends(false)) return;
    for (TCurveLegendLink* l : FLegendLinks) l->SelectAll(false);
    GraphLegendListSelChanged();
    RedrawLegends();
}

void TWGraph_Curves::Execute_CurveColors()
{
    if (!HasLegends(true) || FNoDialogs) return;
    TCurveDataGraph* c = Get_FocusedCurve();
    if (!c || !GraphMarkerDialogs().CurveColors) return;
    // The dialog works on local copies, so a cancel leaves curve and style as they were. The
    // colour belongs to the focused curve alone, while the symbols setting goes into the layout
    // style and holds for the whole graph.
    int32_t colorIndex = c->Get_ColorIndex();
    bool haveSymbols = HaveSymbols();
    if (!GraphMarkerDialogs().CurveColors(this, c, colorIndex, haveSymbols)) return;
    c->Set_ColorIndex(colorIndex);
    Get_LayoutStyle().FCurves.HaveSymbols = haveSymbols;
    UpdateGraph();
    RedrawLegends();
    Set_Modified();
    if (FOnCurveColorChanged) FOnCurveColorChanged(this, c, Get_CurveColor(colorIndex).C, haveSymbols);
}

void TWGraph_Curves::Execute_CurveProperty()
{
    if (!HasLegends(true) || !GraphMarkerDialogs().CurveProperty) return;
    TCurveDataGraph* c = Get_FocusedCurve();
    if (!c) return;
    GraphMarkerDialogs().CurveProperty(this, c);
    Set_Modified();
}

void TWGraph_Curves::Execute_CurvesScaling()
{
    if (!GraphMarkerDialogs().CurvesScaling) return;
    GraphMarkerDialogs().CurvesScaling(this);
    Set_Modified();
}

void TWGraph_Curves::Execute_Range(TGraphAxisTypes GraphAxisType)
{
    // Marks the graph as modified when the method ends, even if the dialog throws.
    struct TModified
    {
        TWGraph_Curves& G;
        ~TModified() { G.Set_Modified(); }
    } modified{*this};
    if (GraphMarkerDialogs().Range) GraphMarkerDialogs().Range(this, GraphAxisType);
    Invalidate();
}

void TWGraph_Curves::Execute_EditLegends(TGraphLegendItemTypes aLegendType)
{
    if (FNoDialogs || !GraphMarkerDialogs().EditLegends) return;
    if (!GraphMarkerDialogs().EditLegends(this, aLegendType)) return;
    if (HasLegends(false)) {
        // The sorting indexes may have changed in the dialog, so the legends are put in order
        // before the event is raised.
        for (TCurveLegendLink* l : FLegendLinks) l->SortBySortingIndex();
        if (FOnCurveLegendChanged) FOnCurveLegendChanged(this);
    }
    LayoutChanged();
    Set_Modified();
}

// ================================================================ messages, keys, drops

bool TWGraph_Curves::HandleMessage(TWinMessageEvent& aMessage)
{
    // Messages handled here get the result 1 and return true; the rest goes to the base class with
    // its own answer.
    switch (aMessage.Msg()) {
    case WM_GraphCurveColors: Execute_CurveColors(); break;
    case WM_GraphResetRange: {
        TGraphRangeTypes rt = grt_None;
        // WParam carries the axis. An axis not listed resets nothing, and then neither an update
        // nor a range notice follows.
        switch (aMessage.WParam()) {
        case gar_xAxis: ResetRange_xAxis(), rt = grt_xAxisRange; break;
        case gar_zLAxis: FZAxis->Reset_Range(), rt = grt_zLAxisRange; break;
        case gar_zRAxis: zRAxis().Reset_Range(), rt = grt_zRAxisRange; break;
        default: break;
        }
        if (rt != grt_None) {
            UpdateGraph();
            NotifyRangeSet(rt);
        }
        Set_Modified();
        break;
    }
    case WM_GraphLegendNoItem: Execute_CurvesUnSelectAll(); break;
    case WM_GraphLegendSelChange: GraphLegendListSelChanged(); break;
    default: return TWGraph_Marker::HandleMessage(aMessage);
    }
    aMessage.SetResult(1);
    return true;
}

void TWGraph_Curves::KeyDown(int aKey, bool aShiftKey, bool aCtrlKey)
{
    // The base class sees the key first, even when FNoKeyBoard is set. After that Escape or Cancel
    // clears the selection.
    TWGraph_Marker::KeyDown(aKey, aShiftKey, aCtrlKey);
    if (FNoKeyBoard) return;
    if (aKey == Qt::Key_Escape || aKey == Qt::Key_Cancel) Execute_CurvesUnSelectAll();
}

bool TWGraph_Curves::DragOver(TObject* aSource) const { return dynamic_cast<TCurveDragObj*>(aSource) != nullptr; }

void TWGraph_Curves::Do_DragDrop(TObject* aDragObj)
{
    TWGraph_Marker::Do_DragDrop(aDragObj);
    auto* drag = dynamic_cast<TCurveDragObj*>(aDragObj);
    if (!drag) return;
    // Copies the dragged curves into the drag object's own paste store and pastes from there, so
    // the clipboard is not touched. The drop position chooses the axis. Only exceptions of the
    // Exception class are absorbed; others go on to the caller.
    try {
        drag->MakeCopy(*this);
        const TGraphAxisTypes axis = ScreenPointToGraphAxisType(drag->DragTargetPos);
        int32_t pasted = 0;
        if (PasteClipCurves(*this, true, &drag->Get_Paste(), axis, &pasted) && pasted > 0) AfterCurvesPasted();
    } catch (const Exception&) {
        drag->Get_Paste().Clear(); // a failed or cancelled drop ends silently
    }
}
