// The command object's part of the main window's messages: what the tool
// windows, the dialogs that stay open and the 3D view report, and the files
// dropped on the main window.

#include "KP_Exe.h"

#include "KP_Database.h"
#include "KP_DialogServices.h"
#include "KP_EquipmentList.h"
#include "KP_InspectorSpeaker.h"
#include "KP_ItemMove.h"
#include "KP_Main.h"
#include "KP_MainFormServices.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_Venue_Filer.h"
#include "KP_WindowServices.h"
#include "Platform/WinMessages.h"
#include "W_Files.h"
#include "W_ProcsForms.h"
#include "W_Utils.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

/// The change kind of a message parameter; pfc_None for a value no kind has.
TKPParamChangeTypes ChangeKindOf(WPARAM aWParam)
{
    // WPARAM is unsigned, so a negative number sent as a kind arrives as a huge value and also
    // ends as pfc_None. The test takes pfc_Edit as the highest kind: a kind placed after it in the
    // enum would be dropped here.
    return aWParam <= pfc_Edit ? static_cast<TKPParamChangeTypes>(aWParam) : pfc_None;
}

/// A change of a system's place, turn or electronics: the map threads read those.
bool IsMapInputChange(TKPParamChangeTypes aKind)
{
    return aKind == pfc_Position || aKind == pfc_Rotation || aKind == pfc_Electronics;
}

TObject* ObjectOf(intptr_t aLParam) { return reinterpret_cast<TObject*>(aLParam); }

} // namespace

// ================================================================ verification

TKPSystemBase* TKPExe::VerifiedSystem(intptr_t aLParam) const
{
    // A posted message can arrive after its system has been deleted, so the address is checked
    // with VerifySystem before it is cast. Handlers read the null result as "no single system",
    // and several then refresh the whole list instead.
    TObject* object = ObjectOf(aLParam);
    return FMain.VerifySystem(object) ? static_cast<TKPSystemBase*>(object) : nullptr;
}

// Null has two meanings here: the venue does not hold the address, or it holds it as a group. The
// dynamic_cast runs only after the venue has confirmed the object, because casting a deleted one
// would read freed memory.
TKPVenueItemBase* TKPExe::VerifiedVenueItem(intptr_t aLParam) const
{
    TObject* object = ObjectOf(aLParam);
    // groups are venue items of the venue too, but no planes
    return FMain.Get_Venue().VerifyVenueItem(object) ? dynamic_cast<TKPVenueItemBase*>(object) : nullptr;
}

TKPPrototype* TKPExe::VerifiedPrototype(intptr_t aLParam) const
{
    const TObject* object = ObjectOf(aLParam);
    if (object == nullptr) return nullptr;
    const TKPDataBase& db = FMain.Get_Database();
    // The address is only compared with the entries of these seven lists and is cast once it has
    // been found. A prototype kept in a list that is not named here counts as unknown, and its
    // drop is ignored.
    for (const TObjList* list : {&db.Get_Speakers(), &db.Get_LynArrays(), &db.Get_LynClusters(), &db.Get_CombiArrays(),
                                 &db.Get_CardioSubs(), &db.Get_KdArrays(), &db.Get_WxmArrays()})
        if (list->Contains(object)) return dynamic_cast<TKPPrototype*>(const_cast<TObject*>(object));
    return nullptr;
}

// ================================================================ the messages

