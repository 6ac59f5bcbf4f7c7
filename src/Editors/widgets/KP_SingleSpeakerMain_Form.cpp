/*
 * Builds the pages on which a single speaker's acoustic settings are edited, and the window that
 * picks a page from the prototype's type. Set_Param loads a system's values into the controls,
 * with FIsInternal raised so that change handlers stay quiet, and Get_Param writes the controls
 * back into the system; nothing in between touches the edited system. The simulated-speaker page
 * also draws a separate preview system: a changed rotation starts a timer, and when that runs out
 * or the edit loses focus, Apply_Rotation puts the angle into the preview. The window's
 * constructor must choose the page, because Set_Param works on the page found there.
 */
#include "KP_SingleSpeakerMain_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_CoverageSpeakerAcou_Form.h"
#include "KP_DrawGL_Form.h"
#include "KP_Prototype_Items.h"
#include "KP_SpeakerPages_Utils.h"
#include "KP_System_SingleSpeaker.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The three tables share one index, which is also the index into FRotButtons: 0 up, 1 left (90), 2
// right (-90), 3 upside (180). Reordering one of them alone would give a button the wrong angle or
// name.
constexpr double SingleRotationOfButton[4] = {0, 90, -90, 180};
const char* const SingleRotationCaptions[4] = {EditorsWidgetsStr::SUp, EditorsWidgetsStr::SLeft90deg,
                                               EditorsWidgetsStr::SRight90deg, EditorsWidgetsStr::SUpside};
const char* const SingleRotationNames[4] = {"Button_Up", "Button_Left", "Button_Right", "Button_Upside"};

/// The group of setups with the crossover label below the combo.
QGroupBox* SingleSetupsGroup(QWidget* aPage, QComboBox*& aCombo, QLabel*& aXover)
{
    // The group is the parent of the combo and the label, so the pointers handed back through the
    // references are borrowed and must not be deleted by the page.
    QGroupBox* g = SpeakerPageSetupsGroup(aPage, ResStr(EditorsWidgetsStr::SSetupAcc), aCombo, aXover);
    g->setObjectName(QStringLiteral("Group_Setups"));
    return g;
}

/// Filters the focus leaving an edit.
class TSingleFocusOutFilter : public QObject
{
public:
    TSingleFocusOutFilter(QObject* aParent, std::function<void()> aOnLeave)
        : QObject(aParent), FOnLeave(std::move(aOnLeave))
    {
    }

protected:
    // The callback runs before the edit handles the event itself. The base call returns false, so
    // the event is only observed and the edit still gets its normal focus handling.
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::FocusOut && FOnLeave) FOnLeave();
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    std::function<void()> FOnLeave;
};

} // namespace

TKTNEdit* SpeakerPageRotationEdit(QWidget* aParent)
{
    auto* e = new TKTNEdit(aParent);
    e->setObjectName(QStringLiteral("NEd_Rotation"));
    e->Set_Range(-180, 180);
    e->SetAA_Decimals(2);
    // A spin step moves by a whole degree, while typing can still give two decimals, such as
    // 12.25.
    e->SetAA_SpinLinStep(1);
    e->SetAA_BlankAsZero(false);
    e->setMinimumWidth(110);
    return e;
}

