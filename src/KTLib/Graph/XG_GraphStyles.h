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

    // All fields zero until the style is initialised, read or assigned.
    TStyleGridStyleRec FGrid;
    TStyleLegendsRec FLegends;
    TStyleRangeLevelRec FRangeLevel;
    TStyleSpacingRec FSpacing;
    TStyleGraphFontRec FFont;
    TStyleCurveRec FCurves;

private:
    const TGraphLegendFormatRec* LegendSlot(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType) const;
};
