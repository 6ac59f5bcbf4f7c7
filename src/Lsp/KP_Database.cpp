/*
 * Loads the loudspeaker database and answers lookups on it. Get_DatabaseText() picks the XML
 * source, ReadFromXML() turns it into documents, series and prototypes, and the Create_ methods
 * then load the data files the documents name and attach them to the prototypes. Load_Database()
 * runs these steps in their required order; a failing step empties the database, while a single
 * bad data file is noted in FMsgStrs and skipped. File names are matched without regard to case
 * inside the program folder, through a cache of folder listings. The rest builds the speaker list
 * with its thumbnails and finds the systems a speaker can be part of.
 */
#include "KP_Database.h"

#include "Platform/IniFile.h"
#include "KP_BallonData.h"
#include "KP_CaseData.h"
#include "KP_DataFile_Utils.h"
#include "KP_DirData.h"
#include "KP_Filer.h"
#include "KP_NFBData.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_ReadXML.h"
#include "KP_Setups.h"
#include "Lsp_ResStr.h"
#include "Speakers_ResStr.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_ProcsForms.h"
#include "W_ResStr.h"
#include "W_Strings.h"
#include "W_XML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>
#include <new>

namespace {

const QString CRLF3 = QStringLiteral("\r\n\r\n\r\n");

/// The update information lies on the maker's update server under this path.
const char* const DefaultUpdatingURL = "https://update.sonaplan.example/software-update/kp1/ORVA_KP1_Updating.xml";

// A static inside the function is set up on first use, so the path is ready whenever it is first
// asked for.
QString& ResourcePath()
{
    static QString path = DatabaseResourceName;
    return path;
}

/// The folder listings looked at while names are matched without regard to case.
using TListingCache = QHash<QString, QStringList>;

// Returns a reference either into the cache or to aScratch. It holds until the cache next changes
// or aScratch is refilled, so the caller must finish with it before asking for another folder.
const QStringList& FolderEntries(const QString& aFolder, TListingCache* aCache, QStringList& aScratch)
{
    if (aCache != nullptr) {
        auto it = aCache->find(aFolder);
        if (it != aCache->end()) return *it;
    }
    // Sorted by name, so that among entries differing only in case the same one is picked each
    // time.
    aScratch = QDir(aFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                       QDir::Name);
    if (aCache == nullptr) return aScratch;
    return *aCache->insert(aFolder, aScratch);
}

// Finds the real spelling of a path. With "Data/ABC.DIR" asked for and "data/Abc.dir" on disk,
// each part is matched in turn and aFound gets the spelling on disk. On failure aFound is left
// untouched.
bool ResolvePath(const QString& aPath, TListingCache* aCache, QString& aFound)
{
    const QString base = GetExeFolder();
    QString path = aPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A path that does not begin with the program folder is taken exactly as spelled, without case
    // matching.
    if (!path.startsWith(base)) {
        if (!QFileInfo::exists(path)) return false;
        aFound = path;
        return true;
    }
    // Empty parts are dropped, so doubled slashes do no harm; a closing slash is lost too and is
    // put back at the end.
    const QStringList parts = path.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part == QLatin1String("..")) return false;   // never outside the program folder
    // The exact spelling is tried first, which saves listing any folder in the usual case.
    if (QFileInfo::exists(path)) {
        aFound = path;
        return true;
    }
    // Names are appended straight to this, so the base has to end in a slash.
    QString current = base;
    QStringList scratch;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == QLatin1String(".")) continue;
        QString candidate = current + part;
        // A folder is listed only when the part does not exist as spelled.
        if (!QFileInfo::exists(candidate)) {
            const QStringList& entries = FolderEntries(current, aCache, scratch);
            const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (match == entries.end()) return false;
            candidate = current + *match;
        }
        // Every part but the last gets a slash, as the next name is appended to it.
        current = (i + 1 < parts.size()) ? candidate + QLatin1Char('/') : candidate;
    }
    if (path.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/'))) current += QLatin1Char('/');
    aFound = current;
    return true;
}

/// The whole text of a database source, which must be UTF-8 without binary
/// zeros (a byte-order mark is dropped).
QString ReadSourceText(QFile& aFile, const QString& aName)
{
    if (!aFile.open(QIODevice::ReadOnly)) throw Exception(aFile.errorString() + QStringLiteral(": ") + aName);
    // Checked before reading, so an oversized file is never pulled into memory; it is reported
    // with the same message as a file that is not text.
    if (aFile.size() > MaxReadFileSize) throw Exception(Format(ResStr(LspStr::SNotUTF8Text), {aName}));
    const QByteArray data = aFile.readAll();
    // readAll() returns what it got even when reading broke off, so the error state has to be
    // asked for separately.
    if (aFile.error() != QFileDevice::NoError) throw Exception(aFile.errorString() + QStringLiteral(": ") + aName);
    if (data.contains('\0')) throw Exception(Format(ResStr(LspStr::SNotUTF8Text), {aName}));
    // Stateless makes a character cut off at the end of the data count as an error, instead of
    // being held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(data);
    if (decoder.hasError()) throw Exception(Format(ResStr(LspStr::SNotUTF8Text), {aName}));
    return text;
}

QString ReadSourceFile(const QString& aFileName)
{
    QFile f(aFileName);
    return ReadSourceText(f, aFileName);
}

/// The picture drawn into a cell of the list's background colour.
QImage NewCell(const TKPImageList& aList)
{
    // At least 1 x 1, since a QImage of size zero is null and cannot be painted on.
    QImage cell(std::max(1, aList.Width()), std::max(1, aList.Height()), QImage::Format_RGB32);
    cell.fill(ColorToQColor(BackgroundColor()));
    return cell;
}

