#pragma once
// Writers of the blocks that only older programs wrote: the legacy vertex
// set, the legacy plane of older projects and the plane of the older rigging
// program, each of a chosen block version. The tests and the fuzz seeds
// build their inputs with them.

#include "KP_Filer.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemOld.h"
#include "KP_VerticesOld.h"
#include "W_Stream.h"

#include <QString>

struct TLegacyVertices
{
    int32_t Version = 5;
    T3VectorVector Points;
    TKPDataScaleRec Scale = [] {
        TKPDataScaleRec s;
        InitDataScaleRec(s);
        return s;
    }();
    TKPVenueVerticesTypes Type = vvt_Polygon;
    TKPVenueQuadParamsRec Quad;
    int32_t EdgeFlags = 0;
};

inline void WriteLegacyVertices(TWStreamer& S, const TLegacyVertices& v)
{
    S.WriteBegin(v.Version);
    S.WriteInt(static_cast<int32_t>(v.Points.size()));
    for (const T3Vector& p : v.Points) S.Write3Vector(p);
    if (v.Version >= 2) WriteDataScaleRec(v.Scale, S);
    if (v.Version >= 3) {
        S.WriteInt(v.EdgeFlags);
        for (int32_t i = 0; i < v.EdgeFlags; ++i) S.WriteBoolean(true);
    }
    if (v.Version >= 4) S.WriteInt(0);
    if (v.Version >= 5) {
        S.WriteType(v.Type);
        WriteQuadParamsRec(v.Quad, S);
    }
    S.WriteEnd();
}

struct TLegacyPlane
{
    int32_t Version = 5;
    QString Name = QStringLiteral("Plane");
    TKPAudienceTypes Audience = kpa_Seated;
    TLegacyVertices Vertices;
    int32_t Group = 3;
    bool Flag = true;
};

/// The project form: the item block, then the plane's block.
inline void WriteLegacyPlane(TWStreamer& S, const TLegacyPlane& p)
{
    TKPVenueItemOld item;
    item.Set_NameStr(p.Name);
    item.StreamWriter(S, false); // the item base's block
    S.WriteBegin(p.Version);
    S.WriteType(p.Audience);
    WriteLegacyVertices(S, p.Vertices);
    if (p.Version >= 2) TVenueContours(nullptr).StreamWriter(S, false);
    if (p.Version >= 3) {
        TKPVenuePicCtrlRec ctrl;
        InitVenuePicCtrlRec(ctrl);
        QImage pic(4, 2, QImage::Format_RGB32);
        pic.fill(Qt::red);
        WriteVenuePicture(ctrl, &pic, QStringLiteral("pic.jpg"), S);
    }
    if (p.Version >= 4) S.WriteInt(p.Group);
    if (p.Version >= 5) S.WriteBoolean(p.Flag);
    S.WriteEnd();
}

struct TRiggingPlane
{
    int32_t Version = 2;
    int32_t Number = 7;
    bool Enabled = true;
    TKPAudienceTypes Audience = kpa_Standing;
    TQuadRec Corners{T3Vector{0, 2, 0}, T3Vector{0, -2, 0}, T3Vector{4, -1, 1}, T3Vector{4, 1, 1}};
    QString Name = QStringLiteral("Stage");
};

/// The older rigging program's plane block.
inline void WriteRiggingPlane(TWStreamer& S, const TRiggingPlane& p)
{
    S.WriteBegin(p.Version);
    S.WriteInt(p.Number);
    if (p.Version <= 1) S.WriteBoolean(p.Enabled);
    S.WriteInt64(0);
    S.WriteType(p.Audience);
    for (int i = 0; i < 4; ++i) S.Write3Vector(p.Corners[i]);
    S.WriteString(p.Name);
    S.WriteEnd();
}
