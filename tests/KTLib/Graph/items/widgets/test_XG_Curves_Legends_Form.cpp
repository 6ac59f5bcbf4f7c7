// "Edit Legends" driven as a user drives it on a curve graph with a legend
// list: the page of the legend type, an ordinate's legend written back, the
// curve rows moved by keys and buttons (the row order becomes the sorting
// order), renumbering, one colour for all, a colour picked through a colour
// cell's drop-down button.

#include "XG_Curves_Legends_Form.h"

#include "WI_CtrlsWidgets.h"
#include "XG_Curves_SelColor_Form.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"

#include "CurveLegendTestLink.h"
#include "ModalWindow.h"
#include "Platform/MsgBox.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Window owns the graph it is handed, so Graph and Curves are plain pointers that stay valid as
// long as Window does. Link refers to the graph and is declared after Window, so it is destroyed
// before it; keep that member order.
struct TLegendsWindow
{
    // Each name becomes a left curve in the order given, so Curves[i] starts out as grid row i.
    // The tests rely on that to tell moved rows from unmoved ones.
    explicit TLegendsWindow(const std::vector<const char*>& aNames = {"Main left", "Main right", "Front fill"})
    {
        // Qt needs the application object before a QWidget is constructed, so this has to precede
        // Window.
        EnsureTestApp<QApplication>();
        InitializeGraphUtils();
        auto g = std::make_unique<TWGraph_Curves>();
        // The pointer is taken before the move, because g is null once the window has taken the
        // graph over.
        Graph = g.get();
        Window = std::make_unique<TWGraph_BaseWidget>(std::move(g));
        Window->resize(640, 400);
        Window->show();
        for (const char* name : aNames) {
            TCurveDataGraph* c = Graph->AddLeftCurve(3, false, QString::fromLatin1(name), false);
            // Gives the points (100, 79), (200, 78) and (300, 77).
            for (int i = 1; i <= 3; ++i) c->Point_Add(100.0 * i, 80 - i, 0);
            c->Check_Curve();
            Curves.push_back(c);
        }
        Graph->UpdateGraph();
        Link = std::make_unique<TTestLegendLink>(*Graph);
        InstallCurveLegendsDialogs();
        // Starts from an empty message box log, since the tests check its exact size and index it
        // from 0.
        HeadlessMsgBox::Clear();
    }
    ~TLegendsWindow()
    {
        // The destructor body runs before the members are destroyed, so both hooks are emptied
        // while the graph and the link still exist.
        GraphMarkerDialogs().EditLegends = {};
        GraphMarkerDialogs().CurveColors = {};
    }
    /// Opens the dialog for aType and runs aDrive on it.
    void Drive(TGraphLegendItemTypes aType, const std::function<void(TForm_CurveLegends&)>& aDrive)
    {
        // The handler is registered before the command, because the dialog is modal and
        // Execute_EditLegends returns after it closes. aDrive therefore has to end with a click on
        // OK or Cancel, or the call would not come back.
        bool seen = false;
        WhenModalShows(
            [&](QWidget* w) {
                auto* f = dynamic_cast<TForm_CurveLegends*>(w);
                // With no modal widget the cast gives null as well, so a null, a different dialog
                // and one not yet visible all answer false, meaning not handled.
                if (f == nullptr || !f->isVisible()) return false;
                seen = true;
                aDrive(*f);
                return true;
            },
            [] { return QApplication::activeModalWidget(); });
        Graph->Execute_EditLegends(aType);
        // Without this check a dialog that never opened would skip the expectations in aDrive and
        // the test could still pass.
        EXPECT_TRUE(seen);
    }
    TWGraph_Curves* Graph;
    std::unique_ptr<TWGraph_BaseWidget> Window;
    std::unique_ptr<TTestLegendLink> Link;
    std::vector<TCurveDataGraph*> Curves;
};

void Ok(TForm_CurveLegends& f) { f.DialogButtons->button(QDialogButtonBox::Ok)->click(); }

// The key code is 0 and the character travels as text, so the receiver has to recognise "+" and
// "-" by the text of the event. sendEvent delivers synchronously, so the result can be checked on
// the next line.
void PressKey(QWidget* w, const QString& aText)
{
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, aText);
    QApplication::sendEvent(w, &e);
}

// The cell must have an item, as item() returns null for an empty one. Column 0 holds the colour
// index, 3 the curve name and 4 the legend text.
QString Cell(TForm_CurveLegends& f, int r, int c) { return f.Grid_Curves->item(r, c)->text(); }

} // namespace

