#include "Platform/IniFile.h"

#include "Platform/FileSystem.h"
#include "Platform/Stream.h"
#include "Platform/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <mutex>

// The content keeps the text of its lines in one pool (the file's text, with
// the text of changed and new lines appended) and refers to it by position,
// so that a file of millions of short lines costs neither an allocation per
// line nor much memory. Lines that hold no key are kept as runs of lines.
// Sections and keys are found through open-addressing tables of the hashes
// of their case-folded names.

namespace {

/// Where a name of the content stands: the hash of its case-folded text,
/// the section that holds it and, for a key, its entry in the section.
struct TNameSlot
{
    uint32_t Hash = 0;
    int32_t Section = -1; ///< -1: the slot is free
    int32_t Entry = -1;
};

/// The first section (or key of a section) of each name, found by the hash
/// of the case-folded name; the names themselves stay in the pool.
class TNameTable
{
public:
    /// The slot of a name, or null; same(slot) compares the name.
    template <class TSame>
    const TNameSlot* Find(uint32_t hash, TSame same) const
    {
        if (FSlots.empty()) return nullptr;
        const size_t mask = FSlots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const TNameSlot& s = FSlots[i];
            if (s.Section < 0) return nullptr;
            if (s.Hash == hash && same(s)) return &s;
        }
    }
    void Insert(const TNameSlot& slot)
    {
        if (4 * (FCount + 1) > 3 * FSlots.size()) Grow();
        Place(slot);
        ++FCount;
    }
    void Clear()
    {
        FSlots.clear();
        FCount = 0;
    }

private:
    void Place(const TNameSlot& slot)
    {
        const size_t mask = FSlots.size() - 1;
        size_t i = slot.Hash & mask;
        while (FSlots[i].Section >= 0) i = (i + 1) & mask;
        FSlots[i] = slot;
    }
    void Grow()
    {
        std::vector<TNameSlot> old(std::max<size_t>(16, 2 * FSlots.size()));
        old.swap(FSlots);
        for (const TNameSlot& s : old)
            if (s.Section >= 0) Place(s);
    }

    std::vector<TNameSlot> FSlots; ///< a power of two long, at most three quarters full
    size_t FCount = 0;
};

/// The bits of a hash mixed so that the low ones, which pick the slot,
/// depend on all of them (the final step of MurmurHash3).
uint32_t Mixed(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

/// FNV-1a over the case-folded code points: equal for names that compare
/// equal ignoring case (QString::compare folds code points the same way).
uint32_t FoldedHash(QStringView s)
{
    uint32_t h = 2166136261u;
    const char16_t* p = s.utf16();
    const char16_t* const e = p + s.size();
    while (p < e) {
        char32_t c = *p++;
        if (c >= 0x80) {
            if (QChar::isHighSurrogate(c) && p < e && QChar::isLowSurrogate(*p)) c = QChar::surrogateToUcs4(char16_t(c), *p++);
            c = QChar::toCaseFolded(c);
        } else if (c - 'A' < 26u) {
            c += 'a' - 'A';
        }
        h = (h ^ c) * 16777619u;
    }
    return Mixed(h);
}

/// The hash of a key of a section: its name's, mixed with the section.
uint32_t KeyHash(uint32_t nameHash, int32_t section)
{
    return Mixed(nameHash ^ (uint32_t(section) * 0x9E3779B1u));
}

bool SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// Keys, sections and values are single lines.
QString OneLine(const QString& s)
{
    if (!s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r'))) return s;
    QString r = s;
    r.replace(QLatin1String("\r\n"), QLatin1String(" "));
    r.replace(QLatin1Char('\r'), QLatin1Char(' '));
    r.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return r;
}

QString Unquote(QStringView v)
{
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && v.back() == q) return v.mid(1, v.size() - 2).toString();
    }
    return v.toString();
}

// A file of millions of short lines spends its time in the few helpers
// below: they test the common characters inline.

