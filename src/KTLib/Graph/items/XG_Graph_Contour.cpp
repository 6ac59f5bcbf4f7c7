/*
 * Shows a list of curves as a contour map: the curve index runs along y, and z appears as colours,
 * outlines and an optional level legend. Most z settings are arrays indexed by FBodeType, so
 * changing the Bode type switches to another stored set. Setters store values and mark the graph
 * modified; Update_DrawData later renders the map into FGrid, and Paint_Background copies that
 * image. Automatic ranging goes x, y, then z, since the z extrema are taken inside the other two
 * windows. After StreamReader, AfterLoad has to run before the map is drawn.
 */
#include "XG_Graph_Contour.h"

#include "XG_CurveDataGraph.h"
#include "XG_CurveDataList_Procs.h"
#include "XG_Graph_Axis_Utils.h"
#include "XG_RangeForm_Utils.h"
#include "XG_Grid_Drawing.h"
#include "XG_Filer.h"
#include "XG_Ranging.h"
#include "XG_ResStr.h"
#include "XG_Style_Contours.h"

#include "W_Files.h"
#include "W_Math0.h"
#include "W_ProcsCanvas.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include "Platform/Exception.h"
#include "Platform/GlobalLock.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "Platform/TextAlign.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace {

/// The z axis keeps the linear kinds only.
TAxisTypes ContourZAxisType(TAxisTypes V) { return (V == dat_lib || V == dat_liz) ? V : dat_lin; }

/// The contour type stored in older blocks as two switches (-1 when absent).
TContourTypes ContourTypeOfSwitches(int32_t A, int32_t B)
{
    // The writer sets A to 1 for both kinds with outlines and B to 1 for outlines alone. So 1 and
    // 1 give outlines only, 1 and -1 give colours with outlines, and the remaining pairs, such as
    // -1 and -1, give colours only.
    if (A == 1 && B == 1) return con_OutlinesOnly;
    if (A == 1 && B == -1) return con_ColorsOutlines;
    return con_ColorsOnly;
}

} // namespace

TWGraph_Contour::TWGraph_Contour()
{
    FGraphType = gt_Contour;   // a new graph changes no project
    FDrawGridList_Main->SetGridLineType(ggl_ContourGrid0);
    FDrawGridList_Sub1->SetGridLineType(ggl_ContourGrid1);
    FDrawGridList_Sub2->SetGridLineType(ggl_ContourGrid2);
    FYAxis = std::make_unique<TWAxisY>(Get_XAxis(), this);
    FGrid = std::make_unique<TContourGrid>(this);
    FGrid->Assign_ContourColor(Get_LayoutStyle().FContours->FColorSelected.get());
    FCurveDataList = std::make_unique<TCurveDataListGraph>(this);
    FLevelLegend = std::make_unique<TContourLevelLegend>();
    FAxisTypes.fill(dat_lin);
    // Comes last because Initialize uses FYAxis and sets the axis type of the default Bode type,
    // which the fill above would overwrite.
    Initialize();
}

TWGraph_Contour::~TWGraph_Contour()
{
    FGrid.reset();
    FYAxis.reset();
    FLevelLegend.reset();
    AllocCurveUserParam(QString(), 0, UserParam);
    FCurveDataList.reset();
}

std::unique_ptr<TWGraph_Base> TWGraph_Contour::NewEmptyGraph() const { return std::make_unique<TWGraph_Contour>(); }

void TWGraph_Contour::Initialize()
{
    TWGraph_Marker::Initialize();
    FYAxis->Initialize(Get_GraphType());
    TStyleRangeRec r;
    Get_LayoutStyle().Get_DefaultRangeAxis(gt_Contour, gar_zAxis, r);
    // The Bode type must be set first, as it is the index for every assignment below; entries of
    // the other Bode types are left alone.
    FBodeType = r.BodeType;
    FAxisTypes[FBodeType] = ContourZAxisType(r.AxisType);
    FRanges_zAxis[FBodeType] = r.Range;
    // The newest history entry starts as the default range, so that a first ResetRange_zAxis has a
    // range to return to.
    FPrevRanges_zAxis[0][FBodeType] = r.Range;
    FPrevLogGaps_zAxis[0][FBodeType] = FLogGaps_zAxis[FBodeType];
    FSteps_zAxis[FBodeType] = r.Step;
}

uint8_t* TWGraph_Contour::Alloc_UserParam(const QString& IDStr, int32_t Size)
{
    return AllocCurveUserParam(IDStr, Size, UserParam);
}

void TWGraph_Contour::Assign_ContourColor(const TContourColor* Source)
{
    FGrid->Assign_ContourColor(Source);
    // The rendered map has the old colours and must be drawn again. Clearing FMapFailed as well
    // stops Paint_Background from showing an old error image in the meantime.
    FGrid->ResetValid();
    FMapFailed = false;
}

// ================================================================ y axis

void TWGraph_Contour::Set_yAxisType(TAxisTypes V)
{
    // Periodic data needs a linear y axis, so the flag is dropped before another axis type is set.
    // Get_IsPeriodic and Set_IsPeriodic keep the same rule.
    if (V != dat_lin) FCurveDataList->Set_IsPeriodic(false);
    FYAxis->Set_AxisType(V);
    Set_Modified();
}

void TWGraph_Contour::Set_yRange(const TMinMaxRec& V)
{
    FYAxis->Set_Range(V);
    Set_Modified();
}

void TWGraph_Contour::ResetRange_yAxis()
{
    FYAxis->Reset_Range();
    Set_Modified();
}

void TWGraph_Contour::AutoRange_yAxis(TMaximizingTypes MaxType)
{
    TMinMaxRec r{};
    // Without valid data the axis gets an empty range and decides itself what to do with it.
    if (FCurveDataList->ValidData(false)) r = FCurveDataList->Get_yRangeShifted();
    FYAxis->Set_AutoRange(MaxType, r);
    Set_Modified();
}

void TWGraph_Contour::Set_yLinOnly(bool V)
{
    FYAxis->Set_LinOnlyAxis(V);
    Set_Modified();
}

void TWGraph_Contour::Set_yStep(const TGraphStepRec& V)
{
    FYAxis->Set_Step(V);
    Set_Modified();
}

void TWGraph_Contour::Set_yIsoGrid(const TIsoGridRec& V)
{
    FYAxis->Set_IsoGrid(V);
    Set_Modified();
}

void TWGraph_Contour::Set_yLigShift(double V)
{
    FYAxis->Set_LigShift(V);
    Set_Modified();
}

TCurveParamTypes TWGraph_Contour::Get_yParameter() const
{
    TCurveExtParamRec p;
    FCurveDataList->Get_CurveExtParam(p);
    return p.AsYAxis;
}

void TWGraph_Contour::Set_Scaling(const TCurveScaleRec& V)
{
    FCurveDataList->Set_CurveScaling(V);
    if (Get_Designing()) SizeAllAndUpdate();
    Set_Modified();
}

