#pragma once

// The main program as one object: the program-wide names and services it
// sets at its start, and the document, the main window with its four tool
// windows, the dialogs, the command object and the action module, wired
// together in the order the program starts them. The program's entry and
// the tests that drive the whole program build it alike. GUI thread only.

#include <memory>

class TActions_Main;
class TForm_Main;
class TKPAppWindowServices;
class TKPDialogServicesWidgets;
class TKPExe;
class TKPMain;

/// The program's names ("KP-1", maker "ORVA", "KP1.ini", the HTML help) and
/// the map's worker count from the processors; before the application object.
void Setup_ProgramNames();
/// Names the application object (once it exists) and declares the build's
/// version to it.
void Setup_Application();
/// The windows layer's services (message boxes, help, key state, the
/// framework's dialogs, the file dialogs, the graph cursors, OpenGL, the printer list); after the
/// application object.
void Install_ProgramServices();

class TKPProgram
{
public:
    /// The document, the main window (not shown yet) with its tool windows,
    /// the dialogs, the command object and the action module; the program-wide
    /// references KPMain and KPExe point at them while the object lives.
    TKPProgram();
    /// The windows go first, then the commands and the document.
    ~TKPProgram();
    TKPProgram(const TKPProgram&) = delete;
    TKPProgram& operator=(const TKPProgram&) = delete;

    TKPMain& Main() const { return *FMain; }
    TForm_Main& MainForm() const { return *FForm_Main; }
    TKPAppWindowServices& Windows() const { return *FWindows; }
    TKPExe& Exe() const { return *FExe; }
    TActions_Main& Actions() const { return *FActions; }

private:
    std::unique_ptr<TKPMain> FMain;
    std::unique_ptr<TForm_Main> FForm_Main;
    std::unique_ptr<TKPAppWindowServices> FWindows;
    std::unique_ptr<TKPDialogServicesWidgets> FDialogs;
    std::unique_ptr<TKPExe> FExe;
    TActions_Main* FActions = nullptr;   ///< owned by the main window
};
