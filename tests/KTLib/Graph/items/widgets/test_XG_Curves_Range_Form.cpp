// The "Graph range" dialog driven on a curve graph window through the
// graph's range command: typed ranges with and without shifting (the span,
// or the ratio on logarithmic axes, kept), refused entries that never reach
// the graph, the lock of both ordinates, the Bode type that turns an
// ordinate logarithmic, the iso grid with its sizing question, the default
// range of an empty ordinate, the polar page, the maximizing and undo
// buttons and the layout dialog it owns.

#include "XG_Curves_Range_Form.h"

#include "WI_Ctrls_ComboWidgets.h"
#include "XG_Curves_Layout_Form.h"
#include "XG_Graph_Axis.h"

#include "CurvesDialogTestUtils.h"
#include "Screenshot.h"

#include <QSpinBox>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace CurvesDialogTest;

namespace {

// Execute_Range is passed as a callback, so that Drive can call it itself and run aDrive on the
// dialog this opens. aAxis decides which page comes up first.
void DriveRange(TCurvesDialogWindow& t, TGraphAxisTypes aAxis, const std::function<void(TForm_CurvesRange&)>& aDrive)
{
    t.Drive<TForm_CurvesRange>([&] { t.Graph->Execute_Range(aAxis); }, aDrive);
}

/// Chooses the item that carries aObject, as a user picks it from the list.
void PickObject(TKTCustomComboBox* aCombo, int32_t aObject)
{
    // The search goes by the attached object, not the position, because the list offered can
    // change with the state of the dialog, as the axis types do with the Bode type.
    const TKTComboItems& items = aCombo->Items();
    for (int32_t i = 0; i < items.Count(); ++i)
        if (items.Object(i) == aObject) {
            // The first match wins, and the loop is left at once since the selection may trigger
            // handlers that change the dialog.
            aCombo->setCurrentIndex(i);
            return;
        }
    // This failure doesn't stop the test: the combo keeps its selection and the caller goes on.
    ADD_FAILURE() << "no item of object " << aObject;
}

// Looks without selecting, so no change handler runs. An empty list gives false.
bool HasObject(const TKTCustomComboBox* aCombo, int32_t aObject)
{
    for (int32_t i = 0; i < aCombo->Items().Count(); ++i)
        if (aCombo->Items().Object(i) == aObject) return true;
    return false;
}

} // namespace

TEST(CurvesRangeDialog, ShiftedRangesKeepTheirSpanOrRatio)
{
    struct TCase
    {
        const char* Name;
        TAxisTypes AxisType;
        TMinMaxRec Range;
        double NewMax, ExpectedMin;
    };
    // Linear: the span is 10000 - 0 = 10000, so a maximum of 15000 gives the minimum 5000.
    // Logarithmic: the ratio is 20000 / 20 = 1000, so 40000 gives 40.
    const TCase cases[] = {
        {"linear: the span stays", dat_lin, {0, 10000}, 15000, 5000},
        {"logarithmic: the ratio stays", dat_log, {20, 20000}, 40000, 40},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // A fresh window per case keeps range, axis type and notifications of one case out of the
        // next.
        TCurvesDialogWindow t;
        t.Graph->Set_xAxisType(k.AxisType);
        t.Graph->Set_xRange(k.Range);
        // Set before the dialog opens, which has to show it as a ticked shift box.
        t.Graph->Set_RangeShifting(gar_xAxis, true);
        t.Graph->UpdateGraph(TGraphAxisSet{});
        DriveRange(t, gar_xAxis, [&](TForm_CurvesRange& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Graph range"));
            EXPECT_EQ(f.PageControl->currentWidget(), f.TabSheet_XAxis);
            EXPECT_TRUE(f.Check_XShift->isChecked());
            // No Enter follows, so the value can reach the graph through the typing pause alone.
            // QString::number writes six significant digits, so a new case needs a maximum that
            // survives this, as 15000 and 40000 do.
            TypeInto(f.NEd_XMax, QString::number(k.NewMax));
            QElapsedTimer sinceTyped;
            sinceTyped.start();
            RunEventsFor(300);
            // a machine too busy to run the events within most of the pause shows nothing here
            if (sinceTyped.elapsed() < 700) {
                EXPECT_DOUBLE_EQ(t.Graph->Get_xRange().max, k.Range.max) << "applied before the pause";
            }
            EXPECT_TRUE(RunEventsUntil([&] { return t.Graph->Get_xRange().max == k.NewMax; })) << "never applied";
            // The pause after typing is one second. The clock starts a little after the last key,
            // so 100 ms of slack are allowed.
            EXPECT_GE(sinceTyped.elapsed(), 900);
            // The minimum is calculated, so it gets a relative tolerance, 1.5e-5 for a maximum of
            // 15000. The maximum is passed through as typed and is compared exactly.
            EXPECT_NEAR(t.Graph->Get_xRange().min, k.ExpectedMin, 1e-9 * k.NewMax);
            EXPECT_NEAR(Value(f.NEd_XMin), k.ExpectedMin, 1e-9 * k.NewMax) << "the minimum edit follows";
            // back() on an empty vector is undefined, so the test stops here if nothing was
            // notified.
            ASSERT_FALSE(t.Notified.empty());
            EXPECT_EQ(t.Notified.back(), grt_xAxisRange);
        });
    }
}

