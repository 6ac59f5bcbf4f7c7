/*
 * Derives the shared geometry answers of a four-corner plane from its corners alone. Each member
 * that needs the corners asks the kind's Get_Quad afresh and keeps no copy, so changed parameters
 * show at the next call. The free helpers at the end take a quadrangle from the caller and need no
 * plane.
 */
#include "KP_VenueItemFourCorner.h"

#include "KP_DXF_Export.h"
#include "KP_Filer.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include <algorithm>

QString TKPVenueItemFourCorner::Get_DrawGLAnnotation() const
{
    return AudienceTypeStr(FAudienceType) + QStringLiteral(", ") + Get_DimensionStr();
}

void TKPVenueItemFourCorner::DXF_Polygon(QStringList& aSL)
{
    DXF_BeginSection(aSL);
    DXF_Entities(aSL);
    DXF_PolylineQuad(Get_DXFLayernameStr(), Get_Quad(), aSL);
    DXF_EndSection(aSL);
}

void TKPVenueItemFourCorner::Get_Vertices(T3VectorVector& aVertices) const
{
    const TQuadRec q = Get_Quad();
    aVertices = {q.P1, q.P2, q.P3, q.P4};
}

T3Vector TKPVenueItemFourCorner::Get_CenterPoint() const { return CenterQuad(Get_Quad()); }

T3Vector TKPVenueItemFourCorner::Get_TopPoint() const
{
    const TQuadRec q = Get_Quad();
    T3Vector top;
    double best = 0;
    for (int i = 0; i < 3; ++i)
        if (q[i].z > best) {
            best = q[i].z;
            top = q[i];
        }
    return top;
}

double TKPVenueItemFourCorner::Get_Min_Vert() const
{
    const TQuadRec q = Get_Quad();
    return std::min({q.P1.z, q.P2.z, q.P3.z, q.P4.z});
}

bool TKPVenueItemFourCorner::Get_PickVertex(int32_t aIndex, TTriRec& aTri) const
{
    return QuadPickVertex(Get_Quad(), aIndex, aTri);
}

void TKPVenueItemFourCorner::Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>* aEdgeList)
{
    TKPVenueItemBase::Get_GroundTris(aTriList, aEdgeList);
    AddQuadEdges(Get_Quad(), aEdgeList);
}

bool QuadPickVertex(const TQuadRec& aQ, int32_t aIndex, TTriRec& aTri)
{
    if (aIndex < 0 || aIndex > 3) return false;
    // Adding 3 modulo 4 steps back one corner without ever forming a negative index: corner 0 gets
    // the neighbours 1 and 3, corner 3 gets 0 and 2.
    aTri = VertexPickTri(aQ[aIndex], aQ[(aIndex + 1) % 4], aQ[(aIndex + 3) % 4]);
    return true;
}

void GLDraw_QuadOutline(TGLDrawList& aList, const TQuadRec& aQ)
{
    aList.Begin(glp_Polygon);
    for (int i = 0; i < 4; ++i) aList.Vertex(aQ[i]);
    aList.End();
}