QPixmap AsymHornPicture(int32_t aIndex, const QSize& aSize)
{
    QPixmap pm(aSize);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The cabinet keeps a margin of 6 pixels on each side: a 96 x 96 picture gives a box of 84 x
    // 84 starting at (6, 6).
    const QRectF box(6, 6, aSize.width() - 12, aSize.height() - 12);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(box, 4, 4);
    // the horn mouth: wide side opposite the narrow side, drawn as for the
    // top and turned by a quarter per index
    p.translate(box.center());
    // Qt turns clockwise for positive angles on the screen, so the minus sign turns the mouth
    // counterclockwise. Index 1 gives -90 degrees and brings the narrow side from the top to the
    // left, index 3 gives -270 and brings it to the right.
    p.rotate(-90.0 * aIndex);
    // The shorter side sets the scale, so the mouth fits the box in each of the four turns. For an
    // 84 x 84 box w is about 31.9, which makes the narrow edge 0.9 * w = 28.7 and the wide edge 2
    // * w = 63.8 pixels long.
    const double w = std::min(box.width(), box.height()) * 0.38;
    QPainterPath mouth;
    mouth.moveTo(-w * 0.45, -w);
    mouth.lineTo(w * 0.45, -w);
    mouth.lineTo(w, w);
    mouth.lineTo(-w, w);
    mouth.closeSubpath();
    p.setBrush(QColor(90, 90, 90));
    p.drawPath(mouth);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(0, 0), w * 0.18, w * 0.18);
    return pm;
}

// ================================================================ standard speakers and subwoofers

