// Fans of cabinets: the horizontal line array laid on its side and the
// wedge array, centred on the system position; the fan's laser ray; the
// wedge's radiation sphere and directivity.
#include "KP_DrawGL_FanArray.h"
#include "KP_Prototype_Items.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

/// The horizontal direction of a vector, degrees from +x towards +y.
double Azimuth(const T3Vector& v) { return std::atan2(v.y, v.x) * WConst::RadToDeg; }

} // namespace

// The beams are spread evenly about the system's azimuth: cabinet i points to B + ((N - 1) / 2 -
// i) * 10 degrees. With N = 4 and B = 30 the first cabinet is at 30 + 1.5 * 10 = 45 and the last
// at 30 - 15 = 15. Index 0 therefore lies furthest towards +y, the opposite of the wedge array
// below.
TEST(FanArray, HorizontalArrayFansAboutTheSystemDirection)
{
    struct Case
    {
        const char* Name;
        int N;
        double B;   ///< horizontal angle of the system
        // One expected direction per cabinet, in index order, so its length must equal N: the loop
        // below indexes it without a check.
        std::vector<double> Azimuths;
    };
    const Case cases[] = {
        {"four at 10 degrees", 4, 0, {15, 5, -5, -15}},
        {"three: the middle one on the axis", 3, 0, {10, 0, -10}},
        {"one", 1, 0, {0}},
        {"four, system turned", 4, 30, {45, 35, 25, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestSystem sys;
        sys.Pos.P = {2, 3, 4};
        sys.Pos.A.b = c.B;
        auto& arr = Element<TKPDrawGL_LynHorizArray>(sys);
        arr.Setup(CatalogueSpeaker("K6B"), c.N, 10, kpprd_Left, nullptr);
        ASSERT_EQ(arr.Get_NumDrawSpeakers(), c.N);
        for (int i = 0; i < c.N; ++i) {
            const T3Vector n = arr.Get_DrawSpeaker(i)->Get_RadNormal().P1;
            EXPECT_NEAR(Azimuth(n), c.Azimuths[size_t(i)], 1e-9) << i;
            EXPECT_NEAR(n.z, 0, 1e-12) << i;   // laid flat
        }
        TRayRec ray;
        arr.Get_LaserRay(ray);
        // The ray keeps the system's direction for even counts too, although no cabinet of an even
        // fan points that way.
        EXPECT_NEAR(Azimuth(ray.N), c.B, 1e-9);
        EXPECT_NEAR(Length3Vector(ray.N), 1, 1e-12);
        // For N = 4 the middle pair is cabinets 1 and 2. The starting point is checked for even
        // counts; odd ones have just the direction and unit length checked.
        if (c.N % 2 == 0) {
            // an even fan's ray starts midway between the two middle beams
            ExpectNear(ray.P, Mid3Vector(arr.Get_DrawSpeaker(c.N / 2 - 1)->Get_RadPointBase(),
                                         arr.Get_DrawSpeaker(c.N / 2)->Get_RadPointBase()),
                       1e-12);
        }
    }
}

// The system stands at height 5, yet the extents are expected around 0: Get_Vertices gives corners
// relative to the system position, whereas Get_Vertex in the wedge test is compared with the
// absolute position.
TEST(FanArray, SingleHorizontalCabinetLiesOnItsSideBelowTheSystemPosition)
{
    TTestSystem sys;
    sys.Pos.P = {0, 0, 5};
    auto& arr = Element<TKPDrawGL_LynHorizArray>(sys);
    TKPProtoSpeaker* k6 = CatalogueSpeaker("K6B");
    arr.Setup(k6, 1, 10, kpprd_Left, nullptr);
    const TKPDrawSpeakerBase& s = *arr.Get_TopSpeaker();
    // the cabinet's height now runs along y, its width down from the system position
    const T3Vector size = BoxSize(s.Get_Vertices());
    const T3DimRec dim = k6->GetCabinetDim(false);
    EXPECT_NEAR(size.y, dim.H, 1e-12);
    EXPECT_NEAR(size.z, dim.W, 1e-12);
    TMinMaxRec x, y, z;
    BoxExtents(s.Get_Vertices(), x, y, z);
    // the system position is the middle of the fan's front top edge
    EXPECT_NEAR(z.max, 0, 1e-12);
    // No corner reaches beyond x = 0, so the front lies in the plane of the system position and
    // the body extends behind it.
    EXPECT_NEAR(x.max, 0, 1e-12);
    // Equal and opposite limits mean that the cabinet is centred sideways on the system position.
    EXPECT_NEAR(y.min + y.max, 0, 1e-12);
}

TEST(FanArray, WedgesAreHingedSymmetricallyAtTheSystemPosition)
{
    // a copy of the catalogue's wedge whose two sides take 15 degrees each
    std::unique_ptr<TKPPrototype> copy = CatalogueSpeaker("M12W")->MakeCopy();
    // The raw pointer does not own the speaker. The copy must stay alive as long as the arrays set
    // up from it, which is why it is declared outside the loop.
    auto* wedge = dynamic_cast<TKPProtoSpeaker*>(copy.get());
    ASSERT_NE(wedge, nullptr);
    // The first and third angles add up to the horizontal cabinet angle, 15 + 15 = 30, which is
    // also the step between neighbouring wedges. Changing the copy leaves the catalogue's own
    // angles as they are.
    wedge->FCabinet.Angles = {15, 0, 15, 0};
    ASSERT_NEAR(wedge->GetCabinetAngleHoriz(), 30, 1e-12);
    struct Case
    {
        const char* Name;
        int N;
        std::vector<double> Azimuths;
    };
    // Wedge i points to (i - (N - 1) / 2) * 30 degrees: for two, -15 and 15; for three, -30, 0 and
    // 30. The index runs towards +y here, so expectations cannot be carried over from the
    // horizontal array.
    for (const Case& c : {Case{"two", 2, {-15, 15}}, Case{"three", 3, {-30, 0, 30}}, Case{"one", 1, {0}}}) {
        SCOPED_TRACE(c.Name);
        TTestSystem sys;
        sys.Pos.P = {1, 1, 0};
        auto& arr = Element<TKPDrawGL_WedgeArray>(sys);
        arr.Setup(wedge, c.N, nullptr);
        ASSERT_EQ(arr.Get_NumDrawSpeakers(), c.N);
        for (int i = 0; i < c.N; ++i)
            EXPECT_NEAR(Azimuth(arr.Get_DrawSpeaker(i)->Get_RadNormal().P1), c.Azimuths[size_t(i)], 1e-9) << i;
        // Neighbours share a front bottom corner, the right one of wedge i with the left one of
        // wedge i + 1, so there is neither gap nor overlap at the hinge. With one wedge the loop
        // does not run.
        for (int i = 0; i + 1 < c.N; ++i)
            ExpectNear(arr.Get_DrawSpeaker(i)->Get_Vertex(ver_FrontBottomRight),
                       arr.Get_DrawSpeaker(i + 1)->Get_Vertex(ver_FrontBottomLeft), 1e-12);
        // With two wedges the shared corner is itself the system position; with one, the middle of
        // the front bottom edge takes that place.
        if (c.N == 2) ExpectNear(arr.Get_TopSpeaker()->Get_Vertex(ver_FrontBottomRight), sys.Pos.P, 1e-12);
        if (c.N == 1) {
            const TKPDrawSpeakerBase& s = *arr.Get_TopSpeaker();
            ExpectNear(Mid3Vector(s.Get_Vertex(ver_FrontBottomLeft), s.Get_Vertex(ver_FrontBottomRight)), sys.Pos.P,
                       1e-12);
            EXPECT_TRUE(arr.IsRadCovAnglesSingle());
        }
    }
}

TEST(FanArray, WedgeSphereProbeOnlyWithTheSwitch)
{
    TKPProtoSpeaker* wedge = CatalogueSpeaker("M12W");
    for (bool show : {false, true}) {
        SCOPED_TRACE(show ? "sphere shown" : "sphere hidden");
        // The switch is set before Setup and held until after drawing, because both the stored
        // probe and the recorded primitives are compared with it.
        const TGlobalGuard sphere(WedgeShowSphere, show);
        // The skeleton is held off so that the counts of lines and points below depend on the
        // sphere switch alone.
        const TGlobalGuard skeleton(ShowSpeakerSkeleton, false);
        TTestSystem sys;
        sys.Pos.P = {0, 0, 1};
        auto& arr = Element<TKPDrawGL_WedgeArray>(sys);
        arr.Setup(wedge, 1, nullptr);
        const auto& w = static_cast<const TKPDrawGL_WedgeArray_Speaker&>(*arr.Get_TopSpeaker());
        ASSERT_EQ(w.Get_SphereProbe().size(), show ? 91u : 0u);
        TGLDrawList list;
        w.GLDraw_Speaker(list, 0, {}, false, false);
        int lines = 0, points = 0;
        for (const TGLDrawCmd& cmd : list.Get_Commands()) {
            // Arg means different things for different kinds of command, a pick name for instance,
            // so the kind has to be tested before Arg is compared with a primitive type.
            if (cmd.Kind != gdc_Primitive) continue;
            // Lines take their vertices in pairs: 180 vertices are 90 segments, one fewer than the
            // 91 probe points.
            if (cmd.Arg == glp_Lines && cmd.Count == 180) ++lines;
            if (cmd.Arg == glp_Points && cmd.Count == 1) ++points;
        }
        EXPECT_EQ(lines, show ? 1 : 0);
        EXPECT_EQ(points, show ? 1 : 0);
        // the horn sits on the sphere, its axis lifted by the horn's elevation
        const T3Vector horn = wedge->GetSphereHornPos();
        EXPECT_NEAR(Distance3Vector(w.Get_RadPointBase(), w.Get_RadSphereOrg()), horn.r, 1e-12);
        const T3Vector n = w.Get_RadNormal().P1;
        // The elevation can be taken from x and z alone because the system is not turned, so the
        // normal has no sideways part.
        EXPECT_NEAR(std::atan2(n.z, n.x) * WConst::RadToDeg, horn.theta, 1e-9);
        // The balloon has a normal of its own, which stays level while the horn's axis is lifted.
        // The two must not be exchanged.
        ExpectNear(w.Get_RadNormalBallon().P1, T3Vector{1, 0, 0}, 1e-12);
    }
}

TEST(FanArray, WedgeDirectivityIsTakenFromTheSphereAndNeverRaises)
{
    TTestSystem sys;
    sys.Pos.P = {0, 0, 0};
    auto& arr = Element<TKPDrawGL_WedgeArray>(sys);
    arr.Setup(CatalogueSpeaker("M12W"), 1, nullptr);
    const auto& w = static_cast<const TKPDrawGL_WedgeArray_Speaker&>(*arr.Get_TopSpeaker());
    // Listening points are measured from the sphere's origin, not from the system position, so the
    // front and back points are equally far away and differ only in direction.
    const T3Vector o = w.Get_RadSphereOrg();
    const double front = w.Get_Directivity(2000, Add3Vector(o, {10, 0, 0}), 0, false, false);
    const double back = w.Get_Directivity(2000, Add3Vector(o, {-10, 0, 0}), 0, false, false);
    EXPECT_GT(front, back);
    // at the sphere's origin itself: a finite value, no exception
    double at = -1;
    // Here the vector from the sphere to the listener has zero length and so no direction; the
    // directivity has to cope with that.
    EXPECT_NO_THROW(at = w.Get_Directivity(2000, o, 0, false, false));
    EXPECT_TRUE(std::isfinite(at));
}
