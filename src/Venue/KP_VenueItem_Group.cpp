/*
 * Numbers the groups from one counter shared by the whole program. A new group raises the counter
 * and takes the result, while a group made for loading leaves it alone until StreamReader has the
 * stored number.
 */
#include "KP_VenueItem_Group.h"

#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t GroupVersion = 1;

int32_t GGroupCounter = 0;

// Tests before adding, because overflow of a signed integer is undefined in C++.
int32_t CheckedNext(int32_t aValue)
{
    if (aValue == std::numeric_limits<int32_t>::max()) throw EIntOverflow();
    return aValue + 1;
}

} // namespace

TKPVenueItemGroup::TKPVenueItemGroup() : TKPSimBaseItem(it_VenueGroup)
{
    GGroupCounter = CheckedNext(GGroupCounter);
    FGroupIndex = GGroupCounter;
    FNameStr = Format(ResStr(VenueStr::SGroupName), {FGroupIndex});
}

TKPVenueItemGroup::TKPVenueItemGroup(LoadingTag) : TKPSimBaseItem(it_VenueGroup) {}

std::unique_ptr<TKPVenueItemGroup> TKPVenueItemGroup::Create_Loading()
{
    return std::unique_ptr<TKPVenueItemGroup>(new TKPVenueItemGroup(LoadingTag{}));
}

void TKPVenueItemGroup::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSimBaseItem::StreamWriter(S, aIncludeContours);
    S.WriteBegin(GroupVersion);
    S.WriteInt(FGroupIndex);
    S.WriteEnd();
}

void TKPVenueItemGroup::StreamReader(TWStreamer& S)
{
    TKPSimBaseItem::StreamReader(S);
    S.ReadBegin(GroupVersion);
    int32_t index = FGroupIndex;
    S.ReadInt(index);
    S.ReadEnd();
    // groups stored in falling order must not leave the counter on a number in use
    GGroupCounter = std::max(GGroupCounter, CheckedNext(index));
    // Set only after CheckedNext has accepted the number. Reading a group numbered 7 lifts a lower
    // counter to 8, and the next new group becomes 9.
    FGroupIndex = index;
}

void TKPVenueItemGroup::AfterLoadProject() { TKPSimBaseItem::AfterLoadProject(); }

void ResetVenueGroupCounter() { GGroupCounter = 0; }

int32_t Get_VenueGroupCounter() { return GGroupCounter; }
