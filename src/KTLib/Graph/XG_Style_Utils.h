#pragma once

// The records of a graph layout style: grid styles and colours, axis legend
// formats, default ranges, level spans, spacing, fonts, curve drawing and
// user icons; their defaults, exact equality tests, copies, and the
// three-way merge against a base by which graphs follow an edited style.
//
// Merge rule (AssignCompare*, arguments source, base, merge flag, target):
// a field of the target that equals the base's takes the source's value,
// otherwise the target keeps its own. For the fields a merge names as
// flag-dependent, a false flag copies the source's value instead.

#include "W_Set.h"
#include "W_Utils.h"
#include "XG_HSL_Utils.h"
#include "XG_Utils.h"

#include <array>

/// The merge rule of one field: follow the source where the target still
/// equals the base.
template <typename T>
void MergeField(const T& aSource, const T& aBase, T& aTarget)
{
    if (aTarget == aBase) aTarget = aSource;
}

enum TGraphStyleTypes : uint32_t { gst_Layout, gst_Picture, gst_Annot, gst_Editor, gst_Settings };

using TGridStyleArr = std::array<TGridStyleTypes, GraphTypeCount>;

struct TStyleGridStyleRec
{
    TGridStyleArr GridStyles{}; ///< the gt_Ballon entry is not used: see GridStyleBallon
    TGridStyleBallonTypes GridStyleBallon = gsb_GridLabels;
    bool ShowCoordAxisBallon = false, LogDynAbsc = false, LogDynOrdi = false;
    TGraphRightOrdiTypes RightOrdi = gro_Coupled;
    TGraphSizingTypes SizingType = gsz_Window;
    double AspectRatio = 0; ///< height / width
    TGraphLegendLayoutTypes LegendLayout = gll_Horiz;
    TGraphHeaderAlignTypes HeaderAlign = ghat_LeftAligned;
    TUnitBracketTypes UnitBracketType = ubt_NoUnit;
    bool ShowBodeType = false, HorizLegendCentered = false;
    int32_t GraphLineWidth = 0;
    TGraphFrameTypes GraphFrameType = gft_Line;
    TBkGroundHSLArr BkGroundHSLs{};
    TGridLineHSLArr GridLineHSLs{};
    TGridItemHSLArr GridItemHSLs{};
};

struct TStyleLegendCartesianRec
{
    TGraphLegendFormatRec xAxis, zLAxis, zRAxis;
};
using TStyleLegendPolarRec = TStyleLegendCartesianRec;

struct TStyleLegendContourRec
{
    TGraphLegendFormatRec xAxis, yAxis, zAxis;
};
using TStyleLegendBallonRec = TStyleLegendContourRec;

struct TStyleLegendsRec
{
    TStyleLegendCartesianRec Cartesian;
    TStyleLegendPolarRec Polar;
    TStyleLegendContourRec Contour;
    TStyleLegendBallonRec Ballon;
};

/// A default range of one axis.
struct TStyleRangeRec
{
    TBodeTypes BodeType = btReal;
    TAxisTypes AxisType = dat_lin;
    TGraphStepRec Step;
    double LigShift = 0;
    TMinMaxRec Range;
    TGraphDefRangeSet DefRangeSet; ///< which parts are set
};

struct TStyleDefRangeCartesianRec
{
    TStyleRangeRec xAxis, zLAxis, zRAxis;
    TIsoGridRec Iso_zLAxis, Iso_zRAxis;
};

struct TStyleDefRangePolarRec
{
    TGraphPolarTypes PolarType = dpt_Full;
    bool HasPolarType = false;
    TStyleRangeRec zLAxis, zRAxis;
};

struct TStyleDefRangeContourRec
{
    TStyleRangeRec xAxis, yAxis, zAxis;
    TIsoGridRec Iso_yAxis;
};
using TStyleDefRangeBallonRec = TStyleDefRangeContourRec;

struct TStyleDefRangeRec
{
    TStyleDefRangeCartesianRec Cartesian;
    TStyleDefRangePolarRec Polar;
    TStyleDefRangeContourRec Contour;
    TStyleDefRangeBallonRec Ballon;
};

struct TStyleRangeLevelRec
{
    double FixeddB = 0;      ///< level span in dB of fixed-level automatic ranges
    double FixedDecades = 0; ///< span in decades of fixed-decade automatic ranges
};

struct TStyleOldAxisCompatibilityRec
{
    bool Applicable = false;
    double dB_Oct = 0;
    TGraphOldLogAbscTypes LogAbscType = gla_Continuous;
    TGraphOldLogOrdiTypes LogOrdiType = glo_LogDecades;
};

