// Line arrays: where added cabinets go, the limits (of the product and of
// the positions an array holds), removing and moving, the classic block in
// the project stream, and the drawn array they build.

#include "KP_System_LynArray_Classic.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "KP_Prototype_LynArray.h"
#include "Systems_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

/// A classic array of the catalogue product with n main cabinets added one
/// after the other (no default make-up).
std::unique_ptr<TKPSystemLynArray_Classic> MainArray(const char* aProduct, int32_t aMain)
{
    auto* proto = CatalogueProduct<TKPProtoLynArray>(aProduct);
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(proto);
    if (aMain > 0) sys->Increment_ArraySpeakers(kpa_Main, aMain, -1);
    return sys;
}

std::vector<const TKPSystemLynSpeaker*> Cabinets(const TKPSystemLynArrayBase& aSys)
{
    std::vector<const TKPSystemLynSpeaker*> v;
    for (int32_t i = 0; i < aSys.Get_NumSpeakers(); ++i) v.push_back(aSys.Get_ArraySpeaker(i));
    return v;
}

void ExpectLinked(const TKPSystemLynArrayBase& aSys)
{
    for (int32_t i = 0; i < aSys.Get_NumSpeakers(); ++i) {
        EXPECT_EQ(aSys.Get_ArraySpeaker(i)->FPrev, aSys.Get_ArraySpeaker(i - 1)) << i;
        EXPECT_EQ(aSys.Get_ArraySpeaker(i)->FNext, aSys.Get_ArraySpeaker(i + 1)) << i;
    }
}

QString LimitsMessagePrefix() { return ResStr(SysStr::SMaxUnitsExceeded) + QStringLiteral("\r\n"); }

} // namespace

