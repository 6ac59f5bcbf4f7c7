/*
 * Maps a system's data to table cells and back, with the column number choosing the field, unit
 * and limits. Nothing is kept between calls, so every function reads the system afresh. Typed text
 * is meant to pass PosCellEditable and PosCellCheck before its number reaches PosCellApplyValue,
 * which tests no range itself. Cells give the delay time in milliseconds while the system and its
 * product hold seconds, so each function that touches that column converts.
 */
#include "KP_SpeakerPosGrid.h"

#include "App_ResStr.h"
#include "KP_Common.h"
#include "KP_Groups.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "Platform/SysUtils.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <cmath>

namespace {

/// The widest range of the columns without one of their product.
constexpr double PosGridLimit = 1000000;

QString Number(double aValue) { return ZahlToStrDigits(aValue, 2, false); }

// Exact equality without a tolerance: a stored 1.234 is shown as 1.23, and applying 1.23 counts as
// a change.
bool Same(double a, double b) { return a == b; }

} // namespace

TKPParamChangeTypes PosColumnChangeType(int32_t aColumn)
{
    switch (aColumn) {
    case pgc_Name: return pfc_Name;
    case pgc_X:
    case pgc_Y:
    case pgc_Z: return pfc_Position;
    case pgc_HorAngle:
    case pgc_VertAngle: return pfc_Rotation;
    case pgc_Attenuation:
    case pgc_DelayTime:
    case pgc_DelayDistance:
    case pgc_Mute: return pfc_Electronics;
    case pgc_Zone: return pfc_SpeakerInGroup;
    default: return pfc_None;
    }
}

int32_t PosGridOtherDelayColumn(TKPDelaySpecTypes aInput)
{
    // Every input type other than dsp_Distance makes the distance the derived column.
    return aInput == dsp_Distance ? pgc_DelayTime : pgc_DelayDistance;
}

bool PosCellEditable(const TKPSystemBase& aSystem, int32_t aColumn, TKPDelaySpecTypes aInput)
{
    if (!SystemChangeAllowed()) return false;
    switch (aColumn) {
    case pgc_Index: return false;
    case pgc_VertAngle: return !aSystem.Get_FixedVerticalAngle();
    case pgc_DelayTime:
    case pgc_DelayDistance: return aColumn != PosGridOtherDelayColumn(aInput);
    // The bounds refuse column numbers outside the table. Mute and zone count as editable here
    // although PosCellApplyValue does not write them.
    default: return aColumn > pgc_Index && aColumn <= pgc_Zone;
    }
}

TKPElectronicsRec PosGridElectronics(const TKPSystemBase& aSystem, TKPDelaySpecTypes aInput)
{
    // The conversion works on this copy, so showing a cell leaves the stored delay values alone.
    TKPElectronicsRec e = aSystem.Get_Electronics();
    ConvertDelaySpec(aInput, e.DelaySpecType, e.DelayTime, e.DelayDistance);
    return e;
}

QString PosCellText(const TKPSystemBase& aSystem, int32_t aRow, int32_t aColumn, TKPDelaySpecTypes aInput,
                    const TKPGroupSpeakersList* aZones)
{
    const TKPPosRec pos = aSystem.Get_Position();
    switch (aColumn) {
    // Rows count from 0, so row 0 reads "1-" followed by the short product name.
    case pgc_Index: return Format(QStringLiteral("%d-%s"), {aRow + 1, aSystem.Get_ProtypeName_Short()});
    case pgc_Name: return aSystem.Get_NameStr();
    case pgc_X: return Number(pos.P.x);
    case pgc_Y: return Number(pos.P.y);
    case pgc_Z: return Number(pos.P.z);
    case pgc_HorAngle: return Number(pos.A.b);
    case pgc_VertAngle: return Number(pos.A.a);
    case pgc_Attenuation: return Number(aSystem.Get_Electronics().Attenuation);
    // Seconds become milliseconds: 0.025 is shown as 25.
    case pgc_DelayTime: return Number(PosGridElectronics(aSystem, aInput).DelayTime * 1000);
    case pgc_DelayDistance: return Number(PosGridElectronics(aSystem, aInput).DelayDistance);
    case pgc_Zone: return aZones ? aZones->SpeakerToGroupStr(&aSystem) : QString();
    default: return QString();
    }
}

