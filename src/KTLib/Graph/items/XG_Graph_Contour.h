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
};
