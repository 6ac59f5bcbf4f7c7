/*
 * Holds a polygon as stored points plus a scale record that maps them to world coordinates, with
 * optional edge flags and simulation points. Filling from world points goes through WorldToData
 * and reading through World or DataToWorld, while the edge methods and most changing methods work
 * directly on the stored points. The scale therefore has to be set before world points are filled
 * in, as a later change moves them. The optional parts are allocated only when needed, and an
 * absent scale means the shared identity record. CutWedge takes the outline apart triangle by
 * triangle, and the undo pair at the end restores position and horizontal angle.
 */
#include "KP_Vertices.h"

#include "KP_Common.h"
#include "KP_Filer.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VerticesOld.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t VerticesVersion = 1;
constexpr double CoincideSqr = 0.001;

} // namespace

T3Vector MeanOfPoints(const T3VectorVector& v)
{
    T3Vector m;
    // The early return keeps the division by the count below from dividing by zero.
    if (v.empty()) return m;
    for (const T3Vector& p : v) m = Add3Vector(m, p);
    return Scale3Vector(m, 1.0 / static_cast<double>(v.size()));
}

T3Vector WorldCenterOfPoints(const T3VectorVector& aPoints, const TKPDataScaleRec& aScale)
{
    if (aPoints.empty()) return {};
    return DataToWorld(MeanOfPoints(aPoints), aScale);
}

// The search starts at height 0, so only points above it can win; when there are none, the
// untouched start value of top is returned.
T3Vector WorldTopOfPoints(const T3VectorVector& aPoints, const TKPDataScaleRec& aScale)
{
    T3Vector top;
    double best = 0;
    for (const T3Vector& q : aPoints) {
        const T3Vector p = DataToWorld(q, aScale);
        if (p.z > best) {
            best = p.z;
            top = p;
        }
    }
    return top;
}

TKPVertices::TKPVertices() = default;

namespace {

/// The record every vertex set starts with.
const TKPDataScaleRec& IdentityScale()
{
    // Built once on first use and kept for the whole run, so Scale() can hand out a reference to
    // it.
    static const TKPDataScaleRec identity = [] {
        TKPDataScaleRec r;
        InitDataScaleRec(r);
        return r;
    }();
    return identity;
}

// Stricter than ==: 0.0 and -0.0 count as different, while a NaN matches the same NaN. Records are
// thus shared only when replacing one by the other changes nothing.
template <typename T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// Equal to the last bit (fields compared one by one, padding left out).
bool SameScale(const TKPDataScaleRec& a, const TKPDataScaleRec& b)
{
    return SameBits(a.Rot, b.Rot) && SameBits(a.Offset, b.Offset) && SameBits(a.ScaleFactor, b.ScaleFactor) &&
           a.RotOrder == b.RotOrder && a.RadSideType == b.RadSideType && SameBits(a.Amplification, b.Amplification) &&
           a.CoverageAngles == b.CoverageAngles;
}

} // namespace

const std::vector<bool>& TKPVertices::EdgeShow() const
{
    // One empty vector serves all sets without flags, so the returned reference stays valid.
    static const std::vector<bool> none;
    return FEdgeShow ? *FEdgeShow : none;
}

// An empty list is stored as no list at all, so sets without flags carry only a null pointer; an
// existing vector is reused instead of allocated anew.
void TKPVertices::Put_EdgeShow(std::vector<bool> aFlags)
{
    if (aFlags.empty())
        FEdgeShow.reset();
    else if (FEdgeShow)
        *FEdgeShow = std::move(aFlags);
    else
        FEdgeShow = std::make_unique<std::vector<bool>>(std::move(aFlags));
}

const TKPDataScaleRec& TKPVertices::Scale() const { return FScale ? *FScale : IdentityScale(); }

