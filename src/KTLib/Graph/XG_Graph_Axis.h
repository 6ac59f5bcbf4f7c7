#pragma once

// The axes of a graph: TWAxisX (the abscissa of every graph), TWAxisY (the
// ordinate of colour-map and balloon graphs), TWAxisZ (a value axis that owns
// the curves of one ordinate and keeps its scaling per value kind) and
// TWAxisZLR (the left value axis of a curve graph, owning its right twin).
//
// An axis keeps its range as two records, the range and the log gap, so that
// one stored range serves linear and logarithmic display: on positive
// logarithmic axes the shown range runs from the log gap's max to the range's
// max, on negative ones from the range's min to the log gap's min, otherwise
// it is the range itself. Ten earlier ranges are remembered, entry 0 the most
// recent. Each layout run (CalcAxis and the value axes' layout entries)
// computes the ticks of the axis and hands each to the graph, which turns it
// into grid lines, tick marks and number labels.
//
// The axes belong to their graph and live on the GUI thread; only the copying
// of scaling between the two ordinates takes the library's global lock.

#include "W_Utils.h"
#include "XG_Graph_Axis_Utils.h"
#include "XG_Utils.h"

#include "Platform/Object.h"

#include <cstdint>
#include <memory>

class TCurveDataGraph;
class TCurveDataListGraph;
class TGraphStyle_Layout;
class TWAxisX;
class TWGraph_Base;
class TWStreamer;
struct TStyleRangeRec;

/// The common base of the axes.
class TWAxisBase : public TObject
{
public:
    /// Linear, full circle, all flags off.
    TWAxisBase(TWGraph_Base* aGraph, TGraphAxisTypes aGraphAxisType);
    ~TWAxisBase() override = default;

    // ------------------------------------------------------------ virtual operations
    /// The base block (version 6).
    virtual void StreamWriter(TWStreamer& S);
    /// Reads the base block; an older block also sets the graph's type and
    /// this axis' legend format (and, older still, the grid style) in the
    /// graph's layout style.
    virtual void StreamReader(TWStreamer& S);
    virtual void AfterLoad() {}
    /// The style's defaults for the graph's type; nothing here.
    virtual void Initialize(TGraphTypes aGraphType) { (void)aGraphType; }
    /// Re-applies the style's default range; nothing here.
    virtual void Assign_Style_DefRange() {}
    /// Changes nothing (the source is streamed into a scratch stream only).
    virtual void AssignProperties(TWAxisBase* Source);
    /// Clears the grid-error flag; the axes lay out their ticks.
    virtual void CalcAxis() { FGridError = false; }

    // ------------------------------------------------------------ properties
    /// dat_lin for an axis restricted to linear.
    virtual TAxisTypes Get_AxisType() const;
    virtual void Set_AxisType(TAxisTypes Value);
    /// Restricts the axis to linear for good (the argument cannot lift it).
    void Set_LinOnlyAxis(bool Value);
    bool Get_LinOnlyAxis() const { return FAxisLinOnly; }
    TGraphPolarTypes Get_PolarType() const { return FPolarType; }
    void Set_PolarType(TGraphPolarTypes Value) { FPolarType = Value; }
    double Get_LigShift() const { return FLigShift; }
    void Set_LigShift(double Value) { FLigShift = Value; }
    bool Get_RangeShifting() const { return FRangeShifting; }
    void Set_RangeShifting(bool Value) { FRangeShifting = Value; }
    /// The last layout run could not lay out the whole grid.
    bool Get_GridError() const { return FGridError; }
    TGraphAxisTypes Get_GraphAxisType() const { return FGraphAxisType; }
    TWGraph_Base* Get_Graph() const { return FGraph; }

    // ------------------------------------------------------------ services of the graph
    TGraphStyle_Layout& Get_LayoutStyle() const;
    TGraphTypes Get_GraphType() const;
    bool IsPolar() const;
    TGridStyleTypes Get_GridStyle() const;
    /// The style's default range of this axis for the graph type; the record
    /// stays as it is where the style has none.
    void Get_DefaultRange(TGraphTypes aGraphType, TStyleRangeRec& aRec) const;
    void Get_DefaultIsoGrid(TGraphTypes aGraphType, TIsoGridRec& aRec) const;
    /// The graph's range record of this axis (cleared for axis kinds the
    /// graph has no record of); true when its range is valid for its type.
    bool Get_GraphRangeRec(TGraphRangeRec& aRec) const;

protected:
    TWGraph_Base* FGraph = nullptr; ///< the owning graph; not owned
    TGraphAxisTypes FGraphAxisType = gar_xAxis;
    TAxisTypes FAxisType = dat_lin;
    double FLigShift = 0;
    TGraphPolarTypes FPolarType = dpt_Full;
    bool FAxisLinOnly = false;
    bool FRangeShifting = false;
    bool FGridError = false;
};

