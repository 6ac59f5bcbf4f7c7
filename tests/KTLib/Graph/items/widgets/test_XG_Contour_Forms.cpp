// The dialogs of the colour-map graph driven as a user drives them on a
// graph in its window, opened through the graph's own commands: the range
// dialog (typed values after a second, Enter at once, refused ranges with
// their message, the render level that follows the z maximum, periodic
// display refused on a logarithmic axis, the iso-grid question), the
// layout dialog (live changes, the outline switch, the aspect ratio, the
// colour map), the legends dialog and the data properties.

#include "XG_Contour_Layout_Form.h"
#include "XG_Contour_Legends_Form.h"
#include "XG_Contour_Property_Form.h"
#include "XG_Contour_Range_Form.h"

#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "XG_GraphStyles.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Contour.h"
#include "XG_Style_Contours.h"

#include "W_Strings.h"

#include "ContourGraphTestUtils.h"
#include "FieldTestUtils.h"
#include "ModalWindow.h"
#include "Platform/MsgBox.h"
#include "Platform/SysUtils.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

#include <gtest/gtest.h>

namespace contour_forms {

using namespace FieldTest;

/// Picks the item of a combo box as the user does.
void Choose(QComboBox* aCombo, int aIndex)
{
    // QComboBox emits activated only for a choice made by the user, so setCurrentIndex alone would
    // change the shown item without reaching a handler connected to that signal. The index is set
    // first, so the handler already finds the new current item when the signal is emitted by hand.
    aCombo->setCurrentIndex(aIndex);
    Q_EMIT aCombo->activated(aIndex);
}

/// The test field over a full circle: 36 rows at -180 .. 170 degrees of
/// spherical angle, which the graph can show periodically.
void FillFullCircleField(TWGraph_Contour& g)
{
    TDataPropRec props;
    props.Domain = dom_Freq;
    TCurveDataListGraph* L = g.CreateCurves(61, 36, props, false);
    // One curve per angle: k = 0 gives -180 degrees, k = 18 gives 0 and k = 35 gives 170. The row
    // at +180 is left out on purpose, as it would be the same direction as -180 and the circle
    // closes without it.
    for (int32_t k = 0; k < 36; ++k) {
        TCurveDataGraph* c = L->Get_Curve(k);
        c->ExtParam.CoordType = gcs_Spherical;
        c->ExtParam.AsYAxis = cpy_x2;
        c->Set_yAxisOrgValue(-180 + 10.0 * k);
        c->CopyYAxisToParam();
        for (int32_t i = 0; i < 61; ++i) {
            // The 61 points run from 0 to 100 with both ends included, since i = 60 gives exactly
            // 100. The literal 100.0 keeps the division in floating point.
            const double x = 100.0 * i / 60;
            // The level in dB is turned into an amplitude by 10^(L/20), so a level of -20 is
            // stored as 0.1. The angle goes in as half its absolute value, which folds the circle
            // onto 0 to 90: -180 gives 90, 0 gives 0 and 170 gives 85. The field is therefore
            // symmetrical about 0 degrees and meets itself without a jump at the seam.
            c->Point_Add(x, std::pow(10.0, ContourTestLevel(x, std::fabs(-180 + 10.0 * k) / 2) / 20), 0);
        }
    }
    // Runs once all curves have their points and y values; the points hold amplitudes, and the
    // Bode type set afterwards makes the graph treat them as levels.
    L->Check_Curves();
    g.Set_zBodeType(btLevel);
}

/// A colour-map graph of levels in its window, with the dialogs installed.
struct TContourDialogsWindow
{
    // Brings up a complete graph for one test. The message log is emptied and the dialog hooks are
    // saved before the contour dialogs are installed, the field is filled while the graph is still
    // a plain object, and only then does the window take it over and show it. With aFullCircle the
    // field covers -180 to 170 degrees, which periodic display needs.
    explicit TContourDialogsWindow(bool aFullCircle = false)
    {
        EnsureTestApp<QApplication>();
        InitializeGraphUtils();
        HeadlessMsgBox::Clear();
        // Must come before InstallContourDialogs: the hooks are global to the process, and a copy
        // taken later would hold the contour dialogs themselves, leaving the destructor nothing
        // older to put back.
        FSavedHooks = GraphMarkerDialogs();
        InstallContourDialogs();
        auto owner = std::make_unique<TWGraph_Contour>();
        // The plain pointer is taken while owner still holds the graph; after the move into the
        // window below, owner is empty and this is the way the tests reach the graph.
        Graph = owner.get();
        Graph->FShowContourLevelLegend = true;
        Graph->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Distance"), ut_Distance);
        Graph->Set_LegendStrUnits(gar_yAxis, QStringLiteral("Angle"), ut_Degree);
        Graph->Set_LegendStr(gar_zAxis, QStringLiteral("SPL"));
        if (aFullCircle)
            FillFullCircleField(*Graph);
        else
            FillContourTestField(*Graph, 61, 37);
        Window = std::make_unique<TWGraph_BaseWidget>(std::move(owner));
        Window->resize(800, 500);
        Window->show();
        // Showing a window only queues its resize and paint events. Several rounds are run because
        // handling one event can post further ones, and the graph should have its real size before
        // it is updated.
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        Graph->UpdateGraph(GraphAxesAll);
        // The z range is fixed after the update over all axes and applied with an empty axis set,
        // so the tests start from a known maximum of 0 and minimum of -30.
        Graph->Set_zRange({-30, 0});
        Graph->UpdateGraph(TGraphAxisSet{});
    }
    ~TContourDialogsWindow()
    {
        // The destructor body runs before the members are destroyed, so the hooks are back in
        // place and the log is empty while the window and its graph still exist. The next test
        // then starts without messages or hooks from this one.
        GraphMarkerDialogs() = FSavedHooks;
        HeadlessMsgBox::Clear();
    }

