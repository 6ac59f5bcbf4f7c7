/*
 * Edits the scaling of a graph's curves: domain, dB level type and reference, amplification,
 * phase, and shift and stretch of the axes. When the dialog is first shown, Form_Show collects the
 * curves into FCDs and fills the controls from them. From then on radio buttons, check boxes, the
 * combo box and spinning write into the curves at once, while typed numbers wait for Apply, which
 * validates them before writing. Both ways redraw through GraphChanged. A contour graph adds the
 * y-axis page and the sibling panel; a curve graph works on its selected curves and marks values
 * in which they differ as ambiguous. FIsInternal mutes the handlers while the code itself sets
 * controls.
 */
#include "XG_Curves_Scaling_Form.h"

#include "WI_Ctrls.h"
#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_Combo.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"
#include "XG_Graph_Marker.h"
#include "XG_Utils.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include "Platform/SysUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

namespace ScalingStr {
inline constexpr const char* SCaption = "Scaling Data";
inline constexpr const char* SPageInfo = "Info";
inline constexpr const char* SPageDomain = "Domain";
inline constexpr const char* SPageLevels = "Levels";
inline constexpr const char* SPageAmpl = "Amplitude";
inline constexpr const char* SPagePhase = "Phase";
inline constexpr const char* SPageXAxis = "x-axis";
inline constexpr const char* SPageYAxis = "y-axis";
// The breaks are bare carriage returns, which a label does not show as line breaks, so this text
// has to pass through ScalingLabelText, as ScalingNote does.
inline constexpr const char* SInfo =
    "Please, note\r\rDomain and Levels are properies of the curves.\r\rScaling values modify only the mapping to "
    "the screen and are reversible by leaving the entry-fields blank.\r\rCheck-boxes and buttons will take "
    "immediate effect, the result of which may be only observable at a later stage, such as at mathematical "
    "transformations.";
inline constexpr const char* SDomain = "Domain";
inline constexpr const char* SDomainOther = "Unknown ";
inline constexpr const char* SDomainTime = "Time";
inline constexpr const char* SDomainFreq = "Frequency       ";
inline constexpr const char* SDomainAmbiguous = "Ambiguous";
inline constexpr const char* SDomainNote =
    "Domain is important for correct processing of, for example, the Fourier transformation etc.";
inline constexpr const char* SLevelRef = "Level &reference value";
inline constexpr const char* SLevelRefNote = "The value that shows as 0 dB, in the unit of the curves' values.";
inline constexpr const char* SLevelTypeNote =
    "The level type sets the dB mapping of the values: 10log for power quantities, 20log for field quantities "
    "such as sound pressure or voltage.";
inline constexpr const char* SLevelType = "Level &type";
inline constexpr const char* SdBLevel = "dB level";
inline constexpr const char* SAmpl = "Factor";
inline constexpr const char* SDCOffset = "DC offset";
inline constexpr const char* SDCOffsetNote = "DC offset can only applied to scalar, ie non-complex, curves";
// Amplification_Change puts the formatted total in place of %s, so a translation must keep exactly
// one placeholder.
inline constexpr const char* SAmplTot = "Total amplification = %s";
// The examples in the four hints are rounded: 10^(3/10) is 1.995 and 10^(6/10) is 3.98. By these
// formulas a factor of 3 with 20 dB gives 3*10^2 = 300 for power, but 3*10^1 = 30 for potential.
inline constexpr const char* SHintPower = "Ampl = Factor*10^(dB_power/10), 0dB=1, 3dB=2, 6dB=4";
inline constexpr const char* SHintImpedance10 = "Ampl = Factor*10^(dB_impedance/10), 0dB=1, 3dB=2, 6dB=4";
inline constexpr const char* SHintImpedance20 = "Ampl = Factor*10^(dB_impedance/20), 0dB=1, 6dB=2, 12dB=4";
inline constexpr const char* SHintPotential = "Ampl = Factor*10^(dB_potential/20), 0dB=1, 6dB=2, 12dB=4";
inline constexpr const char* SPhaseHeader = "Phase shift = exp(j.w.t - j.k.x + j.phi)";
inline constexpr const char* SPhase_t = "&t";
inline constexpr const char* SPhase_x = "&x";
inline constexpr const char* SPhase_phi = "&phi";
inline constexpr const char* SConj = "Conjugate complex of original data";
inline constexpr const char* SConjNote =
    "\"Conjugate complex\" is only applied to the orginal data but not to t, x and phi.";
inline constexpr const char* SXShift = "&Shifting";
inline constexpr const char* SXStretch = "S&tretch";
inline constexpr const char* SYShift = "&Shifting";
inline constexpr const char* SYStretch = "S&tretching";
inline constexpr const char* SPeriodic = "&Periodic mod 360";
inline constexpr const char* SPeriodicHint =
    "Periodic mapping makes sense only if the angular range covers approximately 360 degree ";
inline constexpr const char* SSiblings = "Assign Domain and Levels to siblings as well";
inline constexpr const char* SRange = "&Range...";
inline constexpr const char* SApply = "Apply";
inline constexpr const char* SClose = "Close";
inline constexpr const char* SHelp = "&Help";
inline constexpr const char* SAmplZero = "Scaling-value should be <> 0";
inline constexpr const char* SAlign =
    "Are you sure?\r\nCurrently there are curves with different properties.\r\nOn continuing all these properies "
    "will be aligned.\r\nThis function is irreversible.";
inline constexpr const char* SPeriodicLinearOnly = "Periodic only possible for linear axis-type";
inline constexpr const char* SPeriodicRange =
    "Periodic rendering not possible. y-range needs to be smaller than 360 degree";
} // namespace ScalingStr

constexpr int32_t ScalingHelpContext = 1480;

/// What the scaling dialog keeps for the run of the program: the page shown
/// last and the sibling box.
struct TScalingMemory
{
    // Tab index as counted by the dialog that closed last. A contour graph has seven tabs (0 to 6)
    // and a curve graph six, so Form_Show clamps the value before using it.
    int32_t Page = 0;
    bool NotifySiblings = false;
};
// The static inside the function is created at first use and shared by all dialog instances.
// Nothing here stores it beyond the end of the program.
TScalingMemory& ScalingMemory()
{
    static TScalingMemory memory;
    return memory;
}

