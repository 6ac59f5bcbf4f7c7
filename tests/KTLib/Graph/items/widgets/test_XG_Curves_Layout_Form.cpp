// The "Graph Layout" dialog driven on a curve graph window through the
// graph's layout command: the grid styles and enables of Cartesian and polar
// graphs, the bar and spike types of the curve outlines, the note about a
// detached right ordinate without curves, the aspect ratio applied after a
// pause (Enter at once, refused values never), decimals, the show/hide
// switches and the range dialog it opens on its own.

#include "XG_Curves_Layout_Form.h"

#include "CurvesDialogTestUtils.h"
#include "Screenshot.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace CurvesDialogTest;

namespace {

// The entries in index order, without the blanks around them, so that padding in the texts does
// not matter to a comparison.
QStringList LayoutComboTexts(const QComboBox* aCombo)
{
    QStringList l;
    for (int i = 0; i < aCombo->count(); ++i) l << aCombo->itemText(i).trimmed();
    return l;
}

// Opens the dialog through the graph's own command and runs aDrive on it. The axis picks the page
// shown first, for example gar_xAxis the x axis page; tests that pass gar_DontCare choose their
// page themselves.
void DriveLayout(TCurvesDialogWindow& t, TGraphAxisTypes aAxis, const std::function<void(TForm_CurvesLayout&)>& aDrive)
{
    t.Drive<TForm_CurvesLayout>([&] { t.Graph->Execute_Layout(aAxis); }, aDrive);
}

} // namespace

TEST(CurvesLayoutDialog, GridStylesAndEnablesFollowTheGraphType)
{
    TCurvesDialogWindow t(false, gt_Polar);
    // Each graph type keeps its own grid style. The two differ here, so a dialog that read or
    // wrote the wrong entry would be noticed.
    t.Graph->StyleGrid().GridStyles[gt_Cartesian] = gs_InsideTicks;
    t.Graph->StyleGrid().GridStyles[gt_Polar] = gs_OutsideTicks;
    t.Graph->Get_LayoutStyle().FCurves.Outline = go_Bars;
    DriveLayout(t, gar_xAxis, [&](TForm_CurvesLayout& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Graph Layout"));
        EXPECT_EQ(f.PageControl->currentWidget(), f.TabSheet_xAxis);
        // polar: only the outside styles, no sizing, bars never from the bottom
        EXPECT_EQ(LayoutComboTexts(f.Combo_GridStyle), (QStringList{"Outside + lines", "Outside + ticks"}));
        // Index 1 is "Outside + ticks", the style stored for polar graphs above.
        EXPECT_EQ(f.Combo_GridStyle->currentIndex(), 1);
        for (QAbstractButton* b : f.Radio_Sizing->buttons()) EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(f.NEd_AspectRatio->isEnabled());
        EXPECT_TRUE(f.Combo_BarSpikeType->isEnabled());
        EXPECT_FALSE(f.Check_BarFromBottom->isEnabled());
        EXPECT_TRUE(f.Group_GraphType->isVisibleTo(&f)) << "on its own the dialog offers the graph type";
        Screenshot(&f, QStringLiteral("curves_layout_polar"));

        // to Cartesian: the inside styles come back, the Cartesian style is selected
        f.Radio_GraphType->button(0)->click();
        // The graph has changed while the dialog is still open: a click takes effect at once and
        // does not wait for the dialog to close.
        EXPECT_TRUE(t.Graph->IsCartesian());
        EXPECT_EQ(LayoutComboTexts(f.Combo_GridStyle),
                  (QStringList{"Outside + lines", "Outside + ticks", "Inside + lines", "Inside + ticks"}));
        // The enum value serves directly as the combo index, so the order of the entries has to
        // follow the order of the grid styles.
        EXPECT_EQ(f.Combo_GridStyle->currentIndex(), int(gs_InsideTicks));
        EXPECT_TRUE(f.Radio_Sizing->button(0)->isEnabled());
        EXPECT_TRUE(f.Check_BarFromBottom->isEnabled());

        // a grid style chosen goes to the entry of the current graph type only
        f.Combo_GridStyle->setCurrentIndex(int(gs_Inside));
        EXPECT_EQ(t.Graph->StyleGrid().GridStyles[gt_Cartesian], gs_Inside);
        EXPECT_EQ(t.Graph->StyleGrid().GridStyles[gt_Polar], gs_OutsideTicks);
    });
}

