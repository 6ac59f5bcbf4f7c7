/*
 * Puts the entries of a recent-files list into a Qt menu and passes clicks on them back to the
 * list by kind and index. The list drives the sink through the overridden methods, which work on
 * the menu that Target() picks: the file menu if set, else the popup menu. Each action added here
 * carries a tag property, so clearing and enabling leave the window's own items alone.
 */
#include "WI_RecentMenu2Widgets.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr const char* TagProperty = "RecentMenuTag";

bool IsListItem(const QAction* a)
{
    return a->property(TagProperty).toInt() == TWFileRecentMenu2::ItemTag;
}

void RemoveListItems(QMenu* aMenu)
{
    if (!aMenu) return;
    for (QAction* a : aMenu->actions())
        if (IsListItem(a)) {
            aMenu->removeAction(a);
            a->deleteLater(); // it may be the one being clicked
        }
}

} // namespace

TWRecentMenuQtSink::TWRecentMenuQtSink(TWFileRecentMenu2& aList, QObject* parent) : QObject(parent), FList(aList)
{
    FList.Set_Sink(this);
}

TWRecentMenuQtSink::~TWRecentMenuQtSink()
{
    // Another sink may have taken over the list since, and its link must stay.
    if (FList.Get_Sink() == this) FList.Set_Sink(nullptr);
}

QMenu* TWRecentMenuQtSink::Target() const
{
    return FFileMenu ? FFileMenu.data() : FPopupMenu.data();
}

void TWRecentMenuQtSink::Retarget(QMenu* aOld)
{
    // Clear_Items() sees the new target alone, so the old menu is emptied here first.
    RemoveListItems(aOld);
    FList.BuildMenu();
}

void TWRecentMenuQtSink::Set_FileMenu(QMenu* aMenu)
{
    // Taken before the assignment, which can change what Target() returns.
    QMenu* old = Target();
    FFileMenu = aMenu;
    Retarget(old);
}

void TWRecentMenuQtSink::Set_PopupMenu(QMenu* aMenu)
{
    QMenu* old = Target();
    FPopupMenu = aMenu;
    Retarget(old);
}

bool TWRecentMenuQtSink::Has_Menu() const { return Target() != nullptr; }

void TWRecentMenuQtSink::Clear_Items() { RemoveListItems(Target()); }

void TWRecentMenuQtSink::Add_Item(const QString& aCaption, TRecentEntryKinds aKind, int32_t aIndex, bool aEnabled)
{
    QMenu* menu = Target();
    if (!menu) return;
    QString caption = aCaption;
    // Qt reads a single & as a shortcut mark; doubled, "R&D" shows as written.
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* a = menu->addAction(caption);
    a->setProperty(TagProperty, TWFileRecentMenu2::ItemTag);
    a->setEnabled(aEnabled);
    a->setToolTip(aCaption);
    connect(a, &QAction::triggered, this, [this, aKind, aIndex] { FList.Click(aKind, aIndex); });
}

void TWRecentMenuQtSink::Add_Separator()
{
    QMenu* menu = Target();
    if (!menu) return;
    QAction* a = menu->addSeparator();
    a->setProperty(TagProperty, TWFileRecentMenu2::ItemTag);
}

void TWRecentMenuQtSink::Set_ItemsEnabled(bool aEnabled)
{
    if (QMenu* menu = Target())
        for (QAction* a : menu->actions())
            if (IsListItem(a) && !a->isSeparator()) a->setEnabled(aEnabled);
}
