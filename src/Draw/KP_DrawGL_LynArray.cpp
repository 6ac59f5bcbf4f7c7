/*
 * Turns the joints of a line array into a chain of placed cabinets and answers questions about the
 * result. Setup_FromSystem reads the system, sends the joints through LynArray_RigChain and builds
 * one cabinet per joint, then runs Calc_Vertices and Setup_RadCovAngles. Calc_Vertices walks the
 * cabinets in index order, because the pivot returned by one is where the next is attached. The
 * laser ray and the radiation vectors are read from the placed cabinets, so they hold only after
 * that set-up.
 */
#include "KP_DrawGL_LynArray.h"

#include "KP_Prototype_Items.h"
#include "W_Math2.h"

#include <algorithm>
#include <memory>

// ================================================================ the rig chain

std::vector<TKPLynCabinetRigRec> LynArray_RigChain(bool aIsFlown, const std::vector<TKPLynRigJointRec>& aJoints)
{
    std::vector<TKPLynCabinetRigRec> res(aJoints.size());
    double accu = 0;
    // Flown joints of 2, 3 and 1 degrees accumulate to -2, -5 and -6, the same joints stacked to
    // 2, 5 and 6. RigAngle keeps the joint's own sign in both cases; just the sum and the offset
    // are flipped.
    for (size_t i = 0; i < aJoints.size(); ++i) {
        const TKPLynRigJointRec& j = aJoints[i];
        TKPLynCabinetRigRec& r = res[i];
        if (j.HasRig) {
            accu += aIsFlown ? -j.Angle : j.Angle;
            r.RigAngle = j.Angle;
            r.RigOffset = aIsFlown ? -j.Offset : j.Offset;
            r.RigAngleMode = j.AngleMode;
        }
        // Stays outside the test so that a joint without rig passes the tilt on: flown joints of
        // 2, none and 3 degrees give -2, -2 and -5.
        r.RigAngleAccu = accu;
    }
    return res;
}

TKPDrawLynArraySystemQuery::~TKPDrawLynArraySystemQuery() = default;

// ================================================================ TKPDrawGL_LynArray_Speaker

TKPDrawGL_LynArray_Speaker::TKPDrawGL_LynArray_Speaker(
    TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, double aRigAngle, double aRigAngleAccu,
    double aRigOffset, TKPUserRadDirTypes aUserRadDirType, bool aVertRefPointTop, bool aIsMute, int32_t aXPRIndex,
    int32_t aRigIndex, int32_t aRigAngleMode, TKPIndividualCardioTypes aIndividualCardioType, bool aHasIndivCardio,
    TKPSetup* aSetup)
    : TKPDrawSpeakerBase(aHostingBaseItem, aProtoSpeaker, aSetup), FRigAngleAccu(aRigAngleAccu),
      FRigIndex(aRigIndex), FRigAngleMode(aRigAngleMode), FRigAngle(aRigAngle), FRigOffset(aRigOffset),
      FVertRefPointTop(aVertRefPointTop)
{
    FXPRIndex = aXPRIndex;
    FIndividualCardioType = aIndividualCardioType;
    FHasReverseMounting = aHasIndivCardio;
    FIsItemMute = aIsMute;
    FUserRadDirType = aUserRadDirType;
    FTopMarker_Show = false;
}

double TKPDrawGL_LynArray_Speaker::Get_VertAngle() const { return Get_Position().A.a + FRigAngleAccu; }

void TKPDrawGL_LynArray_Speaker::Calc_Vertices()
{
    if (FProtoSpeaker == nullptr) return;
    const T3DimRec dim = FProtoSpeaker->GetCabinetDim(false);
    // The anchor and the case shift below must agree: anchor 3 goes with a case lowered by the
    // full height, anchor 5 with no shift. Changing one alone would part the case from its box.
    const int32_t anchor = FVertRefPointTop ? 3 : 5;
    CabinetBoxVertices(dim, FProtoSpeaker->FCabinet.Angles, anchor, FVertices);
    Setup_CaseVertices(0, FVertRefPointTop ? -dim.H : 0, FUserRadDirType == kpprd_Left, false);
    // Read from the finished box, so it has to follow CabinetBoxVertices.
    CabinetBoxAnchorPoint(0, FVertices, FRadPointBase);
    CabinetRadPoints(FProtoSpeaker->GetRadAngles().Theta, FProtoSpeaker->GetAperture().H, dim.H, Get_SamplingFactor(),
                     anchor, FRadPoints);
    TKPDrawSpeakerBase::Calc_Vertices();
}

T3Vector TKPDrawGL_LynArray_Speaker::Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType,
                                                    const T3Vector& aRefPoint)
{
    // The base moves the corners first; the edge returned below is therefore already in its final
    // height and can serve as the next pivot.
    TKPDrawSpeakerBase::Calc_Translate(aIndex, aDirType, aRefPoint);
    const bool rev = IsReverseMounted();
    TKPVertexTypes a, b;
    if (FVertRefPointTop) {
        a = rev ? ver_BackBottomRight : ver_FrontBottomRight;
        b = rev ? ver_BackBottomLeft : ver_FrontBottomLeft;
    } else {
        a = rev ? ver_BackTopRight : ver_FrontTopRight;
        b = rev ? ver_BackTopLeft : ver_FrontTopLeft;
    }
    return Mid3Vector(FVertices[a], FVertices[b]);
}

// ================================================================ TKPDrawGL_LynArray

TKPDrawGL_LynArray::TKPDrawGL_LynArray(TObject* aHostingBaseItem) : TKPDrawGL_ArrayBase(aHostingBaseItem) {}

