// What placed systems cast on the venue planes: laser points, vertical cuts
// with the radiation beams, coverage patches with the immersive count, and
// the refusal to rebuild them while a map calculation reads them, plane by
// plane and through the venue. Line arrays come from the shipped catalogue.
#include "DrawTestSystem.h"
#include "HW_Rad.h"
#include "KP_Coverage.h"
#include "KP_LaserPoints.h"
#include "KP_Venue.h"
#include "KP_VenueItemQuad.h"
#include "Platform/List.h"
#include "W_Math2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

/// A horizontal quad at height z over x0..x1, y0..y1.
std::unique_ptr<TKPVenueItemQuad> ProjFloor(double x0, double x1, double y0, double y1, double z,
                                            TKPAudienceTypes aAudience = kpa_Surface)
{
    // With x0 < x1 and y0 < y1 the corners run counter-clockwise seen from above.
    auto q = std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, aAudience, 0, QStringLiteral("F"), false);
    return q;
}

/// A flown line array of three catalogue cabinets at (0, 0, 8), aimed along
/// +x and 10 degrees down.
struct TProjArray
{
    // The position, the aim and the cabinets are set before Build, and the tests work on the array
    // it returns.
    TProjArray()
    {
        Sys.Pos.P = {0, 0, 8};
        Sys.Pos.A.a = -10;
        Sys.Set_Cabinets(CatalogueSpeaker("K12"), {0, 2, 5});
        Arr = &Sys.Build();
    }
    TTestSystem Sys;
    TKPDrawGL_LynArray* Arr = nullptr;
};

// ---------------------------------------------------------------- laser points

TEST(LaserPoints, OnlyTheNearestHitOfASpeakerRemains)
{
    auto upper = ProjFloor(-10, 10, -10, 10, 5);
    auto lower = ProjFloor(-10, 10, -10, 10, 2);
    TKPDrawElement speaker(nullptr);
    const TRayRec ray{{0, 0, 10}, {0, 0, -1}, 0};
    // The lower plane goes first, so the nearer hit is not simply the first one found. From z = 10
    // straight down the lengths are 10 - 2 = 8 and 10 - 5 = 5.
    lower->LaserPoints_Calc(&speaker, ray);
    upper->LaserPoints_Calc(&speaker, ray);
    ASSERT_EQ(lower->Get_LaserPoints().Count(), 1);
    ASSERT_EQ(upper->Get_LaserPoints().Count(), 1);
    EXPECT_NEAR(upper->Get_LaserPoints().Get(0)->Get_Len(), 5, 1e-12);
    EXPECT_NEAR(lower->Get_LaserPoints().Get(0)->Get_Len(), 8, 1e-12);

    TList all;
    lower->LaserPoints_Get(all);
    upper->LaserPoints_Get(all);
    upper->LaserPoints_Get(all); // held already: not added twice
    EXPECT_EQ(all.Count(), 2);
    // Marking sets a flag and removes nothing; the planes hold the points and delete them in the
    // next step.
    LaserPoints_MarkFarther(all);
    lower->LaserPoints_DeleteMarked();
    upper->LaserPoints_DeleteMarked();
    EXPECT_EQ(lower->Get_LaserPoints().Count(), 0);
    ASSERT_EQ(upper->Get_LaserPoints().Count(), 1);

    // The result tells whether this plane held a point of the speaker, so a caller can go through
    // the planes and fall back to the infinite line if none did.
    EXPECT_FALSE(lower->LaserPoints_AssignToSpeakers(&speaker));
    EXPECT_TRUE(upper->LaserPoints_AssignToSpeakers(&speaker));
    EXPECT_FALSE(speaker.Get_IsLaserPointInfinite());
    EXPECT_NEAR(speaker.Get_LaserPoints().P2.z, 5, 1e-12);
}

