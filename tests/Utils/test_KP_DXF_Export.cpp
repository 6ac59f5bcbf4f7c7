// The DXF primitives: group lines, number texts and the polyline layout.
#include "KP_DXF_Export.h"

#include <gtest/gtest.h>

// Fixed notation still holds at 0.00001, and 1e-6 already switches to an exponent, which is
// written without a plus sign or padding. A whole number of 15 digits still fits without one.
TEST(KP_DXF_Export, NumbersInTheGeneralFormat)
{
    EXPECT_EQ(DXF_ValueStr(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(DXF_ValueStr(-3), QStringLiteral("-3"));
    EXPECT_EQ(DXF_ValueStr(0.125), QStringLiteral("0.125"));
    EXPECT_EQ(DXF_ValueStr(1e-6), QStringLiteral("1E-6"));
    EXPECT_EQ(DXF_ValueStr(0.00001), QStringLiteral("0.00001"));
    EXPECT_EQ(DXF_ValueStr(0), QStringLiteral("0"));
    EXPECT_EQ(DXF_ValueStr(0.3048), QStringLiteral("0.3048"));
    EXPECT_EQ(DXF_ValueStr(123456789012345.0), QStringLiteral("123456789012345"));
    EXPECT_EQ(DXF_ValueStr(1.5e20), QStringLiteral("1.5E20"));
    EXPECT_EQ(DXF_ValueStr(0.1 + 0.2), QStringLiteral("0.3")); // 15 significant digits
}

// A group code and its value take one string each, so a vertex is 12 strings. The functions append
// to the list, hence the clear between cases.
TEST(KP_DXF_Export, VertexAndPolylineLayout)
{
    QStringList sl;
    DXF_Vertex("A", {1.5, 0, -2}, sl);
    const QStringList expected = {"  0", "VERTEX", "  8", "A", "  70", "  32", "  10", "1.5", "  20", "0", "  30", "-2"};
    EXPECT_EQ(sl, expected);

    sl.clear();
    DXF_Polyline("L", {{0, 0, 0}}, true, sl);
    EXPECT_TRUE(sl.isEmpty());
    DXF_Polyline("L", {{0, 0, 0}, {1, 0, 0}}, false, sl);
    // Two vertices take 24 strings, header and SEQEND the other 10. Closing the line adds 12 more,
    // the size of one further vertex. A single point writes nothing.
    EXPECT_EQ(sl.size(), 34);
    EXPECT_EQ(sl[1], QStringLiteral("POLYLINE"));
    EXPECT_EQ(sl.last(), QStringLiteral("SEQEND"));
    sl.clear();
    DXF_Polyline("L", {{0, 0, 0}, {1, 0, 0}}, true, sl);
    EXPECT_EQ(sl.size(), 46);
    sl.clear();
    DXF_Line("L", {1, 2, 3}, {4, 5, 6}, sl);
    // Type, layer and six coordinates make 8 pairs; the end point starts with code 11 at index 10.
    EXPECT_EQ(sl.size(), 16);
    EXPECT_EQ(sl[10], QStringLiteral("  11"));
    EXPECT_EQ(sl[15], QStringLiteral("6"));
    sl.clear();
    DXF_BeginSection(sl);
    DXF_Entities(sl);
    DXF_EndSection(sl);
    DXF_EndOfFile(sl);
    EXPECT_EQ(sl, QStringList({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
}
