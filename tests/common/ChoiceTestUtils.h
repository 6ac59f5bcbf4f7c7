#pragma once
// What a test reads of a choice list (combo and list box items): its texts
// and the codes beside them, in list order.

#include "Platform/ChoiceItems.h"

#include <QStringList>

#include <cstdint>
#include <vector>

/// The texts of the list.
inline QStringList ChoiceTexts(const TChoiceItems& aList)
{
    QStringList t;
    for (int32_t i = 0; i < aList.Count(); ++i) t << aList.Text(i);
    return t;
}

/// The codes of the list.
inline std::vector<int32_t> ChoiceCodes(const TChoiceItems& aList)
{
    std::vector<int32_t> v;
    for (int32_t i = 0; i < aList.Count(); ++i) v.push_back(aList.Object(i));
    return v;
}
