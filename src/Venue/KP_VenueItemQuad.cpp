/*
 * Holds a venue plane as a parameter record plus a data scale and works out its four corners from
 * the two whenever they are asked for. The record stays in data coordinates: Get_QuadParams and
 * Set_QuadParams convert from and to world coordinates, while streaming, undo and unit conversion
 * use the stored values directly. Corner points enter through SetVerticesToQuad, which reduces
 * them to widths, depth, rise and rotation. Storing parameters does not rebuild anything, so the
 * constructors and position setters here finish with Setup. FRotAngle shadows the rotation and has
 * to be kept in step with it.
 */
#include "KP_VenueItemQuad.h"

#include "KP_DXF_Export.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_Filer.h"
#include "KP_VenueItemOld.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t QuadVersion = 2;

T3Vector ToCartesian(const T3Vector& aPos, TCoordSystemTypes aSystem)
{
    T3Vector p = aPos;
    if (aSystem != gcs_Cartesian) ConvertCoordSystem(p, aSystem, gcs_Cartesian, aPos, true);
    return p;
}
} // namespace

// Has to run first in each constructor: it resets the whole parameter record and the scale, so
// anything assigned earlier would be lost, and Setup needs both filled.
void TKPVenueItemQuad::InitDefaults()
{
    FVenueItemType = vit_Quad;
    InitQuadParamsRec(FParams, true);
    InitDataScaleRec(FScale);
}

TKPVenueItemQuad::TKPVenueItemQuad(const TKPVenueQuadParamsRec& aParams, TKPAudienceTypes aAudienceType,
                                   int32_t aGroupIndex, const QString& aNameStr)
    : TKPVenueItemFourCorner(aAudienceType, aGroupIndex, aNameStr)
{
    InitDefaults();
    FParams = aParams;
    FRotAngle = FParams.Rot;
    Setup(true); // as after loading: the picture of an audience plane stays
}

TKPVenueItemQuad::TKPVenueItemQuad(const T3Vector& aPos, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                                   const QString& aNameStr)
    : TKPVenueItemFourCorner(aAudienceType, aGroupIndex, aNameStr)
{
    InitDefaults();
    FParams.Pos = aPos;
    Setup(false);
}

TKPVenueItemQuad::TKPVenueItemQuad(const T3VectorVector& aVertices, TKPAudienceTypes aAudienceType,
                                   int32_t aGroupIndex, const QString& aNameStr, bool aReservedFlag)
    : TKPVenueItemFourCorner(aAudienceType, aGroupIndex, aNameStr)
{
    InitDefaults();
    FReservedFlag = aReservedFlag;
    SetVerticesToQuad(aVertices);
    Setup(false);
}

TKPVenueItemQuad::TKPVenueItemQuad(TKPAudienceTypes aAudienceType, int32_t aGroupIndex, const QString& aNameStr,
                                   bool aReservedFlag)
    : TKPVenueItemFourCorner(aAudienceType, aGroupIndex, aNameStr)
{
    InitDefaults();
    FReservedFlag = aReservedFlag;
    Setup(false);
}

std::unique_ptr<TKPVenueItemQuad> TKPVenueItemQuad::Create_Loading()
{
    return std::make_unique<TKPVenueItemQuad>(kpa_NoAudience, 0, QString(), false);
}

std::unique_ptr<TKPVenueItemQuad> TKPVenueItemQuad::Create_EditAs(const TKPVenueItemBase& aSource)
{
    // The scale is assigned straight to the field, before the corners are read, because
    // WorldToData needs it. Get_Quad applies the scale again later, so world points stored as they
    // are would be scaled twice. The constructor has already set up a default quad; the last Setup
    // replaces it with the fitted one.
    auto q = std::make_unique<TKPVenueItemQuad>(aSource.Get_AudienceType(), aSource.Get_GroupIndex(),
                                                aSource.Get_NameStr(), false);
    q->Set_InfoStr(aSource.Get_InfoStr());
    q->FScale = aSource.Get_DataScale();
    const TQuadRec c = aSource.Get_Quad();
    // the corners are world points: fit in data coordinates of the taken scale
    T3VectorVector v;
    for (int i = 0; i < 4; ++i) v.push_back(WorldToData(c[i], q->FScale));
    q->SetVerticesToQuad(v);
    q->Setup(false);
    return q;
}

