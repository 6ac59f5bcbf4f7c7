/*
 * Works out where a drawn array's beams and coverage cones meet the venue planes. A vertical cut
 * fixes its side-view lines and the order of its ends when it is built; afterwards it ends the
 * cabinets' beams and answers the line-of-sight test. A coverage object gathers an outline of cone
 * rays on its triangle's plane and has it clipped to the triangle. The shadows come last, since
 * they rank the planes by the coverage objects that already exist. Arrays and planes are reached
 * through plain pointers that are not freed here.
 */
#include "HW_Rad.h"

#include "KP_Coverage.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_DrawGL_Utils.h"
#include "KP_VenueItemBase.h"
#include "Platform/List.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- projection base

QString TLynVenueProjectionObj::Get_VenueItem_Legend() const
{
    return FVenueItem ? FVenueItem->Get_NameStr() : QString();
}

// Counting down keeps the indexes still to be visited valid while entries leave the list; counting
// up would step over the neighbour of a freed one.
void Remove_ProjectionsOf(const TKPDrawElement* aDrawArray, TObjList& aList)
{
    for (int32_t i = aList.Count() - 1; i >= 0; --i)
        if (aList.Get<TLynVenueProjectionObj>(i)->Get_DrawArray() == aDrawArray) aList.FreeObject(i);
}

// ---------------------------------------------------------------- ray against segment

bool RaySegmentIntersection(const T3Vector& A, const T3Vector& B, const T3Vector& S, const T3Vector& D, double& t)
{
    t = 0;
    const T3Vector u = Sub3Vector(B, A);
    // The projection solved, and the coordinate that must agree.
    int residualAxis;
    // Setting both lines equal and crossing with D drops s and leaves t alone. With A = (2,-1,0),
    // B = (2,3,0), S at the origin and D = (1,0,0), u is (0,4,0), den is 4 and t is 1/4.
    double den = u.y * D.x - u.x * D.y;
    // den is near zero when the lines run parallel in this projection or one of them shrinks to a
    // point there, so the next pair of axes is tried. It also grows with the lengths of u and D,
    // so the limit is not a pure angle.
    if (std::fabs(den) > 1e-9) {
        t = ((S.y - A.y) * D.x - (S.x - A.x) * D.y) / den;
        residualAxis = 2;
    } else if (den = u.z * D.y - u.y * D.z; std::fabs(den) > 1e-9) {
        t = ((S.z - A.z) * D.y - (S.y - A.y) * D.z) / den;
        residualAxis = 0;
    } else if (den = u.x * D.z - u.z * D.x; std::fabs(den) > 1e-9) {
        t = ((S.x - A.x) * D.z - (S.z - A.z) * D.x) / den;
        residualAxis = 1;
    } else
        return false;
    const double dd = Dot3Vector(D, D);
    if (!(dd > 0)) return false;
    // s comes from projecting the segment's point at t onto D, so D need not have unit length. In
    // the example above s is 2 and both points are (2,0,0).
    const double s = (Dot3Vector(D, Sub3Vector(A, S)) + t * Dot3Vector(D, u)) / dd;
    const T3Vector onRay = AddScaled3Vector(S, s, D);
    const T3Vector onSeg = AddScaled3Vector(A, t, u);
    // Only two axes were solved; lines that cross there but pass each other in space show a gap in
    // the third.
    const double residual = residualAxis == 2 ? onRay.z - onSeg.z : residualAxis == 0 ? onRay.x - onSeg.x
                                                                                     : onRay.y - onSeg.y;
    return std::fabs(residual) < 0.001 && s >= 0 && t >= 0 && t <= 1;
}

// ---------------------------------------------------------------- vertical cut

TLynVenueInterSectionVert::TLynVenueInterSectionVert(TKPDrawGL_ArrayBase* aDrawArray, TKPVenueItemBase* aVenueItem,
                                                     const T3Vector& aPa0, const T3Vector& aPb0, const T3Vector& aPa1,
                                                     const T3Vector& aPb1, const T3Vector& aNN2, const T3Vector& aP0T,
                                                     const T3Vector& aP0B, const T3Vector& aNVT, const T3Vector& aNVB,
                                                     int32_t aHitIndex, TKPAudienceTypes aAudienceType)
    : TLynVenueProjectionObj(aDrawArray, aVenueItem), FPa1(aPa1), FPb1(aPb1), FPa0(aPa0), FPb0(aPb0), FNN2(aNN2),
      FHitIndex(aHitIndex), FP0T(aP0T), FP0B(aP0B), FNVT(aNVT), FNVB(aNVB), FAudienceType(aAudienceType)
{
    FLen = Distance3Vector(FPa1, FPb1);
    // Order_Ends compares side-view abscissas, so they have to be filled first. FLen is the same
    // whichever way the ends lie.
    Calc_SideViewCoords();
    Order_Ends();
}

