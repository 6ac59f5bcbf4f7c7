/*
 * Holds the planes and plane groups of a venue and carries out what concerns them together:
 * streaming, selection, adding, deleting with undo, importing, merging triangles and projecting a
 * speaker system onto all planes. FVenueItems and FVenueGroups own their objects; lists handed out
 * hold borrowed pointers. The first plane's data scale stands for the whole venue, so new planes
 * take it over and code that adds one reads it beforehand. Planes about to leave are reported
 * through Items_Removing while they still exist. Files are read into a separate list or venue
 * first, so a failure leaves this one unchanged.
 */
#include "KP_Venue.h"

#include "HW_Rad.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_LaserPoints.h"
#include "KP_UndoList.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_VenueItemOld.h"
#include "KP_VenueItemWall.h"
#include "KP_Venue_Filer.h"
#include "KP_Venue_Mesh.h"
#include "KP_Vertices.h"
#include "Platform/List.h"
#include "Speakers_ResStr.h"
#include "W_Files.h"
#include "W_MathMesh.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <algorithm>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace {

// Written at the head of the venue's block and handed to ReadBegin by StreamReader; both methods
// must keep the same order of fields.
constexpr int32_t VenueVersion = 3;
/// Venue items undo list of Get_UndoList.
constexpr int32_t VenueUndoListKind = 2;
/// The fewest bytes a plane (its kind and a block) or a group takes in the stream.
constexpr int64_t MinStoredItemSize = 8;
/// A new sphere lies this far (data units) beside its model.
constexpr double SphereModelOffset = 10;
/// A new quad or wall lies this part of the model's longest edge beside it.
constexpr double ModelOffsetPart = 0.2;

/// A plane of an older project: the legacy plane read and converted into a
/// quadrangle when its vertex set is one, else into a polygon.
std::unique_ptr<TKPVenueItemBase> ReadOldPlane(TWStreamer& S)
{
    // The legacy plane has to be read completely first, since its vertices decide the class of the
    // new one. It lives only within this function, so Assign_Old is the one chance to take over
    // its data.
    auto old = TKPVenueItemOld::Create_Loading();
    old->StreamReader(S);
    std::unique_ptr<TKPVenueItemBase> item;
    if (old->Get_OrgVertices().IsQuadrangle()) item = TKPVenueItemQuad::Create_Loading();
    else item = TKPVenueItemPoly::Create_Loading();
    item->Assign_Old(old.get());
    return item;
}

std::unique_ptr<TKPVenueItemBase> ReadPlane(TWStreamer& S, TKPVenueItemTypes aKind)
{
    // The kind written before each plane picks the class; the blank plane then reads its own data.
    // vit_None marks the older format. An exception here leaves the venue unchanged, because
    // StreamReader still collects in local lists.
    std::unique_ptr<TKPVenueItemBase> item;
    switch (aKind) {
    case vit_None: return ReadOldPlane(S);
    case vit_Quad: item = TKPVenueItemQuad::Create_Loading(); break;
    case vit_Polygon: item = TKPVenueItemPoly::Create_Loading(); break;
    case vit_Wall: item = TKPVenueItemWall::Create_Loading(); break;
    case vit_Sphere: item = TKPVenueItemSphere::Create_Loading(); break;
    default:
        // a plane of a newer program: its stream is several blocks of unknown
        // number, so it cannot be skipped without reading out of step
        throw EFileVersion(ResStr(SpkStr::SFileOtherProgram));
    }
    item->StreamReader(S);
    return item;
}

/// Index of the first selected item (-1 when none) and the item to select
/// once the selected ones are gone: the one before the first selected, the
/// last one when none is selected, nil when the first one is selected.
template <class T>
int32_t FirstSelected(const TObjListOf<T>& aList, T*& aNext)
{
    // For planes A, B, C with B and C selected the result is 1 and aNext is A. With A selected it
    // is 0 and aNext is nil, which makes TakeSelected fall back to the first plane left.
    int32_t first = -1;
    for (int32_t i = 0; i < aList.Count(); ++i)
        if (aList.Get(i)->Get_IsSelected()) {
            first = i;
            break;
        }
    if (first < 0)
        aNext = aList.Count() > 0 ? aList.Get(aList.Count() - 1) : nullptr;
    else
        aNext = first > 0 ? aList.Get(first - 1) : nullptr;
    return first;
}

/// Takes the selected items out of aList, from the last to the first, into
/// aTaken, and selects aNext or else the first remaining item.
template <class T, class F>
void TakeSelected(TObjListOf<T>& aList, T* aNext, TObjList& aTaken, F aBeforeTaking)
{
    // Backwards, so that Delete moves only entries already visited. aTaken therefore holds the
    // items in reverse order: B and C selected arrive as C, B.
    for (int32_t i = aList.Count() - 1; i >= 0; --i) {
        T* item = aList.Get(i);
        if (!item->Get_IsSelected()) continue;
        // Runs while the item is still in the list and before it changes hands.
        aBeforeTaking(*item);
        aTaken.Add(item);
        aList.Delete(i);
    }
    // aNext comes from FirstSelected and is never one of the items taken: it lies before the first
    // selected one, or nothing was selected at all.
    if (aNext != nullptr)
        aNext->Set_IsSelected(true);
    else if (aList.Count() > 0)
        aList.Get(0)->Set_IsSelected(true);
}

template <class T>
bool GetSelected(const TObjListOf<T>& aItems, TList* aList, bool aAllowFirst)
{
    // The result tells whether something is really selected. A lone item added through aAllowFirst
    // goes into the list, yet the result stays false. With a null list this is a plain query.
    bool any = false;
    for (int32_t i = 0; i < aItems.Count(); ++i) {
        T* item = aItems.Get(i);
        if (!item->Get_IsSelected()) continue;
        any = true;
        if (aList) aList->Add(item);
    }
    if (!any && aAllowFirst && aList && aItems.Count() == 1) aList->Add(aItems.Get(0));
    return any;
}

template <class T>
T* GetSelectedOne(const TObjListOf<T>& aItems, bool aAllowFirst)
{
    // The first selected item in list order wins. The fallback applies when the list holds exactly
    // one item, so the choice is never ambiguous.
    for (int32_t i = 0; i < aItems.Count(); ++i)
        if (aItems.Get(i)->Get_IsSelected()) return aItems.Get(i);
    return aAllowFirst && aItems.Count() == 1 ? aItems.Get(0) : nullptr;
}

