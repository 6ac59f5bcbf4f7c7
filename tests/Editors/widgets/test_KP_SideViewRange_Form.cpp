// The side view's extent on the display: "Range" takes a typed x-min and
// x-max a second after the last key or when the edit is left, ignores what
// is no number, keeps the range through edits of the array until "Auto
// Range"; a drag over the side view selects the microphones in its
// rectangle, and a point and its spectrum curve are selected together; double
// clicks edit a point, open "Range" (Ctrl) or auto-range.

#include "KP_LynArrayMain_Form.h"
#include "KP_SPPoint_Form.h"
#include "KP_SideViewRange_Form.h"

#include "KP_Groups.h"
#include "KP_Prototype_LynArray.h"
#include "KP_SideView_Contour.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_Venue.h"
#include "KP_VenueItemQuad.h"
#include "Platform/MsgBox.h"
#include "W_Strings.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Curves_LegendTree.h"
#include "XG_Graph_Curves.h"
#include "WI_CtrlsWidgets.h"

#include "DrawTestSystem.h"
#include "TestApp.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Works the side view's range, its mouse gestures and the spectrum display on an open line array
// editor. The constructor builds a six-cabinet array over a floor that reaches to x = 40 m, so a
// test starts with a shown form and an automatic range that covers 40. Modal dialogs and menus
// block the call that opens them, so their handling is queued by a zero timer beforehand, and Fire
// brings the delayed edits forward instead of waiting. What must outlive a form is read back by
// passing its state through Get_Param to Sys and from there into a second form.
struct TRangeFixture : ::testing::Test
{
    std::unique_ptr<TKPSystemLynArray_Classic> Sys;
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    // Declared last and so destroyed first, while the system, lists and venue handed to Set_Param
    // still exist.
    std::unique_ptr<TForm_LynArrayMain> Form;

    TRangeFixture()
    {
        EnsureTestApp<QApplication>();
        UnitType = kpu_Meter;
        SetMessageBoxHook([](const TMessageBoxRequest&) { return int32_t(mrOk); });
        TForm_SpeakerBase::Reset_Placement();
        // The floor runs from x = 2 to 40 m; the automatic range has to take in its far end, which
        // is what the checks for at least 40 test.
        Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
            T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0,
            QStringLiteral("Floor"), false));
        Sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
        Sys->Increment_ArraySpeakers(kpa_Main, 6, -1);
        TKPPosRec pos = Sys->Get_Position();
        pos.P = {0, 0, 9};
        Sys->Set_Position(pos);
        Sys->Setup(false);
        Systems.Add(Sys.get());
        Form = std::make_unique<TForm_LynArrayMain>(nullptr, Sys->Get_ProtoLynArray(), false);
        Form->Set_Param(*Sys, &Systems, &Zones, &Venue, QString());
        Form->show();
        Form->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
    }
    ~TRangeFixture() override { SetMessageBoxHook({}); }

    TForm_LynArrayAcou* Acou() const { return Form->Get_Acou(); }
    TLynSideView_Contour* View() const { return Acou()->Get_SideView(); }
    static void Fire(QTimer* aTimer)
    {
        // ASSERT needs a function returning void and leaves only this one. An idle timer means
        // that the edit did not start it, and the loop below would then show nothing.
        ASSERT_TRUE(aTimer->isActive());
        // start(0) replaces the interval as well, so a test that checks for 1000 ms must do so
        // before calling this. The loop ends once the timer is inactive, which the timeout has to
        // bring about.
        aTimer->start(0);
        while (aTimer->isActive()) QApplication::processEvents();
    }
};

} // namespace

