/*
 * Turns a value grid and a list of levels into pixels in two passes: cell fills first, collecting
 * iso-line segments on the way, then those segments on top in the manner the contour style asks
 * for. DrawContour is the entry that also computes the levels where the axis type calls for it; it
 * passes them to Render_Contour and then marks the picture valid, which lasts until ResetValid.
 * QPainter works on the image under a format guard that ends before the direct line drawing
 * starts. The marker outlines are a separate list, calculated cell by cell from a grid and painted
 * onto the caller's canvas.
 */
#include "XG_Contour_Bitmap.h"

#include "XG_Graph_Base.h"
#include "XG_Style_Contours.h"

#include "W_ProcsCanvas.h"
#include "W_Stream.h"

#include "Platform/SysColors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// While painting with QPainter the (opaque) pixels are read as
/// premultiplied, which they equal; afterwards as the bitmap's own format.
class TOpaquePainting
{
public:
    // Holds the image by reference, so the image must outlive the guard. Declare the guard before
    // the QPainter of the same scope: destruction runs in reverse, so the painter ends before the
    // format is switched back.
    explicit TOpaquePainting(QImage& aImage) : FImage(aImage)
    {
        FImage.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    ~TOpaquePainting() { FImage.reinterpretAsFormat(QImage::Format_ARGB32); }
    // A copy would switch the format back in its own destructor while the first guard is still in
    // use.
    TOpaquePainting(const TOpaquePainting&) = delete;
    TOpaquePainting& operator=(const TOpaquePainting&) = delete;

private:
    QImage& FImage;
};

// The number of levels that have both a value and a colour, whatever N claims: N = 12 with 12
// values and 10 colours gives 10, and a negative N gives 0. The renderers index Ls and Cs up to
// this count without further checks.
int32_t LevelCount(const TContourLevelsRec& aLevels)
{
    return std::max<int32_t>(0, std::min<int32_t>(aLevels.N, static_cast<int32_t>(std::min(aLevels.Ls.size(), aLevels.Cs.size()))));
}

} // namespace

// The graph is kept as a plain pointer and is not owned. It may be null, in which case the
// settings methods fall back to fixed defaults.
TContourBitmap::TContourBitmap(TWGraph_Base* aGraph) : FGraph(aGraph), FContourColor(TContourColor::Create_Rainbow()) {}

TContourBitmap::~TContourBitmap() = default;

void TContourBitmap::Assign_ContourColor(const TContourColor* Source) { FContourColor->Assign(Source); }

// Only the flag and the marker outlines change; pixels, colour map and the error state stay until
// the next drawing.
void TContourBitmap::ResetValid()
{
    FIsValid = false;
    MarkerOutLines_Reset();
}

void TContourBitmap::DrawClear()
{
    FContourError = false;
    Clear(0xFFFFFFFFu);
}

void TContourBitmap::Draw_ContourError(const QString& aExternalError)
{
    if (Empty()) return;
    // A text from the caller wins; otherwise the state left by the last level computation decides,
    // and an empty result draws nothing.
    const QString text = aExternalError.isEmpty() ? ContourLevelErrorText(FContourError) : aExternalError;
    if (text.isEmpty()) return;
    TOpaquePainting opaque(Image());
    QPainter p(&Image());
    const QFontMetrics fm(p.font());
    // The box is measured with the painter's own font, so the red background fits the single line
    // of text exactly.
    const QRect r(10, 10, fm.horizontalAdvance(text), fm.height());
    p.fillRect(r, QColor(255, 0, 0));
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

TContourSettingsRec TContourBitmap::Get_ContourSettings() const
{
    TContourSettingsRec s;
    if (!FGraph) return s;
    s.BkGround = FGraph->Get_BkGroundColor(gbk_Contour);
    s.Outline = FGraph->Get_ContourOutlineColor(cou_Outline);
    const TStyleContours& c = *FGraph->Get_LayoutStyle().FContours;
    s.ContourType = c.FContourType;
    // Derived once here so that the fills, the background choice and the outlines agree on whether
    // colours are drawn.
    s.ColorsDrawn = s.ContourType == con_ColorsOnly || s.ContourType == con_ColorsOutlines;
    s.OutlineBW = c.FContourOutlineBW;
    return s;
}

TContourOutlineRec TContourBitmap::Get_MarkerOutlineColor(bool& aColorsDrawn) const
{
    aColorsDrawn = true;
    if (!FGraph) return {1, coup_Opaque, 0};
    const TContourTypes t = FGraph->Get_LayoutStyle().FContours->FContourType;
    aColorsDrawn = t == con_ColorsOnly || t == con_ColorsOutlines;
    return FGraph->Get_ContourOutlineColor(cou_LevelMarker);
}

void TContourBitmap::DrawContour(const TGraphRangeRec& aRE, const TContourMapRec& aMap,
                                 const TContourRenderLevelRec& aContourRenderLevel, TContourLevelsRec& aContourLevels)
{
    FContourError = false;
    if (AxisTypesContourZ.Contains(aRE.AxisType)) {
        // The buffer size is the upper limit for the number of levels. The count that comes back
        // is clamped to it before it is used for copying.
        TZahlVector levels(100, 0.0);
        int32_t n = 0;
        bool tooMany = false;
        CalcContourLevels(aRE.AxisType, aRE.R, aRE.RR, aRE.Step.Lin, aContourRenderLevel, n, tooMany, levels);
        FContourError = tooMany;
        n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(levels.size()));
        if (n > 0) {
            // The map is set to n colours before its colours are fetched, so that level i finds
            // its colour at index i.
            FContourColor->Set_NumColors(n);
            aContourLevels.N = n;
            aContourLevels.Ls.assign(levels.begin(), levels.begin() + n);
            aContourLevels.Cs = FContourColor->Get_Colors();
        } else {
            // Without levels the map still gets a usable number of colours, and the emptied level
            // record makes the rendering stop after the background.
            FContourColor->Set_NumColors(10);
            aContourLevels.N = 0;
            ClearContourLevels(aContourLevels);
        }
    }
    // Runs for every axis type, with computed or given levels. The error text has to follow it,
    // because the rendering begins by clearing the whole bitmap.
    Render_Contour(aContourLevels, aMap);
    if (FContourError) Draw_ContourError(QString());
    FIsValid = true;
}

