/*
 * Checks the helpers for octave bands, air absorption, level factors, electronics delays, map
 * level ranges and legend texts against worked values. Several of them work through program-wide
 * variables: Calc_AirAbsTable sets a table and a flag that later absorption lookups read,
 * PressureScale follows GlobalLevelFactor, and delay distances follow UnitType. A test therefore
 * has to set such a variable before it calls the helper that reads it. The fixture puts the
 * variables back afterwards, so that one test does not colour the next.
 */
#include "KP_Utils.h"
#include "Platform/MsgBox.h"
#include "W_Physics.h"

#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Restores the program-wide state that these helpers read and write.
class KP_Utils_Bands : public ::testing::Test
{
protected:
    // Google Test calls this even after a failed ASSERT, so a test may stop halfway with changed
    // conditions and the next one still starts from the defaults.
    void TearDown() override
    {
        // Recalculating also writes AirAbsIgnore, so the flag needs no reset of its own.
        Calc_AirAbsTable(AirAbs_Default);
        ResetGlobalLevelFactor();
    }
    // The member is built before the test body and destroyed after TearDown, so lengths are in
    // metres until a test assigns UnitType itself.
    TGlobalGuard<TKPUnitTypes> FUnit{UnitType, kpu_Meter};
};

} // namespace

TEST_F(KP_Utils_Bands, AirAbsorptionTableOfTheDefaultConditions)
{
    // computed at start-up, before any caller sets the conditions
    for (int i = kpf_32; i <= int(kpf_2k); ++i) EXPECT_EQ(AirAbsTable()[i], 0) << i;
    // The entries are dB per metre: at 8 kHz, 0.147 over 100 m makes 14.7 dB, a pressure factor of
    // about 0.18.
    EXPECT_NEAR(AirAbsTable()[kpf_4k], 0.0416, 0.0005);
    EXPECT_NEAR(AirAbsTable()[kpf_8k], 0.147, 0.001);
    EXPECT_NEAR(AirAbsTable()[kpf_16k], 0.446, 0.002);
    EXPECT_FALSE(AirAbsIgnore);

    // 3 kHz lies log2(3000 / 2000) = 0.585 of the way from the 2 kHz entry, which is 0, to the 4
    // kHz entry: 0.585 * 0.0416 = 0.0243.
    EXPECT_NEAR(AirAbsCoeff(3000), 0.0244, 0.0003);
    EXPECT_NEAR(AirAbsCoeff(3000) / AirAbsTable()[kpf_4k], 0.585, 0.001);   // linear over log frequency
    // Above the last band the value is held, not extrapolated.
    EXPECT_EQ(AirAbsCoeff(20000), AirAbsTable()[kpf_16k]);
    EXPECT_EQ(AirAbsCoeff(16000), AirAbsTable()[kpf_16k]);
    EXPECT_EQ(AirAbsCoeff(4000), AirAbsTable()[kpf_4k]);
    EXPECT_EQ(AirAbsCoeff(10), 0);
    EXPECT_EQ(AirAbsCoeff(1500), 0);
    // Distance 0 has to give exactly 1, hence no tolerance.
    EXPECT_EQ(AirAbsFactor(8000, 0), 1);
    EXPECT_NEAR(AirAbsFactor(8000, 100), std::pow(10.0, -0.05 * AirAbsTable()[kpf_8k] * 100), 1e-15);
}

TEST_F(KP_Utils_Bands, IgnoredAirAbsorption)
{
    TKPAirAbsRec r = AirAbs_Default;
    r.Ignore = true;
    Calc_AirAbsTable(r);
    EXPECT_TRUE(AirAbsIgnore);
    // The frequencies cover both ends beyond the table, an interpolated value and exact bands,
    // since the flag has to win on every path of the lookup.
    for (double f : {10.0, 3000.0, 8000.0, 16000.0, 40000.0}) {
        EXPECT_EQ(AirAbsCoeff(f), 0) << f;
        EXPECT_EQ(AirAbsFactor(f, 250), 1) << f;
    }
    r.Ignore = false;
    r.Hr = 80;   // moister air absorbs less at 16 kHz than at 35 %
    Calc_AirAbsTable(r);
    EXPECT_LT(AirAbsTable()[kpf_16k], 0.446);
    EXPECT_GT(AirAbsTable()[kpf_16k], 0);
}

