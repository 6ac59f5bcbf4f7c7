// Roomcast ("Sound Roomcast Design Assistant"): names the program, installs
// the windows layer's services and runs its main window. The settings and
// the first project (the command line's or the default one) come inside the
// message loop, when the main window is first shown.

#include "Roomcast_Main_Form.h"
#include "Roomcast_ResStr.h"

#include "Platform/OpenGLLoader.h"
#include "W_ProcsWidgets.h"
#include "W_Strings.h"
#include "W_Utils.h"
#include "WI_DialogsWidgets.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    PrgTitle = ResStr(Roomcast::RoomcastStr::SPrgTitle);
    PrgMakerName = QStringLiteral("ORVA");
    PrgIniName = QStringLiteral("Roomcast.ini");
    PrgHelpName = QStringLiteral("RoomcastHelp/index.html");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Roomcast"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SP_PROGRAM_VERSION));
    InstallDesktopServices();
    InstallInterfaceDialogs();
    InstallFormHelpContext();
    LoadOpenGL();
    InitPrinterIndex();   // no printers: printing says so when asked
    Roomcast::TForm_Main form;
    form.show();
    return app.exec();
}
