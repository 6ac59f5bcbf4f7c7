#pragma once
// A graph with curves for the tests of graph files, streaming and painting:
// the graph base with value axes that hold curves, streamed as a curve graph
// streams them (its own block around the base block, the axes and the
// curves), and a switch that makes writing fail half-way.

#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Axis.h"
#include "XG_Graph_Base.h"

#include "W_Stream.h"

#include "TestApp.h"

#include <memory>
#include <vector>

class TCurveTestGraph : public TWGraph_Base
{
public:
    explicit TCurveTestGraph(TGraphTypes aType = gt_Cartesian)
    {
        EnsureTestApp();
        FGraphType = aType;
        ZLR = std::make_unique<TWAxisZLR>(Get_XAxis(), this);
    }

    TCurveDataListGraph& Left() const { return *ZLR->Get_CurveDataList_Left(); }
    TCurveDataListGraph& Right() const { return *ZLR->Get_CurveDataList_Right(); }

    /// A real curve through the points.
    TCurveDataGraph* AddCurve(TCurveDataListGraph& L, const std::vector<std::pair<double, double>>& pts,
                              const QString& legend)
    {
        TCurveDataGraph* c = L.Add_Curve(static_cast<int32_t>(pts.size()), false, legend);
        for (const auto& p : pts) c->Point_Add(p.first, p.second, 0);
        c->Check_Curve();
        return c;
    }

    void StreamWriter(TWStreamer& S) override
    {
        S.WriteBegin(1);
        TWGraph_Base::StreamWriter(S);
        ZLR->StreamWriter(S);
        if (FailWriting) throw Exception(QStringLiteral("Disk full"));
        ZLR->StreamWriter_CurveData(S);
        S.WriteEnd();
    }
    void StreamReader(TWStreamer& S, bool WithID) override
    {
        S.ReadBegin(1);
        TWGraph_Base::StreamReader(S, WithID);
        ZLR->StreamReader(S);
        ZLR->StreamReader_CurveData(S, WithID);
        S.ReadEnd();
    }
    void Clear() override
    {
        TWGraph_Base::Clear();
        ZLR->Clear_Data();
    }
    std::unique_ptr<TWGraph_Base> NewEmptyGraph() const override
    {
        return std::make_unique<TCurveTestGraph>(Get_GraphType());
    }
    TCurveDataListBase* Get_CurveDataList() override { return ZLR->Get_CurveDataList_Left(); }
    bool HasValuesLeft(bool IgnoreHidden) override { return ZLR->HasValuesL(IgnoreHidden); }
    bool HasValuesRight(bool IgnoreHidden) override { return ZLR->HasValuesR(IgnoreHidden); }
    void UpdateGraph(TGraphAxisSet AutoRangeSet) override
    {
        ++Updates;
        TWGraph_Base::UpdateGraph(AutoRangeSet);
    }

    std::unique_ptr<TWAxisZLR> ZLR;
    bool FailWriting = false;
    int Updates = 0;
};
