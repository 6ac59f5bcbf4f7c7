#pragma once

// "Change of units": metres or feet for the program's distances, and whether
// the values already entered are converted. Both programs show it.

#include "KP_Common.h"
#include "W_ProcsWidgets.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TForm_Units : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_Units(QWidget* owner);
    bool DoConvert() const;
    QRadioButton* UnitButton(TKPUnitTypes aUnit) const { return aUnit == kpu_Feet ? FFeet : FMeter; }
    QCheckBox* DoConvertBox() const { return FDoConvert; }
    QLabel* CurrentLabel() const { return FCurrent; }
    QPushButton* OkButton() const { return FOk; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void DialogButtons_ClickOk();

    QRadioButton* FMeter;
    QRadioButton* FFeet;
    QLabel* FCurrent;
    QCheckBox* FDoConvert;
    QPushButton* FOk;
};
