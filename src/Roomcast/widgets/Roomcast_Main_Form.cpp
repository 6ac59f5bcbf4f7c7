/*
 * Runs the design window: the inputs on the left are read into FDesign, the layout is calculated
 * from it, and the results go to the result fields and the room view. Edits don't calculate at
 * once; they restart FTimer, and Timer_Timer then checks, reads, calculates, draws and shows in
 * that order. FIsInternal is raised while code fills the controls, so that those changes neither
 * start a calculation nor mark the project modified. New, loaded and converted projects take the
 * same path, by Show_Inputs and then Start_Timer. The view works on FDrawElements, which therefore
 * has to be taken from it before the list changes.
 */
#include "Roomcast_Main_Form.h"

#include "Roomcast_Actions_Main.h"
#include "Roomcast_DrawGL_Form.h"
#include "Roomcast_Export_Form.h"
#include "Roomcast_Print_Form.h"
#include "Roomcast_Print_Utils.h"
#include "Roomcast_ResStr.h"
#include "KP_Units_Form.h"

#include "KP_Common.h"
#include "Platform/IniFile.h"
#include "W_Files.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace Roomcast {

namespace {

// The limits and the look of one input. IsAngle selects degrees with a spin step of 1; other
// inputs are lengths with a step of 0.1.
struct TRoomcastInputDef
{
    const char* Caption;
    double Min, Max;
    int Decimals;
    bool BlankAsZero;
    bool IsAngle;
};

// Indexed by the in_ constants, in the same order as the fields in RoomcastInputField; the two
// lists must be changed together. Lengths that may be absent, such as aisles, start at 0 and
// accept a blank, while room sizes need a value above zero.
constexpr TRoomcastInputDef RoomcastInputDefs[TForm_Main::in_Count] = {
    {"&Length", 1e-15, 1e15, 3, false, false},   {"&Width", 1e-15, 1e15, 3, false, false},
    {"&Height", 1e-15, 1e15, 3, false, false},   {"W&idth", 0, 1e15, 3, true, false},
    {"&Floor", 1e-15, 1e15, 3, false, false},    {"H&eight", 1e-15, 1e15, 3, false, false},
    {"&Front", 0, 1e15, 3, true, false},         {"&Sides", 0, 1e15, 3, true, false},
    {"&Rear", 0, 1e15, 3, true, false},          {"H&oriz", 1, 360, 2, false, true},
    {"&Vert", 1, 360, 2, false, true},           {"Hor&iz", 1, 360, 2, false, true},
    {"V&ert", 1, 360, 2, false, true},           {"Front to &Back", 1, 360, 2, false, true},
    {"Left &to Right", 1, 360, 2, false, true},
};

// Gives the place in the design that belongs to input i, so Show_Inputs and Read_Inputs can share
// one mapping. The pointer leads into d and is valid only as long as d is; i must lie below
// in_Count.
double* RoomcastInputField(TRoomcastDesign& d, int i)
{
    TRoomcastVenueDimRec& v = d.VenueDim;
    TRoomcastSpeakerRec& s = d.Speaker;
    double* fields[TForm_Main::in_Count] = {&v.Length,      &v.Width,       &v.Height,      &v.Stage_Width,
                                            &v.Stage_Floor, &v.Stage_Height, &v.Aisle_Front, &v.Aisle_Sides,
                                            &v.Aisle_Rear,  &s.FOH_hcov,    &s.FOH_vcov,    &s.SR_hcov,
                                            &s.SR_vcov,     &s.Top_f2r_cov, &s.Top_s2s_cov};
    return fields[i];
}

// Calculated lengths are in metres and are turned into the chosen unit only here, for display.
QString RoomcastLengthText(double aMetres) { return LengthToStr(LengthFromSI(aMetres), true); }

QLabel* RoomcastBoldLabel(const char* aText, QWidget* aParent)
{
    auto* l = new QLabel(ResStr(aText), aParent);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

QLabel* RoomcastGreyLabel(const QString& aText, QWidget* aParent)
{
    auto* l = new QLabel(aText, aParent);
    l->setStyleSheet(QStringLiteral("color: grey;"));
    return l;
}

/// The grid of a group of inputs or results.
QGridLayout* RoomcastGroupGrid(QGroupBox* aGroup, int aVerticalSpacing)
{
    auto* g = new QGridLayout(aGroup);
    g->setVerticalSpacing(aVerticalSpacing);
    g->setContentsMargins(8, 4, 8, 6);
    return g;
}

/// A result: read only, centred, on a pale yellow ground, focused by a click only.
QLineEdit* RoomcastResultField(QWidget* aParent)
{
    auto* e = new QLineEdit(aParent);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignCenter);
    e->setFocusPolicy(Qt::ClickFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 225));
    e->setPalette(p);
    return e;
}

} // namespace