/// Where a new quad, wall or sphere goes and what it takes of its model.
struct TNewPlace
{
    T3Vector P{0, 0, 0}; ///< data coordinates
    TKPAudienceTypes Audience = kpa_NoAudience;
    QString Name;
};

/// Beside aModel (in data coordinates), with its audience and a name after
/// its own; without a model at the origin with aAudience. A sphere moves a
/// fixed distance, the others a part of the model's longest edge.
TNewPlace NewPlace(const TKPVenueItemBase* aModel, TKPAudienceTypes aAudience, int32_t aCount,
                   const TKPDataScaleRec& aScale, bool aIsSphere)
{
    // The values for the case without a model are set first and then replaced one by one from the
    // model.
    TNewPlace r;
    r.Audience = aAudience;
    r.Name = NewVenueItemName(QString(), aCount);
    if (aModel == nullptr) return r;
    r.Audience = aModel->Get_AudienceType();
    r.Name = NewVenueItemName(aModel->Get_NameStr(), aCount);
    // The model's position is in world coordinates, but a new plane is created in data coordinates
    // and gets the venue's scale afterwards in AddNew. Without the way back the scale would act
    // twice.
    r.P = WorldToData(aModel->Get_Position().P, aScale);
    // With a longest edge of 10 a quad or wall moves by 2 along x; a sphere moves by 10 whatever
    // its model's size.
    r.P.x += aIsSphere ? SphereModelOffset : ModelOffsetPart * aModel->Get_OrgEdgeLength().max;
    return r;
}

} // namespace

TKPVenue::TKPVenue() = default;

TKPVenue::~TKPVenue() = default;

// ---------------------------------------------------------------- project life

void TKPVenue::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    S.WriteBegin(VenueVersion);
    S.WriteInt(FVenueItems.Count());
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) {
        TKPVenueItemBase* item = FVenueItems.Get(i);
        // The kind goes ahead of the plane's own data because ReadPlane needs it to choose a
        // class. Groups have one class and are written without a kind.
        S.WriteType(item->Get_VenueItemType());
        item->StreamWriter(S, aIncludeContours);
    }
    S.WriteInt(FVenueGroups.Count());
    for (int32_t i = 0; i < FVenueGroups.Count(); ++i) FVenueGroups.Get(i)->StreamWriter(S, false);
    S.WriteEnd();
}

void TKPVenue::StreamReader(TWStreamer& S)
{
    // read aside: a broken block leaves the venue as it was
    TObjListOf<TKPVenueItemBase> items;
    TObjListOf<TKPVenueItemGroup> groups;
    S.ReadBegin(VenueVersion);
    int32_t n = 0;
    S.ReadInt(n);
    // The count comes from the file, so it is checked before the loop relies on it: 1000 planes
    // take at least 8000 bytes.
    S.CheckReadCount(n, MinStoredItemSize);
    for (int32_t i = 0; i < n; ++i) {
        uint32_t kind = vit_None;
        S.ReadCardinal(kind);
        items.Add(ReadPlane(S, static_cast<TKPVenueItemTypes>(kind)));
    }
    int32_t m = 0;
    S.ReadInt(m, 3);
    S.CheckReadCount(m, MinStoredItemSize);
    for (int32_t i = 0; i < m; ++i) {
        auto group = TKPVenueItemGroup::Create_Loading();
        group->StreamReader(S);
        groups.Add(std::move(group));
    }
    S.ReadEnd();

    // Reached only when the whole block was read. The planes are appended to those already
    // present, so a caller who wants a replacement has to empty the venue first.
    FVenueItems.Set_Capacity(FVenueItems.Count() + items.Count());
    FVenueGroups.Set_Capacity(FVenueGroups.Count() + groups.Count());
    // The loop yields plain TObject pointers, hence the Add of the base list. Until DeleteAll
    // below, both lists hold the same objects.
    for (TObject* o : items) static_cast<TObjList&>(FVenueItems).Add(o);
    for (TObject* o : groups) static_cast<TObjList&>(FVenueGroups).Add(o);
    // The venue owns the objects now; the local lists must let go of them before they are
    // destroyed at the end of the function.
    items.DeleteAll();
    groups.DeleteAll();
}

bool SameDataScale(const TKPDataScaleRec& a, const TKPDataScaleRec& b)
{
    // Compared exactly, without a tolerance: a difference in the last digit merely costs a
    // rebuild, while a missed one would leave planes scaled differently.
    for (int k = 0; k < 3; ++k)
        if (a.Rot.P[k] != b.Rot.P[k] || a.Offset.P[k] != b.Offset.P[k]) return false;
    return a.ScaleFactor == b.ScaleFactor && a.RotOrder == b.RotOrder && a.RadSideType == b.RadSideType &&
           a.Amplification == b.Amplification && a.CoverageAngles == b.CoverageAngles;
}

void TKPVenue::AfterLoadProject()
{
    // Each plane completes its own loading before the scales are compared, and the groups follow
    // once the planes are done.
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->AfterLoadProject();
    if (FVenueItems.Count() > 1) {
        // a plane scaled alike keeps its triangles and the map it was saved with
        const TKPDataScaleRec scale = FVenueItems.Get(0)->Get_DataScale();
        for (int32_t i = 1; i < FVenueItems.Count(); ++i)
            if (!SameDataScale(FVenueItems.Get(i)->Get_DataScale(), scale)) FVenueItems.Get(i)->Set_DataScale(scale);
    }
    // Undo finds a plane again by its ID (see Undo_Vertex_VenueItems), so two loaded planes must
    // not share one.
    EnsureUniqueIDs(FVenueItems);
    for (int32_t i = 0; i < FVenueGroups.Count(); ++i) FVenueGroups.Get(i)->AfterLoadProject();
}

void TKPVenue::Assign(TKPVenue& aSource)
{
    // Copies by way of a memory stream, written without contours and rewound before it is read.
    // The planes are added to the present ones, and AfterLoadProject then runs over old and new
    // alike.
    auto S = TWStreamer::Create_Memory();
    aSource.StreamWriter(*S, false);
    S->Reset();
    StreamReader(*S);
    AfterLoadProject();
}

