// Record blocks of the graph styles: round trips of every record, the
// repairs applied to older blocks, and the legacy layout record.

#include "W_Stream.h"
#include "W_Stream_Utils.h"
#include "XG_Filer.h"
#include "XG_Style_Utils.h"

#include "StreamTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// A grid-style block of an older version: the fields up to that version.
std::unique_ptr<TWStreamer> OldGridStyleBlock(int32_t aVersion, uint32_t aBallon)
{
    // Starting from the initialised defaults keeps the rest of the block valid, so two blocks
    // differ just in the version and the balloon value.
    TStyleGridStyleRec g;
    InitStyleGridStyleRec(g);
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(aVersion);
    // Three grid styles are written as types here; the balloon style follows much further down as
    // a plain number.
    for (TGraphTypes t : {gt_Cartesian, gt_Polar, gt_Contour}) S->WriteType(g.GridStyles[t]);
    S->WriteType(g.SizingType);
    S->WriteZahl(g.AspectRatio);
    S->WriteType(g.GraphFrameType);
    S->WriteInt(g.GraphLineWidth);
    S->WriteType(g.LegendLayout);
    S->WriteType(g.HeaderAlign);
    WriteBkGroundHSLs(*S, g.BkGroundHSLs);
    WriteGridLineHSLs(*S, g.GridLineHSLs);
    WriteGridItemHSLs(*S, g.GridItemHSLs);
    S->WriteType(g.UnitBracketType);
    S->WriteBoolean(g.ShowBodeType);
    S->WriteBoolean(g.LogDynAbsc);
    S->WriteBoolean(g.LogDynOrdi);
    S->WriteType(g.RightOrdi);
    S->WriteBoolean(g.HorizLegendCentered);
    // Written as a raw number and not as an enum, so that a test can store a value the enum does
    // not have, such as 9.
    S->WriteCardinal(aBallon);
    S->WriteBoolean(true);
    S->WriteEnd();
    // Rewinds the stream so that the caller can read the block from its start.
    S->Reset();
    return S;
}

// aBold drives two fields: it includes the bold style and also turns the automatic colour off.
// SubFont(5, false, 0x99) is therefore a plain font with ColorAuto set that still carries the
// colour 0x99.
TStyleGraphFontSubRec SubFont(int32_t aDiff, bool aBold, uint32_t aColor)
{
    TStyleGraphFontSubRec f;
    f.SizeDiff = aDiff;
    if (aBold) f.StyleSet.Include(gfsBold);
    f.Color = aColor;
    f.ColorAuto = !aBold;
    return f;
}

// The style sets are compared through their byte image, which is equal when both sets hold the
// same members.
bool SameSubFont(const TStyleGraphFontSubRec& a, const TStyleGraphFontSubRec& b)
{
    return a.SizeDiff == b.SizeDiff && a.StyleSet.ToByte() == b.StyleSet.ToByte() && a.Color == b.Color &&
           a.ColorAuto == b.ColorAuto;
}

} // namespace