TForm_Main::TForm_Main(QWidget* owner) : TForm_MainBase(owner)
{
    setWindowTitle(ResStr(RoomcastStr::SMainCaption));
    Set_HelpContext(3000);
    FTimer.setSingleShot(true);
    FTimer.setInterval(500);
    // An exception must not leave a slot into Qt's event loop, so a failed calculation is reported
    // here.
    connect(&FTimer, &QTimer::timeout, this, [this] {
        try {
            Timer_Timer();
        } catch (const Exception& e) {
            MsgDlgError(e.Message());
        }
    });
    Build_Window();
    FActions = new TActions_Main(*this);
    FDesign = RoomcastDefaultDesign();
    resize(1180, 940);
}

TForm_Main::~TForm_Main()
{
    FTimer.stop();
    // FDrawElements is a member and is destroyed before QWidget deletes the child windows, so the
    // view has to let go of the list first.
    if (FForm_DrawGL) FForm_DrawGL->Setup_DrawElements(nullptr);
}

// ---------------------------------------------------------------- window

void TForm_Main::Build_Window()
{
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(Build_TitleBand(central));
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    outer->addWidget(splitter, 1);
    splitter->addWidget(Build_InputColumn(splitter));
    splitter->addWidget(Build_RoomView(splitter));
    // Extra width goes to the room view; the input column keeps its own.
    splitter->setStretchFactor(1, 1);
    // Comes after both columns are built, because it connects controls that they create.
    Wire_Controls();
    setCentralWidget(central);
}

QWidget* TForm_Main::Build_TitleBand(QWidget* aParent)
{
    auto* band = new QWidget(aParent);
    band->setObjectName(QStringLiteral("Panel_Top"));
    band->setStyleSheet(QStringLiteral("#Panel_Top { background: #23384f; }"));
    auto* bandLayout = new QHBoxLayout(band);
    auto* logo = new QLabel(ResStr(RoomcastStr::SLogo), band);
    logo->setStyleSheet(QStringLiteral("color: #f0b43c; font: bold 20px;"));
    auto* title = new QLabel(ResStr(RoomcastStr::SDesignAssistant), band);
    title->setStyleSheet(QStringLiteral("color: white; font: 20px;"));
    bandLayout->addWidget(logo);
    bandLayout->addSpacing(16);
    bandLayout->addWidget(title);
    bandLayout->addStretch(1);
    return band;
}

QWidget* TForm_Main::Build_InputColumn(QWidget* aParent)
{
    auto* left = new QWidget(aParent);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(4);
    // made first: the inputs tell their errors in it; it stands below the results
    Build_ErrorGroup(left);
    leftLayout->addWidget(Build_VenueGroup(left));
    leftLayout->addWidget(Build_CoverageGroup(left));
    leftLayout->addWidget(Build_ShowBoxes(left));
    leftLayout->addWidget(Build_ResultsGroup(left));
    leftLayout->addWidget(FGroup_Error);
    leftLayout->addWidget(Build_NotesGroup(left), 1);

    // The column scrolls when the window is too low for all its groups, and still widens with the
    // splitter.
    auto* scroll = new QScrollArea(aParent);
    scroll->setWidget(left);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(460);
    return scroll;
}

void TForm_Main::Build_ErrorGroup(QWidget* aParent)
{
    FGroup_Error = new QGroupBox(aParent);
    auto* errLayout = new QHBoxLayout(FGroup_Error);
    errLayout->setContentsMargins(6, 2, 6, 2);
    FErrorLabel = new QLabel(FGroup_Error);
    FErrorLabel->setObjectName(QStringLiteral("Label_Error"));
    FErrorLabel->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    FErrorLabel->setWordWrap(true);
    errLayout->addWidget(FErrorLabel);
}

