#pragma once
// What the tests of the geometry readers share: the triangles of a mesh read
// back, their extent, the folder of the real model files, and STL files
// written from triangles; the vertices of a venue's planes.
#include "KP_Venue.h"
#include "KP_Venue_Mesh.h"

#include <QByteArray>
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

// The unit cube as twelve triangles.
inline std::vector<TTriRec> StlCube()
{
    const T3Vector p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int f[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<TTriRec> t;
    for (const auto& q : f) {
        t.push_back({p[q[0]], p[q[1]], p[q[2]]});
        t.push_back({p[q[0]], p[q[2]], p[q[3]]});
    }
    return t;
}

inline QByteArray StlAsciiText(const std::vector<TTriRec>& tris, bool capitals)
{
    QByteArray s = "solid cube\n";
    for (const TTriRec& t : tris) {
        s += "  facet normal 0 0 0\n    outer loop\n";
        for (int k = 0; k < 3; ++k)
            s += "      vertex " + QByteArray::number(t[k].x) + " " + QByteArray::number(t[k].y) + "\t " +
                 QByteArray::number(t[k].z) + "\n";
        s += "    endloop\n  endfacet\n";
    }
    s += "endsolid cube\n";
    return capitals ? s.toUpper() : s;
}

inline QByteArray StlBinary(const std::vector<TTriRec>& tris, uint32_t count)
{
    QByteArray b(80, ' ');
    b.replace(0, 5, "solid");
    b.append(reinterpret_cast<const char*>(&count), 4);
    for (const TTriRec& t : tris) {
        float rec[12] = {};
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) rec[3 + 3 * k + a] = float(t[k].P[a]);
        b.append(reinterpret_cast<const char*>(rec), sizeof rec);
        b.append(2, '\0');
    }
    return b;
}

/// Every plane's world vertices, in list order.
inline std::vector<T3VectorVector> PolygonsOf(const TKPVenue& v)
{
    std::vector<T3VectorVector> out;
    for (int32_t i = 0; i < v.Get_VenueItems().Count(); ++i) {
        T3VectorVector p;
        v.Get_VenueItems().Get(i)->Get_Vertices(p);
        out.push_back(p);
    }
    return out;
}
