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

/// The controls of the x or the y tab and the axis they stand for. The y
/// tab adds date and time edits for a date axis, periodic display, the
/// iso grid and the polar buttons; on the x tab those stay null.
struct TContourRangeAxisPage
{
    QWidget* Sheet = nullptr;
    TKTNEdit* NEd_Min = nullptr;
    TKTNEdit* NEd_Max = nullptr;
    QLabel* Label_UnitsCaption = nullptr;
    QLabel* Label_Units = nullptr;
    TKTNEdit* NEd_LigShift = nullptr;
    QLabel* Label_AxisType = nullptr;
    TKTCustomComboBox* Combo_AxisType = nullptr;
    QCheckBox* Check_Shift = nullptr;
    QPushButton* Button_Full = nullptr;
    QPushButton* Button_Min = nullptr;
    QPushButton* Button_Max = nullptr;
    QPushButton* Button_Undo = nullptr;
    QLabel* Label_Step = nullptr;
    TKTNEdit* NEd_Step = nullptr;
    TKTCustomComboBox* Combo_StepLog = nullptr;
    TKTCustomComboBox* Combo_RoundingMode = nullptr;
    QCheckBox* Check_LockSibling = nullptr;
    QLabel* Label_Range = nullptr;
    QLabel* Label_GridError = nullptr;
    // the y tab's additions
    QDateTimeEdit* DateEdit_Min = nullptr;
    QDateTimeEdit* DateEdit_Max = nullptr;
    QDateTimeEdit* TimeEdit_Min = nullptr;
    QDateTimeEdit* TimeEdit_Max = nullptr;
    QCheckBox* Check_IsPeriodic = nullptr;
    QPushButton* Button_Polar_Full = nullptr;
    QPushButton* Button_Polar_Part = nullptr;
    TKTCustomComboBox* Combo_IsoMode = nullptr;
    QLabel* Label_IsoCaption = nullptr;
    QLabel* Label_Iso = nullptr;
    TKTNEdit* NEd_Iso = nullptr;
    QLabel* Label_xRange = nullptr;

    TGraphAxisTypes Axis = gar_xAxis;
    TGraphAxisLocTypes Loc = gal_XAxis;
    TGraphRangeTypes RangeKind = grt_xAxisRange;
    /// Whether the page carries the y tab's additions.
    bool IsY() const { return Axis == gar_yAxis; }
};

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
    // x and y tabs
    TContourRangeAxisPage XPage, YPage;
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
    QWidget* BuildAxisPage(TContourRangeAxisPage& P);
    QWidget* BuildZPage();
    void Connect();
    void Fill();

    // filling
    void FillEdits(TContourRangeAxisPage& P);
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
    void ApplyAxis(TContourRangeAxisPage& P, QObject* aSender, bool aBySpin);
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

    TContourRangeAxisPage& PageOf(TGraphAxisTypes aAxis) { return aAxis == gar_yAxis ? YPage : XPage; }
    const TContourRangeAxisPage& PageOf(TGraphAxisTypes aAxis) const { return aAxis == gar_yAxis ? YPage : XPage; }
    TGraphRangeRec RangeExOf(const TContourRangeAxisPage& P);
    TMinMaxRec RangeOf(const TContourRangeAxisPage& P);
    void SetRangeOf(const TContourRangeAxisPage& P, const TMinMaxRec& aRange);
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
};

/// The range dialog for the graph, modal beside its window; it applies
/// every change itself.
void ShowContourRangeForm(TWGraph_Contour& aGraph, TGraphAxisTypes aGraphAxisType);

/// Installs the range, layout, legends and data-properties dialogs for the
/// colour-map graphs; for any other graph the hooks installed before keep
/// answering, so call it after the curve graphs' installers.
void InstallContourDialogs();
