// The curve as a graph holds it: stream blocks and copies, texts and
// legends, protection, the graph's processing window and the
// data-properties text.

#include "CurvePointsTestUtils.h"
#include "W_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_CurveDataGraph.h"

#include "TestChecks.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

/// A marker graph with a cosine processing window from 1 to 2 (rising)
/// and 3 to 4 (falling), and a curve graph's selection.
class TFakeGraph : public TCurveGraphHost
{
public:
    // The defaults describe a curve graph with an active window that acts on the whole value. Each
    // test switches off or on just the flag it is about, so a changed default would alter the
    // meaning of several tests.
    bool curveGraph = true;
    bool markerGraph = true;
    bool active = true;
    bool onlyPhase = false;
    bool applyRect = false;
    // These lists hold bare addresses and own nothing. A test may look into them after the curve
    // has been freed, so the entries may be compared but not dereferenced.
    std::vector<TCurveDataGraph*> destroyed, removed, selected;
    int showHide = 0;

    void NotifyCurveDestroyed(TCurveDataGraph* c) override { destroyed.push_back(c); }
    bool IsCurveGraph() const override { return curveGraph; }
    void Remove_Curve(TCurveDataGraph* c) override { removed.push_back(c); }
    bool Get_CurveSelected(const TCurveDataGraph* c) const override
    {
        for (auto* s : selected)
            if (s == c) return true;
        return false;
    }
    void Set_CurveSelected(TCurveDataGraph* c, bool v) override
    {
        if (v) selected.push_back(c);
    }
    void AfterShowHideCurves() override { ++showHide; }
    bool HasProcWin() const override { return markerGraph; }
    bool ProcWinActive() const override { return active; }
    // The flanks are a flat 0.5 instead of a slope, which keeps the expected weights exact: 1.5
    // and 3.5 give 0.5, 2.5 gives 1. The bounds 1 and 4 themselves already give 0, while 2 and 3
    // still belong to the full part.
    double ProcWin_Calc_Window(double x) const override
    {
        if (x <= 1 || x >= 4) return 0;
        if (x >= 2 && x <= 3) return 1;
        return 0.5;
    }
    // The bounds are the outer feet of the window, where the weight reaches 0, and not the ends of
    // the flat top. Get_Range_ProcWin is expected to report exactly this pair, 1 to 4.
    bool ProcWin_Get_LowerBound(double& x) const override
    {
        x = 1;
        return true;
    }
    bool ProcWin_Get_UpperBound(double& x) const override
    {
        x = 4;
        return true;
    }
    bool ProcWin_GetOnlyPhase() const override { return onlyPhase; }
    void ProcWin_Set_ApplyRectWin(bool v) override { applyRect = v; }
};

// Each stored value is 1, so what a curve on a graph reads back is the window's weight itself. A
// vector curve stores 1 + i, which has magnitude sqrt(2) and phase pi/4. The host must outlive the
// curve, because the curve reports its destruction to it.
std::unique_ptr<TCurveDataGraph> Curve(TCurveGraphHost* g, std::initializer_list<double> xs, bool isVector = false)
{
    auto cd = std::make_unique<TCurveDataGraph>(g, static_cast<int32_t>(xs.size()), isVector, QString());
    for (double x : xs) cd->Point_Add(x, 1, isVector ? 1 : 0);
    cd->Check_Curve();
    return cd;
}

} // namespace

// ---------------------------------------------------------------- stream and copy

