// One curve: storage and filling, reads with scaling and interpolation,
// abscissa statistics, ranges, extrema, editing in a value kind, and the
// stream block with its older versions and damaged blocks.

#include "CurvePointsTestUtils.h"
#include "Platform/List.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_CurveDataBase.h"
#include "XG_Filer.h"

#include "TestChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>

namespace {

/// A real or complex curve with the given abscissas and values, checked.
std::unique_ptr<TCurveDataBase> MakeCurve(std::initializer_list<double> xs, std::initializer_list<Complex> zs,
                                          bool isVector)
{
    // The capacity must match the number of abscissas: Point_Add does not grow the arrays but
    // fails once the allocated points are used up.
    auto cd = std::make_unique<TCurveDataBase>(static_cast<int32_t>(xs.size()), isVector);
    // Values are paired with abscissas by position, before any sorting, and the iterator is not
    // checked against its end, so zs needs at least as many entries as xs.
    auto z = zs.begin();
    for (double x : xs) cd->Point_Add(x, *z++);
    // Check_Curve sorts the points by abscissa and sets the range. Abscissas given as 3, 1, 2 are
    // therefore read back by index as 1, 2, 3, and expected indices in the tests refer to that
    // sorted order.
    cd->Check_Curve();
    return cd;
}

// Same pairing by position as for complex curves, but with the imaginary part fixed at 0. ys must
// be at least as long as xs.
std::unique_ptr<TCurveDataBase> MakeReal(std::initializer_list<double> xs, std::initializer_list<double> ys)
{
    auto cd = std::make_unique<TCurveDataBase>(static_cast<int32_t>(xs.size()), false);
    auto y = ys.begin();
    for (double x : xs) cd->Point_Add(x, *y++, 0);
    cd->Check_Curve();
    return cd;
}

// For tests where only the abscissa matters: each point gets the value 1. The points come out
// sorted, so {3, 1} is stored as 1, 3.
std::unique_ptr<TCurveDataBase> Abscissas(std::initializer_list<double> xs)
{
    auto cd = std::make_unique<TCurveDataBase>(static_cast<int32_t>(xs.size()), false);
    for (double x : xs) cd->Point_Add(x, 1, 0);
    cd->Check_Curve();
    return cd;
}

// Tells a refused stream from other failures by comparing the message text. An Exception with
// another message gives false, just as a normal return does, and anything not derived from
// Exception passes through to the test.
bool IsBrokenStream(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message() == ResStr(WStr::SBrokenStream);
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- storage and filling

TEST(XG_CurveDataBase_Fill, AllocatedPointsAndInternalChecks)
{
    TCurveDataBase cd(100, false);
    EXPECT_EQ(cd.Get_NumPoints(), 0);
    EXPECT_EQ(cd.Get_NumPoints_Allocated(), 100);
    EXPECT_FALSE(cd.ValidData());
    // The 7 is an imaginary part that a real curve has to drop; the read of point 3 further down
    // relies on it having been passed.
    for (int i = 0; i < 100; ++i) cd.Point_Add(i, i * 2.0, 7);
    EXPECT_EQ(cd.Get_NumPoints(), 100);
    // Valid indices are 0 to 99, so this would be point number 101. The call fails with its own
    // code, and the count checked next must not have moved.
    EXPECT_EQ(SystemCode([&] { cd.Point_Add(100, 1, 0); }), 797);
    EXPECT_EQ(cd.Get_NumPoints(), 100);
    // 100 is the first index past the end and -1 the last one before the start. The value, point
    // and abscissa setters each report a different code, so the number tells which of them refused
    // the index.
    EXPECT_EQ(SystemCode([&] { cd.Value_Mod(100, 1, 0); }), 685);
    EXPECT_EQ(SystemCode([&] { cd.Value_Mod(-1, 1, 0); }), 685);
    EXPECT_EQ(SystemCode([&] { cd.Point_Mod(100, 1, 1, 0); }), 612);
    EXPECT_EQ(SystemCode([&] { cd.Absc_Mod(-1, 1); }), 731);
    // a real curve keeps only the real part
    EXPECT_EQ(cd.Get_Value_Org(3), (Complex{6, 0}));
    // Reading by a bad index raises ERangeError, unlike the setters above, which report a numbered
    // system code.
    EXPECT_THROW(cd.Get_Value_Org(100), ERangeError);
    EXPECT_EQ(SystemCode([] { TCurveDataBase empty(0, false); empty.Get_xAxisIndex(1); }), 984);
}

TEST(XG_CurveDataBase_Fill, CheckCurveSortsOwnAbscissaWithValues)
{
    // The values have to travel with their abscissas: sorting only the abscissa would leave 30 at
    // x = 1, where 10 is expected.
    auto cd = MakeReal({3, 1, 2}, {30, 10, 20});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cd->Get_xAxisValue_Org(i), i + 1.0);
        EXPECT_EQ(cd->Get_Value_Org(i).x, 10.0 * (i + 1));
    }
    EXPECT_EQ(cd->Get_xRange(), MakeRange(1, 3));

    TCurveDataBase empty(5, true);
    // Allocated points do not count as data. With 5 allocated and none added, Check_Curve returns
    // false and the range stays at (0, 0).
    EXPECT_FALSE(empty.Check_Curve());
    EXPECT_EQ(empty.Get_xRange(), MakeRange(0, 0));
}

TEST(XG_CurveDataBase_Fill, ResetAddKeepsOrChangesTheKind)
{
    auto cd = MakeReal({1, 2, 3}, {1, 2, 3});
    // -1 means "leave as it is", for the allocation as well as for the kind. Only the points in
    // use are dropped, so the count falls to 0 while 3 stay allocated.
    cd->Reset_Add(-1, -1);
    EXPECT_EQ(cd->Get_NumPoints(), 0);
    EXPECT_EQ(cd->Get_NumPoints_Allocated(), 3);
    EXPECT_FALSE(cd->Get_IsVector());
    // The second argument selects the kind: 1 makes the curve complex, 0 makes it real, here
    // without touching the allocation of 3.
    cd->Reset_Add(-1, 1);
    EXPECT_TRUE(cd->Get_IsVector());
    EXPECT_EQ(cd->Get_NumPoints_Allocated(), 3);
    // Points_Add_Zero fills up to the allocated count, which is why three points can be read
    // straight after a reset that left none.
    cd->Points_Add_Zero();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cd->Get_Value_Org(i), (Complex{0, 0}));
    // All three allocated points are in use after the zero fill, so the count has to go back to 0
    // before Point_Add can be called again.
    cd->Reset_Add(-1, -1);
    for (int i = 0; i < 3; ++i) cd->Point_Add(i, Complex{1.0 * i, -1.0 * i});
    EXPECT_EQ(cd->Get_Value_Org(2), (Complex{2, -2}));
    cd->Reset_Add(7, 0);
    EXPECT_FALSE(cd->Get_IsVector());
    EXPECT_EQ(cd->Get_NumPoints_Allocated(), 7);
}

