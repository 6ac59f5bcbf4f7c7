/*
 * Turns the triangles of a plane into a mesh of small working triangles with shared corner points,
 * and turns the values on those points into coloured contour triangles. Setup_Vertices collects
 * the original triangles, Setup_Mesh bisects them and joins their corners into points, and once
 * the points hold values and are marked valid, Factury_Contours cuts each working triangle along
 * the levels from Setup_ContourLevels. Elements own their contour triangles but merely refer to
 * points, so a value written to a point is seen by every element around it. Streams carry the
 * points' IDs, and AfterLoadProject must follow StreamReader to turn them back into pointers. The
 * last part finds which planes a straight path from source to receiver crosses and derives a
 * damping factor from their extents.
 */
#include "KP_VenueContour_Mesh.h"

#include "KP_DrawGL_Element.h"
#include "KP_DrawGL_Utils.h"
#include "KP_SimBaseItem.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_ContourColors.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace {

constexpr int32_t MeshVersion = 1;
constexpr int32_t ElementVersion = 2;
constexpr int32_t ContourObjectVersion = 1;
constexpr int32_t PointVersion = 1;
// Counts the triangles taken from the stack, not only the cuts: a triangle ending in m working
// triangles costs 2m - 1 steps. So 15000 working triangles (29999 steps) still pass and 15001
// raise. The limit holds per call of Split_Element, as Split_Pieces sets the counter back before
// each piece.
constexpr int32_t MaxBisections = 30000;
/// The finest cut of a triangle into pieces before the bisection (pieces per side).
constexpr int32_t MaxPreSplit = 1 << 12;
// Corners closer than this, in the length unit of the vertices, become one point. It must stay far
// below the cell size used in Create_Points, which is at least 1e-3, or coinciding corners could
// lie further apart than one neighbouring cell.
constexpr double SharedPointDistance = 1e-6;

// Smallest stream images, for bounding counts before allocating: a block
// holds at least its 4-byte tag besides its fields.
constexpr int64_t MinElementBytes = 4 + 9 * 8 + 4 + 3 * 8 + 4;
// The tag, then nine numbers for three corners and three for the colour: 100 bytes. It must not
// exceed what StreamWriter really writes, or CheckReadCount would be given too large a bound for
// good files.
constexpr int64_t MinContourObjectBytes = 4 + 12 * 8;
constexpr int64_t MinPointBytes = 4 + 8 + 3 * 8 + 8 + 1;

// Atomic because drawing and setting may happen in different threads. Relaxed access is enough,
// since no other data is published together with the value.
std::atomic<double> ContourMeshAlpha{1.0};

[[noreturn]] void RaiseBroken() { throw Exception(WStr::SBrokenStream); }

template <typename T>
using TArray = std::vector<T, TLargeArrayAllocator<T>>;

/// The cell of a point in the spatial index of the shared-point search.
struct TCellKey
{
    int32_t x, y, z;
    bool operator==(const TCellKey&) const = default;
};

/// The cell along one axis, aInvCell the cells per unit. Any order-keeping
/// map of coordinates to cells finds the same shared points, so far-off
/// coordinates may share the outermost cells. The cells' borders are
/// shifted off round coordinates (a floor at height 0, corners on a regular
/// grid), which would otherwise sit on a border and make every search look
/// into the cell beside it too.
int32_t CellIndex(double v, double aInvCell)
{
    // With 4 cells per unit, v = 0 gives t = 0.38 and cell 0, while v = -0.2 gives t = -0.42,
    // which the cast turns into 0 and the last line corrects to cell -1. Without that correction
    // the cells on both sides of zero would merge into one of double width.
    const double t = v * aInvCell + 0.3819660112501051;
    // Written as a negated comparison so that NaN lands here too and gets cell 0. The limits are
    // tested before the cast because casting a double beyond the range of int32_t is undefined.
    if (!(t > -2147483648.0)) return std::isnan(t) ? 0 : INT32_MIN;
    if (!(t < 2147483647.0)) return INT32_MAX;
    const auto i = static_cast<int32_t>(t); // towards zero, then down
    return i - (t < double(i) ? 1 : 0);
}

/// One point made by the shared-point search, with what the search reads
/// of it in one cache line.
struct alignas(64) TMadePoint
{
    // Position and ID are copies of the point's own, so that following a chain and claiming a
    // corner need not load the point itself.
    T3Vector P;
    TCellKey Key;
    int32_t Next; ///< the point made before it in the same cell, -1 if none
    TVenueContourPoint* Point;
    int64_t ID;
};

/// The points of a mesh by cell: an open-addressing table of the occupied
/// cells, each slot the head of a chain of the cell's points. Slots hold a
/// tag of the cell's hash and the newest point; the cell itself is kept
/// with the point, so the table stays small.
class TMeshPointCells
{
public:
    /// Sized for about one point per two elements, as a planar mesh has.
    explicit TMeshPointCells(size_t aElements)
    {
        // The slot count must be a power of two, since the probing wraps with a mask of size - 1.
        // For 1000 elements the table gets 1024 slots and room for 500 + 125 + 16 = 641 points;
        // both grow when that is not enough.
        size_t size = 64;
        while (size < aElements) size *= 2;
        FSlots.resize(size);
        FMade.reserve(aElements / 2 + aElements / 8 + 16);
    }
    /// The newest point of the cell, -1 if none.
    int32_t First(const TCellKey& aKey) const
    {
        const uint64_t h = Hash(aKey);
        const auto tag = static_cast<uint32_t>(h >> 32);
        // Linear probing from the slot given by the low hash bits. The loop has no other end than
        // a match or a free slot, so it relies on Add keeping at least half of the slots free.
        for (size_t i = h & (FSlots.size() - 1);; i = (i + 1) & (FSlots.size() - 1)) {
            const TSlot& s = FSlots[i];
            if (s.Head < 0) return -1;
            // The tag rejects nearly all foreign cells without touching FMade; the full key
            // decides, because two cells may share a tag.
            if (s.Tag == tag && FMade[static_cast<size_t>(s.Head)].Key == aKey) return s.Head;
        }
    }
    // The reference lasts only until the next Add, which may move the array.
    const TMadePoint& At(int32_t aPoint) const { return FMade[static_cast<size_t>(aPoint)]; }
    /// Adds the next point (numbered by the count of points added before).
    void Add(const T3Vector& aP, const TCellKey& aKey, TVenueContourPoint* aPoint)
    {
        // Growing comes before Find, because Find returns a reference into FSlots that growing
        // would leave dangling. The test assumes that the point opens a new cell, so the table may
        // double one point earlier than strictly needed.
        if ((FUsed + 1) * 2 > FSlots.size()) Grow();
        const auto point = static_cast<int32_t>(FMade.size());
        const uint64_t h = Hash(aKey);
        TSlot& s = Find(h, aKey);
        if (s.Head < 0) {
            s.Tag = static_cast<uint32_t>(h >> 32);
            ++FUsed;
        }
        // The new point goes in front of its cell's chain, with the former head as its Next (-1
        // for a new cell). Chains therefore run from newest to oldest, which is why Create_Points
        // sorts what it finds.
        FMade.push_back({aP, aKey, s.Head, aPoint, aPoint->ID});
        s.Head = point;
    }

private:
    struct TSlot
    {
        // The upper half of the hash. The probing starts from the low bits, so the tag still tells
        // apart cells that meet in the same slots.
        uint32_t Tag = 0;
        int32_t Head = -1; // -1: a free slot
    };
    static uint64_t Hash(const TCellKey& k)
    {
        uint64_t h = static_cast<uint64_t>(int64_t(k.x)) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(int64_t(k.y)) * 0xC2B2AE3D27D4EB4Full;
        h ^= static_cast<uint64_t>(int64_t(k.z)) * 0x165667B19E3779F9ull;
        // The products carry their mixing mostly in the high bits; folding these down makes the
        // low bits, which choose the slot, depend on all three coordinates.
        return h ^ (h >> 29);
    }
    // The slot of the cell, or the free slot where it has to be entered. The caller fills a free
    // one; like First, it needs at least one free slot to come to an end.
    TSlot& Find(uint64_t h, const TCellKey& aKey)
    {
        const auto tag = static_cast<uint32_t>(h >> 32);
        for (size_t i = h & (FSlots.size() - 1);; i = (i + 1) & (FSlots.size() - 1)) {
            TSlot& s = FSlots[i];
            if (s.Head < 0 || (s.Tag == tag && FMade[static_cast<size_t>(s.Head)].Key == aKey)) return s;
        }
    }
    void Grow()
    {
        TArray<TSlot> old(FSlots.size() * 2);
        old.swap(FSlots);
        // Each occupied slot stands for a different cell, so Find ends on a free slot here. The
        // chains hold indices into FMade and stay as they are; only their heads move, and the hash
        // is computed again from the head's stored key.
        for (const TSlot& s : old)
            if (s.Head >= 0) {
                const TCellKey& k = FMade[static_cast<size_t>(s.Head)].Key;
                Find(Hash(k), k) = s;
            }
    }
    TArray<TSlot> FSlots;
    TArray<TMadePoint> FMade;
    size_t FUsed = 0;
};

} // namespace

