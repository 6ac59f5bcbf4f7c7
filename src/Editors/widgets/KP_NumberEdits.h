#pragma once

// The numeric fields of the editor windows take a number or refuse it:
// what is not taken (beyond the field's limits, no number at all) is named
// in the field's information window, and the field shows again what the
// system holds, so that a field never shows a value the system ignores.

#include "W_Utils.h"

#include <QString>

#include <cstdint>

class TKTNEdit;

/// Reads aEdit for the system. A number within the edit's limits is taken
/// (true, in aValue). Anything else is refused: the edit's own message
/// ("Entered values are out of range --> ..." beyond its limits) in its
/// information window, and the edit shows aHeld again; false. With aFinal false the
/// user may still be typing (an edit timer ran out): a blank edit then
/// waits, neither taken nor refused (false, no message).
bool TakeEditNumber(TKTNEdit& aEdit, double& aValue, double aHeld, bool aFinal = true);
bool TakeEditNumber(TKTNEdit& aEdit, int32_t& aValue, int32_t aHeld, bool aFinal = true);
/// The message of aEdit for a number beyond aRange, as the edit words it
/// for its own limits (a system may allow less than the edit's limits).
QString EditRangeRefusal(const TKTNEdit& aEdit, const TMinMaxRec& aRange);
/// Refuses what aEdit shows: aMessage in the edit's information window
/// (focused, when it can be), then aHeld in the edit again; the edit's
/// change handler does not hear of it.
void RefuseEditNumber(TKTNEdit& aEdit, const QString& aMessage, double aHeld);
