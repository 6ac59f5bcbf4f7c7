/*
 * Builds the geometry of two kinds of fanned loudspeaker arrays and derives the single laser ray
 * that stands for a whole fan. Both Setup methods chain their elements: Calc_Translate returns the
 * place where the next element starts. They then bring the middle of the fan to the origin,
 * straighten it and apply the item's vertical and horizontal angles, in that order. Wedge elements
 * also carry a sphere centre, a mounting point and separate balloon axes, which have to follow
 * each turn and shift because the directivity calculation and the drawing read them later.
 * Calc_Vertices must run before any turn or shift.
 */
#include "KP_DrawGL_FanArray.h"

#include "KP_BallonData.h"
#include "KP_DirBands.h"
#include "KP_DirData.h"
#include "KP_DrawGL_Utils.h"
#include "KP_Prototype_Items.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include <cmath>
#include <memory>

namespace {


} // namespace

// An odd fan has a middle element whose own ray serves. An even fan has none, so the ray starts
// half-way between the two inner elements and points along the normalised sum of their directions:
// with 4 elements these are 1 and 2. For an empty array aRay is left as it came, so callers zero
// it first.
void FanArray_LaserRay(const TKPDrawGL_ArrayBase& aArray, TRayRec& aRay)
{
    const int32_t n = aArray.Get_NumDrawSpeakers();
    if (n == 0) return;
    if (n % 2 == 1) {
        aArray.Get_CenterSpeaker()->Get_RadRay(aRay);
        return;
    }
    TRayRec r1, r2;
    aArray.Get_DrawSpeaker(n / 2 - 1)->Get_RadRay(r1);
    aArray.Get_DrawSpeaker(n / 2)->Get_RadRay(r2);
    aRay.P = Mid3Vector(r1.P, r2.P);
    aRay.N = Normalize3Vector(Add3Vector(r1.N, r2.N));
    aRay.t = 0;
}

// ================================================================ TKPDrawGL_LynHorizArray_Speaker

TKPDrawGL_LynHorizArray_Speaker::TKPDrawGL_LynHorizArray_Speaker(TObject* aHostingBaseItem,
                                                                 TKPProtoSpeaker* aProtoSpeaker,
                                                                 TKPUserRadDirTypes aUserRadDirType, TKPSetup* aSetup)
    : TKPDrawSpeakerBase(aHostingBaseItem, aProtoSpeaker, aSetup)
{
    FTopMarker_Show = false;   // the program-wide top-marker switch is off
    FUserRadDirType = aUserRadDirType;
}

void TKPDrawGL_LynHorizArray_Speaker::Calc_Vertices()
{
    if (FProtoSpeaker == nullptr) return;
    const double h = FProtoSpeaker->GetAperture().H;
    const T3DimRec dim = FProtoSpeaker->GetCabinetDim(false);
    CabinetBoxVertices(dim, FProtoSpeaker->FCabinet.Angles, 3, FVertices);
    Setup_CaseVertices(0, -dim.H, false, false);
    CabinetBoxAnchorPoint(1, FVertices, FRadPointBase);
    CabinetRadPoints(FProtoSpeaker->GetRadAngles().Theta, h, dim.H, Get_SamplingFactor(), 3, FRadPoints);
    // The base step comes last, once the box, the anchor point and the radiation points are in
    // place.
    TKPDrawSpeakerBase::Calc_Vertices();
}

// The base result is dropped. The chain continues from the middle of the lower front edge, read
// after the base call so that it is the shifted edge.
T3Vector TKPDrawGL_LynHorizArray_Speaker::Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType,
                                                         const T3Vector& aRefPoint)
{
    TKPDrawSpeakerBase::Calc_Translate(aIndex, aDirType, aRefPoint);
    return Mid3Vector(FVertices[ver_FrontBottomRight], FVertices[ver_FrontBottomLeft]);
}

// ================================================================ TKPDrawGL_LynHorizArray

