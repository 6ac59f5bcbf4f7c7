#pragma once
// The application object of a test program, made on first use (tests run
// offscreen). Every test that needs one calls EnsureTestApp; the object lives
// until the process ends.
#include <QCoreApplication>
#include <QGuiApplication>

template <class TApp = QGuiApplication>
inline TApp* EnsureTestApp()
{
    if (QCoreApplication::instance()) return qobject_cast<TApp*>(QCoreApplication::instance());
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    return new TApp(argc, argv);
}
