// The graph block and its older versions, copies of graphs and of their
// properties and styles, the layout style's own block, modification
// reports, keyboard commands and the requests to the main window.

#include "CurveTestGraph.h"
#include "XG_Filer.h"
#include "XG_GraphStyles.h"

#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "Platform/WinMessages.h"
#include "XG_Style_Contours.h"

#include "TestApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QBuffer>
#include <QImage>
#include <QObject>

#include <limits>

namespace {

/// A graph that counts its dialogs and can paste graph items itself.
class TCommandGraph : public TWGraph_Base
{
public:
    TCommandGraph() { EnsureTestApp(); }
    void Execute_Range(TGraphAxisTypes a) override { Ranges.push_back(a); }
    void Execute_Layout(TGraphAxisTypes a) override { Layouts.push_back(a); }
    void Execute_EditLegends(TGraphLegendItemTypes t) override { Legends.push_back(t); }
    // The result tells Execute_Paste whether the graph has dealt with the paste itself; with false
    // the request goes on to the main window.
    bool Paste_GraphItems(bool, QPoint) override { return PastesItself; }
    std::vector<TGraphAxisTypes> Ranges, Layouts;
    std::vector<TGraphLegendItemTypes> Legends;
    bool PastesItself = false;
};

/// An older graph block: version 0 to 3, with the x axis block of a graph.
std::unique_ptr<TWStreamer> OldGraphBlock(int32_t aVersion, TWGraph_Base& aAxisSource, uint32_t aSizing,
                                          double aAspect, const TGraphStyle_Layout* aStyle)
{
    // Builds the block field by field in the order the reader expects: identifier, sizing, aspect
    // ratio, info text, x axis, then the style if one is given. The caller must pair version and
    // style itself, since the helper writes whatever style it receives without looking at
    // aVersion.
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(aVersion);
    S->WriteID(4711);
    // Below version 2 these four bytes carry no meaning, so aSizing is dropped and the block only
    // keeps its shape.
    if (aVersion >= 2) S->WriteCardinal(aSizing);
    else S->WriteDummyBytes(4);
    S->WriteZahl(aAspect);
    S->WriteString(QStringLiteral("old info"));
    aAxisSource.Get_XAxis()->StreamWriter(*S);
    if (aStyle) aStyle->StreamWriter(*S);
    S->WriteEnd();
    // Rewinds the stream so that the caller's StreamReader starts at the beginning of the block.
    S->Reset();
    return S;
}

} // namespace

TEST(XG_Graph_Stream, OlderBlocksCarryTheStyleSizing)
{
    TWGraph_Base source;
    source.Get_XAxis()->Set_Range({5, 50});

    TWGraph_Base g;
    // Starts from the other sizing type, so that the value checked after reading can only come
    // from the block.
    g.StyleGrid().SizingType = gsz_Window;
    auto S2 = OldGraphBlock(2, source, gsz_AspectRatio, 0.75, nullptr);
    g.StreamReader(*S2, false);
    EXPECT_EQ(g.StyleGrid().SizingType, gsz_AspectRatio);
    EXPECT_EQ(g.StyleGrid().AspectRatio, 0.75);
    EXPECT_EQ(g.Get_InfoStr(), QStringLiteral("old info"));
    EXPECT_EQ(g.Get_XAxis()->Get_Range(), (TMinMaxRec{5, 50}));
    EXPECT_NE(g.Get_ID(), 4711); // a copy keeps its identity

    auto S1 = OldGraphBlock(1, source, gsz_AspectRatio, 0.6, nullptr);
    // With true the graph takes the identifier 4711 from the block, while false above kept its
    // own. The sizing falls back to gsz_Window although g stood on gsz_AspectRatio and the helper
    // was given that value too, because version 1 stores only dummy bytes there. The ratio 0.6 is
    // still read.
    g.StreamReader(*S1, true);
    EXPECT_EQ(g.StyleGrid().SizingType, gsz_Window);
    EXPECT_EQ(g.StyleGrid().AspectRatio, 0.6);
    EXPECT_EQ(g.Get_ID(), 4711);

    // from version 3 on the style block decides; a graph type stays as it was
    TGraphStyle_Layout style;
    style.Init_Base();
    style.FGrid.SizingType = gsz_Window;
    style.FGrid.AspectRatio = 0.3;
    TWGraph_Base p;
    p.Set_Loading(true);
    p.Set_GraphType(gt_Polar);
    // The block's own fields say gsz_AspectRatio and 0.9, the style says gsz_Window and 0.3. The
    // two sets differ in both values, so the checks show which one wins.
    auto S3 = OldGraphBlock(3, source, gsz_AspectRatio, 0.9, &style);
    p.StreamReader(*S3, false);
    EXPECT_EQ(p.StyleGrid().SizingType, gsz_Window);
    EXPECT_EQ(p.StyleGrid().AspectRatio, 0.3);
    EXPECT_EQ(p.Get_GraphType(), gt_Polar);
}

