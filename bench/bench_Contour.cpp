// Rendering of a colour map as the contour graph does it: 1000 x 700 cells
// with 100 levels into a 1001 x 701 picture, colours with anti-aliased band
// edges, and colours with outlines. The counters give the memory the
// rendering adds on top of the grid and the picture (peak resident size
// at the end minus that before the first rendering, kB; run one benchmark
// per process with --benchmark_filter for a clean figure).

#include "XG_Contour_Bitmap.h"
#include "XG_Graph_Base.h"
#include "XG_HSL_Utils.h"
#include "XG_Style_Contours.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdint>

namespace {

long PeakKB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

/// A sound field of two sources falling off with distance, 0 .. 100.
struct TGrid
{
    TContourMapRec M;
    TGrid(int32_t aCols, int32_t aRows)
    {
        AllocContourMap(aRows, aCols, M);
        M.Rows = aRows;
        M.Cols = aCols;
        for (int32_t c = 0; c < aCols; ++c) {
            M.x[c] = c;
            M.Xp[c] = c;
        }
        for (int32_t r = 0; r < aRows; ++r) {
            M.y[r] = r;
            M.Yp[r] = aRows - 1 - r;
            for (int32_t c = 0; c < aCols; ++c) {
                const double a = std::hypot(c - 300.0, r - 350.0), b = std::hypot(c - 750.0, r - 200.0);
                const double v = 100 - 9 * std::log1p(a * a / 900) + 15 * std::exp(-b * b / 9000) +
                                 2 * std::sin(c * 0.05) * std::cos(r * 0.07);
                M.z[r][c] = std::clamp(v, 0.0, 100.0);
            }
        }
    }
    ~TGrid() { AllocContourMap(0, 0, M); }
};

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_Contour";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

void Render(benchmark::State& state, TContourTypes aType, bool aPlain)
{
    App();
    static TGrid grid(1001, 701);
    TWGraph_Base graph;
    graph.Get_LayoutStyle().FContours->Init(QStringLiteral("/nonexistent"));
    graph.Get_LayoutStyle().FContours->FContourType = aType;
    TContourBitmap bmp(&graph);
    bmp.Set_PlainRendering(aPlain);
    bmp.SetSize(1001, 701);
    TGraphRangeRec z;
    z.AxisType = dat_lin;
    z.R = {0, 100};
    z.RR = z.R;
    z.Step.Lin = 1;
    TContourLevelsRec levels;
    // the peak before the first rendering of the run, grid and picture made
    static const long before = PeakKB();
    for (auto _ : state) {
        bmp.DrawContour(z, grid.M, TContourRenderLevelRec{}, levels);
        benchmark::DoNotOptimize(bmp.Image().constBits());
    }
    state.counters["levels"] = levels.N;
    state.counters["added_peak_kB"] = static_cast<double>(PeakKB() - before);
}

void BM_Contour_Colors(benchmark::State& s) { Render(s, con_ColorsOnly, false); }
void BM_Contour_ColorsOutlines(benchmark::State& s) { Render(s, con_ColorsOutlines, false); }
void BM_Contour_Colors_EveryCellAtEveryLevel(benchmark::State& s) { Render(s, con_ColorsOnly, true); }

} // namespace

BENCHMARK(BM_Contour_Colors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contour_ColorsOutlines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contour_Colors_EveryCellAtEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);