TKPDrawGL_LynHorizArray::TKPDrawGL_LynHorizArray(TObject* aHostingBaseItem) : TKPDrawGL_ArrayBase(aHostingBaseItem)
{
}

// The fan is first built in the vertical plane, turned about y like a hanging column, and only
// laid over by Calc_Rotate90 once it is centred and straightened.
void TKPDrawGL_LynHorizArray::Setup(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aNumSpeakers, double aAngle,
                                    TKPUserRadDirTypes aUserRadDirType, TKPSetup* aSetup)
{
    Clear();
    const TAnglesRec A = Get_Position().A;
    T3Vector ref;
    for (int32_t i = 0; i < aNumSpeakers; ++i) {
        auto s = std::make_unique<TKPDrawGL_LynHorizArray_Speaker>(FHostingBaseItem, aPrototypeSpeaker,
                                                                    aUserRadDirType, aSetup);
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        TKPDrawSpeakerBase* sp = s.get();
        Add_DrawSpeaker(std::move(s));
        sp->Calc_Vertices();
        sp->Calc_Rotate_Vert(-i * aAngle);
        ref = sp->Calc_Translate(i, kptd_Horiz, ref);
    }
    const int32_t n = FDrawSpeakers.Count();
    if (n == 0) return;
    T3Vector c;
    // The new origin lies on the left front edge: for an even count the lower corner of element
    // n/2 - 1, for an odd count half-way up the middle element. It is copied before the second
    // loop, which shifts the very vertices it comes from.
    if (n % 2 == 0) {
        c = Get_DrawSpeaker(n / 2 - 1)->Get_VertexLocal(ver_FrontBottomLeft);
    } else {
        const TKPDrawSpeakerBase* m = Get_DrawSpeaker(n / 2);
        c = Mid3Vector(m->Get_VertexLocal(ver_FrontTopLeft), m->Get_VertexLocal(ver_FrontBottomLeft));
    }
    const T3Vector t = Scale3Vector(c, -1);
    TRayRec ray;
    Get_LaserRay(ray);
    const double len = Length3Vector(ray.N);
    // The arc cosine has no sign, so tilt is never negative; it levels the fan because the
    // elements were turned by -i * aAngle, which presumes an angle that is not negative. With 4
    // elements at 5 degrees, standing at 0, -5, -10 and -15, the middle direction is -7.5 and tilt
    // is 7.5, provided an unturned element radiates along x. A ray of no length gives 0 instead of
    // a division by zero.
    const double tilt = len > WConst::Tiny ? ArcCosSafe(ray.N.x / len) * 57.29577951308232 : 0;
    for (int32_t i = 0; i < n; ++i) {
        TKPDrawSpeakerBase* s = FDrawSpeakers.Get(i);
        s->Calc_Translate(i, kptd_Horiz, t);
        // The levelling must precede the quarter turn, since it undoes a turn made in the vertical
        // plane. The item's own angles follow last.
        s->Calc_Rotate_Vert(tilt);
        s->Calc_Rotate90();
        s->Calc_Rotate_Vert(A.a);
        s->Calc_Rotate_Horiz(A.b);
    }
}

void TKPDrawGL_LynHorizArray::Get_LaserRay(TRayRec& aRay) const
{
    TKPDrawElement::Get_LaserRay(aRay);
    FanArray_LaserRay(*this, aRay);
}

// ================================================================ TKPDrawGL_WedgeArray_Speaker

TKPDrawGL_WedgeArray_Speaker::TKPDrawGL_WedgeArray_Speaker(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker,
                                                           TKPSetup* aSetup)
    : TKPDrawSpeakerBase(aHostingBaseItem, aProtoSpeaker, aSetup)
{
    FTopMarker_Show = false;
}

// Single list of the wedge's additional geometry, shared by all the transforms below; a point
// missing here would stay behind when the array turns. The flag is true for positions and false
// for directions, which turn with the element but must not be shifted.
template <class F>
void TKPDrawGL_WedgeArray_Speaker::ForSphereData(F aF, bool aWithAxes)
{
    aF(FMountingPoint, true);
    aF(FRadSphereOrg, true);
    if (aWithAxes) {
        aF(FRadNormalBallon.P1, false);
        aF(FRadNormalBallon.P2, false);
        aF(FRadNormalBallon.P3, false);
    }
    for (T3Vector& p : FSphereProbe) aF(p, true);
}

