// Record blocks of curves and axes: round trips, the stored order of arrays
// by value kind, older arrangements and out-of-range counts.

#include "CurvePointsTestUtils.h"
#include "W_Stream.h"
#include "XG_Filer.h"

#include "StreamTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(XG_Filer_Curve, PointsAndPaintStyle)
{
    // Two complex points take four doubles, with the two parts of each point side by side, and
    // memcmp below compares them in that layout.
    const double c[4] = {1, -1, 2, -2};
    TCurvePointsRec p = ComplexPoints({{1, -1}, {2, -2}});
    p.IsContPhase = true;
    TCurvePointsRec q;
    RoundTrip(WriteCurvePointsRec, ReadCurvePointsRec, p, q);
    EXPECT_EQ(q.N, 2);
    EXPECT_TRUE(q.IsVector);
    EXPECT_TRUE(q.IsContPhase);
    EXPECT_FALSE(q.IsShared);
    ASSERT_NE(q.C(), nullptr);
    EXPECT_EQ(std::memcmp(q.C(), c, sizeof c), 0);
    // Reading gave q an array of its own, which has to be released before q is filled again by the
    // next round trip.
    FreeCurvePointsRec(q);

    // a shared record stores its header only
    const TCurvePointsRec s = RealPoints({1, -1}, true);
    RoundTrip(WriteCurvePointsRec, ReadCurvePointsRec, s, q);
    // The count survives although no values were stored, so N alone does not tell whether there is
    // an array to index.
    EXPECT_EQ(q.N, 2);
    EXPECT_TRUE(q.IsShared);
    EXPECT_EQ(q.R(), nullptr);

    TCurvePaintStyleRec ps{7, true, cst_caro, true}, pr;
    RoundTrip(WriteCurvePaintStyleRec, ReadCurvePaintStyleRec, ps, pr);
    EXPECT_EQ(pr.ColorIndex, 7);
    EXPECT_TRUE(pr.ForceSolid);
    EXPECT_EQ(pr.Symbol, cst_caro);
    EXPECT_TRUE(pr.Hide);
}

TEST(XG_Filer_Curve, OlderPointsBlockHasNoContinuousPhase)
{
    auto S = TWStreamer::Create_Memory();
    // The block is written by hand in the version 1 arrangement: the count, two flags and then the
    // values, with no entry for the continuous phase.
    S->WriteBegin(1);
    S->WriteInt(1);
    S->WriteBoolean(false);
    S->WriteBoolean(false);
    S->WriteZahl(42);
    S->WriteEnd();
    S->Reset();
    TCurvePointsRec q;
    // Presetting the flag shows that the reader clears it for such a block and does not just leave
    // it as it was.
    q.IsContPhase = true;
    ReadCurvePointsRec(*S, q);
    EXPECT_FALSE(q.IsContPhase);
    ASSERT_EQ(q.N, 1);
    EXPECT_EQ(q.R()[0], 42);
    FreeCurvePointsRec(q);
}

TEST(XG_Filer_Axis, ArraysByValueKindInStoredOrder)
{
    TAxisTypeArr t{};
    // Every entry holds its own index, so a number found in the stream tells which array position
    // it was taken from.
    for (int i = 0; i < BodeTypeCount; ++i) t[i] = static_cast<TAxisTypes>(i);
    auto S = TWStreamer::Create_Memory();
    WriteAxisTypeArr(*S, t);
    // the second stored entry is btImag (enumeration position 4)
    S->Reset();
    // The raw numbers are read here without ReadAxisTypeArr. A round trip alone would also pass if
    // writer and reader agreed on a wrong order, and existing data would then be misread.
    S->ReadBegin(1);
    uint32_t first = 0, second = 0;
    S->ReadCardinal(first);
    S->ReadCardinal(second);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 4u);
    S->Reset();
    TAxisTypeArr u{};
    ReadAxisTypeArr(*S, u);
    EXPECT_EQ(u, t);

    TIsoGridArr g{};
    // Each field gets a different multiple of i, so swapped fields or entries show up in the
    // comparison.
    for (int i = 0; i < BodeTypeCount; ++i) g[i] = {ism_max, 1.0 * i, 2.0 * i, 3.0 * i, 4.0 * i};
    TIsoGridArr h{};
    RoundTrip(WriteIsoGridArr, ReadIsoGridArr, g, h);
    for (int i = 0; i < BodeTypeCount; ++i) {
        EXPECT_EQ(h[i].Mode, ism_max);
        EXPECT_EQ(h[i].yLog_xLog, 4.0 * i);
    }

    TContourRenderLevelArr c{}, d{};
    c[btLevel] = {crl_BelowRelValue, -6};
    RoundTrip(WriteContourRenderLevelArr, ReadContourRenderLevelArr, c, d);
    EXPECT_EQ(d[btLevel].RenderLevelType, crl_BelowRelValue);
    EXPECT_EQ(d[btLevel].Value, -6);

    TAxisRangeArr r{}, r2{};
    // The ranges -i..i differ from entry to entry, so an entry restored to the wrong place is
    // noticed.
    for (int i = 0; i < BodeTypeCount; ++i) r[i] = {-1.0 * i, 1.0 * i};
    RoundTrip(WriteAxisRangeArr, ReadAxisRangeArr, r, r2);
    EXPECT_EQ(r2, r);
}

