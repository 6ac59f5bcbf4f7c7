/*
 * Carries loudspeaker systems through a binary stream, wrapped either as a clipboard image or as a
 * file; both wrappers share one pair of routines for the systems block. A read empties FSystems,
 * checks the magic, fills the list and then renames clashing systems against those passed in.
 * After that the caller can shift the systems, test for collisions and finally call Transfer. The
 * reader and the writer of a pair must keep the same order of fields and nested blocks.
 */
#include "KP_SpeakerClipboard.h"

#include "App_ResStr.h"
#include "KP_Database.h"
#include "KP_Filer.h"
#include "KP_System_Base.h"
#include "KP_Systems_Factory.h"
#include "Platform/Exception.h"
#include "Speakers_ResStr.h"
#include "W_Files.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// One number serves the image, the file and the systems block alike, so raising it changes all
// three at once.
constexpr int32_t SpeakerClipVersion = 1;
/// The least one stored system takes: its ID's length, its kind and a block tag.
constexpr int64_t MinSpeakerEntryBytes = 12;

/// Where the last run of digits of the name ends (0 without digits).
int SpeakerNameDigitsEnd(const QString& aName)
{
    // Only ASCII digits count. For "Array 12 left" the scan stops at 8, just behind the 2, and
    // Rename_Duplicates takes " left" from there.
    int end = static_cast<int>(aName.size());
    while (end > 0 && !(aName.at(end - 1) >= QLatin1Char('0') && aName.at(end - 1) <= QLatin1Char('9'))) --end;
    return end;
}

} // namespace

// Process IDs differ between instances that run at the same time, which the comparison in
// ReadImage relies on.
int64_t SpeakerClipInstance() { return static_cast<int64_t>(QCoreApplication::applicationPid()); }

// Constructor and destructor are defined here, where TKPSystemBase is a complete type; the header
// only forward-declares it, and FSystems has to destroy such objects.
TKPSpeakerClipboardList::TKPSpeakerClipboardList() = default;
TKPSpeakerClipboardList::~TKPSpeakerClipboardList() = default;

// ================================================================ the systems block

int32_t TKPSpeakerClipboardList::CountWritten(const TList& aSystems) const
{
    // Has to apply the same test as the loop in Write_SystemsBlock: the reader goes by this count,
    // and one too many would make it read past the last system.
    if (FWriteAll) return aSystems.Count();
    int32_t n = 0;
    for (int32_t i = 0; i < aSystems.Count(); ++i)
        if (aSystems.Get<TKPSystemBase>(i)->Get_IsSelected()) ++n;
    return n;
}

void TKPSpeakerClipboardList::Write_SystemsBlock(TWStreamer& S, TKPDataBase& aDatabase, const TList& aSystems) const
{
    S.WriteBegin(SpeakerClipVersion);
    S.WriteString(aDatabase.Get_VersionStr());
    S.WriteInt(CountWritten(aSystems));
    for (int32_t i = 0; i < aSystems.Count(); ++i) {
        auto* sys = aSystems.Get<TKPSystemBase>(i);
        if (!FWriteAll && !sys->Get_IsSelected()) continue;
        // ID and kind precede the system's own block because the reader needs both to make the
        // object that then reads that block.
        S.WriteString(sys->Get_ProtoType_IDStr());
        S.WriteType(sys->Get_SystemType());
        sys->StreamWriter(S, false);
    }
    S.WriteEnd();
}

void TKPSpeakerClipboardList::Read_SystemsBlock(TWStreamer& S, TKPDataBase& aDatabase)
{
    // Read into a list of its own: a damaged block leaves no half-read system behind.
    TObjListOf<TKPSystemBase> read;
    S.ReadBegin(SpeakerClipVersion);
    QString versionStr;
    S.ReadString(versionStr);
    aDatabase.Check_VersionStr(versionStr);
    int32_t n = 0;
    S.ReadInt(n);
    // Tested before the loop, so that a damaged count is caught before any system is made; 1000
    // systems, for example, stand for at least 12000 bytes.
    S.CheckReadCount(n, MinSpeakerEntryBytes);
    std::vector<bool> known;
    for (int32_t i = 0; i < n; ++i) {
        QString id;
        S.ReadString(id);
        uint32_t kind = 0;
        S.ReadCardinal(kind);
        known.push_back(aDatabase.Get_ProtoType(id) != nullptr);
        std::unique_ptr<TKPSystemBase> sys = NewStoredSystemOfKind(kind, id, aDatabase);
        TKPSystemBase* p = sys.get();
        // The list owns the system before the system reads its block; if StreamReader raises, the
        // list destroys it along with the others.
        read.Add(std::move(sys));
        // An unknown product is read as well, since its bytes must be passed to reach the next
        // entry.
        p->StreamReader(S);
    }
    S.ReadEnd();
    // A product this database does not know came back as a stand-in (the
    // factory told the user): it stays out.
    for (int32_t i = 0; i < read.Count(); ++i)
        if (known[static_cast<size_t>(i)]) {
            FSystems.TObjList::Add(read.Get(i));
            read.Put(i, nullptr);
        }
}

