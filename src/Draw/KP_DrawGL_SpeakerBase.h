#pragma once

// One drawn cabinet: its box, case edges or faces, radiation base point,
// radiation points and directions, axes and coverage edges, coverage cone,
// top marker, and where its radiation beam meets the venue. Besides drawing
// it is the spatial and acoustic model of one cabinet for the prediction:
// the radiation points, the axes and the directivity, on-axis response and
// directivity-device lookups are what the pressure sums read.
//
// All points are kept relative to the position P of the hosting system,
// already turned into the system's orientation: a stored point plus P is its
// venue point. The owner builds a cabinet at the origin and moves and turns
// it with the transform operations; P itself is never added to the data.
// x is the cabinet's front direction before rotation, y lateral, z up;
// side-view coordinates are (x, z) in the system's vertical plane before the
// horizontal rotation. Angles in degrees.
//
// Threads: building and drawing run on the GUI thread. The acoustic lookups
// (Get_Directivity and its variants, Get_OnAxisFrequResponse, Get_XPR_Ampl,
// Get_RadPoint, Get_NumRadPoints, Get_IndividualCardio_Distance) also run on
// the map worker threads: they are const, take no lock, allocate nothing,
// keep no cache and never raise. The owner must not rebuild the cabinets
// while a calculation reads them.

#include "HW_Utils.h"
#include "KP_CaseData.h"
#include "KP_DrawGL_Element.h"
#include "KP_Utils.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <cstdint>

class TKPDirectivityBands;
class TKPProtoSpeaker;
class TKPSetup;

/// The largest cone angle (degrees off the axis) a coverage cone is drawn
/// with: the tangent grows without bound towards 90 degrees.
inline constexpr double MaxCoverageConeAngle = 89;

class TKPDrawSpeakerBase : public TKPDrawElement
{
public:
    /// A cabinet of the product with the setup (neither owned; either may be
    /// nil): pick name by the host, 13 null cone directions, no beam target,
    /// mounted kdm_Bottom.
    TKPDrawSpeakerBase(TObject* aHostingBaseItem, TKPProtoSpeaker* aProtoSpeaker, TKPSetup* aSetup);
    ~TKPDrawSpeakerBase() override;

    // ------------------------------------------------------------ transform chain
    /// Copies the product's case edges (offset; the mirror flags do not
    /// apply) or else its faces (offset and mirrored as asked).
    virtual void Setup_CaseVertices(double aXOff, double aZOff, bool aMirrorY, bool aMirrorZ);
    /// About the y axis through the origin; a positive angle lifts the front.
    virtual void Calc_Rotate_Vert(double aVertAngle);
    /// About the z axis through the origin, from +x towards +y.
    virtual void Calc_Rotate_Horiz(double aHorizAngle);
    /// About the cabinet's own front axis; the mounting edge stays in place.
    virtual void Calc_Rotate_Axial(double aRotCabinet, double aRotHorn, bool aOnlyCab, bool aOnlyHorn);
    /// Moves every point by aRefPoint; the null vector here (the kinds return
    /// the next cabinet's reference point).
    virtual T3Vector Calc_Translate(int32_t aIndex, TKPTranslateDirTypes aDirType, const T3Vector& aRefPoint);
    /// Mirrors front to back when the cabinet is reverse mounted.
    void Calc_ReverseMounted();
    /// A quarter turn about x: (x, y, z) becomes (x, z, -y); cone and side view stay.
    void Calc_Rotate90();
    /// Completes the drawing data from the box: top marker, side view, axes
    /// and the edges of the vertical coverage. Nothing without a product.
    virtual void Calc_Vertices();
    virtual void Setup_TopMarker();

