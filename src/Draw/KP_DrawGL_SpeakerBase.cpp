/*
 * Keeps the drawable geometry of one loudspeaker cabinet (box corners, case edges or faces, top
 * marker, radiation points and axes, coverage cone), moves it through a chain of transforms, and
 * answers distance, directivity and drawing queries from it. Geometry is stored relative to the
 * element's position; the getters and drawing methods add Get_Position().P when they read it.
 * Calc_Vertices resets the axes and derives the side view from the unturned box, so it has to run
 * before the rotations and translations. The directivity methods read the turned axes and
 * radiation points, and the free functions at the end walk a list of cabinets to draw side views
 * and measure steps between neighbouring beams.
 */
#include "KP_DrawGL_SpeakerBase.h"

#include "KP_BallonData.h"
#include "KP_CaseData.h"
#include "KP_Common.h"
#include "KP_DXF_Export.h"
#include "KP_DirBands.h"
#include "KP_DirData.h"
#include "KP_DrawGL_Utils.h"
#include "KP_Prototype_Items.h"
#include "KP_Setups.h"
#include "Platform/Exception.h"
#include "Platform/List.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_MathInterpolate.h"
#include "W_OpenGL.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdlib>

namespace {

/// Sine and cosine of an angle in degrees.
void SinCos(double aAngle, double& s, double& c)
{
    const double a = aAngle * WConst::DegToRad;
    s = std::sin(a);
    c = std::cos(a);
}

constexpr int32_t HalfFan = 6;   // the line-array fan has 2 * 6 + 1 directions

/// The eight box corners + P in the order of TKPVertexTypes.
template <class F>
void ForVenueCorners(const TKPSpeakerVertexArr& aBox, const T3Vector& aP, F aF)
{
    for (const T3Vector& v : aBox) aF(Add3Vector(v, aP));
}

} // namespace

// ================================================================ construction

TKPDrawSpeakerBase::TKPDrawSpeakerBase(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, TKPSetup* aSetup)
    : TKPDrawElement(aHostingBaseItem), FProtoSpeaker(aProtoSpeaker), FRadCovCone(13), FSetup(aSetup)
{
    // The product flags are read once here, so the later methods can pick a table or angle source
    // without asking the product again. A null product leaves them at their defaults, and the
    // acoustic methods then answer with neutral values.
    if (FProtoSpeaker) {
        FHas_XPR = FProtoSpeaker->Has_XPR();
        FHas_CoverageHoriz = FProtoSpeaker->Has_CoverageHorizArr();
    }
}

TKPDrawSpeakerBase::~TKPDrawSpeakerBase() = default;

// Applies one function to positions and another to direction vectors, so that a transform which
// treats the two differently can still visit everything in one pass. The side-view data is not
// part of the walk because it is two-dimensional; a caller that needs it turned must do so itself,
// as Calc_Rotate_Vert does.
template <class FP, class FD>
void TKPDrawSpeakerBase::ForAllData(FP aPoint, FD aDir, bool aWithCone)
{
    for (T3Vector& v : FVertices) aPoint(v);
    for (T3Vector& v : FCaseEdgeVertices) aPoint(v);
    for (int32_t i = 0; i < FCaseFaces.Count(); ++i) {
        TKPCaseFace* f = FCaseFaces.Get(i);
        for (int32_t k = 0; k < f->Get_NumVertices(); ++k) {
            // The function works on a local vertex, so the face changes only when Set_Vertex
            // stores the result.
            T3Vector v = f->Get_Vertex(k);
            aPoint(v);
            f->Set_Vertex(k, v);
        }
    }
    for (T3Vector& v : FTopMarker) aPoint(v);
    for (T3Vector& v : FRadPoints) aPoint(v);
    aPoint(FRadPointBase);
    for (T3Vector& v : FRadDirs) aDir(v);
    aDir(FRadNormal.P1);
    aDir(FRadNormal.P2);
    aDir(FRadNormal.P3);
    aDir(FRadNormalTop);
    aDir(FRadNormalBottom);
    // The cone holds directions from the apex, not points, and therefore gets the direction
    // function.
    if (aWithCone)
        for (T3Vector& v : FRadCovCone) aDir(v);
}

// ================================================================ transform chain

void TKPDrawSpeakerBase::Setup_CaseVertices(double aXOff, double aZOff, bool aMirrorY, bool aMirrorZ)
{
    if (FProtoSpeaker == nullptr) return;
    // Edge data takes precedence: faces are fetched only when the product has no edges.
    // GLDraw_Speaker checks in the same order. The two mirror flags act on faces alone.
    if (const TKPCaseEdgeData* edges = FProtoSpeaker->FCaseEdgeData) {
        FCaseEdgeVertices.resize(static_cast<size_t>(edges->Get_NumVertices()));
        for (int32_t i = 0; i < edges->Get_NumVertices(); ++i) {
            // The offsets are added after the conversion by VectorFromSI, so they must be given in
            // the converted unit.
            T3Vector v = VectorFromSI(edges->Get_Vertex(i));
            v.x += aXOff;
            v.z += aZOff;
            FCaseEdgeVertices[size_t(i)] = v;
        }
    } else if (const TKPCaseFaceData* faces = FProtoSpeaker->FCaseFaceData) {
        faces->Get_FaceCopy(aXOff, aZOff, aMirrorY, aMirrorZ, FCaseFaces);
    }
}

// Turns the cabinet in the x-z plane. The side view shows exactly that plane, with z stored as its
// y, so its outline and radiation base point are turned by the same sine and cosine to stay in
// step with the 3D data.
void TKPDrawSpeakerBase::Calc_Rotate_Vert(double aVertAngle)
{
    double s, c;
    SinCos(aVertAngle, s, c);
    const auto rot = [&](T3Vector& v) { RotVec_YAxis(s, c, v); };
    ForAllData(rot, rot, true);
    for (T2Vector& p : FSideViewCoords) RotVec2D(s, c, p);
    RotVec2D(s, c, FRadPointBase_SideView);
}

// Turns about the vertical axis. The side-view outline is left alone on purpose of its definition:
// it is the cabinet's profile in its own x-z plane, which a sideways turn does not change.
void TKPDrawSpeakerBase::Calc_Rotate_Horiz(double aHorizAngle)
{
    double s, c;
    SinCos(aHorizAngle, s, c);
    const auto rot = [&](T3Vector& v) { RotVec_ZAxis(s, c, v); };
    ForAllData(rot, rot, true);
}

