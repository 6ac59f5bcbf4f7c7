// The complex-pressure sum of the map workers: (point, source, band) terms
// per second for 32 sources (two K12 arrays of 16 cabinets of the shipped
// catalogue) and 31 third-octave bands over a grid of listener points, on
// one thread and on several, next to a plain version of the same sum:
// band by band, the single directivity lookup and libm's sine, cosine and
// power per radiation point. A full map of 160,000 points takes
// 160000 * 32 * 31 terms; its time is the term count over the rate.
//
// BM_PressureBandsWidth: the same on one thread at 2, 4 and 8 bands per
// vector step.
//
// BM_PressureLimit: the limit kernel (bench_SystemsLimit.h) over the same
// cabinets, points and bands at 4 and 8 bands per vector, where the
// processor offers them: "per_radband" is the time of one (radiation point,
// band) term; "rel_err" its largest difference from libm's sum (relative to
// the sum of 1 / r), which shows a limit that cuts corners.
//
// BM_KernelVsLimit: the program's sum and the limit at the same width in
// five rounds of one run, each round over the grid in parts of 240 points,
// the kernel's and the limit's in turn: their processor times per
// (radiation point, band) term, the ratio kernel / limit (least, median,
// largest of the rounds) and the load of the machine while they ran.
//
// BM_PressureBandsKind: the same prepared sum on one thread for one system
// of each kind next to each other (a K12 array of 16 cabinets, a standard
// speaker, a coverage speaker, a Wxm column, a fan of four wedges), in
// (point, source, band) terms per second; a source's radiation points
// (its label) set its cost; a horizontal fan of eight K6 cabinets beside
// them, and the sub arrays: a flown column of eight XQ18 steered in pairs
// and a row of twelve two high with a curved contour (one radiation point
// per sub, with its own delay);
// and a Wxm column of a 24-element cabinet above a 16-element one
// (six sub-points per element);
// a stacked VP combination of two G20, a V218 and two K210 (each K210
// radiation point a source of its own) and a Kd array of two KD84 and one
// KD84L.
//
// BM_PressureBandsCluster: the same for a cardioid group of three S118
// subs, a QRT cluster hanging both side arrays of the catalogue's
// defaults, and a stacked QRT sub cluster of three columns of the
// catalogue's R118 subs, one of them turned (one source per sub).

#include "BenchCatalogue.h"
#include "BenchLimitSources.h"
#include "bench_SystemsLimit.h"
#include "KP_BandMath.h"
#include "Platform/FileSystem.h"
#include "KP_Database.h"
#include "KP_DrawGL_LynArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_PressureBands.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_System_WxmArray.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_System_CombiArray.h"
#include "KP_System_KdArray.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_KdArray.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "KP_Utils.h"
#include "W_Math2.h"
#include "W_Physics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
#include <time.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct TScene
{
    std::vector<std::unique_ptr<TKPSystemLynArray_Classic>> Systems;
    std::vector<double> Frequs;
    std::vector<T3Vector> Points;
    std::unique_ptr<TKPPressureBands> Bands;

    TScene()
    {
        auto* proto = dynamic_cast<TKPProtoLynArray*>(Catalogue().Get_ProtoType(QStringLiteral("LynK12")));
        if (proto == nullptr) std::abort();
        for (double y : {-6.0, 6.0}) {
            auto sys = std::make_unique<TKPSystemLynArray_Classic>(proto);
            sys->Increment_ArraySpeakers(kpa_Main, 16, -1);
            for (int32_t i = 1; i < sys->Get_NumSpeakers(); ++i) sys->Get_ArraySpeaker(i)->Set_RigAngleIndex(3);
            TKPPosRec pos = sys->Get_Position();
            pos.P = {0, y, 12};
            pos.A.a = -4;
            sys->Set_Position(pos);
            sys->Setup(false);
            Systems.push_back(std::move(sys));
        }
        for (int32_t b = 0; b < 31; ++b) Frequs.push_back(20.0 * std::pow(2.0, b / 3.0));
        // 120 x 120 points at 0.5 m: enough work for eight threads that
        // starting them does not count
        for (int32_t i = 0; i < 120; ++i)
            for (int32_t j = 0; j < 120; ++j) Points.push_back({5.0 + i * 0.5, -30.0 + j * 0.5, 1.2});
        Bands = std::make_unique<TKPPressureBands>(Frequs, sp_SPL, 1.0);
        for (const auto& s : Systems) Bands->Add_LynArray(*s);
    }
    int64_t TermsPerPoint() const { return int64_t(Bands->Get_NumSources()) * int64_t(Frequs.size()); }
    /// (radiation point, band) terms of one listener point
    int64_t RadTermsPerPoint() const
    {
        int64_t n = 0;
        for (const auto& sys : Systems)
            for (int32_t c = 0; c < sys->Get_NumSpeakers(); ++c)
                n += sys->Get_ArraySpeaker(c)->Get_DrawSpeaker()->Get_NumRadPoints();
        return n * int64_t(Frequs.size());
    }
};