TEST(CurvesRangeDialog, SpunValuesApplyAfterHalfASecondAndLeavingTheFieldAtOnce)
{
    TCurvesDialogWindow t;
    DriveRange(t, gar_zLAxis, [&](TForm_CurvesRange& f) {
        const double before = t.Graph->Get_zLRange().max;
        TypeInto(f.zL.NEd_Max, QString::number(before)); // the focus, no change yet
        f.zL.NEd_Max->UpRightButton()->click();
        const double spun = Value(f.zL.NEd_Max);
        // If the click changed nothing, the wait below would be satisfied immediately and prove
        // nothing, hence the ASSERT.
        ASSERT_GT(spun, before);
        QElapsedTimer sinceSpun;
        sinceSpun.start();
        EXPECT_EQ(t.Graph->Get_zLRange().max, before) << "applied at once";
        EXPECT_EQ(f.Timer_Edit->interval(), 500) << "a spin waits half a second, not a typed second";
        EXPECT_TRUE(RunEventsUntil([&] { return t.Graph->Get_zLRange().max == spun; })) << "never applied";
        // Half a second less 100 ms, as the clock is started only after the click.
        EXPECT_GE(sinceSpun.elapsed(), 400);

        // leaving the field with a change pending applies it without waiting
        TypeInto(f.zL.NEd_Max, QString::number(spun + 5));
        // No Enter is sent: moving the focus to the other edit is what has to apply the typed
        // value, well within the one second pause.
        f.zL.NEd_Min->setFocus();
        EXPECT_TRUE(RunEventsUntil([&] { return f.zL.NEd_Min->hasFocus(); }));
        EXPECT_EQ(t.Graph->Get_zLRange().max, spun + 5);
    });
}

TEST(CurvesRangeDialog, InvalidEntriesStayInTheDialog)
{
    TCurvesDialogWindow t;
    DriveRange(t, gar_zLAxis, [&](TForm_CurvesRange& f) {
        EXPECT_EQ(f.PageControl->currentWidget(), f.zL.Sheet);
        const TMinMaxRec before = t.Graph->Get_zLRange();
        // a minimum above the maximum: "Range problem", nothing written
        TypeInto(f.zL.NEd_Min, QString::number(before.max + 10));
        // Enter has the entry checked without the typing pause, so the error text can be read on
        // the next line.
        PressEnter(f.zL.NEd_Min);
        EXPECT_TRUE(f.StatusPane_Err->text().contains(QStringLiteral("Range problem"))) << f.StatusPane_Err->text().toStdString();
        EXPECT_EQ(t.Graph->Get_zLRange().min, before.min);
        // no number at all
        TypeInto(f.zL.NEd_Max, QStringLiteral("abc"));
        PressEnter(f.zL.NEd_Max);
        EXPECT_FALSE(f.StatusPane_Err->text().isEmpty());
        EXPECT_EQ(t.Graph->Get_zLRange().max, before.max);
        Screenshot(&f, QStringLiteral("curves_range_error"));
        // a good pair clears the line and goes to the graph
        TypeInto(f.zL.NEd_Min, QStringLiteral("60"));
        // The maximum edit still holds "abc" at this point, so the pair is complete only after the
        // second entry. That is why the checks follow both.
        PressEnter(f.zL.NEd_Min);
        TypeInto(f.zL.NEd_Max, QStringLiteral("100"));
        PressEnter(f.zL.NEd_Max);
        EXPECT_TRUE(f.StatusPane_Err->text().isEmpty());
        EXPECT_EQ(t.Graph->Get_zLRange().min, 60);
        EXPECT_EQ(t.Graph->Get_zLRange().max, 100);
    });
}

