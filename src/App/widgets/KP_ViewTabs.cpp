/*
 * Keeps a tab bar and a list of views in step, tab i standing for view i, and passes the drawing
 * state between the host and the view objects. Leaving a tab stores the host's state in the old
 * view; entering one hands the new view's state to the host and sets the lock button from it.
 * FCurrentIndex remembers the tab shown so far, because the tab bar reports a change only once it
 * has happened. FIsInternal marks changes the code makes itself: tab events then just record the
 * index, and OnViewsChanged is not called.
 */
#include "KP_ViewTabs.h"

#include "KP_ViewTabs_ResStr.h"
#include "KP_Views.h"
#include "Platform/MsgBox.h"
#include "Platform/SysUtils.h"
#include "WI_Dialogs.h"
#include "W_Strings.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace {

/// The panel's height below the 3D view.
constexpr int ViewTabsHeight = 33;

/// The colours of the lock button: orange while the view is locked, light green while not.
const QColor ViewTabsLockedColor(255, 128, 0);
const QColor ViewTabsUnlockedColor(177, 252, 95);

/// A padlock, closed or open, in dark grey.
QPixmap ViewTabsPadlock(bool aClosed)
{
    constexpr int size = 20;
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(60, 60, 60);
    // the shackle: closed it ends in the body, open it stands to the left
    QPainterPath shackle;
    // Both shapes are 8 wide, so the arc is the same half circle. Open, the left leg at 2.5 lies
    // outside the body, which starts at 4.
    const double left = aClosed ? 6.0 : 2.5, right = aClosed ? 14.0 : 10.5;
    shackle.moveTo(left, 10);
    shackle.lineTo(left, 6.5);
    // Angles count counter-clockwise from the right, so 180 with a sweep of -180 runs from the
    // left leg over the top to the right one. Closed, the circle spans 6 to 14 and has its centre
    // at height 6.5, where the left leg ended.
    shackle.arcTo(QRectF(left, 2.5, right - left, right - left), 180, -180);
    // The closed leg reaches 10, just inside the body that begins at 9.5; the open one stops at
    // 7.5 and leaves a gap.
    shackle.lineTo(right, aClosed ? 10 : 7.5);
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Drawn after the shackle, so that the body covers the ends of its legs.
    p.drawRoundedRect(QRectF(4, 9.5, 12, 8.5), 1.5, 1.5);
    // The keyhole takes the button's background colour for the same state and so looks like a
    // hole.
    p.setBrush(aClosed ? ViewTabsLockedColor : ViewTabsUnlockedColor);
    p.drawEllipse(QPointF(10, 13.2), 1.5, 1.5);
    return pix;
}

