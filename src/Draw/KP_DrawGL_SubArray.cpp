/*
 * Places subwoofer cabinets for two arrangements, a stacked, flown or horizontal sub array and a
 * small cardioid group, and answers the laser ray for both, plus coverage and rigging queries for
 * the array. Each Setup builds one cabinet at a time at the origin, hands it to the base class
 * list, shapes, mirrors and moves it, and finally turns all cabinets by the system's angles. In
 * the array each cabinet's translation returns the reference point of the next one, so cabinets
 * must be built in order. In the cardioid group each cabinet carries its own lateral position.
 */
#include "KP_DrawGL_SubArray.h"

#include "KP_CaseData.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "Platform/Exception.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {


} // namespace

TKPDrawSubArraySystemQuery::~TKPDrawSubArraySystemQuery() = default;

// ================================================================ TKPDrawGL_LynArray_Subs_Speaker

TKPDrawGL_LynArray_Subs_Speaker::TKPDrawGL_LynArray_Subs_Speaker(
    TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, TLynSubArrayTypes aSubArrayType,
    double aSamplingDistance, TKPIndividualCardioTypes aICT, int32_t aIndex, int32_t aStackedRow, bool aShowNumbers,
    bool aHasIndivCardio, TKPSetup* aSetup)
    : TKPDrawSpeakerBase(aHostingBaseItem, aProtoSpeaker, aSetup), FIndex(aIndex), FStackedRow(aStackedRow),
      FShowNumbers(aShowNumbers), FSubArrayType(aSubArrayType), FSamplingDistance(aSamplingDistance)
{
    // These two members belong to the base class, so they are set in the body. Both matter
    // together: a cabinet counts as reverse mounted only with the flag set and the type inc_BA.
    FIndividualCardioType = aICT;
    FHasReverseMounting = aHasIndivCardio;
}

// Fills the box and the radiation base point first, because the base class derives axes, side view
// and top marker from them. Without a product nothing is built.
void TKPDrawGL_LynArray_Subs_Speaker::Calc_Vertices()
{
    if (FProtoSpeaker == nullptr) return;
    const T3DimRec dim = FProtoSpeaker->GetCabinetDim(false);
    int32_t anchor = 5, radKind = 0;
    double zoff = 0;
    if (FSubArrayType == hwst_VertFlown) {
        anchor = 3;
        zoff = -dim.H;
    } else if (FSubArrayType == hwst_HorizStacked) {
        anchor = 0;
        radKind = 1;
    }
    CabinetBoxVertices(dim, FProtoSpeaker->FCabinet.Angles, anchor, FVertices);
    AlignBoxFrontToZero(FVertices);
    // The case shape is copied from the product with an offset of its own, so for a flown array it
    // is lowered by one cabinet height separately from the box.
    Setup_CaseVertices(0, zoff, false, false);
    CabinetBoxAnchorPoint(radKind, FVertices, FRadPointBase);
    FRadPoints.clear();
    TKPDrawSpeakerBase::Calc_Vertices();
}

// Turns only the box and the case shape about their centre. The radiation base point, axes, top
// marker and side view keep what Calc_Vertices gave them.
void TKPDrawGL_LynArray_Subs_Speaker::Turn_Sub(double aAngle)
{
    // Must run before the early return: Calc_Translate reads these two corner indices even for an
    // unturned cabinet. The mirroring comes later in Setup, so the reverse mounting is passed in
    // here.
    Get_RotationCornerIndices(aAngle, FSubArrayType == hwst_VertFlown, FSubArrayType == hwst_HorizStacked,
                              IsReverseMounted(), FTranslateVertices);
    if (aAngle == 0) return;
    double s, c;
    SinCosDeg(aAngle, s, c);
    RotBoxAboutCenter(s, c, FVertices);
    // Turning about the centre moves the front of the box away from zero, so it is aligned again.
    // The case faces get their own alignment in AlignCaseFaces.
    AlignBoxFrontToZero(FVertices);
    RotPointsAboutCenter(s, c, FCaseEdgeVertices);
    CaseFaces_RotAboutCenter(FCaseFaces, s, c, 2);
}

