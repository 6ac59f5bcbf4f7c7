// The "Marker" dialogs driven as a user drives them: the first marker of a
// curve graph typed into an empty field (OK refused while it is empty), the
// second proposed at the middle of a logarithmic axis, a value beyond the
// visible range refused; the contour graph's dialog with and without level
// legend, and the marker type it offers again.

#include "XG_Marker_Contour_Form.h"
#include "XG_Marker_Graph_Form.h"

#include "WI_CtrlsWidgets.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"
#include "XG_Marker_Items.h"
#include "XI_EditPropForm.h"

#include "ContourGraphTestUtils.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Drives the marker dialogs through callbacks that are set up before the call that opens the
// dialog, since that call returns only after the dialog has closed. For a refused OK a second
// callback is set up inside the first: it closes the error window and then carries on in the
// marker dialog, which is still open. The curve and colour map tests go through the graph's
// commands and check its marker list, while one contour test calls MarkerContourNew and
// MarkerContourEdit directly with a view built by hand. The installed dialogs in
// GraphMarkerDialogs() are shared state that has to be cleared after each test.
QWidget* ActiveModal() { return QApplication::activeModalWidget(); }

/// Runs aDrive on the dialog of class F once it shows.
template <class F>
void WhenMarkerFormShows(std::function<void(F&)> aDrive)
{
    WhenModalShows(
        [aDrive](QWidget* w) {
            auto* f = dynamic_cast<F*>(w);
            if (f == nullptr) return false;
            // Nothing closes the dialog afterwards, so aDrive has to end in a button press,
            // directly or through CloseErrorFormThen; otherwise the command that opened it does
            // not return.
            aDrive(*f);
            return true;
        },
        ActiveModal);
}

/// Closes the edit's information window that a refused OK opens, and says whether one came.
void CloseErrorFormThen(bool& aSeen, std::function<void()> aThen)
{
    // Has to be set up before the OK that is expected to fail. aSeen is held by reference and
    // written later, so the caller's variable must still exist when the error window comes up.
    WhenModalShows(
        [&aSeen, aThen](QWidget* w) {
            if (dynamic_cast<TForm_EditProp*>(w) == nullptr) return false;
            aSeen = true;
            w->close();
            // The zero timeout runs aThen from a later pass of the event loop, after this callback
            // has returned, so the next button press is not nested in the handling of the error
            // window.
            QTimer::singleShot(0, aThen);
            return true;
        },
        ActiveModal);
}

void Press(QDialogButtonBox* aBox, QDialogButtonBox::StandardButton aButton) { aBox->button(aButton)->click(); }

// A curve graph with a logarithmic abscissa in a visible window, with the marker dialogs
// installed. Graph points into Window, which owns it.
struct TMarkerCurveWindow
{
    TMarkerCurveWindow()
    {
        EnsureTestApp<QApplication>();
        InitializeGraphUtils();
        auto g = std::make_unique<TWGraph_Curves>();
        Graph = g.get();
        Window = std::make_unique<TWGraph_BaseWidget>(std::move(g));
        Window->resize(640, 400);
        Window->show();
        Graph->Set_xAxisType(dat_log);
        TCurveDataGraph* c = Graph->AddLeftCurve(31, false, QStringLiteral("Response"), false);
        // Ten points a decade over three decades: i = 0 gives x = 20 and i = 30 gives x = 20000,
        // while y falls from 90 to 84. The x values stay positive, as a logarithmic axis needs.
        for (int i = 0; i <= 30; ++i) c->Point_Add(20.0 * std::pow(10.0, i / 10.0), 90 - i * 0.2, 0);
        c->Check_Curve();
        Graph->UpdateGraph();
        InstallMarkerDialogs();
    }
    ~TMarkerCurveWindow()
    {
        GraphMarkerDialogs().NewMarker = {};
        GraphMarkerDialogs().EditMarker = {};
    }
    TWGraph_Curves* Graph;
    std::unique_ptr<TWGraph_BaseWidget> Window;
};

} // namespace

