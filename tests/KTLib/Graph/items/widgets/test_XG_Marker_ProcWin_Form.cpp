// The "Process Window" dialog driven as a user drives it on a curve graph
// window: switching the sides on and their shapes, typed values applied a
// second after the last key and spun ones half a second after the last
// click (Enter or leaving the field at once), refused bounds with their
// message and the window left as it was, the phase-only switch, and the
// replacement of the curves, which a colour map always applies to all.

#include "XG_Marker_ProcWin_Form.h"

#include "WI_CtrlsWidgets.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"
#include "XG_Marker_ProcWin.h"

#include "ContourGraphTestUtils.h"
#include "FieldTestUtils.h"
#include "ModalWindow.h"
#include "Platform/MsgBox.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

using namespace FieldTest;

namespace {

/// A curve graph (or, with aContour, a colour-map graph) in its window with
/// the processing window allowed and its dialog installed.
struct TProcWinWindow
{
    explicit TProcWinWindow(bool aContour = false)
    {
        EnsureTestApp<QApplication>();
        InitializeGraphUtils();
        std::unique_ptr<TWGraph_Marker> g;
        if (aContour) {
            auto contour = std::make_unique<TWGraph_Contour>();
            FillContourTestField(*contour, 61, 37);
            g = std::move(contour);
        } else {
            auto curves = std::make_unique<TWGraph_Curves>();
            TCurveDataGraph* c = curves->AddLeftCurve(101, false, QStringLiteral("Response"), false);
            for (int i = 0; i <= 100; ++i) c->Point_Add(10.0 * i, 80 + 6 * std::sin(i / 8.0), 0);
            c->Check_Curve();
            g = std::move(curves);
        }
        Graph = g.get();
        if (aContour)
            Graph->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Distance"), ut_Distance);
        else
            Graph->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Frequency"), ut_Frequency);
        Window = std::make_unique<TWGraph_BaseWidget>(std::move(g));
        Window->resize(720, 440);
        Window->show();
        Graph->UpdateGraph(GraphAxesAll);
        Graph->Set_ProcWinEnabled(true);
        GraphMarkerDialogs().ProcWin = [](TWGraph_Marker* aMarker) { ShowProcWinForm(*aMarker); };
    }
    ~TProcWinWindow() { GraphMarkerDialogs().ProcWin = {}; }

    /// Opens the dialog and runs aDrive on it; the dialog is closed afterwards.
    void Drive(const std::function<void(TForm_ProcWin&)>& aDrive)
    {
        bool seen = false;
        WhenModalShows(
            [&](QWidget* w) {
                auto* f = dynamic_cast<TForm_ProcWin*>(w);
                if (f == nullptr || !f->isVisible()) return false;
                seen = true;
                aDrive(*f);
                if (f->isVisible()) f->Button_Close->click();
                return true;
            },
            [] { return QApplication::activeModalWidget(); });
        Graph->Execute_ProcWin();
        EXPECT_TRUE(seen);
    }
    const TGraphProcWinRec& Rec() { return Graph->ProcWin().Get_ParamRec(); }

    TWGraph_Marker* Graph;
    std::unique_ptr<TWGraph_BaseWidget> Window;
};

} // namespace