// Turns the cabinet and its radiation about the x-parallel line through the box centre, by moving
// that line onto the x axis, rotating there and moving back. The cabinet angle acts on box, case
// and marker; the radiation data has its own angle, chosen further down.
void TKPDrawSpeakerBase::Calc_Rotate_Axial(double aRotCabinet, double aRotHorn, bool aOnlyCab, bool aOnlyHorn)
{
    if (aRotCabinet == 0 && aRotHorn == 0) return;
    double s, c;
    // The horn angle spins the marker about its own centroid, so it shows the horn's orientation
    // without leaving its place. The cabinet angle is applied to it later, together with the box.
    if (FTopMarker_Show && aRotHorn != 0 && !FTopMarker.empty()) {
        const T3Vector m = Centroid3VectorVector(int32_t(FTopMarker.size()), FTopMarker);
        SinCos(aRotHorn, s, c);
        for (T3Vector& v : FTopMarker) {
            v = Sub3Vector(v, m);
            RotVec_XAxis(s, c, v);
            v = Add3Vector(v, m);
        }
    }
    // The size has to be taken before the turn, because it is compared with the turned box at the
    // end.
    const T3Vector s0 = BoxSize(FVertices);
    T3Vector centre = BoxCenter(FVertices);
    // A rotation about x leaves x coordinates unchanged, so only y and z need to be centred.
    centre.x = 0;
    // Calc_Translate is virtual, so a derived class's version runs here and in the moves below;
    // its return value is ignored.
    Calc_Translate(0, kptd_Vector, Scale3Vector(centre, -1));
    if (aRotCabinet != 0) {
        SinCos(aRotCabinet, s, c);
        RotBox_XAxis(s, c, FVertices);
        RotVecArray_XAxis(s, c, FCaseEdgeVertices);
        CaseFaces_RotX(FCaseFaces, s, c);
        if (FTopMarker_Show) RotVecArray_XAxis(s, c, FTopMarker);
    }
    // With aOnlyCab the radiation data stays as it was. Otherwise it turns by the sum of both
    // angles, because the horn sits in the cabinet: cabinet 90 and horn 90 give 180 degrees. With
    // aOnlyHorn the cabinet angle is left out of the sum.
    if (!aOnlyCab) {
        SinCos(aOnlyHorn ? aRotHorn : aRotCabinet + aRotHorn, s, c);
        RotVecArray_XAxis(s, c, FRadPoints);
        RotVecArray_XAxis(s, c, FRadDirs);
        RotVec_XAxis(s, c, FRadPointBase);
        RotAxes_XAxis(s, c, FRadNormal);
        RotVec_XAxis(s, c, FRadNormalTop);
        RotVec_XAxis(s, c, FRadNormalBottom);
        RotVecArray_XAxis(s, c, FRadCovCone);
    }
    Calc_Translate(0, kptd_Vector, centre);
    if (FVertMountingType != kdm_Center) {
        const T3Vector s1 = BoxSize(FVertices);
        const double dz = 0.5 * (s1.y - s0.y);
        Calc_Translate(0, kptd_Vector, {0, 0, FVertMountingType == kdm_Top ? dz : -dz});
    }
}

// Shifts everything that is a position and leaves the direction vectors and the cone alone, since
// moving a cabinet does not change where it points. The index and direction type are unused at
// this level, and the returned vector is zero; overrides may give both a meaning.
T3Vector TKPDrawSpeakerBase::Calc_Translate(int32_t, TKPTranslateDirTypes, const T3Vector& aRefPoint)
{
    TranslateBox(aRefPoint, FVertices);
    TranslateVecArray(aRefPoint, FCaseEdgeVertices);
    CaseFaces_Translate(FCaseFaces, aRefPoint);
    TranslateVecArray(aRefPoint, FTopMarker);
    TranslateVecArray(aRefPoint, FRadPoints);
    TranslatePoint(aRefPoint, FRadPointBase);
    // The side view's second coordinate is the height, so it takes the z part of the shift.
    for (T2Vector& p : FSideViewCoords) p = {p.x + aRefPoint.x, p.y + aRefPoint.z};
    FRadPointBase_SideView = {FRadPointBase_SideView.x + aRefPoint.x, FRadPointBase_SideView.y + aRefPoint.z};
    return {};
}

// Mirrors the cabinet front to back for reverse mounting and does nothing for other mountings.
// Positions are mirrored with the mounting distance d, whereas directions are mirrored with 0,
// because a direction may flip its x component but must not pick up an offset.
void TKPDrawSpeakerBase::Calc_ReverseMounted()
{
    if (!IsReverseMounted() || FProtoSpeaker == nullptr) return;
    const double d = FProtoSpeaker->Get_ReverseMountingDistance(false);
    const double o = FProtoSpeaker->GetCabinetOffsetX(false);
    MirrorBoxX(d, FVertices);
    MirrorVecArrayX(d, FCaseEdgeVertices);
    MirrorVecArrayX(d, FTopMarker);
    MirrorVecArrayX(d, FRadPoints);
    MirrorX(d, FRadPointBase);
    // The case faces use the mounting distance less twice the cabinet's x offset, unlike the other
    // positions.
    CaseFaces_Reverse(FCaseFaces, d - 2 * o);
    MirrorVecArrayX(0, FRadDirs);
    MirrorTriX(0, FRadNormal);
    MirrorX(0, FRadNormalTop);
    MirrorX(0, FRadNormalBottom);
    MirrorVecArrayX(0, FRadCovCone);
    for (T2Vector& p : FSideViewCoords) MirrorValue(d, p.x);
    MirrorValue(d, FRadPointBase_SideView.x);
}

void TKPDrawSpeakerBase::Calc_Rotate90()
{
    RotBox90(FVertices);
    RotVecArray90(FCaseEdgeVertices);
    CaseFaces_Rot90(FCaseFaces);
    RotVecArray90(FTopMarker);
    RotVecArray90(FRadPoints);
    RotVecArray90(FRadDirs);
    RotVec90(FRadPointBase);
    RotVec90(FRadNormal.P1);
    RotVec90(FRadNormal.P2);
    RotVec90(FRadNormal.P3);
    RotVec90(FRadNormalTop);
    RotVec90(FRadNormalBottom);
}

