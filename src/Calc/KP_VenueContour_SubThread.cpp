/*
 * Computes the values of venue contour meshes on several threads. TKPContourSums is prepared once
 * from the parameters and systems and is then only read by the workers, through const methods that
 * turn a point into a level or an arrival value. TKPContourWork cuts the meshes into blocks;
 * workers loop over Take, compute and Done, and whoever finishes a mesh's last block completes
 * that mesh. The sums and a shared work are held by reference, so they must outlive the threads
 * using them.
 */
#include "KP_VenueContour_SubThread.h"

#include "Platform/Exception.h"
#include "KP_VenueContour_Thread.h"

#include "KP_System_Base.h"
#include "KP_Prototype_Items.h"
#include "KP_System_LynArray_Base.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_PressureBands.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_System_WxmArray.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_CombiArray.h"
#include "KP_System_KdArray_Base.h"
#include "KP_System_LynArraySubs_Base.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemBase.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Physics.h"

#include <algorithm>
#include <cmath>

// Share of the power sum against the phase-true sum at one frequency: the fourth power of e / (e +
// lambda). An edge of one wavelength gives 0.5^4 = 0.0625, three wavelengths give 0.75^4 = 0.316,
// and a zero or negative edge gives 0, the pure phase-true sum.
double ContourBlendWeight(double aEdgeLengthSI, double f)
{
    const double lambda = GetWaveLength(f);
    const double e = std::max(aEdgeLengthSI, 0.0);
    // Keeps the division below from having a zero denominator; the answer is then the pure power
    // sum.
    if (e + lambda <= 0) return 1.0;
    const double q = e / (e + lambda);
    return (q * q) * (q * q);
}

// ---------------------------------------------------------------- the prepared sums

namespace {

/// A single speaker on the all-band path; false for a K210, whose
/// directivity differs per radiation point and which Calc_Pressure_3D
/// answers band by band (a muted one, a boundary-element unit or one not
/// set up adds nothing either way).
bool PreparedSingleSpeaker(TKPPressureBands& aBands, const TKPSystemSingleSpeaker& aSystem)
{
    const TKPProtoSpeaker* proto = aSystem.Get_ProtoType();
    if (proto != nullptr && proto->FSingleSpeakerType == csp_K210) return false;
    aBands.Add_SingleSpeaker(aSystem);
    return true;
}

} // namespace

