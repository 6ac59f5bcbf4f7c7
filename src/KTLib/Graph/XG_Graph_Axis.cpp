/*
 * Scales the axes of a graph and works out where their grid lines and numbers go. An axis stores
 * its range as a range and a log gap, with a ten-entry memory of earlier pairs that the range
 * setters push to and Reset_Range pops from. For drawing, an axis fetches a TGraphRangeRec from
 * the graph, CalcTicks turns it into ticks and PlaceTicks hands these to the graph's SizeAxis
 * calls; octave bands, polar angles and coupled ordinates have layouts of their own. Defaults come
 * from the graph's layout style, whose compatibility record must be filled before axes of older
 * files are read, because the stream readers convert by it.
 */
#include "XG_Graph_Axis.h"

#include "XG_CurveDataListGraph.h"
#include "XG_Filer.h"
#include "XG_GraphStyles.h"
#include "XG_Graph_Base.h"
#include "XG_Grid_Drawing.h"
#include "XG_Ranging.h"
#include "XG_RangeForm_Utils.h"

#include "Platform/GlobalLock.h"
#include "W_Math0.h"
#include "W_Stream.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t PolarTypeCount = 3;
constexpr uint32_t RoundingModeCount = 3;

// ---------------------------------------------------------------- range and range memory
// Mem is a TAxisPrevRangeArr or one Bode type's column of a TAxisPrevRangeMat.

/// One Bode type's column of a range-memory matrix.
struct TMemColumn
{
    // A reference, so writes through the column land in the axis's own matrix; the column must not
    // outlive it.
    TAxisPrevRangeMat& M;
    TBodeTypes B;
    TMinMaxRec& operator[](int i) { return M[static_cast<size_t>(i)][B]; }
};

/// Whether Value differs from the stored ends it would replace.
bool RangeDiffers(TAxisTypes t, const TMinMaxRec& v, const TMinMaxRec& aRange, const TMinMaxRec& aGap)
{
    // On a positive logarithmic axis the lower end is kept in the gap's max, on a negative one the
    // upper end in the gap's min. For a shown range of 1 to 100 the 1 is therefore compared with
    // aGap.max and the 100 with aRange.max, while aRange.min plays no part.
    switch (AxisLogSign(t)) {
    case 1: return !(v.min == aGap.max && v.max == aRange.max);
    case -1: return !(v.min == aRange.min && v.max == aGap.min);
    default: return !(v.min == aRange.min && v.max == aRange.max);
    }
}

/// Rotates the memory by one (the oldest entry comes round to 0) and stores
/// the current pair in entry 0.
template <class Mem>
void PushMemory(Mem& R, Mem& G, const TMinMaxRec& aRange, const TMinMaxRec& aGap)
{
    // Swapping from the back carries entry 9 down to 0 and moves the others up by one: a, b, ...,
    // j becomes j, a, b, ..., i. The j is then overwritten, so the memory loses its oldest pair
    // and the former entry 0 sits at 1.
    for (int n = 8; n >= 0; --n) {
        std::swap(R[n], R[n + 1]);
        std::swap(G[n], G[n + 1]);
    }
    R[0] = aRange;
    G[0] = aGap;
}

/// Takes entry 0 back when it is a valid range of the type; in any case the
/// entries move down by one and entry 0 goes to position 9.
template <class Mem>
void PopMemory(TAxisTypes t, Mem& R, Mem& G, TMinMaxRec& aRange, TMinMaxRec& aGap)
{
    // Validity is judged on the combined range, but the two stored parts are what is taken back,
    // so the linear and the logarithmic limits both return as they were saved.
    const TMinMaxRec shown = RangeWithLogGap(t, R[0], G[0]);
    if (IsValidRange(shown, t)) {
        aRange = R[0];
        aGap = G[0];
    }
    // The popped pair is kept at the far end, so ten pops without a push bring the memory back to
    // its first order. The range being replaced is not saved here.
    for (int i = 1; i <= 9; ++i) {
        std::swap(R[i - 1], R[i]);
        std::swap(G[i - 1], G[i]);
    }
}

// Forgets the history: the current pair becomes entry 0 and the other nine are zero, so the next
// PopMemory meets the range that is already in use.
template <class Mem>
void ResetMemory(Mem& R, Mem& G, const TMinMaxRec& aRange, const TMinMaxRec& aGap)
{
    for (int i = 1; i <= 9; ++i) {
        R[i] = TMinMaxRec{};
        G[i] = TMinMaxRec{};
    }
    R[0] = aRange;
    G[0] = aGap;
}

/// The octave step of an older logarithmic abscissa.
TGraphStepLogTypes OldLogAbscToStep(TGraphOldLogAbscTypes t)
{
    // Types without an octave step give gsl_None, which TWAxisX::StreamReader takes as the sign to
    // leave the axis in decades.
    switch (t) {
    case gla_oct_1: return gsl_oct1;
    case gla_oct_3: return gsl_oct3;
    case gla_oct_6: return gsl_oct6;
    case gla_oct_12: return gsl_oct12;
    case gla_oct_24: return gsl_oct24;
    default: return gsl_None;
    }
}

// ---------------------------------------------------------------- ticks

/// The ticks of one layout run.
constexpr int32_t AxisTickCapacity = 210;

// One grid line as CalcTicks produces it, with what the graph needs to draw it and, for coupled
// ordinates, to find the value of the other axis at the same place.
struct TAxisTick
{
    double Value = 0;
    int32_t Pix = 0;
    // Read by Layout_Coupled alone. Date ticks leave it at 0, which has no effect there because
    // that layout refuses the date kind.
    double Pos = 0; ///< unrounded pixel distance from the start of the axis
    TGraphGridLevelTypes Level = glt_Main;
    // False for a decade line that is drawn while its number is left out for want of room.
    bool DoLegend = true;
    int32_t DecadeTag = -1; ///< decimals for the label (decade kind), -1: keep the record's
};
using TAxisTicks = std::vector<TAxisTick>;

// Axis types that share one way of computing ticks. CalcTicks gives no ticks for tk_None and
// tk_Octave; the octave kind is laid out by TWAxisX::Layout_OctaveTicks.
enum TTickKind { tk_None, tk_Linear, tk_Lig, tk_Decade, tk_Ratio, tk_Octave, tk_Date };

// A type that is not listed ends as tk_None, and the layout methods then draw nothing. A new axis
// type needs a case here before it gets any grid.
TTickKind TickKindOf(TAxisTypes t)
{
    switch (t) {
    case dat_lin:
    case dat_Po4:
    case dat_Ro4:
    case dat_lib:
    case dat_liz: return tk_Linear;
    case dat_lig: return tk_Lig;
    case dat_log:
    case dat_lon: return tk_Decade;
    case dat_rat:
    case dat_rne: return tk_Ratio;
    case dat_oct:
    case dat_one: return tk_Octave;
    case dat_Date: return tk_Date;
    }
    return tk_None;
}

/// The kinds a value axis lays out: linear-stepped, signed-log, ratio, decade.
bool IsValueAxisKind(TTickKind k) { return k == tk_Linear || k == tk_Lig || k == tk_Ratio || k == tk_Decade; }

// Cuts off the fraction, so 412.7 gives 412. The range test comes before the cast because
// converting a double that does not fit into an int32_t is undefined; such a length counts as 0.
int32_t AxisLengthInt(double PixMin, double PixMax)
{
    const double d = PixMax - PixMin;
    return IsIntRange(d) ? static_cast<int32_t>(d) : 0;
}

