// The "Paste Curves" dialog driven as a user drives it: two curves copied
// from one curve graph window and pasted into another through the dialog,
// and one curve pasted with another colour chosen by a double click.

#include "XG_Curves_Clip_Copy.h"
#include "XG_Curves_Clip_Paste.h"
#include "XG_Curves_Clip_Paste_Form.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"

#include "CurveLegendTestLink.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

/// Runs aDrive on the paste dialog once it is open.
void WhenPasteFormOpens(std::function<void(TForm_PasteCurves&)> aDrive)
{
    // The zero timer queues aDrive rather than running it: the paste made afterwards blocks in the
    // dialog's event loop, and that loop fires the timer. So this has to be called before the
    // paste. aDrive is copied into the lambda because this function has returned by then; whatever
    // aDrive itself holds by reference must live until the dialog closes.
    QTimer::singleShot(0, [aDrive] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TForm_PasteCurves*>(w); f && f->isVisible()) return aDrive(*f);
        ADD_FAILURE() << "no paste dialog";
    });
}

// Two curve graph windows, source and target, with the real dialog installed as the question asked
// before a paste.
struct TPasteWindows
{
    TPasteWindows()
    {
        // The application has to exist before the first widget. The members are plain or smart
        // pointers, so no widget is built before this body runs.
        EnsureTestApp<QApplication>();
        InitializeGraphUtils();
        auto s = std::make_unique<TWGraph_Curves>();
        auto t = std::make_unique<TWGraph_Curves>();
        // The raw pointers are taken before the moves below, which leave s and t empty. The
        // windows own the graphs from then on.
        Src = s.get(), Dst = t.get();
        SrcWin = std::make_unique<TWGraph_BaseWidget>(std::move(s));
        DstWin = std::make_unique<TWGraph_BaseWidget>(std::move(t));
        for (auto* w : {SrcWin.get(), DstWin.get()}) w->resize(640, 420), w->show();
        // The lambda captures nothing and gets the target graph as an argument, so it does not
        // depend on this fixture. The target's next colour index goes in as the proposal, and the
        // choice comes back through color and ordi.
        SetPasteCurvesDialog([](TWGraph_Curves& g, int32_t n, int32_t& color, TOrdiLocTypes& ordi) {
            return ShowPasteCurvesForm(g, n, g.GetNextColorIndex(), color, ordi);
        });
        Link = std::make_unique<TTestLegendLink>(*Src);
    }
    // The empty function makes later pastes run unasked again; otherwise a later test would wait
    // in a dialog that nobody answers.
    ~TPasteWindows() { SetPasteCurvesDialog({}); }
    // Adds a left curve of three points at 100, 200 and 300, one step apart: a level of 80 gives
    // 81, 82 and 83.
    TCurveDataGraph* Curve(TWGraph_Curves& g, const QString& legend, double level)
    {
        TCurveDataGraph* c = g.AddLeftCurve(3, false, legend, false);
        for (int i = 1; i <= 3; ++i) c->Point_Add(100.0 * i, level + i, 0);
        c->Check_Curve();
        return c;
    }
    TWGraph_Curves *Src, *Dst;
    std::unique_ptr<TWGraph_BaseWidget> SrcWin, DstWin;
    std::unique_ptr<TTestLegendLink> Link;
};