    // ------------------------------------------------------------ virtual queries
    virtual T3Vector Get_RadPointDir() const { return FRadNormal.P1; }
    virtual T3Vector Get_RadPointBase() const;
    virtual bool DrawOnlyFirst() const { return false; }
    virtual int32_t Get_NumDrawSpeakers() const { return 0; }
    virtual TKPDrawSpeakerBase* Get_DrawSpeaker(int32_t) { return this; }
    /// Directivity towards a venue point (amplitude factor): 0 behind an
    /// infinite baffle, else from the balloon, the directivity curves or the
    /// simulation, in this order. A negative data set is the horizontally
    /// turned set of its absolute value.
    virtual double Get_Directivity(double aFrequ, const T3Vector& aP1, int32_t aDirDataSet, bool aIsCardio,
                                   bool aIsIB) const;
    virtual void GLDraw_TopMarker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet) const;
    virtual void GLDraw_Speaker(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, bool aClusterMute,
                                bool aSimple) const;

    // ------------------------------------------------------------ element slots
    double Get_MaxDistance() const override;
    double Get_MaxDistance_Horiz() const override;
    double Get_MaxDistance_Vert() const override;
    T3Vector Get_CenterPoint() const override;
    T3Vector Get_TopPoint() const override;
    T3Vector Get_BottomPoint() const override;
    /// A drawn cabinet has no laser ray: the ray is zeroed and EAssertionFailed raised.
    void Get_LaserRay(TRayRec& aRay) const override;
    void Get_RadRay(TRayRec& aRay) const override;
    T2Vector Get_RadPointBase_SideView() const override;
    T2Vector Get_RadBeamVenue_SideView() const override { return FRadBeamVenue_SideView; }
    TTriRec Get_RadNormal() const override { return FRadNormal; }
    bool Get_RadCovConeLeft(int32_t& aIndex, T3Vector& aNL) const override;
    bool Get_RadCovConeRight(int32_t& aIndex, T3Vector& aNR) const override;
    bool IsRadCovAnglesSingle() const override { return true; }
    /// The case faces as DXF polygons in a section of their own; nothing without faces.
    void DXFDraw(QStringList& aSL) const override;

    // ------------------------------------------------------------ flags
    TKPProtoSpeaker* Get_Prototype() const { return FProtoSpeaker; }
    TKPSetup* Get_Setup() const { return FSetup; }
    void Set_HasReverseMounting(bool aValue) { FHasReverseMounting = aValue; }
    bool Has_ReverseMounting() const { return FHasReverseMounting; }
    bool IsReverseMounted() const { return FHasReverseMounting && FIndividualCardioType == inc_BA; }
    bool IsItemMute() const { return FIsItemMute; }
    void Set_XPR(int32_t aValue) { FXPRIndex = aValue; }
    int32_t Get_XPRIndex() const { return FXPRIndex; }
    void Set_IndividualCardio(TKPIndividualCardioTypes aValue) { FIndividualCardioType = aValue; }
    TKPIndividualCardioTypes Get_IndividualCardioType() const { return FIndividualCardioType; }
    TKPVertTypes Get_VertMountingType() const { return FVertMountingType; }
    void Set_VertMountingType(TKPVertTypes aValue) { FVertMountingType = aValue; }
    void Set_TopMarker_Show(bool aValue) { FTopMarker_Show = aValue; }
    void Set_DirIndex(int32_t aValue) { FDirIndex = aValue; }

    // ------------------------------------------------------------ spatial queries
    const T3Vector& Get_VertexLocal(TKPVertexTypes aVertexType) const { return FVertices[aVertexType]; }
    T3Vector Get_Vertex(TKPVertexTypes aVertexType) const;
    const TKPSpeakerVertexArr& Get_Vertices() const { return FVertices; }
    int32_t Get_NumCaseEdgeVertices() const { return static_cast<int32_t>(FCaseEdgeVertices.size()); }
    T3Vector Get_CaseEdgeVertex(int32_t aIndex) const;
    int32_t Get_NumCaseFaces() const { return FCaseFaces.Count(); }
    TKPCaseFace* Get_CaseFace(int32_t aIndex) const { return FCaseFaces.Get(aIndex); }
    int32_t Get_NumRadPoints() const { return static_cast<int32_t>(FRadPoints.size()); }
    /// Radiation point aIndex (0 .. Get_NumRadPoints - 1) in venue coordinates.
    T3Vector Get_RadPoint(int32_t aIndex) const;
    const T3VectorVector& Get_RadPointsLocal() const { return FRadPoints; }
    const T3VectorVector& Get_RadDirs() const { return FRadDirs; }
    const T3Vector& Get_RadPointBase0() const { return FRadPointBase; }
    const T3Vector& Get_RadNormalTop() const { return FRadNormalTop; }
    const T3Vector& Get_RadNormalBottom() const { return FRadNormalBottom; }
    /// Corner 1 .. 4 in side-view coordinates of the venue; another index raises ERangeError.
    T2Vector Get_SideViewCoord(int32_t aIndex) const;
    /// The product's radiation sampling factor, 1 when it is 0 (or without a product).
    double Get_SamplingFactor() const;
    const T3VectorVector& Get_TopMarker() const { return FTopMarker; }

    // ------------------------------------------------------------ coverage cone
    /// The line-array fan (not single, a line-array cabinet) or the single
    /// cone, turned about y by aVertAngle and about z by aHorizAngle.
    void Setup_RadCovAngles(bool aIsSingle, double aVertAngle, double aHorizAngle);
    const T3VectorVector& Get_RadCovCone() const { return FRadCovCone; }
    int32_t Get_RadCovCone_NumPoint_Single() const { return static_cast<int32_t>(FRadCovCone.size()) - 1; }
    bool Get_RadCovCone_Single(int32_t aIndexRad, int32_t& aIndex, T3Vector& aNL) const;
    bool Get_RadCovCone_Lyn(TDirTypes aDir, int32_t aIndexVert, int32_t& aIndex, T3Vector& aNL) const;
    T3Vector Get_RadCovCone_Lyn(TDirTypes aDir) const;

    // ------------------------------------------------------------ beam target
    void Set_RadBeamVenue(TKPRadBeamTargetTypes aRadBeamTargetType, const T3Vector& aRadBeamVenue);
    void Reset_RadBeamVenue();
    bool IsRadBeamValid() const { return FRadBeamTargetType != kprt_None; }
    /// From the radiation base point to the beam target; -1 without one.
    double Get_RadBeamLength() const;
    TKPRadBeamTargetTypes Get_RadBeamTargetType() const { return FRadBeamTargetType; }
    const T3Vector& Get_RadBeamVenue() const { return FRadBeamVenue; }
    double Get_RadBeamVenue_Distance() const { return FRadBeamVenue_Distance; }
    void Set_RadBeamVenue_Distance(double aValue) { FRadBeamVenue_Distance = aValue; }

    // ------------------------------------------------------------ acoustics
    double Get_Directivity_LynArray(double aFrequ, const T3Vector& aP1) const;
    /// Get_Directivity (band frequency b, aP1, the data set of aBands, aIsCardio,
    /// aIsIB) into aDir[b] for every band of aBands at once: the angles of aP1
    /// are found once, the band values from the prepared lookup. aBands is
    /// prepared for this cabinet's product (another product's lookup is
    /// answered band by band through Get_Directivity, as is every band of a
    /// kind that answers Get_Directivity its own way). Safe on many threads;
    /// no lock, allocation or raise; one virtual call per direction.
    virtual void Get_Directivity_Bands(const TKPDirectivityBands& aBands, const T3Vector& aP1, bool aIsCardio, bool aIsIB,
                               double* aDir) const;
    /// True where Get_Directivity_Bands (without the rear baffle) reads a
    /// balloon prepared for this cabinet's product at the angles
    /// PointToSpeakerPolar(Get_RadNormal(), Get_RadPointBase(), P,
    /// Get_BallonFold()) of every point P: Get_Directivity_Bands_Polar then
    /// answers the same from those angles found elsewhere. False for a kind
    /// that looks its directivity up its own way.
    virtual bool Has_BallonBandsFrame() const { return true; }
    /// Whether the balloon lookup folds the azimuth to 0 or 180 degrees.
    bool Get_BallonFold() const;
    /// The balloon of aBands (prepared for this cabinet's product) at the
    /// angles aPolar of PointToSpeakerPolar, folded by Get_BallonFold.
    void Get_Directivity_Bands_Polar(const TKPDirectivityBands& aBands, const T3Vector& aPolar, double* aDir) const;
    /// Get_Directivity_LynArray for every band of aBands, which is prepared
    /// for this cabinet's product and data set (Get_XPRIndex).
    void Get_Directivity_LynArray_Bands(const TKPDirectivityBands& aBands, const T3Vector& aP1, double* aDir) const;
    /// The curved source of the K210: radiation point aPointIndex with its
    /// own direction; 1 for an index outside the points.
    double Get_Directivity_K210(double aFrequ, int32_t aPointIndex, int32_t aCovAngleIndex, const T3Vector& aP1) const;
    /// The level correction of the chosen coverage, the setup's pass band,
    /// -3 dB for a cardioid, -2 dB for a passive crossover; 1 without a product.
    double Get_OnAxisFrequResponse(double aFrequ, bool aIsCardio, bool aIsPassiveXOver) const;
    double Get_Speaker_MaxAmplOnAxis1m() const;
    double Get_XPR_Ampl(double aFrequ) const;
    double Get_XPR_Ampl(TKPFrequTypes aFrequType) const;
    /// The individual-cardioid spacing of a reverse-mounted cabinet, else 0.
    double Get_IndividualCardio_Distance() const;

    // ------------------------------------------------------------ drawing helpers
    void GLDraw_Box(TGLDrawList& aList) const;
    void GLDraw_BoxTextured(TGLDrawList& aList, bool aSelected) const;
    void GLDraw_RadAxis(TGLDrawList& aList) const;
    void GLDraw_RadPoints(TGLDrawList& aList) const;

    /// Marked in the side view of its array.
    bool SpeakerSelected = false;

