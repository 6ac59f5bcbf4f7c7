/*
 * Moves loudspeaker systems and venue items by the inputs of two move dialogs and can put them
 * back. Set_Param takes a snapshot of the chosen items, and every new place is computed from that
 * snapshot, not from the item's present state, so a repeated Apply replaces the previous move
 * instead of adding to it. Apply and Undo change no item themselves: they post a message carrying
 * the mover's address and 0 or 1. FromMessage turns that address back into a live mover, and
 * Get_Param then writes the moved or the original state into one item per call. Set_Param must
 * therefore come first.
 */
#include "KP_ItemMove.h"

#include "App_ResStr.h"
#include "KP_SimBaseItem.h"
#include "KP_System_Base.h"
#include "KP_UndoList.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemWall.h"
#include "KP_Vertices.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Strings.h"

#include <unordered_set>

namespace {

/// The movers that exist: a message whose mover has gone is dropped.
std::unordered_set<const TObject*>& LiveMovers()
{
    // Filled by the constructors and emptied by the destructors of both movers. Created on first
    // use, so it exists before the first mover registers itself.
    static std::unordered_set<const TObject*> s;
    return s;
}

/// The live mover of a message's wParam, as the type asked for; nil otherwise.
template <class T>
T* LiveMover(WPARAM aWParam)
{
    // The number is compared only as an address until it is found in the set. The dynamic_cast
    // reads the object, so it must stay behind that lookup: on a destroyed mover it would be
    // undefined behaviour. The cast also yields nil when the live mover is of the other kind.
    auto* o = reinterpret_cast<TObject*>(aWParam);
    if (o == nullptr || LiveMovers().count(o) == 0) return nullptr;
    return dynamic_cast<T*>(o);
}

// Taking a TObject* converts the mover to its base before it becomes a number. LiveMover casts
// back to TObject*, so both ends agree on the address even if the base does not lie at the start
// of the object.
WPARAM MoverParam(TObject* aMover) { return reinterpret_cast<WPARAM>(aMover); }

/// What the move dialogs remember for the program run.
struct TMoveMemory
{
    QString Texts[4];
    bool SpeakerAngle = false;
};

TMoveMemory& SpeakerMoveMemory()
{
    // Separate from the venue memory, so the entries of one dialog do not turn up in the other.
    static TMoveMemory m;
    return m;
}

TMoveMemory& VenueMoveMemory()
{
    static TMoveMemory m;
    return m;
}

/// A list without one of its entries.
std::vector<TKPVenueItemBase*> VenueItemsWithout(const TList& aList, const TKPVenueItemBase* aExcept)
{
    // Keeps the order of the list and drops nil entries. Check_NewPlace uses it so that an item is
    // not reported as coinciding with itself.
    std::vector<TKPVenueItemBase*> r;
    for (int32_t i = 0; i < aList.Count(); ++i) {
        auto* item = aList.Get<TKPVenueItemBase>(i);
        if (item != nullptr && item != aExcept) r.push_back(item);
    }
    return r;
}

} // namespace

// ================================================================ placing rules

T3Vector ShiftTurnPoint(const T3Vector& p, const T3Vector& aOffset, double aAngle, const T3Vector* aCentre)
{
    // The order of shift and turn depends on the centre. Without one the point is shifted first
    // and then turned about the origin, so the offset is turned too; with one it is turned about
    // the centre and the offset is added unturned. Example with x only, p = 1, offset 2, angle
    // 180: without a centre 1 + 2 = 3 becomes -3; with the centre at 3, 1 - 3 = -2 becomes 2, then
    // 2 + 3 + 2 = 7.
    T3Vector q = aCentre != nullptr ? Sub3Vector(p, *aCentre) : Add3Vector(p, aOffset);
    if (aAngle != 0) q = RotateZ3Vector(q, aAngle * WConst::DegToRad);
    return aCentre != nullptr ? Add3Vector(Add3Vector(q, *aCentre), aOffset) : q;
}