// The first dialog session gives a range by typing, an edit of the array must then keep it, and a
// second session returns to the automatic range. The typed range survives although the dialog is
// left with reject, since it was applied to the view while the dialog was still open.
TEST_F(TRangeFixture, TheRangeDialogAppliesTypedValuesAndTheRangeStaysUntilAutoRange)
{
    const TMinMaxRec autoX = View()->Get_xRange();
    ASSERT_GE(autoX.max, 40 - 1e-6);
    // An ASSERT inside the lambda leaves only the lambda, so this flag tells the test afterwards
    // that the dialog was really found.
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<TForm_SideViewRange*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        ran = true;
        // leaving an edit by Tab moves the focus only in the active window
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Range"));
        EXPECT_EQ(dlg->Get_NEd_xMin()->text(), ZahlToStrFixed(autoX.min, 2));
        // typed and waited for: applied when the timer fires, a second on
        dlg->Get_NEd_xMin()->setFocus();
        // Selecting the old text first makes the typed 5 replace it instead of joining its digits.
        dlg->Get_NEd_xMin()->selectAll();
        QTest::keyClicks(dlg->Get_NEd_xMin(), QStringLiteral("5"));
        EXPECT_EQ(dlg->Get_Timer_Edit()->interval(), 1000);
        EXPECT_DOUBLE_EQ(View()->Get_xRange().min, autoX.min) << "not before the timer";
        Fire(dlg->Get_Timer_Edit());
        EXPECT_DOUBLE_EQ(View()->Get_xRange().min, 5);
        // typed and left: applied at once
        dlg->Get_NEd_xMax()->setFocus();
        dlg->Get_NEd_xMax()->selectAll();
        QTest::keyClicks(dlg->Get_NEd_xMax(), QStringLiteral("30"));
        // Tab ends the edit before the second is up: the value is applied and the timer stopped,
        // so it is not applied again later.
        QTest::keyClick(dlg->Get_NEd_xMax(), Qt::Key_Tab);
        EXPECT_FALSE(dlg->Get_Timer_Edit()->isActive());
        EXPECT_DOUBLE_EQ(View()->Get_xRange().max, 30);
        // what is no number changes nothing and says nothing; an extent of
        // nothing (x-max equal to x-min 5) or a reversed one changes nothing
        // and says why in the error line, until a good range clears it
        const auto* error = dlg->findChild<QLabel*>(QStringLiteral("Label_Error"));
        ASSERT_NE(error, nullptr);
        // The range stays 5 ... 30 in each row. "1,5" must count as no number here: read as 1.5 it
        // would lie below x-min and raise the message. The closing 30 gives a valid range again
        // and so clears the message left by 3.
        const std::pair<const char*, const char*> typed[] = {
            {"1,5", ""}, {"abc", ""}, {"5", "x-max must be greater than x-min"},
            {"3", "x-max must be greater than x-min"}, {"30", ""}};
        for (const auto& [text, message] : typed) {
            dlg->Get_NEd_xMax()->setFocus();
            dlg->Get_NEd_xMax()->selectAll();
            QTest::keyClicks(dlg->Get_NEd_xMax(), QString::fromLatin1(text));
            Fire(dlg->Get_Timer_Edit());
            EXPECT_DOUBLE_EQ(View()->Get_xRange().max, 30) << text;
            EXPECT_DOUBLE_EQ(View()->Get_xRange().min, 5) << text;
            EXPECT_EQ(error->text(), QString::fromLatin1(message)) << text;
            // a picture to look at only, with the error line: the edit's cursor blinks
            const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
            if (QByteArray(text) == "5" && !dir.isEmpty() && QDir().mkpath(QString::fromLocal8Bit(dir)))
                dlg->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/sideview_range.png"));
        }
        dlg->reject();
    });
    Acou()->Execute_RangeForm();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(Acou()->Get_UserRange());

    // an edit of the array keeps the range the user gave
    Acou()->Get_NEd_NumSpeaker(kpa_Main)->setText(QStringLiteral("8"));
    Fire(Acou()->Get_Timer_Edit());
    EXPECT_DOUBLE_EQ(View()->Get_xRange().min, 5);
    EXPECT_DOUBLE_EQ(View()->Get_xRange().max, 30);

    // "Auto Range" and "Update Contour" in the dialog
    QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<TForm_SideViewRange*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // The button has to refresh the edits too, not just the view, or the dialog would go on
        // showing 30.
        dlg->findChild<QPushButton*>(QStringLiteral("Button_AutoRange"))->click();
        EXPECT_EQ(dlg->Get_NEd_xMax()->text(), ZahlToStrFixed(View()->Get_xRange().max, 2));
        dlg->findChild<QPushButton*>(QStringLiteral("Button_UpdateContour"))->click();
        dlg->reject();
    });
    Acou()->Execute_RangeForm();
    EXPECT_FALSE(Acou()->Get_UserRange());
    EXPECT_GE(View()->Get_xRange().max, 40 - 1e-6);
    EXPECT_TRUE(View()->Get_ShowContour());
    EXPECT_TRUE(Acou()->Get_Check_ShowContour()->isChecked());
    EXPECT_EQ(View()->CurveDataList().Get_NumCurves(), 40);
}

