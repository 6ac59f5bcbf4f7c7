#pragma once

// A named group of venue planes. Planes refer to their group by its number
// (the plane's group index); the venue keeps its groups in a list of their
// own. New groups take the next number of one program-wide counter, which a
// new project sets back to 0 and reading a group raises past the group's
// number, so a new group never takes a number a read group holds.

#include "KP_SimBaseItem.h"

#include <cstdint>
#include <memory>

class TWStreamer;

class TKPVenueItemGroup : public TKPSimBaseItem
{
public:
    /// The next number of the counter, named "Group<number>". Raises
    /// EIntOverflow when the counter is at the end of the Integer range.
    TKPVenueItemGroup();
    /// A group that StreamReader fills; the counter is not touched.
    static std::unique_ptr<TKPVenueItemGroup> Create_Loading();

    /// The base item's block, then a block of version 1 with the number.
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// Reads both blocks; the counter becomes at least the number plus one
    /// (EIntOverflow for the largest Integer).
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;

    int32_t Get_GroupIndex() const { return FGroupIndex; }

private:
    struct LoadingTag {};
    explicit TKPVenueItemGroup(LoadingTag);

    int32_t FGroupIndex = 0;
};

/// Sets the program's group counter back to 0 (new project).
void ResetVenueGroupCounter();
/// The number the last group took, or that a read group raised the counter past.
int32_t Get_VenueGroupCounter();
