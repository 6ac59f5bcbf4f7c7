// The polygon editor under a flood of rangefinder measurements: 10,000
// distinct sentences reach it at once (as a pseudo-terminal or a device
// gone mad delivers them) and the window takes them into its table turn by
// turn. The time is the processor's for the whole flood; "longest_turn_ms"
// is the longest the window was away from its events meanwhile (the read of
// all the characters, or a turn), which is how long a key typed then waits.
// Runs headless (offscreen platform).

#include "KP_VenueItemPoly.h"
#include "KP_VenuePlane_Form.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

QApplication& App()
{
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_VenueWindows";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

QByteArray Flood(int aCount)
{
    QByteArray flood;
    for (int i = 0; i < aCount; ++i)
        flood += "$PLTIT,HV,1.00,M," + QByteArray::number(i % 360) + ",D,2.5,D," +
                 QByteArray::number(1 + i * 0.001, 'f', 3) + ",M*4C\r\n";
    return flood;
}

void BM_PolygonEditorTakesAFloodOfMeasurements(benchmark::State& state)
{
    App();
    const int count = static_cast<int>(state.range(0));
    const QByteArray flood = Flood(count);
    TKPVenueItemPoly poly(T3VectorVector{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, kpa_Seated, 0,
                          QStringLiteral("Balcony"), false);
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm_VenuePlane_Polygon>(nullptr);
        form->Set_Param(poly, false, {&poly});
        form->show();
        QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer received;
        received.start();
        form->ComPort_RxChar(flood);   // one read of the port
        longest = std::max(longest, received.nsecsElapsed() * 1e-6);
        while (form->Has_Received()) {
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents();
            longest = std::max(longest, turn.nsecsElapsed() * 1e-6);
        }
        benchmark::DoNotOptimize(form->Grid()->rowCount());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = count;
    state.counters["longest_turn_ms"] = longest;
}
BENCHMARK(BM_PolygonEditorTakesAFloodOfMeasurements)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
