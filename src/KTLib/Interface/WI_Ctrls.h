#pragma once

// What the library's edits compute, without the edit: reading a numeric
// field with its unit and limits, the text it shows for a value, spinning
// its value linearly or logarithmically, the characters it takes, the text
// of its errors and the lines of its information window. The edits
// themselves (TKTCustomEdit, TKTEdit, TKTNEdit) are in InterfaceWidgets
// (WI_CtrlsWidgets).

#include "W_Utils.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

/// The settings a new numeric edit starts with: plain numbers (ut_SCI),
/// limits 0 to 0, 3 decimals, linear spinning by 1, logarithmic spinning
/// from 0.01.
TWNPropRec DefaultNumProp();

/// Reads a real field: the value with an optional unit of the field's
/// quantity ("60cm", "0,6m", "6in"), a blank text as 0 when BlankAsZero.
/// if_Value when the value lies within the limits, if_OverflowMin or
/// if_OverflowMax (with the value read) when it does not, if_Blank for an
/// empty text, if_Err (value 0) for a text that is no value.
TInputFieldTypes InterpretRealNumber(const QString& aText, const TWNPropRec& aProp, double& aValue);
/// Reads an integer field: the trimmed text is a whole number within the
/// limits; the same codes as InterpretRealNumber.
TInputFieldTypes InterpretIntegerNumber(const QString& aText, const TWNPropRec& aProp, int32_t& aValue);

/// The text a field shows for a value: empty for 0 with BlankAsZero; an
/// integer field the value rounded (limited to the 32-bit range); a real
/// field the value with the decimals and the unit of the field ("600 mm").
QString NumberToEditText(double aValue, const TWNPropRec& aProp, bool aIsInteger);

/// The step of a logarithmic spin at magnitude v: a thousandth (big step: a
/// hundredth) of the next power of ten (0.6 gives 0.001, 1000 gives 1, 1001
/// gives 10). 0 for a magnitude that is 0 or not finite.
double LogSpinStep(double v, bool aBigStep);

/// The value a spin of the field's text gives: aDirection +1 up, -1 down.
/// The start is the value read (the limit it passes when it is out of
/// range; the step itself, or the logarithmic minimum, when the text is
/// blank); the value is snapped to the step and moved by one step, and
/// kept within the limits. False when the text cannot be spun (not a value,
/// or no step can be made).
bool SpinRealNumber(const QString& aText, const TWNPropRec& aProp, int aDirection, bool aBigStep, double& aValue);
/// The same for an integer field: whole steps of the rounded linear step (at
/// least 1), ten of them for a big step.
bool SpinIntegerNumber(const QString& aText, const TWNPropRec& aProp, int aDirection, bool aBigStep,
                       double& aValue);

/// Whether a typed character is taken by a numeric field: control
/// characters always; digits and signs; the point, the comma (a decimal
/// point too) and the exponent (e, E), which an integer field takes to
/// refuse the number whole; for a real field also the SI-prefix letters
/// (G M T k m n p u), c and i for distances and areas, L, c and i for
/// volumes, g for masses.
bool IsValidNumberChar(QChar c, TUnitTypes aUnit, bool aIsInteger);
/// A typed letter whose case Shift does not explain: Caps Lock is on.
bool CapsLockLikelyOn(QChar c, bool aShiftDown);
/// A character that starts typing a number into a field (digit, sign,
/// point, "=").
bool IsNumberStartChar(QChar c);

/// The text of an error as the edit keeps it: the error's message, with
/// " --> " and the info text behind it when there is one.
QString EditErrorText(TInputFieldTypes aError, const QString& aInfo);

enum TKTEditKinds : uint32_t { kte_Plain, kte_Integer, kte_Real };

/// The title line of the information window: "header - caption", or the one
/// that exists, as their labels show them (without the "&" of a key letter).
QString EditPropertyTitle(const QString& aHeader, const QString& aCaption);
/// The message the information window shows: the given one, else the error
/// text, else for a field that was ever ambiguous the advice to enter a value.
QString EditPropertyMessage(const QString& aMessage, const QString& aErrorStr, bool aWasAmbiguous);
/// The lines of the information window: title, message, the hint's long
/// part, and for numeric fields their format, range and the advice for
/// entering them.
QStringList EditPropertyLines(const QString& aTitle, const QString& aMessage, const QString& aHint,
                              TKTEditKinds aKind, const TWNPropRec& aProp);
