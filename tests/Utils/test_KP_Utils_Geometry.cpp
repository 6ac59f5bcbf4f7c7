/*
 * Checks how venue planes, walls and spheres turn from parameter records into four corners, and
 * how a data scale carries points and records between data and world terms. A record can go to
 * corners directly with a scale, or first be converted to world terms and then be placed with the
 * neutral scale; both routes have to meet at the same corners. Further tests cover lengths that
 * depend on the global UnitType and the conversion of records between metres and feet. Positions
 * turn about z, counter-clockwise seen from above.
 */
#include "KP_Utils.h"
#include "W_Math2.h"

#include "GlobalGuard.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class KP_Utils_Geometry : public ::testing::Test
{
protected:
    // Gives the neutral scale, so that corners can be compared in the plane's own coordinates;
    // DataScaleTransforms checks that it counts as inactive.
    static TKPDataScaleRec identity()
    {
        TKPDataScaleRec s;
        InitDataScaleRec(s);
        return s;
    }

    // Default sizes and minimum distances are read in the current unit, so the tests start from
    // metres even if the one before ended in feet.
    TGlobalGuard<TKPUnitTypes> FUnit{UnitType, kpu_Meter};
};

// Compares corner by corner in the order P1 to P4, so a plane with the right outline but a
// different starting corner fails. The trace adds the corner's index to the message.
void expectCorners(const TQuadRec& q, std::initializer_list<T3Vector> want, double tol = 1e-9)
{
    int i = 0;
    for (const T3Vector& w : want) {
        SCOPED_TRACE(i);
        ExpectNear(q[i++], w, tol);
    }
}

} // namespace

TEST_F(KP_Utils_Geometry, QuadCornersOfTheDefaultPlane)
{
    TKPVenueQuadParamsRec p;
    InitQuadParamsRec(p, false);
    p.W1 = 20;
    p.W2 = 20;
    p.D = 32;
    p.dH = 0;
    // W1 is the front edge from P1 to P2 and W2 the back edge from P3 to P4. The default anchor is
    // the middle of the front edge, hence y from 10 to -10.
    expectCorners(QuadParamsToCorners(p, identity()), {{0, 10, 0}, {0, -10, 0}, {32, -10, 0}, {32, 10, 0}});

    p.Pos_AnchorType = vat_P1;   // the anchor moves to the origin
    expectCorners(QuadParamsToCorners(p, identity()), {{0, 0, 0}, {0, -20, 0}, {32, -20, 0}, {32, 0, 0}});
    p.Pos_AnchorType = vat_PG;
    expectCorners(QuadParamsToCorners(p, identity()), {{-16, 10, 0}, {-16, -10, 0}, {16, -10, 0}, {16, 10, 0}});
}

TEST_F(KP_Utils_Geometry, QuadDegenerateSizes)
{
    TKPVenueQuadParamsRec p;
    InitQuadParamsRec(p, false);
    p.W1 = 20;
    p.Pos = T3Vector(1, 2, 3);
    p.D = 0;   // no depth: four zero corners, not even moved to Pos
    expectCorners(QuadParamsToCorners(p, identity()), {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});

    p.Pos = T3Vector();
    p.D = 10;
    p.W2 = 0;   // takes the front width
    expectCorners(QuadParamsToCorners(p, identity()), {{0, 10, 0}, {0, -10, 0}, {10, -10, 0}, {10, 10, 0}});
    p.W1 = 0;
    p.W2 = 6;   // and the other way round
    expectCorners(QuadParamsToCorners(p, identity()), {{0, 3, 0}, {0, -3, 0}, {10, -3, 0}, {10, 3, 0}});

    p.W1 = 4;
    p.W2 = 4;
    // D is measured along the slope, so the rise cannot exceed it: it is held at 10 and not 15.
    p.dH = 15;   // more than D: the back edge straight above the front edge
    expectCorners(QuadParamsToCorners(p, identity()), {{0, 2, 0}, {0, -2, 0}, {0, -2, 10}, {0, 2, 10}});
    p.dH = 6;    // a slope: 8 along the floor, 6 up
    // The run along the floor is sqrt(10 * 10 - 6 * 6) = 8.
    expectCorners(QuadParamsToCorners(p, identity()), {{0, 2, 0}, {0, -2, 0}, {8, -2, 6}, {8, 2, 6}});
}