struct TStyleSpacingRec
{
    TMarginUnitTypes Units = mu_Millimeter;
    double Spacer = 0, NumLegLeft = 0, NumLegRight = 0, ContourLevelLegendWidth = 0; ///< in Units
    int32_t BallonGridSpacing = 0;
    double Top = 0, Bottom = 0;
};

/// Font settings of one text kind.
struct TStyleGraphFontSubRec
{
    int32_t SizeDiff = 0; ///< points added to the base size
    TFontStyleSet StyleSet;
    uint32_t Color = 0;
    bool ColorAuto = false; ///< use the automatic colour
};
using TStyleGraphFontSubArr = std::array<TStyleGraphFontSubRec, GraphLegendTypeCount>;

struct TStyleGraphFontRec
{
    QString Name;
    int32_t Size = 0;
    bool SizeGraphDyn = false, SizeLegendDyn = false; ///< sizes follow the graph size
    TStyleGraphFontSubArr Fonts{};
};

struct TStyleCurveRec
{
    TGraphPenStyleTypes StyleMain = gps_Solid, StyleSub = gps_Solid;
    int32_t LineWidth = 0;
    bool HaveSymbols = false;
    TGraphSymbolDensityTypes SymbolDensity = gsd_Narrow;
    TCurveOutlineTypes Outline = go_Line;
    TCurveBarTypes BarType = cbt_Filled;
    TCurveSpikeTypes SpikeType = cst_Line;
    bool BarFromBottom = false, DrawDimmed = false;
    TCurveHSLArr HSLs{}; ///< the twelve curve colours and symbols
    int32_t NumColumns = 0;
};

struct TStyleBallonRec
{
};

/// The layout record of older style blocks.
struct TStyleOldLayoutRec
{
    uint32_t Enum1 = 0, Enum2 = 0, Enum3 = 0;
    double LevelSpan = 0;
    double dB_Oct = 0;
    bool Flag1 = false, Flag2 = false;
    int32_t DeciAbsc = 0, DeciY = 0, DeciValues = 0;
    bool LogDynAbsc = false, LogDynOrdi = false;
    TGraphOldLogAbscTypes LogAbscType = gla_Continuous;
    TGraphOldLogOrdiTypes LogOrdiType = glo_LogDecades;
};

// ---------------------------------------------------------------- defaults

void InitStyleGridStyleRec(TStyleGridStyleRec& R);
void InitStyleLegendsRec(TStyleLegendsRec& R);
void InitStyleRangeRec(TStyleRangeRec& R);
void InitStyleDefRangeRec(TStyleDefRangeRec& R);
void InitStyleRangeLevelRec(TStyleRangeLevelRec& R);
void InitStyleSpacingRec(TStyleSpacingRec& R);
void InitStyleGraphFontRec(TStyleGraphFontRec& R);
void InitStyleCurveRec(TStyleCurveRec& R);
void InitStyleBallonRec(TStyleBallonRec& R);
void InitOldLayoutRec(TStyleOldLayoutRec& R);

// ---------------------------------------------------------------- equality (exact; doubles too)

bool SameStyleGridStyleRec(const TStyleGridStyleRec& a, const TStyleGridStyleRec& b);
/// LegendStr compared case-sensitively, unit, decimals, DefRangeActive.
bool SameLegendFormat(const TGraphLegendFormatRec& a, const TGraphLegendFormatRec& b);
bool SameStyleLegendsRec(const TStyleLegendsRec& a, const TStyleLegendsRec& b);
bool SameGraphStepRec(const TGraphStepRec& a, const TGraphStepRec& b);
bool SameIsoGridRec(const TIsoGridRec& a, const TIsoGridRec& b);
bool SameStyleRangeRec(const TStyleRangeRec& a, const TStyleRangeRec& b);
/// HasPolarType is not compared.
bool SameStyleDefRangeRec(const TStyleDefRangeRec& a, const TStyleDefRangeRec& b);
bool SameStyleRangeLevelRec(const TStyleRangeLevelRec& a, const TStyleRangeLevelRec& b);
bool SameStyleSpacingRec(const TStyleSpacingRec& a, const TStyleSpacingRec& b);
/// The name is compared ignoring case.
bool SameStyleGraphFontRec(const TStyleGraphFontRec& a, const TStyleGraphFontRec& b);
bool SameStyleCurveRec(const TStyleCurveRec& a, const TStyleCurveRec& b);
bool SameStyleBallonRec(const TStyleBallonRec& a, const TStyleBallonRec& b);
/// Show, Transparent, IconPos, then each icon: both lack it, or SameUserIcon.
bool SameUserIconsRec(const TGraphUserIconsRec& a, const TGraphUserIconsRec& b);

