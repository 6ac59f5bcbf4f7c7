/*
 * Moves venue planes between a venue and files. The program's own format goes through a list of
 * stream records, written as a zip with one entry and read from a zip or a plain stream; text
 * formats are parsed into plain plane lists first, and mesh formats into triangles. Reads run
 * inside RunVenueFileRead, which turns exceptions into a message and a false result, whereas
 * saving and exporting throw. OpenVenueFileByExt picks the reader by extension and fills a
 * temporary venue, so the caller's venue is replaced only when planes came out.
 */
#include "KP_Venue_Filer.h"

#include "KP_Filer.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemWall.h"
#include "KP_VerticesOld.h"
#include "KP_Venue_Filer_Collada.h"
#include "KP_Venue_Filer_DXF.h"
#include "KP_Venue_Filer_STL.h"
#include "KP_Venue_Mesh.h"
#include "Platform/Exception.h"
#include "Platform/FileSystem.h"
#include "Platform/IniFile.h"
#include "Platform/List.h"
#include "Platform/Stream.h"
#include "Platform/StringListText.h"
#include "Platform/SysUtils.h"
#include "Platform/codecs/ZipArchive.h"
#include "Speakers_ResStr.h"
#include "Venue_ResStr.h"
#include "W_Files.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_ProcsForms.h"
#include "W_ResStr.h"
#include "W_Stream.h"
#include "W_Stream_Utils.h"
#include "W_Strings.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Raise this when a field is added to the record, and give StreamReader a branch for the older
// versions: it already treats versions up to 1, 2 and up to 4 differently.
constexpr int32_t RecordVersion = 5;
constexpr int32_t FileBlockVersion = 2;
/// Escape is polled after every this many records.
constexpr int32_t PollInterval = 50;
/// The smallest a stored record can be: the reserved integer before it, its
/// tag, the reserved integer, three enumerations, four corners and a name length.
constexpr int64_t MinRecordBytes = 4 + 4 + 4 + 3 * 4 + 4 * 3 * 8 + 4;
/// Widths of a stored quadrangle that differ by more than this share of the
/// larger one are a trapezoid's; less is rounding of a rectangle's corners.
constexpr double TrapezoidWidthTolerance = 1e-9;
/// An entry beyond this is refused before it is unpacked.
constexpr int64_t MaxEntrySize = int64_t(256) << 20;

EFileVersion ForeignFile()
{
    return EFileVersion(ResStr(SpkStr::SFileOtherProgram));
}

/// Wait cursor for the scope, after Escape was released.
struct TWaitScope
{
    TWaitScope()
    {
        SetCursorWait();
        WaitEscapeReleased();
    }
    ~TWaitScope() { SetCursorDefault(); }
};

// The stream m is declared before the streamer that reads from it, so it is destroyed after it.
// Reset precedes the first read.
void ReadMemoryStream(const QByteArray& aBytes, TKPVenueItemStreamList& aRecords, bool& aIsNewer)
{
    TMemoryStream m;
    m.LoadFromBytes(aBytes);
    auto S = TWStreamer::Create_Memory(&m, false);
    S->Reset();
    ReadVenueBlocks(*S, aRecords, aIsNewer);
}

} // namespace

// ---------------------------------------------------------------- one record

TKPVenueItemStreamObj::TKPVenueItemStreamObj() { InitVenuePicCtrlRec(FVenuePicCtrl); }

TKPVenueItemStreamObj::~TKPVenueItemStreamObj() = default;

// Takes a snapshot of one plane, with the program's current length unit noted beside it so that a
// reader can convert. Quadrangles and walls are reduced to their four corners, polygons keep their
// own vertex list, and any other type leaves the list empty.
void TKPVenueItemStreamObj::Set_Params(const TKPVenueItemBase& aVI)
{
    FEditMode = edm_3D;
    FUnits = UnitType;
    FAudienceType = aVI.Get_AudienceType();
    FNameStr = aVI.Get_NameStr();
    FGroupIndex = aVI.Get_GroupIndex();
    FVenueItemType = aVI.Get_VenueItemType();
    FVertices.Clear();
    switch (FVenueItemType) {
    case vit_Quad:
    case vit_Wall: FVertices.SetFromQuad(aVI.Get_Quad()); break;
    case vit_Polygon:
        if (const auto* poly = dynamic_cast<const TKPVenueItemPoly*>(&aVI)) FVertices.Assign(&poly->Get_OrgVertices());
        break;
    default: break;
    }
    // A record can be filled more than once, so the old image is dropped first. Without a picture
    // only the control values and the bitmap's name are kept, and HasBitmap then decides what
    // StreamWriter passes on.
    FBitmap.reset();
    if (aVI.Has_Picture()) {
        QImage picture;
        aVI.Picture_GetParam(&picture, false, FVenuePicCtrl, FBitmapName);
        FBitmap = std::make_unique<QImage>(picture);
    } else {
        aVI.Picture_GetParam(nullptr, false, FVenuePicCtrl, FBitmapName);
        FBitmapName = aVI.Get_BitmapName();
    }
}

// The field order is the file format and must match StreamReader step by step.
void TKPVenueItemStreamObj::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(RecordVersion);
    S.WriteInt(0);
    S.WriteType(FEditMode);
    S.WriteType(FAudienceType);
    S.WriteType(FUnits);
    TQuadRec q;
    // These four corners are all the geometry a version 1 record has, and they keep their place in
    // the layout. The full vertex list follows after the name, and for current records the reader
    // takes the shape from there.
    FVertices.GetFirstQuad(q);
    for (int i = 0; i < 4; ++i) S.Write3Vector(q[i]);
    S.WriteString(FNameStr);
    FVertices.StreamWriter(S);
    S.WriteInt(FGroupIndex);
    WriteVenuePicture(FVenuePicCtrl, HasBitmap() ? FBitmap.get() : nullptr, FBitmapName, S);
    S.WriteType(FVenueItemType);
    S.WriteEnd();
}

