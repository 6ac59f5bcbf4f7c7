/*
 * Holds what all kinds of venue plane have in common: the triangles, the result mesh, the picture
 * and the projections of the speaker arrays onto the plane (cuts, coverages, shadows, laser
 * points). Mesh, picture and projections are made when first needed, and readers of a missing
 * picture or projection get a shared empty one. A change of shape resets the mesh, rebuilds the
 * triangles and then sets up the draw element. Cuts, coverages and shadows are not changed while
 * IsCalculating holds; those calls return false or nullptr instead.
 */
#include "KP_VenueItemBase.h"

#include "HW_Rad.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_Utils.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_Filer.h"
#include "KP_LaserPoints.h"
#include "KP_VenueItemOld.h"
#include "Platform/SysUtils.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_Stream.h"

#include <QTransform>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cmath>

namespace {

// StreamReader takes the picture only from version 2 on; a further change of the layout needs a
// higher number and a branch there.
constexpr int32_t VenueItemVersion = 2;

// Positive angles turn the image clockwise, as its y axis points down. Turns by 270 and by 90
// degrees cancel each other.
QImage Rotated(const QImage& aImage, double aDegrees) { return aImage.transformed(QTransform().rotate(aDegrees)); }

// Stricter than ==: 0.0 and -0.0 count as different, while a NaN equals the same NaN.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool SameBits(const TTriRec& a, const TTriRec& b)
{
    for (int i = 0; i < 3; ++i)
        if (!SameBits(a[i].x, b[i].x) || !SameBits(a[i].y, b[i].y) || !SameBits(a[i].z, b[i].z)) return false;
    return true;
}

/// The mesh was built at aEdgeLength from the audience triangles, bit for
/// bit and in their order: meshing them again would build it again.
bool IsMeshOf(const TVenueContours& aMesh, const TKPVITriList& aTris, double aEdgeLength)
{
    const TObjListOf<TVenueContourElement>& org = aMesh.Get_OrgElements();
    // The cheap tests come first; the triangles are compared only when edge length and count
    // agree.
    if (!aMesh.IsMeshedAt(aEdgeLength) || org.Count() != aTris.Count()) return false;
    for (int32_t i = 0; i < org.Count(); ++i) {
        const TVenueContourElement* e = org.Get(i);
        // The index must match too, because the immersive count finds the coverages of an element
        // by it.
        if (e->Get_OrgElementIndex() != i || !SameBits(e->Get_Tri(), aTris.Get(i)->Get_TriAudience())) return false;
    }
    return true;
}

} // namespace

TKPVenueItemBase::TKPVenueItemBase(TKPAudienceTypes aAudienceType, int32_t aGroupIndex, const QString& aNameStr)
    : TKPSimBaseItem(it_Venue), FGroupIndex(aGroupIndex), FAudienceType(aAudienceType)
{
    auto element = std::make_unique<TKPDrawGL_VenueItem>(this);
    // Only borrowed: the base class takes over the element in the next line, and the pointer
    // serves the calls particular to venue planes.
    FVenueDrawElement = element.get();
    Set_DrawElement(std::move(element));
    FNameStr = aNameStr;
}

// The picture with its settings. A plane holds one only while something in it differs from the
// start settings, so most of the accessors go through Picture() or EditPicture().
struct TKPVenueItemBase::TPicture
{
    TPicture() { InitVenuePicCtrlRec(Ctrl); }
    std::unique_ptr<QImage> Bitmap;
    QString Name;
    TKPVenuePicCtrlRec Ctrl;

    /// Nothing but the settings a plane starts with (compared to the last bit).
    bool IsEmpty() const
    {
        static const TPicture fresh;
        // A new field of the control record must be compared here as well; otherwise a plane that
        // differs from the defaults in that field alone would lose it in DropEmptyPicture.
        const TKPVenuePicCtrlRec& a = Ctrl;
        const TKPVenuePicCtrlRec& b = fresh.Ctrl;
        return !Bitmap && Name.isEmpty() && a.PicSize == b.PicSize && a.Mirrored == b.Mirrored && a.Sides == b.Sides &&
               a.Blend == b.Blend && a.HasSolidColor == b.HasSolidColor && a.SolidColor == b.SolidColor &&
               std::memcmp(&a.Alpha, &b.Alpha, sizeof a.Alpha) == 0;
    }
};

// For reading: a plane without a picture of its own answers with one constant default shared by
// all planes, so nothing is allocated.
const TKPVenueItemBase::TPicture& TKPVenueItemBase::Picture() const
{
    static const TPicture none;
    return FPicture ? *FPicture : none;
}

// For writing: makes the picture when there is none. Callers finish with DropEmptyPicture unless
// they have just stored a bitmap.
TKPVenueItemBase::TPicture& TKPVenueItemBase::EditPicture()
{
    if (!FPicture) FPicture = std::make_unique<TPicture>();
    return *FPicture;
}

// Frees a picture that has returned to the start settings. A reference obtained from EditPicture
// must not be used after this call.
void TKPVenueItemBase::DropEmptyPicture()
{
    if (FPicture && FPicture->IsEmpty()) FPicture.reset();
}

void TKPVenueItemBase::ReadPicture(TWStreamer& S)
{
    TPicture& pic = EditPicture();
    ReadVenuePicture(S, pic.Ctrl, pic.Bitmap, pic.Name);
    DropEmptyPicture();
}

