#pragma once

#include <QEvent>
#include <QObject>

#include <cstdint>

// Window messages as Qt events. A message keeps its numeric code and its two
// parameters; a sent message also carries the receiver's answer. Receivers
// handle them in event(): see WinMessageOf.

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

class TWinMessageEvent : public QEvent
{
public:
    TWinMessageEvent(uint32_t msg, WPARAM wParam, LPARAM lParam);
    ~TWinMessageEvent() override;

    /// The one event type under which every window message travels.
    static QEvent::Type EventType();

    uint32_t Msg() const { return FMsg; }
    WPARAM WParam() const { return FWParam; }
    LPARAM LParam() const { return FLParam; }
    LRESULT Result() const { return FResult; }
    void SetResult(LRESULT r) { FResult = r; }
    /// Removed from the queue before it was delivered (see RemovePendingMessage).
    bool Cancelled() const { return FCancelled; }

private:
    friend struct TWinMessageQueue;
    uint32_t FMsg;
    WPARAM FWParam;
    LPARAM FLParam;
    LRESULT FResult = 0;
    bool FCancelled = false;
    bool FQueued = false;
    QObject* FReceiver = nullptr;
};

/// The message an event carries, or nullptr when the event is no window
/// message or was removed from the queue.
TWinMessageEvent* WinMessageOf(QEvent* e);

/// Appends the message to the receiver's event queue; false without a
/// receiver or without an application object.
bool PostMessage(QObject* receiver, uint32_t msg, WPARAM wParam, LPARAM lParam);
/// Delivers the message at once and returns the receiver's answer (0 when no
/// receiver). From another thread the call waits until the receiver's
/// thread has handled it.
LRESULT SendMessage(QObject* receiver, uint32_t msg, WPARAM wParam, LPARAM lParam);
/// Removes the oldest message with that code from the receiver's queue;
/// true when there was one.
bool RemovePendingMessage(QObject* receiver, uint32_t msg);
/// The number of messages with that code waiting in the receiver's queue.
int PendingMessageCount(QObject* receiver, uint32_t msg);

/// The application's main window, registered by the windows layer while it
/// exists (the registration ends by itself when the object is destroyed).
void SetMainWindowObject(QObject* mainWindow);
QObject* MainWindowObject();
