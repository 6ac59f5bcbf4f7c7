// The report jobs drawn headless on pictures: the text job's pages, the
// frame of every page (header and footer) through a whole document, the
// venue page's picture on portrait and landscape pages, the top of a
// system's report, the job list's texts, and the single speaker's page read
// back from its PDF.

#include "KP_Print_Frame.h"
#include "KP_Print_JobFactory.h"
#include "KP_System_PrintJob.h"
#include "KP_Venue_PrintJob.h"

#include "KP_Annot.h"
#include "KP_Print_Utils.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "Platform/PrintJob.h"

#include "ControlImage.h"
#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "PdfPages.h"
#include "TestApp.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// A page of A4 at 100 dpi as a picture that reports that resolution.
QImage PrintPage(bool aLandscape = false)
{
    QImage page(aLandscape ? QSize(1169, 827) : QSize(827, 1169), QImage::Format_RGB32);
    // Qt keeps the resolution in dots per metre: 100 / 0.0254 gives 3937. The tests pass the same
    // 100 dpi to the jobs.
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    // A new QImage has undefined pixels, and the tests find ink by its darkness, so the page has
    // to start out white.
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
    // With controls interpreted a form feed starts a page and a tab fills up to the next multiple
    // of eight columns, so "ab" gets six blanks before "c". Without them each of the two becomes a
    // single blank. Blank lines alone make no page, neither at the start nor after a form feed.
    const TCase cases[] = {
        {"empty", true, true, {}, 0, {}},
        {"blank lines only", true, true, {QStringLiteral(" "), QString(), QStringLiteral("\t")}, 0, {}},
        {"blanks after a form feed", true, true, {QStringLiteral("a\f"), QStringLiteral(" ")}, 1, {QStringLiteral("a")}},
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
        // The page breaks depend on the settings, the lines, the page size and the resolution, so
        // all of them are in place before this call, and the count and the page texts are read
        // only after it.
        job.Update_Pages(page.size(), 100);
        EXPECT_EQ(job.Get_PageCount(), c.Pages) << c.Name;
        // An empty FirstPage means that the first page is not compared; "many lines" uses this and
        // is checked as a whole below.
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
        // Joining the lines with one blank must give back all 299 characters, so a break swallows
        // just the blank it stands on. Without word wrap there is one line and the join changes
        // nothing.
        EXPECT_EQ(lines.join(QLatin1Char(' ')), longLine);
        for (const QString& l : lines) EXPECT_FALSE(l.startsWith(QLatin1Char(' ')) || l.endsWith(QLatin1Char(' ')));
    }
}

