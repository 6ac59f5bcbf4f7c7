// The side view's microphones on the display: the "SP Point" dialog's
// number check, new points from the editor's button with their spectra and
// the mean curve, a click that hits or misses a point, dragging a point and
// deleting the selected ones.

#include "KP_LynArrayMain_Form.h"
#include "KP_SPPoint_Form.h"

#include "KP_Groups.h"
#include "KP_Prototype_LynArray.h"
#include "KP_SideView_Contour.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_Venue.h"
#include "Platform/KeyState.h"
#include "Platform/MsgBox.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"
#include "XG_Curves_LegendTree.h"
#include "W_Stream.h"
#include "WI_Dialogs.h"

#include "DrawTestSystem.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Plays a user's work with the side view's microphones: it opens a line array editor or the point
// dialog, types, clicks and drags, then reads the points, curves and stored state back. The
// fixture owns the array and the lists that the editor is given, and its message box hook collects
// texts that would otherwise stop a test. Points go in through the button and its modal dialog or
// directly through Create_NewPoint, and the spectrum graph and its legend tree are checked against
// them. Unit, hooks and key state are global, so the tests set and clear them around their steps.
struct TSPPointFixture : ::testing::Test
{
    std::vector<QString> Boxes;
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;

    TSPPointFixture()
    {
        EnsureTestApp<QApplication>();
        // UnitType is global and one test below switches it to feet, so each test starts by
        // putting it back to metres.
        UnitType = kpu_Meter;
        // Answering here with mrOk keeps a box from waiting for a user. The lambda holds this, so
        // the hook must go before the fixture does, which the destructor sees to.
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            Boxes.push_back(r.Text);
            return int32_t(mrOk);
        });
        // The window's size is compared with 960 x 740 below, so a placement left by an earlier
        // form must not carry over.
        TForm_SpeakerBase::Reset_Placement();
    }
    ~TSPPointFixture() override { SetMessageBoxHook({}); }

    // Lives in the fixture so that it outlasts the form OpenArray returns, which a test keeps in a
    // local variable. Systems gets only its address; this pointer owns the array.
    std::unique_ptr<TKPSystemLynArray_Classic> Array;
    /// A K12 array of aCabinets flown at 9 m, its editor open on the "Speaker" tab.
    std::unique_ptr<TForm_LynArrayMain> OpenArray(int32_t aCabinets)
    {
        Array = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
        Array->Increment_ArraySpeakers(kpa_Main, aCabinets, -1);
        TKPPosRec pos = Array->Get_Position();
        pos.P = {0, 0, 9};
        Array->Set_Position(pos);
        Array->Setup(false);
        Systems.Add(Array.get());
        auto f = std::make_unique<TForm_LynArrayMain>(nullptr, Array->Get_ProtoLynArray(), false);
        f->Set_Param(*Array, &Systems, &Zones, &Venue, QString());
        f->show();
        f->Get_Pages()->setCurrentIndex(1);
        // Showing and switching pages lay the widgets out through events; the tests read sizes and
        // pixel positions, which are settled only after these have run.
        QApplication::processEvents();
        return f;
    }

    // The raw legends in curve order, without the position that FormatGraphLegend adds: "SP" here,
    // "SP, (20, 1.7 m)" there.
    static QStringList CurveLegends(TWGraph_Curves* aGraph)
    {
        QStringList l;
        TCurveDataListGraph* list = aGraph->Get_zLCurveDataList();
        for (int32_t i = 0; i < list->Get_NumCurves(); ++i) l << list->Get_Curve(i)->Get_LegendStrRaw();
        return l;
    }
    /// "New microphone...", the dialog filled in and confirmed.
    static void NewPointByButton(TForm_LynArrayAcou* aAcou, const QString& x, const QString& y)
    {
        // Queued before the button is clicked, because that click does not return until the modal
        // dialog closes. The timer of 0 ms fires inside the dialog's own event loop, where it is
        // the active modal widget.
        QTimer::singleShot(0, [x, y] {
            auto* dlg = dynamic_cast<TForm_SPPoint*>(QApplication::activeModalWidget());
            if (dlg == nullptr) return;
            dlg->Get_NEd_x()->setText(x);
            dlg->Get_NEd_y()->setText(y);
            dlg->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
        });
        aAcou->findChild<QPushButton*>(QStringLiteral("Button_NewSPP"))->click();
        QApplication::processEvents();
    }
};

} // namespace

