/*
 * Translates between an axis' range record and the controls of a range dialog, in both directions.
 * The setup and show procedures choose limits, units, spin behaviour and captions from the axis
 * type; the read procedures take the numbers back and, when shifting, move the opposite end too.
 * Everything lives in the arguments, so the caller has to keep record and controls in step, and
 * step and iso combos should be set up before a value is selected in them. The Sender argument
 * tells the read procedures which end the user changed.
 */
#include "XG_RangeForm_UtilsWidgets.h"

#include "W_Math0.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "WI_CtrlsWidgets.h"
#include "XG_ResStr.h"

#include "Platform/SysUtils.h"

#include <QDateTimeEdit>
#include <QLabel>

#include <cmath>

namespace {

constexpr double RangeEditLimit = 1e15;
// The smallest magnitude allowed on a logarithmic axis, which keeps zero out of the edits, as zero
// has no logarithm.
constexpr double RangeEditTiny = 1e-15;
constexpr double LevelEditLimit = 800;

/// The iso parameter that belongs to the combination of a linear-stepped or
/// logarithmic value axis and abscissa.
double& IsoGridParam(TIsoGridRec& Iso, TAxisTypes AxisType, TAxisTypes xAxisType)
{
    // A reference is returned so that ShowIsoEdit and ReadIsoEdit pick the field by the same rule;
    // a second copy of this choice could drift apart.
    if (IsAxisNonLog(AxisType)) return IsAxisNonLog(xAxisType) ? Iso.yLin_xLin : Iso.yLin_xLog;
    return IsAxisNonLog(xAxisType) ? Iso.yLog_xLin : Iso.yLog_xLog;
}

/// The extent of a range for the iso spin: the span on linear-stepped
/// axes, the decades on logarithmic ones.
double IsoExtent(const TMinMaxRec& R, TAxisTypes AxisType)
{
    // A range of 20 to 20000 counts as 19980 on a linear axis but as 3 decades on a logarithmic
    // one.
    return IsAxisNonLog(AxisType) ? R.max - R.min : RangeDecades(R);
}

enum TDateTimePart { dtp_Date, dtp_Time };

/// The date-time with its day (or its time of day) replaced by that of the
/// edit; false when the value has no date.
bool ReplaceDateTimePart(double& aValue, const QDateTimeEdit& aEdit, TDateTimePart aPart)
{
    // Reading the value as UTC keeps daylight saving changes from moving the day or the hour.
    const QDateTime old = DateTimeToQDateTime(aValue, Qt::UTC);
    if (!old.isValid()) return false;
    const QDate d = aPart == dtp_Date ? aEdit.date() : old.date();
    const QTime t = aPart == dtp_Time ? aEdit.time() : old.time();
    if (!d.isValid() || !t.isValid()) return false;
    aValue = QDateAndTimeToDateTime(d, t);
    return true;
}

void ShowDateTimePart(double aValue, QDateTimeEdit& aEdit, TDateTimePart aPart)
{
    // Changing an edit emits its change signals unless they are blocked, so a handler that reads
    // the edits may be entered again from here.
    const QDateTime dt = DateTimeToQDateTime(aValue, Qt::UTC);
    if (!dt.isValid()) return;
    if (aPart == dtp_Date)
        aEdit.setDate(dt.date());
    else
        aEdit.setTime(dt.time());
}

bool ReadDateTimeRangeEdits(TDateTimePart aPart, bool IsShifting, const QObject* Sender, QDateTimeEdit& EditMin,
                            QDateTimeEdit& EditMax, QWidget* ErrPanel, TMinMaxRec& Range)
{
    const TMinMaxRec old = Range;
    // The second end is not attempted if the first fails. Range may be half changed by then, which
    // is why the old copy is put back below.
    bool ok = ReplaceDateTimePart(Range.min, EditMin, aPart) && ReplaceDateTimePart(Range.max, EditMax, aPart);
    if (ok && IsShifting) {
        const double span = old.max - old.min;
        if (Sender == &EditMax) {
            Range.min = Range.max - span;
            ShowDateTimePart(Range.min, EditMin, aPart);
        } else if (Sender == &EditMin) {
            // The span is added to the full date-time. With 08:00 to 10:00, moving the minimum to
            // 23:00 puts the maximum at 01:00 on the next day, and the time edit shows just 01:00.
            Range.max = Range.min + span;
            ShowDateTimePart(Range.max, EditMax, aPart);
        }
    }
    ok = ok && IsValidRange(Range, dat_Date);
    if (!ok) {
        SetPanelText(ErrPanel, ResStr(XGStr::SPleaseCheckRange));
        Range = old;
    }
    return ok;
}

} // namespace

