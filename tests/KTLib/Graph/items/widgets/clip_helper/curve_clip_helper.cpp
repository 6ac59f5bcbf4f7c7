// The other running program of the clipboard tests: it fills a curve graph
// with three curves, copies (or, with the argument "cut", cuts) the first two
// to the clipboard, says "ready" on its output and serves the clipboard
// until its input closes.

#include "XG_Graph_Curves.h"

#include "CurveLegendTestLink.h"

#include <QApplication>
#include <QClipboard>
#include <QMetaObject>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {

TCurveDataGraph* AddCurve(TWGraph_Curves& g, const char* legend, double level, int32_t color)
{
    TCurveDataGraph* c = g.AddLeftCurve(3, false, QString::fromUtf8(legend), false);
    for (int i = 1; i <= 3; ++i) c->Point_Add(100.0 * i, level + i, 0);
    c->Check_Curve();
    c->Set_ColorIndex(color);
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool cut = argc > 1 && std::strcmp(argv[1], "cut") == 0;
    InitializeGraphUtils();
    TWGraph_Curves graph;
    TCurveDataGraph* a = AddCurve(graph, "Main left", 80, 2);
    TCurveDataGraph* b = AddCurve(graph, "Main right", 70, 5);
    AddCurve(graph, "Delay", 60, 1);
    graph.UpdateGraph();
    TTestLegendLink link(graph);
    link.Select({a, b});
    graph.Execute_CurvesCopyCut(cut);
    while (!QGuiApplication::clipboard()->ownsClipboard()) QCoreApplication::processEvents();

    // serve the clipboard until the test closes our input
    std::thread input([&app] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    const int rc = app.exec();
    input.join();
    return rc;
}
