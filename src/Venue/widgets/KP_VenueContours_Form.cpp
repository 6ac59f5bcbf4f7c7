/*
 * Lets the user choose what a contour calculation computes, and starts and stops it through the
 * host. Set_Param fills the controls from the host's parameters through a TKPVenueContoursChoice,
 * Get_Choice reads them back, and Start_Calculation checks them and hands the merged result to
 * FHost.Start. FIsInternal marks changes made by code, so that the transparency slider does not
 * report them to the host. IsCalculating is the state that the buttons and the status line follow,
 * by way of Action_Update, ProcessingStopped and Show_Status.
 */
#include "KP_VenueContours_Form.h"

#include "KP_Common.h"
#include "Platform/SysUtils.h"
#include "Platform/WinMessages.h"
#include "VenueWidgets_ResStr.h"
#include "W_ProcsForms.h"
#include "W_ProcsWidgets.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int32_t HelpVenueContours = 7100;
constexpr uint32_t MsgRedraw = 0x8001;

// The size N is deduced from the array, so the list and its texts can't differ in length. An
// entry's index is its place in the array, and Fill and Get_Choice exchange exactly that index;
// reordering the texts changes what a choice means.
template <size_t N>
QComboBox* ContoursCombo(QWidget* aParent, const char* aName, const char* const (&aItems)[N])
{
    auto* c = new QComboBox(aParent);
    c->setObjectName(QString::fromLatin1(aName));
    for (const char* s : aItems) c->addItem(ResStr(s));
    return c;
}

// Each button's id is its place in the array, which makes checkedId the value of the choice. The
// grid is filled row by row: with two columns, item 3 goes to row 1, column 1.
template <size_t N>
QButtonGroup* ContoursRadios(QWidget* aParent, QGridLayout* aGrid, int aColumns, const char* const (&aItems)[N])
{
    auto* g = new QButtonGroup(aParent);
    for (size_t i = 0; i < N; ++i) {
        auto* r = new QRadioButton(ResStr(aItems[i]), aParent);
        g->addButton(r, static_cast<int>(i));
        aGrid->addWidget(r, static_cast<int>(i) / aColumns, static_cast<int>(i) % aColumns);
    }
    return g;
}

QLabel* ContoursCaption(const char* aText, QWidget* aBuddy, QWidget* aParent)
{
    auto* l = new QLabel(ResStr(aText), aParent);
    // The buddy lets the caption's mnemonic key, if its text has one, move the focus to the
    // control.
    l->setBuddy(aBuddy);
    return l;
}

QLabel* ContoursGreyLabel(const QString& aText, QWidget* aParent)
{
    auto* l = new QLabel(aText, aParent);
    l->setStyleSheet(QStringLiteral("color: #707070"));
    return l;
}

// Checks the button with the given id. After an index without a button, checkedId gives -1, and
// the readers of the analysis group then fall back on the host's own analysis type.
void ContoursSetIndex(QButtonGroup* aGroup, int aIndex)
{
    if (QAbstractButton* b = aGroup->button(aIndex)) {
        b->setChecked(true);
        return;
    }
    // an analysis the window does not offer: none checked
    aGroup->setExclusive(false);
    // An exclusive group would not let its checked button be unchecked, which is why exclusivity
    // is off during this loop.
    for (QAbstractButton* b : aGroup->buttons()) b->setChecked(false);
    aGroup->setExclusive(true);
}

} // namespace

// The host is kept as a reference and must outlive the window. The closing ProcessingStopped call
// needs the buttons and the status label, so it comes after Build.
TForm_VenueContours::TForm_VenueContours(QWidget* aOwner, TKPVenueContoursHost& aHost)
    : TForm_HelpBaseT<QWidget>(aOwner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), FHost(aHost)
{
    setObjectName(QStringLiteral("Form_VenueContours"));
    setWindowTitle(ResStr(VenueWidgetsStr::SContoursCaption));
    Set_HelpContext(HelpVenueContours);
    Build();
    ProcessingStopped();
}

