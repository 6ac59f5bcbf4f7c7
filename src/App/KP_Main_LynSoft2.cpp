// The document's take-over of an older rigging program's project.

#include "KP_Main.h"

#include "HW2_Import.h"
#include "KP_Annot.h"
#include "KP_Database.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"

void TKPMain::StreamReader_LynSoft2(TWStreamer& S, int32_t aVersion)
{
    Refuse_WhileCalculating();
    // what the systems meet on the way is told once the section is read
    TKPSystemNotices notices;
    try {
        TakeLynSoft2(S, aVersion);
    } catch (...) {
        Show_SystemNotices(notices);
        throw;
    }
    Show_SystemNotices(notices);
}

void TKPMain::TakeLynSoft2(TWStreamer& S, int32_t aVersion)
{
    TKPLynSoft2 reader(*FDatabase);
    reader.StreamReader(S, aVersion);

    UnitType = reader.FUnitType;
    FAirAbs = reader.FAirAbs;
    FContourParamEx = reader.FContourParamEx;
    FAnnot->Assign(reader.FAnnot);
    const int32_t first = FSystems.Count();
    for (int32_t i = 0; i < reader.FSystems.Count(); ++i) {
        FSystems.Add(reader.FSystems.Get(i));   // the reader lets go only once the project holds it
        reader.FSystems.Put(i, nullptr);
    }
    reader.FSystems.DeleteAll();
    // the systems were stored in the file's unit, which is the program's now
    for (int32_t i = first; i < FSystems.Count(); ++i) {
        auto* system = FSystems.Get<TKPSystemBase>(i);
        system->Convert_Units(UnitType, reader.FUnitType);
        system->Setup(false);
    }
    TList items;
    for (int32_t i = 0; i < reader.FVenueItems.Count(); ++i) items.Add(reader.FVenueItems.Get(i));
    FVenue->Assign_VenueItems(items);
}
