// Planes of older projects and of the older rigging program: the legacy
// vertex set's versions, bound and quad repair, its transforms, the legacy
// plane's two stream forms and its conversion into quadrangles and polygons.
#include "KP_Common.h"
#include "KP_VenueItemOld.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VerticesOld.h"
#include "W_Math2.h"
#include "W_Stream.h"

#include "LegacyVenueBlocks.h"
#include "StreamTestUtils.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A planar trapezoid whose measures can be read off the corners: the first edge is 4 long, at x =
// 0; the opposite one is 2 long, at x = 4, and lies 1 higher. The repair test expects these
// numbers.
const T3VectorVector RotBugCorners{{0, 2, 0}, {0, -2, 0}, {4, -1, 1}, {4, 1, 1}};

// Runs the writer on a memory stream, then resets it so that the reader under test starts at the
// first byte written.
std::unique_ptr<TWStreamer> LegacyWritten(const std::function<void(TWStreamer&)>& aWrite)
{
    auto S = TWStreamer::Create_Memory();
    aWrite(*S);
    S->Reset();
    return S;
}

// These values disagree with RotBugCorners, e.g. W1 = 10 where the first edge is 4 long, so a test
// can tell stored parameters from recomputed ones. A D of 0 stops four points from counting as a
// quadrangle.
TKPVenueQuadParamsRec StoredQuad(double aD)
{
    TKPVenueQuadParamsRec q;
    q.W1 = 10;
    q.W2 = 12;
    q.D = aD;
    q.dH = 2;
    q.Rot = 30;
    q.Pos = {1, 2, 3};
    q.Pos_AnchorType = vat_P12;
    return q;
}

// Takes a plane through the project form. The stream ends with this function, so the item is used
// after its source is gone. The rigging program's form has its own reader, StreamReader_LynSoft2.
std::unique_ptr<TKPVenueItemOld> ReadPlane(const TLegacyPlane& aPlane)
{
    auto S = LegacyWritten([&](TWStreamer& W) { WriteLegacyPlane(W, aPlane); });
    auto item = TKPVenueItemOld::Create_Loading();
    item->StreamReader(*S);
    return item;
}

} // namespace

