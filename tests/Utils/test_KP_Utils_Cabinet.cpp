/*
 * Checks the geometry of speaker cabinets with small, hand-computed cases: the eight corners of a
 * box and what is measured from them, rotations, coverage outlines, angles from a speaker to a
 * point, and small command codes. Boxes are built by CabinetBoxVertices and then measured, shifted
 * or turned in place by the other helpers. In the shared frame x points to the front, y to the
 * right side and z up, with the cabinet's depth running towards negative x. Many helpers write
 * into reference arguments, so several tests preset these to show what is left alone.
 */
#include "KP_Utils.h"
#include "W_Math2.h"

#include "TestChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns a box of width, height and depth 1, so that a corner coordinate directly shows the
// effect of the anchor code or of the side angles in degrees.
TKPSpeakerVertexArr unitBox(int32_t anchor, T4Vector angles = {})
{
    TKPSpeakerVertexArr box;
    CabinetBoxVertices({1, 1, 1}, angles, anchor, box);
    return box;
}

// Multiplies degrees to give radians for the standard trigonometric functions, and divides radians
// to give degrees.
const double Deg = WConst::DegToRad;

} // namespace

// ---------------------------------------------------------------- boxes

TEST(KP_Utils_Cabinet, UnitBoxStandsOnZeroCentredWithFrontAtZero)
{
    // Code 1 is the neutral anchor: the later tests use it when they want the effect of the angles
    // alone.
    const TKPSpeakerVertexArr b = unitBox(1);
    ExpectNear(b[ver_FrontTopRight], {0, 0.5, 1});
    ExpectNear(b[ver_BackTopRight], {-1, 0.5, 1});
    ExpectNear(b[ver_BackBottomRight], {-1, 0.5, 0});
    ExpectNear(b[ver_FrontBottomRight], {0, 0.5, 0});
    ExpectNear(b[ver_FrontTopLeft], {0, -0.5, 1});
    ExpectNear(b[ver_BackTopLeft], {-1, -0.5, 1});
    ExpectNear(b[ver_BackBottomLeft], {-1, -0.5, 0});
    ExpectNear(b[ver_FrontBottomLeft], {0, -0.5, 0});
}

TEST(KP_Utils_Cabinet, AnchorsMoveTheBox)
{
    TMinMaxRec x, y, z;
    // Codes 0 and 2 shift the box sideways, codes 3 to 5 set its height. The bounds are multiples
    // of 0.5, which binary numbers hold exactly, so they can be compared without a tolerance.
    BoxExtents(unitBox(0), x, y, z);
    EXPECT_EQ(y, (TMinMaxRec{0, 1}));   // left side at y = 0
    BoxExtents(unitBox(2), x, y, z);
    EXPECT_EQ(y, (TMinMaxRec{-1, 0}));
    BoxExtents(unitBox(3), x, y, z);
    EXPECT_EQ(z, (TMinMaxRec{-1, 0}));   // hanging from z = 0
    BoxExtents(unitBox(4), x, y, z);
    EXPECT_EQ(z, (TMinMaxRec{-0.5, 0.5}));
    BoxExtents(unitBox(5), x, y, z);
    EXPECT_EQ(z, (TMinMaxRec{0, 1}));
    EXPECT_EQ(x, (TMinMaxRec{-1, 0}));
}

TEST(KP_Utils_Cabinet, SideAnglesNarrowTowardsBackOrFront)
{
    // x2 is the right side: 10 degrees over depth 1 narrows the back by tan 10
    TKPSpeakerVertexArr b = unitBox(1, {0, 0, 10, 0});
    EXPECT_NEAR(b[ver_FrontTopRight].y, 0.5, 1e-12);
    // Just the back corner on the angled side moves, from 0.5 to 0.324; the front and the left
    // side stay.
    EXPECT_NEAR(b[ver_BackTopRight].y, 0.5 - 0.17632698, 1e-8);
    EXPECT_NEAR(b[ver_BackTopLeft].y, -0.5, 1e-12);
    // a negative top angle narrows the front
    b = unitBox(1, {0, -10, 0, 0});
    EXPECT_NEAR(b[ver_FrontTopRight].z, 1 - 0.17632698, 1e-8);
    EXPECT_NEAR(b[ver_BackTopLeft].z, 1, 1e-12);
    double front, back;
    // Angle 0 gives the same inset of 2 at both ends, and the depth of 3 plays no part.
    SideInset(2, 3, 0, front, back);
    EXPECT_EQ(front, 2);
    EXPECT_EQ(back, 2);
}

