/*
 * Builds the two kinds of column from a configuration and answers their acoustic and geometric
 * queries. Each Setup empties the list, stores its parameters, gets the array product from the
 * host, appends the cabinets and finally places them with ColumnArray_PlaceSpeakers, which passes
 * a reference point from one cabinet to the next. The Kd column also reorders its list before
 * placing and marks one cabinet as carrier of the radiation point, whose frame its directivity
 * uses. Laser ray and vertical radiation vectors come from the ends of the list, so they depend on
 * the finished order.
 */
#include "KP_DrawGL_ColumnArray.h"

#include "KP_BallonData.h"
#include "KP_Common.h"
#include "KP_DrawGL_Utils.h"
#include "KP_NFB_Obj.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_WxmArray.h"
#include "Platform/Exception.h"
#include "Platform/List.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include <memory>

namespace {

/// The box anchor and the z offset of the case geometry of a column cabinet.
void ColumnAnchor(TKPVertTypes aMounting, double aHeight, int32_t& aAnchor, double& aZOff)
{
    // A centred cabinet shares anchor 3 with a flown one but gets no z offset. For a flown cabinet
    // 0.5 high the case is shifted by -0.5.
    aAnchor = aMounting == kdm_Bottom ? 5 : 3;
    aZOff = aMounting == kdm_Top ? -aHeight : 0;
}

void ColumnLaserRay(const TKPDrawGL_ArrayBase& aArray, TRayRec& aRay)
{
    // With no cabinet the ray stays as passed in, so callers must fill it beforehand; both do so
    // through the base element.
    if (const TKPDrawSpeakerBase* first = aArray.Get_TopSpeaker()) {
        // The ray starts at the system position, not at the cabinet; only its direction is taken
        // from the cabinet.
        aRay.P = aArray.Get_Position().P;
        aRay.N = first->Get_RadNormal().P1;
    }
}

bool ColumnRadVectorsVert(const TKPDrawGL_ArrayBase& aArray, T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT,
                          T3Vector& aNVB)
{
    const TKPDrawSpeakerBase* first = aArray.Get_TopSpeaker();
    const TKPDrawSpeakerBase* last = aArray.Get_LastSpeaker();
    // Checking the first is enough for both: first and last come from the same list and are null
    // together when it is empty. With one cabinet they are the same object.
    if (first == nullptr) return false;
    aP0T = first->Get_RadPointBase();
    aNVT = first->Get_RadNormalTop();
    aP0B = last->Get_RadPointBase();
    aNVB = last->Get_RadNormalBottom();
    return true;
}

/// The cabinets of a Kd configuration in building order: kind and upside down.
struct TKdCabinet
{
    TKdArraySpeakerTypes Kind;
    // The orientation as the configuration lists it; Setup may still toggle it when the whole
    // array is turned over.
    bool UpsideDown;
};

void KdCabinets(TKPKdArrayConfigTypes aConfig, std::vector<TKdCabinet>& aCabinets, int32_t& aRadPoint)
{
    // The lists below run from top to bottom as for a flown column; Setup reverses them where
    // needed. aRadPoint is an index into this original order, so it has to be used before any
    // reversal.
    const TKdCabinet M{kda_Main, false}, Mud{kda_Main, true}, L{kda_Bass, false}, S{kda_Sub, false};
    aRadPoint = 0;
    switch (aConfig) {
    case kdc_KD84: aCabinets = {M}; break;
    case kdc_KD84L: aCabinets = {L}; break;
    // Where two mains meet, the upper is upside down and the upright one below carries the
    // radiation point: index 1 here, index 2 once a bass cabinet sits on top of the pair.
    case kdc_2KD84: aCabinets = {Mud, M}; aRadPoint = 1; break;
    case kdc_KD84_KD84L: aCabinets = {M, L}; break;
    case kdc_2KD84_KD84L: aCabinets = {Mud, M, L}; aRadPoint = 1; break;
    case kdc_KD84_2KD84L: aCabinets = {M, L, L}; break;
    case kdc_KD84L_2KD84_KD84L: aCabinets = {L, Mud, M, L}; aRadPoint = 2; break;
    case kdc_2KD84_2KD84L: aCabinets = {Mud, M, L, L}; aRadPoint = 1; break;
    case kdc_KD84_KDS: aCabinets = {M, S}; break;
    // An unlisted configuration yields no cabinets, hence an empty column rather than an error.
    default: aCabinets.clear(); break;
    }
}

} // namespace