// The type and IsQuadrangle are separate answers. Five points turn the stored quadrangle type into
// a polygon, while a depth of 0 leaves the type alone and makes IsQuadrangle false.
TEST(LegacyVertices, VersionsAndKinds)
{
    struct Case
    {
        const char* name;
        TLegacyVertices block;
        TKPVenueVerticesTypes type;
        bool isQuadrangle;
        int32_t edgeFlags;
    };
    TLegacyVertices v1;
    v1.Version = 1;
    v1.Points = RotBugCorners;
    // The blocks build on one another, so fivePoints and noDepth each differ from quad5 in one
    // respect. noDepth must be copied from quad5, not from fivePoints, or it would fail for two
    // reasons at once.
    TLegacyVertices quad5 = v1;
    quad5.Version = 5;
    quad5.Type = vvt_Quadrangle;
    quad5.Quad = StoredQuad(8);
    quad5.EdgeFlags = 4;
    TLegacyVertices fivePoints = quad5;
    fivePoints.Points.push_back({2, 3, 0});
    TLegacyVertices noDepth = quad5;
    noDepth.Quad = StoredQuad(0);
    const Case cases[] = {
        {"version 1: points only", v1, vvt_Polygon, false, 0},
        {"version 5 quadrangle", quad5, vvt_Quadrangle, true, 4},
        {"quadrangle of five points is a polygon", fivePoints, vvt_Polygon, false, 4},
        {"quadrangle without depth", noDepth, vvt_Quadrangle, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto S = LegacyWritten([&](TWStreamer& W) { WriteLegacyVertices(W, c.block); });
        TKPVerticesOld v;
        v.StreamReader(*S, false);
        EXPECT_EQ(v.Get_VerticesType(), c.type);
        EXPECT_EQ(v.IsQuadrangle(), c.isQuadrangle);
        EXPECT_EQ(v.Get_NumVertices(), static_cast<int32_t>(c.block.Points.size()));
        EXPECT_EQ(static_cast<int32_t>(v.Get_EdgeShowFlags().size()), c.edgeFlags);
        EXPECT_DOUBLE_EQ(v.Get_DataScale().ScaleFactor, 1);
        EXPECT_TRUE(v.Get_SimPoints().Count() == 0);
        // A version 1 block carries no W2 to compare. The five-point block is included: it becomes
        // a polygon, yet its stored parameters are still there.
        if (c.block.Version >= 5) {
            EXPECT_DOUBLE_EQ(v.Get_QuadParams().W2, 12) << "stored parameters kept";
        }
    }
}

// The set is filled from a valid block of 4 points before the failing ones are read. A count that
// is still 4 after each throw shows that a failed read neither clears nor extends what was held.
TEST(LegacyVertices, CountsAreBoundedAndAFailedReadChangesNothing)
{
    TLegacyVertices good;
    good.Points = RotBugCorners;
    TKPVerticesOld v;
    {
        auto S = LegacyWritten([&](TWStreamer& W) { WriteLegacyVertices(W, good); });
        v.StreamReader(*S, false);
    }
    struct Case
    {
        const char* name;
        TBytes bytes;
    };
    // 10001 is one above the limit. 9000 is within it, but a single double follows, so the count
    // must also be checked against the bytes left. -1 must be refused before it serves as a size.
    const Case cases[] = {
        {"more than 10000 points", TBytes().i32(105).i64(100).i32(10001)},
        {"count beyond the block", TBytes().i32(105).i64(100).i32(9000).f64(1)},
        {"negative count", TBytes().i32(105).i64(100).i32(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto S = StreamerOf(c.bytes.data());
        EXPECT_THROW(v.StreamReader(*S, false), Exception);
        EXPECT_EQ(v.Get_NumVertices(), 4);
    }
    // EXPECT_THROW also accepts derived classes, so the loop above passes for anything derived
    // from Exception. Here the class is pinned to EKTSystem.
    auto S = StreamerOf(TBytes().begin(5, 16).i32(10001).i32(105).data());
    EXPECT_THROW(v.StreamReader(*S, false), EKTSystem);
}

TEST(LegacyVertices, RotBugRepairRecomputesTheQuadFromItsCorners)
{
    struct Case
    {
        const char* name;
        TKPVenueAnchorTypes anchor;
        T3Vector pos;
    };
    // The expected position is where the anchor falls on the corners, not the stored {1, 2, 3}.
    // vat_P12 is the middle of the first two corners. vat_PG is the mean of all four: x = (0 + 0 +
    // 4 + 4) / 4 = 2, z = (0 + 0 + 1 + 1) / 4 = 0.5.
    const Case cases[] = {
        {"front middle", vat_P12, {0, 0, 0}},
        {"centre", vat_PG, {2, 0, 0.5}},
        {"third corner", vat_P3, {4, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLegacyVertices b;
        b.Points = RotBugCorners;
        b.Type = vvt_Quadrangle;
        b.Quad = StoredQuad(99);
        b.Quad.Pos_AnchorType = c.anchor;
        auto S = LegacyWritten([&](TWStreamer& W) { WriteLegacyVertices(W, b); });
        TKPVerticesOld v;
        v.StreamReader(*S, true);
        const TKPVenueQuadParamsRec& q = v.Get_QuadParams();
        EXPECT_NEAR(q.W1, 4, 1e-12);
        EXPECT_NEAR(q.W2, 2, 1e-12);
        // D is measured along the slope: 4 on the ground and a rise dH of 1 give sqrt(16 + 1).
        EXPECT_NEAR(q.D, std::sqrt(17.0), 1e-12);
        EXPECT_NEAR(q.D, 4.123, 5e-4);
        EXPECT_NEAR(q.dH, 1, 1e-12);
        EXPECT_NEAR(q.Rot, 0, 1e-12);
        ExpectNear(q.Pos, c.pos);
        // The repair goes one way, from the corners to the parameters, so the corners must come
        // out as stored.
        ExpectNear(v.Get_Vertex(2), RotBugCorners[2]);
    }
    // without the repair flag the stored parameters stay
    TLegacyVertices b;
    b.Points = RotBugCorners;
    b.Type = vvt_Quadrangle;
    b.Quad = StoredQuad(99);
    auto S = LegacyWritten([&](TWStreamer& W) { WriteLegacyVertices(W, b); });
    TKPVerticesOld v;
    v.StreamReader(*S, false);
    EXPECT_DOUBLE_EQ(v.Get_QuadParams().D, 99);
}

TEST(LegacyVertices, TurningAndUnitsMoveThePointsAndTheQuad)
{
    TLegacyVertices b;
    b.Points = {{1, 0, 0}, {-1, 0, 0}, {-1, 2, 0}, {1, 2, 0}};
    b.Type = vvt_Quadrangle;
    b.Quad = StoredQuad(8);
    auto S = LegacyWritten([&](TWStreamer& W) { WriteLegacyVertices(W, b); });
    TKPVerticesOld v;
    v.StreamReader(*S, false);

    // 370 is more than a full turn, so the stored angle has to wrap: 30 + 370 = 400, which reads
    // 40. The corners turn about their own centre, which therefore stays at (0, 1, 0).
    v.LocalRotVerticesZ(370);
    EXPECT_NEAR(v.Get_QuadParams().Rot, 40, 1e-9);
    const double a = 10 * WConst::DegToRad;
    ExpectNear(v.Get_CenterPoint(), {0, 1, 0});
    // Seen from the centre the first corner starts at (1, -1), which is sqrt(2) long at -45
    // degrees; after the turn it stands at -35 degrees with the same length.
    ExpectNear(Sub3Vector(v.Get_Vertex(0), v.Get_CenterPoint()), {std::cos(-45 * WConst::DegToRad + a) * std::sqrt(2.0),
                                                                   std::sin(-45 * WConst::DegToRad + a) * std::sqrt(2.0), 0});

    // In this argument order the numbers are multiplied by 0.3048, so W1 goes from 10 to 3.048.
    // The Pos check also shows that the turn before left it at {1, 2, 3}.
    v.ConvertUnits_Vertices(kpu_Meter, kpu_Feet);
    ExpectNear(v.Get_CenterPoint(), {0, 0.3048, 0});
    EXPECT_NEAR(v.Get_QuadParams().W1, 10 * 0.3048, 1e-12);
    EXPECT_NEAR(v.Get_QuadParams().dH, 2 * 0.3048, 1e-12);
    ExpectNear(v.Get_QuadParams().Pos, {0.3048, 0.6096, 0.9144});
    // Equal units must change nothing; applying the factor again would take W1 to about 0.929.
    v.ConvertUnits_Vertices(kpu_Meter, kpu_Meter);
    EXPECT_NEAR(v.Get_QuadParams().W1, 10 * 0.3048, 1e-12);
}

// The defaults of TLegacyPlane supply the picture, group 3 and the flag; the version decides which
// of them arrive. Among the versions listed, the picture is there from 3, the group from 4 and the
// flag from 5. A field that is absent reads as none, 0 or false.
TEST(LegacyPlane, ProjectFormByVersion)
{
    struct Case
    {
        const char* name;
        int32_t version;
        bool picture;
        int32_t group;
        bool flag;
        bool rotBugRepaired;
    };
    const Case cases[] = {
        {"version 1", 1, false, 0, false, true},
        {"version 3", 3, true, 0, false, true},
        {"version 4", 4, true, 3, false, true},
        {"version 5", 5, true, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLegacyPlane p;
        p.Version = c.version;
        p.Vertices.Points = RotBugCorners;
        p.Vertices.Type = vvt_Quadrangle;
        p.Vertices.Quad = StoredQuad(99);
        auto item = ReadPlane(p);
        EXPECT_EQ(item->Get_NameStr(), QStringLiteral("Plane"));
        EXPECT_EQ(item->Get_AudienceType(), kpa_Seated);
        EXPECT_EQ(item->Has_Picture(), c.picture);
        EXPECT_EQ(item->Get_GroupIndex(), c.group);
        EXPECT_EQ(item->Get_ReservedFlag(), c.flag);
        // The block stores D = 99 while the corners give 4.123, so another value than 99 means the
        // plane reader asked for the repair. It does so for versions 1, 3 and 4 and keeps the
        // stored parameters of version 5.
        EXPECT_EQ(item->Get_QuadParams().D != 99, c.rotBugRepaired);
        // a plane with a picture never counts as an active audience
        EXPECT_EQ(item->IsAudienceActive(false), !c.picture);
        EXPECT_TRUE(item->IsAudienceOffset());
    }
}

TEST(LegacyPlane, RiggingProgramForm)
{
    struct Case
    {
        const char* name;
        int32_t version;
        bool enabled;
        TKPAudienceTypes audience;
    };
    // In the version 2 row Enabled is false and the audience still arrives, so the flag has no say
    // there. In versions 0 and 1 a plane that is not enabled turns into kpa_Disabled instead.
    const Case cases[] = {
        {"version 2", 2, false, kpa_Standing},
        {"version 1 enabled", 1, true, kpa_Standing},
        {"version 1 not enabled is disabled", 1, false, kpa_Disabled},
        {"version 0 not enabled is disabled", 0, false, kpa_Disabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRiggingPlane r;
        r.Version = c.version;
        r.Enabled = c.enabled;
        auto S = LegacyWritten([&](TWStreamer& W) { WriteRiggingPlane(W, r); });
        auto item = TKPVenueItemOld::Create_Loading();
        item->StreamReader_LynSoft2(*S);
        EXPECT_EQ(item->Get_NameStr(), QStringLiteral("7-Stage"));
        EXPECT_EQ(item->Get_GroupIndex(), 1);
        EXPECT_EQ(item->Get_AudienceType(), c.audience);
        EXPECT_EQ(item->IsEnabled(), c.audience != kpa_Disabled);
        ASSERT_EQ(item->NumOrgVertices(), 4);
        ExpectNear(item->Get_OrgVertices().Get_Vertex(3), RotBugCorners[3]);
        EXPECT_FALSE(item->Get_OrgVertices().IsQuadrangle()) << "converts into a polygon";
    }
}

// IsQuadrangle tells which class can take the plane. Assign_Old of the other class leaves its
// object as it was, so a wrong choice gives an empty polygon or an unchanged quad, not an error.
TEST(LegacyPlane, ConvertsIntoAQuadOrAPolygon)
{
    TLegacyPlane quadPlane;
    quadPlane.Vertices.Points = RotBugCorners;
    quadPlane.Vertices.Type = vvt_Quadrangle;
    quadPlane.Vertices.Quad = StoredQuad(8);
    TLegacyPlane polyPlane = quadPlane;
    polyPlane.Vertices.Type = vvt_Polygon;
    TLegacyPlane flatQuad = quadPlane;
    flatQuad.Vertices.Quad = StoredQuad(0);

    {
        SCOPED_TRACE("quadrangle");
        auto old = ReadPlane(quadPlane);
        ASSERT_TRUE(old->Get_OrgVertices().IsQuadrangle());
        auto quad = TKPVenueItemQuad::Create_Loading();
        quad->Assign_Old(old.get());
        EXPECT_EQ(quad->Get_ID(), old->Get_ID());
        EXPECT_EQ(quad->Get_NameStr(), QStringLiteral("Plane"));
        EXPECT_EQ(quad->Get_GroupIndex(), 3);
        EXPECT_TRUE(quad->Get_ReservedFlag());
        EXPECT_EQ(quad->Get_AudienceType(), kpa_Seated);
        EXPECT_TRUE(quad->Has_Picture());
        EXPECT_EQ(quad->Get_BitmapName(), QStringLiteral("pic.jpg"));
        // The stored 12 and 8 are taken over; measuring the corners would give 2 and 4.123.
        EXPECT_DOUBLE_EQ(quad->Get_StoredParams().W2, 12);
        EXPECT_DOUBLE_EQ(quad->Get_StoredParams().D, 8);
        EXPECT_DOUBLE_EQ(quad->Get_RotAngle(), 30);
        EXPECT_GT(quad->Get_NumTris(), 0);

        auto poly = TKPVenueItemPoly::Create_Loading();
        poly->Assign_Old(old.get());
        EXPECT_EQ(poly->NumOrgVertices(), 0) << "a quadrangle does not convert into a polygon";
    }
    // flatQuad still has the quadrangle type, but IsQuadrangle is false without depth, so it
    // converts by its corners just like the real polygon.
    for (const TLegacyPlane* p : {&polyPlane, &flatQuad}) {
        SCOPED_TRACE(p == &polyPlane ? "polygon" : "quadrangle without depth");
        auto old = ReadPlane(*p);
        ASSERT_FALSE(old->Get_OrgVertices().IsQuadrangle());
        auto poly = TKPVenueItemPoly::Create_Loading();
        poly->Assign_Old(old.get());
        EXPECT_EQ(poly->Get_ID(), old->Get_ID());
        EXPECT_EQ(poly->Get_GroupIndex(), 3);
        ASSERT_EQ(poly->NumOrgVertices(), 4);
        for (int32_t i = 0; i < 4; ++i) ExpectNear(poly->Get_OrgVertices().Get_Vertex(i), RotBugCorners[i]);
        EXPECT_GT(poly->Get_NumTris(), 0);
    }
    auto quad = TKPVenueItemQuad::Create_Loading();
    const TKPVenueQuadParamsRec before = quad->Get_StoredParams();
    quad->Assign_Old(ReadPlane(polyPlane).get());
    EXPECT_DOUBLE_EQ(quad->Get_StoredParams().W1, before.W1) << "a polygon leaves the quad unchanged";
}

// The position is set while a factor of 2 is active, and the centre must read back unchanged. A
// factor applied on one side only would turn x = 10 into 20 or 5.
TEST(LegacyPlane, PositionMovesTheCentreUnderADataScale)
{
    TLegacyPlane p;
    p.Vertices.Points = RotBugCorners;
    auto item = ReadPlane(p);
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    scale.ScaleFactor = 2;
    item->Set_DataScale(scale);
    TKPPosRec pos;
    pos.P = {10, 20, 2};
    pos.A.b = 15;
    item->Set_Position(pos);
    ExpectNear(item->Get_CenterPoint(), {10, 20, 2});
    EXPECT_DOUBLE_EQ(item->Get_Position().A.b, 15);
}
