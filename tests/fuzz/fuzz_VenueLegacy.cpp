// Fuzz target of the planes of older files: the first byte picks the block
// (a venue-file record, a legacy vertex set with or without the quad repair,
// a legacy plane of older projects, a plane of the older rigging program);
// counts are bounded by the block before anything is allocated.

#include "FuzzStream.h"
#include "KP_VenueItemOld.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_Venue_Filer.h"
#include "KP_VerticesOld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), false);
    fuzz::Read([&] {
        switch (data[0] % 5) {
        case 0: { TKPVenueItemStreamObj r; r.StreamReader(*S); break; }
        case 1: { TKPVerticesOld v; v.StreamReader(*S, false); break; }
        case 2: { TKPVerticesOld v; v.StreamReader(*S, true); break; }
        case 3:
        case 4: {
            auto old = TKPVenueItemOld::Create_Loading();
            if (data[0] % 5 == 3) old->StreamReader(*S); else old->StreamReader_LynSoft2(*S);
            old->AfterLoadProject();
            // the conversion the readers of older files make
            if (old->Get_OrgVertices().IsQuadrangle()) TKPVenueItemQuad::Create_Loading()->Assign_Old(old.get());
            else TKPVenueItemPoly::Create_Loading()->Assign_Old(old.get());
            break;
        }
        }
    });
    return 0;
}