void TKPDrawGL_WedgeArray_Speaker::Calc_Vertices()
{
    if (FProtoSpeaker == nullptr) return;
    const T3DimRec dim = FProtoSpeaker->GetCabinetDim(false);
    CabinetBoxVertices(dim, FProtoSpeaker->FCabinet.Angles, 5, FVertices);
    Setup_CaseVertices(0, 0, false, false);
    FMountingPoint = {FVertices[ver_FrontBottomLeft].x, 0, 0};
    FRadSphereOrg = FProtoSpeaker->GetSphereOrigin();
    const T3Vector horn = FProtoSpeaker->GetSphereHornPos();
    const double r = horn.r, theta = horn.theta;
    double s, c;
    SinCosDeg(theta, s, c);
    // The radiation point lies on the sphere, at radius r and elevation theta from its centre in
    // the x-z plane.
    FRadPointBase = {FRadSphereOrg.x + r * c, 0, FRadSphereOrg.z + r * s};
    FSphereProbe.clear();
    if (WedgeShowSphere) {
        FSphereProbe.resize(91);
        // 91 points in steps of 4 degrees: the last, at 360, repeats the first and so closes the
        // circle.
        for (int k = 0; k <= 90; ++k) {
            double sk, ck;
            SinCosDeg(k * 4.0, sk, ck);
            FSphereProbe[size_t(k)] = {FRadSphereOrg.x + r * ck, FRadSphereOrg.y, FRadSphereOrg.z + r * sk};
        }
    }
    WedgeArcPoints(FProtoSpeaker->GetRadAngles().Phi, theta, r, FRadSphereOrg, FRadPoints);
    TKPDrawSpeakerBase::Calc_Vertices();
    // The copy has to be made between the base step and the turn by theta. The balloon axes keep
    // the untilted orientation for the directivity lookup, while the drawn normals follow the
    // horn. s and c must still hold theta here, which is why the probe loop uses its own pair.
    FRadNormalBallon = FRadNormal;
    RotTri_YAxis(s, c, FRadNormal);
    RotVec_YAxis(s, c, FRadNormalTop);
    RotVec_YAxis(s, c, FRadNormalBottom);
}

void TKPDrawGL_WedgeArray_Speaker::Calc_Rotate_Vert(double aVertAngle)
{
    TKPDrawSpeakerBase::Calc_Rotate_Vert(aVertAngle);
    double s, c;
    SinCosDeg(aVertAngle, s, c);
    ForSphereData([&](T3Vector& v, bool) { RotVec_YAxis(s, c, v); }, true);
}

void TKPDrawGL_WedgeArray_Speaker::Calc_Rotate_Horiz(double aHorizAngle)
{
    TKPDrawSpeakerBase::Calc_Rotate_Horiz(aHorizAngle);
    double s, c;
    SinCosDeg(aHorizAngle, s, c);
    ForSphereData([&](T3Vector& v, bool) { RotVec_ZAxis(s, c, v); }, true);
}

void TKPDrawGL_WedgeArray_Speaker::Calc_Rotate_Axial(double aRotCabinet, double aRotHorn, bool aOnlyCab,
                                                     bool aOnlyHorn)
{
    TKPDrawSpeakerBase::Calc_Rotate_Axial(aRotCabinet, aRotHorn, aOnlyCab, aOnlyHorn);
    if (aRotCabinet == 0) return;
    // The turn runs about an axis parallel to x through the box centre, so only y and z are
    // shifted: a centre of (0.2, 0, 0.3) gives a shift of (0, 0, -0.3). Calc_Translate moves the
    // base geometry too, but the second call brings it back, so in the end only the sphere data
    // has turned; the base call has already handled the rest.
    T3Vector c = BoxCenter(FVertices);
    c.x = 0;
    Calc_Translate(0, kptd_Vector, Scale3Vector(c, -1));
    double s, co;
    SinCosDeg(aRotCabinet, s, co);
    ForSphereData([&](T3Vector& v, bool) { RotVec_XAxis(s, co, v); }, true);
    Calc_Translate(0, kptd_Vector, c);
}

