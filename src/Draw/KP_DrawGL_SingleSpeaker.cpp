/*
 * Shapes, places and draws one cabinet standing by itself, with an optional cone that shows its
 * coverage. Each Setup method of the array has a factory build the cabinet and hands it to Place,
 * which computes the geometry at the origin and then turns it step by step. The cone, flange and
 * slit are built at creation as offsets from the radiation base point, which is added only while
 * drawing. Turn_ByRadiationType also chooses the corners that Calc_Translate reads, so it must run
 * before any move.
 */
#include "KP_DrawGL_SingleSpeaker.h"

#include "KP_CaseData.h"
#include "KP_Common.h"
#include "KP_Prototype_Items.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include <cmath>

namespace {


/// The colour of the horn cone, fading from its apex to its rim.
const T3Vector ConeColor{95 / 255.0, 114 / 255.0, 180 / 255.0};
// Applies to the fill pass only; the outline of the cone is drawn with opacity 1.
constexpr double ConeFillOpacity = 0.3;

} // namespace

// ================================================================ TKPDrawGL_SingleSpeaker

TKPDrawGL_SingleSpeaker::TKPDrawGL_SingleSpeaker(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker,
                                                 TKPSetup* aSetup, bool aShowTopMarker,
                                                 TCombiArrayTypes aCombiArrayType, TKPAxialRotTypes aAxialRotType,
                                                 int32_t aDirIndex)
    : TKPDrawSpeakerBase(aHostingBaseItem, aProtoSpeaker, aSetup), FCombiArrayType(aCombiArrayType),
      FAxialRotType(aAxialRotType)
{
    FTopMarker_Show = aShowTopMarker;
    // For a csp_K210 cabinet this selects the source curve in Calc_Vertices: 0 gives curve 0, any
    // other value curve 1.
    FDirIndex = aDirIndex;
}

std::unique_ptr<TKPDrawGL_SingleSpeaker> TKPDrawGL_SingleSpeaker::Create_Simple(
    TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, int32_t aXPRIndex, int32_t aDirIndex,
    TKPIndividualCardioTypes aIndividualCardioType, TKPUserRadDirTypes aUserRadDirType, bool aShowTopMarker,
    TCombiArrayTypes aCombiArrayType, TKPAxialRotTypes aAxialRotType, TKPSetup* aSetup)
{
    std::unique_ptr<TKPDrawGL_SingleSpeaker> s(new TKPDrawGL_SingleSpeaker(
        aHostingBaseItem, aProtoSpeaker, aSetup, aShowTopMarker, aCombiArrayType, aAxialRotType, aDirIndex));
    s->FUserRadDirType = aUserRadDirType;
    // A missing product counts as one without individual cardio, so the cabinet can still be
    // created.
    s->FHasReverseMounting = aProtoSpeaker != nullptr && aProtoSpeaker->Has_IndividualCardio();
    s->Set_IndividualCardio(aIndividualCardioType);
    s->Set_XPR(aXPRIndex);
    return s;
}

std::unique_ptr<TKPDrawGL_SingleSpeaker> TKPDrawGL_SingleSpeaker::Create_Wxm(
    TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, int32_t aDirIndex, TKPVertTypes aVertMountingType,
    bool aShowTopMarker, TCombiArrayTypes aCombiArrayType, TKPAxialRotTypes aAxialRotType, TKPSetup* aSetup)
{
    std::unique_ptr<TKPDrawGL_SingleSpeaker> s(new TKPDrawGL_SingleSpeaker(
        aHostingBaseItem, aProtoSpeaker, aSetup, aShowTopMarker, aCombiArrayType, aAxialRotType, aDirIndex));
    // Survives Calc_Vertices for a csp_Wxm product, whose kind sets no mounting of its own, unless
    // a combined array overrides it.
    s->FVertMountingType = aVertMountingType;
    return s;
}

std::unique_ptr<TKPDrawGL_SingleSpeaker> TKPDrawGL_SingleSpeaker::Create_Coverage(
    TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, int32_t aDirIndex, TKPUserRadDirTypes aUserRadDirType,
    const TKPCoverageParamRec& aProtoCoverageParam, bool aShowTopMarker, bool aShowRadCone,
    TCombiArrayTypes aCombiArrayType, TKPAxialRotTypes aAxialRotType, TKPSetup* aSetup)
{
    std::unique_ptr<TKPDrawGL_SingleSpeaker> s(new TKPDrawGL_SingleSpeaker(
        aHostingBaseItem, aProtoSpeaker, aSetup, aShowTopMarker, aCombiArrayType, aAxialRotType, aDirIndex));
    s->FUserRadDirType = aUserRadDirType;
    // Runs before Calc_Vertices, which works because the cone needs the product's data but no
    // cabinet corners.
    if (aShowRadCone) s->Setup_RadCone(aProtoCoverageParam);
    return s;
}