    /// Runs aOpen, which shows a modal dialog of type T, and aDrive on it;
    /// the dialog is closed afterwards unless aDrive closed it.
    template <class T> void Drive(const std::function<void()>& aOpen, const std::function<void(T&)>& aDrive)
    {
        // The watcher has to be registered before aOpen, because a modal dialog runs its own event
        // loop and aOpen returns only once the dialog is closed. The callback works inside that
        // loop, while seen and aDrive are still alive in this frame. If no dialog of type T
        // appears, seen stays false and the expectation at the end fails.
        bool seen = false;
        WhenModalShows(
            [&](QWidget* w) {
                auto* f = dynamic_cast<T*>(w);
                // Another modal widget, or the right dialog before it is visible, is answered with
                // false and left undriven.
                if (f == nullptr || !f->isVisible()) return false;
                seen = true;
                aDrive(*f);
                // A failed ASSERT inside aDrive returns from that lambda only, so control still
                // arrives here and the dialog is closed; otherwise aOpen would never return and
                // the test would hang. A drive that pressed OK or Cancel has already hidden the
                // dialog and skips this.
                if (f->isVisible()) f->reject();
                return true;
            },
            [] { return QApplication::activeModalWidget(); });
        aOpen();
        EXPECT_TRUE(seen);
    }
    void DriveRange(TGraphAxisTypes aAxis, const std::function<void(TForm_ContourRange&)>& aDrive)
    {
        Drive<TForm_ContourRange>([&] { Graph->Execute_Range(aAxis); }, aDrive);
    }
    void DriveLayout(TGraphAxisTypes aAxis, const std::function<void(TForm_ContourLayout&)>& aDrive)
    {
        Drive<TForm_ContourLayout>([&] { Graph->Execute_Layout(aAxis); }, aDrive);
    }

    // Not owned: the graph belongs to Window and must not be used after it is gone.
    TWGraph_Contour* Graph;
    std::unique_ptr<TWGraph_BaseWidget> Window;
    // The hooks as they were before this window installed its own; written back by the destructor.
    TGraphMarkerDialogs FSavedHooks;
};

} // namespace contour_forms

using namespace contour_forms;

