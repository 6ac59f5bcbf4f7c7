// The undo lists: trimming to eleven records, the delete records' order and
// restoring at the stored index, the Undo captions, position and vertex
// records, and the choice of the most recent list.
#include "KP_UndoList.h"

#include "Platform/List.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// An item that keeps the position an undo record gives back.
class TUndoTestItem : public TKPSimBaseItem
{
public:
    // The tag is the item's name in these tests: UndoTags reads it back after the item has moved
    // into a record or another list.
    explicit TUndoTestItem(TKPItemTypes aType, int32_t aTag = 0) : TKPSimBaseItem(aType) { Set_Tag(aTag); }
    TKPPosRec Get_Position() const override { return FPos; }
    // The position is really stored, so a test can overwrite FPos by hand and then see whether
    // undo wrote the old value back.
    void Set_Position(const TKPPosRec& aValue) override { FPos = aValue; }
    TKPPosRec FPos;
};

// release() gives the item up to the list, so the returned pointer is only for looking at or
// changing the item and must not be deleted.
TUndoTestItem* AddUndoItem(TObjList& aList, TKPItemTypes aType, int32_t aTag)
{
    auto item = std::make_unique<TUndoTestItem>(aType, aTag);
    TUndoTestItem* p = item.get();
    aList.Add(item.release());
    return p;
}

// The cast is unchecked and the result is used at once, so each entry must be a non-null
// TKPSimBaseItem; a list such as withNil below can't be passed.
std::vector<int32_t> UndoTags(const TList& aList)
{
    std::vector<int32_t> tags;
    for (TObject* o : aList) tags.push_back(static_cast<TKPSimBaseItem*>(o)->Get_Tag());
    return tags;
}

class UndoList : public ::testing::Test
{
protected:
    // Get_UndoList hands out program-wide lists, so they are emptied before and after each test to
    // keep records from leaking between tests.
    void SetUp() override { Clear_UndoLists(); }
    void TearDown() override { Clear_UndoLists(); }
};

} // namespace

TEST_F(UndoList, TwelveDeletionsKeepElevenAndDropTheOldest)
{
    TKPUndoList list(ung_Venue);
    for (int32_t k = 1; k <= 12; ++k) {
        TObjList deleted;
        AddUndoItem(deleted, it_Venue, k);
        list.DeleteToUndo(0, deleted);
        // The items move into the record, which leaves the caller's list empty.
        EXPECT_EQ(deleted.Count(), 0);
    }
    ASSERT_EQ(list.Get_RecordCount(), 11);
    // Record 0 is the newest. After twelve deletions it holds tag 12, and record 10, the oldest
    // one kept, holds 12 - 10 = 2; tag 1 has been dropped.
    EXPECT_EQ(UndoTags(list.Get_Record(0)->FItems), std::vector<int32_t>{12});
    EXPECT_EQ(UndoTags(list.Get_Record(10)->FItems), std::vector<int32_t>{2});
    TObjList empty;
    // An empty deletion adds no record. If it did, the full list would drop tag 2 for nothing.
    list.DeleteToUndo(0, empty);
    EXPECT_EQ(list.Get_RecordCount(), 11);
    EXPECT_EQ(UndoTags(list.Get_Record(0)->FItems), std::vector<int32_t>{12});
}

TEST_F(UndoList, DeleteRecordsHoldTheSecondListThenTheFirstEachReversed)
{
    TKPUndoList list(ung_Venue);
    TObjList planes, groups;
    AddUndoItem(planes, it_Venue, 1);
    AddUndoItem(planes, it_Venue, 2);
    AddUndoItem(groups, it_VenueGroup, 10);
    AddUndoItem(groups, it_VenueGroup, 11);
    // From planes 1, 2 and groups 10, 11 the record becomes 11, 10, 2, 1: the second list
    // backwards, then the first backwards.
    list.DeleteToUndo(3, planes, groups);
    ASSERT_EQ(list.Get_RecordCount(), 1);
    EXPECT_EQ(list.Get_Record(0)->FIndex, 3);
    EXPECT_EQ(UndoTags(list.Get_Record(0)->FItems), (std::vector<int32_t>{11, 10, 2, 1}));
    EXPECT_TRUE(list.Get_Del_ItemTypeSet() == (TKPItemSet{it_Venue, it_VenueGroup}));
    TObjList none1, none2;
    list.DeleteToUndo(0, none1, none2);
    EXPECT_EQ(list.Get_RecordCount(), 1);
}

