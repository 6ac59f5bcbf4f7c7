/*
 * Holds one curve as an abscissa array and a value array, real or two-component, and reads, edits
 * and streams it. FCount is the number of valid points and the array sizes are the capacity, so
 * filling starts at zero and grows up to that size. The abscissa may be shared with other curves,
 * and then it is neither resized nor sorted here. After filling, Check_Curve must run, because
 * reads by abscissa depend on the range it stores. The arrays keep raw numbers; scaling, window
 * and phase are applied on reading and taken out again when a shown value is edited.
 */
#include "XG_CurveDataBase.h"

#include "Platform/List.h"
#include "W_Files.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_MathInterpolate.h"
#include "W_MathZ.h"
#include "W_Physics.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_Filer.h"
#include "XG_Processing_Utils.h"
#include "XG_ResStr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

/// Resizes the storage of P to n elements of its kind. With aKeep the values
/// that fit stay and added ones are zeroed, otherwise everything is zeroed.
/// A failure frees the storage, sets N to 0 and raises "Out of memory".
void ResizePoints(TCurvePointsRec& P, int32_t n, bool aKeep)
{
    if (n < 0) throw ERangeError();
    // The new size goes in first because the reallocation takes just the record. The same call
    // with N = 0 is used after a failure to give up the storage.
    P.N = n;
    try {
        ReallocCurvePoints(P);
    } catch (const std::bad_alloc&) {
        P.N = 0;
        ReallocCurvePoints(P);
        throw Exception(ResStr(XGStr::SOutOfMemory));
    }
    if (!aKeep) ClearCurvePoints(P);
}

/// An enumeration value read from a stream; one this program does not know
/// becomes the default.
template <typename E>
void ReadKnownType(TWStreamer& S, E& aValue, int32_t Vmin, int count, E aDefault)
{
    // Reads into a copy, so an unknown number never lands in aValue. The unsigned comparison
    // covers both ends at once: -1 turns into a huge number and fails the test like one that is
    // too large.
    E v = aValue;
    S.ReadType(v, Vmin);
    aValue = static_cast<uint32_t>(v) < static_cast<uint32_t>(count) ? v : aDefault;
}

// Frees a temporary point record when reading stops with an exception. Once the record has been
// moved out with std::exchange, the guard holds an empty one.
struct TPointsGuard
{
    TCurvePointsRec P;
    ~TPointsGuard() { FreeCurvePointsRec(P); }
};

/// Where a read at an abscissa lands: nowhere (the zero value), on one point,
/// or between point i and i + 1.
enum TBracketKind { bk_None, bk_Point, bk_Between };

// Compares against the stored range, so the curve must have been through Check_Curve. The index i
// is set for bk_Point and bk_Between, not for bk_None; with bk_Between, i + 1 is a valid point
// too.
TBracketKind BracketAt(const TCurveDataBase& cd, double ax, bool aContinued, int32_t& i)
{
    if (!cd.ValidData()) return bk_None;
    const int32_t n = cd.Get_NumPoints();
    const double lo = cd.Get_xMin();
    const double hi = cd.Get_xMax();
    if (lo <= ax && ax <= hi) {
        i = cd.Get_xAxisIndex(ax);
        if (i >= n - 1) {
            i = n - 1;
            return bk_Point;
        }
        return bk_Between;
    }
    // With aContinued the end values extend outwards: left of the first point reads point 0, right
    // of the last reads point n - 1.
    if (!aContinued) return bk_None;
    if (ax < lo) {
        i = 0;
        return bk_Point;
    }
    if (ax > hi) {
        i = n - 1;
        return bk_Point;
    }
    return bk_None; // not a number
}

/// The values of a per-point read P at an abscissa, interpolated linearly
/// component by component between the neighbouring points.
template <typename F>
Complex ValueBetweenPoints(const TCurveDataBase& cd, double ax, bool aContinued, F&& P)
{
    int32_t i = 0;
    switch (BracketAt(cd, ax, aContinued, i)) {
    case bk_Point:
        return P(i);
    case bk_Between:
        return InterpolateComplex(ax, cd.Get_xAxisValue(i), cd.Get_xAxisValue(i + 1), P(i), P(i + 1));
    default:
        return {};
    }
}

// ---------------------------------------------------------------- record arithmetic
// (the curve scaling, value kinds and window weights of the graph records)

/// A pair of amplitude and continuous phase (degrees) as a value kind; the
/// phase is handed on unwrapped.
Complex AmplPhaseToBodeType(bool aIs10Log, double aLevelRefdB, TBodeTypes aBodeType, const Complex& z)
{
    // The amplitude may be negative. The magnitude kinds drop the sign without turning the phase
    // by 180 degrees. An amplitude of 2 at 60 degrees has the real part 1 and the imaginary part
    // about 1.732.
    const double a = z.x;
    const double p = z.y;
    switch (aBodeType) {
    case btReal: return {a * std::cos(p * WConst::DegToRad), 0};
    case btImag: return {a * std::sin(p * WConst::DegToRad), 0};
    case btAmpl:
    case btMag: return {std::fabs(a), 0};
    case btLevel: return {RealToBodeType(aIs10Log, aLevelRefdB, btLevel, a), 0};
    case btPhase: return {p, 0};
    case btComplex: return PolarToComplex(a, p);
    case btAmplPhase:
    case btMagPhase: return {std::fabs(a), p};
    case btLevelPhase: return {RealToBodeType(aIs10Log, aLevelRefdB, btLevel, a), p};
    }
    return {};
}

/// a and b agree in their first n + 1 significant digits. The digits are
/// cut after a relative nudge of 1e-9, so that a step such as 4.001 - 3,
/// which binary arithmetic makes 1.000999..., keeps its fourth digit.
bool AgreeToDigits(double a, double b, int32_t n)
{
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    // Shifts the n + 1 leading digits of a in front of the decimal point and uses the same factor
    // for b. With n = 3, 0.5012 and 0.50128 both become 5012 and agree, while 0.5013 becomes 5013.
    const double f = std::pow(10.0, n - DecadeExponent(a));
    auto digits = [f](double x) {
        const double s = x * f;
        return std::trunc(s + std::copysign(std::fabs(s) * 1e-9, s));
    };
    return digits(a) == digits(b);
}

/// The weight of an active window record at x by its side type.
double ProcWinRecFactor(const TGraphProcWinRec& w, double x)
{
    switch (w.SideType) {
    case pwst_Up: return ProcWinWeightSide(w.v1sub, w.v1main, x, pwst_Up, w.WinType1);
    case pwst_Down: return ProcWinWeightSide(w.v2main, w.v2sub, x, pwst_Down, w.WinType2);
    case pwst_Both: return ProcWinWeightBoth(w.v1sub, w.v1main, w.v2main, w.v2sub, x, w.WinType1, w.WinType2);
    }
    return 1;
}

// Cylindrical triples are held as (axial distance, radial position, angle)
// and stored as (radial position, angle, axial distance), the order files
// of earlier versions hold; writing and reading use the same order.
T3Vector CoordTripleToStream(TCoordSystemTypes t, const T3Vector& v)
{
    // A triple (5, 2, 30) is written as (2, 30, 5). Other coordinate systems pass unchanged.
    return t == gcs_Cylindrical ? T3Vector(v.y, v.z, v.x) : v;
}

T3Vector CoordTripleFromStream(TCoordSystemTypes t, const T3Vector& v) { return ReorderCylindricalCoord(t, v); }

} // namespace

// ================================================================ construction

