#pragma once

// One curve of the graph library: points, each an abscissa and a real or
// complex value, with the units, data properties, scaling, coordinates and
// identity that go with it, its versioned stream block and its copy.
//
// Scaling (values, phase, abscissa) is applied on reading and never stored.
// Every read is const and allocates nothing, so worker threads may read a
// curve while nobody fills it.

#include "Platform/Object.h"
#include "W_Utils.h"
#include "XG_Utils.h"

#include <QString>

#include <cstdint>

class TList;
class TWStreamer;

/// One curve: an own abscissa array or one shared with other curves of a
/// curve list (the list owns a shared array, the curve only points at it),
/// the values (real, or complex when IsVector), and a count of the points
/// in use that never exceeds the allocation.
class TCurveDataBase : public TObject
{
public:
    /// Storage for NumPoints zeroed points, none in use, a new identifier,
    /// default scaling and coordinate parameters. NumPoints below 0 raises
    /// ERangeError; storage that cannot be had raises "Out of memory".
    TCurveDataBase(int32_t NumPoints, bool anIsVector);
    /// Frees the own abscissa, the values and the user block; a shared
    /// abscissa is left alone.
    ~TCurveDataBase() override;

    // ------------------------------------------------------------ virtual operations
    /// The curve block (version 14). Sets IDPrev to ID first.
    virtual void StreamWriter(TWStreamer& S);
    /// Reads a curve block of versions 0 to 14; the stored identifier goes to
    /// IDPrev, and to ID as well when WithID. Stored counts are checked
    /// before anything is allocated; an inconsistent block raises the
    /// broken-stream error and leaves the points as they were.
    virtual void StreamReader(TWStreamer& S, bool WithID);
    /// Hook after a whole file has been read; nothing here.
    virtual void AfterLoad();
    /// A copy of Source through its stream block: this curve keeps its own ID,
    /// IDPrev becomes Source's ID. A shared abscissa of Source is shared by the
    /// copy too, or with ForceUnshared copied into an own array.
    /// KeepAnnots is for the graph curve.
    virtual void Assign(TCurveDataBase& Source, bool ForceUnshared, bool KeepAnnots);
    /// The stored value of point aIndex: (value, 0) for a real curve, the
    /// stored pair for a vector curve (amplitude and phase in degrees when
    /// IsContPhase). An index outside 0 .. NumPoints - 1 raises ERangeError.
    virtual Complex Get_Value_Org(int32_t aIndex) const;
    /// The stored value at abscissa ax, interpolated between the stored values
    /// of the neighbouring points; outside the curve 0, or with aContinued the
    /// first or last value.
    virtual Complex Get_Value_Org(double ax, bool aContinued) const;
    /// Shrinks the storage to the points in use; the x range becomes empty
    /// until the next Check_Curve.
    virtual void Adjust_Alloc_Data();
    /// Follows a grown shared abscissa: takes its record and resizes the
    /// values to its N, keeping those held.
    virtual void Extend_SharedxAxis(const TCurvePointsRec& aSharedXAxis);
    /// Puts the curve on the shared abscissa with N zeroed values, none in use;
    /// with aSharedOff it leaves it for an empty own abscissa instead.
    virtual void Reset_Shared(const TCurvePointsRec& aSharedXAxis, bool aIsVector, bool aSharedOff);
    /// Re-points a filled curve at a shared abscissa of NumPoints points
    /// (EKTSystem 577 for another length) and shrinks its storage.
    virtual void Reset_Shared(const TCurvePointsRec& aSharedXAxis);
    /// Empties the curve for filling. aIsVector: -1 keeps the kind, 0 real,
    /// 1 vector (own abscissa only; NumPoints -1 then stands for the current
    /// allocation). NumPoints >= 0 reallocates an own abscissa and the values.
    /// Abscissa and values are zeroed; with a shared abscissa only the values.
    virtual void Reset_Add(int32_t NumPoints, int32_t aIsVector);
    /// Zeroes the values; count and abscissa stay.
    virtual void Reset_Mod();