// ================================================================ points and objects

TVenueContourPoint::TVenueContourPoint(const T3Vector& aP0, bool aNewID) : ID(aNewID ? NewUniqueID() : 0), P0(aP0) {}

bool TVenueImmersiveCountItem::IsSystemSel() const
{
    for (const TKPDrawElement* e : FDrawArrayBaseList)
        if (e && e->Get_IsSelected()) return true;
    return false;
}

// ================================================================ elements

TVenueContourElement::TVenueContourElement(int32_t aIndex, const TTriRec& aTri)
    : FOrgElementIndex(aIndex), FVertices(aTri)
{
}

TVenueContourElement::~TVenueContourElement() = default;

T3Vector TVenueContourElement::Get_TimePoint() const { return CenterTri(FVertices); }

// A working triangle cut from aOrgElement. It keeps both the pointer and the index of its
// original: the index is what the stream holds, and AfterLoadProject finds the pointer from it.
// Without an original the index is -1.
std::unique_ptr<TVenueContourElement> TVenueContourElement::Create_Work(TVenueContourElement* aOrgElement,
                                                                        const TTriRec& aTri)
{
    auto e = std::make_unique<TVenueContourElement>(aOrgElement ? aOrgElement->FOrgElementIndex : -1, aTri);
    e->FOrgElement = aOrgElement;
    return e;
}

// An empty element for StreamReader to fill. Its point pointers stay unset until AfterLoadProject
// has matched the IDs.
std::unique_ptr<TVenueContourElement> TVenueContourElement::Create_Load()
{
    return std::unique_ptr<TVenueContourElement>(new TVenueContourElement());
}

const T3Vector& TVenueContourElement::Get_Vertex(int32_t Index) const
{
    if (Index < 0 || Index > 2) throw ERangeError();
    return FVertices[Index];
}

TVenueContourPoint* TVenueContourElement::Get_Point(int32_t Index) const
{
    if (Index < 0 || Index > 2) throw ERangeError();
    return FPoints[static_cast<size_t>(Index)];
}

// Pointer and ID are set together, since StreamWriter writes the IDs and not the pointers; nil
// gives ID 0.
void TVenueContourElement::Set_Point(int32_t Index, TVenueContourPoint* Value)
{
    if (Index < 0 || Index > 2) throw ERangeError();
    FPoints[static_cast<size_t>(Index)] = Value;
    FPointIDs[static_cast<size_t>(Index)] = Value ? Value->ID : 0;
}

// Points are shared, so a single invalid point makes every element that touches it invalid.
bool TVenueContourElement::IsValid() const
{
    return FPoints[0] && FPoints[1] && FPoints[2] && FPoints[0]->IsValid && FPoints[1]->IsValid &&
           FPoints[2]->IsValid;
}

// Writes into the shared points, so the neighbours that use the same corners change as well.
void TVenueContourElement::Set_ValueToAll(double aValue)
{
    for (TVenueContourPoint* p : FPoints)
        if (p) {
            p->FieldValue = aValue;
            p->IsValid = true;
        }
}

// Keeps each array once, in the order of arrival, which is also the order of the labels in the
// texts.
void TVenueContourElement::Add_ImmersiveCountSpeaker(TKPDrawElement* aDrawArray)
{
    if (std::find(FImmersiveCountSpeakers.begin(), FImmersiveCountSpeakers.end(), aDrawArray) ==
        FImmersiveCountSpeakers.end())
        FImmersiveCountSpeakers.push_back(aDrawArray);
}

T3Vector TVenueContourElement::Get_PointsCenter() const
{
    T3Vector c;
    int n = 0;
    for (const TVenueContourPoint* p : FPoints)
        if (p) {
            c = Add3Vector(c, p->P0);
            ++n;
        }
    return n > 0 ? Scale3Vector(c, 1.0 / n) : c;
}

// Answers 0 when the position lies outside the triangle, -1 when it lies inside but the points
// hold no valid values, and 1 with aValue set. aStr is written only for elements with immersive
// count speakers.
int32_t TVenueContourElement::Get_ValueOnPos(const T3Vector& aCoord, double& aValue, QString& aStr) const
{
    // The height of aCoord is replaced by that of the triangle's centre, so only the position in
    // plan decides.
    const T3Vector Q{aCoord.x, aCoord.y, Get_TimePoint().z};
    if (!PointInTri(Q, FVertices)) return 0;
    if (!IsValid()) return -1;
    if (FImmersiveCountSpeakers.empty()) {
        const TTriRec t{FPoints[0]->P0, FPoints[1]->P0, FPoints[2]->P0};
        const T3Vector w = BarycentricTri(Q, t);
        // The small margin accepts positions on the border that rounding puts just outside. With
        // weights 0.2, 0.3 and 0.5 on values 90, 80 and 70 the answer is 18 + 24 + 35 = 77.
        if (w.x >= -0.001 && w.y >= -0.001 && w.x <= 1.001 && w.y <= 1.001) {
            aValue = w.x * FPoints[0]->FieldValue + w.y * FPoints[1]->FieldValue + w.z * FPoints[2]->FieldValue;
            return 1;
        }
        return 0;
    }
    ImmersiveCountValue(aValue, aStr);
    return 1;
}

// Takes the largest corner value instead of interpolating, since a count between two corners would
// have no meaning, and appends the speakers' labels. The callers have checked IsValid, so the
// three points exist.
void TVenueContourElement::ImmersiveCountValue(double& aValue, QString& aStr) const
{
    aValue = std::max({FPoints[0]->FieldValue, FPoints[1]->FieldValue, FPoints[2]->FieldValue});
    QString s = Format(ResStr(VenueStr::SImmersiveCountValue), {static_cast<long long>(RoundHalfEven(aValue))});
    for (const TKPDrawElement* e : FImmersiveCountSpeakers) s += QStringLiteral(", ") + (e ? e->Get_LabelStr() : QString());
    aStr = s;
}

// Solves origin + t * dir = P1 + u * e1 + v * e2 with cross products and stops at the first
// coordinate outside the triangle. aT counts in lengths of aDir, so it is a distance only for a
// unit direction. The outputs mean something only when the answer is true: aT may already be set
// when a triangle behind the origin is refused.
bool TVenueContourElement::Get_RayHit(const T3Vector& aOrigin, const T3Vector& aDir, double& aT, double& aU,
                                      double& aV) const
{
    // the line through the triangle's plane, in the triangle's own
    // coordinates: P1 + u (P2 - P1) + v (P3 - P1)
    const T3Vector e1 = Sub3Vector(FVertices.P2, FVertices.P1), e2 = Sub3Vector(FVertices.P3, FVertices.P1);
    const T3Vector h = Cross3Vector(aDir, e2);
    const double a = Dot3Vector(e1, h);
    // The limit scales with the edges and the direction, so large and small triangles are judged
    // alike. It refuses a ray parallel to the plane, and with "<=" also a triangle or direction of
    // length zero, before the division.
    if (std::fabs(a) <= 1e-12 * Length3Vector(e1) * Length3Vector(e2) * Length3Vector(aDir)) return false;
    const double f = 1.0 / a;
    const T3Vector s = Sub3Vector(aOrigin, FVertices.P1);
    const double u = f * Dot3Vector(s, h);
    // Lets a ray through an edge shared by two triangles hit at least one of them despite
    // rounding.
    constexpr double tol = 1e-9;
    if (u < -tol || u > 1 + tol) return false;
    const T3Vector q = Cross3Vector(s, e1);
    const double v = f * Dot3Vector(aDir, q);
    if (v < -tol || u + v > 1 + tol) return false;
    aT = f * Dot3Vector(e2, q);
    aU = u;
    aV = v;
    return aT >= 0;
}

// Expects u and v from Get_RayHit on the same element. With u = 0.25, v = 0.5 and corner values
// 100, 96 and 92 the weights are 0.25, 0.25 and 0.5, which gives 25 + 24 + 46 = 95.
int32_t TVenueContourElement::Get_ValueAt(double aU, double aV, double& aValue, QString& aStr) const
{
    if (!IsValid()) return -1;
    if (!FImmersiveCountSpeakers.empty()) {
        ImmersiveCountValue(aValue, aStr);
        return 1;
    }
    // the points sit at the corners in their order
    aValue = (1 - aU - aV) * FPoints[0]->FieldValue + aU * FPoints[1]->FieldValue + aV * FPoints[2]->FieldValue;
    return 1;
}

// Gives the corner numbers in order of falling value; the points must exist. Values 1, 2, 3 run
// through {0,1,2}, then {1,0,2}, then {2,0,1}, and end as {2,1,0}.
void TVenueContourElement::Sort_PointsByValue(std::array<int, 3>& o) const
{
    o = {0, 1, 2};
    auto v = [&](int i) { return FPoints[static_cast<size_t>(o[static_cast<size_t>(i)])]->FieldValue; };
    if (v(1) > v(0)) std::swap(o[0], o[1]);
    // The third value is the largest: the first swap brings it to the front but puts the former
    // largest last, so the second swap moves that one back to the middle.
    if (v(2) > v(0)) {
        std::swap(o[0], o[2]);
        std::swap(o[1], o[2]);
    } else if (v(2) > v(1)) {
        std::swap(o[1], o[2]);
    }
}