TEST(ContourRangeDialog, TypedRangesApplyAfterASecondOrOnEnterAndBadOnesNever)
{
    TContourDialogsWindow t;
    t.DriveRange(gar_xAxis, [&](TForm_ContourRange& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Contour range"));
        EXPECT_EQ(f.PageControl->currentIndex(), 0);
        EXPECT_DOUBLE_EQ(Value(f.XPage.NEd_Max), t.Graph->Get_xRange().max);
        Screenshot(&f, QStringLiteral("contour_range_x"));
        ScreenshotPages(&f, f.PageControl, QStringLiteral("contour_range_page"));

        // typed: nothing at once, the range a second after the last key
        const double xMin = t.Graph->Get_xRange().min;
        TypeInto(f.XPage.NEd_Max, QStringLiteral("80"));
        // Started after the typing, so it measures slightly less than the time since the last key.
        // That is why the check below accepts 900 ms for a pause of one second, while the early
        // look at 300 ms is skipped if the machine needed 700 ms or more to get there.
        QElapsedTimer sinceTyped;
        sinceTyped.start();
        RunEventsFor(300);
        // a machine too busy to run the events within most of the pause shows nothing here
        if (sinceTyped.elapsed() < 700) { EXPECT_NE(t.Graph->Get_xRange().max, 80); }
        EXPECT_TRUE(RunEventsUntil([&] { return t.Graph->Get_xRange().max == 80; })) << "never applied";
        EXPECT_GE(sinceTyped.elapsed(), 900) << "applied before a second had passed";
        EXPECT_DOUBLE_EQ(t.Graph->Get_xRange().min, xMin);
        EXPECT_TRUE(f.XPage.Label_Range->text().startsWith(QStringLiteral("Range = ")))
            << f.XPage.Label_Range->text().toStdString();

        // with shifting the minimum follows the maximum, keeping the span
        f.XPage.Check_Shift->click();
        EXPECT_TRUE(t.Graph->Get_RangeShifting(gar_xAxis));
        TypeInto(f.XPage.NEd_Max, QStringLiteral("90"));
        PressEnter(f.XPage.NEd_Max);
        EXPECT_DOUBLE_EQ(t.Graph->Get_xRange().max, 90);
        // The maximum went from 80 to 90, so the minimum has to move by the same 10. Enter applies
        // the value within the call, which is why no waiting is needed here, unlike for the typed
        // 80 above.
        EXPECT_DOUBLE_EQ(t.Graph->Get_xRange().min, xMin + 10);
        EXPECT_DOUBLE_EQ(Value(f.XPage.NEd_Min), xMin + 10);
        f.XPage.Check_Shift->click();

        // a y minimum above the maximum: refused with the message, the graph as it was
        f.PageControl->setCurrentIndex(1);
        const TMinMaxRec y = t.Graph->Get_yRange();
        TypeInto(f.YPage.NEd_Min, QString::number(y.max + 10));
        PressEnter(f.YPage.NEd_Min);
        EXPECT_TRUE(f.StatusPane_Err->text().contains(QStringLiteral("Range problem"))) << f.StatusPane_Err->text().toStdString();
        EXPECT_EQ(t.Graph->Get_yRange().min, y.min);
        EXPECT_EQ(t.Graph->Get_yRange().max, y.max);
        // a number beyond the edit's limits never reaches the graph either
        TypeInto(f.YPage.NEd_Min, QString::number(y.min));
        // The minimum was put back to its valid value just before, so the maximum is the only
        // thing left to refuse and the message must change from the range problem to the limit of
        // the edit.
        TypeInto(f.YPage.NEd_Max, QStringLiteral("2000000000000000"));
        PressEnter(f.YPage.NEd_Max);
        EXPECT_TRUE(f.StatusPane_Err->text().contains(QStringLiteral("out of range")))
            << f.StatusPane_Err->text().toStdString();
        EXPECT_EQ(t.Graph->Get_yRange().max, y.max);
        Screenshot(&f, QStringLiteral("contour_range_y_error"));
    });
}

TEST(ContourRangeDialog, SiblingBoxesPassRangesOnAndAreRememberedBetweenOpenings)
{
    TContourDialogsWindow t;
    // Two separate records, one per callback, show which listeners a change reached and how often.
    // They are declared outside the drives so that the callbacks can fill them while the dialog
    // runs.
    std::vector<TGraphRangeTypes> toSiblings, notified;
    t.Graph->FOnRangeSetForSibling = [&](void*, TGraphRangeTypes r) { toSiblings.push_back(r); };
    t.Graph->FOnRangeSet = [&](void*, TGraphRangeTypes r) { notified.push_back(r); };
    t.DriveRange(gar_xAxis, [&](TForm_ContourRange& f) {
        ASSERT_TRUE(f.XPage.Check_LockSibling->isVisibleTo(&f));
        EXPECT_FALSE(f.XPage.Check_LockSibling->isChecked()) << "unchecked at the first opening";
        // a range typed without the box reaches the graph's listeners only
        TypeInto(f.XPage.NEd_Max, QStringLiteral("70"));
        PressEnter(f.XPage.NEd_Max);
        EXPECT_EQ(notified, std::vector<TGraphRangeTypes>{grt_xAxisRange});
        EXPECT_TRUE(toSiblings.empty());
        // checking the box passes the range on at once, and every later change
        f.XPage.Check_LockSibling->click();
        EXPECT_EQ(toSiblings, std::vector<TGraphRangeTypes>{grt_xAxisRange});
        TypeInto(f.XPage.NEd_Max, QStringLiteral("60"));
        PressEnter(f.XPage.NEd_Max);
        // One entry came from checking the box and one from typing 60, so a count of 2 also proves
        // that a single Enter does not pass the range on twice.
        EXPECT_EQ(toSiblings.size(), 2u);
    });
    t.DriveRange(gar_xAxis, [&](TForm_ContourRange& f) {
        EXPECT_TRUE(f.XPage.Check_LockSibling->isChecked()) << "the state of the last opening";
        EXPECT_FALSE(f.YPage.Check_LockSibling->isChecked());
        // Unchecked again, so the state that the dialog remembers ends as it began.
        f.XPage.Check_LockSibling->click();
    });
}

