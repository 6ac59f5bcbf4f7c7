#pragma once

// One window for two purposes: the confirmation before items are deleted,
// and the viewer of a debug text.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;

class TForm_Confirm : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_Confirm(QWidget* owner);
    QPlainTextEdit* Memo() const { return FMemo; }
    QCheckBox* DoNotShowAgain() const { return FDoNotShow; }

private:
    QPlainTextEdit* FMemo;
    QCheckBox* FDoNotShow;
};

/// "Delete these item(s)?" and the text, at the mouse position; true on OK.
bool ShowConfirmDeleteForm(const QString& aText);
/// The lines in a fixed-pitch font; true on OK.
bool ShowDebugTextForm(const QStringList& aLines);