void MapVerticesWorld(TKPVertices& aVertices, const std::function<T3Vector(const T3Vector&)>& aMap)
{
    const TKPDataScaleRec& scale = aVertices.Get_DataScale();
    // A copy, taken before Assign empties the flags; it is the only source for restoring them
    // below.
    const std::vector<bool> edges = aVertices.Get_EdgeShowFlags();
    T3VectorVector data = aVertices.Get_StoredVertices();
    if (data.empty()) return;
    // aMap works in world coordinates while the vertices are stored in the data scale, so each
    // point is converted out and back with the same scale.
    for (T3Vector& p : data) p = WorldToData(aMap(DataToWorld(p, scale)), scale);
    aVertices.Assign(data);   // keeps the data scale, empties the edge flags
    // Flags are restored by index, which is meaningful only when there is exactly one per vertex.
    // This also relies on aMap moving points without reordering them.
    if (edges.size() == data.size()) {
        aVertices.Set_DefaultEdgeShow();
        for (size_t i = 0; i < edges.size(); ++i) aVertices.Set_EdgeShow(static_cast<int32_t>(i), edges[i]);
    }
}

T3VectorVector WorldVertices(const TKPVertices& aVertices)
{
    T3VectorVector r;
    aVertices.Get_Vertices(r);
    return r;
}

T3Vector QuadParamsPos(const TKPVenueQuadParamsRec& aParams)
{
    // The position may be kept in another coordinate system, whereas ShiftTurnPoint needs
    // Cartesian values. Set_QuadParamsPos is the way back; the pair leaves Pos_CoordSystem itself
    // unchanged.
    T3Vector p = aParams.Pos;
    if (aParams.Pos_CoordSystem != gcs_Cartesian)
        ConvertCoordSystem(p, aParams.Pos_CoordSystem, gcs_Cartesian, aParams.Pos, true);
    return p;
}

void Set_QuadParamsPos(TKPVenueQuadParamsRec& aParams, const T3Vector& aCartesian)
{
    // The conversion works in place, so Pos must hold the Cartesian point before it starts.
    aParams.Pos = aCartesian;
    if (aParams.Pos_CoordSystem != gcs_Cartesian)
        ConvertCoordSystem(aParams.Pos, gcs_Cartesian, aParams.Pos_CoordSystem, aCartesian, true);
}

namespace {

TKPDataScaleRec IdentityScale()
{
    TKPDataScaleRec s;
    InitDataScaleRec(s);
    return s;
}

T3VectorVector QuadToVector(const TQuadRec& q) { return {q.P1, q.P2, q.P3, q.P4}; }

} // namespace

T3VectorVector QuadParamsCorners(const TKPVenueQuadParamsRec& aParams)
{
    return QuadToVector(QuadParamsToCorners(aParams, IdentityScale()));
}

T3VectorVector WallParamsCorners(const TKPVenueWallParamsRec& aParams)
{
    return QuadToVector(WallParamsToCorners(aParams, IdentityScale()));
}

// ================================================================ "Moving Speaker"

TKPSpeakerMove::TKPSpeakerMove()
{
    LiveMovers().insert(this);
    const TMoveMemory& m = SpeakerMoveMemory();
    for (int i = 0; i < 4; ++i) FInputs.Texts[i] = m.Texts[i];
    FInputs.RotateSpeakerAngle = m.SpeakerAngle;
}

TKPSpeakerMove::~TKPSpeakerMove() { LiveMovers().erase(this); }

TKPSpeakerMove* TKPSpeakerMove::FromMessage(WPARAM aWParam)
{
    return LiveMover<TKPSpeakerMove>(aWParam);
}

void TKPSpeakerMove::Get_Remembered(QString (&aTexts)[4], bool& aSpeakerAngle)
{
    const TMoveMemory& m = SpeakerMoveMemory();
    for (int i = 0; i < 4; ++i) aTexts[i] = m.Texts[i];
    aSpeakerAngle = m.SpeakerAngle;
}