// ---------------------------------------------------------------- setting up

void SetupStepControls(TAxisTypes AxisType, QLabel* StepLabel, TKTCustomComboBox* StepCombo)
{
    if (StepCombo) {
        // Each offered kind is a bit at the position of its enum value. Linear and ratio axes get
        // an empty list because ShowStepEdit puts their step into the edit.
        TKTComboItems& items = StepCombo->Items();
        if (IsAxisLogPlain(AxisType))
            SetupStepLogTypeCombo((1u << gsl_Dec01) | (1u << gsl_Dec0125) | (1u << gsl_Dec10), items);
        else if (IsAxisOctave(AxisType))
            SetupStepLogTypeCombo((1u << gsl_oct1) | (1u << gsl_oct3) | (1u << gsl_oct6) | (1u << gsl_oct12) |
                                      (1u << gsl_oct24),
                                  items);
        else
            items.Clear();
    }
    if (StepLabel) {
        const char* caption = IsAxisRatio(AxisType)     ? XGStr::SStepLabelRatio
                              : IsAxisOctave(AxisType)  ? XGStr::SStepLabelIsoBand
                              : IsAxisLogPlain(AxisType) ? XGStr::SStepLabelLog
                                                         : XGStr::SStepLabelLin;
        StepLabel->setText(ResStr(caption));
    }
}

void SetupIsoModeCombo(TAxisTypes AxisType, TKTCustomComboBox& Combo)
{
    TKTComboItems& items = Combo.Items();
    TChoiceUpdateGuard guard(items);
    items.Clear();
    const QString anchored = ResStr(XGStr::SIsoModeAnchored);
    // Only the captions change places; the item carrying ism_max stays second in the list and then
    // reads as anchored at the minimum.
    const bool negative = IsAxisLogNegative(AxisType);
    const QString first = ResStr(negative ? XGStr::SIsoModeMin : XGStr::SIsoModeMax);
    const QString second = ResStr(negative ? XGStr::SIsoModeMax : XGStr::SIsoModeMin);
    items.AddObject(ResStr(XGStr::SIsoModeOff), ism_off);
    items.AddObject(Format(anchored, {first}), ism_max);
    items.AddObject(Format(anchored, {second}), ism_min);
    items.AddObject(ResStr(XGStr::SIsoModeCentered), ism_center);
}

void SetEditsUnits(TUnitTypes Units, std::initializer_list<TKTNEdit*> Edits)
{
    // Null entries are skipped, so a dialog can list edits it does not have.
    for (TKTNEdit* e : Edits)
        if (e) e->SetAA_Units(Units);
}

// ---------------------------------------------------------------- range edits

void SetRangeEditLimits(const TGraphRangeRec& Rec, TKTNEdit& Edit)
{
    // A sign of -1 or 1 confines the edit to that side of zero; for instance a positive
    // logarithmic axis accepts 1e-15 to 1e15. The level limits apply only to axes without such a
    // sign.
    switch (AxisLogSign(Rec.AxisType)) {
    case -1: Edit.Set_Range(-RangeEditLimit, -RangeEditTiny); break;
    case 1: Edit.Set_Range(RangeEditTiny, RangeEditLimit); break;
    default:
        if (IsBodeLevel(Rec.BodeType))
            Edit.Set_Range(-LevelEditLimit, LevelEditLimit);
        else
            Edit.Set_Range(-RangeEditLimit, RangeEditLimit);
    }
}

void ShowRangeEdits(const TGraphRangeRec& Rec, TKTNEdit& EditMin, TKTNEdit& EditMax)
{
    // Limits go first: SetNumber can refuse a number outside them, and those left from a previous
    // axis, say a positive logarithmic one, would not admit a minimum of -5.
    SetRangeEditLimits(Rec, EditMin);
    SetRangeEditLimits(Rec, EditMax);
    EditMin.SetNumber(Rec.R.min);
    EditMax.SetNumber(Rec.R.max);
}

void SetRangeEditSpin(const TGraphRangeRec& Rec, TKTNEdit& Edit)
{
    // Amplitude axes spin by factors even when the axis type itself is not logarithmic.
    if (IsAxisLog(Rec.AxisType) || IsBodeAmpl(Rec.BodeType)) {
        Edit.SetAA_Spin(sed_log);
        Edit.SetAA_SpinLogMin(IsAxisRatio(Rec.AxisType) ? MinMaxOnePlusEpsilon(Rec.R) : MinMaxEpsilon(Rec.R));
    } else {
        Edit.SetAA_Spin(sed_lin);
        Edit.SetAA_SpinLinStep(MinMaxResolution(Rec.R));
    }
}