// Reads records of each version up to the current one. The vertices come from the vertex list from
// version 3 on, from the old vertex layout in version 2, and from the four corners at the head in
// version 1.
void TKPVenueItemStreamObj::StreamReader(TWStreamer& S)
{
    const int32_t version = S.ReadBegin(RecordVersion);
    int32_t reserved = 0;
    S.ReadInt(reserved);
    S.ReadEnum(FEditMode, 2);
    S.ReadEnum(FAudienceType, 5);
    S.ReadEnum(FUnits, 2);
    TQuadRec q;
    for (int i = 0; i < 4; ++i) S.Read3Vector(q[i]);
    S.ReadString(FNameStr, 0, 0, -1);
    if (version >= 3) {
        FVertices.StreamReader(S);
    } else if (version == 2) {
        TKPVerticesOld old;
        old.StreamReader(S, false);
        FVertices.Assign_Old(&old);
    }
    S.ReadInt(FGroupIndex, 3);
    if (S.InVersionWindow(4, 0)) ReadVenuePicture(S, FVenuePicCtrl, FBitmap, FBitmapName);
    S.ReadEnum(FVenueItemType, 5, 5);
    S.ReadEnd();
    // The corners of an old record must go into the list before the unit conversion below, or they
    // would stay in the file's unit while all other records are converted.
    if (version <= 1) FVertices.SetFromQuad(q);
    FVertices.ConvertUnits_Vertices(UnitType, FUnits);
    // Records up to version 4 are taken as polygons whatever their shape, so a rectangle from such
    // a file comes back as a four-cornered polygon.
    if (version <= 4) FVenueItemType = vit_Polygon;
}

// ---------------------------------------------------------------- planes into a list

void TKPVenueItemListTarget::Add_ImportedVenueItemQuad(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                       const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                       const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                       int32_t aGroupIndex, const QString& aAnnotation)
{
    auto quad = std::make_unique<TKPVenueItemQuad>(aAudienceType, aGroupIndex, aAnnotation, false);
    // The plain pointer is taken before the move, because the unique_ptr is empty once the list
    // owns the plane.
    TKPVenueItemQuad* q = quad.get();
    FItems.Add(std::move(quad));
    // The fit also returns a side, which the picture import below needs, so the corners must be
    // fitted before the picture is set.
    const int32_t side = q->SetVerticesToQuad(aVertices);
    // The file keeps a quadrangle's four corners only: front and back widths
    // that differ beyond rounding were a trapezoid, which the fit alone
    // would show (and an edit keep) as a rectangle of the front width.
    TKPVenueQuadParamsRec params = q->Get_QuadParams();
    // The limit grows with the larger width but never falls below 1e-9. Widths of 20 and 20.001
    // differ by 0.001 against a limit of about 2e-8 and make a trapezoid; 10 and 10.000000005 stay
    // within 1e-8 and remain a rectangle.
    if (std::fabs(params.W1 - params.W2) > TrapezoidWidthTolerance * std::max({1.0, params.W1, params.W2})) {
        params.IsAnIso = true;
        q->Set_QuadParams(params);
    }
    q->Picture_SetParam_Import(aBitmap, aVenuePicCtrl, side, aBitmapName);
    q->Set_DataScale(FScale);
    q->Setup(false);
}

void TKPVenueItemListTarget::Add_ImportedVenueItemPoly(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                       const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                       const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                       int32_t aGroupIndex, const QString& aAnnotation)
{
    auto poly = std::make_unique<TKPVenueItemPoly>(aVertices, aAudienceType, aGroupIndex, aAnnotation, false);
    TKPVenueItemPoly* p = poly.get();
    FItems.Add(std::move(poly));
    p->Picture_SetParam_Import(aBitmap, aVenuePicCtrl, 0, aBitmapName);
    // the new plane is set up already; a venue scaled otherwise (or a
    // picture, which changes the audience) sets it up again
    const bool rescale = !SameDataScale(p->Get_DataScale(), FScale);
    if (rescale) p->Set_DataScale(FScale);
    if (rescale || aBitmap) p->Setup(false);
}

void TKPVenueItemListTarget::Add_ImportedVenueItemWall(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                       const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                       const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                       int32_t aGroupIndex, const QString& aAnnotation)
{
    auto wall = std::make_unique<TKPVenueItemWall>(aAudienceType, aGroupIndex, aAnnotation, false);
    TKPVenueItemWall* w = wall.get();
    FItems.Add(std::move(wall));
    // With fewer than four vertices the fit changes nothing and the wall keeps its default size
    // and place.
    w->SetVerticesToWall(aVertices);
    w->Picture_SetParam_Import(aBitmap, aVenuePicCtrl, 0, aBitmapName);
    w->Set_DataScale(FScale);
    w->Setup(false);
}

// ---------------------------------------------------------------- the block stream

void WriteVenueBlocks(TWStreamer& S, const TKPVenueItemStreamList& aRecords)
{
    // ReadVenueBlocks expects exactly this order: file version, block start, the program's version
    // mark, the record count, then a reserved zero before each record and one closing flag.
    S.WritePrincipalFileVersion();
    S.WriteBegin(FileBlockVersion);
    S.WritePrgVersion(ResStr(VenueStr::SVenueFileVersion));
    S.WriteInt(aRecords.Count());
    for (int32_t i = 0; i < aRecords.Count(); ++i) {
        S.WriteInt(0);
        aRecords.Get(i)->StreamWriter(S);
        PollEscape(i, PollInterval);
    }
    S.WriteBoolean(false);
    S.WriteEnd();
}

