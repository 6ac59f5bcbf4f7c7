#include "XG_HSL_Utils.h"
#include "XG_Style_Utils.h"

#include "W_Stream.h"

#include <gtest/gtest.h>

namespace {

void WriteHSLBytes(TWStreamer& S, uint8_t h, uint8_t s, uint8_t l)
{
    const uint8_t b[3] = {h, s, l};
    S.WriteBytes(b, 3);
}

template <typename Arr, typename Same>
bool SameArr(const Arr& a, const Arr& b, Same same)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

TEST(XG_HSL_Streams, RoundTripOfAllArrays)
{
    TStyleGridStyleRec g;
    InitStyleGridStyleRec(g);
    g.BkGroundHSLs[gbk_Contour] = MakeBkGroundHSL(bp_Transparent, 1, 2, 3); // the record past the stored count
    g.GridLineHSLs[ggl_BallonLatArc] = MakeGridLineHSL(gps_DashDotDot, gp_Transparent, 4, 5, 6, 7);
    g.GridItemHSLs[ggi_BallonDot] = MakeGridItemHSL(8, 9, 10);
    TContourOutlineHSLArr c{MakeContourOutlineHSL(3, coup_Merge, 11, 12, 13), MakeContourOutlineHSL(7, coup_Opaque, 1, 1, 1)};
    TCurveHSLArr k{};
    DefaultCurveHSLs(k);

    auto w = TWStreamer::Create_Memory();
    WriteBkGroundHSLs(*w, g.BkGroundHSLs);
    WriteGridLineHSLs(*w, g.GridLineHSLs);
    WriteGridItemHSLs(*w, g.GridItemHSLs);
    WriteContourOutlineHSLs(*w, c);
    WriteCurveHSLs(*w, k);
    w->Reset();

    TBkGroundHSLArr bk{};
    TGridLineHSLArr gl{};
    TGridItemHSLArr gi{};
    TContourOutlineHSLArr co{};
    TCurveHSLArr cu{};
    ReadBkGroundHSLs(*w, bk);
    ReadGridLineHSLs(*w, gl);
    ReadGridItemHSLs(*w, gi);
    ReadContourOutlineHSLs(*w, co);
    ReadCurveHSLs(*w, cu);
    EXPECT_TRUE(SameArr(bk, g.BkGroundHSLs, SameBkGroundHSL));
    EXPECT_TRUE(SameArr(gl, g.GridLineHSLs, SameGridLineHSL));
    EXPECT_TRUE(SameArr(gi, g.GridItemHSLs, SameGridItemHSL));
    EXPECT_TRUE(SameArr(co, c, SameContourOutlineHSL));
    EXPECT_TRUE(SameArr(cu, k, SameCurveHSL));
    EXPECT_FALSE(w->Get_IsNewerStream());
    EXPECT_TRUE(w->Eof());
}

TEST(XG_HSL_Streams, BackgroundBlockLayout)
{
    TBkGroundHSLArr a{};
    for (int i = 0; i < GraphBkGroundTypeCount; ++i) a[i] = MakeBkGroundHSL(bp_Transparent, uint8_t(i), 2, 3);
    auto w = TWStreamer::Create_Memory();
    WriteBkGroundHSLs(*w, a);
    // tag, end position, count, six records of 7 bytes, closing tag
    ASSERT_EQ(w->Size(), 4 + 8 + 4 + 6 * 7 + 4);
    const char* m = w->Memory();
    EXPECT_EQ(m[0], 102);
    EXPECT_EQ(m[12], 5); // the stored count says five
    EXPECT_EQ(m[16], 1); // bp_Transparent
    EXPECT_EQ(m[20], 0); // H of the first record
}

TEST(XG_HSL_Streams, OlderBlocksLeaveNewerEntries)
{
    auto w = TWStreamer::Create_Memory();
    // background, version 1: five records only
    w->WriteBegin(1);
    w->WriteInt(5);
    for (int i = 0; i < 5; ++i) {
        w->WriteType(bp_Opaque);
        WriteHSLBytes(*w, 10, 20, uint8_t(30 + i));
    }
    w->WriteEnd();
    // grid lines, version 1: nine records and no pen widths
    w->WriteBegin(1);
    w->WriteInt(9);
    for (int i = 0; i < 9; ++i) {
        w->WriteType(gps_Dash);
        w->WriteType(gp_Merge);
        WriteHSLBytes(*w, 1, 2, 3);
    }
    w->WriteEnd();
    // contour outlines, version 1: no pen widths
    w->WriteBegin(1);
    w->WriteInt(2);
    for (int i = 0; i < 2; ++i) {
        w->WriteInt(0);
        w->WriteType(coup_Merge);
        WriteHSLBytes(*w, 4, 5, 6);
    }
    w->WriteEnd();
    // curves: a count of 5
    w->WriteBegin(1);
    w->WriteInt(5);
    for (int i = 0; i < 5; ++i) {
        w->WriteType(cst_star);
        WriteHSLBytes(*w, 7, 8, 9);
    }
    w->WriteEnd();
    w->Reset();

    TStyleGridStyleRec g;
    InitStyleGridStyleRec(g);
    TBkGroundHSLArr bk = g.BkGroundHSLs;
    ReadBkGroundHSLs(*w, bk);
    EXPECT_EQ(bk[gbk_Sliders].HSL.L, 34);
    EXPECT_TRUE(SameBkGroundHSL(bk[gbk_Contour], g.BkGroundHSLs[gbk_Contour]));

    TGridLineHSLArr gl = g.GridLineHSLs;
    gl[ggl_GraphGrid0].PenWidth = 5;
    ReadGridLineHSLs(*w, gl);
    EXPECT_EQ(gl[ggl_BallonLongGrid].PenStyle, gps_Dash);
    EXPECT_EQ(gl[ggl_GraphGrid0].PenWidth, 5); // kept
    EXPECT_EQ(gl[ggl_BallonLatGrid].PenStyle, gps_Dash); // the ninth record
    EXPECT_TRUE(SameGridLineHSL(gl[ggl_BallonLongArc], g.GridLineHSLs[ggl_BallonLongArc]));

    TContourOutlineHSLArr co{MakeContourOutlineHSL(9, coup_Opaque, 0, 0, 0), MakeContourOutlineHSL(9, coup_Opaque, 0, 0, 0)};
    ReadContourOutlineHSLs(*w, co);
    EXPECT_EQ(co[0].PenWidth, 1);
    EXPECT_EQ(co[1].PenWidth, 1);
    EXPECT_EQ(co[1].PaintType, coup_Merge);
    EXPECT_EQ(co[1].HSL.L, 6);

    TCurveHSLArr cu{};
    DefaultCurveHSLs(cu);
    const TCurveHSLArr before = cu;
    ReadCurveHSLs(*w, cu);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cu[i].Symbol, cst_star) << i;
    for (int i = 5; i < CurveHSLCount; ++i) EXPECT_TRUE(SameCurveHSL(cu[i], before[i])) << i;
    EXPECT_FALSE(w->Get_IsNewerStream());
}