bool TWGraph_Contour::Get_IsPeriodic()
{
    // This getter can change state: it clears a periodic flag that no longer fits the y axis type,
    // which is why it is not const.
    if (Get_yAxisType() != dat_lin) FCurveDataList->Set_IsPeriodic(false);
    return FCurveDataList->Get_IsPeriodic();
}

void TWGraph_Contour::Set_IsPeriodic(bool V) { FCurveDataList->Set_IsPeriodic(V && Get_yAxisType() == dat_lin); }

// Makes Ny curves of Nx points that share one abscissa. They take the units the graph has at this
// moment, so those should be set beforehand. The returned list still belongs to the graph.
TCurveDataListGraph* TWGraph_Contour::CreateCurves(int32_t Nx, int32_t Ny, const TDataPropRec& DataProps,
                                                   bool IsVector)
{
    TCreateSharedCurveRec r;
    r.NumAbscPoints = Nx;
    r.NumCurves = Ny;
    r.DataProps = DataProps;
    r.IsVector = IsVector;
    r.AbscUnits = Get_Units(gar_xAxis, btReal);
    r.ValUnits = Get_Units(gar_zAxis, btReal);
    FCurveDataList->Create_SharedCurves(r);
    FCurveDataList->Set_yUnit(Get_Units(gar_yAxis, btReal));
    Set_Modified();
    return FCurveDataList.get();
}

void TWGraph_Contour::Set_PolarType(TGraphPolarTypes Value)
{
    // The polar type is not stored: it is expressed as an angle range of the y axis, and
    // Get_PolarType derives it from there. Any later change of the y range can therefore change
    // the polar type.
    FYAxis->Set_Range(PolarAngleRange(Value));
    Set_Modified();
}

TGraphPolarTypes TWGraph_Contour::Get_PolarType() { return PolarTypeOfAngleRange(FYAxis->Get_Range()); }

// ================================================================ z settings

void TWGraph_Contour::Set_zBodeType(TBodeTypes V)
{
    FBodeType = V;
    Set_Modified();
}

void TWGraph_Contour::Set_zAxisType(TAxisTypes V)
{
    FAxisTypes[FBodeType] = ContourZAxisType(V);
    Set_Modified();
}

void TWGraph_Contour::Set_zStep(const TGraphStepRec& V)
{
    FSteps_zAxis[FBodeType] = V;
    Set_Modified();
}

void TWGraph_Contour::Set_zLigShift(double V)
{
    FLigShift_zAxis = V;
    Set_Modified();
}

void TWGraph_Contour::Set_zContourRenderLevel(const TContourRenderLevelRec& V)
{
    FContourRenderLevels[FBodeType] = V;
    Set_Modified();
}

TMinMaxRec TWGraph_Contour::Get_zRange()
{
    // For logarithmic axis types one end of the range lives in FLogGaps_zAxis, so FRanges_zAxis
    // alone is not the visible range; Set_zRange shows which end goes where.
    return RangeWithLogGap(Get_zAxisType(), FRanges_zAxis[FBodeType], FLogGaps_zAxis[FBodeType]);
}

// Must be called before the current range is overwritten. The loop runs from the oldest entry
// down, so nothing is lost before it has been copied: with three entries, A B C and current range
// X become X A B, and C drops out.
void TWGraph_Contour::PushPrevRange(TBodeTypes b)
{
    for (size_t i = FPrevRanges_zAxis.size() - 1; i > 0; --i) {
        FPrevRanges_zAxis[i][b] = FPrevRanges_zAxis[i - 1][b];
        FPrevLogGaps_zAxis[i][b] = FPrevLogGaps_zAxis[i - 1][b];
    }
    FPrevRanges_zAxis[0][b] = FRanges_zAxis[b];
    FPrevLogGaps_zAxis[0][b] = FLogGaps_zAxis[b];
}

void TWGraph_Contour::Set_zRange(const TMinMaxRec& Value)
{
    const TBodeTypes b = FBodeType;
    const TAxisTypes at = Get_zAxisType();
    // An invalid range is ignored without an error, so callers cannot assume that the new range
    // was taken.
    if (!IsValidRange(Value, at)) return;
    TMinMaxRec& r = FRanges_zAxis[b];
    TMinMaxRec& g = FLogGaps_zAxis[b];
    switch (AxisLogSign(at)) {
    case 0:
        // An unchanged range returns before PushPrevRange; otherwise repeated calls would fill the
        // history with copies of one range.
        if (r.min == Value.min && r.max == Value.max) return;
        PushPrevRange(b);
        r = Value;
        break;
    case 1:
        if (g.max == Value.min && r.max == Value.max) return;
        PushPrevRange(b);
        // For a positive logarithmic axis the lower limit goes into the gap record. Setting 0.1 to
        // 100 stores r.max = 100 and g.max = 0.1, while r.min keeps its old value for linear use.
        r.max = Value.max, g.max = Value.min;
        break;
    default:
        if (r.min == Value.min && g.min == Value.max) return;
        PushPrevRange(b);
        // The mirrored case for negative values: for -100 to -0.1, r.min becomes -100 and g.min
        // becomes -0.1, and r.max is not touched.
        r.min = Value.min, g.min = Value.max;
        break;
    }
    Set_Modified();
}

void TWGraph_Contour::ResetRange_zAxis()
{
    const TBodeTypes b = FBodeType;
    const TAxisTypes at = Get_zAxisType();
    // Takes the newest history entry if it is valid for the axis type, then rotates the history
    // whether or not it was taken. With A B C the range becomes A and the history B C A, so
    // repeated resets step through the stored ranges and an unusable entry does not block the way.
    if (IsValidRange(RangeWithLogGap(at, FPrevRanges_zAxis[0][b], FPrevLogGaps_zAxis[0][b]), at)) {
        FRanges_zAxis[b] = FPrevRanges_zAxis[0][b];
        FLogGaps_zAxis[b] = FPrevLogGaps_zAxis[0][b];
    }
    const TMinMaxRec r0 = FPrevRanges_zAxis[0][b], g0 = FPrevLogGaps_zAxis[0][b];
    for (size_t i = 0; i + 1 < FPrevRanges_zAxis.size(); ++i) {
        FPrevRanges_zAxis[i][b] = FPrevRanges_zAxis[i + 1][b];
        FPrevLogGaps_zAxis[i][b] = FPrevLogGaps_zAxis[i + 1][b];
    }
    FPrevRanges_zAxis.back()[b] = r0;
    FPrevLogGaps_zAxis.back()[b] = g0;
}

void TWGraph_Contour::Reset_PrevRange()
{
    FYAxis->Reset_PrevRange();
    for (size_t b = 0; b < FRanges_zAxis.size(); ++b) {
        // Written as a negated comparison so that NaN limits are skipped too; the history of such
        // a Bode type stays as it is.
        if (!(FRanges_zAxis[b].max > FRanges_zAxis[b].min)) continue;
        for (size_t i = 1; i < FPrevRanges_zAxis.size(); ++i) FPrevRanges_zAxis[i][b] = TMinMaxRec{};
        FPrevRanges_zAxis[0][b] = FRanges_zAxis[b];
    }
    Set_Modified();
}

