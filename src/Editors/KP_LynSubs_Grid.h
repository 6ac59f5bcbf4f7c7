#pragma once

// The delay grid of the sub-array editor without its window: which sub a
// row shows (a stacked column reads top to bottom, so its first sub is the
// last row), the shade that gathers the subs of one steering group, the
// rows' texts, and the steering group entries a product offers.

#include "HW_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TKPSystemLynArraySubs_Classic;
class TKPSystemLynClusterSubs_QRT;

/// Shades of the rows of an even and of an odd steering group (colour values).
constexpr uint32_t LynSubsShadeEven = 16119285;
constexpr uint32_t LynSubsShadeOdd = 15066597;

/// The grid row (1 .. aCount, row 0 is the header) of sub aSub.
int32_t LynSubsRowOfSub(int32_t aSub, int32_t aCount, bool aStacked);
/// The sub a grid row below the header shows.
int32_t LynSubsSubOfRow(int32_t aRow, int32_t aCount, bool aStacked);

/// "Individually", "Grouped by 2", ... up to the product's largest group;
/// hwsg_None (no limit) and hwsg_By4 give all four.
QStringList LynSubsSteeringGroupEntries(TLynSteeringGroupTypes aMax);
/// The entry of a steering group type among aCount entries; 0 when it is not offered.
int32_t LynSubsSteeringGroupEntry(TLynSteeringGroupTypes aType, int32_t aCount);

struct TLynSubsDelayRow
{
    int32_t Sub = 0;
    QString Number;
    QString Delay;       ///< ms, two decimals at most
    QString Radiation;   ///< "FR"/"BA" of the sub, or the array's radiation
    bool HasRadio = false;   ///< the product mounts each sub front or back
    int32_t Cardio = 0;      ///< 0 front, 1 back
    uint32_t Shade = LynSubsShadeEven;
};

/// One entry per grid row below the header, top to bottom.
std::vector<TLynSubsDelayRow> LynSubsDelayRows(const TKPSystemLynArraySubs_Classic& aSystem);
/// The rows of a QRT sub cluster: its main column's subs, no radiation column.
std::vector<TLynSubsDelayRow> LynSubsDelayRows(const TKPSystemLynClusterSubs_QRT& aSystem);
/// The grid as lines of text, header first, the columns joined by tabs;
/// without aWithRadiation only "#" and "Delay/ms".
QStringList LynSubsDelayLines(const std::vector<TLynSubsDelayRow>& aRows, bool aWithRadiation = true);
