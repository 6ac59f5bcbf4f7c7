// The document's speaker positions: the positions text and PVX exports, the
// positions import, and the DXF export of venue and systems.

#include "KP_Main.h"

#include "KP_DXF_Export.h"
#include "KP_Database.h"
#include "KP_Groups.h"
#include "KP_Prototype_Base.h"
#include "KP_SpeakerPos.h"
#include "KP_System_Base.h"
#include "KP_Systems_Factory.h"
#include "KP_Venue.h"
#include "KP_WindowServices.h"
#include "Platform/Clipboard.h"
#include "Platform/Exception.h"
#include "Platform/StringListText.h"
#include "W_Files.h"

// The callable's result passes through, so false means either a cancelled dialog or a write that
// raised. An Exception ends here, and the export methods that call this need no handler of their
// own.
bool TKPMain::SaveLinesOrTell(const std::function<bool()>& aSave) const
{
    try {
        return aSave();
    } catch (const Exception& E) {
        if (FWindowServices != nullptr) FWindowServices->Show_Error(E.Message());
    }
    return false;
}

bool TKPMain::SpeakersVenue_Export_DXF(bool aOnlyActive, bool aOnlySelSystems)
{
    TList items;
    // A request for the selected systems wins over aOnlyActive and leaves the venue out; otherwise
    // aOnlyActive narrows only the venue items, and all systems follow them.
    if (aOnlySelSystems) {
        if (!Get_SelSystems(&items, true)) return false;
    } else {
        if (aOnlyActive)
            FVenue->Get_ActiveVenueItems(items, false);
        else
            FVenue->Get_AllVenueItems(items);
        Get_AllSystems(items);
    }
    QStringList lines;
    for (int32_t i = 0; i < items.Count(); ++i) items.Get<TKPSimBaseItem>(i)->DXF_Polygon(lines);
    DXF_EndOfFile(lines);
    return SaveLinesOrTell([&] { return Execute_DXFSaveDialog(lines); });
}

bool TKPMain::Speaker_Export_Pos(bool aHasSel, const TKPExportSpeakerRec& aParams)
{
    // Kept before the first return, so the chosen settings are remembered even when there is
    // nothing to export.
    FExportSpeaker = aParams;
    if (!Has_Systems()) return false;
    TList systems;
    // A selection that Get_SelSystems cannot supply falls back to all systems, and Clear drops
    // anything the failed call put in the list, so no system is exported twice.
    if (!(aHasSel && FExportSpeaker.OnlySelected && Get_SelSystems(&systems, false))) {
        systems.Clear();
        Get_AllSystems(systems);
    }
    FExportSpeaker.BreakStyle = tlbs_CRLF;
    QStringList lines;
    switch (FExportSpeaker.FormatType) {
    case sep_TPVX: WriteSpeakerPositionsPVX(systems, *FSpeakerGroups, FExportSpeaker, lines); break;
    case sep_Pos: WriteSpeakerPositionsText(systems, *FSpeakerGroups, FExportSpeaker, lines); break;
    default: return false;
    }
    if (FExportSpeaker.OutputType == dst_Clipboard)
        return ClipboardSetFormats({}, QString::fromUtf8(SpeakerPositionsTextBytes(lines, FExportSpeaker.BreakStyle)));
    return SaveLinesOrTell([&] {
        return FExportSpeaker.FormatType == sep_TPVX ? Execute_PVXSaveDialog(lines) : Execute_TextSaveDialog(lines);
    });
}

bool TKPMain::Speaker_GetPositions(TKPSpeakerPositions& aPositions) const
{
    // Entries are appended, so a caller that wants the project's systems alone passes an empty
    // list. The false for a project without systems lets the import skip its overlap test.
    for (int32_t i = 0; i < FSystems.Count(); ++i) aPositions.Add_Speaker(*FSystems.Get<TKPSystemBase>(i));
    return Has_Systems();
}

// A null result means that the product or its kind could not be resolved; the import skips such an
// entry and goes on with the rest.
std::unique_ptr<TKPSystemBase> TKPMain::New_ImportedSystem(const TKPSpeakerPos& aEntry) const
{
    TKPPrototype* named = FDatabase->SpeakerNameToProtoType(aEntry.FSpeakerType);
    if (named == nullptr) return nullptr;
    TKPSystemTypes kind = kps_LynArray;
    TKPPrototype* proto = nullptr;
    if (!SystemKindOfPrototype(*FDatabase, *named, kind, proto) || proto == nullptr) return nullptr;
    std::unique_ptr<TKPSystemBase> sys = NewSystemOfKind(kind, proto->Get_IDStr(), *FDatabase);
    if (!sys) return nullptr;
    sys->Set_NameStr(aEntry.FSpeakerName);
    sys->Set_Position(aEntry.FPos);
    if (aEntry.FHasElectronics) {
        TKPElectronicsRec e = sys->Get_Electronics();
        e.Attenuation = aEntry.FAttenuation;
        // The entry carries a time and a distance, but only the one that the new system's own
        // DelaySpecType names is used; it must be in place before SyncElectronicsDelay runs.
        if (e.DelaySpecType == dsp_Time)
            e.DelayTime = aEntry.FDelayTime;
        else
            e.DelayDistance = aEntry.FDelayDistance;
        SyncElectronicsDelay(e);
        e.Mute = aEntry.FMute;
        sys->Set_Electronics(e);
    }
    sys->Setup(false);
    return sys;
}

bool TKPMain::Speakers_Import_Pos(const QString& aFilename)
{
    int32_t mode = 0;
    T3Vector offset;
    double angle = 0;
    // AskSpeakerImport refuses when FWindowServices is null, so the later calls on it need no
    // test.
    if (!AskSpeakerImport(mode, offset, angle)) return false;

    // The systems are made before the project changes: an entry that fails,
    // or a file that yields none, leaves the project as it was.
    TObjListOf<TKPSystemBase> incoming;
    bool accepted = false;
    try {
        TKPSpeakerPositions entries;
        if (ReadSpeakerPositionsText(LoadLinesFromFile(aFilename), entries)) {
            entries.ShiftRot(offset, angle);
            accepted = true;
            TKPSpeakerPositions existing;
            // The first shift has to precede this test, which compares the places the entries
            // would really take. Mode 0 skips it because the existing systems are about to be
            // removed.
            if (mode == 1 && Speaker_GetPositions(existing) && existing.CheckPos(entries)) {
                T3Vector more;
                double moreAngle = 0;
                accepted = FWindowServices->Execute_SpeakerImportMoveDialog(more, moreAngle);
                if (accepted) entries.ShiftRot(more, moreAngle);
            }
            for (int32_t i = 0; accepted && i < entries.Count(); ++i)
                if (std::unique_ptr<TKPSystemBase> sys = New_ImportedSystem(*entries.Get(i)))
                    incoming.Add(std::move(sys));
        }
    } catch (const Exception& E) {
        FWindowServices->Show_Error(UnableToOpenText(aFilename, E.Message()));
        // accepted may already be true when a later entry raises; the emptied list turns it false
        // in the count test below.
        incoming.Clear();
    }
    accepted = accepted && incoming.Count() > 0;
    if (accepted) {
        if (mode == 0) Clear_Speakers();
        while (incoming.Count() > 0) {
            TObject* sys = incoming.Get(0);
            // The system leaves incoming before FSystems takes it, so that two owning lists never
            // hold it at once.
            incoming.Extract(sys);
            FSystems.Add(sys);
        }
    }
    // Reached after a failed import or a cancelled move too, not only after a change.
    RefreshSpeakerViews();
    return accepted;
}