TEST(PrintFrame, EveryPageOfTheDocumentCarriesItsHeaderAndFooter)
{
    EnsureTestApp();
    // These two globals and the file name make up the footer text "ORVA KP-1 - Arena.kp1" that is
    // looked for on every page.
    TGlobalGuard<QString> title(PrgTitle, QStringLiteral("KP-1")), maker(PrgMakerName, QStringLiteral("ORVA"));
    TKPAnnot annot;
    annot.FProjectStr = QStringLiteral("Arena Tour");
    annot.FCompanyStr = QStringLiteral("Sound Co");
    annot.FAuthorStr = QStringLiteral("J. Smith");
    annot.FDateStr = QStringLiteral("17.12.2026");
    TKPPrintFrame frame{QFont()};
    frame.Set_Annot(&annot);
    frame.Set_Filename(QStringLiteral("/projects/Arena.kp1"));
    // The frame keeps only the name of the file, so the folder never gets into the footer.
    EXPECT_EQ(frame.Get_Filename(), QStringLiteral("Arena.kp1"));

    // two jobs, the first over several pages
    TTextPrintJob notes, equipment;
    for (int32_t i = 0; i < 150; ++i) notes.Lines() << QStringLiteral("note %1").arg(i);
    equipment.Lines() << QStringLiteral("Equipment List");
    TMultiPrintJob doc;
    for (TTextPrintJob* job : {&notes, &equipment}) {
        job->Layout().Header = 5; // the frame's layout replaces whatever the job had
        frame.Setup_PrintJob(*job);
        job->Set_Font(frame.Get_FontNormalFixed());
        doc.Add_Job(job);
    }
    const TPrintJobLayout& l = equipment.Layout();
    EXPECT_EQ(std::vector<double>({l.MarginLeft, l.MarginRight, l.MarginTop, l.MarginBottom, l.Header, l.Footer}),
              std::vector<double>({20, 10, 15, 10, 20, 15}));

    // what every page says, read back from the document printed to PDF
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("frame.pdf"));
    {
        // The writer lives only in this block: its destructor closes the file before the text is
        // read back from it.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        ASSERT_TRUE(doc.Print(writer, false));
    }
    const QStringList pages = PdfPageTexts(pdf);
    // Two pages or more of notes and one of equipment. As an ASSERT it also keeps the loop and
    // pages.last() from working on an empty list.
    ASSERT_GE(pages.size(), 3) << "the notes take more than one page";
    ASSERT_EQ(pages.size(), doc.Get_PageCount());
    for (int32_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        for (const char* s : {"Project: Arena Tour", "Date: 17.12.2026", "Company: Sound Co", "Author: J. Smith",
                              "ORVA KP-1 - Arena.kp1"})
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(s))) << s;
        // The pattern allows blanks around the number, as the text taken from a PDF may space it
        // differently. The last page belongs to the second job and still has to carry the number
        // it has in the whole document, not a 1.
        EXPECT_TRUE(pages[i].contains(QRegularExpression(QStringLiteral("-\\s*%1\\s*-").arg(i + 1))))
            << "the page number counts through the document";
    }
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Equipment List")));

    // the bands: the header's at the top of its area, the footer's one line
    // below the top of its area, with white type on them
    const QImage page = [&] {
        QImage image = PrintPage();
        // The document was last printed at 300 dpi. Its pages are worked out anew for the size and
        // the 100 dpi of this picture before page 1 is drawn.
        doc.Update_Pages(image.size(), 100);
        QPainter p(&image);
        doc.DrawPage(p, 1, image.size(), 100);
        return image;
    }();
    // The picture is written out for a look by eye only when the variable is set; the result of
    // the test does not depend on it.
    if (!qEnvironmentVariableIsEmpty("SP_SCREENSHOT_DIR"))
        page.save(qEnvironmentVariable("SP_SCREENSHOT_DIR") + QStringLiteral("/print_frame_page.png"));
    CheckControlImage(page, QStringLiteral("print_frame_page"));
    QRect header, area, footer;
    notes.Get_Areas(page.size(), 100, header, area, footer);
    // A band runs over the full width, so a row counts as black when the pixels just inside both
    // ends are black. Text on a white row does not reach both ends and is not taken for a band.
    // QRect::right() is the last column inside, hence the - 1.
    auto rowIsBlack = [&page](const QRect& r, int y) {
        return QColor(page.pixel(r.left() + 1, y)) == Qt::black && QColor(page.pixel(r.right() - 1, y)) == Qt::black;
    };
    auto firstBlackRow = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (rowIsBlack(r, y)) return y;
        // No band gives -1, which fails the comparisons with the header's top and the footer's top
        // below.
        return -1;
    };
    // Counts the nearly white pixels in ten rows from y0, leaving out four columns at each end.
    // The callers start two rows below the band's first row, so what is counted is type on the
    // black and not the paper around it.
    auto whiteInBand = [&page](const QRect& r, int y0) {
        int n = 0;
        for (int y = y0; y < y0 + 10; ++y)
            for (int x = r.left() + 4; x < r.right() - 4; ++x) n += qGray(page.pixel(x, y)) > 200;
        return n;
    };
    EXPECT_EQ(firstBlackRow(header), header.top());
    const int footerBand = firstBlackRow(footer);
    EXPECT_GT(footerBand, footer.top() + 5) << "one line of white above the footer's band";
    EXPECT_LT(footerBand, footer.bottom() - 10);
    EXPECT_GT(whiteInBand(header, header.top() + 2), 20) << "the project and the date on the band";
    EXPECT_GT(whiteInBand(footer, footerBand + 2), 20) << "the maker, the file and the page on the band";
}

