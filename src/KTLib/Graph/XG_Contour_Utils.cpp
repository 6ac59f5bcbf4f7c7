/*
 * Cuts one grid cell at one level and reads the stored cut back as line segments. The cell walk
 * collects inside corners and edge crossings into a polygon and puts the crossings into an outline
 * record in edge order. The segment readers rely on that order to pair the crossings, so a change
 * to the walk has to be matched there. Reading a y value builds on the axis segments and
 * interpolates along them.
 */
#include "XG_Contour_Utils.h"

#include <cmath>

namespace {

/// Nearest integer, halves to even (the default rounding mode).
inline int32_t Rnd(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// One polygon vertex in pixels and in axis values; Value is the fraction along an edge for a
// crossing and the grid value for a corner.
struct TWalkVertex
{
    QPoint Pix;
    T2Vector Absc;
    double Value;
};

} // namespace

int32_t Calc_ContourCell(const TContourMapRec& aMap, int32_t aCol, int32_t aRow, double aLevel,
                         TContourCellPoints& aPoints, TContourOutlineVertices& aOutline, TIntRect& aCellRect)
{
    const int32_t c = aCol, r = aRow, c1 = aCol + 1, r1 = aRow + 1;
    const double L = aLevel;
    // corners in walk order: 00, 10, 11, 01
    const double z[4] = {aMap.z[r][c], aMap.z[r][c1], aMap.z[r1][c1], aMap.z[r1][c]};
    // A corner that is not a number fails both this test and the next, so such a cell goes through
    // the walk. The early returns leave aPoints and aOutline as the caller passed them.
    if (z[0] < L && z[1] < L && z[2] < L && z[3] < L) return 0;
    if (L <= z[0] && L <= z[1] && L <= z[2] && L <= z[3]) {
        // The upper grid row gives the top edge, as pixel rows run against the grid rows. The
        // added 1 makes right and bottom lie one past the last pixel.
        aCellRect = {aMap.Xp[c], aMap.Yp[r1], aMap.Xp[c1] + 1, aMap.Yp[r] + 1};
        return -1;
    }

    const int32_t X0 = aMap.Xp[c], X1 = aMap.Xp[c1], Y0 = aMap.Yp[r], Y1 = aMap.Yp[r1];
    const double x0 = aMap.x[c], x1 = aMap.x[c1], y0 = aMap.y[r], y1 = aMap.y[r1];
    const TWalkVertex corner[4] = {{QPoint(X0, Y0), {x0, y0}, z[0]},
                                   {QPoint(X1, Y0), {x1, y0}, z[1]},
                                   {QPoint(X1, Y1), {x1, y1}, z[2]},
                                   {QPoint(X0, Y1), {x0, y1}, z[3]}};
    const bool inside[4] = {L <= z[0], L <= z[1], L <= z[2], L <= z[3]};

    aPoints.fill(QPoint());
    aOutline = TContourOutlineVertices{};
    TWalkVertex poly[8];
    int32_t n = 0, k = 0, s = 0;
    for (int32_t i = 0; i < 4; ++i) {
        // Adding the inside corner first and then the crossing on the edge that leaves it keeps
        // the polygon in walk order.
        if (inside[i]) poly[n++] = corner[i];
        const int32_t j = (i + 1) & 3; // edge i + 1 runs from corner i to corner j
        // Strictly below zero, so an edge with a corner exactly on the level yields no crossing;
        // neither does an edge with a corner that is not a number.
        if ((z[i] - L) * (z[j] - L) < 0) {
            TWalkVertex v;
            double f;
            // Edges 3 and 4 are measured against the walk direction, from 01 and from 00, so the
            // neighbouring cell computes and rounds the same point. For values 2 and 6 and level
            // 3, f is 0.25, and pixels 100 to 120 give 105.
            switch (i) {
            case 0: // edge 1, from 00
                f = (L - z[0]) / (z[1] - z[0]);
                v = {QPoint(Rnd(X0 + f * (X1 - X0)), Y0), {x0 + f * (x1 - x0), y0}, f};
                break;
            case 1: // edge 2, from 10
                f = (L - z[1]) / (z[2] - z[1]);
                v = {QPoint(X1, Rnd(Y0 + f * (Y1 - Y0))), {x1, y0 + f * (y1 - y0)}, f};
                break;
            case 2: // edge 3, from 01
                f = (L - z[3]) / (z[2] - z[3]);
                v = {QPoint(Rnd(X0 + f * (X1 - X0)), Y1), {x0 + f * (x1 - x0), y1}, f};
                break;
            default: // edge 4, from 00
                f = (L - z[0]) / (z[3] - z[0]);
                v = {QPoint(X0, Rnd(Y0 + f * (Y1 - Y0))), {x0, y0 + f * (y1 - y0)}, f};
                break;
            }
            poly[n++] = v;
            aOutline.PixPos[static_cast<size_t>(k)] = v.Pix;
            aOutline.Absc[static_cast<size_t>(k)] = v.Absc;
            aOutline.Value[static_cast<size_t>(k)] = v.Value;
            ++k;
            // Signed number of the latest crossed edge: positive where the walk leaves the inside,
            // negative where it enters.
            s = inside[i] ? i + 1 : -(i + 1);
        }
    }

    if (k == 1 && s != 0 && (n == 3 || n == 4)) {
        // the iso-line ends in a corner on the level: indexes 00, 10, 11, 01
        static constexpr int32_t plus[4] = {3, 0, 1, 2}, minus[4] = {2, 3, 0, 1};
        const TWalkVertex& v = corner[s > 0 ? plus[s - 1] : minus[-s - 1]];
        aOutline.PixPos[1] = v.Pix;
        aOutline.Absc[1] = v.Absc;
        aOutline.Value[1] = v.Value;
        k = 2;
    } else if (k == 0 && n == 3) {
        // three corners inside, the two beside the fourth exactly on the level
        for (size_t t = 0; t < 2; ++t) {
            const TWalkVertex& v = poly[t * 2];
            aOutline.PixPos[t] = v.Pix;
            aOutline.Absc[t] = v.Absc;
            aOutline.Value[t] = v.Value;
        }
        k = 2;
    }
    aOutline.m = k;
    aOutline.Saddle00 = k == 4 && inside[0];
    for (int32_t i = 0; i < n; ++i) aPoints[static_cast<size_t>(i)] = poly[i].Pix;
    return n;
}

std::unique_ptr<TContourOutlineVertices> New_OutlineVertices() { return std::make_unique<TContourOutlineVertices>(); }

namespace {

/// Vertex index pairs of the segments of a record.
int32_t SegmentPairs(const TContourOutlineVertices* P, int32_t (&aPairs)[2][2])
{
    if (!P) return 0;
    if (P->m == 2) {
        aPairs[0][0] = 0, aPairs[0][1] = 1;
        return 1;
    }
    if (P->m == 4) {
        // Indexes 0 to 3 are the crossings on edges 1 to 4. Pairing 0 with 1 cuts off corner 10
        // and 2 with 3 cuts off 01; the other pairing, 1 with 2 and 3 with 0, cuts off 11 and 00.
        if (P->Saddle00) {
            aPairs[0][0] = 0, aPairs[0][1] = 1, aPairs[1][0] = 2, aPairs[1][1] = 3;
        } else {
            aPairs[0][0] = 1, aPairs[0][1] = 2, aPairs[1][0] = 3, aPairs[1][1] = 0;
        }
        return 2;
    }
    return 0;
}

} // namespace

// Entries of aSegs past the returned count are not written and may hold values from an earlier
// record.
int32_t Get_OutlinePixSegment(const TContourOutlineVertices* P, std::array<TOutlinePixSegment, 2>& aSegs)
{
    int32_t pairs[2][2];
    const int32_t n = SegmentPairs(P, pairs);
    for (int32_t i = 0; i < n; ++i)
        aSegs[static_cast<size_t>(i)] = {P->PixPos[static_cast<size_t>(pairs[i][0])],
                                         P->PixPos[static_cast<size_t>(pairs[i][1])]};
    return n;
}

int32_t Get_OutlineAbscSegment(const TContourOutlineVertices* P, std::array<TOutlineAbscSegment, 2>& aSegs)
{
    int32_t pairs[2][2];
    const int32_t n = SegmentPairs(P, pairs);
    for (int32_t i = 0; i < n; ++i)
        aSegs[static_cast<size_t>(i)] = {P->Absc[static_cast<size_t>(pairs[i][0])],
                                         P->Absc[static_cast<size_t>(pairs[i][1])]};
    return n;
}

int32_t Get_OutlineValueAt(const TContourOutlineVertices* P, double x, const TMinMaxRec& aRange,
                           std::array<double, 2>& y)
{
    std::array<TOutlineAbscSegment, 2> segs;
    const int32_t n = Get_OutlineAbscSegment(P, segs);
    int32_t found = 0;
    for (int32_t i = 0; i < n; ++i) {
        T2Vector a = segs[static_cast<size_t>(i)].From, b = segs[static_cast<size_t>(i)].To;
        // A segment that is partly outside the range is dropped whole, not clipped.
        if (!IsInRange(a.x, aRange) || !IsInRange(b.x, aRange)) continue;
        if (b.x < a.x) std::swap(a, b);
        // Both ends count, so an x exactly on a vertex shared by two cells is found in both of
        // their records.
        if (x < a.x || x > b.x) continue;
        // The equal-x case avoids dividing by zero. For a segment from (2, 10) to (4, 20), x = 3.5
        // gives 10 + 0.75 * 10 = 17.5.
        y[static_cast<size_t>(found++)] = b.x == a.x ? a.y : a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
    }
    return found;
}
