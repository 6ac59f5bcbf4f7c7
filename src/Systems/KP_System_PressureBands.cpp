/*
 * Sums the complex pressure of loudspeaker cabinets at a point, with every frequency band handled
 * in one pass. Preparation comes first: the Add_ methods that take a system open a source per
 * cabinet, or per radiation point, through New_Source and then append its row of band amplitudes
 * and phases to flat arrays shared by all sources. Evaluation follows: Add_Source finds a source's
 * slices by its stored offsets, merges directivity and obstruction into one real factor per band
 * and passes the lot to a vector kernel. Preparation can reallocate the shared arrays, so it must
 * be finished before any thread evaluates.
 */
#include "KP_System_PressureBands.h"

#include "KP_BandMath.h"
#include "KP_DirBands.h"
#include "KP_System_PressureKernel.h"
#include "KP_DrawGL_ColumnArray.h"
#include "KP_DrawGL_FanArray.h"
#include "KP_DrawGL_LynArray.h"
#include "HW_Utils.h"
#include "KP_Prototype_Items.h"
#include "KP_System_LynArray_Base.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_System_LynArraySubs_Base.h"
#include "KP_System_WxmArray.h"
#include "KP_System_CombiArray.h"
#include "KP_System_KdArray_Base.h"
#include "KP_DrawGL_ColumnArray.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/SysUtils.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_Physics.h"

#include <algorithm>
#include <cmath>


// Fills the tables that depend on the band alone, so that the Add_ methods only append data per
// source. The frequencies are copied, so the caller's vector may go away afterwards.
TKPPressureBands::TKPPressureBands(const std::vector<double>& aFrequs, TLynSPTypes aSPType, double aLevelFactor,
                                   double aLengthToSI)
    : FNumBands(int32_t(aFrequs.size())), FSPType(aSPType), FLevelFactor(aLevelFactor), FFrequs(aFrequs)
{
    // The upper limit is a memory bound as well: Add_Source keeps its per-band work in stack
    // arrays sized by MaxBands.
    if (FNumBands < 1 || FNumBands > MaxBands) throw ERangeError();
    FLengthToSI = aLengthToSI > 0 ? aLengthToSI : LengthToSI(1.0);
    // Rounds up to a multiple of 8, so that vector steps of 2, 4 or 8 bands end exactly at the end
    // of a row: 21 bands give (21 + 7) & ~7 = 24, and 24 stays 24. The largest count, 64, is
    // itself a multiple of 8, so padding never exceeds MaxBands.
    FNumBandsPadded = (FNumBands + 7) & ~7;
    FWidth = Get_WidestVectorWidth();
    // The padding bands keep wave number and absorption 0. Their amplitudes are 0 as well, so they
    // add nothing to a sum.
    FK.assign(size_t(FNumBandsPadded), 0.0);
    FAirExp.assign(size_t(FNumBandsPadded), 0.0);
    for (int32_t b = 0; b < FNumBands; ++b) {
        const double f = FFrequs[size_t(b)];
        FK[size_t(b)] = GetWaveNumber(f);
        // 10^(-0.05 alpha r) = e^(-(0.05 ln 10) alpha r)
        FAirExp[size_t(b)] = 0.05 * WConst::Ln10 * AirAbsCoeff(f);
        FAirMax = std::max(FAirMax, FAirExp[size_t(b)]);
    }
    // Index 0 of both tables holds blocks of 2 bands, index 1 blocks of 4; Add_Source picks the
    // index by the same rule. One absorbing band marks its whole block: with w = 4, band 5 sets
    // block 5 / 4 = 1, which covers bands 4 to 7. Only real bands are visited, so a block made up
    // of padding stays at 0 in both tables.
    for (int32_t w : {2, 4}) {
        const size_t wi = size_t(w == 2 ? 0 : 1);
        std::vector<uint8_t>& blocks = FAirBlocks[wi];
        blocks.assign(size_t(FNumBandsPadded / w), 0);
        FBlockSMax[wi].assign(size_t(FNumBandsPadded / w), 0.0);
        for (int32_t b = 0; b < FNumBands; ++b) {
            if (FAirExp[size_t(b)] != 0) blocks[size_t(b / w)] = 1;
            double& m = FBlockSMax[wi][size_t(b / w)];
            m = std::max(m, std::hypot(FK[size_t(b)], FAirExp[size_t(b)]));
        }
    }
}

TKPPressureBands::~TKPPressureBands() = default;

// The kernel header has its own constant for this limit. Sources are checked here against one and
// summed there under the other, so the two must change together.
static_assert(TKPPressureBands::MaxRadPoints == PBMaxRadPoints);

// Keeps the four arrays parallel: index i is the same point in each. Points must enter only this
// way, because a source's RadFirst is taken from FRad but also used to offset the three coordinate
// arrays.
void TKPPressureBands::Push_RadPoint(const T3Vector& aP)
{
    FRad.push_back(aP);
    FRadX.push_back(aP.x);
    FRadY.push_back(aP.y);
    FRadZ.push_back(aP.z);
}

// The processor is asked once per process; later calls return the stored answer.
int32_t TKPPressureBands::Get_WidestVectorWidth()
{
    static const int32_t widest = BandWidestSupported();
    return widest;
}

// Width 8 needs only a widest width of 4, because Add_Source then takes the kernel that does 8
// bands in AVX2 steps. Any other width, such as 3 or 16, gives false.
bool TKPPressureBands::Get_VectorWidthRuns(int32_t aWidth)
{
    static const int32_t widest = Get_WidestVectorWidth();
    return aWidth == 2 || (aWidth == 4 && widest >= 4) || (aWidth == 8 && widest >= 4);
}

