/*
 * Turns lines, vertices and polylines into ASCII DXF text by appending strings to a caller's list.
 * Output funnels through DXF_GroupCode for code lines and DXF_Value for real numbers, so the
 * entity functions merely choose codes and order. A polyline is a header, its vertices and a
 * SEQEND, in that sequence. Nothing is kept between calls: the caller brackets entities with the
 * section and end-of-file functions itself.
 */
#include "KP_DXF_Export.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Group(int32_t aCode, const QString& aValue, QStringList& aSL)
{
    DXF_GroupCode(aCode, aSL);
    aSL << aValue;
}

void GroupValue(int32_t aCode, double aValue, QStringList& aSL)
{
    DXF_GroupCode(aCode, aSL);
    DXF_Value(aValue, aSL);
}

// DXF spaces the coordinates of a point ten codes apart: aCode 11 gives 11, 21 and 31 for x, y and
// z.
void Point(int32_t aCode, const T3Vector& p, QStringList& aSL)
{
    GroupValue(aCode, p.x, aSL);
    GroupValue(aCode + 10, p.y, aSL);
    GroupValue(aCode + 20, p.z, aSL);
}

// Opens a polyline that stays open until SeqEnd, with nothing but vertices between. The values 1
// and 8 go through DXF_GroupCode, so they carry the two leading blanks too.
void PolylineHeader(const QString& aLayer, QStringList& aSL)
{
    Group(0, QStringLiteral("POLYLINE"), aSL);
    Group(8, aLayer, aSL);
    DXF_GroupCode(66, aSL);
    DXF_GroupCode(1, aSL);
    DXF_GroupCode(70, aSL);
    DXF_GroupCode(8, aSL);
}

void SeqEnd(QStringList& aSL) { Group(0, QStringLiteral("SEQEND"), aSL); }

/// The polyline of the first aCount corners and the first again.
template <class TCorners>
void ClosedPolyline(const QString& aLayer, const TCorners& aCorners, int aCount, QStringList& aSL)
{
    PolylineHeader(aLayer, aSL);
    for (int i = 0; i < aCount; ++i) DXF_Vertex(aLayer, aCorners[i], aSL);
    DXF_Vertex(aLayer, aCorners[0], aSL);
    SeqEnd(aSL);
}

/// Drops trailing zeros of the fraction and a point left bare.
std::string TrimFraction(std::string s)
{
    // Without a point the zeros belong to the integer: "100" must not shrink to "1".
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace

void DXF_GroupCode(int32_t aCode, QStringList& aSL) { aSL << QStringLiteral("  ") + QString::number(aCode); }

QString DXF_ValueStr(double aValue)
{
    if (aValue == 0 || !std::isfinite(aValue)) return QStringLiteral("0");
    char buf[64];
    // 15 significant digits: the decimal exponent after rounding decides the form
    auto r = std::to_chars(buf, buf + sizeof buf, aValue, std::chars_format::scientific, 14);
    // to_chars writes no terminating zero, so the text is cut at r.ptr.
    const std::string sci(buf, r.ptr);
    const size_t e = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string out;
    // The precision 14 - exponent keeps 15 significant digits: 2.5 has exponent 0, becomes
    // "2.50000000000000" and is trimmed to "2.5". At exponent 14 no decimals remain.
    if (exponent >= -5 && exponent < 15) {
        r = std::to_chars(buf, buf + sizeof buf, aValue, std::chars_format::fixed, 14 - exponent);
        out = TrimFraction(std::string(buf, r.ptr));
    } else {
        // For 1e-6 the mantissa "1.00000000000000" trims to "1", and atoi has already reduced
        // "-06" to -6, giving "1E-6".
        out = TrimFraction(sci.substr(0, e)) + "E" + std::to_string(exponent);
    }
    if (out == "-0") out = "0";
    return QString::fromStdString(out);
}

void DXF_Value(double aValue, QStringList& aSL) { aSL << DXF_ValueStr(aValue); }

void DXF_BeginSection(QStringList& aSL) { Group(0, QStringLiteral("SECTION"), aSL); }
void DXF_EndSection(QStringList& aSL) { Group(0, QStringLiteral("ENDSEC"), aSL); }
void DXF_EndOfFile(QStringList& aSL) { Group(0, QStringLiteral("EOF"), aSL); }
void DXF_Entities(QStringList& aSL) { Group(2, QStringLiteral("ENTITIES"), aSL); }

void DXF_Line(const QString& aLayer, const T3Vector& aP1, const T3Vector& aP2, QStringList& aSL)
{
    Group(0, QStringLiteral("LINE"), aSL);
    Group(8, aLayer, aSL);
    Point(10, aP1, aSL);
    Point(11, aP2, aSL);
}

void DXF_Vertex(const QString& aLayer, const T3Vector& aP, QStringList& aSL)
{
    Group(0, QStringLiteral("VERTEX"), aSL);
    Group(8, aLayer, aSL);
    DXF_GroupCode(70, aSL);
    DXF_GroupCode(32, aSL);
    Point(10, aP, aSL);
}

void DXF_Polyline(const QString& aLayer, const T3VectorVector& aPoints, bool aClosed, QStringList& aSL)
{
    if (aPoints.size() < 2) return;
    PolylineHeader(aLayer, aSL);
    for (const T3Vector& p : aPoints) DXF_Vertex(aLayer, p, aSL);
    // Closing is done by repeating the first vertex; the header's flag value stays the same for
    // open and closed polylines.
    if (aClosed) DXF_Vertex(aLayer, aPoints.front(), aSL);
    SeqEnd(aSL);
}

void DXF_PolylineQuad(const QString& aLayer, const TQuadRec& aQuad, QStringList& aSL)
{
    ClosedPolyline(aLayer, aQuad, 4, aSL);
}

void DXF_PolylineTri(const QString& aLayer, const TTriRec& aTri, QStringList& aSL)
{
    ClosedPolyline(aLayer, aTri, 3, aSL);
}