TKPContourSums::TKPContourSums(const TKPContourParamRec& aParam, const std::vector<TKPSystemBase*>& aSystems,
                               double aLevelFactor, const TKPObstructionScene* aScene, TList* aTriList,
                               TList* aEdgeList)
    : FAnalysisType(aParam.AnalysisType), FScene(aScene), FTriList(aTriList), FEdgeList(aEdgeList)
{
    switch (FAnalysisType) {
    case cat_DirectSound: {
        // These defaults describe an empty band range, so the loop below would add no frequency
        // unless the settings replace them.
        int32_t first = 0, last = -1, divisor = 1;
        TOctBandsTypes bandType = oct_1;
        bool single = false;
        ContourParam_BandSettings(aParam, first, last, divisor, bandType, single);
        if (single) {
            FFrequs.push_back(aParam.Frequ);
            divisor = 1;
        } else {
            for (int32_t i = first; i <= last; ++i) FFrequs.push_back(OctBandCenterFreq(bandType, i));
        }
        // Calc_SPL divides by this value, so it is kept at 1 or more.
        FDivisor = std::max(divisor, 1);
        const TSPLWeightingTypes weighting = BroadBandWeightingType(aParam.DirectSoundType, aParam.DirectSoundBroadBandType);
        TKPContourDirectSoundSignalTypes signal = aParam.DirectSoundSignalType;
        CorrectDirectSoundSignalType(aParam.DirectSoundType, aParam.DirectSoundBroadBandType, signal);
        for (double f : FFrequs) {
            const double w = GetSPLWeighting(weighting, f) * LFWeighting(signal, f);
            // Stored squared because Calc_SPL applies it to squared pressures: a weighting of 0.5
            // counts as 0.25.
            FWeight2.push_back(w * w);
        }
        FLevelFactor = aLevelFactor;
        break;
    }
    case cat_ArrivalTime_Tops:
        FFrequs = {1500};
        // The window is a path length, not a time: the distance sound covers in 20 ms, about 6.9 m
        // at 343 m/s. Calc_TimeArrival can then divide path differences in metres by it.
        FWindow = c_Medium * 0.02;
        break;
    case cat_ArrivalTime_Subs:
        FFrequs = {60, 85, 120};
        FWindow = c_Medium * 0.002;
        break;
    default:
        break;   // the immersive count sums no pressure
    }
    // With no frequencies FBands stays null, and the systems below are listed without prepared
    // sources. Otherwise the number of frequencies must fit MaxBands, the size of the local arrays
    // in the sums.
    if (!FFrequs.empty()) FBands = std::make_unique<TKPPressureBands>(FFrequs, sp_SPL, FLevelFactor);
    for (TKPSystemBase* s : aSystems) {
        if (s == nullptr || !s->IsContourAnalysis(aParam.IncludeType)) continue;
        TSystem sys;
        sys.System = s;
        sys.Position = s->Get_Position().P;
        sys.DelayDistanceSI = ElecDelayDistanceSI(s->Get_Electronics());
        if (FBands) {
            // every kind whose sum the all-band path knows (by its kind, so
            // that no other kind built on one of them is taken for it); the
            // others band by band
            const int32_t first = FBands->Get_NumSources();
            const TKPSystemTypes kind = s->Get_SystemType();
            bool prepared = true;
            if (const auto* lyn = dynamic_cast<const TKPSystemLynArrayBase*>(s))
                FBands->Add_LynArray(*lyn);
            else if (const auto* single = dynamic_cast<const TKPSystemSingleSpeaker*>(s);
                     single != nullptr && kind == kps_SingleSpeaker)
                prepared = PreparedSingleSpeaker(*FBands, *single);
            else if (const auto* wedges = dynamic_cast<const TKPSystemWedgeArray*>(s);
                     wedges != nullptr && kind == kps_WedgeArray)
                FBands->Add_WedgeArray(*wedges);
            else if (const auto* fan = dynamic_cast<const TKPSystemLynArray_Horiz*>(s);
                     fan != nullptr && kind == kps_LynHorizArray)
                FBands->Add_LynHorizArray(*fan);
            else if (const auto* wxm = dynamic_cast<const TKPSystemWxmArray*>(s); wxm != nullptr && kind == kps_WxmArray)
                FBands->Add_WxmArray(*wxm);
            else if (const auto* subs = dynamic_cast<const TKPSystemLynArraySubs_Base*>(s);
                     subs != nullptr && (kind == kps_LynSubArray || kind == kps_LynSubHorizArray))
                FBands->Add_SubArray(*subs);
            else if (const auto* combi = dynamic_cast<const TKPSystemCombiArray*>(s);
                     combi != nullptr && kind == kps_CombiArray)
                FBands->Add_CombiArray(*combi);
            else if (const auto* kd = dynamic_cast<const TKPSystemKdArrayBase*>(s); kd != nullptr && kind == kps_KdArray)
                FBands->Add_KdArray(*kd);
            else if (const auto* cardio = dynamic_cast<const TKPSystemCardioSub*>(s);
                     cardio != nullptr && kind == kps_CardioSub)
                FBands->Add_CardioSub(*cardio);
            else if (const auto* qrt = dynamic_cast<const TKPSystemLynCluster_QRT*>(s);
                     qrt != nullptr && kind == kps_QRTCluster)
                FBands->Add_QRTCluster(*qrt);
            else if (const auto* qrtSubs = dynamic_cast<const TKPSystemLynClusterSubs_QRT*>(s);
                     qrtSubs != nullptr && kind == kps_QRTClusterSubs)
                FBands->Add_QRTClusterSubs(*qrtSubs);
            else
                prepared = false;
            sys.Prepared = prepared;
            sys.SourceFirst = first;
            sys.NumSources = prepared ? FBands->Get_NumSources() - first : 0;
            // Only a prepared system with sources that is not a single speaker gets its distance
            // from a weighted centre; the others are measured from their position.
            sys.FromCentre = prepared && kind != kps_SingleSpeaker && sys.NumSources > 0;
        }
        FSystems.push_back(sys);
    }
}

