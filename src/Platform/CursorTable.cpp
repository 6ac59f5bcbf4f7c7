#include "Platform/CursorTable.h"

#include <QCoreApplication>

#include <map>
#include <mutex>

namespace {

struct TCursorTable
{
    std::mutex Mutex;
    std::map<int, QCursor> Cursors;
};

TCursorTable& Table()
{
    static TCursorTable t;
    return t;
}

/// Cursor pictures must go before the application does.
void ClearTable()
{
    TCursorTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Mutex);
    t.Cursors.clear();
}

} // namespace

void SetScreenCursor(int aNumber, const QCursor& aCursor)
{
    static bool cleanupAdded = false;
    if (!cleanupAdded && QCoreApplication::instance() != nullptr) {
        qAddPostRoutine(ClearTable);
        cleanupAdded = true;
    }
    TCursorTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Mutex);
    t.Cursors.insert_or_assign(aNumber, aCursor);
}

QCursor ScreenCursor(int aNumber)
{
    TCursorTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Mutex);
    const auto it = t.Cursors.find(aNumber);
    return it == t.Cursors.end() ? QCursor(Qt::ArrowCursor) : it->second;
}

bool HasScreenCursor(int aNumber)
{
    TCursorTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Mutex);
    return t.Cursors.count(aNumber) > 0;
}