bool TKPExe::OnWndProc(TWinMessageEvent& aMessage)
{
    const WPARAM w = aMessage.WParam();
    const LPARAM l = aMessage.LParam();
    // Worked out for each message, but it has a meaning only where wParam carries a change kind.
    // Other cases read w as a flag, an item choice, a plane parameter or the key of a dialog or
    // mover.
    const TKPParamChangeTypes kind = ChangeKindOf(w);
    switch (aMessage.Msg()) {
    case KPMsg_GLDrawSpeakerChanged: {
        TKPSystemBase* sys = VerifiedSystem(l);
        // The map threads are reading the place, turn and electronics now, so the change is not
        // followed up: the maps stay, no coverage is calculated, and only the selections of the
        // two tool windows are brought in line.
        if (Running() && IsMapInputChange(kind)) {
            FWindows.SpeakerPositions_Set_Selection();
            FWindows.SpeakerGroups_Set_Selection();
            return true;
        }
        GLDrawSpeakerChanged(sys, kind);
        FMainForm.Execute_WMKPGLDrawSpeakerChanged(sys, kind);
        PostStoreView(kind != pfc_Selection);
        // Posted rather than called, so the inspector follows after this message is finished. The
        // KPMsg_ShowSelection case does not use l but shows whatever is selected by then.
        if (kind == pfc_Selection) FWindows.PostToMainWindow(KPMsg_ShowSelection, 0, l);
        return true;
    }
    case KPMsg_GLDrawVenueChanged:
        FWindows.VenuePlanes_Set_Selection();
        // Only a moved or turned plane changes what the systems cover. The calculation is left out
        // during a map run, while the window's selection and the stored view are still updated.
        if ((kind == pfc_Position || kind == pfc_Rotation) && !Running()) FMain.CalcCoverage_All();
        PostStoreView(kind != pfc_Selection);
        return true;
    case KPMsg_ContourDialog:
        if (Enable_VenueContour_Dialog(nullptr)) Execute_VenueContour_Dialog();
        return true;
    case KPMsg_GLDrawDblClick: {
        TObject* item = ObjectOf(l);
        // wParam names the command: 1 and 3 move the item, 2 opens the venue picture, and other
        // values edit the item. Each command asks its own Enable method first, so a double click
        // can do no more than the menu allows.
        if (w == 1 || w == 3) {
            if (Enable_Edit_Move(nullptr)) Execute_Edit_Move(item);
        } else if (w == 2) {
            if (Enable_Venue_Picture(nullptr)) Execute_Venue_Picture();
        } else if (Enable_Edit_Edit(nullptr)) {
            Execute_Edit_Edit(item, TKPItemSet());
        }
        return true;
    }
    case KPMsg_DeleteKey:
        if (Enable_Edit_Delete(nullptr)) Execute_Edit_Delete(TKPItemSet());
        return true;
    case KPMsg_PrototypeDropped: {
        TKPPrototype* proto = VerifiedPrototype(l);
        if (proto == nullptr || Running()) return true;
        // A nonzero wParam means the prototype was dropped at a point of the view, which
        // Add_SpeakerAtDrop reads from the prototype itself. With 0 there is no point, and the
        // ordinary Add command chooses the place.
        if (w != 0) {
            Add_SpeakerAtDrop(proto);
            PostStoreView(true);
        } else {
            Execute_Speakers_Add(proto);
        }
        return true;
    }
    case KPMsg_PosFormSpeakerChanged: {
        TKPSystemBase* sys = VerifiedSystem(l);
        // Unlike the same test for KPMsg_GLDrawSpeakerChanged, this one refreshes nothing. The
        // message still counts as handled.
        if (Running() && IsMapInputChange(kind)) return true;
        PosFormSpeakerChanged(sys, kind);
        FMainForm.Execute_WMKPPosFormSpeakerChanged(sys, kind, l);
        PostStoreView(kind != pfc_Selection);
        return true;
    }
    case KPMsg_PosFormDelete:
        Execute_Edit_Delete(TKPItemSet{it_System});   // refused while a map runs
        return true;
    case KPMsg_EditRequest: {
        // wParam narrows what may be edited: 1 to systems, 2 to venue items. Other values give an
        // empty set, which is also what a double click in the view passes.
        const TKPItemSet items = w == 1 ? TKPItemSet{it_System} : (w == 2 ? TKPItemSet{it_Venue} : TKPItemSet());
        Execute_Edit_Edit(VerifiedSystem(l), items);
        return true;
    }
    case KPMsg_PosFormSorted:
        FMain.Systems_SortOnTag();
        return true;
    case KPMsg_VerifySystem:
        // The answer travels in the message result, so this and the next two requests must be
        // sent, not posted. The return value true only says that the message was handled.
        aMessage.SetResult(FMain.VerifySystem(ObjectOf(l)) ? 1 : 0);
        return true;
    case KPMsg_VerifyGroup:
        aMessage.SetResult(FMain.VerifyGroup(ObjectOf(l)) ? 1 : 0);
        return true;
    case KPMsg_VerifyVenueItem:
        aMessage.SetResult(FMain.Get_Venue().VerifyVenueItem(ObjectOf(l)) ? 1 : 0);
        return true;
    case KPMsg_VenueScale:
        if (Running()) return true;
        // wParam is looked up among the live dialogs instead of being cast to a pointer, since the
        // dialog may have closed while its message was waiting. Without a match nothing is scaled.
        if (const TKPVenueScaleDialog* dialog = FWindows.Live_VenueScaleDialog(w)) {
            Apply_VenueScale(*dialog);
            PostStoreView(true);
        }
        return true;
    case KPMsg_VenuePlanePoly:
    case KPMsg_VenuePlaneQuad:
    case KPMsg_VenuePlaneWall:
    case KPMsg_VenuePlaneSphere: {
        if (Running()) return true;
        // Indexed by the distance from KPMsg_VenuePlanePoly, so the four message numbers must
        // follow one another and the table must keep their order. KPMsg_VenuePlanePoly has
        // distance 0 and gives 2, the kind for which Apply_VenuePlaneForm adds a polygon.
        static constexpr int32_t Kinds[] = {2, 1, 3, 4};
        if (TKPVenuePlaneDialog* dialog = FWindows.Live_VenuePlaneDialog(w)) {
            Apply_VenuePlaneForm(Kinds[aMessage.Msg() - KPMsg_VenuePlanePoly], *dialog, l);
            PostStoreView(true);
        }
        return true;
    }
    case KPMsg_VenuePlaneMove:
        if (Running()) return true;
        // wParam stands for the mover and a nonzero lParam asks for undo. When FromMessage finds
        // no mover, the planes and the stored view stay as they are.
        if (TKPVenuePlaneMove* mover = TKPVenuePlaneMove::FromMessage(w)) {
            Apply_VenuePlaneMove(*mover, l != 0);
            PostStoreView(true);
        }
        return true;
    case KPMsg_ConvertVenueItem:
        Convert_VenueItem(VerifiedVenueItem(l));   // refused while a map runs
        return true;
    case KPMsg_VenueFormChanged:
        VenueFormChanged(VerifiedVenueItem(l), kind);
        PostStoreView(kind != pfc_Selection);
        return true;
    case KPMsg_VenueFormDelete:
        if (Enable_Edit_Delete(nullptr)) Execute_Edit_Delete(TKPItemSet{it_Venue});
        return true;
    case KPMsg_VenueFormAdd:
        // The range is tested before the cast, so a number outside vit_Quad to vit_Sphere never
        // becomes a plane type.
        if (Enable_Venue_Add(nullptr) && l >= LPARAM(vit_Quad) && l <= LPARAM(vit_Sphere))
            Execute_Venue_Add(static_cast<TKPVenueItemTypes>(l), static_cast<int32_t>(w));
        return true;
    case KPMsg_SpeakerMove:
        if (Running()) return true;
        if (TKPSpeakerMove* mover = TKPSpeakerMove::FromMessage(w)) {
            Apply_SpeakerMove(*mover, l != 0);
            PostStoreView(true);
        }
        return true;
    case KPMsg_AddSelectedPrototype:
        if (Enable_Speakers_Add(nullptr)) Execute_Speakers_Add(nullptr);
        return true;
    case KPMsg_GroupFormChanged: {
        TObject* object = ObjectOf(l);
        // The form reports systems as well as groups, so both checks are tried. An address that
        // neither knows becomes null before GroupFormChanged applies its dynamic_cast, which needs
        // a living object.
        if (!FMain.VerifySystem(object) && !FMain.VerifyGroup(object)) object = nullptr;
        GroupFormChanged(object, kind);
        FMainForm.Execute_WMKPGroupFormChanged(kind);
        PostStoreView(kind != pfc_Selection);
        return true;
    }
    case KPMsg_SystemEdited:
    // An lParam of 0 asks for the rows of all systems. The inspector posts it that way after it
    // has changed more than one.
    case KPMsg_InspectorApplied:
        Refresh_SystemRows(l);
        return true;
    case KPMsg_VenuePicture:
        FWindows.VenuePlanes_Update_VenueItems();
        FMainForm.DrawGL(false);
        SetProjectModified();
        return true;
    case KPMsg_ShowSelection:
        FMainForm.Inspector_ShowSelection();   // the current selection, not the parameter
        return true;
    default:
        return false;
    }
}

