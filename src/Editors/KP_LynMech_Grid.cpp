/*
 * Keeps a two-column settings table for a mechanical record, apart from the control that shows it.
 * The record's SupportType picks the branch, and the row numbers are the shared contract: a row
 * has to mean the same in set-up, filling, reading, editing and checking. SetupLynMechSettingsGrid
 * comes first, because it creates the rows and writes to missing rows are dropped.
 * FillLynMechSettingsGrid then turns the record into texts, and ReadLynMechSettingsGrid parses
 * those texts back. The result functions later overwrite single cells with calculated values.
 */
#include "KP_LynMech_Grid.h"

#include "Editors_ResStr.h"
#include "KP_Common.h"
#include "KP_Utils.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"

#include <cmath>

namespace {

// A single space, not an empty text. Spacer rows carry it, and ValidateLynMechCell returns it to
// refuse a wrong column, since an empty text there means accepted.
const QString Blank = QStringLiteral(" ");

QString Str(const char* s) { return ResStr(s); }

QStringList WindChoices() { return {WindTypeStr(hww_None), WindTypeStr(hww_front), WindTypeStr(hww_rear)}; }

QStringList SecChoices(bool aFromTop)
{
    QStringList l{SecTypeStr(hws_Not), SecTypeStr(hws_FromBottom)};
    if (aFromTop) l << SecTypeStr(hws_FromTop);
    return l;
}

// Casts 0 to n - 1 to E, so the enum has to count up from 0 without gaps. Each call states n by
// hand: with n = 3 the list holds the texts of values 0, 1 and 2, and a value added to the enum
// stays out until n is raised.
template <typename E, typename F>
QStringList EnumChoices(int n, F aText)
{
    QStringList l;
    for (int i = 0; i < n; ++i) l << aText(E(i));
    return l;
}

bool IsK(THWMechSupportTypes t) { return t == hms_LynK6 || t == hms_LynK10 || t == hms_LynK12; }

bool IsR12FixedRigid(const TLynClassicMechRec& r)
{
    return r.LynR12ConfigType == hw12c_FixedRigid || r.LynR12ConfigType == hw12c_FixedRigid_ST;
}

// The three settings of a K family: texts, choices and reading back.
QString KConfigStr(const TLynClassicMechRec& r)
{
    // The default branch stands for hms_LynK12. The K helpers are called only from branches for
    // the three K types, so no other type arrives here.
    switch (r.SupportType) {
    case hms_LynK6: return LynK6ConfigStr(r.LynK6ConfigType);
    case hms_LynK10: return LynK10ConfigStr(r.LynK10ConfigType);
    default: return LynK12ConfigStr(r.LynK12ConfigType);
    }
}
QString KBumperStr(const TLynClassicMechRec& r)
{
    switch (r.SupportType) {
    case hms_LynK6: return LynK6BumperStr(r.LynK6BumperType);
    case hms_LynK10: return LynK10BumperStr(r.LynK10BumperType);
    default: return LynK12BumperStr(r.LynK12BumperType);
    }
}
QString KExtStr(const TLynClassicMechRec& r)
{
    switch (r.SupportType) {
    case hms_LynK6: return LynK6ExtStr(r.LynK6ExtType);
    case hms_LynK10: return LynK10ExtStr(r.LynK10ExtType);
    default: return LynK12ExtStr(r.LynK12ExtType);
    }
}
QStringList KChoices(THWMechSupportTypes t, int aRow)
{
    switch (t) {
    case hms_LynK6:
        if (aRow == 0) return EnumChoices<THWLynK6ConfigTypes>(2, LynK6ConfigStr);
        if (aRow == 1) return EnumChoices<THWLynK6BumperTypes>(2, LynK6BumperStr);
        return EnumChoices<THWLynK6ExtTypes>(3, LynK6ExtStr);
    case hms_LynK10:
        if (aRow == 0) return EnumChoices<THWLynK10ConfigTypes>(2, LynK10ConfigStr);
        if (aRow == 1) return EnumChoices<THWLynK10BumperTypes>(2, LynK10BumperStr);
        return EnumChoices<THWLynK10ExtTypes>(3, LynK10ExtStr);
    default:
        if (aRow == 0) return EnumChoices<THWLynK12ConfigTypes>(2, LynK12ConfigStr);
        if (aRow == 1) return EnumChoices<THWLynK12BumperTypes>(2, LynK12BumperStr);
        return EnumChoices<THWLynK12ExtTypes>(3, LynK12ExtStr);
    }
}
void ReadK(const TLynMechGrid& g, TLynClassicMechRec& r)
{
    switch (r.SupportType) {
    case hms_LynK6:
        r.LynK6ConfigType = LynK6ConfigFromStr(g.Value(0));
        r.LynK6BumperType = LynK6BumperFromStr(g.Value(1));
        r.LynK6ExtType = LynK6ExtFromStr(g.Value(2));
        break;
    case hms_LynK10:
        r.LynK10ConfigType = LynK10ConfigFromStr(g.Value(0));
        r.LynK10BumperType = LynK10BumperFromStr(g.Value(1));
        r.LynK10ExtType = LynK10ExtFromStr(g.Value(2));
        break;
    default:
        r.LynK12ConfigType = LynK12ConfigFromStr(g.Value(0));
        r.LynK12BumperType = LynK12BumperFromStr(g.Value(1));
        r.LynK12ExtType = LynK12ExtFromStr(g.Value(2));
        break;
    }
}

QString BridleStr(double aMetres, int aDecimals) { return ZahlToStrFixed(SmallLengthFromSI(aMetres), aDecimals); }

bool Contains(std::initializer_list<int32_t> aRows, int32_t aRow)
{
    for (int32_t r : aRows)
        if (r == aRow) return true;
    return false;
}

} // namespace

