#pragma once

// The rigging calculation of a line array's "Mechanics" page, without the
// page: from the settings grid as the user left it to what the page shows,
// the cluster list, the working-load list, the angle sequence, the grid
// with the family's results written into it (the hole, the bumper angle)
// and the calculator's status behind the tab's light. One run per family of
// the classic line arrays, one for the QRT clusters.

#include "KP_LynMech_Grid.h"

#include "HW_Mech_QRT_Data.h"
#include "Platform/ChoiceItems.h"

#include <cstdint>

class TKPSystemBase;
class TKPSystemLynClusterBase_QRT;

/// What a Mechanics page shows of one calculation.
struct TLynMechResult
{
    TChoiceItems Cluster;       ///< the first list: dimensions, weights, forces
    TChoiceItems WorkingLoad;   ///< the second list: working load, safety factor, cautions
    TChoiceItems RigAngles;     ///< the angle sequence
    TLynMechGrid Grid;          ///< the settings grid with the family's results
    int32_t Status = -1;        ///< the calculator's LED_Status; -1 when no family calculated

    /// The tab's traffic light of the status (LynMechTabImage).
    int32_t TabImage() const { return LynMechTabImage(Status); }
};

/// The calculation of a classic line array with a rigging family. aSettings
/// comes in as the system's settings and goes out as the calculation used
/// them: with the grid's values (pending edits take part) and the family's
/// rules applied (the R family's QB12 link bar follows the sub count, the E
/// family's mix type follows the array). The bumper height is the system's
/// height. Raises what the family's calculator raises; a record without a
/// family gives empty lists and status -1.
TLynMechResult CalcLynMechResult(const TKPSystemBase& aSystem, const TLynMechGrid& aGrid,
                                 TLynClassicMechRec& aSettings);

/// The calculation of a QRT cluster whose settings the rigging rules have
/// normalised (Calc_QRTRiggingMode): of its R118 subs with aSubOnly,
/// otherwise of its main and down cabinets at their rig angles. Raises what
/// the calculator raises.
TLynMechResult CalcQRTMechResult(const TKPSystemLynClusterBase_QRT& aSystem, const TLynMechGrid& aGrid,
                                 const TLynQRTMechRec& aSettings, bool aSubOnly);

/// What a QRT cluster's Mechanics page does at each calculation: the rigging
/// rules normalise the cluster's settings (Calc_QRTRiggingMode, as its
/// sub-only and down-only kind asks), which the cluster keeps, aGrid shows
/// the normalised values, and CalcQRTMechResult runs on them. Raises what the
/// calculator raises; the cluster and aGrid hold the normalised settings then.
TLynMechResult CalcQRTMechPage(TKPSystemLynClusterBase_QRT& aSystem, TLynMechGrid& aGrid, bool aSubOnly);