TEST(ContourRangeDialog, RenderLevelBelowValueFollowsTheZMaximum)
{
    TContourDialogsWindow t;
    t.DriveRange(gar_zAxis, [&](TForm_ContourRange& f) {
        EXPECT_EQ(f.PageControl->currentIndex(), 2);
        EXPECT_FALSE(f.NEd_RenderLevel->isVisibleTo(&f)) << "hidden while all levels show";
        Choose(f.Combo_RenderLevelType, 1);
        EXPECT_EQ(t.Graph->Get_zContourRenderLevel().RenderLevelType, crl_BelowValue);
        EXPECT_TRUE(f.NEd_RenderLevel->isVisibleTo(&f));
        TypeInto(f.NEd_RenderLevel, QStringLiteral("-12"));
        PressEnter(f.NEd_RenderLevel);
        EXPECT_DOUBLE_EQ(t.Graph->Get_zContourRenderLevel().Value, -12);

        // The window starts with a z maximum of 0. Raising it to 6 moves the render level from -12
        // to -6, so the level keeps its distance of 12 below the maximum. Both the graph and the
        // edit must show the shifted value.
        const double zMax = t.Graph->Get_zRange().max;
        TypeInto(f.NEd_zMax, QString::number(zMax + 6));
        PressEnter(f.NEd_zMax);
        EXPECT_DOUBLE_EQ(t.Graph->Get_zRange().max, zMax + 6);
        EXPECT_DOUBLE_EQ(t.Graph->Get_zContourRenderLevel().Value, -6);
        EXPECT_DOUBLE_EQ(Value(f.NEd_RenderLevel), -6);

        // below a difference to the maximum: the value is a distance, stored unsigned
        Choose(f.Combo_RenderLevelType, 2);
        TypeInto(f.NEd_RenderLevel, QStringLiteral("-9"));
        PressEnter(f.NEd_RenderLevel);
        EXPECT_DOUBLE_EQ(t.Graph->Get_zContourRenderLevel().Value, 9);
        EXPECT_DOUBLE_EQ(Value(f.NEd_RenderLevel), 9);
        // and the z maximum no longer moves it
        TypeInto(f.NEd_zMax, QString::number(zMax));
        PressEnter(f.NEd_zMax);
        EXPECT_DOUBLE_EQ(t.Graph->Get_zContourRenderLevel().Value, 9);
        Screenshot(&f, QStringLiteral("contour_range_z"));
    });
}

TEST(ContourRangeDialog, ValueKindsKeepTheirOwnRenderLevels)
{
    TContourDialogsWindow t;
    t.DriveRange(gar_zAxis, [&](TForm_ContourRange& f) {
        Choose(f.Combo_RenderLevelType, 1);
        TypeInto(f.NEd_RenderLevel, QStringLiteral("-12"));
        PressEnter(f.NEd_RenderLevel);
        // The items are looked up by the value they carry, not by a fixed position, so the test
        // survives a reordering of the list. The assertions stop it if a kind is missing, before a
        // bad index is chosen.
        const int real = f.Combo_zBodeType->Items().IndexOfObject(btReal);
        const int level = f.Combo_zBodeType->Items().IndexOfObject(btLevel);
        ASSERT_GE(real, 0);
        ASSERT_GE(level, 0);
        Choose(f.Combo_zBodeType, real);
        EXPECT_EQ(t.Graph->Get_zBodeType(), btReal);
        EXPECT_EQ(f.Combo_RenderLevelType->currentIndex(), 0) << "the real values show all levels";
        EXPECT_FALSE(f.NEd_RenderLevel->isVisibleTo(&f));
        // Going back to levels must bring back both the type and the -12 set before the switch,
        // although the real values showed all levels in between. This proves that the settings are
        // stored per kind and not reset by a change.
        Choose(f.Combo_zBodeType, level);
        EXPECT_EQ(f.Combo_RenderLevelType->currentIndex(), 1);
        EXPECT_DOUBLE_EQ(Value(f.NEd_RenderLevel), -12);
    });
}