TEST(XG_CurveDataBase_Fill, AdjustAllocShrinksToThePointsInUse)
{
    TCurveDataBase cd(10, true);
    cd.Point_Add(2, Complex{1, 2});
    cd.Point_Add(1, Complex{3, 4});
    // Shrinks the allocation from 10 to the 2 points in use. It does not stand in for Check_Curve:
    // the range still reads (0, 0) and only the later check sorts 2, 1 into 1, 2, which brings the
    // value (3, 4) to index 0.
    cd.Adjust_Alloc_Data();
    EXPECT_EQ(cd.Get_NumPoints_Allocated(), 2);
    EXPECT_EQ(cd.Get_xRange(), MakeRange(0, 0));
    EXPECT_TRUE(cd.Check_Curve());
    EXPECT_EQ(cd.Get_Value_Org(0), (Complex{3, 4}));
    EXPECT_EQ(cd.Get_xRange(), MakeRange(1, 2));
}

TEST(XG_CurveDataBase_Fill, SharedAbscissaIsNeitherSortedNorFreed)
{
    const TCurvePointsRec shared = RealPoints({3, 1, 2}, true);
    // This pointer watches the shared array from outside the curve. It is used to see that
    // Check_Curve leaves the order alone, and again after the inner scope has destroyed the curve.
    const double* x = shared.R();
    {
        TCurveDataBase cd(0, false);
        // The curve was built with capacity 0; taking the shared abscissa gives it room for that
        // abscissa's 3 points. The values still have to be added, here by Points_Add_Zero.
        cd.Reset_Shared(shared, true, false);
        EXPECT_TRUE(cd.Get_xAxisShared());
        EXPECT_TRUE(cd.IsSameSharedAbsc(shared));
        EXPECT_EQ(cd.Get_NumPoints_Allocated(), 3);
        cd.Points_Add_Zero();
        EXPECT_EQ(cd.Get_NumPoints(), 3);
        cd.Value_Mod(0, 5, 6);
        EXPECT_TRUE(cd.Check_Curve());
        EXPECT_EQ(x[0], 3.0); // not sorted
        // The range is taken from the first and last abscissa. As a shared one is not sorted, 3,
        // 1, 2 gives a minimum of 3 and a maximum of 2; whoever supplies a shared abscissa has to
        // supply it in order.
        EXPECT_EQ(cd.Get_xRange(), MakeRange(3, 2));
        // While the curve holds the shared abscissa, a record copied from it but with N cut from 3
        // to 2 is refused, because the number of points would no longer agree.
        EXPECT_EQ(SystemCode([&] {
                      TCurvePointsRec other = shared;
                      other.N = 2;
                      cd.Reset_Shared(other);
                  }),
                  577);
        // leaving the shared abscissa leaves an empty own one
        cd.Reset_Shared(shared, false, true);
        EXPECT_FALSE(cd.Get_xAxisShared());
        EXPECT_EQ(cd.Get_NumPoints_Allocated(), 0);
    }
    EXPECT_EQ(x[1], 1.0); // still ours
}

// ---------------------------------------------------------------- values

TEST(XG_CurveDataBase_Values, LinearInterpolationInsideAndOutside)
{
    // The uneven spacing matters: 300 lies halfway between 200 and 400, so the result is (2 + 4) /
    // 2 = 3. With three arguments the first one is an abscissa; in the two-argument Get_Value(0,
    // false) used in later tests it is a point index.
    auto cd = MakeReal({100, 200, 400}, {1, 2, 4});
    EXPECT_DOUBLE_EQ(cd->Get_Value(300, false, false).x, 3);
    // The last argument decides what happens outside 100 to 400: false gives 0, true holds the
    // nearest end value, so 50 reads 1 and 500 reads 4. The end point 400 itself counts as inside.
    EXPECT_EQ(cd->Get_Value(50, false, false), (Complex{0, 0}));
    EXPECT_DOUBLE_EQ(cd->Get_Value(50, false, true).x, 1);
    EXPECT_DOUBLE_EQ(cd->Get_Value(500, false, true).x, 4);
    EXPECT_DOUBLE_EQ(cd->Get_Value(400, false, false).x, 4);
    // NaN has no place on the abscissa, so the result is 0 even though holding the end values is
    // switched on.
    EXPECT_EQ(cd->Get_Value(std::nan(""), false, true), (Complex{0, 0}));
    EXPECT_DOUBLE_EQ(cd->Get_Value_Org(150, false).x, 1.5);
    EXPECT_DOUBLE_EQ(cd->Get_Ampl(300, false), 3);
    // The abscissa of the curve can be used to interpolate values held elsewhere: 300 is halfway
    // between 20 and 40. Such a vector needs one entry per point, so two entries for three points
    // raise ERangeError, and outside the range the result is 0.
    EXPECT_DOUBLE_EQ(cd->Get_Value(300, TZahlVector{10, 20, 40}), 30);
    EXPECT_DOUBLE_EQ(cd->Get_Value(401, TZahlVector{10, 20, 40}), 0);
    EXPECT_THROW(cd->Get_Value(300, TZahlVector{10, 20}), ERangeError);
    // an empty curve reads 0 everywhere
    TCurveDataBase empty(3, false);
    EXPECT_EQ(empty.Get_Value(0, false, true), (Complex{0, 0}));
}

