/*
 * Loads a COLLADA document into meshes, materials, nodes and scenes. Load parses the XML, then
 * Parse_Document walks the libraries in an order where each step finds what it looks up: images,
 * effects, materials, meshes, controllers, nodes. Links between nodes stay as url text until the
 * end, when the document's nodes are all registered. A url into another .dae file loads that file
 * as a nested model owned by this one, and a chain shared by the nested models bounds the
 * recursion. References that cannot be resolved to an effect, mesh, controller or node raise
 * EDAEError, while unsupported geometry is counted as skipped.
 */
#include "KT_DAE_Model.h"

#include "Venue_ResStr.h"

#include "W_Files.h"
#include "W_ResStr.h"
#include "W_Strings.h"
#include "W_XML.h"
#include "Platform/SysUtils.h"

#include <pugixml.hpp>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Nodes nested deeper than this, or files chained further, are refused:
// the readers recurse along them.
constexpr int MaxNodeDepth = 256;
constexpr int MaxFileChain = 32;

// pugixml gives an empty value for a missing attribute or a null node, so callers test for an
// empty string where absence matters.
QString Attr(const pugi::xml_node& n, const char* aName)
{
    return QString::fromUtf8(n.attribute(aName).value());
}

QString Text(const pugi::xml_node& n) { return XmlGetText(n, QString()); }

// The leading # is optional and case is ignored: "#Mesh1" and "mesh1" both match the id "Mesh1".
bool SameUrl(const QString& aUrl, const QString& aId)
{
    return aUrl.compare(QLatin1Char('#') + aId, Qt::CaseInsensitive) == 0 ||
           aUrl.compare(aId, Qt::CaseInsensitive) == 0;
}

bool IsSplit(char c) { return c >= 1 && c <= 32; }

// The numbers of an element's text, split at every code 1 to 32. A "," or
// "." met in a number becomes the decimal separator of it and all later ones.
std::vector<double> FloatList(const char* p)
{
    std::vector<double> out;
    bool comma = false;
    std::string buf;
    while (*p) {
        while (*p && IsSplit(*p)) ++p;
        const char* start = p;
        while (*p && !IsSplit(*p)) ++p;
        // Trailing separators leave an empty token at the end of the text, which is not a number
        // and ends the list.
        if (p == start) break;
        buf.assign(start, size_t(p - start));
        for (char c : buf) {
            if (c == ',') comma = true;
            if (c == '.') comma = false;
        }
        // "1,5" becomes 1.5. Grouped digits are not understood: "1.234,5" turns into "1.234.5" and
        // is refused by the full-length check below.
        if (comma) std::replace(buf.begin(), buf.end(), ',', '.');
        const char* b = buf.c_str();
        const char* e = b + buf.size();
        // std::from_chars does not accept a leading plus sign.
        if (*b == '+') ++b;
        double v = 0;
        const auto r = std::from_chars(b, e, v);
        // The number must use up the whole token, so "1.5m" raises, and so does a value too large
        // for a double.
        if (r.ec != std::errc() || r.ptr != e)
            throw EConvertError(Format(ResStr(WStr::SNotAFloat), {QString::fromUtf8(start, p - start)}));
        out.push_back(v);
    }
    return out;
}

// A missing element has an empty child value and yields an empty list, not an error. An absent
// color element is handled through this.
std::vector<double> FloatList(const pugi::xml_node& n) { return FloatList(n.child_value()); }

std::vector<int32_t> IntList(const pugi::xml_node& n)
{
    std::vector<int32_t> out;
    const char* p = n.child_value();
    while (*p) {
        while (*p && IsSplit(*p)) ++p;
        const char* start = p;
        while (*p && !IsSplit(*p)) ++p;
        if (p == start) break;
        const char* b = start;
        if (*b == '+') ++b;
        int32_t v = 0;
        const auto r = std::from_chars(b, p, v);
        // Anything the plain decimal form does not take goes the classic
        // way, which raises for a text that is no integer.
        if (r.ec != std::errc() || r.ptr != p) v = StrToInt(QString::fromUtf8(start, p - start));
        out.push_back(v);
    }
    return out;
}