void SetRangeSpins(const TGraphRangeRec& Rec, TKTNEdit& EditMin, TKTNEdit& EditMax, TKTNEdit* EditOther)
{
    SetRangeEditSpin(Rec, EditMin);
    SetRangeEditSpin(Rec, EditMax);
    if (!EditOther) return;
    // Copied from EditMax after it was set up above, so the order matters. All three settings are
    // taken over, though the spin type decides which of them has an effect.
    EditOther->SetAA_Spin(EditMax.NumProp().SpinType);
    EditOther->SetAA_SpinLogMin(EditMax.NumProp().SpinLogMin);
    EditOther->SetAA_SpinLinStep(EditMax.NumProp().SpinLinStep);
}

void ShowStepEdit(const TGraphRangeRec& Rec, TKTNEdit& StepEdit, TKTCustomComboBox* StepCombo)
{
    StepEdit.SetAA_Spin(sed_log);
    if (IsAxisNonLog(Rec.AxisType)) {
        StepEdit.Set_Range(RangeEditTiny, RangeEditLimit);
        StepEdit.SetAA_SpinLogMin(MinMaxEpsilon(Rec.RR));
        StepEdit.SetNumber(Rec.Step.Lin);
    } else if (IsAxisRatio(Rec.AxisType)) {
        StepEdit.SetAA_Units(ut_SCI);
        // The bound is 1e-15 above 1, which a double can still tell from 1 because its spacing
        // there is about 2.2e-16.
        StepEdit.Set_Range(1.000000000000001, RangeEditLimit); // a ratio of 1 steps nowhere
        StepEdit.SetAA_SpinLogMin(MinMaxOnePlusEpsilon(Rec.RR));
        StepEdit.SetNumber(Rec.Step.Ratio);
    } else if (StepCombo) {
        // Decade and octave axes offer fixed kinds only, so StepEdit keeps its old number here,
        // and without a combo no step is shown.
        SelectStepLogTypeCombo(GetStepLogType(Rec.AxisType, Rec.Step), StepCombo->Items());
    }
}

// ---------------------------------------------------------------- iso grid and render level

void SetIsoLabel(TGraphAxisTypes GraphAxisType, TAxisTypes xAxisType, TAxisTypes AxisType, QLabel& Label)
{
    const bool valueLin = IsAxisNonLog(AxisType), xLin = IsAxisNonLog(xAxisType);
    const char* pattern = valueLin ? (xLin ? XGStr::SIsoLabelRangeRange : XGStr::SIsoLabelRangeDecades)
                                   : (xLin ? XGStr::SIsoLabelDecadesRange : XGStr::SIsoLabelDecadesDecades);
    const QString letter = GraphAxisType == gar_yAxis ? QStringLiteral("y") : QStringLiteral("z");
    Label.setText(Format(ResStr(pattern), {letter}));
}

void ShowIsoEdit(const TGraphRangeRec& Rec, TKTNEdit& Edit)
{
    const bool valueLinXLog = IsAxisNonLog(Rec.AxisType) && IsAxisLog(Rec.xAxisType);
    Edit.SetAA_Units(valueLinXLog ? Rec.DeciUnits.U : ut_SCI);
    Edit.Set_Range(0, RangeEditLimit);
    // IsoGridParam needs a record it may write to, and Rec is const, hence the copy.
    TIsoGridRec iso = Rec.IsoGrid;
    Edit.SetNumber(IsoGridParam(iso, Rec.AxisType, Rec.xAxisType));
}

void SetIsoEditSpin(const TGraphRangeRec& Rec, TKTNEdit& Edit)
{
    Edit.SetAA_Spin(sed_log);
    // Used when either range is invalid or the abscissa has no extent, which also avoids dividing
    // by zero. Otherwise the minimum follows the scale of the axes: a linear 0 to 100 over 3
    // decades gives 1e-9 * 100 / 3, about 3.3e-8.
    double logMin = 1e-12;
    if (IsValidRange(Rec.R, Rec.AxisType) && IsValidRange(Rec.xRange, Rec.xAxisType)) {
        const double xExtent = IsoExtent(Rec.xRange, Rec.xAxisType);
        if (xExtent > 0) logMin = 1e-9 * IsoExtent(Rec.R, Rec.AxisType) / xExtent;
    }
    Edit.SetAA_SpinLogMin(logMin);
}

