#pragma once

// The vertex table of the polygon editor without its window: rows of x, y
// and z texts in the display length unit, the commands on them (add, insert,
// delete, move, invert, undo), the table filled from and read into a vertex
// set, and the check a polygon must pass before it is applied.

#include "W_Utils.h"

#include <QString>

#include <array>
#include <vector>

class TKPVenueItemBase;
class TKPVertices;

class TKPVertexTable
{
public:
    using TRow = std::array<QString, 3>;
    /// The largest size of a coordinate the table takes, in the display unit.
    static constexpr double CoordLimit = 1e6;
    /// Whether every coordinate of the point lies within the table's limits.
    static bool IsInRange(const T3Vector& aPoint);

    int32_t Count() const { return static_cast<int32_t>(FRows.size()); }
    const TRow& Row(int32_t aIndex) const { return FRows.at(static_cast<size_t>(aIndex)); }
    void Set_Cell(int32_t aRow, int32_t aColumn, const QString& aText);
    const std::vector<TRow>& Rows() const { return FRows; }
    void Set_Rows(std::vector<TRow> aRows);

    /// One row per vertex, each coordinate written as the table writes it,
    /// values below aTolerance as 0.
    void Fill(const T3VectorVector& aPoints, double aTolerance);
    /// A coordinate as a cell shows it: 2 decimals (1 in feet), trailing
    /// zeros removed, 0 below the tolerance.
    static QString CoordToStr(double aValue, double aTolerance);
    /// The row's point; false when a cell is empty or not a number.
    bool Read_Row(int32_t aRow, T3Vector& aPoint) const;
    /// The points of the rows whose three cells are all given; false with
    /// aError naming the first row with a cell that is not a number or lies
    /// beyond the table's limits.
    bool Read_Points(T3VectorVector& aPoints, QString& aError) const;

    // ------------------------------------------------------------ commands
    /// A new last row: empty when it is the only one, else the middle of the
    /// closing edge (from the last row back to the first); returns its index.
    int32_t Add();
    /// A new last row holding the point, values below aTolerance as 0;
    /// returns its index.
    int32_t Append(const T3Vector& aPoint, double aTolerance);
    /// A row before aRow at the middle between it and its predecessor (the
    /// last row for the first); false with fewer than 2 rows or no row.
    bool Insert(int32_t aRow);
    /// Removes the rows (indexes in any order).
    void Delete(std::vector<int32_t> aRows);
    void Delete_All();
    /// Moves the block aFirst..aLast one row up or down; the row displaced
    /// goes to the other end of the block. False at the edge.
    bool Move_Up(int32_t aFirst, int32_t aLast);
    bool Move_Down(int32_t aFirst, int32_t aLast);
    void Invert();

    /// Keeps the rows for Undo.
    void Take_Snapshot();
    /// Keeps the rows for Undo before rows are appended (Add, Append): the
    /// rows there are now are kept by their count, at no cost however long
    /// the table; they are copied only once a command changes one of them.
    void Take_AppendSnapshot();
    /// Restores the last snapshot when it holds at least 4 rows.
    bool Undo();

    /// The check before applying: at least 3 rows with all three cells, all
    /// numbers within the limits, no two closer than 0.001, an area (the
    /// points not all on one line), and no other plane of the list at the
    /// same vertices (aSelf is skipped). False with the message.
    bool Validate(const std::vector<TKPVenueItemBase*>& aVenueItems, const TKPVenueItemBase* aSelf,
                  T3VectorVector& aPoints, QString& aError) const;

private:
    /// The row's point, the origin when it cannot be read.
    T3Vector PointOrOrigin(int32_t aRow) const;
    static TRow PointRow(const T3Vector& aPoint, double aTolerance);

    /// A snapshot kept by its count becomes a copy before those rows change.
    void Keep_Snapshot();

    std::vector<TRow> FRows;
    std::vector<TRow> FSnapshot;
    /// The snapshot is the first rows of FRows, this many; -1: FSnapshot.
    int32_t FSnapshotRows = -1;
};
