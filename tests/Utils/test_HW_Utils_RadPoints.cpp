/*
 * Checks how loudspeaker sources are split into points and weighted by frequency. The point
 * builders get an angle, a height or an element count plus an anchor code and fill a caller's
 * vector, which the tests reuse from call to call, so each call has to replace the earlier
 * content. The results are compared with plain geometry: end points, radius, spacing and point
 * count. Two globals steer the builders: the unit system scales positions, and the balloon switch
 * reduces a cabinet or wedge to one point. The last tests cover complex element weights, which
 * depend on element index, column size, array type and frequency.
 */
#include "HW_Utils.h"
#include "W_Math2.h"
#include "W_MathZ.h"

#include "GlobalGuard.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// gtest builds the fixture anew for each test, so both guards put metres and a cleared balloon
// switch in place before the body runs. The tests assign these globals directly and never set them
// back themselves, so they rely on the guards.
class HW_Utils_RadPoints : public ::testing::Test
{
protected:
    TGlobalGuard<TKPUnitTypes> FUnit{UnitType, kpu_Meter};
    TGlobalGuard<bool> FBallon{TestBallonDirectivity, false};
};

// isfinite rejects NaN as well as infinity, the usual results of dividing by a zero sine or
// radius. An empty list passes, so the size needs its own check.
void expectFinite(const T3VectorVector& pts)
{
    for (const T3Vector& p : pts)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

} // namespace

// ---------------------------------------------------------------- arcs and lines

TEST_F(HW_Utils_RadPoints, ArcThroughTheEndsOfTheHeight)
{
    T3VectorVector pts;
    // The height is the chord of the arc, so R = 0.5 / sin 30 = 1 and the arc is 1.0472 m long. At
    // a step of 0.1 m that gives 11 points, ends included, with index 5 in the middle.
    ArcRadPoints(60, 0.1, 1, 0, pts);
    ASSERT_EQ(pts.size(), 11u);
    ExpectNear(pts.front(), {0, 0, -0.5}, 1e-12);
    ExpectNear(pts.back(), {0, 0, 0.5}, 1e-12);
    ExpectNear(pts[5], {1 - std::sqrt(0.75), 0, 0}, 1e-12);   // R = 1: the bulge R (1 - cos 30)
    EXPECT_NEAR(pts[5].x, 0.134, 1e-3);
    // The ends lie at x = 0, so the centre of the circle is behind them at x = -sqrt(0.75), and
    // each point must be 1 m away from it.
    for (const T3Vector& p : pts) EXPECT_NEAR(std::hypot(p.x + std::sqrt(0.75), p.z), 1, 1e-12);

    ArcRadPoints(60, 0.1, 1, 2, pts);   // shifted by the z offset
    ExpectNear(pts.front(), {0, 0, 1.5}, 1e-12);
}

TEST_F(HW_Utils_RadPoints, ArcDegenerateInputsGiveFinitePoints)
{
    T3VectorVector pts;
    // The z offset still applies to the single point, which is why it lies at 0.25 and not at the
    // origin.
    ArcRadPoints(30, 0.1, 0, 0.25, pts);   // no height: one point
    ASSERT_EQ(pts.size(), 1u);
    ExpectNear(pts[0], {0, 0, 0.25});
    // An angle of 0 would mean an infinite radius, so this case needs its own straight path. 1 m
    // at 0.1 m gives 10 points here, one fewer than the slightly longer arc.
    ArcRadPoints(0, 0.1, 1, 0, pts);   // no curvature: the straight line
    ASSERT_EQ(pts.size(), 10u);
    ExpectNear(pts.front(), {0, 0, -0.5});
    ExpectNear(pts.back(), {0, 0, 0.5});
    // Dividing by a step of 0 gives no usable count, so the count is capped at MaxRadPoints and
    // the points must still be finite.
    ArcRadPoints(60, 0, 1, 0, pts);   // a step of no use
    EXPECT_EQ(pts.size(), static_cast<size_t>(MaxRadPoints));
    expectFinite(pts);
    ArcRadPoints(60, 5, 1, 0, pts);   // a step longer than the arc: the two ends
    ASSERT_EQ(pts.size(), 2u);
    ExpectNear(pts[1], {0, 0, 0.5}, 1e-12);
}

