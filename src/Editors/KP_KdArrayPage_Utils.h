#pragma once

// The rules of the Kd array page without its window: the configurations
// the picker offers with their texts, the cabinet rows beside the picture
// (headers, coverage texts, their heights, also upside down), which
// controls a configuration shows, and the coverage lists.

#include "HW_Utils.h"
#include "KP_Utils.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class TChoiceItems;

/// The configurations the picker offers, in its order (all but the single KD84L).
inline constexpr std::array<TKPKdArrayConfigTypes, 8> KdPickerConfigs{
    kdc_KD84, kdc_2KD84, kdc_KD84_KD84L, kdc_2KD84_KD84L, kdc_KD84_2KD84L, kdc_KD84L_2KD84_KD84L,
    kdc_2KD84_2KD84L, kdc_KD84_KDS};
/// The picker's text of a configuration.
QString KdPickerText(TKPKdArrayConfigTypes aConfig);
/// The headers of the cabinet rows, top to bottom for normal mounting.
QStringList KdCabinetRowHeaders(TKPKdArrayConfigTypes aConfig);
/// The coverage text of each row from the texts of the two lists.
QStringList KdCabinetRowCoverages(TKPKdArrayConfigTypes aConfig, const QString& aList1, const QString& aList2);
/// The top (pixels) of row aRow (0-based) of an array of aRows rows;
/// upside down the rows take the same places in reverse order.
int32_t KdCabinetRowTop(int32_t aRow, int32_t aRows, bool aUpsideDown);
/// The second coverage list shows for configurations 2, 4, 6 and 7.
bool KdHasSecondCoverage(TKPKdArrayConfigTypes aConfig);
/// The coverage list aList (1 or 2) of a configuration: "Narrow" alone
/// where the configuration fixes it, else "Broad" and "Narrow".
void FillKdCoverageList(TKPKdArrayConfigTypes aConfig, int32_t aList, TChoiceItems& aCombo);
