#pragma once

// The layout style of a graph: the records that decide how a graph draws
// itself (grid, axis legend formats, level spans, spacing, fonts, curves),
// with the per-graph-type access to the legend formats.
//
// Only the settings part of the style is here so far; its life as a graph
// item (names, ancestor merge, stream, clipboard) comes with the graph items.

#include "XG_Style_Utils.h"

class TGraphStyle_Layout
{
public:
    TGraphStyle_Layout() = default;
    virtual ~TGraphStyle_Layout() = default;

    /// Clears aFormat, then copies the stored legend format of the axis:
    /// Cartesian and polar graphs x, left and right value axis; contour and
    /// balloon graphs x, y and z axis. Other combinations give the cleared record.
    void Get_LegendFormat(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, TGraphLegendFormatRec& aFormat) const;
    /// Stores the legend format of the axis (the same slots); other
    /// combinations are ignored.
    void Set_LegendFormat(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, const TGraphLegendFormatRec& aFormat);

    /// Every record at its defaults.
    void Init_Base();

    /// Copies the style's default range of the axis over aRec: Cartesian x,
    /// left and right value axis; polar left and right value axis; contour
    /// and balloon x, y and z axis. Other combinations leave aRec as it is.
    void Get_DefaultRangeAxis(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, TStyleRangeRec& aRec) const;
    /// The default iso grid of the left or right value axis (Cartesian) or of
    /// the y axis (contour, balloon); other combinations leave aRec as it is.
    void Get_DefaultIsoGrid(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, TIsoGridRec& aRec) const;
    /// The polar defaults carry a polar type.
    bool Has_PolarType() const { return FDefRange.Polar.HasPolarType; }
    TGraphPolarTypes Get_PolarType() const { return FDefRange.Polar.PolarType; }

    // All fields zero until the style is initialised, read or assigned.
    TStyleGridStyleRec FGrid;
    TStyleLegendsRec FLegends;
    TStyleRangeLevelRec FRangeLevel;
    TStyleSpacingRec FSpacing;
    TStyleGraphFontRec FFont;
    TStyleCurveRec FCurves;
    TStyleDefRangeRec FDefRange;
    /// How the axes convert the settings of older files.
    TStyleOldAxisCompatibilityRec FCompatibility;

private:
    const TGraphLegendFormatRec* LegendSlot(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType) const;
};