// Derives the marker, side view and axes from box corners and radiation base point that must
// already be filled in. It overwrites the axes with the unturned x, y, z frame, so calling it
// after a rotation would discard that rotation for the axes.
void TKPDrawSpeakerBase::Calc_Vertices()
{
    if (FProtoSpeaker == nullptr) return;
    // The marker takes its place from the case faces or the box, so both have to be set up by now.
    if (FTopMarker_Show) Setup_TopMarker();
    const TKPVertexTypes left[4] = {ver_FrontTopLeft, ver_BackTopLeft, ver_BackBottomLeft, ver_FrontBottomLeft};
    for (int i = 0; i < 4; ++i) FSideViewCoords[size_t(i)] = {FVertices[left[i]].x, FVertices[left[i]].z};
    FRadPointBase_SideView = {FRadPointBase.x, FRadPointBase.z};
    FRadNormal = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double theta = FProtoSpeaker->GetRadAngles().Theta;
    // The upper and lower edge directions open by half of Theta on either side of the x axis:
    // Theta 60 gives {0.866, 0, 0.5} and {0.866, 0, -0.5}. A Theta of zero, or of 180 and more,
    // keeps the start values, which point straight up and down.
    double s = 1, c = 0;
    if (std::fabs(theta) > 1e-100 && std::fabs(theta) < 180) SinCos(theta / 2, s, c);
    FRadNormalTop = {c, 0, s};
    FRadNormalBottom = {c, 0, -s};
}

void TKPDrawSpeakerBase::Setup_TopMarker()
{
    T3Vector m;
    // A position found on the real case faces wins; the plain box supplies one when the faces give
    // none.
    if (!CaseFaces_TopMarker(FCaseFaces, m)) m = BoxTopMarkerPos(FVertices);
    const double s = KPGL::TopMarkerSize;
    FTopMarker = {{m.x, m.y, m.z - s / 2}, {m.x, m.y - s / 2, m.z - 3 * s / 2}, {m.x, -(m.y - s / 2), m.z - 3 * s / 2}};
}

// ================================================================ element slots

T3Vector TKPDrawSpeakerBase::Get_RadPointBase() const { return Add3Vector(FRadPointBase, Get_Position().P); }

// Distance from the venue origin to the farthest of the eight corners, with the element's position
// included.
double TKPDrawSpeakerBase::Get_MaxDistance() const
{
    double m = 0;
    ForVenueCorners(FVertices, Get_Position().P, [&](const T3Vector& v) { m = std::max(m, Length3Vector(v)); });
    return m;
}

double TKPDrawSpeakerBase::Get_MaxDistance_Horiz() const
{
    double m = 0;
    ForVenueCorners(FVertices, Get_Position().P, [&](const T3Vector& v) { m = std::max(m, std::hypot(v.x, v.z)); });
    return m;
}

double TKPDrawSpeakerBase::Get_MaxDistance_Vert() const
{
    double m = 0;
    ForVenueCorners(FVertices, Get_Position().P, [&](const T3Vector& v) { m = std::max(m, std::fabs(v.y)); });
    return m;
}

// The mean of the eight corners is the box centre however the box is turned, so no angles are
// needed here.
T3Vector TKPDrawSpeakerBase::Get_CenterPoint() const
{
    T3Vector sum;
    ForVenueCorners(FVertices, Get_Position().P, [&](const T3Vector& v) { sum = Add3Vector(sum, v); });
    return Scale3Vector(sum, 1.0 / 8);
}

T3Vector TKPDrawSpeakerBase::Get_TopPoint() const
{
    return Add3Vector(Mid3Vector(FVertices[ver_FrontTopRight], FVertices[ver_FrontTopLeft]), Get_Position().P);
}

T3Vector TKPDrawSpeakerBase::Get_BottomPoint() const
{
    return Add3Vector(Mid3Vector(FVertices[ver_FrontBottomRight], FVertices[ver_FrontBottomLeft]), Get_Position().P);
}

// The base class has no laser ray. The argument is cleared and an assertion raised, so a kind of
// element that is asked for one must override this method.
void TKPDrawSpeakerBase::Get_LaserRay(TRayRec& aRay) const
{
    aRay = TRayRec{};
    throw EAssertionFailed(QStringLiteral("KP_DrawGL_SpeakerBase"), __LINE__);
}

// The ray starts at the radiation base point in venue coordinates and runs along the first
// radiation axis, with its parameter at 0.
void TKPDrawSpeakerBase::Get_RadRay(TRayRec& aRay) const
{
    aRay.P = Get_RadPointBase();
    aRay.N = FRadNormal.P1;
    aRay.t = 0;
}

T2Vector TKPDrawSpeakerBase::Get_RadPointBase_SideView() const
{
    const T2Vector o = Get_SideViewOffset();
    return {FRadPointBase_SideView.x + o.x, FRadPointBase_SideView.y + o.y};
}

// Steps an iterator: the index is raised before use, so a caller starts at -1 and repeats until
// false. With 13 directions the left side delivers entries 0 to 11 and the right side, counted
// from the far end, entries 12 down to 1. On false the output vector is not written.
bool TKPDrawSpeakerBase::Get_RadCovConeLeft(int32_t& aIndex, T3Vector& aNL) const
{
    ++aIndex;
    if (aIndex < 0 || aIndex >= int32_t(FRadCovCone.size()) - 1) return false;
    aNL = FRadCovCone[size_t(aIndex)];
    return true;
}

bool TKPDrawSpeakerBase::Get_RadCovConeRight(int32_t& aIndex, T3Vector& aNR) const
{
    ++aIndex;
    const int32_t n = int32_t(FRadCovCone.size());
    if (aIndex < 0 || aIndex >= n - 1) return false;
    aNR = FRadCovCone[size_t(n - 1 - aIndex)];
    return true;
}

// Only case faces are exported; a cabinet with edges or just a box writes nothing, not even an
// empty section.
void TKPDrawSpeakerBase::DXFDraw(QStringList& aSL) const
{
    if (FCaseFaces.Count() == 0) return;
    DXF_BeginSection(aSL);
    DXF_Entities(aSL);
    CaseFaces_DXF(FCaseFaces, Get_Position().P, Get_DXFLayernameStr(), aSL);
    DXF_EndSection(aSL);
}

// ================================================================ spatial queries

T3Vector TKPDrawSpeakerBase::Get_Vertex(TKPVertexTypes aVertexType) const
{
    return Add3Vector(FVertices[aVertexType], Get_Position().P);
}

T3Vector TKPDrawSpeakerBase::Get_CaseEdgeVertex(int32_t aIndex) const
{
    // An index out of range throws here through at(), while Get_RadPoint indexes directly and
    // relies on the caller to stay within Get_NumRadPoints.
    return Add3Vector(FCaseEdgeVertices.at(size_t(aIndex)), Get_Position().P);
}

T3Vector TKPDrawSpeakerBase::Get_RadPoint(int32_t aIndex) const
{
    return Add3Vector(FRadPoints[size_t(aIndex)], Get_Position().P);
}

