/*
 * Checks the texts Roomcast gives out about a design: the tab-separated speaker list, the
 * key-and-value listings of venue, speakers and layout, and the printed report built from those
 * listings. The usual path is a default design, edits to its room, Calc_Layout, and then either
 * Build_DrawElements with ExportSpeakerList or the ToList functions with TKPVenuePrintJob.
 * Calc_Layout takes the room's lengths in the unit held by the global UnitType, so the tests set
 * that first. The report is examined in two ways: by looking for dark pixels on an image of the
 * page, and by reading back the text painted on a recorder.
 */
#include "RoomcastTestUtils.h"
#include "TestApp.h"
#include "TextRecorder.h"

#include "Roomcast_Export.h"
#include "Roomcast_Print_Utils.h"
#include "Roomcast_Venue_PrintJob.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Roomcast;

namespace {

// Starts from an empty list on each call, so indexes and sizes in the tests count from the header
// row at 0. With the default origin and rotation the scene's own coordinates are listed.
QStringList RoomcastExport(const TRoomcastDrawElements& aScene, const T3Vector& aOrigin = {}, double aRot = 0)
{
    QStringList list;
    ExportSpeakerList(aOrigin, aRot, aScene, list);
    return list;
}

TEST(RoomcastExport, DefaultDesignListsEverySpeaker)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    TRoomcastDesign d = RoomcastDefaultDesign();
    Calc_Layout(d);
    const TRoomcastDrawElements scene = Build_DrawElements(d);
    const QStringList list = RoomcastExport(scene);
    // One header row, 28 speakers and two closing lines. The speakers are 5 FOH, 14 surrounds (2
    // front, 5 on each side, 2 rear) and 9 tops, so FOH has rows 1 to 5, the surrounds 6 to 19 and
    // the tops 20 to 28.
    ASSERT_EQ(list.size(), 1 + 28 + 2);
    EXPECT_EQ(list[0], QStringLiteral("  Index\tSpeaker System\tx-Pos\ty-Pos\tz-Pos\tHoriz-Rot\tVert-Rot"));
    // The first FOH speaker: five speakers 2.5 m apart span 10 m around the centre line, so y
    // starts at -5. x counts from the middle of the 20 m room, which puts -9.75 at 0.25 m from the
    // front wall.
    EXPECT_EQ(list[1], QStringLiteral("1-\"H10\"\t\"FOH\"\t-9.75\t-5\t4\t0\t-10"));
    EXPECT_TRUE(list[6].startsWith(QStringLiteral("6-\"KD24\"\t\"Surround\"\t")));
    EXPECT_TRUE(list[20].startsWith(QStringLiteral("20-\"KD24\"\t\"Top\"\t")));
    EXPECT_TRUE(list[20].endsWith(QStringLiteral("\t0\t-90")));
    EXPECT_EQ(list[29], QStringLiteral("  --------------"));
    EXPECT_EQ(list[30], QStringLiteral("  Distances in meter"));
    EXPECT_EQ(RoomcastListText({QStringLiteral("a"), QStringLiteral("b")}, tlbs_CRLF), QStringLiteral("a\r\nb\r\n"));

    // hidden tops leave the others' numbering as it was
    d.Top.IsVisible = false;
    TRoomcastDrawElements hidden = Build_DrawElements(d);
    const QStringList noTops = RoomcastExport(hidden);
    // 28 speakers less the 9 tops leave 19. Row 19 is the last surround and must read the same as
    // before, number included.
    EXPECT_EQ(noTops.size(), 1 + 19 + 2);
    EXPECT_EQ(noTops[19], list[19]);
}

TEST(RoomcastExport, FeetAfterConversion)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    TRoomcastDesign d = RoomcastDefaultDesign();
    // The target unit comes first and the source unit second. This call changes the room's numbers
    // but not UnitType, so the next line has to follow before Calc_Layout; otherwise 65.6 ft would
    // be laid out as 65.6 m.
    d.VenueDim.Convert_Units(kpu_Feet, kpu_Meter);
    UnitType = kpu_Feet;
    Calc_Layout(d);
    const QStringList list = RoomcastExport(Build_DrawElements(d));
    // The same speaker as in the metric list, each length divided by 0.3048: 9.75 m is 31.988 ft,
    // 5 m is 16.404 ft and 4 m is 13.123 ft. The angles stay as they are.
    EXPECT_EQ(list[1], QStringLiteral("1-\"H10\"\t\"FOH\"\t-31.988\t-16.404\t13.123\t0\t-10"));
    EXPECT_EQ(list.last(), QStringLiteral("  Distances in Feet"));
}