void TKPSpeakerMove::Set_Param(TKPSystemBase* aSystem, const TList& aSystemsSel, const TList& aSystemsAll)
{
    FSystemsAll.Assign(aSystemsAll);
    FSystemsSel.Assign(aSystemsSel);
    // Without an explicit system the first selected one stands in; with an empty selection as
    // well, FSystem stays nil and Get_Param has nothing to move.
    FSystem = aSystem != nullptr ? aSystem : (FSystemsSel.Count() > 0 ? FSystemsSel.Get<TKPSystemBase>(0) : nullptr);
    FItemCoords.Clear();
    // an Apply moves every selected system, so every entry counts as changed
    for (int32_t i = 0; i < FSystemsSel.Count(); ++i) FItemCoords.AddNew(FSystemsSel.Get<TKPSystemBase>(i), true);
    // A system passed without a selection still needs its snapshot, otherwise Move would leave it
    // where it is.
    if (FSystemsSel.Count() == 0 && FSystem != nullptr) FItemCoords.AddNew(FSystem, true);
    // Used only when more than one system is selected, see NewPosition.
    FCenterPoint = MeanPosition(FSystemsSel);
    FHasChanged = false;
}

const TKPItemCoord* TKPSpeakerMove::Snapshot(const TKPSystemBase& aSystem) const
{
    // Matches by ID, so the result is nil for a system that was not part of Set_Param.
    for (int32_t i = 0; i < FItemCoords.Count(); ++i) {
        const TKPItemCoord* c = FItemCoords.Get(i);
        if (c->FID == aSystem.Get_ID()) return c;
    }
    return nullptr;
}

TKPPosRec TKPSpeakerMove::NewPosition(const TKPSystemBase& aSystem) const
{
    const TKPItemCoord* snap = Snapshot(aSystem);
    if (snap == nullptr) return aSystem.Get_Position();
    // Starts from the snapshot: with x = 5, an offset of 2 gives 7, and a later Apply with offset
    // 3 gives 8, not 10.
    TKPPosRec pos = snap->FPos;
    const bool aboutCentre = FInputs.RotAboutCenter && FSystemsSel.Count() > 1;
    pos.P = ShiftTurnPoint(pos.P, FInputs.Offset, FInputs.Angle, aboutCentre ? &FCenterPoint : nullptr);
    if (FInputs.RotateSpeakerAngle) pos.A.b = ReduceAngle360(pos.A.b + FInputs.Angle, 0);
    return pos;
}

void TKPSpeakerMove::Move(TKPSystemBase& aSystem, bool aIsUndo, bool aMoveOne)
{
    const TKPItemCoord* snap = Snapshot(aSystem);
    if (snap == nullptr) return;   // not taken when the dialog opened: left as it is
    aSystem.Set_Position(aIsUndo ? snap->FPos : NewPosition(aSystem));
    if (aMoveOne && Get_NameEnabled()) aSystem.Set_NameStr(FInputs.NameStr.trimmed());
}

void TKPSpeakerMove::Get_Param(TKPSystemBase*& aSystem, bool aIsUndo, int32_t aIndex, int32_t& aNumSel)
{
    // Asking for a system also moves it. With fewer than two selected, aIndex is ignored and
    // FSystem is moved; otherwise aIndex picks one, and an index out of range moves nothing and
    // returns nil. aNumSel still reports the count then, so a caller can use it as its loop limit.
    aSystem = nullptr;
    aNumSel = 0;
    if (FSystemsSel.Count() < 2) {
        aSystem = FSystem;
        if (aSystem != nullptr) {
            aNumSel = 1;
            Move(*aSystem, aIsUndo, true);
        }
    } else {
        aNumSel = FSystemsSel.Count();
        if (aIndex >= 0 && aIndex < aNumSel) {
            aSystem = FSystemsSel.Get<TKPSystemBase>(aIndex);
            Move(*aSystem, aIsUndo, false);
        }
    }
    // The entries are remembered here, when a move or undo is carried out, so a dialog closed
    // without either leaves the earlier texts in place.
    TMoveMemory& m = SpeakerMoveMemory();
    for (int i = 0; i < 4; ++i) m.Texts[i] = FInputs.Texts[i];
    m.SpeakerAngle = FInputs.RotateSpeakerAngle;
}