TEST(XG_Graph_Stream, AssignKeepsTheIdentity)
{
    TCurveTestGraph a, b;
    b.AddCurve(b.Left(), {{1, 2}, {3, 4}}, QStringLiteral("c"));
    b.Set_InfoStr(QStringLiteral("b's info"));
    b.Get_LayoutStyle().FCurves.LineWidth = 4;
    const int64_t id = a.Get_ID();
    a.Assign(&b);
    // Everything else comes from b, including the curve on the left axis and the line width, but
    // the receiver can still be found under its old identifier.
    EXPECT_EQ(a.Get_ID(), id);
    EXPECT_EQ(a.Get_InfoStr(), QStringLiteral("b's info"));
    EXPECT_EQ(a.Left().Get_NumCurves(), 1);
    EXPECT_EQ(a.Get_LayoutStyle().FCurves.LineWidth, 4);
}

TEST(XG_Graph_Stream, PropertiesAndStyles)
{
    TWGraph_Base cart, map;
    map.Set_Loading(true);
    map.Set_GraphType(gt_Contour);
    map.Set_Loading(false);
    cart.Get_LayoutStyle().Init_Base();
    cart.Get_LayoutStyle().FLegends.Cartesian.zLAxis.LegendStr = QStringLiteral("Level");
    cart.Get_XAxis()->Set_Range({100, 1000});
    cart.Set_InfoStr(QStringLiteral("props"));
    const int64_t id = map.Get_ID();
    int modified = 0;
    map.FOnSetModified = [&modified](void*) { ++modified; };
    // Graph type and identifier belong to the receiver and stay; info text, axis range and style
    // come over. The hook must fire once for the whole copy, not once for each property.
    map.AssignGraphProperties(&cart);
    EXPECT_EQ(map.Get_GraphType(), gt_Contour);
    EXPECT_EQ(map.Get_ID(), id);
    EXPECT_EQ(map.Get_InfoStr(), QStringLiteral("props"));
    EXPECT_EQ(map.Get_XAxis()->Get_Range(), (TMinMaxRec{100, 1000}));
    // the Cartesian value caption serves the colour map's z axis now
    EXPECT_EQ(map.Get_LayoutStyle().FLegends.Contour.zAxis.LegendStr, QStringLiteral("Level"));
    EXPECT_EQ(modified, 1);

    // the properties block
    auto S = TWStreamer::Create_Memory();
    cart.StreamWriter_GraphProperties(*S);
    S->Reset();
    TWGraph_Base copy;
    copy.StreamReader_GraphProperties(*S);
    EXPECT_EQ(copy.Get_InfoStr(), QStringLiteral("props"));
    EXPECT_EQ(copy.Get_XAxis()->Get_Range(), (TMinMaxRec{100, 1000}));

    // a style assigned without legends leaves the graph's captions
    TGraphStyle_Layout style;
    style.Init_Base();
    style.FLegends.Cartesian.xAxis.LegendStr = QStringLiteral("Style caption");
    style.FCurves.LineWidth = 7;
    cart.Get_LayoutStyle().FLegends.Cartesian.xAxis.LegendStr = QStringLiteral("Own caption");
    int assigned = 0;
    cart.FOnAssignStyleForSibling = [&assigned](void*, TObject*, bool, bool) { ++assigned; };
    // The second argument decides about the captions: with false the line width 7 arrives but "Own
    // caption" stays, with true the caption is replaced as well. Each of the two calls informs the
    // sibling hook, hence the count of 2.
    cart.Assign_Style(style, false, false);
    EXPECT_EQ(cart.Get_LegendStr(gar_xAxis), QStringLiteral("Own caption"));
    EXPECT_EQ(cart.Get_LayoutStyle().FCurves.LineWidth, 7);
    cart.Assign_Style(style, true, false);
    EXPECT_EQ(cart.Get_LegendStr(gar_xAxis), QStringLiteral("Style caption"));
    EXPECT_EQ(assigned, 2);
}

