#pragma once

// "SP Point": the position of a side-view sound-pressure point, its
// horizontal distance and height in the display unit; OK takes only two
// numbers ("," read as the decimal point) within the side view's reach.

#include "W_ProcsWidgets.h"
#include "W_Utils.h"

class QLineEdit;

class TForm_SPPoint : public TForm_HelpBase
{
public:
    explicit TForm_SPPoint(QWidget* aOwner);

    void SetParam(const T2Vector& aValue);
    /// The place OK takes, per axis (display units); beyond it OK refuses
    /// with the range (no limits at first).
    void Set_Limits(const TMinMaxRec& aX, const TMinMaxRec& aY);
    /// The position entered; valid after OK.
    T2Vector GetParam() const { return FValue; }
    QLineEdit* Get_NEd_x() const { return NEd_x; }
    QLineEdit* Get_NEd_y() const { return NEd_y; }

    void accept() override;

private:
    QLineEdit *NEd_x = nullptr, *NEd_y = nullptr;
    T2Vector FValue;
    TMinMaxRec FLimits[2] = {{-1e300, 1e300}, {-1e300, 1e300}};
};