void TWGraph_Contour::Reset_ContourRenderLevel()
{
    // Only the level type goes back to crl_All; the other fields of each record keep their values.
    for (TContourRenderLevelRec& r : FContourRenderLevels) r.RenderLevelType = crl_All;
    Set_Modified();
}

bool TWGraph_Contour::Get_RangeShifting(TGraphAxisTypes aGraphAxisType) const
{
    if (aGraphAxisType == gar_yAxis) return FYAxis->Get_RangeShifting();
    if (aGraphAxisType == gar_zAxis) return FRangeShifting;
    return TWGraph_Marker::Get_RangeShifting(aGraphAxisType);
}

void TWGraph_Contour::Set_RangeShifting(TGraphAxisTypes aGraphAxisType, bool Value)
{
    TWGraph_Marker::Set_RangeShifting(aGraphAxisType, Value);
    if (aGraphAxisType == gar_yAxis) FYAxis->Set_RangeShifting(Value);
    else if (aGraphAxisType == gar_zAxis) FRangeShifting = Value;
    Set_Modified();
}

void TWGraph_Contour::AutoRange_Values(TMaximizingTypes MaxType, TGraphRangeRec REAxis)
{
    // The z limits come from the data inside the visible x and y windows. Without valid data or a
    // showable data range the method returns and leaves range and step untouched.
    const TCurveDataListGraph& list = *FCurveDataList;
    if (!list.ValidData(false)) return;
    TMinMaxRec xw{}, yw{};
    if (!list.Get_xRange_Show(REAxis.xAxisType, xw) || !list.Get_yRange_Show(Get_yAxisType(), yw)) return;
    // Limits the data range to the axis range: data from 1 to 100 on an axis from 10 to 50 is
    // searched from 10 to 50.
    ClampToRange(REAxis.xRange, xw.min);
    ClampToRange(REAxis.xRange, xw.max);
    if (list.Get_IsPeriodic()) {
        // Periodic data repeats along y, so its stored y range does not limit what is visible, and
        // the whole axis range counts.
        yw = REAxis.yR;
    } else {
        ClampToRange(REAxis.yR, yw.min);
        ClampToRange(REAxis.yR, yw.max);
    }
    // A fixed span of zero cannot define a range, so these two modes fall back to the full range.
    if ((MaxType == max_Full_FixedLevel && REAxis.FixeddB == 0) ||
        (MaxType == max_Full_FixedDecades && REAxis.FixedDecades == 0))
        MaxType = max_Full;

    TGraphRangeRec rr = REAxis;
    rr.BodeType = BodeTypeComponent(FBodeType, 1);
    rr.R = TMinMaxRec{};
    if (!list.Get_Extrema(rr.BodeType, xw, yw, false, rr.R)) return;
    if (!IsValidRange(rr.R, dat_lin)) ZeroBasedRange(rr.R);

    double lin = REAxis.Step.Lin, ratio = REAxis.Step.Ratio;
    TGraphStepLogTypes logstep = GetStepLogType(rr.AxisType, REAxis.Step);
    const TMinMaxRec result = AutoRangeFromExtrema(MaxType, rr, REAxis, lin, ratio, logstep);
    Set_zRange(result);
    TGraphStepRec st = Get_zStep();
    SetStepByAxisType(rr.AxisType, lin, ratio, logstep, st);
    // The step is stored without Set_zStep, and Set_zRange may have returned early on an equal
    // range; AutoRange_zAxis marks the graph modified after this call.
    FSteps_zAxis[FBodeType] = st;
}

void TWGraph_Contour::AutoRange_zAxis(TMaximizingTypes MaxType)
{
    TGraphRangeRec RE;
    Get_zRangeEx(RE);
    // Replaces the axis range in the record, so that the extrema are searched only within the
    // range that Get_ProcWinRange_xAxis returns.
    RE.xRange = Get_ProcWinRange_xAxis();
    AutoRange_Values(MaxType, RE);
    Set_Modified();
}

void TWGraph_Contour::AutoRange_xAxis(TMaximizingTypes MaxType)
{
    TMinMaxRec r{};
    // Discards whatever the failed call may have left in r, so the axis sees either a full answer
    // or an empty range.
    if (FCurveDataList->ValidData(false) && !FCurveDataList->Get_xRange_Show(Get_xAxisType(), r)) r = TMinMaxRec{};
    Get_XAxis()->Set_AutoRange(MaxType, r);
    Set_Modified();
}

void TWGraph_Contour::AutoRange(TGraphAxisSet aAxes)
{
    TWGraph_Marker::AutoRange(aAxes);
    TGraphRangeRec yRE;
    Get_yRangeEx(yRE);
    // An axis with an unusable range is ranged even when it was not asked for. y comes before z,
    // and zRE is fetched only afterwards, because the z extrema depend on the y window.
    if (aAxes.Contains(gar_yAxis) || !IsValidGraphRange(yRE)) AutoRange_yAxis(max_Full);
    TGraphRangeRec zRE;
    Get_zRangeEx(zRE);
    if (aAxes.Contains(gar_zAxis) || !IsValidGraphRange(zRE))
        AutoRange_zAxis(GetAutoRangeMaxType(Get_zAxisType(), FBodeType));
}

void TWGraph_Contour::UpdateGraph(TGraphAxisSet AutoRangeSet)
{
    if (AutoRangeSet.Contains(gar_xAxis)) AutoRange_xAxis(max_Full);
    if (AutoRangeSet.Contains(gar_yAxis)) AutoRange_yAxis(max_Full);
    if (AutoRangeSet.Contains(gar_zAxis)) AutoRange_zAxis(GetAutoRangeMaxType(Get_zAxisType(), FBodeType));
    SizeAllAndUpdate();
    // The base class gets an empty set, since the requested axes have been ranged above and must
    // not be ranged again.
    TWGraph_Marker::UpdateGraph(TGraphAxisSet{});
}

// ================================================================ overrides

void TWGraph_Contour::Get_yRangeEx(TGraphRangeRec& RE)
{
    TWGraph_Marker::Get_yRangeEx(RE);
    RE.AxisType = RE.yAxisType = Get_yAxisType();
    RE.LigShift = FYAxis->Get_LigShift();
    RE.Step = FYAxis->Get_Step();
    RE.IsoGrid = FYAxis->Get_IsoGrid();
    RE.DeciUnits = Get_DeciUnits(gar_yAxis, btReal);
    RE.IsEng = RE.DeciUnits.U == ut_Eng;
    RE.R = RE.yR = FYAxis->Get_Range();
    RE.GridError = FYAxis->Get_GridError();
    // Has to follow the assignments of axis type, step and range, because the raster is calculated
    // from the record itself.
    CalcGraphRangeRaster(RE);
}

