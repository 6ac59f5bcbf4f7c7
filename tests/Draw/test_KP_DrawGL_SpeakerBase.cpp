// The drawn cabinet: derived points, the transform chain, the coverage fan
// and cone, the top marker, the acoustic lookups (which never raise) and
// what it draws and writes to DXF.
#include "KP_DirBands.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_DrawGL_Utils.h"
#include "KP_Prototype_Items.h"
#include "KP_Setups.h"
#include "Platform/List.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

/// A cabinet whose box the test sets: a CabinetBoxVertices box of the
/// product's size with the given anchor.
class TBoxCabinet : public TKPDrawSpeakerBase
{
public:
    // The base class gets a null setup here, and the product pointer is only borrowed, so the
    // tests declare the product before the cabinet and it is destroyed after it.
    TBoxCabinet(TObject* aHost, TKPProtoSpeaker* aProto, int32_t aAnchor = 5)
        : TKPDrawSpeakerBase(aHost, aProto, nullptr), Anchor(aAnchor)
    {
    }
    // Builds in a fixed order: the eight corners from the product's size and angles, then the base
    // radiation point taken from those corners, then the list holding that one point. The base
    // class runs last because it derives further points from what is filled in here. Run earlier,
    // it would see the values of the previous build.
    void Calc_Vertices() override
    {
        CabinetBoxVertices(FProtoSpeaker->FCabinet.Dim, FProtoSpeaker->FCabinet.Angles, Anchor, FVertices);
        CabinetBoxAnchorPoint(0, FVertices, FRadPointBase);
        FRadPoints = {FRadPointBase};
        TKPDrawSpeakerBase::Calc_Vertices();
    }
    using TKPDrawSpeakerBase::FDirIndex;
    using TKPDrawSpeakerBase::FUserRadDirType;
    using TKPDrawSpeakerBase::FXPRIndex;
    // Read at each Calc_Vertices. The expected values below show its effect: with 5 the middle of
    // the front bottom edge lies on the local origin, with 3 that of the front top edge.
    int32_t Anchor;
};

/// A line-array cabinet product of the given box (W, H, D), 10 x 90 degrees.
std::unique_ptr<TKPProtoSpeaker> BoxProduct(double w, double h, double d)
{
    // The caller owns the product and hands out raw pointers to it. Tests may still change its
    // data after a cabinet has been made from it.
    auto p = std::make_unique<TKPProtoSpeaker>(kpd_LynArraySpeaker, "Box", "Box", "Box", slst_Orva1);
    p->FCabinet.Dim = {w, h, d};
    p->FRadiation.Dispersion = {10, 90, 0};
    return p;
}

// Constructing a cabinet does not run Calc_Vertices, so geometry is only there after this call.
// The reference returned is for chaining the next call; the unique_ptr keeps ownership.
TBoxCabinet& Built(std::unique_ptr<TBoxCabinet>& c)
{
    c->Calc_Vertices();
    return *c;
}

} // namespace

TEST(DrawSpeaker, CornersGiveCentreTopBottomAndExtents)
{
    TTestSystem sys;
    sys.Pos.P = {1, 2, 3};
    auto proto = BoxProduct(0.6, 0.4, 0.5);
    auto c = std::make_unique<TBoxCabinet>(&sys, proto.get());
    Built(c);
    // The box reaches back from the host's x and up from its z: 1 - 0.5 / 2 = 0.75 and 3 + 0.4 / 2
    // = 3.2. Top and bottom points lie on the front face, hence x = 1 for both.
    ExpectNear(c->Get_CenterPoint(), T3Vector{0.75, 2, 3.2});
    ExpectNear(c->Get_TopPoint(), T3Vector{1, 2, 3.4});
    ExpectNear(c->Get_BottomPoint(), T3Vector{1, 2, 3});
    // The host's y of 2 plus half the width, 0.6 / 2, gives 2.3.
    EXPECT_NEAR(c->Get_MaxDistance_Vert(), 2.3, 1e-12);
    // Side view corners are counted from 1, so index 0 is a range error and not the first corner.
    EXPECT_THROW(c->Get_SideViewCoord(0), ERangeError);
    ExpectNear(c->Get_SideViewCoord(1), T2Vector{1 * 1 + 0, 3.4}); // offset (P.x, P.z) + local (0, 0.4)
    TRayRec ray;
    // A plain cabinet has no laser ray and asserts when asked for one. The radiation ray asked for
    // next does exist and fills the same record.
    EXPECT_THROW(c->Get_LaserRay(ray), EAssertionFailed);
    c->Get_RadRay(ray);
    ExpectNear(ray.N, T3Vector{1, 0, 0});
}

