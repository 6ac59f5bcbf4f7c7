// Meshing of a plane's result mesh: bisection and the shared-point search;
// the obstruction search of the map workers' paths.
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemQuad.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A 100 m x 100 m floor: one quadrangle (two triangles), as an arena floor
/// is drawn, or 10 m tiles (two triangles each), as an imported venue
/// delivers it.
void SetupFloor(TVenueContours& m, bool aTiled)
{
    if (!aTiled) {
        m.Setup_Vertices(0, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
        m.Setup_Vertices(1, {{100, 100, 0}, {0, 100, 0}, {0, 0, 0}});
        return;
    }
    int32_t index = 0;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const double x = 10.0 * i, y = 10.0 * j;
            m.Setup_Vertices(index++, {{x, y, 0}, {x + 10, y, 0}, {x + 10, y + 10, 0}});
            m.Setup_Vertices(index++, {{x + 10, y + 10, 0}, {x, y + 10, 0}, {x, y, 0}});
        }
}

/// A kilobyte figure of /proc/self/status ("VmRSS:", "VmHWM:"), 0 if none.
long StatusKB(const char* aField)
{
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t n = std::strlen(aField);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, aField, n) == 0) kb = std::atol(line + n);
        std::fclose(f);
    }
    return kb;
}

// A mesh made once in a fresh process, as the program makes its first one:
// the benchmark starts itself again with SP_BENCH_MESH_ONCE="<edge cm> <tiled>",
// and that process meshes before anything else runs, prints the points, the
// microseconds and the peak kilobytes the mesh added, and ends.
const bool MeshOnceRun = [] {
    const char* arg = std::getenv("SP_BENCH_MESH_ONCE");
    int cm = 0, tiled = 0;
    if (!arg || std::sscanf(arg, "%d %d", &cm, &tiled) != 2) return false;
    std::FILE* clear = std::fopen("/proc/self/clear_refs", "w"); // peak back to what is resident now
    if (clear) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
    const long before = StatusKB("VmRSS:");
    const auto t0 = std::chrono::steady_clock::now();
    int64_t points = 0;
    {
        TVenueContours m(nullptr);
        SetupFloor(m, tiled != 0);
        m.Setup_Mesh(double(cm) / 100.0);
        points = m.Get_Points().Count();
    }
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("%lld %lld %ld\n", static_cast<long long>(points),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count()),
                StatusKB("VmHWM:") - before);
    std::fflush(stdout);
    std::_Exit(0);
}();

/// Points, microseconds and peak kilobytes of one mesh in a fresh process;
/// false where the benchmark cannot start itself again.
bool MeshOnce(int aCm, bool aTiled, double& aPoints, double& aMicros, double& aPeakKB)
{
    int fd[2];
    if (pipe(fd) != 0) return false;
    const std::string arg = std::to_string(aCm) + (aTiled ? " 1" : " 0");
    const pid_t pid = fork();
    if (pid < 0) {
        close(fd[0]);
        close(fd[1]);
        return false;
    }
    if (pid == 0) {
        dup2(fd[1], STDOUT_FILENO);
        close(fd[0]);
        close(fd[1]);
        setenv("SP_BENCH_MESH_ONCE", arg.c_str(), 1);
        char* const argv[] = {const_cast<char*>("bench_Venue"), nullptr};
        execv("/proc/self/exe", argv);
        std::_Exit(127);
    }
    close(fd[1]);
    char buf[128] = {};
    size_t got = 0;
    for (ssize_t r; got + 1 < sizeof buf && (r = read(fd[0], buf + got, sizeof buf - 1 - got)) > 0;) got += size_t(r);
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(buf, "%lf %lf %lf", &aPoints, &aMicros, &aPeakKB) == 3;
}

/// A 100 m floor meshed at 1, 0.71 and 0.5 m edges (the argument in
/// centimetres), drawn as one quadrangle (second argument 0) or as 10 m
/// tiles (1, the plain version: every tile is meshed on its own). Side by
/// side, "per_point" (the time a point, repeated in one process) shows
/// whether the time grows in proportion to the point count;
/// "first_ns_per_point" is the same for the first mesh of a fresh process,
/// page faults included (the median of three), and "peak_bytes_per_point"
/// what the mesh at most adds to the resident memory, a point.
void BM_MeshFloor100m(benchmark::State& state)
{
    const int cm = int(state.range(0));
    const bool tiled = state.range(1) != 0;
    int64_t points = 0;
    for (auto _ : state) {
        TVenueContours m(nullptr);
        SetupFloor(m, tiled);
        m.Setup_Mesh(double(cm) / 100.0);
        points = m.Get_Points().Count();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
    state.counters["per_point"] = benchmark::Counter(double(state.iterations()) * double(points),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // the median of three fresh processes
    std::vector<double> micros, peaks;
    for (int i = 0; i < 3; ++i) {
        double n = 0, us = 0, kb = 0;
        if (!MeshOnce(cm, tiled, n, us, kb) || n <= 0) break;
        micros.push_back(us * 1000.0 / n);
        peaks.push_back(kb * 1024.0 / n);
    }
    if (micros.size() == 3) {
        std::sort(micros.begin(), micros.end());
        std::sort(peaks.begin(), peaks.end());
        state.counters["first_ns_per_point"] = micros[1];
        state.counters["peak_bytes_per_point"] = peaks[1];
    }
}
BENCHMARK(BM_MeshFloor100m)
    ->ArgNames({"cm", "tiled"})
    ->Args({100, 0})
    ->Args({71, 0})
    ->Args({50, 0})
    ->Args({100, 1})
    ->Args({71, 1})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond);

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
