#pragma once

// Directivity of all bands towards one direction at once: the lookups of the
// map's inner loop. A lookup is prepared once, on the thread that owns the
// data, for one directivity source (a curve file or a balloon file) and a
// list of band frequencies: the frequency positions of every band are found
// then, so a call only finds the angle cell of its direction and reads the
// band values around it. The results equal those of the single lookups
// (TKPDirData::Get_Directivity and Get_Ampl_Rear, TKPBallonData::Get_Directivity)
// at each band frequency.
//
// A prepared lookup is read-only: many threads may call it at once; a call
// takes no lock, allocates nothing, makes no virtual call and never raises.
// It keeps pointers into the data it was prepared from: the data must
// outlive it and must not change meanwhile (a map run reads them unchanged).

#include "KP_Utils.h"
#include "W_Utils.h"

#include <cstdint>
#include <memory>
#include <vector>

class TKPBallonData;
class TKPDirData;
class TKPProtoSpeaker;

/// The curves of a directivity file (amplitude per frequency, one curve per
/// angle off the axis), prepared for fixed bands.
class TKPDirDataBands
{
public:
    /// Raises what the single lookups would raise on this data (curves whose
    /// point count differs from the first curve's).
    TKPDirDataBands(const TKPDirData& aDir, const std::vector<double>& aFrequs);

    int32_t Get_NumBands() const { return FNumBands; }
    /// aAmpl[b] := TKPDirData::Get_Directivity (band frequency b, aTheta, aRadSide).
    void Get_Directivity(double aTheta, TKPUserRadDirTypes aRadSide, double* aAmpl) const;
    /// TKPDirData::Get_Ampl_Rear of every band (fixed per band).
    const double* Get_AmplRear() const { return FRear.data(); }

private:
    enum TBandMode : uint8_t { bm_Cell, bm_Degenerate, bm_Point };
    struct TBand
    {
        double ax = 0, x1 = 0, x2 = 0;
        double u = 0;       ///< (ax - x1) / (x2 - x1) of a cell band
        double last = 0;    ///< the value above the last curve of a list that is not periodic
        TBandMode mode = bm_Point;
    };
    /// The curve index at or below a shown angle, and the angle as stored.
    int32_t Find_Curve(double& ay) const;

    int32_t FNumBands = 0;
    int32_t FNumCurves = 0;          ///< 0: every band answers 1
    double FRotZ = 0;
    TKPRadSideTypes FRadSideType = brs_Symmetric;
    // the curve list's y axis
    bool FPeriodic = false, FHasScale = false;
    double FShift = 0, FStretch = 1, FPeriodicShift = 0;
    TMinMaxRec FRange{};             ///< stored values
    std::vector<double> FY;          ///< stored value per curve index 0 .. n (n: the turn closed)
    std::vector<TBand> FBands;
    /// Per curve and band the amplitudes at the band's points xi and xi + 1.
    std::vector<double> FAmpl;
    std::vector<double> FRear;
};

/// A balloon file prepared for fixed bands.
class TKPBallonBands
{
public:
    TKPBallonBands(const TKPBallonData& aBallon, const std::vector<double>& aFrequs);

    int32_t Get_NumBands() const { return FNumBands; }
    /// aAmpl[b] := TKPBallonData::Get_Directivity (band frequency b, the
    /// direction, aRotHoriz, aUserRadDirType): the same level in dB, turned
    /// into an amplitude by an exponential of our own that differs from
    /// std::exp by at most a few units in the last place.
    void Get_Directivity(const T3Vector& aSphericalCoord, bool aRotHoriz, TKPUserRadDirTypes aUserRadDirType,
                         double* aAmpl) const;

private:
    struct TBand
    {
        int32_t b1 = -1, b2 = -1; ///< balloons of the band (FLevels), -1 none
        double w = 0;             ///< share of b2
    };
    const TKPBallonData* FData;
    int32_t FNumBands = 0;
    /// All balloons share grid, step, azimuth turn and side: the cell of a
    /// direction is found once. Otherwise each band asks the file.
    bool FUniform = false;
    bool FHasEmptyBands = false;  ///< bands without a balloon (answer 0)
    int32_t FRows = 0, FCols = 0;
    double FStep = 0, FZRot = 0;
    TKPRadSideTypes FRadSideType = brs_Symmetric;
    std::vector<double> FFrequs;
    std::vector<const double*> FLevels; ///< matrix of each balloon of the file
    /// When uniform: the levels by grid point, then balloon.
    std::vector<double> FLevelsT;
    std::vector<TBand> FBands;
    /// When uniform, the bands again by field, padded to a multiple of 4 with
    /// bands that read balloon 0 with no second balloon, for the lookup that
    /// reads four bands at a time.
    std::vector<int32_t> FK1, FK2;  ///< first and second balloon (none: the first)
    std::vector<double> FW;         ///< share of the second balloon
    std::vector<int64_t> FHas2;     ///< all ones where a second balloon counts
};

/// The directivity source a cabinet of a product reads for one data set
/// (TKPProtoSpeaker::Get_DirBase; a negative set is the horizontally turned
/// set of its absolute value), prepared for fixed bands: a balloon file,
/// else a curve file, else none (the simulation, asked per band).
class TKPDirectivityBands
{
public:
    TKPDirectivityBands(const TKPProtoSpeaker* aProto, int32_t aDirDataSet, const std::vector<double>& aFrequs);
    ~TKPDirectivityBands();

    const TKPProtoSpeaker* Get_Prototype() const { return FProto; }
    int32_t Get_DirDataSet() const { return FDirDataSet; }
    bool Get_RotHoriz() const { return FDirDataSet < 0; }
    int32_t Get_NumBands() const { return int32_t(FFrequs.size()); }
    const std::vector<double>& Get_Frequs() const { return FFrequs; }
    /// Nil when the set has no balloon.
    const TKPBallonBands* Get_Ballon() const { return FBallon.get(); }
    /// Nil when the set has a balloon or no curves.
    const TKPDirDataBands* Get_Dir() const { return FDir.get(); }

private:
    const TKPProtoSpeaker* FProto;
    int32_t FDirDataSet;
    std::vector<double> FFrequs;
    std::unique_ptr<TKPBallonBands> FBallon;
    std::unique_ptr<TKPDirDataBands> FDir;
};
