// "Curve colors" driven as a user drives it: the current colour index
// shown modulo twelve (a negative index as the first colour), a colour
// taken by a double click, the symbols switch, and Cancel.

#include "XG_Curves_SelColor_Form.h"

#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"

#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Sends the four events that make up a double click in Qt, with no button held on the releases.
// They go to the viewport because visualItemRect gives viewport coordinates. The row must exist,
// and the list must outlive a dialog closing on the third event, since one more release follows.
void DoubleClickItem(QListWidget* aList, int aRow)
{
    QWidget* vp = aList->viewport();
    const QPointF at = aList->visualItemRect(aList->item(aRow)).center();
    const QPointF global = vp->mapToGlobal(at);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, global, Qt::LeftButton, t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
}

// Must be called before the dialog is opened, since opening it blocks until it closes. The drive
// is copied because it runs after this function has returned, and it has to close the form itself.
void WhenColorsFormShows(std::function<void(TForm_GraphSelColor&)> aDrive)
{
    WhenModalShows(
        [aDrive](QWidget* w) {
            auto* f = dynamic_cast<TForm_GraphSelColor*>(w);
            if (f == nullptr || !f->isVisible()) return false;
            aDrive(*f);
            return true;
        },
        [] { return QApplication::activeModalWidget(); });
}

} // namespace

TEST(CurveColorsDialog, ShowsTheIndexModuloTwelveAndTakesADoubleClickedColour)
{
    EnsureTestApp<QApplication>();
    InitializeGraphUtils();
    auto owner = std::make_unique<TWGraph_Curves>();
    TWGraph_Curves* g = owner.get();
    TWGraph_BaseWidget window(std::move(owner));
    window.resize(500, 300);
    window.show();

    struct Case
    {
        int32_t Index;
        int Shown;
    };
    // 14 shows row 14 - 12 = 2, and 11 is the last row that needs no wrapping. For -3 the C++
    // remainder would be negative and no valid row, so row 0 is expected. After Cancel the caller
    // keeps 14, not the wrapped 2.
    for (const Case& c : {Case{14, 2}, Case{-3, 0}, Case{11, 11}}) {
        WhenColorsFormShows([&](TForm_GraphSelColor& f) {
            EXPECT_EQ(f.ListBox_Color->currentRow(), c.Shown) << c.Index;
            f.DialogButtons->button(QDialogButtonBox::Cancel)->click();
        });
        int32_t index = c.Index;
        bool symbols = false;
        EXPECT_FALSE(ShowCurveColorsForm(*g, nullptr, index, symbols));
        EXPECT_EQ(index, c.Index) << "cancelled: unchanged";
    }

    WhenColorsFormShows([&](TForm_GraphSelColor& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Curve colors"));
        EXPECT_EQ(f.ListBox_Color->count(), 12);
        f.CheckBox_HaveSymbols->click();
        Screenshot(&f, QStringLiteral("curve_colors"));
        // The double click both picks row 7 and accepts the dialog, so no OK click follows. The
        // symbols switch clicked before it must be returned as well.
        DoubleClickItem(f.ListBox_Color, 7);
    });
    int32_t index = 3;
    bool symbols = false;
    EXPECT_TRUE(ShowCurveColorsForm(*g, nullptr, index, symbols));
    EXPECT_EQ(index, 7);
    EXPECT_TRUE(symbols);
}