// Cuts the triangle into one-coloured pieces and hands each to aAdd. It expects the levels
// ascending, Ls[k] being the lower bound of the band coloured Cs[k]. Factury_Contours runs it
// twice, to count and to store, so its result must depend on nothing but the points and the
// levels.
template <typename TAdd>
void TVenueContourElement::Contour_Pieces(const TContourLevelsRec& aLevels, int32_t N, TAdd&& aAdd) const
{
    const auto& Ls = aLevels.Ls;
    const auto& Cs = aLevels.Cs;
    std::array<int, 3> o;
    Sort_PointsByValue(o);
    const TVenueContourPoint& pA = *FPoints[static_cast<size_t>(o[0])];
    const TVenueContourPoint& pB = *FPoints[static_cast<size_t>(o[1])];
    const TVenueContourPoint& pC = *FPoints[static_cast<size_t>(o[2])];
    const T3Vector A = pA.P0, B = pB.P0, C = pC.P0;
    const double a = pA.FieldValue, b = pB.FieldValue, c = pC.FieldValue;
    const auto ci = [](int32_t k) { return static_cast<size_t>(k); };

    // Even the lowest corner reaches the top band, so the triangle stays whole. The next test does
    // the same for a triangle entirely at or below the lowest level.
    if (c >= Ls[ci(N - 1)]) {
        aAdd(C, B, A, Cs[ci(N - 1)]);
        return;
    }
    if (a <= Ls[0]) {
        aAdd(C, B, A, aLevels.BkColor);
        return;
    }
    // With nearly equal corner values the divisions below would have a divisor near zero. The
    // whole triangle takes the band that holds its highest value, or the lowest band.
    if (SameRelative(a, c, 1e-12)) {
        int32_t k = N - 1;
        while (k > 0 && !(Ls[ci(k)] < a)) --k;
        aAdd(C, B, A, Cs[ci(k)]);
        return;
    }
    // M is the point on edge CA whose value equals b, so the line MB is itself a contour line and
    // splits the triangle into a part towards C and one towards A. For a = 90, b = 84, c = 80, t
    // is 0.4.
    const double t = (b - c) / (a - c);
    const T3Vector M = t == 0 ? C : (t == 1 ? A : Lerp3Vector(C, A, t));
    T3Vector X = M, Y = B;

    // Strips run from MB down to C. With a = 90, b = 84, c = 80 and levels 78, 81, 84, 87, level
    // 81 gives s = 0.25 and two triangles in Cs[1]; level 78 gives s = -0.5, so the rest up to C
    // becomes one triangle in Cs[0]. t = 0 means b equals c: this part is empty and s would divide
    // by zero.
    if (t != 0) { // the lower part, apex C
        bool finished = false;
        for (int32_t k = N - 1; k >= 0 && !finished; --k) {
            if (!(Ls[ci(k)] < b)) continue;
            const double s = (Ls[ci(k)] - c) / (b - c);
            const T3Vector E = X, F = Y;
            if (s > 0) {
                X = Lerp3Vector(C, M, s);
                Y = Lerp3Vector(C, B, s);
                aAdd(X, Y, F, Cs[ci(k)]);
                aAdd(F, E, X, Cs[ci(k)]);
            } else {
                aAdd(C, F, E, Cs[ci(k)]);
                finished = true;
            }
        }
        // what lies below the lowest level takes the background colour
        if (!finished) aAdd(C, Y, X, aLevels.BkColor);
    }
    // The same towards A, from the top down. In the example level 87 gives s = 0.5 and the tip at
    // A in Cs[3]; level 84 gives s = 0, so the strip down to MB in Cs[2] closes the part. With t =
    // 1, a equals b and this part is empty.
    if (t != 1) { // the upper part, apex A
        bool first = true, finished = false;
        X = M;
        Y = B;
        for (int32_t k = N - 1; k >= 0 && !finished; --k) {
            if (!(Ls[ci(k)] < a)) continue;
            const double s = (Ls[ci(k)] - b) / (a - b);
            const T3Vector E = X, F = Y;
            if (s > 0) {
                X = Lerp3Vector(M, A, s);
                Y = Lerp3Vector(B, A, s);
            } else {
                X = M;
                Y = B;
                finished = true;
            }
            // The topmost band ends in the corner A and is a single triangle; each later band is a
            // strip between two contour lines and needs two.
            if (first) aAdd(A, X, Y, Cs[ci(k)]);
            else {
                aAdd(X, Y, F, Cs[ci(k)]);
                aAdd(F, E, X, Cs[ci(k)]);
            }
            first = false;
        }
        // Not even the lowest level reached down to b, so the strip between the last contour line
        // and MB lies below all levels.
        if (!finished && !first) {
            aAdd(X, Y, B, aLevels.BkColor);
            aAdd(B, M, X, aLevels.BkColor);
        }
    }
}

void TVenueContourElement::Factury_Contours(const TContourLevelsRec& aLevels)
{
    FContourObjects.clear();
    // The smallest of the three counts, so that no index in Contour_Pieces runs past either array.
    const int32_t N = std::min<int32_t>({aLevels.N, static_cast<int32_t>(aLevels.Ls.size()),
                                         static_cast<int32_t>(aLevels.Cs.size())});
    if (N <= 0 || !FPoints[0] || !FPoints[1] || !FPoints[2]) {
        FContourObjects.shrink_to_fit();
        return;
    }
    // counted first, so that the triangles take one allocation of their
    // size; a map made again mostly fits the array of the map before
    size_t n = 0;
    Contour_Pieces(aLevels, N, [&](const T3Vector&, const T3Vector&, const T3Vector&, uint32_t) { ++n; });
    // An array that is too small or more than twice the need is given back first; swapping with an
    // empty vector really frees it, which clear would not, and reserve then takes just the new
    // size.
    if (const size_t room = FContourObjects.capacity(); room < n || room > 2 * n)
        TVenueContourObjects().swap(FContourObjects);
    FContourObjects.reserve(n);
    Contour_Pieces(aLevels, N, [&](const T3Vector& a, const T3Vector& b, const T3Vector& c, uint32_t aColor) {
        FContourObjects.push_back({{ColorTo3Vector(aColor), {a, b, c}}});
    });
}

// The mean of the corner values is also the mean of the linear field over the triangle. The
// statistics read FArea and FMeanValue, so this has to run again after the point values change.
void TVenueContourElement::Calc_AreaAndMean()
{
    FArea = AreaTri(FVertices);
    double sum = 0;
    int n = 0;
    for (const TVenueContourPoint* p : FPoints)
        if (p) {
            sum += p->FieldValue;
            ++n;
        }
    FMeanValue = n > 0 ? sum / n : 0;
}

// Frees the contour triangles, unlike TVenueContours::Clear_ForCalculation, which keeps their
// memory. The points are left alone here; the mesh marks them invalid itself.
void TVenueContourElement::Reset_Values()
{
    FMeanValue = 0;
    TVenueContourObjects().swap(FContourObjects);
}

// aText is written only when the answer is true.
bool TVenueContourElement::Get_ImmersiveCountLabels(QString& aText) const
{
    if (FImmersiveCountSpeakers.empty()) return false;
    QStringList labels;
    for (const TKPDrawElement* e : FImmersiveCountSpeakers) labels << (e ? e->Get_LabelStr() : QString());
    aText = TrimSeparators(labels.join(QStringLiteral(", ")));
    return true;
}

void TVenueContourElement::Draw_Fills(TGLDrawList& aList) const
{
    // Read once, so that all pieces of the element are drawn with one opacity even if it is
    // changed meanwhile.
    const double alpha = Get_ContourMeshAlpha();
    for (const TVenueContourObject& o : FContourObjects) {
        const TContourElementRec& r = o.C;
        aList.Color(r.Color, alpha);
        aList.Begin(glp_Triangles);
        aList.Vertex(r.Tri.P1);
        aList.Vertex(r.Tri.P2);
        aList.Vertex(r.Tri.P3);
        aList.End();
    }
}

void TVenueContourElement::Draw_Grid(TGLDrawList& aList) const
{
    aList.Begin(glp_Polygon);
    aList.Vertex(FVertices.P1);
    aList.Vertex(FVertices.P2);
    aList.Vertex(FVertices.P3);
    aList.End();
}

// The order of the fields is the file format and must match StreamReader. Area, mean and speakers
// are not written; AfterLoadProject computes the first two again.
void TVenueContourElement::StreamWriter(TWStreamer& S, bool) const
{
    S.WriteBegin(ElementVersion);
    for (int i = 0; i < 3; ++i) S.Write3Vector(FVertices[i]);
    S.WriteInt(3);
    for (int64_t id : FPointIDs) S.WriteID(id);
    S.WriteInt(static_cast<int32_t>(FContourObjects.size()));
    for (const TVenueContourObject& o : FContourObjects) {
        const TContourElementRec& r = o.C;
        S.WriteBegin(ContourObjectVersion);
        for (int k = 0; k < 3; ++k) S.Write3Vector(r.Tri[k]);
        S.Write3Vector(r.Color);
        S.WriteEnd();
    }
    S.WriteInt(FOrgElementIndex);
    S.WriteEnd();
}