/// The dialog's texts with line breaks for a label.
QString ScalingLabelText(const char* aText)
{
    QString s = ResStr(aText);
    // The pair has to be replaced before the single carriage return. The other way round "\r\n"
    // would become "\n\n", an additional blank line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QLabel* ScalingNote(const char* aText, QWidget* aParent)
{
    auto* l = new QLabel(ScalingLabelText(aText), aParent);
    l->setWordWrap(true);
    return l;
}

/// A number field in a grid row: caption, edit, unit.
TKTNEdit* ScalingEdit(QGridLayout* aGrid, int aRow, const char* aCaption, const char* aName, QLabel* aErrorPane)
{
    QWidget* parent = aGrid->parentWidget();
    auto* caption = new QLabel(ResStr(aCaption), parent);
    auto* unit = new QLabel(parent);
    unit->setMinimumWidth(36);
    auto* e = new TKTNEdit(parent);
    e->setObjectName(QString::fromLatin1(aName));
    e->setMinimumWidth(150);
    // A wide default that admits zero and negative numbers. Callers that need another range, such
    // as the dB level or the stretch edits, set it again afterwards.
    e->Set_Range(-1e15, 1e15);
    e->SetAA_Decimals(6);
    e->SetAA_UnitLabel(unit);
    e->Set_CaptionLabel(caption);
    e->Set_ErrMsgPanel(aErrorPane);
    // The buddy makes the "&" shortcut of the caption move the focus into the edit.
    caption->setBuddy(e);
    aGrid->addWidget(caption, aRow, 0);
    aGrid->addWidget(e, aRow, 1);
    aGrid->addWidget(unit, aRow, 2);
    return e;
}

void ScalingLogSpin(TKTNEdit* e, double aMin)
{
    e->SetAA_Spin(sed_log);
    e->SetAA_SpinLogMin(aMin);
}

void ScalingLinSpin(TKTNEdit* e, double aStep)
{
    e->SetAA_Spin(sed_lin);
    e->SetAA_SpinLinStep(aStep);
}

/// The value of an edit when it reads, without any error display.
bool ScalingReadSilently(const TKTNEdit* e, double& v)
{
    return InterpretRealNumber(e->text(), e->NumProp(), v) == if_Value;
}

// Chooses the formula that fits the level type. Types without a case of their own get the 20log
// text for potentials, so a new type of the 10log kind needs a case here.
QString ScalingHint(TdBLevelTypes t)
{
    switch (t) {
    case dbl_Power:
    case dbl_Sound_Power:
    case dbl_Intensity_1m: return ResStr(ScalingStr::SHintPower);
    case dbl_Impedance10: return ResStr(ScalingStr::SHintImpedance10);
    case dbl_Impedance20: return ResStr(ScalingStr::SHintImpedance20);
    default: return ResStr(ScalingStr::SHintPotential);
    }
}

} // namespace

// Casts the graph to both supported kinds; FContour and FCurvesGraph are null where the graph is
// not of that kind, and later code branches on them. Only the widgets are built here, the values
// come with the first show.
TForm_Scaling::TForm_Scaling(TWGraph_Base& aGraph, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph), FContour(dynamic_cast<TWGraph_Contour*>(&aGraph)),
      FCurvesGraph(dynamic_cast<TWGraph_Curves*>(&aGraph))
{
    setWindowTitle(ResStr(ScalingStr::SCaption));
    Set_HelpContext(ScalingHelpContext);
    // The error pane must exist before the pages are built, because the number edits receive its
    // pointer. Build_Pages in turn must run before the page builders, which lay out the sheets it
    // creates.
    Build_StatusPane();
    Build_Pages();
    Build_InfoPage();
    Build_DomainPage();
    Build_LevelsPage();
    Build_AmplPage();
    Build_PhasePage();
    Build_XAxisPage();
    Build_YAxisPage();
    Build_SiblingsPanel();
    QLayout* buttons = Build_Buttons();
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addWidget(Panel_Siblings);
    main->addLayout(buttons);
    main->addWidget(StatusPane_Error);
    setMinimumWidth(460);
    // Wiring comes last, since the handlers capture the edit pointers by value and the connections
    // need the finished controls.
    Wire_Edits();
    Wire_Controls();
}

// ---------------------------------------------------------------- building

void TForm_Scaling::Build_StatusPane()
{
    StatusPane_Error = new QLabel(this);
    StatusPane_Error->setObjectName(QStringLiteral("StatusPane_Error"));
    StatusPane_Error->setFrameShape(QFrame::StyledPanel);
    StatusPane_Error->setFrameShadow(QFrame::Sunken);
    // Keeps room for one line of text, so the dialog does not change its height when a message
    // appears or is cleared.
    StatusPane_Error->setMinimumHeight(fontMetrics().height() + 8);
    StatusPane_Error->setStyleSheet(QStringLiteral("QLabel { color: #b00000; padding: 1px 4px; }"));
}

void TForm_Scaling::Build_Pages()
{
    PageControl = new QTabWidget(this);
    // The order of these calls fixes the tab indexes, from 0 for Info to 6 for the y-axis. The
    // y-axis page stays last so that removing it for a curve graph leaves the other indexes, and
    // with them the remembered page, unchanged.
    const auto page = [this](QWidget*& aPage, const char* aTitle, const char* aName) {
        aPage = new QWidget;
        aPage->setObjectName(QString::fromLatin1(aName));
        PageControl->addTab(aPage, ResStr(aTitle));
    };
    page(TabSheet_Info, ScalingStr::SPageInfo, "TabSheet_Info");
    page(TabSheet_Domain, ScalingStr::SPageDomain, "TabSheet_Domain");
    page(TabSheet_Levels, ScalingStr::SPageLevels, "TabSheet_Levels");
    page(TabSheet_Ampl, ScalingStr::SPageAmpl, "TabSheet_Ampl");
    page(TabSheet_Phase, ScalingStr::SPagePhase, "TabSheet_Phase");
    page(TabSheet_XAxis, ScalingStr::SPageXAxis, "TabSheet_XAxis");
    page(TabSheet_YAxis, ScalingStr::SPageYAxis, "TabSheet_YAxis");
}

void TForm_Scaling::Build_InfoPage()
{
    auto* lay = new QVBoxLayout(TabSheet_Info);
    lay->addWidget(ScalingNote(ScalingStr::SInfo, TabSheet_Info));
    lay->addStretch();
}