TEST_F(HW_Utils_RadPoints, CabinetPointsByAngleHeightAndAnchor)
{
    T3VectorVector pts;
    // Anchor 5 moves the centre up by half the cabinet height, 0.4 / 2 = 0.2. Anchor 3 moves it
    // down by the same amount and anchor 4 leaves it at 0.
    CabinetRadPoints(0, 0, 0.4, 1, 5, pts);
    ASSERT_EQ(pts.size(), 1u);
    ExpectNear(pts[0], {0, 0, 0.2});
    CabinetRadPoints(30, 0, 0.4, 1, 3, pts);   // an arc without height: one point, not NaN
    ASSERT_EQ(pts.size(), 1u);
    ExpectNear(pts[0], {0, 0, -0.2});

    // The base step is 0.01 m, so a source height of 0.3 m gives 30 points from -0.15 to 0.15.
    CabinetRadPoints(90, 0.3, 0.4, 1, 4, pts);   // 90 degrees: the straight line
    ASSERT_EQ(pts.size(), 30u);
    for (const T3Vector& p : pts) EXPECT_EQ(p.x, 0);
    ExpectNear(pts.front(), {0, 0, -0.15});
    ExpectNear(pts.back(), {0, 0, 0.15});

    // R = 0.15 / sin 5 is about 1.721 m and the arc about 0.3004 m. At 0.02 m that is just over 15
    // steps, hence 16 points. Anchor 5 centres them on 0.2, so the lowest lies at 0.05.
    CabinetRadPoints(10, 0.3, 0.4, 2, 5, pts);   // the arc, at twice the base step
    EXPECT_EQ(pts.size(), 16u);
    EXPECT_GT(pts[pts.size() / 2].x, 0);
    ExpectNear(pts.front(), {0, 0, 0.2 - 0.15}, 1e-12);

    CabinetRadPoints(90, 0.3, 0.4, 0, 4, pts);   // a step factor of 0 counts as 1
    EXPECT_EQ(pts.size(), 30u);

    // With the switch on, the same kind of source shrinks to its anchor point, whatever its angle
    // and height.
    TestBallonDirectivity = true;
    CabinetRadPoints(10, 0.3, 0.4, 1, 3, pts);
    ASSERT_EQ(pts.size(), 1u);
    ExpectNear(pts[0], {0, 0, -0.2});
}

TEST_F(HW_Utils_RadPoints, WedgeArcAlwaysHasUsablePoints)
{
    const T3Vector c{1, 2, 3};
    T3VectorVector pts;
    // The arc lies in a horizontal plane around c and is symmetric to the x direction, so 60
    // degrees run from -30 to 30. Radius and height offset are both 0.5 here, which puts z at 3.5.
    WedgeArcPoints(60, 0, 0.5, c, pts);
    // arc 0.5236 m at 0.01 m: 53 points
    ASSERT_EQ(pts.size(), 53u);
    for (const T3Vector& p : pts) {
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), 0.5, 1e-12);
        EXPECT_NEAR(p.z, 3.5, 1e-12);
    }
    EXPECT_NEAR(std::atan2(pts.front().y - 2, pts.front().x - 1) * WConst::RadToDeg, -30, 1e-9);

    // 0.5 degrees at 0.5 m is an arc of about 0.0044 m, less than one step of 0.01 m. Two points
    // remain, mirrored about y = 2 with the lower y first.
    WedgeArcPoints(0.5, 0, 0.5, c, pts);   // an arc shorter than one step
    ASSERT_EQ(pts.size(), 2u);
    expectFinite(pts);
    EXPECT_NEAR(pts[0].y - 2, -pts[1].y + 2, 1e-15);
    EXPECT_LT(pts[0].y, pts[1].y);

    WedgeArcPoints(0, 0, 0.5, c, pts);   // no arc at all: one point in the middle
    ASSERT_EQ(pts.size(), 1u);
    ExpectNear(pts[0], {1.5, 2, 3.5});
    WedgeArcPoints(60, 90, 0.5, c, pts);   // tilted upright: a radius of about 0
    EXPECT_LE(pts.size(), 2u);
    expectFinite(pts);

    // cos 60 halves both the radius and the height offset to 0.25, so the middle point moves from
    // (1.5, 2, 3.5) to (1.25, 2, 3.25).
    WedgeArcPoints(60, 60, 0.5, c, pts);   // the tilt shortens the radius
    ExpectNear(pts[pts.size() / 2], {1.25, 2, 3.25}, 1e-12);

    TestBallonDirectivity = true;
    WedgeArcPoints(60, 0, 0.5, c, pts);
    ASSERT_EQ(pts.size(), 1u);
    ExpectNear(pts[0], {1.5, 2, 3.5});
}

// ---------------------------------------------------------------- Wxm and curved sources

