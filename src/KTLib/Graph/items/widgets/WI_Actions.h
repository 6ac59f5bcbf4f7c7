#pragma once

// The graph actions: the edit and graph commands of the graphs in menus,
// popup menus and shortcuts, without knowing which control they serve. The
// action list offers each action to the control with the focus (the
// target): the action says whether it handles it, whether it is enabled on
// it, and runs its command there. Targets are the graphs' windows, the
// legend list of a curve graph, edits (TKTEdit among them) and rich-text
// editors.
//
// The menu an action is chosen from is its invoking component: its "Tag"
// property restricts a command to markers (100) or annotations (101); Tag 1
// on a popup menu pastes at the point the menu was popped up at.

#include <QAction>
#include <QPointer>

#include <vector>

class QMenu;
class QWidget;
class TWGraph_Base;

/// The tags of the invoking menu.
inline constexpr int ActionTagPasteHere = 1;
inline constexpr int ActionTagMarkers = 100;
inline constexpr int ActionTagAnnots = 101;

/// Pops the menu up at a screen point and keeps the point for the actions
/// chosen from it (and from its submenus).
void PopupMenuAt(QMenu* aMenu, QPoint aGlobalPos);
/// The point a popup menu (or the popup menu above a submenu) was popped up
/// at; false for a menu that was not popped up by PopupMenuAt.
bool MenuPopupPoint(const QObject* aMenu, QPoint& aPoint);

class TWAction : public QAction
{
public:
    explicit TWAction(QObject* aOwner);

    /// The base test: the target is a control.
    virtual bool HandlesTarget(QWidget* Target);
    /// Enabled while the target is visible.
    virtual void UpdateTarget(QWidget* Target);
    virtual void ExecuteTarget(QWidget* Target) { (void)Target; }

    /// The menu the action was chosen from (nil: a shortcut or a call).
    QObject* ActionComponent() const { return FActionComponent; }
    void Set_ActionComponent(QObject* aComponent) { FActionComponent = aComponent; }
    /// The invoking component's "Tag" (0 without one).
    int ComponentTag() const;

    /// The graph of a graph window, or of a legend list; EKTSystem 272 for
    /// any other target.
    static TWGraph_Base* GetGraph(QWidget* Target);
    static bool IsReadOnlyTarget(QWidget* Target);
    static bool HasGraphSelection(QWidget* Target);
    static bool HasSelection(QWidget* Target);

private:
    QPointer<QObject> FActionComponent;
};

class TWActionRange : public TWAction
{
public:
    explicit TWActionRange(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionNewAnnot : public TWAction
{
public:
    explicit TWActionNewAnnot(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionNewMarker : public TWAction
{
public:
    explicit TWActionNewMarker(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionEditMarker : public TWAction
{
public:
    explicit TWActionEditMarker(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionProcWin : public TWAction
{
public:
    explicit TWActionProcWin(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionSwapAxis : public TWAction
{
public:
    explicit TWActionSwapAxis(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionScale : public TWAction
{
public:
    explicit TWActionScale(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionDelete : public TWAction
{
public:
    explicit TWActionDelete(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionPaste : public TWAction
{
public:
    explicit TWActionPaste(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionCopy : public TWAction
{
public:
    explicit TWActionCopy(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;

protected:
    void CopyCut(QWidget* Target, bool aWithCut);
};

class TWActionCut : public TWActionCopy
{
public:
    explicit TWActionCut(QObject* aOwner);
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionDuplicate : public TWAction
{
public:
    explicit TWActionDuplicate(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionSelectAll : public TWAction
{
public:
    explicit TWActionSelectAll(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionShowHide : public TWAction
{
public:
    explicit TWActionShowHide(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionDeselect : public TWAction
{
public:
    explicit TWActionDeselect(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionLegends : public TWAction
{
public:
    explicit TWActionLegends(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionColors : public TWAction
{
public:
    explicit TWActionColors(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionLayout : public TWAction
{
public:
    explicit TWActionLayout(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

class TWActionProperties : public TWAction
{
public:
    explicit TWActionProperties(QObject* aOwner);
    bool HandlesTarget(QWidget* Target) override;
    void UpdateTarget(QWidget* Target) override;
    void ExecuteTarget(QWidget* Target) override;
};

/// The dispatcher of a window's graph actions: the actions take their
/// shortcuts in the window; a chosen action runs on the control that has
/// the focus, when it handles that control and is enabled there. Menus
/// attached to the list are the actions' invoking components and bring the
/// actions up to date before they open.
class TWActionList : public QObject
{
public:
    /// aHost: the window whose shortcuts the actions are.
    explicit TWActionList(QWidget* aHost);

    /// The 19 actions in their order, owned by the list.
    void CreateGraphActions();
    void Add(TWAction* aAction);
    const std::vector<TWAction*>& Actions() const { return FActions; }
    void Attach(QMenu* aMenu);

    /// The control the actions serve: the focused control, or the nearest
    /// target among its parents (nil: none).
    QWidget* Target() const;
    /// Each action's enabled state for the target.
    void UpdateActions();
    /// Runs the action on the target as the menu (or nil) invoked it; false
    /// when the action does not handle the target or is disabled there.
    bool Execute(TWAction* aAction, QObject* aComponent);

private:
    QWidget* FHost;
    std::vector<TWAction*> FActions;
    QPointer<QObject> FMenuComponent;
    TWAction* FPending = nullptr;
};
