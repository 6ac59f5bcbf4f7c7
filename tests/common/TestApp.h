#pragma once
// The application object of a test program, made on first use (on the
// offscreen platform unless QT_QPA_PLATFORM names another). Every test that
// needs one calls EnsureTestApp; the object lives until the process ends.

#include <QCoreApplication>
#include <QGuiApplication>

template <class TApp = QGuiApplication>
inline TApp* EnsureTestApp()
{
    if (QCoreApplication::instance()) return qobject_cast<TApp*>(QCoreApplication::instance());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    return new TApp(argc, argv);
}