void ReadVenueBlocks(TWStreamer& S, TKPVenueItemStreamList& aRecords, bool& aIsNewer)
{
    try {
        // A file can fail as foreign at two points: at the principal version in front of the
        // block, or at the version mark inside it. Both give the same message.
        if (!S.ReadPrincipalFileVersion(false)) throw ForeignFile();
        S.ReadBegin(FileBlockVersion);
        TFileVersionRec version;
        if (!S.ReadPrgVersion(ResStr(VenueStr::SVenueFileVersion), version)) throw ForeignFile();
        int32_t n = 0;
        S.ReadInt(n);
        // The count comes from the file, so it is checked against the smallest size of a record,
        // 124 bytes, before the loop relies on it.
        S.CheckReadCount(n, MinRecordBytes);
        for (int32_t i = 0; i < n; ++i) {
            int32_t reserved = 0;
            S.ReadInt(reserved);
            auto record = std::make_unique<TKPVenueItemStreamObj>();
            record->StreamReader(S);
            aRecords.Add(std::move(record));
            PollEscape(i, PollInterval);
        }
        bool flag = false;
        S.ReadBoolean(flag, 2);
        S.ReadEnd();
    } catch (...) {
        // The newer-version flag is handed over on the failing path as well, so that the caller
        // can know it whichever way the read ends. Records read before the failure stay in
        // aRecords.
        aIsNewer = S.Get_IsNewerStream();
        throw;
    }
    aIsNewer = S.Get_IsNewerStream();
}

// ---------------------------------------------------------------- the two file forms

void WriteVenueZip(const QString& aFileName, const TKPVenueItemStreamList& aRecords)
{
    TZipWriter zip(aFileName);
    auto S = TWStreamer::Create_Memory();
    // The whole block is built in memory first, and Commit comes last, after the single entry has
    // been added. An exception on the way, also one from PollEscape, therefore skips Commit.
    WriteVenueBlocks(*S, aRecords);
    const QByteArray data(S->Memory(), static_cast<qsizetype>(S->Size()));
    // the entry carries the file's own name, never the folders above it
    zip.AddDeflated(QFileInfo(aFileName).fileName(), data);
    zip.Commit();
}

void ReadVenueZip(const QString& aFileName, TKPVenueItemStreamList& aRecords, bool& aIsNewer)
{
    // The limit is 256 MiB for the unpacked entry and has to be given to the reader when it is
    // created. Only the first entry is read; an archive without entries is reported as empty.
    TZipReadLimits limits;
    limits.MaxEntrySize = MaxEntrySize;
    TZipReader zip(aFileName, limits);
    if (zip.Count() == 0) throw Exception(ResStr(VenueStr::SFileIsEmpty));
    ReadMemoryStream(zip.ReadEntry(0), aRecords, aIsNewer);
}

void ReadVenueStream(const QString& aFileName, TKPVenueItemStreamList& aRecords, bool& aIsNewer)
{
    auto S = TWStreamer::Create_OpenFile(aFileName, false);
    ReadVenueBlocks(*S, aRecords, aIsNewer);
}

// ---------------------------------------------------------------- save and open

bool SaveVenueFile(const QString& aFileName, const std::vector<TKPVenueItemBase*>& aVenueItems)
{
    TWaitScope wait;
    try {
        // Every plane is copied into a record before WriteVenueZip opens the target, so an error
        // while collecting leaves an existing file as it was. A failed save never returns false;
        // it leaves as an Exception carrying the "unable to save" text.
        TKPVenueItemStreamList records;
        for (size_t i = 0; i < aVenueItems.size(); ++i) {
            auto record = std::make_unique<TKPVenueItemStreamObj>();
            record->Set_Params(*aVenueItems[i]);
            records.Add(std::move(record));
            PollEscape(int64_t(i), PollInterval);
        }
        WriteVenueZip(aFileName, records);
        return true;
    } catch (const Exception& e) {
        throw Exception(UnableToSaveText(e.Message()));
    } catch (const std::exception& e) {
        throw Exception(UnableToSaveText(ExceptionText(e)));
    }
}

// The common frame of the venue readers. An error is kept as text and told after the catch blocks;
// without a message object it is dropped and only the false result remains. Nothing is rolled back
// here, so aRead should finish parsing before it changes the caller's venue.
bool RunVenueFileRead(const QString& aFileName, const std::function<void()>& aRead,
                      TKPVenueFileMessages* aMessages)
{
    TWaitScope wait;
    QString error;
    try {
        aRead();
        return true;
    } catch (const Exception& e) {
        error = UnableToOpenText(aFileName, e.Message());
    } catch (const std::exception& e) {
        error = UnableToOpenText(aFileName, ExceptionText(e));
    }
    if (aMessages != nullptr) aMessages->Tell_Error(error);
    return false;
}

// The content decides between the two forms, not the extension: a zip end record means the packed
// form. All records are read before the first plane is added, so a damaged file adds nothing. An
// exception in the adding loop, however, leaves the planes added so far in the target.
bool OpenVenueFile(const QString& aFileName, TKPVenueFileTarget& aTarget, TKPVenueFileMessages* aMessages)
{
    return RunVenueFileRead(aFileName, [&] {
        TKPVenueItemStreamList records;
        bool isNewer = false;
        if (HasZipEndRecord(aFileName))
            ReadVenueZip(aFileName, records, isNewer);
        else
            ReadVenueStream(aFileName, records, isNewer);
        for (int32_t i = 0; i < records.Count(); ++i) {
            const TKPVenueItemStreamObj& r = *records.Get(i);
            T3VectorVector vertices;
            r.FVertices.Get_Vertices(vertices);
            const TKPVenuePicCtrlRec picCtrl = r.FVenuePicCtrl;
            const QImage* bitmap = r.HasBitmap() ? r.FBitmap.get() : nullptr;
            // Mirrors the types whose geometry Set_Params stores. A record of any other type is
            // passed over without a message.
            switch (r.FVenueItemType) {
            case vit_Quad:
                aTarget.Add_ImportedVenueItemQuad(vertices, bitmap, picCtrl, r.FBitmapName, r.FAudienceType,
                                                  r.FGroupIndex, r.FNameStr);
                break;
            case vit_Polygon:
                aTarget.Add_ImportedVenueItemPoly(vertices, bitmap, picCtrl, r.FBitmapName, r.FAudienceType,
                                                  r.FGroupIndex, r.FNameStr);
                break;
            case vit_Wall:
                aTarget.Add_ImportedVenueItemWall(vertices, bitmap, picCtrl, r.FBitmapName, r.FAudienceType,
                                                  r.FGroupIndex, r.FNameStr);
                break;
            default: break;
            }
            PollEscape(i, PollInterval);
        }
        // Told after the planes are in, since a newer file is still opened as far as this version
        // can read it.
        if (isNewer && aMessages != nullptr) aMessages->Tell_Notice(MsgNewerFileVersion());
    }, aMessages);
}