TEST_F(KP_Utils_Bands, ATableInUseIsReplacedNotChanged)
{
    const TKPFrequRow& inUse = AirAbsTable();   // as a map thread holds it
    // A copy by value is needed for comparison: inUse is a reference, so writing into the same
    // storage would change it along with the table. A replaced table must stay alive while a
    // reader can still hold such a reference.
    const TKPFrequRow copy = inUse;
    TKPAirAbsRec r = AirAbs_Default;
    r.Hr = 80;
    Calc_AirAbsTable(r);
    EXPECT_NE(AirAbsTable(), copy);
    EXPECT_EQ(inUse, copy);
}

TEST_F(KP_Utils_Bands, ConditionsOutsideTheFormulaLeaveTheTableAlone)
{
    const TKPFrequRow before = AirAbsTable();
    TKPAirAbsRec r = AirAbs_Default;
    // Ignore is set together with the bad pressure, so the last check shows that the flag is not
    // written before the exception leaves the function.
    r.Ignore = true;
    r.Pa = 0;   // a pressure that is no pressure
    EXPECT_THROW(Calc_AirAbsTable(r), EPhysicsValue);
    EXPECT_EQ(AirAbsTable(), before);
    EXPECT_FALSE(AirAbsIgnore);
}

TEST_F(KP_Utils_Bands, OctaveBandLookups)
{
    EXPECT_EQ(OctaveBandFrequ(0), 31.5);
    EXPECT_EQ(OctaveBandFrequ(9), 16000);
    EXPECT_THROW(OctaveBandFrequ(10), ERangeError);
    struct Case { double f; int i; };
    // The index is that of the last band below f, held within 0 to 9. A frequency equal to a band
    // gives the band beneath it, so 1000 yields 4 and 1001 yields 5; at the upper end 16000 itself
    // yields 9.
    for (const Case c : {Case{10, 0}, {31.5, 0}, {40, 0}, {63, 0}, {64, 1}, {1000, 4}, {1001, 5}, {15999, 8},
                         {16000, 9}, {1e6, 9}})
        EXPECT_EQ(OctaveBandIndex(c.f), c.i) << c.f;
    // 2000 is the geometric middle of 1000 and 4000, so the result is halfway from 0 to 2.
    // Interpolating over plain frequency would give 0.67.
    EXPECT_NEAR(InterpolateLogFrequ(2000, 1000, 4000, 0, 2), 1, 1e-12);

    const TZahlVector v{1, 2, 4, 8};
    // The result is the last index whose value is not above the one sought, which needs ascending
    // values. -1 stands for below the first value and for an empty vector, so callers must test it
    // before indexing.
    EXPECT_EQ(FindFloorIndex(4, v), 2);
    EXPECT_EQ(FindFloorIndex(5, v), 2);
    EXPECT_EQ(FindFloorIndex(0.5, v), -1);
    EXPECT_EQ(FindFloorIndex(9, v), 3);
    EXPECT_EQ(FindFloorIndex(1, {}), -1);
    // Starts at an impossible index to show that the output is written even when the result is
    // false.
    int32_t i = -5;
    EXPECT_FALSE(FindBracketIndex(1, v, i));
    EXPECT_EQ(i, 0);
    // False means that there is no pair i, i + 1 around the value: at 8 the index is 3 and v[4]
    // does not exist. When the result is true, both neighbours can be read.
    EXPECT_FALSE(FindBracketIndex(8, v, i));
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(FindBracketIndex(3, v, i));
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(FindBracketIndex(2, v, i));
    EXPECT_EQ(i, 1);
    EXPECT_THROW(FindBracketIndex(1, {}, i), ERangeError);

    TKPFrequRow row{};
    // A source longer than the row is cut off after the tenth value.
    DynArrayToFixed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, row);
    EXPECT_EQ(row[9], 9);
    // A source that is too short is refused before the first value is written, otherwise row[0]
    // would be 1 below.
    EXPECT_THROW(DynArrayToFixed({1, 2, 3}, row), ERangeError);
    EXPECT_EQ(row[0], 0);
}

