#pragma once

// The iso-line of one level marker of a colour map, kept cell by cell so
// that it can be drawn over the map and read out as two curves (the nearest
// crossings above and below a reference y).

#include "XG_Contour_Utils.h"

#include "Platform/Object.h"

#include <cstdint>
#include <utility>
#include <vector>

class QPainter;
class TBitmap32;
class TCurveDataBase;

class TContourMarkerOutline : public TObject
{
public:
    /// Room for aSize cell records, none made yet.
    TContourMarkerOutline(int32_t aSize, double aMarkerLevel, bool aIsSelected);

    /// Drops every cell record; aSize cells, none made.
    void Set_Size(int32_t aSize);
    int32_t Get_Size() const { return FSize; }
    /// A zero-filled record for cell Index (replacing one made before);
    /// Index outside 0 .. size - 1 raises EKTSystem 126.
    TContourOutlineVertices& Create_Line(int32_t Index);
    /// The record of cell Index, or nil when none was made.
    const TContourOutlineVertices* Get_Line(int32_t Index) const;
    /// Records are kept only for the cells that were given one.
    int32_t Get_LineCount() const { return static_cast<int32_t>(FLines.size()); }

    /// The segments, offset by the rectangle's top-left corner, with the pen
    /// width of the record (2 wider when selected). Anti-aliased on aBmp when
    /// given, the canvas copies and the width is below 2; else canvas lines
    /// in the canvas's composition mode.
    void Draw(QPainter& aCanvas, TBitmap32* aBmp, const TIntRect& aGR, const TContourOutlineRec& aOutlineColor) const;

    /// Confirms the outline and takes the selection; true when it changed.
    bool SetTag(bool aIsSelected);
    /// True when the outline was not confirmed; clears the confirmation.
    bool CheckTag();

    /// For every point of aCD1 whose abscissa lies in axRange: the outline's
    /// y values at it, split at ayValue; aCD1 takes the nearest (cmz_First) or
    /// the mean (cmz_Mean) of those at or above, aCD2 of those below (each
    /// only when there are any). Both curves are checked afterwards.
    void Get_CDs(const TContourMapZRec& aMapZParams, const TMinMaxRec& axRange, double ayValue, TCurveDataBase& aCD1,
                 TCurveDataBase& aCD2) const;

    double Get_MarkerLevel() const { return FMarkerLevel; }
    bool Get_IsSelected() const { return FIsSelected; }

private:
    int32_t FSize = 0;
    /// Cell index and record, ascending by cell.
    std::vector<std::pair<int32_t, TContourOutlineVertices>> FLines;
    double FMarkerLevel = 0;
    bool FIsSelected = false;
    int32_t FTag = 0;
};