TEST(XG_Filer_Axis, StepArrayKeepsTheUnstoredRoundingModes)
{
    TAxisStepArr a{};
    for (int i = 0; i < BodeTypeCount; ++i) {
        a[i].Lin = i + 0.5;
        a[i].Ratio = i * 2.0;
        a[i].Log = gsl_Dec0125;
        a[i].Oct = gsl_oct3;
        a[i].RoundingMode = rmt_Exact;
    }
    TAxisStepArr b{};
    // The source has rmt_Exact everywhere. These two entries start with another mode, which must
    // survive the reading because theirs is not part of the stored data.
    b[btMag].RoundingMode = rmt_Manual;
    b[btMagPhase].RoundingMode = rmt_Manual;
    RoundTrip(WriteAxisStepArr, ReadAxisStepArr, a, b);
    for (int i = 0; i < BodeTypeCount; ++i) {
        EXPECT_EQ(b[i].Lin, i + 0.5);
        EXPECT_EQ(b[i].Ratio, i * 2.0);
        EXPECT_EQ(b[i].Log, gsl_Dec0125);
        EXPECT_EQ(b[i].Oct, gsl_oct3);
    }
    // The mode of btReal is stored, so here the source value must arrive.
    EXPECT_EQ(b[btReal].RoundingMode, rmt_Exact);
    EXPECT_EQ(b[btMag].RoundingMode, rmt_Manual);
    EXPECT_EQ(b[btMagPhase].RoundingMode, rmt_Manual);

    // A single step record, unlike the array, brings its rounding mode back whatever the target
    // held before.
    TGraphStepRec s{2.5, 3, gsl_oct6, gsl_oct12, rmt_Manual}, s2;
    RoundTrip(WriteGraphStepRec, ReadGraphStepRec, s, s2);
    EXPECT_EQ(s2.Lin, 2.5);
    EXPECT_EQ(s2.Ratio, 3);
    EXPECT_EQ(s2.Log, gsl_oct6);
    EXPECT_EQ(s2.RoundingMode, rmt_Manual);
}

TEST(XG_Filer_Axis, OlderRangeArrangementIsReordered)
{
    // This writer puts the ranges out in plain index order as a version 1 block, so the test
    // itself decides which arrangement the reader meets.
    auto write = [](TWStreamer& S, const TAxisRangeArr& a) {
        S.WriteBegin(1);
        for (const TMinMaxRec& r : a) S.WriteRange(r);
        S.WriteEnd();
    };
    // old order: real, imaginary, amplitude, magnitude, phase, level
    TAxisRangeArr old{};
    old[0] = {-1, 1};
    old[1] = {-2, 2};
    old[2] = {0, 40};
    old[3] = {0, 50};
    old[4] = {-180, 180};
    old[5] = {-60, 0};
    TAxisRangeArr got{};
    RoundTrip(write, ReadAxisRangeArr, old, got);
    EXPECT_EQ(got[btReal], MakeRange(-1, 1));
    EXPECT_EQ(got[btImag], MakeRange(-2, 2));
    EXPECT_EQ(got[btAmpl], MakeRange(0, 40));
    EXPECT_EQ(got[btMag], MakeRange(0, 50));
    EXPECT_EQ(got[btPhase], MakeRange(-180, 180));
    EXPECT_EQ(got[btLevel], MakeRange(-60, 0));
    // a version-1 block already in the new order stays as it is
    old[4] = {0, 40};
    // Only entry 4 differs from the first run, and the version number is the same. The reader
    // therefore has to recognise the arrangement by the ranges: -180..180 there led to reordering,
    // 0..40 leaves everything in place.
    RoundTrip(write, ReadAxisRangeArr, old, got);
    EXPECT_EQ(got, old);
}

TEST(XG_Filer_Axis, RangeMemoryCountsAreLimited)
{
    // The announced count and the number of ranges really written are separate, so that a count
    // can be given that is negative or too large. Range i is i..i+1.
    auto withCount = [](int32_t n, int32_t stored) {
        auto S = TWStreamer::Create_Memory();
        S->WriteBegin(1);
        S->WriteInt(n);
        for (int i = 0; i < stored; ++i) S->WriteRange({1.0 * i, 1.0 * i + 1});
        S->WriteEnd();
        S->Reset();
        TAxisPrevRangeArr a;
        // The filler 9..9 makes any entry visible that the reader fails to set.
        a.fill({9, 9});
        ReadAxisPrevRangeArr(*S, a);
        // The reader must get past the whole block, including ranges it has no room for, or
        // whatever is read next would start in the wrong place.
        EXPECT_TRUE(S->Eof());
        return a;
    };
    const TAxisPrevRangeArr twelve = withCount(12, 12);
    EXPECT_EQ(twelve[9], MakeRange(9, 10));
    // A negative count is taken as none, and every entry is cleared to 0..0.
    const TAxisPrevRangeArr negative = withCount(-3, 0);
    for (const TMinMaxRec& r : negative) EXPECT_EQ(r, MakeRange(0, 0));
    const TAxisPrevRangeArr three = withCount(3, 3);
    // Count 3 fills entries 0 to 2, and the entries after them are cleared and do not keep the
    // filler.
    EXPECT_EQ(three[2], MakeRange(2, 3));
    EXPECT_EQ(three[3], MakeRange(0, 0));

    TAxisPrevRangeMat m{}, m2{};
    // A single range away from the first row shows whether rows and value kinds keep their places.
    m[3][btPhase] = {-90, 90};
    RoundTrip(WriteAxisPrevRangeMat, ReadAxisPrevRangeMat, m, m2);
    EXPECT_EQ(m2, m);
}
