/*
 * Creates the program's actions from a table, puts them into the File and Help menus and carries
 * them out. A triggered action is offered first to the linked TMainFiler, and what that does not
 * handle goes to a switch over the action's id. LinkActions makes this connection and also hands
 * over the recent files menu. Until it is called, the switch alone serves the actions.
 */
#include "Roomcast_Actions_Main.h"

#include "Roomcast_About_Form.h"
#include "Roomcast_Main_Form.h"
#include "Roomcast_ResStr.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_Main_Filer.h"
#include "WI_RecentMenu2.h"
#include "WI_RecentMenu2Widgets.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace Roomcast {

namespace {

// One table row. Caption and hint go through ResStr when the action is made.
struct TRoomcastActionDef
{
    const char* Name;
    const char* Caption;
    const char* Hint;
    QKeySequence Shortcut;
};

} // namespace

TActions_Main::TActions_Main(TForm_Main& aForm_Main)
    : QObject(&aForm_Main), FForm_Main(aForm_Main), FRecentFiles(std::make_unique<TWFileRecentMenu2>())
{
    // The rows must stand in the order of TActionIds, because the row index is cast to the id. A
    // missing row would leave null texts at the end.
    const TRoomcastActionDef defs[ra_Count] = {
        {"Action_Project_New", "&New", "New project - Resets all entries", {}},
        {"Action_Project_Open", "&Open...", "Open project", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Action_Project_Save", "&Save", "Save project", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Action_Project_SaveAs", "Save &as...", "Save project as", {}},
        {"Action_Project_Units", "&Meter/Feet...", "", {}},
        {"Action_Project_Export_Speakers", "Export spea&ker layout...", "", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {"Action_Project_Print", "&Print...", "Printing", {}},
        {"Action_Project_Exit", "E&xit", "Terminates the program", QKeySequence(Qt::ALT | Qt::Key_F4)},
        {"Action_Help", "Help...", "", {}},
        {"Action_Help_About", "&About...", "About", {}},
    };
    for (int i = 0; i < ra_Count; ++i) {
        auto* a = new QAction(ResStr(defs[i].Caption), &aForm_Main);
        a->setObjectName(QString::fromUtf8(defs[i].Name));
        a->setStatusTip(ResStr(defs[i].Hint));
        a->setToolTip(ResStr(defs[i].Hint));
        if (!defs[i].Shortcut.isEmpty()) a->setShortcut(defs[i].Shortcut);
        const TActionIds id = TActionIds(i);
        // The id is captured by value, so each action keeps its own. With this as context the
        // connection ends with the object.
        connect(a, &QAction::triggered, this, [this, id] { ActionList_Execute(id); });
        FActions[i] = a;
    }
    QMenuBar* bar = aForm_Main.menuBar();
    QMenu* file = bar->addMenu(ResStr(RoomcastStr::SMenuFile));
    file->addActions({FActions[ra_Project_New], FActions[ra_Project_Open], FActions[ra_Project_Save],
                      FActions[ra_Project_SaveAs]});
    file->addSeparator();
    file->addAction(FActions[ra_Project_Units]);
    file->addSeparator();
    file->addActions({FActions[ra_Project_Export_Speakers], FActions[ra_Project_Print]});
    file->addSeparator();
    file->addAction(FActions[ra_Project_Exit]);
    file->addSeparator();
    // Refreshes the enabled states just before the File menu is shown.
    connect(file, &QMenu::aboutToShow, this, [this] { ActionList_Update(); });
    QMenu* help = bar->addMenu(ResStr(RoomcastStr::SMenuHelp));
    help->addAction(FActions[ra_Help]);
    help->addSeparator();
    help->addAction(FActions[ra_Help_About]);

    FRecentFiles->Set_NumFiles1(5);
    FRecentFiles->Set_NumFiles2(5);
    FRecentFiles->Set_NumFolders(5);
    FRecentSink = new TWRecentMenuQtSink(*FRecentFiles, this);
    FRecentSink->Set_FileMenu(file);
}

TActions_Main::~TActions_Main()
{
    // The filer holds a plain pointer to the recent menu, so it is cleared before that menu is
    // freed. A linked filer must therefore still exist here.
    if (FMainFiler) FMainFiler->Set_FileRecentMenu(nullptr);
    // The sink was built on FRecentFiles. Left to its QObject parent, it would be deleted only
    // after the members, and so after the menu it was built on.
    delete FRecentSink;
    FRecentSink = nullptr;
}

void TActions_Main::LinkActions(TMainFiler& aMainFiler)
{
    FMainFiler = &aMainFiler;
    aMainFiler.Set_FileRecentMenu(FRecentFiles.get());
    FRecentFiles->ShowOpenFiles(true);
    // The filer receives the same QAction objects that are later passed to Action_Update and
    // Action_Execute.
    aMainFiler.actNew = FActions[ra_Project_New];
    aMainFiler.actOpen = FActions[ra_Project_Open];
    aMainFiler.actSave = FActions[ra_Project_Save];
    aMainFiler.actSaveAs = FActions[ra_Project_SaveAs];
    aMainFiler.actPrint = FActions[ra_Project_Print];
    aMainFiler.actExit = FActions[ra_Project_Exit];
}

void TActions_Main::ActionList_Update()
{
    for (QAction* a : FActions) {
        bool handled = false;
        if (FMainFiler) FMainFiler->Action_Update(a, handled);
        // An action the filer does not claim is enabled, as are all of them while no filer is
        // linked.
        if (!handled) a->setEnabled(true);
    }
}

void TActions_Main::ActionList_Execute(TActionIds aId)
{
    try {
        bool handled = false;
        // If the filer handles Print, the method ends here. If it leaves Units unhandled, the
        // switch calls Execute_Options_Units.
        if (FMainFiler) FMainFiler->Action_Execute(FActions[aId], handled);
        if (handled) return;
        switch (aId) {
        case ra_Project_Units: FForm_Main.Execute_Options_Units(); break;
        case ra_Project_Export_Speakers: FForm_Main.Execute_Export_Speakers(); break;
        case ra_Help: ShowPrgHelp(1); break;
        case ra_Help_About: Roomcast::ShowAboutWindow(&FForm_Main); break;
        default: break;
        }
    } catch (const Exception& e) {
        // Errors from the filer or the form end as a message, since Qt does not support exceptions
        // thrown through its event loop.
        MsgDlgError(e.Message());
    }
}

} // namespace Roomcast
