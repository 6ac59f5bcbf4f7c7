// The curve image between graphs and programs: its layout, older and newer
// copy-information blocks, damaged and foreign images, pasting with the
// dialog, renumbering, cut and copy marks, and the clipboard entries.

#include "XG_Curves_Clip_Copy.h"
#include "XG_Curves_Clip_Paste.h"

#include "XG_CurveDataGraph.h"
#include "XG_Graph_Curves.h"

#include "Platform/Clipboard.h"
#include "Platform/Exception.h"
#include "Platform/Stream.h"
#include "W_Stream.h"

#include "CurveGraphTestUtils.h"
#include "CurveLegendTestLink.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

/// A source graph with two left curves and one right curve.
struct TClipSource
{
    TClipSource()
    {
        G.Set_zLBodeType(btLevel);
        G.Set_zRBodeType(btPhase);
        A = G.Line(false, {{1, 1}, {2, 2}, {3, 3}}, QStringLiteral("first"));
        B = G.Line(false, {{1, 5}, {2, 6}}, QStringLiteral("second"));
        R = G.Line(true, {{1, 10}, {2, 20}}, QStringLiteral("right"));
        A->Set_ColorIndex(4);
        B->Set_ColorIndex(7);
    }
    QByteArray Image(std::initializer_list<TCurveDataGraph*> aCurves, bool aCut = false)
    {
        TClipCurvesCopy copy;
        copy.Setup_CopyOperation(&G, aCut);
        for (TCurveDataGraph* c : aCurves) copy.Add_ExternalCurve(c);
        copy.CDsToCurveStream(G);
        return copy.Get_Image();
    }
    TTestCurves G;
    TCurveDataGraph *A, *B, *R;
};

std::vector<TCurveDataGraph*> CurvesOf(TWGraph_Curves& g)
{
    std::vector<TCurveDataBase*> all;
    g.Get_AllCurves(all, false);
    std::vector<TCurveDataGraph*> r;
    for (TCurveDataBase* c : all) r.push_back(static_cast<TCurveDataGraph*>(c));
    return r;
}

/// An image written field by field: the copy information of the given
/// version (3 and up carry an unknown tail), aCount curves announced.
QByteArray HandMadeImage(int32_t aCopyInfoVersion, int32_t aCount, const QString& aHeader = CurvesClipFormatStr)
{
    TTestCurves src;
    auto S = TWStreamer::Create_Memory();
    S->WriteString(aHeader);
    const int64_t mark = S->Position();
    S->WriteInt64(0);
    S->WriteBegin(1);
    src.StreamWriter_GraphProperties(*S);
    S->WriteEnd();
    const int64_t skip = S->Position();
    S->Set_Position(mark);
    S->WriteInt64(skip);
    S->Set_Position(skip);
    S->WriteBegin(1);
    S->WriteBegin(aCopyInfoVersion);
    S->WriteCardinal(12345);
    S->WriteBoolean(true);
    TClipCurveGraphPropsRec p;
    p.HasValuesL = true;
    p.zLLegendFormat.LegendStr = QStringLiteral("SPL");
    p.zLBodeType = btLevel;
    p.zLLegendFormat.DeciUnits.D = 3;
    p.zLAxisType = dat_log;
    WriteClipCurveGraphProps(*S, p);
    if (aCopyInfoVersion >= 2) WriteClipCurveGraphPropsExt(*S, p);
    if (aCopyInfoVersion >= 3) S->WriteString(QStringLiteral("a field of a newer writer"));
    S->WriteEnd();
    S->WriteBegin(1);
    S->WriteInt(aCount);
    TCurveDataGraph c(&src);
    for (int32_t i = 0; i < std::min(aCount, 1); ++i) c.StreamWriter(*S);
    S->WriteEnd();
    S->WriteEnd();
    return QByteArray(S->Memory(), qsizetype(S->Size()));
}

TEST(CurveImage, LayoutHeaderSkipPositionAndBlocks)
{
    TClipSource s;
    const QByteArray img = s.Image({s.A, s.B});
    TMemoryStream m;
    m.LoadFromBytes(img);
    auto S = TWStreamer::Create_Memory(&m, false);
    S->Reset();
    EXPECT_TRUE(S->ReadFileVersion(QString::fromLatin1(CurvesClipFormatStr), false));
    int64_t skip = 0;
    S->Get_Stream().ReadBuffer(&skip, 8);
    EXPECT_EQ(S->ReadBegin(1), 1); // the graph properties
    S->ReadEnd();
    EXPECT_EQ(S->Position(), skip);
    int32_t tag = 0;
    S->Get_Stream().ReadBuffer(&tag, 4);
    EXPECT_EQ(tag, 101); // the curves block
    S->Set_Position(skip + 4 + 8);
    S->Get_Stream().ReadBuffer(&tag, 4);
    EXPECT_EQ(tag, 102); // the copy information
}