void TForm_VenueContours::Build()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->addWidget(Build_AnalysisGroup());
    main->addWidget(Build_FrequencyGroup());
    main->addWidget(Build_RangeGroup());
    FLabel_Status = ContoursGreyLabel(ResStr(VenueWidgetsStr::SContoursIdle), this);
    FLabel_Status->setObjectName(QStringLiteral("Label_Status"));
    FLabel_Status->setWordWrap(true);
    main->addWidget(FLabel_Status);
    main->addLayout(Build_Buttons());
    // The lists are filled before the signals are connected, so that adding entries and checking
    // the first buttons runs no handler. Apply_Enabling comes last because it reads the checked
    // buttons.
    Fill_Lists();
    Wire_Controls();
    Apply_Enabling();
}

QGroupBox* TForm_VenueContours::Build_AnalysisGroup()
{
    using namespace VenueWidgetsStr;
    auto* gAnalysis = new QGroupBox(ResStr(SContoursGroupAnalysis), this);
    auto* la = new QGridLayout(gAnalysis);
    // The test signal below has the fixed row 2, so with two columns the analyses must stay within
    // four entries or they would share its cells.
    FRadio_Analysis = ContoursRadios(gAnalysis, la, 2, SContoursAnalysis);
    FComboBox_TestSignal = ContoursCombo(gAnalysis, "ComboBox_TestSignal", SContoursTestSignals);
    FComboBox_TestSignal->setCurrentIndex(1);
    la->addWidget(ContoursCaption(SContoursTestSignal, FComboBox_TestSignal, gAnalysis), 2, 0);
    la->addWidget(FComboBox_TestSignal, 2, 1);
    return gAnalysis;
}

QGroupBox* TForm_VenueContours::Build_FrequencyGroup()
{
    using namespace VenueWidgetsStr;
    auto* gFrequ = new QGroupBox(ResStr(SContoursGroupFrequency), this);
    auto* lf = new QGridLayout(gFrequ);
    // The radio buttons have a grid of their own across all four columns, so their widths don't
    // disturb the columns of the combo boxes below.
    auto* radios = new QGridLayout;
    FRadio_DirectSoundType = ContoursRadios(gFrequ, radios, 2, SContoursDirectSoundTypes);
    lf->addLayout(radios, 0, 0, 1, 4);
    FCombo_OctBands = new QComboBox(gFrequ);
    FCombo_OctBands->setObjectName(QStringLiteral("Combo_OctBands"));
    FCombo_OctBands->setMaxVisibleItems(24);
    FCombo_FrequBandIntType = ContoursCombo(gFrequ, "Combo_FrequBandIntType", SContoursWidths);
    FCombo_FrequBandIntType->setToolTip(ResStr(SContoursWidthHint));
    lf->addWidget(FCombo_OctBands, 1, 0, 1, 2);
    lf->addWidget(ContoursCaption(SContoursWidth, FCombo_FrequBandIntType, gFrequ), 1, 2);
    lf->addWidget(FCombo_FrequBandIntType, 1, 3);
    FCombo_BroadBandType = ContoursCombo(gFrequ, "Combo_BroadBandType", SContoursBroadBands);
    FCombo_BroadbandOcts = ContoursCombo(gFrequ, "Combo_BroadbandOcts", SContoursDensities);
    FCombo_BroadbandOcts->setToolTip(ResStr(SContoursDensityHint));
    lf->addWidget(FCombo_BroadBandType, 2, 0, 1, 2);
    lf->addWidget(ContoursCaption(SContoursDensity, FCombo_BroadbandOcts, gFrequ), 2, 2);
    lf->addWidget(FCombo_BroadbandOcts, 2, 3);
    lf->setColumnStretch(1, 1);
    return gFrequ;
}

