/*
 * Keeps the open project together: the systems, the venue, the annotations, the speaker groups and
 * the calculation settings, all resting on one product database. A stored project is first read
 * into a separate section and only then committed, so a broken stream leaves the old project
 * standing. Operations that free or replace systems first refuse to run during a contour
 * calculation, then tell the listeners, and only then let the items go. The contour run gets plain
 * pointers to systems and venue items and reports back through three callbacks, which post
 * messages to the main window. The window services may be nil; questions, notices and posts are
 * skipped then.
 */
#include "KP_Main.h"

#include "App_ResStr.h"
#include "KP_Annot.h"
#include "KP_Database.h"
#include "KP_DrawGL_Element.h"
#include "KP_DrawGL_Utils.h"
#include "KP_EquipmentList.h"
#include "KP_Filer.h"
#include "KP_Groups.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_System_Base.h"
#include "KP_Systems_AltBase.h"
#include "KP_Systems_Factory.h"
#include "KP_UndoList.h"
#include "KP_Venue.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueContour_Thread.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItem_Group.h"
#include "KP_WindowServices.h"
#include "Platform/Exception.h"
#include "W_Files.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <array>
#include <vector>

TKPMain* KPMain = nullptr;

/// What one project section holds, read into objects of its own before any
/// of it replaces the project. The systems refer to the database they were
/// read against: the section must go before that database.
struct TKPProjectSection
{
    // Owns the systems just read until Commit hands them over one by one; when reading fails
    // halfway, they are freed together with the section.
    TObjListOf<TKPSystemBase> Systems;
    TKPVenue Venue;
    TKPContourParamExRec ContourParamEx;
    TKPAnnot Annot;
    // The Has flags tell whether the stored version contained the block. When one is false, Commit
    // falls back to defaults for the contour parameters and the air absorption, but leaves the
    // current unit and export settings alone.
    bool HasContourParam = false;
    TKPContourParamRec ContourParam;
    bool HasUnit = false;
    TKPUnitTypes Unit = kpu_Meter;
    // Needs no flag: sections before version 7 leave it empty, and Commit then keeps the speaker
    // groups in their new-project state.
    TKPGroupSpeakersList Zones;
    bool HasAirAbs = false;
    TKPAirAbsRec AirAbs;
    bool HasExportSpeaker = false;
    TKPExportSpeakerRec ExportSpeaker;
};

namespace {

/// The least a stored system takes: its ID's length, its kind and a block tag.
constexpr int64_t MinStoredSystemBytes = 12;
/// A legacy item: its kind and an old-style block tag.
constexpr int64_t MinLegacyItemBytes = 8;

// One row of the tables below, which turn the arrangement of a prototype into the kind of system
// built from it.
struct TKPArrangementKind
{
    TLynClusterTypes Arrangement;
    TKPSystemTypes Kind;
};

// Several arrangements can lead to one kind. An arrangement without a row here makes
// KindOfArrangement return false, and Add_System then creates nothing, so a new arrangement needs
// its row.
constexpr std::array<TKPArrangementKind, 6> LynArrayArrangementKinds{{
    {hwc_FlownVert, kps_LynArray},
    {hwc_StackedVert, kps_LynArray},
    {hwc_FlownVertSubs, kps_LynSubArray},
    {hwc_StackedSubs, kps_LynSubArray},
    {hwc_FlownHorizArray, kps_LynHorizArray},
    {hwc_StackedSubsHoriz, kps_LynSubHorizArray},
}};

constexpr std::array<TKPArrangementKind, 4> ClusterArrangementKinds{{
    {hwc_FlownCluster, kps_QRTCluster},
    {hcs_StackedCluster, kps_QRTCluster},
    {hwc_FlownClusterSubs, kps_QRTClusterSubs},
    {hcs_StackedClusterSubs, kps_QRTClusterSubs},
}};

constexpr std::array<TKPArrangementKind, 2> CombiArrangementKinds{{
    {hwc_FlownCombi, kps_CombiArray},
    {hwc_StackedCombi, kps_CombiArray},
}};

// A template over the row count, so that the tables of 6, 4 and 2 rows share one search. Without a
// match aKind keeps the value the caller gave it.
template <size_t N>
bool KindOfArrangement(const std::array<TKPArrangementKind, N>& aTable, TLynClusterTypes aArrangement,
                       TKPSystemTypes& aKind)
{
    for (const TKPArrangementKind& row : aTable)
        if (row.Arrangement == aArrangement) {
            aKind = row.Kind;
            return true;
        }
    return false;
}

TKPSystemBase* SystemAt(const TList& aList, int32_t i) { return aList.Get<TKPSystemBase>(i); }

/// Appends a system the caller made; the list owns it once it is in.
TKPSystemBase* AppendSystem(TObjList& aList, std::unique_ptr<TKPSystemBase> aSystem)
{
    TKPSystemBase* p = aSystem.get();
    // Add comes before release: if it raises, the unique_ptr still owns the system and frees it.
    // Released first, the system would leak.
    aList.Add(p);
    aSystem.release();
    return p;
}

// Membership goes by ID and not by pointer; a system without a group ID belongs to no group.
bool IsMemberOfGroup(const TKPSystemBase& aSystem, const TKPGroupSpeakers& aGroup)
{
    const TELIDObj* id = aSystem.Get_GroupID();
    return id != nullptr && id->ID == aGroup.Get_ID();
}

} // namespace

// Tries the prototype classes one after the other and returns false when none fits.
// aSystemPrototype is the product the system has to be built from: the given one, except for a Kd
// or Wxm array speaker, where it becomes the array that speaker belongs to.
bool SystemKindOfPrototype(const TKPDataBase& aDataBase, TKPPrototype& aPrototype, TKPSystemTypes& aKind,
                           TKPPrototype*& aSystemPrototype)
{
    aSystemPrototype = &aPrototype;
    if (auto* p = dynamic_cast<TKPProtoLynArray*>(&aPrototype))
        return KindOfArrangement(LynArrayArrangementKinds, p->Get_ClusterType(), aKind);
    if (dynamic_cast<TKPProtoKdArray*>(&aPrototype) != nullptr) {
        aKind = kps_KdArray;
        return true;
    }
    if (dynamic_cast<TKPProtoWxmArray*>(&aPrototype) != nullptr) {
        aKind = kps_WxmArray;
        return true;
    }
    if (auto* p = dynamic_cast<TKPProtoSpeaker*>(&aPrototype)) {
        if (p->IsKdArraySpeaker()) {
            // The lookup may find no array for this speaker. The result is false then, although
            // aKind is already set, so callers must go by the result and not by aKind.
            aSystemPrototype = aDataBase.KdSpeakerToArray(p);
            aKind = kps_KdArray;
            return aSystemPrototype != nullptr;
        }
        if (p->IsWxmArraySpeaker()) {
            aSystemPrototype = aDataBase.WxmSpeakerToArray(p);
            aKind = kps_WxmArray;
            return aSystemPrototype != nullptr;
        }
        // What remains is a speaker that stands on its own; only the wedge type gets a kind
        // different from the single speaker.
        aKind = p->FSingleSpeakerType == csp_Wedge ? kps_WedgeArray : kps_SingleSpeaker;
        return true;
    }
    if (auto* p = dynamic_cast<TKPProtoLynCluster*>(&aPrototype))
        return KindOfArrangement(ClusterArrangementKinds, p->Get_ClusterType(), aKind);
    if (auto* p = dynamic_cast<TKPProtoCombiArray*>(&aPrototype))
        return KindOfArrangement(CombiArrangementKinds, p->Get_ClusterType(), aKind);
    if (dynamic_cast<TKPProtoCardioSub*>(&aPrototype) != nullptr) {
        aKind = kps_CardioSub;
        return true;
    }
    return false;
}

