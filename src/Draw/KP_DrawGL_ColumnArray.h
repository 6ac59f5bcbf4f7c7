#pragma once

// The two column arrays of fixed configurations: the Kd column (KD84, KD84L
// and the Kd sub; flown, stacked or upside down as a whole; its directivity
// from the array product's balloons, one or two factors) and the Wxm column
// (one cabinet, two side by side or two stacked). A configuration names the
// cabinets and their order; they are stacked without rig angles, hanging
// from the system position (kdm_Top) or standing on it (kdm_Bottom).
//
// What the columns ask of their systems is TKPDrawKdArraySystemQuery and
// TKPDrawWxmArraySystemQuery. The acoustic lookups (Get_Directivity,
// Get_Directivity_Sub, Get_NFB) run on the map worker threads: read-only,
// allocation-free, they never raise.

#include "HW_Utils.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_Utils.h"

#include <cstdint>

class TKPProtoKdArray;
class TKPProtoSpeaker;
class TKPProtoWxmArray;
class TKPSetup;
class TNFBObj;

/// What the Kd column reads of its system (implemented by the Kd systems).
class TKPDrawKdArraySystemQuery
{
public:
    virtual ~TKPDrawKdArraySystemQuery();
    /// The array product; nil leaves the column empty.
    virtual TKPProtoKdArray* Get_ProtoKdArray() const = 0;
};

/// What the Wxm column reads of its system (implemented by the Wxm system).
class TKPDrawWxmArraySystemQuery
{
public:
    virtual ~TKPDrawWxmArraySystemQuery();
    /// The array product; nil leaves the column empty.
    virtual TKPProtoWxmArray* Get_ProtoWxmArray() const = 0;
};

/// Places column cabinets: each turned by the vertical angle, hung on (or
/// stood on) the reference point the one before gave, turned horizontally.
void ColumnArray_PlaceSpeakers(TKPDrawGL_ArrayBase& aArray, TKPTranslateDirTypes aDirType);

// ---------------------------------------------------------------- Kd column

class TKPDrawGL_KdArray_Speaker : public TKPDrawSpeakerBase
{
public:
    TKPDrawGL_KdArray_Speaker(int32_t aIndex, TObject* aArraySystem, TKPProtoSpeaker* aProtoSpeaker,
                              TKPKdArrayRadTypes aRadType, TKPVertTypes aMountingType,
                              TKPKdArrayConfigTypes aConfigType, bool aSpeakerUpsideDown);
    /// The box hanging from or standing on the origin; on a sub, a KD84 is
    /// set back by 6 cm and lowered by 5 cm; the case mirrored upside down;
    /// one radiation point on the middle of the front edge that is on top.
    void Calc_Vertices() override;
    /// Moves the cabinet; the middle of its front bottom (flown) or front top
    /// (stacked) edge; the null vector for a centred column.
    T3Vector Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType, const T3Vector& aRefPoint) override;
    bool IsSubSpeaker() const;
    void Toggle_UpsideDown() { FSpeakerUpsideDown = !FSpeakerUpsideDown; }
    /// The boundary-element data set of the radiation variant: 0 none, 2
    /// KD84B, 1 KD84N.
    int32_t Get_NFBDataSet() const;
    /// The boundary-element result of the cabinet's variant (nil without),
    /// placed on the radiation point with the system's angles, and its lid marker.
    void Get_NFB(TNFBObj*& aNFBObj, TKPPosRec& aPos, int32_t& aLidType) const;
    /// The cabinet; with ShowNFB the product's first boundary-element set.
    void GLDraw_Speaker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, bool aClusterMute,
                        bool aSimple) const override;

    int32_t Get_Index() const { return FIndex; }
    bool Get_SpeakerUpsideDown() const { return FSpeakerUpsideDown; }
    bool Get_HasRadPoint() const { return FHasRadPoint; }
    void Mark_RadPointSpeaker() { FHasRadPoint = true; }

private:
    int32_t FIndex = 0;
    TKPKdArrayRadTypes FRadType = kdr_None;
    TKPVertTypes FMountingType = kdm_Top;
    TKPKdArrayConfigTypes FConfigType = kdc_KD84;
    bool FSpeakerUpsideDown = false;
    bool FHasRadPoint = false;
};

class TKPDrawGL_KdArray : public TKPDrawGL_ArrayBase
{
public:
    explicit TKPDrawGL_KdArray(TObject* aHostingBaseItem);

