#pragma once

// The menu that shows the entries of a recent-files list: the sub-items of a
// menu of the main menu, or the items of a popup menu (used when no menu is
// set). The items the list adds carry its tag; the window's own items keep
// their place. A menu that is destroyed is forgotten.

#include "WI_RecentMenu2.h"

#include <QObject>
#include <QPointer>

#include <QMenu>

class TWRecentMenuQtSink : public QObject, public TWRecentMenuSink
{
    Q_OBJECT

public:
    /// Links itself to the list; the list must outlive the sink, or the
    /// sink unlinks itself when it goes first.
    explicit TWRecentMenuQtSink(TWFileRecentMenu2& aList, QObject* parent = nullptr);
    ~TWRecentMenuQtSink() override;

    void Set_FileMenu(QMenu* aMenu);
    QMenu* Get_FileMenu() const { return FFileMenu; }
    void Set_PopupMenu(QMenu* aMenu);
    QMenu* Get_PopupMenu() const { return FPopupMenu; }

    bool Has_Menu() const override;
    void Clear_Items() override;
    void Add_Item(const QString& aCaption, TRecentEntryKinds aKind, int32_t aIndex, bool aEnabled) override;
    void Add_Separator() override;
    void Set_ItemsEnabled(bool aEnabled) override;

private:
    QMenu* Target() const;
    void Retarget(QMenu* aOld);

    TWFileRecentMenu2& FList;
    QPointer<QMenu> FFileMenu;
    QPointer<QMenu> FPopupMenu;
};
