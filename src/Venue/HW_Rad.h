#pragma once

// What an array's radiation does on the venue planes. Every object ties one
// drawn array to one venue plane (neither owned): the vertical cut of one
// plane triangle by the array's vertical plane, with its base line on the
// plane and its audience line at listening height, which ends the cabinets'
// radiation beams and blocks the side view's lines of sight; the coverage
// patch of one plane triangle; the shadow patch the nearest covered plane
// casts on another.
//
// Threads: everything here runs on the GUI thread except
// IsLineOfSightBlocked, RayHitsAudienceLine, IsBehindPlane and
// PointInsidePatch, which the map workers call: they only read, allocate
// nothing and never raise.

#include "KP_Utils.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <QString>

#include <vector>

class TGLDrawList;
class TKPDrawElement;
class TKPDrawGL_ArrayBase;
class TKPDrawSpeakerBase;
class TKPVenueItemBase;
class TList;

class TLynVenueProjectionObj : public TObject
{
public:
    TLynVenueProjectionObj(TKPDrawGL_ArrayBase* aDrawArray, TKPVenueItemBase* aVenueItem)
        : FVenueItem(aVenueItem), FDrawArray(aDrawArray) {}
    TKPVenueItemBase* Get_VenueItem() const { return FVenueItem; }
    TKPDrawGL_ArrayBase* Get_DrawArray() const { return FDrawArray; }
    /// The venue plane's name.
    QString Get_VenueItem_Legend() const;

protected:
    TKPVenueItemBase* FVenueItem = nullptr;
    TKPDrawGL_ArrayBase* FDrawArray = nullptr;
};

/// Frees, last to first, every projection of the list that belongs to aDrawArray.
void Remove_ProjectionsOf(const TKPDrawElement* aDrawArray, TObjList& aList);

/// The ray S + s D (s >= 0) against the segment A + t (B - A) (0 <= t <= 1),
/// solved in the first of the xy, yz, zx projections whose determinant
/// exceeds 1e-9; the residual of the remaining coordinate must stay below
/// 0.001. t is written whenever a projection was usable (else 0).
bool RaySegmentIntersection(const T3Vector& A, const T3Vector& B, const T3Vector& S, const T3Vector& D, double& t);

class TLynVenueInterSectionVert : public TLynVenueProjectionObj
{
public:
    TLynVenueInterSectionVert(TKPDrawGL_ArrayBase* aDrawArray, TKPVenueItemBase* aVenueItem, const T3Vector& aPa0,
                              const T3Vector& aPb0, const T3Vector& aPa1, const T3Vector& aPb1, const T3Vector& aNN2,
                              const T3Vector& aP0T, const T3Vector& aP0B, const T3Vector& aNVT, const T3Vector& aNVB,
                              int32_t aHitIndex, TKPAudienceTypes aAudienceType);

    bool AudienceHit() const { return FHitIndex == 1 || FHitIndex == 2; }
    bool PlaneHit() const { return FHitIndex == 0 || FHitIndex == 2; }
    TLineRec Get_BaseLine() const { return {FPa0, FPb0}; }
    TLineRec Get_AudienceLine() const { return {FPa1, FPb1}; }
    /// The base line 0.04 along the normal, drawn above the plane.
    void Get_DrawLineBase(T3Vector& aPaa, T3Vector& aPbb) const;
    void Get_DrawLineAudience(T3Vector& aPa1, T3Vector& aPb1) const
    {
        aPa1 = FPa1;
        aPb1 = FPb1;
    }
    void Get_LineParamsAudience(T3Vector& aPba, T3Vector& aPa1) const;
    void Get_ProjCoords(T2Vector& aPas0, T2Vector& aPbs0, T2Vector& aPas1, T2Vector& aPbs1) const;
    void Get_Absc(double& aAbscStart, double& aAbscEnd) const
    {
        aAbscStart = FPas1.x;
        aAbscEnd = FPbs1.x;
    }
    /// The midpoint of the base line.
    T3Vector Calc_PointOfGravity() const;
    /// The beam of every cabinet of the array against this cut.
    void Calc_RadBeams() const;
    /// One cabinet's beam: the nearest hit over all cuts wins; without any
    /// it ends 10000 units along its direction.
    void Calc_RadBeam(TKPDrawSpeakerBase& aSpeaker) const;
    /// The ray S + s D meets the audience line at P.
    bool RayHitsAudienceLine(const T3Vector& S, const T3Vector& D, T3Vector& P) const;
    /// aSource lies behind the venue plane of the cut (against its normal).
    bool IsBehindPlane(const T3Vector& aSource) const;

