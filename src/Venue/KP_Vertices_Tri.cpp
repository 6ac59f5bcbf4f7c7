/*
 * Builds a ground triangle that faces up and an audience triangle above it, and answers distance,
 * plane-cut and ray questions about them. Only the audience heights are stored; Get_TriAudience
 * puts them together with the ground's x and y, so each change to the ground must keep heights,
 * corner order and normal in step. Tris_DeleteSmall then filters a list of such triangles by area.
 */
#include "KP_Vertices_Tri.h"

#include "W_Math2.h"

#include <algorithm>
#include <cmath>

namespace {

/// The crossing of the edge A..B with the plane; the denominator must not be 0.
bool EdgeCrossesPlane(const T3Vector& A, const T3Vector& B, const T3Vector& P0, const T3Vector& N1, T3Vector& X)
{
    const double den = Dot3Vector(Sub3Vector(B, A), N1);
    if (den == 0) return false;
    const double t = Dot3Vector(Sub3Vector(P0, A), N1) / den;
    // Written as a negated range test so that a NaN is refused as well.
    if (!(t >= 0 && t <= 1)) return false;
    X = Lerp3Vector(A, B, t);
    return true;
}

void RaiseTri(TTriRec& t, double h)
{
    t.P1.z += h;
    t.P2.z += h;
    t.P3.z += h;
}

} // namespace

TKPVITri::TKPVITri(const TTriRec& aTri, TKPAudienceTypes aAudienceType) : FTriGround(aTri)
{
    if (NormalTri(FTriGround, false).z < 0) FlipTri(FTriGround);
    TTriRec audience = FTriGround;
    RaiseTri(audience, AudienceHeight(aAudienceType));
    Put_AudienceZ(audience);
    FNN2 = NormalTri(FTriGround, true);
    FArea = AreaTri(FTriGround);
}

TTriRec TKPVITri::Get_TriAudience() const
{
    TTriRec t = FTriGround;
    // The heights are stored in the audience's corner order. After a swap the ground copy is
    // flipped back first, or P1 and P2 would receive each other's height.
    if (FGroundSwapped) FlipTri(t);
    t.P1.z = FAudienceZ[0];
    t.P2.z = FAudienceZ[1];
    t.P3.z = FAudienceZ[2];
    return t;
}

void TKPVITri::Put_AudienceZ(const TTriRec& aAudience)
{
    FAudienceZ[0] = aAudience.P1.z;
    FAudienceZ[1] = aAudience.P2.z;
    FAudienceZ[2] = aAudience.P3.z;
}

double TKPVITri::Get_MaxDistance() const
{
    const TTriRec audience = Get_TriAudience();
    double d = 0;
    for (int i = 0; i < 3; ++i)
        d = std::max({d, Length3Vector(FTriGround[i]), Length3Vector(audience[i])});
    return d;
}

double TKPVITri::Get_MaxDistance_Horiz() const
{
    const TTriRec audience = Get_TriAudience();
    double d = 0;
    for (int i = 0; i < 3; ++i)
        d = std::max({d, std::hypot(FTriGround[i].x, FTriGround[i].y), std::hypot(audience[i].x, audience[i].y)});
    return d;
}

double TKPVITri::Get_MaxDistance_Vert() const
{
    double d = 0;
    for (int i = 0; i < 3; ++i) d = std::max({d, std::fabs(FTriGround[i].z), std::fabs(FAudienceZ[i])});
    return d;
}

void TKPVITri::Offset_Height(double aOffset)
{
    RaiseTri(FTriGround, aOffset);
    for (double& z : FAudienceZ) z += aOffset;
}

void TKPVITri::ShiftRot(const TKPDataScaleRec& aScale)
{
    const double a = aScale.Rot.z * WConst::DegToRad;
    auto map = [&](TTriRec& t) {
        // The order is offset, turn, scale: (1,0,0) with offset (1,0,0), 90 degrees and factor 2
        // goes to (2,0,0), (0,2,0) and then (0,4,0).
        for (int i = 0; i < 3; ++i)
            t[i] = Scale3Vector(RotateZ3Vector(Add3Vector(t[i], aScale.Offset), a), aScale.ScaleFactor);
    };
    // Must be taken before the ground is mapped, because it borrows the ground's x and y;
    // afterwards they would be mapped twice.
    TTriRec audience = Get_TriAudience();
    map(FTriGround);
    map(audience);
    Put_AudienceZ(audience);
    FNN2 = NormalTri(FTriGround, true);
}

void TKPVITri::SwapNormal()
{
    FlipTri(FTriGround);
    // Toggled and not set, so that a second swap restores the original order.
    FGroundSwapped = !FGroundSwapped;
    FNN2 = NormalTri(FTriGround, true);
}

bool TKPVITri::CalcIntersectionPoints(bool ForAudience, const T3Vector& P0, const T3Vector& N1, T3Vector& Pa,
                                      T3Vector& Pb) const
{
    const TTriRec t = ForAudience ? Get_TriAudience() : FTriGround;
    const T3Vector* ends[3][2] = {{&t.P1, &t.P2}, {&t.P2, &t.P3}, {&t.P3, &t.P1}};
    int first = -1;
    for (int e = 0; e < 3 && first < 0; ++e)
        if (EdgeCrossesPlane(*ends[e][0], *ends[e][1], P0, N1, Pa)) first = e;
    if (first < 0) return false;
    bool found = false;
    for (int e = 0; e < 3 && !found; ++e)
        if (e != first && EdgeCrossesPlane(*ends[e][0], *ends[e][1], P0, N1, Pb)) found = true;
    if (!found) return false;
    if (Length3Vector(Pa) > Length3Vector(Pb)) std::swap(Pa, Pb);
    return true;
}

bool TKPVITri::RayThroughPlane(const TRayRec& aRay, T3Vector& aPL) const
{
    const double dn = IntersectLinePlane(aRay.P, aRay.N, FTriGround.P1, FNN2, aPL);
    return dn < 0 && IsInFrontOfRay(aPL, aRay) && PointInTri(aPL, Get_TriAudience());
}

void Tris_DeleteSmall(TKPVITriList& aTris)
{
    const int32_t n = aTris.Count();
    if (n < 2) return;
    double lo = aTris.Get(0)->Get_Area(), hi = lo;
    for (int32_t i = 1; i < n; ++i) {
        lo = std::min(lo, aTris.Get(i)->Get_Area());
        hi = std::max(hi, aTris.Get(i)->Get_Area());
    }
    const double threshold = 0.005 * hi;
    // With a largest area of 40 the limit is 0.2. If every area is 0 the limit is 0 too, and
    // nothing is removed.
    if (lo >= threshold) return;
    // Going backwards keeps the indices still to be visited valid after a removal.
    for (int32_t i = n - 1; i >= 0; --i)
        if (aTris.Get(i)->Get_Area() < threshold) aTris.FreeObject(i);
}
