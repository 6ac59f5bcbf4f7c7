#include "KP_System_PressureBands.h"

#include "KP_DirBands.h"
#include "KP_DrawGL_LynArray.h"
#include "KP_System_LynArray_Base.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/SysUtils.h"
#include "W_Math2.h"
#include "W_Physics.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Two bands at a time in the SSE2 registers every x86-64 processor has (and
// plain pairs elsewhere); no call into libm, so no transition between wide
// and narrow vector code on the workers either.
using TPBv2d = double __attribute__((vector_size(16)));
using TPBv2l = int64_t __attribute__((vector_size(16)));

inline TPBv2d PBLoad(const double* p)
{
    TPBv2d v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void PBStore(double* p, TPBv2d v) { std::memcpy(p, &v, sizeof v); }

inline TPBv2d PBSplat(double x) { return TPBv2d{x, x}; }

/// Sine and cosine of non-huge arguments (|x| below 2^20 pi): the quadrant
/// found by rounding x 2/pi, the rest reduced in three parts of pi/2 and
/// taken by the minimax kernels on [-pi/4, pi/4].
inline void PBSinCos(TPBv2d x, TPBv2d& s, TPBv2d& c)
{
    constexpr double twoByPi = 0.636619772367581343076;
    constexpr double pio2_1 = 1.57079632673412561417e+00;
    constexpr double pio2_2 = 6.07710050630396597660e-11;
    constexpr double pio2_3 = 2.02226624871116645580e-21;
    constexpr double shifter = 0x1.8p52;
    const TPBv2d t = x * twoByPi + shifter;
    const TPBv2l qi = std::bit_cast<TPBv2l>(t);
    const TPBv2d q = t - shifter;
    const TPBv2d r = ((x - q * pio2_1) - q * pio2_2) - q * pio2_3;
    const TPBv2d z = r * r;
    const TPBv2d ps =
        r + r * z *
                (-1.66666666666666324348e-01 +
                 z * (8.33333333332248946124e-03 +
                      z * (-1.98412698298579493134e-04 +
                           z * (2.75573137070700676789e-06 +
                                z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
    const TPBv2d pc =
        1.0 - 0.5 * z +
        z * z *
            (4.16666666666666019037e-02 +
             z * (-1.38888888888741095749e-03 +
                  z * (2.48015872894767294178e-05 +
                       z * (-2.75573143513906633035e-07 +
                            z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    const TPBv2l swap = (qi & 1) != 0;   // all bits set where the quadrant is odd
    const TPBv2l bs = std::bit_cast<TPBv2l>(ps), bc = std::bit_cast<TPBv2l>(pc);
    TPBv2l sinBits = (bc & swap) | (bs & ~swap);
    TPBv2l cosBits = (bs & swap) | (bc & ~swap);
    sinBits ^= (qi & 2) << 62;
    cosBits ^= ((qi + 1) & 2) << 62;
    s = std::bit_cast<TPBv2d>(sinBits);
    c = std::bit_cast<TPBv2d>(cosBits);
}

/// e^y for y in [-700, 0]: y = k ln 2 + r with |r| <= ln 2 / 2, the series
/// of e^r to the 13th power, 2^k put into the exponent bits.
inline TPBv2d PBExpNeg(TPBv2d y)
{
    constexpr double log2e = 1.4426950408889634074;
    constexpr double ln2hi = 0x1.62e42fefa3800p-1, ln2lo = 0x1.ef35793c76730p-45;
    constexpr double shifter = 0x1.8p52;
    const TPBv2d floor = PBSplat(-700.0);
    const TPBv2l low = y < floor;
    y = std::bit_cast<TPBv2d>((std::bit_cast<TPBv2l>(y) & ~low) | (std::bit_cast<TPBv2l>(floor) & low));
    const TPBv2d t = y * log2e + shifter;
    const TPBv2l ki = std::bit_cast<TPBv2l>(t);
    const TPBv2d k = t - shifter;
    const TPBv2d r = (y - k * ln2hi) - k * ln2lo;
    TPBv2d p = PBSplat(1.0 / 6227020800.0);   // 1/13!
    constexpr double inv[] = {1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
                              1.0 / 40320.0,     1.0 / 5040.0,     1.0 / 720.0,     1.0 / 120.0,
                              1.0 / 24.0,        1.0 / 6.0,        0.5,             1.0,
                              1.0};
    for (double c : inv) p = p * r + c;
    // 2^k: k lies in [-1010, 0], so k + 1023 is a valid biased exponent
    // except below -1022, where y was clamped well above
    const TPBv2l ebits = ((ki - std::bit_cast<TPBv2l>(PBSplat(shifter))) + 1023) << 52;
    return p * std::bit_cast<TPBv2d>(ebits);
}

} // namespace

TKPPressureBands::TKPPressureBands(const std::vector<double>& aFrequs, TLynSPTypes aSPType, double aLevelFactor,
                                   double aLengthToSI)
    : FNumBands(int32_t(aFrequs.size())), FSPType(aSPType), FLevelFactor(aLevelFactor), FFrequs(aFrequs)
{
    if (FNumBands < 1 || FNumBands > MaxBands) throw ERangeError();
    FLengthToSI = aLengthToSI > 0 ? aLengthToSI : LengthToSI(1.0);
    FNumBandsPadded = (FNumBands + 1) & ~1;
    FK.assign(size_t(FNumBandsPadded), 0.0);
    FAirExp.assign(size_t(FNumBandsPadded), 0.0);
    for (int32_t b = 0; b < FNumBands; ++b) {
        const double f = FFrequs[size_t(b)];
        FK[size_t(b)] = GetWaveNumber(f);
        // 10^(-0.05 alpha r) = e^(-(0.05 ln 10) alpha r)
        FAirExp[size_t(b)] = 0.05 * WConst::Ln10 * AirAbsCoeff(f);
        if (FAirExp[size_t(b)] != 0) FHasAir = true;
    }
}

TKPPressureBands::~TKPPressureBands() = default;

const TKPDirectivityBands* TKPPressureBands::Get_DirBands(const TKPDrawSpeakerBase& aDraw)
{
    const TKPProtoSpeaker* proto = aDraw.Get_Prototype();
    const int32_t set = aDraw.Get_XPRIndex();
    for (const auto& d : FDirBands)
        if (d->Get_Prototype() == proto && d->Get_DirDataSet() == set) return d.get();
    FDirBands.push_back(std::make_unique<TKPDirectivityBands>(proto, set, FFrequs));
    return FDirBands.back().get();
}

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
        const bool passive = usePassive && cab->HasActivePassive();
        TSource s;
        s.Draw = D;
        s.Dir = Get_DirBands(*D);
        s.Base = D->Get_RadPointBase();
        s.RadFirst = int32_t(FRad.size());
        s.NumRad = n;
        for (int32_t j = 0; j < n; ++j) FRad.push_back(D->Get_RadPoint(j));
        s.BandFirst = int32_t(FAmpRe.size());
        const double m = D->Get_Speaker_MaxAmplOnAxis1m();
        const double cardioDistance = D->Get_IndividualCardio_Distance();
        for (int32_t b = 0; b < FNumBandsPadded; ++b) {
            if (b >= FNumBands) {
                FAmpRe.push_back(0);
                FAmpIm.push_back(0);
                FPhi.push_back(0);
                continue;
            }
            const double f = FFrequs[size_t(b)];
            const double A = g * D->Get_OnAxisFrequResponse(f, false, passive) * D->Get_XPR_Ampl(f) * m *
                             GetSPLWeighting(w, f) * PressureScaleBase * FLevelFactor * sign / n;
            const Complex C = IndividualCardioFactor(f, cardioDistance);
            FAmpRe.push_back(A * C.x);
            FAmpIm.push_back(A * C.y);
            FPhi.push_back(ElecDelayPhase(f, elec));
        }
        FSources.push_back(s);
        ++added;
    }
    return added;
}

bool TKPPressureBands::Add_Pressure(int32_t aSource, const T3Vector& aP, const TKPObstructionScene* aScene,
                                    const TVenueContours* aOwnMesh, double* aRe, double* aIm) const
{
    const TSource& s = FSources[size_t(aSource)];
    const int32_t nb = FNumBands, nbp = FNumBandsPadded;

    // geometry once for all bands
    alignas(16) double fac[MaxBands];   // directivity times obstruction
    s.Draw->Get_Directivity_LynArray_Bands(*s.Dir, aP, fac);
    if (nbp > nb) fac[nb] = 0;
    if (aScene != nullptr && !aScene->IsEmpty()) {
        TKPObstructionCrossings crossings;
        aScene->Find_Crossings(aOwnMesh, s.Base, aP, crossings);
        if (!crossings.Front) return false;
        if (crossings.Count > 0)
            for (int32_t b = 0; b < nb; ++b) fac[b] *= crossings.Factor(FK[size_t(b)]);
    }

    alignas(16) double accRe[MaxBands], accIm[MaxBands];
    for (int32_t b = 0; b < nbp; ++b) accRe[b] = accIm[b] = 0;
    const double* ampRe = FAmpRe.data() + s.BandFirst;
    const double* ampIm = FAmpIm.data() + s.BandFirst;
    const double* phi = FPhi.data() + s.BandFirst;
    const double* k = FK.data();
    const double* air = FAirExp.data();
    const T3Vector* rad = FRad.data() + s.RadFirst;
    for (int32_t j = 0; j < s.NumRad; ++j) {
        double r = Distance3Vector(rad[j], aP) * FLengthToSI;
        if (!(r >= 0.5)) r = 0.5;   // also a distance that is no number
        const TPBv2d rv = PBSplat(r), invR = PBSplat(1.0 / r);
        for (int32_t b = 0; b < nbp; b += 2) {
            TPBv2d sn, cs;
            PBSinCos(PBLoad(k + b) * rv + PBLoad(phi + b), sn, cs);
            TPBv2d wgt = invR * PBLoad(fac + b);
            if (FHasAir) wgt *= PBExpNeg(-(PBLoad(air + b) * rv));
            // (a_re + j a_im) (cos - j sin) wgt
            const TPBv2d are = PBLoad(ampRe + b), aim = PBLoad(ampIm + b);
            PBStore(accRe + b, PBLoad(accRe + b) + (are * cs + aim * sn) * wgt);
            PBStore(accIm + b, PBLoad(accIm + b) + (aim * cs - are * sn) * wgt);
        }
    }
    for (int32_t b = 0; b < nb; ++b) {
        aRe[b] += accRe[b];
        aIm[b] += accIm[b];
    }
    return true;
}
