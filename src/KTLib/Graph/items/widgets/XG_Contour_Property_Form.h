#pragma once

// "Contour Data Properties": where the data of a colour-map graph came
// from, how they were processed, their data properties and the value kind
// and unit shown, read-only. It starts on the page the user left it on the
// last time.

#include "W_ProcsWidgets.h"

class QDialogButtonBox;
class QPlainTextEdit;
class QTabWidget;
class TWGraph_Contour;

class TForm_ContourProperty : public TForm_HelpBase
{
public:
    explicit TForm_ContourProperty(TWGraph_Contour& aGraph, QWidget* aParent = nullptr);

    QDialogButtonBox* DialogButtons;
    QTabWidget* PageControl;
    QPlainTextEdit* Memo_Org;
    QPlainTextEdit* Memo_History;
    QPlainTextEdit* Memo_Data;
    QPlainTextEdit* Memo_Int;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TWGraph_Contour& FGraph;
};

/// The dialog modal, at the screen point (x, y) unless -1, else next to the
/// graph's window.
void ShowContourPropertyForm(TWGraph_Contour& aGraph, int32_t x, int32_t y);
