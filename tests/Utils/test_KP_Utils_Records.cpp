/*
 * Checks the enumerations, word tables and parameter records of KP_Utils. Ordinals and sizes are
 * tested with static_assert, so a mismatch stops the build, while initialisers, copies and
 * conversions are tested at run time. Records are often filled with other values before a call,
 * which shows what the call resets and what it leaves alone. Tests that depend on the unit system
 * run in a fixture that saves UnitType and restores it. The coverage tests work on one record of
 * two angle pairs and an index, and check that its text form and its parser agree.
 */
#include "KP_Utils.h"

#include "GlobalGuard.h"

#include <gtest/gtest.h>

namespace {

/// Runs a test in a chosen unit system and restores the program's afterwards.
class KP_Utils_UnitSystem : public ::testing::Test
{
protected:
    // Saves the current value without changing it, so each test has to set UnitType itself before
    // relying on a unit.
    TGlobalGuard<TKPUnitTypes> FUnit{UnitType};
};

} // namespace

TEST(KP_Utils_Records, EnumerationsKeepTheirOrdinalsAndSizes)
{
    static_assert(sizeof(TKPSystemTypes) == 4 && sizeof(TKPFrequTypes) == 4 && sizeof(TKPAudienceTypes) == 4);
    // the system kinds are shared with the project files: their numbers never move
    static_assert(kps_LynArray == 0 && kps_SingleSpeaker == 1 && kps_LynHorizArray == 2 && kps_LynSubArray == 3 &&
                  kps_WedgeArray == 4 && kps_QRTCluster == 5 && kps_QRTClusterSubs == 6 &&
                  kps_LynSubHorizArray == 7 && kps_KdArray == 8 && kps_WxmArray == 9 && kps_CombiArray == 10 &&
                  kps_CardioSub == 11);
    // An enumerator inserted ahead of one of these shifts its number and stops the build.
    static_assert(kpd_Duplicate == 13 && csp_V218 == 11 && pfc_Edit == 14 && kpf_16k == 9 && kpfs_125 == 6 &&
                  cdssr_20 == 8 && cdssm_80 == 7 && incc_AltOneByOneBA == 7 && vat_PG == 8 && vvt_ZoomReset == 10);
    // The sets are bit masks whose size depends on the highest ordinal. TKPSystemSet needs two
    // bytes because its members run from 0 to 11.
    static_assert(sizeof(TKPShowSet) == 1 && sizeof(TKPIndivCardioClusterSet) == 1 && sizeof(TKPSystemSet) == 2);

    TKPSystemSet s{kps_LynArray, kps_CardioSub};
    // Each member sets the bit of its ordinal: kps_LynArray is bit 0 (0x0001) and kps_CardioSub is
    // bit 11 (0x0800), together 0x0801.
    EXPECT_EQ(s.ToWord(), 0x0801);
    EXPECT_TRUE(s.Contains(kps_CardioSub));
    EXPECT_FALSE(s.Contains(kps_CombiArray));
    EXPECT_TRUE(GeneralSpeakerTypes.Contains(kpd_WxmArraySpeaker));
    EXPECT_FALSE(GeneralSpeakerTypes.Contains(kpd_WxmArray));
}

TEST(KP_Utils_Records, WordTablesCoverEveryEnumerator)
{
    // The tables are indexed by ordinal from 0, so the size must be the last ordinal plus one:
    // csp_V218 is 11 and its table has 12 entries. An enumerator appended at the end must also be
    // named here, or the check keeps testing the old last one.
    static_assert(SpeakerTypeStrs.size() == kpd_Duplicate + 1);
    static_assert(SingleSpeakerTypeStrs.size() == csp_V218 + 1);
    static_assert(RadiationTypeStrs.size() == kprad_CardioAlt + 1);
    static_assert(AudienceTypeNames.size() == kpa_Surface + 1 && AudienceTypeCaptions.size() == kpa_Surface + 1);
    static_assert(IndivCardioClusterTypeCaptions.size() == incc_AltOneByOneBA + 1);
    static_assert(ContourDirectSoundBroadBandTypeStrs.size() == cdsbb_Sub + 1);
    static_assert(FrequTypeStrs.size() == KPFrequCount && FrequSubTypeValues.size() == kpfs_125 + 1);
    EXPECT_STREQ(SpeakerTypeStrs[kpd_SingleSpeaker], "FixedSpeaker");
    EXPECT_STREQ(ArrayRadTypeStrs[art_Broad], "Wide");
    EXPECT_STREQ(AudienceTypeCaptions[kpa_NoAudience], "No audience (good for picture)");
    EXPECT_STREQ(ContourDirectSoundBroadBandTypeStrs[cdsbb_A], "dB A");
    EXPECT_STREQ(SubDialogTypeStrs[sdt_NoSpec], "");
    EXPECT_EQ(ContourDirectSoundSPLStepValues[cdsss_2], 2);
    EXPECT_EQ(ContourAmplStepValues[cast_025], 0.025);
    EXPECT_EQ(FrequTypeValues[kpf_32], 31.5);
}

