#include "XG_Graph_Base.h"

#include "W_ProcsCanvas.h"

#include <algorithm>

TWGraph_Base::TWGraph_Base()
{
    InitStyleGridStyleRec(FStyleGrid);
    InitStyleGraphFontRec(FStyleFont);
    InitStyleSpacingRec(FStyleSpacing);
}

int32_t TWGraph_Base::Get_GraphRectWidth() const
{
    const int64_t w = static_cast<int64_t>(FGraphRects.Graph.Right) - FGraphRects.Graph.Left + 1;
    return static_cast<int32_t>(std::clamp<int64_t>(w, 1, INT32_MAX));
}

int32_t TWGraph_Base::Get_GraphRectHeight() const
{
    const int64_t h = static_cast<int64_t>(FGraphRects.Graph.Bottom) - FGraphRects.Graph.Top + 1;
    return static_cast<int32_t>(std::clamp<int64_t>(h, 1, INT32_MAX));
}

int32_t TWGraph_Base::Get_Spacer() const
{
    if (FStyleSpacing.Spacer > 0) return MarginUnitsToPixels(FStyleSpacing.Units, FStyleSpacing.Spacer);
    return DefaultSpacer();
}

void TWGraph_Base::Set_FontMetrics(TGraphLegendTypes aLegendType, int32_t aSize, int32_t aHeight)
{
    FFontSizes[aLegendType] = aSize;
    FFontHeights[aLegendType] = aHeight;
}

TStyleGraphFontSubRec TWGraph_Base::Get_FontStyle(TGraphLegendTypes aLegendType) const
{
    return FStyleFont.Fonts[aLegendType];
}

TBkGroundColorRec TWGraph_Base::Get_BkGroundColor(TGraphBkGroundTypes aItem) const
{
    const TBkGroundHSLRec& e = FStyleGrid.BkGroundHSLs[aItem];
    if (e.PaintType == bp_Opaque) return {bp_Opaque, BkGroundHSLToColor(e)};
    const TBkGroundHSLRec& bk = FStyleGrid.BkGroundHSLs[gbk_BkGround];
    const bool inner = aItem == gbk_GraphRect || aItem == gbk_Handles || aItem == gbk_Sliders;
    if (inner && bk.PaintType == bp_Opaque) return {bp_Transparent, BkGroundHSLToColor(bk)};
    return {bp_Transparent, FThemePortType == gtp_Crt ? FColor : FNonCrtBkColor};
}

TGridLineColorRec TWGraph_Base::Get_GridLineColor(TGraphGridLineTypes aItem) const
{
    const TGridLineHSLRec& e = FStyleGrid.GridLineHSLs[aItem];
    TGridLineColorRec r;
    r.Style = e.PenStyle;
    r.Penwidth = e.PenWidth;
    r.PaintType = e.PaintType;
    r.C = GridLineHSLToColor(e);
    TGraphGridLineTypes coarser = aItem;
    switch (aItem) {
    case ggl_GraphGrid1: coarser = ggl_GraphGrid0; break;
    case ggl_GraphGrid2: coarser = ggl_GraphGrid1; break;
    case ggl_ContourGrid1: coarser = ggl_ContourGrid0; break;
    case ggl_ContourGrid2: coarser = ggl_ContourGrid1; break;
    default: break;
    }
    if (coarser != aItem && Get_GridLineColor(coarser).PaintType == gp_Transparent) r.PaintType = gp_Transparent;
    return r;
}
