#pragma once

// "Contour Layout": the look of a colour-map graph, kept in its layout style
// and contour style: grid style, sizing, legend texts, decimals, colour map,
// how contours are drawn, the user icon and whether markers and annotations
// show. Every change goes to the graph at once (the aspect ratio after the
// delay of a typed or spun value), so the dialog only closes. Opened by the
// graph it is modal; the range dialog keeps one and shows it beside itself.

#include "W_ProcsWidgets.h"
#include "XG_ContourColors.h"
#include "XG_Utils.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class TKTNEdit;
class TWGraph_Contour;

class TForm_ContourLayout : public TForm_HelpBase
{
public:
    /// Opens on the x, y or z tab for those axes, else on the tab used last.
    TForm_ContourLayout(TWGraph_Contour& aGraph, TGraphAxisTypes aGraphAxisType, QWidget* aParent = nullptr);
    ~TForm_ContourLayout() override;

    /// Fills every control from the graph (Form_Show also refills the colour list).
    void Set_Param();
    void Form_Show();
    /// Shows the dialog non-modally on the tab of the axis (others keep the tab).
    void RangeDialog_Show(TGraphAxisTypes aGraphAxisType);
    /// The colour map of the list's current row becomes the graph's.
    void Select_Click();

    QTabWidget* PageControl;
    QComboBox* Combo_GridStyle;
    QRadioButton* Radio_SizingWindow;
    QRadioButton* Radio_SizingAspect;
    TKTNEdit* NEd_AspectRatio;
    QCheckBox* Check_LogDyn;
    QComboBox* Combo_UnitBrackets;
    QCheckBox* Check_ShowBodeType;
    QRadioButton* Radio_LegendHoriz;
    QRadioButton* Radio_LegendVert;
    QRadioButton* Radio_HeaderLeft;
    QRadioButton* Radio_HeaderCenter;
    QSpinBox* Spinner_xDecimals;
    QCheckBox* Check_HorizLegendCentered;
    QSpinBox* Spinner_yDecimals;
    QSpinBox* Spinner_zDecimals;
    QListWidget* Listbox_Colors;
    QPushButton* Button_Select;
    QRadioButton* Radio_ContourType[4];
    QCheckBox* Check_ShowLevelNumbers;
    QCheckBox* Check_OutlineBW;
    QCheckBox* Check_ShowIcon;
    QCheckBox* Check_UserIconTransparent;
    QComboBox* ComboBox_UserIconCorner;
    QCheckBox* Check_ShowMarkers;
    QCheckBox* Check_ShowAnnots;
    QPushButton* Button_Range;
    QPushButton* Button_Legends;
    QDialogButtonBox* DialogButtons;
    QLabel* Label_Err;
    QTimer* Timer_Edit;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    /// The pages, each from its parts: the grid style, sizing and log-axis
    /// density groups; the legend layout with its orientation and header
    /// groups; an axis' decimals (the x axis also centres its numbers); the
    /// colour list with its Select button; the drawing of contours; the user
    /// icon group with the show switches of markers and annotations.
    QWidget* Build_GridPage();
    QGroupBox* Build_GridStyleGroup(QWidget* aPage);
    QGroupBox* Build_SizingGroup(QWidget* aPage);
    QGroupBox* Build_LogDynGroup(QWidget* aPage);
    QWidget* Build_LegendsPage();
    QWidget* Build_AxisPage(const char* aCaption, const char* aName, QSpinBox*& aDecimals, bool aCenteredSwitch);
    QWidget* Build_ColorsPage();
    QWidget* Build_ContoursPage();
    QWidget* Build_MiscPage();
    QGroupBox* Build_UserIconGroup(QWidget* aPage);
    /// The Range and Legends buttons beside the dialog's Close and Help.
    QLayout* Build_Buttons();
    /// The controls of the layout, the decimals, the show switches and the
    /// aspect ratio with its delay.
    void Wire_Controls();
    /// The colour list and its Select button.
    void Wire_Colors();
    /// The buttons, and the tab kept for the next opening.
    void Wire_Buttons();

    void Fill_Colors();
    void EnableControls();
    void Layout_Click();
    void LegendFormat_Click(QObject* aSender);
    void Check_LogDyn_Change();
    void Check_ShowHide_Change(int aItem);
    void AspectRatio_Change(bool aBySpin);
    void ApplyAspectRatio();
    void Range_Click();
    void Legends_Click();
    void Close_Click();
    bool OwnedByRangeDialog() const;
    const TContourColor* RowMap(int aRow) const;

    TWGraph_Contour& FGraph;
    bool FIsInternal = false;
    QObject* FChangeSender = nullptr;
    bool FChangeBySpin = false;
    TContourColorList FContourColors_BuildIn;
    TContourColorList FContourColors_Extra;
    QString FContourColors_Extra_Name;
    std::unique_ptr<TContourColor> FContourColorSelected;
    TContourColorItems FColorItems;
};

/// The layout dialog for the graph, modal beside its window.
void ShowContourLayoutForm(TWGraph_Contour& aGraph, TGraphAxisTypes aGraphAxisType);
