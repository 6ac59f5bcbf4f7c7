#pragma once

// A venue plane as older project versions stored it, and the plane of the
// older rigging program's projects. It is only read, never written: the
// reader of a project or venue file reads it, then makes a quadrangle or a
// polygon from it (TKPVenueItemQuad::Assign_Old, TKPVenueItemPoly::Assign_Old)
// and discards it. Its outline is a legacy vertex set.

#include "KP_SimBaseItem.h"
#include "KP_Utils.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VerticesOld.h"

#include <QImage>
#include <QString>

#include <memory>

class TWStreamer;

class TKPVenueItemOld : public TKPSimBaseItem
{
public:
    TKPVenueItemOld();
    ~TKPVenueItemOld() override;
    /// An empty plane that one of the readers fills.
    static std::unique_ptr<TKPVenueItemOld> Create_Loading();

    /// The project form: the item block, then the plane's block (versions up
    /// to 5): audience, vertex set (with the quad repair below version 5),
    /// result mesh from 2, picture from 3, group from 4, reserved flag from 5.
    void StreamReader(TWStreamer& S) override;
    /// The older rigging program's form (block versions up to 2): number,
    /// enabled flag (0 and 1 only), eight skipped bytes, audience, four
    /// corners and name. The name becomes "<number>-<name>", the group 1 and,
    /// in versions 0 and 1, a plane stored as not enabled is disabled.
    void StreamReader_LynSoft2(TWStreamer& S);
    void AfterLoadProject() override;
    void Setup(bool aIsLoading) override;
    void Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits) override;
    /// Discards the result mesh and gives the set the record.
    void Set_DataScale(const TKPDataScaleRec& aScale) override;
    TKPDataScaleRec Get_DataScale() const override { return FOrgVertices.Get_DataScale(); }
    /// P the centre, the second angle the plane's rotation.
    TKPPosRec Get_Position() const override;
    /// As a polygon's: the centre moved to the target (mapped into data
    /// coordinates), turned by the third angle.
    void Set_Position(const TKPPosRec& aValue) override;

    // ------------------------------------------------------------ queries of the conversion
    int32_t NumOrgVertices() const { return FOrgVertices.Get_NumVertices(); }
    /// Empties the vertex set, the result mesh and the draw element.
    void Clear();
    void Offset_Height(double aOffset) { FOrgVertices.Offset_Height(aOffset); }
    bool IsEnabled() const { return FAudienceType != kpa_Disabled; }
    /// An active audience without a picture.
    bool IsAudienceActive(bool aIncludeNoAudience) const
    {
        return IsAudienceTypeActive(FAudienceType, aIncludeNoAudience) && !Has_Picture();
    }
    bool IsAudienceOffset() const { return FAudienceType == kpa_Seated || FAudienceType == kpa_Standing; }
    T3Vector Get_CenterPoint() const { return FOrgVertices.Get_CenterPoint(); }
    T3Vector Get_TopPoint() const { return FOrgVertices.Get_TopPoint(); }
    void Contours_Reset_Values() { FVenueContours->Reset_Values(); }
    bool Contours_ValidValues() const { return FVenueContours->HasValidValues(); }

    // ------------------------------------------------------------ properties
    int32_t Get_GroupIndex() const { return FGroupIndex; }
    void Set_GroupIndex(int32_t aValue) { FGroupIndex = aValue; }
    TKPAudienceTypes Get_AudienceType() const { return FAudienceType; }
    void Set_AudienceType(TKPAudienceTypes aValue) { FAudienceType = aValue; }
    bool Get_ReservedFlag() const { return FReservedFlag; }
    double Get_RotAngle() const { return FRotAngle; }
    TKPVerticesOld& Get_OrgVertices() { return FOrgVertices; }
    const TKPVerticesOld& Get_OrgVertices() const { return FOrgVertices; }
    TVenueContours& Get_VenueContours() const { return *FVenueContours; }
    TKPVenueVerticesTypes Get_VerticesType() const { return FOrgVertices.Get_VerticesType(); }
    const TKPVenueQuadParamsRec& Get_QuadParams() const { return FOrgVertices.Get_QuadParams(); }
    /// Also sets the plane's rotation to the parameters' Rot.
    void Set_QuadParams(const TKPVenueQuadParamsRec& aValue);

    // ------------------------------------------------------------ picture
    bool Has_Picture() const { return FBitmap != nullptr; }
    /// The picture unrotated (empty without one), its name and control record.
    void Picture_GetParam(QImage* aPicture, TKPVenuePicCtrlRec& aVenuePicCtrl, QString& aPicName) const;
    const QImage* Get_Bitmap() const { return FBitmap.get(); }
    const QString& Get_BitmapName() const { return FBitmapName; }
    const TKPVenuePicCtrlRec& Get_VenuePicCtrl() const { return FVenuePicCtrl; }

private:
    int32_t FGroupIndex = 0;
    TKPAudienceTypes FAudienceType = kpa_NoAudience;
    TKPVerticesOld FOrgVertices;
    std::unique_ptr<TVenueContours> FVenueContours;
    double FRotAngle = 0;
    bool FReservedFlag = false;
    std::unique_ptr<QImage> FBitmap;
    QString FBitmapName;
    TKPVenuePicCtrlRec FVenuePicCtrl;
};