TKPDrawKdArraySystemQuery::~TKPDrawKdArraySystemQuery() = default;
TKPDrawWxmArraySystemQuery::~TKPDrawWxmArraySystemQuery() = default;

void ColumnArray_PlaceSpeakers(TKPDrawGL_ArrayBase& aArray, TKPTranslateDirTypes aDirType)
{
    const TAnglesRec A = aArray.Get_Position().A;
    // Starts as the null vector, so the first cabinet is placed at the origin; the points here are
    // relative to the system position.
    T3Vector ref;
    for (int32_t i = 0; i < aArray.Get_NumDrawSpeakers(); ++i) {
        TKPDrawSpeakerBase* s = aArray.Get_DrawSpeaker(i);
        // Rebuilds the untransformed points first; the turns and the shift that follow work on
        // these.
        s->Calc_Vertices();
        s->Calc_Rotate_Vert(A.a);
        // Taken after the vertical turn and before the horizontal one, so the reference passed on
        // is tilted but not yet panned. Were the cabinet panned first, the next one would start
        // from a panned point and have it panned again.
        ref = s->Calc_Translate(i, aDirType, ref);
        s->Calc_Rotate_Horiz(A.b);
    }
}

// ================================================================ TKPDrawGL_KdArray_Speaker

TKPDrawGL_KdArray_Speaker::TKPDrawGL_KdArray_Speaker(int32_t aIndex, TObject* aArraySystem,
                                                     TKPProtoSpeaker* aProtoSpeaker, TKPKdArrayRadTypes aRadType,
                                                     TKPVertTypes aMountingType, TKPKdArrayConfigTypes aConfigType,
                                                     bool aSpeakerUpsideDown)
    : TKPDrawSpeakerBase(aArraySystem, aProtoSpeaker, nullptr), FIndex(aIndex), FRadType(aRadType),
      FMountingType(aMountingType), FConfigType(aConfigType), FSpeakerUpsideDown(aSpeakerUpsideDown)
{
    FTopMarker_Show = false;
}

bool TKPDrawGL_KdArray_Speaker::IsSubSpeaker() const { return FProtoSpeaker != nullptr && FProtoSpeaker->IsSub(); }

void TKPDrawGL_KdArray_Speaker::Calc_Vertices()
{
    // Without a product the cabinet keeps its points as they are and the base step is skipped too.
    if (FProtoSpeaker == nullptr) return;
    const T3DimRec dim = FProtoSpeaker->GetCabinetDim(false);
    int32_t anchor;
    double zoff;
    ColumnAnchor(FMountingType, dim.H, anchor, zoff);
    T3Vector off{0, 0, zoff};
    CabinetBoxVertices(dim, FProtoSpeaker->FCabinet.Angles, anchor, FVertices);
    if (FConfigType == kdc_KD84_KDS && !IsSubSpeaker()) {
        // the KD84 on the sub: set back and lowered, given in metres
        const T3Vector onSub{LengthFromSI(-0.06), 0, LengthFromSI(-0.05)};
        // The shift has to reach both shapes: the case through off, the box through its corners.
        // Flown with a height of 0.5 m, the case ends up at x -0.06 m and z -0.55 m.
        off = Add3Vector(off, onSub);
        OffsetBoxCorners(onSub, FVertices);
    }
    Setup_CaseVertices(off.x, off.z, false, FSpeakerUpsideDown);
    // Reads the box corners, so it must follow the shift above or the radiation point would stay
    // behind the moved cabinet.
    CabinetBoxAnchorPoint(IsSubSpeaker() ? 1 : (FSpeakerUpsideDown ? 3 : 2), FVertices, FRadPointBase);
    FRadPoints.assign(1, FRadPointBase);
    TKPDrawSpeakerBase::Calc_Vertices();
}