TEST(XG_CurveDataGraph_Stream, CurveAndGraphBlocksRoundTrip)
{
    // The curve block and the graph block are filled with values that differ from one another and
    // from a new curve's, so a field that is skipped or read in the wrong order shows up in the
    // comparisons below.
    TCurveDataGraph src(nullptr, 3, true, QStringLiteral("legend"));
    src.Point_Add(100, Complex{1, -1});
    src.Point_Add(200, Complex{2, -2});
    src.Point_Add(400, Complex{4, -4});
    src.Check_Curve();
    src.IsCircularCompleted = true;
    src.Aborted = false;
    src.Set_DataProps(MakeDataProp(dom_Freq, dbl_Sound_Pressure, 1), ut_Frequency, ut_Pressure);
    src.Scaling.Amplification = 2;
    // Only the level and the shift are set here; the HasScale flags are left alone. The flags are
    // nevertheless expected to be on in the curve that is read back.
    src.Scaling.ScaleValue.dBLevel = 6;
    src.Scaling.ScaleXAxis.Shift = 10;
    src.Tags = {1, 2, 3};
    src.LinkIDStr = QStringLiteral("ext-42");
    // Alloc_UserParam returns the buffer to be filled. Its size must cover the copy, here 4 bytes
    // for 4 bytes.
    std::memcpy(src.Alloc_UserParam(QStringLiteral("BLK"), 4), "\x01\x02\x03\x04", 4);
    src.Set_UserLegendStr(QStringLiteral("user"));
    src.Set_HistoryStr(QStringLiteral("made"));
    src.Set_Curvename(QStringLiteral("C7"));
    src.Set_Filename(QStringLiteral("/data/a.txt"), 2);
    src.Set_OrgInfoStr(QStringLiteral("from a test"));
    src.Set_ExtStr(QStringLiteral("ext"));
    src.Set_OrdiLocation(olt_Right);
    src.Set_CurveSourceType(gst_Imported);
    // The last member is the hide flag: Get_HideCurve is expected to be true for dst although
    // Set_HideCurve is not called in this test.
    src.CurvePaintStyle = {5, true, cst_star, true};
    src.RefID = 99;

    auto S = TWStreamer::Create_Memory();
    src.StreamWriter(*S);
    // the curve block of version 14 comes first, then the graph block of version 4
    S->Reset();
    // ReadBegin moves the stream on, so a second reset is needed before the real read can start at
    // the block's head again.
    EXPECT_EQ(S->ReadBegin(14), 14);
    S->Reset();

    TCurveDataGraph dst(nullptr);
    // With true the reader also takes over the identity, which is why the ID and RefID 99 are
    // expected to match those of the source.
    dst.StreamReader(*S, true);
    // Being at the end shows that the reader consumed exactly what the writer produced. A field
    // missing on one side would leave bytes over or run past the end.
    EXPECT_TRUE(S->Eof());
    ASSERT_EQ(dst.Get_NumPoints(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dst.Get_xAxisValue_Org(i), src.Get_xAxisValue_Org(i));
        EXPECT_EQ(dst.Get_Value_Org(i), src.Get_Value_Org(i));
    }
    EXPECT_TRUE(dst.Get_IsVector());
    EXPECT_TRUE(dst.IsCircularCompleted);
    EXPECT_TRUE(dst.SameDataProp(src));
    EXPECT_EQ(dst.Scaling.Amplification, 2);
    EXPECT_EQ(dst.Scaling.ScaleValue.dBLevel, 6);
    EXPECT_TRUE(dst.Scaling.ScaleValue.HasScale);
    EXPECT_TRUE(dst.Scaling.ScaleXAxis.HasScale);
    // The range is the scaled one: the shift of 10 turns the stored 100 to 400 into 110 to 410,
    // while Get_xAxisValue_Org above still gives the stored numbers.
    EXPECT_EQ(dst.Get_xRange(), MakeRange(110, 410));
    EXPECT_EQ(dst.Tags, src.Tags);
    EXPECT_EQ(dst.LinkIDStr, QStringLiteral("ext-42"));
    EXPECT_EQ(dst.UserParam.IDStr, QStringLiteral("BLK"));
    ASSERT_EQ(dst.UserParam.Size(), 4);
    EXPECT_EQ(std::memcmp(dst.UserParam.Data.data(), "\x01\x02\x03\x04", 4), 0);
    // The raw legend carries the user's text with a line end behind it; that line end is part of
    // the stored form.
    EXPECT_EQ(dst.Get_LegendStrRaw(), QStringLiteral("user\r\n"));
    EXPECT_EQ(dst.Get_HistoryStr(), QStringLiteral("made"));
    EXPECT_EQ(dst.Get_Curvename(), QStringLiteral("C7"));
    EXPECT_EQ(dst.Get_Filename(), QStringLiteral("/data/a.txt"));
    EXPECT_EQ(dst.Get_DataSetIndex(), 2);
    EXPECT_EQ(dst.Get_OrgInfoStr(), QStringLiteral("from a test"));
    EXPECT_EQ(dst.Get_OrgDate(), src.Get_OrgDate());
    EXPECT_EQ(dst.Get_ExtStr(), QStringLiteral("ext"));
    EXPECT_EQ(dst.Get_OrdiLocation(), olt_Right);
    EXPECT_EQ(dst.Get_CurveSourceType(), gst_Imported);
    EXPECT_EQ(dst.CurvePaintStyle.ColorIndex, 5);
    EXPECT_TRUE(dst.CurvePaintStyle.ForceSolid);
    EXPECT_EQ(dst.CurvePaintStyle.Symbol, cst_star);
    EXPECT_TRUE(dst.Get_HideCurve());
    EXPECT_EQ(dst.RefID, 99);
    EXPECT_EQ(dst.Get_ID(), src.Get_ID());

    // a copy gets a new identifier and no reference identifier
    auto copy = src.MakeCopy(false, nullptr);
    EXPECT_NE(copy->Get_ID(), src.Get_ID());
    // The copy remembers where it came from through its previous identifier, so the link to the
    // source survives although the ID is new. External link text, points and user block are copied
    // as they are.
    EXPECT_EQ(copy->Get_IDPrev(), src.Get_ID());
    EXPECT_EQ(copy->RefID, 0);
    EXPECT_EQ(copy->LinkIDStr, QStringLiteral("ext-42"));
    EXPECT_EQ(copy->Get_NumPoints(), 3);
    EXPECT_EQ(copy->UserParam.Size(), 4);
    EXPECT_EQ(copy->Get_Value_Org(2), (Complex{4, -4}));
}

