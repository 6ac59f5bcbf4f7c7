// The contour part of the layout style and its colour maps as stream blocks.

#include "XG_Style_Contours.h"

#include "W_Stream.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Channels 0 and 2 of one map and channel 1 of the other are filled, so maps or channels that
// change places on the way through the stream would show up in the comparisons.
TEST(XG_Style_Contours, BlockRoundTripsWithItsMaps)
{
    TStyleContours a;
    a.Init();
    EXPECT_EQ(a.FColors_Extra_Name, QStringLiteral("CCC.ccc"));
    EXPECT_EQ(a.FOutlineHSLs[cou_LevelMarker].PenWidth, 1);
    a.FContourType = con_ColorsOutlines;
    a.FContourOutlineBW = true;
    a.FShowLevelNumbers = true;
    auto map = std::make_unique<TContourColor>();
    map->Set_MapName(QStringLiteral("Warm"));
    map->Set_Channel(0, {{0, 0.2}, {1, 1}});
    map->Set_Channel(2, {{0.5, 0.1}});
    a.FColors_Extra.push_back(std::move(map));
    a.FColorSelected->Set_MapName(QStringLiteral("Cold"));
    a.FColorSelected->Set_Channel(1, {{0, 0}, {0.3, 0.7}, {1, 1}});

    auto S = TWStreamer::Create_Memory();
    a.StreamWriter(*S);
    S->Reset();
    TStyleContours b;
    b.StreamReader(*S);
    // The reader must use up exactly the bytes the writer produced; a field missing on one side
    // would leave a remainder or run past the end.
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(b.FContourType, con_ColorsOutlines);
    EXPECT_TRUE(b.FContourOutlineBW);
    EXPECT_TRUE(b.FShowLevelNumbers);
    ASSERT_EQ(b.FColors_Extra.size(), 1u);
    EXPECT_EQ(b.FColors_Extra[0]->Get_MapName(), QStringLiteral("Warm"));
    EXPECT_EQ(b.FColors_Extra[0]->Get_Channel(0), (TContourColorPoints{{0, 0.2}, {1, 1}}));
    // The test sets no colour count, so 10 is the default of a new map, here after its way through
    // the stream.
    EXPECT_EQ(b.FColors_Extra[0]->Get_NumColors(), 10);
    EXPECT_EQ(b.FColorSelected->Get_MapName(), QStringLiteral("Cold"));
    EXPECT_EQ(b.FColorSelected->Get_Channel(1).size(), 3u);

    TStyleContours c;
    c.Assign(a);
    ASSERT_EQ(c.FColors_Extra.size(), 1u);
    // The lists hold unique pointers, so Assign has to clone the maps; equal addresses would mean
    // two owners of one map.
    EXPECT_NE(c.FColors_Extra[0].get(), a.FColors_Extra[0].get());
    EXPECT_EQ(c.FColorSelected->Get_MapName(), QStringLiteral("Cold"));
}

