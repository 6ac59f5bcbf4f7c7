/*
 * Takes over a project section from a stream, strictly front to back, into this object's members.
 * StreamReader drives the order: header values, annotations, the systems and then the venue, each
 * through its own Read_ method. Nothing seeks back, so every method must consume its data exactly,
 * including values that are dropped, or all later reads go astray. Products are looked up in the
 * database given to the constructor, and data that does not fit ends in an exception.
 */
#include "HW2_Import.h"

#include "App_ResStr.h"
#include "HW_Filer.h"
#include "HW_Utils.h"
#include "KP_Database.h"
#include "KP_Filer.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_VenueItemOld.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_Graph_Curves.h"

#include <cstring>
#include <memory>
#include <type_traits>

namespace {

/// The element types of the older program's item-type blocks.
enum : int32_t { lyn_Annot = 0, lyn_System = 1, lyn_Venue = 2 };

} // namespace

// FAirAbs starts from AirAbs and the contour parameters from their initial values, so a section
// that stores neither keeps these. The database is held by pointer and must outlive the reads.
TKPLynSoft2::TKPLynSoft2(TKPDataBase& aDatabase) : FAirAbs(AirAbs), FDatabase(&aDatabase)
{
    InitContourParamExRec(FContourParamEx);
}

TKPLynSoft2::~TKPLynSoft2() = default;

// Does not return: callers use a pointer right after their null check without a further branch.
void TKPLynSoft2::Raise_ReadError()
{
    throw EFileVersion(ResStr(AppStr::SLynSoft2ReadError));
}

// The type starts at -1, which matches none of the three element types.
void TKPLynSoft2::Read_ItemType(TWStreamer& S, int32_t aExpected)
{
    S.ReadBegin(1);
    int32_t type = -1;
    S.ReadInt(type);
    S.ReadEnd();
    if (type != aExpected) Raise_ReadError();
}

// The count is checked before the position moves.
void TKPLynSoft2::Skip_Bytes(TWStreamer& S, int64_t aCount)
{
    S.CheckReadCount(aCount, 1);
    S.Set_Position(S.Position() + aCount);
}

void TKPLynSoft2::Skip_RetiredBlock(TWStreamer& S)
{
    S.ReadBegin(3);
    Skip_Bytes(S, 16 + 1);
    S.ReadEnd();
}

void TKPLynSoft2::Read_Annot(TWStreamer& S)
{
    Read_ItemType(S, lyn_Annot);
    S.ReadBegin(1);
    S.ReadString(FAnnot.FProjectStr);
    S.ReadString(FAnnot.FCompanyStr);
    S.ReadString(FAnnot.FAuthorStr);
    S.ReadString(FAnnot.FDateStr);
    S.ReadString(FAnnot.FMemoStr);
    S.ReadEnd();
}

// Numbers are stored as text, possibly with a decimal comma: "1,5" is read as 1.5. Blank text
// counts as 0; other text that does not convert throws EConvertError.
double TKPLynSoft2::Read_PosValue(TWStreamer& S)
{
    QString text = S.ReadString();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.trimmed().isEmpty()) return 0;
    double v = 0;
    if (!TryStrToFloat(text, v)) throw EConvertError(Format(ResStr(WStr::SNotAFloat), {text}));
    return v;
}

void TKPLynSoft2::Skip_Graph(TWStreamer& S)
{
    // read by a curve graph of its own, so that every older layout of the
    // graph's blocks is passed correctly, then dropped
    auto graph = std::make_unique<TWGraph_Curves>();
    graph->StreamReader(S, true);
}

void TKPLynSoft2::Skip_RetiredList(TWStreamer& S)
{
    S.ReadBegin(3);
    Skip_Bytes(S, 1);
    int32_t count = 0;
    S.ReadInt(count);
    // An entry is checked at 41 bytes: the 4 and the 25 skipped in the loop, and 12 for the block
    // around the 25.
    S.CheckReadCount(count, 4 + 12 + 25);
    for (int32_t i = 0; i < count; ++i) {
        Skip_Bytes(S, 4);
        S.ReadBegin(1);
        Skip_Bytes(S, 8 + 8 + 1 + 8);
        S.ReadEnd();
    }
    if (S.InVersionWindow(2, 0)) Skip_Bytes(S, 1);
    if (S.InVersionWindow(3, 0)) Skip_Bytes(S, 1);
    S.ReadEnd();
}

