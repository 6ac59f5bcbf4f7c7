/*
 * Lays out and paints a vertical colour bar with ticks and maps its rows back to z values. New
 * sizes or levels empty two lists, ticks and bands, which CalcLevels then fills and sorts by row.
 * Tick rows are canvas rows, while band rows count from the top of the outer rectangle, because
 * bands are painted into a bitmap of that size. The colours must be painted before the labels,
 * which sample that bitmap for their contrast colour. Row-to-value conversion needs just the bar
 * rectangle and the range passed in; snapping uses the tick list.
 */
#include "XG_Contour_LevelLegend.h"

#include "XG_Graph_Axis_Utils.h"
#include "XG_Ranging.h"

#include "W_Math0.h"
#include "W_ProcsCanvas.h"

#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "Platform/TextAlign.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

constexpr double kLigParam = 0.1;
constexpr int32_t kMaxTicks = 210;

// Stable, so entries on the same row keep the order they were added in. For bands this decides the
// colour: the first entry of a row is painted and the next finds no height left.
void SortByRow(std::vector<TLevelLegendItem>& l)
{
    std::stable_sort(l.begin(), l.end(), [](const TLevelLegendItem& a, const TLevelLegendItem& b) { return a.Rast < b.Rast; });
}

} // namespace

void TContourLevelLegend::Set_Sizes(const TIntRect& aRectOuter, const TWHRec& aPoolSize, int32_t aFontHeight)
{
    Clear_DrawBuffers();
    FRectOuter = aRectOuter;
    // Keeps width and height from going negative: Left 10 with Right 4 becomes Right 10, an empty
    // rectangle.
    FRectOuter.Right = std::max(FRectOuter.Right, FRectOuter.Left);
    FRectOuter.Bottom = std::max(FRectOuter.Bottom, FRectOuter.Top);
    FPoolSize = aPoolSize;
    FFontHeight = aFontHeight;
    FRectInner = FRectOuter;
    // A low rectangle can turn the bar inside out: rows 0 to 20 with a font height of 12 give Top
    // 12 and Bottom 8. HasLevels, PixelToValue and PixelToRange test for this.
    FRectInner.Top += aFontHeight;
    FRectInner.Bottom -= aFontHeight;
}

void TContourLevelLegend::Set_ContourLevels(const TContourLevelsRec& aContourLevels)
{
    Clear_DrawBuffers();
    CopyContourLevels(aContourLevels, FContourLevels);
}

// Leaves the contour levels, the last painted bitmap and the grid error flag as they are.
void TContourLevelLegend::Clear_DrawBuffers()
{
    FLevelLegends.clear();
    FLevelColors.clear();
}

// Appends to both lists, so they must be empty on entry; a second call without a clear would
// double the ticks and bands. An invalid range resets the error flag and adds nothing.
void TContourLevelLegend::CalcLevels(const TGraphRangeRec& zRangeEx)
{
    FGridError = false;
    if (!IsValidGraphRange(zRangeEx)) return;
    TGraphRangeRec z = zRangeEx;
    try {
        // the bar in bitmap rows
        const int32_t barTop = FRectInner.Top - FRectOuter.Top, barBottom = FRectInner.Bottom - FRectOuter.Top;
        const int32_t outerHeight = FRectOuter.Bottom - FRectOuter.Top;
        AlignGridRangeToStep(z.R, z.Step.Lin, z.RR);

        TZahlVector values(kMaxTicks, 0.0);
        TIntegerVector pixels(kMaxTicks, 0);
        int32_t count = 0;
        bool full = false;
        // Gets the bar's canvas rows, so tick rows are canvas rows, unlike the band rows computed
        // below from barTop and barBottom.
        CalcGridValues(z.AxisType, z.R, z.RR, z.Step.Lin, FRectInner.Top, FRectInner.Bottom, 1, count, full, values,
                       &pixels, nullptr);
        FGridError = full;
        for (int32_t i = 0; i < count; ++i)
            FLevelLegends.push_back({values[static_cast<size_t>(i)], pixels[static_cast<size_t>(i)], 0,
                                     FormatAxisValue(z, values[static_cast<size_t>(i)], 1.0)});
        // Draw_LevelLegends and GridLinesToRange both walk the ticks from top to bottom and depend
        // on this order.
        SortByRow(FLevelLegends);

        // The stated count is cut to the shorter of the two arrays, so the loop can't index past
        // either one.
        const int32_t n = std::min<int32_t>(FContourLevels.N, static_cast<int32_t>(std::min(FContourLevels.Ls.size(), FContourLevels.Cs.size())));
        if (n > 0) {
            for (int32_t i = 0; i < n; ++i) {
                const double v = FContourLevels.Ls[static_cast<size_t>(i)];
                // Relative to the bitmap: with the outer top at 100 and the bar's top at 112,
                // barTop is 12.
                const double pos = AxisValueToPos(v, z.AxisType, 1, z.R, {double(barTop), double(barBottom)},
                                                  z.LigShift, kLigParam);
                const int32_t row =
                    IsIntRange(pos) ? static_cast<int32_t>(std::clamp<int64_t>(RoundHalfEven(pos), -32000, 32000)) : barTop;
                // The row is the lower edge of the band that gets this colour, so a level's colour
                // lies above its own row.
                FLevelColors.push_back({v, row, FContourLevels.Cs[static_cast<size_t>(i)], QString()});
            }
            // Closes the bar below the lowest edge. Its row is the full bitmap height, so this
            // colour also fills the margin under the bar.
            FLevelColors.push_back({z.R.min, outerHeight, GetNearestBW(FContourLevels.Cs[0]), QString()});
            SortByRow(FLevelColors);
        }
    } catch (const std::exception&) {
        // the items made so far stay
    }
}

