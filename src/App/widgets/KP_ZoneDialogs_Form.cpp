/*
 * Builds the widgets of the zone dialogs and turns what the user picked or typed into the answer
 * the caller reads. The two choosers fill their rows from a TKPGroupStrs and use that same record
 * to convert between a row and a zone, so record and rows must be filled together. The number
 * dialogs share one base: derived constructors pass caption, unit, step and question, and override
 * EquivText for the line below the edit. Callers set the parameters first, run the dialog, and
 * read Get_Param only when it was accepted.
 */
#include "KP_ZoneDialogs_Form.h"

#include "KP_Common.h"
#include "KP_System_Base.h"
#include "KP_ZoneDialogs_ResStr.h"
#include "WI_CtrlsWidgets.h"
#include "W_ProcsForms.h"
#include "XG_Annot_Ctrls.h"
#include "W_Strings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpZoneDialogs = 5131;

/// OK, Cancel and Help below a dialog's controls.
QDialogButtonBox* OkCancelHelp(QDialog& aDialog)
{
    auto* box = new QDialogButtonBox(&aDialog);
    box->addButton(QDialogButtonBox::Ok);
    box->addButton(QDialogButtonBox::Cancel);
    QPushButton* help = box->addButton(QDialogButtonBox::Help);
    QObject::connect(box, &QDialogButtonBox::accepted, &aDialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &aDialog, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, &aDialog, [] { ShowPrgHelp(4); });
    return box;
}

} // namespace

TForm_EditGroups::TForm_EditGroups(QWidget* aOwner, const TKPGroupSpeakersList& aZones)
    : TForm_HelpBase(aOwner), FZones(aZones)
{
    setObjectName(QStringLiteral("Form_EditGroups"));
    setWindowTitle(ResStr(ZoneDialogsStr::SEditGroupsCaption));
    Set_HelpContext(HelpZoneDialogs);
    auto* layout = new QGridLayout(this);
    auto* label = new QLabel(ResStr(ZoneDialogsStr::SEditGroupsZone), this);
    FCombo = new QComboBox(this);
    FCombo->setObjectName(QStringLiteral("ComboBox_Groups"));
    FCombo->setMinimumWidth(200);
    label->setBuddy(FCombo);
    // FStrs stays a member because Set_Param and Get_Param later translate combo rows through it;
    // refilling either one alone would make a row point to the wrong zone.
    FZones.Fill_GroupStrs(FStrs);
    FCombo->addItems(FStrs.Strs);
    // Qt selects the first item when entries are added to an empty combo, so the selection is
    // cleared to show no choice until Set_Param.
    FCombo->setCurrentIndex(-1);
    layout->addWidget(label, 0, 0);
    layout->addWidget(FCombo, 0, 1);
    layout->addWidget(OkCancelHelp(*this), 1, 0, 1, 2);
}

void TForm_EditGroups::Set_Param(int64_t aZoneID) { FCombo->setCurrentIndex(FZones.GroupComboIndexOf(aZoneID, FStrs)); }

int64_t TForm_EditGroups::Get_Param() const { return FZones.GroupIDOfComboIndex(FCombo->currentIndex(), FStrs); }

// ================================================================ "Select"

TForm_SelZone::TForm_SelZone(QWidget* aOwner) : TForm_HelpBase(aOwner, Qt::Tool)
{
    setObjectName(QStringLiteral("Form_SelZone"));
    setWindowTitle(ResStr(ZoneDialogsStr::SSelZoneCaption));
    Set_HelpContext(HelpZoneDialogs);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ResStr(ZoneDialogsStr::SSelZoneLabel), this));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("ListBox_Zones"));
    layout->addWidget(FList);
    layout->addWidget(OkCancelHelp(*this));
    // A double click on an entry answers like OK; the click has already made that entry the
    // current row that Get_Param reads.
    connect(FList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    resize(240, 260);
    move(364, 303);
}

// Keeps a pointer to aZones, not a copy, so the list must outlive every later Get_Param. The rows
// are rebuilt on each call, which lets one dialog be used again after the zones changed.
void TForm_SelZone::Set_Param(const TKPGroupSpeakersList& aZones, const TKPSystemBase& aSystem)
{
    FZones = &aZones;
    FStrs.Clear();
    aZones.Fill_GroupStrs(FStrs);
    FList->clear();
    FList->addItems(FStrs.Strs);
    const TELIDObj* id = aSystem.Get_GroupID();
    // A system without a group identifier gives row -1, which leaves the list without a current
    // row.
    FList->setCurrentRow(id ? aZones.GroupComboIndexOf(id->ID, FStrs) : -1);
}