TEST_F(KP_Utils_Bands, LevelFactors)
{
    EXPECT_NEAR(AttenuationToAmpl(6), 0.501, 0.001);
    // The sign is dropped, so a negative attenuation cannot turn into a gain.
    EXPECT_EQ(AttenuationToAmpl(-6), AttenuationToAmpl(6));
    EXPECT_EQ(PressureScale(), 50000.0);
    // -20 dB is 10^(-20 / 20) = 0.1, which takes the pressure scale from 50000 to 5000.
    EXPECT_NEAR(SetGlobalLevelFactor(-20), 0.1, 1e-15);
    EXPECT_NEAR(PressureScale(), 5000.0, 1e-9);
    GlobalLevelFactor = 0;   // counts as 1
    EXPECT_EQ(PressureScale(), 50000.0);
    ResetGlobalLevelFactor();
    EXPECT_EQ(GlobalLevelFactor, 1.0);

    // With 0 as second argument the factor is (1 + x) / 2: 0.5 gives 0.75 and -1 gives 0. A second
    // argument of 1 gives 1 even for a negative x.
    EXPECT_EQ(CardioidFactor(0.5, 0), 0.75);
    EXPECT_EQ(CardioidFactor(-1, 0), 0);
    EXPECT_EQ(CardioidFactor(-0.3, 1), 1);
    EXPECT_EQ(CardioidFactorPos(-1, 0), 1);
    EXPECT_EQ(CardioidFactorPos(-1, 0.5), 0.5);

    EXPECT_EQ(IndividualCardioFactor(100, 0), (Complex{1, 0}));
    const double quarter = c_Medium / 100 / 4;   // a quarter wave: k d = pi / 2
    const Complex z = IndividualCardioFactor(100, quarter);
    EXPECT_NEAR(z.x, 0, 1e-12);
    // The sign fixes the phase convention: a distance turns the factor by +k d, so a quarter wave
    // gives +i and not -i.
    EXPECT_NEAR(z.y, 1, 1e-12);
}

TEST_F(KP_Utils_Bands, DelaySpecifications)
{
    TKPElectronicsRec e;
    InitElectronicsRec(e);
    e.DelaySpecType = dsp_Time;
    e.DelayTime = 0.001;
    e.DelayDistance = 99;   // not the one specified
    // 2 pi * 1000 Hz * 0.001 s is one full turn, and it is returned as 2 pi, not reduced to 0.
    EXPECT_NEAR(ElecDelayPhase(1000, e), WConst::Pi2, 1e-12);
    EXPECT_NEAR(ElecDelayDistanceSI(e), c_Medium * 0.001, 1e-12);
    // The chosen field is the source and the other one is overwritten, so the 99 disappears here.
    SyncElectronicsDelay(e);
    EXPECT_NEAR(e.DelayDistance, c_Medium * 0.001, 1e-12);

    UnitType = kpu_Feet;
    e.DelaySpecType = dsp_Distance;
    e.DelayDistance = 10;   // feet
    // DelayDistance is kept in the current unit while this result is in metres: 10 ft * 0.3048 =
    // 3.048 m.
    EXPECT_NEAR(ElecDelayDistanceSI(e), 3.048, 1e-12);
    EXPECT_NEAR(ElecDelayPhase(100, e), GetWaveNumber(100) * 3.048, 1e-12);
    SyncElectronicsDelay(e);
    EXPECT_NEAR(e.DelayTime, 3.048 / c_Medium, 1e-15);
    // A value outside the enumeration counts as no delay.
    e.DelaySpecType = static_cast<TKPDelaySpecTypes>(5);
    EXPECT_EQ(ElecDelayPhase(100, e), 0);
    EXPECT_EQ(ElecDelayDistanceSI(e), 0);

    // Code 0 turns a time into a distance and code 1 a distance into a time. The unit is still
    // feet here, hence the 0.3048.
    EXPECT_NEAR(DelayTimeDistance(0, 0.01), c_Medium * 0.01 / 0.3048, 1e-9);
    EXPECT_NEAR(DelayTimeDistance(1, 1 / 0.3048), 1 / c_Medium, 1e-15);
    EXPECT_EQ(DelayTimeDistance(2, 1), 0);

    double t = 0.002, d = 0;
    // The first argument is the new kind and the second the old one; the value of the new kind is
    // computed from the other.
    ConvertDelaySpec(dsp_Distance, dsp_Time, t, d);
    EXPECT_NEAR(d, DelayTimeDistance(0, 0.002), 1e-12);
    d = 5;
    ConvertDelaySpec(dsp_Time, dsp_Distance, t, d);
    EXPECT_NEAR(t, DelayTimeDistance(1, 5), 1e-15);
    ConvertDelaySpec(dsp_Time, dsp_Time, t, d);
    EXPECT_EQ(d, 5);
}