// The first `count` numbers of a transform element; missing ones are 0.
void TransformValues(const pugi::xml_node& n, double* v, size_t count)
{
    const std::vector<double> l = FloatList(n);
    // A translate holding only "1 2" is read as 1, 2, 0; surplus numbers are ignored.
    for (size_t i = 0; i < count; ++i) v[i] = i < l.size() ? l[i] : 0.0;
}

// The values index the Source and Offset arrays, and Corner lists its target fields in the same
// order, so a new mode needs an entry there too.
enum TSourceMode { sm_Vertex, sm_Normal, sm_TexCoord, SourceModeCount };

// Positions are called POSITION inside the vertices element but VERTEX in a primitive element,
// hence the flag. Any other semantic gives -1, which callers must test before using it as an
// index.
int SourceModeOf(const QString& aSemantic, bool aElement)
{
    if (aSemantic == QLatin1String(aElement ? "VERTEX" : "POSITION")) return sm_Vertex;
    if (aSemantic == QLatin1String("NORMAL")) return sm_Normal;
    if (aSemantic == QLatin1String("TEXCOORD")) return sm_TexCoord;
    return -1;
}

// The result points into the vector, so the list must not grow while it is in use. Parse_Geometry
// fills the list completely before the first lookup.
const TDAEVertexSource* FindSource(const std::vector<TDAEVertexSource>& aSources, const QString& aUrl)
{
    for (const TDAEVertexSource& s : aSources)
        if (SameUrl(aUrl, s.Id)) return &s;
    return nullptr;
}

// The sources and offsets of one primitive element, and its stride.
struct TPrimitiveInputs
{
    const TDAEVertexSource* Source[SourceModeCount] = {};
    int64_t Offset[SourceModeCount] = {};
    int64_t Stride = 0;
};

TPrimitiveInputs ReadInputs(const pugi::xml_node& aElement, const pugi::xml_node& aVertices,
                            const std::vector<TDAEVertexSource>& aSources)
{
    TPrimitiveInputs in;
    const TDAEVertexSource* fromVertices[SourceModeCount] = {};
    for (const pugi::xml_node& i : aVertices.children("input")) {
        const int m = SourceModeOf(Attr(i, "semantic"), false);
        if (m >= 0) fromVertices[m] = FindSource(aSources, Attr(i, "source"));
    }
    // A corner takes as many indices as the largest offset of the element's
    // inputs plus one: exporters write several inputs at one offset.
    const TDAEVertexSource* fromElement[SourceModeCount] = {};
    for (const pugi::xml_node& i : aElement.children("input")) {
        const QString offsetText = Attr(i, "offset");
        const int64_t offset = offsetText.isEmpty() ? 0 : StrToInt(offsetText);
        if (offset < 0) throw EDAEError(Format(ResStr(VenueStr::SDAEBadIndex), {offset}));
        // Counted before the semantic is judged, because inputs this reader ignores still take up
        // indices. Offsets 0, 1 and 3 give a stride of 4 even if the last one is a color.
        in.Stride = std::max(in.Stride, offset + 1);
        const int m = SourceModeOf(Attr(i, "semantic"), true);
        if (m < 0) continue;
        fromElement[m] = FindSource(aSources, Attr(i, "source"));
        in.Offset[m] = offset;
    }
    // The VERTEX input of an element names the vertices element and not a source, so its own
    // lookup normally finds nothing. The position source then comes from the POSITION input
    // collected above.
    for (int m = 0; m < SourceModeCount; ++m) in.Source[m] = fromVertices[m] ? fromVertices[m] : fromElement[m];
    return in;
}

TGEVertexSource MakeVertexSource(const TPrimitiveInputs& in)
{
    TGEVertexSource vs;
    if (const TDAEVertexSource* s = in.Source[sm_Vertex]) {
        vs.Positions.reserve(s->Data.size() / 3);
        // The bound drops an incomplete last triple: eight numbers give two points.
        for (size_t i = 0; i + 2 < s->Data.size(); i += 3) vs.Positions.push_back({s->Data[i], s->Data[i + 1], s->Data[i + 2]});
    }
    return vs;
}

