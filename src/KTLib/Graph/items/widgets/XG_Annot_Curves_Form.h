#pragma once

// "Curve legends": the curves of a curve graph as their legend lines, to
// pick those that the annotation editor links into its text, optionally
// followed by their legend text.

#include "W_ProcsWidgets.h"

#include <vector>

class QCheckBox;
class QDialogButtonBox;
class QListWidget;
class TCurveDataGraph;
class TWGraph_Curves;

class TForm_AnnotCurves : public TForm_HelpBase
{
public:
    /// Lists the curves of the graph (when it shows legends), the first selected.
    TForm_AnnotCurves(TWGraph_Curves& aGraph, QWidget* aParent = nullptr);

    /// Appends the selected curves in list order; the result is the "With
    /// legend text" state.
    bool Get_Param(std::vector<TCurveDataGraph*>& CDs) const;

    QListWidget* ListBox_Curves;
    QCheckBox* CheckBox_HaveSymbols;
    QCheckBox* CheckBox_Text;
    QDialogButtonBox* DialogButtons;

private:
    TWGraph_Curves& FGraph;
    bool FIsInternal = false;
};
