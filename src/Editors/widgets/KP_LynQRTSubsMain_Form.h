#pragma once

// The editor window of a QRT sub cluster: the sub-array page with the
// cluster's arrangement in place of the radiation type (every setting
// applies to all its columns), the delays of the main column, and the QRT
// rigging page on the "Mechanics" tab.

#include "KP_LynSubsMain_Form.h"

class TForm_LynQRTMech;
class TKPProtoLynCluster;
class TKPSystemLynClusterSubs_QRT;

class TForm_LynQRTSubsAcou : public TForm_LynSubsAcou
{
public:
    explicit TForm_LynQRTSubsAcou(QWidget* aParent);

    void Set_Param(TKPSystemLynClusterSubs_QRT* aSystem, TKPVenue* aVenue);
    QComboBox* Get_Combo_ClusterSubsType() const { return Combo_RadType; }

protected:
    void Fill_Choices() override;
    TLynSubsParams Read_Params() const override;
    void Set_Quantity(int32_t aValue) override;
    void Set_Angle(double aValue) override;
    void Set_Group(TLynSteeringGroupTypes aValue) override;
    void Set_FirstChoice(int32_t aValue) override;
    void Set_Setup(const QString& aID) override;
    std::vector<TLynSubsDelayRow> DelayRows() const override;
    TKPDrawGL_ArrayBase* DrawArray() const override;

private:
    TKPSystemLynClusterSubs_QRT* FClusterSystem = nullptr;
};

class TForm_SpeakerLynQRTSubsMain : public TForm_LynPagesBase<TForm_LynQRTSubsAcou, TForm_LynQRTMech>
{
public:
    TForm_SpeakerLynQRTSubsMain(QWidget* aOwner, TKPProtoLynCluster* aProtoType, bool aIsForPrinter);

    void Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups, TKPVenue* aVenue,
                   const QString& aFilePath_MechPics) override;

    // ------------------------------------------------------------ printing
    void Print_Delays(QStringList& aStringList) const override;
    void Print_Mech(TChoiceItems* aStringList1, TChoiceItems* aStringList2, QStringList* aStringList_Settings,
                    QStringList* aStringList_RigAngles, QImage* aPicture) const override;
};