TEST(KP_Utils_Cabinet, BoxMeasuresAndAnchorPoints)
{
    TKPSpeakerVertexArr b;
    CabinetBoxVertices({0.6, 0.4, 0.5}, {}, 0, b);   // y 0..0.6, z 0..0.4
    // The size comes back in axis order, depth, width, height, whereas the box is built from
    // width, height, depth.
    ExpectNear(BoxSize(b), {0.5, 0.6, 0.4});
    ExpectNear(BoxCenter(b), {-0.25, 0.3, 0.2});
    // The marker sits on the front in mid-width, 0.02 below the top edge at 0.4.
    ExpectNear(BoxTopMarkerPos(b), {0, 0.3, 0.38});
    T3Vector p;
    // Codes 0 to 3 lie on the front face: its centre, its left side, its top and its bottom. Code
    // 4 is the centre of the whole box.
    CabinetBoxAnchorPoint(0, b, p);
    ExpectNear(p, {0, 0.3, 0.2});
    CabinetBoxAnchorPoint(1, b, p);
    ExpectNear(p, {0, 0, 0.2});
    CabinetBoxAnchorPoint(2, b, p);
    ExpectNear(p, {0, 0.3, 0.4});
    CabinetBoxAnchorPoint(3, b, p);
    ExpectNear(p, {0, 0.3, 0});
    CabinetBoxAnchorPoint(4, b, p);
    ExpectNear(p, {-0.25, 0.3, 0.2});
    // The preset shows that an unknown code leaves the point untouched, so a caller has to
    // initialise it.
    p = {7, 8, 9};
    CabinetBoxAnchorPoint(9, b, p);
    ExpectNear(p, {7, 8, 9});

    OffsetBoxCorners({2, 0, 0}, b);
    // The shift put x at 1.5 to 2; aligning moves the largest x back to 0 and keeps the depth of
    // 0.5.
    AlignBoxFrontToZero(b);
    TMinMaxRec x, y, z;
    BoxExtents(b, x, y, z);
    EXPECT_NEAR(x.max, 0, 1e-12);
    EXPECT_NEAR(x.min, -0.5, 1e-12);

    const T3Vector c = BoxCenter(b);
    RotBoxAboutCenter(std::sin(30 * Deg), std::cos(30 * Deg), b);
    ExpectNear(BoxCenter(b), c, 1e-12);
    // A turn keeps edge lengths; a mix-up of sine and cosine signs would skew the box and change
    // this one.
    EXPECT_NEAR(Distance3Vector(b[ver_FrontTopRight], b[ver_BackTopRight]), 0.5, 1e-12);
}

TEST(KP_Utils_Cabinet, PointsExtentsOfEmptyArrayAreZero)
{
    ExpectNear(PointsBoxCenter({}), {0, 0, 0});
    ExpectNear(PointsBoxCenter({{1, 2, 3}, {3, -2, 5}}), {2, 0, 4});
    // x starts with other values to show that an empty array overwrites them with zeros instead of
    // leaving them or returning inverted limits.
    TMinMaxRec x{5, 6}, y, z;
    PointsExtents({}, x, y, z);
    EXPECT_EQ(x, TMinMaxRec{});
}