TEST(VenuePrintJob, PictureTakesTheShapeOfTheSpaceBelowTheHeadingAndFillsIt)
{
    EnsureTestApp();
    int32_t renders = 0;
    QSize rendered;
    // The callback takes the place of the venue view: it counts the calls, notes the size of the
    // bitmap it is given and paints it blue, so that blue on the page can only come from this
    // picture. Returning true says that there is something to draw.
    TKPVenuePrintJob job([&](QImage& aBitmap) {
        ++renders;
        rendered = aBitmap.size();
        aBitmap.fill(Qt::blue);
        return true;
    });
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape);
        QImage page = PrintPage(landscape);
        QPainter p(&page);
        QRect h, area, f;
        job.Get_Areas(page.size(), 100, h, area, f);
        job.DrawPage(p, 1, 1, page.size(), 100);
        p.end();
        // Both rectangles are read after DrawPage, since they tell where this drawing has put the
        // heading and the picture.
        const TIntRect pic = job.Get_RPicture();
        const TIntRect top = job.Get_RTop();
        // 1500 pixels on the longer side, in the frame's shape, filling the frame
        const int32_t w = area.width(), hgt = area.bottom() + 1 - top.Bottom;
        EXPECT_EQ(std::max(rendered.width(), rendered.height()), TKPVenuePrintJob::BitmapSize);
        // The sides of the bitmap are whole pixels, so its shape can match that of the frame only
        // within a small tolerance.
        EXPECT_NEAR(double(rendered.width()) / rendered.height(), double(w) / hgt, 0.002);
        EXPECT_NEAR(pic.Left, area.left(), 1);
        EXPECT_NEAR(pic.Right, area.right() + 1, 1);
        EXPECT_NEAR(pic.Top, top.Bottom, 1);
        EXPECT_NEAR(pic.Bottom, area.bottom() + 1, 1);
        // Blue one or two pixels inside the left, right and lower edges shows that the bitmap was
        // really stretched over the frame and that the rectangle was not just worked out.
        for (const QPoint at : {QPoint(pic.Left + 1, (pic.Top + pic.Bottom) / 2), QPoint(pic.Right - 2, (pic.Top + pic.Bottom) / 2),
                                QPoint((pic.Left + pic.Right) / 2, pic.Bottom - 2)})
            EXPECT_EQ(QColor(page.pixel(at)), QColor(Qt::blue)) << at.x() << "," << at.y();
        // nothing but the heading above the picture
        EXPECT_EQ(QColor(page.pixel(area.right() - 2, top.Bottom - 2)), QColor(Qt::white));
    }
    EXPECT_EQ(renders, 2) << "the view is rendered for every drawing";

    // a view that cannot render leaves the heading alone
    TKPVenuePrintJob none([](QImage&) { return false; });
    QImage page = PrintPage();
    QPainter p(&page);
    none.DrawPage(p, 1, 1, page.size(), 100);
    // When the callback returns false the picture's rectangle stays all zero, which tells an
    // undrawn picture from a drawn one.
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
    // LH is the height of the heading here, from the top of the area to the end of RTop. The
    // report blocks have to start exactly where it ends, with no gap and no overlap.
    const int32_t LH = job.Get_RTop().Bottom - area.top();
    EXPECT_GT(LH, 0);
    EXPECT_EQ(job.Get_RPos().Top, job.Get_RTop().Bottom);
    EXPECT_GT(job.Get_RPos().Bottom, job.Get_RPos().Top);
    p.end();
    // ink on the title line and in the blocks, none in the header area
    auto inked = [&page](int y0, int y1) {
        // The rows run from y0 up to but not including y1, over the full width of the page, so ink
        // outside the side margins counts too. One pixel darker than 128 is enough.
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) return true;
        return false;
    };
    EXPECT_TRUE(inked(area.top(), job.Get_RTop().Bottom));
    EXPECT_TRUE(inked(job.Get_RPos().Top, job.Get_RPos().Bottom));
    // The job is drawn alone and was never given to Setup_PrintJob of a frame, so nothing may
    // appear in the header area.
    EXPECT_FALSE(inked(h.top(), h.bottom()));
}

TEST(SystemPrintJob, KindCodesAndListTexts)
{
    // Two kinds, kps_WxmArray and kps_CardioSub, have no code and give -1. The other ten take the
    // codes 2 to 11 without gaps.
    const std::pair<TKPSystemTypes, int32_t> codes[] = {
        {kps_LynArray, 2},  {kps_QRTCluster, 3},      {kps_LynHorizArray, 4}, {kps_CombiArray, 5},
        {kps_LynSubArray, 6}, {kps_LynSubHorizArray, 7}, {kps_QRTClusterSubs, 8}, {kps_SingleSpeaker, 9},
        {kps_KdArray, 10},  {kps_WedgeArray, 11},     {kps_WxmArray, -1},     {kps_CardioSub, -1}};
    for (const auto& [kind, code] : codes) EXPECT_EQ(SystemPrintJobCode(kind), code) << kind;
    const char* const texts[] = {"Documentation", "Equipment",         "Lyn Arrays: X",   "QRT Cluster: X", "Lyn Horiz: X",
                                 "Combi: X",      "Sub Arrays: X",     "Sub Arrays Horiz: X", "QRT Subs: X",
                                 "Single speaker: X", "Kd Array: X",   "Monitor wedge: X", "Venue"};
    // The position in texts is the code itself. Codes 2 to 11 are those of the system kinds above
    // and put the name behind the colon; 0, 1 and 12 are fixed texts that leave the name out.
    for (int32_t code = 0; code <= 12; ++code)
        EXPECT_EQ(PrintJobListText(code, QStringLiteral("X")), QString::fromLatin1(texts[code])) << code;
}

// ---------------------------------------------------------------- the array reports

#include "KP_DialogServices.h"
#include "KP_SpeakerLynSubsHoriz_PrintJob.h"
#include "KP_SpeakerLynSubs_PrintJob.h"
#include "KP_SpeakerLyn_PrintJob.h"
#include "KP_Systems_Factory.h"
#include "Platform/ChoiceItems.h"

