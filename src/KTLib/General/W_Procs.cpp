/*
 * Implements owning object lists, a component list that can be streamed to the clipboard, a stream
 * that just counts, progress counters for worker threads and a wait that keeps events flowing. The
 * freeing methods of TObjList take a slot out of the list before they pass the item to the virtual
 * FreeItem, so item destructors meet a consistent list. The component list writes itself into a
 * memory stream, and the clipboard receives those bytes.
 */
#include "W_Procs.h"

#include "Platform/CheckedInt.h"
#include "Platform/Clipboard.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstring>
#include <thread>
#include <utility>

// ---------------------------------------------------------------- TObjList

TObjList::~TObjList()
{
    // Virtual calls made from here, FreeItem included, stop at this class. A descendant with its
    // own FreeItem has to clear the list in its own destructor.
    TObjList::Clear();
}

void TObjList::Clear()
{
    std::vector<TObject*> items;
    items.swap(FItems);
    if (FOwnsObjects)
        for (TObject* p : items) FreeItem(p);
}

void TObjList::DeleteObj(const TObject* aObject)
{
    if (!aObject) return;
    const int32_t i = IndexOf(aObject);
    if (i >= 0) Delete(i);
}

void TObjList::FreeObj(const TObject* aObject)
{
    if (!aObject) return;
    // An object that is not in the list gives a negative index, which FreeObject ignores.
    FreeObject(IndexOf(aObject));
}

void TObjList::FreeObject(int32_t aIndex)
{
    if (aIndex < 0 || aIndex >= Count()) return;
    // the slot goes first, so that the item's destructor sees a consistent list
    TObject* p = FItems[static_cast<size_t>(aIndex)];
    Delete(aIndex);
    FreeItem(p);
}

void TObjList::FreeObjects(int32_t aFirstIndex)
{
    if (aFirstIndex < 0) aFirstIndex = 0;
    // Count is read again on each pass, because the destructor of a freed item may itself shorten
    // the list.
    while (Count() > aFirstIndex) {
        TObject* p = FItems.back();
        FItems.pop_back();
        FreeItem(p);
    }
}

void TObjList::FreeItem(TObject* item)
{
    delete item;
}

TObjList* TObjList::Copy()
{
    return nullptr;
}

void ReverseList(TList& list)
{
    const int32_t n = list.Count();
    if (n < 2) return;
    // With 5 entries i runs to 2, where it meets j and is skipped; with 4 it stops at 1 after two
    // exchanges.
    for (int32_t i = 0; i <= (n - 1) / 2; ++i) {
        const int32_t j = n - 1 - i;
        if (i < j) list.Exchange(i, j);
    }
}

void ListAddUnique(TObject* item, TList& list)
{
    if (list.IndexOf(item) < 0) list.Add(item);
}

// ---------------------------------------------------------------- TKTComponentList

namespace {
const bool gComponentListRegistered = [] {
    RegisterComponentClass(QStringLiteral("TKTComponentList"),
                           [](TComponent* owner) { return new TKTComponentList(owner); });
    return true;
}();
} // namespace

void TKTComponentList::GetChildren(const TGetChildProc& Proc, TComponent*)
{
    for (int32_t i = 0; i < ComponentCount(); ++i) Proc(Components(i));
}

TComponent* TKTComponentList::ExtractComponent()
{
    if (ComponentCount() == 0) return nullptr;
    TComponent* c = Components(0);
    RemoveComponent(c);
    // This list tolerates equal names, so a name kept here could clash in the component's next
    // owner.
    c->Set_Name(QString());
    return c;
}

void TKTComponentList::FreeOnlyList(std::unique_ptr<TKTComponentList> aList)
{
    if (!aList) return;
    // Going backwards keeps the remaining indices valid while the list shrinks. The list object
    // dies with the parameter and by then owns nothing it could free.
    for (int32_t i = aList->ComponentCount() - 1; i >= 0; --i) aList->RemoveComponent(aList->Components(i));
}

QByteArray TKTComponentList::ComponentBytes()
{
    TMemoryStream m;
    WriteComponent(m, this);
    return m.Bytes();
}

void TKTComponentList::CopyToClipboard(uint32_t Format)
{
    TMemoryStream m;
    WriteComponent(m, this);
    QByteArray mem = AllocGlobalMem(m.Size(), false);
    // memcpy needs valid pointers even for zero bytes, so an empty stream skips it.
    if (m.Size() > 0) std::memcpy(mem.data(), m.Memory(), static_cast<size_t>(m.Size()));
    if (!ClipboardSetData(Format, mem, QString()))
        throw Exception(ResStr(WStr::SClipboardFailed));
}

// ---------------------------------------------------------------- TStream_WriteCounter

int64_t TStream_WriteCounter::Write(const void*, int64_t Count)
{
    if (Count <= 0) return 0;
    // The cast limits a single write and the addition limits the total. Either one raises before
    // the assignment, so the count keeps its last good value.
    FNumBytes = CheckedAdd(FNumBytes, CheckedCast<int32_t>(Count));
    return Count;
}

int64_t TStream_WriteCounter::Seek(int64_t Offset, TSeekOrigin Origin)
{
    // The position is the end at all times, so both queries have the same answer. Seeking to
    // offset 0 from the beginning raises even while the count is 0.
    if (Offset == 0 && (Origin == soCurrent || Origin == soEnd)) return FNumBytes;
    throw EStreamError(QStringLiteral("A counting stream cannot be positioned"));
}

void TStream_WriteCounter::SetSize(int64_t NewSize)
{
    FNumBytes = CheckedCast<int32_t>(NewSize);
}

// ---------------------------------------------------------------- TMyThread

void TMyThread::Set_ProcessStep(int32_t Value)
{
    FProcessStep.store(Value, std::memory_order_relaxed);
}

void TMyThread::Set_ProcessTotal(int32_t Value)
{
    // Going from 0 to 50 restarts the step, going from 50 to 80 keeps it. Step and total are
    // separate relaxed stores, so a reader may briefly see one new and one old value.
    if (FProcessTotal.load(std::memory_order_relaxed) == 0 || Value == 0)
        FProcessStep.store(0, std::memory_order_relaxed);
    FProcessTotal.store(Value, std::memory_order_relaxed);
}

void TMyThread::HostDestroying()
{
    FIsHostDestroying.store(true);
    Set_FreeOnTerminate(false);
}

// ---------------------------------------------------------------- system

int32_t GetNumProcessors()
{
    const unsigned n = std::thread::hardware_concurrency();
    // The standard library answers 0 when the number is unknown; a count above 1048576 is treated
    // as unreadable too.
    if (n == 0 || n > 1u << 20) return 1;
    return static_cast<int32_t>(n);
}

uint32_t WaitWithMessages(uint32_t ms)
{
    // a monotonic 64-bit clock: no wrap-around during a wait
    QElapsedTimer t;
    t.start();
    for (;;) {
        const qint64 passed = t.elapsed();
        // Checked before events are processed, so a wait of 0 returns at once. A slow event
        // handler can push the result well past ms.
        if (passed >= static_cast<qint64>(ms))
            return passed > static_cast<qint64>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(passed);
        // Handlers run inside this wait and may call back into the code that is waiting, so
        // callers must have their state in order first.
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        TThread::CheckSynchronize(0);
        std::this_thread::yield();
    }
}