// Fills two grid rows, the caption in aRow and the edit below it in aRow + 1, so callers must
// leave the second row free. The edit reports its errors in FErrorLabel, which must exist by then.
void TForm_Main::Add_Input(int i, QWidget* aParent, QGridLayout* aGrid, int aRow, int aCol)
{
    const TRoomcastInputDef& d = RoomcastInputDefs[i];
    auto* e = new TKTNEdit(aParent);
    e->setAlignment(Qt::AlignCenter);
    e->SetAA_MinLimit(d.Min);
    e->SetAA_MaxLimit(d.Max);
    e->SetAA_Decimals(d.Decimals);
    e->SetAA_BlankAsZero(d.BlankAsZero);
    e->SetAA_Units(d.IsAngle ? ut_Degree : ut_SCI);
    e->SetAA_SpinLinStep(d.IsAngle ? 1 : 0.1);
    e->Set_ErrMsgPanel(FErrorLabel);
    auto* label = new QLabel(ResStr(d.Caption), aParent);
    // With the buddy set, the letter after "&" in the caption moves the focus to the edit.
    label->setBuddy(e);
    e->Set_CaptionLabel(label);
    aGrid->addWidget(label, aRow, aCol);
    aGrid->addWidget(e, aRow + 1, aCol);
    FInputs[i] = e;
}

QGroupBox* TForm_Main::Build_VenueGroup(QWidget* aParent)
{
    auto* venue = new QGroupBox(ResStr(RoomcastStr::SGroupVenue), aParent);
    auto* vg = RoomcastGroupGrid(venue, 2);
    FUnitLabel = RoomcastGreyLabel(QString(), venue);
    vg->addWidget(FUnitLabel, 0, 3, Qt::AlignRight);
    // a head and its three inputs for the room, the stage and the aisles
    const std::pair<const char*, int> blocks[] = {
        {RoomcastStr::SHeadVenue, in_VenueLength}, {RoomcastStr::SHeadStage, in_StageWidth},
        {RoomcastStr::SHeadAisle, in_AisleFront}};
    // Each block takes three rows: head, captions and edits. For k = 2 the head is in row 7, the
    // captions in row 8 and the edits in row 9, which is why the audience box spans nine rows from
    // row 1.
    for (int k = 0; k < 3; ++k) {
        vg->addWidget(RoomcastBoldLabel(blocks[k].first, venue), 1 + 3 * k, 0, 1, 3);
        for (int c = 0; c < 3; ++c) Add_Input(blocks[k].second + c, venue, vg, 2 + 3 * k, c);
    }
    auto* audience = new QGroupBox(ResStr(RoomcastStr::SGroupAudience), venue);
    auto* ag = new QVBoxLayout(audience);
    FAudience[aud_Seated] = new QRadioButton(ResStr(RoomcastStr::SSeated), audience);
    FAudience[aud_Standing] = new QRadioButton(ResStr(RoomcastStr::SStanding), audience);
    for (QRadioButton* b : FAudience) ag->addWidget(b);
    vg->addWidget(audience, 1, 3, 9, 1);
    return venue;
}

QGroupBox* TForm_Main::Build_CoverageGroup(QWidget* aParent)
{
    auto* cov = new QGroupBox(ResStr(RoomcastStr::SGroupCoverages), aParent);
    auto* cg = RoomcastGroupGrid(cov, 2);
    cg->addWidget(RoomcastGreyLabel(ResStr(RoomcastStr::SUnitsDegree), cov), 0, 0, 1, 6, Qt::AlignRight);
    const char* heads[3] = {RoomcastStr::SHeadFOH, RoomcastStr::SHeadSurrounds, RoomcastStr::SHeadTops};
    // Each kind of speaker has two angles side by side under one head. For k = 2 they are the
    // inputs in_FOH_hcov + 4 and + 5, in columns 4 and 5, so the six constants must be
    // consecutive.
    for (int k = 0; k < 3; ++k) {
        cg->addWidget(RoomcastBoldLabel(heads[k], cov), 1, 2 * k, 1, 2);
        Add_Input(in_FOH_hcov + 2 * k, cov, cg, 2, 2 * k);
        Add_Input(in_FOH_hcov + 2 * k + 1, cov, cg, 2, 2 * k + 1);
    }
    return cov;
}

