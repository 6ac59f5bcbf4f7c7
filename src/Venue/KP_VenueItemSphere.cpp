/*
 * Holds a sphere as centre, radius and angular step with a data scale, and approximates its
 * surface by a grid of triangles between two poles. The parameters are stored in data coordinates;
 * meshing, extents and texts use the world copy from Get_SphereParams, while streaming, undo and
 * unit conversion work on the stored record. Set_SphereParams only stores, so Setup has to follow
 * before the mesh agrees. Where the common plane interface asks for corners, as in picking and
 * ground edges, a quadrangle derived from the parameters is used instead of the facets.
 */
#include "KP_VenueItemSphere.h"

#include "KP_DXF_Export.h"
#include "KP_DrawGL_Utils.h"
#include "KP_Filer.h"
#include "KP_VenueItemFourCorner.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <cmath>

namespace {
constexpr int32_t SphereVersion = 1;
}

// The audience type argument is ignored: a sphere is created as kpa_Surface whatever the caller
// passes. The position is stored after the defaults, which would otherwise overwrite it.
TKPVenueItemSphere::TKPVenueItemSphere(const T3Vector& aPos, TKPAudienceTypes, int32_t aGroupIndex,
                                       const QString& aNameStr)
    : TKPVenueItemBase(kpa_Surface, aGroupIndex, aNameStr)
{
    FVenueItemType = vit_Sphere;
    InitSphereParamsRec(FParams, true);
    InitDataScaleRec(FScale);
    FParams.Pos = aPos;
    Setup(false);
}

std::unique_ptr<TKPVenueItemSphere> TKPVenueItemSphere::Create_Loading()
{
    return std::make_unique<TKPVenueItemSphere>(T3Vector{}, kpa_Surface, 0, QString());
}

TKPVenueSphereParamsRec TKPVenueItemSphere::Get_SphereParams() const { return SphereParamsToWorld(FParams, FScale); }

void TKPVenueItemSphere::Set_SphereParams(const TKPVenueSphereParamsRec& aParams)
{
    FParams = SphereParamsToData(aParams, FScale);
}

std::unique_ptr<TKPVenueSphereParamsClass> TKPVenueItemSphere::Create_ParamObject() const
{
    auto p = std::make_unique<TKPVenueSphereParamsClass>();
    p->FParams = Get_SphereParams();
    p->FVenueItemID = FID;
    return p;
}

// Compares stored centres, so aPos must be in data coordinates; radius and step play no part.
bool TKPVenueItemSphere::HasSamePosition(const T3Vector& aPos) const
{
    return Distance3Vector(FParams.Pos, aPos) < 1e-6;
}

void TKPVenueItemSphere::Set_DataScale(const TKPDataScaleRec& aScale)
{
    FScale = aScale;
    TKPVenueItemBase::Set_DataScale(aScale);
}

TKPPosRec TKPVenueItemSphere::Get_Position() const
{
    TKPPosRec r;
    r.P = Get_SphereParams().Pos;
    return r;
}

// Goes through the world record because the target is a world point; only the centre is replaced.
// The angle is merely noted in FRotAngle and does not turn the mesh.
void TKPVenueItemSphere::Set_Position(const TKPPosRec& aValue)
{
    TKPVenueSphereParamsRec w = Get_SphereParams();
    w.Pos = aValue.P;
    Set_SphereParams(w);
    FRotAngle = aValue.A.b;
    Setup(false);
}

TKPPosRec TKPVenueItemSphere::Get_Position_Undo() const
{
    TKPPosRec r;
    r.P = FParams.Pos;
    return r;
}

// Takes the data coordinates that Get_Position_Undo returned, so restoring them does not pass
// through the scale.
void TKPVenueItemSphere::Set_Position_Undo(const TKPPosRec& aValue)
{
    FParams.Pos = aValue.P;
    Setup(false);
}

void TKPVenueItemSphere::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPVenueItemBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(SphereVersion);
    WriteSphereParamsRec(FParams, S);
    WriteDataScaleRec(FScale, S);
    S.WriteEnd();
}

void TKPVenueItemSphere::StreamReader(TWStreamer& S)
{
    TKPVenueItemBase::StreamReader(S);
    // The returned version is not needed, since both records are read unconditionally. They must
    // stay in the order StreamWriter uses.
    S.ReadBegin(SphereVersion);
    ReadSphereParamsRec(S, FParams);
    ReadDataScaleRec(S, FScale);
    S.ReadEnd();
}

