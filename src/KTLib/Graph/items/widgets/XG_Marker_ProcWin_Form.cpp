/*
 * Edits the process window of a marker graph and applies changes to the graph while the dialog is
 * open. SetParam loads the form; after that a click, a pause in typing, Return or leaving a field
 * leads through Validate to ApplyToGraph, where GetParam collects the values. FIsInternal marks
 * the stretches in which the form changes its own controls or the graph, so that handlers
 * triggered by this do not apply again. The enabled state of the edits is part of the logic:
 * Validate and GetParam skip disabled ones, so EnableControls has to run before them.
 */
#include "XG_Marker_ProcWin_Form.h"

#include "WI_CtrlsWidgets.h"
#include "XG_Graph_Marker.h"
#include "XG_Marker_ProcWin.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

namespace PWStr {
inline constexpr const char* SCaption = "Process Window";
inline constexpr const char* SPageWindow = "Window";
inline constexpr const char* SPageReplace = "Replace";
inline constexpr const char* SLowerBound = "&Lower bound";
inline constexpr const char* SUpperBound = "&Upper bound";
inline constexpr const char* SHeaviside = "Heaviside";
inline constexpr const char* SHann = "Hann";
inline constexpr const char* Sx11 = "x&11";
inline constexpr const char* Sx10 = "x10";
inline constexpr const char* Sx21 = "x&21";
inline constexpr const char* Sx20 = "x20";
inline constexpr const char* SReplaceNote =
    "This feature will replace current data-sets by the Windowed version. Note, that replacement is irreversible.";
inline constexpr const char* SReplaceAll = "Since no particular curves are selected ALL curves will be replaced.";
inline constexpr const char* SReplaceAndClose = "&Replace and Close";
inline constexpr const char* SApplyTo = "&Apply replacement to";
inline constexpr const char* SOnlySelected = "Only selected curves";
inline constexpr const char* SAllCurves = "All curves";
inline constexpr const char* SOnlyPhaseNote =
    "Only phase is windowed, amplitude gets passed. Applies only to curves with wrapped phase (non-continuous).";
inline constexpr const char* SOnlyPhase = "&Apply windowing only to the phase";
inline constexpr const char* SClose = "Close";
inline constexpr const char* SHelp = "&Help";
inline constexpr const char* SOverlap = "Range of lower and upper bounds overlap or wrong order";
inline constexpr const char* SLowerOrder = "Lower bound: x10 should be smaller or equal x11";
inline constexpr const char* SUpperOrder = "Upper bound: x20 should be larger or equal x21";
inline constexpr const char* SAskReplace = "Are you sure to replace curves by windowed part?";
} // namespace PWStr

constexpr int32_t ProcWinHelpContext = 1450;
// Typing gets the longer wait, since a half-typed number is often valid but not meant: on the way
// to 125 the field holds 1 and 12.
constexpr int ProcWinTypedDelay = 1000;   // ms after the last key stroke
constexpr int ProcWinSpunDelay = 500;     // ms after the last spin click

/// A number field of the dialog: values of +-1e15 with 6 decimals, spun
/// logarithmically down to 0.01 and by 1 on linear steps.
TKTNEdit* ProcWinEdit(QWidget* aParent, const char* aName, QLabel* aUnitLabel, QLabel* aErrorPane)
{
    auto* e = new TKTNEdit(aParent);
    e->setObjectName(QString::fromLatin1(aName));
    e->Set_Range(-1e15, 1e15);
    e->SetAA_Decimals(6);
    e->SetAA_Spin(sed_log);
    e->SetAA_SpinLogMin(0.01);
    e->SetAA_SpinLinStep(1);
    e->SetAA_UnitLabel(aUnitLabel);
    // The four edits share one pane for their messages, so a new check clears it first.
    e->Set_ErrMsgPanel(aErrorPane);
    e->setMinimumWidth(130);
    return e;
}

} // namespace