QString TKPSpeakerMove::Check_NewPlace() const
{
    // Only a single selected system is checked; for several, Apply goes ahead without this test.
    if (FSystemsSel.Count() != 1 || FSystem == nullptr) return {};
    TList others;
    for (int32_t i = 0; i < FSystemsAll.Count(); ++i)
        if (FSystemsAll.Get(i) != FSystem) others.Add(FSystemsAll.Get(i));
    if (TKPSystemBase* there = FindSystemAtPosition(others, NewPosition(*FSystem).P))
        return Format(ResStr(AppStr::SSpeakerCoincides), {there->Get_NameStr()});
    return {};
}

bool TKPSpeakerMove::Apply(QObject* aTarget, QString& aMessage)
{
    aMessage = Check_NewPlace();
    if (!aMessage.isEmpty()) return false;
    // Only ever set here, not cleared: a later Apply with zero inputs puts the systems back, yet
    // the flag stays until Undo or a new Set_Param.
    if (!IsZero3Vector(FInputs.Offset) || FInputs.Angle != 0) FHasChanged = true;
    PostMessage(aTarget, KPMsg_SpeakerMove, MoverParam(this), 0);
    return true;
}

void TKPSpeakerMove::Undo(QObject* aTarget)
{
    PostMessage(aTarget, KPMsg_SpeakerMove, MoverParam(this), 1);
    FHasChanged = false;
}

void TKPSpeakerMove::Close()
{
    // FItemCoords holds the positions from before the first Apply, so several Applies become one
    // undo step. After Undo the flag is false and nothing is recorded.
    if (!FHasChanged) return;
    if (TKPUndoList* list = Get_UndoList(1)) list->ItemCoordToUndo(FItemCoords);
}

// ================================================================ "Moving Venue Plane"

TKPVenuePlaneMove::TKPVenuePlaneMove()
{
    LiveMovers().insert(this);
    const TMoveMemory& m = VenueMoveMemory();
    for (int i = 0; i < 4; ++i) FInputs.Texts[i] = m.Texts[i];
}

TKPVenuePlaneMove::~TKPVenuePlaneMove() { LiveMovers().erase(this); }

TKPVenuePlaneMove* TKPVenuePlaneMove::FromMessage(WPARAM aWParam)
{
    return LiveMover<TKPVenuePlaneMove>(aWParam);
}

void TKPVenuePlaneMove::Get_Remembered(QString (&aTexts)[4])
{
    const TMoveMemory& m = VenueMoveMemory();
    for (int i = 0; i < 4; ++i) aTexts[i] = m.Texts[i];
}

void TKPVenuePlaneMove::Set_Param(TKPVenueItemBase* aVenueItem, const TList& aVenueItemsSel,
                                  const TList& aVenueItemsAll)
{
    FVenueItemsAll.Assign(aVenueItemsAll);
    FVenueItemsSel.Assign(aVenueItemsSel);
    FVenueItem = aVenueItem != nullptr
                     ? aVenueItem
                     : (FVenueItemsSel.Count() > 0 ? FVenueItemsSel.Get<TKPVenueItemBase>(0) : nullptr);
    FOrgVerticesList.Clear();
    FOrgParamList.Clear();
    FHasRotzShown = false;
    FRotzShown = 0;
    TList items;
    items.Assign(FVenueItemsSel);
    if (items.Count() == 0 && FVenueItem != nullptr) items.Add(FVenueItem);
    for (int32_t i = 0; i < items.Count(); ++i) {
        auto* item = items.Get<TKPVenueItemBase>(i);
        // Each item gets a vertex snapshot tagged with its ID. Quads and walls additionally get a
        // parameter snapshot, and that one takes precedence in Move and NewVertices.
        auto* v = FOrgVerticesList.AddNew();
        v->FTag = item->Get_ID();
        if (auto* poly = dynamic_cast<TKPVenueItemPoly*>(item)) {
            v->Assign(&poly->Get_OrgVertices());
        } else {
            v->SetFromQuad(item->Get_Quad());
            if (auto* quad = dynamic_cast<TKPVenueItemQuad*>(item)) {
                FOrgParamList.Add(quad->Create_ParamObject());
                // With several quads or walls the last one in the list supplies the angle shown.
                FRotzShown = quad->Get_QuadParams().Rot;
                FHasRotzShown = true;
            } else if (auto* wall = dynamic_cast<TKPVenueItemWall*>(item)) {
                FOrgParamList.Add(wall->Create_ParamObject());
                FRotzShown = wall->Get_WallParams().Rot;
                FHasRotzShown = true;
            }
        }
    }
    FCenterPoint = MeanPosition(FVenueItemsSel);
    FHasChanged = false;
}

