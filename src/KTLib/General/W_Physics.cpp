/*
 * Keeps the properties of the sound medium that the calculation threads share, and works out level
 * references and air absorption. SetStandardAir derives density and sound speed at the reference
 * temperature and hands them to SetMedium, which checks both before it stores the four shared
 * values. Input outside a formula's domain ends in an EPhysicsValue, mostly through
 * RaisePhysicsValue, which picks the message by kind.
 */
#include "W_Physics.h"

#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_ResStr.h"
#include "W_Strings.h"

// Constant-initialised with the values of SetStandardAir, so that code
// running before this unit's initialisation already sees the standard medium.
std::atomic<double> c_Medium{343.3182190069514};
std::atomic<double> rho_Medium{1.2047857752004092};
std::atomic<double> Z_Medium{413.62490662671377};
std::atomic<double> k_Medium{0.01830134539714703};

namespace {
// The constant exists for its initialiser, which runs SetStandardAir at start-up and so replaces
// the literals above with computed values.
const double gStandardAirZ = SetStandardAir();
} // namespace

void RaisePhysicsValue(int aKind, double aValue)
{
    const char* pattern = WStr::SPhysMedium;
    switch (aKind) {
    case 0: pattern = WStr::SPhysTemperature; break;
    case 1: pattern = WStr::SPhysPressure; break;
    case 2: pattern = WStr::SPhysHumidity; break;
    case 3: pattern = WStr::SPhysArea; break;
    default: break;
    }
    throw EPhysicsValue(Format(ResStr(pattern), {FloatToStrShort(aValue)}));
}

double LevelTypeBasedB(TdBLevelTypes aLevelType)
{
    switch (aLevelType) {
    case dbl_Rms: return 3.0;
    case dbl_Sound_Pressure: return WPhys::Lp_RefPeak;
    case dbl_Sound_Power: return WPhys::Lw_Ref;
    case dbl_Intensity_1m: return WPhys::LI_Ref1m;
    default: return 0.0;
    }
}

double CalcLevelRefdB(const TDataPropRec& aDataProp)
{
    double r = LevelTypeBasedB(aDataProp.LevelType);
    const double ref = aDataProp.LevelRef;
    // A reference of 1 would add 0 dB, and zero or a negative one has no logarithm, so both leave
    // the base level as it is.
    if (ref > 0 && ref != 1) r += Is10LogLevelType(aDataProp.LevelType) ? dB10(ref) : dB20(ref);
    return r;
}

double SetMedium(const TDualZahl& aMedium)
{
    const double rho = aMedium.v1, c = aMedium.v2;
    // The negated test also catches NaN, for which every comparison is false. It stands before the
    // first store, so a rejected pair changes nothing.
    if (!(rho > 0 && c > 0 && std::isfinite(rho) && std::isfinite(c))) [[unlikely]] {
        throw EPhysicsValue(Format(ResStr(WStr::SPhysMedium),
                                   {FloatToStrShort(rho) + QStringLiteral(", ") + FloatToStrShort(c)}));
    }
    c_Medium = c;
    rho_Medium = rho;
    k_Medium = WConst::Pi2 / c;
    Z_Medium = rho * c;
    return rho * c;
}

double SetStandardAir()
{
    return SetMedium({AirDensity(WPhys::TempRef, WPhys::Pa_Ref), SpeedOfSound(WPhys::TempRef)});
}

double CalcAirAbsorption(double t, double pa, double hr, double f)
{
    if (!(t > -WPhys::KelvinOffset)) [[unlikely]] RaisePhysicsValue(0, t);
    if (!(pa > 0)) [[unlikely]] RaisePhysicsValue(1, pa);
    if (!(hr >= 0)) [[unlikely]] RaisePhysicsValue(2, hr);
    const double T = CelsiusToKelvin(t);
    const double pr = pa / WPhys::Pa_Ref;
    const double C = 4.6151 - 6.8346 * std::pow(273.16 / T, 1.261);
    const double psat = std::pow(10.0, C);
    // psat is relative to the reference pressure, so h is the water vapour share in percent. At 20
    // degrees, Pa_Ref and 50 percent humidity, psat is about 0.0231 and h about 1.15.
    const double h = hr * psat / pr;
    const double tau = T / CelsiusToKelvin(WPhys::TempRef);
    // In dry air h is 0, which leaves 24 pr here and 9 pr / sqrt(tau) for nitrogen. Both stay
    // above 0, so the divisions below hold.
    const double frO = pr * (24 + 40400 * h * (h + 0.02) / (h + 0.391));
    const double frN = pr / std::sqrt(tau) * (9 + 280 * h * std::exp(-4.17 * (std::cbrt(1 / tau) - 1)));
    const double f2 = f * f;
    // 8.686 is 20 / ln 10 and turns nepers into decibels.
    return 8.686 * f2 *
           (1.84e-11 / pr * std::sqrt(tau) +
            std::pow(tau, -2.5) * (0.01275 * std::exp(-2239.1 / T) / (frO + f2 / frO) +
                                   0.1068 * std::exp(-3352.0 / T) / (frN + f2 / frN)));
}