// ================================================================ the model

QString TLynMechGrid::Value(int32_t aRow) const
{
    // The range test comes before the cast, since a negative row would become a huge size_t index.
    // The setters test the same way and drop a write outside the rows without notice.
    return aRow >= 0 && aRow < RowCount() ? Rows[size_t(aRow)].Value : QString();
}

void TLynMechGrid::Set_Value(int32_t aRow, const QString& aText)
{
    if (aRow >= 0 && aRow < RowCount()) Rows[size_t(aRow)].Value = aText;
}

void TLynMechGrid::Set_Caption(int32_t aRow, const QString& aText)
{
    if (aRow >= 0 && aRow < RowCount()) Rows[size_t(aRow)].Caption = aText;
}

void TLynMechGrid::Set_Color(int32_t aRow, uint32_t aColor)
{
    if (aRow >= 0 && aRow < RowCount()) Rows[size_t(aRow)].Color = aColor;
}

QString LynR12AngleCellStr(THWLynR12AngleTypes aType) { return LynR12AngleStr(aType) + QChar(0x00B0); }

THWLynR12AngleTypes LynR12AngleFromCellStr(const QString& aText)
{
    QString s = aText;
    if (s.endsWith(QChar(0x00B0))) s.chop(1);
    return LynR12AngleFromStr(s);
}

// LynE asks IsLynE_OneMotor, R12 compares its configuration, and the other families give false, K
// included: ShowLynKHoleResult gets that answer as an argument instead.
bool HasLynSingleRigPoint(const TLynClassicMechRec& aRec)
{
    if (aRec.SupportType == hms_LynE) return IsLynE_OneMotor(aRec);
    if (aRec.SupportType == hms_LynR12) return aRec.LynR12ConfigType == hw12c_Rig1;
    return false;
}

// ================================================================ set-up

