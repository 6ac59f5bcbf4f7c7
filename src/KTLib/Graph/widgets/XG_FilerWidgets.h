#pragma once

// The file dialog of graph files, shown for the graph library's requests
// (XG_Filer: TGraphFileDialogRequest).

class QWidget;
struct TGraphFileDialogRequest;

/// Shows the open or save dialog of the request; true when a file was
/// chosen (its name in the request).
bool ShowGraphFileDialog(TGraphFileDialogRequest& aRequest, QWidget* aParent = nullptr);
/// Makes the graph library show its file dialogs with ShowGraphFileDialog.
void InstallGraphFileDialogs();