TCurveDataBase::TCurveDataBase(int32_t NumPoints, bool anIsVector)
{
    Update_ID();
    InitCurveScaleRec(Scaling);
    InitCurveExtParam(ExtParam);
    // Must be set before the allocation, as it decides the element size of the value array.
    FValues.IsVector = anIsVector;
    // A constructor that throws doesn't run its own destructor, so the arrays have to be freed
    // here.
    try {
        Alloc_Data(NumPoints);
    } catch (...) {
        FreeCurvePointsRec(FXAxis);
        FreeCurvePointsRec(FValues);
        throw;
    }
}

TCurveDataBase::~TCurveDataBase()
{
    FreeCurvePointsRec(FXAxis); // a shared array is only forgotten
    FreeCurvePointsRec(FValues);
    AllocCurveUserParam(QString(), 0, UserParam);
}

void TCurveDataBase::Update_ID()
{
    FID = NewUniqueID();
    FIDPrev = FID;
}

uint8_t* TCurveDataBase::Alloc_UserParam(const QString& aIDStr, int32_t aSize)
{
    return AllocCurveUserParam(aIDStr, aSize, UserParam);
}

// ================================================================ storage

void TCurveDataBase::Alloc_xAxis(int32_t n)
{
    // The old range no longer fits the points; it stays empty until Check_Curve sets it.
    FXRange = TMinMaxRec{};
    // A shared array belongs to another record, so its size and contents are left alone.
    if (FXAxis.IsShared) return;
    FXAxis.IsVector = false;
    ResizePoints(FXAxis, n, false);
}

void TCurveDataBase::Alloc_Values(int32_t n) { ResizePoints(FValues, n, false); }

void TCurveDataBase::Alloc_Data(int32_t n)
{
    // Set before the allocations, so a failure in one of them can't leave a count that exceeds the
    // arrays.
    FCount = 0;
    Alloc_xAxis(n);
    Alloc_Values(n);
}

void TCurveDataBase::Free_xAxis()
{
    FreeCurvePointsRec(FXAxis);
}

// Takes over the reference to the array, not a copy of the numbers, so the owner has to keep the
// array alive and in place while this curve uses it. The stored range isn't refreshed here.
void TCurveDataBase::Take_SharedxAxis(const TCurvePointsRec& aSharedXAxis)
{
    Free_xAxis();
    ShareCurvePoints(aSharedXAxis, FXAxis);
    FXAxis.IsContPhase = aSharedXAxis.IsContPhase;
}

// Trims the capacity to the points in use and keeps their values. The range is emptied, so
// Check_Curve is needed before reading by abscissa.
void TCurveDataBase::Adjust_Alloc_Data()
{
    FXRange = TMinMaxRec{};
    if (!FXAxis.IsShared) ResizePoints(FXAxis, FCount, true);
    ResizePoints(FValues, FCount, true);
}

void TCurveDataBase::Extend_SharedxAxis(const TCurvePointsRec& aSharedXAxis)
{
    Take_SharedxAxis(aSharedXAxis);
    ResizePoints(FValues, aSharedXAxis.N, true);
    // If the new abscissa is shorter, the surplus points are dropped. If it is longer, the count
    // stays and the added values are zero but not yet valid points.
    FCount = std::min(FCount, FValues.N);
}

void TCurveDataBase::Reset_Shared(const TCurvePointsRec& aSharedXAxis, bool aIsVector, bool aSharedOff)
{
    if (aSharedOff) {
        // Drops the shared state first; with it still set, Alloc_Data would skip the abscissa and
        // the curve would not get one of its own.
        Free_xAxis();
        Alloc_Data(0);
        return;
    }
    Take_SharedxAxis(aSharedXAxis);
    FValues.IsVector = aIsVector;
    // The abscissa is shared by now, so this allocates the values alone and leaves the count at 0.
    // Points_Add_Zero can then declare all points valid.
    Alloc_Data(FXAxis.N);
}

void TCurveDataBase::Reset_Shared(const TCurvePointsRec& aSharedXAxis)
{
    // The existing values are kept and matched to the new abscissa by index, so the counts must be
    // equal.
    if (aSharedXAxis.N != FCount) throw EKTSystem(577);
    Take_SharedxAxis(aSharedXAxis);
    Adjust_Alloc_Data();
}

// A negative aIsVector keeps the kind of values and a NumPoints of 0 or more reallocates. With a
// kind given, -1 reallocates at the present size; other negative sizes do so only if the kind
// changes. So -2 on a real curve with room for 100 points that becomes a vector curve allocates
// 100 again. A curve with a shared abscissa ignores both arguments and just has its values zeroed.
void TCurveDataBase::Reset_Add(int32_t NumPoints, int32_t aIsVector)
{
    FCount = 0;
    FXRange = TMinMaxRec{};
    if (!FXAxis.IsShared) {
        if (aIsVector >= 0) {
            const bool vec = aIsVector != 0;
            // a change of kind always reallocates: the element size changes
            if (NumPoints < 0 && (NumPoints == -1 || vec != FValues.IsVector)) NumPoints = FXAxis.N;
            FValues.IsVector = vec;
        }
        if (NumPoints >= 0) Alloc_Data(NumPoints);
        ClearCurvePoints(FXAxis);
    }
    ClearCurvePoints(FValues);
}

// Keeps the count and the abscissa, so the points can be refilled by index with Value_Mod.
void TCurveDataBase::Reset_Mod() { ClearCurvePoints(FValues); }

// Makes the whole capacity valid at once, with zero values, and leaves the abscissa as it is. This
// suits a shared abscissa whose numbers are already there.
void TCurveDataBase::Points_Add_Zero()
{
    ClearCurvePoints(FValues);
    FCount = std::min(FXAxis.N, FValues.N);
}

bool TCurveDataBase::IsSameSharedAbsc(const TCurvePointsRec& aSharedxAxis) const
{
    // Compares array addresses, not numbers: two equal but separate arrays don't count as the same
    // abscissa.
    return FXAxis.IsShared && FXAxis.R() == aSharedxAxis.R();
}

// ================================================================ filling

void TCurveDataBase::Point_Add(double x, double za, double zb)
{
    // FCount equals the capacity when the curve is full. The count is raised after the write, so a
    // failed write adds no point.
    if (FCount >= FValues.N) throw EKTSystem(797);
    Point_Mod(FCount, x, za, zb);
    ++FCount;
}

void TCurveDataBase::Point_Add(double x, const Complex& z) { Point_Add(x, z.x, z.y); }

void TCurveDataBase::Point_Mod(int32_t Index, double x, double za, double zb)
{
    // Checks against the capacity, not the count, because Point_Add writes to the first unused
    // index through this method.
    if (Index < 0 || Index >= FXAxis.N || FXAxis.R() == nullptr || Index >= FValues.N) throw EKTSystem(612);
    // On a shared abscissa this changes the number for every curve that uses the array. The stored
    // range isn't updated, so Check_Curve has to follow.
    FXAxis.R()[Index] = x;
    if (FValues.IsVector) {
        FValues.C()[Index].x = za;
        FValues.C()[Index].y = zb;
    } else {
        FValues.R()[Index] = za;
    }
}

void TCurveDataBase::Point_Mod(int32_t Index, double x, const Complex& z) { Point_Mod(Index, x, z.x, z.y); }

// Takes the raw value as stored, before scaling. For a real curve zb is ignored.
void TCurveDataBase::Value_Mod(int32_t Index, double za, double zb)
{
    if (Index < 0 || Index >= FValues.N) throw EKTSystem(685);
    if (FValues.IsVector) {
        FValues.C()[Index].x = za;
        FValues.C()[Index].y = zb;
    } else {
        FValues.R()[Index] = za;
    }
}

