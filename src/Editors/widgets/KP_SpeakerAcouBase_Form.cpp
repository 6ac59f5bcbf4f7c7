/*
 * Supplies the common base of the speaker pages, its variant with a 3D preview, the window that
 * hosts a page, and small builders for their controls. The window owns the system being edited and
 * lends it to the page: Set_Param passes it down, Get_Param has the page write into it and then
 * copies it to the caller's system. Preview pages draw a separate system built from the edited
 * one, and the view must let go of its elements before that system is rebuilt or deleted. Code
 * that fills controls raises FIsInternal and puts back the earlier value, so nested calls do not
 * end the protection early.
 */
#include "KP_SpeakerAcouBase_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_DrawGL_Form.h"
#include "KP_SpeakerPages_Utils.h"
#include "KP_Prototype_Items.h"
#include "KP_System_Base.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_Utils.h"
#include "Platform/List.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

// ================================================================ TForm_SpeakerAcouBase

TForm_SpeakerAcouBase::TForm_SpeakerAcouBase(QWidget* aParent)
    : TForm_HelpBaseT<QWidget>(aParent), FMainForm(dynamic_cast<TForm_SpeakerBase*>(aParent))
{
    // the pages of single speakers, cardio subs and combinations; the
    // horizontal array and the wedge name their own
    Set_HelpContext(5240);
}

TForm_SpeakerAcouBase::~TForm_SpeakerAcouBase() = default;

// The control needs its parent before this call, as the label is created beside it. The buddy link
// lets an "&" shortcut in the caption move the focus to the control; the caller still has to place
// the label in a layout.
QLabel* TForm_SpeakerAcouBase::CaptionFor(QWidget* aControl, const QString& aCaption)
{
    auto* l = new QLabel(aCaption, aControl->parentWidget());
    l->setBuddy(aControl);
    return l;
}

// Keeps plain pointers to the system and the venue, so both must outlive their use by the page.
// The system is stored before the combo is filled, because Setup_SetupsCombo reads it from the
// member. A null system counts as not stacked and gives no setup list.
void TForm_SpeakerAcouBase::Set_Param(TKPSystemBase* aSpeakerSystem, TKPVenue* aVenue)
{
    // Remembering the old value matters when calls nest: Show_Setup, called below, finds true and
    // leaves true, and only the outermost call returns the flag to false.
    const bool keep = FIsInternal;
    FIsInternal = true;
    FSpeakerSystem = aSpeakerSystem;
    FIsStacked = aSpeakerSystem != nullptr && aSpeakerSystem->IsStacked();
    FVenue = aVenue;
    if (FCombo_Setups != nullptr) {
        Setup_SetupsCombo();
        QString id;
        if (auto* s = dynamic_cast<TKPSystemSingleSpeaker*>(aSpeakerSystem)) id = s->Get_SetupIDStr();
        else if (auto* c = dynamic_cast<TKPSystemCardioSub*>(aSpeakerSystem)) id = c->Get_SetupIDStr();
        Show_Setup(id);
    }
    FIsInternal = keep;
}

// Single speakers and cardio subs keep their prototype behind different getters, hence the two
// casts. Any other system, or one without a prototype, passes a null list on.
void TForm_SpeakerAcouBase::Setup_SetupsCombo()
{
    const TList* setups = nullptr;
    if (auto* s = dynamic_cast<TKPSystemSingleSpeaker*>(FSpeakerSystem)) {
        if (s->Get_ProtoType() != nullptr) setups = &s->Get_ProtoType()->Get_Setups();
    } else if (auto* c = dynamic_cast<TKPSystemCardioSub*>(FSpeakerSystem)) {
        if (c->Get_ProtoType_Speaker() != nullptr) setups = &c->Get_ProtoType_Speaker()->Get_Setups();
    }
    Fill_SetupsCombo(setups);
}

// Rebuilds FSetupItems and the combo together, so that row i of the combo is always item i of the
// list; the hint and SelectedSetupIDStr rely on this. The list is refreshed even when the page has
// no combo.
void TForm_SpeakerAcouBase::Fill_SetupsCombo(const TList* aSetups)
{
    FSetupItems.clear();
    FillSetupsList(aSetups, FSetupItems);
    if (FCombo_Setups == nullptr) return;
    const bool keep = FIsInternal;
    // Clearing and adding rows emits index changes, the first added row for instance becomes the
    // current one, and these must not be taken for a choice by the user.
    FIsInternal = true;
    FCombo_Setups->clear();
    for (const TKPSetupListItem& it : FSetupItems) FCombo_Setups->addItem(it.Text);
    FIsInternal = keep;
}

