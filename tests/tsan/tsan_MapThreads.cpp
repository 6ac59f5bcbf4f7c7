// The map calculation under ThreadSanitizer: a master and four workers
// compute an SPL map of two arrays over three floors while this (the GUI)
// thread answers the progress callback and computes a side view; then a
// run over the same meshes that is stopped, and one that meshes anew. The program fails on any data race, on a run that
// does not end with exactly one of its callbacks, and on a map without
// values.
#include "Platform/FileSystem.h"
#include "KP_Database.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueContour_Thread.h"
#include "KP_VenueItemQuad.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

int Fail(const char* aWhat)
{
    std::fprintf(stderr, "map threads: %s\n", aWhat);
    return 1;
}

} // namespace

int main()
{
    SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
    TKPDataBase db;
    if (!db.Load_Database()) return Fail("the catalogue does not load");
    auto* proto = dynamic_cast<TKPProtoLynArray*>(db.Get_ProtoType(QStringLiteral("LynK12")));
    if (proto == nullptr) return Fail("no K12 in the catalogue");

    std::vector<std::unique_ptr<TKPSystemLynArray_Classic>> arrays;
    std::vector<TKPSystemBase*> systems;
    for (double y : {-4.0, 4.0}) {
        auto sys = std::make_unique<TKPSystemLynArray_Classic>(proto);
        sys->Increment_ArraySpeakers(kpa_Main, 4, -1);
        TKPPosRec pos = sys->Get_Position();
        pos.P = {0, y, 10};
        sys->Set_Position(pos);
        sys->Setup(false);
        systems.push_back(sys.get());
        arrays.push_back(std::move(sys));
    }
    std::vector<std::unique_ptr<TKPVenueItemQuad>> floors;
    std::vector<TKPVenueItemBase*> items;
    for (int i = 0; i < 3; ++i) {
        const double x0 = 5 + 10 * i;
        floors.push_back(std::make_unique<TKPVenueItemQuad>(
            T3VectorVector{{x0, -10, 0}, {x0 + 10, -10, 0}, {x0 + 10, 10, 0}, {x0, 10, 0}}, kpa_Seated, 0,
            QStringLiteral("F"), false));
        items.push_back(floors.back().get());
    }
    TKPContourParamRec param;
    InitContourParamRec(param);
    param.AnalysisType = cat_DirectSound;
    param.DirectSoundType = cdst_FrequBands;
    param.DirectSoundFrequBandIntType = cdsi_Oct1;
    param.Frequ = 1000;
    param.DirectSoundSPLHeadroom = 3;
    param.Shadowing = true;
    NumSubThreads = 4;   // one more than floors: it helps the others from the start

    // a whole run, a stopped one over the same meshes, and a whole one at
    // another edge length, whose workers free the meshes and build them anew
    struct TRun
    {
        bool Stop;
        double Edge;
    };
    for (const TRun run : {TRun{false, 0.7}, TRun{true, 0.7}, TRun{false, 0.8}}) {
        const bool stopIt = run.Stop;
        param.EdgeLength = run.Edge;
        int ready = 0, errors = 0, progress = 0;
        QString message;
        double side = 0;
        TKPThread_VenueContours t(
            false, [&](const QString& S) { ++errors; message = S; },
            [&](const TGraphRangeRec&, const TContourLevelsRec&) { ++ready; },
            [&](int32_t aStage, int32_t, int32_t, bool& aStop) {
                ++progress;
                Complex p{};
                arrays[0]->Calc_Pressure(1000, {12, 0, 1.2}, false, nullptr, nullptr, nullptr, 0, sp_SPL, nullptr,
                                         nullptr, p);
                side += p.x;
                for (TKPVenueItemBase* item : items) side += item->Get_VenueContours().IsValid() ? 1 : 0;
                if (stopIt && aStage == 2) aStop = true;
            });
        t.Set_ThreadPriority(tpNormal);
        t.Set_Params(param, systems, items);
        t.Start();
        t.WaitFor();
        if (ready + errors != 1 || progress == 0) return Fail("not exactly one of ready and error");
        if (stopIt && message != QStringLiteral("The process has been aborted")) return Fail("the stop was not reported");
        if (!stopIt) {
            if (ready != 1) return Fail(qPrintable(message));
            for (TKPVenueItemBase* item : items)
                if (!item->Get_VenueContours().HasValidValues()) return Fail("a floor without values");
        }
        if (IsCalculating) return Fail("still calculating after the run");
        std::printf("run %s: %d progress calls (%g)\n", stopIt ? "stopped" : "whole", progress, side);
    }
    return 0;
}