const QImage* TKPVenueItemBase::Get_Bitmap() const { return Picture().Bitmap.get(); }

const QString& TKPVenueItemBase::Get_BitmapName() const { return Picture().Name; }

const TKPVenuePicCtrlRec& TKPVenueItemBase::Get_VenuePicCtrl() const { return Picture().Ctrl; }

void TKPVenueItemBase::Set_SolidColor(bool aHas, uint32_t aColor)
{
    TKPVenuePicCtrlRec& ctrl = EditPicture().Ctrl;
    ctrl.HasSolidColor = aHas;
    // Without a solid colour the old value is replaced too, so that it cannot keep the picture
    // from counting as empty.
    ctrl.SolidColor = aHas ? aColor : clNone;
    DropEmptyPicture();
}

// The results of projecting the speaker arrays and lasers onto this plane. The lists own their
// objects; Make() creates the whole set at the first write.
struct TKPVenueItemBase::TProjections
{
    TObjListOf<TLynVenueInterSectionVert> VerticalIntersections;
    TObjListOf<TLynVenueCoverage> Coverages;
    TObjListOf<TLynVenueShadow> Shadows;
    TObjListOf<TLaserPoint> LaserPoints;
};

// The atomic pointer owns the mesh, so it is deleted by hand. The destructor has to stand in this
// file, where the picture and projection types are complete.
TKPVenueItemBase::~TKPVenueItemBase() { delete FVenueContours.load(std::memory_order_acquire); }

// Makes the mesh on first use without a lock. Several threads may ask at once, and all of them
// receive the same mesh, which then lives as long as the plane.
TVenueContours& TKPVenueItemBase::Get_VenueContours() const
{
    // Acquire pairs with the release in the exchange below: a thread that sees the pointer also
    // sees the fully built mesh.
    TVenueContours* mesh = FVenueContours.load(std::memory_order_acquire);
    if (mesh) return *mesh;
    // the item is the mesh's owner; it is only read through it here
    auto made = std::make_unique<TVenueContours>(const_cast<TKPVenueItemBase*>(this));
    // Only the first thread finds the null pointer and hands over its mesh. For a later one the
    // exchange fails and loads the winner's pointer into mesh, and its own copy is freed on
    // return.
    if (FVenueContours.compare_exchange_strong(mesh, made.get(), std::memory_order_acq_rel,
                                               std::memory_order_acquire))
        return *made.release();
    return *mesh; // another thread made it first
}

void TKPVenueItemBase::Contours_Reset_Total()
{
    // A plane whose mesh was never made has nothing to reset, and none is made for it.
    if (TVenueContours* mesh = MadeContours()) mesh->Reset_Total();
}

// For writing: creates the set if needed. Functions that only remove something test FProjections
// first, so that clearing does not allocate an empty set.
TKPVenueItemBase::TProjections& TKPVenueItemBase::Make()
{
    if (!FProjections) FProjections = std::make_unique<TProjections>();
    return *FProjections;
}

// For reading: the constant empty set stands for a plane without projections, so loops over its
// lists simply do not run.
const TKPVenueItemBase::TProjections& TKPVenueItemBase::Made() const
{
    static const TProjections none;
    return FProjections ? *FProjections : none;
}

const TObjListOf<TLynVenueInterSectionVert>& TKPVenueItemBase::Get_VerticalIntersections() const
{
    return Made().VerticalIntersections;
}
const TObjListOf<TLynVenueCoverage>& TKPVenueItemBase::Get_Coverages() const { return Made().Coverages; }
const TObjListOf<TLynVenueShadow>& TKPVenueItemBase::Get_Shadows() const { return Made().Shadows; }
const TObjListOf<TLaserPoint>& TKPVenueItemBase::Get_LaserPoints() const { return Made().LaserPoints; }

// ---------------------------------------------------------------- item operations

void TKPVenueItemBase::Set_DataScale(const TKPDataScaleRec&)
{
    // The reset comes first because the mesh and its values belong to the old triangles; the draw
    // element follows once the new triangles exist. The scale itself is not read here.
    Contours_Reset_Total();
    Setup_Tris();
    FVenueDrawElement->Setup();
}

void TKPVenueItemBase::Assign_Old(TObject* aVIO)
{
    TKPSimBaseItem::Assign_Old(aVIO);
    const auto* old = dynamic_cast<const TKPVenueItemOld*>(aVIO);
    // With an object of another class only the base part is taken over.
    if (!old) return;
    FGroupIndex = old->Get_GroupIndex();
    FReservedFlag = old->Get_ReservedFlag();
    FAudienceType = old->Get_AudienceType();
    // the picture goes through its stream block, as a stored one would
    auto tmp = TWStreamer::Create_Memory();
    tmp->WriteBegin(1);
    WriteVenuePicture(old->Get_VenuePicCtrl(), old->Get_Bitmap(), old->Get_BitmapName(), *tmp);
    tmp->WriteEnd();
    // Back to the start of the memory stream, so that the read finds the block just written.
    tmp->Reset();
    tmp->ReadBegin(1);
    ReadPicture(*tmp);
    tmp->ReadEnd();
}

