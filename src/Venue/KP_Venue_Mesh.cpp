/*
 * Stores vertices and triangles in two lists and finds vertices through two hashes, one by group
 * and index, one by grid cell. The hashes hold list positions rather than pointers, so they
 * survive growth of the lists, but a change of coordinates or order needs Rebuild_Index. Triangles
 * enter either by index, after their vertices, or as points through Add_Tri, which shares vertices
 * already near enough; Get_TriCoord turns the indices back into points. A separate tally sums what
 * a reader skipped.
 */
#include "KP_Venue_Mesh.h"

#include "W_Math2.h"
#include "Platform/List.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Vertices within this distance are the same point.
constexpr double ShareTolerance = 1e-6;
constexpr double ShareTolerance2 = ShareTolerance * ShareTolerance;
// Edge of a cell of the position hash: not below the tolerance, so that the
// 27 cells around a point hold every vertex near enough to it.
constexpr double CellSize = 1e-5;
// Cell numbers are clamped so that huge coordinates cannot overflow them;
// such points share the outermost cells and are still compared exactly.
constexpr double CellLimit = 1e15;
// The capacity hint reserves at most this many triangles up front.
constexpr int32_t MaxReservedTriangles = 1000000;

// Rounds down rather than towards zero, so that the cells on both sides of 0 have equal width:
// -0.000004 falls in cell -1, 0.000004 in cell 0. The value must not be NaN, which the clamp would
// let through to the integer conversion; callers test for finite points first.
int64_t CellNumber(double v)
{
    return static_cast<int64_t>(std::floor(std::clamp(v / CellSize, -CellLimit, CellLimit)));
}

