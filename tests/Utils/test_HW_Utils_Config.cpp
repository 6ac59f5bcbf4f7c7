/*
 * Checks the HW_Utils functions that turn array configurations into cabinet counts, indices,
 * geometry, coverage patterns and display texts. There is no shared fixture: each test builds its
 * own inputs, and many results come back through reference arguments. Such an argument often
 * starts at a value that no correct answer has, so a function that fails to write it is noticed.
 * Numbers cast to an enumeration from beyond its known range pin the fallback answers. Several
 * tests carry a variable from one call into the next, so their steps cannot be reordered freely.
 */
#include "HW_Utils.h"

#include "Platform/ChoiceItems.h"

#include <gtest/gtest.h>

// ---------------------------------------------------------------- QRT clusters and system creation

TEST(HW_Utils_Config, QRTSubClusters)
{
    // Indexed by the enumeration value, so the numbers must stay in the order of the
    // configurations. Moving the loop's upper bound without adding an entry would read past the
    // end.
    const int32_t arrays[] = {1, 2, 2, 2, 2, 3, 3, 3};
    for (uint32_t t = qrtsr_FR; t <= qrtsr_FRFRBA; ++t)
        EXPECT_EQ(QRTSubsConfig_NumArrays(static_cast<TQRTClusterSubsTypes>(t)), arrays[t]) << t;
    // The table above covers 0 to 7; the next value must count as no arrays at all.
    EXPECT_EQ(QRTSubsConfig_NumArrays(static_cast<TQRTClusterSubsTypes>(8)), 0);
    EXPECT_FALSE(IsQRTSubsCardioConfig(qrtsr_FRFRFR));
    EXPECT_TRUE(IsQRTSubsCardioConfig(qrtsr_FRBA_B2B));

    // With false, a configuration of three arrays loses one: FRFRFR becomes FRFR and FRFRBA
    // becomes FRBA. A configuration of two arrays stays as it is even then, and true leaves FRFRFR
    // alone.
    TQRTClusterSubsTypes c = qrtsr_FRBA_B2B;
    ReduceQRTSubsConfig(false, c);
    EXPECT_EQ(c, qrtsr_FRBA_B2B);
    c = qrtsr_FRFRFR;
    ReduceQRTSubsConfig(true, c);
    EXPECT_EQ(c, qrtsr_FRFRFR);
    ReduceQRTSubsConfig(false, c);
    EXPECT_EQ(c, qrtsr_FRFR);
    c = qrtsr_FRFRBA;
    ReduceQRTSubsConfig(false, c);
    EXPECT_EQ(c, qrtsr_FRBA);

    EXPECT_EQ(CardioSubCount(cst_Omni1), 1);
    EXPECT_EQ(CardioSubCount(cst_Cardio2_SBSL), 2);
    EXPECT_EQ(CardioSubCount(cst_Cardio3), 3);

    // An empty set and a set holding just hcn_ClusterFlownVert give the same first bit. Only the
    // count, 0 against 1, tells them apart.
    EXPECT_EQ(FirstSetBit14({}), hcn_ClusterFlownVert);
    EXPECT_EQ(FirstSetBit14({hcn_ClusterFlownVert}), hcn_ClusterFlownVert);
    EXPECT_EQ(CountSetBits14({}), 0);
    EXPECT_EQ(CountSetBits14({hcn_ClusterFlownVert}), 1);
    // First means lowest in the enumeration, not first in the braces: hcn_CardioSub is listed
    // second and is still the answer.
    EXPECT_EQ(FirstSetBit14({hcn_SingleUnit, hcn_CardioSub}), hcn_CardioSub);
    EXPECT_EQ(CountSetBits14({hcn_SingleUnit, hcn_CardioSub, hcn_ArrayStacked}), 3);
}