void TVenueContourElement::StreamReader(TWStreamer& S)
{
    S.ReadBegin(ElementVersion);
    for (int i = 0; i < 3; ++i) S.Read3Vector(FVertices[i]);
    int32_t nIDs = 0;
    S.ReadInt(nIDs);
    // The count is in the stream, but FPointIDs holds exactly three; any other number would shift
    // every field after it.
    if (nIDs != 3) RaiseBroken();
    for (int64_t& id : FPointIDs) S.ReadID(id);
    int32_t n = 0;
    S.ReadInt(n);
    // Checks the count against the smallest possible size before reserve, so that a damaged count
    // cannot ask for a huge allocation.
    S.CheckReadCount(n, MinContourObjectBytes);
    TVenueContourObjects().swap(FContourObjects);
    FContourObjects.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        TTriRec t;
        T3Vector color;
        S.ReadBegin(ContourObjectVersion);
        for (int k = 0; k < 3; ++k) S.Read3Vector(t[k]);
        S.Read3Vector(color);
        S.ReadEnd();
        FContourObjects.push_back({{color, t}});
    }
    // Stays -1 when the block yields no index; AfterLoadProject then leaves the element without an
    // original.
    FOrgElementIndex = -1;
    S.ReadInt(FOrgElementIndex, 2);
    S.ReadEnd();
}

// ================================================================ the mesh

TVenueContours::TVenueContours(TKPSimBaseItem* aVenueItem) : FVenueItem(aVenueItem)
{
    FEdgeLength = DefaultContourEdgeLength();
}

TVenueContours::~TVenueContours() = default;

namespace {

// Zero, negative values and NaN all fail the comparison and give the default length.
double MeshEdgeLength(double aValue) { return aValue > 0 ? aValue : DefaultContourEdgeLength(); }

} // namespace

void TVenueContours::Set_EdgeLength(double aValue) { FEdgeLength = MeshEdgeLength(aValue); }

// aIndex should be the triangle's position in FOrgElements, because AfterLoadProject uses it as an
// index into that list. A new triangle makes an existing mesh outdated, hence the cleared flag.
void TVenueContours::Setup_Vertices(int32_t aIndex, const TTriRec& aTri)
{
    FMeshed = false;
    FOrgElements.Add(std::make_unique<TVenueContourElement>(aIndex, aTri));
}

// Tells whether the present mesh can be used again. The length passes through the same default
// rule as in Set_EdgeLength, so 0 matches a mesh made with the default. After loading it is false,
// since the stream says nothing of FMeshed.
bool TVenueContours::IsMeshedAt(double aEdgeLength) const
{
    // bit for bit: the same length in other bits could cut otherwise
    return FMeshed &&
           std::bit_cast<uint64_t>(MeshEdgeLength(aEdgeLength)) == std::bit_cast<uint64_t>(FMeshedEdgeLength);
}

// Clears the results but keeps elements and points, so the same mesh can take new values without
// Setup_Mesh.
void TVenueContours::Clear_ForCalculation()
{
    for (int32_t i = 0; i < FWorkElements.Count(); ++i) {
        TVenueContourElement* e = FWorkElements.Get(i);
        // the arrays keep their memory: the next contours mostly need as much
        e->FContourObjects.clear();
        e->FImmersiveCountSpeakers.clear();
        e->FMeanValue = 0;
    }
    for (int32_t i = 0; i < FPoints.Count(); ++i) {
        TVenueContourPoint* p = FPoints.Get(i);
        p->FieldValue = 0;
        p->IsValid = false;
    }
    FVenueImmersiveCounts.Clear();
}

void TVenueContours::Split_Element(TVenueContourElement* aOrg, const TTriRec& aTri)
{
    // depth first, the first half before the second, without recursion
    std::vector<TTriRec> stack{aTri};
    while (!stack.empty()) {
        const TTriRec t = stack.back();
        stack.pop_back();
        // Guards against endless cutting and counts every triangle looked at, finished ones
        // included. Setup_Mesh catches the exception and tries again with smaller pieces.
        if (++FNumBiFu > MaxBisections) throw Exception(VenueStr::SMeshOverflow);
        double len = 0;
        const int32_t code = LongestEdgeTri(t, len);
        if (len > FEdgeLength) {
            TTriRec t1, t2;
            SplitTriAtEdge(code, t, t1, t2);
            // The second half goes onto the stack first, so that the first half is taken next.
            // This fixes the order of the working elements, which decides in Create_Points who
            // makes a shared point.
            stack.push_back(t2);
            stack.push_back(t1);
        } else {
            FWorkElements.Add(TVenueContourElement::Create_Work(aOrg, t));
        }
    }
}

void TVenueContours::Create_Points()
{
    // Elements are walked in list order. Each corner that no earlier point
    // has claimed gets a new point, and a new point claims, in every later
    // element, the first free corner within the sharing distance. Walking
    // lazily, an element first lets the points made so far claim its corners
    // (in the order the points were made), then makes points for the corners
    // left free. The points made so far sit in a spatial hash of cells:
    // coinciding corners lie in one cell or in a neighbour next to the
    // cell's border, so each corner looks at a point or two instead of all.
    const int32_t n = FWorkElements.Count();
    // A cell is a quarter of the edge length but at least 1e-3 wide, so few points share one and
    // the sharing distance reaches no further than the next cell. An edge length of 0.5 gives 8
    // cells per unit.
    const double perUnit = 1.0 / std::max(FEdgeLength * 0.25, 1e-3); // cells per unit length
    auto keyOf = [&](const T3Vector& p) {
        return TCellKey{CellIndex(p.x, perUnit), CellIndex(p.y, perUnit), CellIndex(p.z, perUnit)};
    };
    TMeshPointCells cells(static_cast<size_t>(n));
    const int32_t expected = FPoints.Count() + n / 2 + n / 8 + 16; // a planar mesh's points
    if (expected > FPoints.Capacity()) FPoints.Set_Capacity(expected);
    std::vector<int32_t> claims;
    for (int32_t e = 0; e < n; ++e) {
        TVenueContourElement* E = FWorkElements.Get(e);
        // an element met with points of its own keeps them (and their values)
        const bool fresh = !E->FPoints[0] && !E->FPoints[1] && !E->FPoints[2];
        claims.clear();
        for (int j = 0; j < 3; ++j) {
            const T3Vector p = E->FVertices[j];
            const TCellKey k = keyOf(p);
            int32_t lo[3], hi[3];
            const double c[3] = {p.x, p.y, p.z};
            const int32_t kk[3] = {k.x, k.y, k.z};
            for (int a = 0; a < 3; ++a) {
                // A neighbouring cell is searched only when the corner lies within the sharing
                // distance of its border; otherwise lo equals hi and a single cell is searched.
                lo[a] = kk[a] - (CellIndex(c[a] - SharedPointDistance, perUnit) < kk[a] ? 1 : 0);
                hi[a] = kk[a] + (CellIndex(c[a] + SharedPointDistance, perUnit) > kk[a] ? 1 : 0);
            }
            // The loops leave by comparing with hi instead of testing x <= hi: a far-off corner
            // may have cell INT32_MAX, and counting past that would overflow.
            for (int32_t x = lo[0];; ++x) {
                for (int32_t y = lo[1];; ++y) {
                    for (int32_t z = lo[2];; ++z) {
                        for (int32_t q = cells.First({x, y, z}); q >= 0; q = cells.At(q).Next)
                            if (Distance3Vector(cells.At(q).P, p) < SharedPointDistance) claims.push_back(q);
                        if (z == hi[2]) break;
                    }
                    if (y == hi[1]) break;
                }
                if (x == hi[0]) break;
            }
        }
        // Sorting by number restores the order in which the points were made, which decides who
        // claims first. A point found from two corners of the element must appear only once.
        if (claims.size() > 1) {
            std::sort(claims.begin(), claims.end());
            claims.erase(std::unique(claims.begin(), claims.end()), claims.end());
        }
        // A point claims at most one corner, the first free one near it, so two corners of one
        // element never take the same point in this pass.
        for (int32_t q : claims) {
            const TMadePoint& m = cells.At(q);
            for (size_t j = 0; j < 3; ++j)
                if (!E->FPoints[j] && Distance3Vector(E->FVertices[j], m.P) < SharedPointDistance) {
                    E->FPoints[j] = m.Point;
                    E->FPointIDs[j] = m.ID;
                    break;
                }
        }
        // The new point enters the index at once, but the remaining corners of this element are
        // not compared with it; it can be shared from the next element on.
        for (int j = 0; j < 3; ++j) {
            if (E->FPoints[static_cast<size_t>(j)]) continue;
            const T3Vector p = E->FVertices[j];
            TVenueContourPoint* point = FPoints.AddNew(p);
            E->Set_Point(j, point);
            cells.Add(p, keyOf(p), point);
        }
        // while the element is at hand; the points made here hold no value yet
        if (fresh) {
            E->FArea = AreaTri(E->FVertices);
            E->FMeanValue = 0;
        } else {
            E->Calc_AreaAndMean();
        }
    }
}