// The record is held as const and may be shared by many sets, so it is never edited in place:
// callers copy Scale(), change the copy and put it back. The identity is stored as a null pointer.
void TKPVertices::Put_Scale(const TKPDataScaleRec& aScale)
{
    if (SameScale(aScale, Scale())) return;
    if (SameScale(aScale, IdentityScale())) {
        FScale.reset();
        return;
    }
    // the record set last on this thread: an import gives every plane the venue's
    thread_local std::shared_ptr<const TKPDataScaleRec> last;
    // Setting the same scale on a thousand planes in a row allocates one record and a thousand
    // references to it. Being thread_local, the cache needs no lock.
    if (!last || !SameScale(*last, aScale)) last = std::make_shared<const TKPDataScaleRec>(aScale);
    FScale = last;
}

// Creates the list on first access, so code that only wants the count should ask NumSimPoints
// instead.
TObjListOf<TKPSimPoint>& TKPVertices::Get_SimPoints()
{
    if (!FSimPoints) FSimPoints = std::make_unique<TObjListOf<TKPSimPoint>>();
    return *FSimPoints;
}

void TKPVertices::Assign(const TKPVertices* aSource)
{
    // Assigning a set to itself must stop here, because the reset below would destroy the
    // simulation points before they are copied.
    if (!aSource || aSource == this) return;
    FVertices = aSource->FVertices;
    Put_EdgeShow(aSource->EdgeShow());
    // Only the pointer is copied; sharing is possible because the record is const. The simulation
    // points below are copied one by one.
    FScale = aSource->FScale;
    FSimPoints.reset();
    for (int32_t i = 0; i < aSource->NumSimPoints(); ++i)
        Get_SimPoints().AddNew()->Assign(*aSource->FSimPoints->Get(i));
}

// The points are taken as stored coordinates, without the WorldToData step of SetFromArray. An
// empty source leaves the set as it is; otherwise the edge flags go, since they belonged to the
// former outline.
void TKPVertices::Assign(const T3VectorVector& aSource)
{
    if (aSource.empty()) return;
    FVertices = aSource;
    FEdgeShow.reset();
}

void TKPVertices::Assign_Old(const TObject* aVO)
{
    // A null pointer or an object of another class gives a null result here, and the set stays
    // unchanged.
    const auto* old = dynamic_cast<const TKPVerticesOld*>(aVO);
    if (!old) return;
    FVertices = old->Get_StoredVertices();
    Put_EdgeShow(old->Get_EdgeShowFlags());
    Put_Scale(old->Get_DataScale());
    FSimPoints.reset();
    for (int32_t i = 0; i < old->Get_SimPoints().Count(); ++i)
        Get_SimPoints().AddNew()->Assign(*old->Get_SimPoints().Get(i));
}

// The scale stays, so points filled in afterwards are still converted with it.
void TKPVertices::Clear()
{
    FVertices.clear();
    FEdgeShow.reset();
    FSimPoints.reset();
}

// The order of the parts is the file format: points, scale, edge flags, simulation points, each
// list preceded by its count. StreamReader must follow it step for step.
void TKPVertices::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(VerticesVersion);
    S.WriteInt(Get_NumVertices());
    for (const T3Vector& p : FVertices) S.Write3Vector(p);
    WriteDataScaleRec(Scale(), S);
    S.WriteInt(static_cast<int32_t>(EdgeShow().size()));
    for (bool b : EdgeShow()) S.WriteBoolean(b);
    S.WriteInt(NumSimPoints());
    for (int32_t i = 0; i < NumSimPoints(); ++i) FSimPoints->Get(i)->StreamWriter(S);
    S.WriteEnd();
}

