// The picture procedures without the window: the name and format a save
// writes, where a picture lands on a printed page, and the printout itself
// into a PDF file whose page is checked.

#include "XG_Picture_Utils.h"

#include "TestApp.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPageLayout>
#include <QPicture>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pic_utils_test {

// Typed and Filter go in, Written and Format must come out. Format differs from Filter wherever a
// known extension was typed.
struct TSaveNameCase
{
    const char* Name;
    const char* Typed;
    TSavePicFormatTypes Filter;
    const char* Written;
    TSavePicFormatTypes Format;
};

// "venue.v2" shows the risk in looking for a dot alone: v2 is no known extension, so it stays and
// .pdf is added. "name." must not become "name..svg".
const TSaveNameCase SaveNameCases[] = {
    {"no extension takes the filter's", "name", spf_PNG, "name.png", spf_PNG},
    {"typed jpg wins over the png filter", "a.jpg", spf_PNG, "a.jpg", spf_JPG},
    {"extension compares ignoring case", "Plan.PNG", spf_BMP, "Plan.PNG", spf_PNG},
    {"jpeg counts as jpg", "photo.jpeg", spf_PNG, "photo.jpeg", spf_JPG},
    {"vector entries keep their numbers", "side.svg", spf_JPG, "side.svg", spf_WMF},
    {"pdf is the second vector entry", "side.pdf", spf_PNG, "side.pdf", spf_EMF},
    {"unknown extension gets the filter's appended", "venue.v2", spf_EMF, "venue.v2.pdf", spf_EMF},
    {"a trailing dot takes the extension only", "name.", spf_WMF, "name.svg", spf_WMF},
};

TEST(PictureSaveName, TypedKnownExtensionDecidesOtherwiseFilterAppends)
{
    for (const TSaveNameCase& c : SaveNameCases) {
        SCOPED_TRACE(c.Name);
        QString name = QString::fromLatin1(c.Typed);
        TSavePicFormatTypes format = c.Filter;
        // Both arguments are changed in place. The format goes in as the filter's and comes back
        // as the one to write.
        ResolveSavePicName(name, format);
        EXPECT_EQ(name, QString::fromLatin1(c.Written));
        EXPECT_EQ(format, c.Format);
    }
}

struct TPrintRectCase
{
    const char* Name;
    // Picture is in screen pixels and Page in printer pixels, so the two can be compared only
    // after scaling by the resolutions below.
    QSize Picture, Page;
    QPoint PrinterDPI, ScreenDPI;
    QRect Expected;
};

// an A4 printable area at 600 dpi is about 4724 x 6724 printer pixels
const TPrintRectCase PrintRectCases[] = {
    {"keeps its physical size", {400, 300}, {4724, 6724}, {600, 600}, {96, 96},
     {(4724 - 2500) / 2, (6724 - 1875) / 4, 2500, 1875}},
    {"other resolutions across and down", {400, 300}, {4724, 6724}, {600, 300}, {96, 96},
     {(4724 - 2500) / 2, (6724 - 938) / 4, 2500, 938}},
    {"too wide: fitted to the page width", {2000, 500}, {4724, 6724}, {600, 600}, {96, 96},
     {0, (6724 - 1181) / 4, 4724, 1181}},
    {"too tall: fitted to the page height (1875 x 6724 / 12500 rounded)", {300, 2000}, {4724, 6724}, {600, 600},
     {96, 96}, {(4724 - 1009) / 2, 0, 1009, 6724}},
    {"exactly the page", {4724, 6724}, {4724, 6724}, {96, 96}, {96, 96}, {0, 0, 4724, 6724}},
    {"an empty picture prints nothing", {0, 300}, {4724, 6724}, {600, 600}, {96, 96}, {}},
};

