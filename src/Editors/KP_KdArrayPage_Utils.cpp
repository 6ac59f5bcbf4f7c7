/*
 * Answers the Kd array page's questions by switching on the configuration: texts, cabinet rows,
 * pixel positions and coverage choices. KdCabinetRowHeaders and KdCabinetRowCoverages describe the
 * same rows, so their lists must agree in length and order for each configuration.
 * KdHasSecondCoverage has to name the configurations whose rows use the second list's text.
 */
#include "KP_KdArrayPage_Utils.h"

#include "Editors_ResStr.h"
#include "KP_ResStr.h"
#include "Platform/ChoiceItems.h"
#include "W_Strings.h"

QString KdPickerText(TKPKdArrayConfigTypes aConfig)
{
    // but for the single cabinets and the sub unit, the configuration's label as mounted normally
    switch (aConfig) {
    case kdc_KD84: return ResStr(KdPageStr::SKD84);
    case kdc_KD84L: return ResStr(KdPageStr::SKD84L);
    case kdc_2KD84: return ResStr(KPStr::SKdTwoKD84);
    case kdc_KD84_KD84L: return ResStr(KPStr::SKdKD84_KD84L);
    case kdc_2KD84_KD84L: return ResStr(KPStr::SKd2KD84_KD84L);
    case kdc_KD84_2KD84L: return ResStr(KPStr::SKdKD84_2KD84L);
    case kdc_KD84L_2KD84_KD84L: return ResStr(KPStr::SKdKD84L_2KD84_KD84L);
    case kdc_2KD84_2KD84L: return ResStr(KPStr::SKd2KD84_2KD84L);
    case kdc_KD84_KDS: return ResStr(KdPageStr::SKD84OnSubUnit);
    }
    return QString();
}

QStringList KdCabinetRowHeaders(TKPKdArrayConfigTypes aConfig)
{
    const QString a = ResStr(KdPageStr::SKD84), l = ResStr(KdPageStr::SKD84L);
    switch (aConfig) {
    case kdc_KD84: return {a};
    case kdc_KD84L: return {l};
    case kdc_2KD84: return {a, a};
    case kdc_KD84_KD84L: return {a, l};
    case kdc_2KD84_KD84L: return {a, a, l};
    case kdc_KD84_2KD84L: return {a, l, l};
    case kdc_KD84L_2KD84_KD84L: return {l, a, a, l};
    case kdc_2KD84_2KD84L: return {a, a, l, l};
    case kdc_KD84_KDS: return {a, ResStr(KdPageStr::SSubRow)};
    }
    return {};
}

// Cabinets sharing a coverage list repeat its text: with four rows, kdc_KD84L_2KD84_KD84L shows
// list 1 in rows 0 and 1 and list 2 in rows 2 and 3. A row without a choice of its own reads
// "broad", and the sub's row gets an empty string so that the count still matches the headers.
QStringList KdCabinetRowCoverages(TKPKdArrayConfigTypes aConfig, const QString& aList1, const QString& aList2)
{
    const QString broad = ResStr(KPStr::SKdHFCoverageBroad);
    switch (aConfig) {
    case kdc_KD84:
    case kdc_KD84L: return {aList1};
    case kdc_2KD84: return {aList1, aList2};
    case kdc_KD84_KD84L: return {aList1, aList1};
    case kdc_2KD84_KD84L: return {aList1, aList2, aList2};
    case kdc_KD84_2KD84L: return {aList1, aList1, broad};
    case kdc_KD84L_2KD84_KD84L: return {aList1, aList1, aList2, aList2};
    case kdc_2KD84_2KD84L: return {aList1, aList2, aList2, broad};
    case kdc_KD84_KDS: return {aList1, QString()};
    }
    return {};
}

int32_t KdCabinetRowTop(int32_t aRow, int32_t aRows, bool aUpsideDown)
{
    static constexpr int32_t Tops[4] = {44, 120, 192, 268};
    const int32_t n = std::clamp(aRows, 1, 4);
    // With three rows upside down, row 0 becomes index 3 - 1 - 0 = 2 and sits at 192 instead of
    // 44. The clamps keep the index inside Tops for row numbers or counts out of range; a count of
    // 0 is treated as 1.
    const int32_t i = std::clamp(aUpsideDown ? n - 1 - aRow : aRow, 0, 3);
    return Tops[i];
}

bool KdHasSecondCoverage(TKPKdArrayConfigTypes aConfig)
{
    return aConfig == kdc_2KD84 || aConfig == kdc_2KD84_KD84L || aConfig == kdc_KD84L_2KD84_KD84L ||
           aConfig == kdc_2KD84_2KD84L;
}

void FillKdCoverageList(TKPKdArrayConfigTypes aConfig, int32_t aList, TChoiceItems& aCombo)
{
    TKPKdArrayRadSet set;
    set.Include(kdr_KD84N);
    // These are the lists whose configuration also has a row fixed to "broad" in
    // KdCabinetRowCoverages. Other values of aList get both choices.
    const bool narrowOnly = (aList == 1 && aConfig == kdc_KD84_2KD84L) || (aList == 2 && aConfig == kdc_2KD84_2KD84L);
    if (!narrowOnly) set.Include(kdr_KD84B);
    FillKdHFCoverageCombo(set, aCombo);
}