// A few fields of the records are moved off their defaults before writing, so the comparisons do
// not rest on default values alone. The result goes into a second record, which lets a field the
// reader left out show up as a difference.
TEST(XG_Filer_Style, EveryRecordRoundTrips)
{
    TStyleGridStyleRec g, g2;
    InitStyleGridStyleRec(g);
    g.GridStyles[gt_Polar] = gs_InsideTicks;
    g.GridStyleBallon = gsb_Labels;
    g.RightOrdi = gro_Detached_Top;
    g.HorizLegendCentered = true;
    g.AspectRatio = 0.75;
    g.GridLineHSLs[ggl_GraphGrid1].PaintType = gp_Transparent;
    RoundTrip(WriteStyleGridStyleRec, ReadStyleGridStyleRec, g, g2);
    EXPECT_TRUE(SameStyleGridStyleRec(g, g2));

    TStyleLegendsRec l, l2;
    InitStyleLegendsRec(l);
    // The line break belongs to the stored text and has to survive the string encoding.
    l.Ballon.xAxis.LegendStr = QStringLiteral("Azimuth\r\n");
    l.Contour.zAxis.DeciUnits = {4, ut_Level};
    l.Polar.zRAxis.DefRangeActive = true;
    RoundTrip(WriteStyleLegendsRec, ReadStyleLegendsRec, l, l2);
    EXPECT_TRUE(SameStyleLegendsRec(l, l2));

    TStyleDefRangeRec d, d2;
    InitStyleDefRangeRec(d);
    d.Ballon.yAxis.Range = {-90, 90};
    d.Polar.HasPolarType = true;
    d.Polar.PolarType = dpt_SemiLo;
    d.Cartesian.zLAxis.DefRangeSet = {gdr_Min, gdr_PolarRange};
    d.Contour.Iso_yAxis.Mode = ism_center;
    RoundTrip(WriteStyleDefRangeRec, ReadStyleDefRangeRec, d, d2);
    EXPECT_TRUE(SameStyleDefRangeRec(d, d2));
    // The polar flag and the default-range set are checked on their own as well, so the test does
    // not depend on SameStyleDefRangeRec covering them.
    EXPECT_TRUE(d2.Polar.HasPolarType);
    EXPECT_EQ(d2.Cartesian.zLAxis.DefRangeSet.ToByte(), d.Cartesian.zLAxis.DefRangeSet.ToByte());

    // The numbers differ from one another, so two fields exchanged between writer and reader would
    // be noticed.
    TStyleSpacingRec sp{mu_Inch, 0.1, 0.2, 0.3, 0.4, 7, 0.5, 0.6}, sp2;
    RoundTrip(WriteStyleSpacingRec, ReadStyleSpacingRec, sp, sp2);
    EXPECT_TRUE(SameStyleSpacingRec(sp, sp2));

    TStyleGraphFontRec f, f2;
    InitStyleGraphFontRec(f);
    f.Name = QStringLiteral("Arial");
    f.SizeGraphDyn = true;
    f.Fonts[glg_CurveLegends] = SubFont(-2, true, 0x123456);
    RoundTrip(WriteStyleGraphFontRec, ReadStyleGraphFontRec, f, f2);
    EXPECT_TRUE(SameStyleGraphFontRec(f, f2));
    EXPECT_EQ(f2.Name, QStringLiteral("Arial"));

    TStyleCurveRec c, c2;
    InitStyleCurveRec(c);
    c.NumColumns = 3;
    c.SpikeType = cst_Arrow;
    c.HSLs[5].Symbol = cst_star;
    RoundTrip(WriteStyleCurveRec, ReadStyleCurveRec, c, c2);
    EXPECT_TRUE(SameStyleCurveRec(c, c2));

    TStyleRangeLevelRec r{40, 3}, r2;
    RoundTrip(WriteStyleRangeLevelRec, ReadStyleRangeLevelRec, r, r2);
    EXPECT_TRUE(SameStyleRangeLevelRec(r, r2));

    TGraphCopyPicRec p, p2;
    InitCopyPicRec(p);
    p.GraphWidth = 120;
    p.SizingMode = gsm_OuterFrame;
    p.DoItems = {dxp_Marker, dxp_Projection};
    p.CopyFormat = cpf_PNG;
    p.Bmp_PixelFormat = bpf_24bit;
    p.GraphType = gt_Contour; // not stored
    // The two records start with different graph types. If the type were stored, p2 would end up
    // with gt_Contour; keeping gt_Polar shows that the reader leaves the field alone.
    p2.GraphType = gt_Polar;
    RoundTrip(WriteCopyPicRec, ReadCopyPicRec, p, p2);
    EXPECT_EQ(p2.GraphWidth, 120);
    EXPECT_EQ(p2.SizingMode, gsm_OuterFrame);
    EXPECT_EQ(p2.DoItems.ToWord(), p.DoItems.ToWord());
    EXPECT_EQ(p2.CopyFormat, cpf_PNG);
    EXPECT_EQ(p2.Bmp_PixelFormat, bpf_24bit);
    EXPECT_EQ(p2.GraphType, gt_Polar);

    TStyleBallonRec b, b2;
    // Both blocks go into one stream back to back, and the end of the stream must be reached after
    // the second read. A reader that took too few or too many bytes would fail there.
    auto S = TWStreamer::Create_Memory();
    WriteStyleBallonRec(*S, b);
    WritePlaceholderBlock8(*S);
    S->Reset();
    ReadStyleBallonRec(*S, b2);
    ReadPlaceholderBlock8(*S);
    EXPECT_TRUE(S->Eof());
}