// The rows of this grid are shared out by fixed numbers: 0 and 1 to Add_ResolutionRows, 2 and 3 to
// Add_LevelRows, and 4 to 6 to the controls added here. A row added in one of these methods means
// renumbering the later ones.
QGroupBox* TForm_VenueContours::Build_RangeGroup()
{
    auto* gRange = new QGroupBox(this);
    auto* lr = new QGridLayout(gRange);
    Add_ResolutionRows(gRange, lr);
    Add_LevelRows(gRange, lr);
    FCheck_Shadowing = new QCheckBox(ResStr(VenueWidgetsStr::SContoursShadowing), gRange);
    FCheck_Shadowing->setObjectName(QStringLiteral("Check_Shadowing"));
    lr->addWidget(FCheck_Shadowing, 4, 0, 1, 2);
    FTrackBar_Transparency = new QSlider(Qt::Horizontal, gRange);
    FTrackBar_Transparency->setObjectName(QStringLiteral("TrackBar_Transparency"));
    FTrackBar_Transparency->setRange(0, VenueContoursTransparencyMax);
    // Without focus the slider is passed over by the Tab key, and arrow keys don't move it.
    FTrackBar_Transparency->setFocusPolicy(Qt::NoFocus);
    lr->addWidget(new QLabel(ResStr(VenueWidgetsStr::SContoursTransparency), gRange), 5, 0);
    lr->addWidget(FTrackBar_Transparency, 5, 1, 1, 3);
    // a wrong number is named here, not in a window over the tool window
    FLabel_Error = new QLabel(gRange);
    FLabel_Error->setObjectName(QStringLiteral("Label_Error"));
    FLabel_Error->setStyleSheet(QStringLiteral("color: #c00000"));
    FLabel_Error->setWordWrap(true);
    lr->addWidget(FLabel_Error, 6, 0, 1, 4);
    // Both number fields share this label. They were made earlier, in the row helpers, so they can
    // get it only once it exists.
    FNEd_Resolution->Set_ErrMsgPanel(FLabel_Error);
    FNEd_Headroom->Set_ErrMsgPanel(FLabel_Error);
    lr->setColumnStretch(3, 1);
    return gRange;
}

void TForm_VenueContours::Add_ResolutionRows(QGroupBox* aGroup, QGridLayout* aGrid)
{
    using namespace VenueWidgetsStr;
    FNEd_Resolution = new TKTNEdit(aGroup);
    FNEd_Resolution->setObjectName(QStringLiteral("NEd_Resolution"));
    TWNPropRec res;
    // The range starts at 0.1, yet the field may be blank: blank stands for the default edge
    // length and is passed on as 0.
    res.MM = {0.1, 100000};
    res.Deci = 3;
    res.BlankAsZero = true;
    res.SpinLinStep = 0.1;
    FNEd_Resolution->Set_NumProp(res);
    auto* cRes = ContoursCaption(SContoursResolution, FNEd_Resolution, aGroup);
    FNEd_Resolution->Set_CaptionLabel(cRes);
    FLabel_Resolution_Default = ContoursGreyLabel(QString(), aGroup);
    FLabel_Resolution_Default->setObjectName(QStringLiteral("Label_Resolution_Default"));
    aGrid->addWidget(cRes, 0, 0);
    aGrid->addWidget(FNEd_Resolution, 0, 1);
    aGrid->addWidget(FLabel_Resolution_Default, 0, 2, 1, 2);
    aGrid->addWidget(ContoursGreyLabel(ResStr(SContoursRangeInfo), aGroup), 1, 0, 1, 4);
}

