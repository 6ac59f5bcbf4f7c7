// The colour-map graph: its z settings per value kind with their histories,
// the stream block with its older versions and the user block, the reset
// message, and a map computation that fails.

#include "XG_Graph_Contour.h"

#include "XG_Style_Contours.h"

#include "W_Stream.h"
#include "XG_Filer.h"

#include "Platform/WinMessages.h"

#include <cstring>

#include <QImage>
#include <QPainter>

#include "ContourGraphTestUtils.h"
#include "TestApp.h"

#include <gtest/gtest.h>

namespace {

// A contour graph that needs no window of its own. Spacing in pixels and a fixed size of 500 by
// 360 give the painting test below a known frame to sample.
class TTestContour : public TWGraph_Contour
{
public:
    TTestContour()
    {
        EnsureTestApp();
        StyleSpacing().Units = mu_Pixel;
        StyleSpacing().Spacer = 10;
        Set_Size(500, 360);
    }
};

TEST(ContourGraph, zAxisTypeKeepsLinearKindsOnly)
{
    TTestContour g;
    // The axis must read dat_lin after a logarithmic request. Whether the setter maps the type or
    // ignores the call is not told apart here.
    g.Set_zAxisType(dat_log);
    EXPECT_EQ(g.Get_zAxisType(), dat_lin);
    g.Set_zAxisType(dat_lib);
    EXPECT_EQ(g.Get_zAxisType(), dat_lib);
    g.Set_zAxisType(dat_liz);
    EXPECT_EQ(g.Get_zAxisType(), dat_liz);
}

TEST(ContourGraph, RangeHistoryKeepsTenAndStepsBack)
{
    TTestContour g;
    g.Set_zBodeType(btLevel);
    g.Set_zAxisType(dat_lin);
    g.Set_zRange({0, 10});
    // Copied by value: if the getter hands out a reference, a reference kept here would change
    // along with the graph and be compared with itself.
    const TAxisPrevRangeMat before = g.Get_PrevRanges_zAxis();
    g.Set_zRange({0, 10});
    EXPECT_EQ(g.Get_PrevRanges_zAxis()[0][btLevel].max, before[0][btLevel].max) << "same range: no push";
    // The maxima run from 11 to 21, and each call pushes the range it replaces, so the pushed
    // maxima are 10, 11 ... 20. With the newest first, h[0] is 20 and h[9] is 11, while the first
    // one pushed, 10, has fallen out.
    for (int i = 1; i <= 11; ++i) g.Set_zRange({0, 10.0 + i});
    const auto& h = g.Get_PrevRanges_zAxis();
    EXPECT_EQ(h[0][btLevel].max, 20.0);
    EXPECT_EQ(h[9][btLevel].max, 11.0) << "the oldest of ten is kept, older ones dropped";
    // The current maximum is 21 here, so stepping back must give the newest history entry, 20.
    g.ResetRange_zAxis();
    EXPECT_EQ(g.Get_zRange().max, 20.0);
}

TEST(ContourGraph, SwitchingValueKindKeepsEachKindsSettings)
{
    TTestContour g;
    g.Set_zBodeType(btLevel);
    g.Set_zRange({-40, 0});
    TGraphStepRec st = g.Get_zStep();
    st.Lin = 6;
    g.Set_zStep(st);
    g.Set_zContourRenderLevel({crl_BelowValue, -20});
    // The detour through another value kind writes its own range. Back on btLevel, the range, step
    // and render level set above must be unchanged, so none of them may be held once for all
    // kinds.
    g.Set_zBodeType(btPhase);
    g.Set_zRange({-180, 180});
    g.Set_zBodeType(btLevel);
    EXPECT_EQ(g.Get_zRange().min, -40);
    EXPECT_EQ(g.Get_zRange().max, 0);
    EXPECT_EQ(g.Get_zStep().Lin, 6);
    EXPECT_EQ(g.Get_zContourRenderLevel().RenderLevelType, crl_BelowValue);
    EXPECT_EQ(g.Get_zContourRenderLevel().Value, -20);
}

TEST(ContourGraph, StreamRoundTripRestoresEveryZSetting)
{
    TTestContour a;
    // Both loops run to a literal 10, which must stay equal to the length of this list.
    const TBodeTypes kinds[] = {btReal, btAmpl, btMag, btLevel, btImag, btPhase, btComplex, btAmplPhase, btMagPhase, btLevelPhase};
    for (int i = 0; i < 10; ++i) {
        a.Set_zBodeType(kinds[i]);
        a.Set_zAxisType(i % 2 ? dat_lib : dat_lin);
        a.Set_zRange({double(i), double(i + 5)});
        // The second call pushes the first range into the history, so that the stream has a
        // previous range to carry for this kind. For i = 3 the current range is 3 .. 10 and the
        // newest previous one 3 .. 8. The values change with i, so settings stored under the wrong
        // kind show up.
        a.Set_zRange({double(i), double(i + 7)});
        TGraphStepRec st = a.Get_zStep();
        st.Lin = 1 + i;
        a.Set_zStep(st);
        a.Set_zContourRenderLevel({crl_BelowRelValue, double(-i)});
    }
    a.Set_zBodeType(btMag);
    a.Set_zLigShift(2.5);
    a.Set_RangeShifting(gar_zAxis, true);
    a.Set_yRange({-90, 90});
    // Alloc_UserParam returns the buffer to fill. Exactly the three allocated bytes are copied,
    // without the terminating zero.
    std::memcpy(a.Alloc_UserParam(QStringLiteral("host"), 3), "abc", 3);
    a.Get_LayoutStyle().FContours->FContourType = con_ColorsOutlines;
    auto S = TWStreamer::Create_Memory();
    a.StreamWriter(*S);
    // Rewinds the stream so that the reader starts at the first byte written.
    S->Reset();
    TTestContour b;
    b.StreamReader(*S, false);
    b.AfterLoad();
    // The reader must consume exactly what the writer wrote, so a field missing on one side shows
    // here even if the values below agree.
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(b.Get_zBodeType(), btMag);
    EXPECT_EQ(b.Get_zLigShift(), 2.5);
    EXPECT_TRUE(b.Get_RangeShifting(gar_zAxis));
    EXPECT_EQ(b.Get_yRange().min, -90);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The z getters answer for the current value kind, so both graphs have to be switched to
        // the same kind before they are compared.
        b.Set_zBodeType(kinds[i]);
        a.Set_zBodeType(kinds[i]);
        EXPECT_EQ(b.Get_zAxisType(), a.Get_zAxisType());
        EXPECT_EQ(b.Get_zRange().min, a.Get_zRange().min);
        EXPECT_EQ(b.Get_zRange().max, a.Get_zRange().max);
        EXPECT_EQ(b.Get_PrevRanges_zAxis()[0][kinds[i]].max, a.Get_PrevRanges_zAxis()[0][kinds[i]].max);
        EXPECT_EQ(b.Get_zStep().Lin, a.Get_zStep().Lin);
        EXPECT_EQ(b.Get_zContourRenderLevel().RenderLevelType, crl_BelowRelValue);
        EXPECT_EQ(b.Get_zContourRenderLevel().Value, -i);
    }
    EXPECT_EQ(b.Get_UserParam().IDStr, QStringLiteral("host"));
    ASSERT_EQ(b.Get_UserParam().Size(), 3);
    EXPECT_EQ(std::memcmp(b.Get_UserParam().Data.data(), "abc", 3), 0);
    EXPECT_EQ(b.Get_LayoutStyle().FContours->FContourType, con_ColorsOutlines);
}