// The dialog is shown without exec, so each click on OK returns at once and the same window takes
// the next row. A refused entry must leave it open with one message; an accepted one must end it
// as Accepted.
TEST_F(TSPPointFixture, ThePointDialogTakesOnlyNumbersWithinTheSideViewsReach)
{
    TForm_SPPoint dlg(nullptr);
    dlg.SetParam({12.3456, 1.7});
    // The two axes have different upper limits: 1.07e3 in the message shows that x was held
    // against its own, not against the 1020 of y.
    dlg.Set_Limits({-1000, 1070}, {-1000, 1020});
    EXPECT_EQ(dlg.Get_NEd_x()->text(), QStringLiteral("12.346"));
    dlg.show();
    struct TCase
    {
        const char* Typed;
        const char* Said;   ///< nil: taken
        double Taken;
    };
    // The accepted row stands last, since it ends the dialog and the refused rows check that it is
    // still visible. 1e308 is a valid double and so fails on the range, not on the format.
    const TCase cases[] = {
        {"abc", "Formatting error of numerical value ", 0},
        {"1e308", "Entered values are out of range  --> -1e3  ... 1.07e3 ", 0},
        {"-2000", "Entered values are out of range  --> -1e3  ... 1.07e3 ", 0},
        {"1,5", nullptr, 1.5},   // a comma is the decimal point
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        Boxes.clear();
        dlg.Get_NEd_x()->setText(QLatin1String(c.Typed));
        dlg.findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
        if (c.Said != nullptr) {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0], QLatin1String(c.Said));
            EXPECT_TRUE(dlg.isVisible());
            continue;
        }
        EXPECT_TRUE(Boxes.empty());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(dlg.GetParam().x, c.Taken);
        EXPECT_DOUBLE_EQ(dlg.GetParam().y, 1.7);
    }
}

