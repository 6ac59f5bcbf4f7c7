#pragma once

// The venue file dialogs as Qt file dialogs. What they ask (titles, filters,
// folders, the entry chosen last) and what is done with the answer is in
// KP_Venue_Filer.h; this part only shows the dialog.

class QWidget;
struct TKPVenueFileDialogRequest;

/// Shows the dialog of the request (owned by aParent, else the active
/// window): an open dialog accepting only existing files, or a save dialog
/// asking before a file is overwritten and adding the default extension to
/// a name typed without one; the dialog can be resized. True with FileName and FilterIndex set on OK.
bool ShowVenueFileDialog(TKPVenueFileDialogRequest& aRequest, QWidget* aParent = nullptr);
/// Makes the venue files show their dialogs with ShowVenueFileDialog.
void InstallVenueFileDialogs();