T2Vector TKPDrawSpeakerBase::Get_SideViewCoord(int32_t aIndex) const
{
    // Corners are numbered from 1 to 4 for callers and from 0 in storage. They run front top, back
    // top, back bottom, front bottom, so joining them in order gives a closed outline.
    if (aIndex < 1 || aIndex > 4) throw ERangeError();
    const T2Vector o = Get_SideViewOffset();
    const T2Vector& p = FSideViewCoords[size_t(aIndex - 1)];
    return {p.x + o.x, p.y + o.y};
}

double TKPDrawSpeakerBase::Get_SamplingFactor() const
{
    // A stored factor of 0 counts as not set and becomes 1, as does a missing product.
    if (FProtoSpeaker == nullptr || FProtoSpeaker->FRadiation.SamplingFactor == 0) return 1;
    return FProtoSpeaker->FRadiation.SamplingFactor;
}

// ================================================================ coverage cone

void TKPDrawSpeakerBase::Setup_RadCovAngles(bool aIsSingle, double aVertAngle, double aHorizAngle)
{
    // Line-array cabinets get a flat fan of 13 unit directions. Single cabinets and other kinds
    // get a cone whose entry 0 is the axis, followed by a ring of edge points. The readers depend
    // on this difference: Get_RadCovCone_Lyn expects the fan, Get_RadCovCone_Single the axis plus
    // ring.
    if (!aIsSingle && FProtoSpeaker && FProtoSpeaker->IsLynArraySpeaker()) {
        double lo, width;
        if (FHas_CoverageHoriz) {
            // An index outside 0 to 9 falls back to the first coverage entry.
            const int32_t idx = FXPRIndex >= 0 && FXPRIndex < 10 ? FXPRIndex : 0;
            const TKPCoverageHorizRec ab = FProtoSpeaker->Get_CoverageHoriz(idx);
            // Left and right coverage may differ. With L = 50 and R = 30 the fan starts at -50 and
            // spans 80 degrees; its middle entry then lies at -10, not on the axis.
            lo = -ab.L;
            width = ab.L + ab.R;
        } else {
            width = FProtoSpeaker->Get_XPRAngle(FHas_XPR ? FXPRIndex : 0);
            // A single angle is spread evenly about the axis: 90 degrees runs from -45 to 45 in
            // twelve steps of 7.5.
            lo = -width / 2;
        }
        FRadCovCone.resize(2 * HalfFan + 1);
        for (int32_t i = -HalfFan; i <= HalfFan; ++i) {
            double s, c;
            SinCos(lo + (i + HalfFan) * width / (2 * HalfFan), s, c);
            FRadCovCone[size_t(i + HalfFan)] = {c, s, 0};
        }
    } else {
        TZahlVector angles;
        TKPBallonData* ballon = nullptr;
        TKPDirData* dir = nullptr;
        if (FDirIndex >= 0 && FProtoSpeaker) FProtoSpeaker->Get_DirBase(FDirIndex, ballon, dir);
        // Beam-width angles stored with the balloon are preferred; Calc_Beamwidth supplies them
        // when there is no balloon or its list is empty.
        if (ballon && !ballon->Get_BeamwidthAngles().empty())
            angles.assign(ballon->Get_BeamwidthAngles().begin(), ballon->Get_BeamwidthAngles().end());
        else
            Calc_Beamwidth(angles);
        const size_t n = angles.size();
        // Fewer than two angles cannot form a ring. The method leaves at once, so the previous
        // cone stays as it was, without the rotations below.
        if (n < 2) return;
        FRadCovCone.assign(n + 1, T3Vector{});
        FRadCovCone[0] = {1, 0, 0};
        for (size_t k = 0; k < n; ++k) {
            // the edge of the cone lies at the beam-width angle off the axis
            const double a = std::min(std::fabs(angles[k]), MaxCoverageConeAngle);
            // Ring points lie in the plane x = 1, where an angle off the axis becomes a radius by
            // its tangent: 45 degrees gives 1. The cap above is needed because the tangent grows
            // without bound towards 90 degrees. These vectors are therefore longer than 1, unlike
            // those of the fan.
            const double r = std::tan(a * WConst::DegToRad);
            double s, c;
            // The angles are spread evenly around the axis. With four of them, k = 0 lies towards
            // +y and k = 1 towards +z.
            SinCos(double(k) * 360.0 / double(n), s, c);
            FRadCovCone[k + 1] = {1, r * c, r * s};
        }
    }
    // The finished cone is tilted first and turned sideways second. Swapping the two would tilt it
    // about the wrong axis whenever both angles are non-zero.
    double s, c;
    SinCos(aVertAngle, s, c);
    RotVecArray_YAxis(s, c, FRadCovCone);
    SinCos(aHorizAngle, s, c);
    RotVecArray_ZAxis(s, c, FRadCovCone);
}

// Walks from ring point aIndexRad straight towards the cone's axis. With m ring points the step is
// 1/m, so for m = 4 the fractions are 0, 0.25, 0.5 and 0.75; the axis itself is not reached. The
// index is raised even when the call fails, and aNL is then left unwritten.
bool TKPDrawSpeakerBase::Get_RadCovCone_Single(int32_t aIndexRad, int32_t& aIndex, T3Vector& aNL) const
{
    const int32_t m = int32_t(FRadCovCone.size()) - 1;
    const bool valid = m >= 2 && aIndex >= 0 && aIndex < m && aIndexRad >= 0 && aIndexRad < m;
    if (valid) {
        const T3Vector& p = FRadCovCone[size_t(aIndexRad + 1)];
        const T3Vector& q = FRadCovCone[0];
        aNL = AddScaled3Vector(p, double(aIndex) / m, Sub3Vector(q, p));
    }
    ++aIndex;
    return valid;
}

// Walks across the fan between a direction and its mirror image at the other end, from the left
// entry for dtLeft and from the opposite one for dtRight. The 13 entries give fractions 0 to
// 12/13. The blend is a straight line between the two vectors, so the results are not unit length.
// Any other direction type returns the validity but leaves aNL untouched.
bool TKPDrawSpeakerBase::Get_RadCovCone_Lyn(TDirTypes aDir, int32_t aIndexVert, int32_t& aIndex, T3Vector& aNL) const
{
    const int32_t m = int32_t(FRadCovCone.size());
    const bool valid = aIndex >= 0 && aIndex < m && aIndexVert >= 0 && aIndexVert < m;
    if (valid) {
        const T3Vector& p = FRadCovCone[size_t(aIndexVert)];
        const T3Vector& q = FRadCovCone[size_t(m - 1 - aIndexVert)];
        const double t = double(aIndex) / m;
        if (aDir == dtLeft) aNL = AddScaled3Vector(p, t, Sub3Vector(q, p));
        else if (aDir == dtRight) aNL = AddScaled3Vector(q, t, Sub3Vector(p, q));
    }
    ++aIndex;
    return valid;
}