// Presses start at least 15 pixels off the points, so they open a rectangle instead of grabbing a
// point to drag. Each drag replaces the selection before it: the second row expects the near
// point, selected by the first, to be off again.
TEST_F(TRangeFixture, ADragSelectsThePointsInItsRectangle)
{
    Acou()->Create_NewPoint({10, 1.5});
    Acou()->Create_NewPoint({30, 1.5});
    QApplication::processEvents();
    QWidget* w = Acou()->Get_SideViewWindow();
    const QPoint near = View()->SideToPixel({10, 1.5}), far = View()->SideToPixel({30, 1.5});
    // The small rectangles reach 15 pixels to either side, 30 together, so with more than 40
    // between the points neither can catch the other one.
    ASSERT_GT(far.x() - near.x(), 40);
    // newest first: [0] is the point at 30 m
    struct
    {
        QPoint From, To;
        bool SelectsFar, SelectsNear;
    } drags[] = {
        {near - QPoint(15, 15), near + QPoint(15, 15), false, true},
        {far + QPoint(15, 15), far - QPoint(15, 15), true, false},   // drawn backwards
        {near - QPoint(15, 15), far + QPoint(15, 15), true, true},
        {near + QPoint(15, -60), far - QPoint(15, 40), false, false},   // between and above both
    };
    for (const auto& d : drags) {
        QTest::mousePress(w, Qt::LeftButton, {}, d.From);
        QTest::mouseMove(w, (d.From + d.To) / 2);
        QTest::mouseRelease(w, Qt::LeftButton, {}, d.To);
        QApplication::processEvents();
        ASSERT_EQ(Acou()->Get_SPPoints().size(), 2u);
        EXPECT_EQ(Acou()->Get_SPPoints()[0].Selected, d.SelectsFar);
        EXPECT_EQ(Acou()->Get_SPPoints()[1].Selected, d.SelectsNear);
        EXPECT_DOUBLE_EQ(Acou()->Get_SPPoints()[1].Pos.x, 10) << "a rectangle moves nothing";
    }
}

// The place and the Ctrl key decide what a double click does: on a point it edits the point, on an
// empty spot it opens the range with Ctrl held and auto-ranges without.
TEST_F(TRangeFixture, DoubleClicksEditAPointOpenTheRangeOrAutoRange)
{
    Acou()->Create_NewPoint({20, 1.5});
    QApplication::processEvents();
    QWidget* w = Acou()->Get_SideViewWindow();
    QString opened;
    auto watch = [&opened] {
        // Notes the title of the dialog that the next double click opens and rejects it, as the
        // click cannot return before. opened is left empty if no dialog came up.
        QTimer::singleShot(0, [&opened] {
            QWidget* dlg = QApplication::activeModalWidget();
            opened = dlg != nullptr ? dlg->windowTitle() : QString();
            if (auto* d = qobject_cast<QDialog*>(dlg)) d->reject();
        });
    };
    watch();
    QTest::mouseDClick(w, Qt::LeftButton, {}, View()->SideToPixel({20, 1.5}));
    EXPECT_EQ(opened, QStringLiteral("SP Point"));

    const QPoint empty = View()->SideToPixel({30, 6});
    opened.clear();
    watch();
    QTest::mouseDClick(w, Qt::LeftButton, Qt::ControlModifier, empty);
    EXPECT_EQ(opened, QStringLiteral("Range"));

    View()->Set_xRange({5, 25});
    View()->UpdateGraphRange(false);
    opened.clear();
    QTest::mouseDClick(w, Qt::LeftButton, {}, View()->SideToPixel({15, 6}));
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_GE(View()->Get_xRange().max, 40 - 1e-6) << "a plain double click auto-ranges";
}

