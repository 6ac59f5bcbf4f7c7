/*
 * Builds two editor pages for a single speaker, each pairing controls with a 3D preview that draws
 * its own system made from the same prototype. On the coverage page, Set_Param loads the controls,
 * clicks and a delayed rotation timer change only the preview, and Get_Param writes rotation,
 * coverage and setup to the working system. The VP page writes a coverage click to the working
 * system and the preview at once, leaving only the setup for Get_Param. Both use FIsInternal to
 * keep changes made by code from being handled as user input.
 */
#include "KP_CoverageSpeakerAcou_Form.h"

#include "Editors_ResStr.h"
#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_DrawGL_Form.h"
#include "KP_Prototype_Items.h"
#include "KP_SpeakerPages_Utils.h"
#include "KP_System_SingleSpeaker.h"
#include "HW_Utils.h"
#include "Platform/SysUtils.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The order is shared with CoverageButtonNames and FButtons: 0 to 3 set a rotation, 4 and 5 choose
// a monitor position. The constructor's click handler and Setup_Lists rely on these indices.
const char* const CoverageButtonCaptions[6] = {EditorsWidgetsStr::SUp,         EditorsWidgetsStr::SLeft90deg,
                                               EditorsWidgetsStr::SRight90deg, EditorsWidgetsStr::SUpside,
                                               EditorsWidgetsStr::SMonitorFar, EditorsWidgetsStr::SMonitorNear};
const char* const CoverageButtonNames[6] = {"Button_Up", "Button_Left", "Button_Right", "Button_Upside",
                                            "Button_MonitorFar", "Button_MonitorNear"};
// Indexed by the first four buttons only, so Left (1) gives 90 and Right (2) gives -90. The
// monitor buttons take their rotation from the prototype instead.
constexpr double CoverageRotationOfButton[4] = {0, 90, -90, 180};

} // namespace

// ================================================================ the coverage page

TForm_CoverageSpeakerAcou::TForm_CoverageSpeakerAcou(QWidget* aParent) : TForm_SpeakerAcouBaseGL(aParent)
{
    setObjectName(QStringLiteral("Form_CoverageSpeakerAcou"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SCoverageSpeakerAcoustics));
    auto* outer = new QHBoxLayout(this);
    auto* col = new QVBoxLayout;
    outer->addLayout(col);
    outer->addWidget(Panel_DrawGL, 1);

    auto* arr = new QGroupBox(ResStr(EditorsWidgetsStr::SArrangement), this);
    auto* al = new QVBoxLayout(arr);
    Panel_Error = new QLabel(arr);
    Panel_Error->setObjectName(QStringLiteral("Panel_Error"));
    Panel_Error->setStyleSheet(QStringLiteral("color: #b00000;"));
    Panel_Rotation = new QWidget(arr);
    Panel_Rotation->setObjectName(QStringLiteral("Panel_Rotation"));
    auto* rl = new QGridLayout(Panel_Rotation);
    rl->setContentsMargins(0, 0, 0, 0);
    NEd_Rotation = SpeakerPageRotationEdit(Panel_Rotation);
    NEd_Rotation->Set_ErrMsgPanel(Panel_Error);
    rl->addWidget(CaptionFor(NEd_Rotation, ResStr(EditorsWidgetsStr::SAngleOfAxialRotation)), 0, 0);
    rl->addWidget(NEd_Rotation, 0, 1, 1, 2);
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(ResStr(CoverageButtonCaptions[i]), Panel_Rotation);
        b->setObjectName(QString::fromLatin1(CoverageButtonNames[i]));
        // Row 0 holds the rotation edit, so the buttons fill two columns from row 1: button 3
        // lands in row 2, column 2.
        rl->addWidget(b, 1 + i / 2, 1 + i % 2);
        FButtons[size_t(i)] = b;
        // The index is captured by value because the loop variable is gone when the click arrives.
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (i < 4) Rotation_Click(i);
            else Monitor_Click(i == 4 ? kdb_Far : kdb_Near);
        });
    }
    al->addWidget(Panel_Rotation);
    al->addWidget(Panel_Error);
    Panel_Arrangement = new QWidget(arr);
    Panel_Arrangement->setObjectName(QStringLiteral("Panel_Arrangement"));
    auto* pl = new QVBoxLayout(Panel_Arrangement);
    pl->setContentsMargins(0, 0, 0, 0);
    Radio_Arrangement = new TSpeakerRadioGroup(QString(), 2, Panel_Arrangement);
    Radio_Arrangement->setObjectName(QStringLiteral("Radio_Arrangement"));
    Radio_Arrangement->Items().AddObject(ResStr(EditorsWidgetsStr::SHorizontal), 0);
    Radio_Arrangement->Items().AddObject(ResStr(EditorsWidgetsStr::SVertical), 1);
    Radio_Arrangement->Rebuild();
    pl->addWidget(Radio_Arrangement);
    al->addWidget(Panel_Arrangement);
    col->addWidget(arr);

    auto* cov = new QGroupBox(ResStr(EditorsWidgetsStr::SCoverage), this);
    auto* cl = new QVBoxLayout(cov);
    Label_CoverageSeen = new QLabel(ResStr(SpeakerPageStr::SCoverageSeen), cov);
    Radio_Coverage = new TSpeakerRadioGroup(QString(), 2, cov);
    Radio_Coverage->setObjectName(QStringLiteral("Radio_Coverage"));
    Radio_Coverage->setFlat(true);
    cl->addWidget(Label_CoverageSeen);
    cl->addWidget(Radio_Coverage);
    col->addWidget(cov);
    col->addWidget(SpeakerPageSetupsGroup(this, ResStr(EditorsWidgetsStr::SSetupAcc), FCombo_Setups, Label_Xover));
    col->addStretch(1);

    connect(FCombo_Setups, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!FIsInternal) Update_SetupHint();
    });
    Radio_Coverage->OnClick = [this] { Coverage_Click(); };
    Radio_Arrangement->OnClick = [this] { Arrangement_Click(); };
    // The timer must exist before AA_OnChangeEx is connected below, since that handler
    // dereferences it. Changes in the edit restart the timer, and Apply_Rotation does the work
    // when it fires.
    FRotationTimer = std::make_unique<TSpeakerRotationTimer>(NEd_Rotation, this, [this] {
        if (!FIsInternal) Apply_Rotation();
    });
    NEd_Rotation->AA_OnChangeEx = [this](void*, bool aBySpin) {
        if (!FIsInternal) FRotationTimer->Restart(aBySpin);
    };
}

