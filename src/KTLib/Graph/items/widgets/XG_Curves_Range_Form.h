#pragma once

// The "Graph range" dialog of a curve graph: the range, axis type, grid
// step, rounding and range shifting of the x axis, the polar type of a
// polar graph, and per ordinate (left zL, right zR) the Bode type, axis
// type, range, step, rounding, iso grid, range shifting, default range and
// a lock that keeps both ordinates equal. Every valid change goes into the
// graph at once (typed values a second after the last key, spun ones half
// a second after the last click, Enter or leaving the field at once), so
// the dialog has only "Close"; an invalid entry stays in the dialog with
// its message in the error line. It owns a layout dialog that "&Layout..."
// shows beside it.

#include "W_ProcsWidgets.h"
#include "XG_Utils.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class TForm_CurvesLayout;
class TKTCustomComboBox;
class TKTNEdit;
class TWAxisZ;
class TWGraph_Curves;

/// The controls of one ordinate's page and what the page stands for.
struct TCurvesRangeOrdiPage
{
    QWidget* Sheet = nullptr;
    TKTCustomComboBox* Combo_BodeType = nullptr;
    TKTNEdit* NEd_Min = nullptr;
    TKTNEdit* NEd_Max = nullptr;
    QLabel* Label_Units = nullptr;
    QCheckBox* Check_Lock = nullptr;
    TKTCustomComboBox* Combo_AxisType = nullptr;
    QLabel* Label_Iso = nullptr;
    TKTNEdit* NEd_Iso = nullptr;
    QLabel* Label_xRange = nullptr;
    QLabel* Label_IsoMode = nullptr;
    TKTCustomComboBox* Combo_IsoMode = nullptr;
    QCheckBox* Check_Shift = nullptr;
    QCheckBox* Check_DefaultActive = nullptr;
    QLabel* Label_Range = nullptr;
    QPushButton* Button_Undo = nullptr;
    QPushButton* Button_Full0 = nullptr;
    QPushButton* Button_Min = nullptr;
    QPushButton* Button_Max = nullptr;
    QPushButton* Button_Full1 = nullptr;
    QLabel* Label_Step = nullptr;
    TKTNEdit* NEd_Step = nullptr;
    TKTCustomComboBox* Combo_StepLog = nullptr;
    QComboBox* Combo_RoundingMode = nullptr;
    QLabel* Label_GridError = nullptr;

    TGraphAxisTypes Axis = gar_zLAxis;
    TGraphAxisLocTypes Loc = gal_ZLAxis;
    TGraphRangeTypes RangeKind = grt_zLAxisRange, AutoKind = grt_zLAxisAuto;
    /// The ordinate held curves when the dialog was made (hidden ones too).
    bool HasValues = false;
    /// Its curves are all scalar.
    bool AllScalar = true;
};

class TForm_CurvesRange : public TForm_HelpBase
{
public:
    /// The dialog for the graph, on the page of aGraphAxisType (gar_zAxis
    /// counts as the left ordinate; any other axis: the x page, the polar
    /// page on a polar graph).
    TForm_CurvesRange(TWGraph_Curves& aGraph, TGraphAxisTypes aGraphAxisType, QWidget* aParent = nullptr);
    ~TForm_CurvesRange() override;

    /// Places the layout dialog below this one; from now on the handlers act.
    void Form_Show();
    TForm_CurvesLayout& LayoutForm() { return *FForm_Layout; }