TEST(XG_CurveDataBase_Values, VectorCurvesInterpolateInOneRepresentation)
{
    // (1, 0) at 1 and (0, 1) at 2: halfway the real and imaginary parts are
    // (0.5, 0.5); in magnitude and phase it is 1 at 45 degrees
    auto cd = MakeCurve({1, 2}, {{1, 0}, {0, 1}}, true);
    // The second argument chooses the form in which interpolation runs. With false the parts are
    // averaged and the magnitude drops to about 0.707; with true it stays 1, and both parts are
    // cos 45 = sin 45 = sqrt(0.5).
    const Complex reIm = cd->Get_Value(1.5, false, false);
    EXPECT_NEAR(reIm.x, 0.5, 1e-12);
    EXPECT_NEAR(reIm.y, 0.5, 1e-12);
    const Complex magPh = cd->Get_Value(1.5, true, false);
    EXPECT_NEAR(magPh.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(magPh.y, std::sqrt(0.5), 1e-12);
    // both agree with the points themselves
    for (bool keep : {false, true}) {
        const Complex a = cd->Get_Value(1.0, keep, false);
        EXPECT_NEAR(a.x, 1, 1e-12);
        EXPECT_NEAR(a.y, 0, 1e-12);
        const Complex b = cd->Get_Value(2.0, keep, false);
        EXPECT_NEAR(b.x, 0, 1e-12);
        EXPECT_NEAR(b.y, 1, 1e-12);
    }
    // the phase takes the shorter way across -180/180 degrees, in either direction
    struct WrapCase { const char* name; double from, to, atQuarter; };
    // From 170 to -170 the short way is 20 degrees across 180, and a quarter of it is 5, which
    // gives 175. Plain interpolation of the numbers would give 170 - 85 = 85. The second case runs
    // the same way backwards.
    for (const WrapCase& c : {WrapCase{"170 to -170", 170, -170, 175}, WrapCase{"-170 to 170", -170, 170, -175}}) {
        auto wrap = MakeCurve({1, 2}, {PolarToComplex(1, c.from), PolarToComplex(1, c.to)}, true);
        const Complex w = wrap->Get_Value(1.25, true, false);
        EXPECT_NEAR(ArcTan2Safe(w.y, w.x) * WConst::RadToDeg, c.atQuarter, 1e-9) << c.name;
        EXPECT_NEAR(ComplexAbs(w), 1, 1e-12) << c.name;
    }
    // a curve of amplitude and continuous phase stays in that form
    auto ap = MakeCurve({1, 2}, {{2, 100}, {4, 300}}, true);
    // From here x is read as the amplitude and y as a phase in degrees that is not wrapped.
    // Halfway from 100 to 300 is 200; the short way used for wrapped phases would go down by 160
    // degrees and end at 20 instead.
    ap->Set_IsContPhase(true);
    const Complex m = ap->Get_Value(1.5, true, false);
    EXPECT_NEAR(m.x, 3, 1e-12);
    EXPECT_NEAR(m.y, 200, 1e-12);
}

TEST(XG_CurveDataBase_Values, ValueFactorAndOffset)
{
    auto cd = MakeReal({1, 2}, {1, -1});
    cd->Set_DataProps(dbl_Sound_Power);
    cd->Scaling.Amplification = 2;
    // For a power quantity the amplification enters squared: 2 * 2 = 4. The level of 10 dB set
    // next is a factor of 10 for a power, which makes 40.
    EXPECT_DOUBLE_EQ(cd->Get_ValueFactor(2), 4);
    cd->Scaling.ScaleValue.dBLevel = 10;
    EXPECT_DOUBLE_EQ(cd->Get_ValueFactor(2), 40);
    EXPECT_DOUBLE_EQ(cd->Get_Ampl(0), 40);
    // The amplitude of a real curve keeps its sign, so a stored -1 reads as -40 and not as 40.
    EXPECT_DOUBLE_EQ(cd->Get_Ampl(1), -40);

    auto dc = MakeReal({1, 2}, {1, 1});
    // The offset is added to real values only: 1 + 1 = 2 here, while the complex curve below, with
    // the same offset, still reads 1.
    dc->Scaling.ScaleValue.DCOffset = 1;
    EXPECT_DOUBLE_EQ(dc->Get_Value(0, false).x, 2);
    EXPECT_DOUBLE_EQ(dc->Get_Ampl(0), 1); // the amplitude has no offset
    auto vec = MakeCurve({1, 2}, {{1, 0}, {1, 0}}, true);
    vec->Scaling.ScaleValue.DCOffset = 1;
    EXPECT_DOUBLE_EQ(vec->Get_Value(0, false).x, 1);
}

TEST(XG_CurveDataBase_Values, ConjugationPhaseAndAbscissaScaling)
{
    auto cd = MakeCurve({100, 200, 400}, {{1, 1}, {2, 2}, {4, 4}}, true);
    cd->Scaling.Phase.Conj = true;
    EXPECT_EQ(cd->Get_Value(0, false), (Complex{1, -1}));
    cd->Scaling.Phase.Conj = false;
    // Turning (1, 1) by 90 degrees is a multiplication by i and gives (-1, 1).
    cd->Scaling.Phase.phi = 90;
    cd->Scaling.Phase.HasPhase = true;
    const Complex z = cd->Get_Value(0, false);
    EXPECT_NEAR(z.x, -1, 1e-12);
    EXPECT_NEAR(z.y, 1, 1e-12);

    auto xs = MakeReal({100, 200, 400}, {1, 2, 4});
    // The fields are the flag, the stretch and the shift; a shown abscissa is stored * stretch +
    // shift, so the points are shown at 200, 400 and 800.
    xs->Scaling.ScaleXAxis = {true, 2, 0};
    EXPECT_EQ(xs->Get_xRange(), MakeRange(200, 800));
    // The index lookup works on shown abscissas and returns the point at or below the one asked
    // for: 300 lies between 200 and 400 and gives 0, 400 is hit exactly and gives 1.
    // Get_xAxisValue_Org goes round the scaling and still returns 200 for point 1.
    EXPECT_EQ(xs->Get_xAxisIndex(300), 0);
    EXPECT_EQ(xs->Get_xAxisIndex(400), 1);
    EXPECT_EQ(xs->Get_xAxisValue_Org(1), 200);
    // 600 is halfway between the shown abscissas 400 and 800, so the value is (2 + 4) / 2 = 3.
    EXPECT_DOUBLE_EQ(xs->Get_Value(600, false, false).x, 3);
}

TEST(XG_CurveDataBase_Values, ValueKindsOfAmplitudeAndContinuousPhase)
{
    auto cd = MakeCurve({1}, {{2, 400}}, true);
    cd->Set_IsContPhase(true);
    EXPECT_TRUE(cd->CanUseAmplPhase());
    // the phase stays unwrapped, the amplitude is the first component
    EXPECT_DOUBLE_EQ(cd->Get_Value_BodeType(btPhase, 0, true).x, 400);
    EXPECT_DOUBLE_EQ(cd->Get_Value_BodeType(btAmpl, 0, true).x, 2);
    EXPECT_NEAR(cd->Get_Value_BodeType(btLevel, 0, true).x, 20 * std::log10(2.0), 1e-12);
    // Only the conversion to real and imaginary parts makes the full turn disappear: 400 degrees
    // gives the same point as 40.
    const Complex c = cd->Get_Value_BodeType(btComplex, 0, true);
    EXPECT_NEAR(c.x, 2 * std::cos(40 * WConst::DegToRad), 1e-12);
    EXPECT_NEAR(c.y, 2 * std::sin(40 * WConst::DegToRad), 1e-12);
    // scaling doubles the amplitude and shifts and mirrors the phase
    cd->Scaling.ScaleValue.Ampl = 2;
    // The fields are the flag, conjugation, t, x and phi. The phase is mirrored first and shifted
    // afterwards: -400 + 10 = -390. The other order would give -410.
    cd->Scaling.Phase = {true, true, 0, 0, 10};
    const Complex s = cd->Get_Value(0, true);
    EXPECT_DOUBLE_EQ(s.x, 4);
    EXPECT_NEAR(s.y, -390, 1e-9);
}

TEST(XG_CurveDataBase_Values, ExtremaAndMinMaxIndexTakeTheLaterTie)
{
    // The maximum 5 occurs at x = 2 and x = 4, and the later one is expected, so the abscissa is 4
    // and the index 3. The minimum 0.1 occurs once, at x = 3.
    auto cd = MakeReal({1, 2, 3, 4}, {1, 5, 0.1, 5});
    TMinMaxRec xMM, zMM;
    cd->Get_Extrema(btLevel, false, xMM, zMM);
    EXPECT_DOUBLE_EQ(zMM.max, 20 * std::log10(5.0));
    EXPECT_EQ(xMM.max, 4);
    EXPECT_EQ(xMM.min, 3);
    int32_t idx = -1;
    EXPECT_TRUE(cd->Get_xAxisIndex_MinMax(btReal, mm_Max, idx));
    EXPECT_EQ(idx, 3);
    // The two indices limit the search and the upper one is included: 0.1 sits at index 2, the
    // last one allowed. A start index of -1 is refused with false instead of being moved to 0.
    EXPECT_TRUE(cd->Get_xAxisIndex_MinMax(0, 2, btReal, mm_Min, idx));
    EXPECT_EQ(idx, 2);
    EXPECT_FALSE(cd->Get_xAxisIndex_MinMax(-1, 2, btReal, mm_Min, idx));
    // a complex curve shown as btComplex: both parts count
    auto vc = MakeCurve({1, 2}, {{1, -3}, {2, 7}}, true);
    // The minimum -3 and the maximum 7 both come from imaginary parts; the real parts alone would
    // give 1 to 2.
    vc->Get_Extrema(btComplex, false, xMM, zMM);
    EXPECT_EQ(zMM, MakeRange(-3, 7));
}

// ---------------------------------------------------------------- editing in a value kind

TEST(XG_CurveDataBase_Edit, LevelKeepsThePhase)
{
    auto cd = MakeCurve({1, 2}, {{3, 4}, {1, 0}}, true);
    // A level of 20 dB is an amplitude of 10. The stored (3, 4) has the amplitude 5, so both parts
    // are doubled to (6, 8) and the direction stays. The arguments are the value kind, the part,
    // the point index, the shown abscissa and the shown value.
    cd->Point_Mod_BodeType(btLevel, 0, 0, 1, 20);
    const Complex v = cd->Get_Value_Org(0);
    EXPECT_NEAR(ComplexAbs(v), 10, 1e-12);
    EXPECT_NEAR(v.x, 6, 1e-12);
    EXPECT_NEAR(v.y, 8, 1e-12);
}

TEST(XG_CurveDataBase_Edit, ScalingIsTakenOutOfTheEditedValue)
{
    // real curve with factor 2 and offset 1: showing 7 stores 3
    auto cd = MakeReal({100, 200}, {1, -1});
    // The fields are the flag, Ampl, dBLevel and DCOffset. Editing has to undo them in reverse
    // order: (7 - 1) / 2 = 3.
    cd->Scaling.ScaleValue = {true, 2, 0, 1};
    cd->Point_Mod_BodeType(btReal, 0, 0, 100, 7);
    EXPECT_DOUBLE_EQ(cd->Get_Value_Org(0).x, 3);
    EXPECT_DOUBLE_EQ(cd->Get_Value(0, false).x, 7);
    // an amplitude keeps the sign of the shown value
    cd->Point_Mod_BodeType(btAmpl, 0, 1, 200, 5);
    // Point 1 stored -1 and was shown as 2 * -1 + 1 = -1. An amplitude carries no sign of its own,
    // so the 5 takes the minus of the value shown before.
    EXPECT_DOUBLE_EQ(cd->Get_Value(1, false).x, -5);
    // a shown abscissa is stored unscaled
    cd->Scaling.ScaleXAxis = {true, 2, 10};
    // An edit sets the abscissa along with the value, and the shown 410 has to be taken back
    // through the scaling: (410 - 10) / 2 = 200.
    cd->Point_Mod_BodeType(btReal, 0, 1, 410, 1);
    EXPECT_DOUBLE_EQ(cd->Get_xAxisValue_Org(1), 200);
    EXPECT_DOUBLE_EQ(cd->Get_xAxisValue(1), 410);

    // a complex curve with conjugation and a phase shift
    auto vc = MakeCurve({100}, {{1, 2}}, true);
    vc->Scaling.Phase = {true, true, 0, 0, 30};
    // With conjugation and a 30 degree turn in between, changing only the shown real part changes
    // both stored parts. The shown imaginary part is kept here to check that it does not move with
    // them.
    const Complex before = vc->Get_Value(0, false);
    vc->Point_Mod_BodeType(btReal, 0, 0, 100, 5);
    const Complex after = vc->Get_Value(0, false);
    EXPECT_NEAR(after.x, 5, 1e-12);
    EXPECT_NEAR(after.y, before.y, 1e-12);
    // For btComplex the second argument picks the part, and 2 addresses the imaginary one. The
    // real part 5 from the edit before has to survive.
    vc->Point_Mod_BodeType(btComplex, 2, 0, 100, -3);
    EXPECT_NEAR(vc->Get_Value(0, false).y, -3, 1e-12);
    EXPECT_NEAR(vc->Get_Value(0, false).x, 5, 1e-12);

    // amplitude and continuous phase: the phase is shown with its shift
    auto ap = MakeCurve({100}, {{1, 720}}, true);
    ap->Set_IsContPhase(true);
    ap->Scaling.Phase = {true, true, 0, 0, 30};
    // Conjugation and shift are both undone: a stored phase of -15 is shown as 15 + 30 = 45.
    ap->Point_Mod_BodeType(btPhase, 0, 0, 100, 45);
    EXPECT_NEAR(ap->Get_Value_BodeType(btPhase, 0, true).x, 45, 1e-9);
    ap->Point_Mod_BodeType(btAmpl, 0, 0, 100, 8);
    EXPECT_NEAR(ap->Get_Value_BodeType(btAmpl, 0, true).x, 8, 1e-12);
}

// ---------------------------------------------------------------- abscissa statistics

TEST(XG_CurveDataBase_Stats, LinearAndLogarithmicSpacing)
{
    // The first two rows bracket the tolerance for equal steps: with steps of 1, a last point off
    // by 0.001 is too much, off by 0.0001 is accepted. Two points fit both spacings, a single
    // point counts as linear only, and an abscissa starting at 0 cannot be logarithmic.
    struct Case { std::initializer_list<double> x; bool linear; bool log; } cases[] = {
        {{1, 2, 3, 4.001}, false, false},
        {{1, 2, 3, 4.0001}, true, false},
        {{100, 200, 400, 800}, false, true},
        {{1, 2}, true, true},
        {{5}, true, false},
        {{0, 1, 2}, true, false},
    };
    for (const Case& c : cases) {
        auto cd = Abscissas(c.x);
        EXPECT_EQ(cd->IsXAxisLinear(), c.linear) << *c.x.begin() << " .. " << *(c.x.end() - 1);
        EXPECT_EQ(cd->IsXAxisLogarithmic(), c.log) << *c.x.begin() << " .. " << *(c.x.end() - 1);
    }
    // 100 to 800 is three octaves, divided into three steps, hence 1 per octave. In the third line
    // the steps have the ratio 2^(1/3), so three of them fill the one octave from 100 to 200.
    EXPECT_DOUBLE_EQ(Abscissas({100, 200, 400, 800})->PointsPerOctave(), 1);
    EXPECT_DOUBLE_EQ(Abscissas({100, 200, 400, 800})->PointsPerOctave(0, 3), 1);
    EXPECT_DOUBLE_EQ(Abscissas({100, 125.99210498948732, 158.74010519681994, 200})->PointsPerOctave(), 3);
    // not defined: one point, equal ends, a point at 0, bad indices
    EXPECT_EQ(Abscissas({100})->PointsPerOctave(), -1);
    // Equal ends span zero octaves, which leaves nothing to divide by; a start at 0, as in the
    // next line, has no finite ratio to the end. -1 marks such results as undefined.
    EXPECT_EQ(Abscissas({100, 100})->PointsPerOctave(), -1);
    EXPECT_EQ(Abscissas({0, 100})->PointsPerOctave(), -1);
    EXPECT_EQ(Abscissas({100, 200})->PointsPerOctave(1, 1), -1);
    EXPECT_EQ(TCurveDataBase(3, false).PointsPerOctave(), -1);
}

TEST(XG_CurveDataBase_Stats, StepsAndUniqueAbscissas)
{
    auto cd = Abscissas({1, 2, 2, 5});
    // The steps are 1, 0 and 3. The argument decides whether the zero step of the doubled abscissa
    // counts: with true it is skipped, and the smallest step becomes 1.
    EXPECT_EQ(cd->Calc_DeltaXMinMax(false), MakeRange(0, 3));
    EXPECT_EQ(cd->Calc_DeltaXMinMax(true), MakeRange(1, 3));
    EXPECT_FALSE(cd->UniqueAbscPoints());
    EXPECT_TRUE(Abscissas({1, 2, 4})->UniqueAbscPoints());
    EXPECT_EQ(Abscissas({3, 1})->Calc_DeltaXMinMax(false), MakeRange(2, 2)); // sorted by Check_Curve
    EXPECT_EQ(Abscissas({1})->Calc_DeltaXMinMax(false), MakeRange(0, 0));
    // Both limits are part of the range, so the points at 2 and 4 are counted.
    EXPECT_EQ(Abscissas({1, 2, 4})->Get_NumPointsInRange(2, 4), 2);
}

// ---------------------------------------------------------------- ranges

TEST(XG_CurveDataBase_Ranges, CorrectRangeSnapsToPoints)
{
    auto cd = Abscissas({100, 200, 300, 400});
    TMinMaxRec r{150, 350};
    int32_t i1 = 0, i2 = 0, imin = 0, imax = 0;
    // The range is pulled inwards to points that exist: 150 moves up to 200 and 350 down to 300.
    // i1 and i2 are the indices of these two points, while imin and imax are the first and last
    // index of the whole curve.
    EXPECT_TRUE(cd->CorrectRange(r, i1, i2, imin, imax));
    EXPECT_EQ(r, MakeRange(200, 300));
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, 2);
    EXPECT_EQ(imin, 0);
    EXPECT_EQ(imax, 3);
    r = {500, 600};
    // When no point lies within the range, the indices are set to -1 but the range is left as
    // passed in. Callers have to go by the return value, not by a changed range.
    EXPECT_FALSE(cd->CorrectRange(r, i1, i2, imin, imax));
    EXPECT_EQ(i1, -1);
    EXPECT_EQ(i2, -1);
    EXPECT_EQ(r, MakeRange(500, 600));
    EXPECT_TRUE(cd->RangeToIndex(MakeRange(0, 1000), i1, i2));
    EXPECT_EQ(i1, 0);
    EXPECT_EQ(i2, 3);
}