const TScene& Scene()
{
    static const TScene scene;
    return scene;
}

/// The prepared sum over the points [aFirst, aLast): squared magnitudes summed per point.
double SumBands(const TKPPressureBands& aBands, const std::vector<T3Vector>& aPoints, size_t aFirst, size_t aLast)
{
    const int32_t nb = aBands.Get_NumBands();
    double re[TKPPressureBands::MaxBands], im[TKPPressureBands::MaxBands];
    double total = 0;
    for (size_t p = aFirst; p < aLast; ++p) {
        for (int32_t b = 0; b < nb; ++b) re[b] = im[b] = 0;
        aBands.Add_Pressures(0, aBands.Get_NumSources(), aPoints[p], nullptr, nullptr, re, im);
        for (int32_t b = 0; b < nb; ++b) total += re[b] * re[b] + im[b] * im[b];
    }
    return total;
}

double SumPrepared(const TScene& s, size_t aFirst, size_t aLast) { return SumBands(*s.Bands, s.Points, aFirst, aLast); }

void RunThreads(const TScene& s, int32_t aThreads, double& aTotal)
{
    std::vector<std::thread> threads;
    std::vector<double> totals(size_t(aThreads), 0.0);
    const size_t n = s.Points.size();
    for (int32_t t = 0; t < aThreads; ++t)
        threads.emplace_back([&, t] {
            totals[size_t(t)] = SumPrepared(s, n * size_t(t) / size_t(aThreads), n * size_t(t + 1) / size_t(aThreads));
        });
    for (auto& th : threads) th.join();
    aTotal = 0;
    for (double x : totals) aTotal += x;
}