QWidget* TForm_Main::Build_ShowBoxes(QWidget* aParent)
{
    auto* shows = new QWidget(aParent);
    auto* sh = new QHBoxLayout(shows);
    sh->setContentsMargins(0, 0, 0, 0);
    // The captions stand in the order of the show_ constants that index FShowBoxes.
    const char* showCaptions[show_Count] = {RoomcastStr::SShowFOH, RoomcastStr::SShowSurrounds,
                                            RoomcastStr::SShowTops, RoomcastStr::SShowNoFronts};
    for (int i = 0; i < show_Count; ++i) {
        FShowBoxes[i] = new QCheckBox(ResStr(showCaptions[i]), shows);
        sh->addWidget(FShowBoxes[i]);
    }
    return shows;
}

QGroupBox* TForm_Main::Build_ResultsGroup(QWidget* aParent)
{
    using namespace RoomcastStr;
    auto* results = new QGroupBox(ResStr(SGroupResults), aParent);
    auto* rg = RoomcastGroupGrid(results, 3);
    // Shared by both lambdas below, each of which moves it to the next free row; the order of the
    // calls is thus the order on screen.
    int row = 0;
    // a bold head with the captions of the columns, and a row of results
    auto heads = [&](const char* aHead, std::initializer_list<const char*> aCaptions) {
        rg->addWidget(RoomcastBoldLabel(aHead, results), row, 0);
        int col = 1;
        for (const char* c : aCaptions) {
            auto* l = new QLabel(ResStr(c), results);
            l->setAlignment(Qt::AlignCenter);
            rg->addWidget(l, row, col++);
        }
        ++row;
    };
    // Fills FResults from aFirst on, so the results of one row need consecutive constants. Column
    // 0 is left for the row's caption.
    auto cells = [&](int aFirst, int aCount) {
        for (int c = 0; c < aCount; ++c) rg->addWidget(FResults[aFirst + c] = RoomcastResultField(results), row, 1 + c);
        ++row;
    };
    heads(SHeadFOH, {SQty, SHorizSpacing, SHeight});
    cells(res_FOHqty, 3);
    heads(SHeadSurrounds, {SFront, SEachSide, SRear});
    // quantities and spacings front, each side and rear, one height, of each layer
    const std::pair<const char*, int> layerRows[6] = {
        {SL1Qty, res_SR_FrontQty},   {SL1Spacing, res_SR_FrontStep},   {SL1Height, res_SR_z},
        {SL2Qty, res_SR2_FrontQty}, {SL2Spacing, res_SR2_FrontStep}, {SL2Height, res_SR2_z}};
    for (int k = 0; k < 6; ++k) {
        rg->addWidget(new QLabel(ResStr(layerRows[k].first), results), row, 0);
        // The height rows, k = 2 and k = 5, have one field for the whole layer; the other rows
        // have three.
        cells(layerRows[k].second, k == 2 || k == 5 ? 1 : 3);
    }
    heads(SHeadTopSurrounds, {SQty, SF2BSpacing, SL2RSpacing, SHeight});
    cells(res_Top_Qty, 4);
    return results;
}

QGroupBox* TForm_Main::Build_NotesGroup(QWidget* aParent)
{
    auto* notes = new QGroupBox(ResStr(RoomcastStr::SGroupNotes), aParent);
    auto* nl = new QVBoxLayout(notes);
    FMemo = new QPlainTextEdit(notes);
    FMemo->setMinimumHeight(60);
    nl->addWidget(FMemo);
    return notes;
}

QWidget* TForm_Main::Build_RoomView(QWidget* aParent)
{
    auto* right = new QWidget(aParent);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    FForm_DrawGL = new TForm_DrawGL(right);
    rl->addWidget(FForm_DrawGL);
    return right;
}

// Decides what each control sets off: edits and the audience lead to a delayed calculation, the
// show boxes to a redraw, and the notes only mark the project modified.
void TForm_Main::Wire_Controls()
{
    // a change recalculates after a pause (a typed or spun value: the edit's own)
    auto changed = [this] {
        if (FIsInternal) return;
        Start_Timer();
        SetProjectModified();
    };
    for (TKTNEdit* e : FInputs) {
        e->AA_OnChangeEx = [this](void*, bool bySpin) { NEd_OnChangeEx(bySpin); };
        // Return starts the same wait as a change and also marks the project modified, even when
        // the number is the same.
        e->AA_OnReturnPressed = [changed](TKTCustomEdit*) { changed(); };
    }
    // the room-length edit recalculates when it is left
    FInputs[in_VenueLength]->installEventFilter(this);
    // The clicked signal comes from the user alone; setChecked in Show_Inputs doesn't send it.
    for (QRadioButton* b : FAudience) connect(b, &QRadioButton::clicked, this, changed);
    for (QCheckBox* b : FShowBoxes) connect(b, &QCheckBox::clicked, this, [this] { Check_Show_Click(); });
    // Filling or clearing the memo from code sends this signal too, hence the test of the flag.
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (!FIsInternal) SetProjectModified();
    });
}

