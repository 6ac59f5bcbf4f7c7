// The obstruction factor of a path through venue planes (plain lists and the
// prepared scene of the map workers) and the side view's line of sight.
#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "HW_Rad.h"
#include "KP_Common.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A 10 x 10 wall in the plane x = 0 (y -5..5, z 0..10): two triangles
/// sharing the diagonal through its centre, and its four outline edges.
struct TObstructionWall
{
    explicit TObstructionWall(bool aWithEdges = true)
    {
        const T3Vector a{0, -5, 0}, b{0, 5, 0}, c{0, 5, 10}, d{0, -5, 10};
        Tris.AddNew(TTriRec{a, b, c}, &WallMesh, &Wall);
        Tris.AddNew(TTriRec{c, d, a}, &WallMesh, &Wall);
        if (aWithEdges) {
            Edges.AddNew(a, b, &WallMesh, &Wall);
            Edges.AddNew(b, c, &WallMesh, &Wall);
            Edges.AddNew(c, d, &WallMesh, &Wall);
            Edges.AddNew(d, a, &WallMesh, &Wall);
        }
        // The receiver's own floor, facing up, far away from the wall.
        Tris.AddNew(TTriRec{{20, -5, 0}, {30, -5, 0}, {30, 5, 0}}, &OwnMesh, &Floor);
        Edges.AddNew(T3Vector{20, -5, 0}, T3Vector{30, -5, 0}, &OwnMesh, &Floor);
    }
    TTestSystem Wall, Floor; // only their addresses tag the planes
    TVenueContours WallMesh{nullptr}, OwnMesh{nullptr};
    TObjListOf<TKPGroundTriObj> Tris;
    TObjListOf<TKPEdgeObj> Edges;
};

struct TObstructionCase
{
    const char* Name;
    T3Vector Source, Receiver;
    double k;
    double Factor;
};

class ObstructionFactorCase : public testing::TestWithParam<TObstructionCase>
{
};

TEST_P(ObstructionFactorCase, PlainListsAndSceneAgree)
{
    const TObstructionCase& c = GetParam();
    TObstructionWall w;
    bool front = false;
    EXPECT_NEAR(ObstructionFactor(&w.Tris, &w.Edges, &w.OwnMesh, c.k, c.Source, c.Receiver, front), c.Factor, 1e-12);
    EXPECT_TRUE(front);
    const TKPObstructionScene scene(w.Tris, w.Edges, 1.0);
    TKPObstructionCrossings x;
    scene.Find_Crossings(&w.OwnMesh, c.Source, c.Receiver, x);
    EXPECT_NEAR(x.Factor(c.k), c.Factor, 1e-12);
    EXPECT_TRUE(x.Front);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObstructionFactorCase,
    testing::Values(
        // The centre lies on the diagonal both triangles share: the wall counts once.
        TObstructionCase{"CentreK1", {-5, 0, 5}, {5, 0, 5}, 1, 0.8},
        TObstructionCase{"CentreK4", {-5, 0, 5}, {5, 0, 5}, 4, 0.5},
        // Edge distances 7, 3, 3, 7: c = sqrt(21).
        TObstructionCase{"OffCentre", {-5, 2, 3}, {5, 2, 3}, 1, 20 / (20 + std::sqrt(21.0))},
        TObstructionCase{"EndsBeforeTheWall", {-5, 0, 5}, {-1, 0, 5}, 1, 1},
        TObstructionCase{"ParallelToTheWall", {-1, -3, 5}, {-1, 3, 5}, 1, 1},
        TObstructionCase{"PassesBesideTheWall", {-5, 8, 5}, {5, 8, 5}, 1, 1},
        TObstructionCase{"ZeroLengthPath", {0, 0, 5}, {0, 0, 5}, 1, 1}),
    [](const testing::TestParamInfo<TObstructionCase>& i) { return std::string(i.param.Name); });

TEST(ObstructionFactor, EmptyListsGiveOneAndFront)
{
    TObstructionWall w;
    TObjListOf<TKPGroundTriObj> noTris;
    TObjListOf<TKPEdgeObj> noEdges;
    bool front = false;
    EXPECT_EQ(ObstructionFactor(&noTris, &w.Edges, nullptr, 1, {-5, 0, 5}, {5, 0, 5}, front), 1);
    EXPECT_TRUE(front);
    front = false;
    EXPECT_EQ(ObstructionFactor(&w.Tris, &noEdges, nullptr, 1, {-5, 0, 5}, {5, 0, 5}, front), 1);
    EXPECT_TRUE(front);
    front = false;
    EXPECT_EQ(ObstructionFactor(nullptr, nullptr, nullptr, 1, {-5, 0, 5}, {5, 0, 5}, front), 1);
    EXPECT_TRUE(front);
}

TEST(ObstructionFactor, CrossedPlaneWithoutEdgesHasNoExtent)
{
    TObstructionWall w(false); // only the floor has an edge
    bool front = false;
    EXPECT_EQ(ObstructionFactor(&w.Tris, &w.Edges, &w.OwnMesh, 1, {-5, 0, 5}, {5, 0, 5}, front), 1);
    const TKPObstructionScene scene(w.Tris, w.Edges, 1.0);
    TKPObstructionCrossings x;
    scene.Find_Crossings(&w.OwnMesh, {-5, 0, 5}, {5, 0, 5}, x);
    ASSERT_EQ(x.Count, 1);
    EXPECT_EQ(x.Extent[0], 0);
}

