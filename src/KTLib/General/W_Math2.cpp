#include "W_Math2.h"

T3Vector Centroid3VectorVector(int32_t n, const T3VectorVector& a)
{
    if (n <= 0 || a.size() < static_cast<size_t>(n)) return {};
    T3Vector s;
    for (int32_t i = 0; i < n; ++i) s = Add3Vector(s, a[static_cast<size_t>(i)]);
    return Scale3Vector(s, 1.0 / n);
}

void ConvertCoordSystem(T3Vector& aResult, TCoordSystemTypes aFrom, TCoordSystemTypes aTo, const T3Vector& v,
                        bool aIsDegree)
{
    switch (aFrom) {
    case gcs_Cartesian:
        if (aTo == gcs_Spherical) { aResult = CartesianToSpherical(v, aIsDegree); return; }
        if (aTo == gcs_Cylindrical) { aResult = CartesianToCylindrical(v, aIsDegree); return; }
        break;
    case gcs_Spherical:
        if (aTo == gcs_Cartesian) { aResult = SphericalToCartesian(v, aIsDegree); return; }
        if (aTo == gcs_Cylindrical) { aResult = SphericalToCylindrical(v, aIsDegree); return; }
        break;
    case gcs_Cylindrical:
        if (aTo == gcs_Cartesian) { aResult = CylindricalToCartesian(v, aIsDegree); return; }
        if (aTo == gcs_Spherical) { aResult = CylindricalToSpherical(v, aIsDegree); return; }
        break;
    default:
        break;
    }
    aResult = v;
}

void CoordAnglesToRadians(const T3Vector& v, TCoordSystemTypes aSystem, T3Vector& aResult)
{
    switch (aSystem) {
    case gcs_Cartesian:
        aResult = v;
        break;
    case gcs_Spherical:
        aResult = {v.r, v.theta * WConst::DegToRad, v.phi * WConst::DegToRad};
        break;
    case gcs_Cylindrical:
        aResult = {v.Axial, v.Radial, v.Angular * WConst::DegToRad};
        break;
    default:
        break;
    }
}

T3Matrix MulMatrix3(const T3Matrix& A, const T3Matrix& B)
{
    T3Matrix C;
    C.a11 = A.a11 * B.a11 + A.a12 * B.a21 + A.a13 * B.a31;
    C.a12 = A.a11 * B.a12 + A.a12 * B.a22 + A.a13 * B.a32;
    C.a13 = A.a11 * B.a13 + A.a12 * B.a23 + A.a13 * B.a33;
    C.a21 = A.a21 * B.a11 + A.a22 * B.a21 + A.a23 * B.a31;
    C.a22 = A.a21 * B.a12 + A.a22 * B.a22 + A.a23 * B.a32;
    C.a23 = A.a21 * B.a13 + A.a22 * B.a23 + A.a23 * B.a33;
    C.a31 = A.a31 * B.a11 + A.a32 * B.a21 + A.a33 * B.a31;
    C.a32 = A.a31 * B.a12 + A.a32 * B.a22 + A.a33 * B.a32;
    C.a33 = A.a31 * B.a13 + A.a32 * B.a23 + A.a33 * B.a33;
    return C;
}

T3Matrix TransposeMatrix3(const T3Matrix& A)
{
    T3Matrix T;
    T.a11 = A.a11, T.a12 = A.a21, T.a13 = A.a31;
    T.a21 = A.a12, T.a22 = A.a22, T.a23 = A.a32;
    T.a31 = A.a13, T.a32 = A.a23, T.a33 = A.a33;
    return T;
}

T3Matrix MatrixFromColumns(const T3Vector& c1, const T3Vector& c2, const T3Vector& c3)
{
    T3Matrix M;
    M.a11 = c1.x, M.a12 = c2.x, M.a13 = c3.x;
    M.a21 = c1.y, M.a22 = c2.y, M.a23 = c3.y;
    M.a31 = c1.z, M.a32 = c2.z, M.a33 = c3.z;
    return M;
}

