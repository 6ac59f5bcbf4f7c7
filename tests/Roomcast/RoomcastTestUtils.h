#pragma once

// A computed design and its scene, for the companion's tests.

#include "Roomcast_DrawGL_Utils.h"

#include "GlobalGuard.h"
#include "KP_Common.h"

inline TRoomcastDesign RoomcastDefaultDesign()
{
    TRoomcastDesign d;
    Init_VenueDim(d.VenueDim);
    Init_Speaker(d.Speaker);
    Init_FOH(d.FOH);
    Init_SR(d.SR);
    Init_SR(d.SR2);
    Init_Top(d.Top);
    return d;
}

inline const TRoomcastDrawSpeaker* RoomcastFindSpeakers(const TRoomcastDrawElements& aList, TRoomcastSpeakerTypes aKind,
                                                        TRoomcastSideTypes aSide = sit_Left)
{
    for (const auto& e : aList) {
        const auto* s = dynamic_cast<const TRoomcastDrawSpeaker*>(e.get());
        if (s && s->Get_SpeakerType() == aKind && (aKind == ast_FOH || aKind == ast_Top || s->Get_Side() == aSide))
            return s;
    }
    return nullptr;
}
