#include "CurvePointsTestUtils.h"
#include "XG_CurveDataBase.h"
#include "XG_Processing_Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

TEST(XG_Processing_Utils, RealValuesAsValueKinds)
{
    const Complex m2{-2, 0};
    EXPECT_EQ(ValueToBodeType(false, false, 0, btAmpl, m2), (Complex{2, 0}));
    EXPECT_EQ(ValueToBodeType(false, false, 0, btMagPhase, m2), (Complex{2, 0}));
    EXPECT_NEAR(ValueToBodeType(false, false, 0, btLevel, m2).x, 20 * std::log10(2.0), 1e-12);
    EXPECT_NEAR(ValueToBodeType(false, true, 0, btLevel, m2).x, 10 * std::log10(2.0), 1e-12);
    EXPECT_NEAR(ValueToBodeType(false, false, 6, btLevelPhase, m2).x, 20 * std::log10(2.0) - 6, 1e-12);
    EXPECT_EQ(ValueToBodeType(false, false, 3, btLevel, Complex{0, 0}), (Complex{-403, 0}));
    // kinds without a conversion keep the value; the imaginary part of a real value is dropped
    EXPECT_EQ(ValueToBodeType(false, false, 0, btPhase, Complex{-2, 5}), (Complex{-2, 0}));
    EXPECT_EQ(ValueToBodeType(false, false, 0, btComplex, Complex{-2, 5}), (Complex{-2, 0}));
}

TEST(XG_Processing_Utils, ComplexValuesAsValueKinds)
{
    const Complex j{0, 1};
    EXPECT_NEAR(ValueToBodeType(true, false, 0, btPhase, j).x, 90, 1e-12);
    EXPECT_EQ(ValueToBodeType(true, false, 0, btPhase, j).y, 0);
    const Complex mp = ValueToBodeType(true, false, 0, btMagPhase, j);
    EXPECT_NEAR(mp.x, 1, 1e-15);
    EXPECT_NEAR(mp.y, 90, 1e-12);
    const Complex z{3, -4};
    EXPECT_EQ(ComplexToBodeType(false, 0, btReal, z), (Complex{3, 0}));
    EXPECT_EQ(ComplexToBodeType(false, 0, btImag, z), (Complex{-4, 0}));
    EXPECT_EQ(ComplexToBodeType(false, 0, btAmpl, z), (Complex{5, 0}));
    EXPECT_EQ(ComplexToBodeType(false, 0, btComplex, z), z);
    const Complex lp = ComplexToBodeType(true, 1, btLevelPhase, z);
    EXPECT_NEAR(lp.x, 10 * std::log10(5.0) - 1, 1e-12);
    EXPECT_NEAR(lp.y, std::atan2(-4.0, 3.0) * 180 / M_PI, 1e-12);
    EXPECT_EQ(ComplexToBodeType(false, 0, btLevel, Complex{0, 1e-21}).x, -400);
}

