#pragma once

// The three result lists of the R12 mechanics page, for the fixed-installation
// and the touring calculator: the cluster list (geometry, weights, forces
// against their allowed values), the working-load list (working load, safety
// factor, caution lines, status messages) and the rig-angle list. Each
// writer clears its list and fills it within one update bracket; the lines
// carry the style codes of the mechanics lists.

#include "HW_Mech_R12F.h"
#include "HW_Mech_R12T.h"
#include "HW_Mech_Utils.h"
#include "Platform/ChoiceItems.h"

class THWMechSystemQuery;

void R12FReport_Cluster(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_R12F& aCalc,
                        const THWMechSystemQuery& aSystem);
void R12FReport_WorkingLoad(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aFlown,
                            const THWMechCalc_R12F& aCalc);
void R12FReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_R12F& aCalc);

void R12TReport_Cluster(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_R12T& aCalc,
                        const THWMechSystemQuery& aSystem);
void R12TReport_WorkingLoad(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aFlown,
                            const THWMechCalc_R12T& aCalc);
void R12TReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_R12T& aCalc);