void TWGraph_Contour::Get_zRangeEx(TGraphRangeRec& RE)
{
    TWGraph_Marker::Get_zRangeEx(RE);
    RE.GraphType = gt_Contour;
    RE.AxisType = Get_zAxisType();
    RE.yAxisType = Get_yAxisType();
    RE.BodeType = FBodeType;
    RE.Step = Get_zStep();
    RE.R = Get_zRange();
    RE.yR = FYAxis->Get_Range();
    CalcGraphRangeRaster(RE);
    RE.DeciUnits = Get_DeciUnits(gar_zAxis, FBodeType);
    RE.IsEng = RE.DeciUnits.U == ut_Eng;
    RE.GridError = FGrid->Get_ContourError();
    // With a level legend, GR becomes the inside of the legend, so pixel conversions made with
    // this record refer to the legend bar and not to the map. Errors of the map and of the legend
    // grid are joined.
    if (HasLegends(false)) {
        RE.GR = FLevelLegend->Get_RectInner();
        RE.GridError = RE.GridError || FLevelLegend->Get_GridError();
    }
}

TGraphViewRec TWGraph_Contour::Get_GraphView()
{
    TGraphViewRec v = TWGraph_Marker::Get_GraphView();
    v.zHasValues = HasValues();
    v.zHasValuesR = false;
    v.zAxisType = Get_zAxisType();
    // A contour has a single z axis, so the left and right fields get the same values and
    // zHasValuesR stays false.
    v.zRange = v.zRRange = Get_zRange();
    v.zBodeType = v.zRBodeType = FBodeType;
    v.zUnits = v.zRUnits = Get_Units(gar_zAxis, btReal);
    v.yAxisType = Get_yAxisType();
    v.yRange = FYAxis->Get_Range();
    v.yUnits = Get_Units(gar_yAxis, btReal);
    if (v.HasLegend) v.LevelLegendRect = FLevelLegend->Get_RectOuter();
    v.DataProps = FCurveDataList->Get_DataProps();
    return v;
}

void TWGraph_Contour::Calc_GridAndAxes()
{
    TWGraph_Marker::Calc_GridAndAxes();
    FYAxis->CalcAxis();
    const int32_t F = Get_FontHeight(glg_Legends);
    int32_t sp = 0, sp2 = 0, sp4 = 0, sp23 = 0;
    Get_SpacerParts(sp, sp2, sp4, sp23);
    const TIntRect& G = Get_GraphRects().Graph;
    const TIntRect& A = Get_GraphRects().AxisLeg;
    const int32_t Y0 = A.Top - F;
    const bool horiz = Get_LegendLayout() == gll_Horiz;
    const TStyleGridStyleRec& st = StyleGrid();
    const QString yCaption = FormatAxisUnitCaption(FYAxis->Get_GridError(), horiz, Get_yAxisType() == dat_Date,
                                                   st.UnitBracketType, Get_LegendFormat(gar_yAxis, true));
    const bool levelError = HasLegends(false) && FLevelLegend->Get_GridError();
    const QString zCaption = FormatAxisCaption(levelError, false, false, FCurveDataList->AreAllScalar(),
                                               st.ShowBodeType, FBodeType, st.UnitBracketType,
                                               Get_LegendFormat(gar_zAxis, true));
    TDrawAxisLegendList& legends = *Get_DrawAxisLegendList();
    const int32_t gw = G.Right - G.Left, gh = G.Bottom - G.Top;
    if (horiz) {
        // Both captions share the line above the graph, so each gets half the width less one font
        // height: with a width of 400 and F = 12 that is 188 pixels each, which keeps them from
        // touching.
        legends.AddLegend(G.Right, Y0, gw / 2 - F, TA_RIGHT, false, zCaption, glt_zAxis, false);
        legends.AddLegend(G.Left, Y0, gw / 2 - F, TA_LEFT, false, yCaption, glt_yAxis, false);
    } else {
        legends.AddLegend(G.Left, Y0, gw, TA_CENTER, false, zCaption, glt_zAxis, false);
        legends.AddLegend(A.Left + sp / 2, (G.Top + G.Bottom) / 2, gh, TA_LEFT, false, yCaption, glt_yAxis, true);
    }
}

void TWGraph_Contour::Assign_Style(const TGraphStyle_Layout& aStyle, bool aWithLegends, bool aWithDefRanges)
{
    if (aWithDefRanges) {
        FYAxis->Assign_Style_DefRange();
        TStyleRangeRec r;
        aStyle.Get_DefaultRangeAxis(gt_Contour, gar_zAxis, r);
        FBodeType = r.BodeType;
        FAxisTypes[FBodeType] = ContourZAxisType(r.AxisType);
    }
    TWGraph_Marker::Assign_Style(aStyle, aWithLegends, aWithDefRanges);
}

bool TWGraph_Contour::Set_UserLegendStr(TGraphAxisTypes aGraphAxisType, const QString& Value)
{
    const bool ok = TWGraph_Marker::Set_UserLegendStr(aGraphAxisType, Value);
    // The curve list keeps its own copy of the z legend text, and StreamReader falls back on that
    // copy for older blocks. A text the base class refuses is not passed on.
    if (ok && aGraphAxisType == gar_zAxis) FCurveDataList->Set_UserLegendStr(Value);
    return ok;
}

void TWGraph_Contour::Set_LegendStr(TGraphAxisTypes aGraphAxisType, const QString& Value)
{
    TWGraph_Marker::Set_LegendStr(aGraphAxisType, Value);
    if (aGraphAxisType == gar_zAxis) FCurveDataList->Set_LegendStr(Value);
}

void TWGraph_Contour::Reset_SourceType()
{
    FCurveDataList->Reset_SourceType();
    Set_Modified();
}

bool TWGraph_Contour::GetLegendRect(TIntRect& aRect)
{
    const bool has = TWGraph_Marker::GetLegendRect(aRect);
    if (has) aRect = FLevelLegend->Get_RectOuter();
    return has;
}

bool TWGraph_Contour::Get_SelMarker_Value(TBodeTypes aBodeType, bool aKeepContPhase, T2Vector& aAbsc,
                                          Complex& aValue)
{
    (void)aKeepContPhase;
    aAbsc = T2Vector{};
    aValue = Complex{};
    // Needs exactly one selected marker. aAbsc can already be filled when the method returns false
    // for lack of valid data, so callers must go by the result.
    if (NumSelectedMarkers() != 1 || !Get_SelMarker_Absc(aAbsc)) return false;
    if (!FCurveDataList->ValidData(false)) return false;
    aValue = FCurveDataList->Get_InterValue_BodeType(aBodeType, aAbsc.x, aAbsc.y);
    return true;
}