TEST(XG_CurveDataGraph_Stream, AssignKeepsAnnotationsWhenAsked)
{
    auto src = Curve(nullptr, {1, 2});
    src->Set_Curvename(QStringLiteral("Src"));
    src->Set_LegendStr(QStringLiteral("source"));
    TCurveDataGraph dst(nullptr);
    dst.Set_Curvename(QStringLiteral("Dst"));
    dst.Set_LegendStr(QStringLiteral("target"));
    dst.Set_HistoryStr(QStringLiteral("kept"));
    // The last argument decides about the annotations: with true the two points arrive but name,
    // legend and history stay those of the target.
    dst.Assign(*src, false, true);
    EXPECT_EQ(dst.Get_NumPoints(), 2);
    EXPECT_EQ(dst.Get_Curvename(), QStringLiteral("Dst"));
    EXPECT_EQ(dst.Get_LegendStr(), QStringLiteral("target"));
    EXPECT_EQ(dst.Get_HistoryStr(), QStringLiteral("kept"));
    // The same call with false replaces name and legend as well, which shows that the source did
    // carry its own texts in the call before.
    dst.Assign(*src, false, false);
    EXPECT_EQ(dst.Get_Curvename(), QStringLiteral("Src"));
    EXPECT_EQ(dst.Get_LegendStr(), QStringLiteral("source"));
}