T3Vector TKPDrawGL_KdArray_Speaker::Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType,
                                                   const T3Vector& aRefPoint)
{
    TKPDrawSpeakerBase::Calc_Translate(aIndex, aDirType, aRefPoint);
    // Read after the base call has moved the corners, so the edge is already in column coordinates
    // and serves directly as the next reference point.
    if (FMountingType == kdm_Top) return Mid3Vector(FVertices[ver_FrontBottomRight], FVertices[ver_FrontBottomLeft]);
    if (FMountingType == kdm_Bottom) return Mid3Vector(FVertices[ver_FrontTopRight], FVertices[ver_FrontTopLeft]);
    return {};
}

int32_t TKPDrawGL_KdArray_Speaker::Get_NFBDataSet() const
{
    // Every variant other than these two falls to 0, which stands for no data set of its own.
    switch (FRadType) {
    case kdr_KD84B: return 2;
    case kdr_KD84N: return 1;
    default: return 0;
    }
}

void TKPDrawGL_KdArray_Speaker::Get_NFB(TNFBObj*& aNFBObj, TKPPosRec& aPos, int32_t& aLidType) const
{
    // Uses the index from building order, which stays with the cabinet when Setup reverses the
    // list, and not its present list position.
    KdArrayCabinetOrientation(FConfigType, FIndex, aLidType);
    // Without a product only the object is null; position and lid marker are still filled in.
    aNFBObj = FProtoSpeaker ? FProtoSpeaker->Get_NFB(Get_NFBDataSet()) : nullptr;
    aPos = Get_Position();
    // Radiation points are relative to the system, so the system position is added; the angles
    // stay those of the system.
    aPos.P = Add3Vector(aPos.P, FRadPointBase);
}

void TKPDrawGL_KdArray_Speaker::GLDraw_Speaker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                                               bool aClusterMute, bool aSimple) const
{
    TKPDrawSpeakerBase::GLDraw_Speaker(aList, aGLFontList, aShowSet, aClusterMute, aSimple);
    if (!ShowNFB || FProtoSpeaker == nullptr || FProtoSpeaker->Get_NumNFBData() == 0) return;
    const TNFBObj* nfb = FProtoSpeaker->Get_NFB(0);
    if (nfb == nullptr) return;
    // Only position and lid marker are wanted from the call. The object drawn is set 0 whatever
    // the radiation variant, so the variant's own object is discarded.
    TNFBObj* unused = nullptr;
    TKPPosRec pos;
    int32_t lid = 0;
    Get_NFB(unused, pos, lid);
    const TKPGLLineStyle style = GLCabinetOutlineStyle(false);
    aList.LineWidth(style.Width);
    aList.Color(style.Color, 1);
    nfb->GLDraw(pos, lid, aList);
}

// ================================================================ TKPDrawGL_KdArray

TKPDrawGL_KdArray::TKPDrawGL_KdArray(TObject* aHostingBaseItem) : TKPDrawGL_ArrayBase(aHostingBaseItem) {}

TKPProtoKdArray* TKPDrawGL_KdArray::Get_ProtoArray() const
{
    const auto* sys = dynamic_cast<const TKPDrawKdArraySystemQuery*>(FHostingBaseItem);
    // A null host also ends here, since the cast of null gives null. A proper host without a
    // product returns null instead of raising.
    if (sys == nullptr) throw EInvalidCast();
    return sys->Get_ProtoKdArray();
}