void TForm_Scaling::Build_DomainPage()
{
    auto* lay = new QVBoxLayout(TabSheet_Domain);
    Radio_Domain = new QGroupBox(ResStr(ScalingStr::SDomain), TabSheet_Domain);
    auto* radios = new QVBoxLayout(Radio_Domain);
    FDomainGroup = new QButtonGroup(this);
    int i = 0;
    // The position in this list becomes the button id, and Radio_Domain_Click casts that id to
    // TDomainTypes. The first three entries must therefore keep the order of the enumeration, with
    // the ambiguous entry after them.
    for (const char* t : {ScalingStr::SDomainOther, ScalingStr::SDomainTime, ScalingStr::SDomainFreq, ScalingStr::SDomainAmbiguous}) {
        Radio_DomainItems[static_cast<size_t>(i)] = new QRadioButton(ResStr(t), Radio_Domain);
        FDomainGroup->addButton(Radio_DomainItems[static_cast<size_t>(i)], i);
        radios->addWidget(Radio_DomainItems[static_cast<size_t>(i)]);
        ++i;
    }
    lay->addWidget(Radio_Domain);
    lay->addWidget(ScalingNote(ScalingStr::SDomainNote, TabSheet_Domain));
    lay->addStretch();
}

void TForm_Scaling::Build_LevelsPage()
{
    auto* lay = new QVBoxLayout(TabSheet_Levels);
    QGroupBox* refGroup = Build_LevelRefGroup(TabSheet_Levels);
    QGroupBox* typeGroup = Build_LevelTypeGroup(TabSheet_Levels);
    lay->addWidget(refGroup);
    lay->addWidget(typeGroup);
    lay->addStretch();
}

QGroupBox* TForm_Scaling::Build_LevelRefGroup(QWidget* aPage)
{
    auto* refGroup = new QGroupBox(ResStr(ScalingStr::SLevelRef), aPage);
    auto* refGrid = new QGridLayout(refGroup);
    auto* unit = new QLabel(refGroup);
    unit->setMinimumWidth(36);
    NEd_LevelRef = new TKTNEdit(refGroup);
    NEd_LevelRef->setObjectName(QStringLiteral("NEd_LevelRef"));
    NEd_LevelRef->setMinimumWidth(150);
    // The reference must be above zero because levels are logarithms of a ratio to it. That is why
    // the range starts at 1e-15 and not at the negative limit of the other edits.
    NEd_LevelRef->Set_Range(1e-15, 1e15);
    NEd_LevelRef->SetAA_Decimals(8);
    NEd_LevelRef->SetAA_UnitLabel(unit);
    NEd_LevelRef->Set_ErrMsgPanel(StatusPane_Error);
    ScalingLogSpin(NEd_LevelRef, 1e-15);
    refGrid->addWidget(NEd_LevelRef, 0, 0);
    refGrid->addWidget(unit, 0, 1);
    refGrid->addWidget(ScalingNote(ScalingStr::SLevelRefNote, refGroup), 1, 0, 1, 3);
    refGrid->setColumnStretch(2, 1);
    return refGroup;
}

QGroupBox* TForm_Scaling::Build_LevelTypeGroup(QWidget* aPage)
{
    auto* typeGroup = new QGroupBox(ResStr(ScalingStr::SLevelType), aPage);
    auto* typeLay = new QGridLayout(typeGroup);
    Combo_LevelType = new TKTCustomComboBox(typeGroup);
    Combo_LevelType->setObjectName(QStringLiteral("Combo_LevelType"));
    Combo_LevelType->setMinimumWidth(260);
    // The shared level type helpers fill the list. Selecting and reading go through
    // SelectLevelTypeCombo and LevelTypeComboValue; the bare item index serves here only for the
    // state without a selection, -1.
    SetupLevelTypeCombo(Combo_LevelType->Items(), false);
    Combo_LevelType->Set_DrawItem(DrawLevelTypeComboItem);
    typeLay->addWidget(Combo_LevelType, 0, 0);
    typeLay->addWidget(ScalingNote(ScalingStr::SLevelTypeNote, typeGroup), 1, 0, 1, 2);
    typeLay->setColumnStretch(1, 1);
    return typeGroup;
}

void TForm_Scaling::Build_AmplPage()
{
    auto* grid = new QGridLayout(TabSheet_Ampl);
    NEd_dBLevel = ScalingEdit(grid, 0, ScalingStr::SdBLevel, "NEd_dBLevel", StatusPane_Error);
    NEd_dBLevel->SetAA_Units(ut_Level);
    // At the upper limit the factor is 10^(400/20) = 1e20 for field quantities and 10^(400/10) =
    // 1e40 for power quantities, both well inside the range of a double.
    NEd_dBLevel->Set_Range(-400, 400);
    // A blank entry stands for 0 dB, a factor of 1, which is how the user takes the level back, as
    // the Info page promises.
    NEd_dBLevel->SetAA_BlankAsZero(true);
    ScalingLinSpin(NEd_dBLevel, 1);
    NEd_Ampl = ScalingEdit(grid, 1, ScalingStr::SAmpl, "NEd_Ampl", StatusPane_Error);
    ScalingLogSpin(NEd_Ampl, 0.01);
    Label_AmplTot = new QLabel(TabSheet_Ampl);
    Label_AmplTot->setObjectName(QStringLiteral("Label_AmplTot"));
    QFont bold = Label_AmplTot->font();
    bold.setBold(true);
    Label_AmplTot->setFont(bold);
    Label_HintAmpl = new QLabel(TabSheet_Ampl);
    Label_HintAmpl->setObjectName(QStringLiteral("Label_HintAmpl"));
    grid->addWidget(Label_AmplTot, 2, 1, 1, 2);
    grid->addWidget(Label_HintAmpl, 3, 0, 1, 3);
    grid->setRowMinimumHeight(4, 12);
    NEd_DCOffset = ScalingEdit(grid, 5, ScalingStr::SDCOffset, "NEd_DCOffset", StatusPane_Error);
    NEd_DCOffset->SetAA_BlankAsZero(true);
    ScalingLogSpin(NEd_DCOffset, 0.01);
    grid->addWidget(ScalingNote(ScalingStr::SDCOffsetNote, TabSheet_Ampl), 6, 0, 1, 3);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(3, 1);
}