void TCurveDataBase::Value_Mod(int32_t Index, const Complex& z) { Value_Mod(Index, z.x, z.y); }

void TCurveDataBase::Absc_Mod(int32_t Index, double x)
{
    if (Index < 0 || Index >= FXAxis.N || FXAxis.R() == nullptr) throw EKTSystem(731);
    FXAxis.R()[Index] = x;
}

bool TCurveDataBase::Check_Curve()
{
    const bool ok = ValidData();
    if (!ok) {
        FXRange = TMinMaxRec{};
        return false;
    }
    // A shared abscissa can't be reordered without mixing up the values of the other curves, so it
    // has to be ascending already.
    if (!FXAxis.IsShared) SortCurvePoints(FCount, FXAxis.R(), FValues);
    // Once sorted, the first and last points are the limits. They are stored unscaled; Get_xRange
    // applies the axis scaling.
    FXRange = MakeRange(FXAxis.R()[0], FXAxis.R()[FCount - 1]);
    return true;
}

// ================================================================ data properties

void TCurveDataBase::Set_DataProps(const TDataPropRec& P, TUnitTypes axUnits, TUnitTypes aValUnits)
{
    Scaling.Props = P;
    xUnits = axUnits;
    ValUnits = aValUnits;
}

void TCurveDataBase::Set_DataProps(const TDataPropRec& P) { Scaling.Props = P; }

void TCurveDataBase::Set_DataProps(TdBLevelTypes aLevelType) { Scaling.Props.LevelType = aLevelType; }

void TCurveDataBase::Set_DataProps(TDomainTypes aDomain, TdBLevelTypes aLevelType, double aLevelRef)
{
    Scaling.Props.Domain = aDomain;
    Scaling.Props.LevelType = aLevelType;
    Scaling.Props.LevelRef = aLevelRef;
}

bool TCurveDataBase::SameDataProp(const TCurveDataBase& cd2) const
{
    const TDataPropRec& a = Scaling.Props;
    const TDataPropRec& b = cd2.Scaling.Props;
    return Get_IsVector() == cd2.Get_IsVector() && Get_IsContPhase() == cd2.Get_IsContPhase() &&
           a.Domain == b.Domain && a.LevelType == b.LevelType && a.LevelRef == b.LevelRef &&
           xUnits == cd2.xUnits && ValUnits == cd2.ValUnits;
}

// Returns the previous scaling, so a caller can put it back afterwards.
TCurveScaleRec TCurveDataBase::ResetScaling()
{
    const TCurveScaleRec old = Scaling;
    ResetCurveScaling(Scaling);
    return old;
}

bool TCurveDataBase::Is10LogLevel() const { return Is10LogLevelType(Scaling.Props.LevelType); }
bool TCurveDataBase::Is20LogLevel() const { return Is20LogLevelType(Scaling.Props.LevelType); }
double TCurveDataBase::Get_LevelRefdB() const { return CalcLevelRefdB(Scaling.Props); }

// ================================================================ coordinate parameters

void TCurveDataBase::CopyParamToYAxis() { FYAxis = ExtParam.Params[ExtParam.AsYAxis]; }

void TCurveDataBase::CopyYAxisToParam() { ExtParam.Params[ExtParam.AsYAxis] = FYAxis; }

// The two angles change places and the y-axis choice moves with them, so it still points to the
// same angle. If cpy_x2 held 30 and was the y axis, cpy_x3 now holds 30 and is the y axis.
void TCurveDataBase::TransposeSphAngles()
{
    if (ExtParam.CoordType != gcs_Spherical) return;
    std::swap(ExtParam.Params[cpy_x2], ExtParam.Params[cpy_x3]);
    if (ExtParam.AsYAxis == cpy_x2)
        ExtParam.AsYAxis = cpy_x3;
    else if (ExtParam.AsYAxis == cpy_x3)
        ExtParam.AsYAxis = cpy_x2;
    CopyParamToYAxis();
}

T3Vector TCurveDataBase::Get_Coord(TCoordSystemTypes aTargetSystem, bool aIsDegree) const
{
    T3Vector r;
    ConvertCoordSystem(r, ExtParam.CoordType, aTargetSystem, ExtParam.Get_Coord(), aIsDegree);
    return r;
}

T3Vector TCurveDataBase::Get_CartesianCoord() const { return Get_Coord(gcs_Cartesian, true); }
T3Vector TCurveDataBase::Get_SphCoordDegree() const { return Get_Coord(gcs_Spherical, true); }
T3Vector TCurveDataBase::Get_CylindricalCoord() const { return Get_Coord(gcs_Cylindrical, true); }

T3Vector TCurveDataBase::Get_SphCoordRadiant() const
{
    T3Vector r;
    CoordAnglesToRadians(Get_SphCoordDegree(), gcs_Spherical, r);
    return r;
}

// ================================================================ validity and abscissa

bool TCurveDataBase::ValidData() const { return FXAxis.R() != nullptr && FCount > 0; }

bool TCurveDataBase::ValidData(int32_t Index) const { return ValidData() && Index >= 0 && Index < FCount; }

bool TCurveDataBase::ValidData(const TMinMaxRec& aRange) const
{
    return ValidData() && RangesOverlap(aRange, Get_xRange());
}

double TCurveDataBase::Scale_xValue(double x) const
{
    const TCurveScaleAxisRec& s = Scaling.ScaleXAxis;
    // With Stretch 2 and Shift 10 a stored 5 is shown as 20.
    return s.HasScale ? x * s.Stretch + s.Shift : x;
}

TMinMaxRec TCurveDataBase::Get_xRange() const { return {Scale_xValue(FXRange.min), Scale_xValue(FXRange.max)}; }
double TCurveDataBase::Get_xMin() const { return Scale_xValue(FXRange.min); }
double TCurveDataBase::Get_xMax() const { return Scale_xValue(FXRange.max); }

void TCurveDataBase::CheckIndex(int32_t aIndex) const
{
    // Tests against the count, so capacity that has not been filled can't be read through it.
    if (aIndex < 0 || aIndex >= FCount) throw ERangeError();
}

double TCurveDataBase::Get_xAxisValue(int32_t Index) const { return Scale_xValue(Get_xAxisValue_Org(Index)); }

double TCurveDataBase::Get_xAxisValue_Org(int32_t Index) const
{
    CheckIndex(Index);
    if (FXAxis.R() == nullptr) throw ERangeError();
    return FXAxis.R()[Index];
}

// Gives the last point at or below x, held to the first and last index. For abscissas 1, 2, 4 and
// 8 and x = 5, the bisection moves lo to 1 and then to 2 and returns 2. It needs ascending
// abscissas and a range set by Check_Curve.
int32_t TCurveDataBase::Get_xAxisIndex(double x) const
{
    if (!ValidData()) throw EKTSystem(984);
    const int32_t last = FCount - 1;
    if (x <= Get_xMin()) return 0;
    if (x >= Get_xMax()) return last;
    int32_t lo = 0, hi = last;
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (Scale_xValue(FXAxis.R()[mid]) <= x)
            lo = mid;
        else
            hi = mid;
    }
    if (Scale_xValue(FXAxis.R()[hi]) <= x) return hi;
    return lo;
}

// Looks at all points, so it needs no sorted abscissa and no stored range. Both bounds count, and
// x1 above x2 gives 0.
int32_t TCurveDataBase::Get_NumPointsInRange(double x1, double x2) const
{
    if (!ValidData()) return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < FCount; ++i) {
        const double x = Scale_xValue(FXAxis.R()[i]);
        if (x1 <= x && x <= x2) ++n;
    }
    return n;
}