TEST_F(KP_Utils_Geometry, QuadRotationPivotAndPosition)
{
    TKPVenueQuadParamsRec p;
    InitQuadParamsRec(p, false);
    p.W1 = p.W2 = 20;
    p.D = 32;
    p.Rot = 90;
    p.RotModeType = vrm_Anchor;   // about the anchor, the middle of the front edge
    // A quarter turn takes (x, y) to (-y, x), so the corner (0, 10) lands on (-10, 0).
    expectCorners(QuadParamsToCorners(p, identity()), {{-10, 0, 0}, {10, 0, 0}, {10, 32, 0}, {-10, 32, 0}});
    p.RotModeType = vrm_Gravity;  // about the centre of the four corners, (16, 0, 0)
    // Relative to the centre the first corner is (-16, 10); turned it is (-10, -16), and adding
    // the centre back gives (6, -16).
    expectCorners(QuadParamsToCorners(p, identity()), {{6, -16, 0}, {26, -16, 0}, {26, 16, 0}, {6, 16, 0}});

    p.Rot = 0;
    p.Pos_CoordSystem = gcs_Spherical;   // r = 2, theta 90 from +z, phi 90 from +x: the point (0, 2, 0)
    p.Pos = T3Vector(2, 90, 90);
    expectCorners(QuadParamsToCorners(p, identity()), {{0, 12, 0}, {0, -8, 0}, {32, -8, 0}, {32, 12, 0}});
}

TEST_F(KP_Utils_Geometry, WallAndSphereCorners)
{
    TKPVenueWallParamsRec w;
    InitWallParamsRec(w, false);
    w.W = 32;
    w.H = 20;
    w.Pos = T3Vector(5, 6, 7);
    w.Pos_AnchorType = vawt_Right;
    TQuadRec c = WallParamsToCorners(w, identity());
    ExpectNear(c.P2, w.Pos);
    // The right anchor is P2, and the wall runs from there towards smaller y: 6 - 32 = -26. P3
    // stands above P2 at 7 + 20.
    ExpectNear(c.P1, T3Vector(5, -26, 7));
    ExpectNear(c.P3, T3Vector(5, 6, 27));

    w.Pos_AnchorType = vawt_Center;
    w.Pos = T3Vector();
    w.Rot = 90;
    expectCorners(WallParamsToCorners(w, identity()), {{16, 0, 0}, {-16, 0, 0}, {-16, 0, 20}, {16, 0, 20}});
    // As with a plane without depth, a missing height gives four zero corners.
    w.H = 0;
    expectCorners(WallParamsToCorners(w, identity()), {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});

    TKPVenueSphereParamsRec s;
    InitSphereParamsRec(s, true);
    s.Pos = T3Vector(1, 0, 0);
    // The corners span twice the default radius of 10: 20 wide, and from the front edge at Pos 20
    // back and 20 up.
    expectCorners(SphereParamsToCorners(s, identity()), {{1, 10, 0}, {1, -10, 0}, {21, -10, 20}, {21, 10, 20}});
}

TEST_F(KP_Utils_Geometry, AnchorPoints)
{
    TQuadRec q;
    q.P1 = {0, 0, 0};
    q.P2 = {2, 0, 0};
    q.P3 = {2, 4, 0};
    // This corner is lifted off the plane of the others, so the averages below also show that z is
    // included: 2 / 4 = 0.5 for the centre.
    q.P4 = {0, 4, 2};
    ExpectNear(QuadAnchorPoint(q, vat_P3), q.P3);
    ExpectNear(QuadAnchorPoint(q, vat_P23), {2, 2, 0});
    ExpectNear(QuadAnchorPoint(q, vat_P41), {0, 2, 1});
    ExpectNear(QuadAnchorPoint(q, vat_PG), {1, 2, 0.5});
    ExpectNear(QuadAnchorPoint(q, static_cast<TKPVenueAnchorTypes>(42)), {0, 0, 0});
    // The centre anchor of a wall is the middle of its lower edge, not of its area.
    ExpectNear(WallAnchorPoint(q, vawt_Center), {1, 0, 0});
    ExpectNear(WallAnchorPoint(q, vawt_Left), q.P1);
    // An unknown anchor gives the origin, so a plane placed by it would not be shifted.
    ExpectNear(WallAnchorPoint(q, static_cast<TKPVenueAnchorWallTypes>(7)), {0, 0, 0});
}