void TForm_Scaling::Build_PhasePage()
{
    auto* lay = new QVBoxLayout(TabSheet_Phase);
    lay->addWidget(new QLabel(ResStr(ScalingStr::SPhaseHeader), TabSheet_Phase));
    // This grid has no parent yet, so ScalingEdit creates its captions, edits and units without
    // one. Adding the grid to the page layout below hands them to the sheet; without that step
    // they would stay outside the dialog, and FailOn could not find their page.
    auto* grid = new QGridLayout;
    NEd_Phase_t = ScalingEdit(grid, 0, ScalingStr::SPhase_t, "NEd_Phase_t", StatusPane_Error);
    NEd_Phase_x = ScalingEdit(grid, 1, ScalingStr::SPhase_x, "NEd_Phase_x", StatusPane_Error);
    NEd_Phase_phi = ScalingEdit(grid, 2, ScalingStr::SPhase_phi, "NEd_Phase_phi", StatusPane_Error);
    grid->setColumnStretch(3, 1);
    lay->addLayout(grid);
    NEd_Phase_t->SetAA_Units(ut_Time);
    NEd_Phase_x->SetAA_Units(ut_Distance);
    NEd_Phase_phi->SetAA_Units(ut_Degree);
    ScalingLinSpin(NEd_Phase_t, 1e-4);
    ScalingLinSpin(NEd_Phase_x, 0.01);
    ScalingLinSpin(NEd_Phase_phi, 1);
    for (TKTNEdit* e : {NEd_Phase_t, NEd_Phase_x, NEd_Phase_phi}) e->SetAA_BlankAsZero(true);
    Check_Phase_Conj = new QCheckBox(ResStr(ScalingStr::SConj), TabSheet_Phase);
    lay->addWidget(Check_Phase_Conj);
    lay->addWidget(ScalingNote(ScalingStr::SConjNote, TabSheet_Phase));
    lay->addStretch();
}

// Shared by the x and y pages. The edits are returned through the reference parameters, and the
// grid is returned so that the caller can add its own rows from row 2 on.
QGridLayout* TForm_Scaling::Build_AxisEdits(QWidget* aPage, TKTNEdit*& aShift, const char* aShiftCaption,
                                            const char* aShiftName, TKTNEdit*& aStretch, const char* aStretchCaption,
                                            const char* aStretchName)
{
    auto* grid = new QGridLayout(aPage);
    aShift = ScalingEdit(grid, 0, aShiftCaption, aShiftName, StatusPane_Error);
    aShift->SetAA_BlankAsZero(true);
    aStretch = ScalingEdit(grid, 1, aStretchCaption, aStretchName, StatusPane_Error);
    // Excludes zero and negative factors, so an axis can be neither collapsed nor mirrored by
    // stretching; mere shifting keeps the wide range set by ScalingEdit.
    aStretch->Set_Range(1e-15, 1e15);
    aStretch->SetAA_BlankAsZero(true);
    ScalingLogSpin(aStretch, 1e-15);
    return grid;
}

void TForm_Scaling::Build_XAxisPage()
{
    QGridLayout* grid = Build_AxisEdits(TabSheet_XAxis, NEd_XShift, ScalingStr::SXShift, "NEd_XShift", NEd_XStretch,
                                        ScalingStr::SXStretch, "NEd_XStretch");
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
}

void TForm_Scaling::Build_YAxisPage()
{
    QGridLayout* grid = Build_AxisEdits(TabSheet_YAxis, NEd_YShift, ScalingStr::SYShift, "NEd_YShift", NEd_YStretch,
                                        ScalingStr::SYStretch, "NEd_YStretch");
    Check_IsPeriodic = new QCheckBox(ResStr(ScalingStr::SPeriodic), TabSheet_YAxis);
    grid->addWidget(Check_IsPeriodic, 2, 1, 1, 2);
    Label_PeriodicHint = ScalingNote(ScalingStr::SPeriodicHint, TabSheet_YAxis);
    grid->addWidget(Label_PeriodicHint, 3, 0, 1, 4);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);
}

void TForm_Scaling::Build_SiblingsPanel()
{
    Panel_Siblings = new QFrame(this);
    auto* siblings = new QHBoxLayout(Panel_Siblings);
    siblings->setContentsMargins(4, 0, 4, 0);
    Check_NotifyDataPropForSibling = new QCheckBox(ResStr(ScalingStr::SSiblings), Panel_Siblings);
    siblings->addWidget(Check_NotifyDataPropForSibling);
}

QLayout* TForm_Scaling::Build_Buttons()
{
    Button_Range = new QPushButton(ResStr(ScalingStr::SRange), this);
    Button_Apply = new QPushButton(ResStr(ScalingStr::SApply), this);
    Button_Close = new QPushButton(ResStr(ScalingStr::SClose), this);
    Button_Help = new QPushButton(ResStr(ScalingStr::SHelp), this);
    // Enter triggers Apply. Taking autoDefault from the other buttons keeps them from becoming the
    // default button when they receive the focus.
    Button_Apply->setDefault(true);
    for (QPushButton* b : {Button_Range, Button_Close, Button_Help}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Range);
    buttons->addStretch();
    buttons->addWidget(Button_Apply);
    buttons->addWidget(Button_Close);
    buttons->addWidget(Button_Help);
    return buttons;
}

// ---------------------------------------------------------------- wiring

void TForm_Scaling::Wire_Edits()
{
    for (TKTNEdit* e : {NEd_LevelRef, NEd_dBLevel, NEd_Ampl, NEd_DCOffset, NEd_Phase_t, NEd_Phase_x, NEd_Phase_phi,
                        NEd_XShift, NEd_XStretch})
        e->AA_OnSpinValue = [this, e](void*, double v) { ValuesXAxis_OnSpinValue(e, v); };
    for (TKTNEdit* e : {NEd_YShift, NEd_YStretch})
        e->AA_OnSpinValue = [this, e](void*, double v) { YAxis_OnSpinValue(e, v); };
    for (TKTNEdit* e : {NEd_dBLevel, NEd_Ampl}) e->AA_OnChangeEx = [this](void*, bool) { Amplification_Change(); };
}

// The Qt signals used here are sent for user actions and not when code sets a state, so restoring
// a control after a refused question does not start its handler again.
void TForm_Scaling::Wire_Controls()
{
    connect(FDomainGroup, &QButtonGroup::idClicked, this, [this](int id) { Radio_Domain_Click(id); });
    connect(Combo_LevelType, &QComboBox::activated, this, [this] { Combo_LevelType_Click(); });
    connect(Check_Phase_Conj, &QCheckBox::clicked, this, [this] { Check_Phase_ConjClick(); });
    connect(Check_IsPeriodic, &QCheckBox::clicked, this, [this] { Check_IsPeriodic_Click(); });
    connect(Check_NotifyDataPropForSibling, &QCheckBox::clicked, this,
            [this] { Check_NotifyDataPropForSibling_Click(); });
    connect(Button_Range, &QPushButton::clicked, this, [this] { Button_Range_Click(); });
    connect(Button_Apply, &QPushButton::clicked, this, [this] { DialogButtons_ClickOk(); });
    // Closing drops typed entries that were not applied. What check boxes, radio buttons, the
    // level type and spinning have already written stays in the curves.
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
}

