/*
 * Moves the outline and the triangle into a flat coordinate system in the triangle's plane,
 * intersects them there as 2D polygons and moves the result back into space. The three polygons
 * are freed on the single way out after clipping, so an added early return would have to free them
 * too.
 */
#include "KP_Coverage.h"

#include "KP_PGC.h"
#include "W_Math2.h"

#include <algorithm>
#include <cmath>

bool IntersectCoverageWithTri(const T3VectorVector& aPoints, const TTriRec& aTri, T3VectorVector& aPatch)
{
    if (aPoints.size() < 3) return false;
    const T3Vector n = NormalTri(aTri, true);
    if (!(Dot3Vector(n, n) > 0.5)) { // a triangle without area has no plane to clip in
        aPatch.clear();
        return false;
    }
    const T3Vector O = aTri.P1;
    // The rotation that turns the normal into the x axis; the plane is then y, z.
    const T3Matrix R = MulMatrix3(RotMatrixY(std::asin(std::clamp(n.z, -1.0, 1.0))), RotMatrixZ(-std::atan2(n.y, n.x)));
    auto toPlane = [&](const T3Vector& p) {
        const T3Vector q = MulMatrix3Vector(R, Sub3Vector(p, O));
        return TClipVertex{q.y, q.z};
    };

    TClipPolygon subject, clip, result;
    CreateSingleContourPolygon(int32_t(aPoints.size()), subject);
    for (size_t i = 0; i < aPoints.size(); ++i) subject.Contour[0].Vertex[i] = toPlane(aPoints[i]);
    CreateSingleContourPolygon(3, clip);
    clip.Contour[0].Vertex[0] = toPlane(aTri.P1);
    clip.Contour[0].Vertex[1] = toPlane(aTri.P2);
    clip.Contour[0].Vertex[2] = toPlane(aTri.P3);
    ClipPolygons(clo_Int, subject, clip, result);

    const int32_t num = Get_NumVerticesFirstContour(result);
    bool ok = false;
    if (num < 3)
        aPatch.clear();
    else {
        const T3Matrix Rt = TransposeMatrix3(R);
        aPatch.resize(size_t(num));
        for (int32_t i = 0; i < num; ++i) {
            const TClipVertex& v = result.Contour[0].Vertex[size_t(i)];
            // The normal is the x axis in the rotated system, so x = 0.1 becomes the lift off the
            // plane.
            aPatch[size_t(i)] = Add3Vector(MulMatrix3Vector(Rt, {0.1, v.x, v.y}), O);
        }
        ok = true;
    }
    FreePolygon(subject);
    FreePolygon(clip);
    FreePolygon(result);
    return ok;
}