void TKPDrawGL_LynArray_Subs_Speaker::AlignCaseFaces()
{
    // Tests whether the array allows reverse mounting, not whether this cabinet is reversed, so
    // front-facing cabinets of such an array are left out as well.
    if (!Has_ReverseMounting()) CaseFaces_AlignFront(FCaseFaces);
}

T3Vector TKPDrawGL_LynArray_Subs_Speaker::Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType,
                                                         const T3Vector& aRefPoint)
{
    // The move comes first so that the midpoint below is taken from corners already in place. The
    // null vector returned by the base class is dropped, as this kind returns the next cabinet's
    // reference point.
    TKPDrawSpeakerBase::Calc_Translate(aIndex, aDirType, aRefPoint);
    const T3Vector m = Mid3Vector(FVertices[FTranslateVertices.V1], FVertices[FTranslateVertices.V2]);
    return SubArrayAnchorPos(aDirType, aRefPoint, m, FSamplingDistance);
}

double TKPDrawGL_LynArray_Subs_Speaker::Get_NextRowHeight(int32_t aRow) const
{
    const double h = FProtoSpeaker ? FProtoSpeaker->GetCabinetDim(false).H : 0;
    if (FSubArrayType == hwst_VertFlown) return -h;
    // An absolute height above the first row, not a step, since Setup assigns the result instead
    // of adding it. With h = 0.5, row 0 gives 0.5 for row 1, and row 1 gives 1.0 for row 2.
    if (FSubArrayType == hwst_HorizStacked) return (aRow + 1) * h;
    return 0;
}

// Adds the system's steering angle to the cabinet axis. A host that does not offer the steering
// query leaves the axis unchanged.
T3Vector TKPDrawGL_LynArray_Subs_Speaker::Get_RadPointDir() const
{
    T3Vector d = TKPDrawSpeakerBase::Get_RadPointDir();
    const auto* sys = dynamic_cast<const TKPDrawSubArraySystemQuery*>(Get_HostingBaseItem());
    if (sys == nullptr) return d;
    const double b = Get_Position().A.b;
    double s, c;
    // The horizontal rotation is undone before the tilt and restored after it, because the tilt is
    // about the fixed y axis. With b = 90 the front lies along y, and a direct tilt would not
    // change it at all.
    SinCosDeg(-b, s, c);
    RotVec_ZAxis(s, c, d);
    SinCosDeg(sys->Calc_SteeringAngle(), s, c);
    RotVec_YAxis(s, c, d);
    SinCosDeg(b, s, c);
    RotVec_ZAxis(s, c, d);
    return d;
}

void TKPDrawGL_LynArray_Subs_Speaker::GLDraw_Speaker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                                                     bool aClusterMute, bool aSimple) const
{
    TKPDrawSpeakerBase::GLDraw_Speaker(aList, aGLFontList, aShowSet, aClusterMute, aSimple);
    if (!FShowNumbers) return;
    const T3Vector p = Get_RadPointBase();
    const T3Vector n = FRadNormal.P1;
    aList.Color({0.7, 0.7, 0.7}, 1);
    // The number is the position within a row, counted from 1, so it repeats in every stacked row.
    // Number and line follow the cabinet's own axis, without the steering angle.
    aList.Text(AddScaled3Vector(p, 1.0, n), aGLFontList, QString::number(FIndex + 1));
    aList.LineWidth(1.0);
    aList.Color({0.85, 0.85, 0.85}, 1);
    aList.Begin(glp_Lines);
    aList.Vertex(AddScaled3Vector(p, 0.1, n));
    aList.Vertex(AddScaled3Vector(p, 0.6, n));
    aList.End();
}

// ================================================================ TKPDrawGL_LynArray_Subs

TKPDrawGL_LynArray_Subs::TKPDrawGL_LynArray_Subs(TObject* aHostingBaseItem) : TKPDrawGL_ArrayBase(aHostingBaseItem)
{
}

TKPDrawGL_LynArray_Subs_Speaker* TKPDrawGL_LynArray_Subs::Get_Sub(int32_t aIndex) const
{
    return dynamic_cast<TKPDrawGL_LynArray_Subs_Speaker*>(Get_DrawSpeaker(aIndex));
}

