// The lookups of the map worker threads: the balloon level in a direction at
// a frequency, and the boundary-element pressure at a field point.
#include "KP_BallonData.h"
#include "KP_NFB_Obj.h"
#include "W_Math2.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <map>

namespace {

/// A file of 31 third-octave balloons on the 5-degree grid.
TKPBallonData& Ballons()
{
    // Built once at the first call and kept until the process ends, so the timed loop holds only
    // lookups.
    static TKPBallonData* d = [] {
        auto* data = new TKPBallonData(QStringLiteral("bench.xhn"));
        data->FAngleStep = 5;
        for (int b = 0; b < 31; ++b) {
            auto* item = data->FBallonDataItems.AddNew(data, 5);
            // Three bands per octave: b = 0 gives 20 Hz, b = 3 gives 40 Hz and b = 30 gives 20480
            // Hz.
            item->FFrequency = 20 * std::pow(2.0, b / 3.0);
            item->FIndex = b;
            // 72 steps of 5 degrees close the circle; 37 columns run from 0 to 180 degrees with
            // both ends. The level depends on c and b only: at c = 36 it is -12.96 for b = 0 and
            // about -25.5 for b = 30.
            for (int r = 0; r < 72; ++r)
                for (int c = 0; c < 37; ++c) item->FMatrix[size_t(r * 37 + c)] = -0.01 * c * c * (1 + b / 31.0);
        }
        data->Calc_FrequRange();
        TKPDataScaleRec s;
        InitDataScaleRec(s);
        s.Rot.z = -30;
        data->Assign_Scaling(s);
        return data;
    }();
    return *d;
}

void BM_BallonDirectivity(benchmark::State& state)
{
    const TKPBallonData& d = Ballons();
    double theta = 0.3, phi = 0.7, f = 25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.Get_Directivity(f, {1, theta, phi}, false, kpprd_Left));
        theta += 7.31;
        if (theta > 180) theta -= 180;
        phi += 13.7;
        if (phi > 360) phi -= 360;
        // From 25 the product passes 18000 at the 98th step and starts over, so f stays inside the
        // 20 to 20480 Hz of the data.
        f *= 1.07;
        if (f > 18000) f = 25;
    }
}
BENCHMARK(BM_BallonDirectivity);

/// An icosphere of radius 0.1 m with the given subdivisions and two frequencies.
TNFBObj* Sphere(int n)
{
    auto* nfb = new TNFBObj;
    const double t = (1 + std::sqrt(5.0)) / 2;
    T3VectorVector v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                        {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (T3Vector& p : v) p = Normalize3Vector(p);
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int k = 0; k < n; ++k) {
        std::map<std::pair<int, int>, int> mid;
        // Returns the index of the midpoint of edge i-j, pushed out to the unit sphere. The key is
        // ordered, so the two triangles that share an edge get one common vertex instead of two.
        auto m = [&](int i, int j) {
            const auto key = std::minmax(i, j);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(Normalize3Vector(Add3Vector(v[size_t(i)], v[size_t(j)])));
            return mid[key] = int(v.size()) - 1;
        };
        std::vector<std::array<int, 3>> g;
        for (auto [x, y, z] : f) {
            const int a = m(x, y), b = m(y, z), c = m(z, x);
            // Three corner triangles and the middle one, all in the winding of the parent. Each
            // pass turns one triangle into four: 20, 80, 320.
            g.insert(g.end(), {{x, a, c}, {y, b, a}, {z, c, b}, {a, b, c}});
        }
        f = g;
    }
    // Scaled only now, because the midpoints above are normalised to radius 1.
    for (const T3Vector& p : v) nfb->FNodes->FCoords.push_back(Scale3Vector(p, 0.1));
    for (auto [x, y, z] : f) nfb->FShapes->FNodeIndices.push_back({0, x, y, z});
    nfb->FAbsc->FValues = {100, 1000};
    // One entry per triangle, each with two values to match the two frequencies.
    for (TNFBOrdi* o : {nfb->FOrdiPot.get(), nfb->FOrdiFlow.get()})
        o->FValues.assign(f.size(), TComplexVector{{1, 0.5}, {0.8, -0.2}});
    TKPDataScaleRec s;
    InitDataScaleRec(s);
    nfb->AfterLoading(s);
    return nfb;
}

void BM_NFBPressure(benchmark::State& state)
{
    static std::map<int, TNFBObj*> spheres;
    // A new key starts as a null pointer, so each size is built once and reused when the library
    // calls again.
    TNFBObj*& nfb = spheres[int(state.range(0))];
    if (!nfb) nfb = Sphere(int(state.range(0)));
    TKPPosRec pos;
    pos.P = {1, 2, 3};
    pos.A = TAnglesRec(10, 20, 0);
    T3Vector P{5, 4, 2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(nfb->Get_Pressure(500, pos, 0, P));
        P.x += 0.01;
    }
    state.counters["triangles"] = double(nfb->Get_NumShapes());
    // Items are triangles: 320 per call for argument 2, 5120 for argument 4.
    state.SetItemsProcessed(state.iterations() * nfb->Get_NumShapes());
}
BENCHMARK(BM_NFBPressure)->Arg(2)->Arg(4);

} // namespace