// Corner j of the primitive that starts at position b of the index list.
TGEVertexID Corner(const TPrimitiveInputs& in, const std::vector<int32_t>& p, int64_t b, int64_t j)
{
    TGEVertexID c;
    int32_t* slot[SourceModeCount] = {&c.Position, &c.Normal, &c.Texture0};
    for (int m = 0; m < SourceModeCount; ++m) {
        if (in.Source[m] == nullptr) continue;
        // With stride 2, a normal offset of 1 and a primitive starting at 6, the normal of corner
        // 2 is read at 6 + 2 * 2 + 1 = 11. The position is checked against the list before it is
        // used.
        const int64_t at = b + j * in.Stride + in.Offset[m];
        if (at < 0 || at >= int64_t(p.size())) throw EDAEError(Format(ResStr(VenueStr::SDAEBadIndex), {at}));
        *slot[m] = p[size_t(at)];
    }
    return c;
}

std::vector<TGEVertexID> Corners(const TPrimitiveInputs& in, const std::vector<int32_t>& p, int64_t b, int64_t n)
{
    std::vector<TGEVertexID> c;
    // The clamp keeps the reservation within the size of the index list, whatever corner count is
    // passed in.
    c.reserve(size_t(std::clamp<int64_t>(n, 0, int64_t(p.size()))));
    for (int64_t j = 0; j < n; ++j) c.push_back(Corner(in, p, b, j));
    return c;
}

void RenameMaterials(TDAEMesh* aMesh, const pugi::xml_node& aBindMaterial)
{
    if (aMesh == nullptr) return;
    for (const pugi::xml_node& im : aBindMaterial.child("technique_common").children("instance_material")) {
        const QString symbol = Attr(im, "symbol");
        // Sub-meshes first carry the symbol of their primitive element. The binding replaces it
        // with the target, such as "#wood", which is the form Parse_Materials gives its material
        // names. The change is made in the mesh itself, which nodes refer to by pointer.
        for (auto& sub : aMesh->FSubMeshes)
            if (sub->FMaterialName.compare(symbol, Qt::CaseInsensitive) == 0) sub->FMaterialName = Attr(im, "target");
    }
}

} // namespace

// One chain is created per LoadFromFile call and handed by reference to every nested Load, so the
// folder limit and the nesting count hold across models.
struct TDAEModel::TLoadChain
{
    QString Folder;      ///< the first document's folder: external files come from inside it
    QStringList Loading; ///< the files loading, outermost first
};

TDAEModel::TDAEModel() = default;
TDAEModel::~TDAEModel() = default;

void TDAEModel::LoadFromFile(const QString& aFileName)
{
    TLoadChain chain;
    // The canonical path has links resolved and is empty if the folder does not exist;
    // Find_ExternalNode then refuses external files altogether.
    chain.Folder = QFileInfo(aFileName).absoluteDir().canonicalPath();
    Load(aFileName, chain);
}

void TDAEModel::Load(const QString& aFileName, TLoadChain& aChain)
{
    FFileName = aFileName;
    const QByteArray bytes = ReadFileBytes(aFileName);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (parsed.status == pugi::status_no_document_element) throw Exception(ResStr(WStr::SXmlMissingRoot));
    if (!parsed) {
        const qsizetype offset = std::clamp<qsizetype>(qsizetype(parsed.offset), 0, bytes.size());
        const int line = 1 + static_cast<int>(std::count(bytes.constBegin(), bytes.constBegin() + offset, '\n'));
        throw Exception(Format(ResStr(VenueStr::SDAEXmlError), {QString::fromUtf8(parsed.description()), line}));
    }
    // Entered before parsing starts, so that a document referring to itself, directly or through
    // others, is recognised.
    aChain.Loading.append(QFileInfo(aFileName).canonicalFilePath());
    // The chain lives in the outermost caller's frame, so the pointer is cleared on the normal and
    // on the throwing exit. A null chain also tells Find_ExternalNode that no load is running.
    FChain = &aChain;
    try {
        Parse_Document(XmlFindRoot(doc.first_child(), QStringLiteral("COLLADA")));
    } catch (...) {
        FChain = nullptr;
        aChain.Loading.removeLast();
        throw;
    }
    FChain = nullptr;
    // Only nesting is refused: once a file has left the list, another url may load it again.
    aChain.Loading.removeLast();
}

