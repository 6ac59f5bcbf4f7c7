#pragma once

// The parametric venue plane: a quadrangle given by front and back width,
// depth along the slope, height difference, rotation and an anchored
// position, in data coordinates with the plane's own data scale. Its corners
// follow from the parameters; it is drawn, meshed and projected as two
// triangles. Also the parameter copy of the plane-move dialog.

#include "KP_VenueItemFourCorner.h"

#include <memory>

class TKPVenueQuadParamsClass : public TObject
{
public:
    TKPVenueQuadParamsRec FParams;   ///< world coordinates
    int64_t FVenueItemID = 0;
};

class TKPVenueItemQuad : public TKPVenueItemFourCorner
{
public:
    TKPVenueItemQuad(const TKPVenueQuadParamsRec& aParams, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                     const QString& aNameStr);
    /// Default parameters placed at aPos.
    TKPVenueItemQuad(const T3Vector& aPos, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                     const QString& aNameStr);
    /// Fitted to the first four points when there are at least four.
    TKPVenueItemQuad(const T3VectorVector& aVertices, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                     const QString& aNameStr, bool aReservedFlag);
    /// Default parameters; importers then call SetVerticesToQuad.
    TKPVenueItemQuad(TKPAudienceTypes aAudienceType, int32_t aGroupIndex, const QString& aNameStr, bool aReservedFlag);
    /// An empty quad that StreamReader fills.
    static std::unique_ptr<TKPVenueItemQuad> Create_Loading();
    /// Any plane turned into a quad fitted to its four corners.
    static std::unique_ptr<TKPVenueItemQuad> Create_EditAs(const TKPVenueItemBase& aSource);

    /// Fits the parameters to four corners; returns the corner-order code
    /// (13, 24, 31, 42), or 0 and changes nothing for fewer than four points.
    int32_t SetVerticesToQuad(const T3VectorVector& aVertices);
    TKPVenueQuadParamsRec Get_QuadParams() const;
    void Set_QuadParams(const TKPVenueQuadParamsRec& aParams);
    const TKPVenueQuadParamsRec& Get_StoredParams() const { return FParams; }
    std::unique_ptr<TKPVenueQuadParamsClass> Create_ParamObject() const;
    bool HasSamePosition(const T3Vector& aPos) const;
    using TKPVenueItemBase::HasSamePosition;

    void Set_DataScale(const TKPDataScaleRec& aScale) override;
    TKPDataScaleRec Get_DataScale() const override { return FScale; }
    /// From a legacy plane of the quadrangle type only: the base conversion,
    /// its quad parameters as stored and their rotation; anything else
    /// leaves the quad unchanged.
    void Assign_Old(TObject* aVIO) override;
    TKPPosRec Get_Position() const override;
    void Set_Position(const TKPPosRec& aValue) override;
    TKPPosRec Get_Position_Undo() const override;
    void Set_Position_Undo(const TKPPosRec& aValue) override;
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    void Setup(bool aIsLoading) override;
    void Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits) override;

    bool Setup_Tris() override;
    TMinMaxRec Get_OrgEdgeLength() const override;
    QString Get_DimensionStr() const override;
    void Offset_Height(double aOffset) override;
    bool IsTrapezoidal() const override { return FParams.W1 > 0 && FParams.D > 0; }
    TQuadRec Get_Quad() const override;
    void GLDraw_Outlines(TGLDrawList& aList) const override;

private:
    void InitDefaults();

    TKPVenueQuadParamsRec FParams;
    TKPDataScaleRec FScale;
};
