#pragma once

#include <functional>

// The venue of a project: the container of its planes (quadrangles,
// polygons, walls, spheres) and of its venue groups. It streams its block in
// the project, creates new planes with sensible defaults, duplicates, removes
// and replaces planes, answers the selection queries, hands deleted planes
// and groups to the venue undo list, and applies data scale and units to all
// planes. The document root owns exactly one; the commands, the windows, the
// 3D view and the map calculation reach planes only through it.

#include "KP_Utils.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItem_Group.h"
#include "W_Procs.h"

#include <QString>

#include <memory>
#include <vector>

class QImage;
class TKPDrawElement;
class TKPUndoList;
class TKPVenueItemPoly;
class TKPVenueItemQuad;
class TKPVenueItemSphere;
class TKPVenueItemWall;
class TKPVenueFileMessages;
class TKPVertices;
class TList;
class TWStreamer;

class TKPVenue : public TObject
{
public:
    TKPVenue();
    ~TKPVenue() override;

    /// Told of the planes and plane groups that leave the venue, before they
    /// go (freed, or kept for undo); the document passes it on to the windows.
    std::function<void(const TList& aItems)> OnItemsRemoving;

    // ------------------------------------------------------------ project life
    /// The venue block (version 3): the planes with their kind, then the
    /// groups; the planes' result values only with aIncludeContours.
    void StreamWriter(TWStreamer& S, bool aIncludeContours);
    /// Appends the planes and groups of a venue block (versions 0 to 3). A
    /// broken block, or a plane of a kind this program does not know
    /// (EFileVersion), raises and leaves the venue as it was.
    void StreamReader(TWStreamer& S);
    void BeforeLoadProject() {}
    /// Completes every plane, gives all planes the first one's data scale,
    /// makes the plane IDs unique and completes the groups.
    void AfterLoadProject();
    /// Appends copies of the planes and groups of aSource (without result values).
    void Assign(TKPVenue& aSource);
    /// Moves the planes and groups of aSource to the end of this venue's
    /// lists, as they are, and makes the plane IDs unique; aSource is left
    /// empty. For planes just read, which need no copy.
    void Take_VenueItems(TKPVenue& aSource);
    /// Frees all planes and groups.
    void NewProject();
    /// Every plane's Setup, in list order.
    void Setup();
    void Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits);
    void Set_DataScale(const TKPDataScaleRec& aScale);
    /// The first plane's data scale; the identity for an empty venue.
    TKPDataScaleRec Get_DataScale() const;

    // ------------------------------------------------------------ lists and queries
    TObjListOf<TKPVenueItemBase>& Get_VenueItems() { return FVenueItems; }
    const TObjListOf<TKPVenueItemBase>& Get_VenueItems() const { return FVenueItems; }
    TObjListOf<TKPVenueItemGroup>& Get_VenueGroups() { return FVenueGroups; }
    const TObjListOf<TKPVenueItemGroup>& Get_VenueGroups() const { return FVenueGroups; }
    bool Has_VenueItems() const { return FVenueItems.Count() > 0; }
    /// Some plane holds a computed map.
    bool Has_ContourValues() const;
    /// True for a plane of the plane list or a group of the group list.
    bool VerifyVenueItem(const TObject* aObject) const;
    void Get_AllVenueItems(TList& aList) const;
    void Get_AllVenueItems(TList& aVIs, TList& aVIGs) const;
    /// The planes whose audience takes part in a prediction.
    void Get_ActiveVenueItems(TList& aList, bool aIncludeNoAudience) const;
    /// Appends the selected planes to aList (when given); true when any is
    /// selected. With aAllowFirst and nothing selected the only plane of a
    /// one-plane venue is appended, the answer staying false.
    bool Get_SelVenueItems(TList* aList, bool aAllowFirst) const;
    bool Get_SelVenueGroups(TList* aList, bool aAllowFirst) const;
    /// The first selected plane; with aAllowFirst the only plane; else nil.
    TKPVenueItemBase* Get_SelVenueItem(bool aAllowFirst) const;
    TKPVenueItemGroup* Get_SelVenueGroup(bool aAllowFirst) const;
    /// Adds it_Venue and it_VenueGroup for a selected plane or group and counts them.
    void Get_ItemSetSelected(TKPItemSet& aItems, int32_t& aNitems) const;
    /// Appends the draw element of every plane.
    void Get_DrawElements(TList& aDrawElements) const;
    /// The lowest height of all planes; 0 for an empty venue.
    double Get_Bottom() const;

    // ------------------------------------------------------------ selection
    /// Selects aVenueItem as the only selected plane (groups untouched).
    void Set_IsSelected(const TKPSimBaseItem* aVenueItem);
    void UnSelectAll();

    // ------------------------------------------------------------ new planes
    // Each is appended, set up and the only selected plane.
    TKPVenueItemPoly* Add_NewVenueItem_Poly(TKPVenueItemBase* aSelVenueItem, int32_t aGroupIndex,
                                            bool aDefaultVertices);
    TKPVenueItemQuad* Add_NewVenueItem_Quad(TKPVenueItemBase* aSelVenueItem, int32_t aGroupIndex, bool aDefaultDim);
    TKPVenueItemWall* Add_NewVenueItem_Wall(TKPVenueItemBase* aSelVenueItem, int32_t aGroupIndex, bool aDefaultDim);
    TKPVenueItemSphere* Add_NewVenueItem_Sphere(TKPVenueItemBase* aSelVenueItem, int32_t aGroupIndex,
                                                bool aDefaultDim);
    TKPVenueItemGroup* Add_NewVenueItem_Group();

    // ------------------------------------------------------------ planes of importers
    // Each is appended with the venue's data scale and set up.
    TKPVenueItemPoly* Add_ImportedVenueItemPoly(const T3VectorVector& aVertices, TKPAudienceTypes aAudienceType,
                                                int32_t aGroupIndex, const QString& aAnnotation);
    TKPVenueItemPoly* Add_ImportedVenueItemPoly(const TKPVertices& aVertices, TKPAudienceTypes aAudienceType,
                                                int32_t aGroupIndex, const QString& aAnnotation);
    /// With a picture (aBitmap may be nil).
    TKPVenueItemPoly* Add_ImportedVenueItemPoly(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                int32_t aGroupIndex, const QString& aAnnotation);
    /// A quad fitted to the points, its picture oriented by their corner order.
    TKPVenueItemQuad* Add_ImportedVenueItemQuad(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                int32_t aGroupIndex, const QString& aAnnotation);
    TKPVenueItemWall* Add_ImportedVenueItemWall(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                int32_t aGroupIndex, const QString& aAnnotation);

    // ------------------------------------------------------------ editing
    /// A selected copy of a quad, polygon or wall, appended; nil for other kinds.
    TKPVenueItemBase* Duplicate_VenueItem(TKPVenueItemBase* aOrgVenueItem);
    /// Removes the plane and frees it; a plane not in the venue is ignored.
    void Remove_VenueItem(TKPVenueItemBase* aVenueItem);
    /// Frees aVIOld (when the venue holds it) and appends aVINew with the venue's data scale.
    TKPVenueItemBase* Replace_VenueItem(std::unique_ptr<TKPVenueItemBase> aVINew, TKPVenueItemBase* aVIOld);
    /// Frees all planes; the groups stay.
    void Clear_VenueItems();
    /// Appends copies of the quads, polygons and walls of aSourceVenueItems
    /// (planes taken from a project of the older rigging program) with the
    /// venue's data scale; other objects are skipped.
    void Assign_VenueItems(const TList& aSourceVenueItems);
    /// Moves the selected planes to the venue undo list; the plane before the
    /// first of them (or the first remaining plane) becomes selected.
    void Delete_Selected_VenueItems();
    /// Moves the selected groups to the venue undo list, with aToBeDel =
    /// it_Venue together with their planes in the same record.
    void Delete_Selected_VenueGroups(TKPItemTypes aToBeDel);
    /// With true the lowest point of the venue is brought to height 0.
    void AdjustVenueItems(bool aShiftToMinimum);
    void Set_AudienceToSurface();
    void Set_AudienceToNoAudience();
    void Set_DrawOnlyOutline();
    /// Planes and groups each ascending by their tag.
    void Sort();

    // ------------------------------------------------------------ projections of the systems
    // What a placed system casts on every plane (cuts, coverage, shadows,
    // laser points), rebuilt after it is placed, moved, changed or removed.
    // The map workers read the cuts and coverages, so while a calculation
    // runs (IsCalculating) the venue refuses to rebuild or clear them and
    // changes nothing; the caller recomputes once the calculation is over.
    /// For an array with vertical coverage planes: its cuts, coverages,
    /// shadows and beams on every plane; for every element its laser points,
    /// of which only the nearest of each speaker stays. False when refused
    /// (or without an element).
    bool CalcCoverage(TKPDrawElement* aDrawElement);
    /// The element's projections removed from every plane; for an array also
    /// the planes' result values. False when refused (or without an element).
    bool ResetCoverage(TKPDrawElement* aDrawElement);
    /// The first laser point of the element (planes in list order) handed to
    /// it; without any its laser line becomes the infinite one.
    void LaserPoints_AssignToSpeakers(TKPDrawElement* aDrawElement);
    /// Every plane's result values reset.
    void Contours_ResetValues();

    // ------------------------------------------------------------ venue files
    /// All planes, in list order, into a native venue file chosen in the
    /// save dialog; false when cancelled. A failed save raises an Exception
    /// whose message is the whole text for the user.
    bool Import_SaveFile();
    /// Opens a venue file (aFilename, else the one chosen in the open
    /// dialog) into a venue of its own; with aRecombineTris1, and when the
    /// file's kind allows it, its triangles are recombined there. Unless
    /// aIsAdd the planes are freed first (the groups stay); the new planes
    /// follow with the venue's data scale and unique IDs. False, the venue
    /// unchanged, when nothing was read; Escape during the recombination
    /// raises EKTAbort and leaves the venue unchanged too. What the reading
    /// tells and asks goes to aMessages (see TKPVenueFileMessages).
    bool Import_OpenFile(bool aRecombineTris1, bool aIsAdd, const QString& aFilename,
                         TKPVenueFileMessages* aMessages = nullptr);
    /// The export dialog of the kind, writing all planes or, with
    /// aOnlyActive, those taking part in a prediction; a write that fails
    /// raises an Exception whose message is the whole text for the user.
    bool ExportFile(TKPVenueExportTypes aVenueExportType, bool aOnlyActive);
    /// Merges every set of connected, coplanar triangle planes (polygons of
    /// three original vertices, corners no further apart than a thousandth
    /// of the median edge counting as one) into one polygon of their
    /// outline, drawn with their own triangles, with the audience, group and
    /// name of its first triangle, when that outline is one closed loop
    /// around exactly their area; the triangles of any other set, and a lone
    /// triangle, stay as copies. Triangles with a corner that is no number
    /// or lies absurdly far join no set. All triangle planes are replaced by
    /// the results, appended in order: every triangle, its area and the box
    /// stay as they were. Escape, polled every 50 triangles and clusters,
    /// raises EKTAbort and leaves the planes as they were.
    void Recombine_Tris();

    // ------------------------------------------------------------ undo
    bool UndoToRestorePositions(TKPUndoList& aUndoList);
    /// Puts the vertex of the newest vertex record back into its polygon;
    /// false when there is none or no polygon has that ID.
    bool Undo_Vertex_VenueItems(TKPUndoList& aUndoList);

private:
    /// Tells OnItemsRemoving of the items about to leave (none: nothing).
    void Items_Removing(const TList& aItems) const;
    /// The planes in list order.
    std::vector<TKPVenueItemBase*> PlaneVector() const;
    /// Unselects all, appends aItem with the venue's data scale, empties it
    /// unless aKeepDefault, sets it up and selects it.
    template <class T>
    T* AddNew(std::unique_ptr<T> aItem, const TKPDataScaleRec& aScale, bool aKeepDefault);

    TObjListOf<TKPVenueItemBase> FVenueItems;
    TObjListOf<TKPVenueItemGroup> FVenueGroups;
};

/// Whether two data scales are the same in every field.
bool SameDataScale(const TKPDataScaleRec& a, const TKPDataScaleRec& b);