TEST(CurveLegendsDialog, AxisPageOfTheLegendTypeAndItsLegendWrittenBack)
{
    TLegendsWindow t;
    t.Drive(glt_zLAxis, [](TForm_CurveLegends& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Edit Legends"));
        EXPECT_EQ(f.PageControl->currentWidget(), f.TabSheet_zLAxis);
        EXPECT_EQ(f.focusWidget(), f.Edit_zLLegend);
        EXPECT_FALSE(f.PageControl->isTabVisible(0)) << "no caption events: no Graph page";
        // The surrounding blanks are deliberate: the legend read back after OK must come without
        // them.
        f.Edit_zLLegend->setText(QStringLiteral("  Sound pressure  "));
        Screenshot(&f, QStringLiteral("curve_legends_axis"));
        ScreenshotPages(&f, f.PageControl, QStringLiteral("curve_legends_page"));
        Ok(f);
    });
    EXPECT_EQ(t.Graph->Get_LegendFormat(gar_zLAxis, true).LegendStr, QStringLiteral("Sound pressure"));
}

TEST(CurveLegendsDialog, RowsMovedRenumberedAndColouredBecomeTheCurves)
{
    TLegendsWindow t;
    t.Graph->Set_ShowFormulaNames(true);
    // A distinctive colour marks this curve, so its cell can be followed from row 0 to row 2 when
    // the rows move.
    t.Curves[0]->Set_ColorIndex(14);
    t.Drive(glt_Curve, [&](TForm_CurveLegends& f) {
        ASSERT_EQ(f.PageControl->currentWidget(), f.TabSheet_Curves);
        ASSERT_EQ(f.Grid_Curves->rowCount(), 3);
        EXPECT_EQ(Cell(f, 0, 0), QStringLiteral("14"));
        EXPECT_EQ(Cell(f, 1, 4), QStringLiteral("Main right"));
        EXPECT_TRUE(f.Button_Rename->isVisible());

        // "+" on the first row and "-" on the last do nothing
        f.Grid_Curves->setFocus();
        f.Grid_Curves->setCurrentCell(0, 4);
        PressKey(f.Grid_Curves, QStringLiteral("+"));
        EXPECT_EQ(f.RowCurve(0), t.Curves[0]);
        f.Grid_Curves->setCurrentCell(2, 4);
        PressKey(f.Grid_Curves, QStringLiteral("-"));
        EXPECT_EQ(f.RowCurve(2), t.Curves[2]);
        // rows 2 and 3 up by one: every cell moves with its curve
        f.Grid_Curves->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 4), true);
        // Rows count from 0 here, so the selected block is rows 1 and 2. It passes over row 0, and
        // the curve order 0, 1, 2 becomes 1, 2, 0.
        f.Button_MoveUp->click();
        EXPECT_EQ(f.RowCurve(0), t.Curves[1]);
        EXPECT_EQ(f.RowCurve(1), t.Curves[2]);
        EXPECT_EQ(f.RowCurve(2), t.Curves[0]);
        EXPECT_EQ(Cell(f, 2, 0), QStringLiteral("14"));
        EXPECT_EQ(Cell(f, 2, 4), QStringLiteral("Main left"));

        // renumbering from "Curve7"
        f.Grid_Curves->item(0, 3)->setText(QStringLiteral("Curve7"));
        // The answer is queued before the click because the question is asked while click() is
        // still running.
        HeadlessMsgBox::QueueAnswer(mrOk);
        f.Button_Rename->click();
        // The number at the end of the first name counts on down the rows: 7, then 8, then 9.
        EXPECT_EQ(Cell(f, 1, 3), QStringLiteral("Curve8"));
        EXPECT_EQ(Cell(f, 2, 3), QStringLiteral("Curve9"));

        // one row selected: the same colour for all curves, after asking
        f.Grid_Curves->clearSelection();
        f.Grid_Curves->setCurrentCell(1, 4);
        // The selected row supplies the colour, so its cell is changed to 4 first and the other
        // rows must take that over.
        f.Grid_Curves->item(1, 0)->setText(QStringLiteral("4"));
        HeadlessMsgBox::QueueAnswer(mrYes);
        f.Button_AssignColors->click();
        for (int r = 0; r < 3; ++r) EXPECT_EQ(Cell(f, r, 0), QStringLiteral("4")) << r;
        Screenshot(&f, QStringLiteral("curve_legends_curves"));
        Ok(f);
    });
    const auto log = HeadlessMsgBox::Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Text, QStringLiteral("Are you sure to renumber curves?"));
    EXPECT_EQ(log[1].Text, QStringLiteral("Do you want to assign color to all curves?"));
    // The sorting index is the row number counted from 1. Curves[1] ended in row 0 and gets 1,
    // while Curves[0] ended in row 2 and gets 3.
    EXPECT_EQ(t.Curves[1]->SortingIndex, 1);
    EXPECT_EQ(t.Curves[2]->SortingIndex, 2);
    EXPECT_EQ(t.Curves[0]->SortingIndex, 3);
    EXPECT_EQ(t.Curves[1]->Get_Curvename(), QStringLiteral("Curve7"));
    EXPECT_EQ(t.Curves[0]->Get_Curvename(), QStringLiteral("Curve9"));
    EXPECT_EQ(t.Curves[0]->Get_ColorIndex(), 4);
}

