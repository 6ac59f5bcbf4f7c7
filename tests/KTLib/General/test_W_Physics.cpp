#include "W_Math0.h"
#include "W_Physics.h"

#include <gtest/gtest.h>

TEST(W_Physics, MediumAtStartIsAirAt20Degrees)
{
    EXPECT_NEAR(c_Medium, 343.318, 5e-4);
    EXPECT_NEAR(rho_Medium, 1.20479, 5e-6);
    EXPECT_NEAR(Z_Medium, 413.625, 5e-4);
    EXPECT_NEAR(k_Medium, 0.0183013, 5e-8);
    // the constant start values are those SetStandardAir computes
    const double c = c_Medium, rho = rho_Medium, z = Z_Medium, k = k_Medium;
    EXPECT_DOUBLE_EQ(SetStandardAir(), z);
    EXPECT_DOUBLE_EQ(c_Medium, c);
    EXPECT_DOUBLE_EQ(rho_Medium, rho);
    EXPECT_DOUBLE_EQ(k_Medium, k);
}

TEST(W_Physics, DerivedReferenceLevels)
{
    EXPECT_DOUBLE_EQ(WPhys::p_RefPeak, std::sqrt(2.0) * WPhys::p_Ref);
    EXPECT_DOUBLE_EQ(WPhys::Lp_RefPeak, 20 * std::log10(WPhys::p_RefPeak));
    EXPECT_DOUBLE_EQ(WPhys::Lp_Ref, 20 * std::log10(WPhys::p_Ref));
    EXPECT_DOUBLE_EQ(WPhys::W_Ref4Pi, 4 * WConst::Pi * WPhys::W_Ref);
    EXPECT_DOUBLE_EQ(WPhys::LI_Ref1m, 10 * std::log10(WPhys::W_Ref4Pi));
    // 94 dB SPL is about 1 Pa rms
    EXPECT_NEAR(SPLToPressure(93.979400087) / std::sqrt(2.0), 1.0, 1e-9);
}

TEST(W_Physics, SetMediumRejectsImpossibleMedia)
{
    const double c = c_Medium;
    EXPECT_NEAR(SetMedium({1000, 1500}), 1.5e6, 1e-6);
    EXPECT_DOUBLE_EQ(k_Medium, WConst::Pi2 / 1500);
    EXPECT_DOUBLE_EQ(GetWaveLength(1500), 1);
    double w, k;
    GetOmegaAndK(100, w, k);
    EXPECT_DOUBLE_EQ(w, 200 * WConst::Pi);
    EXPECT_DOUBLE_EQ(k, GetWaveNumber(100));
    EXPECT_THROW(SetMedium({1.2, 0}), EPhysicsValue);
    EXPECT_THROW(SetMedium({-1, 343}), EPhysicsValue);
    EXPECT_DOUBLE_EQ(c_Medium, 1500); // unchanged by the failed calls
    SetStandardAir();
    EXPECT_DOUBLE_EQ(c_Medium, c);
    EXPECT_EQ(GetWaveLength(0), 0);
}

