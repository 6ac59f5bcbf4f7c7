/*
 * Checks the HW_Utils word tables, text parsers, plot settings and the functions that fill and
 * read choice lists. The tests share a fixture that starts them in metres, because some texts
 * depend on the global unit system. Parsers are tried with odd case and with unknown words, to pin
 * both the match and the fallback. The choice list tests follow one cycle: fill, select by code,
 * read the value back, then ask for a code that is not on offer.
 */
#include "HW_Utils.h"

#include "Platform/ChoiceItems.h"
#include "XG_Utils.h"

#include "ChoiceTestUtils.h"
#include "GlobalGuard.h"

#include <gtest/gtest.h>

namespace {

// googletest constructs a new fixture object for each test, so the guard is set up anew every time
// and no test depends on the units used by another.
class HW_Utils_Family : public ::testing::Test
{
protected:
    TGlobalGuard<TKPUnitTypes> FUnit{UnitType, kpu_Meter};
};

} // namespace

// ---------------------------------------------------------------- tables

TEST_F(HW_Utils_Family, WordTablesFollowTheirEnumerations)
{
    // The tables are indexed by the enumeration value, which does not follow frequency: 63 Hz is
    // 11 and 31.5 Hz comes last. Inserting a value without moving the captions shows up here.
    EXPECT_STREQ(SPTypeCaptions[sp_32], "f = 31.5 Hz");
    EXPECT_EQ(sp_32, SPTypeCaptions.size() - 1);
    EXPECT_STREQ(SPTypeCaptions[sp_63], "f = 63 Hz");
    EXPECT_EQ(sp_63, 11u);
    EXPECT_STREQ(CreatePosTypeStrs[hwap_Unknown], "");
    EXPECT_STREQ(KdArrayRadTypeStrs[kdr_None], "Broad");
    EXPECT_STREQ(KdArrayRadTypeStrs[kdr_KD84B], "Broad");
    EXPECT_STREQ(KdArrayRadTypeStrs[kdr_KD84N], "Narrow");
    EXPECT_STREQ(ClusterTypeStrs[hwc_StackedVert], "Stacked");
    EXPECT_STREQ(ClusterTypeStrs[hwc_CardioSub], "CardioSub");
    EXPECT_STREQ(VPCovHorizTypeStrs[vpch_60_120_90], "60-120-90");
    // Exact comparison of floating-point numbers works because the value is read from a table and
    // not calculated. The name holds only the whole part of 117.36.
    EXPECT_EQ(WindSpeedValues[hwws_117], 117.36);
    EXPECT_EQ(WindSpeedValues[hwws_160], 160);
    // Pins the storage sizes, so changing an underlying type fails here.
    EXPECT_EQ(sizeof(TLynSPTypes), 4u);
    EXPECT_EQ(sizeof(TLynCreateNewSet), 2u);
    EXPECT_EQ(sizeof(TKPVPCovHorizSet), 2u);
    EXPECT_EQ(sizeof(TCardioSubSet), 1u);
}

// ---------------------------------------------------------------- identifiers of older projects

TEST_F(HW_Utils_Family, LegacyIdentifiersKeepCase)
{
    // One identifier has a replacement of its own; the others get the prefix Lyn. The match is
    // case-sensitive, so sub_lyn is treated as an ordinary name and prefixed.
    EXPECT_EQ(LegacySpeakerIDStr("Sub_Lyn"), "LynArray_ESub");
    EXPECT_EQ(LegacySpeakerIDStr("K10"), "LynK10");
    EXPECT_EQ(LegacySpeakerIDStr("sub_lyn"), "Lynsub_lyn");
    // The replacement depends on the part: V112 becomes K46 for Main, and K46 becomes V112 for
    // Bass. A name in another case is returned unchanged.
    EXPECT_EQ(LegacyQRTSpeakerID("QRT_Main_V112"), "QRT_Main_K46");
    EXPECT_EQ(LegacyQRTSpeakerID("QRT_Bass_K46"), "QRT_Bass_V112");
    EXPECT_EQ(LegacyQRTSpeakerID("qrt_main_v112"), "qrt_main_v112");
}