// The body runs before the child widgets are destroyed, so the tab control can still be asked for
// its page.
TForm_Scaling::~TForm_Scaling() { ScalingMemory().Page = PageControl->currentIndex(); }

void TForm_Scaling::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    // A dialog can receive several show events. Filling it again would overwrite entries not yet
    // applied, so the setup runs for the first one only.
    if (FShown) return;
    FShown = true;
    Form_Show();
}

// ---------------------------------------------------------------- filling

void TForm_Scaling::Form_Show()
{
    FIsInternal = true;
    FCDs.clear();
    if (FContour) {
        TCurveDataListGraph& list = FContour->CurveDataList();
        // On a contour graph the dialog works on the whole list, although the controls show the
        // values of its first curve.
        for (int32_t i = 0; i < list.Get_NumCurves(); ++i) FCDs.push_back(list.Get_Curve(i));
        Setup_FromContour();
        const TMinMaxRec yr = FContour->Get_yRange();
        const double step = 0.01 * yr.max;
        // A spin step is one percent of the upper range end, for example 1.8 for a range up to
        // 180. If that end is 0 the step would be 0 and spinning would do nothing, hence the
        // fallback.
        ScalingLinSpin(NEd_YShift, step != 0 ? step : 0.01);
        Panel_Siblings->setVisible(FGraph.HasNotifyDataPropForSibling() && !FCDs.empty());
        Check_NotifyDataPropForSibling->setChecked(ScalingMemory().NotifySiblings);
    } else {
        if (FCurvesGraph && FGraph.HasLegends(false))
            for (TCurveDataGraph* c : FCurvesGraph->Get_SelectedCurves()) FCDs.push_back(c);
        Setup_FromCurves();
        // removeTab takes the page out of the tab control without deleting it, so pointers such as
        // NEd_YShift stay valid. The page is then hidden explicitly.
        PageControl->removeTab(PageControl->indexOf(TabSheet_YAxis));
        TabSheet_YAxis->hide();
        Panel_Siblings->hide();
    }
    const TMinMaxRec xr = FGraph.Get_xRange();
    if (IsAxisNonLog(FGraph.Get_xAxisType())) {
        ScalingLinSpin(NEd_XShift, 0.01 * xr.max);
    } else {
        // On a logarithmic axis spinning starts from one percent of the lower range end: 0.2 for
        // an axis from 20, and 0.01 where the lower end is 0.
        const double m = 0.01 * std::fabs(xr.min);
        ScalingLogSpin(NEd_XShift, m != 0 ? m : 0.01);
    }
    // After a contour dialog was closed on page 6, a curve graph with six tabs opens on page 5,
    // the x-axis.
    PageControl->setCurrentIndex(std::clamp(ScalingMemory().Page, 0, PageControl->count() - 1));
    FIsInternal = false;
}

void TForm_Scaling::RemoveAmbiguousDomain()
{
    Radio_DomainItems[static_cast<size_t>(FItemIndex_Ambiguous_DomainType)]->hide();
}

// Asks for isHidden and not isVisible, because a radio button on a tab that is not in front is
// invisible without having been hidden. While the entry is listed, the curves still differ in
// their domain.
bool TForm_Scaling::AmbiguousDomainListed() const
{
    return !Radio_DomainItems[static_cast<size_t>(FItemIndex_Ambiguous_DomainType)]->isHidden();
}

// Fills the controls common to both kinds of graph from one curve. The DC offset and the y values
// are left to the two setup methods.
void TForm_Scaling::Show_DataProps(TCurveDataGraph& aCurve)
{
    const TCurveScaleRec& s = aCurve.Scaling;
    // Limits the index to the three real domains, so a larger stored value selects the frequency
    // button and neither the ambiguous entry nor a place behind the array.
    const size_t domain = std::min<size_t>(s.Props.Domain, 2);
    Radio_DomainItems[domain]->setChecked(true);
    SelectLevelTypeCombo(s.Props.LevelType, Combo_LevelType->Items());
    Check_Phase_Conj->setChecked(s.Phase.Conj);
    NEd_LevelRef->SetNumber(s.Props.LevelRef);
    NEd_dBLevel->SetNumber(s.ScaleValue.dBLevel);
    NEd_Ampl->SetNumber(s.ScaleValue.Ampl);
    NEd_Phase_t->SetNumber(s.Phase.t);
    NEd_Phase_x->SetNumber(s.Phase.x);
    NEd_Phase_phi->SetNumber(s.Phase.phi);
    NEd_XShift->SetNumber(s.ScaleXAxis.Shift);
    NEd_XStretch->SetNumber(s.ScaleXAxis.Stretch);
}

void TForm_Scaling::Setup_FromContour()
{
    RemoveAmbiguousDomain();
    // Without values or curves there is nothing to write to, so Apply is disabled and the fields
    // keep their initial state.
    if (!FContour->HasValues() || FCDs.empty()) {
        Button_Apply->setEnabled(false);
        Amplification_Change();
        return;
    }
    TCurveDataListGraph& list = FContour->CurveDataList();
    NEd_DCOffset->SetAA_Units(list.Get_ValUnit());
    NEd_XShift->SetAA_Units(list.Get_xUnit());
    NEd_YShift->SetAA_Units(list.Get_yUnit());
    Show_DataProps(*FCDs.front());
    NEd_DCOffset->SetNumber(FCDs.front()->Scaling.ScaleValue.DCOffset);
    const TCurveScaleAxisRec& y = FContour->Get_yScaling();
    NEd_YShift->SetNumber(y.Shift);
    NEd_YStretch->SetNumber(y.Stretch);
    const bool periodic = FContour->Get_IsPeriodic();
    Check_IsPeriodic->setChecked(periodic);
    // Periodic mapping and stretching exclude each other. The disabled edit is skipped both by the
    // check and by the writing in Apply, so the graph keeps its stored stretch.
    NEd_YStretch->setEnabled(!periodic);
    Label_PeriodicHint->setVisible(FContour->IsDirectivity());
    Amplification_Change();
}

