#include "KP_LynPages_Form.h"

#include "KP_LynMech_Form.h"
#include "KP_LynQRTMain_Form.h"
#include "KP_LynQRTMech_Form.h"
#include "KP_LynQRTSubsMain_Form.h"
#include "KP_LynSubsMain_Form.h"
#include "KP_System_Base.h"

template <class TAcou, class TMech>
bool TForm_LynPagesBase<TAcou, TMech>::CanClose_Edits()
{
    return TForm_SpeakerBase::CanClose_Edits() && FAcou->CanClose_Edits() && FMech->CanClose_Edits();
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups)
{
    FAcou->Get_Param();
    FMech->Get_Param();
    TForm_SpeakerBase::Get_Param(aSystem, aGroups);
    aSystem.AssignItem(*FSystem, false);
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::PageControl_Change(int aIndex)
{
    // an edit typed just before the tab change is not lost
    if (!FIsInternal) FAcou->Apply_PendingEdit();
    TForm_SpeakerBase::PageControl_Change(aIndex);
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::Reset_GPSModified_Electronics()
{
    TForm_SpeakerBase::Reset_GPSModified_Electronics();
    FAcou->Electronics_Changed();
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::Reset_GPSModified_Position()
{
    TForm_SpeakerBase::Reset_GPSModified_Position();
    FAcou->Position_Changed();
    FMech->Setup_Mech();
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::Set_GPSModified_Position(bool aValue)
{
    TForm_SpeakerBase::Set_GPSModified_Position(aValue);
    if (aValue) FMech->PositionHasChanged();
}

template class TForm_LynPagesBase<TForm_LynSubsAcou, TForm_LynMech>;
template class TForm_LynPagesBase<TForm_LynQRTAcou, TForm_LynQRTMech>;
template class TForm_LynPagesBase<TForm_LynQRTSubsAcou, TForm_LynQRTMech>;