void TKPVenue::Take_VenueItems(TKPVenue& aSource)
{
    // One generic lambda serves both lists; the item's class is derived from the pointer that Get
    // returns.
    const auto move = [](auto& aFrom, auto& aTo) {
        aTo.Set_Capacity(aTo.Count() + aFrom.Count());
        for (int32_t i = 0; i < aFrom.Count(); ++i) {
            auto* item = aFrom.Get(i);
            // The slot is emptied before the item gets its new owner, so the Clear of the source
            // list finds nothing to free.
            aFrom.Put(i, nullptr);
            aTo.Add(std::unique_ptr<std::remove_pointer_t<decltype(item)>>(item));
        }
        aFrom.Clear();
    };
    move(aSource.FVenueItems, FVenueItems);
    move(aSource.FVenueGroups, FVenueGroups);
    TList all;
    // Planes of two venues may carry equal IDs, so uniqueness has to be restored over the joined
    // list.
    Get_AllVenueItems(all);
    EnsureUniqueIDs(all);
}

void TKPVenue::Items_Removing(const TList& aItems) const
{
    // To be called before the items leave the lists, while their pointers are still good, so that
    // a listener can drop its references. Nothing happens without a listener or with an empty
    // list.
    if (OnItemsRemoving && aItems.Count() > 0) OnItemsRemoving(aItems);
}

void TKPVenue::NewProject()
{
    // Planes and groups are reported together, ahead of freeing either, so the listener sees the
    // venue still whole.
    TList all;
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) all.Add(FVenueItems.Get(i));
    for (int32_t i = 0; i < FVenueGroups.Count(); ++i) all.Add(FVenueGroups.Get(i));
    Items_Removing(all);
    FVenueItems.Clear();
    FVenueGroups.Clear();
}

void TKPVenue::Setup()
{
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->Setup(false);
}

void TKPVenue::Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->Convert_Units(aConvertToUnits, aCurrUnits);
}

void TKPVenue::Set_DataScale(const TKPDataScaleRec& aScale)
{
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->Set_DataScale(aScale);
}

TKPDataScaleRec TKPVenue::Get_DataScale() const
{
    // The first plane speaks for all; an empty venue has the initial scale. Adding a plane to an
    // empty venue thus changes where the answer comes from, which is why the adding methods ask
    // beforehand.
    if (FVenueItems.Count() > 0) return FVenueItems.Get(0)->Get_DataScale();
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    return scale;
}

// ---------------------------------------------------------------- lists and queries

bool TKPVenue::VerifyVenueItem(const TObject* aObject) const
{
    // Null is refused before the lists are searched, since a slot can hold null for a while as
    // planes move (Take_VenueItems, Recombine_Tris).
    if (aObject == nullptr) return false;
    return FVenueItems.Contains(aObject) || FVenueGroups.Contains(aObject);
}

void TKPVenue::Get_AllVenueItems(TList& aList) const
{
    // Appends without clearing aList, which lets a caller collect from several sources.
    for (TObject* o : FVenueItems) aList.Add(o);
}

void TKPVenue::Get_AllVenueItems(TList& aVIs, TList& aVIGs) const
{
    Get_AllVenueItems(aVIs);
    for (TObject* o : FVenueGroups) aVIGs.Add(o);
}

void TKPVenue::Get_ActiveVenueItems(TList& aList, bool aIncludeNoAudience) const
{
    for (int32_t i = 0; i < FVenueItems.Count(); ++i)
        if (FVenueItems.Get(i)->IsAudienceActive(aIncludeNoAudience)) aList.Add(FVenueItems.Get(i));
}

bool TKPVenue::Get_SelVenueItems(TList* aList, bool aAllowFirst) const
{
    return GetSelected(FVenueItems, aList, aAllowFirst);
}

bool TKPVenue::Get_SelVenueGroups(TList* aList, bool aAllowFirst) const
{
    return GetSelected(FVenueGroups, aList, aAllowFirst);
}

TKPVenueItemBase* TKPVenue::Get_SelVenueItem(bool aAllowFirst) const
{
    return GetSelectedOne(FVenueItems, aAllowFirst);
}

TKPVenueItemGroup* TKPVenue::Get_SelVenueGroup(bool aAllowFirst) const
{
    return GetSelectedOne(FVenueGroups, aAllowFirst);
}

void TKPVenue::Get_ItemSetSelected(TKPItemSet& aItems, int32_t& aNitems) const
{
    // Counts kinds, not objects: three selected planes and one selected group raise aNitems by 2.
    // The null list turns both calls into plain queries.
    if (Get_SelVenueItems(nullptr, false)) {
        aItems.Include(it_Venue);
        ++aNitems;
    }
    if (Get_SelVenueGroups(nullptr, false)) {
        aItems.Include(it_VenueGroup);
        ++aNitems;
    }
}

void TKPVenue::Get_DrawElements(TList& aDrawElements) const
{
    // A plane may have no draw element; it is left out, so the list holds no null.
    for (int32_t i = 0; i < FVenueItems.Count(); ++i)
        if (TKPDrawElement* e = FVenueItems.Get(i)->Get_DrawElement()) aDrawElements.Add(e);
}

double TKPVenue::Get_Bottom() const
{
    // Without this an empty venue would answer with the start value 1e300, and AdjustVenueItems
    // would compute its offset from it.
    if (FVenueItems.Count() == 0) return 0;
    double bottom = 1e300;
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) bottom = std::min(bottom, FVenueItems.Get(i)->Get_Min_Vert());
    return bottom;
}

// ---------------------------------------------------------------- selection

void TKPVenue::Set_IsSelected(const TKPSimBaseItem* aVenueItem)
{
    // Exactly the given plane ends up selected. Null, or a pointer that is not in the list,
    // unselects all planes.
    for (int32_t i = 0; i < FVenueItems.Count(); ++i)
        FVenueItems.Get(i)->Set_IsSelected(FVenueItems.Get(i) == aVenueItem);
}

void TKPVenue::UnSelectAll()
{
    // Covers the planes only; the groups keep their selection.
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->Set_IsSelected(false);
}

// ---------------------------------------------------------------- new planes

