#pragma once

// The curve list that graphs and data sets use: a curve list whose curves
// are also ordered along a y axis by their y-axis values (an angle, a
// distance, a driving value, a date ...). It keeps the range, unit and
// display scaling of those values, can show them periodically modulo 360
// degrees when they are the angles of a full turn, and answers values
// interpolated between neighbouring curves.
//
// Three kinds of y value: the curve value (a curve's yAxisOrgValue); the
// stored value, the curve value plus the periodic shift p (180 for a
// periodic list whose values begin below 0, else 0) and, in a periodic list,
// 360 per whole turn of the curve index; the shown value, the stored value
// with the display scaling.
//
// The interpolation, index and value readers (Get_Ampl, Get_Ampl_Rear,
// Get_InterValue_BodeType, Get_yAxisIndex, ...) take no lock, change nothing
// and allocate nothing: the prediction calls Get_Ampl on worker threads while
// nobody changes the list.

#include "W_Utils.h"
#include "XG_CurveDataListBase.h"
#include "XG_Utils.h"

class TCurveDataBase;
class TCurveDataGraph;
class TCurveGraphHost;
class TWStreamer;

class TCurveDataListGraph : public TCurveDataListBase
{
public:
    /// Empty: unit ut_SCI, no y scaling, not periodic, y range (0, 0).
    explicit TCurveDataListGraph(TCurveGraphHost* aGraph);
    ~TCurveDataListGraph() override;

    // ------------------------------------------------------------ overrides
    /// Stores unit, scaling and periodic flag as given (no CanPeriodic test).
    void Set_YParams(TUnitTypes aYUnit, const TCurveScaleAxisRec& aYScaling, bool aIsPeriodic) override;
    void Get_YParams(TUnitTypes& aYUnit, TCurveScaleAxisRec& aYScaling, bool& aIsPeriodic) const override;
    void StreamWriter(TWStreamer& S) override;
    /// The base reader, then (also when it fails) the y range.
    void StreamReader(TWStreamer& S, bool WithID) override;
    void AfterLoad() override;
    /// The base Clear and an empty y range; unit, scaling and periodic flag stay.
    void Clear() override;
    void Create_SharedCurves(const TCreateSharedCurveRec& aParam) override;
    /// The base check, then the curves sorted by ascending curve value.
    bool Check_Curves() override;
    void Check_YRange() override;
    /// Periodic: every integer index addresses a curve (modulo the count).
    TCurveDataGraph* Get_Curve(int32_t aCurveIndex) const override;
    /// The base text, then the y-axis lines.
    void Add_DataProperties(QStringList& aLines, const TGraphPropertySet& aPropertySet) override;

    // ------------------------------------------------------------ curves in and out
    /// Takes every curve of aSourceCDs (which ends empty), in order.
    /// EKTSystem 240 when this list has a shared abscissa, 559 when the source has.
    void Move_Curves(TCurveDataListGraph& aSourceCDs);
    /// Takes the curve out without freeing it (the caller owns it then).
    /// EKTSystem 559 with a shared abscissa; EListError for a curve not in the list.
    void Remove_Curve(TCurveDataBase* aCD);
    /// Frees the curve (one not in the list is ignored). EKTSystem 470 with a shared abscissa.
    void Delete_Curve(TCurveDataBase* aCD);
    /// Frees every curve the user may not delete (system curves, curves being
    /// processed). EKTSystem 491 with a shared abscissa.
    void Delete_OrgCurves();
    /// Frees every curve that is not a copy. EKTSystem 514 with a shared abscissa.
    void Delete_NonCopiedCurves();
    /// Frees every deletable curve whose TmpFlag is set. EKTSystem 538 with a shared abscissa.
    void Delete_FlaggedCurves();
    /// Every curve's marker read-out. EKTSystem 865 with a shared abscissa.
    void Setup_MarkerStrings(bool aShowMarker, bool aShowDiff, double ax1, double ax2, TBodeTypes aBodeType,
                             int32_t aDeci);
    void Set_AsYAxis(TCurveParamTypes aValue);
    /// The first curve's parameters when the list has values, else zeros.
    void Get_CurveExtParam(TCurveExtParamRec& aCurveExtParam) const;

    // ------------------------------------------------------------ y values and ranges
    /// The stored value of the curve index (any integer when periodic), shown
    /// with the scaling when aWithScaling.
    double Get_yAxisValue(int32_t aCurveIndex, bool aWithScaling) const;
    double Get_yMin() const;
    double Get_yMax() const;
    TMinMaxRec Get_yRange() const;
    double Get_yCenter() const;
    TMinMaxRec Get_yRange_180() const;
    bool Get_yRange_Show(TAxisTypes aAxisType, TMinMaxRec& aRange) const;
    /// The number of curve indexes needed to draw the y range.
    int32_t Get_NumCurves(const TMinMaxRec& ayRange) const;
    using TCurveDataListBase::Get_NumCurves;
    double LinearGrid_dy() const;
    double Min_dy() const;
    /// False when two neighbouring curves have the same curve value (relative 1e-12).
    bool Check_YAxisValues() const;
    /// Evenly spaced curve values, by the kind of parameter the y axis is.
    void Default_YAxisValues();
    bool IsValueInyAxisRange(double ay, TAxisTypes aAxisType) const;
    bool ValidData(const TMinMaxRec& axRange, const TMinMaxRec& yR, bool AllValid) const;
    using TCurveDataListBase::ValidData;
    /// The curves have valid data, the y axis is an angle of their coordinates
    /// and the y range looks like one turn.
    bool CanPeriodic() const;
    bool Get_IsPeriodic() const { return FIsPeriodic; }
    /// true is stored only while CanPeriodic holds.
    void Set_IsPeriodic(bool aValue);
    const TCurveScaleAxisRec& Get_yScaling() const { return FScalingYAxis; }
    void Set_yScaling(const TCurveScaleAxisRec& aValue);
    TUnitTypes Get_yUnit() const;
    void Set_yUnit(TUnitTypes aValue);
    bool Get_Needs180Shift() const { return FNeeds180Shift; }
    /// 180 for a periodic list whose curve values begin below 0, else 0.
    double Get_PeriodicShift() const { return FIsPeriodic && FNeeds180Shift ? 180.0 : 0.0; }
    /// The y range in stored values.
    TMinMaxRec Get_yRangeShifted() const;
    double Scale_yValue(double y) const;
    double Unscale_yValue(double y) const;

