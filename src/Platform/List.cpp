#include "Platform/List.h"
#include "Platform/SysUtils.h"

#include <algorithm>
#include <limits>

EListError::EListError(int64_t index)
    : Exception(Format(QStringLiteral("List index out of bounds (%d)"), {static_cast<long long>(index)}))
{
}

void TList::Set_Count(int32_t n)
{
    if (n < 0) throw EListError(n);
    FItems.resize(static_cast<size_t>(n), nullptr);
}

void TList::Set_Capacity(int32_t n)
{
    if (n < Count()) throw EListError(n);
    if (static_cast<size_t>(n) > FItems.capacity())
        FItems.reserve(static_cast<size_t>(n));
    else if (static_cast<size_t>(n) < FItems.capacity()) {
        std::vector<TObject*> v;
        v.reserve(static_cast<size_t>(n));
        v.assign(FItems.begin(), FItems.end());
        FItems.swap(v);
    }
}

int32_t TList::Add(TObject* item)
{
    if (FItems.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw EListError(Count());
    FItems.push_back(item);
    return Count() - 1;
}

void TList::Insert(int32_t i, TObject* item)
{
    if (i < 0 || i > Count()) throw EListError(i);
    if (FItems.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw EListError(i);
    FItems.insert(FItems.begin() + i, item);
}

void TList::Delete(int32_t i)
{
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(Checked(i)));
}

int32_t TList::Remove(const TObject* item)
{
    const int32_t i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
}

TObject* TList::Extract(const TObject* item)
{
    const int32_t i = IndexOf(item);
    if (i < 0) return nullptr;
    TObject* p = FItems[static_cast<size_t>(i)];
    Delete(i);
    return p;
}

int32_t TList::IndexOf(const TObject* item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

void TList::Exchange(int32_t i, int32_t j)
{
    std::swap(FItems[Checked(i)], FItems[Checked(j)]);
}

void TList::Move(int32_t from, int32_t to)
{
    if (from == to) {
        Checked(from);
        return;
    }
    TObject* p = FItems[Checked(from)];
    Checked(to);
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, p);
}

void TList::Sort(const TListSortCompare& compare)
{
    // stable_sort stays inside the array even with an inconsistent comparison
    std::stable_sort(FItems.begin(), FItems.end(),
              [&compare](TObject* a, TObject* b) { return compare(a, b) < 0; });
}

void TList::Assign(const TList& source, TListAssignOp op)
{
    if (&source == this) return;
    if (op == laCopy) {
        Clear();
        FItems.reserve(source.FItems.size());
        for (TObject* p : source.FItems) Add(p);
    } else {
        for (TObject* p : source.FItems)
            if (IndexOf(p) < 0) Add(p);
    }
}

void TList::Clear()
{
    ReleaseSlots();
}
