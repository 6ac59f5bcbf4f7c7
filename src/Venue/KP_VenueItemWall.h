#pragma once

// The wall: a vertical rectangle of width and height, turned about the
// vertical axis and placed by the middle or an end of its base edge. It
// blocks and receives sound on both faces and takes no seated or standing
// audience.

#include "KP_VenueItemFourCorner.h"

#include <memory>

class TKPVenueWallParamsClass : public TObject
{
public:
    TKPVenueWallParamsRec FParams;   ///< world coordinates
    int64_t FVenueItemID = 0;
};

class TKPVenueItemWall : public TKPVenueItemFourCorner
{
public:
    TKPVenueItemWall(const T3Vector& aPos, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                     const QString& aNameStr);
    TKPVenueItemWall(TKPAudienceTypes aAudienceType, int32_t aGroupIndex, const QString& aNameStr, bool aReservedFlag);
    static std::unique_ptr<TKPVenueItemWall> Create_Loading();
    static std::unique_ptr<TKPVenueItemWall> Create_EditAs(const TKPVenueItemBase& aSource);

    /// Fits width, height, rotation and base middle to four corners; fewer change nothing.
    void SetVerticesToWall(const T3VectorVector& aVertices);
    TKPVenueWallParamsRec Get_WallParams() const;
    void Set_WallParams(const TKPVenueWallParamsRec& aParams);
    const TKPVenueWallParamsRec& Get_StoredParams() const { return FParams; }
    std::unique_ptr<TKPVenueWallParamsClass> Create_ParamObject() const;
    bool HasSamePosition(const T3Vector& aPos) const;
    using TKPVenueItemBase::HasSamePosition;

    void Set_DataScale(const TKPDataScaleRec& aScale) override;
    TKPDataScaleRec Get_DataScale() const override { return FScale; }
    TKPPosRec Get_Position() const override;
    void Set_Position(const TKPPosRec& aValue) override;
    TKPPosRec Get_Position_Undo() const override;
    void Set_Position_Undo(const TKPPosRec& aValue) override;
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// A stored seated or standing audience becomes no audience.
    void StreamReader(TWStreamer& S) override;
    void Setup(bool aIsLoading) override;
    void Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits) override;

    bool Setup_Tris() override;
    TMinMaxRec Get_OrgEdgeLength() const override;
    QString Get_DimensionStr() const override;
    void Offset_Height(double aOffset) override;
    bool IsTrapezoidal() const override { return FParams.W * FParams.H > 0; }
    TQuadRec Get_Quad() const override;
    void GLDraw_Outlines(TGLDrawList& aList) const override;

private:
    void InitDefaults();

    TKPVenueWallParamsRec FParams;
    TKPDataScaleRec FScale;
};