// ================================================================ life

TKPMain::TKPMain()
    : FDatabase(std::make_unique<TKPDataBase>()),
      FSpeakerGroups(std::make_unique<TKPGroupSpeakersList>()),
      FVenue(std::make_unique<TKPVenue>()),
      FAnnot(std::make_unique<TKPAnnot>()),
      FEquipmentRecords(std::make_unique<TKPEquipmentRecords>())
{
    InitContourParamExRec(FContourParamEx);
    InitContourParamRec(FContourParam);
    // The program's standard air values are the starting point; a project that stores its own
    // replaces them in Commit.
    FAirAbs = AirAbs;
    FContourRunner = std::make_unique<TKPVenueContourRunner>();
    // Lets the database ask whether systems still use its prototypes. The hook belongs to the
    // database object, so Update_Database has to set it again on the one it swaps in.
    FDatabase->Set_OnQueryPrototypesInUse([this] { return Has_Systems(); });
    // The venue removes items on its own account too; passing its signal on lets the same
    // listeners hear of planes and of systems.
    FVenue->OnItemsRemoving = [this](const TList& aItems) { Notify_ItemsRemoving(aItems); };
}

TKPMain::~TKPMain()
{
    // The run works on pointers to systems and venue items, so it must have ended before any of
    // them is freed. The systems in turn refer to the database and are cleared before it.
    Execute_VenueContour_StopAndWait();
    FEquipmentRecords.reset();
    FAnnot.reset();
    FVenue.reset();
    FSystems.Clear();
    FDatabase.reset();
    FRCItems.Clear();
    FSpeakerGroups.reset();
}

// Empties the project but touches neither the product database nor the length unit here. The
// refusal stands first, so a running calculation stops the call before listeners are told or
// anything is freed.
void TKPMain::NewProject()
{
    Refuse_WhileCalculating();
    Notify_ProjectReplacing();
    FAirAbs = AirAbs;
    FSpeakerGroups->NewProject();
    FSystems.Clear();
    FAnnot->Reset();
    FVenue->NewProject();
    InitContourParamRec(FContourParam);
    ResetPickNameCounter();
    ResetVenueGroupCounter();
}

// Removes all systems and resets the speaker groups while the venue stays. Listeners are told
// while the systems still exist, so they can let go of their pointers.
void TKPMain::Clear_Speakers()
{
    Refuse_WhileCalculating();
    Notify_ItemsRemoving(FSystems);
    // The planes forget what the systems cast on them before the systems go.
    for (int32_t i = 0; i < FSystems.Count(); ++i) FVenue->ResetCoverage(SystemAt(FSystems, i)->Get_MainDrawElement());
    FSpeakerGroups->NewProject();
    FSystems.Clear();
}

// Completes a project after its data is in place: air table, systems, unique IDs, venue, then the
// check for systems on the same spot. Update_Database calls it itself; StreamReader does not, so
// whoever loads through StreamReader has to call it afterwards.
void TKPMain::AfterLoadProject()
{
    Calc_AirAbsTable(FAirAbs);
    {
        TKPSystemNotices notices;
        try {
            for (int32_t i = 0; i < FSystems.Count(); ++i) SystemAt(FSystems, i)->AfterLoadProject();
        } catch (...) {
            // Shown on the failing path as well, so that what the systems reported before the
            // exception is not lost with the local object.
            Show_SystemNotices(notices);
            throw;
        }
        Show_SystemNotices(notices);
    }
    EnsureUniqueIDs(FSystems);
    FVenue->AfterLoadProject();
    Check_SpeakerCollision_Open();
}

// ================================================================ product database

bool TKPMain::Setup_Database()
{
    Refuse_WhileCalculating();
    // Deleted systems kept for undo point at the products about to be freed.
    if (!Has_Systems())
        if (TKPUndoList* undo = Get_UndoList(1)) undo->Clear_Records();
    const bool loaded = FDatabase->Load_Database();
    // Messages are shown whether loading succeeded or not, so a load that worked can still report
    // something.
    Show_DatabaseMessages(*FDatabase);
    return loaded;
}

void TKPMain::Show_SystemNotices(TKPSystemNotices& aNotices) const
{
    const QStringList texts = aNotices.Take();
    if (FWindowServices == nullptr) return;
    for (const QString& text : texts) FWindowServices->Show_Error(text);
}

void TKPMain::Show_DatabaseMessages(const TKPDataBase& aDatabase) const
{
    if (FWindowServices == nullptr) return;
    for (const QString& text : aDatabase.Get_LoadMessages()) FWindowServices->Show_Error(text);
}

void TKPMain::Setup_ImageLists(TKPImageList& aSeriesImages, TKPImageList& aPrototypeImages)
{
    FDatabase->Setup_ImageList_Series(aSeriesImages);
    FDatabase->Setup_ImageList_Speaker(aPrototypeImages);
}

