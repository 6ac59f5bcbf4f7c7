#pragma once

// The draw element of a vertical line array, flown or stacked (and of each
// array of a cluster): one drawn cabinet per cabinet of the array, each
// hanging from (flown) or standing on (stacked) the front edge of the one
// before it, tilted by the accumulated rig angle. It answers the laser ray,
// the radiation vectors of the top and bottom cabinet and the rig angles.
//
// The owning system builds the cabinets in its set-up. What the element
// needs of it is TKPDrawLynArraySystemQuery: the systems implement it, and
// Setup_FromSystem runs the whole set-up (the rig chain of LynArray_RigChain,
// the cabinets, their placement and coverage).

#include "HW_Utils.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_Utils.h"

#include <cstdint>
#include <vector>

class TKPProtoSpeaker;
class TKPSetup;

// ---------------------------------------------------------------- the rig chain

/// The rig that joins a cabinet to the one before it (to the bumper for the first).
struct TKPLynRigJointRec
{
    bool HasRig = false;
    double Angle = 0;       ///< degrees
    double Offset = 0;
    int32_t AngleMode = -1;
};

/// What a cabinet receives of the chain.
struct TKPLynCabinetRigRec
{
    double RigAngle = 0;
    double RigAngleAccu = 0;   ///< the sum of the rig angles so far, negative when flown
    double RigOffset = 0;      ///< negated when flown
    int32_t RigAngleMode = -1;
};

/// In array order: a flown array tilts each cabinet down by the sum of the
/// rig angles above it, a stacked one up by the sum of those below it; a
/// joint without rig keeps the sum and gives angle 0, offset 0, mode -1.
std::vector<TKPLynCabinetRigRec> LynArray_RigChain(bool aIsFlown, const std::vector<TKPLynRigJointRec>& aJoints);

/// What the line-array element reads of its system (implemented by the
/// line-array systems): the kind of the array and, per cabinet in array
/// order, its product, its joint and its settings.
class TKPDrawLynArraySystemQuery
{
public:
    virtual ~TKPDrawLynArraySystemQuery();

    /// The array hangs (a flown vertical kind of array product).
    virtual bool IsLynArrayFlown() const = 0;
    virtual TLynClusterTypes Get_ClusterType() const = 0;
    virtual int32_t Get_NumArrayCabinets() const = 0;
    /// The product of cabinet aIndex; nil leaves the cabinet without geometry.
    virtual TKPProtoSpeaker* Get_CabinetPrototype(int32_t aIndex) const = 0;
    virtual TKPLynRigJointRec Get_CabinetJoint(int32_t aIndex) const = 0;
    virtual int32_t Get_CabinetXPRIndex(int32_t aIndex) const = 0;
    virtual bool Get_CabinetIsMute(int32_t aIndex) const = 0;
    virtual TKPIndividualCardioTypes Get_CabinetIndividualCardio(int32_t aIndex) const = 0;
    virtual TKPUserRadDirTypes Get_UserRadDirType() const = 0;
    /// The controller setup of the cabinet; nil when none is chosen.
    virtual TKPSetup* Get_CabinetSetup(int32_t aIndex) const = 0;
};

// ---------------------------------------------------------------- the drawn cabinet

class TKPDrawGL_LynArray_Speaker : public TKPDrawSpeakerBase
{
public:
    TKPDrawGL_LynArray_Speaker(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, double aRigAngle,
                               double aRigAngleAccu, double aRigOffset, TKPUserRadDirTypes aUserRadDirType,
                               bool aVertRefPointTop, bool aIsMute, int32_t aXPRIndex, int32_t aRigIndex,
                               int32_t aRigAngleMode, TKPIndividualCardioTypes aIndividualCardioType,
                               bool aHasIndivCardio, TKPSetup* aSetup);

    /// The system's vertical angle plus the accumulated rig angle.
    double Get_VertAngle() const;
    /// The local box: hanging from the origin (flown) or standing on it,
    /// centred in y, front at x = 0; the case shape, the radiation base point
    /// in the middle of the front, the radiation points. Nothing without a product.
    void Calc_Vertices() override;
    /// Moves the cabinet; returns the middle of its front bottom edge (flown)
    /// or front top edge (stacked), of the back edge when reverse mounted.
    T3Vector Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType, const T3Vector& aRefPoint) override;

    double Get_RigAngleAccu() const { return FRigAngleAccu; }
    int32_t Get_RigIndex() const { return FRigIndex; }
    int32_t Get_RigAngleMode() const { return FRigAngleMode; }
    double Get_RigAngle() const { return FRigAngle; }
    double Get_RigOffset() const { return FRigOffset; }
    bool Get_VertRefPointTop() const { return FVertRefPointTop; }

private:
    double FRigAngleAccu = 0;
    int32_t FRigIndex = 0;
    int32_t FRigAngleMode = -1;
    double FRigAngle = 0;
    double FRigOffset = 0;
    bool FVertRefPointTop = true;
};

// ---------------------------------------------------------------- the drawn array

class TKPDrawGL_LynArray : public TKPDrawGL_ArrayBase
{
public:
    explicit TKPDrawGL_LynArray(TObject* aHostingBaseItem);

    /// Empties the element and builds every cabinet from the system's
    /// settings, then places them (Calc_Vertices) and sets their coverage.
    void Setup_FromSystem(const TKPDrawLynArraySystemQuery& aSystem);
    /// Places every cabinet: built, mirrored when reverse mounted, tilted,
    /// hung on the previous pivot, turned by the system's horizontal angle.
    void Calc_Vertices();
    /// The fan of every cabinet (the single cone for an array of one).
    void Setup_RadCovAngles();
    /// Stacked: from the top point of the top cabinet (the last) along its
    /// axis; flown: from the system position along the first cabinet's axis.
    void Get_LaserRay(TRayRec& aRay) const override;
    bool Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const override;
    /// Entry 0 the system's vertical angle, entry i the rig angle of cabinet i.
    void Get_RigAngles(TLynRigAngleArr& aRAs) const override;
    void Get_RigAngles_QRT(TLynRigAngleArr& aRAs, TLynRigModeArr& aRMs) const;
    TKPDrawGL_LynArray_Speaker* Get_LynSpeaker(int32_t aIndex) const;

    TLynClusterTypes FClusterType = hwc_FlownVert;
};
