#include "W_Math2.h"

#include "TestChecks.h"

#include <gtest/gtest.h>

namespace {

/// The tolerance of the coordinate conversions.
constexpr double Tight = 1e-12;
} // namespace

TEST(W_Math2, CartesianToSpherical)
{
    struct Case { T3Vector in; bool deg; T3Vector out; };
    const Case cases[] = {
        {{0, 0, -2}, false, {2, WConst::Pi, 0}},
        {{0, -1, 0}, true, {1, 90, 270}},
        {{1, 0, 0}, false, {1, WConst::Pi / 2, 0}},
        {{0, 0, 3}, false, {3, 0, 0}},
        {{1, 1, std::sqrt(2.0)}, true, {2, 45, 45}},
        {{-1, -1, 0}, true, {std::sqrt(2.0), 90, 225}},
    };
    for (const Case& c : cases) {
        ExpectNear(CartesianToSpherical(c.in, c.deg), c.out, 1e-12);
        // and back again (not for the poles, where phi is lost)
        if (c.in.x != 0 || c.in.y != 0) ExpectNear(SphericalToCartesian(c.out, c.deg), c.in, 1e-12);
    }
}

TEST(W_Math2, CylindricalConversions)
{
    ExpectNear(CartesianToCylindrical({5, 0, -3}, true), {5, 3, 270}, Tight);
    ExpectNear(CylindricalToCartesian({5, 3, 270}, true), {5, 0, -3}, Tight);
    // the spherical-cylindrical pair works about the polar axis and folds onto theta <= 90
    const T3Vector cyl = SphericalToCylindrical({1, 120, 30}, true);
    EXPECT_NEAR(cyl.Axial, -0.5, 1e-12);
    EXPECT_EQ(cyl.Angular, 30);
    ExpectNear(CylindricalToSpherical(cyl, true), {1, 60, 30}, Tight);
    ExpectNear(CylindricalToSpherical({0, 2, 5}, false), {2, WConst::Pi / 2, 5}, Tight);
    ExpectNear(CylindricalToSpherical({0, 0, 5}, false), {0, 0, 5}, Tight);
}

TEST(W_Math2, ConvertCoordSystemAndAngles)
{
    T3Vector r(9, 9, 9);
    ConvertCoordSystem(r, gcs_Cartesian, gcs_Spherical, {0, -1, 0}, true);
    ExpectNear(r, {1, 90, 270}, Tight);
    ConvertCoordSystem(r, gcs_Spherical, gcs_Cylindrical, {1, 120, 30}, true);
    EXPECT_NEAR(r.Axial, -0.5, 1e-12);
    ConvertCoordSystem(r, gcs_Cylindrical, gcs_Cylindrical, {1, 2, 3}, true);
    EXPECT_EQ(r, T3Vector(1, 2, 3));
    ConvertCoordSystem(r, TCoordSystemTypes(7), gcs_Spherical, {4, 5, 6}, true);
    EXPECT_EQ(r, T3Vector(4, 5, 6));

    T3Vector out(1, 1, 1);
    CoordAnglesToRadians({2, 180, 90}, gcs_Spherical, out);
    ExpectNear(out, {2, WConst::Pi, WConst::Pi / 2}, Tight);
    CoordAnglesToRadians({2, 180, 90}, gcs_Cylindrical, out);
    ExpectNear(out, {2, 180, WConst::Pi / 2}, Tight);
    CoordAnglesToRadians({2, 180, 90}, TCoordSystemTypes(5), out);
    ExpectNear(out, {2, 180, WConst::Pi / 2}, Tight); // untouched
    ExpectNear(AnglesToRadians({180, -90, 45}), {WConst::Pi, -WConst::Pi / 2, WConst::Pi / 4}, Tight);
}