bool TKPVenuePlaneMove::Get_HorizRotShown(double& aRot) const
{
    aRot = FRotzShown;
    return FHasRotzShown;
}

// Quads and walls are moved through their parameters, where only Rot takes a turn; a turn about x
// or y is therefore offered only when no parameter snapshot exists.
bool TKPVenuePlaneMove::Get_LocalRotXYEnabled() const { return Get_NumSelected() == 1 && FOrgParamList.Count() == 0; }

bool TKPVenuePlaneMove::Get_HasPolygon() const
{
    for (int32_t i = 0; i < FVenueItemsSel.Count(); ++i)
        if (FVenueItemsSel.Get<TKPVenueItemBase>(i)->Get_VenueItemType() == vit_Polygon) return true;
    return false;
}

bool TKPVenuePlaneMove::Get_IsSingleWall() const
{
    return Get_NumSelected() == 1 && FVenueItemsSel.Get<TKPVenueItemBase>(0)->Get_VenueItemType() == vit_Wall;
}

const TKPVertices* TKPVenuePlaneMove::SnapshotVertices(int64_t aID) const
{
    for (int32_t i = 0; i < FOrgVerticesList.Count(); ++i)
        if (FOrgVerticesList.Get(i)->FTag == aID) return FOrgVerticesList.Get(i);
    return nullptr;
}

const TObject* TKPVenuePlaneMove::SnapshotParams(int64_t aID) const
{
    for (int32_t i = 0; i < FOrgParamList.Count(); ++i) {
        const TObject* o = FOrgParamList.Get(i);
        // Returns only quad or wall parameters. NewVertices and Move rely on this when they
        // static_cast whatever is not a quad to the wall class.
        if (const auto* q = dynamic_cast<const TKPVenueQuadParamsClass*>(o); q && q->FVenueItemID == aID) return o;
        if (const auto* w = dynamic_cast<const TKPVenueWallParamsClass*>(o); w && w->FVenueItemID == aID) return o;
    }
    return nullptr;
}

// Rotz is an absolute angle when one is shown, else a change. With quads at 30 and 90 the angle
// shown is 90; entering 100 gives a change of 10 and turns them to 40 and 100.
double TKPVenuePlaneMove::RotzChange() const { return FInputs.Rotz - (FHasRotzShown ? FRotzShown : 0); }

namespace {

/// The snapshot of a polygon moved by the inputs: reversed, turned about its
/// own centre, then shifted and turned about the origin or the centre.
void MovedPolygonVertices(const TKPVertices& aSnapshot, const TKPVenuePlaneMoveInputs& aIn, const T3Vector& aLocal,
                          const T3Vector* aCentre, TKPVertices& v)
{
    v.Assign(&aSnapshot);
    if (aIn.Invert) v.SwapNormal();
    if (!IsZero3Vector(aLocal)) {
        // Turning about the mean of its own points keeps the polygon's middle in place, so only
        // the ShiftTurnPoint step below displaces it.
        const T3Vector m = MeanOfPoints(WorldVertices(v));
        const T3Vector r = Scale3Vector(aLocal, WConst::DegToRad);
        MapVerticesWorld(v, [&](const T3Vector& p) { return Add3Vector(RotateXYZ3Vector(Sub3Vector(p, m), r), m); });
    }
    MapVerticesWorld(v, [&](const T3Vector& p) { return ShiftTurnPoint(p, aIn.Offset, aIn.Angle, aCentre); });
}

} // namespace