std::unique_ptr<TKPDrawGL_SingleSpeaker> TKPDrawGL_SingleSpeaker::Create_K210(
    TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, int32_t aCoverageAngleIndex,
    const TKPCoverageParamRec& aProtoCoverageParam, bool aShowTopMarker, bool aShowRadCone,
    TCombiArrayTypes aCombiArrayType, TKPSetup* aSetup)
{
    // The coverage index takes the place of the direction index, and gax_None makes Setup_RadCone
    // apply the transfer rig angle with its own sign.
    std::unique_ptr<TKPDrawGL_SingleSpeaker> s(new TKPDrawGL_SingleSpeaker(
        aHostingBaseItem, aProtoSpeaker, aSetup, aShowTopMarker, aCombiArrayType, gax_None, aCoverageAngleIndex));
    if (aShowRadCone) s->Setup_RadCone(aProtoCoverageParam);
    return s;
}

double TKPDrawGL_SingleSpeaker::HornElevation() const
{
    // In degrees; 0 without a product, which lets Setup_RadCone run on a cabinet that has none.
    return FProtoSpeaker ? FProtoSpeaker->GetSphereHornPos().theta : 0;
}

void TKPDrawGL_SingleSpeaker::Calc_Vertices()
{
    if (FProtoSpeaker == nullptr) return;
    const TKPSingleSpeakerTypes kind = FProtoSpeaker->FSingleSpeakerType;
    // The place in a combined array outranks the kind of product: flown cabinets hang from the
    // top, stacked ones stand on the bottom. Otherwise the kind decides, and the kinds not listed
    // keep the mounting given at creation.
    if (FCombiArrayType == cat_FlownCombi) {
        FVertMountingType = kdm_Top;
    } else if (FCombiArrayType == cat_StackedCombi) {
        FVertMountingType = kdm_Bottom;
    } else {
        switch (kind) {
        case csp_Kd:
        case csp_Coax:
        case csp_NFB:
        case csp_Circular: FVertMountingType = kdm_Center; break;
        case csp_Coverage:
        case csp_K210:
        case csp_V218: FVertMountingType = kdm_Bottom; break;
        default: break;
        }
    }
    const T3DimRec dim = FProtoSpeaker->GetCabinetDim(false);
    // Anchor and shift are a pair, so that case and box coincide. For a height of 0.6 the bottom
    // mounting uses anchor 5 and shift 0, the top one anchor 3 and -0.6, the centre one anchor 4
    // and -0.3.
    int32_t anchor = 5;
    double zoff = 0;
    if (FVertMountingType == kdm_Top) {
        anchor = 3;
        zoff = -dim.H;
    } else if (FVertMountingType == kdm_Center) {
        anchor = 4;
        zoff = -dim.H / 2;
    }
    CabinetBoxVertices(dim, FProtoSpeaker->FCabinet.Angles, anchor, FVertices);
    AlignBoxFrontToZero(FVertices);
    Setup_CaseVertices(0, zoff, false, false);
    CabinetBoxAnchorPoint(0, FVertices, FRadPointBase);
    // The anchor point of the box is only the start; the product's sphere origin and its radiation
    // offset are added to it. This has to be complete before the last branch below, which uses it
    // as the sole radiation point.
    FRadPointBase = Add3Vector(Add3Vector(FRadPointBase, FProtoSpeaker->GetSphereOrigin()),
                               FProtoSpeaker->Get_RadPointOffset());
    const double apertureH = FProtoSpeaker->GetAperture().H;
    // Only the csp_K210 branch fills the directions, so without this a repeated call could keep
    // stale ones.
    FRadDirs.clear();
    // Tested before the kind, so a full-range line-array cabinet used singly gets its row of
    // points whatever its kind. Line-array basses and subs fall through to the branches below.
    if (FProtoSpeaker->IsLynArraySpeaker() && !FProtoSpeaker->IsLynSpeakerBassOrSub()) {
        CabinetRadPoints(FProtoSpeaker->GetRadAngles().Theta, apertureH, dim.H, Get_SamplingFactor(), 5, FRadPoints);
    } else if (kind == csp_Wxm) {
        WxmRadPoints(FProtoSpeaker->FSpeakerTypeParam, anchor, FRadPoints);
    } else if (kind == csp_K210) {
        CurvedSourceRadPoints(FDirIndex != 0 ? 1 : 0, anchor, FRadPoints, FRadDirs);
    } else if (kind == csp_V218) {
        CabinetRadPoints(0, apertureH, dim.H, Get_SamplingFactor(), anchor, FRadPoints);
    } else {
        FRadPoints.assign(1, FRadPointBase);
    }
    TKPDrawSpeakerBase::Calc_Vertices();
    // The axis and its top and bottom limits are tilted by the same angle, which keeps the opening
    // between them. The radiation points themselves are not tilted.
    double s, c;
    SinCosDeg(HornElevation(), s, c);
    RotTri_YAxis(s, c, FRadNormal);
    RotVec_YAxis(s, c, FRadNormalTop);
    RotVec_YAxis(s, c, FRadNormalBottom);
}

