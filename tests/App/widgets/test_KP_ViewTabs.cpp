// The tabs of the named views under Xvfb, driven as a user would: clicking
// tabs swaps cameras, "New view" inserts after the current tab, locking
// disables the 3D view, deleting asks and never takes the last view, a
// renamed view keeps its camera, a dragged tab takes its camera along, and
// a read project's views come back as tabs.

#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "KP_ViewTabs.h"
#include "KP_Views.h"
#include "Platform/MsgBox.h"
#include "WI_Caption_Form.h"
#include "WI_CtrlsWidgets.h"
#include "WI_DialogsWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The 3D view as the tabs see it: its camera is told apart by the zoom.
class TViewTabsTestHost : public TKPViewTabsHost
{
public:
    TKPDrawViewRec Get_DrawView() const override { return Camera; }
    void Set_DrawView(const TKPDrawViewRec& aRec) override { Camera = aRec; }
    void Set_DrawGLEnabled(bool aEnabled) override { Enabled = aEnabled; }

    /// The user turns the view to camera n.
    void Turn(double n)
    {
        Camera.ViewPort_Zoom = n;
        Camera.EulerRotAngles = T3Vector{n, 2 * n, 3 * n};
    }
    double Shown() const { return Camera.ViewPort_Zoom; }

    TKPDrawViewRec Camera;
    bool Enabled = true;
};

void ViewTabsMouse(QWidget* aWidget, QEvent::Type aType, QPoint aPos, Qt::MouseButtons aButtons)
{
    const Qt::MouseButton button = aType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(aType, QPointF(aPos), QPointF(aWidget->mapToGlobal(aPos)), button, aButtons, Qt::NoModifier);
    QApplication::sendEvent(aWidget, &e);
}

void ViewTabsClick(QTabBar* aBar, int aIndex)
{
    const QPoint p = aBar->tabRect(aIndex).center();
    ViewTabsMouse(aBar, QEvent::MouseButtonPress, p, Qt::LeftButton);
    ViewTabsMouse(aBar, QEvent::MouseButtonRelease, p, Qt::NoButton);
    QCoreApplication::processEvents();
}

/// Presses a tab, drags it over the other tab, and lets go.
void ViewTabsDrag(QTabBar* aBar, int aFrom, int aTo)
{
    const QPoint from = aBar->tabRect(aFrom).center();
    const QPoint to = aBar->tabRect(aTo).center() + QPoint(aTo > aFrom ? 8 : -8, 0);
    ViewTabsMouse(aBar, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step)
        ViewTabsMouse(aBar, QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);
    ViewTabsMouse(aBar, QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCoreApplication::processEvents();
}

/// Clicks the close button of the tab; false when it has none.
bool ViewTabsCloseButton(QTabBar* aBar, int aIndex)
{
    const auto side = static_cast<QTabBar::ButtonPosition>(
        aBar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, aBar));
    auto* button = qobject_cast<QAbstractButton*>(aBar->tabButton(aIndex, side));
    if (button == nullptr) return false;
    button->click();
    QCoreApplication::processEvents();
    return true;
}

QStringList ViewTabsTexts(QTabBar* aBar)
{
    QStringList r;
    for (int i = 0; i < aBar->count(); ++i) r << aBar->tabText(i);
    return r;
}