    // ------------------------------------------------------------ indexes and interpolation
    /// ayi := the curve at or below the shown value ay (0 below the first,
    /// the last above the last); ay is returned as a stored value. True when
    /// ay lies in the y range. EKTSystem 1255 for an empty list.
    bool Get_yAxisIndex(int32_t& ayi, double& ay) const;
    int32_t Get_yAxisIndex(double ay) const;
    /// Both ends of a shown y range as curve indexes (a periodic range that
    /// crosses the turn ends below its start).
    bool Get_yAxisIndex(int32_t& ayi1, int32_t& ayi2, TMinMaxRec& ayR1) const;
    /// Snaps the shown y range inwards to curve values: ai1, ai2 the curves at
    /// its ends, aimin, aimax the curves around them. False (ai1 = ai2 = -1)
    /// when the range misses the curves.
    bool CorrectRange(TMinMaxRec& ayRange, int32_t& ai1, int32_t& ai2, int32_t& aimin, int32_t& aimax) const;
    bool RangeToIndex(TMinMaxRec ayRange, int32_t& ai1, int32_t& ai2, int32_t& aimin, int32_t& aimax) const;
    void RangeToIndex(TMinMaxRec ayRange, int32_t& ai1, int32_t& ai2) const;
    /// The value kind at point aAbscIndex, interpolated linearly between the
    /// curves around ay (a periodic list closes the turn between its last and
    /// its first curve).
    Complex Get_InterValue_BodeType(TBodeTypes aBodeType, int32_t aAbscIndex, double ay) const;
    /// The same, also interpolated along the first curve's abscissa.
    Complex Get_InterValue_BodeType(TBodeTypes aBodeType, double ax, double ay) const;
    /// The scaled amplitude at point aAbscIndex between the curves around ay.
    double Get_Ampl(int32_t aAbscIndex, double ay) const;
    /// The scaled amplitude at (ax, ay), bilinear between points and curves:
    /// the directivity lookup of the prediction.
    double Get_Ampl(double ax, double ay) const;
    /// The amplitude opposite the main direction: the mean of the first and
    /// last curve when the curve values begin below 0, else the centre curve.
    double Get_Ampl_Rear(int32_t aAbscIndex) const;
    double Get_Ampl_Rear(double ax) const;
    /// The point of smallest or largest value over the visible curves inside
    /// both ranges (a range that is not valid means all of that axis).
    bool Get_xyAxisIndex_MinMax(TBodeTypes aBodeType, TMinMaxTypes aMinMaxType, const TMinMaxRec& axRange,
                                const TMinMaxRec& ayRange, int32_t& axIndex, int32_t& ayIndex) const;
    /// The union of the value ranges of the visible curves with valid data
    /// whose y lies in ayRange.
    bool Get_Extrema(TBodeTypes aBodeType, const TMinMaxRec& axRange, const TMinMaxRec& ayRange,
                     bool aKeepContPhase, TMinMaxRec& azRange) const;
    using TCurveDataListBase::Get_Extrema;

private:
    /// The stored value of any curve index (reduced modulo the count when periodic).
    double StoredValue(int32_t aCurveIndex) const;
    /// The index of the curve whose stored value equals v, else of the last
    /// below it; -1 below all.
    int32_t Find_yIndexBelow(double v) const;
    /// Get_yAxisIndex without the empty-list check.
    bool Find_yIndex(int32_t& ayi, double& ay) const;
    bool CorrectRangePeriodic(TMinMaxRec& ayRange, int32_t& ai1, int32_t& ai2, int32_t& aimin,
                              int32_t& aimax) const;
    double Get_yMinLogPos() const;
    double Get_yMaxLogNeg() const;
    /// The curve indexes to scan for a y window: ri1 .. ri2 in one run, or
    /// wrapped as 0 .. ri2 and ri1 .. count - 1.
    void Get_ScanIndexes(const TMinMaxRec& ayRange, int32_t& ri1, int32_t& ri2) const;
    void Update_Needs180Shift() { FNeeds180Shift = FYRange.min < 0; }

    TUnitTypes FYUnit = ut_SCI;
    TCurveScaleAxisRec FScalingYAxis;
    bool FIsPeriodic = false;
    TMinMaxRec FYRange{};
    bool FNeeds180Shift = false;
};

/// Orders two curves by ascending curve value (yAxisOrgValue).
int CompareCurves_yAxisValue(TObject* a, TObject* b);