/// The first c in s from position from on, or -1.
inline qsizetype Find(QStringView s, char16_t c, qsizetype from = 0)
{
    const char16_t* b = s.utf16();
    for (const char16_t *p = b + from, *e = b + s.size(); p < e; ++p)
        if (*p == c) return p - b;
    return -1;
}

inline bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r') || (u >= 0x80 && c.isSpace());
}

/// Without the white space at both ends, as QStringView::trimmed.
inline QStringView Trim(QStringView s)
{
    const QChar* b = s.data();
    const QChar* e = b + s.size();
    while (b < e && IsBlank(*b)) ++b;
    while (e > b && IsBlank(e[-1])) --e;
    return QStringView(b, e - b);
}

/// A "[Name]" line: the name, trimmed.
bool IsHeader(QStringView t, QStringView& name)
{
    if (!t.startsWith(QLatin1Char('['))) return false;
    const qsizetype close = Find(t, u']');
    if (close < 0) return false;
    name = Trim(t.mid(1, close - 1));
    return true;
}

/// A "Key=Value" line (not a comment), t the line trimmed: key and value,
/// trimmed.
bool IsKeyLine(QStringView line, QStringView t, QStringView& key, QStringView& value)
{
    if (t.startsWith(QLatin1Char(';'))) return false;
    const qsizetype eq = Find(line, u'=');
    if (eq <= 0) return false;
    key = Trim(line.left(eq));
    value = Trim(line.mid(eq + 1));
    return !key.isEmpty();
}

/// The lines of a run as they stand between its line breaks (with a
/// carriage return before a break).
template <class TLine>
void ForEachRawLine(QStringView run, TLine f)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype nl = Find(run, u'\n', from);
        f(run.mid(from, (nl < 0 ? run.size() : nl) - from));
        if (nl < 0) return;
        from = nl + 1;
    }
}

/// A line without the one carriage return of its line break.
QStringView Chopped(QStringView raw)
{
    return raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
}

int32_t Int32Len(qsizetype n)
{
    return static_cast<int32_t>(n);
}

/// One line that holds a key, or a run of lines that hold none (blank lines,
/// comments, text without "=", and repeats of a key the section already
/// has, which are never read). The text lies in the pool at Pos.
struct TIniEntry
{
    qsizetype Pos = 0;
    /// A key line: without its line break and one carriage return before
    /// it. A run: from its first line to the end of its last, with the line
    /// breaks and carriage returns between them.
    int32_t Len = 0;
    int32_t KeyOff = 0, KeyLen = 0;     ///< a key line: KeyLen > 0, the key (trimmed) at Pos + KeyOff
    int32_t ValueOff = 0, ValueLen = 0; ///< the value (trimmed when read from the file)
    /// A run: the length up to the end of its last line that is not blank
    /// (0: the run is blank); a new key goes there, before the blank lines.
    int32_t LeadLen = 0;

    bool IsKey() const { return KeyLen > 0; }
};

struct TIniSection
{
    qsizetype HeaderPos = 0; ///< the header line in the pool, as its key lines are kept
    int32_t HeaderLen = 0;
    int32_t NameOff = 0, NameLen = 0;
    bool HasHeader = false; ///< false for the lines before the first header
    std::vector<TIniEntry> Entries;
    /// Later sections of a name that an earlier section has are never read:
    /// with their lines they are one run that follows this section's own
    /// lines (TailLen 0: none).
    qsizetype TailPos = 0;
    int32_t TailLen = 0;
};

} // namespace

struct TIniFile::TContent
{
    QString Pool;
    std::vector<TIniSection> Sections; ///< the first one holds the lines before any header
    TNameTable Names;                  ///< the sections by name
    TNameTable Keys;                   ///< the key entries of the sections by section and name
    bool CrLf = false;                 ///< line breaks of the file