std::unique_ptr<TKPSystemBase> TForm_CoverageSpeakerAcou::Create_PreviewSystem() const
{
    // The preview gets a system of its own, so trying out values in it leaves the working one
    // alone. Without a system there is no preview, and the click handlers check for that.
    return FSystem != nullptr ? std::make_unique<TKPSystemSingleSpeaker>(FSystem->Get_ProtoType()) : nullptr;
}

void TForm_CoverageSpeakerAcou::Setup_Lists()
{
    if (FSystem == nullptr) return;
    const TKPProtoSpeaker* sp = FSystem->Get_ProtoType();
    const TKPSingleSpeakerTypes t = sp != nullptr ? sp->FSingleSpeakerType : csp_Standard;
    // Rotation edit and arrangement radio exclude each other, because csp_Kd is not among the
    // rotation types. Other methods ask isEnabled on these two controls to learn which one holds
    // the axial rotation; a type with neither has rotation 0. A K210 gets the edit only when it
    // stands alone, not as part of a combination.
    const bool rotation = t == csp_Coax || t == csp_Coverage || t == csp_NFB ||
                          (t == csp_K210 && FSystem->Get_CombiArrayType() == cat_Single);
    Panel_Rotation->setVisible(rotation);
    NEd_Rotation->setEnabled(rotation);
    Panel_Arrangement->setVisible(t == csp_Kd);
    Radio_Arrangement->setEnabled(t == csp_Kd);
    // Only the returned bool counts here: a monitor button shows when the prototype has a position
    // for it. Monitor_Click fetches the values again.
    TKPMonitorPosRec m;
    FButtons[4]->setVisible(rotation && sp != nullptr && sp->GetMonitorPositions(kdb_Far, m));
    FButtons[5]->setVisible(rotation && sp != nullptr && sp->GetMonitorPositions(kdb_Near, m));
}