// Each row holds the image of one axis, so points are row vectors. With Y up (1,2,3) becomes
// (1,-3,2), with X up it becomes (-2,-3,1). Both matrices are pure rotations and keep the winding
// of faces.
TMatrix3D TDAEModel::UpAxisToZ() const
{
    TMatrix3D r;
    switch (FUpAxis) {
    case dua_Y: // x stays, y becomes z, z becomes -y
        r.m[0] = {1, 0, 0, 0};
        r.m[1] = {0, 0, 1, 0};
        r.m[2] = {0, -1, 0, 0};
        break;
    case dua_X: // -y becomes x, x becomes z, z becomes -y
        r.m[0] = {0, 0, 1, 0};
        r.m[1] = {-1, 0, 0, 0};
        r.m[2] = {0, -1, 0, 0};
        break;
    default: return TMatrix3D::Identity();
    }
    r.m[3] = {0, 0, 0, 1};
    return r;
}

void TDAEModel::Parse_Document(const pugi::xml_node& aRoot)
{
    const pugi::xml_node asset = aRoot.child("asset");
    if (const pugi::xml_node unit = asset.child("unit")) {
        // Read as the number lists are, so that a decimal comma is taken.
        const std::vector<double> meter = FloatList(unit.attribute("meter").value());
        // A missing or blank meter counts as one metre. The factor is the number of document units
        // in a metre: 0.01 gives 100.
        const double m = meter.empty() ? 1.0 : meter.front();
        // A unit of no positive length is taken as metres.
        FScalingFactor = m > 1e-9 && std::isfinite(m) ? 1.0 / m : 1.0;
    }
    // Without up_axis a document is Y-up.
    const QString up = Text(asset.child("up_axis")).trimmed().toUpper();
    if (up == QLatin1String("Z_UP"))
        FUpAxis = dua_Z;
    else if (up == QLatin1String("X_UP"))
        FUpAxis = dua_X;
    else
        FUpAxis = dua_Y;

    Parse_Images(aRoot.child("library_images"));
    Parse_Effects(aRoot.child("library_effects"));
    Parse_Materials(aRoot.child("library_materials"));
    for (const pugi::xml_node& g : aRoot.child("library_geometries").children("geometry"))
        FMeshes.push_back(Parse_Geometry(g));
    for (const pugi::xml_node& c : aRoot.child("library_controllers").children("controller")) {
        auto ctrl = std::make_unique<TDAEController>();
        // Find_Mesh raises when the skin's source names no parsed mesh, so a stored controller has
        // a mesh.
        ctrl->FMesh = Find_Mesh(Attr(c.child("skin"), "source"));
        ctrl->FId = Attr(c, "id");
        FControllers.push_back(std::move(ctrl));
    }
    // Library nodes belong to no scene. Parsing them registers them in FAllNodes, where the
    // instance_node urls are looked up later.
    for (const pugi::xml_node& n : aRoot.child("library_nodes").children("node")) Parse_Node(n, 0);
    for (const pugi::xml_node& s : aRoot.child("library_visual_scenes").children("visual_scene")) {
        auto scene = std::make_unique<TDAEVisualScene>();
        for (const pugi::xml_node& n : s.children("node")) scene->FNodes.push_back(Parse_Node(n, 0));
        FSceneList.push_back(std::move(scene));
    }
    Resolve_NodeUrls();
}

void TDAEModel::Parse_Images(const pugi::xml_node& aLib)
{
    for (const pugi::xml_node& i : aLib.children("image")) {
        TGEImage img{Attr(i, "id"), Attr(i, "name"), Text(i.child("init_from"))};
        if (img.FileName.contains(QLatin1String("file://"))) img.FileName.remove(0, 7);
        FImageList.push_back(img);
    }
}

// The comparison is case-sensitive, unlike that of urls. The "-sampler" forms let a texture reach
// its image without a parameter link, and no match gives null, which callers treat as having no
// image. The pointer stays valid because the image list is complete before effects are parsed.
const TGEImage* TDAEModel::Find_Image(const QString& aText) const
{
    if (aText.isEmpty()) return nullptr;
    for (const TGEImage& i : FImageList)
        if (aText == i.Id || aText == i.Name || aText == i.Id + QLatin1String("-sampler") ||
            aText == i.Name + QLatin1String("-sampler"))
            return &i;
    return nullptr;
}

