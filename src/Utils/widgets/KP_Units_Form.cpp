/*
 * A dialog to choose meters or feet as the length unit, with a check box for converting. The
 * constructor builds the controls, showEvent loads the current unit into them, and OK hands the
 * choice to ApplyUnitChoice, whose answer decides the dialog result. The check box takes no part
 * in that and is read separately through DoConvert.
 */
#include "KP_Units_Form.h"

#include "KP_Units_ResStr.h"
#include "KP_Utils.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

/// A text with its "\r" line breaks as a label shows them.
QString UnitsText(const char* aText)
{
    QString s = ResStr(aText);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

TForm_Units::TForm_Units(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(UnitsDlgStr::SUnitsCaption));
    Set_HelpContext(3520);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UnitsText(UnitsDlgStr::SUnitsText), this));
    auto* group = new QGroupBox(ResStr(UnitsDlgStr::SUnitsGroup), this);
    auto* groupLayout = new QVBoxLayout(group);
    // Both buttons share the group box as parent, so checking one unchecks the other and OK needs
    // to test only FFeet.
    FMeter = new QRadioButton(ResStr(UnitsDlgStr::SUnitsMeter), group);
    FFeet = new QRadioButton(ResStr(UnitsDlgStr::SUnitsFeet), group);
    groupLayout->addWidget(FMeter);
    groupLayout->addWidget(FFeet);
    layout->addWidget(group);
    FCurrent = new QLabel(this);
    layout->addWidget(FCurrent);
    FDoConvert = new QCheckBox(ResStr(UnitsDlgStr::SUnitsDoConvert), this);
    FDoConvert->setChecked(true);
    layout->addWidget(FDoConvert);
    layout->addWidget(new QLabel(UnitsText(UnitsDlgStr::SUnitsDoConvertText), this));
    auto* buttons = new QDialogButtonBox(this);
    FOk = buttons->addButton(ResStr(UnitsDlgStr::SOk), QDialogButtonBox::AcceptRole);
    FOk->setDefault(true);
    buttons->addButton(ResStr(UnitsDlgStr::SCancel), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(ResStr(UnitsDlgStr::SHelp), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, [] { ShowPrgHelp(4); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Not connected to accept directly, because the unit must be applied before the result is
    // known.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { DialogButtons_ClickOk(); });
    layout->addWidget(buttons);
}

void TForm_Units::showEvent(QShowEvent* e)
{
    // Done at showing, not in the constructor, so a choice left from a cancelled showing is
    // replaced by the unit in force. FDoConvert keeps its last state.
    UnitButton(UnitType)->setChecked(true);
    FCurrent->setText(ResStr(UnitsDlgStr::SUnitsCurrent) + LengthUnitName(false));
    TForm_HelpBase::showEvent(e);
}

bool TForm_Units::DoConvert() const { return FDoConvert->isChecked(); }

// Accepted means that the unit was changed, not merely that OK was pressed.
void TForm_Units::DialogButtons_ClickOk()
{
    // an unchanged unit closes as a cancel does
    if (ApplyUnitChoice(FFeet->isChecked() ? kpu_Feet : kpu_Meter))
        accept();
    else
        reject();
}
