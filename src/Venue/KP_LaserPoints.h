#pragma once

// A laser point: where the laser ray of a system's draw element meets a
// venue plane. Planes own their points; the venue keeps only the nearest
// point of each system and hands its segment to the system's element.

#include "W_Procs.h"
#include "W_Utils.h"

class TKPDrawElement;
class TKPSimBaseItem;
class TList;

class TLaserPoint : public TObject
{
public:
    TLaserPoint(TKPDrawElement* aDrawSpeaker, TKPSimBaseItem* aVenueItem, const T3Vector& aP1, const T3Vector& aP2);
    /// Hands the segment to the element as its laser line.
    void AssignToSpeaker() const;

    TKPSimBaseItem* Get_VenueItem() const { return FVenueItem; }
    TKPDrawElement* Get_DrawSpeaker() const { return FDrawSpeaker; }
    const TLineRec& Get_Line() const { return FLine; }
    double Get_Len() const { return FLen; }
    bool Get_IsMarked() const { return FIsMarked; }
    void Set_IsMarked(bool aValue) { FIsMarked = aValue; }

private:
    TKPSimBaseItem* FVenueItem = nullptr;
    TKPDrawElement* FDrawSpeaker = nullptr;
    TLineRec FLine;
    double FLen = 0;
    bool FIsMarked = false;
};

/// Frees, last to first, every point of the list cast by aDrawSpeaker.
void LaserPoints_DeleteOfSpeaker(const TKPDrawElement* aDrawSpeaker, TObjList& aList);
/// By speaker (a fixed order of the elements), then by ascending length.
int CompareLaserPoints(const TLaserPoint* a, const TLaserPoint* b);
/// Sorts the list (of TLaserPoint) and marks every point whose speaker is
/// that of the point before it: of each speaker the nearest stays unmarked.
void LaserPoints_MarkFarther(TList& aList);