TEST_F(UndoList, CaptionsByTheNewestRecord)
{
    // All the kinds of a row go into one deletion. A caption names the items only when the record
    // holds systems alone or venue items alone; a mixture or groups get the plain text.
    struct Case { const char* name; std::vector<TKPItemTypes> kinds; bool position; const char* caption; };
    const Case cases[] = {
        {"systems", {it_System, it_System}, false, "&Undo deleting speakers"},
        {"venue items", {it_Venue}, false, "&Undo deleting venue-items"},
        {"systems and venue items", {it_System, it_Venue}, false, "&Undo"},
        {"groups", {it_VenueGroup}, false, "&Undo"},
        {"position record", {}, true, "&Undo"},
        {"no record", {}, false, "&Undo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPUndoList list(ung_Speaker);
        TObjList deleted;
        for (TKPItemTypes k : c.kinds) AddUndoItem(deleted, k, 0);
        list.DeleteToUndo(0, deleted);
        if (c.position) list.SimItemsToUndo(TList());
        EXPECT_EQ(list.Get_MenuStr(), QString(c.caption));
    }
}

TEST_F(UndoList, RestoredItemsReturnToTheirIndexOrPastTheEnd)
{
    struct Case { const char* name; int32_t index; std::vector<int32_t> expected; };
    const Case cases[] = {
        {"at the index", 1, {100, 1, 2, 101}},
        {"at the start", 0, {1, 2, 100, 101}},
        {"at the end", 2, {100, 101, 1, 2}},
        {"beyond the end", 5, {100, 101, 1, 2}},
        {"negative", -1, {100, 101, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPUndoList list(ung_Venue);
        // The record is filled with 2 before 1, yet the expected lists show 1 before 2: restoring
        // brings back the order the items had before deletion.
        TObjList deleted; // collected from the last selected to the first, as the venue does
        AddUndoItem(deleted, it_Venue, 2);
        AddUndoItem(deleted, it_Venue, 1);
        // A system in the same record shows that restoring takes out only the requested kind.
        AddUndoItem(deleted, it_System, 50);
        // The target below has two items, so index 2 is its end. Both 5 and -1 lie outside 0 to 2
        // and append as well.
        list.DeleteToUndo(c.index, deleted);
        TObjList target;
        AddUndoItem(target, it_Venue, 100);
        AddUndoItem(target, it_Venue, 101);
        EXPECT_TRUE(list.UndoToRestoreDeleted(it_Venue, target));
        EXPECT_EQ(UndoTags(target), c.expected);
        for (TObject* o : target) {
            const auto* item = static_cast<TKPSimBaseItem*>(o);
            // Restored items carry tags 1 and 2 and come back selected; those already in the
            // target, 100 and 101, stay unselected.
            EXPECT_EQ(item->Get_IsSelected(), item->Get_Tag() < 100);
        }
        // the system stays in the record, which stays on the list
        EXPECT_EQ(UndoTags(list.Get_Record(0)->FItems), std::vector<int32_t>{50});
        // No venue item is left in the record, so a second restore reports false. The caption
        // follows what remains, now a system alone.
        EXPECT_FALSE(list.UndoToRestoreDeleted(it_Venue, target));
        EXPECT_EQ(list.Get_MenuStr(), QString("&Undo deleting speakers"));
    }
}

TEST_F(UndoList, PositionRecordsRestoreByIdentifier)
{
    TObjList items;
    TUndoTestItem* a = AddUndoItem(items, it_System, 1);
    TUndoTestItem* b = AddUndoItem(items, it_System, 2);
    a->FPos.P = {1, 2, 3};
    b->FPos.P = {4, 5, 6};
    TObjListOf<TKPItemCoord> coords;
    coords.AddNew(a, true);
    coords.AddNew(b, false); // unchanged: not recorded
    TKPUndoList list(ung_Speaker);
    list.ItemCoordToUndo(coords);
    EXPECT_EQ(list.NextUndoType(), undo_Pos);
    // A position record has no place in a list to return to, so its index is -1.
    EXPECT_EQ(list.Get_Record(0)->FIndex, -1);
    // Both items move after the recording. Only a has an entry, so undo takes its x from 9 back to
    // 1, while b keeps 8.
    a->FPos.P = {9, 9, 9};
    b->FPos.P = {8, 8, 8};
    TList withNil;
    // The null entry comes first, so the search must step over it and still reach a.
    withNil.Add(nullptr);
    withNil.Add(a);
    withNil.Add(b);
    EXPECT_TRUE(list.UndoToRestorePositions(withNil));
    EXPECT_EQ(a->FPos.P.x, 1);
    EXPECT_EQ(b->FPos.P.x, 8);
    // the items have since gone: nothing restored
    TObjList others;
    AddUndoItem(others, it_System, 3);
    EXPECT_FALSE(list.UndoToRestorePositions(others));
    // a delete record restores no positions
    TObjList deleted;
    AddUndoItem(deleted, it_System, 4);
    // This record lies on top of the position record. The restore looks at the top one only and
    // fails, although withNil still holds a.
    list.DeleteToUndo(0, deleted);
    EXPECT_FALSE(list.UndoToRestorePositions(withNil));
}

TEST_F(UndoList, OnlyVertexRecordsAreReadAsVertices)
{
    TKPUndoList list(ung_Vertex);
    int64_t id = 0;
    int32_t index = 0;
    T3Vector coord;
    // With no record there is nothing to read, and the call reports this by its result.
    EXPECT_FALSE(list.Get_NextVertex(id, index, coord));
    list.VertexToUndo(77, 4, {1.5, 2.5, 3.5});
    ASSERT_TRUE(list.Get_NextVertex(id, index, coord));
    EXPECT_EQ(id, 77);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(coord.z, 3.5);
    TObjList venueItems;
    AddUndoItem(venueItems, it_Venue, 1);
    list.SimItemsToUndo(venueItems); // venue-item entries, but a position record
    // The vertex record is still there underneath, but only the newest record counts, and its type
    // decides, not the kind of its entries.
    EXPECT_FALSE(list.Get_NextVertex(id, index, coord));
    list.Remove_Top();
    // Reading leaves the record in place: the vertex read earlier is found again once the position
    // record above it is gone, and it takes Remove_Top to drop it.
    EXPECT_TRUE(list.Get_NextVertex(id, index, coord));
    list.Remove_Top();
    EXPECT_FALSE(list.HasUndo());
    list.Remove_Top(); // nothing to remove
    // An empty list has time stamp 0.
    EXPECT_EQ(list.Get_UndoTimeStamp(), 0);
}

TEST_F(UndoList, ProgramListsAndTheMostRecentOne)
{
    EXPECT_EQ(Get_UndoList(1)->Get_UndoGroup(), ung_Speaker);
    EXPECT_EQ(Get_UndoList(2)->Get_UndoGroup(), ung_Venue);
    EXPECT_EQ(Get_UndoList(3)->Get_UndoGroup(), ung_Vertex);
    EXPECT_EQ(Get_UndoList(0), nullptr); // no record anywhere

    Get_UndoList(1)->VertexToUndo(1, 0, {});
    Get_UndoList(3)->VertexToUndo(1, 0, {});
    // The stamps are set by hand so that the outcome doesn't depend on how quickly the records
    // were made.
    Get_UndoList(1)->Get_Record(0)->FTimeStamp = 100;
    Get_UndoList(3)->Get_Record(0)->FTimeStamp = 200;
    EXPECT_EQ(Get_UndoList(0), Get_UndoList(3));
    // A negative number asks for the most recent list, just as 0 does.
    EXPECT_EQ(Get_UndoList(-5), Get_UndoList(3));
    Get_UndoList(1)->Get_Record(0)->FTimeStamp = 200;
    EXPECT_EQ(Get_UndoList(0), nullptr); // a tie undoes nothing
    Get_UndoList(2)->VertexToUndo(1, 0, {});
    // Lists 1 and 3 still tie at 200, but 300 is newer than both, so a tie matters only between
    // the newest stamps.
    Get_UndoList(2)->Get_Record(0)->FTimeStamp = 300;
    EXPECT_EQ(Get_UndoList(0), Get_UndoList(2));
    Clear_UndoLists();
    EXPECT_FALSE(Get_UndoList(2)->HasUndo());
}