TEST_F(HW_Utils_RadPoints, WxmColumnSitsInsideTheCabinet)
{
    T3VectorVector pts;
    // The column spans 0.2975 m. Anchor 5 centres it on z = 0.24, anchor 4 on 0 and anchor 3 on
    // -0.24, so the three calls differ by a plain shift. The gap in the middle is wider than the
    // one next to it, 0.0545 against 0.0305.
    WxmRadPoints(8, 5, pts);
    ASSERT_EQ(pts.size(), 8u);
    EXPECT_NEAR(pts.front().z, 0.09125, 1e-12);
    EXPECT_NEAR(pts.back().z, 0.38875, 1e-12);
    EXPECT_NEAR(pts[4].z - pts[3].z, 0.0545, 1e-12);
    EXPECT_NEAR(pts[5].z - pts[4].z, 0.0305, 1e-12);
    WxmRadPoints(8, 4, pts);
    EXPECT_NEAR(pts.front().z, -0.14875, 1e-12);
    EXPECT_NEAR(pts.back().z, 0.14875, 1e-12);
    WxmRadPoints(8, 3, pts);
    EXPECT_NEAR(pts.front().z, -0.38875, 1e-12);
    EXPECT_NEAR(pts.back().z, -0.09125, 1e-12);

    for (int32_t n : {16, 24}) {
        WxmRadPoints(n, 5, pts);
        ASSERT_EQ(pts.size(), static_cast<size_t>(n));
        const double d = n == 16 ? 0.846 : 1.212;
        // First and last element add up to d, so the column is centred on d / 2: 0.423 for 16
        // elements and 0.606 for 24.
        EXPECT_NEAR(pts.front().z, d - pts.back().z, 1e-12) << n;   // equal margins
        EXPECT_NEAR(pts[8].z - pts[7].z, 0.0545, 1e-12);
    }

    // Positions come out in the display unit, so the same column now ends at about 1.275 ft.
    UnitType = kpu_Feet;
    WxmRadPoints(8, 5, pts);
    EXPECT_NEAR(pts.back().z, 0.38875 / 0.3048, 1e-12);
}

// The count has to be checked before the output vector is touched: after three throwing calls it
// must still hold the point it started with. ADD_FAILURE reports a call that returns normally.
TEST_F(HW_Utils_RadPoints, UnknownWxmCountLeavesThePoints)
{
    T3VectorVector pts{{1, 2, 3}};
    for (int32_t n : {12, 0, -8}) {
        try {
            WxmRadPoints(n, 5, pts);
            ADD_FAILURE() << "no error for " << n;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Unknown Wxm type");
        }
    }
    ASSERT_EQ(pts.size(), 1u);
    ExpectNear(pts[0], {1, 2, 3});
}

TEST_F(HW_Utils_RadPoints, CurvedSourceOfTheK210)
{
    T3VectorVector pts, dirs;
    const double spans[] = {43.89, 17.78};
    const double radii[] = {0.7894, 1.9304};
    for (int32_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        CurvedSourceRadPoints(kind, 5, pts, dirs);
        ASSERT_EQ(pts.size(), 60u);
        ASSERT_EQ(dirs.size(), 60u);
        const double chord = Distance3Vector(pts.front(), pts.back());
        // A chord of 2 R sin(span / 2) is solved for the span. For kind 1, 2 * 1.9304 * sin 8.89
        // gives about 0.597 m, and the inverse leads back to 17.78 degrees.
        EXPECT_NEAR(2 * std::asin(chord / 2 / radii[kind]) * WConst::RadToDeg, spans[kind], 0.01);
        for (const T3Vector& d : dirs) EXPECT_NEAR(Length3Vector(d), 1, 1e-12);
        for (size_t i = 1; i < pts.size(); ++i) EXPECT_LT(pts[i].z, pts[i - 1].z);   // running downwards
    }
    CurvedSourceRadPoints(1, 5, pts, dirs);
    ExpectNear(pts.front(), {0, 0, 0.588}, 1e-12);
    EXPECT_NEAR(dirs.front().x, 1, 1e-12);   // kind 1 radiates from its own centre
    const T3Vector top = pts.front();
    // Anchor 3 lowers the source by 0.588, which brings its first point to the origin.
    CurvedSourceRadPoints(1, 3, pts, dirs);
    ExpectNear(pts.front(), Sub3Vector(top, {0, 0, 0.588}), 1e-12);
    // The next call overwrites both vectors, so the metric results are copied first.
    const T3VectorVector ptsMetric = pts, dirsMetric = dirs;
    UnitType = kpu_Feet;
    CurvedSourceRadPoints(1, 3, pts, dirs);
    ExpectNear(pts.back(), Scale3Vector(ptsMetric.back(), 1 / 0.3048), 1e-12);
    ExpectNear(dirs.back(), dirsMetric.back(), 1e-15);   // directions are not converted
}

// ---------------------------------------------------------------- element responses