void SetupLynMechSettingsGrid(TLynMechGrid& aGrid, const TLynClassicMechRec& aRec)
{
    using namespace MechPageStr;
    // Replaces all rows, so no text or colour of the former family survives. The K types need nine
    // rows, as their securing type sits in row 8; the others get eight, of which LynR captions
    // only 0 to 4.
    aGrid.Rows.assign(IsK(aRec.SupportType) ? 9 : 8, TLynMechGridRow{});
    // LynGridCanEdit refuses each row while IsCalculating is set, so a set-up at that time starts
    // all grey. The row helpers called further down then repaint some cells by their own rules.
    for (int32_t r = 0; r < aGrid.RowCount(); ++r)
        aGrid.Set_Color(r, LynGridCanEdit(r, 1, aRec) ? LynMechColor_Edit : LynMechColor_Grey);
    auto cap = [&](int32_t r, const char* s) { aGrid.Set_Caption(r, s[0] == ' ' && s[1] == 0 ? Blank : Str(s)); };
    switch (aRec.SupportType) {
    case hms_LynR:
        cap(0, SRiggingMode); cap(1, SWindType); cap(2, " "); cap(3, SClusterSecured); cap(4, SQtySubQB12);
        aGrid.Set_Value(2, Blank);
        break;
    case hms_LynE:
        // Rows without a caption here, such as row 1, get theirs from the row helper, because
        // their meaning depends on the configuration.
        cap(0, SRiggingTop); cap(2, SRiggingBottom); cap(3, SChainLeverHoist); cap(4, SWindType); cap(5, " ");
        cap(6, SClusterSecured);
        aGrid.Set_Value(5, Blank);
        ShowLynEBridleRows(aGrid, aRec, false);
        break;
    case hms_LynU:
        cap(0, SRiggingMode); cap(1, SWindType); cap(2, " "); cap(3, SClusterSecured);
        aGrid.Set_Value(2, Blank);
        aGrid.Set_Value(3, Str(SNoSecuring));
        break;
    case hms_LynR12:
        cap(0, SRiggingMode); cap(4, SWindType); cap(5, " "); cap(6, SClusterSecured);
        aGrid.Set_Value(5, Blank);
        ShowLynR12RigRows(aGrid, aRec);
        break;
    case hms_LynK6:
    case hms_LynK10:
    case hms_LynK12:
        cap(0, SRiggingMode); cap(1, SBumperType); cap(2, SExtensionBar); cap(3, SRigPointPosition);
        cap(4, SActualBumperAngle); cap(5, SBumperAngleError); cap(6, SWindType); cap(7, " ");
        cap(8, SClusterSecured);
        aGrid.Set_Value(7, Blank);
        break;
    default:
        break;
    }
}

// Switches rows 1 and 6 between one motor and the other case without a new set-up. With one motor
// the bridle length opens and the securing type is fixed to from bottom, which matches the rows
// LynGridCanEdit allows. Otherwise row 6 gets only its colour back; its text has to come from
// FillLynMechSettingsGrid.
void ShowLynEBridleRows(TLynMechGrid& aGrid, const TLynClassicMechRec& aRec, bool aWriteLength)
{
    using namespace MechPageStr;
    if (IsLynE_OneMotor(aRec)) {
        if (aWriteLength) aGrid.Set_Value(1, BridleStr(aRec.LynEBridleLength, 2));
        aGrid.Set_Caption(1, Format(Str(SFrontLegBridle), {LengthUnitSymbol(true)}));
        aGrid.Set_Color(1, LynMechColor_Edit);
        aGrid.Set_Value(6, SecTypeStr(hws_FromBottom));
        aGrid.Set_Color(6, LynMechColor_Grey);
    } else {
        aGrid.Set_Caption(1, Str(SNoBridle));
        aGrid.Set_Value(1, QString());
        aGrid.Set_Color(1, LynMechColor_Grey);
        aGrid.Set_Color(3, LynMechColor_Edit);
        aGrid.Set_Color(6, LynMechColor_Edit);
    }
}