TEST(XG_CurveDataGraph_Stream, SharedAbscissaIsReattachedAfterReading)
{
    const TCurvePointsRec shared = RealPoints({1, 2}, true);
    TCurveDataGraph src(nullptr, shared, false);
    // Gives the curve zero values on the abscissa points that are already there, so that it has
    // something to write.
    src.Points_Add_Zero();
    auto S = TWStreamer::Create_Memory();
    src.StreamWriter(*S);
    S->Reset();
    TCurveDataGraph dst(nullptr);
    dst.StreamReader(*S, false);
    // The stream only tells that the abscissa was shared. The array itself has to be supplied by
    // the owner through AfterLoad_SetSharedXAxis, and until then the curve counts as invalid.
    EXPECT_TRUE(dst.Get_xAxisShared());
    EXPECT_FALSE(dst.ValidData()); // until the list gives it the array
    // Reading at an abscissa must already be possible in this half-loaded state and answers zero,
    // as there is no array to search.
    EXPECT_EQ(dst.Get_Value(1.5, false, true), (Complex{0, 0}));
    dst.AfterLoad_SetSharedXAxis(shared);
    EXPECT_TRUE(dst.Check_Curve());
    EXPECT_EQ(dst.Get_xRange(), MakeRange(1, 2));
}

// ---------------------------------------------------------------- texts

TEST(XG_CurveDataGraph_Texts, LegendsNamesAndHistory)
{
    TCurveDataGraph cd(nullptr);
    // With no legend text at all the y value serves as legend, so 45 is shown as "45".
    cd.Set_yAxisOrgValue(45);
    EXPECT_EQ(cd.Get_LegendStr(), QStringLiteral("45"));
    cd.Set_UserLegendStr(QStringLiteral("mine"));
    EXPECT_EQ(cd.Get_LegendStr(), QStringLiteral("mine"));
    // An automatic legend does not displace the user's text, so the shown legend stays "mine".
    cd.Set_LegendStr(QStringLiteral("auto"));
    EXPECT_EQ(cd.Get_LegendStr(), QStringLiteral("mine"));
    // A leading null character forces the text through. It is dropped from the result and also
    // ends the priority of the user's text, as the plain automatic legend set next is shown again.
    cd.Set_LegendStr(QString(QChar(0)) + QStringLiteral("forced"));
    EXPECT_EQ(cd.Get_LegendStr(), QStringLiteral("forced"));
    // A legend is shown on one line, so a line break inside it becomes "; ".
    cd.Set_LegendStr(QStringLiteral("a\r\nb"));
    EXPECT_EQ(cd.Get_LegendStr(), QStringLiteral("a; b"));

    cd.Set_Curvename(QStringLiteral("a b.c"));
    EXPECT_EQ(cd.Get_Curvename(), QStringLiteral("a_b_c"));
    cd.Set_DefaultNameStr(12);
    EXPECT_EQ(cd.Get_Curvename(), QStringLiteral("C12"));

    cd.Set_HistoryStr(QStringLiteral("x"));
    // An empty text adds nothing, not even a line break: the history goes from "x" straight to
    // "x\r\ny".
    cd.Set_HistoryStr(QString());
    cd.Set_HistoryStr(QStringLiteral("y"));
    EXPECT_EQ(cd.Get_HistoryStr(), QStringLiteral("x\r\ny"));
    // For the history a leading null character means replace instead of append, so the two earlier
    // lines are gone.
    cd.Set_HistoryStr(QString(QChar(0)) + QStringLiteral("z"));
    EXPECT_EQ(cd.Get_HistoryStr(), QStringLiteral("z"));
}

TEST(XG_CurveDataGraph_Texts, SetupLegendByOrigin)
{
    TCurveDataGraph imp(nullptr);
    imp.Set_CurveSourceType(gst_Imported);
    // The data set index counts from 0 but is shown counting from 1, so index 0 appears as ", 1"
    // behind the file name.
    imp.Set_Filename(QStringLiteral("meas.txt"), 0);
    imp.Setup_LegendStr(QString());
    EXPECT_EQ(imp.Get_LegendStr(), QStringLiteral("meas.txt, 1"));
    imp.Setup_LegendStr(QStringLiteral("given"));
    EXPECT_EQ(imp.Get_LegendStr(), QStringLiteral("given"));

    TCurveDataGraph lnk(nullptr);
    lnk.Set_CurveSourceType(gst_Interfaced);
    lnk.ExtParam.AsYAxis = cpy_x2;
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3. The legend has to round it,
    // otherwise the digits of the error would show up in the text.
    lnk.ExtParam.Params[cpy_x2] = 0.1 + 0.2;
    lnk.Setup_LegendStr(QString());
    EXPECT_EQ(lnk.Get_LegendStr(), QStringLiteral("Linked to: x2=0.3"));
}