const T3Vector* TKPVenuePlaneMove::TurnCentre() const
{
    return FInputs.RotAboutCenter && FVenueItemsSel.Count() > 1 ? &FCenterPoint : nullptr;
}

T3Vector TKPVenuePlaneMove::LocalAngles() const
{
    const bool xy = Get_LocalRotXYEnabled();
    // Entries for x and y are ignored while their edits are disabled, so leftover values cannot
    // tilt a polygon.
    return T3Vector(xy ? FInputs.Rotx : 0, xy ? FInputs.Roty : 0, RotzChange());
}

TKPVenueQuadParamsRec TKPVenuePlaneMove::MovedQuadParams(const TKPVenueQuadParamsRec& aSnapshot) const
{
    TKPVenueQuadParamsRec p = aSnapshot;
    // Rot takes both turns, but the position only the common one: the item's own turn does not
    // displace it. From a snapshot of 30, also the angle shown, Rotz 45 and Angle 10 give 30 + 15
    // + 10 = 55.
    p.Rot = ReduceAngle360(p.Rot + RotzChange() + FInputs.Angle, 0);
    Set_QuadParamsPos(p, ShiftTurnPoint(QuadParamsPos(p), FInputs.Offset, FInputs.Angle, TurnCentre()));
    return p;
}

TKPVenueWallParamsRec TKPVenuePlaneMove::MovedWallParams(const TKPVenueWallParamsRec& aSnapshot) const
{
    TKPVenueWallParamsRec p = aSnapshot;
    p.Rot = ReduceAngle360(p.Rot + RotzChange() + FInputs.Angle, 0);
    p.Pos = ShiftTurnPoint(p.Pos, FInputs.Offset, FInputs.Angle, TurnCentre());
    return p;
}

T3VectorVector TKPVenuePlaneMove::NewVertices(const TKPVenueItemBase& aItem) const
{
    // Computes the corners without touching the item, through the same helpers as Move, so
    // Check_NewPlace tests the place that an Apply would produce.
    if (const TObject* o = SnapshotParams(aItem.Get_ID())) {
        if (const auto* q = dynamic_cast<const TKPVenueQuadParamsClass*>(o))
            return QuadParamsCorners(MovedQuadParams(q->FParams));
        return WallParamsCorners(MovedWallParams(static_cast<const TKPVenueWallParamsClass*>(o)->FParams));
    }
    const TKPVertices* snap = SnapshotVertices(aItem.Get_ID());
    if (snap == nullptr) return {};
    TKPVertices v;
    MovedPolygonVertices(*snap, FInputs, LocalAngles(), TurnCentre(), v);
    return WorldVertices(v);
}

