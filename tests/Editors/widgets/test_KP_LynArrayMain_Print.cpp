// The line-array editor as the print jobs use it: a window that never
// appears, whose side view, level and spectrum graphs draw into the places
// a report page gives them, and whose rig-angle and mechanics lists come
// back as the report's lines.

#include "KP_LynArrayMain_Form.h"
#include "KP_LynMech_Form.h"
#include "KP_SpeakerEditors.h"

#include "KP_Common.h"
#include "KP_Groups.h"
#include "KP_Print_Utils.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynSpeaker.h"
#include "KP_Venue.h"
#include "KP_VenueItemQuad.h"
#include "Platform/ChoiceItems.h"
#include "W_Stream.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Curves.h"

#include "DrawTestSystem.h"
#include "Screenshot.h"
#include "StreamTestUtils.h"
#include "SystemBytes.h"
#include "TestApp.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTableWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Builds the array the tests share: aCabinets cabinets in the main part, a name, and an origin
// raised to z = 10. Setup runs last, after the cabinets and the position are in place. The caller
// owns the result and must keep it alive while a window made from it exists, which the tests do by
// declaring the system before the window.
std::unique_ptr<TKPSystemLynArray_Classic> PrintTestArray(const char* aProduct, int32_t aCabinets)
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>(aProduct));
    sys->Set_NameStr(QStringLiteral("Main L"));
    sys->Increment_ArraySpeakers(kpa_Main, aCabinets, -1);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 10};
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

/// The smallest rectangle holding every pixel that is not white; empty when none.
QRect InkedRect(const QImage& aImage, const QRect& aWithin)
{
    // Starts as a null rectangle, and uniting a null QRect with a pixel gives just that pixel, so
    // the first hit needs no special case. Inked pixels at (3,5) and (7,6) give a rectangle 5 wide
    // and 2 high. The test is for exact white, so a faint grey from antialiasing counts as ink.
    QRect r;
    for (int y = aWithin.top(); y <= aWithin.bottom(); ++y)
        for (int x = aWithin.left(); x <= aWithin.right(); ++x)
            if (aImage.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
    return r;
}

// Places given to the print calls have to fit in these 900 by 1200 pixels; the largest used below
// end at 880 across and 1180 down.
QImage WhitePage()
{
    QImage page(900, 1200, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

// Zones and Venue are handed to the windows by address. They are fixture members, so they outlive
// the windows, which are locals of the test bodies.
struct TPrintFixture : ::testing::Test
{
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;

    TPrintFixture()
    {
        // Qt widgets need an application object, so this comes before any window is made.
        EnsureTestApp<QApplication>();
        TForm_SpeakerBase::Reset_Placement();
        // A flat floor at z = 0 from x = 2 to x = 40 and 20 wide, so the points the tests place at
        // x = 20 and x = 25 lie within its length.
        Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
            T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0,
            QStringLiteral("Floor"), false));
    }

    std::unique_ptr<TForm_SpeakerBase> PrintWindow(TKPSystemBase& aSystem)
    {
        // The pending events are handled before the window is returned, so the tests look at it
        // after posted layout work has run.
        auto f = Create_SystemPrintWindow(aSystem, &Zones, &Venue, QString());
        QApplication::processEvents();
        return f;
    }
};

} // namespace

TEST_F(TPrintFixture, APrintWindowIsLaidOutButNeverAppearsAndLeavesTheSystem)
{
    auto sys = PrintTestArray("LynK12", 4);
    sys->Get_ArraySpeaker(1)->Set_IsItemMute(true);
    // Taken after the mute and before the window exists, so the later comparison covers both the
    // making and the closing of the window.
    const QByteArray before = SystemBytes(*sys);
    auto window = PrintWindow(*sys);
    // The dynamic cast proves the concrete type of the window; the other tests rely on it and cast
    // statically.
    auto* f = dynamic_cast<TForm_LynArrayMain*>(window.get());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Get_IsForPrinter());
    EXPECT_TRUE(f->testAttribute(Qt::WA_DontShowOnScreen));
    // A widget has no window handle until a native window is created, so a null handle also counts
    // as never shown.
    EXPECT_TRUE(f->windowHandle() == nullptr || !f->windowHandle()->isExposed());
    EXPECT_EQ(f->size(), QSize(1200, 1000));
    // the pages were laid out at that size: the side view has room
    EXPECT_GT(f->Get_Acou()->Get_SideViewWindow()->width(), 300);
    // Closed before the bytes are compared, so a change written on destruction would be caught
    // too.
    window.reset();
    EXPECT_EQ(SystemBytes(*sys), before);

    // without zones or venue it still prints
    EXPECT_NE(Create_SystemPrintWindow(*sys, nullptr, nullptr, QString()), nullptr);
}