void TKPDrawGL_KdArray::Setup(TKPKdArrayConfigTypes aConfigType, TKPKdArrayRadTypes aRadType1,
                              TKPKdArrayRadTypes aRadType2, TKPVertTypes aMountingType, bool aMountingUpsideDown)
{
    Clear();
    FConfigType = aConfigType;
    FRadType1 = aRadType1;
    FRadType2 = aRadType2;
    FMountingType = aMountingType;
    FArrayUpsideDown = aMountingUpsideDown;
    // Raises for a foreign host only after the list was emptied and the parameters stored, so the
    // column is then empty but already holds the new configuration.
    const TKPProtoKdArray* proto = Get_ProtoArray();
    if (proto == nullptr) return;
    std::vector<TKdCabinet> cabinets;
    int32_t radPoint = 0;
    KdCabinets(aConfigType, cabinets, radPoint);
    for (size_t i = 0; i < cabinets.size(); ++i) {
        auto s = std::make_unique<TKPDrawGL_KdArray_Speaker>(int32_t(i), FHostingBaseItem,
                                                             proto->Get_ProtoType_Speaker(cabinets[i].Kind),
                                                             FRadType1, FMountingType, FConfigType,
                                                             cabinets[i].UpsideDown);
        // The mark is set on the cabinet itself and so survives the reversals below, which an
        // index would not.
        if (int32_t(i) == radPoint) s->Mark_RadPointSpeaker();
        Add_DrawSpeaker(std::move(s));
    }
    if (FArrayUpsideDown) {
        // Turning a column over means flipping each cabinet and reversing the order. Upside-down
        // main, main, bass becomes bass upside down, main upside down, main upright; the radiation
        // mark stays on its cabinet, now the middle one.
        for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i) Get_KdSpeaker(i)->Toggle_UpsideDown();
        ReverseList(FDrawSpeakers);
    }
    // Placing starts at the system position and works away from it, so a stacked column needs its
    // lowest cabinet first: main over bass is placed as bass, then main. If the array is also
    // upside down, the two reversals cancel and only the flipped orientation remains.
    if (FMountingType == kdm_Bottom) ReverseList(FDrawSpeakers);
    // Comes last because the vertices depend on each cabinet's orientation and the reference
    // points on the final order.
    ColumnArray_PlaceSpeakers(*this, kptd_Vert);
}

TKPDrawGL_KdArray_Speaker* TKPDrawGL_KdArray::Get_KdSpeaker(int32_t aIndex) const
{
    // The unchecked cast relies on the list holding only Kd cabinets, as Setup creates them.
    // Adding another kind through Add_DrawSpeaker would break it. An index out of range still
    // gives null.
    return static_cast<TKPDrawGL_KdArray_Speaker*>(Get_DrawSpeaker(aIndex));
}

TKPDrawGL_KdArray_Speaker* TKPDrawGL_KdArray::Get_RadPointSpeaker() const
{
    // Searches by mark, since the position of the radiation cabinet changes with mounting and
    // orientation.
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i)
        if (Get_KdSpeaker(i)->Get_HasRadPoint()) return Get_KdSpeaker(i);
    return nullptr;
}

TKPDrawGL_KdArray_Speaker* TKPDrawGL_KdArray::Get_SubSpeaker() const
{
    for (int32_t i = 0; i < FDrawSpeakers.Count(); ++i)
        if (Get_KdSpeaker(i)->IsSubSpeaker()) return Get_KdSpeaker(i);
    return nullptr;
}

T3Vector TKPDrawGL_KdArray::Get_RadPoint() const
{
    const TKPDrawGL_KdArray_Speaker* s = Get_RadPointSpeaker();
    // An empty column raises here, whereas Get_Directivity answers 1 in the same state.
    if (s == nullptr) throw EAssertionFailed(QStringLiteral("KP_DrawGL_ColumnArray"), __LINE__);
    return s->Get_RadPointBase();
}

T3Vector TKPDrawGL_KdArray::Get_RadPoint_Sub() const
{
    const TKPDrawGL_KdArray_Speaker* s = Get_SubSpeaker();
    if (s == nullptr) throw EAssertionFailed(QStringLiteral("KP_DrawGL_ColumnArray"), __LINE__);
    return s->Get_RadPointBase();
}

