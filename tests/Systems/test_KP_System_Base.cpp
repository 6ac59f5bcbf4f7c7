// The system base: its block in the project stream, electronics and
// position rules, taking another system's place, the list helpers, and the
// refusal to change a system while a map calculation reads it.

#include "KP_System_Base.h"

#include "GlobalGuard.h"
#include "StreamTestUtils.h"

#include "Platform/List.h"

#include <gtest/gtest.h>

namespace {

/// A kind whose vertical angle is fixed.
class TFixedAngleSystem : public TKPSystemBase
{
public:
    // The second argument, a null pointer, stands where a product would go, so the fixed-angle
    // rule can be tested on its own. The flag is set by the derived class itself.
    TFixedAngleSystem() : TKPSystemBase(kps_LynHorizArray, nullptr) { FFixedVerticalAngle = true; }
};

// Both angles are in degrees: vert goes to A.a and horiz to A.b.
TKPPosRec posAt(double x, double y, double z, double vert, double horiz)
{
    TKPPosRec p;
    p.P = {x, y, z};
    p.A.a = vert;
    p.A.b = horiz;
    return p;
}

} // namespace

TEST(KP_System_Base, SystemBlockRoundTrip)
{
    TKPSystemBase s(kps_SingleSpeaker, nullptr);
    s.Set_NameStr(QStringLiteral("Front fill"));
    s.Set_Position(posAt(1, 2, 3, -12, 45));
    TKPElectronicsRec e = s.Get_Electronics();
    e.Attenuation = 3;
    e.DelayTime = 0.012;
    e.Invert = true;
    s.Set_Electronics(e);
    s.Set_UserRadDirType(kpprd_Right);
    TELIDObj zone(4242, 0);
    s.Set_GroupID(&zone, false);
    TKPSystemBase other(kps_SingleSpeaker, nullptr);
    // A second system in the alternatives makes the block hold a nested one, so the round trip
    // also covers reading a system inside a system.
    s.Get_SystemsAltBase().Add_System(&other);

    auto S = TWStreamer::Create_Memory();
    s.StreamWriter(*S, false);
    S->Reset();
    TKPSystemBase back(kps_SingleSpeaker, nullptr);
    back.StreamReader(*S);
    // Reaching the end shows that the reader took exactly what the writer put down. A reader
    // stopping short would leave whatever follows in a project stream out of step.
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(back.Get_ID(), s.Get_ID());
    EXPECT_EQ(back.Get_NameStr(), QStringLiteral("Front fill"));
    EXPECT_EQ(back.Get_Position().P.y, 2.0);
    EXPECT_EQ(back.Get_Position().A.a, -12.0);
    EXPECT_EQ(back.Get_Electronics().DelayTime, 0.012);
    EXPECT_TRUE(back.Get_Electronics().Invert);
    EXPECT_EQ(back.Get_UserRadDirType(), kpprd_Right);
    // This one is an ASSERT because the next line dereferences the pointer.
    ASSERT_NE(back.Get_GroupID(), nullptr);
    EXPECT_EQ(back.Get_GroupID()->ID, 4242);
    EXPECT_EQ(back.Get_SystemsAltBase().Count(), 1);
}

TEST(KP_System_Base, BoundedZoneCount)
{
    TKPSystemBase s(kps_SingleSpeaker, nullptr);
    auto S = TWStreamer::Create_Memory();
    s.StreamWriter(*S, false);
    QByteArray bytes = BytesOf(*S);
    // The zone count is the last int32 before the block's closing tag.
    const int32_t huge = 1 << 30;
    // The closing tag fills the last four bytes, so the count starts eight bytes from the end.
    // Overwriting it in place keeps the stream's length, leaving a count of 1073741824 with no
    // data behind it, which has to be refused.
    bytes.replace(bytes.size() - 8, 4, QByteArray(reinterpret_cast<const char*>(&huge), 4));
    auto R = StreamerOf(bytes);
    TKPSystemBase back(kps_SingleSpeaker, nullptr);
    EXPECT_THROW(back.StreamReader(*R), Exception);
    EXPECT_EQ(back.Get_NumGroupIDs(), 0);
}

TEST(KP_System_Base, ElectronicsAndPositionRules)
{
    TKPSystemBase s(kps_SingleSpeaker, nullptr);
    TKPElectronicsRec e = s.Get_Electronics();
    // Set_Electronics turns negative delays positive, so -0.004 becomes 0.004 and -2 becomes 2.
    // The single setters behave differently: SetDelayTime(-1) leaves 0.004 standing.
    e.DelayTime = -0.004;
    e.DelayDistance = -2;
    s.Set_Electronics(e);
    EXPECT_EQ(s.GetDelayTime(), 0.004);
    EXPECT_EQ(s.GetDelayDistance(), 2.0);
    s.SetDelayTime(-1);
    s.SetAttenuation(-6);
    EXPECT_EQ(s.GetDelayTime(), 0.004);
    EXPECT_EQ(s.GetAttenuation(), 0.0);
    s.ToggleMute();
    EXPECT_TRUE(s.Get_IsSystemMute());
    EXPECT_FALSE(s.IsContourAnalysis(cit_All));

    TFixedAngleSystem fixed;
    // The vertical angle of 15 is dropped for 0, and the annotation must show the angle kept, not
    // the one asked for.
    fixed.Set_Position(posAt(0, 0, 0, 15, 30));
    EXPECT_EQ(fixed.Get_Position().A.a, 0.0);
    EXPECT_TRUE(fixed.Get_DrawGLAnnotation().endsWith(QStringLiteral("vert=") + AngleToStr(0)))
        << fixed.Get_DrawGLAnnotation().toStdString();

    // p starts at 1 + 1i so that the zeros afterwards prove the call cleared it even though it
    // returned false. Note that s is still muted here.
    Complex p{1, 1};
    EXPECT_FALSE(s.Calc_Pressure_3D(1000, {10, 0, 0}, nullptr, nullptr, nullptr, p));
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
}