/// Computes the ticks of the linear-stepped, signed-log, decade, ratio or date
/// kind over the pixel interval; GridError is set when the tick arrays filled up.
void CalcTicks(TTickKind aKind, TGraphRangeRec& RE, double PixMin, double PixMax, int32_t Dir, TAxisTicks& T,
               bool& GridError)
{
    // The grid functions fill buffers of fixed capacity and report the number of used slots in
    // count, so only the first count entries are read afterwards. RE is changed on the way, as the
    // aligned range is put into RE.RR.
    T.clear();
    TZahlVector values(AxisTickCapacity, 0.0);
    TIntegerVector pixels(AxisTickCapacity, 0);
    TZahlVector pos(AxisTickCapacity, 0.0);
    int32_t count = 0;
    bool full = false;
    switch (aKind) {
    case tk_Linear: {
        // The alignment has to come first because CalcGridValues is given RE.RR together with the
        // range itself.
        AlignGridRangeToStep(RE.R, RE.Step.Lin, RE.RR);
        CalcGridValues(RE.AxisType, RE.R, RE.RR, RE.Step.Lin, PixMin, PixMax, Dir, count, full, values, &pixels, &pos);
        for (int32_t i = 0; i < count; ++i)
            T.push_back({values[i], pixels[i], pos[i], LinearGridLevel(values[i], RE.Step.Lin), true, -1});
        break;
    }
    case tk_Lig: {
        AlignGridRangeToStep(RE.R, RE.Step.Lin, RE.RR);
        // Only the values are wanted here. No pixel buffers are passed because the signed-log
        // positions are computed below from the transformed range.
        CalcGridValues(RE.AxisType, RE.R, RE.RR, RE.Step.Lin, PixMin, PixMax, Dir, count, full, values, nullptr,
                       nullptr);
        double a0 = 0, a1 = 0, f = 0;
        LigTransformedRange(RE.LigShift, RE.R, a0, a1, f);
        // The first test catches an interval of zero width, the second one that is infinite or not
        // a number. Either would spoil the division below, so no ticks are made.
        if (!(a1 - a0 != 0) || !std::isfinite(a1 - a0)) break;
        // Pixels per unit of the transformed range: 400 pixels over a transformed width of 4 give
        // 100, so a value transformed to a0 + 1 lies 100 pixels from the start.
        const double scale = (PixMax - PixMin) / (a1 - a0);
        for (int32_t i = 0; i < count; ++i) {
            const double v = values[i];
            // The values belong to the range aligned to the step, which can reach past the shown
            // one, so those outside are dropped before the transformation.
            if (v < RE.R.min || v > RE.R.max) continue;
            const double d = scale * (SignedLog((v - RE.LigShift) * f) - a0);
            int32_t pix = 0;
            if (!IsIntRange(d) || !GridValueToPixel(RE.AxisType, Dir, PixMin, PixMax, d, pix)) continue;
            T.push_back({v, pix, d, LinearGridLevel(v, RE.Step.Lin), true, -1});
        }
        break;
    }
    case tk_Decade: {
        TMinMaxRec LR;
        double factor = 1;
        int32_t ndec = 0;
        // LR is the logarithmic range after division by factor. Values computed from it must be
        // multiplied by factor again before they are shown.
        CalcLogAxisRange(RE.AxisType, RE.R, LR, factor, ndec);
        int32_t density = 0;
        // The density depends on the number of decades, the axis length in pixels and the spacer.
        // It must be known before the loop, which decides by it which lines and numbers stay.
        LogLabelDensity(RE.LogDyn, ndec, LR, AxisLengthInt(PixMin, PixMax), RE.Spacer, density);
        TIntegerVector tags(AxisTickCapacity, 0), indexes(AxisTickCapacity, 0);
        CalcLogDecadeGridValues(RE.AxisType, RE.Step.Log, LR, ndec, PixMin, PixMax, Dir, count, full, values, &pixels,
                                &tags, &indexes, &pos);
        for (int32_t i = 0; i < count; ++i) {
            bool showLine = false, showLabel = false;
            // Lines and numbers are thinned separately: a hidden line drops the whole tick, while
            // a line without a number is kept with DoLegend off.
            LogGridLineVisibility(density, tags[i], indexes[i], ndec, showLine, showLabel);
            if (!showLine) continue;
            // The tag also serves as the count of decimals, but only while the values are
            // unscaled. With factor 1 and tag 2 the label gets two decimals; with factor 1000 a
            // value of 2 becomes 2000 and the tag is -1, which keeps the record's decimals.
            T.push_back({factor * values[i], pixels[i], pos[i], LogLevelToGridLevel(tags[i]), showLabel,
                         factor == 1 ? tags[i] : -1});
        }
        break;
    }
    case tk_Ratio: {
        CalcRatioGridValues(RE.AxisType, RE.R, RE.RR, RE.Step.Ratio, PixMin, PixMax, Dir, count, full, values,
                            &pixels, &pos);
        for (int32_t i = 0; i < count; ++i)
            T.push_back({values[i], pixels[i], pos[i], RatioGridLevel(values[i], RE.Step.Ratio), true, -1});
        break;
    }
    case tk_Date: {
        TGridLevelTypeArr levels(AxisTickCapacity, glt_Main);
        CalcDateGridValues(RE.R, PixMin, PixMax, Dir, count, full, values, &pixels, &levels);
        // The levels come from the date grid itself instead of being derived from a step, and no
        // unrounded position is available.
        for (int32_t i = 0; i < count; ++i) T.push_back({values[i], pixels[i], 0.0, levels[i], true, -1});
        break;
    }
    default: break;
    }
    // The flag is only raised here and not lowered, so a run that fits does not hide an earlier
    // overflow reported through the same flag.
    if (full) GridError = true;
}

/// Hands every tick to aPlace, with the decimals of a decade tick set first.
template <class F>
void PlaceTicks(const TAxisTicks& T, TGraphRangeRec& RE, F aPlace)
{
    for (const TAxisTick& t : T) {
        // Changes RE itself. The callback must format with this same record, as the callers do by
        // capturing it by reference, or the number would show the decimals of an earlier tick.
        if (t.DecadeTag >= 0) RE.DeciUnits.D = t.DecadeTag;
        aPlace(t);
    }
}

/// The radial pixel interval of a polar graph.
void PolarRadiusInterval(const T4Point& Pol, double& PixMin, double& PixMax)
{
    // The innermost 2 percent of the radius stay free around the centre, as in Layout_PolarAngles:
    // a radius of 200 gives the interval 4 to 200.
    PixMin = 0.02 * Pol.R0;
    PixMax = Pol.R0;
}

/// The automatic range of an abscissa or ordinate: the axis type and step fit
/// to RangeData (adjusted against the previous range) and the range taken;
/// without valid data only type and step fit to the current range.
template <class Axis>
void SetAxisAutoRange(Axis& aAxis, TMaximizingTypes MaxType, const TMinMaxRec& RangeData)
{
    TGraphRangeRec rr;
    // The return value is left aside on purpose of the flow below: the record is filled even when
    // its range is invalid, and both branches test the ranges themselves.
    aAxis.Get_GraphRangeRec(rr);
    // Tested as a linear range, because the axis type may still be changed to suit the data in the
    // next step.
    if (IsValidRange(RangeData, dat_lin)) {
        if (AdjustAxisTypeToRange(RangeData, rr.AxisType)) aAxis.Set_AxisType(rr.AxisType);
        // Must be kept before rr.R is overwritten, since AdjustAutoRange compares the new range
        // with the one shown until now.
        const TMinMaxRec prev = rr.R;
        rr.R = RangeData;
        CalcGraphRangeRaster(rr);
        aAxis.Set_Step(rr.Step);
        if (IsValidRange(prev, rr.AxisType)) AdjustAutoRange(MaxType, rr.AxisType, prev, rr.RR);
        // Set_Range checks and splits by the current axis type, so the type has to be set before
        // this call. It also pushes the old range to the memory, which lets Reset_Range undo an
        // automatic range.
        aAxis.Set_Range(rr.RR);
    } else if (IsValidRange(rr.R, dat_lin)) {
        if (AdjustAxisTypeToRange(rr.R, rr.AxisType)) aAxis.Set_AxisType(rr.AxisType);
        CalcGraphRangeRaster(rr);
        aAxis.Set_Step(rr.Step);
    }
}

/// Widens the stored range and log gap of an axis one step when they make a
/// valid range.
template <class Axis>
void WidenStoredRange(Axis& aAxis, TMinMaxRec& aRange, TMinMaxRec& aLogGap)
{
    // Works on copies, so an invalid range leaves the axis untouched. The result is written
    // straight to the fields without a push, so Reset_Range does not step back over a widening.
    const TAxisTypes t = aAxis.Get_AxisType();
    TMinMaxRec r, g;
    aAxis.Get_RangeOrg(r, g);
    if (!IsValidRange(RangeWithLogGap(t, r, g), t)) return;
    WidenAxisRange(t, r, g);
    aRange = r;
    aLogGap = g;
}

} // namespace

// ================================================================ TWAxisBase

TWAxisBase::TWAxisBase(TWGraph_Base* aGraph, TGraphAxisTypes aGraphAxisType)
    : FGraph(aGraph), FGraphAxisType(aGraphAxisType)
{
}

// A restricted axis reports dat_lin whatever FAxisType holds, so callers should ask here and not
// read the field.
TAxisTypes TWAxisBase::Get_AxisType() const { return FAxisLinOnly ? dat_lin : FAxisType; }

// On a restricted axis the requested type is lost, not remembered for later.
void TWAxisBase::Set_AxisType(TAxisTypes Value) { FAxisType = FAxisLinOnly ? dat_lin : Value; }

void TWAxisBase::Set_LinOnlyAxis(bool Value)
{
    (void)Value; // the restriction is never lifted
    FAxisLinOnly = true;
}

void TWAxisBase::AssignProperties(TWAxisBase* Source)
{
    // The source's stream goes into a scratch stream that is dropped again;
    // the receiver keeps all its settings.
    if (!Source) return;
    auto scratch = TWStreamer::Create_Memory();
    Source->StreamWriter(*scratch);
}

// The style belongs to the graph, so whatever an axis changes in it, as StreamReader does, holds
// for the whole graph. The graph pointer is used unchecked and must be valid.
TGraphStyle_Layout& TWAxisBase::Get_LayoutStyle() const { return FGraph->Get_LayoutStyle(); }

TGraphTypes TWAxisBase::Get_GraphType() const { return FGraph->Get_GraphType(); }

bool TWAxisBase::IsPolar() const { return Get_GraphType() == gt_Polar; }

TGridStyleTypes TWAxisBase::Get_GridStyle() const { return FGraph->Get_GridStyle(); }