    /// Empties the element and builds the configuration's cabinets: upside
    /// down as a whole, the list turned over; stacked, built from the bottom
    /// up. A host that is no Kd system raises EInvalidCast.
    void Setup(TKPKdArrayConfigTypes aConfigType, TKPKdArrayRadTypes aRadType1, TKPKdArrayRadTypes aRadType2,
               TKPVertTypes aMountingType, bool aMountingUpsideDown);
    /// From the system position along the first cabinet's axis.
    void Get_LaserRay(TRayRec& aRay) const override;
    bool Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const override;
    /// The host's array product; EInvalidCast for a host that is no Kd system.
    TKPProtoKdArray* Get_ProtoArray() const;
    TKPDrawGL_KdArray_Speaker* Get_KdSpeaker(int32_t aIndex) const;
    /// The cabinet that carries the radiation point; nil without one.
    TKPDrawGL_KdArray_Speaker* Get_RadPointSpeaker() const;
    /// The first sub; nil without one.
    TKPDrawGL_KdArray_Speaker* Get_SubSpeaker() const;
    /// EAssertionFailed for a column without such a cabinet.
    T3Vector Get_RadPoint() const;
    T3Vector Get_RadPoint_Sub() const;
    /// The radiation frame; with aFlip its second and third axes turned by
    /// pi about the first. EAssertionFailed without a radiation cabinet.
    TTriRec Get_RadAxes(bool aFlip) const;
    /// The product of one or two balloon factors of the array product, seen
    /// from aP0 in the (flipped) radiation frame; 1 where data are missing.
    double Get_Directivity(double aFrequ, const T3Vector& aP0, const T3Vector& aP1) const;
    /// The sub cabinet's directivity; 1 without a sub.
    double Get_Directivity_Sub(double aFrequ, const T3Vector& aP1) const;

    TKPKdArrayConfigTypes Get_ConfigType() const { return FConfigType; }
    bool Get_ArrayUpsideDown() const { return FArrayUpsideDown; }

private:
    /// One factor: balloon set aSet of the product; 1 without it.
    double BallonFactor(const TKPProtoKdArray& aProto, int32_t aSet, const TTriRec& aAxes, double aFrequ,
                        const T3Vector& aP0, const T3Vector& aP1) const;

    TKPVertTypes FMountingType = kdm_Top;
    TKPKdArrayRadTypes FRadType1 = kdr_None;
    TKPKdArrayRadTypes FRadType2 = kdr_None;
    TKPKdArrayConfigTypes FConfigType = kdc_KD84;
    bool FArrayUpsideDown = false;
};

// ---------------------------------------------------------------- Wxm column

class TKPDrawGL_WxmArray_Speaker : public TKPDrawSpeakerBase
{
public:
    TKPDrawGL_WxmArray_Speaker(int32_t aIndex, TObject* aArraySystem, TKPProtoSpeaker* aProtoSpeaker,
                               TKPArrayRadTypes aRadType, TKPVertTypes aMountingType,
                               TKPWxmArrayConfigTypes aConfigType, double aSBS, TKPSetup* aSetup);
    /// The box hanging from or standing on the origin, the element points.
    /// A unit size other than 8, 16 or 24 raises "Unknown Wxm type".
    void Calc_Vertices() override;
    /// Side by side: the two cabinets stand half the distance either side of
    /// the system position; stacked: hung on (stood on) the reference point.
    T3Vector Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType, const T3Vector& aRefPoint) override;
    /// The side view of a side-by-side pair shows the first cabinet only.
    bool DrawOnlyFirst() const override;
    int32_t Get_Index() const { return FIndex; }

private:
    int32_t FIndex = 0;
    TKPArrayRadTypes FRadType = art_Normal;
    TKPVertTypes FMountingType = kdm_Top;
    TKPWxmArrayConfigTypes FConfigType = wxmc_8;
    double FSBSDistance = 0;
};

class TKPDrawGL_WxmArray : public TKPDrawGL_ArrayBase
{
public:
    explicit TKPDrawGL_WxmArray(TObject* aHostingBaseItem);

    /// Empties the element and builds the configuration's cabinets. A host
    /// that is no Wxm system raises EInvalidCast.
    void Setup(TKPWxmArrayConfigTypes aConfigType, TKPArrayRadTypes aRadType, TKPVertTypes aMountingType, double aSBS,
               TKPSetup* aSetup1, TKPSetup* aSetup2);
    void Get_LaserRay(TRayRec& aRay) const override;
    bool Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const override;

private:
    TKPVertTypes FMountingType = kdm_Top;
    TKPArrayRadTypes FRadType = art_Normal;
    TKPWxmArrayConfigTypes FConfigType = wxmc_8;
    double FSBSDistance = 0;
};