TEST(HW_Utils_Config, CabinetArraysAndRotations)
{
    TLynArraySpeakerTypeArr arr;
    // Both ends are checked, so a fill that stops short of the last element fails.
    FillSpeakerTypes(kpa_Bass, arr);
    EXPECT_EQ(arr.front(), kpa_Bass);
    EXPECT_EQ(arr.back(), kpa_Bass);

    TKPSpeakerVertexArr box;
    // The box is 1 by 2 by 3. The side view drops the first size, uses the second as height and
    // runs the third backwards from the front, hence x from 0 to -3. The corners go front top,
    // back top, back bottom, front bottom.
    CabinetBoxVertices({1, 2, 3}, {}, 1, box);
    TLynSideViewArr side;
    CopyCabinetGeometry(box, side);
    EXPECT_EQ(side[0], T2Vector(0, 2));    // front top
    EXPECT_EQ(side[1], T2Vector(-3, 2));   // back top
    EXPECT_EQ(side[2], T2Vector(-3, 0));
    EXPECT_EQ(side[3], T2Vector(0, 0));

    // The swap exchanges 90 and 270 only when the flag is set, so applying it twice gives the
    // start value back. 180 has no counterpart and is kept.
    TKPAxialRotTypes r = gax_90;
    SwapKind1And3(false, r);
    EXPECT_EQ(r, gax_90);
    SwapKind1And3(true, r);
    EXPECT_EQ(r, gax_270);
    SwapKind1And3(true, r);
    EXPECT_EQ(r, gax_90);
    r = gax_180;
    SwapKind1And3(true, r);
    EXPECT_EQ(r, gax_180);
}

// ---------------------------------------------------------------- Kd arrays

TEST(HW_Utils_Config, KdConfigurations)
{
    // In each row cabs is the sum of kd84, kd84l and subs. The two rows of four cabinets have
    // equal counts and differ in how they split: two KD84_KD84L pairs (2 + 2), or one KD84 and one
    // KD84_2KD84L (1 + 3). Where there is a single variant, second is still written, as kdc_KD84.
    struct Row { int32_t cabs, kd84, kd84l, subs, variants; TKPKdArrayConfigTypes first, second; };
    const Row rows[] = {
        {1, 1, 0, 0, 1, kdc_KD84, kdc_KD84},         {1, 0, 1, 0, 1, kdc_KD84L, kdc_KD84},
        {2, 2, 0, 0, 2, kdc_KD84, kdc_KD84},         {2, 1, 1, 0, 1, kdc_KD84_KD84L, kdc_KD84},
        {3, 2, 1, 0, 2, kdc_KD84, kdc_KD84_KD84L},   {3, 1, 2, 0, 1, kdc_KD84_2KD84L, kdc_KD84},
        {4, 2, 2, 0, 2, kdc_KD84_KD84L, kdc_KD84_KD84L}, {4, 2, 2, 0, 2, kdc_KD84, kdc_KD84_2KD84L},
        {2, 1, 0, 1, 2, kdc_KD84, kdc_KD84},
    };
    // The bound is inclusive on purpose: the last pass uses a value beyond the table and expects
    // zero counts, one variant and kdc_KD84 twice. The rows must therefore number exactly
    // KdArrayConfigCount.
    for (uint32_t i = 0; i <= KdArrayConfigCount; ++i) {
        SCOPED_TRACE(i);
        const auto cfg = static_cast<TKPKdArrayConfigTypes>(i);
        const Row want = i < KdArrayConfigCount ? rows[i] : Row{0, 0, 0, 0, 1, kdc_KD84, kdc_KD84};
        int32_t a = -1, b = -1, c = -1;
        KdArrayConfig_Counts(cfg, a, b, c);
        EXPECT_EQ(KdArrayConfig_NumCabinets(cfg), want.cabs);
        EXPECT_EQ(a, want.kd84);
        EXPECT_EQ(b, want.kd84l);
        EXPECT_EQ(c, want.subs);
        // No row expects kdc_KD84_KDS in either place, so the check fails if one of the two
        // arguments is left unwritten.
        TKPKdArrayConfigTypes f = kdc_KD84_KDS, s = kdc_KD84_KDS;
        EXPECT_EQ(KdArrayConfig_Variants(cfg, f, s), want.variants);
        EXPECT_EQ(f, want.first);
        EXPECT_EQ(s, want.second);
    }
    // The index depends on the configuration and, where a KD84 is present, on its radiation kind.
    // A result of 0 is ambiguous: it stands for the single narrow KD84, but also comes back for
    // KD84_KD84L without a kind and for 2KD84.
    EXPECT_EQ(KdArrayConfig_CabinetIndex(kdc_KD84, kdr_KD84B), 1);
    EXPECT_EQ(KdArrayConfig_CabinetIndex(kdc_KD84, kdr_KD84N), 0);
    EXPECT_EQ(KdArrayConfig_CabinetIndex(kdc_KD84L, kdr_None), 2);
    EXPECT_EQ(KdArrayConfig_CabinetIndex(kdc_KD84_KD84L, kdr_KD84B), 4);
    EXPECT_EQ(KdArrayConfig_CabinetIndex(kdc_KD84_KD84L, kdr_KD84N), 3);
    EXPECT_EQ(KdArrayConfig_CabinetIndex(kdc_KD84_KD84L, kdr_None), 0);
    EXPECT_EQ(KdArrayConfig_CabinetIndex(kdc_KD84_2KD84L, kdr_None), 5);
    EXPECT_EQ(KdArrayConfig_CabinetIndex(kdc_2KD84, kdr_KD84B), 0);
}