TEST(KP_System_LynArray, AddedCabinetsGoBelowTheTopCabinet)
{
    struct Case
    {
        const char* name;
        const char* product;
        std::vector<int32_t> newAt;   // list positions of the two new cabinets
    };
    // create position 0 in both products: just below the top cabinet when
    // flown, on top of the stack when stacked
    const Case cases[] = {{"flown", "LynK12", {1, 2}}, {"stacked", "LynK6_Stacked", {4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = MainArray(c.product, 4);
        ASSERT_EQ(sys->Get_NumSpeakers(), 4);
        const auto before = Cabinets(*sys);
        sys->Increment_ArraySpeakers(kpa_Main, 2, 0);
        ASSERT_EQ(sys->Get_NumSpeakers(), 6);
        const auto after = Cabinets(*sys);
        std::vector<int32_t> fresh;
        for (int32_t i = 0; i < 6; ++i)
            if (std::find(before.begin(), before.end(), after[size_t(i)]) == before.end()) fresh.push_back(i);
        EXPECT_EQ(fresh, c.newAt);
        ExpectLinked(*sys);
    }
}

TEST(KP_System_LynArray, BottomOnlyCabinetGoesToThePhysicalBottom)
{
    // the K6 flown array's bass member may only hang at the bottom
    auto sys = MainArray("LynK6", 3);
    auto* proto = sys->Get_ProtoLynArray();
    TKPProtoLynArrayItem* bottomItem = nullptr;
    for (int32_t i = 0; i < proto->Get_NumItems(); ++i)
        if (proto->Get_Item(i)->FAllowedPosType == hwal_Bottom && proto->Get_Item(i)->Get_Speaker() != nullptr)
            bottomItem = proto->Get_Item(i);
    ASSERT_NE(bottomItem, nullptr);
    const TLynArraySpeakerTypes role = bottomItem->Get_Speaker()->FLynArraySpeakerType;
    sys->Increment_ArraySpeakers(role, 1, 0);
    EXPECT_EQ(sys->Get_ArraySpeaker(3)->Get_ProtoTypeItem(), bottomItem);
    sys->Increment_ArraySpeakers(kpa_Main, 1, 2);
    EXPECT_EQ(sys->Get_ArraySpeaker(4)->Get_ProtoTypeItem(), bottomItem);
}

TEST(KP_System_LynArray, ADefaultArrayHasEachMemberWhereItMayStand)
{
    // the stacked K6: its XQ12 subwoofer at the bottom, below the K6 cabinets
    auto k6 = MainArray("LynK6_Stacked", 0);
    k6->Build_Default(QStringLiteral("Stacked"), nullptr, nullptr);
    ASSERT_GT(k6->Get_NumSpeakers(), 1);
    EXPECT_EQ(k6->Get_ArraySpeaker(0)->AllowedPosType(), hwal_Bottom);
    EXPECT_EQ(k6->Get_ArraySpeaker(0)->Get_ArraySpeakerType(), kpa_Bass);
    EXPECT_EQ(k6->Get_ArraySpeaker(k6->Get_NumSpeakers() - 1)->Get_ArraySpeakerType(), kpa_Main);
    ExpectLinked(*k6);

    // every array of the catalogue: bottom members at its bottom, top members at its top
    const TObjList& arrays = Catalogue().Get_LynArrays();
    for (int32_t a = 0; a < arrays.Count(); ++a) {
        auto* proto = arrays.Get<TKPProtoLynArray>(a);
        SCOPED_TRACE(proto->Get_IDStr().toStdString());
        auto sys = std::make_unique<TKPSystemLynArray_Classic>(proto);
        sys->Build_Default(QStringLiteral("A"), nullptr, nullptr);
        const int32_t n = sys->Get_NumSpeakers();
        // from the top of the array down
        std::vector<TLynAllowedPosTypes> downwards;
        for (int32_t i = 0; i < n; ++i)
            downwards.push_back(sys->Get_ArraySpeaker(sys->IsStacked() ? n - 1 - i : i)->AllowedPosType());
        auto rank = [](TLynAllowedPosTypes t) { return t == hwal_Top ? 0 : t == hwal_Free ? 1 : 2; };
        EXPECT_TRUE(std::is_sorted(downwards.begin(), downwards.end(),
                                   [&](auto x, auto y) { return rank(x) < rank(y); }));
    }
}

TEST(KP_System_LynArray, LimitsRaiseAndLeaveTheArrayUnchanged)
{
    struct Case
    {
        const char* name;
        const char* product;
        bool unlimited;
        int32_t fits;   // cabinets that may be added to an empty array
    };
    // LynK12 takes 24 main cabinets; stacked arrays and the unlimited switch
    // know no product limit, but no array holds more than 100 positions
    const Case cases[] = {{"flown", "LynK12", false, 24},
                          {"flown, unlimited", "LynK12", true, LynArrayMaxCabinets},
                          {"stacked", "LynK6_Stacked", false, LynArrayMaxCabinets}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGlobalGuard<bool> unlimited(AllowLynUnlimitedSpeakers, c.unlimited);
        auto sys = MainArray(c.product, c.fits - 1);
        sys->Increment_ArraySpeakers(kpa_Main, 1, 0);
        ASSERT_EQ(sys->Get_NumSpeakers(), c.fits);
        const auto before = Cabinets(*sys);
        try {
            sys->Increment_ArraySpeakers(kpa_Main, 2, 0);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(LimitsMessagePrefix())) << e.Message().toStdString();
            EXPECT_GT(e.Message().size(), LimitsMessagePrefix().size());
        }
        EXPECT_EQ(Cabinets(*sys), before);
        ExpectLinked(*sys);
        // a count far beyond every limit fails the same way
        EXPECT_THROW(sys->Increment_ArraySpeakers(kpa_Main, std::numeric_limits<int32_t>::max(), 0), Exception);
        EXPECT_EQ(Cabinets(*sys), before);
    }
}

// Bass cabinets count toward the array's total: the K12 array takes 24
// units, of them at most 24 K12 and 12 XQ18, so 20 K12 and 5 XQ18 are one
// too many though each kind is within its own limit. The refusal names the
// limits of the array (mixed: a K12 with an XQ18) and both reasons.
TEST(KP_System_LynArray, BassCabinetsCountTowardTheArraysLimit)
{
    const QString expected = LimitsMessagePrefix() + QStringLiteral("  K12 line-array element: Nmax = 24\r\n"
                                                                    "  XQ18 flown subwoofer: Nmax = 12\r\n"
                                                                    "  Total array: Nmax = 24\r\n"
                                                                    "  Too many units in Lyn-Array\r\n"
                                                                    "  Total length of Lyn-Array exceeded\r\n");
    struct Case
    {
        const char* name;
        int32_t main, bass;                 // in the array
        TLynArraySpeakerTypes role;         // added
        int32_t added;
    };
    const Case cases[] = {{"five XQ18 to twenty K12", 20, 0, kpa_Bass, 5},
                          {"a K12 to nineteen K12 and five XQ18", 19, 5, kpa_Main, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = MainArray("LynK12", c.main);
        if (c.bass > 0) sys->Increment_ArraySpeakers(kpa_Bass, c.bass, -1);
        const auto before = Cabinets(*sys);
        try {
            sys->Increment_ArraySpeakers(c.role, c.added, -1);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), expected);
        }
        EXPECT_EQ(Cabinets(*sys), before);
    }
    // one fewer fits
    auto sys = MainArray("LynK12", 20);
    sys->Increment_ArraySpeakers(kpa_Bass, 4, -1);
    EXPECT_EQ(sys->Get_NumSpeakers(), 24);
}