void TForm_VenueContours::Add_LevelRows(QGroupBox* aGroup, QGridLayout* aGrid)
{
    using namespace VenueWidgetsStr;
    FCombo_SPLMax = ContoursCombo(aGroup, "Combo_SPLMax", SContoursMaxima);
    aGrid->addWidget(ContoursCaption(SContoursMaximum, FCombo_SPLMax, aGroup), 2, 0);
    aGrid->addWidget(FCombo_SPLMax, 2, 1);
    FCombo_SPLStep = new QComboBox(aGroup);
    FCombo_SPLStep->setObjectName(QStringLiteral("Combo_SPLStep"));
    FCombo_AmplStep = new QComboBox(aGroup);
    FCombo_AmplStep->setObjectName(QStringLiteral("Combo_AmplStep"));
    // Both step lists sit in one grid cell, and Apply_Enabling decides which of them shows. The
    // caption's buddy is the SPL list.
    auto* steps = new QHBoxLayout;
    steps->setContentsMargins(0, 0, 0, 0);
    steps->addWidget(FCombo_SPLStep);
    steps->addWidget(FCombo_AmplStep);
    aGrid->addWidget(ContoursCaption(SContoursStep, FCombo_SPLStep, aGroup), 2, 2);
    aGrid->addLayout(steps, 2, 3);
    FNEd_Headroom = new TKTNEdit(aGroup);
    FNEd_Headroom->setObjectName(QStringLiteral("NEd_Headroom"));
    TWNPropRec head;
    head.UnitType = ut_Level;
    head.MM = {0, 400};
    head.Deci = 1;
    head.BlankAsZero = true;
    head.SpinLinStep = 1;
    FNEd_Headroom->Set_NumProp(head);
    auto* cHead = ContoursCaption(SContoursHeadroom, FNEd_Headroom, aGroup);
    FNEd_Headroom->Set_CaptionLabel(cHead);
    aGrid->addWidget(cHead, 3, 0);
    aGrid->addWidget(FNEd_Headroom, 3, 1);
    aGrid->addWidget(new QLabel(QStringLiteral("dB"), aGroup), 3, 2);
}

QLayout* TForm_VenueContours::Build_Buttons()
{
    using namespace VenueWidgetsStr;
    auto* buttons = new QHBoxLayout;
    FButton_Start = new QPushButton(ResStr(SContoursStart), this);
    FButton_Start->setObjectName(QStringLiteral("Button_Start"));
    FButton_Start->setDefault(true);
    FButton_Stop = new QPushButton(ResStr(SContoursStop), this);
    FButton_Stop->setObjectName(QStringLiteral("Button_Stop"));
    FButton_Close = new QPushButton(ResStr(SContoursClose), this);
    FButton_Help = new QPushButton(ResStr(SContoursHelp), this);
    buttons->addWidget(FButton_Start);
    buttons->addWidget(FButton_Stop);
    buttons->addStretch(1);
    buttons->addWidget(FButton_Close);
    buttons->addWidget(FButton_Help);
    return buttons;
}

void TForm_VenueContours::Fill_Lists()
{
    using namespace VenueWidgetsStr;
    // the step lists and the bands
    for (const char* s : SContoursSPLSteps) FCombo_SPLStep->addItem(ResStr(s));
    for (const char* s : SContoursAmplSteps) FCombo_AmplStep->addItem(ResStr(s));
    // The tag travels as item data, but the choice uses the entry's position, so the order here
    // must stay that of VenueContoursBands.
    for (const TKPVenueContoursBand& b : VenueContoursBands()) FCombo_OctBands->addItem(b.Text, b.Tag);
    // A checked button in each group gives checkedId a valid value from the start, before
    // Set_Param has run.
    FRadio_Analysis->button(0)->setChecked(true);
    FRadio_DirectSoundType->button(0)->setChecked(true);
}