TEST(XG_Graph_Stream, LayoutStyleBlock)
{
    TGraphStyle_Layout a(QStringLiteral("Print"));
    a.Init_Base();
    a.FNodePath = QStringLiteral("Styles/Print");
    a.FGrid.ShowBodeType = false;
    a.FUserIcons.Show = true;
    a.FUserIcons.IconFormat1 = uif_Png;
    a.FUserIcons.Name1 = QStringLiteral("logo.png");
    // A real PNG is encoded in memory, because Setup_UserIcons has to decode the stream below;
    // arbitrary bytes would only test the failure path.
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        icon.save(&buf, "PNG");
    }
    a.FUserIcons.Stream1->Write(png.constData(), png.size());

    // a full copy takes the identity, a preserving one keeps the receiver's
    TGraphStyle_Layout b(QStringLiteral("Screen"));
    const int64_t bid = b.Get_ID();
    // Preserving covers the identifier and the name only: the grid setting and the bytes of the
    // icon stream are copied even so.
    b.Assign(a, true);
    EXPECT_EQ(b.Get_ID(), bid);
    EXPECT_EQ(b.Get_Stylename(), QStringLiteral("Screen"));
    EXPECT_FALSE(b.FGrid.ShowBodeType);
    EXPECT_EQ(b.FUserIcons.Stream1->Size(), png.size());
    b.Assign(a, false);
    EXPECT_EQ(b.Get_ID(), a.Get_ID());
    EXPECT_EQ(b.Get_Stylename(), QStringLiteral("Print"));
    EXPECT_EQ(b.FNodePath, QStringLiteral("Styles/Print"));

    TGraphPicture p1, p2;
    b.Setup_UserIcons(p1, p2);
    EXPECT_TRUE(p1.HasGraphic());
    EXPECT_FALSE(p2.HasGraphic());
    // a broken icon leaves both empty, an unknown format is forgotten
    b.FUserIcons.Stream2->Write("junk", 4);
    // Four bytes of text cannot be decoded as a JPEG. The first icon is still valid, but it is
    // cleared along with the second, so a caller never gets half a pair.
    b.FUserIcons.IconFormat2 = uif_Jpeg;
    b.Setup_UserIcons(p1, p2);
    EXPECT_FALSE(p1.HasGraphic());
    EXPECT_FALSE(p2.HasGraphic());
    // The value 17 lies outside the known formats. It is reset to uif_Unknown in the style itself
    // and the second icon is skipped without counting as a failure, so the first one loads again.
    b.FUserIcons.IconFormat2 = static_cast<TUserIconFormatTypes>(17);
    b.Setup_UserIcons(p1, p2);
    EXPECT_TRUE(p1.HasGraphic());
    EXPECT_EQ(b.FUserIcons.IconFormat2, uif_Unknown);

    // a graph loads its icons from its style
    TWGraph_Base g;
    g.Get_LayoutStyle().Assign(a);
    g.AfterLoad();
    EXPECT_TRUE(g.HasUserIcons());
    g.Get_LayoutStyle().FUserIcons.Show = false;
    // Changing Show in the style does not by itself touch pictures already loaded; the check
    // follows a new Load_UserIcons, which drops them.
    g.Load_UserIcons();
    EXPECT_FALSE(g.HasUserIcons());
}

