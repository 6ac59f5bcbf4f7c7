#include "W_MathMesh.h"

#include "W_Math2.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <algorithm>
#include <cmath>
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

// ---------------------------------------------------------------- faces

namespace {

struct TFacePoint
{
    double u, v;
};

double FaceCross(const TFacePoint& a, const TFacePoint& b, const TFacePoint& c)
{
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

} // namespace

void TriangulateFace(const T3Vector* aCorners, int32_t aCount, std::vector<std::array<int32_t, 3>>& aTris)
{
    if (aCount < 3) return;
    const auto fan = [&](const std::vector<int32_t>& aRing) {
        for (size_t k = 1; k + 1 < aRing.size(); ++k) aTris.push_back({aRing[0], aRing[k], aRing[k + 1]});
    };
    std::vector<int32_t> ring(static_cast<size_t>(aCount));
    for (int32_t i = 0; i < aCount; ++i) ring[size_t(i)] = i;
    if (aCount == 3) {
        fan(ring);
        return;
    }
    // The vector area (Newell) gives the plane; the face is projected along
    // its largest component and turned so that it runs anticlockwise.
    T3Vector n;
    for (int32_t i = 0; i < aCount; ++i) {
        const T3Vector& a = aCorners[i];
        const T3Vector& b = aCorners[(i + 1) % aCount];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (std::fabs(n.P[a]) > std::fabs(n.P[axis])) axis = a;
    const double len = std::fabs(n.P[axis]);
    if (!(len > 0) || !std::isfinite(len)) {
        fan(ring);
        return;
    }
    const int iu = (axis + 1) % 3, iv = (axis + 2) % 3;
    const double turn = n.P[axis] > 0 ? 1.0 : -1.0;
    std::vector<TFacePoint> p(static_cast<size_t>(aCount));
    double scale = 0;
    for (int32_t i = 0; i < aCount; ++i) {
        p[size_t(i)] = {aCorners[i].P[iu], turn * aCorners[i].P[iv]};
        scale = std::max({scale, std::fabs(p[size_t(i)].u), std::fabs(p[size_t(i)].v)});
    }
    // Turns smaller than this (relative to the face's size) count as straight.
    const double eps = 1e-12 * scale * scale;

    bool convex = true;
    for (int32_t i = 0; i < aCount && convex; ++i)
        convex = FaceCross(p[size_t(i)], p[size_t((i + 1) % aCount)], p[size_t((i + 2) % aCount)]) >= -eps;
    if (convex) {
        fan(ring);
        return;
    }

    const auto same = [](const TFacePoint& a, const TFacePoint& b) { return a.u == b.u && a.v == b.v; };
    // A corner blocks an ear when it lies inside the ear or on its edges,
    // unless it sits on one of the ear's corners (the two sides of a slit).
    const auto blocks = [&](const TFacePoint& q, const TFacePoint& a, const TFacePoint& b, const TFacePoint& c) {
        if (same(q, a) || same(q, b) || same(q, c)) return false;
        return FaceCross(a, b, q) >= -eps && FaceCross(b, c, q) >= -eps && FaceCross(c, a, q) >= -eps;
    };
    size_t at = 0;
    size_t failed = 0; // corners tried in a row without an ear
    while (ring.size() > 3) {
        const size_t m = ring.size();
        const size_t ia = (at + m - 1) % m, ic = (at + 1) % m;
        const TFacePoint &a = p[size_t(ring[ia])], &b = p[size_t(ring[at])], &c = p[size_t(ring[ic])];
        bool ear = FaceCross(a, b, c) > eps;
        for (size_t k = 0; ear && k < m; ++k) {
            if (k == ia || k == at || k == ic) continue;
            const TFacePoint& q = p[size_t(ring[k])];
            // only corners that turn the other way can lie inside an ear
            if (FaceCross(p[size_t(ring[(k + m - 1) % m])], q, p[size_t(ring[(k + 1) % m])]) > eps) continue;
            ear = !blocks(q, a, b, c);
        }
        if (ear) {
            aTris.push_back({ring[ia], ring[at], ring[ic]});
            ring.erase(ring.begin() + std::ptrdiff_t(at));
            at = at == 0 ? 0 : at - 1;
            if (at >= ring.size()) at = 0;
            failed = 0;
            continue;
        }
        at = (at + 1) % m;
        if (++failed >= m) {
            // A face that crosses itself has no ear left: a straight or
            // reflex corner is cut away, or what remains is fanned.
            bool cut = false;
            for (size_t k = 0; k < m && !cut; ++k) {
                const size_t ka = (k + m - 1) % m, kc = (k + 1) % m;
                if (FaceCross(p[size_t(ring[ka])], p[size_t(ring[k])], p[size_t(ring[kc])]) > eps) continue;
                if (std::fabs(FaceCross(p[size_t(ring[ka])], p[size_t(ring[k])], p[size_t(ring[kc])])) <= eps) {
                    ring.erase(ring.begin() + std::ptrdiff_t(k));   // a straight corner adds no area
                    cut = true;
                }
            }
            if (!cut) {
                fan(ring);
                return;
            }
            at = 0;
            failed = 0;
        }
    }
    aTris.push_back({ring[0], ring[1], ring[2]});
}
