/*
 * Translates between the rigging settings of a QRT cluster and the texts of a nine-row grid. Setup
 * lays out captions, blanks and colours, Fill writes the settings as texts, and Read or
 * ApplyQRTGridComboChange parses texts back and lets Calc_QRTRiggingMode normalise the record.
 * QRTGridCanEdit and QRTGridEditorChoices decide from the same kind and record what a row lets the
 * user change. Fill clears the result row, so the functions that show a result there have to run
 * after it.
 */
#include "KP_QRTMech_Grid.h"

#include "Editors_ResStr.h"
#include "HW_Utils.h"
#include "KP_System_LynClusterBase_QRT.h"
#include "KP_Utils.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Stands in a cell that has no value. Reading trims it to nothing and keeps the old setting in
// rows 1, 3 and 4, and the editor's choices leave it out.
const QString QRTBlank = QStringLiteral(" ");

// A cluster of subs only chooses between motor counts instead of rigging modes; one of down
// cabinets only is offered hwqrt_1Motor_Fixed in addition to the regular five.
QStringList QRTModeChoices(const TQRTGridKind& aKind)
{
    QStringList l;
    if (aKind.SubOnly) return {QRTR118MotorStr(hwqrR118_1Motor), QRTR118MotorStr(hwqrR118_2Motors)};
    const THWQRTRiggingModeTypes regular[] = {hwqrt_1Motor_Hoist, hwqrt_2Motors_Hoist, hwqrt_2Motors_Chain,
                                              hwqrt_2Motors_Fixed, hwqrt_FlexaBumper};
    const THWQRTRiggingModeTypes downOnly[] = {hwqrt_1Motor_Hoist,  hwqrt_2Motors_Hoist, hwqrt_2Motors_Chain,
                                               hwqrt_2Motors_Fixed, hwqrt_1Motor_Fixed,  hwqrt_FlexaBumper};
    if (aKind.DownOnly)
        for (THWQRTRiggingModeTypes m : downOnly) l << QRTRiggingModeStr(m);
    else
        for (THWQRTRiggingModeTypes m : regular) l << QRTRiggingModeStr(m);
    return l;
}

THWQRTBumperTopSet QRTTopChoices(const TQRTGridKind& aKind, const TLynQRTMechRec& aRec)
{
    if (aKind.SubOnly) return QRTBumperTopChoices_SubOnly(aRec);
    if (aKind.DownOnly) return QRTBumperTopChoices_DownOnly(aRec);
    return QRTBumperTopChoices(aKind.NumArrays, aRec);
}

QStringList QRTTopChoiceTexts(const TQRTGridKind& aKind, const TLynQRTMechRec& aRec)
{
    QStringList l;
    const THWQRTBumperTopSet set = QRTTopChoices(aKind, aRec);
    // Walks the enum's values in order, so the list follows the enum and a type declared after
    // hwqrk_LBumpK28 would not be offered. QRTGridCanEdit counts these same texts, which keeps the
    // cell's state in step with its list.
    for (uint32_t t = hwqrk_NoKbeam; t <= hwqrk_LBumpK28; ++t)
        if (set.Contains(THWQRTBumperTopTypes(t))) l << QRTBumperTopStr(THWQRTBumperTopTypes(t));
    return l;
}

int32_t QRTTopChoiceCount(const TQRTGridKind& aKind, const TLynQRTMechRec& aRec)
{
    return int32_t(QRTTopChoiceTexts(aKind, aRec).size());
}

// rows 1 and 3 follow the rigging mode (and row 1 the top bumper of a down-only cluster)
bool QRTDirEditable(const TQRTGridKind& aKind, const TLynQRTMechRec& aRec)
{
    if (aKind.SubOnly || aRec.RiggingMode == hwqrt_2Motors_Fixed) return false;
    return !(aKind.DownOnly && aRec.BumperTopType == hwqrk_LBumpK28);
}

