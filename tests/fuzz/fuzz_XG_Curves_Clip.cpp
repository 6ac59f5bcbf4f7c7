// Fuzz target of the curve image that the clipboard carries between
// programs: the image is read into curves for a curve graph and, when that
// succeeds, pasted into it without asking (the first byte chooses the
// ordinate the curves go to) and the graph is laid out and painted.

#include "FuzzStream.h"
#include "XG_Curves_Clip_Paste.h"
#include "XG_Graph_Curves.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzz::GuiApp();
    TWGraph_Curves g;
    g.Set_Size(320, 200);
    TClipCurvesPaste paste;
    paste.Set_Image(fuzz::Bytes(data + 1, size - 1));
    bool read = false;
    fuzz::Read([&] {
        paste.CurveStreamToCDs(g);
        read = true;
    });
    if (!read) return 0;
    const TGraphAxisTypes over = (data[0] & 1) ? gar_zRAxis : gar_zLAxis;
    fuzz::Read([&] {
        PasteClipCurves(g, (data[0] & 2) != 0, &paste, over);
        g.UpdateGraph(GraphAxesAll);
        QImage img(320, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        g.Paint(p);
    });
    return 0;
}