TEST(CurvesRangeDialog, LockedOrdinatesOfOneKindMoveTogether)
{
    TCurvesDialogWindow t(true);
    DriveRange(t, gar_zLAxis, [&](TForm_CurvesRange& f) {
        ASSERT_FALSE(f.zL.Check_Lock->isHidden()) << "same Bode and axis type on both sides";
        // The two ranges have to differ beforehand, or their equality after locking would show
        // nothing.
        EXPECT_NE(t.Graph->Get_zRRange().max, t.Graph->Get_zLRange().max);
        f.zL.Check_Lock->click();
        EXPECT_TRUE(f.zR.Check_Lock->isChecked());
        EXPECT_EQ(t.Graph->Get_zRRange().min, t.Graph->Get_zLRange().min);
        EXPECT_EQ(t.Graph->Get_zRRange().max, t.Graph->Get_zLRange().max);
        ASSERT_FALSE(t.Notified.empty());
        // Locking is reported as one change of both ordinates, not as one of the left or right.
        EXPECT_EQ(t.Notified.back(), grt_zAxisRange);

        TypeInto(f.zL.NEd_Max, QStringLiteral("95"));
        PressEnter(f.zL.NEd_Max);
        EXPECT_EQ(t.Graph->Get_zLRange().max, 95);
        EXPECT_EQ(t.Graph->Get_zRRange().max, 95) << "the right ordinate follows";
        EXPECT_EQ(Value(f.zR.NEd_Max), 95);
        // An entry made under the lock is notified differently from the locking itself, which gave
        // grt_zAxisRange.
        EXPECT_EQ(t.Notified.back(), grt_zAxisAuto);
        Screenshot(&f, QStringLiteral("curves_range_zl_locked"));
        ScreenshotPages(&f, f.PageControl, QStringLiteral("curves_range_page"));
    });

    // another axis type on the right: no lock offered
    TCurvesDialogWindow other(true);
    // Set before the dialog opens, so that it finds two different axis types. One differing side
    // is enough to take the lock off both pages.
    other.Graph->Set_zRAxisType(dat_log);
    DriveRange(other, gar_zRAxis, [&](TForm_CurvesRange& f) {
        // isHidden looks at the widget's own flag. isVisible would also be false just because the
        // left page is not the current one.
        EXPECT_TRUE(f.zL.Check_Lock->isHidden());
        EXPECT_TRUE(f.zR.Check_Lock->isHidden());
    });
}

TEST(CurvesRangeDialog, AmplitudeTurnsANegativeLogOrdinatePositive)
{
    TCurvesDialogWindow t;
    t.Graph->Set_zLBodeType(btAmpl);
    t.Graph->Set_zLAxisType(dat_lon);
    // The last Bode type wins, so the dialog opens on real values, for which negative axis types
    // are offered.
    t.Graph->Set_zLBodeType(btReal);
    DriveRange(t, gar_zLAxis, [&](TForm_CurvesRange& f) {
        EXPECT_TRUE(HasObject(f.zL.Combo_AxisType, dat_lon)) << "real values offer the negative axes";
        // The choice applies at once, with no pause as for typed numbers, so graph and combos can
        // be checked directly.
        PickObject(f.zL.Combo_BodeType, btAmpl);
        EXPECT_EQ(t.Graph->Get_zLBodeType(), btAmpl);
        EXPECT_EQ(t.Graph->zAxis().Get_AxisType(), dat_log);
        // The axis type changed without being picked, so its combo has to follow the graph.
        EXPECT_EQ(AxisTypeComboValue(f.zL.Combo_AxisType->Items()), dat_log);
        EXPECT_FALSE(HasObject(f.zL.Combo_AxisType, dat_lon)) << "amplitudes are never negative";
        // isVisibleTo takes the parents up to the dialog into account, so the page has to be the
        // current one for this to hold.
        EXPECT_TRUE(f.zL.Combo_StepLog->isVisibleTo(&f)) << "a decade axis steps by kinds";
        EXPECT_EQ(t.Notified.back(), grt_zLAxisRange);
    });
}