// The steps build on each other: two microphones are made, the newer one is clicked, dragged and
// deleted after a question, then the older one is deleted with Ctrl held. Each step relies on the
// points and the selection left by the one before.
TEST_F(TSPPointFixture, MicrophonesShowSpectraAndAMeanAndAreHitWithinThreePixels)
{
    const auto form = OpenArray(6);
    TForm_LynArrayMain& f = *form;
    TForm_LynArrayAcou* acou = f.Get_Acou();
    TWGraph_Curves* spectrum = acou->Get_Graph_Spectrum();

    NewPointByButton(acou, QStringLiteral("20"), QStringLiteral("1.7"));
    ASSERT_EQ(acou->Get_SPPoints().size(), 1u);
    EXPECT_EQ(CurveLegends(spectrum), QStringList({QStringLiteral("SP")}));
    EXPECT_GT(spectrum->Get_zLCurveDataList()->Get_Curve(0)->Get_NumPoints(), 0);

    NewPointByButton(acou, QStringLiteral("35"), QStringLiteral("1.7"));
    ASSERT_EQ(acou->Get_SPPoints().size(), 2u);
    EXPECT_TRUE(CurveLegends(spectrum).contains(QStringLiteral("Mean value")));
    EXPECT_EQ(spectrum->Get_LegendStr(gar_zLAxis), QStringLiteral("Sound pressure"));
    // each microphone's entry tells its position
    QStringList shown;
    TCurveDataListGraph* curves = spectrum->Get_zLCurveDataList();
    for (int32_t i = 0; i < curves->Get_NumCurves(); ++i)
        shown << curves->Get_Curve(i)->FormatGraphLegend(false, spectrum->FShowFormulaNames, spectrum->FShowOnlyLegends);
    EXPECT_TRUE(shown.contains(QStringLiteral("SP, (35, 1.7 m)"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("SP, (20, 1.7 m)"))) << shown.join(QLatin1Char('|')).toStdString();
    // at the window's first size the spectrum has half the plot, and its
    // tree shows both microphones and the mean whole
    ASSERT_EQ(f.size(), QSize(960, 740));
    const QWidget* levelWindow = f.findChild<QWidget*>(QStringLiteral("Graph_SP"));
    const QWidget* spectrumWindow = f.findChild<QWidget*>(QStringLiteral("Graph_Spectrum"));
    ASSERT_NE(levelWindow, nullptr);
    ASSERT_NE(spectrumWindow, nullptr);
    EXPECT_GE(spectrumWindow->width(), 200);
    EXPECT_NEAR(spectrumWindow->width(), levelWindow->width(), 10);
    TWGTreeview* tree = acou->Get_Legend_SPPoint();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualItemRect(tree->topLevelItem(i)))) << i;
    // each entry's text beside its box and line (about 70 pixels)
    for (const QString& legend : shown)
        EXPECT_LE(tree->fontMetrics().horizontalAdvance(legend) + 70, tree->viewport()->width()) << legend.toStdString();
    Screenshot(&f, QStringLiteral("lynarray_microphones"));

    // the newest point comes first; clicks near it select or miss it
    QWidget* view = acou->Get_SideViewWindow();
    // Point 0 is the one at x = 35. The clicks below do not move it, so this pixel serves for them
    // and for the start of the drag.
    const QPoint p0 = acou->Get_SideView()->SideToPixel(acou->Get_SPPoints()[0].Pos);
    // The reach is three pixels along each axis, not a circle: (-3, 3) hits although it lies about
    // 4.2 pixels away, while (4, 0) misses. Misses and hits alternate, so a miss also has to clear
    // the selection made by the hit before it.
    const struct { QPoint Offset; bool Hit; } clicks[] = {
        {{4, 0}, false}, {{3, 0}, true}, {{0, 4}, false}, {{-3, 3}, true}, {{0, -4}, false},
    };
    for (const auto& c : clicks) {
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, p0 + c.Offset);
        EXPECT_EQ(acou->Get_SPPoints()[0].Selected, c.Hit) << c.Offset.x() << "," << c.Offset.y();
        EXPECT_FALSE(acou->Get_SPPoints()[1].Selected);
    }

    // a drag moves the point it grabbed
    const T2Vector before = acou->Get_SPPoints()[0].Pos;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, p0);
    QTest::mouseMove(view, p0 + QPoint(30, 0));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, p0 + QPoint(30, 0));
    EXPECT_GT(acou->Get_SPPoints()[0].Pos.x, before.x + 1);
    EXPECT_NEAR(acou->Get_SPPoints()[0].Pos.y, before.y, 0.5);

    // deleting back to one point removes the mean; the interface library's
    // delete question is asked first
    QStringList asked;
    bool answer = false;
    TWIDialogHooks hooks;
    // asked and answer are captured by reference: the same hook says Cancel first and agrees once
    // answer is set, and it notes the questions meanwhile. Being global, it must be removed before
    // these locals go.
    hooks.ConfirmDelete = [&](const QString& t) {
        asked << t;
        return answer;
    };
    SetWIDialogHooks(hooks);
    QPushButton* del = acou->findChild<QPushButton*>(QStringLiteral("Button_DeleteSPP"));
    del->click();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Delete all selected spectrum points ?")});
    EXPECT_EQ(acou->Get_SPPoints().size(), 2u) << "Cancel keeps them";
    answer = true;
    del->click();
    ASSERT_EQ(acou->Get_SPPoints().size(), 1u);
    EXPECT_EQ(CurveLegends(spectrum), QStringList({QStringLiteral("SP")}));

    // nothing selected: nothing asked, nothing deleted
    asked.clear();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    del->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(acou->Get_SPPoints().size(), 1u);

    // held Ctrl deletes the selected point without asking
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, acou->Get_SideView()->SideToPixel(acou->Get_SPPoints()[0].Pos));
    ASSERT_TRUE(acou->Get_SPPoints()[0].Selected);
    // With answer false a question would keep the point, so both checks below fail if Ctrl is not
    // honoured. The key is noted by hand because QPushButton::click carries no modifiers.
    answer = false;
    NoteKeyState(VK::Control, true);
    del->click();
    ResetKeyState();
    SetWIDialogHooks({});
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(acou->Get_SPPoints().empty());
}