TEST_F(KP_Utils_UnitSystem, InitialisersClearTheRecordThenSetTheirFields)
{
    UnitType = kpu_Meter;
    TKPVenueQuadParamsRec q;
    // These two values must be gone after the call, since the initialiser clears the whole record
    // before it sets its defaults.
    q.dH = 5;
    q.IsAnIso = true;
    InitQuadParamsRec(q, true);
    EXPECT_EQ(q.Pos_AnchorType, vat_P12);
    EXPECT_EQ(q.W1, 20);
    EXPECT_EQ(q.W2, 20);
    EXPECT_EQ(q.D, 32);
    EXPECT_EQ(q.dH, 0);
    EXPECT_FALSE(q.IsAnIso);
    // With false the sizes stay cleared; the 20 from the call before must not survive.
    InitQuadParamsRec(q, false);
    EXPECT_EQ(q.W1, 0);

    UnitType = kpu_Feet;
    TKPVenueWallParamsRec w;
    // The defaults are round numbers in the unit in use, not converted metres: 100 by 60 in feet.
    InitWallParamsRec(w, true);
    EXPECT_EQ(w.W, 100);
    EXPECT_EQ(w.H, 60);
    EXPECT_EQ(w.Pos_AnchorType, vawt_Center);
    TKPVenueSphereParamsRec sp;
    InitSphereParamsRec(sp, true);
    EXPECT_EQ(sp.R, 10);   // the same in either unit system
    EXPECT_EQ(sp.Delta, 10);
    TKPHorizSubRec hs;
    InitHorizSubRec(hs);
    EXPECT_EQ(hs.SizeInput, 30);
    EXPECT_EQ(hs.BeamWidthAngle, 60);
    EXPECT_EQ(hs.NumStacked, 1);

    TKPContourParamExRec ex;
    InitContourParamExRec(ex);
    // This default, unlike the wall's, is a converted length: 1.5 m is about 4.92 ft. UnitType is
    // still feet from above.
    EXPECT_NEAR(ex.EdgeLength, 1.5 / 0.3048, 1e-12);
    EXPECT_EQ(ex.f_broad1, 31.5);
    EXPECT_EQ(ex.f_broad2, 2000);
    EXPECT_EQ(ex.f_single, 200);
}