void TKPVenuePlaneMove::Move(TKPVenueItemBase& aItem, bool aIsUndo, bool aMoveOne)
{
    bool moved = false;
    if (const TObject* o = SnapshotParams(aItem.Get_ID())) {
        if (const auto* q = dynamic_cast<const TKPVenueQuadParamsClass*>(o)) {
            if (auto* quad = dynamic_cast<TKPVenueItemQuad*>(&aItem)) {
                quad->Set_QuadParams(aIsUndo ? q->FParams : MovedQuadParams(q->FParams));
                moved = true;
            }
        } else if (auto* wall = dynamic_cast<TKPVenueItemWall*>(&aItem)) {
            const TKPVenueWallParamsRec& p = static_cast<const TKPVenueWallParamsClass*>(o)->FParams;
            wall->Set_WallParams(aIsUndo ? p : MovedWallParams(p));
            moved = true;
        }
    } else if (auto* poly = dynamic_cast<TKPVenueItemPoly*>(&aItem)) {
        if (const TKPVertices* snap = SnapshotVertices(aItem.Get_ID())) {
            if (aIsUndo) {
                poly->Get_OrgVertices().Assign(snap);
            } else {
                // The move is built in a separate object, which leaves the snapshot intact for the
                // next Apply or an Undo.
                TKPVertices v;
                MovedPolygonVertices(*snap, FInputs, LocalAngles(), TurnCentre(), v);
                poly->Get_OrgVertices().Assign(&v);
            }
            moved = true;
        }
    }
    if (!moved) return;   // no snapshot: left as it is
    if (aMoveOne && Get_NameEnabled()) {
        aItem.Set_NameStr(FInputs.NameStr.trimmed());
        aItem.Set_AudienceType(FInputs.Audience);
    }
    // Comes last, after the geometry, name and audience type have been written, and runs for an
    // undo as well.
    aItem.Setup(false);
}

void TKPVenuePlaneMove::Get_Param(TKPVenueItemBase*& aVenueItem, bool aIsUndo, int32_t aIndex, int32_t& aNumSel)
{
    // Follows the same pattern as the speaker version: the call itself moves the item, and aIndex
    // counts only from two selected items on.
    aVenueItem = nullptr;
    aNumSel = 0;
    if (FVenueItemsSel.Count() < 2) {
        aVenueItem = FVenueItem;
        if (aVenueItem != nullptr) {
            aNumSel = 1;
            Move(*aVenueItem, aIsUndo, true);
        }
    } else {
        aNumSel = FVenueItemsSel.Count();
        if (aIndex >= 0 && aIndex < aNumSel) {
            aVenueItem = FVenueItemsSel.Get<TKPVenueItemBase>(aIndex);
            Move(*aVenueItem, aIsUndo, false);
        }
    }
    TMoveMemory& m = VenueMoveMemory();
    for (int i = 0; i < 4; ++i) m.Texts[i] = FInputs.Texts[i];
}

QString TKPVenuePlaneMove::Check_NewPlace() const
{
    if (FVenueItemsSel.Count() != 1 || FVenueItem == nullptr) return {};
    const T3VectorVector vertices = NewVertices(*FVenueItem);
    // No snapshot means no new place to compare, so there is no objection.
    if (vertices.empty()) return {};
    if (TKPVenueItemBase* there = FindVenueItemAtVertices(VenueItemsWithout(FVenueItemsAll, FVenueItem), vertices))
        return Format(ResStr(AppStr::SVenueItemCoincides), {there->Get_NameStr()});
    return {};
}

bool TKPVenuePlaneMove::Apply(QObject* aTarget, QString& aMessage)
{
    aMessage = Check_NewPlace();
    if (!aMessage.isEmpty()) return false;
    // Counted only while enabled, matching LocalAngles, which otherwise drops these two angles.
    const bool local = Get_LocalRotXYEnabled() && (FInputs.Rotx != 0 || FInputs.Roty != 0);
    if (!IsZero3Vector(FInputs.Offset) || FInputs.Angle != 0 || RotzChange() != 0 || local || FInputs.Invert)
        FHasChanged = true;
    PostMessage(aTarget, KPMsg_VenuePlaneMove, MoverParam(this), 0);
    return true;
}

void TKPVenuePlaneMove::Undo(QObject* aTarget)
{
    PostMessage(aTarget, KPMsg_VenuePlaneMove, MoverParam(this), 1);
    FHasChanged = false;
}

// ================================================================ "Edit Venue Items as"

TKPEditAsChoices EditAsChoices(TKPVenueItemTypes aType)
{
    TKPEditAsChoices c;
    // A polygon is offered as a quad too, a wall only as a wall; other types get neither choice.
    c.Quad = aType == vit_Quad || aType == vit_Polygon;
    c.Wall = aType == vit_Wall;
    return c;
}
