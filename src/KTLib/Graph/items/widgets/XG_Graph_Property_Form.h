#pragma once

// "Graph Properties": where the curves of a curve graph came from and how
// they were processed, read-only. It starts on the page the user left it
// on the last time, for any graph.

#include "W_ProcsWidgets.h"

class QDialogButtonBox;
class QPlainTextEdit;
class QTabWidget;
class TWGraph_Base;
class TWGraph_Curves;

class TForm_GraphProperty : public TForm_HelpBase
{
public:
    explicit TForm_GraphProperty(TWGraph_Curves& aGraph, QWidget* aParent = nullptr);

    QDialogButtonBox* DialogButtons;
    QTabWidget* PageControl;
    QPlainTextEdit* Memo_Org;
    QPlainTextEdit* Memo_History;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TWGraph_Curves& FGraph;
};

// ---- shared with the curve-properties dialog
/// A read-only text page: no border, a vertical scroll bar, no wrapping,
/// 8 pixels of left margin.
QPlainTextEdit* NewPropertyMemo(QWidget* aParent, const char* aName);
/// "Close" and Help, without OK; Help shows the active window's topic.
QDialogButtonBox* NewPropertyButtons(QDialog* aForm);
/// The dialog modal, at the screen point (x, y) unless -1, else next to the
/// graph's window.
void ExecPropertyForm(TWGraph_Base& aGraph, QDialog& aForm, int32_t x = -1, int32_t y = -1);
