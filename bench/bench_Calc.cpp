// The whole map through the master thread: two K12 arrays of 16 cabinets
// of the shipped catalogue (32 sources), a broadband map in third-octave
// bands, over 20 floors meshed to about 160,000 points, with 1, 2, 4
// and 8 workers. Each iteration is one run: meshing (the meshes of the run
// before, used again), the sums, the colour scale and the contours. The
// counters give the points, the bands and the (point, source, band) terms
// of one run.
//
// BM_MapRemesh: the meshing of those floors when it must run (another edge
// length), on 1 and 8 workers.
//
// BM_MixedMap: a map over one system of each kind the workers sum on their
// all-band path side by side (a K12 array of 8 cabinets, a standard
// speaker, a Wxm single column, four wedges, a horizontal fan of six K6
// cabinets, a Wxm column array of a 24 above a 16, a stacked QRT sub
// cluster of three columns with a turned one), over 5 floors of
// 10 x 10 m (about 40,000 points), with 1
// and 8 workers; terms as above, one per drawn cabinet.
//
// BM_WholeMapScaling: the sums of BM_WholeMap on 1 and 8 workers in one
// run and their ratio, beside the limit kernel (bench_SystemsLimit.h) over
// the same points on 1 and 8 plain threads, with the work of a point
// (radiation points x bands).
//
// BM_MapContours: the contour triangles of the 20 meshes above on one
// thread, from the values of a run before.
//
// BM_StopLatency: how long the whole map takes to end once asked to stop.

#include "BenchLimitSources.h"
#include "Platform/FileSystem.h"
#include "KP_Database.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_PressureBands.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_System_WxmArray.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueContour_SubThread.h"
#include "KP_VenueContour_Thread.h"
#include "KP_VenueItemQuad.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct TMapScene
{
    std::unique_ptr<TKPDataBase> Db;
    std::vector<std::unique_ptr<TKPSystemLynArray_Classic>> Systems;
    std::vector<std::unique_ptr<TKPVenueItemQuad>> Floors;
    std::vector<TKPSystemBase*> SystemList;
    std::vector<TKPVenueItemBase*> ItemList;
    TKPContourParamRec Param;

    TMapScene()
    {
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        Db = std::make_unique<TKPDataBase>();
        if (!Db->Load_Database()) {
            std::fprintf(stderr, "the catalogue in data/ does not load\n");
            std::abort();
        }
        auto* proto = dynamic_cast<TKPProtoLynArray*>(Db->Get_ProtoType(QStringLiteral("LynK12")));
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
            SystemList.push_back(sys.get());
            Systems.push_back(std::move(sys));
        }
        // 5 x 4 floors of 10 x 10 m in front of the arrays
        for (int32_t i = 0; i < 5; ++i)
            for (int32_t j = 0; j < 4; ++j) {
                const double x0 = 5 + 10 * i, y0 = -20 + 10 * j;
                Floors.push_back(std::make_unique<TKPVenueItemQuad>(
                    T3VectorVector{{x0, y0, 0}, {x0 + 10, y0, 0}, {x0 + 10, y0 + 10, 0}, {x0, y0 + 10, 0}},
                    kpa_Seated, 0, QStringLiteral("F"), false));
                ItemList.push_back(Floors.back().get());
            }
        InitContourParamRec(Param);
        Param.AnalysisType = cat_DirectSound;
        Param.DirectSoundType = cdst_BroadBand;
        Param.DirectSoundBroadBandType = cdsbb_A;
        Param.DirectSoundBroadbandOctType = cdsbo_Oct3;
        Param.IncludeType = cit_All;
        Param.EdgeLength = 0.16;
    }
};

TMapScene& MapScene()
{
    static TMapScene scene;
    return scene;
}