TForm_SingleSpeakerAcou::TForm_SingleSpeakerAcou(QWidget* aParent) : TForm_SpeakerAcouBase(aParent)
{
    setObjectName(QStringLiteral("Form_SingleSpeakerAcou"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SSingleSpeakerAcoustics));
    auto* outer = new QHBoxLayout(this);
    auto* col = new QVBoxLayout;
    outer->addLayout(col);
    outer->addStretch(1);

    auto* arr = new QGroupBox(ResStr(EditorsWidgetsStr::SArrangement), this);
    auto* al = new QGridLayout(arr);
    NEd_Rotation = SpeakerPageRotationEdit(arr);
    al->addWidget(CaptionFor(NEd_Rotation, ResStr(EditorsWidgetsStr::SAngleOfAxialRotation)), 0, 0);
    al->addWidget(NEd_Rotation, 0, 1, 1, 2);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(ResStr(SingleRotationCaptions[i]), arr);
        b->setObjectName(QString::fromLatin1(SingleRotationNames[i]));
        // Fills two rows of two beside the caption column: buttons 0 and 1 go to row 1, buttons 2
        // and 3 to row 2, in columns 1 and 2.
        al->addWidget(b, 1 + i / 2, 1 + i % 2);
        // The handler checks FHasAxialRotation, which Set_Param sets from the system's rotation
        // type, so a speaker without axial rotation keeps its number whatever is clicked.
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (FHasAxialRotation) NEd_Rotation->SetNumber(SingleRotationOfButton[i]);
        });
        FRotButtons[size_t(i)] = b;
    }
    Label_RotationInfo = new QLabel(arr);
    Label_RotationInfo->setObjectName(QStringLiteral("Label_RotationInfo"));
    al->addWidget(Label_RotationInfo, 3, 0, 1, 3);
    col->addWidget(arr);

    Group_Radiation = new QGroupBox(ResStr(EditorsWidgetsStr::SRadiation), this);
    Group_Radiation->setObjectName(QStringLiteral("Group_Radiation"));
    auto* rl = new QGridLayout(Group_Radiation);
    Combo_RadType = new QComboBox(Group_Radiation);
    Combo_RadType->setObjectName(QStringLiteral("Combo_RadType"));
    Label_RadType = CaptionFor(Combo_RadType, ResStr(EditorsWidgetsStr::SRadiationConfigurationOfSingleSpeaker));
    rl->addWidget(Label_RadType, 0, 0);
    rl->addWidget(Combo_RadType, 0, 1);
    Radio_XPR = new QGroupBox(Group_Radiation);
    Radio_XPR->setObjectName(QStringLiteral("Radio_XPR"));
    Radio_XPR->setFlat(true);
    auto* xl = new QHBoxLayout(Radio_XPR);
    Radio_XPR0 = new QRadioButton(Radio_XPR);
    Radio_XPR0->setObjectName(QStringLiteral("Radio_XPR0"));
    Radio_XPR1 = new QRadioButton(Radio_XPR);
    Radio_XPR1->setObjectName(QStringLiteral("Radio_XPR1"));
    xl->addWidget(Radio_XPR0);
    xl->addWidget(Radio_XPR1);
    Label_XPR = new QLabel(ResStr(EditorsWidgetsStr::SHorCovAcc), Group_Radiation);
    Label_XPR->setBuddy(Radio_XPR0);
    rl->addWidget(Label_XPR, 1, 0);
    rl->addWidget(Radio_XPR, 1, 1);
    Combo_IndivCardio = new QComboBox(Group_Radiation);
    Combo_IndivCardio->setObjectName(QStringLiteral("Combo_IndivCardio"));
    Combo_IndivCardio->addItems({ResStr(EditorsWidgetsStr::SOmniFront), ResStr(EditorsWidgetsStr::SRear)});
    Label_IndivCardio = CaptionFor(Combo_IndivCardio, ResStr(EditorsWidgetsStr::SSettingsForCardioidalArrangement));
    rl->addWidget(Label_IndivCardio, 2, 0);
    rl->addWidget(Combo_IndivCardio, 2, 1);
    col->addWidget(Group_Radiation);

    Group_AsymHorn = new QGroupBox(ResStr(EditorsWidgetsStr::SAsymmetricalHornOrientation), this);
    Group_AsymHorn->setObjectName(QStringLiteral("Group_AsymHorn"));
    auto* hl = new QGridLayout(Group_AsymHorn);
    auto* text =
        new QLabel(ResStr(EditorsWidgetsStr::SHornMountingNote), Group_AsymHorn);
    text->setWordWrap(true);
    hl->addWidget(text, 0, 0, 1, 3);
    Image_Horn = new QLabel(Group_AsymHorn);
    Image_Horn->setObjectName(QStringLiteral("Image_Horn"));
    Image_Horn->setFixedSize(96, 96);
    hl->addWidget(Image_Horn, 1, 1, 3, 1, Qt::AlignCenter);
    const char* const hornCaptions[4] = {EditorsWidgetsStr::STopAcc, EditorsWidgetsStr::SRightAcc,
                                         EditorsWidgetsStr::SBottomAcc, EditorsWidgetsStr::SLeftAcc};
    const char* const hornNames[4] = {"Radio_HornTop", "Radio_HornRight", "Radio_HornBottom", "Radio_HornLeft"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(ResStr(hornCaptions[i]), Group_AsymHorn);
        r->setObjectName(QString::fromLatin1(hornNames[i]));
        FHornRadios[size_t(i)] = r;
        // Choosing another radio toggles two buttons, the old one off and the new one on. Reacting
        // only to the one switched on redraws the picture once, when the new choice is already in
        // place.
        connect(r, &QRadioButton::toggled, this, [this](bool aOn) {
            if (aOn) Show_HornPicture();
        });
    }
    hl->addWidget(FHornRadios[0], 1, 0);
    hl->addWidget(FHornRadios[3], 2, 0);
    hl->addWidget(FHornRadios[1], 2, 2);
    hl->addWidget(FHornRadios[2], 3, 0);
    hl->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SBeforeAxialRotationTopIsDefault), Group_AsymHorn), 4, 0, 1, 3);
    col->addWidget(Group_AsymHorn);

    col->addWidget(SingleSetupsGroup(this, FCombo_Setups, Label_Xover));
    col->addStretch(1);
    // Filling the combo also changes its index. The check keeps such changes from refreshing the
    // hint while the list is still being built; Show_Setup refreshes it at the end.
    connect(FCombo_Setups, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!FIsInternal) Update_SetupHint();
    });
    Show_HornPicture();
}

