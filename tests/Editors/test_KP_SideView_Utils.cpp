// The side view's extent, level-curve point counts and stored settings,
// without a window.

#include "KP_SideView_Utils.h"
#include "KP_SideView_Contour.h"

#include "HW_Rad.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "Platform/List.h"
#include "XG_Graph_Curves.h"

#include "DrawTestSystem.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TKPSystemLynArray_Classic> SideViewTestArray()
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys->Increment_ArraySpeakers(kpa_Main, 6, -1);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 9};
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

} // namespace

TEST(SideViewUtils, LevelCurvePointsPerHalfMetreFrom5To50)
{
    const std::pair<double, int32_t> cases[] = {{1, 5}, {2.2, 5}, {10, 20}, {12.74, 25}, {40, 50}, {0, 5}};
    for (const auto& [length, points] : cases) EXPECT_EQ(SideViewLevelPointCount(length), points) << length;
}

TEST(SideViewUtils, StoredSettingsReadBack)
{
    EXPECT_EQ(SideViewStoredSPType(sp_dBPeak), sp_SPL);
    EXPECT_EQ(SideViewStoredSPType(sp_dBA), sp_dBA);
    EXPECT_EQ(SideViewStoredRatio(0), 1);
    EXPECT_EQ(SideViewStoredRatio(2.5), 2.5);
}

TEST(SideViewUtils, ExtentWithoutAndWithACut)
{
    auto sys = SideViewTestArray();
    TMinMaxRec x, y;
    Calc_SideViewDimensions({}, nullptr, sys->Get_DrawElement(), 0, x, y);
    EXPECT_DOUBLE_EQ(x.max - x.min, 70);   // no venue: 70 m wide
    EXPECT_LE(y.min, 0);
    EXPECT_GE(y.max, 9 - 1e-9);

    const T3Vector a{5, 0, 0}, b{45, 0, 0};
    TLynVenueInterSectionVert cut(nullptr, nullptr, a, b, a, b, T3Vector{0, 0, 1}, T3Vector{}, T3Vector{}, T3Vector{},
                                  T3Vector{}, 2, kpa_Seated);
    TList cuts;
    cuts.Add(&cut);
    const std::vector<TLynSideViewCoord> coords = Calc_SideViewCoord(&cuts);
    ASSERT_EQ(coords.size(), 1u);
    Calc_SideViewDimensions(coords, nullptr, sys->Get_DrawElement(), 0, x, y);
    EXPECT_LE(x.min, 0.5);
    EXPECT_GE(x.max, 45);
    // a graph four times wider than high keeps equal scale: the width follows the height
    TMinMaxRec wx, wy;
    Calc_SideViewDimensions(coords, nullptr, sys->Get_DrawElement(), 20, wx, wy);
    EXPECT_GT(wx.max - wx.min, x.max - x.min);
}

TEST(SideViewUtils, TheLevelGraphTakesTheProductsLevelScale)
{
    // the product's range and step where it gives them, else 70 to 130 dB in 6 dB steps
    EXPECT_EQ(SideViewLevelRange(TKPDisplayRec{}).min, 70);
    EXPECT_EQ(SideViewLevelRange(TKPDisplayRec{}).max, 130);
    EXPECT_EQ(SideViewLevelStep(TKPDisplayRec{}), 6);
    const TKPDisplayRec kd{{60, 120}, 5};
    EXPECT_EQ(SideViewLevelRange(kd).min, 60);
    EXPECT_EQ(SideViewLevelStep(kd), 5);
    EXPECT_EQ(SideViewLevelRange(TKPDisplayRec{{90, 90}, -1}).max, 130) << "an empty range is none";

    auto sys = SideViewTestArray();
    TWGraph_Curves graph;
    graph.FOnSetModified = [](void*) {};
    // without a cut: the product's scale (the K12 gives 70 to 130)
    EXPECT_EQ(Calc_SideViewLevelCurves(*sys, sp_SPL, nullptr, graph), 0);
    EXPECT_EQ(graph.Get_zLRange().min, 70);
    EXPECT_EQ(graph.Get_zLRange().max, 130);
    TGraphRangeRec re;
    graph.Get_zLRangeEx(re);
    EXPECT_EQ(re.Step.Lin, 6);
    // along a cut: the levels range the axis, in steps of 6 dB
    const T3Vector a{5, 0, 0}, b{45, 0, 0};
    TLynVenueInterSectionVert cut(nullptr, nullptr, a, b, a, b, T3Vector{0, 0, 1}, T3Vector{}, T3Vector{}, T3Vector{},
                                  T3Vector{}, 2, kpa_Seated);
    TList cuts;
    cuts.Add(&cut);
    ASSERT_EQ(Calc_SideViewLevelCurves(*sys, sp_SPL, &cuts, graph), 1);
    const TMinMaxRec r = graph.Get_zLRange();
    graph.Get_zLRangeEx(re);
    EXPECT_EQ(re.Step.Lin, 6);
    EXPECT_GT(r.max, r.min);
    EXPECT_NE(r.max, 130) << "ranged by the levels, not the product's scale";
}