/// A caption as a tab shows it: "&" stands for itself, not for a shortcut.
QString ViewTabsTabText(const QString& aCaption)
{
    QString s = aCaption;
    return s.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// The views and the host must be usable already: the last two calls ask the views whether they can
// lock and set the host's drawing state. They stand at the end because they need the action, the
// button and the tab bar.
TKPViewTabs::TKPViewTabs(TKPViews& aViews, TKPViewTabsHost& aHost, QWidget* aParent)
    : QWidget(aParent), FViews(aViews), FHost(aHost)
{
    setFixedHeight(ViewTabsHeight);
    setAutoFillBackground(true);

    Action_View_Locking = new QAction(ResStr(ViewTabsStr::SLockView), this);
    Action_View_Locking->setCheckable(true);
    Action_View_Locking->setShortcut(QKeySequence(Qt::Key_F4));
    Action_View_Locking->setToolTip(ResStr(ViewTabsStr::SLockViewHint));
    QIcon lockIcon;
    lockIcon.addPixmap(ViewTabsPadlock(false), QIcon::Normal, QIcon::Off);
    lockIcon.addPixmap(ViewTabsPadlock(true), QIcon::Normal, QIcon::On);
    Action_View_Locking->setIcon(lockIcon);
    // Qt emits triggered for a click or the shortcut but not for setChecked, so Set_ViewLocking
    // can show a view's state without running the command.
    connect(Action_View_Locking, &QAction::triggered, this, [this] { Execute_View_Locking(); });

    Panel_Venue_Tabs_Locking = new QWidget(this);
    auto* lockLayout = new QHBoxLayout(Panel_Venue_Tabs_Locking);
    lockLayout->setContentsMargins(3, 3, 3, 3);
    Button_Locking = new QToolButton(Panel_Venue_Tabs_Locking);
    Button_Locking->setDefaultAction(Action_View_Locking);
    Button_Locking->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Button_Locking->setFixedSize(27, 25);
    Button_Locking->setIconSize(QSize(20, 20));
    lockLayout->addWidget(Button_Locking);

    TabControl = new QTabBar(this);
    TabControl->setShape(QTabBar::RoundedSouth);
    TabControl->setMovable(true);
    TabControl->setExpanding(false);
    TabControl->setUsesScrollButtons(true);
    TabControl->setDrawBase(false);
    TabControl->setContextMenuPolicy(Qt::CustomContextMenu);
    TabControl->installEventFilter(this);
    connect(TabControl, &QTabBar::currentChanged, this, [this](int i) { TabControl_Changing(i); });
    connect(TabControl, &QTabBar::tabMoved, this, [this](int from, int to) { TabControl_TabOrderChange(from, to); });
    connect(TabControl, &QTabBar::tabCloseRequested, this, [this](int i) { TabControl_Close(i); });
    connect(TabControl, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
        if (FPopupMenu != nullptr) FPopupMenu->popup(TabControl->mapToGlobal(aPos));
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_Venue_Tabs_Locking);
    layout->addWidget(TabControl, 0, Qt::AlignTop);
    layout->addStretch(1);

    Update_ViewLocking(-1);
    Update_TabState();
}

TKPViewTabs::~TKPViewTabs() = default;

bool TKPViewTabs::Is_PanelShown() const
{
    // shown with its window, whether or not the window is on the screen yet
    return parentWidget() != nullptr ? isVisibleTo(parentWidget()) : !isHidden();
}

bool TKPViewTabs::Get_ViewLocking() const { return Action_View_Locking->isChecked(); }

// Changes the button only; the view and the host follow when Update_ViewLocking runs.
void TKPViewTabs::Set_ViewLocking(bool aValue) { Action_View_Locking->setChecked(aValue); }

void TKPViewTabs::Setup_Colors(const QColor& aColor, const QColor& aFontColor)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, aColor);
    pal.setColor(QPalette::Button, aColor);
    pal.setColor(QPalette::WindowText, aFontColor);
    pal.setColor(QPalette::ButtonText, aFontColor);
    setPalette(pal);
    TabControl->setPalette(pal);
}

// ================================================================ commands

bool TKPViewTabs::View_CanDelete() const { return TabControl->count() >= 2 && TabControl->currentIndex() >= 0; }

bool TKPViewTabs::Enable_View_Locking()
{
    Action_View_Locking->setEnabled(Is_PanelShown() && FViews.CanLock());
    return true;
}

bool TKPViewTabs::Execute_View_Locking()
{
    // The action has already toggled when this runs, so the new state is read from it and written
    // to the current view.
    Update_ViewLocking(-1);
    Changed();
    return true;
}

bool TKPViewTabs::Execute_View_NewView()
{
    New_View();
    return true;
}

bool TKPViewTabs::Execute_View_DelView()
{
    Delete_View(false);
    return true;
}

bool TKPViewTabs::Execute_View_RenameView()
{
    Rename_View();
    return true;
}

// ================================================================ tabs and views

int32_t TKPViewTabs::Insert_Tab(int32_t aIndex, const QString& aCaption)
{
    const int32_t i = TabControl->insertTab(aIndex, ViewTabsTabText(aCaption));
    TabControl->setTabToolTip(i, aCaption);
    return i;
}

void TKPViewTabs::Set_TabCaption(int32_t aIndex, const QString& aCaption)
{
    TabControl->setTabText(aIndex, ViewTabsTabText(aCaption));
    TabControl->setTabToolTip(aIndex, aCaption);
}