TEST(CurveImage, ReadsBackTheCurvesAndTheOrdinateSettings)
{
    TClipSource s;
    TTestCurves target;
    TClipCurvesPaste p;
    p.Set_Image(s.Image({s.A, s.R}));
    p.CurveStreamToCDs(target);
    ASSERT_EQ(p.Get_NumCurves(), 2);
    EXPECT_EQ(p.CDs()[0]->Get_LegendStr(), QStringLiteral("first"));
    EXPECT_EQ(p.CDs()[0]->Get_NumPoints(), 3);
    EXPECT_EQ(p.CDs()[0]->Get_ColorIndex(), 4);
    EXPECT_EQ(p.CDs()[1]->Get_OrdiLocation(), olt_Right);
    EXPECT_TRUE(p.Get_GraphProps().HasValuesL && p.Get_GraphProps().HasValuesR);
    EXPECT_EQ(p.Get_GraphProps().zLBodeType, btLevel);
    EXPECT_EQ(p.Get_GraphProps().zRBodeType, btPhase);
    EXPECT_EQ(p.Get_SourceApplication(), ClipSourceApplicationID());
}

TEST(CurveImage, CopyInformationOfOlderAndNewerWriters)
{
    struct Case
    {
        const char* Name;
        int32_t Version;
        int32_t Decimals;
        TAxisTypes Axis;
    } cases[] = {
        {"first version lacks the extension", 1, 0, dat_lin},
        {"today's version", 2, 3, dat_log},
        {"newer version with an unknown tail", 3, 3, dat_log},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestCurves target;
        TClipCurvesPaste p;
        p.Set_Image(HandMadeImage(c.Version, 1));
        ASSERT_NO_THROW(p.CurveStreamToCDs(target));
        EXPECT_EQ(p.Get_NumCurves(), 1);
        EXPECT_EQ(p.Get_SourceApplication(), 12345u);
        EXPECT_TRUE(p.Get_IsCutOperation());
        EXPECT_EQ(p.Get_GraphProps().zLLegendFormat.LegendStr, QStringLiteral("SPL"));
        EXPECT_EQ(p.Get_GraphProps().zLLegendFormat.DeciUnits.D, c.Decimals);
        EXPECT_EQ(p.Get_GraphProps().zLAxisType, c.Axis);
    }
}

