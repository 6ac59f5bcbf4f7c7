// Graph files: a saved graph reopens equal (curves, axes, styles), the file
// layout, refusals of foreign and other-kind files without touching the
// graph or the project's modified flag, and saves that never leave a
// half-written file.

#include "CurveTestGraph.h"
#include "XG_Filer.h"
#include "XG_GraphStyles.h"
#include "XG_Grid_Drawing.h"
#include "XG_IniFiles.h"
#include "XG_ResStr.h"
#include "W_Strings.h"

#include "Platform/MsgBox.h"
#include "W_Files.h"
#include "W_Stream.h"
#include "XG_Style_Contours.h"

#include "FullDisk.h"
#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <set>

namespace {

// Gives each test its own temporary folder, settings file and empty message log, and answers the
// file dialog through a hook. Tests usually fill a graph, write it with WriteGraphFile or
// Execute_Save, read it back and compare, or check that a refused file left the graph as it was.
class XG_Graph_Files : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        HeadlessMsgBox::Clear();
    }
    void TearDown() override
    {
        // The hook is global and holds a pointer to this fixture, so it must be gone before the
        // fixture is.
        SetGraphFileDialogHook({});
        HeadlessMsgBox::Clear();
    }

    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    /// What a file command that fails raises for the user; it shows nothing
    /// itself (empty when it did not raise).
    static QString ReasonOf(const std::function<bool()>& aCommand)
    {
        QString reason;
        try {
            // When the command raises, the expectation is never evaluated and the handler picks up
            // the text. A command that merely returns false leaves the reason empty, and one that
            // returns true fails here.
            EXPECT_FALSE(aCommand());
        } catch (const Exception& E) {
            reason = E.Message();
        }
        EXPECT_TRUE(HeadlessMsgBox::Log().empty());
        return reason;
    }

    /// The file dialog answers with aFile (empty: cancelled).
    void ChooseFile(const QString& aFile)
    {
        // The name is captured by value because the hook stays installed after this call, often
        // for several commands, and callers pass temporaries.
        SetGraphFileDialogHook([aFile, this](TGraphFileDialogRequest& r) {
            // Recorded before the answer, so a cancelled dialog can be inspected too.
            LastRequest = r;
            if (aFile.isEmpty()) return false;
            r.FileName = aFile;
            return true;
        });
    }

    /// A graph with curves on both ordinates, its own axes and style.
    static void Fill(TCurveTestGraph& g)
    {
        g.AddCurve(g.Left(), {{20, 1}, {200, 4}, {2000, 2}}, QStringLiteral("left"));
        g.AddCurve(g.Left(), {{100, -3}, {1000, 5}}, QStringLiteral("second"));
        g.AddCurve(g.Right(), {{50, 0.5}, {500, 0.25}}, QStringLiteral("right"));
        g.Set_InfoStr(QStringLiteral("measured in hall 2"));
        g.Get_XAxis()->Set_AxisType(dat_log);
        // Both bounds are positive, as a logarithmic axis needs, and the curves' x values from 20
        // to 2000 lie inside them.
        g.Get_XAxis()->Set_Range({20, 20000});
        g.ZLR->Set_Range({-10, 10});
        // Sets something in several separate groups of the style, so that ExpectSameGraphs has
        // specific values to find again in each of them.
        TGraphStyle_Layout& st = g.Get_LayoutStyle();
        st.Set_Stylename(QStringLiteral("Hall"));
        st.FGrid.GridStyles[gt_Cartesian] = gs_InsideTicks;
        st.FGrid.HorizLegendCentered = true;
        st.FFont.Name = QStringLiteral("Arial");
        st.FCurves.LineWidth = 3;
        st.FSpacing.Spacer = 4.5;
        st.FLegends.Cartesian.xAxis.LegendStr = QStringLiteral("Frequency");
        st.FDefRange.Cartesian.zLAxis.Range = {40, 120};
        st.FContours->FShowLevelNumbers = true;
    }

    static void ExpectSameCurves(const TCurveDataListGraph& a, const TCurveDataListGraph& b)
    {
        // A failed ASSERT leaves only this function, not the calling test. It protects the loops
        // below from indexing past the end of the shorter list.
        ASSERT_EQ(a.Get_NumCurves(), b.Get_NumCurves());
        for (int32_t i = 0; i < a.Get_NumCurves(); ++i) {
            const TCurveDataGraph* ca = a.Get_Curve(i);
            const TCurveDataGraph* cb = b.Get_Curve(i);
            ASSERT_EQ(ca->Get_NumPoints(), cb->Get_NumPoints());
            EXPECT_EQ(ca->Get_ID(), cb->Get_ID());
            EXPECT_EQ(ca->Get_LegendStr(), cb->Get_LegendStr());
            for (int32_t k = 0; k < ca->Get_NumPoints(); ++k) {
                // Compared exactly, without a tolerance: a file must give back the same numbers,
                // not similar ones.
                EXPECT_EQ(ca->Get_xAxisRec().R()[k], cb->Get_xAxisRec().R()[k]);
                EXPECT_EQ(ca->Get_Value(k, false), cb->Get_Value(k, false));
            }
        }
    }

    static void ExpectSameGraphs(TCurveTestGraph& a, TCurveTestGraph& b)
    {
        // Identifiers are part of the comparison, so this suits a graph and its reopened file, not
        // two graphs that were merely filled alike.
        EXPECT_EQ(a.Get_ID(), b.Get_ID());
        EXPECT_EQ(a.Get_GraphType(), b.Get_GraphType());
        EXPECT_EQ(a.Get_InfoStr(), b.Get_InfoStr());
        EXPECT_EQ(a.Get_XAxis()->Get_AxisType(), b.Get_XAxis()->Get_AxisType());
        EXPECT_EQ(a.Get_XAxis()->Get_Range(), b.Get_XAxis()->Get_Range());
        EXPECT_EQ(a.ZLR->Get_Range(), b.ZLR->Get_Range());
        ExpectSameCurves(a.Left(), b.Left());
        ExpectSameCurves(a.Right(), b.Right());
        const TGraphStyle_Layout& sa = a.Get_LayoutStyle();
        const TGraphStyle_Layout& sb = b.Get_LayoutStyle();
        EXPECT_EQ(sa.Get_Stylename(), sb.Get_Stylename());
        EXPECT_TRUE(SameStyleGridStyleRec(sa.FGrid, sb.FGrid));
        EXPECT_TRUE(SameStyleLegendsRec(sa.FLegends, sb.FLegends));
        EXPECT_TRUE(SameStyleSpacingRec(sa.FSpacing, sb.FSpacing));
        EXPECT_TRUE(SameStyleGraphFontRec(sa.FFont, sb.FFont));
        EXPECT_TRUE(SameStyleCurveRec(sa.FCurves, sb.FCurves));
        EXPECT_TRUE(SameStyleDefRangeRec(sa.FDefRange, sb.FDefRange));
        EXPECT_TRUE(SameStyleRangeLevelRec(sa.FRangeLevel, sb.FRangeLevel));
        // The contour style is held through a pointer, so the flag behind it is compared and not
        // the pointers, which would differ.
        EXPECT_EQ(sa.FContours->FShowLevelNumbers, sb.FContours->FShowLevelNumbers);
    }

    // Must stay ahead of FXdg, whose initialiser asks it for a path. Members are destroyed in
    // reverse, so the environment is restored before the folder disappears.
    QTemporaryDir FDir;
    TEnvGuard FXdg{"XDG_CONFIG_HOME", FDir.filePath(QStringLiteral("config")).toUtf8()};
    TGlobalGuard<QString> FIniName{PrgIniName, QStringLiteral("XGGraphFiles.ini")};
    TGraphFileDialogRequest LastRequest;
};