namespace {

/// Corner (i, j) of the k x k grid on a triangle: P1 + i/k (P2 - P1) + j/k (P3 - P1).
T3Vector GridCorner(const TTriRec& aTri, int32_t aK, int32_t i, int32_t j)
{
    // Each corner is computed from its grid numbers alone, so pieces side by side in one triangle
    // get bit-equal corners and share their points.
    const double u = double(i) / aK, v = double(j) / aK;
    return {aTri.P1.x + u * (aTri.P2.x - aTri.P1.x) + v * (aTri.P3.x - aTri.P1.x),
            aTri.P1.y + u * (aTri.P2.y - aTri.P1.y) + v * (aTri.P3.y - aTri.P1.y),
            aTri.P1.z + u * (aTri.P2.z - aTri.P1.z) + v * (aTri.P3.z - aTri.P1.z)};
}

/// How many pieces a side of the triangle is cut into before the bisection,
/// so that no piece needs more bisections than the limit: 1 for every
/// triangle the bisection alone meshes (then the mesh is the bisection's).
int32_t PreSplitOf(const TTriRec& aTri, double aEdgeLength)
{
    // The steps are about twice the working triangles, and the aim is half the limit, 15000, as a
    // margin for a low estimate. An estimate of 30000 gives 60000 steps and a side cut of
    // sqrt(60000 / 15000) = 2: four pieces of about 15000 steps each.
    const double steps = 2.0 * double(EstimateContourMeshElements(aTri, aEdgeLength));
    if (steps <= 0.5 * MaxBisections) return 1;
    return int32_t(std::ceil(std::sqrt(steps / (0.5 * MaxBisections))));
}

} // namespace

int64_t EstimateContourMeshElements(const TTriRec& aTri, double aEdgeLength)
{
    if (!(aEdgeLength > 0)) return 1;
    // A working triangle's longest edge lies between half the edge length
    // and the edge length: so many of them cover the area, and a long thin
    // triangle is cut along its longest edge at least this often.
    const T3Vector c = Cross3Vector(Sub3Vector(aTri.P2, aTri.P1), Sub3Vector(aTri.P3, aTri.P1));
    const double area = 0.5 * Length3Vector(c);
    const double longest = std::max({Distance3Vector(aTri.P1, aTri.P2), Distance3Vector(aTri.P1, aTri.P3),
                                     Distance3Vector(aTri.P2, aTri.P3)});
    // A right triangle with legs of 10 and an edge length of 1 has an area of 50 and a longest
    // edge of 14.14: 400 + 28.3 + 1 gives 429.
    const double n = 8.0 * area / (aEdgeLength * aEdgeLength) + 2.0 * longest / aEdgeLength + 1.0;
    // Too large a number, infinity and NaN become INT64_MAX here, because casting them would be
    // undefined.
    return n < 9e18 ? int64_t(n) : INT64_MAX;
}

// Meshes all original triangles and sets FMeshed only at the very end, so that an exception leaves
// the mesh marked as not made. The new elements are appended to FWorkElements as it stands; a mesh
// made afresh therefore starts with Reset_Total and Setup_Vertices for each triangle.
void TVenueContours::Setup_Mesh(double aEdgeLength)
{
    FMeshed = false;
    // other threads mesh their planes meanwhile: this thread's elements and
    // points come in batches, not one by one through the pools' locks
    TBlockPool::TThreadBatch elements(TVenueContourElement::BlockPool()), points(TVenueContourPoint::BlockPool());
    Set_EdgeLength(aEdgeLength);
    // a mesh no map could hold is refused before it takes the memory
    int64_t estimate = 0;
    // Each term is capped just above the limit and the loop stops once the sum exceeds it, so the
    // sum cannot overflow even when an estimate is INT64_MAX.
    for (int32_t i = 0; i < FOrgElements.Count() && estimate <= MaxContourMeshElements; ++i)
        estimate += std::min(EstimateContourMeshElements(FOrgElements.Get(i)->FVertices, FEdgeLength),
                             MaxContourMeshElements + 1);
    if (estimate > MaxContourMeshElements) throw Exception(ResStr(VenueStr::SMeshOverflow));
    // room for the estimate at once: the list grows without copying, and
    // what the estimate holds in excess is never touched
    if (FWorkElements.Count() + estimate > FWorkElements.Capacity())
        FWorkElements.Set_Capacity(FWorkElements.Count() + static_cast<int32_t>(estimate));
    for (int32_t i = 0; i < FOrgElements.Count(); ++i) {
        TVenueContourElement* org = FOrgElements.Get(i);
        // A large triangle is cut into k x k alike pieces first, each
        // bisected on its own, so that every edge length meshes every plane.
        // Should a piece still need too many bisections, the triangle is cut
        // finer and meshed again.
        const int32_t first = FWorkElements.Count();
        for (int32_t k = PreSplitOf(org->FVertices, FEdgeLength);; k *= 2) {
            try {
                Split_Pieces(org, k);
                break;
            } catch (const Exception&) {
                // Doubling ends at 4096 pieces per side; from there the exception goes on to the
                // caller.
                if (k >= MaxPreSplit) throw;
                FWorkElements.FreeObjects(first);
            }
        }
    }
    Create_Points(); // with every element's area and mean
    FMeshedEdgeLength = FEdgeLength;
    FMeshed = true;
}

// Cuts the triangle into aK * aK pieces of equal shape. For aK = 3 there are six standing like the
// triangle and three turned over between them, nine in all. The step counter starts anew for each
// piece, so the limit applies to a piece and not to the whole triangle.
void TVenueContours::Split_Pieces(TVenueContourElement* aOrg, int32_t aK)
{
    const TTriRec& t = aOrg->FVertices;
    if (aK <= 1) {
        FNumBiFu = 0;
        Split_Element(aOrg, t);
        return;
    }
    for (int32_t i = 0; i < aK; ++i)
        for (int32_t j = 0; i + j < aK; ++j) {
            // the piece with its corner at (i, j), then the one turned over
            // beside it; both keep the triangle's turning sense
            FNumBiFu = 0;
            Split_Element(aOrg, TTriRec{GridCorner(t, aK, i, j), GridCorner(t, aK, i + 1, j), GridCorner(t, aK, i, j + 1)});
            // Next to the slanted side there is no room for a turned-over piece.
            if (i + j + 1 < aK) {
                FNumBiFu = 0;
                Split_Element(aOrg, TTriRec{GridCorner(t, aK, i + 1, j), GridCorner(t, aK, i + 1, j + 1),
                                            GridCorner(t, aK, i, j + 1)});
            }
        }
}

// Drops the original triangles as well, so Setup_Vertices has to run again before the next
// Setup_Mesh. The working elements, which point to the originals and the points, go first.
void TVenueContours::Reset_Total()
{
    FMeshed = false;
    TBlockPool::TThreadBatch elements(TVenueContourElement::BlockPool()), points(TVenueContourPoint::BlockPool());
    FWorkElements.Clear();
    FOrgElements.Clear();
    FPoints.Clear();
    FVenueImmersiveCounts.Clear();
    Set_IsProcessing(false);
}

// Keeps the mesh and its FMeshed flag and removes only the results. The field values stay in the
// points but no longer count, since their IsValid is cleared.
void TVenueContours::Reset_Values()
{
    for (int32_t i = 0; i < FWorkElements.Count(); ++i) FWorkElements.Get(i)->Reset_Values();
    for (int32_t i = 0; i < FPoints.Count(); ++i) FPoints.Get(i)->IsValid = false;
    FVenueImmersiveCounts.Clear();
    Set_IsProcessing(false);
}

// Says only that a mesh exists and no calculation is under way; HasValidValues also asks for
// contour triangles.
bool TVenueContours::IsValid() const { return !Get_IsProcessing() && FWorkElements.Count() > 0; }

bool TVenueContours::HasValidValues() const
{
    if (!IsValid()) return false;
    for (int32_t i = 0; i < FWorkElements.Count(); ++i)
        if (!FWorkElements.Get(i)->FContourObjects.empty()) return true;
    return false;
}

void TVenueContours::CalculateDataRange(TMinMaxRec& aRange) const
{
    TMinMaxRec local;
    bool first = true;
    for (int32_t i = 0; i < FPoints.Count(); ++i) {
        const TVenueContourPoint* p = FPoints.Get(i);
        if (!p->IsValid) continue;
        if (first) {
            local = {p->FieldValue, p->FieldValue};
            first = false;
        } else {
            local.min = std::min(local.min, p->FieldValue);
            local.max = std::max(local.max, p->FieldValue);
        }
    }
    // A range without width counts as not yet set and is replaced; otherwise it is widened, so
    // several meshes can be passed through in turn. From {0, 0}, a mesh of 80 to 95 gives {80,
    // 95}, and a second of 70 to 90 then gives {70, 95}.
    if (aRange.max - aRange.min > 1e-30) {
        aRange.min = std::min(aRange.min, local.min);
        aRange.max = std::max(aRange.max, local.max);
    } else {
        aRange = local;
    }
}