void TKPVenueItemSphere::Setup(bool aIsLoading) { TKPVenueItemBase::Setup(aIsLoading); }

// Delta is an angle in degrees and is left alone; only the centre, the radius and the scale depend
// on the length unit.
void TKPVenueItemSphere::Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    TKPVenueItemBase::Convert_Units(aConvertToUnits, aCurrUnits);
    ConvertDataScaleUnits(aConvertToUnits, aCurrUnits, FScale);
    ConvertVectorUnits(aConvertToUnits, aCurrUnits, FParams.Pos);
    ConvertLengthUnits(aConvertToUnits, aCurrUnits, FParams.R);
}

QString TKPVenueItemSphere::Get_DrawGLAnnotation() const
{
    return AudienceTypeStr(FAudienceType) + QStringLiteral(", ") + Get_DimensionStr();
}

// Exports the facets as one polyline per triangle, so the angular step also decides how fine the
// drawing is.
void TKPVenueItemSphere::DXF_Polygon(QStringList& aSL)
{
    DXF_BeginSection(aSL);
    DXF_Entities(aSL);
    const QString layer = Get_DXFLayernameStr();
    for (int32_t i = 0; i < Get_NumTris(); ++i) DXF_PolylineTri(layer, Get_Tri(i), aSL);
    DXF_EndSection(aSL);
}

bool TKPVenueItemSphere::Setup_Tris()
{
    TKPVenueItemBase::Setup_Tris();
    const TKPVenueSphereParamsRec w = Get_SphereParams();
    const double R = w.R;
    if (!(R > 0 && w.Delta > 0)) {
        TTriRec t1, t2;
        SplitQuadToTris(Get_Quad(), t1, t2);
        AddTri(t1);
        return true;
    }
    // The lower limit on the step bounds the mesh size: halving the step makes about four times as
    // many triangles.
    const double delta = std::max(w.Delta, MinSphereDelta);
    // m counts the rings from pole to pole, both poles included, and n the sectors around. The
    // steps are then stretched to fit exactly: a delta of 50 gives m = 4 and n = 7, so t is 60
    // degrees and s about 51.4. Without that the last ring would miss the pole and the circle
    // would stay open.
    const int32_t m = static_cast<int32_t>(std::floor(180.0 / delta)) + 1;
    const int32_t n = static_cast<int32_t>(std::floor(360.0 / delta));
    const double t = 180.0 / (m - 1) * WConst::DegToRad;
    const double s = 360.0 / n * WConst::DegToRad;
    const T3Vector& C = w.Pos;
    // Grid point on ring k, counted from the top pole down, and sector j, counted from +y towards
    // +x. j = n falls on j = 0 again but for rounding, so j + 1 needs no wrapping.
    auto at = [&](int32_t k, int32_t j) {
        const double r = R * std::sin(k * t), z = R * std::cos(k * t), a = j * s;
        return T3Vector{C.x + r * std::sin(a), C.y + r * std::cos(a), C.z + z};
    };
    // The first and last bands touch a pole and give one triangle per sector, the others two. A
    // delta of 30 has m = 7 and n = 12: two caps of 12 and four bands of 24, 120 triangles in all.
    for (int32_t k = 1; k <= m - 1; ++k) {
        for (int32_t j = 0; j < n; ++j) {
            if (k == 1) {
                // On a pole ring the radius is zero and all sectors coincide, so sector 0 stands
                // for the pole; a quadrangle here would have an edge of no length.
                AddTri({at(0, 0), at(1, j), at(1, j + 1)});
            } else if (k == m - 1) {
                AddTri({at(m - 1, 0), at(m - 2, j), at(m - 2, j + 1)});
            } else {
                const TQuadRec q{at(k - 1, j), at(k, j), at(k, j + 1), at(k - 1, j + 1)};
                TTriRec t1, t2;
                SplitQuadToTris(q, t1, t2);
                AddTri(t1);
                AddTri(t2);
            }
        }
    }
    // the triangles are kept facing up: turn those of the lower half outwards
    for (int32_t i = 0; i < FTris.Count(); ++i) {
        TKPVITri* tri = FTris.Get(i);
        // A negative product means the normal points towards the centre. Straight below the centre
        // the offset is (0, 0, -1), and an upward normal (0, 0, 1) gives -1, so it is swapped. C
        // has to be the world centre, as the triangles are in world coordinates.
        if (Dot3Vector(Sub3Vector(CenterTri(tri->Get_TriGround()), C), tri->Get_Normal()) < 0) tri->SwapNormal();
    }
    return true;
}