TEST(ContourRangeDialog, DateRangesInTheWrongOrderAreRefused)
{
    TContourDialogsWindow t;
    // The axis type is set before the dialog opens, so the y page comes up with date edits in
    // place of the number edits. The range values are day numbers, converted in UTC so that the
    // local time zone cannot shift the date by a day.
    t.Graph->Set_yAxisType(dat_Date);
    t.Graph->Set_yRange({45000, 45030});
    t.Graph->UpdateGraph(TGraphAxisSet{});
    t.DriveRange(gar_yAxis, [&](TForm_ContourRange& f) {
        ASSERT_TRUE(f.YPage.DateEdit_Min->isVisibleTo(&f));
        EXPECT_FALSE(f.YPage.NEd_Min->isVisibleTo(&f));
        EXPECT_EQ(f.YPage.DateEdit_Max->date(), DateTimeToQDateTime(45030, Qt::UTC).date());
        Screenshot(&f, QStringLiteral("contour_range_y_dates"));
        // Keyboard focus is given only within the active window, so the dialog is activated first,
        // and the focus is waited for because it may arrive through later events.
        QApplication::setActiveWindow(&f);
        f.YPage.DateEdit_Min->setFocus();
        ASSERT_TRUE(RunEventsUntil([&] { return f.YPage.DateEdit_Min->hasFocus(); }));
        // a minimum after the maximum: the message, the range as it was
        f.YPage.DateEdit_Min->setDate(f.YPage.DateEdit_Max->date().addDays(5));
        EXPECT_TRUE(RunEventsUntil([&] { return !f.StatusPane_Err->text().isEmpty(); }));
        EXPECT_EQ(f.StatusPane_Err->text(), QStringLiteral("Please check range"));
        EXPECT_DOUBLE_EQ(t.Graph->Get_yRange().min, 45000);
        // a good one is taken, its time of day kept
        f.YPage.DateEdit_Min->setDate(DateTimeToQDateTime(45010, Qt::UTC).date());
        // The starting values are whole days, so the exact comparison with 45010 holds only if the
        // time of day stays at zero.
        EXPECT_TRUE(RunEventsUntil([&] { return t.Graph->Get_yRange().min == 45010; }));
        EXPECT_DOUBLE_EQ(t.Graph->Get_yRange().max, 45030);
    });
}

TEST(ContourRangeDialog, PeriodicDisplayIsRefusedOnALogarithmicAxis)
{
    TContourDialogsWindow t(true);
    ASSERT_TRUE(t.Graph->CanPeriodic()) << "the field should allow periodic display";
    t.DriveRange(gar_yAxis, [&](TForm_ContourRange& f) {
        ASSERT_TRUE(f.YPage.Check_IsPeriodic->isVisibleTo(&f));
        ASSERT_TRUE(f.YPage.Check_IsPeriodic->isEnabled());
        // the axis turned logarithmic behind the dialog's back
        t.Graph->Set_yAxisType(dat_log);
        f.YPage.Check_IsPeriodic->click();
        const auto log = HeadlessMsgBox::Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].Text, QStringLiteral("Periodic only possible for linear axis-type"));
        EXPECT_EQ(log[0].Type, mtError);
        EXPECT_FALSE(f.YPage.Check_IsPeriodic->isChecked());
        EXPECT_FALSE(t.Graph->Get_IsPeriodic());

        // on the linear axis it is taken
        t.Graph->Set_yAxisType(dat_lin);
        f.YPage.Check_IsPeriodic->click();
        EXPECT_TRUE(t.Graph->Get_IsPeriodic());
        // Still the one message from the refused click, so the accepted click raised none.
        EXPECT_EQ(HeadlessMsgBox::Log().size(), 1u);
        // choosing a logarithmic type in the dialog ends it and disables the box
        Choose(f.YPage.Combo_AxisType, f.YPage.Combo_AxisType->Items().IndexOfObject(dat_log));
        EXPECT_TRUE(IsAxisLog(t.Graph->Get_yAxisType())) << "the axis takes the logarithm of the range's sign";
        EXPECT_FALSE(t.Graph->Get_IsPeriodic());
        EXPECT_FALSE(f.YPage.Check_IsPeriodic->isChecked());
        EXPECT_FALSE(f.YPage.Check_IsPeriodic->isEnabled());
    });
}

