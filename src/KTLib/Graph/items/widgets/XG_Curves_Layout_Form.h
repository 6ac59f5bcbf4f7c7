#pragma once

// The "Graph Layout" dialog of a curve graph: grid style, sizing and aspect
// ratio, density of logarithmic axes, the textual layout of the axis
// legends, decimals of the axis numbers, graph type, the right ordinate's
// arrangement, curve symbols, dimming, curve outline, the user icon, and
// whether markers and annotations are shown. Every change goes into the
// graph's layout style at once (the aspect ratio after a pause in typing),
// so the dialog has only "Close".
//
// It opens modally on its own, or without modality inside the range dialog
// that owns it; then it offers no graph-type choice and "&Range..." only
// brings the range dialog forward.

#include "W_ProcsWidgets.h"
#include "XG_Utils.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QIcon;
class QLabel;
class QLayout;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class TForm_CurvesRange;
class TKTNEdit;
class TWGraph_Curves;

class TForm_CurvesLayout : public TForm_HelpBase
{
public:
    /// aRangeForm: the range dialog that owns this one (nil: on its own).
    /// The first page: that of aGraphAxisType for the x axis and the two
    /// ordinates, else the page last chosen in any layout dialog.
    TForm_CurvesLayout(TWGraph_Curves& aGraph, TGraphAxisTypes aGraphAxisType, TForm_CurvesRange* aRangeForm,
                       QWidget* aParent = nullptr);

    /// Fills the controls from the graph, before the dialog shows.
    void Form_Show();
    /// Fills the controls again (the graph changed from outside).
    void Set_Param();
    /// Shows the embedded dialog without modality on the page of the axis
    /// (the page stays for other axes).
    void RangeDialog_Show(TGraphAxisTypes aGraphAxisType);
    bool IsEmbedded() const { return FRangeForm != nullptr; }

    QTabWidget* PageControl;
    QLabel* Label_Err;
    QPushButton* Button_Range;
    QPushButton* Button_Legends;
    QPushButton* Button_Close;
    QPushButton* Button_Help;
    QTimer* Timer_Edit;
    // Grid
    QComboBox* Combo_GridStyle;
    QGroupBox* Group_Sizing;
    QButtonGroup* Radio_Sizing;
    TKTNEdit* NEd_AspectRatio;
    std::array<QCheckBox*, 2> Check_LogDyn{};
    // Legends
    QComboBox* Combo_UnitBrackets;
    QCheckBox* Check_ShowBodeType;
    QButtonGroup* Radio_LegendLayout;
    QButtonGroup* Radio_HeaderAlign;
    // x-Axis
    QSpinBox* Spinner_xDecimals;
    QCheckBox* Check_HorizLegendCentered;
    QGroupBox* Group_GraphType;
    QButtonGroup* Radio_GraphType;
    // zL-Axis, zR-Axis
    QSpinBox* Spinner_zLDecimals;
    QSpinBox* Spinner_zRDecimals;
    QButtonGroup* Radio_RightOrdi;
    // Curves
    QButtonGroup* Radio_Symbols;
    QComboBox* Combo_SymbolDensity;
    QCheckBox* Check_DrawDimmed;
    QComboBox* Combo_Outline;
    QComboBox* Combo_BarSpikeType;
    QCheckBox* Check_BarFromBottom;
    // Misc
    QCheckBox* Check_ShowIcon;
    QCheckBox* Check_UserIconTransparent;
    QComboBox* ComboBox_UserIconCorner;
    std::array<QCheckBox*, 2> Check_ShowHide{};

    QWidget* TabSheet_Grid;
    QWidget* TabSheet_Legends;
    QWidget* TabSheet_xAxis;
    QWidget* TabSheet_zLAxis;
    QWidget* TabSheet_zRAxis;
    QWidget* TabSheet_Curves;
    QWidget* TabSheet_Misc;

private:
    /// A new page in aSheet, its tab added at once, and its column.
    QVBoxLayout* Add_Page(QWidget*& aSheet, const char* aCaption);
    /// The page of the x axis or of an ordinate; nil for other axes.
    QWidget* AxisSheet(TGraphAxisTypes aAxis) const;
    /// The pages, each from its parts: the grid style, sizing and log-axis
    /// density groups; the legends' text, orientation and header groups;
    /// an axis' group with its decimals (on the x page with the centred
    /// switch and the graph type, on the zR page with the right ordinate's
    /// arrangement); the symbol and outline groups around the dimming
    /// switch; the user icon group with the show switches of markers and
    /// annotations.
    void Build_GridPage();
    QGroupBox* Build_GridStyleGroup();
    void Build_SizingGroup();
    QGroupBox* Build_LogDynGroup();
    void Build_LegendsPage();
    QGroupBox* Build_DecimalsGroup(QWidget* aSheet, const char* aCaption, const char* aName, QSpinBox*& aDecimals);
    void Build_xAxisPage();
    void Build_zLAxisPage();
    void Build_zRAxisPage();
    void Build_CurvesPage();
    QGroupBox* Build_SymbolsGroup();
    QGroupBox* Build_OutlineGroup();
    void Build_MiscPage();
    QGroupBox* Build_UserIconGroup();
    /// Range and Legends, then Close and Help at the right.
    QLayout* Build_Buttons();
    /// The controls of the layout, the decimals, the graph type, the
    /// outline, the log-axis density, the show switches, the right ordinate.
    void Wire_Controls();
    /// The buttons, and the page kept for the next opening.
    void Wire_Buttons();
    /// The aspect ratio's field and the timer of its delay.
    void Wire_AspectRatio();

    void Fill_Controls();
    void Setup_GridStyles();
    void Setup_BarSpikeTypes();
    void Update_Enables();
    void Layout_Click();
    void LegendFormat_Click(QObject* aSender);
    void Radio_GraphType_Click();
    void Combo_Outline_Click();
    void Check_LogDyn_Change(int aIndex);
    void Radio_RightOrdi_Click();
    void Check_ShowHide_Change(int aIndex);
    void Button_Legends_Click();
    void Button_Range_Click();
    void DialogButtons_ClickCancel();
    void NEd_Change(TKTNEdit* aSender, bool aBySpin);
    void NEd_ReturnPressed(TKTNEdit* aSender);
    void NEd_Exit(TKTNEdit* aSender);
    void Timer_EditTimer();
    void Apply_AspectRatio();
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

    TWGraph_Curves& FGraph;
    TForm_CurvesRange* FRangeForm = nullptr;
    TKTNEdit* FChangeSender = nullptr;
    bool FChangeBySpin = false;
    bool FIsInternal = false;
    bool FRightOrdiDetachedMsgDone = false;
};

/// The dialog on its own for the graph, modal, at the right edge of its
/// window, on the page of the axis.
void ShowCurvesLayoutForm(TWGraph_Curves& aGraph, TGraphAxisTypes aGraphAxisType);

/// A field of the layout dialogs for the decimals of an axis' numbers (0 .. 15).
QSpinBox* NewDecimalsSpinner(QWidget* aParent, const char* aName);

/// The picture of a grid style in the layout dialogs' grid-style lists: the
/// graph frame with lines or ticks, its numbers outside or inside.
QIcon GridStyleIcon(TGridStyleTypes aStyle);