TEST(PicturePrintRect, PhysicalSizeCentredAcrossOrFittedKeepingAspect)
{
    for (const TPrintRectCase& c : PrintRectCases) {
        SCOPED_TRACE(c.Name);
        // 400 x 300 at 600 over 96 dpi gives 2500 x 1875, placed half the free width in (1112) and
        // a quarter of the free height down (1212). 2000 x 500 would be 12500 x 3125, so it
        // shrinks to the page width 4724 and the height 3125 * 4724 / 12500 = 1181.
        const QRect r = PicturePrintRect(c.Picture, c.Page, c.PrinterDPI, c.ScreenDPI);
        EXPECT_EQ(r, c.Expected);
        // An empty result has no height to divide by and lies in no page, so the checks below are
        // left out for it.
        if (r.isEmpty()) continue;
        EXPECT_TRUE(QRect(QPoint(0, 0), c.Page).contains(r));
        // the aspect ratio survives to a pixel
        EXPECT_NEAR(double(r.width()) / r.height(),
                    double(c.Picture.width()) * c.PrinterDPI.x() / c.ScreenDPI.x() /
                        (double(c.Picture.height()) * c.PrinterDPI.y() / c.ScreenDPI.y()),
                    2.0 / r.height() + 2.0 / r.width());
    }
}

/// A picture of w x h screen pixels: a frame and a diagonal.
QPicture FramePicture(int w, int h)
{
    QPicture pic;
    QPainter p(&pic);
    p.setPen(QPen(Qt::black, 2));
    // The pen is 2 wide and reaches one pixel to each side of the line, so a frame inset by 1 just
    // fills the area from 0 to w and 0 to h.
    p.drawRect(1, 1, w - 2, h - 2);
    p.drawLine(0, 0, w, h);
    // The painter has to finish before the picture is returned, otherwise the recording is not
    // complete.
    p.end();
    return pic;
}

int PdfPageCount(const QByteArray& pdf)
{
    // Counts the page objects. The (?!s) leaves out the page tree, whose type is /Pages. Latin-1
    // maps each byte to one character, so binary parts of the file do no harm.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

/// The page size of the (one) page in points.
QSize PdfMediaBox(const QByteArray& pdf)
{
    // Expects a box that starts at 0 0 and takes the first one found. The sides are rounded, as A4
    // is about 595.3 x 841.9 points and the table holds 595 x 842.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
            .match(QString::fromLatin1(pdf));
    // Without a box the size is invalid and matches no row of the table.
    if (!m.hasMatch()) return QSize();
    return QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()));
}

// One printout: the paper is A4 in each row, so the orientation alone decides the expected page
// size.
struct TPdfCase
{
    const char* Name;
    QPageLayout::Orientation Orientation;
    QSize Picture;
    QSize MediaBox; ///< in points
};

const TPdfCase PdfCases[] = {
    {"A4 portrait", QPageLayout::Portrait, {400, 300}, {595, 842}},
    {"A4 landscape", QPageLayout::Landscape, {400, 300}, {842, 595}},
    {"larger than the page", QPageLayout::Portrait, {3000, 1000}, {595, 842}},
};

TEST(PicturePrint, OnePageOfThePrinterWithThePictureWhereTheRectSays)
{
    // QPrinter and the drawing of pictures need the application object, so it comes first.
    EnsureTestApp<QApplication>();
    QTemporaryDir dir;
    for (const TPdfCase& c : PdfCases) {
        SCOPED_TRACE(c.Name);
        const QString file = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(c.Orientation);
        // Read after resolution, paper and orientation are set, because each of them changes the
        // printable area in printer pixels.
        const QSize page = printer.pageRect(QPrinter::DevicePixel).toRect().size();
        const QRect r = PrintPictureOnPrinter(printer, FramePicture(c.Picture.width(), c.Picture.height()),
                                              c.Picture, QPoint(96, 96));
        // The rectangle returned by the printing must be the one computed without a printer, which
        // ties this test to the table of rectangles above.
        EXPECT_EQ(r, PicturePrintRect(c.Picture, page, QPoint(600, 600), QPoint(96, 96)));
        EXPECT_TRUE(QRect(QPoint(0, 0), page).contains(r));
        // The 3000 x 1000 picture would be 18750 printer pixels wide and is shrunk to the page, so
        // the fixed numbers hold for the small picture only.
        if (c.Picture == QSize(400, 300)) {
            EXPECT_EQ(r.size(), QSize(2500, 1875));
            EXPECT_EQ(r.topLeft(), QPoint((page.width() - 2500) / 2, (page.height() - 1875) / 4));
        }
        EXPECT_EQ(page.width() > page.height(), c.Orientation == QPageLayout::Landscape);

        QFile f(file);
        // The printer object still exists here, so the print function itself must have finished
        // the document for the file to be complete.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_EQ(PdfPageCount(pdf), 1);
        EXPECT_EQ(PdfMediaBox(pdf), c.MediaBox);
    }
}

} // namespace pic_utils_test
