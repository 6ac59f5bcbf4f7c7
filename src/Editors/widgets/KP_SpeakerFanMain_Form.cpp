/*
 * Supplies the design pages of two fan-shaped systems, the horizontal array and the wedge fan, and
 * the editor windows that hold them. A window makes the working system of its class and installs
 * the matching page. Set_Param on the page remembers that system and loads the controls from it,
 * CanClose_Edits checks the quantity, and Get_Param writes the controls back, so Set_Param has to
 * come first. Both pages leave the quantity to a small helper that watches the field and remembers
 * the last accepted number.
 */
#include "KP_SpeakerFanMain_Form.h"

#include "Editors_ResStr.h"
#include "EditorsWidgets_ResStr.h"
#include "KP_NumberEdits.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_SpeakerPages_Utils.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_WedgeCluster.h"
#include "W_ProcsWidgets.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

constexpr int32_t FanPageHelpContext = 5230;

/// The page's column of groups on the left, the rest of the tab empty.
QVBoxLayout* FanPageColumn(QWidget* aPage, const QString& aHeader)
{
    // Made on the page, this becomes the page's own layout, and the stretch after the column takes
    // the spare width. Callers add their groups to the returned column and end it with a stretch
    // of their own.
    auto* outer = new QHBoxLayout(aPage);
    auto* col = new QVBoxLayout;
    col->addWidget(SpeakerPageHeader(aPage, aHeader));
    outer->addLayout(col);
    outer->addStretch(1);
    return col;
}

} // namespace

/// A fan page's quantity field and the quantity last taken from it, which a
/// refusal shows again: the one typed before, at first the system's own. The
/// field takes its number when it is left for another field, or is refused
/// at once.
class TFanQuantityField : public QObject
{
public:
    // As a child of the edit, the helper is deleted along with it, so the reference stays valid
    // and the pages need no delete.
    explicit TFanQuantityField(TKTNEdit& aEdit) : QObject(&aEdit), FEdit(aEdit) { aEdit.installEventFilter(this); }
    /// The quantity the field shows as the system's.
    void Reset(int32_t aHeld) { FTaken = aHeld; }
    /// OK: the quantity taken, or refused. A hidden page says nothing: the
    /// window brings it forward and asks again.
    bool CanClose(const QWidget& aPage)
    {
        // On a hidden page, which includes one on a tab that is not current, the number is read
        // into this local and dropped: FTaken stays as it was and the answer just tells whether
        // the field could be read.
        int32_t n = FTaken;
        if (!aPage.isVisible()) return FEdit.GetNumber(n, true);
        return Take();
    }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        // left for another field, not for another window or a pop-up
        if (aWatched == &FEdit && IsFieldExit(aEvent))
            WhenFieldLeft(this, FEdit.window(), [this] {
                // Visibility is tested when the callback runs, not when the event arrives: a field
                // hidden by then is left alone, and CanClose checks it at OK.
                if (FEdit.isVisible()) Take();
            });
        // The event is passed on, not consumed, so the edit still does its own handling of losing
        // the focus.
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    bool Take()
    {
        // FTaken moves on only after success. With a system of 4 units, typing 6 and leaving the
        // field makes it 6; if the next entry is refused, 6 is the number to fall back to, not 4.
        int32_t n = FTaken;
        if (!TakeEditNumber(FEdit, n, FTaken)) return false;
        FTaken = n;
        return true;
    }

    TKTNEdit& FEdit;
    // Holds until the page's Set_Param calls Reset; 1 is also the lower limit of both pages'
    // quantity range.
    int32_t FTaken = 1;
};

// ================================================================ horizontal array