    QStringView Text(qsizetype pos, qsizetype len) const { return QStringView(Pool).mid(pos, len); }
    QStringView Name(const TIniSection& s) const { return Text(s.HeaderPos + s.NameOff, s.NameLen); }
    QStringView Key(const TIniEntry& e) const { return Text(e.Pos + e.KeyOff, e.KeyLen); }
    QStringView Value(const TIniEntry& e) const { return Text(e.Pos + e.ValueOff, e.ValueLen); }
    QStringView Line(const TIniEntry& e) const { return Text(e.Pos, e.Len); }

    /// The text appended to the pool; its position.
    qsizetype Append(QStringView t)
    {
        const qsizetype pos = Pool.size();
        Pool.append(t);
        return pos;
    }

    int32_t FindSection(QStringView name, uint32_t hash) const
    {
        const TNameSlot* s =
            Names.Find(hash, [&](const TNameSlot& n) { return SameName(Name(Sections[size_t(n.Section)]), name); });
        return s ? s->Section : -1;
    }
    int32_t FindSection(QStringView name) const { return FindSection(name, FoldedHash(name)); }
    int32_t FindKey(int32_t section, QStringView key, uint32_t nameHash) const
    {
        const TIniSection& sec = Sections[size_t(section)];
        const TNameSlot* s = Keys.Find(KeyHash(nameHash, section), [&](const TNameSlot& n) {
            return n.Section == section && SameName(Key(sec.Entries[size_t(n.Entry)]), key);
        });
        return s ? s->Entry : -1;
    }
    int32_t FindKey(int32_t section, QStringView key) const { return FindKey(section, key, FoldedHash(key)); }
    const TIniEntry* FindKey(QStringView section, QStringView key) const
    {
        const int32_t si = FindSection(section);
        if (si < 0) return nullptr;
        const int32_t ki = FindKey(si, key);
        return ki < 0 ? nullptr : &Sections[size_t(si)].Entries[size_t(ki)];
    }
    void AddSection(int32_t section, uint32_t hash) { Names.Insert({hash, section, -1}); }
    void AddKey(int32_t section, int32_t entry, uint32_t nameHash)
    {
        Keys.Insert({KeyHash(nameHash, section), section, entry});
    }
    /// Both tables anew, after sections or keys were removed.
    void Index()
    {
        Names.Clear();
        Keys.Clear();
        for (size_t i = 0; i < Sections.size(); ++i) {
            const TIniSection& s = Sections[i];
            if (s.HasHeader) AddSection(Int32Len(qsizetype(i)), FoldedHash(Name(s)));
            for (size_t k = 0; k < s.Entries.size(); ++k)
                if (s.Entries[k].IsKey())
                    AddKey(Int32Len(qsizetype(i)), Int32Len(qsizetype(k)), FoldedHash(Key(s.Entries[k])));
        }
    }

    /// A run of lines (joined by line breaks) whose text is in the pool at pos.
    TIniEntry Run(qsizetype pos, qsizetype len) const
    {
        TIniEntry e;
        e.Pos = pos;
        e.Len = Int32Len(len);
        qsizetype from = 0;
        ForEachRawLine(Text(pos, len), [&](QStringView raw) {
            if (!Trim(raw).isEmpty()) e.LeadLen = Int32Len(from + raw.size());
            from += raw.size() + 1;
        });
        return e;
    }
    /// The lines of a run that keep(line) accepts, as a new run in the pool;
    /// false when it keeps none. An unchanged run stays where it is.
    template <class TKeep>
    bool Filter(qsizetype& pos, int32_t& len, TKeep keep)
    {
        QString kept;
        bool dropped = false, any = false;
        ForEachRawLine(Text(pos, len), [&](QStringView raw) {
            if (!keep(Chopped(raw))) {
                dropped = true;
                return;
            }
            if (any) kept += QLatin1Char('\n');
            kept += raw;
            any = true;
        });
        if (!dropped) return true;
        pos = Append(kept);
        len = Int32Len(kept.size());
        return any;
    }
};

