#pragma once

// Object lists, boxed values, the byte-counting stream, the worker-thread
// base, the processor count and a wait that keeps the user interface alive.

#include "Platform/Component.h"
#include "Platform/List.h"
#include "Platform/Object.h"
#include "Platform/Stream.h"
#include "Platform/Thread.h"
#include "W_Utils.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

// ---------------------------------------------------------------- lists

/// The pointer list with two labels for whoever owns the list.
class TMyList : public TList
{
public:
    intptr_t Tag1 = 0;
    intptr_t Tag2 = 0;
};

/// An object list that frees its items when it is cleared or destroyed,
/// as long as OwnsObjects is set (the default). The Free* operations free
/// what they remove whatever OwnsObjects says.
///
/// A descendant that overrides Clear calls its own Clear in its destructor
/// (a C++ destructor does not reach an override).
class TObjList : public TMyList
{
public:
    TObjList() = default;
    ~TObjList() override;

    bool Get_OwnsObjects() const { return FOwnsObjects; }
    void Set_OwnsObjects(bool b) { FOwnsObjects = b; }

    /// Frees every item in index order when OwnsObjects is set, then empties
    /// the list and releases its storage. The slots are taken out of the list
    /// before the first item is freed, so a destructor that looks at the list
    /// finds it empty.
    void Clear() override;
    /// Empties the list without freeing any item.
    void DeleteAll() { ReleaseSlots(); }
    /// Removes the first occurrence of the object without freeing it; nil and
    /// objects not in the list are ignored.
    void DeleteObj(const TObject* aObject);
    /// Frees the object and removes its slot; nil and objects not in the list
    /// are ignored.
    void FreeObj(const TObject* aObject);
    /// Frees the item at the index and removes its slot; an index outside
    /// 0 .. Count-1 is ignored.
    void FreeObject(int32_t aIndex);
    /// Frees the items from the last one down to aFirstIndex (one at a time);
    /// 0 or less empties the list, Count or more changes nothing.
    void FreeObjects(int32_t aFirstIndex);

    /// Frees one item (nil is ignored).
    virtual void FreeItem(TObject* item);
    /// A copy of the list; this class makes none and returns nil.
    virtual TObjList* Copy();

private:
    bool FOwnsObjects = true;
};

/// An object list of items of one type that always owns them. Items come in
/// as std::unique_ptr and the list takes them only once their slot exists, so
/// an item is freed, never lost, when Add or Insert raises; the raw-pointer
/// Add and Insert of TList are hidden. Get answers the item type.
template <typename T>
class TObjListOf : public TObjList
{
public:
    /// Appends the item; returns its index.
    int32_t Add(std::unique_ptr<T> aItem)
    {
        const int32_t i = TObjList::Add(aItem.get());
        aItem.release(); // the list holds it now
        return i;
    }
    /// Inserts before index i (i = Count appends).
    void Insert(int32_t i, std::unique_ptr<T> aItem)
    {
        TObjList::Insert(i, aItem.get());
        aItem.release();
    }
    /// Makes an item (of T or of a type derived from it), appends it and
    /// returns it; the list owns it.
    template <typename U = T, typename... A>
    U* AddNew(A&&... aArgs)
    {
        auto item = std::make_unique<U>(std::forward<A>(aArgs)...);
        U* p = item.get();
        Add(std::move(item));
        return p;
    }
    T* Get(int32_t i) const { return TObjList::Get<T>(i); }
    template <typename U>
    U* Get(int32_t i) const { return TObjList::Get<U>(i); }

private:
    using TObjList::Set_OwnsObjects;
};

/// Reverses the order of the entries in place.
void ReverseList(TList& list);
/// Appends the item unless the list holds it already.
void ListAddUnique(TObject* item, TList& list);

// ---------------------------------------------------------------- boxed values

/// Base of the small objects that carry one value in an object list.
class TNumberClass : public TObject
{
public:
    TNumberClass(int32_t aTag1, int32_t aTag2) : Tag1(aTag1), Tag2(aTag2) {}
    intptr_t Tag1;
    intptr_t Tag2;
};

class TZahl : public TNumberClass
{
public:
    TZahl(double ax, int32_t aTag1) : TNumberClass(aTag1, -1), x(ax) {}
    double x;
};

class TComplex : public TNumberClass
{
public:
    TComplex(double x, double y, int32_t aTag1) : TNumberClass(aTag1, -1), z{x, y} {}
    TComplex(const Complex& az, int32_t aTag1) : TNumberClass(aTag1, -1), z(az) {}
    Complex z;
};

class T3VectorObj : public TNumberClass
{
public:
    T3VectorObj(const T3Vector& aP, int32_t aTag1) : TNumberClass(aTag1, -1), P(aP) {}
    T3Vector P;
};

