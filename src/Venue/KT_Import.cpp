/*
 * Builds 4 x 4 transformations for row vectors and turns polygons into a flat list of triangle
 * corners. AddPolygon hands index triples to AddTriangle, which swaps the winding and lets
 * AddCorner copy each position out of the sub-mesh's source. TGEMeshHelper reads the corners back
 * in threes and places them by a matrix, so the stored positions themselves stay untransformed.
 */
#include "KT_Import.h"

#include "Venue_ResStr.h"

#include "W_MathMesh.h"
#include "W_Strings.h"
#include "Platform/SysUtils.h"

#include <cmath>
#include <numbers>

TMatrix3D TMatrix3D::Identity()
{
    TMatrix3D r;
    for (int i = 0; i < 4; ++i) r.m[size_t(i)][size_t(i)] = 1;
    return r;
}

TMatrix3D TMatrix3D::Translation(double x, double y, double z)
{
    TMatrix3D r = Identity();
    r.m[3] = {x, y, z, 1};
    return r;
}

TMatrix3D TMatrix3D::Scaling(double x, double y, double z)
{
    TMatrix3D r = Identity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

TMatrix3D TMatrix3D::Rotation(double ax, double ay, double az, double aDegrees)
{
    TMatrix3D r = Identity();
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    // Written as !(len > 0) so that a NaN length is caught along with zero; either way the
    // identity is returned before any division.
    if (!(len > 0) || !std::isfinite(len)) return r;
    const double x = ax / len, y = ay / len, z = az / len;
    const double a = aDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1 - c;
    // The rotation for column vectors, stored transposed.
    const double col[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                              {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                              {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    // Turning (1, 0, 0) by 90 degrees about z gives m[0][1] = 1, hence (0, 1, 0).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[size_t(i)][size_t(j)] = col[j][i];
    return r;
}

TMatrix3D TMatrix3D::FromColumnMajorRows(const double* v)
{
    TMatrix3D r;
    // The translation, at v[3], v[7] and v[11], lands in the fourth row.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[size_t(j)][size_t(i)] = v[4 * i + j];
    return r;
}

// The order matters: Translation(1, 2, 3) * Scaling(2, 2, 2) takes the origin to (2, 4, 6), the
// reverse order to (1, 2, 3).
TMatrix3D TMatrix3D::operator*(const TMatrix3D& o) const
{
    TMatrix3D r;
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j) {
            double s = 0;
            for (size_t k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

T3Vector TMatrix3D::Transform(const T3Vector& p) const
{
    double out[4];
    for (size_t j = 0; j < 4; ++j) out[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
    // Affine transformations keep w at 1; a projective one is divided out.
    if (out[3] != 1 && out[3] != 0) return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
    return {out[0], out[1], out[2]};
}

void TGEMesh::AddCorner(const TGEVertexID& c)
{
    if (c.Position < 0 || size_t(c.Position) >= FSource.Positions.size())
        throw EDAEError(Format(ResStr(VenueStr::SDAEBadIndex), {c.Position}));
    FTriangles.push_back({FSource.Positions[size_t(c.Position)], c});
}

void TGEMesh::AddTriangle(const TGEVertexID& c0, const TGEVertexID& c1, const TGEVertexID& c2)
{
    AddCorner(c0);
    AddCorner(c2);
    AddCorner(c1);
}

void TGEMesh::AddPolygon(const std::vector<TGEVertexID>& aCorners)
{
    if (aCorners.size() < 3) return;
    T3VectorVector points;
    points.reserve(aCorners.size());
    // Checks every index before a corner is stored, so a bad one throws with FTriangles unchanged.
    // points keeps the order of aCorners, which lets the triangulation's indices address both.
    for (const TGEVertexID& c : aCorners) {
        if (c.Position < 0 || size_t(c.Position) >= FSource.Positions.size())
            throw EDAEError(Format(ResStr(VenueStr::SDAEBadIndex), {c.Position}));
        points.push_back(FSource.Positions[size_t(c.Position)]);
    }
    std::vector<std::array<int32_t, 3>> tris;
    // The early return for fewer than three corners keeps this unsigned subtraction from wrapping;
    // five corners reserve three triangles.
    tris.reserve(aCorners.size() - 2);
    TriangulateFace(points.data(), static_cast<int32_t>(points.size()), tris);
    for (const auto& t : tris) AddTriangle(aCorners[size_t(t[0])], aCorners[size_t(t[1])], aCorners[size_t(t[2])]);
}

int32_t TGEMeshHelper::Get_NumTriangles(const TGEMesh& aMesh)
{
    return aMesh.Get_TriangleCount();
}

bool TGEMeshHelper::Get_Triangle(const TGEMesh& aMesh, int32_t i, const TMatrix3D& M, T3Vector& p1, T3Vector& p2,
                                 T3Vector& p3)
{
    // On false the three output points keep their old values.
    if (i < 0 || i >= Get_NumTriangles(aMesh)) return false;
    // Triangle 2 occupies corners 6, 7 and 8; p2 is then the third corner as given to AddTriangle,
    // p3 the second.
    const size_t b = 3 * size_t(i);
    p1 = M.Transform(aMesh.FTriangles[b].Pos);
    p2 = M.Transform(aMesh.FTriangles[b + 1].Pos);
    p3 = M.Transform(aMesh.FTriangles[b + 2].Pos);
    return true;
}
