#include "Platform/ChoiceItems.h"

#include "Platform/List.h"

#include <limits>

const TChoiceItem& TChoiceItems::Items(int32_t i) const
{
    if (i < 0 || i >= Count()) throw EListError(i);
    return FItems[static_cast<size_t>(i)];
}

void TChoiceItems::Set_Enabled(int32_t i, bool aEnabled)
{
    if (i < 0 || i >= Count()) throw EListError(i);
    TChoiceItem& item = FItems[static_cast<size_t>(i)];
    if (item.Enabled == aEnabled) return;
    item.Enabled = aEnabled;
    Changed();
}

int32_t TChoiceItems::AddObject(const QString& aText, int32_t aObject)
{
    if (FItems.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw EListError(Count());
    FItems.push_back({aText, aObject, true});
    Changed();
    return Count() - 1;
}

void TChoiceItems::Clear()
{
    if (FItems.empty() && FItemIndex == -1) return;
    FItems.clear();
    FItemIndex = -1;
    Changed();
}

int32_t TChoiceItems::IndexOfObject(int32_t aObject, int32_t aFrom) const
{
    for (int32_t i = aFrom < 0 ? 0 : aFrom; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].Object == aObject) return i;
    return -1;
}

void TChoiceItems::Set_ItemIndex(int32_t i)
{
    if (i < -1 || i >= Count()) throw EListError(i);
    if (i == FItemIndex) return;
    FItemIndex = i;
    Changed();
}

void TChoiceItems::EndUpdate()
{
    if (FUpdateCount <= 0) return;
    if (--FUpdateCount == 0 && FChangedInUpdate) {
        FChangedInUpdate = false;
        if (OnChange) OnChange();
    }
}

void TChoiceItems::Changed()
{
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    if (OnChange) OnChange();
}
