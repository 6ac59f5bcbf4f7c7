/*
 * Keeps a plane outline as data-space points beside a scale record. The reader fills both from a
 * versioned block, the getters map outward through the record, and SetFromQuad maps world corners
 * back in. Transforms work on the stored points directly, and the quad parameters are a second
 * description that only some of them update. Set_QuadParamsFromCorners derives those parameters
 * from the points and the current scale, so both must be in place before it runs.
 */
#include "KP_VerticesOld.h"

#include "KP_Common.h"
#include "KP_Filer.h"
#include "KP_Vertices.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Stream.h"

#include <cmath>

namespace {

constexpr int32_t VerticesOldVersion = 5;

} // namespace

TKPVerticesOld::TKPVerticesOld()
{
    InitDataScaleRec(FScale);
    InitQuadParamsRec(FQuadrangle, false);
}

void TKPVerticesOld::StreamReader(TWStreamer& S, bool aHasRotBug)
{
    S.ReadBegin(VerticesOldVersion);
    int32_t n = 0;
    S.ReadInt(n);
    if (n > MaxStoredVertices) throw EKTSystem(197);
    S.CheckReadCount(n, 3 * sizeof(double));
    T3VectorVector points(static_cast<size_t>(n));
    for (T3Vector& p : points) S.Read3Vector(p);

    // Each local starts from its member, so a block too old to hold a field leaves that field as
    // it was. Members are assigned only after ReadEnd, once nothing more can fail in the block.
    TKPDataScaleRec scale = FScale;
    if (S.InVersionWindow(2, 0)) {
        ReadDataScaleRec(S, scale);
    }
    std::vector<bool> flags = FEdgeShow;
    if (S.InVersionWindow(3, 0)) {
        int32_t m = 0;
        S.ReadInt(m);
        S.CheckReadCount(m, 1);
        flags.assign(static_cast<size_t>(m), false);
        for (size_t i = 0; i < flags.size(); ++i) {
            bool b = false;
            S.ReadBoolean(b);
            flags[i] = b;
        }
    }
    TObjListOf<TKPSimPoint> simPoints;
    const bool hasSimPoints = S.InVersionWindow(4, 0);
    if (hasSimPoints) {
        int32_t k = 0;
        S.ReadInt(k);
        // a simulation-point block holds at least its tag, six doubles, a double and a length
        S.CheckReadCount(k, 4 + 7 * sizeof(double) + 4);
        for (int32_t i = 0; i < k; ++i) simPoints.AddNew()->StreamReader(S);
    }
    TKPVenueVerticesTypes kind = FVerticesType;
    TKPVenueQuadParamsRec quad = FQuadrangle;
    if (S.InVersionWindow(5, 0)) {
        S.ReadEnum(kind, 2);
        ReadQuadParamsRec(S, quad);
    }
    S.ReadEnd();

    // More than four points cannot be a quadrangle, so the stored type is overruled. This also
    // keeps the corner recomputation below from running on them.
    if (points.size() > 4) kind = vvt_Polygon;
    FVertices = std::move(points);
    FScale = scale;
    FEdgeShow = std::move(flags);
    if (hasSimPoints) {
        FSimPoints.Clear();
        // Get hands out the raw pointer, Delete takes the entry out of the local list, and the
        // unique_ptr passes ownership on. Taking index 0 each time keeps the order.
        while (simPoints.Count() > 0) {
            TKPSimPoint* p = simPoints.Get(0);
            simPoints.Delete(0);
            FSimPoints.Add(std::unique_ptr<TKPSimPoint>(p));
        }
    }
    FVerticesType = kind;
    FQuadrangle = quad;
    if (aHasRotBug && FVerticesType == vvt_Quadrangle) Set_QuadParamsFromCorners();
}

T3Vector TKPVerticesOld::Get_Vertex(int32_t aIndex) const
{
    if (aIndex < 0 || aIndex >= Get_NumVertices()) throw ERangeError();
    return DataToWorld(FVertices[static_cast<size_t>(aIndex)], FScale);
}

T3Vector TKPVerticesOld::Get_CenterPoint() const { return WorldCenterOfPoints(FVertices, FScale); }