void TForm_Main::showEvent(QShowEvent* e)
{
    // Qt sends a show event each time the window reappears, but the actions must be linked once
    // only. A calculation already waiting is dropped here.
    if (!FShownOnce) {
        FShownOnce = true;
        FIsInternal = true;
        setAcceptDrops(true);
        FActions->LinkActions(MainFiler());
        FTimer.stop();
        FErrorLabel->clear();
        FIsInternal = false;
    }
    TForm_MainBase::showEvent(e);
}

bool TForm_Main::HandleWinMessage(TWinMessageEvent& m)
{
    // These two messages count as handled and don't reach the base class.
    if (m.Msg() == WM_Filer::StartupDone || m.Msg() == 0x0307) return true;
    return TForm_MainBase::HandleWinMessage(m);
}

// Only watches: the event is passed on in every case, so the edit still does its own work on
// losing the focus.
bool TForm_Main::eventFilter(QObject* aObject, QEvent* e)
{
    // leaving the room-length edit for another control recalculates; the
    // focus taken by another window (the error box of this very
    // recalculation) is no leaving
    if (aObject == FInputs[in_VenueLength] && e->type() == QEvent::FocusOut && !FIsInternal) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Start_Timer();
    }
    return TForm_MainBase::eventFilter(aObject, e);
}

// ---------------------------------------------------------------- edits

void TForm_Main::SetProjectModified() { MainFiler().SetModified(); }

// Each call begins the wait anew, so a burst of changes ends in one calculation. The wait is the
// interval last set, 500 ms at first and then whatever NEd_OnChangeEx chose.
void TForm_Main::Start_Timer()
{
    FTimer.stop();
    FTimer.start();
}

void TForm_Main::NEd_OnChangeEx(bool aBySpin)
{
    FTimer.stop();
    if (FIsInternal) return;
    // Spin steps are complete values and need a short wait; typing gets longer, so that a
    // half-typed number isn't judged.
    FTimer.setInterval(aBySpin ? 200 : 500);
    FTimer.start();
    SetProjectModified();
}

void TForm_Main::Show_Inputs()
{
    // Callers may have raised the flag already, so the old value is put back at the end instead of
    // false.
    const bool internal = FIsInternal;
    FIsInternal = true;
    FUnitLabel->setText(ResStr(RoomcastStr::SUnitsPrefix) + LengthUnitName(false));
    // The numbers go into the edits as FDesign holds them, in the unit named by the label just
    // above.
    for (int i = 0; i < in_Count; ++i) FInputs[i]->SetNumber(*RoomcastInputField(FDesign, i));
    // Any audience type other than standing is shown as seated.
    FAudience[FDesign.VenueDim.AudienceType == aud_Standing ? aud_Standing : aud_Seated]->setChecked(true);
    FShowBoxes[show_FOH]->setChecked(FDesign.FOH.IsVisible);
    // One box stands for both surround layers; SR is enough here because Read_ShowBoxes sets SR
    // and SR2 alike.
    FShowBoxes[show_Surrounds]->setChecked(FDesign.SR.IsVisible);
    FShowBoxes[show_Tops]->setChecked(FDesign.Top.IsVisible);
    FShowBoxes[show_NoFronts]->setChecked(FDesign.SR.NoFronts);
    Clear_Results();
    FIsInternal = internal;
}

void TForm_Main::Clear_Results()
{
    FErrorLabel->clear();
    for (QLineEdit* e : FResults) e->clear();
}

// Stops at the first edit that refuses, before anything is written, so FDesign is unchanged when
// this returns false.
bool TForm_Main::Check_Inputs()
{
    for (TKTNEdit* e : FInputs)
        if (!e->CanClose(true)) return false;
    FDesign.VenueDim.AudienceType = FAudience[aud_Standing]->isChecked() ? aud_Standing : aud_Seated;
    return true;
}

