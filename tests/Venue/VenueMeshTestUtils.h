#pragma once
// What the tests of the geometry readers share: the triangles of a mesh read
// back, their extent, and the folder of the real model files.
#include "KP_Venue_Mesh.h"

#include <QString>

#include <algorithm>
#include <limits>
#include <vector>

/// The installed sample models written by other programs.
inline QString RealModel(const char* aRelative)
{
    return QStringLiteral("/usr/share/assimp/models/") + QString::fromUtf8(aRelative);
}

/// Every triangle of the mesh in list order, as Get_TriCoord reads it.
inline std::vector<TTriRec> MeshTriangles(const TTriangles& m)
{
    std::vector<TTriRec> out;
    for (int32_t i = 0; i < m.Get_NumTriangles(); ++i) {
        TTriRec t;
        int32_t g = 0, idx = 0;
        QString tag;
        m.Get_TriCoord(i, t, g, idx, tag);
        out.push_back(t);
    }
    return out;
}

/// Width, depth and height of the box around every triangle's corners.
inline T3Vector MeshExtent(const TTriangles& m)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    T3Vector lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const TTriRec& t : MeshTriangles(m))
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) {
                lo.P[a] = std::min(lo.P[a], t[k].P[a]);
                hi.P[a] = std::max(hi.P[a], t[k].P[a]);
            }
    return {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
}
