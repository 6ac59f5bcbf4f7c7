/*
 * Keeps the previous state of deleted or moved objects so that it can be put back one step at a
 * time. Every change goes through Push, which puts a typed, time-stamped record at index 0;
 * queries and restores look only at that top record. Restoring does not consume the record, so a
 * caller asks for its type, restores from it and then calls Remove_Top. A delete record owns the
 * very objects taken from the source list, while position and vertex records hold copies of
 * coordinates.
 */
#include "KP_UndoList.h"

#include "Platform/List.h"
#include "Platform/SysUtils.h"
#include "Speakers_ResStr.h"
#include "W_Strings.h"

#include <array>
#include <memory>

namespace {

/// A list holds the newest record and at most this many before it.
constexpr int32_t MaxOlderRecords = 10;

// The null item gives a zeroed snapshot that the given values then fill, so an entry needs only an
// ID and a position, not the item itself.
std::unique_ptr<TKPItemCoord> NewCoord(TKPItemTypes aItemType, int64_t aID, const TKPPosRec& aPos)
{
    auto c = std::make_unique<TKPItemCoord>(nullptr, false);
    c->FItemType = aItemType;
    c->FID = aID;
    c->FPos = aPos;
    return c;
}

// Null for an empty record and also when the first entry is a deleted item, because the cast to a
// snapshot then fails.
const TKPItemCoord* FirstCoord(const TKPUndoRecord& aRec)
{
    if (aRec.FItems.Count() == 0) return nullptr;
    return dynamic_cast<const TKPItemCoord*>(aRec.FItems.Items(0));
}

/// Moves the objects of aSource, from its last to its first, to the end of aTarget.
void MoveObjects(TObjList& aSource, TObjList& aTarget)
{
    // Reserving the room first lets a failed allocation happen before any object has moved.
    aTarget.Set_Capacity(aTarget.Count() + aSource.Count());
    // Going down from the end keeps the remaining indices valid while entries are deleted; A, B, C
    // arrive in the target as C, B, A.
    for (int32_t i = aSource.Count() - 1; i >= 0; --i) {
        aTarget.Add(aSource.Items(i)); // cannot fail: the capacity is there
        aSource.Delete(i);
    }
}

} // namespace

// ---------------------------------------------------------------- TKPUndoRecord

TKPUndoRecord::TKPUndoRecord(int32_t aIndex) : FIndex(aIndex), FTimeStamp(NowDateTime()) {}

void TKPUndoRecord::Add_Coord(TKPItemTypes aItemType, int64_t aID, const T3Vector& aCoord)
{
    // Only P is set and the rest keeps its defaults; Get_Coord reads back P alone.
    TKPPosRec pos;
    pos.P = aCoord;
    Add_Pos(aItemType, aID, pos);
}

// The output arguments stay untouched when the result is false.
bool TKPUndoRecord::Get_Coord(TKPItemTypes& aItemType, int64_t& aID, T3Vector& aCoord) const
{
    const TKPItemCoord* c = FirstCoord(*this);
    if (c == nullptr) return false;
    aItemType = c->FItemType;
    aID = c->FID;
    aCoord = c->FPos.P;
    return true;
}

void TKPUndoRecord::Add_Pos(TKPItemTypes aItemType, int64_t aID, const TKPPosRec& aPos)
{
    auto c = NewCoord(aItemType, aID, aPos);
    // The pointer is released only after Add has returned, so the snapshot is still freed if Add
    // throws.
    FItems.Add(c.get());
    c.release(); // the record owns it now
}

bool TKPUndoRecord::Get_Pos(TKPItemTypes& aItemType, int64_t& aID, TKPPosRec& aPos) const
{
    const TKPItemCoord* c = FirstCoord(*this);
    if (c == nullptr) return false;
    aItemType = c->FItemType;
    aID = c->FID;
    aPos = c->FPos;
    return true;
}

// ---------------------------------------------------------------- TKPUndoList

TKPUndoList::TKPUndoList(TKPUndoGroupTypes aUndoGroup) : FUndoGroup(aUndoGroup) {}

