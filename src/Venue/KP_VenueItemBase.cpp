#include "KP_VenueItemBase.h"

#include "KP_DrawGL_Utils.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_Filer.h"
#include "Platform/SysUtils.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_Stream.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t VenueItemVersion = 2;

QImage Rotated(const QImage& aImage, double aDegrees) { return aImage.transformed(QTransform().rotate(aDegrees)); }

} // namespace

TKPVenueItemBase::TKPVenueItemBase(TKPAudienceTypes aAudienceType, int32_t aGroupIndex, const QString& aNameStr)
    : TKPSimBaseItem(it_Venue), FGroupIndex(aGroupIndex), FAudienceType(aAudienceType),
      FVenueContours(std::make_unique<TVenueContours>(this))
{
    auto element = std::make_unique<TKPDrawGL_VenueItem>(this);
    FVenueDrawElement = element.get();
    Set_DrawElement(std::move(element));
    InitVenuePicCtrlRec(FVenuePicCtrl);
    FNameStr = aNameStr;
}

TKPVenueItemBase::~TKPVenueItemBase() = default;

// ---------------------------------------------------------------- item operations

void TKPVenueItemBase::Set_DataScale(const TKPDataScaleRec&)
{
    FVenueContours->Reset_Total();
    Setup_Tris();
    FVenueDrawElement->Setup();
}

void TKPVenueItemBase::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSimBaseItem::StreamWriter(S, aIncludeContours);
    S.WriteBegin(VenueItemVersion);
    S.WriteType(FVenueItemType);
    S.WriteType(FAudienceType);
    FVenueContours->StreamWriter(S, aIncludeContours);
    S.WriteInt(FGroupIndex);
    S.WriteBoolean(FReservedFlag);
    WriteVenuePicture(FVenuePicCtrl, FBitmap.get(), FBitmapName, S);
    S.WriteEnd();
}

void TKPVenueItemBase::StreamReader(TWStreamer& S)
{
    TKPSimBaseItem::StreamReader(S);
    const int32_t version = S.ReadBegin(VenueItemVersion);
    TKPVenueItemTypes kind = FVenueItemType;
    S.ReadEnum(kind, 5); // the kind is the reading object's own
    S.ReadEnum(FAudienceType, 5);
    FVenueContours->StreamReader(S);
    S.ReadInt(FGroupIndex);
    S.ReadBoolean(FReservedFlag);
    if (version >= 2)
        ReadVenuePicture(S, FVenuePicCtrl, FBitmap, FBitmapName);
    S.ReadEnd();
}

void TKPVenueItemBase::AfterLoadProject()
{
    TKPSimBaseItem::AfterLoadProject();
    FVenueContours->AfterLoadProject();
}

void TKPVenueItemBase::Setup(bool aIsLoading)
{
    TKPSimBaseItem::Setup(aIsLoading);
    if (!aIsLoading) FVenueContours->Reset_Total();
    Setup_Tris();
    FVenueDrawElement->Setup();
}

// ---------------------------------------------------------------- the kinds' operations

bool TKPVenueItemBase::Setup_Tris()
{
    FTris.Clear();
    return false;
}

void TKPVenueItemBase::Clear()
{
    FVenueContours->Reset_Total();
    FTris.Clear();
    FVenueDrawElement->Clear();
}

void TKPVenueItemBase::Offset_Height(double aOffset)
{
    for (int32_t i = 0; i < FTris.Count(); ++i) FTris.Get(i)->Offset_Height(aOffset);
}

bool TKPVenueItemBase::Get_PickVertex(int32_t, TTriRec&) const { return false; }

void TKPVenueItemBase::Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>*)
{
    if (!aTriList) return;
    for (int32_t i = 0; i < FTris.Count(); ++i) aTriList->AddNew(Get_Tri(i), FVenueContours.get(), this);
}

void TKPVenueItemBase::GLDraw_Fills(TGLDrawList& aList, bool aIsSel) const
{
    const TKPGLLineStyle style = GLOutlineStyle(aIsSel);
    aList.LineWidth(style.Width);
    aList.Color(style.Color, 1);
    const TKPGLColorRec fill = GLAudienceFillColor(
        aIsSel, FAudienceType, FVenuePicCtrl.HasSolidColor ? FVenuePicCtrl.SolidColor : clNone, FVenuePicCtrl.Alpha);
    aList.Color(fill.Color, fill.Opacity);
    const bool active = IsAudienceActive(false);
    const bool solid = FVenuePicCtrl.HasSolidColor;
    if ((active && IsAudienceOffset()) || (!active && solid && FVenuePicCtrl.Sides != vps_Both))
        aList.Enable(glc_CullFace);
    if (active && IsAudienceOffset()) {
        aList.PolygonMode(glf_Front, glm_Fill);
        aList.CullFace(glf_Back);
    } else if (active || !solid || FVenuePicCtrl.Sides == vps_Both) {
        aList.PolygonMode(glf_FrontAndBack, glm_Fill);
    } else if (FVenuePicCtrl.Sides == vps_Front) {
        aList.PolygonMode(glf_Front, glm_Fill);
        aList.CullFace(glf_Back);
    } else {
        aList.PolygonMode(glf_Back, glm_Fill);
        aList.CullFace(glf_Front);
    }
    aList.Enable(glc_PolygonOffsetFill);
    GLDraw_Tri_Fills(aList);
    aList.Disable(glc_PolygonOffsetFill);
    aList.Disable(glc_CullFace);
}