TEST(XG_CurveDataGraph_Texts, LegendParts)
{
    auto cd = Curve(nullptr, {1, 2});
    cd->Set_CurveSourceType(gst_Imported);
    cd->Set_Domain(dom_Freq);
    cd->Set_Curvename(QStringLiteral("C3"));
    cd->Set_LegendStr(QStringLiteral("leg"));
    QString p1, p2, p3;
    // The first flag adds the letter L to the prefix, the second the quoted curve name. The call
    // with both off leaves "iF: ", so the source and domain letters do not depend on them.
    cd->FormatGraphLegend(true, true, false, p1, p2, p3);
    EXPECT_EQ(p1, QStringLiteral("iFL, \"C3\": "));
    EXPECT_EQ(p2, QStringLiteral("leg"));
    EXPECT_EQ(p3, QString());
    cd->FormatGraphLegend(false, false, false, p1, p2, p3);
    EXPECT_EQ(p1, QStringLiteral("iF: "));
    cd->Scaling.ScaleValue.HasScale = true;
    cd->Aborted = true;
    cd->Set_Processing();
    // The one-string form joins prefix, legend and state marks. The two blanks before "(in
    // process)" belong to the expected text, since that mark brings a blank of its own after the
    // separator.
    EXPECT_EQ(cd->FormatGraphLegend(true, false, false), QStringLiteral("iFL: leg, values scaled, aborted,  (in process)"));
    cd->Set_HideCurve(true);
    cd->FormatGraphLegend(true, false, false, p1, p2, p3);
    // For a hidden curve "hidden" stands in place of the scaling note, although HasScale is still
    // on; the abort and processing marks remain.
    EXPECT_EQ(p3, QStringLiteral("hidden, aborted,  (in process)"));
    // The third flag asks for the legend alone. It moves into the first part, and the other two
    // flags no longer have an effect on the prefix.
    cd->FormatGraphLegend(true, true, true, p1, p2, p3);
    EXPECT_EQ(p1, QStringLiteral("leg"));
    EXPECT_EQ(p2, QString());
    EXPECT_EQ(cd->FormatGraphLegend_Hint(), QStringLiteral("Imported, Left ordinate, Hidden, Aborted"));
    // the producer's extra text stays with the legend alone too
    cd->Set_ExtStr(QStringLiteral("(2, 1 m)"));
    EXPECT_EQ(cd->FormatGraphLegend(true, true, true), QStringLiteral("leg, (2, 1 m)"));
}

TEST(XG_CurveDataGraph_Texts, MarkerReadOut)
{
    auto cd = std::make_unique<TCurveDataGraph>(nullptr, 2, false, QString());
    cd->Point_Add(100, 1, 0);
    cd->Point_Add(200, 10, 0);
    cd->Check_Curve();
    // The second flag tells whether a second marker takes part. Without it the text is "M = " with
    // the value at the first position, here 1 at 100.
    cd->Setup_MarkerStrings(true, false, 100, 0, btReal, 3);
    EXPECT_EQ(cd->Get_MarkerStr(), QStringLiteral("M = ") + ValueToUnitStr(1, 3, ut_SCI));
    // As a level the comparison is one number: the values 1 and 10 have the ratio 10, which is 20
    // log10(10) = 20 dB.
    cd->Setup_MarkerStrings(true, true, 100, 200, btLevel, 3);
    EXPECT_EQ(cd->Get_MarkerStr(), QStringLiteral("M: r= ") + ValueToUnitStr(20, 3, ut_Level));
    // For a linear quantity both difference and ratio are given: 10 - 1 = 9 and 10 / 1 = 10.
    cd->Setup_MarkerStrings(true, true, 100, 200, btReal, 3);
    EXPECT_EQ(cd->Get_MarkerStr(),
              QStringLiteral("M: d= ") + ValueToUnitStr(9, 3, ut_SCI) + QStringLiteral(", r= ") + ValueToUnitStr(10, 3, ut_SCI));
    // outside the curve the first value is 0: no ratio
    cd->Setup_MarkerStrings(true, true, 50, 200, btAmpl, 3);
    EXPECT_EQ(cd->Get_MarkerStr(), QString());
    cd->Setup_MarkerStrings(false, false, 100, 0, btReal, 3);
    EXPECT_EQ(cd->Get_MarkerStr(), QString());
    // a reset of the curve clears the read-out and the abort mark
    cd->Setup_MarkerStrings(true, false, 100, 0, btReal, 3);
    cd->Aborted = true;
    cd->Reset_Mod();
    EXPECT_EQ(cd->Get_MarkerStr(), QString());
    EXPECT_FALSE(cd->Aborted);
}