    // ------------------------------------------------------------ identity
    int64_t Get_ID() const { return FID; }
    int64_t Get_IDPrev() const { return FIDPrev; }
    /// A new identifier into ID and IDPrev.
    void Update_ID();
    /// Frees the old user block, stores aIDStr and, for aSize > 0, a block of
    /// aSize zeroed bytes that it returns (nullptr otherwise).
    uint8_t* Alloc_UserParam(const QString& aIDStr, int32_t aSize);

    // ------------------------------------------------------------ storage
    int32_t Get_NumPoints() const { return FCount; }
    int32_t Get_NumPoints_Allocated() const { return FXAxis.N; }
    bool Get_xAxisShared() const { return FXAxis.IsShared; }
    bool Get_IsVector() const { return FValues.IsVector; }
    bool Get_IsContPhase() const { return FValues.IsContPhase; }
    /// Says whether the stored pairs of a vector curve are amplitude and
    /// continuous phase in degrees (true) or real and imaginary part.
    void Set_IsContPhase(bool aValue) { FValues.IsContPhase = aValue; }
    /// IsVector and IsContPhase: the stored pairs are amplitude and phase.
    bool CanUseAmplPhase() const { return FValues.IsVector && FValues.IsContPhase; }
    /// The abscissa record (own or shared) and the values record as stored.
    const TCurvePointsRec& Get_xAxisRec() const { return FXAxis; }
    const TCurvePointsRec& Get_ValuesRec() const { return FValues; }
    /// The value storage, for the curve lists that sort a shared abscissa
    /// together with the values of all its curves (nullptr for the other kind).
    double* Get_ValuesReal() { return FValues.IsVector ? nullptr : FValues.R(); }
    TCurveComplex* Get_ValuesComplex() { return FValues.IsVector ? FValues.C() : nullptr; }
    /// True when the abscissa is shared and points at the same array as aSharedxAxis.
    bool IsSameSharedAbsc(const TCurvePointsRec& aSharedxAxis) const;
    /// Zeroes the values and puts every abscissa point in use (value 0).
    void Points_Add_Zero();

    // ------------------------------------------------------------ filling
    /// Appends a point (abscissa x, value za + j zb; a real curve keeps za).
    /// EKTSystem 797 when every allocated point is in use.
    void Point_Add(double x, double za, double zb);
    void Point_Add(double x, const Complex& z);
    /// Sets abscissa (also in a shared array) and value of point Index;
    /// EKTSystem 612 outside the allocated points.
    void Point_Mod(int32_t Index, double x, double za, double zb);
    void Point_Mod(int32_t Index, double x, const Complex& z);
    /// Sets only the value of point Index; EKTSystem 685 outside the allocation.
    void Value_Mod(int32_t Index, double za, double zb);
    void Value_Mod(int32_t Index, const Complex& z);
    /// Sets only the abscissa of point Index; EKTSystem 731 outside the allocation.
    void Absc_Mod(int32_t Index, double x);
    /// With valid data sorts an own abscissa ascending (values moving with
    /// it) and sets the x range from the first and last abscissa; otherwise
    /// the x range becomes (0, 0). Returns ValidData. Every producer calls it
    /// after filling.
    bool Check_Curve();
    /// Sets point Index so that the curve shows the value z in the value kind
    /// aBodeType at the shown abscissa x. Comp picks the component of
    /// btComplex (1 real, 2 imaginary). The scaling is taken out of z.
    void Point_Mod_BodeType(TBodeTypes aBodeType, int32_t Comp, int32_t Index, double x, double z);

    // ------------------------------------------------------------ data properties
    void Set_DataProps(const TDataPropRec& P, TUnitTypes axUnits, TUnitTypes aValUnits);
    void Set_DataProps(const TDataPropRec& P);
    void Set_DataProps(TdBLevelTypes aLevelType);
    void Set_DataProps(TDomainTypes aDomain, TdBLevelTypes aLevelType, double aLevelRef);
    const TDataPropRec& Get_DataProps() const { return Scaling.Props; }
    TDomainTypes Get_Domain() const { return Scaling.Props.Domain; }
    void Set_Domain(TDomainTypes aValue) { Scaling.Props.Domain = aValue; }
    /// Same IsVector, IsContPhase, domain, level type, level reference and units.
    bool SameDataProp(const TCurveDataBase& cd2) const;
    /// Returns the scaling as it was and resets it to the defaults, keeping Props.
    TCurveScaleRec ResetScaling();
    /// Power-like level types, whose levels are 10 log10.
    bool Is10LogLevel() const;
    bool Is20LogLevel() const;
    /// The dB reference of the level: the base level of the level type plus
    /// the level of LevelRef when that is positive and not 1.
    double Get_LevelRefdB() const;

