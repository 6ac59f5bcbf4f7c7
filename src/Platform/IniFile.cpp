#include "Platform/IniFile.h"

#include "Platform/MsgBox.h"
#include "Platform/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <mutex>

namespace {

bool SameName(const QString& a, const QString& b)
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

QString Unquote(const QString& v)
{
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && v.back() == q) return v.mid(1, v.size() - 2);
    }
    return v;
}

TIniFile::TSection* FindSection(TIniFile::TContent& c, const QString& name)
{
    for (auto& s : c.Sections)
        if (s.HasHeader && SameName(s.Name, name)) return &s;
    return nullptr;
}

const TIniFile::TSection* FindSection(const TIniFile::TContent& c, const QString& name)
{
    return FindSection(const_cast<TIniFile::TContent&>(c), name);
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

// ---------------------------------------------------------------- parsing and writing

TIniFile::TContent ParseIniText(const QString& text)
{
    TIniFile::TContent c;
    c.Sections.emplace_back(); // lines before the first header
    c.CrLf = text.contains(QLatin1String("\r\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (i == lines.size() - 1 && line.isEmpty()) break; // the final line break
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            TIniFile::TSection s;
            s.HasHeader = true;
            s.Name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
            s.HeaderRaw = line;
            c.Sections.push_back(std::move(s));
            continue;
        }
        TIniFile::TEntry e;
        e.Raw = line;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !t.startsWith(QLatin1Char(';'))) {
            e.Key = line.left(eq).trimmed();
            e.Value = line.mid(eq + 1).trimmed();
            e.IsKey = !e.Key.isEmpty();
        }
        c.Sections.back().Entries.push_back(std::move(e));
    }
    return c;
}

QString IniContentToText(const TIniFile::TContent& c)
{
    const QString nl = c.CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out;
    for (const auto& s : c.Sections) {
        if (s.HasHeader) {
            out += s.HeaderRaw.isEmpty() ? QLatin1Char('[') + s.Name + QLatin1Char(']') : s.HeaderRaw;
            out += nl;
        }
        for (const auto& e : s.Entries) {
            out += e.Raw.isEmpty() && e.IsKey ? e.Key + QLatin1Char('=') + e.Value : e.Raw;
            out += nl;
        }
    }
    return out;
}

bool LoadIniContent(const QString& fileName, TIniFile::TContent& content, QString& error)
{
    content = ParseIniText(QString());
    error.clear();
    QFile f(fileName);
    if (!f.exists()) return true;
    if (QFileInfo(fileName).size() > TIniFile::MaxFileSize) {
        error = QStringLiteral("The settings file \"%1\" is too large to be a settings file.").arg(fileName);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The settings file \"%1\" cannot be read: %2").arg(fileName, f.errorString());
        return false;
    }
    // room for the file as it is now (and one byte to see it grow past the
    // limit), not for the largest file allowed
    const QByteArray bytes = f.read(std::min<qint64>(f.size(), TIniFile::MaxFileSize) + 1);
    if (f.error() != QFileDevice::NoError || bytes.size() > TIniFile::MaxFileSize) {
        error = QStringLiteral("The settings file \"%1\" cannot be read: %2").arg(fileName, f.errorString());
        return false;
    }
    // UTF-8 (with or without byte-order mark); files of older programs in a
    // single-byte code page are read as Latin-1.
    QStringDecoder dec(QStringConverter::Utf8);
    QString text = dec.decode(bytes);
    if (dec.hasError()) text = QString::fromLatin1(bytes);
    content = ParseIniText(text);
    return true;
}

// ---------------------------------------------------------------- TIniFile

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName)
{
    LoadIniContent(fileName, FContent, FLoadError);
}

TIniFile::~TIniFile()
{
    if (FJournal.empty()) return;
    try {
        UpdateFile();
    } catch (const Exception& e) {
        TIniWriteFailureHandler h;
        {
            std::lock_guard<std::mutex> lock(HandlerMutex());
            h = FailureHandler();
        }
        if (h)
            h(e.Message());
        else
            MessageDlg(e.Message(), mtError, MsgBtn(mbOK));
    }
}