namespace {

/// A print window that notes what the report asks of it and answers with
/// lists of a given length and an alarm when asked to.
class TFakePrintForm : public TKPPrintSystemForm
{
public:
    // The form owns the system, so references handed out by Get_System hold only as long as the
    // form lives.
    explicit TFakePrintForm(std::unique_ptr<TKPSystemBase> aSystem) : FSystem(std::move(aSystem)) {}
    TKPSystemBase& Get_System() const override { return *FSystem; }
    void Print_SideView(const TIntRect& aRect, int32_t, QPainter&) override
    {
        Calls << QStringLiteral("SideView");
        SideView = aRect;
    }
    void Print_SideViewSP(const TIntRect&, const TIntRect&, int32_t, int32_t, QPainter&) override { Calls << QStringLiteral("SP"); }
    void Print_RigAngles(QStringList& aLines) const override
    {
        Calls << QStringLiteral("RigAngles");
        // The columns of a list line are parted by tabs. ListLines sets the length of this list
        // and of the delays, so a test can make either one outgrow the page.
        for (int32_t i = 0; i < ListLines; ++i) aLines << QStringLiteral("%1\t1\t2.0 deg").arg(i + 1);
    }
    void Print_Delays(QStringList& aLines) const override
    {
        Calls << QStringLiteral("Delays");
        for (int32_t i = 0; i < ListLines; ++i) aLines << QStringLiteral("%1\t0.5 ms").arg(i + 1);
    }
    void Print_Mech(TChoiceItems* aList1, TChoiceItems* aList2, QStringList* aSettings, QStringList* aRigAngles,
                    QImage* aPicture) const override
    {
        Calls << QStringLiteral("Mech");
        if (ResultLists) {
            aList1->AddObject(QStringLiteral("Total weight\t420 kg"), 0);
            // The number attached to the entry carries the alarm: with 100 the report takes the
            // load factor as an alarm, with 50 it does not. Get_MechAlarm shows which of the two
            // was seen.
            aList2->AddObject(QStringLiteral("Load factor\t5.1"), Alarm ? 100 : 50);
        }
        aSettings->append(Settings);
        // A caller may pass null when it wants no rig angles. Otherwise these two lines are what
        // Get_MechRigAngleLines reports as 2 on a page without an alarm.
        if (aRigAngles != nullptr) *aRigAngles << QStringLiteral("1\t0 deg") << QStringLiteral("2\t2 deg");
        *aPicture = QImage(200, 100, QImage::Format_RGB32);
        aPicture->fill(Qt::darkGreen);
    }
    bool Print_DrawVenue(QImage& aBitmap) override
    {
        aBitmap.fill(Qt::darkCyan);
        return true;
    }

    // Mutable because the const overrides have to note their calls as well. The order of the
    // entries is the order in which the report asked, which tests use to tell which page came
    // first.
    mutable QStringList Calls;
    int32_t ListLines = 10;
    bool Alarm = false, ResultLists = true;
    QStringList Settings{QStringLiteral("Bumper\tTop")};
    TIntRect SideView{};

private:
    std::unique_ptr<TKPSystemBase> FSystem;
};

std::unique_ptr<TFakePrintForm> FakeForm(TKPSystemTypes aKind, const char* aID)
{
    return std::make_unique<TFakePrintForm>(NewSystemOfKind(aKind, QString::fromLatin1(aID), Catalogue()));
}

QImage DrawJobPage(TCustomPrintJob& aJob, int32_t aPage, bool aLandscape = false)
{
    // The painter is ended before the page is returned, so the picture is complete and no painter
    // is left on it. The same number goes into both page arguments, as the job is drawn alone and
    // not within a longer document.
    QImage page = PrintPage(aLandscape);
    QPainter p(&page);
    aJob.DrawPage(p, aPage, aPage, page.size(), 100);
    p.end();
    return page;
}

} // namespace

TEST(ArrayPrintJobs, PageCountsFollowTheChoices)
{
    EnsureTestApp();
    struct TCase
    {
        const char* Name;
        TKPSystemTypes Kind;
        const char* ID;
        // Pages expected for the choices listed below: all three, none, adjustments with
        // mechanics, and the side view alone. The line array has one page for each choice, so 3,
        // 0, 2 and 1. The flown sub array needs a single page for adjustments and mechanics
        // together, so 2, 0, 1 and 1. The horizontal sub array ignores the choices and stays at 2.
        int32_t All, None, AdjMech, SideOnly;
    };
    const TCase cases[] = {
        {"line array", kps_LynArray, "LynK12", 3, 0, 2, 1},
        {"QRT cluster", kps_QRTCluster, "QRT_Cluster_Flown", 3, 0, 2, 1},
        {"QRT sub cluster", kps_QRTClusterSubs, "QRT_ClusterSubs_Flown", 3, 0, 2, 1},
        {"sub array", kps_LynSubArray, "LynK12_Subs_Flown", 2, 0, 1, 1},
        {"horizontal sub array", kps_LynSubHorizArray, "LynK12_SubsHoriz", 2, 2, 2, 2},
    };
    for (const TCase& c : cases) {
        // The job calls back into the form while it draws, so the form is declared first and is
        // destroyed last.
        auto form = FakeForm(c.Kind, c.ID);
        std::unique_ptr<TKPSystemPrintJob> job = Create_SystemPrintJob(*form);
        ASSERT_NE(job, nullptr) << c.Name;
        const std::pair<std::array<bool, 3>, int32_t> choices[] = {
            {{true, true, true}, c.All}, {{false, false, false}, c.None}, {{false, true, true}, c.AdjMech},
            {{true, false, false}, c.SideOnly}};
        for (const auto& [ch, pages] : choices) {
            // The three flags are side view, adjustments and mechanics, in this order. The same
            // job gets one choice after another, so the count must follow the latest call and keep
            // nothing of the one before.
            job->Set_Range(ch[0], ch[1], ch[2]);
            EXPECT_EQ(job->Get_PageCount(), pages) << c.Name << " " << ch[0] << ch[1] << ch[2];
        }
    }
}

