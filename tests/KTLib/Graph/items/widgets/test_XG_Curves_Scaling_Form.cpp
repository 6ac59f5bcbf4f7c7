// "Scaling Data" driven as a user drives it: on a curve graph with a legend
// list over the selected curves (the total amplification and its rule, Apply
// that keeps the dialog open, a factor of 0 refused, ambiguous fields left
// as each curve has them, the domain aligned after the question, live
// spinning), and on a colour-map graph over all its curves (the y scaling,
// periodic display refused for the cause it has).

#include "XG_Curves_Scaling_Form.h"

#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "XG_CurveDataGraph.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Marker.h"

#include "LegendTestWindows.h"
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

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TScalingCurvesWindow = TLegendTestWindow<TWGListbox>;

/// A curve window with the curves, the first ones selected.
struct TScalingCurves
{
    // Starts from an empty message-box log, because a test later counts its entries. Curves keeps
    // the order of aLevels, so aSelected = 1 with levels 80 and 70 selects just the curve at 80.
    // aSelected must not exceed the number of levels, since the selection loop indexes Curves
    // without a check.
    TScalingCurves(std::initializer_list<double> aLevels, int aSelected)
    {
        HeadlessMsgBox::Clear();
        int i = 0;
        for (double level : aLevels) {
            TCurveDataGraph* c = Win.Curve(QStringLiteral("Curve %1").arg(i + 1), level);
            // The domain and the x units are set as a pair, because the tests later expect a
            // change of domain to move both of them.
            c->Scaling.Props.Domain = dom_Freq;
            c->xUnits = ut_Frequency;
            Curves.push_back(c);
            ++i;
        }
        Win.Update();
        Win.Show();
        for (int k = 0; k < aSelected; ++k) Win.Graph->Set_CurveSelected(Curves[static_cast<size_t>(k)], true);
    }
    ~TScalingCurves() { HeadlessMsgBox::Clear(); }
    TScalingCurvesWindow Win;
    std::vector<TCurveDataGraph*> Curves;
};

// Filters the log down to the texts of error boxes, so questions and other message types do not
// disturb a comparison with the expected errors.
QStringList ScalingErrorBoxes()
{
    QStringList r;
    for (const TMessageBoxRequest& m : HeadlessMsgBox::Log())
        if (m.Type == mtError) r << m.Text;
    return r;
}

/// A colour-map graph in its window over y from aYMin to aYMax degrees.
struct TScalingContour
{
    // Spreads the rows evenly from aYMin to aYMax, both included: -90 to 90 with 5 rows gives -90,
    // -45, 0, 45 and 90. aRows must be at least 2, because the step divides by aRows - 1.
    TScalingContour(double aYMin, double aYMax, int32_t aRows)
    {
        EnsureTestApp<QApplication>();
        InitializeGraphUtils();
        HeadlessMsgBox::Clear();
        auto owner = std::make_unique<TWGraph_Contour>();
        Graph = owner.get();
        Graph->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Distance"), ut_Distance);
        Graph->Set_LegendStrUnits(gar_yAxis, QStringLiteral("Angle"), ut_Degree);
        Graph->Set_LegendStr(gar_zAxis, QStringLiteral("SPL"));
        TDataPropRec props;
        props.Domain = dom_Freq;
        TCurveDataListGraph* L = Graph->CreateCurves(21, aRows, props, false);
        for (int32_t k = 0; k < aRows; ++k) {
            TCurveDataGraph* c = L->Get_Curve(k);
            const double y = aYMin + (aYMax - aYMin) * k / (aRows - 1);
            // the rows lie at angles, so the map may repeat around the turn
            c->ExtParam.CoordType = gcs_Spherical;
            c->ExtParam.AsYAxis = cpy_x2;
            c->Set_yAxisOrgValue(y);
            c->CopyYAxisToParam();
            // The amplitude falls by 0.2 dB for each point and by 1 dB for every 20 degrees away
            // from zero. At y = 90 and i = 20 that is -4 - 4.5 = -8.5 dB, a factor of about 0.376,
            // so the map varies along both axes.
            for (int32_t i = 0; i < 21; ++i) c->Point_Add(5.0 * i, std::pow(10.0, (-0.2 * i - std::fabs(y) / 20) / 20), 0);
        }
        L->Check_Curves();
        Graph->Set_zBodeType(btLevel);
        // The window takes over the graph here. Graph was read from the owner before the move and
        // still points to the same object, so the tests can go on using it while Window holds it.
        Window = std::make_unique<TWGraph_BaseWidget>(std::move(owner));
        Window->resize(700, 440);
        Window->show();
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        Graph->UpdateGraph(GraphAxesAll);
    }
    ~TScalingContour() { HeadlessMsgBox::Clear(); }
    TWGraph_Contour* Graph;
    std::unique_ptr<TWGraph_BaseWidget> Window;
};

