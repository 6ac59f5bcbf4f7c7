#pragma once

// The free venue plane: a closed polygon of any number of vertices held in a
// vertex set, triangulated by ear clipping. Its vertices can be dragged in
// the 3D view one by one.

#include "KP_VenueItemBase.h"
#include "KP_Vertices.h"

#include <memory>

class TKPVenueItemPoly : public TKPVenueItemBase
{
public:
    TKPVenueItemPoly(const T3VectorVector& aVertices, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                     const QString& aNameStr, bool aReservedFlag);
    TKPVenueItemPoly(const TKPVertices& aVertices, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                     const QString& aNameStr);
    /// A seated rectangle of the default plane size.
    static std::unique_ptr<TKPVenueItemPoly> Create_Default(int32_t aGroupIndex, const QString& aNameStr);
    static std::unique_ptr<TKPVenueItemPoly> Create_Loading();
    static std::unique_ptr<TKPVenueItemPoly> Create_EditAs(const TKPVenueItemBase& aSource);

    TKPVertices& Get_OrgVertices() { return FOrgVertices; }
    const TKPVertices& Get_OrgVertices() const { return FOrgVertices; }
    /// One vertex moved to a world point; the plane is rebuilt.
    void Set_AlteredVertex(int32_t aVertexIndex, const T3Vector& aCoord);

    void Set_DataScale(const TKPDataScaleRec& aScale) override;
    TKPDataScaleRec Get_DataScale() const override { return FOrgVertices.Get_DataScale(); }
    /// From a legacy plane that is no quadrangle (TKPVerticesOld::IsQuadrangle
    /// false, so also one of the quadrangle type without depth): the base
    /// conversion and its stored points; anything else leaves the polygon
    /// unchanged.
    void Assign_Old(TObject* aVIO) override;
    TKPPosRec Get_Position() const override;
    /// Moves the centre to the target (in data coordinates, so an active
    /// data scale applies once) and turns by the third angle.
    void Set_Position(const TKPPosRec& aValue) override;
    TKPPosRec Get_Position_Undo() const override;
    void Set_Position_Undo(const TKPPosRec& aValue) override;
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    void StreamReader(TWStreamer& S) override;
    void Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits) override;
    QString Get_DrawGLAnnotation() const override;
    void DXF_Polygon(QStringList& aSL) override;

    bool Setup_Tris() override;
    void Clear() override;
    int32_t NumOrgVertices() const override { return FOrgVertices.Get_NumVertices(); }
    TMinMaxRec Get_OrgEdgeLength() const override { return FOrgVertices.Get_OrgEdgeLength(); }
    QString Get_DimensionStr() const override { return FOrgVertices.VerticesToStr(); }
    void Offset_Height(double aOffset) override;
    bool IsTrapezoidal() const override { return FOrgVertices.IsTrapezoidal(); }
    void Get_Vertices(T3VectorVector& aVertices) const override { FOrgVertices.Get_Vertices(aVertices); }
    TQuadRec Get_Quad() const override;
    T3Vector Get_CenterPoint() const override { return FOrgVertices.Get_CenterPoint(); }
    T3Vector Get_TopPoint() const override { return FOrgVertices.Get_TopPoint(); }
    double Get_Min_Vert() const override { return FOrgVertices.Get_MinHeight(); }
    bool Get_PickVertex(int32_t aIndex, TTriRec& aTri) const override;
    void Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>* aEdgeList) override;
    void GLDraw_Outlines(TGLDrawList& aList) const override;

private:
    TKPVertices FOrgVertices;
};