// Shows the first curve and then compares the others with it. Fields that differ turn ambiguous,
// and such a field is left out by Apply, so each curve keeps its own value until the user enters a
// common one.
void TForm_Scaling::Setup_FromCurves()
{
    FAmbiguousLevelType = false;
    Label_PeriodicHint->hide();
    if (FCDs.empty()) {
        Button_Apply->setEnabled(false);
        RemoveAmbiguousDomain();
        Amplification_Change();
        return;
    }
    TCurveDataGraph& first = *FCDs.front();
    NEd_DCOffset->SetAA_Units(first.ValUnits);
    Show_DataProps(first);
    NEd_DCOffset->SetNumber(first.Scaling.ScaleValue.DCOffset);
    bool domainDiffers = false, conjDiffers = false;
    TUnitTypes xUnits = first.xUnits;
    const TCurveScaleRec& a = first.Scaling;
    struct TField
    {
        TKTNEdit* Edit;
        double (*Get)(const TCurveScaleRec&);
    };
    // Pairs each edit with the value it stands for, so a single loop can compare them. A new
    // number field of the curves also has to be added to the spin handler and to both halves of
    // Apply.
    const TField fields[] = {
        {NEd_LevelRef, [](const TCurveScaleRec& s) { return s.Props.LevelRef; }},
        {NEd_dBLevel, [](const TCurveScaleRec& s) { return s.ScaleValue.dBLevel; }},
        {NEd_Ampl, [](const TCurveScaleRec& s) { return s.ScaleValue.Ampl; }},
        {NEd_DCOffset, [](const TCurveScaleRec& s) { return s.ScaleValue.DCOffset; }},
        {NEd_Phase_t, [](const TCurveScaleRec& s) { return s.Phase.t; }},
        {NEd_Phase_x, [](const TCurveScaleRec& s) { return s.Phase.x; }},
        {NEd_Phase_phi, [](const TCurveScaleRec& s) { return s.Phase.phi; }},
        {NEd_XShift, [](const TCurveScaleRec& s) { return s.ScaleXAxis.Shift; }},
        {NEd_XStretch, [](const TCurveScaleRec& s) { return s.ScaleXAxis.Stretch; }},
    };
    // Comparing with the first curve is enough: if the others equal it, they equal each other.
    // With factors 1, 1 and 2 the third curve marks the edit.
    for (size_t i = 1; i < FCDs.size(); ++i) {
        const TCurveScaleRec& b = FCDs[i]->Scaling;
        for (const TField& f : fields)
            if (f.Get(a) != f.Get(b)) f.Edit->SetAmbiguous(true);
        if (b.Props.LevelType != a.Props.LevelType) FAmbiguousLevelType = true;
        if (b.Props.Domain != a.Props.Domain) domainDiffers = true;
        if (b.Phase.Conj != a.Phase.Conj) conjDiffers = true;
        // A common unit survives only if the curves share it; otherwise the shift is shown with
        // the neutral ut_SCI.
        if (FCDs[i]->xUnits != xUnits) xUnits = ut_SCI;
    }
    // A dB value has no common meaning while the level types differ: 6 dB is a factor of about 4
    // for power but 2 for field quantities. Both amplitude edits stay locked until
    // Combo_LevelType_Click has given the curves one type.
    if (FAmbiguousLevelType) {
        Combo_LevelType->Items().Set_ItemIndex(-1);
        NEd_dBLevel->setEnabled(false);
        NEd_Ampl->setEnabled(false);
    }
    if (domainDiffers) Radio_DomainItems[static_cast<size_t>(FItemIndex_Ambiguous_DomainType)]->setChecked(true);
    else RemoveAmbiguousDomain();
    if (conjDiffers) {
        // The third state exists only while the curves disagree; Check_Phase_ConjClick removes it
        // once they are aligned.
        Check_Phase_Conj->setTristate(true);
        Check_Phase_Conj->setCheckState(Qt::PartiallyChecked);
    }
    NEd_XShift->SetAA_Units(xUnits);
    Amplification_Change();
}

// ---------------------------------------------------------------- properties of the curves

bool TForm_Scaling::Query_AlignProperties(bool aCurvesDiffer)
{
    if (!aCurvesDiffer) return true;
    return MsgDlgConfirm(ResStr(ScalingStr::SAlign));
}

void TForm_Scaling::Radio_Domain_Click(int aIndex)
{
    if (FIsInternal || aIndex == FItemIndex_Ambiguous_DomainType || aIndex < 0) return;
    // After a refusal the mark returns to the ambiguous entry, which is still listed, and the
    // curves remain untouched.
    if (!Query_AlignProperties(AmbiguousDomainListed())) {
        FIsInternal = true;
        Radio_DomainItems[static_cast<size_t>(FItemIndex_Ambiguous_DomainType)]->setChecked(true);
        FIsInternal = false;
        return;
    }
    const auto domain = static_cast<TDomainTypes>(aIndex);
    for (TCurveDataGraph* c : FCDs) {
        c->Scaling.Props.Domain = domain;
        // Time and frequency also fix the x unit of the curve; with the unknown domain each curve
        // keeps the unit it has.
        const TUnitTypes unit = domain == dom_Time ? ut_Time : domain == dom_Freq ? ut_Frequency : c->xUnits;
        c->xUnits = unit;
        // Only an empty legend receives the name of the quantity, so texts already present are not
        // overwritten.
        if (domain != dom_Other && c->Get_LegendStr().isEmpty()) c->Set_LegendStr(QuantityName(unit));
    }
    // The curves agree from here on. Hiding the entry also makes later clicks pass without a
    // question.
    if (AmbiguousDomainListed()) RemoveAmbiguousDomain();
    GraphChanged();
    Notify_Siblings();
}

void TForm_Scaling::Combo_LevelType_Click()
{
    if (FIsInternal || Combo_LevelType->Items().Get_ItemIndex() < 0) return;
    if (!Query_AlignProperties(FAmbiguousLevelType)) {
        FIsInternal = true;
        // Index -1 shows no selection again, the state Setup_FromCurves chose for differing types.
        Combo_LevelType->Items().Set_ItemIndex(-1);
        FIsInternal = false;
        return;
    }
    const TdBLevelTypes t = LevelTypeComboValue(Combo_LevelType->Items());
    for (TCurveDataGraph* c : FCDs) c->Scaling.Props.LevelType = t;
    GraphChanged();
    Notify_Siblings();
    if (FAmbiguousLevelType) {
        // the curves now share their level type: the amplitude can be edited
        FAmbiguousLevelType = false;
        NEd_dBLevel->setEnabled(true);
        NEd_Ampl->setEnabled(true);
    }
    // The new type changes the mapping from dB to a factor, so the total and its hint are computed
    // again although neither number was edited.
    Amplification_Change();
}