template <class T>
T* TKPVenue::AddNew(std::unique_ptr<T> aItem, const TKPDataScaleRec& aScale, bool aKeepDefault)
{
    // Kept aside because the unique pointer is empty once the list has taken it over.
    T* item = aItem.get();
    FVenueItems.Add(std::move(aItem));
    // Scale and contents are settled before Setup, so that it builds the plane from its final
    // state. With aKeepDefault false the default shape is emptied in between.
    item->Set_DataScale(aScale);
    if (!aKeepDefault) item->Clear();
    item->Setup(false);
    item->Set_IsSelected(true);
    return item;
}

TKPVenueItemPoly* TKPVenue::Add_NewVenueItem_Poly(TKPVenueItemBase* aSelVenueItem, int32_t aGroupIndex,
                                                  bool aDefaultVertices)
{
    UnSelectAll();
    const int32_t count = FVenueItems.Count();
    TKPVenueItemBase* model = aSelVenueItem;
    // Without a given model the last polygon in the list serves as one.
    if (model == nullptr)
        for (int32_t i = count - 1; i >= 0 && model == nullptr; --i)
            if (FVenueItems.Get(i)->Get_VenueItemType() == vit_Polygon) model = FVenueItems.Get(i);
    std::unique_ptr<TKPVenueItemPoly> item;
    // A given model of another class makes this null, and the default polygon is created instead.
    auto* poly = dynamic_cast<TKPVenueItemPoly*>(model);
    if (count > 0 && poly != nullptr) {
        TKPVertices vertices;
        vertices.Assign(&poly->Get_OrgVertices());
        // The copy moves along x by the model's longest edge: with edges of 4 and 6 it is shifted
        // by 6. This works on the original vertices, so no conversion from world coordinates is
        // needed.
        vertices.OffsetVertices({poly->Get_OrgEdgeLength().max, 0, 0});
        item = std::make_unique<TKPVenueItemPoly>(vertices, poly->Get_AudienceType(), aGroupIndex,
                                                  NewVenueItemName(poly->Get_NameStr(), count));
    } else {
        item = TKPVenueItemPoly::Create_Default(aGroupIndex, NewVenueItemName(QString(), count));
    }
    return AddNew(std::move(item), Get_DataScale(), aDefaultVertices);
}

TKPVenueItemQuad* TKPVenue::Add_NewVenueItem_Quad(TKPVenueItemBase* aSelVenueItem, int32_t aGroupIndex,
                                                  bool aDefaultDim)
{
    UnSelectAll();
    const TKPDataScaleRec scale = Get_DataScale();
    const int32_t count = FVenueItems.Count();
    // Any kind of plane can be the model of a quad, and without one the last plane serves. An
    // empty venue has no model, even when one is passed.
    const TKPVenueItemBase* model = count == 0 ? nullptr : aSelVenueItem ? aSelVenueItem : FVenueItems.Get(count - 1);
    const TNewPlace at = NewPlace(model, kpa_Seated, count, scale, false);
    return AddNew(std::make_unique<TKPVenueItemQuad>(at.P, at.Audience, aGroupIndex, at.Name), scale, aDefaultDim);
}

TKPVenueItemWall* TKPVenue::Add_NewVenueItem_Wall(TKPVenueItemBase* aSelVenueItem, int32_t aGroupIndex,
                                                  bool aDefaultDim)
{
    UnSelectAll();
    const TKPDataScaleRec scale = Get_DataScale();
    const int32_t count = FVenueItems.Count();
    // Only a wall is a model for a wall. Any other plane turns into null in the cast, and the new
    // wall goes to the origin without audience.
    const TKPVenueItemBase* model = count == 0 ? nullptr : dynamic_cast<const TKPVenueItemWall*>(aSelVenueItem);
    const TNewPlace at = NewPlace(model, kpa_NoAudience, count, scale, false);
    return AddNew(std::make_unique<TKPVenueItemWall>(at.P, at.Audience, aGroupIndex, at.Name), scale, aDefaultDim);
}

TKPVenueItemSphere* TKPVenue::Add_NewVenueItem_Sphere(TKPVenueItemBase* aSelVenueItem, int32_t aGroupIndex,
                                                      bool aDefaultDim)
{
    UnSelectAll();
    const TKPDataScaleRec scale = Get_DataScale();
    const int32_t count = FVenueItems.Count();
    // As with walls, only the same class counts as a model; there is no fallback to the last
    // sphere.
    const TKPVenueItemBase* model = count == 0 ? nullptr : dynamic_cast<const TKPVenueItemSphere*>(aSelVenueItem);
    const TNewPlace at = NewPlace(model, kpa_NoAudience, count, scale, true);
    return AddNew(std::make_unique<TKPVenueItemSphere>(at.P, at.Audience, aGroupIndex, at.Name), scale,
                  aDefaultDim);
}

TKPVenueItemGroup* TKPVenue::Add_NewVenueItem_Group() { return FVenueGroups.AddNew(); }

// ---------------------------------------------------------------- planes of importers

TKPVenueItemPoly* TKPVenue::Add_ImportedVenueItemPoly(const T3VectorVector& aVertices,
                                                      TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                                                      const QString& aAnnotation)
{
    // The null picture makes the full version skip the picture parameters, so the empty record and
    // name passed along have no effect.
    return Add_ImportedVenueItemPoly(aVertices, nullptr, TKPVenuePicCtrlRec{}, QString(), aAudienceType, aGroupIndex,
                                     aAnnotation);
}

TKPVenueItemPoly* TKPVenue::Add_ImportedVenueItemPoly(const TKPVertices& aVertices, TKPAudienceTypes aAudienceType,
                                                      int32_t aGroupIndex, const QString& aAnnotation)
{
    // Read before the new plane is added: in an empty venue the new plane would otherwise be the
    // first one and be compared with itself.
    const TKPDataScaleRec scale = Get_DataScale();
    TKPVenueItemPoly* item =
        FVenueItems.AddNew<TKPVenueItemPoly>(aVertices, aAudienceType, aGroupIndex, aAnnotation);
    // the new plane is set up already; a venue scaled otherwise rebuilds it
    if (!SameDataScale(item->Get_DataScale(), scale)) {
        item->Set_DataScale(scale);
        item->Setup(false);
    }
    return item;
}