void TWGraph_Contour::ExternalPaint(QPainter& aCanvas, TBitmap32* aBmp, TGraphDoExtPaintSet DoItems,
                                    TGraphCtrlExtPaintSet Ctrl)
{
    TWGraph_Marker::ExternalPaint(aCanvas, aBmp, DoItems, Ctrl);
    Paint_UserIcons(aCanvas);
    ExternalPaint_Annots(aCanvas);
}

void TWGraph_Contour::MarkerOutLines_Get_CDs(const TContourMapZRec& MapZParams, TCurveDataBase* Curve1,
                                             TCurveDataBase* Curve2)
{
    FGrid->MarkerOutLines_Get_CDs(FCurveDataList.get(), FYAxis->Get_Range(), MapZParams, Get_xRange(),
                                  Get_xAxisType(), Get_xLigShift(), Curve1, Curve2);
}

void TWGraph_Contour::Apply_ProcWin()
{
    TGlobalLockGuard lock;
    ResampleCurvesToCommonAbscissa(ram_ProcWin, FCurveDataList.get());
}

void TWGraph_Contour::Execute_Range(TGraphAxisTypes GraphAxisType)
{
    if (!GraphMarkerDialogs().Range) return;
    GraphMarkerDialogs().Range(this, GraphAxisType);
    Invalidate();
    Set_Modified();
}

void TWGraph_Contour::Execute_EditLegends(TGraphLegendItemTypes aLegendType)
{
    if (FNoDialogs || !GraphMarkerDialogs().EditLegends) return;
    // A false result from the dialog leaves the graph as it was, neither laid out again nor marked
    // modified.
    if (!GraphMarkerDialogs().EditLegends(this, aLegendType)) return;
    UpdateGraph(TGraphAxisSet{});
    Set_Modified();
}

void TWGraph_Contour::Execute_CurvesScaling()
{
    if (!GraphMarkerDialogs().CurvesScaling) return;
    GraphMarkerDialogs().CurvesScaling(this);
    Set_Modified();
}

bool TWGraph_Contour::HasValues() { return FCurveDataList->HasValues(false); }
bool TWGraph_Contour::ValidData(bool AllValid) { return FCurveDataList->ValidData(AllValid); }

bool TWGraph_Contour::HasLegends(bool CheckOnItems)
{
    // With CheckOnItems the legend must also have levels. Layout code passes false, because the
    // space is needed before Update_DrawData has calculated any levels.
    return FShowContourLevelLegend && (!CheckOnItems || FLevelLegend->HasLevels());
}

void TWGraph_Contour::Setup_LegendSizes()
{
    TWGraph_Marker::Setup_LegendSizes();
    if (HasLegends(false))
        FLevelLegend->Set_Sizes(FGraphRects.LevelLeg, Get_PoolSize(), Get_FontHeight(glg_Numbers));
}

void TWGraph_Contour::FireOutlineChange()
{
    if (FOnContourMarkerOutlineChange) FOnContourMarkerOutlineChange(this);
}

// Renders the map into FGrid and prepares legend and marker outlines for Paint_Background. Errors
// while drawing do not reach the caller as exceptions derived from std::exception; they become a
// message in the map area.
void TWGraph_Contour::Update_DrawData()
{
    if (Get_Designing()) return;
    TContourLevelsRec levels;
    const bool hasData = HasValues();
    TGraphRangeRec RE;
    Get_zRangeEx(RE);
    std::vector<TGraphMarkerLine*> markers;
    const bool legend = HasLegends(false);
    if (legend) {
        GetLevelLegendMarkers(markers);
        FLevelLegend->Clear_DrawBuffers();
        // Without data no levels come from the map, so the legend is laid out from the z range
        // alone.
        if (!hasData) FLevelLegend->CalcLevels(RE);
    }
    const int32_t w = Get_GraphRectWidth(), h = Get_GraphRectHeight();
    // While sizing, a valid map of unchanged width and height is kept and only the legend and the
    // outlines are calculated again, which saves the costly drawing.
    if (FSizing && FGrid->Get_IsValid() && FGrid->Width() == w && FGrid->Height() == h) {
        // a re-layout at the same size keeps the rendered map
        if (legend) {
            FLevelLegend->CalcLevels(RE);
            FGrid->MarkerOutLines_Calc(markers, true);
            FireOutlineChange();
        }
        return;
    }
    // The old map is given up before drawing starts, so that an early failure cannot leave it
    // marked as valid.
    FGrid->ResetValid();
    FMapFailed = false;
    // the map takes the window's hard edges, whatever happens below
    RectWin_Apply();
    // The destructor undoes RectWin_Apply on every way out of the method, exceptions included. As
    // it runs at the end of the scope, handlers called by FireOutlineChange still see the applied
    // window.
    struct TTaperBack
    {
        TWGraph_Contour& G;
        ~TTaperBack() { G.RectWin_Reset(); }
    } taperBack{*this};
    try {
        FGrid->DrawClear();
        if (hasData) {
            TGraphRangeRec xRE;
            Get_xRangeEx(xRE);
            // The grid gets two more rows and columns than there are curves and points: 50 curves
            // of 201 points give 52 by 203.
            FGrid->MapToGrid(FCurveDataList->Get_NumCurves() + 2, FCurveDataList->Get_NumAbscPoints() + 2,
                             xRE.R, RE.yR, Get_xLigShift(), FYAxis->Get_LigShift(), xRE.AxisType, RE.yAxisType,
                             RE.BodeType);
            // DrawContourGraph delivers the levels, so the legend can take them only after this
            // call; the outlines follow once the legend has been calculated.
            FGrid->DrawContourGraph(FContourRenderLevels[FBodeType], levels);
            if (legend) {
                FLevelLegend->Set_ContourLevels(levels);
                FLevelLegend->CalcLevels(RE);
                FGrid->MarkerOutLines_Calc(markers, false);
            }
        } else {
            FGrid->MarkerOutLines_Reset();
        }
    } catch (const std::exception& e) {
        // the map area shows what went wrong; the graph itself stays usable
        FGrid->ResetValid();
        try {
            FGrid->SetSize(w, h);
            FGrid->DrawClear();
            FGrid->MarkerOutLines_Reset();
            FGrid->Draw_ContourError(ExceptionText(e));
            // The grid stays invalid, and this flag alone tells Paint_Background to show its image
            // all the same. It is set only if there is an image, as SetSize may have produced an
            // empty one.
            FMapFailed = !FGrid->Empty();
        } catch (const std::exception&) {
            FGrid->MarkerOutLines_Reset(); // not even the message fits: the map area stays plain
        }
    }
    FireOutlineChange();
}

