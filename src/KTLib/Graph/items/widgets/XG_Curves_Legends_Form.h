#pragma once

// "Edit Legends": the graph caption, the legend text and unit of the x axis
// and both ordinates, and per curve its colour, name, legend and order (the
// row order becomes the sorting order on OK), with the symbols switch and
// the number of legend columns. Colours change only through the colour
// dialog that the drop-down button of a colour cell opens.

#include "W_ProcsWidgets.h"
#include "XG_Utils.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TCurveDataGraph;
class TKTCustomComboBox;
class TKTEdit;
class TKTNEdit;
class TWGraph_Curves;

class TForm_CurveLegends : public TForm_HelpBase
{
public:
    TForm_CurveLegends(TWGraph_Curves& aGraph, TGraphLegendItemTypes aLegendType, QWidget* aParent = nullptr);

    /// Fills the dialog from the graph and opens the page of the legend type.
    void SetParam();
    /// Writes the dialog back into the graph (after OK).
    void GetParam();

    /// The colour dialog for the colour cell of grid row aRow (0: the first
    /// curve), placed at the screen point aAt; true when a colour was taken.
    bool EditCellColor(int aRow, const QPoint& aAt);
    /// Moves the selected rows one up (aUp) or down, with every cell and curve.
    void MoveSelection(bool aUp);
    void Rename();
    void AssignColors();
    /// The curve of grid row aRow.
    TCurveDataGraph* RowCurve(int aRow) const;

    QDialogButtonBox* DialogButtons;
    QTabWidget* PageControl;
    QWidget* TabSheet_Graph;
    QWidget* TabSheet_xAxis;
    QWidget* TabSheet_zLAxis;
    QWidget* TabSheet_zRAxis;
    QWidget* TabSheet_Curves;
    TKTEdit* NEd_GraphCaption;
    TKTEdit* Edit_xLegend;
    TKTEdit* Edit_zLLegend;
    TKTEdit* Edit_zRLegend;
    TKTCustomComboBox* Combo_xUnits;
    TKTCustomComboBox* Combo_zLUnits;
    TKTCustomComboBox* Combo_zRUnits;
    QPushButton* Button_xFillLegend;
    QPushButton* Button_zLFillLegend;
    QPushButton* Button_zRFillLegend;
    QLabel* Label_zLdBLevelHint;
    QLabel* Label_zRdBLevelHint;
    QCheckBox* CheckBox_ShowSymbols;
    QToolButton* Button_MoveUp;
    QToolButton* Button_MoveDown;
    QPushButton* Button_Rename;
    QPushButton* Button_AssignColors;
    TKTNEdit* NEd_NumColumns;
    QTableWidget* Grid_Curves;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Setup_CurveGrid();
    void Fill_CurveRows();
    void PageControl_Change(int aIndex);
    void DialogButtons_ClickOk();
    void Grid_Curves_Resize();
    /// The selection's first and last row (-1 -1 without one).
    std::pair<int, int> SelectedRows() const;
    void SwapRowInto(int aFrom, int aTo);
    int PageOfAxis(TGraphAxisTypes aAxis) const;

    TWGraph_Curves& FGraph;
    TGraphLegendItemTypes FLegendType;
    bool FShowCurvenames = false;
    bool FHasLegends = false;
    int FCellRowColorEdit = -1;
    QWidget* FFocusOnShow = nullptr;
};

/// The dialog for the graph, modal; on OK its values are in the graph.
bool ShowCurveLegendsForm(TWGraph_Curves& aGraph, TGraphLegendItemTypes aLegendType);
/// Installs this dialog and "Curve colors" as the curve graphs' legends and
/// curve-colour dialogs.
void InstallCurveLegendsDialogs();