void ShowLynR12RigRows(TLynMechGrid& aGrid, const TLynClassicMechRec& aRec)
{
    using namespace MechPageStr;
    // Grey comes first, so that no cell stays white from a fixed configuration or coloured by a
    // hole result. The fixed configurations then whiten the cells they leave open.
    for (int32_t r = 1; r <= 3; ++r) aGrid.Set_Color(r, LynMechColor_Grey);
    switch (aRec.LynR12ConfigType) {
    case hw12c_Rig2:
        aGrid.Set_Caption(1, Str(SRearRigPoint));
        aGrid.Set_Value(1, Format(Str(SHoleNumber), {-17}));
        aGrid.Set_Caption(2, Str(SFrontRigPoint));
        aGrid.Set_Value(2, Format(Str(SHoleNumber), {17}));
        aGrid.Set_Caption(3, QString());
        aGrid.Set_Value(3, QString());
        break;
    // These three cells are results and stay empty until ShowLynR12HoleResult writes the hole
    // number, the angle and its error.
    case hw12c_Rig1:
        aGrid.Set_Caption(1, Str(SRigPointPosition));
        aGrid.Set_Caption(2, Str(SActualBumperAngle));
        aGrid.Set_Caption(3, Str(SBumperAngleError));
        for (int32_t r = 1; r <= 3; ++r) aGrid.Set_Value(r, QString());
        break;
    // Only captions and colours change here. The texts of rows 1 and 2 come from the record
    // through FillLynMechSettingsGrid, and row 3 is written by ShowLynR12FixedResult.
    case hw12c_FixedRigid:
    case hw12c_FixedRigid_ST:
        aGrid.Set_Caption(1, Str(SBumperTo1stCab));
        aGrid.Set_Caption(2, Str(SBumpTo1stCabDir));
        aGrid.Set_Caption(3, Str(SBumperAngle));
        aGrid.Set_Color(1, LynMechColor_Edit);
        aGrid.Set_Color(2, LynMechColor_Edit);
        break;
    case hw12c_FixedCable:
        aGrid.Set_Caption(1, Str(SBumperTo1stCab));
        aGrid.Set_Value(1, LynR12AngleCellStr(hw12a_0));
        aGrid.Set_Caption(2, Str(SBumpTo1stCabDir));
        aGrid.Set_Caption(3, QString());
        aGrid.Set_Value(3, QString());
        aGrid.Set_Color(2, LynMechColor_Edit);
        break;
    }
}

// The count wins over the configuration: with LynRNumQB12 = 3 any configuration becomes
// hwlr_ClusterPlusQB, with 0 only that one falls back to hwlr_ClusterOnly and the others stay.
// Record and row 0 change together, so the shown text follows the stored type.
void SyncLynRConfigWithQB12(TLynMechGrid& aGrid, TLynClassicMechRec& aRec)
{
    if (aRec.LynRNumQB12 > 0) aRec.LynRConfigType = hwlr_ClusterPlusQB;
    else if (aRec.LynRConfigType == hwlr_ClusterPlusQB) aRec.LynRConfigType = hwlr_ClusterOnly;
    aGrid.Set_Value(0, LynRConfigStr(aRec.LynRConfigType));
}

// ================================================================ values