void TForm_SpeakerAcouBase::Show_Setup(const QString& aSetupIDStr)
{
    if (FCombo_Setups == nullptr) return;
    const bool keep = FIsInternal;
    FIsInternal = true;
    FCombo_Setups->setCurrentIndex(FSetupItems.empty() ? -1 : FindSetupIndex(FSetupItems, aSetupIDStr));
    FIsInternal = keep;
    // Called directly, since a handler that respects FIsInternal ignored the index change above.
    Update_SetupHint();
}

// The tool tip is replaced only when the legend helper reports success; otherwise the previous
// text remains.
void TForm_SpeakerAcouBase::Update_SetupHint()
{
    if (FCombo_Setups == nullptr) return;
    QString hint;
    if (ShowSelectedSetupLegend(FSetupItems, FCombo_Setups->currentIndex(), hint)) FCombo_Setups->setToolTip(hint);
}

// Without a combo the result is an empty string, which the pages pass on in their Get_Param.
QString TForm_SpeakerAcouBase::SelectedSetupIDStr() const
{
    QString id;
    if (FCombo_Setups != nullptr) SelectedSetupID(FSetupItems, FCombo_Setups->currentIndex(), id);
    return id;
}

// ================================================================ TForm_SpeakerAcouBaseGL

TForm_SpeakerAcouBaseGL::TForm_SpeakerAcouBaseGL(QWidget* aParent)
    : TForm_SpeakerAcouBase(aParent), FOldGLColor_WhiteOnBlack(IsWhiteOnBlackActive)
{
    // previews draw on a light background while the page exists
    IsWhiteOnBlackActive = false;
    Panel_DrawGL = new QWidget(this);
    Panel_DrawGL->setObjectName(QStringLiteral("Panel_DrawGL"));
    Panel_DrawGL->setMinimumSize(320, 320);
    Panel_DrawGL->setAutoFillBackground(true);
    new QVBoxLayout(Panel_DrawGL);
    Panel_DrawGL->layout()->setContentsMargins(0, 0, 0, 0);
    // the view sits in its panel before the window is first shown: a GL view
    // put into a window already on the screen makes the window anew, and the
    // new window is no longer modal
    FForm_DrawGL = std::make_unique<TForm_DrawGL>(Panel_DrawGL, true);
    Panel_DrawGL->layout()->addWidget(FForm_DrawGL.get());
    // Stays hidden until Embed_Preview has given it colours and elements.
    FForm_DrawGL->hide();
}

// The view goes first because it may still refer to the draw element of the preview system. The
// global colour switch is put back last, after everything that draws with it is gone.
TForm_SpeakerAcouBaseGL::~TForm_SpeakerAcouBaseGL()
{
    FForm_DrawGL.reset();
    FSystemForDrawing.reset();
    IsWhiteOnBlackActive = FOldGLColor_WhiteOnBlack;
}

// The base fills the setups first; the page's lists and values follow under the same protection,
// so their handlers can tell loading from typing.
void TForm_SpeakerAcouBaseGL::Set_Param(TKPSystemBase* aSpeakerSystem, TKPVenue* aVenue)
{
    TForm_SpeakerAcouBase::Set_Param(aSpeakerSystem, aVenue);
    const bool keep = FIsInternal;
    FIsInternal = true;
    Setup_Lists();
    Show_Values();
    FIsInternal = keep;
}

// Fills only the configuration text. The other outputs, and the text itself when there is no
// system, keep what the caller put in.
void TForm_SpeakerAcouBaseGL::Get_PrintParameter(QString& aConfigStr, QString&, QString&, QImage*)
{
    if (FSpeakerSystem != nullptr) aConfigStr = FSpeakerSystem->Get_LabelDetailsStr();
}