    // ------------------------------------------------------------ coordinate parameters
    double Get_yAxisOrgValue() const { return FYAxis; }
    void Set_yAxisOrgValue(double aValue) { FYAxis = aValue; }
    /// yAxisOrgValue := the parameter AsYAxis names.
    void CopyParamToYAxis();
    /// The parameter AsYAxis names := yAxisOrgValue.
    void CopyYAxisToParam();
    /// Spherical curves only: exchanges polar and axial angle of the position
    /// and AsYAxis between them, then CopyParamToYAxis.
    void TransposeSphAngles();
    double Get_Param_Date() const { return ExtParam.Date(); }
    /// The position converted into another coordinate system.
    T3Vector Get_Coord(TCoordSystemTypes aTargetSystem, bool aIsDegree) const;
    T3Vector Get_CartesianCoord() const;
    T3Vector Get_SphCoordDegree() const;
    T3Vector Get_SphCoordRadiant() const;
    T3Vector Get_CylindricalCoord() const;

    // ------------------------------------------------------------ validity and abscissa
    /// The abscissa array exists and at least one point is in use.
    bool ValidData() const;
    /// ValidData and 0 <= Index < NumPoints.
    bool ValidData(int32_t Index) const;
    /// ValidData and aRange overlaps the x range.
    bool ValidData(const TMinMaxRec& aRange) const;
    /// The abscissa scaling: x Stretch + Shift when it is active.
    double Scale_xValue(double x) const;
    /// The stored x range with both ends scaled.
    TMinMaxRec Get_xRange() const;
    double Get_xMin() const;
    double Get_xMax() const;
    /// The scaled abscissa of point Index; ERangeError outside the points in use.
    double Get_xAxisValue(int32_t Index) const;
    /// The stored abscissa of point Index; ERangeError outside the points in use.
    double Get_xAxisValue_Org(int32_t Index) const;
    /// The last point whose scaled abscissa is not above x (0 at or below
    /// xMin, the last point at or above xMax). EKTSystem 984 without points.
    int32_t Get_xAxisIndex(double x) const;
    /// Points with x1 <= abscissa <= x2; 0 for an invalid curve.
    int32_t Get_NumPointsInRange(double x1, double x2) const;
    const TMinMaxRec& Get_OptRange() const { return FXOptRange; }
    void Set_OptRange(const TMinMaxRec& aValue) { FXOptRange = aValue; }
    bool HasOptionalRange() const { return FXOptRange.max > FXOptRange.min; }
    void ResetOptionalRange() { FXOptRange = TMinMaxRec{}; }

    // ------------------------------------------------------------ scaled values
    /// The value of point aIndex with the scaling applied: value factor
    /// (amplification, the curve's own processing window, value scaling), the
    /// DC offset of a real curve, conjugation and phase. An IsContPhase pair
    /// keeps its form: amplitude times the factor, phase turned.
    Complex Get_Value(int32_t aIndex, bool aKeepAmplPhase) const;
    /// The scaled value at abscissa ax. Between two points a real curve is
    /// interpolated linearly; a vector curve in real and imaginary part, or
    /// with aKeepAmplPhase in magnitude and phase (the result is then turned
    /// back into real and imaginary part); an IsContPhase pair component by
    /// component. Outside the curve 0, or with aContinued the end value.
    Complex Get_Value(double ax, bool aKeepAmplPhase, bool aContinued) const;
    /// Reads aH, one value per point of this curve, at abscissa ax: 0 outside
    /// the x range, else interpolated linearly. A shorter aH raises ERangeError.
    double Get_Value(double ax, const TZahlVector& aH) const;
    /// The scaled amplitude of point aIndex (value factor times the real
    /// value, the amplitude component, or the magnitude); no DC offset, no
    /// phase, no own processing window. A real curve can give a negative result.
    double Get_Ampl(int32_t aIndex) const;
    /// Get_Ampl interpolated at ax; 0 outside unless aContinued.
    double Get_Ampl(double ax, bool aContinued) const;
    /// The factor the stored values are multiplied by on reading, for the gain g.
    double Get_ValueFactor(double g) const;