// ---------------------------------------------------------------- bands and quantities

TEST_F(HW_Utils_Family, BandsAndSideViewQuantities)
{
    for (int32_t b = 1; b < KPFrequCount; ++b) {   // band 0 is sp_32, which spans bands 0 to 2
        const TLynSPTypes t = BandToSPType(b);
        for (int32_t c = 0; c < KPFrequCount; ++c) EXPECT_EQ(SPTypeIncludesBand(t, c), c == b) << b << " " << c;
    }
    // Band 5 is 1 kHz, and band numbers outside the range, above or below, fall back to the same
    // quantity.
    EXPECT_EQ(BandToSPType(5), sp_1k);
    EXPECT_EQ(BandToSPType(42), sp_1k);
    EXPECT_EQ(BandToSPType(-1), sp_1k);
    EXPECT_EQ(BandToSPType(0), sp_32);
    EXPECT_EQ(BandToSPType(9), sp_16k);

    struct Case { TLynSPTypes t; int32_t band; bool want; };
    // The cases sit on the edges of each range: sp_MIF covers bands 6 to 8, that is 2 to 8 kHz,
    // and sp_dBLF bands 1 and 2, 63 and 125 Hz. A negative band belongs to none of the MIF bands.
    const Case cases[] = {
        {sp_MIF, 5, false}, {sp_MIF, 6, true}, {sp_MIF, 8, true}, {sp_MIF, 9, false}, {sp_dBLF, 0, false},
        {sp_dBLF, 1, true}, {sp_dBLF, 2, true}, {sp_32, 0, true}, {sp_32, 2, true}, {sp_32, 3, false},
        {sp_63, 1, true}, {sp_63, 2, false}, {sp_dBA, 9, true}, {sp_SPL, 0, true}, {sp_dBPeak, 4, true},
        {sp_MIF, -6, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SPTypeIncludesBand(c.t, c.band), c.want) << c.t << " " << c.band;

    EXPECT_EQ(FrequWeightingType(sp_dBA), spl_dBA);
    EXPECT_EQ(FrequWeightingType(sp_MIF), spl_Linear);
}

TEST_F(HW_Utils_Family, PressurePointPlotSettings)
{
    // A curve has no octave width in its caption, yet its data is still calculated in third
    // octaves, as the band type below shows. It is also the one drawn on a logarithmic axis;
    // octave bars use dat_oct.
    EXPECT_EQ(SPPFrequAxisCaption(hwsp_Oct1Bars), "Frequency, octaves");
    EXPECT_EQ(SPPFrequAxisCaption(hwsp_Oct3Bars), "Frequency, 3rd octaves");
    EXPECT_EQ(SPPFrequAxisCaption(hwsp_Oct6Bars), "Frequency, 6th octaves");
    EXPECT_EQ(SPPFrequAxisCaption(hwsp_Curve), "Frequency");
    // The flag shortens only the upper end, from 16000 to 250 Hz; both ranges start at 31.5.
    EXPECT_EQ(SPPFrequRange(true), (TMinMaxRec{31.5, 250}));
    EXPECT_EQ(SPPFrequRange(false), (TMinMaxRec{31.5, 16000}));
    EXPECT_EQ(SPPBandType(hwsp_Curve), oct_3);
    EXPECT_EQ(SPPBandType(hwsp_Oct3Bars), oct_3);
    EXPECT_EQ(SPPBandType(hwsp_Oct6Bars), oct_6);
    EXPECT_EQ(SPPBandType(hwsp_Oct1Bars), oct_1);
    EXPECT_EQ(SPPCurveStyle(hwsp_Curve), go_Line);
    EXPECT_EQ(SPPCurveStyle(hwsp_Oct6Bars), go_Bars);
    EXPECT_EQ(SPPxAxisType(hwsp_Curve), dat_log);
    EXPECT_EQ(SPPxAxisType(hwsp_Oct1Bars), dat_oct);
    EXPECT_EQ(SubArrayTranslateDir(hwst_VertStacked), kptd_Vert);
    EXPECT_EQ(SubArrayTranslateDir(hwst_HorizFlown), kptd_Horiz);
    // A value outside the enumeration falls back to a free vector direction.
    EXPECT_EQ(SubArrayTranslateDir(static_cast<TLynSubArrayTypes>(9)), kptd_Vector);
}

// ---------------------------------------------------------------- option texts and parsers

TEST_F(HW_Utils_Family, OptionTextsFollowTheUnitSystem)
{
    EXPECT_EQ(SecTypeStr(hws_FromTop), "From top");
    // Parsing ignores case, and an unknown word gives the "not" value instead of an error.
    EXPECT_EQ(SecTypeFromStr("from BOTTOM"), hws_FromBottom);
    EXPECT_EQ(SecTypeFromStr("sideways"), hws_Not);
    EXPECT_EQ(WindTypeStr(hww_front), "From front 72 km/h B8");
    EXPECT_EQ(WindTypeFromStr("from rear 72 km/h b8"), hww_rear);
    // Wind texts carry the speed in the current units, 72 km/h being about 45 mph. The parser
    // compares with the texts of the current system, so a metric text is no longer recognised
    // after the switch. Nothing in the test switches back.
    UnitType = kpu_Feet;
    EXPECT_EQ(WindTypeStr(hww_front), "From front 45 mph B8");
    EXPECT_EQ(WindTypeFromStr("From front 72 km/h B8"), hww_None);
    EXPECT_EQ(WindTypeFromStr("From front 45 mph B8"), hww_front);
}

TEST_F(HW_Utils_Family, DatabaseWordParsers)
{
    // These parsers report success as a bool and write the argument in both cases. On failure it
    // receives a default, here csp_Standard, so a caller cannot rely on its earlier value
    // surviving. Each start value differs from the first expected one.
    TKPSingleSpeakerTypes kind = csp_Wedge;
    EXPECT_TRUE(SpeakerKindFromStr("k210", kind));
    EXPECT_EQ(kind, csp_K210);
    EXPECT_FALSE(SpeakerKindFromStr("K211", kind));
    EXPECT_EQ(kind, csp_Standard);

    TLynArraySpeakerTypes part = kpa_Sub;
    EXPECT_TRUE(ArrayPartFromStr("DOWN", part));
    EXPECT_EQ(part, kpa_Down);
    // ArrayPartFromStr needs the whole word, so a trailing s is enough to fail. ArrayPartsInStr
    // below searches inside the text instead.
    EXPECT_FALSE(ArrayPartFromStr("Downs", part));
    EXPECT_EQ(part, kpa_Main);

    TLynArraySpeakerSet parts;
    EXPECT_TRUE(ArrayPartsInStr("mAiN and sUB", parts));
    EXPECT_EQ(parts, (TLynArraySpeakerSet{kpa_Main, kpa_Sub}));
    EXPECT_TRUE(ArrayPartsInStr("Subwoofer", parts));   // a substring test
    EXPECT_EQ(parts, TLynArraySpeakerSet{kpa_Sub});
    // The set still holds kpa_Sub from the call before, so this also shows that a failed search
    // empties it.
    EXPECT_FALSE(ArrayPartsInStr("nothing", parts));
    EXPECT_TRUE(parts.IsEmpty());

    TKdArraySpeakerTypes kd = kda_Sub;
    EXPECT_TRUE(KdArraySpeakerTypeFromStr("bass", kd));
    EXPECT_EQ(kd, kda_Bass);
    EXPECT_FALSE(KdArraySpeakerTypeFromStr("Down", kd));
    EXPECT_EQ(kd, kda_Main);

    int32_t v = 5;
    EXPECT_TRUE(KD84VariantFromStr("kd84n", v));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(KD84VariantFromStr("KD84", v));
    EXPECT_EQ(v, 0);
}

TEST_F(HW_Utils_Family, AxialRotationWordsAreExactAndABadWordIsADataError)
{
    EXPECT_EQ(AxialRotTypeFromStr("0"), gax_None);
    EXPECT_EQ(AxialRotTypeFromStr("90"), gax_90);
    EXPECT_EQ(AxialRotTypeFromStr("180"), gax_180);
    EXPECT_EQ(AxialRotTypeFromStr("270"), gax_270);
    // There is no trimming and no numeric conversion: a leading blank or zero is refused although
    // the number would be valid.
    for (const char* bad : {"45", " 90", "", "090"}) {
        // Caught by hand, since the message has to be inspected: it must quote the offending word.
        // ADD_FAILURE is reached only when nothing was thrown.
        try {
            AxialRotTypeFromStr(bad);
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.Message().startsWith("AxialRotType should be 0,90,180,270")) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\"%1\"").arg(bad))) << e.Message().toStdString();
        }
    }
}

