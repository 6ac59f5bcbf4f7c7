// Fuzz target of the ini reader, with its own oracle: whatever the file, a
// written key, an erased section and a deleted key show after saving and
// reading again, and every other key reads as it read before.

#include "FuzzUtils.h"
#include "Platform/IniFile.h"

#include <QStringList>

#include <cstdio>
#include <vector>

namespace {

// One key as the reader returned it before any edit; the list of these is what the saved file is
// compared with.
struct TValue
{
    QString Section, Key, Value;
};

// Values come through ReadString, the call the final comparison also uses, so both sides pass the
// same parsing. The section names go back to the caller, which picks its edit targets from them by
// position.
std::vector<TValue> ReadAllValues(const TIniFile& ini, QStringList& sections)
{
    std::vector<TValue> v;
    ini.ReadSections(sections);
    for (const QString& s : sections) {
        QStringList keys;
        ini.ReadSection(s, keys);
        for (const QString& k : keys) v.push_back({s, k, ini.ReadString(s, k, QString())});
    }
    return v;
}

// Names differing only in case count as one, so "Main" and "MAIN" are never taken as two separate
// targets.
bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void Fail(const char* what, const QString& section, const QString& key)
{
    std::fprintf(stderr, "ini oracle: %s [%s] %s\n", what, qPrintable(section), qPrintable(key));
    std::abort();
}

// Refuses names with line breaks or outer blanks as edit targets; an empty name passes.
bool Writable(const QString& name)
{
    return !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')) && name == name.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::File(QStringLiteral("settings.ini"), fuzz::Bytes(data, size));
    QStringList sections;
    std::vector<TValue> before;
    QString written = QStringLiteral("Fuzz"), erased, deletedIn, deleted;
    bool erasing = false, deleting = false;
    {
        TIniFile ini(path);
        if (!ini.LoadError().isEmpty()) return 0;
        // Must precede the edits, as it records what they may not disturb.
        before = ReadAllValues(ini, sections);
        // With writable sections A, B and C, FuzzKey goes into A, B is erased and C loses its
        // first key; without a usable first section the key goes into "Fuzz".
        if (!sections.isEmpty() && Writable(sections[0])) written = sections[0];
        ini.WriteString(written, QStringLiteral("FuzzKey"), QStringLiteral("x1"));
        // Erasing the section just written to would take FuzzKey with it and fail the first check
        // below.
        if (sections.size() > 1 && Writable(sections[1]) && !Same(sections[1], written)) {
            erasing = true;
            erased = sections[1];
            ini.EraseSection(erased);
        }
        if (sections.size() > 2 && Writable(sections[2]) && !Same(sections[2], written)) {
            QStringList keys;
            ini.ReadSection(sections[2], keys);
            if (!keys.isEmpty() && Writable(keys[0])) {
                deleting = true;
                deletedIn = sections[2];
                deleted = keys[0];
                ini.DeleteKey(deletedIn, deleted);
            }
        }
        fuzz::Read([&] { ini.UpdateFile(); });
    }
    // The first reader is gone by now, so these checks see what reached the file.
    TIniFile again(path);
    if (again.ReadString(written, QStringLiteral("FuzzKey"), QString()) != QLatin1String("x1"))
        Fail("written key lost", written, QStringLiteral("FuzzKey"));
    if (erasing && again.SectionExists(erased)) Fail("erased section still there", erased, QString());
    if (deleting && again.ValueExists(deletedIn, deleted)) Fail("deleted key still there", deletedIn, deleted);
    for (const TValue& v : before) {
        // Skips just the values the edits were meant to change, including an earlier FuzzKey.
        if ((erasing && Same(v.Section, erased)) || (deleting && Same(v.Section, deletedIn) && Same(v.Key, deleted)) ||
            (Same(v.Section, written) && Same(v.Key, QStringLiteral("FuzzKey"))))
            continue;
        // The odd default tells a lost key from one whose value is empty.
        if (again.ReadString(v.Section, v.Key, QStringLiteral("\x01missing")) != v.Value)
            Fail("value changed", v.Section, v.Key);
    }
    return 0;
}
