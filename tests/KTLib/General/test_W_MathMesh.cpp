// Edge chains: the nearest-neighbour order with turned edges, and the choice
// of the largest loop by its vector area (wherever the origin lies).
#include "W_MathMesh.h"
#include "W_Procs.h"

#include "TestChecks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void AddEdge(TObjList& l, const T3Vector& a, const T3Vector& b, int32_t tag)
{
    l.Add(new TLineObj(TLineRec{a, b}, tag));
}

// The square of side s with corner c, as four chained edges.
void AddSquare(TObjList& l, const T3Vector& c, double s, int32_t tag)
{
    const T3Vector p[4] = {c, {c.x + s, c.y, c.z}, {c.x + s, c.y + s, c.z}, {c.x, c.y + s, c.z}};
    for (int i = 0; i < 4; ++i) AddEdge(l, p[i], p[(i + 1) % 4], tag);
}

std::vector<intptr_t> MathMeshTags(const TObjList& l)
{
    std::vector<intptr_t> t;
    for (int32_t i = 0; i < l.Count(); ++i) t.push_back(l.Get<TLineObj>(i)->Tag1);
    return t;
}

} // namespace

TEST(EdgeChain, SortsNearestNeighboursAndTurnsEdgesTowardsTheNext)
{
    TObjList l;
    AddEdge(l, {0, 0, 0}, {1, 0, 0}, 1); // bottom
    AddEdge(l, {0, 1, 0}, {1, 1, 0}, 2); // top
    AddEdge(l, {1, 0, 0}, {1, 1, 0}, 3); // right
    AddEdge(l, {0, 1, 0}, {0, 0, 0}, 4); // left
    // The tags are scratch for the sort: read the order from the points.
    const T3Vector order[4][2] = {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}},
                                  {{1, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}};
    SortEdgeChain(l);
    ASSERT_EQ(l.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(l.Get<TLineObj>(i)->Line.P1, order[i][0]);
        ExpectNear(l.Get<TLineObj>(i)->Line.P2, order[i][1]);
    }
}

TEST(EdgeChain, OneEdgeIsLeftAlone)
{
    TObjList l;
    AddEdge(l, {1, 0, 0}, {0, 0, 0}, 7);
    SortEdgeChain(l);
    ExpectNear(l.Get<TLineObj>(0)->Line.P1, {1, 0, 0});
    EXPECT_EQ(l.Get<TLineObj>(0)->Tag1, 7);
}

TEST(EdgeChain, KeepsTheLoopOfTheLargestArea)
{
    struct Case { const char* name; T3Vector c1; double s1; T3Vector c2; double s2; double tolerance; std::vector<intptr_t> kept; };
    // Far from the origin the triangles (origin, P1, P2) of a small square
    // are large; its vector area is still the smaller.
    const Case cases[] = {
        {"large first, small far away", {0, 0, 0}, 2, {100, 100, 0}, 0.5, 0.01, {1, 1, 1, 1}},
        {"small first and far away", {100, 100, 0}, 0.5, {0, 0, 0}, 2, 0.01, {2, 2, 2, 2}},
        {"gap within the tolerance", {0, 0, 0}, 2, {0, -0.3, 0}, 0.5, 0.5, {1, 1, 1, 1, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TObjList l;
        AddSquare(l, c.c1, c.s1, 1);
        AddSquare(l, c.c2, c.s2, 2);
        KeepLargestEdgeLoop(c.tolerance, l);
        EXPECT_EQ(MathMeshTags(l), c.kept);
    }
}

TEST(EdgeChain, GapEqualToTheToleranceDoesNotSplit)
{
    TObjList l;
    AddEdge(l, {0, 0, 0}, {1, 0, 0}, 1);
    AddEdge(l, {1.5, 0, 0}, {1.5, 1, 0}, 2);
    AddEdge(l, {1.5, 1, 0}, {0, 0, 0}, 3);
    KeepLargestEdgeLoop(0.5, l);
    EXPECT_EQ(l.Count(), 3);
}

TEST(EdgeChain, LoopsWithoutAreaRaiseBeforeFreeing)
{
    TObjList l;
    AddEdge(l, {0, 0, 0}, {1, 0, 0}, 1);
    AddEdge(l, {1, 0, 0}, {0, 0, 0}, 1);
    AddEdge(l, {5, 0, 0}, {6, 0, 0}, 2);
    AddEdge(l, {6, 0, 0}, {5, 0, 0}, 2);
    EXPECT_NE(SystemCode([&] { KeepLargestEdgeLoop(0.01, l); }), 0);
    EXPECT_EQ(l.Count(), 4);
}