// The hit index tells which lines the cut really has: 0 the base line only, 1 the audience line
// only, 2 both. A line that was not hit gets its side-view ends from the other one, moved
// vertically by the listening height; its 3D ends stay as they were passed in.
void TLynVenueInterSectionVert::Calc_SideViewCoords()
{
    // Without an array there is no side view to map into, so x and z serve directly.
    auto side = [this](const T3Vector& p) { return FDrawArray ? FDrawArray->GlobalToSideView(p) : T2Vector{p.x, p.z}; };
    const double h = AudienceHeight(FAudienceType);
    if (PlaneHit()) {
        FPas0 = side(FPa0);
        FPbs0 = side(FPb0);
    }
    if (AudienceHit()) {
        FPas1 = side(FPa1);
        FPbs1 = side(FPb1);
    }
    // With h = 1.2 an audience end at (10, 5) gives a base end at (10, 3.8).
    if (FHitIndex == 1) {
        FPas0 = {FPas1.x, FPas1.y - h};
        FPbs0 = {FPbs1.x, FPbs1.y - h};
    } else if (FHitIndex == 0) {
        FPas1 = {FPas0.x, FPas0.y + h};
        FPbs1 = {FPbs0.x, FPbs0.y + h};
    }
}

// Makes end a the one with the smaller side-view abscissa, judged by the base line alone. All four
// pairs swap together, so that a and b keep naming the same end in 3D and in the side view.
void TLynVenueInterSectionVert::Order_Ends()
{
    if (!(FPbs0.x < FPas0.x)) return;
    std::swap(FPa0, FPb0);
    std::swap(FPa1, FPb1);
    std::swap(FPas0, FPbs0);
    std::swap(FPas1, FPbs1);
}

void TLynVenueInterSectionVert::Get_DrawLineBase(T3Vector& aPaa, T3Vector& aPbb) const
{
    aPaa = AddScaled3Vector(FPa0, 0.04, FNN2);
    aPbb = AddScaled3Vector(FPb0, 0.04, FNN2);
}

void TLynVenueInterSectionVert::Get_LineParamsAudience(T3Vector& aPba, T3Vector& aPa1) const
{
    aPba = Sub3Vector(FPb1, FPa1);
    aPa1 = FPa1;
}

void TLynVenueInterSectionVert::Get_ProjCoords(T2Vector& aPas0, T2Vector& aPbs0, T2Vector& aPas1,
                                               T2Vector& aPbs1) const
{
    aPas0 = FPas0;
    aPbs0 = FPbs0;
    aPas1 = FPas1;
    aPbs1 = FPbs1;
}

T3Vector TLynVenueInterSectionVert::Calc_PointOfGravity() const { return Mid3Vector(FPa0, FPb0); }

void TLynVenueInterSectionVert::Calc_RadBeams() const
{
    if (!FDrawArray) return;
    for (int32_t i = 0; i < FDrawArray->Get_NumDrawSpeakers(); ++i)
        if (TKPDrawSpeakerBase* s = FDrawArray->Get_DrawSpeaker(i)) Calc_RadBeam(*s);
}

// Run for one cut after another, this leaves the cabinet with the nearest hit. A beam still valid
// from an earlier calculation competes too and stays if it is shorter than the new hit, so a fresh
// result needs beams that were invalidated before.
void TLynVenueInterSectionVert::Calc_RadBeam(TKPDrawSpeakerBase& aSpeaker) const
{
    const T3Vector S = aSpeaker.Get_RadPointBase();
    const T3Vector D = aSpeaker.Get_RadPointDir();
    TKPRadBeamTargetTypes k = kprt_None;
    T3Vector E;
    double t = 0;
    // The audience line goes first, and a hit there settles this cut: the base line is then not
    // tried at all.
    if (AudienceHit() && RaySegmentIntersection(FPa1, FPb1, S, D, t)) {
        k = kprt_Audience;
        E = Lerp3Vector(FPa1, FPb1, t);
    } else if (PlaneHit() && RaySegmentIntersection(FPa0, FPb0, S, D, t)) {
        k = kprt_Plane;
        E = Lerp3Vector(FPa0, FPb0, t);
    } else
        E = AddScaled3Vector(S, 10000, D);
    // Against a valid beam of length 12, a hit at 9 or at exactly 12 replaces it, while a hit at
    // 15 or a miss leaves it. Without a valid beam even a miss is stored, as kprt_None with the
    // far end point.
    const bool hasTarget = aSpeaker.IsRadBeamValid();
    if (!hasTarget || (k != kprt_None && !(aSpeaker.Get_RadBeamLength() < Distance3Vector(S, E))))
        aSpeaker.Set_RadBeamVenue(k, E);
}

