/*
 * Passes the window-level requests of the line-array editors on to their acoustics and rigging
 * pages. Questions about closing, the taking back of values and the dialog state involve the
 * speaker base and both pages, while the report's side views and level texts come from the
 * acoustics page alone. Edits collect in the window's FSystem and reach the caller's system only
 * in Get_Param. The template bodies stand here and not in the header, so a new pair of pages needs
 * its own instantiation at the end.
 */
#include "KP_LynPages_Form.h"

#include "KP_LynArrayMain_Form.h"
#include "KP_LynMech_Form.h"
#include "KP_LynQRTMain_Form.h"
#include "KP_LynQRTMech_Form.h"
#include "KP_LynQRTSubsMain_Form.h"
#include "KP_LynSubsMain_Form.h"
#include "KP_SideView_Contour.h"
#include "KP_System_Base.h"
#include "KP_Common.h"
#include "W_Stream.h"
#include "XG_Graph_Curves.h"

#include <QComboBox>

template <class TAcou, class TMech>
bool TForm_LynPagesBase<TAcou, TMech>::CanClose_Edits()
{
    return TForm_SpeakerBase::CanClose_Edits() && this->FAcou->CanClose_Edits() && this->FMech->CanClose_Edits();
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups)
{
    // Both pages hand over their values before FSystem is copied into aSystem; copied earlier,
    // aSystem would miss them.
    this->FAcou->Get_Param();
    this->FMech->Get_Param();
    TForm_SpeakerBase::Get_Param(aSystem, aGroups);
    aSystem.AssignItem(*this->FSystem, false);
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::PageControl_Change(int aIndex)
{
    // an edit typed just before the tab change is not lost
    if (!this->FIsInternal) this->FAcou->Apply_PendingEdit();
    TForm_SpeakerBase::PageControl_Change(aIndex);
}

template <class TAcou, class TMech>
QString TForm_LynPagesBase<TAcou, TMech>::SPTypeStr() const
{
    return this->FAcou->Get_Combo_SPType()->currentText();
}

template <class TAcou, class TMech>
bool TForm_LynPagesBase<TAcou, TMech>::ShowSPPoints() const
{
    return this->FAcou->ShowSPPoints();
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::Print_SideView(const TIntRect& aRect, int32_t aVoff, QPainter& aCanvas)
{
    this->FAcou->Print_SideView(aRect, aVoff, aCanvas);
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::Print_SideViewSP(const TIntRect& aGraphRect, const TIntRect& aLegRect,
                                                         int32_t aVoff, int32_t aLineHeight, QPainter& aCanvas)
{
    this->FAcou->Print_SideViewSP(aGraphRect, aLegRect, aVoff, aLineHeight, aCanvas);
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::Print_SideViewSPPoint(const TIntRect& aGraphRect, const TIntRect& aLegRect,
                                                              int32_t aVoff, int32_t aLineHeight, QPainter& aCanvas)
{
    this->FAcou->Print_SideViewSPPoint(aGraphRect, aLegRect, aVoff, aLineHeight, aCanvas);
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::DialogStreamWriter(TWStreamer& S)
{
    TForm_SpeakerBase::DialogStreamWriter(S);
    S.WriteBegin(FPagesStateVersion);
    this->FAcou->DialogStreamWriter(S);
    this->FMech->DialogStreamWriter(S);
    S.WriteEnd();
}

template <class TAcou, class TMech>
void TForm_LynPagesBase<TAcou, TMech>::DialogStreamReader(TWStreamer& S)
{
    TForm_SpeakerBase::DialogStreamReader(S);
    const int32_t v = S.ReadBegin(FPagesStateVersion);
    this->FAcou->DialogStreamReader(S);
    // A block older than FMechStateSince has no mechanics part. In a window that sets it to 2, a
    // version 1 block ends after the acoustics state, and reading on would run past its content.
    if (v >= FMechStateSince) this->FMech->DialogStreamReader(S);
    S.ReadEnd();
    // The conversion needs the old unit as its source, so FUnitType takes the current one only
    // afterwards.
    if (this->FUnitType != UnitType) this->FAcou->Get_SPPointsPanel()->Convert_Units(UnitType, this->FUnitType);
    this->FUnitType = UnitType;
}

template class TForm_LynPagesBase<TForm_LynArrayAcou, TForm_LynMech>;
template class TForm_LynPagesBase<TForm_LynSubsAcou, TForm_LynMech>;
template class TForm_LynPagesBase<TForm_LynQRTAcou, TForm_LynQRTMech>;
template class TForm_LynPagesBase<TForm_LynQRTSubsAcou, TForm_LynQRTMech>;