// Changes the database under a living project. The project is written to memory, a second database
// is loaded, and the project is read back against it. Until Commit nothing of the project has
// changed, so a failed load or a failed read returns false and leaves the old project with its old
// database.
bool TKPMain::Update_Database(TKPImageList* aSeriesImages, TKPImageList* aPrototypeImages)
{
    Refuse_WhileCalculating();
    auto image = TWStreamer::Create_Memory();
    // Written without the contours, so calculated contour results do not come through the update.
    StreamWriter(*image, false);
    image->Reset();

    // Declared before the section: the section's systems refer to it.
    auto database = std::make_unique<TKPDataBase>();
    const bool loaded = database->Load_Database();
    Show_DatabaseMessages(*database);
    if (!loaded) return false;
    {
        TKPProjectSection section;
        TKPSystemNotices notices;
        try {
            ReadSection(*image, *database, section);
            Show_SystemNotices(notices);
        } catch (const Exception& E) {
            Show_SystemNotices(notices);
            if (FWindowServices != nullptr)
                FWindowServices->Show_Error(Format(ResStr(AppStr::SUpdateDatabaseFailed), {E.Message()}));
            return false;
        }
        // Deleted systems kept for undo point at the old products.
        if (TKPUndoList* undo = Get_UndoList(1)) undo->Clear_Records();
        Commit(section);   // frees the old systems while their database lives
    }
    // The old database loses its hook before it is swapped out, and the new one gets it after the
    // swap, so only the database in use can ask about the project's systems.
    FDatabase->Set_OnQueryPrototypesInUse(nullptr);
    std::swap(FDatabase, database);
    FDatabase->Set_OnQueryPrototypesInUse([this] { return Has_Systems(); });
    // Frees the old database. This has to wait until here because the systems that referred to it
    // went away in Commit and the undo records were cleared just before that.
    database.reset();
    // The image lists are refilled only when both are given; one alone is ignored.
    if (aSeriesImages != nullptr && aPrototypeImages != nullptr) Setup_ImageLists(*aSeriesImages, *aPrototypeImages);
    AfterLoadProject();
    SetProjectModified();
    return true;
}

QString TKPMain::Get_FilePath_MechPics() const { return FDatabase->Get_FilePath_MechPics(); }

QString TKPMain::Read_UpdatingURL() const { return FDatabase->Read_UpdatingURL(); }

// Uses the given prototype only while the list has the focus; otherwise, or when it is nil, the
// product of the selected system counts. aWhich 0 is the mechanical report, 1 the TUV report,
// anything else the manual. The result is empty when there is no product or it has no document
// record.
QString TKPMain::DocumentFile(const TKPPrototype* aPrototype, bool aListHasFocus, int aWhich) const
{
    const TKPPrototype* proto = aPrototype;
    if (!aListHasFocus || proto == nullptr) proto = Get_SelPrototype();
    if (proto == nullptr || proto->Get_Document() == nullptr) return QString();
    const TKPDocument& doc = *proto->Get_Document();
    const QString& name =
        aWhich == 0 ? doc.FMechReport_Filename : (aWhich == 1 ? doc.FTUVReport_Filename : doc.FManual_Filename);
    return JoinPath(GetExeFolder(), name);
}

QString TKPMain::Get_Filename_Sel_MechReport(const TKPPrototype* aPrototype, bool aListHasFocus) const
{
    return DocumentFile(aPrototype, aListHasFocus, 0);
}

QString TKPMain::Get_Filename_Sel_TUVReport(const TKPPrototype* aPrototype, bool aListHasFocus) const
{
    return DocumentFile(aPrototype, aListHasFocus, 1);
}

QString TKPMain::Get_Filename_Sel_Manual(const TKPPrototype* aPrototype, bool aListHasFocus) const
{
    return DocumentFile(aPrototype, aListHasFocus, 2);
}

// ================================================================ project section

void TKPMain::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    // The order of the writes below is the file format and must match ReadSection step by step. A
    // new block goes to the end, together with a higher MainSectionVersion and a matching version
    // test in the reader.
    S.WriteBegin(MainSectionVersion);
    S.WriteString(FDatabase->Get_VersionStr());
    S.WriteInt(FSystems.Count());
    for (int32_t i = 0; i < FSystems.Count(); ++i) {
        TKPSystemBase* sys = SystemAt(FSystems, i);
        // Product ID and kind stand before the system's own block because the reader needs both to
        // create the right object before that object can read itself.
        S.WriteString(sys->Get_ProtoType_IDStr());
        S.WriteType(sys->Get_SystemType());
        sys->StreamWriter(S, aIncludeContours);
    }
    FVenue->StreamWriter(S, aIncludeContours);
    WriteContourParamExRec(FContourParamEx, S);
    FAnnot->StreamWriter(S);
    WriteContourParamRec(FContourParam, S);
    S.WriteType(UnitType);
    S.WriteInt(0);   // legacy items: none are kept
    S.WriteInt(0);   // reserved
    FSpeakerGroups->StreamWriter(S);
    WriteAirAbsRec(FAirAbs, S);
    WriteExportSpeakerRec(FExportSpeaker, S);
    S.WriteEnd();
}

// Reads into aSection and leaves the project as it is. Each later block is read only from the
// version that introduced it: a version 3 section ends after the unit, while a version 7 section
// also has the legacy items, the reserved number and the zones. No test is tied to version 6,
// which reads like 5.
void TKPMain::ReadSection(TWStreamer& S, TKPDataBase& aDatabase, TKPProjectSection& aSection) const
{
    const int32_t v = S.ReadBegin(MainSectionVersion);
    QString versionStr;
    S.ReadString(versionStr);
    aDatabase.Check_VersionStr(versionStr);
    int32_t n = 0;
    S.ReadInt(n);
    // Tests the count against the least space the systems can take before the loop starts: a count
    // of 1000 stands for at least 12000 bytes.
    S.CheckReadCount(n, MinStoredSystemBytes);
    for (int32_t i = 0; i < n; ++i) {
        QString id;
        S.ReadString(id);
        uint32_t kind = 0;
        S.ReadCardinal(kind);
        // The system joins the section before it reads its data, so an exception in StreamReader
        // still frees it through the list.
        TKPSystemBase* sys = AppendSystem(aSection.Systems, NewStoredSystemOfKind(kind, id, aDatabase));
        sys->StreamReader(S);
    }
    aSection.Venue.StreamReader(S);
    ReadContourParamExRec(S, aSection.ContourParamEx);
    aSection.Annot.StreamReader(S);
    if (v >= 2) {
        // Starts from the defaults, so a field the stored block does not set has a defined value.
        InitContourParamRec(aSection.ContourParam);
        ReadContourParamRec(S, aSection.ContourParam);
        aSection.HasContourParam = true;
    }
    if (v >= 3) {
        uint32_t unit = 0;
        S.ReadCardinal(unit);
        // The number is checked before the cast. It is unsigned, so the upper bound is enough to
        // keep values outside the unit types out of the project.
        if (unit > kpu_Feet) throw Exception(ResStr(WStr::SBrokenStream));
        aSection.Unit = static_cast<TKPUnitTypes>(unit);
        aSection.HasUnit = true;
    }
    if (v >= 4) {
        int32_t m = 0;
        S.ReadInt(m);
        S.CheckReadCount(m, MinLegacyItemBytes);
        for (int32_t i = 0; i < m; ++i) {
            // Nothing of a legacy item is kept; its fields are read so that
            // the block does not count as one of a newer program.
            int32_t kind = 0;
            S.ReadInt(kind);
            S.ReadBegin(1);
            int64_t id = 0;
            T2Vector at;
            S.ReadID(id);
            S.ReadInt(kind);
            S.Read2Vector(at);
            S.ReadID(id);
            S.ReadEnd();
        }
    }
    if (v >= 5) {
        int32_t reserved = 0;
        S.ReadInt(reserved);
    }
    if (v >= 7) aSection.Zones.StreamReader(S);
    if (v >= 8) {
        ReadAirAbsRec(S, aSection.AirAbs);
        aSection.HasAirAbs = true;
    }
    if (v >= 9) {
        // Starts from the current export settings rather than from defaults; what the stored block
        // does not set stays as the user has it.
        aSection.ExportSpeaker = FExportSpeaker;
        ReadExportSpeakerRec(S, aSection.ExportSpeaker);
        aSection.HasExportSpeaker = true;
    }
    S.ReadEnd();
}