TEST_F(TPrintFixture, TheRigAnglesPrintOneLinePerGridRowWithTheMuteState)
{
    auto sys = PrintTestArray("LynK12", 4);
    sys->Get_ArraySpeaker(1)->Set_IsItemMute(true);
    auto window = PrintWindow(*sys);
    auto* f = static_cast<TForm_LynArrayMain*>(window.get());
    // The seeded line tells appending from replacing: it must still be first afterwards.
    QStringList lines{QStringLiteral("kept")};
    f->Print_RigAngles(lines);
    ASSERT_EQ(lines.size(), 1 + 1 + 4) << "appended: the header and one line per cabinet";
    EXPECT_EQ(lines[0], QStringLiteral("kept"));
    EXPECT_EQ(lines[1], QStringLiteral("#\tSpeakers\tAngle\tStep\tHor Cov\tMute"));
    QTableWidget* grid = f->Get_Acou()->Get_Grid_RigAngles();
    for (int r = 0; r < 4; ++r) {
        // split keeps empty parts, so a blank grid cell still takes its column and the count stays
        // 6.
        const QStringList cells = lines[2 + r].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 6) << lines[2 + r].toStdString();
        EXPECT_EQ(cells[0], QString::number(r + 1));
        for (int c = 1; c < 5; ++c) EXPECT_EQ(cells[c], grid->item(r, c)->text()) << r << "," << c;
        // Speaker indexes start at 0 while the printed number starts at 1, so the speaker muted as
        // index 1 is the line numbered 2.
        EXPECT_EQ(cells[5], r == 1 ? QStringLiteral("true") : QStringLiteral("false"));
    }
}

TEST_F(TPrintFixture, TheGraphsDrawOnlyInsideThePlacesThePageGives)
{
    auto sys = PrintTestArray("LynK12", 8);
    auto window = PrintWindow(*sys);
    auto* f = static_cast<TForm_LynArrayMain*>(window.get());
    EXPECT_FALSE(f->ShowSPPoints());
    EXPECT_EQ(f->SPTypeStr(), QStringLiteral("SPL"));
    // Added after the window was made, so the flag has to follow the current points and not the
    // state at creation.
    f->Get_Acou()->Create_NewPoint({20, 1.2});
    EXPECT_TRUE(f->ShowSPPoints());

    QImage page = WhitePage();
    // The places are disjoint with gaps between them, for example the side view ends at 520 and
    // the graphs start at 540, so ink that strays into a gap can be detected.
    const TIntRect side{20, 20, 880, 520}, sp{20, 540, 440, 1000}, spp{460, 540, 880, 1000};
    const TIntRect spLeg{20, 1010, 440, 1180}, sppLeg{460, 1010, 880, 1180};
    {
        // The painter lives in its own block so that it has finished with the page before the
        // pixels are read.
        QPainter p(&page);
        f->Print_SideView(side, 60, p);
        f->Print_SideViewSP(sp, spLeg, 580, 20, p);
        f->Print_SideViewSPPoint(spp, sppLeg, 580, 20, p);
    }
    struct
    {
        const char* What;
        TIntRect Place;
        // The highest row that may hold ink. The side view's place starts at 20 but its drawing at
        // 60, which leaves 40 rows free above it; the legends may start at the top of their place.
        int32_t Top;
    } cases[] = {{"side view", side, 60}, {"level graph", sp, 580}, {"spectrum graph", spp, 580},
                 {"level legends", spLeg, spLeg.Top}, {"spectrum legends", sppLeg, sppLeg.Top}};
    QRect all;
    for (const auto& c : cases) {
        // Built from two corner points, so the right and bottom edges count as inside: 20 to 880
        // is 861 pixels wide.
        const QRect place(QPoint(c.Place.Left, c.Place.Top), QPoint(c.Place.Right, c.Place.Bottom));
        const QRect inked = InkedRect(page, place);
        EXPECT_FALSE(inked.isEmpty()) << c.What;
        EXPECT_GE(inked.top(), c.Top) << c.What;
        all |= place;
    }
    // nothing outside the places
    QImage outside = page.copy();
    {
        // Whitens the places on a copy, so whatever ink remains was drawn outside them, while the
        // page itself stays intact for the image check.
        QPainter p(&outside);
        for (const auto& c : cases)
            p.fillRect(QRect(QPoint(c.Place.Left, c.Place.Top), QPoint(c.Place.Right, c.Place.Bottom)), Qt::white);
    }
    EXPECT_TRUE(InkedRect(outside, outside.rect()).isEmpty());
    CheckControlImage(page, QStringLiteral("lynarray_print_sideview"));
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    if (!dir.isEmpty() && QDir().mkpath(QString::fromLocal8Bit(dir)))
        page.save(QString::fromLocal8Bit(dir) + QStringLiteral("/lynarray_print_sideview.png"));
}