TEST_F(KP_Utils_Geometry, DataScaleTransforms)
{
    TKPDataScaleRec s = identity();
    EXPECT_FALSE(IsDataScaleActive(s));
    s.Amplification = 3;   // plays no part
    s.RotOrder = oar_xyz;
    EXPECT_FALSE(IsDataScaleActive(s));
    const T3Vector p(1, 2, 3);
    EXPECT_EQ(DataToWorld(p, s), p);

    s.ScaleFactor = 2;
    s.Rot = T3Vector(30, 40, 90);   // only the z angle is applied
    s.Offset = T3Vector(10, 0, 1);
    ASSERT_TRUE(IsDataScaleActive(s));
    // Scale, turn, then shift: (2, 4, 6) turns into (-4, 2, 6), and the offset is added unscaled.
    ExpectNear(DataToWorld(p, s), {10 - 4, 2, 7});
    ExpectNear(WorldToData(DataToWorld(p, s), s), p);

    T3Vector a = p;
    // Unlike DataToWorld this shifts first, so the offset is turned and scaled too: (11, 2, 4)
    // turns into (-2, 11, 4) and doubles.
    ShiftRotPoint(a, s);   // ((1,2,3) + offset) turned by 90 about z, times 2
    ExpectNear(a, {-4, 22, 8});
    T3Vector b = p;
    // The second argument is the pivot of the turn, and the offset is added before scaling, so it
    // is doubled as well.
    RotShiftPoint(b, T3Vector(1, 1, 0), s);   // (1,1,0) + Rz(0,1,3) + offset = (0,1,3) + (10,0,1), times 2
    ExpectNear(b, {20, 2, 8});

    s.ScaleFactor = 0;   // cannot be inverted: lengths stay unscaled, never infinite
    const T3Vector back = WorldToData(T3Vector(10, 5, 1), s);
    EXPECT_TRUE(std::isfinite(back.x) && std::isfinite(back.y));
}

TEST_F(KP_Utils_Geometry, PlaneParametersToWorldAndBack)
{
    TKPDataScaleRec s = identity();
    s.ScaleFactor = 0.5;
    s.Rot.z = 350;
    s.Offset = T3Vector(1, 2, 3);

    TKPVenueQuadParamsRec q;
    InitQuadParamsRec(q, true);
    q.dH = 4;
    q.Rot = 20;
    q.Pos = T3Vector(4, 0, 0);
    // Lengths take the factor and the plane's angle gains the z angle of the scale.
    const TKPVenueQuadParamsRec w = QuadParamsToWorld(q, s);
    EXPECT_EQ(w.W1, 10);
    EXPECT_EQ(w.D, 16);
    EXPECT_EQ(w.dH, 2);
    EXPECT_NEAR(w.Rot, 10, 1e-12);   // 370 less one turn
    const TKPVenueQuadParamsRec back = QuadParamsToData(w, s);
    EXPECT_NEAR(back.W1, q.W1, 1e-12);
    // 10 - 350 = -340 stays as it is, so compare angles modulo 360 after a round trip, not by
    // value.
    EXPECT_NEAR(back.Rot, -340, 1e-12);   // the same direction as 20: whole turns are removed toward zero
    ExpectNear(back.Pos, q.Pos);

    TKPVenueWallParamsRec wall;
    InitWallParamsRec(wall, true);
    const TKPVenueWallParamsRec ww = WallParamsToWorld(wall, s);
    EXPECT_EQ(ww.W, 16);
    EXPECT_EQ(ww.H, 10);
    EXPECT_NEAR(ww.Rot, 350, 1e-12);
    EXPECT_NEAR(WallParamsToData(ww, s).W, 32, 1e-12);

    TKPVenueSphereParamsRec sp;
    InitSphereParamsRec(sp, true);
    sp.Pos = T3Vector(2, 0, 0);
    const TKPVenueSphereParamsRec sw = SphereParamsToWorld(sp, s);
    EXPECT_EQ(sw.R, 5);
    // Delta keeps its value because it does not scale with the venue.
    EXPECT_EQ(sw.Delta, 10);
    ExpectNear(sw.Pos, {2, 2, 3});   // scaled and shifted, not turned
    ExpectNear(SphereParamsToData(sw, s).Pos, sp.Pos);
}

