// Curves dragged from one curve graph window and dropped on another, the
// drag events delivered to the window as the display delivers them: the target takes only dragged curves, pastes
// them as copies through the paste dialog onto the ordinate under the drop
// point, and the source keeps its curves.

#include "XG_CurveDragObj.h"
#include "XG_Curves_Clip_Paste.h"
#include "XG_Curves_Clip_Paste_Form.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"

#include "Platform/DragObject.h"

#include "Screenshot.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <memory>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// What a drag of aDrag's data does over aTarget at aLocal, as the display
/// delivers it: it enters, moves and is let go; the result is the action the
/// drop ended with (IgnoreAction when the target refused it).
Qt::DropAction DragAndDrop(QDrag& aDrag, QWidget& aTarget, QPoint aLocal)
{
    const QMimeData* data = aDrag.mimeData();
    const QPointF p(aLocal);
    QDragEnterEvent enter(aLocal - QPoint(8, 8), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&aTarget, &enter);
    QDragMoveEvent move(aLocal, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&aTarget, &move);
    if (!enter.isAccepted() || !move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(&aTarget, &leave);
        return Qt::IgnoreAction;
    }
    QDropEvent drop(p, Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&aTarget, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

/// A drag as a legend starts it: the data carries the drag object.
std::unique_ptr<QDrag> StartDrag(QWidget& aSource, QMimeData* aData)
{
    auto drag = std::make_unique<QDrag>(&aSource);
    drag->setMimeData(aData);
    return drag;
}

/// The paste dialog opens over the target; aDrive answers it.
void AnswerPasteForm(std::function<void(TForm_PasteCurves&)> aDrive)
{
    SetPasteCurvesDialog([aDrive](TWGraph_Curves& g, int32_t n, int32_t& color, TOrdiLocTypes& ordi) {
        QTimer::singleShot(0, [aDrive] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TForm_PasteCurves*>(w); f && f->isVisible()) return aDrive(*f);
            ADD_FAILURE() << "no paste dialog";
        });
        return ShowPasteCurvesForm(g, n, g.GetNextColorIndex(), color, ordi);
    });
}

struct TDropWindows
{
    TDropWindows()
    {
        EnsureTestApp<QApplication>();
        InitializeGraphUtils();
        auto s = std::make_unique<TWGraph_Curves>();
        auto t = std::make_unique<TWGraph_Curves>();
        Src = s.get(), Dst = t.get();
        SrcWin = std::make_unique<TWGraph_BaseWidget>(std::move(s));
        DstWin = std::make_unique<TWGraph_BaseWidget>(std::move(t));
        SrcWin->setGeometry(0, 0, 600, 400);
        DstWin->setGeometry(640, 0, 600, 400);
        for (auto* w : {SrcWin.get(), DstWin.get()}) w->show();
        for (auto* w : {SrcWin.get(), DstWin.get()}) EXPECT_TRUE(WaitExposed(*w));
    }
    ~TDropWindows() { SetPasteCurvesDialog({}); }
    static bool WaitExposed(QWidget& w)
    {
        // (by the clock: a number of rounds passes in no time on a loaded machine)
        WaitUntil([&w] { return w.windowHandle()->isExposed(); }, [] { QApplication::processEvents(); }, 10000);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        return w.windowHandle()->isExposed();
    }
    static TCurveDataGraph* Curve(TWGraph_Curves& g, const QString& legend, double level, int32_t color)
    {
        TCurveDataGraph* c = g.AddLeftCurve(3, false, legend, false);
        for (int i = 1; i <= 3; ++i) c->Point_Add(100.0 * i, level + i, 0);
        c->Check_Curve();
        c->Set_ColorIndex(color);
        return c;
    }
    /// A point inside the target's graph area, left or right of its middle.
    QPoint GraphPoint(bool aRight) const
    {
        const TIntRect& r = Dst->Get_GraphRects().Graph;
        const int x = aRight ? r.Left + (r.Right - r.Left) * 3 / 4 : r.Left + (r.Right - r.Left) / 4;
        return QPoint(x, r.Top + (r.Bottom - r.Top) / 3);
    }
    TWGraph_Curves *Src, *Dst;
    std::unique_ptr<TWGraph_BaseWidget> SrcWin, DstWin;
};

