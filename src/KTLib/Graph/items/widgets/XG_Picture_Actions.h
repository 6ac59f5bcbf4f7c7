#pragma once

// The actions of the picture window: copy, save and print the picture, swap
// the control panel's side, the style choices, help and close, and the graph
// actions of the graphs and the legend list it shows, with the window's three
// popup menus.

#include <QObject>

class QAction;
class QMenu;
class QWidget;
class TForm_Picture;
class TWAction;
class TWActionList;

class TActions_Picture : public QObject
{
public:
    /// The actions with the window as owner and shortcut host; the graph
    /// actions and the menus are made by Setup_Actions and Setup_Tags.
    explicit TActions_Picture(TForm_Picture* aOwner);

    /// Creates the graph actions and fills the three popup menus.
    void Setup_Actions();
    /// The "Marker" sub-menu acts on markers (tag 100), the "Annotations"
    /// sub-menu on annotations (tag 101); their items carry no shortcuts,
    /// which stay with the curve items.
    void Setup_Tags();
    /// Enables the window's eight actions.
    void ActionList_Update();

    TWActionList* Get_GraphActions() const { return FGraphActions; }
    /// The graph action of the class (nil before Setup_Actions).
    template <class T>
    T* GraphAction() const;

    QAction* Action_CopyPic;
    QAction* Action_PrintPic;
    QAction* Action_SavePic;
    QAction* Action_FormClose;
    QAction* Action_SwapControls;
    QAction* Action_Styles_Picture;
    QAction* Action_Styles_Graph;
    QAction* Action_Help;

    QMenu* PopMenu_Main;
    QMenu* PopMenu_Curves;
    QMenu* PopMenu_Graph;
    QMenu* PopMenu_Graph_Marker;
    QMenu* PopMenu_Graph_Annot;

private:
    TWAction* FindGraphAction(bool (*aIs)(TWAction*)) const;
    /// An item of a tagged sub-menu that runs the graph action as invoked
    /// from that menu, without the action's shortcut.
    void AddSubMenuItem(QMenu* aMenu, TWAction* aAction, const QString& aText = QString());

    TForm_Picture* FOwner;
    TWActionList* FGraphActions;
};

template <class T>
T* TActions_Picture::GraphAction() const
{
    return static_cast<T*>(FindGraphAction([](TWAction* a) { return dynamic_cast<T*>(a) != nullptr; }));
}