TEST(ObstructionFactor, SourceBelowTheOwnUpwardPlaneIsNotInFront)
{
    TObstructionWall w;
    bool front = true;
    ObstructionFactor(&w.Tris, &w.Edges, &w.OwnMesh, 1, {25, 0, -3}, {25, -2, 0}, front);
    EXPECT_FALSE(front);
    ObstructionFactor(&w.Tris, &w.Edges, &w.OwnMesh, 1, {25, 0, 3}, {25, -2, 0}, front);
    EXPECT_TRUE(front);
    // The wall as the receiver's own plane: vertical, so the source is always in front.
    ObstructionFactor(&w.Tris, &w.Edges, &w.WallMesh, 1, {-5, 0, -3}, {0, 0, 5}, front);
    EXPECT_TRUE(front);
}

TEST(ObstructionFactor, ExtentIsTakenInMetresInAFeetProject)
{
    TGlobalGuard<TKPUnitTypes> units(UnitType, kpu_Feet);
    TObstructionWall w; // 10 ft: c = 5 ft
    const double expected = 20 / (20 + LengthToSI(5.0));
    bool front = false;
    EXPECT_NEAR(ObstructionFactor(&w.Tris, &w.Edges, &w.OwnMesh, 1, {-5, 0, 5}, {5, 0, 5}, front), expected, 1e-12);
    const TKPObstructionScene scene(w.Tris, w.Edges, LengthToSI(1.0));
    TKPObstructionCrossings x;
    scene.Find_Crossings(&w.OwnMesh, {-5, 0, 5}, {5, 0, 5}, x);
    EXPECT_NEAR(x.Factor(1), expected, 1e-12);
}

// ---------------------------------------------------------------- line of sight

/// A cut whose audience line runs up the plane x = 5 (z 0..10), facing -x.
std::unique_ptr<TLynVenueInterSectionVert> SightCut(const T3Vector& aNormal)
{
    const T3Vector a{5, 0, 0}, b{5, 0, 10};
    return std::make_unique<TLynVenueInterSectionVert>(nullptr, nullptr, a, b, a, b, aNormal, T3Vector{}, T3Vector{},
                                                       T3Vector{}, T3Vector{}, 2, kpa_Surface);
}

struct TSightCase
{
    const char* Name;
    T3Vector Source, Receiver;
    bool Blocked;
};

class LineOfSightCase : public testing::TestWithParam<TSightCase>
{
};

TEST_P(LineOfSightCase, AudienceLineOfAnotherCut)
{
    const TSightCase& c = GetParam();
    auto cut = SightCut({-1, 0, 0});
    TList list;
    list.Add(cut.get());
    EXPECT_EQ(IsLineOfSightBlocked(&list, c.Source, c.Receiver, nullptr), c.Blocked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineOfSightCase,
    testing::Values(TSightCase{"HitTenthBeforeReceiver", {0, 0, 5}, {5.1, 0, 5}, false},
                    TSightCase{"HitElevenHundredthsBefore", {0, 0, 5}, {5.11, 0, 5}, true},
                    TSightCase{"HitBehindReceiver", {0, 0, 5}, {4, 0, 5}, false},
                    TSightCase{"RayAlongTheAudienceLine", {5, 0, -1}, {5, 0, 20}, false},
                    TSightCase{"MissesAbove", {0, 0, 15}, {10, 0, 15}, false},
                    TSightCase{"ZeroLengthPath", {0, 0, 5}, {0, 0, 5}, false}),
    [](const testing::TestParamInfo<TSightCase>& i) { return std::string(i.param.Name); });

TEST(LineOfSight, NilListNeverBlocksAndTheOwnCutBlocksASourceBehindItsPlane)
{
    EXPECT_FALSE(IsLineOfSightBlocked(nullptr, {0, 0, 5}, {10, 0, 5}, nullptr));
    auto facing = SightCut({-1, 0, 0});
    auto away = SightCut({1, 0, 0});
    TList one;
    one.Add(facing.get());
    // The receiver's own cut is no obstacle to it ...
    EXPECT_FALSE(IsLineOfSightBlocked(&one, {0, 0, 5}, {5, 0, 5}, facing.get()));
    // ... unless the path reaches it from behind.
    TList other;
    other.Add(away.get());
    EXPECT_TRUE(IsLineOfSightBlocked(&other, {0, 0, 5}, {5, 0, 5}, away.get()));
    // a floor (normal up) heard at 1.2 m: a source on it below the listeners'
    // height is heard, one below the floor is not
    const T3Vector a0{2, 0, 0}, b0{40, 0, 0}, a1{2, 0, 1.2}, b1{40, 0, 1.2};
    auto floor = std::make_unique<TLynVenueInterSectionVert>(nullptr, nullptr, a0, b0, a1, b1, T3Vector{0, 0, 1},
                                                             T3Vector{}, T3Vector{}, T3Vector{}, T3Vector{}, 2,
                                                             kpa_Seated);
    TList floors;
    floors.Add(floor.get());
    EXPECT_FALSE(IsLineOfSightBlocked(&floors, {0, 0, 0.3}, {20, 0, 1.2}, floor.get()));
    EXPECT_FALSE(IsLineOfSightBlocked(&floors, {0, 0, 8}, {20, 0, 1.2}, floor.get()));
    EXPECT_TRUE(IsLineOfSightBlocked(&floors, {0, 0, -0.5}, {20, 0, 1.2}, floor.get()));
    double t = 7;
    EXPECT_FALSE(RaySegmentIntersection({5, 0, 0}, {5, 0, 10}, {0, 0, 5}, {0, 0, 0}, t));
    EXPECT_EQ(t, 0);
}

} // namespace