bool TLynVenueInterSectionVert::RayHitsAudienceLine(const T3Vector& S, const T3Vector& D, T3Vector& P) const
{
    double t = 0;
    if (!RaySegmentIntersection(FPa1, FPb1, S, D, t)) return false;
    P = Lerp3Vector(FPa1, FPb1, t);
    return true;
}

// The sign of the distance along the normal decides; a source exactly in the plane gives 0 and is
// not behind it.
bool TLynVenueInterSectionVert::IsBehindPlane(const T3Vector& aSource) const
{
    return Dot3Vector(Sub3Vector(aSource, FPa0), FNN2) < 0;
}

bool IsLineOfSightBlocked(const TList* aIntersections, const T3Vector& aSource, const T3Vector& aReceiver,
                          const TLynVenueInterSectionVert* aOwn)
{
    // A null list answers before the receiver's own plane is looked at.
    if (aIntersections == nullptr) return false;
    // D spans the whole way to the receiver and is no unit vector. The ray also runs on past the
    // receiver; for hits out there the difference in the distance test below turns negative, so
    // they do not block.
    const T3Vector D = Sub3Vector(aReceiver, aSource);
    // the receiver's own plane hides it from a source behind that plane; a
    // source in front of it but below the listening height (a stacked array)
    // reaches the listeners from below, and is heard
    if (aOwn != nullptr && aOwn->IsBehindPlane(aSource)) return true;
    const double toReceiver = Distance3Vector(aSource, aReceiver);
    for (TObject* o : *aIntersections) {
        // The cast is unchecked: the list must hold nothing but vertical cuts or nulls.
        const auto* q = static_cast<const TLynVenueInterSectionVert*>(o);
        if (q == aOwn || q == nullptr) continue;
        T3Vector P;
        // With the receiver 20 away, an audience line hit at 15 blocks. One hit at 19.95 leaves
        // only 0.05 and does not, so a cut that touches the receiver's own line does not hide it.
        if (q->RayHitsAudienceLine(aSource, D, P) && toReceiver - Distance3Vector(aSource, P) > 0.1) return true;
    }
    return false;
}

// ---------------------------------------------------------------- coverage patch

bool TLynVenueCoverage::IsArraySelected() const { return FDrawArray && FDrawArray->Get_IsSelected(); }
bool TLynVenueCoverage::IsVenueItemSelected() const { return FVenueItem && FVenueItem->Get_IsSelected(); }
bool TLynVenueCoverage::Has_ShowCoverage() const { return FDrawArray && FDrawArray->Get_ShowCoverage(); }

void TLynVenueCoverage::Calc_Patch()
{
    if (!FDrawArray) return;
    if (FDrawArray->IsRadCovAnglesSingle()) Calc_Patch_Single();
    else Calc_Patch_Cabinets();
}

// The outline follows the left cone edges from the first cabinet to the last and returns along the
// right edges, for three cabinets L0 L1 L2 R2 R1 R0. Walking both sides the same way would make
// the polygon cross itself.
void TLynVenueCoverage::Calc_Patch_Cabinets()
{
    FPatchCoverage.clear();
    const int32_t n = FDrawArray->Get_NumDrawSpeakers();
    if (n <= 1) return;
    T3Vector N = NormalTri(FTri, true);
    if (FBothSides) N = Negate3Vector(N);
    if (!(Dot3Vector(N, N) > 0)) return; // a triangle without area has no plane
    const T3Vector C = CenterTri(FTri);
    T3VectorVector outline;
    int32_t numLeft = 0, numRight = 0;
    // One point per cabinet and side: the first cone ray that meets the plane's front.
    auto edgePoint = [&](TKPDrawSpeakerBase& s, bool aLeft) {
        const T3Vector S = s.Get_RadPointBase();
        int32_t index = -1;
        T3Vector ray;
        // index carries the position in the cone from one call to the next; when the rays run out,
        // this side stays without a point.
        while (aLeft ? s.Get_RadCovConeLeft(index, ray) : s.Get_RadCovConeRight(index, ray)) {
            T3Vector X;
            if (IntersectLinePlane(S, ray, C, N, X) < 0) {
                outline.push_back(X);
                return true;
            }
        }
        return false;
    };
    for (int32_t i = 0; i < n; ++i) {
        TKPDrawSpeakerBase* s = FDrawArray->Get_DrawSpeaker(i);
        if (!s) continue;
        // One cabinet whose direction does not lead towards the triangle's centre cancels the
        // whole patch, not just its own two points.
        if (Dot3Vector(Sub3Vector(C, s->Get_RadPointBase()), s->Get_RadPointDir()) <= 0) {
            FPatchCoverage.clear();
            return;
        }
        if (edgePoint(*s, true)) ++numLeft;
    }
    for (int32_t i = n - 1; i >= 0; --i)
        if (TKPDrawSpeakerBase* s = FDrawArray->Get_DrawSpeaker(i))
            if (edgePoint(*s, false)) ++numRight;
    // Unequal counts mean that some cabinet gave a point on one side only, which leaves the two
    // edges of the outline unmatched.
    if (outline.size() < 3 || numLeft != numRight) return;
    IntersectCoverageWithTri(outline, FTri, FPatchCoverage);
}

