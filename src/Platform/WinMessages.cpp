#include "Platform/WinMessages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>

// Posted messages stay registered from posting until they are delivered or
// destroyed, so that one of them can be taken back before delivery: it is
// marked cancelled and dropped at delivery (by the application's event
// filter, and by WinMessageOf in receivers).

struct TWinMessageQueue
{
    std::mutex Mutex;
    std::list<TWinMessageEvent*> Pending; // oldest first

    void Unregister(TWinMessageEvent* e)
    {
        if (!e->FQueued) return;
        e->FQueued = false;
        Pending.remove(e);
    }

    /// Marks delivery: no longer removable. Returns whether it was removed before.
    bool Deliver(TWinMessageEvent* e)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Unregister(e);
        return e->FCancelled;
    }

    static TWinMessageQueue& Get()
    {
        static TWinMessageQueue q;
        return q;
    }

    static void MarkQueued(TWinMessageEvent* e, QObject* receiver)
    {
        e->FQueued = true;
        e->FReceiver = receiver;
    }
    static bool Matches(const TWinMessageEvent* e, QObject* receiver, uint32_t msg)
    {
        return e->FReceiver == receiver && e->FMsg == msg && !e->FCancelled;
    }
    static void Cancel(TWinMessageEvent* e) { e->FCancelled = true; }
};

namespace {

class TCancelledMessageFilter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != TWinMessageEvent::EventType()) return false;
        return TWinMessageQueue::Get().Deliver(static_cast<TWinMessageEvent*>(e));
    }
};

void InstallFilterOnMainThread()
{
    static std::atomic<bool> installed{false};
    QCoreApplication* app = QCoreApplication::instance();
    if (installed.load() || !app || QThread::currentThread() != app->thread()) return;
    if (installed.exchange(true)) return;
    app->installEventFilter(new TCancelledMessageFilter);
}

struct TMainWindowReg
{
    std::mutex Mutex;
    QPointer<QObject> Object;
};

TMainWindowReg& MainReg()
{
    static TMainWindowReg r;
    return r;
}

} // namespace

TWinMessageEvent::TWinMessageEvent(uint32_t msg, WPARAM wParam, LPARAM lParam)
    : QEvent(EventType()), FMsg(msg), FWParam(wParam), FLParam(lParam)
{
}

TWinMessageEvent::~TWinMessageEvent()
{
    TWinMessageQueue& q = TWinMessageQueue::Get();
    std::lock_guard<std::mutex> lock(q.Mutex);
    q.Unregister(this);
}

QEvent::Type TWinMessageEvent::EventType()
{
    static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
}

TWinMessageEvent* WinMessageOf(QEvent* e)
{
    if (!e || e->type() != TWinMessageEvent::EventType()) return nullptr;
    auto* m = static_cast<TWinMessageEvent*>(e);
    return TWinMessageQueue::Get().Deliver(m) ? nullptr : m;
}

bool PostMessage(QObject* receiver, uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    if (!receiver || !QCoreApplication::instance()) return false;
    InstallFilterOnMainThread();
    auto* e = new TWinMessageEvent(msg, wParam, lParam);
    TWinMessageQueue& q = TWinMessageQueue::Get();
    {
        std::lock_guard<std::mutex> lock(q.Mutex);
        TWinMessageQueue::MarkQueued(e, receiver);
        q.Pending.push_back(e);
    }
    QCoreApplication::postEvent(receiver, e);
    return true;
}

LRESULT SendMessage(QObject* receiver, uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    if (!receiver) return 0;
    TWinMessageEvent e(msg, wParam, lParam);
    if (QThread::currentThread() == receiver->thread() || !QCoreApplication::instance()) {
        QCoreApplication::sendEvent(receiver, &e);
    } else {
        QMetaObject::invokeMethod(
            receiver, [&] { QCoreApplication::sendEvent(receiver, &e); }, Qt::BlockingQueuedConnection);
    }
    return e.Result();
}

bool RemovePendingMessage(QObject* receiver, uint32_t msg)
{
    TWinMessageQueue& q = TWinMessageQueue::Get();
    std::lock_guard<std::mutex> lock(q.Mutex);
    for (TWinMessageEvent* e : q.Pending)
        if (TWinMessageQueue::Matches(e, receiver, msg)) {
            TWinMessageQueue::Cancel(e);
            return true;
        }
    return false;
}

int PendingMessageCount(QObject* receiver, uint32_t msg)
{
    TWinMessageQueue& q = TWinMessageQueue::Get();
    std::lock_guard<std::mutex> lock(q.Mutex);
    return static_cast<int>(std::count_if(q.Pending.begin(), q.Pending.end(), [&](const TWinMessageEvent* e) {
        return TWinMessageQueue::Matches(e, receiver, msg);
    }));
}

void SetMainWindowObject(QObject* mainWindow)
{
    InstallFilterOnMainThread();
    std::lock_guard<std::mutex> lock(MainReg().Mutex);
    MainReg().Object = mainWindow;
}

QObject* MainWindowObject()
{
    std::lock_guard<std::mutex> lock(MainReg().Mutex);
    return MainReg().Object.data();
}