/// The contour block as an older writer wrote it (fields by version).
void WriteOldContourBlock(TTestContour& g, TWStreamer& S, int32_t v, int32_t A, int32_t B, int32_t decimals,
                          int32_t userSize)
{
    // The qualified call writes the marker layer's block alone and leaves out the current contour
    // block, which the lines below replace by hand. From here on the order of the fields is the
    // format: moving one line shifts everything a reader takes after it.
    g.TWGraph_Marker::StreamWriter(S);
    S.WriteBegin(v);
    S.WriteType(btLevel);
    S.WriteType(ut_Level);
    // Up to version 8 one more byte follows the unit; version 9 goes straight on to the next
    // field.
    if (v <= 8) S.WriteDummyBytes(1);
    S.WriteInt(0);
    TAxisRangeArr r{};
    // Only the btLevel range differs from zero, so a minimum of -30 after reading can come only
    // from this entry.
    r[btLevel] = {-30, 0};
    WriteAxisRangeArr(S, r);
    WriteAxisPrevRangeMat(S, TAxisPrevRangeMat{});
    WriteAxisStepArr(S, TAxisStepArr{});
    g.yAxis().StreamWriter(S);
    g.CurveDataList().StreamWriter(S);
    if (v >= 2) g.Grid().StreamWriter(S), g.Grid().StreamWriter(S);
    if (v >= 3) S.WriteInt(A);
    // B was added in version 6, later than the decimals of version 4, yet it stands before them in
    // the block. The order of the fields is not the order of their versions.
    if (v >= 6) S.WriteInt(B);
    if (v >= 4) S.WriteInt(decimals), S.WriteDummyBytes(1);
    // These 48 bytes exist in versions 5 and 6 alone; version 7 has neither them nor the user
    // block.
    if (v == 5 || v == 6) S.WriteDummyBytes(48);
    if (v >= 8) {
        // Only the size and the id are written, never user bytes. A size of 0 therefore gives a
        // complete block, while any positive size announces data that does not follow.
        S.WriteInt(userSize);
        S.WriteString(QStringLiteral("u"));
    }
    S.WriteEnd();
}

