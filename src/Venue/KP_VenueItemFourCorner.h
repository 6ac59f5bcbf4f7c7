#pragma once

// The base of the planes that are one quadrangle of four corners, the
// quadrangle and the wall: whatever follows from the corners alone (vertices,
// centre, top and lowest point, pick triangles, ground edges, DXF outline,
// annotation) is written once over the kind's Get_Quad. Also the corner
// helpers that the sphere shares for its four pick corners.

#include "KP_VenueItemBase.h"

class TKPVenueItemFourCorner : public TKPVenueItemBase
{
public:
    using TKPVenueItemBase::TKPVenueItemBase;

    /// The corners P1 .. P4 in world coordinates, from the kind's parameters.
    TQuadRec Get_Quad() const override = 0;

    int32_t NumOrgVertices() const override { return 4; }
    /// The audience type and the dimension text.
    QString Get_DrawGLAnnotation() const override;
    /// The four corners as one closed polyline.
    void DXF_Polygon(QStringList& aSL) override;
    void Get_Vertices(T3VectorVector& aVertices) const override;
    T3Vector Get_CenterPoint() const override;
    /// The highest of the first three corners above height 0 (the origin when none is).
    T3Vector Get_TopPoint() const override;
    /// The lowest height of the four corners.
    double Get_Min_Vert() const override;
    bool Get_PickVertex(int32_t aIndex, TTriRec& aTri) const override;
    /// The base's ground triangles and the four outline edges.
    void Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>* aEdgeList) override;
};

/// The pick triangle of corner aIndex of a quadrangle (corner, a quarter
/// towards the next and the previous corner); false for an index outside 0..3.
bool QuadPickVertex(const TQuadRec& aQ, int32_t aIndex, TTriRec& aTri);
/// The four corners as one polygon.
void GLDraw_QuadOutline(TGLDrawList& aList, const TQuadRec& aQ);
