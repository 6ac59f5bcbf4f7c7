/*
 * Answers questions about a whole array by looping over the cabinets it owns in FDrawSpeakers, and
 * draws or exports them in list order. Distances are the largest single cabinet value, the centre
 * is an average, and the side views are handed to the shared DrawSpeakers functions. The geometric
 * answers come from points stored in the cabinets, so a derived kind must have filled the list and
 * placed its cabinets before asking.
 */
#include "KP_DrawGL_ArrayBase.h"

#include "W_Math2.h"
#include "W_OpenGL.h"

#include <algorithm>

TKPDrawGL_ArrayBase::TKPDrawGL_ArrayBase(TObject* aHostingBaseItem) : TKPDrawElement(aHostingBaseItem) {}

TKPDrawGL_ArrayBase::~TKPDrawGL_ArrayBase() = default;

void TKPDrawGL_ArrayBase::Get_RigAngles(TLynRigAngleArr& aRAs) const { aRAs.fill(0); }

void TKPDrawGL_ArrayBase::Clear() { FDrawSpeakers.Clear(); }

void TKPDrawGL_ArrayBase::Reset_RadBeamParams()
{
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i) FDrawSpeakers.Get(i)->Reset_RadBeamVenue();
}

double TKPDrawGL_ArrayBase::Get_MaxDistance() const
{
    // Starting at 0 makes an empty array answer 0 and keeps the result from going negative; the
    // horizontal and vertical variants do the same.
    double m = 0;
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i) m = std::max(m, FDrawSpeakers.Get(i)->Get_MaxDistance());
    return m;
}

double TKPDrawGL_ArrayBase::Get_MaxDistance_Horiz() const
{
    double m = 0;
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i)
        m = std::max(m, FDrawSpeakers.Get(i)->Get_MaxDistance_Horiz());
    return m;
}

double TKPDrawGL_ArrayBase::Get_MaxDistance_Vert() const
{
    double m = 0;
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i)
        m = std::max(m, FDrawSpeakers.Get(i)->Get_MaxDistance_Vert());
    return m;
}

T3Vector TKPDrawGL_ArrayBase::Get_CenterPoint() const
{
    const int32_t n = FDrawSpeakers.Count();
    // Leaves before the division by n, which has no meaning for an empty array.
    if (n == 0) return {};
    T3Vector sum;
    // Every cabinet weighs the same whatever its size: centres at heights 2 and 4 give 3.
    for (int32_t i = 0; i < n; ++i) sum = Add3Vector(sum, FDrawSpeakers.Get(i)->Get_CenterPoint());
    return Scale3Vector(sum, 1.0 / n);
}

T3Vector TKPDrawGL_ArrayBase::Get_TopPoint() const
{
    T3Vector top;
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i) {
        const T3Vector p = FDrawSpeakers.Get(i)->Get_TopPoint();
        // The strict comparison keeps the first of equal heights: with tops at -1, 3 and 3 the
        // second cabinet's point is returned, x and y included.
        if (p.z > 0 && p.z > top.z) top = p;
    }
    return top;
}

void TKPDrawGL_ArrayBase::Maximize_SideView(TMinMaxRec& aRange_X, TMinMaxRec& aRange_Y) const
{
    DrawSpeakers_Maximize_SideView(FDrawSpeakers, aRange_X, aRange_Y);
}

bool TKPDrawGL_ArrayBase::MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool) const
{
    return aDrawViewType == dvt_MoveSpeaker;
}

bool TKPDrawGL_ArrayBase::IsRadCovAnglesSingle() const { return FDrawSpeakers.Count() == 1; }

void TKPDrawGL_ArrayBase::GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, TKPDrawViewTypes,
                                 bool aSimple, bool) const
{
    // Must come before any geometry, so that cabinets, laser and label all carry this element's
    // name when picked.
    aList.LoadName(FPickname);
    // Read once, so cabinets and laser follow the same mute state within one drawing.
    const bool mute = Get_IsSystemMute();
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i)
        FDrawSpeakers.Get(i)->GLDraw_Speaker(aList, aGLFontList, aShowSet, mute, aSimple);
    if (!mute && aShowSet.Contains(kps_LaserBeams)) GLDraw_LaserPoint(aList);
    if (aShowSet.Contains(kps_Labels_Speaker)) GLDraw_Label(aList, aGLFontList);
}

void TKPDrawGL_ArrayBase::DXFDraw(QStringList& aSL) const
{
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i) FDrawSpeakers.Get(i)->DXFDraw(aSL);
}

void TKPDrawGL_ArrayBase::Draw_SideView(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                                        const T2Vector& aNorm, const TIntRect& aGR) const
{
    DrawSpeakers_Draw_SideView(FDrawSpeakers, aCanvas, aRange_X, aRange_Y, aNorm, aGR);
}

void TKPDrawGL_ArrayBase::Draw_SideView_RadLines(QPainter& aCanvas, const TMinMaxRec& aRange_X,
                                                 const TMinMaxRec& aRange_Y, const T2Vector& aNorm,
                                                 const TIntRect& aGR) const
{
    DrawSpeakers_Draw_SideView_RadLines(FDrawSpeakers, aCanvas, aRange_X, aRange_Y, aNorm, aGR);
}

void TKPDrawGL_ArrayBase::Add_DrawSpeaker(std::unique_ptr<TKPDrawSpeakerBase> aDrawSpeaker)
{
    // The pointer must not be null: the loops above call through each entry unchecked.
    FDrawSpeakers.Add(std::move(aDrawSpeaker));
}

TKPDrawSpeakerBase* TKPDrawGL_ArrayBase::Get_DrawSpeaker(int32_t aIndex) const
{
    // Also covers the callers below on an empty list, where they ask for index 0 or -1 and get
    // null.
    if (aIndex < 0 || aIndex >= FDrawSpeakers.Count()) return nullptr;
    return FDrawSpeakers.Get(aIndex);
}

TKPDrawSpeakerBase* TKPDrawGL_ArrayBase::Get_TopSpeaker() const { return Get_DrawSpeaker(0); }

TKPDrawSpeakerBase* TKPDrawGL_ArrayBase::Get_CenterSpeaker() const
{
    // Integer division: 3 cabinets give index 1, 4 give index 2.
    return Get_DrawSpeaker(FDrawSpeakers.Count() / 2);
}

TKPDrawSpeakerBase* TKPDrawGL_ArrayBase::Get_LastSpeaker() const
{
    return Get_DrawSpeaker(FDrawSpeakers.Count() - 1);
}

void TKPDrawGL_ArrayBase::Reset_SpeakerSelected()
{
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i) FDrawSpeakers.Get(i)->SpeakerSelected = false;
}