// Everything is read into locals and taken over only after ReadEnd, so an exception while reading
// leaves the set as it was.
void TKPVertices::StreamReader(TWStreamer& S)
{
    S.ReadBegin(VerticesVersion);
    int32_t n = 0;
    S.ReadInt(n);
    // Both checks come before the vector is sized, so a damaged count is tested before memory is
    // requested for it.
    if (n > MaxStoredVertices) throw EKTSystem(197);
    S.CheckReadCount(n, 3 * sizeof(double));
    T3VectorVector points(static_cast<size_t>(n));
    for (T3Vector& p : points) S.Read3Vector(p);
    TKPDataScaleRec scale = Scale();
    ReadDataScaleRec(S, scale);
    int32_t m = 0;
    S.ReadInt(m);
    S.CheckReadCount(m, 1);
    std::vector<bool> flags(static_cast<size_t>(m));
    for (size_t i = 0; i < flags.size(); ++i) {
        bool b = false;
        S.ReadBoolean(b);
        flags[i] = b;
    }
    int32_t k = 0;
    S.ReadInt(k);
    // a simulation-point block holds at least its tag, six doubles, a double and a length
    S.CheckReadCount(k, 4 + 7 * sizeof(double) + 4);
    TObjListOf<TKPSimPoint> simPoints;
    for (int32_t i = 0; i < k; ++i) simPoints.AddNew()->StreamReader(S);
    S.ReadEnd();
    FVertices = std::move(points);
    Put_Scale(scale);
    Put_EdgeShow(std::move(flags));
    FSimPoints.reset();
    while (simPoints.Count() > 0) {
        TKPSimPoint* p = simPoints.Get(0);
        simPoints.Delete(0);
        Get_SimPoints().Add(std::unique_ptr<TKPSimPoint>(p));
    }
}

// ---------------------------------------------------------------- filling

void TKPVertices::SetFromArray(const T3VectorVector& aPoints)
{
    FVertices.clear();
    FVertices.reserve(aPoints.size());
    // Converting with the current scale means that reading through World gives the caller's points
    // back.
    for (const T3Vector& p : aPoints) FVertices.push_back(WorldToData(p, Scale()));
    FEdgeShow.reset();
}

void TKPVertices::SetFromQuad(const TQuadRec& aQ)
{
    FVertices.clear();
    for (int i = 0; i < 4; ++i) FVertices.push_back(WorldToData(aQ[i], Scale()));
    FEdgeShow.reset();
}

// Only the start point of each edge is used, so the edges must come in order around the outline,
// each ending where the next begins. P1 is stored unconverted, matching what Get_Edge returns.
void TKPVertices::SetFromEdges(const std::vector<const TKPEdgeObj*>& aEdges)
{
    FVertices.clear();
    for (const TKPEdgeObj* e : aEdges) FVertices.push_back(e->P1);
    FEdgeShow.reset();
}

void TKPVertices::SetFromVertex(int32_t aVertexIndex, const T3Vector& aCoord)
{
    // A bad index makes at() throw; the edge flags stay because the number of vertices does not
    // change.
    FVertices.at(static_cast<size_t>(aVertexIndex)) = WorldToData(aCoord, Scale());
}

void TKPVertices::Set_DefaultEdgeShow() { Put_EdgeShow(std::vector<bool>(FVertices.size(), true)); }

// Has no effect while the set has no flags; Set_DefaultEdgeShow has to create them first.
void TKPVertices::Set_EdgeShow(int32_t aIndex, bool aValue)
{
    if (FEdgeShow && aIndex >= 0 && static_cast<size_t>(aIndex) < FEdgeShow->size())
        (*FEdgeShow)[static_cast<size_t>(aIndex)] = aValue;
}

// ---------------------------------------------------------------- reading

T3Vector TKPVertices::Get_Vertex(int32_t aIndex) const
{
    if (aIndex < 0 || aIndex >= Get_NumVertices()) throw ERangeError();
    return World(aIndex);
}

void TKPVertices::Get_Vertices(T3VectorVector& aVertices) const
{
    aVertices.clear();
    aVertices.reserve(FVertices.size());
    for (int32_t i = 0; i < Get_NumVertices(); ++i) aVertices.push_back(World(i));
}

// Indexes wrap around the outline: with 4 vertices, Index 3 gives 3, 0, 1. An empty set throws
// before the modulo could divide by zero.
void TKPVertices::Get_TriIndices(int32_t Index, int32_t& i1, int32_t& i2, int32_t& i3) const
{
    const int32_t n = Get_NumVertices();
    if (n == 0) throw EZeroDivide();
    i1 = Index % n;
    i2 = (Index + 1) % n;
    i3 = (Index + 2) % n;
}

