// Importing large geometry files: the triangle mesh shares the vertices of
// a grid of 100,000 triangles by position and reads them back, a binary STL
// file of as many triangles is read and opened into a venue, and imported
// triangles are recombined (a flat floor into one polygon, a bumpy terrain
// whose triangles mostly stay alone).
#include "KP_Venue.h"
#include "KP_Venue_Filer.h"
#include "KP_Venue_Filer_STL.h"
#include "KP_Venue_Mesh.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace {

/// Resident bytes of the process now.
double ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

/// The most the process ever held, in bytes.
double PeakBytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) * 1024.0;
}

/// A binary STL of aCount triangles in aDir: a strip of unit squares, each
/// cut in two, every square at its own height (so none merge).
QString WriteStripStl(const QTemporaryDir& aDir, int aCount)
{
    QByteArray bytes(80, ' ');
    const uint32_t n = uint32_t(aCount);
    bytes.append(reinterpret_cast<const char*>(&n), 4);
    bytes.reserve(84 + 50 * aCount);
    for (int i = 0; i < aCount; ++i) {
        const int sq = i / 2;
        const float x = float(sq % 500), y = float(sq / 500), z = float(sq % 7) * 0.25f;
        float rec[12] = {0, 0, 1, x, y, z, x + 1, y, z, x + 1, y + 1, z};
        if (i % 2 == 1) { rec[6] = x + 1; rec[7] = y + 1; rec[9] = x; rec[10] = y + 1; }
        bytes.append(reinterpret_cast<const char*>(rec), sizeof rec);
        bytes.append(2, '\0');
    }
    const QString path = aDir.filePath(QStringLiteral("strip%1.stl").arg(aCount));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QString();
    return path;
}

constexpr int GridSide = 224; // 2 x 224 x 224 = 100,352 triangles

/// The grid's triangles; with aBumpy its points rise and fall, so that
/// hardly two neighbours lie in one plane.
template <class F>
void ForGridTriangles(F f, bool aBumpy = false)
{
    const auto h = [aBumpy](int i, int j) { return aBumpy ? 0.1 * ((i * i * 7 + j * j * 13 + i * j) % 11) : 0.0; };
    for (int i = 0; i < GridSide; ++i)
        for (int j = 0; j < GridSide; ++j) {
            const T3Vector a{double(i), double(j), h(i, j)}, b{i + 1.0, double(j), h(i + 1, j)},
                c{i + 1.0, j + 1.0, h(i + 1, j + 1)}, d{double(i), j + 1.0, h(i, j + 1)};
            f(TTriRec{a, b, c});
            f(TTriRec{a, c, d});
        }
}

