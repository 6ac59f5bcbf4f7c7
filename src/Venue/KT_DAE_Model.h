#pragma once

// The Collada document reader: a ".dae" document read into meshes (one
// sub-mesh per primitive element), controllers, nodes with their
// transformations, visual scenes, effects, materials and images. Of each
// library kind only the first library element is read. A child element the
// document lacks reads as empty. Node references into other ".dae" files
// are resolved inside the document's folder only, and a chain of files that
// leads back to one already loading is refused.

#include "KP_Venue_Mesh.h"
#include "KT_Import.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pugi {
class xml_node;
}

class TDAEModel;

struct TDAEVertexSource
{
    QString Id;
    std::vector<double> Data;
    int32_t Stride = 0;
};

class TDAEMesh
{
public:
    QString FId;                                     ///< the geometry's id
    std::vector<std::unique_ptr<TGEMesh>> FSubMeshes; ///< one per primitive element
    QString FNameStr;                                ///< name of the last node with an id that placed it
};

class TDAEController
{
public:
    QString FId;
    TDAEMesh* FMesh = nullptr; ///< the mesh of its skin (not owned)
};

class TDAEVisualNode
{
public:
    TMatrix3D FTransformation = TMatrix3D::Identity(); ///< its transforms composed in document order
    std::vector<TDAEMesh*> FMesh;                      ///< placed by instance_geometry
    std::vector<TDAEController*> FControllers;         ///< placed by instance_controller
    std::vector<TDAEVisualNode*> FChildren;            ///< child nodes, then those named by instance_node
    QString FId;
    QStringList FNodeUrls; ///< the urls of its instance_node elements
    TDAEModel* FOwner = nullptr;
};

class TDAEVisualScene
{
public:
    std::vector<TDAEVisualNode*> FNodes; ///< its top-level nodes
};

enum TGEPhongMapMode : uint32_t {
    pmm_Emission, pmm_Ambient, pmm_Diffuse, pmm_Specular, pmm_Shininess, pmm_Reflective, pmm_Reflectivity,
    pmm_Transparent, pmm_Transparency
};
constexpr int GEPhongMapModeCount = 9;

class TGEEffect
{
public:
    struct TMap
    {
        const TGEImage* Image = nullptr;
        TGEColor Color;
    };
    QString FId; ///< "#" and the effect's id
    TMap FMaps[GEPhongMapModeCount];
};

/// The up axis a document declares.
enum TDAEUpAxis : uint32_t { dua_Z, dua_Y, dua_X };

class TDAEModel
{
public:
    TDAEModel();
    ~TDAEModel();
    TDAEModel(const TDAEModel&) = delete;
    TDAEModel& operator=(const TDAEModel&) = delete;

    /// Reads and parses the file; errors (EDAEError, the XML layer's,
    /// conversion errors) end the load and leave a partly built model.
    void LoadFromFile(const QString& aFileName);

    const std::vector<std::unique_ptr<TDAEVisualScene>>& SceneList() const { return FSceneList; }
    const TGEMaterials& Materials() const { return FMaterials; }
    const std::vector<std::unique_ptr<TDAEMesh>>& Meshes() const { return FMeshes; }
    /// 1 / (metres per document unit); 1 without a unit.
    double ScalingFactor() const { return FScalingFactor; }
    TDAEUpAxis UpAxis() const { return FUpAxis; }
    /// The turn that brings the document's up axis to z.
    TMatrix3D UpAxisToZ() const;
    /// What the document holds that gives no faces (line elements, polygons
    /// with holes, geometries other than meshes), with the documents it
    /// refers to.
    const TImportSkips& Skipped() const { return FSkipped; }

private:
    struct TLoadChain;
    void Load(const QString& aFileName, TLoadChain& aChain);
    void Parse_Document(const pugi::xml_node& aRoot);
    void Parse_Images(const pugi::xml_node& aLib);
    void Parse_Effects(const pugi::xml_node& aLib);
    void Parse_Materials(const pugi::xml_node& aLib);
    std::unique_ptr<TDAEMesh> Parse_Geometry(const pugi::xml_node& aGeometry);
    TDAEVisualNode* Parse_Node(const pugi::xml_node& aNode, int aDepth);
    void Resolve_NodeUrls();
    TDAEMesh* Find_Mesh(const QString& aUrl) const;
    TDAEController* Find_Controller(const QString& aUrl) const;
    const TGEEffect* Find_Effect(const QString& aUrl) const;
    TDAEVisualNode* Find_Node(const QString& aUrl);
    TDAEVisualNode* Find_ExternalNode(const QString& aUrl);
    const TGEImage* Find_Image(const QString& aText) const;
    void Note_Skipped(const char* aWhat, int64_t aCount);

    QString FFileName;
    std::vector<TGEImage> FImageList;
    std::vector<std::unique_ptr<TDAEMesh>> FMeshes;
    std::vector<std::unique_ptr<TDAEController>> FControllers;
    TGEMaterials FMaterials;
    std::vector<std::unique_ptr<TGEEffect>> FEffects;
    std::vector<std::unique_ptr<TDAEModel>> FModels;         ///< loaded for external node references
    std::vector<std::unique_ptr<TDAEVisualNode>> FAllNodes;   ///< every node, in document order
    std::vector<std::unique_ptr<TDAEVisualScene>> FSceneList;
    double FScalingFactor = 1;
    TDAEUpAxis FUpAxis = dua_Y; ///< as declared; Y-up when the document names none
    TImportSkips FSkipped;
    TLoadChain* FChain = nullptr; ///< the files loading, while this model loads
};
