/*
 * Implements a tool button that mirrors a QAction and drops down a menu. Setting the action or the
 * pictures, and the action's changed signal, all lead to Update_FromAction, which rebuilds the
 * icon and copies the action's state. For the arrow, mousePressEvent raises FDropDownOpening
 * around the base call, and eventFilter, watching the menu, moves it into place as it shows.
 * Action, menu and pictures are plain pointers, so they must stay alive while set here.
 */
#include "KP_ToolButton.h"

#include "KP_Database.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleOptionToolButton>


TKPRzToolButton::TKPRzToolButton(QWidget* aParent) : QToolButton(aParent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QToolButton::clicked, this, [this] {
        if (FAction != nullptr && FAction->isEnabled()) FAction->trigger();
    });
    // FDropDownOpening is false on this path, so the filter does not move the menu away from the
    // click.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
        if (FMenu != nullptr && isEnabled()) FMenu->popup(mapToGlobal(aPos));
    });
}

void TKPRzToolButton::Set_Action(QAction* aAction)
{
    // Without this, the old action's later changes would still refresh the button.
    if (FAction != nullptr) disconnect(FAction, nullptr, this, nullptr);
    FAction = aAction;
    if (FAction != nullptr) connect(FAction, &QAction::changed, this, [this] { Update_FromAction(); });
    Update_FromAction();
}

void TKPRzToolButton::Set_Images(const TKPImageList* aImages, int32_t aDisabledIndex)
{
    FImages = aImages;
    FDisabledIndex = aDisabledIndex;
    Update_FromAction();
}

void TKPRzToolButton::Set_DropDownMenu(QMenu* aMenu)
{
    if (FMenu != nullptr) FMenu->removeEventFilter(this);
    FMenu = aMenu;
    setMenu(aMenu);
    setPopupMode(aMenu != nullptr ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    if (FMenu != nullptr) FMenu->installEventFilter(this);
}

void TKPRzToolButton::Update_FromAction()
{
    QIcon icon;
    QPixmap listPicture;
    if (FImages != nullptr && FDisabledIndex >= 0 && FDisabledIndex < FImages->Count())
        listPicture = QPixmap::fromImage(FImages->Get(FDisabledIndex));
    const QIcon actionIcon = FAction != nullptr ? FAction->icon() : QIcon();
    // The list picture sets the size for both states: with one of 24 x 24 the action's icon is
    // also requested at 24 x 24 and the button's icon size follows. Without one the current icon
    // size stands.
    const QSize size = listPicture.isNull() ? iconSize() : listPicture.size();
    if (!actionIcon.isNull()) icon.addPixmap(actionIcon.pixmap(size), QIcon::Normal);
    else if (!listPicture.isNull()) icon.addPixmap(listPicture, QIcon::Normal);
    if (!listPicture.isNull()) icon.addPixmap(QIcon(listPicture).pixmap(size, QIcon::Disabled), QIcon::Disabled);
    setIcon(icon);
    if (!listPicture.isNull()) setIconSize(listPicture.size());
    if (FAction != nullptr) {
        setEnabled(FAction->isEnabled());
        setToolTip(FAction->toolTip());
        setStatusTip(FAction->statusTip());
    }
}

// QRect::right() is the last pixel inside, hence the + 1 terms. On a monitor spanning x 0 to 1919,
// with a 45 wide button at 1800, a menu 120 wide ends exactly at the edge and stays at 1800; one
// 200 wide would cross it and starts at 1845 - 200 = 1645.
QPoint TKPRzToolButton::DropDownMenuPos(const QRect& aButton, int aMenuWidth, const QRect& aMonitor)
{
    QPoint p(aButton.left(), aButton.bottom() + 1);
    if (p.x() + aMenuWidth > aMonitor.right() + 1) p.setX(aButton.right() + 1 - aMenuWidth);
    return p;
}

void TKPRzToolButton::mousePressEvent(QMouseEvent* e)
{
    // a press on the arrow opens the drop-down (inside the call, as a modal menu)
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    const QRect arrow = style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, this);
    FDropDownOpening = FMenu != nullptr && e->button() == Qt::LeftButton && arrow.contains(e->position().toPoint());
    QToolButton::mousePressEvent(e);
    // Lowered once the base call returns, so a later right click opening the same menu is not
    // repositioned.
    FDropDownOpening = false;
}

bool TKPRzToolButton::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == FMenu && aEvent->type() == QEvent::Show && FDropDownOpening) {
        const QRect button(mapToGlobal(QPoint(0, 0)), size());
        const QScreen* monitor = screen();
        // Without a screen the rectangle is empty and the menu keeps the place Qt gave it.
        const QRect monitorRect = monitor != nullptr ? monitor->geometry() : QRect();
        // the menu's own width: it is known before it shows
        if (!monitorRect.isEmpty()) FMenu->move(DropDownMenuPos(button, FMenu->sizeHint().width(), monitorRect));
    }
    return QToolButton::eventFilter(aWatched, aEvent);
}

TKPRzToolButton* Create_DropDownToolButton(QWidget* aParent, QMenu* aPopupMenu, const TKPImageList* aImages,
                                           int32_t aDisabledIndex, QAction* aAction)
{
    auto* button = new TKPRzToolButton(aParent);
    button->setGeometry(2, 4, 45, 32);
    button->setAutoFillBackground(false);   // the parent's colour shows through
    button->Set_DropDownMenu(aPopupMenu);
    button->Set_Images(aImages, aDisabledIndex);
    button->Set_Action(aAction);
    return button;
}
