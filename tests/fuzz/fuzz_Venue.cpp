// Fuzz target of the venue's block in the project stream: plane kinds and
// counts of planes and groups come from the input; a block that fails to
// read must leave the venue as it was (empty here).

#include "FuzzStream.h"
#include "KP_Venue.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto S = fuzz::Stream(fuzz::Bytes(data, size), false);
    TKPVenue v;
    try {
        v.StreamReader(*S);
        v.AfterLoadProject();
    } catch (const Exception&) {
        if (v.Get_VenueItems().Count() != 0 || v.Get_VenueGroups().Count() != 0) std::abort();
    }
    ResetVenueGroupCounter();
    return 0;
}