// An unknown width, or one that does not run here, falls back to the widest instead of raising: 3
// selects the widest, as does 4 on a processor limited to 2. Evaluation reads FWidth without
// synchronisation, so set it before threads start calling.
void TKPPressureBands::Set_VectorWidth(int32_t aWidth)
{
    FWidth = (aWidth == 2 || aWidth == 4 || aWidth == 8) && Get_VectorWidthRuns(aWidth) ? aWidth
                                                                                         : Get_WidestVectorWidth();
}

const TKPDirectivityBands* TKPPressureBands::Get_DirBands(const TKPDrawSpeakerBase& aDraw)
{
    return Get_DirBands(aDraw.Get_Prototype(), aDraw.Get_XPRIndex());
}

// Looks for a lookup already built for this prototype and data set and builds one only when there
// is none, so equal cabinets share it. Sources keep the raw pointer: the lookups are held by
// unique_ptr, so their addresses stay put when FDirBands grows, and they live as long as this
// object. The search is linear, over distinct pairs and not over cabinets.
const TKPDirectivityBands* TKPPressureBands::Get_DirBands(const TKPProtoSpeaker* proto, int32_t set)
{
    for (const auto& d : FDirBands)
        if (d->Get_Prototype() == proto && d->Get_DirDataSet() == set) return d.get();
    FDirBands.push_back(std::make_unique<TKPDirectivityBands>(proto, set, FFrequs));
    return FDirBands.back().get();
}

// Mute is tested at two levels, the whole system first and then each cabinet. If a cabinet raises
// for too many radiation points, those added before it remain as sources.
int32_t TKPPressureBands::Add_LynArray(const TKPSystemLynArrayBase& aSystem)
{
    const TKPElectronicsRec elec = aSystem.Get_Electronics();
    if (elec.Mute) return 0;
    const TSPLWeightingTypes w = FrequWeightingType(FSPType);
    const double g = AttenuationToAmpl(elec.Attenuation);
    const double sign = elec.Invert ? -1.0 : 1.0;
    const bool usePassive = !elec.IsActiveXOver;
    int32_t added = 0;
    for (int32_t i = 0; i < aSystem.Get_NumSpeakers(); ++i) {
        const TKPSystemLynSpeaker* cab = aSystem.Get_ArraySpeaker(i);
        const TKPDrawGL_LynArray_Speaker* D = cab->Get_DrawSpeaker();
        if (cab->Get_IsItemMute() || D == nullptr) continue;
        const int32_t n = D->Get_NumRadPoints();
        if (n <= 0) continue;   // contributes nothing
        if (n > MaxRadPoints) throw ERangeError();
        // The passive response is used only when the electronics do not run an active crossover
        // and this cabinet has the active/passive choice.
        const bool passive = usePassive && cab->HasActivePassive();
        // The reference points into FSources and is valid only until the next New_Source, which
        // may move the vector. Finish with s inside the iteration.
        TSource& s = New_Source(*D);
        s.Dir = Get_DirBands(*D);
        const double m = D->Get_Speaker_MaxAmplOnAxis1m();
        const double cardioDistance = D->Get_IndividualCardio_Distance();
        // Writes a full padded row, zeros included. The row must be exactly FNumBandsPadded long
        // in all three arrays, since the next source's BandFirst is simply the length reached by
        // FAmpRe.
        for (int32_t b = 0; b < FNumBandsPadded; ++b) {
            if (b >= FNumBands) {
                FAmpRe.push_back(0);
                FAmpIm.push_back(0);
                FPhi.push_back(0);
                continue;
            }
            const double f = FFrequs[size_t(b)];
            // Everything real that does not depend on the listening point is folded into one
            // number. Division by n shares the cabinet's level among its radiation points: with n
            // = 4 each carries a quarter, so four contributions in phase add up to the full
            // amplitude. Polarity inversion is just the sign.
            const double A = g * D->Get_OnAxisFrequResponse(f, false, passive) * D->Get_XPR_Ampl(f) * m *
                             GetSPLWeighting(w, f) * PressureScaleBase * FLevelFactor * sign / n;
            // The cardioid factor is complex, so it turns the real amplitude into a real and an
            // imaginary part. The electronic delay is not multiplied in but kept as a phase of its
            // own in FPhi.
            const Complex C = IndividualCardioFactor(f, cardioDistance);
            FAmpRe.push_back(A * C.x);
            FAmpIm.push_back(A * C.y);
            FPhi.push_back(ElecDelayPhase(f, elec));
        }
        ++added;
    }
    return added;
}

