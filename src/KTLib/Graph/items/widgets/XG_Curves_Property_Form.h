#pragma once

// "Curve properties": where one curve came from, how it was processed, its
// data properties and a picture of its legend, read-only. It starts on the
// page the user left it on the last time.

#include "W_ProcsWidgets.h"

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TCurveDataGraph;
class TWGraph_Curves;

class TForm_CurveProperty : public TForm_HelpBase
{
public:
    /// aCurve nil: empty pages and picture.
    TForm_CurveProperty(TWGraph_Curves& aGraph, TCurveDataGraph* aCurve, QWidget* aParent = nullptr);

    QDialogButtonBox* DialogButtons;
    QLabel* Image_Curve;
    QTabWidget* PageControl;
    QPlainTextEdit* Memo_Org;
    QPlainTextEdit* Memo_History;
    QPlainTextEdit* Memo_Data;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TWGraph_Curves& FGraph;
    TCurveDataGraph* FCurve;
};

/// Installs this dialog and "Graph Properties" as the curve graphs'
/// curve-properties and graph-properties dialogs.
void InstallGraphPropertyDialogs();
