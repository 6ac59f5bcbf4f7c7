#pragma once
// What the map calculation tests share: line arrays of the shipped
// catalogue, floor planes, a master run waited for on this thread, and
// the direct-sound level of a point summed straight from the systems.

#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_VenueContour_Thread.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemQuad.h"
#include "W_Math0.h"
#include "W_Physics.h"

#include "DrawTestSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

/// A K12 array of aCabinets at (x, y, 10 m), aimed 5 degrees down, set up.
inline std::unique_ptr<TKPSystemLynArray_Classic> CalcTestArray(double x, double y, int32_t aCabinets = 4)
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys->Increment_ArraySpeakers(kpa_Main, aCabinets, -1);
    for (int32_t i = 1; i < sys->Get_NumSpeakers(); ++i) sys->Get_ArraySpeaker(i)->Set_RigAngleIndex(2);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {x, y, 10};
    pos.A.a = -5;
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

/// A direct-sound map of the third-octave band at 1 kHz, pink noise, all
/// planes, with triangles of aEdgeLength.
inline TKPContourParamRec CalcTestMapParams(double aEdgeLength = 2)
{
    TKPContourParamRec p;
    InitContourParamRec(p);
    p.AnalysisType = cat_DirectSound;
    p.DirectSoundType = cdst_FrequBands;
    p.DirectSoundFrequBandIntType = cdsi_Oct3;
    p.Frequ = 1000;
    p.EdgeLength = aEdgeLength;
    p.IncludeType = cit_All;
    p.DirectSoundSignalType = cdsst_PinkNoise268;
    p.DirectSoundSPLStepType = cdsss_6;
    p.AmplStepType = cast_100;
    return p;
}

/// A seated floor from (x0, y0) to (x1, y1) at height 0.
inline std::unique_ptr<TKPVenueItemQuad> CalcTestFloor(double x0, double y0, double x1, double y1)
{
    return std::make_unique<TKPVenueItemQuad>(T3VectorVector{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}},
                                              kpa_Seated, 0, QStringLiteral("F"), false);
}

/// What one run reported through its callbacks.
struct TCalcTestRun
{
    int32_t Ready = 0, Errors = 0;
    QString Error;
    TGraphRangeRec RE;
    TContourLevelsRec Levels;
    int32_t LastStage = 0, LastPercent = -1;
    /// Called on this thread at every progress report; sets the stop flag when it returns true.
    std::function<bool(int32_t aStage, int32_t aPercent)> OnProgress;
    /// Called with the thread at every progress report (to stop it from outside).
    std::function<void(TKPThread_VenueContours& aThread, int32_t aStage)> OnProgressThread;
    /// Called by the ready callback after it has recorded the result.
    std::function<void()> OnReady;
    /// Called by the error callback after it has recorded the message.
    std::function<void()> OnError;
    bool CalculatingInLastCallback = false;   ///< IsCalculating in the ready or error callback

    /// Runs a master over the systems and planes with aWorkers workers and waits for it.
    void Run(const TKPContourParamRec& aParam, const std::vector<TKPSystemBase*>& aSystems,
             const std::vector<TKPVenueItemBase*>& aItems, int32_t aWorkers = 4)
    {
        const int32_t keep = NumSubThreads;
        NumSubThreads = aWorkers;
        TKPThread_VenueContours* self = nullptr;
        TKPThread_VenueContours t(
            false,
            [this](const QString& S) {
                ++Errors;
                Error = S;
                CalculatingInLastCallback = IsCalculating;
                if (OnError) OnError();
            },
            [this](const TGraphRangeRec& aRE, const TContourLevelsRec& aL) {
                ++Ready;
                RE = aRE;
                Levels = aL;
                CalculatingInLastCallback = IsCalculating;
                if (OnReady) OnReady();
            },
            [this, &self](int32_t aStage, int32_t aNumStages, int32_t aPercent, bool& aStop) {
                EXPECT_EQ(aNumStages, 3);
                EXPECT_TRUE(IsCalculating);
                LastStage = aStage;
                LastPercent = aPercent;
                if (OnProgress && OnProgress(aStage, aPercent)) aStop = true;
                if (OnProgressThread) OnProgressThread(*self, aStage);
            });
        self = &t;
        t.Set_ThreadPriority(tpNormal);   // the test machine is shared: no starving at idle priority
        t.Set_Params(aParam, aSystems, aItems);
        t.Start();
        // the callbacks served as they come (waiting alone serves them every 5 ms)
        while (!t.Get_Finished()) TThread::CheckSynchronize(1);
        t.WaitFor();
        NumSubThreads = keep;
    }
};

/// The direct-sound level (dB) at aP of aMesh for the band settings of
/// aParam with pink-noise weighting: band by band each system's own sum
/// (headroom factor aFactor, obstacles aTris and aEdges or none), blended
/// by the mesh's edge length.
inline double CalcTestDirectLevel(const TKPContourParamRec& aParam, const std::vector<TKPSystemBase*>& aSystems,
                                  const TVenueContours& aMesh, const T3Vector& aP, double aFactor, TList* aTris,
                                  TList* aEdges)
{
    int32_t first = 0, last = 0, divisor = 0;
    TOctBandsTypes bandType{};
    bool single = false;
    ContourParam_BandSettings(aParam, first, last, divisor, bandType, single);
    const double e = LengthToSI(aMesh.Get_EdgeLength());
    double sum = 0;
    for (int32_t b = first; b <= last; ++b) {
        const double f = OctBandCenterFreq(bandType, b);
        double cre = 0, cim = 0, pw = 0;
        for (TKPSystemBase* s : aSystems) {
            Complex c{};
            s->Calc_Pressure_3D(f, aP, aTris, aEdges, &aMesh, c, aFactor);
            cre += c.x;
            cim += c.y;
            pw += c.x * c.x + c.y * c.y;
        }
        const double k = std::pow(e / (e + c_Medium / f), 4);
        const double w = LFWeighting(cdsst_PinkNoise268, f);
        sum += ((1 - k) * (cre * cre + cim * cim) + k * pw) * w * w;
    }
    return 20 * std::log10(std::sqrt(sum / divisor));
}