/// The rectangle of a picture of size w x h fitted into the cell with its
/// aspect ratio kept, centred.
QRect FitIntoCell(const QImage& aCell, int w, int h)
{
    if (w <= 0 || h <= 0) return {};
    // The smaller ratio decides. A 200 x 100 picture in a 48 x 48 cell gives min(0.24, 0.48) =
    // 0.24, so 48 x 24 at position (0, 12).
    const double s = std::min(double(aCell.width()) / w, double(aCell.height()) / h);
    const int fw = static_cast<int>(RoundHalfEven(w * s)), fh = static_cast<int>(RoundHalfEven(h * s));
    return {(aCell.width() - fw) / 2, (aCell.height() - fh) / 2, fw, fh};
}

void DrawInto(QImage& aCell, const QImage& aPicture, const QRect& aTarget)
{
    // FitIntoCell() gives an empty rectangle for an empty picture, and also for one so flat that a
    // side rounds to 0; the cell then keeps its plain background.
    if (aTarget.isEmpty()) return;
    QPainter p(&aCell);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(aTarget, aPicture);
}

/// A speaker prototype, or nil.
const TKPProtoSpeaker* AsSpeaker(const TKPPrototype* aPT) { return dynamic_cast<const TKPProtoSpeaker*>(aPT); }

// Returns the first match in list order, or null. Where several items fit, their order in the list
// decides.
template <typename T, typename F>
T* FindIn(const TObjList& aList, F aPredicate)
{
    for (int32_t i = 0; i < aList.Count(); ++i) {
        T* item = aList.Get<T>(i);
        if (aPredicate(item)) return item;
    }
    return nullptr;
}

// Finding an item for the ID is not enough: it must also have its speaker. The array and combi
// versions below follow the same rule.
bool ClusterHolds(const TKPProtoLynCluster* aCluster, const QString& aBaseID)
{
    const TKPProtoLynArrayItem* item = aCluster->Get_ProtoTypeItem_Speaker(aBaseID);
    return item != nullptr && item->Get_Speaker() != nullptr;
}

bool ArrayHolds(const TKPProtoLynArray* aArray, const QString& aBaseID)
{
    const TKPProtoLynArrayItem* item = aArray->Get_ProtoTypeItem_Speaker(aBaseID);
    return item != nullptr && item->Get_Speaker() != nullptr;
}

bool CombiHolds(const TKPProtoCombiArray* aCombi, const QString& aBaseID)
{
    const TKPProtoCombiArrayItem* item = aCombi->Get_ProtoTypeItem_Speaker(aBaseID);
    return item != nullptr && item->Get_Speaker() != nullptr;
}

// A cardio sub is asked for the speaker directly, with no item in between.
bool CardioHolds(const TKPProtoCardioSub* aCardio, const QString& aBaseID)
{
    return aCardio->Get_ProtoType_Speaker(aBaseID) != nullptr;
}

} // namespace

// ================================================================ sources

QString Get_DatabaseResourcePath() { return ResourcePath(); }
// Takes effect the next time Get_DatabaseText() gets as far as the resource; a database already
// loaded does not change.
void Set_DatabaseResourcePath(const QString& aPath) { ResourcePath() = aPath; }

// Names may come with backslashes, as in the database text; the result has slashes throughout.
QString ProgramPath(const QString& aName)
{
    return BackslashToSlash(JoinPath(GetExeFolder(), aName));
}

// Works without a cache, so every call sees the folders as they are now.
bool ResolveProgramPath(const QString& aPath, QString& aFound)
{
    return ResolvePath(aPath, nullptr, aFound);
}

// Tries three sources in turn: the XML files in the KP_Lsp folder, the single file KP_Lsp.xml,
// then the resource. The first one present is used. If it cannot be read the exception goes to the
// caller, and the next source is not tried.
QString Get_DatabaseText()
{
    QString folder;
    if (ResolveProgramPath(ProgramPath(QStringLiteral("KP_Lsp\\")), folder) && QFileInfo(folder).isDir()) {
        QStringList files;
        ListFilesByExt(folder, folder, QStringLiteral("xml"), files);
        // The listing order of the file system is not defined here: the
        // files are taken in the order of their names, case ignored.
        std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
            // The full path breaks ties between names that are equal apart from case, so the order
            // is the same on every run.
            const int c = QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
        if (!files.isEmpty()) {
            // The files are fragments that get a common root here. None may contain the closing
            // Database tag itself, because ReadFromXML() cuts the text at the first one and would
            // drop the files after it.
            QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + CRLF3 +
                           QStringLiteral("<Database Version=\"500\">") + CRLF3;
            // room for every file at once (a UTF-8 file has at most as many
            // characters as bytes), not regrown file by file
            qint64 bytes = text.size() + 16;
            for (const QString& f : files) bytes += QFileInfo(f).size() + CRLF3.size();
            // Above the limit nothing is reserved and the text grows as needed; the reservation
            // saves copying and does not limit the size.
            if (bytes < MaxReadFileSize) text.reserve(qsizetype(bytes));
            for (const QString& f : files) {
                text += ReadSourceFile(f);
                text += CRLF3;
            }
            text += QStringLiteral("</Database>");
            // Applies to the whole text, not just to file names, so no attribute keeps a
            // backslash.
            text.replace(QLatin1Char('\\'), QLatin1Char('/'));
            return text;
        }
    }
    QString single;
    // Returned as written; ProgramPath() converts the separators later, when a file name is used.
    if (ResolveProgramPath(ProgramPath(QStringLiteral("KP_Lsp.xml")), single) && QFileInfo(single).isFile())
        return ReadSourceFile(single);
    QFile resource(Get_DatabaseResourcePath());
    if (resource.exists()) {
        QString text = ReadSourceText(resource, Get_DatabaseResourcePath());
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return text;
    }
    throw Exception(ResStr(LspStr::SDatabaseMissing));
}

