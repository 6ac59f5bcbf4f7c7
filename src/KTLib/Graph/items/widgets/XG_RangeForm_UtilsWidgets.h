#pragma once

// The controls the range dialogs of the curve and colour-map graphs share:
// per axis the range edits, the grid step (an edit, or a combo of
// logarithmic step kinds), the iso-grid mode and parameter and the render
// level of a value axis. These procedures fill the controls from an axis'
// range record and read them back; they keep no state of their own.

#include "XG_Graph_Axis_Utils.h"
#include "XG_Utils.h"

#include <initializer_list>

class QDateTimeEdit;
class QLabel;
class QObject;
class QWidget;
class TKTCustomComboBox;
class TKTNEdit;

/// The step caption ("Step ratio", "Iso band", "Log step", "Lin step") and
/// the step kinds of the combo: the decade kinds on decade axes, the octave
/// kinds on octave axes, none on others. Either control may be nil.
void SetupStepControls(TAxisTypes AxisType, QLabel* StepLabel, TKTCustomComboBox* StepCombo);
/// "Off", the two anchored modes and "Centered"; item n stands for mode n,
/// so on axes of negative values the anchored captions name the other end.
void SetupIsoModeCombo(TAxisTypes AxisType, TKTCustomComboBox& Combo);
void SetEditsUnits(TUnitTypes Units, std::initializer_list<TKTNEdit*> Edits);

/// The limits of a range edit: the values of the axis' sign, -800 .. 800 on
/// level axes.
void SetRangeEditLimits(const TGraphRangeRec& Rec, TKTNEdit& Edit);
/// Limits and values of both range edits.
void ShowRangeEdits(const TGraphRangeRec& Rec, TKTNEdit& EditMin, TKTNEdit& EditMax);
/// Logarithmic spinning on logarithmic and amplitude axes, linear spinning
/// by the range's resolution on the others.
void SetRangeEditSpin(const TGraphRangeRec& Rec, TKTNEdit& Edit);
/// Both range edits; EditOther (may be nil) spins as EditMax does.
void SetRangeSpins(const TGraphRangeRec& Rec, TKTNEdit& EditMin, TKTNEdit& EditMax, TKTNEdit* EditOther);
/// The step of the axis: the linear step or the ratio in the edit (a ratio
/// above 1 only), the step kind in the combo on decade and octave axes.
void ShowStepEdit(const TGraphRangeRec& Rec, TKTNEdit& StepEdit, TKTCustomComboBox* StepCombo);

/// "y-Range/x-Decades" and its kin: Range for a linear-stepped, Decades for
/// a logarithmic value axis (first) and abscissa (second); "y" on the y
/// axis, "z" on all others.
void SetIsoLabel(TGraphAxisTypes GraphAxisType, TAxisTypes xAxisType, TAxisTypes AxisType, QLabel& Label);
/// The iso parameter of the axis' combination of value axis and abscissa.
void ShowIsoEdit(const TGraphRangeRec& Rec, TKTNEdit& Edit);
/// Logarithmic spinning from a minimum scaled by the two extents.
void SetIsoEditSpin(const TGraphRangeRec& Rec, TKTNEdit& Edit);
void ShowRenderLevelEdit(const TGraphRangeRec& Rec, const TContourRenderLevelRec& RenderLevel, TKTNEdit& Edit);

/// Reads the range edits into Range. Without shifting the range must be a
/// valid linear one, else the edit that is the Sender reports "Range
/// problem " and the result is false. With shifting the other end follows
/// the edited one, keeping the old span (the ratio on logarithmic axes),
/// and shows it; false when it lies outside that edit's limits.
bool ReadRangeEdits(TAxisTypes AxisType, bool IsShifting, bool HideErr, const QObject* Sender, TKTNEdit& EditMin,
                    TKTNEdit& EditMax, TMinMaxRec& Range);
/// The dates of the two edits replace the days of a date axis' range, the
/// times of day kept; with shifting the other end keeps the old span. A
/// range whose minimum is not before its maximum is refused: ErrPanel says
/// "Please check range", Range is restored and the result is false.
bool ReadDateRangeEdits(bool IsShifting, const QObject* Sender, QDateTimeEdit& EditMin, QDateTimeEdit& EditMax,
                        QWidget* ErrPanel, TMinMaxRec& Range);
/// The same for the times of day, the days kept.
bool ReadTimeRangeEdits(bool IsShifting, const QObject* Sender, QDateTimeEdit& EditMin, QDateTimeEdit& EditMax,
                        QWidget* ErrPanel, TMinMaxRec& Range);
/// Reads the iso parameter of the axis' combination into IsoGrid; false
/// (IsoGrid unchanged) when the edit does not read.
bool ReadIsoEdit(const TGraphRangeRec& Rec, TKTNEdit& Edit, bool HideErr, TIsoGridRec& IsoGrid);
/// A render level below a value moves by Delta and the edit shows it; true
/// only then (Delta not 0).
bool ShiftRenderLevel(double Delta, TContourRenderLevelRec& RenderLevel, TKTNEdit& Edit);
