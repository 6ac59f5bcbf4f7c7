#pragma once

// The editor windows of the line-array kinds that pair an acoustics page
// with a rigging page: what they do alike with the two pages when the
// window checks its edits, takes its values back, changes tab or sees
// the electronics or the position change.

#include "KP_SpeakerBase_Form.h"

template <class TAcou, class TMech>
class TForm_LynPagesBase : public TForm_SpeakerBase
{
public:
    using TForm_SpeakerBase::TForm_SpeakerBase;

    void Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups) override;
    bool CanClose_Edits() override;
    TAcou* Get_Acou() const { return FAcou; }
    TMech* Get_Mech() const { return FMech; }

protected:
    void PageControl_Change(int aIndex) override;
    void Reset_GPSModified_Electronics() override;
    void Reset_GPSModified_Position() override;
    void Set_GPSModified_Position(bool aValue) override;

    TAcou* FAcou = nullptr;
    TMech* FMech = nullptr;
};

class TForm_LynSubsAcou;
class TForm_LynQRTAcou;
class TForm_LynQRTSubsAcou;
class TForm_LynMech;
class TForm_LynQRTMech;

extern template class TForm_LynPagesBase<TForm_LynSubsAcou, TForm_LynMech>;
extern template class TForm_LynPagesBase<TForm_LynQRTAcou, TForm_LynQRTMech>;
extern template class TForm_LynPagesBase<TForm_LynQRTSubsAcou, TForm_LynQRTMech>;
