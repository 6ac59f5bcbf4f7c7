#pragma once

#include "Platform/Exception.h"
#include "Platform/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

/// An index given to a list operation lies outside 0 .. Count-1.
class EListError : public Exception
{
public:
    explicit EListError(int64_t index);
};

/// How TList::Assign combines the source with the list.
enum TListAssignOp : uint32_t {
    laCopy, ///< the list becomes a copy of the source's entries
    laOr    ///< entries of the source not yet held are appended
};

/// Comparison of two list entries for TList::Sort: negative, zero, positive.
using TListSortCompare = std::function<int(TObject* a, TObject* b)>;

/// Ordered list of object references (zero-based). It does not own the
/// objects. Indexes outside 0 .. Count-1 raise EListError.
class TList : public TObject
{
public:
    TList() = default;
    ~TList() override = default;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    /// Setting a larger count appends nil entries; a smaller one cuts the end.
    void Set_Count(int32_t n);
    int32_t Capacity() const { return static_cast<int32_t>(FItems.capacity()); }
    /// A capacity below the count raises EListError.
    void Set_Capacity(int32_t n);

    TObject* Items(int32_t i) const { return FItems[Checked(i)]; }
    TObject* Get(int32_t i) const { return Items(i); }
    void Put(int32_t i, TObject* item) { FItems[Checked(i)] = item; }
    /// Entry i as the caller's type (the caller knows what the list holds).
    template <typename T>
    T* Get(int32_t i) const { return static_cast<T*>(Items(i)); }

    TObject* First() const { return Items(0); }
    TObject* Last() const { return Items(Count() - 1); }

    /// Appends an entry; returns its index.
    int32_t Add(TObject* item);
    /// Inserts before index i (i = Count appends).
    void Insert(int32_t i, TObject* item);
    /// Removes the slot at index i; the object is not touched.
    void Delete(int32_t i);
    /// Removes the first occurrence of item; returns its former index or -1.
    int32_t Remove(const TObject* item);
    /// Removes the first occurrence of item and returns it, nil when absent.
    TObject* Extract(const TObject* item);
    int32_t IndexOf(const TObject* item) const;
    bool Contains(const TObject* item) const { return IndexOf(item) >= 0; }
    void Exchange(int32_t i, int32_t j);
    void Move(int32_t from, int32_t to);
    /// Sorts with the comparison (callers must not rely on the order of equal entries).
    void Sort(const TListSortCompare& compare);
    void Assign(const TList& source, TListAssignOp op = laCopy);

    /// Empties the list and releases its storage.
    virtual void Clear();

    const std::vector<TObject*>& Vector() const { return FItems; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

protected:
    size_t Checked(int32_t i) const
    {
        if (i < 0 || i >= Count()) throw EListError(i);
        return static_cast<size_t>(i);
    }
    /// Empties the slots and releases the storage without any notification.
    void ReleaseSlots() { std::vector<TObject*>().swap(FItems); }
    std::vector<TObject*> FItems;
};