TEST(ArrayPrintJobs, AdjustmentsComeBeforeMechanics)
{
    EnsureTestApp();
    for (auto [kind, id] : {std::pair{kps_LynArray, "LynK12"}, std::pair{kps_QRTClusterSubs, "QRT_ClusterSubs_Flown"}}) {
        auto form = FakeForm(kind, id);
        auto job = Create_SystemPrintJob(*form);
        job->Set_Range(false, true, true);
        DrawJobPage(*job, 1);
        DrawJobPage(*job, 2);
        const QString list = kind == kps_LynArray ? QStringLiteral("RigAngles") : QStringLiteral("Delays");
        // Page 1 is drawn before page 2, so the order of the calls is the order of the pages.
        // Comparing the whole list also shows that nothing else was asked for, such as the side
        // view that is switched off. The line array lists its rig angles, the QRT sub cluster its
        // delays.
        EXPECT_EQ(form->Calls, (QStringList{list, QStringLiteral("Mech")})) << id;
    }
}

TEST(ArrayPrintJobs, AnAlarmTakesTheRigAnglesAndTheLineArrayPictureOffTheMechanicsPage)
{
    EnsureTestApp();
    struct TCase
    {
        TKPSystemTypes Kind;
        const char* ID;
        bool Alarm;
        int32_t RigAngleLines;
        bool Picture;
    };
    // An alarm takes the rig angles from 2 lines to 0 for both the line array and the QRT cluster,
    // but only the line array loses its picture too. The QRT sub cluster has no rig angle lines
    // even without an alarm.
    const TCase cases[] = {
        {kps_LynArray, "LynK12", false, 2, true},          {kps_LynArray, "LynK12", true, 0, false},
        {kps_QRTCluster, "QRT_Cluster_Flown", false, 2, true}, {kps_QRTCluster, "QRT_Cluster_Flown", true, 0, true},
        {kps_QRTClusterSubs, "QRT_ClusterSubs_Flown", false, 0, true}};
    for (const TCase& c : cases) {
        auto form = FakeForm(c.Kind, c.ID);
        // The alarm has to be set before the page is drawn, because the job learns of it from the
        // lists it asks for while drawing.
        form->Alarm = c.Alarm;
        auto job = Create_SystemPrintJob(*form);
        job->Set_Range(false, false, true);
        const QImage page = DrawJobPage(*job, 1);
        if (c.Kind == kps_LynArray) CheckControlImage(page, c.Alarm ? QStringLiteral("print_mech_alarm") : QStringLiteral("print_mech"));
        auto* lyn = dynamic_cast<TKPSystemLynPrintJob*>(job.get());
        ASSERT_NE(lyn, nullptr);
        EXPECT_EQ(lyn->Get_MechAlarm(), c.Alarm) << c.ID;
        EXPECT_EQ(lyn->Get_MechRigAngleLines(), c.RigAngleLines) << c.ID << " alarm " << c.Alarm;
        // A rectangle that is all zero stands for a page without the picture.
        EXPECT_EQ(lyn->Get_RMechPicture() != TIntRect{}, c.Picture) << c.ID << " alarm " << c.Alarm;
    }
}