// ---------------------------------------------------------------- dialogs

namespace {

// A function-local static is built on first use, so a hook can be set even while other static
// objects are still being initialised.
TKPVenueFileDialogHook& dialogHook()
{
    static TKPVenueFileDialogHook hook;
    return hook;
}

bool runDialog(bool aSave, QString& aFileName)
{
    TKPVenueFileDialogRequest r;
    r.Save = aSave;
    r.Filter = ResStr(VenueStr::SVenueFileFilter);
    r.DefaultExt = ResStr(VenueStr::SVenueFileExt);
    r.InitialDir = Read_VenueDir();
    const TKPVenueFileDialogHook& hook = dialogHook();
    // A missing hook counts as a cancelled dialog, and so does an empty name. aFileName is written
    // only after this test, so the caller's value survives a cancel.
    if (!hook || !hook(r) || r.FileName.isEmpty()) return false;
    aFileName = r.FileName;
    return true;
}

} // namespace

void SetVenueFileDialogHook(TKPVenueFileDialogHook aHook) { dialogHook() = std::move(aHook); }

bool ExecuteSaveVenueFileDialog(QString& aFileName)
{
    QString name;
    if (!runDialog(true, name)) return false;
    // The folder is remembered only once a name was chosen, and with a closing slash:
    // "/venues/hall.ovv" stores "/venues/". ExecuteOpenVenueFileDialog uses the same remembered
    // folder but does not change it.
    Write_VenueDir(QFileInfo(name).absolutePath() + QLatin1Char('/'));
    aFileName = name;
    return true;
}

bool ExecuteOpenVenueFileDialog(QString& aFileName)
{
    return runDialog(false, aFileName);
}

bool OpenVenueFile(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages)
{
    // The target adds to the venue's own list with the venue's scale and clears nothing, so the
    // planes already there stay.
    TKPVenueItemListTarget target(aVenue.Get_VenueItems(), aVenue.Get_DataScale());
    return OpenVenueFile(aFileName, target, aMessages);
}

// False means that the dialog was cancelled; a save that fails throws out of SaveVenueFile.
bool Import_SaveFile(const std::vector<TKPVenueItemBase*>& aVenueItems)
{
    QString fileName;
    if (!ExecuteSaveVenueFileDialog(fileName)) return false;
    return SaveVenueFile(fileName, aVenueItems);
}

// ---------------------------------------------------------------- text venue files

namespace {

const QString TextVenueNumberSep = QStringLiteral(",");

/// One plane of a text file, added once the whole file is read.
struct TTextVenuePlane
{
    T3VectorVector Vertices;
    TKPAudienceTypes AudienceType = kpa_NoAudience;
    int32_t GroupIndex = 1;
    QString Name;
};

/// Up to three numbers "x,y,z" into p; coordinates without a number keep
/// their values. A malformed or non-finite number raises EConvertError.
void ReadTextVenuePoint(const QString& aText, T3Vector& p)
{
    // Starting from p is what lets a shorter line keep the missing coordinates: with p at (1,2,3)
    // the text "5,6" gives (5,6,3). p is assigned only after all numbers read have proved finite,
    // so a throw leaves it unchanged.
    double v[3] = {p.x, p.y, p.z};
    const int n = StrToZahlArray(aText, 3, v, TextVenueNumberSep);
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) throw EConvertError(Format(ResStr(WStr::SNotAFloat), {aText.trimmed()}));
    p = T3Vector(v[0], v[1], v[2]);
}

/// Appends a vertex, refusing a plane larger than a project can store.
void AddTextVenueVertex(TTextVenuePlane& aPlane, const T3Vector& aVertex)
{
    if (aPlane.Vertices.size() >= size_t(MaxStoredVertices))
        throw Exception(Format(ResStr(VenueStr::STooManyPlaneVertices), {aPlane.Name, MaxStoredVertices}));
    aPlane.Vertices.push_back(aVertex);
}

/// The file as text; "This file seems not to be a text-file." for others.
QString ReadTextVenueFile(const QString& aFileName, int64_t aMaxSize)
{
    if (!IsTextFile(aFileName, false)) throw Exception(ResStr(VenueStr::SNoTextFile));
    // The size is tested before the content is loaded, so a file beyond the limit is refused
    // without taking the memory for it.
    const int64_t size = GetFileSize64(aFileName);
    if (size > aMaxSize)
        throw EInOutError(Format(ResStr(WStr::SFileTooLarge), {aFileName, QString::number(size)}));
    return ReadFileAnsi(aFileName);
}

