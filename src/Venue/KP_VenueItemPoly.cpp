#include "KP_VenueItemPoly.h"

#include "KP_DXF_Export.h"
#include "KP_VenueItemOld.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_Stream.h"

namespace {
constexpr int32_t PolyVersion = 1;
}

TKPVenueItemPoly::TKPVenueItemPoly(const T3VectorVector& aVertices, TKPAudienceTypes aAudienceType,
                                   int32_t aGroupIndex, const QString& aNameStr, bool aReservedFlag)
    : TKPVenueItemBase(aAudienceType, aGroupIndex, aNameStr)
{
    FVenueItemType = vit_Polygon;
    FReservedFlag = aReservedFlag;
    FOrgVertices.Assign(aVertices);
    Setup(false);
}

TKPVenueItemPoly::TKPVenueItemPoly(const TKPVertices& aVertices, TKPAudienceTypes aAudienceType,
                                   int32_t aGroupIndex, const QString& aNameStr)
    : TKPVenueItemBase(aAudienceType, aGroupIndex, aNameStr)
{
    FVenueItemType = vit_Polygon;
    FOrgVertices.Assign(&aVertices);
    Setup(false);
}

std::unique_ptr<TKPVenueItemPoly> TKPVenueItemPoly::Create_Default(int32_t aGroupIndex, const QString& aNameStr)
{
    const TDualZahl size = DefaultPlaneSize();
    const double w = size.v1, d = size.v2;
    return std::make_unique<TKPVenueItemPoly>(
        T3VectorVector{{0, w / 2, 0}, {0, -w / 2, 0}, {d, -w / 2, 0}, {d, w / 2, 0}}, kpa_Seated, aGroupIndex,
        aNameStr, false);
}

std::unique_ptr<TKPVenueItemPoly> TKPVenueItemPoly::Create_Loading()
{
    return std::make_unique<TKPVenueItemPoly>(T3VectorVector{}, kpa_NoAudience, 0, QString(), false);
}

std::unique_ptr<TKPVenueItemPoly> TKPVenueItemPoly::Create_EditAs(const TKPVenueItemBase& aSource)
{
    auto p = std::make_unique<TKPVenueItemPoly>(T3VectorVector{}, aSource.Get_AudienceType(),
                                                aSource.Get_GroupIndex(), aSource.Get_NameStr(), false);
    p->Set_InfoStr(aSource.Get_InfoStr());
    p->FOrgVertices.Set_DataScale(aSource.Get_DataScale());
    p->FOrgVertices.SetFromQuad(aSource.Get_Quad());
    p->Setup(false);
    return p;
}

void TKPVenueItemPoly::Set_AlteredVertex(int32_t aVertexIndex, const T3Vector& aCoord)
{
    FOrgVertices.SetFromVertex(aVertexIndex, aCoord);
    Setup(false);
}

void TKPVenueItemPoly::Set_DataScale(const TKPDataScaleRec& aScale)
{
    FOrgVertices.Set_DataScale(aScale);
    TKPVenueItemBase::Set_DataScale(aScale);
}

void TKPVenueItemPoly::Assign_Old(TObject* aVIO)
{
    const auto* old = dynamic_cast<const TKPVenueItemOld*>(aVIO);
    if (!old || old->Get_OrgVertices().IsQuadrangle()) return;
    TKPVenueItemBase::Assign_Old(aVIO);
    FOrgVertices.Assign_Old(&old->Get_OrgVertices());
    Setup(true); // as after loading: the picture of an audience plane stays
}

TKPPosRec TKPVenueItemPoly::Get_Position() const
{
    TKPPosRec r;
    r.P = FOrgVertices.Get_CenterPoint();
    r.A.b = FRotAngle;
    return r;
}