TEST_F(HW_Utils_Family, XPRListsAndPressurePlotCaption)
{
    TLynXPRRadioStrs lists;
    CreateXPRRadioStrs(lists, "FR", "BA");
    // ASSERT stops the test here if the size is wrong; the next line would otherwise index past
    // the end.
    ASSERT_EQ(lists.size(), 101u);
    EXPECT_EQ(lists[100], (QStringList{"FR", "BA"}));
    FreeXPRRadioStrs(lists);
    EXPECT_TRUE(lists.empty());

    // The last member switches air absorption off, and the caption then leaves out temperature and
    // humidity. With it on, 20 C is also given in Fahrenheit: 20 * 1.8 + 32 = 68.
    TKPAirAbsRec air{101325, 20, 35, true};
    EXPECT_EQ(PressurePlotCaption(air), " PRESSURE PLOT  (air absorption off), unweighted");
    air.Ignore = false;
    EXPECT_EQ(PressurePlotCaption(air), " PRESSURE PLOT  (T=20 C, 68F, Hr=35 %), unweighted");
}

// ---------------------------------------------------------------- choice lists

TEST_F(HW_Utils_Family, QuantityChoices)
{
    TChoiceItems c;
    // An old entry that is selected shows that filling replaces the content and clears the
    // selection. OnChange must fire once for the whole fill, not once per item.
    c.AddObject("old", 99);
    c.Set_ItemIndex(0);
    int changes = 0;
    c.OnChange = [&] { ++changes; };
    FillSPTypeCombo(c, false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ChoiceTexts(c), (QStringList{"dB MIF", "dBA", "dBLF", "SPL", "f = 31.5 Hz", "f = 63 Hz", "f = 125 Hz",
                                     "f = 250 Hz", "f = 500 Hz", "f = 1 kHz", "f = 2 kHz", "f = 4 kHz", "f = 8 kHz",
                                     "f = 16 kHz"}));
    // Codes are listed in the same order as the texts above. They jump because the list is sorted
    // by frequency and the enumeration is not: 31.5 Hz is 14, 63 Hz is 11, 125 Hz is 4.
    EXPECT_EQ(ChoiceCodes(c), (std::vector<int32_t>{0, 1, 13, 3, 14, 11, 4, 5, 6, 7, 8, 9, 10, 12}));
    EXPECT_EQ(c.Get_ItemIndex(), -1);
    SelectSPTypeCombo(c, sp_dBLF);
    EXPECT_EQ(c.Get_ItemIndex(), 2);
    SelectSPTypeCombo(c, sp_dBPeak);   // never offered
    EXPECT_EQ(c.Get_ItemIndex(), 0);

    // With true only the ten single bands remain, so sp_MIF is no longer on offer and the
    // selection falls back to the first item. Position and band number now agree: 8 kHz is 8.
    FillSPTypeCombo(c, true);
    ASSERT_EQ(c.Count(), 10);
    EXPECT_EQ(c.Text(0), "f = 31.5 Hz");
    SelectSPTypeCombo(c, sp_MIF);
    EXPECT_EQ(c.Get_ItemIndex(), 0);
    SelectSPTypeCombo(c, sp_8k);
    EXPECT_EQ(c.Get_ItemIndex(), 8);

    FillSPPTypeCombo(c);
    EXPECT_EQ(ChoiceTexts(c), (QStringList{"Curve 1/3 octave", "Bars octave", "Bars 1/3 octave"}));
    // Sixth-octave bars are not in this list, so the curve at position 0 is selected.
    SelectSPPTypeCombo(c, hwsp_Oct6Bars);
    EXPECT_EQ(c.Get_ItemIndex(), 0);
    SelectSPPTypeCombo(c, hwsp_Oct3Bars);
    EXPECT_EQ(c.Get_ItemIndex(), 2);

    // Without items the fallback to position 0 has nothing to select, and the index stays -1.
    TChoiceItems empty;
    SelectSPTypeCombo(empty, sp_1k);
    EXPECT_EQ(empty.Get_ItemIndex(), -1);
}

