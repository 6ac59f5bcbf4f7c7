#pragma once

// "Scaling Data": the data properties of curves (domain, level type and
// level reference) and how they are mapped to the screen (level change and
// factor, DC offset, a phase shift exp(j.w.t - j.k.x + j.phi) with optional
// conjugation, stretching and shifting of the abscissa; on a colour-map
// graph also of the y axis, and periodic display). On a curve graph it
// works on the curves selected in the legends, on a colour-map graph on all
// its curves. Check boxes, the domain, the level type and spun values take
// effect at once; typed values on Apply, which keeps the dialog open. A
// field that stands for differing values of several curves is shown
// ambiguous and left as each curve has it. A bad entry is named in the
// status line, on its page, before anything is applied.

#include "W_ProcsWidgets.h"

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TCurveDataGraph;
class TKTCustomComboBox;
class TKTNEdit;
class TWGraph_Base;
class TWGraph_Contour;
class TWGraph_Curves;

class TForm_Scaling : public TForm_HelpBase
{
public:
    /// aGraph is a curve or a colour-map graph; the dialog fills itself
    /// when it is first shown.
    explicit TForm_Scaling(TWGraph_Base& aGraph, QWidget* aParent = nullptr);
    ~TForm_Scaling() override;

    /// The curves worked on (the graph owns them).
    const std::vector<TCurveDataGraph*>& Curves() const { return FCDs; }
    /// The entries read; the first bad one is brought to front with its
    /// message.
    bool Check_Entries();
    /// Apply: every entry that does not stand for differing values goes to
    /// every curve (and the y scaling to a colour-map graph).
    void DialogButtons_ClickOk();

    QTabWidget* PageControl;
    QWidget* TabSheet_Info;
    QWidget* TabSheet_Domain;
    QWidget* TabSheet_Levels;
    QWidget* TabSheet_Ampl;
    QWidget* TabSheet_Phase;
    QWidget* TabSheet_XAxis;
    QWidget* TabSheet_YAxis;
    QGroupBox* Radio_Domain;
    /// "Unknown ", "Time", "Frequency       ", "Ambiguous" (the last one
    /// only while the curves differ).
    std::array<QRadioButton*, 4> Radio_DomainItems;
    TKTCustomComboBox* Combo_LevelType;
    TKTNEdit* NEd_LevelRef;
    TKTNEdit* NEd_dBLevel;
    TKTNEdit* NEd_Ampl;
    TKTNEdit* NEd_DCOffset;
    QLabel* Label_AmplTot;
    QLabel* Label_HintAmpl;
    TKTNEdit* NEd_Phase_t;
    TKTNEdit* NEd_Phase_x;
    TKTNEdit* NEd_Phase_phi;
    QCheckBox* Check_Phase_Conj;
    TKTNEdit* NEd_XShift;
    TKTNEdit* NEd_XStretch;
    TKTNEdit* NEd_YShift;
    TKTNEdit* NEd_YStretch;
    QCheckBox* Check_IsPeriodic;
    QLabel* Label_PeriodicHint;
    QFrame* Panel_Siblings;
    QCheckBox* Check_NotifyDataPropForSibling;
    QLabel* StatusPane_Error;
    QPushButton* Button_Range;
    QPushButton* Button_Apply;
    QPushButton* Button_Close;
    QPushButton* Button_Help;

protected:
    void showEvent(QShowEvent* e) override;

private:
    /// The error line under the buttons; the edits name their faults in it.
    void Build_StatusPane();
    /// The seven empty pages in their tabs, filled by the page builders.
    void Build_Pages();
    /// Each page's controls on its tab page: the note; the domain radios;
    /// the level reference and level type groups; level, factor and DC
    /// offset; the phase shift and conjugation; the x shift and stretch;
    /// the y shift and stretch with periodic display.
    void Build_InfoPage();
    void Build_DomainPage();
    void Build_LevelsPage();
    QGroupBox* Build_LevelRefGroup(QWidget* aPage);
    QGroupBox* Build_LevelTypeGroup(QWidget* aPage);
    void Build_AmplPage();
    void Build_PhasePage();
    void Build_XAxisPage();
    void Build_YAxisPage();
    /// The shift and stretch rows that open an axis page's grid.
    QGridLayout* Build_AxisEdits(QWidget* aPage, TKTNEdit*& aShift, const char* aShiftCaption, const char* aShiftName,
                                 TKTNEdit*& aStretch, const char* aStretchCaption, const char* aStretchName);
    /// The box that passes domain and levels to the siblings.
    void Build_SiblingsPanel();
    /// Range, Apply, Close and Help in one row.
    QLayout* Build_Buttons();
    /// The edits' spin and change events.
    void Wire_Edits();
    /// The radios, combo, check boxes and buttons.
    void Wire_Controls();

    void Form_Show();
    void Setup_FromContour();
    void Setup_FromCurves();
    void Show_DataProps(TCurveDataGraph& aCurve);
    void RemoveAmbiguousDomain();
    bool AmbiguousDomainListed() const;
    bool Query_AlignProperties(bool aCurvesDiffer);
    void Radio_Domain_Click(int aIndex);
    void Combo_LevelType_Click();
    void Check_Phase_ConjClick();
    void Check_IsPeriodic_Click();
    void Check_NotifyDataPropForSibling_Click();
    void Notify_Siblings();
    void ValuesXAxis_OnSpinValue(TKTNEdit* aSender, double aValue);
    void YAxis_OnSpinValue(TKTNEdit* aSender, double aValue);
    void Amplification_Change();
    void Button_Range_Click();
    /// The page of the edit to front, the edit focused; false.
    bool FailOn(TKTNEdit* aEdit);
    /// Repaints the graph with the changed curves and reports the change.
    void GraphChanged();

    TWGraph_Base& FGraph;
    TWGraph_Contour* FContour;
    TWGraph_Curves* FCurvesGraph;
    std::vector<TCurveDataGraph*> FCDs;
    bool FIsInternal = false;
    bool FShown = false;
    int32_t FItemIndex_Ambiguous_DomainType = 3;
    bool FAmbiguousLevelType = false;
    QButtonGroup* FDomainGroup;
};

/// Installs the dialog as the curve and colour-map graphs' scaling dialog
/// (GraphMarkerDialogs().CurvesScaling).
void InstallCurvesScalingDialog();