    QTabWidget* PageControl;
    QLabel* StatusPane_Err;
    QPushButton* Button_Layout;
    QPushButton* Button_Close;
    QPushButton* Button_Help;
    QTimer* Timer_Edit;
    // x page
    QWidget* TabSheet_XAxis;
    TKTNEdit* NEd_XMin;
    TKTNEdit* NEd_XMax;
    QLabel* Label_XUnits;
    QCheckBox* Check_XShift;
    QLabel* Label_xLigShift;
    TKTNEdit* NEd_xLigShift;
    QLabel* Label_XAxisType;
    TKTCustomComboBox* Combo_XAxisType;
    QLabel* Label_xRange;
    QPushButton* Button_xUndo;
    QPushButton* Button_xFull;
    QPushButton* Button_xMin;
    QPushButton* Button_xMax;
    QLabel* Label_XStep;
    TKTNEdit* NEd_XStep;
    TKTCustomComboBox* Combo_XStepLog;
    QComboBox* Combo_xRoundingMode;
    QLabel* Label_GridError_xAxis;
    // polar page
    QWidget* TabSheet_Polar;
    QRadioButton* RadioButton_PolarFull;
    QRadioButton* RadioButton_PolarSemiHi;
    QRadioButton* RadioButton_PolarSemiLo;
    // ordinate pages
    TCurvesRangeOrdiPage zL, zR;

private:
    TCurvesRangeOrdiPage& Other(const TCurvesRangeOrdiPage& P) { return &P == &zL ? zR : zL; }
    TWAxisZ& AxisOf(const TCurvesRangeOrdiPage& P);
    TGraphRangeRec RangeExOf(const TCurvesRangeOrdiPage& P);
    void SetRangeOf(const TCurvesRangeOrdiPage& P, const TMinMaxRec& R);
    void SetStepOf(const TCurvesRangeOrdiPage& P, const TGraphStepRec& S);
    void SetIsoGridOf(const TCurvesRangeOrdiPage& P, const TIsoGridRec& I);

    void BuildXPage();
    void BuildPolarPage();
    void BuildOrdiPage(TCurvesRangeOrdiPage& P, const char* aCaption, const char* aLockCaption);
    void InitOrdiPage(TCurvesRangeOrdiPage& P);

    void Notify_RangeSet(TGraphRangeTypes Kind);
    bool Copy_Ordinate(TCurvesRangeOrdiPage& aFrom, TCurvesRangeOrdiPage& aTo);

    void Update_xEdits();
    void Update_xStepCtrls();
    void Update_xLigShift();
    void Setup_AxisTypes(TCurvesRangeOrdiPage& P);
    void Update_Edits(TCurvesRangeOrdiPage& P);
    void Update_StepCtrls(TCurvesRangeOrdiPage& P);
    void Update_IsoMode(TCurvesRangeOrdiPage& P);
    void Update_FullButtons(TCurvesRangeOrdiPage& P);
    void Update_LockChecks();
    void Update_IsoEdits();
    void Update_RangeInfos();

    void NEd_Change(TGraphAxisLocTypes aLoc, TKTNEdit* aSender, bool aBySpin);
    void NEd_ReturnPressed(TGraphAxisLocTypes aLoc, TKTNEdit* aSender);
    void NEd_Exit(TKTNEdit* aSender);
    void Timer_EditTimer();
    void Apply_xEdits();
    void Apply_zEdits(TCurvesRangeOrdiPage& P);

    void Button_XMax_Click(QObject* aSender);
    void Button_XUndo_Click();
    void Combo_xRoundingMode_Click();
    void Combo_XStepLog_Change();
    void xAxisType_Click();
    void RadioButton_Polar_Click(QObject* aSender);
    void BodeType_Click(TCurvesRangeOrdiPage& P);
    void AxisType_Click(TCurvesRangeOrdiPage& P);
    void StepLog_Change(TCurvesRangeOrdiPage& P);
    void RoundingMode_Click(TCurvesRangeOrdiPage& P);
    void Shift_Click(TCurvesRangeOrdiPage& P);
    void DefaultActive_Click(TCurvesRangeOrdiPage& P);
    void Max_Click(TCurvesRangeOrdiPage& P, QObject* aSender);
    void Undo_Click(TCurvesRangeOrdiPage& P);
    void Lock_Click(TCurvesRangeOrdiPage& P);
    void IsoMode_Click(TCurvesRangeOrdiPage& P);
    void Button_Layout_Click();
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

    TWGraph_Curves& FGraph;
    TForm_CurvesLayout* FForm_Layout = nullptr; ///< owned as a child window
    bool FIsInternal = false;
    TKTNEdit* FChangeSender = nullptr;
    bool FChangeBySpin = false;
    TGraphAxisLocTypes FOnChangeType = gal_XAxis;
};

/// The dialog for the graph, modal, at the right edge of its window, on the
/// page of the axis.
void ShowCurvesRangeForm(TWGraph_Curves& aGraph, TGraphAxisTypes aGraphAxisType);
/// Installs the range and layout dialogs of the curve graphs as the graph
/// commands' hooks; the hooks installed before stay for the other graphs.
void InstallCurvesRangeLayoutDialogs();