TEST(XG_CurveDataBase_Ranges, ShownRangesOfLogarithmicAxes)
{
    TMinMaxRec r;
    // A logarithmic axis shows one sign only: dat_log starts at the first positive point, dat_lon
    // ends at the last negative one. The point at 0 belongs to neither.
    EXPECT_TRUE(Abscissas({-10, 0, 10, 100})->Get_xRange_Show(dat_log, r));
    EXPECT_EQ(r, MakeRange(10, 100));
    EXPECT_TRUE(Abscissas({-100, -10, 0, 10})->Get_xRange_Show(dat_lon, r));
    EXPECT_EQ(r, MakeRange(-100, -10));
    // without a point at 0 the last negative point ends the negative range
    EXPECT_TRUE(Abscissas({-100, -10, 10})->Get_xRange_Show(dat_lon, r));
    EXPECT_EQ(r, MakeRange(-100, -10));
    EXPECT_TRUE(Abscissas({-100, -10, 10})->Get_xRange_Show(dat_lin, r));
    EXPECT_EQ(r, MakeRange(-100, 10));
    // Without a positive point there is nothing to show on a dat_log axis, and the result is
    // false.
    EXPECT_FALSE(Abscissas({-100, -10})->Get_xRange_Show(dat_log, r));

    auto cd = Abscissas({-10, 0, 10, 100});
    TMinMaxRec lr{-10, 100};
    int32_t i1 = 0, i2 = 3, imin = 0;
    // The range and the indices are corrected together: the start moves from -10 at index 0 to 10
    // at index 2, while the end stays.
    EXPECT_TRUE(cd->CorrectLogRange(lr, i1, i2, imin));
    EXPECT_EQ(lr, MakeRange(10, 100));
    EXPECT_EQ(i1, 2);
    EXPECT_EQ(i2, 3);
    TMinMaxRec nr{-10, 100};
    int32_t imax = 3;
    // i1 and i2 still hold 2 and 3 from the call before. Even so the end index comes out as 0, the
    // position of -10, which is the last negative point.
    EXPECT_TRUE(cd->CorrectLonRange(nr, i1, i2, imax));
    EXPECT_EQ(nr.max, -10);
    EXPECT_EQ(i2, 0);
    TMinMaxRec pos{10, 100};
    EXPECT_FALSE(cd->CorrectLogRange(pos, i1, i2, imin));
}