// ================================================================ stored and scaled values

Complex TCurveDataBase::RawValue(int32_t i) const
{
    // No index check here; callers check the index or get it from BracketAt.
    if (FValues.IsVector) return {FValues.C()[i].x, FValues.C()[i].y};
    return {FValues.R()[i], 0.0};
}

Complex TCurveDataBase::Get_Value_Org(int32_t aIndex) const
{
    CheckIndex(aIndex);
    return RawValue(aIndex);
}

Complex TCurveDataBase::Get_Value_Org(double ax, bool aContinued) const
{
    return ValueBetweenPoints(*this, ax, aContinued, [this](int32_t i) { return RawValue(i); });
}

double TCurveDataBase::Get_ValueFactor(double g) const
{
    return ScaledMagnitude(g, Scaling.ScaleValue, Scaling.Props);
}

Complex TCurveDataBase::Scale_ValueWith(const Complex& v, double f, double x) const
{
    const TCurveScalePhaseRec& ph = Scaling.Phase;
    // The order of the steps matters, since Unscale_Phase and Point_Mod_BodeType undo them in
    // reverse. An amplitude of 2 at 30 degrees, with factor 3, conjugation and a shift of 45
    // degrees, becomes 6 at -30 + 45 = 15 degrees.
    if (CanUseAmplPhase()) {
        // amplitude and continuous phase in degrees: the factor scales the
        // amplitude, conjugation and the phase shift act on the phase
        double p = v.y;
        if (ph.Conj) p = -p;
        if (ph.HasPhase) p += ScalePhaseAngle(x, ph) * WConst::RadToDeg;
        return {v.x * f, p};
    }
    Complex z = ComplexScale(v, f);
    // The offset is added after the factor and so isn't scaled, and it applies to real curves
    // alone.
    if (!FValues.IsVector && Scaling.ScaleValue.DCOffset != 0) z.x += Scaling.ScaleValue.DCOffset;
    if (ph.Conj) z = ComplexConj(z);
    if (ph.HasPhase) z = ComplexMul(z, ComplexExpJ(ScalePhaseAngle(x, ph)));
    return z;
}

Complex TCurveDataBase::Scale_Value(int32_t aIndex, const Complex& v) const
{
    const double x = Get_xAxisValue(aIndex);
    // The window weight goes into the gain before the factor is formed; Get_Ampl leaves this
    // weight out.
    const double f = Get_ValueFactor(Calc_BaseProcWinFactor(x, Scaling.Amplification));
    return Scale_ValueWith(v, f, x);
}

Complex TCurveDataBase::Get_Value(int32_t aIndex, bool /*aKeepAmplPhase*/) const
{
    return Scale_Value(aIndex, Get_Value_Org(aIndex));
}

Complex TCurveDataBase::Get_Value(double ax, bool aKeepAmplPhase, bool aContinued) const
{
    int32_t i = 0;
    switch (BracketAt(*this, ax, aContinued, i)) {
    case bk_Point:
        return Get_Value(i, aKeepAmplPhase);
    case bk_Between: {
        const double x1 = Get_xAxisValue(i);
        const double x2 = Get_xAxisValue(i + 1);
        const Complex z1 = Get_Value(i, aKeepAmplPhase);
        const Complex z2 = Get_Value(i + 1, aKeepAmplPhase);
        if (aKeepAmplPhase && FValues.IsVector && !FValues.IsContPhase) {
            // magnitude and phase interpolated, the phase along the shorter
            // arc; only the interpolated pair is turned into real and imaginary part
            const double m = InterpolateReal(ax, x1, x2, ComplexAbs(z1), ComplexAbs(z2));
            const double p1 = ArcTan2Safe(z1.y, z1.x);
            double d = ArcTan2Safe(z2.y, z2.x) - p1;
            // Brings the phase difference back into half a turn either way. From 170 to -170
            // degrees it is -340, which becomes 20, so the midpoint lies at 180 degrees and not at
            // 0.
            if (d > WConst::Pi) d -= WConst::Pi2;
            if (d < -WConst::Pi) d += WConst::Pi2;
            const double p = InterpolateReal(ax, x1, x2, p1, p1 + d);
            return {m * std::cos(p), m * std::sin(p)};
        }
        // real curves, real and imaginary parts, or amplitude and continuous
        // phase: each component as it stands
        return InterpolateComplex(ax, x1, x2, z1, z2);
    }
    default:
        return {};
    }
}

double TCurveDataBase::Get_Value(double ax, const TZahlVector& aH) const
{
    if (!ValidData()) return 0;
    // aH is a separate array that runs parallel to the points, so it needs at least FCount
    // entries.
    if (aH.size() < static_cast<size_t>(FCount)) throw ERangeError();
    // Written as a negation so that an abscissa that is not a number also gives 0.
    if (!(Get_xMin() <= ax && ax <= Get_xMax())) return 0;
    const int32_t i = Get_xAxisIndex(ax);
    if (i >= FCount - 1) return aH[static_cast<size_t>(FCount - 1)];
    return InterpolateReal(ax, Get_xAxisValue(i), Get_xAxisValue(i + 1), aH[static_cast<size_t>(i)],
                           aH[static_cast<size_t>(i) + 1]);
}

double TCurveDataBase::Get_Ampl(int32_t aIndex) const
{
    const double f = Get_ValueFactor(Scaling.Amplification);
    const Complex v = Get_Value_Org(aIndex);
    // The first component is already the amplitude here, so its sign is kept; a complex value
    // gives a magnitude before the factor is applied.
    if (!FValues.IsVector || FValues.IsContPhase) return f * v.x;
    return f * ComplexAbs(v);
}

double TCurveDataBase::Get_Ampl(double ax, bool aContinued) const
{
    return ValueBetweenPoints(*this, ax, aContinued, [this](int32_t i) { return Complex{Get_Ampl(i), 0.0}; }).x;
}

// ================================================================ value kinds

Complex TCurveDataBase::ValueToBodeType(TBodeTypes aBodeType, const Complex& z) const
{
    // Curves that hold amplitude and phase can't go through the general conversion, which is given
    // complex numbers.
    if (CanUseAmplPhase()) return AmplPhaseToBodeType(Is10LogLevel(), Get_LevelRefdB(), aBodeType, z);
    return ::ValueToBodeType(FValues.IsVector, Is10LogLevel(), Get_LevelRefdB(), aBodeType, z);
}

// For numbers that are not in the curve's amplitude and phase form, whatever the curve itself
// stores.
Complex TCurveDataBase::NumberToBodeType(TBodeTypes aBodeType, const Complex& z) const
{
    return ::ValueToBodeType(FValues.IsVector, Is10LogLevel(), Get_LevelRefdB(), aBodeType, z);
}

Complex TCurveDataBase::Get_Value_Org_BodeType(TBodeTypes aBodeType, int32_t aIndex, bool /*aKeepContPhase*/) const
{
    return ValueToBodeType(aBodeType, Get_Value_Org(aIndex));
}

Complex TCurveDataBase::Get_Value_BodeType(TBodeTypes aBodeType, int32_t aIndex, bool /*aKeepContPhase*/) const
{
    return ValueToBodeType(aBodeType, Get_Value(aIndex, false));
}