TEST_F(HW_Utils_RadPoints, WxmSubSourcesAndTheirWeights)
{
    // The offset runs along d. The three values fit (3.5 - n) * 0.007 m: n = 1 gives 0.0175, n = 4
    // gives -0.0035 and n = 6 gives -0.0175. Index 7 is out of range and returns p unchanged.
    const T3Vector p{1, 1, 1}, d{0, 0, 1};
    ExpectNear(WxmRadPointOffset(1, p, d), {1, 1, 1.0175}, 1e-15);
    ExpectNear(WxmRadPointOffset(6, p, d), {1, 1, 0.9825}, 1e-15);
    ExpectNear(WxmRadPointOffset(4, p, d), {1, 1, 0.9965}, 1e-15);
    ExpectNear(WxmRadPointOffset(7, p, d), p, 0);

    for (double f : {0.0, 31.5, 1000.0, 7700.0, 20000.0}) {
        EXPECT_EQ(WxmElementFactor(3, f), (Complex{1, 0})) << f;
        EXPECT_EQ(WxmElementFactor(4, f), (Complex{1, 0})) << f;
        EXPECT_EQ(WxmArrayResponse(5, 16, art_Broad, f), (Complex{1, 0})) << f;
        EXPECT_EQ(WxmArrayResponse(16, 16, art_Normal, f), (Complex{1, 0})) << f;
        // A count of 12 has no shading and yields 1 here, whereas WxmRadPoints throws for the same
        // count.
        EXPECT_EQ(WxmArrayResponse(1, 12, art_Broad, f), (Complex{1, 0})) << f;
    }
    EXPECT_NEAR(ComplexAbs(WxmElementFactor(1, 0)), 0.8, 1e-15);
    EXPECT_NEAR(ComplexAbs(WxmElementFactor(5, 0)), 0.95, 1e-15);
    EXPECT_EQ(WxmElementFactor(6, 5000), WxmOuterSourceResponse(5000));
    EXPECT_EQ(WxmElementFactor(2, 5000), WxmMiddleSourceResponse(5000));
    // the outer sources fall off more towards high frequencies than the middle ones
    EXPECT_LT(ComplexAbs(WxmOuterSourceResponse(16000)), ComplexAbs(WxmMiddleSourceResponse(16000)));
}

TEST_F(HW_Utils_RadPoints, WxmColumnShading)
{
    // 8 elements: a shelf from 1 at low to g at high frequencies
    EXPECT_NEAR(ComplexAbs(WxmArrayResponse(1, 8, art_Normal, 1)), 1, 1e-6);
    // 1e7 Hz stands in for the limit of the shelf, so the magnitude is compared with g itself.
    // Element 4 has no shelf and stays exactly 1.
    EXPECT_NEAR(ComplexAbs(WxmArrayResponse(8, 8, art_Broad, 1e7)), 0.15, 1e-3);
    EXPECT_NEAR(ComplexAbs(WxmArrayResponse(2, 8, art_Normal, 1e7)), 0.4, 1e-3);
    EXPECT_NEAR(ComplexAbs(WxmArrayResponse(6, 8, art_Normal, 1e7)), 0.707, 1e-3);
    EXPECT_EQ(WxmArrayResponse(4, 8, art_Normal, 5000), (Complex{1, 0}));
    // broad 16 and 24: low-passes on the last six elements, -j Q at their corner
    const Complex z = WxmArrayResponse(15, 16, art_Broad, 1800);
    // A second-order low-pass 1 / (1 - r * r + j r / Q) becomes -j Q at r = 1. So Q is 0.7 with
    // the corner at 1800 Hz here, and 1.4 at 5500 Hz for element 11 below.
    EXPECT_NEAR(z.x, 0, 1e-12);
    EXPECT_NEAR(z.y, -0.7, 1e-12);
    // The low-passes are counted from the end of the column, so element 12 of 16 equals element 20
    // of 24. Elements 10 of 16 and 18 of 24 lie just before the last six and stay at 1.
    EXPECT_EQ(WxmArrayResponse(12, 16, art_Broad, 700), WxmArrayResponse(20, 24, art_Broad, 700));
    EXPECT_EQ(WxmArrayResponse(13, 16, art_Broad, 700), WxmArrayResponse(21, 24, art_Broad, 700));
    EXPECT_NEAR(WxmArrayResponse(11, 16, art_Broad, 5500).y, -1.4, 1e-12);
    EXPECT_EQ(WxmArrayResponse(18, 24, art_Broad, 5000), (Complex{1, 0}));
    EXPECT_EQ(WxmArrayResponse(10, 16, art_Broad, 5000), (Complex{1, 0}));
}
