#pragma once

// The speaker groups of a computed scene, for the companion's tests.

#include "Roomcast_DrawGL_Utils.h"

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