// Takes the lower edge of the steeper pair of opposite edges as the front, so dH never comes out
// negative. Only edge lengths and midpoints are kept, not the directions of the edges, so a skewed
// outline is approximated. FScale is not applied: the points must already be in data coordinates.
int32_t TKPVenueItemQuad::SetVerticesToQuad(const T3VectorVector& aVertices)
{
    if (aVertices.size() < 4) return 0;
    const T3Vector C[4] = {aVertices[0], aVertices[1], aVertices[2], aVertices[3]};
    auto midZ = [&](int a, int b) { return (C[a].z + C[b].z) / 2; };
    // Mean heights of the four edges. With corner heights 0, 0, 2, 2 they are 0, 1, 2, 1: the
    // first pair differs by 2, the other by 0, so the code is 13 and edge 1-2 is the front.
    // Heights 2, 2, 0, 0 give 31 and edge 3-4. A level outline ties and falls to 13.
    const double h12 = midZ(0, 1), h23 = midZ(1, 2), h34 = midZ(2, 3), h41 = midZ(3, 0);
    int32_t code;
    if (std::fabs(h12 - h34) >= std::fabs(h23 - h41)) code = h34 >= h12 ? 13 : 31;
    else code = h41 >= h23 ? 24 : 42;
    const int first = code == 13 ? 0 : code == 24 ? 1 : code == 31 ? 2 : 3;
    // Renumbers the corners cyclically from the front edge, which keeps their winding. Code 42
    // starts at index 3, giving the order 3, 0, 1, 2.
    const T3Vector P1 = C[first], P2 = C[(first + 1) % 4], P3 = C[(first + 2) % 4], P4 = C[(first + 3) % 4];
    const T3Vector front = Mid3Vector(P1, P2), back = Mid3Vector(P3, P4);
    FParams.W1 = Distance3Vector(P1, P2);
    FParams.W2 = Distance3Vector(P3, P4);
    // Depth is measured along the slope, not on the ground: a run of 3 with a rise of 4 gives D =
    // 5 and dH = 4.
    FParams.D = Distance3Vector(front, back);
    FParams.dH = back.z - front.z;
    const T3Vector dir = Normalize3Vector(Sub3Vector(back, front));
    // The rotation is the ground direction from front to back, in degrees: 0 along +x, 90 along
    // +y. The position is the front midpoint, so the anchor type has to be set to match it.
    FParams.Rot = ArcTan2Full(dir.y, dir.x) * WConst::RadToDeg;
    FParams.Pos_AnchorType = vat_P12;
    FParams.Pos = front;
    FRotAngle = FParams.Rot;
    return code;
}

TKPVenueQuadParamsRec TKPVenueItemQuad::Get_QuadParams() const { return QuadParamsToWorld(FParams, FScale); }

// Expects world values and converts them with the current scale, so a new scale must be set
// beforehand. FRotAngle takes the world rotation, not the converted one.
void TKPVenueItemQuad::Set_QuadParams(const TKPVenueQuadParamsRec& aParams)
{
    FParams = QuadParamsToData(aParams, FScale);
    FRotAngle = aParams.Rot;
}

// The result is a detached copy: changes to it reach the plane only when they are handed back
// through Set_QuadParams. The ID tells which plane it belongs to.
std::unique_ptr<TKPVenueQuadParamsClass> TKPVenueItemQuad::Create_ParamObject() const
{
    auto p = std::make_unique<TKPVenueQuadParamsClass>();
    p->FParams = Get_QuadParams();
    p->FVenueItemID = FID;
    return p;
}

// Compares with the stored position, so aPos has to be in data coordinates and refer to the same
// anchor.
bool TKPVenueItemQuad::HasSamePosition(const T3Vector& aPos) const { return Distance3Vector(FParams.Pos, aPos) < 1e-6; }

// The stored parameters stay as they are, so a new scale moves the plane in the world. The field
// is set first so that Get_DataScale already answers with the new scale during the base call.
void TKPVenueItemQuad::Set_DataScale(const TKPDataScaleRec& aScale)
{
    FScale = aScale;
    TKPVenueItemBase::Set_DataScale(aScale);
}

void TKPVenueItemQuad::Assign_Old(TObject* aVIO)
{
    const auto* old = dynamic_cast<const TKPVenueItemOld*>(aVIO);
    // Tested before the base conversion, so that a plane of another kind leaves no half-converted
    // state behind.
    if (!old || old->Get_VerticesType() != vvt_Quadrangle) return;
    TKPVenueItemBase::Assign_Old(aVIO);
    FParams = old->Get_QuadParams();
    FRotAngle = FParams.Rot;
    Setup(true); // as after loading: the picture of an audience plane stays
}

TKPPosRec TKPVenueItemQuad::Get_Position() const
{
    const TKPVenueQuadParamsRec w = Get_QuadParams();
    TKPPosRec r;
    r.P = ToCartesian(w.Pos, w.Pos_CoordSystem);
    r.A.b = w.Rot;
    return r;
}

void TKPVenueItemQuad::Set_Position(const TKPPosRec& aValue)
{
    TKPVenueQuadParamsRec w = Get_QuadParams();
    w.Pos = aValue.P;
    // The third angle is a turn added to the present world rotation: 30 with a turn of 15 becomes
    // 45.
    w.Rot += aValue.A.c;
    Set_QuadParams(w);
    // Must follow Set_QuadParams, which sets FRotAngle itself and would overwrite this value.
    FRotAngle = aValue.A.b;
    Setup(false);
}

TKPPosRec TKPVenueItemQuad::Get_Position_Undo() const
{
    TKPPosRec r;
    r.P = ToCartesian(FParams.Pos, FParams.Pos_CoordSystem);
    r.A.b = FParams.Rot;
    return r;
}