TEST(XG_Graph_Stream, LayoutBlockOfVersionOneTakesTheLegacyRecord)
{
    TGraphStyle_Layout src;
    src.Init_Base();
    auto S = TWStreamer::Create_Memory();
    // Two blocks follow each other in the stream: the administrative one with identifier and type,
    // then the layout block of version 1. The identifier 99 must turn up in the style that is
    // read.
    S->WriteBegin(2); // administrative block
    S->WriteID(99);
    S->WriteType(gst_Layout);
    S->WriteDummyBytes(4);
    for (int i = 0; i < 5; ++i) S->WriteString(QStringLiteral("old"));
    S->WriteEnd();
    TStyleOldLayoutRec old;
    InitOldLayoutRec(old);
    // These values have no place of their own in the current style, so each is followed to its new
    // home below: 1 to the decimals of the x axis, 4 to those of the polar value axis, 60 to the
    // fixed level span, 6 to the compatibility record.
    old.DeciAbsc = 1;
    old.DeciValues = 4;
    old.LevelSpan = 60;
    old.LogDynOrdi = false;
    old.dB_Oct = 6;
    S->WriteBegin(1);
    // The order of the writes is the format. The legacy record stands second, between grid and
    // spacing, and a record moved or left out would shift everything read after it.
    WriteStyleGridStyleRec(*S, src.FGrid);
    WriteOldLayoutRec(*S, old);
    WriteStyleSpacingRec(*S, src.FSpacing);
    WriteStyleGraphFontRec(*S, src.FFont);
    WriteStyleBallonRec(*S, src.FBallon);
    WriteStyleCurveRec(*S, src.FCurves);
    src.FContours->StreamWriter(*S);
    WriteUserIconsRec(*S, src.FUserIcons);
    S->WriteEnd();
    S->Reset();

    TGraphStyle_Layout s;
    s.Init_Base();
    s.StreamReader(*S);
    EXPECT_EQ(s.FLegends.Cartesian.xAxis.DeciUnits.D, 1);
    EXPECT_EQ(s.FLegends.Polar.zRAxis.DeciUnits.D, 4);
    EXPECT_EQ(s.FRangeLevel.FixeddB, 60);
    EXPECT_FALSE(s.FGrid.LogDynOrdi);
    EXPECT_TRUE(s.FCompatibility.Applicable);
    EXPECT_EQ(s.FCompatibility.dB_Oct, 6);
    EXPECT_EQ(s.Get_ID(), 99);
    // Being at the end proves that the reader consumed both blocks completely, neither stopping
    // early nor skipping a record.
    EXPECT_TRUE(S->Eof());
}

TEST(XG_Graph_Stream, AStyleWithTheLargestIdentifierGetsAFreshOne)
{
    TGraphStyle_Layout src;
    src.Init_Base();
    // No identifier can be greater than this one, so keeping it would leave no room for the styles
    // created later.
    src.FID = std::numeric_limits<int64_t>::max();
    auto S = TWStreamer::Create_Memory();
    src.StreamWriter(*S);
    S->Reset();
    TGraphStyle_Layout s;
    s.Init_Base();
    s.StreamReader(*S);
    EXPECT_TRUE(IsUniqueIDInRange(s.Get_ID()));
    TGraphStyle_Layout later;
    // The replacement also has to fit into the running sequence: a style created afterwards still
    // gets a greater identifier.
    EXPECT_GT(later.Get_ID(), s.Get_ID());
}

TEST(XG_Graph_Stream, ModificationReports)
{
    TWGraph_Base g;
    int n = 0;
    g.FOnSetModified = [&n](void*) { ++n; };
    g.Set_Modified();
    EXPECT_EQ(n, 1);
    g.Set_Loading(true);
    g.Set_Modified();
    // The type really changes here, but during loading neither this setter nor Set_Modified
    // reports, so the count stays at 1.
    g.Set_GraphType(gt_Polar);
    EXPECT_EQ(n, 1);
    g.Set_Loading(false);
    g.Set_GraphType(gt_Cartesian); // the type setter reports, without a layout
    EXPECT_EQ(n, 2);
    // A change of the range reports exactly once, which takes the count from 2 to 3.
    g.Set_xRange({1, 2});
    EXPECT_EQ(n, 3);
}