// Reads the database text into a temporary object and returns an empty string on success, else the
// message. Setups and data files are not looked at, so an empty string says nothing about them.
QString TestReadDatabase()
{
    try {
        TKPDataBase db;
        db.ReadFromXML(Get_DatabaseText());
        return QString();
    } catch (const Exception& E) {
        return Format(ResStr(LspStr::SProblemReadingDatabase), {E.Message()});
    } catch (const std::bad_alloc&) {
        return Format(ResStr(LspStr::SProblemReadingDatabase), {QStringLiteral("Out of memory")});
    }
}

// ================================================================ picture list and speaker list

int32_t TKPImageList::Add(const QImage& aImage)
{
    // The returned index is what series and speakers keep as their FImageListIndex.
    FImages.push_back(aImage);
    return Count() - 1;
}

void TKPSpeakerListItems::EndUpdate()
{
    // OnChange fires when the count reaches 0: from 2, the first call is silent and the second
    // reports. A call with the count already at 0 does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && OnChange) OnChange();
}

// Neither this nor AddObject() reports a change; the closing EndUpdate() does, so changes belong
// inside an update bracket.
void TKPSpeakerListItems::Clear() { FLines.clear(); }

void TKPSpeakerListItems::AddObject(const QString& aText, TKPProtoSpeaker* aObject)
{
    FLines.push_back({aText, aObject});
}

// ================================================================ database

struct TKPDataBase::TPathCache
{
    // Holds folder listings as first seen. A file added later is still found by its exact name,
    // but by another case only after ClearAll() has emptied the cache.
    TListingCache Listings;
};

// The lists made here live as long as the database; ClearAll() empties them without replacing
// them. The update address is stored as hexadecimal text because Read_UpdatingURL() decodes it
// from that form.
TKPDataBase::TKPDataBase()
    : FDirDataList(std::make_unique<TKPDirDataList>()),
      FBallonDataList(std::make_unique<TKPBallonDataList>()),
      FNFBDataList(std::make_unique<TKPNFBDataList>()),
      FCaseEdgeDataList(std::make_unique<TKPCaseEdgeDataList>()),
      FCaseFaceDataList(std::make_unique<TKPCaseFaceDataList>()),
      FSetups(std::make_unique<TKPSetups>()),
      FUpdatingURLHex(QString::fromLatin1(QByteArray(DefaultUpdatingURL).toHex().toUpper())),
      FPathCache(std::make_unique<TPathCache>())
{
}

TKPDataBase::~TKPDataBase()
{
    // Prototypes refer to data sets, documents and one another: free the
    // referring objects first.
    FSpeakers.Clear();
    FAccessoirs.Clear();
    FLynArrays.Clear();
    FLynClusters.Clear();
    FKdArrays.Clear();
    FWxmArrays.Clear();
    FCombiArrays.Clear();
    FCardioSubs.Clear();
}

// Does not ask whether prototypes are in use; callers must have done so. The load result,
// FLoadMessages and FSetupsMessage are left alone, so a failed load can clear the data and still
// report why.
void TKPDataBase::ClearAll()
{
    FVersionStr.clear();
    // Containers before their members, so no member is freed while a list
    // that refers to it still exists.
    FCardioSubs.Clear();
    FCombiArrays.Clear();
    FWxmArrays.Clear();
    FKdArrays.Clear();
    FLynClusters.Clear();
    FLynArrays.Clear();
    FAccessoirs.Clear();
    FSpeakers.Clear();
    // The data sets go after the prototypes they were attached to.
    FDirDataList->Clear();
    FBallonDataList->Clear();
    FNFBDataList->Clear();
    FCaseEdgeDataList->Clear();
    FCaseFaceDataList->Clear();
    FSeriesDatabase.Clear();
    FDocuments.Clear();
    FDefSpeakerSetting.Clear();
    FSetups->Clear();
    FMsgStrs.clear();
    // Keyed by the addresses of member items that are now gone; a new item could get an old
    // address and pick up its values.
    FMemberValues.clear();
    FPathCache->Listings.clear();
}

// The guarded form of ClearAll(): it throws before anything is touched, so prototypes in use stay
// valid.
void TKPDataBase::Clear()
{
    if (PrototypesInUse()) throw Exception(ResStr(LspStr::SDatabaseInUse));
    ClearAll();
}

// Const for the caller, though it may add folder listings to the cache.
bool TKPDataBase::Resolve(const QString& aPath, QString& aFound) const
{
    return ResolvePath(aPath, &FPathCache->Listings, aFound);
}