TEST(ContourGraph, OlderBlocksGiveTheContourTypeAndLegendFormat)
{
    {
        TTestContour w;
        auto S = TWStreamer::Create_Memory();
        // Version 9 carries all the later fields: A = 1 with B = -1 must give colours with
        // outlines, and the 5 decimals must arrive in the z legend format together with the unit
        // ut_Level.
        WriteOldContourBlock(w, *S, 9, 1, -1, 5, 0);
        S->Reset();
        TTestContour g;
        g.StreamReader(*S, false);
        EXPECT_EQ(g.Get_LayoutStyle().FContours->FContourType, con_ColorsOutlines);
        const TGraphLegendFormatRec f = g.Get_LegendFormat(gar_zAxis, false);
        EXPECT_EQ(f.DeciUnits.D, 5);
        EXPECT_EQ(f.DeciUnits.U, ut_Level);
        EXPECT_EQ(g.Get_UserParam().Size(), 0);
    }
    {
        TTestContour w;
        auto S = TWStreamer::Create_Memory();
        // Version 1 ends after the curve list. The two ones passed for A and B are never written,
        // since those fields need versions 3 and 6.
        WriteOldContourBlock(w, *S, 1, 1, 1, 0, 0);
        S->Reset();
        TTestContour g;
        // Set to another type beforehand, so that con_ColorsOnly below must come from the reader
        // and cannot be a value left over in the graph.
        g.Get_LayoutStyle().FContours->FContourType = con_OutlinesOnly;
        g.StreamReader(*S, false);
        EXPECT_EQ(g.Get_LayoutStyle().FContours->FContourType, con_ColorsOnly);
        EXPECT_EQ(g.Get_zRange().min, -30);
    }
}

TEST(ContourGraph, UserBlockSizeBeyondTheBlockOrNegativeIsBrokenData)
{
    // One size is negative, the other is 1073741824 bytes, far more than the small block holds.
    // The reader has to check the size against the block before using it.
    for (int32_t size : {-1, 1 << 30}) {
        SCOPED_TRACE(size);
        TTestContour w;
        auto S = TWStreamer::Create_Memory();
        WriteOldContourBlock(w, *S, 8, 1, -1, 3, size);
        S->Reset();
        TTestContour g;
        EXPECT_ANY_THROW(g.StreamReader(*S, false));
    }
}