namespace {
TTriRec FlippedAxes(TTriRec aAxes, bool aFlip)
{
    // Half a turn about the first axis leaves that axis alone and, the axes being perpendicular,
    // reverses the other two. The direction of radiation stays, while up and down as well as left
    // and right change places.
    if (aFlip) {
        aAxes.P2 = RotateAboutAxis(aAxes.P2, WConst::Pi, aAxes.P1);
        aAxes.P3 = RotateAboutAxis(aAxes.P3, WConst::Pi, aAxes.P1);
    }
    return aAxes;
}
} // namespace

TTriRec TKPDrawGL_KdArray::Get_RadAxes(bool aFlip) const
{
    const TKPDrawGL_KdArray_Speaker* s = Get_RadPointSpeaker();
    if (s == nullptr) throw EAssertionFailed(QStringLiteral("KP_DrawGL_ColumnArray"), __LINE__);
    return FlippedAxes(s->Get_RadNormal(), aFlip);
}

double TKPDrawGL_KdArray::BallonFactor(const TKPProtoKdArray& aProto, int32_t aSet, const TTriRec& aAxes,
                                       double aFrequ, const T3Vector& aP0, const T3Vector& aP1) const
{
    const TKPBallonData* ballon = aProto.Get_Ballon(aSet);
    // 1 is neutral in the product formed by Get_Directivity, so a missing balloon leaves the other
    // factor unchanged.
    if (ballon == nullptr) return 1;
    // The balloon is looked up by direction: aP1 as seen from aP0, expressed in polar form within
    // the given axes.
    return ballon->Get_Directivity(aFrequ, PointToSpeakerPolar(aAxes, aP0, aP1, false), false, kpprd_Left);
}

double TKPDrawGL_KdArray::Get_Directivity(double aFrequ, const T3Vector& aP0, const T3Vector& aP1) const
{
    // a worker-thread lookup: no cast errors, no assertions
    const auto* sys = dynamic_cast<const TKPDrawKdArraySystemQuery*>(FHostingBaseItem);
    const TKPProtoKdArray* proto = sys ? sys->Get_ProtoKdArray() : nullptr;
    const TKPDrawGL_KdArray_Speaker* rs = Get_RadPointSpeaker();
    if (proto == nullptr || rs == nullptr) return 1;
    TKPKdArrayConfigTypes first = kdc_KD84, second = kdc_KD84;
    // Returns how many balloon variants make up the configuration and fills in which they are;
    // second is used only when the count is 2.
    const int32_t n = KdArrayConfig_Variants(FConfigType, first, second);
    const bool ud = FArrayUpsideDown;
    const TTriRec axes = rs->Get_RadNormal();
    // With two variants the first is seen in the opposite orientation to the second. An upright
    // array flips the first and not the second; an upside-down array does the reverse. A single
    // variant just follows the array.
    double d = BallonFactor(*proto, KdArrayConfig_CabinetIndex(first, FRadType1), FlippedAxes(axes, n == 2 ? !ud : ud),
                            aFrequ, aP0, aP1);
    // The factors multiply: 0.5 and 0.8 give 0.4.
    if (n == 2)
        d *= BallonFactor(*proto, KdArrayConfig_CabinetIndex(second, FRadType2), FlippedAxes(axes, ud), aFrequ, aP0,
                          aP1);
    return d;
}

double TKPDrawGL_KdArray::Get_Directivity_Sub(double aFrequ, const T3Vector& aP1) const
{
    const TKPDrawGL_KdArray_Speaker* s = Get_SubSpeaker();
    return s ? s->Get_Directivity(aFrequ, aP1, 0, false, false) : 1;
}