// Opens a source: stores its geometry and notes where its band row will begin. The caller must
// then append FNumBandsPadded values to each of FAmpRe, FAmpIm and FPhi before opening another.
// With aPoints given, those points replace the drawn cabinet's own, while base point and axes
// still come from aDraw. The drawn cabinet is referenced, not owned.
TKPPressureBands::TSource& TKPPressureBands::New_Source(const TKPDrawSpeakerBase& aDraw,
                                                       const T3VectorVector* aPoints)
{
    const int32_t n = aPoints != nullptr ? int32_t(aPoints->size()) : aDraw.Get_NumRadPoints();
    // Raised before anything is stored, so a refused cabinet leaves the arrays as they were.
    if (n > MaxRadPoints) throw ERangeError();
    TSource s;
    s.Draw = &aDraw;
    s.Base = aDraw.Get_RadPointBase();
    s.RadFirst = int32_t(FRad.size());
    s.NumRad = n;
    for (int32_t j = 0; j < n; ++j) Push_RadPoint(aPoints != nullptr ? (*aPoints)[size_t(j)] : aDraw.Get_RadPoint(j));
    s.BandFirst = int32_t(FAmpRe.size());
    s.Framed = aDraw.Has_BallonBandsFrame();
    const T3Vector o = aDraw.Get_RadPointBase();
    const TTriRec axes = aDraw.Get_RadNormal();
    // Twelve numbers in the order base point, first, second, third axis. Add_Pressures hands the
    // rows to the vector angle routine in this same order.
    const double frame[12] = {o.x,       o.y,       o.z,       axes.P1.x, axes.P1.y, axes.P1.z,
                              axes.P2.x, axes.P2.y, axes.P2.z, axes.P3.x, axes.P3.y, axes.P3.z};
    const size_t at = FSources.size();
    for (size_t r = 0; r < FFrame.size(); ++r) {
        // Length is the source's index plus 4: its own entry and three spare zeros. A read of four
        // entries that starts at the last source therefore stays inside the row. A frame is stored
        // even for sources that do not use one, so that column number and source index agree.
        FFrame[r].resize(at + 4, 0.0);
        FFrame[r][at] = frame[r];
    }
    FSources.push_back(s);
    return FSources.back();
}

// Wxm cabinets branch off to Add_WxmCabinet, the remaining types use the general directivity
// lookup. K210 is refused here and reaches Add_K210Points through Add_CombiArray.
int32_t TKPPressureBands::Add_SingleSpeaker(const TKPSystemSingleSpeaker& aSystem)
{
    const TKPElectronicsRec elec = aSystem.Get_Electronics();
    const TKPDrawGL_SingleSpeaker* D = aSystem.Get_DrawSpeaker();
    const TKPProtoSpeaker* proto = aSystem.Get_ProtoType();
    if (elec.Mute || D == nullptr || proto == nullptr) return 0;
    const TKPSingleSpeakerTypes type = proto->FSingleSpeakerType;
    const int32_t n = D->Get_NumRadPoints();
    if (type == csp_NFB || type == csp_K210 || n <= 0) return 0;
    const double g = AttenuationToAmpl(elec.Attenuation) * (elec.Invert ? -1.0 : 1.0);
    const double m = D->Get_Speaker_MaxAmplOnAxis1m();
    const bool passive = !elec.IsActiveXOver && aSystem.HasActivePassive();
    const double scale = g * m * PressureScaleBase * FLevelFactor / n;
    // Appends one band to all three arrays together, which keeps them the same length. For a
    // padding band the frequency must not be read, as FFrequs has no entry there.
    auto pushBand = [&](int32_t b, const Complex& aAmp) {
        FAmpRe.push_back(aAmp.x);
        FAmpIm.push_back(aAmp.y);
        FPhi.push_back(b < FNumBands ? ElecDelayPhase(FFrequs[size_t(b)], elec) : 0.0);
    };
    if (type == csp_Wxm) {
        // The limit applies to the sub-points, six per element: 170 elements give 1020 and pass,
        // 171 give 1026 and raise.
        if (6 * n > MaxRadPoints) throw ERangeError();
        Add_WxmCabinet(*D, D->Get_RadPointDir(), aSystem.Get_MountingUpsideDown(), aSystem.Get_ArrayRadType(),
                       g * m * PressureScaleBase * FLevelFactor / n, elec);
        return 1;
    }
    TSource& s = New_Source(*D);
    s.General = true;
    // The same flag selects the cardioid on-axis response below and the cardioid directivity at
    // evaluation, so level and pattern belong together.
    s.Cardio = IsCardioRadiation(aSystem.Get_RadiationType());
    s.IB = proto->IsInfiniteBaffle();
    s.Dir = Get_DirBands(proto, aSystem.Get_DirIndex());
    const double cardioDistance = D->Get_IndividualCardio_Distance();
    for (int32_t b = 0; b < FNumBandsPadded; ++b) {
        if (b >= FNumBands) {
            pushBand(b, Complex{0, 0});
            continue;
        }
        const double f = FFrequs[size_t(b)];
        const double A = scale * proto->Get_XPR_Ampl(aSystem.Get_XPRIndex(), f) *
                         D->Get_OnAxisFrequResponse(f, s.Cardio, passive);
        const Complex C = IndividualCardioFactor(f, cardioDistance);
        pushBand(b, Complex{A * C.x, A * C.y});
    }
    return 1;
}