// Derives the orientation from the radios alone, with ash_Sym when none is checked. The radios run
// top, right, bottom, left but the pictures top, left, bottom, right, so the index goes through
// AsymHornPictureIndex and must not be taken from the radio's position.
void TForm_SingleSpeakerAcou::Show_HornPicture()
{
    TKPAsymHornTypes t = ash_Sym;
    if (FHornRadios[0]->isChecked()) t = ash_NarrowTop;
    else if (FHornRadios[1]->isChecked()) t = ash_NarrowRight;
    else if (FHornRadios[2]->isChecked()) t = ash_NarrowBottom;
    else if (FHornRadios[3]->isChecked()) t = ash_NarrowLeft;
    FHornPicture = AsymHornPictureIndex(t);
    Image_Horn->setPixmap(AsymHornPicture(FHornPicture, Image_Horn->size()));
}

// Loads the page from the system. Another kind of system is refused with an exception before any
// member changes. The base call comes before the page's own controls and leaves FIsInternal
// raised, since it restores the value it found.
void TForm_SingleSpeakerAcou::Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue)
{
    auto* sys = dynamic_cast<TKPSystemSingleSpeaker*>(aSystem);
    if (sys == nullptr) throw std::logic_error("single-speaker page on another kind of system");
    FIsInternal = true;
    // Lowers the flag on each way out, also when a call below throws; otherwise the page would go
    // on ignoring the user's changes.
    struct TClear { bool& f; ~TClear() { f = false; } } clear{FIsInternal};
    TForm_SpeakerAcouBase::Set_Param(aSystem, aVenue);
    FSystem = sys;
    double rotation = 0;
    TKPAxialRotationTypes rotType = axr_None;
    TKPRadiationTypes radType = kprad_Omni;
    int32_t xpr = 0;
    TKPIndividualCardioTypes indiv = inc_FR;
    TKPAsymHornTypes horn = ash_Sym;
    sys->Get_Param(rotation, rotType, radType, xpr, indiv, horn);
    const TKPProtoSpeaker* sp = sys->Get_ProtoType();

    // Kept for later because both the rotation buttons and Get_Param depend on it, while the
    // enabled states below come from the finer split into edit, up/upside and left/right.
    FHasAxialRotation = rotType != axr_None;
    const TAxialRotationControls rc = AxialRotationControls(rotType);
    NEd_Rotation->setEnabled(rc.Edit);
    FRotButtons[0]->setEnabled(rc.UpUpside);
    FRotButtons[3]->setEnabled(rc.UpUpside);
    FRotButtons[1]->setEnabled(rc.LeftRight);
    FRotButtons[2]->setEnabled(rc.LeftRight);
    Label_RotationInfo->setText(AxialRotationInfoStr(rotType));
    NEd_Rotation->SetNumber(rotation);

    // radiation: a coverage table offers its horizontal coverages, else the
    // radiation types of the speaker beside omni
    FHasCoverageTable = sys->Has_CoverageHorizArr();
    TKPRadiationSet set = sp != nullptr ? sp->FRadiation.RadiationSet : TKPRadiationSet{};
    // The alternative cardioid is taken out before the test for a real choice. A speaker with only
    // omni and kprad_CardioAlt is left with omni alone, equals the omni set, and so shows no
    // radiation combo.
    set.Exclude(kprad_CardioAlt);
    TKPRadiationSet omni;
    omni.Include(kprad_Omni);
    const bool radVisible = FHasCoverageTable || (!set.IsEmpty() && !(set == omni));
    Combo_RadType->clear();
    FRadTypes.Clear();
    if (radVisible) {
        if (FHasCoverageTable) {
            QStringList strs;
            if (sp != nullptr) sp->Get_CoverageHorizStrs(&strs);
            // Each entry carries its index in the full coverage list, because blank names are
            // skipped. With the names "A", "" and "B" the combo has two rows holding 0 and 2; a
            // stored xpr of 2 selects row 1, and Get_Param turns row 1 back into 2.
            for (int i = 0; i < strs.size(); ++i)
                if (!strs[i].isEmpty()) FRadTypes.AddObject(strs[i], i);
            FRadTypes.Set_ItemIndex(FRadTypes.IndexOfObject(xpr));
        } else {
            FillRadiationTypeCombo(set, FRadTypes);
            SelectRadiationTypeCombo(radType, FRadTypes);
        }
        for (int32_t i = 0; i < FRadTypes.Count(); ++i) Combo_RadType->addItem(FRadTypes.Text(i));
        // A stored value that matches no entry falls back to the first row, and an empty list
        // gives -1, which means no selection in a combo.
        Combo_RadType->setCurrentIndex(std::max(FRadTypes.Get_ItemIndex(), FRadTypes.Count() > 0 ? 0 : -1));
    }
    Combo_RadType->setVisible(radVisible);
    Label_RadType->setVisible(radVisible);
    // A single entry is shown but cannot be changed. Get_Param skips a disabled combo, so the
    // system's stored value then stays as it is.
    Combo_RadType->setEnabled(Combo_RadType->count() > 1);

    const bool hasXPR = sys->Has_XPR();
    Radio_XPR->setVisible(hasXPR);
    Label_XPR->setVisible(hasXPR);
    if (hasXPR) {
        QString s1, s2;
        sys->Get_XPR(0, s1, s2);
        Radio_XPR0->setText(s1 + QStringLiteral("  "));
        // Any xpr other than 1 selects the first radio, so one of the two is chosen even when the
        // stored number is outside 0 and 1.
        Radio_XPR1->setText(s2);
        (xpr == 1 ? Radio_XPR1 : Radio_XPR0)->setChecked(true);
    }
    const bool hasIndiv = sys->Has_IndividualCardio();
    Combo_IndivCardio->setVisible(hasIndiv);
    Label_IndivCardio->setVisible(hasIndiv);
    Combo_IndivCardio->setCurrentIndex(indiv == inc_BA ? 1 : 0);
    // without any radiation control the setups take the group's place
    Group_Radiation->setVisible(radVisible || hasXPR || hasIndiv);

    const TKPAsymHornSet horns = sys->Get_AsymHornSet();
    Group_AsymHorn->setVisible(!horns.IsEmpty());
    const TKPAsymHornTypes hornOf[4] = {ash_NarrowTop, ash_NarrowRight, ash_NarrowBottom, ash_NarrowLeft};
    for (int i = 0; i < 4; ++i) {
        FHornRadios[size_t(i)]->setVisible(horns.Contains(hornOf[i]));
        // An auto-exclusive radio that is checked cannot be unchecked by code while it is the
        // group's current choice. The property is lifted for the assignment so that a symmetric
        // horn, which matches none of the four, really leaves all of them off.
        FHornRadios[size_t(i)]->setAutoExclusive(false);
        FHornRadios[size_t(i)]->setChecked(horn == hornOf[i]);
        FHornRadios[size_t(i)]->setAutoExclusive(true);
    }
    // Needed as well as the toggled handler, which does not react when the last checked radio is
    // switched off.
    Show_HornPicture();
    SpeakerPageShowXover(Label_Xover, sys);
}