TEST(CurvesLayoutDialog, OutlinesListTheirBarAndSpikeTypes)
{
    TCurvesDialogWindow t;
    // Stored before the dialog opens and while the outline is not spikes, so the arrow found later
    // must come from the style and not from a default of the combo.
    t.Graph->Get_LayoutStyle().FCurves.SpikeType = cst_Arrow;
    DriveLayout(t, gar_DontCare, [&](TForm_CurvesLayout& f) {
        f.PageControl->setCurrentWidget(f.TabSheet_Curves);
        // A reference to the graph's live style, not a copy: the expectations below see each
        // change the dialog makes without fetching the style again.
        const TStyleCurveRec& c = t.Graph->Get_LayoutStyle().FCurves;
        EXPECT_FALSE(f.Combo_BarSpikeType->isEnabled()) << "a plain curve has neither";

        f.Combo_Outline->setCurrentIndex(int(go_Spikes));
        EXPECT_EQ(c.Outline, go_Spikes);
        // One combo serves both outlines and is refilled when the outline changes. Its index means
        // a spike type here and a bar type further down.
        EXPECT_EQ(LayoutComboTexts(f.Combo_BarSpikeType), (QStringList{"Line", "Bullet", "Arrow"}));
        EXPECT_EQ(f.Combo_BarSpikeType->currentIndex(), int(cst_Arrow)) << "the stored spike type";
        EXPECT_TRUE(f.Combo_BarSpikeType->isEnabled());
        f.Combo_BarSpikeType->setCurrentIndex(int(cst_Bullet));
        EXPECT_EQ(c.SpikeType, cst_Bullet);
        Screenshot(&f, QStringLiteral("curves_layout_spikes"));

        f.Combo_Outline->setCurrentIndex(int(go_Bars));
        EXPECT_EQ(LayoutComboTexts(f.Combo_BarSpikeType), (QStringList{"Filled", "Outlined"}));
        // A click toggles the box, so the true expected next relies on the bars not starting from
        // the bottom when the window is set up.
        f.Check_BarFromBottom->click();
        EXPECT_TRUE(c.BarFromBottom);
        // Refilling the combo moves its index. That must not be written back as a spike type, or
        // the bullet chosen above would be lost.
        EXPECT_EQ(c.SpikeType, cst_Bullet) << "a bar type leaves the spike type alone";

        f.Combo_Outline->setCurrentIndex(int(go_Line));
        EXPECT_EQ(c.Outline, go_Line);
        // A line outline has no types to offer, so the combo is emptied as well as disabled.
        EXPECT_EQ(f.Combo_BarSpikeType->count(), 0);
        EXPECT_FALSE(f.Combo_BarSpikeType->isEnabled());
        EXPECT_FALSE(f.Check_BarFromBottom->isEnabled());
    });
}

TEST(CurvesLayoutDialog, DetachedRightOrdinateWithoutCurvesIsExplainedOnce)
{
    struct TCase
    {
        const char* Name;
        bool RightCurves;
        // The number of message boxes expected from the whole round in the dialog, not from each
        // click.
        size_t Notes;
    };
    for (const TCase& k : {TCase{"no right curves", false, 1}, TCase{"right curves", true, 0}}) {
        SCOPED_TRACE(k.Name);
        TCurvesDialogWindow t(k.RightCurves);
        DriveLayout(t, gar_zRAxis, [&](TForm_CurvesLayout& f) {
            EXPECT_EQ(f.PageControl->currentWidget(), f.TabSheet_zRAxis);
            // Two detached settings are chosen one after the other. Without right curves both lack
            // a visible effect, yet only one note may appear.
            f.Radio_RightOrdi->button(int(gro_Detached_Bottom))->click();
            EXPECT_EQ(t.Graph->StyleGrid().RightOrdi, gro_Detached_Bottom);
            f.Radio_RightOrdi->button(int(gro_Detached))->click();
            EXPECT_EQ(t.Graph->StyleGrid().RightOrdi, gro_Detached);
        });
        const auto log = HeadlessMsgBox::Log();
        // The size is asserted, not just expected, because log[0] is read below. The second case
        // wants 0 although the first logged a note, so the log has to cover one round only.
        ASSERT_EQ(log.size(), k.Notes);
        if (k.Notes) {
            EXPECT_EQ(log[0].Text,
                      QStringLiteral("The effect is only visible if there are curves assigned to the right ordinate"));
        }
    }
}