/// Counts the modifications a graph reports.
struct TModifiedCounter
{
    int Count = 0;
    void Attach(TWGraph_Base& g)
    {
        // The handler points at this counter, so the graph must not report a modification once the
        // counter is gone.
        g.FOnSetModified = [this](void*) { ++Count; };
    }
};

} // namespace

TEST_F(XG_Graph_Files, SavedGraphReopensEqual)
{
    TCurveTestGraph saved;
    Fill(saved);
    const QString file = Path("hall.grf");
    ChooseFile(file);
    EXPECT_TRUE(saved.Execute_Save());
    EXPECT_EQ(LastRequest.Filter, QStringLiteral("Graph files (*.grf)|*.grf"));
    EXPECT_EQ(LastRequest.DefaultExt, QStringLiteral("grf"));
    EXPECT_TRUE(LastRequest.Save);
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
    // the folder of the file is the next dialog's starting folder
    EXPECT_EQ(ReadGraphInitialDir(), FDir.path());

    TCurveTestGraph opened;
    TModifiedCounter modified;
    modified.Attach(opened);
    // The hook from the save is still installed and answers with the same file.
    EXPECT_TRUE(opened.Execute_Open());
    EXPECT_EQ(LastRequest.InitialDir, FDir.path());
    EXPECT_FALSE(LastRequest.Save);
    // Opening replaces curves, axes and style, yet the owner is told just once.
    EXPECT_EQ(modified.Count, 1);
    EXPECT_GE(opened.Updates, 1);
    ExpectSameGraphs(saved, opened); // the opened graph takes the stored identity too
}

