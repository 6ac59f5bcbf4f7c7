#pragma once

// The result mesh of a venue plane: the plane's audience triangles bisected
// into working triangles no longer than an edge length, one shared result
// point per distinct corner, the values the map calculation writes into the
// points, the coloured contour triangles built from them for given levels,
// the value under a position, histogram sums, the immersive-count labels,
// and the mesh's stream section. Also the contour-range and level helpers of
// the map calculation, the program-wide opacity of drawn maps and the
// outline edge record of the obstruction test.
//
// Threads: the map's master thread marks the mesh as processing
// (Set_IsProcessing) before its workers run; the workers build the meshes,
// or ready those of the map before (one worker per mesh; each takes its
// elements and points from the pools in batches of its own), write the
// point values, speaker lists and labels and build the contour triangles
// (each worker its own elements) without a lock; the master clears the
// mark once they have ended, which publishes everything written before.
// The GUI thread draws and queries a mesh only while IsValid holds.

#include "KP_Utils.h"
#include "W_Procs.h"
#include "W_Utils.h"
#include "XG_Utils.h"
#include "Platform/BlockPool.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class TGLDrawList;
class TKPDrawElement;

/// A coloured triangle: red, green, blue in 0..1 and its corners.
struct TContourElementRec
{
    T3Vector Color;
    TTriRec Tri;
};
class TKPSimBaseItem;
class TWStreamer;
class TVenueContours;

/// One result point, shared by every working element that meets in it.
class TVenueContourPoint : public TObject
{
public:
    SP_POOLED_NEW(TVenueContourPoint)
    /// A fresh identifier from the program's counter (0 keeps none, for loading).
    explicit TVenueContourPoint(const T3Vector& aP0, bool aNewID = true);
    int64_t ID = 0;
    T3Vector P0;
    double FieldValue = 0;
    bool IsValid = false;
};

/// One coloured contour triangle. An element keeps its triangles side by
/// side in one array sized once, not as objects of their own: a map makes
/// several hundred thousand of them per run, on all workers at once.
class TVenueContourObject
{
public:
    TContourElementRec C;
};
using TVenueContourObjects = std::vector<TVenueContourObject>;

using TDrawElementList = std::vector<TKPDrawElement*>;

/// A triangle of the mesh: an original element (one per plane triangle) or a
/// working element cut from one.
class TVenueContourElement : public TObject
{
public:
    SP_POOLED_NEW(TVenueContourElement)
    /// An original element for the plane's triangle aIndex.
    TVenueContourElement(int32_t aIndex, const TTriRec& aTri);
    /// A working element cut from aOrgElement (taking its index).
    static std::unique_ptr<TVenueContourElement> Create_Work(TVenueContourElement* aOrgElement, const TTriRec& aTri);
    /// An element the stream reader fills (index -1).
    static std::unique_ptr<TVenueContourElement> Create_Load();
    ~TVenueContourElement() override;

    const TTriRec& Get_Tri() const { return FVertices; }
    const T3Vector& Get_Vertex(int32_t Index) const;
    /// Raises ERangeError outside 0..2.
    TVenueContourPoint* Get_Point(int32_t Index) const;
    void Set_Point(int32_t Index, TVenueContourPoint* Value);
    int64_t Get_PointID(int32_t Index) const { return FPointIDs.at(static_cast<size_t>(Index)); }
    int32_t Get_OrgElementIndex() const { return FOrgElementIndex; }
    TVenueContourElement* Get_OrgElement() const { return FOrgElement; }
    /// The centre of the triangle.
    T3Vector Get_TimePoint() const;
    double Get_MeanValue() const { return FMeanValue; }
    double Get_Area() const { return FArea; }
    const TVenueContourObjects& Get_ContourObjects() const { return FContourObjects; }
    const TDrawElementList& Get_ImmersiveCountSpeakers() const { return FImmersiveCountSpeakers; }

