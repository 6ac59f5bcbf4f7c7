#pragma once

// The window side of the program helpers' labels and forms: the units label
// and the test whether an object is one of the open forms. Everything these
// show is computed in KP_Utils.h.

class QLabel;
class QObject;

/// The label shows the name of the current length unit, with aWithPrefix
/// preceded by "Units: ".
void SetUnitsLabel(QLabel& aLabel, bool aWithPrefix);
/// True when the object is one of the application's open forms (top-level
/// windows, shown or not); false for nullptr and without an application.
/// The object is only compared, never used, so it may be gone already.
bool IsLiveForm(const QObject* aObject);
