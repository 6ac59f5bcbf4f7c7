#pragma once

// The speaker groups of a computed scene and a design at chosen coverage
// angles, for the companion's tests.

#include "Roomcast_DrawGL_Utils.h"
#include "Roomcast_Utils.h"

#include "GlobalGuard.h"
#include "KP_Common.h"

/// The first group of kind aKind (on wall aSide for the surround layers), nil when there is none.
inline const Roomcast::TRoomcastDrawSpeaker* RoomcastFindSpeakers(const Roomcast::TRoomcastDrawElements& aList,
                                                                  Roomcast::TRoomcastSpeakerTypes aKind,
                                                                  Roomcast::TRoomcastSideTypes aSide = Roomcast::sit_Left)
{
    using namespace Roomcast;
    for (const auto& e : aList) {
        const auto* s = dynamic_cast<const TRoomcastDrawSpeaker*>(e.get());
        if (s && s->Get_SpeakerType() == aKind && (aKind == ast_FOH || aKind == ast_Top || s->Get_Side() == aSide))
            return s;
    }
    return nullptr;
}

/// The default room with a front aisle (2 m) wider than the rear one (1 m),
/// at the surround's horizontal and the top's two coverage angles given,
/// computed.
inline Roomcast::TRoomcastDesign RoomcastCoverageDesign(double aSRHoriz, double aTopF2R, double aTopS2S)
{
    using namespace Roomcast;
    TRoomcastDesign d = RoomcastDefaultDesign();
    d.VenueDim.Aisle_Front = 2;
    d.VenueDim.Aisle_Rear = 1;
    d.Speaker.SR_hcov = aSRHoriz;
    d.Speaker.Top_f2r_cov = aTopF2R;
    d.Speaker.Top_s2s_cov = aTopS2S;
    Calc_Layout(d);
    return d;
}