TEST(XG_CurveDataBase_Ranges, OwnProcessingWindow)
{
    auto cd = MakeReal({0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1});
    TGraphProcWinRec w;
    w.Active = true;
    w.SideType = pwst_Both;
    // The window is 1 from 2 to 3 and falls off to 0 at 1 and 4. Its usable range is therefore 1
    // to 4, and the point at x = 0 reads 0 although 1 is stored.
    w.v1sub = 1, w.v1main = 2, w.v2main = 3, w.v2sub = 4;
    w.WinType1 = w.WinType2 = pwt_Cos;
    cd->Set_BaseProcWin(w);
    EXPECT_DOUBLE_EQ(cd->Calc_BaseProcWinFactor(1.5, 2), 1);
    EXPECT_DOUBLE_EQ(cd->Get_Value(0, false).x, 0);
    EXPECT_DOUBLE_EQ(cd->Get_Value(2, false).x, 1);
    EXPECT_DOUBLE_EQ(cd->Get_Ampl(0), 1); // the amplitude ignores the own window
    TMinMaxRec r;
    int32_t i1, i2, imin, imax;
    EXPECT_TRUE(cd->Get_Range_BaseProcWin(r, i1, i2, imin, imax));
    EXPECT_EQ(r, MakeRange(1, 4));
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, 4);
    // The window acts on reading and leaves the stored values alone, so switching it off brings
    // back the 1 at x = 0.
    cd->Enable_BaseProcWin(false);
    EXPECT_DOUBLE_EQ(cd->Get_Value(0, false).x, 1);
}

// ---------------------------------------------------------------- parameters

TEST(XG_CurveDataBase_Params, TransposeSphericalAngles)
{
    TCurveDataBase cd(0, false);
    cd.ExtParam.CoordType = gcs_Spherical;
    cd.ExtParam.AsYAxis = cpy_x2;
    cd.ExtParam.Set_Coord({1, 30, 60});
    // The last two components change places, and the component used as y-axis value moves along
    // from x2 to x3. The y-axis value thus stays 30, although it now sits in another place.
    cd.TransposeSphAngles();
    EXPECT_EQ(cd.ExtParam.Get_Coord(), T3Vector(1, 60, 30));
    EXPECT_EQ(cd.ExtParam.AsYAxis, cpy_x3);
    EXPECT_EQ(cd.Get_yAxisOrgValue(), 30);
    cd.ExtParam.CoordType = gcs_Cartesian;
    // Other coordinate types have no angles to swap, so the triple must stay as the first call
    // left it.
    cd.TransposeSphAngles();
    EXPECT_EQ(cd.ExtParam.Get_Coord(), T3Vector(1, 60, 30));
    cd.ExtParam.CoordType = gcs_Spherical;
    // Radius 2 at 90 degrees from the z-axis points along x, hence x = 2 and z = 0. The radian
    // form holds the same 90 degrees as pi / 2.
    cd.ExtParam.Set_Coord({2, 90, 0});
    const T3Vector c = cd.Get_CartesianCoord();
    EXPECT_NEAR(c.x, 2, 1e-12);
    EXPECT_NEAR(c.z, 0, 1e-12);
    EXPECT_NEAR(cd.Get_SphCoordRadiant().y, WConst::PiHalf, 1e-12);
}