void TForm_Main::Read_ShowBoxes()
{
    FDesign.FOH.IsVisible = FShowBoxes[show_FOH]->isChecked();
    // Both layers follow the same box, whether or not the design has a second one.
    FDesign.SR.IsVisible = FDesign.SR2.IsVisible = FShowBoxes[show_Surrounds]->isChecked();
    FDesign.Top.IsVisible = FShowBoxes[show_Tops]->isChecked();
    FDesign.SR.NoFronts = FDesign.SR2.NoFronts = FShowBoxes[show_NoFronts]->isChecked();
}

void TForm_Main::Read_Inputs()
{
    for (int i = 0; i < in_Count; ++i) {
        double v = 0;
        // An input that yields no number keeps the value FDesign had.
        if (FInputs[i]->GetNumber(v, true)) *RoomcastInputField(FDesign, i) = v;
    }
    Read_ShowBoxes();
    // Runs after all the fields are in, since it weighs the stage against the room. It changes
    // FDesign only; the edits go on showing what was entered.
    Clamp_StageToRoom(FDesign.VenueDim);
}

void TForm_Main::Build_DrawElements()
{
    // The view is emptied before the assignment replaces the list it was given, so it never holds
    // a pointer to elements being destroyed.
    FForm_DrawGL->Setup_DrawElements(nullptr);
    // The qualifier is needed: inside the class the plain name means this method, not the
    // namespace function.
    FDrawElements = Roomcast::Build_DrawElements(FDesign);
    FForm_DrawGL->Setup_DrawElements(&FDrawElements);
}

void TForm_Main::Show_Results()
{
    const TRoomcastFOHRec& f = FDesign.FOH;
    FResults[res_FOHqty]->setText(QString::number(f.Qty));
    FResults[res_FOHstep]->setText(RoomcastLengthText(f.Step));
    FResults[res_FOHz]->setText(RoomcastLengthText(f.Height));
    // Writes one surround layer: quantities at first to first + 2, the matching spacings three
    // places further on, and the height at z.
    auto layer = [this](const TRoomcastSRRec& r, int first, int z) {
        const int32_t q[3] = {r.FrontQty, r.SideQty, r.RearQty};
        const double s[3] = {r.FrontStep, r.SideStep, r.RearStep};
        for (int k = 0; k < 3; ++k) {
            FResults[first + k]->setText(QString::number(q[k]));
            // A spacing needs at least two speakers. With quantities 3, 1 and 2, the first and
            // third spacings are shown and the middle one is blank.
            FResults[first + 3 + k]->setText(q[k] >= 2 ? RoomcastLengthText(s[k]) : QString());
        }
        FResults[z]->setText(RoomcastLengthText(r.Height));
    };
    layer(FDesign.SR, res_SR_FrontQty, res_SR_z);
    // Without HasTop the second layer doesn't apply, and its seven fields are emptied.
    if (FDesign.HasTop)
        layer(FDesign.SR2, res_SR2_FrontQty, res_SR2_z);
    else
        for (int i = res_SR2_FrontQty; i <= res_SR2_z; ++i) FResults[i]->clear();
    const TRoomcastTopRec& t = FDesign.Top;
    FResults[res_Top_Qty]->setText(QString::number(t.TotalQty));
    // The same rule holds for the tops, separately along and across the room: a single row has no
    // spacing to show.
    FResults[res_Top_f2r_step]->setText(t.F2RQty >= 2 ? RoomcastLengthText(t.F2RStep) : QString());
    FResults[res_Top_s2s_step]->setText(t.S2SQty >= 2 ? RoomcastLengthText(t.S2SStep) : QString());
    FResults[res_Top_Height]->setText(RoomcastLengthText(t.Height));
}

void TForm_Main::Timer_Timer()
{
    FTimer.stop();
    if (FIsInternal) return;
    // Old results are removed before the check, so a refused input leaves the fields empty rather
    // than showing numbers that no longer fit. The drawing stays as it was in that case.
    Clear_Results();
    if (!Check_Inputs()) return;
    Read_Inputs();
    // Needs the clamped inputs from Read_Inputs and fills the results in FDesign that the next two
    // calls use.
    Calc_Layout(FDesign);
    Build_DrawElements();
    Show_Results();
}

// Showing or hiding changes no position, so the flags are applied to the existing elements and the
// view is redrawn, without the timer and without a calculation.
void TForm_Main::Check_Show_Click()
{
    if (FIsInternal) return;
    Read_ShowBoxes();
    Apply_ShowFlags(FDesign, FDrawElements);
    FForm_DrawGL->Draw();
    SetProjectModified();
}