TEST(XG_CurveDataGraph_Texts, DataPropertiesGroupsInOrder)
{
    TFakeGraph g;
    auto cd = std::make_unique<TCurveDataGraph>(&g, 5, false, QString());
    // Each abscissa is twice the one before, which makes the axis logarithmic with one point per
    // octave, the figure expected in the axis line.
    for (double x : {0.5, 1.0, 2.0, 4.0, 8.0}) cd->Point_Add(x, 1, 0);
    cd->Check_Curve();
    cd->xUnits = ut_Frequency;
    cd->Scaling.ScaleValue = {true, 2, 0, 0.5};
    cd->Set_CurveSourceType(gst_Interfaced);
    cd->LinkIDStr = QStringLiteral("L1");
    QStringList lines;
    // An empty property set stands for no restriction: all groups are listed.
    cd->Add_DataProperties(lines, TGraphPropertySet{});
    const auto at = [&](const QString& s) { return lines.indexOf(s); };
    EXPECT_EQ(lines.value(0), QStringLiteral("x-axis"));
    EXPECT_EQ(lines.value(1), QStringLiteral("  Total number of points = 5"));
    EXPECT_TRUE(lines.value(4).startsWith(QStringLiteral("  Axis type              = warped, dx = ")));
    EXPECT_TRUE(lines.value(4).contains(QStringLiteral(", log, pts/oct (tot) = 1")));
    // The window runs from 1 to 4 with both ends counted, so of the five abscissas 1, 2 and 4 are
    // inside and N is 3.
    const int procWin = at(QStringLiteral("  Process window = N = 3"));
    const int params = at(QStringLiteral("Parameters"));
    const int values = at(QStringLiteral("Values"));
    const int status = at(QStringLiteral("Status"));
    // indexOf gives -1 for a text that is not there. Starting above 0 and rising from group to
    // group, the chain proves presence as well as order.
    EXPECT_GT(procWin, 0);
    EXPECT_LT(procWin, params);
    EXPECT_LT(params, values);
    EXPECT_LT(values, status);
    EXPECT_EQ(lines.value(values + 1), QStringLiteral("  Format = Scalar"));
    EXPECT_GE(at(QStringLiteral("  Scaling")), 0);
    EXPECT_TRUE(lines.filter(QStringLiteral("DC-offset")).size() == 1);
    EXPECT_EQ(lines.last(), QStringLiteral("  Interfaced, L1"));
    EXPECT_EQ(lines.value(status + 1), QStringLiteral("  Left axis"));

    QStringList only;
    cd->Add_DataProperties(only, TGraphPropertySet{gpy_Status});
    EXPECT_EQ(only.value(1), QStringLiteral("Status"));
    QStringList none;
    TCurveDataGraph empty(nullptr);
    empty.Add_DataProperties(none, TGraphPropertySet{gpy_xAxis});
    // value() returns an empty string for an index past the end, so a shorter list fails this
    // comparison instead of stopping the program.
    EXPECT_EQ(none.value(4), QStringLiteral("No data available"));
}

// ---------------------------------------------------------------- state and protection