// Fill aRec with initial values before the call: where the style has no slot for this axis, such
// as the x axis of a polar graph, the record comes back unchanged.
void TWAxisBase::Get_DefaultRange(TGraphTypes aGraphType, TStyleRangeRec& aRec) const
{
    Get_LayoutStyle().Get_DefaultRangeAxis(aGraphType, FGraphAxisType, aRec);
}

void TWAxisBase::Get_DefaultIsoGrid(TGraphTypes aGraphType, TIsoGridRec& aRec) const
{
    Get_LayoutStyle().Get_DefaultIsoGrid(aGraphType, FGraphAxisType, aRec);
}

// The record is filled in either case; the result only says whether its range is valid for its
// axis type. The layout methods stop on false, whereas SetAxisAutoRange goes on with the record.
bool TWAxisBase::Get_GraphRangeRec(TGraphRangeRec& aRec) const
{
    switch (FGraphAxisType) {
    case gar_xAxis: FGraph->Get_xRangeEx(aRec); break;
    case gar_yAxis: FGraph->Get_yRangeEx(aRec); break;
    case gar_zLAxis: FGraph->Get_zLRangeEx(aRec); break;
    case gar_zRAxis: FGraph->Get_zRRangeEx(aRec); break;
    default: InitGraphRangeRec(aRec); break;
    }
    return IsValidRange(aRec.R, aRec.AxisType);
}

void TWAxisBase::StreamWriter(TWStreamer& S)
{
    const TGraphTypes gt = Get_GraphType();
    TGraphLegendFormatRec f;
    FGraph->Get_LegendFormat(f, FGraphAxisType, false);
    // Fields and order must match StreamReader. Decimals, unit, grid style and legend text really
    // belong to the layout style; they are repeated for older readers, and a block of this version
    // does not put them back into the style.
    S.WriteBegin(6);
    S.WriteType(gt);
    S.WriteType(FPolarType);
    S.WriteInt(IsAxisLog(FAxisType) ? 1 : 0); // for older readers
    S.WriteInt(f.DeciUnits.D);
    S.WriteBoolean(FRangeShifting);
    S.WriteType(f.DeciUnits.U);
    S.WriteDummyBytes(1);
    S.WriteType(Get_LayoutStyle().FGrid.GridStyles[gt]);
    S.WriteString(f.LegendStr);
    S.WriteZahl(FLigShift);
    S.WriteType(FAxisType);
    S.WriteDummyBytes(1);
    S.WriteEnd();
}

void TWAxisBase::StreamReader(TWStreamer& S)
{
    TGraphTypes gt = Get_GraphType();
    TGraphLegendFormatRec f;
    FGraph->Get_LegendFormat(f, FGraphAxisType, false);
    // Style settings are read into locals that start with the current values. They reach the style
    // only through the version checks below, so reading a new block does not overwrite it.
    int32_t oldLog = 0, deci = f.DeciUnits.D;
    TUnitTypes unit = f.DeciUnits.U;
    TGridStyleTypes gs = Get_LayoutStyle().FGrid.GridStyles[gt];
    QString legend;

    const int32_t v = S.ReadBegin(6);
    S.ReadEnum(gt, GraphTypeCount);
    S.ReadEnum(FPolarType, PolarTypeCount);
    S.ReadInt(oldLog);
    S.ReadInt(deci);
    S.ReadBoolean(FRangeShifting);
    S.ReadEnum(unit, UnitTypeCount);
    S.ReadDummyBytes(1, 2);
    S.ReadEnum(gs, GridStyleCount);
    S.ReadString(legend);
    S.ReadZahl(FLigShift, 4);
    S.ReadEnum(FAxisType, AxisTypeCount, 5);
    S.ReadDummyBytes(1, 6);
    S.ReadEnd();

    // Up to version 4 the axis block was the source for graph type, unit and legend text, and the
    // axis type was a mere flag: 1 stands for dat_log, anything else for dat_lin. The format is
    // fetched again after the graph type is set, because formats are kept per graph type.
    if (v <= 4) {
        FGraph->Set_GraphType(gt);
        FAxisType = oldLog == 1 ? dat_log : dat_lin;
        FGraph->Get_LegendFormat(f, FGraphAxisType, false);
        f.DeciUnits.U = unit;
        f.LegendStr = legend;
        // a damaged count of decimals cannot ask for more than a double shows
        if (v <= 2) f.DeciUnits.D = std::clamp<int32_t>(deci, 0, 15);
        Get_LayoutStyle().Set_LegendFormat(gt, FGraphAxisType, f);
    }
    // Newer blocks carry the grid style too, but there the layout style's own entry counts.
    if (v <= 2) Get_LayoutStyle().FGrid.GridStyles[gt] = gs;
    // Comes last so that the restriction also overrides a logarithmic type taken from the old flag
    // above.
    if (FAxisLinOnly) FAxisType = dat_lin;
}

// ================================================================ TWAxisX

TWAxisX::TWAxisX(TWGraph_Base* aGraph) : TWAxisBase(aGraph, gar_xAxis) {}

// Completes the stored pair before copying it, so that even this getter can alter the axis; the
// other methods take the range from here to get both parts filled.
void TWAxisX::Get_RangeOrg(TMinMaxRec& aRange, TMinMaxRec& aLogGap)
{
    CompleteLogGap(FRange, FLogGap);
    aRange = FRange;
    aLogGap = FLogGap;
}

TMinMaxRec TWAxisX::Get_Range()
{
    // The range of a polar angle follows from the polar type alone; the stored range is not
    // consulted.
    if (IsPolar()) return PolarAngleRange(FPolarType);
    TMinMaxRec r, g;
    Get_RangeOrg(r, g);
    return RangeWithLogGap(Get_AxisType(), r, g);
}

void TWAxisX::Push_PrevRange()
{
    TMinMaxRec r, g;
    Get_RangeOrg(r, g);
    PushMemory(FPrevRanges, FPrevLogGaps, r, g);
}

void TWAxisX::Pop_PrevRange() { PopMemory(Get_AxisType(), FPrevRanges, FPrevLogGaps, FRange, FLogGap); }

void TWAxisX::Set_Range(const TMinMaxRec& Value)
{
    const TAxisTypes t = Get_AxisType();
    // An invalid range is ignored without notice. An unchanged one is ignored too, so that
    // repeated calls do not fill the memory with equal entries.
    if (!IsValidRange(Value, t) || !RangeDiffers(t, Value, FRange, FLogGap)) return;
    // The push has to precede the split, which overwrites the very fields that are to be
    // remembered.
    Push_PrevRange();
    SplitRangeToLogGap(t, Value, FRange, FLogGap);
}

// Goes back one range. The range given up is not recorded: after A and then B were set, this
// returns to A and B is gone.
void TWAxisX::Reset_Range() { Pop_PrevRange(); }

void TWAxisX::Reset_PrevRange()
{
    TMinMaxRec r, g;
    Get_RangeOrg(r, g);
    ResetMemory(FPrevRanges, FPrevLogGaps, r, g);
}

void TWAxisX::Set_AutoRange(TMaximizingTypes MaxType, const TMinMaxRec& RangeData)
{
    SetAxisAutoRange(*this, MaxType, RangeData);
}

void TWAxisX::IncreaseRange()
{
    // The angles are fixed by the polar type, so there is nothing to widen.
    if (IsPolar()) return;
    WidenStoredRange(*this, FRange, FLogGap);
}

void TWAxisX::ApplyStyleRange(bool aSeedMemory, bool aPolarOnlyWhenSet)
{
    TStyleRangeRec rec;
    // Needed because the style leaves the record as it is when it has no default for this axis and
    // graph type.
    InitStyleRangeRec(rec);
    if (FAxisLinOnly) rec.AxisType = dat_lin;
    Get_DefaultRange(Get_GraphType(), rec);
    const TGraphStyle_Layout& style = Get_LayoutStyle();
    // Initialize takes the style's polar type unconditionally; Assign_Style_DefRange takes it only
    // when the style really carries one, so a polar type chosen earlier survives.
    if (!aPolarOnlyWhenSet || style.Has_PolarType()) FPolarType = style.Get_PolarType();
    FAxisType = rec.AxisType;
    SplitRangeToLogGap(rec.AxisType, rec.Range, FRange, FLogGap);
    // Only the newest entry is replaced. Older entries stay, and the range replaced by the style
    // is not pushed.
    if (aSeedMemory) {
        FPrevRanges[0] = FRange;
        FPrevLogGaps[0] = FLogGap;
    }
    FStep = rec.Step;
    FLigShift = rec.LigShift;
}

void TWAxisX::Initialize(TGraphTypes aGraphType)
{
    (void)aGraphType; // the graph's current type decides
    ApplyStyleRange(true, false);
}

// Leaves the memory alone, so Reset_Range afterwards returns to an entry from before the style was
// applied.
void TWAxisX::Assign_Style_DefRange() { ApplyStyleRange(false, true); }