void TKPVenueItemBase::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSimBaseItem::StreamWriter(S, aIncludeContours);
    S.WriteBegin(VenueItemVersion);
    S.WriteType(FVenueItemType);
    S.WriteType(FAudienceType);
    // The mesh block is part of the layout even for a plane without a mesh: a temporary empty one
    // writes it, and the plane itself stays without.
    if (const TVenueContours* mesh = MadeContours())
        mesh->StreamWriter(S, aIncludeContours);
    else
        TVenueContours(this).StreamWriter(S, aIncludeContours);
    S.WriteInt(FGroupIndex);
    S.WriteBoolean(FReservedFlag);
    WriteVenuePicture(Picture().Ctrl, Picture().Bitmap.get(), Picture().Name, S);
    S.WriteEnd();
}

// Reads in exactly the order StreamWriter writes. The mesh is made here if needed, since its block
// is always present; a block of version 1 leaves the picture as it is.
void TKPVenueItemBase::StreamReader(TWStreamer& S)
{
    TKPSimBaseItem::StreamReader(S);
    const int32_t version = S.ReadBegin(VenueItemVersion);
    TKPVenueItemTypes kind = FVenueItemType;
    S.ReadEnum(kind, 5); // the kind is the reading object's own
    S.ReadEnum(FAudienceType, 5);
    Get_VenueContours().StreamReader(S);
    S.ReadInt(FGroupIndex);
    S.ReadBoolean(FReservedFlag);
    if (version >= 2)
        ReadPicture(S);
    S.ReadEnd();
}

void TKPVenueItemBase::AfterLoadProject()
{
    TKPSimBaseItem::AfterLoadProject();
    if (TVenueContours* mesh = MadeContours()) mesh->AfterLoadProject();
}

void TKPVenueItemBase::Setup(bool aIsLoading)
{
    TKPSimBaseItem::Setup(aIsLoading);
    // While loading, the mesh has just been read from the stream; a reset would throw away the
    // stored results.
    if (!aIsLoading) Contours_Reset_Total();
    Setup_Tris();
    FVenueDrawElement->Setup();
}

// ---------------------------------------------------------------- the kinds' operations

bool TKPVenueItemBase::Setup_Tris()
{
    // The base has no shape of its own: it leaves the plane without triangles and returns false.
    FTris.Clear();
    return false;
}

void TKPVenueItemBase::Clear()
{
    Contours_Reset_Total();
    FTris.Clear();
    FVenueDrawElement->Clear();
}

void TKPVenueItemBase::Offset_Height(double aOffset)
{
    // Moves the triangles only and leaves the mesh alone. If the audience triangles change by it,
    // IsMeshOf notices at the next Setup_ContourMesh and the mesh is built anew.
    for (int32_t i = 0; i < FTris.Count(); ++i) FTris.Get(i)->Offset_Height(aOffset);
}

bool TKPVenueItemBase::Get_PickVertex(int32_t, TTriRec&) const { return false; }

void TKPVenueItemBase::Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>*)
{
    if (!aTriList) return;
    // The mesh is made here if needed, because its address tells the obstruction test which
    // triangles belong to the receiver's own plane. The base contributes no edges.
    for (int32_t i = 0; i < FTris.Count(); ++i) aTriList->AddNew(Get_Tri(i), &Get_VenueContours(), this);
}

void TKPVenueItemBase::GLDraw_Fills(TGLDrawList& aList, bool aIsSel) const
{
    const TKPGLLineStyle style = GLOutlineStyle(aIsSel);
    aList.LineWidth(style.Width);
    aList.Color(style.Color, 1);
    const TKPVenuePicCtrlRec& pic = Picture().Ctrl;
    const TKPGLColorRec fill =
        GLAudienceFillColor(aIsSel, FAudienceType, pic.HasSolidColor ? pic.SolidColor : clNone, pic.Alpha);
    aList.Color(fill.Color, fill.Opacity);
    const bool active = IsAudienceActive(false);
    const bool solid = pic.HasSolidColor;
    // Culling is needed in two cases: active audience with an offset, and an inactive plane with a
    // solid colour that is to show on one side only. In all other cases both sides are filled.
    if ((active && IsAudienceOffset()) || (!active && solid && pic.Sides != vps_Both))
        aList.Enable(glc_CullFace);
    if (active && IsAudienceOffset()) {
        aList.PolygonMode(glf_Front, glm_Fill);
        aList.CullFace(glf_Back);
    } else if (active || !solid || pic.Sides == vps_Both) {
        aList.PolygonMode(glf_FrontAndBack, glm_Fill);
    } else if (pic.Sides == vps_Front) {
        aList.PolygonMode(glf_Front, glm_Fill);
        aList.CullFace(glf_Back);
    } else {
        aList.PolygonMode(glf_Back, glm_Fill);
        aList.CullFace(glf_Front);
    }
    // Shifts the fills in depth, so that lines drawn in the same plane do not flicker through
    // them.
    aList.Enable(glc_PolygonOffsetFill);
    GLDraw_Tri_Fills(aList);
    aList.Disable(glc_PolygonOffsetFill);
    // Switched off whether or not it was enabled above, so that what is drawn next does not
    // inherit it.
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
    // Starting at 0 with a strict comparison leaves out triangles without area and keeps the first
    // of equally large ones.
    double bestArea = 0;
    for (int32_t i = 0; i < FTris.Count(); ++i) {
        const double a = AreaTri(FTris.Get(i)->Get_TriAudience());
        if (a > bestArea) {
            bestArea = a;
            best = FTris.Get(i);
        }
    }
    // Without a usable triangle both results keep the caller's values, so the caller has to preset
    // them.
    if (!best) return;
    aCenterPoint = CenterTri(best->Get_TriAudience());
    // The centre comes from the audience triangle but the normal from the ground triangle.
    aNormal = NormalTri(best->Get_TriGround(), true);
}

