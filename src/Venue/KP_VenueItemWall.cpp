/*
 * Keeps a vertical rectangle as a parameter record in the venue's data coordinates plus a data
 * scale, and works out the world corners from the two whenever a caller asks. Editor values pass
 * through Get_WallParams and Set_WallParams, which convert between world and data, while undo,
 * file blocks and unit conversion use the stored record directly. Set_WallParams and
 * SetVerticesToWall change only the record, so the caller runs Setup afterwards, as Set_Position
 * and Create_EditAs do.
 */
#include "KP_VenueItemWall.h"

#include "KP_DXF_Export.h"
#include "KP_Filer.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <algorithm>

namespace {
constexpr int32_t WallVersion = 1;
}

void TKPVenueItemWall::InitDefaults()
{
    FVenueItemType = vit_Wall;
    InitWallParamsRec(FParams, true);
    InitDataScaleRec(FScale);
}

TKPVenueItemWall::TKPVenueItemWall(const T3Vector& aPos, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                                   const QString& aNameStr)
    : TKPVenueItemFourCorner(aAudienceType, aGroupIndex, aNameStr)
{
    InitDefaults();
    FParams.Pos = aPos;
    Setup(false);
}

TKPVenueItemWall::TKPVenueItemWall(TKPAudienceTypes aAudienceType, int32_t aGroupIndex, const QString& aNameStr,
                                   bool aReservedFlag)
    : TKPVenueItemFourCorner(aAudienceType, aGroupIndex, aNameStr)
{
    InitDefaults();
    FReservedFlag = aReservedFlag;
    Setup(false);
}

std::unique_ptr<TKPVenueItemWall> TKPVenueItemWall::Create_Loading()
{
    return std::make_unique<TKPVenueItemWall>(kpa_NoAudience, 0, QString(), false);
}

std::unique_ptr<TKPVenueItemWall> TKPVenueItemWall::Create_EditAs(const TKPVenueItemBase& aSource)
{
    auto w = std::make_unique<TKPVenueItemWall>(aSource.Get_AudienceType(), aSource.Get_GroupIndex(),
                                                aSource.Get_NameStr(), false);
    w->Set_InfoStr(aSource.Get_InfoStr());
    // The scale must be in place before the corners are fitted: Get_Quad gives world points, the
    // stored record holds data points, and WorldToData needs the scale to get from one to the
    // other.
    w->FScale = aSource.Get_DataScale();
    const TQuadRec c = aSource.Get_Quad();
    T3VectorVector v;
    for (int i = 0; i < 4; ++i) v.push_back(WorldToData(c[i], w->FScale));
    w->SetVerticesToWall(v);
    w->Setup(false);
    return w;
}

// The edge from corner 1 to 2 is the base and gives width and direction, the edge from 1 to 4
// gives the height, and corner 3 is not used. A base running along +y has the direction angle 90
// and so gets Rot 0.
void TKPVenueItemWall::SetVerticesToWall(const T3VectorVector& aVertices)
{
    if (aVertices.size() < 4) return;
    const T3Vector &P1 = aVertices[0], &P2 = aVertices[1], &P4 = aVertices[3];
    FParams.W = Distance3Vector(P1, P2);
    FParams.H = Distance3Vector(P1, P4);
    const T3Vector d = Normalize3Vector(Sub3Vector(P2, P1));
    FParams.Rot = ArcTan2Full(d.y, d.x) * WConst::RadToDeg - 90;
    // Pos becomes the middle of the base edge, so the anchor has to be the centre; with an end
    // anchor the wall would slide along its base by half its width.
    FParams.Pos_AnchorType = vawt_Center;
    FParams.Pos = Mid3Vector(P1, P2);
    FRotAngle = FParams.Rot;
}

TKPVenueWallParamsRec TKPVenueItemWall::Get_WallParams() const { return WallParamsToWorld(FParams, FScale); }

void TKPVenueItemWall::Set_WallParams(const TKPVenueWallParamsRec& aParams)
{
    FParams = WallParamsToData(aParams, FScale);
    FRotAngle = aParams.Rot;
}

std::unique_ptr<TKPVenueWallParamsClass> TKPVenueItemWall::Create_ParamObject() const
{
    auto p = std::make_unique<TKPVenueWallParamsClass>();
    p->FParams = Get_WallParams();
    p->FVenueItemID = FID;
    return p;
}

// Compares with the stored position, before the data scale is applied, so aPos has to be in data
// coordinates too.
bool TKPVenueItemWall::HasSamePosition(const T3Vector& aPos) const { return Distance3Vector(FParams.Pos, aPos) < 1e-6; }

