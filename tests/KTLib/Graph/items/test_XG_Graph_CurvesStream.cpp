// The curve graph in the block stream: both curve lists and value axes
// through a round trip, the version windows of the curve-style copies in
// its block, a block of a newer writer, and the graph-properties record.

#include "XG_Graph_Curves.h"

#include "W_Stream.h"

#include "CurveGraphTestUtils.h"
#include "StreamTestUtils.h"

#include <gtest/gtest.h>

namespace {

/// Writes the curve graph as its StreamWriter does, but with the block
/// version, the style copies and an extra trailing field of one's own.
void WriteCurveBlockAs(TTestCurves& g, TWStreamer& S, int32_t aVersion, int32_t aHaveSymbols,
                       TCurveOutlineTypes aOutline, bool aExtra)
{
    g.TWGraph_Marker::StreamWriter(S);
    S.WriteBegin(aVersion);
    S.WriteInt(aHaveSymbols);
    g.zAxis().StreamWriter(S);
    g.zAxis().StreamWriter_CurveData(S);
    if (aVersion >= 2) S.WriteType(aOutline);
    if (aExtra) S.WriteInt(12345);
    S.WriteEnd();
}

TEST(CurveGraphStream, RoundTripKeepsBothListsAndOrdinates)
{
    TTestCurves a;
    a.Set_zRBodeType(btLevel);
    a.Set_zRAxisType(dat_log);
    a.Line(true, Ramp(10, 1000, 20, 1, 100), QStringLiteral("right only"));
    auto S = TWStreamer::Create_Memory();
    a.StreamWriter(*S);
    S->Reset();
    TTestCurves b;
    b.StreamReader(*S, false);
    b.AfterLoad();
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(b.Get_zLCurveDataList()->Get_NumCurves(), 0);
    ASSERT_EQ(b.Get_zRCurveDataList()->Get_NumCurves(), 1);
    EXPECT_EQ(b.Get_zRCurveDataList()->Get_Curve(0)->Get_NumPoints(), 20);
    EXPECT_EQ(b.Get_zRBodeType(), btLevel);
    EXPECT_EQ(b.zRAxis().Get_AxisType(), dat_log);
}

TEST(CurveGraphStream, StyleCopiesCountOnlyInOlderBlocks)
{
    struct Case { const char* name; int32_t version; bool extra; bool symbols; TCurveOutlineTypes outline; };
    // the writer's style: no symbols, spikes; the block's copies: symbols, bars
    const Case cases[] = {{"version 1: no outline", 1, false, true, go_Spikes},
                          {"version 2: both", 2, false, true, go_Bars},
                          {"version 3: the style's own", 3, false, false, go_Spikes},
                          {"newer writer", 4, true, false, go_Spikes}};
    for (const Case& c : cases) {
        TTestCurves a;
        a.Get_LayoutStyle().FCurves.HaveSymbols = false;
        a.Get_LayoutStyle().FCurves.Outline = go_Spikes;
        a.Line(false, Ramp(0, 100, 5, 0, 1));
        auto S = TWStreamer::Create_Memory();
        WriteCurveBlockAs(a, *S, c.version, 1, go_Bars, c.extra);
        S->Reset();
        TTestCurves b;
        b.StreamReader(*S, false);
        EXPECT_TRUE(S->Eof()) << c.name;
        EXPECT_EQ(b.Get_LayoutStyle().FCurves.HaveSymbols, c.symbols) << c.name;
        EXPECT_EQ(b.Get_LayoutStyle().FCurves.Outline, c.outline) << c.name;
        EXPECT_EQ(b.Get_zLCurveDataList()->Get_NumCurves(), 1) << c.name;
    }
}

TEST(CurveGraphStream, TruncatedBlockRaisesTheBrokenStreamError)
{
    TTestCurves a;
    a.Line(false, Ramp(0, 100, 50, 0, 1));
    auto S = TWStreamer::Create_Memory();
    a.StreamWriter(*S);
    const QByteArray all = BytesOf(*S);
    EXPECT_TRUE(RaisesBroken([&] {
        TTestCurves b;
        b.StreamReader(*StreamerOf(all.left(all.size() - 40)), false);
    }));
}

TEST(CurveGraphStream, GraphPropertiesCarryTheOrdinates)
{
    TTestCurves a;
    a.Set_zLBodeType(btAmpl);
    a.Set_zLRange({0, 4});
    a.Line(false, Ramp(0, 100, 5, 0, 1));
    auto S = TWStreamer::Create_Memory();
    a.StreamWriter_GraphProperties(*S);
    S->Reset();
    TTestCurves b;
    b.StreamReader_GraphProperties(*S);
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(b.Get_zLBodeType(), btAmpl);
    EXPECT_EQ(b.Get_zLRange(), (TMinMaxRec{0, 4}));
    EXPECT_EQ(b.Get_zLCurveDataList()->Get_NumCurves(), 0); // settings only
}

} // namespace