    /// All three points assigned and valid.
    bool IsValid() const;
    /// The value into the three points, which become valid.
    void Set_ValueToAll(double aValue);
    /// Appends the array's element unless listed.
    void Add_ImmersiveCountSpeaker(TKPDrawElement* aDrawArray);
    T3Vector Get_PointsCenter() const;
    /// 1 with a value (and text), -1 over an element that is not valid, 0 elsewhere.
    int32_t Get_ValueOnPos(const T3Vector& aCoord, double& aValue, QString& aStr) const;
    /// Where the line aOrigin + t aDir meets the triangle: t >= 0 and the
    /// weights u of P2 and v of P3 (P1 takes 1 - u - v); false when it misses.
    bool Get_RayHit(const T3Vector& aOrigin, const T3Vector& aDir, double& aT, double& aU, double& aV) const;
    /// The value at the triangle's point of weights u (P2) and v (P3), as
    /// Get_ValueOnPos answers it.
    int32_t Get_ValueAt(double aU, double aV, double& aValue, QString& aStr) const;
    void Factury_Contours(const TContourLevelsRec& aLevels);
    void Calc_AreaAndMean();
    void Reset_Values();
    /// The labels of the listed arrays joined by ", "; false when none is listed.
    bool Get_ImmersiveCountLabels(QString& aText) const;
    void Draw_Fills(TGLDrawList& aList) const;
    void Draw_Grid(TGLDrawList& aList) const;
    void StreamWriter(TWStreamer& S, bool aIncludeContours) const;
    void StreamReader(TWStreamer& S);

private:
    friend class TVenueContours;
    TVenueContourElement() = default;
    void Sort_PointsByValue(std::array<int, 3>& aOrder) const;
    /// The highest corner count and the labels of the arrays that reach the element.
    void ImmersiveCountValue(double& aValue, QString& aStr) const;
    /// The coloured triangles of the levels, each passed to aAdd(a, b, c, colour).
    template <typename TAdd>
    void Contour_Pieces(const TContourLevelsRec& aLevels, int32_t N, TAdd&& aAdd) const;

    // A mesh has hundreds of thousands of elements: an element is kept
    // small, and what freeing it reads lies in its first cache line.
    TVenueContourObjects FContourObjects;
    TDrawElementList FImmersiveCountSpeakers;
    TVenueContourElement* FOrgElement = nullptr;
    int32_t FOrgElementIndex = -1;
    TTriRec FVertices;
    std::array<TVenueContourPoint*, 3> FPoints{};
    std::array<int64_t, 3> FPointIDs{};
    double FMeanValue = 0;
    double FArea = 0;
};

/// One label of the immersive-count map.
class TVenueImmersiveCountItem : public TObject
{
public:
    /// True when one of the listed arrays is selected.
    bool IsSystemSel() const;
    T3Vector FCoord;
    T3Vector FNormal;
    QString FSystemLabels;
    TDrawElementList FDrawArrayBaseList;
    int32_t FNumSystems = 0;
};

/// One outline edge of a venue plane for the obstruction test: the plane's
/// result mesh and the plane itself ride along.
class TKPEdgeObj : public TObject
{
public:
    TKPEdgeObj(const T3Vector& aP1, const T3Vector& aP2, TVenueContours* aMesh, TKPSimBaseItem* aItem)
        : P1(aP1), P2(aP2), Mesh(aMesh), Item(aItem) {}
    T3Vector P1, P2;
    TVenueContours* Mesh = nullptr;
    TKPSimBaseItem* Item = nullptr;
};

/// One ground triangle of a venue plane with its mesh and plane.
class TKPGroundTriObj : public TObject
{
public:
    TKPGroundTriObj(const TTriRec& aTri, TVenueContours* aMesh, TKPSimBaseItem* aItem)
        : Tri(aTri), Mesh(aMesh), Item(aItem) {}
    TTriRec Tri;
    TVenueContours* Mesh = nullptr;
    TKPSimBaseItem* Item = nullptr;
};

class TVenueContours : public TObject
{
public:
    explicit TVenueContours(TKPSimBaseItem* aVenueItem);
    ~TVenueContours() override;

    TKPSimBaseItem* Get_VenueItem() const { return FVenueItem; }
    const TObjListOf<TVenueContourElement>& Get_OrgElements() const { return FOrgElements; }
    const TObjListOf<TVenueContourElement>& Get_WorkElements() const { return FWorkElements; }
    const TObjListOf<TVenueContourPoint>& Get_Points() const { return FPoints; }
    const TObjListOf<TVenueImmersiveCountItem>& Get_ImmersiveCounts() const { return FVenueImmersiveCounts; }
    TVenueContourElement* Get_WorkElement(int32_t i) const { return FWorkElements.Get(i); }
    TVenueContourPoint* Get_Point(int32_t i) const { return FPoints.Get(i); }
    int32_t Get_NumBiFu() const { return FNumBiFu; }
    double Get_EdgeLength() const { return FEdgeLength; }
    /// A value of 0 or below stores the default mesh edge length.
    void Set_EdgeLength(double aValue);