// Parses one row into aRec without normalising it; the callers do that afterwards. Rows 5 and 7
// carry no setting, and of rows 0 to 4 a cluster of subs only uses just 0 and 2.
void QRTReadRow(const TLynMechGrid& aGrid, int32_t aRow, const TQRTGridKind& aKind, TLynQRTMechRec& aRec)
{
    const QString v = aGrid.Value(aRow);
    if (aKind.SubOnly) {
        if (aRow == 0) aRec.R118MotorType = QRTR118MotorFromStr(v);
        if (aRow == 2) aRec.BumperTopType = QRTBumperTopFromStr(v);
    } else {
        switch (aRow) {
        case 0: aRec.RiggingMode = QRTRiggingModeFromStr(v); break;
        case 1:
            if (v.trimmed().isEmpty()) break;   // the blank of a mode without inclination
            aRec.BumperDirType = QRTBumperDirFromStr(v);
            break;
        case 2: aRec.BumperTopType = QRTBumperTopFromStr(v); break;
        case 3: {
            if (v.trimmed().isEmpty()) break;
            const THWQRTCompressionTypes d = QRTCompressionFromStr(v);
            const bool hoist = d == hwqrc_Hoist750 || d == hwqrc_Hoist1500;
            // The hoist and the chain compression are kept in separate fields, and a text is
            // stored only if it suits the current mode. If the mode has just become a chain mode
            // while the cell still shows a hoist text, the text is dropped and CompressionType2
            // keeps its value.
            if (IsQRTHoistOrFlexa(aRec.RiggingMode) && hoist) aRec.CompressionType1 = d;
            else if (IsQRTChain(aRec.RiggingMode) && !hoist) aRec.CompressionType2 = d;
            break;
        }
        case 4:
            if (v.trimmed().isEmpty()) break;
            aRec.K28ModeType = QRTK28ModeFromStr(v);
            break;
        default: break;
        }
    }
    if (aRow == 6) aRec.WindType = WindTypeFromStr(v);
    if (aRow == 8) aRec.SecType = SecTypeFromStr(v);
}

} // namespace

TQRTGridKind QRTGridKindOf(const TKPSystemLynClusterBase_QRT& aSystem)
{
    // The order must match the fields of TQRTGridKind, since they are filled by position; the
    // three flags would swap without a compile error.
    return {aSystem.Get_NumArrays(), aSystem.IsDownOnly(), aSystem.IsSubOnly(), aSystem.HasMechSupport()};
}

bool QRTGridCanEdit(int32_t aRow, int32_t aColumn, const TQRTGridKind& aKind, const TLynQRTMechRec& aRec)
{
    if (aColumn != 1 || IsCalculating || !aKind.HasMech) return false;
    switch (aRow) {
    case 0: return true;
    case 1:
    case 3: return QRTDirEditable(aKind, aRec);
    // With fewer than two top bumpers to choose from there is nothing to change, so the cell is
    // locked.
    case 2: return QRTTopChoiceCount(aKind, aRec) >= 2;
    case 4:
        return !aKind.SubOnly && !aKind.DownOnly && aKind.NumArrays == 1 &&
               (aRec.RiggingMode == hwqrt_2Motors_Hoist || aRec.RiggingMode == hwqrt_2Motors_Chain);
    case 6:
    case 8: return true;
    default: return false;
    }
}

// Builds the list for a row without asking whether the row may be edited; that is left to
// QRTGridCanEdit. Rows without a list, such as the result row, get the plain text kind.
TLynMechEditor QRTGridEditorChoices(int32_t aRow, const TQRTGridKind& aKind, const TLynQRTMechRec& aRec)
{
    TLynMechEditor e;
    e.Kind = lme_Combo;
    switch (aRow) {
    case 0: e.Choices = QRTModeChoices(aKind); break;
    case 1:
        // With hwqrk_LBumpK28 the list stays empty, and the row falls back to lme_Text below.
        if (aRec.BumperTopType != hwqrk_LBumpK28)
            for (THWQRTBumperDirTypes d : {hcqrd_Down, hcqrd_Up})
                e.Choices << QRTBumperDirStr(d, aRec.RiggingMode, hwqrk_NoKbeam);
        break;
    case 2: e.Choices = QRTTopChoiceTexts(aKind, aRec); break;
    case 3:
        // Each family of modes sees its own pair of compressions, matching what QRTReadRow
        // accepts. Modes outside the hoist and Flexa group get the chain texts, made with
        // hwqrt_2Motors_Chain whatever the actual mode is.
        if (IsQRTHoistOrFlexa(aRec.RiggingMode))
            for (THWQRTCompressionTypes d : {hwqrc_Hoist750, hwqrc_Hoist1500})
                e.Choices << QRTCompressionStr(d, hwqrk_NoKbeam, aRec.RiggingMode);
        else
            for (THWQRTCompressionTypes d : {hwqrc_Chain1500, hwqrc_Chain3000})
                e.Choices << QRTCompressionStr(d, hwqrk_NoKbeam, hwqrt_2Motors_Chain);
        break;
    case 4: e.Choices = {QRTK28ModeStr(hwqr28_Tension), QRTK28ModeStr(hwqr28_Compression)}; break;
    case 6: e.Choices = {WindTypeStr(hww_None), WindTypeStr(hww_front), WindTypeStr(hww_rear)}; break;
    case 8: e.Choices = {SecTypeStr(hws_Not), SecTypeStr(hws_FromBottom)}; break;
    default: e.Kind = lme_Text; break;
    }
    // Blank texts are dropped before the check for an empty list, so that a row left without real
    // choices does not open an empty combo box.
    e.Choices.removeAll(QRTBlank);
    e.Choices.removeAll(QString());
    if (e.Choices.isEmpty()) e.Kind = lme_Text;
    return e;
}

