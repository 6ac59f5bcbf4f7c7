#pragma once

// "Edit Legends" of a colour-map graph: the graph caption and the legend
// text and unit of the x, y and z axes. Nothing changes before OK; then
// the texts and units go to the graph (and, where asked, to its siblings).

#include "W_ProcsWidgets.h"
#include "XG_Utils.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TKTCustomComboBox;
class TKTEdit;
class TWGraph_Contour;

class TForm_ContourLegends : public TForm_HelpBase
{
public:
    TForm_ContourLegends(TWGraph_Contour& aGraph, TGraphLegendItemTypes aLegendType, QWidget* aParent = nullptr);

    /// Fills the dialog from the graph and opens the page of the legend type.
    void SetParam();
    /// Writes the dialog back into the graph (after OK).
    void GetParam();

    QDialogButtonBox* DialogButtons;
    QTabWidget* PageControl;
    TKTEdit* NEd_GraphCaption;
    TKTEdit* Edit_xLegend;
    TKTEdit* Edit_yLegend;
    TKTEdit* Edit_zLegend;
    TKTCustomComboBox* Combo_xUnits;
    TKTCustomComboBox* Combo_yUnits;
    TKTCustomComboBox* Combo_zUnits;
    QPushButton* Button_xFillLegend;
    QPushButton* Button_yFillLegend;
    QPushButton* Button_zFillLegend;
    QCheckBox* Check_xSiblings;
    QCheckBox* Check_ySiblings;
    QCheckBox* Check_zSiblings;
    QLabel* Label_dBLevelHint;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TWGraph_Contour& FGraph;
    TGraphLegendItemTypes FLegendType;
    QWidget* FFocusOnShow = nullptr;
};

/// The dialog for the graph, modal; on OK its values are in the graph.
bool ShowContourLegendsForm(TWGraph_Contour& aGraph, TGraphLegendItemTypes aLegendType);