class TLineObj : public TNumberClass
{
public:
    TLineObj(const TLineRec& aLine, int32_t aTag1) : TNumberClass(aTag1, -1), Line(aLine) {}
    explicit TLineObj(int32_t aTag1) : TNumberClass(aTag1, -1) {}
    TLineRec Line;
};

class TTriObj : public TNumberClass
{
public:
    TTriObj(const TTriRec& aTri, int32_t aTag1) : TNumberClass(aTag1, -1), Tri(aTri) {}
    explicit TTriObj(int32_t aTag1) : TNumberClass(aTag1, -1) {}
    TTriRec Tri;
};

/// An element identifier; the ID 0 asks for a fresh one from NewUniqueID.
class TELIDObj : public TNumberClass
{
public:
    TELIDObj(int64_t anID, int32_t aTag1)
        : TNumberClass(aTag1, -1), ID(anID == 0 ? NewUniqueID() : anID) {}
    int64_t ID;
};

// ---------------------------------------------------------------- component list

/// A component that owns other components and streams them as its children.
/// Owned components may carry equal names. The class is registered for
/// component streams when the library starts.
class TKTComponentList : public TComponent
{
public:
    explicit TKTComponentList(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    /// Every owned component, in index order.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    /// Accepts any name.
    void ValidateRename(TComponent* /*AComponent*/, const QString& /*CurName*/, const QString& /*NewName*/) override {}
    QString ClassName() const override { return QStringLiteral("TKTComponentList"); }

    /// Removes the first owned component, clears its name and returns it;
    /// nil when the list owns nothing.
    TComponent* ExtractComponent();
    /// Gives up every owned component of the list (last to first) without
    /// freeing them, then frees the list, which the caller hands over.
    static void FreeOnlyList(std::unique_ptr<TKTComponentList> aList);
    /// Writes the list with the component writer and puts the bytes on the
    /// clipboard under the registered format. Raises EKTSystem 1560 when the
    /// memory cannot be had and an exception when the clipboard fails.
    void CopyToClipboard(uint32_t Format);
    /// The bytes that CopyToClipboard puts on the clipboard.
    QByteArray ComponentBytes();
};

// ---------------------------------------------------------------- counting stream

/// A stream that stores nothing and counts the bytes written to it in a
/// signed 32-bit count (a total beyond its range raises EIntOverflow).
/// Reads return nothing; it has no positions other than its end.
class TStream_WriteCounter : public TStream
{
public:
    int32_t Get_NumBytes() const { return FNumBytes; }
    void Set_NumBytes(int32_t n) { FNumBytes = n; }

    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Read(void* /*Buffer*/, int64_t /*Count*/) override { return 0; }
    /// Only the queries Seek(0, soCurrent) and Seek(0, soEnd) are answered
    /// (with the count); moving the position raises EStreamError.
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FNumBytes; }
    /// Sets the count; raises EIntOverflow beyond its range.
    void SetSize(int64_t NewSize) override;

private:
    int32_t FNumBytes = 0;
};

// ---------------------------------------------------------------- worker thread

/// Base of the program's worker threads: progress counters for descendants
/// and their hosts, and the host-destroying switch. The counters are
/// written by one thread and read by another; a reader may see an older value.
class TMyThread : public TThread
{
public:
    explicit TMyThread(bool CreateSuspended) : TThread(CreateSuspended) {}
    ~TMyThread() override = default;

    int32_t Get_ProcessTotal() const { return FProcessTotal.load(std::memory_order_relaxed); }
    int32_t Get_ProcessStep() const { return FProcessStep.load(std::memory_order_relaxed); }
    bool Get_IsHostDestroying() const { return FIsHostDestroying.load(); }

    /// Stores the step.
    virtual void Set_ProcessStep(int32_t Value);
    /// A total set while the old total is 0, or a total of 0, resets the
    /// step to 0; a change between two non-zero totals keeps it.
    virtual void Set_ProcessTotal(int32_t Value);
    virtual bool Query_Default() { return false; }
    /// The host is going away: the thread no longer frees itself when it
    /// ends, the host frees it after it has ended. One-way.
    virtual void HostDestroying();

protected:
    std::atomic<int32_t> FProcessTotal{0};
    std::atomic<int32_t> FProcessStep{0};
    std::atomic<bool> FIsHostDestroying{false};
};

/// Number of processors the system reports; 1 when it cannot be read.
int32_t GetNumProcessors();

/// Waits at least ms milliseconds while letting the application process its
/// pending events; returns the milliseconds that passed. Main thread only.
uint32_t WaitWithMessages(uint32_t ms);