void TKPDrawGL_LynArray_Subs::Setup(TKPProtoLynArray* aPrototypeArray, TKPProtoSpeaker* aPrototypeSpeaker,
                                    int32_t aNumSpeakers, int32_t aNumStacked, double aHorizAngleOffset,
                                    double aHorizPosOffset, double aSamplingDistance,
                                    const TKPIndividualCardioTypeMatrix& aIndividualCardioTypes, bool aHasIndivCardio,
                                    bool aShowNumbers, TKPSetup* aSetup)
{
    Clear();
    FHorizPosOffset = aHorizPosOffset;
    FNumStacked = std::max(aNumStacked, 1);
    if (aPrototypeArray && aPrototypeArray->IsLynArrayFlownVert()) FSubArrayType = hwst_VertFlown;
    else if (aPrototypeArray && aPrototypeArray->IsLynArrayHoriz()) FSubArrayType = hwst_HorizStacked;
    else FSubArrayType = hwst_VertStacked;
    // The cast relies on SubsKindFactor returning values that match the translate direction
    // enumeration; a change to either must keep them in step.
    const auto d = static_cast<TKPTranslateDirTypes>(SubsKindFactor(FSubArrayType));
    const int32_t n = std::max(aNumSpeakers, 0);

    TKPIndividualCardioTypes ict = inc_FR;
    FHasICTMat = false;
    if (!aIndividualCardioTypes.empty()) {
        const auto& row0 = aIndividualCardioTypes.front();
        if (row0.empty()) throw ERangeError();
        // A first row with exactly one entry per cabinet makes this a full matrix; otherwise its
        // first entry applies to every cabinet. With n = 4, a row of 4 is read cabinet by cabinet
        // and a row of 1 sets all. With n = 1 a single entry counts as a matrix, so each stacked
        // row then needs its own.
        FHasICTMat = int32_t(row0.size()) == n;
        ict = row0.front();
        if (FHasICTMat) {
            // every stacked row needs its entries before anything is built
            if (int32_t(aIndividualCardioTypes.size()) < FNumStacked) throw ERangeError();
            for (int32_t i = 0; i < FNumStacked; ++i)
                if (int32_t(aIndividualCardioTypes[size_t(i)].size()) < n) throw ERangeError();
        }
    }

    double rowZ = 0;
    for (int32_t i = 0; i < FNumStacked; ++i) {
        // Each row starts again at the lateral offset and its own height; within the row the
        // reference point is passed on from cabinet to cabinet.
        T3Vector ref{0, FHorizPosOffset, rowZ};
        TKPDrawGL_LynArray_Subs_Speaker* last = nullptr;
        for (int32_t j = 0; j < n; ++j) {
            if (FHasICTMat) ict = aIndividualCardioTypes[size_t(i)][size_t(j)];
            auto sub = std::make_unique<TKPDrawGL_LynArray_Subs_Speaker>(
                FHostingBaseItem, aPrototypeSpeaker, FSubArrayType, aSamplingDistance, ict, j, i, aShowNumbers,
                aHasIndivCardio, aSetup);
            // Taken before the move, which leaves sub empty. The list owns the cabinet from then
            // on.
            last = sub.get();
            Add_DrawSpeaker(std::move(sub));
            // The order is fixed: the box must exist before it is turned, turning selects the
            // corners used for translation, and mirroring happens while the cabinet still stands
            // at the origin.
            last->Calc_Vertices();
            last->Turn_Sub(aHorizAngleOffset);
            last->AlignCaseFaces();
            last->Calc_ReverseMounted();
            ref = last->Calc_Translate(j, d, ref);
        }
        // Without cabinets in the row there is no last one, and the height stays as it was.
        if (last) rowZ = last->Get_NextRowHeight(i);
    }
    // Turned only after all cabinets are placed, so the array moves as one rigid body about the
    // origin. Tilt comes before the horizontal turn, as it is about the fixed y axis.
    const TAnglesRec A = Get_Position().A;
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i) {
        TKPDrawSpeakerBase* s = FDrawSpeakers.Get(i);
        s->Calc_Rotate_Vert(A.a);
        s->Calc_Rotate_Horiz(A.b);
    }
}

