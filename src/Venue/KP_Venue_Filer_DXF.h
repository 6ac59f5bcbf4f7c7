#pragma once

// Venue geometry from ASCII DXF drawings, and the venue written as DXF.
//
// Reading runs in stages: text lines (Windows-1252) -> group pairs ->
// sections -> layer table and entities -> segments with shared nodes ->
// closed chains -> polygon planes. Circles, closed lightweight polylines (in
// their own plane: elevation and extrusion direction) and closed 2D/3D
// polylines become polygons, each in the group of its entity number and
// named "Enitity=%d %s" with its layer. Surfaces go the other way: 3D faces,
// polyface meshes, polygon meshes and MESH entities become triangles of a
// triangle mesh (also those of blocks placed by INSERT), to be recombined
// like the other mesh files. A drawing unit in the header ($INSUNITS:
// inches, feet, millimetres, centimetres, metres) is converted to the
// program's; without one the numbers stand as written.
//
// Every error stops the whole reading; counts are bounded before anything
// is allocated for them. Escape, polled every 50 entities, raises EKTAbort.

#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TKPVenue;
class TKPVenueFileMessages;
class TTriangles;

enum TDXFEntityTypes : uint32_t {
    dxfe_NONE, dxfe_3DFACE, dxfe_ARC, dxfe_CIRCLE, dxfe_ELLIPSE, dxfe_INSERT, dxfe_LINE, dxfe_LWPOLYLINE,
    dxfe_SPLINE, dxfe_POINT, dxfe_MESH, dxfe_Layer, dxfe_MTEXT, dxfe_LEADER, dxfe_ATTRIB, dxfe_POLYLINE,
    dxfe_VERTEX, dxfe_SEQEND, dxfe_TEXT, dxfe_DIMENSION
};
/// The type of an (upper-case) entity name; dxfe_NONE for any other name.
TDXFEntityTypes DXF_EntityType(const QString& aName);

/// One group pair: codes 0-9 keep the upper-cased text, 10-59 and 210-239
/// the real, 60-79 and 90-92 the integer, 999 the text as it is.
struct TDXFRawObj
{
    int32_t FGroupCode = 0;
    QString FString;
    int32_t FInteger = 0;
    double FFloat = 0;
};

/// The pairs of the lines, two lines each, both trimmed; pairs of other
/// codes are dropped. An odd number of lines raises "DXF-file seems to be
/// corrupted (odd number of lines)", a code or number that cannot be read
/// EConvertError.
std::vector<TDXFRawObj> DXF_ReadPairs(const QStringList& aLines);
/// The lines of a DXF file: Windows-1252 unless it starts with a byte-order mark.
QStringList DXF_ReadLines(const QString& aFileName);

/// One node of the segment store.
struct TDXFCoord
{
    int32_t FNodeIndex = 0;
    T3Vector FCoord;
};

/// One segment between two nodes, tagged with its entity's layer name.
struct TDXFLine
{
    int32_t FEntityIndex = 0;
    TDualIndexRec FVertexIndices; ///< Index1 start node, Index2 end node
    QString FTagString;
};

/// The segments of all entities of a file, sharing nodes: a point within
/// 1e-6 of a node already stored uses the first such node (hashed lookup).
class TDXFLines
{
public:
    void Clear();
    /// Appends the segment aP1-aP2 of the entity (in ascending entity order).
    void Add_Line(TDXFEntityTypes aEntityType, int32_t aEntityIndex, const QString& aEntityString,
                  const T3Vector& aP1, const T3Vector& aP2, int32_t& aNodeIndex);
    /// Every entity whose segments, taken last to first, are more than two
    /// and whose first and last share an end point becomes a polygon of
    /// their start points, added to the venue without audience; the entity
    /// numbers of those that did are appended to aMade (when given).
    void ConvertToVertices(TKPVenue& aVenue, std::vector<int32_t>* aMade = nullptr) const;

    int32_t Get_NumLines() const { return static_cast<int32_t>(FLines.size()); }
    int32_t Get_NumCoords() const { return static_cast<int32_t>(FCoords.size()); }

    TDXFEntityTypes FEntityType = dxfe_NONE; ///< of the entity that added the last segment

private:
    struct TCell
    {
        int64_t X, Y, Z;
        bool operator==(const TCell&) const = default;
    };
    struct TCellHash
    {
        size_t operator()(const TCell& c) const;
    };
    int32_t NodeOf(const T3Vector& aP, int32_t& aNodeIndex);

    std::vector<TDXFCoord> FCoords;
    std::vector<TDXFLine> FLines;
    std::unordered_map<TCell, std::vector<int32_t>, TCellHash> FCells; ///< node positions by cell
};

/// The closed outlines of the file's entity sections as polygons added to
/// aVenue (see above). Raises on any error; aVenue may then hold part of
/// the file, so the import reads into a venue of its own first.
void ReadDXFFile(const QString& aFileName, TKPVenue& aVenue);
/// The 3D faces and polyface meshes of the entity sections, and of the
/// blocks INSERT places there (insertion point, scales, rotation about z),
/// as triangles of group 1 tagged with their layer; a four-cornered face
/// gives two. A face index outside its mesh, blocks nested deeper than 16,
/// more than ten million entities visited (a block counted each time it is
/// placed) or more than MaxDXFTriangles triangles raise. Returns the triangles added.
int32_t ReadDXFTriangles(const QString& aFileName, TTriangles& aMesh);
constexpr int32_t MaxDXFTriangles = 2000000;

/// The polygons of the file, then its surface triangles as planes without
/// audience named "Plane=%d %s" (index and layer), read once and taken as
/// RunMeshVenueImport takes them: entities that give neither an outline nor
/// a surface (lines, arcs, open polylines, splines, solids) are named to the
/// user, who may decline the rest; the planes are lowered so that the lowest
/// point lies at height 0. An error is told ("Unable to open file ", name
/// and reason) and leaves aVenue unchanged. True when read and taken.
bool ImportDxfFile(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages = nullptr);

/// The planes (all, or with aOnlyActive those taking part in a prediction)
/// as DXF: each plane's entity section, then EOF, written as Windows-1252
/// text with CR LF line ends beside the file and renamed into place. An
/// error raises an Exception whose message is the whole text for the user
/// ("Unable to save file " and the reason) and leaves the file as it was.
bool ExportVenueDXF(const QString& aFileName, bool aOnlyActive, TKPVenue& aVenue);
/// The lines ExportVenueDXF writes.
QStringList VenueDXFLines(bool aOnlyActive, TKPVenue& aVenue);