// ---------------------------------------------------------------- framework hooks

void TForm_Main::Settings_Read(TIniFile& aIni)
{
    // Comes first because NewProject takes its unit from RoomcastUnitSetting.
    Read_ProgramSettings(aIni);
    NewProject();
    MainFiler().ResetModified(false);
    Start_Timer();
}

void TForm_Main::Settings_Write(TIniFile& aIni) { Write_ProgramSettings(aIni); }

void TForm_Main::NewProject()
{
    // A calculation still waiting for the old project must not run into the new one.
    FTimer.stop();
    TForm_MainBase::NewProject();
    FIsInternal = true;
    FErrorLabel->clear();
    UnitType = RoomcastUnitSetting;
    // The view lets go of the elements here, before the list is cleared on the next line.
    FForm_DrawGL->NewProject();
    FDrawElements.clear();
    FMemo->clear();
    FDesign = RoomcastDefaultDesign();
    // Shows the unit and the values, so both have to be set before it.
    Show_Inputs();
    MainFiler().ResetModified(true);
    FIsInternal = false;
    // The results fields are empty at this point; the timer fills them without marking the new
    // project modified.
    Start_Timer();
}

void TForm_Main::Project_BeforeLoad()
{
    // Stopped before processEvents, which could otherwise run a waiting calculation just ahead of
    // the load.
    FTimer.stop();
    QCoreApplication::processEvents();
    TForm_MainBase::Project_BeforeLoad();
}

void TForm_Main::Project_AfterLoad()
{
    FIsInternal = true;
    TForm_MainBase::Project_AfterLoad();
    // The loaded values reach the controls here, under the flag; the results are then calculated
    // anew by the timer.
    Show_Inputs();
    FIsInternal = false;
    MainFiler().ResetModified(true);
    Start_Timer();
}

void TForm_Main::Project_StreamWriter(TWStreamer& S)
{
    TRoomcastProjectRec p;
    p.View = FForm_DrawGL->Control().View().Get_ViewState();
    p.Design = FDesign;
    // The unit travels with the design, because the venue dimensions are plain numbers in that
    // unit.
    p.Unit = UnitType;
    p.Export = FExportSpeaker;
    p.Notes = FMemo->toPlainText();
    WriteRoomcastProject(S, p);
}

void TForm_Main::Project_StreamReader(TWStreamer& S, const TFileVersionRec& /*aFileVersion*/)
{
    // read whole before anything of the window changes
    TRoomcastProjectRec p;
    // The record starts with the window's present values, so whatever the reader doesn't fill
    // stays as it is.
    p.View = FForm_DrawGL->Control().View().Get_ViewState();
    p.Design = FDesign;
    p.Unit = UnitType;
    p.Export = FExportSpeaker;
    p.Notes = FMemo->toPlainText();
    ReadRoomcastProject(S, p);
    FForm_DrawGL->Control().View().Set_ViewState(p.View);
    FDesign = p.Design;
    FExportSpeaker = p.Export;
    UnitType = p.Unit;
    // Files with a section version below 2 also set the unit for later new projects to metres.
    if (p.SectionVersion < 2) RoomcastUnitSetting = kpu_Meter;
    const bool internal = FIsInternal;
    FIsInternal = true;
    // Notes are taken from section version 3 on; with an older file the memo keeps its text.
    if (p.SectionVersion > 2) FMemo->setPlainText(p.Notes);
    FIsInternal = internal;
}

QString TForm_Main::Get_PrincipalVersionStr() { return ResStr(RoomcastStr::SPrincipalVersion); }
QString TForm_Main::Get_PrincipalVersionStrOld() { return ResStr(RoomcastStr::SPrincipalVersionFormer); }
QString TForm_Main::Get_PrincipalVersionStrFormer() { return ResStr(RoomcastStr::SPrincipalVersionFormer); }
QString TForm_Main::Get_DefaultExt() { return ResStr(RoomcastStr::SDefaultExt); }

