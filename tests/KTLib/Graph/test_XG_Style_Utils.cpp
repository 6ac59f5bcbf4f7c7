/*
 * Checks the style records of a graph layout through three families of functions: initialisers,
 * equality tests and merges. A merge gets a source, a base and a target; a target field still
 * equal to the base takes the source value, and a changed one stays. Several merges also take a
 * flag, and without it some fields are copied outright while others are still merged or left
 * alone. Many merge tests judge their result with the equality functions, so a field those ignore
 * goes unnoticed here.
 */
#include "XG_Style_Utils.h"

#include "Platform/Stream.h"

#include <gtest/gtest.h>

namespace {

TEST(XG_Style_Utils, Defaults)
{
    TStyleRangeLevelRec lv;
    InitStyleRangeLevelRec(lv);
    EXPECT_EQ(lv.FixeddB, 50);
    // The two defaults describe the same span: 2.5 decades at 20 dB per decade make 50 dB.
    EXPECT_EQ(lv.FixedDecades, 2.5);

    TStyleGridStyleRec g;
    InitStyleGridStyleRec(g);
    EXPECT_EQ(g.AspectRatio, 0.5);
    EXPECT_EQ(g.SizingType, gsz_AspectRatio);
    EXPECT_EQ(g.GridStyles[gt_Contour], gs_OutsideTicks);
    EXPECT_EQ(g.UnitBracketType, ubt_Round);
    EXPECT_TRUE(g.ShowBodeType);
    EXPECT_EQ(g.BkGroundHSLs[gbk_Sliders].HSL.H, 40);
    EXPECT_EQ(g.BkGroundHSLs[gbk_Contour].HSL.L, 160);
    EXPECT_EQ(g.GridLineHSLs[ggl_GraphGridPhase].PenStyle, gps_Dot);
    EXPECT_EQ(g.GridLineHSLs[ggl_ContourGrid2].PaintType, gp_Merge);
    EXPECT_EQ(g.GridLineHSLs[ggl_BallonLatArc].PenWidth, 1);
    EXPECT_EQ(g.GridItemHSLs[ggi_GraphMarker].HSL.H, 160);
    EXPECT_EQ(g.GridItemHSLs[ggi_BallonDot].HSL.L, 40);

    TStyleGraphFontRec f;
    InitStyleGraphFontRec(f);
    EXPECT_EQ(f.Name, QStringLiteral("Verdana"));
    EXPECT_EQ(f.Size, 8);
    EXPECT_EQ(f.Fonts[glg_Header].SizeDiff, 2);
    EXPECT_EQ(f.Fonts[glg_Numbers].SizeDiff, 0);
    EXPECT_TRUE(f.Fonts[glg_CurveLegends].ColorAuto);

    TStyleLegendsRec l;
    InitStyleLegendsRec(l);
    // Angles sit on the x axis of a polar graph but on the y axis of a balloon, whose x axis
    // carries frequency.
    EXPECT_EQ(l.Polar.xAxis.DeciUnits.U, ut_Degree);
    EXPECT_EQ(l.Ballon.xAxis.DeciUnits.U, ut_Frequency);
    EXPECT_EQ(l.Ballon.yAxis.DeciUnits.U, ut_Degree);
    EXPECT_EQ(l.Contour.zAxis.DeciUnits.U, ut_SCI);
    EXPECT_EQ(l.Cartesian.zRAxis.DeciUnits.D, 3);

    TStyleCurveRec c;
    InitStyleCurveRec(c);
    EXPECT_EQ(c.StyleSub, gps_Dash);
    EXPECT_EQ(c.LineWidth, 1);
    EXPECT_EQ(c.HSLs[4].Symbol, cst_caro);

    TStyleOldLayoutRec o;
    InitOldLayoutRec(o);
    EXPECT_EQ(o.LevelSpan, 50.0);
    EXPECT_EQ(o.dB_Oct, 5.0);
    EXPECT_EQ(o.DeciValues, 3);
    EXPECT_TRUE(o.LogDynOrdi);
}

TEST(XG_Style_Utils, GridStyleEquality)
{
    TStyleGridStyleRec a, b;
    InitStyleGridStyleRec(a);
    EXPECT_TRUE(SameStyleGridStyleRec(a, a));
    b = a;
    // One colour component in one table entry must be enough, so the comparison has to walk the
    // tables down to their parts.
    b.GridLineHSLs[ggl_ContourGrid1].HSL.L = 121;
    EXPECT_FALSE(SameStyleGridStyleRec(a, b));
    b = a;
    b.GridStyles[gt_Ballon] = gs_InsideTicks; // balloon graphs use GridStyleBallon
    EXPECT_TRUE(SameStyleGridStyleRec(a, b));
    // A difference of 1e-7 already counts, so the ratio may not be compared with a generous
    // tolerance. The grid style changed above is still in b but was just shown to be ignored.
    b.AspectRatio = 0.5000001;
    EXPECT_FALSE(SameStyleGridStyleRec(a, b));
}

TEST(XG_Style_Utils, CurveAndFontEquality)
{
    TStyleCurveRec a, b;
    InitStyleCurveRec(a);
    InitStyleCurveRec(b);
    EXPECT_TRUE(SameStyleCurveRec(a, b));
    // Entry 11 lies far down the table, where a loop that ends too early would miss it.
    b.HSLs[11].HSL.H = 61;
    EXPECT_FALSE(SameStyleCurveRec(a, b));

    TStyleGraphFontRec f, g;
    InitStyleGraphFontRec(f);
    g = f;
    // Font names are compared without regard to case, unlike the legend texts further down.
    g.Name = QStringLiteral("VERDANA");
    EXPECT_TRUE(SameStyleGraphFontRec(f, g));
    g.Fonts[glg_Marker].StyleSet.Include(gfsItalic);
    EXPECT_FALSE(SameStyleGraphFontRec(f, g));

    TGraphLegendFormatRec x = InitLegendFormat(ut_SCI), y = x;
    x.LegendStr = QStringLiteral("Level");
    y.LegendStr = QStringLiteral("level");
    EXPECT_FALSE(SameLegendFormat(x, y)); // legend texts compare with case
}

TEST(XG_Style_Utils, DefRangeEqualityIgnoresHasPolarTypeAndCopyKeepsIt)
{
    TStyleDefRangeRec a, b;
    InitStyleDefRangeRec(a);
    b = a;
    b.Polar.HasPolarType = true;
    EXPECT_TRUE(SameStyleDefRangeRec(a, b));
    // HasPolarType is still true in b, but the check above passed with it, so the difference found
    // now comes from PolarType alone.
    b.Polar.PolarType = dpt_SemiHi;
    EXPECT_FALSE(SameStyleDefRangeRec(a, b));
    b = a;
    b.Contour.Iso_yAxis.yLog_xLin = 2;
    EXPECT_FALSE(SameStyleDefRangeRec(a, b));

    TStyleDefRangeRec src;
    InitStyleDefRangeRec(src);
    src.Ballon.zAxis.Range = MakeRange(-40, 0);
    // The source says true and the target false; the copy must bring the balloon range across and
    // leave this flag of the target alone.
    src.Polar.HasPolarType = true;
    TStyleDefRangeRec dst;
    InitStyleDefRangeRec(dst);
    CopyStyleDefRangeRec(src, dst);
    EXPECT_EQ(dst.Ballon.zAxis.Range, MakeRange(-40, 0));
    EXPECT_FALSE(dst.Polar.HasPolarType);
}

/// A source that differs from the defaults in every merged field.
TStyleGridStyleRec ChangedGridStyle()
{
    TStyleGridStyleRec s;
    // Fields not set below stay equal to the defaults used as base. When a field joins the merge
    // it needs a changed value here too, or the merge tests cannot tell copying it from forgetting
    // it. The gt_Ballon entry is left out because the equality test skips it.
    InitStyleGridStyleRec(s);
    s.GridStyles[gt_Cartesian] = gs_Inside;
    s.GridStyles[gt_Polar] = gs_InsideTicks;
    s.GridStyles[gt_Contour] = gs_Inside;
    s.GridStyleBallon = gsb_None;
    s.ShowCoordAxisBallon = false;
    s.LogDynAbsc = false;
    s.LogDynOrdi = false;
    s.RightOrdi = gro_Detached_Top;
    s.SizingType = gsz_Window;
    s.AspectRatio = 0.75;
    s.LegendLayout = gll_Vert;
    s.HeaderAlign = ghat_Center;
    s.UnitBracketType = ubt_Rect;
    s.ShowBodeType = false;
    s.HorizLegendCentered = true;
    s.GraphLineWidth = 3;
    s.GraphFrameType = gft_Bump;
    s.BkGroundHSLs[gbk_Handles].HSL.H = 7;
    s.GridLineHSLs[ggl_GraphGrid0].PenWidth = 2;
    s.GridItemHSLs[ggi_FrameRect].HSL.S = 9;
    return s;
}

TEST(XG_Style_Utils, GridStyleMergeWithTargetEqualBaseCopiesTheSource)
{
    const TStyleGridStyleRec src = ChangedGridStyle();
    // With a target equal to the base, merging and plain copying must end in the same record, so
    // the flag may make no difference.
    for (bool flag : {true, false}) {
        TStyleGridStyleRec base, target;
        InitStyleGridStyleRec(base);
        target = base;
        AssignCompareStyleGridStyleRec(src, base, flag, target);
        EXPECT_TRUE(SameStyleGridStyleRec(target, src)) << flag;
    }
    // the base object itself as target
    TStyleGridStyleRec same;
    InitStyleGridStyleRec(same);
    // Base and target are one object, so the base changes while the merge runs. A field's base
    // value has to be compared before that field is written, otherwise later decisions would rest
    // on new values.
    AssignCompareStyleGridStyleRec(src, same, true, same);
    EXPECT_TRUE(SameStyleGridStyleRec(same, src));
}

TEST(XG_Style_Utils, GridStyleMergeKeepsWhatTheTargetChanged)
{
    const TStyleGridStyleRec src = ChangedGridStyle();
    TStyleGridStyleRec base, target;
    InitStyleGridStyleRec(base);
    target = base;
    // Three different values meet here: the base has 0.5, the source 0.75 and the target 0.3. The
    // target's own must win.
    target.AspectRatio = 0.3;
    target.GraphLineWidth = 2;
    target.GridLineHSLs[ggl_GraphGrid1].HSL.L = 10;

    // The merge writes into its last argument, so it works on a copy and leaves target unmerged
    // for the run without the flag.
    TStyleGridStyleRec merged = target;
    AssignCompareStyleGridStyleRec(src, base, true, merged);
    EXPECT_EQ(merged.AspectRatio, 0.3);
    EXPECT_EQ(merged.GraphLineWidth, 2);
    EXPECT_EQ(merged.GridLineHSLs[ggl_GraphGrid1].HSL.L, 10);
    // Built from the source plus the three values of the target, so the comparison also proves
    // that the remaining compared fields came from the source.
    TStyleGridStyleRec expected = src;
    expected.AspectRatio = 0.3;
    expected.GraphLineWidth = 2;
    expected.GridLineHSLs[ggl_GraphGrid1].HSL.L = 10;
    EXPECT_TRUE(SameStyleGridStyleRec(merged, expected));

    // without the flag the line width and the colours are copied, the ratio still merged
    TStyleGridStyleRec copied = target;
    AssignCompareStyleGridStyleRec(src, base, false, copied);
    EXPECT_EQ(copied.AspectRatio, 0.3);
    EXPECT_EQ(copied.GraphLineWidth, 3);
    EXPECT_EQ(copied.GridLineHSLs[ggl_GraphGrid1].HSL.L, src.GridLineHSLs[ggl_GraphGrid1].HSL.L);
}

TEST(XG_Style_Utils, FontMerge)
{
    TStyleGraphFontRec base, target, src;
    InitStyleGraphFontRec(base);
    target = base;
    src = base;
    // An empty source name must not blank the target's font; the result is Verdana.
    src.Name.clear();
    src.Size = 10;
    src.Fonts[glg_Legends].Color = 0x0000FF;
    AssignCompareStyleGraphFontRec(src, base, true, target);
    EXPECT_EQ(target.Name, QStringLiteral("Verdana"));
    EXPECT_EQ(target.Size, 10);
    EXPECT_EQ(target.Fonts[glg_Legends].Color, 0x0000FFu);

    TStyleGraphFontRec plain;
    plain.Name = QStringLiteral("Arial");
    // Without the flag Arial is overwritten although it differs from the base, and the empty
    // source name again turns into Verdana.
    AssignCompareStyleGraphFontRec(src, base, false, plain);
    EXPECT_EQ(plain.Name, QStringLiteral("Verdana"));

    // a target that chose its own font keeps it
    TStyleGraphFontRec own = base;
    own.Name = QStringLiteral("Arial");
    // Source, base and target now name three different fonts, so the merge has to recognise Arial
    // as the target's choice.
    src.Name = QStringLiteral("Tahoma");
    AssignCompareStyleGraphFontRec(src, base, true, own);
    EXPECT_EQ(own.Name, QStringLiteral("Arial"));
}

TEST(XG_Style_Utils, CurveMerge)
{
    TStyleCurveRec base, src, target;
    InitStyleCurveRec(base);
    src = base;
    src.HaveSymbols = true;
    src.LineWidth = 2;
    src.NumColumns = 3;
    src.HSLs[0].HSL.H = 99;

    target = base;
    target.LineWidth = 4;
    AssignCompareStyleCurveRec(src, base, true, target);
    EXPECT_TRUE(target.HaveSymbols);
    EXPECT_EQ(target.LineWidth, 4);
    EXPECT_EQ(target.NumColumns, 3);
    EXPECT_EQ(target.HSLs[0].HSL.H, 99);

    // Starts afresh from the base, because the previous merge has already changed target.
    target = base;
    target.LineWidth = 4;
    target.NumColumns = 5;
    AssignCompareStyleCurveRec(src, base, false, target);
    EXPECT_EQ(target.LineWidth, 2);
    EXPECT_EQ(target.NumColumns, 5); // left as it is without the flag
}

TEST(XG_Style_Utils, SpacingAndLegendsMerge)
{
    TStyleSpacingRec base, src, target;
    InitStyleSpacingRec(base);
    src = base;
    src.Spacer = 2;
    src.Bottom = 5;
    target = base;
    target.Spacer = 1;
    AssignCompareStyleSpacingRec(src, base, true, target);
    EXPECT_EQ(target.Spacer, 1);
    EXPECT_EQ(target.Bottom, 5);
    // Runs on the result of the merge above, where Spacer was kept at 1; without the flag it is
    // overwritten with 2.
    AssignCompareStyleSpacingRec(src, base, false, target);
    EXPECT_TRUE(SameStyleSpacingRec(target, src));

    TStyleLegendsRec lb, ls, lt;
    InitStyleLegendsRec(lb);
    ls = lb;
    ls.Contour.yAxis.LegendStr = QStringLiteral("Height");
    ls.Contour.yAxis.DeciUnits.D = 1;
    lt = lb;
    // The legend merge decides by single fields even without the flag: the text equals the base
    // and becomes Height, while the 2 chosen here holds against the source's 1.
    lt.Contour.yAxis.DeciUnits.D = 2;
    AssignCompareStyleLegendsRec(ls, lb, false, lt);
    EXPECT_EQ(lt.Contour.yAxis.LegendStr, QStringLiteral("Height"));
    EXPECT_EQ(lt.Contour.yAxis.DeciUnits.D, 2);
}

TEST(XG_Style_Utils, UserIcons)
{
    TMemoryStream s1, s2, t1, t2;
    s1.LoadFromBytes(QByteArray("PNGDATA"));
    t1.LoadFromBytes(QByteArray("OLD"));
    t2.LoadFromBytes(QByteArray("OWN ICON 2"));

    // The records point to streams that belong to the test. These are declared first and so are
    // destroyed after the records.
    TGraphUserIconsRec src, base, target;
    src.Stream1 = &s1;
    src.Stream2 = &s2;
    src.IconFormat1 = uif_Png;
    src.Name1 = QStringLiteral("logo.png");
    src.Show = true;
    // The base has no stream at all here, so the merge has to cope with a null pointer.
    base.Stream1 = nullptr;
    target.Stream1 = &t1;
    target.Stream2 = &t2;
    target.IconFormat2 = uif_Jpeg;
    target.Name2 = QStringLiteral("mine.jpg");
    ASSERT_TRUE(HasUserIcon(target, 2));

    // Icon data is written into the target's own streams, which is why t1 and t2 can be inspected
    // afterwards. The icons follow the source even where the target differs from the base: its own
    // second icon is emptied.
    AssignCompareUserIconsRec(src, base, true, target);
    EXPECT_TRUE(target.Show);
    EXPECT_EQ(t1.Bytes(), QByteArray("PNGDATA"));
    EXPECT_EQ(target.IconFormat1, uif_Png);
    EXPECT_EQ(target.Name1, QStringLiteral("logo.png"));
    EXPECT_EQ(t2.Size(), 0);       // the source has no icon 2
    EXPECT_TRUE(target.Name2.isEmpty());
    EXPECT_EQ(target.IconFormat2, uif_Jpeg); // the format stays
    EXPECT_FALSE(HasUserIcon(target, 2));
    // The leftover Jpeg format does not count, since neither record has a second icon.
    EXPECT_TRUE(SameUserIconsRec(src, target));

    target.Name1 = QStringLiteral("LOGO.PNG");
    EXPECT_TRUE(SameUserIconsRec(src, target));
    target.IconPos = qct_BottomRight;
    EXPECT_FALSE(SameUserIconsRec(src, target));
}

TEST(XG_Style_Utils, ExtPaintSetMergeLeavesTheOtherBits)
{
    // The source bits show three outcomes. ProcWin and CurveNames are absent from base and target,
    // so they are added; ShowHeader is in both but not in the source, so it goes; Marker stays out
    // because it is not among the merged bits.
    const TGraphDoExtPaintSet src{dxp_ProcWin, dxp_CurveNames, dxp_Marker};
    const TGraphDoExtPaintSet base{dxp_ShowHeader};
    TGraphDoExtPaintSet target{dxp_ShowHeader, dxp_Annots, dxp_DrawLegends};
    AssignCompareExtPaintSet(src, base, target);
    EXPECT_TRUE(target.Contains(dxp_ProcWin));
    EXPECT_TRUE(target.Contains(dxp_CurveNames));
    EXPECT_FALSE(target.Contains(dxp_ShowHeader));
    EXPECT_TRUE(target.Contains(dxp_DrawLegends)); // changed away from the base: kept
    EXPECT_TRUE(target.Contains(dxp_Annots));
    EXPECT_FALSE(target.Contains(dxp_Marker));

    // No initialiser is called, so base and target agree through the default values of their
    // members.
    TGraphCopyPicRec ps, pb, pt;
    ps.Units = mu_Inch;
    ps.GraphWidth = 4;
    ps.UserIconPos = qct_BottomLeft;
    pt.GraphHeight = 7;
    AssignCompareCopyPicRec(ps, pb, true, pt);
    EXPECT_EQ(pt.Units, mu_Inch);
    EXPECT_EQ(pt.GraphWidth, 4);
    EXPECT_EQ(pt.GraphHeight, 7);
    // The source asked for the bottom left, but this field takes no part in the merge.
    EXPECT_EQ(pt.UserIconPos, qct_TopLeft);
}

} // namespace
