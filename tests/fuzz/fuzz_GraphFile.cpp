// Fuzz target of graph files (".grf"): header, graph type, the graph block
// with its style, axes and curves, read into a curve graph as a graph window
// opens a file; a file that cannot be read leaves the graph as it was.

#include "FuzzUtils.h"
#include "../KTLib/Graph/CurveTestGraph.h"
#include "XG_Filer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::GuiApp();
    const QString path = fuzz::File(QStringLiteral("graph.grf"), fuzz::Bytes(data, size));
    static TCurveTestGraph graph;
    static TCurveTestGraph contour(gt_Contour);
    fuzz::Read([&] { ReadGraphFile(graph, path); });
    fuzz::Read([&] { ReadGraphFile(contour, path); });
    return 0;
}
