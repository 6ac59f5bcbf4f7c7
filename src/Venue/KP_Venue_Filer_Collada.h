#pragma once

// Venue geometry from Collada documents: every triangle of the first visual
// scene, placed in world coordinates with z up, into a triangle mesh scaled
// to metres. Triangles are numbered from 101 and vertices from 1001 over the
// whole file; a triangle's group is the position of its primitive element
// in its geometry and its tag the name of the node that placed it. Errors of
// the document reader end the import; the mesh keeps what was added.

#include <QString>

class TTriangles;
class TDAEMesh;
class TDAEVisualNode;
struct TMatrix3D;

void Load_ColladaTriangles(const QString& aFileName, TTriangles& aMesh);

/// The counters and bounds of one import's walk through the scene.
struct TColladaWalk
{
    int32_t TriIndex = 101;
    int32_t VertexIndex = 1001;
    int64_t Budget = 0; ///< placements and triangles still allowed
};

/// Adds the triangles of the node and its descendants, placed by the node's
/// transformation and then by aParent's. A node that places itself, directly
/// or through others, fails with the mesh-not-found error.
void Add_NodeTriangles(const TDAEVisualNode& aNode, const TMatrix3D& aParent, TTriangles& aMesh, TColladaWalk& aWalk);
/// Adds the triangles of every sub-mesh of one geometry placed by M; those
/// under 1e-6 square document units are dropped.
void Add_MeshTriangles(const TDAEMesh& aSource, const TMatrix3D& M, TTriangles& aMesh, TColladaWalk& aWalk);