TEST(ContourGraph, EmptyUserBlockWritesSizeAndIdOnly)
{
    TTestContour a, b;
    a.Alloc_UserParam(QStringLiteral("x"), 0);
    auto S1 = TWStreamer::Create_Memory(), S2 = TWStreamer::Create_Memory();
    a.StreamWriter(*S1);
    // Takes over the range so that the two graphs differ only in the size of the user data. The
    // streams must then differ by exactly the two data bytes, which shows that an empty block
    // writes no data.
    b.Set_zRange(a.Get_zRange());
    b.Alloc_UserParam(QStringLiteral("x"), 2);
    b.StreamWriter(*S2);
    EXPECT_EQ(S2->Size() - S1->Size(), 2);
}

TEST(ContourGraph, ResetMessageStepsBackAndNotifiesSiblingsUnlessAsked)
{
    for (LPARAM lp : {LPARAM(0), LPARAM(1)}) {
        TTestContour g;
        int own = 0, sib = 0;
        // The comparison adds 1 for z-axis events and 0 for others. Both hooks are set before the
        // two Set_zRange calls, so a final count of 1 also shows that setting a range from code
        // does not fire them.
        g.FOnRangeSet = [&](void*, TGraphRangeTypes t) { own += t == grt_zAxisRange; };
        g.FOnRangeSetForSibling = [&](void*, TGraphRangeTypes t) { sib += t == grt_zAxisRange; };
        g.Set_zRange({0, 10});
        g.Set_zRange({0, 20});
        // The first message parameter names the axis and the second controls the siblings: 0
        // notifies them, 1 keeps the reset to this graph.
        TWinMessageEvent m(WM_GraphResetRange, gar_zAxis, lp);
        EXPECT_TRUE(g.HandleMessage(m));
        EXPECT_EQ(m.Result(), 1);
        EXPECT_EQ(g.Get_zRange().max, 10);
        EXPECT_EQ(own, 1);
        EXPECT_EQ(sib, lp == 0 ? 1 : 0);
    }
}

/// Says it is a level-legend marker but is none: the outline computation
/// of the map refuses it.
class TFalseLevelMarker : public TGraphMarkerLine
{
public:
    // Only the type tag changes, after the base constructor has run; the object's class remains a
    // plain marker line.
    explicit TFalseLevelMarker(TWGraph_Base* g) : TGraphMarkerLine(g) { FMarkerType = mt_LevelLegend; }
};

