// The report blocks of the printed system reports and the choices of
// "Create a New System", without a window.

#include "KP_Print_Utils.h"
#include "KP_Speaker_NewLyn.h"

#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"

#include "XG_CurveDataGraph.h"
#include "XG_Graph_Curves.h"

#include "DrawTestSystem.h"
#include "TestApp.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(PrintUtils, StripLabelStr)
{
    // In the first case the ampersand turns into a blank, and the colon and the first double slash
    // vanish, leaving two blanks before the c. The second double slash stays. Blanks at both ends
    // are trimmed.
    const std::pair<const char*, const char*> cases[] = {
        {"a&b: //c//d", "a b  c//d"}, {"  &Main:  ", "Main"}, {"no change", "no change"}, {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(StripLabelStr(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(PrintUtils, ReportBlockEndsBelowItsLongerSide)
{
    // Qt needs its application object before text can be drawn, even on an image.
    EnsureTestApp();
    TKPSystemLynArray_Classic sys(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys.Set_NameStr(QStringLiteral("Main L"));
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    const int32_t LH = 20;
    QStringList setups;
    // The number of setups depends on the product, so the expected height is computed from the
    // list and not written as a constant.
    sys.Get_SetupsForPrinting(setups);
    TIntRect r{40, 100, 760, 500};
    // The rectangle goes in and comes out: its bottom of 500 is replaced by the end of the blocks
    // plus two free lines. Three setups, for example, would give 100 + 10 * 20 + 40 = 340.
    Draw_ReportBlocks(sys, p, LH, r);
    // the right block: heading, four values, an empty line, "SETUPS", one line per setup
    EXPECT_EQ(r.Bottom, 100 + (7 + int32_t(setups.size())) * LH + 2 * LH);
    EXPECT_EQ(SystemReportTitleStr(sys), QStringLiteral("%1:    Main L").arg(StripLabelStr(
                                             sys.Get_Prototype_Base()->Get_NameStr())));
}

TEST(PrintUtils, FitPrintRectAndShades)
{
    const TIntRect page{100, 0, 500, 1000};
    // Below 200 there are 800 pixels of height. At a width to height ratio of 0.25 the picture is
    // 200 wide and is centred in the page's 400, from 200 to 400.
    EXPECT_EQ(FitPrintRect(page, 200, 0.25), (TIntRect{200, 200, 400, 1000}));   // as high as there is room
    // At a ratio of 10 the width is the limit: 400 wide gives a height of 40.
    EXPECT_EQ(FitPrintRect(page, 200, 10), (TIntRect{100, 200, 500, 240}));      // a wide picture: full width

    EnsureTestApp();
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    struct TShade { int32_t Shade; QColor Text, Back; bool Bold, Alarm; };
    // Only 100 and -100 return true. A shade without a style of its own, such as 7, is drawn like
    // 0, in plain black on white.
    const TShade cases[] = {{0, Qt::black, Qt::white, false, false},
                            {3, QColor(0xC0, 0xC0, 0xC0), Qt::white, false, false},
                            {-50, Qt::white, QColor(0x80, 0x80, 0x80), true, false},
                            {100, Qt::white, Qt::black, true, true},
                            {-100, Qt::white, Qt::black, true, true},
                            {7, Qt::black, Qt::white, false, false}};
    // All cases share one painter, so each call must set pen, background and weight anew. The 7
    // after -100 would fail if the bold font or the black background were left over.
    for (const TShade& c : cases) {
        EXPECT_EQ(SetPrintTextShade(p, c.Shade), c.Alarm) << c.Shade;
        EXPECT_EQ(p.pen().color(), c.Text) << c.Shade;
        EXPECT_EQ(p.background().color(), c.Back) << c.Shade;
        EXPECT_EQ(p.font().bold(), c.Bold) << c.Shade;
    }
}

TEST(NewLynChoice, ButtonsAndKindsOfASet)
{
    struct TCase
    {
        const char* Name;
        std::initializer_list<TLynCreateNewTypes> Set;
        std::vector<std::pair<TKPNewLynButtons, TLynCreateNewTypes>> Shown;   // every visible button and its kind
    };
    // Two kinds can claim one button: in "cluster and array" the cluster takes the flown vertical
    // one. The cardio button appears in the "cardio" set but not in "subs", although both sets
    // contain hcn_CardioSub.
    const TCase cases[] = {
        {"array", {hcn_ArrayFlownVert, hcn_ArrayFlownHoriz, hcn_ArrayStacked},
         {{nlb_StackedVert, hcn_ArrayStacked}, {nlb_FlownVert, hcn_ArrayFlownVert}, {nlb_FlownHoriz, hcn_ArrayFlownHoriz}}},
        {"cluster and array", {hcn_ClusterFlownVert, hcn_ArrayFlownVert},
         {{nlb_FlownVert, hcn_ClusterFlownVert}}},
        {"sub clusters", {hcn_ClusterFlownVertSubs, hcn_ClusterStackedSubs},
         {{nlb_StackedVert, hcn_ClusterStackedSubs}, {nlb_FlownVert, hcn_ClusterFlownVertSubs}}},
        {"subs", {hcn_ArrayFlownVertSubs, hcn_ArrayStackedSubs, hcn_ArrayStackedHorizSubs, hcn_CardioSub, hcn_SingleUnit},
         {{nlb_SingleUnit, hcn_SingleUnit}, {nlb_StackedVert, hcn_ArrayStackedSubs},
          {nlb_FlownVert, hcn_ArrayFlownVertSubs}, {nlb_StackedHoriz, hcn_ArrayStackedHorizSubs}}},
        {"combination", {hcn_CombiFlown, hcn_CombiStacked},
         {{nlb_StackedVert, hcn_CombiStacked}, {nlb_FlownVert, hcn_CombiFlown}}},
        {"cardio", {hcn_CardioSub, hcn_SingleUnit}, {{nlb_SingleUnit, hcn_SingleUnit}, {nlb_CardioSub, hcn_CardioSub}}},
    };
    for (const TCase& c : cases) {
        const TKPNewLynChoice choice{TLynCreateNewSet(c.Set)};
        std::vector<std::pair<TKPNewLynButtons, TLynCreateNewTypes>> shown;
        // Going through all buttons in their numeric order also catches one that is visible but
        // should not be, and it fixes the order of the expected lists.
        for (int32_t i = 0; i < NewLynButtonCount; ++i) {
            const auto b = static_cast<TKPNewLynButtons>(i);
            if (choice.IsVisible(b)) shown.emplace_back(b, choice.KindOf(b));
        }
        EXPECT_EQ(shown, c.Shown) << c.Name;
    }
    // The same two buttons carry other captions for combinations; the ampersand marks the shortcut
    // key.
    const TKPNewLynChoice combi{TLynCreateNewSet{hcn_CombiFlown, hcn_CombiStacked}};
    EXPECT_EQ(combi.Get_Caption(nlb_FlownVert), QStringLiteral("&Flown combination"));
    EXPECT_EQ(combi.Get_Caption(nlb_StackedVert), QStringLiteral("&Stacked combination"));
}

TEST(PrintUtils, CurveLegendsFillAColumnTopToBottomBeforeTheNext)
{
    EnsureTestApp();
    TWGraph_Curves graph;
    // The graph has no owner here, so it gets an empty handler before the first curve is added.
    graph.FOnSetModified = [](void*) {};
    for (int i = 0; i < 5; ++i) {
        TCurveDataGraph* c = graph.AddLeftCurve(2, false, QStringLiteral("C%1").arg(i), false);
        c->Point_Add(100, 1, 0);
        c->Point_Add(1000, 2, 0);
    }
    QImage page(620, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    const int32_t LH = 30;
    // Two rows for five curves need three columns, and 600 / 3 = 200 pixels for each.
    const TIntRect R{10, 20, 610, 20 + 2 * LH};   // two rows: three columns of 200 pixels for five curves
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&page);
        PrintCurveLegends(R, LH, p, graph);
    }
    // Tells whether a legend cell holds any pixel that is not white. It looks at 190 of the 200
    // pixels of width, keeping clear of the next column, and stops at the bottom of the page.
    auto inked = [&](int aColumn, int aRow) {
        const int x = R.Left + aColumn * 200, y = R.Top + aRow * LH;
        for (int yy = y; yy < y + LH && yy < page.height(); ++yy)
            for (int xx = x; xx < x + 190; ++xx)
                if (page.pixel(xx, yy) != qRgb(255, 255, 255)) return true;
        return false;
    };
    // a row may start on the bottom edge: the first column takes three
    const bool expected[3][3] = {{true, true, true}, {true, true, false}, {false, false, false}};
    // Rows start at 20, 50 and 80, and 80 is exactly the bottom edge, so it still counts. The
    // first column therefore holds C0 to C2, the second C3 and C4, and the third stays empty.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) EXPECT_EQ(inked(col, row), expected[col][row]) << col << "," << row;
}