class KP_ViewTabsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        HeadlessMsgBox::Clear();
        WindowOwner = std::make_unique<QWidget>();
        QWidget& Window = *WindowOwner;
        Window.resize(640, 300);
        auto* layout = new QVBoxLayout(&Window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* view3D = new QLabel(QStringLiteral("3D view"), &Window);
        view3D->setAlignment(Qt::AlignCenter);
        view3D->setStyleSheet(QStringLiteral("background: #202830; color: #8090a0;"));
        layout->addWidget(view3D, 1);
        Tabs = new TKPViewTabs(Views, Host, &Window);
        Tabs->OnViewsChanged = [this] { ++Changes; };
        layout->addWidget(Tabs);
        Window.show();
        ASSERT_TRUE(WaitUntil([&] { return Window.isVisible() && !Window.visibleRegion().isEmpty(); },
                              [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
        Bar = Tabs->Get_TabControl();
    }
    void TearDown() override { HeadlessMsgBox::Clear(); }

    /// A new project with camera 1; two views added, each turned to its
    /// number, the turn stored as the 3D view's change message stores it.
    void ThreeViews()
    {
        Host.Turn(1);
        Tabs->Reset_Views();
        for (int n = 2; n <= 3; ++n) {
            Tabs->Execute_View_NewView();
            Host.Turn(n);
            Tabs->Store_CurrentView();
        }
    }
    double CameraOf(int32_t aIndex) const { return Views.Get_View(aIndex)->Get_DrawView().ViewPort_Zoom; }

    TKPViews Views;
    TViewTabsTestHost Host;
    std::unique_ptr<QWidget> WindowOwner;
    TKPViewTabs* Tabs = nullptr;
    QTabBar* Bar = nullptr;
    int Changes = 0;
};

} // namespace

TEST_F(KP_ViewTabsTest, NewProjectHasOneUnlockableViewWithTheCameraInUse)
{
    Host.Turn(7);
    Tabs->Reset_Views();
    EXPECT_EQ(ViewTabsTexts(Bar), QStringList{"View-1"});
    ASSERT_EQ(Views.Get_NumViews(), 1);
    EXPECT_EQ(CameraOf(0), 7);
    EXPECT_FALSE(Tabs->Get_Button_Locking()->isVisible());
    EXPECT_FALSE(Tabs->Get_LockAction()->isEnabled());
    EXPECT_TRUE(Host.Enabled);
    EXPECT_FALSE(Tabs->View_CanDelete());
    EXPECT_FALSE(Bar->tabsClosable()) << "the last view shows no close button";
    EXPECT_EQ(Changes, 0) << "a new project is unmodified";
}

TEST_F(KP_ViewTabsTest, NewViewGoesRightAfterTheCurrentTabWithItsCamera)
{
    ThreeViews();
    EXPECT_EQ(ViewTabsTexts(Bar), (QStringList{"View-1", "View-2", "View-3"}));
    EXPECT_EQ(Changes, 2);
    ViewTabsClick(Bar, 1);
    ASSERT_EQ(Bar->currentIndex(), 1);
    EXPECT_EQ(Host.Shown(), 2) << "the second tab's camera";
    EXPECT_EQ(CameraOf(2), 3) << "the tab left kept the camera it showed";

    Host.Turn(5); // the user turns the view of the second tab, then adds a view
    Tabs->Execute_View_NewView();
    EXPECT_EQ(ViewTabsTexts(Bar), (QStringList{"View-1", "View-2", "View-4", "View-3"}));
    EXPECT_EQ(Bar->currentIndex(), 2);
    EXPECT_EQ(Views.Get_SelIndex(), 2);
    EXPECT_EQ(CameraOf(1), 5);
    EXPECT_EQ(CameraOf(2), 5);
    EXPECT_EQ(Host.Shown(), 5);
    EXPECT_TRUE(Bar->tabsClosable());
    EXPECT_TRUE(Tabs->Get_Button_Locking()->isVisible());
    EXPECT_TRUE(Tabs->Get_LockAction()->isEnabled());
}

TEST_F(KP_ViewTabsTest, ALockedViewDisablesThe3DViewWhileItIsCurrent)
{
    ThreeViews();
    ViewTabsClick(Bar, 1);
    Tabs->Get_LockAction()->trigger();
    EXPECT_TRUE(Views.Get_View(1)->Get_Locked());
    EXPECT_FALSE(Host.Enabled);
    EXPECT_EQ(Tabs->Get_Button_Locking()->styleSheet().contains(QStringLiteral("#ff8000")), true);
    Screenshot(WindowOwner.get(), QStringLiteral("view_tabs_locked"));

    ViewTabsClick(Bar, 2);
    EXPECT_TRUE(Host.Enabled);
    EXPECT_FALSE(Tabs->Get_ViewLocking());
    EXPECT_TRUE(Tabs->Get_Button_Locking()->styleSheet().contains(QStringLiteral("#b1fc5f")));
    EXPECT_TRUE(Views.Get_View(1)->Get_Locked()) << "the lock stays with its view";
    Screenshot(WindowOwner.get(), QStringLiteral("view_tabs"));

    ViewTabsClick(Bar, 1);
    EXPECT_FALSE(Host.Enabled);
    EXPECT_TRUE(Tabs->Get_ViewLocking());

    // deleting down to one view unlocks it and hides the lock button
    HeadlessMsgBox::SetStandingAnswer(mrOk);
    ViewTabsClick(Bar, 0);
    Tabs->Execute_View_DelView();
    Tabs->Execute_View_DelView();
    ASSERT_EQ(Views.Get_NumViews(), 1);
    EXPECT_FALSE(Views.Get_View(0)->Get_Locked());
    EXPECT_TRUE(Host.Enabled);
    EXPECT_FALSE(Tabs->Get_Button_Locking()->isVisible());
}

TEST_F(KP_ViewTabsTest, DeletingAsksAndNeverTakesTheLastView)
{
    ThreeViews();
    ViewTabsClick(Bar, 1);
    const int changes = Changes;

    HeadlessMsgBox::QueueAnswer(mrCancel);
    Tabs->Execute_View_DelView();
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("Sure to delete selected View (View-2)?"));
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Buttons, mbOKCancel);
    EXPECT_EQ(Bar->count(), 3) << "Cancel deletes nothing";
    EXPECT_EQ(Changes, changes);

    // the close button of another tab deletes that tab, after showing it
    HeadlessMsgBox::QueueAnswer(mrOk);
    ASSERT_TRUE(ViewTabsCloseButton(Bar, 2));
    EXPECT_EQ(ViewTabsTexts(Bar), (QStringList{"View-1", "View-2"}));
    EXPECT_EQ(HeadlessMsgBox::Log().back().Text, QStringLiteral("Sure to delete selected View (View-3)?"));
    EXPECT_EQ(Views.Get_NumViews(), 2);
    EXPECT_EQ(Host.Shown(), CameraOf(Bar->currentIndex())) << "the tab now current gives its camera";
    EXPECT_EQ(Changes, changes + 1);

    HeadlessMsgBox::QueueAnswer(mrOk);
    Tabs->Execute_View_DelView();
    ASSERT_EQ(Views.Get_NumViews(), 1);
    // the last one: neither the command nor a close request asks or deletes
    HeadlessMsgBox::Clear();
    HeadlessMsgBox::SetStandingAnswer(mrOk);
    Tabs->Execute_View_DelView();
    EXPECT_FALSE(ViewTabsCloseButton(Bar, 0));
    EXPECT_EQ(Views.Get_NumViews(), 1);
    EXPECT_EQ(Bar->count(), 1);
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
}

