#pragma once

// The progress window "Printing..." that a print dialog shows while it
// prints: an information line and a Cancel button that marks the job
// aborted (the print dialog asks once, before it draws the document).

#include "W_ProcsWidgets.h"

class QLabel;
class QPushButton;

class TForm_PrintAbort : public TForm_HelpBase
{
public:
    explicit TForm_PrintAbort(QWidget* aOwner = nullptr);

    /// Shows the information text.
    void SetParam(const QString& aInfo);
    /// Cancel was pressed since the window was last shown.
    bool IsAborted() const { return FAborted; }
    void Button_AbortClick();

    QLabel* StatusPane;
    QPushButton* Button_Esc;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    bool FAborted = false;
};