TEST(KP_System_LynArray, RemovingAndMoving)
{
    auto sys = MainArray("LynK6", 4);
    const auto all = Cabinets(*sys);
    // one cabinet at a valid index; one at no valid index is the role's last
    sys->Increment_ArraySpeakers(kpa_Main, -1, 1);
    EXPECT_EQ(Cabinets(*sys), (std::vector<const TKPSystemLynSpeaker*>{all[0], all[2], all[3]}));
    sys->Increment_ArraySpeakers(kpa_Main, -1, 10);
    EXPECT_EQ(Cabinets(*sys), (std::vector<const TKPSystemLynSpeaker*>{all[0], all[2]}));
    ExpectLinked(*sys);
    // one at a valid index goes whatever its role: a bottom-only cabinet named as main
    TKPProtoLynArrayItem* bottomItem = nullptr;
    for (int32_t i = 0; i < sys->Get_ProtoLynArray()->Get_NumItems(); ++i)
        if (TKPProtoLynArrayItem* it = sys->Get_ProtoLynArray()->Get_Item(i);
            it->FAllowedPosType == hwal_Bottom && it->Get_Speaker() != nullptr)
            bottomItem = it;
    ASSERT_NE(bottomItem, nullptr);
    sys->Increment_ArraySpeakers(bottomItem->Get_Speaker()->FLynArraySpeakerType, 1, -1);
    ASSERT_EQ(sys->Get_NumSpeakers(), 3);
    sys->Increment_ArraySpeakers(kpa_Main, -1, 2);
    EXPECT_EQ(Cabinets(*sys), (std::vector<const TKPSystemLynSpeaker*>{all[0], all[2]}));
    // more than there are: all of the role, then nothing more
    sys->Increment_ArraySpeakers(kpa_Main, -5, 0);
    EXPECT_EQ(sys->Get_NumSpeakers(), 0);
    sys->Increment_ArraySpeakers(kpa_Main, -1, 0);

    // the movable arrangement moves free cabinets
    auto movable = MainArray("LynK12", 3);
    const auto m = Cabinets(*movable);
    EXPECT_TRUE(movable->Move_ArraySpeakers(0, 2));
    EXPECT_EQ(Cabinets(*movable), (std::vector<const TKPSystemLynSpeaker*>{m[1], m[2], m[0]}));
    ExpectLinked(*movable);
    EXPECT_FALSE(movable->Move_ArraySpeakers(0, 3));
    // a fixed arrangement moves nothing
    auto fixed = MainArray("LynK6_Stacked", 3);
    EXPECT_FALSE(fixed->CanMove_ArraySpeaker(0));
    EXPECT_FALSE(fixed->Move_ArraySpeakers(0, 1));
}

TEST(KP_System_LynArray, ChangesAreRefusedWhileAMapIsCalculated)
{
    auto sys = MainArray("LynK12", 2);
    struct TCalculatingNow
    {
        TCalculatingNow() { IsCalculating = true; }
        ~TCalculatingNow() { IsCalculating = false; }
    };
    {
        TCalculatingNow calculating;
        EXPECT_THROW(sys->Increment_ArraySpeakers(kpa_Main, 1, 0), EKTAbort);
        EXPECT_THROW(sys->Setup(false), EKTAbort);
        // the cabinet settings that reach the drawn cabinet at once
        EXPECT_THROW(sys->Get_ArraySpeaker(0)->Set_IsItemMute(true), EKTAbort);
        EXPECT_THROW(sys->Get_ArraySpeaker(0)->Set_XPRIndex(1), EKTAbort);
    }
    EXPECT_FALSE(sys->Get_ArraySpeaker(0)->Get_IsItemMute());
    EXPECT_EQ(sys->Get_NumSpeakers(), 2);
}