TEST(DrawSpeaker, VerticalRotationLiftsTheFront)
{
    TTestSystem sys;
    auto proto = BoxProduct(0.6, 0.4, 0.5);
    auto c = std::make_unique<TBoxCabinet>(&sys, proto.get(), 3); // hanging: front top corner at (0, 0)
    Built(c);
    // Moving the cabinet off the origin first makes the centre of the following rotation visible:
    // turned about its own corner, that corner would stay at (1, 0).
    c->Calc_Translate(0, kptd_Vector, {1, 0, 0});
    ExpectNear(c->Get_SideViewCoord(1), T2Vector{1, 0});
    // The turn is about the origin, and a positive angle lifts the front: corner (1, 0) goes to
    // (0, 1) and the axis from +x to +z. The upper coverage edge then stands at 90 + 5 = 95
    // degrees, whose cosine is -sin 5 and whose sine is cos 5.
    c->Calc_Rotate_Vert(90);
    ExpectNear(c->Get_RadNormal().P1, T3Vector{0, 0, 1});
    ExpectNear(c->Get_SideViewCoord(1), T2Vector{0, 1});
    // the edges of the 10 degree vertical coverage turn with it
    ExpectNear(c->Get_RadNormalTop(), T3Vector{-std::sin(5 * WConst::DegToRad), 0, std::cos(5 * WConst::DegToRad)});
}