void TKPDrawGL_LynArray_Subs::Get_LaserRay(TRayRec& aRay) const
{
    // What the base class puts into the ray stays as the answer for an empty array and for
    // hwst_HorizFlown, a kind Setup does not choose.
    TKPDrawElement::Get_LaserRay(aRay);
    const TKPDrawSpeakerBase* first = Get_TopSpeaker();
    const TKPDrawSpeakerBase* last = Get_LastSpeaker();
    if (first == nullptr) return;
    switch (FSubArrayType) {
    case hwst_VertFlown:
        aRay.P = Get_Position().P;
        aRay.N = first->Get_RadNormal().P1;
        break;
    case hwst_VertStacked:
        aRay.P = last->Get_TopPoint();
        aRay.N = last->Get_RadNormal().P1;
        break;
    case hwst_HorizStacked:
        aRay.P = Mid3Vector(last->Get_RadPointBase(), first->Get_RadPointBase());
        aRay.N = last->Get_RadNormal().P1;
        break;
    case hwst_HorizFlown: break;
    }
}

bool TKPDrawGL_LynArray_Subs::Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT,
                                                 T3Vector& aNVB) const
{
    // The base class sets the outputs first, and these values remain when the array is empty and
    // false is returned.
    TKPDrawElement::Get_RadVectorsVert(aP0T, aP0B, aNVT, aNVB);
    if (FDrawSpeakers.Count() == 0) return false;
    const TKPDrawSpeakerBase* first = Get_TopSpeaker();
    const TKPDrawSpeakerBase* last = Get_LastSpeaker();
    aP0T = first->Get_RadPointBase();
    aNVT = first->Get_RadNormalTop();
    aP0B = last->Get_RadPointBase();
    aNVB = last->Get_RadNormalBottom();
    return true;
}

void TKPDrawGL_LynArray_Subs::Get_RigAngles(TLynRigAngleArr& aRAs) const
{
    TKPDrawGL_ArrayBase::Get_RigAngles(aRAs);
    // Replaces the first entry after the base class has filled the array; the other entries stay
    // as the base class left them.
    aRAs[0] = Get_Position().A.a;
}

void TKPDrawGL_LynArray_Subs::NumNonReverseMountedSiblings(int32_t aIndex, int32_t& aNr,
                                                           THorizVertTypes& aHVType) const
{
    const TKPDrawSpeakerBase* s = Get_DrawSpeaker(aIndex);
    // A fixed 2 for a reverse-mounted cabinet, not a count of its real neighbours. An index
    // without a cabinet gives 0.
    aNr = s != nullptr && s->IsReverseMounted() ? 2 : 0;
    aHVType = hv_Horiz;
}

// ================================================================ TKPDrawGL_CardioSubSpeaker

TKPDrawGL_CardioSubSpeaker::TKPDrawGL_CardioSubSpeaker(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker,
                                                       TKPIndividualCardioTypes aCardioType, double aPosY,
                                                       TKPSetup* aSetup)
    : TKPDrawSpeakerBase(aHostingBaseItem, aProtoSpeaker, aSetup), FPosY(aPosY)
{
    FIndividualCardioType = aCardioType;
    // Always set here, so the cardioid type alone decides whether the cabinet is mirrored.
    FHasReverseMounting = true;
}

void TKPDrawGL_CardioSubSpeaker::Calc_Vertices()
{
    if (FProtoSpeaker == nullptr) return;
    CabinetBoxVertices(FProtoSpeaker->GetCabinetDim(false), FProtoSpeaker->FCabinet.Angles, 5, FVertices);
    AlignBoxFrontToZero(FVertices);
    Setup_CaseVertices(0, 0, false, false);
    CabinetBoxAnchorPoint(0, FVertices, FRadPointBase);
    TKPDrawSpeakerBase::Calc_Vertices();
}

