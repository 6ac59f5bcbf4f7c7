// The complex-pressure sum of a line array: the near-field limit, item
// mute, delay as distance or time, units, air absorption for every
// level type, the map's level factor, and the all-band sum of the map
// workers against the single sum band by band.

#include "KP_System_LynArray_Classic.h"
#include "KP_System_PressureBands.h"
#include "KP_System_PressureKernel.h"

#include "DrawTestSystem.h"
#include "SystemsTestUtils.h"
#include "GlobalGuard.h"
#include "KP_Prototype_LynArray.h"
#include "KP_VenueContour_Mesh.h"
#include "W_Math2.h"
#include "W_Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

/// The K12 default make-up at 10 m height, aimed slightly down, set up.
std::unique_ptr<TKPSystemLynArray_Classic> PressureArray(int32_t aNumCabinets = 0)
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    if (aNumCabinets > 0)
        sys->Increment_ArraySpeakers(kpa_Main, aNumCabinets, -1);
    else
        sys->Build_Default(QStringLiteral("P"), nullptr, nullptr);
    for (int32_t i = 1; i < sys->Get_NumSpeakers(); ++i) sys->Get_ArraySpeaker(i)->Set_RigAngleIndex(2);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 10};
    pos.A.a = -5;
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

void ExpectSamePressure(const Complex& a, const Complex& b, double aRel, const char* aWhat)
{
    const double tol = aRel * std::max(PressureMagnitude(a), 1e-300);
    EXPECT_NEAR(a.x, b.x, tol) << aWhat;
    EXPECT_NEAR(a.y, b.y, tol) << aWhat;
}

const T3Vector Listener{20, 3, 1.5};

} // namespace

TEST(KP_System_Pressure, NearFieldCountsAsHalfAMetre)
{
    // one cabinet, receivers 0.1 m and 0.2 m in front of its radiation base
    // point: every radiation point is nearer than 0.5 m to both, so both
    // hear the cabinet as from 0.5 m, in the same direction
    auto sys = PressureArray(1);
    const TKPDrawGL_LynArray_Speaker* D = sys->Get_ArraySpeaker(0)->Get_DrawSpeaker();
    ASSERT_NE(D, nullptr);
    const T3Vector B = D->Get_RadPointBase();
    const T3Vector dir = D->Get_RadPointDir();
    const T3Vector p01 = AddScaled3Vector(B, 0.1, dir), p02 = AddScaled3Vector(B, 0.2, dir);
    ASSERT_GT(D->Get_NumRadPoints(), 0);
    for (int32_t j = 0; j < D->Get_NumRadPoints(); ++j) {
        ASSERT_LT(Distance3Vector(D->Get_RadPoint(j), p01), 0.5) << j;
        ASSERT_LT(Distance3Vector(D->Get_RadPoint(j), p02), 0.5) << j;
    }
    const double f = 1000;
    const Complex near1 = SystemPressureAt(*sys, f, p01), near2 = SystemPressureAt(*sys, f, p02);
    EXPECT_TRUE(std::isfinite(near2.x) && std::isfinite(near2.y));
    EXPECT_GT(PressureMagnitude(near2), 0);
    ExpectSamePressure(near1, near2, 1e-12, "0.1 m and 0.2 m");
    // at the base point itself too
    const Complex p0 = SystemPressureAt(*sys, f, B);
    EXPECT_TRUE(std::isfinite(p0.x) && std::isfinite(p0.y));
}

TEST(KP_System_Pressure, ItemMute)
{
    // the system muted, its mute ignored: heard until every cabinet is item-muted
    auto sys = PressureArray();
    sys->Set_IsSystemMute(true);
    bool contributed = false;
    EXPECT_GT(PressureMagnitude(SystemPressureAt(*sys, 1000, Listener, true, sp_SPL, &contributed)), 0);
    EXPECT_TRUE(contributed);
    for (int32_t i = 0; i < sys->Get_NumSpeakers(); ++i) sys->Get_ArraySpeaker(i)->Set_IsItemMute(true);
    EXPECT_EQ(SystemPressureAt(*sys, 1000, Listener, true, sp_SPL, &contributed), (Complex{0, 0}));
    EXPECT_FALSE(contributed);
}