void TKPLynSoft2::Read_System(TWStreamer& S)
{
    Read_ItemType(S, lyn_System);
    S.ReadBegin(7);
    Skip_RetiredBlock(S);
    TKPPosRec pos;
    pos.P.x = Read_PosValue(S);
    pos.P.y = Read_PosValue(S);
    pos.P.z = Read_PosValue(S);
    pos.A.a = Read_PosValue(S);
    pos.A.b = Read_PosValue(S);
    Skip_Bytes(S, 4);
    if (S.InVersionWindow(2, 0)) Skip_Bytes(S, 1);
    int32_t numArrays = 0;
    S.ReadInt(numArrays);
    S.CheckReadCount(numArrays, 4 + 12);

    // every variant the older system offered; the one in use is kept
    TObjListOf<TKPSystemLynArray_Classic> variants;
    for (int32_t i = 0; i < numArrays; ++i) {
        const QString id = LegacySpeakerIDStr(S.ReadString());
        // The cast also gives null for a prototype of another kind, so that ends as a read error
        // too.
        auto* proto = dynamic_cast<TKPProtoLynArray*>(FDatabase->Get_ProtoType(id));
        if (proto == nullptr) Raise_ReadError();
        TKPSystemLynArray_Classic* array = variants.AddNew(proto);
        const int32_t version = S.ReadBegin(2);
        // Variants not in use are read as well, since the next one starts where this one ends.
        array->StreamReader_LynSoft2(S, version);
        S.ReadEnd();
    }
    const QString inUse = LegacySpeakerIDStr(S.ReadString());
    TKPSystemLynArray_Classic* kept = nullptr;
    for (int32_t i = 0; i < variants.Count() && kept == nullptr; ++i)
        if (variants.Get(i)->Get_ProtoType_IDStr().compare(inUse, Qt::CaseInsensitive) == 0)
            kept = variants.Get(i);
    // Also reached when the system holds no arrays at all.
    if (kept == nullptr) Raise_ReadError();
    variants.DeleteObj(kept);
    FSystems.Add(std::unique_ptr<TKPSystemLynArray_Classic>(kept));

    // without a stored record the settings are all zero
    static_assert(std::is_trivially_copyable_v<TLynClassicMechRec>);
    TLynClassicMechRec mech;
    std::memset(static_cast<void*>(&mech), 0, sizeof mech);
    if (S.InVersionWindow(3, 0)) ReadLynClassicMechRec(S, mech);
    bool showCoverage = false;
    S.ReadBoolean(showCoverage, 4);
    if (S.InVersionWindow(5, 0)) {
        Skip_Bytes(S, 4);
        Skip_Graph(S);
        Skip_RetiredList(S);
    }
    if (S.InVersionWindow(6, 0)) Skip_Bytes(S, 1);
    TKPElectronicsRec elec;
    InitElectronicsRec(elec);
    if (S.InVersionWindow(7, 0)) {
        S.ReadZahl(elec.Attenuation);
        S.ReadZahl(elec.DelayTime);
        S.ReadBoolean(elec.Mute);
    }
    S.ReadEnd();
    // Applied only here because the settings lie behind the variants in the stream and are
    // gathered in locals first.
    kept->Set_Param_LynSoft2(pos, elec, showCoverage, mech);
}

// Needs FUnitType to be read already, as the planes are converted to it. They are gathered in a
// temporary list and become venue items after the block is closed.
void TKPLynSoft2::Read_Venue(TWStreamer& S)
{
    Read_ItemType(S, lyn_Venue);
    S.ReadBegin(2);
    Skip_RetiredBlock(S);
    int32_t numPlanes = 0;
    S.ReadInt(numPlanes);
    S.CheckReadCount(numPlanes, 12);
    TObjListOf<TKPVenueItemOld> planes;
    for (int32_t i = 0; i < numPlanes; ++i) {
        TKPVenueItemOld* old = planes.Get(planes.Add(TKPVenueItemOld::Create_Loading()));
        old->StreamReader_LynSoft2(S);
        // the older program kept its planes in metres
        old->Convert_Units(FUnitType, kpu_Meter);
    }
    if (S.InVersionWindow(2, 0)) ReadContourParamExRec(S, FContourParamEx);
    S.ReadEnd();
    for (int32_t i = 0; i < planes.Count(); ++i) {
        TKPVenueItemOld* old = planes.Get(i);
        std::unique_ptr<TKPVenueItemBase> item;
        // A plane that is no quadrangle, such as a triangle, becomes a polygon.
        if (old->Get_OrgVertices().IsQuadrangle())
            item = TKPVenueItemQuad::Create_Loading();
        else
            item = TKPVenueItemPoly::Create_Loading();
        // The list owns the item after the move, so the pointer is fetched back from it.
        TKPVenueItemBase* p = FVenueItems.Get(FVenueItems.Add(std::move(item)));
        p->Assign_Old(old);
    }
}

void TKPLynSoft2::StreamReader(TWStreamer& S, int32_t aVersion1)
{
    (void)aVersion1;   // the open section block answers the version windows
    if (S.InVersionWindow(1, 1)) S.ReadString();
    // Layout stays 3 unless a value is read over it. From 2 on, a text follows the annotations,
    // each system and the venue; from 3 on, the edit mode is stored too.
    int32_t layout = 3;
    S.ReadInt(layout, 0, 2);
    S.ReadEnum(FUnitType, 2);
    if (layout >= 3) S.ReadEnum(FVenueEditMode, 2);
    int32_t numSystems = 0;
    S.ReadInt(numSystems);
    S.CheckReadCount(numSystems, 4);
    Skip_Bytes(S, 4);
    Read_Annot(S);
    if (layout >= 2) S.ReadString();
    for (int32_t i = 0; i < numSystems; ++i) {
        Skip_Bytes(S, 4);
        Read_System(S);
        // Read_System appends exactly one system or throws, so the last entry is the one this name
        // belongs to.
        if (layout >= 2) FSystems.Get(FSystems.Count() - 1)->Set_NameStr(S.ReadString());
    }
    Skip_Bytes(S, 4);
    Read_Venue(S);
    if (layout >= 2) S.ReadString();
    if (S.InVersionWindow(4, 0)) {
        S.ReadZahl(FAirAbs.T0);
        S.ReadZahl(FAirAbs.Hr);
        S.ReadBoolean(FAirAbs.Ignore);
    }
}
