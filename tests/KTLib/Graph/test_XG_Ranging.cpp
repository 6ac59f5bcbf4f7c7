// Automatic range rounding.

#include "XG_Ranging.h"

#include "W_Math0.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

void ExpectRange(const TMinMaxRec& r, double mn, double mx, double tol = 1e-9)
{
    EXPECT_NEAR(r.min, mn, tol * std::max(1.0, std::fabs(mn)));
    EXPECT_NEAR(r.max, mx, tol * std::max(1.0, std::fabs(mx)));
}

TGraphRangeRec RangeRec(TAxisTypes t, double mn, double mx, TRoundingModeTypes mode = rmt_Auto)
{
    TGraphRangeRec r;
    r.AxisType = t;
    r.R = {mn, mx};
    r.Step.RoundingMode = mode;
    return r;
}

TEST(XG_Ranging, RangeAndLogGap)
{
    EXPECT_EQ(RangeWithLogGap(dat_log, {0, 20000}, {0, 20}), (TMinMaxRec{20, 20000}));
    EXPECT_EQ(RangeWithLogGap(dat_log, {0, 20000}, {0, 0}), (TMinMaxRec{0, 0}));
    EXPECT_EQ(RangeWithLogGap(dat_lin, {0, 20000}, {0, 20}), (TMinMaxRec{0, 20000}));
    EXPECT_EQ(RangeWithLogGap(dat_one, {-20000, 0}, {-20, 0}), (TMinMaxRec{-20000, -20}));

    TMinMaxRec range{-5, 7}, gap{-3, 4};
    SplitRangeToLogGap(dat_log, {20, 20000}, range, gap);
    EXPECT_EQ(range, (TMinMaxRec{-5, 20000}));
    EXPECT_EQ(gap, (TMinMaxRec{-3, 20}));
    SplitRangeToLogGap(dat_rne, {-900, -9}, range, gap);
    EXPECT_EQ(range, (TMinMaxRec{-900, 20000}));
    EXPECT_EQ(gap, (TMinMaxRec{-9, 20}));
    SplitRangeToLogGap(dat_lin, {1, 2}, range, gap);
    EXPECT_EQ(range, (TMinMaxRec{1, 2}));

    TMinMaxRec g{0, 0};
    CompleteLogGap({5, 50}, g);
    EXPECT_EQ(g, (TMinMaxRec{0, 5}));
    g = {0, 0};
    CompleteLogGap({-50, -5}, g);
    EXPECT_EQ(g, (TMinMaxRec{-5, 0}));
    g = {1, 3};
    CompleteLogGap({5, 50}, g); // a valid gap stays
    EXPECT_EQ(g, (TMinMaxRec{1, 3}));
}

TEST(XG_Ranging, WideningOneStep)
{
    TMinMaxRec range{0, 100}, gap{0, 0};
    WidenAxisRange(dat_lin, range, gap);
    EXPECT_EQ(range, (TMinMaxRec{-5, 105}));

    range = {0, 400};
    gap = {0, 20};
    WidenAxisRange(dat_log, range, gap);
    ExpectRange(RangeWithLogGap(dat_log, range, gap), 10, 800);

    range = {-400, 0};
    gap = {-20, 0};
    WidenAxisRange(dat_lon, range, gap);
    ExpectRange(RangeWithLogGap(dat_lon, range, gap), -800, -10);

    range = {0, 1000};
    gap = {0, 100}; // ten times: about 1.77 at each end
    WidenAxisRange(dat_rat, range, gap);
    EXPECT_NEAR(range.max / 1000, 1 + std::log(10.0) / std::log(20.0), 1e-12);

    range = {0, 400};
    gap = {0, 0}; // no logarithmic lower limit: unchanged
    WidenAxisRange(dat_log, range, gap);
    EXPECT_EQ(range, (TMinMaxRec{0, 400}));
    EXPECT_EQ(gap, (TMinMaxRec{0, 0}));
}

