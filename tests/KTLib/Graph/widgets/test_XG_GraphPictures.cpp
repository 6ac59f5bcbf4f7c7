// Pictures of a graph in the window layer: SVG and PDF documents of the
// picture's size, the clipboard with bitmap and vector picture, and the
// graph's window handing focus, keys and visibility on to the graph.

#include "XG_GraphPictures.h"
#include "XG_Graph_Axis.h"
#include "XG_Graph_BaseWidget.h"

#include "GlobalGuard.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

namespace {

// Execute_Range only counts its calls, which lets the last test see whether a key sent to the
// window arrived at the graph.
class TPictureGraph : public TWGraph_Base
{
public:
    TPictureGraph()
    {
        Set_Size(300, 200);
        StyleFont().SizeGraphDyn = false;
        Get_XAxis()->Set_Range({0, 10});
    }
    void Execute_Range(TGraphAxisTypes) override { ++Ranges; }
    int Ranges = 0;
};

} // namespace

TEST(XG_GraphPictures, SvgAndPdfDocuments)
{
    EnsureTestApp<QApplication>();
    // The SVG title is expected to carry PrgMakerName, so the global gets a known text before the
    // document is made.
    const TGlobalGuard maker(PrgMakerName, QStringLiteral("KTTeam"));
    TPictureGraph g;
    g.SizeAll();
    const QRect P = g.Get_PictureRect({});
    const QByteArray svg = GraphPictureToSvg(g, {}, {});
    EXPECT_TRUE(svg.contains("<svg"));
    // The expected size comes from Get_PictureRect, not from the 300 by 200 set in the
    // constructor, so the check follows the rectangle the graph itself reports.
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(P.width()).arg(P.height()).toUtf8()));
    EXPECT_TRUE(svg.contains("<title>KTTeam</title>"));
    // One drawn element of any of these kinds is enough; the test does not depend on how lines are
    // written.
    EXPECT_TRUE(svg.contains("<line") || svg.contains("<path") || svg.contains("<polyline"));
    const QByteArray pdf = GraphPictureToPdf(g, {}, {});
    EXPECT_TRUE(pdf.startsWith("%PDF"));
}

TEST(XG_GraphPictures, ClipboardGetsBitmapAndVectorPicture)
{
    EnsureTestApp<QApplication>();
    TPictureGraph g;
    g.SizeAll();
    // Both the transparent background and the gtp_Copy theme are set before the copy, because the
    // pixel check at the end reads the alpha that results from them.
    g.StyleGrid().BkGroundHSLs[gbk_BkGround].PaintType = bp_Transparent;
    g.Set_ThemePortType(gtp_Copy);
    CopyGraphToClipboard(g, bpf_32bit, {}, {});
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->hasImage());
    EXPECT_TRUE(m->data(GraphSvgMimeType).contains("<svg"));
    const QImage img = qvariant_cast<QImage>(m->imageData());
    const QRect P = g.Get_PictureRect({});
    EXPECT_EQ(img.size(), P.size());
    // the white of the transparent background is transparent on the clipboard
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0);
}

TEST(XG_GraphPictures, WindowHandsInputToTheGraph)
{
    EnsureTestApp<QApplication>();
    auto graph = std::make_unique<TPictureGraph>();
    // The pointer is taken before the move, since the window owns the graph afterwards. It must
    // not be used once w is gone.
    TPictureGraph* g = graph.get();
    TWGraph_BaseWidget w(std::move(graph));
    w.show();
    EXPECT_TRUE(g->Get_Visible());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers synchronously, so the counter can be checked without running the event
    // loop.
    QApplication::sendEvent(&w, &enter);
    EXPECT_EQ(g->Ranges, 1);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&w, &in);
    EXPECT_TRUE(g->Get_GraphActive());
    w.hide();
    EXPECT_FALSE(g->Get_Visible());
}
