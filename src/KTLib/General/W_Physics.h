#pragma once

// Acoustic physics: reference levels, the medium in which sound is
// predicted, wavelength and wave number, the A, B and C frequency
// weightings, atmospheric absorption (ISO 9613-1) and temperature
// conversions. Frequencies in Hz, temperatures in degrees Celsius.
//
// The medium is set once at start-up (air at 20 degrees C and 101325 Pa)
// and read without locks by the calculation threads.

#include "Platform/Exception.h"
#include "W_Utils.h"

#include <atomic>
#include <cmath>

/// A value outside the domain of an acoustic formula (a temperature below
/// absolute zero, a pressure or speed of sound that is not positive ...).
class EPhysicsValue : public Exception
{
public:
    explicit EPhysicsValue(const QString& message) : Exception(message) {}
};

namespace WPhys {
constexpr double TempRef = 20.0;      ///< reference air temperature, degrees C
constexpr double Pa_Ref = 101325.0;   ///< reference atmospheric pressure, Pa
constexpr double c_0Deg = 331.4;      ///< speed of sound in air at 0 degrees C, m/s
constexpr double rho_0Deg = 1.293;    ///< density of air at 0 degrees C and Pa_Ref, kg/m^3
constexpr double W_Ref = 1e-12;       ///< reference sound power, W
constexpr double Lw_Ref = -120.0;     ///< level of the reference sound power, dB
constexpr double p_Ref = 2e-5;        ///< reference sound pressure (rms), Pa
constexpr double KelvinOffset = 273.15;

constexpr double p_RefPeak = 2.8284271247461906e-05; ///< sqrt(2) p_Ref
constexpr double Lp_RefPeak = -90.96910013008056;    ///< 20 log10(p_RefPeak)
constexpr double Lp_Ref = -93.97940008672037;        ///< 20 log10(p_Ref)
constexpr double W_Ref4Pi = 1.2566370614359172e-11;  ///< 4 pi W_Ref
constexpr double LI_Ref1m = -109.00790135977903;     ///< 10 log10(4 pi W_Ref)

// squared pole frequencies and normalising gains of the weighting filters
constexpr double F20_6 = 424.36;
constexpr double F107_7 = 11599.29;
constexpr double F737_9 = 544496.41;
constexpr double F158_5 = 25122.25;
constexpr double F12200 = 1.4884e8;
constexpr double GainA = 1.258925412;
constexpr double GainB = 1.01976476;
constexpr double GainC = 1.006931669;
} // namespace WPhys

// The current medium; only SetMedium changes it. Atomic, so that the map
// threads may read it while the window thread sets it (a reader that runs
// during a change may see some values of the old medium and some of the new).
extern std::atomic<double> c_Medium;   ///< speed of sound, m/s
extern std::atomic<double> rho_Medium; ///< density, kg/m^3
extern std::atomic<double> Z_Medium;   ///< characteristic impedance rho c
extern std::atomic<double> k_Medium;   ///< wave number per hertz, 2 pi / c

[[noreturn, gnu::cold]] void RaisePhysicsValue(int aKind, double aValue);

/// c / f; 0 for f = 0.
inline double GetWaveLength(double f) { return f == 0 ? 0.0 : c_Medium / f; }
inline void GetOmegaAndK(double f, double& omega, double& k)
{
    omega = WConst::Pi2 * f;
    k = k_Medium * f;
}
inline double GetWaveNumber(double f) { return k_Medium * f; }

/// Peak pressure amplitude in Pa of a sound-pressure level in dB.
inline double SPLToPressure(double L) { return std::pow(10.0, (L + WPhys::Lp_RefPeak) * 0.05); }

/// Base level in dB of a level type.
double LevelTypeBasedB(TdBLevelTypes aLevelType);
/// dB reference of a curve's data properties: the base level plus the level
/// of LevelRef when it is positive and not 1.
double CalcLevelRefdB(const TDataPropRec& aDataProp);

/// Linear amplitude factor of a frequency weighting at f (about 1 at 1 kHz).
inline double GetSPLWeighting(TSPLWeightingTypes aWeighting, double f)
{
    using namespace WPhys;
    const double F = f * f;
    switch (aWeighting) {
    case spl_dBA:
        return GainA * F12200 * F * F /
               ((F + F20_6) * (F + F12200) * std::sqrt((F + F107_7) * (F + F737_9)));
    case spl_dBB:
        return GainB * F12200 * F * f / ((F + F20_6) * (F + F12200) * std::sqrt(F + F158_5));
    case spl_dBC:
        return GainC * F12200 * F / ((F + F20_6) * (F + F12200));
    default:
        return 1.0;
    }
}

inline double CelsiusToKelvin(double t) { return t + WPhys::KelvinOffset; }
inline double FahrenheitToCelsius(double t) { return (t - 32) * 5 / 9; }
inline double CelsiusToFahrenheit(double t) { return t * 9 / 5 + 32; }

/// Diameter of a circle of area A; a negative area raises EPhysicsValue.
inline double AreaToDiameter(double A)
{
    if (A < 0) [[unlikely]] RaisePhysicsValue(3, A);
    return 2 * std::sqrt(A / WConst::Pi);
}

/// c_0Deg sqrt(1 + t / 273.15); a temperature below absolute zero raises EPhysicsValue.
inline double SpeedOfSound(double t)
{
    if (!(t >= -WPhys::KelvinOffset)) [[unlikely]] RaisePhysicsValue(0, t);
    return WPhys::c_0Deg * std::sqrt(1 + t / WPhys::KelvinOffset);
}

/// rho_0Deg (pa / Pa_Ref) 273.15 / (t + 273.15); a temperature at or below
/// absolute zero, or a negative pressure, raises EPhysicsValue.
inline double AirDensity(double t, double pa)
{
    if (!(t > -WPhys::KelvinOffset)) [[unlikely]] RaisePhysicsValue(0, t);
    if (!(pa >= 0)) [[unlikely]] RaisePhysicsValue(1, pa);
    return WPhys::rho_0Deg * (pa / WPhys::Pa_Ref) * WPhys::KelvinOffset / (t + WPhys::KelvinOffset);
}

/// Takes a (density, speed of sound) pair and returns the impedance. A
/// density or speed that is not positive and finite raises EPhysicsValue and
/// leaves the medium as it was.
double SetMedium(const TDualZahl& aMedium);
/// Air at TempRef and Pa_Ref; returns the impedance.
double SetStandardAir();

/// Atmospheric absorption in dB/m (ISO 9613-1) for air temperature t,
/// static pressure pa (Pa), relative humidity hr (percent) and frequency f.
/// A temperature at or below absolute zero, a pressure that is not positive
/// or a negative humidity raises EPhysicsValue.
double CalcAirAbsorption(double t, double pa, double hr, double f);