void FillLynMechSettingsGrid(TLynMechGrid& aGrid, TLynClassicMechRec& aRec)
{
    switch (aRec.SupportType) {
    case hms_LynR:
        SyncLynRConfigWithQB12(aGrid, aRec);
        aGrid.Set_Value(1, WindTypeStr(aRec.WindType));
        aGrid.Set_Value(2, Blank);
        aGrid.Set_Value(3, SecTypeStr(aRec.SecType));
        aGrid.Set_Value(4, QString::number(aRec.LynRNumQB12));
        break;
    case hms_LynE:
        aGrid.Set_Value(0, LynEBumperTopStr(aRec.LynEBumperTopType));
        aGrid.Set_Value(2, LynEBumperBottomStr(aRec.LynEBumperBottomType));
        aGrid.Set_Value(3, LynELeverStr(aRec.LynELeverType));
        aGrid.Set_Value(4, WindTypeStr(aRec.WindType));
        aGrid.Set_Value(5, Blank);
        // With one motor the cell shows from bottom whatever SecType holds. The record takes that
        // value over only in ReadLynMechSettingsGrid.
        if (IsLynE_OneMotor(aRec)) {
            aGrid.Set_Value(1, BridleStr(aRec.LynEBridleLength, 1));
            aGrid.Set_Value(6, SecTypeStr(hws_FromBottom));
        } else {
            aGrid.Set_Value(6, SecTypeStr(aRec.SecType));
        }
        break;
    case hms_LynU:
        aGrid.Set_Value(0, LynUConfigStr(aRec.LynUConfigType));
        aGrid.Set_Value(1, WindTypeStr(aRec.WindType));
        aGrid.Set_Value(2, Blank);
        aGrid.Set_Value(3, ResStr(MechPageStr::SNoSecuring));
        break;
    case hms_LynR12:
        aGrid.Set_Value(0, LynR12ConfigStr(aRec.LynR12ConfigType));
        switch (aRec.LynR12ConfigType) {
        case hw12c_Rig1:
            for (int32_t r = 1; r <= 3; ++r) aGrid.Set_Value(r, QString());
            break;
        case hw12c_FixedRigid:
        case hw12c_FixedRigid_ST:
            aGrid.Set_Value(1, LynR12AngleCellStr(aRec.LynR12FiBump2Top));
            aGrid.Set_Value(2, LynR12AngleDirStr(aRec.LynR12FiBump2TopDir));
            aGrid.Set_Value(3, QString());
            break;
        case hw12c_FixedCable:
            aGrid.Set_Value(1, LynR12AngleCellStr(hw12a_0));
            aGrid.Set_Value(2, LynR12AngleDirStr(aRec.LynR12FiBump2TopDir));
            aGrid.Set_Value(3, QString());
            break;
        // Nothing to fill: ShowLynR12RigRows writes these cells as constants, so it has to run
        // after a change to this configuration.
        case hw12c_Rig2:
            break;
        }
        aGrid.Set_Value(4, WindTypeStr(aRec.WindType));
        aGrid.Set_Value(5, Blank);
        aGrid.Set_Value(6, SecTypeStr(aRec.SecType));
        break;
    case hms_LynK6:
    case hms_LynK10:
    case hms_LynK12:
        aGrid.Set_Value(0, KConfigStr(aRec));
        aGrid.Set_Value(1, KBumperStr(aRec));
        aGrid.Set_Value(2, KExtStr(aRec));
        // Drops the old results, so that a changed setting does not stand beside a stale angle.
        // ShowLynKHoleResult writes them again.
        for (int32_t r = 3; r <= 5; ++r) aGrid.Set_Value(r, Blank);
        aGrid.Set_Value(6, WindTypeStr(aRec.WindType));
        aGrid.Set_Value(7, Blank);
        aGrid.Set_Value(8, SecTypeStr(aRec.SecType));
        break;
    default:
        break;
    }
}