    // ------------------------------------------------------------ value kinds
    Complex Get_Value_Org_BodeType(TBodeTypes aBodeType, int32_t aIndex, bool aKeepContPhase) const;
    Complex Get_Value_BodeType(TBodeTypes aBodeType, int32_t aIndex, bool aKeepContPhase) const;
    /// The converted values of the neighbouring points interpolated at ax,
    /// component by component (a phase in degrees as it stands).
    Complex Get_Value_BodeType(TBodeTypes aBodeType, double ax, bool aKeepContPhase, bool aContinued) const;
    /// A value of this curve in a value kind (the curve's vector flag, level
    /// kind and reference).
    Complex ValueToBodeType(TBodeTypes aBodeType, const Complex& z) const;
    /// A number (a ratio or difference, not a stored pair) in a value kind:
    /// as a real value for a real curve, as a complex one otherwise.
    Complex NumberToBodeType(TBodeTypes aBodeType, const Complex& z) const;

    // ------------------------------------------------------------ abscissa statistics
    /// |x1 - x0| (scaled) for a valid curve of at least two points, else 0.
    double Get_DeltaX() const;
    /// The range of the steps between neighbouring abscissas.
    TMinMaxRec Calc_DeltaXMinMax(bool IgnoreDeltaZeros) const;
    /// No two neighbouring abscissas are equal.
    bool UniqueAbscPoints() const;
    /// True for fewer than three points; else every step agrees with the first
    /// to 4 significant digits.
    bool IsXAxisLinear() const;
    /// At least two points above 0 whose ratios agree to 4 significant digits.
    bool IsXAxisLogarithmic() const;
    /// (NumPoints - 1) ln 2 / ln(xMax / xMin); -1 when not defined (no points,
    /// xMin <= 0, a single point or xMax = xMin).
    double PointsPerOctave() const;
    /// The same between two points; -1 unless valid, Index1 < Index2 and the
    /// two abscissas are positive and differ.
    double PointsPerOctave(int32_t Index1, int32_t Index2) const;

    // ------------------------------------------------------------ ranges and indices
    /// The range to show on an axis of that type (the positive or negative
    /// part for logarithmic types); true when it is a valid linear range.
    bool Get_xRange_Show(TAxisTypes aAxisType, TMinMaxRec& aR) const;
    /// The lowest abscissa usable on a positive logarithmic axis; 0 for an invalid curve.
    double Get_xMinPositive() const;
    /// The highest abscissa usable on a negative logarithmic axis; 0 for an invalid curve.
    double Get_xMaxNegative() const;
    /// Shrinks aRange to the first point at or after its start and the last
    /// point at or before its end; false (i1 = i2 = -1, aRange unchanged) when
    /// it does not overlap the curve. imin, imax: 0 and the last point.
    bool CorrectRange(TMinMaxRec& aRange, int32_t& i1, int32_t& i2, int32_t& imin, int32_t& imax) const;
    bool RangeToIndex(const TMinMaxRec& axRange, int32_t& i1, int32_t& i2, int32_t& imin, int32_t& imax) const;
    bool RangeToIndex(const TMinMaxRec& axRange, int32_t& i1, int32_t& i2) const;
    /// Fits the start of a snapped range reaching down to or below 0 to the
    /// first positive point; false when not applicable.
    bool CorrectLogRange(TMinMaxRec& axRange, int32_t& ai1, int32_t& ai2, int32_t& aimin) const;
    /// Fits the end of a snapped range reaching up to or above 0 to the last
    /// negative point; false when not applicable.
    bool CorrectLonRange(TMinMaxRec& axRange, int32_t& ai1, int32_t& ai2, int32_t& aimax) const;
    /// The point between i1 and i2 whose converted real part is smallest
    /// (mm_Min) or largest (mm_Max), the later point winning ties; false when
    /// i1 < 0 or the curve has no points.
    bool Get_xAxisIndex_MinMax(int32_t i1, int32_t i2, TBodeTypes aBodeType, TMinMaxTypes MinMaxType,
                               int32_t& xIndex) const;
    bool Get_xAxisIndex_MinMax(TBodeTypes aBodeType, TMinMaxTypes MinMaxType, int32_t& xIndex) const;
    /// zMM := the range of the converted values of points i1 .. i2 (for a
    /// vector curve as btComplex both parts count), xMM := the abscissas of
    /// minimum and maximum (later points winning ties). Nothing for i1 = -1
    /// or a curve without points.
    void Get_Extrema(TBodeTypes aBodeType, int32_t i1, int32_t i2, bool KeepContPhase, TMinMaxRec& xMM,
                     TMinMaxRec& zMM) const;
    void Get_Extrema(TBodeTypes aBodeType, bool KeepContPhase, TMinMaxRec& xMM, TMinMaxRec& zMM) const;