void TKPDrawGL_SingleSpeaker::Turn_ByRadiationType(TKPRadiationTypes aRadiationType)
{
    const double b = RadiationTypeAngle(aRadiationType);
    // Fetched before the early return, because Calc_Translate needs the corner pair for kprad_Omni
    // too.
    Get_RotationCornerIndices(b, true, false, false, FTranslateVertices);
    if (aRadiationType == kprad_Omni) return;
    double s, c;
    SinCosDeg(b, s, c);
    RotBoxAboutCenter(s, c, FVertices);
    // A turn about the centre shifts the front of a box that is not square: with a depth of 0.4
    // and a width of 0.6, a quarter turn changes the half extent in x from 0.2 to 0.3 and leaves
    // the front 0.1 off zero. The case edges need the same correction to stay on the box.
    AlignBoxFrontToZero(FVertices);
    RotPointsAboutCenter(s, c, FCaseEdgeVertices);
    AlignPointsFrontToZero(FCaseEdgeVertices);
    CaseFaces_RotAboutCenter(FCaseFaces, s, c, 2);
}

void TKPDrawGL_SingleSpeaker::Calc_Rotate_Axial(double aRotCabinet, double aRotHorn, bool aOnlyCab, bool aOnlyHorn)
{
    TKPDrawSpeakerBase::Calc_Rotate_Axial(aRotCabinet, aRotHorn, aOnlyCab, aOnlyHorn);
    // The cone, flange and slit follow only when cabinet and horn turn as one; with either flag
    // set they keep their orientation.
    if (aOnlyCab || aOnlyHorn || aRotCabinet == 0) return;
    double s, c;
    SinCosDeg(aRotCabinet, s, c);
    RotVecArray_XAxis(s, c, FDrawRadCone);
    RotVecArray_XAxis(s, c, FDrawFlange);
    RotVecArray_XAxis(s, c, FDrawSlit);
}

T3Vector TKPDrawGL_SingleSpeaker::Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType,
                                                 const T3Vector& aRefPoint)
{
    // The base moves the corners first, so the midpoint returned is that of the moved cabinet. The
    // pair was chosen in Turn_ByRadiationType to suit the side that now faces forward.
    TKPDrawSpeakerBase::Calc_Translate(aIndex, aDirType, aRefPoint);
    return Mid3Vector(FVertices[FTranslateVertices.V1], FVertices[FTranslateVertices.V2]);
}

