// Meshing of a plane's result mesh: bisection and the shared-point search.
#include "KP_VenueContour_Mesh.h"

#include <benchmark/benchmark.h>

namespace {

/// A 100 m plane of 10 m tiles (two triangles each), as an imported venue
/// delivers it, meshed at 0.5 m edges.
void BM_MeshPlane100m(benchmark::State& state)
{
    for (auto _ : state) {
        TVenueContours m(nullptr);
        int32_t index = 0;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                const double x = 10.0 * i, y = 10.0 * j;
                m.Setup_Vertices(index++, {{x, y, 0}, {x + 10, y, 0}, {x + 10, y + 10, 0}});
                m.Setup_Vertices(index++, {{x + 10, y + 10, 0}, {x, y + 10, 0}, {x, y, 0}});
            }
        m.Setup_Mesh(0.5);
        benchmark::DoNotOptimize(m.Get_Points().Count());
        state.counters["points"] = m.Get_Points().Count();
    }
}
BENCHMARK(BM_MeshPlane100m)->Unit(benchmark::kMillisecond);

} // namespace