TEST(MarkerDialogs, CurveGraphFirstTypedSecondProposedOutOfRangeRefused)
{
    TMarkerCurveWindow t;
    const TMinMaxRec x = t.Graph->Get_GraphView().xRange;

    // the first marker: an empty field, OK refused while it is empty
    bool errorShown = false;
    WhenMarkerFormShows<TForm_MarkerGraph>([&](TForm_MarkerGraph& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Marker"));
        EXPECT_TRUE(f.KTNEdit_x->text().isEmpty());
        Screenshot(&f, QStringLiteral("marker_curve_dialog"));
        // Two OK presses take place: the one below meets the empty field and brings up the error
        // window, and the one in this continuation accepts 1000 and closes the dialog.
        CloseErrorFormThen(errorShown, [&f] {
            EXPECT_TRUE(f.isVisible()) << "still open after OK on an empty field";
            f.KTNEdit_x->setText(QStringLiteral("1000"));
            Press(f.DialogButtons, QDialogButtonBox::Ok);
        });
        Press(f.DialogButtons, QDialogButtonBox::Ok);
    });
    t.Graph->Execute_Marker_New();
    EXPECT_TRUE(errorShown);
    // Stops the test here if no marker was added, since the next line reads the first entry of the
    // list.
    ASSERT_EQ(t.Graph->MarkerList().Count(), 1);
    EXPECT_DOUBLE_EQ(t.Graph->MarkerList().Get(0)->Get_Absc().x, 1000);

    // the second: the middle of the logarithmic axis; a value beyond the range is refused
    errorShown = false;
    WhenMarkerFormShows<TForm_MarkerGraph>([&](TForm_MarkerGraph& f) {
        double v = 0;
        EXPECT_TRUE(f.KTNEdit_x->GetNumber(v, true));
        // The middle of a logarithmic axis is the geometric mean: a range of 20 to 20000 would
        // give about 632, where the arithmetic mean would be 10010. The tolerance is a thousandth
        // of the value itself.
        EXPECT_NEAR(v, std::sqrt(x.min * x.max), 1e-3 * v);
        // Derived from the actual upper end, so the value is out of range whatever limits the axis
        // took from the curve.
        f.KTNEdit_x->setText(QString::number(x.max * 10));
        CloseErrorFormThen(errorShown, [&f] { Press(f.DialogButtons, QDialogButtonBox::Cancel); });
        Press(f.DialogButtons, QDialogButtonBox::Ok);
    });
    t.Graph->Execute_Marker_New();
    EXPECT_TRUE(errorShown);
    EXPECT_EQ(t.Graph->MarkerList().Count(), 1) << "cancelled";

    // editing shows the marker's value and takes the new one
    t.Graph->MarkerList().Get(0)->Set_Selected(true);
    WhenMarkerFormShows<TForm_MarkerGraph>([&](TForm_MarkerGraph& f) {
        double v = 0;
        EXPECT_TRUE(f.KTNEdit_x->GetNumber(v, true));
        EXPECT_DOUBLE_EQ(v, 1000);
        f.KTNEdit_x->setText(QStringLiteral("2500"));
        Press(f.DialogButtons, QDialogButtonBox::Ok);
    });
    t.Graph->Execute_Marker_Edit(nullptr);
    EXPECT_DOUBLE_EQ(t.Graph->MarkerList().Get(0)->Get_Absc().x, 2500);
}