    void Setup_Vertices(int32_t aIndex, const TTriRec& aTri);
    /// Bisects every original triangle to aEdgeLength, shares the corner
    /// points, computes areas and means. A triangle that would need more
    /// than 30000 bisections is first cut into alike pieces, each bisected
    /// on its own; only a cut finer than 4096 pieces a side that still
    /// overflows raises "Overflow in venue contour-plot auto-mesher." (the
    /// elements made so far stay).
    void Setup_Mesh(double aEdgeLength);
    /// Setup_Mesh built this mesh at aEdgeLength (0 or below: the default
    /// mesh edge length) and only values have changed it since: building it
    /// again from the same original triangles would give it again.
    bool IsMeshedAt(double aEdgeLength) const;
    /// A mesh Setup_Mesh built, readied for a calculation as it stood when
    /// just built: every point without a value, no contour triangles, speaker
    /// lists or labels, every mean 0. The elements, points and areas stay;
    /// so does the processing mark.
    void Clear_ForCalculation();
    void Reset_Total();
    void Reset_Values();
    /// Marks the mesh as worked on by a calculation (release: values written
    /// before clearing the mark are seen by whoever then finds it valid).
    void Set_IsProcessing(bool aValue) { FIsProcessing.store(aValue, std::memory_order_release); }
    bool Get_IsProcessing() const { return FIsProcessing.load(std::memory_order_acquire); }
    bool IsValid() const;
    bool HasValidValues() const;
    bool HasImmersiveCount() const { return FVenueImmersiveCounts.Count() > 0; }
    void CalculateDataRange(TMinMaxRec& aRange) const;
    void Factury_Contours(const TContourLevelsRec& aContourLevels);
    /// The same for the working elements [aFirst, aLast) only: elements
    /// share nothing here, so ranges of one mesh may be built on several
    /// threads at once.
    void Factury_Contours(const TContourLevelsRec& aContourLevels, int32_t aFirst, int32_t aLast);
    int32_t Get_ValueOnPos(const T3Vector& aCoord, double& aValue, QString& aStr) const;
    /// The value where the line aOrigin + t aDir (t >= 0) first meets an
    /// element that holds contour triangles: 1 with the value (or the text of
    /// an immersive count), aDist = t and the point met; -1 when that element
    /// is not valid; 0 when the line meets none.
    int32_t Get_ValueOnRay(const T3Vector& aOrigin, const T3Vector& aDir, double& aDist, T3Vector& aHit,
                           double& aValue, QString& aStr) const;
    void Create_ImmersiveCountSpeakers();
    /// Adds every valid element with a value above 0: its area to the class
    /// whose centre lies within half a class width (lower edge included) and
    /// to aAreaValueNorm, its value to the mean sum and the range.
    void Precalc_Statistics(double aBinSize, THistogramArr& aAreaValues, double& aAreaValueNorm,
                            double& aValueMeanValue, TMinMaxRec& aValueMinMax, int32_t& aNumElements) const;
    void Precalc_StdDev(double aMeanValue, double& aStdDevKernel) const;
    double Get_MaxDistance() const;
    void Draw_Fills(TGLDrawList& aList) const;
    void Draw_Grid(TGLDrawList& aList) const;
    void DrawGL_ImmersiveCountSpeakers(TGLDrawList& aList, uint32_t aGLFontList) const;
    /// Block of version 1; the elements and points only with aIncludeContours.
    /// The reader bounds every count by the block before it allocates.
    void StreamWriter(TWStreamer& S, bool aIncludeContours) const;
    void StreamReader(TWStreamer& S);
    void AfterLoadProject();

private:
    void Split_Element(TVenueContourElement* aOrg, const TTriRec& aTri);
    /// The original triangle cut into aK x aK alike pieces, each bisected.
    void Split_Pieces(TVenueContourElement* aOrg, int32_t aK);
    void Create_Points();

    TKPSimBaseItem* FVenueItem = nullptr;
    TObjListOf<TVenueContourElement> FOrgElements;
    TObjListOf<TVenueContourElement> FWorkElements;
    TObjListOf<TVenueContourPoint> FPoints;
    TObjListOf<TVenueImmersiveCountItem> FVenueImmersiveCounts;
    int32_t FNumBiFu = 0;
    double FEdgeLength = 0;
    double FMeshedEdgeLength = 0;   ///< the edge length Setup_Mesh built the mesh at, while FMeshed
    bool FMeshed = false;           ///< built by Setup_Mesh from the original elements it holds
    std::atomic<bool> FIsProcessing{false};
};