bool IsFinite3(const T3Vector& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

void TImportSkips::Add(const QString& aWhat, int64_t aCount)
{
    if (aCount <= 0) return;
    for (auto& [what, count] : FEntries)
        if (what == aWhat) {
            count += aCount;
            return;
        }
    FEntries.emplace_back(aWhat, aCount);
}

void TImportSkips::Add(const TImportSkips& aOther)
{
    // Goes through the single-entry Add so that equal texts merge: 3 here and 2 there become one
    // entry of 5.
    for (const auto& [what, count] : aOther.FEntries) Add(what, count);
}

QString TImportSkips::Text() const
{
    QStringList lines;
    for (const auto& [what, count] : FEntries) lines << QString::number(count) + QLatin1Char(' ') + what;
    return lines.join(QLatin1Char('\n'));
}

void TVertex::Scale(double aScaleFactor)
{
    FCoord.x *= aScaleFactor;
    FCoord.y *= aScaleFactor;
    FCoord.z *= aScaleFactor;
}

size_t TTriangles::TCellHash::operator()(const TCellKey& k) const
{
    // Unsigned arithmetic may wrap here without harm. Two cells with the same hash cost only time,
    // as the map still compares the full keys.
    uint64_t h = uint64_t(uint32_t(k.Group)) * 0x9E3779B97F4A7C15ULL;
    h ^= uint64_t(k.X) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
    h ^= uint64_t(k.Y) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
    h ^= uint64_t(k.Z) * 0x27D4EB2F165667C5ULL + (h << 6) + (h >> 2);
    return size_t(h);
}

TTriangles::TTriangles(int32_t aCapacity)
{
    const size_t n = size_t(std::clamp(aCapacity, 0, MaxReservedTriangles));
    FTriangles.reserve(n);
    FVertices.reserve(3 * n);
}

void TTriangles::Clear()
{
    FVertices.clear();
    FTriangles.clear();
    FByIndex.clear();
    FCells.clear();
}

const TTriangle& TTriangles::Get_Triangle(int32_t aPos) const
{
    if (aPos < 0 || aPos >= Get_NumTriangles()) throw EListError(aPos);
    return FTriangles[size_t(aPos)];
}

uint64_t TTriangles::IndexKey(int32_t aGroup, int32_t aIndex)
{
    // The group fills the upper 32 bits and the index the lower: group 1, index 5 gives
    // 0x100000005. Without the step through uint32_t a negative index would spread its sign over
    // the group bits.
    return (uint64_t(uint32_t(aGroup)) << 32) | uint64_t(uint32_t(aIndex));
}

TTriangles::TCellKey TTriangles::CellOf(int32_t aGroup, const T3Vector& p)
{
    return {aGroup, CellNumber(p.x), CellNumber(p.y), CellNumber(p.z)};
}

void TTriangles::Index_Vertex(int32_t aPos)
{
    const TVertex& v = FVertices[size_t(aPos)];
    // try_emplace leaves an existing entry alone, which makes the first vertex with a pair the one
    // found. Positions must therefore arrive in ascending order, as the cell lists need too.
    FByIndex.try_emplace(IndexKey(v.FGroup, v.FIndex), aPos);
    // A vertex with a coordinate that is not finite can still be found by index, but is never
    // shared by position.
    if (IsFinite3(v.FCoord)) FCells[CellOf(v.FGroup, v.FCoord)].push_back(aPos);
}

void TTriangles::Rebuild_Index()
{
    FByIndex.clear();
    FCells.clear();
    for (int32_t i = 0; i < Get_NumVertices(); ++i) Index_Vertex(i);
}

const TVertex* TTriangles::Get_Vertex(int32_t aGroup, int32_t aVertexIndex) const
{
    const auto it = FByIndex.find(IndexKey(aGroup, aVertexIndex));
    return it == FByIndex.end() ? nullptr : &FVertices[size_t(it->second)];
}

const TVertex* TTriangles::Find_VertexOnCoord(const T3Vector& aPoint, int32_t aGroup) const
{
    if (!IsFinite3(aPoint)) return nullptr;
    // Near points can lie in different cells: 0.0000098 is in cell 0 and 0.0000102 in cell 1, only
    // 4e-7 apart. So the neighbours are searched as well, and the lowest list position among all
    // matches wins, whatever the order of the cells.
    const TCellKey c = CellOf(aGroup, aPoint);
    int32_t best = -1;
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto it = FCells.find({aGroup, c.X + dx, c.Y + dy, c.Z + dz});
                if (it == FCells.end()) continue;
                // Positions ascend in a cell: the first one near enough is
                // the cell's candidate.
                for (int32_t pos : it->second) {
                    if (best >= 0 && pos >= best) break;
                    const T3Vector d = Sub3Vector(FVertices[size_t(pos)].FCoord, aPoint);
                    if (Dot3Vector(d, d) <= ShareTolerance2) {
                        best = pos;
                        break;
                    }
                }
            }
    return best < 0 ? nullptr : &FVertices[size_t(best)];
}

void TTriangles::Add_Vertex(int32_t aGroup, int32_t aIndex, const T3Vector& aCoord)
{
    FVertices.emplace_back(aGroup, aIndex, aCoord);
    Index_Vertex(Get_NumVertices() - 1);
}

void TTriangles::Add_TriIndices(int32_t aGroup, int32_t aIndex, const TTriIndexRec& aVertexIndices)
{
    // Vertices must be added before the triangles that use them; a triangle that comes too early
    // is dropped, not kept for later.
    for (int k = 0; k < 3; ++k)
        if (Get_Vertex(aGroup, aVertexIndices[k]) == nullptr) return;
    FTriangles.emplace_back(aGroup, aIndex, QString(), aVertexIndices);
}