// Replaces the project by the section, which is left without systems, venue items and groups.
// AfterLoadProject is not called here. The section should be complete, because the old systems are
// freed before the new ones move in and there is no way back from that point.
void TKPMain::Commit(TKPProjectSection& aSection)
{
    Refuse_WhileCalculating();
    Notify_ProjectReplacing();
    // Each item has one owner at every moment: the section lets go of an
    // item only once the project holds it, so an Add that raises frees
    // nothing twice (and loses nothing).
    FSystems.Clear();
    for (int32_t i = 0; i < aSection.Systems.Count(); ++i) {
        FSystems.Add(aSection.Systems.Get(i));
        aSection.Systems.Put(i, nullptr);
    }
    // Only nil slots are left at this point, so this empties the list without freeing a system the
    // project now owns.
    aSection.Systems.DeleteAll();

    FVenue->NewProject();
    auto& items = aSection.Venue.Get_VenueItems();
    for (int32_t i = 0; i < items.Count(); ++i) {
        std::unique_ptr<TKPVenueItemBase> item(items.Get(i));
        // The unique_ptr has just taken the item, so the slot is cleared before Add can raise;
        // otherwise the section and the pointer would both free it.
        items.Put(i, nullptr);
        FVenue->Get_VenueItems().Add(std::move(item));
    }
    items.DeleteAll();
    auto& groups = aSection.Venue.Get_VenueGroups();
    for (int32_t i = 0; i < groups.Count(); ++i) {
        std::unique_ptr<TKPVenueItemGroup> group(groups.Get(i));
        groups.Put(i, nullptr);
        FVenue->Get_VenueGroups().Add(std::move(group));
    }
    groups.DeleteAll();

    // The zone list stays the object the windows know: its zones are
    // carried over through their block.
    FSpeakerGroups->NewProject();
    if (aSection.Zones.NumGroups() > 0) {
        auto zones = TWStreamer::Create_Memory();
        // Writes the zones to memory and reads them back into the existing list object, which
        // copies their content while pointers held to the list itself stay valid.
        aSection.Zones.StreamWriter(*zones);
        zones->Reset();
        FSpeakerGroups->StreamReader(*zones);
    }

    FContourParamEx = aSection.ContourParamEx;
    FAnnot->Assign(aSection.Annot);
    if (aSection.HasContourParam)
        FContourParam = aSection.ContourParam;
    else
        InitContourParamRec(FContourParam);
    // The unit belongs to the program and not to the project object, so a section too old to name
    // one leaves the current unit in force.
    if (aSection.HasUnit) UnitType = aSection.Unit;
    FAirAbs = aSection.HasAirAbs ? aSection.AirAbs : AirAbs;
    if (aSection.HasExportSpeaker) FExportSpeaker = aSection.ExportSpeaker;
}

// Reads first and commits second. An exception from ReadSection reaches the caller with the
// project still unchanged, after the notices gathered so far have been shown.
void TKPMain::StreamReader(TWStreamer& S)
{
    Refuse_WhileCalculating();
    // what the systems meet on the way is told once the section is read
    TKPSystemNotices notices;
    try {
        TKPProjectSection section;
        ReadSection(S, *FDatabase, section);
        Commit(section);
    } catch (...) {
        Show_SystemNotices(notices);
        throw;
    }
    Show_SystemNotices(notices);
}

// ================================================================ venue maps

void TKPMain::Add_Listener(TKPDocumentListener* aListener)
{
    // Nil and a listener already registered are ignored, so one listener is never called twice in
    // a round.
    if (aListener != nullptr && std::find(FListeners.begin(), FListeners.end(), aListener) == FListeners.end())
        FListeners.push_back(aListener);
}

void TKPMain::Remove_Listener(TKPDocumentListener* aListener)
{
    FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), aListener), FListeners.end());
}

void TKPMain::Notify_ItemsRemoving(const TList& aItems) const
{
    if (aItems.Count() == 0) return;
    // Runs over a copy of the list, so a listener may register or unregister during its call
    // without upsetting the loop. The copy also means that a listener has to stay alive until the
    // round has ended, even if it is unregistered meanwhile.
    for (TKPDocumentListener* l : std::vector<TKPDocumentListener*>(FListeners)) l->Document_ItemsRemoving(aItems);
}

void TKPMain::Notify_ProjectReplacing() const
{
    for (TKPDocumentListener* l : std::vector<TKPDocumentListener*>(FListeners)) l->Document_ProjectReplacing();
}

// The guard of everything that frees or replaces what a contour run may be using. It throws, so it
// has to stand before the first change; callers need no test of a result.
void TKPMain::Refuse_WhileCalculating() const
{
    if (IsCalculating) throw Exception(ResStr(AppStr::SProjectMapRunning));
}

void TKPMain::PostToMain(uint32_t aMsg, uintptr_t aWParam, intptr_t aLParam) const
{
    if (FWindowServices != nullptr) FWindowServices->PostToMainWindow(aMsg, aWParam, aLParam);
}

void TKPMain::Get_UnmutedSystems(TList& aList) const
{
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (!SystemAt(FSystems, i)->Get_IsSystemMute()) aList.Add(SystemAt(FSystems, i));
}

