/*
 * Gathers curves of one source graph during a drag and turns them into copies for the target by
 * way of the paste object's in-memory image.
 */
#include "XG_CurveDragObj.h"

#include "XG_Graph_Curves.h"

#include <algorithm>

TCurveDragObj::TCurveDragObj(QObject* aControl, TWGraph_Curves* aSourceGraph)
    : TDragControlObject(aControl), FSourceGraph(aSourceGraph)
{
}

void TCurveDragObj::Add_Curve(TCurveDataGraph* aCurve)
{
    if (aCurve && std::find(FCurves.begin(), FCurves.end(), aCurve) == FCurves.end()) FCurves.push_back(aCurve);
}

void TCurveDragObj::MakeCopy(TWGraph_Curves& aTargetGraph)
{
    // Curves left from an earlier call go first; otherwise FPaste would list them again beside the
    // ones added below.
    FPaste.Clear();
    if (!FSourceGraph) return;
    for (TCurveDataGraph* c : FCurves) FPaste.Add_ExternalCurve(c);
    FPaste.MakeCopy(*FSourceGraph, aTargetGraph);
}

int TCurveDragObj::GetDragCursor(bool Accepted, int, int) { return Accepted ? crGraphDragCurves : crNoDrop; }
