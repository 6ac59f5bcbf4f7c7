// Where copies of a system go and what they are called: the offset steps,
// whole turns of the angle, the two mirrors, and the names of several
// copies.

#include "KP_DuplicateCopies.h"

#include <gtest/gtest.h>

namespace {

TKPPosRec DupPos(double x, double y, double z, double b)
{
    TKPPosRec p;
    p.P = {x, y, z};
    p.A.b = b;
    return p;
}

} // namespace

TEST(KP_DuplicateCopies, OffsetCopiesStepFromTheDuplicatedSystem)
{
    TKPDuplicateInputs in;
    in.Offset = {2, 0, 0};
    in.NumCopies = 3;
    for (int32_t k = 0; k < 3; ++k) {
        TKPPosRec p = DupPos(1, 5, 2, 10);
        PlaceSystemCopy(in, k, p);
        EXPECT_DOUBLE_EQ(p.P.x, 1 + 2.0 * (k + 1));
        EXPECT_DOUBLE_EQ(p.P.y, 5);
        EXPECT_DOUBLE_EQ(p.A.b, 10);
    }

    // copy 12 (f = 13) of 30 degrees is turned by 390 reduced to 30
    in.Offset = {};
    in.Angle = 30;
    in.RotateSpeakerAngle = true;
    TKPPosRec p = DupPos(1, 0, 3, 20);
    PlaceSystemCopy(in, 12, p);
    EXPECT_NEAR(p.P.x, std::cos(30 * WConst::Pi / 180), 1e-12);
    EXPECT_NEAR(p.P.y, std::sin(30 * WConst::Pi / 180), 1e-12);
    EXPECT_DOUBLE_EQ(p.P.z, 3);
    EXPECT_DOUBLE_EQ(p.A.b, 50);

    // (1, 0, 0) by 90 degrees is (0, 1, 0); without the box b stays
    in.Angle = 90;
    in.RotateSpeakerAngle = false;
    p = DupPos(1, 0, 0, 20);
    PlaceSystemCopy(in, 0, p);
    EXPECT_NEAR(p.P.x, 0, 1e-12);
    EXPECT_NEAR(p.P.y, 1, 1e-12);
    EXPECT_DOUBLE_EQ(p.A.b, 20);
}

TEST(KP_DuplicateCopies, MirrorsNegateOneCoordinateAndTurnTheAngle)
{
    TKPDuplicateInputs in;
    in.Mode = dupm_FlipX;
    TKPPosRec p = DupPos(4, 3, 1, 20);
    PlaceSystemCopy(in, 0, p);
    EXPECT_DOUBLE_EQ(p.P.x, 4);
    EXPECT_DOUBLE_EQ(p.P.y, -3);
    EXPECT_DOUBLE_EQ(p.A.b, -20);

    in.Mode = dupm_FlipY;
    p = DupPos(4, 3, 1, 20);
    PlaceSystemCopy(in, 0, p);
    EXPECT_DOUBLE_EQ(p.P.x, -4);
    EXPECT_DOUBLE_EQ(p.P.y, 3);
    EXPECT_DOUBLE_EQ(p.A.b, 160);

    TKPDuplicateInputs fields;
    fields.Mode = dupm_FlipY;
    fields.Offset = {1, 2, 3};
    fields.Angle = 45;
    fields.NumCopies = 4;
    const TKPDuplicateInputs read = DuplicateInputsOfMode(fields);
    EXPECT_EQ(read.NumCopies, 1);
    EXPECT_EQ(read.Angle, 0);
    EXPECT_EQ(read.Offset.x, 0);
}

TEST(KP_DuplicateCopies, SeveralCopiesAreNumberedAfterTheProjectsSystems)
{
    struct Case
    {
        const char* text;
        int32_t numCopies, copy, numAll;
        const char* name;
    };
    const Case cases[] = {
        {"  Array 5 ", 1, 0, 10, "Array 5"},
        {"Array 5", 3, 0, 10, "Array 11"},
        {"Array 5", 3, 2, 10, "Array 13"},
        {"Delay", 2, 1, 4, "Delay 6"},
        {"Fill7", 2, 0, 7, "Fill8"},
        {"Array 1 left", 2, 1, 3, "Array 5 left"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuplicateCopyName(QString::fromLatin1(c.text), c.numCopies, c.copy, c.numAll),
                  QString::fromLatin1(c.name))
            << c.text << " copy " << c.copy;
}
