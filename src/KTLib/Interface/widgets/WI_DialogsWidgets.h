#pragma once

// The windows of the interface library's dialogs: the file dialogs of the
// framework and the picture insertion, and the small windows, installed as
// the functions that WI_Dialogs calls.

#include "WI_Dialogs.h"

class QWidget;

/// Shows the file dialog; true when a file was chosen. A save dialog never
/// asks for an existing file and asks before it overwrites one.
bool ShowWIFileDialog(TWIFileDialogRequest& aRequest, QWidget* aParent = nullptr);
/// Makes WI_Dialogs show these windows from now on (call once at start-up).
void InstallInterfaceDialogs();