bool TContourLevelLegend::HasLevels() const { return !FLevelColors.empty() && FRectInner.Top < FRectInner.Bottom; }

void TContourLevelLegend::Draw_LevelColors(QPainter& aCanvas, bool aDrawAtOrigin)
{
    const int32_t w = FRectOuter.Right - FRectOuter.Left, h = FRectOuter.Bottom - FRectOuter.Top;
    if (w <= 0 || h <= 0) return;
    // Kept as a member because Draw_LevelLegends reads its pixels later; it is rebuilt on every
    // call with a non-empty rectangle.
    FLevelColorsBitmap = QImage(w, h, QImage::Format_RGB32);
    FLevelColorsBitmap.fill(Qt::white);
    {
        QPainter p(&FLevelColorsBitmap);
        const int32_t left = FRectInner.Left - FRectOuter.Left, right = FRectInner.Right - FRectOuter.Left;
        const int32_t top = FRectInner.Top - FRectOuter.Top, bottom = FRectInner.Bottom - FRectOuter.Top;
        // A single entry can remain when CalcLevels was stopped by an exception after its first
        // band; its colour then fills the whole bar.
        if (FLevelColors.size() == 1) {
            p.fillRect(QRect(left, top, right - left, bottom - top), ColorToQColor(FLevelColors[0].Color));
        } else {
            // Each band runs from the previous edge to its own. With top 12 and edges 40, 90 and
            // 200, the fills are 12 to 40, 40 to 90 and 90 to 200. An edge at 5 lies above the
            // bar, so it paints nothing and leaves the start at 12.
            int32_t from = top;
            for (const TLevelLegendItem& b : FLevelColors) {
                if (b.Rast > from) p.fillRect(QRect(left, from, right - left, b.Rast - from), ColorToQColor(b.Color));
                from = std::max(from, b.Rast);
            }
        }
    }
    if (aDrawAtOrigin)
        aCanvas.drawImage(0, 0, FLevelColorsBitmap);
    else
        aCanvas.drawImage(FRectOuter.Left, FRectOuter.Top, FLevelColorsBitmap);
}

