/*
 * Lets a whole graph be dragged: the drag object keeps a plain pointer to its graph, the two tests
 * tell a curve drag from a graph drag by dynamic_cast, and InstallGraphDragObjects sets the
 * creation hook.
 */
#include "XG_DragObjs.h"

#include "XG_Graph_Base.h"

#include "W_Utils.h"

TGraphDragObj::TGraphDragObj(QObject* aControl, TWGraph_Base* aGraph) : TDragControlObject(aControl), FGraph(aGraph)
{
}

TGraphTypes TGraphDragObj::Get_GraphType() const
{
    const TWGraph_Base* g = Get_Graph();
    if (!g) throw EKTSystem(77);
    return g->Get_GraphType();
}

int TGraphDragObj::GetDragCursor(bool Accepted, int, int) { return Accepted ? crGraphDragCurves : crNoDrop; }

bool IsCurveDragObj(const TObject* aSource) { return dynamic_cast<const TCurveDragObj*>(aSource) != nullptr; }

bool IsGraphDragObj(const TObject* aSource) { return dynamic_cast<const TGraphDragObj*>(aSource) != nullptr; }

void InstallGraphDragObjects()
{
    CreateGraphDragObject = [](TWGraph_Base* g) -> std::unique_ptr<TObject> {
        // A graph without a window still gets a drag object, with a null control.
        QObject* window = g && g->Get_Window() ? g->Get_Window()->Get_MessageTarget() : nullptr;
        return std::make_unique<TGraphDragObj>(window, g);
    };
}