void TWAxisX::StreamWriter(TWStreamer& S)
{
    TWAxisBase::StreamWriter(S);
    // The x axis has a block of its own after the base block, with a separate version number. The
    // linear step and rounding mode lead it, and the whole step record follows for readers of
    // version 5.
    S.WriteBegin(5);
    S.WriteZahl(FStep.Lin);
    S.WriteType(FStep.RoundingMode);
    S.WriteRange(FRange);
    WriteAxisPrevRangeArr(S, FPrevRanges);
    S.WriteRange(FLogGap);
    WriteAxisPrevRangeArr(S, FPrevLogGaps);
    WriteGraphStepRec(S, FStep);
    S.WriteEnd();
}

void TWAxisX::StreamReader(TWStreamer& S)
{
    // The base block comes first in the stream and also supplies FAxisType, which the octave
    // conversion at the end depends on.
    TWAxisBase::StreamReader(S);
    const int32_t v = S.ReadBegin(5);
    S.ReadZahl(FStep.Lin);
    S.ReadEnum(FStep.RoundingMode, RoundingModeCount);
    S.ReadRange(FRange);
    ReadAxisPrevRangeArr(S, FPrevRanges);
    S.ReadDummyBytes(4, 2, 2);
    S.ReadRange(FLogGap, 4);
    // Log gaps exist from version 4 and the full step record from version 5; for older blocks the
    // members keep the values they had.
    if (S.InVersionWindow(4, 0)) ReadAxisPrevRangeArr(S, FPrevLogGaps);
    if (S.InVersionWindow(5, 0)) ReadGraphStepRec(S, FStep);
    S.ReadEnd();

    // older logarithmic abscissas in octave bands
    const TStyleOldAxisCompatibilityRec& c = Get_LayoutStyle().FCompatibility;
    // Older files stored octave bands as a logarithmic axis plus a setting that now sits in the
    // style's compatibility record. With gla_oct_3, for example, the axis becomes dat_oct with the
    // step gsl_oct3.
    if (v <= 4 && FAxisType == dat_log && c.Applicable && c.LogAbscType != gla_Continuous) {
        const TGraphStepLogTypes oct = OldLogAbscToStep(c.LogAbscType);
        if (oct != gsl_None) {
            FAxisType = dat_oct;
            FStep.Oct = oct;
        }
    }
}

void TWAxisX::CalcAxis()
{
    TWAxisBase::CalcAxis();
    switch (Get_GraphType()) {
    case gt_Cartesian:
    case gt_Contour: {
        TGraphRangeRec rr;
        if (!Get_GraphRangeRec(rr)) return;
        const TTickKind k = TickKindOf(rr.AxisType);
        // Octave ticks come from a table of bands, not from a step, and therefore take a separate
        // route.
        if (k == tk_Octave) {
            Layout_OctaveTicks(rr);
            return;
        }
        if (k == tk_None) return;
        TAxisTicks ticks;
        // The last number before the ticks tells the direction: 0 for the horizontal axis and the
        // polar radius, 1 for vertical axes.
        CalcTicks(k, rr, rr.GR.Left, rr.GR.Right, 0, ticks, FGridError);
        PlaceTicks(ticks, rr, [&](const TAxisTick& t) {
            FGraph->SizeAxis_Horiz(rr, t.Value, t.Pix, t.Level, t.DoLegend);
        });
        return;
    }
    case gt_Polar: Layout_PolarAngles(FGraph->Get_PolarData()); return;
    case gt_Ballon: return;
    }
}

void TWAxisX::Layout_OctaveTicks(TGraphRangeRec& RE)
{
    // One decimal lets band centres such as 31.5 be shown unrounded.
    RE.DeciUnits.D = 1;
    const TOctBandsTypes bands = StepLogToOctBands(RE.Step.Oct);
    TMinMaxRec LR;
    double factor = 1;
    int32_t ndec = 0;
    CalcLogAxisRange(RE.AxisType, RE.R, LR, factor, ndec);
    const double pixMin = RE.GR.Left, pixMax = RE.GR.Right;
    const double span = std::fabs(LR.max - LR.min);
    // Written so that a span that is not a number fails as well; a span of zero would divide by
    // zero below.
    if (!(span > 0) || !std::isfinite(span)) return;
    const double perDecade = (pixMax - pixMin) / span;
    // LR belongs to the range divided by factor: band frequencies are divided alike
    const double logFactor = std::log10(factor);

    int32_t i1 = -1, i2 = -1;
    if (RE.AxisType == dat_oct) {
        i1 = OctBandIndexAtOrBelow(bands, RE.R.min);
        i2 = OctBandIndexAtOrAbove(bands, RE.R.max);
    } else if (RE.AxisType == dat_one) {
        // On the negative axis the limits are mirrored to find the bands: a range of -8000 to -100
        // looks up 100 for the first band and 8000 for the last.
        i1 = OctBandIndexAtOrBelow(bands, -RE.R.max);
        i2 = OctBandIndexAtOrAbove(bands, -RE.R.min);
    }
    // A negative index means that no band was found on that side, so the loop starts or ends with
    // the table itself.
    if (i1 < 0) i1 = OctBandFirstIndex(bands);
    if (i2 < 0) i2 = OctBandLastIndex(bands);
    const bool negative = RE.AxisType == dat_one;

    // Keeps the drawn ticks, because only after the whole loop is it known whether one of them
    // received a number.
    struct TBandTick
    {
        double Value;
        int32_t Pix;
    };
    std::vector<TBandTick> placed;
    bool anyLabel = false;
    for (int32_t i = i1; i <= i2; ++i) {
        const double freq = OctBandCenterFreq(bands, i);
        // With factor 1000, LR.min 0 and 200 pixels per decade, a band at 2000 lies at (3.301 - 3
        // - 0) * 200, about 60 pixels from the left.
        const double d = (Log10Safe(freq) - logFactor - LR.min) * perDecade;
        int32_t pix = 0;
        // The search took the bands at or beyond both limits, so the outer ones can fall off the
        // axis; they are dropped here.
        if (!IsIntRange(d) || !GridValueToPixel(RE.AxisType, 0, pixMin, pixMax, d, pix)) continue;
        const double value = negative ? -freq : freq;
        // Only bands found in the whole-octave table get a main line and a number; the finer ones
        // in between become sub lines without one.
        const bool inner = OctBandIndexOfFreq(oct_1, std::fabs(freq)) >= 0;
        anyLabel = anyLabel || inner;
        FGraph->SizeAxis_Horiz(RE, value, pix, inner ? glt_Main : glt_Sub1, inner);
        placed.push_back({value, pix});
    }
    if (anyLabel) return;
    // no band lies in the whole-octave bands: every band tick gets a number
    TDrawAxisLegendList* legends = FGraph->Get_DrawAxisLegendList();
    // The lines are already placed at this point, so without a legend list just the numbers are
    // missing.
    if (!legends) return;
    for (const TBandTick& b : placed)
        legends->AddNumLegend(b.Pix, RE.NLR.Bottom, 0, FGraphAxisType, glt_Sub1, FormatAxisValue(RE, b.Value, 1),
                              false);
}

