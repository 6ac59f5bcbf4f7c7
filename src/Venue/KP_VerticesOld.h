#pragma once

// The outline of a venue plane as older projects and venue files stored it:
// either a free polygon or a quadrangle described by quad parameters (widths,
// depth, height difference, rotation, anchored position), both with the
// stored points in data coordinates and a data-scale record. It is only
// read: the planes of older files are turned into quadrangles and polygons
// from it. Files written before the legacy plane's block version 5 stored
// wrong quad parameters; the reader recomputes them from the four corners.

#include "KP_Utils.h"
#include "KP_Vertices_SimPoints.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <cstdint>
#include <vector>

class TWStreamer;

enum TKPVenueVerticesTypes : uint32_t { vvt_Polygon, vvt_Quadrangle };

class TKPVerticesOld : public TObject
{
public:
    /// Empty polygon, identity data scale, all-zero quad parameters anchored
    /// at the middle of the front edge.
    TKPVerticesOld();

    /// The legacy vertex-set block (versions up to 5). A count above 10000
    /// raises EKTSystem 197; every count is bounded by the block before it
    /// is allocated, and nothing changes when reading fails. With aHasRotBug
    /// a quadrangle gets its quad parameters recomputed from its corners.
    void StreamReader(TWStreamer& S, bool aHasRotBug);

    void Set_DataScale(const TKPDataScaleRec& aScale) { FScale = aScale; }
    const TKPDataScaleRec& Get_DataScale() const { return FScale; }
    TKPVenueVerticesTypes Get_VerticesType() const { return FVerticesType; }
    void Set_VerticesType(TKPVenueVerticesTypes aValue) { FVerticesType = aValue; }
    /// Data coordinates.
    const TKPVenueQuadParamsRec& Get_QuadParams() const { return FQuadrangle; }
    void Set_QuadParams(const TKPVenueQuadParamsRec& aValue) { FQuadrangle = aValue; }
    /// True for a quadrangle of positive depth.
    bool IsQuadrangle() const { return FVerticesType == vvt_Quadrangle && FQuadrangle.D > 0; }

    int32_t Get_NumVertices() const { return static_cast<int32_t>(FVertices.size()); }
    /// World coordinates; raises ERangeError outside the set.
    T3Vector Get_Vertex(int32_t aIndex) const;
    const T3VectorVector& Get_StoredVertices() const { return FVertices; }
    const std::vector<bool>& Get_EdgeShowFlags() const { return FEdgeShow; }
    const TObjListOf<TKPSimPoint>& Get_SimPoints() const { return FSimPoints; }
    /// Mean of the points in world (data) coordinates; the origin when empty.
    T3Vector Get_CenterPoint() const;
    T3Vector Get_CenterPoint_Unscaled() const;
    /// The highest point above height 0 (the origin when none is).
    T3Vector Get_TopPoint() const;

    /// No points, edge flags or simulation points; the rest stays.
    void Clear();
    /// The four world corners as the stored points; edge flags emptied,
    /// vertex type and quad parameters kept.
    void SetFromQuad(const TQuadRec& aQ);
    /// Points, data-scale offset, quad position and the four lengths between
    /// metres and feet.
    void ConvertUnits_Vertices(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits);
    /// aOffset / ScaleFactor (aOffset itself for a factor of 0 or 1) added to
    /// every point; the quad parameters stay.
    void Shift(const T3Vector& aOffset);
    /// Turns the points about z through their mean (degrees, whole turns
    /// removed) and adds the angle to the quad rotation.
    void LocalRotVerticesZ(double aRot);
    void Offset_Height(double aOffset);
    /// The quad parameters recomputed from the first four corners (nothing
    /// with fewer): widths of the front and back edges, depth and height
    /// difference between their midpoints, direction, and the anchor point
    /// of the current anchor type, mapped into data coordinates.
    void Set_QuadParamsFromCorners();

private:
    TKPDataScaleRec FScale;
    TKPVenueVerticesTypes FVerticesType = vvt_Polygon;
    T3VectorVector FVertices;
    TObjListOf<TKPSimPoint> FSimPoints;
    std::vector<bool> FEdgeShow;
    TKPVenueQuadParamsRec FQuadrangle;
};