// Does nothing while a run is active or when the user declines after the warning about systems on
// the same spot. Otherwise it stores the parameters, collects the unmuted systems and the active
// venue items, and starts the run.
void TKPMain::Execute_VenueContour_Start(const TKPContourParamRec& aContourParam)
{
    if (IsCalculating || !Check_SpeakerCollision_Calc()) return;
    FContourParam = aContourParam;
    Set_ContourMeshAlpha(FContourParam.Alpha);
    // The progress message carries -1 at the start, the stage number during the run and 0 once the
    // run has finished or failed.
    PostToMain(KPMsg_ContourProgress, static_cast<uintptr_t>(-1), 0);

    TList systems, items;
    Get_UnmutedSystems(systems);
    FVenue->Get_ActiveVenueItems(items, FContourParam.Shadowing);
    std::vector<TKPSystemBase*> systemVector;
    // Plain pointers are copied, not systems. That is why removing systems is refused until the
    // run has ended.
    for (int32_t i = 0; i < systems.Count(); ++i) systemVector.push_back(systems.Get<TKPSystemBase>(i));
    std::vector<TKPVenueItemBase*> itemVector;
    for (int32_t i = 0; i < items.Count(); ++i) itemVector.push_back(items.Get<TKPVenueItemBase>(i));

    // the previous run has ended: its thread returns at once; from here on
    // IsCalculating holds until this run ends
    FContourRunner->Start(
        FContourParam, systemVector, itemVector, [this](const QString& S) { ContourCalc_OnError(S); },
        [this](const TGraphRangeRec& aRE, const TContourLevelsRec& aLevels) { ContourCalc_OnReady(aRE, aLevels); },
        [this](int32_t aStage, int32_t aNumStages, int32_t aPercent, bool& aStop) {
            ContourCalc_OnProgress(aStage, aNumStages, aPercent, aStop);
        });
    SetProjectModified();
}

void TKPMain::Execute_VenueContour_Stop() { FContourRunner->Stop(); }

bool TKPMain::Get_ContourCalcStop() const { return FContourRunner->Get_StopRequested(); }

void TKPMain::Execute_VenueContour_StopAndWait()
{
    // Set only for the wait: an error reported while the run is being stopped still clears the
    // values but brings up no message.
    FContourCalcQuiet = true;
    FContourRunner->StopAndWait();
    FContourCalcQuiet = false;
}

// Takes effect with a redraw alone; the calculated values stay and no new run is needed.
void TKPMain::ContourTransparency_Change(double aAlpha)
{
    FContourParam.Alpha = aAlpha;
    Set_ContourMeshAlpha(aAlpha);
    PostToMain(KPMsg_Redraw, 0, 0);
}

void TKPMain::Contours_ResetValues() { FVenue->Contours_ResetValues(); }

void TKPMain::ContourCalc_OnProgress(int32_t aStage, int32_t /*aNumStages*/, int32_t aPercent, bool& /*aStop*/)
{
    // a stop reaches the run through the runner: the flag stays as the run hands it
    if (FWindowServices != nullptr && FWindowServices->MainWindowReady())
        PostToMain(KPMsg_ContourProgress, static_cast<uintptr_t>(aStage), aPercent);
}

void TKPMain::ContourCalc_OnError(const QString& aMsg)
{
    // Cleared before the redraw is posted, so that the picture does not show values of a run that
    // failed.
    FVenue->Contours_ResetValues();
    PostToMain(KPMsg_ContourProgress, 0, 0);
    PostToMain(KPMsg_Redraw, 0, 0);
    // told once the run has ended: the windows show no trace of it under the box
    if (!FContourCalcQuiet && FWindowServices != nullptr) FWindowServices->Show_ErrorLater(aMsg);
}

void TKPMain::ContourCalc_OnReady(const TGraphRangeRec& aRE, const TContourLevelsRec& aContourLevels)
{
    PostToMain(KPMsg_ContourProgress, 0, 0);
    // The range and the levels reach the windows before the redraw is posted, so the new picture
    // is drawn with the scale that belongs to it.
    if (FWindowServices != nullptr) FWindowServices->ContourCalc_Ready(aRE, aContourLevels);
    PostToMain(KPMsg_Redraw, 0, 0);
}

// ================================================================ systems

TKPSystemBase* TKPMain::Add_System(TKPPrototype* aNewPrototype)
{
    if (aNewPrototype == nullptr) return nullptr;
    TKPSystemTypes kind = kps_LynArray;
    TKPPrototype* proto = nullptr;
    // proto may differ from the given prototype, for instance when a Kd speaker stands for its
    // array, so the system is created from the ID of proto. Nil is returned for a prototype no
    // system can be built from.
    if (!SystemKindOfPrototype(*FDatabase, *aNewPrototype, kind, proto) || proto == nullptr) return nullptr;
    return AppendSystem(FSystems, NewSystemOfKind(kind, proto->Get_IDStr(), *FDatabase));
}

void TKPMain::Build_Default(TKPPrototype* aNewPrototype, TKPPrototype* aSelSpeakerPrototype, TKPSystemBase& aSystem)
{
    // the new system is in the project: it is counted with the others of
    // its product (a column element placed stands for its array's product)
    const TKPPrototype* product = aSystem.Get_Prototype_Base() != nullptr ? aSystem.Get_Prototype_Base() : aNewPrototype;
    // The new system must already be in the list, so the count includes it and n - 1 is the number
    // of others. For the third system of a product n is 3 and NewSystemName gets 2.
    const int32_t n = Get_NumSystems(product);
    const QString name = NewSystemName(QString(), aNewPrototype->Get_NameStr(), n - 1);
    const TKPDefSpeakerSetting* setting =
        FDatabase->Get_DefSpeakerSetting(aNewPrototype->Get_IDStr(), aSelSpeakerPrototype);
    aSystem.Build_Default(name, aSelSpeakerPrototype, setting);
}

// The loop tests one place more than there are systems. With 3 systems it looks at up to 4 places,
// and since each system blocks at most one of them, the last is free at the latest.
void TKPMain::Get_InitialPosition(const TKPPrototype& aNewPrototype, TKPPosRec& aPos) const
{
    Get_DefaultPosition(aNewPrototype, aPos);
    // the place proposed is free: OK would refuse a system where another
    // stands, so the next default place beside it is taken (each system
    // blocks at most one of these places)
    for (int32_t i = 0; i <= FSystems.Count() && FindSystemAtPosition(FSystems, aPos.P) != nullptr; ++i)
        OffsetNextPosition(aPos);
}

// A product of the same speaker type, flown state and monitor state as the last system is placed
// next to that system. Any other product starts at the origin, at a height that depends on its
// kind.
void TKPMain::Get_DefaultPosition(const TKPPrototype& aNewPrototype, TKPPosRec& aPos) const
{
    const TKPSystemBase* last = Get_LastSystem();
    const TKPPrototype* lastProto = last != nullptr ? last->Get_Prototype_Base() : nullptr;
    if (lastProto != nullptr && lastProto->Get_SpeakerType() == aNewPrototype.Get_SpeakerType() &&
        lastProto->IsArrayFlown() == aNewPrototype.IsArrayFlown() &&
        lastProto->IsMonitor() == aNewPrototype.IsMonitor()) {
        aPos = last->Get_Position();
        OffsetNextPosition(aPos);
        return;
    }
    aPos = TKPPosRec();
    // Heights are in metres, and the first matching test wins: a flown combi array gets 5 and not
    // the 10 of other flown arrays, because the combi test comes first.
    double z = 0;
    if (aNewPrototype.IsCombiArray())
        z = aNewPrototype.IsArrayFlown() ? 5 : 0;
    else if (aNewPrototype.IsMonitor())
        z = 0;
    else if (aNewPrototype.IsFixedSpeaker())
        z = 1;
    else if (aNewPrototype.IsArrayFlown())
        z = 10;
    else if (aNewPrototype.IsKdArraySpeaker() || aNewPrototype.IsWxmArraySpeaker())
        z = 5;
    // A round factor instead of the exact conversion: a flown array at 10 metres is proposed at 30
    // feet. The venue's lowest level is added after this because it is not scaled here.
    if (UnitType == kpu_Feet) z *= 3;
    aPos.P.z = z + FVenue->Get_Bottom();
}