TEST(CurvesRangeDialog, IsoGridAsksForWindowSizingAndLocksTheRange)
{
    struct TCase
    {
        const char* Name;
        int32_t Answer;
        TGraphIsoModeTypes Mode;
        TGraphSizingTypes Sizing;
    };
    // All three cases choose the same grid mode; the answer alone decides whether the grid comes
    // on and whether the sizing changes.
    const TCase cases[] = {
        {"Cancel leaves the grid off", mrCancel, ism_off, gsz_AspectRatio},
        {"No keeps the sizing", mrNo, ism_max, gsz_AspectRatio},
        {"Yes sizes to the window", mrYes, ism_max, gsz_Window},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        TCurvesDialogWindow t;
        // The question is about switching to window sizing, so the graph starts with another
        // sizing.
        t.Graph->StyleGrid().SizingType = gsz_AspectRatio;
        // Queued before the dialog opens, because the question comes up inside setCurrentIndex
        // below.
        HeadlessMsgBox::QueueAnswer(k.Answer);
        DriveRange(t, gar_zLAxis, [&](TForm_CurvesRange& f) {
            EXPECT_TRUE(f.zL.Button_Full0->isEnabled());
            EXPECT_TRUE(f.zL.Check_Shift->isEnabled());
            // The enum value serves as the index, so the entries of the combo have to stay in the
            // order of TGraphIsoModeTypes.
            f.zL.Combo_IsoMode->setCurrentIndex(int(ism_max));
            EXPECT_EQ(t.Graph->zAxis().Get_IsoGrid().Mode, k.Mode);
            EXPECT_EQ(t.Graph->StyleGrid().SizingType, k.Sizing);
            // After Cancel the combo must return to ism_off, or it would show a mode the graph
            // doesn't have.
            EXPECT_EQ(f.zL.Combo_IsoMode->currentIndex(), int(k.Mode));
            const bool on = k.Mode != ism_off;
            // With the grid on, the range can't be chosen freely, so maximizing and shifting are
            // disabled. After Cancel they must still be enabled.
            EXPECT_EQ(f.zL.Button_Full0->isEnabled(), !on);
            EXPECT_EQ(f.zL.Button_Full1->isEnabled(), !on);
            EXPECT_EQ(f.zL.Check_Shift->isEnabled(), !on);
            EXPECT_EQ(f.zL.NEd_Iso->isVisibleTo(&f), on);
            if (on)
                Screenshot(&f, k.Sizing == gsz_Window ? QStringLiteral("curves_range_iso_window")
                                                      : QStringLiteral("curves_range_iso"));
        });
        const auto log = HeadlessMsgBox::Log();
        // Exactly one question, also after Cancel: putting the combo back must not ask again.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(log[0].Text.startsWith(QStringLiteral("An isometric grid works best together with")));
    }
}

TEST(CurvesRangeDialog, AnEmptyOrdinateOffersItsDefaultRange)
{
    TCurvesDialogWindow t;
    DriveRange(t, gar_zRAxis, [&](TForm_CurvesRange& f) {
        EXPECT_EQ(f.PageControl->currentWidget(), f.zR.Sheet);
        ASSERT_FALSE(f.zR.Check_DefaultActive->isHidden());
        EXPECT_TRUE(f.zL.Check_DefaultActive->isHidden()) << "the left ordinate has curves";
        // Without curves and with the default off there is no range to show; the text appears once
        // the default is switched on.
        EXPECT_TRUE(f.zR.Label_Range->text().isEmpty());
        f.zR.Check_DefaultActive->click();
        EXPECT_TRUE(t.Graph->Get_DefRangeActive(gar_zRAxis));
        EXPECT_FALSE(f.zR.Label_Range->text().isEmpty());
        EXPECT_EQ(t.Notified.back(), grt_zRAxisAuto);
    });
}

