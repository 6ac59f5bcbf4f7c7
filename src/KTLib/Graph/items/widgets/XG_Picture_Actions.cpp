/*
 * Builds the commands of the picture window and sorts them into its popup menus. The constructor
 * makes the window's own actions, connects each to a method of the window and creates the menus
 * empty. Setup_Actions then has the action list create the graph actions, looks them up by class
 * and fills the menus, ending with Setup_Tags. The two sub-menus of the graph menu hold plain
 * items that pass a graph action on together with the menu it was chosen from.
 */
#include "XG_Picture_Actions.h"

#include "WI_Actions.h"
#include "XG_Picture_Form.h"
#include "XG_Picture_ResStr.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QAction>
#include <QMenu>

namespace {

// A null hint leaves Qt's default tooltip, which it derives from the text, and an empty key leaves
// the action without a shortcut. The owner becomes the QObject parent and deletes the action.
QAction* NewPictureAction(QObject* aOwner, const char* aText, const char* aHint, const QKeySequence& aKey)
{
    auto* a = new QAction(ResStr(aText), aOwner);
    if (aHint) {
        a->setToolTip(ResStr(aHint));
        a->setStatusTip(ResStr(aHint));
    }
    if (!aKey.isEmpty()) {
        a->setShortcut(aKey);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

} // namespace

TActions_Picture::TActions_Picture(TForm_Picture* aOwner) : QObject(aOwner), FOwner(aOwner)
{
    Action_CopyPic = NewPictureAction(this, XGPicStr::SActionCopyPic, XGPicStr::SActionCopyPicHint,
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    Action_PrintPic = NewPictureAction(this, XGPicStr::SActionPrintPic, XGPicStr::SActionPrintPicHint,
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    Action_SavePic =
        NewPictureAction(this, XGPicStr::SActionSavePic, nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Action_FormClose = NewPictureAction(this, XGPicStr::SActionFormClose, nullptr, QKeySequence());
    Action_SwapControls =
        NewPictureAction(this, XGPicStr::SActionSwapControls, XGPicStr::SActionSwapControlsHint, QKeySequence());
    Action_Styles_Picture =
        NewPictureAction(this, XGPicStr::SActionStylePic, XGPicStr::SActionStylePicHint, QKeySequence());
    Action_Styles_Graph =
        NewPictureAction(this, XGPicStr::SActionStyleGraph, XGPicStr::SActionStyleGraphHint, QKeySequence());
    Action_Help = NewPictureAction(this, XGPicStr::SActionHelp, nullptr, QKeySequence());
    // A window shortcut fires only for an action that belongs to a widget of the active window, so
    // the actions are added to the window itself and their keys work with no menu open.
    for (QAction* a : {Action_CopyPic, Action_PrintPic, Action_SavePic, Action_FormClose, Action_SwapControls,
                       Action_Styles_Picture, Action_Styles_Graph, Action_Help})
        aOwner->addAction(a);

    // The window is the context object of these connections, so they end with it. The lambdas drop
    // the bool results of the Execute methods.
    connect(Action_CopyPic, &QAction::triggered, aOwner, [aOwner] { aOwner->Execute_CopyPicture(); });
    connect(Action_PrintPic, &QAction::triggered, aOwner, [aOwner] { aOwner->Execute_PrintPicture(); });
    connect(Action_SavePic, &QAction::triggered, aOwner, [aOwner] { aOwner->Execute_SavePicture(); });
    connect(Action_FormClose, &QAction::triggered, aOwner, [aOwner] { aOwner->close(); });
    connect(Action_SwapControls, &QAction::triggered, aOwner, [aOwner] { aOwner->Execute_SwapControls(); });
    connect(Action_Styles_Picture, &QAction::triggered, aOwner, [aOwner] { aOwner->Execute_StylePic(); });
    connect(Action_Styles_Graph, &QAction::triggered, aOwner, [aOwner] { aOwner->Execute_StyleGraph(); });
    connect(Action_Help, &QAction::triggered, aOwner, [] { ShowPrgHelp(4); });

    FGraphActions = new TWActionList(aOwner);
    PopMenu_Main = new QMenu(aOwner);
    PopMenu_Curves = new QMenu(aOwner);
    PopMenu_Graph = new QMenu(aOwner);
    // The sub-menus are children of PopMenu_Graph and go with it; the other three menus are
    // children of the window.
    PopMenu_Graph_Marker = new QMenu(ResStr(XGPicStr::SMenuMarker), PopMenu_Graph);
    PopMenu_Graph_Annot = new QMenu(ResStr(XGPicStr::SMenuAnnots), PopMenu_Graph);
    ActionList_Update();
}

// Walks the list in order and returns the first action the predicate accepts, or null. GraphAction
// supplies a dynamic_cast test as the predicate, so its static_cast afterwards is sound.
TWAction* TActions_Picture::FindGraphAction(bool (*aIs)(TWAction*)) const
{
    for (TWAction* a : FGraphActions->Actions())
        if (aIs(a)) return a;
    return nullptr;
}

// A missing graph action adds no item. Text and tooltip are copied once, so later changes to the
// graph action do not reach the item. The menu is captured along with the action because Execute
// is told where the command came from.
void TActions_Picture::AddSubMenuItem(QMenu* aMenu, TWAction* aAction, const QString& aText)
{
    if (!aAction) return;
    QAction* item = aMenu->addAction(aText.isEmpty() ? aAction->text() : aText);
    item->setToolTip(aAction->toolTip());
    connect(item, &QAction::triggered, this, [this, aMenu, aAction] { FGraphActions->Execute(aAction, aMenu); });
}

void TActions_Picture::Setup_Actions()
{
    // A second call must not get past this point, or the menus would receive their entries twice.
    // The lookups below need CreateGraphActions to have run, since they search the list it fills.
    if (!FGraphActions->Actions().empty()) return;
    FGraphActions->CreateGraphActions();
    auto* cut = GraphAction<TWActionCut>();
    auto* copy = GraphAction<TWActionCopy>();
    auto* paste = GraphAction<TWActionPaste>();
    auto* del = GraphAction<TWActionDelete>();
    auto* selectAll = GraphAction<TWActionSelectAll>();
    auto* deselect = GraphAction<TWActionDeselect>();
    auto* duplicate = GraphAction<TWActionDuplicate>();
    auto* range = GraphAction<TWActionRange>();
    auto* colors = GraphAction<TWActionColors>();
    auto* layout = GraphAction<TWActionLayout>();
    auto* procWin = GraphAction<TWActionProcWin>();
    auto* legends = GraphAction<TWActionLegends>();
    auto* showHide = GraphAction<TWActionShowHide>();
    auto* scale = GraphAction<TWActionScale>();
    auto* swapAxis = GraphAction<TWActionSwapAxis>();
    auto* properties = GraphAction<TWActionProperties>();

    QMenu* m = PopMenu_Main;
    m->addAction(Action_Styles_Picture);
    m->addAction(Action_Styles_Graph);
    m->addSeparator();
    // The same QAction objects are shared by several menus, so a change of text or enabled state
    // shows in all of them.
    m->addActions({Action_CopyPic, Action_SavePic, Action_PrintPic});
    m->addSeparator();
    m->addActions({Action_SwapControls, Action_Help, Action_FormClose});

    m = PopMenu_Curves;
    m->addActions({cut, copy, duplicate, paste, del, selectAll, deselect});
    m->addSeparator();
    m->addActions({colors, showHide, scale, legends, layout, Action_Styles_Graph, swapAxis});
    m->addSeparator();
    m->addAction(properties);
    m->addSeparator();
    m->addActions({Action_CopyPic, Action_SavePic, Action_PrintPic});
    m->addSeparator();
    m->addActions({Action_Help, Action_FormClose});
    FGraphActions->Attach(m);

    m = PopMenu_Graph;
    m->addActions({range, layout, Action_Styles_Graph});
    m->addSeparator();
    m->addActions({procWin, legends, copy, paste, properties});
    m->addSeparator();
    // The sub-menus are still empty here; the loop below fills them, and Qt shows what they hold
    // when they open.
    m->addMenu(PopMenu_Graph_Marker);
    m->addMenu(PopMenu_Graph_Annot);
    m->addSeparator();
    m->addActions({Action_CopyPic, Action_SavePic, Action_PrintPic});
    m->addSeparator();
    m->addActions({Action_Help, Action_FormClose});
    FGraphActions->Attach(m);

    // Both sub-menus get the same set of commands and differ in the "new" action and in the
    // wording of the edit entry. The casts bring the two unrelated class pointers to one type,
    // which the conditional operator needs.
    for (QMenu* sub : {PopMenu_Graph_Marker, PopMenu_Graph_Annot}) {
        const bool markers = sub == PopMenu_Graph_Marker;
        AddSubMenuItem(sub, markers ? static_cast<TWAction*>(GraphAction<TWActionNewMarker>())
                                    : static_cast<TWAction*>(GraphAction<TWActionNewAnnot>()));
        sub->addSeparator();
        AddSubMenuItem(sub, GraphAction<TWActionEditMarker>(),
                       ResStr(markers ? XGPicStr::SMenuEditMarker : XGPicStr::SMenuEditAnnot));
        // The last item is the edit entry just added; its tooltip, copied from the marker action,
        // is replaced by the one for annotations. No other item may be added in between.
        if (!markers) sub->actions().constLast()->setToolTip(ResStr(XGPicStr::SMenuEditAnnotHint));
        sub->addSeparator();
        for (TWAction* a : std::initializer_list<TWAction*>{copy, cut, duplicate, del, selectAll, showHide})
            AddSubMenuItem(sub, a);
    }
    Setup_Tags();
}

// Runs after the sub-menus are filled, since the loop reaches only existing items. Two enabled
// actions with the same key in one window are ambiguous to Qt, and neither would be triggered.
void TActions_Picture::Setup_Tags()
{
    PopMenu_Graph_Marker->setProperty("Tag", ActionTagMarkers);
    PopMenu_Graph_Annot->setProperty("Tag", ActionTagAnnots);
    for (QMenu* sub : {PopMenu_Graph_Marker, PopMenu_Graph_Annot})
        for (QAction* item : sub->actions()) item->setShortcut(QKeySequence());
}

void TActions_Picture::ActionList_Update()
{
    for (QAction* a : {Action_CopyPic, Action_PrintPic, Action_SavePic, Action_FormClose, Action_SwapControls,
                       Action_Styles_Picture, Action_Styles_Graph, Action_Help})
        a->setEnabled(true);
}