// Each row number and FromStr call has to mirror its partner in FillLynMechSettingsGrid; a row
// moved in one place alone would be parsed as another setting. The family comes from aRec and not
// from the grid, so both have to belong together.
void ReadLynMechSettingsGrid(const TLynMechGrid& aGrid, TLynClassicMechRec& aRec)
{
    switch (aRec.SupportType) {
    case hms_LynR: {
        aRec.LynRConfigType = LynRConfigFromStr(aGrid.Value(0));
        aRec.WindType = WindTypeFromStr(aGrid.Value(1));
        aRec.SecType = SecTypeFromStr(aGrid.Value(3));
        bool ok = false;
        const int n = aGrid.Value(4).trimmed().toInt(&ok);
        aRec.LynRNumQB12 = ok ? n : 0;
        break;
    }
    case hms_LynE:
        aRec.LynEBumperTopType = LynEBumperTopFromStr(aGrid.Value(0));
        aRec.LynEBumperBottomType = LynEBumperBottomFromStr(aGrid.Value(2));
        aRec.LynELeverType = LynELeverFromStr(aGrid.Value(3));
        aRec.WindType = WindTypeFromStr(aGrid.Value(4));
        // Asked only after the bumper and lever fields are stored, so the answer fits the new
        // choices. With one motor the length goes from the display unit back to SI, a text that is
        // no finite number counts as 0, and row 6 is not read.
        if (IsLynE_OneMotor(aRec)) {
            double v = 0;
            if (!TryStrToZahl(aGrid.Value(1), v) || !std::isfinite(v)) v = 0;
            aRec.LynEBridleLength = SmallLengthToSI(v);
            aRec.SecType = hws_FromBottom;
        } else {
            aRec.SecType = SecTypeFromStr(aGrid.Value(6));
        }
        break;
    case hms_LynU:
        aRec.LynUConfigType = LynUConfigFromStr(aGrid.Value(0));
        aRec.WindType = WindTypeFromStr(aGrid.Value(1));
        break;
    case hms_LynR12:
        aRec.LynR12ConfigType = LynR12ConfigFromStr(aGrid.Value(0));
        aRec.WindType = WindTypeFromStr(aGrid.Value(4));
        aRec.SecType = SecTypeFromStr(aGrid.Value(6));
        // The configuration just read decides which cells are settings. For a fixed cable row 1
        // shows a constant, so only the direction is read and the stored angle survives. With one
        // or two rig points rows 1 to 3 are skipped.
        if (IsR12FixedRigid(aRec)) aRec.LynR12FiBump2Top = LynR12AngleFromCellStr(aGrid.Value(1));
        if (IsR12FixedRigid(aRec) || aRec.LynR12ConfigType == hw12c_FixedCable)
            aRec.LynR12FiBump2TopDir = LynR12AngleDirFromStr(aGrid.Value(2));
        break;
    case hms_LynK6:
    case hms_LynK10:
    case hms_LynK12:
        ReadK(aGrid, aRec);
        aRec.WindType = WindTypeFromStr(aGrid.Value(6));
        aRec.SecType = SecTypeFromStr(aGrid.Value(8));
        break;
    default:
        break;
    }
}

// ================================================================ editing

bool LynGridCanEdit(int32_t aRow, int32_t aColumn, const TLynClassicMechRec& aRec)
{
    if (aColumn != 1 || IsCalculating) return false;
    switch (aRec.SupportType) {
    case hms_LynR: return aRow >= 0 && aRow <= 4;
    case hms_LynE:
        // Rows 1 and 6 take turns: the bridle length is open with one motor, the securing type
        // otherwise. Row 5 is the spacer; the spacers of the other families count as editable too
        // and so get the white colour.
        return IsLynE_OneMotor(aRec) ? Contains({0, 1, 3, 4, 5}, aRow) : Contains({0, 3, 4, 5, 6}, aRow);
    case hms_LynU: return aRow >= 0 && aRow <= 2;
    case hms_LynR12:
        switch (aRec.LynR12ConfigType) {
        case hw12c_Rig2:
        case hw12c_Rig1: return Contains({0, 4, 5, 6}, aRow);
        case hw12c_FixedRigid: return Contains({0, 1, 2, 4, 5, 6}, aRow);
        case hw12c_FixedCable: return Contains({0, 2, 4, 5, 6}, aRow);
        // Row 0 is left out, so this configuration cannot be switched to another one in the grid.
        case hw12c_FixedRigid_ST: return Contains({1, 2, 4, 5, 6}, aRow);
        }
        return false;
    case hms_LynK6:
    case hms_LynK10:
    case hms_LynK12: return Contains({0, 1, 2, 6, 7, 8}, aRow);
    default: return false;
    }
}

