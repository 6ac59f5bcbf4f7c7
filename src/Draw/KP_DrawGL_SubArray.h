#pragma once

// The subwoofer elements: the sub array (a straight flown or stacked column,
// or rows of subs on the floor stacked on one another; also each column of
// a cluster of subs) and the cardioid sub group (one, two or three subs of
// one product side by side, some facing backwards). A sub array's subs
// follow one another like the cabinets of a line array but without rig
// angles, may be spaced by a sampling distance, turned about their vertical
// axis and reverse mounted; their radiation follows the array's steering.
//
// What a sub array asks of its system is TKPDrawSubArraySystemQuery.

#include "HW_Utils.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_Utils.h"

#include <cstdint>

class TKPProtoCardioSub;
class TKPProtoLynArray;
class TKPProtoSpeaker;
class TKPSetup;

/// What the subs of a sub array read of their system (implemented by the
/// sub-array systems). Read on the map worker threads: read-only,
/// allocation-free, never raises.
class TKPDrawSubArraySystemQuery
{
public:
    virtual ~TKPDrawSubArraySystemQuery();
    /// The steering angle of the array (degrees, about the y axis of the
    /// unturned array); 0 with fewer than two subs per row.
    virtual double Calc_SteeringAngle() const = 0;
};

class TKPDrawGL_LynArray_Subs_Speaker : public TKPDrawSpeakerBase
{
public:
    TKPDrawGL_LynArray_Subs_Speaker(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker,
                                    TLynSubArrayTypes aSubArrayType, double aSamplingDistance,
                                    TKPIndividualCardioTypes aICT, int32_t aIndex, int32_t aStackedRow,
                                    bool aShowNumbers, bool aHasIndivCardio, TKPSetup* aSetup);
    /// The box by the array's kind: hanging from its front top edge, standing
    /// on its front bottom edge, or (a floor row) with its front bottom left
    /// corner on the origin.
    void Calc_Vertices() override;
    /// Chooses the pivot corners for the turn; turns box, case and faces
    /// about the vertical centre line (the radiation stays).
    void Turn_Sub(double aAngle);
    /// Front-aligns the faces of a sub that cannot be reverse mounted.
    void AlignCaseFaces();
    /// Moves the sub; the next sub's reference point: the pivot, or the
    /// point the sampling distance away towards it.
    T3Vector Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType, const T3Vector& aRefPoint) override;
    /// z of the next row's reference point.
    double Get_NextRowHeight(int32_t aRow) const;
    /// The axis turned by the system's steering angle (about y in the frame
    /// of the unturned array); the axis alone when the host is no sub array.
    T3Vector Get_RadPointDir() const override;
    /// The cabinet, then its number with a short pointer when numbers are shown.
    void GLDraw_Speaker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, bool aClusterMute,
                        bool aSimple) const override;

    int32_t Get_Index() const { return FIndex; }
    int32_t Get_StackedRow() const { return FStackedRow; }
    const TKPEdgeRec& Get_TranslateVertices() const { return FTranslateVertices; }

private:
    int32_t FIndex = 0;
    int32_t FStackedRow = 0;
    bool FShowNumbers = false;
    TKPEdgeRec FTranslateVertices{ver_FrontBottomRight, ver_FrontBottomLeft};
    TLynSubArrayTypes FSubArrayType = hwst_VertStacked;
    double FSamplingDistance = 0;
};

class TKPDrawGL_LynArray_Subs : public TKPDrawGL_ArrayBase
{
public:
    explicit TKPDrawGL_LynArray_Subs(TObject* aHostingBaseItem);

    /// Empties the element and builds the subs row after row. A cardioid
    /// matrix whose row 0 is empty, or that lacks a row (or entries) for a
    /// stacked row while its row 0 has one entry per sub, raises ERangeError
    /// and leaves the element empty.
    void Setup(TKPProtoLynArray* aPrototypeArray, TKPProtoSpeaker* aPrototypeSpeaker, int32_t aNumSpeakers,
               int32_t aNumStacked, double aHorizAngleOffset, double aHorizPosOffset, double aSamplingDistance,
               const TKPIndividualCardioTypeMatrix& aIndividualCardioTypes, bool aHasIndivCardio, bool aShowNumbers,
               TKPSetup* aSetup);
    void Get_LaserRay(TRayRec& aRay) const override;
    bool Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const override;
    /// Entry 0 the system's vertical angle, the rest 0.
    void Get_RigAngles(TLynRigAngleArr& aRAs) const override;
    /// 2 for a reverse-mounted sub, else 0; always hv_Horiz.
    void NumNonReverseMountedSiblings(int32_t aIndex, int32_t& aNr, THorizVertTypes& aHVType) const;

    TLynSubArrayTypes Get_SubArrayType() const { return FSubArrayType; }
    int32_t Get_NumStacked() const { return FNumStacked; }
    bool Get_HasICTMat() const { return FHasICTMat; }
    TKPDrawGL_LynArray_Subs_Speaker* Get_Sub(int32_t aIndex) const;

private:
    TLynSubArrayTypes FSubArrayType = hwst_VertStacked;
    double FHorizPosOffset = 0;
    int32_t FNumStacked = 1;
    bool FHasICTMat = false;
};

// ---------------------------------------------------------------- cardioid sub group

class TKPDrawGL_CardioSubSpeaker : public TKPDrawSpeakerBase
{
public:
    TKPDrawGL_CardioSubSpeaker(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker,
                               TKPIndividualCardioTypes aCardioType, double aPosY, TKPSetup* aSetup);
    /// Standing on the origin, centred in y, front at x = 0.
    void Calc_Vertices() override;
    /// Moves the sub sideways to its place; returns (0, FPosY, 0).
    T3Vector Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType, const T3Vector& aRefPoint) override;
    double Get_PosY() const { return FPosY; }

private:
    double FPosY = 0;
};

class TKPDrawGL_CardioSub : public TKPDrawGL_ArrayBase
{
public:
    explicit TKPDrawGL_CardioSub(TObject* aHostingBaseItem);
    /// Empties the element and builds the subs of the arrangement.
    void Setup(TKPProtoCardioSub* aPrototype, TCardioSubTypes aCardioSubType, TKPSetup* aSetup);
    /// Along a front-facing sub's axis, from the group's middle.
    void Get_LaserRay(TRayRec& aRay) const override;
    TCardioSubTypes Get_CardioSubType() const { return FCardioSubType; }

private:
    TCardioSubTypes FCardioSubType = cst_Omni1;
};