// ================================================================ reactions

void TKPExe::GLDrawSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes aKind)
{
    // The maps were calculated for the old placement, so they go first. A turned system is set up
    // before its coverage is calculated, because the coverage is to follow the new direction. With
    // no system named, all of them are set up and all rows refreshed.
    if (aKind == pfc_Position || aKind == pfc_Rotation) {
        ClearMaps();
        if (aSystem != nullptr) {
            if (aKind == pfc_Rotation) aSystem->Setup(false);
            FMain.CalcCoverage(*aSystem);
            FWindows.SpeakerPositions_Update_System(*aSystem);
        } else {
            FMain.Setup_AllSystems();
            FWindows.SpeakerPositions_Update_Systems();
        }
    } else if (aKind == pfc_Electronics) {
        // Electronics change the levels but not the placement, so the maps are dropped while the
        // coverage stays.
        ClearMaps();
        if (aSystem != nullptr) FWindows.SpeakerPositions_Update_System(*aSystem);
        FWindows.SpeakerGroups_ElectronicsChanged();
    }
    FWindows.SpeakerPositions_Set_Selection();
    FWindows.SpeakerGroups_Set_Selection();
}

// Carries a change made in the positions window to the groups window, the maps and the inspector.
// The positions window itself is not called back.
void TKPExe::PosFormSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes aKind)
{
    switch (aKind) {
    case pfc_Selection:
        FWindows.SpeakerGroups_Set_Selection();
        break;
    case pfc_Name:
        FWindows.SpeakerGroups_Invalidate_Tree();
        break;
    case pfc_Position:
    case pfc_Rotation:
        ClearMaps();
        if (aSystem != nullptr) FMain.CalcCoverage(*aSystem);
        break;
    case pfc_Electronics:
        ClearMaps();
        break;
    // Without a named system the membership of any of them may have changed, so the groups window
    // gets the complete list.
    case pfc_SpeakerInGroup:
        if (aSystem != nullptr) {
            FWindows.SpeakerGroups_Set_Group(*aSystem);
        } else {
            TList systems;
            FMain.Get_AllSystems(systems);
            FWindows.SpeakerGroups_Set_Groups(systems);
        }
        break;
    default:
        // Returns instead of breaking, so that an unknown kind leaves the inspector untouched.
        return;
    }
    if (aSystem != nullptr)
        FMainForm.Inspector_ShowSystem(*aSystem);
    else
        FMainForm.Inspector_ShowSelection();
}

