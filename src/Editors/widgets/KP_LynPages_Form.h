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

    /// For the report: the level quantity's text, the side view with its
    /// microphones, the level graph and, when the side view shows its
    /// microphones, their spectrum graph, each with its legends inside its place.
    QString SPTypeStr() const override;
    bool ShowSPPoints() const override;
    void Print_SideView(const TIntRect& aRect, int32_t aVoff, QPainter& aCanvas) override;
    void Print_SideViewSP(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff, int32_t aLineHeight,
                          QPainter& aCanvas) override;
    void Print_SideViewSPPoint(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                               int32_t aLineHeight, QPainter& aCanvas) override;

protected:
    void PageControl_Change(int aIndex) override;
    /// The dialog state of both pages in one block of version
    /// FPagesStateVersion; the mechanics page's part is read from version
    /// FMechStateSince on. Point positions stored in another unit system
    /// are shown in the current one.
    void DialogStreamWriter(TWStreamer& S) override;
    void DialogStreamReader(TWStreamer& S) override;

    int32_t FPagesStateVersion = 1;
    int32_t FMechStateSince = 1;
};

class TForm_LynArrayAcou;

extern template class TForm_LynPagesBase<TForm_LynArrayAcou, TForm_LynMech>;
extern template class TForm_LynPagesBase<TForm_LynSubsAcou, TForm_LynMech>;
extern template class TForm_LynPagesBase<TForm_LynQRTAcou, TForm_LynQRTMech>;
extern template class TForm_LynPagesBase<TForm_LynQRTSubsAcou, TForm_LynQRTMech>;
