/*
 * Gives the records of a graph style their defaults, equality tests, copies and three-way merges,
 * and converts some of them to and from an older layout record. In a merge, a value that the
 * target still shares with the base takes the source's value, while a changed one stays; for some
 * fields a flag turns the merge into a plain copy. Work on legends, ranges and iso grids goes
 * through helpers that list the members of a record in a fixed order, so that loops can pair them
 * by index. The functions keep no state of their own, and a new field has to be added to the
 * default, the comparison and the merge alike.
 */
#include "XG_Style_Utils.h"

#include "Platform/Stream.h"

namespace {

/// A field that is merged with the flag and copied from the source without.
template <typename T>
void MergeOrCopy(const T& aSource, const T& aBase, bool aMerge, T& aTarget)
{
    // Without the flag the base plays no part, and the target is overwritten even if it had been
    // changed.
    if (aMerge)
        MergeField(aSource, aBase, aTarget);
    else
        aTarget = aSource;
}

/// The same for records compared by their own equality test.
template <typename T, typename Same>
void MergeOrCopyBy(const T& aSource, const T& aBase, bool aMerge, T& aTarget, Same same)
{
    // The record is replaced or kept as a whole. If the base has hue 0, the target 40 and the
    // source 80, the target keeps its 40 and all its other components; with hue 0 and the rest
    // equal too, it becomes the source's record.
    if (!aMerge || same(aTarget, aBase)) aTarget = aSource;
}

// Compares element by element and stops at the first difference. Both arguments have the same type
// and b is indexed up to the size of a, so the two need the same length; empty arrays count as
// equal.
template <typename Arr, typename Same>
bool SameArr(const Arr& a, const Arr& b, Same same)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

// Every element is decided on its own, so one changed colour does not hold back new values for the
// others.
template <typename Arr, typename Same>
void MergeOrCopyArr(const Arr& aSource, const Arr& aBase, bool aMerge, Arr& aTarget, Same same)
{
    for (size_t i = 0; i < aTarget.size(); ++i) MergeOrCopyBy(aSource[i], aBase[i], aMerge, aTarget[i], same);
}

// Used for font names, in the comparison as well as in the merge, so that both agree on what an
// unchanged name is.
bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------- defaults

void InitStyleGridStyleRec(TStyleGridStyleRec& R)
{
    // The reset comes first, so that a field without a line below has its default value instead of
    // what the caller's record held before.
    R = TStyleGridStyleRec{};
    R.GridStyles[gt_Cartesian] = gs_Outside;
    R.GridStyles[gt_Polar] = gs_Outside;
    R.GridStyles[gt_Contour] = gs_OutsideTicks;
    R.GridStyleBallon = gsb_GridLabels;
    R.ShowCoordAxisBallon = true;
    R.LogDynAbsc = true;
    R.LogDynOrdi = true;
    R.RightOrdi = gro_Coupled;
    R.SizingType = gsz_AspectRatio;
    // The proportion that goes with the sizing type chosen in the line above.
    R.AspectRatio = 0.5;
    R.LegendLayout = gll_Horiz;
    R.HeaderAlign = ghat_LeftAligned;
    R.UnitBracketType = ubt_Round;
    R.ShowBodeType = true;
    R.HorizLegendCentered = false;
    R.GraphLineWidth = 1;
    R.GraphFrameType = gft_Line;

    R.BkGroundHSLs[gbk_BkGround] = MakeBkGroundHSL(bp_Transparent, 0, 0, 120);
    R.BkGroundHSLs[gbk_GraphRect] = MakeBkGroundHSL(bp_Transparent, 0, 0, 120);
    R.BkGroundHSLs[gbk_LegendList] = MakeBkGroundHSL(bp_Transparent, 0, 0, 120);
    R.BkGroundHSLs[gbk_Handles] = MakeBkGroundHSL(bp_Opaque, 0, 0, 120);
    R.BkGroundHSLs[gbk_Sliders] = MakeBkGroundHSL(bp_Opaque, 40, 240, 120);
    R.BkGroundHSLs[gbk_Contour] = MakeBkGroundHSL(bp_Opaque, 0, 0, 160);

    R.GridLineHSLs[ggl_GraphGrid0] = MakeGridLineHSL(gps_Solid, gp_Opaque, 1, 0, 0, 100);
    R.GridLineHSLs[ggl_GraphGrid1] = MakeGridLineHSL(gps_Solid, gp_Opaque, 1, 0, 0, 140);
    R.GridLineHSLs[ggl_GraphGrid2] = MakeGridLineHSL(gps_Solid, gp_Opaque, 1, 0, 0, 140);
    R.GridLineHSLs[ggl_GraphGridPhase] = MakeGridLineHSL(gps_Dot, gp_Opaque, 1, 0, 0, 140);
    R.GridLineHSLs[ggl_ContourGrid0] = MakeGridLineHSL(gps_Solid, gp_Merge, 1, 80, 0, 80);
    R.GridLineHSLs[ggl_ContourGrid1] = MakeGridLineHSL(gps_Solid, gp_Merge, 1, 0, 0, 120);
    R.GridLineHSLs[ggl_ContourGrid2] = MakeGridLineHSL(gps_Solid, gp_Merge, 1, 80, 0, 120);
    // The four balloon lines share one pen; a single one can be given its own by an assignment
    // after this loop.
    for (TGraphGridLineTypes t : {ggl_BallonLongGrid, ggl_BallonLatGrid, ggl_BallonLongArc, ggl_BallonLatArc})
        R.GridLineHSLs[t] = MakeGridLineHSL(gps_Dot, gp_Merge, 1, 0, 0, 0);

    R.GridItemHSLs[ggi_FrameRect] = MakeGridItemHSL(0, 0, 80);
    R.GridItemHSLs[ggi_GraphMarker] = MakeGridItemHSL(160, 240, 120);
    R.GridItemHSLs[ggi_ProcWinStop] = MakeGridItemHSL(0, 240, 120);
    R.GridItemHSLs[ggi_ProcWinTrans] = MakeGridItemHSL(40, 240, 120);
    R.GridItemHSLs[ggi_ProcWinPass] = MakeGridItemHSL(80, 240, 120);
    R.GridItemHSLs[ggi_BallonArc] = MakeGridItemHSL(0, 0, 80);
    R.GridItemHSLs[ggi_BallonDot] = MakeGridItemHSL(0, 0, 40);
}

void InitStyleLegendsRec(TStyleLegendsRec& R)
{
    // One format is built and copied to the nine axes that have no unit of their own here; the
    // polar angle, the balloon frequency and the balloon angle get theirs separately. Together
    // these are all twelve formats that LegendFormats lists, so the record needs no reset before.
    const TGraphLegendFormatRec sci = InitLegendFormat(ut_SCI);
    R.Cartesian.xAxis = R.Cartesian.zLAxis = R.Cartesian.zRAxis = sci;
    R.Polar.xAxis = InitLegendFormat(ut_Degree);
    R.Polar.zLAxis = R.Polar.zRAxis = sci;
    R.Contour.xAxis = R.Contour.yAxis = R.Contour.zAxis = sci;
    R.Ballon.xAxis = InitLegendFormat(ut_Frequency);
    R.Ballon.yAxis = InitLegendFormat(ut_Degree);
    R.Ballon.zAxis = sci;
}

void InitStyleRangeRec(TStyleRangeRec& R)
{
    // The reset has to precede the step defaults, because it clears the step as well.
    R = TStyleRangeRec{};
    InitGraphStepRec(R.Step);
}

void InitStyleDefRangeRec(TStyleDefRangeRec& R)
{
    R = TStyleDefRangeRec{};
    // The polar graph contributes only its two value axes: its angle has a polar type instead of a
    // range. These are the same eleven ranges that DefRanges lists, and a new one belongs in both
    // places.
    for (TStyleRangeRec* r : {&R.Cartesian.xAxis, &R.Cartesian.zLAxis, &R.Cartesian.zRAxis, &R.Polar.zLAxis,
                              &R.Polar.zRAxis, &R.Contour.xAxis, &R.Contour.yAxis, &R.Contour.zAxis,
                              &R.Ballon.xAxis, &R.Ballon.yAxis, &R.Ballon.zAxis})
        InitStyleRangeRec(*r);
    // Iso grids belong to ordinates only. The reset above does not replace this call, which gives
    // each of them its own defaults.
    for (TIsoGridRec* g : {&R.Cartesian.Iso_zLAxis, &R.Cartesian.Iso_zRAxis, &R.Contour.Iso_yAxis, &R.Ballon.Iso_yAxis})
        InitIsoGridRec(*g);
    R.Polar.PolarType = dpt_Full;
    // This flag is not treated as a setting: CopyStyleDefRangeRec leaves the target's value alone
    // and SameStyleDefRangeRec does not look at it.
    R.Polar.HasPolarType = false;
}

void InitStyleRangeLevelRec(TStyleRangeLevelRec& R)
{
    // Both defaults describe the same span: at 20 dB per decade, 2.5 decades are 50 dB.
    // RangeLevelToOldLayout uses the same factor.
    R.FixeddB = 50;
    R.FixedDecades = 2.5;
}

void InitStyleSpacingRec(TStyleSpacingRec& R)
{
    R = TStyleSpacingRec{};
    // Read when the function is called, so records set up before and after a change of the global
    // unit can differ.
    R.Units = GlobalMarginUnit;
}

void InitStyleGraphFontRec(TStyleGraphFontRec& R)
{
    R = TStyleGraphFontRec{};
    R.Name = GraphDefaultFontName;
    R.Size = GraphDefaultFontSize;
    R.SizeGraphDyn = true;
    R.SizeLegendDyn = true;
    // Each font starts without a size difference to the common size and with automatic colour, so
    // the Color value of 0 is only a filler.
    for (TStyleGraphFontSubRec& f : R.Fonts) {
        f.SizeDiff = 0;
        f.StyleSet = TFontStyleSet{};
        f.Color = 0;
        f.ColorAuto = true;
    }
    // Has to follow the loop, which sets the difference of every font to 0.
    R.Fonts[glg_Header].SizeDiff = 2;
}

void InitStyleCurveRec(TStyleCurveRec& R)
{
    R = TStyleCurveRec{};
    R.StyleMain = gps_Solid;
    R.StyleSub = gps_Dash;
    R.LineWidth = 1;
    R.HaveSymbols = false;
    R.SymbolDensity = gsd_Narrow;
    R.Outline = go_Line;
    R.BarType = cbt_Filled;
    R.SpikeType = cst_Line;
    R.BarFromBottom = false;
    R.DrawDimmed = false;
    // Fills the colour table in place and therefore has to come after the reset at the top.
    DefaultCurveHSLs(R.HSLs);
    R.NumColumns = 0;
}

void InitStyleBallonRec(TStyleBallonRec& R)
{
    R = TStyleBallonRec{};
}

void InitOldLayoutRec(TStyleOldLayoutRec& R)
{
    R = TStyleOldLayoutRec{};
    // The old record has a single span in dB; 50 corresponds to the 2.5 decades and 50 dB of
    // InitStyleRangeLevelRec.
    R.LevelSpan = 50.0;
    R.dB_Oct = 5.0;
    R.DeciAbsc = R.DeciY = R.DeciValues = 3;
    R.LogDynAbsc = true;
    R.LogDynOrdi = true;
    R.LogAbscType = gla_Continuous;
    R.LogOrdiType = glo_LogDecades;
}

// ---------------------------------------------------------------- equality

bool SameStyleGridStyleRec(const TStyleGridStyleRec& a, const TStyleGridStyleRec& b)
{
    // The three graph types are compared one by one because the balloon graph keeps its grid style
    // in a field of its own. The aspect ratio is tested for exact equality, so even a rounding
    // difference makes the records unequal.
    return a.GridStyles[gt_Cartesian] == b.GridStyles[gt_Cartesian] && a.GridStyles[gt_Polar] == b.GridStyles[gt_Polar] &&
           a.GridStyles[gt_Contour] == b.GridStyles[gt_Contour] && a.GridStyleBallon == b.GridStyleBallon &&
           a.ShowCoordAxisBallon == b.ShowCoordAxisBallon && a.LogDynAbsc == b.LogDynAbsc &&
           a.LogDynOrdi == b.LogDynOrdi && a.RightOrdi == b.RightOrdi && a.SizingType == b.SizingType &&
           a.AspectRatio == b.AspectRatio && a.LegendLayout == b.LegendLayout && a.HeaderAlign == b.HeaderAlign &&
           a.GraphLineWidth == b.GraphLineWidth && a.GraphFrameType == b.GraphFrameType &&
           a.UnitBracketType == b.UnitBracketType && a.ShowBodeType == b.ShowBodeType &&
           a.HorizLegendCentered == b.HorizLegendCentered && SameArr(a.BkGroundHSLs, b.BkGroundHSLs, SameBkGroundHSL) &&
           SameArr(a.GridItemHSLs, b.GridItemHSLs, SameGridItemHSL) &&
           SameArr(a.GridLineHSLs, b.GridLineHSLs, SameGridLineHSL);
}

bool SameLegendFormat(const TGraphLegendFormatRec& a, const TGraphLegendFormatRec& b)
{
    // The unit and the number of decimals are compared separately, just as
    // AssignCompareStyleLegendsRec merges them.
    return a.LegendStr == b.LegendStr && a.DeciUnits.U == b.DeciUnits.U && a.DeciUnits.D == b.DeciUnits.D &&
           a.DefRangeActive == b.DefRangeActive;
}

namespace {
/// The twelve legend formats in their order.
template <typename Rec>
auto LegendFormats(Rec& R)
{
    // Works for const and non-const records alike: the pointers are const for a const record and
    // writable otherwise. They point into R, so R must outlive the array. The order is the
    // contract: index 3 is the polar x-axis in every array, which lets callers pair two or three
    // records by index.
    return std::array{&R.Cartesian.xAxis, &R.Cartesian.zLAxis, &R.Cartesian.zRAxis, &R.Polar.xAxis,
                      &R.Polar.zLAxis,    &R.Polar.zRAxis,     &R.Contour.xAxis,    &R.Contour.yAxis,
                      &R.Contour.zAxis,   &R.Ballon.xAxis,     &R.Ballon.yAxis,     &R.Ballon.zAxis};
}

/// The eleven default ranges and four iso grids in their order.
template <typename Rec>
auto DefRanges(Rec& R)
{
    // The same scheme for ranges. Index 3 is the left polar value axis here, not the x-axis, so an
    // index must not be carried over from LegendFormats.
    return std::array{&R.Cartesian.xAxis, &R.Cartesian.zLAxis, &R.Cartesian.zRAxis, &R.Polar.zLAxis,
                      &R.Polar.zRAxis,    &R.Contour.xAxis,    &R.Contour.yAxis,    &R.Contour.zAxis,
                      &R.Ballon.xAxis,    &R.Ballon.yAxis,     &R.Ballon.zAxis};
}
template <typename Rec>
auto IsoGrids(Rec& R)
{
    // Kept apart from the ranges because the element type differs and the array needs a single
    // one.
    return std::array{&R.Cartesian.Iso_zLAxis, &R.Cartesian.Iso_zRAxis, &R.Contour.Iso_yAxis, &R.Ballon.Iso_yAxis};
}
} // namespace

bool SameStyleLegendsRec(const TStyleLegendsRec& a, const TStyleLegendsRec& b)
{
    const auto fa = LegendFormats(a);
    const auto fb = LegendFormats(b);
    for (size_t i = 0; i < fa.size(); ++i)
        if (!SameLegendFormat(*fa[i], *fb[i])) return false;
    return true;
}

bool SameGraphStepRec(const TGraphStepRec& a, const TGraphStepRec& b)
{
    // All four steps count, whichever of them the axis type and rounding mode make use of.
    return a.Lin == b.Lin && a.Log == b.Log && a.Oct == b.Oct && a.Ratio == b.Ratio && a.RoundingMode == b.RoundingMode;
}

bool SameIsoGridRec(const TIsoGridRec& a, const TIsoGridRec& b)
{
    // A factor is stored for each pair of linear and logarithmic axes, so two records can differ
    // in a pair that the present axes do not use.
    return a.Mode == b.Mode && a.yLin_xLin == b.yLin_xLin && a.yLin_xLog == b.yLin_xLog &&
           a.yLog_xLin == b.yLog_xLin && a.yLog_xLog == b.yLog_xLog;
}

bool SameStyleRangeRec(const TStyleRangeRec& a, const TStyleRangeRec& b)
{
    return a.BodeType == b.BodeType && a.AxisType == b.AxisType && a.LigShift == b.LigShift && a.Range == b.Range &&
           SameGraphStepRec(a.Step, b.Step) && a.DefRangeSet == b.DefRangeSet;
}

bool SameStyleDefRangeRec(const TStyleDefRangeRec& a, const TStyleDefRangeRec& b)
{
    // Ranges are compared first, then the iso grids, each pair by its position in the list.
    const auto ra = DefRanges(a), rb = DefRanges(b);
    for (size_t i = 0; i < ra.size(); ++i)
        if (!SameStyleRangeRec(*ra[i], *rb[i])) return false;
    const auto ga = IsoGrids(a), gb = IsoGrids(b);
    for (size_t i = 0; i < ga.size(); ++i)
        if (!SameIsoGridRec(*ga[i], *gb[i])) return false;
    // Only the type itself is compared; HasPolarType is left out, so two records that differ in
    // nothing else are equal.
    return a.Polar.PolarType == b.Polar.PolarType;
}

bool SameStyleRangeLevelRec(const TStyleRangeLevelRec& a, const TStyleRangeLevelRec& b)
{
    return a.FixeddB == b.FixeddB && a.FixedDecades == b.FixedDecades;
}

bool SameStyleSpacingRec(const TStyleSpacingRec& a, const TStyleSpacingRec& b)
{
    return a.Units == b.Units && a.Spacer == b.Spacer && a.NumLegLeft == b.NumLegLeft &&
           a.NumLegRight == b.NumLegRight && a.ContourLevelLegendWidth == b.ContourLevelLegendWidth &&
           a.BallonGridSpacing == b.BallonGridSpacing && a.Top == b.Top && a.Bottom == b.Bottom;
}

namespace {
bool SameFontSub(const TStyleGraphFontSubRec& a, const TStyleGraphFontSubRec& b)
{
    return a.StyleSet == b.StyleSet && a.ColorAuto == b.ColorAuto && a.Color == b.Color && a.SizeDiff == b.SizeDiff;
}
} // namespace

bool SameStyleGraphFontRec(const TStyleGraphFontRec& a, const TStyleGraphFontRec& b)
{
    // A name that differs only in upper and lower case is still the same font.
    return SameText(a.Name, b.Name) && a.SizeGraphDyn == b.SizeGraphDyn && a.SizeLegendDyn == b.SizeLegendDyn &&
           a.Size == b.Size && SameArr(a.Fonts, b.Fonts, SameFontSub);
}

bool SameStyleCurveRec(const TStyleCurveRec& a, const TStyleCurveRec& b)
{
    return a.HaveSymbols == b.HaveSymbols && a.SymbolDensity == b.SymbolDensity && a.Outline == b.Outline &&
           a.BarType == b.BarType && a.SpikeType == b.SpikeType && a.BarFromBottom == b.BarFromBottom &&
           a.DrawDimmed == b.DrawDimmed && a.StyleMain == b.StyleMain && a.StyleSub == b.StyleSub &&
           a.LineWidth == b.LineWidth && SameArr(a.HSLs, b.HSLs, SameCurveHSL) && a.NumColumns == b.NumColumns;
}

bool SameStyleBallonRec(const TStyleBallonRec&, const TStyleBallonRec&)
{
    // Any two records are equal, which fits the empty merge of this record: there is nothing that
    // could be changed or taken over.
    return true;
}

bool SameUserIconsRec(const TGraphUserIconsRec& a, const TGraphUserIconsRec& b)
{
    if (a.Show != b.Show || a.Transparent != b.Transparent || a.IconPos != b.IconPos) return false;
    // Icons are numbered from 1, not from 0.
    for (int i = 1; i <= 2; ++i) {
        const bool ha = HasUserIcon(a, i), hb = HasUserIcon(b, i);
        // The contents are compared only when both icons exist. Two absent icons are equal, and
        // one absent icon makes the records unequal, without SameUserIcon being asked.
        if (!ha || !hb) {
            if (ha != hb) return false;
        } else if (!SameUserIcon(a, b, i)) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- copies

void CopyStyleRangeLevelRec(const TStyleRangeLevelRec& aSource, TStyleRangeLevelRec& aTarget)
{
    aTarget.FixeddB = aSource.FixeddB;
    aTarget.FixedDecades = aSource.FixedDecades;
}

void CopyIsoGridRec(const TIsoGridRec& aSource, TIsoGridRec& aTarget)
{
    aTarget = aSource;
}

void CopyStyleRangeRec(const TStyleRangeRec& aSource, TStyleRangeRec& aTarget)
{
    aTarget = aSource;
}

void CopyStyleDefRangeRec(const TStyleDefRangeRec& aSource, TStyleDefRangeRec& aTarget)
{
    // The assignment below copies the whole record, so the target's own flag is saved before it
    // and put back after it.
    const bool keep = aTarget.Polar.HasPolarType;
    aTarget = aSource;
    aTarget.Polar.HasPolarType = keep;
}

// ---------------------------------------------------------------- merges

void AssignCompareStyleGridStyleRec(const TStyleGridStyleRec& aSource, const TStyleGridStyleRec& aBase, bool aMerge,
                                    TStyleGridStyleRec& aTarget)
{
    // These fields, down to the centring of the legend, are merged whatever aMerge says; the flag
    // matters only for the line width, the frame and the colours below.
    for (TGraphTypes t : {gt_Cartesian, gt_Polar, gt_Contour})
        MergeField(aSource.GridStyles[t], aBase.GridStyles[t], aTarget.GridStyles[t]);
    MergeField(aSource.GridStyleBallon, aBase.GridStyleBallon, aTarget.GridStyleBallon);
    MergeField(aSource.ShowCoordAxisBallon, aBase.ShowCoordAxisBallon, aTarget.ShowCoordAxisBallon);
    MergeField(aSource.LogDynAbsc, aBase.LogDynAbsc, aTarget.LogDynAbsc);
    MergeField(aSource.LogDynOrdi, aBase.LogDynOrdi, aTarget.LogDynOrdi);
    MergeField(aSource.RightOrdi, aBase.RightOrdi, aTarget.RightOrdi);
    MergeField(aSource.SizingType, aBase.SizingType, aTarget.SizingType);
    MergeField(aSource.AspectRatio, aBase.AspectRatio, aTarget.AspectRatio);
    MergeField(aSource.LegendLayout, aBase.LegendLayout, aTarget.LegendLayout);
    MergeField(aSource.HeaderAlign, aBase.HeaderAlign, aTarget.HeaderAlign);
    MergeField(aSource.UnitBracketType, aBase.UnitBracketType, aTarget.UnitBracketType);
    MergeField(aSource.ShowBodeType, aBase.ShowBodeType, aTarget.ShowBodeType);
    MergeField(aSource.HorizLegendCentered, aBase.HorizLegendCentered, aTarget.HorizLegendCentered);

    // From here on aMerge decides: without it the source's lines and colours replace the target's,
    // changed or not.
    MergeOrCopy(aSource.GraphLineWidth, aBase.GraphLineWidth, aMerge, aTarget.GraphLineWidth);
    MergeOrCopy(aSource.GraphFrameType, aBase.GraphFrameType, aMerge, aTarget.GraphFrameType);
    MergeOrCopyArr(aSource.BkGroundHSLs, aBase.BkGroundHSLs, aMerge, aTarget.BkGroundHSLs, SameBkGroundHSL);
    MergeOrCopyArr(aSource.GridLineHSLs, aBase.GridLineHSLs, aMerge, aTarget.GridLineHSLs, SameGridLineHSL);
    MergeOrCopyArr(aSource.GridItemHSLs, aBase.GridItemHSLs, aMerge, aTarget.GridItemHSLs, SameGridItemHSL);
}

void AssignCompareStyleLegendsRec(const TStyleLegendsRec& aSource, const TStyleLegendsRec& aBase, bool,
                                  TStyleLegendsRec& aTarget)
{
    // Source and base give const pointers and the target writable ones, so the loop below changes
    // the target's record directly through them.
    const auto s = LegendFormats(aSource), b = LegendFormats(aBase);
    const auto t = LegendFormats(aTarget);
    // The fields of a format are merged one by one: a user who changed only the decimals keeps
    // them and still receives a new unit from the source.
    for (size_t i = 0; i < t.size(); ++i) {
        MergeField(s[i]->LegendStr, b[i]->LegendStr, t[i]->LegendStr);
        MergeField(s[i]->DeciUnits.U, b[i]->DeciUnits.U, t[i]->DeciUnits.U);
        MergeField(s[i]->DeciUnits.D, b[i]->DeciUnits.D, t[i]->DeciUnits.D);
        MergeField(s[i]->DefRangeActive, b[i]->DefRangeActive, t[i]->DefRangeActive);
    }
}

void AssignCompareStyleSpacingRec(const TStyleSpacingRec& aSource, const TStyleSpacingRec& aBase, bool aMerge,
                                  TStyleSpacingRec& aTarget)
{
    // Every spacing field follows the flag, so without it the target ends up with the source's
    // value in each field listed here.
    MergeOrCopy(aSource.Units, aBase.Units, aMerge, aTarget.Units);
    MergeOrCopy(aSource.Spacer, aBase.Spacer, aMerge, aTarget.Spacer);
    MergeOrCopy(aSource.NumLegLeft, aBase.NumLegLeft, aMerge, aTarget.NumLegLeft);
    MergeOrCopy(aSource.NumLegRight, aBase.NumLegRight, aMerge, aTarget.NumLegRight);
    MergeOrCopy(aSource.ContourLevelLegendWidth, aBase.ContourLevelLegendWidth, aMerge,
                aTarget.ContourLevelLegendWidth);
    MergeOrCopy(aSource.BallonGridSpacing, aBase.BallonGridSpacing, aMerge, aTarget.BallonGridSpacing);
    MergeOrCopy(aSource.Top, aBase.Top, aMerge, aTarget.Top);
    MergeOrCopy(aSource.Bottom, aBase.Bottom, aMerge, aTarget.Bottom);
}

void AssignCompareStyleGraphFontRec(const TStyleGraphFontRec& aSource, const TStyleGraphFontRec& aBase, bool aMerge,
                                    TStyleGraphFontRec& aTarget)
{
    // Written out because the generic helper would compare the names exactly; here a name that
    // differs from the base only in case counts as unchanged.
    if (!aMerge || SameText(aTarget.Name, aBase.Name)) aTarget.Name = aSource.Name;
    MergeOrCopy(aSource.SizeGraphDyn, aBase.SizeGraphDyn, aMerge, aTarget.SizeGraphDyn);
    MergeOrCopy(aSource.SizeLegendDyn, aBase.SizeLegendDyn, aMerge, aTarget.SizeLegendDyn);
    MergeOrCopy(aSource.Size, aBase.Size, aMerge, aTarget.Size);
    // Each property of a font is decided separately, so a font with a changed size can still take
    // over a new colour.
    for (size_t i = 0; i < aTarget.Fonts.size(); ++i) {
        const TStyleGraphFontSubRec& s = aSource.Fonts[i];
        const TStyleGraphFontSubRec& b = aBase.Fonts[i];
        TStyleGraphFontSubRec& t = aTarget.Fonts[i];
        MergeOrCopy(s.StyleSet, b.StyleSet, aMerge, t.StyleSet);
        MergeOrCopy(s.ColorAuto, b.ColorAuto, aMerge, t.ColorAuto);
        MergeOrCopy(s.Color, b.Color, aMerge, t.Color);
        MergeOrCopy(s.SizeDiff, b.SizeDiff, aMerge, t.SizeDiff);
    }
    // Comes last, because both the merge and the plain copy can bring in an empty name from the
    // source; the target then falls back to the default font.
    if (aTarget.Name.isEmpty()) aTarget.Name = GraphDefaultFontName;
}

void AssignCompareStyleCurveRec(const TStyleCurveRec& aSource, const TStyleCurveRec& aBase, bool aMerge,
                                TStyleCurveRec& aTarget)
{
    // Symbols, outline, bars, spikes and dimming are merged in either mode, unlike the line styles
    // and colours further down.
    MergeField(aSource.HaveSymbols, aBase.HaveSymbols, aTarget.HaveSymbols);
    MergeField(aSource.SymbolDensity, aBase.SymbolDensity, aTarget.SymbolDensity);
    MergeField(aSource.Outline, aBase.Outline, aTarget.Outline);
    MergeField(aSource.BarType, aBase.BarType, aTarget.BarType);
    MergeField(aSource.SpikeType, aBase.SpikeType, aTarget.SpikeType);
    MergeField(aSource.BarFromBottom, aBase.BarFromBottom, aTarget.BarFromBottom);
    MergeField(aSource.DrawDimmed, aBase.DrawDimmed, aTarget.DrawDimmed);

    MergeOrCopy(aSource.StyleMain, aBase.StyleMain, aMerge, aTarget.StyleMain);
    MergeOrCopy(aSource.StyleSub, aBase.StyleSub, aMerge, aTarget.StyleSub);
    MergeOrCopy(aSource.LineWidth, aBase.LineWidth, aMerge, aTarget.LineWidth);
    MergeOrCopyArr(aSource.HSLs, aBase.HSLs, aMerge, aTarget.HSLs, SameCurveHSL);
    // An exception among the fields: without the flag the number of columns is neither merged nor
    // copied, and the target keeps its own.
    if (aMerge) MergeField(aSource.NumColumns, aBase.NumColumns, aTarget.NumColumns);
}

// Leaves the target untouched, whatever the flag says; its parameter list matches that of the
// other merges.
void AssignCompareStyleBallonRec(const TStyleBallonRec&, const TStyleBallonRec&, bool, TStyleBallonRec&)
{
}

void AssignCompareUserIconsRec(const TGraphUserIconsRec& aSource, const TGraphUserIconsRec& aBase, bool,
                               TGraphUserIconsRec& aTarget)
{
    // The display settings are merged, but the icons below are not: for them the source decides
    // alone and the base is not consulted.
    MergeField(aSource.Show, aBase.Show, aTarget.Show);
    MergeField(aSource.Transparent, aBase.Transparent, aTarget.Transparent);
    MergeField(aSource.IconPos, aBase.IconPos, aTarget.IconPos);

    // Brings one icon of the target into line with the source. An existing icon is copied with
    // stream, format and name; an absent one empties the target's stream and name and leaves its
    // format as it was.
    auto assign = [&](int i, TMemoryStream* src, TUserIconFormatTypes srcFormat, const QString& srcName,
                      TMemoryStream* dst, TUserIconFormatTypes& dstFormat, QString& dstName) {
        if (HasUserIcon(aSource, i)) {
            // The target may have no stream, in which case only format and name are taken over. If
            // both records share one stream, the content is already in place and loading it from
            // itself is avoided.
            if (dst != nullptr && dst != src) {
                // Rewinds the source so that the copy starts at its first byte. This moves the
                // position of the source's stream although the record itself is const.
                src->Set_Position(0);
                dst->LoadFromStream(*src);
            }
            dstFormat = srcFormat;
            dstName = srcName;
        } else {
            if (dst != nullptr) dst->Clear();
            dstName.clear();
        }
    };
    assign(1, aSource.Stream1, aSource.IconFormat1, aSource.Name1, aTarget.Stream1, aTarget.IconFormat1, aTarget.Name1);
    assign(2, aSource.Stream2, aSource.IconFormat2, aSource.Name2, aTarget.Stream2, aTarget.IconFormat2, aTarget.Name2);
}

void AssignCompareExtPaintSet(TGraphDoExtPaintSet aSource, TGraphDoExtPaintSet aBase, TGraphDoExtPaintSet& aTarget)
{
    // Membership is merged item by item. If base and target both contain an item and the source
    // does not, it is removed; if the target had already dropped it, the target stays as it is.
    // Items other than these four keep their state in the target.
    for (TGraphDoExtPaintTypes t : {dxp_ProcWin, dxp_DrawLegends, dxp_CurveNames, dxp_ShowHeader})
        if (aTarget.Contains(t) == aBase.Contains(t)) aTarget.Set(t, aSource.Contains(t));
}

void AssignCompareCopyPicRec(const TGraphCopyPicRec& aSource, const TGraphCopyPicRec& aBase, bool,
                             TGraphCopyPicRec& aTarget)
{
    MergeField(aSource.GraphWidth, aBase.GraphWidth, aTarget.GraphWidth);
    MergeField(aSource.GraphHeight, aBase.GraphHeight, aTarget.GraphHeight);
    MergeField(aSource.SizingMode, aBase.SizingMode, aTarget.SizingMode);
    // The set is merged through its own function, so that a change of one item does not block the
    // others.
    AssignCompareExtPaintSet(aSource.DoItems, aBase.DoItems, aTarget.DoItems);
    MergeField(aSource.Bmp_PixelFormat, aBase.Bmp_PixelFormat, aTarget.Bmp_PixelFormat);
    MergeField(aSource.CopyFormat, aBase.CopyFormat, aTarget.CopyFormat);
    // The units are always taken from the source, even if the target had changed them.
    aTarget.Units = aSource.Units;
}

// ---------------------------------------------------------------- the legacy layout record

void GridStyleToOldLayout(const TStyleGridStyleRec& aGrid, TStyleOldLayoutRec& aOld)
{
    // These two flags are the only grid settings passed on; the other fields of the old record
    // keep their values.
    aOld.LogDynAbsc = aGrid.LogDynAbsc;
    aOld.LogDynOrdi = aGrid.LogDynOrdi;
}

void OldLayoutToGridStyle(const TStyleOldLayoutRec& aOld, TStyleGridStyleRec& aGrid)
{
    aGrid.LogDynAbsc = aOld.LogDynAbsc;
    aGrid.LogDynOrdi = aOld.LogDynOrdi;
}

void LegendsToOldLayout(const TStyleLegendsRec& aLegends, TStyleOldLayoutRec& aOld)
{
    // The old record has room for three numbers, so one axis speaks for each group: the Cartesian
    // x-axis, the left Cartesian value axis and the contour y-axis.
    aOld.DeciAbsc = aLegends.Cartesian.xAxis.DeciUnits.D;
    aOld.DeciValues = aLegends.Cartesian.zLAxis.DeciUnits.D;
    aOld.DeciY = aLegends.Contour.yAxis.DeciUnits.D;
}

void OldLayoutToLegends(const TStyleOldLayoutRec& aOld, TStyleLegendsRec& aLegends)
{
    // The reverse direction spreads three numbers over nine axes. Differences within a group do
    // not survive a round trip: with 2 decimals on the left and 4 on the right value axis, both
    // return with 2. The balloon formats are not touched.
    aLegends.Cartesian.xAxis.DeciUnits.D = aOld.DeciAbsc;
    aLegends.Polar.xAxis.DeciUnits.D = aOld.DeciAbsc;
    aLegends.Contour.xAxis.DeciUnits.D = aOld.DeciAbsc;
    aLegends.Cartesian.zLAxis.DeciUnits.D = aOld.DeciValues;
    aLegends.Cartesian.zRAxis.DeciUnits.D = aOld.DeciValues;
    aLegends.Polar.zLAxis.DeciUnits.D = aOld.DeciValues;
    aLegends.Polar.zRAxis.DeciUnits.D = aOld.DeciValues;
    aLegends.Contour.zAxis.DeciUnits.D = aOld.DeciValues;
    aLegends.Contour.yAxis.DeciUnits.D = aOld.DeciY;
}

void RangeLevelToOldLayout(const TStyleRangeLevelRec& aLevel, TStyleOldLayoutRec& aOld)
{
    // The span is derived from the decades alone at 20 dB per decade, so 2.5 decades give 50;
    // FixeddB does not enter.
    aOld.LevelSpan = aLevel.FixedDecades * 20;
}

void OldLayoutToRangeLevel(const TStyleOldLayoutRec& aOld, TStyleRangeLevelRec& aLevel)
{
    // Both fields come from the one span and agree afterwards: 50 gives 50 dB and 2.5 decades. A
    // pair such as 40 dB and 2.5 decades therefore comes back from a round trip as 50 and 2.5.
    aLevel.FixeddB = aOld.LevelSpan;
    aLevel.FixedDecades = aOld.LevelSpan * 0.05;
}

void OldLayoutToAxisCompatibility(const TStyleOldLayoutRec& aOld, TStyleOldAxisCompatibilityRec& aComp)
{
    // Marks the record as filled from an old layout. It carries the axis settings that the
    // conversions above do not pass on to the style records.
    aComp.Applicable = true;
    aComp.dB_Oct = aOld.dB_Oct;
    aComp.LogAbscType = aOld.LogAbscType;
    aComp.LogOrdiType = aOld.LogOrdiType;
}
