/*
 * Moves strings and vectors through streams and does the program's work on paths, folders, files,
 * command line switches and file messages. Strings and vectors start with a four-byte count, and
 * the readers check it against the bytes available before they allocate or read, so each writer
 * and its reader must change together. The path functions work on plain text and share two helpers
 * that find where the name and its extension begin. The settings folder is the one place with
 * state: a switch to the fallback folder leaves a notice that is kept until it is fetched once.
 */
#include "W_Files.h"

#include "Platform/CheckedInt.h"
#include "Platform/FileSystem.h"
#include "Platform/Shell.h"
#include "Platform/Stream.h"
#include "W_OpenGL.h"
#include "W_ProcsForms.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryFile>
#include <QUrl>
#include <QtEndian>

#include <atomic>
#include <mutex>
#include <utility>
#include <type_traits>
#include <unistd.h>

// ---------------------------------------------------------------- stream primitives

// The stream forms are little-endian; values are moved with their memory image.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the stream primitives assume a little-endian host");

// Leaves by exception and never returns. The readers below rely on this, since they go on without
// a return after a failed check.
void RaiseBrokenStream()
{
    throw EStreamError(ResStr(WStr::SBrokenStream));
}

// Both ends are accepted: -1 and 1000 pass, -2 and 1001 raise.
void CheckStreamVersion(int32_t Version)
{
    if (Version < -1 || Version > 1000) RaiseBrokenStream();
}

namespace {

// A negative Avail means that the caller sets no bound, so the rest of the stream counts. Zero is
// a real bound and means that nothing is left.
int64_t AvailFrom(TStream& S, int64_t Avail)
{
    if (Avail >= 0) return Avail;
    const int64_t left = S.Size() - S.Position();
    return left > 0 ? left : 0;
}

// The limit counts UTF-8 bytes, not characters. A positive MaxLen is the limit itself, zero stands
// for 1000000, and a negative one sets no limit, which leaves Avail as the only bound.
constexpr int64_t StringLimit(int32_t MaxLen)
{
    return MaxLen > 0 ? MaxLen : (MaxLen == 0 ? 1000000 : INT64_MAX);
}

// The form is count, element size, then the elements as they lie in memory; three 4-byte elements
// take 4 + 4 + 12 = 20 bytes. Changing the size of T makes ReadVector reject older data.
template <typename T>
void WriteVector(TStream& S, const std::vector<T>& V)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const int32_t count = CheckedCast<int32_t>(V.size());
    const int32_t size = static_cast<int32_t>(sizeof(T));
    S.WriteBuffer(&count, 4);
    S.WriteBuffer(&size, 4);
    if (count > 0) S.WriteBuffer(V.data(), static_cast<int64_t>(count) * size);
}

// V stays unchanged when a check fails, because it is touched only after the count and the size
// have been accepted.
template <typename T>
void ReadVector(TStream& S, std::vector<T>& V, int64_t Avail)
{
    static_assert(std::is_trivially_copyable_v<T>);
    Avail = AvailFrom(S, Avail);
    // Count and element size take eight bytes, which must be available before either is read.
    if (Avail < 8) RaiseBrokenStream();
    int32_t count = 0;
    int32_t size = 0;
    S.ReadBuffer(&count, 4);
    S.ReadBuffer(&size, 4);
    if (count < 0) RaiseBrokenStream();
    // An empty vector is accepted before the size check, so its stored element size does not
    // matter.
    if (count == 0) {
        V.clear();
        return;
    }
    // The elements are read with the stored size only when it is their own:
    // any other size would either overrun an element or misread the rest.
    if (size != static_cast<int32_t>(sizeof(T))) RaiseBrokenStream();
    // The product is formed in 64 bits, since a large count times the element size can exceed the
    // 32-bit range: 300000000 elements of 16 bytes are 4800000000 bytes.
    const int64_t bytes = static_cast<int64_t>(count) * size;
    // Checked before the allocation, so that a damaged count cannot demand memory for data that is
    // not there. With Avail 20 and 4-byte elements, 3 elements need 12 of the 12 bytes left and
    // pass, while 4 need 16 and raise.
    if (bytes > Avail - 8) RaiseBrokenStream();
    V.assign(static_cast<size_t>(count), T{});
    S.ReadBuffer(V.data(), bytes);
}

} // namespace