// Without a current tab the new view takes the host's drawing state; otherwise it is a copy placed
// right after the current one. With tab 1 of 0 to 2 current, the copy becomes 2 and the old view 2
// becomes 3.
void TKPViewTabs::New_View()
{
    const bool wasInternal = FIsInternal;
    FIsInternal = true;
    int32_t index = -1;
    TKPView* view = nullptr;
    bool tabInserted = false;
    try {
        const int32_t current = TabControl->currentIndex();
        if (current < 0) {
            view = FViews.Add_View();
            view->Set_DrawView(FHost.Get_DrawView());
            index = FViews.IndexOf(view);
        } else {
            // the camera in use first, so that the copy takes what is shown
            Store_View(current);
            index = current + 1;
            view = FViews.Insert_View(index, FViews.Get_View(current), true);
        }
        Insert_Tab(index, view->Get_CaptionStr());
        tabInserted = true;
        TabControl->setCurrentIndex(index);
        FCurrentIndex = index;
        Select_View(index);
    } catch (...) {
        // Undoes the half-done insertion, tab and view together, as one left over would shift the
        // indices of all that follow.
        if (tabInserted) TabControl->removeTab(index);
        FViews.Remove_ViewObj(view);
        FCurrentIndex = TabControl->currentIndex();
        FIsInternal = wasInternal;
        throw;
    }
    // Restored before Changed, which would otherwise stay silent for a view the user added.
    FIsInternal = wasInternal;
    Update_TabState();
    Changed();
}

void TKPViewTabs::Delete_View(bool aFromCloseButton)
{
    (void)aFromCloseButton;
    if (!View_CanDelete()) return;
    const int32_t index = TabControl->currentIndex();
    TKPView* view = FViews.Get_View(index);
    if (view == nullptr) return;
    if (MessageDlg(Format(ResStr(ViewTabsStr::SDeleteViewAsk), {view->Get_CaptionStr()}), mtConfirmation,
                   mbOKCancel) != mrOk)
        return;
    const bool wasInternal = FIsInternal;
    // Removing the current tab makes the bar pick another and report it. Handled as a user's
    // change, that would store the drawing state by index while tabs and views are out of step.
    FIsInternal = true;
    TabControl->removeTab(index);
    FViews.Remove_ViewObj(view);
    // Comes before Select_View, which copies the lock of the view now current to the button.
    FViews.Unlock_Single();
    FIsInternal = wasInternal;
    FCurrentIndex = TabControl->currentIndex();
    Select_View(FCurrentIndex);
    Update_TabState();
    Changed();
}

void TKPViewTabs::Rename_View()
{
    const int32_t index = TabControl->currentIndex();
    TKPView* view = FViews.Get_View(index);
    if (view == nullptr) return;
    QString caption = view->Get_CaptionStr();
    if (!EditCaption(caption)) return;
    view->Set_CaptionStr(caption);
    Set_TabCaption(index, caption);
    Changed();
}

// The button must take the view's lock before Update_ViewLocking runs, since that writes the
// button's state back into the view. Otherwise the lock of the view left behind would pass to this
// one. An index without a view changes nothing.
void TKPViewTabs::Select_View(int32_t aIndex)
{
    TKPView* view = FViews.Get_View(aIndex);
    if (view == nullptr) return;
    FViews.Set_Selected(aIndex);
    FHost.Set_DrawView(view->Get_DrawView());
    const bool wasInternal = FIsInternal;
    FIsInternal = true;
    Set_ViewLocking(view->Get_Locked());
    FIsInternal = wasInternal;
    Update_ViewLocking(aIndex);
}

void TKPViewTabs::Store_View(int32_t aIndex)
{
    if (TKPView* view = FViews.Get_View(aIndex)) view->Set_DrawView(FHost.Get_DrawView());
}

void TKPViewTabs::Store_CurrentView()
{
    if (TabControl->currentIndex() >= 0) Store_View(TabControl->currentIndex());
}

// Carries the button's state to the view and the host; a negative index means the current tab.
// Where locking is not possible the view's lock is cleared and drawing stays enabled.
void TKPViewTabs::Update_ViewLocking(int32_t aIndex)
{
    if (aIndex < 0) aIndex = TabControl->currentIndex();
    TKPView* view = FViews.Get_View(aIndex);
    const bool possible = Is_PanelShown() && FViews.CanLock();
    Button_Locking->setVisible(possible);
    bool enabled = true;
    if (possible) {
        const bool locked = Get_ViewLocking();
        const QColor c = locked ? ViewTabsLockedColor : ViewTabsUnlockedColor;
        // The border is the same colour at two thirds of its brightness: orange 255, 128, 0 gives
        // about 170, 85, 0.
        Button_Locking->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: 1px solid %2; "
                                                     "border-radius: 3px; }")
                                          .arg(c.name(), c.darker(150).name()));
        enabled = !locked;
        if (view != nullptr) view->Set_Locked(locked);
    } else if (view != nullptr) {
        view->Set_Locked(false);
    }
    FHost.Set_DrawGLEnabled(enabled);
}