// ---------------------------------------------------------------- stream block

namespace {

/// A filled curve with every streamed field away from its default.
std::unique_ptr<TCurveDataBase> RichCurve()
{
    // The values differ from field to field where possible, so two fields swapped between writer
    // and reader show up in the comparison.
    auto cd = MakeCurve({10, 20, 40}, {{1, 2}, {3, 4}, {5, 6}}, true);
    cd->Set_IsContPhase(true);
    cd->IsCircularCompleted = true;
    cd->Aborted = true;
    cd->Set_DataProps(MakeDataProp(dom_Freq, dbl_Sound_Pressure, 2.5), ut_Frequency, ut_Pressure);
    cd->Scaling.Amplification = 1.5;
    cd->Scaling.Phase = {false, true, 0.001, 2, 30};
    cd->Scaling.ScaleValue = {false, 3, 6, 0.25};
    cd->Scaling.ScaleXAxis = {true, 2, 5};
    // The assignments above set both flags to false, so they are raised here. The round trip later
    // expects them to be set in the curve it reads.
    cd->Scaling.Phase.HasPhase = true;
    cd->Scaling.ScaleValue.HasScale = true;
    cd->Set_OptRange({12, 30});
    cd->Set_yAxisOrgValue(45);
    cd->Tags = {7, -8, 9};
    cd->SortingIndex = 11;
    cd->ExtParam.CoordType = gcs_Cylindrical;
    cd->ExtParam.Set_Coord({1.5, 2.5, 33});
    cd->ExtParam.CoordFront = {4, 5, 66};
    cd->ExtParam.CoordTop = {7, 8, 99};
    cd->ExtParam.AsYAxis = cpy_Date;
    cd->ExtParam.Driving() = 0.7;
    cd->ExtParam.Param() = -3;
    cd->ExtParam.DrvIsRms = true;
    cd->ExtParam.Date() = 45000.25;
    cd->Coord = {3, 2, 1};
    // The umlaut makes sure that the string is not cut down to plain ASCII on its way through the
    // stream.
    cd->LinkIDStr = QStringLiteral("link-ü");
    // Alloc_UserParam hands out the memory of the block, and the caller fills it; the pattern is
    // 1, 4, 7, 10, 13.
    uint8_t* p = cd->Alloc_UserParam(QStringLiteral("USR"), 5);
    for (int i = 0; i < 5; ++i) p[i] = static_cast<uint8_t>(i * 3 + 1);
    return cd;
}

// Compares with exact equality, as streaming and copying must not round. The ASSERT on the count
// keeps the loop from reading past the end of the second curve; it leaves only this function, and
// the calling test goes on. The IDs are not compared because Assign and StreamReader treat them
// differently.
void ExpectSameCurve(const TCurveDataBase& a, const TCurveDataBase& b)
{
    ASSERT_EQ(a.Get_NumPoints(), b.Get_NumPoints());
    for (int i = 0; i < a.Get_NumPoints(); ++i) {
        EXPECT_EQ(a.Get_xAxisValue_Org(i), b.Get_xAxisValue_Org(i));
        EXPECT_EQ(a.Get_Value_Org(i), b.Get_Value_Org(i));
    }
    EXPECT_EQ(a.Get_IsVector(), b.Get_IsVector());
    EXPECT_EQ(a.Get_IsContPhase(), b.Get_IsContPhase());
    EXPECT_EQ(a.IsCircularCompleted, b.IsCircularCompleted);
    EXPECT_EQ(a.Aborted, b.Aborted);
    EXPECT_TRUE(a.SameDataProp(b));
    EXPECT_EQ(a.Scaling.Amplification, b.Scaling.Amplification);
    EXPECT_EQ(a.Scaling.Phase.Conj, b.Scaling.Phase.Conj);
    EXPECT_EQ(a.Scaling.Phase.t, b.Scaling.Phase.t);
    EXPECT_EQ(a.Scaling.Phase.x, b.Scaling.Phase.x);
    EXPECT_EQ(a.Scaling.Phase.phi, b.Scaling.Phase.phi);
    EXPECT_EQ(a.Scaling.ScaleValue.Ampl, b.Scaling.ScaleValue.Ampl);
    EXPECT_EQ(a.Scaling.ScaleValue.dBLevel, b.Scaling.ScaleValue.dBLevel);
    EXPECT_EQ(a.Scaling.ScaleValue.DCOffset, b.Scaling.ScaleValue.DCOffset);
    EXPECT_EQ(a.Scaling.ScaleXAxis.Stretch, b.Scaling.ScaleXAxis.Stretch);
    EXPECT_EQ(a.Scaling.ScaleXAxis.Shift, b.Scaling.ScaleXAxis.Shift);
    EXPECT_EQ(a.Get_xRange(), b.Get_xRange());
    EXPECT_EQ(a.Get_OptRange(), b.Get_OptRange());
    EXPECT_EQ(a.Get_yAxisOrgValue(), b.Get_yAxisOrgValue());
    EXPECT_EQ(a.Tags, b.Tags);
    EXPECT_EQ(a.SortingIndex, b.SortingIndex);
    EXPECT_EQ(a.ExtParam.CoordType, b.ExtParam.CoordType);
    EXPECT_EQ(a.ExtParam.Get_Coord(), b.ExtParam.Get_Coord());
    EXPECT_EQ(a.ExtParam.CoordFront, b.ExtParam.CoordFront);
    EXPECT_EQ(a.ExtParam.CoordTop, b.ExtParam.CoordTop);
    EXPECT_EQ(a.ExtParam.AsYAxis, b.ExtParam.AsYAxis);
    EXPECT_EQ(a.ExtParam.Params, b.ExtParam.Params);
    EXPECT_EQ(a.ExtParam.DrvIsRms, b.ExtParam.DrvIsRms);
    EXPECT_EQ(a.Coord, b.Coord);
    EXPECT_EQ(a.LinkIDStr, b.LinkIDStr);
    EXPECT_EQ(a.UserParam.IDStr, b.UserParam.IDStr);
    ASSERT_EQ(a.UserParam.Size(), b.UserParam.Size());
    EXPECT_EQ(a.UserParam.Data, b.UserParam.Data);
}

/// Writes a curve block of an older version field by field, as earlier
/// versions of the program wrote it.
struct TOldBlock
{
    int version = 12;
    // The number of points in use as the block claims it. It is independent of the length of xa
    // and va, which lets a test write a block that contradicts itself.
    int32_t count = 2;
    // Older blocks describe the level type by flags. The reader is expected to turn power with
    // acoustic into dbl_Sound_Power, power alone into dbl_Power, impedance into dbl_Impedance10,
    // acoustic alone into dbl_Sound_Pressure, and no flag into dbl_Peak.
    bool power = false, impedance = false, acoustic = false, unitRef = false;
    double levelRef = 1;
    TUnitTypes xUnits = ut_Frequency;
    TCoordSystemTypes coordType = gcs_Spherical;
    T3Vector coord{1, 90, 0};
    // Kept as a plain number and not as the enumeration, so that a test can write a value outside
    // of it.
    uint32_t oldAsY = cpy_x3;
    double yAxis = 0;
    TCurvePointsRec xa, va;