// ---------------------------------------------------------------- parsing and writing

namespace {

using TContent = TIniFile::TContent;

void ParseIniText(const QString& text, TContent& c)
{
    c = TContent();
    c.Pool = text;
    const QStringView all(c.Pool);
    // room for a section per line that begins with "[", so that a file of
    // millions of sections is not moved again and again as it is read
    qsizetype headers = 0;
    for (qsizetype from = 0; from < all.size();) {
        qsizetype i = from;
        while (i < all.size() && all[i] != u'\n' && IsBlank(all[i])) ++i;
        if (i < all.size() && all[i] == u'[') ++headers;
        const qsizetype nl = Find(all, u'\n', i);
        if (nl < 0) break;
        from = nl + 1;
    }
    c.Sections.reserve(size_t(headers) + 1);
    c.Sections.emplace_back(); // lines before the first header
    size_t cur = 0;      // the section that takes the lines
    bool inTail = false; // the lines belong to a repeated section
    qsizetype from = 0;
    while (from < all.size()) {
        const qsizetype nl = Find(all, u'\n', from);
        const qsizetype next = nl < 0 ? all.size() : nl + 1;
        const qsizetype rawEnd = nl < 0 ? all.size() : nl; // with a carriage return
        QStringView line = all.mid(from, rawEnd - from);
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
            if (nl >= 0) c.CrLf = true; // the file breaks lines with CR LF
        }
        if (nl < 0 && line.isEmpty()) break; // after the final line break
        const qsizetype start = from;
        from = next;

        TIniSection& s = c.Sections[cur];
        const QStringView t = Trim(line);
        QStringView name;
        if (IsHeader(t, name)) {
            const uint32_t hash = FoldedHash(name);
            if (c.FindSection(name, hash) >= 0) {
                if (!inTail) s.TailPos = start;
                s.TailLen = Int32Len(rawEnd - s.TailPos);
                inTail = true;
                continue;
            }
            TIniSection n;
            n.HasHeader = true;
            n.HeaderPos = start;
            n.HeaderLen = Int32Len(line.size());
            n.NameOff = Int32Len(name.data() - line.data());
            n.NameLen = Int32Len(name.size());
            c.Sections.push_back(std::move(n));
            cur = c.Sections.size() - 1;
            c.AddSection(Int32Len(qsizetype(cur)), hash);
            inTail = false;
            continue;
        }
        if (inTail) {
            s.TailLen = Int32Len(rawEnd - s.TailPos);
            continue;
        }
        QStringView key, value;
        uint32_t hash = 0;
        if (IsKeyLine(line, t, key, value) && c.FindKey(Int32Len(qsizetype(cur)), key, hash = FoldedHash(key)) < 0) {
            TIniEntry e;
            e.Pos = start;
            e.Len = Int32Len(line.size());
            e.KeyOff = Int32Len(key.data() - line.data());
            e.KeyLen = Int32Len(key.size());
            e.ValueOff = Int32Len(value.data() - line.data());
            e.ValueLen = Int32Len(value.size());
            s.Entries.push_back(e);
            c.AddKey(Int32Len(qsizetype(cur)), Int32Len(qsizetype(s.Entries.size() - 1)), hash);
            continue;
        }
        // a line without a key extends the run before it
        const bool blank = t.isEmpty();
        if (s.Entries.empty() || s.Entries.back().IsKey()) {
            TIniEntry r;
            r.Pos = start;
            s.Entries.push_back(r);
        }
        TIniEntry& r = s.Entries.back();
        r.Len = Int32Len(rawEnd - r.Pos);
        if (!blank) r.LeadLen = r.Len;
    }
}