TEST_F(XG_Graph_Files, FileStartsWithHeaderAndTypeBlock)
{
    TCurveTestGraph g(gt_Polar);
    Fill(g);
    const QString file = Path("polar.grf");
    // Writes directly, without the dialog or the remembered folder, so only the file format is
    // under test.
    WriteGraphFile(g, file);

    // Reads the file by hand in the order it must have: version line, block start, graph type,
    // graph, block end, then nothing more. Changing this order breaks files that were already
    // saved.
    auto S = TWStreamer::Create_OpenFile(file, false);
    EXPECT_TRUE(S->ReadFileVersion(QStringLiteral("KTTeam Graph 000 1.000"), true));
    EXPECT_EQ(S->ReadBegin(1), 1);
    // Preset to a value that is not expected, so a read that leaves it alone is noticed.
    uint32_t type = 99;
    S->ReadCardinal(type);
    EXPECT_EQ(type, static_cast<uint32_t>(gt_Polar));
    TCurveTestGraph inner;
    inner.StreamReader(*S, true);
    S->ReadEnd();
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(inner.Get_ID(), g.Get_ID());

    // a polar graph's file opens in a Cartesian graph and brings its type
    TCurveTestGraph cart;
    ReadGraphFile(cart, file);
    EXPECT_EQ(cart.Get_GraphType(), gt_Polar);
    ExpectSameCurves(cart.Left(), g.Left());
}

TEST_F(XG_Graph_Files, ContourFileInCurveGraphIsRefusedAndChangesNothing)
{
    TCurveTestGraph contour(gt_Contour);
    contour.AddCurve(contour.Left(), {{1, 1}, {2, 2}}, QStringLiteral("map"));
    const QString file = Path("map.grf");
    WriteGraphFile(contour, file);

    TCurveTestGraph g;
    Fill(g);
    // Taken before the attempt, because a successful opening would replace it with the stored
    // identifier.
    const int64_t id = g.Get_ID();
    TModifiedCounter modified;
    // Attached after Fill, so the changes made while filling are not counted.
    modified.Attach(g);
    ChooseFile(file);
    // The message has three parts, each on its own line: what failed, the full file name and the
    // reason.
    EXPECT_EQ(ReasonOf([&] { return g.Execute_Open(); }),
              QStringLiteral("Unable to open file \r\n") + file + QStringLiteral("\r\nCannot open this type of graph in this window"));
    EXPECT_EQ(modified.Count, 0);
    EXPECT_EQ(g.Get_ID(), id);
    EXPECT_EQ(g.Left().Get_NumCurves(), 2);
    EXPECT_EQ(g.Right().Get_NumCurves(), 1);
    EXPECT_EQ(g.Get_GraphType(), gt_Cartesian);

    // and the other way round
    TCurveTestGraph map(gt_Contour);
    EXPECT_THROW(ReadGraphFile(map, Path("none.grf")), Exception);
    WriteGraphFile(g, Path("curves.grf"));
    // The exact exception type matters here: it tells a readable file of the wrong kind from one
    // that is missing, which raises an Exception above.
    EXPECT_THROW(ReadGraphFile(map, Path("curves.grf")), EGraphTypeOpen);
}

TEST_F(XG_Graph_Files, ForeignOrDamagedFileLeavesTheGraphAlone)
{
    TCurveTestGraph g;
    Fill(g);
    // The graph needs a size and a layout to have any grid lines. Without them the later check
    // that the lines were not cleared would pass for an empty list as well.
    g.Set_Size(400, 300);
    g.SizeAll();
    const int32_t gridLines = g.Get_DrawGridList_Main()->Count();
    ASSERT_GT(gridLines, 0);

    // another program's file
    const QString foreign = Path("foreign.grf");
    {
        // A properly formed version line with another program's name, so the refusal has to come
        // from comparing the name.
        auto S = TWStreamer::Create_SaveFile(foreign);
        S->WriteFileVersion(QStringLiteral("KTTeam Other 000 1.000"));
        S->CloseFile();
    }
    ChooseFile(foreign);
    TModifiedCounter modified;
    modified.Attach(g);
    const QString reason = ReasonOf([&] { return g.Execute_Open(); });
    EXPECT_TRUE(reason.endsWith(ResStr(XGStr::SGraphFileVersionError))) << reason.toStdString();
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Unable to open file \r\n") + foreign + QStringLiteral("\r\n")));
    EXPECT_EQ(g.Get_DrawGridList_Main()->Count(), gridLines); // not cleared
    EXPECT_EQ(g.Left().Get_NumCurves(), 2);

    // a file cut off inside the curves: nothing of it is taken
    const QString whole = Path("whole.grf");
    TCurveTestGraph other;
    // Differs from g in its info text and number of curves, so a partial takeover would show: one
    // curve on the left instead of two.
    other.AddCurve(other.Left(), {{1, 9}, {2, 8}, {3, 7}}, QStringLiteral("other"));
    other.Set_InfoStr(QStringLiteral("other info"));
    WriteGraphFile(other, whole);
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QString cut = Path("cut.grf");
    QFile c(cut);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // The beginning stays intact, so version and type are accepted and the error appears only
    // after part of the graph has been read. That is the case where reading straight into the open
    // graph would leave it half replaced.
    c.write(bytes.left(bytes.size() - 40));
    c.close();
    ChooseFile(cut);
    EXPECT_FALSE(ReasonOf([&] { return g.Execute_Open(); }).isEmpty());
    EXPECT_EQ(g.Get_InfoStr(), QStringLiteral("measured in hall 2"));
    EXPECT_EQ(g.Left().Get_NumCurves(), 2);
    EXPECT_EQ(modified.Count, 0);

    // cancelled: nothing at all
    HeadlessMsgBox::Clear();
    ChooseFile(QString());
    // Cancelling returns false without raising, unlike a refused file, so no helper is needed to
    // catch anything.
    EXPECT_FALSE(g.Execute_Open());
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
}