T3Vector TKPDrawSpeakerBase::Get_RadCovCone_Lyn(TDirTypes aDir) const
{
    // An empty fan yields the zero vector. Only dtRight selects the last entry; all other values
    // take the first.
    if (FRadCovCone.empty()) return {};
    return aDir == dtRight ? FRadCovCone.back() : FRadCovCone.front();
}

// ================================================================ beam target

void TKPDrawSpeakerBase::Set_RadBeamVenue(TKPRadBeamTargetTypes aRadBeamTargetType, const T3Vector& aRadBeamVenue)
{
    FRadBeamTargetType = aRadBeamTargetType;
    FRadBeamVenue = aRadBeamVenue;
    FRadBeamVenue_SideView = GlobalToSideView(aRadBeamVenue);
    FRadBeamVenue_Distance = -1;
}

// Only the type and the step distance are cleared. The stored target point keeps its old value, so
// readers have to check the type first.
void TKPDrawSpeakerBase::Reset_RadBeamVenue()
{
    FRadBeamTargetType = kprt_None;
    FRadBeamVenue_Distance = -1;
}

double TKPDrawSpeakerBase::Get_RadBeamLength() const
{
    // A length of -1 marks a cabinet without a valid beam and must not be used as a distance.
    if (!IsRadBeamValid()) return -1;
    return Distance3Vector(Get_RadPointBase(), FRadBeamVenue);
}

// ================================================================ acoustics

namespace {

/// The measured curve in the plane of the first two axes, the cardioid model
/// in the plane of the first and the third, blended by the roll angle. A
/// point at the source gives the angles 0 (no division by its distance).
double DirDataDirectivity(const TKPDirData& aDir, const TTriRec& aAxes, const T3Vector& aP0, const T3Vector& aP1,
                          double aFrequ, TKPUserRadDirTypes aSide)
{
    double theta = 0, ratio = 0, cosine = 0;
    PointToSpeakerAngles(aAxes, aP0, aP1, theta, ratio, cosine);
    const double d = aDir.Get_Directivity(aFrequ, theta, aSide);
    const double k = CardioidFactorPos(cosine, aDir.Get_Ampl_Rear(aFrequ));
    return InterpolateCos2(ratio, k, d);
}

} // namespace

double TKPDrawSpeakerBase::Get_Directivity(double aFrequ, const T3Vector& aP1, int32_t aDirDataSet, bool aIsCardio,
                                           bool aIsIB) const
{
    // Without a product the factor is 1, which leaves a level unchanged.
    if (FProtoSpeaker == nullptr) return 1;
    const T3Vector p0 = Get_RadPointBase();
    // The sign of the data set carries a flag: -3 selects set 3 with the horizontal rotation on.
    // Set 0 cannot carry it. INT32_MIN has no positive counterpart, so it maps to INT32_MAX
    // instead of overflowing.
    const bool rotHoriz = aDirDataSet < 0;
    const int32_t set = aDirDataSet < 0 ? (aDirDataSet == INT32_MIN ? INT32_MAX : -aDirDataSet) : aDirDataSet;
    TKPBallonData* ballon = nullptr;
    TKPDirData* dir = nullptr;
    FProtoSpeaker->Get_DirBase(set, ballon, dir);
    // A point behind an infinite baffle gets no sound at all, whatever data exists, so this test
    // comes before the choice of data. After it a balloon is preferred, then directivity curves,
    // then the simulated model.
    if (FProtoSpeaker->IsRearInfiniteBaffle(aIsIB, p0, aP1, FRadNormal.P1)) return 0;
    if (ballon) {
        const bool fold = !TestBallonDirectivity && FProtoSpeaker->HasSampledDirectivity();
        const T3Vector polar = PointToSpeakerPolar(FRadNormal, p0, aP1, fold);
        return ballon->Get_Directivity(aFrequ, polar, rotHoriz, FUserRadDirType);
    }
    if (dir) return DirDataDirectivity(*dir, FRadNormal, p0, aP1, aFrequ, FUserRadDirType);
    return FProtoSpeaker->Simulate_Directivity(p0, aP1, FRadNormal.P1, aFrequ, aIsCardio);
}

// For line-array cabinets the XPR index doubles as the data-set number.
double TKPDrawSpeakerBase::Get_Directivity_LynArray(double aFrequ, const T3Vector& aP1) const
{
    return Get_Directivity(aFrequ, aP1, FXPRIndex, false, false);
}

// Computes Get_Directivity for all bands at once, with the geometry worked out a single time. The
// order of cases must match that method, or the two would disagree for the same point. aDir needs
// room for Get_NumBands values.
void TKPDrawSpeakerBase::Get_Directivity_Bands(const TKPDirectivityBands& aBands, const T3Vector& aP1, bool aIsCardio,
                                               bool aIsIB, double* aDir) const
{
    const int32_t nb = aBands.Get_NumBands();
    const std::vector<double>& frequs = aBands.Get_Frequs();
    if (FProtoSpeaker == nullptr) {
        for (int32_t b = 0; b < nb; ++b) aDir[b] = 1;
        return;
    }
    // The prepared bands belong to one product. For another one their tables do not apply, so each
    // frequency is looked up on its own.
    if (aBands.Get_Prototype() != FProtoSpeaker) {
        for (int32_t b = 0; b < nb; ++b)
            aDir[b] = Get_Directivity(frequs[size_t(b)], aP1, aBands.Get_DirDataSet(), aIsCardio, aIsIB);
        return;
    }
    const T3Vector p0 = Get_RadPointBase();
    if (FProtoSpeaker->IsRearInfiniteBaffle(aIsIB, p0, aP1, FRadNormal.P1)) {
        for (int32_t b = 0; b < nb; ++b) aDir[b] = 0;
        return;
    }
    if (aBands.Get_Ballon() != nullptr) {
        Get_Directivity_Bands_Polar(aBands, PointToSpeakerPolar(FRadNormal, p0, aP1, Get_BallonFold()), aDir);
        return;
    }
    if (const TKPDirDataBands* dir = aBands.Get_Dir()) {
        // as DirDataDirectivity, with the angles and the blend weights once
        double theta = 0, ratio = 0, cosine = 0;
        PointToSpeakerAngles(FRadNormal, p0, aP1, theta, ratio, cosine);
        // aDir first receives the measured curve and is then blended in place, so the loop below
        // reads each value before overwriting it.
        dir->Get_Directivity(theta, FUserRadDirType, aDir);
        // The blend weights are cos² for the cardioid model and sin² for the measured curve, and
        // they add up to 1. Ratio 0 gives the model alone, ratio 1 the curve alone, and 0.5 half
        // of each.
        const double phi = ratio * WConst::PiHalf;
        const double s = std::sin(phi), c = std::cos(phi);
        const double cc = c * c, ss = s * s;
        const double* rear = dir->Get_AmplRear();
        for (int32_t b = 0; b < nb; ++b) aDir[b] = cc * CardioidFactorPos(cosine, rear[b]) + ss * aDir[b];
        return;
    }
    for (int32_t b = 0; b < nb; ++b)
        aDir[b] = FProtoSpeaker->Simulate_Directivity(p0, aP1, FRadNormal.P1, frequs[size_t(b)], aIsCardio);
}

