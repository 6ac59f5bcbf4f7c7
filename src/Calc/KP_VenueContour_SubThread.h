#pragma once

// The workers of the map calculation. The master prepares one
// TKPContourSums per run from the systems (on its own thread, before any
// worker starts); every worker then evaluates points of the run's result
// meshes through it: the band sum of the direct-sound level with its blend
// of coherent and power summation, the arrival-time coherence of several
// systems, or the immersive count of the venue planes.
//
// The points are handed out in blocks (TKPContourWork): each worker starts
// on the blocks of its own chunk of meshes and, once that is done, takes
// blocks from the chunks the others are still on, so every worker stays
// busy to the end of the run however the points are spread over the meshes.
//
// The sums only read what was prepared and the systems; they take no lock,
// allocate nothing per point and never raise. A worker writes only the
// points of the blocks it took, its own range and its result fields; its
// only other contact with the other threads is the progress event, called
// after every 100 points, which raises to stop the worker.

#include "KP_Utils.h"
#include "Platform/Thread.h"
#include "W_Utils.h"

#include <QString>

#include <atomic>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TKPObstructionScene;
class TKPPressureBands;
class TKPSystemBase;
class TList;
class TVenueContours;

/// The arrival of one system at a point.
struct TKPTimeArrivalParamRec
{
    double p = 0;              ///< mean squared pressure magnitude, later relative to the largest
    double H10 = 0;            ///< distance from where the system's sound comes (see Calc_TimeArrival), metres
    double dx = 0;             ///< arrival offset in time windows
    double DelayDistance = 0;  ///< electronic delay as a distance, metres, later relative to the smallest
};
using TKPTimeArrivalParamArr = std::vector<TKPTimeArrivalParamRec>;

/// The blend weight of coherent and power summation: (e / (e + lambda))^4
/// for an edge length of e metres and the wavelength at f (1 at f = 0).
double ContourBlendWeight(double aEdgeLengthSI, double f);

/// The per-point sums of one map run over its systems, prepared once.
class TKPContourSums
{
public:
    /// The bands of the parameters' direct-sound settings (or the arrival
    /// frequencies of the arrival-time analyses), each system's cabinets
    /// prepared for the all-band sum. aLevelFactor: the map's headroom as a
    /// factor. aScene (nil: nothing obstructs) and the plain obstacle lists
    /// are kept for the SPL map; the caller keeps them alive.
    TKPContourSums(const TKPContourParamRec& aParam, const std::vector<TKPSystemBase*>& aSystems,
                   double aLevelFactor, const TKPObstructionScene* aScene, TList* aTriList, TList* aEdgeList);
    ~TKPContourSums();
    TKPContourSums(const TKPContourSums&) = delete;
    TKPContourSums& operator=(const TKPContourSums&) = delete;

    int32_t Get_NumBands() const { return int32_t(FFrequs.size()); }
    const std::vector<double>& Get_Frequs() const { return FFrequs; }
    int32_t Get_NumSystems() const { return int32_t(FSystems.size()); }
    /// The blend weight of every band for a mesh of edge length aEdgeLengthSI
    /// metres, into aK[0 .. Get_NumBands()).
    void Get_BlendWeights(double aEdgeLengthSI, double* aK) const;
    /// The direct-sound amplitude at aP (display units) of the mesh aMesh:
    /// sqrt(sum over bands of blended energy times weight^2 / divisor); 0
    /// where no system contributes. aK from Get_BlendWeights.
    double Calc_SPL(const T3Vector& aP, const TVenueContours* aMesh, const double* aK) const;
    /// The arrival-time coherence (0 to 1) at aP; false where no system
    /// reaches it. aScratch holds one record per system (sized here once).
    /// A system's arrival is measured from its acoustic centre at aP, the
    /// mean of its cabinets' radiation points weighted by each cabinet's
    /// amplitude there: a flown array radiates metres below the rigging point
    /// that is its position. A single speaker's arrival is measured from its
    /// position.
    bool Calc_TimeArrival(const T3Vector& aP, TKPTimeArrivalParamArr& aScratch, double& aValue) const;

private:
    struct TSystem
    {
        const TKPSystemBase* System = nullptr;
        int32_t SourceFirst = 0, NumSources = 0;   ///< its cabinets in the prepared sum
        bool Prepared = false;                     ///< false: summed band by band through the system
        /// The arrival is measured from its acoustic centre, not its position.
        bool FromCentre = false;
        T3Vector Position;                         ///< display units
        double DelayDistanceSI = 0;
    };
    /// Adds the system's pressure of every band to aRe, aIm.
    void Add_System(const TSystem& aSys, const T3Vector& aP, const TVenueContours* aMesh, bool aObstacles,
                    double* aRe, double* aIm) const;

    TKPContourAnalysisTypes FAnalysisType = cat_DirectSound;
    std::vector<double> FFrequs;
    std::vector<double> FWeight2;   ///< squared band weight
    int32_t FDivisor = 1;
    double FWindow = 0;             ///< arrival-time window, metres
    double FLevelFactor = 1;
    std::vector<TSystem> FSystems;
    std::unique_ptr<TKPPressureBands> FBands;
    const TKPObstructionScene* FScene = nullptr;
    TList* FTriList = nullptr;
    TList* FEdgeList = nullptr;
};

/// What the blocks of a TKPContourWork cut: the points of each mesh, its
/// working elements, or each mesh whole (as one block over its elements).
enum TKPContourWorkUnits : uint32_t { cwu_Points, cwu_Elements, cwu_Meshes };