TEST_F(TPrintFixture, TheMechanicsReportIsWhatTheMechanicsTabShows)
{
    auto sys = PrintTestArray("LynK12", 6);
    auto window = PrintWindow(*sys);
    auto* f = static_cast<TForm_LynArrayMain*>(window.get());
    TForm_LynMech* mech = f->Get_Mech();
    TChoiceItems l1, l2;
    QStringList settings, angles;
    // A small red picture serves as a marker: its size and colour show whether the call replaced
    // it.
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    f->Print_Mech(&l1, &l2, &settings, &angles, &picture);
    for (auto [list, items] : {std::pair{mech->Get_Listbox_Mech1(), &l1}, std::pair{mech->Get_Listbox_Mech2(), &l2}}) {
        ASSERT_EQ(items->Count(), list->count());
        ASSERT_GT(items->Count(), 0);
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_EQ(items->Text(i), list->item(i)->text());
            EXPECT_EQ(items->Object(i), list->item(i)->data(Qt::UserRole).toInt());
        }
    }
    QTableWidget* grid = mech->Get_Grid_MechSet();
    ASSERT_EQ(settings.size(), grid->rowCount());
    ASSERT_GT(settings.size(), 0);
    // Row r of the grid is entry r of the settings, as this list has no header line, unlike the
    // rig angles.
    for (int r = 0; r < grid->rowCount(); ++r)
        EXPECT_EQ(settings[r], grid->item(r, 0)->text() + QLatin1Char('\t') + grid->item(r, 1)->text());
    ASSERT_EQ(angles.size(), mech->Get_Listbox_RigAngles()->count());
    // no pictures folder: the page shows no picture and the given one stays
    EXPECT_EQ(picture.size(), QSize(3, 3));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(255, 0, 0));
    // each part may be left out
    TChoiceItems only;
    // A null pointer skips that part, and the remaining list must come out as long as in the full
    // call.
    f->Print_Mech(&only, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(only.Count(), l1.Count());

    // a stacked array reports its cautions, no cluster list and no settings
    auto stacked = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK6_Stacked"));
    stacked->Increment_ArraySpeakers(kpa_Main, 3, -1);
    stacked->Setup(false);
    auto w2 = PrintWindow(*stacked);
    TChoiceItems c1, c2;
    QStringList s2;
    static_cast<TForm_LynArrayMain*>(w2.get())->Print_Mech(&c1, &c2, &s2, nullptr, nullptr);
    EXPECT_TRUE(s2.isEmpty());
    EXPECT_EQ(c1.Count(), 0);
    ASSERT_GT(c2.Count(), 0);
    EXPECT_EQ(c2.Text(0), QStringLiteral("//STACKED CONFIG"));
}

TEST_F(TPrintFixture, APrintWindowShowsTheMicrophonesTheEditorKeptWithTheSystem)
{
    auto sys = PrintTestArray("LynK12", 8);
    {
        // The editor lives in this block and is gone before the print window is made, so the point
        // cannot be read from an open editor.
        TList systems;
        systems.Add(sys.get());
        TForm_LynArrayMain editor(nullptr, sys->Get_ProtoLynArray(), false);
        editor.Set_Param(*sys, &systems, &Zones, &Venue, QString());
        editor.show();
        QApplication::processEvents();
        editor.Get_Acou()->Create_NewPoint({25, 1.2});
        // Hands the editor's state back to the system; it must come after the point is created and
        // before the editor is destroyed.
        editor.Get_Param(*sys, &Zones);
    }
    auto window = PrintWindow(*sys);
    auto* f = static_cast<TForm_LynArrayMain*>(window.get());
    ASSERT_TRUE(f->ShowSPPoints());
    ASSERT_EQ(f->Get_Acou()->Get_SPPoints().size(), 1u);
    EXPECT_DOUBLE_EQ(f->Get_Acou()->Get_SPPoints()[0].Pos.x, 25);
    TCurveDataListGraph* spectra = f->Get_Acou()->Get_Graph_Spectrum()->Get_zLCurveDataList();
    ASSERT_EQ(spectra->Get_NumCurves(), 1);
    // No paint has been asked for yet, so the curve must already be filled once the window has
    // been created.
    EXPECT_GT(spectra->Get_Curve(0)->Get_NumPoints(), 20) << "the spectrum is computed for the print";
    QImage page = WhitePage();
    const TIntRect graph{20, 20, 440, 400}, legends{20, 410, 440, 500};
    {
        QPainter p(&page);
        f->Print_SideViewSPPoint(graph, legends, 40, 20, p);
    }
    // Begins at row 40, the top passed to the print call, and not at row 20 where the place
    // starts.
    EXPECT_FALSE(InkedRect(page, QRect(20, 40, 420, 360)).isEmpty()) << "the spectrum graph";
    EXPECT_FALSE(InkedRect(page, QRect(20, 410, 420, 90)).isEmpty()) << "its legend";
}