TEST(ProcWinDialog, OpensAtTheViewEdgesAndSwitchesSidesAndShapes)
{
    TProcWinWindow t;
    const TMinMaxRec x = t.Graph->Get_GraphView().xRange;
    t.Drive([&](TForm_ProcWin& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Process Window"));
        // a window never placed opens at the edges of the visible range, switched off
        EXPECT_DOUBLE_EQ(Value(f.NEd_x11), x.min);
        EXPECT_DOUBLE_EQ(Value(f.NEd_x10), x.min);
        EXPECT_DOUBLE_EQ(Value(f.NEd_x21), x.max);
        EXPECT_DOUBLE_EQ(Value(f.NEd_x20), x.max);
        EXPECT_FALSE(f.CheckBox_x1->isChecked());
        EXPECT_FALSE(f.NEd_x11->isEnabled());
        EXPECT_FALSE(f.Radio_OnlyToSelected->isEnabled()) << "no curve selected";
        EXPECT_TRUE(f.Radio_ToAll->isChecked());
        Screenshot(&f, QStringLiteral("procwin_dialog"));

        // the lower side on: Heaviside, so x10 stays disabled; the graph takes it at once
        f.CheckBox_x1->click();
        EXPECT_TRUE(t.Graph->ProcWin().Get_Active());
        EXPECT_EQ(t.Rec().SideType, pwst_Up);
        EXPECT_TRUE(f.NEd_x11->isEnabled());
        EXPECT_FALSE(f.NEd_x10->isEnabled());
        // a click on the upper side's Hann checks that side too
        f.Radio_Hann2->click();
        EXPECT_TRUE(f.CheckBox_x2->isChecked());
        EXPECT_TRUE(f.NEd_x20->isEnabled());
        EXPECT_EQ(t.Rec().SideType, pwst_Both);
        EXPECT_EQ(t.Rec().WinType2, pwt_Cos);
        // phase only: both sides Hann, Heaviside disabled
        f.Check_OnlyPhase->click();
        EXPECT_TRUE(f.Radio_Hann1->isChecked());
        EXPECT_FALSE(f.Radio_Heav1->isEnabled());
        EXPECT_FALSE(f.Radio_Heav2->isEnabled());
        EXPECT_TRUE(t.Rec().OnlyPhase);
        EXPECT_EQ(t.Rec().WinType1, pwt_Cos);
        Screenshot(&f, QStringLiteral("procwin_dialog_both_sides"));
    });
    // closing keeps what was applied
    EXPECT_TRUE(t.Graph->ProcWin().Get_Active());
}

TEST(ProcWinDialog, TypedValuesApplyAfterASecondOrOnEnterAndBadOnesNever)
{
    TProcWinWindow t;
    t.Drive([&](TForm_ProcWin& f) {
        f.CheckBox_x1->click();
        f.CheckBox_x2->click();
        const TGraphProcWinRec before = t.Rec();

        // typed: nothing at once, the value a second after the last key
        TypeInto(f.NEd_x21, QStringLiteral("700"));
        QElapsedTimer sinceTyped;
        sinceTyped.start();
        RunEventsFor(300);
        // a machine too busy to run the events within most of the pause shows nothing here
        if (sinceTyped.elapsed() < 700) { EXPECT_DOUBLE_EQ(t.Rec().v2main, before.v2main); }
        EXPECT_TRUE(RunEventsUntil([&] { return t.Rec().v2main == 700; })) << "never applied";
        EXPECT_GE(sinceTyped.elapsed(), 900) << "applied before a second had passed";

        // Enter applies at once
        TypeInto(f.NEd_x11, QStringLiteral("150"));
        PressEnter(f.NEd_x11);
        EXPECT_DOUBLE_EQ(t.Rec().v1main, 150);

        // overlapping sides: refused with the message, the window as it was
        TypeInto(f.NEd_x21, QStringLiteral("150"));
        PressEnter(f.NEd_x21);
        EXPECT_EQ(f.StatusPane_Error->text(),
                  QStringLiteral(" --> Range of lower and upper bounds overlap or wrong order"));
        EXPECT_DOUBLE_EQ(t.Rec().v2main, 700);
        TypeInto(f.NEd_x21, QStringLiteral("800"));
        PressEnter(f.NEd_x21);
        EXPECT_TRUE(f.StatusPane_Error->text().isEmpty());
        EXPECT_DOUBLE_EQ(t.Rec().v2main, 800);

        // a Hann lower side with x10 above x11
        f.Radio_Hann1->click();
        TypeInto(f.NEd_x10, QStringLiteral("200"));
        PressEnter(f.NEd_x10);
        EXPECT_EQ(f.StatusPane_Error->text(), QStringLiteral(" --> Lower bound: x10 should be smaller or equal x11"));
        EXPECT_DOUBLE_EQ(t.Rec().v1main, 150);
        // and a Hann upper side with x20 below x21
        TypeInto(f.NEd_x10, QStringLiteral("100"));
        PressEnter(f.NEd_x10);
        EXPECT_DOUBLE_EQ(t.Rec().v1sub, 100);
        f.Radio_Hann2->click();
        TypeInto(f.NEd_x20, QStringLiteral("750"));
        PressEnter(f.NEd_x20);
        EXPECT_EQ(f.StatusPane_Error->text(), QStringLiteral(" --> Upper bound: x20 should be larger or equal x21"));
        Screenshot(&f, QStringLiteral("procwin_dialog_refused"));
    });
}

