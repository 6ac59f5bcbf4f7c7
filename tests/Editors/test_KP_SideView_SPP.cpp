// The side view's sound-pressure points without a window: the click that
// hits a point, the smoothing of a spectrum into display bands, the mean of
// several spectra, a point's spectrum in front of an array and the spectrum
// graph of several points by display type, for arrays and sub arrays.

#include "KP_SideView_SPP.h"

#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "W_Math0.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Curves.h"

#include "DrawTestSystem.h"
#include "TestApp.h"
#include "GlobalGuard.h"
#include "KP_Common.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks the sound-pressure points from the mouse to the graph. Clicks and rectangles are matched
// against pixel positions. Spectra are smoothed from twelfth-octave bands into display bands and
// averaged, and the graph combines these steps for a real array. Arrays used here are positioned
// and set up before a spectrum is asked for.
TEST(SideViewSPP, AClickHitsAPointWithinThreePixels)
{
    const std::vector<QPoint> points{{40, 40}, {100, 100}};
    // The reach is three pixels on each axis, not a radius: (97, 103) is off by 3 both ways, about
    // 4.2 pixels away, and still hits. A miss gives -1.
    const struct { QPoint Click; int32_t Hit; } cases[] = {
        {{103, 100}, 1}, {{100, 97}, 1}, {{97, 103}, 1}, {{104, 100}, -1}, {{100, 96}, -1}, {{40, 43}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GetClickedSPPoint(points, c.Click), c.Hit) << c.Click.x() << "," << c.Click.y();
}

TEST(SideViewSPP, SmoothingKeepsAFlatSpectrumAndCentresOnTheBand)
{
    // fine bands 12 per octave from 16 Hz: level = fine index (a ramp)
    const int32_t k0 = OctBandIndexOfFreq(oct_12, 16), k1 = OctBandIndexOfFreq(oct_12, 31500);
    // The fine bands reach about an octave past the displayed 31.5 Hz to 16 kHz at both ends, so
    // the outermost display bands have data on either side.
    std::vector<double> f, ramp, flat;
    // The smoothing is told only the index of the first band, k0, so the vectors must start there
    // and run without gaps.
    for (int32_t k = k0; k <= k1; ++k) {
        f.push_back(OctBandCenterFreq(oct_12, k));
        ramp.push_back(k);
        flat.push_back(94);
    }
    for (TLynSPPointsTypes type : {hwsp_Curve, hwsp_Oct1Bars, hwsp_Oct6Bars}) {
        std::vector<double> bf, bl;
        SmoothSPPSpectrum(f, flat, k0, type, false, bf, bl);
        ASSERT_FALSE(bf.empty());
        EXPECT_NEAR(bf.front(), 31.5, 1.0);
        EXPECT_NEAR(bf.back(), 16000, 300);
        for (double v : bl) EXPECT_DOUBLE_EQ(v, 94);
        // a symmetric weight over a ramp gives the ramp at the band's centre
        SmoothSPPSpectrum(f, ramp, k0, type, false, bf, bl);
        // The ramp rises by 1 per fine band, so an error of 1 here would mean a shift of a twelfth
        // of an octave.
        for (size_t i = 0; i < bf.size(); ++i)
            EXPECT_NEAR(bl[i], OctBandIndexOfFreq(oct_12, bf[i]), 1e-9);
    }
    std::vector<double> sf, sl;
    // The flag set to true asks for the sub range, which ends at 250 Hz instead of 16 kHz.
    SmoothSPPSpectrum(f, flat, k0, hwsp_Curve, true, sf, sl);
    ASSERT_FALSE(sf.empty());
    EXPECT_NEAR(sf.back(), 250, 5);
}

TEST(SideViewSPP, TheMeanCurveNeedsTwoSpectra)
{
    EXPECT_FALSE(NeedsSPPMeanCurve(1));
    EXPECT_TRUE(NeedsSPPMeanCurve(2));
    EXPECT_TRUE(MeanSPPSpectrum({{90, 80}}).empty());
    // The mean is taken band by band on the dB values themselves: 90 and 100 give 95, where an
    // average of energies would give about 97.4.
    EXPECT_EQ(MeanSPPSpectrum({{90, 80, 70}, {100, 60, 70}}), (std::vector<double>{95, 70, 70}));
}

TEST(SideViewSPP, APointInFrontOfAnArrayHasASpectrum)
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys->Increment_ArraySpeakers(kpa_Main, 6, -1);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 9};
    sys->Set_Position(pos);
    sys->Setup(false);
    std::vector<double> f, l;
    ASSERT_TRUE(Calc_SPPointSpectrum(*sys, {20, 1.7}, nullptr, false, hwsp_Curve, f, l));
    EXPECT_NEAR(f.front(), 31.5, 1.0);
    for (double v : l) EXPECT_TRUE(std::isfinite(v));
    std::vector<double> f2, l2;
    ASSERT_TRUE(Calc_SPPointSpectrum(*sys, {40, 1.7}, nullptr, false, hwsp_Curve, f2, l2));
    // twice the distance: clearly quieter in the mid band
    const size_t mid = f.size() / 2;
    // Doubling the distance costs about 6 dB for a point source and 3 dB for a line source, so a
    // margin of 2 dB holds for either. The index comes from the first spectrum, which relies on
    // both having the same bands.
    EXPECT_LT(l2[mid], l[mid] - 2);
}