// An initialiser resets a record that was in use: nothing it held before
// shows through, each field is as in a record initialised fresh.
TEST(KP_Utils_Records, InitialisersForgetWhatTheRecordHeld)
{
    // Each record here has a fresh twin that goes through the same initialiser. Comparing the two
    // keeps the test valid when a default changes, and still catches a field that is not reset. A
    // field added to a record needs a line here, except in this one, which is compared as a whole.
    TKPSaveAsPicRec pic{sapr_User, sapf_BMP, 9}, freshPic;
    InitSaveAsPicRec(pic);
    InitSaveAsPicRec(freshPic);
    EXPECT_EQ(pic, freshPic);

    TKPVenuePicCtrlRec vp, freshVp;
    vp.Mirrored = true;
    vp.SolidColor = 0x123456;
    vp.Alpha = 0.2;
    InitVenuePicCtrlRec(vp);
    InitVenuePicCtrlRec(freshVp);
    EXPECT_EQ(vp.Mirrored, freshVp.Mirrored);
    EXPECT_EQ(vp.SolidColor, freshVp.SolidColor);
    EXPECT_EQ(vp.Alpha, freshVp.Alpha);

    TKPDataScaleRec ds, freshDs;
    ds.Offset = T3Vector(1, 2, 3);
    ds.ScaleFactor = 7;
    ds.Amplification = 0;
    InitDataScaleRec(ds);
    InitDataScaleRec(freshDs);
    EXPECT_EQ(ds.Offset, freshDs.Offset);
    EXPECT_EQ(ds.ScaleFactor, freshDs.ScaleFactor);
    EXPECT_EQ(ds.Amplification, freshDs.Amplification);

    TKPContourParamRec p, freshP;
    p.IncludeType = cit_All;
    p.Shadowing = true;
    p.EdgeLength = 7;
    p.Frequ = 4000;
    p.Alpha = 0.5;
    p.DirectSoundSPLStepType = cdsss_1;
    InitContourParamRec(p);
    InitContourParamRec(freshP);
    EXPECT_EQ(p.IncludeType, freshP.IncludeType);
    EXPECT_EQ(p.Shadowing, freshP.Shadowing);
    EXPECT_EQ(p.EdgeLength, freshP.EdgeLength);
    EXPECT_EQ(p.Frequ, freshP.Frequ);
    EXPECT_EQ(p.Alpha, freshP.Alpha);
    EXPECT_EQ(p.DirectSoundSPLStepType, freshP.DirectSoundSPLStepType);

    TKPContourParamHorizSubsRec hp, freshHp;
    hp.IsBroadBand = true;
    hp.FrequType = kpfs_125;
    InitHorizSubPageRec(hp);
    InitHorizSubPageRec(freshHp);
    EXPECT_EQ(hp.IsBroadBand, freshHp.IsBroadBand);
    EXPECT_EQ(hp.FrequType, freshHp.FrequType);
}

TEST(KP_Utils_Records, NewElectronicsTakeTheProgramsDelaySpecification)
{
    const TGlobalGuard keep(DelaySpecType);
    // Trying both values shows that the initialiser reads the global at each call and does not use
    // a fixed default.
    for (TKPDelaySpecTypes t : {dsp_Distance, dsp_Time}) {
        DelaySpecType = t;
        TKPElectronicsRec e;
        e.Attenuation = 6;
        e.Mute = true;
        InitElectronicsRec(e);
        EXPECT_EQ(e.DelaySpecType, t);
        EXPECT_EQ(e.Attenuation, 0);
        EXPECT_FALSE(e.Mute);
    }
}

TEST(KP_Utils_Records, RadiationRecordsOwnTheirCoverageAngles)
{
    TKPRadiationRec a;
    a.XPR = 3;
    a.Coverages.Angles = {{90, 90, 40, 40, 0}, {60, 120, 30, 30, 1}};
    a.Coverages.Param.DefaultIndex = 1;
    TKPRadiationRec b;
    // The source comes first and the destination second.
    CopyRadiationRec(a, b);
    b.Coverages.Angles[0].H1 = 10;
    EXPECT_EQ(a.Coverages.Angles[0].H1, 90);   // deep copy
    EXPECT_EQ(b.XPR, 3);

    TKPCoveragesRec c;
    CopyCoveragesRec(a.Coverages, c);
    EXPECT_EQ(c.Angles.size(), 2u);
    EXPECT_EQ(c.Param.DefaultIndex, 1);
    // A copy that emptied its destination before reading the source would lose both angles here.
    CopyCoveragesRec(c, c);   // onto itself: unchanged
    EXPECT_EQ(c.Angles.size(), 2u);
    ClearCoveragesRec(c);
    EXPECT_TRUE(c.Angles.empty());
    // Clearing also resets the parameters, so the default index does not point into a list that is
    // now empty.
    EXPECT_EQ(c.Param.DefaultIndex, 0);

    InitRadiationRec(a);
    EXPECT_TRUE(a.Coverages.Angles.empty());
    EXPECT_EQ(a.XPR, 0);
    // The sampling factor starts at 1, so a record that is merely zeroed is not an initialised
    // one.
    EXPECT_EQ(a.SamplingFactor, 1);
}