void TKPVertices::Get_QuadIndices(int32_t Index, int32_t& i1, int32_t& i2, int32_t& i3, int32_t& i4) const
{
    Get_TriIndices(Index, i1, i2, i3);
    // On a triangle the fourth corner falls back on the first: Index 0 gives 0, 1, 2, 0.
    i4 = (Index + 3) % Get_NumVertices();
}

TTriRec TKPVertices::Get_Tri(int32_t Index) const
{
    int32_t a, b, c;
    Get_TriIndices(Index, a, b, c);
    return {World(a), World(b), World(c)};
}

TQuadRec TKPVertices::Get_Quad(int32_t Index) const
{
    int32_t a, b, c, d;
    Get_QuadIndices(Index, a, b, c, d);
    return {World(a), World(b), World(c), World(d)};
}

// Returns the full vertex count, not the number of corners filled: 6 for a hexagon, of which four
// are copied. With fewer than 4 vertices the remaining corners keep their initial value.
int32_t TKPVertices::GetFirstQuad(TQuadRec& aQ) const
{
    aQ = TQuadRec{};
    for (int32_t i = 0; i < std::min(Get_NumVertices(), 4); ++i) aQ[i] = World(i);
    return Get_NumVertices();
}

TTriRec TKPVertices::Get_PickVertex(int32_t aIndex) const
{
    const int32_t n = Get_NumVertices();
    const int32_t next = aIndex + 1 >= n ? 0 : aIndex + 1;
    const int32_t prev = aIndex == 0 ? n - 1 : aIndex - 1;
    return VertexPickTri(Get_Vertex(aIndex), Get_Vertex(next), Get_Vertex(prev));
}

T3Vector TKPVertices::GetNormal() const
{
    T3Vector n;
    // One triangle starts at each vertex and wraps past the end, so every corner contributes, and
    // no single corner decides the direction.
    for (int32_t i = 0; i < Get_NumVertices(); ++i) n = Add3Vector(n, NormalTri(Get_Tri(i), false));
    return Normalize3Vector(n);
}

T3Vector TKPVertices::Get_CenterPoint() const { return WorldCenterOfPoints(FVertices, Scale()); }

T3Vector TKPVertices::Get_CenterPoint_Unscaled() const { return MeanOfPoints(FVertices); }

T3Vector TKPVertices::Get_TopPoint() const { return WorldTopOfPoints(FVertices, Scale()); }

double TKPVertices::Get_MinHeight() const
{
    // Without this an empty set would return the huge start value of the search.
    if (FVertices.empty()) return 0;
    double z = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < Get_NumVertices(); ++i) z = std::min(z, World(i).z);
    return z;
}

// The largest world x above 0, or the largest y when no vertex has a positive x. Get_Depth does
// the same with the axes exchanged.
double TKPVertices::Get_Width() const
{
    double x = 0, y = 0;
    for (int32_t i = 0; i < Get_NumVertices(); ++i) {
        x = std::max(x, World(i).x);
        y = std::max(y, World(i).y);
    }
    return x == 0 ? y : x;
}

double TKPVertices::Get_Depth() const
{
    double x = 0, y = 0;
    for (int32_t i = 0; i < Get_NumVertices(); ++i) {
        x = std::max(x, World(i).x);
        y = std::max(y, World(i).y);
    }
    return y == 0 ? x : y;
}

// Gives stored coordinates, not world ones; the last index yields the edge that closes the
// outline.
TLineRec TKPVertices::Get_Edge(int32_t aIndex) const
{
    const int32_t n = Get_NumVertices();
    const int32_t next = aIndex + 1 >= n ? 0 : aIndex + 1;
    return {FVertices.at(static_cast<size_t>(aIndex)), FVertices.at(static_cast<size_t>(next))};
}

bool TKPVertices::Get_DrawEdge(int32_t aIndex, TLineRec& aLine) const
{
    aLine = Get_Edge(aIndex);
    const std::vector<bool>& flags = EdgeShow();
    // CutWedge and Correct_Edges remove vertices but leave the flags alone. Once the counts
    // differ, flags can no longer be matched to edges, so every edge is drawn.
    if (flags.size() != FVertices.size()) return true;
    return flags[static_cast<size_t>(aIndex)];
}