void TForm_CoverageSpeakerAcou::Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue)
{
    auto* sys = dynamic_cast<TKPSystemSingleSpeaker*>(aSystem);
    // Thrown before a member is touched, so a wrong kind of system leaves the page as it was.
    if (sys == nullptr) throw std::logic_error("coverage page on another kind of system");
    FSystem = sys;
    TForm_SpeakerAcouBaseGL::Set_Param(aSystem, aVenue);
    FIsInternal = true;
    // Clears the flag on every way out, also when a call below throws; otherwise the page would
    // ignore all later input.
    struct TClear { bool& f; ~TClear() { f = false; } } clear{FIsInternal};
    // Has to run before the values are shown, because the isEnabled tests below depend on the
    // speaker type set up here.
    Setup_Lists();
    TChoiceItems& cov = Radio_Coverage->Items();
    cov.Clear();
    sys->Get_CoverageAngleStrs(cov);
    Radio_Coverage->Rebuild();
    Label_CoverageSeen->setVisible(cov.Count() > 0);
    SpeakerPageShowXover(Label_Xover, sys);
    double rotation = 0;
    int32_t coverage = 0;
    sys->Get_Param(rotation, coverage);
    // The system stores one axial rotation for both kinds of control. For the arrangement radio 0
    // means horizontal and any other value vertical.
    if (NEd_Rotation->isEnabled()) NEd_Rotation->SetNumber(rotation);
    else if (Radio_Arrangement->isEnabled()) Radio_Arrangement->Set_ItemIndex(rotation == 0 ? 0 : 1);
    // The radio items carry the coverage index as their object, which need not equal their place
    // in the list, hence the search by object.
    Radio_Coverage->Set_ItemIndex(cov.IndexOfObject(coverage));
    FPosModified = false;
    FWasMonitorClick = false;
}

void TForm_CoverageSpeakerAcou::showEvent(QShowEvent* e)
{
    // Drops a pending rotation update; the current entry is put into the new preview further down.
    FRotationTimer->Stop();
    TForm_SpeakerAcouBaseGL::showEvent(e);
    Build_PreviewSystem();
    Embed_Preview(1);
    // the preview shows what the page shows, also after a visit to another tab
    if (FSystemForDrawing != nullptr) {
        // Stays 0 when neither rotation control is enabled.
        double rotation = 0;
        if (NEd_Rotation->isEnabled()) NEd_Rotation->GetNumber(rotation, true);
        else if (Radio_Arrangement->isEnabled()) rotation = Radio_Arrangement->Get_ItemIndex() == 1 ? 90 : 0;
        // With no coverage selected, index 0 is used; the other handlers of this page follow the
        // same rule.
        const int32_t i = Radio_Coverage->Get_ItemIndex();
        FSystemForDrawing->Set_AxialRotation(rotation, i >= 0 ? Radio_Coverage->Items().Object(i) : 0);
        Update_Preview();
    }
}

void TForm_CoverageSpeakerAcou::Coverage_Click()
{
    if (FIsInternal || FSystemForDrawing == nullptr) return;
    const int32_t i = Radio_Coverage->Get_ItemIndex();
    // The cast holds because Create_PreviewSystem makes no other class. The working system is not
    // changed until Get_Param.
    static_cast<TKPSystemSingleSpeaker&>(*FSystemForDrawing)
        .Set_CoverageIndex(i >= 0 ? Radio_Coverage->Items().Object(i) : 0);
    Update_Preview();
}

void TForm_CoverageSpeakerAcou::Arrangement_Click()
{
    if (FIsInternal || FSystemForDrawing == nullptr) return;
    const int32_t i = Radio_Coverage->Get_ItemIndex();
    // The arrangement is just an axial rotation of 0 or 90 degrees. The call takes rotation and
    // coverage together, so the current coverage has to go along or it would be replaced.
    FSystemForDrawing->Set_AxialRotation(Radio_Arrangement->Get_ItemIndex() == 1 ? 90 : 0,
                                         i >= 0 ? Radio_Coverage->Items().Object(i) : 0);
    Update_Preview();
}

void TForm_CoverageSpeakerAcou::Rotation_Click(int aIndex)
{
    if (FIsInternal) return;
    // Keeps the edit's change handler from restarting the timer during SetNumber; the restart at
    // the end does it once, after the position is settled.
    FIsInternal = true;
    NEd_Rotation->SetNumber(CoverageRotationOfButton[aIndex]);
    FIsInternal = false;
    // leaving a monitor position takes its tilt and height back
    if (FWasMonitorClick) SpeakerPageSetVerticalAngle(FMainForm, 0, 0, FPosModified);
    FWasMonitorClick = false;
    FRotationTimer->Restart(true);
}