// Must stay the same condition as the fold in Get_Directivity. A caller that prepares its own
// polar coordinates for Get_Directivity_Bands_Polar needs it to build them the same way.
bool TKPDrawSpeakerBase::Get_BallonFold() const
{
    return !TestBallonDirectivity && FProtoSpeaker != nullptr && FProtoSpeaker->HasSampledDirectivity();
}

void TKPDrawSpeakerBase::Get_Directivity_Bands_Polar(const TKPDirectivityBands& aBands, const T3Vector& aPolar,
                                                     double* aDir) const
{
    // The balloon is used without a check, so the caller must have made sure that these bands hold
    // one.
    aBands.Get_Ballon()->Get_Directivity(aPolar, aBands.Get_RotHoriz(), FUserRadDirType, aDir);
}

void TKPDrawSpeakerBase::Get_Directivity_LynArray_Bands(const TKPDirectivityBands& aBands, const T3Vector& aP1,
                                                        double* aDir) const
{
    // The prepared bands fit only when they were made for this cabinet's XPR index; otherwise the
    // slower lookup per frequency gives the result.
    if (aBands.Get_DirDataSet() == FXPRIndex) {
        Get_Directivity_Bands(aBands, aP1, false, false, aDir);
        return;
    }
    const std::vector<double>& frequs = aBands.Get_Frequs();
    for (int32_t b = 0; b < aBands.Get_NumBands(); ++b)
        aDir[b] = Get_Directivity_LynArray(frequs[size_t(b)], aP1);
}

// Treats each radiation point as a source of its own, with its own position, direction and data
// set. An index without both a point and a direction returns the neutral factor 1.
double TKPDrawSpeakerBase::Get_Directivity_K210(double aFrequ, int32_t aPointIndex, int32_t aCovAngleIndex,
                                                const T3Vector& aP1) const
{
    if (FProtoSpeaker == nullptr || aPointIndex < 0 || aPointIndex >= Get_NumRadPoints() ||
        size_t(aPointIndex) >= FRadDirs.size())
        return 1;
    int32_t vert = 0, horiz = 0;
    VPCoverageKinds(aCovAngleIndex, vert, horiz);
    TKPDirData* dir = nullptr;
    FProtoSpeaker->Get_DirBase(VPDirectivityIndex(aPointIndex, vert, horiz), dir);
    const T3Vector& e1 = FRadDirs[size_t(aPointIndex)];
    // The source's frame is built from its direction. For e1 = {1, 0, 0} the third axis is {0, 0,
    // -1}; the three axes are at right angles as long as e1 has no y component.
    const TTriRec axes{e1, {0, -1, 0}, {e1.z, e1.y, -e1.x}};
    const T3Vector p0 = Get_RadPoint(aPointIndex);
    if (dir == nullptr) return FProtoSpeaker->Simulate_Directivity(p0, aP1, e1, aFrequ, false);
    return DirDataDirectivity(*dir, axes, p0, aP1, aFrequ, FUserRadDirType);
}

// Turns the product's on-axis level from decibels into an amplitude factor and multiplies the
// other influences onto it: 20 dB gives 10, and about 7.07 after the cardioid factor. An invalid
// or absent set-up contributes nothing.
double TKPDrawSpeakerBase::Get_OnAxisFrequResponse(double aFrequ, bool aIsCardio, bool aIsPassiveXOver) const
{
    if (FProtoSpeaker == nullptr) return 1;
    // The XPR index selects a level table only for products with horizontal coverage data; an
    // index without a table falls back to the first.
    int32_t table = FHas_CoverageHoriz ? FXPRIndex : 0;
    if (table < 0 || table > 3) table = 0; // the product has four level tables
    double a = std::pow(10.0, FProtoSpeaker->Get_Speaker_Levels_Eq(table, aFrequ) / 20.0);
    if (FSetup && FSetup->FIsValid) a *= FSetup->Calc_Amplitude(aFrequ);
    if (aIsCardio) a *= std::sqrt(0.5);
    if (aIsPassiveXOver) a *= 0.794328235;
    return a;
}

double TKPDrawSpeakerBase::Get_Speaker_MaxAmplOnAxis1m() const
{
    return FProtoSpeaker ? FProtoSpeaker->Get_Speaker_MaxAmplOnAxis1m() : 0;
}

double TKPDrawSpeakerBase::Get_XPR_Ampl(double aFrequ) const
{
    if (!FHas_XPR || FProtoSpeaker == nullptr) return 1;
    return FProtoSpeaker->Get_XPR_Ampl(FXPRIndex, aFrequ);
}

double TKPDrawSpeakerBase::Get_XPR_Ampl(TKPFrequTypes aFrequType) const
{
    // The band type is checked against the band count before it is used as an index; out of range
    // gives the neutral factor 1.
    if (!FHas_XPR || FProtoSpeaker == nullptr || aFrequType >= uint32_t(KPFrequCount)) return 1;
    return FProtoSpeaker->Get_XPR_Ampl(FXPRIndex, aFrequType);
}

double TKPDrawSpeakerBase::Get_IndividualCardio_Distance() const
{
    // Zero means that there is no second distance to consider, because the cabinet is not reverse
    // mounted or has no product.
    if (!IsReverseMounted() || FProtoSpeaker == nullptr) return 0;
    return FProtoSpeaker->Get_IndividualCardio_Distance(FIndividualCardioType, 1);
}

// ================================================================ drawing