TEST(ContourGraph, MapFailureIsShownInTheMapAreaUntilTheNextGoodUpdate)
{
    TTestContour g;
    g.FShowContourLevelLegend = true;
    FillContourTestField(g, 41, 19);
    g.UpdateGraph(GraphAxesAll);
    // The map has to be good before the marker is added, otherwise the failure below could have
    // another cause.
    ASSERT_TRUE(g.Grid().Get_IsValid());
    g.MarkerList().Add(std::make_unique<TFalseLevelMarker>(&g));
    // The failure must be caught inside UpdateGraph and remain visible only as an invalid grid and
    // the failed flag.
    EXPECT_NO_THROW(g.UpdateGraph(TGraphAxisSet{}));
    EXPECT_FALSE(g.Grid().Get_IsValid());
    EXPECT_TRUE(g.Get_MapFailed());
    // the message is painted where the map was: dark text pixels on white
    QImage shot(g.Get_Width(), g.Get_Height(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without the fill the count of dark pixels would mean
    // nothing.
    shot.fill(Qt::white);
    QPainter p(&shot);
    g.ExternalPaint(p, nullptr, TGraphDoExtPaintSet{}, TGraphCtrlExtPaintSet{});
    p.end();
    const TIntRect G = g.Get_GraphRects().Graph;
    // Counts pixels with a grey value below 100 in a field of 110 by 20, inset 10 pixels from the
    // top left corner of the graph. More than ten are taken as text.
    int dark = 0;
    for (int y = G.Top + 10; y < G.Top + 30; ++y)
        for (int x = G.Left + 10; x < G.Left + 120; ++x) dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
    // With the marker gone the next update must succeed and clear the failed flag by itself.
    g.MarkerList().FreeObject(0);
    g.UpdateGraph(TGraphAxisSet{});
    EXPECT_TRUE(g.Grid().Get_IsValid());
    EXPECT_FALSE(g.Get_MapFailed());
}

TEST(ContourGraph, AutomaticRangesFollowTheData)
{
    TTestContour g;
    FillContourTestField(g, 41, 19);
    g.UpdateGraph(GraphAxesAll);
    const TMinMaxRec z = g.Get_zRange(), y = g.Get_yRange(), x = g.Get_xRange();
    EXPECT_LE(z.min, ContourTestLevel(100, 90)); // the lowest level, far out at the side
    EXPECT_GE(z.max, ContourTestLevel(0, 0));
    // The range must enclose the data without running far beyond it; the two checks above alone
    // would accept an endless range.
    EXPECT_LT(z.max - z.min, 100);
    EXPECT_GT(g.Get_zStep().Lin, 0);
    EXPECT_LE(y.min, -90);
    EXPECT_GE(y.max, 90);
    EXPECT_LE(x.min, 0);
    EXPECT_GE(x.max, 100);
}

TEST(ContourGraph, ReplacingByTheWindowCutsEveryRow)
{
    TTestContour g;
    FillContourTestField(g, 101, 5);
    g.UpdateGraph(GraphAxesAll);
    g.Set_ProcWinEnabled(true);
    TGraphProcWinRec w;
    w.Active = true;
    w.SideType = pwst_Both;
    // 20.5 lies between two abscissas of the field, so every row needs a new first point at the
    // window's edge. With the 40 points from 21 to 60 this makes 41.
    w.v1sub = w.v1main = 20.5;
    w.v2sub = w.v2main = 60;
    int changes = 0;
    g.FOnProcWinChange = [&](void*) { ++changes; };
    // Replacing the data by the window also ends the window: one change event is fired and the
    // window is no longer active.
    g.Set_ProcWinFromForm(w, true);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(g.Get_ProcWinActive());
    const TCurveDataListGraph& L = g.CurveDataList();
    ASSERT_EQ(L.Get_NumCurves(), 5);
    // All rows must be cut alike, as they still share one x axis afterwards.
    EXPECT_TRUE(L.HasSharedxAxis());
    for (int32_t k = 0; k < 5; ++k) {
        const TCurveDataGraph* c = L.Get_Curve(k);
        ASSERT_EQ(c->Get_NumPoints(), 41); // 20.5, then 21 ... 60
        EXPECT_DOUBLE_EQ(c->Get_xAxisValue(0), 20.5);
        EXPECT_DOUBLE_EQ(c->Get_xAxisValue(40), 60);
    }
}

TEST(ContourGraph, PeriodicOnlyOnALinearYAxisAndPolarRanges)
{
    TTestContour g;
    FillContourTestField(g, 11, 5);
    g.Set_yAxisType(dat_log);
    // On a logarithmic y axis the request has no effect, and the flag still reads false.
    g.Set_IsPeriodic(true);
    EXPECT_FALSE(g.Get_IsPeriodic());
    g.Set_yAxisType(dat_lin);
    // Choosing a polar type also sets the y range: -90 .. 90 for the half circle, -180 .. 180 for
    // the full one.
    g.Set_PolarType(dpt_SemiHi);
    EXPECT_EQ(g.Get_yRange(), (TMinMaxRec{-90, 90}));
    g.Set_PolarType(dpt_Full);
    EXPECT_EQ(g.Get_yRange(), (TMinMaxRec{-180, 180}));
    EXPECT_EQ(g.Get_PolarType(), dpt_Full);
}

} // namespace
