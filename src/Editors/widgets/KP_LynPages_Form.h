#pragma once

// The editor windows of the line-array kinds that pair an acoustics page
// with a rigging page: what they do alike with the two pages when the
// window checks its edits, takes its values back or changes tab.

#include "KP_SpeakerPages_Form.h"

template <class TAcou, class TMech>
class TForm_LynPagesBase : public TForm_SpeakerPagesBase<TAcou, TMech>
{
public:
    using TForm_SpeakerPagesBase<TAcou, TMech>::TForm_SpeakerPagesBase;

    void Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups) override;
    bool CanClose_Edits() override;

    /// For the report: the level quantity's text, the side view, and the
    /// level graph with its legends, each drawn inside its place.
    QString SPTypeStr() const override;
    void Print_SideView(const TIntRect& aRect, int32_t aVoff, QPainter& aCanvas) override;
    void Print_SideViewSP(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff, int32_t aLineHeight,
                          QPainter& aCanvas) override;

protected:
    void PageControl_Change(int aIndex) override;
};

extern template class TForm_LynPagesBase<TForm_LynSubsAcou, TForm_LynMech>;
extern template class TForm_LynPagesBase<TForm_LynQRTAcou, TForm_LynQRTMech>;
extern template class TForm_LynPagesBase<TForm_LynQRTSubsAcou, TForm_LynQRTMech>;
