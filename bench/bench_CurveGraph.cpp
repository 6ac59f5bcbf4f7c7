// One full update of a curve graph: 16 curves of 20,000 points each mapped
// into a 1000 x 600 graph and painted (grid bitmap, curves, markers).

#include "XG_Graph_Curves.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_CurveGraphFullUpdate(benchmark::State& state)
{
    App();
    TWGraph_Curves g;
    g.Set_Size(1000, 600);
    g.Set_xAxisType(dat_log);
    g.Set_zLBodeType(btLevel);
    for (int c = 0; c < 16; ++c) {
        TCurveDataGraph* cd = g.AddLeftCurve(20000, false, QStringLiteral("curve"), false);
        for (int i = 0; i < 20000; ++i) {
            const double f = 20 * std::pow(1000.0, i / 19999.0);
            cd->Point_Add(f, 1 + 0.5 * std::sin(c + std::log(f) * 3), 0);
        }
        cd->Check_Curve();
    }
    g.Set_xRange({20, 20000});
    g.UpdateGraph(GraphAxesAll);
    QImage img(1000, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g.SizeAll();
        QPainter p(&img);
        g.Paint_All(p, false, false);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_CurveGraphFullUpdate)->Unit(benchmark::kMillisecond);

} // namespace
