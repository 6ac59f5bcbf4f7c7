/*
 * Ties an acoustics page and a mechanics page into one editor window, so that a change to the
 * system reaches both. The window's own constructor calls Make_Pages; after that the overrides let
 * the base class act first and then pass the change on to the pages.
 */
#include "KP_SpeakerPages_Form.h"

#include "KP_ColumnArrayMech_Form.h"
#include "KP_KdArrayMain_Form.h"
#include "KP_LynArrayMain_Form.h"
#include "KP_LynMech_Form.h"
#include "KP_LynQRTMain_Form.h"
#include "KP_LynQRTMech_Form.h"
#include "KP_LynQRTSubsMain_Form.h"
#include "KP_LynSubsMain_Form.h"
#include "KP_WxmArrayMain_Form.h"

// FAcou and FMech are null until this has run, and the overrides below use them unchecked, so a
// window calls it while it is being constructed.
template <class TAcou, class TMech>
void TForm_SpeakerPagesBase<TAcou, TMech>::Make_Pages()
{
    FAcou = new TAcou(this);
    Set_PageWidget(1, FAcou);
    FMech = new TMech(this);
    Set_PageWidget(2, FMech);
    FMech->Set_TabSheet(Get_Pages(), 2);
}

template <class TAcou, class TMech>
void TForm_SpeakerPagesBase<TAcou, TMech>::Reset_GPSModified_Electronics()
{
    TForm_SpeakerBase::Reset_GPSModified_Electronics();
    FAcou->Electronics_Changed();
}

template <class TAcou, class TMech>
void TForm_SpeakerPagesBase<TAcou, TMech>::Reset_GPSModified_Position()
{
    TForm_SpeakerBase::Reset_GPSModified_Position();
    FAcou->Position_Changed();
    FMech->Setup_Mech();
}

template <class TAcou, class TMech>
void TForm_SpeakerPagesBase<TAcou, TMech>::Set_GPSModified_Position(bool aValue)
{
    TForm_SpeakerBase::Set_GPSModified_Position(aValue);
    // Only setting the flag tells the mechanics page; clearing it is left to the base class.
    if (aValue) FMech->PositionHasChanged();
}

// The header declares these same pairs extern and the member bodies exist only here, so a new pair
// needs a line in both places, or linking fails.
template class TForm_SpeakerPagesBase<TForm_LynArrayAcou, TForm_LynMech>;
template class TForm_SpeakerPagesBase<TForm_LynSubsAcou, TForm_LynMech>;
template class TForm_SpeakerPagesBase<TForm_LynQRTAcou, TForm_LynQRTMech>;
template class TForm_SpeakerPagesBase<TForm_LynQRTSubsAcou, TForm_LynQRTMech>;
template class TForm_SpeakerPagesBase<TForm_KdArrayAcou, TForm_KdArrayMech>;
template class TForm_SpeakerPagesBase<TForm_WxmAcou, TForm_WxmMech>;