void TContourBitmap::FillCellRect(const TIntRect& r, TColor32 c)
{
    // The rectangle is clipped to the bitmap, with Right and Bottom exclusive: Left = -3 and Right
    // = 5 fill columns 0 to 4.
    const int32_t l = std::max(r.Left, 0), t = std::max(r.Top, 0);
    const int32_t rt = std::min(r.Right, Width()), b = std::min(r.Bottom, Height());
    QImage& img = Image();
    for (int32_t y = t; y < b; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // The end is never placed before the start. A cell beyond the right edge, say l = 50 with
        // rt = 30, gives an empty range instead of a reversed one.
        std::fill(line + l, line + std::max(l, rt), c);
    }
}

void TContourBitmap::Render_Contour(const TContourLevelsRec& aLevels, const TContourMapRec& aMap)
{
    if (Empty()) return;
    const TContourSettingsRec s = Get_ContourSettings();
    const int32_t n = LevelCount(aLevels);
    // The colour left visible below the lowest level. Without fills it must differ from the
    // outline, so a transparent background or one equal to the outline colour is replaced by a
    // contrast colour. With fills it follows the first level's colour, or is white when there are
    // no levels.
    uint32_t bk;
    if (!s.ColorsDrawn)
        bk = s.BkGround.PaintType == bp_Transparent || s.BkGround.C == s.Outline.C ? GetContrastColor(s.Outline.C)
                                                                                  : s.BkGround.C;
    else
        bk = n > 0 ? GetNearestBW(aLevels.Cs[0]) : 0xFFFFFFu;
    Clear(Color32(bk));
    // A cell needs two rows and two columns of grid points, so a smaller grid leaves just the
    // background.
    if (s.ContourType == con_None || n == 0 || aMap.Rows < 2 || aMap.Cols < 2) return;

    std::vector<TSegment> segs;
    {
        TOpaquePainting opaque(Image());
        // The fast path finds levels by binary search, which needs ascending values. NaN is tested
        // separately because every comparison with it is false, so is_sorted alone would let it
        // pass.
        const bool sorted = std::is_sorted(aLevels.Ls.begin(), aLevels.Ls.begin() + n) &&
                            std::none_of(aLevels.Ls.begin(), aLevels.Ls.begin() + n, [](double v) { return std::isnan(v); });
        // The fast path stores level counts per cell in 16 bits, hence the limit on n. Everything
        // it cannot take goes to the plain path, which makes no demand on the order of the levels.
        if (FPlainRendering || !sorted || n > std::numeric_limits<uint16_t>::max())
            Render_FillsPlain(aLevels, aMap, s.ColorsDrawn, segs);
        else
            Render_Fills(aLevels, aMap, s.ColorsDrawn, segs);
    }
    // With colours only, the segments are redrawn in their own level's colour over the band edges,
    // which were filled without anti-aliasing. With colours and outlines the outline colour is
    // forced, since lines in the level colours would vanish in the fills.
    switch (s.ContourType) {
    case con_ColorsOnly: Draw_OutlinesAA(segs); break;
    case con_OutlinesOnly: Draw_Outlines(segs, s.Outline, s.OutlineBW, false); break;
    case con_ColorsOutlines: Draw_Outlines(segs, s.Outline, true, true); break;
    default: break;
    }
}

