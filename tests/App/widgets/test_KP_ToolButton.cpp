// The open-file tool button under Xvfb: its place and look, its action, the
// recent-files menu from the arrow and from a right click, and a drop-down
// that would cross the monitor's right edge ending at the button's right
// edge instead.

#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "KP_Database.h"
#include "KP_ToolButton.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A folder picture of the tool bar's list.
QImage ToolButtonTestPicture()
{
    QImage img(24, 24, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the ground is made transparent before drawing.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 80, 0), 1.5));
    p.setBrush(QColor(240, 190, 60));
    p.drawRoundedRect(QRectF(2, 6, 20, 14), 2, 2);
    p.drawRect(QRectF(2, 4, 8, 3));
    return img;
}

// An open menu is a popup and not the active modal widget, so it has to be looked up this way. The
// result is null when no popup is open, which PressArrow waits for.
QWidget* ToolButtonTestPopup() { return QApplication::activePopupWidget(); }

// Builds the button in a small panel of its own, with a menu of three files and a counter for the
// action. ShowAt puts the panel on the screen and has to come before PressArrow, which needs the
// button at its final place.
class KP_ToolButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        // The button is given picture index 14, so fourteen fillers go in front of the one picture
        // that is drawn.
        for (int i = 0; i < 15; ++i) Images.Add(i == 14 ? ToolButtonTestPicture() : QImage(24, 24, QImage::Format_ARGB32));
        Panel = std::make_unique<QWidget>();
        // Leaves an even margin around the 45 by 32 button at (2, 4): 2 + 45 + 2 = 49 and 4 + 32 +
        // 4 = 40.
        Panel->resize(49, 40);
        Panel->setStyleSheet(QStringLiteral("background: #e8e8e8;"));
        // Action and Menu are children of Panel, which deletes them; the raw pointers must not be
        // used once Panel is gone.
        Action = new QAction(QStringLiteral("&Open..."), Panel.get());
        Action->setToolTip(QStringLiteral("Open a project"));
        QObject::connect(Action, &QAction::triggered, [this] { ++Opened; });
        Menu = new QMenu(Panel.get());
        for (const char* f : {"/shows/2024/Arena spring tour - main hall.orva3", "/shows/club.orva3", "/tmp/test.orva3"})
            Menu->addAction(QString::fromUtf8(f));
        Button = Create_DropDownToolButton(Panel.get(), Menu, &Images, 14, Action);
    }
    void ShowAt(int x)
    {
        const QRect screen = QApplication::primaryScreen()->geometry();
        // A negative x is the gap to the right screen edge. On a screen 1280 wide, right() is
        // 1279, so -10 gives 1279 + 1 - 49 - 10 = 1221, and the panel ends 10 pixels before the
        // edge.
        Panel->move(x < 0 ? screen.right() + 1 - Panel->width() + x : x, 200);
        Panel->show();
        // Being visible is not enough; the wait also asks for a visible region that is not empty.
        ASSERT_TRUE(WaitUntil([&] { return Panel->isVisible() && !Panel->visibleRegion().isEmpty(); },
                              [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
    }
    /// Presses the arrow of the button; the menu is handled by aAct while it shows.
    void PressArrow(const std::function<void(QMenu*)>& aAct)
    {
        QStyleOptionToolButton opt;
        opt.initFrom(Button);
        opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        // Without this feature the style would not set aside a separate arrow part, and the
        // rectangle asked for below would not be the arrow's.
        opt.features = QStyleOptionToolButton::MenuButtonPopup;
        const QRect arrow =
            Button->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, Button);
        // Set up before the press, since the menu may open and run its own event loop inside the
        // handling of that press.
        WhenModalShows(
            [&](QWidget* w) {
                auto* menu = qobject_cast<QMenu*>(w);
                if (menu == nullptr) return false;
                aAct(menu);
                // Closed after aAct has run, so anything aAct wants to know about the open menu
                // must be read there.
                menu->close();
                return true;
            },
            &ToolButtonTestPopup);
        const QPoint p = arrow.center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(Button->mapToGlobal(p)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(Button->mapToGlobal(p)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Button, &release);
        // The next press must not meet a menu that is still open.
        ASSERT_TRUE(WaitUntil([] { return ToolButtonTestPopup() == nullptr; },
                              [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
    }

    // Declared before Panel and therefore destroyed after it, as the button is created with a
    // pointer to this list.
    TKPImageList Images{24, 24};
    std::unique_ptr<QWidget> Panel;
    QAction* Action = nullptr;
    QMenu* Menu = nullptr;
    TKPRzToolButton* Button = nullptr;
    int Opened = 0;
};

} // namespace

TEST_F(KP_ToolButtonTest, StandsFlatInItsPanelAndRunsItsAction)
{
    ShowAt(300);
    EXPECT_EQ(Button->geometry(), QRect(2, 4, 45, 32));
    EXPECT_TRUE(Button->autoRaise());
    EXPECT_FALSE(Button->autoFillBackground());
    EXPECT_EQ(Button->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(Button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(Button->menu(), Menu);
    EXPECT_EQ(Button->toolTip(), QStringLiteral("Open a project"));
    EXPECT_FALSE(Button->icon().isNull());
    Screenshot(Panel.get(), QStringLiteral("open_file_button"));

    Button->click();
    EXPECT_EQ(Opened, 1);

    // the disabled action disables the button, which shows the picture greyed
    Action->setEnabled(false);
    EXPECT_FALSE(Button->isEnabled());
    const QImage normal = Button->icon().pixmap(24, 24, QIcon::Normal).toImage();
    const QImage disabled = Button->icon().pixmap(24, 24, QIcon::Disabled).toImage();
    EXPECT_NE(normal, disabled);
    // The point lies inside the folder's body, so it shows the fill colour. In the normal picture
    // 240, 190, 60 would give differences of 50 + 130 = 180, far over the 30 allowed for grey.
    const QColor c = disabled.pixelColor(12, 14);
    EXPECT_LE(std::abs(c.red() - c.green()) + std::abs(c.green() - c.blue()), 30) << "grey";
    // A click on a disabled button must not reach the action, so the counter stays at 1.
    Button->click();
    EXPECT_EQ(Opened, 1);
    Action->setEnabled(true);
    EXPECT_TRUE(Button->isEnabled());
}

TEST_F(KP_ToolButtonTest, ARightClickOpensTheRecentFiles)
{
    ShowAt(300);
    bool shown = false;
    WhenModalShows(
        [&](QWidget* w) {
            // Only the menu handed to the button at creation counts, not just any popup.
            if (w != Menu) return false;
            shown = true;
            Menu->close();
            return true;
        },
        &ToolButtonTestPopup);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10), Button->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(Button, &e);
    // The wait allows for a menu that opens after sendEvent has returned.
    ASSERT_TRUE(WaitUntil([&] { return shown; }, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
}

TEST_F(KP_ToolButtonTest, TheDropDownOpensBelowTheButtonAndStaysOnTheMonitor)
{
    const QRect screen = QApplication::primaryScreen()->geometry();
    struct Case
    {
        const char* name;
        int x;   // the panel's left edge; negative: that far from the right edge
        bool endsAtButtonRight;
    };
    // At -10 the button starts 57 pixels before the screen edge (10 + 49 - 2), too little for the
    // long file path, so the menu has to be lined up by its right side.
    const Case cases[] = {{"room to the right", 300, false}, {"at the right edge", -10, true}};
    for (const Case& c : cases) {
        ShowAt(c.x);
        const QRect button(Button->mapToGlobal(QPoint(0, 0)), Button->size());
        QRect menuRect;
        PressArrow([&](QMenu* m) {
            menuRect = m->geometry();
            Screenshot(m, QStringLiteral("open_file_button_menu"));
        });
        // A default QRect is invalid, so this also catches the case where the menu never showed
        // and the callback did not run.
        ASSERT_TRUE(menuRect.isValid()) << c.name;
        // QRect::bottom() is the last row inside the button, so one more means the menu touches it
        // without a gap.
        EXPECT_EQ(menuRect.top(), button.bottom() + 1) << c.name;
        if (c.endsAtButtonRight) EXPECT_EQ(menuRect.right(), button.right()) << c.name;
        else EXPECT_EQ(menuRect.left(), button.left()) << c.name;
        EXPECT_LE(menuRect.right(), screen.right()) << c.name;
        // Hidden so that the next round shows the panel anew at its other place.
        Panel->hide();
    }
}

// Tests the placing rule on bare numbers, without a window. The menu starts at the button's left,
// 1200, as long as it fits: a width of 80 ends exactly at 1280 and stays, while 81 would pass it
// and moves to 1245 - 81 = 1164, ending with the button. The height is always 10 + 32 = 42.
TEST(KP_ToolButton, DropDownPlaceRule)
{
    const QRect monitor(0, 0, 1280, 1024);
    const QRect button(1200, 10, 45, 32);
    EXPECT_EQ(TKPRzToolButton::DropDownMenuPos(button, 60, monitor), QPoint(1200, 42));
    EXPECT_EQ(TKPRzToolButton::DropDownMenuPos(button, 80, monitor), QPoint(1200, 42)) << "ends at the edge";
    EXPECT_EQ(TKPRzToolButton::DropDownMenuPos(button, 81, monitor), QPoint(1245 - 81, 42));
    // This monitor begins at x = 1280 and reaches to 2080. A menu from 1300 to 1400 fits, which a
    // rule that compared with the width of 800 alone would miss.
    EXPECT_EQ(TKPRzToolButton::DropDownMenuPos(QRect(1300, 10, 45, 32), 100, QRect(1280, 0, 800, 600)),
              QPoint(1300, 42)) << "a second monitor";
}
