#pragma once

// The draw element of a system that is a row of cabinets (line arrays, sub
// arrays, wedge and column arrays, cardioid subs, the single speaker as an
// array of one): it owns the drawn cabinets in array order (index 0 the top
// or first), answers the view's queries from them, draws them under one pick
// name and gives the side view of the array. The kinds fill the list in
// their set-up (Clear first) and add the laser ray, the rig angles and the
// vertical radiation vectors of their family.

#include "HW_Utils.h"
#include "KP_DrawGL_Element.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "W_Procs.h"

#include <cstdint>
#include <memory>

class TKPDrawGL_ArrayBase : public TKPDrawElement
{
public:
    /// The base element (a pick name in the system range) with no cabinets.
    explicit TKPDrawGL_ArrayBase(TObject* aHostingBaseItem);
    ~TKPDrawGL_ArrayBase() override;

    /// All 100 angles 0 here.
    virtual void Get_RigAngles(TLynRigAngleArr& aRAs) const;

    /// Empties and frees the cabinet list (the infinite-laser flag stays).
    void Clear() override;
    void Reset_RadBeamParams() override;
    double Get_MaxDistance() const override;
    double Get_MaxDistance_Horiz() const override;
    double Get_MaxDistance_Vert() const override;
    /// The mean of the cabinets' centres.
    T3Vector Get_CenterPoint() const override;
    /// The highest top point above height 0 (the first on a tie); else null.
    T3Vector Get_TopPoint() const override;
    void Maximize_SideView(TMinMaxRec& aRange_X, TMinMaxRec& aRange_Y) const override;
    bool MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool aAlsoForDetails) const override;
    bool IsRadCovAnglesSingle() const override;
    /// One pick name for all cabinets; each cabinet (muted with the system),
    /// the laser segment of a system that is not muted, the label.
    void GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, TKPDrawViewTypes aDrawViewType,
                bool aSimple, bool aPick) const override;
    void DXFDraw(QStringList& aSL) const override;
    void Draw_SideView(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                       const T2Vector& aNorm, const TIntRect& aGR) const override;
    void Draw_SideView_RadLines(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                                const T2Vector& aNorm, const TIntRect& aGR) const override;

    /// Appends a cabinet, which the list owns from then on.
    void Add_DrawSpeaker(std::unique_ptr<TKPDrawSpeakerBase> aDrawSpeaker);
    int32_t Get_NumDrawSpeakers() const { return FDrawSpeakers.Count(); }
    /// Nil outside 0 .. count - 1.
    TKPDrawSpeakerBase* Get_DrawSpeaker(int32_t aIndex) const;
    TKPDrawSpeakerBase* Get_TopSpeaker() const;
    /// The cabinet at count div 2 (of an even count the lower middle one).
    TKPDrawSpeakerBase* Get_CenterSpeaker() const;
    TKPDrawSpeakerBase* Get_LastSpeaker() const;
    void Reset_SpeakerSelected();
    void Calc_RadSteps() { DrawSpeakers_Calc_RadSteps(FDrawSpeakers); }
    const TList& Get_DrawSpeakers() const { return FDrawSpeakers; }

protected:
    TObjListOf<TKPDrawSpeakerBase> FDrawSpeakers;
};