TEST(ContourRangeDialog, IsoGridUnderAspectRatioSizingAsksFirst)
{
    // One row per answer to the question: what the user presses, and the iso mode and sizing the
    // graph must have afterwards.
    struct TCase
    {
        const char* Name;
        int32_t Answer;
        TGraphIsoModeTypes Mode;
        TGraphSizingTypes Sizing;
    };
    const TCase cases[] = {
        {"cancel leaves the grid off", mrCancel, ism_off, gsz_AspectRatio},
        {"yes switches to window sizing", mrYes, ism_max, gsz_Window},
        {"no keeps the sizing", mrNo, ism_max, gsz_AspectRatio},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new window for each case resets the graph and, through its constructor, empties the
        // message log. Without that the expected single message would fail from the second case
        // on.
        TContourDialogsWindow t;
        t.Graph->StyleGrid().SizingType = gsz_AspectRatio;
        t.Graph->StyleGrid().AspectRatio = 0.8;
        t.DriveRange(gar_yAxis, [&](TForm_ContourRange& f) {
            EXPECT_FALSE(f.YPage.NEd_Iso->isVisibleTo(&f));
            // The answer has to be queued before the choice, since the question is asked and
            // answered while Choose is still running.
            HeadlessMsgBox::QueueAnswer(c.Answer);
            Choose(f.YPage.Combo_IsoMode, 1);
            const auto log = HeadlessMsgBox::Log();
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].Buttons, mbYesNoCancel);
            EXPECT_TRUE(log[0].Text.endsWith(QStringLiteral("\nDo you want to switch to Window-Sizing?")));
            EXPECT_EQ(t.Graph->Get_yIsoGrid().Mode, c.Mode);
            EXPECT_EQ(t.Graph->StyleGrid().SizingType, c.Sizing);
            // The combo must show the mode the graph really has. After a cancel it has to jump
            // back from the chosen entry to the one for off, although the user had already picked
            // another.
            EXPECT_EQ(f.YPage.Combo_IsoMode->currentIndex(), static_cast<int>(c.Mode));
            const bool on = c.Mode != ism_off;
            EXPECT_EQ(f.YPage.NEd_Iso->isVisibleTo(&f), on);
            // While the iso grid is on, shifting and the full range are not offered; after a
            // cancel both must still be available.
            EXPECT_EQ(f.YPage.Check_Shift->isEnabled(), !on);
            EXPECT_EQ(f.YPage.Button_Full->isEnabled(), !on);
            if (on)
                Screenshot(&f, c.Sizing == gsz_Window ? QStringLiteral("contour_range_y_iso_window")
                                                      : QStringLiteral("contour_range_y_iso"));
        });
    }
}

TEST(ContourRangeDialog, LayoutButtonShowsTheLayoutBesideOnTheAxisTab)
{
    TContourDialogsWindow t;
    t.DriveRange(gar_zAxis, [&](TForm_ContourRange& f) {
        f.Button_Layout->click();
        TForm_ContourLayout* layout = f.LayoutForm();
        // The layout opens beside the range dialog, and the click does not wait for it to close,
        // so its appearance is awaited here while the range dialog stays open.
        ASSERT_TRUE(RunEventsUntil([&] { return layout->isVisible(); }));
        EXPECT_EQ(layout->PageControl->tabText(layout->PageControl->currentIndex()), QStringLiteral("z-Axis"));
        // its Close only hides it; the range dialog keeps it
        layout->DialogButtons->button(QDialogButtonBox::Cancel)->click();
        EXPECT_FALSE(layout->isVisible());
        EXPECT_TRUE(f.isVisible());
    });
}

TEST(ContourLayoutDialog, ChangesApplyLiveAndTheOutlineSwitchFollowsTheContourType)
{
    TContourDialogsWindow t;
    t.DriveLayout(gar_DontCare, [&](TForm_ContourLayout& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Contour Layout"));
        // A reference into the graph's own layout style, so each expectation reads what the click
        // just wrote, with the dialog still open and nothing confirmed.
        TStyleContours& contours = *t.Graph->Get_LayoutStyle().FContours;
        f.PageControl->setCurrentIndex(6);
        // The doubled ampersand is Qt's way to show a single one; alone it would mark a shortcut
        // key.
        EXPECT_EQ(f.Check_OutlineBW->text(), QStringLiteral("Outlines black && white"));
        EXPECT_FALSE(f.Check_OutlineBW->isEnabled());
        f.Radio_ContourType[con_OutlinesOnly]->click();
        EXPECT_EQ(contours.FContourType, con_OutlinesOnly);
        EXPECT_TRUE(f.Check_OutlineBW->isEnabled());
        f.Check_OutlineBW->click();
        EXPECT_TRUE(contours.FContourOutlineBW);
        Screenshot(&f, QStringLiteral("contour_layout_contours"));
        ScreenshotPages(&f, f.PageControl, QStringLiteral("contour_layout_page"));
        f.Radio_ContourType[con_ColorsOutlines]->click();
        EXPECT_EQ(contours.FContourType, con_ColorsOutlines);
        EXPECT_FALSE(f.Check_OutlineBW->isEnabled());
        EXPECT_TRUE(contours.FContourOutlineBW) << "the switch keeps its state while disabled";

        // decimals of the z legend, the text with its mark kept
        const QString zLegend = t.Graph->Get_LegendFormat(gar_zAxis, false).LegendStr;
        f.Spinner_zDecimals->setValue(3);
        EXPECT_EQ(t.Graph->Get_LegendFormat(gar_zAxis, true).DeciUnits.D, 3);
        EXPECT_EQ(t.Graph->Get_LegendFormat(gar_zAxis, false).LegendStr, zLegend);

        // markers hidden and shown again
        f.Check_ShowMarkers->click();
        EXPECT_TRUE(t.Graph->Get_HideMarkers());
        f.Check_ShowMarkers->click();
        EXPECT_FALSE(t.Graph->Get_HideMarkers());
    });
}

