#pragma once

// The curves of a curve graph in pixels: one draw curve per shown curve
// component (a two-valued kind of vector data gives a second one, its phase
// on -200 .. 200 degrees), mapped from the curve lists at every layout and
// painted as lines, spikes or bars with the layout style's pens, symbols and
// the selection display (dimmed, normal, emphasised).

#include "W_Procs.h"
#include "W_Utils.h"
#include "XG_Utils.h"

#include <QPoint>

#include <vector>

class QPainter;
class TCurveDataGraph;
class TCurveDataListGraph;
class TWGraph_Base;

/// The range of the second component of a two-valued kind: (-200, 200) for
/// the kinds with a phase, else zRange.
TMinMaxRec Get_SecondCurveRange(TBodeTypes BodeType, const TMinMaxRec& zRange);

class TDrawCurve : public TObject
{
public:
    /// Room for 2 x the curve's points on a Cartesian graph, 1 x otherwise.
    TDrawCurve(TWGraph_Base* aGraph, QPoint Pol, bool IsMainCurve, bool HasDots, TCurveDataGraph* aCurve);

    /// SelMode -1 dimmed, 0 normal, 1 emphasised; IsExternal (pictures,
    /// prints) always takes the style's line width.
    void Paint(QPainter& Canvas, int32_t SelMode, bool IsExternal);
    bool IsSelected() const;
    /// The count the mapping produced; the buffer is trimmed to it.
    void FixCurveLine(int32_t NumPoints);
    /// Draw with the thinnest pen: the style says so, or the curve has more
    /// points than the selection draw limit.
    void Check_DrawDimmed();

    std::vector<QPoint>& CurveLine() { return FCurveLine; }
    const std::vector<QPoint>& CurveLine() const { return FCurveLine; }
    int32_t Get_Count() const { return FCount; }
    bool Get_IsMainCurve() const { return FIsMainCurve; }
    bool Get_DrawDimmed() const { return FDrawDimmed; }
    /// The pen width of the last paint (0: the thinnest pen).
    int32_t Get_PenWidth() const { return FPenWidth; }
    TCurveDataGraph* Get_Curve() const { return FCD; }
    QPoint Get_Pol() const { return FPol; }

private:
    void Setup_Pen(QPainter& Canvas, int32_t SelMode, bool IsExternal, const TCurveColorRec& Entry);
    void Draw_Symbols(QPainter& Canvas, const TCurveColorRec& Entry);
    void Paint_Line(QPainter& Canvas, int32_t SelMode, bool IsExternal, const TCurveColorRec& Entry);
    void Paint_Spikes(QPainter& Canvas, int32_t SelMode, bool IsExternal, const TCurveColorRec& Entry);
    void Paint_Bars(QPainter& Canvas, int32_t SelMode, bool IsExternal, const TCurveColorRec& Entry);

    QPoint FPol;
    TWGraph_Base* FGraph;
    bool FIsMainCurve;
    bool FDrawDimmed = false;
    bool FHaveSymbols = false;
    TGraphSymbolDensityTypes FSymbolDensity = gsd_Narrow;
    uint32_t FBKGroundColor = 0xFFFFFF;
    int32_t FSpacer = 0;
    TCurveDataGraph* FCD;
    int32_t FCount = 0;
    uint32_t FColor = 0;
    int32_t FPenWidth = 0;
    std::vector<QPoint> FCurveLine;
};

/// The draw curves of one graph, left ordinate first; owns them.
class TDrawCurveList : public TObjListOf<TDrawCurve>
{
public:
    explicit TDrawCurveList(TWGraph_Base* aGraph) : FGraph(aGraph) {}
    TDrawCurve* Add_DrawCurve(QPoint Pol, bool IsMainCurve, bool HasDots, TCurveDataGraph* aCurve);
    /// One draw curve per valid, shown curve (two for a two-valued kind of
    /// vector data). The caller empties the list first.
    void MapGraphData_Cartesian(const TCurveDataListGraph& CDs, TAxisTypes xAxisType, TAxisTypes zAxisType,
                                TBodeTypes BodeType, const TMinMaxRec& xRange, const TMinMaxRec& zRange,
                                double xLigCenter, double zLigCenter, const TIntRect& GraphRect,
                                const TIntRect& GraphRectClip);
    void MapGraphData_Polar(const TCurveDataListGraph& CDs, TAxisTypes zAxisType, TBodeTypes BodeType,
                            const T4Point& Pol, const TMinMaxRec& zRange, double zLigCenter,
                            const TIntRect& GraphRect);
    /// Without selection (or DrawNonBold) all normal; else the others first,
    /// dimmed or normal by the display, then the selected ones normal or
    /// emphasised.
    void Paint(QPainter& Canvas, bool DrawNonBold, bool HasSel, bool IsExternal);
    /// The first selected draw curve goes to the end (painted last).
    void SortOnLastSelected();
    /// Curves cannot be picked by their pixels: always false.
    bool IsPixPointOnCurveManu(QPoint P, TCurveDataGraph*& aCurve) const;

private:
    TWGraph_Base* FGraph;
};