// Compares corner by corner in the given order: the same corners listed from another start do not
// match. Two empty lists do.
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
    // The first triangle hit in list order decides, not the one nearest to the ray's start. On a
    // miss aP stays unchanged.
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
    // the plane and the edge length as at the last mesh: the mesh is used
    // again, only its values cleared
    TVenueContours* made = MadeContours();
    if (made != nullptr && IsAudienceActive(false) && IsMeshOf(*made, FTris, aEdgeLength)) {
        // Elements, points and areas stay, which saves the bisection when only the speakers have
        // changed. The processing mark stays as well.
        made->Clear_ForCalculation();
        return;
    }
    // a mesh the map thread rebuilds stays marked, so that the GUI thread
    // does not draw it half built
    const bool processing = made != nullptr && made->Get_IsProcessing();
    // The mark was read before this reset and is set again right after it, on the same mesh
    // object.
    Contours_Reset_Total();
    if (processing) Get_VenueContours().Set_IsProcessing(true);
    // A plane that is no active audience ends here with an emptied mesh, so no old result remains
    // on it.
    if (!IsAudienceActive(false)) return;
    try {
        TVenueContours& mesh = Get_VenueContours();
        // The triangle's position becomes the element's index, which working elements inherit.
        // IsMeshOf and the immersive counts depend on it.
        for (int32_t i = 0; i < FTris.Count(); ++i) mesh.Setup_Vertices(i, FTris.Get(i)->Get_TriAudience());
        mesh.Setup_Mesh(aEdgeLength);
    } catch (const std::exception&) {
        // When the mesher raises, the elements made so far are still in the mesh. The reset
        // discards them, so the plane ends up without a result instead of with half a mesh.
        Contours_Reset_Total();
    }
}

// Sums the estimates of the triangles; an inactive plane counts 0, as Setup_ContourMesh builds
// nothing for it.
int64_t TKPVenueItemBase::Estimate_ContourMesh(double aEdgeLength) const
{
    if (!IsAudienceActive(false)) return 0;
    int64_t n = 0;
    for (int32_t i = 0; i < FTris.Count(); ++i) {
        const int64_t m = EstimateContourMeshElements(FTris.Get(i)->Get_TriAudience(), aEdgeLength);
        // The sum stops at INT64_MAX instead of wrapping to a negative number, which would pass a
        // comparison with an upper limit such as MaxContourMeshElements.
        n = m > INT64_MAX - n ? INT64_MAX : n + m;
    }
    return n;
}

// ---------------------------------------------------------------- picture

void TKPVenueItemBase::Picture_Clear()
{
    // Drops the bitmap, its name and the values of the mesh. The settings in Ctrl survive, so a
    // plane with, say, a solid colour keeps its picture record.
    Contours_Reset_Values();
    if (FPicture) {
        FPicture->Bitmap.reset();
        FPicture->Name.clear();
        DropEmptyPicture();
    }
}

void TKPVenueItemBase::Picture_SetParam_Form(const QImage* aPicture, const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                             const QString& aPicName)
{
    Picture_Clear();
    // Applies even without an image: a plane whose picture settings are entered this way is no
    // longer an audience plane. The draw element is set up again to follow the new type.
    FAudienceType = kpa_NoAudience;
    FVenueDrawElement->Setup();
    TPicture& pic = EditPicture();
    if (aPicture && !aPicture->isNull()) {
        pic.Name = aPicName;
        // Every kind but the wall stores the image turned by 270 degrees. Picture_GetParam turns
        // it by a further 90 on request, which gives back the image as it came in.
        pic.Bitmap = std::make_unique<QImage>(FVenueItemType == vit_Wall ? *aPicture : Rotated(*aPicture, 270));
    }
    pic.Ctrl = aVenuePicCtrl;
    DropEmptyPicture();
}

void TKPVenueItemBase::Picture_SetParam_Import(const QImage* aBitmap, const TKPVenuePicCtrlRec& aVenuePicCtrl,
                                               int32_t aSide, const QString& aPicName)
{
    // The settings are taken over even without a bitmap; in that case the audience type and an
    // existing bitmap stay as they were.
    EditPicture().Ctrl = aVenuePicCtrl;
    if (!aBitmap) {
        DropEmptyPicture();
        return;
    }
    // Keeps the settings just stored. Should they equal the defaults and the record be dropped,
    // EditPicture below makes an equal one.
    Picture_Clear();
    FAudienceType = kpa_NoAudience;
    FVenueDrawElement->Setup();
    TPicture& pic = EditPicture();
    pic.Name = aPicName;
    switch (aSide) {
    case 24: pic.Bitmap = std::make_unique<QImage>(Rotated(*aBitmap, 90)); break;
    // Swaps top and bottom and leaves left and right alone, which is not the same as a half turn.
    case 31: pic.Bitmap = std::make_unique<QImage>(aBitmap->mirrored(false, true)); break;
    case 42: pic.Bitmap = std::make_unique<QImage>(Rotated(*aBitmap, 270)); break;
    default: pic.Bitmap = std::make_unique<QImage>(*aBitmap); break;
    }
}