void BM_PressureBands(benchmark::State& state)
{
    const TScene& s = Scene();
    const int32_t threads = int32_t(state.range(0));
    double total = 0;
    for (auto _ : state) {
        if (threads == 1)
            total = SumPrepared(s, 0, s.Points.size());
        else
            RunThreads(s, threads, total);
        benchmark::DoNotOptimize(total);
    }
    const double terms = double(s.TermsPerPoint()) * double(s.Points.size());
    state.SetItemsProcessed(int64_t(state.iterations() * terms));
    state.counters["threads"] = threads;
    state.counters["per_radband"] = benchmark::Counter(double(state.iterations()) * double(s.RadTermsPerPoint()) *
                                                           double(s.Points.size()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PressureBands)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The prepared sum on one thread at a vector width of state.range(0) bands
/// (4: AVX2 and FMA, the width of the processors the program is tuned for;
/// 8: AVX-512), where the processor offers it.
void BM_PressureBandsWidth(benchmark::State& state)
{
    const int32_t width = int32_t(state.range(0));
    if (TKPPressureBands::Get_WidestVectorWidth() < width) {
        state.SkipWithError("the processor lacks this width");
        return;
    }
    const TScene& s = Scene();
    TKPPressureBands bands(s.Frequs, sp_SPL, 1.0);
    for (const auto& sys : s.Systems) bands.Add_LynArray(*sys);
    bands.Set_VectorWidth(width);
    double total = 0;
    for (auto _ : state) {
        total = SumBands(bands, s.Points, 0, s.Points.size());
        benchmark::DoNotOptimize(total);
    }
    state.counters["per_radband"] = benchmark::Counter(double(state.iterations()) * double(s.RadTermsPerPoint()) *
                                                           double(s.Points.size()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PressureBandsWidth)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The scene's cabinets as the limit kernel takes them, and its wave numbers
/// padded to its pass.
struct TLimitScene
{
    std::vector<TLimitSource> Sources;
    std::vector<double> K;
    std::vector<double> P;   ///< the points, metres, three a point

    TLimitScene()
    {
        const TScene& s = Scene();
        const double toSI = LengthToSI(1.0);
        std::vector<const TKPSystemLynArray_Classic*> systems;
        for (const auto& sys : s.Systems) systems.push_back(sys.get());
        Sources = LimitSourcesOf(systems);
        K = LimitWaveNumbers(s.Frequs);
        for (const T3Vector& X : s.Points) P.insert(P.end(), {X.x * toSI, X.y * toSI, X.z * toSI});
    }
};

const TLimitScene& LimitScene()
{
    static const TLimitScene scene;
    return scene;
}

/// The limit over the points [aFirst, aLast) at aWidth: squared magnitudes summed.
double SumLimit(int32_t aWidth, size_t aFirst, size_t aLast)
{
    const TLimitScene& l = LimitScene();
    const size_t nb = Scene().Frequs.size();
    double re[64], im[64];
    double total = 0;
    for (size_t p = aFirst; p < aLast; ++p) {
        std::fill(re, re + l.K.size(), 0.0);
        std::fill(im, im + l.K.size(), 0.0);
        for (const TLimitSource& src : l.Sources)
            LimitKernelSum(aWidth, src, &l.P[3 * p], l.K.data(), int32_t(l.K.size()), re, im);
        for (size_t b = 0; b < nb; ++b) total += re[b] * re[b] + im[b] * im[b];
    }
    return total;
}

/// The largest difference of the limit's sum at aWidth from libm's, over
/// every band at a few points of the grid, relative to the sum of 1 / r
/// (the largest a sum can be): what shows a limit that cuts corners.
double LimitError(int32_t aWidth)
{
    const TLimitScene& l = LimitScene();
    const size_t nb = Scene().Frequs.size();
    double worst = 0;
    for (size_t p = 0; p < Scene().Points.size(); p += 997) {
        double re[64] = {}, im[64] = {};
        for (const TLimitSource& src : l.Sources)
            LimitKernelSum(aWidth, src, &l.P[3 * p], l.K.data(), int32_t(l.K.size()), re, im);
        for (size_t b = 0; b < nb; ++b) {
            double sre = 0, sim = 0, scale = 0;
            for (const TLimitSource& src : l.Sources)
                for (int32_t j = 0; j < src.NumRad; ++j) {
                    const double dx = src.X[j] - l.P[3 * p], dy = src.Y[j] - l.P[3 * p + 1],
                                 dz = src.Z[j] - l.P[3 * p + 2];
                    const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
                    sre += std::cos(l.K[b] * r) / r;
                    sim += std::sin(l.K[b] * r) / r;
                    scale += 1 / r;
                }
            worst = std::max(worst, std::hypot(re[b] - sre, im[b] - sim) / scale);
        }
    }
    return worst;
}

/// The limit kernel over the same cabinets, points and bands on one thread
/// at state.range(0) bands per vector, where the processor offers it.
void BM_PressureLimit(benchmark::State& state)
{
    const int32_t width = int32_t(state.range(0));
    if (!LimitRunsAt(width)) {
        state.SkipWithError("the processor lacks this width");
        return;
    }
    const TScene& s = Scene();
    state.counters["rel_err"] = LimitError(width);
    state.counters["rad_points"] = double(s.RadTermsPerPoint()) / double(s.Frequs.size());
    double total = 0;
    for (auto _ : state) {
        total = SumLimit(width, 0, s.Points.size());
        benchmark::DoNotOptimize(total);
    }
    state.counters["per_radband"] = benchmark::Counter(double(state.iterations()) * double(s.RadTermsPerPoint()) *
                                                           double(s.Points.size()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PressureLimit)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

/// Median, least and largest of aValues.
struct TSpread
{
    double Min, Median, Max;
};
TSpread Spread(std::vector<double> aValues)
{
    std::sort(aValues.begin(), aValues.end());
    return {aValues.front(), aValues[aValues.size() / 2], aValues.back()};
}

/// The processor time of the calling thread, seconds: what a round costs
/// without the time other programs of a busy machine take the core away.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

/// The load of the machine over the last minute, as the system counts it.
double LoadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

/// The program's sum and the limit at state.range(0) bands per vector on
/// one thread, five rounds over the whole grid, each in parts of 240 points
/// taken by the kernel and the limit in turn: the processor time of a
/// (radiation point, band) term of each (kernel_ns, limit_ns: the medians)
/// and the ratio kernel / limit of each round (ratio_min, ratio,
/// ratio_max), with the load of the machine while they ran. Parts of a few
/// milliseconds in turn keep a drift of the machine's speed (its clock,
/// other programs on the core's sibling) out of the ratio, and the
/// processor time the time other programs take the core away.
void BM_KernelVsLimit(benchmark::State& state)
{
    const int32_t width = int32_t(state.range(0));
    if (!LimitRunsAt(width) || TKPPressureBands::Get_WidestVectorWidth() < width) {
        state.SkipWithError("the processor lacks this width");
        return;
    }
    const TScene& s = Scene();
    TKPPressureBands bands(s.Frequs, sp_SPL, 1.0);
    for (const auto& sys : s.Systems) bands.Add_LynArray(*sys);
    bands.Set_VectorWidth(width);
    const double terms = double(s.RadTermsPerPoint()) * double(s.Points.size());
    std::vector<double> kernel, limit, ratio;
    double total = 0;
    for (auto _ : state) {
        kernel.clear();
        limit.clear();
        ratio.clear();
        for (int32_t round = 0; round < 5; ++round) {
            // the grid in parts of 240 points, the kernel's and the limit's
            // in turn: both see the machine as it was within milliseconds
            double tk = 0, tl = 0;
            for (size_t first = 0; first < s.Points.size(); first += 240) {
                const size_t last = std::min(first + 240, s.Points.size());
                const double t0 = ThreadSeconds();
                total += SumBands(bands, s.Points, first, last);
                const double t1 = ThreadSeconds();
                total += SumLimit(width, first, last);
                const double t2 = ThreadSeconds();
                tk += t1 - t0;
                tl += t2 - t1;
            }
            kernel.push_back(tk / terms * 1e9);
            limit.push_back(tl / terms * 1e9);
            ratio.push_back(kernel.back() / limit.back());
        }
        benchmark::DoNotOptimize(total);
    }
    const TSpread r = Spread(ratio);
    state.counters["width"] = width;
    state.counters["kernel_ns"] = Spread(kernel).Median;
    state.counters["limit_ns"] = Spread(limit).Median;
    state.counters["ratio_min"] = r.Min;
    state.counters["ratio"] = r.Median;
    state.counters["ratio_max"] = r.Max;
    state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_KernelVsLimit)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

/// The same sum written plainly: band by band and cabinet by cabinet with
/// the single lookups, every factor of the band computed where it is used.
void BM_PressurePlain(benchmark::State& state)
{
    const TScene& s = Scene();
    const size_t numPoints = 100;   // the plain sum is slow: a part of the grid
    const double toSI = LengthToSI(1.0);
    double total = 0;
    int64_t terms = 0;
    for (auto _ : state) {
        for (size_t p = 0; p < numPoints; ++p) {
            const T3Vector& X = s.Points[p];
            for (double f : s.Frequs) {
                double re = 0, im = 0;
                for (const auto& sys : s.Systems) {
                    const TKPElectronicsRec e = sys->Get_Electronics();
                    const double k = GetWaveNumber(f);
                    const double phi = ElecDelayPhase(f, e);
                    for (int32_t c = 0; c < sys->Get_NumSpeakers(); ++c) {
                        const TKPDrawGL_LynArray_Speaker* D = sys->Get_ArraySpeaker(c)->Get_DrawSpeaker();
                        const double A = AttenuationToAmpl(e.Attenuation) * D->Get_Directivity_LynArray(f, X) *
                                         D->Get_OnAxisFrequResponse(f, false, !e.IsActiveXOver) * D->Get_XPR_Ampl(f) *
                                         D->Get_Speaker_MaxAmplOnAxis1m() * PressureScaleBase;
                        const Complex C = IndividualCardioFactor(f, D->Get_IndividualCardio_Distance());
                        const int32_t n = D->Get_NumRadPoints();
                        double sre = 0, sim = 0;
                        for (int32_t j = 0; j < n; ++j) {
                            double r = Distance3Vector(D->Get_RadPoint(j), X) * toSI;
                            LimitMinDistance(r);
                            const double th = -k * r - phi;
                            const double air = AirAbsFactor(f, r);
                            const double ur = std::cos(th) / r, ui = std::sin(th) / r;
                            sre += (ur * C.x - ui * C.y) * A * air;
                            sim += (ur * C.y + ui * C.x) * A * air;
                        }
                        re += sre / n;
                        im += sim / n;
                        ++terms;
                    }
                }
                total += re * re + im * im;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(terms);
}
BENCHMARK(BM_PressurePlain)->UseRealTime()->Unit(benchmark::kMillisecond);

/// One system of a kind, prepared over the scene's bands.
struct TKindScene
{
    std::unique_ptr<TKPSystemBase> System;
    std::unique_ptr<TKPPressureBands> Bands;
    int32_t RadPoints = 0;

    explicit TKindScene(int32_t aKind)
    {
        const TScene& s = Scene();
        Bands = std::make_unique<TKPPressureBands>(s.Frequs, sp_SPL, 1.0);
        auto speaker = [](const char* aID) {
            auto* p = dynamic_cast<TKPProtoSpeaker*>(Catalogue().Get_ProtoType(QString::fromLatin1(aID)));
            if (p == nullptr) std::abort();
            return p;
        };
        TKPPosRec pos;
        pos.P = {0, 0, 4};
        pos.A.a = -8;
        switch (aKind) {
        case 0: {
            auto* proto = dynamic_cast<TKPProtoLynArray*>(Catalogue().Get_ProtoType(QStringLiteral("LynK12")));
            auto sys = std::make_unique<TKPSystemLynArray_Classic>(proto);
            sys->Increment_ArraySpeakers(kpa_Main, 16, -1);
            pos.P.z = 12;
            sys->Set_Position(pos);
            sys->Setup(false);
            Bands->Add_LynArray(*sys);
            System = std::move(sys);
            break;
        }
        case 1:
        case 2:
        case 3: {
            auto sys = std::make_unique<TKPSystemSingleSpeaker>(speaker(aKind == 1 ? "P12" : aKind == 2 ? "CV215" : "Wxm2_16"));
            sys->Set_Position(pos);
            sys->Setup(false);
            Bands->Add_SingleSpeaker(*sys);
            System = std::move(sys);
            break;
        }
        case 5: {   // a horizontal fan of 8 K6 cabinets 10 degrees apart, 5 m up
            auto* proto = dynamic_cast<TKPProtoLynArray*>(Catalogue().Get_ProtoType(QStringLiteral("LynK6_Horiz")));
            if (proto == nullptr) std::abort();
            auto sys = std::make_unique<TKPSystemLynArray_Horiz>(proto);
            sys->Build_Default(QStringLiteral("Fan"), nullptr, nullptr);
            sys->Set_Param(8, 10, 0, sys->Get_SetupIDStr());
            pos.P.z = 5;
            pos.A.a = 0;
            sys->Set_Position(pos);
            sys->Setup(false);
            Bands->Add_LynHorizArray(*sys);
            System = std::move(sys);
            break;
        }
        case 6: {   // a flown column of 8 XQ18 subs steered down in pairs, 8 m up
            auto* proto = dynamic_cast<TKPProtoLynArray*>(Catalogue().Get_ProtoType(QStringLiteral("LynK12_Subs_Flown")));
            if (proto == nullptr) std::abort();
            auto sys = std::make_unique<TKPSystemLynArraySubs_Classic>(proto);
            sys->Set_NumSpeakersPerRow(8);
            sys->Set_SteeringGroupType(hwsg_By2);
            sys->Set_SteeringAngle(-10);
            pos.P.z = 8;
            pos.A.a = 0;
            sys->Set_Position(pos);
            sys->Setup(false);
            Bands->Add_SubArray(*sys);
            System = std::move(sys);
            break;
        }
        case 7: {   // a row of 12 XQ18 subs across the stage, 2 high, a curved 90 degree contour
            auto* proto = dynamic_cast<TKPProtoLynArray*>(Catalogue().Get_ProtoType(QStringLiteral("LynK12_SubsHoriz")));
            if (proto == nullptr) std::abort();
            auto sys = std::make_unique<TKPSystemLynArraySubs_Horiz>(proto);
            sys->Set_NumSpeakersPerRow(12);
            sys->Set_NumStacked(2);
            sys->Set_BeamWidthAngle(90);
            pos.P.z = 0;
            pos.A.a = 0;
            sys->Set_Position(pos);
            sys->Setup(false);
            Bands->Add_SubArray(*sys);
            System = std::move(sys);
            break;
        }
        case 8: {   // a Wxm1 column, a 24-element cabinet above a 16-element one, standing on the floor
            auto* proto = dynamic_cast<TKPProtoWxmArray*>(Catalogue().Get_ProtoType(QStringLiteral("WxmArray_Wxm1")));
            if (proto == nullptr) std::abort();
            auto sys = std::make_unique<TKPSystemWxmArray>(proto);
            sys->Set_ConfigType(wxmc_1624sta);
            sys->Set_MountingType(kdm_Bottom);
            sys->Set_ArrayRadType(art_Broad);
            pos.P.z = 0.5;
            pos.A.a = 0;
            sys->Set_Position(pos);
            sys->Setup(false);
            Bands->Add_WxmArray(*sys);
            System = std::move(sys);
            break;
        }
        case 9: {   // a stacked VP combination, 2xG20 + V218 + 2xK210, on the floor
            auto* proto =
                dynamic_cast<TKPProtoCombiArray*>(Catalogue().Get_ProtoType(QStringLiteral("Combi_VortaPlus_Stacked")));
            if (proto == nullptr) std::abort();
            auto sys = std::make_unique<TKPSystemCombiArray>(proto, &Catalogue());
            sys->Set_ConfigTypeIndex(vpcs_2GV2K);
            sys->Build_Combi();
            pos.P.z = 0;
            pos.A.a = 0;
            sys->Set_Position(pos);
            sys->Setup(false);
            Bands->Add_CombiArray(*sys);
            System = std::move(sys);
            break;
        }
        case 10: {   // a Kd array of two KD84 and one KD84L, 6 m up
            auto* proto = dynamic_cast<TKPProtoKdArray*>(Catalogue().Get_ProtoType(QStringLiteral("KdArray_KD84")));
            if (proto == nullptr) std::abort();
            auto sys = std::make_unique<TKPSystemKdArray>(proto);
            sys->Build_Default(QStringLiteral("Kd"), nullptr, nullptr);
            sys->Set_ConfigType(kdc_2KD84_KD84L);
            pos.P.z = 6;
            sys->Set_Position(pos);
            sys->Setup(false);
            Bands->Add_KdArray(*sys);
            System = std::move(sys);
            break;
        }
        default: {
            auto sys = std::make_unique<TKPSystemWedgeArray>(speaker("M12W"));
            sys->Set_Param(4, sys->Get_SetupIDStr());
            pos.P.z = 0;
            sys->Set_Position(pos);
            sys->Setup(false);
            Bands->Add_WedgeArray(*sys);
            System = std::move(sys);
            break;
        }
        }
        if (Bands->Get_NumSources() == 0) std::abort();
    }
};

void BM_PressureBandsKind(benchmark::State& state)
{
    static const char* const names[] = {"K12 line array x16", "P12 standard", "CV215 coverage", "Wxm2_16 column",
                                        "M12W wedges x4", "K6 horizontal fan x8",
                                        "XQ18 sub column x8", "XQ18 sub row 12x2", "Wxm1 column 24 over 16",
                                        "VP combination 2xG20+V218+2xK210", "Kd 2xKD84+KD84L"};
    const int32_t kind = int32_t(state.range(0));
    const TKindScene k(kind);
    const TScene& s = Scene();
    const int32_t nb = k.Bands->Get_NumBands();
    double re[TKPPressureBands::MaxBands], im[TKPPressureBands::MaxBands];
    double total = 0;
    for (auto _ : state) {
        for (const T3Vector& p : s.Points) {
            for (int32_t b = 0; b < nb; ++b) re[b] = im[b] = 0;
            for (int32_t src = 0; src < k.Bands->Get_NumSources(); ++src)
                k.Bands->Add_Pressure(src, p, nullptr, nullptr, re, im);
            total += re[0] * re[0] + im[0] * im[0];
        }
        benchmark::DoNotOptimize(total);
    }
    const double terms = double(k.Bands->Get_NumSources()) * nb * double(s.Points.size());
    state.SetItemsProcessed(int64_t(state.iterations() * terms));
    state.counters["sources"] = k.Bands->Get_NumSources();
    state.SetLabel(names[kind]);
}
BENCHMARK(BM_PressureBandsKind)->DenseRange(0, 10)->UseRealTime()->Unit(benchmark::kMillisecond);

/// A cardioid group (0), a QRT cluster (1) or a QRT sub cluster (2), prepared
/// over the scene's bands.
void BM_PressureBandsCluster(benchmark::State& state)
{
    const TScene& s = Scene();
    TKPPressureBands bands(s.Frequs, sp_SPL, 1.0);
    std::unique_ptr<TKPSystemBase> system;
    TKPPosRec pos;
    if (state.range(0) == 0) {
        auto* proto = dynamic_cast<TKPProtoCardioSub*>(Catalogue().Get_ProtoType(QStringLiteral("CardioSub_S118")));
        if (proto == nullptr) std::abort();
        auto sys = std::make_unique<TKPSystemCardioSub>(proto);
        sys->Set_Params(cst_Cardio3, QString());
        sys->Set_Position(pos);
        sys->Setup(false);
        bands.Add_CardioSub(*sys);
        system = std::move(sys);
        state.SetLabel("S118 cardioid x3");
    } else if (state.range(0) == 2) {
        auto* proto =
            dynamic_cast<TKPProtoLynCluster*>(Catalogue().Get_ProtoType(QStringLiteral("QRT_ClusterSubs_Stacked")));
        if (proto == nullptr) std::abort();
        auto sys = std::make_unique<TKPSystemLynClusterSubs_QRT>(proto);
        sys->Build_Default(QStringLiteral("QRT subs"), nullptr, nullptr);
        sys->Set_ClusterSubsType(qrtsr_BAFRFR);
        sys->Set_SteeringGroupType(hwsg_By1);
        sys->Set_SteeringAngle(10);
        sys->Set_Position(pos);
        sys->Setup(false);
        bands.Add_QRTClusterSubs(*sys);
        system = std::move(sys);
        state.SetLabel("QRT sub cluster, three columns");
    } else {
        auto* proto = dynamic_cast<TKPProtoLynCluster*>(Catalogue().Get_ProtoType(QStringLiteral("QRT_Cluster_Flown")));
        if (proto == nullptr) std::abort();
        auto sys = std::make_unique<TKPSystemLynCluster_QRT>(proto);
        sys->Build_Default(QStringLiteral("QRT"), nullptr, nullptr);
        sys->Set_ClusterHangSet({qrth_Main, qrth_Left, qrth_Right});
        pos.P.z = 10;
        pos.A.a = -4;
        sys->Set_Position(pos);
        sys->Setup(false);
        bands.Add_QRTCluster(*sys);
        system = std::move(sys);
        state.SetLabel("QRT cluster, both sides");
    }
    if (bands.Get_NumSources() == 0) std::abort();
    const int32_t nb = bands.Get_NumBands();
    double re[TKPPressureBands::MaxBands], im[TKPPressureBands::MaxBands];
    double total = 0;
    for (auto _ : state) {
        for (const T3Vector& p : s.Points) {
            for (int32_t b = 0; b < nb; ++b) re[b] = im[b] = 0;
            for (int32_t src = 0; src < bands.Get_NumSources(); ++src)
                bands.Add_Pressure(src, p, nullptr, nullptr, re, im);
            total += re[0] * re[0] + im[0] * im[0];
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * double(bands.Get_NumSources()) * nb * double(s.Points.size())));
    state.counters["sources"] = bands.Get_NumSources();
}
BENCHMARK(BM_PressureBandsCluster)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