// Null before the first Set_Param; afterwards the current row is looked up in the list and strings
// of the latest call.
TKPGroupSpeakers* TForm_SelZone::Get_Param() const
{
    return FZones ? FZones->GroupOfComboIndex(FList->currentRow(), FStrs) : nullptr;
}

// ================================================================ "Color"

TForm_EditColor::TForm_EditColor(QWidget* aOwner) : TForm_HelpBase(aOwner, Qt::Tool)
{
    setObjectName(QStringLiteral("Form_EditColor"));
    setWindowTitle(ResStr(ZoneDialogsStr::SColorCaption));
    Set_HelpContext(HelpZoneDialogs);
    auto* layout = new QVBoxLayout(this);
    FColorBox = new TAnnotColorBox(this);
    FColorBox->setObjectName(QStringLiteral("ColorBox"));
    FColorBox->setMaxVisibleItems(18);
    // The entry for clNone has to exist before SetColor selects it as the starting choice.
    FColorBox->SetDefaultColor(ResStr(ZoneDialogsStr::SColorNone), clNone);
    FColorBox->SetColor(clNone);
    layout->addWidget(FColorBox);
    layout->addWidget(OkCancelHelp(*this));
}

void TForm_EditColor::Set_Param(uint32_t aColor) { FColorBox->SetColor(aColor); }

uint32_t TForm_EditColor::Get_Param() const { return FColorBox->Color(); }

// ================================================================ the value dialogs

TForm_EditZoneValue::TForm_EditZoneValue(QWidget* aOwner, const QString& aCaption, const QString& aUnit, double aStep,
                                         const char* aReplaceQuestion, bool aWithEquiv)
    : TForm_HelpBase(aOwner, Qt::Tool), FReplaceQuestion(aReplaceQuestion)
{
    setWindowTitle(aCaption);
    Set_HelpContext(HelpZoneDialogs);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(ResStr(ZoneDialogsStr::SApplyToZone), this), 0, 0, 1, 2);
    FEdit = new TKTNEdit(this);
    FEdit->setObjectName(QStringLiteral("NEd_Value"));
    // The upper limit is derived from the other arguments: step 0.5 without an equivalence line
    // (attenuation) gives 200, while delay time (0.5 with the line) and delay distance (0.1) get
    // 1e15. A new dialog with step 0.5 and no such line would inherit the limit of 200.
    FEdit->Set_Range(0, aStep == 0.5 && !aWithEquiv ? 200 : 1e15);
    FEdit->SetAA_Decimals(2);
    FEdit->SetAA_BlankAsZero(true);
    FEdit->SetAA_SpinLinStep(aStep);
    FEdit->setMinimumWidth(120);
    layout->addWidget(FEdit, 1, 0);
    layout->addWidget(new QLabel(aUnit, this), 1, 1);
    FEquiv = new QLabel(this);
    FEquiv->setObjectName(QStringLiteral("Label_Equiv"));
    FEquiv->setVisible(aWithEquiv);
    layout->addWidget(FEquiv, 2, 0, 1, 2);
    layout->addWidget(OkCancelHelp(*this), 3, 0, 1, 2);
    connect(FEdit, &QLineEdit::textChanged, this, [this] { UpdateEquiv(); });
}

// The first equivalence text is made here, not in the constructor: there the virtual EquivText
// would still resolve to the base version, and an untouched empty edit sends no textChanged.
void TForm_EditZoneValue::showEvent(QShowEvent* e)
{
    UpdateEquiv();
    TForm_HelpBase::showEvent(e);
}

// Text that does not parse as a number clears the line, so no equivalence of an earlier value
// stays visible while typing.
void TForm_EditZoneValue::UpdateEquiv()
{
    double v = 0;
    FEquiv->setText(TryStrToZahl(FEdit->text().trimmed(), v) ? EquivText(v) : QString());
}

// Reads the text directly, without the range check; that check is made by GetNumber in accept, so
// the result is within the limits only after OK.
double TForm_EditZoneValue::Get_Param() const
{
    double v = 0;
    return FEdit->text().trimmed().isEmpty() || !TryStrToZahl(FEdit->text().trimmed(), v) ? 0 : v;
}