// Builds the system against the current database and appends it at the end of the list. When it
// cannot be created, the result is nil and the project stays as it was.
TKPSystemBase* TKPMain::Add_System_Restore(const TKPSystemAlt& aSystemAlt, QString* aReason)
{
    std::unique_ptr<TKPSystemBase> sys = aSystemAlt.Create_System(*FDatabase, aReason);
    if (!sys) return nullptr;
    return AppendSystem(FSystems, std::move(sys));
}

TKPSystemBase* TKPMain::Duplicate_System(TKPSystemBase& aOrgSys)
{
    TKPPrototype* proto = aOrgSys.Get_Prototype_Base();
    TKPSystemBase* sys = Add_System(proto);
    if (sys == nullptr) return nullptr;
    sys->AssignItem(aOrgSys, true);
    sys->AfterLoadProject();
    // The name is derived from the original's name, and the number counts all other systems, not
    // just those of the same product as in Build_Default. A nil proto cannot get here, because
    // Add_System has already returned nil for it.
    sys->Set_NameStr(NewSystemName(aOrgSys.Get_NameStr(), proto->Get_NameStr(), Get_NumSystems() - 1));
    sys->Set_IsSelected(true);
    return sys;
}

// With aDoFree false the system only leaves the list and the caller has to take care of it. In
// both cases the listeners and the venue are told while the system still exists.
void TKPMain::Remove_System(TKPSystemBase* aSys, bool aDoFree)
{
    if (aSys == nullptr) return;
    Refuse_WhileCalculating();
    TList one;
    one.Add(aSys);
    Notify_ItemsRemoving(one);
    FVenue->ResetCoverage(aSys->Get_MainDrawElement());
    if (aDoFree)
        FSystems.FreeObj(aSys);
    else
        FSystems.DeleteObj(aSys);
}

void TKPMain::Move_System(TKPSystemBase* aSys, int32_t aIndex)
{
    const int32_t from = FSystems.IndexOf(aSys);
    if (from < 0) return;
    // A target outside the list is clamped: with 5 systems, 9 becomes 4 and -1 becomes 0.
    FSystems.Move(from, std::clamp(aIndex, 0, FSystems.Count() - 1));
}

void TKPMain::Remove_Systems(const TList& aSystems, bool aDoFree)
{
    Refuse_WhileCalculating();
    Notify_ItemsRemoving(aSystems);
    // Runs backwards so that the loop stays valid even if aSystems is the project's own list,
    // which gets shorter with each removal. Remove_System notifies the listeners again for each
    // system.
    for (int32_t i = aSystems.Count() - 1; i >= 0; --i) Remove_System(SystemAt(aSystems, i), aDoFree);
}

void TKPMain::Delete_Selected_Systems()
{
    Refuse_WhileCalculating();
    int32_t first = -1;
    for (int32_t i = 0; i < FSystems.Count() && first < 0; ++i)
        if (SystemAt(FSystems, i)->Get_IsSelected()) first = i;
    if (first < 0) return;
    // The system in front of the first selected one is itself not selected, so it survives the
    // deletion and can take over the selection.
    TKPSystemBase* before = first > 0 ? SystemAt(FSystems, first - 1) : nullptr;

    TList selected;
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (SystemAt(FSystems, i)->Get_IsSelected()) selected.Add(SystemAt(FSystems, i));
    Notify_ItemsRemoving(selected);
    TObjList deleted;
    // Backwards, so a deletion does not shift the indexes still to be visited. The deleted list
    // therefore holds the systems in reverse project order.
    for (int32_t i = FSystems.Count() - 1; i >= 0; --i) {
        TKPSystemBase* sys = SystemAt(FSystems, i);
        if (!sys->Get_IsSelected()) continue;
        FVenue->ResetCoverage(sys->Get_MainDrawElement());
        FSystems.Delete(i);
        deleted.Add(sys);
    }
    // Keeps a selection after the deletion. With systems 2 and 4 deleted, system 1 is selected;
    // when system 0 was among the deleted ones, the new first system is, if any is left.
    if (before != nullptr)
        before->Set_IsSelected(true);
    else if (FSystems.Count() > 0)
        SystemAt(FSystems, 0)->Set_IsSelected(true);
    if (TKPUndoList* undo = Get_UndoList(1)) undo->DeleteToUndo(first, deleted);
}

TKPSystemBase* TKPMain::Get_System(int32_t aIndex) const { return SystemAt(FSystems, aIndex); }

// Nil counts all systems; otherwise the product must be the very same object, not just one with
// the same ID.
int32_t TKPMain::Get_NumSystems(const TKPPrototype* aPrototype) const
{
    if (aPrototype == nullptr) return FSystems.Count();
    int32_t n = 0;
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (SystemAt(FSystems, i)->Get_Prototype_Base() == aPrototype) ++n;
    return n;
}

void TKPMain::Get_AllSystems(TList& aList) const
{
    for (int32_t i = 0; i < FSystems.Count(); ++i) aList.Add(FSystems.Get(i));
}

TKPSystemBase* TKPMain::Get_LastSystem() const
{
    return FSystems.Count() > 0 ? SystemAt(FSystems, FSystems.Count() - 1) : nullptr;
}

TKPSystemTypeSet TKPMain::Get_SystemTypes() const
{
    TKPSystemTypeSet set;
    for (int32_t i = 0; i < FSystems.Count(); ++i) {
        const TKPSystemTypes kind = SystemAt(FSystems, i)->Get_SystemType();
        if (kind < 16) set.Include(kind);
    }
    return set;
}

bool TKPMain::VerifySystem(const TObject* aObject) const
{
    // the pointer is compared first: a stale one (a late message) is never looked into
    return aObject != nullptr && FSystems.Contains(aObject) && dynamic_cast<const TKPSystemBase*>(aObject) != nullptr;
}

bool TKPMain::VerifyGroup(const TObject* aObject) const { return FSpeakerGroups->VerifyGroup(aObject); }

void TKPMain::Systems_SortOnTag() { SortItemsOnTag(FSystems); }

