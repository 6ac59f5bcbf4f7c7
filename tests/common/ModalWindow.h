#pragma once
// Driving the modal windows that the code under test shows, in widget tests.
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

/// Runs act on the modal window that the code under test is about to show:
/// tries every 20 ms until act accepts a window (returns true), so a test
/// never hangs on a box that appears late. When no window is accepted within
/// aTimeoutMs, the test fails and the modal window then on show is closed, so
/// that the code under test returns instead of waiting for ever.
inline void WhenModalShows(std::function<bool(QWidget*)> act, QWidget* (*modal)(), int aTimeoutMs = 20000)
{
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, act, modal, aTimeoutMs, deadline = QDeadlineTimer(aTimeoutMs)] {
        QWidget* w = modal();
        if (w && act(w)) {
            t->stop();
            t->deleteLater();
        } else if (deadline.hasExpired()) {
            t->stop();
            t->deleteLater();
            ADD_FAILURE() << "no modal window was handled within " << aTimeoutMs << " ms";
            if (w) w->close();
        }
    });
    t->start();
}