void TWAxisX::Layout_PolarAngles(const T4Point& Pol)
{
    // Thirteen spokes cover a half circle. Spoke k stands at 90 + 15 * k degrees, so k = -6 points
    // right, 0 up and 6 left, and the label shows 15 * k.
    constexpr double step = WConst::Pi / 2 / 6; // 15 degrees
    const int32_t sp = FGraph->Get_Spacer();
    const double half = sp * 0.5;
    const double r = Pol.R0;
    const int32_t X0 = Pol.X0(), Y0 = Pol.Y0();
    auto rnd = [](double x) { return static_cast<int32_t>(RoundHalfEven(x)); };
    const int32_t t = rnd(r * 0.02);
    const int32_t ri = Pol.R0;
    const bool isTick = HasGridTicks(Get_GridStyle());
    // Indexed by the grid level below, so the order must follow the values of glt_Main, glt_Sub1
    // and glt_Sub2. An entry may be null and is tested before use.
    TDrawGridList* lists[3] = {FGraph->Get_DrawGridList_Main(), FGraph->Get_DrawGridList_Sub1(),
                               FGraph->Get_DrawGridList_Sub2()};
    TDrawAxisLegendList* legends = FGraph->Get_DrawAxisLegendList();

    // With a tick grid the main directions still get solid lines from the inner 2 percent to the
    // rim: four in a full circle, only the vertical one in a half circle. Pixel y grows downwards,
    // so Y0 - ri is the top.
    if (isTick && lists[0]) {
        const bool full = Pol.PolarType == dpt_Full;
        if (full) {
            lists[0]->Add_Line(X0 - t, Y0, X0 - ri, Y0, gtt_Line, false);
            lists[0]->Add_Line(X0 + t, Y0, X0 + ri, Y0, gtt_Line, false);
        }
        if (full || Pol.PolarType == dpt_SemiHi) lists[0]->Add_Line(X0, Y0 - t, X0, Y0 - ri, gtt_Line, false);
        if (full || Pol.PolarType == dpt_SemiLo) lists[0]->Add_Line(X0, Y0 + t, X0, Y0 + ri, gtt_Line, false);
    }

    for (int k = -6; k <= 6; ++k) {
        const double a = WConst::Pi / 2 + k * step;
        const double c = std::cos(a), s = std::sin(a);
        // Spokes at 0 and 90 degrees are main lines, those at 30 and 60 first sub lines and the
        // odd multiples of 15 second sub lines.
        const TGraphGridLevelTypes level =
            (k == 0 || std::abs(k) == 6) ? glt_Main : (k % 2 == 0 ? glt_Sub1 : glt_Sub2);
        if (FGraph->IsGridLineVisible(level) && lists[level])
            lists[level]->Add_Radial(Pol, c, s, rnd(0.02 * r * c), rnd(0.02 * r * s), rnd(r * c), rnd(r * s), isTick);

        // Numbers stand at each 30 degrees, on even k only.
        if (!legends || k % 2 != 0) continue;
        const int32_t align = k < 0 ? 0 : (k == 0 ? 6 : 2);
        // Pushes the number outwards by half a spacer: with radius 200 and spacer 10 the number at
        // k = -6 is anchored 205 pixels right of the centre.
        const int32_t x = X0 + rnd(r * c + c * half);
        const int32_t deg = std::abs(15 * k);
        if (Pol.PolarType == dpt_Full || Pol.PolarType == dpt_SemiHi) {
            // The distance grows towards the top: with radius 200 and spacer 10 it is 200 + 10 + 5
            // = 215 pixels above the centre at k = 0, but only 5 at the horizontal ends.
            const int32_t y = Y0 - rnd(r * s + std::fabs(s) * sp + half);
            const QString sign = k < 0 ? QStringLiteral("-") : (k == 0 ? QString() : QStringLiteral("+"));
            legends->AddNumLegend(x, y, align, gar_xAxis, glt_Main, sign + QString::number(deg) + QChar(0x00B0),
                                  false);
        }
        // The lower half counts on to 180: k = 2 gives +150 and k = 0 gives +/-180. In a full
        // circle the ends at k = -6 and 6 are skipped because the upper half has already labelled
        // them with 90.
        if (Pol.PolarType == dpt_SemiLo || (Pol.PolarType == dpt_Full && std::abs(k) != 6)) {
            const int32_t y = Y0 + rnd(r * s + std::fabs(s) * half - sp * 0.25);
            const QString sign = k < 0 ? QStringLiteral("-") : (k == 0 ? QStringLiteral("+/-") : QStringLiteral("+"));
            legends->AddNumLegend(x, y, align, gar_xAxis, glt_Main,
                                  sign + QString::number(180 - deg) + QChar(0x00B0), false);
        }
    }
}

// ================================================================ TWAxisY

TWAxisY::TWAxisY(TWAxisX* aXAxis, TWGraph_Base* aGraph) : TWAxisBase(aGraph, gar_yAxis), FXAxis(aXAxis)
{
    // Makes the link mutual, so the x axis knows its ordinate; the x axis itself may be absent.
    if (FXAxis) FXAxis->Set_YAxis(this);
}

void TWAxisY::Get_RangeOrg(TMinMaxRec& aRange, TMinMaxRec& aLogGap)
{
    CompleteLogGap(FRange, FLogGap);
    aRange = FRange;
    aLogGap = FLogGap;
}

namespace {

/// The shown range of an ordinate, kept at the iso factor to the x axis when
/// its iso grid is on (the factor is measured and stored first when not set).
TMinMaxRec IsoShownRange(TWGraph_Base* aGraph, TWAxisX* aXAxis, TAxisTypes t, const TMinMaxRec& shown,
                         TIsoGridRec& Iso)
{
    // Without an iso mode, an x axis or a valid x range there is nothing to couple to, and the
    // ordinate's own range is shown.
    if (Iso.Mode == ism_off || !aXAxis) return shown;
    const TMinMaxRec xr = aXAxis->Get_Range();
    const TAxisTypes xt = aXAxis->Get_AxisType();
    if (!IsValidRange(xr, xt)) return shown;
    const TWHRec wh = aGraph->Get_GraphRectSize();
    const QPoint size(wh.W, wh.H);
    // Iso refers to the axis's own record. The first call with no factor set measures it from the
    // present ranges and picture size, stores it and returns the range unchanged; later calls
    // derive the range from the x axis by that factor.
    if (IsoFactorSet(xt, t, Iso)) return IsoRangeFromX(xt, t, xr, shown, size, Iso);
    CalcIsoFactor(xt, t, xr, shown, size, Iso);
    return shown;
}

} // namespace

TMinMaxRec TWAxisY::Get_Range()
{
    const TAxisTypes t = Get_AxisType();
    TMinMaxRec r, g;
    Get_RangeOrg(r, g);
    return IsoShownRange(FGraph, FXAxis, t, RangeWithLogGap(t, r, g), FIsoGrid);
}

void TWAxisY::Set_Range(const TMinMaxRec& Value)
{
    const TAxisTypes t = Get_AxisType();
    // Compared with the stored range, not with the one shown under an iso grid. While the iso
    // factor rules, a newly set range is stored, though Get_Range may return another.
    if (!IsValidRange(Value, t) || !RangeDiffers(t, Value, FRange, FLogGap)) return;
    TMinMaxRec r, g;
    Get_RangeOrg(r, g);
    PushMemory(FPrevRanges, FPrevLogGaps, r, g);
    SplitRangeToLogGap(t, Value, FRange, FLogGap);
}

void TWAxisY::Reset_Range() { PopMemory(Get_AxisType(), FPrevRanges, FPrevLogGaps, FRange, FLogGap); }

void TWAxisY::Reset_PrevRange()
{
    TMinMaxRec r, g;
    Get_RangeOrg(r, g);
    ResetMemory(FPrevRanges, FPrevLogGaps, r, g);
}

void TWAxisY::Set_AutoRange(TMaximizingTypes MaxType, const TMinMaxRec& RangeData)
{
    SetAxisAutoRange(*this, MaxType, RangeData);
}

void TWAxisY::IncreaseRange()
{
    // Under an iso grid the shown ordinate is derived from the x axis, so widening the x axis is
    // what widens both; without an x axis nothing happens.
    if (FIsoGrid.Mode != ism_off) {
        if (FXAxis) FXAxis->IncreaseRange();
        return;
    }
    WidenStoredRange(*this, FRange, FLogGap);
}

void TWAxisY::ApplyStyleRange(bool aSeedMemory)
{
    TStyleRangeRec rec;
    InitStyleRangeRec(rec);
    if (FAxisLinOnly) rec.AxisType = dat_lin;
    const TGraphTypes gt = Get_GraphType();
    Get_DefaultRange(gt, rec);
    FAxisType = rec.AxisType;
    SplitRangeToLogGap(rec.AxisType, rec.Range, FRange, FLogGap);
    if (aSeedMemory) {
        FPrevRanges[0] = FRange;
        FPrevLogGaps[0] = FLogGap;
    }
    FStep = rec.Step;
    FLigShift = rec.LigShift;
    // Starts from a fresh record, so an iso grid set earlier does not linger when the style has no
    // default for this graph type.
    TIsoGridRec iso;
    InitIsoGridRec(iso);
    Get_DefaultIsoGrid(gt, iso);
    FIsoGrid = iso;
}

void TWAxisY::Initialize(TGraphTypes aGraphType)
{
    (void)aGraphType; // the graph's current type decides
    ApplyStyleRange(true);
}

void TWAxisY::Assign_Style_DefRange() { ApplyStyleRange(false); }

void TWAxisY::StreamWriter(TWStreamer& S)
{
    TWAxisBase::StreamWriter(S);
    S.WriteBegin(5);
    S.WriteZahl(FStep.Lin);
    S.WriteType(FStep.RoundingMode);
    S.WriteRange(FRange);
    WriteAxisPrevRangeArr(S, FPrevRanges);
    S.WriteRange(FLogGap);
    WriteAxisPrevRangeArr(S, FPrevLogGaps);
    WriteGraphStepRec(S, FStep);
    WriteIsoGridRec(S, FIsoGrid);
    S.WriteEnd();
}

void TWAxisY::StreamReader(TWStreamer& S)
{
    TWAxisBase::StreamReader(S);
    S.ReadBegin(5);
    S.ReadZahl(FStep.Lin);
    S.ReadEnum(FStep.RoundingMode, RoundingModeCount);
    S.ReadRange(FRange);
    ReadAxisPrevRangeArr(S, FPrevRanges);
    S.ReadDummyBytes(4, 2, 2);
    S.ReadRange(FLogGap, 4);
    if (S.InVersionWindow(4, 0)) ReadAxisPrevRangeArr(S, FPrevLogGaps);
    // The step record and the iso grid came together with version 5; with older blocks both keep
    // their values, apart from the linear step and rounding mode read above.
    if (S.InVersionWindow(5, 0)) {
        ReadGraphStepRec(S, FStep);
        ReadIsoGridRec(S, FIsoGrid);
    }
    S.ReadEnd();
}

void TWAxisY::CalcAxis()
{
    TWAxisBase::CalcAxis();
    TGraphRangeRec rr;
    if (!Get_GraphRangeRec(rr)) return;
    const TTickKind k = TickKindOf(rr.AxisType);
    // Octave bands are laid out on the x axis only, so an ordinate of that kind stays without
    // ticks. Date ticks are accepted here, unlike on the value axes.
    if (k == tk_None || k == tk_Octave) return;
    TAxisTicks ticks;
    CalcTicks(k, rr, rr.GR.Top, rr.GR.Bottom, 1, ticks, FGridError);
    PlaceTicks(ticks, rr,
               [&](const TAxisTick& t) { FGraph->SizeAxis_VertLeft(rr, t.Value, t.Pix, t.Level, t.DoLegend); });
}

