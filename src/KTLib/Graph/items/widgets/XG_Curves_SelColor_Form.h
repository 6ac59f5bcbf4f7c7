#pragma once

// "Curve colors": one of the twelve curve colours of a graph's layout, and
// whether curve symbols are shown. A double click on a colour takes it.

#include "W_ProcsWidgets.h"

#include <cstdint>

class QCheckBox;
class QDialogButtonBox;
class QListWidget;
class TCurveDataGraph;
class TWGraph_Base;

class TForm_GraphSelColor : public TForm_HelpBase
{
public:
    explicit TForm_GraphSelColor(TWGraph_Base& aGraph, QWidget* aParent = nullptr);

    /// Selects colour aCurColorIndex mod 12 (0 for a negative index).
    void SetParam(int32_t aCurColorIndex, bool aHaveSymbols);
    int32_t GetColorIndex() const;
    bool GetHaveSymbols() const;

    QListWidget* ListBox_Color;
    QCheckBox* CheckBox_HaveSymbols;
    QDialogButtonBox* DialogButtons;

private:
    TWGraph_Base& FGraph;
};

/// The dialog for a curve of the graph, modal, next to the graph's window;
/// on OK the chosen colour index and symbol switch.
bool ShowCurveColorsForm(TWGraph_Base& aGraph, TCurveDataGraph* aCurve, int32_t& aColorIndex, bool& aHaveSymbols);