// Does not ask LynGridCanEdit, so a list can come back for a locked cell: row 2 of R12 offers the
// directions in each configuration. Spacer rows match no branch and keep the default lme_Text.
TLynMechEditor LynGridEditorChoices(int32_t aRow, const TLynClassicMechRec& aRec)
{
    TLynMechEditor e;
    auto combo = [&e](const QStringList& l) {
        e.Kind = lme_Combo;
        e.Choices = l;
    };
    switch (aRec.SupportType) {
    case hms_LynR:
        if (aRow == 0) combo(EnumChoices<THWLynRConfigTypes>(4, LynRConfigStr));
        else if (aRow == 1) combo(WindChoices());
        else if (aRow == 3) combo(SecChoices(true));
        else if (aRow == 4) e = {lme_Spin, {}, double(LynRQB12Min), double(LynRQB12Max), 1};
        break;
    case hms_LynE:
        if (aRow == 0) {
            QStringList l;
            // MixType narrows the list. The loop keeps the enum's order, and a value beyond the
            // first six would not be offered.
            const THWLynEBumperTopSet set = LynEBumperTopChoices(aRec.MixType);
            for (int i = 0; i < 6; ++i)
                if (set.Contains(THWLynEBumperTopTypes(i))) l << LynEBumperTopStr(THWLynEBumperTopTypes(i));
            combo(l);
        } else if (aRow == 1 && IsLynE_OneMotor(aRec)) {
            // The bounds are 0.5 m and 1.0 m in the display unit. ValidateLynMechCell checks
            // against the same metres, so the two places have to change together.
            e = {lme_FloatSpin, {}, SmallLengthFromSI(0.5), SmallLengthFromSI(1.0), 1};
        } else if (aRow == 3) {
            combo(EnumChoices<THWLynELeverTypes>(2, LynELeverStr));
        } else if (aRow == 4) {
            combo(WindChoices());
        } else if (aRow == 6) {
            combo(SecChoices(false));
        }
        break;
    case hms_LynU:
        if (aRow == 0) combo(EnumChoices<THWLynUConfigTypes>(4, LynUConfigStr));
        else if (aRow == 1) combo(WindChoices());
        break;
    case hms_LynR12:
        if (aRow == 0) {
            if (aRec.LynR12ConfigType == hw12c_FixedRigid_ST) combo({LynR12ConfigStr(hw12c_FixedRigid_ST)});
            else combo(EnumChoices<THWLynR12ConfigTypes>(4, LynR12ConfigStr));
        } else if (aRow == 1 && IsR12FixedRigid(aRec)) {
            combo(EnumChoices<THWLynR12AngleTypes>(6, LynR12AngleCellStr));
        } else if (aRow == 2) {
            combo(EnumChoices<THWLynR12AngleDirTypes>(2, LynR12AngleDirStr));
        } else if (aRow == 4) {
            combo(WindChoices());
        } else if (aRow == 6) {
            combo(SecChoices(false));
        }
        break;
    case hms_LynK6:
    case hms_LynK10:
    case hms_LynK12:
        if (aRow >= 0 && aRow <= 2) combo(KChoices(aRec.SupportType, aRow));
        else if (aRow == 6) combo(WindChoices());
        else if (aRow == 8) combo(SecChoices(false));
        break;
    default:
        break;
    }
    return e;
}

// Only the LynR count and the one-motor bridle length are checked and stored. Any other cell of
// column 1 is accepted and leaves aRec unchanged; its text reaches the record through
// ReadLynMechSettingsGrid.
QString ValidateLynMechCell(int32_t aRow, int32_t aColumn, const QString& aText, TLynClassicMechRec& aRec)
{
    if (aColumn != 1) return Blank;
    if (aRec.SupportType == hms_LynR && aRow == 4) {
        bool ok = false;
        // Whole numbers only: " 16 " passes after the trim, "17" is out of range and "2.5" does
        // not parse. Both refusals give the same message and keep the stored count.
        const int n = aText.trimmed().toInt(&ok);
        if (!ok || n < LynRQB12Min || n > LynRQB12Max)
            return Format(ResStr(MechPageStr::SQB12Range), {LynRQB12Min, LynRQB12Max});
        aRec.LynRNumQB12 = n;
    } else if (aRec.SupportType == hms_LynE && aRow == 1 && IsLynE_OneMotor(aRec)) {
        double v = 0;
        const bool ok = TryStrToZahl(aText, v) && std::isfinite(v);
        // The comparison runs in metres. An unreadable text gives 0 and is refused through ok,
        // while 1.0000000005 m lies within the tolerance and is stored unclamped.
        const double m = ok ? SmallLengthToSI(v) : 0;
        // a hair of rounding on the way through inches must not refuse a bound
        if (!ok || m < 0.5 - 1e-9 || m > 1.0 + 1e-9)
            return Format(ResStr(MechPageStr::SBridleRange),
                          {BridleStr(0.5, 1), BridleStr(1.0, 1), LengthUnitSymbol(true)});
        aRec.LynEBridleLength = m;
    }
    return QString();
}