// Puts the focus into the field before replacing its whole text. Nothing is confirmed here: a test
// has to apply or spin afterwards for the value to reach the curves.
void ScalingType(TKTNEdit* e, const QString& aText)
{
    e->setFocus();
    e->setText(aText);
}

} // namespace

TEST(CurvesScalingForm, PowerLevelAndFactorShowTheTotalApplyKeepsTheDialogAndZeroIsRefused)
{
    TScalingCurves w({80, 70}, 1);
    w.Curves[0]->Scaling.Props.LevelType = dbl_Power;
    InstallCurvesScalingDialog();
    bool driven = false;
    // The drive has to be registered before Execute_CurvesScaling opens the dialog. It ends by
    // clicking Close so that the call can return, and the driven flag shows afterwards that the
    // checks inside really ran.
    WhenModalShows(
        [&](QWidget* m) {
            auto* form = dynamic_cast<TForm_Scaling*>(m);
            if (!form) return false;
            driven = true;
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Scaling Data"));
            EXPECT_EQ(form->Curves(), std::vector<TCurveDataGraph*>{w.Curves[0]});
            // a curve graph has no y-axis page and no sibling box
            EXPECT_EQ(form->PageControl->indexOf(form->TabSheet_YAxis), -1);
            EXPECT_FALSE(form->Panel_Siblings->isVisible());
            form->PageControl->setCurrentWidget(form->TabSheet_Ampl);
            ScalingType(form->NEd_dBLevel, QStringLiteral("3"));
            ScalingType(form->NEd_Ampl, QStringLiteral("2"));
            // A power level counts with 10 dB per decade: 2 * 10^(3/10) = 3.991. The label already
            // follows the typed text, although the curve itself still has a level of 0.
            EXPECT_EQ(form->Label_AmplTot->text(), QStringLiteral("Total amplification = 3.991"));
            EXPECT_EQ(form->Label_HintAmpl->text(),
                      QStringLiteral("Ampl = Factor*10^(dB_power/10), 0dB=1, 3dB=2, 6dB=4"));
            // typed values wait for Apply
            EXPECT_EQ(w.Curves[0]->Scaling.ScaleValue.dBLevel, 0);
            Screenshot(form, QStringLiteral("scaling_amplitude"));
            ScreenshotPages(form, form->PageControl, QStringLiteral("scaling_page"));
            form->Button_Apply->click();
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(w.Curves[0]->Scaling.ScaleValue.dBLevel, 3);
            EXPECT_EQ(w.Curves[0]->Scaling.ScaleValue.Ampl, 2);
            EXPECT_TRUE(w.Curves[0]->Scaling.ScaleValue.HasScale);
            EXPECT_EQ(w.Curves[1]->Scaling.ScaleValue.dBLevel, 0); // not selected

            form->PageControl->setCurrentWidget(form->TabSheet_Phase);
            // The factor is made invalid while the delay beside it is valid, and the phase page is
            // in front. Apply must therefore check all values before it writes one: the delay
            // stays 0, the factor stays at the 2 applied before, and the dialog turns to the page
            // holding the refused field.
            ScalingType(form->NEd_Ampl, QStringLiteral("0"));
            ScalingType(form->NEd_Phase_t, QStringLiteral("1m"));
            form->Button_Apply->click();
            EXPECT_EQ(form->PageControl->currentWidget(), form->TabSheet_Ampl);
            EXPECT_TRUE(form->StatusPane_Error->text().contains(QStringLiteral("Scaling-value should be <> 0")))
                << form->StatusPane_Error->text().toStdString();
            EXPECT_EQ(w.Curves[0]->Scaling.ScaleValue.Ampl, 2);
            EXPECT_EQ(w.Curves[0]->Scaling.Phase.t, 0); // nothing applied
            Screenshot(form, QStringLiteral("scaling_factor_zero"));
            form->Button_Close->click();
            return true;
        },
        &QApplication::activeModalWidget);
    w.Win.Graph->Execute_CurvesScaling();
    EXPECT_TRUE(driven);
    EXPECT_EQ(w.Curves[0]->Scaling.ScaleValue.dBLevel, 3); // Close undoes nothing
    // Takes the dialog out of the shared hook again, so that it does not stay set for tests
    // running later in the same process.
    GraphMarkerDialogs().CurvesScaling = nullptr;
}

