/*
 * A modal dialog for choosing metres or feet, and the function that runs it and applies the
 * choice. The constructor presets the buttons from the current unit system;
 * ShowRoomcastUnitsDialog reads them back after OK and changes the global UnitType itself.
 */
#include "Roomcast_Units_Form.h"

#include "KP_Common.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_RoomcastUnits::TForm_RoomcastUnits(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(QStringLiteral("Change of units"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Specification of distance values can be \ndone in meter or in feet."), this));
    auto* group = new QGroupBox(QStringLiteral("Distance in units"), this);
    auto* gl = new QVBoxLayout(group);
    FMeter = new QRadioButton(QStringLiteral("Meter"), group);
    FFeet = new QRadioButton(QStringLiteral("Feet"), group);
    gl->addWidget(FMeter);
    gl->addWidget(FFeet);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("Current units: ") + LengthUnitName(false), this));
    FDoConvert = new QCheckBox(QStringLiteral("&Do convert"), this);
    FDoConvert->setChecked(true);
    layout->addWidget(FDoConvert);
    (IsImperialUnits() ? FFeet : FMeter)->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool ShowRoomcastUnitsDialog(QWidget* aOwner, bool& aConvert)
{
    TForm_RoomcastUnits form(aOwner);
    if (form.exec() != QDialog::Accepted) return false;
    const TKPUnitTypes chosen = form.FeetButton()->isChecked() ? kpu_Feet : kpu_Meter;
    // Confirming the unit already in use counts as no change, like Cancel: the result is false and
    // aConvert keeps the caller's value.
    if (chosen == UnitType) return false;
    // The new unit is in force before the function returns, so a caller that converts values must
    // work from the old unit to the one now set.
    UnitType = chosen;
    aConvert = form.DoConvertBox()->isChecked();
    return true;
}