void TForm_CoverageSpeakerAcou::Monitor_Click(TKPFarNearTypes aType)
{
    if (FIsInternal || FSystem == nullptr || FSystem->Get_ProtoType() == nullptr) return;
    TKPMonitorPosRec m;
    // Without a monitor position of this type nothing changes, neither the rotation nor the
    // speaker's position.
    if (!FSystem->Get_ProtoType()->GetMonitorPositions(aType, m)) return;
    const bool far = aType == kdb_Far;
    FIsInternal = true;
    NEd_Rotation->SetNumber(far ? m.AxialRot_Far : m.AxialRot_Near);
    FIsInternal = false;
    // Tilt and height belong to the main form rather than this page, so they are handed over
    // there, while the rotation goes through the edit and the timer.
    SpeakerPageSetVerticalAngle(FMainForm, far ? m.Angle_Far : m.Angle_Near, far ? m.Height_Far : m.Height_Near,
                                FPosModified);
    // Makes the next Rotation_Click take tilt and height back. Going from Far to Near needs no
    // reset, as the new values replace the old ones.
    FWasMonitorClick = true;
    FRotationTimer->Restart(true);
}

void TForm_CoverageSpeakerAcou::Apply_Rotation()
{
    // Cleared before the early returns, so an old message does not outlive the entry that caused
    // it.
    Panel_Error->clear();
    // FApplying turns away a nested call while an update is still running.
    if (FApplying || FSystemForDrawing == nullptr || !NEd_Rotation->isEnabled()) return;
    FApplying = true;
    try {
        double v = 0;
        // An entry that yields no number leaves the preview at its last valid rotation.
        if (NEd_Rotation->GetNumber(v, false)) {
            const int32_t i = Radio_Coverage->Get_ItemIndex();
            FSystemForDrawing->Set_AxialRotation(v, i >= 0 ? Radio_Coverage->Items().Object(i) : 0);
            Update_Preview();
        }
    } catch (const std::exception& ex) {
        // The error is shown next to the edit instead of leaving the timer's callback. Execution
        // then goes on to reset FApplying, so the next entry is tried again.
        Panel_Error->setText(ExceptionText(ex));
    }
    FApplying = false;
}

void TForm_CoverageSpeakerAcou::Get_Param()
{
    if (FSystem == nullptr) return;
    double rotation = 0;
    if (NEd_Rotation->isEnabled()) {
        double old = 0;
        int32_t c = 0;
        // The system's present rotation is the starting value for reading the edit. The coverage
        // returned with it is not used, since the radio supplies that below.
        FSystem->Get_Param(old, c);
        rotation = old;
        NEd_Rotation->GetNumber(rotation, true);
    } else if (Radio_Arrangement->isEnabled()) {
        rotation = Radio_Arrangement->Get_ItemIndex() == 1 ? 90 : 0;
    }
    const int32_t i = Radio_Coverage->Get_ItemIndex();
    // Here the choices shown in the preview reach the working system, all three in one call. A
    // speaker with neither rotation control gets rotation 0.
    FSystem->Set_Param(rotation, i >= 0 ? Radio_Coverage->Items().Object(i) : 0, SelectedSetupIDStr());
}

bool TForm_CoverageSpeakerAcou::CanClose_Edits()
{
    // A disabled edit must not hold the dialog open, so it is asked only for speakers that can be
    // rotated.
    return !NEd_Rotation->isEnabled() || NEd_Rotation->CanClose(false);
}

void TForm_CoverageSpeakerAcou::Electronics_Changed() { SpeakerPageShowXover(Label_Xover, FSystem); }

// The flag stays up until Set_Param clears it and is passed along whenever a button changes tilt
// and height.
void TForm_CoverageSpeakerAcou::Position_Changed() { FPosModified = true; }

void TForm_CoverageSpeakerAcou::DialogStreamWriter(TWStreamer& S)
{
    // Only the state of the drawing form is streamed, not the speaker's values. The number and the
    // order of calls must match DialogStreamReader.
    S.WriteBegin(1);
    FForm_DrawGL->StreamWriter(S);
    S.WriteEnd();
}

