#pragma once

// The colour-map graph: a field of values z(x, y) shown as iso-bands, with
// the x axis along the bottom, its own y axis at the side and the level
// legend as its z axis. Each curve of its curve list is one row of the map
// at its own y; all share one abscissa. Every z setting (axis type, step,
// range, log gap, ten-level histories, render level) is kept per value kind,
// so switching the kind switches to what was set for it. The rendered map is
// cached in the grid and rebuilt only when data or size changed; a failure
// while rendering is shown in the map area instead of being raised.

#include "XG_Graph_Marker.h"

#include "XG_Contour_Grid.h"
#include "XG_Contour_LevelLegend.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Axis.h"
#include "XG_Graph_Axis_Utils.h"

#include <memory>

class TWGraph_Contour : public TWGraph_Marker
{
public:
    TWGraph_Contour();
    ~TWGraph_Contour() override;

    // ------------------------------------------------------------ parts
    TContourGrid& Grid() { return *FGrid; }
    TWAxisY& yAxis() { return *FYAxis; }
    TContourLevelLegend& LevelLegend() { return *FLevelLegend; }
    TCurveDataListBase* Get_CurveDataList() override { return FCurveDataList.get(); }
    TCurveDataListGraph& CurveDataList() { return *FCurveDataList; }
    /// Replaces the host's block: IDStr kept, Size zeroed bytes (none for
    /// Size <= 0).
    uint8_t* Alloc_UserParam(const QString& IDStr, int32_t Size);
    const TCurveUserParamRec& Get_UserParam() const { return UserParam; }
    const TContourColor& Get_ContourColor() const { return FGrid->Get_ContourColor(); }
    void Assign_ContourColor(const TContourColor* Source);

    // ------------------------------------------------------------ y axis
    TAxisTypes Get_yAxisType() const { return FYAxis->Get_AxisType(); }
    void Set_yAxisType(TAxisTypes V);
    TMinMaxRec Get_yRange() { return FYAxis->Get_Range(); }
    void Set_yRange(const TMinMaxRec& V);
    void ResetRange_yAxis();
    void AutoRange_yAxis(TMaximizingTypes MaxType);
    bool Get_yLinOnly() const { return FYAxis->Get_LinOnlyAxis(); }
    void Set_yLinOnly(bool V);
    const TGraphStepRec& Get_yStep() const { return FYAxis->Get_Step(); }
    void Set_yStep(const TGraphStepRec& V);
    const TIsoGridRec& Get_yIsoGrid() const { return FYAxis->Get_IsoGrid(); }
    void Set_yIsoGrid(const TIsoGridRec& V);
    double Get_yLigShift() const { return FYAxis->Get_LigShift(); }
    void Set_yLigShift(double V);
    /// The y parameter kind of the curves' extended parameters.
    TCurveParamTypes Get_yParameter() const;
    const TCurveScaleAxisRec& Get_yScaling() const { return FCurveDataList->Get_yScaling(); }
    void Set_yScaling(const TCurveScaleAxisRec& V) { FCurveDataList->Set_yScaling(V); }
    TCurveScaleRec Get_Scaling() const { return FCurveDataList->Get_CurveScaling(); }
    void Set_Scaling(const TCurveScaleRec& V);
    /// The y axis shows angles in degrees.
    bool IsDirectivity() const { return Get_Units(gar_yAxis, btReal) == ut_Degree; }
    /// Periodic display, only on a linear y axis (and when the data allow it).
    bool Get_IsPeriodic();
    void Set_IsPeriodic(bool V);
    bool CanPeriodic() const { return FCurveDataList->CanPeriodic(); }
    TDomainTypes Get_Domain() const { return FCurveDataList->Get_Domain(); }
    /// Ny curves of Nx points on one shared abscissa, units from the legends.
    TCurveDataListGraph* CreateCurves(int32_t Nx, int32_t Ny, const TDataPropRec& DataProps, bool IsVector);
    void Set_PolarType(TGraphPolarTypes Value) override;
    TGraphPolarTypes Get_PolarType() override;