TKPContourSums::~TKPContourSums() = default;

// Writes one weight per frequency, so aK needs room for all of them. The weights depend on the
// edge length alone and can be reused for every point of a mesh.
void TKPContourSums::Get_BlendWeights(double aEdgeLengthSI, double* aK) const
{
    for (size_t b = 0; b < FFrequs.size(); ++b) aK[b] = ContourBlendWeight(aEdgeLengthSI, FFrequs[b]);
}

// Adds to aRe and aIm without clearing them, so the caller zeroes them first. Without aObstacles
// both the prepared path and the band-by-band path get null in place of the obstruction data.
void TKPContourSums::Add_System(const TSystem& aSys, const T3Vector& aP, const TVenueContours* aMesh,
                                bool aObstacles, double* aRe, double* aIm) const
{
    if (aSys.Prepared) {
        const TKPObstructionScene* scene = aObstacles ? FScene : nullptr;
        FBands->Add_Pressures(aSys.SourceFirst, aSys.NumSources, aP, scene, aMesh, aRe, aIm);
        return;
    }
    // a kind without a prepared sum: band by band through the system
    for (size_t b = 0; b < FFrequs.size(); ++b) {
        Complex p{};
        if (aSys.System->Calc_Pressure_3D(FFrequs[b], aP, aObstacles ? FTriList : nullptr,
                                          aObstacles ? FEdgeList : nullptr, aMesh, p, FLevelFactor)) {
            aRe[b] += p.x;
            aIm[b] += p.y;
        }
    }
}

// Sums the systems twice per band, with phase and as power, and mixes the two by aK. Two in-phase
// pressures of 1 give 4 and 2, so a weight of 0.0625 yields 0.9375 * 4 + 0.0625 * 2 = 3.875; in
// opposite phase it yields 0.125 instead of full cancellation. The result is a linear pressure,
// not decibels.
double TKPContourSums::Calc_SPL(const T3Vector& aP, const TVenueContours* aMesh, const double* aK) const
{
    const size_t nb = FFrequs.size();
    if (nb == 0 || FAnalysisType != cat_DirectSound) return 0;
    double cRe[TKPPressureBands::MaxBands] = {}, cIm[TKPPressureBands::MaxBands] = {};
    double power[TKPPressureBands::MaxBands] = {};
    double re[TKPPressureBands::MaxBands], im[TKPPressureBands::MaxBands];
    for (const TSystem& sys : FSystems) {
        std::fill(re, re + nb, 0.0);
        std::fill(im, im + nb, 0.0);
        Add_System(sys, aP, aMesh, true, re, im);
        for (size_t b = 0; b < nb; ++b) {
            cRe[b] += re[b];
            cIm[b] += im[b];
            // The power is taken from the finished sum of one system, so the sources inside a
            // system keep their phase relation whatever the weight is.
            power[b] += re[b] * re[b] + im[b] * im[b];
        }
    }
    double sum = 0;
    for (size_t b = 0; b < nb; ++b)
        sum += ((1 - aK[b]) * (cRe[b] * cRe[b] + cIm[b] * cIm[b]) + aK[b] * power[b]) * FWeight2[b];
    return std::sqrt(sum / FDivisor);
}

