// Fuzz target of the curve graph's stream as graph files, pictures and the
// curve clipboard hold it: the marker graph's and the curve graph's blocks
// with both value axes and curve lists, or the smaller graph-properties
// record, or (bit 1 of the first byte) the colour-map graph's stream with its
// contour block. The first byte chooses the record and whether identifiers
// are kept; a graph that was read is laid out and painted.

#include "FuzzStream.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzz::GuiApp();
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), false);
    const bool withID = (data[0] & 0x40) != 0;
    if (data[0] & 2) {
        TWGraph_Contour c;
        c.Set_Size(320, 200);
        c.FShowContourLevelLegend = true;
        bool ok = false;
        fuzz::Read([&] {
            c.StreamReader(*S, withID);
            c.AfterLoad();
            ok = true;
        });
        if (!ok) return 0;
        fuzz::Read([&] {
            c.UpdateGraph(TGraphAxisSet{});
            QImage img(320, 200, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&img);
            c.Paint(p);
        });
        return 0;
    }
    TWGraph_Curves g;
    g.Set_Size(320, 200);
    bool read = false;
    fuzz::Read([&] {
        if (data[0] & 1) {
            g.StreamReader_GraphProperties(*S);
        } else {
            g.StreamReader(*S, withID);
            g.AfterLoad();
        }
        read = true;
    });
    if (!read) return 0;
    fuzz::Read([&] {
        g.UpdateGraph(GraphAxesAll);
        QImage img(320, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        g.Paint(p);
    });
    return 0;
}