int32_t TKPVenueItemSphere::NumOrgVertices() const
{
    // The cap of 2e9 keeps the cast within int32_t, whose largest value is 2147483647, when Delta
    // is tiny. A Delta of zero or less gives 0 rather than a division by zero.
    return FParams.Delta > 0 ? static_cast<int32_t>(std::floor(std::min(64800.0 / FParams.Delta, 2e9))) : 0;
}

TMinMaxRec TKPVenueItemSphere::Get_OrgEdgeLength() const
{
    // The absolute value keeps the length positive under a negative scale factor: -2 with a radius
    // of 3 gives 6. The radius serves as both shortest and longest edge.
    const double r = std::fabs(FScale.ScaleFactor) * FParams.R;
    return {r, r};
}

QString TKPVenueItemSphere::Get_DimensionStr() const
{
    // as the editor shows the sphere: after the venue's shift, turn and scale
    const TKPVenueSphereParamsRec w = Get_SphereParams();
    return Format(ResStr(VenueStr::SDimensionPos), {w.Pos.x, w.Pos.y, w.Pos.z}) +
           Format(ResStr(VenueStr::SDimensionSphere), {w.R, w.Delta});
}

void TKPVenueItemSphere::Offset_Height(double aOffset)
{
    TKPVenueItemBase::Offset_Height(aOffset);
    FParams.Pos.z += aOffset;
}

void TKPVenueItemSphere::Get_Vertices(T3VectorVector& aVertices) const
{
    const TQuadRec q = Get_Quad();
    aVertices = {q.P1, q.P2, q.P3, q.P4};
}

TQuadRec TKPVenueItemSphere::Get_Quad() const { return SphereParamsToCorners(FParams, FScale); }
T3Vector TKPVenueItemSphere::Get_CenterPoint() const { return Get_SphereParams().Pos; }

// Computed from the parameters, not the mesh, so it holds before any triangles exist. Centre and
// radius both come from the world record; mixing in stored values would ignore the scale.
T3Vector TKPVenueItemSphere::Get_TopPoint() const
{
    const TKPVenueSphereParamsRec w = Get_SphereParams();
    return Add3Vector(w.Pos, {0, 0, w.R});
}

double TKPVenueItemSphere::Get_Min_Vert() const
{
    const TKPVenueSphereParamsRec w = Get_SphereParams();
    return w.Pos.z - w.R;
}

bool TKPVenueItemSphere::Get_PickVertex(int32_t aIndex, TTriRec& aTri) const
{
    return QuadPickVertex(Get_Quad(), aIndex, aTri);
}

// The edges added are those of the derived quadrangle, not of the facets.
void TKPVenueItemSphere::Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>* aEdgeList)
{
    TKPVenueItemBase::Get_GroundTris(aTriList, aEdgeList);
    AddQuadEdges(Get_Quad(), aEdgeList);
}

// Draws the mesh triangles themselves in line mode, which gives the wire grid. OpenGL keeps the
// polygon mode until it is changed, so GLDraw_Fills sets its own.
void TKPVenueItemSphere::GLDraw_Outlines(TGLDrawList& aList) const
{
    aList.Color(GLGreyVec(1), 1);
    aList.LineWidth(1);
    aList.PolygonMode(glf_FrontAndBack, glm_Line);
    GLDraw_Tri_Fills(aList);
}

void TKPVenueItemSphere::GLDraw_Fills(TGLDrawList& aList, bool aIsSel) const
{
    if (aIsSel) aList.Color(GLGreyVec(0.5), 0.8);
    else aList.Color(GLGreyVec(0.8), 0.2);
    aList.PolygonMode(glf_FrontAndBack, glm_Fill);
    // Polygon offset shifts the depth of the filled facets, so that lines drawn on the same
    // triangles do not flicker against them. It is switched off afterwards because the state would
    // carry over to whatever is drawn next.
    aList.Enable(glc_PolygonOffsetFill);
    GLDraw_Tri_Fills(aList);
    aList.Disable(glc_PolygonOffsetFill);
}