void TContourBitmap::Render_FillsPlain(const TContourLevelsRec& aLevels, const TContourMapRec& aMap, bool aColorsDrawn,
                                       std::vector<TSegment>& aSegs)
{
    const int32_t n = LevelCount(aLevels);
    QPainter p(&Image());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // The level loop must be the outer one: each level paints over the lower ones, so at the end a
    // point shows the last level that reached it.
    for (int32_t i = 0; i < n; ++i) {
        const TColor32 c = Color32(aLevels.Cs[static_cast<size_t>(i)]);
        p.setBrush(QColor::fromRgb(c));
        const double L = aLevels.Ls[static_cast<size_t>(i)];
        for (int32_t r = 0; r + 1 < aMap.Rows; ++r)
            for (int32_t col = 0; col + 1 < aMap.Cols; ++col) Render_Cell(p, aMap, col, r, L, c, aColorsDrawn, aSegs);
    }
}

// One level in one cell: the part of the cell at or above the level is filled
// (the whole cell when no corner lies below it) and the level's outline
// pieces are kept for drawing over all fills.
void TContourBitmap::Render_Cell(QPainter& p, const TContourMapRec& aMap, int32_t aCol, int32_t aRow, double aLevel,
                                 TColor32 c, bool aColorsDrawn, std::vector<TSegment>& aSegs)
{
    TContourCellPoints pts;
    TIntRect cell;
    TContourOutlineVertices o;
    // The sign of k selects the fill: positive is the number of polygon points, negative means the
    // whole cell, and zero fills nothing.
    const int32_t k = Calc_ContourCell(aMap, aCol, aRow, aLevel, pts, o, cell);
    if (aColorsDrawn) {
        if (k > 0)
            p.drawPolygon(pts.data(), k);
        else if (k < 0)
            FillCellRect(cell, c);
    }
    // A cell yields at most two segments per level. They are kept even when no colours are drawn,
    // because the outline styles draw from this list alone.
    std::array<TOutlinePixSegment, 2> s;
    const int32_t m = Get_OutlinePixSegment(&o, s);
    for (int32_t j = 0; j < m; ++j) aSegs.push_back({s[static_cast<size_t>(j)].From, s[static_cast<size_t>(j)].To, c});
}