TEST(CurveGraphDrop, DraggedCurvesArePastedOntoTheOrdinateUnderTheDrop)
{
    TDropWindows t;
    TCurveDataGraph* a = t.Curve(*t.Src, QStringLiteral("Main left"), 80, 2);
    TCurveDataGraph* b = t.Curve(*t.Src, QStringLiteral("Main right"), 70, 5);
    t.Curve(*t.Src, QStringLiteral("Delay"), 60, 1);
    t.Curve(*t.Dst, QStringLiteral("Own"), 50, 0);
    t.Src->UpdateGraph();
    t.Dst->UpdateGraph();

    EXPECT_TRUE(t.DstWin->acceptDrops()); // the display offers it drops at all
    TCurveDragObj drag(t.SrcWin.get(), t.Src);
    drag.Add_Curve(a);
    drag.Add_Curve(b);
    bool proposedRight = false;
    AnswerPasteForm([&](TForm_PasteCurves& f) {
        proposedRight = f.Radio_Right->isChecked();
        f.DialogButtons->button(QDialogButtonBox::Ok)->click();
    });
    std::unique_ptr<QDrag> qdrag = StartDrag(*t.SrcWin, new TDragObjectMimeData(&drag));
    EXPECT_EQ(DragAndDrop(*qdrag, *t.DstWin, t.GraphPoint(true)), Qt::CopyAction);
    EXPECT_TRUE(proposedRight); // dropped over the right half

    ASSERT_EQ(t.Dst->Get_zRCurveDataList()->Get_NumCurves(), 2);
    EXPECT_EQ(t.Dst->Get_zLCurveDataList()->Get_NumCurves(), 1);
    struct
    {
        const char* legend;
        int32_t color;
    } want[] = {{"Main left", 2}, {"Main right", 5}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(want[i].legend);
        auto* c = static_cast<TCurveDataGraph*>(t.Dst->Get_zRCurveDataList()->Get_Curve(i));
        EXPECT_EQ(c->Get_LegendStr(), QString::fromUtf8(want[i].legend));
        EXPECT_EQ(c->Get_ColorIndex(), want[i].color);
        EXPECT_TRUE(c->Get_IsCopy());
    }
    EXPECT_EQ(t.Src->Get_zLCurveDataList()->Get_NumCurves(), 3); // the source keeps its curves
    EXPECT_TRUE(drag.Get_Paste().CDs().empty());                 // the drop's copies went to the target
    t.DstWin->repaint();
    Screenshot(t.DstWin.get(), QStringLiteral("curves_dropped"));
}

TEST(CurveGraphDrop, OnlyDraggedCurvesAreTaken)
{
    TDropWindows t;
    TCurveDataGraph* a = t.Curve(*t.Src, QStringLiteral("Main"), 80, 2);
    t.Src->UpdateGraph();
    TCurveDragObj curves(t.SrcWin.get(), t.Src);
    curves.Add_Curve(a);
    TDragControlObject other(t.SrcWin.get());
    TWGraph_BaseWidget plainWin(std::make_unique<TWGraph_Base>());
    plainWin.setGeometry(0, 440, 400, 300);
    plainWin.show();
    ASSERT_TRUE(TDropWindows::WaitExposed(plainWin));

    auto text = [] {
        auto* m = new QMimeData;
        m->setText(QStringLiteral("Main"));
        return m;
    };
    struct
    {
        const char* name;
        QMimeData* data;
        QWidget* target;
        Qt::DropAction result;
        int32_t added;
    } cases[] = {
        {"text from anywhere", text(), t.DstWin.get(), Qt::IgnoreAction, 0},
        {"another drag object", new TDragObjectMimeData(&other), t.DstWin.get(), Qt::IgnoreAction, 0},
        {"curves on a graph without curves", new TDragObjectMimeData(&curves), &plainWin, Qt::IgnoreAction, 0},
        {"curves on the graph they came from duplicate there", new TDragObjectMimeData(&curves), t.SrcWin.get(),
         Qt::CopyAction, 1},
    };
    SetPasteCurvesDialog({}); // pastes unasked
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = t.Src->Get_zLCurveDataList()->Get_NumCurves();
        std::unique_ptr<QDrag> qdrag = StartDrag(*t.SrcWin, c.data);
        EXPECT_EQ(DragAndDrop(*qdrag, *c.target, QPoint(200, 120)), c.result);
        EXPECT_EQ(t.Src->Get_zLCurveDataList()->Get_NumCurves(), before + c.added);
        EXPECT_EQ(t.Dst->Get_zLCurveDataList()->Get_NumCurves(), 0);
    }
}

} // namespace
