/*
 * Feeds the contour bitmap from a graph: curves are sampled into the grid, the grid is drawn at
 * the size of the graph rectangle, and marker outlines are derived from the same values. MapToGrid
 * has to come first, since drawing and outlines do nothing useful on an empty grid. ResetValid
 * drops grid and outlines together, so no outline outlives the values it was computed from.
 */
#include "XG_Contour_Grid.h"

#include "XG_CurveDataBase.h"
#include "XG_CurveDataListGraph.h"
#include "XG_CurveDataList_Procs.h"
#include "XG_Curves_Mapping.h"
#include "XG_Graph_Base.h"
#include "XG_Marker_Items.h"

#include "W_Utils.h"

#include <algorithm>

TContourGrid::TContourGrid(TWGraph_Base* aGraph) : TContourBitmap(aGraph) {}

// The qualified call names this class's own version, since virtual dispatch no longer reaches
// further derived classes during destruction.
TContourGrid::~TContourGrid() { TContourGrid::ResetValid(); }

void TContourGrid::ResetValid()
{
    TContourBitmap::ResetValid();
    AllocContourMap(0, 0, FMap);
    ClearContourMapRec(FMap);
}

bool TContourGrid::HasValues() const { return !FMap.z.empty() && FMap.Rows * FMap.Cols > 0; }

TMinMaxRec TContourGrid::CalcExtrema() const
{
    // Guards the access to the first element, which serves as the starting value for both bounds.
    if (!HasValues()) return {0, 0};
    TMinMaxRec r{FMap.z[0][0], FMap.z[0][0]};
    for (int32_t i = 0; i < FMap.Rows; ++i)
        for (int32_t j = 0; j < FMap.Cols; ++j) {
            const double v = FMap.z[size_t(i)][size_t(j)];
            r.min = std::min(r.min, v);
            r.max = std::max(r.max, v);
        }
    return r;
}

void TContourGrid::MapToGrid(int32_t RowsMem, int32_t ColsMem, const TMinMaxRec& xRange, const TMinMaxRec& yRange,
                             double xLigCenter, double yLigCenter, TAxisTypes xAxisType, TAxisTypes yAxisType,
                             TBodeTypes BodeType)
{
    AllocContourMap(std::max(RowsMem, 0), std::max(ColsMem, 0), FMap);
    // The product is formed in 64 bits, as 50,000 x 50,000 would overflow 32. Without a graph or a
    // suitable curve list the grid stays allocated but is not sampled.
    if (int64_t(RowsMem) * ColsMem < 1 || !Get_Graph()) return;
    auto* cds = dynamic_cast<TCurveDataListGraph*>(Get_Graph()->Get_CurveDataList());
    if (!cds) return;
    MapCurvesToGrid(Get_Graph()->Get_GraphRects().Graph, xRange, yRange, xLigCenter, yLigCenter, xAxisType,
                    yAxisType, BodeType, *cds, FMap);
}

void TContourGrid::DrawContourGraph(const TContourRenderLevelRec& aContourRenderLevel,
                                    TContourLevelsRec& aContourLevels)
{
    TWGraph_Base* g = Get_Graph();
    if (!g || !HasValues()) return;
    TGraphRangeRec RE;
    g->Get_zRangeEx(RE);
    if (!IsValidGraphRange(RE)) return;
    // The bitmap takes its size before anything is rendered; a graph rectangle without area leaves
    // it empty, and drawing stops there.
    SetSize(g->Get_GraphRectWidth(), g->Get_GraphRectHeight());
    if (Empty()) return;
    DrawContour(RE, FMap, aContourRenderLevel, aContourLevels);
}

bool TContourGrid::MarkerOutLines_Calc(const std::vector<TGraphMarkerLine*>& aMarkerList, bool aCached)
{
    if (!HasValues()) return MarkerOutLines_Reset();
    std::vector<TGraphMarkerLevelLegend*> markers;
    for (TGraphMarkerLine* m : aMarkerList) {
        auto* l = dynamic_cast<TGraphMarkerLevelLegend*>(m);
        if (!l || l->Get_MarkerType() != mt_LevelLegend) throw EKTSystem(137);
        // Tag is a scratch mark for this call: 0 means the marker still needs an outline, -1 that
        // an existing one serves it.
        l->Tag = 0;
        markers.push_back(l);
    }
    bool changed = false;
    if (aCached) {
        // With outlines at levels 1 and 2 and markers at 2 and 3, the outline at 2 is confirmed,
        // the one at 1 deleted and one at 3 added. The match is exact equality, so any shift of a
        // level leads to a new outline.
        for (int32_t i = 0; i < MarkerOutLines_Count(); ++i)
            for (TGraphMarkerLevelLegend* m : markers)
                if (m->Get_Level() == MarkerOutLines_Level(i)) {
                    // SetTag stands left of the || on purpose: behind a true value it would be
                    // skipped, and the outline would then be deleted as not confirmed.
                    changed = MarkerOutLines_SetTag(i, m->Get_Selected()) || changed;
                    m->Tag = -1;
                }
        changed = MarkerOutLines_DeleteNonTagged() || changed;
    } else {
        // Every marker still has Tag 0 here, so all outlines are computed anew below.
        changed = MarkerOutLines_Reset();
    }
    for (TGraphMarkerLevelLegend* m : markers)
        if (m->Tag != -1) {
            MarkerOutLines_AddAndCalc(m->Get_Level(), m->Get_Selected(), FMap);
            changed = true;
        }
    return changed;
}

void TContourGrid::MarkerOutLines_Get_CDs(TCurveDataListGraph* aCDs, const TMinMaxRec& aGraphRangeY,
                                          const TContourMapZRec& aMapZParams, const TMinMaxRec& aGraphRangeX,
                                          TAxisTypes axAxisType, double axLigShift, TCurveDataBase* aCD1,
                                          TCurveDataBase* aCD2)
{
    if (!aCD1 || !aCD2) return;
    // The y that separates the two curves: the given value, or the middle of the range, so 2 to 10
    // gives 6.
    const double yRef = aMapZParams.IsSpec_yValue ? aMapZParams.yValue : (aGraphRangeY.min + aGraphRangeY.max) * 0.5;
    if (MarkerOutLines_Count() == 0) {
        MakeRangeBoundCurves(aCDs, aGraphRangeY, axAxisType, axLigShift, aCD1, aCD2);
        return;
    }
    const int32_t last = MarkerOutLines_Count() - 1;
    const double level = MarkerOutLines_Level(last);
    // the curves remember what they were read for: the work is done once
    if (aCD1->ExtParam.Param() == level && aCD1->TmpI1 == int32_t(aMapZParams.ProcType) && aCD1->Tmpx1 == yRef)
        return;
    MakeRangeBoundCurves(aCDs, aGraphRangeY, axAxisType, axLigShift, aCD1, aCD2);
    MarkerOutLines_Get(last)->Get_CDs(aMapZParams, aGraphRangeX, yRef, *aCD1, *aCD2);
    // Both curves are stamped together after the outline has been read into them, which is why the
    // test above needs to look at aCD1 only.
    for (TCurveDataBase* c : {aCD1, aCD2}) {
        c->ExtParam.Param() = level;
        c->TmpI1 = int32_t(aMapZParams.ProcType);
        c->Tmpx1 = yRef;
    }
}