QString IniContentToText(const TContent& c)
{
    const QString nl = c.CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out;
    out.reserve(c.Pool.size() + c.Pool.size() / 16);
    auto lines = [&](QStringView run) {
        ForEachRawLine(run, [&](QStringView raw) {
            out += Chopped(raw);
            out += nl;
        });
    };
    for (const TIniSection& s : c.Sections) {
        if (s.HasHeader) {
            out += c.Text(s.HeaderPos, s.HeaderLen);
            out += nl;
        }
        for (const TIniEntry& e : s.Entries) {
            if (e.IsKey()) {
                out += c.Line(e);
                out += nl;
            } else {
                lines(c.Line(e));
            }
        }
        if (s.TailLen > 0) lines(c.Text(s.TailPos, s.TailLen));
    }
    return out;
}

/// Reads and parses an ini file. A missing file gives empty content and
/// true; a file that cannot be read gives false and the reason.
bool LoadIniContent(const QString& fileName, TContent& content, QString& error)
{
    ParseIniText(QString(), content);
    error.clear();
    QFile f(fileName);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The settings file \"%1\" cannot be read: %2").arg(fileName, f.errorString());
        return false;
    }
    QByteArray bytes;
    switch (ReadFileBounded(f, TIniFile::MaxFileSize, bytes)) {
    case brr_Read: break;
    case brr_TooLarge:
        error = QStringLiteral("The settings file \"%1\" is too large to be a settings file.").arg(fileName);
        return false;
    case brr_Failed:
        error = QStringLiteral("The settings file \"%1\" cannot be read: %2").arg(fileName, f.errorString());
        return false;
    }
    // UTF-8 (with or without byte-order mark); files of older programs in a
    // single-byte code page are read as Latin-1.
    QStringDecoder dec(QStringConverter::Utf8);
    QString text = dec.decode(bytes);
    if (dec.hasError()) text = QString::fromLatin1(bytes);
    bytes.clear();
    ParseIniText(text, content);
    return true;
}

std::mutex& HandlerMutex()
{
    static std::mutex m;
    return m;
}

TIniWriteFailureHandler& FailureHandler()
{
    static TIniWriteFailureHandler h;
    return h;
}

} // namespace

// ---------------------------------------------------------------- TIniFile

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName), FContent(std::make_unique<TContent>())
{
    LoadIniContent(fileName, *FContent, FLoadError);
}

TIniFile::TIniFile() : FContent(std::make_unique<TContent>()) {}

std::unique_ptr<TIniFile> TIniFile::FromText(const QString& text)
{
    std::unique_ptr<TIniFile> ini(new TIniFile());
    ParseIniText(text, *ini->FContent);
    return ini;
}

TIniFile::~TIniFile()
{
    if (FJournal.empty()) return;
    UpdateFileOrTell();
}

bool TIniFile::UpdateFileOrTell()
{
    try {
        UpdateFile();
        return true;
    } catch (const Exception& e) {
        FJournal.clear();
        TellIniWriteFailure(e.Message());
        return false;
    }
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const TIniEntry* e = FContent->FindKey(section, key);
    return e ? Unquote(FContent->Value(*e)) : def;
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& key, int32_t def) const
{
    int32_t v = 0;
    return TryStrToInt(ReadString(section, key, QString()), v) ? v : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    double v = 0;
    return TryStrToFloat(ReadString(section, key, QString()), v) ? v : def;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Record(op_Write, section, key, value);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int32_t value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FloatToStrShort(value));
}

void TIniFile::ReadSection(const QString& section, QStringList& keys) const
{
    // keys repeated in a section are no key entries: each name comes once
    keys.clear();
    const int32_t si = FContent->FindSection(section);
    if (si < 0) return;
    for (const TIniEntry& e : FContent->Sections[size_t(si)].Entries)
        if (e.IsKey()) keys.append(FContent->Key(e).toString());
}