TEST_F(KP_Utils_Bands, ElectronicsSteps)
{
    TKPElectronicsRec e;
    InitElectronicsRec(e);
    // This time is smaller than one step, so stepping down once would pass below zero.
    e.DelayTime = 0.0002;
    e.DelayDistance = DelayTimeDistance(0, 0.0002);
    e.Mute = true;
    const TKPElectronicsRec start = e;

    EXPECT_FALSE(ElecValueStep(-1, false, elec_DelayTime, false, e));
    EXPECT_EQ(e.DelayTime, start.DelayTime);   // nothing changed
    EXPECT_EQ(e.DelayDistance, start.DelayDistance);
    EXPECT_FALSE(ElecValueStep(-1, true, elec_DelayTime, true, e));   // check only
    EXPECT_EQ(e.DelayTime, start.DelayTime);
    // With the second argument true the value is set to its limit, 0, where false left it as it
    // was. The result is false either way, so it does not tell whether the record changed.
    EXPECT_FALSE(ElecValueStep(-1, true, elec_DelayTime, false, e));
    EXPECT_EQ(e.DelayTime, 0);
    EXPECT_EQ(e.DelayDistance, 0);   // follows the time
    EXPECT_TRUE(e.Mute);

    EXPECT_TRUE(ElecValueStep(3, false, elec_Attenuation, false, e));
    // Three steps of 0.5 dB.
    EXPECT_EQ(e.Attenuation, 1.5);
    EXPECT_TRUE(ElecValueStep(2, false, elec_DelayDistance, false, e));
    EXPECT_NEAR(e.DelayDistance, 0.4, 1e-12);
    EXPECT_NEAR(e.DelayTime, DelayTimeDistance(1, 0.4), 1e-15);
    EXPECT_FALSE(ElecValueStep(1, true, elec_Mute, false, e));
    EXPECT_EQ(e.Attenuation, 1.5);
}

TEST_F(KP_Utils_Bands, ElectronicsLimitMessages)
{
    EXPECT_EQ(ElecValueLimitText(elec_Attenuation), QStringLiteral("Attenuation should be >= zero"));
    EXPECT_EQ(ElecValueLimitText(elec_DelayDistance), QStringLiteral("Delay should be >= zero"));
    EXPECT_EQ(ElecValueLimitText(elec_DelayTime), QStringLiteral("Delay should be >= zero"));
    EXPECT_TRUE(ElecValueLimitText(elec_Mute).isEmpty());
}

TEST_F(KP_Utils_Bands, MapLevelRanges)
{
    TMinMaxRec r{0, 97};
    // The automatic range spans 50 dB below the chosen top, and the old span of 97 is not kept.
    ContourSPLRange(cdssm_120, cdssr_Auto, r);
    EXPECT_EQ(r, MakeRange(70, 120));
    ContourSPLRange(cdssm_Auto, cdssr_30, r);   // keeps the top
    EXPECT_EQ(r, MakeRange(90, 120));
    ContourSPLRange(cdssm_80, cdssr_120, r);
    EXPECT_EQ(r, MakeRange(-40, 80));

    EXPECT_EQ(ContourBroadBandRange(cdsbb_MIF), MakeRange(2000, 8000));
    EXPECT_EQ(ContourBroadBandRange(cdsbb_Sub), MakeRange(31.5, 125));
    EXPECT_EQ(ContourBroadBandRange(cdsbb_A), MakeRange(31.5, 16000));

    EXPECT_EQ(BroadBandWeightingType(cdst_BroadBand, cdsbb_C), spl_dBC);
    EXPECT_EQ(BroadBandWeightingType(cdst_FrequBands, cdsbb_C), spl_Linear);
    EXPECT_EQ(BroadBandWeightingType(cdst_BroadBand, cdsbb_MIF), spl_Linear);
    EXPECT_EQ(FrequBandIntOctBands(cdsi_Oct3), oct_3);
    EXPECT_EQ(FrequBandIntOctBands(cdsi_SingleFrequ), oct_1);
    EXPECT_EQ(BroadbandOctBands(cdsbo_Oct6), oct_6);

    TKPContourDirectSoundSignalTypes s = cdsst_PinkNoise268;
    // The IEC 268 signal stays with the A band but is replaced by plain pink noise for the Sub
    // band.
    CorrectDirectSoundSignalType(cdst_BroadBand, cdsbb_A, s);
    EXPECT_EQ(s, cdsst_PinkNoise268);
    CorrectDirectSoundSignalType(cdst_BroadBand, cdsbb_Sub, s);
    EXPECT_EQ(s, cdsst_PinkNoise);

    EXPECT_EQ(LFWeighting(cdsst_PinkNoise, 1000), 1);
    EXPECT_NEAR(LFWeighting(cdsst_PinkNoise268, 1000), 0.978, 0.002);
    EXPECT_LT(LFWeighting(cdsst_PinkNoise268, 20), 0.5);
}

