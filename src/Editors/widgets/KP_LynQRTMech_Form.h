#pragma once

// The "Mechanics" page of the QRT cluster editors: the line arrays' page
// with the QRT settings grid and the one QRT calculator, for clusters with
// full-range cabinets or of R118 subs only. Before each calculation the
// cluster's settings are normalised by the rigging rules, and the picture
// of the rigging mode is shown.

#include "KP_LynMech_Form.h"

#include "KP_QRTMech_Grid.h"

class QLabel;
class TKPSystemLynClusterBase_QRT;

class TForm_LynQRTMech : public TForm_LynMech
{
public:
    explicit TForm_LynQRTMech(QWidget* aOwner);

    void Set_Param(TKPSystemLynClusterBase_QRT* aSystem, const QString& aFilePath_MechPics);
    void Get_Param() override;
    void Setup_Mech() override;
    bool Grid_CanEdit(int32_t aRow) const override;
    TLynMechEditor Grid_Editor(int32_t aRow) const override;
    void Grid_ComboChange(int32_t aRow, const QString& aText) override;

    /// The bumper mode and configuration, shown while the rigging debug output is on.
    QLabel* Get_Label_Mode() const { return Label_Mode; }

private:
    TQRTGridKind Kind() const;
    void CalcQRTMech(bool aSubOnly);

    TKPSystemLynClusterBase_QRT* FQRTClusterSystem = nullptr;
    QLabel* Label_Mode = nullptr;
};
