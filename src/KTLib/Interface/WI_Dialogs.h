#pragma once

// The dialogs of the interface library as the logic asks for them: the file
// dialogs of the project-file framework and the picture insertion, and the
// small modal windows (caption editor, delete confirmation, debug text,
// About box, File Protection). The windows layer installs the functions
// that show them (InterfaceWidgets: InstallInterfaceDialogs); without them
// every dialog counts as cancelled, so that programs without windows and the
// tests run the same code paths.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct TWIFileDialogRequest
{
    bool Save = false;       ///< a save dialog (asks before overwriting), else an open dialog (the file must exist)
    QString Title;           ///< empty: the dialog's own title
    /// Pairs of description and patterns, all divided by "|"
    /// ("Text files (*.txt)|*.txt|All (*.*)|*.*").
    QString Filter;
    int32_t FilterIndex = 1; ///< the entry shown first (from 1); on return the one chosen
    QString InitialDir;      ///< empty: the dialog's own default
    QString DefaultExt;      ///< without the dot; added to a name typed without an extension
    QString FileName;        ///< the proposed name; on return the chosen file
};

/// Shows the dialog; true when the user chose a file.
using TWIFileDialogHook = std::function<bool(TWIFileDialogRequest&)>;
void SetWIFileDialogHook(TWIFileDialogHook aHook);
bool ExecuteWIFileDialog(TWIFileDialogRequest& aRequest);

/// The small windows. Each function shows its window modally.
struct TWIDialogHooks
{
    /// The caption editor: the text in, the trimmed text out on OK.
    std::function<bool(QString& aText)> EditCaption;
    /// The delete confirmation with its text; true on OK.
    std::function<bool(const QString& aText)> ConfirmDelete;
    /// The debug-text viewer; true on OK.
    std::function<bool(const QStringList& aLines)> ShowDebugText;
    /// The About box of the module (never empty: the program title stands in).
    std::function<void(const QString& aModuleName)> ShowAbout;
    /// The File Protection dialog for the file; true on OK, with
    /// aRemoveReadOnly telling whether the user claimed the file.
    std::function<bool(const QString& aFileName, bool& aRemoveReadOnly)> ReadOnlyQuery;
};
void SetWIDialogHooks(TWIDialogHooks aHooks);

/// Edits a caption; on OK the text becomes the trimmed entry. False on
/// Cancel (the text is left as it was).
bool EditCaption(QString& aText);
/// Asks whether the items the text names are to be deleted. While Ctrl is
/// held nothing is shown and the answer is yes.
bool ConfirmDelete(const QString& aText);
bool ShowDebugText(const QStringList& aLines);
/// The About box; an empty module name stands for the program title.
void ShowAbout(const QString& aModuleName);
/// The File Protection dialog; aRemoveReadOnly is false unless the user
/// ticked the claim and chose OK.
bool ShowReadOnlyQuery(const QString& aFileName, bool& aRemoveReadOnly);
