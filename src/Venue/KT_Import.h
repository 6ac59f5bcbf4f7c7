#pragma once

// The imported-mesh classes that the Collada reader fills: a transformation
// matrix, the vertex source of one primitive element, its sub-mesh of
// corners (three per triangle), materials and images. Only positions are
// used by this program; the other indices of a corner are carried.

#include "W_Utils.h"
#include "Platform/Exception.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

/// An error of a Collada document (a reference that names nothing, an index
/// beyond its list, a scene too large).
class EDAEError : public Exception
{
public:
    explicit EDAEError(const QString& aMessage) : Exception(aMessage) {}
};

/// A 4 x 4 transformation for row vectors: a point p is placed at p x M,
/// the fourth row holding the translation.
struct TMatrix3D
{
    std::array<std::array<double, 4>, 4> m{};

    static TMatrix3D Identity();
    static TMatrix3D Translation(double x, double y, double z);
    static TMatrix3D Scaling(double x, double y, double z);
    /// A turn by aDegrees about the axis (right-handed; a zero axis turns nothing).
    static TMatrix3D Rotation(double ax, double ay, double az, double aDegrees);
    /// From sixteen values written row by row for column vectors (as a
    /// Collada `matrix`), which is the transpose of this convention.
    static TMatrix3D FromColumnMajorRows(const double* v);

    /// This x aOther: first this transformation, then aOther.
    TMatrix3D operator*(const TMatrix3D& aOther) const;
    T3Vector Transform(const T3Vector& p) const;
};

/// One corner: indices into the vertex source; a fresh corner is (0, -1, -1, -1).
struct TGEVertexID
{
    int32_t Position = 0;
    int32_t Normal = -1;
    int32_t Texture0 = -1;
    int32_t SmoothGroup = -1;
};

/// The vertex attributes of one primitive element.
struct TGEVertexSource
{
    std::vector<T3Vector> Positions; ///< consecutive triples of the source
};

/// One corner of a sub-mesh with its position looked up.
struct TGEMeshVertex
{
    T3Vector Pos;
    TGEVertexID ID;
};

/// The sub-mesh of one primitive element: a flat array of corners, three per
/// triangle, stored with the opposite winding to the file.
class TGEMesh
{
public:
    explicit TGEMesh(TGEVertexSource aSource) : FSource(std::move(aSource)) {}

    /// Appends the corners c0, c2, c1.
    void AddTriangle(const TGEVertexID& c0, const TGEVertexID& c1, const TGEVertexID& c2);
    /// A convex polygon fanned from its first corner: c0, c(k+1), c(k) for
    /// k = 1 .. n-2; any other cut into ears that stay inside it
    /// (TriangulateFace), each stored as AddTriangle stores it.
    void AddPolygon(const std::vector<TGEVertexID>& aCorners);
    int32_t Get_TriangleCount() const { return static_cast<int32_t>(FTriangles.size() / 3); }

    QString FMaterialName;
    std::vector<TGEMeshVertex> FTriangles;

private:
    void AddCorner(const TGEVertexID& c);
    TGEVertexSource FSource;
};

/// Reading triangles out of a sub-mesh.
struct TGEMeshHelper
{
    /// The sub-mesh's corner count div 3.
    static int32_t Get_NumTriangles(const TGEMesh& aMesh);
    /// Corners 3i, 3i + 1, 3i + 2 placed by M; false (nothing read) for a
    /// sub-mesh of fewer than three corners or an i beyond its triangles.
    static bool Get_Triangle(const TGEMesh& aMesh, int32_t i, const TMatrix3D& M, T3Vector& p1, T3Vector& p2,
                             T3Vector& p3);
};

struct TGEColor
{
    float R = 1, G = 1, B = 1, A = 1;
};

struct TGEImage
{
    QString Id, Name, FileName;
};

struct TGEMaterial
{
    QString FName;
    TGEColor FDiffuse, FAmbient, FSpecular;
    QString FDiffuseMap; ///< file name of the diffuse map's image
};

using TGEMaterials = std::vector<TGEMaterial>;