// The length counts encoded bytes, so a single "ä" is stored with length 2. There is no
// terminator, and an empty string is just a length of zero.
void WriteStringToStream(TStream& S, const QString& Value)
{
    const QByteArray utf8 = Value.toUtf8();
    const int32_t n = CheckedCast<int32_t>(utf8.size());
    S.WriteBuffer(&n, 4);
    if (n > 0) S.WriteBuffer(utf8.constData(), n);
}

QString ReadStringFromStream(TStream& S, int32_t MaxLen, bool Tolerant, int64_t Avail)
{
    Avail = AvailFrom(S, Avail);
    // Starting at zero makes a read that delivers nothing end as an empty string instead of an
    // error.
    int32_t n = 0;
    S.Read(&n, 4);
    if (n <= 0) return QString();
    // Avail includes the length field, hence the 4 taken off: with Avail 10 a string may have at
    // most 6 bytes.
    if (n > StringLimit(MaxLen) || n > Avail - 4) {
        // The stream then stands behind the length field and not behind the string, so a tolerant
        // caller must set the position itself before it reads on.
        if (Tolerant) return QString();
        RaiseBrokenStream();
    }
    QByteArray bytes(n, Qt::Uninitialized);
    S.ReadBuffer(bytes.data(), n);
    // Invalid UTF-8 does not fail here; Qt puts replacement characters in its place.
    return QString::fromUtf8(bytes);
}

void SkipStringInStream(TStream& S, int32_t MaxLen, int64_t Avail)
{
    Avail = AvailFrom(S, Avail);
    int32_t n = 0;
    S.Read(&n, 4);
    if (n <= 0) return;
    // Uses the same bounds as reading, so that the seek cannot leave the range given by Avail.
    if (n > StringLimit(MaxLen) || n > Avail - 4) RaiseBrokenStream();
    S.Seek(n, soCurrent);
}

// Stored in the same form as any other string and at full length; the shortening happens on
// reading.
void WriteShortStringToStream(TStream& S, const QString& Value)
{
    WriteStringToStream(S, Value);
}

// MaxLen counts characters here, with 255 for zero or less. A stored string of 300 characters
// comes back with 255.
QString ReadShortStringFromStream(TStream& S, int32_t MaxLen, int64_t Avail)
{
    const int32_t maxChars = MaxLen > 0 ? MaxLen : 255;
    // The whole string is read under the general limit and cut afterwards, so the stream always
    // ends up behind it and the next field is read from the right place.
    QString s = ReadStringFromStream(S, 0, false, Avail);
    if (s.size() > maxChars) s.truncate(maxChars);
    return s;
}

void WriteIntegerVectorToStream(TStream& S, const TIntegerVector& V) { WriteVector(S, V); }
void WriteZahlVectorToStream(TStream& S, const TZahlVector& V) { WriteVector(S, V); }
void WriteComplexVectorToStream(TStream& S, const TComplexVector& V) { WriteVector(S, V); }
void Write3VectorVectorToStream(TStream& S, const T3VectorVector& V) { WriteVector(S, V); }

// The element size is the only thing that tells the vector types apart in the stream. Data written
// for another type with elements of equal size would be accepted, so the caller must pair reader
// and writer.
void ReadIntegerVectorFromStream(TStream& S, TIntegerVector& V, int64_t Avail) { ReadVector(S, V, Avail); }
void ReadZahlVectorFromStream(TStream& S, TZahlVector& V, int64_t Avail) { ReadVector(S, V, Avail); }
void ReadComplexVectorFromStream(TStream& S, TComplexVector& V, int64_t Avail) { ReadVector(S, V, Avail); }
void Read3VectorVectorFromStream(TStream& S, T3VectorVector& V, int64_t Avail) { ReadVector(S, V, Avail); }

// ---------------------------------------------------------------- program identification