TEST(ProcWinDialog, ReplacementAsksThenReplacesAndSwitchesTheWindowOff)
{
    TProcWinWindow t;
    HeadlessMsgBox::Clear();
    t.Drive([&](TForm_ProcWin& f) {
        f.CheckBox_x1->click();
        f.PageControl->setCurrentIndex(1);
        EXPECT_TRUE(f.Label2->isVisible()) << "no curve selected: all are replaced";
        Screenshot(&f, QStringLiteral("procwin_dialog_replace"));
        // Cancel keeps the dialog open and the window on
        HeadlessMsgBox::QueueAnswer(mrCancel);
        f.Button_Replace->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(t.Graph->ProcWin().Get_Active());
        HeadlessMsgBox::QueueAnswer(mrOk);
        f.Button_Replace->click();
        EXPECT_FALSE(f.isVisible());
    });
    const auto log = HeadlessMsgBox::Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Text, QStringLiteral("Are you sure to replace curves by windowed part?"));
    EXPECT_FALSE(t.Graph->ProcWin().Get_Active());
    EXPECT_FALSE(t.Rec().OnlyPhase);
}

TEST(ProcWinDialog, SpunValuesApplyAfterHalfASecondAndLeavingTheFieldAtOnce)
{
    TProcWinWindow t;
    t.Drive([&](TForm_ProcWin& f) {
        f.CheckBox_x1->click();
        f.CheckBox_x2->click();
        const double before = t.Rec().v2main;
        TypeInto(f.NEd_x21, f.NEd_x21->text()); // the focus, no change yet
        f.NEd_x21->DownLeftButton()->click();
        const double spun = Value(f.NEd_x21);
        ASSERT_LT(spun, before);
        QElapsedTimer sinceSpun;
        sinceSpun.start();
        EXPECT_DOUBLE_EQ(t.Rec().v2main, before) << "applied at once";
        EXPECT_EQ(f.Timer->interval(), 500) << "a spin waits half a second, not a typed second";
        EXPECT_TRUE(RunEventsUntil([&] { return t.Rec().v2main == spun; })) << "never applied";
        EXPECT_GE(sinceSpun.elapsed(), 400);

        // leaving the field with a typed change pending applies it without waiting
        TypeInto(f.NEd_x21, QStringLiteral("600"));
        EXPECT_EQ(f.Timer->interval(), 1000);
        LeaveField(f.NEd_x11);
        EXPECT_DOUBLE_EQ(t.Rec().v2main, 600);
        EXPECT_FALSE(f.Timer->isActive());
        // leaving a field without a change applies nothing
        LeaveField(f.NEd_x21);
        EXPECT_DOUBLE_EQ(t.Rec().v1main, t.Graph->Get_GraphView().xRange.min);
    });
}

TEST(ProcWinDialog, AColourMapReplacesAllCurvesWithoutTheChoice)
{
    TProcWinWindow t(true);
    t.Drive([&](TForm_ProcWin& f) {
        f.PageControl->setCurrentIndex(1);
        EXPECT_TRUE(f.Radio_OnlyToSelected->isHidden()) << "a colour map has no curve selection";
        EXPECT_TRUE(f.Label2->isHidden());
        EXPECT_TRUE(f.Radio_ToAll->isChecked());
        EXPECT_EQ(f.NEd_x21->NumProp().UnitType, ut_Distance) << "the unit of the map's abscissa";
        f.CheckBox_x2->click();
        EXPECT_TRUE(t.Graph->ProcWin().Get_Active());
        EXPECT_EQ(t.Rec().SideType, pwst_Down);
        EXPECT_FALSE(t.Graph->ProcWin().Get_OnlyOnSelectedCurves());
        Screenshot(&f, QStringLiteral("procwin_dialog_colour_map"));
    });
}
