#pragma once

// The drag object of curves dragged from a curve graph's legend: the curves
// of the source graph, turned into copies for the graph they are dropped on.

#include "XG_Curves_Clip_Paste.h"

#include "Platform/DragObject.h"

#include <vector>

class TCurveDataGraph;
class TWGraph_Curves;

class TCurveDragObj : public TDragControlObject
{
public:
    /// aControl is the legend control the drag starts from; it lists its
    /// selected curves with Add_Curve.
    TCurveDragObj(QObject* aControl, TWGraph_Curves* aSourceGraph);

    void Add_Curve(TCurveDataGraph* aCurve);
    const std::vector<TCurveDataGraph*>& Get_Curves() const { return FCurves; }
    TWGraph_Curves* Get_SourceGraph() const { return FSourceGraph; }
    /// The paste object holds copies of the dragged curves for the target.
    void MakeCopy(TWGraph_Curves& aTargetGraph);
    TClipCurvesPaste& Get_Paste() { return FPaste; }
    TClipCurvesPaste& ClipCurves() { return FPaste; }
    /// The drag-curves cursor over a graph that takes the curves.
    int GetDragCursor(bool Accepted, int X, int Y) override;

private:
    TWGraph_Curves* FSourceGraph;
    std::vector<TCurveDataGraph*> FCurves;
    TClipCurvesPaste FPaste;
};
