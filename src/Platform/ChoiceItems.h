#pragma once

// The item list of a choice control (a combo box or a radio group) without
// the control: the texts, the item object of each item (the value the choice
// stands for, often an enumeration ordinal), the enabled state of each item
// and the selected index. The logic that fills, selects and reads choices
// works on this list; a window mirrors it into its real control.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct TChoiceItem
{
    QString Text;
    int32_t Object = 0;
    bool Enabled = true;
};

class TChoiceItems
{
public:
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    /// An index outside 0 .. Count-1 raises EListError.
    const TChoiceItem& Items(int32_t i) const;
    const QString& Text(int32_t i) const { return Items(i).Text; }
    int32_t Object(int32_t i) const { return Items(i).Object; }
    bool Enabled(int32_t i) const { return Items(i).Enabled; }
    void Set_Enabled(int32_t i, bool aEnabled);

    /// Appends an item; returns its index.
    int32_t AddObject(const QString& aText, int32_t aObject);
    /// Removes every item; nothing is selected afterwards.
    void Clear();
    /// The first index from aFrom on whose object equals the value; -1 when none.
    int32_t IndexOfObject(int32_t aObject, int32_t aFrom = 0) const;

    /// The selected index; -1 when nothing is selected.
    int32_t Get_ItemIndex() const { return FItemIndex; }
    /// -1 clears the selection; any other index outside 0 .. Count-1 raises EListError.
    void Set_ItemIndex(int32_t i);

    /// Brackets a series of changes: OnChange fires once when the outermost
    /// bracket closes (and only when something changed), instead of after
    /// each change.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int32_t UpdateCount() const { return FUpdateCount; }

    /// Fired after a change of the items, their states or the selection.
    std::function<void()> OnChange;

private:
    void Changed();

    std::vector<TChoiceItem> FItems;
    int32_t FItemIndex = -1;
    int32_t FUpdateCount = 0;
    bool FChangedInUpdate = false;
};

/// Opens an update bracket of the list for the lifetime of the guard.
class TChoiceUpdateGuard
{
public:
    explicit TChoiceUpdateGuard(TChoiceItems& aItems) : FItems(aItems) { FItems.BeginUpdate(); }
    ~TChoiceUpdateGuard() { FItems.EndUpdate(); }
    TChoiceUpdateGuard(const TChoiceUpdateGuard&) = delete;
    TChoiceUpdateGuard& operator=(const TChoiceUpdateGuard&) = delete;

private:
    TChoiceItems& FItems;
};