void TForm_CoverageSpeakerAcou::DialogStreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    FForm_DrawGL->StreamReader(S);
    S.ReadEnd();
}

// ================================================================ the VP page

TForm_SingleSpeakerVPAcou::TForm_SingleSpeakerVPAcou(QWidget* aParent) : TForm_SpeakerAcouBaseGL(aParent)
{
    setObjectName(QStringLiteral("Form_SingleSpeakerVPAcou"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SVortaPlusSpeakerAcoustics));
    auto* outer = new QHBoxLayout(this);
    auto* col = new QVBoxLayout;
    outer->addLayout(col);
    outer->addWidget(Panel_DrawGL, 1);
    auto* cov = new QGroupBox(ResStr(EditorsWidgetsStr::SCoverage), this);
    auto* cl = new QVBoxLayout(cov);
    Radio_CovHoriz = new TSpeakerRadioGroup(ResStr(EditorsWidgetsStr::SHorizontalDegBottomToTop), 2, cov);
    Radio_CovHoriz->setObjectName(QStringLiteral("Radio_CovHoriz"));
    Radio_CovVert = new TSpeakerRadioGroup(ResStr(EditorsWidgetsStr::SVerticalDeg), 2, cov);
    Radio_CovVert->setObjectName(QStringLiteral("Radio_CovVert"));
    cl->addWidget(Radio_CovHoriz);
    cl->addWidget(Radio_CovVert);
    col->addWidget(cov);
    // The group function hands back a crossover label, which this page does not keep because it
    // never updates it.
    QLabel* xover = nullptr;
    col->addWidget(SpeakerPageSetupsGroup(this, ResStr(EditorsWidgetsStr::SSetupsK210), FCombo_Setups, xover));
    col->addStretch(1);
    connect(FCombo_Setups, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!FIsInternal) Update_SetupHint();
    });
    // Both radios share a handler because the system stores one coverage index for the pair of
    // choices.
    Radio_CovHoriz->OnClick = [this] { Coverage_Click(); };
    Radio_CovVert->OnClick = [this] { Coverage_Click(); };
}

std::unique_ptr<TKPSystemBase> TForm_SingleSpeakerVPAcou::Create_PreviewSystem() const
{
    auto* s = dynamic_cast<TKPSystemSingleSpeaker*>(FSpeakerSystem);
    return s != nullptr ? std::make_unique<TKPSystemSingleSpeaker>(s->Get_ProtoType()) : nullptr;
}

void TForm_SingleSpeakerVPAcou::Setup_Lists()
{
    auto* s = dynamic_cast<TKPSystemSingleSpeaker*>(FSpeakerSystem);
    // Emptied first, so that without a prototype both radios end up with no choices instead of
    // those of the previous speaker.
    Radio_CovVert->Items().Clear();
    Radio_CovHoriz->Items().Clear();
    if (s != nullptr && s->Get_ProtoType() != nullptr) {
        s->Get_ProtoType()->Get_CoverageAngleStrsVP(hv_Vert, Radio_CovVert->Items());
        s->Get_ProtoType()->Get_CoverageAngleStrsVP(hv_Horiz, Radio_CovHoriz->Items());
    }
    Radio_CovVert->Rebuild();
    Radio_CovHoriz->Rebuild();
}

void TForm_SingleSpeakerVPAcou::Show_Values()
{
    auto* s = dynamic_cast<TKPSystemSingleSpeaker*>(FSpeakerSystem);
    if (s == nullptr) return;
    int32_t v = 0, h = 0;
    // Splits the single coverage index into a vertical and a horizontal choice; Coverage_Click
    // does the reverse with VPCoverageIndexOf.
    VPCoverageRadioChoices(s->Get_CoverageIndex(), -1, v, h);
    SelectRadioByObject(v, Radio_CovVert->Items());
    SelectRadioByObject(h, Radio_CovHoriz->Items());
    // Which horizontal choices are available depends on the vertical one. Sync follows once the
    // items are final, so the buttons show selection and availability together.
    VPCoverage_EnableHoriz(v, Radio_CovHoriz->Items());
    Radio_CovVert->Sync();
    Radio_CovHoriz->Sync();
    Show_Setup(s->Get_SetupIDStr());
}