namespace {

void OutlineStyle(TGLDrawList& aList, bool aSelected)
{
    const TKPGLLineStyle s = GLCabinetOutlineStyle(aSelected);
    aList.LineWidth(s.Width);
    aList.Color(s.Color, 1);
}

/// The five faces after the front, in corner order.
constexpr int BoxSides[5][4] = {{5, 1, 2, 6}, {0, 1, 5, 4}, {7, 6, 2, 3}, {3, 2, 1, 0}, {4, 5, 6, 7}};
// The front is listed apart from the other faces because it gets its own diagonals and its own
// texture. Entry k of a face pairs with entry k of TexS and TexT, so front corner 0 takes texture
// point (0, 0), 4 takes (1, 0), 7 takes (1, 1) and 3 takes (0, 1).
constexpr int BoxFront[4] = {0, 4, 7, 3};
constexpr double TexS[4] = {0, 1, 1, 0};
constexpr double TexT[4] = {0, 0, 1, 1};

} // namespace

// Draws the six faces, plus the two diagonals 0-7 and 4-3 that mark the front with a cross.
// Colour, line width and polygon mode come from the caller; the callers here choose line mode, so
// the faces appear as outlines.
void TKPDrawSpeakerBase::GLDraw_Box(TGLDrawList& aList) const
{
    const T3Vector p = Get_Position().P;
    const auto v = [&](int i) { return Add3Vector(FVertices[size_t(i)], p); };
    aList.Begin(glp_Quads);
    for (int i : BoxFront) aList.Vertex(v(i));
    aList.End();
    aList.Begin(glp_Lines);
    aList.Vertex(v(0));
    aList.Vertex(v(7));
    aList.Vertex(v(4));
    aList.Vertex(v(3));
    aList.End();
    aList.Begin(glp_Quads);
    for (const auto& face : BoxSides)
        for (int i : face) aList.Vertex(v(i));
    aList.End();
}

void TKPDrawSpeakerBase::GLDraw_BoxTextured(TGLDrawList& aList, bool aSelected) const
{
    const T3Vector p = Get_Position().P;
    const auto v = [&](int i) { return Add3Vector(FVertices[size_t(i)], p); };
    // The texture is bound before Begin, since OpenGL does not allow binding between Begin and
    // End. This is why front and sides need two separate blocks.
    aList.BindTexture(int32_t(ArrayFrontTexture(aSelected)));
    aList.Begin(glp_Quads);
    for (int k = 0; k < 4; ++k) aList.TexVertex(v(BoxFront[k]), TexS[k], TexT[k]);
    aList.End();
    aList.BindTexture(int32_t(ArraySidesTexture(aSelected)));
    aList.Begin(glp_Quads);
    for (const auto& face : BoxSides)
        for (int k = 0; k < 4; ++k) aList.TexVertex(v(face[k]), TexS[k], TexT[k]);
    aList.End();
}

void TKPDrawSpeakerBase::GLDraw_RadAxis(TGLDrawList& aList) const
{
    aList.LineWidth(0.1);
    aList.Color(GLGreyVec(0.2), 1);
    const T3Vector b = Get_RadPointBase();
    aList.Begin(glp_Lines);
    aList.Vertex(b);
    aList.Vertex(AddScaled3Vector(b, 20, FRadNormal.P1));
    aList.End();
}

void TKPDrawSpeakerBase::GLDraw_RadPoints(TGLDrawList& aList) const
{
    const T3Vector p = Get_Position().P;
    aList.PointSize(4);
    aList.Color({1, 0, 0}, 1);
    aList.PolygonMode(glf_FrontAndBack, glm_Point);
    aList.Begin(glp_Points);
    for (const T3Vector& r : FRadPoints) aList.Vertex(Add3Vector(r, p));
    aList.End();
    // Short direction strokes are drawn only for points that have a matching direction, so lists
    // of different length do no harm.
    if (FRadDirs.empty()) return;
    aList.LineWidth(0.1);
    aList.Color(GLGreyVec(0.2), 1);
    aList.Begin(glp_Lines);
    for (size_t i = 0; i < FRadPoints.size() && i < FRadDirs.size(); ++i) {
        const T3Vector r = Add3Vector(FRadPoints[i], p);
        aList.Vertex(r);
        aList.Vertex(AddScaled3Vector(r, 0.1, FRadDirs[i]));
    }
    aList.End();
}

void TKPDrawSpeakerBase::GLDraw_TopMarker(TGLDrawList& aList, uint32_t, TKPShowSet) const
{
    // The marker is one triangle; without three points, as when it was not set up, nothing is
    // drawn.
    if (FTopMarker.size() < 3) return;
    const T3Vector p = Get_Position().P;
    aList.Enable(glc_PolygonOffsetFill);
    aList.PolygonMode(glf_FrontAndBack, glm_Line);
    aList.LineWidth(KPGL::TopMarkerLineWidth);
    aList.Color(GLColorVec(KPGL::TopMarkerColor), 1);
    aList.Begin(glp_Triangles);
    for (size_t i = 0; i < 3; ++i) aList.Vertex(Add3Vector(FTopMarker[i], p));
    aList.End();
    aList.Disable(glc_PolygonOffsetFill);
}

// Picks one way to show the cabinet, in this order: skeleton, simple box, case edges, case faces,
// textured box. The marker and the radiation axis are added afterwards, except for the skeleton,
// which returns early.
void TKPDrawSpeakerBase::GLDraw_Speaker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                                        bool aClusterMute, bool aSimple) const
{
    const bool sel = Get_IsSelected();
    const bool muted = aClusterMute || FIsItemMute;
    const T3Vector p = Get_Position().P;
    if (ShowSpeakerSkeleton) {
        GLDraw_RadPoints(aList);
        OutlineStyle(aList, sel);
        aList.PolygonMode(glf_FrontAndBack, glm_Line);
        GLDraw_Box(aList);
        return;
    }
    if (aSimple) {
        OutlineStyle(aList, sel);
        aList.PolygonMode(glf_FrontAndBack, glm_Line);
        GLDraw_Box(aList);
    } else if (!FCaseEdgeVertices.empty()) {
        aList.Enable(glc_PolygonOffsetFill);
        OutlineStyle(aList, sel);
        aList.Begin(glp_Lines);
        // Edge vertices come in pairs, one line for each pair. A leftover vertex at the end is
        // skipped: five vertices give two lines.
        for (size_t i = 0; i + 1 < FCaseEdgeVertices.size(); i += 2) {
            aList.Vertex(Add3Vector(FCaseEdgeVertices[i], p));
            aList.Vertex(Add3Vector(FCaseEdgeVertices[i + 1], p));
        }
        aList.End();
        aList.Disable(glc_PolygonOffsetFill);
    } else if (FCaseFaces.Count() > 0) {
        aList.Enable(glc_PolygonOffsetFill);
        OutlineStyle(aList, sel);
        aList.PolygonMode(glf_FrontAndBack, glm_Line);
        CaseFaces_GLDraw(FCaseFaces, sel, false, clNone, p, aList);
        // A muted cabinet keeps its outline, drawn just before, but loses the filled faces, and
        // further down its radiation axis too.
        if (!muted) {
            aList.PolygonMode(glf_FrontAndBack, glm_Fill);
            const int32_t culling = FProtoSpeaker ? FProtoSpeaker->Get_Culling() : 0;
            // The product tells which side of its faces to hide: -1 the front, 1 the back, any
            // other value neither. Culling is switched off again after the fill so that it does
            // not affect what is drawn next.
            if (culling == -1 || culling == 1) {
                aList.Enable(glc_CullFace);
                aList.CullFace(culling == -1 ? glf_Front : glf_Back);
            }
            CaseFaces_GLDraw(FCaseFaces, sel, true, Get_Color(), p, aList);
            aList.Disable(glc_CullFace);
        }
        aList.Disable(glc_PolygonOffsetFill);
    } else {
        OutlineStyle(aList, sel);
        // White replaces the outline colour set on the line before, so that the colour does not
        // tint the texture.
        aList.Color({1, 1, 1}, 1);
        aList.PolygonMode(glf_Front, glm_Fill);
        aList.Enable(glc_Texture2D);
        GLDraw_BoxTextured(aList, sel);
        aList.Disable(glc_Texture2D);
    }
    if (FTopMarker_Show) GLDraw_TopMarker(aList, aGLFontList, aShowSet);
    if (!muted && aShowSet.Contains(kps_RadBeams)) GLDraw_RadAxis(aList);
}