T3Matrix MakeMatrixNormRows(double f, const T3Vector& v1, const T3Vector& v2, const T3Vector& v3)
{
    const T3Vector r1 = Scale3Vector(Normalize3Vector(v1), f);
    const T3Vector r2 = Scale3Vector(Normalize3Vector(v2), f);
    const T3Vector r3 = Scale3Vector(Normalize3Vector(v3), f);
    T3Matrix M;
    M.a11 = r1.x, M.a12 = r1.y, M.a13 = r1.z;
    M.a21 = r2.x, M.a22 = r2.y, M.a23 = r2.z;
    M.a31 = r3.x, M.a32 = r3.y, M.a33 = r3.z;
    return M;
}

T3Vector RotateOrdered3Vector(const T3Vector& p, const T3Vector& angles, TOrderAxisRotTypes order)
{
    if (angles.x == 0 && angles.y == 0 && angles.z == 0) return p;
    // the rightmost rotation of the named product acts first
    switch (order) {
    case oar_zyx: return RotateZ3Vector(RotateY3Vector(RotateX3Vector(p, angles.x), angles.y), angles.z);
    case oar_yxz: return RotateY3Vector(RotateX3Vector(RotateZ3Vector(p, angles.z), angles.x), angles.y);
    case oar_xyz: return RotateX3Vector(RotateY3Vector(RotateZ3Vector(p, angles.z), angles.y), angles.x);
    case oar_zxy: return RotateZ3Vector(RotateX3Vector(RotateY3Vector(p, angles.y), angles.x), angles.z);
    case oar_yzx: return RotateY3Vector(RotateZ3Vector(RotateX3Vector(p, angles.x), angles.z), angles.y);
    case oar_xzy: return RotateX3Vector(RotateZ3Vector(RotateY3Vector(p, angles.y), angles.z), angles.x);
    default: return {};
    }
}

void TriRotationTerms(const TTriRec& t, double x, T3Vector& a, T3Vector& b, T3Vector& c)
{
    const T3Vector e = Normalize3Vector(Sub3Vector(t.P2, t.P1));
    const T3Vector f = Normalize3Vector(Sub3Vector(t.P3, t.P1));
    const T3Vector n = Cross3Vector(e, f);
    a = Scale3Vector(e, x);
    b = Cross3Vector(n, a);
    c = Scale3Vector(n, Dot3Vector(n, a));
}

T3Matrix BasisFromTri(const TTriRec& t)
{
    const T3Vector a = Normalize3Vector(Sub3Vector(t.P2, t.P1));
    const T3Vector b = Normalize3Vector(Cross3Vector(a, Normalize3Vector(Sub3Vector(t.P3, t.P1))));
    const T3Vector c = Normalize3Vector(Cross3Vector(b, a));
    return MatrixFromColumns(a, c, b);
}

void SplitTriAtEdge(int32_t aCode, const TTriRec& t, TTriRec& t1, TTriRec& t2)
{
    switch (aCode) {
    case 12: {
        const T3Vector M = Mid3Vector(t.P1, t.P2);
        t1 = {t.P1, M, t.P3};
        t2 = {M, t.P2, t.P3};
        break;
    }
    case 13: {
        const T3Vector M = Mid3Vector(t.P1, t.P3);
        t1 = {t.P1, t.P2, M};
        t2 = {M, t.P2, t.P3};
        break;
    }
    case 23: {
        const T3Vector M = Mid3Vector(t.P2, t.P3);
        t1 = {t.P1, t.P2, M};
        t2 = {t.P1, M, t.P3};
        break;
    }
    default:
        break;
    }
}

void TransformTri(double a, double b, double c, double d, TTriRec& t)
{
    const bool moved = b != 0 || c != 0 || a != 0;
    const T3Vector O = t.P1;
    if (moved) MoveTriBack(t, O);
    const T3Vector n = (a == 0 && d == 0) ? T3Vector() : NormalTri(t, true);
    if (b != 0) t.P3 = RotateAboutAxis(t.P3, b * WConst::DegToRad, Sub3Vector(t.P2, t.P1));
    if (c != 0) t.P2 = RotateAboutAxis(t.P2, c * WConst::DegToRad, Sub3Vector(t.P3, t.P1));
    if (a != 0) {
        t.P2 = RotateAboutAxis(t.P2, a * WConst::DegToRad, n);
        t.P3 = RotateAboutAxis(t.P3, a * WConst::DegToRad, n);
    }
    if (moved) MoveTri(t, O);
    if (d != 0) MoveTri(t, Scale3Vector(n, d));
}