TKPVenueItemPoly* TKPVenue::Add_ImportedVenueItemPoly(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                      const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                      const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                      int32_t aGroupIndex, const QString& aAnnotation)
{
    const TKPDataScaleRec scale = Get_DataScale();
    TKPVenueItemPoly* item =
        FVenueItems.AddNew<TKPVenueItemPoly>(aVertices, aAudienceType, aGroupIndex, aAnnotation, false);
    // The picture is set before the scale and the Setup below, so that one Setup covers both
    // changes.
    if (aBitmap) item->Picture_SetParam_Import(aBitmap, aVenuePicCtrl, 0, aBitmapName);
    // the new plane is set up already; a venue scaled otherwise (or a
    // picture) sets it up again
    const bool rescale = !SameDataScale(item->Get_DataScale(), scale);
    if (rescale) item->Set_DataScale(scale);
    if (rescale || aBitmap) item->Setup(false);
    return item;
}

TKPVenueItemQuad* TKPVenue::Add_ImportedVenueItemQuad(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                      const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                      const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                      int32_t aGroupIndex, const QString& aAnnotation)
{
    TKPVenueItemListTarget(FVenueItems, Get_DataScale())
        .Add_ImportedVenueItemQuad(aVertices, aBitmap, aVenuePicCtrl, aBitmapName, aAudienceType, aGroupIndex,
                                   aAnnotation);
    // The target appends to the same list, so the last entry is taken as the new quad; the cast
    // relies on that.
    return static_cast<TKPVenueItemQuad*>(FVenueItems.Get(FVenueItems.Count() - 1));
}

TKPVenueItemWall* TKPVenue::Add_ImportedVenueItemWall(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                      const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                      const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                      int32_t aGroupIndex, const QString& aAnnotation)
{
    TKPVenueItemListTarget(FVenueItems, Get_DataScale())
        .Add_ImportedVenueItemWall(aVertices, aBitmap, aVenuePicCtrl, aBitmapName, aAudienceType, aGroupIndex,
                                   aAnnotation);
    return static_cast<TKPVenueItemWall*>(FVenueItems.Get(FVenueItems.Count() - 1));
}

// ---------------------------------------------------------------- editing

TKPVenueItemBase* TKPVenue::Duplicate_VenueItem(TKPVenueItemBase* aOrgVenueItem)
{
    // Makes a blank plane of the same class and copies the original into it; the values given to
    // the constructors only serve to create the object. Spheres and other kinds are not duplicated
    // and give null.
    if (aOrgVenueItem == nullptr) return nullptr;
    std::unique_ptr<TKPVenueItemBase> blank;
    switch (aOrgVenueItem->Get_VenueItemType()) {
    case vit_Quad: blank = std::make_unique<TKPVenueItemQuad>(T3Vector{0, 0, 0}, kpa_Seated, 1, QString()); break;
    case vit_Polygon: blank = TKPVenueItemPoly::Create_Default(1, QString()); break;
    case vit_Wall: blank = std::make_unique<TKPVenueItemWall>(T3Vector{0, 0, 0}, kpa_NoAudience, 1, QString()); break;
    default: return nullptr;
    }
    TKPVenueItemBase* item = blank.get();
    FVenueItems.Add(std::move(blank));
    item->AssignItem(*aOrgVenueItem, true);
    item->AfterLoadProject();
    // Named after the copying, from the original's name. The copy is in the list already, so 1 is
    // taken off the count: with 5 planes before, the number passed is 5, as for the other new
    // planes.
    item->Set_NameStr(NewVenueItemName(aOrgVenueItem->Get_NameStr(), FVenueItems.Count() - 1));
    item->Set_IsSelected(true);
    return item;
}

void TKPVenue::Remove_VenueItem(TKPVenueItemBase* aVenueItem)
{
    // A plane that is not in this venue is neither reported nor freed.
    if (!FVenueItems.Contains(aVenueItem)) return;
    TList one;
    one.Add(aVenueItem);
    Items_Removing(one);
    FVenueItems.FreeObj(aVenueItem);
}

TKPVenueItemBase* TKPVenue::Replace_VenueItem(std::unique_ptr<TKPVenueItemBase> aVINew, TKPVenueItemBase* aVIOld)
{
    // Without a replacement the old plane stays.
    if (!aVINew) return nullptr;
    if (FVenueItems.Contains(aVIOld)) {
        TList one;
        one.Add(aVIOld);
        Items_Removing(one);
    }
    FVenueItems.FreeObj(aVIOld);
    TKPVenueItemBase* item = aVINew.get();
    // The new plane goes to the end of the list and does not take the old one's index. It then
    // gets the first plane's scale; as the only plane it keeps its own.
    FVenueItems.Add(std::move(aVINew));
    item->Set_DataScale(Get_DataScale());
    return item;
}

void TKPVenue::Clear_VenueItems()
{
    TList all;
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) all.Add(FVenueItems.Get(i));
    Items_Removing(all);
    FVenueItems.Clear();
}

void TKPVenue::Assign_VenueItems(const TList& aSourceVenueItems)
{
    // Taken before the first plane is added, so that in an empty venue the copies get the initial
    // scale and not the one of the first copy.
    const TKPDataScaleRec scale = Get_DataScale();
    for (TObject* o : aSourceVenueItems) {
        auto* source = dynamic_cast<TKPVenueItemBase*>(o);
        // Entries of other classes are passed over, and so are planes of a kind not listed below,
        // such as spheres. Planes already in the venue stay.
        if (source == nullptr) continue;
        std::unique_ptr<TKPVenueItemBase> item;
        switch (source->Get_VenueItemType()) {
        case vit_Quad: item = TKPVenueItemQuad::Create_Loading(); break;
        case vit_Polygon: item = TKPVenueItemPoly::Create_Loading(); break;
        case vit_Wall: item = TKPVenueItemWall::Create_Loading(); break;
        default: continue;
        }
        TKPVenueItemBase* p = item.get();
        FVenueItems.Add(std::move(item));
        p->AssignItem(*source, true);
        p->Set_DataScale(scale);
        p->AfterLoadProject();
    }
}

