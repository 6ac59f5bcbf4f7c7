// The report jobs drawn headless on pictures: the text job's pages, the
// venue page's picture on portrait and landscape pages, the top of a
// system's report and the job list's texts.

#include "KP_Print_JobFactory.h"
#include "KP_System_PrintJob.h"
#include "KP_Venue_PrintJob.h"

#include "KP_Print_Utils.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "Platform/PrintJob.h"

#include "DrawTestSystem.h"
#include "TestApp.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

/// A page of A4 at 100 dpi as a picture that reports that resolution.
QImage PrintPage(bool aLandscape = false)
{
    QImage page(aLandscape ? QSize(1169, 827) : QSize(827, 1169), QImage::Format_RGB32);
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    return page;
}

} // namespace

TEST(TextPrintJob, FlowsOverPagesWrapsAndBreaksOnFormFeeds)
{
    EnsureTestApp();
    struct TCase
    {
        const char* Name;
        bool WordWrap, Controls;
        QStringList Lines;
        int32_t Pages;
        QStringList FirstPage;
    };
    QStringList many;
    for (int32_t i = 0; i < 150; ++i) many << QStringLiteral("line %1").arg(i);
    const QString longLine = QString(QStringLiteral("word ")).repeated(60).trimmed();
    const TCase cases[] = {
        {"empty", true, true, {}, 1, {}},
        {"many lines", false, false, many, 3, {}},
        {"form feed", true, true, {QStringLiteral("a\fb")}, 2, {QStringLiteral("a")}},
        {"form feed not interpreted", true, false, {QStringLiteral("a\fb\tc")}, 1, {QStringLiteral("a b c")}},
        {"tab", true, true, {QStringLiteral("ab\tc")}, 1, {QStringLiteral("ab      c")}},
    };
    for (const TCase& c : cases) {
        TTextPrintJob job;
        job.Set_WordWrap(c.WordWrap);
        job.Set_InterpretControls(c.Controls);
        job.Lines() = c.Lines;
        const QImage page = PrintPage();
        job.Update_Pages(page.size(), 100);
        EXPECT_EQ(job.Get_PageCount(), c.Pages) << c.Name;
        if (!c.FirstPage.isEmpty()) {
            EXPECT_EQ(job.Get_PageLines(1), c.FirstPage) << c.Name;
        }
        if (QByteArray(c.Name) == "many lines") {
            // every line once, in order, over the pages
            QStringList all;
            for (int32_t p = 1; p <= job.Get_PageCount(); ++p) all << job.Get_PageLines(p);
            EXPECT_EQ(all, many);
        }
    }
    // a long line wraps between words only with word wrap
    for (bool wrap : {true, false}) {
        TTextPrintJob job;
        job.Set_WordWrap(wrap);
        job.Lines() = {longLine};
        job.Update_Pages(PrintPage().size(), 100);
        const QStringList lines = job.Get_PageLines(1);
        EXPECT_EQ(lines.size() > 1, wrap);
        EXPECT_EQ(lines.join(QLatin1Char(' ')), longLine);
        for (const QString& l : lines) EXPECT_FALSE(l.startsWith(QLatin1Char(' ')) || l.endsWith(QLatin1Char(' ')));
    }
}