TEST(MarkerDialogs, ContourGraphCrossOrLevelMarkerAndTheTypeOfferedAgain)
{
    TMarkerCurveWindow t;   // only for the application and a window to place the dialogs at
    // Built by hand so that the proposed values are known: the middles of the ranges are x = 50, y
    // = 0 and z = -20.
    TGraphViewRec view;
    view.GraphType = gt_Contour;
    view.xRange = {0, 100};
    view.yRange = {-90, 90};
    view.zRange = {-40, 0};
    view.zBodeType = btLevel;

    // without level legend: only the cross group, always a cross
    view.HasLegend = false;
    WhenMarkerFormShows<TForm_MarkerContour>([&](TForm_MarkerContour& f) {
        EXPECT_TRUE(f.Radio_Type->isHidden());
        EXPECT_TRUE(f.Group_LevelLegend->isHidden());
        double x = 0, y = 0;
        EXPECT_TRUE(f.NEd_x->GetNumber(x, true));
        EXPECT_TRUE(f.NEd_y->GetNumber(y, true));
        EXPECT_DOUBLE_EQ(x, 50);
        EXPECT_DOUBLE_EQ(y, 0);
        Press(f.DialogButtons, QDialogButtonBox::Ok);
    });
    // Starts as a type that this test does not expect back, so finding mt_Cross afterwards proves
    // that the call wrote it.
    TMarkerTypes kind = mt_Line;
    T2Vector value{};
    // The two numbers say how many crosses and how many level markers exist already. A field is
    // proposed as the middle of its range while its kind has none, and is left empty once there is
    // one; with 0 and 0, pressing OK unchanged returns the cross at 50, 0.
    EXPECT_TRUE(MarkerContourNew(*t.Graph, view, 0, 0, kind, value));
    EXPECT_EQ(kind, mt_Cross);
    EXPECT_DOUBLE_EQ(value.x, 50);

    // with it: a level marker chosen ...
    view.HasLegend = true;
    WhenMarkerFormShows<TForm_MarkerContour>([&](TForm_MarkerContour& f) {
        EXPECT_FALSE(f.Radio_Type->isHidden());
        EXPECT_TRUE(f.Radio_Cross->isChecked());
        EXPECT_TRUE(f.NEd_x->text().isEmpty()) << "the graph has crosses already";
        f.Radio_Level->click();
        EXPECT_FALSE(f.Group_Cross->isEnabled());
        EXPECT_TRUE(f.Group_LevelLegend->isEnabled());
        double z = 0;
        EXPECT_TRUE(f.NEd_z->GetNumber(z, true));
        EXPECT_DOUBLE_EQ(z, -20) << "no level marker yet: the middle of the z range";
        f.NEd_z->setText(QStringLiteral("-12"));
        Screenshot(&f, QStringLiteral("marker_contour_dialog"));
        Press(f.DialogButtons, QDialogButtonBox::Ok);
    });
    // One cross and no level marker: the cross fields come up empty, but z is still proposed.
    EXPECT_TRUE(MarkerContourNew(*t.Graph, view, 1, 0, kind, value));
    EXPECT_EQ(kind, mt_LevelLegend);
    // A level marker has a single value, which comes back in x with y set to 0.
    EXPECT_DOUBLE_EQ(value.x, -12);
    EXPECT_DOUBLE_EQ(value.y, 0);

    // ... is offered again
    WhenMarkerFormShows<TForm_MarkerContour>([&](TForm_MarkerContour& f) {
        EXPECT_TRUE(f.Radio_Level->isChecked());
        Press(f.DialogButtons, QDialogButtonBox::Cancel);
    });
    // Cancel makes the call return false. The level type was preselected because the last accepted
    // dialog had chosen it, not because of the arguments passed here.
    EXPECT_FALSE(MarkerContourNew(*t.Graph, view, 1, 1, kind, value));

    // editing a cross shows only its group
    value = T2Vector{30, 45};
    WhenMarkerFormShows<TForm_MarkerContour>([&](TForm_MarkerContour& f) {
        EXPECT_TRUE(f.Radio_Type->isHidden());
        EXPECT_TRUE(f.Group_LevelLegend->isHidden());
        f.NEd_y->setText(QStringLiteral("-45"));
        Press(f.DialogButtons, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(MarkerContourEdit(*t.Graph, mt_Cross, view, value));
    EXPECT_DOUBLE_EQ(value.x, 30);
    EXPECT_DOUBLE_EQ(value.y, -45);
}

TEST(MarkerDialogs, ALowerHalfPolarGraphTakesEveryAngle)
{
    TMarkerCurveWindow t;
    // Replaces the fixture's logarithmic axis, on which a negative angle such as -180 would have
    // no place.
    t.Graph->Set_xAxisType(dat_lin);
    t.Graph->Set_GraphType(gt_Polar);
    t.Graph->Set_PolarType(dpt_SemiLo);
    t.Graph->UpdateGraph(GraphAxesAll);
    struct TCase
    {
        const char* Typed;
        bool Taken;
    };
    // The markers add up over the cases: the count goes from 0 to 1 with -180, to 2 with 170, and
    // stays at 2 when 181 is refused.
    for (const TCase& c : {TCase{"-180", true}, TCase{"170", true}, TCase{"181", false}}) {
        SCOPED_TRACE(c.Typed);
        const int32_t before = t.Graph->MarkerList().Count();
        bool refused = false;
        WhenMarkerFormShows<TForm_MarkerGraph>([&](TForm_MarkerGraph& f) {
            f.KTNEdit_x->setText(QString::fromLatin1(c.Typed));
            CloseErrorFormThen(refused, [&f] { Press(f.DialogButtons, QDialogButtonBox::Cancel); });
            Press(f.DialogButtons, QDialogButtonBox::Ok);
        });
        t.Graph->Execute_Marker_New();
        EXPECT_EQ(refused, !c.Taken);
        // The count is compared with the one taken at the start of the same pass, because earlier
        // cases have left their markers in the list.
        ASSERT_EQ(t.Graph->MarkerList().Count(), before + (c.Taken ? 1 : 0));
        if (c.Taken) {
            EXPECT_DOUBLE_EQ(t.Graph->MarkerList().Get(0)->Get_Absc().x, QString::fromLatin1(c.Typed).toDouble())
                << "a new marker goes to the front";
        }
    }
}

TEST(MarkerDialogs, AColourMapAddsItsMarkersThroughItsCommand)
{
    EnsureTestApp<QApplication>();
    InitializeGraphUtils();
    InstallMarkerDialogs();
    auto owner = std::make_unique<TWGraph_Contour>();
    // Ownership moves on to the window further down; g stays usable until the window is destroyed
    // at the end of the test.
    TWGraph_Contour* g = owner.get();
    g->FShowContourLevelLegend = true;
    g->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Distance"), ut_Distance);
    g->Set_LegendStrUnits(gar_yAxis, QStringLiteral("Angle"), ut_Degree);
    FillContourTestField(*g, 31, 19);
    TWGraph_BaseWidget window(std::move(owner));
    window.resize(700, 420);
    window.show();
    g->UpdateGraph(GraphAxesAll);
    // Fixes the level range, so that the -9 typed below lies inside it whatever the test field's
    // own values are.
    g->Set_zRange({-30, 0});
    g->UpdateGraph(TGraphAxisSet{});

    // a level marker: both groups offered, the cross first
    WhenMarkerFormShows<TForm_MarkerContour>([&](TForm_MarkerContour& f) {
        EXPECT_FALSE(f.Radio_Type->isHidden());
        EXPECT_FALSE(f.Group_LevelLegend->isHidden());
        EXPECT_EQ(f.NEd_z->NumProp().UnitType, ut_Level) << "a level map's z values are levels";
        f.Radio_Level->click();
        f.NEd_z->setText(QStringLiteral("-9"));
        Press(f.DialogButtons, QDialogButtonBox::Ok);
    });
    g->Execute_Marker_New();
    ASSERT_EQ(g->NumMarkersOfType(mt_LevelLegend), 1);
    // A level marker keeps its level in the x of its abscissa, the same place where a cross keeps
    // its x position.
    EXPECT_DOUBLE_EQ(g->MarkerList().Get(0)->Get_Absc().x, -9);

    // the next one offers the level marker again, its field empty now; a cross chosen
    WhenMarkerFormShows<TForm_MarkerContour>([&](TForm_MarkerContour& f) {
        // The choice carries over from the dialog accepted just before. Whether a field is filled
        // is decided for each kind by itself: one level marker exists, so z is empty, and no cross
        // exists, so x is proposed.
        EXPECT_TRUE(f.Radio_Level->isChecked());
        EXPECT_TRUE(f.NEd_z->text().isEmpty()) << "the map has a level marker already";
        EXPECT_FALSE(f.NEd_x->text().isEmpty()) << "but no cross yet";
        f.Radio_Cross->click();
        f.NEd_x->setText(QStringLiteral("40"));
        f.NEd_y->setText(QStringLiteral("-30"));
        Press(f.DialogButtons, QDialogButtonBox::Ok);
    });
    g->Execute_Marker_New();
    ASSERT_EQ(g->NumMarkersOfType(mt_Cross), 1);
    EXPECT_EQ(g->NumMarkersOfType(mt_LevelLegend), 1);

    // without the level legend: only the cross group, and a cross it is
    g->FShowContourLevelLegend = false;
    // The flag is a plain field, so the graph is updated before the command builds the next dialog
    // from it.
    g->UpdateGraph(TGraphAxisSet{});
    WhenMarkerFormShows<TForm_MarkerContour>([&](TForm_MarkerContour& f) {
        EXPECT_TRUE(f.Radio_Type->isHidden());
        EXPECT_TRUE(f.Group_LevelLegend->isHidden());
        f.NEd_x->setText(QStringLiteral("60"));
        f.NEd_y->setText(QStringLiteral("10"));
        Press(f.DialogButtons, QDialogButtonBox::Ok);
    });
    g->Execute_Marker_New();
    // The crosses at 40, -30 and 60, 10; the second was added next to the first and did not
    // replace it.
    EXPECT_EQ(g->NumMarkersOfType(mt_Cross), 2);
    // This test installs the dialogs itself without the fixture, so it also has to clear them
    // itself.
    GraphMarkerDialogs().NewMarker = {};
    GraphMarkerDialogs().EditMarker = {};
}
