#pragma once

// Projects of the maker's older rigging program (LynSoft, ".orva"): their
// main-window section, of a block version below 10, holds the older
// program's layout. TKPLynSoft2 reads it into a unit system, an air
// absorption, a project annotation, classic line arrays, flat venue planes
// and extended map parameters, which the document root then takes over.
// Everything else in the stream (curve graphs, retired blocks, obsolete
// strings) is read past and dropped.

#include "KP_Annot.h"
#include "KP_Common.h"
#include "KP_Utils.h"
#include "W_Procs.h"

#include <QString>

class TKPDataBase;
class TKPSystemLynArray_Classic;
class TKPVenueItemBase;
class TWStreamer;

class TKPLynSoft2 : public TObject
{
public:
    /// Finds the prototypes in aDatabase (not owned); the air absorption
    /// starts as the program's default, the map parameters at theirs.
    explicit TKPLynSoft2(TKPDataBase& aDatabase);
    ~TKPLynSoft2() override;

    /// The section's content, S positioned just inside the main-window
    /// section block whose stored version is aVersion1 (1 to 9); the caller
    /// closes that block. Data it cannot take raises EFileVersion "Error in
    /// reading LynSoft 2 file"; a damaged stream, the stream's errors; a
    /// position that is no number, the number reader's error. What was read
    /// before stays in the lists and is freed with the reader.
    void StreamReader(TWStreamer& S, int32_t aVersion1);

    TKPUnitTypes FUnitType = kpu_Meter;
    TKPVenueEditModeTypes FVenueEditMode = edm_3D;
    TKPAirAbsRec FAirAbs;
    TKPAnnot FAnnot;
    TObjListOf<TKPSystemLynArray_Classic> FSystems;
    TObjListOf<TKPVenueItemBase> FVenueItems;
    TKPContourParamExRec FContourParamEx;

private:
    [[noreturn]] static void Raise_ReadError();
    static void Read_ItemType(TWStreamer& S, int32_t aExpected);
    static void Skip_RetiredBlock(TWStreamer& S);
    static void Skip_Bytes(TWStreamer& S, int64_t aCount);
    void Read_Annot(TWStreamer& S);
    void Read_System(TWStreamer& S);
    static void Skip_Graph(TWStreamer& S);
    static void Skip_RetiredList(TWStreamer& S);
    static double Read_PosValue(TWStreamer& S);
    void Read_Venue(TWStreamer& S);

    TKPDataBase* FDatabase;
};