TEST(ArrayPrintJobs, TheMechanicsSettingsStandInTwoColumnsInsideThePage)
{
    EnsureTestApp();
    const QStringList settings{QStringLiteral("Rigging mode\tTwo rigging points"),
                               QStringLiteral("Bumper type\tXQ18 (Zub-, Zuq-BUMPK12)"),
                               QStringLiteral("Rigging point position\t#A  #T"), QStringLiteral("Wind type\tNo wind")};
    struct TCase
    {
        const char* Name;
        QStringList Settings;
        // The long value comes to three lines: the first with the label and the start of the
        // value, then two that hold only its continuation.
        int32_t Lines;   ///< of the settings looked at
    };
    const TCase cases[] = {
        {"as the line array gives them", settings, 4},
        {"a value longer than the column", {settings[1] + QStringLiteral(" with a remark much too long for one line that goes on over several lines")}, 3}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = FakeForm(kps_LynArray, "LynK12");
        // With the result lists left empty, their texts cannot get among the lines that are
        // measured below.
        form->ResultLists = false;
        form->Settings = c.Settings;
        TKPSystemLynPrintJob job(*form);
        job.Set_Range(false, false, true);
        const QImage page = DrawJobPage(job, 1);
        QRect h, area, f;
        job.Get_Areas(page.size(), 100, h, area, f);
        // The settings stand in the right half of the page, so only ink from this column on is
        // looked at for them.
        const int32_t mid = (area.left() + area.right()) / 2;
        const auto dark = [&page](int32_t x, int32_t y) { return qGray(page.pixel(x, y)) < 160; };
        // An ASSERT ends the test at the first dark pixel; an EXPECT would report every pixel of
        // an overlong text. The scan starts at right() + 2, so one column of soft edge past the
        // area is let through.
        for (int32_t y = area.top(); y <= area.bottom(); ++y)
            for (int32_t x = area.right() + 2; x < page.width(); ++x) ASSERT_FALSE(dark(x, y)) << "ink right of the page area at " << x << "," << y;
        // the text lines of the right column below "SETTINGS", each as the
        // columns that hold ink
        std::vector<std::vector<bool>> lines;
        // Gathers the ink of all rows of one text line, so that a column counts as used when any
        // part of a letter touches it.
        std::vector<bool> columns(size_t(page.width()), false);
        bool inLine = false;
        for (int32_t y = job.Get_RTop().Bottom; y <= area.bottom(); ++y) {
            bool any = false;
            for (int32_t x = mid; x < page.width(); ++x)
                if (dark(x, y)) any = columns[size_t(x)] = true;
            // A row with ink opens a line or goes on with it. The first empty row after it closes
            // the line, stores its columns and clears them for the next one.
            if (any) {
                inLine = true;
            } else if (inLine) {
                inLine = false;
                lines.push_back(columns);
                std::fill(columns.begin(), columns.end(), false);
            }
        }
        // lines[0] is the "SETTINGS" heading, so the settings start at index 1 and one more line
        // than c.Lines has to be there.
        ASSERT_GT(lines.size(), size_t(c.Lines));
        // the label ends before the widest gap of its line, the value starts after it
        int32_t valueX = -1;
        for (int32_t i = 1; i <= c.Lines; ++i) {
            const std::vector<bool>& ink = lines[size_t(i)];
            // A line is stored only after a row with ink, so there is a set column to find.
            const auto first = std::find(ink.begin(), ink.end(), true);
            const int32_t left = int32_t(first - ink.begin());
            int32_t gapStart = -1, gapWidth = 0;
            // Despite its name, gapStart ends up as the column where ink begins again after the
            // widest gap, which is where the value starts. With ink at 10, blanks from 11 to 18
            // and ink at 19, run reaches 8, so gapWidth is 8 and gapStart 19. Blanks after the
            // last ink never count, because a gap is taken only when ink follows it.
            for (int32_t x = left, run = 0; x < int32_t(ink.size()); ++x) {
                if (!ink[size_t(x)]) {
                    ++run;
                    continue;
                }
                if (run > gapWidth) {
                    gapWidth = run;
                    gapStart = x;
                }
                run = 0;
            }
            // A line that starts more than a third of the column's width right of the middle has
            // no label. With mid at 400 and the area ending at 760 the limit is 520.
            const bool continued = left > mid + (area.right() - mid) / 3;
            if (continued) {
                // a value continued below: only its column holds ink
                EXPECT_NEAR(left, valueX, 2) << "line " << i;
                continue;
            }
            // The first line with a label fixes the column of the values. Every later line,
            // continued or not, is held against it within two pixels.
            if (valueX < 0) valueX = gapStart;
            EXPECT_NEAR(gapStart, valueX, 2) << "the values in one column, line " << i;
            EXPECT_GE(gapWidth, 8) << "label and value apart, line " << i;
        }
    }
}

TEST(ArrayPrintJobs, LandscapePutsTheSideViewIntoTheRightHalf)
{
    EnsureTestApp();
    auto form = FakeForm(kps_LynArray, "LynK12");
    TKPSystemLynPrintJob job(*form);
    job.Set_Range(true, false, false);
    for (bool landscape : {false, true}) {
        // Only the rectangles and the note in the form matter here, so the drawn picture is
        // dropped; the page made next just gives Get_Areas the same size.
        DrawJobPage(job, 1, landscape);
        QImage page = PrintPage(landscape);
        QRect h, area, f;
        job.Get_Areas(page.size(), 100, h, area, f);
        const TIntRect sv = job.Get_R_SideView();
        // The heading is three lines high, so a third of it is the height of one line.
        const int32_t LH = (job.Get_RTop().Bottom - area.top()) / 3;
        if (landscape) {
            // In landscape the side view starts at the middle of the area and at its very top,
            // beside the heading and the positions, and ends two lines below the positions. In
            // portrait it starts at the left edge right under them.
            EXPECT_EQ(sv.Left, (area.left() + area.right() + 1) / 2);
            EXPECT_EQ(sv.Top, area.top());
            EXPECT_EQ(sv.Bottom, job.Get_RPos().Bottom + 2 * LH);
        } else {
            EXPECT_EQ(sv.Left, area.left());
            EXPECT_EQ(sv.Top, job.Get_RPos().Bottom);
        }
        EXPECT_EQ(form->SideView, sv) << "the window draws into the side view's place";
        EXPECT_EQ(job.Get_R_SPGraph().Top, sv.Bottom);
    }
}