TEST(CurveImage, DamagedOrForeignImagesGiveNoCurves)
{
    TClipSource s;
    const QByteArray good = s.Image({s.A, s.B});
    struct Case
    {
        const char* Name;
        QByteArray Image;
    } cases[] = {
        {"another header", HandMadeImage(2, 1, QStringLiteral("KTTeam Graph Items 000 1.000"))},
        {"truncated", good.left(good.size() - 9)},
        {"negative count", HandMadeImage(2, -1)},
        {"count beyond the bytes", HandMadeImage(2, 0x7FFFFFF)},
        {"empty", QByteArray()},
        {"skip position past the end", [&] {
             QByteArray b = good;
             const int at = 4 + int(qstrlen(CurvesClipFormatStr));
             for (int i = 0; i < 8; ++i) b[at + i] = char(0x7F);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestCurves target;
        TClipCurvesPaste p;
        p.Set_Image(c.Image);
        try {
            p.CurveStreamToCDs(target);
            FAIL() << "read";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Incompatible copy/paste operation"));
        }
        EXPECT_EQ(p.Get_NumCurves(), 0);
    }
}

/// Records the paste dialog's requests and answers them.
struct TPasteDialogStub
{
    TPasteDialogStub(bool aOk, int32_t aColor = -1, int aOrdi = -1)
    {
        SetPasteCurvesDialog([=, this](TWGraph_Curves& g, int32_t n, int32_t& color, TOrdiLocTypes& ordi) {
            ++Calls, NumCurves = n, Offered = ordi, NextColor = g.GetNextColorIndex();
            color = aColor;
            if (aOrdi >= 0) ordi = TOrdiLocTypes(aOrdi);
            return aOk;
        });
    }
    ~TPasteDialogStub() { SetPasteCurvesDialog({}); }
    int Calls = 0;
    int32_t NumCurves = 0, NextColor = 0;
    TOrdiLocTypes Offered = olt_Both;
};

TEST(CurvePaste, TwoLeftCurvesIntoAnEmptyGraphThroughTheDialog)
{
    for (TGraphAxisTypes over : {gar_DontCare, gar_zRAxis}) {
        SCOPED_TRACE(int(over));
        TClipSource s;
        s.G.Set_InfoStr(QStringLiteral("Source graph"));
        TTestCurves target;
        TClipCurvesPaste p;
        p.Set_Image(s.Image({s.A, s.B}));
        p.CurveStreamToCDs(target);
        TPasteDialogStub dlg(true);
        int32_t n = 0;
        ASSERT_TRUE(PasteClipCurves(target, true, &p, over, &n));
        EXPECT_EQ(n, 2);
        EXPECT_EQ(dlg.NumCurves, 2);
        EXPECT_EQ(dlg.Offered, over == gar_zRAxis ? olt_Right : olt_Left);
        const auto curves = CurvesOf(target);
        ASSERT_EQ(curves.size(), 2u);
        EXPECT_EQ(curves[0]->Get_ColorIndex(), 4);
        EXPECT_EQ(curves[1]->Get_ColorIndex(), 7);
        EXPECT_EQ(curves[0]->Get_Curvename(), QStringLiteral("C1"));
        EXPECT_EQ(curves[1]->Get_Curvename(), QStringLiteral("C2"));
        EXPECT_EQ(target.Get_InfoStr(), QStringLiteral("Source graph"));
        const TCurveDataListGraph* l =
            over == gar_zRAxis ? target.Get_zRCurveDataList() : target.Get_zLCurveDataList();
        EXPECT_EQ(l->Get_NumCurves(), 2);
        EXPECT_EQ(over == gar_zRAxis ? target.Get_zRBodeType() : target.Get_zLBodeType(), btLevel);
        EXPECT_EQ(p.Get_NumCurves(), 0); // a given paste object is cleared
    }
}

TEST(CurvePaste, RenumbersAfterTheTargetsCurvesAndKeepsItsOrdinate)
{
    TClipSource s;
    TTestCurves target;
    target.Set_zLBodeType(btPhase);
    TCurveDataGraph* own = target.Line(false, {{1, 0}, {2, 0}});
    own->SortingIndex = 8;
    TClipCurvesPaste p;
    p.Set_Image(s.Image({s.A, s.B}));
    p.CurveStreamToCDs(target);
    TPasteDialogStub dlg(true);
    ASSERT_TRUE(PasteClipCurves(target, true, &p, gar_zLAxis));
    const auto curves = CurvesOf(target);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[1]->SortingIndex, 9);
    EXPECT_EQ(curves[2]->SortingIndex, 10);
    EXPECT_EQ(curves[1]->Get_Curvename(), QStringLiteral("C2"));
    EXPECT_EQ(curves[2]->Get_Curvename(), QStringLiteral("C3"));
    EXPECT_EQ(target.Get_zLBodeType(), btPhase); // an ordinate with curves keeps its settings
}

TEST(CurvePaste, OneCurveTakesTheChosenColourAndCancelPastesNothing)
{
    TClipSource s;
    {
        TTestCurves target;
        TClipCurvesPaste p;
        p.Set_Image(s.Image({s.A}));
        p.CurveStreamToCDs(target);
        TPasteDialogStub dlg(true, 9);
        ASSERT_TRUE(PasteClipCurves(target, true, &p, gar_DontCare));
        EXPECT_EQ(dlg.NumCurves, 1);
        EXPECT_EQ(CurvesOf(target).at(0)->Get_ColorIndex(), 9);
    }
    {
        TTestCurves target;
        TClipCurvesPaste p;
        p.Set_Image(s.Image({s.A}));
        p.CurveStreamToCDs(target);
        TPasteDialogStub dlg(false);
        EXPECT_THROW(PasteClipCurves(target, true, &p, gar_DontCare), EAbort);
        EXPECT_TRUE(CurvesOf(target).empty());
        EXPECT_EQ(p.Get_NumCurves(), 0);
    }
}

TEST(CurvePaste, CurvesOfBothOrdinatesGoToTheirOwnWithoutAsking)
{
    TClipSource s;
    TTestCurves target;
    TClipCurvesPaste p;
    p.Set_Image(s.Image({s.A, s.R}));
    p.CurveStreamToCDs(target);
    TPasteDialogStub dlg(true);
    ASSERT_TRUE(PasteClipCurves(target, true, &p, gar_DontCare));
    EXPECT_EQ(dlg.Calls, 0);
    EXPECT_EQ(target.Get_zLCurveDataList()->Get_NumCurves(), 1);
    EXPECT_EQ(target.Get_zRCurveDataList()->Get_NumCurves(), 1);
    EXPECT_EQ(target.Get_zRBodeType(), btPhase);
}

TEST(CurvePaste, CutAndCopyMarks)
{
    TClipSource s;
    struct Case
    {
        const char* Name;
        bool Cut;
        bool OtherProgram;
        bool Marked;
    } cases[] = {
        {"cut in this program moves", true, false, false},
        {"copy in this program", false, false, true},
        {"cut from another program", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QByteArray img = s.Image({s.A}, c.Cut);
        if (c.OtherProgram) {
            // the source identity is the first field of the copy information,
            // the second block after the skip position
            int64_t skip = 0;
            memcpy(&skip, img.constData() + 4 + qstrlen(CurvesClipFormatStr), 8);
            const int64_t at = skip + 2 * (4 + 8);
            const uint32_t other = ClipSourceApplicationID() + 1;
            memcpy(img.data() + at, &other, 4);
        }
        TTestCurves target;
        TClipCurvesPaste p;
        p.Set_Image(img);
        p.CurveStreamToCDs(target);
        EXPECT_EQ(p.MarkAsCopy(), c.Marked);
        ASSERT_TRUE(PasteClipCurves(target, false, &p, gar_DontCare));
        EXPECT_EQ(CurvesOf(target).at(0)->Get_IsCopy(), c.Marked);
    }
}

TEST(CurveClipboard, CopyPutsTheImageAndTheLegendLinesAsText)
{
    TClipSource s;
    TTestLegendLink link(s.G);
    link.Select({s.A, s.B, s.R});
    s.G.Execute_CurvesCopyCut(false);
    QByteArray data;
    ASSERT_EQ(ClipboardGetData(ClipFormatCurves, data), crd_Ok);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("second")));
    EXPECT_EQ(ClipCurvesCopy().Get_NumCurves(), 0); // the curves stay the source's

    // the paste reads the clipboard
    TTestCurves target;
    TCurveEventCounts ev(target);
    target.Execute_Paste(false, QPoint());
    EXPECT_EQ(CurvesOf(target).size(), 3u);
    EXPECT_EQ(ev.Pasted, 1);
    EXPECT_GE(ev.Modified, 1);
}