void TVenueContours::Factury_Contours(const TContourLevelsRec& aContourLevels)
{
    Factury_Contours(aContourLevels, 0, FWorkElements.Count());
}

// Works on the elements from aFirst up to but not including aLast, cut to the list. Points are
// only read and each element writes its own data, so ranges that do not overlap write to different
// elements.
void TVenueContours::Factury_Contours(const TContourLevelsRec& aContourLevels, int32_t aFirst, int32_t aLast)
{
    for (int32_t i = std::max(aFirst, 0); i < std::min(aLast, FWorkElements.Count()); ++i) {
        TVenueContourElement* e = FWorkElements.Get(i);
        e->Factury_Contours(aContourLevels);
        e->Calc_AreaAndMean();
    }
}

int32_t TVenueContours::Get_ValueOnPos(const T3Vector& aCoord, double& aValue, QString& aStr) const
{
    for (int32_t i = 0; i < FWorkElements.Count(); ++i) {
        const TVenueContourElement* e = FWorkElements.Get(i);
        if (e->FContourObjects.empty()) continue;
        const int32_t r = e->Get_ValueOnPos(aCoord, aValue, aStr);
        // An answer of -1 also ends the search: the position is found, it just has no value.
        if (r != 0) return r;
    }
    return 0;
}

int32_t TVenueContours::Get_ValueOnRay(const T3Vector& aOrigin, const T3Vector& aDir, double& aDist, T3Vector& aHit,
                                       double& aValue, QString& aStr) const
{
    const TVenueContourElement* met = nullptr;
    double best = 0, bu = 0, bv = 0;
    for (int32_t i = 0; i < FWorkElements.Count(); ++i) {
        const TVenueContourElement* e = FWorkElements.Get(i);
        if (e->FContourObjects.empty()) continue;
        double t = 0, u = 0, v = 0;
        // The strict comparison keeps the earlier element when two are hit at the same distance,
        // as on a shared edge.
        if (!e->Get_RayHit(aOrigin, aDir, t, u, v) || (met != nullptr && t >= best)) continue;
        met = e;
        best = t;
        bu = u;
        bv = v;
    }
    if (met == nullptr) return 0;
    aDist = best;
    aHit = Add3Vector(aOrigin, Scale3Vector(aDir, best));
    // Only the nearest element is asked. When its points are not valid the answer is -1, although
    // aDist and aHit are already set.
    return met->Get_ValueAt(bu, bv, aValue, aStr);
}

void TVenueContours::Create_ImmersiveCountSpeakers()
{
    FVenueImmersiveCounts.Clear();
    QString text;
    TDrawElementList list;
    bool haveNormal = false;
    T3Vector normal;
    for (int32_t i = 0; i < FWorkElements.Count(); ++i) {
        const TVenueContourElement* e = FWorkElements.Get(i);
        if (!e->IsValid()) continue;
        if (e->Get_ImmersiveCountLabels(text)) list = e->FImmersiveCountSpeakers;
        if (text.isEmpty()) continue;
        if (!haveNormal) {
            // The normal of the first labelled element serves all items, as the elements are taken
            // to belong to one flat plane.
            normal = NormalTri(e->FVertices, false);
            haveNormal = true;
        }
        auto* item = FVenueImmersiveCounts.AddNew();
        item->FCoord = e->Get_PointsCenter();
        item->FNormal = normal;
        item->FSystemLabels = text;
        item->FDrawArrayBaseList = list;
        item->FNumSystems = FVenueImmersiveCounts.Count();
    }
    const int32_t n = FVenueImmersiveCounts.Count();
    if (n > 1) {
        std::vector<TVenueImmersiveCountItem*> items;
        for (int32_t i = 0; i < n; ++i) items.push_back(FVenueImmersiveCounts.Get(i));
        // Items with more arrays come first, then by label without regard to case, which brings
        // equal texts next to each other for the merging below.
        std::sort(items.begin(), items.end(), [](const TVenueImmersiveCountItem* a, const TVenueImmersiveCountItem* b) {
            if (a->FDrawArrayBaseList.size() != b->FDrawArrayBaseList.size())
                return a->FDrawArrayBaseList.size() > b->FDrawArrayBaseList.size();
            if (a->FSystemLabels.isEmpty() || b->FSystemLabels.isEmpty()) return false;
            return QString::compare(a->FSystemLabels, b->FSystemLabels, Qt::CaseInsensitive) < 0;
        });
        // Writes the same pointers back in their new order, so that each item is again in the list
        // exactly once.
        for (int32_t i = 0; i < n; ++i) FVenueImmersiveCounts.Put(i, items[static_cast<size_t>(i)]);
        // Goes from the end, so that removing item i + 1 does not shift those still to be
        // compared. One item per text remains; which position it has is open, as std::sort does
        // not keep the order of equal items.
        for (int32_t i = n - 2; i >= 0; --i)
            if (FVenueImmersiveCounts.Get(i + 1)->FSystemLabels == FVenueImmersiveCounts.Get(i)->FSystemLabels)
                FVenueImmersiveCounts.FreeObject(i + 1);
    }
}

// Adds to what the caller passes in, so several meshes can share one set of results; everything
// has to start at zero. aValueMeanValue is a plain sum of element means, not weighted by area, and
// goes with aNumElements. Elements without valid points or with a mean of zero or less are left
// out.
void TVenueContours::Precalc_Statistics(double aBinSize, THistogramArr& aAreaValues, double& aAreaValueNorm,
                                        double& aValueMeanValue, TMinMaxRec& aValueMinMax,
                                        int32_t& aNumElements) const
{
    for (int32_t i = 0; i < FWorkElements.Count(); ++i) {
        const TVenueContourElement* e = FWorkElements.Get(i);
        if (!e->IsValid() || !(e->FMeanValue > 0)) continue;
        const double mean = e->FMeanValue;
        // the classes hold audience area, so that a share is a share of the area
        aAreaValueNorm += e->FArea;
        // A class includes its lower border and not its upper one: with a bin size of 1, the class
        // at 90 takes means from 89.5 up to but not including 90.5. Area outside all classes still
        // counts in aAreaValueNorm.
        for (TKPHistogramRec& bin : aAreaValues)
            if (bin.Bin - aBinSize / 2 <= mean && mean < bin.Bin + aBinSize / 2) bin.Value += e->FArea;
        if (aNumElements == 0) aValueMinMax = {mean, mean};
        else {
            aValueMinMax.min = std::min(aValueMinMax.min, mean);
            aValueMinMax.max = std::max(aValueMinMax.max, mean);
        }
        aValueMeanValue += mean;
        ++aNumElements;
    }
}

void TVenueContours::Precalc_StdDev(double aMeanValue, double& aStdDevKernel) const
{
    for (int32_t i = 0; i < FWorkElements.Count(); ++i) {
        const TVenueContourElement* e = FWorkElements.Get(i);
        // Must be the same condition as in Precalc_Statistics, so that the sum of squares covers
        // the elements that were counted there.
        if (!e->IsValid() || !(e->FMeanValue > 0)) continue;
        aStdDevKernel += (aMeanValue - e->FMeanValue) * (aMeanValue - e->FMeanValue);
    }
}

double TVenueContours::Get_MaxDistance() const
{
    double d = 0;
    for (int32_t i = 0; i < FPoints.Count(); ++i) d = std::max(d, Length3Vector(FPoints.Get(i)->P0));
    return d;
}

void TVenueContours::Draw_Fills(TGLDrawList& aList) const
{
    for (int32_t i = 0; i < FWorkElements.Count(); ++i) {
        const TVenueContourElement* e = FWorkElements.Get(i);
        if (e->IsValid()) e->Draw_Fills(aList);
    }
}

void TVenueContours::Draw_Grid(TGLDrawList& aList) const
{
    for (int32_t i = 0; i < FWorkElements.Count(); ++i) FWorkElements.Get(i)->Draw_Grid(aList);
}

void TVenueContours::DrawGL_ImmersiveCountSpeakers(TGLDrawList& aList, uint32_t aGLFontList) const
{
    aList.Color(GLColorVec({0, 0, 0}), 1);
    for (int32_t i = 0; i < FVenueImmersiveCounts.Count(); ++i) {
        const TVenueImmersiveCountItem* item = FVenueImmersiveCounts.Get(i);
        // The text is moved off the plane along its normal, and only items with a selected system
        // are labelled.
        if (item->IsSystemSel())
            aList.Text(Add3Vector(item->FCoord, item->FNormal), aGLFontList, item->FSystemLabels);
    }
}