TEST_F(KP_ViewTabsTest, RenameTakesTheCaptionDialogsTrimmedText)
{
    InstallInterfaceDialogs();
    ThreeViews();
    const int changes = Changes;
    struct Case
    {
        const char* name;
        const char* button;
        const char* typed;
        const char* tab;
    };
    const Case cases[] = {
        {"cancel", "Cancel", "Not taken", "View-3"},
        {"ok", "OK", "  Stage & FOH  ", "Stage && FOH"},
    };
    for (const Case& c : cases) {
        WhenModalShows(
            [&](QWidget* w) {
                auto* form = qobject_cast<TForm_Caption*>(w);
                if (!form) return false;
                form->Edit()->setText(QString::fromUtf8(c.typed));
                for (auto* b : form->findChildren<QPushButton*>())
                    if (b->text().remove(QLatin1Char('&')) == QString::fromUtf8(c.button)) {
                        b->click();
                        return true;
                    }
                return false;
            },
            &QApplication::activeModalWidget);
        Tabs->Execute_View_RenameView();
        EXPECT_EQ(Bar->tabText(2), QString::fromUtf8(c.tab)) << c.name;
    }
    EXPECT_EQ(Views.Get_View(2)->Get_CaptionStr(), QStringLiteral("Stage & FOH"));
    EXPECT_EQ(CameraOf(2), 3);
    EXPECT_EQ(Changes, changes + 1);
    SetWIDialogHooks({});
}

TEST_F(KP_ViewTabsTest, ADraggedTabTakesItsCameraAlong)
{
    ThreeViews();
    ViewTabsClick(Bar, 0);
    ASSERT_EQ(Host.Shown(), 1);
    const int changes = Changes;
    ViewTabsDrag(Bar, 0, 2);
    ASSERT_EQ(ViewTabsTexts(Bar), (QStringList{"View-2", "View-3", "View-1"}));
    EXPECT_GT(Changes, changes);
    EXPECT_EQ(Bar->currentIndex(), 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Views.Get_View(i)->Get_CaptionStr(), Bar->tabText(i)) << i;
    EXPECT_EQ(CameraOf(0), 2);
    EXPECT_EQ(CameraOf(1), 3);
    EXPECT_EQ(CameraOf(2), 1);
    EXPECT_EQ(Host.Shown(), 1) << "the drag changed no camera";

    // the next click is the user's again: the tab left stores, the new one shows
    Host.Turn(9);
    ViewTabsClick(Bar, 0);
    EXPECT_EQ(Host.Shown(), 2);
    EXPECT_EQ(CameraOf(2), 9);
}

TEST_F(KP_ViewTabsTest, ViewsReadWithAProjectBecomeTabs)
{
    // as read: three views, the third selected and locked
    for (int i = 0; i < 3; ++i) {
        TKPView* v = Views.Add_View();
        TKPDrawViewRec r;
        r.ViewPort_Zoom = 10 + i;
        v->Set_DrawView(r);
    }
    Views.Get_View(2)->Set_Locked(true);
    Views.Set_Selected(2);
    Tabs->Setup_ViewTabs();
    EXPECT_EQ(ViewTabsTexts(Bar), (QStringList{"View-1", "View-2", "View-3"}));
    EXPECT_EQ(Bar->currentIndex(), 2);
    EXPECT_EQ(Host.Shown(), 12);
    EXPECT_FALSE(Host.Enabled);
    EXPECT_TRUE(Tabs->Get_ViewLocking());

    // a project without views (an older one) gets one with the camera it set
    Tabs->Clear_Views();
    EXPECT_EQ(Bar->count(), 0);
    Host.Turn(4);
    Tabs->Setup_ViewTabs();
    EXPECT_EQ(ViewTabsTexts(Bar), QStringList{"View-1"});
    EXPECT_EQ(CameraOf(0), 4);
    EXPECT_TRUE(Host.Enabled);
    EXPECT_EQ(Changes, 0);
}