    // ------------------------------------------------------------ z settings (per value kind)
    TBodeTypes Get_zBodeType() const { return FBodeType; }
    void Set_zBodeType(TBodeTypes V);
    TAxisTypes Get_zAxisType() const { return FAxisTypes[FBodeType]; }
    /// Only dat_lin, dat_lib and dat_liz are kept; any other type stores dat_lin.
    void Set_zAxisType(TAxisTypes V);
    TGraphStepRec Get_zStep() const { return FSteps_zAxis[FBodeType]; }
    void Set_zStep(const TGraphStepRec& V);
    double Get_zLigShift() const { return FLigShift_zAxis; }
    void Set_zLigShift(double V);
    TContourRenderLevelRec Get_zContourRenderLevel() const { return FContourRenderLevels[FBodeType]; }
    void Set_zContourRenderLevel(const TContourRenderLevelRec& V);
    /// The shown z range of the current kind (range with its log gap).
    TMinMaxRec Get_zRange() override;
    /// A range valid for the z axis type; the previous one goes into the
    /// history unless it is unchanged.
    void Set_zRange(const TMinMaxRec& Value) override;
    /// Back to history level 0 (when it is valid); the history rotates.
    void ResetRange_zAxis();
    void Reset_PrevRange();
    void Reset_ContourRenderLevel();
    const TAxisPrevRangeMat& Get_PrevRanges_zAxis() const { return FPrevRanges_zAxis; }
    const TAxisRangeArr& Get_Ranges_zAxis() const { return FRanges_zAxis; }
    bool Get_RangeShifting(TGraphAxisTypes aGraphAxisType) const override;
    void Set_RangeShifting(TGraphAxisTypes aGraphAxisType, bool Value) override;
    void AutoRange_Values(TMaximizingTypes MaxType, TGraphRangeRec REAxis);
    void AutoRange_zAxis(TMaximizingTypes MaxType);
    void AutoRange_xAxis(TMaximizingTypes MaxType) override;
    void AutoRange(TGraphAxisSet aAxes) override;
    using TWGraph_Base::UpdateGraph;
    void UpdateGraph(TGraphAxisSet AutoRangeSet) override;

    // ------------------------------------------------------------ overrides
    void Initialize() override;
    void Get_yRangeEx(TGraphRangeRec& RE) override;
    void Get_zRangeEx(TGraphRangeRec& RE) override;
    TGraphViewRec Get_GraphView() override;
    void Calc_GridAndAxes() override;
    void Assign_Style(const TGraphStyle_Layout& aStyle, bool aWithLegends, bool aWithDefRanges) override;
    bool Set_UserLegendStr(TGraphAxisTypes aGraphAxisType, const QString& Value) override;
    void Set_LegendStr(TGraphAxisTypes aGraphAxisType, const QString& Value) override;
    void Reset_SourceType() override;
    bool GetLegendRect(TIntRect& aRect) override;
    bool Get_SelMarker_Value(TBodeTypes aBodeType, bool aKeepContPhase, T2Vector& aAbsc, Complex& aValue) override;
    void ExternalPaint(QPainter& aCanvas, TBitmap32* aBmp, TGraphDoExtPaintSet DoItems,
                       TGraphCtrlExtPaintSet Ctrl) override;
    /// The two curves of the level-marker outline computation.
    void MarkerOutLines_Get_CDs(const TContourMapZRec& MapZParams, TCurveDataBase* Curve1, TCurveDataBase* Curve2);
    /// Every curve resampled onto the first curve's abscissa inside the
    /// processing window.
    void Apply_ProcWin() override;