TEST(KP_Utils_Cabinet, RotationCornerIndices)
{
    struct Case { bool flown, horiz, reverse; double tilt; TKPVertexTypes v1, v2; };
    // In the upright rows standing picks the top corners and flown the bottom ones. Without
    // reverse, tilt 0 gives the front edge, a negative tilt an edge on the right and a positive
    // one an edge on the left. The horizontal rows name one bottom corner twice, so the edge
    // shrinks to a point.
    const Case cases[] = {
        {false, false, false, 0, ver_FrontTopRight, ver_FrontTopLeft},
        {false, false, false, -5, ver_BackTopRight, ver_FrontTopRight},
        {false, false, false, 5, ver_BackTopLeft, ver_FrontTopLeft},
        {true, false, false, 0, ver_FrontBottomRight, ver_FrontBottomLeft},
        {true, false, false, -5, ver_BackBottomRight, ver_FrontBottomRight},
        {true, false, false, 5, ver_BackBottomLeft, ver_FrontBottomLeft},
        {true, true, false, 0, ver_FrontBottomRight, ver_FrontBottomRight},
        {false, true, false, -5, ver_BackBottomRight, ver_BackBottomRight},
        {false, true, false, 5, ver_FrontBottomLeft, ver_FrontBottomLeft},
        {false, false, true, 5, ver_BackTopLeft, ver_BackTopRight},
        {true, false, true, -5, ver_BackBottomLeft, ver_BackBottomRight},
        {true, true, true, 0, ver_BackBottomRight, ver_BackBottomRight},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the trace prints the inputs to tell which one failed.
        SCOPED_TRACE(testing::Message() << c.flown << c.horiz << c.reverse << " tilt " << c.tilt);
        TKPEdgeRec e;
        Get_RotationCornerIndices(c.tilt, c.flown, c.horiz, c.reverse, e);
        EXPECT_EQ(e, (TKPEdgeRec{c.v1, c.v2}));
    }
    // Angle 0 selects the first dimension and a non-zero angle the third, here 1 and 3.
    EXPECT_EQ(DimForAngle({1, 2, 3}, 0), 1);
    EXPECT_EQ(DimForAngle({1, 2, 3}, -4), 3);
}

// ---------------------------------------------------------------- point rules

