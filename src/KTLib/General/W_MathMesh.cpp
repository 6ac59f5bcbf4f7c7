#include "W_MathMesh.h"

#include "W_Math2.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <algorithm>
#include <vector>

namespace {

TLineRec& EdgeAt(TObjList& list, int32_t i) { return list.Get<TLineObj>(i)->Line; }

} // namespace

void SortEdgeChain(TObjList& aList)
{
    const int32_t n = aList.Count();
    if (n < 2) return;
    std::vector<TLineObj*> edges(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        edges[size_t(i)] = aList.Get<TLineObj>(i);
        edges[size_t(i)]->Tag1 = 0;
        edges[size_t(i)]->Tag2 = 0;
    }
    // taken[i]: edge i already has its place in the chain (the first edge
    // starts it); the search runs in list order, a strictly smaller distance
    // replaces the candidate.
    std::vector<char> taken(static_cast<size_t>(n), 0);
    std::vector<TLineObj*> chain;
    chain.reserve(size_t(n));
    int32_t cur = 0;
    taken[0] = 1;
    chain.push_back(edges[0]);
    for (;;) {
        const T3Vector& end = edges[size_t(cur)]->Line.P2;
        double best = 1e100;
        int32_t next = -1;
        for (int32_t i = 0; i < n; ++i) {
            if (taken[size_t(i)]) continue;
            const TLineRec& e = edges[size_t(i)]->Line;
            const double d = std::min(Distance3Vector(end, e.P2), Distance3Vector(end, e.P1));
            if (d < best) {
                best = d;
                next = i;
            }
        }
        if (next < 0) break;
        taken[size_t(next)] = 1;
        chain.push_back(edges[size_t(next)]);
        cur = next;
    }
    // Edges never found (a NaN distance) keep their order behind the chain.
    for (int32_t i = 0; i < n; ++i)
        if (!taken[size_t(i)]) chain.push_back(edges[size_t(i)]);

    aList.DeleteAll();
    for (TLineObj* e : chain) aList.Add(e);
    for (int32_t k = 1; k < n; ++k) {
        TLineRec& prev = EdgeAt(aList, k - 1);
        const TLineRec& c = EdgeAt(aList, k);
        if (Distance3Vector(prev.P2, c.P1) > Distance3Vector(prev.P1, c.P1)) std::swap(prev.P1, prev.P2);
    }
}

void KeepLargestEdgeLoop(double aTolerance, TObjList& aList)
{
    const int32_t n = aList.Count();
    if (n < 3) return;
    std::vector<int32_t> loopOf(static_cast<size_t>(n), 0);
    int32_t loops = 1;
    for (int32_t k = 1; k < n; ++k) {
        const TLineRec& prev = EdgeAt(aList, k - 1);
        const TLineRec& cur = EdgeAt(aList, k);
        const double gap = std::min({Distance3Vector(prev.P2, cur.P1), Distance3Vector(prev.P1, cur.P2),
                                     Distance3Vector(prev.P2, cur.P2), Distance3Vector(prev.P1, cur.P1)});
        if (gap > aTolerance) ++loops;
        loopOf[size_t(k)] = loops - 1;
    }
    if (loops == 1) return;

    // The vector area of a loop: half the sum of P1 x P2 over its edges. It
    // is the area of a closed planar loop wherever the origin lies.
    std::vector<T3Vector> sums(static_cast<size_t>(loops));
    for (int32_t k = 0; k < n; ++k) {
        const TLineRec& e = EdgeAt(aList, k);
        T3Vector& s = sums[size_t(loopOf[size_t(k)])];
        s = Add3Vector(s, Cross3Vector(e.P1, e.P2));
    }
    double best = 0;
    int32_t winner = -1;
    for (int32_t l = 0; l < loops; ++l) {
        const double area = 0.5 * Length3Vector(sums[size_t(l)]);
        if (area > best) {
            best = area;
            winner = l;
        }
    }
    if (winner < 0) throw EKTSystem(1176);
    for (int32_t k = n - 1; k >= 0; --k)
        if (loopOf[size_t(k)] != winner) aList.FreeObject(k);
}