void TKPDrawGL_SingleSpeaker::Setup_RadCone(const TKPCoverageParamRec& aProtoCoverageParam)
{
    // Remembered for GLDraw_Speaker, which picks the drawing routine by it. The three lists are
    // emptied so that a second call with other parameters leaves no flange or slit behind.
    FDrawType = aProtoCoverageParam.DrawType;
    FDrawRadCone.clear();
    FDrawFlange.clear();
    FDrawSlit.clear();
    // The round form takes its tilt while it is built: a horn elevation of 10 degrees and a
    // coverage angle of 5 give 15. It returns here because flange, slit and the turns below belong
    // to the horn form.
    if (FDrawType == cov_Coverage) {
        RadConeVertices_Round(1.0, HornElevation() + aProtoCoverageParam.Angle, aProtoCoverageParam.TransferAngles,
                              FDrawRadCone);
        return;
    }
    T2Vector first, second;
    int32_t kind = 0;
    double turn = 0;
    // Returns the two outlines for the horn, plus the kind and turn that only the slit uses.
    CoverageShape(aProtoCoverageParam.TransferAngles, first, second, kind, turn);
    // The sizes are written in SI units, here 1 m, and converted to the length unit in use.
    RadConeVertices_Horn(LengthFromSI(1), 0, first, second, FDrawRadCone);
    if (aProtoCoverageParam.HasFlange)
        FlangeVertices(LengthFromSI(0.1), LengthFromSI(0.04), LengthFromSI(0.05), FDrawFlange);
    if (aProtoCoverageParam.HasSlit) SlitVertices(LengthFromSI(0.07), LengthFromSI(0.05), kind, turn, FDrawSlit);
    double s, c;
    // The tilt about y must come before the turn about z. With 10 degrees of tilt and a quarter
    // turn, the cone points sideways and is still tilted by 10; in the reverse order its axis
    // would already lie along y, and the tilt would merely roll it.
    if (aProtoCoverageParam.Angle != 0) {
        SinCosDeg(aProtoCoverageParam.Angle, s, c);
        RotVecArray_YAxis(s, c, FDrawRadCone);
        RotVecArray_YAxis(s, c, FDrawFlange);
        RotVecArray_YAxis(s, c, FDrawSlit);
    }
    if (aProtoCoverageParam.TransferRigAngle != 0) {
        // A transfer rig angle of 30 is applied as 30 for gax_None and gax_90 and as -30 for the
        // other axial rotations.
        const double a = FAxialRotType == gax_None || FAxialRotType == gax_90 ? aProtoCoverageParam.TransferRigAngle
                                                                              : -aProtoCoverageParam.TransferRigAngle;
        SinCosDeg(a, s, c);
        RotVecArray_ZAxis(s, c, FDrawRadCone);
        RotVecArray_ZAxis(s, c, FDrawFlange);
        RotVecArray_ZAxis(s, c, FDrawSlit);
    }
}

void TKPDrawGL_SingleSpeaker::GLDraw_Speaker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                                             bool aClusterMute, bool aSimple) const
{
    // The cabinet goes into the list first, so that the translucent cone is blended over it. A
    // draw type other than the two below adds nothing.
    TKPDrawSpeakerBase::GLDraw_Speaker(aList, aGLFontList, aShowSet, aClusterMute, aSimple);
    if (FDrawType == cov_Coverage) GLDraw_Coverage(aList);
    else if (FDrawType == cov_Cone) GLDraw_Cone(aList);
}

void TKPDrawGL_SingleSpeaker::GLDraw_Coverage(TGLDrawList& aList) const
{
    const size_t n = FDrawRadCone.size();
    if (n == 0) return;
    const T3Vector b = Get_RadPointBase();
    // The list holds two outlines of equal length, one after the other. With 38 points h is 18:
    // the first runs from 0 to 18, the second from 19 to 37. The empty list has already returned,
    // so n - 1 cannot wrap around.
    const size_t h = (n - 1) / 2;
    const T3Vector grey = ColorTo3Vector(0x808080);
    // Draws the points aFrom to aTo, both included and cut off at the end of the list. With
    // aWithBase the radiation base point comes first and becomes the common apex of a triangle
    // fan.
    const auto strip = [&](TGLPrimitiveTypes aType, size_t aFrom, size_t aTo, bool aWithBase) {
        aList.Begin(aType);
        if (aWithBase) aList.Vertex(b);
        for (size_t k = aFrom; k <= aTo && k < n; ++k) aList.Vertex(Add3Vector(b, FDrawRadCone[k]));
        aList.End();
    };
    aList.Enable(glc_PolygonOffsetFill);
    aList.PolygonMode(glf_FrontAndBack, glm_Line);
    aList.Color(grey, 1);
    aList.LineWidth(2.0);
    strip(glp_LineStrip, 0, h, false);
    strip(glp_LineStrip, h + 1, n - 1, false);
    // Needed before the fans, which would otherwise appear as wire outlines; it also leaves the
    // fill mode set for whatever is drawn next.
    aList.PolygonMode(glf_FrontAndBack, glm_Fill);
    aList.Color(grey, 0.3);
    strip(glp_TriangleFan, 0, h, true);
    strip(glp_TriangleFan, h + 1, n - 1, true);
    aList.Disable(glc_PolygonOffsetFill);
}

