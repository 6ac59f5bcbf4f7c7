#pragma once

// The map of a colour-map graph: the graph's curve list (each curve one row
// at its own y, all sharing one abscissa) sampled onto a value grid of at
// most one row per pixel row and one column per pixel column of the graph
// rectangle, rendered as the contour picture, and the outlines of the
// graph's level markers computed from that grid and read back as curves.

#include "XG_Contour_Bitmap.h"
#include "XG_Utils.h"

#include <vector>

class TCurveDataBase;
class TCurveDataListGraph;
class TGraphMarkerLine;

class TContourGrid : public TContourBitmap
{
public:
    explicit TContourGrid(TWGraph_Base* aGraph);
    ~TContourGrid() override;

    /// Invalid, marker outlines removed, and the grid emptied.
    void ResetValid() override;
    bool HasValues() const;
    /// The smallest and largest grid value; (0, 0) without values.
    TMinMaxRec CalcExtrema() const;
    const TContourMapRec& Get_Map() const { return FMap; }

    /// Allocates RowsMem x ColsMem values and samples the graph's curve list
    /// onto them over the graph rectangle.
    void MapToGrid(int32_t RowsMem, int32_t ColsMem, const TMinMaxRec& xRange, const TMinMaxRec& yRange,
                   double xLigCenter, double yLigCenter, TAxisTypes xAxisType, TAxisTypes yAxisType,
                   TBodeTypes BodeType);
    /// Renders the grid at the graph rectangle's size when there are values
    /// and the graph's z range is valid; nothing otherwise.
    void DrawContourGraph(const TContourRenderLevelRec& aContourRenderLevel, TContourLevelsRec& aContourLevels);

    /// Brings the marker outlines in line with the level markers (every one
    /// must be a level-legend marker: EKTSystem 137 otherwise); aCached
    /// keeps the outlines whose level is unchanged. True when anything
    /// changed.
    bool MarkerOutLines_Calc(const std::vector<TGraphMarkerLine*>& aMarkerList, bool aCached);
    /// The last marker outline as two curves (aCD1 at or above the
    /// reference y, aCD2 below); the range bounds without outlines. Done
    /// once for one outline level, process type and reference y.
    void MarkerOutLines_Get_CDs(TCurveDataListGraph* aCDs, const TMinMaxRec& aGraphRangeY,
                                const TContourMapZRec& aMapZParams, const TMinMaxRec& aGraphRangeX,
                                TAxisTypes axAxisType, double axLigShift, TCurveDataBase* aCD1,
                                TCurveDataBase* aCD2);

private:
    TContourMapRec FMap;
};