/// The points of a run's result meshes in blocks for the workers. Blocks
/// lie in mesh order; worker i owns the blocks of its chunk of meshes
/// (Calc_SubThreadChunks) and takes them first, then the blocks the other
/// owners have not taken yet. The immersive count takes a whole mesh as one
/// block, since neighbouring elements write their shared points. Take,
/// Done and Cancel may be called from all workers at once.
class TKPContourWork
{
public:
    struct TBlock
    {
        int32_t Mesh = -1;           ///< index into the meshes
        int32_t First = 0, Last = 0; ///< points (elements for the immersive count) [First, Last)
    };
    static constexpr int32_t BlockPoints = 256;

    /// The meshes (nil entries are skipped) for aNumWorkers workers.
    TKPContourWork(const std::vector<TVenueContours*>& aMeshes, TKPContourAnalysisTypes aAnalysisType,
                   int32_t aNumWorkers);
    /// The same in blocks of aUnits (BlockPoints points or elements a block).
    TKPContourWork(const std::vector<TVenueContours*>& aMeshes, TKPContourWorkUnits aUnits, int32_t aNumWorkers);
    ~TKPContourWork();
    TKPContourWork(const TKPContourWork&) = delete;
    TKPContourWork& operator=(const TKPContourWork&) = delete;

    int32_t Get_NumWorkers() const { return int32_t(FOwners.size()); }
    int32_t Get_NumBlocks() const { return int32_t(FBlocks.size()); }
    TVenueContours* Get_Mesh(int32_t aIndex) const { return FMeshes[size_t(aIndex)]; }
    /// The next block for worker aWorker: its own first, then any other's;
    /// false when every block is taken.
    bool Take(int32_t aWorker, TBlock& aBlock);
    /// Marks a taken block computed; true when it was the last of its mesh,
    /// whose points are then all written and visible to the caller.
    bool Done(const TBlock& aBlock);
    /// No block is handed out any more (a worker failed).
    void Cancel() { FCancelled.store(true, std::memory_order_relaxed); }

private:
    struct TOwner;
    std::atomic<bool> FCancelled{false};
    std::vector<TVenueContours*> FMeshes;
    std::vector<TBlock> FBlocks;
    std::vector<std::unique_ptr<TOwner>> FOwners;
    std::unique_ptr<std::atomic<int32_t>[]> FRemaining;   ///< blocks of each mesh not done yet
};

/// A worker of the master's own stages, the meshing and the contours: it
/// takes blocks of a shared work as TKPSubThread_VenueContours does and
/// runs aBlockProc on each, then aMeshDoneProc for every mesh whose last
/// block it finished. An exception of either ends the worker and cancels
/// what is left of the work; aFinishedProc runs last, on the worker.
class TKPStageThread_VenueContours : public TThread
{
public:
    using TBlockProc = std::function<void(const TKPContourWork::TBlock& aBlock)>;
    using TMeshProc = std::function<void(int32_t aMesh)>;

    /// Suspended, at idle priority, not freed on terminate; the caller
    /// keeps aWork alive until the worker has finished.
    TKPStageThread_VenueContours(TKPContourWork& aWork, int32_t aWorker, TBlockProc aBlockProc,
                                 TMeshProc aMeshDoneProc, std::function<void()> aFinishedProc);
    ~TKPStageThread_VenueContours() override;

    bool Get_IsValid() const { return FIsValid; }
    const QString& Get_ErrorMsg() const { return FErrorMsg; }
    /// The mesh of the block that failed (-1 without a failure).
    int32_t Get_ErrorMesh() const { return FErrorMesh; }

protected:
    void Execute() override;

private:
    TKPContourWork& FWork;
    int32_t FWorker = 0;
    TBlockProc FBlockProc;
    TMeshProc FMeshDoneProc;
    std::function<void()> FFinishedProc;
    bool FIsValid = false;
    QString FErrorMsg;
    int32_t FErrorMesh = -1;
};

class TKPSubThread_VenueContours : public TThread
{
public:
    /// Suspended, at idle priority, not freed on terminate; the lists are
    /// copied, never their entries. The worker computes the meshes of the
    /// list alone.
    TKPSubThread_VenueContours(const TKPContourParamRec& aContourParam, const TKPContourSums& aSums,
                               const std::vector<TVenueContours*>& aContoursList,
                               const TKPShowProgressEvent& aShowProgressEvent);
    /// The same as worker aWorker of the shared aWork, which the caller
    /// keeps alive until the worker has finished.
    TKPSubThread_VenueContours(const TKPContourParamRec& aContourParam, const TKPContourSums& aSums,
                               TKPContourWork& aWork, int32_t aWorker,
                               const TKPShowProgressEvent& aShowProgressEvent);
    ~TKPSubThread_VenueContours() override;

    /// The value range of the valid points of the meshes this worker
    /// finished (took the last block of); (0, 0) before.
    const TMinMaxRec& Get_Range() const { return FRange; }
    bool Get_IsValid() const { return FIsValid; }
    const QString& Get_ErrorMsg() const { return FErrorMsg; }

    /// The worker's body on the calling thread (Execute runs it).
    void Calc_Contours();

protected:
    void Execute() override;

private:
    void Tick();
    /// The points or elements of one block.
    void Calc_Block(const TKPContourWork::TBlock& aBlock, TKPTimeArrivalParamArr& aScratch);
    std::unique_ptr<TKPContourWork> FOwnWork;   ///< of the list given alone
    TKPContourWork& FWork;
    int32_t FWorker = 0;
    const TKPContourSums& FSums;
    TMinMaxRec FRange{0, 0};
    TKPContourParamRec FContourParam;
    TKPShowProgressEvent FShowProgressEvent;
    bool FIsValid = false;
    QString FErrorMsg;
    int32_t FCount = 0;
};
