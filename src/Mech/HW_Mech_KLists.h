#pragma once

// The three result lists of the K12, K10 and K6 mechanics pages: the
// cluster list (dimensions, weights, link loads in percent of their allowed
// loads), the working-load list (working load, safety factor, caution lines,
// status messages) and the angle-sequence list. The page calls them after
// the calculator's Calc and Check, in this order; each clears its list and
// fills it within one update bracket. The lines carry the style codes of the
// mechanics lists; a line is coloured by the status members it reports on.

#include "HW_Mech_K10.h"
#include "HW_Mech_K12.h"
#include "HW_Mech_K6.h"
#include "HW_Mech_Utils.h"
#include "Platform/ChoiceItems.h"

class THWMechSystemQuery;

/// Without a system the list stays empty.
void FillK12ClusterList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_K12& aCalc,
                        const THWMechSystemQuery* aSystem);
void FillK12LoadList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aIsFlown,
                     const THWMechCalc_K12& aCalc);
void FillK12AngleList(TChoiceItems& aList, const THWMechCalc_K12& aCalc);

void FillK10ClusterList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_K10& aCalc,
                        const THWMechSystemQuery* aSystem);
void FillK10LoadList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aIsFlown,
                     const THWMechCalc_K10& aCalc);
void FillK10AngleList(TChoiceItems& aList, const THWMechCalc_K10& aCalc);

void FillK6ClusterList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_K6& aCalc,
                       const THWMechSystemQuery* aSystem);
void FillK6LoadList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aIsFlown,
                    const THWMechCalc_K6& aCalc);
void FillK6AngleList(TChoiceItems& aList, const THWMechCalc_K6& aCalc);

/// The caution list of a KD84 array, with a warning when the vertical
/// mounting angle (degrees) exceeds the limit for its number of cabinets;
/// false when it warns. The page's light is 1 for true, 2 for false.
bool FillKD84CautionList(TChoiceItems& aList, int32_t aNumCabinets, double aAngle);
/// The caution list of a Wxm array; always true.
bool FillWxmCautionList(TChoiceItems& aList, int32_t aNumCabinets, double aAngle);