TEST(CurvesRangeDialog, MaximizingAndUndoOfTheAbscissa)
{
    TCurvesDialogWindow t;
    t.Graph->Set_xAxisType(dat_lin);
    // A range well inside the full one, so that maximizing visibly changes both ends and undo has
    // something to restore.
    t.Graph->Set_xRange({1000, 2000});
    t.Graph->UpdateGraph(TGraphAxisSet{});
    // With gar_DontCare the dialog picks the page itself: the abscissa here, the polar page for a
    // polar graph.
    DriveRange(t, gar_DontCare, [&](TForm_CurvesRange& f) {
        EXPECT_EQ(f.PageControl->currentWidget(), f.TabSheet_XAxis);
        f.Button_xFull->click();
        // A copy, as the graph's range changes again with undo.
        const TMinMaxRec full = t.Graph->Get_xRange();
        // Tested as bounds, so the full range may reach beyond 20 to 20000 but must not cut into
        // it.
        EXPECT_LE(full.min, 20);
        EXPECT_GE(full.max, 20000);
        EXPECT_EQ(Value(f.NEd_XMax), full.max);
        EXPECT_EQ(t.Notified.back(), grt_xAxisAuto);
        f.Button_xUndo->click();
        EXPECT_EQ(t.Graph->Get_xRange().min, 1000);
        EXPECT_EQ(t.Graph->Get_xRange().max, 2000);
        EXPECT_EQ(Value(f.NEd_XMin), 1000);
        // Undo restores a set range and is notified as such, while maximizing is notified as
        // automatic.
        EXPECT_EQ(t.Notified.back(), grt_xAxisRange);
        Screenshot(&f, QStringLiteral("curves_range_x"));
    });
}

TEST(CurvesRangeDialog, APolarGraphOpensOnThePolarPageWithoutIsoControls)
{
    TCurvesDialogWindow t(false, gt_Polar);
    DriveRange(t, gar_DontCare, [&](TForm_CurvesRange& f) {
        EXPECT_EQ(f.PageControl->currentWidget(), f.TabSheet_Polar);
        // isTabVisible takes an index, so the page is looked up first; this keeps the check
        // independent of the page order.
        EXPECT_FALSE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.TabSheet_XAxis)));
        EXPECT_TRUE(f.RadioButton_PolarFull->isChecked());
        // Neither ordinate page is current here, so the check uses isHidden, which ignores hidden
        // parents.
        for (TCurvesRangeOrdiPage* p : {&f.zL, &f.zR}) {
            EXPECT_TRUE(p->Combo_IsoMode->isHidden());
            EXPECT_TRUE(p->NEd_Iso->isHidden());
        }
        Screenshot(&f, QStringLiteral("curves_range_polar"));
        f.RadioButton_PolarSemiHi->click();
        EXPECT_EQ(t.Graph->Get_PolarType(), dpt_SemiHi);
        // The polar type is notified as a change of the abscissa range; it has no notification of
        // its own here.
        EXPECT_EQ(t.Notified.back(), grt_xAxisRange);
    });
}

TEST(CurvesRangeDialog, OwnsALayoutDialogShownBesideIt)
{
    TCurvesDialogWindow t;
    DriveRange(t, gar_zLAxis, [&](TForm_CurvesRange& f) {
        // The layout dialog exists before its button is clicked and belongs to the range dialog,
        // so the reference is valid as long as f is.
        TForm_CurvesLayout& layout = f.LayoutForm();
        EXPECT_FALSE(layout.isVisible());
        f.Button_Layout->click();
        // Showing may take some event processing, hence the wait. It is an ASSERT because the
        // steps below need the visible dialog.
        ASSERT_TRUE(RunEventsUntil([&] { return layout.isVisible(); }));
        EXPECT_FALSE(layout.isModal());
        // It opens on the page of the ordinate the range dialog was opened for.
        EXPECT_EQ(layout.PageControl->currentWidget(), layout.TabSheet_zLAxis);
        EXPECT_FALSE(layout.Group_GraphType->isVisibleTo(&layout)) << "no graph type from inside the range dialog";
        // its changes reach the graph while the range dialog stays open
        layout.Spinner_zLDecimals->setValue(4);
        EXPECT_EQ(t.Graph->Get_Decimals(gar_zLAxis), 4);
        // "Range..." only brings this dialog forward, "Close" only hides
        layout.Button_Range->click();
        // The range dialog must still be the active modal one: a second one opened from here would
        // take its place.
        EXPECT_EQ(QApplication::activeModalWidget(), &f);
        layout.Button_Close->click();
        // The object outlives Close, so the same reference can be used when the button shows the
        // dialog again.
        EXPECT_FALSE(layout.isVisible());
        f.Button_Layout->click();
        EXPECT_TRUE(RunEventsUntil([&] { return layout.isVisible(); })) << "shown again";
    });
}