// The two points of speaker a stand at the ends of the list with b and c between them. Comparing
// neighbours in the given order would miss the pair, so the points of one speaker must be brought
// together first; the index check proves that. Of the lengths 3 and 7 the 7 is marked, while b and
// c have a single point each and keep it.
TEST(LaserPoints, GatheredABCAMarksTheFartherA)
{
    TKPDrawElement a(nullptr), b(nullptr), c(nullptr);
    TObjListOf<TLaserPoint> owned;
    TLaserPoint* a1 = owned.AddNew(&a, nullptr, T3Vector{0, 0, 0}, T3Vector{3, 0, 0});
    TLaserPoint* b1 = owned.AddNew(&b, nullptr, T3Vector{0, 0, 0}, T3Vector{1, 0, 0});
    TLaserPoint* c1 = owned.AddNew(&c, nullptr, T3Vector{0, 0, 0}, T3Vector{2, 0, 0});
    TLaserPoint* a2 = owned.AddNew(&a, nullptr, T3Vector{0, 0, 0}, T3Vector{7, 0, 0});
    TList list;
    for (TLaserPoint* p : {a1, b1, c1, a2}) list.Add(p);
    LaserPoints_MarkFarther(list);
    EXPECT_EQ(std::abs(list.IndexOf(a1) - list.IndexOf(a2)), 1);
    EXPECT_FALSE(a1->Get_IsMarked());
    EXPECT_TRUE(a2->Get_IsMarked());
    EXPECT_FALSE(b1->Get_IsMarked());
    EXPECT_FALSE(c1->Get_IsMarked());
}

TEST(LaserPoints, NoHitLeavesTheInfiniteLine)
{
    TProjArray a;
    auto floor = ProjFloor(-10, 10, -10, 10, 20); // above the array: the ray never meets it
    TRayRec ray;
    a.Arr->Get_LaserRay(ray);
    floor->LaserPoints_Calc(a.Arr, ray);
    EXPECT_FALSE(floor->LaserPoints_AssignToSpeakers(a.Arr));
    a.Arr->Set_LaserPointInfinite(); // what the venue does when no plane answers
    EXPECT_TRUE(a.Arr->Get_IsLaserPointInfinite());
    // Without a hit the line still needs an end to be drawn to: it stops 30 from its start.
    const TLineRec& l = a.Arr->Get_LaserPoints();
    EXPECT_NEAR(Distance3Vector(l.P1, l.P2), 30, 1e-9);
}

// ---------------------------------------------------------------- cuts and beams

TEST(VerticalCuts, TwoCollinearCutsMergeAndShortOnesAreDropped)
{
    TProjArray a;
    T3Vector P0T, P0B, NVT, NVB;
    a.Arr->Get_RadVectorsVert(P0T, P0B, NVT, NVB);
    auto floor = ProjFloor(-20, 20, -20, 20, 0);
    ASSERT_EQ(floor->Get_NumTris(), 2);
    ASSERT_TRUE(floor->VerticalIntersections_Create(a.Arr, P0T, P0B, NVT, NVB, nullptr));
    ASSERT_EQ(floor->Get_VerticalIntersections().Count(), 1);
    const TLynVenueInterSectionVert* cut = floor->VerticalIntersections_Get(a.Arr);
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(std::fabs(cut->Get_Pb0().x - cut->Get_Pa0().x), 40, 1e-9);
    EXPECT_LT(cut->Get_Pa0().x, cut->Get_Pb0().x); // ordered by the side view
    EXPECT_NEAR(cut->Calc_PointOfGravity().x, 0, 1e-9);

    // The strip is 0.005 wide in x, so its cut is too short to keep. Create still returns true:
    // dropping a cut is a normal result, whereas false stands for a refused call.
    auto sliver = ProjFloor(3, 3.005, -20, 20, 0);
    ASSERT_TRUE(sliver->VerticalIntersections_Create(a.Arr, P0T, P0B, NVT, NVB, nullptr));
    EXPECT_EQ(sliver->Get_VerticalIntersections().Count(), 0);

    // A disabled plane takes no cut although it has the same shape and place as the first floor.
    auto disabled = ProjFloor(-20, 20, -20, 20, 0, kpa_Disabled);
    disabled->VerticalIntersections_Create(a.Arr, P0T, P0B, NVT, NVB, nullptr);
    EXPECT_EQ(disabled->Get_VerticalIntersections().Count(), 0);
    EXPECT_TRUE(floor->VerticalIntersections_Clear(a.Arr));
    EXPECT_EQ(floor->Get_VerticalIntersections().Count(), 0);
}