void TKPDrawGL_SingleSpeaker::GLDraw_Cone(TGLDrawList& aList) const
{
    const size_t n = FDrawRadCone.size();
    if (n == 0) return;
    const T3Vector b = Get_RadPointBase();
    // Point 0 is the apex and the rest is the rim in four equal runs. With 41 points q is 10, and
    // the quarters cover 1 to 10, 11 to 20, 21 to 30 and 31 to 40. The number of rim points should
    // be a multiple of four, as a remainder is not drawn.
    const size_t q = (n - 1) / 4;
    // Each quarter is one polygon from the apex over its rim points. A draw
    // list holds one colour per primitive, so the fade from the apex to the
    // rim is drawn as a translucent fill under an opaque outline.
    const auto quarters = [&](double aOpacity) {
        aList.Color(ConeColor, aOpacity);
        for (size_t k = 0; k < 4; ++k) {
            aList.Begin(glp_Polygon);
            aList.Vertex(Add3Vector(b, FDrawRadCone[0]));
            for (size_t i = k * q + 1; i <= (k + 1) * q && i < n; ++i) aList.Vertex(Add3Vector(b, FDrawRadCone[i]));
            aList.End();
        }
    };
    aList.Enable(glc_PolygonOffsetFill);
    aList.PolygonMode(glf_FrontAndBack, glm_Line);
    aList.LineWidth(1.0);
    quarters(1);
    // The two rings are drawn only as a pair; a cone that has just one of them shows neither.
    if (!FDrawFlange.empty() && !FDrawSlit.empty()) {
        aList.LineWidth(2.0);
        aList.Color(ColorTo3Vector(0x0000FF), 1);
        for (const T3VectorVector* ring : {&FDrawFlange, &FDrawSlit}) {
            aList.Begin(glp_Polygon);
            for (const T3Vector& p : *ring) aList.Vertex(Add3Vector(b, p));
            aList.End();
        }
    }
    // Back to filled polygons for the second pass over the same quarters; in line mode it would
    // only repeat the outline.
    aList.PolygonMode(glf_FrontAndBack, glm_Fill);
    quarters(ConeFillOpacity);
    aList.Disable(glc_PolygonOffsetFill);
}

// ================================================================ TKPDrawGL_SingleSpeakerArray

TKPDrawGL_SingleSpeakerArray::TKPDrawGL_SingleSpeakerArray(TObject* aHostingBaseItem)
    : TKPDrawGL_ArrayBase(aHostingBaseItem)
{
}

void TKPDrawGL_SingleSpeakerArray::Place(std::unique_ptr<TKPDrawGL_SingleSpeaker> aSpeaker,
                                         TKPRadiationTypes aRadiationType)
{
    // The array holds a single cabinet, so an earlier one is dropped first. The plain pointer is
    // taken before the move because aSpeaker is null afterwards, while the array now owns the
    // cabinet.
    Clear();
    TKPDrawGL_SingleSpeaker* s = aSpeaker.get();
    Add_DrawSpeaker(std::move(aSpeaker));
    s->Calc_Vertices();
    // Both angles are 0 because the cabinet is not yet turned at this point; its tilt and
    // horizontal turn follow below.
    s->Setup_RadCovAngles(true, 0, 0);
    s->Calc_ReverseMounted();
    // Belongs before the other rotations: turning about the centre and pulling the front back to x
    // = 0 makes sense only while the cabinet is upright and faces along x.
    s->Turn_ByRadiationType(aRadiationType);
    double rotCab = 0, rotHorn = 0;
    bool onlyCab = false, onlyHorn = false;
    Get_AxialRotation(rotCab, rotHorn, onlyCab, onlyHorn);
    // The axial turn is about x, which is the cabinet's own axis only until it is tilted. Hence
    // the order axial, vertical, horizontal; swapping them would give another final direction.
    s->Calc_Rotate_Axial(rotCab, rotHorn, onlyCab, onlyHorn);
    const TAnglesRec A = Get_Position().A;
    s->Calc_Rotate_Vert(A.a);
    s->Calc_Rotate_Horiz(A.b);
}