void TKPVenueItemWall::Set_DataScale(const TKPDataScaleRec& aScale)
{
    FScale = aScale;
    TKPVenueItemBase::Set_DataScale(aScale);
}

TKPPosRec TKPVenueItemWall::Get_Position() const
{
    const TKPVenueWallParamsRec w = Get_WallParams();
    TKPPosRec r;
    r.P = w.Pos;
    r.A.b = w.Rot;
    return r;
}

void TKPVenueItemWall::Set_Position(const TKPPosRec& aValue)
{
    TKPVenueWallParamsRec w = Get_WallParams();
    w.Pos = aValue.P;
    // A.c is a turn added to the present rotation. FRotAngle is set after Set_WallParams because
    // that call writes it as well.
    w.Rot += aValue.A.c;
    Set_WallParams(w);
    FRotAngle = aValue.A.b;
    Setup(false);
}

// Undo values are the raw data coordinates; Set_Position_Undo puts them back without a trip
// through the scale, so no rounding creeps in.
TKPPosRec TKPVenueItemWall::Get_Position_Undo() const
{
    TKPPosRec r;
    r.P = FParams.Pos;
    r.A.b = FParams.Rot;
    return r;
}

void TKPVenueItemWall::Set_Position_Undo(const TKPPosRec& aValue)
{
    FParams.Pos = aValue.P;
    FParams.Rot = aValue.A.b;
    Setup(false);
}

void TKPVenueItemWall::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPVenueItemBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(WallVersion);
    WriteWallParamsRec(FParams, S);
    WriteDataScaleRec(FScale, S);
    S.WriteEnd();
}

void TKPVenueItemWall::StreamReader(TWStreamer& S)
{
    TKPVenueItemBase::StreamReader(S);
    S.ReadBegin(WallVersion);
    ReadWallParamsRec(S, FParams);
    ReadDataScaleRec(S, FScale);
    S.ReadEnd();
    // The wall's block holds the rotation only inside the parameter record, so the separate angle
    // is refreshed from it here.
    FRotAngle = FParams.Rot;
    if (!WallAudienceTypes.Contains(FAudienceType)) FAudienceType = kpa_NoAudience;
}

void TKPVenueItemWall::Setup(bool aIsLoading)
{
    if (IsAudienceActive(false) && !aIsLoading) Picture_Clear();
    // a plane read with its map keeps it
    TKPVenueItemBase::Setup(aIsLoading);
}

void TKPVenueItemWall::Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    TKPVenueItemBase::Convert_Units(aConvertToUnits, aCurrUnits);
    ConvertDataScaleUnits(aConvertToUnits, aCurrUnits, FScale);
    // Position, width and height are lengths and are converted; Rot is an angle and stays as it
    // is.
    ConvertVectorUnits(aConvertToUnits, aCurrUnits, FParams.Pos);
    ConvertLengthUnits(aConvertToUnits, aCurrUnits, FParams.W);
    ConvertLengthUnits(aConvertToUnits, aCurrUnits, FParams.H);
}

bool TKPVenueItemWall::Setup_Tris()
{
    TKPVenueItemBase::Setup_Tris();
    // Written as a negated test so that a NaN width or height is refused along with zero and
    // negative ones.
    if (!(FParams.H > 0 && FParams.W > 0)) return false;
    AddQuadTris(Get_Quad());
    return true;
}

TMinMaxRec TKPVenueItemWall::Get_OrgEdgeLength() const
{
    const TKPVenueWallParamsRec w = Get_WallParams();
    // Measured in world size: a wall 8 wide and 3 high gives {3, 8}.
    return {std::min(w.W, w.H), std::max(w.W, w.H)};
}

QString TKPVenueItemWall::Get_DimensionStr() const
{
    // as the editor shows the wall: after the venue's shift, turn and scale
    const TKPVenueWallParamsRec w = Get_WallParams();
    return Format(ResStr(VenueStr::SDimensionPos), {w.Pos.x, w.Pos.y, w.Pos.z}) +
           Format(ResStr(VenueStr::SDimensionWall), {w.W, w.H});
}

void TKPVenueItemWall::Offset_Height(double aOffset)
{
    TKPVenueItemBase::Offset_Height(aOffset);
    FParams.Pos.z += aOffset;
}

TQuadRec TKPVenueItemWall::Get_Quad() const { return WallParamsToCorners(FParams, FScale); }

void TKPVenueItemWall::GLDraw_Outlines(TGLDrawList& aList) const
{
    const TQuadRec q = Get_Quad();
    GLDraw_QuadOutline(aList, q);
    if (FIsSelected) {
        aList.PointSize(12);
        aList.Begin(glp_Points);
        aList.Vertex(WallAnchorPoint(q, FParams.Pos_AnchorType));
        aList.End();
    }
}