// Rates from 0 to 1 how closely the systems arrive together at aP, weighted by their power there.
// First each system's power, distance and delay are collected, then all are compared with the
// strongest one. False means that no system contributes or that the analysis is not an arrival
// one; aValue is then 0.
bool TKPContourSums::Calc_TimeArrival(const T3Vector& aP, TKPTimeArrivalParamArr& aScratch, double& aValue) const
{
    aValue = 0;
    const size_t nb = FFrequs.size();
    if (nb == 0 || FWindow <= 0 || FAnalysisType == cat_DirectSound) return false;
    // The caller's buffer is reused from point to point, so old entries must be wiped. Entry i
    // belongs to system i, and one that is skipped below keeps the power set by this reset.
    aScratch.resize(FSystems.size());
    std::fill(aScratch.begin(), aScratch.end(), TKPTimeArrivalParamRec{});
    double maxP = 0, minDelay = 1e9;
    int32_t contributors = 0, ref = -1;
    double re[TKPPressureBands::MaxBands], im[TKPPressureBands::MaxBands];
    for (size_t i = 0; i < FSystems.size(); ++i) {
        const TSystem& sys = FSystems[i];
        std::fill(re, re + nb, 0.0);
        std::fill(im, im + nb, 0.0);
        T3Vector from = sys.Position;
        if (sys.FromCentre) {
            // cabinet by cabinet, in the order of the all-band sum; each
            // cabinet's radiation points weighted by its amplitude here
            T3Vector centre{0, 0, 0};
            double weights = 0;
            for (int32_t s = sys.SourceFirst; s < sys.SourceFirst + sys.NumSources; ++s) {
                double sRe[TKPPressureBands::MaxBands], sIm[TKPPressureBands::MaxBands];
                std::fill(sRe, sRe + nb, 0.0);
                std::fill(sIm, sIm + nb, 0.0);
                if (!FBands->Add_Pressure(s, aP, nullptr, nullptr, sRe, sIm)) continue;
                double e = 0;
                for (size_t b = 0; b < nb; ++b) {
                    re[b] += sRe[b];
                    im[b] += sIm[b];
                    e += sRe[b] * sRe[b] + sIm[b] * sIm[b];
                }
                // Root mean square over the bands, used as this cabinet's weight: amplitudes 3 and
                // 1 put the centre a quarter of the way from the first cabinet to the second.
                const double a = std::sqrt(e / double(nb));
                centre = Add3Vector(centre, Scale3Vector(FBands->Get_SourceCentre(s), a));
                weights += a;
            }
            // If no cabinet contributed, the system's position stays as the starting point and the
            // division by zero is avoided.
            if (weights > 0) from = Scale3Vector(centre, 1 / weights);
        } else {
            // Arrival values ignore obstacles on this path as well, matching the null scene given
            // to the cabinets above.
            Add_System(sys, aP, nullptr, false, re, im);
        }
        double mean = 0;
        for (size_t b = 0; b < nb; ++b) mean += re[b] * re[b] + im[b] * im[b];
        mean /= double(nb);
        // Written as a negation so that a NaN is skipped along with zero.
        if (!(mean > 0)) continue;
        TKPTimeArrivalParamRec& r = aScratch[i];
        r.p = mean;
        // The strongest system becomes the reference; on equal power the earlier one stays, as the
        // comparison is strict.
        if (mean > maxP || ref < 0) {
            maxP = std::max(maxP, mean);
            ref = int32_t(i);
        }
        r.H10 = LengthToSI(Distance3Vector(from, aP));
        r.DelayDistance = sys.DelayDistanceSI;
        minDelay = std::min(minDelay, r.DelayDistance);
        ++contributors;
    }
    if (contributors < 1 || !(maxP > 0)) return false;
    // A lone system has nothing to be out of step with, so it gets the best value without a
    // comparison.
    if (contributors == 1) {
        aValue = 1;
        return true;
    }
    // Scales the reference's power to 1 and counts the delays from the smallest one among the
    // contributors.
    for (TKPTimeArrivalParamRec& r : aScratch) {
        r.p /= maxP;
        r.DelayDistance -= minDelay;
    }
    const TKPTimeArrivalParamRec& refRec = aScratch[size_t(ref)];
    double sumP = 0, sumDx = 0;
    for (TKPTimeArrivalParamRec& r : aScratch) {
        // Difference in acoustic path plus electronic delay, in windows. A system at 13 m without
        // delay against a reference at 10 m with 3 m of delay gives 13 - 10 - (3 - 0) = 0, so both
        // arrive together.
        r.dx = (r.H10 - refRec.H10 - (refRec.DelayDistance - r.DelayDistance)) / FWindow;
        sumDx += std::fabs(r.dx) * r.p;
        sumP += r.p;
    }
    if (sumP > 0) {
        const double rr = sumDx / sumP;
        // A raised cosine falls from 1 at no offset to 0 at a full window. Two equally strong
        // systems one window apart average to rr = 0.5, because the reference itself counts with
        // offset 0, and that gives 0.5.
        if (rr < 1) aValue = std::clamp((1 + std::cos(M_PI * rr)) / 2, 0.0, 1.0);
    }
    return true;
}

