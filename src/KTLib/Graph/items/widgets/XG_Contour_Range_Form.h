#pragma once

// "Contour range": the x, y and z axes of a colour-map graph: ranges,
// steps, rounding, axis types, lig centres, the y iso grid, periodic
// display, the value kind of the map and the render level. Every valid
// change goes to the graph at once (typed values a second after the last
// key, spun ones half a second after the last click, Enter or leaving the
// field at once), so the dialog only closes; invalid values stay in the
// dialog with their message in the status line. It keeps a layout dialog
// that its "&Layout..." button shows beside it.

#include "W_ProcsWidgets.h"
#include "XG_Utils.h"

class QCheckBox;
class QDateTimeEdit;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class TForm_ContourLayout;
class TKTCustomComboBox;
class TKTNEdit;
class TWGraph_Contour;

class TForm_ContourRange : public TForm_HelpBase
{
public:
    /// Opens on the y tab for gar_yAxis, the z tab for gar_zAxis, else on x.
    TForm_ContourRange(TWGraph_Contour& aGraph, TGraphAxisTypes aGraphAxisType, QWidget* aParent = nullptr);
    ~TForm_ContourRange() override;

    TWGraph_Contour& Graph() { return FGraph; }
    TForm_ContourLayout* LayoutForm() { return FForm_Layout; }

    QTabWidget* PageControl;
    QDialogButtonBox* DialogButtons;
    QPushButton* Button_Layout;
    QLabel* StatusPane_Err;
    QTimer* Timer_Edit;
    // x tab
    TKTNEdit* NEd_XMin;
    TKTNEdit* NEd_XMax;
    TKTNEdit* NEd_xLigShift;
    QLabel* Label_XAxisType;
    TKTCustomComboBox* Combo_XAxisType;
    QCheckBox* Check_XShift;
    QPushButton* Button_xFull;
    QPushButton* Button_xMin;
    QPushButton* Button_xMax;
    QLabel* Label_xStep;
    TKTNEdit* NEd_XStep;
    TKTCustomComboBox* Combo_XStepLog;
    TKTCustomComboBox* Combo_xRoundingMode;
    QPushButton* Button_xUndo;
    QCheckBox* Check_LockSibling_XAxis;
    QLabel* Label_xRange;
    QLabel* Label_GridError_xAxis;
    // y tab
    TKTNEdit* NEd_yMin;
    TKTNEdit* NEd_yMax;
    QDateTimeEdit* DateEdit_yMin;
    QDateTimeEdit* DateEdit_yMax;
    QDateTimeEdit* TimeEdit_yMin;
    QDateTimeEdit* TimeEdit_yMax;
    TKTNEdit* NEd_yLigShift;
    QLabel* Label_yAxisType;
    TKTCustomComboBox* Combo_yAxisType;
    QCheckBox* Check_yShift;
    QPushButton* Button_yFull;
    QPushButton* Button_yMin;
    QPushButton* Button_yMax;
    QPushButton* Button_YPolar_Full;
    QPushButton* Button_YPolar_Part;
    QLabel* Label_yStep;
    TKTNEdit* NEd_yStep;
    TKTCustomComboBox* Combo_yStepLog;
    TKTCustomComboBox* Combo_yRoundingMode;
    TKTCustomComboBox* Combo_yIsoMode;
    QLabel* Label_yIso;
    TKTNEdit* NEd_yIso;
    QCheckBox* Check_IsPeriodic;
    QPushButton* Button_yUndo;
    QCheckBox* Check_LockSibling_YAxis;
    QLabel* Label_yxRange;
    QLabel* Label_yRange;
    QLabel* Label_GridError_yAxis;
    // z tab
    TKTCustomComboBox* Combo_zBodeType;
    TKTNEdit* NEd_zMin;
    TKTNEdit* NEd_zMax;
    TKTCustomComboBox* Combo_zAxisType;
    QCheckBox* Check_zShift;
    QPushButton* Button_zFull0;
    QPushButton* Button_zMin;
    QPushButton* Button_zMax;
    QPushButton* Button_zFull1;
    QLabel* Label_zStep;
    TKTNEdit* NEd_ZStep;
    TKTCustomComboBox* Combo_zStepLog;
    TKTCustomComboBox* Combo_zRoundingMode;
    TKTCustomComboBox* Combo_RenderLevelType;
    QLabel* Label_RenderLevel;
    TKTNEdit* NEd_RenderLevel;
    QPushButton* Button_zUndo;
    QCheckBox* Check_LockSibling_ZAxis;
    QLabel* Label_zRange;
    QLabel* Label_GridError_zAxis;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    QWidget* BuildXPage();
    QWidget* BuildYPage();
    QWidget* BuildZPage();
    void Connect();
    void Fill();