void TKPMain::UpdatePos_AllSystems()
{
    for (int32_t i = 0; i < FSystems.Count(); ++i) SystemAt(FSystems, i)->UpdatePos();
}

void TKPMain::Setup_AllSystems()
{
    for (int32_t i = 0; i < FSystems.Count(); ++i) SystemAt(FSystems, i)->Setup(false);
}

void TKPMain::Systems_ToggleMuteSelected()
{
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (SystemAt(FSystems, i)->Get_IsSelected()) SystemAt(FSystems, i)->ToggleMute();
}

void TKPMain::ClearRestoreAltSystems()
{
    for (int32_t i = 0; i < FSystems.Count(); ++i) SystemAt(FSystems, i)->ClearRestoreAltSystem();
}

bool TKPMain::UndoToRestorePositions(TKPUndoList& aUndoList)
{
    // Both results are computed before they are combined. With the two calls written directly into
    // the || expression, restored systems would keep the venue from being restored.
    const bool systems = aUndoList.UndoToRestorePositions(FSystems);
    const bool venue = FVenue->UndoToRestorePositions(aUndoList);
    return systems || venue;
}

bool TKPMain::UndoToRestoreDeleted(TKPUndoList& aUndoList)
{
    return aUndoList.UndoToRestoreDeleted(it_System, FSystems);
}

void TKPMain::Get_DrawElements(TList& aDrawElements) const
{
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (TKPDrawElement* e = SystemAt(FSystems, i)->Get_DrawElement()) aDrawElements.Add(e);
    FVenue->Get_DrawElements(aDrawElements);
}

TLynCreateNewSet TKPMain::LynSpeakerToCreateNewSet(const TKPPrototype* aPT) const
{
    return FDatabase->LynSpeakerToCreateNewSet(aPT);
}

TKPPrototype* TKPMain::SpeakerToSystemPrototype(TKPPrototype* aPT, TLynCreateNewTypes aLynCreateNewType) const
{
    return FDatabase->SpeakerToSystemPrototype(aPT, aLynCreateNewType);
}

TKPPrototype* TKPMain::KdSpeakerToArray(const TKPPrototype* aPT) const { return FDatabase->KdSpeakerToArray(aPT); }

TKPPrototype* TKPMain::WxmSpeakerToArray(const TKPPrototype* aPT) const { return FDatabase->WxmSpeakerToArray(aPT); }

void TKPMain::Setup_SpeakerListbox(TKPSpeakerListShowTypes aShowType, TKPSpeakerListItems& aListbox)
{
    FDatabase->Setup_SpeakerListbox(aShowType, aListbox);
}

// ================================================================ selection

bool TKPMain::Has_Venue() const { return FVenue->Has_VenueItems(); }

bool TKPMain::Has_SelectedVenueItem() const { return FVenue->Get_SelVenueItem(false) != nullptr; }

bool TKPMain::Has_SelectedVenueGroup() const { return FVenue->Get_SelVenueGroup(false) != nullptr; }

bool TKPMain::Has_Selected() const
{
    return Has_SelectedSystem(false) || Has_SelectedVenueItem() || Has_SelectedVenueGroup();
}

// Returns the first selected system in list order. With aAllowFirst a system that is alone in the
// project counts as selected; with two or more and no selection the result is nil.
TKPSystemBase* TKPMain::Get_SelSystem(bool aAllowFirst) const
{
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (SystemAt(FSystems, i)->Get_IsSelected()) return SystemAt(FSystems, i);
    if (aAllowFirst && FSystems.Count() == 1) return SystemAt(FSystems, 0);
    return nullptr;
}

bool TKPMain::Get_SelSystems(TList* aList, bool aAllowFirst) const
{
    bool any = false;
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (SystemAt(FSystems, i)->Get_IsSelected()) {
            any = true;
            if (aList != nullptr) aList->Add(FSystems.Get(i));
        }
    // The fallback to the only system needs a list that is given and still empty. A caller that
    // passes nil learns only whether something is really selected.
    if (!any && aAllowFirst && aList != nullptr && aList->Count() == 0 && FSystems.Count() == 1) {
        aList->Add(FSystems.Get(0));
        any = true;
    }
    return any;
}

int32_t TKPMain::Get_NumSelSystems() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (SystemAt(FSystems, i)->Get_IsSelected()) ++n;
    return n;
}

TKPPrototype* TKPMain::Get_SelPrototype() const
{
    const TKPSystemBase* sys = Get_SelSystem(true);
    return sys != nullptr ? sys->Get_Prototype_Base() : nullptr;
}

TKPSimBaseItem* TKPMain::Get_Selected(TKPItemSet aItems) const
{
    if (!aItems.IsEmpty()) {
        TKPSimBaseItem* result = nullptr;
        if (aItems.Contains(it_System)) result = Get_SelSystem(true);
        if (aItems.Contains(it_Venue)) result = FVenue->Get_SelVenueItem(true);
        return result;
    }
    // An empty set leaves the choice to the view: the move views ask for their own kind only, and
    // without windows the 3D view is assumed.
    const TKPDrawViewTypes view = FWindowServices != nullptr ? FWindowServices->DrawGL_Get_DrawViewType() : dvt_3D;
    if (view == dvt_MoveSpeaker) return Get_SelSystem(true);
    if (view == dvt_MoveVenue || view == dvt_MoveVertex) return FVenue->Get_SelVenueItem(true);
    // Real selections are tried before the fallback to a lone item. A selected venue plane
    // therefore wins over a single system that is not selected.
    if (TKPSimBaseItem* s = Get_SelSystem(false)) return s;
    if (TKPSimBaseItem* v = FVenue->Get_SelVenueItem(false)) return v;
    if (TKPSimBaseItem* s = Get_SelSystem(true)) return s;
    return FVenue->Get_SelVenueItem(true);
}

// Adds to what the caller passes in. aNitems counts kinds and not items: three selected systems
// and one selected plane raise it by 2, and a kind already in the set is not counted again.
void TKPMain::Get_ItemSetSelected(TKPItemSet& aItems, int32_t& aNitems) const
{
    const auto add = [&](TKPItemTypes aType, bool aHas) {
        if (!aHas || aItems.Contains(aType)) return;
        aItems.Include(aType);
        ++aNitems;
    };
    add(it_System, Has_SelectedSystem(false));
    add(it_Venue, Has_SelectedVenueItem());
    add(it_VenueGroup, Has_SelectedVenueGroup());
}

void TKPMain::UnSelectAll()
{
    for (int32_t i = 0; i < FSystems.Count(); ++i) SystemAt(FSystems, i)->Set_IsSelected(false);
    FVenue->UnSelectAll();
}