// Ignores the reference point and moves the cabinet to its own lateral position. The result is
// that same position, not a place for the next cabinet.
T3Vector TKPDrawGL_CardioSubSpeaker::Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType, const T3Vector&)
{
    const T3Vector d{0, FPosY, 0};
    TKPDrawSpeakerBase::Calc_Translate(aIndex, aDirType, d);
    return d;
}

// ================================================================ TKPDrawGL_CardioSub

TKPDrawGL_CardioSub::TKPDrawGL_CardioSub(TObject* aHostingBaseItem) : TKPDrawGL_ArrayBase(aHostingBaseItem) {}

void TKPDrawGL_CardioSub::Setup(TKPProtoCardioSub* aPrototype, TCardioSubTypes aCardioSubType, TKPSetup* aSetup)
{
    Clear();
    FCardioSubType = aCardioSubType;
    TKPProtoSpeaker* proto = aPrototype ? aPrototype->FProtoSpeaker : nullptr;
    const double w = proto ? proto->Get_Width() : 0;
    // Spacing follows the cabinet width. For w = 1, g is 0.02: a pair sits at 0.52 and -0.52,
    // leaving a gap of 0.04, while three sit at 1.02, 0 and -1.02 with gaps of 0.02. Without a
    // product all positions are 0.
    const double g = 0.02 * w, half = w / 2 + g, full = w + g;
    struct TSub
    {
        TKPIndividualCardioTypes Type;
        double PosY;
    };
    std::vector<TSub> subs;
    // Get_LaserRay depends on this order: it takes the front-facing cabinet of a pair by index and
    // expects the middle one of three at index 1.
    switch (aCardioSubType) {
    case cst_Omni1: subs = {{inc_FR, 0}}; break;
    case cst_Cardio2_SBSR: subs = {{inc_FR, half}, {inc_BA, -half}}; break;
    case cst_Cardio2_SBSL: subs = {{inc_BA, half}, {inc_FR, -half}}; break;
    case cst_Cardio3: subs = {{inc_FR, full}, {inc_BA, 0}, {inc_FR, -full}}; break;
    }
    for (size_t i = 0; i < subs.size(); ++i) {
        auto sub = std::make_unique<TKPDrawGL_CardioSubSpeaker>(FHostingBaseItem, proto, subs[i].Type, subs[i].PosY,
                                                                aSetup);
        TKPDrawSpeakerBase* s = sub.get();
        Add_DrawSpeaker(std::move(sub));
        s->Calc_Vertices();
        s->Calc_ReverseMounted();
        s->Calc_Translate(int32_t(i), kptd_Horiz, {});
    }
    const TAnglesRec A = Get_Position().A;
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i) {
        FDrawSpeakers.Get(i)->Calc_Rotate_Vert(A.a);
        FDrawSpeakers.Get(i)->Calc_Rotate_Horiz(A.b);
    }
}

void TKPDrawGL_CardioSub::Get_LaserRay(TRayRec& aRay) const
{
    TKPDrawElement::Get_LaserRay(aRay);
    const TKPDrawSpeakerBase* s0 = Get_DrawSpeaker(0);
    const TKPDrawSpeakerBase* s1 = Get_DrawSpeaker(1);
    if (s0 == nullptr) return;
    switch (FCardioSubType) {
    case cst_Omni1:
        aRay.P = s0->Get_RadPointBase();
        aRay.N = s0->Get_RadNormal().P1;
        break;
    case cst_Cardio2_SBSR:
    case cst_Cardio2_SBSL:
        if (s1 == nullptr) return;
        aRay.P = Mid3Vector(s0->Get_RadPointBase(), s1->Get_RadPointBase());
        // The direction comes from the inc_FR cabinet, which is the first for SBSR and the second
        // for SBSL; the other one is mirrored front to back.
        aRay.N = (FCardioSubType == cst_Cardio2_SBSR ? s0 : s1)->Get_RadNormal().P1;
        break;
    case cst_Cardio3:
        if (s1 == nullptr) return;
        // The ray starts at the middle cabinet but takes its direction from an outer one, because
        // the middle one is reverse mounted.
        aRay.P = s1->Get_RadPointBase();
        aRay.N = s0->Get_RadNormal().P1;
        break;
    }
}
