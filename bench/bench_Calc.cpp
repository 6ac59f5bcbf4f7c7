// The whole map through the master thread: two K12 arrays of 16 cabinets
// of the shipped catalogue (32 sources), a broadband map in third-octave
// bands, over 20 floors meshed to about 160,000 points, with 1, 2, 4
// and 8 workers. Each iteration is one run: meshing, the sums, the colour
// scale and the contours. The counters give the points, the bands and the
// (point, source, band) terms of one run.

#include "Platform/FileSystem.h"
#include "KP_Database.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueContour_SubThread.h"
#include "KP_VenueContour_Thread.h"
#include "KP_VenueItemQuad.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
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

void BM_WholeMap(benchmark::State& state)
{
    TMapScene& s = MapScene();
    const int32_t keep = NumSubThreads;
    NumSubThreads = int32_t(state.range(0));
    int32_t errors = 0;
    for (auto _ : state) {
        TKPThread_VenueContours t(
            false, [&](const QString& S) { ++errors; std::fprintf(stderr, "%s\n", qPrintable(S)); }, nullptr, nullptr);
        t.Set_ThreadPriority(tpNormal);
        t.Set_Params(s.Param, s.SystemList, s.ItemList);
        t.Start();
        t.WaitFor();
    }
    NumSubThreads = keep;
    if (errors > 0) state.SkipWithError("the map failed");
    int64_t points = 0;
    for (const auto& f : s.Floors) points += f->Get_VenueContours().Get_Points().Count();
    const TKPContourSums sums(s.Param, s.SystemList, 1, nullptr, nullptr, nullptr);
    const double terms = double(points) * 32.0 * sums.Get_NumBands();
    state.counters["workers"] = double(state.range(0));
    state.counters["points"] = double(points);
    state.counters["bands"] = sums.Get_NumBands();
    state.counters["terms/s"] = benchmark::Counter(terms, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WholeMap)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