void TDAEModel::Parse_Effects(const pugi::xml_node& aLib)
{
    for (const pugi::xml_node& e : aLib.children("effect")) {
        auto fx = std::make_unique<TGEEffect>();
        // Stored with the leading #, since Find_Effect compares it directly with the url of a
        // material.
        fx->FId = QLatin1Char('#') + Attr(e, "id");
        const pugi::xml_node profile = e.child("profile_COMMON");
        // Parameter links: surfaces name an image, samplers a surface.
        std::vector<std::pair<QString, QString>> surfaces, samplers;
        for (const pugi::xml_node& np : profile.children("newparam")) {
            if (const pugi::xml_node s = np.child("surface"))
                surfaces.emplace_back(Attr(np, "sid"), Text(s.child("init_from")));
            else if (const pugi::xml_node s2 = np.child("sampler2D"))
                samplers.emplace_back(Attr(np, "sid"), Text(s2.child("source")));
        }
        // Shortens each chain so that a sampler leads straight to its image: "wood-sampler" with
        // source "wood-surface" ends up holding that surface's "wood-png". A sampler without a
        // matching surface keeps its own source text.
        for (auto& [sid, source] : samplers)
            for (const auto& [ssid, image] : surfaces)
                if (ssid == source) {
                    source = image;
                    // Needed because source has just been overwritten; going on would compare the
                    // image name with the remaining surface ids.
                    break;
                }
        const auto fill = [&](TGEEffect::TMap& map, const pugi::xml_node& child) {
            if (!child) return;
            // An image found by an earlier shading model is kept. While none is known, a later
            // model's color replaces the earlier one.
            if (map.Image == nullptr) {
                const QString tex = Attr(child.child("texture"), "texture");
                QString through = tex;
                for (const auto& [sid, source] : samplers)
                    if (sid == tex) {
                        through = source;
                        break;
                    }
                map.Image = Find_Image(through);
                // If the sampler route finds nothing, the texture attribute itself is tried as an
                // image name.
                if (map.Image == nullptr) map.Image = Find_Image(tex);
            }
            if (map.Image == nullptr) {
                const std::vector<double> c = FloatList(child.child("color"));
                // Only red, green and blue are taken; the alpha already in the map stays.
                if (c.size() >= 3) map.Color = {float(c[0]), float(c[1]), float(c[2]), map.Color.A};
            }
        };
        const pugi::xml_node tech = profile.child("technique");
        const QString sid = Attr(tech, "sid");
        // A technique with any other sid leaves the effect's maps at their defaults. Case is
        // ignored, so "COMMON" is accepted.
        for (const char* name : {"standard", "phong", "common", "blinn"})
            if (sid.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                fx->FMaps[pmm_Ambient].Color = {0, 0, 0, 1};
                for (const char* model : {"lambert", "blinn", "phong"}) {
                    const pugi::xml_node m = tech.child(model);
                    if (!m) continue;
                    fill(fx->FMaps[pmm_Ambient], m.child("ambient"));
                    fill(fx->FMaps[pmm_Diffuse], m.child("diffuse"));
                    // The Lambert model has no specular term.
                    if (QLatin1String(model) != QLatin1String("lambert")) fill(fx->FMaps[pmm_Specular], m.child("specular"));
                }
                break;
            }
        FEffects.push_back(std::move(fx));
    }
}

const TGEEffect* TDAEModel::Find_Effect(const QString& aUrl) const
{
    for (const auto& e : FEffects)
        if (aUrl.compare(e->FId, Qt::CaseInsensitive) == 0) return e.get();
    throw EDAEError(Format(ResStr(VenueStr::SDAEEffectNotFound), {aUrl}));
}

void TDAEModel::Parse_Materials(const pugi::xml_node& aLib)
{
    for (const pugi::xml_node& m : aLib.children("material")) {
        TGEMaterial mat;
        mat.FName = QLatin1Char('#') + Attr(m, "id");
        // Find_Effect raises and never returns null, so the maps can be read at once. A material
        // without an effect url raises too, because stored effect ids have at least the #.
        const TGEEffect* fx = Find_Effect(Attr(m.child("instance_effect"), "url"));
        mat.FAmbient = fx->FMaps[pmm_Ambient].Color;
        mat.FDiffuse = fx->FMaps[pmm_Diffuse].Color;
        mat.FSpecular = fx->FMaps[pmm_Specular].Color;
        // Of the images an effect may carry, only the diffuse one reaches the material.
        if (const TGEImage* img = fx->FMaps[pmm_Diffuse].Image) mat.FDiffuseMap = img->FileName;
        FMaterials.push_back(mat);
    }
}

