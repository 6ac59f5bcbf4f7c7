// The array cabinet: its block, the link to the product's member item, and
// the unknown speaker that stops reading.

#include "KP_System_LynSpeaker.h"

#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "StreamTestUtils.h"
#include "SystemsTestUtils.h"

#include <gtest/gtest.h>

namespace {

// A missing product and a product of another type both end as null here. EXPECT_NE only records
// the failure and goes on, so each test asserts the pointer again before using it.
TKPProtoLynArray* catalogArray()
{
    auto* a = dynamic_cast<TKPProtoLynArray*>(CatalogDatabase().Get_ProtoType(QStringLiteral("LynE")));
    EXPECT_NE(a, nullptr);
    return a;
}

} // namespace

TEST(KP_System_LynSpeaker, CabinetBlockRoundTrip)
{
    TKPProtoLynArray* array = catalogArray();
    ASSERT_NE(array, nullptr);
    TKPProtoLynArrayItem* item = array->Get_ProtoTypeItem_Speaker(kpa_Main);
    ASSERT_NE(item, nullptr);
    TKPSystemLynSpeaker cab(array, item, 0);
    cab.Set_RigAngleIndex(4);
    cab.Set_IsItemMute(true);
    // The index is set only on a cabinet without horizontal coverage angles, which is why the
    // check below compares with cab and not with 2.
    if (!cab.Has_CoverageHorizArr()) cab.Set_XPRIndex(2);

    auto S = TWStreamer::Create_Memory();
    cab.StreamWriter(*S);
    S->Reset();
    // Starting without an item means the link checked below can only come from the ID in the
    // stream.
    TKPSystemLynSpeaker back(array, nullptr, 0);
    back.StreamReader(*S);
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(back.Get_ProtoTypeItem(), item);
    EXPECT_EQ(back.Get_RigAngleIndex(), 4);
    EXPECT_EQ(back.Get_XPRIndex(), cab.Get_XPRIndex());
    EXPECT_TRUE(back.Get_IsItemMute());
    EXPECT_EQ(back.Get_ArraySpeakerType(), kpa_Main);
}

TEST(KP_System_LynSpeaker, UnknownSpeakerStopsReading)
{
    TKPProtoLynArray* array = catalogArray();
    ASSERT_NE(array, nullptr);
    auto S = TWStreamer::Create_Memory();
    // A hand-written block of version 11. The reader takes the fields in this order, and the
    // cardio type at the end is what version 10 lacks.
    S->WriteBegin(11);
    S->WriteCardinal(kpa_Main);
    S->WriteString(QStringLiteral("NoSuchCabinet"));
    S->WriteInt(0);
    S->WriteInt(0);
    S->WriteBoolean(false);
    S->WriteCardinal(inc_FR);
    S->WriteEnd();
    S->Reset();
    TKPSystemLynSpeaker cab(array, nullptr, 0);
    try {
        cab.StreamReader(*S);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot link array-element to prototype (ID=NoSuchCabinet)"));
    }
}

TEST(KP_System_LynSpeaker, OldBlockLeavesLaterFieldsAlone)
{
    TKPProtoLynArray* array = catalogArray();
    ASSERT_NE(array, nullptr);
    TKPProtoLynArrayItem* item = array->Get_ProtoTypeItem_Speaker(kpa_Main);
    ASSERT_NE(item, nullptr);
    auto S = TWStreamer::Create_Memory();
    // Version 10 ends after the mute flag, so the cardio type must stay as the constructor left
    // it.
    S->WriteBegin(10);
    S->WriteCardinal(kpa_Main);
    S->WriteString(item->Get_Speaker()->Get_IDStr());
    S->WriteInt(0);
    S->WriteInt(1);
    S->WriteBoolean(true);
    S->WriteEnd();
    S->Reset();
    TKPSystemLynSpeaker cab(array, nullptr, 0);
    cab.StreamReader(*S);
    EXPECT_TRUE(cab.Get_IsItemMute());
    EXPECT_EQ(cab.Get_IndividualCardioType(), inc_FR);
    EXPECT_EQ(cab.Get_ProtoTypeItem(), item);
    // The first cabinet's joint is the bumper rig, if the item has one.
    double angle = -1, offset = -1;
    // Has_Rig comes first because it guards the call through Get_BumperRig.
    EXPECT_EQ(cab.Get_RigAngleValue(angle, offset), cab.Has_Rig() && item->Get_BumperRig()->Get_NumAngles() > 0);
}
