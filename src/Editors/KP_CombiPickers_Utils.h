#pragma once

// The configuration pickers of the combination arrays without their
// windows: which configurations each of the five pickers offers, with the
// group and button captions, and which picker a series opens.

#include "KP_Utils.h"

#include <QString>

#include <cstdint>
#include <vector>

enum TCombiPickerKinds : uint32_t { cpk_eTq, cpk_HPF, cpk_HPS, cpk_VPF, cpk_VPS };

struct TCombiPickerEntry
{
    int32_t Code;
    const char* Group;
    const char* Button;
};

/// The configurations the picker offers, in its order.
const std::vector<TCombiPickerEntry>& CombiPickerEntries(TCombiPickerKinds aKind);
QString CombiPickerCaption(TCombiPickerKinds aKind);
/// The picker of a series and mounting; false for a series without one.
bool CombiPickerOf(TKPCombiSeriesTypes aSeries, bool aIsStacked, TCombiPickerKinds& aKind);
/// The directivity entries of the subs: "Omni", and the two cardioid ones when the combination can be cardioid.
QStringList CombiCardioEntries(bool aCanCardio);