// Replaces the whole content. If parsing or a reader throws, what was read so far remains;
// Load_Database() clears it in that case.
void TKPDataBase::ReadFromXML(const QString& XMLScript)
{
    Clear();
    QString text = XMLScript;
    const QString endTag = QStringLiteral("</Database>");
    const qsizetype end = text.indexOf(endTag);
    // Text after the first closing root tag is dropped before parsing.
    if (end >= 0) text.truncate(end + endTag.size());
    QByteArray utf8 = text.toUtf8();

    // parsed in place: the document lives no longer than the bytes
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(utf8.data(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8);
    if (parsed.status == pugi::status_no_document_element) throw Exception(ResStr(WStr::SXmlMissingRoot));
    if (!parsed) {
        // the line in the text as read (parsing has rewritten the bytes)
        utf8 = text.toUtf8();
        // The parser reports its position in bytes, so lines are counted in the UTF-8 data, not in
        // the QString, where characters beyond ASCII would shift it. The clamp keeps the position
        // inside the data.
        const qsizetype offset = std::clamp<qsizetype>(qsizetype(parsed.offset), 0, utf8.size());
        const int line = 1 + static_cast<int>(std::count(utf8.constBegin(), utf8.constBegin() + offset, '\n'));
        throw Exception(Format(ResStr(LspStr::SXmlParseError), {QString::fromUtf8(parsed.description()), line}));
    }
    const pugi::xml_node root = XmlFindRoot(doc.first_child(), QStringLiteral("Database"));
    FVersionStr = XmlGetAttrStr(root, QStringLiteral("Version"), QString(), false);

    // The order matters, as each reader is handed lists filled before it: documents first, series
    // before speakers, speakers and accessories before the arrays, line arrays before the clusters
    // built from them.
    WithReadLookups([&] {
        Read_Documents(FDocuments, root);
        Read_Series(FSeriesDatabase, FDocuments, root);
        Read_Speakers(FSpeakers, FDocuments, FSeriesDatabase, root);
        Read_Accessoirs(FAccessoirs, FDocuments, root);
        Read_LynArrays(FLynArrays, FSpeakers, FAccessoirs, FDocuments, root, FMemberValues);
        Read_LynClusters(FLynClusters, FLynArrays, FAccessoirs, FDocuments, root);
        Read_KdArrays(FKdArrays, FSpeakers, FDocuments, root);
        Read_WxmArrays(FWxmArrays, FSpeakers, FDocuments, root);
        Read_CombiArrays(FCombiArrays, FSpeakers, FAccessoirs, FDocuments, root, FMemberValues);
        Read_CardioSubs(FCardioSubs, FSpeakers, FDocuments, root);
    });
}

// Returns true also when single data files or setups failed; FLoadResult and FLoadMessages tell
// the difference. It returns false when the database is in use, which leaves the content as it
// was, or after a failure that empties it.
bool TKPDataBase::Load_Database()
{
    // Set first, so each early return leaves the result at failed.
    FLoadResult = lr_Failed;
    FLoadMessages.clear();
    if (PrototypesInUse()) {
        FLoadMessages << ResStr(LspStr::SDatabaseInUse);
        return false;
    }
    QString error;
    try {
        ClearAll();
        // Has to precede the other steps: it clears the setups and default settings as well, and
        // the Create_ methods walk the speakers it reads.
        ReadFromXML(Get_DatabaseText());
        Read_Setups();
        // Reported, but not counted as a load error: the result below depends on FMsgStrs alone.
        if (!FSetupsMessage.isEmpty()) FLoadMessages << FSetupsMessage;
        Read_DefSpeakerSettings();
        Create_DirectivityData();
        Create_BallonData();
        Create_NFBData();
        Create_CaseData();
        // Needs both the speakers and the setups read above.
        Assign_Setups();
    } catch (const Exception& E) {
        error = E.Message();
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("Out of memory");
    }
    if (!error.isEmpty()) {
        // Empties FMsgStrs too, so the error that stopped the load is reported without the lesser
        // ones before it.
        ClearAll();
        FLoadMessages << Format(ResStr(LspStr::SProblemReadingDatabase), {error});
        return false;
    }
    // The Create_ methods put their complaints into FMsgStrs; one entry is enough for the second
    // result.
    FLoadResult = FMsgStrs.isEmpty() ? lr_Loaded : lr_LoadedWithErrors;
    if (FLoadResult == lr_LoadedWithErrors)
        FLoadMessages << Format(ResStr(LspStr::SProblemReadingDatabase), {FMsgStrs.join(QStringLiteral("\r\n"))});
    return true;
}

// A missing setups file is no error. One that cannot be read throws and so fails the whole load,
// while a bad section is collected in FSetupsMessage and the others are still taken.
void TKPDataBase::Read_Setups()
{
    FSetups->Clear();
    FSetupsMessage.clear();
    QString fileName;
    if (!Resolve(ProgramPath(SetupsFile), fileName) || !QFileInfo(fileName).isFile()) return;
    const TIniFile ini(fileName);
    if (!ini.LoadError().isEmpty()) throw Exception(ini.LoadError());
    QStringList sections;
    ini.ReadSections(sections);
    QStringList errors;
    for (const QString& section : sections) {
        QStringList values;
        ini.ReadSectionValues(section, values);
        // This section describes the file and does not become a setup.
        if (SameTextStr(section, QStringLiteral("INFO"))) {
            FSetups->Set_Params_Info(values);
            continue;
        }
        QString err;
        if (!FSetups->Create_Setup(section, values, err)) errors << err;
    }
    if (errors.isEmpty()) return;
    errors.prepend(ResStr(LspStr::SSetupsErrorAt));
    // Cut to 100 characters, heading included, so with many errors the later ones are not shown.
    FSetupsMessage = errors.join(QStringLiteral("\r\n")).left(100);
}

// As with the setups, a missing file leaves the list empty and an unreadable one throws. Each
// section becomes one setting; Get_DefSpeakerSetting() later finds it by its ID value, not by the
// section name.
void TKPDataBase::Read_DefSpeakerSettings()
{
    FDefSpeakerSetting.Clear();
    QString fileName;
    if (!Resolve(ProgramPath(DefSpeakerSettingsFile), fileName) || !QFileInfo(fileName).isFile()) return;
    const TIniFile ini(fileName);
    if (!ini.LoadError().isEmpty()) throw Exception(ini.LoadError());
    QStringList sections;
    ini.ReadSections(sections);
    for (const QString& section : sections) {
        auto* setting = FDefSpeakerSetting.AddNew(section);
        ini.ReadSectionValues(section, setting->FParamValues);
    }
}

// The common loop behind the directivity, balloon and NFB data. Each file is resolved and handed
// to aAttach with its scaling. A missing file or an exception adds a line to FMsgStrs and the loop
// goes on with the next one.
template <typename FAttach>
void TKPDataBase::LoadDataFiles(const TKPDocument* aDoc, const TKPDataFileList& aFiles, const char* aNotFound,
                                FAttach aAttach)
{
    if (aDoc == nullptr) return;
    for (int32_t i = 0; i < aFiles.Count(); ++i) {
        const QString path = ProgramPath(aFiles.Get(i));
        QString found;
        if (!Resolve(path, found) || !QFileInfo(found).isFile()) {
            // Names the path asked for, since there is no found one to show.
            FMsgStrs << Format(ResStr(aNotFound), {path});
            continue;
        }
        // A file that is there but cannot be read is reported like a
        // missing one: the product lacks that data set, the rest loads.
        try {
            aAttach(found, aFiles.Get_Scaling(i));
        } catch (const Exception& E) {
            FMsgStrs << E.Message();
        }
    }
}

// Loads the directivity files of speakers and of both array kinds. The kinds take the data through
// differently named members, so the generic lambda gets a member pointer along with the prototype.
void TKPDataBase::Create_DirectivityData()
{
    FDirDataList->Clear();
    const char* msg = LspStr::SDirDataNotFound;
    // aAdd: the prototype's member that takes one loaded data set.
    auto load = [&](auto* pt, auto aAdd) {
        const TKPDocument* doc = pt->Get_Document();
        if (doc == nullptr) return;
        LoadDataFiles(doc, doc->Get_Directivity_Filenames(), msg, [&](const QString& f, const TKPDataScaleObj* s) {
            (pt->*aAdd)(FDirDataList->Add_Dir(f, s));
        });
    };
    for (int32_t i = 0; i < FSpeakers.Count(); ++i)
        load(FSpeakers.Get<TKPProtoSpeaker>(i), &TKPProtoSpeaker::Add_DirData);
    // Arrays take the same kind of file as transfer function data.
    for (int32_t i = 0; i < FKdArrays.Count(); ++i)
        load(FKdArrays.Get<TKPProtoKdArray>(i), &TKPProtoKdArray::Add_TransFunctionData);
    for (int32_t i = 0; i < FWxmArrays.Count(); ++i)
        load(FWxmArrays.Get<TKPProtoWxmArray>(i), &TKPProtoWxmArray::Add_TransFunctionData);
}

void TKPDataBase::Create_BallonData()
{
    FBallonDataList->Clear();
    const char* msg = LspStr::SBallonDataNotFound;
    auto load = [&](auto* pt) {
        const TKPDocument* doc = pt->Get_Document();
        if (doc == nullptr) return;
        LoadDataFiles(doc, doc->Get_Ballon_Filenames(), msg, [&](const QString& f, const TKPDataScaleObj* s) {
            // Add_Ballon() takes a pointer to P, not the scaling object, so a file without scaling
            // must be passed on as null.
            pt->Add_BallonData(FBallonDataList->Add_Ballon(f, s != nullptr ? &s->P : nullptr));
        });
    };
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) load(FSpeakers.Get<TKPProtoSpeaker>(i));
    for (int32_t i = 0; i < FKdArrays.Count(); ++i) load(FKdArrays.Get<TKPProtoKdArray>(i));
    for (int32_t i = 0; i < FWxmArrays.Count(); ++i) load(FWxmArrays.Get<TKPProtoWxmArray>(i));
}

