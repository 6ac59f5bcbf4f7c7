#pragma once

// The graph control core as the drawing lists and axes of the graph library
// see it: the layout rectangles, the font sizes and heights of the five font
// kinds, the spacer, and the colours of backgrounds and grid lines by the
// rules of the layout style. The window of a graph derives from this core
// together with its widget class, so that everything a graph computes and
// paints stays callable without a window.
//
// The layout style's grid, font and spacing records are held here until the
// layout style object owns them; the layout code fills the rectangles and the
// font tables.

#include "XG_Style_Utils.h"

#include "Object.h"

#include <array>
#include <cstdint>

class TWGraph_Base : public TObject
{
public:
    TWGraph_Base();
    ~TWGraph_Base() override = default;

    // ------------------------------------------------------------ graph type
    TGraphTypes Get_GraphType() const { return FGraphType; }
    virtual void Set_GraphType(TGraphTypes aValue) { FGraphType = aValue; }

    // ------------------------------------------------------------ layout
    const TGraphRectRec& Get_GraphRects() const { return FGraphRects; }
    void Set_GraphRects(const TGraphRectRec& aRects) { FGraphRects = aRects; }
    /// Width and height of the graph rectangle, both edges counted, at least 1.
    int32_t Get_GraphRectWidth() const;
    int32_t Get_GraphRectHeight() const;
    TWHRec Get_GraphRectSize() const { return {Get_GraphRectWidth(), Get_GraphRectHeight()}; }
    /// The style's spacer in pixels when it is set (above 0), else ten
    /// points in pixels of the screen.
    int32_t Get_Spacer() const;

    // ------------------------------------------------------------ fonts
    int32_t Get_FontSize(TGraphLegendTypes aLegendType) const { return FFontSizes[aLegendType]; }
    int32_t Get_FontHeight(TGraphLegendTypes aLegendType) const { return FFontHeights[aLegendType]; }
    /// Stores the point size and the character height in pixels of a font kind
    /// (the layout's font setup).
    void Set_FontMetrics(TGraphLegendTypes aLegendType, int32_t aSize, int32_t aHeight);
    /// The layout style's sub font of the kind.
    TStyleGraphFontSubRec Get_FontStyle(TGraphLegendTypes aLegendType) const;

    // ------------------------------------------------------------ colours
    /// The control's own colour (of transparent areas on screen).
    uint32_t Get_Color() const { return FColor; }
    void Set_Color(uint32_t aColor) { FColor = aColor; }
    TGraphThemePortTypes Get_ThemePortType() const { return FThemePortType; }
    void Set_ThemePortType(TGraphThemePortTypes aValue) { FThemePortType = aValue; }
    /// Opaque elements give their own colour; a transparent graph rectangle,
    /// handle or slider gives the colour of an opaque window background; other
    /// transparent elements the control's colour on screen, else white.
    TBkGroundColorRec Get_BkGroundColor(TGraphBkGroundTypes aItem) const;
    /// The style of a grid-line kind; the sub grids are transparent whenever
    /// the grid above them is.
    TGridLineColorRec Get_GridLineColor(TGraphGridLineTypes aItem) const;

    // ------------------------------------------------------------ layout style records
    TStyleGridStyleRec& StyleGrid() { return FStyleGrid; }
    const TStyleGridStyleRec& StyleGrid() const { return FStyleGrid; }
    TStyleGraphFontRec& StyleFont() { return FStyleFont; }
    const TStyleGraphFontRec& StyleFont() const { return FStyleFont; }
    TStyleSpacingRec& StyleSpacing() { return FStyleSpacing; }
    const TStyleSpacingRec& StyleSpacing() const { return FStyleSpacing; }

protected:
    TGraphTypes FGraphType = gt_Cartesian;
    TGraphRectRec FGraphRects;
    std::array<int32_t, GraphLegendTypeCount> FFontSizes{};
    std::array<int32_t, GraphLegendTypeCount> FFontHeights{};
    uint32_t FColor = 0xFFFFFF;
    uint32_t FNonCrtBkColor = 0xFFFFFF; ///< transparent areas when not drawn on screen
    TGraphThemePortTypes FThemePortType = gtp_Crt;
    TStyleGridStyleRec FStyleGrid;
    TStyleGraphFontRec FStyleFont;
    TStyleSpacingRec FStyleSpacing;
};