TEST_F(HW_Utils_Family, HorizontalSubQuantityChoices)
{
    TChoiceItems c;
    FillHorizSubSPTypeCombo(c);
    EXPECT_EQ(ChoiceTexts(c), (QStringList{"dB LF (flat)", "31.5", "40", "50", "63", "80", "100", "125"}));
    // 9991 marks the flat broadband entry and lies far from the frequency codes 0 to 6, so the two
    // cannot be confused.
    EXPECT_EQ(ChoiceCodes(c), (std::vector<int32_t>{9991, 0, 1, 2, 3, 4, 5, 6}));

    // Both start opposite to what the first read must deliver. The code of 80 Hz is 4, and the
    // broadband entry in front moves it to position 5.
    TKPFrequSubTypes f = kpfs_32;
    bool broad = true;
    SelectHorizSubSPTypeCombo(c, kpfs_80, false);
    EXPECT_EQ(c.Get_ItemIndex(), 5);
    HorizSubSPTypeComboValue(c, f, broad);
    EXPECT_FALSE(broad);
    EXPECT_EQ(f, kpfs_80);
    SelectHorizSubSPTypeCombo(c, kpfs_80, true);
    EXPECT_EQ(c.Get_ItemIndex(), 0);
    HorizSubSPTypeComboValue(c, f, broad);
    EXPECT_TRUE(broad);
    EXPECT_EQ(f, kpfs_80);   // untouched
    // A frequency that is not listed ends on position 0, which is the broadband entry.
    SelectHorizSubSPTypeCombo(c, static_cast<TKPFrequSubTypes>(20), false);
    EXPECT_EQ(c.Get_ItemIndex(), 0);
}

TEST_F(HW_Utils_Family, QRTSubConfigChoices)
{
    TChoiceItems c;
    // With false the list has four entries; with true it has six, adding BAFRFR and FRFRBA.
    FillQRTSubsConfigCombo(c, false);
    EXPECT_EQ(ChoiceTexts(c), (QStringList{"Omni Single", "S2S 1BA - 1FR Left", "S2S 1BA - 1FR Right", "B2B"}));
    FillQRTSubsConfigCombo(c, true);
    EXPECT_EQ(ChoiceCodes(c), (std::vector<int32_t>{qrtsr_FR, qrtsr_BAFR, qrtsr_FRBA, qrtsr_BAFRFR, qrtsr_FRFRBA,
                                                qrtsr_FRBA_B2B}));
    EXPECT_EQ(QRTSubsConfigComboValue(c), qrtsr_FR);   // nothing selected
    SelectQRTSubsConfigCombo(qrtsr_FRFRBA, c);
    EXPECT_EQ(QRTSubsConfigComboValue(c), qrtsr_FRFRBA);
    SelectQRTSubsConfigCombo(qrtsr_FRFRFR, c);   // not offered
    EXPECT_EQ(c.Get_ItemIndex(), 0);
}