void TWGraph_Contour::Paint_Background(QPainter& Canvas, TBitmap32* Bmp32)
{
    Canvas.save();
    Canvas.setPen(Qt::NoPen);
    const TBkGroundColorRec bk = Get_BkGroundColor(gbk_BkGround);
    if (bk.PaintType != bp_Transparent) {
        Canvas.setBrush(QBrush(ColorToQColor(bk.C), Qt::SolidPattern));
        FillRectIncl(Canvas, Get_GraphRects().Env);
    }
    const TIntRect& G = Get_GraphRects().Graph;
    // The image is drawn for a rendered map and also for an error message; otherwise the graph
    // rectangle gets its plain background colour.
    if (FGrid->Get_IsValid() || FMapFailed) {
        Canvas.drawImage(QPoint(G.Left, G.Top), FGrid->Image());
    } else {
        const TBkGroundColorRec gr = Get_BkGroundColor(gbk_GraphRect);
        if (gr.PaintType != bp_Transparent) {
            Canvas.setBrush(QBrush(ColorToQColor(gr.C), Qt::SolidPattern));
            FillRectIncl(Canvas, G);
        }
    }
    Canvas.restore();
    if (HasLegends(false)) {
        Canvas.save();
        QFont f = Get_CanvasFont();
        // QFont accepts only point sizes above zero, so very small graphs are held at 2.
        f.setPointSize(std::max(2, Get_FontSize(glg_Numbers)));
        Canvas.setFont(f);
        FLevelLegend->Draw_LevelColors(Canvas, false);
        FLevelLegend->Draw_LevelLegends(Canvas, StyleGrid().GraphFrameType, StyleGrid().GraphLineWidth, 0,
                                        Get_GridLineColor(ggl_ContourGrid0), false);
        Canvas.restore();
        // Drawn after the restore, so that the legend's font and pen do not carry over to the
        // outlines, and last, so that they lie on top of the map.
        FGrid->DrawOutlineMarker(Canvas, Bmp32, G);
    }
}

void TWGraph_Contour::LayoutChanged()
{
    // The new layout's colours are taken over before the base class handles the change, so that a
    // redraw it starts already uses them.
    Assign_ContourColor(Get_LayoutStyle().FContours->FColorSelected.get());
    TWGraph_Marker::LayoutChanged();
}

void TWGraph_Contour::Clear()
{
    TWGraph_Marker::Clear();
    FCurveDataList->Clear();
    FLevelLegend->Clear_DrawBuffers();
}

void TWGraph_Contour::Clear_Data()
{
    TWGraph_Base::Clear_Data();
    FCurveDataList->Clear();
    FLevelLegend->Clear_DrawBuffers();
}

void TWGraph_Contour::ClearCurveFlags() { FCurveDataList->ClearCurveFlags(); }

void TWGraph_Contour::Get_AllCurves(std::vector<TCurveDataBase*>& aList, bool aOnlyVisible)
{
    for (int32_t i = 0; i < FCurveDataList->Get_NumCurves(); ++i) {
        TCurveDataBase* c = FCurveDataList->Get_Curve(i);
        // Curves are appended, and entries already in aList stay. The cast relies on
        // FCurveDataList holding only TCurveDataGraph objects.
        if (!aOnlyVisible || !static_cast<TCurveDataGraph*>(c)->CurvePaintStyle.Hide) aList.push_back(c);
    }
}

void TWGraph_Contour::Get_AllCurves(std::vector<TCurveDataBase*>& aList, TCurveSourceTypes aCurveSourceType,
                                    bool aOnlyVisible)
{
    for (int32_t i = 0; i < FCurveDataList->Get_NumCurves(); ++i) {
        TCurveDataBase* c = FCurveDataList->Get_Curve(i);
        if (static_cast<TCurveDataGraph*>(c)->Get_CurveSourceType() == aCurveSourceType &&
            (!aOnlyVisible || !static_cast<TCurveDataGraph*>(c)->CurvePaintStyle.Hide))
            aList.push_back(c);
    }
}

bool TWGraph_Contour::HandleMessage(TWinMessageEvent& aMessage)
{
    if (aMessage.Msg() != WM_GraphResetRange) return TWGraph_Marker::HandleMessage(aMessage);
    const WPARAM w = aMessage.WParam();
    // WParam names the axis, and LParam 0 asks that sibling graphs be told as well; another value
    // keeps the reset to this graph.
    const bool forSiblings = aMessage.LParam() == 0;
    TGraphRangeTypes rt = grt_xAxisRange;
    bool handled = true;
    if (w == gar_xAxis) ResetRange_xAxis(), rt = grt_xAxisRange;
    else if (w == gar_yAxis) FYAxis->Reset_Range(), rt = grt_yAxisRange;
    else if (w == gar_zAxis) ResetRange_zAxis(), rt = grt_zAxisRange;
    else handled = false;
    if (handled) {
        UpdateGraph(TGraphAxisSet{});
        NotifyRangeSet(rt);
        if (forSiblings) NotifyRangeSetForSibling(rt);
    }
    Set_Modified();
    aMessage.SetResult(1);
    return true;
}

// ================================================================ markers and zoom

TIntRect TWGraph_Contour::Get_MarkerPoolRect(bool ForClick) const
{
    if (FShowContourLevelLegend) return FLevelLegend->Get_ClickRectMarkerPool(ForClick);
    return TWGraph_Marker::Get_MarkerPoolRect(ForClick);
}

bool TWGraph_Contour::IsOnLevelLegend(QPoint P, TIntRect& ZoomRect)
{
    int32_t sp = 0, sp2 = 0, sp4 = 0, sp23 = 0;
    Get_SpacerParts(sp, sp2, sp4, sp23);
    if (!HasLegends(false) || !FLevelLegend->Get_ZoomRect(P, sp, ZoomRect)) return false;
    // the legend gives the bar's width; the rectangle starts at the press
    ZoomRect.Top = ZoomRect.Bottom = P.y();
    return true;
}

bool TWGraph_Contour::LevelLegendGridLinesToRange(int32_t aY1, int32_t aY2, const TGraphRangeRec& aRange,
                                                  TMinMaxIntRec& A, TMinMaxIntRec& B)
{
    // GridLinesToRange can change the range it is given, as Set_ZoomRange uses it to obtain one.
    // Here a copy takes that change, and only the pixel limits A and B go back to the caller.
    TMinMaxRec values = aRange.R;
    return HasLegends(false) && FLevelLegend->GridLinesToRange(aY1, aY2, values, A, B);
}