/// The grid as a binary STL file in aDir.
QString WriteGridStl(const QTemporaryDir& aDir, bool aBumpy)
{
    QByteArray bytes(80, ' ');
    uint32_t n = 0;
    bytes.append(reinterpret_cast<const char*>(&n), 4);
    ForGridTriangles(
        [&](const TTriRec& t) {
            float rec[12] = {0, 0, 1};
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a) rec[3 + 3 * k + a] = float(t[k].P[a]);
            bytes.append(reinterpret_cast<const char*>(rec), sizeof rec);
            bytes.append(2, '\0');
            ++n;
        },
        aBumpy);
    bytes.replace(80, 4, reinterpret_cast<const char*>(&n), 4);
    const QString path = aDir.filePath(aBumpy ? QStringLiteral("terrain.stl") : QStringLiteral("floor.stl"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QString();
    return path;
}

void BM_MeshSharedVertices(benchmark::State& state)
{
    for (auto _ : state) {
        TTriangles m(1000000);
        int32_t tri = 101, node = 1001;
        ForGridTriangles([&](const TTriRec& t) { m.Add_Tri(0, QString(), t, tri, node); });
        m.SortByGroup();
        TTriRec t;
        int32_t g = 0, idx = 0;
        QString tag;
        for (int32_t i = 0; i < m.Get_NumTriangles(); ++i) m.Get_TriCoord(i, t, g, idx, tag);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_MeshSharedVertices)->Unit(benchmark::kMillisecond);

void BM_ReadBinarySTL(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteGridStl(dir, false);
    if (path.isEmpty()) state.SkipWithError("cannot write");
    for (auto _ : state) {
        TTriangles m(1000);
        STL_ReadBinary(path, m);
        benchmark::DoNotOptimize(m.Get_NumTriangles());
    }
}
BENCHMARK(BM_ReadBinarySTL)->Unit(benchmark::kMillisecond);

void BM_OpenStlIntoVenue(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteGridStl(dir, false);
    if (path.isEmpty()) state.SkipWithError("cannot write");
    for (auto _ : state) {
        TKPVenue venue;
        bool recombinable = false;
        OpenVenueFileByExt(path, recombinable, venue);
        benchmark::DoNotOptimize(venue.Get_VenueItems().Count());
    }
}
BENCHMARK(BM_OpenStlIntoVenue)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Imports the grid with recombination: state.range(0) 1 a bumpy terrain, 0 a flat floor.
void BM_ImportRecombined(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteGridStl(dir, state.range(0) != 0);
    if (path.isEmpty()) state.SkipWithError("cannot write");
    for (auto _ : state) {
        TKPVenue venue;
        venue.Import_OpenFile(true, false, path);
        state.counters["planes"] = venue.Get_VenueItems().Count();
    }
}
BENCHMARK(BM_ImportRecombined)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

/// What one triangle plane holds: the venue of state.range(0) planes opened
/// from an STL file stays resident; the counters give the resident bytes it
/// added per plane and the peak of the process during the open per plane
/// (run each size in a process of its own for the peak:
/// --benchmark_filter=BM_TrianglePlaneMemory/50000$).
void BM_TrianglePlaneMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteStripStl(dir, int(state.range(0)));
    if (path.isEmpty()) state.SkipWithError("cannot write");
    for (auto _ : state) {
        const double before = ResidentBytes();
        TKPVenue venue;
        bool recombinable = false;
        OpenVenueFileByExt(path, recombinable, venue);
        const double planes = venue.Get_VenueItems().Count();
        state.counters["planes"] = planes;
        state.counters["resident_per_plane"] = (ResidentBytes() - before) / planes;
        state.counters["peak_per_plane"] = (PeakBytes() - before) / planes;
    }
}
BENCHMARK(BM_TrianglePlaneMemory)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Recombination of state.range(0) triangle planes of a damaged file: every
/// second one has a corner 1e20 away (the import refuses such triangles, so
/// the planes are made directly). Time and peak memory should grow in
/// proportion; the sound half is merged, the broken half left alone.
void BM_RecombineFarOffCorners(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TKPVenue venue;
        for (int i = 0; i < int(state.range(0)); ++i) {
            const int sq = i / 2;
            const double x = sq % 500, y = sq / 500;
            const T3Vector far{1e20, y, 0};
            if (i % 2 == 0)
                venue.Add_ImportedVenueItemPoly(T3VectorVector{{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}},
                                                kpa_Seated, 1, QString());
            else
                venue.Add_ImportedVenueItemPoly(T3VectorVector{{x, y, 0}, {x + 1, y + 1, 0}, far}, kpa_Seated, 1,
                                                QString());
        }
        const double before = ResidentBytes();
        state.ResumeTiming();
        venue.Recombine_Tris();
        state.counters["planes"] = venue.Get_VenueItems().Count();
        state.counters["peak_MB"] = (PeakBytes() - before) / 1e6;
    }
}
BENCHMARK(BM_RecombineFarOffCorners)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Recombination of a sound floor of state.range(0) triangles in one plane
/// at three sizes: near-linear.
void BM_RecombineFloor(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray bytes(80, ' ');
    const int side = int(std::sqrt(double(state.range(0)) / 2));
    const uint32_t n = uint32_t(2 * side * side);
    bytes.append(reinterpret_cast<const char*>(&n), 4);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const float x = float(i), y = float(j);
            const float a[12] = {0, 0, 1, x, y, 0, x + 1, y, 0, x + 1, y + 1, 0};
            const float b[12] = {0, 0, 1, x, y, 0, x + 1, y + 1, 0, x, y + 1, 0};
            bytes.append(reinterpret_cast<const char*>(a), sizeof a).append(2, '\0');
            bytes.append(reinterpret_cast<const char*>(b), sizeof b).append(2, '\0');
        }
    const QString path = dir.filePath(QStringLiteral("floor.stl"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) state.SkipWithError("cannot write");
    f.close();
    for (auto _ : state) {
        TKPVenue venue;
        venue.Import_OpenFile(true, false, path);
        state.counters["planes"] = venue.Get_VenueItems().Count();
    }
}
BENCHMARK(BM_RecombineFloor)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