// ================================================================ the two envelopes

void TKPSpeakerClipboardList::WriteImage(TWStreamer& S, TKPDataBase& aDatabase, const TList& aSystems,
                                         int64_t aInstance) const
{
    S.WriteFileVersion(ResStr(AppStr::SSpeakerClipMagic));
    S.WriteBegin(SpeakerClipVersion);
    S.WriteInt64(aInstance);
    Write_SystemsBlock(S, aDatabase, aSystems);
    S.WriteEnd();
}

void TKPSpeakerClipboardList::ReadImage(TWStreamer& S, TKPDataBase& aDatabase, const TList& aSystemsExisting)
{
    FSystems.Clear();
    FIsOtherInstance = false;
    if (!S.ReadFileVersion(ResStr(AppStr::SSpeakerClipMagic), false))
        throw Exception(ResStr(AppStr::SSpeakerRecordsIncompatible));
    S.ReadBegin(SpeakerClipVersion);
    int64_t instance = SpeakerClipInstance();
    S.ReadInt64(instance);
    // True only when another process wrote the image; pasting one's own copy gives false.
    FIsOtherInstance = instance != SpeakerClipInstance();
    Read_SystemsBlock(S, aDatabase);
    S.ReadEnd();
    // Names change only after the closing ReadEnd, so an image cut short raises before any
    // renaming.
    Rename_Duplicates(aSystemsExisting);
}

void TKPSpeakerClipboardList::WriteFileContent(TWStreamer& S, TKPDataBase& aDatabase, const TList& aSystems) const
{
    S.WritePrincipalFileVersion();
    S.WriteBegin(SpeakerClipVersion);
    S.WriteFileVersion(ResStr(AppStr::SSpeakerClipMagic));
    // This inner block plays the part of the image's outer one but holds no instance, so
    // ReadFileContent must not look for one.
    S.WriteBegin(SpeakerClipVersion);
    Write_SystemsBlock(S, aDatabase, aSystems);
    S.WriteEnd();
    S.WriteEnd();
}

void TKPSpeakerClipboardList::ReadFileContent(TWStreamer& S, TKPDataBase& aDatabase, const TList& aSystemsExisting)
{
    FSystems.Clear();
    if (!S.ReadPrincipalFileVersion(false)) throw EFileVersion(ResStr(SpkStr::SFileOtherProgram));
    S.ReadBegin(SpeakerClipVersion);
    if (!S.ReadFileVersion(ResStr(AppStr::SSpeakerClipMagic), false))
        throw Exception(ResStr(AppStr::SSpeakerRecordsIncompatible));
    S.ReadBegin(SpeakerClipVersion);
    try {
        Read_SystemsBlock(S, aDatabase);
        S.ReadEnd();
        S.ReadEnd();
    } catch (...) {
        // Read_SystemsBlock may have filled the list before one of the two ReadEnd calls raises,
        // hence the clearing here.
        FSystems.Clear();
        throw;
    }
    Rename_Duplicates(aSystemsExisting);
}

void TKPSpeakerClipboardList::WriteToClipboard(TKPDataBase& aDatabase, const TList& aSystems) const
{
    auto S = TWStreamer::Create_Memory();
    WriteImage(*S, aDatabase, aSystems, SpeakerClipInstance());
    auto* memory = dynamic_cast<TMemoryStream*>(&S->Get_Stream());
    if (memory == nullptr) throw EKTSystem(1560);
    StreamToClipboard(SpeakerClipboardFormat, QString(), *memory);
}

bool TKPSpeakerClipboardList::ReadFromClipboard(TKPDataBase& aDatabase, const TList& aSystemsExisting)
{
    FSystems.Clear();
    FIsOtherInstance = false;
    TMemoryStream data;
    if (!ClipboardToStream(SpeakerClipboardFormat, data)) return false;
    // The streamer works on data, which is declared first and therefore outlives it.
    auto S = TWStreamer::Create_Memory(&data);
    S->Reset();
    try {
        ReadImage(*S, aDatabase, aSystemsExisting);
    } catch (...) {
        FSystems.Clear();
        throw;
    }
    return FSystems.Count() > 0;
}

void TKPSpeakerClipboardList::WriteToFile(TKPDataBase& aDatabase, const TList& aSystems,
                                          const QString& aFilename) const
{
    auto S = TWStreamer::Create_SaveFile(aFilename);
    WriteFileContent(*S, aDatabase, aSystems);
    S->CloseFile();
}