TEST(CurveClipboard, CopyWithoutSelectionAndEmptyImagesChangeNothing)
{
    TClipSource s;
    TTestLegendLink link(s.G);
    ASSERT_TRUE(ClipboardSetMimeData(QStringLiteral("text/plain"), QByteArray("kept")));
    s.G.Execute_CurvesCopyCut(false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

    TTestCurves target;
    TClipCurvesPaste p;
    p.Set_Image(s.Image({}));
    TCurveEventCounts ev(target);
    p.CurveStreamToCDs(target);
    int32_t n = -1;
    EXPECT_TRUE(PasteClipCurves(target, true, &p, gar_DontCare, &n));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ev.Modified, 0);
    EXPECT_TRUE(CurvesOf(target).empty());
}

TEST(CurveClipboard, ForeignDataUnderTheFormatIsRefused)
{
    TTestCurves target; // the application object first: the clipboard needs it
    ASSERT_TRUE(ClipboardSetData(ClipFormatCurves, QByteArray("not curves at all"), QString()));
    try {
        target.Execute_Paste(false, QPoint());
        FAIL() << "pasted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Incompatible copy/paste operation"));
    }
    EXPECT_TRUE(CurvesOf(target).empty());
}

TEST(CurveClipboard, AnotherOwnerReleasesTheImage)
{
    TClipSource s;
    TTestLegendLink link(s.G);
    link.Select({s.A});
    s.G.Execute_CurvesCopyCut(false);
    ASSERT_TRUE(ClipCurvesCopy().HasImage());
    // another program's write (the in-process clipboard cannot tell owners
    // apart, so any later write counts as one)
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    EXPECT_FALSE(ClipCurvesCopy().HasImage());
}

TEST(CurveClipboard, CopyFromAGraphThatIsNotACurveGraphIsAnInternalError)
{
    TClipCurvesCopy copy;
    TWGraph_Base* none = nullptr;
    EXPECT_THROW(copy.Setup_CopyOperation(none, false), EKTSystem);
}

} // namespace
