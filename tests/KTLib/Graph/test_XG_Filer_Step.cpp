/*
 * Pins the byte layout that WriteGraphStepRec produces and checks how ReadGraphStepRec fills a
 * record from a version 1 block.
 */
#include "XG_Filer.h"

#include "StreamTestUtils.h"

#include <gtest/gtest.h>

TEST(XG_Filer_Step, StepBlockLayoutAndOlderVersion)
{
    TGraphStepRec r;
    r.Lin = 2.5;
    r.Ratio = 10;
    r.Log = gsl_Dec10;
    r.Oct = gsl_oct6;
    r.RoundingMode = rmt_Manual;
    auto s = TWStreamer::Create_Memory();
    WriteGraphStepRec(*s, r);
    // The length counts 12 bytes plus the fields, here 32, so 44; the closing word is 102 for
    // version 2 and 101 for version 1.
    const QByteArray expected =
        TBytes().begin(2, 12 + 8 + 4 + 4 + 4 + 4 + 8).f64(2.5).i32(gsl_Dec10).i32(gsl_oct6).i32(0).i32(rmt_Manual)
            .f64(10).i32(102).data();
    EXPECT_EQ(BytesOf(*s), expected);

    // version 1 has no ratio; unknown kinds keep the record's values
    const QByteArray v1 = TBytes().begin(1, 12 + 24).f64(4).i32(99).i32(gsl_oct3).i32(0).i32(7).i32(101).data();
    auto in = StreamerOf(v1);
    TGraphStepRec back;
    back.Ratio = 3;
    back.Log = gsl_oct1;
    back.RoundingMode = rmt_Exact;
    ReadGraphStepRec(*in, back);
    EXPECT_EQ(back.Lin, 4);
    EXPECT_EQ(back.Ratio, 3);
    EXPECT_EQ(back.Log, gsl_oct1);
    EXPECT_EQ(back.Oct, gsl_oct3);
    // The stored 7 is no known rounding mode, so the preset stays.
    EXPECT_EQ(back.RoundingMode, rmt_Exact);
    EXPECT_TRUE(in->Eof());
}
