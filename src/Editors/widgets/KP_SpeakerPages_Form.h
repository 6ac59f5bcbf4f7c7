#pragma once

// The editor windows that pair an acoustics page with a mechanics page:
// the two pages and what they do alike when the electronics or the
// position of the system change on the "GPS" page.

#include "KP_SpeakerBase_Form.h"

template <class TAcou, class TMech>
class TForm_SpeakerPagesBase : public TForm_SpeakerBase
{
public:
    using TForm_SpeakerBase::TForm_SpeakerBase;

    TAcou* Get_Acou() const { return FAcou; }
    TMech* Get_Mech() const { return FMech; }

protected:
    /// The acoustics page made as tab 1, then the mechanics page as tab 2,
    /// which learns its tab.
    void Make_Pages();
    void Reset_GPSModified_Electronics() override;
    void Reset_GPSModified_Position() override;
    void Set_GPSModified_Position(bool aValue) override;

    TAcou* FAcou = nullptr;
    TMech* FMech = nullptr;
};

class TForm_LynArrayAcou;
class TForm_LynSubsAcou;
class TForm_LynQRTAcou;
class TForm_LynQRTSubsAcou;
class TForm_LynMech;
class TForm_LynQRTMech;
class TForm_KdArrayAcou;
class TForm_KdArrayMech;
class TForm_WxmAcou;
class TForm_WxmMech;

extern template class TForm_SpeakerPagesBase<TForm_LynArrayAcou, TForm_LynMech>;
extern template class TForm_SpeakerPagesBase<TForm_LynSubsAcou, TForm_LynMech>;
extern template class TForm_SpeakerPagesBase<TForm_LynQRTAcou, TForm_LynQRTMech>;
extern template class TForm_SpeakerPagesBase<TForm_LynQRTSubsAcou, TForm_LynQRTMech>;
extern template class TForm_SpeakerPagesBase<TForm_KdArrayAcou, TForm_KdArrayMech>;
extern template class TForm_SpeakerPagesBase<TForm_WxmAcou, TForm_WxmMech>;
