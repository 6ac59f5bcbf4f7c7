/*
 * Fills a plane from one of two stored forms and answers the queries from which a newer plane can
 * be made. StreamReader and StreamReader_LynSoft2 are alternatives that end in the same fields,
 * with the outline in FOrgVertices. Unit and scale changes go to that vertex set, and Clear and
 * Set_DataScale also reset the result mesh in FVenueContours.
 */
#include "KP_VenueItemOld.h"

#include "KP_Filer.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Math2.h"
#include "W_Stream.h"
#include "W_Strings.h"

namespace {
constexpr int32_t VenueItemOldVersion = 5;
constexpr int32_t LynSoft2Version = 2;
/// Planes of this block version and later store correct quad parameters.
constexpr int32_t FirstVersionWithoutRotBug = 5;
} // namespace

TKPVenueItemOld::TKPVenueItemOld()
    : TKPSimBaseItem(it_Venue), FVenueContours(std::make_unique<TVenueContours>(this))
{
    InitVenuePicCtrlRec(FVenuePicCtrl);
}

TKPVenueItemOld::~TKPVenueItemOld() = default;

std::unique_ptr<TKPVenueItemOld> TKPVenueItemOld::Create_Loading()
{
    return std::make_unique<TKPVenueItemOld>();
}

void TKPVenueItemOld::StreamReader(TWStreamer& S)
{
    TKPSimBaseItem::StreamReader(S);
    // The block's version is needed before the vertex set is read, because it decides on the quad
    // repair: version 4 asks for it, version 5 does not.
    const int32_t version = S.ReadBegin(VenueItemOldVersion);
    S.ReadEnum(FAudienceType, 5);
    FOrgVertices.StreamReader(S, version < FirstVersionWithoutRotBug);
    if (S.InVersionWindow(2, 0)) FVenueContours->StreamReader(S);
    if (S.InVersionWindow(3, 0)) ReadVenuePicture(S, FVenuePicCtrl, FBitmap, FBitmapName);
    S.ReadInt(FGroupIndex, 4);
    S.ReadBoolean(FReservedFlag, 5);
    S.ReadEnd();
}

void TKPVenueItemOld::StreamReader_LynSoft2(TWStreamer& S)
{
    const int32_t version = S.ReadBegin(LynSoft2Version);
    int32_t number = 0;
    S.ReadInt(number);
    bool enabled = true;
    S.ReadBoolean(enabled, 0, 1);
    S.CheckReadCount(8, 1);
    // The eight bytes are stepped over, not interpreted; without the step the audience type would
    // be read from the wrong place.
    S.Set_Position(S.Position() + 8);
    S.ReadEnum(FAudienceType, 5);
    TQuadRec q;
    for (int i = 0; i < 4; ++i) S.Read3Vector(q[i]);
    QString name;
    S.ReadString(name, 0, 0, -1);
    S.ReadEnd();
    // Version 2 also stores the flag, but there it has no effect and the audience stays as read.
    if (version < 2 && !enabled) FAudienceType = kpa_Disabled;
    FNameStr = Format(ResStr(VenueStr::SLegacyPlaneName), {number, name});
    FOrgVertices.SetFromQuad(q);
    FGroupIndex = 1;
}

void TKPVenueItemOld::AfterLoadProject()
{
    TKPSimBaseItem::AfterLoadProject();
    FVenueContours->AfterLoadProject();
}

void TKPVenueItemOld::Setup(bool aIsLoading) { TKPSimBaseItem::Setup(aIsLoading); }

void TKPVenueItemOld::Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    FOrgVertices.ConvertUnits_Vertices(aConvertToUnits, aCurrUnits);
}

void TKPVenueItemOld::Set_DataScale(const TKPDataScaleRec& aScale)
{
    FVenueContours->Reset_Total();
    FOrgVertices.Set_DataScale(aScale);
}

TKPPosRec TKPVenueItemOld::Get_Position() const
{
    TKPPosRec r;
    r.P = FOrgVertices.Get_CenterPoint();
    r.A.b = FRotAngle;
    return r;
}

void TKPVenueItemOld::Set_Position(const TKPPosRec& aValue)
{
    // The second angle is only remembered, while the third turns the vertices below and is not
    // kept, so passing the same third angle twice turns the plane twice.
    FRotAngle = aValue.A.b;
    const T3Vector target = WorldToData(aValue.P, FOrgVertices.Get_DataScale());
    // both ends of the move are data points already: the difference is added as it is
    const T3Vector d = Sub3Vector(target, FOrgVertices.Get_CenterPoint_Unscaled());
    const double f = FOrgVertices.Get_DataScale().ScaleFactor;
    FOrgVertices.Shift((f != 0 && f != 1) ? Scale3Vector(d, f) : d);
    FOrgVertices.LocalRotVerticesZ(aValue.A.c);
    Setup(false);
}

void TKPVenueItemOld::Clear()
{
    FOrgVertices.Clear();
    FVenueContours->Reset_Total();
    TKPSimBaseItem::Setup(false);
}

void TKPVenueItemOld::Set_QuadParams(const TKPVenueQuadParamsRec& aValue)
{
    FOrgVertices.Set_QuadParams(aValue);
    // The rotation lives in two places, the set's parameters and FRotAngle, and Get_Position
    // reports the latter; both must change together.
    FRotAngle = aValue.Rot;
}

void TKPVenueItemOld::Picture_GetParam(QImage* aPicture, TKPVenuePicCtrlRec& aVenuePicCtrl, QString& aPicName) const
{
    // A null aPicture skips only the image; the name and the control record are filled in
    // regardless.
    if (aPicture) *aPicture = FBitmap ? *FBitmap : QImage();
    aPicName = FBitmapName;
    aVenuePicCtrl = FVenuePicCtrl;
}
