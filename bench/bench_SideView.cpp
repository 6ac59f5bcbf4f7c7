// The side view's recalculation after an edit in a line-array editor: a K12
// array of 16 cabinets of the shipped catalogue over a 40 m floor cut, the
// level curve along the cut (50 points, all octave bands) and the SPL level
// map of the side-view plane (40 x 50 points) over 50 x 30 m. One iteration
// is what a spin click recomputes: the array set up again, then the curve
// and the map. Goal: below 0.1 s, so that the side view follows the click
// without a visible lag.

#include "BenchCatalogue.h"
#include "HW_Rad.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

void BM_SideViewAfterEdit(benchmark::State& state)
{
    auto* proto = dynamic_cast<TKPProtoLynArray*>(Catalogue().Get_ProtoType(QStringLiteral("LynK12")));
    if (proto == nullptr) std::abort();
    TKPSystemLynArray_Classic sys(proto);
    sys.Increment_ArraySpeakers(kpa_Main, 16, -1);
    for (int32_t i = 1; i < sys.Get_NumSpeakers(); ++i) sys.Get_ArraySpeaker(i)->Set_RigAngleIndex(3);
    TKPPosRec pos = sys.Get_Position();
    pos.P = {0, 0, 12};
    pos.A.a = -4;
    sys.Set_Position(pos);
    sys.Setup(false);
    const T3Vector a{5, 0, 0}, b{45, 0, 0};
    TLynVenueInterSectionVert cut(nullptr, nullptr, a, b, a, b, T3Vector{0, 0, 1}, T3Vector{}, T3Vector{}, T3Vector{},
                                  T3Vector{}, 2, kpa_Seated);
    TList cuts;
    cuts.Add(&cut);
    TCurveDataGraph curve(nullptr, 50, false, QString());
    TCurveDataListGraph map(nullptr);
    for (auto _ : state) {
        sys.Setup(false);
        curve.Reset_Add(50, 0);
        sys.Calc_Pressure_SideView(sp_SPL, &cut, &cuts, &curve);
        sys.Calc_Pressure_SideViewContour(TMinMaxRec{0, 50}, TMinMaxRec{-5, 25}, sp_SPL, &cuts, nullptr, &map);
        benchmark::DoNotOptimize(map.Get_Curve(20)->Get_Value_Org(25));
    }
    state.counters["points"] = 50 + 40 * 50;
}
BENCHMARK(BM_SideViewAfterEdit)->Unit(benchmark::kMillisecond);

} // namespace