TForm_ProcWin::TForm_ProcWin(TWGraph_Marker& aGraph, QWidget* aParent) : TForm_HelpBase(aParent), FGraph(aGraph)
{
    setWindowTitle(ResStr(PWStr::SCaption));
    setWindowFlag(Qt::Tool);
    Set_HelpContext(ProcWinHelpContext);

    // Created before the pages because the edits built below are given this pane. Its minimum
    // height keeps room for a line of text while it is empty, so a message does not shift the
    // layout.
    StatusPane_Error = new QLabel(this);
    StatusPane_Error->setObjectName(QStringLiteral("StatusPane_Error"));
    StatusPane_Error->setFrameShape(QFrame::StyledPanel);
    StatusPane_Error->setFrameShadow(QFrame::Sunken);
    StatusPane_Error->setMinimumHeight(fontMetrics().height() + 8);
    StatusPane_Error->setStyleSheet(QStringLiteral("QLabel { color: #b00000; padding: 1px 4px; }"));

    PageControl = new QTabWidget(this);
    auto* pageWindow = new QWidget;
    auto* pageReplace = new QWidget;
    PageControl->addTab(pageWindow, ResStr(PWStr::SPageWindow));
    PageControl->addTab(pageReplace, ResStr(PWStr::SPageReplace));

    // one side of the window: its switch, its shape and its two bounds
    const auto side = [&](QCheckBox*& aCheck, const char* aCaption, QGroupBox*& aRadio, QRadioButton*& aHeav,
                          QRadioButton*& aHann, TKTNEdit*& aInner, const char* aInnerName, const char* aInnerLabel,
                          TKTNEdit*& aOuter, const char* aOuterName, const char* aOuterLabel) {
        // The controls are passed as references to member pointers, so one helper builds both
        // sides and stores the results in the members.
        auto* box = new QGroupBox(pageWindow);
        auto* grid = new QGridLayout(box);
        aCheck = new QCheckBox(ResStr(aCaption), box);
        grid->addWidget(aCheck, 0, 0, 1, 3);
        // Radio buttons exclude each other within one parent. A box for each side lets the lower
        // bound be Heaviside while the upper one is Hann.
        aRadio = new QGroupBox(box);
        aRadio->setFlat(true);
        auto* radios = new QHBoxLayout(aRadio);
        radios->setContentsMargins(18, 0, 0, 0);
        aHeav = new QRadioButton(ResStr(PWStr::SHeaviside), aRadio);
        aHann = new QRadioButton(ResStr(PWStr::SHann), aRadio);
        radios->addWidget(aHeav);
        radios->addWidget(aHann);
        radios->addStretch();
        grid->addWidget(aRadio, 1, 0, 1, 3);
        int row = 2;
        // The inner bound takes row 2 and the outer bound row 3, below the switch and the shape.
        for (auto [edit, name, label] : {std::tuple{&aInner, aInnerName, aInnerLabel},
                                         std::tuple{&aOuter, aOuterName, aOuterLabel}}) {
            auto* caption = new QLabel(ResStr(label), box);
            auto* unit = new QLabel(box);
            unit->setMinimumWidth(28);
            *edit = ProcWinEdit(box, name, unit, StatusPane_Error);
            caption->setBuddy(*edit);
            (*edit)->Set_CaptionLabel(caption);
            grid->addWidget(caption, row, 0);
            grid->addWidget(*edit, row, 1);
            grid->addWidget(unit, row, 2);
            ++row;
        }
        grid->setColumnStretch(1, 1);
        return box;
    };
    auto* windowLayout = new QHBoxLayout(pageWindow);
    windowLayout->addWidget(side(CheckBox_x1, PWStr::SLowerBound, Radio_WinType1, Radio_Heav1, Radio_Hann1, NEd_x11,
                                 "NEd_x11", PWStr::Sx11, NEd_x10, "NEd_x10", PWStr::Sx10));
    windowLayout->addWidget(side(CheckBox_x2, PWStr::SUpperBound, Radio_WinType2, Radio_Heav2, Radio_Hann2, NEd_x21,
                                 "NEd_x21", PWStr::Sx21, NEd_x20, "NEd_x20", PWStr::Sx20));

    auto* replaceLayout = new QVBoxLayout(pageReplace);
    auto* note = new QLabel(ResStr(PWStr::SReplaceNote), pageReplace);
    note->setWordWrap(true);
    replaceLayout->addWidget(note);
    Label2 = new QLabel(ResStr(PWStr::SReplaceAll), pageReplace);
    Label2->setWordWrap(true);
    replaceLayout->addWidget(Label2);
    auto* replaceRow = new QHBoxLayout;
    replaceRow->setSpacing(16);
    Button_Replace = new QPushButton(ResStr(PWStr::SReplaceAndClose), pageReplace);
    replaceRow->addWidget(Button_Replace, 0, Qt::AlignTop);
    Group_ApplyTo = new QGroupBox(ResStr(PWStr::SApplyTo), pageReplace);
    auto* applyLayout = new QVBoxLayout(Group_ApplyTo);
    Radio_OnlyToSelected = new QRadioButton(ResStr(PWStr::SOnlySelected), Group_ApplyTo);
    Radio_ToAll = new QRadioButton(ResStr(PWStr::SAllCurves), Group_ApplyTo);
    applyLayout->addWidget(Radio_OnlyToSelected);
    applyLayout->addWidget(Radio_ToAll);
    replaceRow->addWidget(Group_ApplyTo, 1);
    replaceLayout->addLayout(replaceRow);
    replaceLayout->addStretch();

    auto* phaseNote = new QLabel(ResStr(PWStr::SOnlyPhaseNote), this);
    phaseNote->setWordWrap(true);
    Check_OnlyPhase = new QCheckBox(ResStr(PWStr::SOnlyPhase), this);

    Button_Close = new QPushButton(ResStr(PWStr::SClose), this);
    Button_Help = new QPushButton(ResStr(PWStr::SHelp), this);
    // Push buttons in a dialog are auto-default and can be pressed by Return, but Return in an
    // edit is meant to apply its value.
    Button_Close->setAutoDefault(false);
    Button_Help->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_Close);
    buttons->addWidget(Button_Help);

    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl);
    main->addWidget(phaseNote);
    main->addWidget(Check_OnlyPhase);
    main->addLayout(buttons);
    main->addWidget(StatusPane_Error);

    Timer = new QTimer(this);
    // One timeout for each pause: a further change starts the wait anew instead of adding a second
    // application.
    Timer->setSingleShot(true);

    // Uses clicked, which setChecked does not emit, so SetParam and the handler itself can set the
    // boxes without being called back.
    for (QObject* o : std::initializer_list<QObject*>{CheckBox_x1, CheckBox_x2, Check_OnlyPhase})
        connect(static_cast<QCheckBox*>(o), &QCheckBox::clicked, this, [this, o] { Checkbox_Handler(o); });
    for (QRadioButton* r : {Radio_Heav1, Radio_Hann1, Radio_Heav2, Radio_Hann2})
        connect(r, &QRadioButton::clicked, this, [this, r] { Checkbox_Handler(r); });
    for (TKTNEdit* e : {NEd_x11, NEd_x10, NEd_x21, NEd_x20}) {
        e->AA_OnChangeEx = [this, e](void*, bool bySpin) { NEd_OnChangeEx(e, bySpin); };
        e->AA_OnReturnPressed = [this, e](TKTCustomEdit*) { NEd_OnReturnPressed(e); };
        // Lets eventFilter see when the user leaves an edit, so a change still waiting for the
        // timer is applied at that moment.
        e->installEventFilter(this);
    }
    connect(Timer, &QTimer::timeout, this, [this] { Timer_EditTimer(); });
    connect(Button_Replace, &QPushButton::clicked, this, [this] { Button_Replace_Click(); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
}

// Loads the form from the graph's window without applying anything. The flag is raised first
// because setting the numbers can reach the change handlers.
void TForm_ProcWin::SetParam(const TGraphViewRec& aGVR, bool aHasSelCurves, const TGraphProcWin& aProcWin)
{
    FIsInternal = true;
    StatusPane_Error->clear();
    const TGraphProcWinRec& p = aProcWin.Get_ParamRec();
    for (TKTNEdit* e : {NEd_x11, NEd_x10, NEd_x21, NEd_x20}) e->SetAA_Units(aGVR.xUnits);
    // A side not in use starts at the edge of the view. With a visible range of 0 to 100 and no
    // window yet, both lower fields show 0 and both upper fields 100.
    NEd_x11->SetNumber(aProcWin.IsUsed1() ? p.v1main : aGVR.xRange.min);
    NEd_x10->SetNumber(aProcWin.IsUsed1() ? p.v1sub : aGVR.xRange.min);
    NEd_x21->SetNumber(aProcWin.IsUsed2() ? p.v2main : aGVR.xRange.max);
    NEd_x20->SetNumber(aProcWin.IsUsed2() ? p.v2sub : aGVR.xRange.max);
    // Phase-only windowing goes with the Hann shape, so the Hann buttons are checked below even if
    // the stored shape is another one.
    Check_OnlyPhase->setChecked(p.OnlyPhase);
    (p.OnlyPhase || p.WinType1 == pwt_Cos ? Radio_Hann1 : Radio_Heav1)->setChecked(true);
    (p.OnlyPhase || p.WinType2 == pwt_Cos ? Radio_Hann2 : Radio_Heav2)->setChecked(true);
    const bool active = aProcWin.Get_Active();
    // An inactive window shows both switches off, though its stored side and bounds remain. Up
    // stands for the lower bound alone, Down for the upper bound alone.
    CheckBox_x1->setChecked(active && (p.SideType == pwst_Both || p.SideType == pwst_Up));
    CheckBox_x2->setChecked(active && (p.SideType == pwst_Both || p.SideType == pwst_Down));
    const bool contour = FGraph.IsContour();
    Radio_OnlyToSelected->setVisible(!contour);
    // The enabled state, not the visibility, is what the line for onlySelected and GetParam ask
    // later, so it must also be off for a contour graph.
    Radio_OnlyToSelected->setEnabled(aHasSelCurves && !contour);
    Label2->setVisible(!contour && !aHasSelCurves);
    const bool onlySelected = Radio_OnlyToSelected->isEnabled() && aProcWin.Get_OnlyOnSelectedCurves();
    Radio_OnlyToSelected->setChecked(onlySelected);
    // A checked radio button of an exclusive pair cannot be unchecked directly; checking its
    // partner is what switches it off.
    Radio_ToAll->setChecked(!onlySelected);
    // Needed here because the setChecked calls above do not emit clicked, so Checkbox_Handler has
    // not run.
    EnableControls();
    PageControl->setCurrentIndex(0);
    FIsInternal = false;
}

TGraphProcWinRec TForm_ProcWin::GetParam(TGraphProcWin& aProcWin) const
{
    // Besides returning a record, this writes the active state and the curve selection straight
    // into aProcWin; the bounds and shapes reach the graph only through the returned record.
    const bool lower = CheckBox_x1->isChecked(), upper = CheckBox_x2->isChecked();
    aProcWin.Set_Active(lower || upper);
    // With both switches off the stored record goes back unchanged, so the earlier bounds and
    // shapes are still there when a side is switched on again.
    if (!aProcWin.Get_Active()) return aProcWin.Get_ParamRec();
    // If the choice was not available, the stored setting is kept rather than overwritten by a
    // button the user could not use.
    if (Radio_OnlyToSelected->isEnabled()) aProcWin.Set_OnlyOnSelectedCurves(Radio_OnlyToSelected->isChecked());
    // Starts from a copy of the stored values, so whatever is not set below survives.
    TGraphProcWinRec p = aProcWin.Get_ParamRec();
    p.OnlyPhase = Check_OnlyPhase->isChecked();
    // Both switches give Both, the lower one alone gives Up. The case of neither has already
    // returned, so the last branch means the upper one alone.
    p.SideType = lower && upper ? pwst_Both : lower ? pwst_Up : pwst_Down;
    // a side's inner bound comes from its edit, its outer one only from an enabled edit
    const auto take = [](TKTNEdit* aEdit, double& aValue) {
        // A disabled or unreadable edit leaves the stored value alone. Under Heaviside the outer
        // edit is disabled, so the outer bound of an earlier Hann window is kept.
        double v = 0;
        if (aEdit->isEnabled() && aEdit->GetNumber(v, true)) aValue = v;
    };
    // Only a side that is switched on is updated; the other keeps its stored shape and bounds.
    if (lower) {
        p.WinType1 = p.OnlyPhase || Radio_Hann1->isChecked() ? pwt_Cos : pwt_Heav;
        take(NEd_x11, p.v1main);
        take(NEd_x10, p.v1sub);
    }
    if (upper) {
        p.WinType2 = p.OnlyPhase || Radio_Hann2->isChecked() ? pwt_Cos : pwt_Heav;
        take(NEd_x21, p.v2main);
        take(NEd_x20, p.v2sub);
    }
    return p;
}

void TForm_ProcWin::EnableControls()
{
    // The inner bound needs only its switch. The outer bound needs the Hann shape as well, since a
    // Heaviside step has no second point. With phase-only on, the Heaviside buttons are locked and
    // Hann is the one shape left.
    const bool lower = CheckBox_x1->isChecked(), upper = CheckBox_x2->isChecked();
    NEd_x11->setEnabled(lower);
    NEd_x10->setEnabled(lower && Radio_Hann1->isChecked());
    NEd_x21->setEnabled(upper);
    NEd_x20->setEnabled(upper && Radio_Hann2->isChecked());
    Radio_Heav1->setEnabled(!Check_OnlyPhase->isChecked());
    Radio_Heav2->setEnabled(!Check_OnlyPhase->isChecked());
}

bool TForm_ProcWin::Error(TKTNEdit* aEdit, const char* aMessage)
{
    // Reports through the edit concerned, and the fixed result lets Validate report and fail in
    // one return statement.
    aEdit->HandleError(if_Range, ResStr(aMessage), true);
    return false;
}

bool TForm_ProcWin::Validate()
{
    // Accepts x10 <= x11 < x21 <= x20 for the fields in use and stops at the first failure. The
    // fields are checked one by one before they are compared, so the comparisons work on numbers
    // the edits have accepted.
    StatusPane_Error->clear();
    for (TKTNEdit* e : {NEd_x11, NEd_x10, NEd_x21, NEd_x20})
        if (e->isEnabled() && !e->CanClose(true)) return false;
    const bool lower = CheckBox_x1->isChecked(), upper = CheckBox_x2->isChecked();
    // A field not in use keeps this 0, which must not be compared; that is why the conditions
    // below repeat the switch and enabled tests.
    double x11 = 0, x10 = 0, x21 = 0, x20 = 0;
    if (lower) {
        NEd_x11->GetNumber(x11, true);
        if (NEd_x10->isEnabled()) NEd_x10->GetNumber(x10, true);
    }
    if (upper) {
        NEd_x21->GetNumber(x21, true);
        if (NEd_x20->isEnabled()) NEd_x20->GetNumber(x20, true);
    }
    // The inner bounds must differ: 20 and 20 is refused, 20 and 21 passes. The outer ones may
    // coincide with their inner bound, so x10 = x11 = 20 is accepted.
    if (lower && upper && !(x21 > x11)) return Error(NEd_x11, PWStr::SOverlap);
    if (lower && NEd_x10->isEnabled() && x10 > x11) return Error(NEd_x10, PWStr::SLowerOrder);
    if (upper && NEd_x20->isEnabled() && x21 > x20) return Error(NEd_x20, PWStr::SUpperOrder);
    return true;
}

void TForm_ProcWin::ApplyToGraph(bool aIsReplacement)
{
    // GetParam changes the active state and curve selection of the graph's window before the
    // record is handed over. The callers run Validate first, because GetParam silently keeps the
    // old value of a field it cannot read.
    const TGraphProcWinRec p = GetParam(FGraph.ProcWin());
    FGraph.Set_ProcWinFromForm(p, aIsReplacement);
}

void TForm_ProcWin::Checkbox_Handler(QObject* aSender)
{
    // Stops a nested call while the handler is already changing controls or the graph.
    if (FIsInternal) return;
    FIsInternal = true;
    // Picking a shape also switches its side on, so the user need not tick the box first.
    if (aSender == Radio_Heav1 || aSender == Radio_Hann1) CheckBox_x1->setChecked(true);
    if (aSender == Radio_Heav2 || aSender == Radio_Hann2) CheckBox_x2->setChecked(true);
    // Moves both sides to Hann because Heaviside is about to be locked. Clearing the box unlocks
    // it but does not bring the earlier shape back.
    if (aSender == Check_OnlyPhase && Check_OnlyPhase->isChecked()) {
        Radio_Hann1->setChecked(true);
        Radio_Hann2->setChecked(true);
    }
    // Must come before Validate, which looks only at enabled edits. With both switches off no edit
    // is enabled, so validation passes and the window is set inactive.
    EnableControls();
    if (Validate()) ApplyToGraph(false);
    FIsInternal = false;
}

void TForm_ProcWin::NEd_OnChangeEx(TKTNEdit* aSender, bool aBySpin)
{
    // A change in a field without the focus was not entered by the user there, so it does not
    // start the timer.
    if (FIsInternal || !IsFieldFocused(aSender)) return;
    Timer->stop();
    // Restarting the wait merges quick changes: three keys pressed 200 ms apart lead to one
    // application, 1000 ms after the third.
    Timer->start(aBySpin ? ProcWinSpunDelay : ProcWinTypedDelay);
    // Kept for NEd_OnExit and ApplyEdit, which need to know whose change is waiting.
    FChangeSender = aSender;
    FChangeBySpin = aBySpin;
}

void TForm_ProcWin::Timer_EditTimer()
{
    Timer->stop();
    // A timeout that arrives while another handler is still at work is dropped rather than nested
    // into it.
    if (!FIsInternal) ApplyEdit();
}

void TForm_ProcWin::NEd_OnReturnPressed(TKTNEdit* aSender)
{
    // Return applies at once; stopping the timer keeps the same change from being applied a second
    // time.
    Timer->stop();
    FChangeSender = aSender;
    FChangeBySpin = false;
    ApplyEdit();
}

void TForm_ProcWin::NEd_OnExit(TKTNEdit* aSender)
{
    // Leaving a field applies only a change still waiting for that field. If the timer has already
    // run, or the waiting change belongs to another edit, nothing is done here.
    if (Timer->isActive() && aSender == FChangeSender) {
        Timer->stop();
        ApplyEdit();
    }
}

void TForm_ProcWin::ApplyEdit()
{
    StatusPane_Error->clear();
    if (FIsInternal) return;
    FIsInternal = true;
    // Without a sender among the four bounds there is no change to apply, which also covers a
    // sender that is null.
    const bool ours = FChangeSender == NEd_x11 || FChangeSender == NEd_x10 || FChangeSender == NEd_x21 ||
                      FChangeSender == NEd_x20;
    if (ours && Validate()) ApplyToGraph(false);
    FIsInternal = false;
}

void TForm_ProcWin::Button_Replace_Click()
{
    // The user is asked first and the bounds are checked afterwards. Declining or failing the
    // check returns before anything is replaced, and the dialog stays open.
    if (!MsgDlgConfirm(ResStr(PWStr::SAskReplace))) return;
    if (!Validate()) return;
    // Keeps edit and check box handlers from applying the window again while the graph replaces
    // its curves.
    FIsInternal = true;
    ApplyToGraph(true);
    FIsInternal = false;
    accept();
}

bool TForm_ProcWin::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (IsFieldExit(aEvent))
        for (TKTNEdit* e : {NEd_x11, NEd_x10, NEd_x21, NEd_x20})
            if (aWatched == e) NEd_OnExit(e);
    // The event is passed on after the pending change is handled, so the edit still gets its own
    // treatment of losing the focus.
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

void ShowProcWinForm(TWGraph_Marker& aGraph)
{
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    TForm_ProcWin form(aGraph, control ? control->window() : nullptr);
    // The view and the presence of selected curves are read once, at opening. The form works on
    // the graph's own window object, through which ApplyToGraph also writes.
    form.SetParam(aGraph.Get_GraphView(), aGraph.HasSelectedCurves(false), aGraph.ProcWin());
    form.adjustSize();
    if (control) PlaceFormNearControl(control, &form, 3);
    // The result is not needed: changes were applied along the way, so Close ends the dialog
    // without undoing them.
    form.exec();
}