TForm_LynHorizAcou::TForm_LynHorizAcou(QWidget* aParent) : TForm_SpeakerAcouBase(aParent)
{
    setObjectName(QStringLiteral("Form_LynHorizAcou"));
    Set_HelpContext(FanPageHelpContext);
    QVBoxLayout* col = FanPageColumn(this, ResStr(EditorsWidgetsStr::SLynHorizArrayDesignHeading));

    auto* arr = new QGroupBox(ResStr(EditorsWidgetsStr::SArrangement), this);
    auto* al = new QGridLayout(arr);
    Combo_HorizAngles = new QComboBox(arr);
    Combo_HorizAngles->setObjectName(QStringLiteral("Combo_HorizAngles"));
    Combo_HorizAngles->setMaxVisibleItems(16);
    // The limits given here last until Set_Param puts in the upper limit of the system being
    // shown.
    NEd_NumSpeaker = SpeakerPageQuantityEdit(arr, "NEd_NumSpeaker", 1, 1000);
    FQuantity = new TFanQuantityField(*NEd_NumSpeaker);
    al->addWidget(CaptionFor(Combo_HorizAngles, ResStr(EditorsWidgetsStr::SAngleOfArrangement)), 0, 0);
    al->addWidget(Combo_HorizAngles, 0, 1);
    al->addWidget(CaptionFor(NEd_NumSpeaker, ResStr(EditorsWidgetsStr::SQuantityOfSpeakersAcc)), 1, 0);
    al->addWidget(NEd_NumSpeaker, 1, 1);
    col->addWidget(arr);

    auto* rad = new QGroupBox(ResStr(EditorsWidgetsStr::SRadiation), this);
    rad->setObjectName(QStringLiteral("Group_Radiation"));
    auto* rl = new QHBoxLayout(rad);
    // The two buttons share this box as their parent, which makes them exclude each other and lets
    // them be hidden together.
    Radio_XPR = new QGroupBox(rad);
    Radio_XPR->setObjectName(QStringLiteral("Radio_XPR"));
    Radio_XPR->setFlat(true);
    auto* xl = new QHBoxLayout(Radio_XPR);
    // The texts "80" and "120" are replaced in Set_Param by the two the system supplies, before
    // the buttons are offered.
    Radio_XPR0 = new QRadioButton(QStringLiteral("80"), Radio_XPR);
    Radio_XPR0->setObjectName(QStringLiteral("Radio_XPR0"));
    Radio_XPR1 = new QRadioButton(QStringLiteral("120"), Radio_XPR);
    Radio_XPR1->setObjectName(QStringLiteral("Radio_XPR1"));
    xl->addWidget(Radio_XPR0);
    xl->addWidget(Radio_XPR1);
    Label_XPR = new QLabel(ResStr(EditorsWidgetsStr::SHorCovAcc), rad);
    Label_XPR->setObjectName(QStringLiteral("Label_XPR"));
    Label_XPR->setBuddy(Radio_XPR0);
    rl->addWidget(Label_XPR);
    rl->addWidget(Radio_XPR, 1);
    col->addWidget(rad);

    col->addWidget(SpeakerPageSetupsGroup(this, ResStr(EditorsWidgetsStr::SSetupAcc), FCombo_Setups, Label_Xover));
    col->addStretch(1);
    // The signal also fires when code fills the combo or selects in it. FIsInternal is set during
    // Set_Param, so loading a system does not update the hint for each step on the way.
    connect(FCombo_Setups, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!FIsInternal) Update_SetupHint();
    });
}

void TForm_LynHorizAcou::Show_Angle(double aAngle)
{
    // With no angles to choose from, index -1 leaves the combo without a selection.
    Combo_HorizAngles->setCurrentIndex(FHorizAngles.empty() ? -1 : HorizAngleIndexOf(FHorizAngles, aAngle));
}