// The closing edge is left out, unlike in Get_OrgEdgeLength: a 4 by 1 rectangle starting along its
// long side gives (4 + 1 + 4) / 3 = 3. Lengths are in stored coordinates.
double TKPVertices::Get_MeanEdgeLength() const
{
    const int32_t n = Get_NumVertices();
    if (n < 2) return 0;
    double sum = 0;
    for (int32_t i = 0; i + 1 < n; ++i)
        sum += Distance3Vector(FVertices[static_cast<size_t>(i)], FVertices[static_cast<size_t>(i + 1)]);
    return sum / (n - 1);
}

TMinMaxRec TKPVertices::Get_OrgEdgeLength() const
{
    TMinMaxRec r;
    for (int32_t i = 0; i < Get_NumVertices(); ++i) {
        const TLineRec e = Get_Edge(i);
        const double l = Distance3Vector(e.P1, e.P2);
        // The first edge sets both ends; otherwise the minimum would be compared with the record's
        // start value.
        if (i == 0) r = {l, l};
        r.min = std::min(r.min, l);
        r.max = std::max(r.max, l);
    }
    return r;
}

bool TKPVertices::HasVertex(const T3Vector& aPoint) const
{
    for (int32_t i = 0; i < Get_NumVertices(); ++i)
        if (Distance3Vector(World(i), aPoint) < 1e-6) return true;
    return false;
}

QString TKPVertices::VerticesToStr() const
{
    QString s;
    for (int32_t i = 0; i < Get_NumVertices(); ++i) {
        const T3Vector p = World(i);
        // Each pass feeds the text so far back in as the first argument, so the entry format
        // decides how vertices are joined.
        s = Format(ResStr(VenueStr::SVerticesEntry), {s, i + 1, p.x, p.y, p.z});
    }
    return TrimSeparators(s) + QLatin1Char(' ') + LengthUnitName(false);
}

bool TKPVertices::IsUnique() const
{
    for (size_t i = 0; i < FVertices.size(); ++i)
        for (size_t j = i + 1; j < FVertices.size(); ++j)
            if (WithinSqrDistance3Vector(FVertices[i], FVertices[j], CoincideSqr)) return false;
    return true;
}

// Compares the two diagonals, so a rectangle passes as well: 4 by 3 has two diagonals of 5.
bool TKPVertices::IsTrapezoidal() const
{
    if (Get_NumVertices() != 4) return false;
    return std::fabs(Distance3Vector(World(0), World(2)) - Distance3Vector(World(1), World(3))) < 0.01;
}

bool TKPVertices::IsRectangle() const { return Get_NumVertices() == 4 && IsQuadRectangle(Get_Quad(0), 0.01); }

// Returns 1 for the same facing, -1 for opposite facing, and 0 when not parallel or not both
// triangles. The 0.001 allows about 2.6 degrees between the normals, as cos 2.6° is roughly 0.999.
int32_t TKPVertices::IsParallelTri(const TKPVertices& aVertices) const
{
    if (Get_NumVertices() != 3 || aVertices.Get_NumVertices() != 3) return 0;
    const double d = Dot3Vector(NormalTri(Get_Tri(0), true), NormalTri(aVertices.Get_Tri(0), true));
    if (std::fabs(std::fabs(d) - 1) > 0.001) return 0;
    return d > 0 ? 1 : -1;
}

// Two matching corners make a shared edge. Stored points are compared, so the result is meaningful
// only when both sets use the same scale.
bool TKPVertices::IsNeighbourTri(double aSmallDistance, const TKPVertices& aVertices) const
{
    if (IsParallelTri(aVertices) == 0) return false;
    const double limit = aSmallDistance * aSmallDistance;
    int found = 0;
    for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l)
            if (WithinSqrDistance3Vector(FVertices[static_cast<size_t>(k)], aVertices.FVertices[static_cast<size_t>(l)],
                                         limit) &&
                ++found >= 2)
                return true;
    return false;
}