void TKPVenueItemBase::Picture_GetParam(QImage* aPicture, bool aDoRot, TKPVenuePicCtrlRec& aVenuePicCtrl,
                                        QString& aPicName) const
{
    const TPicture& pic = Picture();
    // Without a target image the name is not written either; the caller then gets the settings
    // only.
    if (aPicture) {
        aPicName = pic.Name;
        if (!pic.Bitmap) *aPicture = QImage();
        else if (aDoRot && FVenueItemType != vit_Wall) *aPicture = Rotated(*pic.Bitmap, 90);
        else *aPicture = *pic.Bitmap;
    }
    aVenuePicCtrl = pic.Ctrl;
}

void TKPVenueItemBase::Set_AlphaAsString(const QString& aValueStr)
{
    double v = 0;
    // Text that is no finite number is ignored and the old opacity stays.
    if (!TryStrToFloat(aValueStr.trimmed(), v) || !std::isfinite(v)) return;
    // The text is a percentage: "35" stores 0.35, and "150" is limited to 100 and stores 1.
    EditPicture().Ctrl.Alpha = std::clamp(v, 0.0, 100.0) / 100.0;
    DropEmptyPicture();
}

QString TKPVenueItemBase::Get_AlphaAsString() const
{
    // Shows whole percent with halves rounded to even: 0.125 gives 12.5 and appears as "12",
    // although the stored value keeps its fraction.
    return QString::number(RoundHalfEven(Picture().Ctrl.Alpha * 100));
}

// ---------------------------------------------------------------- drawing

void TKPVenueItemBase::GLDraw_Picture(TGLDrawList& aList) const
{
    const TPicture& pic = Picture();
    if (!pic.Bitmap) return;
    const TQuadRec q = Get_Quad();
    aList.BindTexture(VenuePictureTexturePoolIndex);
    aList.Enable(glc_Texture2D);
    // White lets the texture's own colours through; blending halves the opacity.
    aList.Color({1, 1, 1}, pic.Ctrl.Blend ? 0.5 : 1.0);
    // Both sides start as lines and the chosen side is then switched to fill, so with one side
    // chosen the other shows the outline only.
    aList.PolygonMode(glf_FrontAndBack, glm_Line);
    switch (pic.Ctrl.Sides) {
    case vps_Front: aList.PolygonMode(glf_Front, glm_Fill); break;
    case vps_Rear: aList.PolygonMode(glf_Back, glm_Fill); break;
    default: aList.PolygonMode(glf_FrontAndBack, glm_Fill); break;
    }
    aList.Begin(glp_Quads);
    // The corners must run around the quadrangle in the same sense as the texture corners; another
    // order would twist the picture.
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
    // The limit is relative and so does not depend on the unit: with an area of 10, triangles up
    // to 0.00001 are dropped. A quadrangle with two coinciding corners may thus give a single
    // triangle.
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
    // The remainder closes the outline: for i = 3 the edge runs from the last corner back to the
    // first.
    for (int i = 0; i < 4; ++i) aEdgeList->AddNew(aQ[i], aQ[(i + 1) % 4], &Get_VenueContours(), this);
}

double Calc_ContourEdgeLength(const std::vector<TKPVenueItemBase*>& aVenueItems)
{
    double d = 0;
    for (const TKPVenueItemBase* item : aVenueItems) d = std::max(d, item->Get_MaxDistance_Horiz());
    // A twentieth of the largest horizontal extent, but not below the default: 40 gives 2 if the
    // default is smaller. Without planes the default results.
    return std::max(0.05 * d, DefaultContourEdgeLength());
}

TKPVenueItemBase* FindVenueItemAtVertices(const std::vector<TKPVenueItemBase*>& aVenueItems,
                                          const T3VectorVector& aVertices)
{
    // With several planes at the same corners the first in the list is returned.
    for (TKPVenueItemBase* item : aVenueItems)
        if (item->HasSamePosition(aVertices)) return item;
    return nullptr;
}

// ---------------------------------------------------------------- projections of the systems