// ---------------------------------------------------------------- the blocks of a run

struct TKPContourWork::TOwner
{
    // Index into FBlocks of the next block to hand out from this worker's range. Other workers
    // advance the same counter when they take over, and it can run past End.
    std::atomic<int32_t> Next{0};
    int32_t End = 0;
};

// Immersive counts are worked in whole meshes, the other analyses in blocks of points.
TKPContourWork::TKPContourWork(const std::vector<TVenueContours*>& aMeshes, TKPContourAnalysisTypes aAnalysisType,
                               int32_t aNumWorkers)
    : TKPContourWork(aMeshes, aAnalysisType == cat_Immersive ? cwu_Meshes : cwu_Points, aNumWorkers)
{
}

TKPContourWork::TKPContourWork(const std::vector<TVenueContours*>& aMeshes, TKPContourWorkUnits aUnits,
                               int32_t aNumWorkers)
{
    // Null meshes are dropped, so a block's mesh number refers to FMeshes and can differ from the
    // position in the caller's list.
    for (TVenueContours* m : aMeshes)
        if (m != nullptr) FMeshes.push_back(m);
    FRemaining = std::make_unique<std::atomic<int32_t>[]>(std::max<size_t>(FMeshes.size(), 1));
    const int32_t workers = std::max(aNumWorkers, 1);
    for (int32_t i = 0; i < workers; ++i) FOwners.push_back(std::make_unique<TOwner>());
    const bool whole = aUnits == cwu_Meshes;
    // Each worker starts with its own run of neighbouring meshes; the blocks of a run lie together
    // in FBlocks, so two indices are enough to describe it.
    const auto chunks = Calc_SubThreadChunks(int32_t(FMeshes.size()), workers);
    for (size_t c = 0; c < chunks.size(); ++c) {
        const auto [first, count] = chunks[c];
        FOwners[c]->Next.store(int32_t(FBlocks.size()));
        for (int32_t m = first; m < first + count; ++m) {
            const TVenueContours* mesh = FMeshes[size_t(m)];
            // The unit decides what First and Last count: points, or the mesh's work elements.
            // Calc_Block has to index the same list.
            const int32_t n = aUnits == cwu_Points ? mesh->Get_Points().Count() : mesh->Get_WorkElements().Count();
            // a mesh without points still has its one block, so that it is finished
            const int32_t step = whole ? std::max(n, 1) : BlockPoints;
            int32_t blocks = 0;
            int32_t p = 0;
            // Last is exclusive and the final block may be short: 250 points in steps of 100 give
            // 0-100, 100-200 and 200-250. The body runs once even for n = 0.
            do {
                FBlocks.push_back({m, p, std::min(p + step, n)});
                ++blocks;
                p += step;
            } while (p < n);
            FRemaining[size_t(m)].store(blocks);
        }
        FOwners[c]->End = int32_t(FBlocks.size());
    }
    // workers without a chunk of their own only take over
    for (size_t c = chunks.size(); c < FOwners.size(); ++c) {
        FOwners[c]->Next.store(int32_t(FBlocks.size()));
        FOwners[c]->End = int32_t(FBlocks.size());
    }
}

// Defined here because destroying FOwners needs the complete TOwner, which is declared in this
// source.
TKPContourWork::~TKPContourWork() = default;

