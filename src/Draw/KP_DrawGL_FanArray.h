#pragma once

// The two fans of cabinets: the horizontal line array (a flown vertical fan
// laid on its side) and the wedge (monitor) array (a fan built directly in
// the horizontal plane). Both are centred on the middle of the fan: the
// system position of a horizontal array is the middle of the fan's front
// top edge, that of a wedge array the middle of its front bottom edge. The
// wedge also carries its radiation sphere, from which its directivity is
// taken.

#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_Utils.h"

#include <cstdint>

class TKPProtoSpeaker;
class TKPSetup;

/// The laser ray of a fan: the middle cabinet's beam, or for an even count
/// the bisector of the two middle beams, starting midway between them.
void FanArray_LaserRay(const TKPDrawGL_ArrayBase& aArray, TRayRec& aRay);

// ---------------------------------------------------------------- horizontal line array

class TKPDrawGL_LynHorizArray_Speaker : public TKPDrawSpeakerBase
{
public:
    TKPDrawGL_LynHorizArray_Speaker(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker,
                                    TKPUserRadDirTypes aUserRadDirType, TKPSetup* aSetup);
    /// Hanging from its top edge, centred in y, the radiation points over
    /// the aperture height.
    void Calc_Vertices() override;
    /// Moves the cabinet; returns the middle of its front bottom edge.
    T3Vector Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType, const T3Vector& aRefPoint) override;
};

class TKPDrawGL_LynHorizArray : public TKPDrawGL_ArrayBase
{
public:
    explicit TKPDrawGL_LynHorizArray(TObject* aHostingBaseItem);
    /// Empties the element and builds the fan: cabinet i tilted by -i *
    /// aAngle degrees, centred, levelled on its centre ray and laid on its side.
    void Setup(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aNumSpeakers, double aAngle,
               TKPUserRadDirTypes aUserRadDirType, TKPSetup* aSetup);
    void Get_LaserRay(TRayRec& aRay) const override;
};

// ---------------------------------------------------------------- wedge array

class TKPDrawGL_WedgeArray_Speaker : public TKPDrawSpeakerBase
{
public:
    TKPDrawGL_WedgeArray_Speaker(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, TKPSetup* aSetup);
    /// Standing on z = 0; mounting point, sphere origin, horn on the sphere,
    /// the sphere probe (only with WedgeShowSphere), the arc of radiation
    /// points; the axes lifted by the horn's elevation.
    void Calc_Vertices() override;
    void Calc_Rotate_Vert(double aVertAngle) override;
    void Calc_Rotate_Horiz(double aHorizAngle) override;
    void Calc_Rotate_Axial(double aRotCabinet, double aRotHorn, bool aOnlyCab, bool aOnlyHorn) override;
    /// Moves the cabinet with its sphere; returns its front bottom right corner.
    T3Vector Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType, const T3Vector& aRefPoint) override;
    T3Vector Get_RadSphereOrg() const;
    T3Vector Get_MountingPoint() const;
    const TTriRec& Get_RadNormalBallon() const { return FRadNormalBallon; }
    const T3VectorVector& Get_SphereProbe() const { return FSphereProbe; }
    /// The sphere probe (when it holds points), then the cabinet.
    void GLDraw_Speaker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, bool aClusterMute,
                        bool aSimple) const override;
    /// Seen from the sphere's origin along the axes before the horn's tilt:
    /// the directivity curves, else the balloon, else the simulation. The
    /// data set and the baffle flag are not used. Read-only, allocation-free,
    /// never raises.
    double Get_Directivity(double aFrequ, const T3Vector& aP1, int32_t aDirDataSet, bool aIsCardio,
                           bool aIsIB) const override;
    /// Get_Directivity band by band.
    void Get_Directivity_Bands(const TKPDirectivityBands& aBands, const T3Vector& aP1, bool aIsCardio, bool aIsIB,
                               double* aDir) const override;
    bool Has_BallonBandsFrame() const override { return false; }

private:
    template <class F>
    void ForSphereData(F aF, bool aWithAxes);

    T3Vector FMountingPoint;
    T3Vector FRadSphereOrg;
    TTriRec FRadNormalBallon;
    T3VectorVector FSphereProbe;
};

class TKPDrawGL_WedgeArray : public TKPDrawGL_ArrayBase
{
public:
    explicit TKPDrawGL_WedgeArray(TObject* aHostingBaseItem);
    /// Empties the element and builds the fan: wedge i turned by i times the
    /// wedge's horizontal angle, hinged at the front bottom corners, the fan
    /// made symmetric about the system direction.
    void Setup(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aNumSpeakers, TKPSetup* aSetup);
    void Get_LaserRay(TRayRec& aRay) const override;
};