TEST(CurveLegendsDialog, ColourCellButtonOpensTheColourDialog)
{
    TLegendsWindow t;
    t.Drive(glt_Curve, [&](TForm_CurveLegends& f) {
        EXPECT_FALSE(f.Button_Rename->isVisible()) << "names not shown";
        // the colour dialog: a double click on the sixth colour
        WhenModalShows(
            [](QWidget* w) {
                auto* c = dynamic_cast<TForm_GraphSelColor*>(w);
                if (c == nullptr || !c->isVisible()) return false;
                // Rows count from 0, so the sixth entry is 5, the number expected in the cell
                // afterwards.
                c->ListBox_Color->setCurrentRow(5);
                c->DialogButtons->button(QDialogButtonBox::Ok)->click();
                return true;
            },
            [] { return QApplication::activeModalWidget(); });
        QWidget* vp = f.Grid_Curves->viewport();
        const QRect cell = f.Grid_Curves->visualItemRect(f.Grid_Curves->item(1, 0));
        // visualItemRect is in viewport coordinates, which is why the events go to the viewport
        // and not to the grid. Four pixels inside the right edge hits the drop-down button.
        const QPointF at(cell.right() - 4, cell.center().y());
        QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(vp, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(vp, &release);
        // Runs events until the colour has arrived in the cell, giving up after 200 rounds of at
        // most 20 ms.
        for (int i = 0; i < 200 && Cell(f, 1, 0) != QStringLiteral("5"); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(Cell(f, 1, 0), QStringLiteral("5"));
        // The cell already shows 5, yet the curve must keep its colour: edits stay in the grid
        // until OK.
        f.DialogButtons->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_NE(t.Curves[1]->Get_ColorIndex(), 5) << "cancelled";
}

TEST(CurveLegendsDialog, RenumberingFromAnEmptyNameAndOneColourForTheSelectedRowsOnly)
{
    TLegendsWindow t({"Main left", "Main right", "Front fill", "Out fill", "Delay 1", "Sub"});
    t.Graph->Set_ShowFormulaNames(true);
    // Curve i gets colour i, so a row coloured by mistake shows up.
    for (size_t i = 0; i < t.Curves.size(); ++i) t.Curves[i]->Set_ColorIndex(int32_t(i));
    t.Drive(glt_Curve, [&](TForm_CurveLegends& f) {
        ASSERT_EQ(f.Grid_Curves->rowCount(), 6);
        // an empty first name counts from C1
        f.Grid_Curves->item(0, 3)->setText(QString());
        HeadlessMsgBox::QueueAnswer(mrOk);
        f.Button_Rename->click();
        for (int r = 0; r < 6; ++r) EXPECT_EQ(Cell(f, r, 3), QStringLiteral("C%1").arg(r + 1)) << r;

        // rows 2 to 5: asked whether to, Cancel changes nothing, OK colours those rows only
        f.Grid_Curves->setFocus();
        // The current cell is set first because setting it can change the selection.
        // clearSelection leaves the current cell alone, so row 1 stays current and gives the
        // colour for the range.
        f.Grid_Curves->setCurrentCell(1, 4);
        f.Grid_Curves->clearSelection();
        f.Grid_Curves->setRangeSelected(QTableWidgetSelectionRange(1, 0, 4, 4), true);
        HeadlessMsgBox::QueueAnswer(mrCancel);
        f.Button_AssignColors->click();
        EXPECT_EQ(Cell(f, 2, 0), QStringLiteral("2")) << "cancelled";
        HeadlessMsgBox::QueueAnswer(mrOk);
        f.Button_AssignColors->click();
        // Rows 1 to 4 take colour 1 from row 1; rows 0 and 5 lie outside the selection and keep
        // their own.
        const QStringList colours{"0", "1", "1", "1", "1", "5"};
        for (int r = 0; r < 6; ++r) EXPECT_EQ(Cell(f, r, 0), colours[r]) << r;
        Ok(f);
    });
    const auto log = HeadlessMsgBox::Log();
    // One question for renumbering and two for colouring, the cancelled one included.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].Text, QStringLiteral("Are you sure to assign colors?"));
    EXPECT_EQ(log[2].Text, QStringLiteral("Are you sure to assign colors?"));
    const int32_t expected[] = {0, 1, 1, 1, 1, 5};
    // No row was moved, so curve i is still row i and gets the name C(i + 1).
    for (size_t i = 0; i < t.Curves.size(); ++i) {
        EXPECT_EQ(t.Curves[i]->Get_ColorIndex(), expected[i]) << i;
        EXPECT_EQ(t.Curves[i]->Get_Curvename(), QStringLiteral("C%1").arg(i + 1)) << i;
        EXPECT_EQ(t.Curves[i]->SortingIndex, int32_t(i + 1)) << "the row number";
    }
}