Complex TCurveDataBase::Get_Value_BodeType(TBodeTypes aBodeType, double ax, bool aKeepContPhase,
                                           bool aContinued) const
{
    // Converts at the two neighbouring points first and interpolates the results. Halfway between
    // 0 dB and 20 dB this reads 10 dB, not the level of the mean amplitude.
    return ValueBetweenPoints(*this, ax, aContinued, [&](int32_t i) {
        return Get_Value_BodeType(aBodeType, i, aKeepContPhase);
    });
}

double TCurveDataBase::Unscale_Phase(double x, double p) const
{
    const TCurveScalePhaseRec& ph = Scaling.Phase;
    // reading conjugates first and then turns the phase: undo in reverse
    double q = p;
    // A shown 15 degrees with a shift of 45 and conjugation gives -30 and then 30, the stored
    // phase.
    if (ph.HasPhase) q -= ScalePhaseAngle(x, ph) * WConst::RadToDeg;
    if (ph.Conj) q = -q;
    return q;
}

// Turns a shown value back into the stored one and writes it together with the abscissa. The
// factor is the one Get_Ampl uses, without the window weight. Where a kind can't be edited the
// stored value stays, but the abscissa is still written.
void TCurveDataBase::Point_Mod_BodeType(TBodeTypes aBodeType, int32_t Comp, int32_t Index, double x, double z)
{
    CheckIndex(Index);
    const Complex v = RawValue(Index);
    const double f = Get_ValueFactor(Scaling.Amplification);
    const double dc = FValues.IsVector ? 0.0 : Scaling.ScaleValue.DCOffset;
    Complex nv = v;
    switch (aBodeType) {
    case btPhase:
        if (CanUseAmplPhase()) nv.y = Unscale_Phase(x, z);
        break;
    case btAmpl:
    case btMag:
    case btLevel:
    case btAmplPhase:
    case btMagPhase:
    case btLevelPhase: {
        double a = z;
        // A level is first turned back into a linear amplitude, with the reference added, and then
        // handled like one.
        if (IsBodeLevel(aBodeType)) a = Is10LogLevel() ? FromdB10(z + Get_LevelRefdB()) : FromdB20(z + Get_LevelRefdB());
        if (f == 0) break; // no stored value shows anything else
        if (CanUseAmplPhase()) {
            nv.x = a / f;
        } else if (!FValues.IsVector) {
            // the shown value is f v + DC: keep its sign, take the offset out
            const double sign = f * v.x + dc < 0 ? -1.0 : 1.0;
            // With a stored -2, factor 3 and offset 1 the curve shows -5. A new amplitude of 8
            // stores (-8 - 1) / 3 = -3, which shows as -8.
            nv = {(sign * a - dc) / f, 0.0};
        } else {
            const double cur = std::fabs(f) * ComplexAbs(v);
            // Scales the whole number, so its phase survives: (3, 4) with factor 2 shows 10, and a
            // new 5 stores (1.5, 2). A value near zero has no usable phase, so the new one goes
            // into the real part.
            nv = cur > 1e-30 ? ComplexScale(v, a / cur) : Complex{a / f, 0.0};
        }
        break;
    }
    case btReal:
    case btImag:
    case btComplex: {
        // Amplitude and phase can't take a single real or imaginary part, and a zero factor can't
        // be divided out.
        if (CanUseAmplPhase() || f == 0) break;
        // Comp matters for btComplex alone; the other two kinds name their component themselves.
        const int32_t comp = aBodeType == btReal ? 1 : (aBodeType == btImag ? 2 : Comp);
        if (comp != 1 && comp != 2) break;
        if (!FValues.IsVector) {
            if (comp == 1) nv.x = (z - dc) / f;
            break;
        }
        // the shown value with the new component, with conjugation and phase taken out
        Complex w = Scale_ValueWith(v, f, x);
        if (comp == 1)
            w.x = z;
        else
            w.y = z;
        // Undoes Scale_ValueWith backwards: first the phase turn, then the conjugation, and last
        // the factor.
        if (Scaling.Phase.HasPhase) w = ComplexMul(w, ComplexExpJ(-ScalePhaseAngle(x, Scaling.Phase)));
        if (Scaling.Phase.Conj) w = ComplexConj(w);
        nv = ComplexScale(w, 1.0 / f);
        break;
    }
    }
    // the caller passes the abscissa as shown: store it unscaled
    double xs = x;
    const TCurveScaleAxisRec& sx = Scaling.ScaleXAxis;
    // With Stretch 2 and Shift 10, a shown 30 is stored as 10. A zero stretch can't be inverted.
    if (sx.HasScale && sx.Stretch != 0)
        xs = (x - sx.Shift) / sx.Stretch;
    else if (sx.HasScale && FXAxis.R() != nullptr)
        xs = FXAxis.R()[Index]; // every point is shown at the shift: the abscissa stays
    if (!FValues.IsVector) nv.y = 0;
    Point_Mod(Index, xs, nv);
}

// ================================================================ abscissa statistics

double TCurveDataBase::Get_DeltaX() const
{
    // Looks at the first step alone; for uneven abscissas use Calc_DeltaXMinMax.
    if (!ValidData() || FCount < 2) return 0;
    return std::fabs(Get_xAxisValue(1) - Get_xAxisValue(0));
}

TMinMaxRec TCurveDataBase::Calc_DeltaXMinMax(bool IgnoreDeltaZeros) const
{
    if (!ValidData() || FCount < 2) return {};
    if (FCount == 2) {
        const double d = Get_xAxisValue(1) - Get_xAxisValue(0);
        return {d, d};
    }
    const double dx = Get_DeltaX();
    // Starts from the step between points 0 and 1, so the loop begins with the step that ends at
    // point 2.
    TMinMaxRec r{dx, dx};
    for (int32_t i = 2; i < FCount; ++i) {
        const double s = Get_xAxisValue(i) - Get_xAxisValue(i - 1);
        if (IgnoreDeltaZeros && std::fabs(s) < 1e-100) continue;
        ExtendRange(s, r);
    }
    return r;
}

bool TCurveDataBase::UniqueAbscPoints() const
{
    // In an ascending abscissa a repeated number makes the smallest step zero, so one comparison
    // covers all neighbours.
    return !SameRelative(Calc_DeltaXMinMax(false).min, 0.0, 1e-12);
}

bool TCurveDataBase::IsXAxisLinear() const
{
    if (!ValidData() || FCount < 3) return true;
    const double d = Get_DeltaX();
    const TMinMaxRec r = Calc_DeltaXMinMax(false);
    // If the smallest and the largest step both match the first one to four digits, the steps
    // between them do as well.
    return AgreeToDigits(d, r.min, 3) && AgreeToDigits(d, r.max, 3);
}

bool TCurveDataBase::IsXAxisLogarithmic() const
{
    if (!ValidData() || FCount < 2 || Get_xMin() <= 0) return false;
    // Equal ratios take the place of equal steps: 100, 200 and 400 have the ratio 2 throughout.
    // The test for a positive minimum above keeps the divisions valid.
    const double r = Get_xAxisValue(1) / Get_xAxisValue(0);
    TMinMaxRec rr{r, r};
    for (int32_t i = 2; i < FCount; ++i) ExtendRange(Get_xAxisValue(i) / Get_xAxisValue(i - 1), rr);
    return AgreeToDigits(r, rr.min, 3) && AgreeToDigits(r, rr.max, 3);
}

double TCurveDataBase::PointsPerOctave() const
{
    if (!ValidData() || FCount < 2 || Get_xMin() <= 0) return -1;
    const double l = std::log(Get_xMax() / Get_xMin());
    if (!std::isfinite(l) || std::fabs(l) < 1e-300) return -1;
    // Intervals divided by octaves: 31 points from 20 to 640 have 30 intervals over 5 octaves,
    // which makes 6.
    return (FCount - 1) * WConst::Ln2 / l;
}