std::unique_ptr<TDAEMesh> TDAEModel::Parse_Geometry(const pugi::xml_node& aGeometry)
{
    auto mesh = std::make_unique<TDAEMesh>();
    mesh->FId = Attr(aGeometry, "id");
    const pugi::xml_node m = aGeometry.child("mesh");
    std::vector<TDAEVertexSource> sources;
    for (const pugi::xml_node& s : m.children("source")) {
        TDAEVertexSource vs;
        vs.Id = Attr(s, "id");
        const QString stride = Attr(s.child("technique_common").child("accessor"), "stride");
        vs.Stride = stride.isEmpty() ? 0 : StrToInt(stride);
        vs.Data = FloatList(s.child("float_array"));
        sources.push_back(std::move(vs));
    }
    const pugi::xml_node vertices = m.child("vertices");
    // The returned reference stays valid when more sub-meshes are added, because each one is held
    // through its own pointer.
    const auto add = [&](const pugi::xml_node& e, const TPrimitiveInputs& in) -> TGEMesh& {
        mesh->FSubMeshes.push_back(std::make_unique<TGEMesh>(MakeVertexSource(in)));
        mesh->FSubMeshes.back()->FMaterialName = Attr(e, "material");
        return *mesh->FSubMeshes.back();
    };
    // The mesh is still returned with its id but without faces, so nodes that instance it find it
    // and the load goes on.
    if (!m) {
        // convex_mesh, spline, brep: no faces this reader takes
        Note_Skipped(VenueStr::SDAESkippedGeometry, 1);
        return mesh;
    }
    // Every primitive element, in document order, becomes a sub-mesh.
    for (const pugi::xml_node& e : m.children()) {
        const char* kind = e.name();
        if (std::strcmp(kind, "lines") == 0 || std::strcmp(kind, "linestrips") == 0) {
            Note_Skipped(VenueStr::SDAESkippedLines, 1);
            continue;
        }
        const bool polygons = std::strcmp(kind, "polygons") == 0, triangles = std::strcmp(kind, "triangles") == 0,
                   polylist = std::strcmp(kind, "polylist") == 0, strips = std::strcmp(kind, "tristrips") == 0,
                   fans = std::strcmp(kind, "trifans") == 0;
        if (!polygons && !triangles && !polylist && !strips && !fans) continue;
        const TPrimitiveInputs in = ReadInputs(e, vertices, sources);
        TGEMesh& sub = add(e, in);
        // Without any input there is no stride to divide or step by. The sub-mesh added above then
        // stays empty.
        if (in.Stride < 1) continue;
        if (polygons) {
            for (const pugi::xml_node& pn : e.children("p")) {
                const std::vector<int32_t> p = IntList(pn);
                // The division drops an incomplete last corner: seven indices at stride 2 make
                // three corners.
                sub.AddPolygon(Corners(in, p, 0, int64_t(p.size()) / in.Stride));
            }
            // a polygon with holes cannot be one face of this program
            const int64_t holes = std::distance(e.children("ph").begin(), e.children("ph").end());
            if (holes > 0) Note_Skipped(VenueStr::SDAESkippedHoles, holes);
        } else if (triangles) {
            const std::vector<int32_t> p = IntList(e.child("p"));
            // Unlike polygons, this list is not trimmed. With stride 1, a known position source
            // and four indices, the second triangle starts at 3, and its next corner at 4 raises
            // EDAEError.
            for (int64_t b = 0; b < int64_t(p.size()); b += 3 * in.Stride)
                sub.AddTriangle(Corner(in, p, b, 0), Corner(in, p, b, 1), Corner(in, p, b, 2));
        } else if (polylist) {
            const std::vector<int32_t> v = IntList(e.child("vcount"));
            const std::vector<int32_t> p = IntList(e.child("p"));
            const QString countText = Attr(e, "count");
            // The count attribute decides how many polygons are read: without it there are none,
            // and a vcount list shorter than it raises.
            const int64_t count = countText.isEmpty() ? 0 : StrToInt(countText);
            int64_t b = 0;
            for (int64_t k = 0; k < count; ++k) {
                if (k >= int64_t(v.size()) || v[size_t(k)] < 0)
                    throw EDAEError(Format(ResStr(VenueStr::SDAEBadIndex), {k}));
                // Every corner must lie in the index list before any is read.
                const int64_t n = v[size_t(k)];
                if (b + n * in.Stride > int64_t(p.size()))
                    throw EDAEError(Format(ResStr(VenueStr::SDAEBadIndex), {b + n * in.Stride}));
                sub.AddPolygon(Corners(in, p, b, n));
                // Polygons lie back to back, so with corner counts 4 and 3 and stride 2 the starts
                // are 0 and 8, and the list must hold 14 indices.
                b += n * in.Stride;
            }
        } else {
            // Each p is one strip or fan: triangles of consecutive corners,
            // every second one of a strip turned back to the strip's winding.
            for (const pugi::xml_node& pn : e.children("p")) {
                const std::vector<int32_t> p = IntList(pn);
                const std::vector<TGEVertexID> c = Corners(in, p, 0, int64_t(p.size()) / in.Stride);
                // Starting at 2 gives no triangle for fewer than three corners. Corners 0 to 3
                // give (0,1,2) and (2,1,3) for a strip, (0,1,2) and (0,2,3) for a fan.
                for (size_t k = 2; k < c.size(); ++k) {
                    if (fans)
                        sub.AddTriangle(c[0], c[k - 1], c[k]);
                    else if (k % 2 == 0)
                        sub.AddTriangle(c[k - 2], c[k - 1], c[k]);
                    else
                        sub.AddTriangle(c[k - 1], c[k - 2], c[k]);
                }
            }
        }
    }
    return mesh;
}

