#pragma once

// The complex-pressure sum of the map workers: every band of a map run for
// one (point, source) at once. A source is one cabinet of a system; a map
// run prepares its sources once, on the thread that owns the systems, with
// everything that depends only on the band and the cabinet (wave number,
// delay phase, attenuation, weighting, on-axis response, device and
// cardioid factors, air absorption, the map's level factor, the prepared
// directivity lookup). A call then finds the geometry of the point once for
// all bands (the directions and distances of the radiation points, the
// obstruction of the path) and adds each band's term: low bands by an exact
// expansion of the cabinet's sum about its middle distance, the others
// with a sine, cosine and exponential per radiation point.
//
// The terms equal those of TKPSystemBase::Calc_Pressure_3D band by band
// (the directivity exactly, the phase and absorption factors to a few units
// in the last place). Preparing reads the systems; a call reads only the
// prepared data: many threads may call at once, and a call takes no lock,
// allocates nothing, makes no virtual call per term and never raises. The
// systems must not be rebuilt while a prepared run exists.

#include "HW_Utils.h"
#include "KP_Utils.h"
#include "W_Utils.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TKPDirectivityBands;
class TKPDrawSpeakerBase;
class TKPObstructionScene;
class TKPProtoSpeaker;
class TKPSystemLynArrayBase;
class TKPSystemSingleSpeaker;
class TKPSystemWedgeArray;
class TKPSystemLynArray_Horiz;
class TKPSystemCardioSub;
class TKPSystemLynCluster_QRT;
class TKPSystemLynClusterSubs_QRT;
class TKPSystemLynArraySubs_Base;
class TKPSystemWxmArray;
class TKPSystemCombiArray;
class TKPSystemKdArrayBase;
class TKPDrawGL_KdArray;
class TVenueContours;

class TKPPressureBands
{
public:
    /// The most bands of one run, and the most radiation points of a cabinet.
    static constexpr int32_t MaxBands = 64;
    static constexpr int32_t MaxRadPoints = 1024;

    /// Bands at the frequencies aFrequs (Hz, 1 .. MaxBands of them, else
    /// ERangeError), level type aSPType (its weighting), the map's level
    /// factor aLevelFactor (its headroom) and the project's unit of length
    /// in metres (LengthToSI of 1 when not given).
    TKPPressureBands(const std::vector<double>& aFrequs, TLynSPTypes aSPType, double aLevelFactor,
                     double aLengthToSI = 0);
    ~TKPPressureBands();
    TKPPressureBands(const TKPPressureBands&) = delete;
    TKPPressureBands& operator=(const TKPPressureBands&) = delete;

    /// The cabinets of a line array that the map hears: none of a muted
    /// system, no item-muted cabinet, none without a drawn cabinet. Returns
    /// how many were added; a cabinet of more than MaxRadPoints radiation
    /// points raises ERangeError.
    int32_t Add_LynArray(const TKPSystemLynArrayBase& aSystem);
    /// The cabinet of a single speaker (none of a muted system or before its
    /// set-up), without frequency weighting whatever the level type; 1 when
    /// added. A boundary-element unit has no pressure model: 0. A K210,
    /// whose directivity differs per radiation point, is not prepared here
    /// (0; Calc_Pressure_3D answers it).
    int32_t Add_SingleSpeaker(const TKPSystemSingleSpeaker& aSystem);
    /// Every drawn wedge of a wedge array that the map hears, without
    /// frequency weighting; how many were added.
    int32_t Add_WedgeArray(const TKPSystemWedgeArray& aSystem);
    /// The drawn cabinets of a horizontal line array (none of a muted
    /// system): no weighting, directivity of the array's XPR data set; how
    /// many were added.
    int32_t Add_LynHorizArray(const TKPSystemLynArray_Horiz& aSystem);
    /// The drawn subs of a cardioid sub group (none of a muted system), each
    /// from its radiation base point with its own amplitude, delay and
    /// polarity, no weighting; how many were added.
    int32_t Add_CardioSub(const TKPSystemCardioSub& aSystem);
    /// The cabinets of a QRT cluster's main array and of its hung side
    /// arrays, as Add_LynArray takes them (none of a muted cluster); how
    /// many were added.
    int32_t Add_QRTCluster(const TKPSystemLynCluster_QRT& aSystem);
    /// The drawn subs of a QRT sub cluster's columns in use, as Add_SubArray
    /// takes them (none of a muted cluster); in a cardioid arrangement the
    /// turned column's inverted and delayed by the cardioid distance. How
    /// many were added.
    int32_t Add_QRTClusterSubs(const TKPSystemLynClusterSubs_QRT& aSystem);
    /// The drawn subs of a classic or horizontal sub array (none of a muted
    /// system), one radiation point each, with their individual delays and
    /// the response of the reverse-mounted ones; no weighting. How many were
    /// added.
    int32_t Add_SubArray(const TKPSystemLynArraySubs_Base& aSystem);
    /// The drawn cabinets of a Wxm column array (none of a muted system):
    /// six weighted sub-points per element, no weighting, directivity of
    /// data set 0; how many were added.
    int32_t Add_WxmArray(const TKPSystemWxmArray& aSystem);
    /// Every member of a combination (none of a muted one) as its own
    /// single speaker, a K210 member as one source per radiation point;
    /// how many sources were added.
    int32_t Add_CombiArray(const TKPSystemCombiArray& aSystem);
    /// The radiation point of a Kd array (none of a muted system or of one
    /// without a radiation cabinet), for kdc_KD84_KDS also the sub's, both
    /// obstructed along the path from the main radiation point; weighted by
    /// the level type. How many sources were added.
    int32_t Add_KdArray(const TKPSystemKdArrayBase& aSystem);