// For x and y, Range is in axis values. For z it holds pixel rows of the level legend, with min as
// the upper row and max as the lower one, and is converted to values below. Siblings are told only
// when a zoom was carried out.
void TWGraph_Contour::Set_ZoomRange(const TMinMaxRec& Range, bool NotForSibling, TGraphAxisTypes GraphAxisType)
{
    if (!IsValidRange(Range, dat_lin)) return;
    TGraphRangeTypes rt = grt_xAxisRange;
    bool handled = false;
    if (GraphAxisType == gar_xAxis) {
        Set_xRange(Range);
        UpdateGraph(TGraphAxisSet{});
        NotifyRangeSet(rt = grt_xAxisRange), handled = true;
    } else if (GraphAxisType == gar_yAxis) {
        FYAxis->Set_Range(Range);
        UpdateGraph(TGraphAxisSet{});
        NotifyRangeSet(rt = grt_yAxisRange), handled = true;
    } else if (GraphAxisType == gar_zAxis && HasLegends(false)) {
        // Rows grow downwards while values grow upwards, so the top row leads to the largest value
        // and the bottom row to the smallest.
        const int32_t top = int32_t(RoundHalfEven(Range.min));
        const int32_t bottom = int32_t(RoundHalfEven(Range.max));
        TGraphRangeRec RE;
        Get_zRangeEx(RE);
        TMinMaxRec r{};
        TMinMaxIntRec full{}, pix{};
        if (!FLevelLegend->GridLinesToRange(top, bottom, r, full, pix)) return;
        // Beyond the outermost grid lines the limit comes from the pixel itself, rounded outwards.
        // With lines from row 100 to 300, a drag from 80 to 200 takes the maximum from row 80 and
        // keeps the minimum found from the grid lines.
        if (bottom > full.max) r.min = RoundDownSignificant(FLevelLegend->PixelToValue(bottom, RE));
        if (top < full.min) r.max = RoundUpSignificant(FLevelLegend->PixelToValue(top, RE));
        // A drag that stays between two grid lines can give equal limits, which are no range; the
        // exact pixel rows are used instead.
        if (r.min == r.max) FLevelLegend->PixelToRange(RE, top, bottom, r);
        Set_zRange(r);
        UpdateGraph(TGraphAxisSet{});
        NotifyRangeSet(rt = grt_zAxisRange), handled = true;
    }
    if (handled && !NotForSibling) NotifyRangeSetForSibling(rt);
    Set_Modified();
}

bool TWGraph_Contour::ValueAt(const T2Vector& aAbsc, TBodeTypes aBodeType, double& aValue)
{
    aValue = 0;
    if (!FCurveDataList->ValidData(false)) return false;
    // Only the real part counts. aValue may hold NaN or infinity when the result is false, so it
    // must not be used without testing the result.
    aValue = FCurveDataList->Get_InterValue_BodeType(aBodeType, aAbsc.x, aAbsc.y).x;
    return std::isfinite(aValue);
}

void TWGraph_Contour::Update_MarkerOutlines()
{
    bool changed;
    if (HasLegends(false)) {
        std::vector<TGraphMarkerLine*> markers;
        GetLevelLegendMarkers(markers);
        changed = FGrid->MarkerOutLines_Calc(markers, true);
    } else {
        changed = FGrid->MarkerOutLines_Reset();
    }
    // Repaints and notifies only on a real change, as this runs with every marker read-out.
    if (changed) {
        Invalidate();
        FireOutlineChange();
    }
}

void TWGraph_Contour::Show_MarkerReadout(TGraphMarkerLine* Marker1, TGraphMarkerLine* Marker2)
{
    Set_MarkerLegendStr(QString());
    if (Marker1) {
        // A difference is shown only for two separate markers of the same type; otherwise the
        // second one is ignored and Marker1 is read out alone.
        const bool pair = Marker2 && Marker2 != Marker1 && Marker2->Get_MarkerType() == Marker1->Get_MarkerType();
        const TDeciUnitsRec dx = Get_DeciUnits(gar_xAxis, btReal), dy = Get_DeciUnits(gar_yAxis, btReal);
        TDeciUnitsRec dz = Get_DeciUnits(gar_zAxis, btReal);
        dz.U = BodeTypeUnit(FBodeType, dz.U);
        QString text;
        if (Marker1->Get_MarkerType() == mt_LevelLegend) {
            // A marker on the level legend carries its z value as its x abscissa, so no curve data
            // is looked up.
            const double a = Marker1->Get_Absc().x;
            const QString s = pair ? FormatMarkerRz(a, Marker2->Get_Absc().x, FBodeType, dz) : FormatMarkerZ(a, dz);
            text = Format(ResStr(XGStr::SLevelMarkerReadout), {s});
        } else {
            const T2Vector p1 = Marker1->Get_Absc();
            double z1 = 0, z2 = 0;
            const bool v1 = ValueAt(p1, FBodeType, z1);
            QString s1, s2;
            if (pair) {
                const T2Vector p2 = Marker2->Get_Absc();
                const bool v2 = ValueAt(p2, FBodeType, z2);
                s1 = FormatMarkerDxDy(p1, p2, dx, dy);
                s2 = v1 && v2 ? FormatMarkerRz(z1, z2, FBodeType, dz) : ResStr(XGStr::SZNotValid);
            } else {
                s1 = FormatMarkerXY(p1, dx, dy);
                s2 = v1 ? FormatMarkerZ(z1, dz) : ResStr(XGStr::SZNotValid);
            }
            text = Format(ResStr(XGStr::SContourMarkerReadout), {s1, s2});
        }
        Set_MarkerLegendStr(text);
    }
    // Runs without a marker too, so that the outlines of a marker that has gone disappear.
    Update_MarkerOutlines();
}

// ================================================================ stream

void TWGraph_Contour::StreamWriter(TWStreamer& S)
{
    TWGraph_Marker::StreamWriter(S);
    const TContourTypes ct = Get_LayoutStyle().FContours->FContourType;
    const TGraphLegendFormatRec zf = Get_LegendFormat(gar_zAxis, false);
    // Version 14 of the block. Fields have a fixed order that StreamReader follows, so a new one
    // belongs at the end, with a higher version here and a matching version window in the reader.
    S.WriteBegin(14);
    S.WriteType(FBodeType);
    S.WriteType(Get_DeciUnits(gar_zAxis, btReal).U);
    S.WriteInt(0);
    WriteAxisRangeArr(S, FRanges_zAxis);
    WriteAxisPrevRangeMat(S, FPrevRanges_zAxis);
    WriteAxisStepArr(S, FSteps_zAxis);
    FYAxis->StreamWriter(S);
    FCurveDataList->StreamWriter(S);
    FGrid->StreamWriter(S);
    // The format has room for two grids, so the same one is written twice. The reader drops the
    // second, but leaving it out would shift all the fields after it.
    FGrid->StreamWriter(S);
    // Colours with outlines are written as 1 and -1, outlines only as 1 and 1, and colours only as
    // -1 and -1, which is the code ContourTypeOfSwitches takes apart.
    S.WriteInt(ct == con_OutlinesOnly || ct == con_ColorsOutlines ? 1 : -1);
    S.WriteInt(ct == con_OutlinesOnly ? 1 : -1);
    S.WriteInt(zf.DeciUnits.D);
    S.WriteDummyBytes(1);
    S.WriteInt(UserParam.Size());
    S.WriteString(UserParam.IDStr);
    if (UserParam.Size() > 0) S.WriteBytes(UserParam.Data.data(), UserParam.Size());
    S.WriteBoolean(FRangeShifting);
    WriteAxisTypeArr(S, FAxisTypes);
    WriteAxisRangeArr(S, FLogGaps_zAxis);
    WriteAxisPrevRangeMat(S, FPrevLogGaps_zAxis);
    S.WriteZahl(FLigShift_zAxis);
    S.WriteDummyBytes(1);
    WriteContourRenderLevelArr(S, FContourRenderLevels);
    S.WriteEnd();
}

