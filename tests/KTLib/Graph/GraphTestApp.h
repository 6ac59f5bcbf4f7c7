#pragma once
// The GUI application that tests of cursors, fonts and the clipboard need
// (on the offscreen platform when no other is chosen).

#include <QCoreApplication>
#include <QGuiApplication>

inline QGuiApplication* GraphTestApp()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_Graph";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app;
}