// Splits the work between two tables: the band row holds what the whole cabinet shares, while FWRe
// and FWIm hold a complex weight for each sub-point and band.
void TKPPressureBands::Add_WxmCabinet(const TKPDrawSpeakerBase& aDraw, const T3Vector& aAxis, bool aFromFirst,
                                      TKPArrayRadTypes aRadType, double aScale, const TKPElectronicsRec& aElec)
{
    // six sub-points per element, 7 mm apart in metres, each with its
    // element factor and the element's response in the column
    const int32_t n = aDraw.Get_NumRadPoints();
    T3VectorVector pts;
    pts.reserve(size_t(6 * n));
    // Points are in display units but the offsets are in metres, so the axis is divided by the
    // unit's length. With feet (0.3048 m) a 7 mm step becomes 0.007 / 0.3048 = about 0.023 units.
    const T3Vector dir = Scale3Vector(aAxis, 1.0 / FLengthToSI);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 1; j <= 6; ++j) pts.push_back(WxmRadPointOffset(j, aDraw.Get_RadPoint(i), dir));
    // The order of pts fixes the weight layout: sub-point j of element i, both from 0, is
    // radiation point 6 * i + j.
    TSource& s = New_Source(aDraw, &pts);
    s.General = true;
    s.Dir = Get_DirBands(aDraw.Get_Prototype(), 0);
    s.WeightFirst = int32_t(FWRe.size());
    // Reserves one padded row per sub-point, preset to 0. Padding bands are skipped in the loop
    // below and rely on this.
    FWRe.resize(FWRe.size() + size_t(6 * n) * size_t(FNumBandsPadded), 0.0);
    FWIm.resize(FWRe.size(), 0.0);
    for (int32_t b = 0; b < FNumBandsPadded; ++b) {
        const bool real = b < FNumBands;
        const double f = real ? FFrequs[size_t(b)] : 0;
        FAmpRe.push_back(real ? aScale * aDraw.Get_OnAxisFrequResponse(f, false, false) : 0);
        FAmpIm.push_back(0);
        FPhi.push_back(real ? ElecDelayPhase(f, aElec) : 0);
        if (!real) continue;
        Complex E[6];
        double sumAbs = 0;
        for (int32_t j = 0; j < 6; ++j) {
            E[j] = WxmElementFactor(j + 1, f);
            sumAbs += std::hypot(E[j].x, E[j].y);
        }
        // Dividing by the sum of the six magnitudes keeps the element factors from changing the
        // level: six equal factors give each sub-point a sixth of the element's response. When all
        // six are 0 at a band, the loop is skipped, which avoids a division by zero, and the
        // weights stay 0.
        for (int32_t i = 0; i < n && sumAbs > 0; ++i) {
            // Elements are numbered from 1. For n = 4, i = 0 is element 1 counted from the first
            // point and element 4 counted from the last.
            const Complex a = WxmArrayResponse(aFromFirst ? i + 1 : n - i, n, aRadType, f);
            for (int32_t j = 0; j < 6; ++j) {
                const Complex w = ComplexMul(a, E[j]);
                // Bands run fastest, so a sub-point's bands lie next to each other: with 24 padded
                // bands, element 1, sub-point 2, band 5 is at WeightFirst + 8 * 24 + 5 =
                // WeightFirst + 197.
                const size_t at = size_t(s.WeightFirst) + size_t(6 * i + j) * size_t(FNumBandsPadded) + size_t(b);
                FWRe[at] = w.x / sumAbs;
                FWIm[at] = w.y / sumAbs;
            }
        }
    }
}

int32_t TKPPressureBands::Add_WxmArray(const TKPSystemWxmArray& aSystem)
{
    const TKPElectronicsRec elec = aSystem.Get_Electronics();
    const TKPDrawGL_WxmArray* draw = aSystem.Get_DrawWxmArray();
    if (elec.Mute || draw == nullptr) return 0;
    const double g = AttenuationToAmpl(elec.Attenuation) * (elec.Invert ? -1.0 : 1.0);
    int32_t added = 0;
    for (int32_t i = 0; i < draw->Get_NumDrawSpeakers(); ++i) {
        const TKPDrawSpeakerBase* D = draw->Get_DrawSpeaker(i);
        // A missing drawn cabinet or prototype counts as no radiation points, so the one test
        // below skips all three cases.
        const int32_t n = D != nullptr && D->Get_Prototype() != nullptr ? D->Get_NumRadPoints() : 0;
        if (n <= 0) continue;
        if (6 * n > MaxRadPoints) throw ERangeError();
        // the sub-points along the column: the third axis of the radiation frame
        Add_WxmCabinet(*D, D->Get_RadNormal().P3, false, aSystem.Get_ArrayRadType(),
                       g * D->Get_Speaker_MaxAmplOnAxis1m() * PressureScaleBase * FLevelFactor / n, elec);
        ++added;
    }
    return added;
}

// Shared by wedge arrays and horizontal line arrays, which differ only in the drawn type and the
// flags. The electronics and the passive choice are those of the system and apply to every cabinet
// alike.
template <class TDraw>
int32_t TKPPressureBands::Add_FanCabinets(const TDraw* aDraw, const TKPElectronicsRec& aElec, bool aPassive,
                                          bool aXPR)
{
    if (aElec.Mute || aDraw == nullptr) return 0;
    const double g = AttenuationToAmpl(aElec.Attenuation) * (aElec.Invert ? -1.0 : 1.0);
    int32_t added = 0;
    for (int32_t i = 0; i < aDraw->Get_NumDrawSpeakers(); ++i) {
        const TKPDrawSpeakerBase* D = aDraw->Get_DrawSpeaker(i);
        const int32_t n = D != nullptr ? D->Get_NumRadPoints() : 0;
        if (n <= 0) continue;
        TSource& s = New_Source(*D);
        s.General = true;
        // The data set and the amplitude factor further down follow the same flag: without aXPR
        // the lookup is set 0 and the factor 1.
        s.Dir = aXPR ? Get_DirBands(*D) : Get_DirBands(D->Get_Prototype(), 0);
        const double scale = g * D->Get_Speaker_MaxAmplOnAxis1m() * PressureScaleBase * FLevelFactor / n;
        for (int32_t b = 0; b < FNumBandsPadded; ++b) {
            const bool real = b < FNumBands;
            const double f = real ? FFrequs[size_t(b)] : 0;
            const double xpr = real && aXPR ? D->Get_XPR_Ampl(f) : 1.0;
            FAmpRe.push_back(real ? scale * D->Get_OnAxisFrequResponse(f, false, aPassive) * xpr : 0);
            FAmpIm.push_back(0);
            FPhi.push_back(real ? ElecDelayPhase(f, aElec) : 0);
        }
        ++added;
    }
    return added;
}