bool TKPVenueItemBase::VerticalIntersections_Create(TKPDrawGL_ArrayBase* aDrawArray, const T3Vector& P0T,
                                                    const T3Vector& P0B, const T3Vector& NVT, const T3Vector& NVB,
                                                    TObjListOf<TLynVenueInterSectionVert>* aVerticalIntersectionList)
{
    if (!IsAudienceActive(false) || !aDrawArray) return true;
    if (IsCalculating) return false;
    // With a list from the caller the plane's own projections are neither changed nor made.
    TObjListOf<TLynVenueInterSectionVert>& out =
        aVerticalIntersectionList ? *aVerticalIntersectionList : Make().VerticalIntersections;
    const double h = aDrawArray->Get_Position().A.b * WConst::DegToRad;
    // The horizontal unit normal of the cutting plane. A heading of 0 gives (0, 1, 0), so the
    // plane runs along x; 90 degrees gives (-1, 0, 0), and it runs along y.
    const T3Vector N{std::sin(-h), std::cos(-h), 0};

    TObjListOf<TLynVenueInterSectionVert> cuts;
    for (int32_t i = 0; i < FTris.Count(); ++i) {
        const TKPVITri& tri = *FTris.Get(i);
        T3Vector Pa0, Pb0, Pa1, Pb1;
        const bool hitA = tri.CalcIntersectionPoints(false, P0T, N, Pa0, Pb0);
        const bool hitB = tri.CalcIntersectionPoints(true, P0T, N, Pa1, Pb1);
        if (!hitA && !hitB) continue;
        // The ends of a missed line are set to zero; the hit index tells which are valid: 0 for
        // the base line only, 1 for the audience line only, 2 for both.
        if (!hitA) Pa0 = Pb0 = T3Vector{};
        if (!hitB) Pa1 = Pb1 = T3Vector{};
        const int32_t hitIndex = hitA && hitB ? 2 : hitB ? 1 : 0;
        auto cut = std::make_unique<TLynVenueInterSectionVert>(aDrawArray, this, Pa0, Pb0, Pa1, Pb1, tri.Get_Normal(),
                                                               P0T, P0B, NVT, NVB, hitIndex, FAudienceType);
        // Keeps out pieces that merely graze a corner or an edge, which would otherwise shift the
        // common centre.
        if (cut->Get_Len() > 0.01) cuts.Add(std::move(cut));
    }
    if (cuts.Count() == 0) return true;

    // The cuts on the two sides of their common centre; the outermost of each side.
    T3Vector M, normal;
    for (int32_t i = 0; i < cuts.Count(); ++i) {
        M = Add3Vector(M, cuts.Get(i)->Calc_PointOfGravity());
        normal = Add3Vector(normal, cuts.Get(i)->Get_Normal());
    }
    M = Scale3Vector(M, 1.0 / cuts.Count());
    normal = Scale3Vector(normal, 1.0 / cuts.Count());
    // The direction from the common centre to the first cut splits the cuts into two sides. Near
    // and far are therefore relative to that first cut, not to the array.
    const T3Vector D = Normalize3Vector(Sub3Vector(cuts.Get(0)->Calc_PointOfGravity(), M));
    TLynVenueInterSectionVert* farCut = nullptr;
    TLynVenueInterSectionVert* nearCut = nullptr;
    double farDist = 0, nearDist = 0;
    for (int32_t i = 0; i < cuts.Count(); ++i) {
        TLynVenueInterSectionVert* c = cuts.Get(i);
        const T3Vector d = Sub3Vector(c->Calc_PointOfGravity(), M);
        const double dist = Length3Vector(d);
        const bool isFar = Dot3Vector(Normalize3Vector(d), D) < 0;
        double& best = isFar ? farDist : nearDist;
        // Strictly greater than 0, so a cut lying at the centre is never chosen. Centres at 0, 4
        // and 8 on a line have their middle at 4: the first cut becomes near, the third far, and
        // the second is passed over. A single cut is its own centre and leaves both unset.
        if (dist > best) {
            best = dist;
            (isFar ? farCut : nearCut) = c;
        }
    }
    if (farCut && nearCut) {
        // The end of a cut's base line farther from M (the first on a tie) and its audience end.
        auto outer = [&M](const TLynVenueInterSectionVert& c, T3Vector& P0, T3Vector& P1) {
            const bool second = Distance3Vector(c.Get_Pb0(), M) > Distance3Vector(c.Get_Pa0(), M);
            P0 = second ? c.Get_Pb0() : c.Get_Pa0();
            P1 = second ? c.Get_Pb1() : c.Get_Pa1();
        };
        T3Vector Pa0, Pa1, Pb0, Pb1;
        outer(*farCut, Pa0, Pa1);
        outer(*nearCut, Pb0, Pb1);
        // One cut from outer end to outer end replaces all the pieces. Its normal is the plain
        // average of theirs, not brought back to length 1, and its hit index is that of the far
        // piece.
        out.AddNew(aDrawArray, this, Pa0, Pb0, Pa1, Pb1, normal, P0T, P0B, NVT, NVB, farCut->Get_HitIndex(),
                   FAudienceType);
    } else {
        while (cuts.Count() > 0) {
            // The pointer gets its new owner before the list entry goes. This relies on Delete
            // only unlinking the object, unlike FreeObject.
            std::unique_ptr<TLynVenueInterSectionVert> c(cuts.Get(0));
            cuts.Delete(0);
            out.Add(std::move(c));
        }
    }
    return true;
}

TLynVenueInterSectionVert* TKPVenueItemBase::VerticalIntersections_Get(const TKPDrawElement* aDrawArray) const
{
    for (int32_t i = 0; i < Made().VerticalIntersections.Count(); ++i)
        if (Made().VerticalIntersections.Get(i)->Get_DrawArray() == aDrawArray) return Made().VerticalIntersections.Get(i);
    return nullptr;
}

// Removes the cuts of one array, or all of them with a null pointer. False means that a
// calculation is running and nothing was removed.
bool TKPVenueItemBase::VerticalIntersections_Clear(const TKPDrawElement* aDrawArray)
{
    if (IsCalculating) return false;
    if (!FProjections) return true;
    if (aDrawArray) Remove_ProjectionsOf(aDrawArray, Make().VerticalIntersections);
    else Make().VerticalIntersections.Clear();
    return true;
}

void TKPVenueItemBase::RadBeams_Calc(const TKPDrawElement* aDrawArray) const
{
    if (!IsAudienceActive(false)) return;
    for (int32_t i = 0; i < Made().VerticalIntersections.Count(); ++i) {
        const TLynVenueInterSectionVert* c = Made().VerticalIntersections.Get(i);
        // The beams are stored in the cut, which is why this works on a const plane.
        if (!aDrawArray || c->Get_DrawArray() == aDrawArray) c->Calc_RadBeams();
    }
}

