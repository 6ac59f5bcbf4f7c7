#pragma once

// The primitives from which every DXF output (ASCII form) of the program is
// built: each appends its groups to a list of text lines, two lines per
// group (the group-code line and the value line).

#include "W_Utils.h"

#include <QString>
#include <QStringList>

/// Two blanks followed by the code in decimal.
void DXF_GroupCode(int32_t aCode, QStringList& aSL);
/// The number in the general format with 15 significant digits, "." as
/// decimal separator: fixed notation for decimal exponents from -5 to 14,
/// otherwise scientific with "E"; trailing zeros and a bare point dropped
/// (2.5, -3, 0.125, 1E-6).
QString DXF_ValueStr(double aValue);
void DXF_Value(double aValue, QStringList& aSL);

void DXF_BeginSection(QStringList& aSL);   ///< 0 = "SECTION"
void DXF_EndSection(QStringList& aSL);     ///< 0 = "ENDSEC"
void DXF_EndOfFile(QStringList& aSL);      ///< 0 = "EOF"
void DXF_Entities(QStringList& aSL);       ///< 2 = "ENTITIES"

/// 0 = "LINE", 8 = layer, 10/20/30 start, 11/21/31 end.
void DXF_Line(const QString& aLayer, const T3Vector& aP1, const T3Vector& aP2, QStringList& aSL);
/// 0 = "VERTEX", 8 = layer, 70 = 32, 10/20/30 the point.
void DXF_Vertex(const QString& aLayer, const T3Vector& aP, QStringList& aSL);
/// Nothing for fewer than two points; else the 3D polyline header (0 =
/// "POLYLINE", 8 = layer, 66 = 1, 70 = 8), one vertex per point, the first
/// point again when closed, 0 = "SEQEND".
void DXF_Polyline(const QString& aLayer, const T3VectorVector& aPoints, bool aClosed, QStringList& aSL);
/// The four corners and the first again.
void DXF_PolylineQuad(const QString& aLayer, const TQuadRec& aQuad, QStringList& aSL);
/// The three corners and the first again.
void DXF_PolylineTri(const QString& aLayer, const TTriRec& aTri, QStringList& aSL);