// Serves the worker's own range first (k = 0), then goes round the others, so an idle worker helps
// with what is left. With 4 workers, worker 2 looks at 2, 3, 0, 1. False means that no block is
// left or the work was cancelled.
bool TKPContourWork::Take(int32_t aWorker, TBlock& aBlock)
{
    if (FCancelled.load(std::memory_order_relaxed)) return false;
    const int32_t n = int32_t(FOwners.size());
    for (int32_t k = 0; k < n; ++k) {
        TOwner& o = *FOwners[size_t((aWorker + k) % n)];
        // Skips a used-up range without raising its counter again on every later call.
        if (o.Next.load(std::memory_order_relaxed) >= o.End) continue;
        const int32_t i = o.Next.fetch_add(1, std::memory_order_relaxed);
        // Two workers can both pass the test above for the last block; the counter gives them
        // different numbers, and the one at or beyond End moves on to the next range.
        if (i < o.End) {
            aBlock = FBlocks[size_t(i)];
            return true;
        }
    }
    return false;
}

// True for exactly one caller per mesh, provided each taken block is reported once: the value
// before the subtraction is 1 only for the last. The acquire-release order lets that caller see
// the points the other workers wrote.
bool TKPContourWork::Done(const TBlock& aBlock)
{
    return FRemaining[size_t(aBlock.Mesh)].fetch_sub(1, std::memory_order_acq_rel) == 1;
}

// ---------------------------------------------------------------- the master's stages on the workers

TKPStageThread_VenueContours::TKPStageThread_VenueContours(TKPContourWork& aWork, int32_t aWorker,
                                                           TBlockProc aBlockProc, TMeshProc aMeshDoneProc,
                                                           std::function<void()> aFinishedProc)
    : TThread(true), FWork(aWork), FWorker(aWorker), FBlockProc(std::move(aBlockProc)),
      FMeshDoneProc(std::move(aMeshDoneProc)), FFinishedProc(std::move(aFinishedProc))
{
    Set_Priority(tpIdle);
}

// Waits for a started thread, since Execute uses members of this object. The loop itself ends
// through FWork, when the blocks run out or the work is cancelled.
TKPStageThread_VenueContours::~TKPStageThread_VenueContours()
{
    Terminate();
    if (Get_Started()) WaitFor();
}

void TKPStageThread_VenueContours::Execute()
{
    // Declared outside the try block so that the handler can still name the mesh being worked on.
    TKPContourWork::TBlock block;
    try {
        while (FWork.Take(FWorker, block)) {
            if (FBlockProc) FBlockProc(block);
            if (FWork.Done(block) && FMeshDoneProc) FMeshDoneProc(block.Mesh);
        }
        FIsValid = true;
    } catch (...) {
        FErrorMsg = ExceptionText(std::current_exception());
        FErrorMesh = block.Mesh;
        FIsValid = false;
        // The other workers stop at their next Take. The failed block is not always reported as
        // done, so its mesh may never reach the mesh-done call.
        FWork.Cancel();
    }
    // Runs after success and failure alike, on this thread and outside the try block.
    if (FFinishedProc) FFinishedProc();
}

// ---------------------------------------------------------------- the worker

TKPSubThread_VenueContours::TKPSubThread_VenueContours(const TKPContourParamRec& aContourParam,
                                                       const TKPContourSums& aSums,
                                                       const std::vector<TVenueContours*>& aContoursList,
                                                       const TKPShowProgressEvent& aShowProgressEvent)
    : TThread(true), FOwnWork(std::make_unique<TKPContourWork>(aContoursList, aContourParam.AnalysisType, 1)),
      FWork(*FOwnWork), FSums(aSums), FContourParam(aContourParam), FShowProgressEvent(aShowProgressEvent)
{
    Set_Priority(tpIdle);
}

// A worker of a shared work: aWork is only referenced, and aWorker names the range it starts with.
// The other constructor owns a work made for a single worker.
TKPSubThread_VenueContours::TKPSubThread_VenueContours(const TKPContourParamRec& aContourParam,
                                                       const TKPContourSums& aSums, TKPContourWork& aWork,
                                                       int32_t aWorker,
                                                       const TKPShowProgressEvent& aShowProgressEvent)
    : TThread(true), FWork(aWork), FWorker(aWorker), FSums(aSums), FContourParam(aContourParam),
      FShowProgressEvent(aShowProgressEvent)
{
    Set_Priority(tpIdle);
}