const TIniFile::TEntry* TIniFile::FindKey(const QString& section, const QString& key) const
{
    const TSection* s = FindSection(FContent, section);
    if (!s) return nullptr;
    for (const auto& e : s->Entries)
        if (e.IsKey && SameName(e.Key, key)) return &e;
    return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const TEntry* e = FindKey(section, key);
    return e ? Unquote(e->Value) : def;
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
    keys.clear();
    const TSection* s = FindSection(FContent, section);
    if (!s) return;
    for (const auto& e : s->Entries)
        if (e.IsKey && !keys.contains(e.Key, Qt::CaseInsensitive)) keys.append(e.Key);
}

void TIniFile::ReadSections(QStringList& sections) const
{
    sections.clear();
    for (const auto& s : FContent.Sections)
        if (s.HasHeader && !sections.contains(s.Name, Qt::CaseInsensitive)) sections.append(s.Name);
}

void TIniFile::ReadSectionValues(const QString& section, QStringList& lines) const
{
    QStringList keys;
    ReadSection(section, keys);
    lines.clear();
    for (const auto& k : keys) lines.append(k + QLatin1Char('=') + ReadString(section, k, QString()));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(FContent, section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindKey(section, key) != nullptr;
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
    TJournalEntry j{op, OneLine(section).trimmed(), OneLine(key).trimmed(), OneLine(value)};
    Apply(FContent, j);
    FJournal.push_back(std::move(j));
}

void TIniFile::Apply(TContent& c, const TJournalEntry& j)
{
    switch (j.Op) {
    case op_Write: {
        TSection* s = FindSection(c, j.Section);
        if (!s) {
            TSection n;
            n.Name = j.Section;
            n.HasHeader = true;
            c.Sections.push_back(std::move(n));
            s = &c.Sections.back();
        }
        for (auto& e : s->Entries)
            if (e.IsKey && SameName(e.Key, j.Key)) {
                if (e.Value != j.Value) {
                    e.Value = j.Value;
                    e.Raw.clear();
                }
                return;
            }
        // after the last line of the section that is not blank
        auto pos = s->Entries.end();
        while (pos != s->Entries.begin() && std::prev(pos)->Raw.trimmed().isEmpty() && !std::prev(pos)->IsKey) --pos;
        TEntry e;
        e.IsKey = true;
        e.Key = j.Key;
        e.Value = j.Value;
        s->Entries.insert(pos, std::move(e));
        return;
    }
    case op_EraseSection: {
        auto& v = c.Sections;
        v.erase(std::remove_if(v.begin(), v.end(),
                               [&](const TSection& s) { return s.HasHeader && SameName(s.Name, j.Section); }),
                v.end());
        return;
    }
    case op_DeleteKey: {
        TSection* s = FindSection(c, j.Section);
        if (!s) return;
        auto& v = s->Entries;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const TEntry& e) { return e.IsKey && SameName(e.Key, j.Key); }),
                v.end());
        return;
    }
    }
}

void TIniFile::UpdateFile()
{
    if (FJournal.empty()) return;
    if (!FLoadError.isEmpty()) throw EIniFileError(FLoadError);
    // Apply this object's changes to the file as it is now.
    TContent merged;
    QString error;
    if (!LoadIniContent(FFileName, merged, error)) throw EIniFileError(error);
    if (merged.Sections.size() == 1 && merged.Sections.front().Entries.empty()) merged.CrLf = FContent.CrLf;
    for (const auto& j : FJournal) Apply(merged, j);

    QSaveFile f(FFileName);
    const QByteArray bytes = IniContentToText(merged).toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EIniFileError(QStringLiteral("The settings could not be saved to \"%1\": %2").arg(FFileName, f.errorString()));
    FContent = std::move(merged);
    FJournal.clear();
}

void SetIniWriteFailureHandler(TIniWriteFailureHandler handler)
{
    std::lock_guard<std::mutex> lock(HandlerMutex());
    FailureHandler() = std::move(handler);
}