// Works like the balloon data, but for speakers alone.
void TKPDataBase::Create_NFBData()
{
    FNFBDataList->Clear();
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        auto* pt = FSpeakers.Get<TKPProtoSpeaker>(i);
        const TKPDocument* doc = pt->Get_Document();
        if (doc == nullptr) continue;
        LoadDataFiles(doc, doc->Get_NFB_Filenames(), LspStr::SNFBDataNotFound,
                      [&](const QString& f, const TKPDataScaleObj* s) {
                          pt->Add_NFBData(FNFBDataList->Add_NFB(f, s != nullptr ? &s->P : nullptr));
                      });
    }
}

// A speaker has at most one case file, and its extension decides the kind: xed gives edges, xfc
// gives faces. Any other extension is reported with the same message as a missing file.
void TKPDataBase::Create_CaseData()
{
    FCaseEdgeDataList->Clear();
    FCaseFaceDataList->Clear();
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        auto* pt = FSpeakers.Get<TKPProtoSpeaker>(i);
        const TKPDocument* doc = pt->Get_Document();
        if (doc == nullptr || doc->FCase_Filename.isEmpty()) continue;
        const QString& name = doc->FCase_Filename;
        QString found;
        const bool isEdges = HasFileExt(name, QStringLiteral("xed"));
        const bool isFaces = HasFileExt(name, QStringLiteral("xfc"));
        if (!Resolve(ProgramPath(name), found) || !QFileInfo(found).isFile() || (!isEdges && !isFaces)) {
            FMsgStrs << Format(ResStr(LspStr::SUnknownCaseFile), {name});
            continue;
        }
        try {
            if (isEdges)
                pt->FCaseEdgeData = FCaseEdgeDataList->Add_Case(found, doc->FCase_Scaling);
            else
                pt->FCaseFaceData = FCaseFaceDataList->Add_Case(found, doc->FCase_Scaling, doc->FCulling);
        } catch (const Exception& E) {
            // The file name is added to the message here, whereas LoadDataFiles() passes the
            // message on as it is.
            FMsgStrs << Format(ResStr(SpkStr::SErrorInFile), {E.Message(), found});
        }
    }
}

