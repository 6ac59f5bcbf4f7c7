/*
 * Computes the difference, intersection, exclusive-or or union of two polygons by sweeping upwards
 * in y. Contours are cut into chains of rising edges, filed under the height where they start, and
 * the distinct vertex heights split the plane into scanbeams. At a height the sweep updates a list
 * of edges sorted by x and classifies the vertices there; between two heights it handles the edge
 * crossings. Both steps grow linked output chains, which are joined as areas close and copied into
 * the result at the end. The lists are not reset, so a clipper object serves a single run.
 */
#include "KP_PGC.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <memory>

namespace {

// Polygon roles, sides of a scanbeam boundary, sides of a bundle.
constexpr int kClip = 0, kSubj = 1;
// Index the state of an edge on both sides of the current height: below is what came up from the
// finished scanbeam, above is what goes on into the next one.
constexpr int kAbove = 0, kBelow = 1;
// The values double as parity: 0 means outside to the left of an edge, so the edge is a left side;
// 1 means inside, so it is a right side.
constexpr int kLeft = 0, kRight = 1;

// In a run of coincident edges the last one in list order is the head and acts for the run; those
// before it are tails.
enum TBundleState { bs_Unbundled, bs_Head, bs_Tail };
// Tells whether a horizontal piece of a polygon's outline is open between two edges at the current
// height. In the table below, an edge present both above and below (last two columns) turns Bottom
// into Top and back, while None stays None.
enum THorizState { hs_None, hs_Bottom, hs_Top };

// Vertex classes: tr + 2 tl + 4 br + 8 bl.
enum TVertexClass {
    // The four bits say which quarters around the vertex are filled. With y upwards, tr is below
    // left, tl below right, br above left and bl above right, so 8 (filled above right alone)
    // starts an area and 1 (below left alone) ends one.
    vc_ExtMax = 1,
    vc_ExtLeftInt = 2,
    vc_ExtRightInt = 4,
    vc_RightEdge = 5,
    vc_IntMaxMin = 6,
    vc_IntMin = 7,
    vc_ExtMin = 8,
    vc_ExtMaxMin = 9,
    vc_LeftEdge = 10,
    vc_IntLeftInt = 11,
    vc_IntRightInt = 13,
    vc_IntMax = 14
};

// Next horizontal state: [current][2 (exists - 1) + parity].
constexpr THorizState kNextHState[3][6] = {
    {hs_Bottom, hs_Top, hs_Top, hs_Bottom, hs_None, hs_None},
    {hs_None, hs_None, hs_None, hs_None, hs_Top, hs_Top},
    {hs_None, hs_None, hs_None, hs_None, hs_Bottom, hs_Bottom},
};

/// The contours a polygon really holds (a count beyond its array is not trusted).
int32_t NumContoursOf(const TClipPolygon& p)
{
    // A negative count is taken as zero; a count of 3 with 2 contours stored gives 2.
    return int32_t(std::min<size_t>(size_t(std::max(p.NumContours, 0)), p.Contour.size()));
}

// The tolerance is absolute and serves slopes as well as coordinates. Equality is therefore not
// transitive: a may equal b and b equal c while a and c differ.
bool Eq(double a, double b) { return std::fabs(a - b) <= ClipEpsilon; }
bool Ne(double a, double b) { return !Eq(a, b); }
bool Gt(double a, double b) { return a - b > ClipEpsilon; }
bool Lt(double a, double b) { return b - a > ClipEpsilon; }
bool Ge(double a, double b) { return !Lt(a, b); }

struct TOutVertex
{
    double x, y;
    TOutVertex* next;
};

// A chain of output vertices with its first vertex in v[kLeft] and its last in v[kRight]. After a
// merge the chain belongs to the polygon that proxy points to, so the ends and the hole flag must
// be reached through proxy.
struct TOutPolygon
{
    // A flag during the sweep, zero once merged into another polygon; MakeResult reuses it for the
    // vertex count.
    int32_t active = 0;
    bool hole = false;
    TOutVertex* v[2] = {nullptr, nullptr};
    TOutPolygon* next = nullptr;
    TOutPolygon* proxy = nullptr;
};

// One non-horizontal edge, directed upwards. prev and next link the edges active at the current
// height, pred and succ the edges of one rising chain, and next_bound the chains that start at the
// same height.
struct TEdge
{
    // Belongs to the reduced contour, not to this edge: the array holds the contour's vertices and
    // its edges side by side, and their indexes are unrelated.
    TClipVertex vertex;
    TClipVertex bot, top;
    // xb and xt are x at the bottom and top of the current scanbeam; dx is the change of x per
    // unit of y, 0.5 for an edge from (0,0) to (2,4).
    double xb = 0, xt = 0, dx = 0;
    int type = kSubj;
    // Indexed by above/below, then by clip/subject: 1 if the edge or the bundle it heads carries
    // an edge of that polygon there.
    int bundle[2][2] = {{0, 0}, {0, 0}};
    int bside[2] = {0, 0};
    TBundleState bstate[2] = {bs_Unbundled, bs_Unbundled};
    TOutPolygon* outp[2] = {nullptr, nullptr};
    TEdge* prev = nullptr;
    TEdge* next = nullptr;
    TEdge* pred = nullptr;
    TEdge* succ = nullptr;
    TEdge* next_bound = nullptr;
};

struct TLocalMin
{
    double y;
    TEdge* first_bound;
};

struct TIntersection
{
    TEdge* e0;
    TEdge* e1;
    double x, y; ///< y from the bottom of the scanbeam
};

// Entry of a list ordered by x at the top of the scanbeam; prev leads to smaller xt.
struct TSortedEdge
{
    TEdge* edge;
    double xb, xt, dx;
    TSortedEdge* prev;
};

struct TBox
{
    // Starts inside out so that the first vertex sets the four limits. The box of an empty contour
    // stays so and overlaps nothing.
    double xmin = DBL_MAX, ymin = DBL_MAX, xmax = -DBL_MAX, ymax = -DBL_MAX;
};

/// The working state of one clipping call; everything is freed with it.
class TClipper
{
public:
    TClipper(TClipOperations aOp) : FOp(aOp) {}
    void Run(const TClipPolygon& aSubject, const TClipPolygon& aClip, TClipPolygon& aResult);

private:
    void MinimaxTest(const TClipPolygon& aSubject, const TClipPolygon& aClip);
    void BuildLmt(const TClipPolygon& aPolygon, int aType, const std::vector<bool>& aContributing);
    void InsertBound(TEdge* aBound);
    void AddEdgeToAet(TEdge* aEdge);
    void BuildIntersections(double dy);
    void SwapBundles(TEdge* e0, TEdge* e1);
    void MakeResult(TClipPolygon& aResult) const;

