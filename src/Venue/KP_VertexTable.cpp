/*
 * Edits a polygon's vertices as rows of text, so half-typed cells can stand in the table until
 * they are read as numbers. Points become rows through PointRow and come back through Read_Row;
 * Validate builds on Read_Points and adds the geometric checks. Undo rests on one snapshot, held
 * either as a full copy or as a count of leading rows unchanged since it was taken. Code that
 * alters counted rows must therefore call Keep_Snapshot first, while Add and Append only write
 * behind them.
 */
#include "KP_VertexTable.h"

#include "KP_Common.h"
#include "KP_VenueItemBase.h"
#include "KP_Vertices.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>

namespace {

bool ReadCoordCell(const QString& aText, double& aValue)
{
    bool ok = false;
    aValue = aText.trimmed().toDouble(&ok);
    return ok && std::isfinite(aValue);
}

T3Vector MiddleOf(const T3Vector& a, const T3Vector& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

/// The polygon's area (over the normal of its best plane) and its longest edge.
void AreaAndLongestEdge(const T3VectorVector& aPoints, double& aArea, double& aLongest)
{
    T3Vector n{0, 0, 0};
    aLongest = 0;
    const size_t count = aPoints.size();
    for (size_t i = 0; i < count; ++i) {
        const T3Vector& a = aPoints[i];
        const T3Vector& b = aPoints[(i + 1) % count];
        // Newell's sum: after the closing edge, n is normal to the polygon and its length is twice
        // the area. A 4 by 3 rectangle at z = 0, running from the origin along x first, gives n.z
        // = 24, hence an area of 12 and a longest edge of 4.
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
        aLongest = std::max(aLongest, std::hypot(b.x - a.x, b.y - a.y, b.z - a.z));
    }
    aArea = std::hypot(n.x, n.y, n.z) / 2;
}

/// The tolerance of the table's checks: two vertices closer are one, a
/// polygon narrower has no area.
constexpr double VertexTolerance = 0.001;

} // namespace

// The limits themselves are accepted; a NaN coordinate fails because its comparisons are false.
bool TKPVertexTable::IsInRange(const T3Vector& aPoint)
{
    return std::fabs(aPoint.x) <= CoordLimit && std::fabs(aPoint.y) <= CoordLimit && std::fabs(aPoint.z) <= CoordLimit;
}

void TKPVertexTable::Set_Cell(int32_t aRow, int32_t aColumn, const QString& aText)
{
    // Rows behind the counted ones are not part of the snapshot, so typing into a freshly appended
    // row costs no copy.
    if (aRow < FSnapshotRows) Keep_Snapshot();
    FRows.at(static_cast<size_t>(aRow)).at(static_cast<size_t>(aColumn)) = aText;
}

void TKPVertexTable::Set_Rows(std::vector<TRow> aRows)
{
    Keep_Snapshot();
    FRows = std::move(aRows);
}

void TKPVertexTable::Delete_All()
{
    Keep_Snapshot();
    FRows.clear();
}

void TKPVertexTable::Take_Snapshot()
{
    FSnapshot = FRows;
    FSnapshotRows = -1;
}

void TKPVertexTable::Take_AppendSnapshot()
{
    // The first rows of FRows now serve as the snapshot, so the old copy can go. Taken at 5 rows
    // and followed by two Appends, Undo cuts the table from 7 back to 5.
    FSnapshot.clear();
    FSnapshotRows = Count();
}

// Must run before the change, since it copies the rows as they stand. The -1 it leaves makes later
// calls return at once, so the copy is made once per snapshot.
void TKPVertexTable::Keep_Snapshot()
{
    if (FSnapshotRows < 0) return;
    FSnapshot.assign(FRows.begin(), FRows.begin() + std::min<int32_t>(FSnapshotRows, Count()));
    FSnapshotRows = -1;
}

QString TKPVertexTable::CoordToStr(double aValue, double aTolerance)
{
    if (std::fabs(aValue) < aTolerance) aValue = 0;
    return ValueToStr(aValue, IsImperialUnits() ? 1 : 2);
}

TKPVertexTable::TRow TKPVertexTable::PointRow(const T3Vector& aPoint, double aTolerance)
{
    return {CoordToStr(aPoint.x, aTolerance), CoordToStr(aPoint.y, aTolerance), CoordToStr(aPoint.z, aTolerance)};
}

void TKPVertexTable::Fill(const T3VectorVector& aPoints, double aTolerance)
{
    Keep_Snapshot();
    FRows.clear();
    for (const T3Vector& p : aPoints) FRows.push_back(PointRow(p, aTolerance));
}

bool TKPVertexTable::Read_Row(int32_t aRow, T3Vector& aPoint) const
{
    if (aRow < 0 || aRow >= Count()) return false;
    const TRow& r = Row(aRow);
    // Reading stops at the first bad cell, so on false aPoint may be partly overwritten.
    return ReadCoordCell(r[0], aPoint.x) && ReadCoordCell(r[1], aPoint.y) && ReadCoordCell(r[2], aPoint.z);
}

bool TKPVertexTable::Read_Points(T3VectorVector& aPoints, QString& aError) const
{
    aPoints.clear();
    for (int32_t i = 0; i < Count(); ++i) {
        const TRow& r = Row(i);
        // A row with an empty cell is skipped without an error, so positions in aPoints can lag
        // behind row numbers; the messages use the row number.
        if (r[0].trimmed().isEmpty() || r[1].trimmed().isEmpty() || r[2].trimmed().isEmpty()) continue;
        T3Vector p;
        if (!Read_Row(i, p)) {
            aError = Format(ResStr(VenueStr::SVertexNotANumber), {i + 1});
            return false;
        }
        if (!IsInRange(p)) {
            aError = Format(ResStr(VenueStr::SVertexOutOfRange),
                            {i + 1, ValueToStr(-CoordLimit, 2), ValueToStr(CoordLimit, 2)});
            return false;
        }
        aPoints.push_back(p);
    }
    return true;
}

T3Vector TKPVertexTable::PointOrOrigin(int32_t aRow) const
{
    T3Vector p;
    return Read_Row(aRow, p) ? p : T3Vector{};
}

int32_t TKPVertexTable::Add()
{
    if (FRows.empty()) {
        FRows.push_back({});
        return 0;
    }
    // With a single row both ends are the same point, so the new row repeats it. Ends at (0,0,0)
    // and (4,2,0) give (2,1,0).
    const T3Vector p = MiddleOf(PointOrOrigin(0), PointOrOrigin(Count() - 1));
    FRows.push_back(PointRow(p, 1e-6));
    return Count() - 1;
}

int32_t TKPVertexTable::Append(const T3Vector& aPoint, double aTolerance)
{
    FRows.push_back(PointRow(aPoint, aTolerance));
    return Count() - 1;
}

bool TKPVertexTable::Insert(int32_t aRow)
{
    if (Count() < 2 || aRow < 0 || aRow >= Count()) return false;
    const int32_t before = aRow == 0 ? Count() - 1 : aRow - 1;
    const T3Vector p = MiddleOf(PointOrOrigin(aRow), PointOrOrigin(before));
    Keep_Snapshot();
    FRows.insert(FRows.begin() + aRow, PointRow(p, 1e-6));
    return true;
}

void TKPVertexTable::Delete(std::vector<int32_t> aRows)
{
    // Rows go from the highest index down, so the lower indexes still fit: for 1 and 3, row 3 goes
    // first. A duplicate left in the list would remove the neighbour that slid into its place.
    std::sort(aRows.begin(), aRows.end());
    aRows.erase(std::unique(aRows.begin(), aRows.end()), aRows.end());
    Keep_Snapshot();
    for (auto it = aRows.rbegin(); it != aRows.rend(); ++it)
        if (*it >= 0 && *it < Count()) FRows.erase(FRows.begin() + *it);
}

bool TKPVertexTable::Move_Up(int32_t aFirst, int32_t aLast)
{
    if (aFirst <= 0 || aLast < aFirst || aLast >= Count()) return false;
    Keep_Snapshot();
    // Rows A B C D with the block 1..2 become B C A D.
    std::rotate(FRows.begin() + aFirst - 1, FRows.begin() + aFirst, FRows.begin() + aLast + 1);
    return true;
}

bool TKPVertexTable::Move_Down(int32_t aFirst, int32_t aLast)
{
    if (aFirst < 0 || aLast < aFirst || aLast >= Count() - 1) return false;
    Keep_Snapshot();
    // Rows A B C D with the block 1..2 become A D B C.
    std::rotate(FRows.begin() + aFirst, FRows.begin() + aLast + 1, FRows.begin() + aLast + 2);
    return true;
}

void TKPVertexTable::Invert()
{
    Keep_Snapshot();
    std::reverse(FRows.begin(), FRows.end());
}

bool TKPVertexTable::Undo()
{
    if (FSnapshotRows >= 0) {
        if (FSnapshotRows < 4) return false;
        // Cutting is enough here: while the count is valid, the rows in front of it have not
        // changed.
        FRows.resize(static_cast<size_t>(std::min<int32_t>(FSnapshotRows, Count())));
        return true;
    }
    if (FSnapshot.size() < 4) return false;
    FRows = FSnapshot;
    return true;
}

bool TKPVertexTable::Validate(const std::vector<TKPVenueItemBase*>& aVenueItems, const TKPVenueItemBase* aSelf,
                              T3VectorVector& aPoints, QString& aError) const
{
    if (!Read_Points(aPoints, aError)) return false;
    if (aPoints.size() < 3) {
        aError = ResStr(VenueStr::SVertexTooFew);
        return false;
    }
    TKPVertices set;
    set.SetFromArray(aPoints);
    if (!set.IsUnique()) {
        aError = ResStr(VenueStr::SVertexNotUnique);
        return false;
    }
    // an area narrower than the tolerance everywhere is a line
    double area = 0, longest = 0;
    AreaAndLongestEdge(aPoints, area, longest);
    // Dividing the area by the longest edge would give a mean width; multiplying instead avoids a
    // division by zero. With a longest edge of 4 the area must exceed 0.004.
    if (area <= VertexTolerance * longest) {
        aError = ResStr(VenueStr::SVertexNoArea);
        return false;
    }
    std::vector<TKPVenueItemBase*> others;
    // Without the skip, an edited plane whose vertices have not moved would be reported as
    // coinciding with itself.
    for (TKPVenueItemBase* item : aVenueItems)
        if (item != aSelf) others.push_back(item);
    if (TKPVenueItemBase* other = FindVenueItemAtVertices(others, aPoints)) {
        aError = Format(ResStr(VenueStr::SVertexCoincides), {other->Get_NameStr()});
        return false;
    }
    return true;
}
