// sonaplan ("KP-1"): names the program, installs the windows layer's
// services, builds the document with its windows and commands and runs the
// message loop. The settings, the product database and the first project
// come inside the loop, when the main window is first shown.

#include "KP_MainForm.h"
#include "KP_Program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    Setup_ProgramNames();
    QApplication app(argc, argv);
    Setup_Application();
    Install_ProgramServices();
    TKPProgram program;
    program.MainForm().show();
    return app.exec();
}