TEST_F(KP_Utils_Geometry, AMirroredVenueKeepsPlaneSizesAboveZeroAndEveryPlaneWhereItIs)
{
    // the corners a record of world terms gives are the plane's own: the quad's
    // in their order, the wall's as one set (it now stands on its other edge)
    auto sameSet = [](const TQuadRec& a, const TQuadRec& b) {
        // Looks for the nearest corner of b for each corner of a, so the order does not count. The
        // huge start value makes sure that the first distance replaces it.
        for (int i = 0; i < 4; ++i) {
            double nearest = 1e300;
            for (int j = 0; j < 4; ++j) nearest = std::min(nearest, Length3Vector(Sub3Vector(a[i], b[j])));
            if (nearest > 1e-9) return false;
        }
        return true;
    };
    // -1 mirrors without changing sizes, -2.5 mirrors and enlarges, and 0.5 is the ordinary case
    // that must keep working the same way.
    for (const double factor : {-1.0, -2.5, 0.5}) {
        SCOPED_TRACE(factor);
        TKPDataScaleRec s = identity();
        s.ScaleFactor = factor;
        s.Rot.z = 30;
        s.Offset = T3Vector(1, -2, 3);

        TKPVenueQuadParamsRec q;
        InitQuadParamsRec(q, true);
        q.IsAnIso = true;
        // A back edge that differs from the front edge of 20 makes a swap of the two visible.
        q.W2 = 34;
        q.dH = 3.5;
        q.Rot = 15;
        q.Pos = T3Vector(4, 1, 2);
        // The mirrored position depends on the anchor and on the pivot, so both modes are combined
        // with a corner, an edge middle and the centre.
        for (const TKPVenueRotModeTypes mode : {vrm_Anchor, vrm_Gravity})
            for (const TKPVenueAnchorTypes anchor : {vat_P1, vat_P34, vat_PG}) {
                q.RotModeType = mode;
                q.Pos_AnchorType = anchor;
                const TKPVenueQuadParamsRec w = QuadParamsToWorld(q, s);
                EXPECT_GT(w.W1, 0);
                EXPECT_GT(w.W2, 0);
                EXPECT_GT(w.D, 0);
                EXPECT_NEAR(w.W2, 34 * std::fabs(factor), 1e-9);
                // The two routes are compared here: the data record with the scale applied, and
                // the world record with no scale left to apply.
                const TQuadRec placed = QuadParamsToCorners(q, s), shown = QuadParamsToCorners(w, identity());
                for (int i = 0; i < 4; ++i) ExpectNear(shown[i], placed[i], 1e-9);
                // The way back has to restore the sign of the factor as well, since the world
                // record holds positive sizes.
                const TKPVenueQuadParamsRec back = QuadParamsToData(w, s);
                EXPECT_NEAR(back.W1, q.W1, 1e-9);
                EXPECT_NEAR(back.dH, q.dH, 1e-9);
                EXPECT_NEAR(back.Rot, q.Rot, 1e-9);
                ExpectNear(back.Pos, q.Pos, 1e-9);
            }

        TKPVenueWallParamsRec wall;
        InitWallParamsRec(wall, true);
        wall.W = 12;
        wall.H = 5;
        wall.Rot = 40;
        wall.Pos = T3Vector(2, 3, 1);
        for (const TKPVenueAnchorWallTypes anchor : {vawt_Center, vawt_Right, vawt_Left}) {
            wall.Pos_AnchorType = anchor;
            // A negative factor also flips z. With -1 the wall's heights 1 to 6 become 2 down to
            // -3 after the offset of 3, so the former top edge is now the lowest.
            const TKPVenueWallParamsRec w = WallParamsToWorld(wall, s);
            EXPECT_NEAR(w.W, 12 * std::fabs(factor), 1e-9);
            EXPECT_NEAR(w.H, 5 * std::fabs(factor), 1e-9);
            const TQuadRec shown = WallParamsToCorners(w, identity());
            EXPECT_TRUE(sameSet(shown, WallParamsToCorners(wall, s)));
            EXPECT_LE(shown.P1.z, shown.P4.z) << "it stands on its lowest edge";
            const TKPVenueWallParamsRec back = WallParamsToData(w, s);
            EXPECT_NEAR(back.W, wall.W, 1e-9);
            EXPECT_NEAR(back.H, wall.H, 1e-9);
            EXPECT_NEAR(back.Rot, wall.Rot, 1e-9);
            ExpectNear(back.Pos, wall.Pos, 1e-9);
        }

        TKPVenueSphereParamsRec sp;
        InitSphereParamsRec(sp, true);
        const TKPVenueSphereParamsRec sw = SphereParamsToWorld(sp, s);
        EXPECT_NEAR(sw.R, sp.R * std::fabs(factor), 1e-9);
        EXPECT_NEAR(SphereParamsToData(sw, s).R, sp.R, 1e-9);
    }
}

