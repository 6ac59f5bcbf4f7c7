#pragma once

// Where the duplicate dialogs put the copies of a system or a venue plane
// and what they are called, without the windows: a mirror copy across the x
// or y axis, or copies each shifted and turned one step further than the one
// before.

#include "KP_Utils.h"

#include <QString>

#include <cstdint>

class TKPVertices;
class TKPVenueItemBase;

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

/// The name of the next copy: the trimmed text itself for one copy; for
/// several the first name not in aTaken (letter case aside) that numbers on
/// from the text's last digits (what follows them stays), or that puts a
/// number from 2 after a blank when it has none: "Array 4" gives "Array 4",
/// then "Array 5", ... skipping the names the project holds.
QString DuplicateCopyName(const QString& aText, int32_t aNumCopies, const QStringList& aTaken);

// ---------------------------------------------------------------- venue planes

/// A wall's anchor across a mirror: right and left swap, the centre stays.
TKPVenueAnchorWallTypes SwapWallAnchor(TKPVenueAnchorWallTypes aAnchor);
/// A quadrangle's anchor across a mirror: the corners and edge middles of
/// its two sides swap (P1 with P2, P3 with P4, P23 with P41); the others stay.
TKPVenueAnchorTypes SwapQuadAnchor(TKPVenueAnchorTypes aAnchor);
/// Copy aCopyIndex of a quadrangle's world parameters: mirrored (position y
/// or x negated, rotation to -r or 180 - r, the anchor to its mirror image,
/// so the copy covers the mirror image of the plane), or shifted by (k + 1)
/// offsets and turned by (k + 1) angles about the origin; the rotation
/// reduced by whole turns.
TKPVenueQuadParamsRec PlaceQuadCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex,
                                    const TKPVenueQuadParamsRec& aParams);
/// The same for a wall's world parameters.
TKPVenueWallParamsRec PlaceWallCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex,
                                    const TKPVenueWallParamsRec& aParams);
/// The same for a polygon's vertices (a mirror keeps the face's side by
/// reversing the order).
void PlacePolygonCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex, TKPVertices& aVertices);
/// Places aCopy (a fresh duplicate of a plane) as copy aCopyIndex by its kind and sets it up.
void PlaceVenueCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex, TKPVenueItemBase& aCopy);
/// The world vertices the first copy of aItem would have; empty for a kind that is not copied.
T3VectorVector VenueCopyVertices(const TKPDuplicateInputs& aInputs, const TKPVenueItemBase& aItem);