T3Vector TKPDrawGL_WedgeArray_Speaker::Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType,
                                                      const T3Vector& aRefPoint)
{
    TKPDrawSpeakerBase::Calc_Translate(aIndex, aDirType, aRefPoint);
    ForSphereData(
        [&](T3Vector& v, bool aIsPoint) {
            if (aIsPoint) TranslatePoint(aRefPoint, v);
        },
        false);
    // The shifted right front corner is where the next wedge of the fan begins.
    return FVertices[ver_FrontBottomRight];
}

// The stored centre is relative to the item, and the host's position is added on each read. Moving
// the item therefore needs no new Setup, whereas a change of its angles does.
T3Vector TKPDrawGL_WedgeArray_Speaker::Get_RadSphereOrg() const { return Add3Vector(FRadSphereOrg, Get_Position().P); }

T3Vector TKPDrawGL_WedgeArray_Speaker::Get_MountingPoint() const
{
    return Add3Vector(FMountingPoint, Get_Position().P);
}

void TKPDrawGL_WedgeArray_Speaker::GLDraw_Speaker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                                                  bool aClusterMute, bool aSimple) const
{
    if (!FSphereProbe.empty()) {
        const T3Vector p = Get_Position().P;
        const TKPGLLineStyle style = GLCabinetOutlineStyle(false);
        aList.LineWidth(style.Width);
        aList.Color(style.Color, 1);
        aList.Begin(glp_Lines);
        // Each segment needs both its ends as separate vertices, so the 91 probe points give 90
        // lines.
        for (size_t k = 1; k < FSphereProbe.size(); ++k) {
            aList.Vertex(Add3Vector(FSphereProbe[k - 1], p));
            aList.Vertex(Add3Vector(FSphereProbe[k], p));
        }
        aList.End();
        aList.Begin(glp_Points);
        aList.Vertex(Get_RadSphereOrg());
        aList.End();
    }
    TKPDrawSpeakerBase::GLDraw_Speaker(aList, aGLFontList, aShowSet, aClusterMute, aSimple);
}

// aDir must have room for one value per band.
void TKPDrawGL_WedgeArray_Speaker::Get_Directivity_Bands(const TKPDirectivityBands& aBands, const T3Vector& aP1,
                                                         bool aIsCardio, bool aIsIB, double* aDir) const
{
    const std::vector<double>& frequs = aBands.Get_Frequs();
    for (int32_t b = 0; b < aBands.Get_NumBands(); ++b)
        aDir[b] = Get_Directivity(frequs[size_t(b)], aP1, aBands.Get_DirDataSet(), aIsCardio, aIsIB);
}

// The sources are tried in a fixed order: direction data, then balloon data, then the simulation.
// Only the first entry of either list counts, and a null entry falls through to the next source.
// Angles are measured from the sphere centre, not from the radiation point on its surface. Without
// a prototype the answer is 1.
double TKPDrawGL_WedgeArray_Speaker::Get_Directivity(double aFrequ, const T3Vector& aP1, int32_t, bool aIsCardio,
                                                     bool) const
{
    if (FProtoSpeaker == nullptr) return 1;
    const T3Vector o = Get_RadSphereOrg();
    if (!FProtoSpeaker->FDirData.empty() && FProtoSpeaker->FDirData.front() != nullptr) {
        const T3Vector polar = PointToSpeakerPolar(FRadNormalBallon, o, aP1, false);
        return FProtoSpeaker->FDirData.front()->Get_Directivity(aFrequ, polar, FUserRadDirType);
    }
    if (!FProtoSpeaker->FBallonData.empty() && FProtoSpeaker->FBallonData.front() != nullptr) {
        const T3Vector polar = PointToSpeakerPolar(FRadNormalBallon, o, aP1, !TestBallonDirectivity);
        return FProtoSpeaker->FBallonData.front()->Get_Directivity(aFrequ, polar, false, FUserRadDirType);
    }
    return FProtoSpeaker->Simulate_Directivity(o, aP1, FRadNormalBallon.P1, aFrequ, aIsCardio);
}

