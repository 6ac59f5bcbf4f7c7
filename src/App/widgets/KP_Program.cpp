#include "KP_Program.h"

#include "KP_Actions_Main.h"
#include "KP_AppWindowServices.h"
#include "KP_DialogServicesWidgets.h"
#include "KP_Exe.h"
#include "KP_FilerWidgets.h"
#include "KP_HelpViewer.h"
#include "KP_Main.h"
#include "KP_MainForm.h"
#include "KP_SmallDialogs.h"
#include "KP_System_Base.h"
#include "KP_VenuePlanes_Form.h"
#include "KP_Utils.h"
#include "KP_Venue_FilerWidgets.h"
#include "WI_DialogsWidgets.h"
#include "Platform/OpenGLLoader.h"
#include "W_Procs.h"
#include "W_ProcsForms.h"
#include "W_ProcsWidgets.h"
#include "W_Utils.h"
#include "XG_FilerWidgets.h"
#include "XG_Utils.h"

#include <QCoreApplication>

void Setup_ProgramNames()
{
    PrgTitle = QStringLiteral("KP-1");
    PrgMakerName = QStringLiteral("ORVA");
    PrgIniName = QStringLiteral("KP1.ini");
    // the program's own HTML help beside it
    PrgHelpName = QStringLiteral("help/index.html");
    NumSubThreads = GetNumProcessors();
}

void Setup_Application()
{
    // No display name: the desktop would add it to every window title, and
    // the main window's title names the program already.
    QCoreApplication::setApplicationName(QStringLiteral("sonaplan"));
    // Every window that names the version (About, the update check, the
    // version label, saved files) names the same one.
    DeclareProgramVersion();
}

void Install_ProgramServices()
{
    InstallDesktopServices();
    InstallInterfaceDialogs();
    InstallKPFileDialogs();
    InstallGraphFileDialogs();
    InstallVenueFileDialogs();
    // what the systems meet outside the document's reads (which tell it
    // through the window services) is shown at once
    TKPSystemNotices::SetHandler([](const QString& aText) { MsgDlgError(aText); });
    InitializeGraphUtils();
    InstallProgramHelp();
    LoadOpenGL();
    InitPrinterIndex();
}

TKPProgram::TKPProgram() : FMain(std::make_unique<TKPMain>())
{
    KPMain = FMain.get();
    // the main window, then its tool windows (which it owns)
    FForm_Main = std::make_unique<TForm_Main>(*FMain);
    FWindows = std::make_unique<TKPAppWindowServices>(FForm_Main.get(), *FMain);
    FMain->Set_WindowServices(FWindows.get());
    FWindows->SpeakerGroups_Setup_Groups(FMain->Get_SpeakerGroups());
    FWindows->SpeakerPositions_Setup_Groups(FMain->Get_SpeakerGroups());
    FDialogs = std::make_unique<TKPDialogServicesWidgets>(FForm_Main.get());
    FExe = std::make_unique<TKPExe>(*FMain, *FWindows, *FForm_Main, *FDialogs);
    KPExe = FExe.get();
    FActions = new TActions_Main(*FForm_Main, *FExe);
    FForm_Main->Setup_Program(*FExe, *FWindows, *FActions);
    FWindows->VenuePlanes().Set_PopupMenu(FActions->PopupMenu_VenueForm());
    TActions_Main* actions = FActions;
    FForm_Main->Set_WndProc([actions](TWinMessageEvent& m) { return actions->OnWndProc(m); });
}

TKPProgram::~TKPProgram()
{
    // a map still running ends while the windows it reports to are there
    FMain->Execute_VenueContour_StopAndWait();
    FMain->Set_WindowServices(nullptr);
    FForm_Main.reset();
    FActions = nullptr;
    FWindows.reset();
    KPExe = nullptr;
    FExe.reset();
    FDialogs.reset();
    KPMain = nullptr;
    FMain.reset();
}