// Runs the link between points and curves both ways: tree to point, then point and rectangle to
// curves. Curves stand in the points' order, newest first, with the mean last, so the third flag
// is expected false each time.
TEST_F(TRangeFixture, APointAndItsSpectrumCurveAreSelectedTogether)
{
    Acou()->Create_NewPoint({10, 1.5});
    Acou()->Create_NewPoint({30, 1.5});   // the newest is the only one selected
    QApplication::processEvents();
    TWGraph_Curves* spectrum = Acou()->Get_Graph_Spectrum();
    TCurveDataListGraph* curves = spectrum->Get_zLCurveDataList();
    ASSERT_EQ(curves->Get_NumCurves(), 3) << "two points and their mean";
    auto selectedCurves = [&] {
        std::vector<bool> s;
        for (int32_t i = 0; i < curves->Get_NumCurves(); ++i) s.push_back(spectrum->Get_CurveSelected(curves->Get_Curve(i)));
        return s;
    };
    EXPECT_EQ(selectedCurves(), (std::vector<bool>{true, false, false}));

    // a curve chosen in the legend tree selects its point
    TWGTreeview* tree = Acou()->Get_Legend_SPPoint();
    QTreeWidgetItem* node = tree->CurveToNode(curves->Get_Curve(1));
    ASSERT_NE(node, nullptr);
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(Acou()->Get_SPPoints()[0].Selected);
    EXPECT_TRUE(Acou()->Get_SPPoints()[1].Selected);

    // a click on a point in the side view selects its curve
    QTest::mouseClick(Acou()->Get_SideViewWindow(), Qt::LeftButton, {}, View()->SideToPixel({30, 1.5}));
    QApplication::processEvents();
    EXPECT_EQ(selectedCurves(), (std::vector<bool>{true, false, false}));
    // and a rectangle over both selects both curves
    const QPoint a = View()->SideToPixel({10, 1.5}) - QPoint(10, 10), b = View()->SideToPixel({30, 1.5}) + QPoint(10, 10);
    QTest::mousePress(Acou()->Get_SideViewWindow(), Qt::LeftButton, {}, a);
    QTest::mouseRelease(Acou()->Get_SideViewWindow(), Qt::LeftButton, {}, b);
    QApplication::processEvents();
    EXPECT_EQ(selectedCurves(), (std::vector<bool>{true, true, false}));
}

TEST_F(TRangeFixture, TheSpectrumDisplayIsChosenAndKeptWithTheDialogState)
{
    Acou()->Create_NewPoint({20, 1.5});
    QComboBox* type = Acou()->Get_Combo_SPPType();
    ASSERT_EQ(type->count(), 3);
    EXPECT_EQ(type->currentText(), QStringLiteral("Curve 1/3 octave"));
    type->setCurrentIndex(type->findText(QStringLiteral("Bars octave")));
    TCurveDataListGraph* curves = Acou()->Get_Graph_Spectrum()->Get_zLCurveDataList();
    ASSERT_EQ(curves->Get_NumCurves(), 1);
    EXPECT_EQ(curves->Get_Curve(0)->Get_NumPoints(), 10) << "octaves 31.5 Hz ... 16 kHz";
    Form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    ASSERT_EQ(Form->result(), QDialog::Accepted);
    // The second form is given only Sys, so the choice has to travel through the state written
    // here.
    Form->Get_Param(*Sys, &Zones);
    TForm_LynArrayMain again(nullptr, Sys->Get_ProtoLynArray(), false);
    again.Set_Param(*Sys, &Systems, &Zones, &Venue, QString());
    EXPECT_EQ(again.Get_Acou()->Get_Combo_SPPType()->currentText(), QStringLiteral("Bars octave"));
    EXPECT_EQ(again.Get_Acou()->Get_SPPointsType(), hwsp_Oct1Bars);
}