TEST(CurvesScalingForm, TheRuleOfEachLevelType)
{
    struct Case
    {
        const char* Name;
        TdBLevelTypes Type;
        const char* Total;
        const char* Hint;
    } cases[] = {
        {"sound power", dbl_Sound_Power, "Total amplification = 20", "Ampl = Factor*10^(dB_power/10), 0dB=1, 3dB=2, 6dB=4"},
        {"impedance 10", dbl_Impedance10, "Total amplification = 20",
         "Ampl = Factor*10^(dB_impedance/10), 0dB=1, 3dB=2, 6dB=4"},
        {"impedance 20", dbl_Impedance20, "Total amplification = 6.325",
         "Ampl = Factor*10^(dB_impedance/20), 0dB=1, 6dB=2, 12dB=4"},
        {"sound pressure", dbl_Sound_Pressure, "Total amplification = 6.325",
         "Ampl = Factor*10^(dB_potential/20), 0dB=1, 6dB=2, 12dB=4"},
    };
    // Each case has a level of 10 dB and a factor of 2, which separates the two rules clearly:
    // dividing by 10 gives 2 * 10^1 = 20, dividing by 20 gives 2 * 10^0.5 = 6.325.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TScalingCurves w({80}, 1);
        w.Curves[0]->Scaling.Props.LevelType = c.Type;
        w.Curves[0]->Scaling.ScaleValue.dBLevel = 10;
        w.Curves[0]->Scaling.ScaleValue.Ampl = 2;
        // The form is built after the curve has its values, since the labels are checked without
        // any typing. Being declared after the window, it is also destroyed before the graph it
        // refers to.
        TForm_Scaling form(*w.Win.Graph);
        form.show();
        EXPECT_EQ(form.Label_AmplTot->text(), QString::fromUtf8(c.Total));
        EXPECT_EQ(form.Label_HintAmpl->text(), QString::fromUtf8(c.Hint));
    }
}

TEST(CurvesScalingForm, WithoutSelectedCurvesApplyIsDisabledAndDoesNothing)
{
    TScalingCurves w({80}, 0);
    TForm_Scaling form(*w.Win.Graph);
    form.show();
    EXPECT_TRUE(form.Curves().empty());
    EXPECT_FALSE(form.Button_Apply->isEnabled());
    ScalingType(form.NEd_dBLevel, QStringLiteral("6"));
    // Calls the handler directly, because click() on a disabled button does nothing in Qt. This
    // way the handler itself is shown to leave the unselected curve alone.
    form.DialogButtons_ClickOk();
    EXPECT_EQ(w.Curves[0]->Scaling.ScaleValue.dBLevel, 0);
}

