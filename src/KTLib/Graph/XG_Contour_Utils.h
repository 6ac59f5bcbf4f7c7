#pragma once

// Iso-bands of a value grid, one cell and one level at a time: the polygon
// of the part of the cell at or above the level (or the whole cell, or
// nothing) and the points where the level's iso-line crosses the cell, in
// pixels and in axis values, kept in an outline record; and the reading of
// segments and values out of outline records.
//
// A cell (c, r) has the corners 00 = z[r][c], 10 = z[r][c+1], 11 =
// z[r+1][c+1] and 01 = z[r+1][c], and the edges 1 (00 to 10), 2 (10 to 11),
// 3 (11 to 01) and 4 (01 to 00), walked in that order. A corner is inside
// when the level is at or below its value; a value that is not a number is
// never inside.

#include "XG_Utils.h"

#include "Platform/Bitmap32.h"

#include <QPoint>

#include <array>
#include <cstdint>
#include <memory>

/// The iso-line crossings of one cell at one level.
struct TContourOutlineVertices
{
    std::array<QPoint, 4> PixPos{};
    /// A crossing's fraction along its edge, or a corner's grid value.
    std::array<double, 4> Value{};
    std::array<T2Vector, 4> Absc{};
    /// Vertices in use: 0 .. 4; 2 is one segment, 4 a saddle (two segments).
    int32_t m = 0;
    /// With m = 4: corners 00 and 11 are the inside ones (else 10 and 01).
    bool Saddle00 = false;
    TColor32 PenColor = 0;
    int32_t Tag = 0;
};

/// Up to eight polygon vertices: the inside corners and the crossings in
/// walk order.
using TContourCellPoints = std::array<QPoint, 8>;

/// 0 when no part of the cell is at or above the level; -1 when all of it is,
/// with aCellRect the cell in pixels (left Xp[c], top Yp[r+1], right Xp[c+1] +
/// 1, bottom Yp[r] + 1); otherwise the number of polygon vertices in aPoints,
/// with aOutline filled. A crossing is measured from the same corner in both
/// cells that share its edge, so neighbours give identical points. When the
/// level lies exactly on corners, the corner the iso-line ends in is added as
/// an outline vertex.
int32_t Calc_ContourCell(const TContourMapRec& aMap, int32_t aCol, int32_t aRow, double aLevel,
                         TContourCellPoints& aPoints, TContourOutlineVertices& aOutline, TIntRect& aCellRect);

/// A zero-filled outline record.
std::unique_ptr<TContourOutlineVertices> New_OutlineVertices();

struct TOutlinePixSegment
{
    QPoint From, To;
};
struct TOutlineAbscSegment
{
    T2Vector From, To;
};

/// The segments of a record: one for m = 2 (vertices 1-2); two for a saddle,
/// those that cut off its outside corners (1-2 and 3-4 when 00 and 11 are
/// inside, 2-3 and 4-1 when 10 and 01 are); none for nil or another m.
int32_t Get_OutlinePixSegment(const TContourOutlineVertices* P, std::array<TOutlinePixSegment, 2>& aSegs);
int32_t Get_OutlineAbscSegment(const TContourOutlineVertices* P, std::array<TOutlineAbscSegment, 2>& aSegs);
/// The y values at x of the record's segments whose ends both lie inside
/// aRange (bounds included) and that span x (ends ordered by x; the first
/// end's y when both have the same x); returns how many (0 .. 2).
int32_t Get_OutlineValueAt(const TContourOutlineVertices* P, double x, const TMinMaxRec& aRange,
                           std::array<double, 2>& y);