TEST(KP_Utils_Cabinet, RotationRulesBySineAndCosine)
{
    T3Vector p{0, 1, 0};
    RotVec_XAxis(1, 0, p);   // +90 about x: y goes to z
    ExpectNear(p, {0, 0, 1});
    // The right-hand rule would take x to -z for +90 about y. Here x goes to +z, so a positive
    // angle raises the front.
    p = {1, 0, 0};
    RotVec_YAxis(1, 0, p);   // z' = s x + c z
    ExpectNear(p, {0, 0, 1});
    p = {1, 0, 0};
    RotVec_ZAxis(1, 0, p);
    ExpectNear(p, {0, 1, 0});
    p = {1, 0, 5};
    RotVec_ZAxisDeg(90, p);
    ExpectNear(p, {0, 1, 5});
    T2Vector q{1, 0};
    RotVec2D(1, 0, q);
    EXPECT_NEAR(q.x, 0, 1e-15);
    EXPECT_NEAR(q.y, 1, 1e-15);

    p = {1, 2, 3};
    // The quarter turn maps (x, y, z) to (x, z, -y), the opposite direction to RotVec_XAxis with
    // +90.
    RotVec90(p);
    ExpectNear(p, {1, 3, -2});
    T3VectorVector arr{{1, 2, 3}, {4, 5, 6}};
    RotPointArray90(arr);
    ExpectNear(arr[1], {4, 6, -5});
    // The rule is x' = -(x + offset), so 1 with offset 0.5 becomes -1.5: the mirror plane lies at
    // minus half the offset, not at the offset.
    MirrorVecArrayX(0.5, arr);
    ExpectNear(arr[0], {-1.5, 3, -2});
    double x = 2;
    MirrorValue(1, x);
    EXPECT_EQ(x, -3);

    T3Vector a{0, 1, 0}, b{0, 0, 1}, c{1, 1, 1};
    TTriRec t{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    // The three points and the triangle are turned in place by the same rule as RotVec90.
    RotPointsTri90(a, b, c, t);
    ExpectNear(a, {0, 0, -1});
    ExpectNear(b, {0, 1, 0});
    ExpectNear(t.P1, {0, 0, -1});
    EXPECT_EQ(HorizLength({3, 4, 12}), 5);
    EXPECT_EQ(VertLength({3, 4, -12}), 12);
}

// ---------------------------------------------------------------- coverage outlines

TEST(KP_Utils_Cabinet, CoverageOutlineDirections)
{
    T3Matrix m;
    T3Vector up, lo;
    // The points normally lie half the angle above and below the x axis. For 0 and for magnitudes
    // from 180 up they are held straight up and down, so they never point backwards.
    for (double a : {0.0, 180.0, -200.0}) {
        CoverageOutlinePoints(a, m, up, lo);
        ExpectNear(up, {0, 0, 1});
        ExpectNear(lo, {0, 0, -1});
    }
    CoverageOutlinePoints(90, m, up, lo);
    ExpectNear(up, {WConst::Sqrt0_5, 0, WConst::Sqrt0_5}, 1e-12);
    ExpectNear(lo, {WConst::Sqrt0_5, 0, -WConst::Sqrt0_5}, 1e-12);
    EXPECT_EQ(m.a11, 1);
    EXPECT_EQ(m.a22, 1);
    EXPECT_EQ(m.a12, 0);
}

TEST(KP_Utils_Cabinet, HornConeHasApexAndFourEdgesAtLength)
{
    T3VectorVector pts;
    RadConeVertices_Horn(2, 0, {40, 90}, {40, 90}, pts);   // V 40, H 90 symmetric
    // One apex plus four edges of seven points: edge 1 fills indices 1 to 7, edge 2 fills 8 to 14,
    // edge 3 fills 15 to 21 and edge 4 fills 22 to 28.
    ASSERT_EQ(pts.size(), 29u);
    ExpectNear(pts[0], {0, 0, 0});
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_NEAR(Length3Vector(pts[i]), 2, 1e-12) << i;
    // edges 1 and 2 start at the same corner, edge 4 ends where edge 3 ends
    ExpectNear(pts[1], pts[8], 1e-12);
    ExpectNear(pts[28], pts[21], 1e-12);
    // every point lies in front
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_GT(pts[i].x, 0);
}

TEST(KP_Utils_Cabinet, RoundConeSweepsBothCoveragesAroundTheTiltedAxis)
{
    TKPCoverageAngleRec a;
    a.H1 = 90;
    a.V1 = 40;
    T3VectorVector pts;
    RadConeVertices_Round(3, 0, a, pts);
    // Two arcs of 19 points without an apex: 0 to 18 horizontal, 19 to 37 vertical. The odd count
    // puts a point exactly on the axis, at 9 and 28.
    ASSERT_EQ(pts.size(), 38u);
    for (const T3Vector& p : pts) EXPECT_NEAR(Length3Vector(p), 3, 1e-12);
    ExpectNear(pts[9], {3, 0, 0}, 1e-12);    // middle of the horizontal arc
    ExpectNear(pts[28], {3, 0, 0}, 1e-12);   // middle of the vertical arc
    EXPECT_NEAR(std::fabs(pts[0].z), 0, 1e-12);
    // The coverages are full angles, so the arcs start at half of them: 45 degrees for 90 and 20
    // degrees for 40.
    EXPECT_NEAR(std::atan2(std::fabs(pts[0].y), pts[0].x) / Deg, 45, 1e-9);
    EXPECT_NEAR(std::fabs(pts[19].y), 0, 1e-12);
    EXPECT_NEAR(std::atan2(std::fabs(pts[19].z), pts[19].x) / Deg, 20, 1e-9);

    RadConeVertices_Round(3, 10, a, pts);
    EXPECT_NEAR(pts[9].z, 3 * std::sin(10 * Deg), 1e-12);    // the axis raised by the tilt
    EXPECT_NEAR(pts[28].z, 3 * std::sin(10 * Deg), 1e-12);
    EXPECT_NEAR(pts[9].y, 0, 1e-12);
}

TEST(KP_Utils_Cabinet, SlitAndFlangeOutlines)
{
    T3VectorVector pts;
    SlitVertices(0.2, 0.05, 1, 0, pts);
    // Type 1 is a circle of 32 points whose diameter is the first argument. It starts at +y and
    // runs towards +z, so a quarter is eight points.
    ASSERT_EQ(pts.size(), 32u);
    ExpectNear(pts[0], {0.05, 0.1, 0});
    for (const T3Vector& p : pts) {
        EXPECT_EQ(p.x, 0.05);
        EXPECT_NEAR(std::hypot(p.y, p.z), 0.1, 1e-12);
    }
    ExpectNear(pts[8], {0.05, 0, 0.1}, 1e-12);
    const T3VectorVector before = pts;
    // An unknown type leaves the earlier outline in place rather than clearing it.
    SlitVertices(0.2, 0.05, 5, 0, pts);
    EXPECT_EQ(pts, before);

    SlitVertices(2, 0, 3, 90, pts);   // trapezoid turned a quarter about x
    ASSERT_EQ(pts.size(), 4u);
    ExpectNear(pts[0], {0, -1, 0.618}, 1e-12);
    // After the turn the parallel sides lie at y = -1 and y = 1, and the second is 0.7 times as
    // wide as the first: 0.433 against 0.618.
    ExpectNear(pts[2], {0, 1, -0.7 * 0.618}, 1e-12);

    FlangeVertices(1, 0.2, 0.3, pts);
    // Four quarters of six points: the middle of a side, then five points around the corner of
    // radius 0.2. The arc runs from (1, 0.8) to (0.8, 1), with its middle at 0.8 + 0.2 * 0.707 =
    // 0.941.
    ASSERT_EQ(pts.size(), 24u);
    ExpectNear(pts[0], {0.3, 1, 0});
    ExpectNear(pts[1], {0.3, 1, 0.8});
    ExpectNear(pts[3], {0.3, 0.8 + 0.2 * WConst::Sqrt0_5, 0.8 + 0.2 * WConst::Sqrt0_5}, 1e-12);
    ExpectNear(pts[5], {0.3, 0.8, 1});
    ExpectNear(pts[6], {0.3, 0, 1}, 1e-12);    // the next quarter starts on the top side
    ExpectNear(pts[18], {0.3, 0, -1}, 1e-12);
    for (const T3Vector& p : pts) EXPECT_LE(std::max(std::fabs(p.y), std::fabs(p.z)), 1 + 1e-12);
}

// ---------------------------------------------------------------- speaker angles

TEST(KP_Utils_Cabinet, PointToSpeakerPolarAndAngles)
{
    const TTriRec axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const T3Vector s{1, 1, 1};
    // Theta is measured from the speaker's first axis, phi from the second axis towards the third.
    // The point lies 2 along the second axis, which gives theta 90 and phi 0.
    T3Vector r = PointToSpeakerPolar(axes, s, {1, 3, 1}, false);
    EXPECT_NEAR(r.r, 2, 1e-12);
    EXPECT_NEAR(r.theta, 90, 1e-12);
    EXPECT_NEAR(r.phi, 0, 1e-12);
    r = PointToSpeakerPolar(axes, s, {1, 1, 0}, false);
    EXPECT_NEAR(r.phi, 270, 1e-12);
    // With the flag true, phi is reduced to the side along the second axis, 0 or 180. A point
    // straight below, 270 before, counts as 0.
    EXPECT_EQ(PointToSpeakerPolar(axes, s, {1, 1, 0}, true).phi, 0);
    EXPECT_EQ(PointToSpeakerPolar(axes, s, {1, 0, 1}, true).phi, 180);
    EXPECT_NEAR(PointToSpeakerPolar(axes, s, {0, 1, 1}, false).theta, 180, 1e-12);

    double angle = 9, ratio = 9, cosine = 9;
    // A point at the speaker has no direction; zeros are returned instead of dividing by a length
    // of 0.
    PointToSpeakerAngles(axes, s, s, angle, ratio, cosine);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(ratio, 0);
    EXPECT_EQ(cosine, 0);
    PointToSpeakerAngles(axes, s, {2, 0, 1}, angle, ratio, cosine);
    EXPECT_NEAR(angle, -45, 1e-12);
    // The ratio is 1 here and on the axis as well, so it is not the tangent of the angle.
    EXPECT_NEAR(ratio, 1, 1e-12);
    EXPECT_NEAR(cosine, WConst::Sqrt0_5, 1e-12);
    PointToSpeakerAngles(axes, s, {3, 1, 1}, angle, ratio, cosine);   // on the axis
    EXPECT_NEAR(angle, 0, 1e-12);
    EXPECT_EQ(ratio, 1);
}

TEST(KP_Utils_Cabinet, SubArrayAnchorPositions)
{
    const T3Vector p1{0, 0, 0}, p2{3, 4, 5};
    ExpectNear(SubArrayAnchorPos(kptd_Vector, p1, p2, 0), p2);
    // Points this close together define no direction, so the second point is returned and the
    // distance is ignored.
    ExpectNear(SubArrayAnchorPos(kptd_Vector, p1, {0, 0, 5e-7}, 1), {0, 0, 5e-7});
    // The direction (3, 4, 0) / 5 times 2.5 gives (1.5, 2, 0).
    ExpectNear(SubArrayAnchorPos(kptd_Vector, p1, {3, 4, 0}, 2.5), {1.5, 2, 0}, 1e-12);
    // The height comes from the second point; the move from the first one follows the sign of the
    // difference in y.
    ExpectNear(SubArrayAnchorPos(kptd_Horiz, p1, p2, 1), {0, 1, 5});
    ExpectNear(SubArrayAnchorPos(kptd_Horiz, p1, {1, -4, 2}, 1), {0, -1, 2});
    ExpectNear(SubArrayAnchorPos(kptd_Horiz, p1, p2, 0), p2);
    ExpectNear(SubArrayAnchorPos(kptd_Vert, p1, p2, 2), {0, 0, 2});
    // Without a height difference there is no vertical direction, and the second point is
    // returned.
    ExpectNear(SubArrayAnchorPos(kptd_Vert, p1, {3, 4, 0}, 2), {3, 4, 0});
    ExpectNear(SubArrayAnchorPos(static_cast<TKPTranslateDirTypes>(7), p1, p2, 2), p2);

    TKPHorizSubRec rec;
    rec.ArrayLength = 8;
    // One element needs no offset, whatever the array length; with four, the default anchor takes
    // half the length, -8 / 2 = -4.
    EXPECT_EQ(HorizSubAnchorOffset(rec, 1), 0);
    EXPECT_EQ(HorizSubAnchorOffset(rec, 4), -4);
    rec.PosAnchorType = hspa_right;
    EXPECT_EQ(HorizSubAnchorOffset(rec, 4), -8);
    rec.PosAnchorType = hspa_left;
    EXPECT_EQ(HorizSubAnchorOffset(rec, 4), 0);
}

TEST(KP_Utils_Cabinet, AngleQuantisationAndRadiationTypes)
{
    struct Case { double a; TKPAxialRotationTypes t; double want; };
    // The cross type rounds away from zero to the next quarter turn, so 91 gives 180. The
    // continuous type limits instead of wrapping: 200 gives 180, not -160. The inverse type turns
    // a non-zero angle into a half turn of the same sign.
    const Case cases[] = {
        {45, axr_Cross, 90}, {90, axr_Cross, 90}, {91, axr_Cross, 180}, {-30, axr_Cross, -90},
        {-120, axr_Cross, -180}, {0, axr_Cross, 0}, {200, axr_Continuous, 180}, {-250, axr_Continuous, -180},
        {33, axr_Continuous, 33}, {5, axr_Inverse, 180}, {-5, axr_Inverse, -180}, {0, axr_Inverse, 0},
        {77, axr_None, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(QuantizeAngle(c.a, c.t), c.want) << c.a << " " << c.t;

    EXPECT_EQ(AxialRotationAngle(ash_NarrowBottom), 180);
    EXPECT_EQ(AxialRotationAngle(ash_NarrowLeft), 90);
    EXPECT_EQ(AxialRotationAngle(ash_NarrowRight), -90);
    EXPECT_EQ(AxialRotationAngle(ash_NarrowTop), 0);
    EXPECT_EQ(RadiationTypeAngle(kprad_CardioRight), 90);
    EXPECT_EQ(RadiationTypeAngle(kprad_CardioLeft), -90);
    EXPECT_EQ(RadiationTypeAngle(kprad_CardioAlt), 0);
    // The sign runs opposite to the angle: left has angle -90 but sign 1.
    EXPECT_EQ(RadiationTypeSign(kprad_CardioLeft), 1);
    EXPECT_EQ(RadiationTypeSign(kprad_CardioRight), -1);
    EXPECT_EQ(RadiationTypeSign(kprad_Omni), 0);
    EXPECT_FALSE(IsCardioRadiation(kprad_Omni));
    EXPECT_TRUE(IsCardioRadiation(kprad_CardioAlt));
    EXPECT_EQ(FirstRadiationType({}), kprad_Omni);
    EXPECT_EQ(FirstRadiationType({kprad_CardioAlt, kprad_CardioLeft}), kprad_CardioLeft);
    // An empty set also gives 0, so the result alone does not tell it from a set that holds
    // art_Normal.
    EXPECT_EQ(FirstOptionIndex(TKPArrayRadSet{}), 0);
    EXPECT_EQ(FirstOptionIndex(TKPArrayRadSet{art_Broad}), 1);
    EXPECT_EQ(FirstOptionIndex(TKPArrayRadSet{art_Broad, art_Normal}), 0);
}

TEST(KP_Utils_Cabinet, SmallCodesOfViewAndCommands)
{
    EXPECT_EQ(TwoFlagsCode(true, false), 2);
    EXPECT_EQ(TwoFlagsCode(true, true), 3);
    EXPECT_EQ(TwoFlagsCode(false, true), 1);
    // The loop runs past the valid codes: 0 and 4 both ask for neither action, and 3 asks for
    // both.
    for (int code = 0; code <= 4; ++code) {
        bool edit, move;
        SplitMoveEditRequest(code, edit, move);
        EXPECT_EQ(move, code == 1 || code == 3) << code;
        EXPECT_EQ(edit, code == 2 || code == 3) << code;
    }
    EXPECT_EQ(EditRequestMode(2), 2);
    EXPECT_EQ(EditRequestMode(3), 0);
    int32_t n = 0;
    ToggleZeroOne(n);
    EXPECT_EQ(n, 1);
    ToggleZeroOne(n);
    EXPECT_EQ(n, 0);
    // Values other than 0 and 1 are kept, where 1 - n would give -4.
    n = 5;
    ToggleZeroOne(n);
    EXPECT_EQ(n, 5);
    TKPShowSet s{kps_Contours};
    ToggleSetBit(s, kps_Contours);
    ToggleSetBit(s, kps_RadBeams);
    ToggleSetBit(s, 8);   // outside a byte: nothing
    EXPECT_EQ(s, TKPShowSet{kps_RadBeams});
    EXPECT_TRUE(IsMoveViewType(dvt_MoveVertex));
    EXPECT_FALSE(IsMoveItemViewType(dvt_MoveVertex));
    EXPECT_TRUE(IsMoveItemViewType(dvt_MoveVenue));
    EXPECT_FALSE(IsMoveViewType(dvt_FixTopView));
}