    const T3Vector& Get_Pa0() const { return FPa0; }
    const T3Vector& Get_Pb0() const { return FPb0; }
    const T3Vector& Get_Pa1() const { return FPa1; }
    const T3Vector& Get_Pb1() const { return FPb1; }
    const T3Vector& Get_Normal() const { return FNN2; }
    double Get_Len() const { return FLen; }
    int32_t Get_HitIndex() const { return FHitIndex; }
    TKPAudienceTypes Get_AudienceType() const { return FAudienceType; }

private:
    void Calc_SideViewCoords();
    void Order_Ends();

    T3Vector FPa1, FPb1, FPa0, FPb0;
    T3Vector FNN2;
    double FLen = 0;
    int32_t FHitIndex = 0;
    T2Vector FPas1, FPbs1, FPas0, FPbs0;
    T3Vector FP0T, FP0B, FNVT, FNVB;
    TKPAudienceTypes FAudienceType = kpa_NoAudience;
};

/// Whether the path from aSource to aReceiver is blocked in the side view: by
/// the receiver's own cut when the path reaches it from behind, else by the
/// audience line of another cut hit more than 0.1 before the receiver. Nil
/// or empty lists never block.
bool IsLineOfSightBlocked(const TList* aIntersections, const T3Vector& aSource, const T3Vector& aReceiver,
                          const TLynVenueInterSectionVert* aOwn);

class TLynVenueCoverage : public TLynVenueProjectionObj
{
public:
    TLynVenueCoverage(TKPDrawGL_ArrayBase* aDrawArray, TKPVenueItemBase* aVenueItem, int32_t aTriIndex,
                      const TTriRec& aTri, bool aBothSides)
        : TLynVenueProjectionObj(aDrawArray, aVenueItem), FTri(aTri), FTriIndex(aTriIndex), FBothSides(aBothSides) {}

    /// The patch of one single cone or of the cabinets' own cones.
    void Calc_Patch();
    int32_t Get_NumPatchPoints() const { return int32_t(FPatchCoverage.size()); }
    const T3Vector& Get_PatchPoint(int32_t aIndex) const { return FPatchCoverage.at(size_t(aIndex)); }
    const T3VectorVector& Get_Patch() const { return FPatchCoverage; }
    bool ValidPatch() const { return FPatchCoverage.size() > 2; }
    int32_t Get_TriIndex() const { return FTriIndex; }
    const TTriRec& Get_Tri() const { return FTri; }
    bool IsArraySelected() const;
    bool IsVenueItemSelected() const;
    bool Has_ShowCoverage() const;
    /// From the first cabinet's radiation base point to the triangle's centroid; 0 without a cabinet.
    double Calc_Distance() const;
    /// The point lies in one of the fan triangles from the patch's mean point.
    bool PointInsidePatch(const T3Vector& aPoint) const;
    void Draw(TGLDrawList& aList) const;

private:
    void Calc_Patch_Single();
    void Calc_Patch_Cabinets();

    TTriRec FTri;
    int32_t FTriIndex = 0;
    T3VectorVector FPatchCoverage;
    bool FBothSides = false;
};

class TLynVenueShadow : public TLynVenueProjectionObj
{
public:
    TLynVenueShadow(TKPDrawGL_ArrayBase* aDrawArray, TKPVenueItemBase* aVenueItem, const TTriRec& aTri,
                    bool aBothSides, const T3VectorVector& aShadowPatch)
        : TLynVenueProjectionObj(aDrawArray, aVenueItem), FTri(aTri), FPatchShadow(aShadowPatch),
          FBothSides(aBothSides) {}
    int32_t Get_NumPatchPoints() const { return int32_t(FPatchShadow.size()); }
    const T3Vector& Get_PatchPoint(int32_t aIndex) const { return FPatchShadow.at(size_t(aIndex)); }
    const T3VectorVector& Get_Patch() const { return FPatchShadow; }
    bool ValidPatch() const { return FPatchShadow.size() > 2; }
    bool IsArraySelected() const;
    bool IsVenueItemSelected() const;
    bool Has_ShowCoverage() const;
    bool Get_BothSides() const { return FBothSides; }

private:
    TTriRec FTri;
    T3VectorVector FPatchShadow;
    bool FBothSides = false;
};

/// Nearer first: 1 when a is farther, -1 when nearer, 0 when equal.
int Compare_CoverageDistance(const TLynVenueCoverage* a, const TLynVenueCoverage* b);

/// The shadows that the array's nearest covered plane casts on the other
/// planes of the list (after their coverage patches were computed).
void Calc_Shadows(TKPDrawGL_ArrayBase* aDrawArray, const std::vector<TKPVenueItemBase*>& aVenueItems);
