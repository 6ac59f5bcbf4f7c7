#pragma once

// 3D geometry: coordinate systems, rotation matrices, vector arithmetic,
// lines and planes, triangles and quadrangles.
//
// Angles are radians unless a degrees flag says otherwise. Spherical
// coordinates are (r, theta from +z, phi from +x toward +y); cylindrical
// coordinates are (Axial, Radial, Angular) about the x axis, Angular from +y
// toward +z. The small operations are inline and allocation-free: they run in
// the inner loops of the prediction and of the venue meshes.

#include "W_Math0.h"
#include "W_Utils.h"

#include <QPoint>
#include <algorithm>
#include <cmath>

namespace WConst {
constexpr double RadToDeg = 57.29577951308232; ///< 180 / pi
constexpr double DegToRad = Pi / 180.0;
} // namespace WConst

/// Sine and cosine of an angle in degrees.
inline void SinCosDeg(double aDeg, double& s, double& c)
{
    const double a = aDeg * WConst::DegToRad;
    s = std::sin(a);
    c = std::cos(a);
}

// ================================================================ vectors

inline T2Vector PointTo2Vector(QPoint p) { return {double(p.x()), double(p.y())}; }
inline T2Vector Add2Vector(const T2Vector& a, const T2Vector& b) { return {a.x + b.x, a.y + b.y}; }
inline T2Vector Sub2Vector(const T2Vector& a, const T2Vector& b) { return {a.x - b.x, a.y - b.y}; }
inline T2Vector Scale2Vector(const T2Vector& a, double f) { return {a.x * f, a.y * f}; }
/// (x, -y).
inline T2Vector MirrorY2Vector(const T2Vector& a) { return {a.x, -a.y}; }
inline double Length2Vector(const T2Vector& a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline double Distance2Vector(const T2Vector& a, const T2Vector& b) { return Length2Vector(Sub2Vector(a, b)); }

inline T3Vector Add3Vector(const T3Vector& a, const T3Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline T3Vector Add3Vector3(const T3Vector& a, const T3Vector& b, const T3Vector& c)
{
    return {a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z};
}
/// a - b.
inline T3Vector Sub3Vector(const T3Vector& a, const T3Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline T3Vector Scale3Vector(const T3Vector& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
/// a / d; d = 0 raises EZeroDivide.
inline T3Vector Div3Vector(const T3Vector& a, double d)
{
    if (d == 0) [[unlikely]] RaiseZeroDivide();
    return {a.x / d, a.y / d, a.z / d};
}
inline T3Vector Negate3Vector(const T3Vector& a) { return {-a.x, -a.y, -a.z}; }
/// Negates in place.
inline void Invert3Vector(T3Vector& a)
{
    a.x = -a.x;
    a.y = -a.y;
    a.z = -a.z;
}
/// (a + b) / 2.
inline T3Vector Mid3Vector(const T3Vector& a, const T3Vector& b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5};
}
/// p + t (q - p).
inline T3Vector Lerp3Vector(const T3Vector& p, const T3Vector& q, double t)
{
    return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
}
/// p + t d.
inline T3Vector AddScaled3Vector(const T3Vector& p, double t, const T3Vector& d)
{
    return {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
}
inline double Dot3Vector(const T3Vector& a, const T3Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline T3Vector Cross3Vector(const T3Vector& a, const T3Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// (a x b) . c.
inline double TripleProduct(const T3Vector& a, const T3Vector& b, const T3Vector& c)
{
    return Dot3Vector(Cross3Vector(a, b), c);
}
inline double Length3Vector(const T3Vector& a) { return std::sqrt(Dot3Vector(a, a)); }
inline double Distance3Vector(const T3Vector& a, const T3Vector& b) { return Length3Vector(Sub3Vector(a, b)); }
/// |p - q|^2 <= limit.
inline bool WithinSqrDistance3Vector(const T3Vector& p, const T3Vector& q, double limit)
{
    const T3Vector d = Sub3Vector(p, q);
    return Dot3Vector(d, d) <= limit;
}
/// v / |v|; a vector of length 1e-30 or less is returned unchanged.
inline T3Vector Normalize3Vector(const T3Vector& v)
{
    const double l = Length3Vector(v);
    if (!(l > WConst::Tiny)) return v;
    const double f = 1.0 / l;
    return {v.x * f, v.y * f, v.z * f};
}
/// Mean of the first n elements; the null vector when n <= 0 or the array
/// holds fewer than n elements.
T3Vector Centroid3VectorVector(int32_t n, const T3VectorVector& a);
/// Reverses the array in place.
inline void Reverse3VectorVector(T3VectorVector& a) { std::reverse(a.begin(), a.end()); }

// ================================================================ coordinate systems

/// (x, y, z) -> (r, theta, phi); angles in degrees when aIsDegree.
inline T3Vector CartesianToSpherical(const T3Vector& v, bool aIsDegree = false)
{
    const double rho2 = v.x * v.x + v.y * v.y;
    T3Vector s;
    s.r = std::sqrt(rho2 + v.z * v.z);
    if (rho2 > WConst::Tiny) {
        s.phi = ArcTan2Full(v.y, v.x);
        s.theta = WConst::PiHalf - ArcTanElevation(v.z, std::sqrt(rho2));
    } else {
        s.phi = 0;
        s.theta = v.z >= 0 ? 0.0 : WConst::Pi;
    }
    if (aIsDegree) {
        s.theta *= WConst::RadToDeg;
        s.phi *= WConst::RadToDeg;
    }
    return s;
}

/// (r, theta, phi) -> (x, y, z); angles in degrees when aIsDegree.
inline T3Vector SphericalToCartesian(const T3Vector& v, bool aIsDegree = false)
{
    const double f = aIsDegree ? WConst::DegToRad : 1.0;
    const double th = v.theta * f, ph = v.phi * f;
    const double st = std::sin(th);
    return {v.r * st * std::cos(ph), v.r * st * std::sin(ph), v.r * std::cos(th)};
}

/// (x, y, z) -> (Axial, Radial, Angular) about the x axis.
inline T3Vector CartesianToCylindrical(const T3Vector& v, bool aIsDegree = false)
{
    T3Vector c;
    c.Axial = v.x;
    c.Radial = HypotZahl(v.y, v.z);
    c.Angular = ArcTan2Full(v.z, v.y);
    if (aIsDegree) c.Angular *= WConst::RadToDeg;
    return c;
}

/// (Axial, Radial, Angular) about the x axis -> (x, y, z).
inline T3Vector CylindricalToCartesian(const T3Vector& v, bool aIsDegree = false)
{
    const double a = aIsDegree ? v.Angular * WConst::DegToRad : v.Angular;
    return {v.Axial, v.Radial * std::cos(a), v.Radial * std::sin(a)};
}

/// About the polar (z) axis: Axial = r cos theta, Radial = r sin theta,
/// Angular = phi (copied, in the unit it came in).
inline T3Vector SphericalToCylindrical(const T3Vector& v, bool aIsDegree = false)
{
    const double th = aIsDegree ? v.theta * WConst::DegToRad : v.theta;
    T3Vector c;
    c.Axial = v.r * std::cos(th);
    c.Radial = v.r * std::sin(th);
    c.Angular = v.phi;
    return c;
}

/// About the polar (z) axis: r = hypot(Axial, Radial), theta = arctan(Radial
/// / |Axial|) in 0 .. pi/2 (points with negative Axial fold onto it), phi =
/// Angular (copied).
inline T3Vector CylindricalToSpherical(const T3Vector& v, bool aIsDegree = false)
{
    T3Vector s;
    s.r = HypotZahl(v.Axial, v.Radial);
    s.theta = ArcTanElevation(v.Radial, v.Axial);
    if (aIsDegree) s.theta *= WConst::RadToDeg;
    s.phi = v.Angular;
    return s;
}

/// The matching conversion; equal systems, and values outside the
/// enumeration, copy the point.
void ConvertCoordSystem(T3Vector& aResult, TCoordSystemTypes aFrom, TCoordSystemTypes aTo, const T3Vector& v,
                        bool aIsDegree);

/// The angle components of a point of the system from degrees to radians
/// (Cartesian: copy); a system outside the enumeration leaves aResult untouched.
void CoordAnglesToRadians(const T3Vector& v, TCoordSystemTypes aSystem, T3Vector& aResult);

/// Three angles in degrees to radians.
inline T3Vector AnglesToRadians(const T3Vector& v) { return Scale3Vector(v, WConst::DegToRad); }

// ================================================================ matrices and rotations

/// A 2 x 2 matrix held as four doubles: v1 = a11, v2 = a12, v3 = a21, v4 = a22.
using T2Matrix = TQuadZahl;

inline T3Matrix RotMatrixX(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    T3Matrix m;
    m.a11 = 1;
    m.a22 = c, m.a23 = -s;
    m.a32 = s, m.a33 = c;
    return m;
}
inline T3Matrix RotMatrixY(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    T3Matrix m;
    m.a11 = c, m.a13 = s;
    m.a22 = 1;
    m.a31 = -s, m.a33 = c;
    return m;
}
inline T3Matrix RotMatrixZ(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    T3Matrix m;
    m.a11 = c, m.a12 = -s;
    m.a21 = s, m.a22 = c;
    m.a33 = 1;
    return m;
}
inline T2Matrix RotMatrix2(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {c, -s, s, c};
}

/// A . B.
T3Matrix MulMatrix3(const T3Matrix& A, const T3Matrix& B);
/// A . (B . C).
inline T3Matrix MulMatrix3Triple(const T3Matrix& A, const T3Matrix& B, const T3Matrix& C)
{
    return MulMatrix3(A, MulMatrix3(B, C));
}
T3Matrix TransposeMatrix3(const T3Matrix& A);
/// The matrix with the three vectors as columns.
T3Matrix MatrixFromColumns(const T3Vector& c1, const T3Vector& c2, const T3Vector& c3);
/// The matrix whose row i is f . unit(v_i) (a row of length 1e-30 or less is
/// only multiplied by f).
T3Matrix MakeMatrixNormRows(double f, const T3Vector& v1, const T3Vector& v2, const T3Vector& v3);
inline T3Matrix MakeMatrixNormRows(double f, const TTriRec& t) { return MakeMatrixNormRows(f, t.P1, t.P2, t.P3); }

/// M . p.
inline T3Vector MulMatrix3Vector(const T3Matrix& M, const T3Vector& p)
{
    return {M.a11 * p.x + M.a12 * p.y + M.a13 * p.z,
            M.a21 * p.x + M.a22 * p.y + M.a23 * p.z,
            M.a31 * p.x + M.a32 * p.y + M.a33 * p.z};
}
inline T3Vector MulMatrix3Point(const T3Matrix& M, const T3Vector& p) { return MulMatrix3Vector(M, p); }
/// M . p + offset.
inline T3Vector RotateMove3Vector(const T3Matrix& M, const T3Vector& p, const T3Vector& offset)
{
    return Add3Vector(MulMatrix3Vector(M, p), offset);
}
/// M . (p + offset).
inline T3Vector MoveRotate3Vector(const T3Matrix& M, const T3Vector& p, const T3Vector& offset)
{
    return MulMatrix3Vector(M, Add3Vector(p, offset));
}
inline T2Vector Rotate2Vector(const T2Matrix& M, const T2Vector& p)
{
    return {M.v1 * p.x + M.v2 * p.y, M.v3 * p.x + M.v4 * p.y};
}

/// Rx(a) . p; an angle of exactly 0 copies p.
inline T3Vector RotateX3Vector(const T3Vector& p, double a)
{
    if (a == 0) return p;
    const double c = std::cos(a), s = std::sin(a);
    return {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
}
/// Ry(a) . p; an angle of exactly 0 copies p.
inline T3Vector RotateY3Vector(const T3Vector& p, double a)
{
    if (a == 0) return p;
    const double c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
}
/// Rz(a) . p; an angle of exactly 0 copies p.
inline T3Vector RotateZ3Vector(const T3Vector& p, double a)
{
    if (a == 0) return p;
    const double c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}

/// The product of the three axis rotations by angles (x, y, z) in the order
/// the enumerator names (the rightmost acts first), applied to p; all three
/// angles 0 copy p; an order outside the enumeration gives the null vector.
T3Vector RotateOrdered3Vector(const T3Vector& p, const T3Vector& angles, TOrderAxisRotTypes order);
/// Rx(ax) . Ry(ay) . Rz(az) . p.
inline T3Vector RotateXYZ3Vector(const T3Vector& p, const T3Vector& angles)
{
    return RotateX3Vector(RotateY3Vector(RotateZ3Vector(p, angles.z), angles.y), angles.x);
}
/// Rz(az) . Ry(ay) . Rx(ax) . p.
inline T3Vector RotateZYX3Vector(const T3Vector& p, const T3Vector& angles)
{
    return RotateZ3Vector(RotateY3Vector(RotateX3Vector(p, angles.x), angles.y), angles.z);
}

/// (x, -z, y).
inline T3Vector Rotate90X3Vector(const T3Vector& p) { return {p.x, -p.z, p.y}; }
/// (z, y, -x).
inline T3Vector Rotate90Y3Vector(const T3Vector& p) { return {p.z, p.y, -p.x}; }
inline T3Vector TurnXZ3Vector(const T3Vector& p) { return Rotate90Y3Vector(p); }

/// a cos t + b sin t + c (1 - cos t).
inline T3Vector RotateByTerms(double t, const T3Vector& a, const T3Vector& b, const T3Vector& c)
{
    const double co = std::cos(t), si = std::sin(t), k = 1 - co;
    return {a.x * co + b.x * si + c.x * k, a.y * co + b.y * si + c.y * k, a.z * co + b.z * si + c.z * k};
}
/// Right-handed rotation of p by the angle about the axis (Rodrigues).
inline T3Vector RotateAboutAxis(const T3Vector& p, double angle, const T3Vector& axis)
{
    const T3Vector n = Normalize3Vector(axis);
    return RotateByTerms(angle, p, Cross3Vector(n, p), Scale3Vector(n, Dot3Vector(n, p)));
}
/// The terms of RotateByTerms that turn the edge P1P2, scaled to x, about the
/// triangle's (unnormalised) normal.
void TriRotationTerms(const TTriRec& t, double x, T3Vector& a, T3Vector& b, T3Vector& c);

// ================================================================ lines, planes and rays

/// Line p + t d against the plane through q with normal m. Returns d . m;
/// when |d . m| <= 1e-12 the result is 0 and x is untouched.
inline double IntersectLinePlane(const T3Vector& p, const T3Vector& d, const T3Vector& q, const T3Vector& m,
                                 T3Vector& x)
{
    const double dm = Dot3Vector(d, m);
    if (std::fabs(dm) <= 1e-12) return 0;
    const double t = -Dot3Vector(m, Sub3Vector(p, q)) / dm;
    x = AddScaled3Vector(p, t, d);
    return dm;
}

/// Segment a..b against the plane through q with normal m: stores the
/// crossing of the segment's line in x and answers whether it lies between a
/// and b. A segment parallel to the plane (|m . u| <= 1e-100), or a crossing
/// beyond the range of doubles, gives false and leaves x untouched.
inline bool IntersectSegmentPlane(const T3Vector& a, const T3Vector& b, const T3Vector& q, const T3Vector& m,
                                  T3Vector& x)
{
    const T3Vector u = Sub3Vector(b, a);
    const double mu = Dot3Vector(m, u);
    if (!(std::fabs(mu) > 1e-100)) return false;
    const double t = Dot3Vector(m, Sub3Vector(q, a)) / mu;
    if (!std::isfinite(t)) [[unlikely]] return false;
    x = AddScaled3Vector(a, t, u);
    return t >= 0 && t <= 1;
}

/// Distance from p to its foot on the line through a and b, stored in dist
/// also when the foot lies outside the segment; answers whether it lies on the
/// segment. A segment of length 0 (or one so short that the foot is beyond the
/// range of doubles) gives false and leaves dist untouched.
inline bool PointToSegmentDistance(const T3Vector& a, const T3Vector& b, const T3Vector& p, double& dist)
{
    const T3Vector u = Sub3Vector(b, a);
    const double uu = Dot3Vector(u, u);
    if (!(uu > 0)) return false;
    const double t = Dot3Vector(Sub3Vector(p, a), u) / uu;
    if (!std::isfinite(t)) [[unlikely]] return false;
    dist = Distance3Vector(p, AddScaled3Vector(a, t, u));
    return t >= 0 && t <= 1;
}

/// Start P and end P + t N of the ray.
inline void RayEndPoints(const TRayRec& r, T3Vector& P1, T3Vector& P2)
{
    P1 = r.P;
    P2 = AddScaled3Vector(r.P, r.t, r.N);
}
/// (point - P) . N > 0.
inline bool IsInFrontOfRay(const T3Vector& p, const TRayRec& r) { return Dot3Vector(Sub3Vector(p, r.P), r.N) > 0; }

// ================================================================ triangles

inline T3Vector CenterTri(const TTriRec& t)
{
    return {(t.P1.x + t.P2.x + t.P3.x) / 3.0, (t.P1.y + t.P2.y + t.P3.y) / 3.0, (t.P1.z + t.P2.z + t.P3.z) / 3.0};
}
/// (P2 - P1) x (P3 - P1), normalised when asked.
inline T3Vector NormalTri(const TTriRec& t, bool aNormalize)
{
    const T3Vector n = Cross3Vector(Sub3Vector(t.P2, t.P1), Sub3Vector(t.P3, t.P1));
    return aNormalize ? Normalize3Vector(n) : n;
}
/// 1/2 |(P1 - P2) x (P3 - P2)|.
inline double AreaTri(const TTriRec& t)
{
    return 0.5 * Length3Vector(Cross3Vector(Sub3Vector(t.P1, t.P2), Sub3Vector(t.P3, t.P2)));
}
inline double MeanEdgeTri(const TTriRec& t)
{
    return (Distance3Vector(t.P1, t.P2) + Distance3Vector(t.P2, t.P3) + Distance3Vector(t.P3, t.P1)) / 3.0;
}
/// The angle at P2 between the edges to P1 and P3, or its cosine when asked.
inline double AngleAtTri(const TTriRec& t, bool aAsCosine)
{
    const double c = Dot3Vector(Normalize3Vector(Sub3Vector(t.P1, t.P2)), Normalize3Vector(Sub3Vector(t.P3, t.P2)));
    return aAsCosine ? c : ArcCosSafe(c);
}
/// Exchanges P1 and P2.
inline void FlipTri(TTriRec& t) { std::swap(t.P1, t.P2); }
inline void ScaleTri(TTriRec& t, double f)
{
    t.P1 = Scale3Vector(t.P1, f);
    t.P2 = Scale3Vector(t.P2, f);
    t.P3 = Scale3Vector(t.P3, f);
}
inline void MoveTri(TTriRec& t, const T3Vector& d)
{
    t.P1 = Add3Vector(t.P1, d);
    t.P2 = Add3Vector(t.P2, d);
    t.P3 = Add3Vector(t.P3, d);
}
inline void MoveTriBack(TTriRec& t, const T3Vector& d)
{
    t.P1 = Sub3Vector(t.P1, d);
    t.P2 = Sub3Vector(t.P2, d);
    t.P3 = Sub3Vector(t.P3, d);
}
/// Each point p := M . (p + offset).
inline void MoveRotateTri(const T3Vector& offset, const T3Matrix& M, TTriRec& t)
{
    t.P1 = MoveRotate3Vector(M, t.P1, offset);
    t.P2 = MoveRotate3Vector(M, t.P2, offset);
    t.P3 = MoveRotate3Vector(M, t.P3, offset);
}
inline void Rotate90XTri(TTriRec& t)
{
    t.P1 = Rotate90X3Vector(t.P1);
    t.P2 = Rotate90X3Vector(t.P2);
    t.P3 = Rotate90X3Vector(t.P3);
}
/// Columns: the edge direction unit(P2 - P1), the in-plane perpendicular
/// toward P3 and the unit normal.
T3Matrix BasisFromTri(const TTriRec& t);
/// The longest of |P1P2|, |P1P3|, |P2P3| in aLength and its code 12, 13 or
/// 23; on ties 12 before 13 before 23.
inline int32_t LongestEdgeTri(const TTriRec& t, double& aLength)
{
    const double l12 = Distance3Vector(t.P1, t.P2);
    const double l13 = Distance3Vector(t.P1, t.P3);
    const double l23 = Distance3Vector(t.P2, t.P3);
    int32_t code = 12;
    aLength = l12;
    if (l13 > aLength) { aLength = l13; code = 13; }
    if (l23 > aLength) { aLength = l23; code = 23; }
    return code;
}
/// Splits at the midpoint of the coded edge (12, 13 or 23), keeping the
/// corner order; other codes change nothing.
void SplitTriAtEdge(int32_t aCode, const TTriRec& t, TTriRec& t1, TTriRec& t2);
/// Area coordinates (u, v, w) of p, u and v unsigned, w = 1 - u - v; the
/// null vector for a triangle of vanishing area.
inline T3Vector BarycentricTri(const T3Vector& p, const TTriRec& t)
{
    const double a2 = 2 * AreaTri(t);
    if (!(a2 > 2 * WConst::Tiny)) return {};
    const double u = Length3Vector(Cross3Vector(Sub3Vector(t.P2, p), Sub3Vector(t.P3, p))) / a2;
    const double v = Length3Vector(Cross3Vector(Sub3Vector(t.P3, p), Sub3Vector(t.P1, p))) / a2;
    return {u, v, 1 - u - v};
}
/// Whether p lies on the same side of the edge b..c as the corner a (points
/// on the edge, and degenerate cases, count as the same side).
inline bool SameSideOfEdge(const T3Vector& p, const T3Vector& a, const T3Vector& b, const T3Vector& c)
{
    const T3Vector u = Sub3Vector(c, b), w = Sub3Vector(p, b), v = Sub3Vector(a, b);
    if (Length3Vector(w) < 1e-100 || Length3Vector(v) < 1e-100) return true;
    const T3Vector d = Cross3Vector(u, w), e = Cross3Vector(u, v);
    if (Length3Vector(d) < 1e-100 || Length3Vector(e) < 1e-100) return true;
    return Dot3Vector(d, e) > -1e-6;
}
/// Whether p lies inside the triangle or on its border.
inline bool PointInTri(const T3Vector& p, const TTriRec& t)
{
    return SameSideOfEdge(p, t.P1, t.P2, t.P3) && SameSideOfEdge(p, t.P2, t.P1, t.P3) &&
           SameSideOfEdge(p, t.P3, t.P1, t.P2);
}
/// Turns P3 by b degrees about P1P2, P2 by c degrees about P1P3 and both by a
/// degrees about the normal (all about P1), then moves the triangle by d
/// along its original unit normal.
void TransformTri(double a, double b, double c, double d, TTriRec& t);

// ================================================================ quadrangles

inline T3Vector CenterQuad(const TQuadRec& q)
{
    return {(q.P1.x + q.P2.x + q.P3.x + q.P4.x) * 0.25, (q.P1.y + q.P2.y + q.P3.y + q.P4.y) * 0.25,
            (q.P1.z + q.P2.z + q.P3.z + q.P4.z) * 0.25};
}
/// (A - P1) x (B - P1) with A = P2 (P3 when P2 coincides with P1 within
/// 1e-9) and B = P4 (P3 when P4 coincides with P1); normalised when asked.
inline T3Vector NormalQuad(const TQuadRec& q, bool aNormalize)
{
    const T3Vector& A = Distance3Vector(q.P2, q.P1) <= 1e-9 ? q.P3 : q.P2;
    const T3Vector& B = Distance3Vector(q.P4, q.P1) <= 1e-9 ? q.P3 : q.P4;
    const T3Vector n = Cross3Vector(Sub3Vector(A, q.P1), Sub3Vector(B, q.P1));
    return aNormalize ? Normalize3Vector(n) : n;
}
/// The area from the two diagonals, measured against the quad's own unit
/// normal: a convex planar quad gives its area whatever the corner order.
inline double AreaQuad(const TQuadRec& q)
{
    return 0.5 * Dot3Vector(NormalQuad(q, true), Cross3Vector(Sub3Vector(q.P3, q.P1), Sub3Vector(q.P4, q.P2)));
}
/// (P1, P2, P3) and (P3, P4, P1).
inline void SplitQuadToTris(const TQuadRec& q, TTriRec& t1, TTriRec& t2)
{
    t1 = {q.P1, q.P2, q.P3};
    t2 = {q.P3, q.P4, q.P1};
}
inline void MoveQuad(TQuadRec& q, const T3Vector& d)
{
    for (int i = 0; i < 4; ++i) q[i] = Add3Vector(q[i], d);
}
inline void MoveQuadBack(TQuadRec& q, const T3Vector& d)
{
    for (int i = 0; i < 4; ++i) q[i] = Sub3Vector(q[i], d);
}
/// True when the diagonals and both pairs of opposite sides each agree in
/// length within the tolerance.
inline bool IsQuadRectangle(const TQuadRec& q, double aTol)
{
    return std::fabs(Distance3Vector(q.P1, q.P3) - Distance3Vector(q.P2, q.P4)) < aTol &&
           std::fabs(Distance3Vector(q.P1, q.P2) - Distance3Vector(q.P3, q.P4)) < aTol &&
           std::fabs(Distance3Vector(q.P2, q.P3) - Distance3Vector(q.P4, q.P1)) < aTol;
}