// ---------------------------------------------------------------- triangles

double TKPVenueItemBase::Get_MaxDistance() const
{
    double d = 0;
    for (int32_t i = 0; i < FTris.Count(); ++i) d = std::max(d, FTris.Get(i)->Get_MaxDistance());
    return d;
}

double TKPVenueItemBase::Get_MaxDistance_Horiz() const
{
    double d = 0;
    for (int32_t i = 0; i < FTris.Count(); ++i) d = std::max(d, FTris.Get(i)->Get_MaxDistance_Horiz());
    return d;
}

double TKPVenueItemBase::Get_MaxDistance_Vert() const
{
    double d = 0;
    for (int32_t i = 0; i < FTris.Count(); ++i) d = std::max(d, FTris.Get(i)->Get_MaxDistance_Vert());
    return d;
}

void TKPVenueItemBase::Get_CenterPointAndNormalOfLargestTri(T3Vector& aCenterPoint, T3Vector& aNormal) const
{
    const TKPVITri* best = nullptr;
    double bestArea = 0;
    for (int32_t i = 0; i < FTris.Count(); ++i) {
        const double a = AreaTri(FTris.Get(i)->Get_TriAudience());
        if (a > bestArea) {
            bestArea = a;
            best = FTris.Get(i);
        }
    }
    if (!best) return;
    aCenterPoint = CenterTri(best->Get_TriAudience());
    aNormal = NormalTri(best->Get_TriGround(), true);
}

bool TKPVenueItemBase::HasSamePosition(const T3VectorVector& aVertices) const
{
    T3VectorVector own;
    Get_Vertices(own);
    if (own.size() != aVertices.size()) return false;
    for (size_t i = 0; i < own.size(); ++i)
        if (!WithinSqrDistance3Vector(own[i], aVertices[i], 1e-6)) return false;
    return true;
}

