// The tool windows refilled from a project of 1,000 systems of the shipped
// catalogue in eight zones: "Speaker Positions" (one row per system) and
// "Speaker Zones" (the zones with their systems), as a loaded project or
// an undo refills them. Runs headless (offscreen platform).

#include "KP_Database.h"
#include "KP_Groups.h"
#include "KP_Main.h"
#include "KP_System_Base.h"
#include "KP_SpeakerGroups_Form.h"
#include "KP_SpeakerPositions_Form.h"
#include "Platform/FileSystem.h"
#include "Platform/List.h"
#include "W_ProcsWidgets.h"

#include <QApplication>
#include <QTableWidget>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Builds one project of 1,000 systems in eight zones and times how long two forms take to refill
// from it. Scene() makes the project on its first call, before the timed loop starts; each
// benchmark then creates its own form, hands it the groups and repeats only the refill.
struct TToolScene
{
    // Members are destroyed in reverse order, so the owner widget and the document go before the
    // QApplication, which has to outlive widgets.
    std::unique_ptr<QApplication> App;
    std::unique_ptr<TKPMain> Doc;
    std::unique_ptr<QWidget> Owner;

    TToolScene()
    {
        // Has to be set before the QApplication is constructed, since that is when Qt picks its
        // platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv, so both are static and outlive this
        // constructor.
        static int argc = 1;
        static char name[] = "bench_ToolWindows";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QApplication>(argc, argv);
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        Doc = std::make_unique<TKPMain>();
        if (!Doc->Setup_Database()) {
            std::fprintf(stderr, "the catalogue in data/ does not load\n");
            std::abort();
        }
        SetProgramFilePathOverride(QString());
        Doc->NewProject();
        TKPPrototype* proto = Doc->Get_Database().Get_ProtoType(QStringLiteral("P12"));
        std::vector<TKPGroupSpeakers*> zones;
        for (int i = 0; i < 8; ++i) zones.push_back(Doc->Get_SpeakerGroups().AddNew(grp_Speakers));
        for (int i = 0; i < 1000; ++i) {
            TKPSystemBase* sys = Doc->Add_System(proto);
            Doc->Build_Default(proto, nullptr, *sys);
            TKPPosRec pos = sys->Get_Position();
            // Integer division lays out rows of forty, 1 m apart: i = 85 stands at x = 5, y = 2, z
            // = 3.
            pos.P = {double(i % 40), double(i / 40), 3};
            sys->Set_Position(pos);
            // Systems are dealt out in turn, so each zone gets 1000 / 8 = 125.
            TELIDObj id(zones[size_t(i % 8)]->Get_ID(), 0);
            sys->Set_GroupID(&id, false);
        }
        Owner = std::make_unique<QWidget>();
    }
};

TToolScene& Scene()
{
    static TToolScene scene;
    return scene;
}

void BM_PositionsRefill(benchmark::State& state)
{
    TToolScene& s = Scene();
    TForm_SpeakerPositions form(s.Owner.get(), *s.Doc);
    form.Setup_Groups(s.Doc->Get_SpeakerGroups());
    for (auto _ : state) {
        form.Set_Systems(s.Doc->Get_Systems());
        benchmark::DoNotOptimize(form.Grid()->rowCount());
    }
    state.counters["rows"] = form.Grid()->rowCount();
}
BENCHMARK(BM_PositionsRefill)->Unit(benchmark::kMillisecond);

void BM_ZonesRefill(benchmark::State& state)
{
    TToolScene& s = Scene();
    TForm_SpeakerGroups form(s.Owner.get(), *s.Doc);
    form.Setup_Groups(s.Doc->Get_SpeakerGroups());
    for (auto _ : state) {
        form.Set_Groups(s.Doc->Get_Systems());
        benchmark::DoNotOptimize(form.Tree()->topLevelItemCount());
    }
}
BENCHMARK(BM_ZonesRefill)->Unit(benchmark::kMillisecond);

} // namespace