/// One run of the map on the workers NumSubThreads names: when each stage
/// took, from the progress reports: meshing (1), the sums (2), the contours
/// (3). Errors are counted in aErrors.
void RunMapOnce(const TKPContourParamRec& aParam, const std::vector<TKPSystemBase*>& aSystems,
                const std::vector<TKPVenueItemBase*>& aItems, double aStageSeconds[4], int32_t& aErrors)
{
    using TClock = std::chrono::steady_clock;
    TClock::time_point begun[4]{};
    int32_t last = 0;
    const auto progress = [&](int32_t aStage, int32_t, int32_t, bool&) {
        if (aStage < 1 || aStage > 3 || aStage == last) return;
        begun[aStage] = TClock::now();
        last = aStage;
    };
    TKPThread_VenueContours t(
        false, [&](const QString& S) { ++aErrors; std::fprintf(stderr, "%s\n", qPrintable(S)); }, nullptr, progress);
    t.Set_ThreadPriority(tpNormal);
    t.Set_Params(aParam, aSystems, aItems);
    t.Start();
    // the progress reports served as they come, as a window's event loop
    // serves them (waiting for the thread alone looks at them every 5 ms)
    while (!t.Get_Finished()) TThread::CheckSynchronize(1);
    t.WaitFor();
    const TClock::time_point end = TClock::now();
    for (int32_t i = 1; i <= 3; ++i) {
        const TClock::time_point next = i < 3 ? begun[i + 1] : end;
        aStageSeconds[i] = std::chrono::duration<double>(next - begun[i]).count();
    }
}

/// Runs the map state.range(0) workers per iteration and sets the
/// counters: points, bands and aSources (point, source, band) terms per run.
/// One run before the timed ones: every worker count is timed as a map
/// made again over the meshes of a map before, never as the first map of
/// the process, whose memory is new to it (the first run's meshing takes
/// two to three times as long) and which would fall to whichever worker
/// count runs first. first_s is that run's time.
void RunMapRuns(benchmark::State& state, const TKPContourParamRec& aParam, const std::vector<TKPSystemBase*>& aSystems,
                const std::vector<TKPVenueItemBase*>& aItems, double aSources)
{
    const int32_t keep = NumSubThreads;
    NumSubThreads = int32_t(state.range(0));
    int32_t errors = 0;
    double firstSeconds = 0;
    {
        const auto begun = std::chrono::steady_clock::now();
        double unused[4];
        RunMapOnce(aParam, aSystems, aItems, unused, errors);
        firstSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    }
    double stageSeconds[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        double run[4] = {0, 0, 0, 0};
        RunMapOnce(aParam, aSystems, aItems, run, errors);
        for (int32_t i = 1; i <= 3; ++i) stageSeconds[i] += run[i];
    }
    NumSubThreads = keep;
    if (errors > 0) state.SkipWithError("the map failed");
    int64_t points = 0;
    for (const TKPVenueItemBase* f : aItems) points += f->Get_VenueContours().Get_Points().Count();
    const TKPContourSums sums(aParam, aSystems, 1, nullptr, nullptr, nullptr);
    const double terms = double(points) * aSources * sums.Get_NumBands();
    state.counters["workers"] = double(state.range(0));
    state.counters["points"] = double(points);
    state.counters["bands"] = sums.Get_NumBands();
    state.counters["sources"] = aSources;
    state.counters["terms/s"] = benchmark::Counter(terms, benchmark::Counter::kIsIterationInvariantRate);
    const double runs = double(state.iterations());
    state.counters["mesh_s"] = stageSeconds[1] / runs;
    state.counters["sums_s"] = stageSeconds[2] / runs;
    state.counters["contours_s"] = stageSeconds[3] / runs;
    state.counters["first_s"] = firstSeconds;
}

void BM_WholeMap(benchmark::State& state)
{
    TMapScene& s = MapScene();
    RunMapRuns(state, s.Param, s.SystemList, s.ItemList, 32.0);
}
BENCHMARK(BM_WholeMap)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