    int32_t Get_NumBands() const { return FNumBands; }
    /// Bands per vector step of the inner loop: 8, 4 or 2, the widest the
    /// processor offers unless set otherwise (every width gives the same
    /// sums to the last digits).
    static int32_t Get_WidestVectorWidth();
    /// Whether the loop of aWidth bands runs here: 2 always, 4 with AVX2 and
    /// FMA, 8 with AVX-512, and with AVX2 and FMA alone in steps of 4 bands
    /// (band for band the results of AVX-512; slower than 4: for the tests).
    static bool Get_VectorWidthRuns(int32_t aWidth);
    int32_t Get_VectorWidth() const { return FWidth; }
    /// 2, 4 or 8 where it runs; else the widest that does.
    void Set_VectorWidth(int32_t aWidth);
    int32_t Get_NumSources() const { return int32_t(FSources.size()); }
    /// The mean of source aSource's radiation points (display units): where
    /// its cabinet radiates from.
    T3Vector Get_SourceCentre(int32_t aSource) const;
    const std::vector<double>& Get_Frequs() const { return FFrequs; }

    /// Adds source aSource's pressure at aP (display units) to aRe[b] and
    /// aIm[b] of every band. aScene (nil: nothing obstructs) gives the
    /// obstruction of the path from the source's radiation base point and
    /// whether that point faces aOwnMesh, the mesh that carries aP. False,
    /// nothing added, when it does not or the source has no radiation point.
    bool Add_Pressure(int32_t aSource, const T3Vector& aP, const TKPObstructionScene* aScene,
                      const TVenueContours* aOwnMesh, double* aRe, double* aIm) const;
    /// Add_Pressure of the sources aFirst .. aFirst + aCount - 1 one after
    /// the other, the balloon directions of four of them found at once where
    /// the processor has AVX2 and FMA (the angles then differ from
    /// Add_Pressure's by a few units in the last place). How many added.
    int32_t Add_Pressures(int32_t aFirst, int32_t aCount, const T3Vector& aP, const TKPObstructionScene* aScene,
                          const TVenueContours* aOwnMesh, double* aRe, double* aIm) const;

private:
    struct TSource
    {
        const TKPDrawSpeakerBase* Draw = nullptr;
        const TKPDirectivityBands* Dir = nullptr;
        T3Vector Base;          ///< radiation base point, display units
        int32_t RadFirst = 0;   ///< its radiation points in FRad
        int32_t NumRad = 0;
        int32_t BandFirst = 0;  ///< its band factors at FAmpRe[BandFirst] ...
        /// Per radiation point and padded band a complex weight at
        /// FWRe[WeightFirst] ...; -1 without.
        int32_t WeightFirst = -1;
        /// Directivity by Get_Directivity_Bands with these flags, not the
        /// line-array lookup.
        bool General = false, Cardio = false, IB = false;
        /// Directivity looked up band by band: of a Kd array (its sub's with
        /// KdSub), or of the K210 curved source's radiation point K210Point.
        const TKPDrawGL_KdArray* Kd = nullptr;
        bool KdSub = false;
        int32_t K210Point = -1, K210Coverage = 0;
        /// The drawn cabinet looks a balloon up from its frame in FFrame.
        bool Framed = false;
    };
    /// The balloon lookup of source aSource when it reads one at the angles
    /// of its frame, else nil.
    const TKPDirectivityBands* Get_PolarBands(const TSource& aSource) const;
    /// Add_Pressure of aSource, its directivity at the angles *aPolar of
    /// its frame (folded) when given.
    bool Add_Source(const TSource& aSource, const T3Vector* aPolar, const T3Vector& aP,
                    const TKPObstructionScene* aScene, const TVenueContours* aOwnMesh, double* aRe,
                    double* aIm) const;
    /// One source per radiation point of a K210 single speaker; how many added.
    int32_t Add_K210Points(const TKPSystemSingleSpeaker& aSystem);
    const TKPDirectivityBands* Get_DirBands(const TKPDrawSpeakerBase& aDraw);
    const TKPDirectivityBands* Get_DirBands(const TKPProtoSpeaker* aProto, int32_t aDirDataSet);
    /// A source of aDraw with its radiation points and no band factors yet.
    TSource& New_Source(const TKPDrawSpeakerBase& aDraw, const T3VectorVector* aPoints = nullptr);
    /// One source per drawn cabinet of a fan (wedges, horizontal arrays)
    /// with the general directivity, no weighting; with aXPR the cabinet's
    /// XPR data set and amplitude, else its first data set. How many added.
    /// One Wxm cabinet: six sub-points per element along aAxis (a unit
    /// vector; the offsets are metres), each weighted by its element factor
    /// and its element's response in a column of radiation aRadType, the
    /// elements numbered from the first radiation point with aFromFirst,
    /// else from the last; aScale per band times the on-axis response.
    void Add_WxmCabinet(const TKPDrawSpeakerBase& aDraw, const T3Vector& aAxis, bool aFromFirst,
                        TKPArrayRadTypes aRadType, double aScale, const TKPElectronicsRec& aElec);
    template <class TDraw>
    int32_t Add_FanCabinets(const TDraw* aDraw, const TKPElectronicsRec& aElec, bool aPassive, bool aXPR);