TEST(PasteCurvesDialog, TwoCurvesFromOneWindowIntoTheOther)
{
    TPasteWindows t;
    TCurveDataGraph* a = t.Curve(*t.Src, QStringLiteral("Main left"), 80);
    TCurveDataGraph* b = t.Curve(*t.Src, QStringLiteral("Main right"), 70);
    a->Set_ColorIndex(2), b->Set_ColorIndex(5);
    t.Src->UpdateGraph();
    // The copy command takes no curves as arguments but works on the selection, so this has to
    // come first.
    t.Link->Select({a, b});
    t.Src->Execute_CurvesCopyCut(false);

    bool seen = false;
    WhenPasteFormOpens([&](TForm_PasteCurves& f) {
        seen = true;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Paste Curves"));
        // One colour cannot stand for several curves, so the list is disabled and holds only a
        // note. Each curve keeps its own colour, 2 and 5 below.
        EXPECT_FALSE(f.ListBox_Color->isEnabled());
        ASSERT_EQ(f.ListBox_Color->count(), 1);
        EXPECT_EQ(f.ListBox_Color->item(0)->text(), QStringLiteral("   Pasting multiple curves..."));
        EXPECT_TRUE(f.Radio_Left->isChecked());
        EXPECT_EQ(f.Radio_AssignTo->title(), QStringLiteral("Assign curve to "));
        Screenshot(&f, QStringLiteral("paste_curves_multiple"));
        f.Radio_Right->click();
        f.DialogButtons->button(QDialogButtonBox::Ok)->click();
    });
    t.Dst->Execute_Paste(false, QPoint());
    EXPECT_TRUE(seen);
    // Both curves were left curves and the dialog proposed left, so finding them in the right list
    // shows that the clicked button decided.
    ASSERT_EQ(t.Dst->Get_zRCurveDataList()->Get_NumCurves(), 2);
    std::vector<TCurveDataBase*> all;
    t.Dst->Get_AllCurves(all, false);
    auto* p0 = static_cast<TCurveDataGraph*>(all[0]);
    auto* p1 = static_cast<TCurveDataGraph*>(all[1]);
    EXPECT_EQ(p0->Get_LegendStr(), QStringLiteral("Main left"));
    EXPECT_EQ(p1->Get_LegendStr(), QStringLiteral("Main right"));
    EXPECT_EQ(p0->Get_ColorIndex(), 2);
    EXPECT_EQ(p1->Get_ColorIndex(), 5);
    EXPECT_TRUE(p0->Get_IsCopy());
    Screenshot(t.DstWin.get(), QStringLiteral("paste_curves_target"));
}

TEST(PasteCurvesDialog, OneCurveOffersTheNextColourAndTakesTheChosenOne)
{
    TPasteWindows t;
    TCurveDataGraph* a = t.Curve(*t.Src, QStringLiteral("Delay"), 60);
    t.Link->Select({a});
    t.Src->Execute_CurvesCopyCut(false);
    // Colours 0 to 13 are taken, so the proposal is index 14. The dialog lists 12 colours and
    // wraps round: 14 % 12 = 2 is the row selected at first.
    for (int i = 0; i < 14; ++i) t.Curve(*t.Dst, QStringLiteral("own"), 10)->Set_ColorIndex(i);

    bool seen = false;
    WhenPasteFormOpens([&](TForm_PasteCurves& f) {
        seen = true;
        EXPECT_TRUE(f.ListBox_Color->isEnabled());
        EXPECT_EQ(f.ListBox_Color->count(), 12);
        EXPECT_EQ(f.ListBox_Color->currentRow(), 14 % 12);
        Screenshot(&f, QStringLiteral("paste_curves_colour"));
        QListWidgetItem* it = f.ListBox_Color->item(7);
        f.ListBox_Color->setCurrentItem(it);
        // The signal is emitted directly, without mouse events, so the item has to be made current
        // in the line before.
        Q_EMIT f.ListBox_Color->itemDoubleClicked(it); // a double click closes with OK
    });
    t.Dst->Execute_Paste(false, QPoint());
    EXPECT_TRUE(seen);
    std::vector<TCurveDataBase*> all;
    t.Dst->Get_AllCurves(all, false);
    // The 14 own curves plus the pasted one, which comes last.
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(static_cast<TCurveDataGraph*>(all.back())->Get_ColorIndex(), 7);
}

TEST(PasteCurvesDialog, CancelPastesNothing)
{
    TPasteWindows t;
    TCurveDataGraph* a = t.Curve(*t.Src, QStringLiteral("Delay"), 60);
    t.Link->Select({a});
    t.Src->Execute_CurvesCopyCut(false);
    WhenPasteFormOpens([](TForm_PasteCurves& f) { f.DialogButtons->button(QDialogButtonBox::Cancel)->click(); });
    // A cancelled dialog leaves Execute_Paste by an exception, not by a return value, so callers
    // must expect one.
    EXPECT_ANY_THROW(t.Dst->Execute_Paste(false, QPoint()));
    EXPECT_EQ(t.Dst->Get_zLCurveDataList()->Get_NumCurves(), 0);
}

} // namespace