int32_t TKPPressureBands::Add_WedgeArray(const TKPSystemWedgeArray& aSystem)
{
    const TKPElectronicsRec elec = aSystem.Get_Electronics();
    return Add_FanCabinets(aSystem.Get_DrawWedgeArray(), elec, !elec.IsActiveXOver && aSystem.HasActivePassive(),
                           false);
}

int32_t TKPPressureBands::Add_LynHorizArray(const TKPSystemLynArray_Horiz& aSystem)
{
    const TKPElectronicsRec elec = aSystem.Get_Electronics();
    return Add_FanCabinets(aSystem.Get_DrawLynHorizArray(), elec,
                           !elec.IsActiveXOver && aSystem.HasActivePassive(), true);
}

int32_t TKPPressureBands::Add_SubArray(const TKPSystemLynArraySubs_Base& aSystem)
{
    const TKPElectronicsRec elec = aSystem.Get_Electronics();
    const TKPDrawGL_LynArray_Subs* draw = aSystem.Get_DrawLynArraySubs();
    if (elec.Mute || draw == nullptr) return 0;
    const double g = AttenuationToAmpl(elec.Attenuation) * (elec.Invert ? -1.0 : 1.0);
    const int32_t dirSet = aSystem.Get_CardioSideSign();
    const bool cardio = aSystem.IsCardio();
    int32_t added = 0;
    for (int32_t i = 0; i < draw->Get_NumDrawSpeakers(); ++i) {
        const TKPDrawSpeakerBase* D = draw->Get_DrawSpeaker(i);
        if (D == nullptr) continue;
        int32_t siblings = 0;
        THorizVertTypes hv = hv_Horiz;
        draw->NumNonReverseMountedSiblings(i, siblings, hv);
        // Exactly two siblings reported for a sub mark it as the reverse-mounted one; only then
        // does its response take the complex cardioid factor, otherwise the factor is 1.
        const bool reverse = siblings == 2;
        const double delay = aSystem.Get_IndividualDelay(i);
        // one radiation point: the sub's base point
        const T3VectorVector base{D->Get_RadPointBase()};
        // A single point replaces the drawn radiation points, so the scale below is not divided by
        // their number.
        TSource& s = New_Source(*D, &base);
        s.General = true;
        s.Cardio = cardio;
        s.Dir = Get_DirBands(D->Get_Prototype(), dirSet);
        const double scale = g * D->Get_Speaker_MaxAmplOnAxis1m() * PressureScaleBase * FLevelFactor;
        for (int32_t b = 0; b < FNumBandsPadded; ++b) {
            if (b >= FNumBands) {
                FAmpRe.push_back(0);
                FAmpIm.push_back(0);
                FPhi.push_back(0);
                continue;
            }
            const double f = FFrequs[size_t(b)];
            const double A = scale * D->Get_OnAxisFrequResponse(f, cardio, false);
            const Complex C = reverse ? aSystem.Calc_IndividualCardioResponse(f, 2, 0) : Complex{1, 0};
            FAmpRe.push_back(A * C.x);
            FAmpIm.push_back(A * C.y);
            // The sub's individual delay joins the electronic one as a phase proportional to
            // frequency, so the kernel sees just one phase per band.
            FPhi.push_back(ElecDelayPhase(f, elec) + WConst::Pi2 * f * delay);
        }
        ++added;
    }
    return added;
}

// Every radiation point becomes a source because its directivity differs from its neighbours' and
// a source has only one directivity factor per band. The scale is still divided by n, so the n
// sources together carry the cabinet's level. Dir stays null: K210Point selects the directivity at
// evaluation.
int32_t TKPPressureBands::Add_K210Points(const TKPSystemSingleSpeaker& aSystem)
{
    const TKPElectronicsRec elec = aSystem.Get_Electronics();
    const TKPDrawGL_SingleSpeaker* D = aSystem.Get_DrawSpeaker();
    if (elec.Mute || D == nullptr || aSystem.Get_ProtoType() == nullptr) return 0;
    const int32_t n = D->Get_NumRadPoints();
    if (n <= 0) return 0;
    if (n > MaxRadPoints) throw ERangeError();
    const double scale = AttenuationToAmpl(elec.Attenuation) * (elec.Invert ? -1.0 : 1.0) *
                         D->Get_Speaker_MaxAmplOnAxis1m() * PressureScaleBase * FLevelFactor / n;
    const bool passive = !elec.IsActiveXOver && aSystem.HasActivePassive();
    for (int32_t j = 0; j < n; ++j) {
        const T3VectorVector point{D->Get_RadPoint(j)};
        TSource& s = New_Source(*D, &point);
        s.K210Point = j;
        s.K210Coverage = aSystem.Get_CoverageIndex();
        for (int32_t b = 0; b < FNumBandsPadded; ++b) {
            const bool real = b < FNumBands;
            const double f = real ? FFrequs[size_t(b)] : 0;
            FAmpRe.push_back(real ? scale * D->Get_OnAxisFrequResponse(f, false, passive) : 0);
            FAmpIm.push_back(0);
            FPhi.push_back(real ? ElecDelayPhase(f, elec) : 0);
        }
    }
    return n;
}

// The combination's electronics are read only for the mute; each member is prepared with its own,
// and may be muted by them. The count is of sources, so a K210 member with 5 radiation points adds
// 5, another member at most 1.
int32_t TKPPressureBands::Add_CombiArray(const TKPSystemCombiArray& aSystem)
{
    if (aSystem.Get_Electronics().Mute) return 0;
    int32_t added = 0;
    for (int32_t i = 0; i < aSystem.Get_NumSpeakers(); ++i) {
        const TKPSystemSingleSpeaker& m = *aSystem.Get_SpeakerAt(i);
        added += m.Get_SingleSpeakerType() == csp_K210 ? Add_K210Points(m) : Add_SingleSpeaker(m);
    }
    return added;
}

