/*
 * Builds the acoustics page for a cardioid sub group and the editor window around it. Set_Param
 * fills the controls from the system, showEvent builds a separate preview system, and a new
 * arrangement goes to that preview alone until Get_Param writes the controls into the edited
 * system. FIsInternal, set while the page is being filled, keeps the combo signals from acting as
 * user choices. The preview can be missing, so code that uses it checks the cast first.
 */
#include "KP_CardioSubMain_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_DrawGL_Form.h"
#include "KP_Prototype_Items.h"
#include "KP_SpeakerPages_Utils.h"
#include "KP_System_CardioSubs.h"
#include "W_Stream.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

TForm_CardioSubAcou::TForm_CardioSubAcou(QWidget* aParent) : TForm_SpeakerAcouBaseGL(aParent)
{
    setObjectName(QStringLiteral("Form_CardioSubAcou"));
    auto* outer = new QHBoxLayout(this);
    auto* col = new QVBoxLayout;
    outer->addLayout(col);
    outer->addWidget(Panel_DrawGL, 1);

    auto* conf = new QGroupBox(ResStr(EditorsWidgetsStr::SConfiguration), this);
    auto* cl = new QGridLayout(conf);
    Combo_CardioType = new QComboBox(conf);
    Combo_CardioType->setObjectName(QStringLiteral("Combo_CardioType"));
    cl->addWidget(CaptionFor(Combo_CardioType, ResStr(EditorsWidgetsStr::SCardioType)), 0, 0);
    cl->addWidget(Combo_CardioType, 0, 1);
    col->addWidget(conf);

    auto* setups = new QGroupBox(ResStr(EditorsWidgetsStr::SSetups), this);
    auto* sl = new QGridLayout(setups);
    FCombo_Setups = SpeakerPageSetupsCombo(setups);
    sl->addWidget(CaptionFor(FCombo_Setups, ResStr(EditorsWidgetsStr::SSetupAcc)), 0, 0);
    sl->addWidget(FCombo_Setups, 0, 1);
    Label_Xover = new QLabel(setups);
    Label_Xover->setObjectName(QStringLiteral("Label_Xover"));
    sl->addWidget(Label_Xover, 1, 1);
    col->addWidget(setups);
    col->addStretch(1);

    Timer_Edit = new QTimer(this);
    Timer_Edit->setSingleShot(true);
    connect(Timer_Edit, &QTimer::timeout, Timer_Edit, &QTimer::stop);
    connect(FCombo_Setups, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!FIsInternal) Update_SetupHint();
    });
    connect(Combo_CardioType, &QComboBox::currentIndexChanged, this, [this](int) { Combo_CardioType_Change(); });
}

// Makes a new system from the prototype of the edited one, so parameters set on the preview do not
// reach FSpeakerSystem; null when that is not a cardioid sub group.
std::unique_ptr<TKPSystemBase> TForm_CardioSubAcou::Create_PreviewSystem() const
{
    auto* s = dynamic_cast<TKPSystemCardioSub*>(FSpeakerSystem);
    return s != nullptr ? std::make_unique<TKPSystemCardioSub>(s->Get_Prototype()) : nullptr;
}

void TForm_CardioSubAcou::Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue)
{
    auto* sys = dynamic_cast<TKPSystemCardioSub*>(aSystem);
    if (sys == nullptr) throw std::logic_error("cardioid-sub page on another kind of system");
    FIsInternal = true;
    // Resets the flag on every way out, including an exception from the base class or the filling,
    // so the combo handlers are not left switched off.
    struct TClear { bool& f; ~TClear() { f = false; } } clear{FIsInternal};
    TForm_SpeakerAcouBaseGL::Set_Param(aSystem, aVenue);
    TChoiceItems types;
    FillCardioTypeCombo(types);
    Combo_CardioType->clear();
    for (int32_t i = 0; i < types.Count(); ++i) Combo_CardioType->addItem(types.Text(i), types.Object(i));
    // findData gives -1 for a type that is not in the list; the first entry is then selected.
    Combo_CardioType->setCurrentIndex(std::max(Combo_CardioType->findData(int(sys->Get_CardioType())), 0));
    SpeakerPageShowXover(Label_Xover, sys);
}

void TForm_CardioSubAcou::showEvent(QShowEvent* e)
{
    Timer_Edit->stop();
    TForm_SpeakerAcouBaseGL::showEvent(e);
    Build_PreviewSystem();
    // the preview shows the arrangement the page shows, also after a visit to another tab
    if (auto* p = dynamic_cast<TKPSystemCardioSub*>(FSystemForDrawing.get())) {
        // The entry index is cast straight to the type, so the order in FillCardioTypeCombo has to
        // match the enum values; no selection, -1, counts as 0. The preview keeps its own setup
        // here.
        p->Set_Params(static_cast<TCardioSubTypes>(std::max(Combo_CardioType->currentIndex(), 0)), p->Get_SetupIDStr());
        RunPreviewStep([p] { p->Setup(false); });   // else the preview stays as it is
    }
    // the group extends to one side of its origin: twice the scene frames three subs
    Embed_Preview(2);
}

void TForm_CardioSubAcou::Combo_CardioType_Change()
{
    auto* p = dynamic_cast<TKPSystemCardioSub*>(FSystemForDrawing.get());
    // Leaves while the page is being filled, and before showEvent has built a preview; showEvent
    // then applies the combo's entry itself.
    if (FIsInternal || p == nullptr) return;
    p->Set_Params(static_cast<TCardioSubTypes>(std::max(Combo_CardioType->currentIndex(), 0)), QString());
    Update_Preview();
}

void TForm_CardioSubAcou::Get_Param()
{
    auto* sys = dynamic_cast<TKPSystemCardioSub*>(FSpeakerSystem);
    if (sys == nullptr) return;
    sys->Set_Params(static_cast<TCardioSubTypes>(std::max(Combo_CardioType->currentIndex(), 0)), SelectedSetupIDStr());
}

void TForm_CardioSubAcou::Electronics_Changed() { SpeakerPageShowXover(Label_Xover, FSpeakerSystem); }

void TForm_CardioSubAcou::DialogStreamWriter(TWStreamer& S)
{
    S.WriteBegin(1);
    FForm_DrawGL->StreamWriter(S);
    S.WriteEnd();
}

void TForm_CardioSubAcou::DialogStreamReader(TWStreamer& S)
{
    // Mirrors DialogStreamWriter step by step; the begin and end calls must enclose the same
    // content in both, or what follows in the stream is misread.
    S.ReadBegin(1);
    FForm_DrawGL->StreamReader(S);
    S.ReadEnd();
}

TForm_CardioSubMain::TForm_CardioSubMain(QWidget* aOwner, TKPProtoCardioSub* aProtoType, bool aIsForPrinter)
    : TForm_SpeakerPageMain(aOwner, std::make_unique<TKPSystemCardioSub>(aProtoType), aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_CardioSubMain"));
    // Get_Acou casts FAcouForm statically to this class, so no other kind of page may be set here.
    Set_AcouForm(new TForm_CardioSubAcou(this));
}
