#pragma once

// The "Process Window" dialog of a marker graph: the lower and upper bound
// of the processing window with their shapes, the phase-only switch, and
// the replacement of the curves by their windowed data. Every valid change
// goes to the graph at once (typed values a second after the last key,
// spun ones half a second after the last click, Enter or leaving the field
// at once), so the dialog has no OK button; invalid values stay in the
// dialog with their message in the status line.

#include "W_ProcsWidgets.h"
#include "XG_Utils.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class TGraphProcWin;
class TKTNEdit;
class TWGraph_Marker;

class TForm_ProcWin : public TForm_HelpBase
{
public:
    explicit TForm_ProcWin(TWGraph_Marker& aGraph, QWidget* aParent = nullptr);

    /// Fills the dialog from the window, in the x unit and range of the view.
    void SetParam(const TGraphViewRec& aGVR, bool aHasSelCurves, const TGraphProcWin& aProcWin);
    /// Writes whether the window is active and which curves it applies to
    /// into the window itself, and returns the rest as the record for the
    /// graph to store.
    TGraphProcWinRec GetParam(TGraphProcWin& aProcWin) const;
    /// The checks of the bounds; the first failing one shows its message
    /// and makes the result false.
    bool Validate();

    QTabWidget* PageControl;
    QCheckBox* CheckBox_x1;
    QCheckBox* CheckBox_x2;
    QGroupBox* Radio_WinType1;
    QGroupBox* Radio_WinType2;
    QRadioButton* Radio_Heav1;
    QRadioButton* Radio_Hann1;
    QRadioButton* Radio_Heav2;
    QRadioButton* Radio_Hann2;
    TKTNEdit* NEd_x11;
    TKTNEdit* NEd_x10;
    TKTNEdit* NEd_x21;
    TKTNEdit* NEd_x20;
    QLabel* Label2;
    QPushButton* Button_Replace;
    QGroupBox* Group_ApplyTo;
    QRadioButton* Radio_OnlyToSelected;
    QRadioButton* Radio_ToAll;
    QCheckBox* Check_OnlyPhase;
    QLabel* StatusPane_Error;
    QPushButton* Button_Close;
    QPushButton* Button_Help;
    QTimer* Timer;

private:
    void EnableControls();
    void Checkbox_Handler(QObject* aSender);
    void NEd_OnChangeEx(TKTNEdit* aSender, bool aBySpin);
    void NEd_OnReturnPressed(TKTNEdit* aSender);
    void NEd_OnExit(TKTNEdit* aSender);
    void Timer_EditTimer();
    void ApplyEdit();
    void Button_Replace_Click();
    /// The graph takes the dialog's values (and with aIsReplacement
    /// replaces its curves by their windowed data).
    void ApplyToGraph(bool aIsReplacement);
    bool Error(TKTNEdit* aEdit, const char* aMessage);
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

    TWGraph_Marker& FGraph;
    bool FIsInternal = false;
    TKTNEdit* FChangeSender = nullptr;
    bool FChangeBySpin = false;
};

/// The dialog for the graph, modal, at the right edge of its window; it
/// applies every change itself. Install it as GraphMarkerDialogs().ProcWin.
void ShowProcWinForm(TWGraph_Marker& aGraph);