TEST(RoomcastExport, RotationTurnsPointsAndAims)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    TRoomcastDrawElements scene;
    auto s = std::make_unique<TRoomcastDrawSpeaker>(ast_SR2, sit_Front);
    // Arguments are the point, the horizontal aim and the vertical aim. A point on the x axis
    // makes the direction of the turn visible: +90 degrees takes (1, 0) to (0, 1), and the
    // horizontal aim goes from 0 to 90 while the vertical one keeps its -10.
    s->Set_Speaker_Point({1, 0, 0}, 0, -10);
    scene.push_back(std::move(s));
    auto t = std::make_unique<TRoomcastDrawSpeaker>(ast_Top);
    t->Set_Speaker_Point({0, 0, 2}, -90, -90);
    scene.push_back(std::move(t));
    QStringList list = RoomcastExport(scene, {}, 90);
    EXPECT_EQ(list[1], QStringLiteral("1-\"KD24\"\t\"Surround (aux)\"\t0\t1\t0\t90\t-10"));
    list = RoomcastExport(scene, {0.5, 0, 1}, -90);
    // The origin is added after the turn: (0, 0, 2) stays in place when rotated and then moves by
    // (0.5, 0, 1) to (0.5, 0, 3). Had the origin been turned as well, x would be 0 and y -0.5. The
    // aim is the plain sum -90 - 90 = -180, not folded to 180.
    EXPECT_EQ(list[2], QStringLiteral("2-\"KD24\"\t\"Top\"\t0.5\t0\t3\t-180\t-90"));
    // an empty scene lists no speaker
    EXPECT_EQ(RoomcastExport({}).size(), 3);
}

// Compares beginnings of lines, so a key can be looked for without knowing its value and "SR2-"
// stands for the whole upper surround block. An empty list gives false.
bool RoomcastHasKey(const QStringList& aList, const QString& aPrefix)
{
    for (const QString& s : aList)
        if (s.startsWith(aPrefix)) return true;
    return false;
}

TEST(RoomcastListings, KeysFollowTheLayout)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    TRoomcastDesign d = RoomcastDefaultDesign();
    Calc_Layout(d);
    QStringList venue, speaker, layout;
    VenueDimToList(d.VenueDim, venue);
    SpeakerToList(d.Speaker, speaker);
    LayoutToList(d.FOH, d.SR, d.SR2, d.Top, d.HasTop, layout);
    EXPECT_EQ(venue.first(), QStringLiteral("Venue-Length = 20 m"));
    EXPECT_EQ(venue.last(), QStringLiteral("Venue-Aisle-Rear = 1.5 m"));
    // The stage height has no line among the venue's; the layout shows it as the FOH height
    // instead.
    EXPECT_FALSE(RoomcastHasKey(venue, QStringLiteral("Venue-Stage-Height")));
    EXPECT_EQ(speaker.first(), QStringLiteral("Speaker-FOH-Horiz = 90 deg"));
    EXPECT_TRUE(speaker.last().startsWith(QStringLiteral("Speaker-Top-S2S = ")));
    EXPECT_EQ(layout.first(), QStringLiteral("FOH-Qty = 5"));
    EXPECT_TRUE(layout.contains(QStringLiteral("SR-Step-Sides = 4.47 m")));
    EXPECT_TRUE(RoomcastHasKey(layout, QStringLiteral("SR-Step-Front = ")));
    EXPECT_FALSE(RoomcastHasKey(layout, QStringLiteral("SR2-")));
    EXPECT_EQ(layout.last(), QStringLiteral("Top-Height = 6 m"));

    // A single speaker has no neighbour and so no spacing: the step line must go while the count
    // line stays.
    d.SR.FrontQty = 1;
    // The first listing did hold SR-Step-Front, so its lines must not be left in the list for the
    // next check.
    layout.clear();
    // The design itself needs no upper layer, so passing true shows that this argument decides
    // whether the SR2 lines are written.
    LayoutToList(d.FOH, d.SR, d.SR2, d.Top, true, layout);
    EXPECT_FALSE(RoomcastHasKey(layout, QStringLiteral("SR-Step-Front")));
    EXPECT_TRUE(RoomcastHasKey(layout, QStringLiteral("SR-Qty-Front = 1")));
    EXPECT_TRUE(RoomcastHasKey(layout, QStringLiteral("SR2-Height = ")));
}