protected:
    TKPProtoSpeaker* FProtoSpeaker = nullptr;
    T3VectorVector FTopMarker;
    TLynSideViewArr FSideViewCoords{};       ///< corners 1 .. 4 at index 0 .. 3
    T2Vector FRadPointBase_SideView;
    T3VectorVector FRadCovCone;
    TKPRadBeamTargetTypes FRadBeamTargetType = kprt_None;
    T3Vector FRadBeamVenue;
    T2Vector FRadBeamVenue_SideView;
    double FRadBeamVenue_Distance = -1;
    bool FHasReverseMounting = false;
    bool FHas_XPR = false;
    bool FHas_CoverageHoriz = false;
    TKPSetup* FSetup = nullptr;
    int32_t FXPRIndex = 0;
    bool FIsItemMute = false;
    TKPUserRadDirTypes FUserRadDirType = kpprd_Left;
    TKPIndividualCardioTypes FIndividualCardioType = inc_FR;
    bool FTopMarker_Show = false;
    int32_t FDirIndex = -1;
    TKPSpeakerVertexArr FVertices{};
    T3Vector FRadPointBase;
    T3VectorVector FRadPoints;
    T3VectorVector FRadDirs;
    TKPVertTypes FVertMountingType = kdm_Bottom;
    T3VectorVector FCaseEdgeVertices;
    TObjListOf<TKPCaseFace> FCaseFaces;
    TTriRec FRadNormal;
    T3Vector FRadNormalTop;
    T3Vector FRadNormalBottom;

