// The directivity of the map's inner loop: all 31 third-octave bands towards
// one direction, asked band by band of the single lookups and at once of the
// prepared lookups. "per_band" is the time of one (direction, band) value.
//
// BM_BandExp: the two vector exponentials of the band helpers, 4 bands per
// step as the AVX2 kernels run them, over arguments of the air absorption
// of a map (-20 .. 0): 0 the general one (Estrin), 1 the one for negative
// arguments (the rational kernel). "per_value" is one exponential.
//
// And libm's exp and sin called with the upper halves of the vector
// registers dirty (as code compiled for AVX leaves them without vzeroupper)
// and clean: a processor that stalls on the transition between AVX and SSE
// code shows the dirty case slower.
#include "KP_BallonData.h"
#include "KP_BandMath.h"
#include "KP_DirBands.h"
#include "KP_DirData.h"
#include "KP_Prototype_Base.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int NumBands = 31;

std::vector<double> BandFrequs()
{
    std::vector<double> f;
    for (int b = 0; b < NumBands; ++b) f.push_back(20 * std::pow(2.0, b / 3.0));
    return f;
}

/// A balloon file of 31 third-octave balloons on the 5-degree grid, turned.
TKPBallonData& BenchBallons()
{
    static TKPBallonData* d = [] {
        auto* data = new TKPBallonData(QStringLiteral("bench.xhn"));
        data->FAngleStep = 5;
        for (int b = 0; b < NumBands; ++b) {
            auto* item = data->FBallonDataItems.AddNew(data, 5);
            item->FFrequency = 20 * std::pow(2.0, b / 3.0) * 1.01;
            item->FIndex = b;
            for (int r = 0; r < 72; ++r)
                for (int c = 0; c < 37; ++c) item->FMatrix[size_t(r * 37 + c)] = -0.01 * c * c * (1 + b / 31.0);
        }
        data->Calc_FrequRange();
        TKPDataScaleRec s;
        InitDataScaleRec(s);
        s.Rot.z = -30;
        data->Assign_Scaling(s);
        return data;
    }();
    return *d;
}