TEST_F(KP_Utils_Bands, HistogramClasses)
{
    THistogramArr c;
    double start = -1, step = -1;
    Init_HistogramClasses(0, c, start, step);
    ASSERT_EQ(c.size(), 20u);
    EXPECT_EQ(start, 73);
    EXPECT_EQ(step, 3);
    for (int i = 0; i < 20; ++i) {
        // The last class is 73 + 3 * 19 = 130.
        EXPECT_EQ(c[i].Bin, 73 + 3 * i);
        EXPECT_EQ(c[i].Value, 0);
    }
    EXPECT_EQ(c.back().Bin, 130);

    Init_HistogramClasses(2, c, start, step);
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].Bin, 0);
    EXPECT_NEAR(c[10].Bin, 1, 1e-12);
    Init_HistogramClasses(3, c, start, step);   // unknown kind: nothing changes
    EXPECT_EQ(c.size(), 11u);
    EXPECT_EQ(step, 0.1);
}

TEST_F(KP_Utils_Bands, MapBandSettings)
{
    TKPContourParamRec p;
    InitContourParamRec(p);   // broadband MIF in third octaves
    int32_t first, last, div;
    TOctBandsTypes bt;
    bool single;
    ContourParam_BandSettings(p, first, last, div, bt, single);
    EXPECT_EQ(bt, oct_3);
    EXPECT_EQ(div, 3);
    // Both ends are included, so a difference of 6 means seven bands.
    EXPECT_EQ(last - first, 6);   // 2 kHz to 8 kHz: two octaves of third-octave bands
    EXPECT_FALSE(single);

    p.DirectSoundType = cdst_FrequBands;
    p.DirectSoundFrequBandIntType = cdsi_SingleFrequ;
    ContourParam_BandSettings(p, first, last, div, bt, single);
    EXPECT_TRUE(single);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(div, 1);

    p.Frequ = 1000;
    p.DirectSoundFrequBandIntType = cdsi_Oct1;   // one octave of sixth-octave bands around 1 kHz
    ContourParam_BandSettings(p, first, last, div, bt, single);
    EXPECT_EQ(bt, oct_6);
    EXPECT_FALSE(single);
    EXPECT_EQ(div, last - first + 1);
    // Whether six or seven sixth-octave bands fall within the octave depends on how its edges meet
    // the band grid, so the test leaves both open.
    EXPECT_GE(div, 6);
    EXPECT_LE(div, 7);
}

TEST_F(KP_Utils_Bands, MapLegendTexts)
{
    TKPContourParamRec p;
    InitContourParamRec(p);   // broadband MIF with the IEC 268 signal
    const QString bb = ContourParamLegendStr(p);
    EXPECT_TRUE(bb.startsWith(QStringLiteral("Broad Band "))) << bb.toStdString();
    EXPECT_TRUE(bb.contains(QStringLiteral(" MIF, "))) << bb.toStdString();
    // The text names the signal in effect for MIF, not the one stored. The record itself keeps IEC
    // 268, as the next legend shows.
    EXPECT_TRUE(bb.endsWith(QStringLiteral(", Pink Noise"))) << bb.toStdString();

    p.DirectSoundBroadBandType = cdsbb_A;
    EXPECT_TRUE(ContourParamLegendStr(p).endsWith(QStringLiteral(" dB A, IEC 268")));

    p.DirectSoundType = cdst_FrequBands;
    p.DirectSoundFrequBandIntType = cdsi_Oct3;
    p.Frequ = 1000;
    EXPECT_EQ(ContourParamLegendStr(p), QStringLiteral("Frequ Band 1kHz 1/3 oct, IEC 268"));
    p.DirectSoundFrequBandIntType = cdsi_SingleFrequ;
    EXPECT_EQ(ContourParamLegendStr(p), QStringLiteral("1kHz, IEC 268"));

    // Arrival-time maps have no band or signal to name.
    p.AnalysisType = cat_ArrivalTime_Tops;
    EXPECT_TRUE(ContourParamLegendStr(p).isEmpty());
}

TEST(KP_Utils_Audience, ActiveAudienceTypes)
{
    EXPECT_TRUE(IsAudienceTypeActive(kpa_Standing, false));
    EXPECT_TRUE(IsAudienceTypeActive(kpa_Surface, false));
    // The flag can activate kpa_NoAudience but not kpa_Disabled.
    EXPECT_FALSE(IsAudienceTypeActive(kpa_Disabled, true));
    EXPECT_FALSE(IsAudienceTypeActive(kpa_NoAudience, false));
    EXPECT_TRUE(IsAudienceTypeActive(kpa_NoAudience, true));
}