// Trimming comes before the insertion: eleven records shrink to ten, and the new one makes eleven
// again. The returned record belongs to the list, so the pointer must not be kept beyond the
// record's removal.
TKPUndoRecord* TKPUndoList::Push(TKPUndoTypes aType, int32_t aIndex)
{
    while (FUndoRecords.Count() > MaxOlderRecords) FUndoRecords.FreeObject(FUndoRecords.Count() - 1);
    auto rec = std::make_unique<TKPUndoRecord>(aIndex);
    rec->FUndoType = aType;
    TKPUndoRecord* p = rec.get();
    FUndoRecords.Insert(0, std::move(rec));
    return p;
}

void TKPUndoList::DeleteToUndo(int32_t aIndex, TObjList& aSource)
{
    // An empty source must not push, as an empty delete record would cover the older undo and
    // could force the oldest record out.
    if (aSource.Count() == 0) return;
    MoveObjects(aSource, Push(undo_Del, aIndex)->FItems);
}

void TKPUndoList::DeleteToUndo(int32_t aIndex, TObjList& aSource1, TObjList& aSource2)
{
    if (aSource1.Count() == 0 && aSource2.Count() == 0) return;
    TKPUndoRecord* rec = Push(undo_Del, aIndex);
    // The second list goes first, so the record is the exact reverse of both lists read in
    // sequence: A, B and C, D give D, C, B, A.
    MoveObjects(aSource2, rec->FItems);
    MoveObjects(aSource1, rec->FItems);
}

void TKPUndoList::ItemCoordToUndo(const TList& aCoords)
{
    TKPUndoRecord* rec = Push(undo_Pos, -1);
    for (TObject* o : aCoords) {
        const auto* c = dynamic_cast<const TKPItemCoord*>(o);
        // The values are copied, so aCoords keeps its snapshots; unchanged items are left out and
        // a later undo does not touch them.
        if (c != nullptr && c->FHasChanged) rec->Add_Pos(c->FItemType, c->FID, c->FPos);
    }
}

// Must run before the items are moved, since it reads their present undo positions.
void TKPUndoList::SimItemsToUndo(const TList& aItems)
{
    TKPUndoRecord* rec = Push(undo_Pos, -1);
    for (TObject* o : aItems) {
        const auto* item = dynamic_cast<const TKPSimBaseItem*>(o);
        if (item != nullptr) rec->Add_Pos(item->Get_ItemType(), item->Get_ID(), item->Get_Position_Undo());
    }
}

void TKPUndoList::VertexToUndo(int64_t aVenueItemID, int32_t aVertexIndex, const T3Vector& aCoord)
{
    Push(undo_Vertex, aVertexIndex)->Add_Coord(it_Venue, aVenueItemID, aCoord);
}

bool TKPUndoList::HasUndo() const
{
    return FUndoRecords.Count() > 0 && FUndoRecords.Get(0)->FUndoType != undo_none;
}

TKPUndoTypes TKPUndoList::NextUndoType() const { return HasUndo() ? FUndoRecords.Get(0)->FUndoType : undo_none; }

double TKPUndoList::Get_UndoTimeStamp() const { return HasUndo() ? FUndoRecords.Get(0)->FTimeStamp : 0; }

// A position or vertex record gives an empty set, since its snapshots are no items; so does a
// delete record whose items have all been restored.
TKPItemSet TKPUndoList::Get_Del_ItemTypeSet() const
{
    TKPItemSet result;
    if (!HasUndo()) return result;
    for (TObject* o : FUndoRecords.Get(0)->FItems) {
        if (const auto* item = dynamic_cast<const TKPSimBaseItem*>(o)) result.Include(item->Get_ItemType());
    }
    return result;
}

QString TKPUndoList::Get_MenuStr() const
{
    // A specific caption needs a set of exactly one kind; a deletion of systems and venue items
    // together falls through to the general text.
    if (NextUndoType() == undo_Del) {
        const TKPItemSet kinds = Get_Del_ItemTypeSet();
        if (kinds == TKPItemSet{it_System}) return ResStr(SpkStr::SUndoDelSpeakers);
        if (kinds == TKPItemSet{it_Venue}) return ResStr(SpkStr::SUndoDelVenueItems);
    }
    return ResStr(SpkStr::SUndo);
}