namespace {

// Items separated by commas and blanks; an item that starts with a double
// quote runs to the closing quote, a doubled quote standing for one quote.
// Two commas in a row give an empty item, as does a comma at the end.
// A NUL character ends the text.
QStringList SplitCommaText(const QString& text)
{
    QStringList items;
    const qsizetype nul = text.indexOf(QChar(0));
    const qsizetype n = nul < 0 ? text.size() : nul;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsBlankOrControl(text[i])) ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            // Blanks and commas are ordinary characters inside quotes: "a, ""b""" in quotes
            // becomes the one item a, "b". Without a closing quote the item runs to the end of the
            // text.
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // A quote within an unquoted item has no special meaning and stays part of it. At a
            // comma the item is empty, which is how two commas in a row yield one.
            const qsizetype from = i;
            while (i < n && text[i] > u' ' && text[i] != u',') ++i;
            item = text.mid(from, i - from);
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == u',') {
            // The loop ends with the text, so the empty item behind a final comma has to be added
            // here.
            if (i + 1 == n) items << QString();
            ++i;
            skipBlanks();
        }
    }
    return items;
}

// The whole text must be a decimal number that fits; otherwise v keeps its value.
bool ToInt(const QString& s, int32_t& v)
{
    bool ok = false;
    const int r = s.toInt(&ok, 10);
    if (ok) v = r;
    return ok;
}

} // namespace

// Reads the items from the end, because the project may consist of several. The text Maker,Blue
// Tool,7,2.15 splits into five items and gives Company "Maker", Project " Blue Tool", Special 7,
// Main 2 and Sub 15.
bool ParseFileVersionStr(const QString& Text, TFileVersionClass& FV)
{
    const QStringList items = SplitCommaText(Text);
    const qsizetype n = items.size();
    // Three items or fewer count as success but leave FV as it was, so true does not prove that FV
    // was filled.
    if (n <= 3) return true;
    TFileVersionRec ver;
    if (!ToInt(items[n - 2], ver.Special)) return false;
    const QString& last = items[n - 1];
    // The first dot divides the numbers, so 2.1.5 fails because "1.5" is not an integer.
    const qsizetype dot = last.indexOf(u'.');
    if (dot < 0) return false;
    if (!ToInt(last.left(dot), ver.Main) || !ToInt(last.mid(dot + 1), ver.Sub)) return false;
    QString project;
    // Each part is put behind a blank, so a filled project text starts with one.
    for (qsizetype k = 1; k <= n - 3; ++k) project += u' ' + items[k];
    // FV is written only after all numbers were read, so a failure never leaves it half filled.
    FV.Company = items[0];
    FV.Project = project;
    FV.Version = ver;
    return true;
}

// ---------------------------------------------------------------- names, folders, files, command line, prompts

