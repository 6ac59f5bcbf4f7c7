#pragma once

// The companion's "Change of units": metres or feet, and whether the typed
// room is converted.

#include "W_ProcsWidgets.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

class TForm_RoomcastUnits : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_RoomcastUnits(QWidget* owner);
    QRadioButton* FeetButton() const { return FFeet; }
    QRadioButton* MeterButton() const { return FMeter; }
    QCheckBox* DoConvertBox() const { return FDoConvert; }

private:
    QRadioButton* FMeter;
    QRadioButton* FFeet;
    QCheckBox* FDoConvert;
};

/// Shows the dialog; true when the user picked the other unit (the current
/// unit system is then changed) and aConvert says whether to convert.
bool ShowRoomcastUnitsDialog(QWidget* aOwner, bool& aConvert);