TEST(KP_Utils_Records, CoverageAngleTexts)
{
    TKPCoverageAngleRec r{120, 60, 40, 30, 5};
    NormalizeCoverageAngles(r);
    // The four angles end up ascending as a whole, so the values of the second pair now stand in
    // the first. Index is not part of the sorting and stays 5.
    EXPECT_EQ(r, (TKPCoverageAngleRec{30, 40, 60, 120, 5}));

    QString s;
    // The result tells whether the text holds a range: false for 90x40, true as soon as one pair
    // has two different angles. A pair of equal angles is written as one number.
    EXPECT_FALSE(CoverageAnglesStr({90, 90, 40, 40, 0}, s));
    EXPECT_EQ(s, QStringLiteral("90x40"));
    EXPECT_TRUE(CoverageAnglesStr({60, 120, 30, 30, 0}, s));
    EXPECT_EQ(s, QStringLiteral("60-120x30"));

    CoverageRangeStr(0, {60, 120, 30, 40, 0}, s);
    EXPECT_EQ(s, QStringLiteral("60-120"));
    CoverageRangeStr(1, {60, 120, 30, 40, 0}, s);
    EXPECT_EQ(s, QStringLiteral("30-40"));
    // Selector 0 gives the first pair and 1 the second. Any text left from the previous call must
    // be gone for a selector such as 2.
    CoverageRangeStr(2, {60, 120, 30, 40, 0}, s);
    EXPECT_TRUE(s.isEmpty());

    // Both ends of a pair get the same angle, and Index goes from 5 to 0, whereas
    // ParseCoverageAngles leaves it alone.
    SetCoverageAngles(90, 40, r);
    EXPECT_EQ(r, (TKPCoverageAngleRec{90, 90, 40, 40, 0}));
}

TEST(KP_Utils_Records, LegacyCoverageIndexes)
{
    TKPCoverageAngleRec r{1, 2, 3, 4, 5};
    // The index selects a table row and is also stored in the record.
    ASSERT_TRUE(LegacyCoverageAngles(2, r));
    EXPECT_EQ(r, (TKPCoverageAngleRec{100, 60, 40, 40, 2}));
    ASSERT_TRUE(LegacyCoverageAngles(11, r));
    EXPECT_EQ(r, (TKPCoverageAngleRec{140, 140, 90, 90, 11}));
    // Row 11 is the last. Beyond it the call returns false and zeroes the angles but still stores
    // the index, so the old angles cannot be mistaken for a result.
    EXPECT_FALSE(LegacyCoverageAngles(12, r));
    EXPECT_EQ(r, (TKPCoverageAngleRec{0, 0, 0, 0, 12}));
    EXPECT_FALSE(LegacyCoverageAngles(-1, r));   // no table row below 0 either
    EXPECT_EQ(r.H1, 0);
}

TEST(KP_Utils_Records, CoverageShapeKinds)
{
    // Kind 1 has four equal angles, kind 2 two constant but different pairs, and kind 3 at least
    // one pair that varies. The turn is 0 for the first two kinds; in the last two rows, swapping
    // the second pair changes its sign.
    struct Case { TKPCoverageAngleRec a; int32_t kind; double turn; };
    const Case cases[] = {
        {{60, 60, 60, 60, 0}, 1, 0},       {{90, 90, 40, 40, 0}, 2, 0},
        {{60, 120, 40, 40, 0}, 3, 180},    {{120, 60, 40, 90, 0}, 3, -90},
        {{120, 60, 90, 40, 0}, 3, 90},
    };
    for (const Case& c : cases) {
        T2Vector first, second;
        // Neither -1 is an expected result, so an output the function fails to set shows up.
        int32_t kind = -1;
        double turn = -1;
        CoverageShape(c.a, first, second, kind, turn);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(turn, c.turn);
        // The vectors take the V angle first and the H angle second, the reverse of the order in
        // the record.
        EXPECT_EQ(first, T2Vector(c.a.V1, c.a.H1));
        EXPECT_EQ(second, T2Vector(c.a.V2, c.a.H2));
    }
}