void TKPVenue::Delete_Selected_VenueItems()
{
    TKPVenueItemBase* next = nullptr;
    // Has to run while the selection is intact: the index tells the undo list where the deletion
    // began, and next is the plane selected afterwards.
    const int32_t first = FirstSelected(FVenueItems, next);
    TList selected;
    for (int32_t i = 0; i < FVenueItems.Count(); ++i)
        if (FVenueItems.Get(i)->Get_IsSelected()) selected.Add(FVenueItems.Get(i));
    // The planes live on in the undo list, but they leave the venue, so listeners hear of it
    // first.
    Items_Removing(selected);
    TObjList taken;
    // The contour values are reset as each plane is taken, so it does not enter the undo list with
    // its old results.
    TakeSelected(FVenueItems, next, taken, [](TKPVenueItemBase& aItem) { aItem.Contours_Reset_Values(); });
    Get_UndoList(VenueUndoListKind)->DeleteToUndo(first, taken);
}

void TKPVenue::Delete_Selected_VenueGroups(TKPItemTypes aToBeDel)
{
    TKPVenueItemGroup* next = nullptr;
    const int32_t first = FirstSelected(FVenueGroups, next);
    TList leaving;
    // Collected ahead of the removal, so that the planes which follow their groups can be reported
    // in the same call. With groups 2 and 5 selected, planes of group index 2 or 5 leave and those
    // of 3 stay.
    std::vector<int32_t> leavingNumbers;
    for (int32_t i = 0; i < FVenueGroups.Count(); ++i)
        if (FVenueGroups.Get(i)->Get_IsSelected()) {
            leaving.Add(FVenueGroups.Get(i));
            leavingNumbers.push_back(FVenueGroups.Get(i)->Get_GroupIndex());
        }
    if (aToBeDel == it_Venue)
        for (int32_t i = 0; i < FVenueItems.Count(); ++i)
            if (std::find(leavingNumbers.begin(), leavingNumbers.end(), FVenueItems.Get(i)->Get_GroupIndex()) !=
                leavingNumbers.end())
                leaving.Add(FVenueItems.Get(i));
    Items_Removing(leaving);
    TObjList groups;
    std::vector<int32_t> numbers;
    // The callback notes each group's number while the group is being taken; the loop over the
    // planes below goes by these numbers.
    TakeSelected(FVenueGroups, next, groups,
                 [&numbers](TKPVenueItemGroup& aGroup) { numbers.push_back(aGroup.Get_GroupIndex()); });
    // Stays empty unless the planes are to be deleted too; the planes then remain in the venue
    // with their group index unchanged.
    TObjList planes;
    if (aToBeDel == it_Venue) {
        // Backwards for the same reason as in TakeSelected: a removal must not shift planes still
        // to be examined.
        for (int32_t i = FVenueItems.Count() - 1; i >= 0; --i) {
            TKPVenueItemBase* item = FVenueItems.Get(i);
            if (std::find(numbers.begin(), numbers.end(), item->Get_GroupIndex()) == numbers.end()) continue;
            planes.Add(item);
            FVenueItems.Delete(i);
        }
    }
    Get_UndoList(VenueUndoListKind)->DeleteToUndo(first, planes, groups);
}

void TKPVenue::AdjustVenueItems(bool aShiftToMinimum)
{
    // With the lowest point at -1.5 the offset is 1.5. Each plane gets the same offset, so their
    // relative heights stay; without aShiftToMinimum it is 0.
    const double offset = aShiftToMinimum ? -Get_Bottom() : 0;
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->Offset_Height(offset);
}

void TKPVenue::Set_AudienceToSurface()
{
    // Planes that IsAudienceActive(false) turns down keep their type.
    for (int32_t i = 0; i < FVenueItems.Count(); ++i)
        if (FVenueItems.Get(i)->IsAudienceActive(false)) FVenueItems.Get(i)->Set_AudienceType(kpa_Surface);
}

void TKPVenue::Set_AudienceToNoAudience()
{
    for (int32_t i = 0; i < FVenueItems.Count(); ++i)
        if (FVenueItems.Get(i)->IsAudienceActive(false)) FVenueItems.Get(i)->Set_AudienceType(kpa_NoAudience);
}

void TKPVenue::Set_DrawOnlyOutline()
{
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->Set_DrawOnlyOutline();
}

void TKPVenue::Sort()
{
    // The order comes from the items' tags, so these have to be set beforehand. Recombine_Tris
    // uses the same tags and leaves the triangles' at 0.
    SortItemsOnTag(FVenueItems);
    SortItemsOnTag(FVenueGroups);
}

// ---------------------------------------------------------------- projections of the systems

std::vector<TKPVenueItemBase*> TKPVenue::PlaneVector() const
{
    // Borrowed pointers, good until the list of planes changes.
    std::vector<TKPVenueItemBase*> planes;
    planes.reserve(static_cast<size_t>(FVenueItems.Count()));
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) planes.push_back(FVenueItems.Get(i));
    return planes;
}

bool TKPVenue::CalcCoverage(TKPDrawElement* aDrawElement)
{
    // Refused as a whole, before anything is cleared: the planes would
    // refuse one by one and leave a system half projected.
    if (aDrawElement == nullptr || IsCalculating) return false;
    const std::vector<TKPVenueItemBase*> planes = PlaneVector();
    // Old results go from all planes before a new one is computed, so nothing of the last
    // projection can mix with this one.
    aDrawElement->Reset_RadBeamParams();
    for (TKPVenueItemBase* p : planes) p->VerticalIntersections_Clear(aDrawElement);
    for (TKPVenueItemBase* p : planes) p->Coverage_Clear(aDrawElement);

    T3Vector P0T, P0B, NVT, NVB;
    auto* array = dynamic_cast<TKPDrawGL_ArrayBase*>(aDrawElement);
    // An element that is no array, or an array without these vectors, gets no coverage; its old
    // coverage stays cleared, and the laser points below are still computed.
    if (array != nullptr && array->Get_RadVectorsVert(P0T, P0B, NVT, NVB)) {
        // Each step finishes on all planes before the next begins. Coverage_Calc is handed the
        // whole list and so must find every plane set up; shadows come after the coverage of all
        // planes, and the beams last. Joining these loops into one would break that order.
        for (TKPVenueItemBase* p : planes) p->VerticalIntersections_Create(array, P0T, P0B, NVT, NVB, nullptr);
        for (TKPVenueItemBase* p : planes) p->Coverage_Setup(array);
        for (TKPVenueItemBase* p : planes) p->Coverage_Calc(array, planes);
        Calc_Shadows(array, planes);
        for (TKPVenueItemBase* p : planes) p->RadBeams_Calc(array);
    }

    // The laser part applies to any draw element, not just to arrays.
    for (TKPVenueItemBase* p : planes) p->LaserPoints_Clear(aDrawElement);
    TRayRec ray;
    aDrawElement->Get_LaserRay(ray);
    for (TKPVenueItemBase* p : planes) p->LaserPoints_Calc(aDrawElement, ray);

    // Of each speaker only the nearest hit over all planes stays.
    TList points;
    // The nearest hit can be found only across planes, so the points are first gathered in one
    // list, then marked, and finally deleted by the planes that hold them. The gathered pointers
    // must not be used after that.
    for (TKPVenueItemBase* p : planes) p->LaserPoints_Get(points);
    LaserPoints_MarkFarther(points);
    for (TKPVenueItemBase* p : planes) p->LaserPoints_DeleteMarked();
    return true;
}