int32_t TKPPressureBands::Add_KdArray(const TKPSystemKdArrayBase& aSystem)
{
    const TKPElectronicsRec elec = aSystem.Get_Electronics();
    const TKPDrawGL_KdArray* draw = aSystem.Get_DrawKdArray();
    // This is null whenever draw is, so the test below covers both, and draw can be used freely
    // after it.
    const TKPDrawGL_KdArray_Speaker* main = draw != nullptr ? draw->Get_RadPointSpeaker() : nullptr;
    if (elec.Mute || main == nullptr || aSystem.Get_BallonType() != kdb_Far) return 0;
    const TSPLWeightingTypes w = FrequWeightingType(FSPType);
    const double g = AttenuationToAmpl(elec.Attenuation) * (elec.Invert ? -1.0 : 1.0) * PressureScaleBase * FLevelFactor;
    const T3Vector Rm = main->Get_RadPointBase();
    // Adds the main or the sub term. The level comes from the array's configuration and set-up
    // amplitudes, not from a cabinet's on-axis response, and there is no division because each
    // term has a single point.
    auto add = [&](const TKPDrawGL_KdArray_Speaker& aCab, bool aSub) {
        const T3VectorVector point{aCab.Get_RadPointBase()};
        TSource& s = New_Source(aCab, &point);
        // New_Source has set the cabinet's own base point; this replaces it. Distance and phase
        // still follow the cabinet's own radiation point.
        s.Base = Rm;   // both terms are seen, or hidden, from the main radiation point
        s.Kd = draw;
        s.KdSub = aSub;
        for (int32_t b = 0; b < FNumBandsPadded; ++b) {
            const bool real = b < FNumBands;
            const double f = real ? FFrequs[size_t(b)] : 0;
            FAmpRe.push_back(real ? g * GetSPLWeighting(w, f) * aSystem.Get_ConfigAmplitude(f) *
                                        aSystem.Get_SetupAmplitude(f, aSub)
                                  : 0);
            FAmpIm.push_back(0);
            FPhi.push_back(real ? ElecDelayPhase(f, elec) : 0);
        }
    };
    add(*main, false);
    const TKPDrawGL_KdArray_Speaker* sub = draw->Get_SubSpeaker();
    if (aSystem.Get_ConfigType() != kdc_KD84_KDS || sub == nullptr) return 1;
    add(*sub, true);
    return 2;
}

int32_t TKPPressureBands::Add_CardioSub(const TKPSystemCardioSub& aSystem)
{
    const TKPElectronicsRec elec = aSystem.Get_Electronics();
    const TKPDrawGL_CardioSub* draw = aSystem.Get_DrawCardioSub();
    if (elec.Mute || draw == nullptr) return 0;
    const double g = AttenuationToAmpl(elec.Attenuation) * (elec.Invert ? -1.0 : 1.0);
    const bool passive = !elec.IsActiveXOver && aSystem.HasActivePassive();
    int32_t added = 0;
    for (int32_t i = 0; i < draw->Get_NumDrawSpeakers(); ++i) {
        const TKPDrawSpeakerBase* D = draw->Get_DrawSpeaker(i);
        if (D == nullptr) continue;
        // Neutral values before the call, which fills in this sub's amplitude and delay.
        double ampl = 1, delay = 0;
        aSystem.Get_SubCardioSettings(i, ampl, delay);
        const T3VectorVector base{D->Get_RadPointBase()};
        TSource& s = New_Source(*D, &base);
        s.General = true;
        s.Dir = Get_DirBands(D->Get_Prototype(), 0);
        const double scale = g * (D->IsReverseMounted() ? -1.0 : 1.0) * ampl * D->Get_Speaker_MaxAmplOnAxis1m() *
                             PressureScaleBase * FLevelFactor;
        for (int32_t b = 0; b < FNumBandsPadded; ++b) {
            const bool real = b < FNumBands;
            const double f = real ? FFrequs[size_t(b)] : 0;
            FAmpRe.push_back(real ? scale * D->Get_OnAxisFrequResponse(f, false, passive) : 0);
            FAmpIm.push_back(0);
            // The delay is in seconds: 5 ms at 50 Hz gives 2 pi * 50 * 0.005 = pi / 2, a quarter
            // turn on top of the electronic phase.
            FPhi.push_back(real ? ElecDelayPhase(f, elec) + 2 * WConst::Pi * f * delay : 0);
        }
        ++added;
    }
    return added;
}

int32_t TKPPressureBands::Add_QRTCluster(const TKPSystemLynCluster_QRT& aSystem)
{
    // The cluster's mute silences all its arrays; each array's own mute is tested again in
    // Add_LynArray.
    if (aSystem.Get_IsSystemMute()) return 0;
    const TQRTClusterHangSet hung = aSystem.Get_ClusterHangSet();
    int32_t added = Add_LynArray(*aSystem.Get_MainArray());
    if (hung.Contains(qrth_Left)) added += Add_LynArray(*aSystem.Get_SystemLeft());
    if (hung.Contains(qrth_Right)) added += Add_LynArray(*aSystem.Get_SystemRight());
    return added;
}

