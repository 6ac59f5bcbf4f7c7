#include "W_Utils.h"

#include <benchmark/benchmark.h>

static void BM_NewUniqueID(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(NewUniqueID());
}
BENCHMARK(BM_NewUniqueID);
