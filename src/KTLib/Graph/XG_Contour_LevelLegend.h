#pragma once

// The level legend of a colour map: a vertical bar with one coloured band
// per contour level, numbered ticks along it, a frame, and a small pool for
// level markers beside it; it converts between canvas rows of the bar and z
// values (zooming the z range with the mouse, snapping to ticks).
//
// Calling order: Set_Sizes when the layout changes, Set_ContourLevels and
// CalcLevels when new levels arrive (Clear_DrawBuffers first when the range
// changes), then HasLevels, Draw_LevelColors and Draw_LevelLegends when
// painting. Rectangles are (Left, Top, Right, Bottom), right and bottom one
// past the last pixel.

#include "XG_Utils.h"

#include "Platform/Object.h"

#include <QImage>
#include <QString>

#include <vector>

class QPainter;

/// A tick (value, canvas row, label) or a colour band's lower edge (value,
/// bitmap row, colour).
struct TLevelLegendItem
{
    double Raster = 0;
    int32_t Rast = 0;
    uint32_t Color = 0;
    QString Legend;
};

class TContourLevelLegend : public TObject
{
public:
    /// Empties the draw buffers; the outer rectangle (its right and bottom
    /// edges raised to its left and top where they lie before them), the
    /// marker pool's size and the number font's height. The bar is the outer
    /// rectangle less one font height at the top and at the bottom.
    void Set_Sizes(const TIntRect& aRectOuter, const TWHRec& aPoolSize, int32_t aFontHeight);
    /// Empties the draw buffers and keeps a copy of the first N levels.
    void Set_ContourLevels(const TContourLevelsRec& aContourLevels);
    void Clear_DrawBuffers();
    /// Ticks and colour bands for a valid z range with its step; an error
    /// keeps what was made so far.
    void CalcLevels(const TGraphRangeRec& zRangeEx);
    /// There are colour bands and the bar has a height.
    bool HasLevels() const;
    /// Paints the bar (above the highest level its colour, between two levels
    /// the lower one's, below the lowest the map's background) and draws it
    /// at (0, 0) or at the outer rectangle's corner.
    void Draw_LevelColors(QPainter& aCanvas, bool aDrawAtOrigin);
    /// Tick lines, their labels (a label that would overlap the one above it
    /// is left out; each in the contrast colour of the bar under it) and the
    /// frame, in canvas coordinates.
    void Draw_LevelLegends(QPainter& aCanvas, TGraphFrameTypes aFrameType, int32_t aGridLineWidth,
                           uint32_t aFrameColor, const TGridLineColorRec& aGridLineColor, bool aDrawAtOrigin);
    /// The z value at canvas row Y: R.max at the bar's top, R.min at its
    /// bottom, and R.min for a bar of no height.
    double PixelToValue(int32_t Y, const TGraphRangeRec& zRE) const;
    /// The z range between two canvas rows (ordered); R without a bar.
    void PixelToRange(const TGraphRangeRec& zRE, int32_t Zoom1, int32_t Zoom2, TMinMaxRec& ZoomRange) const;
    /// Whether a zoom drag may start at the point (on the legend, within
    /// aSpacer of its left edge); aR then spans the bar horizontally.
    bool Get_ZoomRect(QPoint aPt, int32_t aSpacer, TIntRect& aR) const;
    /// Snaps a pixel span to the ticks; false without ticks.
    bool GridLinesToRange(int32_t aPixPos1, int32_t aPixPos2, TMinMaxRec& aValRange, TMinMaxIntRec& aFullPixRange,
                          TMinMaxIntRec& aPixRange) const;
    /// The marker pool beside the legend's lower right corner; for clicks 2
    /// pixels larger on every side.
    TIntRect Get_ClickRectMarkerPool(bool ForClick) const;

    const TIntRect& Get_RectOuter() const { return FRectOuter; }
    const TIntRect& Get_RectInner() const { return FRectInner; }
    bool Get_GridError() const { return FGridError; }
    const std::vector<TLevelLegendItem>& Get_LevelLegends() const { return FLevelLegends; }
    const std::vector<TLevelLegendItem>& Get_LevelColors() const { return FLevelColors; }
    /// The painted bar, the size of the outer rectangle.
    const QImage& Get_LevelColorsBitmap() const { return FLevelColorsBitmap; }

private:
    TIntRect FRectInner;
    TIntRect FRectOuter;
    int32_t FFontHeight = 0;
    TWHRec FPoolSize;
    TContourLevelsRec FContourLevels;
    std::vector<TLevelLegendItem> FLevelLegends;
    std::vector<TLevelLegendItem> FLevelColors;
    QImage FLevelColorsBitmap;
    bool FGridError = false;
};