void ShowRenderLevelEdit(const TGraphRangeRec& Rec, const TContourRenderLevelRec& RenderLevel, TKTNEdit& Edit)
{
    // Unlike in SetRangeEditLimits, the sign of a logarithmic axis plays no part, so zero and both
    // signs are within the limits.
    if (IsBodeLevel(Rec.BodeType))
        Edit.Set_Range(-LevelEditLimit, LevelEditLimit);
    else
        Edit.Set_Range(-RangeEditLimit, RangeEditLimit);
    Edit.SetNumber(RenderLevel.Value);
}

// ---------------------------------------------------------------- reading

bool ReadRangeEdits(TAxisTypes AxisType, bool IsShifting, bool HideErr, const QObject* Sender, TKTNEdit& EditMin,
                    TKTNEdit& EditMax, TMinMaxRec& Range)
{
    const TMinMaxRec old = Range;
    if (!EditMin.GetNumber(Range.min, HideErr)) return false;
    // Range is not put back when the result is false; the minimum may already be the new one. A
    // caller that needs the former range must keep a copy.
    if (!EditMax.GetNumber(Range.max, HideErr)) return false;

    if (!IsShifting) {
        // Checked as a linear range on every axis type, so only the order of the ends is judged
        // here; the sign is left to the limits of the edits.
        if (IsValidRange(Range, dat_lin)) return true;
        TKTNEdit& edited = Sender == &EditMin ? EditMin : EditMax;
        edited.HandleError(if_RangeErr, QString(), HideErr);
        return false;
    }

    // the other end follows the edited one
    if (IsAxisNonLog(AxisType)) {
        // With 20 to 70 and the maximum changed to 100, the span of 50 moves the minimum to 50.
        const double span = old.max - old.min;
        if (Sender == &EditMax) {
            Range.min = Range.max - span;
            return EditMin.SetNumber(Range.min);
        }
        if (Sender == &EditMin) {
            Range.max = Range.min + span;
            return EditMax.SetNumber(Range.max);
        }
        return true;
    }
    // The old minimum must not be zero. For 20 to 20000 the ratio is 1000, so a maximum of 2000
    // gives a minimum of 2. It works for negative axes too: -100 to -1 has the ratio 0.01, and a
    // maximum of -10 gives -1000.
    const double ratio = std::fabs(old.max / old.min);
    if (Sender == &EditMax) {
        Range.min = Range.max / ratio;
        return EditMin.SetNumber(Range.min);
    }
    if (Sender == &EditMin) {
        Range.max = Range.min * ratio;
        return EditMax.SetNumber(Range.max);
    }
    // If neither edit is the Sender, both numbers stand as read, without a check of their order.
    return true;
}

bool ReadDateRangeEdits(bool IsShifting, const QObject* Sender, QDateTimeEdit& EditMin, QDateTimeEdit& EditMax,
                        QWidget* ErrPanel, TMinMaxRec& Range)
{
    return ReadDateTimeRangeEdits(dtp_Date, IsShifting, Sender, EditMin, EditMax, ErrPanel, Range);
}

bool ReadTimeRangeEdits(bool IsShifting, const QObject* Sender, QDateTimeEdit& EditMin, QDateTimeEdit& EditMax,
                        QWidget* ErrPanel, TMinMaxRec& Range)
{
    return ReadDateTimeRangeEdits(dtp_Time, IsShifting, Sender, EditMin, EditMax, ErrPanel, Range);
}

bool ReadIsoEdit(const TGraphRangeRec& Rec, TKTNEdit& Edit, bool HideErr, TIsoGridRec& IsoGrid)
{
    // Read into a local first, so a failed read cannot disturb the iso parameter.
    double v = 0;
    if (!Edit.GetNumber(v, HideErr)) return false;
    IsoGridParam(IsoGrid, Rec.AxisType, Rec.xAxisType) = v;
    return true;
}

bool ShiftRenderLevel(double Delta, TContourRenderLevelRec& RenderLevel, TKTNEdit& Edit)
{
    // Other render level types have no value to move, and a false result tells the caller that
    // nothing changed.
    if (RenderLevel.RenderLevelType != crl_BelowValue || Delta == 0) return false;
    RenderLevel.Value += Delta;
    Edit.SetNumber(RenderLevel.Value);
    return true;
}
