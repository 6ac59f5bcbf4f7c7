#include "W_Stream.h"
#include "W_Utils.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_NewUniqueID(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(NewUniqueID());
}
BENCHMARK(BM_NewUniqueID);

// A project-sized file saved through the save stream: blocks of a few
// integers, doubles and a name each, as systems and planes write them, about
// 900 KB in all; every block end is patched back.
static void BM_BlockStreamSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("project.orva3"));
    int64_t bytes = 0;
    for (auto _ : state) {
        auto s = TWStreamer::Create_SaveFile(name);
        s->WritePrincipalFileVersion();
        s->WriteBegin(1);
        for (int i = 0; i < 6000; ++i) {
            s->WriteBegin(3);
            s->WriteInt(i);
            s->WriteBoolean(i % 2 == 0);
            s->WriteString(QStringLiteral("Plane %1").arg(i));
            for (int k = 0; k < 16; ++k) s->WriteZahl(i * 0.5 + k);
            s->WriteEnd();
        }
        s->WriteEnd();
        bytes = s->Size();
        s->CloseFile();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_BlockStreamSave)->Unit(benchmark::kMillisecond);