void TContourLevelLegend::Draw_LevelLegends(QPainter& aCanvas, TGraphFrameTypes aFrameType, int32_t aGridLineWidth,
                                            uint32_t aFrameColor, const TGridLineColorRec& aGridLineColor,
                                            bool /*aDrawAtOrigin*/)
{
    aCanvas.save();
    aCanvas.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(ColorToQColor(aGridLineColor.C));
    // Width 0 is valid in Qt: a cosmetic pen, one pixel wide.
    pen.setWidth(std::max(aGridLineWidth, 0));
    const bool lines = aGridLineColor.PaintType != gp_Transparent;
    const int32_t x = FRectInner.Left + FFontHeight;
    // Row below which the next label may start; -1 lets a tick on row 0 have one. With a font
    // height of 12, a label at row 50 blocks row 60 but not row 63.
    int32_t lastBottom = -1;
    for (const TLevelLegendItem& t : FLevelLegends) {
        if (lines) {
            aCanvas.setCompositionMode(aGridLineColor.PaintType == gp_Merge ? QPainter::RasterOp_NotSourceXorDestination
                                                                            : QPainter::CompositionMode_SourceOver);
            aCanvas.setPen(pen);
            aCanvas.drawLine(FRectInner.Left, t.Rast, FRectInner.Left + FFontHeight / 2, t.Rast);
            // Back to normal painting, or the label would be combined with the bar by the raster
            // operation too.
            aCanvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (t.Rast > lastBottom) {
            // Canvas position turned into a bitmap position at the label's left edge. Outside the
            // bitmap, or before one was painted, white is assumed.
            const QPoint b(x - FRectOuter.Left, t.Rast - FRectOuter.Top);
            const uint32_t under =
                FLevelColorsBitmap.valid(b) ? QColorToColor(QColor(FLevelColorsBitmap.pixel(b))) : 0xFFFFFFu;
            aCanvas.setPen(ColorToQColor(GetContrastColor(under)));
            const int32_t top = t.Rast - TwoThirds(FFontHeight);
            TextOutInRect(aCanvas, t.Legend, {x, top, FRectInner.Right, top + FFontHeight}, TA_LEFT);
            lastBottom = t.Rast + FFontHeight;
        }
    }
    if (!FLevelLegends.empty()) {
        aCanvas.setPen(QPen(ColorToQColor(aFrameColor), 1));
        DrawGraphFrame(aCanvas, FRectOuter, aFrameType, aFrameColor);
    }
    aCanvas.restore();
}

double TContourLevelLegend::PixelToValue(int32_t Y, const TGraphRangeRec& zRE) const
{
    if (FRectInner.Bottom <= FRectInner.Top) return zRE.R.min;
    try {
        return AxisPosToValue(Y, zRE.AxisType, 1, {double(FRectInner.Top), double(FRectInner.Bottom)}, zRE.R,
                              zRE.LigShift, kLigParam);
    } catch (const std::exception&) {
        return 0;
    }
}

void TContourLevelLegend::PixelToRange(const TGraphRangeRec& zRE, int32_t Zoom1, int32_t Zoom2,
                                       TMinMaxRec& ZoomRange) const
{
    if (FRectInner.Bottom <= FRectInner.Top) {
        ZoomRange = zRE.R;
        return;
    }
    try {
        // If the second conversion throws, min is new and max is still the caller's value; the
        // swap below orders them in that case too.
        ZoomRange.min = AxisPosToValue(Zoom1, zRE.AxisType, 1, {double(FRectInner.Top), double(FRectInner.Bottom)},
                                       zRE.R, zRE.LigShift, kLigParam);
        ZoomRange.max = AxisPosToValue(Zoom2, zRE.AxisType, 1, {double(FRectInner.Top), double(FRectInner.Bottom)},
                                       zRE.R, zRE.LigShift, kLigParam);
    } catch (const std::exception&) {
        // the range as far as computed
    }
    // Rows grow downwards and values upwards. On a linear bar from row 100 to 200 showing 0 to 10,
    // a drag from 120 to 170 gives 8 and 3, stored as 3 to 8.
    if (ZoomRange.min > ZoomRange.max) std::swap(ZoomRange.min, ZoomRange.max);
}

// Sets just the horizontal edges of aR; its top and bottom stay the caller's.
bool TContourLevelLegend::Get_ZoomRect(QPoint aPt, int32_t aSpacer, TIntRect& aR) const
{
    const bool in = aPt.y() >= FRectOuter.Top && aPt.y() <= FRectOuter.Bottom && aPt.x() >= FRectOuter.Left &&
                    aPt.x() <= std::min(FRectOuter.Right, FRectOuter.Left + aSpacer);
    if (in) {
        aR.Left = FRectInner.Left;
        aR.Right = FRectInner.Right;
    }
    return in;
}

// Snaps outwards, which needs aPixPos1 to be the upper row. With ticks at 100, 120, 140 and 160,
// the span 125 to 133 becomes 120 to 140. Where no tick lies beyond an end, the pixel range keeps
// the bar's edge and that side of aValRange keeps the caller's value.
bool TContourLevelLegend::GridLinesToRange(int32_t aPixPos1, int32_t aPixPos2, TMinMaxRec& aValRange,
                                           TMinMaxIntRec& aFullPixRange, TMinMaxIntRec& aPixRange) const
{
    aFullPixRange = {FRectInner.Top, FRectInner.Bottom};
    aPixRange = aFullPixRange;
    auto below = [this](int32_t pix) {
        return std::find_if(FLevelLegends.begin(), FLevelLegends.end(),
                            [pix](const TLevelLegendItem& t) { return t.Rast > pix; });
    };
    auto t2 = below(aPixPos2);
    if (t2 != FLevelLegends.end()) {
        aValRange.max = t2->Raster;
        aPixRange.max = t2->Rast;
    }
    auto t1 = below(aPixPos1);
    if (t1 != FLevelLegends.begin() && !FLevelLegends.empty()) {
        // Steps back from the first tick below the position to the last one at or above it; the
        // test against begin makes this step valid.
        --t1;
        aValRange.min = t1->Raster;
        aPixRange.min = t1->Rast;
    }
    if (aValRange.min > aValRange.max) std::swap(aValRange.min, aValRange.max);
    if (aPixRange.min > aPixRange.max) std::swap(aPixRange.min, aPixRange.max);
    return !FLevelLegends.empty();
}

TIntRect TContourLevelLegend::Get_ClickRectMarkerPool(bool ForClick) const
{
    TIntRect r;
    r.Left = FRectOuter.Right + 2;
    r.Right = r.Left + FPoolSize.W;
    r.Bottom = FRectOuter.Bottom;
    r.Top = r.Bottom - FPoolSize.H;
    if (ForClick) r = {r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2};
    return r;
}