// ================================================================ TWAxisZ

TWAxisZ::TWAxisZ(TWAxisX* aXAxis, TWGraph_Base* aGraph, TGraphAxisTypes aGraphAxisType)
    : TWAxisBase(aGraph, aGraphAxisType), FXAxis(aXAxis), FCurveDataList(std::make_unique<TCurveDataListGraph>(aGraph))
{
    // Scaling is kept per Bode type, so each slot needs a defined state before the graph switches
    // to a type that no style or stream has set.
    for (TGraphStepRec& s : FSteps) InitGraphStepRec(s);
    for (TIsoGridRec& g : FIsoGrids) InitIsoGridRec(g);
    FAxisTypes.fill(dat_lin);
}

TWAxisZ::~TWAxisZ() = default;

void TWAxisZ::Get_RangeOrg_Bode(TBodeTypes aBodeType, TMinMaxRec& aRange, TMinMaxRec& aLogGap)
{
    CompleteLogGap(FRanges[aBodeType], FLogGaps[aBodeType]);
    aRange = FRanges[aBodeType];
    aLogGap = FLogGaps[aBodeType];
}

TMinMaxRec TWAxisZ::Get_Range_Bode(TBodeTypes aBodeType)
{
    // Looks up the type of the requested kind rather than FAxisType, which belongs to the kind now
    // shown and may differ.
    const TAxisTypes t = FAxisLinOnly ? dat_lin : FAxisTypes[aBodeType];
    TMinMaxRec r, g;
    Get_RangeOrg_Bode(aBodeType, r, g);
    return IsoShownRange(FGraph, FXAxis, t, RangeWithLogGap(t, r, g), FIsoGrids[aBodeType]);
}

void TWAxisZ::Push_PrevRange_Bode(TBodeTypes aBodeType)
{
    TMinMaxRec r, g;
    Get_RangeOrg_Bode(aBodeType, r, g);
    // The memory is a matrix of entries by Bode type; the column views let the same rotation work
    // on one type without moving the others.
    TMemColumn R{FPrevRanges, aBodeType}, G{FPrevLogGaps, aBodeType};
    PushMemory(R, G, r, g);
}

void TWAxisZ::Set_Range_Bode(TBodeTypes aBodeType, const TMinMaxRec& Value)
{
    const TAxisTypes t = FAxisLinOnly ? dat_lin : FAxisTypes[aBodeType];
    if (!IsValidRange(Value, t) || !RangeDiffers(t, Value, FRanges[aBodeType], FLogGaps[aBodeType])) return;
    Push_PrevRange_Bode(aBodeType);
    SplitRangeToLogGap(t, Value, FRanges[aBodeType], FLogGaps[aBodeType]);
}

void TWAxisZ::Reset_Range()
{
    // Steps back for the shown Bode type only, whereas Reset_PrevRange clears the memory of each
    // type.
    TMemColumn R{FPrevRanges, FBodeType}, G{FPrevLogGaps, FBodeType};
    PopMemory(Get_AxisType(), R, G, FRanges[FBodeType], FLogGaps[FBodeType]);
}

TAxisTypes TWAxisZ::Get_AxisType() const { return FAxisLinOnly ? dat_lin : FAxisTypes[FBodeType]; }

void TWAxisZ::Set_AxisType(TAxisTypes Value)
{
    TWAxisBase::Set_AxisType(Value);
    // FAxisType mirrors the slot of the shown Bode type. Both must change together, because the
    // base stream block writes FAxisType.
    FAxisTypes[FBodeType] = FAxisType;
}

void TWAxisZ::Set_BodeType(TBodeTypes Value)
{
    // Switching loads the axis type remembered for the new kind; ranges, steps and iso grids need
    // no copying since they are looked up by FBodeType.
    FBodeType = Value;
    FAxisType = FAxisLinOnly ? dat_lin : FAxisTypes[Value];
}

void TWAxisZ::Reset_PrevRange()
{
    for (int b = 0; b < BodeTypeCount; ++b) {
        const auto bt = static_cast<TBodeTypes>(b);
        TMinMaxRec r, g;
        Get_RangeOrg_Bode(bt, r, g);
        TMemColumn R{FPrevRanges, bt}, G{FPrevLogGaps, bt};
        ResetMemory(R, G, r, g);
    }
}

bool TWAxisZ::HasValues(bool IgnoreHidden) const { return FCurveDataList->HasValues(IgnoreHidden); }

bool TWAxisZ::IsAmplPhase() const
{
    return FBodeType == btAmplPhase || FBodeType == btMagPhase || FBodeType == btLevelPhase;
}

void TWAxisZ::AutoRange_Values(TMaximizingTypes MaxType, const TGraphRangeRec& zREAxis)
{
    const TCurveDataListGraph& list = *FCurveDataList;
    if (!list.ValidData(false)) return;
    TMinMaxRec xr;
    if (!list.Get_xRange_Show(zREAxis.xAxisType, xr)) return;
    // Limits the search to the part of the abscissa in view, so peaks outside it do not stretch
    // the ordinate.
    ClampToRange(zREAxis.xRange, xr.min);
    ClampToRange(zREAxis.xRange, xr.max);

    double lin = zREAxis.Step.Lin, ratio = zREAxis.Step.Ratio;
    TGraphStepLogTypes logstep = GetStepLogType(zREAxis.AxisType, zREAxis.Step);
    // A fixed span of 0 dB or 0 decades gives no range, so these modes fall back to the full
    // range.
    if ((MaxType == max_Full_FixedLevel && zREAxis.FixeddB == 0) ||
        (MaxType == max_Full_FixedDecades && zREAxis.FixedDecades == 0))
        MaxType = max_Full;

    TGraphRangeRec rr = zREAxis;
    // For a combined type the extrema are sought for its first component; a complex value is taken
    // whole.
    const TBodeTypes bt = zREAxis.BodeType == btComplex ? btComplex : BodeTypeComponent(zREAxis.BodeType, 1);
    if (!list.Get_Extrema(bt, xr, TMinMaxRec{}, false, rr.R)) return;
    // Extrema that do not form a valid range are widened to include zero, so that the following
    // steps have a range to work on.
    if (!IsValidRange(rr.R, dat_lin)) ZeroBasedRange(rr.R);
    if (AdjustAxisTypeToRange(rr.R, rr.AxisType)) Set_AxisType(rr.AxisType);

    const TMinMaxRec result = AutoRangeFromExtrema(MaxType, rr, zREAxis, lin, ratio, logstep);

    // Uses the axis type for checking and splitting, which is why the type was adjusted earlier.
    // The same result goes to the variant with phase, so adding the phase to the display keeps the
    // scaling.
    Set_Range_Bode(bt, result);
    TBodeTypes withPhase = bt;
    if (BodeTypeAddPhase(withPhase)) Set_Range_Bode(withPhase, result);

    SetStepByAxisType(rr.AxisType, lin, ratio, logstep, rr.Step);
    Set_Step(rr.Step);
}

void TWAxisZ::ApplyStyleRange(TGraphTypes aGraphType, bool aSeedMemory)
{
    TStyleRangeRec rec;
    InitStyleRangeRec(rec);
    Get_DefaultRange(aGraphType, rec);
    // The value is used as an array index below. The unsigned cast turns a negative number into a
    // large one, so one comparison rejects both ends and btReal is taken instead.
    FBodeType = static_cast<uint32_t>(rec.BodeType) < static_cast<uint32_t>(BodeTypeCount) ? rec.BodeType : btReal;
    // Has to follow the Bode type, as it writes the slot of the current one. The slot is then used
    // for the split because it already respects the linear restriction.
    Set_AxisType(rec.AxisType);
    const TBodeTypes b = FBodeType;
    SplitRangeToLogGap(FAxisTypes[b], rec.Range, FRanges[b], FLogGaps[b]);
    FSteps[b] = rec.Step;
    if (aSeedMemory) {
        FPrevRanges[0][b] = FRanges[b];
        FPrevLogGaps[0][b] = FLogGaps[b];
    }
    TIsoGridRec iso;
    InitIsoGridRec(iso);
    Get_DefaultIsoGrid(aGraphType, iso);
    FIsoGrids[b] = iso;
}

// Goes by the given graph type, while the x and y axes ask the graph for its current one.
void TWAxisZ::Initialize(TGraphTypes aGraphType) { ApplyStyleRange(aGraphType, true); }

void TWAxisZ::Assign_Style_DefRange() { ApplyStyleRange(Get_GraphType(), false); }