bool TKPVenue::ResetCoverage(TKPDrawElement* aDrawElement)
{
    // Refuses under the same conditions as CalcCoverage and before anything is cleared.
    if (aDrawElement == nullptr || IsCalculating) return false;
    if (dynamic_cast<TKPDrawGL_ArrayBase*>(aDrawElement) != nullptr) {
        for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->VerticalIntersections_Clear(aDrawElement);
        for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->Coverage_Clear(aDrawElement);
        // Drops the contour values of the whole venue, whichever array is being reset.
        Contours_ResetValues();
    }
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->LaserPoints_Clear(aDrawElement);
    return true;
}

void TKPVenue::LaserPoints_AssignToSpeakers(TKPDrawElement* aDrawElement)
{
    if (aDrawElement == nullptr) return;
    // The first plane that assigns points ends the search. When none does, the element is told
    // that its laser points lie at infinity.
    for (int32_t i = 0; i < FVenueItems.Count(); ++i)
        if (FVenueItems.Get(i)->LaserPoints_AssignToSpeakers(aDrawElement)) return;
    aDrawElement->Set_LaserPointInfinite();
}

bool TKPVenue::Has_ContourValues() const
{
    for (int32_t i = 0; i < FVenueItems.Count(); ++i)
        if (FVenueItems.Get(i)->Contours_ValidValues()) return true;
    return false;
}

void TKPVenue::Contours_ResetValues()
{
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) FVenueItems.Get(i)->Contours_Reset_Values();
}

// ---------------------------------------------------------------- venue files

bool TKPVenue::Import_SaveFile() { return ::Import_SaveFile(PlaneVector()); }

namespace {

/// Whether two data scales place data points alike.
bool SamePlacement(const TKPDataScaleRec& a, const TKPDataScaleRec& b)
{
    // Compares less than SameDataScale: side type, amplification and coverage angles do not move a
    // point, so a difference in them is no reason to rebuild an imported plane's triangles.
    for (int k = 0; k < 3; ++k)
        if (a.Rot.P[k] != b.Rot.P[k] || a.Offset.P[k] != b.Offset.P[k]) return false;
    return a.ScaleFactor == b.ScaleFactor && a.RotOrder == b.RotOrder;
}

void PollRecombineEscape(size_t i)
{
    // Asks for the key at 0, 50, 100 and so on, to keep the polling cheap. The exception leaves
    // Recombine_Tris before it has touched the list of planes.
    if (i % 50 == 0 && IsEscapePressed()) throw EKTAbort();
}

} // namespace

bool TKPVenue::Import_OpenFile(bool aRecombineTris1, bool aIsAdd, const QString& aFilename,
                               TKPVenueFileMessages* aMessages)
{
    // The file is opened and merged in a venue of its own. A cancelled dialog, a failed read or an
    // Escape while merging ends the import before this venue is changed.
    TKPVenue temp;
    bool recombinable = false;
    const bool opened = aFilename.isEmpty() ? OpenVenueFileDialog(aIsAdd, recombinable, temp, aMessages)
                                            : OpenVenueFileByExt(aFilename, recombinable, temp, aMessages);
    if (!opened) return false;
    if (aRecombineTris1 && recombinable) {
        // The destructor restores the cursor even when Recombine_Tris is left by an exception.
        struct TCursorScope
        {
            TCursorScope() { SetCursorWait(); }
            ~TCursorScope() { SetCursorDefault(); }
        } cursor;
        temp.Recombine_Tris();
    }
    // Must come after the file has opened and before the scale is read: once emptied, the venue
    // gives the initial scale, not that of the planes just removed. Groups are not cleared here.
    if (!aIsAdd) Clear_VenueItems();
    const TKPDataScaleRec scale = Get_DataScale();
    TObjListOf<TKPVenueItemBase>& from = temp.FVenueItems;
    FVenueItems.Set_Capacity(FVenueItems.Count() + from.Count());
    for (int32_t i = 0; i < from.Count(); ++i) {
        std::unique_ptr<TKPVenueItemBase> item(from.Get(i));
        // The emptied slot keeps temp from freeing the plane when it goes out of scope.
        from.Put(i, nullptr);
        // a plane already placed alike keeps its triangles (those a merged
        // polygon took from its cluster)
        const bool rescale = !SamePlacement(item->Get_DataScale(), scale);
        TKPVenueItemBase* p = item.get();
        FVenueItems.Add(std::move(item));
        if (rescale) p->Set_DataScale(scale);
    }
    TList all;
    Get_AllVenueItems(all);
    // The imported planes may bring IDs that are already used here.
    EnsureUniqueIDs(all);
    return true;
}

bool TKPVenue::ExportFile(TKPVenueExportTypes aVenueExportType, bool aOnlyActive)
{
    return ExportVenueFile(aVenueExportType, aOnlyActive, *this);
}