/// Adds every plane, or none: a plane that cannot be added takes those
/// before it out again.
void AddTextVenuePlanes(TKPVenue& aVenue, const std::vector<TTextVenuePlane>& aPlanes)
{
    std::vector<TKPVenueItemBase*> added;
    // Reserving first means that push_back cannot fail for want of memory after a plane has
    // entered the venue. Otherwise that plane would be missing from the list and would not be
    // taken out again.
    added.reserve(aPlanes.size());
    try {
        for (const TTextVenuePlane& p : aPlanes)
            added.push_back(aVenue.Add_ImportedVenueItemPoly(p.Vertices, p.AudienceType, p.GroupIndex, p.Name));
    } catch (...) {
        for (TKPVenueItemBase* item : added) aVenue.Remove_VenueItem(item);
        throw;
    }
}


// Compares the whole field without regard to case: "END" matches "End", "Ending" does not.
bool IsEaseKeyword(const QString& aField, const char* aKeyword)
{
    return aField.compare(QLatin1String(aKeyword), Qt::CaseInsensitive) == 0;
}

} // namespace

bool ImportPlanesIni(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages)
{
    return RunVenueFileRead(aFileName, [&] {
        const std::unique_ptr<TIniFile> ini =
            TIniFile::FromText(ReadTextVenueFile(aFileName, TIniFile::MaxFileSize));
        // A file that names no unit is taken to be in the program's current one. The code is
        // checked before the cast, since a number outside the enumeration would otherwise reach
        // the conversions.
        const int32_t unitCode = ini->ReadInteger(QStringLiteral("Control"), QStringLiteral("UnitType"), UnitType);
        if (unitCode != kpu_Meter && unitCode != kpu_Feet)
            throw Exception(Format(ResStr(VenueStr::SUnknownUnitType), {unitCode}));
        const auto unit = static_cast<TKPUnitTypes>(unitCode);
        QStringList sections;
        ini->ReadSections(sections);
        std::vector<TTextVenuePlane> planes;
        for (int32_t s = 0; s < sections.size(); ++s) {
            PollEscape(s, PollInterval);
            const QString& section = sections[s];
            // Only sections whose name begins with "Plane" describe planes, and here upper and
            // lower case do count.
            if (!section.startsWith(QLatin1String("Plane"))) continue;
            TTextVenuePlane plane;
            // The audience is seated unless the section names another one. A Show entry that reads
            // as false overrides both and disables the plane; without a Show entry the audience
            // stands.
            QString audience = ini->ReadString(section, QStringLiteral("Audience"), AudienceTypeStr(kpa_Seated));
            if (ini->ValueExists(section, QStringLiteral("Show")) &&
                StrToBooleanCode(ini->ReadString(section, QStringLiteral("Show"), QString())) == 0)
                audience = AudienceTypeStr(kpa_Disabled);
            plane.AudienceType = AudienceTypeFromStr(audience);
            plane.Name = ini->ReadString(section, QStringLiteral("Annotation"), QString());
            plane.GroupIndex = ini->ReadInteger(section, QStringLiteral("GroupIndex"), 1);
            // The working point stays in the file's unit, so that a vertex
            // giving fewer numbers keeps the previous one's other coordinates
            // as written.
            T3Vector p;
            // Vertices are numbered from 0 without gaps, and the first missing or empty one ends
            // the plane. With Vertex0, Vertex1 and Vertex3 given, Vertex3 is never reached.
            for (int32_t k = 0;; ++k) {
                const QString text = ini->ReadString(section, QStringLiteral("Vertex") + QString::number(k), QString());
                if (text.isEmpty()) break;
                ReadTextVenuePoint(text, p);
                // Only the copy is converted. Converting p itself would mix units as soon as the
                // next vertex leaves out a coordinate, and would convert the kept ones twice.
                T3Vector v = p;
                ConvertVectorUnits(UnitType, unit, v);
                AddTextVenueVertex(plane, v);
            }
            planes.push_back(std::move(plane));
        }
        // Runs after the last section has been parsed, so a bad number anywhere in the file leaves
        // the venue untouched.
        AddTextVenuePlanes(aVenue, planes);
    }, aMessages);
}

bool ImportMeshText(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages)
{
    // This test stands outside RunVenueFileRead, so a file that is not text leaves as an exception
    // for the caller instead of being told through aMessages.
    if (!IsTextFile(aFileName, false)) throw Exception(ResStr(VenueStr::SNoTextFile));
    return RunVenueFileRead(aFileName, [&] {
        // Blank lines at the end are cut off because each remaining line must hold a triangle; a
        // blank line in between has fewer than three fields and stops the import.
        QStringList lines = TextToLines(ReadTextVenueFile(aFileName, MaxReadFileSize));
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
        std::vector<TTextVenuePlane> planes;
        planes.reserve(size_t(lines.size()));
        for (int32_t i = 0; i < lines.size(); ++i) {
            PollEscape(i, PollInterval);
            const QStringList fields = CommaTextToList(lines[i]);
            if (fields.size() < 3) throw Exception(Format(ResStr(VenueStr::SMeshLineCorners), {i}));
            // p keeps the numbers as written and carries over from corner to corner within a line,
            // so a later corner may give fewer coordinates. Converting and scaling touch only
            // c[j].
            T3Vector p, c[3];
            for (int j = 0; j < 3; ++j) {
                ReadTextVenuePoint(fields[j], p);
                c[j] = p;
                ConvertVectorUnits(UnitType, kpu_Meter, c[j]);
                const double len = Length3Vector(c[j]);
                // Pushes each corner out to distance 30 from the origin and keeps only its
                // direction: (0,3,4) has length 5, the factor is 6 and the result is (0,18,24). A
                // corner practically at the origin has no direction; the fixed factor avoids
                // dividing by zero and leaves it there.
                c[j] = Scale3Vector(c[j], len < 1e-30 ? 30.0 : 30.0 / len);
            }
            // A negative product means that the corners turn so that the face looks towards the
            // origin. For (30,0,0), (0,0,30), (0,30,0) it is -27000, and swapping the first two
            // makes the face look outwards.
            if (TripleProduct(c[0], c[1], c[2]) < 0) std::swap(c[0], c[1]);
            TTextVenuePlane plane;
            plane.Vertices = {c[0], c[1], c[2]};
            plane.AudienceType = kpa_Surface;
            plane.GroupIndex = 1;
            // The plane is named after its line, counted from 0, which is also the number the
            // error message above gives.
            plane.Name = QString::number(i);
            planes.push_back(std::move(plane));
        }
        AddTextVenuePlanes(aVenue, planes);
    }, aMessages);
}