TEST(XG_HSL_Streams, CountsBeyondTheArrayNeverWritePastIt)
{
    auto w = TWStreamer::Create_Memory();
    // grid items: nine stored where the array has seven
    w->WriteBegin(2);
    w->WriteInt(9);
    for (int i = 0; i < 9; ++i) WriteHSLBytes(*w, uint8_t(i), 0, 0);
    w->WriteEnd();
    // grid lines: a count far beyond what the block holds
    w->WriteBegin(3);
    w->WriteInt(1000000);
    for (int i = 0; i < 11; ++i) {
        w->WriteType(gps_Solid);
        w->WriteType(gp_Opaque);
        WriteHSLBytes(*w, 0, 0, 0);
    }
    w->WriteEnd();
    w->Reset();

    TGridItemHSLArr gi{};
    ReadGridItemHSLs(*w, gi);
    EXPECT_EQ(gi[ggi_BallonDot].HSL.H, 6);
    EXPECT_FALSE(w->Get_IsNewerStream());

    TGridLineHSLArr gl{};
    EXPECT_ANY_THROW(ReadGridLineHSLs(*w, gl)); // the broken-stream error
}

TEST(XG_HSL_Streams, CurveCountAboveTwelveIsARangeError)
{
    auto w = TWStreamer::Create_Memory();
    w->WriteBegin(1);
    w->WriteInt(13);
    for (int i = 0; i < 13; ++i) {
        w->WriteType(cst_tri);
        WriteHSLBytes(*w, 1, 2, 3);
    }
    w->WriteEnd();
    w->Reset();
    TCurveHSLArr cu{};
    EXPECT_THROW(ReadCurveHSLs(*w, cu), ERangeError);
    EXPECT_EQ(cu[11].Symbol, cst_tri);
}

} // namespace