void SetupQRTMechSettingsGrid(TLynMechGrid& aGrid, const TQRTGridKind& aKind, const TLynQRTMechRec& aRec)
{
    // Replaces all rows, so earlier values and results are lost and Fill has to follow. The
    // colours depend on aRec: a change of mode can lock or free rows 1, 3 and 4, which shows only
    // after another Setup.
    aGrid.Rows.assign(QRTGridRowCount, {});
    using namespace MechPageStr;
    // The loop below indexes both caption tables up to QRTGridRowCount, so a table of another
    // length must not compile.
    static_assert(std::size(SQRTRowCaptions) == size_t(QRTGridRowCount));
    static_assert(std::size(SQRTSubOnlyRowCaptions) == size_t(QRTGridRowCount));
    for (int32_t r = 0; r < QRTGridRowCount; ++r) {
        aGrid.Set_Caption(r, ResStr(aKind.SubOnly ? SQRTSubOnlyRowCaptions[r] : SQRTRowCaptions[r]));
        aGrid.Set_Value(r, QRTBlank);
        aGrid.Set_Color(r, QRTGridCanEdit(r, 1, aKind, aRec) ? LynMechColor_Edit : LynMechColor_Grey);
    }
}

void FillQRTMechSettingsGrid(TLynMechGrid& aGrid, const TQRTGridKind& aKind, const TLynQRTMechRec& aRec)
{
    if (!aKind.HasMech) return;
    // A grid that already has its rows keeps its captions and colours; only values are written
    // then.
    if (aGrid.RowCount() < QRTGridRowCount) SetupQRTMechSettingsGrid(aGrid, aKind, aRec);
    if (aKind.SubOnly) {
        // Rows 1, 3 and 4 are not written for a cluster of subs only and keep the blanks from
        // Setup.
        aGrid.Set_Value(0, QRTR118MotorStr(aRec.R118MotorType));
        aGrid.Set_Value(2, QRTBumperTopStr(aRec.BumperTopType));
    } else {
        aGrid.Set_Value(0, QRTRiggingModeStr(aRec.RiggingMode));
        aGrid.Set_Value(1, QRTBumperDirStr(aRec.BumperDirType, aRec.RiggingMode, aRec.BumperTopType));
        aGrid.Set_Value(2, QRTBumperTopStr(aRec.BumperTopType));
        aGrid.Set_Value(3, QRTCompressionStr(QRTCompressionType(aRec), aRec.BumperTopType, aRec.RiggingMode));
        aGrid.Set_Value(4, QRTK28ModeStr(aRec.K28ModeType));
    }
    // Removes an earlier calculation's value, which may no longer fit the settings; the row's
    // caption and colour stay.
    aGrid.Set_Value(5, QRTBlank);
    aGrid.Set_Value(6, WindTypeStr(aRec.WindType));
    aGrid.Set_Value(7, QRTBlank);
    aGrid.Set_Value(8, SecTypeStr(aRec.SecType));
}