double TCurveDataBase::PointsPerOctave(int32_t Index1, int32_t Index2) const
{
    if (!ValidData() || Index1 < 0 || Index2 >= FCount || Index1 >= Index2) return -1;
    const double x1 = Get_xAxisValue(Index1);
    const double x2 = Get_xAxisValue(Index2);
    // The negated form also rejects numbers that compare false, such as NaN.
    if (!(x1 > 0 && x2 > 0)) return -1;
    const double l = std::log(x2 / x1);
    if (std::fabs(l) < 1e-300) return -1;
    return (Index2 - Index1) * WConst::Ln2 / l;
}

// ================================================================ ranges and indices

bool TCurveDataBase::Get_xRange_Show(TAxisTypes aAxisType, TMinMaxRec& aR) const
{
    // A logarithmic axis can show one sign, so the range is cut to the positive or the negative
    // points.
    switch (AxisLogSign(aAxisType)) {
    case 1:
        aR = {Get_xMinPositive(), Get_xMax()};
        break;
    case -1:
        aR = {Get_xMin(), Get_xMaxNegative()};
        break;
    default:
        aR = Get_xRange();
        break;
    }
    return IsValidRange(aR, dat_lin);
}

double TCurveDataBase::Get_xMinPositive() const
{
    if (!ValidData()) return 0;
    const double lo = Get_xMin();
    const double hi = Get_xMax();
    if (lo > 0) return lo;
    if (lo == 0) return FCount >= 2 ? Get_xAxisValue(1) : 0;
    if (hi >= 0) {
        // Get_xAxisIndex gives the last point at or below 0, so the next one is the first above
        // it. For -2, -1, 1 and 3 that is index 1 and then the value 1.
        const int32_t j = Get_xAxisIndex(0);
        if (j != -1 && j < FCount - 1) return Get_xAxisValue(j + 1);
    }
    return hi * 0.1;
}

double TCurveDataBase::Get_xMaxNegative() const
{
    if (!ValidData()) return 0;
    const double lo = Get_xMin();
    const double hi = Get_xMax();
    if (hi < 0) return hi;
    if (hi == 0) return FCount >= 2 ? Get_xAxisValue(FCount - 2) : 0;
    if (lo <= 0) {
        // the last point below 0: j itself, or the one before a point at 0
        const int32_t j = Get_xAxisIndex(0);
        if (j >= 0 && j < FCount - 1) {
            if (Get_xAxisValue(j) < 0) return Get_xAxisValue(j);
            if (j > 0) return Get_xAxisValue(j - 1);
        }
    }
    return lo * 10;
}

// Narrows the range to points that lie inside it. With abscissas 0, 10, 20, 30 and 40, the range
// 12 to 33 becomes 20 to 30 with indexes 2 and 3. A range between two points, such as 12 to 18,
// gives i1 = 2 and i2 = 1, so callers have to expect i1 above i2. Without an overlap both are -1.
bool TCurveDataBase::CorrectRange(TMinMaxRec& aRange, int32_t& i1, int32_t& i2, int32_t& imin, int32_t& imax) const
{
    imin = 0;
    imax = FCount - 1;
    if (!ValidData() || !RangesOverlap(aRange, Get_xRange())) {
        i1 = i2 = -1;
        return false;
    }
    const double lo = Get_xMin();
    const double hi = Get_xMax();
    aRange.min = std::max(aRange.min, lo);
    aRange.max = std::min(aRange.max, hi);
    if (aRange.max < aRange.min) InvertRange(aRange);
    if (lo < aRange.min) {
        i1 = Get_xAxisIndex(aRange.min);
        const double x = Get_xAxisValue(i1);
        // The index found may lie just left of the bound. A point that differs from it by rounding
        // alone still counts as inside.
        if (x < aRange.min && !SameRelative(x, aRange.min, 1e-12)) ++i1;
        ClampInt(imin, imax, i1);
        aRange.min = Get_xAxisValue(i1);
    } else {
        i1 = 0;
    }
    i2 = Get_xAxisIndex(aRange.max);
    aRange.max = Get_xAxisValue(i2);
    return true;
}

bool TCurveDataBase::RangeToIndex(const TMinMaxRec& axRange, int32_t& i1, int32_t& i2, int32_t& imin,
                                  int32_t& imax) const
{
    // Works on a copy, so the caller's range stays as it was, unlike with CorrectRange.
    TMinMaxRec r = axRange;
    return CorrectRange(r, i1, i2, imin, imax);
}

bool TCurveDataBase::RangeToIndex(const TMinMaxRec& axRange, int32_t& i1, int32_t& i2) const
{
    int32_t imin = 0, imax = 0;
    return RangeToIndex(axRange, i1, i2, imin, imax);
}

// Acts when the range starts at or below WConst::Tiny and ends above it. Then the lower end and
// both lower indexes move to the first positive point; in other cases nothing is changed.
bool TCurveDataBase::CorrectLogRange(TMinMaxRec& axRange, int32_t& ai1, int32_t& /*ai2*/, int32_t& aimin) const
{
    if (!(axRange.min <= WConst::Tiny && WConst::Tiny < axRange.max) || !ValidData()) return false;
    int32_t i = Get_xAxisIndex(Get_xMinPositive());
    if (Get_xAxisValue(i) <= WConst::Tiny) ++i;
    if (i > FCount - 1) return false; // no positive point
    ai1 = i;
    axRange.min = Get_xAxisValue(i);
    aimin = i;
    return true;
}

// The mirror image for negative axes: the upper end moves to the last negative point, and the
// lower index is not touched.
bool TCurveDataBase::CorrectLonRange(TMinMaxRec& axRange, int32_t& /*ai1*/, int32_t& ai2, int32_t& aimax) const
{
    if (!(axRange.min < -WConst::Tiny && -WConst::Tiny <= axRange.max) || !ValidData()) return false;
    int32_t i = Get_xAxisIndex(Get_xMaxNegative());
    if (Get_xAxisValue(i) >= -WConst::Tiny) --i;
    if (i < 0) return false; // no negative point
    ai2 = i;
    axRange.max = Get_xAxisValue(i);
    aimax = i;
    return true;
}

bool TCurveDataBase::Get_xAxisIndex_MinMax(int32_t i1, int32_t i2, TBodeTypes aBodeType, TMinMaxTypes MinMaxType,
                                           int32_t& xIndex) const
{
    // A negative i1 is what RangeToIndex leaves for a range without points, so its result can be
    // passed on directly.
    if (i1 < 0 || FCount <= 0) return false;
    double best = Get_Value_BodeType(aBodeType, i1, false).x;
    xIndex = i1;
    for (int32_t i = i1 + 1; i <= i2; ++i)
        UpdateExtremeIndex(MinMaxType, i, Get_Value_BodeType(aBodeType, i, false).x, xIndex, best);
    return true;
}

bool TCurveDataBase::Get_xAxisIndex_MinMax(TBodeTypes aBodeType, TMinMaxTypes MinMaxType, int32_t& xIndex) const
{
    return Get_xAxisIndex_MinMax(0, FCount - 1, aBodeType, MinMaxType, xIndex);
}