    // The order of the calls is the layout of the block, so nothing here may be moved. The
    // conditions on v mark in which versions a field exists: some were added later, while the
    // dummy bytes stand for fields that had been dropped by version 9 and version 2.
    void Write(TWStreamer& S) const
    {
        const int v = version;
        S.WriteBegin(v);
        S.WriteID(4711);
        // The reader is expected to give this number back as the previous ID of the curve.
        S.WriteInt(count);
        S.WriteBoolean(false);
        S.WriteBoolean(false);
        if (v >= 4) S.WriteType(dom_Freq);
        S.WriteBoolean(power);
        S.WriteBoolean(impedance);
        S.WriteBoolean(acoustic);
        S.WriteBoolean(unitRef);
        for (double d : {1.0, 0.0, 0.0, 0.0}) S.WriteZahl(d); // amplification, t, x, phi
        S.WriteBoolean(false);
        for (double d : {0.0, 1.0, 0.0, 1.0}) S.WriteZahl(d); // dBLevel, Ampl, Shift, Stretch
        S.WriteType(xUnits);
        S.WriteRange({1, 2});
        if (v <= 8) S.WriteDummyBytes(8);
        S.WriteRange({0, 0});
        WriteCurvePointsRec(S, xa);
        if (v <= 1) S.WriteDummyBytes(4);
        S.WriteZahl(yAxis);
        S.WriteType(ut_SCI);
        WriteCurvePointsRec(S, va);
        for (int i = 0; i < 3; ++i) S.WriteInt(i);
        if (v >= 7) S.WriteInt(0);
        if (v >= 3) {
            S.WriteType(coordType);
            S.WriteType(oldAsY);
            S.Write3Vector(coord);
            S.WriteZahl(0);
            S.WriteZahl(0);
            S.WriteBoolean(false);
            S.WriteDummyBytes(1);
        }
        // Both further triples repeat the main one, so a conversion of the component order can be
        // checked on each of them with the same numbers.
        if (v >= 5) {
            S.Write3Vector(coord);
            S.Write3Vector(coord);
        }
        if (v >= 8) S.WriteString(QString());
        S.WriteInt(0);
        if (v >= 6) S.WriteString(QString());
        if (v >= 10) S.WriteZahl(0);
        if (v >= 11) S.WriteZahl(levelRef);
        if (v >= 12) {
            S.WriteType(cpy_x3);
            S.WriteDateTime(1);
        }
        S.WriteEnd();
    }
};

struct TOldPoints
{
    // Two points, in line with the default count of 2 in the block.
    TCurvePointsRec xa = RealPoints({1, 2});
    TCurvePointsRec va = RealPoints({3, 4});
};

} // namespace

TEST(XG_CurveDataBase_Stream, RoundTripKeepsEveryField)
{
    auto src = RichCurve();
    auto S = TWStreamer::Create_Memory();
    src->StreamWriter(*S);
    // After writing, the source names its own ID as the previous one as well, the same ID that the
    // reader takes over below.
    EXPECT_EQ(src->Get_IDPrev(), src->Get_ID());
    // Reading starts at the current position, so the stream has to go back to its start first.
    S->Reset();
    TCurveDataBase dst(0, false);
    // With true the curve takes over the ID from the stream. With false, as in the tests of older
    // blocks, it keeps its own and stores the one read as previous ID.
    dst.StreamReader(*S, true);
    ExpectSameCurve(*src, dst);
    EXPECT_EQ(dst.Get_ID(), src->Get_ID());
    // the flags follow the values
    EXPECT_TRUE(dst.Scaling.Phase.HasPhase);
    EXPECT_TRUE(dst.Scaling.ScaleValue.HasScale);
    EXPECT_TRUE(dst.Scaling.ScaleXAxis.HasScale);
    // and the reader allocated exactly what was stored
    EXPECT_EQ(dst.Get_NumPoints_Allocated(), 3);
}

TEST(XG_CurveDataBase_Stream, AssignCopiesWithANewIdentity)
{
    auto src = RichCurve();
    // The target starts out real and with room for 4 points, so Assign has to change both the kind
    // and the allocation to match the source.
    TCurveDataBase copy(4, false);
    const int64_t ownID = copy.Get_ID();
    copy.Assign(*src, false, false);
    ExpectSameCurve(*src, copy);
    EXPECT_EQ(copy.Get_ID(), ownID);
    EXPECT_NE(copy.Get_ID(), src->Get_ID());
    EXPECT_EQ(copy.Get_IDPrev(), src->Get_ID());
}

TEST(XG_CurveDataBase_Stream, CylindricalTriplesSurviveACopy)
{
    auto src = RichCurve();
    TCurveDataBase copy(0, false);
    copy.Assign(*src, false, false);
    // The second Assign meets a target that already holds cylindrical triples, unlike the fresh
    // curve of the first one, and has to give the same result.
    copy.Assign(*src, false, false);
    EXPECT_EQ(copy.ExtParam.Get_Coord(), T3Vector(1.5, 2.5, 33));
    EXPECT_EQ(copy.ExtParam.CoordFront, T3Vector(4, 5, 66));
    EXPECT_EQ(copy.Coord, T3Vector(3, 2, 1));
    EXPECT_EQ(copy.Get_CylindricalCoord(), T3Vector(1.5, 2.5, 33));

    // older files hold a cylindrical triple as (radial position, angle, axial distance)
    TOldPoints pts;
    TOldBlock old;
    old.coordType = gcs_Cylindrical;
    // The reader has to bring the last component to the front: (2.5, 33, 1.5) becomes (1.5, 2.5,
    // 33), that is axial distance, radial position, angle.
    old.coord = {2.5, 33, 1.5};
    old.xa = pts.xa;
    old.va = pts.va;
    auto S = TWStreamer::Create_Memory();
    old.Write(*S);
    S->Reset();
    TCurveDataBase cd(0, false);
    cd.StreamReader(*S, false);
    EXPECT_EQ(cd.ExtParam.Get_Coord(), T3Vector(1.5, 2.5, 33));
    EXPECT_EQ(cd.ExtParam.CoordTop, T3Vector(1.5, 2.5, 33));
}