// ================================================================ results

void ShowLynR12HoleResult(TLynMechGrid& aGrid, const TLynClassicMechRec& aRec, int32_t aHoleStatus,
                          int32_t aHoleNumber, double aActualAngle, double aAngleError)
{
    if (!HasLynSingleRigPoint(aRec)) return;
    // Status 0 is an error and 2 a warning, as in LynMechTabImage; any other value gives plain
    // grey. The three result cells share one colour.
    const uint32_t c =
        aHoleStatus == 0 ? LynMechColor_Error : (aHoleStatus == 2 ? LynMechColor_Warning : LynMechColor_Grey);
    for (int32_t r = 1; r <= 3; ++r) aGrid.Set_Color(r, c);
    aGrid.Set_Value(1, Format(ResStr(MechPageStr::SHoleNumber), {aHoleNumber}));
    aGrid.Set_Value(2, AngleToStr(aActualAngle));
    aGrid.Set_Value(3, AngleToStr(aAngleError));
}

void ShowLynR12FixedResult(TLynMechGrid& aGrid, const TLynClassicMechRec& aRec, double aBumperAngle)
{
    // Tests the configuration alone, so aRec has to be an R12 record. A rigid bumper gets its set
    // angle again and the calculated one in row 3; a cable only gets its constant back. The rig
    // point configurations stay untouched.
    if (IsR12FixedRigid(aRec)) {
        aGrid.Set_Value(1, LynR12AngleCellStr(aRec.LynR12FiBump2Top));
        aGrid.Set_Value(3, AngleToStr(aBumperAngle));
        aGrid.Set_Color(1, LynMechColor_Edit);
    } else if (aRec.LynR12ConfigType == hw12c_FixedCable) {
        aGrid.Set_Value(1, LynR12AngleCellStr(hw12a_0));
        aGrid.Set_Color(1, LynMechColor_Grey);
    }
}

void ShowLynKHoleResult(TLynMechGrid& aGrid, const QString& aHoleText, bool aOneRigPoint, double aBumperAngle,
                        double aAngleCorrection, bool aAngleAllowed)
{
    aGrid.Set_Value(3, aHoleText);
    // Without a single rig point no angle is shown, and blanks replace what an earlier result
    // left. A forbidden angle puts the same message in both rows, so neither number appears.
    if (aOneRigPoint) {
        const QString notAllowed = ResStr(MechPageStr::SAngleNotAllowed);
        aGrid.Set_Value(4, aAngleAllowed ? AngleToStr(aBumperAngle) : notAllowed);
        aGrid.Set_Value(5, aAngleAllowed ? AngleToStr(aAngleCorrection) : notAllowed);
    } else {
        aGrid.Set_Value(4, Blank);
        aGrid.Set_Value(5, Blank);
    }
}

// The images are not in status order, so a status cannot serve as the index: 2 gives image 3,
// while image 2 covers unknown values such as -1.
int32_t LynMechTabImage(int32_t aStatus)
{
    switch (aStatus) {
    case 1: return 0;
    case 0: return 1;
    case 2: return 3;
    default: return 2;
    }
}