void TKPDataBase::Assign_Setups()
{
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        auto* pt = FSpeakers.Get<TKPProtoSpeaker>(i);
        const TKPDocument* doc = pt->Get_Document();
        // A question mark counts as no setups, like an empty text.
        if (doc == nullptr || doc->FSetupsIDStr.isEmpty() || doc->FSetupsIDStr == QLatin1String("?")) continue;
        FSetups->Get_Setups(doc->FSetupsIDStr, pt->FSetups);
    }
}

// ================================================================ lookups

TKPPrototype* TKPDataBase::Get_ProtoType(const QString& aIDStr) const
{
    // The order of the lists decides when an ID occurs more than once: clusters and arrays win
    // over a speaker with the same ID, and accessories come last.
    for (const TObjList* list : std::initializer_list<const TObjList*>{
             &FLynClusters, &FLynArrays, &FKdArrays, &FWxmArrays, &FCombiArrays, &FCardioSubs, &FSpeakers,
             &FAccessoirs}) {
        if (auto* pt = FindIn<TKPPrototype>(*list, [&](TKPPrototype* p) { return p->CompareID(aIDStr); })) return pt;
    }
    return nullptr;
}

// Looks for one fixed ID among the speakers; null if the database has no such entry.
TKPPrototype* TKPDataBase::Get_Prototype_Sim_Point() const
{
    return FindIn<TKPPrototype>(FSpeakers, [](TKPPrototype* p) { return p->CompareID(QStringLiteral("Sim_PPoint")); });
}

TKPPrototype* TKPDataBase::SpeakerNameToProtoType(const QString& aNameStr) const
{
    // Unlike the search by ID, speakers come first here, so a name shared by a speaker and an
    // array gives the speaker. Accessories are not searched.
    for (const TObjList* list : std::initializer_list<const TObjList*>{
             &FSpeakers, &FLynArrays, &FLynClusters, &FCombiArrays, &FCardioSubs, &FKdArrays, &FWxmArrays}) {
        if (auto* pt = FindIn<TKPPrototype>(*list, [&](TKPPrototype* p) { return SameTextStr(p->Get_NameStr(), aNameStr); }))
            return pt;
    }
    return nullptr;
}

QString TKPDataBase::Get_FilePath_MechPics() const
{
    // The folder is kept in a document with this fixed ID; without it the result is an empty
    // string.
    const TKPDocument* doc = FindIn<TKPDocument>(FDocuments, [](TKPDocument* d) {
        return SameTextStr(d->FIDStr, QStringLiteral("FilePaths"));
    });
    return doc != nullptr ? ProgramPath(doc->FFilePath_MechPics) : QString();
}

TKPDefSpeakerSetting* TKPDataBase::Get_DefSpeakerSetting(const QString& aProtoType_IDStr,
                                                         const TKPPrototype* aSelSpeakerPrototype) const
{
    const TKPProtoSpeaker* sel = AsSpeaker(aSelSpeakerPrototype);
    // The first fitting entry wins. An entry without SelSpeaker fits any speaker, so for the same
    // ID the entries with SelSpeaker must stand before it to be reached.
    return FindIn<TKPDefSpeakerSetting>(FDefSpeakerSetting, [&](TKPDefSpeakerSetting* s) {
        if (!SameTextStr(s->Get_ParamValue(QStringLiteral("ID")), aProtoType_IDStr)) return false;
        // Without a selected speaker the roles are not looked at, and the first entry with the ID
        // is taken.
        if (sel == nullptr) return true;
        const QString roles = s->Get_ParamValue(QStringLiteral("SelSpeaker"));
        if (roles.isEmpty()) return true;
        TLynArraySpeakerSet set;
        // A role text that cannot be read makes the entry not fit, instead of making it fit all.
        return ArrayPartsInStr(roles, set) && set.Contains(sel->FLynArraySpeakerType);
    });
}

// ================================================================ speaker list

QString TKPDataBase::ThumbnailPath(const TKPDocument* aDoc, QString& aFound) const
{
    // The empty result means there is no thumbnail to show. That is not noted as an error, and the
    // callers go on to the next entry.
    if (aDoc == nullptr || aDoc->FIcon_Speaker_Listbox_Filename.isEmpty()) return QString();
    QString name = aDoc->FIcon_Speaker_Listbox_Filename;
    // The question mark stands for the colour scheme: "Icons/?/a.png" becomes
    // "Icons/Thumb_White/a.png" on a white background.
    name.replace(QLatin1Char('?'), IsWhiteOnBlack ? QStringLiteral("Thumb_Black") : QStringLiteral("Thumb_White"));
    const QString path = ProgramPath(name);
    if (!Resolve(path, aFound) || !QFileInfo(aFound).isFile()) return QString();
    return path;
}

// Run this before Setup_SpeakerListbox(), which tells series apart by the index stored here. A
// series without a readable picture keeps the index it had.
void TKPDataBase::Setup_ImageList_Series(TKPImageList& aImageList)
{
    for (int32_t i = 0; i < FSeriesDatabase.Count(); ++i) {
        auto* series = FSeriesDatabase.Get<TKPSeries>(i);
        QString found;
        if (ThumbnailPath(series->Get_Document(), found).isEmpty()) continue;
        QImage picture;
        try {
            LoadPictureFile(found, picture);
        } catch (const Exception& E) {
            // Added after loading, so FLoadResult, worked out by Load_Database(), does not change.
            FMsgStrs << Format(ResStr(LspStr::SPictureUnreadable), {found, E.Message()});
            continue;
        }
        QImage cell = NewCell(aImageList);
        DrawInto(cell, picture, FitIntoCell(cell, picture.width(), picture.height()));
        series->FImageListIndex = aImageList.Add(cell);
    }
}