TEST(W_Math2, Rotations)
{
    ExpectNear(RotateZ3Vector({1, 0, 0}, WConst::Pi / 2), {0, 1, 0}, Tight);
    ExpectNear(RotateAboutAxis({1, 0, 0}, WConst::Pi / 2, {0, 0, 5}), {0, 1, 0}, Tight);
    ExpectNear(RotateX3Vector({0, 1, 0}, WConst::Pi / 2), {0, 0, 1}, Tight);
    ExpectNear(RotateY3Vector({0, 0, 1}, WConst::Pi / 2), {1, 0, 0}, Tight);
    // matrices agree with the single-axis rotations
    const T3Vector p(0.3, -1.2, 2.5);
    ExpectNear(MulMatrix3Vector(RotMatrixX(0.7), p), RotateX3Vector(p, 0.7), Tight);
    ExpectNear(MulMatrix3Vector(RotMatrixY(0.7), p), RotateY3Vector(p, 0.7), Tight);
    ExpectNear(MulMatrix3Vector(RotMatrixZ(0.7), p), RotateZ3Vector(p, 0.7), Tight);
    const T3Vector ang(0.3, -0.3, 0);
    EXPECT_FALSE(RotateXYZ3Vector(p, ang) == p);
    ExpectNear(RotateXYZ3Vector(p, ang), MulMatrix3Vector(MulMatrix3(RotMatrixX(0.3), RotMatrixY(-0.3)), p), Tight);
    const T3Vector a3(0.2, -0.5, 1.1);
    EXPECT_EQ(RotateOrdered3Vector(p, a3, oar_xyz), RotateXYZ3Vector(p, a3));
    EXPECT_EQ(RotateOrdered3Vector(p, a3, oar_zyx), RotateZYX3Vector(p, a3));
    ExpectNear(RotateOrdered3Vector(p, a3, oar_yzx),
                MulMatrix3Vector(MulMatrix3Triple(RotMatrixY(a3.y), RotMatrixZ(a3.z), RotMatrixX(a3.x)), p), Tight);
    ExpectNear(RotateOrdered3Vector(p, a3, oar_zxy),
                MulMatrix3Vector(MulMatrix3Triple(RotMatrixZ(a3.z), RotMatrixX(a3.x), RotMatrixY(a3.y)), p), Tight);
    EXPECT_EQ(RotateOrdered3Vector(p, a3, TOrderAxisRotTypes(9)), T3Vector());
    EXPECT_EQ(RotateOrdered3Vector(p, {}, TOrderAxisRotTypes(9)), p);
    EXPECT_EQ(Rotate90X3Vector({1, 2, 3}), T3Vector(1, -3, 2));
    EXPECT_EQ(TurnXZ3Vector({1, 2, 3}), T3Vector(3, 2, -1));
    // a rotation matrix is orthogonal
    const T3Matrix R = MulMatrix3(RotMatrixX(0.4), RotMatrixZ(-1.3));
    const T3Matrix I = MulMatrix3(R, TransposeMatrix3(R));
    ExpectNear({I.a11, I.a22, I.a33}, {1, 1, 1}, Tight);
    ExpectNear({I.a12, I.a13, I.a23}, {0, 0, 0}, Tight);
    const T2Vector q = Rotate2Vector(RotMatrix2(WConst::Pi / 2), {1, 0});
    EXPECT_NEAR(q.x, 0, 1e-15);
    EXPECT_NEAR(q.y, 1, 1e-15);
    ExpectNear(MoveRotate3Vector(RotMatrixZ(WConst::Pi / 2), {1, 0, 0}, {1, 0, 0}), {0, 2, 0}, Tight);
    ExpectNear(RotateMove3Vector(RotMatrixZ(WConst::Pi / 2), {1, 0, 0}, {1, 0, 0}), {1, 1, 0}, Tight);
}