void TKPVenue::Recombine_Tris()
{
    // An Escape still held down from before would otherwise abort the merging at its first poll.
    WaitEscapeReleased();
    std::vector<TKPVenueItemPoly*> tris;
    std::vector<double> centres;
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) {
        TKPVenueItemBase* item = FVenueItems.Get(i);
        // Only polygons with exactly three vertices take part; the remaining planes are carried
        // over unchanged at the end.
        if (item->Get_VenueItemType() != vit_Polygon || item->NumOrgVertices() != 3) continue;
        auto* poly = static_cast<TKPVenueItemPoly*>(item);
        // a corner that is no number or lies absurdly far joins no cluster
        bool sane = true;
        for (const T3Vector& p : poly->Get_OrgVertices().Get_StoredVertices()) sane = sane && IsSaneImportPoint(p);
        if (!sane) continue;
        const TMinMaxRec range = poly->Get_OrgEdgeLength();
        // The middle between shortest and longest edge stands for the triangle's size: edges 3, 4
        // and 5 give 4.
        centres.push_back((range.min + range.max) / 2);
        // Tag 0 means not yet in a cluster; values left over from other uses would make the search
        // skip triangles.
        poly->Set_Tag(0);
        tris.push_back(poly);
    }
    if (tris.size() < 2) return;
    // A thousandth of the typical edge: the median, so that a few huge or
    // broken triangles cannot make every corner one point.
    std::nth_element(centres.begin(), centres.begin() + std::ptrdiff_t(centres.size() / 2), centres.end());
    // For sizes 1, 2, 3 and 4 index 2 holds 3, so the tolerance is 0.003. nth_element puts just
    // this one value in its place, which is all that is needed and cheaper than sorting.
    const double tolerance = centres[centres.size() / 2] * 0.001;

    // Every step works on copies or new planes, and the venue's list changes
    // only once all are made: Escape leaves the triangles as they were
    // (apart from the turned ones, a plane's order of vertices).
    TKPTriNeighbours neighbours(tolerance, tris);
    std::vector<std::vector<TKPVenueItemPoly*>> clusters;
    for (size_t i = 0; i < tris.size(); ++i) {
        // Already collected as a neighbour of an earlier triangle. This relies on
        // Collect_NeighbourTris tagging what it adds, so that each triangle ends up in one
        // cluster.
        if (tris[i]->Get_Tag() != 0) continue;
        std::vector<TKPVenueItemPoly*> cluster{tris[i]};
        neighbours.Collect_NeighbourTris(static_cast<int32_t>(i), cluster);
        // The triangles are turned to face the same way before the cluster's outline is worked
        // out.
        Align_TriNormals(cluster);
        clusters.push_back(std::move(cluster));
        PollRecombineEscape(i);
    }
    for (TKPVenueItemPoly* t : tris) t->Set_Tag(0);

    std::vector<std::unique_ptr<TKPVenueItemBase>> made;
    // Makes a new plane even for a triangle that stays as it is: the originals remain in the list
    // until all planes are made, so an abort loses none.
    const auto copyAlone = [&made](TKPVenueItemPoly* aTri) {
        std::unique_ptr<TKPVenueItemPoly> p = TKPVenueItemPoly::Create_Loading();
        p->AssignItem(*aTri, true);
        p->AfterLoadProject();
        made.push_back(std::move(p));
    };
    for (size_t k = 0; k < clusters.size(); ++k) {
        const std::vector<TKPVenueItemPoly*>& cluster = clusters[k];
        TObjList edges;
        // For a single triangle the edge list stays empty, which fails the test below and leads to
        // a plain copy.
        if (cluster.size() > 1) Collect_OuterEdges(tolerance, cluster, edges);
        // Only a cluster whose outline is one closed loop around exactly its
        // triangles becomes a polygon; any other (holes, pieces that touch
        // at a corner, a bent surface) keeps its triangles as planes.
        if (edges.Count() >= 3 && IsOneOutline(tolerance, cluster, edges)) {
            // The merged polygon takes audience, group and name from the cluster's first triangle.
            // Two triangles that form a square have 4 outer edges and become one polygon.
            const TKPVenueItemPoly* first = cluster[0];
            made.push_back(TKPVenueItemPoly::Create_FromCluster(edges, cluster, first->Get_AudienceType(),
                                                                first->Get_GroupIndex(), first->Get_NameStr()));
        } else {
            for (TKPVenueItemPoly* t : cluster) copyAlone(t);
        }
        PollRecombineEscape(k);
    }

    // the other planes taken out in order, the triangle planes freed with the
    // list (removing them one by one would move the list's tail each time)
    const std::unordered_set<const TKPVenueItemBase*> recombined(tris.begin(), tris.end());
    std::vector<std::unique_ptr<TKPVenueItemBase>> kept;
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) {
        TKPVenueItemBase* item = FVenueItems.Get(i);
        if (recombined.contains(item)) continue;
        // The slot is emptied as the plane moves to kept, so the Clear further down frees the
        // triangles alone. Triangles skipped above for an absurd corner are kept here as well.
        FVenueItems.Put(i, nullptr);
        kept.emplace_back(item);
    }
    {
        // What is still in the list now are the triangles about to be freed; the emptied slots are
        // passed over.
        TList leaving;
        for (int32_t i = 0; i < FVenueItems.Count(); ++i)
            if (FVenueItems.Get(i) != nullptr) leaving.Add(FVenueItems.Get(i));
        Items_Removing(leaving);
    }
    // Frees the original triangles; the pointers in tris and clusters must not be used from here
    // on.
    FVenueItems.Clear();
    FVenueItems.Set_Capacity(static_cast<int32_t>(kept.size() + made.size()));
    // The untouched planes come first in their old order, the merged polygons and copied triangles
    // follow. A triangle that stayed a triangle can therefore change its index.
    for (std::unique_ptr<TKPVenueItemBase>& p : kept) FVenueItems.Add(std::move(p));
    for (std::unique_ptr<TKPVenueItemBase>& p : made) FVenueItems.Add(std::move(p));
}

// ---------------------------------------------------------------- undo

bool TKPVenue::UndoToRestorePositions(TKPUndoList& aUndoList) { return aUndoList.UndoToRestorePositions(FVenueItems); }

bool TKPVenue::Undo_Vertex_VenueItems(TKPUndoList& aUndoList)
{
    int64_t id = 0;
    int32_t index = 0;
    T3Vector coord;
    // Nothing left to restore ends the call with false.
    if (!aUndoList.Get_NextVertex(id, index, coord)) return false;
    for (int32_t i = 0; i < FVenueItems.Count(); ++i) {
        TKPVenueItemBase* item = FVenueItems.Get(i);
        // The plane is found by its ID, not by its index, which may have changed since. When no
        // polygon with this ID is in the venue any more, the result is false and no plane is
        // altered.
        if (item->Get_ID() != id || item->Get_VenueItemType() != vit_Polygon) continue;
        static_cast<TKPVenueItemPoly*>(item)->Set_AlteredVertex(index, coord);
        return true;
    }
    return false;
}