TEST(XG_CurveDataGraph_State, CopyProcessingAndDeletion)
{
    TCurveDataGraph cd(nullptr);
    cd.Set_CurveSourceType(gst_Interfaced);
    cd.LinkIDStr = QStringLiteral("Abc");
    // Letter case does not count in the comparison of link texts. After Set_IsCopy even the exact
    // text no longer matches, since the curve has lost its interfaced source type.
    EXPECT_TRUE(cd.CompareInterfaced(QStringLiteral("aBC")));
    cd.Set_IsCopy();
    EXPECT_EQ(cd.Get_CurveSourceType(), gst_InDifferent);
    EXPECT_EQ(cd.Get_HistoryStr(), QStringLiteral("Copied"));
    EXPECT_FALSE(cd.CompareInterfaced(QStringLiteral("Abc")));

    // A reset without a set before it must not upset the state: the next Set_Processing still has
    // to block deletion, and one reset has to release it again.
    cd.Reset_Processing();
    EXPECT_FALSE(cd.IsProcessing());
    cd.Set_Processing();
    EXPECT_FALSE(cd.CanBeDeleted());
    cd.Reset_Processing();
    EXPECT_TRUE(cd.CanBeDeleted());
    TCurveDataGraph sys(nullptr);
    sys.Set_CurveSourceType(gst_System);
    EXPECT_TRUE(sys.IsSystemCurve());
    EXPECT_FALSE(sys.CanBeManipulated());

    // Without a graph each of the three operations raises a system error with its own code, so
    // callers can tell which one was refused.
    EXPECT_EQ(SystemCode([&] { cd.Delete(); }), 225);
    EXPECT_EQ(SystemCode([&] { (void)cd.Get_Selected(); }), 221);
    EXPECT_EQ(SystemCode([&] { cd.Set_Selected(true); }), 215);

    TFakeGraph g;
    const TCurvePointsRec shared = RealPoints({1}, true);
    TCurveDataGraph onShared(&g, shared, false);
    // This curve has a graph, yet it is refused because it stands on a shared abscissa, which
    // belongs to all curves using it. The code 226 differs from the 225 for a missing graph.
    EXPECT_EQ(SystemCode([&] { onShared.Delete(); }), 226);

    // A plain pointer is used because Delete ends with the curve freeing itself; a smart pointer
    // would free it a second time.
    auto* del = new TCurveDataGraph(&g);
    int freed = 0;
    del->Set_OnFree([&](void* s) {
        EXPECT_EQ(s, del);
        ++freed;
    });
    del->Set_Selected(true);
    EXPECT_TRUE(del->Get_Selected());
    del->Set_HideCurve(true);
    EXPECT_EQ(g.showHide, 1);
    // From here on del is a dangling address. The checks after it compare it with the recorded
    // addresses and do not touch the object.
    del->Delete();
    ASSERT_EQ(g.removed.size(), 1u);
    EXPECT_EQ(g.removed[0], del);
    EXPECT_EQ(freed, 1);
    // onShared is still alive on the same graph, so the single entry can only come from the
    // deleted curve.
    ASSERT_EQ(g.destroyed.size(), 1u);
    EXPECT_EQ(g.destroyed[0], del);

    // a graph that is not a curve graph cannot delete or select
    TFakeGraph plain;
    plain.curveGraph = false;
    TCurveDataGraph other(&plain);
    EXPECT_THROW(other.Delete(), EInvalidCast);
    TCurveGraphHost base;
    TCurveDataGraph onBase(&base);
    EXPECT_THROW((void)onBase.Get_Selected(), EInvalidCast);
    onBase.Set_Graph(nullptr);
}

// ---------------------------------------------------------------- the graph's processing window

