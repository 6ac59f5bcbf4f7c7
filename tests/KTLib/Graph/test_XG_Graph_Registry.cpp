// The registry of the graphs: handles that are never reused, lookups,
// layout broadcasts and the search for the holder of a link identifier.

#include "CurveTestGraph.h"

#include "GlobalGuard.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Records its relayouts.
class TLayoutCountGraph : public TWGraph_Base
{
public:
    TLayoutCountGraph() { EnsureTestApp(); }
    // The count goes up before the base class runs its own layout, so the graph still lays itself
    // out as any other would, and a test reads Layouts as the number of broadcasts that arrived.
    void LayoutChanged() override
    {
        ++Layouts;
        TWGraph_Base::LayoutChanged();
    }
    int Layouts = 0;
};

} // namespace

TEST(XG_Graph_Registry, HandlesAreNeverReused)
{
    // a registry of its own starts at 0
    TWGraph_Server server;
    // The graphs get the handles 0, 1 and 2 in the order they are added. Add_Graph writes the
    // handle into the graph, which is how d can be asked for its own below.
    TWGraph_Base a, b, c;
    server.Add_Graph(&a);
    server.Add_Graph(&b);
    server.Add_Graph(&c);
    // Removal leaves a hole: Count drops to 2, yet handle 1 finds nothing and c stays on 2 instead
    // of moving up.
    server.Remove_Graph(&b);
    EXPECT_EQ(server.Count(), 2);
    EXPECT_EQ(server.Get_GraphOnHandle(0), &a);
    EXPECT_EQ(server.Get_GraphOnHandle(1), nullptr);
    EXPECT_EQ(server.Get_GraphOnHandle(2), &c);
    TWGraph_Base d;
    server.Add_Graph(&d);
    // Two graphs are registered before d comes, so neither the count (2) nor the free handle 1 is
    // used; the next number after the highest one issued is 3.
    EXPECT_EQ(d.Get_GraphServerHandle(), 3);
    server.Remove_Graph(&a);
    server.Remove_Graph(&c);
    server.Remove_Graph(&d);

    // the program's registry: every graph registers itself
    auto g1 = std::make_unique<TWGraph_Base>();
    auto g2 = std::make_unique<TWGraph_Base>();
    auto g3 = std::make_unique<TWGraph_Base>();
    // Handles in the program's registry depend on how many graphs were created before this test,
    // so the checks are relative to h1.
    const int32_t h1 = g1->Get_GraphServerHandle(), h2 = g2->Get_GraphServerHandle();
    const int32_t h3 = g3->Get_GraphServerHandle();
    EXPECT_EQ(h2, h1 + 1);
    EXPECT_EQ(h3, h1 + 2);
    // Destroying the graph is enough to unregister it; no Remove_Graph is called here.
    g2.reset();
    EXPECT_EQ(GraphServer().Get_GraphOnHandle(h1), g1.get());
    EXPECT_EQ(GraphServer().Get_GraphOnHandle(h2), nullptr);
    EXPECT_EQ(GraphServer().Get_GraphOnHandle(h3), g3.get());
    TWGraph_Base g4;
    EXPECT_EQ(g4.Get_GraphServerHandle(), h1 + 3);
}

TEST(XG_Graph_Registry, LookupsOfUnknownHandlesAndIdentifiers)
{
    TWGraph_Base g;
    EXPECT_EQ(GraphServer().Get_GraphOnID(g.Get_ID()), &g);
    EXPECT_EQ(GraphServer().Get_GraphIDOnHandle(g.Get_GraphServerHandle()), g.Get_ID());
    // A handle below the range and one far above it both give the identifier 0 instead of an
    // error.
    EXPECT_EQ(GraphServer().Get_GraphIDOnHandle(-5), 0);
    EXPECT_EQ(GraphServer().Get_GraphIDOnHandle(g.Get_GraphServerHandle() + 1000), 0);
    EXPECT_EQ(GraphServer().Get_GraphOnID(-1), nullptr);
}

TEST(XG_Graph_Registry, LayoutChangedReachesVisibleGraphsOnly)
{
    TLayoutCountGraph shown, hidden, excluded;
    hidden.Set_Visible(false);
    GraphServer().LayoutChanged(nullptr);
    EXPECT_EQ(shown.Layouts, 1);
    EXPECT_EQ(hidden.Layouts, 0);
    EXPECT_EQ(excluded.Layouts, 1);
    // The argument names the graph to leave out: shown goes from 1 to 2 while excluded stays at 1.
    // With nullptr above, no graph was left out.
    GraphServer().LayoutChanged(&excluded);
    EXPECT_EQ(shown.Layouts, 2);
    EXPECT_EQ(excluded.Layouts, 1);
}

TEST(XG_Graph_Registry, DataLinkIdentifiers)
{
    TCurveTestGraph first, second;
    TCurveDataGraph* c1 = first.AddCurve(first.Left(), {{1, 1}, {2, 2}}, QStringLiteral("a"));
    TCurveDataGraph* c2 = second.AddCurve(second.Left(), {{1, 1}, {2, 2}}, QStringLiteral("b"));
    for (TCurveDataGraph* c : {c1, c2}) {
        c->Set_CurveSourceType(gst_Interfaced);
        c->LinkIDStr = QStringLiteral("EXT-7");
    }
    TGraphLinkIDClass q;
    EXPECT_FALSE(GraphServer().Get_DataLinkIDClass(nullptr));
    EXPECT_FALSE(GraphServer().Get_DataLinkIDClass(&q)); // empty identifier
    // The curves carry the identifier in capitals, so this lookup succeeds only if case is
    // ignored.
    q.LinkIDStr = QStringLiteral("ext-7");
    ASSERT_TRUE(GraphServer().Get_DataLinkIDClass(&q));
    // the last matching graph in registration order
    EXPECT_EQ(q.GraphID, second.Get_ID());
    EXPECT_EQ(q.DataID, c2->Get_ID());
    EXPECT_EQ(q.GraphType, gt_Cartesian);
    q.LinkIDStr = QStringLiteral("none");
    EXPECT_FALSE(GraphServer().Get_DataLinkIDClass(&q));
}

TEST(XG_Graph_Registry, PictureWindowLetsGoOfADestroyedGraph)
{
    std::vector<TWGraph_Base*> reset;
    TWGraph_Base* seen = nullptr;
    {
        // The guard is declared before g and therefore destroyed after it, so the hook is still in
        // place while the destructor of g runs.
        const TGlobalGuard hook(PictureWindowReset, [&reset](TWGraph_Base* g) { reset.push_back(g); });
        TWGraph_Base g;
        seen = &g;
    }
    // By now g is gone; its address is only compared, never dereferenced.
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0], seen);
}