// Starts from the system's present values and replaces only those whose control is in use, then
// writes the whole set back. A setting without a usable control therefore survives the round trip.
// The horn is the exception, as it is rebuilt from the radios.
void TForm_SingleSpeakerAcou::Get_Param()
{
    if (FSystem == nullptr) return;
    double rotation = 0;
    TKPAxialRotationTypes rotType = axr_None;
    TKPRadiationTypes radType = kprad_Omni;
    int32_t xpr = 0;
    TKPIndividualCardioTypes indiv = inc_FR;
    TKPAsymHornTypes horn = ash_Sym;
    FSystem->Get_Param(rotation, rotType, radType, xpr, indiv, horn);
    if (FHasAxialRotation) {
        double v = 0;
        if (NEd_Rotation->GetNumber(v, true)) rotation = v;
    }
    // isHidden tells whether the control itself was hidden by Set_Param. isVisible would also be
    // false while the page's tab is behind another one, and the choices made there would be lost.
    if (!Combo_RadType->isHidden() && Combo_RadType->isEnabled()) {
        const int i = Combo_RadType->currentIndex();
        if (FHasCoverageTable) xpr = i >= 0 && i < FRadTypes.Count() ? FRadTypes.Object(i) : 0;
        else if (i >= 0 && i < FRadTypes.Count()) radType = static_cast<TKPRadiationTypes>(FRadTypes.Object(i));
    }
    if (!Radio_XPR->isHidden()) xpr = Radio_XPR1->isChecked() ? 1 : 0;
    if (!Combo_IndivCardio->isHidden() && Combo_IndivCardio->isEnabled())
        indiv = Combo_IndivCardio->currentIndex() == 1 ? inc_BA : inc_FR;
    // Symmetric is the result when no shown radio is checked; a checked radio counts only if the
    // speaker offers that orientation.
    horn = ash_Sym;
    const TKPAsymHornTypes hornOf[4] = {ash_NarrowTop, ash_NarrowRight, ash_NarrowBottom, ash_NarrowLeft};
    for (int i = 0; i < 4; ++i)
        if (!FHornRadios[size_t(i)]->isHidden() && FHornRadios[size_t(i)]->isChecked()) horn = hornOf[i];
    FSystem->Set_Param(rotation, radType, xpr, indiv, horn, SelectedSetupIDStr());
}

