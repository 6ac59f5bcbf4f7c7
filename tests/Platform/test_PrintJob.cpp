/*
 * Uses a job that records its drawing calls to check the page layout and the page numbering of a
 * document made of several jobs. DrawPage splits a page into header, body and footer and calls
 * DrawArea for each, and the same path is then run through a PDF writer.
 */
#include "Platform/PrintJob.h"

#include "PdfPages.h"

#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// A job of n pages that notes which of its pages were drawn, and where.
class TPrintJobProbe : public TCustomPrintJob
{
public:
    explicit TPrintJobProbe(int32_t aPages) : FPages(aPages) {}
    int32_t Get_PageCount() const override { return FPages; }
    void DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind) override
    {
        // Keeps both numbers: the page within this job and the page within the whole document.
        Drawn.push_back({aPage, Get_DocPage(), aKind, aArea});
        aCanvas.fillRect(aArea, aKind == pak_Page ? Qt::black : Qt::gray);
    }
    struct TDrawn
    {
        int32_t Page, DocPage;
        TPrintAreaKinds Kind;
        QRect Area;
    };
    std::vector<TDrawn> Drawn;

private:
    int32_t FPages;
};

TEST(PrintJob, AreasLieInTheMarginsInMillimetres)
{
    TPrintJobProbe job(1);
    QRect header, page, footer;
    // an A4 page at 254 dpi: ten pixels a millimetre
    job.Get_Areas(QSize(2100, 2970), 254, header, page, footer);
    // Down the page the areas meet without a gap: the header from 150 to 350, the body to 2720,
    // the footer to 2870, leaving 10 mm at the bottom.
    EXPECT_EQ(header, QRect(200, 150, 1800, 200));
    EXPECT_EQ(footer, QRect(200, 2970 - 100 - 150, 1800, 150));
    EXPECT_EQ(page, QRect(200, 350, 1800, 2720 - 350));
}

TEST(PrintJob, DocumentNumbersThePagesOfItsJobsThrough)
{
    TPrintJobProbe a(2), b(1);
    TMultiPrintJob doc;
    doc.Add_Job(&a);
    doc.Add_Job(&b);
    EXPECT_EQ(doc.Get_PageCount(), 3);
    QImage img(210, 297, QImage::Format_RGB32);
    QPainter p(&img);
    // At 25.4 dpi one pixel is one millimetre. Page 3 follows the two pages of a, so it is page 1
    // of b.
    doc.DrawPage(p, 3, img.size(), 25.4);
    p.end();
    EXPECT_TRUE(a.Drawn.empty());
    ASSERT_EQ(b.Drawn.size(), 3u);
    EXPECT_EQ(b.Drawn[0].Page, 1);
    EXPECT_EQ(b.Drawn[0].DocPage, 3);
    // drawn into its areas only
    EXPECT_EQ(QColor(img.pixel(100, 150)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(100, 20)), QColor(Qt::gray));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    {
        // The writer ends with this block, which completes the PDF before its pages are counted.
        QPdfWriter w(pdf);
        doc.Set_Title(QStringLiteral("Report"));
        EXPECT_TRUE(doc.Print(w));
    }
    EXPECT_EQ(PdfPageSizes(pdf).size(), 3);
}

} // namespace