QString PosCellCheck(const TKPSystemBase& aSystem, int32_t aColumn, const QString& aText)
{
    const TKPParamChangeTypes kind = PosColumnChangeType(aColumn);
    // Name, zone and index columns carry no number, so any text passes here.
    if (kind != pfc_Position && kind != pfc_Rotation && kind != pfc_Electronics) return QString();
    // Mute reports an electronics change but has no numeric value to parse.
    if (aColumn == pgc_Mute) return QString();
    double v = 0;
    // The finite test must come before the ranges: a NaN compares false with both bounds and would
    // slip through them.
    if (!TryStrToZahl(aText.trimmed(), v) || !std::isfinite(v))
        return Format(ResStr(WStr::SNotAFloat), {aText.trimmed()});
    const TKPPrototype* proto = aSystem.Get_Prototype_Base();
    switch (aColumn) {
    case pgc_VertAngle:
        // Without a prototype there are no product limits, and any finite number is accepted.
        if (proto != nullptr) {
            const TMinMaxRec r = proto->Get_MaxAngle_Vert();
            if (v < r.min || v > r.max)
                return Format(ResStr(AppStr::SPosVertAngleRange),
                              {AngleToStr(r.min) + QStringLiteral("...") + AngleToStr(r.max)});
        }
        break;
    case pgc_Attenuation:
        if (proto != nullptr) {
            const TMinMaxRec r = proto->Get_ElecSettings().Attenuation;
            if (v < r.min || v > r.max) return Format(ResStr(AppStr::SPosAttenuationRange), {r.min, r.max});
        }
        break;
    case pgc_DelayTime:
        if (proto != nullptr) {
            const TMinMaxRec r = proto->Get_ElecSettings().DelayTime;
            // The limits are in seconds, so a typed 25 is compared as 0.025; the message turns the
            // limits back into milliseconds.
            const double s = v / 1000;
            if (s < r.min || s > r.max)
                return Format(ResStr(AppStr::SPosDelayTimeRange), {r.min * 1000, r.max * 1000});
        }
        break;
    case pgc_DelayDistance:
        // Only the lower bound is tested; the upper limit of PosCellSpinRange is not applied to
        // typed text.
        if (v < 0) return ResStr(AppStr::SPosDelayDistanceNegative);
        break;
    // Coordinates and the horizontal angle need only be finite numbers.
    default: break;
    }
    return QString();
}

bool PosCellApplyValue(TKPSystemBase& aSystem, int32_t aColumn, double aValue, bool aCompare)
{
    const TKPParamChangeTypes kind = PosColumnChangeType(aColumn);
    if (kind == pfc_Position || kind == pfc_Rotation) {
        TKPPosRec pos = aSystem.Get_Position();
        // Points into the local copy, so the system stays untouched until Set_Position. The kind
        // test above leaves five columns, which makes the last branch the vertical angle.
        double* field = aColumn == pgc_X   ? &pos.P.x
                        : aColumn == pgc_Y ? &pos.P.y
                        : aColumn == pgc_Z ? &pos.P.z
                        : aColumn == pgc_HorAngle ? &pos.A.b
                                                  : &pos.A.a;
        if (aCompare && Same(*field, aValue)) return false;
        *field = aValue;
        // The whole record is stored before Setup runs, and the edited system ends up selected.
        // The electronics branch below does neither of these two steps.
        aSystem.Set_Position(pos);
        aSystem.Setup(false);
        aSystem.Set_IsSelected(true);
        return true;
    }
    // Relies on the enum order: attenuation, delay time and delay distance are adjacent. Other
    // columns leave the system unchanged, and the default case below can only be the distance.
    if (aColumn < pgc_Attenuation || aColumn > pgc_DelayDistance) return false;
    TKPElectronicsRec e = aSystem.Get_Electronics();
    switch (aColumn) {
    case pgc_Attenuation:
        if (aCompare && Same(e.Attenuation, aValue)) return false;
        e.Attenuation = aValue;
        break;
    case pgc_DelayTime:
        // Compares in seconds with the same division that stores the value, so entering 25 twice
        // matches exactly the second time.
        if (aCompare && Same(e.DelayTime, aValue / 1000)) return false;
        e.DelayTime = aValue / 1000;
        // Both delay values are stored together so that they stay in step; mode 0 derives the
        // distance from the time, mode 1 below the time from the distance.
        e.DelayDistance = DelayTimeDistance(0, e.DelayTime);
        break;
    default:
        if (aCompare && Same(e.DelayDistance, aValue)) return false;
        e.DelayDistance = aValue;
        e.DelayTime = DelayTimeDistance(1, e.DelayDistance);
        break;
    }
    aSystem.Set_Electronics(e);
    return true;
}

TMinMaxRec PosCellSpinRange(const TKPSystemBase& aSystem, int32_t aColumn)
{
    const TKPPrototype* proto = aSystem.Get_Prototype_Base();
    switch (aColumn) {
    case pgc_VertAngle:
        if (proto != nullptr) return proto->Get_MaxAngle_Vert();
        break;
    case pgc_Attenuation:
        if (proto != nullptr) return proto->Get_ElecSettings().Attenuation;
        break;
    case pgc_DelayTime:
        if (proto != nullptr) {
            const TMinMaxRec r = proto->Get_ElecSettings().DelayTime;
            // Scaled to the cell's unit: a product range of 0 to 0.5 seconds gives 0 to 500.
            return {r.min * 1000, r.max * 1000};
        }
        break;
    // Starts at 0 because PosCellCheck refuses negative distances.
    case pgc_DelayDistance: return {0, PosGridLimit};
    default: break;
    }
    // Also reached by the product-bound columns when the system has no prototype.
    return {-PosGridLimit, PosGridLimit};
}

double PosCellSpinStep(int32_t aColumn)
{
    // Lengths step by a tenth of the current unit; angles, decibels and milliseconds by whole
    // numbers.
    return aColumn == pgc_X || aColumn == pgc_Y || aColumn == pgc_Z || aColumn == pgc_DelayDistance ? 0.1 : 1;
}
