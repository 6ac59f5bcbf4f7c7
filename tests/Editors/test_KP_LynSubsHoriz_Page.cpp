// The horizontal sub-array page without its window: the stored map
// settings (with and without the broadband flag), the calculation they ask
// for, and why a calculation does not start.

#include "KP_LynSubsHoriz_Page.h"

#include "W_Stream.h"

#include "StreamTestUtils.h"

#include <gtest/gtest.h>

TEST(LynSubsHorizPage, TheStoredSettingsReadBackAndAnOlderBlockHasNoBroadbandFlag)
{
    TKPContourParamHorizSubsRec r;
    r.FrequType = kpfs_63;
    r.IsBroadBand = true;
    r.SPLMaxType = cdssm_120;
    r.SPLRangeType = cdssr_40;
    r.EdgeLength = 0.75;
    auto S = TWStreamer::Create_Memory();
    int32_t viewWritten = 0;
    WriteHorizSubPageState(*S, r, [&](TWStreamer& aS) { aS.WriteInt(++viewWritten); });
    const QByteArray bytes = BytesOf(*S);
    // four, four, four and eight bytes, the view's block, one byte
    auto bare = TWStreamer::Create_Memory();
    WriteHorizSubPageState(*bare, r, {});
    EXPECT_EQ(bytes.size() - BytesOf(*bare).size(), 4);

    TKPContourParamHorizSubsRec back;
    int32_t viewRead = 0;
    ReadHorizSubPageState(*StreamerOf(bytes), back, [&](TWStreamer& aS) { aS.ReadInt(viewRead); });
    EXPECT_EQ(viewRead, 1);
    EXPECT_EQ(back.FrequType, kpfs_63);
    EXPECT_TRUE(back.IsBroadBand);
    EXPECT_EQ(back.SPLMaxType, cdssm_120);
    EXPECT_EQ(back.SPLRangeType, cdssr_40);
    EXPECT_DOUBLE_EQ(back.EdgeLength, 0.75);

    // a block of version 1 ends before the flag
    auto old = TWStreamer::Create_Memory();
    old->WriteBegin(1);
    old->WriteType(kpfs_100);
    old->WriteType(cdssm_Auto);
    old->WriteType(cdssr_Auto);
    old->WriteZahl(1.5);
    old->WriteEnd();
    // the flag is the one byte a block of version 2 adds, after 4 + 4 + 4 + 8 bytes of settings
    auto empty = TWStreamer::Create_Memory();
    empty->WriteBegin(1);
    empty->WriteEnd();
    EXPECT_EQ(BytesOf(*bare).size() - BytesOf(*old).size(), 1);
    EXPECT_EQ(BytesOf(*old).size() - BytesOf(*empty).size(), 20);
    TKPContourParamHorizSubsRec v1;
    v1.IsBroadBand = true;
    ReadHorizSubPageState(*StreamerOf(BytesOf(*old)), v1, {});
    EXPECT_FALSE(v1.IsBroadBand);
    EXPECT_EQ(v1.FrequType, kpfs_100);
    EXPECT_DOUBLE_EQ(v1.EdgeLength, 1.5);

    // a damaged band leaves the settings as they were
    auto bad = TWStreamer::Create_Memory();
    bad->WriteBegin(2);
    bad->WriteType(uint32_t(99));
    bad->WriteType(cdssm_Auto);
    bad->WriteType(cdssr_Auto);
    bad->WriteZahl(1.5);
    bad->WriteBoolean(false);
    bad->WriteEnd();
    TKPContourParamHorizSubsRec kept = back;
    EXPECT_ANY_THROW(ReadHorizSubPageState(*StreamerOf(BytesOf(*bad)), kept, {}));
    EXPECT_EQ(kept.FrequType, kpfs_63);
}

TEST(LynSubsHorizPage, TheMapIsTheDirectSoundOfTheBandOrTheSubBroadband)
{
    TKPContourParamHorizSubsRec r;
    r.FrequType = kpfs_40;
    r.EdgeLength = 0.5;
    r.SPLMaxType = cdssm_130;
    TKPContourParamRec p = HorizSubContourParams(r);
    EXPECT_EQ(p.AnalysisType, cat_DirectSound);
    EXPECT_DOUBLE_EQ(p.Frequ, 40);
    EXPECT_EQ(p.DirectSoundType, cdst_FrequBands);
    EXPECT_EQ(p.DirectSoundBroadBandType, cdsbb_Sub);
    EXPECT_DOUBLE_EQ(p.EdgeLength, 0.5);
    EXPECT_EQ(p.DirectSoundSPLMaxType, cdssm_130);
    r.IsBroadBand = true;
    EXPECT_EQ(HorizSubContourParams(r).DirectSoundType, cdst_BroadBand);
    const double bands[] = {31.5, 40, 50, 63, 80, 100, 125};
    for (uint32_t b = kpfs_32; b <= kpfs_125; ++b) EXPECT_DOUBLE_EQ(HorizSubBandFrequ(TKPFrequSubTypes(b)), bands[b]);
}

TEST(LynSubsHorizPage, AMapElsewhereHasItsOwnMessageBeforeTheMissingPlane)
{
    EXPECT_TRUE(HorizSubStartRefusal(false, true).isEmpty());
    EXPECT_EQ(HorizSubStartRefusal(false, false), QStringLiteral("Please provide a venue-plane for observation"));
    const QString running = HorizSubStartRefusal(true, false);
    EXPECT_FALSE(running.isEmpty());
    EXPECT_NE(running, HorizSubStartRefusal(false, false));
}