/// Meshing that must run: the planes of BM_WholeMap meshed anew in every
/// run on state.range(0) workers, the edge length changed from one run to
/// the next (0.16 and 0.17 m), in an immersive-count map, whose sums are
/// next to nothing without coverage patches. mesh_s is the meshing stage
/// (the old meshes freed and the new ones built), points the points of the
/// last run.
void BM_MapRemesh(benchmark::State& state)
{
    TMapScene& s = MapScene();
    const int32_t keep = NumSubThreads;
    NumSubThreads = int32_t(state.range(0));
    TKPContourParamRec param = s.Param;
    param.AnalysisType = cat_Immersive;
    int32_t errors = 0, runs = 0;
    double meshSeconds = 0, stages[4];
    for (auto _ : state) {
        param.EdgeLength = param.EdgeLength == 0.16 ? 0.17 : 0.16;
        RunMapOnce(param, s.SystemList, s.ItemList, stages, errors);
        meshSeconds += stages[1];
        ++runs;
    }
    NumSubThreads = keep;
    if (errors > 0) state.SkipWithError("the map failed");
    int64_t points = 0;
    for (const TKPVenueItemBase* f : s.ItemList) points += f->Get_VenueContours().Get_Points().Count();
    state.counters["workers"] = double(state.range(0));
    state.counters["points"] = double(points);
    state.counters["mesh_s"] = meshSeconds / std::max(runs, 1);
}
BENCHMARK(BM_MapRemesh)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(4);

/// The limit kernel over every aStep-th point of aPoints (metres, three a
/// point) on aThreads plain threads at the widest width: seconds.
double LimitSeconds(const std::vector<TLimitSource>& aSources, const std::vector<double>& aK,
                    const std::vector<double>& aPoints, size_t aStep, int32_t aThreads)
{
    const int32_t width = LimitWidestWidth();
    const size_t n = aPoints.size() / 3;
    std::vector<double> totals(size_t(aThreads), 0.0);
    const auto begun = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int32_t t = 0; t < aThreads; ++t)
        pool.emplace_back([&, t] {
            double re[64], im[64], total = 0;
            for (size_t p = n * size_t(t) / size_t(aThreads) / aStep * aStep; p < n * size_t(t + 1) / size_t(aThreads);
                 p += aStep) {
                std::fill(re, re + aK.size(), 0.0);
                std::fill(im, im + aK.size(), 0.0);
                for (const TLimitSource& src : aSources)
                    LimitKernelSum(width, src, &aPoints[3 * p], aK.data(), int32_t(aK.size()), re, im);
                for (size_t b = 0; b < aK.size(); ++b) total += re[b] * re[b] + im[b] * im[b];
            }
            totals[size_t(t)] = total;
        });
    for (std::thread& th : pool) th.join();
    benchmark::DoNotOptimize(totals.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
}

/// The sums of BM_WholeMap on 1 and on 8 workers in one run, and beside
/// them the limit kernel (bench_SystemsLimit.h, at the widest width the
/// processor offers) over every fourth point of the same meshes on 1 and 8
/// plain threads: sums_1_s, sums_8_s and their ratio "scaling", the limit's
/// limit_scaling, and the time of one (radiation point, band) term of each
/// (per_radband_*_ns, on all threads together). The map's scaling beside the
/// limit's tells whether the workers or the processor (its clock under wide
/// vector load on all cores, shared caches) hold it back. radbands_per_point
/// is the work of one point, to compare the figures across machines.
void BM_WholeMapScaling(benchmark::State& state)
{
    TMapScene& s = MapScene();
    if (LimitWidestWidth() == 0) {
        state.SkipWithError("the limit needs AVX2 and FMA");
        return;
    }
    const int32_t keep = NumSubThreads;
    int32_t errors = 0;
    double stages[4];
    NumSubThreads = 8;
    RunMapOnce(s.Param, s.SystemList, s.ItemList, stages, errors);   // meshes the planes
    std::vector<const TKPSystemLynArray_Classic*> arrays;
    for (const auto& sys : s.Systems) arrays.push_back(sys.get());
    const std::vector<TLimitSource> sources = LimitSourcesOf(arrays);
    const TKPContourSums sums(s.Param, s.SystemList, 1, nullptr, nullptr, nullptr);
    const std::vector<double> k = LimitWaveNumbers(sums.Get_Frequs());
    std::vector<double> points;
    const double toSI = LengthToSI(1.0);
    for (const TKPVenueItemBase* f : s.ItemList) {
        const TVenueContours& m = f->Get_VenueContours();
        for (int32_t j = 0; j < m.Get_Points().Count(); ++j) {
            const T3Vector& P = m.Get_Point(j)->P0;
            points.insert(points.end(), {P.x * toSI, P.y * toSI, P.z * toSI});
        }
    }
    double radPoints = 0;
    for (const TLimitSource& src : sources) radPoints += src.NumRad;
    const double numPoints = double(points.size() / 3), bands = sums.Get_NumBands();
    constexpr size_t limitStep = 4;
    double sums1 = 0, sums8 = 0, limit1 = 0, limit8 = 0;
    for (auto _ : state) {
        NumSubThreads = 1;
        RunMapOnce(s.Param, s.SystemList, s.ItemList, stages, errors);
        sums1 = stages[2];
        NumSubThreads = 8;
        RunMapOnce(s.Param, s.SystemList, s.ItemList, stages, errors);
        sums8 = stages[2];
        limit1 = LimitSeconds(sources, k, points, limitStep, 1);
        limit8 = LimitSeconds(sources, k, points, limitStep, 8);
    }
    NumSubThreads = keep;
    if (errors > 0) state.SkipWithError("the map failed");
    const double mapTerms = numPoints * radPoints * bands, limitTerms = mapTerms / double(limitStep);
    state.counters["points"] = numPoints;
    state.counters["radbands_per_point"] = radPoints * bands;
    state.counters["sums_1_s"] = sums1;
    state.counters["sums_8_s"] = sums8;
    state.counters["scaling"] = sums1 / sums8;
    state.counters["limit_scaling"] = limit1 / limit8;
    state.counters["per_radband_1_ns"] = sums1 / mapTerms * 1e9;
    state.counters["per_radband_8_ns"] = sums8 / mapTerms * 1e9;
    state.counters["limit_per_radband_1_ns"] = limit1 / limitTerms * 1e9;
    state.counters["limit_per_radband_8_ns"] = limit8 / limitTerms * 1e9;
    state.counters["limit_width"] = LimitWidestWidth();
}
BENCHMARK(BM_WholeMapScaling)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