TEST(RoomcastReport, EveryListingLineStaysOnThePageArea)
{
    ASSERT_TRUE(EnsureTestApp<QGuiApplication>());
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    // the standing hall that needs the upper surround layer: the longest listing
    TRoomcastDesign d = RoomcastDefaultDesign();
    d.VenueDim.Length = 60;
    d.VenueDim.Width = 40;
    d.VenueDim.Height = 15;
    d.VenueDim.AudienceType = aud_Standing;
    Calc_Layout(d);
    ASSERT_TRUE(d.HasTop);
    QStringList venue, speaker, layout;
    VenueDimToList(d.VenueDim, venue);
    SpeakerToList(d.Speaker, speaker);
    LayoutToList(d.FOH, d.SR, d.SR2, d.Top, d.HasTop, layout);
    // The order in which the job has to print: each title directly before its own listing. The
    // pages' lines, joined, are compared with this at the end.
    const QStringList expected = QStringList{QStringLiteral("VENUE DIMENSIONS")} + venue +
                                 QStringList{QStringLiteral("SPEAKER -6dB COVERAGES")} + speaker +
                                 QStringList{QStringLiteral("LAYOUT")} + layout;
    TKPVenuePrintJob job(venue, speaker, layout, {});
    struct TCase
    {
        const char* Name;
        QSize Page; ///< at 300 dpi
        bool OnePage;
    };
    for (const TCase& c : {TCase{"A4 portrait: a smaller type", {2480, 3508}, true},
                           TCase{"A6 landscape: further pages", {1748, 1240}, false}}) {
        SCOPED_TRACE(c.Name);
        // Splits the text into pages for this size and resolution, so it comes before the page
        // count and the page lines are asked for. One job serves both cases, which also shows that
        // a type size chosen for the first page is not carried over to the second.
        job.Update_Pages(c.Page, 300);
        QStringList all;
        for (int32_t p = 1; p <= job.Get_PageCount(); ++p) {
            const QStringList lines = job.Get_PageLines(p);
            ASSERT_FALSE(lines.isEmpty()) << "page " << p;
            const QStringList titles{QStringLiteral("VENUE DIMENSIONS"), QStringLiteral("SPEAKER -6dB COVERAGES"),
                                     QStringLiteral("LAYOUT")};
            // A title at the foot of a page would be cut off from its listing. The last page has
            // no page after it and is left out.
            if (p < job.Get_PageCount()) {
                EXPECT_FALSE(titles.contains(lines.last())) << "a title ends page " << p;
            }
            all += lines;
            // what the page draws stays inside its page area
            QImage image(c.Page, QImage::Format_RGB32);
            // 300 dots per inch over 0.0254 m per inch is 11811 dots per metre. Qt scales point
            // sizes by this figure, so without it the text would not have the size the job laid
            // out for 300 dpi.
            image.setDotsPerMeterX(11811);
            image.setDotsPerMeterY(11811);
            // A new QImage holds undefined pixels, which could count as ink below.
            image.fill(Qt::white);
            {
                // The inner block ends the painter before the pixels are read.
                QPainter painter(&image);
                job.DrawPage(painter, p, p, c.Page, 300);
            }
            QRect header, area, footer;
            job.Get_Areas(c.Page, 300, header, area, footer);
            // A pixel darker than mid grey counts as ink, so the faint edges of smoothed letters
            // are ignored. The header and footer areas count as outside, since this job is
            // expected to draw nothing there.
            int32_t inked = 0, outside = 0;
            for (int32_t y = 0; y < image.height(); ++y)
                for (int32_t x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        ++inked;
                        if (!area.contains(x, y)) ++outside;
                    }
            // Without this a blank page would pass the check on ink outside the area.
            EXPECT_GT(inked, 0) << "page " << p;
            EXPECT_EQ(outside, 0) << "page " << p;
        }
        EXPECT_EQ(all, expected) << "every line once, in order";
        EXPECT_EQ(job.Get_PageCount() == 1, c.OnePage);
        // The job first tries to reach one page by shrinking its type from 10 points down to
        // MinPointSize. If that is not enough, as on A6, it goes back to 10 points and takes more
        // pages.
        if (c.OnePage) {
            EXPECT_LE(job.Get_TextPointSize(), 10);
            EXPECT_GE(job.Get_TextPointSize(), TKPVenuePrintJob::MinPointSize);
        } else {
            EXPECT_EQ(job.Get_TextPointSize(), 10) << "further pages in the job's own type";
        }
    }
    // the default design's report keeps the job's type on one page
    TRoomcastDesign def = RoomcastDefaultDesign();
    Calc_Layout(def);
    layout.clear();
    // The default design needs no upper surround layer, so this listing lacks the SR2 lines that
    // made the hall's so long.
    LayoutToList(def.FOH, def.SR, def.SR2, def.Top, def.HasTop, layout);
    TKPVenuePrintJob small(venue, speaker, layout, {});
    small.Update_Pages({2480, 3508}, 300);
    EXPECT_EQ(small.Get_PageCount(), 1);
    EXPECT_EQ(small.Get_TextPointSize(), 10);
}