void TKPDataBase::Setup_ImageList_Speaker(TKPImageList& aImageList)
{
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        auto* speaker = FSpeakers.Get<TKPProtoSpeaker>(i);
        const TKPDocument* doc = speaker->Get_Document();
        QString found;
        if (ThumbnailPath(doc, found).isEmpty()) continue;
        QImage picture;
        try {
            LoadPictureFile(found, picture);
        } catch (const Exception& E) {
            FMsgStrs << Format(ResStr(LspStr::SPictureUnreadable), {found, E.Message()});
            continue;
        }
        QImage cell = NewCell(aImageList);
        // The document cannot be null here, as ThumbnailPath() gives an empty path for null.
        const double f = doc->FThumb_ScaleFactor;
        int w = picture.width(), h = picture.height();
        // Factors 0 and 1 both mean the picture's own size.
        if (f != 0 && f != 1) {
            w = static_cast<int>(RoundHalfEven(f * w));
            h = static_cast<int>(RoundHalfEven(f * h));
        }
        // The height alone decides. In a 48 x 48 cell a 60 x 40 picture is drawn unscaled at x =
        // -6 and loses 6 pixels on each side, while a 60 x 80 one is fitted to 36 x 48.
        if (cell.height() >= h)
            DrawInto(cell, picture, QRect((cell.width() - w) / 2, (cell.height() - h) / 2, w, h));
        else
            DrawInto(cell, picture, FitIntoCell(cell, w, h));
        speaker->FImageListIndex = aImageList.Add(cell);
    }
}

// Fills the list with the visible speakers of one show type, in database order. The series name
// appears at the first speaker of each run, so speakers of one series must stand together to share
// one heading.
void TKPDataBase::Setup_SpeakerListbox(TKPSpeakerListShowTypes aShowType, TKPSpeakerListItems& aListbox)
{
    aListbox.BeginUpdate();
    aListbox.Clear();
    int32_t lastIndex = -1;
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        auto* speaker = FSpeakers.Get<TKPProtoSpeaker>(i);
        // Skipped before the series is compared, so the heading falls on the first speaker that is
        // really listed.
        if (speaker->FHideFromSpeakerList || speaker->Get_SpeakerListShowType() != aShowType) continue;
        QString seriesName;
        if (speaker->FSeries != nullptr) {
            // Series are compared by picture index, so neighbours with equal indexes count as one
            // series. A speaker without a series leaves lastIndex alone and does not end the run.
            const bool begins = speaker->FSeries->FImageListIndex != lastIndex;
            speaker->FIsBeginOfSeries = begins;
            lastIndex = speaker->FSeries->FImageListIndex;
            if (begins) seriesName = speaker->FSeries->FSeriesNameStr;
        }
        // Two columns parted by a tab; the first is empty for speakers that do not begin a series.
        aListbox.AddObject(Format(QStringLiteral("%s\t%s"), {seriesName, speaker->Get_NameStr()}), speaker);
    }
    // Closes the bracket, so listeners hear of the refill once instead of line by line.
    aListbox.EndUpdate();
}

// ================================================================ from a speaker to a system

TLynCreateNewSet TKPDataBase::LynSpeakerToCreateNewSet(const TKPPrototype* aPT) const
{
    // Collects the kinds of system this speaker can be placed in, by looking for it in each
    // cluster, array and cardio sub. Anything that is not a speaker gets the empty set.
    TLynCreateNewSet result;
    const TKPProtoSpeaker* speaker = AsSpeaker(aPT);
    if (speaker == nullptr) return result;
    if (!speaker->FNotSingleSpeaker) result.Include(hcn_SingleUnit);
    // Members are looked up by the base ID, here and in SpeakerToSystemPrototype(), so the two
    // agree on what holds a speaker.
    const QString id = speaker->Get_Base_IDStr();
    for (int32_t i = 0; i < FLynClusters.Count(); ++i) {
        auto* c = FLynClusters.Get<TKPProtoLynCluster>(i);
        if (!ClusterHolds(c, id)) continue;
        switch (c->FClusterType) {
        case hwc_FlownCluster: result.Include(hcn_ClusterFlownVert); break;
        case hwc_FlownClusterSubs: result.Include(hcn_ClusterFlownVertSubs); break;
        case hcs_StackedCluster: result.Include(hcn_ClusterStacked); break;
        case hcs_StackedClusterSubs: result.Include(hcn_ClusterStackedSubs); break;
        default: break;
        }
    }
    for (int32_t i = 0; i < FLynArrays.Count(); ++i) {
        auto* a = FLynArrays.Get<TKPProtoLynArray>(i);
        if (!ArrayHolds(a, id)) continue;
        switch (a->FClusterType) {
        case hwc_FlownVert: result.Include(hcn_ArrayFlownVert); break;
        case hwc_FlownVertSubs: result.Include(hcn_ArrayFlownVertSubs); break;
        case hwc_FlownHorizArray: result.Include(hcn_ArrayFlownHoriz); break;
        case hwc_StackedVert: result.Include(hcn_ArrayStacked); break;
        case hwc_StackedSubs: result.Include(hcn_ArrayStackedSubs); break;
        case hwc_StackedSubsHoriz: result.Include(hcn_ArrayStackedHorizSubs); break;
        default: break;
        }
    }
    for (int32_t i = 0; i < FCombiArrays.Count(); ++i) {
        auto* c = FCombiArrays.Get<TKPProtoCombiArray>(i);
        if (!CombiHolds(c, id)) continue;
        if (c->FClusterType == hwc_FlownCombi) result.Include(hcn_CombiFlown);
        if (c->FClusterType == hwc_StackedCombi) result.Include(hcn_CombiStacked);
    }
    for (int32_t i = 0; i < FCardioSubs.Count(); ++i)
        if (CardioHolds(FCardioSubs.Get<TKPProtoCardioSub>(i), id)) result.Include(hcn_CardioSub);
    // A cluster takes the place of the plain arrays: a speaker found in both a flown cluster and a
    // flown vertical array is offered the cluster alone. The subwoofer kinds are not affected.
    if (result.Contains(hcn_ClusterFlownVert)) {
        result.Exclude(hcn_ArrayFlownVert);
        result.Exclude(hcn_ArrayFlownHoriz);
    }
    if (result.Contains(hcn_ClusterStacked)) result.Exclude(hcn_ArrayStacked);
    return result;
}