void TForm_VenueContours::Wire_Controls()
{
    // the text of a wrong number goes with the number
    for (TKTNEdit* e : {FNEd_Resolution, FNEd_Headroom})
        connect(e, &QLineEdit::textChanged, FLabel_Error, &QLabel::clear);
    // The former flag is put back rather than simply cleared, so a call from within another
    // internal change does not end that change early.
    auto reenable = [this] {
        const bool internal = FIsInternal;
        FIsInternal = true;
        Apply_Enabling();
        FIsInternal = internal;
    };
    // idClicked follows clicks by the user and not setChecked, so code that changes these buttons
    // has to call Apply_Enabling itself, as Set_Param does.
    connect(FRadio_Analysis, &QButtonGroup::idClicked, this, reenable);
    connect(FRadio_DirectSoundType, &QButtonGroup::idClicked, this, reenable);
    connect(FCombo_SPLMax, &QComboBox::currentIndexChanged, this, [this] { Apply_Enabling(); });
    connect(FTrackBar_Transparency, &QSlider::valueChanged, this, [this](int aPos) {
        // Values set by Fill are not a wish of the user and don't reach the host, nor do movements
        // during a calculation.
        if (FIsInternal || IsCalculating) return;
        FHost.TransparencyChange(AlphaOfTransparency(aPos));
    });
    connect(FButton_Start, &QPushButton::clicked, this, [this] { Button_Start_Click(); });
    // During a calculation the click just asks the host to stop, and the buttons change when
    // Action_Update or ProcessingStopped is next called. With nothing running it brings the
    // buttons and the status back to idle.
    connect(FButton_Stop, &QPushButton::clicked, this, [this] {
        if (IsCalculating)
            FHost.Stop();
        else
            ProcessingStopped();
    });
    connect(FButton_Close, &QPushButton::clicked, this, [this] { close(); });
    connect(FButton_Help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
}

// Makes the next Set_Param read the host's parameters afresh. Apart from the error text and the
// status, the controls keep what they show until then.
void TForm_VenueContours::Clear()
{
    FLabel_Error->clear();
    FParamsHaveBeenSet = false;
    FProjectEdgeLength = 0;
    FHost.Set_TypedEdgeLength(0);
    Show_Status();
}

void TForm_VenueContours::Take_ProjectEdgeLength()
{
    // the edge length typed for the project, else the one its map was made with
    const double typed = FHost.TypedEdgeLength();
    const double mapped = FHost.ContourParam().EdgeLength;
    const double standard = DefaultContourEdgeLength();
    // A mapped length equal to the standard counts as not chosen, so the field can stay blank.
    // With a standard of 1: typed 0.25 gives 0.25; typed 0 and mapped 0.5 gives 0.5; typed 0 and
    // mapped 1 gives 0.
    FProjectEdgeLength = typed > 0 ? typed : (mapped > 0 && mapped != standard ? mapped : 0);
    // Before the first fill the length just waits in FProjectEdgeLength, and Set_Param puts it
    // into the choice.
    if (FParamsHaveBeenSet && FProjectEdgeLength > 0) Show_EdgeLength(FProjectEdgeLength);
}

// Fills the controls on the first call and on the first one after Clear. Other calls only renew
// the default length and the enabling, so that the user's entries survive.
void TForm_VenueContours::Set_Param(double aDefaultEdgeLength)
{
    FIsInternal = true;
    FDefaultEdgeLength = aDefaultEdgeLength;
    Show_Default();
    if (!FParamsHaveBeenSet) {
        try {
            TKPVenueContoursChoice c = VenueContoursChoiceOf(FHost.ContourParam());
            if (FProjectEdgeLength > 0) c.EdgeLength = FProjectEdgeLength;
            Fill(c);
        } catch (...) {
            FIsInternal = false;
            // A fill that failed counts as done too, so later calls don't repeat it and throw
            // again; the caller still gets this exception.
            FParamsHaveBeenSet = true;
            throw;
        }
        FParamsHaveBeenSet = true;
    }
    Apply_Enabling();
    FIsInternal = false;
}

// Must run with FIsInternal set, because setting the slider would otherwise send a transparency
// change to the host. It leaves the enabling to the caller.
void TForm_VenueContours::Fill(const TKPVenueContoursChoice& c)
{
    ContoursSetIndex(FRadio_Analysis, c.Analysis);
    ContoursSetIndex(FRadio_DirectSoundType, c.DirectSoundType);
    FCombo_FrequBandIntType->setCurrentIndex(c.FrequBandIntType);
    FCombo_BroadBandType->setCurrentIndex(c.BroadBandType);
    FCombo_BroadbandOcts->setCurrentIndex(c.BroadbandOcts);
    FCombo_SPLMax->setCurrentIndex(c.SPLMax);
    FComboBox_TestSignal->setCurrentIndex(c.TestSignal);
    FNEd_Headroom->SetNumber(c.Headroom);
    FCombo_SPLStep->setCurrentIndex(c.SPLStep);
    FCombo_AmplStep->setCurrentIndex(c.AmplStep);
    FCombo_OctBands->setCurrentIndex(c.Band);
    Show_EdgeLength(c.EdgeLength);
    FCheck_Shadowing->setChecked(c.Shadowing);
    FTrackBar_Transparency->setValue(c.Transparency);
}

// Zero or less is shown as a blank field, the counterpart of Get_Choice, which reads a blank field
// as 0.
void TForm_VenueContours::Show_EdgeLength(double aEdgeLength)
{
    if (aEdgeLength > 0)
        FNEd_Resolution->SetNumber(aEdgeLength);
    else
        FNEd_Resolution->clear();
}

void TForm_VenueContours::Show_Default()
{
    FLabel_Resolution_Default->setText(
        Format(ResStr(VenueWidgetsStr::SContoursDefault), {LengthToStr(FDefaultEdgeLength, true)}));
}

TKPVenueContoursChoice TForm_VenueContours::Get_Choice() const
{
    TKPVenueContoursChoice c;
    // With no analysis checked, the host's type is passed through unchanged instead of being
    // replaced by -1.
    c.Analysis = FRadio_Analysis->checkedId() >= 0 ? FRadio_Analysis->checkedId()
                                                   : static_cast<int>(FHost.ContourParam().AnalysisType);
    c.TestSignal = FComboBox_TestSignal->currentIndex();
    c.DirectSoundType = std::max(0, FRadio_DirectSoundType->checkedId());
    c.Band = FCombo_OctBands->currentIndex();
    c.FrequBandIntType = FCombo_FrequBandIntType->currentIndex();
    c.BroadBandType = FCombo_BroadBandType->currentIndex();
    c.BroadbandOcts = FCombo_BroadbandOcts->currentIndex();
    c.SPLMax = FCombo_SPLMax->currentIndex();
    c.SPLStep = FCombo_SPLStep->currentIndex();
    c.AmplStep = FCombo_AmplStep->currentIndex();
    double v = 0;
    // A number that can't be read becomes 0 here without a message; Start_Calculation has the
    // fields checked by CanClose before it relies on this result.
    c.Headroom = FNEd_Headroom->GetNumber(v, false) ? v : 0;
    // Blank and unreadable both give 0, which callers take as the default edge length.
    c.EdgeLength = FNEd_Resolution->text().trimmed().isEmpty() ? 0 : (FNEd_Resolution->GetNumber(v, false) ? v : 0);
    c.Shadowing = FCheck_Shadowing->isChecked();
    c.Transparency = FTrackBar_Transparency->value();
    return c;
}

// The length a calculation would use: with a default of 1, a blank field gives 1 and an entry of
// 0.5 gives 0.5.
double TForm_VenueContours::Get_EdgeLength() const
{
    const double typed = Get_Choice().EdgeLength;
    return typed > 0 ? typed : FDefaultEdgeLength;
}

// The rules themselves are in VenueContoursEnabling, which gets just the analysis and the direct
// sound type; this method applies its answer. It has to run again whenever one of the two changes.
void TForm_VenueContours::Apply_Enabling()
{
    const int analysis = FRadio_Analysis->checkedId() >= 0 ? FRadio_Analysis->checkedId()
                                                           : static_cast<int>(FHost.ContourParam().AnalysisType);
    const TKPVenueContoursEnabling e = VenueContoursEnabling(analysis, FRadio_DirectSoundType->checkedId());
    for (QAbstractButton* b : FRadio_DirectSoundType->buttons()) b->setEnabled(e.DirectSoundType);
    FCombo_SPLMax->setEnabled(e.SPLMax);
    FNEd_Headroom->setEnabled(e.Headroom);
    FCombo_OctBands->setEnabled(e.Bands);
    FCombo_FrequBandIntType->setEnabled(e.BandWidth);
    FCombo_BroadBandType->setEnabled(e.BroadBand);
    FCombo_BroadbandOcts->setEnabled(e.BroadbandOcts);
    FCombo_SPLStep->setVisible(e.SPLStepVisible);
    FCombo_AmplStep->setVisible(e.AmplStepVisible);
}

void TForm_VenueContours::Button_Start_Click()
{
    // The warning does not hold the start back; the calculation goes on once the message returns.
    if (VenueContoursSignalWarning(Get_Choice())) MsgDlgError(ResStr(VenueWidgetsStr::SContoursSignalWarning));
    Start_Calculation();
}

// Every check comes before the first change: if there is no venue, a calculation is running, a
// number is wrong or the host refuses the mesh size, the method returns with the host's typed edge
// length and the buttons untouched.
void TForm_VenueContours::Start_Calculation()
{
    if (!FHost.HasVenue() || IsCalculating) return;
    // A window whose controls were never filled would otherwise start with the presets of its
    // construction instead of the host's parameters.
    if (!FParamsHaveBeenSet) Set_Param(FDefaultEdgeLength);
    // A blank field is let through unchecked because it means the default length.
    if (!FNEd_Resolution->text().trimmed().isEmpty() && !FNEd_Resolution->CanClose(false)) return;
    // A disabled headroom has no part in the chosen analysis, so a wrong number in it must not
    // block the start.
    if (FNEd_Headroom->isEnabled() && !FNEd_Headroom->CanClose(false)) return;
    const TKPVenueContoursChoice c = Get_Choice();
    // The host judges the length that will really be used, so the default stands in for a blank
    // field.
    if (!FHost.CheckMeshSize(c.EdgeLength > 0 ? c.EdgeLength : FDefaultEdgeLength)) return;
    FLabel_Error->clear();
    // a typed edge length is the project's (saved with it)
    FHost.Set_TypedEdgeLength(c.EdgeLength);
    // Switched before the host is called, so that the buttons are already right while Start is at
    // work. Action_Update afterwards sets them by IsCalculating, which also covers a start that
    // did not lead to a running calculation.
    FButton_Start->setEnabled(false);
    FButton_Stop->setEnabled(true);
    // The host's present parameters go in together with the choice, which holds only what this
    // window offers.
    FHost.Start(VenueContoursParamOf(FHost.ContourParam(), c));
    Action_Update();
}

// Sets the buttons by IsCalculating. It writes the status text just for a running calculation; the
// idle and finished texts come from Show_Status.
void TForm_VenueContours::Action_Update()
{
    const bool running = IsCalculating;
    FButton_Start->setEnabled(!running);
    FButton_Stop->setEnabled(running);
    if (running) FLabel_Status->setText(ResStr(VenueWidgetsStr::SContoursRunning));
}

// Sets the buttons to idle whatever IsCalculating says, but the status text changes only if that
// flag is already down, so the flag should be cleared before this call.
void TForm_VenueContours::ProcessingStopped()
{
    FButton_Start->setEnabled(true);
    FButton_Stop->setEnabled(false);
    Show_Status();
}

void TForm_VenueContours::Show_Status()
{
    if (IsCalculating) return;
    FLabel_Status->setText(ResStr(FHost.HasContourValues() ? VenueWidgetsStr::SContoursDone
                                                            : VenueWidgetsStr::SContoursIdle));
}

// Converts the typed length and the default to the new unit. A blank or unreadable field is left
// as it is, so blank goes on meaning the default, which is converted in every case. The target
// unit is the first argument.
void TForm_VenueContours::Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    double v = 0;
    if (!FNEd_Resolution->text().trimmed().isEmpty() && FNEd_Resolution->GetNumber(v, true)) {
        ConvertLengthUnits(aConvertToUnits, aCurrUnits, v);
        FNEd_Resolution->SetNumber(v);
    }
    ConvertLengthUnits(aConvertToUnits, aCurrUnits, FDefaultEdgeLength);
    Show_Default();
}

void TForm_VenueContours::Show_Window() { ShowToolWindow(this, FPlaceAnchor, FPlaced); }

void TForm_VenueContours::showEvent(QShowEvent* e)
{
    // A calculation may have begun or ended while the window was hidden, so buttons and status are
    // renewed at each showing.
    Action_Update();
    if (!IsCalculating) Show_Status();
    TForm_HelpBaseT<QWidget>::showEvent(e);
}

void TForm_VenueContours::closeEvent(QCloseEvent* e)
{
    if (QObject* main = MainWindowObject()) PostMessage(main, MsgRedraw, 0, 0);
    TForm_HelpBaseT<QWidget>::closeEvent(e);
}