/// The lines the one-page report of a computed design writes.
QStringList RoomcastReportLines(const TRoomcastDesign& d)
{
    QStringList venue, speaker, layout;
    VenueDimToList(d.VenueDim, venue);
    SpeakerToList(d.Speaker, speaker);
    LayoutToList(d.FOH, d.SR, d.SR2, d.Top, d.HasTop, layout);
    TKPVenuePrintJob job(venue, speaker, layout, {});
    // A4 at 100 dpi: 8.27 by 11.69 inches.
    const QSize page(827, 1169);
    job.Update_Pages(page, 100);
    // Only page 1 is painted below, so text on a second page would be missing from the result. An
    // ASSERT cannot stand here, because it returns without a value and this function returns a
    // list.
    EXPECT_EQ(job.Get_PageCount(), 1);
    TTextRecorder paper(page.width(), page.height());
    {
        QPainter p(&paper);
        job.DrawPage(p, 1, 1, page, 100);
    }
    return paper.LineTexts();
}

TEST(RoomcastReport, ThePageSaysTheRoomTheCoveragesAndTheLayout)
{
    // what the report writes, read back from the page; rooms whose fields all
    // differ, at coverage angles where half the angle is not the angle's twin
    ASSERT_TRUE(EnsureTestApp<QGuiApplication>());
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    struct TCase
    {
        double SRHoriz, TopF2R, TopS2S;
        QStringList Lines;
    };
    // The second case names the lines that differ from the first. Swapping the two top coverages
    // swaps the two top steps, 4.43 m and 4.8 m, so a mix-up of front-to-rear and side-to-side
    // would show.
    const TCase cases[] = {
        {90, 90, 100,
         {"Venue-Aisle-Front = 2 m", "Venue-Aisle-Sides = 1.5 m", "Venue-Aisle-Rear = 1 m",
          "Speaker-SR-Horiz = 90 deg", "Speaker-SR-Vert = 60 deg", "Speaker-Top-F2R = 90 deg",
          "Speaker-Top-S2S = 100 deg", "FOH-Qty = 5", "FOH-Step = 2.5 m", "FOH-Height = 4 m", "SR-Qty-Front = 2",
          "SR-Qty-Side = 6", "SR-Qty-Rear = 2", "SR-Step-Front = 4.26 m", "SR-Step-Sides = 3.93 m",
          "SR-Step-Rear = 3.61 m", "SR-Height = 2.5 m", "Top-Qty = 8", "Top-F2R-Step = 4.43 m",
          "Top-S2S-Step = 4.8 m", "Top-Height = 6 m"}},
        {100, 100, 90,
         {"Speaker-SR-Horiz = 100 deg", "Speaker-Top-F2R = 100 deg", "Speaker-Top-S2S = 90 deg",
          "SR-Step-Front = 4.49 m", "SR-Step-Sides = 4.12 m", "SR-Step-Rear = 3.77 m", "Top-F2R-Step = 4.8 m",
          "Top-S2S-Step = 4.43 m"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.SRHoriz);
        const QStringList drawn = RoomcastReportLines(RoomcastCoverageDesign(c.SRHoriz, c.TopF2R, c.TopS2S));
        // Whole lines are compared and each must occur once, so a value in the wrong unit, a
        // missing line and a line printed twice all fail.
        for (const QString& line : c.Lines) EXPECT_EQ(drawn.count(line), 1) << line.toStdString();
        // the titles above their listings
        const auto row = [&drawn](const char* s) { return drawn.indexOf(QString::fromLatin1(s)); };
        EXPECT_LT(row("VENUE DIMENSIONS"), row("SPEAKER -6dB COVERAGES"));
        EXPECT_LT(row("SPEAKER -6dB COVERAGES"), row("LAYOUT"));
        EXPECT_LT(row("LAYOUT"), drawn.indexOf(QStringLiteral("FOH-Qty = 5")));
    }
}

// In feet the page says every length in feet: the room as typed, and the
// computed lengths converted from metres. A hall of 70 x 40 x 30 ft whose
// fields all differ, at the coverages of the metric page above; worked by
// hand from the room in metres (its lengths times 0.3048), e.g. the FOH step
// 32 ft / 4 gaps = 8 ft and the surround height 1.2 m + 1.3 m = 8.2 ft.
TEST(RoomcastReport, ThePageInFeetSaysEveryLengthInFeet)
{
    ASSERT_TRUE(EnsureTestApp<QGuiApplication>());
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Feet);
    TRoomcastDesign d = RoomcastDefaultDesign();
    // A reference, so the edits below change the design itself. Stage_Depth is not set here and
    // keeps its default, which the page shows as 6 ft.
    TRoomcastVenueDimRec& v = d.VenueDim;
    v.Length = 70;
    v.Width = 40;
    v.Height = 30;
    v.Stage_Width = 32;
    v.Stage_Floor = 3;
    v.Stage_Height = 14;
    v.Aisle_Front = 6;
    v.Aisle_Sides = 5;
    v.Aisle_Rear = 3;
    d.Speaker.SR_hcov = 90;
    d.Speaker.Top_f2r_cov = 90;
    d.Speaker.Top_s2s_cov = 100;
    Calc_Layout(d);
    ASSERT_TRUE(d.HasTop) << "the hall needs the upper layer: its lines are in the listing";
    const QStringList drawn = RoomcastReportLines(d);
    // Some values follow directly from the room: FOH hangs at the stage height of 14 ft, the tops
    // at the ceiling of 30 ft, and SR2 midway between surround and ceiling, (8.2 + 30) / 2 = 19.1
    // ft.
    const QStringList lengths{
        "Venue-Length = 70 ft",    "Venue-Width = 40 ft",      "Venue-Height = 30 ft",     "Venue-Stage-Width = 32 ft",
        "Venue-Stage-Floor = 3 ft", "Venue-Stage-Depth = 6 ft", "Venue-Aisle-Front = 6 ft", "Venue-Aisle-Sides = 5 ft",
        "Venue-Aisle-Rear = 3 ft",  "FOH-Step = 8 ft",          "FOH-Height = 14 ft",       "SR-Step-Front = 13.76 ft",
        "SR-Step-Sides = 13.09 ft", "SR-Step-Rear = 11.83 ft",  "SR-Height = 8.2 ft",       "SR2-Step-Front = 22.06 ft",
        "SR2-Step-Sides = 21.66 ft", "SR2-Step-Rear = 20.92 ft", "SR2-Height = 19.1 ft",    "Top-F2R-Step = 24.06 ft",
        "Top-Height = 30 ft"};
    for (const QString& line : lengths) EXPECT_EQ(drawn.count(line), 1) << line.toStdString();
    const QStringList counts{"FOH-Qty = 5",      "SR-Qty-Front = 2",  "SR-Qty-Side = 6", "SR-Qty-Rear = 2",
                             "SR2-Qty-Front = 2", "SR2-Qty-Side = 3", "SR2-Qty-Rear = 2", "Top-Qty = 3"};
    for (const QString& line : counts) EXPECT_EQ(drawn.count(line), 1) << line.toStdString();
    // nothing else of the listings but the six coverages: no length in metres,
    // no spacing of a single row of tops
    int32_t listed = 0;
    for (const QString& line : drawn) {
        // Titles carry no " = " and are not counted.
        if (!line.contains(QStringLiteral(" = "))) continue;
        ++listed;
        EXPECT_FALSE(line.endsWith(QStringLiteral(" m"))) << line.toStdString();
    }
    // 21 lengths, 8 counts and 6 coverages make 35 lines; a further line would raise the count
    // even if its unit were right.
    EXPECT_EQ(listed, lengths.size() + counts.size() + 6);
}

} // namespace