TEST(HW_Utils_Config, KdLabelsAndOrientation)
{
    EXPECT_EQ(KdArrayConfigStr(kdc_KD84_KDS, true), "KD84 on top of Kd sub");
    // For 2KD84_KD84L the flag exchanges the words top and bottom while the order of the parts in
    // the sentence stays the same.
    EXPECT_EQ(KdArrayConfigStr(kdc_2KD84_KD84L, false), "Two KD84 top and one KD84L bottom");
    EXPECT_EQ(KdArrayConfigStr(kdc_2KD84_KD84L, true), "Two KD84 bottom and one KD84L top");
    EXPECT_EQ(KdArrayConfigStr(kdc_KD84L_2KD84_KD84L, true), "Two KD84 middle, one KD84L bottom and one KD84L top");
    EXPECT_EQ(KdArrayConfigStr(static_cast<TKPKdArrayConfigTypes>(9), false), "");

    // kdr_None is worded as Broad. The flag picks the viewing direction named in the brackets.
    EXPECT_EQ(KdArrayConfigInfoStr(kdc_2KD84, kdr_None, kdr_KD84N, true), "Broad, Narrow (seen from bottom to top)");
    EXPECT_EQ(KdArrayConfigInfoStr(kdc_KD84_2KD84L, kdr_KD84N, kdr_KD84N, false),
              "Narrow, Narrow, Broad (seen from top to bottom)");
    EXPECT_EQ(KdArrayConfigInfoStr(kdc_2KD84_2KD84L, kdr_KD84B, kdr_KD84N, false),
              "Broad, Narrow, Narrow, Broad (seen from top to bottom)");
    // An unknown configuration contributes no cabinet words, but the direction is still appended,
    // which is why the text begins with a space.
    EXPECT_EQ(KdArrayConfigInfoStr(static_cast<TKPKdArrayConfigTypes>(12), kdr_None, kdr_None, false),
              " (seen from top to bottom)");

    // 9 is not a possible answer here; the expected ones are 1, -1 and 0. The last call passes
    // both a bad configuration and a bad cabinet number and expects 0.
    int32_t lid = 9;
    KdArrayCabinetOrientation(kdc_KD84, 0, lid);
    EXPECT_EQ(lid, 1);
    KdArrayCabinetOrientation(kdc_2KD84, 1, lid);
    EXPECT_EQ(lid, -1);
    KdArrayCabinetOrientation(kdc_2KD84_2KD84L, 2, lid);
    EXPECT_EQ(lid, 0);
    KdArrayCabinetOrientation(static_cast<TKPKdArrayConfigTypes>(12), -1, lid);
    EXPECT_EQ(lid, 0);
}

// ---------------------------------------------------------------- Wxm arrays