// Collects each block as a list whose first entry is the name and whose others are the vertex
// lines, still as text. The numbers are parsed by the caller once the unit is known, because a
// unit line may also stand after some of the blocks.
void ParseEaseBlocks(const QStringList& aLines, std::vector<QStringList>& aBlocks, TKPUnitTypes& aUnit)
{
    bool inBlock = false;
    for (const QString& line : aLines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) continue;
        const QStringList fields = CommaTextToList(trimmed);
        const QString first = fields.value(0);
        // A new head opens a new block even when the one before had no "End", so an unclosed block
        // ends at the next head or at the end of the file. A head without a second field is named
        // with a single blank.
        if (IsEaseKeyword(first, "Label") || IsEaseKeyword(first, "Material")) {
            aBlocks.push_back(QStringList{fields.size() > 1 ? fields[1] : QStringLiteral(" ")});
            inBlock = true;
        } else if (inBlock) {
            if (IsEaseKeyword(first, "End"))
                inBlock = false;
            else
                aBlocks.back().append(line);
        } else if (fields.size() == 2 && IsEaseKeyword(first, "LengthUnit")) {
            if (IsEaseKeyword(fields[1], "m"))
                aUnit = kpu_Meter;
            else if (IsEaseKeyword(fields[1], "ft"))
                aUnit = kpu_Feet;
        }
    }
}

bool ImportEaseFile(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages)
{
    return RunVenueFileRead(aFileName, [&] {
        // Stays in force when the file gives no length unit.
        TKPUnitTypes unit = UnitType;
        std::vector<QStringList> blocks;
        ParseEaseBlocks(TextToLines(ReadFileAnsi(aFileName)), blocks, unit);
        std::vector<TTextVenuePlane> planes;
        for (size_t k = 0; k < blocks.size(); ++k) {
            PollEscape(int64_t(k), PollInterval);
            const QStringList& block = blocks[k];
            // Entry 0 is the name, so fewer than four entries means fewer than three vertices,
            // which is no plane.
            if (block.size() < 4) continue;
            TTextVenuePlane plane;
            plane.AudienceType = kpa_NoAudience;
            // Each block becomes a group of its own, numbered by its place in the file. Skipped
            // blocks count too: if the second of three is too short, the groups are 1 and 3. The
            // minimum keeps the cast within range.
            plane.GroupIndex = int32_t(std::min<size_t>(k + 1, size_t(INT32_MAX)));
            plane.Name = block[0];
            T3Vector p;
            for (qsizetype i = 1; i < block.size(); ++i) {
                ReadTextVenuePoint(block[i], p);
                T3Vector v = p;
                ConvertVectorUnits(UnitType, unit, v);
                AddTextVenueVertex(plane, v);
            }
            planes.push_back(std::move(plane));
        }
        AddTextVenuePlanes(aVenue, planes);
        aVenue.AdjustVenueItems(true);
    }, aMessages);
}

bool ExportEaseFaces(const QString& aFileName, bool aOnlyActive, const TKPVenue& aVenue)
{
    try {
        TList items;
        if (aOnlyActive)
            aVenue.Get_ActiveVenueItems(items, false);
        else
            aVenue.Get_AllVenueItems(items);
        const QString eol = QStringLiteral("\r\n");
        QString text = QStringLiteral(";  ") + ResStr(VenueStr::SEaseFormatName) + QStringLiteral("  ") +
                       ResStr(VenueStr::SEaseMaker) + eol;
        text += QStringLiteral(";") + eol;
        text += Format(ResStr(VenueStr::SEaseExportedOn), {QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)}) + eol;
        text += QStringLiteral(";") + eol + QStringLiteral(";==================================") + eol +
                QStringLiteral(";") + eol;
        text += QStringLiteral("\"FileType\",\"Faces\"") + eol + QStringLiteral("\"Format\",4.0") + eol +
                QStringLiteral("\"LengthUnit\",\"m\"") + eol;
        for (int32_t i = 0; i < items.Count(); ++i) {
            // The list holds untyped pointers, so the cast relies on both getters above filling it
            // with TKPVenueItemBase objects.
            const auto* item = static_cast<const TKPVenueItemBase*>(items.Get(i));
            T3VectorVector vertices;
            item->Get_Vertices(vertices);
            text += QStringLiteral(";") + eol + QStringLiteral("\"Material\",\"A\"") + eol;
            // Written from the last vertex to the first, which turns the winding round: A, B, C
            // goes out as C, B, A.
            for (auto v = vertices.rbegin(); v != vertices.rend(); ++v) {
                T3Vector m = *v;
                // The header promises metres, so each vertex is converted from the program's unit,
                // on a copy.
                ConvertVectorUnits(kpu_Meter, UnitType, m);
                text += Format(QStringLiteral("%g,%g,%g"), {m.x, m.y, m.z}) + eol;
            }
            text += QStringLiteral("\"End\"") + eol;
        }
        // The file is touched only now, when the text is complete, so an error while collecting
        // the planes leaves an existing file alone.
        TMemoryStream m;
        m.LoadFromBytes(GLTextToAnsi(text));
        m.SaveToFile(aFileName);
        return true;
    } catch (const Exception& e) {
        throw Exception(UnableToSaveText(e.Message()));
    } catch (const std::exception& e) {
        throw Exception(UnableToSaveText(ExceptionText(e)));
    }
}

