/*
 * Flattens the first visual scene of a Collada document into one triangle list, walking the nodes
 * depth first and multiplying transformations on the way down. A single TColladaWalk passes by
 * reference through the whole import, carrying the running numbers and a budget that must be set
 * before the first node. Scaling comes last, once the triangles of all nodes are in the mesh.
 */
#include "KP_Venue_Filer_Collada.h"

#include "KP_Venue_Mesh.h"
#include "KT_DAE_Model.h"
#include "Venue_ResStr.h"

#include "W_Math2.h"
#include "W_Strings.h"
#include "Platform/SysUtils.h"

#include <vector>

namespace {

// Node placements and triangles one import may walk: instance_node can place
// a node many times over, so the walk is bounded before it runs away (each
// triangle becomes a plane of the venue, so real venues stay far below).
constexpr int64_t MaxPlacements = 2000000;
// Nodes on one path from the scene; deeper chains are refused.
constexpr size_t MaxPathDepth = 512;

void Spend(TColladaWalk& aWalk, int64_t aCount)
{
    aWalk.Budget -= aCount;
    if (aWalk.Budget < 0) throw EDAEError(Format(ResStr(VenueStr::SDAETooManyPlacements), {MaxPlacements}));
}

void WalkNode(const TDAEVisualNode& aNode, const TMatrix3D& aParent, TTriangles& aMesh, TColladaWalk& aWalk,
              std::vector<const TDAEVisualNode*>& aPath)
{
    // The path holds just the ancestors of this node, so a node may be placed twice side by side
    // but not inside itself. Without this test such a cycle would recurse without end.
    for (const TDAEVisualNode* p : aPath)
        if (p == &aNode || aPath.size() >= MaxPathDepth)
            throw EDAEError(Format(ResStr(VenueStr::SDAEMeshNotFound), {QLatin1Char('#') + aNode.FId}));
    Spend(aWalk, 1);
    aPath.push_back(&aNode);
    const TMatrix3D M = aNode.FTransformation * aParent;
    for (const TDAEMesh* mesh : aNode.FMesh) Add_MeshTriangles(*mesh, M, aMesh, aWalk);
    for (const TDAEController* c : aNode.FControllers)
        if (c->FMesh) Add_MeshTriangles(*c->FMesh, M, aMesh, aWalk);
    for (const TDAEVisualNode* child : aNode.FChildren) WalkNode(*child, M, aMesh, aWalk, aPath);
    aPath.pop_back();
}

} // namespace

void Add_MeshTriangles(const TDAEMesh& aSource, const TMatrix3D& M, TTriangles& aMesh, TColladaWalk& aWalk)
{
    const QString& tag = aSource.FNameStr;
    for (size_t g = 0; g < aSource.FSubMeshes.size(); ++g) {
        const TGEMesh& sub = *aSource.FSubMeshes[g];
        const int32_t n = TGEMeshHelper::Get_NumTriangles(sub);
        // The whole sub-mesh is paid for before its first triangle is read, so an oversized one
        // fails early; triangles dropped below count as well.
        Spend(aWalk, n);
        for (int32_t i = 0; i < n; ++i) {
            TTriRec t;
            if (!TGEMeshHelper::Get_Triangle(sub, i, M, t.P1, t.P2, t.P3)) continue;
            if (AreaTri(t) >= 1e-6) aMesh.Add_Tri(int32_t(g), tag, t, aWalk.TriIndex, aWalk.VertexIndex);
        }
    }
}

void Add_NodeTriangles(const TDAEVisualNode& aNode, const TMatrix3D& aParent, TTriangles& aMesh, TColladaWalk& aWalk)
{
    std::vector<const TDAEVisualNode*> path;
    WalkNode(aNode, aParent, aMesh, aWalk, path);
}

void Load_ColladaTriangles(const QString& aFileName, TTriangles& aMesh)
{
    TColladaWalk walk;
    walk.Budget = MaxPlacements;
    TDAEModel model;
    model.LoadFromFile(aFileName);
    if (model.SceneList().empty()) throw EDAEError(ResStr(VenueStr::SDAENoVisualScene));
    const TMatrix3D up = model.UpAxisToZ();
    for (const TDAEVisualNode* node : model.SceneList().front()->FNodes) Add_NodeTriangles(*node, up, aMesh, walk);
    aMesh.Skipped().Add(model.Skipped());
    const double f = model.ScalingFactor();
    // A factor of 100 multiplies the coordinates by 0.01; 0 is left out because it cannot be
    // divided by.
    if (f != 0 && f != 1) aMesh.Scale(1.0 / f);
}