TEST(W_Math2, MatrixBuilders)
{
    const T3Matrix M = MatrixFromColumns({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    EXPECT_EQ(M.a12, 4);
    EXPECT_EQ(M.a31, 3);
    const T3Matrix N = MakeMatrixNormRows(2, {3, 0, 4}, {0, 0, 1e-31}, {0, 5, 0});
    ExpectNear({N.a11, N.a12, N.a13}, {1.2, 0, 1.6}, Tight);
    EXPECT_EQ(N.a23, 2e-31); // a vanishing row is only scaled
    EXPECT_EQ(N.a32, 2);
}

TEST(W_Math2, TriRotationTermsTurnTheEdgeAboutTheNormal)
{
    const TTriRec t{{0, 0, 0}, {2, 0, 0}, {0, 3, 0}};
    T3Vector a, b, c;
    TriRotationTerms(t, 1.5, a, b, c);
    ExpectNear(RotateByTerms(WConst::Pi / 2, a, b, c), {0, 1.5, 0}, Tight);
    ExpectNear(RotateByTerms(0, a, b, c), {1.5, 0, 0}, Tight);
}

TEST(W_Math2, VectorArithmetic)
{
    const T3Vector a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(Cross3Vector(a, b), T3Vector(27, 6, -13));
    EXPECT_EQ(Dot3Vector(a, b), 12);
    EXPECT_EQ(TripleProduct({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1);
    EXPECT_EQ(Lerp3Vector(a, b, 0.5), Mid3Vector(a, b));
    EXPECT_EQ(AddScaled3Vector(a, 2, b), T3Vector(9, -8, 15));
    EXPECT_EQ(Add3Vector3(a, b, a), T3Vector(6, -1, 12));
    EXPECT_EQ(Div3Vector(b, 2), T3Vector(2, -2.5, 3));
    EXPECT_THROW(Div3Vector(b, 0), EZeroDivide);
    T3Vector c = a;
    Invert3Vector(c);
    EXPECT_EQ(c, Negate3Vector(a));
    EXPECT_TRUE(WithinSqrDistance3Vector({0, 0, 0}, {3, 4, 0}, 25));
    EXPECT_FALSE(WithinSqrDistance3Vector({0, 0, 0}, {3, 4, 0}, 24.9));
    EXPECT_EQ(Normalize3Vector({0, 0, 1e-31}), T3Vector(0, 0, 1e-31));
    ExpectNear(Normalize3Vector({0, 3, 4}), {0, 0.6, 0.8}, Tight);
    EXPECT_EQ(Distance2Vector({0, 0}, {3, 4}), 5);
    EXPECT_EQ(MirrorY2Vector({1, 2}), T2Vector(1, -2));
    EXPECT_EQ(PointTo2Vector(QPoint(3, -4)), T2Vector(3, -4));

    const T3VectorVector v{{0, 0, 0}, {2, 0, 0}, {1, 3, 0}, {100, 100, 100}};
    EXPECT_EQ(Centroid3VectorVector(3, v), T3Vector(1, 1, 0));
    EXPECT_EQ(Centroid3VectorVector(5, v), T3Vector());
    EXPECT_EQ(Centroid3VectorVector(0, v), T3Vector());
    T3VectorVector w = v;
    Reverse3VectorVector(w);
    EXPECT_EQ(w.front(), v.back());
}

TEST(W_Math2, LinesPlanesAndRays)
{
    T3Vector x(7, 7, 7);
    // parallel to the plane z = 1: 0 and x untouched
    EXPECT_EQ(IntersectLinePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, x), 0);
    EXPECT_EQ(x, T3Vector(7, 7, 7));
    EXPECT_EQ(IntersectLinePlane({1, 2, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0, 1}, x), 2);
    ExpectNear(x, {1, 2, 1}, Tight);

    // a segment ending 1 beyond the plane crosses; one stopping short gives the extension point
    EXPECT_TRUE(IntersectSegmentPlane({0, 0, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0, 1}, x));
    ExpectNear(x, {0, 0, 1}, Tight);
    EXPECT_FALSE(IntersectSegmentPlane({0, 0, 0}, {0, 0, 0.5}, {0, 0, 1}, {0, 0, 1}, x));
    ExpectNear(x, {0, 0, 1}, Tight);
    x = {7, 7, 7};
    EXPECT_FALSE(IntersectSegmentPlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, x));
    EXPECT_EQ(x, T3Vector(7, 7, 7));

    double d = -1;
    EXPECT_TRUE(PointToSegmentDistance({0, 0, 0}, {2, 0, 0}, {1, 3, 0}, d));
    EXPECT_EQ(d, 3);
    EXPECT_FALSE(PointToSegmentDistance({0, 0, 0}, {2, 0, 0}, {5, 4, 0}, d));
    EXPECT_EQ(d, 4); // the foot on the line, stored also outside the segment
    d = -1;
    EXPECT_FALSE(PointToSegmentDistance({1, 1, 1}, {1, 1, 1}, {5, 4, 0}, d));
    EXPECT_EQ(d, -1);
    // a segment so short that the foot leaves the double range
    EXPECT_FALSE(PointToSegmentDistance({0, 0, 0}, {1e-160, 0, 0}, {1e300, 0, 0}, d));
    EXPECT_EQ(d, -1);

    TRayRec r;
    r.P = {1, 0, 0};
    r.N = {0, 1, 0};
    r.t = 3;
    T3Vector p1, p2;
    RayEndPoints(r, p1, p2);
    EXPECT_EQ(p1, r.P);
    EXPECT_EQ(p2, T3Vector(1, 3, 0));
    EXPECT_TRUE(IsInFrontOfRay({0, 1, 0}, r));
    EXPECT_FALSE(IsInFrontOfRay({5, 0, 0}, r));
}

TEST(W_Math2, TriangleMeasures)
{
    const TTriRec t = UnitTri();
    EXPECT_EQ(AreaTri(t), 0.5);
    ExpectNear(NormalTri(t, true), {0, 0, 1}, Tight);
    ExpectNear(CenterTri(t), {1.0 / 3, 1.0 / 3, 0}, Tight);
    EXPECT_NEAR(AngleAtTri(t, false), WConst::Pi / 4, 1e-15);
    EXPECT_NEAR(AngleAtTri(t, true), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(MeanEdgeTri(t), (2 + std::sqrt(2.0)) / 3, 1e-15);

    double len = 0;
    EXPECT_EQ(LongestEdgeTri({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, len), 23);
    EXPECT_EQ(LongestEdgeTri({{0, 0, 0}, {1, 1, 0}, {0, 3, 0}}, len), 13);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(LongestEdgeTri({{0, 0, 0}, {2, 0, 0}, {1, 0.1, 0}}, len), 12);
    EXPECT_EQ(len, 2);
    // ties: 12 before 13 before 23
    EXPECT_EQ(LongestEdgeTri({{0, 0, 0}, {3, 4, 0}, {5, 0, 0}}, len), 12);
    EXPECT_EQ(LongestEdgeTri({{0, 0, 0}, {2, 0, 0}, {1, 10, 0}}, len), 13);
    EXPECT_EQ(LongestEdgeTri({{0, 0, 0}, {1, 0, 0}, {0.5, std::sqrt(3.0) / 2, 0}}, len), 12);

    const T3Matrix B = BasisFromTri({{1, 1, 0}, {3, 1, 0}, {1, 5, 0}});
    ExpectNear({B.a11, B.a21, B.a31}, {1, 0, 0}, Tight); // edge
    ExpectNear({B.a12, B.a22, B.a32}, {0, 1, 0}, Tight); // toward P3
    ExpectNear({B.a13, B.a23, B.a33}, {0, 0, 1}, Tight); // normal

    TTriRec f = t;
    FlipTri(f);
    EXPECT_EQ(f.P1, t.P2);
    ScaleTri(f, 2);
    MoveTri(f, {1, 1, 1});
    EXPECT_EQ(f.P1, T3Vector(3, 1, 1));
    MoveTriBack(f, {1, 1, 1});
    EXPECT_EQ(f.P1, T3Vector(2, 0, 0));
    MoveRotateTri({-2, 0, 0}, RotMatrixZ(WConst::Pi / 2), f);
    ExpectNear(f.P1, {0, 0, 0}, Tight);
    ExpectNear(f.P2, {0, -2, 0}, Tight);
    Rotate90XTri(f);
    ExpectNear(f.P2, {0, 0, -2}, Tight);
}

TEST(W_Math2, SplitTriAtEdge)
{
    const TTriRec t{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    TTriRec a, b;
    SplitTriAtEdge(12, t, a, b);
    EXPECT_EQ(a.P2, T3Vector(1, 0, 0));
    EXPECT_EQ(b.P1, T3Vector(1, 0, 0));
    EXPECT_EQ(b.P2, t.P2);
    SplitTriAtEdge(13, t, a, b);
    EXPECT_EQ(a.P3, T3Vector(0, 1, 0));
    EXPECT_EQ(b.P1, T3Vector(0, 1, 0));
    SplitTriAtEdge(23, t, a, b);
    EXPECT_EQ(a.P3, T3Vector(1, 1, 0));
    EXPECT_EQ(b.P2, T3Vector(1, 1, 0));
    EXPECT_DOUBLE_EQ(AreaTri(a) + AreaTri(b), AreaTri(t));
    const TTriRec keep = a;
    SplitTriAtEdge(99, t, a, b);
    EXPECT_EQ(a.P3, keep.P3);
}

TEST(W_Math2, BarycentricAndPointInTri)
{
    const TTriRec t = UnitTri();
    const T3Vector b = BarycentricTri({0.25, 0.25, 0}, t);
    ExpectNear(b, {0.5, 0.25, 0.25}, Tight);
    ExpectNear(BarycentricTri(t.P1, t), {1, 0, 0}, Tight);
    EXPECT_EQ(BarycentricTri({0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), T3Vector());

    EXPECT_TRUE(PointInTri(t.P1, t));
    EXPECT_TRUE(PointInTri(t.P3, t));
    EXPECT_TRUE(PointInTri({0.5, 0.5, 0}, t)); // on the edge
    EXPECT_TRUE(PointInTri({0.2, 0.2, 0}, t));
    EXPECT_FALSE(PointInTri({0.5005, 0.5005, 0}, t)); // just outside the hypotenuse
    EXPECT_FALSE(PointInTri({-1e-3, 0.5, 0}, t));
    EXPECT_FALSE(PointInTri({0.5, -1e-3, 0}, t));
}

TEST(W_Math2, TransformTri)
{
    // b turns P3 about the edge P1P2
    TTriRec t{{1, 1, 1}, {2, 1, 1}, {1, 2, 1}};
    TransformTri(0, 90, 0, 0, t);
    ExpectNear(t.P3, {1, 1, 2}, Tight);
    ExpectNear(t.P1, {1, 1, 1}, Tight);
    // a turns about the normal, around P1
    t = {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}};
    TransformTri(90, 0, 0, 0, t);
    ExpectNear(t.P2, {1, 2, 1}, Tight);
    ExpectNear(t.P3, {0, 1, 1}, Tight);
    // c turns P2 about P1P3
    t = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    TransformTri(0, 0, 90, 0, t);
    ExpectNear(t.P2, {0, 0, -1}, Tight);
    // d moves along the normal
    t = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    TransformTri(0, 0, 0, 2.5, t);
    ExpectNear(t.P1, {0, 0, 2.5}, Tight);
    ExpectNear(t.P3, {0, 1, 2.5}, Tight);
    // nothing to do
    const TTriRec u{{3, 4, 5}, {6, 7, 8}, {1, 0, 2}};
    t = u;
    TransformTri(0, 0, 0, 0, t);
    EXPECT_EQ(t.P2, u.P2);
}

TEST(W_Math2, Quads)
{
    TQuadRec q{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_DOUBLE_EQ(AreaQuad(q), 1);
    TQuadRec big = q;
    for (int i = 0; i < 4; ++i) big[i] = Scale3Vector(big[i], 10);
    EXPECT_DOUBLE_EQ(AreaQuad(big), 100);
    const TQuadRec rev{q.P4, q.P3, q.P2, q.P1};
    EXPECT_DOUBLE_EQ(AreaQuad(rev), 1);
    ExpectNear(NormalQuad(q, true), {0, 0, 1}, Tight);
    // a first corner repeated: the normal comes from P3
    const TQuadRec dup{{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ExpectNear(NormalQuad(dup, true), {0, 0, 1}, Tight);
    ExpectNear(CenterQuad(q), {0.5, 0.5, 0}, Tight);
    TTriRec t1, t2;
    SplitQuadToTris(q, t1, t2);
    EXPECT_EQ(t1.P3, q.P3);
    EXPECT_EQ(t2.P1, q.P3);
    EXPECT_EQ(t2.P3, q.P1);
    MoveQuad(q, {1, 2, 3});
    EXPECT_EQ(q.P3, T3Vector(2, 3, 3));
    MoveQuadBack(q, {1, 2, 3});
    EXPECT_EQ(q.P3, T3Vector(1, 1, 0));
}

TEST(W_Math2, IsQuadRectangleRejectsTrapezoids)
{
    const TQuadRec rect{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
    EXPECT_TRUE(IsQuadRectangle(rect, 0.01));
    // a trapezoid whose first lengths are the shorter ones (signed differences would pass it)
    const TQuadRec trap{{1, 0, 0}, {3, 0, 0}, {4, 2, 0}, {0, 2, 0}};
    EXPECT_FALSE(IsQuadRectangle(trap, 0.01));
    const TQuadRec trap2{trap.P3, trap.P4, trap.P1, trap.P2};
    EXPECT_FALSE(IsQuadRectangle(trap2, 0.01));
    // a parallelogram has equal opposite sides but unequal diagonals
    const TQuadRec para{{0, 0, 0}, {4, 0, 0}, {5, 2, 0}, {1, 2, 0}};
    EXPECT_FALSE(IsQuadRectangle(para, 0.01));
    const TQuadRec nearly{{0, 0, 0}, {4, 0, 0}, {4, 2.004, 0}, {0, 2, 0}};
    EXPECT_TRUE(IsQuadRectangle(nearly, 0.01));
}