bool TKPVertices::Has_Edge(double aSmallDistance, const TLineRec& aEdge) const
{
    const double limit = aSmallDistance * aSmallDistance;
    for (int32_t i = 0; i < Get_NumVertices(); ++i) {
        const TLineRec e = Get_Edge(i);
        // Both directions are tried, because neighbouring planes may run along their common edge
        // in opposite senses.
        if ((WithinSqrDistance3Vector(e.P1, aEdge.P1, limit) && WithinSqrDistance3Vector(e.P2, aEdge.P2, limit)) ||
            (WithinSqrDistance3Vector(e.P1, aEdge.P2, limit) && WithinSqrDistance3Vector(e.P2, aEdge.P1, limit)))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- changing the stored points

void TKPVertices::ConvertUnits_Vertices(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    if (aConvertToUnits == aCurrUnits) return;
    for (T3Vector& p : FVertices) ConvertVectorUnits(aConvertToUnits, aCurrUnits, p);
    // The scale record is converted along with the points; otherwise stored points and scale would
    // be in different units.
    TKPDataScaleRec scale = Scale();
    ConvertDataScaleUnits(aConvertToUnits, aCurrUnits, scale);
    Put_Scale(scale);
}

void TKPVertices::OffsetVertices(const T3Vector& aOffset)
{
    for (T3Vector& p : FVertices) p = Add3Vector(p, aOffset);
}

void TKPVertices::Offset_Height(double aOffset)
{
    for (T3Vector& p : FVertices) p.z += aOffset;
}

void TKPVertices::Shift(const T3Vector& aOffset)
{
    const double f = Scale().ScaleFactor;
    // The offset is divided by the factor because scaling enlarges it again: with a factor of 0.5,
    // a shift of 1 moves the stored points by 2. A factor of 0 is excluded from the division.
    const T3Vector d = (f != 0 && f != 1) ? Scale3Vector(aOffset, 1.0 / f) : aOffset;
    OffsetVertices(d);
}

void TKPVertices::MirrorVertices_x()
{
    for (int32_t i = 0; i < Get_NumVertices(); ++i) {
        T3Vector p = World(i);
        p.x = -p.x;
        FVertices[static_cast<size_t>(i)] = WorldToData(p, Scale());
    }
    // Mirroring reverses the sense in which the outline turns. Reversing the order makes up for
    // it, so a horizontal plane facing up still faces up.
    SwapNormal();
}

void TKPVertices::MirrorVertices_y()
{
    for (int32_t i = 0; i < Get_NumVertices(); ++i) {
        T3Vector p = World(i);
        p.y = -p.y;
        FVertices[static_cast<size_t>(i)] = WorldToData(p, Scale());
    }
    SwapNormal();
}

void TKPVertices::ShiftRotVertices(const TKPDataScaleRec& aScale)
{
    if (!IsDataScaleActive(aScale)) return;
    for (T3Vector& p : FVertices) ShiftRotPoint(p, aScale);
}

void TKPVertices::RotShiftVertices(const TKPDataScaleRec& aScale, const T3Vector& aCenter)
{
    if (!IsDataScaleActive(aScale)) return;
    for (T3Vector& p : FVertices) RotShiftPoint(p, aCenter, aScale);
}

void TKPVertices::LocalRotVerticesXYZ(const T3Vector& aRot)
{
    if (aRot.x == 0 && aRot.y == 0 && aRot.z == 0) return;
    // The mean is taken before the loop, since the points are overwritten one by one and a later
    // mean would drift.
    const T3Vector m = MeanOfPoints(FVertices);
    const T3Vector r = Scale3Vector(aRot, WConst::DegToRad);
    for (T3Vector& p : FVertices) p = Add3Vector(RotateXYZ3Vector(Sub3Vector(p, m), r), m);
}

void TKPVertices::LocalRotVerticesZ(double aRot)
{
    const double a = ReduceAngle360(aRot, 0) * WConst::DegToRad;
    if (std::fabs(a) < 1e-100) return;
    const T3Vector m = MeanOfPoints(FVertices);
    for (T3Vector& p : FVertices) p = Add3Vector(RotateZ3Vector(Sub3Vector(p, m), a), m);
}

void TKPVertices::SwapNormal() { Reverse3VectorVector(FVertices); }

// Cuts one triangle per call, so repeated calls split n vertices into n - 2 triangles: a pentagon
// goes 5, 4, 3, empty. The last triangle clears the set, which makes the next call return false
// and ends the caller's loop.
bool TKPVertices::CutWedge(TTriRec& aTri)
{
    const int32_t n = Get_NumVertices();
    if (n < 3) return false;
    if (n == 3) {
        aTri = Get_Tri(0);
        FVertices.clear();
        return true;
    }
    // The outline's vector area tells which way its corners turn: an ear
    // must turn that way, or it would cut a triangle outside a concave outline.
    T3Vector facing;
    for (int32_t i = 0; i < n; ++i) facing = Add3Vector(facing, Cross3Vector(World(i), World((i + 1) % n)));
    // If no corner qualifies, the triangle at 0 is cut anyway, so each call still shortens the
    // outline.
    int32_t chosen = 0;
    double best = 1.0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t a, b, c;
        Get_TriIndices(i, a, b, c);
        const TTriRec t = Get_Tri(i);
        // Drops straight and inward corners. In the L shape (0,0) (2,0) (2,1) (1,1) (1,2) (0,2),
        // facing.z is 6 and the cross product at (1,1) is -1, giving -6.
        if (Dot3Vector(Cross3Vector(Sub3Vector(t.P2, t.P1), Sub3Vector(t.P3, t.P2)), facing) <= 0) continue;
        bool empty = true;
        // A triangle holding another vertex would overlap the rest of the outline, so it is no
        // ear.
        for (int32_t k = 0; k < n && empty; ++k)
            if (k != a && k != b && k != c && PointInTri(World(k), t)) empty = false;
        if (!empty) continue;
        const double q = std::fabs(0.5 - AngleAtTri(t, true));
        if (q > 0 && q < best) {
            best = q;
            chosen = i;
        }
    }
    aTri = Get_Tri(chosen);
    // The middle corner goes, leaving the cut's base as a new edge. The modulo covers the wrap:
    // chosen 3 of 4 removes vertex 0.
    FVertices.erase(FVertices.begin() + (chosen + 1) % n);
    return true;
}

// Of coinciding points the last one stays: with A and A' coinciding, A B A' C becomes B A' C.
// False means fewer than three points are left, yet the shortened list is kept even then.
bool TKPVertices::Correct_Edges()
{
    T3VectorVector kept;
    for (size_t i = 0; i < FVertices.size(); ++i) {
        bool later = false;
        for (size_t j = i + 1; j < FVertices.size() && !later; ++j)
            later = WithinSqrDistance3Vector(FVertices[i], FVertices[j], CoincideSqr);
        if (!later) kept.push_back(FVertices[i]);
    }
    FVertices = std::move(kept);
    return FVertices.size() > 2;
}

// ---------------------------------------------------------------- position undo

void TKPVertices::Get_UndoCoords(T3Vector& aCP, double& aHorizAngle) const
{
    if (FVertices.empty()) {
        aCP = {};
        aHorizAngle = 0;
        return;
    }
    aCP = MeanOfPoints(FVertices);
    const T3Vector d = Normalize3Vector(Sub3Vector(aCP, FVertices[0]));
    // The angle of the direction from the first vertex to the centre, in degrees. It depends on
    // which vertex is first, so it is comparable only while the order stays the same.
    aHorizAngle = ArcTan2Full(d.y, d.x) * WConst::RadToDeg;
}

void TKPVertices::Set_Position_Undo(const T3Vector& aCP0, double aHorizAngle0)
{
    T3Vector cp;
    double angle = 0;
    Get_UndoCoords(cp, angle);
    OffsetVertices(Sub3Vector(aCP0, cp));
    // The turn is about the mean, so it does not disturb the centre just restored. With 30 degrees
    // recorded and 75 now, the points turn by -45; tilts are not restored.
    LocalRotVerticesZ(aHorizAngle0 - angle);
}