TKPSubThread_VenueContours::~TKPSubThread_VenueContours()
{
    Terminate();
    if (Get_Started()) WaitFor();
}

// Errors are kept as text for whoever reads the result. A cancelled work ends the loop normally,
// so FIsValid is true then as well and does not prove that every block was computed.
void TKPSubThread_VenueContours::Execute()
{
    try {
        Calc_Contours();
        FIsValid = true;
    } catch (const Exception& e) {
        FErrorMsg = e.Message();
        FIsValid = false;
    } catch (const std::exception& e) {
        FErrorMsg = ExceptionText(e);
        FIsValid = false;
    }
}

// Reports in steps of 100 items: a worker with 250 points calls the event twice, and the last 50
// go unreported.
void TKPSubThread_VenueContours::Tick()
{
    if (++FCount % 100 == 0 && FShowProgressEvent) FShowProgressEvent(100);
}

void TKPSubThread_VenueContours::Calc_Contours()
{
    FCount = 0;
    // Kept across blocks so that its memory is reused instead of being allocated for each point.
    TKPTimeArrivalParamArr scratch;
    TKPContourWork::TBlock block;
    while (FWork.Take(FWorker, block)) {
        Calc_Block(block, scratch);
        if (!FWork.Done(block)) continue;
        // the mesh's last block: every point of it is written
        TVenueContours* mesh = FWork.Get_Mesh(block.Mesh);
        if (FContourParam.AnalysisType == cat_Immersive) mesh->Create_ImmersiveCountSpeakers();
        // Done only after the mesh's last block, because a range taken earlier would read points
        // that other workers are still writing. The same FRange is passed for every mesh this
        // worker finishes.
        mesh->CalculateDataRange(FRange);
    }
}

// Writes only the items from First up to, but not including, Last. Blocks of a mesh do not
// overlap, so several workers can fill the same mesh without a lock.
void TKPSubThread_VenueContours::Calc_Block(const TKPContourWork::TBlock& aBlock, TKPTimeArrivalParamArr& aScratch)
{
    TVenueContours* mesh = FWork.Get_Mesh(aBlock.Mesh);
    const TObjListOf<TVenueContourPoint>& points = mesh->Get_Points();
    switch (FContourParam.AnalysisType) {
    case cat_DirectSound: {
        double k[TKPPressureBands::MaxBands];
        // The edge length belongs to the mesh, so one set of weights serves the whole block.
        FSums.Get_BlendWeights(LengthToSI(mesh->Get_EdgeLength()), k);
        for (int32_t i = aBlock.First; i < aBlock.Last; ++i) {
            TVenueContourPoint* pt = points.Get(i);
            const double v = FSums.Calc_SPL(pt->P0, mesh, k);
            // Zero has no finite level in decibels and marks a point without sound; it and any
            // non-finite sum become invalid points with the value 0.
            pt->IsValid = v != 0 && std::isfinite(v);
            pt->FieldValue = pt->IsValid ? dB20(v) : 0;
            Tick();
        }
        break;
    }
    case cat_ArrivalTime_Tops:
    case cat_ArrivalTime_Subs:
        for (int32_t i = aBlock.First; i < aBlock.Last; ++i) {
            TVenueContourPoint* pt = points.Get(i);
            double v = 0;
            // The value is already on the scale 0 to 1 and is stored as it is; an invalid point
            // gets 0.
            pt->IsValid = FSums.Calc_TimeArrival(pt->P0, aScratch, v);
            pt->FieldValue = v;
            Tick();
        }
        break;
    case cat_Immersive: {
        const auto* item = dynamic_cast<const TKPVenueItemBase*>(mesh->Get_VenueItem());
        const TObjListOf<TVenueContourElement>& elements = mesh->Get_WorkElements();
        for (int32_t i = aBlock.First; i < aBlock.Last; ++i) {
            // A mesh whose venue item is of another type gets no count, but its elements still
            // advance the progress.
            if (item) item->Calc_ImmersiveCount3(*elements.Get(i));
            Tick();
        }
        break;
    }
    }
}