    TOutVertex* NewVertex(double x, double y, TOutVertex* next)
    {
        FVertices.push_back({x, y, next});
        return &FVertices.back();
    }
    void AddLocalMin(TEdge* aEdge, double x, double y);
    void AddLeft(TOutPolygon* p, double x, double y);
    void AddRight(TOutPolygon* p, double x, double y);
    void MergeLeft(TOutPolygon* p, TOutPolygon* q);
    void MergeRight(TOutPolygon* p, TOutPolygon* q);
    void Redirect(TOutPolygon* aTarget, TOutPolygon* aProxy);

    TClipOperations FOp;
    std::vector<bool> FClipContributes, FSubjContributes;
    // Owns the edges. The other lists hold raw pointers into these arrays, which stay put when the
    // vector grows.
    std::vector<std::unique_ptr<TEdge[]>> FEdgeBlocks;
    std::vector<TLocalMin> FLmt;   ///< ascending y
    std::vector<double> FSbt;      ///< ascending distinct y
    TEdge* FAet = nullptr;
    std::vector<TIntersection> FIt;
    // Deques, because appending leaves pointers to their elements valid; the sorted edges,
    // polygons and output vertices are linked by such pointers.
    std::deque<TSortedEdge> FStNodes;
    std::deque<TOutPolygon> FPolygons;
    std::deque<TOutVertex> FVertices;
    TOutPolygon* FOutList = nullptr; ///< newest first
};

// ---------------------------------------------------------------- output primitives

void TClipper::AddLocalMin(TEdge* aEdge, double x, double y)
{
    // Starts a chain whose single vertex is both ends. Just the given edge receives the new
    // polygon; the caller passes it on to the edge on the other side.
    FPolygons.emplace_back();
    TOutPolygon* p = &FPolygons.back();
    TOutVertex* v = NewVertex(x, y, nullptr);
    p->active = 1;
    p->proxy = p;
    p->v[kLeft] = v;
    p->v[kRight] = v;
    p->next = FOutList;
    FOutList = p;
    aEdge->outp[kAbove] = p;
}

void TClipper::AddLeft(TOutPolygon* p, double x, double y)
{
    if (p == nullptr) return;
    // Prepends, whereas AddRight appends. Going through the proxy lets an edge that still holds a
    // merged polygon extend the joint chain.
    p->proxy->v[kLeft] = NewVertex(x, y, p->proxy->v[kLeft]);
}

void TClipper::AddRight(TOutPolygon* p, double x, double y)
{
    if (p == nullptr) return;
    TOutVertex* v = NewVertex(x, y, nullptr);
    p->proxy->v[kRight]->next = v;
    p->proxy->v[kRight] = v;
}

void TClipper::Redirect(TOutPolygon* aTarget, TOutPolygon* aProxy)
{
    // Walks the whole list because polygons merged into aTarget earlier must follow too. If A
    // already points to B and B now joins C, both end up pointing to C, so a proxy stays one step
    // away.
    for (TOutPolygon* t = FOutList; t != nullptr; t = t->next)
        if (t->proxy == aTarget) {
            t->active = 0;
            t->proxy = aProxy;
        }
}

void TClipper::MergeLeft(TOutPolygon* p, TOutPolygon* q)
{
    if (p == nullptr || q == nullptr) return;
    // Set before the test for a shared chain, because that is the case in which the contour closes
    // and the flag must still be recorded. A later merge may overwrite it.
    q->proxy->hole = true;
    if (p->proxy == q->proxy) return; // one chain already: joining would close a loop
    // Puts p's chain before q's: p = a,b and q = c,d become a,b,c,d, kept by q's proxy.
    p->proxy->v[kRight]->next = q->proxy->v[kLeft];
    q->proxy->v[kLeft] = p->proxy->v[kLeft];
    Redirect(p->proxy, q->proxy);
}

void TClipper::MergeRight(TOutPolygon* p, TOutPolygon* q)
{
    if (p == nullptr || q == nullptr) return;
    q->proxy->hole = false;
    if (p->proxy == q->proxy) return;
    // The mirror image of MergeLeft: q's chain comes first, so p = a,b and q = c,d become c,d,a,b.
    q->proxy->v[kRight]->next = p->proxy->v[kLeft];
    q->proxy->v[kRight] = p->proxy->v[kRight];
    Redirect(p->proxy, q->proxy);
}

// ---------------------------------------------------------------- set-up

TBox ContourBox(const TClipVertexList& c)
{
    TBox b;
    const int32_t n = std::min<int32_t>(c.NumVertices, int32_t(c.Vertex.size()));
    for (int32_t i = 0; i < n; ++i) {
        const TClipVertex& v = c.Vertex[size_t(i)];
        b.xmin = std::min(b.xmin, v.x);
        b.xmax = std::max(b.xmax, v.x);
        b.ymin = std::min(b.ymin, v.y);
        b.ymax = std::max(b.ymax, v.y);
    }
    return b;
}

// Compares bounding boxes and switches off contours that cannot affect the result, so that
// BuildLmt skips them. Boxes that merely touch count as overlapping.
void TClipper::MinimaxTest(const TClipPolygon& aSubject, const TClipPolygon& aClip)
{
    std::vector<TBox> s, c;
    for (int32_t i = 0; i < NumContoursOf(aSubject); ++i) s.push_back(ContourBox(aSubject.Contour[size_t(i)]));
    for (int32_t i = 0; i < NumContoursOf(aClip); ++i) c.push_back(ContourBox(aClip.Contour[size_t(i)]));
    std::vector<bool> overlap(s.size() * c.size());
    for (size_t si = 0; si < s.size(); ++si)
        for (size_t ci = 0; ci < c.size(); ++ci)
            overlap[ci * s.size() + si] = !((s[si].xmax < c[ci].xmin) || (s[si].xmin > c[ci].xmax) ||
                                            (s[si].ymax < c[ci].ymin) || (s[si].ymin > c[ci].ymax));
    for (size_t ci = 0; ci < c.size(); ++ci) {
        bool any = false;
        for (size_t si = 0; si < s.size() && !any; ++si) any = overlap[ci * s.size() + si];
        if (!any) FClipContributes[ci] = false;
    }
    // A subject contour away from the clip polygon drops out of an intersection, but survives a
    // difference unchanged and must stay in the sweep there.
    if (FOp == clo_Int)
        for (size_t si = 0; si < s.size(); ++si) {
            bool any = false;
            for (size_t ci = 0; ci < c.size() && !any; ++ci) any = overlap[ci * s.size() + si];
            if (!any) FSubjContributes[si] = false;
        }
}

void AddToSbt(std::vector<double>& aSbt, double y) { aSbt.push_back(y); }

void TClipper::InsertBound(TEdge* aBound)
{
    const double y = aBound->bot.y;
    auto it = FLmt.begin();
    while (it != FLmt.end() && !Eq(it->y, y) && !Gt(it->y, y)) ++it;
    // Heights within the tolerance share one entry, which keeps the y of its first chain. Run
    // relies on this when it takes one entry per height.
    if (it == FLmt.end() || !Eq(it->y, y)) it = FLmt.insert(it, TLocalMin{y, nullptr});
    // A pointer to the link itself, so inserting before the first chain needs no special case.
    TEdge** b = &it->first_bound;
    while (*b != nullptr) {
        if (Lt(aBound->bot.x, (*b)->bot.x)) break;
        // Two chains that leave the same vertex have equal x, and the slope decides: dx -1 lies
        // left of dx +1 just above it.
        if (Eq(aBound->bot.x, (*b)->bot.x) && Lt(aBound->dx, (*b)->dx)) break;
        b = &(*b)->next_bound;
    }
    aBound->next_bound = *b;
    *b = aBound;
}

// Turns the contours into rising chains of edges. Horizontal edges get no entry; the sweep
// recovers them from the gap between neighbouring edges at one height.
void TClipper::BuildLmt(const TClipPolygon& aPolygon, int aType, const std::vector<bool>& aContributing)
{
    for (int32_t c = 0; c < NumContoursOf(aPolygon); ++c) {
        if (!aContributing[size_t(c)]) continue;
        const TClipVertexList& contour = aPolygon.Contour[size_t(c)];
        const int32_t n = std::min<int32_t>(contour.NumVertices, int32_t(contour.Vertex.size()));
        if (n <= 0) continue;
        // The optimal vertices: not in the middle of a horizontal run.
        auto block = std::make_unique<TEdge[]>(size_t(n));
        TEdge* et = block.get();
        int32_t nv = 0;
        for (int32_t i = 0; i < n; ++i) {
            const TClipVertex& p = contour.Vertex[size_t((i + n - 1) % n)];
            const TClipVertex& v = contour.Vertex[size_t(i)];
            const TClipVertex& q = contour.Vertex[size_t((i + 1) % n)];
            // Compares with both neighbours, cyclically. For the heights 0, 0, 0, 5 the middle 0
            // is dropped, while the two ends of the flat run stay.
            if (Ne(p.y, v.y) || Ne(q.y, v.y)) {
                et[nv++].vertex = v;
                AddToSbt(FSbt, v.y);
            }
        }
        // A contour without any height leaves no vertices and adds nothing.
        if (nv == 0) continue;
        auto nextI = [nv](int32_t i) { return (i + 1) % nv; };
        auto prevI = [nv](int32_t i) { return (i + nv - 1) % nv; };
        auto y = [et](int32_t i) { return et[i].vertex.y; };
        // Both passes fill the same array one after the other, leaving the vertex fields untouched
        // so that the second pass can still read them.
        int32_t eIndex = 0;
        auto makeBound = [&](int32_t aMin, int32_t aNumEdges, bool aForward) {
            TEdge* e = &et[eIndex];
            eIndex += aNumEdges;
            e[0].bstate[kBelow] = bs_Unbundled;
            e[0].bundle[kBelow][kClip] = 0;
            e[0].bundle[kBelow][kSubj] = 0;
            int32_t v = aMin;
            for (int32_t i = 0; i < aNumEdges; ++i) {
                e[i].xb = et[v].vertex.x;
                e[i].bot = et[v].vertex;
                v = aForward ? nextI(v) : prevI(v);
                e[i].top = et[v].vertex;
                // The divisor exceeds the tolerance because both passes follow strictly rising
                // vertices.
                e[i].dx = (e[i].top.x - e[i].bot.x) / (e[i].top.y - e[i].bot.y);
                e[i].type = aType;
                e[i].outp[kAbove] = e[i].outp[kBelow] = nullptr;
                e[i].next = e[i].prev = nullptr;
                e[i].succ = (i < aNumEdges - 1) ? &e[i + 1] : nullptr;
                e[i].pred = (i > 0) ? &e[i - 1] : nullptr;
                e[i].next_bound = nullptr;
                // A difference treats the clip polygon inside out, so its sides start reversed.
                e[i].bside[kClip] = (FOp == clo_Diff) ? kRight : kLeft;
                e[i].bside[kSubj] = kLeft;
            }
            InsertBound(e);
        };
        // Forward pass.
        for (int32_t m = 0; m < nv; ++m)
            if (Ge(y(prevI(m)), y(m)) && Gt(y(nextI(m)), y(m))) {
                // The two passes place the equality on opposite neighbours, so that a flat bottom
                // yields one chain from each end. For (0,0), (4,0), (4,3), (0,3) this pass starts
                // at (4,0) and makes the right side; the reverse pass starts at (0,0) and makes
                // the left side. At a pointed minimum both start from the same vertex.
                int32_t num = 1, mx = nextI(m);
                // Extends the chain while the next vertex is higher; the bound by nv ends the walk
                // in any case.
                while (Gt(y(nextI(mx)), y(mx)) && num < nv) {
                    ++num;
                    mx = nextI(mx);
                }
                if (eIndex + num > nv) break; // cannot happen for a consistent contour
                makeBound(m, num, true);
            }
        // Reverse pass.
        for (int32_t m = 0; m < nv; ++m)
            if (Gt(y(prevI(m)), y(m)) && Ge(y(nextI(m)), y(m))) {
                int32_t num = 1, mx = prevI(m);
                while (Gt(y(prevI(mx)), y(mx)) && num < nv) {
                    ++num;
                    mx = prevI(mx);
                }
                if (eIndex + num > nv) break;
                makeBound(m, num, false);
            }
        // Moving the owner does not move the edges, so the pointers already filed by InsertBound
        // remain good.
        FEdgeBlocks.push_back(std::move(block));
    }
}

// Keeps the list ordered by x at the current height, then by slope. An edge equal in both goes
// behind those present, which makes coincident edges neighbours and lets Run bundle them.
void TClipper::AddEdgeToAet(TEdge* aEdge)
{
    TEdge* prev = nullptr;
    TEdge* e = FAet;
    while (e != nullptr) {
        if (Lt(aEdge->xb, e->xb)) break;
        if (Eq(aEdge->xb, e->xb) && Lt(aEdge->dx, e->dx)) break;
        prev = e;
        e = e->next;
    }
    aEdge->prev = prev;
    aEdge->next = e;
    if (e != nullptr) e->prev = aEdge;
    if (prev != nullptr) prev->next = aEdge;
    else FAet = aEdge;
}

// ---------------------------------------------------------------- crossings in a scanbeam

void TClipper::BuildIntersections(double dy)
{
    // Finds crossings by inserting the edges, taken in order of their bottom x, into a list
    // ordered by top x: an edge crosses those it has to pass on the way to its place.
    FIt.clear();
    FStNodes.clear();
    TSortedEdge* st = nullptr;
    for (TEdge* edge = FAet; edge != nullptr; edge = edge->next) {
        // A tail has handed its flags to its head, so a bundle appears once. A head whose flags
        // cancelled out still takes part, because its bundle must change places at a crossing.
        if (!(edge->bstate[kAbove] == bs_Head || edge->bundle[kAbove][kClip] || edge->bundle[kAbove][kSubj]))
            continue;
        TSortedEdge** s = &st;
        for (;;) {
            if (*s == nullptr) break;
            const double den = ((*s)->xt - (*s)->xb) - (edge->xt - edge->xb);
            // The list runs from the largest top x downwards. Once the new edge ends no further
            // left than an entry, it cannot cross the remaining ones either.
            if (!Lt(edge->xt, (*s)->xt) || Eq(edge->dx, (*s)->dx) || Eq(den, 0)) break;
            // The new edge crosses the sorted one: record it and go on behind.
            const double r = (edge->xb - (*s)->xb) / den;
            const TIntersection x{(*s)->edge, edge, (*s)->xb + r * ((*s)->xt - (*s)->xb), r * dy};
            // Crossings must be worked off from the bottom up, since each may swap the neighbours
            // that the next one expects. Equal heights keep the order in which they were found.
            auto at = std::upper_bound(FIt.begin(), FIt.end(), x.y,
                                       [](double v, const TIntersection& n) { return Lt(v, n.y); });
            FIt.insert(at, x);
            s = &(*s)->prev;
        }
        FStNodes.push_back({edge, edge->xb, edge->xt, edge->dx, *s});
        *s = &FStNodes.back();
    }
}

/// The bundle ending in e1 takes the place of the bundle ending in e0, which
/// lay directly before it.
void TClipper::SwapBundles(TEdge* e0, TEdge* e1)
{
    TEdge* firstA = e0;
    // The tails lie directly before their head and have to move with it.
    if (e0->bstate[kAbove] == bs_Head)
        while (firstA->prev != nullptr && firstA->prev->bstate[kAbove] == bs_Tail) firstA = firstA->prev;
    // Read before any relinking, as are the outer neighbours further down.
    TEdge* firstB = e0->next;
    // Both bundles must be neighbours; anything else leaves the list as it is.
    {
        TEdge* e = firstB;
        while (e != nullptr && e != e1) e = e->next;
        if (e == nullptr) return;
    }
    TEdge* before = firstA->prev;
    TEdge* after = e1->next;
    // Accepts null at either end; a null left neighbour makes b the new start of the list.
    auto link = [this](TEdge* a, TEdge* b) {
        if (a != nullptr) a->next = b;
        else FAet = b;
        if (b != nullptr) b->prev = a;
    };
    // With single edges, the list a, b, c, d and a crossing of b and c becomes a, c, b, d.
    link(before, firstB);
    link(e1, firstA);
    link(e0, after);
}

// ---------------------------------------------------------------- result

void TClipper::MakeResult(TClipPolygon& aResult) const
{
    // A chain longer than the number of vertices ever created must run in a circle; the limit ends
    // the count and the chain is discarded.
    const size_t limit = FVertices.size() + 1;
    int32_t nc = 0;
    for (TOutPolygon* p = FOutList; p != nullptr; p = p->next) {
        if (p->active == 0) continue;
        size_t n = 0;
        for (TOutVertex* v = p->proxy->v[kLeft]; v != nullptr && n < limit; v = v->next) ++n;
        // Fewer than three vertices enclose no area, so such a chain is dropped here. Counting
        // first lets the result arrays be sized once.
        if (n > 2 && n < limit) {
            p->active = int32_t(n);
            ++nc;
        } else
            p->active = 0;
    }
    aResult.NumContours = nc;
    aResult.Hole.assign(size_t(nc), 0);
    aResult.Contour.assign(size_t(nc), {});
    size_t c = 0;
    for (TOutPolygon* p = FOutList; p != nullptr; p = p->next) {
        if (p->active == 0) continue;
        aResult.Hole[c] = p->proxy->hole ? 1 : 0;
        TClipVertexList& out = aResult.Contour[c];
        out.NumVertices = p->active;
        out.Vertex.resize(size_t(p->active));
        // Fills from the back, so the contour runs opposite to its chain: a, b, c is stored as c,
        // b, a.
        int32_t i = p->active - 1;
        for (TOutVertex* v = p->proxy->v[kLeft]; v != nullptr && i >= 0; v = v->next, --i)
            out.Vertex[size_t(i)] = {v->x, v->y};
        ++c;
    }
}

// ---------------------------------------------------------------- the scanbeam loop

void TClipper::Run(const TClipPolygon& aSubject, const TClipPolygon& aClip, TClipPolygon& aResult)
{
    // The result is emptied before the operands are read, so it must not be the same object as
    // either of them.
    FreePolygon(aResult);
    const bool diffOrInt = FOp == clo_Diff || FOp == clo_Int;
    const int32_t numSubject = NumContoursOf(aSubject), numClip = NumContoursOf(aClip);
    // Cases that are empty from the start. A union with one empty operand goes on and is rebuilt
    // by the sweep from the other one.
    if ((numSubject == 0 && numClip == 0) || (numSubject == 0 && diffOrInt) || (numClip == 0 && FOp == clo_Int)) return;

    FSubjContributes.assign(size_t(numSubject), true);
    FClipContributes.assign(size_t(numClip), true);
    // Left out for union and exclusive-or, where a contour that touches nothing is still part of
    // the result.
    if (diffOrInt && numSubject > 0 && numClip > 0) MinimaxTest(aSubject, aClip);

    BuildLmt(aSubject, kSubj, FSubjContributes);
    BuildLmt(aClip, kClip, FClipContributes);
    if (FLmt.empty()) return;

    std::sort(FSbt.begin(), FSbt.end());
    // Heights within the tolerance of the one kept are merged, so a scanbeam is higher than
    // ClipEpsilon.
    FSbt.erase(std::unique(FSbt.begin(), FSbt.end(), [](double a, double b) { return Eq(a, b); }), FSbt.end());

    // The inside state left of the first edge, renewed by an even number of toggles across a
    // closed outline. Subtracting equals intersecting with the outside of the clip polygon, hence
    // its start at 1 and the formulas shared by difference and intersection.
    int parity[2] = {kLeft, kLeft};
    if (FOp == clo_Diff) parity[kClip] = kRight;

    size_t localMin = 0;
    double yb = 0, yt = 0, dy = 0;
    // The last height has no beam above it: its vertices are still handled, then the loop skips
    // the interior.
    for (size_t k = 0; k < FSbt.size(); ++k) {
        yb = FSbt[k];
        const bool hasNext = k + 1 < FSbt.size();
        if (hasNext) {
            yt = FSbt[k + 1];
            dy = yt - yb;
        }

        // ---- scanbeam boundary
        if (localMin < FLmt.size() && Eq(FLmt[localMin].y, yb)) {
            for (TEdge* e = FLmt[localMin].first_bound; e != nullptr; e = e->next_bound) AddEdgeToAet(e);
            ++localMin;
        }
        // The x of the last vertex written at this height. It keeps edges that meet in one point
        // from writing that point twice.
        double px = -DBL_MAX;

        // Bundles of coincident edges above the boundary.
        if (FAet != nullptr) {
            TEdge* e0 = FAet;
            for (TEdge* e = FAet; e != nullptr; e = e->next) {
                // An edge that ends at this height has no part above it.
                e->bundle[kAbove][e->type] = Ne(e->top.y, yb);
                e->bundle[kAbove][!e->type] = 0;
                e->bstate[kAbove] = bs_Unbundled;
            }
            for (TEdge* next = FAet->next; next != nullptr; next = next->next) {
                if (!next->bundle[kAbove][next->type]) continue;
                if (Eq(e0->xb, next->xb) && Eq(e0->dx, next->dx) && Ne(e0->top.y, yb)) {
                    // Flags gather from left to right. Two coincident edges of the same polygon
                    // cancel (1 ^ 1 = 0), while a subject edge and a clip edge give a bundle with
                    // both flags set.
                    next->bundle[kAbove][next->type] ^= e0->bundle[kAbove][next->type];
                    next->bundle[kAbove][!next->type] = e0->bundle[kAbove][!next->type];
                    next->bstate[kAbove] = bs_Head;
                    e0->bundle[kAbove][kClip] = 0;
                    e0->bundle[kAbove][kSubj] = 0;
                    // The former end of the run becomes a tail, even if it was a head a moment
                    // ago; three coincident edges thus end as tail, tail, head.
                    e0->bstate[kAbove] = bs_Tail;
                }
                e0 = next;
            }
        }

        int horiz[2] = {hs_None, hs_None};
        // The contour being drawn along a horizontal stretch; one edge opens it and a later edge
        // at this height takes it over or closes it.
        TOutPolygon* cf = nullptr;
        for (TEdge* edge = FAet; edge != nullptr; edge = edge->next) {
            int exists[2];
            // 0 means absent, 1 above the height, 2 below it, 3 on both sides.
            exists[kClip] = edge->bundle[kAbove][kClip] + (edge->bundle[kBelow][kClip] << 1);
            exists[kSubj] = edge->bundle[kAbove][kSubj] + (edge->bundle[kBelow][kSubj] << 1);
            if (!exists[kClip] && !exists[kSubj]) continue;

            edge->bside[kClip] = parity[kClip];
            edge->bside[kSubj] = parity[kSubj];
            // Taken before the toggling below, so these describe the area to the left of the edge.
            const int pc = parity[kClip], ps = parity[kSubj];
            const int hc = horiz[kClip] != hs_None, hsb = horiz[kSubj] != hs_None;
            const int aC = edge->bundle[kAbove][kClip], aS = edge->bundle[kAbove][kSubj];
            const int bC = edge->bundle[kBelow][kClip], bS = edge->bundle[kBelow][kSubj];
            const int exC = exists[kClip] != 0, exS = exists[kSubj] != 0;
            int contributing = 0, br = 0, bl = 0, tr = 0, tl = 0;
            switch (FOp) {
            case clo_Diff:
            case clo_Int:
                // An edge matters where the other polygon is inside next to it. Where both
                // polygons have an edge here, equal parity makes them bound the result together.
                contributing = (exC && (ps || hsb)) || (exS && (pc || hc)) || (exC && exS && pc == ps);
                br = pc && ps;
                bl = (pc ^ aC) && (ps ^ aS);
                // A horizontal piece running in from the left separates above from below, so it
                // flips the parity to give the quarter beneath.
                tr = (pc ^ hc) && (ps ^ hsb);
                tl = (pc ^ hc ^ bC) && (ps ^ hsb ^ bS);
                break;
            case clo_Xor:
                contributing = exC || exS;
                br = pc ^ ps;
                bl = (pc ^ aC) ^ (ps ^ aS);
                tr = (pc ^ hc) ^ (ps ^ hsb);
                tl = (pc ^ hc ^ bC) ^ (ps ^ hsb ^ bS);
                break;
            case clo_Union:
                contributing = (exC && (!ps || hsb)) || (exS && (!pc || hc)) || (exC && exS && pc == ps);
                br = pc || ps;
                bl = (pc ^ aC) || (ps ^ aS);
                tr = (pc ^ hc) || (ps ^ hsb);
                tl = (pc ^ hc ^ bC) || (ps ^ hsb ^ bS);
                break;
            }

            parity[kClip] ^= aC;
            parity[kSubj] ^= aS;
            // The column uses the parity after the toggle. From None, an edge present above alone
            // that enters the polygon has exists 1 and parity 1, so column 1 gives Top; the edge
            // that leaves it has parity 0 and column 0 leads back to None.
            if (exists[kClip]) horiz[kClip] = kNextHState[horiz[kClip]][2 * (exists[kClip] - 1) + parity[kClip]];
            if (exists[kSubj]) horiz[kSubj] = kNextHState[horiz[kSubj]][2 * (exists[kSubj] - 1) + parity[kSubj]];

            // Skipped after the updates, since later edges depend on parity and horizontal state
            // even when this one yields no output.
            if (!contributing) continue;
            const double x = edge->xb;
            auto addLeftAtPx = [&](TOutPolygon* p) {
                if (Ne(x, px)) {
                    AddLeft(p, x, yb);
                    px = x;
                }
            };
            auto addRightAtPx = [&](TOutPolygon* p) {
                if (Ne(x, px)) {
                    AddRight(p, x, yb);
                    px = x;
                }
            };
            // For a single rectangle from (0,0) to (4,3) in a union, the lower left gives 8 and
            // starts a chain, and the lower right gives 4 and appends (4,0). At the top, the left
            // edge gives 2 and prepends (0,3); the right edge gives 1, prepends (4,3) and closes
            // the contour. The chain is then (4,3), (0,3), (0,0), (4,0).
            switch (tr + (tl << 1) + (br << 2) + (bl << 3)) {
            case vc_ExtMin:
            case vc_IntMin:
                AddLocalMin(edge, x, yb);
                px = x;
                cf = edge->outp[kAbove];
                break;
            case vc_ExtRightInt:
                addRightAtPx(cf);
                edge->outp[kAbove] = cf;
                cf = nullptr;
                break;
            case vc_ExtLeftInt:
                AddLeft(edge->outp[kBelow], x, yb);
                px = x;
                cf = edge->outp[kBelow];
                break;
            case vc_ExtMax:
                addLeftAtPx(cf);
                MergeRight(cf, edge->outp[kBelow]);
                cf = nullptr;
                break;
            case vc_IntLeftInt:
                addLeftAtPx(cf);
                edge->outp[kAbove] = cf;
                cf = nullptr;
                break;
            case vc_IntRightInt:
                AddRight(edge->outp[kBelow], x, yb);
                px = x;
                cf = edge->outp[kBelow];
                edge->outp[kBelow] = nullptr;
                break;
            case vc_IntMax:
                addRightAtPx(cf);
                MergeLeft(cf, edge->outp[kBelow]);
                cf = nullptr;
                edge->outp[kBelow] = nullptr;
                break;
            // Two areas touch in this point: the chains from below are joined, and a new chain
            // starts at the same place for what follows above.
            case vc_IntMaxMin:
                addRightAtPx(cf);
                MergeLeft(cf, edge->outp[kBelow]);
                edge->outp[kBelow] = nullptr;
                AddLocalMin(edge, x, yb);
                cf = edge->outp[kAbove];
                break;
            case vc_ExtMaxMin:
                addLeftAtPx(cf);
                MergeRight(cf, edge->outp[kBelow]);
                edge->outp[kBelow] = nullptr;
                AddLocalMin(edge, x, yb);
                cf = edge->outp[kAbove];
                break;
            case vc_LeftEdge:
                // A vertex is written where a new edge begins, that is, at a bend. An edge from y
                // 0 to 10 passes a height of 4 without one.
                if (Eq(edge->bot.y, yb)) AddLeft(edge->outp[kBelow], x, yb);
                edge->outp[kAbove] = edge->outp[kBelow];
                px = x;
                break;
            case vc_RightEdge:
                if (Eq(edge->bot.y, yb)) AddRight(edge->outp[kBelow], x, yb);
                edge->outp[kAbove] = edge->outp[kBelow];
                px = x;
                break;
            default:
                break;
            }
        }

        // Edges ending here leave the list; the others get their x at the top.
        for (TEdge* edge = FAet; edge != nullptr; edge = edge->next) {
            if (Eq(edge->top.y, yb)) {
                TEdge* prev = edge->prev;
                TEdge* next = edge->next;
                if (prev != nullptr) prev->next = next;
                else FAet = next;
                if (next != nullptr) next->prev = prev;
                // When the head of the bundle below leaves the list, the tail before it inherits
                // the contour and becomes head itself if another tail precedes it.
                if (edge->bstate[kBelow] == bs_Head && prev != nullptr && prev->bstate[kBelow] == bs_Tail) {
                    prev->outp[kBelow] = edge->outp[kBelow];
                    prev->bstate[kBelow] = bs_Unbundled;
                    if (prev->prev != nullptr && prev->prev->bstate[kBelow] == bs_Tail) prev->bstate[kBelow] = bs_Head;
                }
            } else if (Eq(edge->top.y, yt))
                edge->xt = edge->top.x;
            else
                edge->xt = edge->bot.x + edge->dx * (yt - edge->bot.y);
        }

        if (!hasNext) continue;

        // ---- scanbeam interior
        BuildIntersections(dy);
        for (const TIntersection& ix : FIt) {
            TEdge* e0 = ix.e0;
            TEdge* e1 = ix.e1;
            const int a0C = e0->bundle[kAbove][kClip], a0S = e0->bundle[kAbove][kSubj];
            const int a1C = e1->bundle[kAbove][kClip], a1S = e1->bundle[kAbove][kSubj];
            // A bundle whose flags cancelled draws nothing, but the swap at the end of the loop
            // applies to it as well.
            if ((a0C || a0S) && (a1C || a1S)) {
                TOutPolygon* p = e0->outp[kAbove];
                TOutPolygon* q = e1->outp[kAbove];
                const double x = ix.x, y = ix.y + yb;
                // Tells whether the wedge below the crossing, between e0 on the left and e1 on the
                // right, is inside the clip polygon: it is if e0 is a left side or e1 a right
                // side. If neither carries a clip edge, the stored sides decide.
                const int inC = (a0C && !e0->bside[kClip]) || (a1C && e1->bside[kClip]) ||
                                (!a0C && !a1C && e0->bside[kClip] && e1->bside[kClip]);
                const int inS = (a0S && !e0->bside[kSubj]) || (a1S && e1->bside[kSubj]) ||
                                (!a0S && !a1S && e0->bside[kSubj] && e1->bside[kSubj]);
                int tr = 0, tl = 0, br = 0, bl = 0;
                switch (FOp) {
                case clo_Diff:
                case clo_Int:
                    // Here tr is the wedge below the crossing, tl the area to its right, br to its
                    // left and bl above. Stepping over e1 leads to the right, over e0 to the left,
                    // over both to the top.
                    tr = inC && inS;
                    tl = (inC ^ a1C) && (inS ^ a1S);
                    br = (inC ^ a0C) && (inS ^ a0S);
                    bl = (inC ^ a1C ^ a0C) && (inS ^ a1S ^ a0S);
                    break;
                case clo_Xor:
                    tr = inC ^ inS;
                    tl = inC ^ a1C ^ inS ^ a1S;
                    br = inC ^ a0C ^ inS ^ a0S;
                    bl = inC ^ a1C ^ a0C ^ inS ^ a1S ^ a0S;
                    break;
                case clo_Union:
                    tr = inC || inS;
                    tl = (inC ^ a1C) || (inS ^ a1S);
                    br = (inC ^ a0C) || (inS ^ a0S);
                    bl = (inC ^ a1C ^ a0C) || (inS ^ a1S ^ a0S);
                    break;
                }
                switch (tr + (tl << 1) + (br << 2) + (bl << 3)) {
                case vc_ExtMin:
                case vc_IntMin:
                    AddLocalMin(e0, x, y);
                    // Both edges bound the area that opens above the crossing, so they share the
                    // new contour.
                    e1->outp[kAbove] = e0->outp[kAbove];
                    break;
                case vc_ExtRightInt:
                    // The filled area lies left of the crossing, bounded by e0 below it and by e1
                    // above it, so the contour changes from one edge to the other. Without a
                    // contour nothing is drawn.
                    if (p != nullptr) {
                        AddRight(p, x, y);
                        e1->outp[kAbove] = p;
                        e0->outp[kAbove] = nullptr;
                    }
                    break;
                case vc_ExtLeftInt:
                    if (q != nullptr) {
                        AddLeft(q, x, y);
                        e0->outp[kAbove] = q;
                        e1->outp[kAbove] = nullptr;
                    }
                    break;
                case vc_ExtMax:
                    // The filled wedge below closes here. Both contours are needed for the join,
                    // after which neither edge carries one.
                    if (p != nullptr && q != nullptr) {
                        AddLeft(p, x, y);
                        MergeRight(p, q);
                        e0->outp[kAbove] = nullptr;
                        e1->outp[kAbove] = nullptr;
                    }
                    break;
                case vc_IntLeftInt:
                    if (p != nullptr) {
                        AddLeft(p, x, y);
                        e1->outp[kAbove] = p;
                        e0->outp[kAbove] = nullptr;
                    }
                    break;
                case vc_IntRightInt:
                    if (q != nullptr) {
                        AddRight(q, x, y);
                        e0->outp[kAbove] = q;
                        e1->outp[kAbove] = nullptr;
                    }
                    break;
                case vc_IntMax:
                    if (p != nullptr && q != nullptr) {
                        AddRight(p, x, y);
                        MergeLeft(p, q);
                        e0->outp[kAbove] = nullptr;
                        e1->outp[kAbove] = nullptr;
                    }
                    break;
                case vc_IntMaxMin:
                    if (p != nullptr && q != nullptr) {
                        AddRight(p, x, y);
                        MergeLeft(p, q);
                        AddLocalMin(e0, x, y);
                        e1->outp[kAbove] = e0->outp[kAbove];
                    }
                    break;
                case vc_ExtMaxMin:
                    if (p != nullptr && q != nullptr) {
                        AddLeft(p, x, y);
                        MergeRight(p, q);
                        AddLocalMin(e0, x, y);
                        e1->outp[kAbove] = e0->outp[kAbove];
                    }
                    break;
                default:
                    break;
                }
            }
            // The crossing swaps the bundle sides.
            if (a0C) e1->bside[kClip] = !e1->bside[kClip];
            // Beyond the crossing e1 lies left of e0, so e0 now has e1's polygon edge before it
            // and its inside state flips. A left and a right side of one polygon trade roles this
            // way.
            if (a1C) e0->bside[kClip] = !e0->bside[kClip];
            if (a0S) e1->bside[kSubj] = !e1->bside[kSubj];
            if (a1S) e0->bside[kSubj] = !e0->bside[kSubj];
            // Needed even where nothing was drawn, because later crossings and the next height
            // expect the list in order of x.
            SwapBundles(e0, e1);
        }

        // ---- next scanbeam: ending edges hand over to their successors
        for (TEdge* edge = FAet; edge != nullptr;) {
            // Fetched first, since the edge may be replaced in the list below.
            TEdge* next = edge->next;
            TEdge* succ = edge->succ;
            // The successor takes the same place in the list and inherits contour and bundle; its
            // xb is already its own start. An edge without successor stays and is removed at the
            // next height, after its end vertex has been handled.
            if (Eq(edge->top.y, yt) && succ != nullptr) {
                succ->outp[kBelow] = edge->outp[kAbove];
                succ->bstate[kBelow] = edge->bstate[kAbove];
                succ->bundle[kBelow][kClip] = edge->bundle[kAbove][kClip];
                succ->bundle[kBelow][kSubj] = edge->bundle[kAbove][kSubj];
                TEdge* prev = edge->prev;
                if (prev != nullptr) prev->next = succ;
                else FAet = succ;
                if (next != nullptr) next->prev = succ;
                succ->prev = prev;
                succ->next = next;
            } else {
                edge->outp[kBelow] = edge->outp[kAbove];
                edge->bstate[kBelow] = edge->bstate[kAbove];
                edge->bundle[kBelow][kClip] = edge->bundle[kAbove][kClip];
                edge->bundle[kBelow][kSubj] = edge->bundle[kAbove][kSubj];
                // The top of this beam is the bottom of the next.
                edge->xb = edge->xt;
            }
            edge->outp[kAbove] = nullptr;
            edge = next;
        }
    }

    MakeResult(aResult);
}

} // namespace