// Follows the spectrum's visibility, which governs the drawing and hitting of the points but not
// their existence: hiding and showing leave the one microphone in place, and it is stored although
// hidden.
TEST_F(TRangeFixture, TheSpectrumIsShownOnRequestOrWithANewMicrophone)
{
    EXPECT_FALSE(Acou()->ShowSPPoints());
    EXPECT_FALSE(Acou()->Get_Legend_SPPoint()->isVisible());
    EXPECT_FALSE(Acou()->Get_Combo_SPPType()->isVisible());
    Acou()->Create_NewPoint({20, 1.5});
    EXPECT_TRUE(Acou()->ShowSPPoints());
    EXPECT_TRUE(Acou()->Get_Legend_SPPoint()->isVisible());

    // the side view's menu hides the spectrum: the point is then neither drawn nor hit
    auto choose = [&](const QString& aEntry) {
        QTimer::singleShot(0, [aEntry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions())
                if (a->text() == aEntry) a->trigger();
            // trigger() runs the action without closing the pop-up; it has to be closed for the
            // caller to go on.
            menu->close();
        });
        QWidget* w = Acou()->Get_SideViewWindow();
        Q_EMIT w->customContextMenuRequested(QPoint(20, 20));
        QApplication::processEvents();
    };
    choose(QStringLiteral("&Hide spectrum"));
    EXPECT_FALSE(Acou()->ShowSPPoints());
    EXPECT_FALSE(Acou()->Get_Legend_SPPoint()->isVisible());
    // A new point starts out selected, so a click on an empty spot first takes the selection off;
    // the click on the hidden point can then prove something.
    QTest::mouseClick(Acou()->Get_SideViewWindow(), Qt::LeftButton, {}, View()->SideToPixel({30, 6}));
    QTest::mouseClick(Acou()->Get_SideViewWindow(), Qt::LeftButton, {}, View()->SideToPixel({20, 1.5}));
    EXPECT_FALSE(Acou()->Get_SPPoints()[0].Selected) << "a hidden point is not hit";
    choose(QStringLiteral("&Show spectrum"));
    EXPECT_TRUE(Acou()->ShowSPPoints());
    ASSERT_EQ(Acou()->Get_SPPoints().size(), 1u) << "showing makes no point";
    // the picture on the clipboard is the side view as seen, the microphone on it
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(Acou()->Get_SideViewWindow(), Qt::LeftButton, {}, View()->SideToPixel({20, 1.5}));
    ASSERT_TRUE(Acou()->Get_SPPoints()[0].Selected) << "shown again, the point is hit: drawn filled";
    choose(QStringLiteral("&Copy as picture"));
    const QImage copied = QGuiApplication::clipboard()->image();
    // The picture is in device pixels: a view of 400 x 300 at a ratio of 2 gives 800 x 600.
    ASSERT_EQ(copied.size(), Acou()->Get_SideViewWindow()->size() * Acou()->devicePixelRatio());
    const QPoint mic = View()->SideToPixel({20, 1.5});
    EXPECT_NE(copied.pixel(mic), qRgb(255, 255, 255));

    // the choice is kept with the dialog state, and the side view's y-to-x ratio
    choose(QStringLiteral("&Hide spectrum"));
    View()->Set_yLin_xLin(2.5);
    EXPECT_EQ(View()->Get_yIsoGrid().yLin_xLin, 2.5) << "handed to the iso grid";
    Form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    ASSERT_EQ(Form->result(), QDialog::Accepted);
    Form->Get_Param(*Sys, &Zones);
    TForm_LynArrayMain again(nullptr, Sys->Get_ProtoLynArray(), false);
    again.Set_Param(*Sys, &Systems, &Zones, &Venue, QString());
    EXPECT_FALSE(again.Get_Acou()->ShowSPPoints());
    EXPECT_EQ(again.Get_Acou()->Get_SPPoints().size(), 1u);
    EXPECT_EQ(again.Get_Acou()->Get_SideView()->Get_yLin_xLin(), 2.5);
    // a stored ratio of 0 reads as 1
    again.Get_Acou()->Get_SideView()->Set_yLin_xLin(0);
    EXPECT_EQ(again.Get_Acou()->Get_SideView()->Get_yLin_xLin(), 1);
}