TEST(XG_Ranging, ZeroBasedRangeIsPureAndThreadSafe)
{
    struct Case { TMinMaxRec in, out; } cases[] = {
        {{3, 7}, {0, RoundUpSignificant5(7)}},  {{-7, -3}, {-RoundUpSignificant5(3), 0}},
        {{-2, 5}, {-1, 1}},                      {{0, 5}, {-1, 1}},
        {{3, 0}, {0, 1}},                        {{1, INFINITY}, {-1, 1}},
        {{std::nan(""), 3}, {-1, 1}},
    };
    for (const Case& c : cases) {
        TMinMaxRec r = c.in;
        ZeroBasedRange(r);
        EXPECT_EQ(r, c.out) << c.in.min << " " << c.in.max;
    }

    // called from map calculation threads at the same time
    std::vector<std::thread> threads;
    std::vector<int> bad(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &bad] {
            for (int i = 1; i < 20000; ++i) {
                TMinMaxRec r{0.5, 10.0 * i + t};
                ZeroBasedRange(r);
                if (r.min != 0 || r.max < 10.0 * i + t) ++bad[t];
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(bad, (std::vector<int>{0, 0, 0, 0}));
}

TEST(XG_Ranging, DecadesAndOctaves)
{
    EXPECT_NEAR(AxisRangeDecades(dat_log, {20, 20000}), 3, 1e-12);
    EXPECT_NEAR(AxisRangeDecades(dat_lon, {-20000, -20}), 3, 1e-12);
    EXPECT_NEAR(AxisRangeOctaves(dat_oct, {125, 1000}), 3, 1e-12);
    EXPECT_EQ(AxisRangeDecades(dat_lin, {20, 20000}), 0);
    EXPECT_EQ(AxisRangeDecades(dat_log, {-20, 20000}), 0);
}

TEST(XG_Ranging, IsoGrid)
{
    TIsoGridRec iso;
    EXPECT_FALSE(IsoFactorSet(dat_lin, dat_lin, iso));
    CalcIsoFactor(dat_lin, dat_lin, {0, 100}, {0, 50}, {200, 100}, iso);
    EXPECT_DOUBLE_EQ(iso.yLin_xLin, 1); // 0.5 units per pixel on both axes
    EXPECT_TRUE(IsoFactorSet(dat_lin, dat_lin, iso));
    CalcIsoFactor(dat_log, dat_lin, {10, 1000}, {0, 40}, {200, 100}, iso);
    EXPECT_DOUBLE_EQ(iso.yLin_xLog, 40);
    CalcIsoFactor(dat_lin, dat_lin, {5, 5}, {0, 40}, {200, 100}, iso); // no x span: kept
    EXPECT_DOUBLE_EQ(iso.yLin_xLin, 1);

    iso.Mode = ism_max;
    ExpectRange(IsoRangeFromX(dat_lin, dat_lin, {0, 200}, {-7, 80}, {200, 100}, iso), -20, 80);
    iso.Mode = ism_min;
    ExpectRange(IsoRangeFromX(dat_lin, dat_lin, {0, 200}, {-7, 80}, {200, 100}, iso), -7, 93);
    iso.Mode = ism_center;
    ExpectRange(IsoRangeFromX(dat_lin, dat_lin, {0, 200}, {0, 10}, {200, 100}, iso), -45, 55);

    iso.yLog_xLin = 0.02; // decades per x unit and pixel ratio
    iso.Mode = ism_max;
    ExpectRange(IsoRangeFromX(dat_lin, dat_log, {0, 100}, {1, 1000}, {200, 100}, iso), 100, 1000);
    iso.Mode = ism_min;
    ExpectRange(IsoRangeFromX(dat_lin, dat_log, {0, 100}, {1, 1000}, {200, 100}, iso), 1, 10);
    iso.Mode = ism_center;
    const TMinMaxRec c = IsoRangeFromX(dat_lin, dat_lon, {0, 100}, {-1000, -10}, {200, 100}, iso);
    EXPECT_LT(c.min, c.max);
    ExpectRange(c, -100 * std::sqrt(10.0), -100 / std::sqrt(10.0));

    iso.Mode = ism_off;
    EXPECT_EQ(IsoRangeFromX(dat_lin, dat_lin, {0, 200}, {0, 10}, {200, 100}, iso), (TMinMaxRec{0, 0}));
    iso.Mode = ism_max;
    EXPECT_EQ(IsoRangeFromX(dat_lin, dat_lin, {0, 200}, {0, 10}, {0, 100}, iso), (TMinMaxRec{0, 0}));
    iso.yLog_xLin = 1e10; // 10^-huge: no finite range
    EXPECT_EQ(IsoRangeFromX(dat_lin, dat_log, {0, 100}, {1, 1000}, {200, 100}, iso).max, 1000);
    iso.Mode = ism_min;
    EXPECT_EQ(IsoRangeFromX(dat_lin, dat_log, {0, 100}, {1, 1000}, {200, 100}, iso), (TMinMaxRec{0, 0}));
}

TEST(XG_Ranging, LinearRaster)
{
    TMinMaxRec r;
    double step = 0;
    TGraphRangeRec re = RangeRec(dat_lin, 0.3, 9.7);
    CalcRasterLinear(re, r, step);
    EXPECT_EQ(step, 1);
    EXPECT_EQ(r, (TMinMaxRec{0, 10}));

    re.Step.RoundingMode = rmt_Exact;
    re.Step.Lin = 2;
    CalcRasterLinear(re, r, step);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(r, (TMinMaxRec{0.3, 9.7}));

    re.Step.RoundingMode = rmt_Manual;
    re.Step.Lin = 0.1; // values already on the step stay (0.3 / 0.1 is 2.9999...)
    CalcRasterLinear(re, r, step);
    ExpectRange(r, 0.3, 9.7, 1e-12);

    re = RangeRec(dat_Date, 40000.3, 40009.7);
    CalcRasterLinear(re, r, step);
    EXPECT_EQ(r, (TMinMaxRec{40000.3, 40009.7})); // dates are never widened

    re = RangeRec(dat_lin, 5, 5);
    re.Step.Lin = 3;
    CalcRasterLinear(re, r, step);
    EXPECT_EQ(r, (TMinMaxRec{0, 0}));
    EXPECT_EQ(step, 3);

    re = RangeRec(dat_lin, 0, 300);
    re.DeciUnits.U = ut_Degree;
    CalcRasterLinear(re, r, step);
    EXPECT_EQ(step, 30);

    CalcGraphRangeRaster(re);
    EXPECT_EQ(re.Step.Lin, 30);
    EXPECT_EQ(re.RR, (TMinMaxRec{0, 300}));
}

TEST(XG_Ranging, LogRaster)
{
    TMinMaxRec r;
    double ratio = 0;
    TGraphStepLogTypes sl = gsl_None;
    CalcRasterLog(RangeRec(dat_log, 20, 20000), r, ratio, sl, max_Full);
    EXPECT_EQ(sl, gsl_Dec01);
    ExpectRange(r, 20, 20000);
    CalcRasterLog(RangeRec(dat_log, 15, 15000), r, ratio, sl, max_Full);
    ExpectRange(r, 10, 20000);

    // a stored choice is kept in manual mode, chosen anew when missing
    TGraphRangeRec re = RangeRec(dat_log, 15, 15000, rmt_Manual);
    re.Step.Log = gsl_Dec10;
    CalcRasterLog(re, r, ratio, sl, max_Full);
    EXPECT_EQ(sl, gsl_Dec10);
    ExpectRange(r, 10, 100000);
    re.Step.Log = gsl_None;
    CalcRasterLog(re, r, ratio, sl, max_Full);
    EXPECT_EQ(sl, gsl_Dec01);

    re = RangeRec(dat_log, 15, 15000, rmt_Exact);
    re.Step.Log = gsl_Dec0125;
    CalcRasterLog(re, r, ratio, sl, max_Full);
    ExpectRange(r, 15, 15000);

    re = RangeRec(dat_log, 15, 15000);
    re.FixedDecades = 9;
    CalcRasterLog(re, r, ratio, sl, max_Full_FixedDecades);
    EXPECT_EQ(sl, gsl_Dec10);

    re = RangeRec(dat_rat, 3, 100);
    CalcGraphRangeRaster(re);
    EXPECT_EQ(re.Step.Ratio, 2);
    ExpectRange(re.RR, 2, 128);

    re = RangeRec(dat_oct, 40, 900);
    CalcGraphRangeRaster(re);
    EXPECT_EQ(re.Step.Oct, gsl_oct6);
    EXPECT_EQ(re.Step.Log, gsl_None);
    EXPECT_LE(re.RR.min, 40);
    EXPECT_GE(re.RR.max, 900);

    CalcRasterLog(RangeRec(dat_log, -5, -5), r, ratio, sl, max_Full);
    EXPECT_EQ(r, (TMinMaxRec{0, 0}));
}

TEST(XG_Ranging, LogRoundingHelpers)
{
    struct Case { TGraphStepLogTypes s; int dir; double v, want; } dec[] = {
        {gsl_Dec0125, -1, 100, 50}, {gsl_Dec0125, +1, 100, 100}, {gsl_Dec10, -1, 100, 10},
        {gsl_Dec0125, +1, -30, -20}, {gsl_Dec0125, -1, -30, -50}, {gsl_Dec01, -1, 0.3, 0.3},
        {gsl_Dec01, +1, 0.31, 0.4}, {gsl_Dec01, +1, 0.7, 0.7},   {gsl_Dec10, +1, 0.02, 0.1},
        {gsl_Dec01, +1, 0, 0},      {gsl_oct3, +1, 5, 0},
    };
    for (const Case& c : dec) EXPECT_NEAR(RoundLogDecade(c.s, c.dir, c.v), c.want, 1e-12) << c.v;

    Case oct[] = {{gsl_oct1, +1, 900, 1000},   {gsl_oct1, -1, 900, 500}, {gsl_oct1, +1, 40000, 31500},
                  {gsl_oct1, -1, 5, 8},        {gsl_oct1, +1, -900, -500}, {gsl_oct1, +1, 1000, 1000},
                  {gsl_oct3, +1, 900, 1000},   {gsl_oct3, -1, 900, 800}};
    for (const Case& c : oct) EXPECT_NEAR(RoundOctaveBand(c.s, c.dir, c.v), c.want, 1e-9) << c.v;

    EXPECT_DOUBLE_EQ(RoundRatioPower(2, +1, 5), 8);
    EXPECT_DOUBLE_EQ(RoundRatioPower(2, -1, 5), 4);
    EXPECT_DOUBLE_EQ(RoundRatioPower(2, -1, -5), -8);
    EXPECT_DOUBLE_EQ(RoundRatioPower(10, -1, 1000), 1000); // on the grid already
    EXPECT_DOUBLE_EQ(RoundRatioPower(0.5, +1, 5), 8);
    EXPECT_DOUBLE_EQ(RoundRatioPower(1, +1, 5), 5);

    TMinMaxRec r{15, 15000};
    EXPECT_THROW(RoundLogRange(dat_log, 0, gsl_None, r), EKTSystem);
    try {
        RoundLogRange(dat_rat, 0, gsl_Dec01, r);
    } catch (const EKTSystem& e) {
        EXPECT_EQ(e.Code(), 29);
    }
    RoundLogRange(dat_rat, 10, gsl_None, r);
    ExpectRange(r, 10, 100000);

    double ratio = 0;
    TGraphStepLogTypes sl = gsl_None;
    struct StepCase { double s; TGraphStepLogTypes dec, oct; double ratio; } steps[] = {
        {3, gsl_Dec01, gsl_oct6, 2}, {4, gsl_Dec01, gsl_oct3, 2}, {5, gsl_Dec0125, gsl_oct3, 2},
        {8, gsl_Dec0125, gsl_oct1, 10}, {9, gsl_Dec10, gsl_oct1, 10},
    };
    for (const StepCase& c : steps) {
        DefaultLogStep(c.s, dat_lon, ratio, sl);
        EXPECT_EQ(sl, c.dec) << c.s;
        DefaultLogStep(c.s, dat_one, ratio, sl);
        EXPECT_EQ(sl, c.oct) << c.s;
        DefaultLogStep(c.s, dat_rne, ratio, sl);
        EXPECT_EQ(ratio, c.ratio) << c.s;
    }
    sl = gsl_oct12;
    DefaultLogStep(3, dat_lin, ratio, sl);
    EXPECT_EQ(sl, gsl_oct12);
}

TEST(XG_Ranging, SpecialAutomaticRanges)
{
    TMinMaxRec r{1, 2};
    double step = 0;
    TGraphRangeRec re = RangeRec(dat_lin, 12, 97);
    re.FixeddB = 50;
    AutoRangeSpecial(max_Full_FixedLevel, re, r, step);
    EXPECT_EQ(step, 5);
    EXPECT_EQ(r, (TMinMaxRec{50, 100}));

    re = RangeRec(dat_lin, -3, 7.5);
    AutoRangeSpecial(max_Full_SymRange, re, r, step);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(r, (TMinMaxRec{-8, 8}));
    AutoRangeSpecial(max_Full_ZeroBased, re, r, step);
    EXPECT_EQ(step, 1);
    EXPECT_EQ(r, (TMinMaxRec{0, 8}));
    re.Step.RoundingMode = rmt_Exact;
    AutoRangeSpecial(max_Full_ZeroBased, re, r, step);
    EXPECT_EQ(r, (TMinMaxRec{0, 7.5}));

    r = {1, 2};
    step = 9;
    AutoRangeSpecial(max_Full, re, r, step);
    EXPECT_EQ(r, (TMinMaxRec{-3, 7.5}));
    EXPECT_EQ(step, 9);
    r = {1, 2};
    AutoRangeSpecial(max_Full_SymRange, RangeRec(dat_lin, 4, 4), r, step);
    EXPECT_EQ(r, (TMinMaxRec{1, 2})); // not a valid range: nothing happens

    r = {20, 20000};
    ApplyFixedDecades(dat_log, 2, r);
    ExpectRange(r, 200, 20000);
    r = {-20000, -20};
    ApplyFixedDecades(dat_lon, 2, r);
    ExpectRange(r, -20000, -200);
    r = {-20, 20000};
    ApplyFixedDecades(dat_log, 2, r);
    EXPECT_EQ(r, (TMinMaxRec{-20, 20000}));

    ChooseLinearStep(rmt_Manual, 0, 0, ut_SCI, step);
    EXPECT_EQ(step, 1); // never 0
    ChooseLinearStep(rmt_Manual, 0.25, 100, ut_SCI, step);
    EXPECT_EQ(step, 0.25);
    ChooseLinearStep(rmt_Auto, 0.25, 100, ut_SCI, step);
    EXPECT_EQ(step, 10);
}

TEST(XG_Ranging, AlignGridRangeToStep)
{
    TMinMaxRec g{0, 1000};
    AlignGridRangeToStep({103, 197}, 10, g);
    EXPECT_EQ(g, (TMinMaxRec{90, 210}));
    g = {110, 150};
    AlignGridRangeToStep({103, 197}, 10, g);
    EXPECT_EQ(g, (TMinMaxRec{103, 197}));
    g = {95, 205}; // less than two steps beyond: unchanged
    AlignGridRangeToStep({103, 197}, 10, g);
    EXPECT_EQ(g, (TMinMaxRec{95, 205}));
    g = {-1e300, 1e300};
    AlignGridRangeToStep({103, 197}, 0, g); // no step: no narrowing, no failure
    EXPECT_EQ(g, (TMinMaxRec{-1e300, 1e300}));

    TMinMaxRec r{-0.7, 1.3};
    RoundRangeToStep(0.5, r);
    EXPECT_EQ(r, (TMinMaxRec{-1, 1.5}));
    SymmetricRange(r);
    EXPECT_EQ(r, (TMinMaxRec{-1.5, 1.5}));
    ZeroBasedStepRange(2, r);
    EXPECT_EQ(r, (TMinMaxRec{0, 2}));
    double x = 0.7;
    RoundUpToStep(0.1, x);
    EXPECT_NEAR(x, 0.7, 1e-15);
}

} // namespace