TEST(HW_Utils_Config, WxmConfigurations)
{
    // The flag selects the one-line form: parts are joined by a comma instead of a CR LF line
    // break.
    EXPECT_EQ(WxmArrayConfigStr(wxmc_1624sta, false), "Upper: Wxm1-24\r\nLower: Wxm1-16");
    EXPECT_EQ(WxmArrayConfigStr(wxmc_1624sta, true), "Upper: Wxm1-24, Lower: Wxm1-16");
    EXPECT_EQ(WxmArrayConfigStr(wxmc_16sbs, true), "Two Wxm1-16 side-by-side");
    EXPECT_EQ(WxmArrayConfigStr(static_cast<TKPWxmArrayConfigTypes>(9), true), "");
    EXPECT_EQ(WxmArrayRadStr(wxmc_8, art_Broad, true), "");
    EXPECT_EQ(WxmArrayRadStr(wxmc_24sbs, art_Broad, true), "Wide");
    // For this stacked pair art_Broad shows only in the lower line; the upper cabinet reads
    // Normal.
    EXPECT_EQ(WxmArrayRadStr(wxmc_16sta, art_Broad, false), "Upper: Normal\r\nLower: Wide");

    // Both tables are indexed by the enumeration value. 1624 is not a quantity but the two sizes
    // of the mixed stack, 16 and 24, written side by side. The first two entries are the size 8
    // ones, which is why IsWxmConfigAbove8 turns true at 2.
    const int32_t sizes[] = {8, 8, 16, 16, 16, 24, 24, 24, 1624};
    const int32_t cabs[] = {1, 2, 1, 2, 2, 1, 2, 2, 2};
    for (uint32_t i = 0; i < 9; ++i) {
        const auto cfg = static_cast<TKPWxmArrayConfigTypes>(i);
        EXPECT_EQ(WxmArrayConfig_Size(cfg), sizes[i]) << i;
        EXPECT_EQ(WxmArrayConfig_NumCabinets(cfg), cabs[i]) << i;
        EXPECT_EQ(IsWxmConfigAbove8(cfg), i >= 2) << i;
    }
    // The fallbacks differ: an unknown configuration has size 0 but still counts as one cabinet.
    EXPECT_EQ(WxmArrayConfig_Size(static_cast<TKPWxmArrayConfigTypes>(9)), 0);
    EXPECT_EQ(WxmArrayConfig_NumCabinets(static_cast<TKPWxmArrayConfigTypes>(9)), 1);
    // Left uninitialised because the function has to set all three. The checks pack them into one
    // decimal number: one 16 and one 24 give 0 + 10 + 1 = 11, two 8s give 200.
    int32_t n8, n16, n24;
    WxmArrayConfig_Counts(wxmc_1624sta, n8, n16, n24);
    EXPECT_EQ(n8 * 100 + n16 * 10 + n24, 11);
    WxmArrayConfig_Counts(wxmc_8sbs, n8, n16, n24);
    EXPECT_EQ(n8 * 100 + n16 * 10 + n24, 200);
    EXPECT_TRUE(IsWxmConfigStacked(wxmc_24sta));
    EXPECT_FALSE(IsWxmConfigStacked(wxmc_24sbs));
    EXPECT_FALSE(IsWxmConfigNotSideBySide(wxmc_8sbs));
    EXPECT_TRUE(IsWxmConfigNotSideBySide(wxmc_1624sta));
}

// ---------------------------------------------------------------- VP coverage