TEST(ContourLayoutDialog, AspectRatioAppliesOnlyWithAspectSizing)
{
    TContourDialogsWindow t;
    // Both values are set before the dialog opens, so it starts with the ratio edit disabled. The
    // 0.5 differs from the typed 1.5, which makes an early or missing change visible.
    t.Graph->StyleGrid().SizingType = gsz_Window;
    t.Graph->StyleGrid().AspectRatio = 0.5;
    t.DriveLayout(gar_DontCare, [&](TForm_ContourLayout& f) {
        f.PageControl->setCurrentIndex(0);
        EXPECT_FALSE(f.NEd_AspectRatio->isEnabled()) << "disabled with window sizing";
        f.Radio_SizingAspect->click();
        EXPECT_EQ(t.Graph->StyleGrid().SizingType, gsz_AspectRatio);
        ASSERT_TRUE(f.NEd_AspectRatio->isEnabled());
        TypeInto(f.NEd_AspectRatio, QStringLiteral("1.5"));
        QElapsedTimer sinceTyped;
        sinceTyped.start();
        RunEventsFor(300);
        // a machine too busy to run the events within most of the pause shows nothing here
        if (sinceTyped.elapsed() < 700) { EXPECT_DOUBLE_EQ(t.Graph->StyleGrid().AspectRatio, 0.5); }
        EXPECT_TRUE(RunEventsUntil([&] { return t.Graph->StyleGrid().AspectRatio == 1.5; })) << "never applied";
        // outside the limits: the message, the ratio as it was
        TypeInto(f.NEd_AspectRatio, QStringLiteral("20"));
        PressEnter(f.NEd_AspectRatio);
        EXPECT_FALSE(f.Label_Err->text().isEmpty());
        EXPECT_DOUBLE_EQ(t.Graph->StyleGrid().AspectRatio, 1.5);
        Screenshot(&f, QStringLiteral("contour_layout_grid"));
    });
}

TEST(ContourLayoutDialog, SelectingAColourMapGivesItToTheGraph)
{
    TContourDialogsWindow t;
    t.DriveLayout(gar_DontCare, [&](TForm_ContourLayout& f) {
        f.PageControl->setCurrentIndex(5);
        // Stays -1 if no entry starts with Gray, and the assertion then ends the test before a row
        // is selected; with several matches the last one is used.
        int gray = -1;
        for (int i = 0; i < f.Listbox_Colors->count(); ++i)
            if (f.Listbox_Colors->item(i)->text().startsWith(QStringLiteral("Gray"))) gray = i;
        ASSERT_GE(gray, 0);
        // a header row carries no map: nothing to select
        f.Listbox_Colors->setCurrentRow(0);
        EXPECT_FALSE(f.Button_Select->isEnabled());
        f.Listbox_Colors->setCurrentRow(gray);
        ASSERT_TRUE(f.Button_Select->isEnabled());
        f.Button_Select->click();
        EXPECT_TRUE(t.Graph->Get_ContourColor().Get_MapName().startsWith(QStringLiteral("Gray")));
        EXPECT_TRUE(
            t.Graph->Get_LayoutStyle().FContours->FColorSelected->Get_MapName().startsWith(QStringLiteral("Gray")));
        Screenshot(&f, QStringLiteral("contour_layout_colors"));
    });
    // without an axis it opens on the tab left last; an axis picks its own tab
    t.DriveLayout(gar_DontCare, [&](TForm_ContourLayout& f) { EXPECT_EQ(f.PageControl->currentIndex(), 5); });
    t.DriveLayout(gar_yAxis, [&](TForm_ContourLayout& f) {
        EXPECT_EQ(f.PageControl->tabText(f.PageControl->currentIndex()), QStringLiteral("y-Axis"));
    });
}