/// A directivity file of 72 curves (a whole turn in 5-degree steps) of 200
/// points from 20 Hz to 20 kHz.
TKPDirData& BenchCurves()
{
    static TKPDirData* d = [] {
        QTemporaryDir dir;
        QStringList angles;
        for (int a = 0; a < 72; ++a) angles << QString::number(5 * a);
        QStringList lines = {"STARTSTRING_DATA=[DATA]", "ENDSTRING_DATA=[END]", "DATA_DOMAIN=FREQUENCY",
                             "DATA_FORMAT=LEVELDB", "PARAM_COORD_TYPE=SPHERICAL", "PARAM_COORD_X3=" + angles.join(", "),
                             "[DATA]"};
        for (int r = 0; r < 200; ++r) {
            QStringList row = {QString::number(20 * std::pow(1000.0, r / 199.0), 'g', 10)};
            for (int a = 0; a < 72; ++a) row << QString::number(90 - 0.002 * a * a * (1 + r / 50.0));
            lines << row.join(", ");
        }
        lines << "[END]";
        const QString path = dir.filePath("bench.txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(lines.join("\r\n").toUtf8());
        f.close();
        auto* data = new TKPDirData(path, nullptr);
        data->Load();
        return data;
    }();
    return *d;
}

/// The next direction of a walk over the sphere.
void NextDirection(double& theta, double& phi)
{
    theta += 7.31;
    if (theta > 180) theta -= 180;
    phi += 13.7;
    if (phi > 360) phi -= 360;
}

void SetPerBand(benchmark::State& state)
{
    state.counters["per_band"] = benchmark::Counter(double(state.iterations()) * NumBands,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BallonBands_Single(benchmark::State& state)
{
    const TKPBallonData& d = BenchBallons();
    const std::vector<double> f = BandFrequs();
    double out[NumBands];
    double theta = 0.3, phi = 0.7;
    for (auto _ : state) {
        for (int b = 0; b < NumBands; ++b) out[b] = d.Get_Directivity(f[size_t(b)], {1, theta, phi}, false, kpprd_Left);
        benchmark::DoNotOptimize(out);
        NextDirection(theta, phi);
    }
    SetPerBand(state);
}
BENCHMARK(BM_BallonBands_Single);

void BM_BallonBands_Prepared(benchmark::State& state)
{
    const TKPBallonBands bands(BenchBallons(), BandFrequs());
    double out[NumBands];
    double theta = 0.3, phi = 0.7;
    for (auto _ : state) {
        bands.Get_Directivity({1, theta, phi}, false, kpprd_Left, out);
        benchmark::DoNotOptimize(out);
        NextDirection(theta, phi);
    }
    SetPerBand(state);
}
BENCHMARK(BM_BallonBands_Prepared);

void BM_CurveBands_Single(benchmark::State& state)
{
    const TKPDirData& d = BenchCurves();
    const std::vector<double> f = BandFrequs();
    double out[NumBands], rear[NumBands];
    double theta = 0.3, phi = 0.7;
    for (auto _ : state) {
        for (int b = 0; b < NumBands; ++b) {
            out[b] = d.Get_Directivity(f[size_t(b)], theta, kpprd_Left);
            rear[b] = d.Get_Ampl_Rear(f[size_t(b)]);
        }
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(rear);
        NextDirection(theta, phi);
    }
    SetPerBand(state);
}
BENCHMARK(BM_CurveBands_Single);

void BM_CurveBands_Prepared(benchmark::State& state)
{
    const TKPDirDataBands bands(BenchCurves(), BandFrequs());
    double out[NumBands];
    double theta = 0.3, phi = 0.7;
    for (auto _ : state) {
        bands.Get_Directivity(theta, kpprd_Left, out);
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(bands.Get_AmplRear());
        NextDirection(theta, phi);
    }
    SetPerBand(state);
}
BENCHMARK(BM_CurveBands_Prepared);

#if defined(__x86_64__) && defined(__GNUC__)

/// Leaves the upper halves of the vector registers dirty (arg 1) or clean (arg 0).
inline void VectorUpperState(bool aDirty)
{
    if (aDirty)
        asm volatile("vpcmpeqd %%ymm15, %%ymm15, %%ymm15" ::: "xmm15");
    else
        asm volatile("vzeroupper" ::: "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8",
                     "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
}

template <double (*F)(double)>
void BM_LibmUpperState(benchmark::State& state)
{
    if (!__builtin_cpu_supports("avx")) {
        state.SkipWithError("no AVX");
        return;
    }
    const bool dirty = state.range(0) != 0;
    double x = 0.1, sum = 0;
    for (auto _ : state) {
        VectorUpperState(dirty);
        sum += F(x);
        x += 1e-3;
        if (x > 3) x = 0.1;
    }
    benchmark::DoNotOptimize(sum);
    state.SetLabel(dirty ? "upper dirty" : "upper clean");
}

double LibmExp(double x) { return std::exp(-x); }
double LibmSin(double x) { return std::sin(x); }
BENCHMARK(BM_LibmUpperState<LibmExp>)->Arg(0)->Arg(1);
BENCHMARK(BM_LibmUpperState<LibmSin>)->Arg(0)->Arg(1);

#endif

#if defined(__x86_64__)
template <int Variant>
[[gnu::target("avx2,fma"), gnu::noinline]] double BandExpSweep(const double* aY, int32_t aNum)
{
    using D = TBandVec<4>::D;
    using L = TBandVec<4>::L;
    D acc{};
    for (int32_t i = 0; i + 4 <= aNum; i += 4) {
        D y, e;
        BandLoad(aY + i, y);
        if constexpr (Variant == 0)
            BandExp<D, L>(y, e);
        else
            BandExpNeg<D, L>(y, e);
        acc += e;
    }
    return acc[0] + acc[1] + acc[2] + acc[3];
}

template <int Variant>
void BM_BandExp(benchmark::State& state)
{
    if (BandWidestSupported() < 4) {
        state.SkipWithError("no AVX2 and FMA");
        return;
    }
    std::vector<double> y(4096);
    for (size_t i = 0; i < y.size(); ++i) y[i] = -20.0 * double((i * 2654435761u) % 4096) / 4096.0;
    for (auto _ : state) benchmark::DoNotOptimize(BandExpSweep<Variant>(y.data(), int32_t(y.size())));
    state.counters["per_value"] =
        benchmark::Counter(double(state.iterations()) * double(y.size()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BandExp<0>);
BENCHMARK(BM_BandExp<1>);
#endif

} // namespace