TEST(XG_Processing_Utils, WindowEdges)
{
    struct Case { TProcWinSideTypes side; TProcWinTypes type; double x, w; };
    const Case cases[] = {
        {pwst_Up, pwt_Cos, 10, 0},    {pwst_Up, pwt_Cos, 15, 0.5},  {pwst_Up, pwt_Cos, 20, 1},
        {pwst_Up, pwt_Cos, 5, 0},     {pwst_Up, pwt_Cos, 25, 1},    {pwst_Down, pwt_Cos, 10, 1},
        {pwst_Down, pwt_Cos, 15, 0.5}, {pwst_Down, pwt_Cos, 20, 0}, {pwst_Down, pwt_Cos, 25, 0},
        {pwst_Up, pwt_Heav, 9.9, 0},  {pwst_Up, pwt_Heav, 10, 1},   {pwst_Up, pwt_Heav, 15, 1},
        {pwst_Down, pwt_Heav, 10, 1}, {pwst_Down, pwt_Heav, 10.1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ProcWinWeightSide(10, 20, c.x, c.side, c.type), c.w, 1e-12)
            << "side " << c.side << " type " << c.type << " x " << c.x;
    // the edge's abscissas in either order
    EXPECT_NEAR(ProcWinWeightSide(20, 10, 12.5, pwst_Up, pwt_Cos), ProcWinTaper(10, 20, 12.5), 1e-15);
    EXPECT_NEAR(ProcWinTaper(10, 20, 12.5), (1 - std::cos(M_PI / 4)) / 2, 1e-15);
    // a cosine edge without width is a step
    EXPECT_EQ(ProcWinWeightSide(10, 10, 10, pwst_Up, pwt_Cos), 1);
    EXPECT_EQ(ProcWinWeightSide(10, 10, 9, pwst_Up, pwt_Cos), 0);
    EXPECT_EQ(ProcWinWeightSide(10, 10, 10, pwst_Down, pwt_Cos), 1);
    EXPECT_EQ(ProcWinWeightSide(10, 10, 11, pwst_Down, pwt_Cos), 0);
    try {
        ProcWinWeightSide(10, 20, 15, pwst_Both, pwt_Cos);
        ADD_FAILURE() << "both edges through the one-edge weight";
    } catch (const EKTSystem& e) {
        EXPECT_EQ(e.Code(), 224);
    }
}

TEST(XG_Processing_Utils, WindowWithBothEdges)
{
    struct Case { double x, w; };
    const Case cases[] = {{9.99, 0}, {10, 0}, {15, 0.5}, {20, 1}, {50, 1}, {80, 1}, {85, 0.5}, {90, 0}, {90.01, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(ProcWinWeightBoth(10, 20, 80, 90, c.x, pwt_Cos, pwt_Cos), c.w, 1e-12) << c.x;
    // steps: 1 on the whole of [a1, b2]
    EXPECT_EQ(ProcWinWeightBoth(10, 20, 80, 90, 10, pwt_Heav, pwt_Heav), 1);
    EXPECT_EQ(ProcWinWeightBoth(10, 20, 80, 90, 90, pwt_Heav, pwt_Heav), 1);
    EXPECT_EQ(ProcWinWeightBoth(10, 20, 80, 90, 9, pwt_Heav, pwt_Heav), 0);
    // overlapping edges: the falling one wins
    EXPECT_NEAR(ProcWinWeightBoth(0, 10, 5, 15, 7.5, pwt_Cos, pwt_Cos), (1 + std::cos(M_PI * 0.25)) / 2, 1e-12);
    // edges given backwards are put in order
    EXPECT_NEAR(ProcWinWeightBoth(20, 10, 90, 80, 15, pwt_Cos, pwt_Cos), 0.5, 1e-12);
}

/// Points 0, 1, ..., 10 with the values 2 x (complex: 2 x + j x).
std::unique_ptr<TCurveDataBase> Ramp(bool isVector)
{
    auto c = std::make_unique<TCurveDataBase>(11, isVector);
    for (int i = 0; i <= 10; ++i) c->Point_Add(i, 2.0 * i, isVector ? i : 0);
    c->Check_Curve();
    return c;
}

TEST(XG_Processing_Utils, CutCurveToRange)
{
    auto c = Ramp(false);
    CutCurveToRange(TMinMaxRec{2.5, 7}, 3, 7, 0, 10, c.get());
    EXPECT_EQ(Abscissas(*c), (std::vector<double>{2.5, 3, 4, 5, 6, 7}));
    EXPECT_DOUBLE_EQ(c->Get_Value_Org(0).x, 5); // interpolated at 2.5
    EXPECT_EQ(c->Get_Value_Org(5).x, 14);
    EXPECT_EQ(c->Get_xRange(), (TMinMaxRec{2.5, 7}));

    // both bounds between points; a complex curve keeps its kind
    auto v = Ramp(true);
    CutCurveToRange(TMinMaxRec{0.5, 9.25}, 1, 9, 0, 10, v.get());
    EXPECT_EQ(Abscissas(*v), (std::vector<double>{0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9.25}));
    ASSERT_TRUE(v->Get_IsVector());
    EXPECT_NEAR(v->Get_Value_Org(10).x, 18.5, 1e-12);
    EXPECT_NEAR(v->Get_Value_Org(10).y, 9.25, 1e-12);

    // the whole curve: nothing added
    auto w = Ramp(false);
    CutCurveToRange(TMinMaxRec{0, 10}, 0, 10, 0, 10, w.get());
    EXPECT_EQ(w->Get_NumPoints(), 11);

    // negative indexes empty the curve
    auto e = Ramp(false);
    CutCurveToRange(TMinMaxRec{20, 30}, -1, -1, 0, 10, e.get());
    EXPECT_EQ(e->Get_NumPoints(), 0);
    EXPECT_FALSE(e->ValidData());
    EXPECT_EQ(e->Get_xRange(), (TMinMaxRec{0, 0}));
}

} // namespace