TEST(HW_Utils_Config, VPCoverageFromAngles)
{
    TKPCoverageAngleRec a;
    a.H1 = 60;
    a.H2 = 120;
    a.V1 = 20;
    TKPVPCovVertSet vs;
    TKPVPCovHorizSet hs;
    VPCoverageTypeSet(a, vs, hs);
    EXPECT_EQ(vs, TKPVPCovVertSet{vpcv_Narrow});
    EXPECT_EQ(hs, TKPVPCovHorizSet{vpch_60_120});
    // H2 stays at 120 from above. 77 lies between the 60 and 90 patterns and still resolves to
    // 60_120, while a vertical angle of 40 admits both vertical kinds.
    a.H1 = 77;
    a.V1 = 40;
    VPCoverageTypeSet(a, vs, hs);
    EXPECT_EQ(vs, (TKPVPCovVertSet{vpcv_Narrow, vpcv_Wide}));
    EXPECT_EQ(hs, TKPVPCovHorizSet{vpch_60_120});

    int32_t v = -1, h = -1;
    VPCoverageIndices(a, v, h);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(h, 0);
    // The same record is changed again, so the earlier 0, 0 and the new 1, vpch_90_120 result from
    // H1 going from 77 to 90 and V1 from 40 to 20.
    a.H1 = 90;
    a.V1 = 20;
    VPCoverageIndices(a, v, h);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(h, vpch_90_120);

    // Splits a list index into a vertical and a horizontal kind and joins them again. Index 3
    // gives 1 and 2, which lead back to 3. Indices 0 and 1 share horizontal kind 0, so only the
    // vertical kind separates them.
    const int32_t horiz[] = {0, 0, 1, 2, 3, 4};
    for (int32_t i = 0; i <= 5; ++i) {
        VPCoverageKinds(i, v, h);
        EXPECT_EQ(v, i == 0 ? 0 : 1);
        EXPECT_EQ(h, horiz[i]);
        int32_t back = -1;
        VPCoverageIndexOf(v, h, 0, back);
        EXPECT_EQ(back, i == 0 ? 0 : (i == 1 ? 1 : i)) << i;
    }
    // Index 6 is past the last choice; the horizontal kind keeps whatever the caller had in it.
    h = 7;
    VPCoverageKinds(6, v, h);
    EXPECT_EQ(h, 7);

    // With 6 as first argument, horizontal kind 2 gives 2 or 14 depending on the vertical kind, a
    // step of 12. Other first arguments number differently, and -1 means the combination has no
    // entry.
    EXPECT_EQ(VPDirectivityIndex(6, 1, 2), 14);
    EXPECT_EQ(VPDirectivityIndex(6, 0, 2), 2);
    EXPECT_EQ(VPDirectivityIndex(6, 1, 7), -1);
    EXPECT_EQ(VPDirectivityIndex(5, 1, 3), 5);
    EXPECT_EQ(VPDirectivityIndex(1, 1, 4), 9);
    EXPECT_EQ(VPDirectivityIndex(1, 2, 0), -1);
}