TEST(ArrayPrintJobs, AListLongerThanThePageIsWrittenSmaller)
{
    EnsureTestApp();
    for (auto [kind, id] : {std::pair{kps_LynArray, "LynK12"}, std::pair{kps_LynSubArray, "LynK12_Subs_Flown"}}) {
        auto form = FakeForm(kind, id);
        auto job = Create_SystemPrintJob(*form);
        job->Set_Range(false, true, false);
        auto* lyn = dynamic_cast<TKPSystemLynPrintJob*>(job.get());
        int32_t heights[2] = {};
        for (int32_t k = 0; k < 2; ++k) {
            // The same job draws the short list first and then the long one, so the line height
            // has to be worked out for each drawing and not kept from the first.
            form->ListLines = k == 0 ? 10 : 200;
            DrawJobPage(*job, 1);
            heights[k] = lyn->Get_ListLineHeight();
        }
        EXPECT_LT(heights[1], heights[0]) << id;
    }
}

#include "KP_SpeakerSimple_PrintJob.h"
#include "KP_System_KdArray_Base.h"

TEST(SpeakerPrintJobs, TheSpeakerSectionHoldsWhatTheSpeakerHas)
{
    EnsureTestApp();
    struct TCase
    {
        const char* Name;
        TKPSystemTypes Kind;
        const char* ID;
        int32_t Lines;   // -1: the Kd array's information lines and its heading
    };
    const TCase cases[] = {
        {"plain speaker: heading and axial rotation", kps_SingleSpeaker, "S118", 2},
        {"asymmetric horn: its rotation too", kps_SingleSpeaker, "P12", 3},
        {"speaker with horizontal coverage settings", kps_SingleSpeaker, "K12", 3},
        {"wedge: quantity only", kps_WedgeArray, "M12W", 2},
        {"horizontal array: the speaker, quantity and angle", kps_LynHorizArray, "LynK6_Horiz", 4},
        {"Kd array", kps_KdArray, "KdArray_KD84", -1},
        {"combination without picture: its texts", kps_CombiArray, "Combi_eTqeNJ_Flown", 4},
    };
    for (const TCase& c : cases) {
        auto form = FakeForm(c.Kind, c.ID);
        auto job = Create_SystemPrintJob(*form);
        auto* simple = dynamic_cast<TKPSystemSpeakerSimplePrintJob*>(job.get());
        ASSERT_NE(simple, nullptr) << c.Name;
        EXPECT_EQ(job->Get_PageCount(), 1);
        DrawJobPage(*job, 1);
        // RTop is three lines high here as well, so LH is the height of one line, cut to whole
        // pixels.
        const int32_t LH = (simple->Get_RTop().Bottom - simple->Get_RTop().Top) / 3;
        int32_t lines = c.Lines;
        if (lines < 0) {
            QStringList info;
            dynamic_cast<TKPSystemKdArrayBase&>(form->Get_System()).Get_InfoForPrinting(info);
            ASSERT_FALSE(info.isEmpty());
            // The Kd array's own information lines are counted at run time, with one more for the
            // heading, so the test does not depend on how many there are.
            lines = 1 + int32_t(info.size());
        }
        const TIntRect s = simple->Get_RSpeakerInfo();
        EXPECT_EQ(s.Top, simple->Get_RPos().Bottom) << c.Name;
        // The section is one line higher than its texts: two lines of text take 3 * LH. The
        // tolerance makes up for the pixels lost when LH was cut to a whole number.
        EXPECT_NEAR(s.Bottom - s.Top, (lines + 1) * LH, 3) << c.Name;
    }
}

#include "KP_System_SingleSpeaker.h"

#include <utility>
#include <vector>

namespace {

/// The rest of the line of a PDF page's text after aLabel, its runs of
/// blanks made one; "-" when no line holds the label. A label of the left
/// column is followed by its value; one of the right column ends its line.
/// A value wrapped within its column goes on in the lines below, under a
/// blank label: their first column's text is joined to it.
QString PdfLineAfter(const QString& aPage, const QString& aLabel)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression columnGap(QStringLiteral("\\s{2,}"));
    const QStringList lines = aPage.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // A hit counts only at the start of the line or after a blank, so that a label is not
        // found inside a longer word. For "Status" in "MyStatus  Status  Mute" the hit at 2 is
        // passed over and the one at 10 taken.
        qsizetype at = line.indexOf(aLabel);
        while (at > 0 && !line[at - 1].isSpace()) at = line.indexOf(aLabel, at + 1);
        if (at < 0) continue;
        QString rest = line.mid(at + aLabel.size());
        // The column where the value starts. If nothing follows the label it ends up at the line's
        // length, the loop below is skipped and the result is empty.
        qsizetype value = at + aLabel.size();
        while (value < line.size() && line[value].isSpace()) ++value;
        for (qsizetype k = i + 1; value < line.size() && k < lines.size(); ++k) {
            const QString& next = lines[k];
            // The next line goes on with the value only if it has text exactly in the value's
            // column, a blank before it and nothing below the label. With "Wind  No long" above "
            // remark" the value starts at column 6 and the result is "No long remark". The first
            // line that does not fit ends the value.
            if (next.size() <= value || next[value].isSpace() || !next[value - 1].isSpace() ||
                !next.mid(at, value - at).trimmed().isEmpty())
                break;
            // Two or more blanks mark the gap to the next column, so only the text before them
            // belongs to this value.
            rest += QLatin1Char(' ') + next.mid(value).split(columnGap).first();
        }
        return rest.replace(blanks, QStringLiteral(" ")).trimmed();
    }
    return QStringLiteral("-");
}

} // namespace

