#include "XG_CurveDragObj.h"

#include "XG_Graph_Curves.h"

TCurveDragObj::TCurveDragObj(QObject* aControl, TWGraph_Curves* aSourceGraph)
    : TDragControlObject(aControl), FSourceGraph(aSourceGraph)
{
}

void TCurveDragObj::Add_Curve(TCurveDataGraph* aCurve)
{
    if (aCurve) FCurves.push_back(aCurve);
}

void TCurveDragObj::MakeCopy(TWGraph_Curves& aTargetGraph)
{
    FPaste.Clear();
    if (!FSourceGraph) return;
    for (TCurveDataGraph* c : FCurves) FPaste.Add_ExternalCurve(c);
    FPaste.MakeCopy(*FSourceGraph, aTargetGraph);
}
