// Meshing of a plane's result mesh: bisection and the shared-point search;
// the obstruction search of the map workers' paths.
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemQuad.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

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

/// A 100 m x 100 m plane drawn as one quadrangle (two triangles), as an
/// arena floor is drawn, meshed at 1, 0.71 and 0.5 m edges (the argument in
/// centimetres): "per_point" side by side shows whether the time grows in
/// proportion to the point count.
void BM_MeshQuad100m(benchmark::State& state)
{
    const double edge = double(state.range(0)) / 100.0;
    int64_t points = 0;
    for (auto _ : state) {
        TVenueContours m(nullptr);
        m.Setup_Vertices(0, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
        m.Setup_Vertices(1, {{100, 100, 0}, {0, 100, 0}, {0, 0, 0}});
        m.Setup_Mesh(edge);
        points = m.Get_Points().Count();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
    state.counters["per_point"] = benchmark::Counter(double(state.iterations()) * double(points),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeshQuad100m)->Arg(100)->Arg(71)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

// ---------------------------------------------------------------- obstruction of paths
namespace {

/// About 2,000 triangles: 1,000 free-standing 4 x 3 m panels scattered over a
/// 200 m square (two triangles and four edges each), and the receivers' own
/// floor.
struct TObstructionVenue
{
    TObstructionVenue()
    {
        uint32_t seed = 12345;
        auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return double(seed >> 8) / double(1u << 24);
        };
        for (int i = 0; i < 1000; ++i) {
            Items.push_back(std::make_unique<TKPVenueItemQuad>(T3Vector{0, 0, 0}, kpa_NoAudience, 0, "P"));
            const double x = -100 + 200 * rnd(), y = -100 + 200 * rnd(), a = 6.283185307 * rnd();
            const T3Vector p{x, y, 0}, q{x + 4 * std::cos(a), y + 4 * std::sin(a), 0};
            const T3Vector r{q.x, q.y, 3}, s{p.x, p.y, 3};
            TVenueContours* mesh = &Items.back()->Get_VenueContours();
            TKPSimBaseItem* item = Items.back().get();
            Tris.AddNew(TTriRec{p, q, r}, mesh, item);
            Tris.AddNew(TTriRec{r, s, p}, mesh, item);
            Edges.AddNew(p, q, mesh, item);
            Edges.AddNew(q, r, mesh, item);
            Edges.AddNew(r, s, mesh, item);
            Edges.AddNew(s, p, mesh, item);
        }
        Tris.AddNew(TTriRec{{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}}, &Own, nullptr);
        Tris.AddNew(TTriRec{{100, 100, 0}, {-100, 100, 0}, {-100, -100, 0}}, &Own, nullptr);
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 64; ++j) Receivers.push_back({-95 + 3.0 * i, -95 + 3.0 * j, 1.2});
    }
    std::vector<std::unique_ptr<TKPVenueItemQuad>> Items;
    TVenueContours Own{nullptr};
    TObjListOf<TKPGroundTriObj> Tris;
    TObjListOf<TKPEdgeObj> Edges;
    std::vector<T3Vector> Receivers;
    T3Vector Source{0, 0, 12};
};

TObstructionVenue& ObstructionVenue()
{
    static TObstructionVenue v;
    return v;
}

/// Paths per second through the prepared scene: one crossing search per
/// path, then the factor of eight octave bands from it.
void BM_ObstructionScenePaths(benchmark::State& state)
{
    TObstructionVenue& v = ObstructionVenue();
    const TKPObstructionScene scene(v.Tris, v.Edges, 1.0);
    TKPObstructionCrossings x;
    double sum = 0;
    for (auto _ : state) {
        for (const T3Vector& r : v.Receivers) {
            scene.Find_Crossings(&v.Own, v.Source, r, x);
            for (double k = 0.37; k < 300; k *= 2) sum += x.Factor(k);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(v.Receivers.size()));
    state.counters["triangles"] = scene.Get_NumTris();
}
BENCHMARK(BM_ObstructionScenePaths)->Unit(benchmark::kMillisecond);

/// The same paths over the plain lists, one band per call (how often the
/// crossing search would run without the scene).
void BM_ObstructionPlainPathsOneBand(benchmark::State& state)
{
    TObstructionVenue& v = ObstructionVenue();
    double sum = 0;
    bool front = true;
    for (auto _ : state) {
        for (const T3Vector& r : v.Receivers) sum += ObstructionFactor(&v.Tris, &v.Edges, &v.Own, 1.0, v.Source, r, front);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(v.Receivers.size()));
}
BENCHMARK(BM_ObstructionPlainPathsOneBand)->Unit(benchmark::kMillisecond);

} // namespace