    // ------------------------------------------------------------ own processing window
    void Set_BaseProcWin(const TGraphProcWinRec& aValue) { FBaseProcWin = aValue; }
    const TGraphProcWinRec& Get_BaseProcWin() const { return FBaseProcWin; }
    void Enable_BaseProcWin(bool aValue) { FBaseProcWin.Active = aValue; }
    bool IsBaseProcWinActive() const { return FBaseProcWin.Active; }
    /// The x range and point indices inside the curve's own window.
    bool Get_Range_BaseProcWin(TMinMaxRec& axRange, int32_t& i1, int32_t& i2, int32_t& imin, int32_t& imax) const;
    /// gain times the weight of the curve's own window at x (gain while inactive).
    double Calc_BaseProcWinFactor(double x, double gain) const;

    // ------------------------------------------------------------ data
    TCurveScaleRec Scaling;
    bool IsCircularCompleted = false;
    bool Aborted = false;
    TUnitTypes xUnits = ut_SCI;
    TUnitTypes ValUnits = ut_SCI;
    TTag3Arr Tags{};
    TCurveExtParamRec ExtParam;
    T3Vector Coord;
    QString LinkIDStr;
    int32_t SortingIndex = 0;
    TCurveUserParamRec UserParam;
    // scratch fields of the holder: not owned, not streamed, not copied
    TObject* TmpObject1 = nullptr;
    TObject* TmpObject2 = nullptr;
    void* TmpPointer = nullptr;
    int32_t TmpI1 = 0, TmpI2 = 0, TmpI3 = 0;
    double Tmpx1 = 0, Tmpx2 = 0, Tmpx3 = 0;
    T3Vector TmpV3;
    bool TmpFlag = false;

protected:
    /// Steps 2 to 5 of the value scaling: factor, DC offset, conjugation, phase at x.
    Complex Scale_ValueWith(const Complex& v, double f, double x) const;
    /// The phase as stored for a phase p (degrees) shown at abscissa x.
    double Unscale_Phase(double x, double p) const;
    /// Frees an own abscissa array (a shared one is only forgotten).
    void Free_xAxis();
    /// Copies a shared abscissa record into FXAxis, marked shared.
    void Take_SharedxAxis(const TCurvePointsRec& aSharedXAxis);

    int64_t FID = 0;
    int64_t FIDPrev = 0;
    int32_t FCount = 0;
    TCurvePointsRec FXAxis;
    TMinMaxRec FXRange;
    TMinMaxRec FXOptRange;
    double FYAxis = 0;
    TCurvePointsRec FValues;
    TGraphProcWinRec FBaseProcWin;

private:
    void Alloc_xAxis(int32_t n);
    void Alloc_Values(int32_t n);
    void Alloc_Data(int32_t n);
    Complex Scale_Value(int32_t aIndex, const Complex& v) const;
    double RawAbsc(int32_t i) const { return FXAxis.R()[i]; }
    Complex RawValue(int32_t i) const;
    void CheckIndex(int32_t aIndex) const;
};

/// Sorts a list of curves by ascending SortingIndex when it holds more than
/// one (equal keys keep no defined order).
void SortCurveList(TList& aList);