TEST(KP_System_LynArray, ClassicBlockRoundTrip)
{
    auto sys = MainArray("LynK12", 0);
    sys->Build_Default(QStringLiteral("Left"), nullptr, nullptr);
    ASSERT_GT(sys->Get_NumSpeakers(), 1);
    sys->Get_ArraySpeaker(1)->Set_RigAngleIndex(3);
    sys->Get_ArraySpeaker(0)->Set_IsItemMute(true);
    sys->Set_SetupIDStr(kpa_Main, sys->Get_SetupIDStr(kpa_Main));
    TLynClassicMechRec mech = sys->Get_MechSettings();
    mech.WindSpeedType = hwws_117;
    sys->Set_MechSettings(mech);

    auto S = TWStreamer::Create_Memory();
    sys->StreamWriter(*S, false);
    S->Reset();
    auto back = MainArray("LynK12", 0);
    back->StreamReader(*S);
    EXPECT_TRUE(S->Eof());
    ASSERT_EQ(back->Get_NumSpeakers(), sys->Get_NumSpeakers());
    EXPECT_EQ(back->Get_NameStr(), QStringLiteral("Left"));
    EXPECT_EQ(back->Get_ArraySpeaker(1)->Get_RigAngleIndex(), 3);
    EXPECT_TRUE(back->Get_ArraySpeaker(0)->Get_IsItemMute());
    EXPECT_EQ(back->Get_SetupIDStr(kpa_Main), sys->Get_SetupIDStr(kpa_Main));
    EXPECT_EQ(back->Get_MechSettings().WindSpeedType, hwws_117);
    ExpectLinked(*back);
}

TEST(KP_System_LynArray, CabinetsBlockFailures)
{
    // a cabinet of another product's speaker, and more cabinets than an array holds
    auto other = MainArray("LynK6", 1);
    const QString foreignID = other->Get_ArraySpeaker(0)->Get_ProtoTypeSpeaker()->Get_IDStr();
    struct Case
    {
        const char* name;
        int32_t count;
        QString message;
    };
    const Case cases[] = {
        {"foreign speaker", 1, QStringLiteral("Cannot link array-element to prototype (ID=%1)").arg(foreignID)},
        {"too many cabinets", LynArrayMaxCabinets + 1, QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto S = TWStreamer::Create_Memory();
        S->WriteBegin(1);
        S->WriteBegin(3);
        S->WriteInt(c.count);
        for (int32_t i = 0; i < c.count; ++i) other->Get_ArraySpeaker(0)->StreamWriter(*S);
        S->WriteEnd();
        S->WriteEnd();
        S->Reset();
        // the classic part alone: the system base blocks are tested with the base
        class TReader : public TKPSystemLynArray_Classic
        {
        public:
            using TKPSystemLynArray_Classic::TKPSystemLynArray_Classic;
            void Read(TWStreamer& S)
            {
                S.ReadBegin(1);
                StreamReader_Speakers(S);
            }
        };
        TReader sys(CatalogueProduct<TKPProtoLynArray>("LynK12"));
        try {
            sys.Read(*S);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.Message(), c.message);
            }
        }
        ExpectLinked(sys);
        EXPECT_LE(sys.Get_NumSpeakers(), 1);
    }
}

TEST(KP_System_LynArray, SetupBuildsOneDrawnCabinetPerCabinet)
{
    auto sys = MainArray("LynK12", 0);
    sys->Build_Default(QStringLiteral("A"), nullptr, nullptr);
    for (int32_t i = 1; i < sys->Get_NumSpeakers(); ++i) sys->Get_ArraySpeaker(i)->Set_RigAngleIndex(2);
    sys->Setup(false);
    const TKPDrawGL_LynArray* draw = sys->Get_DrawLynArray();
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->Get_NumDrawSpeakers(), sys->Get_NumSpeakers());
    double last = 1;
    for (int32_t i = 0; i < sys->Get_NumSpeakers(); ++i) {
        EXPECT_EQ(sys->Get_ArraySpeaker(i)->Get_DrawSpeaker(), draw->Get_LynSpeaker(i));
        // a flown array tilts further down cabinet by cabinet
        const double accu = draw->Get_LynSpeaker(i)->Get_RigAngleAccu();
        if (i > 1) {
            EXPECT_LT(accu, last);
        }
        last = accu;
    }
}

TEST(KP_System_LynArray, RiggingQueryAnswersFromTheCabinets)
{
    auto sys = MainArray("LynK6", 5);
    sys->Increment_ArraySpeakers(kpa_Bass, 1, -1);
    const THWMechSystemQuery& q = *sys;
    int32_t m = 0, d = 0, b = 0, s = 0;
    q.Get_NumSpeakerPrototypes(m, d, b, s);
    EXPECT_EQ(m + d + b + s, 6);
    EXPECT_EQ(m, 5);
    QString name;
    int32_t count = 0;
    ASSERT_TRUE(q.Get_ArraySpeakerInfos(kpa_Main, false, name, count));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(name, sys->Get_ArraySpeaker(kpa_Main)->Get_ProtoTypeSpeaker()->Get_NameStr());
    EXPECT_FALSE(q.Get_ArraySpeakerInfos(kpa_Sub, false, name, count));
    EXPECT_TRUE(q.IsFlown());
    EXPECT_EQ(q.HasMechSupport(), sys->Get_MechSettings().SupportType != hms_None);
}
