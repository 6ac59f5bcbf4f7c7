#pragma once

#include <cstdint>

class QWidget;
struct TMessageBoxRequest;

/// Shows message boxes as modal QMessageBox windows from now on: centred on
/// the active window, the title being the program's application name. Boxes
/// asked for from another thread are shown by the GUI thread while the
/// asking thread waits.
void InstallWidgetMessageBoxes();

/// Shows one box as InstallWidgetMessageBoxes does and returns its modal result.
int32_t ShowWidgetMessageBox(const TMessageBoxRequest& request, QWidget* parent = nullptr);