void TContourBitmap::Render_Fills(const TContourLevelsRec& aLevels, const TContourMapRec& aMap, bool aColorsDrawn,
                                  std::vector<TSegment>& aSegs)
{
    const int32_t n = LevelCount(aLevels);
    // Cells lie between grid points, so there is one less than the points in each direction. The
    // caller has ensured at least one of each, which the division by nc below relies on.
    const int32_t nc = aMap.Cols - 1, nr = aMap.Rows - 1;
    const size_t cells = static_cast<size_t>(nc) * static_cast<size_t>(nr);
    const double* L = aLevels.Ls.data();

    // Per cell: w levels lie at or below every corner (the highest of them
    // fills the cell whole and hides the lower ones), u levels at or below
    // the highest corner; levels w .. u - 1 cross the cell.
    std::vector<uint16_t> W(cells), U(cells);
    // First the number of fills per level, later the position of each level's first entry. The
    // extra last element ends up as the total, so level i always owns the entries from start[i] up
    // to start[i + 1].
    std::vector<int64_t> start(static_cast<size_t>(n) + 1, 0);
    for (int32_t r = 0; r < nr; ++r)
        for (int32_t c = 0; c < nc; ++c) {
            const double z[4] = {aMap.z[r][c], aMap.z[r][c + 1], aMap.z[r + 1][c + 1], aMap.z[r + 1][c]};
            // Starting from the opposite infinities lets the first real corner set both bounds. A
            // cell with four NaN corners keeps hi at minus infinity and so reaches no finite
            // level.
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            bool nan = false;
            for (double v : z) {
                if (std::isnan(v)) {
                    nan = true;
                    continue;
                }
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            // a corner without value is never inside: the cell is never whole
            const auto w = nan ? 0 : static_cast<uint16_t>(std::upper_bound(L, L + n, lo) - L);
            // For levels 1, 2, 3, 4 and corners from 2.5 to 3.5, w is 2 and u is 3: level 2 fills
            // the cell whole, level 3 crosses it, level 1 is hidden and level 4 is not reached. A
            // level equal to the lowest corner counts as covering the cell.
            const auto u = hi < L[0] ? 0 : static_cast<uint16_t>(std::upper_bound(L, L + n, hi) - L);
            const size_t idx = static_cast<size_t>(r) * static_cast<size_t>(nc) + static_cast<size_t>(c);
            W[idx] = w;
            U[idx] = u;
            // The conditions here must match those of the second pass below exactly, or entries
            // would spill into a neighbouring level's range.
            if (w > 0 && aColorsDrawn) ++start[w - 1];
            for (uint16_t i = w; i < u; ++i) ++start[i];
        }
    int64_t total = 0;
    // Running sum that turns counts into offsets: counts 2, 3, 1 and the closing 0 become 0, 2, 5,
    // 6.
    for (int64_t& s : start) {
        const int64_t k = s;
        s = total;
        total += k;
    }
    // One entry per fill in level order, cells in row order within a level:
    // the cell index, or its complement for a whole-cell fill.
    std::vector<int32_t> entries(static_cast<size_t>(total));
    // Write positions that advance as entries are placed, while start stays untouched for the
    // reading loop.
    std::vector<int64_t> next(start.begin(), start.end() - 1);
    for (size_t idx = 0; idx < cells; ++idx) {
        const uint16_t w = W[idx], u = U[idx];
        // The complement marks cell 0 as well, since ~0 is -1; a plain minus sign could not tell
        // the two kinds of fill apart there.
        if (w > 0 && aColorsDrawn) entries[static_cast<size_t>(next[w - 1]++)] = ~static_cast<int32_t>(idx);
        for (uint16_t i = w; i < u; ++i) entries[static_cast<size_t>(next[i]++)] = static_cast<int32_t>(idx);
    }
    W = {};
    U = {};

    QPainter p(&Image());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    for (int32_t i = 0; i < n; ++i) {
        const TColor32 c = Color32(aLevels.Cs[static_cast<size_t>(i)]);
        p.setBrush(QColor::fromRgb(c));
        for (int64_t e = start[static_cast<size_t>(i)]; e < start[static_cast<size_t>(i) + 1]; ++e) {
            const int32_t v = entries[static_cast<size_t>(e)];
            const int32_t idx = v < 0 ? ~v : v;
            // Undoes idx = r * nc + col from the first pass.
            const int32_t r = idx / nc, col = idx % nc;
            // Pixel y falls as the row number rises, so row r + 1 supplies the top edge. The + 1
            // on the right and bottom makes up for the exclusive bounds of FillCellRect, so the
            // shared border pixels are covered too.
            if (v < 0) {
                // whole: corners never below the level
                FillCellRect({aMap.Xp[col], aMap.Yp[r + 1], aMap.Xp[col + 1] + 1, aMap.Yp[r] + 1}, c);
                continue;
            }
            // a crossed cell: some corner lies below the level, so never whole
            Render_Cell(p, aMap, col, r, aLevels.Ls[static_cast<size_t>(i)], c, aColorsDrawn, aSegs);
        }
    }
}

void TContourBitmap::Draw_OutlinesAA(const std::vector<TSegment>& aSegs)
{
    for (const TSegment& s : aSegs) LineAS(s.From.x(), s.From.y(), s.To.x(), s.To.y(), s.Color, true);
}

// Chooses between three ways to draw: thin lines go to Draw_OutlinesAA, wide ones to QPainter, and
// merging ones through a mask that inverts against the picture.
void TContourBitmap::Draw_Outlines(std::vector<TSegment>& aSegs, const TContourOutlineRec& aOutline,
                                   bool aUseOutlineColor, bool aColorsDrawn)
{
    const bool notXor = aOutline.PaintType == coup_Merge && aColorsDrawn;
    const TColor32 pen = Color32(aOutline.C);
    const int32_t width = std::max(aOutline.PenWidth, 1);
    // Otherwise the segments keep the colour of their level, which the thin-line path then uses.
    if (aUseOutlineColor) {
        Set_PenColor(pen);
        for (TSegment& s : aSegs) s.Color = pen;
    }
    if (!notXor && width < 2) {
        Draw_OutlinesAA(aSegs);
        return;
    }
    QPen qpen(QColor::fromRgb(pen));
    qpen.setWidth(width);
    if (!notXor) {
        {
            TOpaquePainting opaque(Image());
            QPainter p(&Image());
            p.setPen(qpen);
            for (const TSegment& s : aSegs) p.drawLine(s.From, s.To);
        }
    } else {
        // Each pixel under the lines once: not (pen xor pixel).
        QImage mask(Width(), Height(), QImage::Format_Alpha8);
        mask.fill(0);
        {
            QPainter p(&mask);
            qpen.setColor(Qt::black);
            p.setPen(qpen);
            for (const TSegment& s : aSegs) p.drawLine(s.From, s.To);
        }
        QImage& img = Image();
        for (int32_t y = 0; y < Height(); ++y) {
            const uchar* m = mask.constScanLine(y);
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            // A black pen turns a white pixel black and a black one white, while a white pen
            // leaves pixels as they are. The alpha byte is forced to opaque because the inversion
            // covers only the colour bits.
            for (int32_t x = 0; x < Width(); ++x)
                if (m[x]) line[x] = 0xFF000000u | (~(line[x] ^ pen) & 0x00FFFFFFu);
        }
    }
    for (const TSegment& s : aSegs) Set_Pixel(s.To.x(), s.To.y(), pen);
}

// ---------------------------------------------------------------- level markers

void TContourBitmap::DrawOutlineMarker(QPainter& aCanvas, TBitmap32* aBmp, const TIntRect& aGR) const
{
    if (FMarkerOutlines.empty()) return;
    bool colorsDrawn = true;
    const TContourOutlineRec o = Get_MarkerOutlineColor(colorsDrawn);
    aCanvas.save();
    // The merge mode depends on what is below the line, so it applies only over drawn colours. The
    // surrounding save and restore keep it from leaking into the caller's later painting.
    aCanvas.setCompositionMode(o.PaintType == coup_Merge && colorsDrawn ? QPainter::RasterOp_NotSourceXorDestination
                                                                         : QPainter::CompositionMode_SourceOver);
    for (const auto& m : FMarkerOutlines) m->Draw(aCanvas, aBmp, aGR, o);
    aCanvas.restore();
}

void TContourBitmap::MarkerOutLines_AddAndCalc(double aMarkerLevel, bool aIsSelected, const TContourMapRec& aMap)
{
    // An empty grid gives zero cells, yet the outline is still added, so the list has an entry for
    // the marker's level.
    const int32_t nc = std::max(aMap.Cols - 1, 0), nr = std::max(aMap.Rows - 1, 0);
    auto m = std::make_unique<TContourMarkerOutline>(nc * nr, aMarkerLevel, aIsSelected);
    TContourCellPoints pts;
    TIntRect cell;
    for (int32_t r = 0; r < nr; ++r)
        for (int32_t c = 0; c < nc; ++c) {
            // Declared inside the loop so that each cell starts from a fresh record and nothing
            // carries over from the cell before.
            TContourOutlineVertices o;
            Calc_ContourCell(aMap, c, r, aMarkerLevel, pts, o, cell);
            // cells without a segment keep no record
            if (o.m == 2 || o.m == 4) m->Create_Line(r * nc + c) = o;
        }
    // New outlines go to the end of the list, so the highest index is the one added last.
    FMarkerOutlines.push_back(std::move(m));
}

bool TContourBitmap::MarkerOutLines_Reset()
{
    const bool any = !FMarkerOutlines.empty();
    FMarkerOutlines.clear();
    return any;
}

double TContourBitmap::MarkerOutLines_Level(int32_t Index) const
{
    const TContourMarkerOutline* m = MarkerOutLines_Get(Index);
    return m ? m->Get_MarkerLevel() : 0.0;
}

const TContourMarkerOutline* TContourBitmap::MarkerOutLines_Get(int32_t Index) const
{
    return Index >= 0 && Index < MarkerOutLines_Count() ? FMarkerOutlines[static_cast<size_t>(Index)].get() : nullptr;
}

bool TContourBitmap::MarkerOutLines_SetTag(int32_t Index, bool aIsSelected)
{
    if (Index < 0 || Index >= MarkerOutLines_Count()) return false;
    return FMarkerOutlines[static_cast<size_t>(Index)]->SetTag(aIsSelected);
}

bool TContourBitmap::MarkerOutLines_DeleteNonTagged()
{
    bool any = false;
    // Runs from the back so that erasing an element does not shift those still to be checked.
    for (size_t i = FMarkerOutlines.size(); i-- > 0;)
        if (FMarkerOutlines[i]->CheckTag()) {
            FMarkerOutlines.erase(FMarkerOutlines.begin() + static_cast<std::ptrdiff_t>(i));
            any = true;
        }
    return any;
}

// ---------------------------------------------------------------- stream

void TContourBitmap::StreamWriter(TWStreamer& S) const { WriteContourColorsBlock(S, *FContourColor); }

void TContourBitmap::StreamReader(TWStreamer& S) { ReadContourColorsBlock(S, *FContourColor); }