TEST(SideViewSPP, ARectangleSelectsExactlyThePointsInIt)
{
    const std::vector<QPoint> px{{10, 10}, {50, 10}, {30, 40}};
    struct
    {
        QRect R;
        std::vector<bool> Selected;
        bool Changed;
    } cases[] = {
        {QRect(QPoint(0, 0), QPoint(20, 20)), {true, false, false}, true},
        {QRect(QPoint(20, 20), QPoint(0, 0)), {true, false, false}, false},   // reversed, the same again
        {QRect(QPoint(10, 10), QPoint(50, 40)), {true, true, true}, true},    // edges count
        {QRect(QPoint(60, 60), QPoint(70, 70)), {false, false, false}, true},
    };
    // The points are shared by all cases, so the order counts: the second case reports no change
    // only because the first left the same selection, and the last has to clear all three.
    std::vector<TLynSPPoint> points(3);
    for (const auto& c : cases) {
        EXPECT_EQ(SelectSPPointsInRect(points, px, c.R), c.Changed);
        for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].Selected, c.Selected[i]) << i;
    }
}

TEST(SideViewSPP, TheSpectrumGraphShowsTheBandsOfItsTypeOverTheArraysRange)
{
    EnsureTestApp();
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys->Increment_ArraySpeakers(kpa_Main, 6, -1);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 9};
    sys->Set_Position(pos);
    sys->Setup(false);
    std::vector<TLynSPPoint> points(2);
    points[0].Pos = {20, 1.7};
    points[1].Pos = {30, 1.7};
    struct
    {
        bool Sub;
        TLynSPPointsTypes Type;
        // From 31.5 Hz to 16 kHz there are nine octaves: 9 x 3 + 1 = 28 thirds or 9 + 1 = 10
        // octave bands. Up to 250 Hz there are three: 3 x 3 + 1 = 10 thirds or 4 octave bands.
        int32_t Bands;
        // The axis runs past the highest band, to 20000 for 16 kHz and to 500 for 250 Hz, so the
        // two are checked apart.
        double Last, AxisMax;
        TAxisTypes Axis;
    } cases[] = {
        {false, hwsp_Curve, 28, 16000, 20000, dat_log},    // third octaves 31.5 Hz ... 16 kHz
        {false, hwsp_Oct1Bars, 10, 16000, 20000, dat_oct},
        {true, hwsp_Oct3Bars, 10, 250, 500, dat_oct},      // a sub array: 31.5 ... 250 Hz
        {true, hwsp_Oct1Bars, 4, 250, 500, dat_oct},
    };
    for (const auto& c : cases) {
        TWGraph_Curves graph;
        graph.FOnSetModified = [](void*) {};
        Fill_SPPointsGraph(graph, sys.get(), points, nullptr, c.Sub, c.Type);
        TCurveDataListGraph* curves = graph.Get_zLCurveDataList();
        // The mean is added after the points' own curves, at index 2, so the count must hold
        // before that curve is fetched.
        ASSERT_EQ(curves->Get_NumCurves(), 3) << "two points and their mean";
        EXPECT_EQ(curves->Get_Curve(2)->Get_LegendStrRaw(), QStringLiteral("Mean value"));
        for (int32_t i = 0; i < 3; ++i) {
            const TCurveDataGraph* cd = curves->Get_Curve(i);
            ASSERT_EQ(cd->Get_NumPoints(), c.Bands) << c.Sub << " " << c.Type;
            EXPECT_NEAR(cd->Get_xAxisValue_Org(0), 31.5, 1.0);
            // The tolerance is relative because exact band centres can differ slightly from their
            // nominal frequencies: 3 % is 480 Hz at 16 kHz but 7.5 Hz at 250 Hz.
            EXPECT_NEAR(cd->Get_xAxisValue_Org(c.Bands - 1), c.Last, c.Last * 0.03);
        }
        EXPECT_DOUBLE_EQ(graph.Get_xRange().min, 20);
        EXPECT_DOUBLE_EQ(graph.Get_xRange().max, c.AxisMax);
        EXPECT_EQ(graph.Get_xAxisType(), c.Axis);
    }
    // one point: no mean
    TWGraph_Curves graph;
    graph.FOnSetModified = [](void*) {};
    Fill_SPPointsGraph(graph, sys.get(), {points[0]}, nullptr, false, hwsp_Curve);
    EXPECT_EQ(graph.Get_zLCurveDataList()->Get_NumCurves(), 1);
}

TEST(SideViewSPP, TheReadoutNamesThePointAndItsPlace)
{
    // The unit is a global. The guard puts the old one back at the end, also after the direct
    // change to feet below.
    const TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    EXPECT_EQ(SPPointReadoutStr(QStringLiteral("SP"), {20, 1.5}), QStringLiteral("SP, (20 1.5 m)"));
    // Two decimals at most, without trailing zeros, and a value that rounds to nothing loses its
    // minus sign: -0.004 reads 0.
    EXPECT_EQ(SPPointReadoutStr(QStringLiteral("SP"), {12.3456, -0.004}), QStringLiteral("SP, (12.35 0 m)"));
    UnitType = kpu_Feet;
    // The numbers are taken to be in the current unit already: 65.6 stays 65.6 and only the unit's
    // name changes.
    EXPECT_EQ(SPPointReadoutStr(QStringLiteral("SP"), {65.6, 5}), QStringLiteral("SP, (65.6 5 ft)"));
}
