#pragma once

// The picture and file dialogs of the program helpers as Qt file dialogs.
// The logic (filters, folders, extensions, loading) is in KP_Filer.h; this
// part only shows the dialog it asks for.

class QWidget;
struct TKPFileDialogRequest;

/// Shows the dialog of the request (owned by aParent, else the active
/// window): the picture dialogs with a preview of the current file, the save
/// dialog asking before a file is overwritten, the open dialogs accepting
/// only existing files. True with FileName and FilterIndex set on OK.
bool ShowKPFileDialog(TKPFileDialogRequest& aRequest, QWidget* aParent = nullptr);
/// Makes the program helpers show their dialogs with ShowKPFileDialog.
void InstallKPFileDialogs();
