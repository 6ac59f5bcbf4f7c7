#pragma once
// Driving the number fields of the graph dialogs as a user does: the field
// takes the focus (the dialogs apply typed values of the focused field
// only), its text is selected and typed over key by key, Enter is pressed,
// and the event loop runs while the dialogs' timers run out.

#include "WI_CtrlsWidgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace FieldTest {

/// Lets the event loop run for aMs milliseconds.
inline void RunEventsFor(int aMs)
{
    QEventLoop loop;
    QTimer::singleShot(aMs, &loop, &QEventLoop::quit);
    loop.exec();
}

/// Runs the event loop until aDone holds, at most aMs milliseconds; whether it held.
inline bool RunEventsUntil(const std::function<bool()>& aDone, int aMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!aDone()) {
        if (clock.elapsed() > aMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

/// Focuses the field, selects its text and types aText key by key.
inline void TypeInto(TKTNEdit* aEdit, const QString& aText)
{
    QApplication::setActiveWindow(aEdit->window());
    aEdit->setFocus();
    EXPECT_TRUE(RunEventsUntil([aEdit] { return aEdit->hasFocus(); })) << "the field never got the focus";
    aEdit->selectAll();
    for (QChar c : aText) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(aEdit, &press);
    }
}

inline void PressEnter(QWidget* aWidget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(aWidget, &press);
}

/// Moves the focus from the field to aNext as a click or Tab does, and
/// waits until aNext has it.
inline void LeaveField(QWidget* aNext)
{
    aNext->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(RunEventsUntil([aNext] { return aNext->hasFocus(); })) << "the next field never got the focus";
}

/// The number a field shows.
inline double Value(TKTNEdit* aEdit)
{
    double v = 0;
    EXPECT_TRUE(aEdit->GetNumber(v, true));
    return v;
}

} // namespace FieldTest