// ================================================================ TKPDrawGL_WedgeArray

TKPDrawGL_WedgeArray::TKPDrawGL_WedgeArray(TObject* aHostingBaseItem) : TKPDrawGL_ArrayBase(aHostingBaseItem) {}

void TKPDrawGL_WedgeArray::Setup(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aNumSpeakers, TKPSetup* aSetup)
{
    Clear();
    const TAnglesRec A = Get_Position().A;
    T3DimRec dim;
    double step = 0;
    if (aPrototypeSpeaker) {
        dim = aPrototypeSpeaker->GetCabinetDim(false);
        step = aPrototypeSpeaker->GetCabinetAngleHoriz();
    }
    const T3Vector shift{0, dim.W / 2, 0};
    const bool single = aNumSpeakers == 1;
    T3Vector ref;
    for (int32_t i = 0; i < aNumSpeakers; ++i) {
        auto w = std::make_unique<TKPDrawGL_WedgeArray_Speaker>(FHostingBaseItem, aPrototypeSpeaker, aSetup);
        TKPDrawSpeakerBase* s = w.get();
        Add_DrawSpeaker(std::move(w));
        s->Calc_Vertices();
        // The shift by half a width precedes the turn, so that a box centred on y = 0 swings about
        // its side edge instead of its middle. The last translation then sets that edge on the
        // right corner of the previous wedge; in another order the corners would not meet.
        s->Calc_Translate(i, kptd_Vector, shift);
        s->Calc_Rotate_Horiz(i * step);
        ref = s->Calc_Translate(i, kptd_Vector, ref);
    }
    const int32_t n = FDrawSpeakers.Count();
    if (n == 0) return;
    T3Vector c;
    // An even fan is centred on the joint between its two inner wedges, an odd one on the middle
    // of the lower front edge of its middle wedge.
    if (n % 2 == 0) {
        c = Get_DrawSpeaker(n / 2 - 1)->Get_VertexLocal(ver_FrontBottomRight);
    } else {
        const TKPDrawSpeakerBase* m = Get_DrawSpeaker(n / 2);
        c = Mid3Vector(m->Get_VertexLocal(ver_FrontBottomLeft), m->Get_VertexLocal(ver_FrontBottomRight));
    }
    const T3Vector t = Scale3Vector(c, -1);
    // Turns the fan back by half its total opening. With 4 wedges of 15 degrees, standing at 0,
    // 15, 30 and 45, this is -22.5 and leaves them at -22.5, -7.5, 7.5 and 22.5.
    const double back = (n - 1) * (-0.5) * step;
    for (int32_t i = 0; i < n; ++i) {
        TKPDrawSpeakerBase* s = FDrawSpeakers.Get(i);
        s->Calc_Translate(i, kptd_Vector, t);
        // Centring the fan about z must come before the tilt by A.a, while the wedges still stand
        // upright; A.b then swings the tilted fan as a whole.
        s->Calc_Rotate_Horiz(back);
        s->Calc_Rotate_Vert(A.a);
        s->Calc_Rotate_Horiz(A.b);
        s->Setup_RadCovAngles(single, 0, 0);
    }
}

// With 4 wedges of 15 degrees the inner rays at -7.5 and 7.5 combine to the fan's middle
// direction. The base call supplies the zero ray that remains for an empty array.
void TKPDrawGL_WedgeArray::Get_LaserRay(TRayRec& aRay) const
{
    TKPDrawElement::Get_LaserRay(aRay);
    FanArray_LaserRay(*this, aRay);
}