// The way back from LynSpeakerToCreateNewSet(): turns the chosen kind into the first system of
// that type that holds the speaker, and throws if there is none. A new kind needs its case in both
// methods. A non-speaker or a single unit comes back unchanged.
TKPPrototype* TKPDataBase::SpeakerToSystemPrototype(TKPPrototype* aPT, TLynCreateNewTypes aLynCreateNewType) const
{
    const TKPProtoSpeaker* speaker = AsSpeaker(aPT);
    if (speaker == nullptr || aLynCreateNewType == hcn_SingleUnit) return aPT;
    TLynClusterTypes type = hwc_FlownVert;
    switch (aLynCreateNewType) {
    case hcn_ClusterFlownVert: type = hwc_FlownCluster; break;
    case hcn_ArrayFlownHoriz: type = hwc_FlownHorizArray; break;
    case hcn_CombiFlown: type = hwc_FlownCombi; break;
    case hcn_ClusterFlownVertSubs: type = hwc_FlownClusterSubs; break;
    case hcn_ArrayFlownVertSubs: type = hwc_FlownVertSubs; break;
    case hcn_ClusterStacked: type = hcs_StackedCluster; break;
    case hcn_ArrayStacked: type = hwc_StackedVert; break;
    case hcn_CombiStacked: type = hwc_StackedCombi; break;
    case hcn_CardioSub: type = hwc_CardioSub; break;
    case hcn_ClusterStackedSubs: type = hcs_StackedClusterSubs; break;
    case hcn_ArrayStackedSubs: type = hwc_StackedSubs; break;
    case hcn_ArrayStackedHorizSubs: type = hwc_StackedSubsHoriz; break;
    // This is also the way taken by hcn_ArrayFlownVert, which has no case of its own.
    default: type = hwc_FlownVert; break;
    }
    const QString id = speaker->Get_Base_IDStr();
    if (auto* c = FindIn<TKPProtoLynCluster>(FLynClusters, [&](TKPProtoLynCluster* p) {
            return p->FClusterType == type && ClusterHolds(p, id);
        }))
        return c;
    if (auto* a = FindIn<TKPProtoLynArray>(FLynArrays, [&](TKPProtoLynArray* p) {
            return p->FClusterType == type && ArrayHolds(p, id);
        }))
        return a;
    if (auto* c = FindIn<TKPProtoCombiArray>(FCombiArrays, [&](TKPProtoCombiArray* p) {
            return p->FClusterType == type && CombiHolds(p, id);
        }))
        return c;
    // Matched by the speaker alone, without a look at the type, and therefore tried after the
    // lists that compare it.
    if (auto* c = FindIn<TKPProtoCardioSub>(FCardioSubs, [&](TKPProtoCardioSub* p) { return CardioHolds(p, id); }))
        return c;
    throw Exception(ResStr(LspStr::SNoAssociatedArray));
}

// Searches by the full ID, not the base ID used above. Null and a speaker without an array both
// throw, so the result is never null.
TKPPrototype* TKPDataBase::KdSpeakerToArray(const TKPPrototype* aPT) const
{
    if (aPT != nullptr)
        if (auto* a = FindIn<TKPProtoKdArray>(FKdArrays, [&](TKPProtoKdArray* p) {
                const TKPProtoKdArrayItem* item = p->Get_ProtoTypeItem_Speaker(aPT->Get_IDStr());
                return item != nullptr && item->Get_Speaker() != nullptr;
            }))
            return a;
    throw Exception(ResStr(LspStr::SNoAssociatedArray));
}

TKPPrototype* TKPDataBase::WxmSpeakerToArray(const TKPPrototype* aPT) const
{
    if (aPT != nullptr)
        if (auto* a = FindIn<TKPProtoWxmArray>(FWxmArrays, [&](TKPProtoWxmArray* p) {
                // The item is enough here; its speaker link is not checked as it is for the other
                // array kind.
                return p->Get_ProtoTypeItem_Speaker(aPT->Get_IDStr()) != nullptr;
            }))
            return a;
    throw Exception(ResStr(LspStr::SNoAssociatedArray));
}

void TKPDataBase::SpeakerProtoTypes_ResetTags()
{
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get<TKPPrototype>(i)->Set_Tag(0);
}

int32_t TKPDataBase::Get_MemberCoverageDefault(const TObject* aMemberItem) const
{
    // An unknown item gives the value of a default-constructed entry, and the lookup does not add
    // one to the table.
    return FMemberValues.value(aMemberItem).CoverageDefault;
}

bool TKPDataBase::Get_MemberConnectionIDs(const TObject* aMemberItem, int32_t& aID1, int32_t& aID2) const
{
    const auto it = FMemberValues.constFind(aMemberItem);
    // A negative first ID marks a member without connection IDs. In that case, as for an unknown
    // item, both outputs keep their old values.
    if (it == FMemberValues.constEnd() || it->ConnectionID1 < 0) return false;
    aID1 = it->ConnectionID1;
    aID2 = it->ConnectionID2;
    return true;
}

// Undoes the hexadecimal form the constructor stored.
QString TKPDataBase::Read_UpdatingURL() const { return HexToStr(FUpdatingURLHex); }