// The counterpart of PosFormSpeakerChanged: a change made in the groups window is carried to the
// positions window, and an electronics change also drops the maps.
void TKPExe::GroupFormChanged(TObject* aObject, TKPParamChangeTypes aKind)
{
    switch (aKind) {
    case pfc_Selection: FWindows.SpeakerPositions_Set_Selection(); break;
    case pfc_Name: FWindows.SpeakerPositions_Update_Names(); break;
    case pfc_Electronics:
        FWindows.SpeakerPositions_ElectronicsChanged();
        ClearMaps();
        break;
    case pfc_Group:
    case pfc_SpeakerInGroup: FWindows.SpeakerPositions_Update_Groups(); break;
    default: break;
    }
    // A group or null fails this cast. The inspector then shows the selected system, and if there
    // is none, only its zone picker is refreshed.
    if (auto* sys = dynamic_cast<TKPSystemBase*>(aObject))
        FMainForm.Inspector_ShowSystem(*sys);
    else if (TKPSystemBase* selected = FMain.Get_SelSystem(false))
        FMainForm.Inspector_ShowSystem(*selected);
    else
        FMainForm.Inspector_Editors_UpdateGroups();
}

void TKPExe::VenueFormChanged(TKPVenueItemBase* aItem, TKPParamChangeTypes aKind)
{
    // the venue-planes window numbers its requests by the change kinds
    switch (static_cast<int32_t>(aKind)) {
    // When the item could not be verified it is null: the selection stays as it was and the view
    // is only redrawn.
    case 1:
        if (aItem != nullptr) FMain.Get_Venue().Set_IsSelected(aItem);
        FMainForm.DrawGL(false);
        break;
    case 2: FMainForm.DrawGL(true); break;
    case 3:
        if (Enable_Edit_Edit(nullptr)) Execute_Edit_Edit(aItem, TKPItemSet{it_Venue});
        break;
    case 5:
        if (Enable_Edit_Move(nullptr)) Execute_Edit_Move(aItem);
        break;
    case 6: FMain.Get_Venue().Sort(); break;
    case 9:
        // During a map run the request is dropped whole, coverage and redraw alike.
        if (Running()) break;
        FMain.CalcCoverage_All();
        FMainForm.DrawGL(true);
        break;
    case 10:
        if (Enable_Venue_Picture(nullptr)) Execute_Venue_Picture();
        break;
    default: break;
    }
}