TDAEVisualNode* TDAEModel::Parse_Node(const pugi::xml_node& aNode, int aDepth)
{
    const QString id = Attr(aNode, "id");
    if (aDepth > MaxNodeDepth) throw EDAEError(Format(ResStr(VenueStr::SDAEMeshNotFound), {QLatin1Char('#') + id}));
    FAllNodes.push_back(std::make_unique<TDAEVisualNode>());
    // The raw pointer is taken because parsing the children appends to FAllNodes. That may move
    // the vector's entries but not the nodes they own.
    TDAEVisualNode* node = FAllNodes.back().get();
    node->FOwner = this;
    node->FId = id;
    for (const pugi::xml_node& ig : aNode.children("instance_geometry")) {
        TDAEMesh* mesh = Find_Mesh(Attr(ig, "url"));
        node->FMesh.push_back(mesh);
        RenameMaterials(mesh, ig.child("bind_material"));
        // The name goes to the mesh, so if several nodes with an id instance it, the last one
        // parsed decides.
        if (!id.isEmpty()) mesh->FNameStr = Attr(aNode, "name");
    }
    for (const pugi::xml_node& c : aNode.children("node")) node->FChildren.push_back(Parse_Node(c, aDepth + 1));
    for (const pugi::xml_node& ic : aNode.children("instance_controller")) {
        TDAEController* ctrl = Find_Controller(Attr(ic, "url"));
        node->FControllers.push_back(ctrl);
        RenameMaterials(ctrl->FMesh, ic.child("bind_material"));
    }
    // Only the urls are noted, as the target may come later in the document or lie in another
    // file.
    for (const pugi::xml_node& in : aNode.children("instance_node")) node->FNodeUrls.append(Attr(in, "url"));

    // The transforms compose in document order: the first one is applied
    // last to a point of the node.
    TMatrix3D M = TMatrix3D::Identity();
    for (const pugi::xml_node& t : aNode.children()) {
        const char* name = t.name();
        double v[16];
        TMatrix3D E;
        if (std::strcmp(name, "rotate") == 0) {
            TransformValues(t, v, 4);
            E = TMatrix3D::Rotation(v[0], v[1], v[2], v[3]);
        } else if (std::strcmp(name, "translate") == 0) {
            TransformValues(t, v, 3);
            E = TMatrix3D::Translation(v[0], v[1], v[2]);
        } else if (std::strcmp(name, "scale") == 0) {
            TransformValues(t, v, 3);
            E = TMatrix3D::Scaling(v[0], v[1], v[2]);
        } else if (std::strcmp(name, "matrix") == 0) {
            TransformValues(t, v, 16);
            E = TMatrix3D::FromColumnMajorRows(v);
        } else {
            continue;
        }
        // Points are row vectors, so multiplying from the left puts the later element first. A
        // translate followed by a rotate turns the point and then moves it.
        M = E * M;
    }
    node->FTransformation = M;
    return node;
}

