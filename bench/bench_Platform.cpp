// Reading settings files of the largest size the reader accepts, in the
// shapes that cost most: many sections, many keys in one section, repeated
// names, blank lines and long lines. Each run opens the file and lists its
// sections and the keys of the last section, as the settings readers do.

#include "Platform/IniFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

/// A file of about MaxFileSize bytes: line(i) for i = 0, 1, ... after the head.
QString MakeIniFile(const QTemporaryDir& dir, const char* name, const QByteArray& head,
                    const std::function<QByteArray(int64_t)>& line)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QByteArray text = head;
    text.reserve(TIniFile::MaxFileSize);
    for (int64_t i = 0;; ++i) {
        const QByteArray l = line(i);
        // The size is tested before the append, so the file ends on a whole line and stays within
        // the limit. The loop has no other exit: line(i) must return at least one byte, or it
        // would run forever.
        if (text.size() + l.size() > TIniFile::MaxFileSize) break;
        text += l;
    }
    QFile f(path);
    // A short write counts as a failure too; the empty path tells ReadIni to skip the benchmark.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return QString();
    return path;
}

// One directory for all the files, made at the first call and removed at program exit. Each caller
// needs its own file name, since opening for writing empties an existing file.
const QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

void ReadIni(benchmark::State& state, const QString& path)
{
    if (path.isEmpty()) {
        state.SkipWithError("the test file could not be written");
        return;
    }
    for (auto _ : state) {
        TIniFile ini(path);
        QStringList sections, keys;
        ini.ReadSections(sections);
        // The file of blank lines has no section, and back() on an empty list is undefined.
        if (!sections.isEmpty()) ini.ReadSection(sections.back(), keys);
        // Key7 can stand under [S] only in the files with "KeyN=" lines; in the others this times
        // a lookup that has nothing to find.
        benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("S"), QStringLiteral("Key7"), QString()));
        benchmark::DoNotOptimize(sections.size() + keys.size());
    }
    // Counts the nominal size; the file itself falls short of it by less than one line.
    state.SetBytesProcessed(state.iterations() * TIniFile::MaxFileSize);
}

} // namespace

static void BM_Ini_DistinctSections(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count; the
    // static writes the file once, outside the timed loop.
    static const QString path = MakeIniFile(Dir(), "sections.ini", {}, [](int64_t i) {
        return "[Section" + QByteArray::number(i) + "]\n";
    });
    ReadIni(state, path);
}
BENCHMARK(BM_Ini_DistinctSections)->Unit(benchmark::kMillisecond);

static void BM_Ini_OneSectionRepeated(benchmark::State& state)
{
    static const QString path = MakeIniFile(Dir(), "repeated.ini", {}, [](int64_t) { return QByteArray("[A]\n"); });
    ReadIni(state, path);
}
BENCHMARK(BM_Ini_OneSectionRepeated)->Unit(benchmark::kMillisecond);

static void BM_Ini_DistinctKeysInOneSection(benchmark::State& state)
{
    static const QString path = MakeIniFile(Dir(), "keys.ini", "[S]\n", [](int64_t i) {
        return "Key" + QByteArray::number(i) + "=v\n";
    });
    ReadIni(state, path);
}
BENCHMARK(BM_Ini_DistinctKeysInOneSection)->Unit(benchmark::kMillisecond);

static void BM_Ini_OneKeyRepeated(benchmark::State& state)
{
    static const QString path = MakeIniFile(Dir(), "key.ini", "[S]\n", [](int64_t) { return QByteArray("k=1\n"); });
    ReadIni(state, path);
}
BENCHMARK(BM_Ini_OneKeyRepeated)->Unit(benchmark::kMillisecond);

static void BM_Ini_KeysBetweenComments(benchmark::State& state)
{
    static const QString path = MakeIniFile(Dir(), "comments.ini", "[S]\n", [](int64_t i) {
        return "K" + QByteArray::number(i) + "=\n;\n";
    });
    ReadIni(state, path);
}
BENCHMARK(BM_Ini_KeysBetweenComments)->Unit(benchmark::kMillisecond);

static void BM_Ini_BlankLines(benchmark::State& state)
{
    // One byte a line gives the most lines the size allows, and no section at all.
    static const QString path = MakeIniFile(Dir(), "blank.ini", {}, [](int64_t) { return QByteArray("\n"); });
    ReadIni(state, path);
}
BENCHMARK(BM_Ini_BlankLines)->Unit(benchmark::kMillisecond);

static void BM_Ini_SmallSectionsWithKeys(benchmark::State& state)
{
    // One call returns a block of five lines, the last one blank, so the size limit never cuts a
    // section in half.
    static const QString path = MakeIniFile(Dir(), "mixed.ini", {}, [](int64_t i) {
        const QByteArray n = QByteArray::number(i);
        return "[Speaker " + n + "]\nName=Box " + n + "\nWeight=12.5\n; measured\n\n";
    });
    ReadIni(state, path);
}
BENCHMARK(BM_Ini_SmallSectionsWithKeys)->Unit(benchmark::kMillisecond);

static void BM_Ini_LongLines(benchmark::State& state)
{
    // 1 << 20 makes each value 1,048,576 characters, so the file holds about one line per MiB of
    // the limit.
    static const QString path = MakeIniFile(Dir(), "long.ini", "[S]\n", [](int64_t i) {
        return "Key" + QByteArray::number(i) + "=" + QByteArray(1 << 20, 'x') + "\n";
    });
    ReadIni(state, path);
}
BENCHMARK(BM_Ini_LongLines)->Unit(benchmark::kMillisecond);