/// The abscissa of every graph.
class TWAxisX : public TWAxisBase
{
public:
    explicit TWAxisX(TWGraph_Base* aGraph);

    /// The partner ordinate (registered by its constructor); not owned.
    void Set_YAxis(TWAxisBase* Value) { FYAxis = Value; }
    TWAxisBase* Get_YAxis() const { return FYAxis; }

    const TGraphStepRec& Get_Step() const { return FStep; }
    void Set_Step(const TGraphStepRec& Value) { FStep = Value; }
    /// Completes the stored pair (the log gap from the range where it is no
    /// valid range), then returns it.
    void Get_RangeOrg(TMinMaxRec& aRange, TMinMaxRec& aLogGap);
    /// The shown range: the polar type's angles on a polar graph.
    TMinMaxRec Get_Range();
    /// Takes a range valid for the axis type that differs from the shown ends,
    /// remembering the old one.
    void Set_Range(const TMinMaxRec& Value);
    /// Goes back to the most recent remembered range (when it is valid) and
    /// rotates the memory by one.
    void Reset_Range();
    /// Forgets the remembered ranges; entry 0 becomes the current pair.
    void Reset_PrevRange();
    /// The automatic range of a data range (or, without one, the step of the
    /// current range).
    void Set_AutoRange(TMaximizingTypes MaxType, const TMinMaxRec& RangeData);
    /// Widens the shown range one step (not on polar graphs).
    void IncreaseRange();

    const TAxisPrevRangeArr& Get_PrevRanges() const { return FPrevRanges; }
    const TAxisPrevRangeArr& Get_PrevLogGaps() const { return FPrevLogGaps; }

    void Initialize(TGraphTypes aGraphType) override;
    void Assign_Style_DefRange() override;
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S) override;
    /// The ticks of the abscissa (polar angles on a polar graph, nothing on a
    /// balloon graph), through the graph's SizeAxis_Horiz.
    void CalcAxis() override;

protected:
    void Push_PrevRange();
    void Pop_PrevRange();

private:
    void Layout_OctaveTicks(TGraphRangeRec& RE);
    void Layout_PolarAngles(const T4Point& Pol);
    void ApplyStyleRange(bool aSeedMemory, bool aPolarOnlyWhenSet);

    TWAxisBase* FYAxis = nullptr;
    TAxisPrevRangeArr FPrevRanges{};
    TAxisPrevRangeArr FPrevLogGaps{};
    TMinMaxRec FRange{};
    TMinMaxRec FLogGap{};
    TGraphStepRec FStep;
};

/// The ordinate of colour-map and balloon graphs.
class TWAxisY : public TWAxisBase
{
public:
    /// Registers itself as the partner of the x axis.
    TWAxisY(TWAxisX* aXAxis, TWGraph_Base* aGraph);

    TWAxisX* Get_XAxis() const { return FXAxis; }
    const TGraphStepRec& Get_Step() const { return FStep; }
    void Set_Step(const TGraphStepRec& Value) { FStep = Value; }
    const TIsoGridRec& Get_IsoGrid() const { return FIsoGrid; }
    void Set_IsoGrid(const TIsoGridRec& Value) { FIsoGrid = Value; }
    void Get_RangeOrg(TMinMaxRec& aRange, TMinMaxRec& aLogGap);
    /// The shown range; with the iso grid on, the range that keeps the iso
    /// factor to the x axis (the factor is measured first when not set).
    TMinMaxRec Get_Range();
    void Set_Range(const TMinMaxRec& Value);
    void Reset_Range();
    void Reset_PrevRange();
    void Set_AutoRange(TMaximizingTypes MaxType, const TMinMaxRec& RangeData);
    /// Widens the shown range one step; with the iso grid on, the x axis'.
    void IncreaseRange();

