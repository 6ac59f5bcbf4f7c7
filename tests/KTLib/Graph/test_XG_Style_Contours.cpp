// The contour part of the layout style and its colour maps as stream blocks.

#include "XG_Style_Contours.h"

#include "W_Stream.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(b.FContourType, con_ColorsOutlines);
    EXPECT_TRUE(b.FContourOutlineBW);
    EXPECT_TRUE(b.FShowLevelNumbers);
    ASSERT_EQ(b.FColors_Extra.size(), 1u);
    EXPECT_EQ(b.FColors_Extra[0]->Get_MapName(), QStringLiteral("Warm"));
    EXPECT_EQ(b.FColors_Extra[0]->Get_Channel(0), (TContourColorPoints{{0, 0.2}, {1, 1}}));
    EXPECT_EQ(b.FColors_Extra[0]->Get_NumColors(), 10);
    EXPECT_EQ(b.FColorSelected->Get_MapName(), QStringLiteral("Cold"));
    EXPECT_EQ(b.FColorSelected->Get_Channel(1).size(), 3u);

    TStyleContours c;
    c.Assign(a);
    ASSERT_EQ(c.FColors_Extra.size(), 1u);
    EXPECT_NE(c.FColors_Extra[0].get(), a.FColors_Extra[0].get());
    EXPECT_EQ(c.FColorSelected->Get_MapName(), QStringLiteral("Cold"));
}

TEST(XG_Style_Contours, OlderAndDamagedBlocks)
{
    // version 1 holds the black-and-white byte but does not mean it
    TStyleContours src;
    src.Init();
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(1);
    S->WriteType(con_OutlinesOnly);
    S->WriteBoolean(false);
    S->WriteBoolean(true);
    S->WriteDummyBytes(12);
    WriteContourOutlineHSLs(*S, src.FOutlineHSLs);
    S->WriteString(QStringLiteral("x.ccc"));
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
    D->WriteInt(100000000);
    D->WriteEnd();
    D->Reset();
    EXPECT_THROW(b.StreamReader(*D), Exception);
}