void TForm_SingleSpeakerVPAcou::Coverage_Click()
{
    auto* s = dynamic_cast<TKPSystemSingleSpeaker*>(FSpeakerSystem);
    if (FIsInternal || s == nullptr) return;
    // Adjusting the horizontal items below must not start this handler again.
    FIsInternal = true;
    const int32_t v = RadioSelectedObject(Radio_CovVert->Items());
    int32_t h = RadioSelectedObject(Radio_CovHoriz->Items());
    VPCoverage_EnableHoriz(v, Radio_CovHoriz->Items());
    // Comes before the index is computed, because a new vertical choice may not go with the
    // horizontal one selected so far.
    VPCoverage_FixHoriz(v, 1, h, Radio_CovHoriz->Items());
    Radio_CovHoriz->Sync();
    int32_t index = 0;
    VPCoverageIndexOf(v, h, 0, index);
    // Unlike the coverage page, the working system changes with the click itself, and the preview
    // is given the same index to keep the two in step.
    s->Set_CoverageIndex(index);
    if (FSystemForDrawing != nullptr) {
        static_cast<TKPSystemSingleSpeaker&>(*FSystemForDrawing).Set_CoverageIndex(index);
        Update_Preview();
    }
    FIsInternal = false;
}

void TForm_SingleSpeakerVPAcou::showEvent(QShowEvent* e)
{
    TForm_SpeakerAcouBaseGL::showEvent(e);
    // Qt keeps override cursors on a stack, so this call needs its matching restore at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Build_PreviewSystem();
    // Coverage clicks are already in the working system, so copying it is enough to bring the
    // preview up to date; the controls need not be read as on the other page.
    if (FSystemForDrawing != nullptr && FSpeakerSystem != nullptr) FSystemForDrawing->AssignItem(*FSpeakerSystem, false);
    Embed_Preview(2);
    Update_Preview();
    QApplication::restoreOverrideCursor();
}

void TForm_SingleSpeakerVPAcou::Get_Param()
{
    // the coverage is in the system since its click; the setup goes with OK
    auto* s = dynamic_cast<TKPSystemSingleSpeaker*>(FSpeakerSystem);
    if (s != nullptr) s->Set_SetupIDStr(SelectedSetupIDStr());
}

void TForm_SingleSpeakerVPAcou::Get_PrintParameter(QString& aConfigStr, QString& aAngleStr, QString& aCoverageStr,
                                                   QImage* aPicture)
{
    TForm_SpeakerAcouBaseGL::Get_PrintParameter(aConfigStr, aAngleStr, aCoverageStr, aPicture);
    // The page has no rotation control, so the angle text from the base class is dropped.
    aAngleStr.clear();
    const TChoiceItems& vert = Radio_CovVert->Items();
    const TChoiceItems& horiz = Radio_CovHoriz->Items();
    // Without a selection the first vertical text is printed; an empty list gives an empty text.
    const int32_t vi = vert.Get_ItemIndex() >= 0 ? vert.Get_ItemIndex() : 0;
    const QString v = vert.Count() > 0 ? vert.Text(vi) : QString();
    int32_t index = 0;
    VPCoverageIndexOf(RadioSelectedObject(vert), RadioSelectedObject(horiz), 0, index);
    // Coverage index 0 prints the first horizontal text whatever the radio shows. With the third
    // horizontal item selected, hi is 2 for a nonzero index and 0 otherwise.
    const int32_t hi = index != 0 && horiz.Get_ItemIndex() >= 0 ? horiz.Get_ItemIndex() : 0;
    const QString h = horiz.Count() > 0 ? horiz.Text(hi) : QString();
    aCoverageStr = Format(ResStr(SpeakerPageStr::SVPCoverage), {v, h});
}

void TForm_SingleSpeakerVPAcou::DialogStreamWriter(TWStreamer& S)
{
    S.WriteBegin(1);
    FForm_DrawGL->StreamWriter(S);
    S.WriteEnd();
}

void TForm_SingleSpeakerVPAcou::DialogStreamReader(TWStreamer& S)
{
    // Mirrors DialogStreamWriter; a value added to one must be added to the other at the same
    // place.
    S.ReadBegin(1);
    FForm_DrawGL->StreamReader(S);
    S.ReadEnd();
}
