#pragma once

// The vertex set of a polygon venue plane: an ordered, implicitly closed
// outline of 3D points stored in data coordinates (as entered or imported)
// with the data-scale record that maps them into the venue. Every accessor
// that hands out a vertex, triangle or quad maps through the record; the
// stored points change only through the explicit transforms. The set also
// keeps per-edge show flags and the plane's simulation points.

#include "KP_Utils.h"
#include "KP_Vertices_SimPoints.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

/// The most points a stored vertex set may hold; more raise EKTSystem 197.
constexpr int32_t MaxStoredVertices = 10000;

/// The mean of the points; the origin for none.
T3Vector MeanOfPoints(const T3VectorVector& v);

/// The world points of a set held in data coordinates: their centre (the
/// origin for none), and the highest one above z = 0 (the origin for none).
T3Vector WorldCenterOfPoints(const T3VectorVector& aPoints, const TKPDataScaleRec& aScale);
T3Vector WorldTopOfPoints(const T3VectorVector& aPoints, const TKPDataScaleRec& aScale);

class TKPEdgeObj;
class TWStreamer;

class TKPVertices : public TObject
{
public:
    /// Empty, identity data scale.
    TKPVertices();

    // ------------------------------------------------------------ copying and streaming
    /// Points, edge flags, data scale and copies of the simulation points; nil does nothing.
    void Assign(const TKPVertices* aSource);
    /// The array as the stored points; the edge flags are emptied. An empty
    /// array leaves the points as they are.
    void Assign(const T3VectorVector& aSource);
    /// From a legacy vertex set: points, edge flags, data scale and copies of
    /// the simulation points (its vertex type and quad parameters are not
    /// kept). Any other object is ignored.
    void Assign_Old(const TObject* aVO);
    void Set_DataScale(const TKPDataScaleRec& aScale) { Put_Scale(aScale); }
    const TKPDataScaleRec& Get_DataScale() const { return Scale(); }
    void Clear();
    /// Block of version 1: count (at most 10000), points, data scale, edge
    /// flags, simulation points. The reader bounds every count by the block
    /// before it allocates; a count above 10000 raises EKTSystem 197.
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);

    // ------------------------------------------------------------ filling (world points)
    void SetFromArray(const T3VectorVector& aPoints);
    void SetFromQuad(const TQuadRec& aQ);
    /// The first point of every edge, as it is.
    void SetFromEdges(const std::vector<const TKPEdgeObj*>& aEdges);
    void SetFromVertex(int32_t aVertexIndex, const T3Vector& aCoord);
    void Set_Vertex(int32_t aIndex, const T3Vector& aCoord) { SetFromVertex(aIndex, aCoord); }
    void Set_DefaultEdgeShow();
    void Set_EdgeShow(int32_t aIndex, bool aValue);

    // ------------------------------------------------------------ reading (world points)
    int32_t Get_NumVertices() const { return static_cast<int32_t>(FVertices.size()); }
    /// Raises ERangeError outside the set.
    T3Vector Get_Vertex(int32_t aIndex) const;
    void Get_Vertices(T3VectorVector& aVertices) const;
    const T3VectorVector& Get_StoredVertices() const { return FVertices; }
    const std::vector<bool>& Get_EdgeShowFlags() const { return EdgeShow(); }
    /// The simulation points, made when first asked for (most planes have none).
    TObjListOf<TKPSimPoint>& Get_SimPoints();
    void Get_TriIndices(int32_t Index, int32_t& i1, int32_t& i2, int32_t& i3) const;
    void Get_QuadIndices(int32_t Index, int32_t& i1, int32_t& i2, int32_t& i3, int32_t& i4) const;
    TTriRec Get_Tri(int32_t Index) const;
    TQuadRec Get_Quad(int32_t Index) const;
    /// The first up to four vertices, the rest zero; returns the count.
    int32_t GetFirstQuad(TQuadRec& aQ) const;
    TTriRec Get_PickVertex(int32_t aIndex) const;
    T3Vector GetNormal() const;
    T3Vector Get_CenterPoint() const;
    T3Vector Get_CenterPoint_Unscaled() const;
    T3Vector Get_TopPoint() const;
    double Get_MinHeight() const;
    double Get_Width() const;
    double Get_Depth() const;
    /// Data coordinates.
    TLineRec Get_Edge(int32_t aIndex) const;
    bool Get_DrawEdge(int32_t aIndex, TLineRec& aLine) const;
    double Get_MeanEdgeLength() const;
    TMinMaxRec Get_OrgEdgeLength() const;
    bool HasVertex(const T3Vector& aPoint) const;
    QString VerticesToStr() const;
    bool IsUnique() const;
    bool IsTrapezoidal() const;
    bool IsRectangle() const;
    int32_t IsParallelTri(const TKPVertices& aVertices) const;
    /// Both hold three vertices, are parallel and share at least two of
    /// them: corners no further apart than aSmallDistance (a length).
    bool IsNeighbourTri(double aSmallDistance, const TKPVertices& aVertices) const;
    /// One of the edges matches the segment in either direction, both ends
    /// no further apart than aSmallDistance (a length).
    bool Has_Edge(double aSmallDistance, const TLineRec& aEdge) const;

    // ------------------------------------------------------------ changing the stored points
    void ConvertUnits_Vertices(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits);
    void OffsetVertices(const T3Vector& aOffset);
    void Offset_Height(double aOffset);
    /// aOffset / ScaleFactor (aOffset itself for a factor of 0 or 1), not turned.
    void Shift(const T3Vector& aOffset);
    void MirrorVertices_x();
    void MirrorVertices_y();
    void ShiftRotVertices(const TKPDataScaleRec& aScale);
    void RotShiftVertices(const TKPDataScaleRec& aScale, const T3Vector& aCenter);
    void LocalRotVerticesXYZ(const T3Vector& aRot);
    void LocalRotVerticesZ(double aRot);
    void SwapNormal();
    /// One ear-clipping step: the ear without an inner vertex whose middle
    /// angle is nearest 60 degrees (index 0 when none qualifies); its middle
    /// vertex is removed. False with fewer than three vertices.
    bool CutWedge(TTriRec& aTri);
    /// Keeps a point only when no later point coincides with it; true when
    /// more than two remain.
    bool Correct_Edges();

    // ------------------------------------------------------------ position undo
    void Get_UndoCoords(T3Vector& aCP, double& aHorizAngle) const;
    void Set_Position_Undo(const T3Vector& aCP0, double aHorizAngle0);

    int64_t FTag = 0;

private:
    T3Vector World(int32_t i) const { return DataToWorld(FVertices[static_cast<size_t>(i)], Scale()); }

    T3VectorVector FVertices;
    int32_t NumSimPoints() const { return FSimPoints ? FSimPoints->Count() : 0; }
    std::unique_ptr<TObjListOf<TKPSimPoint>> FSimPoints;
    // A model of many thousand planes keeps one vertex set each, so the set
    // stays small: most planes show every edge (no flags kept) and share
    // one data scale (the identity, or the venue's).
    const std::vector<bool>& EdgeShow() const;
    /// Empty flags are kept as none.
    void Put_EdgeShow(std::vector<bool> aFlags);
    const TKPDataScaleRec& Scale() const;
    /// Shares the record with the sets that hold the same bits.
    void Put_Scale(const TKPDataScaleRec& aScale);

    std::unique_ptr<std::vector<bool>> FEdgeShow; ///< nil: no flags
    std::shared_ptr<const TKPDataScaleRec> FScale; ///< immutable; nil: the identity record
};