void TVenueContours::StreamWriter(TWStreamer& S, bool aIncludeContours) const
{
    S.WriteBegin(MeshVersion);
    for (const TObjListOf<TVenueContourElement>* list : {&FOrgElements, &FWorkElements}) {
        // Without contours the counts are written as 0 instead of being left out, so the layout is
        // the same and the reader needs no flag.
        S.WriteInt(aIncludeContours ? list->Count() : 0);
        if (aIncludeContours)
            for (int32_t i = 0; i < list->Count(); ++i) list->Get(i)->StreamWriter(S, aIncludeContours);
    }
    S.WriteInt(aIncludeContours ? FPoints.Count() : 0);
    if (aIncludeContours)
        for (int32_t i = 0; i < FPoints.Count(); ++i) {
            const TVenueContourPoint* p = FPoints.Get(i);
            S.WriteBegin(PointVersion);
            S.WriteID(p->ID);
            S.Write3Vector(p->P0);
            S.WriteZahl(p->FieldValue);
            S.WriteBoolean(p->IsValid);
            S.WriteEnd();
        }
    S.WriteInt(FNumBiFu);
    S.WriteZahl(FEdgeLength);
    S.WriteEnd();
}

void TVenueContours::StreamReader(TWStreamer& S)
{
    // read into new lists, so that a broken stream leaves the mesh as it was
    TObjListOf<TVenueContourElement> org, work;
    TObjListOf<TVenueContourPoint> points;
    S.ReadBegin(MeshVersion);
    for (TObjListOf<TVenueContourElement>* list : {&org, &work}) {
        int32_t n = 0;
        S.ReadInt(n);
        S.CheckReadCount(n, MinElementBytes);
        for (int32_t i = 0; i < n; ++i) {
            auto e = TVenueContourElement::Create_Load();
            e->StreamReader(S);
            list->Add(std::move(e));
        }
    }
    int32_t n = 0;
    S.ReadInt(n);
    S.CheckReadCount(n, MinPointBytes);
    for (int32_t i = 0; i < n; ++i) {
        // No new ID is drawn, since the one from the stream replaces it; the elements refer to
        // their points by these IDs.
        auto p = std::make_unique<TVenueContourPoint>(T3Vector{}, false);
        S.ReadBegin(PointVersion);
        S.ReadID(p->ID);
        S.Read3Vector(p->P0);
        S.ReadZahl(p->FieldValue);
        S.ReadBoolean(p->IsValid);
        S.ReadEnd();
        points.Add(std::move(p));
    }
    int32_t numBiFu = FNumBiFu;
    double edgeLength = FEdgeLength;
    S.ReadInt(numBiFu);
    S.ReadZahl(edgeLength);
    S.ReadEnd();
    // Up to here only local lists were filled, so an exception leaves the old mesh intact. From
    // here on the old mesh is gone and FMeshed is false.
    Reset_Total();
    // Takes the pointer, removes it from the old list and gives it to the new one as owner; the
    // order is kept, which FOrgElementIndex depends on.
    auto move = [](auto& from, auto& to) {
        while (from.Count() > 0) {
            auto* x = from.Get(0);
            from.Delete(0);
            to.Add(std::unique_ptr<std::remove_pointer_t<decltype(x)>>(x));
        }
    };
    move(org, FOrgElements);
    move(work, FWorkElements);
    move(points, FPoints);
    FNumBiFu = numBiFu;
    FEdgeLength = edgeLength;
}

void TVenueContours::AfterLoadProject()
{
    std::unordered_map<int64_t, TVenueContourPoint*> byID;
    byID.reserve(static_cast<size_t>(FPoints.Count()));
    // Runs backwards so that, if an ID occurs twice, the first point in the list wins.
    for (int32_t i = FPoints.Count() - 1; i >= 0; --i) byID[FPoints.Get(i)->ID] = FPoints.Get(i);
    for (int32_t i = 0; i < FWorkElements.Count(); ++i) {
        TVenueContourElement* e = FWorkElements.Get(i);
        if (e->FOrgElementIndex >= 0 && e->FOrgElementIndex < FOrgElements.Count())
            e->FOrgElement = FOrgElements.Get(e->FOrgElementIndex);
        for (size_t j = 0; j < 3; ++j) {
            const auto it = byID.find(e->FPointIDs[j]);
            // An ID without a point leaves the pointer unset, and the element then counts as
            // invalid.
            if (it != byID.end()) e->FPoints[j] = it->second;
        }
        e->Calc_AreaAndMean();
    }
}

// ================================================================ opacity, ranges and levels

void Set_ContourMeshAlpha(double x) { ContourMeshAlpha.store(x, std::memory_order_relaxed); }
double Get_ContourMeshAlpha() { return ContourMeshAlpha.load(std::memory_order_relaxed); }

namespace {

void InitContourRange(TGraphRangeRec& aRec, TBodeTypes aBodeType, int32_t aDecimals)
{
    InitGraphRangeRec(aRec);
    aRec.GraphType = gt_Contour;
    aRec.AxisType = dat_lin;
    aRec.BodeType = aBodeType;
    aRec.DeciUnits.U = BodeTypeUnit(aBodeType, ut_SCI);
    aRec.DeciUnits.D = aDecimals;
    aRec.Step.RoundingMode = rmt_Manual;
}

} // namespace

void Init_ContourRange_SPL(TGraphRangeRec& aRec, const TMinMaxRec& aRange, TKPContourDirectSoundSPLStepTypes aStepType)
{
    InitContourRange(aRec, btLevel, 1);
    static constexpr double Steps[] = {6, 3, 2, 1};
    // A step type beyond the table takes the coarsest step instead of reading past the array.
    aRec.Step.Lin = aStepType <= cdsss_1 ? Steps[aStepType] : 6;
    aRec.R = aRange;
}

void Init_ContourRange_ArrivalTime(TGraphRangeRec& aRec, const TMinMaxRec&, TKPContourAmplStepTypes aStepType)
{
    InitContourRange(aRec, btAmpl, 2);
    static constexpr double Steps[] = {0.1, 0.05, 0.025};
    aRec.Step.Lin = aStepType <= cast_025 ? Steps[aStepType] : 0.1;
    // The range is fixed and the passed one unused, so the steps give 10, 20 or 40 levels.
    aRec.R = {0, 1};
}

void Init_ContourRange_ImmersiveCount(TGraphRangeRec& aRec, const TMinMaxRec& aRange)
{
    InitContourRange(aRec, btAmpl, 2);
    // A tenth of the maximum, which gives ten levels for any positive maximum.
    aRec.Step.Lin = 0.1 * aRange.max;
    aRec.R = {0, aRange.max};
}

// The number of steps in the range, held between 2 and 100; aStep is changed only when that limit
// takes hold. A span of 30 with step 6 gives 5 levels; a span of 300 with step 1 gives 100 levels
// and a step of 3; a span of 4 with step 6 gives 2 levels and a step of 2.
int32_t Get_NumContourLevels(const TMinMaxRec& aRange, double& aStep)
{
    const double span = std::fabs(aRange.max - aRange.min);
    int64_t n;
    // The quotient is capped before rounding, so a tiny step cannot exceed the integer range.
    if (aStep > 0 && std::isfinite(aStep) && std::isfinite(span)) n = RoundHalfEven(std::min(span / aStep, 1e9));
    else n = span > 0 ? 100 : 2; // no usable step: as many levels as allowed
    if (n < 2 || n > 100) {
        n = std::clamp<int64_t>(n, 2, 100);
        aStep = span / static_cast<double>(n);
    }
    return static_cast<int32_t>(n);
}

void Setup_ContourLevels(const TGraphRangeRec& aRec, TContourLevelsRec& aLevels)
{
    double step = aRec.Step.Lin;
    const int32_t N = Get_NumContourLevels(aRec.R, step);
    auto map = TContourColor::Create_Rainbow();
    map->Set_NumColors(N);
    const TColorVector& colors = map->Get_Colors();
    aLevels.N = N;
    aLevels.Ls.assign(static_cast<size_t>(N), 0);
    aLevels.Cs.assign(static_cast<size_t>(N), 0);
    for (int32_t i = 0; i < N; ++i) {
        // Levels count down from the maximum and are stored ascending, as Contour_Pieces needs
        // them. A range of 70 to 100 with step 6 gives 70, 76, 82, 88, 94: the maximum is no level
        // itself, it closes the top band.
        aLevels.Ls[static_cast<size_t>(N - 1 - i)] = aRec.R.max - (i + 1) * step;
        aLevels.Cs[static_cast<size_t>(i)] = colors.at(static_cast<size_t>(i));
    }
    // What lies below the lowest level looks like the lowest band.
    aLevels.BkColor = colors.at(0);
}

// ---------------------------------------------------------------- obstruction of a path

