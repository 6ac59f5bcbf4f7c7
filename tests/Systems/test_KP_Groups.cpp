// The speaker zones: names of new zones, the zones block, the pickers, and
// zone IDs that systems keep across saving and loading.

#include "KP_Groups.h"
#include "KP_System_Base.h"

#include "StreamTestUtils.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// AddNew has already given the zone a generated name, which is replaced here. The result is used
// without a null check, which holds for grp_Speakers; another kind can yield null, as NewZoneNames
// shows.
void addZonesNamed(TKPGroupSpeakersList& aList, std::initializer_list<const char*> aNames)
{
    for (const char* n : aNames) aList.AddNew(grp_Speakers)->Set_NameStr(QString::fromUtf8(n));
}

} // namespace

TEST(KP_Groups, NewZoneNames)
{
    struct TCase
    {
        const char* Name;
        std::initializer_list<const char*> Existing;
        const char* Expected;
    };
    // The new number is one above the highest trailing number, which counts as at least 1. G2 and
    // Stage 7 give 7 + 1 = 8; an empty list or Zone 0 gives 1 + 1 = 2. G9 and G10 must be compared
    // as numbers, since as text G9 would come last.
    const TCase cases[] = {
        {"empty list", {}, "G2"},
        {"after G9 and G10", {"G9", "G10"}, "G11"},
        {"trailing number of any name", {"G2", "Stage 7"}, "G8"},
        {"names without digits do not count", {"Main", "Delay"}, "G2"},
        {"lower numbers than one do not count", {"Zone 0"}, "G2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPGroupSpeakersList list;
        addZonesNamed(list, c.Existing);
        EXPECT_EQ(list.Get_NewGroupName(), QString::fromUtf8(c.Expected));
    }
    TKPGroupSpeakersList list;
    EXPECT_EQ(list.AddNew(grp_Speakers)->Get_NameStr(), QStringLiteral("G2"));
    // A kind other than speakers gets no zone, and the count below stays at 1.
    EXPECT_EQ(list.AddNew(static_cast<TKPGroupTypes>(1)), nullptr);
    EXPECT_EQ(list.NumGroups(), 1);
}

TEST(KP_Groups, ZoneIDsSurviveSaveAndReload)
{
    TKPGroupSpeakersList zones;
    addZonesNamed(zones, {"Front", "Delay"});
    TKPGroupSpeakers* front = zones.Get_Group(0);
    front->Set_InfoStr(QStringLiteral("stage lip"));
    front->Set_Color(0x00336699);
    front->Set_TreeExpanded(false);

    TKPSystemBase speaker(kps_SingleSpeaker, nullptr);
    // Starts the system without zones, so that the count of two after loading comes from the next
    // two calls alone.
    speaker.Set_GroupID(nullptr, false);
    TELIDObj frontID(front->Get_ID(), 0);
    TELIDObj delayID(zones.Get_Group(1)->Get_ID(), 0);
    speaker.Set_GroupID(&frontID, false);
    // With true the ID is added to those already held; with false, as above, it becomes the first.
    speaker.Set_GroupID(&delayID, true);

    auto S = TWStreamer::Create_Memory();
    zones.StreamWriter(*S);
    // Both blocks share one stream, so they must be read back in this order: zones, then system.
    speaker.StreamWriter(*S, false);
    S->Reset();
    TKPGroupSpeakersList zonesBack;
    zonesBack.StreamReader(*S);
    TKPSystemBase speakerBack(kps_SingleSpeaker, nullptr);
    speakerBack.StreamReader(*S);
    EXPECT_TRUE(S->Eof());

    ASSERT_EQ(zonesBack.NumGroups(), 2);
    const TKPGroupSpeakers* g = zonesBack.Get_Group(0);
    EXPECT_EQ(g->Get_ID(), front->Get_ID());
    EXPECT_EQ(g->Get_NameStr(), QStringLiteral("Front"));
    EXPECT_EQ(g->Get_InfoStr(), QStringLiteral("stage lip"));
    EXPECT_EQ(g->Get_Color(), 0x00336699u);
    EXPECT_FALSE(g->Get_TreeExpanded());
    // Of the system's two zones the first one, Front, gives the text.
    EXPECT_EQ(zonesBack.SpeakerToGroupStr(&speakerBack), QStringLiteral("Front"));
    ASSERT_EQ(speakerBack.Get_NumGroupIDs(), 2);
    // The ID must lead to the zone object of the reloaded list, so the pointers are compared, not
    // just the names.
    EXPECT_EQ(zonesBack.Get_GroupOnID(speakerBack.Get_GroupIDAt(1)), zonesBack.Get_Group(1));

    // Reading again without a new project appends.
    S->Reset();
    // The zones block comes first in the stream, so it can be read again by itself: 2 + 2 = 4
    // zones.
    zonesBack.StreamReader(*S);
    EXPECT_EQ(zonesBack.NumGroups(), 4);
}

TEST(KP_Groups, LoadedIDsAreNeverHandedOutAgain)
{
    // A zone block whose stored ID lies far ahead of this run's counter.
    TKPGroupSpeakersList source;
    addZonesNamed(source, {"Far"});
    const int64_t own = source.Get_Group(0)->Get_ID();
    const int64_t stored = own + 1000000;
    auto W = TWStreamer::Create_Memory();
    source.StreamWriter(*W);
    QByteArray bytes = BytesOf(*W);
    // The ID is looked up as its eight bytes in memory order, so this relies on the writer storing
    // it in the same form.
    const QByteArray ownBytes(reinterpret_cast<const char*>(&own), 8);
    const qsizetype at = bytes.indexOf(ownBytes);
    // Without a match the position is -1 and there would be nothing to replace, so the test stops
    // here.
    ASSERT_GE(at, 0);
    // Eight bytes replace eight, so the lengths in the block remain right.
    bytes.replace(at, 8, QByteArray(reinterpret_cast<const char*>(&stored), 8));

    TKPGroupSpeakersList zones;
    auto S = StreamerOf(bytes);
    zones.StreamReader(*S);
    ASSERT_EQ(zones.NumGroups(), 1);
    EXPECT_EQ(zones.Get_Group(0)->Get_ID(), stored);
    // Systems refer to zones by ID. If the counter didn't move past a loaded ID, a later zone
    // could receive the same one and systems would find the wrong zone.
    EXPECT_GT(zones.AddNew(grp_Speakers)->Get_ID(), stored);
}

TEST(KP_Groups, DamagedBlocksLeaveTheListAsItWas)
{
    TKPGroupSpeakersList zones;
    addZonesNamed(zones, {"Main"});

    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
    };
    TBytes huge;
    huge.begin(1, 12 + 4 + 4).i32(1 << 30).i32(0);
    TBytes foreignKind;
    // One zone is announced, with kind 3.
    foreignKind.begin(1, 12 + 4 + 4 + 4).i32(1).i32(3).i32(0);
    TBytes negative;
    negative.begin(1, 12 + 4 + 4).i32(-1).i32(0);
    const TCase cases[] = {
        {"count beyond the bytes", huge.data()},
        {"negative count", negative.data()},
        {"a zone kind no program writes", foreignKind.data()},
        {"truncated", huge.data().left(10)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto S = StreamerOf(c.Bytes);
        EXPECT_THROW(zones.StreamReader(*S), Exception);
        // The same list serves all the cases, so a zone left behind by one failed read would also
        // show up here. The count is asserted first because the next line needs zone 0.
        ASSERT_EQ(zones.NumGroups(), 1);
        EXPECT_EQ(zones.Get_Group(0)->Get_NameStr(), QStringLiteral("Main"));
    }

    TBytes empty;
    empty.begin(1, 12 + 4).i32(0).i32(0);
    auto S = StreamerOf(empty.data());
    // A count of zero is valid, unlike the negative one above: nothing is thrown and nothing is
    // added.
    zones.StreamReader(*S);
    EXPECT_EQ(zones.NumGroups(), 1);
}

TEST(KP_Groups, PickersAndLookups)
{
    TKPGroupSpeakersList zones;
    TKPGroupStrs strs;
    zones.Fill_GroupStrs(strs);
    // The picker begins with a blank entry that stands for no zone, so zone n sits at index n + 1;
    // Rear, zone 1, is found at 2 below.
    EXPECT_EQ(strs.Strs, QStringList{QStringLiteral(" ")});

    addZonesNamed(zones, {"Front", "Rear"});
    TKPGroupSpeakers* rear = zones.Get_Group(1);
    // Filling the same object again replaces its entries, leaving one blank at the top.
    zones.Fill_GroupStrs(strs);
    EXPECT_EQ(strs.Strs, (QStringList{QStringLiteral(" "), QStringLiteral("Front"), QStringLiteral("Rear")}));
    EXPECT_EQ(zones.GroupComboIndexOf(rear->Get_ID(), strs), 2);
    EXPECT_EQ(zones.GroupIDOfComboIndex(2, strs), rear->Get_ID());
    EXPECT_EQ(zones.GroupOfComboIndex(0, strs), nullptr);
    EXPECT_EQ(zones.GroupOfComboIndex(-1, strs), nullptr);
    // The picker has three entries, 0 to 2, so 3 is just past the end.
    EXPECT_EQ(zones.GroupOfComboIndex(3, strs), nullptr);

    TKPSystemBase speaker(kps_SingleSpeaker, nullptr);
    EXPECT_EQ(zones.SpeakerToGroup(&speaker), nullptr);
    TELIDObj rearID(rear->Get_ID(), 0);
    speaker.Set_GroupID(&rearID, false);
    EXPECT_EQ(zones.SpeakerToGroup(&speaker), rear);

    // A removed zone: the system keeps the ID, which finds nothing; the
    // picker's stale entry yields nothing either.
    zones.Remove_GroupItem(rear);
    EXPECT_EQ(zones.NumGroups(), 1);
    EXPECT_EQ(zones.SpeakerToGroup(&speaker), nullptr);
    EXPECT_EQ(zones.SpeakerToGroupStr(&speaker), QString());
    // strs was not filled again, so index 2 still exists there, but its zone is looked up in the
    // list and not found.
    EXPECT_EQ(zones.GroupOfComboIndex(2, strs), nullptr);
    EXPECT_EQ(zones.GroupComboIndexOf(rearID.ID, strs), -1);
    EXPECT_TRUE(zones.VerifyGroup(zones.Get_Group(0)));
}