// The array looks along +x from a height of 8, tilted 10 degrees down, so its axis reaches z = 0
// at about 8 / tan(10°) = 45 in x. That lies on the floor from -5 to 200. The floor from -60 to
// -20 is cut by the same vertical plane, but behind the array, where a beam must not end.
TEST(VerticalCuts, BeamsEndOnTheFloorInFrontAndFarAwayBehind)
{
    struct TBeamCase
    {
        const char* Name;
        double x0, x1;
        bool Hits;
    };
    for (const TBeamCase& c : {TBeamCase{"FloorInFront", -5, 200, true}, TBeamCase{"FloorBehind", -60, -20, false}}) {
        SCOPED_TRACE(c.Name);
        TProjArray a;
        T3Vector P0T, P0B, NVT, NVB;
        a.Arr->Get_RadVectorsVert(P0T, P0B, NVT, NVB);
        // Puts the beams back to their start state, so that the target types read below come from
        // this floor.
        a.Arr->Reset_RadBeamParams();
        auto floor = ProjFloor(c.x0, c.x1, -20, 20, 0);
        // The cut is made before the beams are calculated, in the same order as the planes are
        // cast on.
        floor->VerticalIntersections_Create(a.Arr, P0T, P0B, NVT, NVB, nullptr);
        floor->RadBeams_Calc(a.Arr);
        for (int32_t i = 0; i < a.Arr->Get_NumDrawSpeakers(); ++i) {
            TKPDrawSpeakerBase* s = a.Arr->Get_DrawSpeaker(i);
            if (c.Hits) {
                EXPECT_NE(s->Get_RadBeamTargetType(), kprt_None) << i;
                // The beam ends at the audience height above the plane, not on the plane itself,
                // which lies at z = 0.
                EXPECT_NEAR(s->Get_RadBeamVenue().z, AudienceHeight(kpa_Surface), 1e-6) << i;
            } else {
                EXPECT_EQ(s->Get_RadBeamTargetType(), kprt_None) << i;
                // A beam without a target still has an end point, 10000 times its direction vector
                // away from its base, so code that draws it needs no special case for the length.
                EXPECT_NEAR(Distance3Vector(s->Get_RadPointBase(), s->Get_RadBeamVenue()),
                            10000 * Length3Vector(s->Get_RadPointDir()), 1e-6)
                    << i;
            }
        }
    }
}

// ---------------------------------------------------------------- coverage and immersive count