// ---------------------------------------------------------------- venue files by kind

namespace {

/// The entry of the open dialog chosen last; lives for the program run.
int32_t VenueOpenFilterIndex = 1;

// Takes the part after the last dot in lower case: "hall.old.STL" gives "stl".
QString VenueFileExtOf(const QString& aFileName) { return QFileInfo(aFileName).suffix().toLower(); }

} // namespace

namespace {

/// Hands the memory freed by an import's intermediate mesh back to the
/// system, so that what a large import leaves resident is its planes.
void ReleaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

// Shared path of the mesh formats. aRead fills the triangles, which become planes in a temporary
// venue, and the caller's venue receives them in one step at the end. A read error or a declined
// question therefore leaves aVenue as it was.
bool RunMeshVenueImport(const QString& aFileName, TKPVenue& aVenue, TKPAudienceTypes aAudienceType,
                        const std::function<void(TKPVenue&, TTriangles&)>& aRead,
                        TKPVenueFileMessages* aMessages)
{
    bool shown = false;
    const bool read = RunVenueFileRead(aFileName, [&] {
        TKPVenue made;
        TTriangles mesh(1000);
        aRead(made, mesh);
        // Sorting has to come before the planes are made, since they are created in triangle order
        // and should stand group by group.
        mesh.SortByGroup();
        AddMeshTrianglePlanes(mesh, aAudienceType, made);
        const QString name = QFileInfo(aFileName).fileName();
        // Looked at only after AddMeshTrianglePlanes, because that call adds the triangles refused
        // for far corners to what the reader itself skipped.
        const TImportSkips& skipped = mesh.Skipped();
        if (!skipped.IsEmpty()) {
            const QString what = Format(ResStr(VenueStr::SVenueSkipped), {name}) + QLatin1Char('\n') + skipped.Text();
            shown = true;
            if (!made.Has_VenueItems()) {
                if (aMessages != nullptr)
                    aMessages->Tell_Warning(Format(ResStr(VenueStr::SVenueNoPlane), {name}) + QStringLiteral("\n\n") +
                                            what);
                return;
            }
            const QString ask = what + QStringLiteral("\n\n") +
                                Format(ResStr(VenueStr::SVenueOpenRest), {made.Get_VenueItems().Count()});
            // Without a message object nobody can agree to an incomplete import, so it counts as
            // declined.
            if (aMessages == nullptr || !aMessages->Ask_YesNo(ask)) return;
        }
        if (!made.Has_VenueItems()) return;
        made.AdjustVenueItems(true);
        aVenue.Take_VenueItems(made);
    }, aMessages);
    // the mesh and its indexes are gone now
    ReleaseFreedMemory();
    // False is also returned when the user accepted an incomplete import, because a message about
    // the file has been shown already. Callers must look at the venue's planes to see whether
    // anything was taken.
    return read && !shown;
}

namespace {

/// The head of a file as STL detection reads it: at most 1024 bytes as
/// UTF-8 with every run of blanks, line breaks and control characters as
/// one blank, and whether those bytes are mostly text.
QString StlFileHead(const QString& aFileName, bool& aIsText)
{
    TFileStream f(aFileName, fmOpenRead);
    QByteArray head(1024, Qt::Uninitialized);
    // Cuts the buffer to the bytes really read. A shorter file would otherwise leave uninitialised
    // bytes at the end, which would go into the decoded text.
    head.resize(static_cast<qsizetype>(f.Read(head.data(), head.size())));
    // The text test works on the stream and must see the file from its start, not from where the
    // head ended.
    f.Set_Position(0);
    aIsText = IsMostlyTextStream(f, true);
    return CollapseWhiteSpace(CrLfToBlank(QString::fromUtf8(head)), QLatin1Char(' '));
}

} // namespace

int32_t Get_VenueOpenFilterIndex() { return VenueOpenFilterIndex; }
void Set_VenueOpenFilterIndex(int32_t aIndex) { VenueOpenFilterIndex = aIndex; }

// A narrower list than OpenVenueFileByExt reads: dxf and the text files of its last branch do not
// count here.
bool IsVenueFileExt(const QString& aFileName)
{
    static const QStringList exts{QStringLiteral("mesh"), QStringLiteral("ovv"), QStringLiteral("dae"),
                                  QStringLiteral("stl"),  QStringLiteral("xar"), QStringLiteral("xfc")};
    return exts.contains(VenueFileExtOf(aFileName));
}

bool OpenVenueFileByExt(const QString& aFileName, bool& aRecombinable, TKPVenue& aVenue,
                        TKPVenueFileMessages* aMessages)
{
    const QString ext = VenueFileExtOf(aFileName);
    TKPVenue source;
    // Set by the kind of file before reading, whatever the outcome: true for the triangle formats
    // mesh, dae, stl and dxf, false for the others.
    aRecombinable = false;
    bool read = false;
    if (ext == QLatin1String("mesh")) {
        aRecombinable = true;
        read = ImportMeshText(aFileName, source, aMessages);
    } else if (ext == QLatin1String("ovv")) {
        read = OpenVenueFile(aFileName, source, aMessages);
    } else if (ext == QLatin1String("dae")) {
        aRecombinable = true;
        read = ImportColladaFile(aFileName, source, aMessages);
    } else if (ext == QLatin1String("stl")) {
        aRecombinable = true;
        read = ImportStlFile(aFileName, source, aMessages);
    } else if (ext == QLatin1String("dxf")) {
        aRecombinable = true;
        read = ImportDxfFile(aFileName, source, aMessages);
    } else if (ext == QLatin1String("xar") || ext == QLatin1String("xfc")) {
        read = ImportEaseFile(aFileName, source, aMessages);
    } else {
        // Any extension not named above, or none at all, is tried as a text file with plane
        // sections.
        read = ImportPlanesIni(aFileName, source, aMessages);
    }
    // Decides by the planes and not by the result of the read, because RunMeshVenueImport returns
    // false after an accepted incomplete import. The warning does need the result, or a file
    // already reported would be reported twice.
    if (!source.Has_VenueItems()) {
        // a reader that read without an error but made nothing says so here
        if (read && aMessages != nullptr)
            aMessages->Tell_Warning(Format(ResStr(VenueStr::SVenueNoPlane), {QFileInfo(aFileName).fileName()}));
        return false;
    }
    // The old planes go only now, when there is something to put in their place.
    aVenue.Clear_VenueItems();
    aVenue.Take_VenueItems(source);
    return true;
}

bool OpenVenueFileDialog(bool aIsAdd, bool& aRecombinable, TKPVenue& aVenue, TKPVenueFileMessages* aMessages)
{
    TKPVenueFileDialogRequest r;
    // aIsAdd chooses nothing but the title. In both cases a successful read replaces what aVenue
    // holds.
    r.Title = ResStr(aIsAdd ? VenueStr::SVenueOpenAddTitle : VenueStr::SVenueOpenReplaceTitle);
    r.Filter = ResStr(VenueStr::SVenueOpenFilter);
    r.InitialDir = Read_VenueDir();
    r.FilterIndex = VenueOpenFilterIndex;
    const TKPVenueFileDialogHook& hook = dialogHook();
    if (!hook || !hook(r) || r.FileName.isEmpty()) return false;
    // Filter and folder are kept as soon as a file was chosen, even if reading it fails
    // afterwards.
    VenueOpenFilterIndex = r.FilterIndex;
    Write_VenueDir(QFileInfo(r.FileName).absolutePath() + QLatin1Char('/'));
    return OpenVenueFileByExt(r.FileName, aRecombinable, aVenue, aMessages);
}

bool ExportVenueFile(TKPVenueExportTypes aVenueExportType, bool aOnlyActive, TKPVenue& aVenue)
{
    // Kinds without a writer here are turned away before any dialog opens, with the same result as
    // a cancel. A failing face export throws instead of returning false.
    if (aVenueExportType != vex_EaseFace && aVenueExportType != vex_DXFLines) return false;
    const bool ease = aVenueExportType == vex_EaseFace;
    TKPVenueFileDialogRequest r;
    r.Save = true;
    r.Filter = ResStr(ease ? VenueStr::SEaseFaceFilter : VenueStr::SDXFLinesFilter);
    r.DefaultExt = ResStr(ease ? VenueStr::SEaseFaceExt : VenueStr::SDXFLinesExt);
    r.InitialDir = Read_VenueDir();
    const TKPVenueFileDialogHook& hook = dialogHook();
    if (!hook || !hook(r) || r.FileName.isEmpty()) return false;
    Write_VenueDir(QFileInfo(r.FileName).absolutePath() + QLatin1Char('/'));
    if (ease)
        ExportEaseFaces(r.FileName, aOnlyActive, aVenue);
    else
        ExportVenueDXF(r.FileName, aOnlyActive, aVenue);
    return true;
}

int32_t AddMeshTrianglePlanes(const TTriangles& aMesh, TKPAudienceTypes aAudienceType, TKPVenue& aVenue)
{
    const QString pattern = ResStr(VenueStr::SMeshPlaneName);
    // Makes room for all triangles at once, so a large mesh does not make the list grow step by
    // step.
    aVenue.Get_VenueItems().Set_Capacity(aVenue.Get_VenueItems().Count() + aMesh.Get_NumTriangles());
    int32_t refused = 0;
    for (int32_t i = 0; i < aMesh.Get_NumTriangles(); ++i) {
        PollEscape(i, PollInterval);
        TTriRec t;
        int32_t group = 0, index = 0;
        QString tag;
        aMesh.Get_TriCoord(i, t, group, index, tag);
        // One unacceptable corner is enough to leave the whole triangle out. It is counted and the
        // rest of the mesh goes on.
        if (!IsSaneImportPoint(t.P1) || !IsSaneImportPoint(t.P2) || !IsSaneImportPoint(t.P3)) {
            ++refused;
            continue;
        }
        aVenue.Add_ImportedVenueItemPoly(T3VectorVector{t[0], t[1], t[2]}, aAudienceType, group,
                                         Format(pattern, {index, tag}));
    }
    return refused;
}

void AddMeshTrianglePlanes(TTriangles& aMesh, TKPAudienceTypes aAudienceType, TKPVenue& aVenue)
{
    // as_const picks the overload that does the work and returns the count; without it the call
    // would resolve to this function itself, which returns nothing.
    const int32_t refused = AddMeshTrianglePlanes(std::as_const(aMesh), aAudienceType, aVenue);
    aMesh.Skipped().Add(Format(ResStr(VenueStr::SVenueFarCorners), {MaxImportCoordinate / 1000}), refused);
}

bool ImportColladaFile(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages)
{
    // The triangles arrive without an audience, unlike those of ImportStlFile, which are seated.
    return RunMeshVenueImport(
        aFileName, aVenue, kpa_NoAudience,
        [&](TKPVenue&, TTriangles& aMesh) { Load_ColladaTriangles(aFileName, aMesh); }, aMessages);
}

bool ImportStlFile(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages)
{
    return RunMeshVenueImport(aFileName, aVenue, kpa_Seated, [&](TKPVenue&, TTriangles& aMesh) {
        bool isText = false;
        const QString head = StlFileHead(aFileName, isText);
        // a file without triangles is told as empty by the caller
        if (isText && STL_IsAscii(head))
            STL_ReadAscii(aFileName, aMesh);
        else
            STL_ReadBinary(aFileName, aMesh);
    }, aMessages);
}