TEST(DrawSpeaker, AxialRotationKeepsTheMountingEdge)
{
    struct Case
    {
        const char* Name;
        TKPVertTypes Mount;
        double RotCab, RotHorn;
        bool OnlyCab, OnlyHorn;
        double ZMin, ZMax;   // of the box afterwards (0 .. 0.3 before)
        T3Vector Lateral;    // the lateral axis afterwards
    };
    const double h = std::sqrt(0.5);
    // The box is 0.6 wide and 0.3 high, so a quarter turn makes it 0.6 high, and the mounting type
    // decides which height is kept: 0 at the bottom, 0.3 at the top, or the middle at 0.15, which
    // gives -0.15 to 0.45. The last two rows separate box and radiation: the box turns by 90 in
    // both, while the lateral axis stays put for "cabinet only" and turns by the horn's 45 alone
    // for "horn only".
    const Case cases[] = {
        {"bottom edge stays", kdm_Bottom, 90, 0, false, false, 0, 0.6, {0, 0, 1}},
        {"top edge stays", kdm_Top, 90, 0, false, false, -0.3, 0.3, {0, 0, 1}},
        {"centred", kdm_Center, 90, 0, false, false, -0.15, 0.45, {0, 0, 1}},
        {"no turn", kdm_Bottom, 0, 0, false, false, 0, 0.3, {0, 1, 0}},
        {"cabinet only", kdm_Bottom, 90, 0, true, false, 0, 0.6, {0, 1, 0}},
        {"horn only", kdm_Bottom, 90, 45, false, true, 0, 0.6, {0, h, h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestSystem sys;
        auto proto = BoxProduct(0.6, 0.3, 0.5);
        auto cab = std::make_unique<TBoxCabinet>(&sys, proto.get());
        // The mounting type has to be set before the axial rotation, which uses it to choose the
        // height that stays where it was.
        Built(cab).Set_VertMountingType(c.Mount);
        cab->Calc_Rotate_Axial(c.RotCab, c.RotHorn, c.OnlyCab, c.OnlyHorn);
        TMinMaxRec x, y, z;
        BoxExtents(cab->Get_Vertices(), x, y, z);
        EXPECT_NEAR(z.min, c.ZMin, 1e-12);
        EXPECT_NEAR(z.max, c.ZMax, 1e-12);
        ExpectNear(cab->Get_RadNormal().P2, c.Lateral, 1e-12);
    }
}

TEST(DrawSpeaker, LineArrayFanSpansTheHorizontalCoverage)
{
    struct Case
    {
        const char* Name;
        bool Table;
        double From, Step;
    };
    // Thirteen directions leave twelve steps, and 12 * 7.5 = 90 degrees in both cases. The table's
    // pair (30, 60) is lopsided and runs from -30 to +60, while a 90 degree device is split
    // evenly, from -45 to +45.
    for (const Case& c : {Case{"coverage table (30, 60)", true, -30, 7.5}, Case{"directivity device 90", false, -45, 7.5}}) {
        SCOPED_TRACE(c.Name);
        TTestSystem sys;
        auto proto = BoxProduct(0.6, 0.3, 0.5);
        // The two sources of the coverage: a left and right pair in the table, or a directivity
        // device whose total angle is halved to each side.
        if (c.Table) proto->FRadiation.CoverageHorizArr[0] = {30, 60};
        else proto->FRadiation.XPR = 120, proto->FRadiation.Dispersion.Phi = 90;
        auto cab = std::make_unique<TBoxCabinet>(&sys, proto.get());
        Built(cab).Setup_RadCovAngles(false, 0, 0);
        const T3VectorVector& fan = cab->Get_RadCovCone();
        ASSERT_EQ(fan.size(), 13u);
        for (size_t i = 0; i < fan.size(); ++i) {
            const double a = (c.From + double(i) * c.Step) * WConst::DegToRad;
            ExpectNear(fan[i], T3Vector{std::cos(a), std::sin(a), 0}, 1e-12);
        }
        // turned with the cabinet
        cab->Setup_RadCovAngles(false, 0, 90);
        // The left edge is the first direction of the fan, turned by the cabinet's 90 degrees. For
        // the table -30 + 90 = 60 degrees, which is (0.5, 0.866); for the device -45 + 90 = 45
        // degrees.
        ExpectNear(cab->Get_RadCovCone_Lyn(dtLeft), T3Vector{std::sin(-c.From * WConst::DegToRad),
                                                             std::cos(c.From * WConst::DegToRad), 0}, 1e-12);
    }
}

TEST(DrawSpeaker, SingleConeOpensAtTheBeamWidthAngle)
{
    TTestSystem sys;
    auto proto = BoxProduct(0.6, 0.3, 0.5);
    auto cab = std::make_unique<TBoxCabinet>(&sys, proto.get());
    Built(cab);
    // One angle is too few to open a cone, so the 13 directions of the fan the cabinet already
    // holds must survive the call.
    sys.Beamwidth = {60};
    cab->Setup_RadCovAngles(true, 0, 0);
    EXPECT_EQ(cab->Get_RadCovCone().size(), 13u); // fewer than two angles: unchanged
    // Four angles give five points: the axis first, then one point per angle in the order +y, +z,
    // -y, -z, on the plane one unit ahead. The fourth angle is past 90 degrees, where the tangent
    // turns negative and would flip the point to the other side, so it is limited to
    // MaxCoverageConeAngle.
    sys.Beamwidth = {60, 60, 60, 120};
    cab->Setup_RadCovAngles(true, 0, 0);
    const T3VectorVector& cone = cab->Get_RadCovCone();
    ASSERT_EQ(cone.size(), 5u);
    const double r = std::tan(60 * WConst::DegToRad); // a 60 degree beam is drawn at 60 degrees
    ExpectNear(cone[0], T3Vector{1, 0, 0});
    ExpectNear(cone[1], T3Vector{1, r, 0}, 1e-12);
    ExpectNear(cone[2], T3Vector{1, 0, r}, 1e-12);
    ExpectNear(cone[3], T3Vector{1, -r, 0}, 1e-12);
    ExpectNear(cone[4], T3Vector{1, 0, -std::tan(MaxCoverageConeAngle * WConst::DegToRad)}, 1e-9);
    EXPECT_EQ(cab->Get_RadCovCone_NumPoint_Single(), 4);
    int32_t index = 0;
    T3Vector p;
    ASSERT_TRUE(cab->Get_RadCovCone_Single(0, index, p));
    ExpectNear(p, cone[1]);
    // The index is advanced before it is used, so 0 yields cone[1] and the axis is skipped. From 4
    // it moves to 5, past the last point: the call returns false but the index has still changed.
    index = 4;
    EXPECT_FALSE(cab->Get_RadCovCone_Single(0, index, p));
    EXPECT_EQ(index, 5);
    // Started from -1, the right-hand query gives the last cone point, cone[4]. The wider
    // tolerance allows for the steep tangent of the limited angle.
    index = -1;
    ASSERT_TRUE(cab->Get_RadCovConeRight(index, p));
    ExpectNear(p, cone[4], 1e-9);
}

TEST(DrawSpeaker, TopMarkerHangsBelowTheMarkerPosition)
{
    TTestSystem sys;
    // The marker position lies at 0.95 of the height, so dividing by 0.95 puts it at exactly 0.5.
    // The tip is then 0.015 below it, and the base another 0.03 lower and 0.015 to each side.
    auto proto = BoxProduct(0.6, 0.5 / 0.95, 0.5); // marker position (0, 0, 0.5)
    auto cab = std::make_unique<TBoxCabinet>(&sys, proto.get());
    cab->Set_TopMarker_Show(true);
    Built(cab);
    const T3VectorVector& m = cab->Get_TopMarker();
    ASSERT_EQ(m.size(), 3u);
    ExpectNear(m[0], T3Vector{0, 0, 0.485}, 1e-12);
    ExpectNear(m[1], T3Vector{0, -0.015, 0.455}, 1e-12);
    ExpectNear(m[2], T3Vector{0, 0.015, 0.455}, 1e-12);
}

TEST(DrawSpeaker, OnAxisResponseAndDeviceFactors)
{
    TTestSystem sys;
    auto proto = BoxProduct(0.6, 0.3, 0.5);
    // Calc_Vertices is not called in this test: the on-axis response and the device factors do not
    // depend on the box geometry.
    TBoxCabinet cab(&sys, proto.get());
    EXPECT_NEAR(cab.Get_OnAxisFrequResponse(1000, true, true), 0.56167, 1e-5);
    EXPECT_DOUBLE_EQ(cab.Get_OnAxisFrequResponse(1000, false, false), 1);
    // The levels are in dB and the result is an amplitude: 10^(-6 / 20) is about 0.501. The
    // cabinet already exists at this point, so the response has to read the product's table at
    // each call and not keep a copy.
    proto->FAdjustments.Levels_Eq[0].fill(-6);
    EXPECT_NEAR(cab.Get_OnAxisFrequResponse(1000, false, false), std::pow(10, -6 / 20.0), 1e-12);
    cab.FXPRIndex = 99; // no such level table: the first, not a range error
    EXPECT_NEAR(cab.Get_OnAxisFrequResponse(1000, false, false), std::pow(10, -6 / 20.0), 1e-12);
    TKPSetup setup;
    setup.FIsValid = true;
    setup.FFrequRange = {100, 20000};
    TKPDrawSpeakerBase withSetup(&sys, proto.get(), &setup);
    // 100 Hz is the lower limit of the setup's range, where the amplitude is down to half: about
    // 0.501 / 2 = 0.251.
    EXPECT_NEAR(withSetup.Get_OnAxisFrequResponse(100, false, false), std::pow(10, -6 / 20.0) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(cab.Get_XPR_Ampl(8000.0), 1); // no directivity device
    EXPECT_DOUBLE_EQ(cab.Get_IndividualCardio_Distance(), 0);
}

TEST(DrawSpeaker, DirectivityAnswersForEveryPointAndNeverRaises)
{
    TTestSystem sys;
    sys.Pos.P = {1, 2, 3};
    struct Case
    {
        const char* Name;
        TKPProtoSpeaker* Proto;
    };
    auto simulated = BoxProduct(0.6, 0.3, 0.5);
    // One product for each source of directivity data, because each takes its own way through the
    // lookup.
    const Case cases[] = {{"balloon (K12)", CatalogueSpeaker("K12")},
                          {"directivity curves (XQ18)", CatalogueSpeaker("XQ18")},
                          {"simulated", simulated.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Proto, nullptr);
        TBoxCabinet cab(&sys, c.Proto);
        cab.Calc_Vertices();
        const T3Vector p0 = cab.Get_RadPointBase();
        const double front = cab.Get_Directivity(1000, Add3Vector(p0, {10, 0, 0}), 0, false, false);
        const double side = cab.Get_Directivity(1000, Add3Vector(p0, {0, 10, 0}), 0, false, false);
        EXPECT_GT(front, 0.5);
        // The small allowance lets a source that radiates equally to front and side pass.
        EXPECT_LE(side, front + 1e-9);
        // Points that give no usable direction: the source point itself, an offset so small that
        // its square underflows to zero, and a NaN coordinate. Together with frequency 0 and an
        // impossible data set index they must still return a value; which value is not checked.
        for (const T3Vector& q : {p0, Add3Vector(p0, {0, 0, 1e-200}), T3Vector{NAN, 0, 0}}) {
            double d = -1;
            EXPECT_NO_THROW(d = cab.Get_Directivity(1000, q, 0, false, false));
            EXPECT_NO_THROW(cab.Get_Directivity(0, q, INT32_MIN, true, false));
            (void)d;
        }
        // behind an infinite baffle nothing arrives
        EXPECT_EQ(cab.Get_Directivity(1000, Add3Vector(p0, {-1, 0, 0}), 0, false, true), 0);
    }
}

TEST(DrawSpeaker, DirectivityOfAllBandsEqualsTheSingleLookups)
{
    TTestSystem sys;
    sys.Pos.P = {1, 2, 3};
    auto simulated = BoxProduct(0.6, 0.3, 0.5);
    TKPProtoSpeaker* k12 = CatalogueSpeaker("K12");
    const struct
    {
        const char* Name;
        TKPProtoSpeaker* Proto;
    } cases[] = {{"balloon (K12)", k12}, {"directivity curves (XQ18)", CatalogueSpeaker("XQ18")},
                 {"simulated", simulated.get()}};
    const std::vector<double> frequs = {10, 31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 40000};
    // The band lookups write through a bare pointer, one value per frequency, so this buffer must
    // be as long as the frequency list.
    std::vector<double> out(frequs.size());
    // the balloon levels become amplitudes through an exponential of the
    // lookup's own, a few units in the last place from std::exp
    auto same = [](double expected) { return 1e-14 * std::fabs(expected); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Proto, nullptr);
        TBoxCabinet cab(&sys, c.Proto);
        cab.Calc_Vertices();
        // Tilting and turning the cabinet makes its axes differ from the world's, so a lookup that
        // forgot to bring the point into the cabinet's own frame would show. The radiation point
        // is read only after both turns.
        cab.Calc_Rotate_Vert(-7);
        cab.Calc_Rotate_Horiz(20);
        const T3Vector p0 = cab.Get_RadPointBase();
        const T3Vector points[] = {Add3Vector(p0, {10, 0, 0}), Add3Vector(p0, {3, 4, -2}), Add3Vector(p0, {0, -5, 0}),
                                   Add3Vector(p0, {-6, 1, 1}), Add3Vector(p0, {0, 0, 8}),  Add3Vector(p0, {0, 0, -8}),
                                   p0};
        for (int32_t set : {0, -1})
            for (bool ib : {false, true}) {
                // A lookup is prepared for one product, one data set and one list of frequencies.
                // The point and the baffle switch are given per query, so one lookup serves the
                // whole list of points.
                const TKPDirectivityBands bands(c.Proto, set, frequs);
                for (const T3Vector& q : points) {
                    cab.Get_Directivity_Bands(bands, q, false, ib, out.data());
                    // The tolerance is relative, so where the single lookup gives 0, as behind the
                    // infinite baffle, the band lookup must give exactly 0 too.
                    for (size_t b = 0; b < frequs.size(); ++b)
                        EXPECT_NEAR(out[b], cab.Get_Directivity(frequs[b], q, set, false, ib),
                                    same(cab.Get_Directivity(frequs[b], q, set, false, ib)))
                            << "set " << set << " ib " << ib << " f " << frequs[b] << " at " << q.x << " " << q.y
                            << " " << q.z;
                }
            }
        // the line-array query reads the cabinet's own data set
        const TKPDirectivityBands own(c.Proto, cab.Get_XPRIndex(), frequs);
        // Prepared for the data set after the cabinet's own. The line-array query takes no set
        // argument, so it must notice the mismatch and still answer for the cabinet's set.
        const TKPDirectivityBands other(c.Proto, cab.Get_XPRIndex() + 1, frequs);
        for (const TKPDirectivityBands* bands : {&own, &other}) {
            cab.Get_Directivity_LynArray_Bands(*bands, points[1], out.data());
            for (size_t b = 0; b < frequs.size(); ++b)
                EXPECT_NEAR(out[b], cab.Get_Directivity_LynArray(frequs[b], points[1]),
                            same(cab.Get_Directivity_LynArray(frequs[b], points[1])));
        }
        // a lookup prepared for another product is answered band by band
        const TKPDirectivityBands foreign(c.Proto == k12 ? simulated.get() : k12, 0, frequs);
        cab.Get_Directivity_Bands(foreign, points[1], false, false, out.data());
        // Exact equality is asked for here, without the allowance used above, since the band by
        // band answer comes from the single lookup itself.
        for (size_t b = 0; b < frequs.size(); ++b)
            EXPECT_EQ(out[b], cab.Get_Directivity(frequs[b], points[1], 0, false, false));
    }
}

TEST(DrawSpeaker, BeamTargetsAndStepsBetweenNeighbours)
{
    TTestSystem sys;
    auto proto = BoxProduct(0.6, 0.3, 0.5);
    TObjListOf<TKPDrawSpeakerBase> list;
    auto* a = list.AddNew<TBoxCabinet>(&sys, proto.get());
    auto* b = list.AddNew<TBoxCabinet>(&sys, proto.get());
    auto* c = list.AddNew<TBoxCabinet>(&sys, proto.get());
    auto* d = list.AddNew<TBoxCabinet>(&sys, proto.get());
    // -1 stands for "no value", here for a beam without a target and below for a step that cannot
    // be measured.
    EXPECT_EQ(a->Get_RadBeamLength(), -1);
    a->Set_RadBeamVenue(kprt_Audience, {10, 0, 0});
    b->Set_RadBeamVenue(kprt_Audience, {13, 4, 0});
    c->Set_RadBeamVenue(kprt_Plane, {20, 0, 0});
    d->Set_RadBeamVenue(kprt_Audience, {21, 0, 0});
    EXPECT_NEAR(a->Get_RadBeamLength(), 10, 1e-12);
    // A step is measured only to the cabinet directly before, and only if both beams end on an
    // audience. From a to b it is (3, 4, 0), so 5. The first has no predecessor, c ends on a
    // plane, and d follows c, so it gets none although b, further back, also hits an audience.
    DrawSpeakers_Calc_RadSteps(list);
    EXPECT_EQ(a->Get_RadBeamVenue_Distance(), -1);
    EXPECT_NEAR(b->Get_RadBeamVenue_Distance(), 5, 1e-12);
    EXPECT_EQ(c->Get_RadBeamVenue_Distance(), -1);
    EXPECT_EQ(d->Get_RadBeamVenue_Distance(), -1);
    a->Reset_RadBeamVenue();
    EXPECT_FALSE(a->IsRadBeamValid());
}

TEST(DrawSpeaker, MutedCabinetWithFacesDrawsOutlinesOnly)
{
    const TGlobalGuard skeleton(ShowSpeakerSkeleton, false);
    TTestSystem sys;
    TKPProtoSpeaker* k12 = CatalogueSpeaker("K12");
    ASSERT_NE(k12, nullptr);
    ASSERT_NE(k12->FCaseFaceData, nullptr);
    TBoxCabinet cab(&sys, k12);
    cab.Setup_CaseVertices(0, 0, false, false);
    cab.Calc_Vertices();
    ASSERT_GT(cab.Get_NumCaseFaces(), 0);
    // Counts the recorded commands of one kind and argument; the comparison adds 1 or 0. The
    // drawing goes into a list, so no window or GL context is needed.
    const auto count = [](const TGLDrawList& l, TGLDrawCmdTypes k, uint32_t arg) {
        int n = 0;
        for (const TGLDrawCmd& c : l.Get_Commands()) n += c.Kind == k && c.Arg == arg;
        return n;
    };
    const auto lineWidth = [](const TGLDrawList& l, double w) {
        for (const TGLDrawCmd& c : l.Get_Commands())
            if (c.Kind == gdc_LineWidth && std::fabs(c.V[0] - w) < 1e-12) return true;
        return false;
    };
    TGLDrawList live, muted;
    cab.GLDraw_Speaker(live, 0, {kps_RadBeams}, false, false);
    cab.GLDraw_Speaker(muted, 0, {kps_RadBeams}, true, false);
    EXPECT_EQ(count(live, gdc_Primitive, glp_Polygon), 2 * cab.Get_NumCaseFaces()); // outlines, then filled
    EXPECT_EQ(count(muted, gdc_Primitive, glp_Polygon), cab.Get_NumCaseFaces());
    EXPECT_TRUE(lineWidth(live, 0.1));   // the radiation axis
    // The beams were asked for in both calls, so the missing axis line is due to muting alone.
    EXPECT_FALSE(lineWidth(muted, 0.1));

    // without case data: the textured box
    auto proto = BoxProduct(0.6, 0.3, 0.5);
    TBoxCabinet plain(&sys, proto.get());
    plain.Calc_Vertices();
    TGLDrawList box;
    plain.GLDraw_Speaker(box, 0, {}, false, false);
    EXPECT_EQ(count(box, gdc_BindTexture, kgt_ArrayFront), 1);
    EXPECT_EQ(count(box, gdc_Enable, glc_Texture2D), 1);
    ASSERT_FALSE(box.Get_TexCoords().empty());
}

TEST(DrawSpeaker, DXFHoldsTheCaseFacesOnly)
{
    TTestSystem sys;
    // The double space is deliberate: the name must appear in the DXF text with a single one.
    sys.Set_NameStr(QStringLiteral("Main  L"));
    TKPProtoSpeaker* k12 = CatalogueSpeaker("K12");
    TKPProtoSpeaker* xq18 = CatalogueSpeaker("XQ18");
    ASSERT_TRUE(k12 && xq18);
    TBoxCabinet faces(&sys, k12), edges(&sys, xq18);
    for (TBoxCabinet* c : {&faces, &edges}) {
        c->Setup_CaseVertices(0, 0, false, false);
        c->Calc_Vertices();
    }
    // Makes sure that the second cabinet does have case edges. Otherwise its empty DXF output
    // would prove nothing.
    ASSERT_GT(edges.Get_NumCaseEdgeVertices(), 0);
    QStringList sl, none;
    faces.DXFDraw(sl);
    edges.DXFDraw(none);
    EXPECT_TRUE(none.isEmpty());
    ASSERT_GT(sl.size(), 6);
    // DXF text comes in pairs, a group code followed by its value, so the values stand at the odd
    // positions. The output is one complete section and ends with ENDSEC, without an end-of-file
    // mark.
    EXPECT_EQ(sl[1], QStringLiteral("SECTION"));
    EXPECT_EQ(sl[3], QStringLiteral("ENTITIES"));
    EXPECT_EQ(sl.last(), QStringLiteral("ENDSEC"));
    EXPECT_TRUE(sl.contains(QStringLiteral("Main L")));
}