TKPDrawGL_LynArray_Speaker* TKPDrawGL_LynArray::Get_LynSpeaker(int32_t aIndex) const
{
    // Yields null for a cabinet of another type as well, which is why the callers test the result.
    return dynamic_cast<TKPDrawGL_LynArray_Speaker*>(Get_DrawSpeaker(aIndex));
}

void TKPDrawGL_LynArray::Setup_FromSystem(const TKPDrawLynArraySystemQuery& aSystem)
{
    Clear();
    FClusterType = aSystem.Get_ClusterType();
    const bool flown = aSystem.IsLynArrayFlown();
    // A negative count becomes 0, which keeps the size_t conversion below valid; cabinets beyond
    // LynArrayMaxCabinets are dropped.
    const int32_t n = std::clamp(aSystem.Get_NumArrayCabinets(), 0, LynArrayMaxCabinets);
    std::vector<TKPLynRigJointRec> joints(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) joints[size_t(i)] = aSystem.Get_CabinetJoint(i);
    const std::vector<TKPLynCabinetRigRec> rigs = LynArray_RigChain(flown, joints);
    for (int32_t i = 0; i < n; ++i) {
        TKPProtoSpeaker* proto = aSystem.Get_CabinetPrototype(i);
        const TKPLynCabinetRigRec& r = rigs[size_t(i)];
        // A cabinet without product is still added, so that the index in the element stays the
        // index in the system. The flown flag doubles as the choice of the top reference point.
        Add_DrawSpeaker(std::make_unique<TKPDrawGL_LynArray_Speaker>(
            FHostingBaseItem, proto, r.RigAngle, r.RigAngleAccu, r.RigOffset, aSystem.Get_UserRadDirType(), flown,
            aSystem.Get_CabinetIsMute(i), aSystem.Get_CabinetXPRIndex(i), i, r.RigAngleMode,
            aSystem.Get_CabinetIndividualCardio(i), proto != nullptr && proto->Has_IndividualCardio(),
            aSystem.Get_CabinetSetup(i)));
    }
    // Placement comes first here, and the coverage is then given each cabinet's full angles.
    Calc_Vertices();
    Setup_RadCovAngles();
}

void TKPDrawGL_LynArray::Calc_Vertices()
{
    const double b = Get_Position().A.b;
    T3Vector ref;
    // The tilt precedes the move because the returned pivot depends on it. The horizontal turn
    // comes last, after the pivot is taken: the chain is worked out in the unturned vertical
    // plane, and a pivot already turned would displace the next cabinet.
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i) {
        TKPDrawSpeakerBase* s = FDrawSpeakers.Get(i);
        auto* ls = dynamic_cast<TKPDrawGL_LynArray_Speaker*>(s);
        s->Calc_Vertices();
        s->Calc_ReverseMounted();
        // With the system at 5 degrees and an accumulated -3, the cabinet is tilted by 2; a
        // cabinet of another type takes the system's 5 alone.
        s->Calc_Rotate_Vert(ls ? ls->Get_VertAngle() : Get_Position().A.a);
        ref = s->Calc_Translate(i, kptd_Vert, ref);
        s->Calc_Rotate_Horiz(b);
    }
}

void TKPDrawGL_LynArray::Setup_RadCovAngles()
{
    const bool single = FDrawSpeakers.Count() == 1;
    const TKPPosRec pos = Get_Position();
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i) {
        TKPDrawSpeakerBase* s = FDrawSpeakers.Get(i);
        auto* ls = dynamic_cast<TKPDrawGL_LynArray_Speaker*>(s);
        s->Setup_RadCovAngles(single, ls ? ls->Get_VertAngle() : pos.A.a, pos.A.b);
    }
}

void TKPDrawGL_LynArray::Get_LaserRay(TRayRec& aRay) const
{
    // The base's answer stands when the array is empty.
    TKPDrawElement::Get_LaserRay(aRay);
    if (FDrawSpeakers.Count() == 0) return;
    if (IsStacked()) {
        const TKPDrawSpeakerBase* top = Get_LastSpeaker();
        aRay.P = top->Get_TopPoint();
        aRay.N = top->Get_RadNormal().P1;
    } else {
        aRay.P = Get_Position().P;
        aRay.N = Get_TopSpeaker()->Get_RadNormal().P1;
    }
}

bool TKPDrawGL_LynArray::Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const
{
    // Without cabinets the base's vectors remain and the result is false, so callers must check
    // it.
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

void TKPDrawGL_LynArray::Get_RigAngles(TLynRigAngleArr& aRAs) const
{
    // Entries past the last cabinet, and those of a cabinet of another type, keep what the base
    // wrote.
    TKPDrawGL_ArrayBase::Get_RigAngles(aRAs);
    aRAs[0] = Get_Position().A.a;
    const int32_t n = std::min(FDrawSpeakers.Count(), LynArrayMaxCabinets);
    for (int32_t i = 1; i < n; ++i)
        if (const auto* s = Get_LynSpeaker(i)) aRAs[size_t(i)] = s->Get_RigAngle();
}

void TKPDrawGL_LynArray::Get_RigAngles_QRT(TLynRigAngleArr& aRAs, TLynRigModeArr& aRMs) const
{
    // Entry 0 and the entries past the last cabinet stay 0, whereas a cabinet joined without rig
    // reports -1.
    aRMs.fill(0);
    Get_RigAngles(aRAs);
    const int32_t n = std::min(FDrawSpeakers.Count(), LynArrayMaxCabinets);
    for (int32_t i = 1; i < n; ++i)
        if (const auto* s = Get_LynSpeaker(i)) aRMs[size_t(i)] = s->Get_RigAngleMode();
}
