#pragma once

// A viewer and editor of a text: a text file, or data the caller hands in
// (the clipboard's text, lines). Saving writes the file, or hands the
// changed data back through the apply event.

#include "W_ProcsWidgets.h"
#include "W_Utils.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm_Edit : public TForm_HelpBase
{
    Q_OBJECT

public:
    TForm_Edit(QWidget* owner, TNotifyEvent aApplyEvent);

    void SetParam(const QString& aText);
    void SetParam(const QStringList& aLines);
    /// Loads the file; a file that cannot be read is reported.
    void SetParamTextFile(const QString& aFileName);
    /// The clipboard's text, as data of the caller.
    void SetParamClipboard();
    void SetParamLines(const QStringList& aLines);
    bool Modified() const;
    QStringList GetLines() const;

    /// Writes to the kept file (or asks for one), or applies the data.
    bool Save();
    /// Asks for a file name and writes the text to it.
    bool SaveAs();

    TDataSourceTypes Get_SourceType() const { return FSourceType; }
    const QString& Get_FileName() const { return FFileName; }
    QPlainTextEdit* Memo() const { return FMemo; }
    QPushButton* SaveButton() const { return FSave; }
    QLabel* MessagePane() const { return FMessage; }
    QLabel* PositionPane() const { return FPosition; }

    void done(int r) override;

private:
    void Reset();
    void Set_Caption(const QString& aCaption);
    void AfterLoad(TDataSourceTypes aKind, const QString& aCaption);
    bool WriteFile(const QString& aFileName);
    void Changed();
    void CaretMoved();

    TNotifyEvent FApplyEvent;
    TDataSourceTypes FSourceType = dst_File;
    QString FFileName;
    QString FSaveDir;
    bool FCrLf = false;
    bool FClosing = false;
    QPlainTextEdit* FMemo;
    QPushButton* FSave;
    QLabel* FMessage;
    QLabel* FPosition;
};
