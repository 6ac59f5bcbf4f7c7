// Importing large geometry files: the triangle mesh shares the vertices of
// a grid of 100,000 triangles by position and reads them back, and a binary
// STL file of as many triangles is read.
#include "KP_Venue_Filer_STL.h"
#include "KP_Venue_Mesh.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int GridSide = 224; // 2 x 224 x 224 = 100,352 triangles

template <class F>
void ForGridTriangles(F f)
{
    for (int i = 0; i < GridSide; ++i)
        for (int j = 0; j < GridSide; ++j) {
            const T3Vector a{double(i), double(j), 0}, b{i + 1.0, double(j), 0}, c{i + 1.0, j + 1.0, 0},
                d{double(i), j + 1.0, 0};
            f(TTriRec{a, b, c});
            f(TTriRec{a, c, d});
        }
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
    QByteArray bytes(80, ' ');
    uint32_t n = 0;
    bytes.append(reinterpret_cast<const char*>(&n), 4);
    ForGridTriangles([&](const TTriRec& t) {
        float rec[12] = {0, 0, 1};
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) rec[3 + 3 * k + a] = float(t[k].P[a]);
        bytes.append(reinterpret_cast<const char*>(rec), sizeof rec);
        bytes.append(2, '\0');
        ++n;
    });
    bytes.replace(80, 4, reinterpret_cast<const char*>(&n), 4);
    const QString path = dir.filePath(QStringLiteral("grid.stl"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) state.SkipWithError("cannot write");
    f.close();
    for (auto _ : state) {
        TTriangles m(1000);
        STL_ReadBinary(path, m);
        benchmark::DoNotOptimize(m.Get_NumTriangles());
    }
}
BENCHMARK(BM_ReadBinarySTL)->Unit(benchmark::kMillisecond);

} // namespace