void TKPViewTabs::Clear_Views()
{
    const bool wasInternal = FIsInternal;
    FIsInternal = true;
    while (TabControl->count() > 0) TabControl->removeTab(TabControl->count() - 1);
    FViews.Clear();
    FTabOrderHasChanged = false;
    FCurrentIndex = -1;
    FIsInternal = wasInternal;
    Update_TabState();
}

void TKPViewTabs::Reset_Views()
{
    // Held over both calls, so that the New_View inside does not report a change.
    const bool wasInternal = FIsInternal;
    FIsInternal = true;
    Clear_Views();
    New_View();
    FIsInternal = wasInternal;
}

void TKPViewTabs::Setup_ViewTabs()
{
    const bool wasInternal = FIsInternal;
    // The views may already be new ones here, so the flag set above matters: it keeps the removal
    // of old tabs from storing the drawing state in them.
    FIsInternal = true;
    while (TabControl->count() > 0) TabControl->removeTab(TabControl->count() - 1);
    FTabOrderHasChanged = false;
    FCurrentIndex = -1;
    if (FViews.Get_NumViews() == 0) {
        New_View();
    } else {
        for (int32_t i = 0; i < FViews.Get_NumViews(); ++i) Insert_Tab(i, FViews.Get_View(i)->Get_CaptionStr());
        // The first tab inserted becomes current at once. Only FIsInternal keeps that from
        // selecting view 0 before the selected index is read here. A negative index falls back to
        // the first view.
        const int32_t selected = std::max(FViews.Get_SelIndex(), 0);
        TabControl->setCurrentIndex(selected);
        FCurrentIndex = selected;
        Select_View(selected);
    }
    FIsInternal = wasInternal;
    Update_TabState();
}

void TKPViewTabs::Update_TabState()
{
    // the last view cannot be deleted: it shows no close button
    const bool closable = TabControl->count() > 1;
    if (TabControl->tabsClosable() != closable) TabControl->setTabsClosable(closable);
    Enable_View_Locking();
}

void TKPViewTabs::Changed()
{
    // the window's own set-up of the views changes nothing the user made
    if (!FIsInternal && OnViewsChanged) OnViewsChanged();
}

// ================================================================ tab events

void TKPViewTabs::TabControl_Changing(int aNewIndex)
{
    const int32_t leaving = FCurrentIndex;
    // Recorded ahead of the returns below, so that the index is right after internal changes too.
    FCurrentIndex = aNewIndex;
    if (FIsInternal || aNewIndex < 0) return;
    // After a move the same view is current under a new index, so there is nothing to store or
    // select.
    if (FTabOrderHasChanged) {
        FTabOrderHasChanged = false;
        return;
    }
    if (leaving >= 0) Store_View(leaving);
    Select_View(aNewIndex);
}

void TKPViewTabs::TabControl_TabOrderChange(int aOldIndex, int aNewIndex)
{
    // Moves the view as the bar moved its tab, so that the indices agree again before anything
    // looks up a view.
    FViews.ChangeOrder(aOldIndex, aNewIndex);
    FCurrentIndex = TabControl->currentIndex();
    FTabOrderHasChanged = true;
    Changed();
}

void TKPViewTabs::TabControl_Close(int aIndex)
{
    // Delete_View works on the current tab, so the one to close is made current first. It also
    // stays current if the user cancels.
    if (aIndex != TabControl->currentIndex()) TabControl->setCurrentIndex(aIndex);
    if (View_CanDelete()) Delete_View(true);
}

bool TKPViewTabs::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // a drag of a tab ends with the button's release: later changes are the user's
    if (aWatched == TabControl && aEvent->type() == QEvent::MouseButtonRelease) FTabOrderHasChanged = false;
    // The event is passed on, since the tab bar needs the release to end its own drag.
    return QWidget::eventFilter(aWatched, aEvent);
}