// ================================================================ lists of drawn cabinets

namespace {
// Visits the cabinets in list order and skips entries for which Get returns null. The function
// returns true to go on and false to stop the walk.
template <class F>
void ForSpeakers(const TList& aList, F aF)
{
    for (int32_t i = 0; i < aList.Count(); ++i)
        if (auto* s = aList.Get<TKPDrawSpeakerBase>(i)) {
            if (!aF(*s)) return;
        }
}
} // namespace

// Scales a side-view point into the drawing area. Height grows upwards while pixels count
// downwards, so y is subtracted from the bottom edge: with a minimum of 0, a scale of 100 and a
// bottom of 400, height 2 lands on pixel 200.
QPoint SideViewPixel(const T2Vector& aP, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y, const T2Vector& aNorm,
                     const TIntRect& aGR)
{
    const int64_t x = RoundHalfEven((aP.x - aRange_X.min) * aNorm.x) + aGR.Left;
    const int64_t y = aGR.Bottom - RoundHalfEven((aP.y - aRange_Y.min) * aNorm.y);
    return {int(x), int(y)};
}

// Only widens the ranges it is given, so the caller must start them with sensible limits. Muted
// cabinets count as well, and an empty list changes nothing.
void DrawSpeakers_Maximize_SideView(const TList& aList, TMinMaxRec& aRange_X, TMinMaxRec& aRange_Y)
{
    ForSpeakers(aList, [&](const TKPDrawSpeakerBase& s) {
        for (int32_t i = 1; i <= 4; ++i) {
            const T2Vector p = s.Get_SideViewCoord(i);
            aRange_X = {std::min(aRange_X.min, p.x), std::max(aRange_X.max, p.x)};
            aRange_Y = {std::min(aRange_Y.min, p.y), std::max(aRange_Y.max, p.y)};
        }
        return true;
    });
}

void DrawSpeakers_Draw_SideView(const TList& aList, QPainter& aCanvas, const TMinMaxRec& aRange_X,
                                const TMinMaxRec& aRange_Y, const T2Vector& aNorm, const TIntRect& aGR)
{
    aCanvas.setPen(QPen(QColor(Qt::black), 1, Qt::SolidLine));
    aCanvas.setBrush(QBrush(QColor(0xC0, 0xC0, 0xC0), Qt::SolidPattern));
    ForSpeakers(aList, [&](const TKPDrawSpeakerBase& s) {
        QPolygon poly;
        for (int32_t i = 1; i <= 4; ++i) poly << SideViewPixel(s.Get_SideViewCoord(i), aRange_X, aRange_Y, aNorm, aGR);
        aCanvas.drawPolygon(poly);
        // A cabinet that reports DrawOnlyFirst ends the walk after its own outline is drawn.
        return !s.DrawOnlyFirst();
    });
}

// Draws a line from each unmuted cabinet to its beam target. A line with the same end pixels as
// the one before is not repeated, so in a run of equal lines the first cabinet decides the colour.
void DrawSpeakers_Draw_SideView_RadLines(const TList& aList, QPainter& aCanvas, const TMinMaxRec& aRange_X,
                                         const TMinMaxRec& aRange_Y, const T2Vector& aNorm, const TIntRect& aGR)
{
    // A default QPoint is (0, 0), which could equal a real line's ends, so the first line needs
    // this flag to be drawn in every case.
    bool first = true;
    QPoint last1, last2;
    ForSpeakers(aList, [&](const TKPDrawSpeakerBase& s) {
        if (s.IsItemMute()) return true;
        const QPoint p1 = SideViewPixel(s.Get_RadPointBase_SideView(), aRange_X, aRange_Y, aNorm, aGR);
        const QPoint p2 = SideViewPixel(s.Get_RadBeamVenue_SideView(), aRange_X, aRange_Y, aNorm, aGR);
        if (first || p1 != last1 || p2 != last2) {
            aCanvas.setPen(QPen(s.SpeakerSelected ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0), 2, Qt::SolidLine));
            aCanvas.drawLine(p1, p2);
        }
        first = false;
        last1 = p1;
        last2 = p2;
        return true;
    });
}

// Stores in each cabinet the distance from the previous cabinet's target to its own. The first
// cabinet gets -1, as does any pair in which either beam misses the audience. Targets must be set
// before this runs, because Set_RadBeamVenue clears the distance.
void DrawSpeakers_Calc_RadSteps(const TList& aList)
{
    TKPDrawSpeakerBase* prev = nullptr;
    ForSpeakers(aList, [&](TKPDrawSpeakerBase& s) {
        double d = -1;
        if (prev && prev->Get_RadBeamTargetType() == kprt_Audience && s.Get_RadBeamTargetType() == kprt_Audience)
            d = Distance3Vector(prev->Get_RadBeamVenue(), s.Get_RadBeamVenue());
        s.Set_RadBeamVenue_Distance(d);
        // The previous cabinet advances even when its beam misses, so one miss between two hits
        // leaves both neighbouring steps at -1 and the gap is not bridged.
        prev = &s;
        return true;
    });
}
