// The line array: cabinets of the shipped catalogue hung one from the other
// (flown) or stood one on the other (stacked), the rig chain, the laser
// ray, the radiation vectors, the rig-angle lists and what the array draws.
#include "KP_DrawGL_LynArray.h"
#include "KP_DrawGL_Utils.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The tilt of a cabinet from its main axis, degrees.
double Tilt(const TKPDrawSpeakerBase& s)
{
    // The radiation normal stands for the cabinet's axis. Dividing its height by its horizontal
    // length gives an angle that does not change when the system is turned sideways; downwards is
    // negative.
    const T3Vector e = s.Get_RadNormal().P1;
    return std::atan2(e.z, std::hypot(e.x, e.y)) * WConst::RadToDeg;
}

T3Vector Mid(const TKPDrawSpeakerBase& s, TKPVertexTypes a, TKPVertexTypes b)
{
    return Mid3Vector(s.Get_Vertex(a), s.Get_Vertex(b));
}

} // namespace

// The accumulated angle is a running sum whose sign depends on the mounting. Flown, the joints 0,
// 2, none, 5 give 0, -2, -2, -7; stacked, the same joints give 0, 2, 2, 7. The offset changes sign
// in the same way.
TEST(LynArray, RigChainAccumulatesDownwardsWhenFlownAndUpwardsWhenStacked)
{
    // The values of a joint are the rig flag, angle, offset and mode. The third joint has its flag
    // off and carries nines, so that any use of its values would show up in the results.
    const std::vector<TKPLynRigJointRec> joints = {
        {true, 0, 0.1, 3}, {true, 2, 0.1, 4}, {false, 9, 9, 9}, {true, 5, 0.2, 5}};
    struct Case
    {
        const char* Name;
        bool Flown;
        double Accu[4];
        double Offset;
    };
    for (const Case& c : {Case{"flown", true, {0, -2, -2, -7}, -0.2}, Case{"stacked", false, {0, 2, 2, 7}, 0.2}}) {
        SCOPED_TRACE(c.Name);
        const auto rigs = LynArray_RigChain(c.Flown, joints);
        ASSERT_EQ(rigs.size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(rigs[i].RigAngleAccu, c.Accu[i]);
        // a joint without rig keeps the sum and shows angle 0, mode -1
        EXPECT_EQ(rigs[2].RigAngle, 0);
        EXPECT_EQ(rigs[2].RigOffset, 0);
        EXPECT_EQ(rigs[2].RigAngleMode, -1);
        EXPECT_DOUBLE_EQ(rigs[3].RigOffset, c.Offset);
        EXPECT_EQ(rigs[3].RigAngleMode, 5);
    }
}

// Cabinet angles are relative to the cabinet before: 0, 2, 5 become tilts of 0, 2 and 0 + 2 + 5 =
// 7 degrees, downwards when flown and upwards when stacked. Index 0 is thus the top of a flown
// array but the bottom of a stack.
TEST(LynArray, CabinetsHangFromTheFrontEdgeOfTheOneBefore)
{
    struct Case
    {
        const char* Name;
        bool Stacked;
        double Tilts[3];
    };
    const Case cases[] = {{"flown", false, {0, -2, -7}}, {"stacked", true, {0, 2, 7}}};
    for (const Case& c : cases) {
        // Turning the system sideways must leave the tilts and the joints between cabinets
        // unchanged.
        for (double b : {0.0, 30.0}) {
            SCOPED_TRACE(std::string(c.Name) + (b != 0 ? ", turned" : ""));
            TTestSystem sys;
            sys.Stacked = c.Stacked;
            sys.Pos.P = {1, 2, 8};
            sys.Pos.A.b = b;
            sys.Set_Cabinets(CatalogueSpeaker("K12"), {0, 2, 5});
            const TKPDrawGL_LynArray& arr = sys.Build();
            ASSERT_EQ(arr.Get_NumDrawSpeakers(), 3);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(Tilt(*arr.Get_DrawSpeaker(i)), c.Tilts[i], 1e-9) << i;
            // the first cabinet's reference point is the system position
            const TKPDrawSpeakerBase& first = *arr.Get_TopSpeaker();
            ExpectNear(c.Stacked ? first.Get_BottomPoint() : first.Get_TopPoint(), sys.Pos.P, 1e-12);
            for (int i = 0; i + 1 < 3; ++i) {
                const TKPDrawSpeakerBase& s = *arr.Get_DrawSpeaker(i);
                const TKPDrawSpeakerBase& n = *arr.Get_DrawSpeaker(i + 1);
                // The chain runs in the direction of building: each top carries the next bottom in
                // a stack, each bottom the next top when flown. A wrong pivot would open a gap
                // that grows with the angle.
                if (c.Stacked) ExpectNear(s.Get_TopPoint(), n.Get_BottomPoint(), 1e-12);
                else ExpectNear(s.Get_BottomPoint(), n.Get_TopPoint(), 1e-12);
            }
            // The list returns the angles as they were entered, neither summed nor negated for
            // flown arrays. The entry after the last cabinet reads 0.
            TLynRigAngleArr ras;
            arr.Get_RigAngles(ras);
            EXPECT_EQ(ras[0], 0);
            EXPECT_EQ(ras[1], 2);
            EXPECT_EQ(ras[2], 5);
            EXPECT_EQ(ras[3], 0);
        }
    }
}

TEST(LynArray, ReverseMountedCabinetFacesBackButKeepsTheFrontLine)
{
    TTestSystem sys;
    TKPProtoSpeaker* sub = CatalogueSpeaker("XQ18");
    // The reverse mounting set below needs a speaker with individual cardioid, so the test stops
    // here if the catalogue offers none.
    ASSERT_TRUE(sub && sub->Has_IndividualCardio());
    sys.Set_Cabinets(sub, {0, 0, 0});
    // Set_Cabinets has to come first because it creates the entry changed here, and Build
    // afterwards because it mounts the cabinets from these settings.
    sys.Cabinets[1].Cardio = inc_BA;
    const TKPDrawGL_LynArray& arr = sys.Build();
    const auto* back = arr.Get_DrawSpeaker(1);
    // Once the cabinet is reversed its back edge lies on the array's front line. The next cabinet
    // is therefore expected at the middle of the back bottom edge, where a normal cabinet would
    // offer its front one.
    ASSERT_TRUE(back->IsReverseMounted());
    EXPECT_LT(back->Get_RadNormal().P1.x, 0);
    EXPECT_GT(back->Get_IndividualCardio_Distance(), 0);
    // the cabinet below still hangs on the array's front line x = 0
    ExpectNear(arr.Get_DrawSpeaker(2)->Get_TopPoint(), Mid(*back, ver_BackBottomRight, ver_BackBottomLeft), 1e-12);
    EXPECT_NEAR(arr.Get_DrawSpeaker(2)->Get_TopPoint().x, 0, 1e-12);
}

TEST(LynArray, ChoiceOfTheMiddleCabinet)
{
    // The middle index is n / 2 in whole numbers: 4 and 5 both give 2, and 1 gives 0. An even
    // array thus takes the later of its two middle cabinets.
    for (auto [n, centre] : {std::pair{4, 2}, std::pair{5, 2}, std::pair{1, 0}}) {
        TTestSystem sys;
        sys.Set_Cabinets(CatalogueSpeaker("K10"), std::vector<double>(size_t(n), 1.0));
        const TKPDrawGL_LynArray& arr = sys.Build();
        EXPECT_EQ(arr.Get_CenterSpeaker(), arr.Get_DrawSpeaker(centre)) << n;
        EXPECT_EQ(arr.IsRadCovAnglesSingle(), n == 1);
    }
    // An array without cabinets is a valid state. Queries for a cabinet answer with a null
    // pointer, which callers must expect, and the other queries must still return.
    TTestSystem sys;
    const TKPDrawGL_LynArray& empty = sys.Build();
    EXPECT_EQ(empty.Get_CenterSpeaker(), nullptr);
    EXPECT_EQ(empty.Get_DrawSpeaker(-1), nullptr);
    TRayRec ray;
    // A zero direction marks the missing ray, so a caller must not normalise it unchecked.
    empty.Get_LaserRay(ray);
    ExpectNear(ray.N, T3Vector{});
    T3Vector a, b, c, d;
    // The return value tells whether the four vectors can be used; without cabinets there is
    // nothing to derive them from.
    EXPECT_FALSE(empty.Get_RadVectorsVert(a, b, c, d));
    // The angle is changed after Build and no new setup follows, yet the list below shows it: the
    // array reads this value from the system when asked.
    sys.Pos.A.a = -4;
    TLynRigAngleArr ras;
    empty.Get_RigAngles(ras);
    EXPECT_EQ(ras[0], -4);
    EXPECT_EQ(ras[1], 0);
    ExpectNear(empty.Get_TopPoint(), T3Vector{});
}

TEST(LynArray, LaserRayAndRadiationVectors)
{
    const TGlobalGuard units(UnitType, kpu_Meter);
    TTestSystem sys;
    sys.Pos.P = {0, 0, 10};
    sys.Pos.A.a = -10;
    sys.Set_Cabinets(CatalogueSpeaker("K12"), {0, 3, 3, 3});
    TKPDrawGL_LynArray& arr = sys.Build();
    arr.Set_LaserPointInfinite();
    EXPECT_EQ(arr.Get_LaserPointStr(), QStringLiteral("Laser point: (infinite)"));
    // The laser line starts at the system position of a flown array.
    ExpectNear(arr.Get_LaserPoints().P1, sys.Pos.P);
    // An infinite laser still needs an end point for drawing, and it is placed 30 units along the
    // ray. At 10 degrees down it ends near z = 10 - 30 * sin(10) = 4.79.
    EXPECT_NEAR(Distance3Vector(arr.Get_LaserPoints().P1, arr.Get_LaserPoints().P2), 30, 1e-12);
    EXPECT_LT(arr.Get_LaserPoints().P2.z, 10); // along the first cabinet's axis, 10 degrees down

    T3Vector p0t, p0b, nvt, nvb;
    ASSERT_TRUE(arr.Get_RadVectorsVert(p0t, p0b, nvt, nvb));
    ExpectNear(p0t, arr.Get_TopSpeaker()->Get_RadPointBase());
    ExpectNear(p0b, arr.Get_LastSpeaker()->Get_RadPointBase());
    // The last cabinet is tilted 3 + 3 + 3 = 9 degrees further down than the first, 19 against 10,
    // so the lower limit vector has the smaller z.
    EXPECT_GT(nvt.z, nvb.z);

    sys.Stacked = true;
    sys.Pos.P = {0, 0, 0};
    sys.Pos.A.a = 0;
    // The reference to the array stays in use, but its cabinets have to be set up again before the
    // new mounting, position and angle take effect.
    arr.Setup_FromSystem(sys);
    TRayRec ray;
    arr.Get_LaserRay(ray);
    // In a stack the last cabinet is the highest, so the ray starts there and not at the first
    // cabinet as in the flown case.
    ExpectNear(ray.P, arr.Get_LastSpeaker()->Get_TopPoint());
    EXPECT_GT(ray.N.z, 0); // the top of the stack tilts up by 9 degrees
    ExpectNear(arr.Get_TopPoint(), arr.Get_LastSpeaker()->Get_TopPoint());
}

TEST(LynArray, DrawsUnderOnePickNameWithLaserAndLabel)
{
    const TGlobalGuard skeleton(ShowSpeakerSkeleton, false);
    TTestSystem sys;
    sys.Set_NameStr(QStringLiteral("Main L"));
    sys.Set_Cabinets(CatalogueSpeaker("K12"), {0, 2});
    TKPDrawGL_LynArray& arr = sys.Build();
    // Adds one for each command that loads a pick name, the comparison counting as 0 or 1.
    const auto names = [](const TGLDrawList& l) {
        int n = 0;
        for (const TGLDrawCmd& c : l.Get_Commands()) n += c.Kind == gdc_LoadName;
        return n;
    };
    for (bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "muted" : "live");
        // Muting needs no new setup: the same array is drawn again and must follow the system's
        // current state.
        sys.Mute = mute;
        TGLDrawList list;
        arr.GlDraw(list, 7, {kps_LaserBeams, kps_Labels_Speaker}, dvt_3D, false, true);
        ASSERT_FALSE(list.IsEmpty());
        EXPECT_EQ(list.Get_Commands().front().Kind, gdc_LoadName);
        // The pick name comes first so that everything drawn after it belongs to the array. A
        // second name would make part of the array pick as something else, hence the count of one.
        EXPECT_EQ(list.Get_Commands().front().Arg, arr.Get_Pickname());
        EXPECT_EQ(names(list), 1);
        EXPECT_EQ(list.Get_Texts(), QStringList{QStringLiteral("Main L")});
        // The laser is recognised by its pure green colour command. Muting removes the laser but
        // leaves the label, which is checked for both states.
        bool laser = false;
        for (const TGLDrawCmd& c : list.Get_Commands())
            laser = laser || (c.Kind == gdc_Color && c.V[0] == 0 && c.V[1] == 1 && c.V[2] == 0);
        EXPECT_EQ(laser, !mute);
    }
    // The array may be dragged while speakers are being moved, but must stay put while the venue
    // is.
    EXPECT_TRUE(arr.MouseMoveAllowed(dvt_MoveSpeaker, false));
    EXPECT_FALSE(arr.MouseMoveAllowed(dvt_MoveVenue, false));
}