namespace {

inline bool IsPathSep(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

/// Position of the first character of the name part.
int NameStart(const QString& s)
{
    // A path that ends in a separator gives its own length, hence an empty name; one without
    // separators gives 0.
    for (int i = s.size() - 1; i >= 0; --i)
        if (IsPathSep(s.at(i))) return i + 1;
    return 0;
}

/// Position of the extension's dot in the name part, -1 without one.
int ExtDot(const QString& s)
{
    // A dot in a folder name does not count: in "a.b/c" the dot is at 1 but the name starts at 4.
    // A leading dot does count, so ".profile" has the extension "profile" and an empty base name.
    const int dot = s.lastIndexOf(QLatin1Char('.'));
    return dot >= NameStart(s) ? dot : -1;
}

QString WithSep(QString s)
{
    if (!s.endsWith(QLatin1Char('/'))) s += QLatin1Char('/');
    return s;
}

// Set on the first fallback and never reset, so that the notice arises once per run, however often
// the folder is asked for.
std::atomic<bool> SettingsFallbackTold{false};
std::mutex SettingsNoticeMutex;
QString SettingsNotice; ///< the fallback's notice until it is taken

/// A folder that only this user may use; false when it cannot be had.
bool MakePrivateFolder(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.exists() && !QDir().mkpath(path)) return false;
    // QFileInfo caches what it has read, so the state after mkpath needs a new one.
    fi = QFileInfo(path);
    // The temp folder is shared between users, so an entry of this name may belong to someone
    // else. The link test is needed because isDir follows links.
    if (!fi.isDir() || fi.isSymLink() || fi.ownerId() != static_cast<uint>(getuid())) return false;
    // Also narrows the rights of a folder that already existed.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// Puts exactly one slash at the joint: "a/" with "/b" and "a" with "b" both give "a/b". With an
// empty folder relPath stays relative, and an empty relPath gives the folder with a slash at its
// end.
QString JoinPath(const QString& folder, const QString& relPath)
{
    QString f = folder, r = relPath;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (f.isEmpty()) return r;
    const bool fs = f.endsWith(QLatin1Char('/'));
    const bool rs = r.startsWith(QLatin1Char('/'));
    if (fs && rs) return f.left(f.size() - 1) + r;
    if (fs || rs) return f + r;
    return f + QLatin1Char('/') + r;
}

// Only the last extension goes: "dir/report.v2.txt" gives "report.v2".
QString ExtractJustFilename(const QString& fileName)
{
    const int start = NameStart(fileName);
    const int dot = ExtDot(fileName);
    return dot < 0 ? fileName.mid(start) : fileName.mid(start, dot - start);
}

QString GetFileExtLower(const QString& fileName)
{
    const int dot = ExtDot(fileName);
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

// The extension is given without its dot; an empty one matches names that have none.
bool HasFileExt(const QString& fileName, const QString& ext)
{
    return GetFileExtLower(fileName).compare(ext, Qt::CaseInsensitive) == 0;
}

bool HasFileExtIn(const QString& fileName, std::initializer_list<QString> exts)
{
    for (const QString& e : exts)
        if (HasFileExt(fileName, e)) return true;
    return false;
}

bool HasFileExtIn(const QString& fileName, const QStringList& exts)
{
    for (const QString& e : exts)
        if (HasFileExt(fileName, e)) return true;
    return false;
}

// Takes ext with or without its dot: "a.txt" becomes "a.bak" for both "bak" and ".bak". An empty
// ext gives "a." with the dot kept.
QString SetFileExt(const QString& fileName, const QString& ext)
{
    if (fileName.isEmpty()) return {};
    // A final dot marks a name that is to stay without extension, so it is returned unchanged,
    // whatever ext is.
    if (fileName.endsWith(QLatin1Char('.'))) return fileName;
    const int dot = ExtDot(fileName);
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    if (ext.isEmpty()) return base + QLatin1Char('.');
    if (ext.startsWith(QLatin1Char('.'))) return base + ext;
    return base + QLatin1Char('.') + ext;
}

QString SlashToBackslash(const QString& path)
{
    QString s = path;
    return s.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString BackslashToSlash(const QString& path)
{
    QString s = path;
    return s.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Keeps the root, the last folder and the name: "/home/user/docs/file.txt" becomes
// "/../docs/file.txt". The result is a text to show and no longer leads to the file.
QString ShortenPath(const QString& path)
{
    if (path.isEmpty()) return {};
    int first = -1;
    for (int i = 0; i < path.size(); ++i)
        if (IsPathSep(path.at(i))) {
            first = i;
            break;
        }
    if (first < 0) return path;
    if (first + 1 < path.size() && IsPathSep(path.at(first + 1))) ++first; // a network path
    int last = path.size() - 1;
    while (last > first && !IsPathSep(path.at(last))) --last;
    int p = last - 1;
    while (p > first && !IsPathSep(path.at(p))) --p;
    // When the last folder follows the root directly, p stops at first and there is nothing to
    // leave out, as in "/docs/file.txt".
    if (p > first) return path.left(first + 1) + QStringLiteral("..") + path.mid(p);
    return path;
}

QString GetExeFolder()
{
    return ProgramFolder();
}

QString GetSpecialFolder(int csidl, bool create)
{
    return WithSep(SpecialFolderPath(csidl, create));
}

QString GetAppDataFolder()
{
    QString folder;
    try {
        folder = WithSep(JoinPath(GetSpecialFolder(CSIDL::LocalAppData, false), PrgMakerName));
    } catch (const EOSError&) {
        // no configuration folder named by the system: use the fallback
    }
    // The folder must exist and be writable; mkpath also succeeds for one that is already there,
    // so writing is tested separately.
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        const QFileInfo fi(folder);
        if (fi.isDir() && fi.isWritable()) return folder;
    }
    // The user id in the name keeps the users of a common temp folder apart.
    const QString fallback =
        WithSep(JoinPath(TempFolderPath(), QStringLiteral("%1-settings-%2").arg(PrgMakerName).arg(getuid())));
    if (!MakePrivateFolder(fallback)) throw Exception(Format(ResStr(WStr::SSettingsFolderFailed), {folder}));
    // The exchange lets just one caller through, even when several threads reach the fallback
    // together.
    if (!SettingsFallbackTold.exchange(true)) {
        const std::lock_guard<std::mutex> lock(SettingsNoticeMutex);
        SettingsNotice = Format(ResStr(WStr::SSettingsFolderFallback), {folder, fallback});
    }
    return fallback;
}

// Hands the notice out once and empties it under the same lock; later calls get an empty string.
QString TakeSettingsFolderNotice()
{
    const std::lock_guard<std::mutex> lock(SettingsNoticeMutex);
    return std::exchange(SettingsNotice, QString());
}

// Failure gives an empty string instead of an exception, so the caller must test for it before
// joining a path.
QString GetMyDocumentsFolder()
{
    try {
        return GetSpecialFolder(CSIDL::Personal, false);
    } catch (const Exception&) {
        return {};
    }
}

// The file is created and stays on disk, which keeps the name taken; the caller has to delete it.
// At most three characters of the prefix are used.
QString NewTempFileName(const QString& prefix)
{
    QTemporaryFile f(JoinPath(TempFolderPath(), prefix.left(3) + QStringLiteral("XXXXXX.tmp")));
    // Without this the file would vanish when f goes out of scope.
    f.setAutoRemove(false);
    if (!f.open()) throw EInOutError(f.errorString());
    const QString name = f.fileName();
    f.close();
    return name;
}

// Names are found in searchFolder but listed under resultFolder, so the entries can be relative or
// point elsewhere. They are appended to what list already holds, in no fixed order.
void ListFilesByExt(const QString& searchFolder, const QString& resultFolder, const QString& ext, QStringList& list)
{
    const QDir dir(searchFolder);
    const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& n : names)
        if (HasFileExt(n, ext)) list.append(JoinPath(resultFolder, n));
}

bool DropFilesToList(const QMimeData* drop, QStringList& list, bool keep)
{
    (void)keep; // the drop data stay with their event
    if (drop)
        for (const QUrl& u : drop->urls()) {
            if (!u.isLocalFile()) continue;
            const QString f = u.toLocalFile();
            if (QFileInfo(f).isFile()) list.append(f);
        }
    // Tells whether list has entries, including those from before the call, as it is not cleared
    // here.
    return !list.isEmpty();
}

void ExploreFileFolder(const QString& fileName)
{
    QString folder = fileName.left(NameStart(fileName));
    if (folder.isEmpty()) folder = QStringLiteral("./");
    if (!ShellExploreFolder(folder)) throw Exception(Format(ResStr(WStr::SExplorerFailed), {folder}));
}

// Judges at most the next 1024 bytes and leaves the stream behind them; a caller that wants to
// read the content must go back first.
bool IsMostlyTextStream(TStream& stream, bool strict)
{
    const int64_t left = stream.Size() - stream.Position();
    const int64_t n = std::min<int64_t>(left, 1024);
    if (n <= 0) return false;
    unsigned char buf[1024];
    stream.ReadBuffer(buf, n);
    if (buf[0] == 0) return false;
    int64_t count = 0;
    for (int64_t i = 0; i < n; ++i) {
        const unsigned c = buf[i];
        // Tab, line feed and carriage return count as text. The strict form stops at 127, so bytes
        // of accented letters count against it.
        if (c == 9 || c == 10 || c == 13 || (c >= 32 && c <= (strict ? 127u : 255u))) ++count;
    }
    // Exactly 70 percent is not enough: of 1000 bytes at least 701 must be text.
    return static_cast<double>(count) / static_cast<double>(n) > 0.7;
}

bool IsTextFile(const QString& fileName, bool strict)
{
    try {
        if (!QFileInfo(fileName).isFile()) return false;
        TFileStream s(fileName, fmOpenRead);
        return IsMostlyTextStream(s, strict);
    } catch (const Exception&) {
        return false;
    }
}

// Problems come as exceptions: EFOpenError when the file cannot be opened, EInOutError when it is
// too large or reading fails.
QByteArray ReadFileBytes(const QString& fileName)
{
    QFile f(fileName);
    if (QFileInfo(fileName).isDir() || !f.open(QIODevice::ReadOnly))
        throw EFOpenError(fileName, f.errorString(), false);
    QByteArray bytes;
    switch (ReadFileBounded(f, MaxReadFileSize, bytes)) {
    case brr_Read: break;
    case brr_TooLarge: throw EInOutError(Format(ResStr(WStr::SFileTooLarge), {fileName, QString::number(f.size())}));
    case brr_Failed: throw EInOutError(f.errorString());
    }
    return bytes;
}

QString AnsiBytesToText(const QByteArray& bytes)
{
    // A byte order mark decides the encoding; without one each byte becomes one character in the
    // loop below.
    if (const auto enc = QStringConverter::encodingForData(bytes)) {
        QStringDecoder dec(*enc);
        return dec.decode(bytes);
    }
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int b = static_cast<unsigned char>(bytes[i]);
        const char16_t c = b >= 0x80 ? GLAnsiChar(b) : char16_t(b);
        // A byte for which the table gives 0 keeps its own value, so no NUL appears that was not
        // in the data.
        out[i] = QChar(c != 0 ? c : char16_t(b));
    }
    return s;
}

QString ReadFileAnsi(const QString& fileName)
{
    return AnsiBytesToText(ReadFileBytes(fileName));
}

QString ReadFileUTF8(const QString& fileName)
{
    // With this flag a byte order mark at the start stays in the text as U+FEFF, so the caller has
    // to expect it.
    QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return dec.decode(ReadFileBytes(fileName));
}

// Zero means a missing file, a folder or an empty file alike. For a pattern the size is that of
// the first match, and with several matches the order is not fixed.
int64_t GetFileSize64(const QString& pathOrPattern)
{
    const int start = NameStart(pathOrPattern);
    const QString name = pathOrPattern.mid(start);
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        QString folder = pathOrPattern.left(start);
        if (folder.isEmpty()) folder = QStringLiteral(".");
        const QFileInfoList l = QDir(BackslashToSlash(folder))
                                    .entryInfoList({name}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                               QDir::NoDotAndDotDot, QDir::Unsorted);
        return l.isEmpty() || l.front().isDir() ? 0 : l.front().size();
    }
    const QFileInfo fi(pathOrPattern);
    return fi.exists() && !fi.isDir() ? fi.size() : 0;
}

int32_t GetFileDosDate(const QString& fileName)
{
    QDateTime t;
    if (!FileLastWriteTime(fileName, t)) return -1;
    const QDate d = t.date();
    const QTime tm = t.time();
    // The year has seven bits counted from 1980, so 0 to 127 reach up to 2107.
    if (d.year() < 1980 || d.year() > 2107) return -1; // beyond the DOS calendar
    // For 15 March 2024, 10:30:20, the date is 44 << 9 | 3 << 5 | 15 = 22639 and the time 10 << 11
    // | 30 << 5 | 10 = 21450. Seconds are halved to fit five bits, so odd ones are lost.
    const uint32_t date = uint32_t(d.year() - 1980) << 9 | uint32_t(d.month()) << 5 | uint32_t(d.day());
    const uint32_t time = uint32_t(tm.hour()) << 11 | uint32_t(tm.minute()) << 5 | uint32_t(tm.second() / 2);
    // From 2044 on the top bit is set and the result is negative, so callers must test for -1 and
    // not for less than zero.
    return static_cast<int32_t>(date << 16 | time);
}

// Without a file time the result is 0.0, which ModifiedReason takes as not modified.
double GetFileDateTime(const QString& fileName)
{
    QDateTime t;
    return FileLastWriteTime(fileName, t) ? QDateTimeToDateTime(t) : 0.0;
}

bool IsFileReadOnly(const QString& fileName)
{
    if (fileName.isEmpty()) return false;
    const QFileInfo fi(fileName);
    return fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner);
}