// The same stored number means different things by version: 0 is gsb_None in version 6 but
// gsb_GridLabels in version 7. The reader therefore has to look at the block version before it
// turns the number into a style.
TEST(XG_Filer_Style, GridStyleBallonOfVersionSixIsRenumbered)
{
    TStyleGridStyleRec g;
    InitStyleGridStyleRec(g);
    auto S6 = OldGridStyleBlock(6, 0);
    ReadStyleGridStyleRec(*S6, g);
    EXPECT_EQ(g.GridStyleBallon, gsb_None);
    S6 = OldGridStyleBlock(6, 3);
    ReadStyleGridStyleRec(*S6, g);
    EXPECT_EQ(g.GridStyleBallon, gsb_Labels);

    auto S7 = OldGridStyleBlock(7, 0);
    ReadStyleGridStyleRec(*S7, g);
    EXPECT_EQ(g.GridStyleBallon, gsb_GridLabels);

    // a value this program does not know keeps the field
    g.GridStyleBallon = gsb_Grid;
    S7 = OldGridStyleBlock(7, 9);
    ReadStyleGridStyleRec(*S7, g);
    EXPECT_EQ(g.GridStyleBallon, gsb_Grid);
}

TEST(XG_Filer_Style, FontRepairs)
{
    // a size difference of 100 or more reads as 0
    TStyleGraphFontSubRec big = SubFont(120, true, 1), r;
    // 120 lies above the limit and becomes 0, while 99 lies just below it and passes unchanged.
    RoundTrip(WriteStyleGraphFontSubRec, ReadStyleGraphFontSubRec, big, r);
    EXPECT_EQ(r.SizeDiff, 0);
    // The repair concerns the size difference alone; the rest of the sub-record is still taken
    // over.
    EXPECT_TRUE(r.StyleSet.Contains(gfsBold));
    big.SizeDiff = 99;
    RoundTrip(WriteStyleGraphFontSubRec, ReadStyleGraphFontSubRec, big, r);
    EXPECT_EQ(r.SizeDiff, 99);

    // a version-1 font block gives the curve-legend font the legend font
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(1);
    S->WriteString(QStringLiteral("Tahoma"));
    S->WriteInt(9);
    S->WriteBoolean(false);
    S->WriteBoolean(true);
    // Version 1 stores four sub-fonts and has none for the curve legends. The loop index goes into
    // size and colour, so a font can be recognised later: the expected colour 0x12 is 0x10 + 2,
    // the entry of the legend font.
    for (int k = 0; k < 4; ++k) WriteStyleGraphFontSubRec(*S, SubFont(k, k == glg_Legends, 0x10 + k));
    S->WriteEnd();
    S->Reset();
    TStyleGraphFontRec f;
    // Preset to a font that appears nowhere in the block. It must be overwritten, since here the
    // missing field is filled from the legend font and does not keep its old value.
    f.Fonts[glg_CurveLegends] = SubFont(5, false, 0x99);
    ReadStyleGraphFontRec(*S, f);
    EXPECT_EQ(f.Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(f.Size, 9);
    EXPECT_TRUE(f.SizeLegendDyn);
    EXPECT_TRUE(SameSubFont(f.Fonts[glg_CurveLegends], f.Fonts[glg_Legends]));
    EXPECT_EQ(f.Fonts[glg_CurveLegends].Color, 0x12u);
}

// Both reads use the same block, so the differing results hang on the column number already in the
// record: 1 becomes 0, while 2 stays 2. Code that reads such a block has to set the field
// beforehand.
TEST(XG_Filer_Style, CurveBlockOfVersionThreeDropsOneColumn)
{
    TStyleCurveRec c;
    InitStyleCurveRec(c);
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(3);
    S->WriteType(gps_Dash);
    S->WriteType(gps_Dot);
    S->WriteInt(2);
    S->WriteBoolean(true);
    S->WriteType(go_Bars);
    WriteCurveHSLs(*S, c.HSLs);
    S->WriteType(gsd_Spread);
    S->WriteBoolean(true);
    S->WriteType(cbt_Outlined);
    S->WriteType(cst_Bullet);
    S->WriteBoolean(true);
    S->WriteEnd();
    S->Reset();
    c.NumColumns = 1;
    ReadStyleCurveRec(*S, c);
    EXPECT_EQ(c.NumColumns, 0);
    EXPECT_EQ(c.StyleSub, gps_Dot);
    EXPECT_EQ(c.Outline, go_Bars);
    EXPECT_EQ(c.SpikeType, cst_Bullet);
    EXPECT_TRUE(c.BarFromBottom);

    // Rewinds to read the identical bytes a second time.
    S->Reset();
    c.NumColumns = 2; // only a single column is taken back
    ReadStyleCurveRec(*S, c);
    EXPECT_EQ(c.NumColumns, 2);
}

TEST(XG_Filer_Style, FlagSetsWithAnotherCountReadEmpty)
{
    struct Case
    {
        int32_t Count;
        bool Empty;
    };
    // A set is stored as a count followed by that many flags. The reader accepts 11 here; 10 and
    // 12 test the counts next to it and 0 a set without flags.
    for (const Case& k : {Case{11, false}, Case{10, true}, Case{12, true}, Case{0, true}}) {
        auto S = TWStreamer::Create_Memory();
        // Two blocks are opened: the outer one belongs to this test, the inner one is the set's
        // own, which ReadExtPaintSet opens and closes.
        S->WriteBegin(1);
        S->WriteBegin(1);
        S->WriteInt(k.Count);
        for (int32_t i = 0; i < k.Count; ++i) S->WriteBoolean(true);
        S->WriteEnd();
        S->WriteInt(4711); // what follows the set is read as it stands
        S->WriteEnd();
        S->Reset();
        // The set starts with a member in it, so an empty result shows that the reader cleared it
        // and did not just leave it untouched.
        TGraphDoExtPaintSet set{dxp_Annots};
        S->ReadBegin(1);
        ReadExtPaintSet(*S, set);
        EXPECT_EQ(set.IsEmpty(), k.Empty) << k.Count;
        int32_t after = 0;
        S->ReadInt(after);
        S->ReadEnd();
        // Reading 4711 proves that the reader went to the end of the inner block even when it did
        // not accept the count, so the following fields stay in step.
        EXPECT_EQ(after, 4711);
    }
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(1);
    S->WriteInt(5);
    for (int i = 0; i < 5; ++i) S->WriteBoolean(true);
    S->WriteEnd();
    S->Reset();
    // The same rule for the default-range set: five flags do not match its count, and the preset
    // gdr_Min must be gone.
    TGraphDefRangeSet ds{gdr_Min};
    ReadDefRangeSet(*S, ds);
    EXPECT_TRUE(ds.IsEmpty());
}

TEST(XG_Filer_Style, CopyPictureBlockOfVersionOneKeepsSizingMode)
{
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(1);
    S->WriteType(mu_Pixel);
    S->WriteZahl(300);
    S->WriteZahl(200);
    WriteExtPaintSet(*S, TGraphDoExtPaintSet{dxp_DrawLegends});
    S->WriteType(qct_BottomLeft);
    S->WriteType(bpf_8bit);
    // Four filler bytes sit between the pixel format and the copy format. If the reader did not
    // skip them, the copy format checked below would come out wrong.
    S->WriteDummyBytes(4);
    S->WriteType(cpf_BMP);
    S->WriteEnd();
    S->Reset();
    TGraphCopyPicRec p;
    // A version 1 block has no sizing mode, so this preset has to be there after the read.
    p.SizingMode = gsm_OuterFrame;
    ReadCopyPicRec(*S, p);
    EXPECT_EQ(p.SizingMode, gsm_OuterFrame);
    EXPECT_EQ(p.Units, mu_Pixel);
    EXPECT_EQ(p.GraphHeight, 200);
    EXPECT_TRUE(p.DoItems.Contains(dxp_DrawLegends));
    EXPECT_EQ(p.UserIconPos, qct_BottomLeft);
    EXPECT_EQ(p.CopyFormat, cpf_BMP);
}

TEST(XG_Filer_Style, UserIconsCarryTheirFileBytes)
{
    TMemoryStream m1, m2, r1, r2;
    const char png[] = "\x89PNG fake bytes";
    // sizeof counts the terminating zero too, so 16 bytes are stored. The stream is not rewound
    // afterwards, yet the whole content is expected in r1.
    m1.Write(png, sizeof png);
    TGraphUserIconsRec in;
    in.Show = true;
    in.IconPos = qct_BottomRight;
    in.IconFormat1 = uif_Png;
    in.Name1 = QStringLiteral("logo.png");
    // The record just points to these local streams, which must therefore live as long as it is
    // used.
    in.Stream1 = &m1;
    in.Stream2 = &m2;
    TGraphUserIconsRec out;
    out.Stream1 = &r1;
    out.Stream2 = &r2;
    r2.Write("old", 3); // replaced by the stored (empty) icon
    RoundTrip(WriteUserIconsRec, ReadUserIconsRec, in, out);
    EXPECT_TRUE(out.Show);
    EXPECT_EQ(out.IconPos, qct_BottomRight);
    EXPECT_EQ(out.IconFormat1, uif_Png);
    EXPECT_EQ(out.Name1, QStringLiteral("logo.png"));
    // An ASSERT, because the memcmp below would read past the end of a shorter buffer.
    ASSERT_EQ(r1.Size(), static_cast<int64_t>(sizeof png));
    EXPECT_EQ(std::memcmp(r1.Memory(), png, sizeof png), 0);
    EXPECT_EQ(r2.Size(), 0);

    // a record without streams reads over the bytes
    TGraphUserIconsRec bare;
    RoundTrip(WriteUserIconsRec, ReadUserIconsRec, in, bare);
    EXPECT_EQ(bare.Name1, QStringLiteral("logo.png"));

    // a byte count beyond the block is refused before anything is allocated
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(1);
    S->WriteBoolean(true);
    S->WriteBoolean(false);
    S->WriteType(qct_TopLeft);
    S->WriteString(QStringLiteral("x"));
    S->WriteType(uif_Bmp);
    // Claims two billion bytes although the block ends right here. The target has streams
    // attached, so the reader cannot avoid the icon data by skipping it.
    S->WriteInt(2000000000);
    S->WriteEnd();
    S->Reset();
    EXPECT_THROW(ReadUserIconsRec(*S, out), Exception);
}

TEST(XG_Filer_Style, LegacyLayoutRecord)
{
    TStyleOldLayoutRec o, o2;
    InitOldLayoutRec(o);
    o.Enum2 = 7;
    o.Flag1 = true;
    o.DeciY = 5;
    o.LogAbscType = gla_oct_12;
    o.LogOrdiType = glo_LinBinary;
    o.LogDynOrdi = false;
    RoundTrip(WriteOldLayoutRec, ReadOldLayoutRec, o, o2);
    EXPECT_EQ(o2.Enum2, 7u);
    EXPECT_TRUE(o2.Flag1);
    EXPECT_FALSE(o2.Flag2);
    EXPECT_EQ(o2.DeciY, 5);
    // LevelSpan and dB_Oct are not set above, so 50 and 5 are the defaults of the record.
    EXPECT_EQ(o2.LevelSpan, 50);
    EXPECT_EQ(o2.dB_Oct, 5);
    EXPECT_EQ(o2.LogAbscType, gla_oct_12);
    EXPECT_EQ(o2.LogOrdiType, glo_LinBinary);
    EXPECT_FALSE(o2.LogDynOrdi);

    // conversions
    TStyleLegendsRec l;
    InitStyleLegendsRec(l);
    // The old layout has no decimals for balloon graphs, so the conversion must leave this value
    // as it was.
    const int32_t ballonD = l.Ballon.zAxis.DeciUnits.D;
    o.DeciAbsc = 1;
    o.DeciValues = 2;
    // One old number serves several axes: DeciAbsc goes to the abscissa, DeciValues to the value
    // axes such as Contour z and Polar zR, and DeciY to the Contour y axis.
    OldLayoutToLegends(o, l);
    EXPECT_EQ(l.Polar.xAxis.DeciUnits.D, 1);
    EXPECT_EQ(l.Contour.zAxis.DeciUnits.D, 2);
    EXPECT_EQ(l.Polar.zRAxis.DeciUnits.D, 2);
    EXPECT_EQ(l.Contour.yAxis.DeciUnits.D, 5);
    EXPECT_EQ(l.Ballon.zAxis.DeciUnits.D, ballonD);
    TStyleOldLayoutRec back;
    LegendsToOldLayout(l, back);
    EXPECT_EQ(back.DeciAbsc, 1);
    EXPECT_EQ(back.DeciValues, 2);
    EXPECT_EQ(back.DeciY, 5);

    TStyleRangeLevelRec rl;
    // The span is converted at 20 dB per decade, so 60 dB gives 60 / 20 = 3 decades, and the way
    // back gives 60 again.
    o.LevelSpan = 60;
    OldLayoutToRangeLevel(o, rl);
    EXPECT_EQ(rl.FixeddB, 60);
    EXPECT_DOUBLE_EQ(rl.FixedDecades, 3);
    RangeLevelToOldLayout(rl, back);
    EXPECT_DOUBLE_EQ(back.LevelSpan, 60);

    TStyleGridStyleRec g;
    OldLayoutToGridStyle(o, g);
    EXPECT_TRUE(g.LogDynAbsc);
    EXPECT_FALSE(g.LogDynOrdi);
    // Changed after the first conversion, so the value copied back cannot be the one that came
    // from o.
    g.LogDynAbsc = false;
    GridStyleToOldLayout(g, back);
    EXPECT_FALSE(back.LogDynAbsc);

    TStyleOldAxisCompatibilityRec comp;
    OldLayoutToAxisCompatibility(o, comp);
    EXPECT_TRUE(comp.Applicable);
    EXPECT_EQ(comp.dB_Oct, 5);
    EXPECT_EQ(comp.LogAbscType, gla_oct_12);
    EXPECT_EQ(comp.LogOrdiType, glo_LinBinary);
}

TEST(XG_Filer_Style, OlderRangeAndLegendBlocksKeepLaterFields)
{
    // a range block of version 1 holds no set; a legends block of version 2
    // no balloon formats
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(1);
    S->WriteType(btLevel);
    S->WriteType(dat_log);
    S->WriteRange(TMinMaxRec{20, 20000});
    S->WriteDummyBytes(16);
    S->WriteZahl(0);
    WriteGraphStepRec(*S, TGraphStepRec{});
    S->WriteEnd();
    S->Reset();
    TStyleRangeRec r;
    // Unlike a set with a wrong count, which reads as empty, a set that the block version does not
    // have leaves the field as it is.
    r.DefRangeSet = {gdr_Max};
    ReadStyleRangeRec(*S, r);
    EXPECT_EQ(r.BodeType, btLevel);
    EXPECT_EQ(r.AxisType, dat_log);
    EXPECT_EQ(r.Range.max, 20000);
    EXPECT_TRUE(r.DefRangeSet.Contains(gdr_Max));

    TStyleLegendsRec in;
    InitStyleLegendsRec(in);
    auto L = TWStreamer::Create_Memory();
    L->WriteBegin(2);
    // Nine formats are three axes each for Cartesian, Polar and Contour. They are identical, so
    // this checks how many are read and not their order.
    for (int i = 0; i < 9; ++i) WriteGraphLegendFormatRec(*L, in.Cartesian.xAxis);
    L->WriteDummyBytes(1);
    L->WriteEnd();
    L->Reset();
    TStyleLegendsRec out;
    out.Ballon.yAxis.LegendStr = QStringLiteral("kept");
    ReadStyleLegendsRec(*L, out);
    EXPECT_EQ(out.Ballon.yAxis.LegendStr, QStringLiteral("kept"));
    EXPECT_TRUE(SameLegendFormat(out.Contour.zAxis, in.Cartesian.xAxis));
}