int32_t TKPPressureBands::Add_QRTClusterSubs(const TKPSystemLynClusterSubs_QRT& aSystem)
{
    if (aSystem.Get_IsSystemMute()) return 0;
    const TQRTClusterSubsTypes type = aSystem.Get_ClusterSubsType();
    const int32_t columns = aSystem.Get_NumArrays();
    int32_t added = Add_SubArray(*aSystem.Get_SubsMain());
    if (columns >= 2) {
        // Marks where the first side column's sources begin. The loop below rewrites everything
        // from here to the end of FSources, so it must run before the second side column is added.
        const size_t first = FSources.size();
        added += Add_SubArray(*aSystem.Get_SubsSide1());
        if (IsQRTSubsCardioConfig(type)) {
            // the turned column: -a e^(-j k c), c in metres
            const double c = aSystem.Get_CardioDistance() * FLengthToSI;
            const double g = aSystem.Get_CardioAmplitude();
            for (size_t i = first; i < FSources.size(); ++i)
                for (int32_t b = 0; b < FNumBands; ++b) {
                    const double kc = FK[size_t(b)] * c;
                    const size_t at = size_t(FSources[i].BandFirst + b);
                    // Multiplies the finished amplitudes in place by -g e^(-j kc) = (-g cos kc, g
                    // sin kc). If c is half a wavelength, kc = pi and the factor is (g, 0):
                    // inversion and travel cancel and the column is in phase again. Padding bands
                    // are left out since they are 0 anyway.
                    const Complex a =
                        ComplexMul(Complex{FAmpRe[at], FAmpIm[at]}, Complex{-g * std::cos(kc), g * std::sin(kc)});
                    FAmpRe[at] = a.x;
                    FAmpIm[at] = a.y;
                }
        }
    }
    if (columns == 3) added += Add_SubArray(*aSystem.Get_SubsSide2());
    return added;
}

T3Vector TKPPressureBands::Get_SourceCentre(int32_t aSource) const
{
    const TSource& s = FSources[size_t(aSource)];
    // Without points there is no mean to form, and the division below would be by zero.
    if (s.NumRad <= 0) return s.Base;
    T3Vector c{0, 0, 0};
    for (int32_t j = 0; j < s.NumRad; ++j) c = Add3Vector(c, FRad[size_t(s.RadFirst + j)]);
    return Scale3Vector(c, 1.0 / s.NumRad);
}

// Answers whether the source's angles can be found ahead of the lookup. Null is no error:
// Add_Source then takes the directivity method that fits the source.
const TKPDirectivityBands* TKPPressureBands::Get_PolarBands(const TSource& s) const
{
    // as Get_Directivity_Bands and Get_Directivity_LynArray_Bands choose
    if (!s.Framed || s.Kd != nullptr || s.K210Point >= 0 || s.Dir == nullptr || s.Dir->Get_Ballon() == nullptr ||
        s.Dir->Get_Prototype() != s.Draw->Get_Prototype())
        return nullptr;
    // A general source qualifies unless it is in an infinite baffle. A line-array source needs the
    // drawn cabinet's XPR index to be still the one its lookup was prepared for.
    if (s.General ? s.IB : s.Dir->Get_DirDataSet() != s.Draw->Get_XPRIndex()) return nullptr;
    return s.Dir;
}

bool TKPPressureBands::Add_Pressure(int32_t aSource, const T3Vector& aP, const TKPObstructionScene* aScene,
                                    const TVenueContours* aOwnMesh, double* aRe, double* aIm) const
{
    return Add_Source(FSources[size_t(aSource)], nullptr, aP, aScene, aOwnMesh, aRe, aIm);
}

// Works in groups of four from aFirst, the last one shorter: 10 sources go as 4, 4 and 2. The
// range must lie within the prepared sources; it is not checked.
int32_t TKPPressureBands::Add_Pressures(int32_t aFirst, int32_t aCount, const T3Vector& aP,
                                        const TKPObstructionScene* aScene, const TVenueContours* aOwnMesh,
                                        double* aRe, double* aIm) const
{
    static const bool wide = Get_WidestVectorWidth() >= 4;
    const int32_t last = aFirst + aCount;
    int32_t added = 0;
    for (int32_t first = aFirst; first < last; first += 4) {
        const int32_t n = std::min<int32_t>(4, last - first);
        uint32_t lanes = 0;
        for (int32_t l = 0; l < n; ++l)
            if (Get_PolarBands(FSources[size_t(first + l)]) != nullptr) lanes |= 1u << l;
        T3Vector polar[4];
        // Clearing the lowest set bit leaves something only if two or more are set: 0101 & 0100 is
        // not 0, 0100 & 0011 is. For a single source the scalar function is used.
        if (wide && (lanes & (lanes - 1)) != 0) {
            // two or more of the four: their angles at once
            const double* rows[12];
            for (size_t r = 0; r < FFrame.size(); ++r) rows[r] = FFrame[r].data() + first;
            const double p[3] = {aP.x, aP.y, aP.z};
            alignas(32) double R[4], theta[4], phi[4];
            // The routine computes all four lanes, including those of spare columns or sources
            // without a polar lookup; these are ignored below. A bit set in the result means that
            // lane's angles are to be taken from the scalar function instead.
            const uint32_t guarded = PBPolar4(rows, p, R, theta, phi);
            for (int32_t l = 0; l < n; ++l) {
                if ((lanes & (1u << l)) == 0) continue;
                const TSource& s = FSources[size_t(first + l)];
                if ((guarded & (1u << l)) != 0) {
                    polar[l] = PointToSpeakerPolar(s.Draw->Get_RadNormal(), s.Draw->Get_RadPointBase(), aP,
                                                   s.Draw->Get_BallonFold());
                    continue;
                }
                polar[l].r = R[l];
                polar[l].theta = theta[l];
                // For a folded balloon only the half matters: phi = 300 becomes 0, phi = 120
                // becomes 180. The scalar function is given the same fold flag, so both ways
                // deliver folded angles.
                polar[l].phi = s.Draw->Get_BallonFold() ? (phi[l] < 90 || phi[l] >= 270 ? 0.0 : 180.0) : phi[l];
            }
        } else {
            for (int32_t l = 0; l < n; ++l)
                if ((lanes & (1u << l)) != 0) {
                    const TSource& s = FSources[size_t(first + l)];
                    polar[l] = PointToSpeakerPolar(s.Draw->Get_RadNormal(), s.Draw->Get_RadPointBase(), aP,
                                                   s.Draw->Get_BallonFold());
                }
        }
        // The terms are added in source order whichever way the angles were found, so the order of
        // summation is that of single Add_Pressure calls.
        for (int32_t l = 0; l < n; ++l)
            added += Add_Source(FSources[size_t(first + l)], (lanes & (1u << l)) != 0 ? &polar[l] : nullptr, aP,
                                aScene, aOwnMesh, aRe, aIm)
                         ? 1
                         : 0;
    }
    return added;
}

