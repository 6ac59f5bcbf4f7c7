#pragma once

// The program's undo lists: deleted systems and venue items (the objects
// themselves are held until they are put back), moved systems and venue
// items (their previous positions), and a moved vertex of a venue polygon
// (its previous coordinate). Each list is a stack of time-stamped records,
// newest first, holding at most eleven; there is one list for systems, one
// for venue items and one for vertices.
//
// The lists know only items and their position snapshots, so the systems,
// the venue and the windows above them all push onto them.

#include "KP_SimBaseItem.h"
#include "W_Procs.h"

#include <QString>

#include <cstdint>

class TList;

enum TKPUndoGroupTypes : uint32_t { ung_Speaker, ung_Venue, ung_Vertex };
enum TKPUndoTypes : uint32_t { undo_none, undo_Del, undo_Vertex, undo_Pos };

/// One undoable change.
class TKPUndoRecord : public TObject
{
public:
    /// An empty record of no kind at list index aIndex, stamped now.
    explicit TKPUndoRecord(int32_t aIndex);

    /// Appends a snapshot entry holding only a coordinate.
    void Add_Coord(TKPItemTypes aItemType, int64_t aID, const T3Vector& aCoord);
    /// Type, ID and coordinate of the first entry; false without a snapshot entry first.
    bool Get_Coord(TKPItemTypes& aItemType, int64_t& aID, T3Vector& aCoord) const;
    /// Appends a snapshot entry with a whole position.
    void Add_Pos(TKPItemTypes aItemType, int64_t aID, const TKPPosRec& aPos);
    bool Get_Pos(TKPItemTypes& aItemType, int64_t& aID, TKPPosRec& aPos) const;

    TKPUndoTypes FUndoType = undo_none;
    /// Delete record: the list index the objects stood at; vertex record:
    /// the vertex index; position record: -1.
    int32_t FIndex = -1;
    /// The deleted objects, or TKPItemCoord snapshots; owned.
    TObjList FItems;
    /// Date and time of creation.
    double FTimeStamp = 0;
};

class TKPUndoList : public TObject
{
public:
    explicit TKPUndoList(TKPUndoGroupTypes aUndoGroup);

    TKPUndoGroupTypes Get_UndoGroup() const { return FUndoGroup; }
    int32_t Get_RecordCount() const { return FUndoRecords.Count(); }
    /// Record i, 0 the newest.
    TKPUndoRecord* Get_Record(int32_t i) const { return FUndoRecords.Get(i); }
    void Clear_Records() { FUndoRecords.Clear(); }

    /// Moves the objects out of aSource (last first) into a new delete record
    /// at aIndex; nothing for an empty source.
    void DeleteToUndo(int32_t aIndex, TObjList& aSource);
    /// One delete record with the objects of aSource2 and then of aSource1,
    /// each list emptied from its last object; nothing when both are empty.
    void DeleteToUndo(int32_t aIndex, TObjList& aSource1, TObjList& aSource2);
    /// A position record of every changed TKPItemCoord of aCoords (pushed even
    /// when none changed).
    void ItemCoordToUndo(const TList& aCoords);
    /// A position record with the undo position of every TKPSimBaseItem of aItems.
    void SimItemsToUndo(const TList& aItems);
    /// A vertex record: the vertex index and the previous coordinate of a venue item's vertex.
    void VertexToUndo(int64_t aVenueItemID, int32_t aVertexIndex, const T3Vector& aCoord);

    bool HasUndo() const;
    TKPUndoTypes NextUndoType() const;
    /// The newest record's time stamp; 0 without an undo.
    double Get_UndoTimeStamp() const;
    /// The kinds of the items the newest record holds.
    TKPItemSet Get_Del_ItemTypeSet() const;
    /// The caption of the Undo action for the newest record.
    QString Get_MenuStr() const;

    /// Puts the items of kind aItemType of the newest delete record back into
    /// aTarget at the record's index (appended past the end), selected; true
    /// when any came back. The record stays on the list.
    bool UndoToRestoreDeleted(TKPItemTypes aItemType, TObjList& aTarget);
    /// Gives every item of aItems (TKPSimBaseItem, nil skipped) its stored
    /// position back when the newest record is a position record.
    bool UndoToRestorePositions(const TList& aItems);
    /// The newest record as a vertex record: venue item ID, vertex index and
    /// previous coordinate; false for any other record.
    bool Get_NextVertex(int64_t& aVenueItemID, int32_t& aVertexIndex, T3Vector& aCoord) const;
    /// Frees the newest record when there is an undo.
    void Remove_Top();

private:
    /// Drops the oldest records down to ten, puts a new record of aType at
    /// the top and returns it.
    TKPUndoRecord* Push(TKPUndoTypes aType, int32_t aIndex);

    TKPUndoGroupTypes FUndoGroup;
    TObjListOf<TKPUndoRecord> FUndoRecords; ///< index 0 the newest
};

/// The program's undo list of a kind: 1 systems, 2 venue items, 3 vertices;
/// any other kind gives the list whose newest record is strictly the most
/// recent, nil when no list has one or two share the latest time.
TKPUndoList* Get_UndoList(int32_t aKind);
/// Empties all three lists (before a project is loaded, for a new project).
void Clear_UndoLists();