// ---------------------------------------------------------------- copies (source, target)

void CopyStyleRangeLevelRec(const TStyleRangeLevelRec& aSource, TStyleRangeLevelRec& aTarget);
void CopyIsoGridRec(const TIsoGridRec& aSource, TIsoGridRec& aTarget);
void CopyStyleRangeRec(const TStyleRangeRec& aSource, TStyleRangeRec& aTarget);
/// HasPolarType keeps the target's value.
void CopyStyleDefRangeRec(const TStyleDefRangeRec& aSource, TStyleDefRangeRec& aTarget);

// ---------------------------------------------------------------- merges (source, base, flag, target)

void AssignCompareStyleGridStyleRec(const TStyleGridStyleRec& aSource, const TStyleGridStyleRec& aBase, bool aMerge,
                                    TStyleGridStyleRec& aTarget);
/// The flag is not used: every format is merged field by field.
void AssignCompareStyleLegendsRec(const TStyleLegendsRec& aSource, const TStyleLegendsRec& aBase, bool aMerge,
                                  TStyleLegendsRec& aTarget);
void AssignCompareStyleSpacingRec(const TStyleSpacingRec& aSource, const TStyleSpacingRec& aBase, bool aMerge,
                                  TStyleSpacingRec& aTarget);
/// Afterwards an empty name becomes GraphDefaultFontName.
void AssignCompareStyleGraphFontRec(const TStyleGraphFontRec& aSource, const TStyleGraphFontRec& aBase, bool aMerge,
                                    TStyleGraphFontRec& aTarget);
/// NumColumns is merged with the flag and left as it is without.
void AssignCompareStyleCurveRec(const TStyleCurveRec& aSource, const TStyleCurveRec& aBase, bool aMerge,
                                TStyleCurveRec& aTarget);
void AssignCompareStyleBallonRec(const TStyleBallonRec& aSource, const TStyleBallonRec& aBase, bool aMerge,
                                 TStyleBallonRec& aTarget);
/// Show, Transparent and IconPos are merged; each icon the source has is
/// copied (stream data from its start, format, name), each icon it lacks is
/// cleared in the target (stream emptied, name emptied, format kept). A
/// target without a stream object of its own gets no picture data.
void AssignCompareUserIconsRec(const TGraphUserIconsRec& aSource, const TGraphUserIconsRec& aBase, bool aMerge,
                               TGraphUserIconsRec& aTarget);
/// Merges the bits dxp_ProcWin, dxp_DrawLegends, dxp_CurveNames and
/// dxp_ShowHeader; the other bits of the target stay.
void AssignCompareExtPaintSet(TGraphDoExtPaintSet aSource, TGraphDoExtPaintSet aBase, TGraphDoExtPaintSet& aTarget);
/// Merges sizes, sizing mode, painted items, pixel format and copy format;
/// copies Units; leaves UserIconPos, GraphType and Ctrl. The flag is not used.
void AssignCompareCopyPicRec(const TGraphCopyPicRec& aSource, const TGraphCopyPicRec& aBase, bool aMerge,
                             TGraphCopyPicRec& aTarget);

// ---------------------------------------------------------------- the legacy layout record
// Older style blocks kept their settings in one layout record; a style still
// writes one for older readers and converts one read from an old block.

/// Copy the two log-dynamics flags between the grid style and the record.
void GridStyleToOldLayout(const TStyleGridStyleRec& aGrid, TStyleOldLayoutRec& aOld);
void OldLayoutToGridStyle(const TStyleOldLayoutRec& aOld, TStyleGridStyleRec& aGrid);
/// x decimals of the Cartesian x format, z decimals of its zL format, y
/// decimals of the contour y format.
void LegendsToOldLayout(const TStyleLegendsRec& aLegends, TStyleOldLayoutRec& aOld);
/// The decimals of the nine Cartesian, polar and contour formats from the
/// record; the balloon formats stay.
void OldLayoutToLegends(const TStyleOldLayoutRec& aOld, TStyleLegendsRec& aLegends);
/// Level value := FixedDecades x 20.
void RangeLevelToOldLayout(const TStyleRangeLevelRec& aLevel, TStyleOldLayoutRec& aOld);
/// FixeddB := level value; FixedDecades := level value x 0.05.
void OldLayoutToRangeLevel(const TStyleOldLayoutRec& aOld, TStyleRangeLevelRec& aLevel);
/// Applicable, the slope and the two logarithmic types.
void OldLayoutToAxisCompatibility(const TStyleOldLayoutRec& aOld, TStyleOldAxisCompatibilityRec& aComp);