// Writes the data coordinates that Get_Position_Undo returned straight back, without passing
// through the scale. The rotation is absolute here, not a turn to be added.
void TKPVenueItemQuad::Set_Position_Undo(const TKPPosRec& aValue)
{
    FParams.Pos = aValue.P;
    FParams.Rot = aValue.A.b;
    Setup(false);
}

void TKPVenueItemQuad::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPVenueItemBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(QuadVersion);
    WriteQuadParamsRec(FParams, S);
    WriteDataScaleRec(FScale, S);
    S.WriteEnd();
}

// Reads the fields in the order StreamWriter wrote them; a new field needs a higher QuadVersion
// and a version test here. An old file's picture lies inside the block, so it has to be read
// before ReadEnd.
void TKPVenueItemQuad::StreamReader(TWStreamer& S)
{
    TKPVenueItemBase::StreamReader(S);
    const int32_t version = S.ReadBegin(QuadVersion);
    ReadQuadParamsRec(S, FParams);
    ReadDataScaleRec(S, FScale);
    // older files kept the picture after the parameters
    if (version <= 1) ReadPicture(S);
    S.ReadEnd();
}

void TKPVenueItemQuad::AfterLoadProject()
{
    FRotAngle = FParams.Rot;
    TKPVenueItemBase::AfterLoadProject();
}

void TKPVenueItemQuad::Setup(bool aIsLoading)
{
    if (IsAudienceActive(false) && !aIsLoading) Picture_Clear();
    // a plane read with its map keeps it
    TKPVenueItemBase::Setup(aIsLoading);
}

// Rotation is an angle and stays untouched; the position, the four lengths and the scale are
// converted together so that the corners still agree.
void TKPVenueItemQuad::Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    TKPVenueItemBase::Convert_Units(aConvertToUnits, aCurrUnits);
    ConvertDataScaleUnits(aConvertToUnits, aCurrUnits, FScale);
    ConvertVectorUnits(aConvertToUnits, aCurrUnits, FParams.Pos);
    for (double* v : {&FParams.W1, &FParams.W2, &FParams.D, &FParams.dH}) ConvertLengthUnits(aConvertToUnits, aCurrUnits, *v);
}

bool TKPVenueItemQuad::Setup_Tris()
{
    TKPVenueItemBase::Setup_Tris();
    // Written as a negated test so that NaN is refused as well. W2 may be 0: the back edge then
    // shrinks to a point and the plane is a triangle.
    if (!(FParams.D > 0 && FParams.W1 > 0)) return false;
    AddQuadTris(Get_Quad());
    return true;
}

TMinMaxRec TKPVenueItemQuad::Get_OrgEdgeLength() const
{
    const TKPVenueQuadParamsRec w = Get_QuadParams();
    // A back width of 0 is no real edge and must not become the minimum: W1 = 4, W2 = 0, D = 3
    // gives 3 to 4, not 0 to 4.
    if (w.W2 > 0) return {std::min({w.W1, w.W2, w.D}), std::max({w.W1, w.W2, w.D})};
    return {std::min(w.W1, w.D), std::max({w.W1, w.W2, w.D})};
}

QString TKPVenueItemQuad::Get_DimensionStr() const
{
    // as the editor shows the plane: after the venue's shift, turn and scale
    const TKPVenueQuadParamsRec w = Get_QuadParams();
    const QString pos = Format(ResStr(VenueStr::SDimensionPos), {w.Pos.x, w.Pos.y, w.Pos.z});
    if (w.IsAnIso) return pos + Format(ResStr(VenueStr::SDimensionQuadAnIso), {w.W1, w.W2, w.D, w.dH});
    return pos + Format(ResStr(VenueStr::SDimensionQuad), {w.W1, w.D, w.dH});
}

void TKPVenueItemQuad::Offset_Height(double aOffset)
{
    TKPVenueItemBase::Offset_Height(aOffset);
    FParams.Pos.z += aOffset;
}

TQuadRec TKPVenueItemQuad::Get_Quad() const { return QuadParamsToCorners(FParams, FScale); }

void TKPVenueItemQuad::GLDraw_Outlines(TGLDrawList& aList) const
{
    const TQuadRec q = Get_Quad();
    GLDraw_QuadOutline(aList, q);
    aList.LineWidth(0.5);
    aList.Begin(glp_Lines);
    // The vertices pair up into two lines just inside the front and back edges, each end moved 2%
    // along its diagonal. In a 10 by 10 square the corner at 0, 0 moves to 0.2, 0.2.
    aList.Vertex(Lerp3Vector(q.P1, q.P3, 0.02));
    aList.Vertex(Lerp3Vector(q.P2, q.P4, 0.02));
    aList.Vertex(Lerp3Vector(q.P3, q.P1, 0.02));
    aList.Vertex(Lerp3Vector(q.P4, q.P2, 0.02));
    aList.End();
    if (FIsSelected) {
        // Set outside Begin and End, since OpenGL accepts no point size change between them. The
        // point marks the anchor that the stored position refers to.
        aList.PointSize(12);
        aList.Begin(glp_Points);
        aList.Vertex(QuadAnchorPoint(q, FParams.Pos_AnchorType));
        aList.End();
    }
}