// What the single speaker's page says, read back from the PDF against the
// system: the state of its electronics and the lines of its speaker
// section, each only when the speaker has what it reports.
TEST(SpeakerPrintJobs, TheSingleSpeakersPageSaysItsStateAndItsSpeaker)
{
    EnsureTestApp();
    struct TCase
    {
        const char* Name;
        const char* ID;
        bool Mute, Invert;
        double Rotation;
        TKPAsymHornTypes Horn;
        int32_t XPR;
        // A "-" claims that the label is absent from the page, so a case also checks what must not
        // be reported for its speaker.
        std::vector<std::pair<const char*, const char*>> Lines;   ///< label, the rest of its line; "-" for none
    };
    const TCase cases[] = {
        // the P12 turns across (90 deg steps); its horn narrow at the bottom is turned by 180 deg
        {"muted P12 with its horn turned over", "P12", true, false, 90, ash_NarrowBottom, 0,
         {{"Status", "Mute"}, {"Axial rotation", "90 deg"}, {"Horn rotation", "180 deg"}, {"Coverage", "-"},
          {"Hor Cov", "-"}}},
        {"P12 in phase with a symmetric horn", "P12", false, false, 0, ash_Sym, 0,
         {{"Status", "Activated"}, {"Axial rotation", "0 deg"}, {"Horn rotation", "0 deg"}}},
        // the K12's horizontal coverage: its dispersion of 90 deg or the XPR setting of 120 deg
        {"inverted K12 on its XPR coverage", "K12", false, true, 0, ash_Sym, 1,
         {{"Status", "Activated (phase inverted)"}, {"Hor Cov", "120"}, {"Horn rotation", "-"}, {"Coverage", "-"}}},
        {"K12 on its own dispersion", "K12", false, false, 0, ash_Sym, 0, {{"Hor Cov", "90"}}},
        // a coaxial speaker names its coverage and how it is seen; muted wins over inverted
        {"muted and inverted coaxial H12", "H12", true, true, 0, ash_Sym, 0,
         {{"Status", "Mute"}, {"Coverage", "60x40"}, {"(seen from speaker, b-t x l-r)", ""}, {"Hor Cov", "-"}}},
        {"plain subwoofer", "S118", false, false, 0, ash_Sym, 0,
         {{"Status", "Activated"}, {"Axial rotation", "0 deg"}, {"Horn rotation", "-"}, {"Coverage", "-"},
          {"Hor Cov", "-"}}},
    };
    QTemporaryDir dir;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto sys = NewSystemOfKind(kps_SingleSpeaker, QString::fromLatin1(c.ID), Catalogue());
        auto* single = dynamic_cast<TKPSystemSingleSpeaker*>(sys.get());
        ASSERT_NE(single, nullptr);
        double rotation = 0;
        TKPAxialRotationTypes axial{};
        TKPRadiationTypes radiation{};
        int32_t xpr = 0;
        TKPIndividualCardioTypes cardio{};
        TKPAsymHornTypes horn{};
        // The present values are read first so that radiation and cardio can be handed back
        // unchanged; only the rotation, the XPR setting and the horn are replaced by those of the
        // case.
        single->Get_Param(rotation, axial, radiation, xpr, cardio, horn);
        single->Set_Param(c.Rotation, radiation, c.XPR, cardio, c.Horn, single->Get_SetupIDStr());
        // The record is read, changed in two fields and written back whole, so its other settings
        // keep their values.
        TKPElectronicsRec e = single->Get_Electronics();
        e.Mute = c.Mute;
        e.Invert = c.Invert;
        single->Set_Electronics(e);
        single->Setup(false);
        // The form takes over the system, so all changes to it and the call of Setup come before
        // this line.
        TFakePrintForm form(std::move(sys));
        auto job = Create_SystemPrintJob(form);
        ASSERT_NE(job, nullptr);
        // P12 and K12 occur twice and then write to the same file name. That works because each
        // file is read back before the next case overwrites it.
        const QString pdf = dir.filePath(QString::fromLatin1(c.ID) + QStringLiteral(".pdf"));
        {
            TMultiPrintJob doc;
            // The document gets a plain pointer while job remains the owner. The document ends
            // with this block, before the job, and the writer closes the file there.
            doc.Add_Job(job.get());
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(300);
            ASSERT_TRUE(doc.Print(writer, false));
        }
        const QStringList pages = PdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), 1);
        // An empty result means that the heading is there with nothing behind it; a missing
        // heading would give "-" and fail.
        EXPECT_EQ(PdfLineAfter(pages[0], QStringLiteral("SPEAKER")), QString()) << "the section's heading";
        for (const auto& [label, rest] : c.Lines)
            EXPECT_EQ(PdfLineAfter(pages[0], QString::fromUtf8(label)), QString::fromUtf8(rest)) << label;
    }
}
