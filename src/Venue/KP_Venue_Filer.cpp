#include "KP_Venue_Filer.h"

#include "KP_Filer.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemWall.h"
#include "KP_VerticesOld.h"
#include "Platform/MsgBox.h"
#include "Platform/Stream.h"
#include "Platform/codecs/ZipArchive.h"
#include "Speakers_ResStr.h"
#include "Venue_ResStr.h"
#include "W_Files.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Stream_Utils.h"
#include "W_Strings.h"

#include <QFileInfo>

namespace {

constexpr int32_t RecordVersion = 5;
constexpr int32_t FileBlockVersion = 2;
/// Escape is polled after every this many records.
constexpr int32_t PollInterval = 50;
/// The smallest a stored record can be: the reserved integer before it, its
/// tag, the reserved integer, three enumerations, four corners and a name length.
constexpr int64_t MinRecordBytes = 4 + 4 + 4 + 3 * 4 + 4 * 3 * 8 + 4;
/// An entry beyond this is refused before it is unpacked.
constexpr int64_t MaxEntrySize = int64_t(256) << 20;

void PollEscape(int32_t i)
{
    if (i % PollInterval == 0 && IsEscapePressed()) throw EKTAbort();
}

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

void TKPVenueItemStreamObj::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(RecordVersion);
    S.WriteInt(0);
    S.WriteType(FEditMode);
    S.WriteType(FAudienceType);
    S.WriteType(FUnits);
    TQuadRec q;
    FVertices.GetFirstQuad(q);
    for (int i = 0; i < 4; ++i) S.Write3Vector(q[i]);
    S.WriteString(FNameStr);
    FVertices.StreamWriter(S);
    S.WriteInt(FGroupIndex);
    WriteVenuePicture(FVenuePicCtrl, HasBitmap() ? FBitmap.get() : nullptr, FBitmapName, S);
    S.WriteType(FVenueItemType);
    S.WriteEnd();
}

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
    if (version <= 1) FVertices.SetFromQuad(q);
    FVertices.ConvertUnits_Vertices(UnitType, FUnits);
    if (version <= 4) FVenueItemType = vit_Polygon;
}

// ---------------------------------------------------------------- planes into a list

void TKPVenueItemListTarget::Add_ImportedVenueItemQuad(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                       const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                       const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                       int32_t aGroupIndex, const QString& aAnnotation)
{
    auto quad = std::make_unique<TKPVenueItemQuad>(aAudienceType, aGroupIndex, aAnnotation, false);
    TKPVenueItemQuad* q = quad.get();
    FItems.Add(std::move(quad));
    const int32_t side = q->SetVerticesToQuad(aVertices);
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
    p->Set_DataScale(FScale);
    p->Setup(false);
}

void TKPVenueItemListTarget::Add_ImportedVenueItemWall(const T3VectorVector& aVertices, const QImage* aBitmap,
                                                       const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                                       const QString& aBitmapName, TKPAudienceTypes aAudienceType,
                                                       int32_t aGroupIndex, const QString& aAnnotation)
{
    auto wall = std::make_unique<TKPVenueItemWall>(aAudienceType, aGroupIndex, aAnnotation, false);
    TKPVenueItemWall* w = wall.get();
    FItems.Add(std::move(wall));
    w->SetVerticesToWall(aVertices);
    w->Picture_SetParam_Import(aBitmap, aVenuePicCtrl, 0, aBitmapName);
    w->Set_DataScale(FScale);
    w->Setup(false);
}

// ---------------------------------------------------------------- the block stream

void WriteVenueBlocks(TWStreamer& S, const TKPVenueItemStreamList& aRecords)
{
    S.WritePrincipalFileVersion();
    S.WriteBegin(FileBlockVersion);
    S.WritePrgVersion(ResStr(VenueStr::SVenueFileVersion));
    S.WriteInt(aRecords.Count());
    for (int32_t i = 0; i < aRecords.Count(); ++i) {
        S.WriteInt(0);
        aRecords.Get(i)->StreamWriter(S);
        PollEscape(i);
    }
    S.WriteBoolean(false);
    S.WriteEnd();
}

void ReadVenueBlocks(TWStreamer& S, TKPVenueItemStreamList& aRecords, bool& aIsNewer)
{
    try {
        if (!S.ReadPrincipalFileVersion(false)) throw ForeignFile();
        S.ReadBegin(FileBlockVersion);
        TFileVersionRec version;
        if (!S.ReadPrgVersion(ResStr(VenueStr::SVenueFileVersion), version)) throw ForeignFile();
        int32_t n = 0;
        S.ReadInt(n);
        S.CheckReadCount(n, MinRecordBytes);
        for (int32_t i = 0; i < n; ++i) {
            int32_t reserved = 0;
            S.ReadInt(reserved);
            auto record = std::make_unique<TKPVenueItemStreamObj>();
            record->StreamReader(S);
            aRecords.Add(std::move(record));
            PollEscape(i);
        }
        bool flag = false;
        S.ReadBoolean(flag, 2);
        S.ReadEnd();
    } catch (...) {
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
    WriteVenueBlocks(*S, aRecords);
    const QByteArray data(S->Memory(), static_cast<qsizetype>(S->Size()));
    // the entry carries the file's own name, never the folders above it
    zip.AddDeflated(QFileInfo(aFileName).fileName(), data);
    zip.Commit();
}

void ReadVenueZip(const QString& aFileName, TKPVenueItemStreamList& aRecords, bool& aIsNewer)
{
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
        TKPVenueItemStreamList records;
        for (size_t i = 0; i < aVenueItems.size(); ++i) {
            auto record = std::make_unique<TKPVenueItemStreamObj>();
            record->Set_Params(*aVenueItems[i]);
            records.Add(std::move(record));
            PollEscape(static_cast<int32_t>(i));
        }
        WriteVenueZip(aFileName, records);
        return true;
    } catch (const Exception& e) {
        MsgDlgUnableToSave(e.Message());
    } catch (const std::exception& e) {
        MsgDlgUnableToSave(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool OpenVenueFile(const QString& aFileName, TKPVenueFileTarget& aTarget)
{
    TWaitScope wait;
    try {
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
            PollEscape(i);
        }
        if (isNewer) MessageDlg(MsgNewerFileVersion(), mtInformation, MsgBtn(mbOK));
        return true;
    } catch (const Exception& e) {
        MsgDlgUnableToOpen(aFileName, e.Message());
    } catch (const std::exception& e) {
        MsgDlgUnableToOpen(aFileName, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// ---------------------------------------------------------------- dialogs

namespace {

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
    Write_VenueDir(QFileInfo(name).absolutePath() + QLatin1Char('/'));
    aFileName = name;
    return true;
}

bool ExecuteOpenVenueFileDialog(QString& aFileName)
{
    return runDialog(false, aFileName);
}

bool OpenVenueFile(const QString& aFileName, TKPVenue& aVenue)
{
    TKPVenueItemListTarget target(aVenue.Get_VenueItems(), aVenue.Get_DataScale());
    return OpenVenueFile(aFileName, target);
}

bool Import_SaveFile(const std::vector<TKPVenueItemBase*>& aVenueItems)
{
    QString fileName;
    if (!ExecuteSaveVenueFileDialog(fileName)) return false;
    return SaveVenueFile(fileName, aVenueItems);
}