bool TKPVenueItemBase::Get_PosOfRay(const TRayRec& aRay, T3Vector& aP) const
{
    for (int32_t i = 0; i < FTris.Count(); ++i) {
        T3Vector p;
        if (FTris.Get(i)->RayThroughPlane(aRay, p)) {
            aP = p;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- result mesh

void TKPVenueItemBase::Setup_ContourMesh(double aEdgeLength)
{
    FVenueContours->Reset_Total();
    if (!IsAudienceActive(false)) return;
    try {
        for (int32_t i = 0; i < FTris.Count(); ++i) FVenueContours->Setup_Vertices(i, FTris.Get(i)->Get_TriAudience());
        FVenueContours->Setup_Mesh(aEdgeLength);
    } catch (const std::exception&) {
        FVenueContours->Reset_Total();
    }
}

// ---------------------------------------------------------------- picture

void TKPVenueItemBase::Picture_Clear()
{
    Contours_Reset_Values();
    FBitmap.reset();
    FBitmapName.clear();
}

void TKPVenueItemBase::Picture_SetParam_Form(const QImage* aPicture, const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                             const QString& aPicName)
{
    Picture_Clear();
    FAudienceType = kpa_NoAudience;
    FVenueDrawElement->Setup();
    if (aPicture && !aPicture->isNull()) {
        FBitmapName = aPicName;
        FBitmap = std::make_unique<QImage>(FVenueItemType == vit_Wall ? *aPicture : Rotated(*aPicture, 270));
    }
    FVenuePicCtrl = aVenuePicCtrl;
}

void TKPVenueItemBase::Picture_SetParam_Import(const QImage* aBitmap, const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                               int32_t aSide, const QString& aPicName)
{
    FVenuePicCtrl = aVenuePicCtrl;
    if (!aBitmap) return;
    Picture_Clear();
    FAudienceType = kpa_NoAudience;
    FVenueDrawElement->Setup();
    FBitmapName = aPicName;
    switch (aSide) {
    case 24: FBitmap = std::make_unique<QImage>(Rotated(*aBitmap, 90)); break;
    case 31: FBitmap = std::make_unique<QImage>(aBitmap->mirrored(false, true)); break;
    case 42: FBitmap = std::make_unique<QImage>(Rotated(*aBitmap, 270)); break;
    default: FBitmap = std::make_unique<QImage>(*aBitmap); break;
    }
}

void TKPVenueItemBase::Picture_GetParam(QImage* aPicture, bool aDoRot, TKPVenuePicCtrlRec& aVenuePicCtrl,
                                        QString& aPicName) const
{
    if (aPicture) {
        aPicName = FBitmapName;
        if (!FBitmap) *aPicture = QImage();
        else if (aDoRot && FVenueItemType != vit_Wall) *aPicture = Rotated(*FBitmap, 90);
        else *aPicture = *FBitmap;
    }
    aVenuePicCtrl = FVenuePicCtrl;
}

void TKPVenueItemBase::Set_AlphaAsString(const QString& aValueStr)
{
    double v = 0;
    if (!TryStrToFloat(aValueStr.trimmed(), v) || !std::isfinite(v)) return;
    FVenuePicCtrl.Alpha = std::clamp(v, 0.0, 100.0) / 100.0;
}

QString TKPVenueItemBase::Get_AlphaAsString() const
{
    return QString::number(RoundHalfEven(FVenuePicCtrl.Alpha * 100));
}

// ---------------------------------------------------------------- drawing

void TKPVenueItemBase::GLDraw_Picture(TGLDrawList& aList) const
{
    if (!FBitmap) return;
    const TQuadRec q = Get_Quad();
    aList.BindTexture(VenuePictureTexturePoolIndex);
    aList.Enable(glc_Texture2D);
    aList.Color({1, 1, 1}, FVenuePicCtrl.Blend ? 0.5 : 1.0);
    aList.PolygonMode(glf_FrontAndBack, glm_Line);
    switch (FVenuePicCtrl.Sides) {
    case vps_Front: aList.PolygonMode(glf_Front, glm_Fill); break;
    case vps_Rear: aList.PolygonMode(glf_Back, glm_Fill); break;
    default: aList.PolygonMode(glf_FrontAndBack, glm_Fill); break;
    }
    aList.Begin(glp_Quads);
    aList.TexVertex(q.P1, 0, 0);
    aList.TexVertex(q.P2, 1, 0);
    aList.TexVertex(q.P3, 1, 1);
    aList.TexVertex(q.P4, 0, 1);
    aList.End();
    aList.Disable(glc_Texture2D);
}

void TKPVenueItemBase::GLDraw_Tri_Fills(TGLDrawList& aList) const
{
    if (FTris.Count() == 0) return;
    aList.Begin(glp_Triangles);
    for (int32_t i = 0; i < FTris.Count(); ++i) {
        const TTriRec& t = Get_Tri(i);
        aList.Vertex(t.P1);
        aList.Vertex(t.P2);
        aList.Vertex(t.P3);
    }
    aList.End();
}

void TKPVenueItemBase::GLDraw_Annotations(TGLDrawList& aList, bool aShowLabels, const T3Vector& aCoord,
                                          uint32_t aGLFontList) const
{
    aList.Color(GLColorVec({0, 0, 0}), 1);
    if (aShowLabels) aList.Text(aCoord, aGLFontList, Get_LabelStr());
}

void TKPVenueItemBase::Set_DrawOnlyOutline() { FVenueDrawElement->Set_DrawOnlyOutline(); }

// ---------------------------------------------------------------- shared helpers of the kinds

void TKPVenueItemBase::AddQuadTris(const TQuadRec& aQ)
{
    TTriRec t1, t2;
    SplitQuadToTris(aQ, t1, t2);
    const double quadArea = std::fabs(AreaQuad(aQ));
    for (const TTriRec& t : {t1, t2}) {
        // a triangle whose area is negligible next to the quadrangle's is left out
        if (AreaTri(t) <= 1e-6 * quadArea) continue;
        AddTri(t);
    }
}

void TKPVenueItemBase::AddQuadEdges(const TQuadRec& aQ, TObjListOf<TKPEdgeObj>* aEdgeList)
{
    if (!aEdgeList) return;
    for (int i = 0; i < 4; ++i) aEdgeList->AddNew(aQ[i], aQ[(i + 1) % 4], FVenueContours.get(), this);
}

double Calc_ContourEdgeLength(const std::vector<TKPVenueItemBase*>& aVenueItems)
{
    double d = 0;
    for (const TKPVenueItemBase* item : aVenueItems) d = std::max(d, item->Get_MaxDistance_Horiz());
    return std::max(0.05 * d, DefaultContourEdgeLength());
}

TKPVenueItemBase* FindVenueItemAtVertices(const std::vector<TKPVenueItemBase*>& aVenueItems,
                                          const T3VectorVector& aVertices)
{
    for (TKPVenueItemBase* item : aVenueItems)
        if (item->HasSamePosition(aVertices)) return item;
    return nullptr;
}