    const TAxisPrevRangeArr& Get_PrevRanges() const { return FPrevRanges; }
    const TAxisPrevRangeArr& Get_PrevLogGaps() const { return FPrevLogGaps; }

    void Initialize(TGraphTypes aGraphType) override;
    void Assign_Style_DefRange() override;
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S) override;
    /// The ticks of the ordinate through the graph's SizeAxis_VertLeft.
    void CalcAxis() override;

private:
    void ApplyStyleRange(bool aSeedMemory);

    TWAxisX* FXAxis = nullptr; ///< not owned
    TAxisPrevRangeArr FPrevRanges{};
    TAxisPrevRangeArr FPrevLogGaps{};
    TMinMaxRec FRange{};
    TMinMaxRec FLogGap{};
    TGraphStepRec FStep;
    TIsoGridRec FIsoGrid;
};

/// A value axis: the curves of one ordinate and, per value kind (Bode type),
/// its own range, log gap, axis type, step, iso grid and range memory.
class TWAxisZ : public TWAxisBase
{
public:
    TWAxisZ(TWAxisX* aXAxis, TWGraph_Base* aGraph, TGraphAxisTypes aGraphAxisType);
    ~TWAxisZ() override;

    // ------------------------------------------------------------ per Bode type
    void Get_RangeOrg_Bode(TBodeTypes aBodeType, TMinMaxRec& aRange, TMinMaxRec& aLogGap);
    TMinMaxRec Get_Range_Bode(TBodeTypes aBodeType);
    void Set_Range_Bode(TBodeTypes aBodeType, const TMinMaxRec& Value);

    // ------------------------------------------------------------ the current Bode type
    void Get_RangeOrg(TMinMaxRec& aRange, TMinMaxRec& aLogGap) { Get_RangeOrg_Bode(FBodeType, aRange, aLogGap); }
    TMinMaxRec Get_Range() { return Get_Range_Bode(FBodeType); }
    void Set_Range(const TMinMaxRec& Value) { Set_Range_Bode(FBodeType, Value); }
    void Reset_Range();
    const TGraphStepRec& Get_Step() const { return FSteps[FBodeType]; }
    void Set_Step(const TGraphStepRec& Value) { FSteps[FBodeType] = Value; }
    const TIsoGridRec& Get_IsoGrid() const { return FIsoGrids[FBodeType]; }
    void Set_IsoGrid(const TIsoGridRec& Value) { FIsoGrids[FBodeType] = Value; }
    /// The axis type of the current Bode type (dat_lin when restricted).
    TAxisTypes Get_AxisType() const override;
    void Set_AxisType(TAxisTypes Value) override;
    TBodeTypes Get_BodeType() const { return FBodeType; }
    /// Switches the shown value kind; the axis type follows it.
    void Set_BodeType(TBodeTypes Value);
    /// Forgets the remembered ranges of every Bode type.
    void Reset_PrevRange();
    bool HasValues(bool IgnoreHidden) const;
    bool IsAmplPhase() const;
    /// The automatic range of the current values; zREAxis is the graph's
    /// range record of this ordinate.
    void AutoRange_Values(TMaximizingTypes MaxType, const TGraphRangeRec& zREAxis);

    TCurveDataListGraph* Get_CurveDataList() const { return FCurveDataList.get(); }
    TWAxisX* Get_XAxis() const { return FXAxis; }
    const TAxisRangeArr& Get_Ranges() const { return FRanges; }
    const TAxisRangeArr& Get_LogGaps() const { return FLogGaps; }
    const TAxisTypeArr& Get_AxisTypes() const { return FAxisTypes; }
    const TAxisStepArr& Get_Steps() const { return FSteps; }
    const TIsoGridArr& Get_IsoGrids() const { return FIsoGrids; }
    const TAxisPrevRangeMat& Get_PrevRanges() const { return FPrevRanges; }
    const TAxisPrevRangeMat& Get_PrevLogGaps() const { return FPrevLogGaps; }

    // ------------------------------------------------------------ layout entries
    /// The value axis alone or as left ordinate of a Cartesian graph.
    void CalcAxis_Left();
    /// The right ordinate laid out by itself.
    void CalcAxis_Right(TGraphRightOrdiTypes RightOrdiType);
    /// The radius of a polar graph; the two values go to the graph unchanged.
    void CalcAxis_PolarRadius(int32_t aPolA, int32_t aPolB);