TEST(KP_System_Pressure, ElectronicsAndUnits)
{
    auto sys = PressureArray();
    const double f = 1000;
    const Complex plain = SystemPressureAt(*sys, f, Listener);

    // a delay of 3.43 m as distance is nearly 10 ms as time
    TKPElectronicsRec e = sys->Get_Electronics();
    e.DelaySpecType = dsp_Time;
    e.DelayTime = 0.010;
    sys->Set_Electronics(e);
    const Complex byTime = SystemPressureAt(*sys, f, Listener);
    e.DelaySpecType = dsp_Distance;
    e.DelayDistance = 3.43;
    sys->Set_Electronics(e);
    const Complex byDistance = SystemPressureAt(*sys, f, Listener);
    EXPECT_NEAR(PressureMagnitude(byTime), PressureMagnitude(plain), 1e-9 * PressureMagnitude(plain));
    EXPECT_NEAR(PressureMagnitude(byDistance), PressureMagnitude(plain), 1e-9 * PressureMagnitude(plain));
    const double dPhase = std::remainder(std::atan2(byTime.y, byTime.x) - std::atan2(byDistance.y, byDistance.x),
                                         2 * WConst::Pi);
    // 10 ms lag 3.43 m at the speed of sound by 2 pi f (0.01 - 3.43 / c)
    EXPECT_NEAR(dPhase, -2 * WConst::Pi * f * (0.010 - 3.43 / c_Medium), 1e-9);
    EXPECT_LT(std::fabs(dPhase), 0.1);
    const double delayed = std::remainder(std::atan2(byTime.y, byTime.x) - std::atan2(plain.y, plain.x), 2 * WConst::Pi);
    EXPECT_NEAR(delayed, std::remainder(-2 * WConst::Pi * f * 0.010, 2 * WConst::Pi), 1e-9);

    // the same layout in feet gives the same pressure
    e.DelayDistance = 0;
    e.DelayTime = 0;
    sys->Set_Electronics(e);
    const Complex metres = SystemPressureAt(*sys, f, Listener);
    {
        TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
        auto sysFt = PressureArray();
        TKPPosRec pos = sysFt->Get_Position();
        pos.P = VectorFromSI(pos.P);   // 10 m up, in feet
        sysFt->Set_Position(pos);
        sysFt->Setup(false);
        ExpectSamePressure(SystemPressureAt(*sysFt, f, VectorFromSI(Listener)), metres, 1e-9, "feet");
    }
}

TEST(KP_System_Pressure, AirAbsorptionForEveryLevelType)
{
    auto sys = PressureArray();
    const double f = 8000;
    const T3Vector far{60, 0, 1.5};
    const Complex spl = SystemPressureAt(*sys, f, far, true, sp_SPL);
    const Complex mif = SystemPressureAt(*sys, f, far, true, sp_MIF);
    ExpectSamePressure(mif, spl, 1e-14, "sp_MIF as sp_SPL");
    struct TNoAir
    {
        TNoAir() { AirAbsIgnore = true; }
        ~TNoAir() { AirAbsIgnore = false; }
    };
    Complex dry{};
    {
        TNoAir noAir;
        dry = SystemPressureAt(*sys, f, far, true, sp_MIF);
    }
    EXPECT_LT(PressureMagnitude(mif), 0.9 * PressureMagnitude(dry));
}

TEST(KP_System_Pressure, MapLevelFactorReachesOnlyTheMap)
{
    auto sys = PressureArray();
    const Complex side = SystemPressureAt(*sys, 1000, Listener);
    Complex map{};
    ASSERT_TRUE(sys->Calc_Pressure_3D(1000, Listener, nullptr, nullptr, nullptr, map, 0.5));
    ExpectSamePressure(map, Complex{side.x * 0.5, side.y * 0.5}, 1e-14, "map at half");
    // the program-wide factor of a running map does not reach a side view
    TGlobalGuard<double> factor(GlobalLevelFactor);
    SetGlobalLevelFactor(-6);
    ExpectSamePressure(SystemPressureAt(*sys, 1000, Listener), side, 0, "side view");
}