// A disabled edit never holds the window open, since the user could not correct its text.
bool TForm_SingleSpeakerAcou::CanClose_Edits()
{
    return !NEd_Rotation->isEnabled() || NEd_Rotation->CanClose(false);
}

void TForm_SingleSpeakerAcou::Electronics_Changed() { SpeakerPageShowXover(Label_Xover, FSystem); }

void TForm_SingleSpeakerAcou::DialogStreamWriter(TWStreamer& S)
{
    // The page stores no values of its own, but the empty block must be written and read as a pair
    // so that the reader stays in step with the stream.
    S.WriteBegin(1);
    S.WriteEnd();
}

void TForm_SingleSpeakerAcou::DialogStreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    S.ReadEnd();
}

// ================================================================ the delayed rotation

TSpeakerRotationTimer::TSpeakerRotationTimer(TKTNEdit* aEdit, QWidget* aOwner, std::function<void()> aApply)
    : FTimer(new QTimer(aOwner))
{
    FTimer->setObjectName(QStringLiteral("Timer_Edit"));
    // Single shot together with a fresh start on each change means that a run of quick keys or
    // spins is applied once, after the last one.
    FTimer->setSingleShot(true);
    QObject::connect(FTimer, &QTimer::timeout, aOwner, aApply);
    // Leaving the edit applies a change only if one is still waiting. The timer is stopped first
    // so that the same change is not applied a second time. The filter belongs to the edit and the
    // timer to aOwner, so Qt deletes both and this class deletes neither.
    aEdit->installEventFilter(new TSingleFocusOutFilter(aEdit, [this, aApply] {
        if (!FTimer->isActive()) return;
        FTimer->stop();
        aApply();
    }));
}

void TSpeakerRotationTimer::Restart(bool aBySpin) { FTimer->start(aBySpin ? 500 : 1000); }
void TSpeakerRotationTimer::Stop() { FTimer->stop(); }
bool TSpeakerRotationTimer::IsPending() const { return FTimer->isActive(); }

// ================================================================ simulated point sources