// Items of other kinds stay in the record, so a mixed deletion needs one call per kind before
// Remove_Top.
bool TKPUndoList::UndoToRestoreDeleted(TKPItemTypes aItemType, TObjList& aTarget)
{
    if (NextUndoType() != undo_Del) return false;
    TKPUndoRecord& rec = *FUndoRecords.Get(0);
    // one place for all of them, so that they come back in their order also
    // when they are appended
    const int32_t at = (rec.FIndex < 0 || rec.FIndex >= aTarget.Count()) ? aTarget.Count() : rec.FIndex;
    bool restored = false;
    // The place is fixed before the loop because the target grows: index 7 in a target of 3
    // becomes 3 for every item. Each insertion pushes the previous one back, so a record X, Y, Z
    // lands there as X, Y, Z.
    for (int32_t i = rec.FItems.Count() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<TKPSimBaseItem*>(rec.FItems.Items(i));
        if (item == nullptr || item->Get_ItemType() != aItemType) continue;
        aTarget.Insert(at, item); // the target owns it from here
        rec.FItems.Delete(i);
        item->Set_IsSelected(true);
        restored = true;
    }
    return restored;
}

bool TKPUndoList::UndoToRestorePositions(const TList& aItems)
{
    if (NextUndoType() != undo_Pos) return false;
    const TKPUndoRecord& rec = *FUndoRecords.Get(0);
    bool restored = false;
    // Entries are matched by identifier alone and the search does not stop at a hit, so of two
    // entries with the same ID the later one wins. Items without an entry keep their position.
    for (TObject* o : aItems) {
        auto* item = dynamic_cast<TKPSimBaseItem*>(o);
        if (item == nullptr) continue;
        for (TObject* e : rec.FItems) {
            const auto* c = dynamic_cast<const TKPItemCoord*>(e);
            if (c == nullptr || c->FID != item->Get_ID()) continue;
            item->Set_Position_Undo(c->FPos);
            restored = true;
        }
    }
    return restored;
}

bool TKPUndoList::Get_NextVertex(int64_t& aVenueItemID, int32_t& aVertexIndex, T3Vector& aCoord) const
{
    // only a vertex record: a position record also holds venue-item entries
    if (NextUndoType() != undo_Vertex) return false;
    const TKPUndoRecord& rec = *FUndoRecords.Get(0);
    // Read into locals first, so that the caller's variables change only once the kind has been
    // checked too.
    TKPItemTypes kind = it_System;
    int64_t id = 0;
    T3Vector coord;
    if (!rec.Get_Coord(kind, id, coord) || kind != it_Venue) return false;
    aVenueItemID = id;
    aVertexIndex = rec.FIndex;
    aCoord = coord;
    return true;
}

void TKPUndoList::Remove_Top()
{
    // Items not yet restored go with the record.
    if (HasUndo()) FUndoRecords.FreeObject(0);
}

// ---------------------------------------------------------------- the program's lists

namespace {

// Built on first use and kept for the rest of the run, so pointers from Get_UndoList stay valid.
// The order of the elements fixes the kinds 1 to 3.
std::array<TKPUndoList, 3>& UndoLists()
{
    static std::array<TKPUndoList, 3> lists{TKPUndoList(ung_Speaker), TKPUndoList(ung_Venue),
                                            TKPUndoList(ung_Vertex)};
    return lists;
}

} // namespace

TKPUndoList* Get_UndoList(int32_t aKind)
{
    auto& lists = UndoLists();
    if (aKind >= 1 && aKind <= 3) return &lists[static_cast<size_t>(aKind - 1)];
    TKPUndoList* latest = nullptr;
    bool tie = false;
    for (TKPUndoList& l : lists) {
        if (!l.HasUndo()) continue;
        // A strictly newer list clears an earlier tie: stamps 5, 5, 7 pick the third list, while
        // 7, 5, 7 end in a tie and give null.
        if (latest == nullptr || l.Get_UndoTimeStamp() > latest->Get_UndoTimeStamp()) {
            latest = &l;
            tie = false;
        } else if (l.Get_UndoTimeStamp() == latest->Get_UndoTimeStamp()) {
            tie = true;
        }
    }
    return tie ? nullptr : latest;
}

// Only the records go, the three lists remain; deleted items still held can no longer be restored
// afterwards.
void Clear_UndoLists()
{
    for (TKPUndoList& l : UndoLists()) l.Clear_Records();
}