void TKPExe::Add_SpeakerAtDrop(TKPPrototype* aPrototype)
{
    TKPPrototype* systemProto = aPrototype;
    // A general speaker needs a system prototype to carry it, and the choice is put into
    // systemProto. If none is chosen, the drop ends here, before the selection or the project has
    // been touched.
    if (aPrototype->IsSpeakerGeneral() && !Choose_SystemPrototype(aPrototype, systemProto)) return;
    // where Add would place it, before the new system counts as the last one
    TKPPosRec initial;
    FMain.Get_InitialPosition(*systemProto, initial);
    FMain.UnSelectAll();
    TKPSystemBase* sys = FMain.Add_System(systemProto);
    if (sys == nullptr) return;
    try {
        FMain.Build_Default(systemProto, aPrototype, *sys);
        // The drop point gives only x and y; the height comes from the place Add would use, and
        // the angles stay as Build_Default left them. A drop at (3, 5) with an initial z of 6 puts
        // the system at (3, 5, 6).
        TKPPosRec pos = sys->Get_Position();
        pos.P.x = aPrototype->Get_DropPosition().x;
        pos.P.y = aPrototype->Get_DropPosition().y;
        pos.P.z = initial.P.z;
        sys->Set_Position(pos);
        sys->Setup(false);
    } catch (...) {
        // The system is already in the project at this point, so a failure while building it must
        // take it out again before the exception goes on. Otherwise a half-built system would stay
        // in the list.
        FMain.Remove_System(sys, true);
        throw;
    }
    sys->Set_IsSelected(true);
    ClearMaps();
    FMainForm.DrawGL_Rebuild();
    FWindows.SpeakerPositions_Add_System(*sys);
    FWindows.SpeakerGroups_Set_Group(*sys);
    FMain.EquipmentList_Update();
}

void TKPExe::Apply_VenueScale(const TKPVenueScaleDialog& aDialog)
{
    FMain.Get_Venue().Set_DataScale(aDialog.Get_Param());
    FMainForm.DrawGL_Rebuild();
    FWindows.VenuePlanes_Update_VenueItems();
    // the planes were set up anew without their maps: nor a legend of them
    FMainForm.LevelLegend_Clear();
}

// Adds a plane and gives it the model's measures. When the model is no quad, or no plane could be
// added, the result of the venue's Add method is returned unchanged.
TKPVenueItemBase* TKPExe::New_QuadLike(TKPVenueItemBase& aModel, int32_t aGroupIndex)
{
    TKPVenueItemQuad* item = FMain.Get_Venue().Add_NewVenueItem_Quad(&aModel, aGroupIndex, true);
    const auto* model = dynamic_cast<const TKPVenueItemQuad*>(&aModel);
    if (item == nullptr || model == nullptr) return item;
    // the model's size, slope, turn and origin at the new plane's place beside it
    TKPVenueQuadParamsRec p = model->Get_QuadParams();
    // Read before Set_QuadParams overwrites it: this is the only record of where the venue placed
    // the new plane. Without it the copy would lie exactly on its model.
    const TKPVenueQuadParamsRec placed = item->Get_QuadParams();
    p.Pos = placed.Pos;
    p.Pos_CoordSystem = placed.Pos_CoordSystem;
    item->Set_QuadParams(p);
    item->Setup(false);
    return item;
}