void TKPDrawGL_KdArray::Get_LaserRay(TRayRec& aRay) const
{
    // The base call sets the ray first, so an empty column still returns the base element's
    // values.
    TKPDrawElement::Get_LaserRay(aRay);
    ColumnLaserRay(*this, aRay);
}

bool TKPDrawGL_KdArray::Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const
{
    // Fills the vectors in case the column is empty. The result of this call is ignored: the
    // return value is true exactly when there is a cabinet.
    TKPDrawElement::Get_RadVectorsVert(aP0T, aP0B, aNVT, aNVB);
    return ColumnRadVectorsVert(*this, aP0T, aP0B, aNVT, aNVB);
}

// ================================================================ TKPDrawGL_WxmArray_Speaker

TKPDrawGL_WxmArray_Speaker::TKPDrawGL_WxmArray_Speaker(int32_t aIndex, TObject* aArraySystem,
                                                       TKPProtoSpeaker* aProtoSpeaker, TKPArrayRadTypes aRadType,
                                                       TKPVertTypes aMountingType, TKPWxmArrayConfigTypes aConfigType,
                                                       double aSBS, TKPSetup* aSetup)
    : TKPDrawSpeakerBase(aArraySystem, aProtoSpeaker, aSetup), FIndex(aIndex), FRadType(aRadType),
      FMountingType(aMountingType), FConfigType(aConfigType), FSBSDistance(aSBS)
{
    FTopMarker_Show = false;
}

void TKPDrawGL_WxmArray_Speaker::Calc_Vertices()
{
    if (FProtoSpeaker == nullptr) return;
    const T3DimRec dim = FProtoSpeaker->GetCabinetDim(false);
    int32_t anchor;
    double zoff;
    ColumnAnchor(FMountingType, dim.H, anchor, zoff);
    CabinetBoxVertices(dim, FProtoSpeaker->FCabinet.Angles, anchor, FVertices);
    // Has to precede the anchor point below, which is read from the aligned corners.
    AlignBoxFrontToZero(FVertices);
    Setup_CaseVertices(0, zoff, false, false);
    CabinetBoxAnchorPoint(0, FVertices, FRadPointBase);
    // These points depend on the product's type parameter and the anchor, not on the corners. An
    // unknown type raises here, before the base step has run.
    WxmRadPoints(FProtoSpeaker->FSpeakerTypeParam, anchor, FRadPoints);
    TKPDrawSpeakerBase::Calc_Vertices();
}

T3Vector TKPDrawGL_WxmArray_Speaker::Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType,
                                                    const T3Vector& aRefPoint)
{
    // A centred cabinet is not moved at all, and the reference passes through unchanged.
    if (FMountingType == kdm_Center) return aRefPoint;
    const bool top = FMountingType == kdm_Top;
    if (aDirType == kptd_Horiz) {
        // Side by side, the incoming reference is ignored: each cabinet is placed on its own, from
        // the middle of its front top edge when flown or front bottom edge when stacked.
        T3Vector r = top ? Mid3Vector(FVertices[ver_FrontTopRight], FVertices[ver_FrontTopLeft])
                         : Mid3Vector(FVertices[ver_FrontBottomRight], FVertices[ver_FrontBottomLeft]);
        const double s = FSBSDistance / 2;
        // For a distance of 1.2 the first cabinet is shifted by +0.6 in y and the second by -0.6.
        r.y += FIndex == 0 ? s : -s;
        TKPDrawSpeakerBase::Calc_Translate(aIndex, aDirType, r);
        return r;
    }
    if (aDirType == kptd_Vert) {
        // Must be read before the move, while it is still relative to the cabinet's own origin;
        // the reference is added to it on return. With an edge at z -0.5 and a reference at -0.5,
        // the next cabinet hangs from -1. Reading it after the move would count the reference
        // twice.
        const T3Vector pivot = top ? Mid3Vector(FVertices[ver_FrontBottomRight], FVertices[ver_FrontBottomLeft])
                                   : Mid3Vector(FVertices[ver_FrontTopRight], FVertices[ver_FrontTopLeft]);
        TKPDrawSpeakerBase::Calc_Translate(aIndex, aDirType, aRefPoint);
        return Add3Vector(aRefPoint, pivot);
    }
    return aRefPoint;
}