TEST(ContourLegendsDialog, ShowsTheLevelNoteAndWritesLegendsOnOk)
{
    struct TCase
    {
        const char* Name;
        TBodeTypes BodeType;
        bool Note;
    };
    const TCase cases[] = {{"level", btLevel, true}, {"real", btReal, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TContourDialogsWindow t;
        // Set before the dialog opens, because the note depends on the Bode type: it is shown for
        // levels and hidden for real values. Its text is the same in both cases, only the
        // visibility differs.
        t.Graph->Set_zBodeType(c.BodeType);
        t.Drive<TForm_ContourLegends>([&] { t.Graph->Execute_EditLegends(glt_zAxis); },
                                      [&](TForm_ContourLegends& f) {
                                          EXPECT_EQ(f.windowTitle(), QStringLiteral("Edit Legends"));
                                          EXPECT_EQ(f.PageControl->currentIndex(), 3);
                                          EXPECT_EQ(f.Label_dBLevelHint->isVisibleTo(&f), c.Note);
                                          EXPECT_EQ(f.Label_dBLevelHint->text(),
                                                    QStringLiteral("Note: Currently the fundamental unit is not "
                                                                   "visible because Bode-Type is set to dB-Level."));
                                          EXPECT_EQ(f.Edit_zLegend->text(), QStringLiteral("SPL"));
                                          EXPECT_FALSE(f.PageControl->isTabVisible(0)) << "no caption host";
                                          if (c.Note) {
                                              // active first: the z legend then gets its focus back from
                                              // the page change, never from an activation coming later
                                              ActivateForShot(&f);
                                              ScreenshotPages(&f, f.PageControl, QStringLiteral("contour_legends_page"));
                                          }
                                          // The blanks around the word are there to be trimmed:
                                          // the graph must end up with just Level. The x legend is
                                          // changed on a page that was not the one opened, so OK
                                          // has to write all pages and not only the current one.
                                          f.Edit_zLegend->setText(QStringLiteral("  Level  "));
                                          f.Edit_xLegend->setText(QStringLiteral("Range"));
                                          f.DialogButtons->button(QDialogButtonBox::Ok)->click();
                                      });
        EXPECT_EQ(t.Graph->Get_LegendStr(gar_zAxis), QStringLiteral("Level"));
        EXPECT_EQ(t.Graph->Get_LegendStr(gar_xAxis), QStringLiteral("Range"));
        // Changing the legend text must not touch the unit given to the axis when the window was
        // built.
        EXPECT_EQ(t.Graph->Get_Units(gar_xAxis, btReal), ut_Distance);
    }
}

TEST(ContourLegendsDialog, CancelLeavesTheGraphAndAutoNamesTheQuantity)
{
    TContourDialogsWindow t;
    t.Drive<TForm_ContourLegends>([&] { t.Graph->Execute_EditLegends(glt_xAxis); }, [&](TForm_ContourLegends& f) {
        EXPECT_EQ(f.PageControl->currentIndex(), 1);
        // The button fills the edit with a name derived from the unit selected in the combo. That
        // text and the changed y legend live in the dialog only, so after Cancel the graph must
        // still have the Distance and Angle set by the window's constructor.
        f.Button_xFillLegend->click();
        EXPECT_EQ(f.Edit_xLegend->text(), FillLegendFromUnitTypeCombo(f.Combo_xUnits->Items()));
        EXPECT_FALSE(f.Edit_xLegend->text().isEmpty());
        f.Edit_yLegend->setText(QStringLiteral("changed"));
        f.DialogButtons->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(t.Graph->Get_LegendStr(gar_xAxis), QStringLiteral("Distance"));
    EXPECT_EQ(t.Graph->Get_LegendStr(gar_yAxis), QStringLiteral("Angle"));
}

TEST(ContourPropertyDialog, ShowsOriginHistoryDataAndTheIntegralsNote)
{
    TContourDialogsWindow t;
    t.Drive<TForm_ContourProperty>([&] { t.Graph->Execute_GraphProperty(-1, -1); }, [&](TForm_ContourProperty& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Contour Data Properties"));
        ASSERT_EQ(f.PageControl->count(), 4);
        EXPECT_EQ(f.PageControl->tabText(3), QStringLiteral("Integrals"));
        EXPECT_EQ(f.Memo_Int->toPlainText(), QStringLiteral("Sorry, not yet implemented"));
        EXPECT_TRUE(f.Memo_History->toPlainText().startsWith(QStringLiteral("Process history\n\n")));
        const QStringList data = f.Memo_Data->toPlainText().split(QLatin1Char('\n'));
        // Guards the index from the end used below: with fewer lines, data.size() - 2 could point
        // before the first one.
        ASSERT_GE(data.size(), 5);
        EXPECT_EQ(data[0], QStringLiteral("Data properties"));
        EXPECT_TRUE(data.contains(QStringLiteral("View")));
        EXPECT_EQ(data[data.size() - 2], QStringLiteral("  Bode type = ") + BodeTypeName(btLevel));
        EXPECT_TRUE(data.last().startsWith(QStringLiteral("  Units = "))) << data.last().toStdString();
        f.PageControl->setCurrentIndex(2);
        Screenshot(&f, QStringLiteral("contour_property_data"));
        // Has to be the last page change of this drive, since the second opening is expected to
        // start on the page that was current when the dialog closed.
        f.PageControl->setCurrentIndex(3);
    });
    // the page left last opens the next time
    t.Drive<TForm_ContourProperty>([&] { t.Graph->Execute_GraphProperty(-1, -1); },
                                   [&](TForm_ContourProperty& f) { EXPECT_EQ(f.PageControl->currentIndex(), 3); });
}