TForm_SimSpeakerAcou::TForm_SimSpeakerAcou(QWidget* aParent) : TForm_SpeakerAcouBaseGL(aParent)
{
    setObjectName(QStringLiteral("Form_SimSpeakerAcou"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SSimulatedSpeakerAcoustics));
    auto* outer = new QHBoxLayout(this);
    auto* col = new QVBoxLayout;
    outer->addLayout(col);
    // Panel_DrawGL already exists here, because the base constructor makes it together with the
    // view inside it.
    outer->addWidget(Panel_DrawGL, 1);

    auto* arr = new QGroupBox(ResStr(EditorsWidgetsStr::SArrangement), this);
    auto* al = new QGridLayout(arr);
    NEd_Rotation = SpeakerPageRotationEdit(arr);
    al->addWidget(CaptionFor(NEd_Rotation, ResStr(EditorsWidgetsStr::SAngleOfAxialRotation)), 0, 0);
    al->addWidget(NEd_Rotation, 0, 1, 1, 2);
    Panel_Error = new QLabel(arr);
    Panel_Error->setObjectName(QStringLiteral("Panel_Error"));
    Panel_Error->setStyleSheet(QStringLiteral("color: #b00000;"));
    al->addWidget(Panel_Error, 1, 0, 1, 3);
    NEd_Rotation->Set_ErrMsgPanel(Panel_Error);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(ResStr(SingleRotationCaptions[i]), arr);
        b->setObjectName(QString::fromLatin1(SingleRotationNames[i]));
        // The buttons start at row 2, one lower than on the standard page, since the error line
        // takes row 1.
        al->addWidget(b, 2 + i / 2, 1 + i % 2);
        connect(b, &QPushButton::clicked, this, [this, i] { NEd_Rotation->SetNumber(SingleRotationOfButton[i]); });
    }
    col->addWidget(arr);
    // Receives the crossover label only because the helper demands a target; the label stays in
    // the group and this page never gives it a text.
    QLabel* xover = nullptr;
    col->addWidget(SingleSetupsGroup(this, FCombo_Setups, xover));
    col->addStretch(1);
    connect(FCombo_Setups, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!FIsInternal) Update_SetupHint();
    });
    // Must exist before the change handler below can run, because that handler uses the pointer
    // without a test.
    FRotationTimer = std::make_unique<TSpeakerRotationTimer>(NEd_Rotation, this, [this] {
        if (!FIsInternal) Apply_Rotation();
    });
    NEd_Rotation->AA_OnChangeEx = [this](void*, bool aBySpin) {
        if (!FIsInternal) FRotationTimer->Restart(aBySpin);
    };
}

// Makes a blank system on the same prototype, or none when the edited system is of another kind.
// Build_PreviewSystem copies the settings into it and takes ownership.
std::unique_ptr<TKPSystemBase> TForm_SimSpeakerAcou::Create_PreviewSystem() const
{
    auto* s = dynamic_cast<TKPSystemSingleSpeaker*>(FSpeakerSystem);
    return s != nullptr ? std::make_unique<TKPSystemSingleSpeaker>(s->Get_ProtoType()) : nullptr;
}

void TForm_SimSpeakerAcou::Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue)
{
    auto* sys = dynamic_cast<TKPSystemSingleSpeaker*>(aSystem);
    if (sys == nullptr) throw std::logic_error("simulated-speaker page on another kind of system");
    // With the flag raised, showing the stored rotation does not start the timer through the
    // edit's change handler.
    FIsInternal = true;
    struct TClear { bool& f; ~TClear() { f = false; } } clear{FIsInternal};
    TForm_SpeakerAcouBaseGL::Set_Param(aSystem, aVenue);
    double rotation = 0;
    int32_t coverage = 0;
    sys->Get_Param(rotation, coverage);
    NEd_Rotation->SetNumber(rotation);
}

// Build_PreviewSystem copies from the edited system, which still holds the stored rotation and not
// what the edit shows. The old countdown is stopped before the preview is replaced, and a new one,
// with the short delay, brings the edit's angle into the fresh preview.
void TForm_SimSpeakerAcou::showEvent(QShowEvent* e)
{
    FRotationTimer->Stop();
    TForm_SpeakerAcouBaseGL::showEvent(e);
    Build_PreviewSystem();
    Embed_Preview(1);
    FRotationTimer->Restart(true);
}