TEST_F(XG_Graph_Files, IdentifiersAtTheTopOfTheRangeAreRenumberedOnOpening)
{
    TCurveTestGraph g;
    Fill(g);
    const QString file = Path("ids.grf");
    WriteGraphFile(g, file);
    // the graph, its curve lists and its curves all carry the largest int64
    std::vector<int64_t> stored = {g.Get_ID(), g.Left().Get_ID(), g.Right().Get_ID()};
    for (TCurveDataListGraph* l : {&g.Left(), &g.Right()})
        for (int32_t i = 0; i < l->Get_NumCurves(); ++i) stored.push_back(l->Get_Curve(i)->Get_ID());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const int64_t top = std::numeric_limits<int64_t>::max();
    // The eight bytes as they lie in memory. The search below relies on the file holding
    // identifiers in the same form, and the ASSERT stops the test if it does not.
    const QByteArray topBytes(reinterpret_cast<const char*>(&top), 8);
    for (int64_t id : stored) {
        const QByteArray idBytes(reinterpret_cast<const char*>(&id), 8);
        ASSERT_TRUE(bytes.contains(idBytes));
        // Old and new value are both eight bytes long, so nothing behind them moves and the file
        // stays readable.
        bytes.replace(idBytes, topBytes);
    }
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();

    TCurveTestGraph opened;
    ReadGraphFile(opened, file);
    ASSERT_EQ(opened.Left().Get_NumCurves(), 2);
    // A set drops duplicates, so it reaches the size of the stored list only if all six
    // identifiers differ again after opening.
    std::set<int64_t> ids = {opened.Get_ID(), opened.Left().Get_ID(), opened.Right().Get_ID()};
    for (TCurveDataListGraph* l : {&opened.Left(), &opened.Right()})
        for (int32_t i = 0; i < l->Get_NumCurves(); ++i) ids.insert(l->Get_Curve(i)->Get_ID());
    EXPECT_EQ(ids.size(), stored.size());
    // The largest int64 cannot be kept by any object, since the next identifier above it would
    // overflow.
    EXPECT_EQ(ids.count(top), 0u);
    // and new objects still get fresh identifiers above all of them
    TCurveTestGraph later;
    // The last element of the ordered set is the largest identifier in the opened graph.
    EXPECT_GT(later.Get_ID(), *ids.rbegin());
}

TEST_F(XG_Graph_Files, FailedSaveReportsAndKeepsTheOldFile)
{
    TCurveTestGraph g;
    Fill(g);
    const QString file = Path("kept.grf");
    WriteGraphFile(g, file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // Makes the test graph raise "Disk full" while it is being written, after the save has already
    // begun.
    g.FailWriting = true;
    ChooseFile(file);
    EXPECT_EQ(ReasonOf([&] { return g.Execute_Save(); }), QStringLiteral("Unable to save file \r\nDisk full"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte for byte the old content: a failed save must not even shorten the file it was meant to
    // replace.
    EXPECT_EQ(f.readAll(), before);
    f.close();
    // no temporary file is left beside it
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files).size(), 1);

    // a disk that fills half-way says so, not what failed after it
    g.FailWriting = false;
    {
        // Room for half of the earlier file, so a file of 1000 bytes would stop at 500. The guard
        // lives only in this block; the checks after it run on a normal disk.
        TFullDisk full(before.size() / 2);
        EXPECT_EQ(ReasonOf([&] { return g.Execute_Save(); }),
                  QStringLiteral("Unable to save file \r\nCannot write file \"") + file +
                      QStringLiteral("\". No space left on device"));
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files).size(), 1);

    // a folder that does not exist
    ChooseFile(Path("no/such/folder/x.grf"));
    // Only the beginning is compared, because the rest depends on the reason given for the missing
    // folder.
    EXPECT_TRUE(ReasonOf([&] { return g.Execute_Save(); }).startsWith(QStringLiteral("Unable to save file \r\n")));
}
