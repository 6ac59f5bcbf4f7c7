// The colour-map graph of 361 rows (one per degree from -180 to 180) of
// 2,000 points each in an 800 x 500 graph: an update after the data changed
// (mapping the rows to the raster, rendering the bands, the level legend)
// and painted, and a paint alone, which only copies the rendered map. Both
// paint the whole picture (grid, axes, map, legend, markers) as a window's
// static layer is painted.

#include "XG_CurveDataGraph.h"
#include "XG_Graph_Contour.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ContourGraph";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

/// The level of a source beamed to 0 degrees, narrowing with frequency.
std::unique_ptr<TWGraph_Contour> MakeGraph()
{
    auto g = std::make_unique<TWGraph_Contour>();
    g->Set_Size(800, 500);
    g->FShowContourLevelLegend = true;
    g->Set_xAxisType(dat_log);
    const int32_t Nx = 2000, Ny = 361;
    TDataPropRec props;
    props.Domain = dom_Freq;
    TCurveDataListGraph* L = g->CreateCurves(Nx, Ny, props, false);
    for (int32_t k = 0; k < Ny; ++k) {
        TCurveDataGraph* c = L->Get_Curve(k);
        const double y = k - 180.0;
        c->Set_yAxisOrgValue(y);
        c->CopyYAxisToParam();
        for (int32_t i = 0; i < Nx; ++i) {
            const double f = 20 * std::pow(1000.0, i / double(Nx - 1));
            const double width = 200 / std::sqrt(f / 100 + 1);
            c->Point_Add(f, std::exp(-std::pow(y / width, 2)) + 0.01, 0);
        }
    }
    L->Check_Curves();
    g->Set_zBodeType(btLevel);
    g->UpdateGraph(GraphAxesAll);
    return g;
}

/// The whole picture of the graph; whether the map's centre shows.
bool PaintPicture(TWGraph_Contour& g, QImage& img)
{
    img.fill(0);
    QPainter p(&img);
    g.ExternalPaint(p, nullptr, TGraphDoExtPaintSet{dxp_Marker}, TGraphCtrlExtPaintSet{});
    p.end();
    const TIntRect& G = g.Get_GraphRects().Graph;
    return img.pixel((G.Left + G.Right) / 2, (G.Top + G.Bottom) / 2) != 0;
}

void BM_ContourGraphUpdate(benchmark::State& state)
{
    App();
    auto g = MakeGraph();
    QImage img(800, 500, QImage::Format_ARGB32_Premultiplied);
    bool shown = false;
    for (auto _ : state) {
        g->UpdateGraph(TGraphAxisSet{});
        shown = PaintPicture(*g, img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["map shown"] = shown ? 1 : 0;
}
BENCHMARK(BM_ContourGraphUpdate)->Unit(benchmark::kMillisecond);

void BM_ContourGraphRepaint(benchmark::State& state)
{
    App();
    auto g = MakeGraph();
    QImage img(800, 500, QImage::Format_ARGB32_Premultiplied);
    bool shown = false;
    for (auto _ : state) {
        shown = PaintPicture(*g, img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["map shown"] = shown ? 1 : 0;
}
BENCHMARK(BM_ContourGraphRepaint)->Unit(benchmark::kMillisecond);

} // namespace