// Goes from the entry chosen in the tree through the menu's action to a paste into an empty graph,
// then compares the two curves point by point: the x values within rounding, the values themselves
// exactly.
TEST_F(TSPPointFixture, TheLegendsMenuCopiesACurveThatPastesAsTheSameCurve)
{
    const auto f = OpenArray(4);
    TForm_LynArrayAcou* acou = f->Get_Acou();
    NewPointByButton(acou, QStringLiteral("20"), QStringLiteral("1.7"));
    TWGTreeview* tree = acou->Get_Legend_SPPoint();
    ASSERT_GE(tree->topLevelItemCount(), 1);
    // the tree's own pop-up, for the curve chosen in it
    tree->setCurrentItem(tree->topLevelItem(0));
    QApplication::processEvents();
    const std::vector<TCurveDataGraph*> chosen = acou->Get_Graph_Spectrum()->Get_SelectedCurves();
    ASSERT_EQ(chosen.size(), 1u);
    QMenu* menu = tree->Get_PopupMenu();
    ASSERT_NE(menu, nullptr);
    auto* copy = menu->findChild<QAction*>(QStringLiteral("Action_CopyCurve"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("&Copy curve"));
    copy->trigger();

    // pasted into a curve graph it is the same curve
    TWGraph_Curves target;
    target.Set_Size(600, 400);
    target.Execute_Paste(false, QPoint());
    std::vector<TCurveDataBase*> pasted;
    target.Get_AllCurves(pasted, false);
    ASSERT_EQ(pasted.size(), 1u);
    const TCurveDataGraph& a = *chosen[0];
    const auto& b = static_cast<const TCurveDataGraph&>(*pasted[0]);
    // Checked with ASSERT before the loop, which indexes both curves by the count of a.
    ASSERT_EQ(b.Get_NumPoints(), a.Get_NumPoints());
    for (int32_t i = 0; i < a.Get_NumPoints(); ++i) {
        EXPECT_DOUBLE_EQ(b.Get_xAxisValue(i), a.Get_xAxisValue(i)) << i;
        EXPECT_EQ(b.Get_Value(i, false), a.Get_Value(i, false)) << i;
    }
    EXPECT_EQ(b.Get_LegendStrRaw(), a.Get_LegendStrRaw());
}

// Each open() builds a new form, so the points it shows can only come from the state which
// Get_Param left in sys. They are converted to the unit in force: the point at 20 m, 1.5 m shows
// as about 65.62 ft, 4.92 ft.
TEST_F(TSPPointFixture, MicrophonesComeBackFromTheDialogStateInTheCurrentUnit)
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys->Increment_ArraySpeakers(kpa_Main, 4, -1);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 9};
    sys->Set_Position(pos);
    sys->Setup(false);
    Systems.Add(sys.get());
    auto open = [&] {
        auto f = std::make_unique<TForm_LynArrayMain>(nullptr, sys->Get_ProtoLynArray(), false);
        f->Set_Param(*sys, &Systems, &Zones, &Venue, QString());
        return f;
    };
    {
        auto f = open();
        f->Get_Acou()->Create_NewPoint({20, 1.5});
        f->show();
        f->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
        ASSERT_EQ(f->result(), QDialog::Accepted);
        f->Get_Param(*sys, &Zones);
    }
    {
        auto f = open();
        ASSERT_EQ(f->Get_Acou()->Get_SPPoints().size(), 1u);
        EXPECT_DOUBLE_EQ(f->Get_Acou()->Get_SPPoints()[0].Pos.x, 20);
    }
    UnitType = kpu_Feet;
    {
        auto f = open();
        ASSERT_EQ(f->Get_Acou()->Get_SPPoints().size(), 1u);
        EXPECT_NEAR(f->Get_Acou()->Get_SPPoints()[0].Pos.x, 20 / 0.3048, 1e-9);
        EXPECT_NEAR(f->Get_Acou()->Get_SPPoints()[0].Pos.y, 1.5 / 0.3048, 1e-9);
    }
    UnitType = kpu_Meter;

    // a state cut short after the base block leaves the page as it starts
    TWStreamer& state = sys->Get_DialogStreamer();
    // An empty stream would be halved to nothing and prove nothing, hence the check on its size
    // first.
    ASSERT_GT(state.Size(), 0);
    state.Set_Size(state.Size() / 2);
    auto f = open();
    EXPECT_TRUE(f->Get_Acou()->Get_SPPoints().empty());
    EXPECT_FALSE(f->Get_Acou()->Get_Check_ShowContour()->isChecked());
}