void TIniFile::ReadSections(QStringList& sections) const
{
    // repeated sections are tails of lines: each name comes once
    sections.clear();
    for (const TIniSection& s : FContent->Sections)
        if (s.HasHeader) sections.append(FContent->Name(s).toString());
}

void TIniFile::ReadSectionValues(const QString& section, QStringList& lines) const
{
    lines.clear();
    const int32_t si = FContent->FindSection(section);
    if (si < 0) return;
    for (const TIniEntry& e : FContent->Sections[size_t(si)].Entries)
        if (e.IsKey()) lines.append(FContent->Key(e).toString() + QLatin1Char('=') + Unquote(FContent->Value(e)));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FContent->FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return FContent->FindKey(section, key) != nullptr;
}

void TIniFile::EraseSection(const QString& section)
{
    Record(op_EraseSection, section, QString(), QString());
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    Record(op_DeleteKey, section, key, QString());
}

void TIniFile::Record(TOp op, const QString& section, const QString& key, const QString& value)
{
    if (section.size() + key.size() + value.size() > MaxFileSize)
        throw EIniFileError(QStringLiteral("The setting \"%1\" is too long for the settings file \"%2\".")
                                .arg(key.left(80), FFileName));
    TJournalEntry j{op, OneLine(section).trimmed(), OneLine(key).trimmed(), OneLine(value)};
    Apply(*FContent, j);
    FJournal.push_back(std::move(j));
}

void TIniFile::Apply(TContent& c, const TJournalEntry& j)
{
    switch (j.Op) {
    case op_Write: {
        int32_t si = c.FindSection(j.Section);
        if (si < 0) {
            TIniSection n;
            n.HasHeader = true;
            const QString header = QLatin1Char('[') + j.Section + QLatin1Char(']');
            n.HeaderPos = c.Append(header);
            n.HeaderLen = Int32Len(header.size());
            n.NameOff = 1;
            n.NameLen = Int32Len(j.Section.size());
            c.Sections.push_back(std::move(n));
            si = Int32Len(qsizetype(c.Sections.size() - 1));
            c.AddSection(si, FoldedHash(j.Section));
        }
        TIniSection& s = c.Sections[size_t(si)];
        const int32_t ki = c.FindKey(si, j.Key);
        if (ki >= 0) {
            // the file's spelling of the key with the new value
            TIniEntry& e = s.Entries[size_t(ki)];
            if (c.Value(e) == j.Value) return;
            const QString line = c.Key(e).toString() + QLatin1Char('=') + j.Value;
            e.Pos = c.Append(line);
            e.Len = Int32Len(line.size());
            e.KeyOff = 0;
            e.ValueOff = e.KeyLen + 1;
            e.ValueLen = Int32Len(j.Value.size());
            return;
        }
        // after the last line of the section that is not blank
        size_t pos = s.Entries.size();
        while (pos > 0 && !s.Entries[pos - 1].IsKey() && s.Entries[pos - 1].LeadLen == 0) --pos;
        if (pos > 0 && !s.Entries[pos - 1].IsKey() && s.Entries[pos - 1].LeadLen < s.Entries[pos - 1].Len) {
            // a run that ends in blank lines: the blank lines follow the new key
            TIniEntry& r = s.Entries[pos - 1];
            TIniEntry blank;
            blank.Pos = r.Pos + r.LeadLen + 1;
            blank.Len = r.Len - r.LeadLen - 1;
            r.Len = r.LeadLen;
            s.Entries.insert(s.Entries.begin() + qsizetype(pos), blank);
        }
        const QString line = j.Key + QLatin1Char('=') + j.Value;
        TIniEntry e;
        e.Pos = c.Append(line);
        e.Len = Int32Len(line.size());
        e.KeyLen = Int32Len(j.Key.size());
        e.ValueOff = e.KeyLen + 1;
        e.ValueLen = Int32Len(j.Value.size());
        s.Entries.insert(s.Entries.begin() + qsizetype(pos), e);
        c.AddKey(si, Int32Len(qsizetype(pos)), FoldedHash(j.Key)); // only runs follow it
        return;
    }
    case op_EraseSection: {
        const int32_t si = c.FindSection(j.Section);
        if (si < 0) return; // a repeated section comes only after its first one
        // the tail of the erased section (repeats of other names) joins the one before
        TIniSection& before = c.Sections[size_t(si) - 1];
        const TIniSection& erased = c.Sections[size_t(si)];
        if (erased.TailLen > 0) {
            QString joined = c.Text(erased.TailPos, erased.TailLen).toString();
            if (before.TailLen > 0) joined.prepend(c.Text(before.TailPos, before.TailLen).toString() + QLatin1Char('\n'));
            before.TailPos = c.Append(joined);
            before.TailLen = Int32Len(joined.size());
        }
        c.Sections.erase(c.Sections.begin() + si);
        for (size_t i = size_t(si) - 1; i < c.Sections.size(); ++i) {
            TIniSection& s = c.Sections[i];
            if (s.TailLen == 0) continue;
            // a tail begins with a header: each of its sections is kept or dropped whole
            bool inErased = false;
            auto notErased = [&](QStringView line) {
                QStringView name;
                if (IsHeader(Trim(line), name)) inErased = SameName(name, j.Section);
                return !inErased;
            };
            if (!c.Filter(s.TailPos, s.TailLen, notErased)) s.TailLen = 0;
        }
        c.Index();
        return;
    }
    case op_DeleteKey: {
        const int32_t si = c.FindSection(j.Section);
        if (si < 0) return;
        TIniSection& s = c.Sections[size_t(si)];
        const int32_t ki = c.FindKey(si, j.Key);
        if (ki >= 0) s.Entries.erase(s.Entries.begin() + ki);
        // the repeats of the key in the runs of the section
        auto notTheKey = [&](QStringView line) {
            QStringView key, value;
            return !IsKeyLine(line, Trim(line), key, value) || !SameName(key, j.Key);
        };
        for (size_t i = 0; i < s.Entries.size();) {
            TIniEntry& r = s.Entries[i];
            if (r.IsKey()) {
                ++i;
                continue;
            }
            qsizetype pos = r.Pos;
            int32_t len = r.Len;
            if (!c.Filter(pos, len, notTheKey)) {
                s.Entries.erase(s.Entries.begin() + qsizetype(i));
                continue;
            }
            if (pos != r.Pos) r = c.Run(pos, len);
            ++i;
        }
        c.Index();
        return;
    }
    }
}