/// About how many working triangles the bisection of a triangle to an edge
/// length makes (an upper estimate for triangles of fair shape).
int64_t EstimateContourMeshElements(const TTriRec& aTri, double aEdgeLength);
/// The most working triangles (by that estimate) a map is calculated on:
/// with its point and contour triangles each takes about a kilobyte (the
/// default hall at 0.1 m: half a million of them).
inline constexpr int64_t MaxContourMeshElements = 2000000;

// ---------------------------------------------------------------- drawing opacity, ranges and levels

void Set_ContourMeshAlpha(double x);
double Get_ContourMeshAlpha();

void Init_ContourRange_SPL(TGraphRangeRec& aRec, const TMinMaxRec& aRange, TKPContourDirectSoundSPLStepTypes aStepType);
void Init_ContourRange_ArrivalTime(TGraphRangeRec& aRec, const TMinMaxRec& aRange, TKPContourAmplStepTypes aStepType);
void Init_ContourRange_ImmersiveCount(TGraphRangeRec& aRec, const TMinMaxRec& aRange);
/// |max - min| / aStep rounded (halves to even), limited to 2..100 with aStep adjusted.
int32_t Get_NumContourLevels(const TMinMaxRec& aRange, double& aStep);
/// N levels ascending to R.max - step, coloured from the Rainbow map in N colours.
void Setup_ContourLevels(const TGraphRangeRec& aRec, TContourLevelsRec& aLevels);

// ---------------------------------------------------------------- obstruction of a path
// The amplitude factor of the planes that the straight path from a cabinet
// to a mesh point crosses: 20 / (20 + c k) per crossed plane, c the extent
// of the plane around the crossing (metres: the geometric mean of the
// nearest and farthest outline edge), k the band's wave number (1/m); and
// whether the source lies in front of the receiver's own plane. A plane
// crossed exactly on an edge between two of its triangles counts once.
// Everything here only reads, allocates nothing and never raises: the map
// workers call it for every cabinet and point.

/// The planes one path crosses; the per-band factor is formed from them.
struct TKPObstructionCrossings
{
    static constexpr int32_t MaxCrossings = 64;
    int32_t Count = 0;
    std::array<double, MaxCrossings> Extent{};              ///< c of each crossed plane, metres
    std::array<const TKPSimBaseItem*, MaxCrossings> Item{};
    std::array<T3Vector, MaxCrossings> Point{};
    bool Front = true;
    /// The product of 20 / (20 + c k); 1 without crossings.
    double Factor(double k) const;
};

/// The triangles and outline edges of one calculation, prepared once on the
/// master thread (normals, bounding boxes, each plane's edges together) so
/// that the workers search each path quickly.
class TKPObstructionScene
{
public:
    /// aLengthToSI: metres per distance unit of the project.
    TKPObstructionScene(const TObjListOf<TKPGroundTriObj>& aTriList, const TObjListOf<TKPEdgeObj>& aEdgeList,
                        double aLengthToSI);
    /// No triangles or no edges: nothing obstructs and every source is in front.
    bool IsEmpty() const { return FTris.empty() || FEdges.empty(); }
    int32_t Get_NumTris() const { return int32_t(FTris.size()); }
    void Find_Crossings(const TVenueContours* aOwnMesh, const T3Vector& aSource, const T3Vector& aReceiver,
                        TKPObstructionCrossings& aCrossings) const;

private:
    struct TTri
    {
        TTriRec Tri;
        T3Vector N; ///< (P2 - P1) x (P3 - P1)
        T3Vector BoxMin, BoxMax;
        const TVenueContours* Mesh;
        const TKPSimBaseItem* Item;
        int32_t EdgeFirst, EdgeCount; ///< the plane's edges in FEdges
    };
    std::vector<TTri> FTris;
    std::vector<TLineRec> FEdges;
    double FLengthToSI = 1;
};

/// The factor over the plain lists (the scene does the same faster): 1 with
/// a nil or empty list; aFront false when the source lies behind an upward
/// triangle of aOwnMesh (the last own triangle decides).
double ObstructionFactor(const TObjListOf<TKPGroundTriObj>* aTriList, const TObjListOf<TKPEdgeObj>* aEdgeList,
                         const TVenueContours* aOwnMesh, double k, const T3Vector& aSource, const T3Vector& aReceiver,
                         bool& aFront);
