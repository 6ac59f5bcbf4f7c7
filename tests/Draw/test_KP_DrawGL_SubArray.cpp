// Sub arrays (columns and floor rows, spacing, turning, reverse mounting,
// steering) and the cardioid sub group.
#include "KP_DrawGL_SubArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "Platform/Exception.h"
#include "W_Math0.h"
#include "W_Math2.h"

#include "DrawTestSystem.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adds a sub array element to the given system and sets it up from catalogue products. The tests
// take a fresh system for each array, so that position, angles and steering do not carry over.
// These have to be set in the system before this call, since Setup builds the cabinets from them.
TKPDrawGL_LynArray_Subs& Subs(TTestSystem& aSys, const char* aArray, int aN, int aRows, double aSampling,
                              double aTurn = 0, const TKPIndividualCardioTypeMatrix& aMatrix = {})
{
    auto& arr = Element<TKPDrawGL_LynArray_Subs>(aSys);
    arr.Setup(CatalogueProduct<TKPProtoLynArray>(aArray), CatalogueSpeaker("QRT_Sub_R118"), aN, aRows, aTurn, 0,
              aSampling, aMatrix, true, false, nullptr);
    return arr;
}

} // namespace

TEST(SubArray, ChainsByKindAndSamplingDistance)
{
    TKPProtoSpeaker* sub = CatalogueSpeaker("QRT_Sub_R118");
    const T3DimRec dim = sub->GetCabinetDim(false);
    struct Case
    {
        const char* Name;
        const char* Array;
        double Sampling;
        TLynSubArrayTypes Kind;
        T3Vector Step;   ///< from one sub's reference point to the next
    };
    // The sampling distance is the pitch from one sub to the next, not the gap between boxes: 0.8
    // gives a step of exactly 0.8 whatever the box height. With 0 the step is the box's own height
    // or width. Only the flown column grows downwards.
    const Case cases[] = {
        {"flown, touching", "QRT_Subs_Flown", 0, hwst_VertFlown, {0, 0, -dim.H}},
        {"flown, 0.8 apart", "QRT_Subs_Flown", 0.8, hwst_VertFlown, {0, 0, -0.8}},
        {"stacked, touching", "QRT_Subs_Stacked", 0, hwst_VertStacked, {0, 0, dim.H}},
        {"floor row, touching", "QRT_Subs_Horiz", 0, hwst_HorizStacked, {0, dim.W, 0}},
        {"floor row, 1.0 apart", "QRT_Subs_Horiz", 1.0, hwst_HorizStacked, {0, 1.0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestSystem sys;
        const TKPDrawGL_LynArray_Subs& arr = Subs(sys, c.Array, 4, 1, c.Sampling);
        ASSERT_EQ(arr.Get_SubArrayType(), c.Kind);
        ASSERT_EQ(arr.Get_NumDrawSpeakers(), 4);
        // Each kind is measured at the point it is placed by: a flown sub at its top, a stacked
        // one at its bottom, a floor row at the front bottom left corner. That is why the first
        // sub's point must equal the system position.
        const auto ref = [&](int i) {
            const TKPDrawSpeakerBase& s = *arr.Get_DrawSpeaker(i);
            switch (c.Kind) {
            case hwst_VertFlown: return s.Get_TopPoint();
            case hwst_VertStacked: return s.Get_BottomPoint();
            default: return s.Get_Vertex(ver_FrontBottomLeft);
            }
        };
        ExpectNear(ref(0), sys.Pos.P, 1e-12);
        for (int i = 0; i + 1 < 4; ++i) ExpectNear(Sub3Vector(ref(i + 1), ref(i)), c.Step, 1e-12);
    }
}

TEST(SubArray, StackedRowsAndTurnedRow)
{
    TKPProtoSpeaker* sub = CatalogueSpeaker("QRT_Sub_R118");
    const T3DimRec dim = sub->GetCabinetDim(false);
    TTestSystem sys;
    const TKPDrawGL_LynArray_Subs& rows = Subs(sys, "QRT_Subs_Horiz", 3, 2, 0);
    ASSERT_EQ(rows.Get_NumDrawSpeakers(), 6);
    EXPECT_NEAR(rows.Get_Sub(0)->Get_Vertex(ver_FrontBottomLeft).z, 0, 1e-12);
    EXPECT_NEAR(rows.Get_Sub(3)->Get_Vertex(ver_FrontBottomLeft).z, dim.H, 1e-12);
    // Subs are numbered row by row: with three to a row, number 3 is the first of the upper row,
    // so its row is 1 and its index within the row starts again at 0.
    EXPECT_EQ(rows.Get_Sub(3)->Get_StackedRow(), 1);
    EXPECT_EQ(rows.Get_Sub(3)->Get_Index(), 0);

    TTestSystem turned;
    // A quarter turn swaps width and depth on the floor, but the radiation direction keeps
    // pointing to the front: only the box is turned.
    const TKPDrawGL_LynArray_Subs& row = Subs(turned, "QRT_Subs_Horiz", 3, 1, 0, 90);
    for (int i = 0; i < 3; ++i) {
        const T3Vector size = BoxSize(row.Get_Sub(i)->Get_Vertices());
        EXPECT_NEAR(size.x, dim.W, 1e-9) << i;   // the side faces the front
        EXPECT_NEAR(size.y, dim.D, 1e-9) << i;
        ExpectNear(row.Get_Sub(i)->Get_RadNormal().P1, T3Vector{1, 0, 0}, 1e-12);
    }
    // each next sub is placed on the pivot corner of the turned sub before it
    for (int i = 0; i + 1 < 3; ++i) {
        const TKPEdgeRec& e = row.Get_Sub(i)->Get_TranslateVertices();
        EXPECT_EQ(e.V1, ver_FrontBottomLeft);
        const T3Vector pivot = row.Get_Sub(i)->Get_Vertex(e.V1);
        // The first sub starts at the origin, so the shift of a corner against the same corner of
        // sub 0 equals the position of the pivot before it. Two opposite corners are compared so
        // that a difference in orientation would show as well.
        for (TKPVertexTypes k : {ver_FrontTopLeft, ver_BackBottomRight})
            ExpectNear(Sub3Vector(row.Get_Sub(i + 1)->Get_Vertex(k), row.Get_Sub(0)->Get_Vertex(k)), pivot, 1e-9);
    }
}

TEST(SubArray, ReverseMountingMatrixAndErrors)
{
    TTestSystem sys;
    const TKPDrawGL_LynArray_Subs& arr =
        Subs(sys, "QRT_Subs_Stacked", 3, 1, 0, 0, {{inc_FR, inc_BA, inc_FR}});
    ASSERT_TRUE(arr.Get_HasICTMat());
    const TKPDrawSpeakerBase& back = *arr.Get_DrawSpeaker(1);
    ASSERT_TRUE(back.IsReverseMounted());
    // the next sub stands on the reversed box's back top edge, on the front line
    const T3Vector bottom2 = arr.Get_DrawSpeaker(2)->Get_BottomPoint();
    // A reversed box has its back at the front line, x = 0. Its back top edge therefore carries
    // the next sub, which keeps the fronts of the column flush.
    ExpectNear(bottom2, Mid3Vector(back.Get_Vertex(ver_BackTopLeft), back.Get_Vertex(ver_BackTopRight)), 1e-9);
    EXPECT_NEAR(bottom2.x, 0, 1e-9);
    struct Sibling
    {
        int Index, Nr;
    };
    // Only the reversed sub gets a count, its two forward-facing siblings; the forward ones get 0.
    // Both outputs start with values other than those expected, so a call that left them untouched
    // would fail.
    for (const Sibling& s : {Sibling{0, 0}, Sibling{1, 2}, Sibling{2, 0}}) {
        int32_t nr = -1;
        THorizVertTypes hv = hv_Vert;
        arr.NumNonReverseMountedSiblings(s.Index, nr, hv);
        EXPECT_EQ(nr, s.Nr) << s.Index;
        EXPECT_EQ(hv, hv_Horiz);
    }
    // a matrix of another length gives every sub its first entry
    TTestSystem other;
    const TKPDrawGL_LynArray_Subs& all = Subs(other, "QRT_Subs_Stacked", 3, 1, 0, 0, {{inc_BA}});
    EXPECT_FALSE(all.Get_HasICTMat());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(all.Get_DrawSpeaker(i)->IsReverseMounted()) << i;

    struct Bad
    {
        const char* Name;
        TKPIndividualCardioTypeMatrix Matrix;
    };
    // An empty row has no first entry to fall back on, and two rows of subs need two matrix rows.
    // Both are range errors, and the element must be left without cabinets, not half filled.
    for (const Bad& b : {Bad{"empty first row", {{}}}, Bad{"missing second row", {{inc_FR, inc_FR, inc_FR}}}}) {
        SCOPED_TRACE(b.Name);
        TTestSystem bad;
        auto& e = Element<TKPDrawGL_LynArray_Subs>(bad);
        EXPECT_THROW(e.Setup(CatalogueProduct<TKPProtoLynArray>("QRT_Subs_Horiz"), CatalogueSpeaker("QRT_Sub_R118"),
                             3, 2, 0, 0, 0, b.Matrix, true, false, nullptr),
                     ERangeError);
        EXPECT_EQ(e.Get_NumDrawSpeakers(), 0);
    }
}

TEST(SubArray, LaserRayRigAnglesAndSteering)
{
    TTestSystem sys;
    sys.Pos.P = {0, 0, 8};
    sys.Pos.A = {-3, 90, 0};
    sys.Steering = 10;
    const TKPDrawGL_LynArray_Subs& arr = Subs(sys, "QRT_Subs_Flown", 3, 1, 0);
    TRayRec ray;
    // The ray starts at the hanging point and follows the top sub's mechanical axis, so the
    // steering of 10 degrees does not enter it.
    arr.Get_LaserRay(ray);
    ExpectNear(ray.P, sys.Pos.P);
    ExpectNear(ray.N, arr.Get_TopSpeaker()->Get_RadNormal().P1);
    TLynRigAngleArr ras;
    arr.Get_RigAngles(ras);
    // The first rig angle is the vertical tilt of the array; the horizontal 90 does not appear
    // among the angles checked.
    EXPECT_EQ(ras[0], -3);
    EXPECT_EQ(ras[1], 0);
    // the steering turns the direction up in the array's own vertical plane
    const T3Vector d = arr.Get_Sub(0)->Get_RadPointDir();
    const T3Vector n = arr.Get_Sub(0)->Get_RadNormal().P1;
    EXPECT_NEAR(Length3Vector(d), 1, 1e-12);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
    // hence the clamp. An angle of 10 alone would also fit a sideways turn, so the azimuths are
    // compared next.
    EXPECT_NEAR(std::acos(std::clamp(Dot3Vector(d, n), -1.0, 1.0)) * WConst::RadToDeg, 10, 1e-9);
    EXPECT_NEAR(std::atan2(d.y, d.x), std::atan2(n.y, n.x), 1e-9);
}

TEST(CardioSub, SubsSideBySideSomeFacingBack)
{
    auto* proto = CatalogueProduct<TKPProtoCardioSub>("CardioSub_S118");
    // The positions below rest on this width. Two subs stand at 0.6 / 2 + 0.012 = 0.312 to each
    // side, three at a pitch of 0.6 + 0.012 = 0.612, numbered from +y to -y.
    ASSERT_NEAR(proto->FProtoSpeaker->Get_Width(), 0.6, 1e-12);
    struct Case
    {
        const char* Name;
        TCardioSubTypes Type;
        std::vector<double> Y;
        std::vector<bool> Back;
        int RayFrom;   ///< -1: midway between subs 0 and 1
    };
    const Case cases[] = {
        {"one", cst_Omni1, {0}, {false}, 0},
        {"two, right one back", cst_Cardio2_SBSR, {0.312, -0.312}, {false, true}, -1},
        {"two, left one back", cst_Cardio2_SBSL, {0.312, -0.312}, {true, false}, -1},
        {"three, middle back", cst_Cardio3, {0.612, 0, -0.612}, {false, true, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestSystem sys;
        auto& arr = Element<TKPDrawGL_CardioSub>(sys);
        arr.Setup(proto, c.Type, nullptr);
        ASSERT_EQ(arr.Get_NumDrawSpeakers(), int(c.Y.size()));
        for (size_t i = 0; i < c.Y.size(); ++i) {
            const TKPDrawSpeakerBase& s = *arr.Get_DrawSpeaker(int(i));
            EXPECT_NEAR(s.Get_RadPointBase().y, c.Y[i], 1e-12) << i;
            EXPECT_EQ(s.IsReverseMounted(), c.Back[i]) << i;
        }
        TRayRec ray;
        arr.Get_LaserRay(ray);
        ExpectNear(ray.N, T3Vector{1, 0, 0}, 1e-12);
        // With two subs the ray starts halfway between them, at y = 0, and with three at the
        // middle one, although that one faces back. Its direction stays +x in each case.
        const T3Vector from = c.RayFrom < 0 ? Mid3Vector(arr.Get_DrawSpeaker(0)->Get_RadPointBase(),
                                                         arr.Get_DrawSpeaker(1)->Get_RadPointBase())
                                            : arr.Get_DrawSpeaker(c.RayFrom)->Get_RadPointBase();
        ExpectNear(ray.P, from, 1e-12);
    }
}