// The question about differing values comes first, then the check of the number. A refusal or a
// number that GetNumber rejects returns before the base accept, and the dialog stays open with its
// text.
void TForm_EditZoneValue::accept()
{
    if (FValuesAreDifferent && !MsgDlgConfirm(ResStr(FReplaceQuestion))) return;
    double v = 0;
    if (!FEdit->GetNumber(v, false)) return;   // the edit says why
    TForm_HelpBase::accept();
}

TForm_EditGain::TForm_EditGain(QWidget* aOwner)
    : TForm_EditZoneValue(aOwner, ResStr(ZoneDialogsStr::SGainCaption), ResStr(ZoneDialogsStr::SUnitDB), 0.5,
                          ZoneDialogsStr::SReplaceGains, false)
{
    setObjectName(QStringLiteral("Form_EditGain"));
}

TForm_EditDelayTime::TForm_EditDelayTime(QWidget* aOwner)
    : TForm_EditZoneValue(aOwner, ResStr(ZoneDialogsStr::SDelayTimeCaption), ResStr(ZoneDialogsStr::SUnitMs), 0.5,
                          ZoneDialogsStr::SReplaceDelays, true)
{
    setObjectName(QStringLiteral("Form_EditDelayTime"));
}

QString TForm_EditDelayTime::EquivText(double aValue) const
{
    // The edit holds milliseconds and the conversion takes seconds, so 20 ms goes in as 0.02; the
    // first argument 0 asks for the distance belonging to a time.
    return ResStr(ZoneDialogsStr::SEquivDistance) + ZahlToStrFixed(DelayTimeDistance(0, aValue / 1000), 2) +
           QLatin1Char(' ') + LengthUnitSymbol(false);
}

TForm_EditDelayDistance::TForm_EditDelayDistance(QWidget* aOwner)
    : TForm_EditZoneValue(aOwner, ResStr(ZoneDialogsStr::SDelayDistanceCaption), LengthUnitName(false), 0.1,
                          ZoneDialogsStr::SReplaceDelays, true)
{
    setObjectName(QStringLiteral("Form_EditDelayDistance"));
}

QString TForm_EditDelayDistance::EquivText(double aValue) const
{
    // The reverse direction, chosen by the first argument 1: the result is in seconds and is
    // multiplied by 1000, so 0.02 is shown as 20 ms.
    return ResStr(ZoneDialogsStr::SEquivDelay) + ZahlToStrFixed(DelayTimeDistance(1, aValue) * 1000, 2) +
           QStringLiteral(" ms");
}

// ================================================================ two choices

TForm_EditCheckbox::TForm_EditCheckbox(QWidget* aOwner) : TForm_HelpBase(aOwner, Qt::Tool)
{
    setObjectName(QStringLiteral("Form_EditCheckbox"));
    Set_HelpContext(HelpZoneDialogs);
    auto* layout = new QHBoxLayout(this);
    FCheck = new QPushButton(ResStr(ZoneDialogsStr::SCheck), this);
    FCheck->setObjectName(QStringLiteral("Button_Check"));
    FUncheck = new QPushButton(ResStr(ZoneDialogsStr::SUncheck), this);
    FUncheck->setObjectName(QStringLiteral("Button_Uncheck"));
    auto* esc = new QPushButton(ResStr(ZoneDialogsStr::SEsc), this);
    for (QPushButton* b : {FCheck, FUncheck, esc}) {
        // Without auto-default the dialog has no default button that Enter could trigger from
        // elsewhere, which matters because each button closes it with a different answer.
        b->setAutoDefault(false);
        layout->addWidget(b);
    }
    connect(FCheck, &QPushButton::clicked, this, [this] {
        // The answer is stored before accept, since the caller may read it as soon as the dialog
        // closes.
        FChecked = true;
        accept();
    });
    connect(FUncheck, &QPushButton::clicked, this, [this] {
        FChecked = false;
        accept();
    });
    // Leaves FChecked untouched, so Get_Param alone cannot tell a cancelled dialog from the second
    // button; the dialog's result must be tested first.
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_EditCheckbox::Set_Param(const QString& aCaption, const QString& aCheck, const QString& aUncheck)
{
    setWindowTitle(aCaption);
    FCheck->setText(aCheck);
    FUncheck->setText(aUncheck);
}