TEST(XG_Style_Contours, OlderAndDamagedBlocks)
{
    // version 1 holds the black-and-white byte but does not mean it
    TStyleContours src;
    src.Init();
    auto S = TWStreamer::Create_Memory();
    // The block is written by hand in the order the reader expects: type, two booleans, 12 filler
    // bytes, outline pens, file name, number of extra maps, the maps, the map in use. A change of
    // that order in the reader breaks this test.
    S->WriteBegin(1);
    S->WriteType(con_OutlinesOnly);
    S->WriteBoolean(false);
    // Written as true so that the reader has something to ignore: FContourOutlineBW must still
    // come out false for version 1.
    S->WriteBoolean(true);
    S->WriteDummyBytes(12);
    WriteContourOutlineHSLs(*S, src.FOutlineHSLs);
    S->WriteString(QStringLiteral("x.ccc"));
    // With no extra maps the map in use follows the count directly.
    S->WriteInt(0);
    TContourColor().StreamWriter(*S);
    S->WriteEnd();
    S->Reset();
    TStyleContours b;
    b.StreamReader(*S);
    EXPECT_EQ(b.FContourType, con_OutlinesOnly);
    EXPECT_FALSE(b.FContourOutlineBW);

    // a map count beyond the block is refused before maps are made
    auto D = TWStreamer::Create_Memory();
    D->WriteBegin(2);
    D->WriteType(con_None);
    D->WriteBoolean(false);
    D->WriteBoolean(false);
    D->WriteDummyBytes(12);
    WriteContourOutlineHSLs(*D, src.FOutlineHSLs);
    D->WriteString(QString());
    // The block ends right after this count, so no map data can follow it. The reader has to
    // compare the count with the bytes left instead of allocating a hundred million maps.
    D->WriteInt(100000000);
    D->WriteEnd();
    D->Reset();
    // The block carries con_None and an empty name, while b holds con_OutlinesOnly from the read
    // above and this name. Both surviving the exception shows that the reader assigns nothing
    // until the block has proved readable.
    b.FColors_Extra_Name = QStringLiteral("kept.ccc");
    EXPECT_THROW(b.StreamReader(*D), Exception);
    EXPECT_EQ(b.FContourType, con_OutlinesOnly); // a broken block changes nothing
    EXPECT_EQ(b.FColors_Extra_Name, QStringLiteral("kept.ccc"));
}

TEST(XG_Style_Contours, BuiltInMapsAndTheMapsFile)
{
    TStyleContours s;
    // The constructor alone provides the built-in maps and a selection; Init has not run yet.
    ASSERT_EQ(s.FColors_BuildIn.size(), 4u);
    ASSERT_TRUE(s.FColorSelected);
    EXPECT_EQ(s.FColorSelected->Get_MapName(), QStringLiteral("Rainbow (build-in)"));
    EXPECT_FALSE(s.FColorSelected->Get_IsInternal());
    // The selection is a separate object, so editing it cannot alter the built-in map it came
    // from.
    EXPECT_NE(s.FColorSelected.get(), s.FColors_BuildIn[0].get());

    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("CCC.ccc")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The section Broken gives a lone number where a position and a value belong. It is skipped
    // without stopping the load, so Blue is the one map that arrives.
    f.write("[Broken]\nR=1\n[Blue]\nB=0 0, 1 1\n");
    f.close();
    s.FContourOutlineBW = true;
    s.Init(dir.path());
    ASSERT_EQ(s.FColors_Extra.size(), 1u);
    EXPECT_EQ(s.FColors_Extra[0]->Get_MapName(), QStringLiteral("Blue"));
    EXPECT_TRUE(s.FContourOutlineBW); // kept by the reset
    // A directory without a maps file must empty the list; Blue from the earlier Init may not
    // linger.
    QTemporaryDir empty;
    s.Init(empty.path());
    EXPECT_TRUE(s.FColors_Extra.empty());
    EXPECT_EQ(s.FColors_Extra_Name, QStringLiteral("CCC.ccc"));
}

namespace {

// Makes a map with one short channel text and two empty ones; that suffices because the tests tell
// these maps apart by name.
std::unique_ptr<TContourColor> Named(const char* aName)
{
    return std::make_unique<TContourColor>(QString::fromUtf8(aName), QStringLiteral("0 1"), QString(), QString());
}

} // namespace

