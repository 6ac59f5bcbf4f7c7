// Venue planes: the sphere's tessellation, the quad's fitting and its
// triangles, the polygon's ear clipping and its move under a data scale, the
// vertex set's mapping and stream bound, the venue triangle's cut and sliver
// filter, the default mesh edge length, the opacity text and the stream
// round trip of every kind.
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_VenueItemWall.h"
#include "KP_Vertices.h"
#include "KP_Vertices_Tri.h"
#include "W_Math2.h"
#include "W_Stream.h"

#include "StreamTestUtils.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The tolerance applies per axis, not to the distance between the points, so a failure shows which
// coordinate is off.
void ExpectVec(const T3Vector& a, const T3Vector& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(VenueSphere, TessellationCountsByStep)
{
    struct Case { const char* name; double delta; int tris; int orgVertices; };
    // A step of 10 degrees gives 36 sectors and 18 bands. Cells touching a pole yield one triangle
    // and the others two, so 36 * (2 * 18 - 2) = 1224; a step of 45 gives 8 * (2 * 4 - 2) = 48.
    // The vertex counts equal 64800 / Delta. A zero step must not divide: it ends with a single
    // triangle and no original vertices.
    const Case cases[] = {
        {"default", 10, 1224, 6480},
        {"coarse", 45, 48, 1440},
        {"no step", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPVenueItemSphere s({0, 0, 0}, kpa_Seated, 0, "S");
        TKPVenueSphereParamsRec p = s.Get_SphereParams();
        p.Delta = c.delta;
        // The counts are read only after Setup has run with the new step.
        s.Set_SphereParams(p);
        s.Setup(false);
        EXPECT_EQ(s.Get_NumTris(), c.tris);
        EXPECT_EQ(s.NumOrgVertices(), c.orgVertices);
        // The sphere was constructed as seated, yet it reports a surface.
        EXPECT_EQ(s.Get_AudienceType(), kpa_Surface);
    }
}

TEST(VenueSphere, LowestPointIsCentreMinusRadiusAndTrianglesFaceOutwards)
{
    TKPVenueItemSphere s({1, 2, 15}, kpa_Surface, 0, "S");
    // With the centre at z = 15, a lowest point of 5 means a default radius of 10.
    EXPECT_DOUBLE_EQ(s.Get_Min_Vert(), 5.0);
    int inwards = 0;
    for (int32_t i = 0; i < s.Get_NumTris(); ++i) {
        const TKPVITri& t = s.Get_VITri(i);
        // The vector from the sphere's centre to the triangle's centre points outwards, so a
        // negative dot product with the normal marks a triangle facing inwards.
        if (Dot3Vector(Sub3Vector(CenterTri(t.Get_TriGround()), {1, 2, 15}), t.Get_Normal()) < 0) ++inwards;
    }
    EXPECT_EQ(inwards, 0);
}

TEST(VenueQuad, FittingCornerOrders)
{
    // C1 and C2 form the low edge at x = 0, C3 and C4 the high one at x = 10. The depth is
    // measured along the slope, sqrt(10 * 10 + 2 * 2) = sqrt(104), and the position is the middle
    // of the low edge.
    const T3Vector C1{0, 5, 0}, C2{0, -5, 0}, C3{10, -5, 2}, C4{10, 5, 2};
    struct Case { const char* name; T3VectorVector v; int code; };
    const Case cases[] = {
        {"front first", {C1, C2, C3, C4}, 13},
        {"back first", {C3, C4, C1, C2}, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPVenueItemQuad q(kpa_Seated, 0, "Q", false);
        // The return code tells which edge came first, 13 or 31; the fitted parameters are the
        // same for both.
        EXPECT_EQ(q.SetVerticesToQuad(c.v), c.code);
        const TKPVenueQuadParamsRec& p = q.Get_StoredParams();
        EXPECT_NEAR(p.dH, 2, 1e-12);
        EXPECT_NEAR(p.W1, 10, 1e-12);
        EXPECT_NEAR(p.D, std::sqrt(104.0), 1e-12);
        ExpectVec(p.Pos, {0, 0, 0});
    }
    TKPVenueItemQuad q(kpa_Seated, 0, "Q", false);
    const TKPVenueQuadParamsRec before = q.Get_StoredParams();
    // Three corners are refused with 0, and the width and depth stored before stay as they were.
    EXPECT_EQ(q.SetVerticesToQuad({C1, C2, C3}), 0);
    EXPECT_EQ(q.Get_StoredParams().W1, before.W1);
    EXPECT_EQ(q.Get_StoredParams().D, before.D);
}

TEST(VenueQuad, DefaultDimensionTextAndTriangles)
{
    TKPVenueItemQuad q(T3Vector{0, 0, 0}, kpa_Seated, 0, "Q");
    // The text is compared literally, including the two spaces after each comma that separates the
    // fields.
    EXPECT_EQ(q.Get_DimensionStr(), "xyz = 0.00 0.00 0.00,  W = 20.00,  D = 32.00,  H = 0.00");
    EXPECT_EQ(q.Get_NumTris(), 2);
}

TEST(VenueQuad, TwoEqualCornersKeepOneTriangleOfTheFullArea)
{
    TKPVenueQuadParamsRec p;
    InitQuadParamsRec(p, false);
    p.W1 = 10;
    p.W2 = 1e-9; // the back corners coincide
    p.D = 10;
    TKPVenueItemQuad q(p, kpa_Seated, 0, "Q");
    // With the back corners only 1e-9 apart, one of the two triangles has next to no area and is
    // left out. The other holds the full 10 * 10 / 2 = 50. The assert stops the test before index
    // 0 is read from a wrong list.
    ASSERT_EQ(q.Get_NumTris(), 1);
    EXPECT_NEAR(q.Get_VITri(0).Get_Area(), 50, 1e-9);
}

TEST(VenuePolygon, LShapedHexagonEarsIntoFourTriangles)
{
    TKPVenueItemPoly p(T3VectorVector{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, kpa_Seated, 0,
                       "P", false);
    // Ear clipping a simple polygon of n corners gives n - 2 triangles, here 6 - 2 = 4. Their
    // areas must add up to the 2 x 2 square less the 1 x 1 notch, which is 3.
    ASSERT_EQ(p.Get_NumTris(), 4);
    double area = 0;
    for (int32_t i = 0; i < 4; ++i) {
        area += p.Get_VITri(i).Get_Area();
        // no triangle covers the notch
        EXPECT_FALSE(PointInTri({1.5, 1.5, 0}, p.Get_Tri(i)));
    }
    EXPECT_NEAR(area, 3, 1e-12);
}

TEST(VenuePolygon, MoveUnderDataScaleLandsOnTarget)
{
    TKPVenueItemPoly p(T3VectorVector{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, kpa_Seated, 0, "P", false);
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    scale.ScaleFactor = 2;
    scale.Offset = {5, 0, 0};
    p.Set_DataScale(scale);
    TKPPosRec target;
    target.P = {20, 10, 0};
    // The target is given in scaled coordinates, so the move has to be taken back through the
    // scale before it reaches the stored corners. Scaling first and then adding the offset, a
    // stored centre of (7.5, 5, 0) reads as (2 * 7.5 + 5, 2 * 5, 0) = (20, 10, 0).
    p.Set_Position(target);
    ExpectVec(p.Get_CenterPoint(), {20, 10, 0});
}

TEST(VenueVertices, DataScaleMapsBothWays)
{
    TKPVertices v;
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    scale.ScaleFactor = 2;
    scale.Rot.z = 90;
    scale.Offset = {1, 1, 1};
    v.Set_DataScale(scale);
    v.Assign(T3VectorVector{{1, 0, 0}});
    // The order is scale, rotate, offset: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (1, 3,
    // 1). SetFromArray takes mapped points and runs the steps backwards to get the stored ones.
    ExpectVec(v.Get_Vertex(0), {1, 3, 1});
    v.SetFromArray({{1, 3, 1}});
    ExpectVec(v.Get_StoredVertices()[0], {1, 0, 0});
}

TEST(VenueVertices, ScalesGivenAlikeStayEachSetsOwnToTheLastBit)
{
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    scale.Offset = {-0.0, 1, 2};   // the sign of a zero is kept too
    scale.CoverageAngles.H1 = 7;
    TKPVertices a, b, identity;
    a.Set_DataScale(scale);
    b.Set_DataScale(scale);
    // Converting b's units changes its offset; a was given the same scale and must not follow.
    b.ConvertUnits_Vertices(kpu_Feet, kpu_Meter);
    // -0.0 compares equal to 0, so the equality check below cannot see a lost sign; signbit can.
    EXPECT_TRUE(std::signbit(a.Get_DataScale().Offset.x));
    EXPECT_EQ(a.Get_DataScale().Offset, (T3Vector{0, 1, 2}));
    EXPECT_EQ(a.Get_DataScale().CoverageAngles.H1, 7);
    EXPECT_NE(b.Get_DataScale().Offset, a.Get_DataScale().Offset);
    TKPDataScaleRec fresh;
    InitDataScaleRec(fresh);
    // This compares the bytes of two vectors starting at Rot, so it relies on the field order of
    // the record and tells -0.0 from 0.0.
    EXPECT_EQ(std::memcmp(&identity.Get_DataScale().Rot, &fresh.Rot, sizeof(T3Vector) * 2), 0);
    EXPECT_EQ(identity.Get_DataScale().ScaleFactor, 1.0);
    EXPECT_EQ(identity.Get_DataScale().Amplification, 1.0);
    a.Set_DataScale(fresh);   // back to the identity
    EXPECT_FALSE(std::signbit(a.Get_DataScale().Offset.x));
    EXPECT_EQ(b.Get_DataScale().CoverageAngles.H1, 7);
}

TEST(VenueVertices, StreamRoundTripAndCountBounds)
{
    TKPVertices v;
    v.Assign(T3VectorVector{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    v.Set_DefaultEdgeShow();
    v.Get_SimPoints().AddNew()->FOvlisID = "id";
    auto S = TWStreamer::Create_Memory();
    v.StreamWriter(*S);
    // The stream has to be rewound before it is read back.
    S->Reset();
    TKPVertices back;
    back.StreamReader(*S);
    EXPECT_EQ(back.Get_NumVertices(), 3);
    EXPECT_EQ(back.Get_EdgeShowFlags().size(), 3u);
    ASSERT_EQ(back.Get_SimPoints().Count(), 1);
    EXPECT_EQ(back.Get_SimPoints().Get(0)->FOvlisID, "id");

    struct Case { const char* name; int32_t n; bool system197; };
    const Case cases[] = {{"above the limit", 10001, true}, {"beyond the block", 5000, false}, {"negative", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBytes b;
        // The block carries a count and one more integer but no vertex data. A count of 5000 is
        // within the limit and still asks for more than the block holds.
        b.begin(1, 16).i32(c.n).i32(101);
        auto R = StreamerOf(b.data());
        TKPVertices r;
        if (c.system197) {
            // The error code has to be inspected, which is why the exception is caught by hand;
            // ADD_FAILURE covers the case where nothing is thrown.
            try {
                r.StreamReader(*R);
                ADD_FAILURE() << "no error";
            } catch (const EKTSystem& e) {
                EXPECT_EQ(e.Code(), 197);
            }
        } else {
            EXPECT_TRUE(RaisesBroken([&] { r.StreamReader(*R); }));
        }
    }
}

TEST(VenueTriangle, CutByPlaneAndSliverFilter)
{
    const TKPVITri t({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, kpa_NoAudience);
    T3Vector Pa, Pb;
    ASSERT_TRUE(t.CalcIntersectionPoints(false, {1, 0, 0}, {1, 0, 0}, Pa, Pb));
    // The plane x = 1 meets the bottom edge at (1, 0, 0) and the slanted edge x + y = 2 at (1, 1,
    // 0).
    ExpectVec(Pa, {1, 0, 0});
    ExpectVec(Pb, {1, 1, 0});
    const TKPVITri flat({{0, 0, 3}, {1, 0, 3}, {0, 1, 3}}, kpa_Seated);
    // The ground triangle lies in the plane z = 3 itself, so there is no single cut line to
    // return.
    EXPECT_FALSE(flat.CalcIntersectionPoints(false, {0, 0, 3}, {0, 0, 1}, Pa, Pb));
    EXPECT_NEAR(flat.Get_TriAudience().P1.z - flat.Get_TriGround().P1.z, 1.2, 1e-12);
    const TKPVITri cw({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, kpa_NoAudience);
    // These corners run clockwise seen from above, which by the right-hand rule would point down,
    // yet the normal comes out upwards.
    EXPECT_GT(cw.Get_Normal().z, 0);

    // A right triangle with base 2 * area and height 1 has exactly the area asked for.
    auto tri = [](double area) { return TTriRec{{0, 0, 0}, {2 * area, 0, 0}, {0, 1, 0}}; };
    struct Case { const char* name; std::vector<double> areas; int kept; };
    const Case cases[] = {{"sliver dropped", {1, 1, 0.004}, 2}, {"all kept", {1, 0.006}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPVITriList list;
        for (double a : c.areas) list.AddNew(tri(a), kpa_NoAudience);
        Tris_DeleteSmall(list);
        EXPECT_EQ(list.Count(), c.kept);
    }
}

TEST(VenueTriangle, AudienceKeepsItsOrderThroughSwapsShiftsAndRaises)
{
    // the audience triangle follows every move of the ground one, but a
    // swap of the ground's first two corners leaves the audience's order
    TKPVITri t({{1, 0, 0.5}, {3, 0, 0.25}, {1, 2, 0}}, kpa_Standing);
    const double h = t.Get_TriAudience().P1.z - t.Get_TriGround().P1.z;
    EXPECT_GT(h, 1.0);
    t.SwapNormal();
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    scale.Rot.z = 30;
    scale.Offset = {0.5, -1, 0.25};
    scale.ScaleFactor = 3;
    t.ShiftRot(scale);
    t.Offset_Height(0.75);
    const TTriRec g = t.Get_TriGround(), a = t.Get_TriAudience();
    // ShiftRot adds the offset first, then rotates, then scales, unlike the vertex mapping above.
    // The height comes last and is not scaled: z = 0.5 gives (0.5 + 0.25) * 3 + 0.75 = 3.
    auto moved = [&](const T3Vector& p) {
        T3Vector q = Scale3Vector(RotateZ3Vector(Add3Vector(p, scale.Offset), 30 * WConst::DegToRad), 3);
        q.z += 0.75;
        return q;
    };
    // The expected corners start from the ground's original order, raised by h before the move, so
    // h is scaled by 3 as well.
    const T3Vector audience[3] = {{1, 0, 0.5 + h}, {3, 0, 0.25 + h}, {1, 2, h}};
    for (int i = 0; i < 3; ++i) ExpectVec(a[i], moved(audience[i]), 1e-12);
    ExpectVec(g.P1, moved({3, 0, 0.25}), 1e-12);
    ExpectVec(g.P2, moved({1, 0, 0.5}), 1e-12);
    // The first audience corner started highest, and the moves keep that order, so its z is the
    // largest vertical distance.
    EXPECT_EQ(t.Get_MaxDistance_Vert(), std::fabs(a.P1.z));
    t.SwapNormal();
    EXPECT_EQ(t.Get_TriGround().P1.x, a.P1.x);
    EXPECT_EQ(t.Get_TriAudience().P1, a.P1);
}

TEST(VenueItems, ContourEdgeLengthAndAlphaText)
{
    TKPVenueItemQuad small(T3Vector{0, 0, 0}, kpa_Seated, 0, "Q"); // reaches about 32 m
    TKPVenueQuadParamsRec p = small.Get_QuadParams();
    p.W1 = p.W2 = 10;
    p.D = 20;
    small.Set_QuadParams(p);
    small.Setup(false);
    // A small venue and an empty list both give 1.5, while the triangle 100 wide raises the length
    // to 5, a twentieth of its width.
    EXPECT_DOUBLE_EQ(Calc_ContourEdgeLength({&small}), 1.5);
    TKPVenueItemPoly far(T3VectorVector{{0, 0, 0}, {100, 0, 0}, {50, 1, 0}}, kpa_Seated, 0, "P", false);
    EXPECT_NEAR(Calc_ContourEdgeLength({&small, &far}), 5, 1e-9);
    EXPECT_DOUBLE_EQ(Calc_ContourEdgeLength({}), 1.5);

    struct Case { const char* text; double alpha; };
    // The text is a percentage, held between 0 and 1 once converted. The cases run in order on one
    // quad, so the 0.5 expected for "abc" is also the value set just before it.
    const Case cases[] = {{"150", 1.0}, {"50", 0.5}, {"abc", 0.5}, {"-3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        small.Set_AlphaAsString(c.text);
        EXPECT_DOUBLE_EQ(small.Get_VenuePicCtrl().Alpha, c.alpha);
    }
    small.Set_AlphaAsString("50");
    EXPECT_EQ(small.Get_AlphaAsString(), "50");
}

TEST(VenueItems, EveryKindStreamsBack)
{
    TKPVenueItemQuad quad(T3Vector{1, 2, 0}, kpa_Seated, 3, "Q");
    TKPVenueItemWall wall({0, 0, 0}, kpa_Surface, 1, "W");
    TKPVenueItemSphere sphere({0, 0, 5}, kpa_Surface, 2, "S");
    TKPVenueItemPoly poly(T3VectorVector{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, kpa_Standing, 4, "P", false);
    // The mesh is built so that the later check for zero work elements proves the maps were left
    // out, and not that there were none to save.
    quad.Setup_ContourMesh(5);
    ASSERT_GT(quad.Get_VenueContours().Get_WorkElements().Count(), 0);
    auto S = TWStreamer::Create_Memory();
    quad.StreamWriter(*S, false);
    wall.StreamWriter(*S, false);
    sphere.StreamWriter(*S, false);
    poly.StreamWriter(*S, false);
    S->Reset();
    auto q = TKPVenueItemQuad::Create_Loading();
    auto w = TKPVenueItemWall::Create_Loading();
    auto s = TKPVenueItemSphere::Create_Loading();
    auto p = TKPVenueItemPoly::Create_Loading();
    // The items are read in the order they were written, since they share one stream.
    // AfterLoadProject follows each read, before the triangle counts are checked.
    for (TKPVenueItemBase* item : std::initializer_list<TKPVenueItemBase*>{q.get(), w.get(), s.get(), p.get()}) {
        item->StreamReader(*S);
        item->AfterLoadProject();
    }
    // Reaching the end exactly shows that the readers together consumed what the writers produced.
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(q->Get_DimensionStr(), quad.Get_DimensionStr());
    EXPECT_EQ(q->Get_GroupIndex(), 3);
    EXPECT_EQ(q->Get_VenueContours().Get_WorkElements().Count(), 0); // saved without maps
    EXPECT_EQ(w->Get_DimensionStr(), wall.Get_DimensionStr());
    EXPECT_EQ(s->Get_NumTris(), 1224);
    EXPECT_EQ(p->Get_AudienceType(), kpa_Standing);
    EXPECT_EQ(p->Get_NumTris(), 1);
}

TEST(VenueWall, SeatedAudienceLoadsAsNoAudience)
{
    TKPVenueItemWall wall({0, 0, 0}, kpa_Seated, 0, "W");
    EXPECT_TRUE(wall.Get_DimensionStr().endsWith("W = 32.00,  H = 20.00"));
    auto S = TWStreamer::Create_Memory();
    wall.StreamWriter(*S, false);
    S->Reset();
    auto w = TKPVenueItemWall::Create_Loading();
    w->StreamReader(*S);
    // The seated type given to the constructor is not restored: the loaded wall has no audience.
    EXPECT_EQ(w->Get_AudienceType(), kpa_NoAudience);
    TKPVenueItemWall fit(kpa_NoAudience, 0, "W", false);
    fit.SetVerticesToWall({{0, 0, 0}, {0, 4, 0}, {0, 4, 3}, {0, 0, 3}});
    EXPECT_NEAR(fit.Get_StoredParams().Rot, 0, 1e-9);
    fit.SetVerticesToWall({{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}});
    // The wall's bottom edge sets the rotation: running along +y it gives 0, and along +x it gives
    // -90, a clockwise quarter turn. The second fit replaces the first on the same object.
    EXPECT_NEAR(fit.Get_StoredParams().Rot, -90, 1e-9);
}