// Uses the top cabinet's cone alone. Each of the m directions gives at most one point, from its
// first ray that meets the plane; a direction without a hit is left out, as long as three points
// remain.
void TLynVenueCoverage::Calc_Patch_Single()
{
    FPatchCoverage.clear();
    TKPDrawSpeakerBase* top = FDrawArray->Get_TopSpeaker();
    if (!top) return;
    const T3Vector S = top->Get_RadPointBase();
    const int32_t m = top->Get_RadCovCone_NumPoint_Single();
    if (m <= 0) return;
    const T3Vector N = NormalTri(FTri, true);
    if (!(Dot3Vector(N, N) > 0)) return;
    T3VectorVector outline;
    for (int32_t i = 0; i < m; ++i) {
        int32_t index = 0;
        T3Vector ray;
        while (top->Get_RadCovCone_Single(i, index, ray)) {
            T3Vector X;
            const double d = IntersectLinePlane(S, ray, FTri.P1, N, X);
            // A both-sided plane accepts a hit from either side and refuses only 0; otherwise the
            // value has to be negative, which means the ray meets the front.
            if (FBothSides ? d != 0 : d < 0) {
                outline.push_back(X);
                break;
            }
        }
    }
    if (outline.size() < 3) return;
    IntersectCoverageWithTri(outline, FTri, FPatchCoverage);
}

double TLynVenueCoverage::Calc_Distance() const
{
    TKPDrawSpeakerBase* s = FDrawArray ? FDrawArray->Get_DrawSpeaker(0) : nullptr;
    if (!s) return 0;
    return Distance3Vector(s->Get_RadPointBase(), CenterTri(FTri));
}

// The fan fills the patch exactly when the mean point sees all edges from inside, which holds for
// a convex outline.
bool TLynVenueCoverage::PointInsidePatch(const T3Vector& aPoint) const
{
    const size_t n = FPatchCoverage.size();
    if (n < 3) return false;
    T3Vector M;
    for (const T3Vector& q : FPatchCoverage) M = Add3Vector(M, q);
    M = Scale3Vector(M, 1.0 / double(n));
    // k % n closes the ring: with 4 points the last triangle is M, point 3, point 0.
    for (size_t k = 1; k <= n; ++k)
        if (PointInTri(aPoint, TTriRec{M, FPatchCoverage[k - 1], FPatchCoverage[k % n]})) return true;
    return false;
}

void TLynVenueCoverage::Draw(TGLDrawList& aList) const
{
    if (!ValidPatch() || !Has_ShowCoverage()) return;
    const bool arraySel = IsArraySelected(), itemSel = IsVenueItemSelected();
    // Magenta when array and plane are both selected, red for the array alone, dark blue for the
    // plane alone, a lighter blue for neither.
    const T3Vector color = arraySel && itemSel ? T3Vector{1, 0, 1}
                           : arraySel          ? T3Vector{1, 0, 0}
                           : itemSel           ? T3Vector{0, 0, 0.5}
                                               : T3Vector{0, 0, 0.75};
    aList.Color(color, 0.5);
    aList.Begin(glp_Polygon);
    for (const T3Vector& p : FPatchCoverage) aList.Vertex(p);
    aList.End();
}

int Compare_CoverageDistance(const TLynVenueCoverage* a, const TLynVenueCoverage* b)
{
    const double da = a->Calc_Distance(), db = b->Calc_Distance();
    return da > db ? 1 : da < db ? -1 : 0;
}

// ---------------------------------------------------------------- shadow patch