namespace {

/// Coincident crossings of one plane (on an edge between two of its triangles).
constexpr double SameCrossingDistance = 1e-6;

/// The front test of an own triangle: the source on the side its normal points to, or in it.
bool SourceInFront(const T3Vector& n, const T3Vector& P1, const T3Vector& aSource)
{
    // Only planes whose normal points upward have a back. For a floor at height 0 with normal (0,
    // 0, 1), a source at height 3 gives -3 and is in front, one at height -1 gives 1 and is not.
    return n.z > 0 ? Dot3Vector(n, Sub3Vector(P1, aSource)) <= 0 : true;
}

/// Records the crossing unless the plane was already crossed at that point.
void AddCrossing(TKPObstructionCrossings& c, const TKPSimBaseItem* aItem, const T3Vector& X, double aExtentSI)
{
    // A path through an edge shared by two triangles hits both; without this test the plane would
    // damp it twice. Crossings of different planes at the same point all count.
    for (int32_t i = 0; i < c.Count; ++i)
        if (c.Item[size_t(i)] == aItem && WithinSqrDistance3Vector(c.Point[size_t(i)], X, SameCrossingDistance * SameCrossingDistance))
            return;
    // Once the array is full, further crossings are dropped and do not enter the factor.
    if (c.Count >= TKPObstructionCrossings::MaxCrossings) return;
    c.Item[size_t(c.Count)] = aItem;
    c.Point[size_t(c.Count)] = X;
    c.Extent[size_t(c.Count)] = aExtentSI;
    ++c.Count;
}

/// Extent of a plane around X from its edges: geometric mean of the nearest
/// and farthest edge whose perpendicular foot lies on it; 0 without one.
template <class EdgeAt>
double ExtentAt(const T3Vector& X, int32_t aCount, EdgeAt aEdge)
{
    TMinMaxRec r{0, 0};
    bool any = false;
    for (int32_t i = 0; i < aCount; ++i) {
        const TLineRec& e = aEdge(i);
        double d = 0;
        // An edge whose perpendicular foot lies beyond its ends says nothing about the width at X
        // and is skipped. A nearest edge at 2 and a farthest at 8 give an extent of 4.
        if (!PointToSegmentDistance(e.P1, e.P2, X, d)) continue;
        if (!any) r = {d, d};
        else r = {std::min(r.min, d), std::max(r.max, d)};
        any = true;
    }
    return any ? RangeGeoMean(r) : 0.0;
}

} // namespace

// Each crossing multiplies the factor by 20 / (20 + Extent * k): with an extent of 2 and k = 10
// that is 0.5, and two such crossings give 0.25. No crossing, or an extent of 0, leaves 1.
double TKPObstructionCrossings::Factor(double k) const
{
    double f = 1;
    for (int32_t i = 0; i < Count; ++i) f *= 20.0 / (20.0 + Extent[size_t(i)] * k);
    return f;
}

// Prepares normals, boxes and the edges of each plane once, so that Find_Crossings repeats none of
// it for every path. Triangles and edges are copied; Mesh and Item stay pointers that are only
// compared.
TKPObstructionScene::TKPObstructionScene(const TObjListOf<TKPGroundTriObj>& aTriList,
                                         const TObjListOf<TKPEdgeObj>& aEdgeList, double aLengthToSI)
    : FLengthToSI(aLengthToSI)
{
    // The edges grouped by plane, in list order within each plane.
    std::vector<int32_t> order(size_t(aEdgeList.Count()));
    for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
    // std::less orders pointers to unrelated objects consistently, which the plain operator does
    // not promise. Sorting and equal_range must use the same order.
    const std::less<const TKPSimBaseItem*> before;
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return before(aEdgeList.Get(a)->Item, aEdgeList.Get(b)->Item);
    });
    std::vector<const TKPSimBaseItem*> edgeItems;
    FEdges.reserve(order.size());
    for (int32_t i : order) {
        FEdges.push_back({aEdgeList.Get(i)->P1, aEdgeList.Get(i)->P2});
        edgeItems.push_back(aEdgeList.Get(i)->Item);
    }
    FTris.reserve(size_t(aTriList.Count()));
    for (int32_t i = 0; i < aTriList.Count(); ++i) {
        const TKPGroundTriObj& t = *aTriList.Get(i);
        TTri r;
        r.Tri = t.Tri;
        r.N = NormalTri(t.Tri, false);
        r.BoxMin = {std::min({t.Tri.P1.x, t.Tri.P2.x, t.Tri.P3.x}), std::min({t.Tri.P1.y, t.Tri.P2.y, t.Tri.P3.y}),
                    std::min({t.Tri.P1.z, t.Tri.P2.z, t.Tri.P3.z})};
        r.BoxMax = {std::max({t.Tri.P1.x, t.Tri.P2.x, t.Tri.P3.x}), std::max({t.Tri.P1.y, t.Tri.P2.y, t.Tri.P3.y}),
                    std::max({t.Tri.P1.z, t.Tri.P2.z, t.Tri.P3.z})};
        r.Mesh = t.Mesh;
        r.Item = t.Item;
        // After sorting, a plane's edges lie side by side, so first index and count describe them.
        // A plane without edges gets a count of 0 and hence an extent of 0, which does not damp.
        const auto range = std::equal_range(edgeItems.begin(), edgeItems.end(), t.Item, before);
        r.EdgeFirst = int32_t(range.first - edgeItems.begin());
        r.EdgeCount = int32_t(range.second - range.first);
        FTris.push_back(r);
    }
}

// Collects the planes crossed between source and receiver. Triangles of the receiver's own mesh
// never obstruct; they only settle Front. The result starts empty each time, so one record can
// serve many paths.
void TKPObstructionScene::Find_Crossings(const TVenueContours* aOwnMesh, const T3Vector& aSource,
                                         const T3Vector& aReceiver, TKPObstructionCrossings& aCrossings) const
{
    aCrossings.Count = 0;
    aCrossings.Front = true;
    if (IsEmpty()) return;
    const T3Vector lo{std::min(aSource.x, aReceiver.x), std::min(aSource.y, aReceiver.y),
                      std::min(aSource.z, aReceiver.z)};
    const T3Vector hi{std::max(aSource.x, aReceiver.x), std::max(aSource.y, aReceiver.y),
                      std::max(aSource.z, aReceiver.z)};
    constexpr double slack = 1e-9;
    for (const TTri& t : FTris) {
        if (t.Mesh == aOwnMesh) {
            aCrossings.Front = SourceInFront(t.N, t.Tri.P1, aSource);
            continue;
        }
        // A path whose box misses the triangle's box cannot cross it.
        if (hi.x < t.BoxMin.x - slack || lo.x > t.BoxMax.x + slack || hi.y < t.BoxMin.y - slack ||
            lo.y > t.BoxMax.y + slack || hi.z < t.BoxMin.z - slack || lo.z > t.BoxMax.z + slack)
            continue;
        T3Vector X;
        // The box test only sorts out what cannot be hit; this test decides, first for the plane
        // and then for the triangle within it.
        if (!IntersectSegmentPlane(aSource, aReceiver, t.Tri.P1, t.N, X) || !PointInTri(X, t.Tri)) continue;
        const double c = ExtentAt(X, t.EdgeCount, [&](int32_t i) -> const TLineRec& {
            return FEdges[size_t(t.EdgeFirst + i)];
        });
        AddCrossing(aCrossings, t.Item, X, c * FLengthToSI);
    }
}

// The same calculation for a single path without a prepared scene, searching all edges for each
// crossing. The rules for the own mesh, the crossings and the extent must stay in step with
// TKPObstructionScene::Find_Crossings. Without triangles or edges the factor is 1 and aFront is
// true.
double ObstructionFactor(const TObjListOf<TKPGroundTriObj>* aTriList, const TObjListOf<TKPEdgeObj>* aEdgeList,
                         const TVenueContours* aOwnMesh, double k, const T3Vector& aSource, const T3Vector& aReceiver,
                         bool& aFront)
{
    aFront = true;
    if (!aTriList || !aEdgeList || aTriList->Count() == 0 || aEdgeList->Count() == 0) return 1;
    const double toSI = LengthToSI(1.0);
    TKPObstructionCrossings c;
    for (int32_t i = 0; i < aTriList->Count(); ++i) {
        const TKPGroundTriObj& t = *aTriList->Get(i);
        const T3Vector n = NormalTri(t.Tri, false);
        if (t.Mesh == aOwnMesh) {
            aFront = SourceInFront(n, t.Tri.P1, aSource);
            continue;
        }
        T3Vector X;
        if (!IntersectSegmentPlane(aSource, aReceiver, t.Tri.P1, n, X) || !PointInTri(X, t.Tri)) continue;
        TMinMaxRec r{0, 0};
        bool any = false;
        for (int32_t j = 0; j < aEdgeList->Count(); ++j) {
            const TKPEdgeObj& e = *aEdgeList->Get(j);
            double d = 0;
            // Only edges of the crossed plane count; the scene reaches the same through its
            // grouped edge ranges.
            if (e.Item != t.Item || !PointToSegmentDistance(e.P1, e.P2, X, d)) continue;
            r = any ? TMinMaxRec{std::min(r.min, d), std::max(r.max, d)} : TMinMaxRec{d, d};
            any = true;
        }
        AddCrossing(c, t.Item, X, (any ? RangeGeoMean(r) : 0.0) * toSI);
    }
    return c.Factor(k);
}