bool TKPPressureBands::Add_Source(const TSource& s, const T3Vector* aPolar, const T3Vector& aP,
                                  const TKPObstructionScene* aScene, const TVenueContours* aOwnMesh, double* aRe,
                                  double* aIm) const
{
    const int32_t nb = FNumBands, nbp = FNumBandsPadded;
    if (s.NumRad <= 0) return false;

    // geometry once for all bands
    alignas(64) double fac[MaxBands + 8];   // directivity times obstruction
    // The order of the tests matters: Kd and K210 sources have no Dir, so they must be caught
    // before the last two branches, which dereference it.
    if (aPolar != nullptr)
        s.Draw->Get_Directivity_Bands_Polar(*s.Dir, *aPolar, fac);
    else if (s.Kd != nullptr)
        for (int32_t b = 0; b < nb; ++b)
            fac[b] = s.KdSub ? s.Kd->Get_Directivity_Sub(FFrequs[size_t(b)], aP)
                             : s.Kd->Get_Directivity(FFrequs[size_t(b)], s.Base, aP);
    else if (s.K210Point >= 0)
        for (int32_t b = 0; b < nb; ++b)
            fac[b] = s.Draw->Get_Directivity_K210(FFrequs[size_t(b)], s.K210Point, s.K210Coverage, aP);
    else if (s.General)
        s.Draw->Get_Directivity_Bands(*s.Dir, aP, s.Cardio, s.IB, fac);
    else
        s.Draw->Get_Directivity_LynArray_Bands(*s.Dir, aP, fac);
    // Eight stores from nb reach index nb + 7, at most 71, which is why fac has 8 entries more
    // than MaxBands. It comes after the directivity so that the padding is 0 whatever was there.
    for (int32_t b = 0; b < 8; ++b) fac[nb + b] = 0;   // the padding (fewer than 8), in fixed stores
    if (aScene != nullptr && !aScene->IsEmpty()) {
        TKPObstructionCrossings crossings;
        // One path per source, from its base point, stands for all its radiation points. The early
        // return comes before aRe and aIm are touched.
        aScene->Find_Crossings(aOwnMesh, s.Base, aP, crossings);
        if (!crossings.Front) return false;
        if (crossings.Count > 0)
            for (int32_t b = 0; b < nb; ++b) fac[b] *= crossings.Factor(FK[size_t(b)]);
    }

    alignas(64) double termRe[MaxBands], termIm[MaxBands];   // every band set by the loop
    TPBKernelArgs args;
    // Radiation points and band rows are offset to this source, while K and Air are common to all
    // sources and start at band 0.
    args.RadX = FRadX.data() + s.RadFirst;
    args.RadY = FRadY.data() + s.RadFirst;
    args.RadZ = FRadZ.data() + s.RadFirst;
    args.P[0] = aP.x;
    args.P[1] = aP.y;
    args.P[2] = aP.z;
    args.ToSI = FLengthToSI;
    args.AirMax = FAirMax;
    args.NumRad = s.NumRad;
    args.NumBands = nbp;
    args.NumBandsUsed = nb;
    args.K = FK.data();
    args.Phi = FPhi.data() + s.BandFirst;
    args.Air = FAirExp.data();
    args.AmpRe = FAmpRe.data() + s.BandFirst;
    args.AmpIm = FAmpIm.data() + s.BandFirst;
    args.Fac = fac;
    if (s.WeightFirst >= 0) {
        args.WRe = FWRe.data() + s.WeightFirst;
        args.WIm = FWIm.data() + s.WeightFirst;
    }
    args.OutRe = termRe;
    args.OutIm = termIm;
    // Selects the tables built for the block size this width works with; it must match the
    // constructor's indexing, 0 for blocks of 2 and 1 for blocks of 4.
    const size_t wi = PBBlockBands(FWidth) == 4 ? 1 : 0;
    args.AirBlock = FAirBlocks[wi].data();
    args.BlockSMax = FBlockSMax[wi].data();
    // Width 8 may be set on a processor without AVX-512, so the kernel is chosen by what the
    // processor offers and not by FWidth alone.
    static const bool avx512 = Get_WidestVectorWidth() == 8;
    switch (FWidth) {
    case 8:
        if (avx512)
            PBKernel8(args);
        else
            PBKernel8OnAVX2(args);
        break;
    case 4: PBKernel4(args); break;
    default: PBKernel2(args); break;
    }
    // Only the real bands are copied out, so the caller's arrays need FNumBands entries, not the
    // padded number. The terms are added to what is there; the caller clears the arrays before the
    // first source.
    for (int32_t b = 0; b < nb; ++b) {
        aRe[b] += termRe[b];
        aIm[b] += termIm[b];
    }
    return true;
}
