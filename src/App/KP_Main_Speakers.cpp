// The document root's equipment list, the settings keys of its annotations,
// and its systems on the clipboard and in speaker files.

#include "KP_Main.h"

#include "App_ResStr.h"
#include "KP_Annot.h"
#include "KP_Database.h"
#include "KP_EquipmentList.h"
#include "KP_SimBaseItem.h"
#include "KP_SpeakerClipboard.h"
#include "KP_System_Base.h"
#include "KP_WindowServices.h"
#include "Platform/Exception.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

namespace {

/// The mode of the speaker import chosen last in this run (0 "Create new", 1 "Add to existing").
int32_t& SpeakerImportModeLast()
{
    // Handed out by reference, so an assignment to the call's result changes the remembered mode.
    static int32_t mode = 0;
    return mode;
}

} // namespace

void TKPMain::EquipmentList_Update()
{
    // Reset first, so that no tag from an earlier run enters the new list.
    FDatabase->SpeakerProtoTypes_ResetTags();
    FEquipmentRecords->Update_EquipmentList(FSystems);
}

void TKPMain::LoadPrgIniFile(const TIniFile& aIni) { FAnnot->ReadPrgIniFile(aIni); }

bool TKPMain::AskSpeakerImport(int32_t& aMode, T3Vector& aOffset, double& aAngle) const
{
    if (FWindowServices == nullptr) return false;
    // The dialog opens with the last mode, and only an accepted dialog changes it; a cancelled one
    // leaves the remembered value alone.
    aMode = SpeakerImportModeLast();
    if (!FWindowServices->Execute_SpeakerImportDialog(aMode, aOffset, aAngle)) return false;
    SpeakerImportModeLast() = aMode;
    return true;
}

void TKPMain::TakeIncomingSystems(TKPSpeakerClipboardList& aIncoming)
{
    // The old selection goes first because Transfer selects what it adds, which leaves just the
    // new systems selected. The loop and EnsureUniqueIDs then run over old and new systems
    // together, since an ID has to be unique across both.
    UnSelectAll();
    aIncoming.Transfer(FSystems);
    for (int32_t i = 0; i < FSystems.Count(); ++i) FSystems.Get<TKPSystemBase>(i)->AfterLoadProject();
    EnsureUniqueIDs(FSystems);
}

void TKPMain::RefreshSpeakerViews()
{
    if (FWindowServices != nullptr) {
        FWindowServices->SpeakerGroups_Set_Groups(FSystems);
        FWindowServices->SpeakerPositions_Set_Systems(FSystems);
    }
    EquipmentList_Update();
    PostToMain(KPMsg_Redraw, 0, 0);
}

void TKPMain::Edit_Copy()
{
    // Set_WriteAll is not called on this list, so only the selected systems reach the clipboard.
    TKPSpeakerClipboardList clip;
    clip.WriteToClipboard(*FDatabase, FSystems);
}

bool TKPMain::Edit_Paste()
{
    TKPSpeakerClipboardList clip;
    // what the systems meet on the way is told once the image is read
    TKPSystemNotices notices;
    bool read = false;
    try {
        read = clip.ReadFromClipboard(*FDatabase, FSystems);
    } catch (const Exception&) {
        Show_SystemNotices(notices);
        throw;
    }
    Show_SystemNotices(notices);
    if (!read) return false;
    // Without window services nobody can confirm, so a collision counts as a refusal. clip then
    // still owns its systems and the project has not changed.
    if (clip.Check_Collision(FSystems) &&
        (FWindowServices == nullptr || !FWindowServices->Ask_Confirm(ResStr(AppStr::SPasteCollision))))
        return false;
    TakeIncomingSystems(clip);
    return true;
}

void TKPMain::Speaker_Export_Bin(bool aHasSel, const TKPExportSpeakerRec& aParams)
{
    FExportSpeaker = aParams;
    if (!Has_Systems()) return;
    TKPSpeakerClipboardList clip;
    TList systems;
    if (aHasSel && FExportSpeaker.OnlySelected) {
        Get_SelSystems(&systems, false);
    } else {
        Get_AllSystems(systems);
    }
    // Running backwards keeps the indexes still to be visited valid: with muted systems at 1 and
    // 2, index 2 goes, then 1. Upwards, deleting 1 would move the second one into its place and
    // the loop would step over it.
    if (!FExportSpeaker.InclMuted)
        for (int32_t i = systems.Count() - 1; i >= 0; --i)
            if (systems.Get<TKPSystemBase>(i)->Get_IsSystemMute()) systems.Delete(i);
    // Only the systems of the list are written, whatever their selection.
    clip.Set_WriteAll();
    if (FExportSpeaker.OutputType == dst_File) {
        QString name;
        if (!Execute_SpeakerBinSaveDialog(name)) return;
        clip.WriteToFile(*FDatabase, systems, name);
    } else {
        clip.WriteToClipboard(*FDatabase, systems);
    }
}

bool TKPMain::Speakers_Import_Bin(const QString& aFilename)
{
    int32_t mode = 0;
    T3Vector offset;
    double angle = 0;
    if (!AskSpeakerImport(mode, offset, angle)) return false;

    // The incoming systems are complete before any of the project changes.
    // Names clash only with systems that stay.
    TKPSpeakerClipboardList clip;
    TList staying;
    // In mode 0 staying remains empty, so an incoming "Left 1" keeps its name although the project
    // still holds a "Left 1" that is about to be removed.
    if (mode != 0) Get_AllSystems(staying);
    bool accepted = false;
    TKPSystemNotices notices;
    try {
        clip.ReadFromFile(*FDatabase, staying, aFilename);
        // A file whose products are all unknown to the database reads without error but yields no
        // system, and must not clear the project.
        accepted = clip.Get_Systems().Count() > 0;
        Show_SystemNotices(notices);
    } catch (const Exception& E) {
        Show_SystemNotices(notices);
        FWindowServices->Show_Error(E.Message());
    }
    if (accepted) {
        clip.Speakers_ShiftRot(offset, angle);
        if (mode == 0) {
            Clear_Speakers();
        } else if (clip.Check_Collision(FSystems)) {
            T3Vector more;
            double moreAngle = 0;
            accepted = FWindowServices->Execute_SpeakerImportMoveDialog(more, moreAngle);
            if (accepted) clip.Speakers_ShiftRot(more, moreAngle);
        }
    }
    if (accepted) TakeIncomingSystems(clip);
    RefreshSpeakerViews();
    return accepted && Has_Systems();
}