TEST_F(KP_Utils_Geometry, UnitDependentLengths)
{
    EXPECT_DOUBLE_EQ(AudienceHeight(kpa_Standing), 1.6);
    EXPECT_DOUBLE_EQ(AudienceHeight(kpa_Seated), 1.2);
    EXPECT_EQ(AudienceHeight(kpa_Surface), 0);
    EXPECT_EQ(PositionTolerance(), 0.05);
    EXPECT_EQ(DefaultContourEdgeLength(), 1.5);
    UnitType = kpu_Feet;
    // 1.6 m / 0.3048 = 5.249 ft: the height is the same, expressed in the current unit.
    EXPECT_NEAR(AudienceHeight(kpa_Standing), 5.249, 1e-3);
    EXPECT_NEAR(SideViewSPStep(), 0.5 / 0.3048, 1e-12);
    // The default plane has its own round sizes in feet rather than converted metres.
    EXPECT_EQ(DefaultPlaneSize().v1, 60);
    EXPECT_EQ(DefaultPlaneSize().v2, 100);

    TKPPosRec pos;
    // The step is 3 in feet and 1 in metres. It is added to the stored numbers without converting
    // them, which is why the second call gives 3 + 1 = 4.
    OffsetNextPosition(pos);
    EXPECT_EQ(pos.P, T3Vector(3, 3, 0));
    UnitType = kpu_Meter;
    OffsetNextPosition(pos);
    EXPECT_EQ(pos.P, T3Vector(4, 4, 0));

    double d = 0.1;
    // Raises a distance below the minimum of 0.5 m and leaves larger ones alone.
    LimitMinDistance(d);
    EXPECT_EQ(d, 0.5);
    d = 3;
    LimitMinDistance(d);
    EXPECT_EQ(d, 3);
}

TEST_F(KP_Utils_Geometry, UnitConversionsOfRecords)
{
    T3Vector v(10, 0, 0);
    // The target unit comes first and the source unit second: 10 ft become 3.048 m. The result
    // tells whether there was something to convert, and with equal units the vector stays
    // untouched.
    EXPECT_TRUE(ConvertVectorUnits(kpu_Meter, kpu_Feet, v));
    ExpectNear(v, {3.048, 0, 0}, 1e-12);
    EXPECT_FALSE(ConvertVectorUnits(kpu_Meter, kpu_Meter, v));
    ExpectNear(v, {3.048, 0, 0}, 1e-12);

    T3DimRec dim{0.3048, 0.6096, 3.048};
    EXPECT_TRUE(ConvertDimUnits(kpu_Feet, kpu_Meter, dim));
    EXPECT_NEAR(dim.W, 1, 1e-12);
    EXPECT_NEAR(dim.D, 10, 1e-12);

    T4Vector v4(1, 2, 3, 4);
    EXPECT_TRUE(ConvertVector4Units(kpu_Meter, kpu_Feet, v4));
    // The fourth component is checked because it is the one a conversion written for three would
    // miss.
    EXPECT_NEAR(v4.x3, 4 * 0.3048, 1e-12);

    TKPDataScaleRec s;
    InitDataScaleRec(s);
    s.Offset = T3Vector(0, 10, 0);
    s.Rot = T3Vector(0, 0, 10);
    EXPECT_TRUE(ConvertDataScaleUnits(kpu_Meter, kpu_Feet, s));
    EXPECT_NEAR(s.Offset.y, 3.048, 1e-12);
    EXPECT_EQ(s.Rot.z, 10);   // angles are no lengths
    // The factor is a plain ratio and has no unit either.
    EXPECT_EQ(s.ScaleFactor, 1);
}

TEST_F(KP_Utils_Geometry, VertexPickTriangle)
{
    // The first point stays the corner, and the other two are pulled in to a quarter of their
    // distance from it: 4 becomes 1 and 8 becomes 2.
    const TTriRec t = VertexPickTri(T3Vector(0, 0, 0), T3Vector(4, 0, 0), T3Vector(0, 8, 0));
    ExpectNear(t.P1, {0, 0, 0});
    ExpectNear(t.P2, {1, 0, 0});
    ExpectNear(t.P3, {0, 2, 0});
}