void TDAEModel::Note_Skipped(const char* aWhat, int64_t aCount) { FSkipped.Add(ResStr(aWhat), aCount); }

void TDAEModel::Resolve_NodeUrls()
{
    // Nodes found in external files are registered there, not here: the
    // count of this model's nodes stays as it is during the loop.
    const size_t n = FAllNodes.size();
    for (size_t i = 0; i < n; ++i) {
        TDAEVisualNode* node = FAllNodes[i].get();
        // FChildren does not own its nodes: a target stays with the model that parsed it, and
        // several parents can share it.
        for (const QString& url : node->FNodeUrls) node->FChildren.push_back(Find_Node(url));
    }
}

TDAEMesh* TDAEModel::Find_Mesh(const QString& aUrl) const
{
    for (const auto& m : FMeshes)
        if (SameUrl(aUrl, m->FId)) return m.get();
    throw EDAEError(Format(ResStr(VenueStr::SDAEMeshNotFound), {aUrl}));
}

TDAEController* TDAEModel::Find_Controller(const QString& aUrl) const
{
    for (const auto& c : FControllers)
        if (SameUrl(aUrl, c->FId)) return c.get();
    throw EDAEError(Format(ResStr(VenueStr::SDAEControllerNotFound), {aUrl}));
}

TDAEVisualNode* TDAEModel::Find_Node(const QString& aUrl)
{
    for (const auto& n : FAllNodes)
        if (SameUrl(aUrl, n->FId)) return n.get();
    if (TDAEVisualNode* ext = Find_ExternalNode(aUrl)) return ext;
    throw EDAEError(Format(ResStr(VenueStr::SDAEMeshNotFound), {aUrl}));
}

TDAEVisualNode* TDAEModel::Find_ExternalNode(const QString& aUrl)
{
    // In "parts/door.dae#Leaf" the match is at 10, so the first 14 characters are the file and the
    // text from 15 on is the node id "Leaf".
    const qsizetype at = aUrl.indexOf(QLatin1String(".dae#"), 0, Qt::CaseInsensitive);
    // With an empty folder the root below would be a bare slash, which matches any absolute path
    // on systems where paths start with one.
    if (at < 0 || FChain == nullptr || FChain->Folder.isEmpty()) return nullptr;
    const QString fileRef = BackslashToSlash(aUrl.left(at + 4));
    const QString nodeId = aUrl.mid(at + 5);
    // Looked for beside this document, as given and by its bare name, and
    // taken only when it lies inside the first document's folder.
    const QDir here = QFileInfo(FFileName).absoluteDir();
    // The closing slash keeps a neighbour such as "/a/model2" from counting as inside "/a/model".
    const QString root = FChain->Folder + QLatin1Char('/');
    QString found;
    for (const QString& candidate : {here.filePath(fileRef), here.filePath(QFileInfo(fileRef).fileName())}) {
        const QFileInfo fi(candidate);
        // Links and ".." are resolved before the comparison, so it is the real location that must
        // lie inside the folder.
        const QString canonical = fi.canonicalFilePath();
        if (fi.isFile() && canonical.startsWith(root)) {
            found = canonical;
            break;
        }
    }
    if (found.isEmpty()) return nullptr;
    // A file already loading in the chain would load without end.
    if (FChain->Loading.contains(found) || FChain->Loading.size() >= MaxFileChain) return nullptr;
    auto model = std::make_unique<TDAEModel>();
    model->Load(found, *FChain);
    TDAEModel* m = model.get();
    // The nested model's counts are added here so that the outermost model reports the whole load.
    FSkipped.Add(model->Skipped());
    // The model has to be kept, since the node returned below belongs to it.
    FModels.push_back(std::move(model));
    // The nested model's chain is null again by now, so this lookup covers only its own nodes and
    // raises EDAEError for an unknown id.
    return m->Find_Node(QLatin1Char('#') + nodeId);
}
