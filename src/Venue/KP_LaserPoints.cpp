/*
 * Keeps the segment of a laser ray with its length, and thins out such hits: the points of one
 * speaker can be freed, or a list sorted so that the farther points of a speaker get marked.
 */
#include "KP_LaserPoints.h"

#include "KP_DrawGL_Element.h"
#include "Platform/List.h"
#include "W_Math2.h"

#include <functional>

TLaserPoint::TLaserPoint(TKPDrawElement* aDrawSpeaker, TKPSimBaseItem* aVenueItem, const T3Vector& aP1,
                         const T3Vector& aP2)
    : FVenueItem(aVenueItem), FDrawSpeaker(aDrawSpeaker), FLine{aP1, aP2}, FLen(Distance3Vector(aP1, aP2))
{
}

void TLaserPoint::AssignToSpeaker() const
{
    if (FDrawSpeaker) FDrawSpeaker->Setup_LaserPoints(FLine);
}

void LaserPoints_DeleteOfSpeaker(const TKPDrawElement* aDrawSpeaker, TObjList& aList)
{
    for (int32_t i = aList.Count() - 1; i >= 0; --i)
        if (aList.Get<TLaserPoint>(i)->Get_DrawSpeaker() == aDrawSpeaker) aList.FreeObject(i);
}

int CompareLaserPoints(const TLaserPoint* a, const TLaserPoint* b)
{
    // std::less gives unrelated pointers one consistent order, which a bare < does not promise and
    // the sort relies on.
    const std::less<const TKPDrawElement*> before;
    if (a->Get_DrawSpeaker() != b->Get_DrawSpeaker()) return before(a->Get_DrawSpeaker(), b->Get_DrawSpeaker()) ? -1 : 1;
    return a->Get_Len() < b->Get_Len() ? -1 : a->Get_Len() > b->Get_Len() ? 1 : 0;
}

void LaserPoints_MarkFarther(TList& aList)
{
    if (aList.Count() > 1)
        aList.Sort([](TObject* a, TObject* b) {
            return CompareLaserPoints(static_cast<TLaserPoint*>(a), static_cast<TLaserPoint*>(b));
        });
    // Lengths 7, 4 and 9 of one speaker sort to 4, 7, 9, and 7 and 9 get marked. Earlier marks are
    // not cleared.
    for (int32_t i = 1; i < aList.Count(); ++i) {
        auto* p = aList.Get<TLaserPoint>(i);
        if (p->Get_DrawSpeaker() == aList.Get<TLaserPoint>(i - 1)->Get_DrawSpeaker()) p->Set_IsMarked(true);
    }
}
