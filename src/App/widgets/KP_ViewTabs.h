#pragma once

// The tabs of the named views below the 3D view of the main window, with the
// lock button at their left: choosing a tab gives its camera to the 3D view
// (after the tab being left took the camera in use), a locked view keeps the
// mouse off the 3D view while it is current, and tabs are added after the
// current one, renamed, deleted (never the last) and dragged into another
// order. The views themselves are the main window's (TKPViews); the 3D view
// is reached through TKPViewTabsHost. GUI thread only.

#include "KP_Utils.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QTabBar;
class QToolButton;
class TKPViews;

/// What the tabs ask of the main window's 3D view.
class TKPViewTabsHost
{
public:
    virtual ~TKPViewTabsHost() = default;
    /// The camera in use.
    virtual TKPDrawViewRec Get_DrawView() const = 0;
    virtual void Set_DrawView(const TKPDrawViewRec& aRec) = 0;
    /// The 3D view takes the mouse, or not (a locked view); the camera combo
    /// follows the 3D view's enabled state.
    virtual void Set_DrawGLEnabled(bool aEnabled) = 0;
};

class TKPViewTabs : public QWidget
{
public:
    /// The tab panel over the views and the host, both outliving it. No tab
    /// until Reset_Views or Setup_ViewTabs.
    TKPViewTabs(TKPViews& aViews, TKPViewTabsHost& aHost, QWidget* aParent);
    ~TKPViewTabs() override;

    QTabBar* Get_TabControl() const { return TabControl; }
    QToolButton* Get_Button_Locking() const { return Button_Locking; }
    /// "&Lock view" (F4), checkable: the lock state of the current view. The
    /// menus of the main window show this action.
    QAction* Get_LockAction() const { return Action_View_Locking; }
    bool Get_ViewLocking() const;
    void Set_ViewLocking(bool aValue);
    /// The menu of a right click on the tabs (not owned; nil: none).
    void Set_PopupMenu(QMenu* aMenu) { FPopupMenu = aMenu; }
    /// Background of the panel and the tabs, the current tab's text in the font colour.
    void Setup_Colors(const QColor& aColor, const QColor& aFontColor);

    // ------------------------------------------------------------ the main window's view commands
    /// At least two tabs and a current one.
    bool View_CanDelete() const;
    /// The lock action is enabled while the panel is shown and there is more
    /// than one view. The main window runs it, and Update_ViewLocking, after
    /// it showed or hid the panel.
    bool Enable_View_Locking();
    bool Execute_View_Locking();
    bool Execute_View_NewView();
    bool Execute_View_DelView();
    bool Execute_View_RenameView();

    /// A tab and view after the current one, with its camera and lock state
    /// (without tabs: the first, with the camera in use), made current.
    void New_View();
    /// The current view, after the user confirmed; never the last one.
    void Delete_View(bool aFromCloseButton);
    /// The current view's caption in the caption dialog.
    void Rename_View();
    /// The view of the tab becomes the selected one and gives its camera and
    /// lock state to the 3D view.
    void Select_View(int32_t aIndex);
    /// The view of the tab takes the camera in use.
    void Store_View(int32_t aIndex);
    /// The current view takes the camera in use (after a change in the 3D
    /// view or a camera preset); nothing without tabs.
    void Store_CurrentView();
    /// The lock button, the 3D view's enabled state and the view's lock
    /// state for the tab (-1: the current tab).
    void Update_ViewLocking(int32_t aIndex);
    /// Every view and tab removed.
    void Clear_Views();
    /// A new project's views: one, with the camera in use.
    void Reset_Views();
    /// The tabs of the views read with a project (one new view when it held
    /// none); the stored current view (else the first) is selected.
    void Setup_ViewTabs();

    /// After a change of the views that the project keeps (a view added,
    /// deleted, renamed, moved, locked or unlocked): the main window marks
    /// the project modified.
    std::function<void()> OnViewsChanged;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void TabControl_Changing(int aNewIndex);
    void TabControl_TabOrderChange(int aOldIndex, int aNewIndex);
    void TabControl_Close(int aIndex);
    int32_t Insert_Tab(int32_t aIndex, const QString& aCaption);
    void Set_TabCaption(int32_t aIndex, const QString& aCaption);
    /// The panel is not hidden (locking needs it).
    bool Is_PanelShown() const;
    /// Close buttons while more than one tab is left, and the lock action's enabled state.
    void Update_TabState();
    void Changed();

    TKPViews& FViews;
    TKPViewTabsHost& FHost;
    bool FIsInternal = false;
    bool FTabOrderHasChanged = false;
    int32_t FCurrentIndex = -1;   ///< the tab current before a change
    QMenu* FPopupMenu = nullptr;

    QWidget* Panel_Venue_Tabs_Locking = nullptr;
    QToolButton* Button_Locking = nullptr;
    QTabBar* TabControl = nullptr;
    QAction* Action_View_Locking = nullptr;
};