TEST(XG_CurveDataGraph_ProcWin, WeightsTheValuesTheGraphReads)
{
    TFakeGraph g;
    // The points cover all parts of the window: 0 and 5 lie outside, 1.5 and 3.5 on the flanks,
    // 2.5 on the top. The stored ones should read 0, 0.5, 1, 0.5, 0.
    auto cd = Curve(&g, {0, 1.5, 2.5, 3.5, 5});
    EXPECT_TRUE(cd->IsProcWinActive(true));
    EXPECT_EQ(cd->Get_Value_Org(0).x, 0);
    EXPECT_EQ(cd->Get_Value_Org(1).x, 0.5);
    EXPECT_EQ(cd->Get_Value_Org(2).x, 1);
    // at an abscissa the window applies once, at that abscissa
    EXPECT_DOUBLE_EQ(cd->Get_Value_Org(2.5, false).x, 1);
    // Weighting the stored point and then the looked-up value again would give 0.25 here, so 0.5
    // proves the single application.
    EXPECT_DOUBLE_EQ(cd->Get_Value_Org(1.5, false).x, 0.5);
    EXPECT_DOUBLE_EQ(cd->Get_Ampl(1), 0.5);

    TMinMaxRec r;
    int32_t i1, i2, imin, imax;
    EXPECT_TRUE(cd->Get_Range_ProcWin(r, i1, i2, imin, imax));
    EXPECT_EQ(r, MakeRange(1, 4));
    // The indices name the first and last point inside the window: 1.5 at index 1 and 3.5 at index
    // 3. The range itself stays that of the window, not that of the points.
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, 3);
    EXPECT_TRUE(cd->Get_Range_ProcWin(i1, i2));
    EXPECT_EQ(cd->Get_Range_ProcWin(), MakeRange(1, 4));
    EXPECT_TRUE(cd->HasDataProcWin());
    EXPECT_TRUE(cd->IsInProcWinRange(2));
    EXPECT_FALSE(cd->IsInProcWinRange(0.5));
    // The answer is the window's lower bound 1, neither the first abscissa 0 nor the first
    // positive one, 1.5.
    EXPECT_DOUBLE_EQ(cd->DistanceToZeroForLogGrids(), 1);
    auto twin = Curve(&g, {0, 1.5, 2.5, 3.5, 5});
    EXPECT_TRUE(cd->HasSameAbscissa(*twin));
    // One abscissa differs by 0.1, with count, ends and values equal, so the comparison has to
    // look at every point.
    auto other = Curve(&g, {0, 1.5, 2.6, 3.5, 5});
    EXPECT_FALSE(cd->HasSameAbscissa(*other));
    cd->RectWin_Apply();
    EXPECT_TRUE(g.applyRect);
    cd->RectWin_Reset();
    EXPECT_FALSE(g.applyRect);

    // a phase-only window keeps the magnitude and scales the phase
    g.onlyPhase = true;
    // The argument asks whether the magnitude is affected. A phase-only window therefore counts as
    // inactive for true and as active for false.
    EXPECT_FALSE(cd->IsProcWinActive(true));
    EXPECT_TRUE(cd->IsProcWinActive(false));
    auto vc = Curve(&g, {1.5}, true);
    const Complex z = vc->Get_Value_Org(0);
    EXPECT_NEAR(std::hypot(z.x, z.y), std::sqrt(2.0), 1e-12);
    // The stored 1 + i has the phase pi/4. At 1.5 the weight is 0.5, which leaves pi/8, while the
    // magnitude stays sqrt(2).
    EXPECT_NEAR(std::atan2(z.y, z.x), WConst::Pi / 8, 1e-12);
    g.onlyPhase = false;

    // ignored by the curve, inactive, or no marker graph
    cd->Set_IgnoreProcWindow(true);
    // Index 0 lies outside the window and reads 0 while the window applies. Reading the stored 1
    // shows that no weighting took place, here and in the two cases below.
    EXPECT_EQ(cd->Get_Value_Org(0).x, 1);
    cd->Set_IgnoreProcWindow(false);
    g.active = false;
    EXPECT_EQ(cd->Get_Value_Org(0).x, 1);
    g.active = true;
    g.markerGraph = false;
    EXPECT_FALSE(cd->IsProcWinActive(false));
    EXPECT_EQ(cd->Get_Value_Org(0).x, 1);
}