void TForm_LynHorizAcou::Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue)
{
    // The class is checked before anything is changed, so a wrong system throws and leaves the
    // page as it was.
    auto* sys = dynamic_cast<TKPSystemLynArray_Horiz*>(aSystem);
    if (sys == nullptr) throw std::logic_error("horizontal-array page on another kind of system");
    FIsInternal = true;
    // Clears the flag on every way out, a throw included; otherwise the setup hint would stay
    // switched off. It sets false and does not restore an earlier value.
    struct TClear { bool& f; ~TClear() { f = false; } } clear{FIsInternal};
    TForm_SpeakerAcouBase::Set_Param(aSystem, aVenue);
    FLynSystem = sys;
    int32_t n = 0, maxUnits = 0;
    double angle = 0;
    // Emptied first, so that no angle of a system shown earlier can remain in the list.
    FHorizAngles.clear();
    sys->Get_Param(n, maxUnits, angle, FHorizAngles);
    const TKPProtoSpeaker* sp = sys->Get_Prototype_Speaker();
    Fill_SetupsCombo(sp != nullptr ? &sp->Get_Setups() : nullptr);
    Combo_HorizAngles->clear();
    // Items are added in the order of FHorizAngles, so combo index i stands for FHorizAngles[i].
    // Get_Param relies on this and takes the angle from the vector, not from the rounded text.
    for (double a : FHorizAngles)
        Combo_HorizAngles->addItem(QString::number(a, 'g', 6) + ResStr(EditorsWidgetsStr::SDegSpaced));
    SpeakerPageShowXover(Label_Xover, sys);
    Show_Setup(sys->Get_SetupIDStr());
    // Has to follow the filling of the combo, since it selects by index among the items.
    Show_Angle(angle);
    // The upper limit is kept at 1 or more: a system that reports 0 units gives the range 1 to 1,
    // not an inverted one.
    NEd_NumSpeaker->Set_Range(1, std::max(maxUnits, 1));
    NEd_NumSpeaker->SetNumber(n);
    // The helper must learn the new system's quantity as well, or a refusal would bring back the
    // number of the system shown before.
    FQuantity->Reset(n);
    QString s1, s2;
    const bool hasXPR = sys->Get_XPR(0, s1, s2);
    Radio_XPR->setVisible(hasXPR);
    Label_XPR->setVisible(hasXPR);
    if (hasXPR) {
        Radio_XPR0->setText(s1);
        Radio_XPR1->setText(s2);
        (sys->Get_XPRIndex() == 1 ? Radio_XPR1 : Radio_XPR0)->setChecked(true);
    }
    // The surrounding group is looked up by its object name, since no member keeps it; the name
    // has to match the one set in the constructor, or the lookup yields null.
    findChild<QGroupBox*>(QStringLiteral("Group_Radiation"))->setVisible(hasXPR);
}

void TForm_LynHorizAcou::Get_Param()
{
    // A page that was never given a system has nothing to write to.
    if (FLynSystem == nullptr) return;
    int32_t n = FLynSystem->Get_NumSpeakers();
    // The result is not looked at here; a bad entry is meant to be stopped earlier, by
    // CanClose_Edits.
    NEd_NumSpeaker->GetNumber(n, true);
    double angle = FLynSystem->Get_Angle();
    if (!FHorizAngles.empty()) {
        const int i = Combo_HorizAngles->currentIndex();
        // Without a valid selection (index -1) the first angle is taken. When the system offers no
        // angles at all, this is skipped and its present angle is written back.
        angle = FHorizAngles[size_t(i >= 0 && i < int(FHorizAngles.size()) ? i : 0)];
    }
    // isHidden tells whether the box itself was hidden by Set_Param. isVisible would not do: it is
    // also false while another tab is in front, and the second choice would then be lost.
    const int32_t xpr = !Radio_XPR->isHidden() && Radio_XPR1->isChecked() ? 1 : 0;
    FLynSystem->Set_Param(n, angle, xpr, SelectedSetupIDStr());
}

bool TForm_LynHorizAcou::CanClose_Edits() { return FQuantity->CanClose(*this); }

// Just the crossover label is read again from the system; the user's pending choices on the page
// stay untouched.
void TForm_LynHorizAcou::Electronics_Changed() { SpeakerPageShowXover(Label_Xover, FLynSystem); }

void TForm_LynHorizAcou::DialogStreamWriter(TWStreamer& S)
{
    // The block is empty because quantity, angle and setup are kept in the system, not in the
    // dialog state. A value added here must be read at the same place in DialogStreamReader.
    S.WriteBegin(1);
    S.WriteEnd();
}

void TForm_LynHorizAcou::DialogStreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    S.ReadEnd();
}

// ================================================================ wedge fan

