#pragma once

// The listings of the printed report: lines of a key, " = " and the value
// for the room, the coverage angles and the proposed layout.

#include "Roomcast_Utils.h"

#include <QStringList>

namespace Roomcast {

/// The room as held (display unit); no stage height and no audience type.
void VenueDimToList(const TRoomcastVenueDimRec& aVenue, QStringList& aList);
void SpeakerToList(const TRoomcastSpeakerRec& aSpeaker, QStringList& aList);
/// Computed lengths are metres, shown in the display unit; a spacing only
/// where its count is above 1; L2 only when aHasTop.
void LayoutToList(const TRoomcastFOHRec& aFOH, const TRoomcastSRRec& aSR, const TRoomcastSRRec& aSR2,
                  const TRoomcastTopRec& aTop, bool aHasTop, QStringList& aList);

} // namespace Roomcast