    int32_t FNumBands = 0;
    int32_t FNumBandsPadded = 0;          ///< a whole number of band pairs
    TLynSPTypes FSPType = sp_SPL;
    double FLevelFactor = 1;
    double FLengthToSI = 1;
    std::vector<double> FFrequs;
    std::vector<double> FK;               ///< wave number per band (padded)
    std::vector<double> FAirExp;          ///< natural absorption per metre per band (padded)
    double FAirMax = 0;                   ///< the largest of FAirExp
    std::array<std::vector<uint8_t>, 2> FAirBlocks;   ///< per block of 2, 4 bands: any absorbs
    /// per block of 2, 4 bands: the largest |-air + j k|, which with the
    /// spread of a point's radiation distances sets the order of its expansion
    std::array<std::vector<double>, 2> FBlockSMax;
    int32_t FWidth = 2;
    std::vector<TSource> FSources;
    std::vector<T3Vector> FRad;           ///< radiation points of all sources, display units
    std::vector<double> FRadX, FRadY, FRadZ;   ///< the same by coordinate, for the vector loop
    void Push_RadPoint(const T3Vector& aP);
    /// Per source the frame of its balloon lookup (the drawn cabinet's
    /// radiation base point, then its three axes by coordinate), three more
    /// at the end: the rows are read four sources at a time.
    std::array<std::vector<double>, 12> FFrame;
    // per source and padded band: the complex amplitude (without directivity
    // and obstruction) divided by the number of radiation points, and the
    // electronic delay phase
    std::vector<double> FAmpRe, FAmpIm, FPhi;
    std::vector<double> FWRe, FWIm;       ///< per-point weights of the sources that have them
    std::vector<std::unique_ptr<TKPDirectivityBands>> FDirBands;
};