void TTriangles::Add_Tri(int32_t aTriGroup, const QString& aTriTagString, const TTriRec& aTri, int32_t& aTriIndex,
                         int32_t& aNodeIndex)
{
    TTriIndexRec idx;
    for (int k = 0; k < 3; ++k) {
        const TVertex* v = Find_VertexOnCoord(aTri[k], aTriGroup);
        if (v != nullptr) {
            // Keeps the index and not the pointer, since adding the next corner may move the
            // vertex list. For a square cut in two, with aNodeIndex starting at 1, the first
            // triangle adds vertices 1 to 3 and the second only 4. The running number must be
            // unused in the group, or lookups by index would return the older vertex.
            idx[k] = v->FIndex;
        } else {
            Add_Vertex(aTriGroup, aNodeIndex, aTri[k]);
            idx[k] = aNodeIndex++;
        }
    }
    FTriangles.emplace_back(aTriGroup, aTriIndex++, aTriTagString, idx);
}

void TTriangles::Assign_VerticesByArray(int32_t aGroup, const TZahlVector& aArray)
{
    const size_t n = aArray.size() / 3;
    if (n < 1) throw EKTSystem(1175);
    FVertices.reserve(FVertices.size() + n);
    // Indices restart at 0 in each call, so a second array for the same group would add vertices
    // that lookups by index never return.
    for (size_t i = 0; i < n; ++i)
        Add_Vertex(aGroup, int32_t(i), {aArray[3 * i], aArray[3 * i + 1], aArray[3 * i + 2]});
}

void TTriangles::Assign_TrianglesByArray(int32_t aGroup, int32_t aPairing, int32_t& aTriIndex,
                                         const TIntegerVector& aArray)
{
    if (aPairing < 1) throw EKTSystem(1177);
    const size_t s = 3 * size_t(aPairing);
    const size_t n = aArray.size() / s;
    if (n < 1) throw EKTSystem(1177);
    for (size_t i = 0; i < n; ++i) {
        // With aPairing 2 a triangle takes 6 entries: the first reads its vertex indices at 0, 2
        // and 4, the second at 6, 8 and 10.
        TTriIndexRec r;
        r.Index1 = aArray[s * i];
        r.Index2 = aArray[s * i + size_t(aPairing)];
        r.Index3 = aArray[s * i + 2 * size_t(aPairing)];
        Add_TriIndices(aGroup, aTriIndex, r);
        ++aTriIndex;
    }
}

void TTriangles::Scale(double aScaleFactor)
{
    if (std::fabs(aScaleFactor - 1.0) < 1e-100) return;
    for (TVertex& v : FVertices) v.Scale(aScaleFactor);
    // The cells were computed from the old coordinates. From here on the sharing distance applies
    // to the scaled ones.
    Rebuild_Index();
}

void TTriangles::Get_TriCoord(int32_t aTriIndex, TTriRec& aTri, int32_t& aGroup, int32_t& aIndex,
                              QString& aTagString) const
{
    const TTriangle& t = Get_Triangle(aTriIndex);
    const TVertex* v1 = Get_Vertex(t.FGroup, t.FVertexIndices.Index1);
    const TVertex* v2 = Get_Vertex(t.FGroup, t.FVertexIndices.Index2);
    const TVertex* v3 = Get_Vertex(t.FGroup, t.FVertexIndices.Index3);
    if (v1 && v2 && v3)
        aTri = {v1->FCoord, v2->FCoord, v3->FCoord};
    else
        aTri = {};
    // Group, index and tag are filled in even when a corner is missing and the points are zero.
    aGroup = t.FGroup;
    aIndex = t.FIndex;
    aTagString = t.FTagString;
}

void TTriangles::SortByGroup()
{
    // A stable sort keeps the first of equal (group, index) pairs first, so
    // every lookup answers as before.
    if (FVertices.size() > 1) {
        std::stable_sort(FVertices.begin(), FVertices.end(),
                         [](const TVertex& a, const TVertex& b) { return a.FGroup < b.FGroup; });
        // Triangles name their vertices by group and index, so they stay valid when vertices move;
        // only the stored positions go stale. The triangle list has no hash and needs no such
        // step.
        Rebuild_Index();
    }
    if (FTriangles.size() > 1)
        std::stable_sort(FTriangles.begin(), FTriangles.end(),
                         [](const TTriangle& a, const TTriangle& b) { return a.FGroup < b.FGroup; });
}
