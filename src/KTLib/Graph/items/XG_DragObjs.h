#pragma once

// The drag objects of the graph library: curves dragged out of a legend
// control (TCurveDragObj) and a whole graph dragged by its frame
// (TGraphDragObj), and the tests of what a drag carries.

#include "XG_CurveDragObj.h"

#include "XG_Utils.h"

class TWGraph_Base;

class TGraphDragObj : public TDragControlObject
{
public:
    /// aControl is the window that shows the graph (nil without one).
    TGraphDragObj(QObject* aControl, TWGraph_Base* aGraph);

    virtual TWGraph_Base* Get_Graph() const { return FGraph; }
    /// The dragged graph's type; EKTSystem 77 without a graph.
    TGraphTypes Get_GraphType() const;
    int GetDragCursor(bool Accepted, int X, int Y) override;

private:
    TWGraph_Base* FGraph;
};

bool IsCurveDragObj(const TObject* aSource);
bool IsGraphDragObj(const TObject* aSource);

/// The graphs create a TGraphDragObj when a drag of a whole graph starts.
void InstallGraphDragObjects();
