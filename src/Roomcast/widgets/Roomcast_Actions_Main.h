#pragma once

// The companion's commands: the File and Help menus of its main window.
// The file commands go to the project-file framework first; export, units,
// help and About are the window's.

#include <QObject>

#include <array>
#include <memory>

class QAction;
class TMainFiler;
class TWFileRecentMenu2;
class TWRecentMenuQtSink;

namespace Roomcast {

class TForm_Main;

class TActions_Main : public QObject
{
    Q_OBJECT

public:
    enum TActionIds {
        ra_Project_New, ra_Project_Open, ra_Project_Save, ra_Project_SaveAs, ra_Project_Units,
        ra_Project_Export_Speakers, ra_Project_Print, ra_Project_Exit, ra_Help, ra_Help_About, ra_Count
    };

    explicit TActions_Main(TForm_Main& aForm_Main);
    ~TActions_Main() override;

    QAction* Action(TActionIds aId) const { return FActions[aId]; }
    /// Gives the framework the recent-files menu and the file actions.
    void LinkActions(TMainFiler& aMainFiler);
    /// Enables every action as the framework and the window say.
    void ActionList_Update();

private:
    void ActionList_Execute(TActionIds aId);

    TForm_Main& FForm_Main;
    TMainFiler* FMainFiler = nullptr;
    std::array<QAction*, ra_Count> FActions{};
    std::unique_ptr<TWFileRecentMenu2> FRecentFiles;
    TWRecentMenuQtSink* FRecentSink = nullptr;
};

} // namespace Roomcast