    void Initialize(TGraphTypes aGraphType) override;
    void Assign_Style_DefRange() override;
    /// The base block, then the value-axis block (version 8).
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S) override;

protected:
    void Push_PrevRange_Bode(TBodeTypes aBodeType);
    void ApplyStyleRange(TGraphTypes aGraphType, bool aSeedMemory);
    /// Copies the scaling of every Bode type from aSource (global lock held by the caller).
    void CopyScalingFrom(const TWAxisZ& aSource);

    TWAxisX* FXAxis = nullptr; ///< not owned
    TAxisRangeArr FRanges{};
    TAxisRangeArr FLogGaps{};
    TBodeTypes FBodeType = btReal;
    TAxisTypeArr FAxisTypes{};
    TAxisStepArr FSteps{};
    TIsoGridArr FIsoGrids{};
    TAxisPrevRangeMat FPrevRanges{};
    TAxisPrevRangeMat FPrevLogGaps{};
    std::unique_ptr<TCurveDataListGraph> FCurveDataList;

    friend class TWAxisZLR;
};

/// The left value axis of a curve graph with its right twin (ZAxisR, owned).
class TWAxisZLR : public TWAxisZ
{
public:
    /// Creates the right ordinate on the same x axis and graph and registers
    /// itself as the x axis' partner.
    TWAxisZLR(TWAxisX* aXAxis, TWGraph_Base* aGraph);
    ~TWAxisZLR() override;

    /// The left axis' blocks, then a block (version 1) with the right axis'.
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S) override;
    void AfterLoad() override;
    void Initialize(TGraphTypes aGraphType) override;

    /// The curves of both sides: a block (version 2) with the left and the
    /// right curve list.
    void StreamWriter_CurveData(TWStreamer& S);
    /// WithID keeps the stored curve identifiers.
    void StreamReader_CurveData(TWStreamer& S, bool WithID);
    void Clear_Data();
    bool IsThereAnOriginal() const;
    bool HasValuesL(bool IgnoreHidden) const { return HasValues(IgnoreHidden); }
    bool HasValuesR(bool IgnoreHidden) const { return ZAxisR->HasValues(IgnoreHidden); }
    /// AllValid: at least one curve, and every curve of both sides valid;
    /// otherwise: a side has a curve with valid data.
    bool ValidData(bool AllValid) const;

    /// Curve numbers run through the left list, then the right one: the list
    /// with a valid curve at GNo (reduced by the left count for the right
    /// list), else nil.
    TCurveDataListGraph* Get_CurveDataList(int32_t& GNo) const;
    /// The list of the curve's ordinate location.
    TCurveDataListGraph* Get_CurveDataList(const TCurveDataGraph* aCurve) const;
    TCurveDataListGraph* Get_CurveDataList_Left() const { return FCurveDataList.get(); }
    TCurveDataListGraph* Get_CurveDataList_Right() const { return ZAxisR->FCurveDataList.get(); }
    /// Moves a curve the user may delete to the other ordinate.
    void SwapAxis(TCurveDataGraph* aCurve);
    /// Copies the scaling of the left ordinate to the right one (mirror:
    /// right to left), inside the global lock.
    void PropertiesToRightYAxis();
    void PropertiesToLeftYAxis();
    /// The automatic x range over the curves of both sides.
    void AutoRange_xAxis(TMaximizingTypes MaxType);
    /// Both range records of the graph; true when both ranges are valid.
    bool Get_RangeRecs(TGraphRangeRec& aREL, TGraphRangeRec& aRER) const;

    /// The ticks of both ordinates of a Cartesian graph: one grid for both
    /// with coupled ordinates, else each side by itself.
    void CalcAxis_Cartesian(bool HasLeft, bool HasRight, TGraphRightOrdiTypes RightOrdiType);
    /// The radial grid of a polar graph: shared with curves on both sides.
    void CalcAxis_Polar(bool HasLeft, bool HasRight, int32_t aPolA, int32_t aPolB);

    TWAxisZ* Get_ZAxisR() const { return ZAxisR.get(); }

private:
    void Layout_Coupled(bool aPolar, int32_t aPolA, int32_t aPolB);

    std::unique_ptr<TWAxisZ> ZAxisR;
};