void TForm_Scaling::Check_Phase_ConjClick()
{
    if (FIsInternal) return;
    const Qt::CheckState state = Check_Phase_Conj->checkState();
    if (state == Qt::PartiallyChecked) return;
    // The box is tristate only as long as the curves differ, so this doubles as the test whether a
    // question is needed. From the partial state Qt moves to checked first, and a refusal brings
    // the partial state back.
    if (Check_Phase_Conj->isTristate() && !Query_AlignProperties(true)) {
        FIsInternal = true;
        Check_Phase_Conj->setCheckState(Qt::PartiallyChecked);
        FIsInternal = false;
        return;
    }
    for (TCurveDataGraph* c : FCDs) c->Scaling.Phase.Conj = state == Qt::Checked;
    Check_Phase_Conj->setTristate(false);
    GraphChanged();
}

void TForm_Scaling::Check_IsPeriodic_Click()
{
    if (FIsInternal || !FContour) return;
    const bool wanted = Check_IsPeriodic->isChecked();
    FContour->Set_IsPeriodic(wanted);
    // The graph may refuse the periodic mode, so its state is read back after setting it. The box
    // and the stretch edit then follow the graph and not the click.
    if (wanted && !FContour->Get_IsPeriodic()) {
        // name the cause: the axis type, or data that do not cover the turn
        MsgDlgError(ResStr(FContour->Get_yAxisType() != dat_lin ? ScalingStr::SPeriodicLinearOnly
                                                                 : ScalingStr::SPeriodicRange));
        FIsInternal = true;
        Check_IsPeriodic->setChecked(false);
        FIsInternal = false;
    }
    NEd_YStretch->setEnabled(!FContour->Get_IsPeriodic());
    if (!FCDs.empty()) GraphChanged();
}

// Passes on the data properties of the first curve, if the user wants that. The sibling box lies
// on a panel that is hidden for curve graphs and for graphs without siblings, and isVisibleTo
// detects this without the dialog itself having to be on screen.
void TForm_Scaling::Notify_Siblings()
{
    if (FIsInternal) return;
    if (!Check_NotifyDataPropForSibling->isVisibleTo(this) || !Check_NotifyDataPropForSibling->isChecked() ||
        FCDs.empty())
        return;
    FGraph.NotifyDataPropForSibling(FCDs.front()->Scaling.Props);
}

// Ticking the box sends the present properties at once instead of waiting for the next change. The
// choice is kept for the next contour dialog.
void TForm_Scaling::Check_NotifyDataPropForSibling_Click()
{
    Notify_Siblings();
    ScalingMemory().NotifySiblings = Check_NotifyDataPropForSibling->isChecked();
}

// ---------------------------------------------------------------- live spinning

void TForm_Scaling::ValuesXAxis_OnSpinValue(TKTNEdit* aSender, double aValue)
{
    if (FIsInternal) return;
    for (TCurveDataGraph* c : FCDs) {
        TCurveScaleRec& s = c->Scaling;
        if (aSender == NEd_LevelRef) s.Props.LevelRef = aValue;
        else if (aSender == NEd_dBLevel) s.ScaleValue.dBLevel = aValue;
        else if (aSender == NEd_Ampl) s.ScaleValue.Ampl = aValue;
        else if (aSender == NEd_DCOffset) s.ScaleValue.DCOffset = aValue;
        else if (aSender == NEd_Phase_t) s.Phase.t = aValue;
        else if (aSender == NEd_Phase_x) s.Phase.x = aValue;
        else if (aSender == NEd_Phase_phi) s.Phase.phi = aValue;
        else if (aSender == NEd_XShift) s.ScaleXAxis.Shift = aValue;
        else if (aSender == NEd_XStretch) s.ScaleXAxis.Stretch = aValue;
        ResetCurveScaleParts(s);
    }
    if (FCDs.empty()) return;
    GraphChanged();
    // Of the fields spun here only the reference value belongs to the properties that siblings
    // share.
    if (aSender == NEd_LevelRef) Notify_Siblings();
}

void TForm_Scaling::YAxis_OnSpinValue(TKTNEdit* aSender, double aValue)
{
    if (FIsInternal || !FContour) return;
    TCurveScaleAxisRec y;
    InitCurveScaleAxis(y);
    if (aSender == NEd_YShift) y.Shift = aValue;
    else y.Stretch = aValue;
    UpdateCurveScaleAxis(y);
    FContour->Set_yScaling(y);
    if (!FCDs.empty()) GraphChanged();
}

// Previews the total from the text in the edits, before anything is applied. The labels are
// cleared first, so an unreadable or ambiguous entry leaves them empty instead of showing an
// outdated total.
void TForm_Scaling::Amplification_Change()
{
    if (FCDs.empty()) return;
    Label_AmplTot->clear();
    Label_HintAmpl->clear();
    if (NEd_dBLevel->Get_Ambiguous() || NEd_Ampl->Get_Ambiguous()) return;
    TCurveScaleValueRec v;
    if (!ScalingReadSilently(NEd_dBLevel, v.dBLevel) || !ScalingReadSilently(NEd_Ampl, v.Ampl)) return;
    // The first curve can stand for the others: where the level types differ, the index is -1 and
    // the edits are locked, or the types have just been aligned.
    const TDataPropRec& props = FCDs.front()->Scaling.Props;
    const double total = ScaledAmplification(v, props);
    if (!std::isfinite(total)) return;
    Label_AmplTot->setText(Format(ResStr(ScalingStr::SAmplTot), {ValueToUnitStr(total, 3, ut_SCI).trimmed()}));
    Label_HintAmpl->setText(ScalingHint(props.LevelType));
}

// ---------------------------------------------------------------- Apply

bool TForm_Scaling::FailOn(TKTNEdit* aEdit)
{
    // Climbs the parents until one is a tab page. The level reference sits in a group box and
    // needs two steps, edits placed directly on their page need one.
    for (QWidget* p = aEdit->parentWidget(); p; p = p->parentWidget()) {
        const int i = PageControl->indexOf(p);
        if (i >= 0) {
            PageControl->setCurrentIndex(i);
            break;
        }
    }
    if (aEdit->isEnabled() && aEdit->isVisibleTo(this)) aEdit->setFocus();
    return false;
}

