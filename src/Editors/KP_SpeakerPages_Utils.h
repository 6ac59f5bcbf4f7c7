#pragma once

// The choices of the simple editor pages without their windows: the
// angle a horizontal array shows, the rotation buttons a speaker's
// axial-rotation kind allows, the picture of an asymmetric horn, the
// arrangements of a cardioid sub group and the limit of a wedge fan.

#include "KP_Utils.h"
#include "W_Utils.h"

#include <QString>

#include <cstdint>
#include <functional>

class TChoiceItems;

/// The entry a horizontal array shows for its angle: the first allowed
/// angle (in the stored order) not below it; 0 when none is or the list is
/// empty.
int32_t HorizAngleIndexOf(const TZahlVector& aAngles, double aAngle);

/// Which rotation controls of a single speaker are enabled.
struct TAxialRotationControls
{
    bool Edit = false;        ///< the typed angle (continuous rotation only)
    bool UpUpside = false;    ///< "&Up" and "Up&side"
    bool LeftRight = false;   ///< "&Left 90deg" and "&Right -90deg"
};
TAxialRotationControls AxialRotationControls(TKPAxialRotationTypes aType);
/// The information label of the rotation group.
QString AxialRotationInfoStr(TKPAxialRotationTypes aType);

/// The orientation picture of an asymmetric horn: top (and symmetric) 0,
/// left 1, bottom 2, right 3.
int32_t AsymHornPictureIndex(TKPAsymHornTypes aType);

/// The four arrangements of a cardioid sub group in combo order, each
/// with its value as object.
void FillCardioTypeCombo(TChoiceItems& aCombo);

/// "(max n)" of the wedge page.
QString WedgeMaxStr(int32_t aMax);

/// Runs one step of a 3D preview's set-up (building, placing or setting up
/// the preview's own copy of the system). What such a step may meet, the
/// library's runtime and math errors (data the system cannot be set up
/// from) or memory running out, is taken here: the result is false and the
/// preview shows less, the page stays usable. A programming error passes
/// on: an index outside a list or a range (EListError, ERangeError), a
/// broken assumption (EAssertionFailed), a wrong cast (EInvalidCast), and
/// any exception that is not the library's.
bool RunPreviewStep(const std::function<void()>& aStep);
