#pragma once

// One triangle of a venue plane, kept twice: at the floor (the ground
// triangle, facing up or vertical) and raised by the listening height of the
// plane's audience (the audience triangle), with its unit normal and area.
// Also the filter that drops the slivers of a triangulated polygon.

#include "KP_Utils.h"
#include "W_Procs.h"
#include "W_Utils.h"

class TKPVITri : public TObject
{
public:
    /// The triangle turned to face up (P1 and P2 swapped when the normal
    /// points down; a vertical one keeps its order), raised for the audience.
    TKPVITri(const TTriRec& aTri, TKPAudienceTypes aAudienceType);

    const TTriRec& Get_TriGround() const { return FTriGround; }
    TTriRec Get_TriAudience() const;
    const T3Vector& Get_Normal() const { return FNN2; }
    double Get_Area() const { return FArea; }

    /// The greatest distance, horizontal distance and |z| of the six points.
    double Get_MaxDistance() const;
    double Get_MaxDistance_Horiz() const;
    double Get_MaxDistance_Vert() const;
    /// Both triangles raised by aOffset; normal and area stay.
    void Offset_Height(double aOffset);
    /// Every point p := ScaleFactor Rz(z angle) (p + Offset); the normal is
    /// recomputed, the area kept.
    void ShiftRot(const TKPDataScaleRec& aScale);
    /// Swaps P1 and P2 of the ground triangle; the audience triangle keeps its order.
    void SwapNormal();
    /// The segment where the plane through P0 with normal N1 cuts the
    /// (audience or ground) triangle: the first two crossing edges in the
    /// order P1P2, P2P3, P3P1, the one nearer the origin first. False when
    /// fewer than two edges cross (Pa may have been written).
    bool CalcIntersectionPoints(bool ForAudience, const T3Vector& P0, const T3Vector& N1, T3Vector& Pa,
                                T3Vector& Pb) const;
    /// The ray meets the upper face inside the audience triangle, ahead of
    /// its start. aPL is the meeting point with the plane whenever the line
    /// meets it.
    bool RayThroughPlane(const TRayRec& aRay, T3Vector& aPL) const;

private:
    // The audience triangle lies above the ground one: it keeps only its
    // heights (x and y are the ground's), a large model has one per plane.
    TTriRec FTriGround;
    double FAudienceZ[3] = {0, 0, 0};
    T3Vector FNN2;
    double FArea = 0;
    void Put_AudienceZ(const TTriRec& aAudience);
    bool FGroundSwapped = false; ///< P1 and P2 of the ground lie swapped against the audience's order
};

using TKPVITriList = TObjListOf<TKPVITri>;

/// Removes, last to first, every triangle whose area is below 0.005 of the
/// largest one; nothing for fewer than two triangles.
void Tris_DeleteSmall(TKPVITriList& aTris);