// Validates the entries before Apply writes anything, so a bad entry on a late page cannot leave
// the curves half changed. It stops at the first failure, and with no curves it fails silently.
bool TForm_Scaling::Check_Entries()
{
    if (FCDs.empty()) return false;
    StatusPane_Error->clear();
    // A disabled edit cannot be corrected by the user, so it passes without a check.
    const auto closes = [](TKTNEdit* e) { return !e->isEnabled() || e->CanClose(true); };
    for (TKTNEdit* e : {NEd_LevelRef, NEd_dBLevel, NEd_Ampl, NEd_DCOffset})
        if (!closes(e)) return FailOn(e);
    for (TKTNEdit* e : {NEd_Phase_t, NEd_Phase_x, NEd_Phase_phi, NEd_XShift, NEd_XStretch})
        if (!e->CanClose(true)) return FailOn(e);
    // Zero lies inside the range of the factor and is therefore rejected separately, since it
    // would wipe out the curve. Negative factors pass: -2 has the magnitude 2. The starting value
    // 1 keeps an entry that was not read from failing.
    double ampl = 1;
    if (NEd_Ampl->isEnabled() && !NEd_Ampl->Get_Ambiguous() && NEd_Ampl->GetNumber(ampl, true) &&
        std::fabs(ampl) < 1e-100) {
        NEd_Ampl->HandleError(if_Range, ResStr(ScalingStr::SAmplZero), true);
        return FailOn(NEd_Ampl);
    }
    if (FContour) {
        if (!NEd_YShift->CanClose(true)) return FailOn(NEd_YShift);
        if (!closes(NEd_YStretch)) return FailOn(NEd_YStretch);
    }
    return true;
}

// Reads the entries into one record and then copies them field by field into the curves. Domain,
// level type and conjugation are missing here because their controls have already written them.
void TForm_Scaling::DialogButtons_ClickOk()
{
    if (!Check_Entries()) return;
    if (FContour) {
        // Starts from the graph's current scaling, so the stretch survives when its edit is
        // disabled in periodic mode.
        TCurveScaleAxisRec y = FContour->Get_yScaling();
        NEd_YShift->GetNumber(y.Shift, true);
        if (NEd_YStretch->isEnabled()) NEd_YStretch->GetNumber(y.Stretch, true);
        UpdateCurveScaleAxis(y);
        FContour->Set_yScaling(y);
    }
    // A copy of the first curve's record serves as the start, so fields that are not read hold a
    // defined value.
    TCurveScaleRec r = FCDs.front()->Scaling;
    const auto read = [](TKTNEdit* e, double& v) {
        if (e->isEnabled() && !e->Get_Ambiguous()) e->GetNumber(v, true);
    };
    read(NEd_LevelRef, r.Props.LevelRef);
    read(NEd_dBLevel, r.ScaleValue.dBLevel);
    read(NEd_Ampl, r.ScaleValue.Ampl);
    read(NEd_DCOffset, r.ScaleValue.DCOffset);
    read(NEd_Phase_t, r.Phase.t);
    read(NEd_Phase_x, r.Phase.x);
    read(NEd_Phase_phi, r.Phase.phi);
    read(NEd_XShift, r.ScaleXAxis.Shift);
    read(NEd_XStretch, r.ScaleXAxis.Stretch);
    if (r.Props.LevelRef <= 0) r.Props.LevelRef = 1;
    // an edit that still stands for differing values leaves each curve's own
    const auto takes = [](const TKTNEdit* e) { return e->isEnabled() && !e->Get_Ambiguous(); };
    // Copies single fields and not the whole record, which would overwrite the values in which the
    // curves still differ. With factors 1 and 2 left ambiguous and a new shift of 5, both curves
    // get the shift and keep their factors.
    for (TCurveDataGraph* c : FCDs) {
        TCurveScaleRec& s = c->Scaling;
        if (takes(NEd_LevelRef)) s.Props.LevelRef = r.Props.LevelRef;
        if (takes(NEd_dBLevel)) s.ScaleValue.dBLevel = r.ScaleValue.dBLevel;
        if (takes(NEd_Ampl)) s.ScaleValue.Ampl = r.ScaleValue.Ampl;
        if (takes(NEd_DCOffset)) s.ScaleValue.DCOffset = r.ScaleValue.DCOffset;
        if (takes(NEd_Phase_t)) s.Phase.t = r.Phase.t;
        if (takes(NEd_Phase_x)) s.Phase.x = r.Phase.x;
        if (takes(NEd_Phase_phi)) s.Phase.phi = r.Phase.phi;
        if (takes(NEd_XShift)) s.ScaleXAxis.Shift = r.ScaleXAxis.Shift;
        if (takes(NEd_XStretch)) s.ScaleXAxis.Stretch = r.ScaleXAxis.Stretch;
        ResetCurveScaleParts(s);
    }
    GraphChanged();
    Notify_Siblings();
}

// Common end of the changes made here: redraws the graph and marks it as modified. Writing into
// the curves alone does neither.
void TForm_Scaling::GraphChanged()
{
    FGraph.UpdateGraph(TGraphAxisSet{});
    FGraph.Set_Modified();
}

void TForm_Scaling::Button_Range_Click()
{
    const QWidget* current = PageControl->currentWidget();
    // Opens the range dialog for the axis being scaled. Pages without an axis of their own, such
    // as Levels or Phase, lead to the z axis, which the range dialog of a curve graph treats as
    // the left ordinate.
    const TGraphAxisTypes axis = current == TabSheet_XAxis   ? gar_xAxis
                                 : current == TabSheet_YAxis ? gar_yAxis
                                                             : gar_zAxis;
    // The hook may be unset if no range dialog was installed; the button then does nothing.
    if (GraphMarkerDialogs().Range) GraphMarkerDialogs().Range(&FGraph, axis);
}

// Registers the dialog as a hook, so code that opens it needs no knowledge of this class. Call it
// before the scaling command is used.
void InstallCurvesScalingDialog()
{
    GraphMarkerDialogs().CurvesScaling = [](TWGraph_Base* g) {
        // Other kinds of graph are ignored, and so is a null pointer, for which both casts give
        // null.
        if (dynamic_cast<TWGraph_Contour*>(g) == nullptr && dynamic_cast<TWGraph_Curves*>(g) == nullptr) return;
        // If the graph's window is no widget, the dialog opens without a parent.
        auto* control = dynamic_cast<QWidget*>(g->Get_Window());
        // The form lives on the stack, and exec returns only after it is closed. Its curve
        // pointers are dropped on return, and its destructor remembers the page.
        TForm_Scaling form(*g, control ? control->window() : nullptr);
        form.exec();
    };
}