bool TForm_Main::IsForeignProjectFile(const QString& aFileName)
{
    const QString ext = QFileInfo(aFileName).suffix();
    // The extension decides first, in any case of letters; only files with another one are looked
    // into.
    for (const char* e : {RoomcastStr::SMainProgramExt, RoomcastStr::SMainProgramExtOld})
        if (ext.compare(ResStr(e), Qt::CaseInsensitive) == 0) return true;
    // one renamed to ".rmn" is told by its project section
    return IsMainProgramProjectFile(aFileName);
}

QString TForm_Main::Get_FilterStr(int32_t aKind)
{
    // Other kinds get an empty filter.
    if (aKind == 3 || aKind == 4) return ResStr(RoomcastStr::SProjectFilter);
    return QString();
}

QString TForm_Main::Get_DefaultFilename()
{
    // An empty name means that no default file is to be loaded. Otherwise the name lies in the
    // program's folder and depends on the unit in use.
    if (!RoomcastLoadDefaultFile) return QString();
    return GetExeFolder() + ResStr(IsImperialUnits() ? RoomcastStr::SDefaultFileImp : RoomcastStr::SDefaultFile);
}

void TForm_Main::Execute_Print()
{
    // The three texts are made from FDesign, so the print shows the values last read and
    // calculated; the view goes along to supply the picture.
    QStringList venue, speaker, layout;
    VenueDimToList(FDesign.VenueDim, venue);
    SpeakerToList(FDesign.Speaker, speaker);
    LayoutToList(FDesign.FOH, FDesign.SR, FDesign.SR2, FDesign.Top, FDesign.HasTop, layout);
    TForm_Print form(this);
    form.Set_Params(Get_JustFilename(), venue, speaker, layout, FForm_DrawGL);
    form.exec();
}

// ---------------------------------------------------------------- commands

bool TForm_Main::Execute_Options_Units()
{
    // Kept before the form opens, since the form changes UnitType itself; the old unit is needed
    // both to detect a change and to convert.
    const TKPUnitTypes old = UnitType;
    bool convert = false;
    {
        TForm_Units form(this);
        if (form.exec() != QDialog::Accepted) return true;
        // the form takes the chosen unit itself when its OK is pressed
        ApplyUnitChoice(form.UnitButton(kpu_Feet)->isChecked() ? kpu_Feet : kpu_Meter);
        // Cancel or an unchanged unit ends here, with nothing marked modified and no calculation
        // started.
        if (UnitType == old) return true;
        convert = form.DoConvert();
    }
    // With conversion a room of 10 metres becomes about 32.81 feet. Without it the number stays 10
    // and is read as 10 feet, a different room, so the layout is calculated again either way.
    if (convert) {
        FDesign.VenueDim.Convert_Units(UnitType, old);
        Show_Inputs();
    }
    // Later new projects start in the unit chosen here.
    RoomcastUnitSetting = UnitType;
    FUnitLabel->setText(ResStr(RoomcastStr::SUnitsPrefix) + LengthUnitName(false));
    Start_Timer();
    SetProjectModified();
    return true;
}

bool TForm_Main::Execute_Export_Speakers()
{
    // FExportSpeaker is changed in place, and Project_StreamWriter saves it with the project.
    Export_SpeakerLayout(this, FDrawElements, FExportSpeaker);
    return true;
}

// ---------------------------------------------------------------- dropped files

void TForm_Main::dragEnterEvent(QDragEnterEvent* e)
{
    // Any drag with URLs is let in; number and extension are checked at the drop.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TForm_Main::dropEvent(QDropEvent* e)
{
    QStringList names;
    // A URL that isn't a local file gives an empty name, which Drop_Files refuses for want of the
    // extension.
    for (const QUrl& u : e->mimeData()->urls()) names.append(u.toLocalFile());
    if (Drop_Files(names)) e->acceptProposedAction();
}

// Takes exactly one file with the project's extension. False means that nothing was opened: wrong
// files, a stop by the user, or an error that has already been reported.
bool TForm_Main::Drop_Files(const QStringList& aFileNames)
{
    if (aFileNames.size() != 1) return false;
    const QString& name = aFileNames[0];
    if (QFileInfo(name).suffix().compare(ResStr(RoomcastStr::SDefaultExt), Qt::CaseInsensitive) != 0) return false;
    try {
        OpenDirect(name);
        return true;
    } catch (const EKTAbort&) {
        // the user stopped it
    } catch (const Exception& e) {
        // a drop ends in the window's event handler: told here, not passed on
        MsgDlgError(e.Message());
    }
    return false;
}

} // namespace Roomcast