TEST(CurvesScalingForm, DifferingCurvesShowAmbiguousFieldsThatApplyLeavesAlone)
{
    // The two curves are made to differ in level, domain and conjugation but to agree in the
    // factor. So the level field is ambiguous while the factor field is not, and without one
    // common level there is no total to show.
    TScalingCurves w({80, 70}, 2);
    w.Curves[0]->Scaling.ScaleValue.dBLevel = 3;
    w.Curves[1]->Scaling.ScaleValue.dBLevel = 6;
    w.Curves[1]->Scaling.Props.Domain = dom_Other;
    w.Curves[1]->Scaling.Phase.Conj = true;
    TForm_Scaling form(*w.Win.Graph);
    form.show();
    ASSERT_EQ(form.Curves().size(), 2u);
    EXPECT_TRUE(form.NEd_dBLevel->Get_Ambiguous());
    EXPECT_FALSE(form.NEd_Ampl->Get_Ambiguous());
    EXPECT_TRUE(form.Label_AmplTot->text().isEmpty());
    EXPECT_EQ(form.Check_Phase_Conj->checkState(), Qt::PartiallyChecked);
    // Item 3 is the extra choice that stands for differing domains. It is visible only while the
    // listed curves disagree, and is hidden again once they share a domain.
    QRadioButton* ambiguous = form.Radio_DomainItems[3];
    EXPECT_FALSE(ambiguous->isHidden());
    EXPECT_TRUE(ambiguous->isChecked());
    form.PageControl->setCurrentWidget(form.TabSheet_Domain);
    Screenshot(&form, QStringLiteral("scaling_domain_ambiguous"));

    // Only the offset gets a value, so Apply has to write it to both curves and skip the ambiguous
    // level, which leaves 3 and 6 where they were.
    ScalingType(form.NEd_DCOffset, QStringLiteral("0.5"));
    form.DialogButtons_ClickOk();
    EXPECT_EQ(w.Curves[0]->Scaling.ScaleValue.dBLevel, 3);
    EXPECT_EQ(w.Curves[1]->Scaling.ScaleValue.dBLevel, 6);
    for (TCurveDataGraph* c : w.Curves) EXPECT_EQ(c->Scaling.ScaleValue.DCOffset, 0.5);

    // choosing a domain asks first; Cancel changes nothing
    HeadlessMsgBox::QueueAnswer(mrCancel);
    form.Radio_DomainItems[1]->click();
    // The click has already checked the time item, as a Qt radio button does on its own, so after
    // Cancel the form has to move the check back to the ambiguous item.
    EXPECT_TRUE(ambiguous->isChecked());
    EXPECT_EQ(w.Curves[1]->Scaling.Props.Domain, dom_Other);
    HeadlessMsgBox::QueueAnswer(mrOk);
    form.Radio_DomainItems[1]->click();
    for (TCurveDataGraph* c : w.Curves) {
        EXPECT_EQ(c->Scaling.Props.Domain, dom_Time);
        EXPECT_EQ(c->xUnits, ut_Time);
    }
    EXPECT_TRUE(ambiguous->isHidden());
    // Both questions are logged, the cancelled one too, and the earlier Apply added no box. The
    // count has to be taken before the conjugate box below asks its own question.
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 2u);
    EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.startsWith(QStringLiteral("Are you sure?")));

    // the conjugate box aligns the curves once confirmed, and is two-state then
    HeadlessMsgBox::QueueAnswer(mrOk);
    form.Check_Phase_Conj->click(); // from the grayed state to checked
    for (TCurveDataGraph* c : w.Curves) EXPECT_TRUE(c->Scaling.Phase.Conj);
    EXPECT_FALSE(form.Check_Phase_Conj->isTristate());
}

TEST(CurvesScalingForm, SpinningChangesEveryListedCurveAtOnce)
{
    TScalingCurves w({80, 70}, 2);
    w.Curves[1]->Scaling.ScaleValue.Ampl = 3; // the factor stands for two values
    TForm_Scaling form(*w.Win.Graph);
    form.show();
    form.PageControl->setCurrentWidget(form.TabSheet_Ampl);
    form.NEd_dBLevel->setFocus();
    ASSERT_TRUE(form.NEd_Ampl->Get_Ambiguous());
    ScalingType(form.NEd_dBLevel, QStringLiteral("3"));
    // Spinning starts from the typed text and writes without Apply: 3 plus one step gives 4 on
    // both curves. The ambiguous factor must not be written along with it, so the curves keep
    // their own 1 and 3.
    form.NEd_dBLevel->SpinUp();
    for (TCurveDataGraph* c : w.Curves) {
        EXPECT_EQ(c->Scaling.ScaleValue.dBLevel, 4);
        EXPECT_TRUE(c->Scaling.ScaleValue.HasScale);
    }
    EXPECT_EQ(w.Curves[0]->Scaling.ScaleValue.Ampl, 1);
    EXPECT_EQ(w.Curves[1]->Scaling.ScaleValue.Ampl, 3);
    form.PageControl->setCurrentWidget(form.TabSheet_XAxis);
    form.NEd_XShift->SpinUp(); // from the blank field
    for (TCurveDataGraph* c : w.Curves) {
        EXPECT_GT(c->Scaling.ScaleXAxis.Shift, 0);
        EXPECT_TRUE(c->Scaling.ScaleXAxis.HasScale);
    }
}