// Replaces the selection among the systems, so those outside the group are deselected. The venue's
// selection stays, and a nil group changes nothing.
void TKPMain::SelectSystemsOfGroup(const TKPGroupBase* aGroup)
{
    if (aGroup == nullptr) return;
    for (int32_t i = 0; i < FSystems.Count(); ++i) {
        TKPSystemBase* sys = SystemAt(FSystems, i);
        const TELIDObj* id = sys->Get_GroupID();
        sys->Set_IsSelected(id != nullptr && id->ID == aGroup->Get_ID());
    }
}

// ================================================================ checks, coverage, units, electronics

bool TKPMain::Find_SpeakerCollision(TKPSystemBase*& aLater, TKPSystemBase*& aFirst) const
{
    for (int32_t i = 0; i < FSystems.Count(); ++i) {
        TKPSystemBase* sys = SystemAt(FSystems, i);
        TKPSystemBase* other = FindSystemAtPosition(FSystems, sys->Get_Position().P);
        // The search can come back with the system itself, which is no collision. Only the first
        // pair found is reported, even if several spots are shared.
        if (other != nullptr && other != sys) {
            aLater = sys;
            aFirst = other;
            return true;
        }
    }
    aLater = aFirst = nullptr;
    return false;
}

bool TKPMain::Check_SpeakerCollision_Calc() const
{
    TKPSystemBase *later = nullptr, *first = nullptr;
    if (!Find_SpeakerCollision(later, first)) return true;
    const QString crlf = QStringLiteral("\r\n");
    // With nobody to ask, the calculation goes ahead.
    if (FWindowServices == nullptr) return true;
    return FWindowServices->Ask_Confirm(ResStr(AppStr::SCollisionCalc) + later->Get_NameStr() + crlf +
                                        first->Get_NameStr() + crlf + ResStr(AppStr::SCollisionCalcAsk));
}

void TKPMain::Check_SpeakerCollision_Open() const
{
    TKPSystemBase *later = nullptr, *first = nullptr;
    if (FWindowServices == nullptr || !Find_SpeakerCollision(later, first)) return;
    FWindowServices->Show_Notice(ResStr(AppStr::SCollisionOpen) + later->Get_NameStr() + QStringLiteral("\r\n") + first->Get_NameStr());
}

void TKPMain::CalcCoverage(TKPSystemBase& aSystem)
{
    FVenue->CalcCoverage(aSystem.Get_MainDrawElement());
    Assign_LaserPointsToSystems();
}

void TKPMain::CalcCoverage_All()
{
    for (int32_t i = 0; i < FSystems.Count(); ++i) FVenue->CalcCoverage(SystemAt(FSystems, i)->Get_MainDrawElement());
    // Once after the loop, when the coverage of every system is up to date, instead of after each
    // system.
    Assign_LaserPointsToSystems();
}

void TKPMain::Assign_LaserPointsToSystems()
{
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        FVenue->LaserPoints_AssignToSpeakers(SystemAt(FSystems, i)->Get_MainDrawElement());
}

void TKPMain::ResetCoverage()
{
    FVenue->Contours_ResetValues();
    for (int32_t i = 0; i < FSystems.Count(); ++i) {
        TKPSystemBase* sys = SystemAt(FSystems, i);
        sys->Reset_RadBeamParams();
        TKPDrawElement* e = sys->Get_MainDrawElement();
        FVenue->ResetCoverage(e);
        if (e != nullptr) e->Set_LaserPointInfinite();
    }
}

bool TKPMain::HasShowCoverage() const
{
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (SystemAt(FSystems, i)->Get_ShowCoverage()) return true;
    return false;
}

// Converts the lengths held by the project but does not change UnitType itself. Any length added
// to the project's settings needs its own line here, or it would keep its number and change its
// meaning.
void TKPMain::Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    for (int32_t i = 0; i < FSystems.Count(); ++i) SystemAt(FSystems, i)->Convert_Units(aConvertToUnits, aCurrUnits);
    FVenue->Convert_Units(aConvertToUnits, aCurrUnits);
    ConvertLengthUnits(aConvertToUnits, aCurrUnits, FContourParamEx.EdgeLength);
    ConvertLengthUnits(aConvertToUnits, aCurrUnits, FContourParam.EdgeLength);
    // the export's shift is a length in the display unit too
    ConvertVectorUnits(aConvertToUnits, aCurrUnits, FExportSpeaker.Origin);
}

void TKPMain::SpeakerGroupValueIncrease(int32_t aDir, bool aDoZero, TKPElecTypes aElecType,
                                        const TKPGroupSpeakers& aGroup)
{
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (IsMemberOfGroup(*SystemAt(FSystems, i), aGroup))
            SystemAt(FSystems, i)->ElecIncrease(aDir, aDoZero, aElecType, false);
}

void TKPMain::SpeakerListValueIncrease(int32_t aDir, bool aDoZero, TKPElecTypes aElecType, const TList& aSpeakers)
{
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (aSpeakers.Contains(FSystems.Get(i))) SystemAt(FSystems, i)->ElecIncrease(aDir, aDoZero, aElecType, false);
}

// All or nothing: the first pass passes true to test every member, the second passes false to
// apply the change. If the second of three members cannot follow, none is changed and the result
// is true. False therefore means that the step was made.
bool TKPMain::ListValueIncrease2(int32_t aDir, bool aDoZero, TKPElecTypes aElecType, const TList& aMembers)
{
    for (int32_t i = 0; i < aMembers.Count(); ++i)
        if (!SystemAt(aMembers, i)->ElecIncrease(aDir, aDoZero, aElecType, true)) {
            const QString limit = ElecValueLimitText(aElecType);
            if (!limit.isEmpty() && FWindowServices != nullptr) FWindowServices->Show_Error(limit);
            return true;
        }
    for (int32_t i = 0; i < aMembers.Count(); ++i) SystemAt(aMembers, i)->ElecIncrease(aDir, aDoZero, aElecType, false);
    return false;
}

bool TKPMain::SpeakerGroupValueIncrease2(int32_t aDir, bool aDoZero, TKPElecTypes aElecType,
                                         const TKPGroupSpeakers& aGroup)
{
    TList members;
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (IsMemberOfGroup(*SystemAt(FSystems, i), aGroup)) members.Add(FSystems.Get(i));
    return ListValueIncrease2(aDir, aDoZero, aElecType, members);
}

bool TKPMain::SpeakerListValueIncrease2(int32_t aDir, bool aDoZero, TKPElecTypes aElecType, const TList& aSpeakers)
{
    TList members;
    // Goes through the project's systems instead of the given list, so a pointer that is no longer
    // in the project is left out without being used, and a system listed twice is stepped once.
    for (int32_t i = 0; i < FSystems.Count(); ++i)
        if (aSpeakers.Contains(FSystems.Get(i))) members.Add(FSystems.Get(i));
    return ListValueIncrease2(aDir, aDoZero, aElecType, members);
}