private:
    /// Every point and direction (not the side view) through the two
    /// functions: points, then directions.
    /// Every point (box, case shape, top marker, radiation points, base
    /// point) and every direction (radiation directions, axes, coverage
    /// edges, cone) through the two functions.
    template <class FP, class FD>
    void ForAllData(FP aPoint, FD aDir, bool aWithCone);
};

// ---------------------------------------------------------------- lists of drawn cabinets
// The list of an array, TKPDrawSpeakerBase objects in array order.

void DrawSpeakers_Maximize_SideView(const TList& aList, TMinMaxRec& aRange_X, TMinMaxRec& aRange_Y);
/// Every cabinet's four side-view corners as one silver polygon with a black
/// outline; stops after the first cabinet whose DrawOnlyFirst holds.
void DrawSpeakers_Draw_SideView(const TList& aList, QPainter& aCanvas, const TMinMaxRec& aRange_X,
                                const TMinMaxRec& aRange_Y, const T2Vector& aNorm, const TIntRect& aGR);
/// The beam line of every cabinet that is not muted, black when marked,
/// else silver; a line on the same pixels as the previous one is drawn once.
void DrawSpeakers_Draw_SideView_RadLines(const TList& aList, QPainter& aCanvas, const TMinMaxRec& aRange_X,
                                         const TMinMaxRec& aRange_Y, const T2Vector& aNorm, const TIntRect& aGR);
/// The distance on the venue between the beam points of neighbours, -1
/// unless both hit the audience (and for the first cabinet).
void DrawSpeakers_Calc_RadSteps(const TList& aList);
/// The pixel of a side-view point.
QPoint SideViewPixel(const T2Vector& aP, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                     const T2Vector& aNorm, const TIntRect& aGR);
