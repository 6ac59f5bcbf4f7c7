#pragma once

// Where a dialog of the venue windows last stood on screen, for the running
// program only: the next dialog of the same kind opens there. The place is
// that of the window's client area, so a window frame the desktop adds
// around it never moves the dialog from one opening to the next.

#include <QString>

class QWidget;

/// Keeps where the dialog stands now under the kind's key.
void RememberFormPlace(const QString& aKey, const QWidget& aForm);
/// Moves the dialog to the place kept under the key; false (and the dialog
/// left where it is, over its owner) when none is kept.
bool RestoreFormPlace(const QString& aKey, QWidget& aForm);
