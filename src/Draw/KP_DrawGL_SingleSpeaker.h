#pragma once

// The draw element of a single loudspeaker: one drawn cabinet placed at the
// system position, hanging from, standing on or centred on it, turned
// sideways by its radiation type (cardioid subs radiate along the system
// direction all the same), then by the host's axial rotation and by the
// system's angles. A cabinet shown in its system's dialog may carry a
// coverage outline in front of it: the round coverage or the horn cone.

#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_Utils.h"

#include <cstdint>
#include <memory>

class TKPProtoSpeaker;
class TKPSetup;

class TKPDrawGL_SingleSpeaker : public TKPDrawSpeakerBase
{
public:
    static std::unique_ptr<TKPDrawGL_SingleSpeaker>
    Create_Simple(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, int32_t aXPRIndex, int32_t aDirIndex,
                  TKPIndividualCardioTypes aIndividualCardioType, TKPUserRadDirTypes aUserRadDirType,
                  bool aShowTopMarker, TCombiArrayTypes aCombiArrayType, TKPAxialRotTypes aAxialRotType,
                  TKPSetup* aSetup);
    static std::unique_ptr<TKPDrawGL_SingleSpeaker>
    Create_Wxm(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, int32_t aDirIndex,
               TKPVertTypes aVertMountingType, bool aShowTopMarker, TCombiArrayTypes aCombiArrayType,
               TKPAxialRotTypes aAxialRotType, TKPSetup* aSetup);
    static std::unique_ptr<TKPDrawGL_SingleSpeaker>
    Create_Coverage(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, int32_t aDirIndex,
                    TKPUserRadDirTypes aUserRadDirType, const TKPCoverageParamRec& aProtoCoverageParam,
                    bool aShowTopMarker, bool aShowRadCone, TCombiArrayTypes aCombiArrayType,
                    TKPAxialRotTypes aAxialRotType, TKPSetup* aSetup);
    static std::unique_ptr<TKPDrawGL_SingleSpeaker>
    Create_K210(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, int32_t aCoverageAngleIndex,
                const TKPCoverageParamRec& aProtoCoverageParam, bool aShowTopMarker, bool aShowRadCone,
                TCombiArrayTypes aCombiArrayType, TKPSetup* aSetup);

    /// Mounting by the combination role or the speaker kind, the box, the
    /// radiation base point and points, the axes lifted by the horn.
    void Calc_Vertices() override;
    /// The base rotation, then the coverage outline about x (unless only the
    /// cabinet or only the horn turns).
    void Calc_Rotate_Axial(double aRotCabinet, double aRotHorn, bool aOnlyCab, bool aOnlyHorn) override;
    /// Moves the cabinet; returns the middle of its two pivot corners.
    T3Vector Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType, const T3Vector& aRefPoint) override;
    void GLDraw_Speaker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, bool aClusterMute,
                        bool aSimple) const override;
    /// Turns the box and case about their vertical centre line by the type's
    /// angle and aligns the front to x = 0; radiation stays along +x.
    void Turn_ByRadiationType(TKPRadiationTypes aRadiationType);
    void Setup_RadCone(const TKPCoverageParamRec& aProtoCoverageParam);
    void GLDraw_Coverage(TGLDrawList& aList) const;
    void GLDraw_Cone(TGLDrawList& aList) const;

    const TKPEdgeRec& Get_TranslateVertices() const { return FTranslateVertices; }
    TKPCoverageDrawTypes Get_DrawType() const { return FDrawType; }
    const T3VectorVector& Get_DrawRadCone() const { return FDrawRadCone; }
    const T3VectorVector& Get_DrawFlange() const { return FDrawFlange; }
    const T3VectorVector& Get_DrawSlit() const { return FDrawSlit; }

private:
    TKPDrawGL_SingleSpeaker(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, TKPSetup* aSetup,
                            bool aShowTopMarker, TCombiArrayTypes aCombiArrayType, TKPAxialRotTypes aAxialRotType,
                            int32_t aDirIndex);
    /// The horn's elevation (degrees), 0 without a product.
    double HornElevation() const;

    TKPEdgeRec FTranslateVertices{ver_FrontBottomRight, ver_FrontBottomLeft};
    TKPCoverageDrawTypes FDrawType = cov_Coverage;
    T3VectorVector FDrawRadCone;
    T3VectorVector FDrawFlange;
    T3VectorVector FDrawSlit;
    TCombiArrayTypes FCombiArrayType = cat_Single;
    TKPAxialRotTypes FAxialRotType = gax_None;
};

class TKPDrawGL_SingleSpeakerArray : public TKPDrawGL_ArrayBase
{
public:
    explicit TKPDrawGL_SingleSpeakerArray(TObject* aHostingBaseItem);

    void Setup_Simple(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aXPRIndex, int32_t aDirIndex,
                      TKPIndividualCardioTypes aIndividualCardioType, TKPRadiationTypes aRadiationType,
                      TKPUserRadDirTypes aUserRadDirType, bool aShowTopMarker, TCombiArrayTypes aCombiArrayType,
                      TKPAxialRotTypes aAxialRotType, TKPSetup* aSetup);
    void Setup_Wxm(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aDirIndex, TKPVertTypes aVertMountingType,
                   bool aShowTopMarker, TCombiArrayTypes aCombiArrayType, TKPAxialRotTypes aAxialRotType,
                   TKPSetup* aSetup);
    void Setup_Coverage(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aDirIndex, TKPRadiationTypes aRadiationType,
                        TKPUserRadDirTypes aUserRadDirType, const TKPCoverageParamRec& aProtoCoverageParam,
                        bool aShowTopMarker, bool aShowRadCone, TCombiArrayTypes aCombiArrayType,
                        TKPAxialRotTypes aAxialRotType, TKPSetup* aSetup);
    void Setup_K210(TKPProtoSpeaker* aPrototypeSpeaker, int32_t aDirIndex,
                    const TKPCoverageParamRec& aProtoCoverageParam, bool aShowTopMarker, bool aShowRadCone,
                    TCombiArrayTypes aCombiArrayType, TKPSetup* aSetup);

    /// The drawn cabinet; nil before the first set-up.
    TKPDrawGL_SingleSpeaker* Get_Speaker() const;
    void Get_LaserRay(TRayRec& aRay) const override;
    bool Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const override;

private:
    /// Empties the element, takes the cabinet and places it.
    void Place(std::unique_ptr<TKPDrawGL_SingleSpeaker> aSpeaker, TKPRadiationTypes aRadiationType);
};