bool TKPVenueItemBase::Coverage_Setup(TKPDrawGL_ArrayBase* aDrawArray)
{
    if (!IsAudienceActive(false)) return true;
    if (IsCalculating) return false;
    // Appends one coverage per triangle and remembers the triangle's index for the immersive
    // count. Calling it again for the same array without Coverage_Clear would make that array
    // count twice.
    for (int32_t i = 0; i < FTris.Count(); ++i)
        Make().Coverages.AddNew(aDrawArray, this, i, FTris.Get(i)->Get_TriAudience(), Get_BothSides());
    return true;
}

bool TKPVenueItemBase::Coverage_Calc(const TKPDrawElement* aDrawArray, const std::vector<TKPVenueItemBase*>&)
{
    if (!IsAudienceActive(false)) return true;
    if (IsCalculating) return false;
    for (int32_t i = 0; i < Made().Coverages.Count(); ++i) {
        TLynVenueCoverage* c = Made().Coverages.Get(i);
        // Works on the coverages that Coverage_Setup listed; a null array stands for all of them.
        if (!aDrawArray || c->Get_DrawArray() == aDrawArray) c->Calc_Patch();
    }
    return true;
}

bool TKPVenueItemBase::Coverage_Clear(const TKPDrawElement* aDrawArray)
{
    if (IsCalculating) return false;
    if (!FProjections) return true;
    if (aDrawArray) {
        Remove_ProjectionsOf(aDrawArray, Make().Coverages);
        // Shadows are always removed together with the coverages of their array.
        Remove_ProjectionsOf(aDrawArray, Make().Shadows);
    } else {
        Make().Coverages.Clear();
        Make().Shadows.Clear();
    }
    return true;
}

// Appends to the caller's list and returns how many were added; the overload below empties the
// list first and takes the coverages of every array.
int32_t TKPVenueItemBase::Coverages_Get(const TKPDrawElement* aDrawArray,
                                        std::vector<TLynVenueCoverage*>& aCoverages) const
{
    int32_t n = 0;
    for (int32_t i = 0; i < Made().Coverages.Count(); ++i)
        if (Made().Coverages.Get(i)->Get_DrawArray() == aDrawArray) {
            aCoverages.push_back(Made().Coverages.Get(i));
            ++n;
        }
    return n;
}

void TKPVenueItemBase::Coverages_Get(std::vector<TLynVenueCoverage*>& aCoverages) const
{
    aCoverages.clear();
    for (int32_t i = 0; i < Made().Coverages.Count(); ++i) aCoverages.push_back(Made().Coverages.Get(i));
}

TLynVenueShadow* TKPVenueItemBase::Create_Shadow(TKPDrawGL_ArrayBase* aDrawArray, int32_t aTriIndex,
                                                 const T3VectorVector& aShadowPatch)
{
    if (IsCalculating) return nullptr;
    // The plane's list owns the shadow and the caller only borrows it, until Coverage_Clear at the
    // latest. aTriIndex must be a valid triangle index.
    return Make().Shadows.AddNew(aDrawArray, this, FTris.Get(aTriIndex)->Get_TriAudience(), Get_BothSides(), aShadowPatch);
}

bool TKPVenueItemBase::Calc_ImmersiveCount(int32_t aNITriIndex, const T3Vector& aPoint, double& aWeight) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < Made().Coverages.Count(); ++i) {
        const TLynVenueCoverage* c = Made().Coverages.Get(i);
        if (c->Get_TriIndex() == aNITriIndex && c->PointInsidePatch(aPoint)) ++count;
    }
    // Three coverages give weight 1 and six give 2, as there is no upper limit; without any, 0.1
    // remains. Coverages of muted arrays count here, unlike in the two functions below.
    aWeight = std::max(count / 3.0, 0.1);
    return true;
}

// Judges a working element by its centre and gives all three corners the same count. A count of 0
// is a valid value here, whereas Calc_ImmersiveCount3 makes such a point invalid.
void TKPVenueItemBase::Calc_ImmersiveCount2(TVenueContourElement& aEL) const
{
    const int32_t tri = aEL.Get_OrgElementIndex();
    // An element without an original triangle has index -1 and cannot be matched to a coverage.
    if (tri < 0) return;
    const T3Vector centre = CenterTri(aEL.Get_Tri());
    int32_t count = 0;
    for (int32_t i = 0; i < Made().Coverages.Count(); ++i) {
        const TLynVenueCoverage* c = Made().Coverages.Get(i);
        // Only coverages of the triangle the element was cut from are tested, and arrays that are
        // missing or muted do not count.
        if (c->Get_TriIndex() != tri || !c->Get_DrawArray() || c->Get_DrawArray()->Get_IsSystemMute()) continue;
        if (!c->PointInsidePatch(centre)) continue;
        ++count;
        aEL.Add_ImmersiveCountSpeaker(c->Get_DrawArray());
    }
    aEL.Set_ValueToAll(count);
}

