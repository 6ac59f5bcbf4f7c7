// The side view's sums of a system held against the map: the level along a
// cut before its smoothing equals the map's level at the same points, a
// muted array (summed band by band) shows the same side view, and the
// curve, response and level-map shapes the side view draws.

#include "CalcTestUtils.h"

#include "HW_Rad.h"
#include "KP_System_PressureBands.h"
#include "KP_VenueContour_SubThread.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"

#include <cmath>

namespace {

/// A floor cut from 2 m to 40 m in front of an array at the origin.
std::unique_ptr<TLynVenueInterSectionVert> FloorCut(double aFrom = 2, double aTo = 40)
{
    const T3Vector a{aFrom, 0, 0}, b{aTo, 0, 0};
    return std::make_unique<TLynVenueInterSectionVert>(nullptr, nullptr, a, b, a, b, T3Vector{0, 0, 1}, T3Vector{},
                                                       T3Vector{}, T3Vector{}, T3Vector{}, 2, kpa_Seated);
}

/// The map's level (dB) at aP summed over single-frequency maps at the
/// octave bands of aSPType.
double MapLevelOverBands(TKPSystemBase& aSystem, TLynSPTypes aSPType, const T3Vector& aP)
{
    double power = 0;
    for (int32_t b = 0; b <= 9; ++b) {
        if (!ChannelTypeMatch(aSPType, b)) continue;
        TKPContourParamRec p;
        InitContourParamRec(p);
        p.AnalysisType = cat_DirectSound;
        p.DirectSoundType = cdst_FrequBands;
        p.DirectSoundFrequBandIntType = cdsi_SingleFrequ;
        p.DirectSoundSignalType = cdsst_PinkNoise;
        p.IncludeType = cit_All;
        p.Frequ = OctaveBandFrequ(b);
        const TKPContourSums sums(p, {&aSystem}, 1, nullptr, nullptr, nullptr);
        const double k[TKPPressureBands::MaxBands] = {};
        const double a = sums.Calc_SPL(aP, nullptr, k);
        power += a * a;
    }
    return 10 * std::log10(power);
}

} // namespace

TEST(SideViewSums, LevelAlongCutEqualsMapLevel)
{
    auto sys = CalcTestArray(0, 0, 8);
    auto cut = FloorCut();
    for (TLynSPTypes type : {sp_SPL, sp_1k, sp_dBLF, sp_MIF}) {
        SCOPED_TRACE(int(type));
        std::vector<T3Vector> points;
        std::vector<double> absc, powers;
        TKPSystemBase::SideViewCutPoints(*cut, 7, points, absc);
        sys->Calc_SideViewPowers(type, points, cut.get(), nullptr, powers);
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(10 * std::log10(powers[i]), MapLevelOverBands(*sys, type, points[i]), 1e-9);
    }
}

TEST(SideViewSums, MutedArrayShowsItsSideViewBandByBand)
{
    auto sys = CalcTestArray(0, 0, 6);
    auto cut = FloorCut();
    std::vector<T3Vector> points;
    std::vector<double> absc, loud, muted;
    TKPSystemBase::SideViewCutPoints(*cut, 9, points, absc);
    sys->Calc_SideViewPowers(sp_SPL, points, cut.get(), nullptr, loud);
    sys->Set_IsSystemMute(true);
    sys->Calc_SideViewPowers(sp_SPL, points, cut.get(), nullptr, muted);
    for (size_t i = 0; i < points.size(); ++i) {
        ASSERT_GT(muted[i], 0);
        EXPECT_NEAR(10 * std::log10(muted[i]), 10 * std::log10(loud[i]), 1e-9);
    }
}

TEST(SideViewSums, CurveResponseAndMapShapes)
{
    auto sys = CalcTestArray(0, 0, 4);
    auto cut = FloorCut(5, 45);
    double a0 = 0, a1 = 0;
    cut->Get_Absc(a0, a1);

    TCurveDataGraph curve(nullptr, 5, false, QString());
    sys->Calc_Pressure_SideView(sp_SPL, cut.get(), nullptr, &curve);
    ASSERT_EQ(curve.Get_NumPoints(), 5);
    EXPECT_NEAR(curve.Get_xAxisRec().R()[0], a0, 1e-12);
    EXPECT_NEAR(curve.Get_xAxisRec().R()[4], a0 + 40, 1e-12);
    for (int32_t i = 0; i < 5; ++i) EXPECT_GT(curve.Get_Value_Org(i).x, 0);
    TCurveDataGraph tooShort(nullptr, 1, false, QString());
    EXPECT_THROW(sys->Calc_Pressure_SideView(sp_SPL, cut.get(), nullptr, &tooShort), ERangeError);

    std::vector<double> f, r;
    EXPECT_TRUE(sys->Calc_Pressure_SPP(T2Vector{20, 1.7}, 31, TMinMaxRec{20, 20000}, nullptr, f, r));
    ASSERT_EQ(f.size(), 31u);
    EXPECT_NEAR(f.front(), 20, 1e-9);
    EXPECT_NEAR(f[15], 632.4555320336759, 1e-6);   // the geometric middle
    EXPECT_NEAR(f.back(), 20000, 1e-6);
    EXPECT_GT(r[15], 0);

    TCurveDataListGraph map(nullptr);
    sys->Calc_Pressure_SideViewContour(TMinMaxRec{0, 49}, TMinMaxRec{-2, 37}, sp_SPL, nullptr, nullptr, &map);
    ASSERT_EQ(map.Get_NumCurves(), 40);
    EXPECT_EQ(map.Get_Curve(0)->Get_NumPoints(), 50);
    EXPECT_DOUBLE_EQ(map.Get_Curve(0)->Get_yAxisOrgValue(), -2);
    EXPECT_DOUBLE_EQ(map.Get_Curve(39)->Get_yAxisOrgValue(), 37);
    EXPECT_GT(map.Get_Curve(20)->Get_Value_Org(25).x, 0);
}

TEST(SideViewSums, SystemDragObject)
{
    TKPDragObj_System drag(nullptr);
    TDragControlObject other(nullptr);
    EXPECT_TRUE(IsDragObj_System(&drag));
    EXPECT_FALSE(IsDragObj_System(&other));
    EXPECT_FALSE(IsDragObj_System(nullptr));
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), crDrag);
}