void TWGraph_Contour::StreamReader(TWStreamer& S, bool WithID)
{
    TWGraph_Marker::StreamReader(S, WithID);
    const int32_t v = S.ReadBegin(14);
    S.ReadEnum(FBodeType, BodeTypeCount);
    TUnitTypes units = Get_DeciUnits(gar_zAxis, btReal).U;
    S.ReadEnum(units, UnitTypeCount);
    S.ReadDummyBytes(1, 0, 8);
    S.ReadDummyBytes(4);
    ReadAxisRangeArr(S, FRanges_zAxis);
    ReadAxisPrevRangeMat(S, FPrevRanges_zAxis);
    ReadAxisStepArr(S, FSteps_zAxis);
    FYAxis->StreamReader(S);
    FCurveDataList->StreamReader(S, WithID);
    std::unique_ptr<TContourColor> oldMap;
    if (S.InVersionWindow(2, 0)) {
        FGrid->StreamReader(S);
        // The second grid in the stream has no use here and is read into a temporary only to move
        // past it.
        TContourGrid scratch(this);
        scratch.StreamReader(S);
    }
    // These values remain when the block is too old to contain the fields.
    int32_t outlines = -1, outlinesOnly = -1, decimals = 3;
    S.ReadInt(outlines, 3);
    S.ReadInt(outlinesOnly, 6);
    S.ReadInt(decimals, 4);
    S.ReadDummyBytes(1, 4);
    S.ReadDummyBytes(48, 5, 6);
    if (S.InVersionWindow(8, 0)) {
        int32_t size = 0;
        QString id;
        S.ReadInt(size);
        S.ReadString(id);
        // the size is the stream's word: never negative, never beyond the block
        if (size < 0) RaiseBrokenStream();
        S.CheckReadCount(size, 1);
        // Size, name and bytes are read into locals first, so UserParam keeps its old contents if
        // reading raises in between.
        std::vector<uint8_t> data(static_cast<size_t>(size));
        if (size > 0) S.ReadBytes(data.data(), size);
        UserParam.IDStr = id;
        UserParam.Data = std::move(data);
    }
    S.ReadBoolean(FRangeShifting, 11);
    if (S.InVersionWindow(12, 0)) {
        ReadAxisTypeArr(S, FAxisTypes);
        ReadAxisRangeArr(S, FLogGaps_zAxis);
        ReadAxisPrevRangeMat(S, FPrevLogGaps_zAxis);
        S.ReadZahl(FLigShift_zAxis);
    }
    S.ReadDummyBytes(1, 13);
    if (S.InVersionWindow(14, 0)) ReadContourRenderLevelArr(S, FContourRenderLevels);
    S.ReadEnd();

    TStyleContours& cs = *Get_LayoutStyle().FContours;
    // Up to version 9 the contour type and the colours came with the graph, so they are moved into
    // the layout style. AfterLoad assigns the style's colours to the grid, and without this step
    // it would replace the ones just read. Version 1 has no grid block and so no colours to move.
    if (v <= 9) {
        cs.FContourType = ContourTypeOfSwitches(v >= 3 ? outlines : -1, v >= 6 ? outlinesOnly : -1);
        if (v >= 2) cs.FColorSelected = std::make_unique<TContourColor>(&FGrid->Get_ContourColor());
    }
    // Up to version 11 the z unit and legend text are taken from this block and the curve list.
    // Decimals are replaced up to version 9 only: version 3 gets 3, versions 4 to 9 get the stored
    // number, and versions 10 and 11 keep what the legend format already holds.
    if (v <= 11) {
        TGraphLegendFormatRec f = Get_LegendFormat(gar_zAxis, false);
        f.DeciUnits.U = units;
        f.LegendStr = FCurveDataList->Get_LegendStr();
        if (v <= 9) f.DeciUnits.D = v >= 4 ? decimals : 3;
        Set_LegendFormat(gar_zAxis, f);
    }
}

void TWGraph_Contour::AfterLoad()
{
    TWGraph_Marker::AfterLoad();
    FYAxis->AfterLoad();
    FCurveDataList->AfterLoad();
    FGrid->ResetValid();
    FLevelLegend->Clear_DrawBuffers();
    // The colours come from the layout style, so this must follow the reading of the style. It
    // also invalidates the map, which the next Update_DrawData then builds.
    Assign_ContourColor(Get_LayoutStyle().FContours->FColorSelected.get());
}

void TWGraph_Contour::AssignGraphProperties(TWGraph_Base* Source)
{
    TWGraph_Marker::AssignGraphProperties(Source);
    auto* src = dynamic_cast<TWGraph_Contour*>(Source);
    // A source of another graph type passes on only what the base class copied.
    if (!src || src == this) return;
    {
        // Grid and y axis are copied by streaming them through memory, so the two reads must keep
        // the order of the two writes. The extra scope releases the global mutex before the plain
        // copies below. The curves are not copied here.
        std::lock_guard lock(GlobalMutex());
        auto M = TWStreamer::Create_Memory();
        M->WriteBegin(1);
        src->FGrid->StreamWriter(*M);
        src->FYAxis->StreamWriter(*M);
        M->WriteEnd();
        M->Reset();
        M->ReadBegin(1);
        FGrid->StreamReader(*M);
        FYAxis->StreamReader(*M);
        M->ReadEnd();
    }
    FBodeType = src->FBodeType;
    FAxisTypes = src->FAxisTypes;
    FLigShift_zAxis = src->FLigShift_zAxis;
    FSteps_zAxis = src->FSteps_zAxis;
    FRanges_zAxis = src->FRanges_zAxis;
    FLogGaps_zAxis = src->FLogGaps_zAxis;
    FRangeShifting = src->FRangeShifting;
    FPrevRanges_zAxis = src->FPrevRanges_zAxis;
    FPrevLogGaps_zAxis = src->FPrevLogGaps_zAxis;
    FContourRenderLevels = src->FContourRenderLevels;
}

void TWGraph_Contour::AssignToCurveDataLists(TCurveDataListBase* aCDs1, TCurveDataListBase* aCDs2)
{
    (void)aCDs2;
    // The contour has a single list of values, so aCDs2 stays unchanged, and without a first list
    // there is nothing to do.
    if (!aCDs1) return;
    std::lock_guard lock(GlobalMutex());
    auto M = TWStreamer::Create_Memory();
    FCurveDataList->StreamWriter(*M);
    M->Reset();
    aCDs1->StreamReader(*M, false);
    // Completes the target list after streaming, as AfterLoad does for the graph's own list.
    aCDs1->AfterLoad();
}