// Counts for each corner separately, so that values can vary across the element.
void TKPVenueItemBase::Calc_ImmersiveCount3(TVenueContourElement& aEL) const
{
    const int32_t tri = aEL.Get_OrgElementIndex();
    if (tri < 0) return;
    for (int32_t j = 0; j < 3; ++j) {
        TVenueContourPoint* p = aEL.Get_Point(j);
        if (!p) continue;
        int32_t count = 0;
        for (int32_t i = 0; i < Made().Coverages.Count(); ++i) {
            const TLynVenueCoverage* c = Made().Coverages.Get(i);
            if (c->Get_TriIndex() != tri || !c->Get_DrawArray() || c->Get_DrawArray()->Get_IsSystemMute()) continue;
            if (!c->PointInsidePatch(p->P0)) continue;
            ++count;
            // The list belongs to the whole element: an array that reaches just one corner is
            // entered, and one that reaches several is entered once.
            aEL.Add_ImmersiveCountSpeaker(c->Get_DrawArray());
        }
        p->FieldValue = count;
        p->IsValid = count > 0;
    }
}

void TKPVenueItemBase::LaserPoints_Calc(TKPDrawElement* aDrawSpeaker, const TRayRec& aRay)
{
    if (!IsEnabled()) return;
    for (int32_t i = 0; i < FTris.Count(); ++i) {
        T3Vector hit;
        if (FTris.Get(i)->RayThroughPlane(aRay, hit)) {
            // At most one point per ray and plane: the first triangle hit in list order ends the
            // search.
            Make().LaserPoints.AddNew(aDrawSpeaker, this, aRay.P, hit);
            return;
        }
    }
}

void TKPVenueItemBase::LaserPoints_Get(TList& List) const
{
    // Adds to what the list already holds and skips points it contains. The plane stays the owner
    // of the points.
    for (int32_t i = 0; i < Made().LaserPoints.Count(); ++i)
        if (!List.Contains(Made().LaserPoints.Get(i))) List.Add(Made().LaserPoints.Get(i));
}

void TKPVenueItemBase::LaserPoints_Clear(const TKPDrawElement* aDrawSpeaker)
{
    if (!FProjections) return;
    if (aDrawSpeaker) LaserPoints_DeleteOfSpeaker(aDrawSpeaker, Make().LaserPoints);
    else Make().LaserPoints.Clear();
}

void TKPVenueItemBase::LaserPoints_DeleteMarked()
{
    if (!FProjections) return;
    TObjListOf<TLaserPoint>& points = Make().LaserPoints;
    // Runs backwards, since freeing an entry moves the later ones down and a forward loop would
    // skip the next point.
    for (int32_t i = points.Count() - 1; i >= 0; --i)
        if (points.Get(i)->Get_IsMarked()) points.FreeObject(i);
}

bool TKPVenueItemBase::LaserPoints_AssignToSpeakers(const TKPDrawElement* aDrawElement) const
{
    for (int32_t i = 0; i < Made().LaserPoints.Count(); ++i)
        if (Made().LaserPoints.Get(i)->Get_DrawSpeaker() == aDrawElement) {
            // Only the speaker's first point on this plane is handed on; false means that it has
            // none here.
            Made().LaserPoints.Get(i)->AssignToSpeaker();
            return true;
        }
    return false;
}

void TKPVenueItemBase::GLDraw_Intersections(TGLDrawList& aList) const
{
    for (int32_t i = 0; i < Made().VerticalIntersections.Count(); ++i) {
        const TLynVenueInterSectionVert& c = *Made().VerticalIntersections.Get(i);
        aList.LineWidth(1);
        if (c.PlaneHit()) {
            T3Vector a, b;
            c.Get_DrawLineBase(a, b);
            // The base line is drawn lighter and more transparent when the audience line follows,
            // so that the latter stands out; alone it gets the strong grey.
            if (c.AudienceHit()) aList.Color(GLGreyVec(0.7), 0.3);
            else aList.Color(GLGreyVec(0.2), 0.5);
            aList.Begin(glp_Lines);
            aList.Vertex(a);
            aList.Vertex(b);
            aList.End();
        }
        if (c.AudienceHit()) {
            T3Vector a, b;
            c.Get_DrawLineAudience(a, b);
            aList.Color(GLGreyVec(0.2), 0.5);
            aList.Begin(glp_Lines);
            aList.Vertex(a);
            aList.Vertex(b);
            aList.End();
        }
    }
}

void TKPVenueItemBase::GLDraw_Coverage_Fills(TGLDrawList& aList) const
{
    aList.LineWidth(3);
    for (int32_t i = 0; i < Made().Coverages.Count(); ++i) Made().Coverages.Get(i)->Draw(aList);
}

void TKPVenueItemBase::GLDraw_Shadow_Fills(TGLDrawList& aList, bool aIsSel) const
{
    aList.LineWidth(3);
    for (int32_t i = 0; i < Made().Shadows.Count(); ++i) {
        const TLynVenueShadow& s = *Made().Shadows.Get(i);
        // Leaves out shadows without a usable patch and those whose coverage display is off.
        if (!s.ValidPatch() || !s.Has_ShowCoverage()) continue;
        aList.Color(aIsSel ? T3Vector{0, 0, 0.5} : T3Vector{0, 0, 0.75}, 0.5);
        // OpenGL fills a single polygon correctly only if it is convex, so the patch has to be.
        aList.Begin(glp_Polygon);
        for (const T3Vector& p : s.Get_Patch()) aList.Vertex(p);
        aList.End();
    }
}