TEST(KP_System_Pressure, AllBandsEqualTheSingleSum)
{
    std::vector<double> frequs;
    for (int32_t b = 0; b < 31; ++b) frequs.push_back(20.0 * std::pow(2.0, b / 3.0));
    struct Case
    {
        const char* name;
        bool invert;
        double delay;
        T3Vector p;
    };
    const Case cases[] = {{"plain", false, 0, Listener},
                          {"inverted, delayed", true, 0.004, {35, -12, 0}},
                          {"behind, near", false, 0, {-0.3, 0.2, 9.5}},
                          {"far", false, 0, {300, 40, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = PressureArray();
        TKPElectronicsRec e = sys->Get_Electronics();
        e.Invert = c.invert;
        e.DelaySpecType = dsp_Time;
        e.DelayTime = c.delay;
        e.Attenuation = 3;
        sys->Set_Electronics(e);
        const double factor = 0.7;
        TKPPressureBands bands(frequs, sp_SPL, factor);
        ASSERT_EQ(bands.Add_LynArray(*sys), sys->Get_NumSpeakers());
        // every vector width this processor offers
        for (int32_t width : RunnableVectorWidths()) {
            SCOPED_TRACE(width);
            bands.Set_VectorWidth(width);
            ASSERT_EQ(bands.Get_VectorWidth(), width);
            std::vector<double> re(frequs.size(), 0.0), im(frequs.size(), 0.0);
            for (int32_t s = 0; s < bands.Get_NumSources(); ++s)
                EXPECT_TRUE(bands.Add_Pressure(s, c.p, nullptr, nullptr, re.data(), im.data()));
            // and every cabinet at once, their directions four at a time;
            // a run that starts at the second cabinet and adds the first
            // alone
            std::vector<double> allRe(frequs.size(), 0.0), allIm(frequs.size(), 0.0);
            EXPECT_EQ(bands.Add_Pressures(1, bands.Get_NumSources() - 1, c.p, nullptr, nullptr, allRe.data(),
                                          allIm.data()),
                      bands.Get_NumSources() - 1);
            EXPECT_EQ(bands.Add_Pressures(0, 1, c.p, nullptr, nullptr, allRe.data(), allIm.data()), 1);
            for (size_t b = 0; b < frequs.size(); ++b) {
                Complex single{};
                sys->Calc_Pressure_3D(frequs[b], c.p, nullptr, nullptr, nullptr, single, factor);
                const double tol = 1e-11 * std::max(PressureMagnitude(single), 1e-200) + 1e-300;
                EXPECT_NEAR(re[b], single.x, tol) << frequs[b];
                EXPECT_NEAR(im[b], single.y, tol) << frequs[b];
                EXPECT_NEAR(allRe[b], single.x, tol) << frequs[b] << " at once";
                EXPECT_NEAR(allIm[b], single.y, tol) << frequs[b] << " at once";
            }
        }
    }

    // a muted system, and item-muted cabinets, give the map no sources
    auto sys = PressureArray();
    sys->Get_ArraySpeaker(0)->Set_IsItemMute(true);
    TKPPressureBands some(frequs, sp_SPL, 1);
    EXPECT_EQ(some.Add_LynArray(*sys), sys->Get_NumSpeakers() - 1);
    TKPElectronicsRec e = sys->Get_Electronics();
    e.Mute = true;
    sys->Set_Electronics(e);
    TKPPressureBands none(frequs, sp_SPL, 1);
    EXPECT_EQ(none.Add_LynArray(*sys), 0);
}

TEST(KP_System_Pressure, AllBandsThroughAWallEqualTheSingleSum)
{
    // a wall across the path (x = 10, 40 x 20) and the listener's own plane
    // facing up: below the array the listener hears it, above it not
    TTestSystem wall, floor;   // only their addresses tag the planes
    TVenueContours wallMesh{nullptr}, ownMesh{nullptr};
    TObjListOf<TKPEdgeObj> edges;
    const T3Vector a{10, -20, 0}, b{10, 20, 0}, c{10, 20, 20}, d{10, -20, 20};
    for (auto [p, q] : {std::pair{a, b}, {b, c}, {c, d}, {d, a}}) edges.AddNew(p, q, &wallMesh, &wall);
    struct Case
    {
        const char* name;
        bool floorUp;
    };
    const std::vector<double> frequs{63, 250, 1000, 4000, 8000, 16000};
    auto sys = PressureArray();
    for (const Case& cs : {Case{"heard through the wall", true}, Case{"facing away", false}}) {
        SCOPED_TRACE(cs.name);
        TObjListOf<TKPGroundTriObj> all;
        all.AddNew(TTriRec{a, b, c}, &wallMesh, &wall);
        all.AddNew(TTriRec{c, d, a}, &wallMesh, &wall);
        // the own plane facing up below the array, or above it (a balcony seen from beneath)
        const double h = cs.floorUp ? 0 : 15;
        all.AddNew(TTriRec{{15, -5, h}, {30, -5, h}, {30, 5, h}}, &ownMesh, &floor);
        const TKPObstructionScene scene(all, edges, 1.0);
        TKPPressureBands bands(frequs, sp_SPL, 1.0);
        bands.Add_LynArray(*sys);
        std::vector<double> re(frequs.size(), 0.0), im(frequs.size(), 0.0);
        bool any = false;
        for (int32_t s = 0; s < bands.Get_NumSources(); ++s)
            any |= bands.Add_Pressure(s, Listener, &scene, &ownMesh, re.data(), im.data());
        EXPECT_EQ(any, cs.floorUp);
        std::vector<double> allRe(frequs.size(), 0.0), allIm(frequs.size(), 0.0);
        EXPECT_EQ(bands.Add_Pressures(0, bands.Get_NumSources(), Listener, &scene, &ownMesh, allRe.data(),
                                      allIm.data()),
                  cs.floorUp ? bands.Get_NumSources() : 0);
        for (size_t i = 0; i < frequs.size(); ++i) {
            Complex single{};
            const bool contributed = sys->Calc_Pressure_3D(frequs[i], Listener, &all, &edges, &ownMesh, single);
            EXPECT_EQ(contributed, cs.floorUp);
            const double tol = 1e-11 * std::max(PressureMagnitude(single), 1e-200) + 1e-300;
            EXPECT_NEAR(re[i], single.x, tol) << frequs[i];
            EXPECT_NEAR(im[i], single.y, tol) << frequs[i];
            EXPECT_NEAR(allRe[i], single.x, tol) << frequs[i] << " at once";
            EXPECT_NEAR(allIm[i], single.y, tol) << frequs[i] << " at once";
        }
        // the wall takes its share: less than in the open at the highest band
        if (cs.floorUp) {
            const Complex open = SystemPressureAt(*sys, frequs.back(), Listener);
            EXPECT_LT(std::hypot(re.back(), im.back()), 0.5 * PressureMagnitude(open));
        }
    }
}

TEST(KP_System_Pressure, FourFramesGiveTheAnglesOfOne)
{
    if (BandWidestSupported() < 4) GTEST_SKIP() << "no AVX2 and FMA";
    // four frames: the axes, a cabinet tilted down and turned, one rolled
    // about its axis, one upside down
    const auto frameOf = [](double aTilt, double aTurn, double aRoll) {
        const T3Vector e1 = RotateZ3Vector(RotateY3Vector({1, 0, 0}, aTilt), aTurn);
        const T3Vector e2 = RotateZ3Vector(RotateY3Vector(RotateX3Vector({0, 1, 0}, aRoll), aTilt), aTurn);
        const T3Vector e3 = RotateZ3Vector(RotateY3Vector(RotateX3Vector({0, 0, 1}, aRoll), aTilt), aTurn);
        return TTriRec{e1, e2, e3};
    };
    const TTriRec axes[4] = {frameOf(0, 0, 0), frameOf(-0.2, 0.7, 0), frameOf(0.1, -2.5, 0.4),
                             frameOf(WConst::Pi, 0.3, 0)};
    const T3Vector origins[4] = {{0, 0, 0}, {1.5, -2, 10}, {-3, 4, 7.25}, {0.1, 0.2, 0.3}};
    std::vector<double> rows(12 * 4);
    for (int32_t l = 0; l < 4; ++l) {
        const double f[12] = {origins[l].x,    origins[l].y,    origins[l].z,    axes[l].P1.x, axes[l].P1.y,
                              axes[l].P1.z,    axes[l].P2.x,    axes[l].P2.y,    axes[l].P2.z, axes[l].P3.x,
                              axes[l].P3.y,    axes[l].P3.z};
        for (int32_t r = 0; r < 12; ++r) rows[size_t(4 * r + l)] = f[r];
    }
    const double* rowPtr[12];
    for (int32_t r = 0; r < 12; ++r) rowPtr[r] = rows.data() + 4 * r;

    // a balloon's grid step: the cell an angle falls in must be the same
    // unless the angle lies on a cell's edge
    const double step = 5;
    const auto sameCell = [&](double aScalar, double aVector) {
        const double edge = std::round(aScalar / step) * step;
        return std::floor(aScalar / step) == std::floor(aVector / step) || std::fabs(aScalar - edge) < 1e-12;
    };
    std::mt19937_64 rng(58);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<T3Vector> points;
    for (int32_t i = 0; i < 20000; ++i) points.push_back({40 * u(rng), 40 * u(rng), 20 * u(rng)});
    // directions on and near the axes and on cell edges of the first frame,
    // at the origins, and no number
    for (double t = 0; t <= 180; t += step)
        for (double ph = 0; ph < 360; ph += step) {
            const double th = t * WConst::DegToRad, pr = ph * WConst::DegToRad;
            points.push_back(Scale3Vector({std::cos(th), std::sin(th) * std::cos(pr), std::sin(th) * std::sin(pr)}, 7));
        }
    for (const T3Vector& o : origins) points.push_back(o);
    points.push_back({1e-31, 0, 0});
    points.push_back({std::numeric_limits<double>::quiet_NaN(), 1, 1});
    points.push_back({std::numeric_limits<double>::infinity(), 1, 1});
    int32_t guardedLanes = 0;
    for (const T3Vector& p : points) {
        const double pa[3] = {p.x, p.y, p.z};
        double R[4], theta[4], phi[4];
        const uint32_t guarded = PBPolar4(rowPtr, pa, R, theta, phi);
        for (int32_t l = 0; l < 4; ++l) {
            const T3Vector ref = PointToSpeakerPolar(axes[l], origins[l], p, false);
            if ((guarded & (1u << l)) != 0) {
                ++guardedLanes;
                continue;
            }
            SCOPED_TRACE(testing::Message() << "lane " << l << " at " << p.x << ", " << p.y << ", " << p.z);
            ASSERT_EQ(R[l], ref.r);
            ASSERT_NEAR(theta[l], ref.theta, 1e-12);
            ASSERT_NEAR(phi[l], ref.phi, 1e-12);
            ASSERT_TRUE(sameCell(ref.theta, theta[l])) << ref.theta << " " << theta[l];
            ASSERT_TRUE(sameCell(ref.phi, phi[l])) << ref.phi << " " << phi[l];
        }
    }
    // the axis directions of the first frame, the origins and the numbers
    // that are none take PointToSpeakerPolar's guards
    EXPECT_GE(guardedLanes, 2 * 72 + 4 + 1 + 4 + 4);
}