TForm_WedgeAcou::TForm_WedgeAcou(QWidget* aParent) : TForm_SpeakerAcouBase(aParent)
{
    setObjectName(QStringLiteral("Form_WedgeAcou"));
    Set_HelpContext(FanPageHelpContext);
    QVBoxLayout* col = FanPageColumn(this, ResStr(EditorsWidgetsStr::SArrayDesignHeading));
    auto* arr = new QGroupBox(ResStr(EditorsWidgetsStr::SArrangement), this);
    auto* al = new QGridLayout(arr);
    NEd_NumSpeaker = SpeakerPageQuantityEdit(arr, "NEd_NumSpeaker", 1, 1000);
    FQuantity = new TFanQuantityField(*NEd_NumSpeaker);
    Label_NumSpeaker_Max = new QLabel(ResStr(SpeakerPageStr::SWedgeMax), arr);
    Label_NumSpeaker_Max->setObjectName(QStringLiteral("Label_NumSpeaker_Max"));
    al->addWidget(CaptionFor(NEd_NumSpeaker, ResStr(EditorsWidgetsStr::SQuantityOfSpeakersAcc)), 0, 0);
    al->addWidget(NEd_NumSpeaker, 0, 1);
    al->addWidget(Label_NumSpeaker_Max, 0, 2);
    col->addWidget(arr);
    col->addWidget(SpeakerPageSetupsGroup(this, ResStr(EditorsWidgetsStr::SSetupAcc), FCombo_Setups, Label_Xover));
    col->addStretch(1);
    // Applies to the drop-down list, not to the combo itself, so the list can be wider than the
    // closed box.
    FCombo_Setups->view()->setMinimumWidth(300);
    connect(FCombo_Setups, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!FIsInternal) Update_SetupHint();
    });
}

void TForm_WedgeAcou::Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue)
{
    // As on the horizontal page, the class is checked before the page changes.
    auto* sys = dynamic_cast<TKPSystemWedgeArray*>(aSystem);
    if (sys == nullptr) throw std::logic_error("wedge page on another kind of system");
    FIsInternal = true;
    struct TClear { bool& f; ~TClear() { f = false; } } clear{FIsInternal};
    TForm_SpeakerAcouBase::Set_Param(aSystem, aVenue);
    FLynSystem = sys;
    int32_t n = 0, maxN = 1;
    sys->Get_Param(n, maxN);
    Fill_SetupsCombo(sys->Get_ProtoType() != nullptr ? &sys->Get_ProtoType()->Get_Setups() : nullptr);
    Show_Setup(sys->Get_SetupIDStr());
    SpeakerPageShowXover(Label_Xover, sys);
    NEd_NumSpeaker->Set_Range(1, maxN);
    NEd_NumSpeaker->SetNumber(n);
    FQuantity->Reset(n);
    // Uses the same maxN as the field's range, so the limit shown and the limit applied agree.
    Label_NumSpeaker_Max->setText(WedgeMaxStr(maxN));
}

void TForm_WedgeAcou::Get_Param()
{
    if (FLynSystem == nullptr) return;
    int32_t n = FLynSystem->Get_NumSpeakers();
    NEd_NumSpeaker->GetNumber(n, true);
    // A wedge fan takes just the quantity and the setup from this page; it has no angle or
    // radiation choice here.
    FLynSystem->Set_Param(n, SelectedSetupIDStr());
}

bool TForm_WedgeAcou::CanClose_Edits() { return FQuantity->CanClose(*this); }

void TForm_WedgeAcou::Electronics_Changed() { SpeakerPageShowXover(Label_Xover, FLynSystem); }

void TForm_WedgeAcou::DialogStreamWriter(TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteEnd();
}

void TForm_WedgeAcou::DialogStreamReader(TWStreamer& S)
{
    // Mirrors the empty block of DialogStreamWriter; the two have to change together.
    S.ReadBegin(1);
    S.ReadEnd();
}

// ================================================================ the windows

TForm_SpeakerLynHorizMain::TForm_SpeakerLynHorizMain(QWidget* aOwner, TKPProtoLynArray* aProtoType,
                                                     bool aIsForPrinter)
    : TForm_SpeakerPageMain(aOwner, std::make_unique<TKPSystemLynArray_Horiz>(aProtoType), aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_SpeakerLynHorizMain"));
    // The page is a child of the window and accepts only the class of system made above; with
    // another, its Set_Param throws.
    Set_AcouForm(new TForm_LynHorizAcou(this));
}

TForm_SpeakerWedgeMain::TForm_SpeakerWedgeMain(QWidget* aOwner, TKPProtoSpeaker* aProtoType, bool aIsForPrinter)
    : TForm_SpeakerPageMain(aOwner, std::make_unique<TKPSystemWedgeArray>(aProtoType), aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_SpeakerWedgeMain"));
    // Page and system class have to be changed as a pair here too, as the page casts to
    // TKPSystemWedgeArray.
    Set_AcouForm(new TForm_WedgeAcou(this));
}