TEST(CurvesScalingForm, ColourMapScalesItsYAxisAndNamesWhyPeriodicIsRefused)
{
    struct Case
    {
        const char* Name;
        double YMin, YMax;
        TAxisTypes YAxisType;
        const char* Error;
    } cases[] = {
        {"logarithmic y axis", 1, 180, dat_log, "Periodic only possible for linear axis-type"},
        {"less than a turn", -90, 90, dat_lin, "Periodic rendering not possible. y-range needs to be smaller than 360 degree"},
        {"a full turn", -180, 170, dat_lin, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // With 36 rows from -180 to 170 the step is 350 / 35 = 10 degrees, so a further row at 180
        // would fall onto the first one and the map closes. The logarithmic case starts at 1
        // because such an axis cannot reach 0 or below.
        TScalingContour w(c.YMin, c.YMax, 36);
        w.Graph->Set_yAxisType(c.YAxisType);
        w.Graph->UpdateGraph(GraphAxesAll);
        TForm_Scaling form(*w.Graph);
        form.show();
        // No curve was selected here: on a colour map the form lists all 36 rows, and Apply is
        // enabled. They share one domain, so the ambiguous item stays hidden.
        EXPECT_EQ(form.Curves().size(), 36u);
        EXPECT_TRUE(form.Button_Apply->isEnabled());
        EXPECT_TRUE(form.Radio_DomainItems[3]->isHidden());
        form.PageControl->setCurrentWidget(form.TabSheet_YAxis);
        EXPECT_TRUE(form.Label_PeriodicHint->isVisible()); // the y axis shows degrees
        form.Check_IsPeriodic->click();
        if (c.Error) {
            // Exactly one error is expected, as the log is emptied for each case. The click checks
            // the box first, so a refusal has to uncheck it again and leave the stretch field
            // usable.
            EXPECT_EQ(ScalingErrorBoxes(), QStringList{QString::fromUtf8(c.Error)});
            EXPECT_FALSE(form.Check_IsPeriodic->isChecked());
            EXPECT_FALSE(w.Graph->Get_IsPeriodic());
            EXPECT_TRUE(form.NEd_YStretch->isEnabled());
        } else {
            EXPECT_TRUE(ScalingErrorBoxes().isEmpty());
            EXPECT_TRUE(form.Check_IsPeriodic->isChecked());
            EXPECT_TRUE(w.Graph->Get_IsPeriodic());
            EXPECT_FALSE(form.NEd_YStretch->isEnabled());
            Screenshot(&form, QStringLiteral("scaling_y_axis_periodic"));
        }
    }
}

TEST(CurvesScalingForm, ColourMapTakesTypedAndSpunYScalingAndLevelsForAllCurves)
{
    TScalingContour w(-90, 90, 19);
    TForm_Scaling form(*w.Graph);
    form.show();
    form.PageControl->setCurrentWidget(form.TabSheet_YAxis);
    ScalingType(form.NEd_YShift, QStringLiteral("9"));
    form.NEd_YShift->SpinUp(); // by 0.01 x the maximum of the y range
    // The maximum is asked of the graph instead of assuming the 90 of the last row. With a maximum
    // of exactly 90 the shift would be 9.9.
    EXPECT_NEAR(w.Graph->Get_yScaling().Shift, 9 + 0.01 * w.Graph->Get_yRange().max, 1e-9);
    EXPECT_TRUE(w.Graph->Get_yScaling().HasScale);

    ScalingType(form.NEd_YShift, QStringLiteral("-10"));
    ScalingType(form.NEd_YStretch, QStringLiteral("2"));
    ScalingType(form.NEd_dBLevel, QStringLiteral("6"));
    // One Apply serves two targets: shift and stretch go into the y scaling held by the graph,
    // while the level goes into each listed curve.
    form.DialogButtons_ClickOk();
    EXPECT_EQ(w.Graph->Get_yScaling().Shift, -10);
    EXPECT_EQ(w.Graph->Get_yScaling().Stretch, 2);
    for (TCurveDataGraph* c : form.Curves()) EXPECT_EQ(c->Scaling.ScaleValue.dBLevel, 6);
    Screenshot(&form, QStringLiteral("scaling_y_axis"));
}

TEST(CurvesScalingForm, ThePageLeftLastComesBackButACurveGraphNeverShowsTheYAxisPage)
{
    {
        // The inner block ends the colour-map form with its y-axis page in front before the next
        // form is built. A curve graph has no such page, so its form has to open on the x-axis
        // page instead.
        TScalingContour w(-90, 90, 5);
        TForm_Scaling form(*w.Graph);
        form.show();
        form.PageControl->setCurrentWidget(form.TabSheet_YAxis);
    }
    TScalingCurves w({80}, 1);
    TForm_Scaling form(*w.Win.Graph);
    form.show();
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabSheet_XAxis);
    form.PageControl->setCurrentWidget(form.TabSheet_Phase);
    form.close();
}