TEST(XG_CurveDataBase_Stream, OlderBlocksAreConverted)
{
    TOldPoints pts;
    TOldBlock old;
    old.xa = pts.xa;
    old.va = pts.va;
    old.acoustic = true;
    // This reference is not expected back as it stands: the reader converts it, and LevelRef comes
    // out within 0.001 of 1.
    old.levelRef = 2.828e-5;
    auto S = TWStreamer::Create_Memory();
    old.Write(*S);
    S->Reset();
    TCurveDataBase cd(0, false);
    const int64_t id = cd.Get_ID();
    cd.StreamReader(*S, false);
    EXPECT_EQ(cd.Get_ID(), id);
    EXPECT_EQ(cd.Get_IDPrev(), 4711);
    EXPECT_EQ(cd.Scaling.Props.LevelType, dbl_Sound_Pressure);
    EXPECT_NEAR(cd.Scaling.Props.LevelRef, 1, 1e-3);
    EXPECT_EQ(cd.Get_NumPoints(), 2);
    EXPECT_EQ(cd.Get_Value_Org(1).x, 4);

    // version 2: the y-axis value goes into the parameter, the domain follows the unit
    struct Case { int version; bool power, impedance, acoustic; TdBLevelTypes expect; } cases[] = {
        {2, true, false, true, dbl_Sound_Power},
        {2, false, true, false, dbl_Impedance10},
        {9, true, false, false, dbl_Power},
        {9, false, false, false, dbl_Peak},
    };
    for (const Case& c : cases) {
        TOldBlock b = old;
        b.version = c.version;
        b.power = c.power;
        b.impedance = c.impedance;
        b.acoustic = c.acoustic;
        b.unitRef = true;
        // Time as unit but dom_Freq as written domain tells the two sources apart. Version 2 has
        // no domain field, so dom_Time must follow from the unit; version 9 has one, and it wins
        // over the unit. The copied levelRef plays no part, since it is written from version 11
        // on.
        b.xUnits = ut_Time;
        b.yAxis = 12.5;
        auto s = TWStreamer::Create_Memory();
        b.Write(*s);
        s->Reset();
        TCurveDataBase r(0, false);
        r.StreamReader(*s, false);
        EXPECT_EQ(r.Scaling.Props.LevelType, c.expect) << c.version;
        EXPECT_EQ(r.Scaling.Props.LevelRef, 1);
        EXPECT_EQ(r.Get_Domain(), c.version < 4 ? dom_Time : dom_Freq);
        if (c.version < 3) {
            EXPECT_EQ(r.ExtParam.Params[cpy_x3], 12.5);
        }
    }
}

TEST(XG_CurveDataBase_Stream, DamagedBlocksAreRefusedWithoutHarm)
{
    TOldPoints pts;
    auto readInto = [](TCurveDataBase& cd, const TOldBlock& b) {
        auto S = TWStreamer::Create_Memory();
        b.Write(*S);
        S->Reset();
        cd.StreamReader(*S, false);
    };
    // The curve already holds points before the damaged blocks are read, so the test can see
    // whether a refused read leaves them alone.
    auto cd = MakeReal({5, 6, 7}, {1, 2, 3});
    // more points in use than stored
    TOldBlock tooMany;
    tooMany.xa = pts.xa;
    tooMany.va = pts.va;
    tooMany.count = 3;
    EXPECT_TRUE(IsBrokenStream([&] { readInto(*cd, tooMany); }));
    EXPECT_EQ(cd->Get_NumPoints(), 3);
    // The count alone would prove little, as the damaged block claims 3 points too. The abscissa 7
    // shows that these are still the old ones.
    EXPECT_EQ(cd->Get_xAxisValue_Org(2), 7);
    // a negative count
    TOldBlock negative = tooMany;
    negative.count = -1;
    EXPECT_TRUE(IsBrokenStream([&] { readInto(*cd, negative); }));

    // a points block claiming far more points than the stream holds is
    // refused before anything is allocated
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(2);
    // The block claims 2147483647 points but is followed by only 64 bytes, so it could not hold
    // them even at one byte each.
    S->WriteInt(0x7fffffff);
    S->WriteBoolean(false);
    S->WriteBoolean(true);
    S->WriteBoolean(false);
    S->WriteDummyBytes(64);
    S->WriteEnd();
    S->Reset();
    TCurvePointsRec p;
    EXPECT_TRUE(IsBrokenStream([&] { ReadCurvePointsRec(*S, p); }));
    // The record must come out as empty as it went in, with neither memory nor a count left behind
    // by the refused read.
    EXPECT_EQ(p.R(), nullptr);
    EXPECT_EQ(p.N, 0);

    auto neg = TWStreamer::Create_Memory();
    neg->WriteBegin(2);
    neg->WriteInt(-5);
    neg->WriteBoolean(false);
    neg->WriteBoolean(false);
    neg->WriteBoolean(false);
    neg->WriteEnd();
    neg->Reset();
    EXPECT_TRUE(IsBrokenStream([&] { ReadCurvePointsRec(*neg, p); }));
}

TEST(XG_CurveDataBase_Stream, UnknownEnumerationsReadAsDefaults)
{
    TOldPoints pts;
    TOldBlock b;
    b.xa = pts.xa;
    b.va = pts.va;
    b.xUnits = static_cast<TUnitTypes>(200);
    b.coordType = static_cast<TCoordSystemTypes>(9);
    b.oldAsY = 77;
    // Version 12 would add a second y-axis field with the valid cpy_x3. Without it, the expected
    // default can only come from how the reader treats the 77.
    b.version = 11;
    auto S = TWStreamer::Create_Memory();
    b.Write(*S);
    S->Reset();
    TCurveDataBase cd(0, false);
    cd.StreamReader(*S, false);
    EXPECT_EQ(cd.xUnits, ut_SCI);
    EXPECT_EQ(cd.ExtParam.CoordType, gcs_Cartesian);
    EXPECT_EQ(cd.ExtParam.AsYAxis, cpy_x3);
    // No result is checked; the call only has to get through with the y-axis selection that the
    // reader has put in place of the unknown one.
    cd.CopyParamToYAxis();
}

TEST(XG_CurveDataBase_Stream, AssignOfASharedAbscissa)
{
    TCurvePointsRec shared = RealPoints({1, 2, 3}, true);
    // A writable pointer into the shared array, used at the end to change an abscissa behind the
    // backs of both copies.
    double* x = shared.R();
    TCurveDataBase src(0, false);
    src.Reset_Shared(shared, false, false);
    src.Points_Add_Zero();
    src.Value_Mod(1, 5, 0);
    src.Check_Curve();

    TCurveDataBase same(0, false);
    // With false as second argument the copy refers to the same shared abscissa; with true, as for
    // the next curve, it gets an abscissa array of its own.
    same.Assign(src, false, false);
    EXPECT_TRUE(same.IsSameSharedAbsc(shared));
    EXPECT_EQ(same.Get_Value_Org(1).x, 5);
    EXPECT_EQ(same.Get_xAxisValue_Org(2), 3);

    TCurveDataBase own(0, false);
    own.Assign(src, true, false);
    EXPECT_FALSE(own.Get_xAxisShared());
    EXPECT_NE(own.Get_xAxisRec().R(), x);
    // The write goes to the shared array directly. The sharing copy follows it and reads 30, while
    // the copy with its own array still reads 3.
    x[2] = 30;
    EXPECT_EQ(own.Get_xAxisValue_Org(2), 3);
    EXPECT_EQ(same.Get_xAxisValue_Org(2), 30);
}

TEST(XG_CurveDataBase_Lists, SortByIndex)
{
    // Curves without any points are enough, since the order depends only on SortingIndex.
    TCurveDataBase a(0, false), b(0, false), c(0, false);
    a.SortingIndex = 3;
    b.SortingIndex = 1;
    c.SortingIndex = 2;
    TList l;
    l.Add(&a);
    l.Add(&b);
    l.Add(&c);
    SortCurveList(l);
    // The list holds addresses, so the comparison shows that sorting rearranges the entries and
    // leaves the curves where they are: index 1 is b, 2 is c, 3 is a.
    EXPECT_EQ(l.Items(0), &b);
    EXPECT_EQ(l.Items(1), &c);
    EXPECT_EQ(l.Items(2), &a);
}