void TKPDrawGL_SingleSpeakerArray::Setup_Simple(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aXPRIndex,
                                                int32_t aDirIndex, TKPIndividualCardioTypes aIndividualCardioType,
                                                TKPRadiationTypes aRadiationType, TKPUserRadDirTypes aUserRadDirType,
                                                bool aShowTopMarker, TCombiArrayTypes aCombiArrayType,
                                                TKPAxialRotTypes aAxialRotType, TKPSetup* aSetup)
{
    Place(TKPDrawGL_SingleSpeaker::Create_Simple(FHostingBaseItem, aPrototypeSpeaker, aXPRIndex, aDirIndex,
                                                 aIndividualCardioType, aUserRadDirType, aShowTopMarker,
                                                 aCombiArrayType, aAxialRotType, aSetup),
          aRadiationType);
}

void TKPDrawGL_SingleSpeakerArray::Setup_Wxm(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aDirIndex,
                                             TKPVertTypes aVertMountingType, bool aShowTopMarker,
                                             TCombiArrayTypes aCombiArrayType, TKPAxialRotTypes aAxialRotType,
                                             TKPSetup* aSetup)
{
    // kprad_Omni leaves the box unturned but still lets Place set the corners for Calc_Translate.
    Place(TKPDrawGL_SingleSpeaker::Create_Wxm(FHostingBaseItem, aPrototypeSpeaker, aDirIndex, aVertMountingType,
                                              aShowTopMarker, aCombiArrayType, aAxialRotType, aSetup),
          kprad_Omni);
}

void TKPDrawGL_SingleSpeakerArray::Setup_Coverage(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aDirIndex,
                                                  TKPRadiationTypes aRadiationType, TKPUserRadDirTypes aUserRadDirType,
                                                  const TKPCoverageParamRec& aProtoCoverageParam, bool aShowTopMarker,
                                                  bool aShowRadCone, TCombiArrayTypes aCombiArrayType,
                                                  TKPAxialRotTypes aAxialRotType, TKPSetup* aSetup)
{
    Place(TKPDrawGL_SingleSpeaker::Create_Coverage(FHostingBaseItem, aPrototypeSpeaker, aDirIndex, aUserRadDirType,
                                                   aProtoCoverageParam, aShowTopMarker, aShowRadCone,
                                                   aCombiArrayType, aAxialRotType, aSetup),
          aRadiationType);
}

void TKPDrawGL_SingleSpeakerArray::Setup_K210(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aDirIndex,
                                              const TKPCoverageParamRec& aProtoCoverageParam, bool aShowTopMarker,
                                              bool aShowRadCone, TCombiArrayTypes aCombiArrayType, TKPSetup* aSetup)
{
    // As with Setup_Wxm, no turn by radiation type takes place; aDirIndex arrives in Create_K210
    // as the coverage index.
    Place(TKPDrawGL_SingleSpeaker::Create_K210(FHostingBaseItem, aPrototypeSpeaker, aDirIndex, aProtoCoverageParam,
                                               aShowTopMarker, aShowRadCone, aCombiArrayType, aSetup),
          kprad_Omni);
}

TKPDrawGL_SingleSpeaker* TKPDrawGL_SingleSpeakerArray::Get_Speaker() const
{
    // The unchecked cast relies on the cabinet having been added through Place, which accepts no
    // other type. A null pointer stays null.
    return static_cast<TKPDrawGL_SingleSpeaker*>(Get_TopSpeaker());
}

void TKPDrawGL_SingleSpeakerArray::Get_LaserRay(TRayRec& aRay) const
{
    // Gives the ray a value for an array that holds no cabinet yet.
    TKPDrawElement::Get_LaserRay(aRay);
    if (const TKPDrawSpeakerBase* s = Get_TopSpeaker()) s->Get_RadRay(aRay);
}

bool TKPDrawGL_SingleSpeakerArray::Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT,
                                                      T3Vector& aNVB) const
{
    TKPDrawElement::Get_RadVectorsVert(aP0T, aP0B, aNVT, aNVB);
    const TKPDrawSpeakerBase* s = Get_TopSpeaker();
    if (s == nullptr) return false;
    // With one cabinet the top and bottom rays share their start and differ only in direction.
    // Without one, the base's vectors remain and the result is false.
    aP0T = aP0B = s->Get_RadPointBase();
    aNVT = s->Get_RadNormalTop();
    aNVB = s->Get_RadNormalBottom();
    return true;
}