// Changes only the preview system; the edited one gets the angle in Get_Param. Without a preview
// system it just clears the old message, and a text that gives no number leaves the drawing as it
// was.
void TForm_SimSpeakerAcou::Apply_Rotation()
{
    Panel_Error->clear();
    if (FApplying || FSystemForDrawing == nullptr) return;
    // Blocks a second run that starts while this one is still redrawing. Standard exceptions end
    // as text in the error line, so the flag is lowered after them too.
    FApplying = true;
    try {
        double v = 0;
        if (NEd_Rotation->GetNumber(v, false)) {
            FSystemForDrawing->Set_AxialRotation(v, 0);
            Update_Preview();
        }
    } catch (const std::exception& ex) {
        Panel_Error->setText(ExceptionText(ex));
    }
    FApplying = false;
}

// Takes the angle from the edit and not from the preview, so a change still waiting for the timer
// is included.
void TForm_SimSpeakerAcou::Get_Param()
{
    auto* sys = dynamic_cast<TKPSystemSingleSpeaker*>(FSpeakerSystem);
    if (sys == nullptr) return;
    double rotation = 0;
    int32_t coverage = 0;
    sys->Get_Param(rotation, coverage);
    NEd_Rotation->GetNumber(rotation, true);
    sys->Set_Param(rotation, 0, SelectedSetupIDStr());
}

bool TForm_SimSpeakerAcou::CanClose_Edits()
{
    return !NEd_Rotation->isEnabled() || NEd_Rotation->CanClose(false);
}

void TForm_SimSpeakerAcou::DialogStreamWriter(TWStreamer& S)
{
    S.WriteBegin(1);
    // The only thing stored is the state of the 3D view. The reader has to call the same parts in
    // the same order.
    FForm_DrawGL->StreamWriter(S);
    S.WriteEnd();
}

void TForm_SimSpeakerAcou::DialogStreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    FForm_DrawGL->StreamReader(S);
    S.ReadEnd();
}

// ================================================================ the window

TForm_SpeakerSingleSpeakerMain::TForm_SpeakerSingleSpeakerMain(QWidget* aOwner, TKPProtoSpeaker* aProtoType,
                                                               bool aIsForPrinter)
    : TForm_SpeakerPageMain(aOwner, std::make_unique<TKPSystemSingleSpeaker>(aProtoType), aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_SpeakerSingleSpeakerMain"));
    // Version 2 marks blocks that carry the page's data. Set before any streaming, it makes the
    // base reader pass over the page when it meets a version 1 block.
    FPageBlockVersion = 2;
    TForm_SpeakerAcouBase* page = nullptr;
    // A missing prototype is treated like a wedge and gets no page; the base class checks for a
    // null page wherever it uses one.
    switch (aProtoType != nullptr ? aProtoType->FSingleSpeakerType : csp_Wedge) {
    case csp_Standard:
    case csp_Sub:
    case csp_Circular:
    case csp_V218: page = new TForm_SingleSpeakerAcou(this); break;
    case csp_Kd:
    case csp_Coax:
    case csp_Coverage: page = new TForm_CoverageSpeakerAcou(this); break;
    case csp_Sim: page = new TForm_SimSpeakerAcou(this); break;
    case csp_K210: page = new TForm_SingleSpeakerVPAcou(this); break;
    default: break;   // wedges, column modules and Wxm columns have no page
    }
    Set_AcouForm(page);
}

// FInGetParam is raised by Get_Param of the base window, which is how the call made on OK gets
// through while one from a tab change is dropped. The test looks at the page's class, so it holds
// for any page with a preview, whatever the speaker type.
void TForm_SpeakerSingleSpeakerMain::Setup_GPS(bool aFlag)
{
    // a tab change leaves the preview pages' speaker where it is; OK writes the position
    if (aFlag && !FInGetParam && dynamic_cast<TForm_SpeakerAcouBaseGL*>(FAcouForm) != nullptr) return;
    TForm_SpeakerPageMain::Setup_GPS(aFlag);
}