TEST(W_Physics, FrequencyWeightings)
{
    struct Case { TSPLWeightingTypes w; double f, dB, tol; };
    const Case cases[] = {
        {spl_dBA, 1000, 0.0002, 1e-4}, {spl_dBB, 1000, 0.0004, 1e-4}, {spl_dBC, 1000, -0.0018, 1e-4},
        {spl_dBA, 31.5, -39.53, 0.01}, {spl_dBB, 31.5, -17.13, 0.01}, {spl_dBC, 31.5, -3.03, 0.01},
        {spl_dBA, 10000, -2.49, 0.01}, {spl_dBC, 10000, -4.40, 0.01},
        {spl_Linear, 31.5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(dB20(GetSPLWeighting(c.w, c.f)), c.dB, c.tol) << c.w << " " << c.f;
    EXPECT_EQ(GetSPLWeighting(spl_dBA, 0), 0);
}

TEST(W_Physics, AirAbsorptionIso9613)
{
    struct Case { double t, pa, hr, f, dBm, tol; };
    const Case cases[] = {
        {20, 101325, 50, 1000, 0.00466, 0.00001},
        {20, 101325, 35, 1000, 0.00476, 0.00001},
        {20, 101325, 35, 4000, 0.0416, 0.0001},
        {20, 101325, 35, 8000, 0.147, 0.001},
        {20, 101325, 35, 16000, 0.446, 0.001},
        {20, 90000, 35, 4000, 0.0408, 0.0001},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CalcAirAbsorption(c.t, c.pa, c.hr, c.f), c.dBm, c.tol) << c.pa << " " << c.hr << " " << c.f;
    EXPECT_EQ(CalcAirAbsorption(20, 101325, 35, 0), 0);
    EXPECT_GT(CalcAirAbsorption(20, 101325, 0, 1000), 0); // dry air stays finite
    EXPECT_THROW(CalcAirAbsorption(-273.15, 101325, 35, 1000), EPhysicsValue);
    EXPECT_THROW(CalcAirAbsorption(20, 0, 35, 1000), EPhysicsValue);
    EXPECT_THROW(CalcAirAbsorption(20, 101325, -1, 1000), EPhysicsValue);
    EXPECT_THROW(CalcAirAbsorption(std::nan(""), 101325, 35, 1000), EPhysicsValue);
}

TEST(W_Physics, LevelReferences)
{
    EXPECT_EQ(LevelTypeBasedB(dbl_Rms), 3.0);
    EXPECT_EQ(LevelTypeBasedB(dbl_Sound_Pressure), WPhys::Lp_RefPeak);
    EXPECT_EQ(LevelTypeBasedB(dbl_Sound_Power), -120.0);
    EXPECT_EQ(LevelTypeBasedB(dbl_Intensity_1m), WPhys::LI_Ref1m);
    EXPECT_EQ(LevelTypeBasedB(dbl_Peak), 0.0);
    EXPECT_EQ(LevelTypeBasedB(dbl_Impedance20), 0.0);
    for (double ref : {1.0, 0.0, -2.0})
        EXPECT_EQ(CalcLevelRefdB(MakeDataProp(dom_Freq, dbl_Sound_Pressure, ref)), WPhys::Lp_RefPeak);
    EXPECT_NEAR(CalcLevelRefdB(MakeDataProp(dom_Freq, dbl_Peak, 2)), 6.0206, 1e-4);
    EXPECT_NEAR(CalcLevelRefdB(MakeDataProp(dom_Freq, dbl_Power, 2)), 3.0103, 1e-4);
    EXPECT_NEAR(CalcLevelRefdB(MakeDataProp(dom_Freq, dbl_Sound_Power, 10)), -110, 1e-12);
}

TEST(W_Physics, TemperatureAndAirHelpers)
{
    EXPECT_EQ(FahrenheitToCelsius(32), 0);
    EXPECT_EQ(CelsiusToFahrenheit(20), 68);
    EXPECT_EQ(CelsiusToKelvin(0), 273.15);
    EXPECT_NEAR(AreaToDiameter(WConst::Pi), 2, 1e-15);
    EXPECT_EQ(SpeedOfSound(0), 331.4);
    EXPECT_DOUBLE_EQ(AirDensity(0, 101325), 1.293);
    EXPECT_DOUBLE_EQ(AirDensity(0, 2 * 101325), 2 * 1.293);
    EXPECT_THROW(SpeedOfSound(-300), EPhysicsValue);
    EXPECT_THROW(AirDensity(-273.15, 101325), EPhysicsValue);
    EXPECT_THROW(AreaToDiameter(-1), EPhysicsValue);
    try {
        SpeedOfSound(-300);
    } catch (const EPhysicsValue& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("The temperature -300 °C lies below absolute zero"));
    }
}