TEST(HW_Utils_Config, VPPairsAndTheirIndices)
{
    // The mapping loses information: the pairs 1,2 and 2,1 and 2,2 share the pattern 120_90_120,
    // which reads back as 2,2.
    struct Case { int32_t a, b; TKPVPCovHorizTypes pattern; int32_t first, second; };
    // -1: that speaker's index is not recovered from the pattern
    const Case cases[] = {
        {1, 1, vpch_120_60_120, 1, 1}, {1, 3, vpch_120_60_60, 1, 3}, {2, 3, vpch_120_90_60, 2, 3},
        {1, 2, vpch_120_90_120, 2, 2}, {2, 1, vpch_120_90_120, 2, 2}, {2, 2, vpch_120_90_120, 2, 2},
        {3, 3, vpch_60_60_60, 3, 3},   {3, 4, vpch_60_60_120, -1, 4}, {3, 5, vpch_60_90_120, -1, 5},
        {3, 1, vpch_60_120_60, -1, -1}, {3, 2, vpch_60_120_90, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
        int32_t v = 0, h = -7;
        VPCoverageRadioChoices(c.a, c.b, v, h);
        EXPECT_EQ(v, 1);
        EXPECT_EQ(h, c.pattern);
        int32_t i1 = -1, i2 = -1;
        // The third argument names the speaker to recover from a pair's pattern, 1 or 2; a single
        // speaker is asked for with 0.
        VPCoverageIndexOf(v, h, 1, i1);
        VPCoverageIndexOf(v, h, 2, i2);
        EXPECT_EQ(i1, c.first);
        EXPECT_EQ(i2, c.second);
    }
    // The pair 4,4 has no pattern: v is set all the same, while h comes back as the -7 it went in
    // with.
    int32_t v = 0, h = -7;
    VPCoverageRadioChoices(4, 4, v, h);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(h, -7);
    VPCoverageRadioChoices(3, 0, v, h);   // one speaker
    EXPECT_EQ(h, 2);

    // Each flag yields its symmetric pattern. When 60_60 is combined with 120_60 or 120_90, the
    // mixed pattern ending in 60 is added as well.
    EXPECT_EQ(VPCoverageFlagsToSet({}), TKPVPCovHorizSet{});
    EXPECT_EQ(VPCoverageFlagsToSet({vpch_120_60}), TKPVPCovHorizSet{vpch_120_60_120});
    EXPECT_EQ(VPCoverageFlagsToSet({vpch_120_60, vpch_60_60}),
              (TKPVPCovHorizSet{vpch_120_60_120, vpch_60_60_60, vpch_120_60_60}));
    EXPECT_EQ(VPCoverageFlagsToSet({vpch_120_90, vpch_60_60}),
              (TKPVPCovHorizSet{vpch_120_90_120, vpch_60_60_60, vpch_120_90_60}));
    int32_t f = 5;
    FlagToInt(true, f);
    EXPECT_EQ(f, 1);
    FlagToInt(false, f);
    EXPECT_EQ(f, 0);
}

TEST(HW_Utils_Config, VPRadioGroups)
{
    // An empty group answers 0, the same as a selected item whose object is 0. Object 0 is entered
    // twice, at positions 1 and 3, for the steps below.
    TChoiceItems g;
    EXPECT_EQ(RadioSelectedObject(g), 0);
    for (int32_t o : {5, 0, 9, 0}) g.AddObject(QString::number(o), o);
    EXPECT_EQ(RadioSelectedObject(g), 5);   // nothing selected: the first item
    SelectRadioByObject(9, g);
    EXPECT_EQ(g.Get_ItemIndex(), 2);
    // An object that is not in the group leaves the selection where it was.
    SelectRadioByObject(4, g);
    EXPECT_EQ(g.Get_ItemIndex(), 2);
    EXPECT_EQ(RadioSelectedObject(g), 9);

    // With 1 as first argument h is kept. With 0 it is forced to a fixed pattern chosen by the
    // second argument, and the radio group follows; 3 forces nothing. Of the two items carrying 0,
    // the first is selected.
    int32_t h = 9;
    VPCoverage_FixHoriz(1, 1, h, g);
    EXPECT_EQ(h, 9);
    VPCoverage_FixHoriz(0, 1, h, g);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(g.Get_ItemIndex(), 1);
    VPCoverage_FixHoriz(0, 2, h, g);
    EXPECT_EQ(h, vpch_120_60_120);
    EXPECT_EQ(g.Get_ItemIndex(), 0);
    h = 3;
    VPCoverage_FixHoriz(0, 3, h, g);
    EXPECT_EQ(h, 3);

    // The attached object decides, not the position: items 1 and 3 carry 0 and stay enabled, items
    // 0 and 2 carry 5 and 9 and are switched off. The call with 1 later enables the whole group
    // again.
    VPCoverage_EnableHoriz(0, g);
    EXPECT_FALSE(g.Enabled(0));
    EXPECT_TRUE(g.Enabled(1));
    EXPECT_FALSE(g.Enabled(2));
    EXPECT_TRUE(g.Enabled(3));
    VPCoverage_EnableHoriz(2, g);
    EXPECT_FALSE(g.Enabled(0));
    VPCoverage_EnableHoriz(1, g);
    for (int32_t i = 0; i < g.Count(); ++i) EXPECT_TRUE(g.Enabled(i));
}

// ---------------------------------------------------------------- combination arrays

TEST(HW_Utils_Config, CombinationMembers)
{
    // Takes index by value, so the clamping done by CombiArraySpeakerIndex changes just this copy.
    // Cases that check the clamped value call the function directly.
    const auto idx = [](TKPCombiSeriesTypes s, TCombiSpeakerTypes t, bool stacked, int32_t count, int32_t index,
                        TKPVPFCombiConfigTypes f = vpcf_K, TKPVPSCombiConfigTypes st = vpcs_2GVK) {
        return CombiArraySpeakerIndex(s, t, f, st, stacked, count, index);
    };
    // Member numbers start at 1 and are clamped to 1..count, so 7 of 3 becomes 3 and 0 of 2
    // becomes 1. The result is a cabinet position starting at 0, or -1. Clamping happens even when
    // the answer is -1.
    int32_t index = 7;
    EXPECT_EQ(CombiArraySpeakerIndex(cst_HP, cst_LF, vpcf_K, vpcs_2GVK, false, 3, index), -1);
    EXPECT_EQ(index, 3);   // clamped
    index = 0;
    EXPECT_EQ(CombiArraySpeakerIndex(cst_VP, cst_HF, vpcf_K, vpcs_2GV2K, true, 2, index), 3);
    EXPECT_EQ(index, 1);
    index = 0;
    EXPECT_EQ(CombiArraySpeakerIndex(cst_eTq, cst_LF, vpcf_K, vpcs_2GVK, false, 0, index), -1);
    EXPECT_EQ(index, 0);   // a count of 0 returns before touching the index

    // HF follows LF here: LF member 2 sits at position 1 and HF member 1 at position 2.
    EXPECT_EQ(idx(cst_eTq, cst_LF, false, 3, 2), 1);
    EXPECT_EQ(idx(cst_eTq, cst_HF, false, 3, 1), 2);
    EXPECT_EQ(idx(cst_eTq, cst_SF, false, 3, 1), -1);
    EXPECT_EQ(idx(cst_HP, cst_HF, false, 1, 1), -1);

    // Unstacked VP arrays are laid out by the vpcf value in the order SF, LF, HF. In VK the LF
    // cabinet is at 0 and HF at 1; an SF cabinet in front, as in GVK, moves HF to 2.
    EXPECT_EQ(idx(cst_VP, cst_HF, false, 1, 1, vpcf_K), 0);
    EXPECT_EQ(idx(cst_VP, cst_HF, false, 2, 2, vpcf_K), -1);
    EXPECT_EQ(idx(cst_VP, cst_HF, false, 2, 2, vpcf_2K), 1);
    EXPECT_EQ(idx(cst_VP, cst_LF, false, 1, 1, vpcf_VK), 0);
    EXPECT_EQ(idx(cst_VP, cst_HF, false, 1, 1, vpcf_VK), 1);
    EXPECT_EQ(idx(cst_VP, cst_SF, false, 1, 1, vpcf_VK), -1);
    EXPECT_EQ(idx(cst_VP, cst_SF, false, 1, 1, vpcf_GVK), 0);
    EXPECT_EQ(idx(cst_VP, cst_HF, false, 1, 1, vpcf_GVK), 2);
    EXPECT_EQ(idx(cst_VP, cst_HF, false, 1, 2, vpcf_GVK), -1);   // index above the count

    // Stacked arrays follow the vpcs value instead; the vpcf_K passed along does not stop SF or LF
    // from being found. In the 4G2V2K layouts four SF come first, so LF member 2 is at 4 + 1 = 5
    // and HF member 1 at 4 + 2 = 6.
    EXPECT_EQ(idx(cst_VP, cst_SF, true, 2, 2, vpcf_K, vpcs_2GVK), 1);
    EXPECT_EQ(idx(cst_VP, cst_LF, true, 2, 2, vpcf_K, vpcs_2GVK), -1);
    EXPECT_EQ(idx(cst_VP, cst_HF, true, 1, 1, vpcf_K, vpcs_2GVK), 3);
    EXPECT_EQ(idx(cst_VP, cst_LF, true, 1, 1, vpcf_K, vpcs_2GV2K), 2);
    EXPECT_EQ(idx(cst_VP, cst_SF, true, 4, 4, vpcf_K, vpcs_4G2V2K_H_R), 3);
    EXPECT_EQ(idx(cst_VP, cst_LF, true, 2, 2, vpcf_K, vpcs_4G2V2K_W_L), 5);
    EXPECT_EQ(idx(cst_VP, cst_HF, true, 2, 1, vpcf_K, vpcs_4G2V2K_W_R), 6);
    EXPECT_EQ(idx(cst_Unknown, cst_HF, true, 2, 1), -1);
}