TEST(CurvesLayoutDialog, AspectRatioAppliesAfterAPauseOrOnEnterAndBadValuesNever)
{
    TCurvesDialogWindow t;
    // Start values the later checks lean on: 0.6 shows that nothing was applied yet, and sizing to
    // the window keeps the edit disabled until the other button is clicked.
    t.Graph->StyleGrid().AspectRatio = 0.6;
    t.Graph->StyleGrid().SizingType = gsz_Window;
    DriveLayout(t, gar_DontCare, [&](TForm_CurvesLayout& f) {
        f.PageControl->setCurrentWidget(f.TabSheet_Grid);
        EXPECT_TRUE(f.Radio_Sizing->button(0)->isChecked());
        EXPECT_FALSE(f.NEd_AspectRatio->isEnabled()) << "disabled while sized to the window";
        f.Radio_Sizing->button(1)->click();
        EXPECT_EQ(t.Graph->StyleGrid().SizingType, gsz_AspectRatio);
        ASSERT_TRUE(f.NEd_AspectRatio->isEnabled());

        TypeInto(f.NEd_AspectRatio, QStringLiteral("1.5"));
        QElapsedTimer sinceTyped;
        sinceTyped.start();
        // Events have to run here, or a value applied too early could not show up. 300 ms lie well
        // inside the pause.
        RunEventsFor(300);
        // a machine too busy to run the events within most of the pause shows nothing here
        if (sinceTyped.elapsed() < 700) {
            EXPECT_DOUBLE_EQ(t.Graph->StyleGrid().AspectRatio, 0.6) << "applied before the pause";
        }
        // Comparing with == is fine here, since 1.5 has an exact binary value.
        EXPECT_TRUE(RunEventsUntil([&] { return t.Graph->StyleGrid().AspectRatio == 1.5; })) << "never applied";
        // The clock was started after the typing, so it can read slightly less than the pause
        // itself.
        EXPECT_GE(sinceTyped.elapsed(), 900);

        TypeInto(f.NEd_AspectRatio, QStringLiteral("2"));
        PressEnter(f.NEd_AspectRatio);
        // Checked right after Enter, with no wait for the pause as there was for 1.5.
        EXPECT_DOUBLE_EQ(t.Graph->StyleGrid().AspectRatio, 2);

        // 20 lies above the upper limit of 10. Even with Enter the graph keeps the 2 applied
        // before, and the dialog shows an error text.
        TypeInto(f.NEd_AspectRatio, QStringLiteral("20"));
        PressEnter(f.NEd_AspectRatio);
        EXPECT_FALSE(f.Label_Err->text().isEmpty()) << "the edit reports the value outside 0.1 .. 10";
        EXPECT_DOUBLE_EQ(t.Graph->StyleGrid().AspectRatio, 2);
        Screenshot(&f, QStringLiteral("curves_layout_grid"));
    });
}

TEST(CurvesLayoutDialog, DecimalsLegendsAndShowSwitchesReachTheGraph)
{
    TCurvesDialogWindow t;
    // An empty icon record, set before the dialog opens, is what keeps the icon check box disabled
    // on the last page.
    t.Graph->Get_LayoutStyle().FUserIcons = TGraphUserIconsRec{};
    // Both switches start off, because the click below toggles: entry 1 must come out on for the
    // ordinate while the abscissa stays off.
    t.Graph->StyleGrid().LogDynAbsc = t.Graph->StyleGrid().LogDynOrdi = false;
    DriveLayout(t, gar_zLAxis, [&](TForm_CurvesLayout& f) {
        f.Spinner_zLDecimals->setValue(3);
        EXPECT_EQ(t.Graph->Get_Decimals(gar_zLAxis), 3);
        f.PageControl->setCurrentWidget(f.TabSheet_Legends);
        f.Combo_UnitBrackets->setCurrentIndex(int(ubt_Rect));
        EXPECT_EQ(t.Graph->StyleGrid().UnitBracketType, ubt_Rect);
        f.Radio_LegendLayout->button(int(gll_Vert))->click();
        EXPECT_EQ(t.Graph->StyleGrid().LegendLayout, gll_Vert);
        f.Check_LogDyn[1]->click();
        EXPECT_TRUE(t.Graph->Get_LogDyn(gar_zAxis));
        EXPECT_FALSE(t.Graph->Get_LogDyn(gar_xAxis));

        f.PageControl->setCurrentWidget(f.TabSheet_Misc);
        EXPECT_FALSE(f.Check_ShowIcon->isEnabled()) << "the style holds no user icon";
        // The boxes say "show" while the graph stores "hide", so the sense is reversed: a checked
        // box means markers are visible, and unchecking it makes Get_HideMarkers true.
        EXPECT_TRUE(f.Check_ShowHide[0]->isChecked());
        f.Check_ShowHide[0]->click();
        EXPECT_TRUE(t.Graph->Get_HideMarkers());
        EXPECT_FALSE(t.Graph->Get_HideAnnots());
        Screenshot(&f, QStringLiteral("curves_layout_misc"));
        ScreenshotPages(&f, f.PageControl, QStringLiteral("curves_layout_page"));
    });
}

TEST(CurvesLayoutDialog, OnItsOwnRangeOpensTheRangeDialogOfThePage)
{
    TCurvesDialogWindow t;
    DriveLayout(t, gar_zRAxis, [&](TForm_CurvesLayout& f) {
        bool seen = false;
        // Set up before the click on the button, because the click returns only when the range
        // dialog has closed. The first function answers false for a widget that is not the visible
        // range dialog, which means keep waiting, and true once it has dealt with it.
        WhenModalShows(
            [&](QWidget* w) {
                auto* r = dynamic_cast<TForm_CurvesRange*>(w);
                if (r == nullptr || !r->isVisible()) return false;
                seen = true;
                // The layout dialog was opened for the right ordinate, and the range dialog has to
                // start on the matching sheet.
                EXPECT_EQ(r->PageControl->currentWidget(), r->zR.Sheet);
                // Closes the range dialog, so that the click below can return.
                r->reject();
                return true;
            },
            [] { return QApplication::activeModalWidget(); });
        f.Button_Range->click();
        EXPECT_TRUE(seen) << "no range dialog";
        EXPECT_TRUE(f.isVisible()) << "the layout dialog stays open";
    });
}