TEST_F(KP_Utils_UnitSystem, HorizontalSubArraySize)
{
    UnitType = kpu_Meter;
    TKPHorizSubRec r;
    r.SizeInputType = hssi_ArrayLength;
    r.SizeInput = 8;
    // The length spans the gaps between cabinet centres: 8 / (5 - 1) = 2. Taking off the cabinet's
    // 0.5 leaves 1.5 between neighbours.
    Set_HorizSubSize(5, 0.5, r);
    EXPECT_DOUBLE_EQ(r.SamplingDistance, 2);
    EXPECT_DOUBLE_EQ(r.CabDistance, 1.5);
    EXPECT_EQ(r.CabSize, 0.5);

    // One cabinet has no gaps, and count - 1 would be a division by zero. The distance becomes the
    // cabinet size and the space between is 0.
    Set_HorizSubSize(1, 0.5, r);
    EXPECT_EQ(r.SamplingDistance, 0.5);
    EXPECT_EQ(r.CabDistance, 0);

    r.SizeInputType = hssi_SamplingDistance;
    r.SizeInput = 1.2;
    // Now the distance is given and the length follows: 3 gaps of 1.2 make 3.6, and 1.2 - 0.7
    // leaves 0.5 free.
    Set_HorizSubSize(4, 0.7, r);
    EXPECT_DOUBLE_EQ(r.ArrayLength, 3.6);
    EXPECT_DOUBLE_EQ(r.CabDistance, 0.5);

    r.SizeInputType = hssi_CabDistance;
    r.SizeInput = 0.3;
    // Starting from the free space, 0.3 + 0.7 gives a distance of 1.0, and two gaps give a length
    // of 2.0.
    Set_HorizSubSize(3, 0.7, r);
    EXPECT_DOUBLE_EQ(r.SamplingDistance, 1.0);
    EXPECT_DOUBLE_EQ(r.ArrayLength, 2.0);
    Set_HorizSubSize(1, 0.7, r);
    EXPECT_EQ(r.ArrayLength, 0.7);
    EXPECT_EQ(r.SamplingDistance, 0.7);

    UnitType = kpu_Feet;   // the typed size is in feet, the stored lengths in metres
    r.SizeInputType = hssi_ArrayLength;
    r.SizeInput = 10;
    // 10 ft are 3.048 m, and with two cabinets the single gap equals the whole length.
    Set_HorizSubSize(2, 0.5, r);
    EXPECT_DOUBLE_EQ(r.ArrayLength, 3.048);
    EXPECT_DOUBLE_EQ(r.SamplingDistance, 3.048);
}

TEST(KP_Utils_Records, ParseCoverageAngles)
{
    TKPCoverageAngleRec r{1, 2, 3, 4, 7};
    ASSERT_TRUE(ParseCoverageAngles(QStringLiteral("90x40"), r));
    EXPECT_EQ(r, (TKPCoverageAngleRec{90, 90, 40, 40, 7}));   // Index untouched
    // Blanks around the numbers are accepted, and a single number fills both ends of its pair.
    ASSERT_TRUE(ParseCoverageAngles(QStringLiteral(" 60-120 x 30 "), r));
    EXPECT_EQ(r, (TKPCoverageAngleRec{60, 120, 30, 30, 7}));
    ASSERT_TRUE(ParseCoverageAngles(QStringLiteral("60-120x30"), r));
    EXPECT_EQ(r, (TKPCoverageAngleRec{60, 120, 30, 30, 7}));

    // A text without the x separator returns false, while one that has it but holds a bad number
    // throws.
    EXPECT_FALSE(ParseCoverageAngles(QStringLiteral("90"), r));
    EXPECT_FALSE(ParseCoverageAngles(QString(), r));
    EXPECT_EQ(r, (TKPCoverageAngleRec{60, 120, 30, 30, 7}));
    EXPECT_THROW(ParseCoverageAngles(QStringLiteral("ax40"), r), EConvertError);
    // The first half is valid here, so both halves must be converted before the record is written;
    // otherwise the 90 would remain in it.
    EXPECT_THROW(ParseCoverageAngles(QStringLiteral("90x4o"), r), EConvertError);
    EXPECT_EQ(r, (TKPCoverageAngleRec{60, 120, 30, 30, 7}));   // a bad text changes nothing

    QString s;
    // The parser keeps a descending range as typed and does not sort it as NormalizeCoverageAngles
    // would.
    ASSERT_TRUE(ParseCoverageAngles(QStringLiteral("100-60x90"), r));
    CoverageAnglesStr(r, s);
    EXPECT_EQ(s, QStringLiteral("100-60x90"));   // text and record agree both ways
}