void TIniFile::UpdateFile()
{
    if (FJournal.empty()) return;
    if (!FLoadError.isEmpty()) throw EIniFileError(FLoadError);
    // Apply this object's changes to the file as it is now.
    auto merged = std::make_unique<TContent>();
    QString error;
    if (!LoadIniContent(FFileName, *merged, error)) throw EIniFileError(error);
    if (merged->Sections.size() == 1 && merged->Sections.front().Entries.empty()) merged->CrLf = FContent->CrLf;
    for (const auto& j : FJournal) Apply(*merged, j);

    try {
        SaveBytesToFile(FFileName, IniContentToText(*merged).toUtf8());
    } catch (const EStreamError& e) {
        // "Cannot write file "<name>". <the system's reason>"
        throw EIniFileError(e.Message());
    }
    FContent = std::move(merged);
    FJournal.clear();
}

void SetIniWriteFailureHandler(TIniWriteFailureHandler handler)
{
    std::lock_guard<std::mutex> lock(HandlerMutex());
    FailureHandler() = std::move(handler);
}

void TellIniWriteFailure(const QString& message)
{
    TIniWriteFailureHandler h;
    {
        std::lock_guard<std::mutex> lock(HandlerMutex());
        h = FailureHandler();
    }
    if (h)
        h(message);
    else
        qWarning("%s", qUtf8Printable(message));
}