TEST(XG_Style_Contours, MergeAndComparison)
{
    // target T made from reference O; N is the new ancestor
    TStyleContours O, N, T;
    // The path does not exist, so no maps file is loaded and the extra maps start out empty in all
    // three objects.
    for (TStyleContours* s : {&O, &N, &T}) s->Init(QStringLiteral("/nonexistent"));
    N.FContourType = con_ColorsOutlines;
    N.FShowLevelNumbers = true;
    N.FOutlineHSLs[cou_Outline] = MakeContourOutlineHSL(3, coup_Merge, 10, 20, 30);
    N.FColorSelected = Named("New");
    N.FColors_Extra.push_back(Named("N1"));
    N.FColors_Extra_Name = QStringLiteral("n.ccc");
    // the target changed its level marker pen and its black-and-white flag
    T.FOutlineHSLs[cou_LevelMarker] = MakeContourOutlineHSL(2, coup_Opaque, 1, 2, 3);
    T.FContourOutlineBW = true;
    // Built-in maps are not treated as a choice of the target: although T differs from O here, the
    // merge brings back four.
    T.FColors_BuildIn.clear();

    // A field of T that equals O takes the value of N, and one that differs stays. The outline pen
    // is the same in T and O and becomes 3; the level marker pen is 2 in T against 1 in O and
    // remains 2.
    T.Assign_Compare(N, O, false);
    EXPECT_EQ(T.FContourType, con_ColorsOutlines);
    EXPECT_TRUE(T.FShowLevelNumbers);
    EXPECT_TRUE(T.FContourOutlineBW);
    EXPECT_EQ(T.FOutlineHSLs[cou_Outline].PenWidth, 3);
    EXPECT_EQ(T.FOutlineHSLs[cou_LevelMarker].PenWidth, 2);
    EXPECT_EQ(T.FColorSelected->Get_MapName(), QStringLiteral("New")); // shared Rainbow with O
    EXPECT_NE(T.FColorSelected.get(), N.FColorSelected.get());
    EXPECT_EQ(T.FColors_BuildIn.size(), 4u);
    ASSERT_EQ(T.FColors_Extra.size(), 1u); // the target had none
    EXPECT_EQ(T.FColors_Extra_Name, QStringLiteral("n.ccc"));

    // a selection and a maps file of the target's own stay
    TStyleContours U;
    U.FColorSelected = Named("Own");
    U.FColors_Extra.push_back(Named("U1"));
    U.FColors_Extra_Name = QStringLiteral("u.ccc");
    // O receives a map and file name of its own only now, because the merge into T relied on O and
    // T both having none.
    O.FColors_Extra.push_back(Named("O1"));
    O.FColors_Extra_Name = QStringLiteral("o.ccc");
    U.Assign_Compare(N, O, false);
    EXPECT_EQ(U.FColorSelected->Get_MapName(), QStringLiteral("Own"));
    EXPECT_EQ(U.FColors_Extra_Name, QStringLiteral("u.ccc"));
    EXPECT_EQ(U.FColors_Extra[0]->Get_MapName(), QStringLiteral("U1"));

    struct TCase
    {
        const char* Name;
        std::function<void(TStyleContours&)> Change;
        bool Same;
    };
    // The rows marked true list what the comparison ignores: built-in maps, letter case of the
    // file name, and the breakpoints of the map in use, which counts by its name.
    const TCase cases[] = {
        {"unchanged", [](TStyleContours&) {}, true},
        {"built-in maps", [](TStyleContours& s) { s.FColors_BuildIn.clear(); }, true},
        {"file name case", [](TStyleContours& s) { s.FColors_Extra_Name = QStringLiteral("ccc.CCC"); }, true},
        {"breakpoints of the map in use", [](TStyleContours& s) { s.FColorSelected->Set_Channel(0, {{0, 0.3}}); }, true},
        {"contour type", [](TStyleContours& s) { s.FContourType = con_None; }, false},
        {"level numbers", [](TStyleContours& s) { s.FShowLevelNumbers = true; }, false},
        {"outline pen", [](TStyleContours& s) { s.FOutlineHSLs[cou_Outline].PenWidth = 5; }, false},
        {"map in use", [](TStyleContours& s) { s.FColorSelected = Named("Other"); }, false},
        {"no map in use", [](TStyleContours& s) { s.FColorSelected.reset(); }, false},
        {"extra maps", [](TStyleContours& s) { s.FColors_Extra.push_back(Named("E")); }, false},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        TStyleContours a, b;
        a.Init(QStringLiteral("/nonexistent"));
        b.Init(QStringLiteral("/nonexistent"));
        k.Change(b);
        EXPECT_EQ(a.HasSameValues(b), k.Same);
        // Asked both ways round because the missing map or the longer list could sit on either
        // side.
        EXPECT_EQ(b.HasSameValues(a), k.Same);
    }
}