TEST(CoveragePatch, OutlineAroundTheTriangleGivesItLiftedAndOneMissingClearsIt)
{
    const TTriRec tri{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    T3VectorVector patch;
    // The outline encloses the whole triangle, so the patch is the triangle itself with its three
    // corners, raised by 0.1.
    ASSERT_TRUE(IntersectCoverageWithTri({{-1, -1, 0}, {10, -1, 0}, {10, 10, 0}, {-1, 10, 0}}, tri, patch));
    ASSERT_EQ(patch.size(), 3u);
    for (const T3Vector& p : patch) EXPECT_NEAR(p.z, 0.1, 1e-12);
    EXPECT_FALSE(IntersectCoverageWithTri({{20, 20, 0}, {30, 20, 0}, {30, 30, 0}}, tri, patch));
    EXPECT_TRUE(patch.empty());
    // One point is put in beforehand to tell an untouched patch from a cleared one.
    patch = {{1, 1, 1}};
    EXPECT_FALSE(IntersectCoverageWithTri({{0, 0, 0}, {1, 0, 0}}, tri, patch));
    EXPECT_EQ(patch.size(), 1u); // too few outline points: untouched
}

/// The coverage patch of an array on a floor in front of it: the first
/// triangle with a valid patch and a point inside it.
bool FindCovered(const TKPVenueItemBase& aFloor, int32_t& aTri, T3Vector& aPoint)
{
    for (int32_t i = 0; i < aFloor.Get_Coverages().Count(); ++i) {
        const TLynVenueCoverage* c = aFloor.Get_Coverages().Get(i);
        // Coverages exist for the triangles of the floor whether or not the array reaches them;
        // those without a valid patch are passed over. If none is valid, the two outputs keep
        // their values.
        if (!c->ValidPatch()) continue;
        aTri = c->Get_TriIndex();
        // The centroid lies inside a convex patch. It goes together with the triangle index, since
        // Calc_ImmersiveCount asks for both.
        aPoint = Centroid3VectorVector(c->Get_NumPatchPoints(), c->Get_Patch());
        return true;
    }
    return false;
}

// Three arrays of the same place and aim are cast on one floor. Setup comes before Calc for each
// array, and the coverages of the earlier arrays must survive the later ones, as the count is
// taken over all of them.
TEST(ImmersiveCount, WeightFromTheCoveringPatches)
{
    TProjArray a1, a2, a3;
    auto floor = ProjFloor(-5, 60, -30, 30, 0);
    std::vector<TKPVenueItemBase*> items{floor.get()};
    for (TProjArray* a : {&a1, &a2, &a3}) {
        ASSERT_TRUE(floor->Coverage_Setup(a->Arr));
        ASSERT_TRUE(floor->Coverage_Calc(a->Arr, items));
    }
    int32_t tri = -1;
    T3Vector inside;
    ASSERT_TRUE(FindCovered(*floor, tri, inside));
    double w = 0;
    EXPECT_TRUE(floor->Calc_ImmersiveCount(tri, inside, w));
    EXPECT_GE(w, 1.0);
    // A point that no patch covers is not an error: the call succeeds and gives the lowest weight
    // seen here, 0.1, instead of 0.
    EXPECT_TRUE(floor->Calc_ImmersiveCount(tri, {-1000, -1000, 0}, w));
    EXPECT_DOUBLE_EQ(w, 0.1);

    // A disabled plane takes no coverage.
    auto disabled = ProjFloor(-5, 60, -30, 30, 0, kpa_Disabled);
    disabled->Coverage_Setup(a1.Arr);
    EXPECT_EQ(disabled->Get_Coverages().Count(), 0);
    // Clearing one array leaves the others'.
    const int32_t before = floor->Get_Coverages().Count();
    // An array has one coverage per triangle on a plane, so clearing a2 takes away exactly
    // Get_NumTris of them.
    EXPECT_TRUE(floor->Coverage_Clear(a2.Arr));
    EXPECT_EQ(floor->Get_Coverages().Count(), before - floor->Get_NumTris());
}

// While IsCalculating is set, a worker reads the coverages without a lock around them. The
// protection is that all calls which would rebuild or clear projections refuse and report it, with
// false or a null shadow.
TEST(ImmersiveCount, CoverageIsNotRebuiltWhileAMapCalculationReadsIt)
{
    TProjArray a;
    auto floor = ProjFloor(-5, 60, -30, 30, 0);
    std::vector<TKPVenueItemBase*> items{floor.get()};
    floor->Coverage_Setup(a.Arr);
    floor->Coverage_Calc(a.Arr, items);
    // The mesh and the coverages have to be ready before the flag is set, as later changes are
    // refused.
    floor->Setup_ContourMesh(5);
    TVenueContours& mesh = floor->Get_VenueContours();
    ASSERT_GT(mesh.Get_WorkElements().Count(), 0);
    const int32_t coverages = floor->Get_Coverages().Count();

    // Resets the flag in the destructor, so it does not stay set for the tests that follow, even
    // if this one is left early.
    struct TCalculating
    {
        TCalculating() { IsCalculating = true; }
        ~TCalculating() { IsCalculating = false; }
    } calculating;
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread worker([&] {
        // The second condition secures one full round even if stop is set before the thread gets
        // to run; otherwise the validity check at the end could find nothing calculated.
        while (!stop || rounds == 0) {
            for (int32_t i = 0; i < mesh.Get_WorkElements().Count(); ++i)
                floor->Calc_ImmersiveCount3(*mesh.Get_WorkElement(i));
            ++rounds;
        }
    });
    // From here to the join the checks are EXPECT and not ASSERT: an early return would destroy a
    // joinable std::thread, which ends the program.
    EXPECT_FALSE(floor->Coverage_Clear(nullptr));
    EXPECT_FALSE(floor->Coverage_Setup(a.Arr));
    EXPECT_FALSE(floor->Coverage_Calc(a.Arr, items));
    EXPECT_FALSE(floor->VerticalIntersections_Clear(nullptr));
    EXPECT_EQ(floor->Create_Shadow(a.Arr, 0, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr);
    stop = true;
    worker.join();
    EXPECT_EQ(floor->Get_Coverages().Count(), coverages);
    EXPECT_EQ(floor->Get_Shadows().Count(), 0);
    // The points are read after the join, so the worker no longer writes to them.
    bool anyValid = false;
    for (int32_t i = 0; i < mesh.Get_Points().Count(); ++i) anyValid = anyValid || mesh.Get_Point(i)->IsValid;
    EXPECT_TRUE(anyValid);
}

// The ceiling stands between the two floors in the list and is out of reach of the array. A loop
// that stopped there instead of going on would leave the low floor without its shadow.
TEST(ShadowPatches, APlaneFacingAwayDoesNotEndTheLaterShadows)
{
    TProjArray a;
    auto nearFloor = ProjFloor(20, 30, -4, 4, 0);                   // covered first: casts the shadow
    auto ceiling = ProjFloor(-50, 50, -50, 50, 20, kpa_NoAudience); // only behind the source
    // Projected from (0, 0, 8), the edges of the near floor at x = 20 and x = 30 land at z = -6 on
    // x = 20 * 14 / 8 = 35 and x = 52.5, well inside this plane.
    auto lowFloor = ProjFloor(0, 300, -80, 80, -6);                 // beyond the near floor
    std::vector<TKPVenueItemBase*> items{nearFloor.get(), ceiling.get(), lowFloor.get()};
    for (TKPVenueItemBase* v : items) {
        v->Coverage_Setup(a.Arr);
        v->Coverage_Calc(a.Arr, items);
    }
    // Needs the coverages of all planes, hence the complete loop before it.
    Calc_Shadows(a.Arr, items);
    EXPECT_EQ(ceiling->Get_Shadows().Count(), 0);
    EXPECT_EQ(nearFloor->Get_Shadows().Count(), 0);
    ASSERT_GT(lowFloor->Get_Shadows().Count(), 0);
    const TLynVenueShadow* s = lowFloor->Get_Shadows().Get(0);
    EXPECT_TRUE(s->ValidPatch());
    // The shadow lies beyond the near floor, seen from the array.
    for (const T3Vector& p : s->Get_Patch()) EXPECT_GT(p.x, 20);
}

// ---------------------------------------------------------------- through the venue

/// A venue of a floor in front of the array, a disabled plane above it (the
/// laser ray passes it first) and a lower floor beyond it.
struct TProjVenue
{
    TProjVenue()
    {
        Floor = Take(ProjFloor(-5, 60, -30, 30, 0));
        Disabled = Take(ProjFloor(-5, 60, -30, 30, 1, kpa_Disabled));
        Low = Take(ProjFloor(-5, 300, -80, 80, -3));
    }
    // Hands the plane over to the venue and returns a plain pointer to it. The pointer is taken
    // before the move, since aPlane is empty afterwards. The venue is a member of this struct, so
    // the planes last as long as the pointers to them.
    TKPVenueItemBase* Take(std::unique_ptr<TKPVenueItemQuad> aPlane)
    {
        TKPVenueItemBase* p = aPlane.get();
        Venue.Get_VenueItems().Add(std::move(aPlane));
        return p;
    }
    TKPVenue Venue;
    TKPVenueItemBase* Floor = nullptr;
    TKPVenueItemBase* Disabled = nullptr;
    TKPVenueItemBase* Low = nullptr;
};

// The second round repeats the cast with nothing reset in between. Equal counts show that
// CalcCoverage replaces the projections of the array and does not add to them.
TEST(VenueProjections, AnArrayIsCastOnEveryEnabledPlaneAndRecastWithoutDoubles)
{
    TProjArray a;
    TProjVenue v;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(v.Venue.CalcCoverage(a.Arr));
        EXPECT_EQ(v.Floor->Get_VerticalIntersections().Count(), 1);
        EXPECT_EQ(v.Floor->Get_Coverages().Count(), v.Floor->Get_NumTris());
        ASSERT_EQ(v.Floor->Get_LaserPoints().Count(), 1);
        // The ray meets the floor at about x = 45 and the lower plane at about 11 / tan(10°) = 62.
        // Both are hits within the planes, so the farther one has to be removed by comparing
        // across planes.
        EXPECT_EQ(v.Low->Get_LaserPoints().Count(), 0) << "only the nearest hit stays";
        EXPECT_GT(v.Low->Get_Shadows().Count(), 0) << "the floor shadows the plane beyond it";

        EXPECT_EQ(v.Disabled->Get_VerticalIntersections().Count(), 0);
        EXPECT_EQ(v.Disabled->Get_Coverages().Count(), 0);
        EXPECT_EQ(v.Disabled->Get_LaserPoints().Count(), 0);
        // A disabled plane has nothing to calculate either: its contour mesh gets no work
        // elements.
        v.Disabled->Setup_ContourMesh(5);
        EXPECT_EQ(v.Disabled->Get_VenueContours().Get_WorkElements().Count(), 0);
    }
    for (int32_t i = 0; i < a.Arr->Get_NumDrawSpeakers(); ++i)
        EXPECT_NE(a.Arr->Get_DrawSpeaker(i)->Get_RadBeamTargetType(), kprt_None) << i;

    v.Venue.LaserPoints_AssignToSpeakers(a.Arr);
    EXPECT_FALSE(a.Arr->Get_IsLaserPointInfinite());
    EXPECT_NEAR(a.Arr->Get_LaserPoints().P2.z, 0, 1e-9);

    ASSERT_TRUE(v.Venue.ResetCoverage(a.Arr));
    for (TKPVenueItemBase* p : {v.Floor, v.Disabled, v.Low}) {
        EXPECT_EQ(p->Get_VerticalIntersections().Count(), 0);
        EXPECT_EQ(p->Get_Coverages().Count(), 0);
        EXPECT_EQ(p->Get_Shadows().Count(), 0);
        EXPECT_EQ(p->Get_LaserPoints().Count(), 0);
    }
    // After the reset no plane holds a point of the array, so the assignment through the venue
    // must switch it to the infinite line instead of keeping the old end point.
    v.Venue.LaserPoints_AssignToSpeakers(a.Arr);
    EXPECT_TRUE(a.Arr->Get_IsLaserPointInfinite());
    EXPECT_FALSE(v.Venue.CalcCoverage(nullptr));
    EXPECT_FALSE(v.Venue.ResetCoverage(nullptr));
}

/// An element that is no array: it casts only its laser ray, straight down at x = 10.
class TProjLaserOnly : public TKPDrawElement
{
public:
    TProjLaserOnly() : TKPDrawElement(nullptr) {}
    void Get_LaserRay(TRayRec& aRay) const override { aRay = TRayRec{{10, 0, 8}, {0, 0, -1}, 0}; }
};

TEST(VenueProjections, AnElementThatIsNoArrayCastsOnlyItsLaserPoint)
{
    TProjArray a;
    TProjVenue v;
    ASSERT_TRUE(v.Venue.CalcCoverage(a.Arr));
    TProjLaserOnly element;
    TKPDrawElement* cabinet = &element;
    ASSERT_TRUE(v.Venue.CalcCoverage(cabinet));
    EXPECT_EQ(v.Floor->Get_Coverages().Count(), v.Floor->Get_NumTris()) << "the array's stay";
    EXPECT_EQ(v.Floor->Get_VerticalIntersections().Count(), 1);
    // The array's point and the element's point are both kept although one is nearer, because the
    // nearest hit is chosen per speaker. The newer point stands behind the array's, at index 1.
    ASSERT_EQ(v.Floor->Get_LaserPoints().Count(), 2);
    EXPECT_EQ(v.Low->Get_LaserPoints().Count(), 0);
    const TLaserPoint* hit = v.Floor->Get_LaserPoints().Get(1);
    EXPECT_EQ(hit->Get_DrawSpeaker(), cabinet);
    // From z = 8 down to the floor at 0; a point on the disabled plane at z = 1 would give 7.
    EXPECT_NEAR(hit->Get_Len(), 8, 1e-9) << "the disabled plane above the floor takes no point";

    // Resetting the cabinet leaves the array's projections and result values.
    ASSERT_TRUE(v.Venue.ResetCoverage(cabinet));
    EXPECT_EQ(v.Floor->Get_Coverages().Count(), v.Floor->Get_NumTris());
    ASSERT_EQ(v.Floor->Get_LaserPoints().Count(), 1);
    EXPECT_EQ(v.Floor->Get_LaserPoints().Get(0)->Get_DrawSpeaker(), a.Arr);
}

TEST(VenueProjections, NothingTheMapWorkersReadChangesWhileTheyRun)
{
    // The other array has never been cast, so its call would replace nothing and merely add
    // projections. That has to be refused too, as the worker goes through the same lists.
    TProjArray a, other;
    TProjVenue v;
    ASSERT_TRUE(v.Venue.CalcCoverage(a.Arr));
    v.Floor->Setup_ContourMesh(5);
    TVenueContours& mesh = v.Floor->Get_VenueContours();
    ASSERT_GT(mesh.Get_WorkElements().Count(), 0);
    // Collects the addresses of the projection objects. Counts would not do: a recast ends with
    // the same numbers but with new objects. The disabled plane is left out because it holds none.
    auto snapshot = [&v] {
        std::vector<const void*> objects;
        for (TKPVenueItemBase* p : {v.Floor, v.Low}) {
            for (int32_t i = 0; i < p->Get_Coverages().Count(); ++i) objects.push_back(p->Get_Coverages().Get(i));
            for (int32_t i = 0; i < p->Get_Shadows().Count(); ++i) objects.push_back(p->Get_Shadows().Get(i));
            for (int32_t i = 0; i < p->Get_VerticalIntersections().Count(); ++i)
                objects.push_back(p->Get_VerticalIntersections().Get(i));
            for (int32_t i = 0; i < p->Get_LaserPoints().Count(); ++i) objects.push_back(p->Get_LaserPoints().Get(i));
        }
        return objects;
    };
    const std::vector<const void*> before = snapshot();

    struct TCalculating
    {
        TCalculating() { IsCalculating = true; }
        ~TCalculating() { IsCalculating = false; }
    } calculating;
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread worker([&] {
        while (!stop || rounds == 0) {
            for (int32_t i = 0; i < mesh.Get_WorkElements().Count(); ++i)
                v.Floor->Calc_ImmersiveCount3(*mesh.Get_WorkElement(i));
            ++rounds;
        }
    });
    // The results are kept and checked after the join, so the three calls run one after another
    // while the worker is reading.
    const bool recast = v.Venue.CalcCoverage(a.Arr);
    const bool castOther = v.Venue.CalcCoverage(other.Arr);
    const bool reset = v.Venue.ResetCoverage(a.Arr);
    stop = true;
    worker.join();
    EXPECT_FALSE(recast);
    EXPECT_FALSE(castOther);
    EXPECT_FALSE(reset);
    EXPECT_EQ(snapshot(), before);
    bool anyValid = false;
    for (int32_t i = 0; i < mesh.Get_Points().Count(); ++i) anyValid = anyValid || mesh.Get_Point(i)->IsValid;
    EXPECT_TRUE(anyValid) << "the workers counted the coverage that stayed";
}

} // namespace