bool TKPDrawGL_WxmArray_Speaker::DrawOnlyFirst() const { return !IsWxmConfigNotSideBySide(FConfigType); }

// ================================================================ TKPDrawGL_WxmArray

TKPDrawGL_WxmArray::TKPDrawGL_WxmArray(TObject* aHostingBaseItem) : TKPDrawGL_ArrayBase(aHostingBaseItem) {}

void TKPDrawGL_WxmArray::Setup(TKPWxmArrayConfigTypes aConfigType, TKPArrayRadTypes aRadType,
                               TKPVertTypes aMountingType, double aSBS, TKPSetup* aSetup1, TKPSetup* aSetup2)
{
    Clear();
    FConfigType = aConfigType;
    FRadType = aRadType;
    FMountingType = aMountingType;
    FSBSDistance = aSBS;
    const auto* sys = dynamic_cast<const TKPDrawWxmArraySystemQuery*>(FHostingBaseItem);
    // Raised after Clear, so a foreign host leaves an empty column.
    if (sys == nullptr) throw EInvalidCast();
    const TKPProtoWxmArray* proto = sys->Get_ProtoWxmArray();
    if (proto == nullptr) return;
    // Hands each cabinet the parameters stored above, so those must be set before the first call.
    // The unit size selects the product.
    const auto add = [&](int32_t aIndex, int32_t aUnit, TKPSetup* aSetup) {
        Add_DrawSpeaker(std::make_unique<TKPDrawGL_WxmArray_Speaker>(aIndex, FHostingBaseItem,
                                                                      proto->Get_ProtoType_Speaker(aUnit), FRadType,
                                                                      FMountingType, FConfigType, FSBSDistance,
                                                                      aSetup));
    };
    switch (aConfigType) {
    case wxmc_8:
    case wxmc_16:
    case wxmc_24: add(0, WxmArrayConfig_Size(aConfigType), aSetup1); break;
    case wxmc_8sbs:
    case wxmc_16sbs:
    case wxmc_24sbs:
    case wxmc_16sta:
    case wxmc_24sta:
        add(0, WxmArrayConfig_Size(aConfigType), aSetup1);
        // Both cabinets of an equal pair share the first setup; the second is used only by the
        // mixed configuration.
        add(1, WxmArrayConfig_Size(aConfigType), aSetup1);
        break;
    case wxmc_1624sta:
        // The 24 unit ends up on top in both mountings: flown it is placed first and the 16 hangs
        // below, stacked the 16 is placed first and carries it. Each size keeps its own setup. Any
        // other mounting adds no cabinet.
        if (aMountingType == kdm_Top) {
            add(0, 24, aSetup2);
            add(1, 16, aSetup1);
        } else if (aMountingType == kdm_Bottom) {
            add(0, 16, aSetup1);
            add(1, 24, aSetup2);
        }
        break;
    }
    // Picks the branch of Calc_Translate: a stack passes the reference from cabinet to cabinet, a
    // side-by-side pair spreads around the system position.
    ColumnArray_PlaceSpeakers(*this, IsWxmConfigNotSideBySide(aConfigType) ? kptd_Vert : kptd_Horiz);
}

void TKPDrawGL_WxmArray::Get_LaserRay(TRayRec& aRay) const
{
    // As in the Kd column, the base values stand when there is no cabinet.
    TKPDrawElement::Get_LaserRay(aRay);
    ColumnLaserRay(*this, aRay);
}

bool TKPDrawGL_WxmArray::Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const
{
    TKPDrawElement::Get_RadVectorsVert(aP0T, aP0B, aNVT, aNVB);
    // False for an empty column, with the vectors left as the base call set them.
    return ColumnRadVectorsVert(*this, aP0T, aP0B, aNVT, aNVB);
}
