// Directivity lookups of the curve lists: Get_Ampl (f, angle) and
// Get_Ampl_Rear (f) as the prediction calls them, from one and from several
// threads at once (the readers take no lock).

#include "XG_CurveDataListGraph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int NumFreqs = 241; // 1/24 octave from 20 Hz to 20 kHz

/// nCurves polar curves from aFirst in steps of aStep degrees, each with
/// NumFreqs logarithmically spaced frequencies; periodic when they make a turn.
std::unique_ptr<TCurveDataListGraph> MakeDirectivity(int nCurves, double aFirst, double aStep)
{
    auto L = std::make_unique<TCurveDataListGraph>(nullptr);
    for (int k = 0; k < nCurves; ++k) {
        const double angle = aFirst + k * aStep;
        TCurveDataGraph* c = L->Add_Curve(NumFreqs, false, QString());
        c->Set_yAxisOrgValue(angle);
        c->CopyYAxisToParam();
        for (int i = 0; i < NumFreqs; ++i) {
            const double f = 20.0 * std::pow(1000.0, i / double(NumFreqs - 1));
            const double ka = f / 2000.0;
            c->Point_Add(f, 1.0 / (1.0 + ka * (1.0 - std::cos(angle * M_PI / 180.0))), 0);
        }
    }
    L->Check_Curves();
    L->Set_IsPeriodic(true); // refused unless the curves make a turn
    return L;
}

/// Pseudo-random lookup positions (frequency, angle), fixed in advance.
struct Lookups
{
    std::vector<double> f, a;
    Lookups()
    {
        uint32_t s = 12345;
        auto next = [&s] {
            s = s * 1664525u + 1013904223u;
            return (s >> 8) / double(1u << 24);
        };
        for (int i = 0; i < 4096; ++i) {
            f.push_back(20.0 * std::pow(1000.0, next()));
            a.push_back(-180.0 + 360.0 * next());
        }
    }
};

const Lookups& Positions()
{
    static const Lookups L;
    return L;
}

void RunGetAmpl(benchmark::State& state, const TCurveDataListGraph& L)
{
    const Lookups& P = Positions();
    size_t i = static_cast<size_t>(state.thread_index()) * 997;
    for (auto _ : state) {
        i = (i + 1) & 4095;
        benchmark::DoNotOptimize(L.Get_Ampl(P.f[i], P.a[i]));
    }
    state.SetItemsProcessed(state.iterations());
}

const TCurveDataListGraph& List36x5()
{
    static const auto L = MakeDirectivity(36, 0, 5); // 0 .. 175 degrees
    return *L;
}
const TCurveDataListGraph& List36x10()
{
    static const auto L = MakeDirectivity(36, 0, 10); // a periodic turn
    return *L;
}
const TCurveDataListGraph& List72x5()
{
    static const auto L = MakeDirectivity(72, -180, 5); // a periodic turn around 0
    return *L;
}

} // namespace

static void BM_GetAmpl_36Curves_5Deg(benchmark::State& state) { RunGetAmpl(state, List36x5()); }
BENCHMARK(BM_GetAmpl_36Curves_5Deg);
BENCHMARK(BM_GetAmpl_36Curves_5Deg)->Threads(4)->UseRealTime();

static void BM_GetAmpl_36Curves_10Deg_Periodic(benchmark::State& state) { RunGetAmpl(state, List36x10()); }
BENCHMARK(BM_GetAmpl_36Curves_10Deg_Periodic);

static void BM_GetAmpl_72Curves_5Deg_Periodic(benchmark::State& state) { RunGetAmpl(state, List72x5()); }
BENCHMARK(BM_GetAmpl_72Curves_5Deg_Periodic);
BENCHMARK(BM_GetAmpl_72Curves_5Deg_Periodic)->Threads(4)->UseRealTime();

static void BM_GetAmplRear_36Curves_5Deg(benchmark::State& state)
{
    const TCurveDataListGraph& L = List36x5();
    const Lookups& P = Positions();
    size_t i = 0;
    for (auto _ : state) {
        i = (i + 1) & 4095;
        benchmark::DoNotOptimize(L.Get_Ampl_Rear(P.f[i]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetAmplRear_36Curves_5Deg);