void TCurveDataBase::Get_Extrema(TBodeTypes aBodeType, int32_t i1, int32_t i2, bool KeepContPhase, TMinMaxRec& xMM,
                                 TMinMaxRec& zMM) const
{
    // Returns without writing xMM or zMM, so the caller's values remain.
    if (i1 == -1 || FCount <= 0) return;
    // For complex values the smaller and the larger of the two components both compete, so zMM
    // spans the real and the imaginary curve together.
    const bool both = FValues.IsVector && aBodeType == btComplex;
    auto candidates = [&](int32_t i, double& low, double& high) {
        const Complex z = Get_Value_BodeType(aBodeType, i, KeepContPhase);
        low = both ? std::min(z.x, z.y) : z.x;
        high = both ? std::max(z.x, z.y) : z.x;
    };
    double low = 0, high = 0;
    candidates(i1, low, high);
    const double x0 = Get_xAxisValue(i1);
    xMM = {x0, x0};
    zMM = {low, high};
    for (int32_t i = i1 + 1; i <= i2; ++i) {
        candidates(i, low, high);
        const double x = Get_xAxisValue(i);
        UpdateExtremeValue(mm_Min, x, low, xMM.min, zMM.min);
        UpdateExtremeValue(mm_Max, x, high, xMM.max, zMM.max);
    }
}

void TCurveDataBase::Get_Extrema(TBodeTypes aBodeType, bool KeepContPhase, TMinMaxRec& xMM, TMinMaxRec& zMM) const
{
    Get_Extrema(aBodeType, 0, FCount - 1, KeepContPhase, xMM, zMM);
}

// ================================================================ own processing window

bool TCurveDataBase::Get_Range_BaseProcWin(TMinMaxRec& axRange, int32_t& i1, int32_t& i2, int32_t& imin,
                                           int32_t& imax) const
{
    // These defaults cover the whole curve and stay in force for any side the window leaves open.
    axRange = Get_xRange();
    i1 = imin = 0;
    i2 = imax = FCount - 1;
    // Without a window the result is true from two points upwards.
    if (!FBaseProcWin.Active) return i1 < i2;
    bool any = false;
    double v = 0;
    if (ProcWinLowerBound(FBaseProcWin, v)) {
        axRange.min = v;
        any = true;
    }
    if (ProcWinUpperBound(FBaseProcWin, v)) {
        axRange.max = v;
        any = true;
    }
    SortRange(axRange);
    // A window with at least one bound is turned into indexes of points that lie inside it.
    if (any) return RangeToIndex(axRange, i1, i2, imin, imax);
    return i1 < i2;
}

double TCurveDataBase::Calc_BaseProcWinFactor(double x, double gain) const
{
    if (!FBaseProcWin.Active) return gain;
    return gain * ProcWinRecFactor(FBaseProcWin, x);
}

// ================================================================ stream block

void TCurveDataBase::StreamWriter(TWStreamer& S)
{
    const TCurveScaleRec& sc = Scaling;
    // The order of the writes is the block format, and StreamReader must read the same fields in
    // the same order. Fields that came with later block versions stand near the end.
    S.WriteBegin(14);
    // Must come before the write, so the curve remembers the ID that its stored block carries.
    FIDPrev = FID;
    S.WriteID(FID);
    S.WriteInt(FCount);
    S.WriteBoolean(IsCircularCompleted);
    S.WriteBoolean(Aborted);
    S.WriteType(sc.Props.Domain);
    bool acoustic = false, power = false, impedance = false;
    // The three flags are what readers of blocks before version 13 go by; the level type itself
    // follows near the end.
    dBLevelTypeToFlags(sc.Props.LevelType, acoustic, power, impedance);
    S.WriteBoolean(power);
    S.WriteBoolean(impedance);
    S.WriteBoolean(acoustic);
    S.WriteBoolean(sc.Props.LevelRef == 1.0);
    S.WriteZahl(sc.Amplification);
    S.WriteZahl(sc.Phase.t);
    S.WriteZahl(sc.Phase.x);
    S.WriteZahl(sc.Phase.phi);
    S.WriteBoolean(sc.Phase.Conj);
    S.WriteZahl(sc.ScaleValue.dBLevel);
    S.WriteZahl(sc.ScaleValue.Ampl);
    S.WriteZahl(sc.ScaleXAxis.Shift);
    S.WriteZahl(sc.ScaleXAxis.Stretch);
    S.WriteType(xUnits);
    S.WriteRange(FXRange);
    S.WriteRange(FXOptRange);
    WriteCurvePointsRec(S, FXAxis);
    S.WriteZahl(FYAxis);
    S.WriteType(ValUnits);
    WriteCurvePointsRec(S, FValues);
    for (int32_t t : Tags) S.WriteInt(t);
    S.WriteInt(SortingIndex);
    const TCoordSystemTypes ct = ExtParam.CoordType;
    S.WriteType(ct);
    // Capped for the older field; the full choice is written again further down, and StreamReader
    // takes that one from version 12 on.
    S.WriteType(std::min(ExtParam.AsYAxis, cpy_Param));
    S.Write3Vector(CoordTripleToStream(ct, ExtParam.Get_Coord()));
    S.WriteZahl(ExtParam.Driving());
    S.WriteZahl(ExtParam.Param());
    S.WriteBoolean(ExtParam.DrvIsRms);
    S.WriteDummyBytes(1);
    S.Write3Vector(CoordTripleToStream(ct, ExtParam.CoordFront));
    S.Write3Vector(CoordTripleToStream(ct, ExtParam.CoordTop));
    S.WriteString(LinkIDStr);
    const int32_t upSize = UserParam.Size();
    // The size goes ahead of the ID and the bytes, since the reader needs it to allocate its
    // buffer.
    S.WriteInt(upSize);
    S.WriteString(UserParam.IDStr);
    if (upSize > 0) S.WriteBytes(UserParam.Data.data(), upSize);
    S.WriteZahl(sc.ScaleValue.DCOffset);
    S.WriteZahl(sc.Props.LevelRef);
    S.WriteType(ExtParam.AsYAxis);
    S.WriteDateTime(ExtParam.Date());
    S.WriteType(sc.Props.LevelType);
    S.Write3Vector(CoordTripleToStream(ct, Coord));
    S.WriteEnd();
}