    // filling
    void FillXEdits();
    void FillYEdits();
    void FillZEdits();
    void ShowLigCenters();
    void ShowStepControls(TGraphAxisTypes aAxis);
    void ShowIsoControls();
    void ShowDateControls();
    void ShowRenderLevelVisibility();
    void ShowInfoTexts();
    void RefreshSpins(TGraphAxisTypes aAxis);

    // delayed apply
    void Edit_Change(QObject* aSender, TGraphAxisLocTypes aAxis, bool aBySpin);
    void Edit_ReturnPressed(QObject* aSender, TGraphAxisLocTypes aAxis);
    void Edit_Exit(QObject* aSender);
    void Timer_EditTimer();
    void ApplyPending();
    void ApplyX(QObject* aSender, bool aBySpin);
    void ApplyY(QObject* aSender, bool aBySpin);
    void ApplyZ(QObject* aSender, bool aBySpin);

    // buttons and boxes
    void Update(TGraphAxisTypes aAxis, TGraphRangeTypes aRangeType, bool aWithSiblings = true);
    void Maximize(TGraphAxisTypes aAxis, int32_t aButton);
    void Undo(TGraphAxisTypes aAxis);
    void Shift_Click(TGraphAxisTypes aAxis, bool aOn);
    void Rounding_Change(TGraphAxisTypes aAxis);
    void StepLog_Change(TGraphAxisTypes aAxis);
    void XAxisType_Change();
    void YAxisType_Change();
    void ZBodeType_Change();
    void ZAxisType_Change();
    void RenderLevelType_Change();
    void Polar_Click(TGraphPolarTypes aType);
    void IsoMode_Change();
    void Periodic_Click();
    void Sibling_Click(TGraphAxisTypes aAxis);
    void Layout_Click();

    TGraphStepRec StepOf(TGraphAxisTypes aAxis);
    void StoreStep(TGraphAxisTypes aAxis, const TGraphStepRec& aStep);
    QCheckBox* SiblingBox(TGraphAxisTypes aAxis) const;

    TWGraph_Contour& FGraph;
    TGraphAxisTypes FFirstAxis;
    bool FIsInternal = true;
    QObject* FChangeSender = nullptr;
    bool FChangeBySpin = false;
    TGraphAxisLocTypes FOnChangeType = gal_XAxis;
    TGraphIsoModeTypes FIsoMode = ism_off;
    TForm_ContourLayout* FForm_Layout = nullptr;
    QLabel* FYUnitsCaption = nullptr;
    QLabel* FYUnitsLabel = nullptr;
    QLabel* FYIsoCaption = nullptr;
};

/// The range dialog for the graph, modal beside its window; it applies
/// every change itself.
void ShowContourRangeForm(TWGraph_Contour& aGraph, TGraphAxisTypes aGraphAxisType);

/// Installs the range, layout, legends and data-properties dialogs for the
/// colour-map graphs; for any other graph the hooks installed before keep
/// answering, so call it after the curve graphs' installers.
void InstallContourDialogs();
