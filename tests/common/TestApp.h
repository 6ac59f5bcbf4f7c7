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

#include <QTimer>
#include <functional>

/// Runs act on the modal window that the code under test is about to show:
/// tries every 20 ms until act accepts a window (returns true), so a test
/// never hangs on a box that appears late.
inline void WhenModalShows(std::function<bool(class QWidget*)> act, class QWidget* (*modal)())
{
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, act, modal] {
        if (QWidget* w = modal(); w && act(w)) {
            t->stop();
            t->deleteLater();
        }
    });
    t->start();
}