void TKPExe::Apply_VenuePlaneForm(int32_t aKind, TKPVenuePlaneDialog& aDialog, intptr_t aLParam)
{
    TKPVenue& venue = FMain.Get_Venue();
    if (aLParam != 0) {
        // the dialog's New button, modelled on the plane it names
        TKPVenueItemBase* model = VerifiedVenueItem(aLParam);
        if (model == nullptr) return;
        int32_t group = FWindows.VenuePlanes_Get_SelGroupIndex();
        // Group 0 means that no group is chosen in the window, so the plane joins its model's
        // group: with 0 in the window and a model in group 3, it goes into 3.
        if (group == 0) group = model->Get_GroupIndex();
        TKPVenueItemBase* item = nullptr;
        if (aKind == 1)
            item = New_QuadLike(*model, group);
        else if (aKind == 2)
            item = venue.Add_NewVenueItem_Poly(model, group, !aDialog.HasRangeFinder());
        else if (aKind == 4)
            item = venue.Add_NewVenueItem_Sphere(model, group, true);
        // Also taken for kind 3, which has no branch above and so adds nothing.
        if (item == nullptr) return;
        FWindows.VenuePlanes_Add_VenueItem(*item);
        FMainForm.DrawGL_Rebuild();
        // Collected after the plane was added, so the list handed to the dialog contains it. The
        // dialog is then set to the new plane rather than the model.
        TList items;
        venue.Get_AllVenueItems(items);
        aDialog.Set_Param(*item, true, items);
        return;
    }
    // Apply, OK: only into a plane that is still the project's
    if (!venue.VerifyVenueItem(aDialog.Get_VenueItem())) return;
    // Called for its effect: the dialog writes its entries into its plane, which is why the plane
    // had to be verified just before.
    aDialog.Get_Param();
    FMainForm.DrawGL_Rebuild();
    FWindows.VenuePlanes_Update_VenueItems();
    // the plane was set up anew without its map: the legend follows what is left
    FMainForm.LevelLegend_Clear();
}

void TKPExe::Apply_VenuePlaneMove(TKPVenuePlaneMove& aMover, bool aUndo)
{
    // Starts at 1 so that Get_Param is called at least once; that call puts the real number of
    // items into count. If it reports 3, the loop goes on with i = 1 and 2.
    int32_t count = 1;
    for (int32_t i = 0; i < count; ++i) {
        TKPVenueItemBase* item = nullptr;
        aMover.Get_Param(item, aUndo, i, count);
        if (item != nullptr && FMain.Get_Venue().VerifyVenueItem(item)) item->Set_IsSelected(true);
        FWindows.VenuePlanes_Update_VenueItems();
    }
    FMainForm.DrawGL_Rebuild();
}

void TKPExe::Apply_SpeakerMove(TKPSpeakerMove& aMover, bool aUndo)
{
    ClearMaps();
    FMainForm.DrawGL(false);
    // Lets the view without maps be painted before the coverage calculations keep this thread
    // busy. Other messages may be handled in here as well, so the systems are verified only
    // afterwards, one by one in the loop.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
    int32_t count = 1;
    for (int32_t i = 0; i < count; ++i) {
        TKPSystemBase* sys = nullptr;
        aMover.Get_Param(sys, aUndo, i, count);
        if (sys == nullptr || !FMain.VerifySystem(sys)) continue;
        // Setup has to come before CalcCoverage, which works from the system as it stands after
        // the move.
        sys->Setup(false);
        sys->Set_IsSelected(true);
        FMain.CalcCoverage(*sys);
        FWindows.SpeakerPositions_Update_System(*sys);
    }
    FMainForm.DrawGL(true);
    // the side panel shows the new place while the dialog stays open
    FMainForm.Inspector_ShowSelection();
}

void TKPExe::Refresh_SystemRows(intptr_t aLParam)
{
    // One verified system costs one row in each window. For 0, or a system that has gone
    // meanwhile, both windows are refreshed completely.
    if (TKPSystemBase* sys = VerifiedSystem(aLParam)) {
        FWindows.SpeakerPositions_Update_System(*sys);
        FWindows.SpeakerGroups_Set_Group(*sys);
        return;
    }
    FWindows.SpeakerPositions_Update_Systems();
    TList systems;
    FMain.Get_AllSystems(systems);
    FWindows.SpeakerGroups_Set_Groups(systems);
}

// ================================================================ dropped files

void TKPExe::Execute_DropFiles(const QStringList& aFiles, bool aAdd)
{
    QStringList files;
    // Folders and missing paths are sorted out before counting. A folder dropped together with one
    // file still opens the file, while two files open nothing.
    for (const QString& f : aFiles)
        if (QFileInfo(f).isFile()) files.append(f);
    if (files.size() != 1) return;
    const QString& file = files.front();
    // EKTAbort is caught ahead of Exception, so an import stopped by the user ends without an
    // error message. Files with other extensions match neither branch and are passed over
    // silently.
    try {
        if (HasFileExt(file, QStringLiteral("orva3")))
            FMainForm.OpenDirect(file);
        else if (IsVenueFileExt(file))
            Execute_Venue_OpenFile(aAdd, file);
    } catch (const EKTAbort&) {
        // the user stopped the import
    } catch (const Exception& E) {
        // a drop ends in the window's event handler: told here, not passed on
        MsgDlgError(E.Message());
    }
}