TEST(KP_System_Base, TakingAnotherSystemsPlace)
{
    TKPSystemBase old(kps_SingleSpeaker, nullptr);
    old.Set_Position(posAt(5, 6, 7, 0, 90));
    old.Set_UserRadDirType(kpprd_Right);
    TELIDObj zone(77, 0);
    old.Set_GroupID(&zone, false);
    TKPSystemBase older(kps_SingleSpeaker, nullptr);
    older.Set_NameStr(QStringLiteral("older"));
    old.Get_SystemsAltBase().Add_System(&older);
    old.Set_NameStr(QStringLiteral("old"));

    TKPSystemBase replacement(kps_LynArray, nullptr);
    // Different products: the receiver keeps its own radiation direction.
    TKPSystemBase source(kps_SingleSpeaker, nullptr);
    source.Assign_Prototypes(old, false);
    // The replaced system itself goes in front and its own alternatives follow, so one system with
    // one alternative gives a count of 2.
    replacement.Assign_Properties(old);
    EXPECT_EQ(replacement.Get_Position().P.x, 5.0);
    EXPECT_EQ(replacement.Get_GroupID()->ID, 77);
    ASSERT_EQ(replacement.Get_SystemsAltBase().Count(), 2);
    EXPECT_EQ(replacement.Get_SystemsAltBase().Get_Item(0)->Get_NameStr(), QStringLiteral("old"));
    EXPECT_EQ(replacement.Get_SystemsAltBase().Get_Item(1)->Get_NameStr(), QStringLiteral("older"));
    // Both without a product count as one product here: the direction follows.
    EXPECT_EQ(replacement.Get_UserRadDirType(), kpprd_Right);

    // further replacements: the list keeps the five newest, newest first
    for (int i = 3; i <= 7; ++i) {
        // The same object is renamed and added five times, yet the list ends up with five
        // different names, so each entry keeps the state at the time of its call. Seven entries
        // would result; "old" and "older" drop off the end, leaving v7 down to v3.
        old.Set_NameStr(QStringLiteral("v%1").arg(i));
        replacement.Get_SystemsAltBase().Add_System(&old);
    }
    const TKPSystemsAltBase& alts = replacement.Get_SystemsAltBase();
    ASSERT_EQ(alts.Count(), TKPSystemsAltBase::MaxAlternatives);
    for (int i = 0; i < alts.Count(); ++i) EXPECT_EQ(alts.Get_Item(i)->Get_NameStr(), QStringLiteral("v%1").arg(7 - i));
}

TEST(KP_System_Base, ListHelpers)
{
    TKPSystemBase a(kps_SingleSpeaker, nullptr), b(kps_SingleSpeaker, nullptr);
    a.Set_Position(posAt(0, 0, 0, 0, 0));
    b.Set_Position(posAt(10, 0, 0, 0, 350));
    TList list;
    list.Add(&a);
    list.Add(&b);
    const double tol = PositionTolerance();
    // Half a tolerance away still finds b, while a full tolerance away is already a miss.
    EXPECT_EQ(FindSystemAtPosition(list, {10 + 0.5 * tol, 0, 0}), &b);
    EXPECT_EQ(FindSystemAtPosition(list, {10 + tol, 0, 0}), nullptr);

    // The shift comes before the turn: b goes from x = 10 to 11, then 90 degrees carry it to y =
    // 11. Turning first would give (1, 10).
    ShiftRotSystems({1, 0, 0}, 90, list);
    EXPECT_NEAR(b.Get_Position().P.x, 0.0, 1e-12);
    EXPECT_NEAR(b.Get_Position().P.y, 11.0, 1e-12);
    // The horizontal angle wraps at 360: 350 + 90 = 440 becomes 80.
    EXPECT_NEAR(b.Get_Position().A.b, 80.0, 1e-12);
}

TEST(KP_System_Base, NoChangeWhileAMapIsCalculated)
{
    TKPSystemBase s(kps_SingleSpeaker, nullptr);
    s.Set_Position(posAt(1, 1, 1, 0, 0));
    auto S = TWStreamer::Create_Memory();
    s.StreamWriter(*S, false);

    // Keep to EXPECT until the flag is cleared below. A failing ASSERT returns from the test at
    // once and would leave this global set for the tests that run after it.
    IsCalculating = true;
    EXPECT_FALSE(SystemChangeAllowed());
    EXPECT_THROW(s.Set_Position(posAt(2, 2, 2, 0, 0)), EKTAbort);
    EXPECT_THROW(s.Set_IsSystemMute(true), EKTAbort);
    EXPECT_THROW(s.SetAttenuation(3), EKTAbort);
    S->Reset();
    EXPECT_THROW(s.StreamReader(*S), EKTAbort);
    EXPECT_TRUE(s.ElecIncrease(1, false, elec_Attenuation, true));   // a test only changes nothing
    IsCalculating = false;

    // Checks that each refused call threw before it changed anything, so the values from before
    // the calculation still stand.
    EXPECT_EQ(s.Get_Position().P.x, 1.0);
    EXPECT_FALSE(s.Get_IsSystemMute());
    EXPECT_EQ(s.GetAttenuation(), 0.0);
    EXPECT_TRUE(SystemChangeAllowed());
}
