#pragma once

// The program's table of numbered mouse cursors: windows select a cursor by
// its number, and units install their own cursors under numbers of their own
// at start-up. Numbers without an installed cursor give the arrow.

#include <QCursor>

/// Installs (or replaces) the cursor of a number.
void SetScreenCursor(int aNumber, const QCursor& aCursor);
/// The cursor of a number; the arrow when none is installed.
QCursor ScreenCursor(int aNumber);
bool HasScreenCursor(int aNumber);
