#pragma once

// The triangle mesh of one geometry import: the STL and Collada readers fill
// it with vertices and with triangles that name their vertices by group and
// index; the venue import reads it back triangle by triangle and turns each
// into a plane. Short-lived, never stored.
//
// A vertex is identified by (group, index); every lookup takes the first
// vertex of the list with that pair, or, by position, the first vertex of
// the group within 1e-6. Both lookups are hashed, so an import of many
// triangles stays linear; the hashes follow every change of the lists.

#include "W_Utils.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

/// Corners further than this from the origin (in any axis) are no venue:
/// such triangles, and those with corners that are no numbers, are refused.
constexpr double MaxImportCoordinate = 1e6;
/// The point is finite and within MaxImportCoordinate in every axis.
inline bool IsSaneImportPoint(const T3Vector& p)
{
    return std::fabs(p.x) <= MaxImportCoordinate && std::fabs(p.y) <= MaxImportCoordinate &&
           std::fabs(p.z) <= MaxImportCoordinate;
}

/// What a reader of another program's file could not turn into faces:
/// one entry per kind of thing (a short text), with how many were skipped.
class TImportSkips
{
public:
    void Add(const QString& aWhat, int64_t aCount);
    void Add(const TImportSkips& aOther);
    bool IsEmpty() const { return FEntries.empty(); }
    const std::vector<std::pair<QString, int64_t>>& Entries() const { return FEntries; }
    /// One line per entry, "count what", in the order first noted.
    QString Text() const;

private:
    std::vector<std::pair<QString, int64_t>> FEntries;
};

class TVertex
{
public:
    TVertex(int32_t aGroup, int32_t aIndex, const T3Vector& aCoord) : FGroup(aGroup), FIndex(aIndex), FCoord(aCoord) {}
    void Scale(double aScaleFactor);

    int32_t FGroup;
    int32_t FIndex;  ///< number of the vertex inside its group, given by the reader
    T3Vector FCoord; ///< in the file's length unit until the mesh is scaled
};

class TTriangle
{
public:
    TTriangle(int32_t aGroup, int32_t aIndex, const QString& aTagString, const TTriIndexRec& aVertexIndices)
        : FGroup(aGroup), FIndex(aIndex), FVertexIndices(aVertexIndices), FTagString(aTagString) {}

    int32_t FGroup;              ///< its vertices are looked up in this group
    int32_t FIndex;              ///< running number given by the reader
    TTriIndexRec FVertexIndices; ///< the FIndex values of its corners
    QString FTagString;          ///< carried to the plane made from it
};

class TTriangles
{
public:
    /// Reserves room for 3 x aCapacity vertices and aCapacity triangles (a
    /// hint, bounded; the lists grow as needed).
    explicit TTriangles(int32_t aCapacity);

    void Clear();
    int32_t Get_NumTriangles() const { return static_cast<int32_t>(FTriangles.size()); }
    int32_t Get_NumVertices() const { return static_cast<int32_t>(FVertices.size()); }
    const TTriangle& Get_Triangle(int32_t aPos) const;

    /// The first vertex of the group with that index, or nil. The pointer
    /// holds until the mesh changes.
    const TVertex* Get_Vertex(int32_t aGroup, int32_t aVertexIndex) const;
    /// The first vertex of the group within 1e-6 of the point, or nil.
    const TVertex* Find_VertexOnCoord(const T3Vector& aPoint, int32_t aGroup) const;

    /// Appends a vertex; no test for duplicates.
    void Add_Vertex(int32_t aGroup, int32_t aIndex, const T3Vector& aCoord);
    /// Appends a triangle with an empty tag when all three indices name
    /// vertices of the group; otherwise nothing happens.
    void Add_TriIndices(int32_t aGroup, int32_t aIndex, const TTriIndexRec& aVertexIndices);
    /// Appends a triangle given by its points, sharing the vertices of the
    /// group found at their positions and adding the others with the running
    /// number aNodeIndex; aTriIndex numbers the triangle. Both advance.
    void Add_Tri(int32_t aTriGroup, const QString& aTriTagString, const TTriRec& aTri, int32_t& aTriIndex,
                 int32_t& aNodeIndex);
    /// One vertex of the group per three values, indices from 0; values
    /// beyond the last triple are ignored. Fewer than three values raise
    /// EKTSystem.
    void Assign_VerticesByArray(int32_t aGroup, const TZahlVector& aArray);
    /// One triangle per 3 x aPairing entries, of which the first of each
    /// corner is its vertex index; aTriIndex advances for each, accepted or
    /// not. An array without one triangle raises EKTSystem.
    void Assign_TrianglesByArray(int32_t aGroup, int32_t aPairing, int32_t& aTriIndex, const TIntegerVector& aArray);

    /// Scales every vertex; a factor within 1e-100 of 1 changes nothing.
    void Scale(double aScaleFactor);
    /// The triangle at list position aTriIndex (EListError outside): its
    /// corners (all zero when one is missing), group, index and tag.
    void Get_TriCoord(int32_t aTriIndex, TTriRec& aTri, int32_t& aGroup, int32_t& aIndex, QString& aTagString) const;
    /// Orders both lists by ascending group, keeping the order inside a group.
    void SortByGroup();

    /// What the reader skipped of the file.
    TImportSkips& Skipped() { return FSkipped; }
    const TImportSkips& Skipped() const { return FSkipped; }

private:
    struct TCellKey
    {
        int32_t Group;
        int64_t X, Y, Z;
        bool operator==(const TCellKey&) const = default;
    };
    struct TCellHash
    {
        size_t operator()(const TCellKey& k) const;
    };
    static uint64_t IndexKey(int32_t aGroup, int32_t aIndex);
    static TCellKey CellOf(int32_t aGroup, const T3Vector& p);
    void Index_Vertex(int32_t aPos);
    void Rebuild_Index();

    std::vector<TVertex> FVertices;   ///< in order of addition
    std::vector<TTriangle> FTriangles; ///< in order of addition
    std::unordered_map<uint64_t, int32_t> FByIndex;                     ///< first position of (group, index)
    std::unordered_map<TCellKey, std::vector<int32_t>, TCellHash> FCells; ///< positions by cell, ascending
    TImportSkips FSkipped;
};
