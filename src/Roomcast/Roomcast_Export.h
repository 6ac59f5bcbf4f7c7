#pragma once

// The speaker-list export: every visible proposed position as one line of a
// tab-separated text, in the display unit, shifted and turned as the user
// asked.

#include "Roomcast_DrawGL_Utils.h"

#include <QString>
#include <QStringList>

namespace Roomcast {

/// Appends the header, one line per position of every visible speaker
/// element (turned by aRot degrees about the vertical axis through the
/// origin, then shifted by aOrigin, both in the display unit) and the two
/// footer lines.
void ExportSpeakerList(const T3Vector& aOrigin, double aRot, const TRoomcastDrawElements& aElements,
                       QStringList& aList);
/// The lines, each ended by the break of aStyle.
QString RoomcastListText(const QStringList& aList, TKPTextLineBreakStyle aStyle);

} // namespace Roomcast