void ReadQRTMechSettingsGrid(const TLynMechGrid& aGrid, const TQRTGridKind& aKind, TLynQRTMechRec& aRec)
{
    if (!aKind.HasMech) return;
    // Works on a copy, so aRec changes in one step, after normalising.
    TLynQRTMechRec r = aRec;
    // The rows have to be read upwards from 0: row 3 is judged by the rigging mode that row 0 has
    // just stored.
    for (int32_t row = 0; row < std::min(aGrid.RowCount(), QRTGridRowCount); ++row) QRTReadRow(aGrid, row, aKind, r);
    Calc_QRTRiggingMode(aKind.NumArrays, aKind.DownOnly, aKind.SubOnly, r);
    aRec = r;
}

// Reads the changed row alone, because the other cells may still show texts that belong to the
// previous choice. Normalising can alter further settings, and as the grid is not written here,
// they become visible only with the next Fill.
void ApplyQRTGridComboChange(const TLynMechGrid& aGrid, int32_t aRow, const TQRTGridKind& aKind,
                             TLynQRTMechRec& aRec)
{
    TLynQRTMechRec r = aRec;
    QRTReadRow(aGrid, aRow, aKind, r);
    Calc_QRTRiggingMode(aKind.NumArrays, aKind.DownOnly, aKind.SubOnly, r);
    aRec = r;
}

void BlankQRTGridRow(TLynMechGrid& aGrid)
{
    aGrid.Set_Caption(QRTGridResultRow, QRTBlank);
    aGrid.Set_Value(QRTGridResultRow, QRTBlank);
    aGrid.Set_Color(QRTGridResultRow, LynMechColor_Grey);
}

bool ShowQRTRigPointPosition(TLynMechGrid& aGrid, const TLynQRTMechRec& aRec, double aFlexaPosition,
                             int32_t aLWBPosition)
{
    // The two light-weight bumper types are tested first and win over the Flexa mode. When neither
    // applies, the row is left untouched.
    if (aRec.BumperTopType == hwqrk_LWBfront || aRec.BumperTopType == hwqrk_LWBrear) {
        aGrid.Set_Caption(QRTGridResultRow, ResStr(MechPageStr::SLWBHorizOffset));
        aGrid.Set_Value(QRTGridResultRow, Format(ResStr(MechPageStr::SLWBPosition), {aLWBPosition}));
        aGrid.Set_Color(QRTGridResultRow, LynMechColor_Grey);
        return true;
    }
    if (aRec.RiggingMode != hwqrt_FlexaBumper) return false;
    const double p = aFlexaPosition;
    // to the nearest half step, halves away from zero, within the bumper's holes
    const double shown = std::clamp(std::round(p * 2) / 2, -2.0, 10.0);
    aGrid.Set_Caption(QRTGridResultRow, ResStr(MechPageStr::SQRTRigPointPosition));
    aGrid.Set_Value(QRTGridResultRow, ZahlToStrFixed(shown, 1));
    // The colour follows the exact position, not the rounded and limited one: 11 shows 10.0 in
    // grey, 11.8 shows 10.0 as a warning, and 12.5 shows 10.0 as an error.
    const uint32_t color = p >= -1.5 && p <= 11.5 ? LynMechColor_Grey
                           : p >= -2 && p <= 12   ? LynMechColor_Warning
                                                  : LynMechColor_Error;
    aGrid.Set_Color(QRTGridResultRow, color);
    return true;
}

bool ShowQRTBumperHoleRow(TLynMechGrid& aGrid, int32_t aBumperMode, const THWLBumpK28HoleRec& aHole)
{
    // The index limits keep the letter below within A to Q: 1 gives A, 3 gives C and 17 gives Q.
    // On false the row keeps what it showed.
    if ((aBumperMode != 18 && aBumperMode != 20) || aHole.HoleIndex < 1 || aHole.HoleIndex > 17) return false;
    QString text = ResStr(MechPageStr::SHole) + QChar(QLatin1Char(char('A' + aHole.HoleIndex - 1)));
    // A deviation of up to 0.01 in either direction counts as none and is not mentioned.
    if (std::fabs(aHole.DeltaAngle) > 0.01)
        text += ResStr(MechPageStr::SHoleDiff) + ZahlToStrFixed(aHole.DeltaAngle, 1) + QChar(0x00B0);
    aGrid.Set_Caption(QRTGridResultRow, ResStr(MechPageStr::SQRTRigPointPosition));
    aGrid.Set_Value(QRTGridResultRow, text);
    aGrid.Set_Color(QRTGridResultRow, aHole.HoleOK ? LynMechColor_Grey : LynMechColor_Error);
    return true;
}