void TWAxisZ::CopyScalingFrom(const TWAxisZ& aSource)
{
    FRanges = aSource.FRanges;
    FPrevRanges = aSource.FPrevRanges;
    FLogGaps = aSource.FLogGaps;
    FPrevLogGaps = aSource.FPrevLogGaps;
    FAxisTypes = aSource.FAxisTypes;
    FIsoGrids = aSource.FIsoGrids;
    FSteps = aSource.FSteps;
    // Comes after the copy of FAxisTypes, from which it loads the axis type. The curves and the
    // link to the x axis are not part of the scaling and stay.
    Set_BodeType(aSource.FBodeType);
    Set_AxisType(aSource.Get_AxisType());
    FLigShift = aSource.FLigShift;
}

void TWAxisZ::StreamWriter(TWStreamer& S)
{
    TWAxisBase::StreamWriter(S);
    TBodeTypes oldBode = FBodeType;
    // Older readers know an amplitude on a logarithmic axis as a magnitude, so the first field
    // holds that form; the real Bode type follows later in the block.
    if ((FBodeType == btAmpl || FBodeType == btAmplPhase) && IsAxisLog(Get_AxisType()))
        oldBode = BodeTypeAmplToMag(FBodeType);
    S.WriteBegin(8);
    S.WriteType(oldBode);
    S.WriteInt(0); // the older scaling indicator
    WriteAxisStepArr(S, FSteps);
    WriteAxisRangeArr(S, FRanges);
    WriteAxisPrevRangeMat(S, FPrevRanges);
    S.WriteBoolean(Get_AxisType() == dat_Po4);
    WriteAxisTypeArr(S, FAxisTypes);
    WriteAxisRangeArr(S, FLogGaps);
    WriteAxisPrevRangeMat(S, FPrevLogGaps);
    S.WriteType(FBodeType);
    WriteIsoGridArr(S, FIsoGrids);
    S.WriteEnd();
}

void TWAxisZ::StreamReader(TWStreamer& S)
{
    TWAxisBase::StreamReader(S);
    TBodeTypes oldBode = FBodeType;
    int32_t oldScaling = 0;
    bool wasPo4 = false;
    const int32_t v = S.ReadBegin(8);
    S.ReadEnum(oldBode, BodeTypeCount);
    S.ReadInt(oldScaling);
    ReadAxisStepArr(S, FSteps);
    ReadAxisRangeArr(S, FRanges);
    ReadAxisPrevRangeMat(S, FPrevRanges);
    S.ReadBoolean(wasPo4, 2);
    S.ReadDummyBytes(48, 3, 3);
    // Remembered because it is needed once more after the block is closed, to decide where the
    // axis type comes from.
    const bool hasTypes = S.InVersionWindow(6, 0);
    if (hasTypes) {
        ReadAxisTypeArr(S, FAxisTypes);
        ReadAxisRangeArr(S, FLogGaps);
        ReadAxisPrevRangeMat(S, FPrevLogGaps);
    }
    S.ReadEnum(FBodeType, BodeTypeCount, 7);
    if (S.InVersionWindow(8, 0)) ReadIsoGridArr(S, FIsoGrids);
    S.ReadEnd();

    // older value axes
    if (v <= 6) FBodeType = oldBode;
    // without stored axis types the shown kind takes the base block's type
    if (!hasTypes) FAxisTypes[FBodeType] = FAxisType;
    const TStyleOldAxisCompatibilityRec& c = Get_LayoutStyle().FCompatibility;
    bool fromMag = false;
    // Runs after the Bode type is settled, since up to version 6 that comes from the first field
    // of the block.
    if (FBodeType == btMag || FBodeType == btMagPhase) {
        // the older form of an amplitude on a logarithmic axis
        const TAxisTypes t = c.Applicable && c.LogOrdiType == glo_LinBinary ? dat_rat : dat_log;
        FBodeType = BodeTypeMagToAmpl(FBodeType);
        FAxisTypes[btAmpl] = t;
        FAxisTypes[btAmplPhase] = t;
        // On a logarithmic axis the lower limit is kept in the gap's max, so the old magnitude
        // minimum moves there.
        FLogGaps[btAmpl].max = FRanges[btMag].min;
        FLogGaps[btAmplPhase].max = FRanges[btMagPhase].min;
        fromMag = true;
    }
    // Blocks written now carry 0 as the old scaling, so this concerns older files only: a value of
    // 2 is turned into an iso grid.
    if (c.Applicable && v <= 8 && oldScaling == 2) {
        TIsoGridRec& iso = FIsoGrids[FBodeType];
        iso.Mode = ism_max;
        // The slope per octave becomes one per decade, which is about 3.32 octaves. For 6 dB per
        // octave a level axis gets about 19.9 dB per decade, an amplitude axis the factor 10 to
        // the power 0.997, about 9.9.
        if (IsBodeLevel(FBodeType))
            iso.yLin_xLog = c.dB_Oct * DecadesToOctaves(1);
        else if (fromMag)
            iso.yLog_xLog = std::pow(10.0, c.dB_Oct * 0.05 * DecadesToOctaves(1));
    }
    if (v <= 5 && wasPo4 && IsPolar()) FAxisTypes[FBodeType] = dat_Po4;
    // Brings FAxisType back in line with the slots, which were written directly above.
    Set_BodeType(FBodeType);
}

void TWAxisZ::CalcAxis_Left()
{
    TGraphRangeRec rr;
    if (!Get_GraphRangeRec(rr)) return;
    const TTickKind k = TickKindOf(rr.AxisType);
    // Octave and date kinds have no layout on a value axis, so nothing is drawn for them.
    if (!IsValueAxisKind(k)) return;
    TAxisTicks ticks;
    CalcTicks(k, rr, rr.GR.Top, rr.GR.Bottom, 1, ticks, FGridError);
    PlaceTicks(ticks, rr,
               [&](const TAxisTick& t) { FGraph->SizeAxis_VertLeft(rr, t.Value, t.Pix, t.Level, t.DoLegend); });
}

void TWAxisZ::CalcAxis_Right(TGraphRightOrdiTypes RightOrdiType)
{
    TGraphRangeRec rr;
    if (!Get_GraphRangeRec(rr)) return;
    const TTickKind k = TickKindOf(rr.AxisType);
    if (!IsValueAxisKind(k)) return;
    TAxisTicks ticks;
    // Takes the vertical limits from GRR, the right axis's rectangle, where the left axis uses GR.
    CalcTicks(k, rr, rr.GRR.Top, rr.GRR.Bottom, 1, ticks, FGridError);
    PlaceTicks(ticks, rr, [&](const TAxisTick& t) {
        FGraph->SizeAxis_OrdiRight_Cartesian(rr, t.Value, t.Pix, RightOrdiType, t.Level, t.DoLegend);
    });
}

void TWAxisZ::CalcAxis_PolarRadius(int32_t aPolA, int32_t aPolB)
{
    TGraphRangeRec rr;
    if (!Get_GraphRangeRec(rr)) return;
    const TTickKind k = TickKindOf(rr.AxisType);
    if (!IsValueAxisKind(k)) return;
    double pmin = 0, pmax = 0;
    PolarRadiusInterval(rr.Pol, pmin, pmax);
    TAxisTicks ticks;
    CalcTicks(k, rr, pmin, pmax, 0, ticks, FGridError);
    // Advances only when the graph reports the tick as placed, so skipped ticks leave no gaps in
    // the numbering.
    int32_t index = 0;
    PlaceTicks(ticks, rr, [&](const TAxisTick& t) {
        if (FGraph->SizeAxis_Ordi_Polar(rr, t.Value, rr.Pol, aPolA, aPolB, index, t.Pix, t.Level, FGraphAxisType,
                                        t.DoLegend))
            ++index;
    });
}

// ================================================================ TWAxisZLR

TWAxisZLR::TWAxisZLR(TWAxisX* aXAxis, TWGraph_Base* aGraph)
    : TWAxisZ(aXAxis, aGraph, gar_zLAxis), ZAxisR(std::make_unique<TWAxisZ>(aXAxis, aGraph, gar_zRAxis))
{
    // The left value axis registers itself with the x axis; the right one is reached through this
    // object and does not register.
    if (aXAxis) aXAxis->Set_YAxis(this);
}

TWAxisZLR::~TWAxisZLR()
{
    ZAxisR.reset();
}

void TWAxisZLR::StreamWriter(TWStreamer& S)
{
    TWAxisZ::StreamWriter(S);
    S.WriteBegin(1);
    // The right axis is nested in this block as a complete stream of its own, so the left axis's
    // data must be finished before.
    ZAxisR->StreamWriter(S);
    S.WriteEnd();
}

void TWAxisZLR::StreamReader(TWStreamer& S)
{
    TWAxisZ::StreamReader(S);
    S.ReadBegin(1);
    ZAxisR->StreamReader(S);
    S.ReadEnd();
}

void TWAxisZLR::AfterLoad()
{
    TWAxisZ::AfterLoad();
    FCurveDataList->AfterLoad();
    ZAxisR->FCurveDataList->AfterLoad();
}

void TWAxisZLR::Initialize(TGraphTypes aGraphType)
{
    TWAxisZ::Initialize(aGraphType);
    ZAxisR->Initialize(aGraphType);
}

void TWAxisZLR::StreamWriter_CurveData(TWStreamer& S)
{
    // Curves are streamed apart from the scaling, left list before right. The reader depends on
    // this order.
    S.WriteBegin(2);
    FCurveDataList->StreamWriter(S);
    ZAxisR->FCurveDataList->StreamWriter(S);
    S.WriteEnd();
}

