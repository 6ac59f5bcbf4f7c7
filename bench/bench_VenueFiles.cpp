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

namespace {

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

} // namespace