// Returns whether the file is still read-only, so false is the good outcome, the reverse of
// SetFileReadOnly. A missing file also gives false.
bool ClearFileReadOnly(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (!fileName.isEmpty() && fi.exists()) QFile::setPermissions(fileName, fi.permissions() | QFileDevice::WriteOwner);
    return IsFileReadOnly(fileName);
}

bool SetFileReadOnly(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (fileName.isEmpty() || !fi.exists()) return false;
    QFile::setPermissions(fileName, fi.permissions() & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                         QFileDevice::WriteGroup | QFileDevice::WriteOther));
    // The rights are read again, so true means that the change took effect.
    return IsFileReadOnly(fileName);
}

int32_t GetFileDriveType(const QString& fileName)
{
    return DriveKindOfPath(fileName);
}

bool IsFileOnFixedOrNetDrive(const QString& fileName)
{
    const int32_t t = GetFileDriveType(fileName);
    return t == drv_Fixed || t == drv_Remote;
}

bool IsPrgOnFixedDrive()
{
    return GetFileDriveType(ProgramFilePath()) == drv_Fixed;
}

// The switch is passed without its sign and must match the whole rest of the parameter:
// "-regserver" and "/REGSERVER" match REGSERVER, "--regserver" does not.
bool HasCmdLineSwitch(const QString& sw)
{
    for (const QString& p : ProgramParams())
        if (p.size() > 1 && (p.front() == QLatin1Char('-') || p.front() == QLatin1Char('/')) &&
            p.mid(1).compare(sw, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The order decides when several switches are given: automation comes before registering, and
// registering before unregistering.
int GetComServerSwitch()
{
    if (HasCmdLineSwitch(QStringLiteral("AUTOMATION")) || HasCmdLineSwitch(QStringLiteral("EMBEDDING"))) return 1;
    if (HasCmdLineSwitch(QStringLiteral("REGSERVER"))) return 2;
    if (HasCmdLineSwitch(QStringLiteral("UNREGSERVER"))) return 3;
    return 0;
}

bool IsComServerStart()
{
    return GetComServerSwitch() != 0;
}

QString SaveProjectQueryText(const QString& fileName)
{
    const QString name = fileName.isEmpty() ? ResStr(WStr::SNewFileName) : fileName.mid(NameStart(fileName));
    return Format(ResStr(WStr::SSaveProjectQuery), {name});
}

QString UnableToOpenText(const QString& fileName, const QString& errorMessage)
{
    return ResStr(WStr::SUnableToOpenFile) + QStringLiteral("\r\n") + fileName + QStringLiteral("\r\n") + errorMessage;
}

void MsgDlgUnableToOpen(const QString& fileName, const QString& errorMessage)
{
    MsgDlgError(UnableToOpenText(fileName, errorMessage));
}

QString UnableToSaveText(const QString& fileName)
{
    return ResStr(WStr::SUnableToSaveFile) + QStringLiteral("\r\n") + fileName;
}

void MsgDlgUnableToSave(const QString& fileName)
{
    MsgDlgError(UnableToSaveText(fileName));
}

namespace {

/// The reason text when the file changed on disk after t and lies on a drive
/// that is checked; empty otherwise.
QString ModifiedReason(const QString& fileName, double t)
{
    // A time of zero or less means that no earlier state is known to compare with.
    if (fileName.isEmpty() || t <= 0) return {};
    const double now = GetFileDateTime(fileName);
    if (now <= t) return {};
    switch (GetFileDriveType(fileName)) {
    case drv_Remote: return ResStr(WStr::SModifiedOverNetwork);
    case drv_Fixed: return ResStr(WStr::SModifiedByInstance);
    // Other kinds of drive give no reason, and so no question is asked for them.
    default: return {};
    }
}

} // namespace

// An empty result means that there is nothing to ask and saving can go on.
QString FileModifiedOnSaveQuestion(const QString& fileName, double t)
{
    const QString reason = ModifiedReason(fileName, t);
    return reason.isEmpty() ? QString() : Format(ResStr(WStr::SFileModifiedOnSave), {reason});
}

QString FileModifiedOnReloadQuestion(const QString& fileName, double t)
{
    const QString reason = ModifiedReason(fileName, t);
    return reason.isEmpty() ? QString() : Format(ResStr(WStr::SFileModifiedOnReload), {reason});
}