void TForm_SpeakerAcouBaseGL::Build_PreviewSystem()
{
    // Detaches the old elements before the system that supplies them is deleted on the next line.
    if (FForm_DrawGL != nullptr) FForm_DrawGL->Setup_DrawElements(nullptr);
    FSystemForDrawing.reset();
    if (FSpeakerSystem == nullptr) return;
    // a preview that cannot be built stays empty
    RunPreviewStep([this] {
        std::unique_ptr<TKPSystemBase> p = Create_PreviewSystem();
        if (p == nullptr) return;
        p->AssignItem(*FSpeakerSystem, true);
        p->Set_IsDialog(true);
        // The preview stands at the origin without any rotation of its own, wherever the speaker
        // is in the venue. The record is read and written back so that its remaining fields keep
        // the copied values.
        TKPPosRec pos = p->Get_Position();
        pos.P = T3Vector{};
        pos.A = TAnglesRec{};
        p->Set_Position(pos);
        p->Setup(false);
        // Stored only after all steps have succeeded. A failure on the way leaves the member null,
        // which the other preview methods take as nothing to draw.
        FSystemForDrawing = std::move(p);
    });
}

void TForm_SpeakerAcouBaseGL::Embed_Preview(double aScaleFactor)
{
    if (FForm_DrawGL == nullptr) return;
    // Focus, colours and the setup for speaker forms are done once per page, while the scale, the
    // elements and the view type are set on each call, for example each time the page is shown.
    if (!FPreviewPrepared) {
        FPreviewPrepared = true;
        FForm_DrawGL->setFocusPolicy(Qt::StrongFocus);
        const QPalette pal = Panel_DrawGL->palette();
        FForm_DrawGL->Set_Color(pal.color(QPalette::Window), pal.color(QPalette::WindowText));
        FForm_DrawGL->SetupForSpeakerForms();
    }
    FForm_DrawGL->Set_MaxDimFactor(aScaleFactor);
    TList elements;
    if (FSystemForDrawing != nullptr && FSystemForDrawing->Get_DrawElement() != nullptr)
        elements.Add(FSystemForDrawing->Get_DrawElement());
    // The list is passed even when it is empty, so the view comes up without a speaker instead of
    // keeping old elements.
    FForm_DrawGL->Setup_DrawElements(&elements);
    FForm_DrawGL->Set_VenueViewType(vvt_3D1);
    FForm_DrawGL->show();
}

// Recalculates the existing preview system after a changed value, without building a new one. The
// elements are detached during Setup, and the draw element is asked for again afterwards instead
// of being remembered from before.
void TForm_SpeakerAcouBaseGL::Update_Preview()
{
    if (FForm_DrawGL == nullptr || FSystemForDrawing == nullptr) return;
    FForm_DrawGL->Setup_DrawElements(nullptr);
    if (!RunPreviewStep([this] { FSystemForDrawing->Setup(false); })) return;   // the view stays empty
    TList elements;
    if (FSystemForDrawing->Get_DrawElement() != nullptr) elements.Add(FSystemForDrawing->Get_DrawElement());
    FForm_DrawGL->Setup_DrawElements(&elements);
    FForm_DrawGL->Draw(false);
}

// ================================================================ TForm_SpeakerPageMain

TForm_SpeakerPageMain::TForm_SpeakerPageMain(QWidget* aOwner, std::unique_ptr<TKPSystemBase> aSystem,
                                             bool aIsForPrinter)
    : TForm_SpeakerBase(aOwner, aIsForPrinter)
{
    // The window owns this system for its whole life; the pages only get a pointer to it.
    FSystem = std::move(aSystem);
    Get_Pages()->setTabVisible(2, false);
}

// A null page is allowed and leaves tab 1 without a page widget. Each later use of FAcouForm tests
// for that case.
void TForm_SpeakerPageMain::Set_AcouForm(TForm_SpeakerAcouBase* aPage)
{
    FAcouForm = aPage;
    if (aPage != nullptr) Set_PageWidget(1, aPage);
}

void TForm_SpeakerPageMain::Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups,
                                      TKPVenue* aVenue, const QString& aFilePath_MechPics)
{
    TForm_SpeakerBase::Set_Param(aSystem, aSystems, aGroups, aVenue, aFilePath_MechPics);
    if (FAcouForm == nullptr) return;
    FIsInternal = true;
    // The page edits the window's own system, not the caller's aSystem. Changes thus reach the
    // caller only through Get_Param.
    FAcouForm->Set_Param(FSystem.get(), aVenue);
    FIsInternal = false;
}

// The general tabs are checked first, and the page is asked only when they pass. Visibility is
// noted before the first check, because a page behind another tab has to be brought forward and
// checked again; the second result is not needed, as the answer is already no.
bool TForm_SpeakerPageMain::CanClose_Edits()
{
    if (!TForm_SpeakerBase::CanClose_Edits()) return false;
    if (FAcouForm != nullptr) {
        const bool shown = FAcouForm->isVisible();
        if (FAcouForm->CanClose_Edits()) return true;
        // the page's error shows once it is in front
        if (!shown) {
            Get_Pages()->setCurrentIndex(1);
            FAcouForm->CanClose_Edits();
        }
        return false;
    }
    return true;
}

