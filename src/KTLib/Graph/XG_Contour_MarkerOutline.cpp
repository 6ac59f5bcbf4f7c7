/*
 * Stores the iso-line pieces of one marker level by cell index and turns them into drawn lines or
 * curve values. The records sit in a vector sorted by cell, so filling in ascending order just
 * appends and lookups can bisect. Drawing and reading out both decode the records through the
 * segment helpers and change nothing in the outline. A separate tag lets an owner confirm the
 * outlines still wanted and then find those that were not.
 */
#include "XG_Contour_MarkerOutline.h"

#include "XG_CurveDataBase.h"

#include "Platform/Bitmap32.h"
#include "Platform/SysColors.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

TContourMarkerOutline::TContourMarkerOutline(int32_t aSize, double aMarkerLevel, bool aIsSelected)
    : FSize(std::max<int32_t>(aSize, 0)), FMarkerLevel(aMarkerLevel), FIsSelected(aIsSelected)
{
}

void TContourMarkerOutline::Set_Size(int32_t aSize)
{
    FLines.clear();
    FSize = std::max<int32_t>(aSize, 0);
}

// The reference points into the vector, so it is valid until a later call adds a record or
// Set_Size clears them. Fill one record before asking for the next.
TContourOutlineVertices& TContourMarkerOutline::Create_Line(int32_t Index)
{
    if (Index < 0 || Index >= FSize) throw EKTSystem(126);
    // Cells created in ascending order end here with a plain append; other orders need the search
    // below and may shift later records.
    if (FLines.empty() || FLines.back().first < Index) return FLines.emplace_back(Index, TContourOutlineVertices{}).second;
    auto it = std::lower_bound(FLines.begin(), FLines.end(), Index,
                               [](const auto& e, int32_t i) { return e.first < i; });
    if (it != FLines.end() && it->first == Index)
        it->second = TContourOutlineVertices{};
    else
        it = FLines.insert(it, {Index, TContourOutlineVertices{}});
    return it->second;
}

const TContourOutlineVertices* TContourMarkerOutline::Get_Line(int32_t Index) const
{
    auto it = std::lower_bound(FLines.begin(), FLines.end(), Index,
                               [](const auto& e, int32_t i) { return e.first < i; });
    return it != FLines.end() && it->first == Index ? &it->second : nullptr;
}

void TContourMarkerOutline::Draw(QPainter& aCanvas, TBitmap32* aBmp, const TIntRect& aGR,
                                 const TContourOutlineRec& aOutlineColor) const
{
    // A pen width of 1 becomes 3 when selected, which also moves the drawing from the bitmap path
    // to the canvas path.
    const int32_t width = aOutlineColor.PenWidth + (FIsSelected ? 2 : 0);
    // LineAS is handed a colour but no composition mode, so any other mode has to go through the
    // canvas.
    const bool copyMode = aCanvas.compositionMode() == QPainter::CompositionMode_SourceOver ||
                          aCanvas.compositionMode() == QPainter::CompositionMode_Source;
    const QPoint offset(aGR.Left, aGR.Top);
    std::array<TOutlinePixSegment, 2> segs;
    if (aBmp && copyMode && width < 2) {
        const TColor32 c = Color32(aOutlineColor.C);
        aBmp->Set_PenColor(c);
        for (const auto& l : FLines) {
            const int32_t n = Get_OutlinePixSegment(&l.second, segs);
            for (int32_t i = 0; i < n; ++i) {
                const QPoint a = segs[static_cast<size_t>(i)].From + offset, b = segs[static_cast<size_t>(i)].To + offset;
                aBmp->LineAS(a.x(), a.y(), b.x(), b.y(), c, true);
            }
        }
        return;
    }
    QPen pen(ColorToQColor(aOutlineColor.C));
    pen.setWidth(std::max(width, 1));
    aCanvas.save();
    aCanvas.setPen(pen);
    for (const auto& l : FLines) {
        const int32_t n = Get_OutlinePixSegment(&l.second, segs);
        for (int32_t i = 0; i < n; ++i)
            aCanvas.drawLine(segs[static_cast<size_t>(i)].From + offset, segs[static_cast<size_t>(i)].To + offset);
    }
    aCanvas.restore();
}

bool TContourMarkerOutline::SetTag(bool aIsSelected)
{
    // Stays set until CheckTag reads it.
    FTag = 1;
    const bool changed = FIsSelected != aIsSelected;
    FIsSelected = aIsSelected;
    return changed;
}

bool TContourMarkerOutline::CheckTag()
{
    // Reading consumes the confirmation: after one SetTag the first call gives false and the next
    // gives true. A new outline counts as unconfirmed.
    const bool r = FTag != 1;
    FTag = 0;
    return r;
}

void TContourMarkerOutline::Get_CDs(const TContourMapZRec& aMapZParams, const TMinMaxRec& axRange, double ayValue,
                                    TCurveDataBase& aCD1, TCurveDataBase& aCD2) const
{
    try {
        // Abscissas come from aCD1 and results go to the same index in aCD2, so both curves need
        // matching points.
        const int32_t n = std::min(aCD1.Get_NumPoints(), aCD2.Get_NumPoints());
        std::vector<double> above, below;
        std::array<double, 2> ys;
        for (int32_t i = 0; i < n; ++i) {
            const double x = aCD1.Get_xAxisValue(i);
            if (!IsInRange(x, axRange)) continue;
            above.clear();
            below.clear();
            for (const auto& l : FLines) {
                const int32_t k = Get_OutlineValueAt(&l.second, x, axRange, ys);
                // A value equal to ayValue counts as above.
                for (int32_t j = 0; j < k; ++j) (ys[static_cast<size_t>(j)] >= ayValue ? above : below).push_back(ys[static_cast<size_t>(j)]);
            }
            // Opposite sort orders put the value nearest to ayValue at the front of both lists.
            // For ayValue 10 and crossings 4, 8, 10 and 13, the first values are 10 and 8 and the
            // means 11.5 and 6.
            std::sort(above.begin(), above.end());
            std::sort(below.begin(), below.end(), std::greater<double>());
            // Must not be given an empty list, since it takes the front or divides by the size;
            // the two calls below check that. A point without a crossing keeps the value it had.
            auto pick = [&](const std::vector<double>& l) {
                if (aMapZParams.ProcType == cmz_Mean) {
                    double s = 0;
                    for (double y : l) s += y;
                    return s / static_cast<double>(l.size());
                }
                return l.front();
            };
            if (!above.empty()) aCD1.Value_Mod(i, pick(above), 0);
            if (!below.empty()) aCD2.Value_Mod(i, pick(below), 0);
        }
    } catch (...) {
        // Refreshes the ranges of both curves even after a failure, then passes the exception on.
        aCD1.Check_Curve();
        aCD2.Check_Curve();
        throw;
    }
    aCD1.Check_Curve();
    aCD2.Check_Curve();
}