void TKPSpeakerClipboardList::ReadFromFile(TKPDataBase& aDatabase, const TList& aSystemsExisting,
                                           const QString& aFilename)
{
    FSystems.Clear();
    auto S = TWStreamer::Create_OpenFile(aFilename, false);
    ReadFileContent(*S, aDatabase, aSystemsExisting);
}

// ================================================================ names, places, hand-over

void TKPSpeakerClipboardList::Rename_Duplicates(const TList& aSystemsExisting)
{
    // Kind and name must both match: a "Left 1" of one kind beside a "Left 1" of another is no
    // clash and keeps its name.
    auto clashes = [&aSystemsExisting](const TKPSystemBase& aIncoming) {
        for (int32_t e = 0; e < aSystemsExisting.Count(); ++e) {
            const auto* existing = aSystemsExisting.Get<TKPSystemBase>(e);
            if (existing->Get_SystemType() == aIncoming.Get_SystemType() &&
                SameTextStr(aIncoming.Get_NameStr(), existing->Get_NameStr()))
                return true;
        }
        return false;
    };
    // the names in use: the project's, and those the incoming systems keep or get
    QStringList taken;
    for (int32_t e = 0; e < aSystemsExisting.Count(); ++e) taken.append(aSystemsExisting.Get<TKPSystemBase>(e)->Get_NameStr());
    std::vector<bool> renamed(size_t(FSystems.Count()), false);
    for (int32_t p = 0; p < FSystems.Count(); ++p) {
        // The kept names are gathered before any new one is chosen. With "Left 1" in the project
        // and "Left 1" and "Left 2" coming in, "Left 2" is already taken, so the first becomes
        // "Left 3".
        renamed[size_t(p)] = clashes(*FSystems.Get(p));
        if (!renamed[size_t(p)]) taken.append(FSystems.Get(p)->Get_NameStr());
    }
    for (int32_t p = 0; p < FSystems.Count(); ++p) {
        if (!renamed[size_t(p)]) continue;
        TKPSystemBase* incoming = FSystems.Get(p);
        const QString name = incoming->Get_NameStr();
        QString head, tail;
        int32_t k = 0;
        if (SplitTrailingInt(name, head, k)) {
            // What follows the number stays: "Array 1 left" gives "Array 2 left".
            tail = name.mid(SpeakerNameDigitsEnd(name));
            ++k;
        } else {
            // the unnumbered one counts as the first: "Main L" gives "Main L 2"
            head = name.trimmed() + QLatin1Char(' ');
            k = 2;
        }
        // Here the kind is ignored: a name held by a system of any kind is passed over. Each new
        // name joins taken at once, so two incoming "Left 1" get different numbers.
        QString fresh = head + QString::number(k) + tail;
        while (taken.contains(fresh, Qt::CaseInsensitive) && k < INT32_MAX) fresh = head + QString::number(++k) + tail;
        incoming->Set_NameStr(fresh);
        taken.append(fresh);
    }
}

bool TKPSpeakerClipboardList::Check_Collision(const TList& aSystemsExisting) const
{
    for (int32_t i = 0; i < FSystems.Count(); ++i) {
        const TKPSystemBase* incoming = FSystems.Get(i);
        // The list given may hold the very object being tested; a system does not collide with
        // itself.
        const TKPSystemBase* at = FindSystemAtPosition(aSystemsExisting, incoming->Get_Position().P);
        if (at != nullptr && at != incoming) return true;
    }
    return false;
}

void TKPSpeakerClipboardList::Speakers_ShiftRot(const T3Vector& aOffset, double aRot)
{
    ShiftRotSystems(aOffset, aRot, FSystems);
}

void TKPSpeakerClipboardList::Transfer(TObjList& aSystems)
{
    // in the order of the image, as they were in the project they came from
    while (FSystems.Count() > 0) {
        TKPSystemBase* sys = FSystems.Get(0);
        sys->Set_IsSelected(true);
        aSystems.Add(sys);
        FSystems.Delete(0);
    }
}

// ================================================================ the save dialog

bool Execute_SpeakerBinSaveDialog(QString& aFileName)
{
    TKPFileDialogRequest r;
    r.Kind = kfd_SaveFile;
    r.Filter = ResStr(AppStr::SSpeakerBinFilter);
    r.FilterIndex = 1;
    r.DefaultExt = ResStr(AppStr::SSpeakerBinExt);
    r.InitialDir = Read_SpeakerDir();
    if (!RunKPFileDialog(r)) return false;
    aFileName = r.FileName;
    Write_SpeakerDir(QFileInfo(aFileName).absolutePath() + QLatin1Char('/'));
    return true;
}