// Replaces the content of aResult, which stays empty if nothing remains. A new clipper is used per
// call because its lists start empty.
void ClipPolygons(TClipOperations aOp, const TClipPolygon& aSubject, const TClipPolygon& aClip,
                  TClipPolygon& aResult)
{
    TClipper c(aOp);
    c.Run(aSubject, aClip, aResult);
}

// Prepares one contour of n vertices for filling in. A negative n gives a contour without
// vertices, and Hole stays empty.
void CreateSingleContourPolygon(int32_t n, TClipPolygon& aPolygon)
{
    FreePolygon(aPolygon);
    aPolygon.NumContours = 1;
    aPolygon.Contour.resize(1);
    aPolygon.Contour[0].NumVertices = std::max(n, 0);
    aPolygon.Contour[0].Vertex.resize(size_t(std::max(n, 0)));
}

int32_t Get_NumVerticesFirstContour(const TClipPolygon& aPolygon)
{
    // Guards against a count without stored contours; the value returned is the recorded count,
    // not the size of the vertex array.
    if (aPolygon.NumContours <= 0 || aPolygon.Contour.empty()) return 0;
    return aPolygon.Contour[0].NumVertices;
}

void FreePolygon(TClipPolygon& aPolygon)
{
    aPolygon.NumContours = 0;
    aPolygon.Hole.clear();
    aPolygon.Contour.clear();
}