// The order matters: the page writes its values into FSystem, the base adds those of the other
// tabs, and only then is the finished system copied to the caller. FInGetParam lets Setup_GPS
// overrides tell this run from a mere tab change.
void TForm_SpeakerPageMain::Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups)
{
    FInGetParam = true;
    if (FAcouForm != nullptr) FAcouForm->Get_Param();
    TForm_SpeakerBase::Get_Param(aSystem, aGroups);
    FInGetParam = false;
    aSystem.AssignItem(*FSystem, false);
}

void TForm_SpeakerPageMain::Print(const QRect& aRect, int32_t& aVoff, QPainter& aCanvas)
{
    if (FAcouForm != nullptr) FAcouForm->Print(aRect, aVoff, aCanvas);
}

void TForm_SpeakerPageMain::DialogStreamWriter(TWStreamer& S)
{
    TForm_SpeakerBase::DialogStreamWriter(S);
    S.WriteBegin(FPageBlockVersion);
    if (FAcouForm != nullptr) FAcouForm->DialogStreamWriter(S);
    S.WriteEnd();
}

void TForm_SpeakerPageMain::DialogStreamReader(TWStreamer& S)
{
    TForm_SpeakerBase::DialogStreamReader(S);
    // A window with version 2 that meets a block of version 1 reads nothing for the page, as
    // neither 2 == 1 nor 1 > 1 holds, and ReadEnd closes the block. With a block of version 2 the
    // page is read; a window that stays at version 1 reads it in any case.
    const int32_t v = S.ReadBegin(FPageBlockVersion);
    // an older window block held nothing of the page
    if (FAcouForm != nullptr && (FPageBlockVersion == 1 || v > 1)) FAcouForm->DialogStreamReader(S);
    S.ReadEnd();
}

void TForm_SpeakerPageMain::Reset_GPSModified_Position()
{
    TForm_SpeakerBase::Reset_GPSModified_Position();
    if (FAcouForm != nullptr) FAcouForm->Position_Changed();
}

// The base goes first, then the page refreshes what it derives from the electronics, such as the
// crossover label of the standard speaker page.
void TForm_SpeakerPageMain::Reset_GPSModified_Electronics()
{
    TForm_SpeakerBase::Reset_GPSModified_Electronics();
    if (FAcouForm != nullptr) FAcouForm->Electronics_Changed();
}

// ================================================================ building the pages