T3Vector TKPVerticesOld::Get_CenterPoint_Unscaled() const { return MeanOfPoints(FVertices); }

T3Vector TKPVerticesOld::Get_TopPoint() const { return WorldTopOfPoints(FVertices, FScale); }

void TKPVerticesOld::Clear()
{
    FVertices.clear();
    FEdgeShow.clear();
    FSimPoints.Clear();
}

void TKPVerticesOld::SetFromQuad(const TQuadRec& aQ)
{
    FVertices.clear();
    for (int i = 0; i < 4; ++i) FVertices.push_back(WorldToData(aQ[i], FScale));
    FEdgeShow.clear();
}

void TKPVerticesOld::ConvertUnits_Vertices(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    if (aConvertToUnits == aCurrUnits) return;
    for (T3Vector& p : FVertices) ConvertVectorUnits(aConvertToUnits, aCurrUnits, p);
    ConvertDataScaleUnits(aConvertToUnits, aCurrUnits, FScale);
    ConvertVectorUnits(aConvertToUnits, aCurrUnits, FQuadrangle.Pos);
    // Rot is an angle and stays out of the length conversion.
    for (double* x : {&FQuadrangle.W1, &FQuadrangle.W2, &FQuadrangle.D, &FQuadrangle.dH})
        ConvertLengthUnits(aConvertToUnits, aCurrUnits, *x);
}

void TKPVerticesOld::Shift(const T3Vector& aOffset)
{
    const double f = FScale.ScaleFactor;
    // Data lengths are multiplied by the factor on their way to the world, so with a factor of 2
    // an offset of 10 adds 5 here. A factor of 0 must not reach the division.
    const T3Vector d = (f != 0 && f != 1) ? Scale3Vector(aOffset, 1.0 / f) : aOffset;
    for (T3Vector& p : FVertices) p = Add3Vector(p, d);
}

void TKPVerticesOld::LocalRotVerticesZ(double aRot)
{
    const double a = ReduceAngle360(aRot, 0) * WConst::DegToRad;
    if (std::fabs(a) < 1e-100) return;
    // The mean is taken once before the loop, since the loop moves the points it is made from.
    const T3Vector m = MeanOfPoints(FVertices);
    for (T3Vector& p : FVertices) p = Add3Vector(RotateZ3Vector(Sub3Vector(p, m), a), m);
    FQuadrangle.Rot = ReduceAngle360(FQuadrangle.Rot + aRot, 0);
}

void TKPVerticesOld::Offset_Height(double aOffset)
{
    for (T3Vector& p : FVertices) p.z += aOffset;
}

void TKPVerticesOld::Set_QuadParamsFromCorners()
{
    if (Get_NumVertices() < 4) return;
    TQuadRec q;
    for (int i = 0; i < 4; ++i) q[i] = Get_Vertex(i);
    // For corners (0,0,0), (10,0,0), (8,5,1), (2,5,1) the midpoints are (5,0,0) and (5,5,1). That
    // gives W1 = 10, W2 = 6, dH = 1, Rot = 90 and D = 5.10, the sloping length and not the
    // horizontal one.
    const T3Vector a = Mid3Vector(q.P1, q.P2);
    const T3Vector b = Mid3Vector(q.P3, q.P4);
    TKPVenueQuadParamsRec r = FQuadrangle;
    r.W1 = Length3Vector(Sub3Vector(q.P2, q.P1));
    r.W2 = Length3Vector(Sub3Vector(q.P4, q.P3));
    const T3Vector ab = Sub3Vector(b, a);
    r.D = Length3Vector(ab);
    r.dH = b.z - a.z;
    const T3Vector dir = r.D > 0 ? Scale3Vector(ab, 1.0 / r.D) : ab;
    r.Rot = ArcTan2Full(dir.y, dir.x) * WConst::RadToDeg;
    // an anchor type of no known kind counts as the first corner
    const TKPVenueAnchorTypes anchor = r.Pos_AnchorType <= vat_PG ? r.Pos_AnchorType : vat_P1;
    r.Pos = QuadAnchorPoint(q, anchor);
    // The corners came through Get_Vertex in world coordinates, so the result has to be mapped
    // back with the same scale.
    FQuadrangle = QuadParamsToData(r, FScale);
}