// Reads the points into temporaries and installs them after the whole block has been read and
// checked, so a broken block leaves the old arrays in place. Scaling, units and parameters are
// overwritten as they are read.
void TCurveDataBase::StreamReader(TWStreamer& S, bool WithID)
{
    TCurveScaleRec& sc = Scaling;
    const int32_t v = S.ReadBegin(14);
    int64_t id = FIDPrev;
    S.ReadID(id);
    int32_t count = 0;
    S.ReadInt(count);
    S.ReadBoolean(IsCircularCompleted);
    S.ReadBoolean(Aborted);
    ReadKnownType(S, sc.Props.Domain, 4, 3, dom_Other);
    bool oldPower = false, oldImpedance = false, oldAcoustic = false, oldUnitRef = false;
    S.ReadBoolean(oldPower);
    S.ReadBoolean(oldImpedance);
    S.ReadBoolean(oldAcoustic);
    S.ReadBoolean(oldUnitRef);
    S.ReadZahl(sc.Amplification);
    S.ReadZahl(sc.Phase.t);
    S.ReadZahl(sc.Phase.x);
    S.ReadZahl(sc.Phase.phi);
    S.ReadBoolean(sc.Phase.Conj);
    S.ReadZahl(sc.ScaleValue.dBLevel);
    S.ReadZahl(sc.ScaleValue.Ampl);
    S.ReadZahl(sc.ScaleXAxis.Shift);
    S.ReadZahl(sc.ScaleXAxis.Stretch);
    ReadKnownType(S, xUnits, 0, UnitTypeCount, ut_SCI);
    TMinMaxRec xRange = FXRange;
    S.ReadRange(xRange);
    S.ReadDummyBytes(8, 0, 8);
    S.ReadRange(FXOptRange);
    TPointsGuard xa;
    ReadCurvePointsRec(S, xa.P);
    S.ReadDummyBytes(4, 0, 1);
    S.ReadZahl(FYAxis);
    ReadKnownType(S, ValUnits, 0, UnitTypeCount, ut_SCI);
    TPointsGuard va;
    ReadCurvePointsRec(S, va.P);
    for (int32_t& t : Tags) S.ReadInt(t);
    S.ReadInt(SortingIndex, 7);
    ReadKnownType(S, ExtParam.CoordType, 3, 3, gcs_Cartesian);
    const bool cyl = ExtParam.CoordType == gcs_Cylindrical;
    // Older blocks hold the choice here. It waits in a local, because newer blocks bring the full
    // value later.
    TCurveParamTypes oldAsYAxis = ExtParam.AsYAxis;
    ReadKnownType(S, oldAsYAxis, 3, CurveParamTypeCount, cpy_x3);
    T3Vector c = ExtParam.Get_Coord();
    if (S.InVersionWindow(3, 0)) {
        S.Read3Vector(c);
        ExtParam.Set_Coord(CoordTripleFromStream(ExtParam.CoordType, c));
    }
    S.ReadZahl(ExtParam.Driving(), 3);
    S.ReadZahl(ExtParam.Param(), 3);
    S.ReadBoolean(ExtParam.DrvIsRms, 3);
    S.ReadDummyBytes(1, 3);
    if (S.InVersionWindow(5, 0)) {
        S.Read3Vector(ExtParam.CoordFront);
        S.Read3Vector(ExtParam.CoordTop);
        if (cyl) {
            ExtParam.CoordFront = CoordTripleFromStream(gcs_Cylindrical, ExtParam.CoordFront);
            ExtParam.CoordTop = CoordTripleFromStream(gcs_Cylindrical, ExtParam.CoordTop);
        }
    }
    S.ReadString(LinkIDStr, 8);
    int32_t upSize = 0;
    S.ReadInt(upSize);
    QString upID;
    S.ReadString(upID, 6);
    if (upSize < 0) RaiseBrokenStream();
    std::unique_ptr<uint8_t[]> upData;
    if (upSize > 0) {
        // Checks the size before the buffer is allocated, so a damaged number is caught before it
        // is used.
        S.CheckReadCount(upSize, 1);
        upData.reset(new uint8_t[static_cast<size_t>(upSize)]);
        S.ReadBytes(upData.get(), upSize);
    }
    S.ReadZahl(sc.ScaleValue.DCOffset, 10);
    S.ReadZahl(sc.Props.LevelRef, 11);
    ReadKnownType(S, ExtParam.AsYAxis, 12, CurveParamTypeCount, cpy_x3);
    S.ReadDateTime(ExtParam.Date(), 12);
    ReadKnownType(S, sc.Props.LevelType, 13, dBLevelTypeCount, dbl_Peak);
    if (S.InVersionWindow(14, 0)) {
        S.Read3Vector(Coord);
        Coord = CoordTripleFromStream(ExtParam.CoordType, Coord);
    }
    S.ReadEnd();

    // points: the stored counts must fit the stored arrays
    if (va.P.IsShared || count < 0 || count > xa.P.N || count > va.P.N) RaiseBrokenStream();
    // An abscissa is one number per point, so a two-component array with points of its own can't
    // be one. An empty or shared record just has the flag cleared.
    if (xa.P.IsVector) {
        if (!xa.P.IsShared && xa.P.N > 0) RaiseBrokenStream();
        xa.P.IsVector = false;
    }
    Free_xAxis();
    FreeCurvePointsRec(FValues);
    // The exchange leaves an empty record in the guard; otherwise the guard would free the array
    // this curve now uses.
    FXAxis = std::exchange(xa.P, TCurvePointsRec{});
    FValues = std::exchange(va.P, TCurvePointsRec{});
    FCount = count;
    FXRange = xRange;
    // Sized first, then filled from the buffer, as the memcpy needs upSize bytes at the target.
    AllocCurveUserParam(upID, upSize, UserParam);
    if (upSize > 0) std::memcpy(UserParam.Data.data(), upData.get(), static_cast<size_t>(upSize));

    FIDPrev = id;
    // Without WithID the curve keeps its own ID and just remembers the stored one in FIDPrev.
    if (WithID) FID = LoadedUniqueID(id);

    // older blocks
    if (sc.Props.LevelRef == 0) sc.Props.LevelRef = 1;
    if (v < 3) CopyYAxisToParam();
    if (v < 4) sc.Props.Domain = xUnits == ut_Frequency ? dom_Freq : (xUnits == ut_Time ? dom_Time : dom_Other);
    if (v < 12) ExtParam.AsYAxis = oldAsYAxis;
    if (v < 11 && oldUnitRef) sc.Props.LevelRef = 1;
    if (v < 13) {
        sc.Props.LevelType = dBLevelTypeFromFlags(oldPower, oldImpedance, oldAcoustic, dbl_Peak);
        // older blocks stored the absolute reference
        const double ref = sc.Props.LevelRef;
        if (!oldUnitRef && ref > 0 && ref != 1) {
            // Makes the absolute reference relative to the usual one. For sound pressure, a stored
            // 2.828e-5 divided by 1.4142 * 20e-6 gives about 1.
            if (sc.Props.LevelType == dbl_Sound_Pressure)
                sc.Props.LevelRef = ref / (WConst::Sqrt2 * 20e-6);
            else if (sc.Props.LevelType == dbl_Sound_Power)
                sc.Props.LevelRef = ref / 1e-12;
        }
    }
    ResetCurveScaleParts(sc);
}

void TCurveDataBase::AfterLoad() {}

void TCurveDataBase::Assign(TCurveDataBase& Source, bool ForceUnshared, bool /*KeepAnnots*/)
{
    // Must come first: the next line empties this curve, which would wipe the source as well.
    if (&Source == this) return;
    Alloc_Data(0);
    AllocCurveUserParam(QString(), 0, UserParam);
    // Copies by writing the source and reading it back, so exactly the fields of the stream block
    // are taken over. The source can't be const, because writing updates its FIDPrev.
    auto S = TWStreamer::Create_Memory();
    Source.StreamWriter(*S);
    S->Reset();
    StreamReader(*S, false);
    if (!FXAxis.IsShared) return;
    if (!ForceUnshared) {
        // The stream passes on that the abscissa was shared, and the link to the source's array is
        // made here.
        Take_SharedxAxis(Source.FXAxis);
        return;
    }
    // an own copy of the source's shared abscissa
    const TCurvePointsRec& src = Source.FXAxis;
    Free_xAxis();
    ResizePoints(FXAxis, src.N, false);
    // The copied curve now has an abscissa of its own that later changes by the source's owner
    // don't reach. The range came with the stream.
    if (src.R() != nullptr && src.N > 0) std::copy_n(src.R(), src.N, FXAxis.R());
}

// ================================================================ curve lists

void SortCurveList(TList& aList)
{
    if (aList.Count() <= 1) return;
    aList.Sort([](TObject* a, TObject* b) {
        // The cast is unchecked, so the list may hold nothing but curves.
        const int32_t ka = static_cast<TCurveDataBase*>(a)->SortingIndex;
        const int32_t kb = static_cast<TCurveDataBase*>(b)->SortingIndex;
        // Compares instead of subtracting, since the difference of two distant keys could
        // overflow.
        return ka < kb ? -1 : (ka > kb ? 1 : 0);
    });
}