void TWAxisZLR::StreamReader_CurveData(TWStreamer& S, bool WithID)
{
    S.ReadBegin(2);
    FCurveDataList->StreamReader(S, WithID);
    // Older blocks had four bytes between the two lists; the current writer puts nothing there.
    S.ReadDummyBytes(4, 0, 1);
    ZAxisR->FCurveDataList->StreamReader(S, WithID);
    S.ReadEnd();
}

void TWAxisZLR::Clear_Data()
{
    FCurveDataList->Clear();
    ZAxisR->FCurveDataList->Clear();
}

bool TWAxisZLR::IsThereAnOriginal() const
{
    return FCurveDataList->IsThereAnOriginal() || (ZAxisR && ZAxisR->FCurveDataList->IsThereAnOriginal());
}

bool TWAxisZLR::ValidData(bool AllValid) const
{
    const TCurveDataListGraph& L = *FCurveDataList;
    const TCurveDataListGraph& R = *ZAxisR->FCurveDataList;
    // Without AllValid one side with valid data is enough. With it, an empty side is not held
    // against the other, but two empty sides give false: 3 curves left and none right need only
    // the left list to be valid.
    if (!AllValid) return L.ValidData(false) || R.ValidData(false);
    const int32_t nL = L.Get_NumCurves(), nR = R.Get_NumCurves();
    return nL + nR > 0 && (nL == 0 || L.ValidData(true)) && (nR == 0 || R.ValidData(true));
}

TCurveDataListGraph* TWAxisZLR::Get_CurveDataList(int32_t& GNo) const
{
    TCurveDataListGraph* L = FCurveDataList.get();
    if (L->ValidData(GNo, false)) return L;
    // Curve numbers run on from the left list into the right one: with 3 curves on the left, 4
    // becomes 1 on the right. The caller's GNo is changed even if the result is null.
    GNo -= L->Get_NumCurves();
    TCurveDataListGraph* R = ZAxisR->FCurveDataList.get();
    return R->ValidData(GNo, false) ? R : nullptr;
}

TCurveDataListGraph* TWAxisZLR::Get_CurveDataList(const TCurveDataGraph* aCurve) const
{
    // A null curve counts as a left one.
    return aCurve && aCurve->Get_OrdiLocation() == olt_Right ? Get_CurveDataList_Right() : Get_CurveDataList_Left();
}

void TWAxisZLR::SwapAxis(TCurveDataGraph* aCurve)
{
    if (!aCurve || !aCurve->CanBeDeleted()) return;
    TCurveDataListGraph* L = Get_CurveDataList_Left();
    TCurveDataListGraph* R = Get_CurveDataList_Right();
    TCurveDataListGraph *from = nullptr, *to = nullptr;
    TOrdiLocTypes loc = olt_Left;
    // Membership in the lists decides, not the location noted in the curve; a curve in neither
    // list is left alone.
    if (L->Has_Curve(aCurve)) {
        from = L;
        to = R;
        loc = olt_Right;
    } else if (R->Has_Curve(aCurve)) {
        from = R;
        to = L;
        loc = olt_Left;
    } else {
        return;
    }
    // A curve on a list's shared abscissa cannot leave that list. The curve
    // is taken out first and put back when the other list refuses it, so
    // that exactly one list owns it at any time.
    if (from->HasSharedxAxis()) return;
    from->Remove_Curve(aCurve);
    try {
        to->Add_Curve(aCurve);
    } catch (...) {
        from->Add_Curve(aCurve);
        throw;
    }
    // Set only after the other list has accepted the curve, so after a failed move the old
    // location still holds.
    aCurve->Set_OrdiLocation(loc);
}

void TWAxisZLR::PropertiesToRightYAxis()
{
    // The lock is held until the function returns, so the scaling arrays are copied as one unit.
    // The curves stay on their sides.
    TGlobalLockGuard lock;
    ZAxisR->CopyScalingFrom(*this);
}

void TWAxisZLR::PropertiesToLeftYAxis()
{
    TGlobalLockGuard lock;
    CopyScalingFrom(*ZAxisR);
}

void TWAxisZLR::AutoRange_xAxis(TMaximizingTypes MaxType)
{
    if (!FXAxis) return;
    const TAxisTypes t = FXAxis->Get_AxisType();
    TMinMaxRec rl, rr;
    const bool left = FCurveDataList->ValidData(false) && FCurveDataList->Get_xRange_Show(t, rl);
    const bool right = ZAxisR->FCurveDataList->ValidData(false) && ZAxisR->FCurveDataList->Get_xRange_Show(t, rr);
    // The x axis is shared, so it must cover both sides: 1 to 50 on the left and 10 to 200 on the
    // right give 1 to 200. Without data the zero range is passed on and SetAxisAutoRange tests it.
    TMinMaxRec range{};
    if (left && right) range = {std::min(rl.min, rr.min), std::max(rl.max, rr.max)};
    else if (left) range = rl;
    else if (right) range = rr;
    FXAxis->Set_AutoRange(MaxType, range);
}

bool TWAxisZLR::Get_RangeRecs(TGraphRangeRec& aREL, TGraphRangeRec& aRER) const
{
    FGraph->Get_zLRangeEx(aREL);
    FGraph->Get_zRRangeEx(aRER);
    return IsValidRange(aREL.R, aREL.AxisType) && IsValidRange(aRER.R, aRER.AxisType);
}

void TWAxisZLR::CalcAxis_Cartesian(bool HasLeft, bool HasRight, TGraphRightOrdiTypes RightOrdiType)
{
    // Run for both sides ahead of any layout, whichever of them is shown.
    CalcAxis();
    ZAxisR->CalcAxis();
    if (HasLeft && HasRight) {
        // Uncoupled ordinates each get ticks at round values of their own; coupled ones share the
        // left axis's lines.
        if (RightOrdiType != gro_Coupled) {
            CalcAxis_Left();
            ZAxisR->CalcAxis_Right(RightOrdiType);
        } else {
            Layout_Coupled(false, 0, 0);
        }
    } else if (HasLeft) {
        CalcAxis_Left();
    } else if (HasRight) {
        ZAxisR->CalcAxis_Right(RightOrdiType);
    }
}

void TWAxisZLR::CalcAxis_Polar(bool HasLeft, bool HasRight, int32_t aPolA, int32_t aPolB)
{
    // In a polar graph two value axes are always coupled, since they share the same circles.
    if (HasLeft && HasRight) Layout_Coupled(true, aPolA, aPolB);
    else if (HasLeft) CalcAxis_PolarRadius(aPolA, aPolB);
    else if (HasRight) ZAxisR->CalcAxis_PolarRadius(aPolA, aPolB);
}

void TWAxisZLR::Layout_Coupled(bool aPolar, int32_t aPolA, int32_t aPolB)
{
    TGraphRangeRec L, R;
    // Both ranges must be valid, otherwise neither axis is drawn. From here on the ticks follow
    // the left axis's type and step alone.
    if (!Get_RangeRecs(L, R)) return;
    const TTickKind k = TickKindOf(L.AxisType);
    if (!IsValueAxisKind(k)) return;
    double pmin = 0, pmax = 0;
    int32_t dir = 1;
    if (aPolar) {
        PolarRadiusInterval(L.Pol, pmin, pmax);
        dir = 0;
    } else {
        pmin = L.GR.Top;
        pmax = L.GR.Bottom;
    }
    TAxisTicks ticks;
    CalcTicks(k, L, pmin, pmax, dir, ticks, FGridError);

    double scale = 0, factor = 1, logMin = 0, ligMin = 0, ligK = 0;
    PrepareAxisPixelScale(R.AxisType, pmin, pmax, R.R, R.LigShift, scale, factor, logMin, ligMin, ligK);
    // A decade's decimals suit the right labels only when both axes show the same numbers, that is
    // with a plain logarithmic right axis of equal range.
    const bool rightDecimals = IsAxisLogPlain(R.AxisType) && SameRange(L.R, R.R);
    int32_t index = 0;
    for (const TAxisTick& t : ticks) {
        if (t.DecadeTag >= 0) {
            L.DeciUnits.D = t.DecadeTag;
            if (rightDecimals) R.DeciUnits.D = t.DecadeTag;
        }
        // Asks which right value lies at the left tick. The unrounded position keeps pixel
        // rounding out of the label: on a linear right axis of 0 to 50 over 400 pixels, position
        // 100 gives 12.5.
        const double rv = factor * AxisPixelToValue(L.AxisType, R.AxisType, pmax - pmin, t.Pos, scale, R.R.min,
                                                    logMin, ligMin, ligK, R.LigShift);
        if (aPolar) {
            if (FGraph->SizeAxis_Ordi_Polar(L, R, t.Value, rv, L.Pol, aPolA, aPolB, index, t.Pix, t.Level,
                                            t.DoLegend))
                ++index;
        } else {
            FGraph->SizeAxis_OrdiBoth_Cartesian(L, R, t.Value, rv, t.Pix, t.Level, t.DoLegend);
        }
    }
}