QLabel* SpeakerPageHeader(QWidget* aPage, const QString& aText)
{
    auto* l = new QLabel(aText, aPage);
    l->setObjectName(QStringLiteral("Label_Header"));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QComboBox* SpeakerPageSetupsCombo(QWidget* aParent)
{
    auto* c = new QComboBox(aParent);
    c->setObjectName(QStringLiteral("Combo_Setups"));
    c->setMaxVisibleItems(16);
    c->setMinimumWidth(360);
    // The width does not follow the entries, so a long setup name cannot stretch the page; the
    // fixed minimum of 360 pixels applies instead.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// Reverses the sizing chosen in SpeakerPageSetupsCombo, so it has to be called after that one.
void SetupsComboFitsItems(QComboBox* aCombo)
{
    aCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // never narrower than its entries, wider where the row has room
    aCombo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// Hands the new combo and label back through the references. Both are children of the returned
// group, and the combo starts empty until Fill_SetupsCombo runs.
QGroupBox* SpeakerPageSetupsGroup(QWidget* aPage, const QString& aCaption, QComboBox*& aCombo, QLabel*& aXover)
{
    auto* g = new QGroupBox(ResStr(EditorsWidgetsStr::SSetups), aPage);
    auto* l = new QGridLayout(g);
    aCombo = SpeakerPageSetupsCombo(g);
    auto* caption = new QLabel(aCaption, g);
    caption->setBuddy(aCombo);
    aXover = new QLabel(g);
    aXover->setObjectName(QStringLiteral("Label_Xover"));
    l->addWidget(caption, 0, 0);
    l->addWidget(aCombo, 0, 1);
    l->addWidget(aXover, 1, 1);
    return g;
}

// A missing label is accepted, and a missing system clears the text, so callers need no checks of
// their own.
void SpeakerPageShowXover(QLabel* aLabel, const TKPSystemBase* aSystem)
{
    if (aLabel == nullptr) return;
    aLabel->setText(aSystem != nullptr ? XOverStr(aSystem->HasActivePassive(), aSystem->Get_Electronics().IsActiveXOver)
                                       : QString());
}

TKTNEdit* SpeakerPageQuantityEdit(QWidget* aParent, const char* aName, int32_t aMin, int32_t aMax)
{
    auto* e = new TKTNEdit(aParent);
    e->setObjectName(QString::fromLatin1(aName));
    e->SetAA_IsInteger(true);
    e->SetAA_Decimals(0);
    e->Set_Range(aMin, aMax);
    e->SetAA_SpinLinStep(1);
    e->setMinimumWidth(90);
    return e;
}

// ================================================================ TSpeakerRadioGroup

TSpeakerRadioGroup::TSpeakerRadioGroup(const QString& aTitle, int aColumns, QWidget* aParent)
    : QGroupBox(aTitle, aParent), FColumns(std::max(aColumns, 1))
{
    // Rebuild casts the group's layout to a grid without a check, so it must not be replaced by
    // another kind.
    new QGridLayout(this);
}

void TSpeakerRadioGroup::Rebuild()
{
    for (QRadioButton* b : FButtons) delete b;
    FButtons.clear();
    auto* grid = static_cast<QGridLayout*>(layout());
    const int32_t n = FItems.Count();
    // Rounds up, and the buttons run down the columns. Five items in two columns give (5 + 2 - 1)
    // / 2 = 3 rows: items 0 to 2 fill the first column, 3 and 4 the second. FColumns is at least
    // 1, so the division is defined.
    const int rows = (n + FColumns - 1) / FColumns;
    for (int32_t i = 0; i < n; ++i) {
        auto* b = new QRadioButton(FItems.Text(i), this);
        // The name is built from the group's own, which therefore has to be set before Rebuild.
        b->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        grid->addWidget(b, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
        // The signal comes from a click and not from setChecked, so Sync does not call OnClick.
        // The captured index fits the items only until they change, which is why a changed list
        // needs a Rebuild.
        connect(b, &QRadioButton::clicked, this, [this, i] {
            if (FSyncing) return;
            FItems.Set_ItemIndex(i);
            if (OnClick) OnClick();
        });
        b->show();   // also when the group is already on screen
        FButtons.push_back(b);
    }
    Sync();
}

void TSpeakerRadioGroup::Sync()
{
    FSyncing = true;
    const int32_t sel = FItems.Get_ItemIndex();
    for (size_t i = 0; i < FButtons.size(); ++i) {
        FButtons[i]->setEnabled(FItems.Enabled(int32_t(i)));
        // Exclusive radios refuse to be unchecked one by one. Lifting the property lets a
        // selection of -1 clear them all.
        FButtons[i]->setAutoExclusive(false);
        FButtons[i]->setChecked(int32_t(i) == sel);
        FButtons[i]->setAutoExclusive(true);
    }
    FSyncing = false;
}

// Any index outside the list becomes -1, no selection. OnClick is not called, as this is a change
// by code.
void TSpeakerRadioGroup::Set_ItemIndex(int32_t aIndex)
{
    FItems.Set_ItemIndex(aIndex >= 0 && aIndex < FItems.Count() ? aIndex : -1);
    Sync();
}

QRadioButton* TSpeakerRadioGroup::Button(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < int32_t(FButtons.size()) ? FButtons[size_t(aIndex)] : nullptr;
}

void SpeakerPageSetVerticalAngle(TForm_SpeakerBase* aForm, double aAngle, double aHeight, bool aSkipHeight)
{
    if (aForm != nullptr) aForm->Set_VerticalAngle(aAngle, aHeight, aSkipHeight);
}

// Shows an angle set from elsewhere, with the flag raised so that the edits' handlers can tell it
// from typing. With aSkipHeight the height edit keeps its number and aHeight is ignored.
void TForm_SpeakerBase::Set_VerticalAngle(double aAngle, double aHeight, bool aSkipHeight)
{
    const bool keep = FIsInternal;
    FIsInternal = true;
    NEd_a->SetNumber(aAngle);
    if (!aSkipHeight) NEd_z->SetNumber(aHeight);
    FIsInternal = keep;
}
