#pragma once

// Where the duplicate dialogs put the copies of a system and what they are
// called, without the windows: a mirror copy across the x or y axis, or
// copies each shifted and turned one step further than the one before.

#include "KP_Utils.h"

#include <QString>

#include <cstdint>

/// The page of the duplicate dialogs, which is the duplicate mode.
enum TKPDuplicateModes : int32_t { dupm_FlipX = 0, dupm_FlipY = 1, dupm_Offset = 2 };

/// What the duplicate dialogs read from their fields.
struct TKPDuplicateInputs
{
    TKPDuplicateModes Mode = dupm_Offset;
    T3Vector Offset;   ///< per copy, in the current length unit
    double Angle = 0;  ///< per copy, degrees about the z axis through the origin
    int32_t NumCopies = 1;
    bool RotateSpeakerAngle = false;   ///< turn the horizontal angle with the position
};

/// The inputs the mirror pages stand for: no offset, no angle, one copy.
TKPDuplicateInputs DuplicateInputsOfMode(const TKPDuplicateInputs& aFields);

/// Copy aCopyIndex (from 0) of a system at aPos: mirrored (y or x negated,
/// the horizontal angle b to -b or 180 - b), or shifted by (k + 1) offsets
/// and turned by (k + 1) angles about the origin (whole turns removed), b
/// turning too when asked.
void PlaceSystemCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex, TKPPosRec& aPos);

/// The name of copy aCopyIndex: the trimmed text itself for one copy; for
/// several the number k + aNumAllSystems + 1 in place of the text's last
/// digits (what follows them stays), or after a blank when it has none.
QString DuplicateCopyName(const QString& aText, int32_t aNumCopies, int32_t aCopyIndex, int32_t aNumAllSystems);
