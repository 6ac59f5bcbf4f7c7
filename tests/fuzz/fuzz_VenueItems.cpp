// Fuzz target of the venue planes' stream blocks: the first byte picks the
// kind (quadrangle, polygon with its vertex set, wall, sphere) or a bare
// vertex set or result mesh; counts are bounded by the block before anything
// is allocated.

#include "FuzzStream.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_VenueItemWall.h"
#include "KP_Vertices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), false);
    fuzz::Read([&] {
        switch (data[0] % 6) {
        case 0: { auto q = TKPVenueItemQuad::Create_Loading(); q->StreamReader(*S); q->AfterLoadProject(); break; }
        case 1: { auto p = TKPVenueItemPoly::Create_Loading(); p->StreamReader(*S); p->AfterLoadProject(); break; }
        case 2: { auto w = TKPVenueItemWall::Create_Loading(); w->StreamReader(*S); w->AfterLoadProject(); break; }
        case 3: { auto s = TKPVenueItemSphere::Create_Loading(); s->StreamReader(*S); s->AfterLoadProject(); break; }
        case 4: { TKPVertices v; v.StreamReader(*S); break; }
        default: { TVenueContours m(nullptr); m.StreamReader(*S); m.AfterLoadProject(); break; }
        }
    });
    return 0;
}