    // ------------------------------------------------------------ dialogs (through the dialog hook)
    void Execute_Range(TGraphAxisTypes GraphAxisType) override;
    /// Nothing with FNoDialogs; on OK the graph is updated.
    void Execute_EditLegends(TGraphLegendItemTypes aLegendType) override;
    void Execute_Parameter() override {}
    void Execute_CurvesScaling();
    bool HasValuesLeft(bool IgnoreHidden) override { (void)IgnoreHidden; return HasValues(); }
    bool HasValues() override;
    bool ValidData(bool AllValid) override;
    TBodeTypes CurveToBodeType(TCurveDataBase* aCurve) override { (void)aCurve; return FBodeType; }
    bool HasLegends(bool CheckOnItems) override;
    const void* GetLegendObject() override { return FLevelLegend.get(); }
    void Setup_LegendSizes() override;
    void Update_DrawData() override;
    void Paint_Background(QPainter& Canvas, TBitmap32* Bmp32) override;
    void LayoutChanged() override;
    void Clear() override;
    void Clear_Data() override;
    void ClearCurveFlags() override;
    void Get_AllCurves(std::vector<TCurveDataBase*>& aList, bool aOnlyVisible) override;
    void Get_AllCurves(std::vector<TCurveDataBase*>& aList, TCurveSourceTypes aCurveSourceType,
                       bool aOnlyVisible) override;
    std::unique_ptr<TWGraph_Base> NewEmptyGraph() const override;
    /// 0x8806: the axis in WParam steps back to its previous range; LParam 0
    /// also tells the siblings.
    bool HandleMessage(TWinMessageEvent& aMessage) override;

    // ------------------------------------------------------------ markers and zoom
    TIntRect Get_MarkerPoolRect(bool ForClick) const override;
    bool IsOnLevelLegend(QPoint P, TIntRect& ZoomRect) override;
    /// The level legend's tick spans around two rows (false without it).
    bool LevelLegendGridLinesToRange(int32_t aY1, int32_t aY2, const TGraphRangeRec& aRange, TMinMaxIntRec& A,
                                     TMinMaxIntRec& B) override;
    void Set_ZoomRange(const TMinMaxRec& Range, bool NotForSibling, TGraphAxisTypes GraphAxisType) override;
    void Show_MarkerReadout(TGraphMarkerLine* Marker1, TGraphMarkerLine* Marker2) override;
    /// The value of the data at (x, y) in the kind; false without valid data.
    bool ValueAt(const T2Vector& aAbsc, TBodeTypes aBodeType, double& aValue);

    // ------------------------------------------------------------ stream
    /// The marker layer's part, then the contour block (version 14).
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S, bool WithID) override;
    void AfterLoad() override;
    /// The marker layer's copy; from another contour graph also its grid,
    /// y axis and every z setting (no curves, legend or user block).
    void AssignGraphProperties(TWGraph_Base* Source) override;
    void AssignToCurveDataLists(TCurveDataListBase* aCDs1, TCurveDataListBase* aCDs2) override;

    bool FShowContourLevelLegend = false;
    TNotifyEvent FOnContourMarkerOutlineChange;

protected:
    void PushPrevRange(TBodeTypes b);
    void FireOutlineChange();
    void Update_MarkerOutlines();

    std::unique_ptr<TContourGrid> FGrid;
    std::unique_ptr<TWAxisY> FYAxis;
    std::unique_ptr<TCurveDataListGraph> FCurveDataList;
    TBodeTypes FBodeType = btLevel;
    TAxisTypeArr FAxisTypes{};
    double FLigShift_zAxis = 0;
    TAxisStepArr FSteps_zAxis{};
    TAxisRangeArr FRanges_zAxis{};
    TAxisRangeArr FLogGaps_zAxis{};
    bool FRangeShifting = false;
    TAxisPrevRangeMat FPrevRanges_zAxis{};
    TAxisPrevRangeMat FPrevLogGaps_zAxis{};
    TContourRenderLevelArr FContourRenderLevels{};
    std::unique_ptr<TContourLevelLegend> FLevelLegend;
    TCurveUserParamRec UserParam;
    /// The last map computation failed: the grid holds its message.
    bool FMapFailed = false;

public:
    /// The last map computation failed and the map area shows why.
    bool Get_MapFailed() const { return FMapFailed; }
};