/// The contour triangles of the benchmark's 20 meshes on one thread, from
/// the values and levels of one whole map run before: what the master's
/// last stage does per mesh. "objects" counts the coloured triangles made
/// per working element.
void BM_MapContours(benchmark::State& state)
{
    TMapScene& s = MapScene();
    TKPThread_VenueContours t(false, nullptr, nullptr, nullptr);
    t.Set_ThreadPriority(tpNormal);
    t.Set_Params(s.Param, s.SystemList, s.ItemList);
    t.Start();
    t.WaitFor();
    const TContourLevelsRec levels = t.Get_ContourLevels();
    int64_t elements = 0, objects = 0;
    for (auto _ : state) {
        for (TKPVenueItemBase* f : s.ItemList) f->Get_VenueContours().Factury_Contours(levels);
    }
    for (const TKPVenueItemBase* f : s.ItemList) {
        const TVenueContours& m = f->Get_VenueContours();
        elements += m.Get_WorkElements().Count();
        for (int32_t i = 0; i < m.Get_WorkElements().Count(); ++i)
            objects += int64_t(m.Get_WorkElement(i)->Get_ContourObjects().size());
    }
    state.counters["elements"] = double(elements);
    state.counters["levels"] = levels.N;
    state.counters["objects"] = elements > 0 ? double(objects) / double(elements) : 0;
    state.counters["per_element"] = benchmark::Counter(double(state.iterations()) * double(elements),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapContours)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The sums of BM_WholeMap without the map around them: the same prepared
/// sums over the points of the 20 meshes of a run before, cut into
/// state.range(0) equal parts on as many plain threads, nothing counted,
/// written or handed out meanwhile. Its scaling from 1 to 8 threads is
/// what the machine gives; BM_WholeMap's sums_s beside it shows what the
/// map's workers lose to their blocks, progress and stop flag.
void BM_MapSumsBare(benchmark::State& state)
{
    TMapScene& s = MapScene();
    static const bool meshed = [&] {
        TKPThread_VenueContours t(false, nullptr, nullptr, nullptr);
        t.Set_ThreadPriority(tpNormal);
        t.Set_Params(s.Param, s.SystemList, s.ItemList);
        t.Start();
        t.WaitFor();
        return true;
    }();
    (void)meshed;
    const TKPContourSums sums(s.Param, s.SystemList, AttenuationToAmpl(s.Param.DirectSoundSPLHeadroom), nullptr,
                              nullptr, nullptr);
    struct TPoint
    {
        const TVenueContours* Mesh;
        T3Vector P;
        const double* K;
    };
    std::vector<std::vector<double>> weights;
    std::vector<TPoint> points;
    for (const TKPVenueItemBase* f : s.ItemList) {
        const TVenueContours& m = f->Get_VenueContours();
        weights.emplace_back(size_t(sums.Get_NumBands()));
        sums.Get_BlendWeights(LengthToSI(m.Get_EdgeLength()), weights.back().data());
    }
    for (size_t i = 0; i < s.ItemList.size(); ++i) {
        const TVenueContours& m = s.ItemList[i]->Get_VenueContours();
        for (int32_t j = 0; j < m.Get_Points().Count(); ++j)
            points.push_back({&m, m.Get_Point(j)->P0, weights[i].data()});
    }
    const int32_t threads = int32_t(state.range(0));
    std::vector<double> totals(static_cast<size_t>(threads), 0.0);
    for (auto _ : state) {
        std::vector<std::thread> pool;
        const size_t n = points.size();
        for (int32_t t = 0; t < threads; ++t)
            pool.emplace_back([&, t] {
                double total = 0;
                for (size_t i = n * size_t(t) / size_t(threads); i < n * size_t(t + 1) / size_t(threads); ++i)
                    total += sums.Calc_SPL(points[i].P, points[i].Mesh, points[i].K);
                totals[size_t(t)] = total;
            });
        for (std::thread& th : pool) th.join();
        benchmark::DoNotOptimize(totals.data());
    }
    state.counters["workers"] = threads;
    state.counters["points"] = double(points.size());
}
BENCHMARK(BM_MapSumsBare)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

struct TMixedMapScene
{
    std::vector<std::unique_ptr<TKPSystemBase>> Systems;
    std::vector<std::unique_ptr<TKPVenueItemQuad>> Floors;
    std::vector<TKPSystemBase*> SystemList;
    std::vector<TKPVenueItemBase*> ItemList;
    TKPContourParamRec Param;
    int32_t NumSources = 0;

    TMixedMapScene()
    {
        TKPDataBase& db = *MapScene().Db;
        auto product = [&](const char* aID) {
            TKPPrototype* p = db.Get_ProtoType(QString::fromLatin1(aID));
            if (p == nullptr) std::abort();
            return p;
        };
        auto place = [&](std::unique_ptr<TKPSystemBase> aSys, const T3Vector& aP, double aTilt) {
            TKPPosRec pos = aSys->Get_Position();
            pos.P = aP;
            pos.A.a = -aTilt;
            aSys->Set_Position(pos);
            aSys->Setup(false);
            SystemList.push_back(aSys.get());
            Systems.push_back(std::move(aSys));
        };
        auto line = std::make_unique<TKPSystemLynArray_Classic>(dynamic_cast<TKPProtoLynArray*>(product("LynK12")));
        line->Increment_ArraySpeakers(kpa_Main, 8, -1);
        place(std::move(line), {0, -8, 12}, 4);
        place(std::make_unique<TKPSystemSingleSpeaker>(dynamic_cast<TKPProtoSpeaker*>(product("P12"))), {0, 8, 4}, 8);
        place(std::make_unique<TKPSystemSingleSpeaker>(dynamic_cast<TKPProtoSpeaker*>(product("Wxm2_16"))),
              {2, 0, 2.5}, 0);
        auto wedges = std::make_unique<TKPSystemWedgeArray>(dynamic_cast<TKPProtoSpeaker*>(product("M12W")));
        wedges->Set_Param(4, wedges->Get_SetupIDStr());
        place(std::move(wedges), {3, 2, 0.3}, -10);
        auto fan = std::make_unique<TKPSystemLynArray_Horiz>(dynamic_cast<TKPProtoLynArray*>(product("LynK6_Horiz")));
        fan->Build_Default(QStringLiteral("Fan"), nullptr, nullptr);
        fan->Set_Param(6, 10, 0, fan->Get_SetupIDStr());
        place(std::move(fan), {0, 0, 6}, 5);
        auto column = std::make_unique<TKPSystemWxmArray>(dynamic_cast<TKPProtoWxmArray*>(product("WxmArray_Wxm1")));
        column->Set_ConfigType(wxmc_1624sta);
        column->Set_MountingType(kdm_Bottom);
        place(std::move(column), {1, -3, 0.5}, 0);
        auto qrtSubs = std::make_unique<TKPSystemLynClusterSubs_QRT>(
            dynamic_cast<TKPProtoLynCluster*>(product("QRT_ClusterSubs_Stacked")));
        qrtSubs->Build_Default(QStringLiteral("QRT subs"), nullptr, nullptr);
        qrtSubs->Set_ClusterSubsType(qrtsr_BAFRFR);
        place(std::move(qrtSubs), {0, 4, 0}, 0);
        for (int32_t i = 0; i < 5; ++i) {
            const double x0 = 5 + 10 * i;
            Floors.push_back(std::make_unique<TKPVenueItemQuad>(
                T3VectorVector{{x0, -5, 0}, {x0 + 10, -5, 0}, {x0 + 10, 5, 0}, {x0, 5, 0}}, kpa_Seated, 0,
                QStringLiteral("F"), false));
            ItemList.push_back(Floors.back().get());
        }
        Param = MapScene().Param;
        // the sources the workers sum: one per drawn cabinet
        TKPPressureBands bands({1000}, sp_SPL, 1);
        for (TKPSystemBase* s : SystemList) {
            if (auto* a = dynamic_cast<TKPSystemLynArray_Classic*>(s)) NumSources += bands.Add_LynArray(*a);
            if (auto* a = dynamic_cast<TKPSystemSingleSpeaker*>(s)) NumSources += bands.Add_SingleSpeaker(*a);
            if (auto* a = dynamic_cast<TKPSystemWedgeArray*>(s)) NumSources += bands.Add_WedgeArray(*a);
            if (auto* a = dynamic_cast<TKPSystemLynArray_Horiz*>(s)) NumSources += bands.Add_LynHorizArray(*a);
            if (auto* a = dynamic_cast<TKPSystemWxmArray*>(s)) NumSources += bands.Add_WxmArray(*a);
            if (auto* a = dynamic_cast<TKPSystemLynClusterSubs_QRT*>(s)) NumSources += bands.Add_QRTClusterSubs(*a);
        }
    }
};

void BM_MixedMap(benchmark::State& state)
{
    static TMixedMapScene s;
    RunMapRuns(state, s.Param, s.SystemList, s.ItemList, s.NumSources);
}
BENCHMARK(BM_MixedMap)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

/// The whole map of BM_WholeMap at the program's own idle priority, with
/// state.range(0) workers, stopped by Terminate once stage 2 has counted a
/// tenth of its points; the time measured is from the request to the end of
/// the run (its error callback served, the thread ended), as a window waits
/// for it.
void BM_StopLatency(benchmark::State& state)
{
    TMapScene& s = MapScene();
    const int32_t keep = NumSubThreads;
    NumSubThreads = int32_t(state.range(0));
    using TClock = std::chrono::steady_clock;
    double worst = 0;
    int32_t notStopped = 0;
    for (auto _ : state) {
        int32_t stage = 0, percent = 0;
        QString error;
        TKPThread_VenueContours t(
            false, [&](const QString& S) { error = S; }, nullptr,
            [&](int32_t aStage, int32_t, int32_t aPercent, bool&) {
                stage = aStage;
                percent = aPercent;
            });
        t.Set_Params(s.Param, s.SystemList, s.ItemList);
        t.Start();
        while (!t.Get_Finished() && !(stage == 2 && percent >= 10)) TThread::CheckSynchronize(2);
        const TClock::time_point asked = TClock::now();
        t.Terminate();
        t.WaitFor();
        const double seconds = std::chrono::duration<double>(TClock::now() - asked).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        if (error != QStringLiteral("The process has been aborted")) ++notStopped;
    }
    NumSubThreads = keep;
    if (notStopped > 0) state.SkipWithError("a run was not stopped");
    state.counters["workers"] = double(state.range(0));
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_StopLatency)->Arg(2)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