void TKPVenueItemPoly::Set_Position(const TKPPosRec& aValue)
{
    FRotAngle = aValue.A.b;
    const T3Vector target = WorldToData(aValue.P, FOrgVertices.Get_DataScale());
    // both ends of the move are data points already: the difference is added as it is
    FOrgVertices.OffsetVertices(Sub3Vector(target, FOrgVertices.Get_CenterPoint_Unscaled()));
    FOrgVertices.LocalRotVerticesZ(aValue.A.c);
    Setup(false);
}

TKPPosRec TKPVenueItemPoly::Get_Position_Undo() const
{
    TKPPosRec r;
    FOrgVertices.Get_UndoCoords(r.P, r.A.b);
    return r;
}

void TKPVenueItemPoly::Set_Position_Undo(const TKPPosRec& aValue)
{
    FOrgVertices.Set_Position_Undo(aValue.P, aValue.A.b);
    Setup(false);
}

void TKPVenueItemPoly::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPVenueItemBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(PolyVersion);
    FOrgVertices.StreamWriter(S);
    S.WriteEnd();
}

void TKPVenueItemPoly::StreamReader(TWStreamer& S)
{
    TKPVenueItemBase::StreamReader(S);
    S.ReadBegin(PolyVersion);
    FOrgVertices.StreamReader(S);
    S.ReadEnd();
}

void TKPVenueItemPoly::Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    TKPVenueItemBase::Convert_Units(aConvertToUnits, aCurrUnits);
    FOrgVertices.ConvertUnits_Vertices(aConvertToUnits, aCurrUnits);
}

QString TKPVenueItemPoly::Get_DrawGLAnnotation() const
{
    return AudienceTypeStr(FAudienceType) + QStringLiteral(", ") + Get_DimensionStr();
}

void TKPVenueItemPoly::DXF_Polygon(QStringList& aSL)
{
    T3VectorVector v;
    FOrgVertices.Get_Vertices(v);
    DXF_BeginSection(aSL);
    DXF_Entities(aSL);
    DXF_Polyline(Get_DXFLayernameStr(), v, true, aSL);
    DXF_EndSection(aSL);
}

bool TKPVenueItemPoly::Setup_Tris()
{
    TKPVenueItemBase::Setup_Tris();
    if (FOrgVertices.Get_NumVertices() < 3) return false;
    TKPVertices work;
    work.Assign(&FOrgVertices);
    TTriRec t;
    while (work.CutWedge(t)) AddTri(t);
    Tris_DeleteSmall(FTris);
    return true;
}

void TKPVenueItemPoly::Clear()
{
    FOrgVertices.Clear();
    TKPVenueItemBase::Clear();
}

void TKPVenueItemPoly::Offset_Height(double aOffset)
{
    TKPVenueItemBase::Offset_Height(aOffset);
    FOrgVertices.Offset_Height(aOffset);
}

TQuadRec TKPVenueItemPoly::Get_Quad() const
{
    TQuadRec q;
    FOrgVertices.GetFirstQuad(q);
    return q;
}

bool TKPVenueItemPoly::Get_PickVertex(int32_t aIndex, TTriRec& aTri) const
{
    if (aIndex < 0 || aIndex >= FOrgVertices.Get_NumVertices()) return false;
    aTri = FOrgVertices.Get_PickVertex(aIndex);
    return true;
}

void TKPVenueItemPoly::Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>* aEdgeList)
{
    TKPVenueItemBase::Get_GroundTris(aTriList, aEdgeList);
    const int32_t n = FOrgVertices.Get_NumVertices();
    if (!aEdgeList || n <= 2) return;
    for (int32_t i = 0; i < n; ++i)
        aEdgeList->AddNew(FOrgVertices.Get_Vertex(i), FOrgVertices.Get_Vertex((i + 1) % n), FVenueContours.get(), this);
}

void TKPVenueItemPoly::GLDraw_Outlines(TGLDrawList& aList) const
{
    if (FOrgVertices.Get_NumVertices() == 0) return;
    aList.Begin(glp_Polygon);
    for (int32_t i = 0; i < FOrgVertices.Get_NumVertices(); ++i) aList.Vertex(FOrgVertices.Get_Vertex(i));
    aList.End();
}