bool TLynVenueShadow::IsArraySelected() const { return FDrawArray && FDrawArray->Get_IsSelected(); }
bool TLynVenueShadow::IsVenueItemSelected() const { return FVenueItem && FVenueItem->Get_IsSelected(); }
bool TLynVenueShadow::Has_ShowCoverage() const { return FDrawArray && FDrawArray->Get_ShowCoverage(); }

// Projects the corners of the nearest covered plane from the first cabinet onto the other planes
// and clips the outline found there to their triangles. Nearness is measured to triangle centres,
// so a large plane can rank behind a small one although its edge is closer.
void Calc_Shadows(TKPDrawGL_ArrayBase* aDrawArray, const std::vector<TKPVenueItemBase*>& aVenueItems)
{
    if (!aDrawArray) return;
    TKPDrawSpeakerBase* first = aDrawArray->Get_DrawSpeaker(0);
    if (!first) return;
    const T3Vector S = first->Get_RadPointBase();

    std::vector<TLynVenueCoverage*> coverages;
    for (TKPVenueItemBase* item : aVenueItems) item->Coverages_Get(aDrawArray, coverages);
    if (coverages.size() < 2) return;
    // std::sort needs a strict ordering; testing for < 0 makes equal distances count as not less.
    std::sort(coverages.begin(), coverages.end(),
              [](const TLynVenueCoverage* a, const TLynVenueCoverage* b) { return Compare_CoverageDistance(a, b) < 0; });
    TKPVenueItemBase* nearest = coverages.front()->Get_VenueItem();
    TObjListOf<TKPEdgeObj> edges;
    nearest->Get_GroundTris(nullptr, &edges);

    for (TKPVenueItemBase* item : aVenueItems) {
        if (item == nearest) continue;
        T3VectorVector outline;
        std::vector<bool> marked(size_t(item->Get_NumTris()), false);
        for (int32_t e = 0; e < edges.Count(); ++e) {
            // Only the start point of an edge is projected. From a source at (0,0,10) through a
            // corner at (4,0,5) the line reaches the floor z = 0 at (8,0,0).
            const T3Vector dir = Sub3Vector(edges.Get(e)->P1, S);
            if (!(Dot3Vector(dir, dir) > 0)) continue; // the edge starts at the source
            const T3Vector D = Normalize3Vector(dir);
            // The triangle that holds the hit, else the first whose front the line
            // meets; only hits ahead of the source count.
            int32_t hitTri = -1;
            T3Vector hitPoint;
            for (int32_t i = 0; i < item->Get_NumTris(); ++i) {
                const TTriRec& tri = item->Get_Tri(i);
                T3Vector X;
                if (!(IntersectLinePlane(S, D, tri.P1, NormalTri(tri, true), X) < 0) ||
                    !(Dot3Vector(Sub3Vector(X, S), D) > 0))
                    continue;
                const bool inside = PointInTri(X, tri);
                // A hit outside the triangles is kept too: it marks a shadow corner beyond the
                // plane's border, and the clipping below cuts it back. Dropping it would shrink
                // the shadow.
                if (hitTri < 0 || inside) {
                    hitTri = i;
                    hitPoint = X;
                }
                if (inside) break;
            }
            if (hitTri >= 0) {
                marked[size_t(hitTri)] = true;
                outline.push_back(hitPoint);
            }
        }
        // A plane that faces away (or lies behind the source) gets no shadow; the others still do.
        if (outline.size() < 3) continue;
        // The outline lies in the planes of the marked triangles: their coplanar
        // neighbours may be shadowed without holding a corner of it.
        for (int32_t i = 0; i < item->Get_NumTris(); ++i) {
            if (!marked[size_t(i)]) continue;
            const TTriRec& m = item->Get_Tri(i);
            const T3Vector n = NormalTri(m, true);
            for (int32_t j = 0; j < item->Get_NumTris(); ++j) {
                const TTriRec& t = item->Get_Tri(j);
                // Normals up to about 0.003 degrees apart count as parallel. A triangle facing the
                // opposite way gives -1 and is not joined.
                if (marked[size_t(j)] || Dot3Vector(NormalTri(t, true), n) < 1 - 1e-9) continue;
                if (std::fabs(Dot3Vector(Sub3Vector(t.P1, m.P1), n)) < 1e-6) marked[size_t(j)] = true;
            }
        }
        for (int32_t i = 0; i < item->Get_NumTris(); ++i) {
            if (!marked[size_t(i)]) continue;
            T3VectorVector patch;
            // The outline is clipped once per marked triangle, so a shadow across several
            // triangles becomes several patches, and a triangle it does not reach gets none.
            if (IntersectCoverageWithTri(outline, item->Get_Tri(i), patch)) item->Create_Shadow(aDrawArray, i, patch);
        }
    }
}