TEST(XG_Graph_Stream, KeyboardAndPrivateMessages)
{
    TCommandGraph g;
    g.KeyDown(Qt::Key_Return, false, false);
    ASSERT_EQ(g.Ranges.size(), 1u);
    EXPECT_EQ(g.Ranges[0], gar_DontCare);
    // The last argument is the Ctrl state. Only the plain key opens the range dialog, so the list
    // keeps its single entry.
    g.KeyDown(Qt::Key_Return, false, true); // Ctrl+Enter: nothing in this base
    g.KeyDown(Qt::Key_A, false, false);
    EXPECT_EQ(g.Ranges.size(), 1u);
    g.FNoDialogs = true;
    g.KeyDown(Qt::Key_Enter, false, false);
    EXPECT_EQ(g.Ranges.size(), 1u);
    // Dialogs are allowed again, so that the silence after NoKeyBoard has only one possible cause.
    g.FNoDialogs = false;
    g.NoKeyBoard();
    EXPECT_FALSE(g.WantsArrowKeys());
    g.KeyDown(Qt::Key_Enter, false, false);
    EXPECT_EQ(g.Ranges.size(), 1u);

    // The first parameter carries the axis, the second chooses the dialog: 0 for the range, 1 for
    // the layout. Messages still work after NoKeyBoard, which holds back keys only.
    TWinMessageEvent range(WM_GraphRangeLayout, gar_zLAxis, 0);
    EXPECT_TRUE(g.HandleMessage(range));
    EXPECT_EQ(range.Result(), 1);
    TWinMessageEvent layout(WM_GraphRangeLayout, gar_yAxis, 1);
    EXPECT_TRUE(g.HandleMessage(layout));
    TWinMessageEvent legend(WM_GraphEditLegends, glt_zRAxis, 0);
    EXPECT_TRUE(g.HandleMessage(legend));
    // One entry comes from the Return key at the start, the other from the range message.
    ASSERT_EQ(g.Ranges.size(), 2u);
    EXPECT_EQ(g.Ranges[1], gar_zLAxis);
    ASSERT_EQ(g.Layouts.size(), 1u);
    EXPECT_EQ(g.Layouts[0], gar_yAxis);
    ASSERT_EQ(g.Legends.size(), 1u);
    EXPECT_EQ(g.Legends[0], glt_zRAxis);
    // A message the graph does not know is reported as not handled.
    TWinMessageEvent other(0x8000, 0, 0);
    EXPECT_FALSE(g.HandleMessage(other));
}

TEST(XG_Graph_Stream, RequestsToTheMainWindow)
{
    EnsureTestApp();
    QObject mainWindow;
    SetMainWindowObject(&mainWindow);
    TCommandGraph g;
    g.PastesItself = true;
    g.Execute_Paste(false, QPoint());
    // The graph took the paste itself, so nothing may have been posted.
    EXPECT_EQ(PendingMessageCount(&mainWindow, WM_GraphPaste), 0);
    g.PastesItself = false;
    g.Execute_Paste(false, QPoint());
    g.Execute_Import(false, QPoint());
    g.Execute_Export();
    EXPECT_EQ(PendingMessageCount(&mainWindow, WM_GraphPaste), 1);
    EXPECT_EQ(PendingMessageCount(&mainWindow, WM_GraphImport), 1);
    EXPECT_EQ(PendingMessageCount(&mainWindow, WM_GraphExport), 1);
    // The posted messages are still waiting, as no event loop runs in this test; they are taken
    // out so that none is left for the local window object.
    RemovePendingMessage(&mainWindow, WM_GraphPaste);
    RemovePendingMessage(&mainWindow, WM_GraphImport);
    RemovePendingMessage(&mainWindow, WM_GraphExport);
    // mainWindow is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    SetMainWindowObject(nullptr);
    // without a main window nothing is posted and nothing fails
    g.Execute_Export();
}