TEST(VenuePrintJob, PictureFillsThePageWidthOrHeightBelowTheHeading)
{
    EnsureTestApp();
    int32_t renders = 0;
    TKPVenuePrintJob job([&renders](QImage& aBitmap) {
        ++renders;
        EXPECT_EQ(aBitmap.size(), QSize(1500, 1500));
        aBitmap.fill(Qt::blue);
        return true;
    });
    for (bool landscape : {false, true}) {
        QImage page = PrintPage(landscape);
        QPainter p(&page);
        QRect h, area, f;
        job.Get_Areas(page.size(), 100, h, area, f);
        job.DrawPage(p, 1, 1, page.size(), 100);
        p.end();
        const TIntRect pic = job.Get_RPicture();
        const TIntRect top = job.Get_RTop();
        const int32_t free = area.bottom() + 1 - top.Bottom;
        EXPECT_EQ(pic.Right - pic.Left, pic.Bottom - pic.Top) << landscape;
        if (!landscape) {
            // the page's width, centred in the height below the heading
            EXPECT_EQ(pic.Left, area.left());
            EXPECT_EQ(pic.Right, area.right() + 1);
            EXPECT_NEAR(pic.Top - top.Bottom, (free - (pic.Bottom - pic.Top)) / 2, 1);
        } else {
            // the height below the heading, centred across
            EXPECT_EQ(pic.Top, top.Bottom);
            EXPECT_EQ(pic.Bottom, area.bottom() + 1);
            EXPECT_NEAR(pic.Left - area.left(), (area.width() - (pic.Right - pic.Left)) / 2, 1);
        }
        EXPECT_EQ(QColor(page.pixel((pic.Left + pic.Right) / 2, (pic.Top + pic.Bottom) / 2)), QColor(Qt::blue));
        // nothing but the heading above the picture
        EXPECT_EQ(QColor(page.pixel(area.right() - 2, top.Bottom - 2)), QColor(Qt::white));
    }
    EXPECT_EQ(renders, 2) << "the view is rendered for every drawing";

    // a view that cannot render leaves the heading alone
    TKPVenuePrintJob none([](QImage&) { return false; });
    QImage page = PrintPage();
    QPainter p(&page);
    none.DrawPage(p, 1, 1, page.size(), 100);
    EXPECT_EQ(none.Get_RPicture(), TIntRect{});
}

TEST(SystemPrintJob, TitleAndReportBlocksOnPageOne)
{
    EnsureTestApp();
    TKPSystemLynArray_Classic sys(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys.Set_NameStr(QStringLiteral("Main L"));
    TKPSystemPrintJob job(sys);
    EXPECT_EQ(job.Get_SystemLabel(), SystemReportTitleStr(sys));
    QImage page = PrintPage();
    QPainter p(&page);
    job.DrawPage(p, 1, 1, page.size(), 100);
    QRect h, area, f;
    job.Get_Areas(page.size(), 100, h, area, f);
    const int32_t LH = job.Get_RTop().Bottom - area.top();
    EXPECT_GT(LH, 0);
    EXPECT_EQ(job.Get_RPos().Top, job.Get_RTop().Bottom);
    EXPECT_GT(job.Get_RPos().Bottom, job.Get_RPos().Top);
    p.end();
    // ink on the title line and in the blocks, none in the header area
    auto inked = [&page](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) return true;
        return false;
    };
    EXPECT_TRUE(inked(area.top(), job.Get_RTop().Bottom));
    EXPECT_TRUE(inked(job.Get_RPos().Top, job.Get_RPos().Bottom));
    EXPECT_FALSE(inked(h.top(), h.bottom()));
}

TEST(SystemPrintJob, KindCodesAndListTexts)
{
    const std::pair<TKPSystemTypes, int32_t> codes[] = {
        {kps_LynArray, 2},  {kps_QRTCluster, 3},      {kps_LynHorizArray, 4}, {kps_CombiArray, 5},
        {kps_LynSubArray, 6}, {kps_LynSubHorizArray, 7}, {kps_QRTClusterSubs, 8}, {kps_SingleSpeaker, 9},
        {kps_KdArray, 10},  {kps_WedgeArray, 11},     {kps_WxmArray, -1},     {kps_CardioSub, -1}};
    for (const auto& [kind, code] : codes) EXPECT_EQ(SystemPrintJobCode(kind), code) << kind;
    const char* const texts[] = {"Documentation", "Equipment",         "Lyn Arrays: X",   "QRT Cluster: X", "Lyn Horiz: X",
                                 "Combi: X",      "Sub Arrays: X",     "Sub Arrays Horiz: X", "QRT Subs: X",
                                 "Single speaker: X", "Kd Array: X",   "Monitor wedge: X", "Venue"};
    for (int32_t code = 0; code <= 12; ++code)
        EXPECT_EQ(PrintJobListText(code, QStringLiteral("X")), QString::fromLatin1(texts[code])) << code;
}
