// The view's orientation turned by drags and keys: the 10-pixel grid, the
// scaling of a drag by the rectangle's inclusive size, the axis schemes, the
// whole turns removed toward zero, the angle text and the block stream.
#include "W_MouseRot.h"

#include "StreamTestUtils.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

namespace {

const T3Vector MouseRotStart{-240, 180, 65};
/// 200 x 100 pixels counted inclusively.
const TIntRect MouseRotRect{0, 0, 199, 99};

void MouseRotExpectAngles(const TWMouseRot& r, const T3Vector& a)
{
    EXPECT_DOUBLE_EQ(r.Get_RotAngles().x, a.x);
    EXPECT_DOUBLE_EQ(r.Get_RotAngles().y, a.y);
    EXPECT_DOUBLE_EQ(r.Get_RotAngles().z, a.z);
}

} // namespace

TEST(MouseRot, DragAcrossTheWholeWidthTurnsBy250Degrees)
{
    TWMouseRot r(glr_EulerZ, MouseRotStart);
    r.MouseDown({0, 0}, MouseRotRect, false);
    r.MouseMove({200, 0}, MouseRotRect, false);
    MouseRotExpectAngles(r, {-240, 180, 315});
    EXPECT_TRUE(r.Get_HasMoved());
    EXPECT_EQ(r.Get_RotAnglesStr(), QStringLiteral("X=-240.0°, Y=180.0°, Z=315.0°"));
    // a second drag gives 565, less one whole turn
    r.MouseDown({0, 0}, MouseRotRect, false);
    r.MouseMove({200, 0}, MouseRotRect, false);
    EXPECT_DOUBLE_EQ(r.Get_RotAngles().z, 205);
    r.MouseUp();
    EXPECT_FALSE(r.Get_HasMoved());
}

TEST(MouseRot, DragStepsFollowTheGridAndTheAxisScheme)
{
    struct Case
    {
        const char* Name;
        TGLRotationTypes Type;
        bool HorizConstrain;
        std::vector<QPoint> Moves; ///< after MouseDown at (3, 3)
        T3Vector Angles;
        bool HasMoved;
    };
    const Case cases[] = {
        {"within one grid cell nothing turns", glr_EulerZ, false, {{9, 9}}, MouseRotStart, false},
        {"small steps add up once a grid line is crossed",
         glr_EulerZ,
         false,
         {{6, 3}, {9, 3}, {12, 3}},
         {-240, 180, 65 + 12.5},
         true},
        {"diagonal d.x = -d.y turns both", glr_EulerZ, false, {{23, -27}}, {-240 - 50, 180, 65 + 25}, true},
        {"constrained: a vertical drag changes nothing", glr_EulerZ, true, {{3, 53}}, MouseRotStart, true},
        {"EulerX turns y horizontally", glr_EulerX, false, {{43, 23}}, {-240 + 50, 180 + 50, 65}, true},
        {"EulerY turns y, reduced toward zero", glr_EulerY, false, {{203, 3}}, {-240, 430 - 360, 65}, true},
        {"an unknown scheme turns nothing", TGLRotationTypes(7), false, {{103, 53}}, MouseRotStart, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TWMouseRot r(c.Type, MouseRotStart);
        r.MouseDown({3, 3}, MouseRotRect, c.HorizConstrain);
        for (QPoint p : c.Moves) r.MouseMove(p, MouseRotRect, c.HorizConstrain);
        MouseRotExpectAngles(r, c.Angles);
        EXPECT_EQ(r.Get_HasMoved(), c.HasMoved);
    }
}

TEST(MouseRot, AnUnknownSchemeLeavesTheMoveFlagAsItWas)
{
    TWMouseRot r(glr_EulerZ, MouseRotStart);
    r.MouseDown({0, 0}, MouseRotRect, false);
    r.MouseMove({20, 0}, MouseRotRect, false);
    ASSERT_TRUE(r.Get_HasMoved());
    r.Set_RotType(TGLRotationTypes(3));
    r.MouseMove({0, 0}, MouseRotRect, false);
    EXPECT_TRUE(r.Get_HasMoved());
    r.KeyDown(10, dtLeft);
    EXPECT_DOUBLE_EQ(r.Get_RotAngles().z, 65 + 25);
}

TEST(MouseRot, KeysTurnByTheIncrement)
{
    struct Case
    {
        const char* Name;
        TDirTypes Dir;
        T3Vector Angles;
    };
    const Case cases[] = {
        {"left", dtLeft, {-240, 180, 65 - 200}},
        {"right, reduced toward zero", dtRight, {-240, 180, 265}},
        {"top, beyond a whole turn", dtTop, {-440 + 360, 180, 65}},
        {"bottom", dtBottom, {-40, 180, 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TWMouseRot r(glr_EulerZ, MouseRotStart);
        r.KeyDown(200, c.Dir);
        MouseRotExpectAngles(r, c.Angles);
    }
}

TEST(MouseRot, MatrixIsTheEulerMatrixOfTheAngles)
{
    const TWMouseRot r(glr_EulerZ, MouseRotStart);
    EXPECT_EQ(r.Get_OpenGLMatrix(), EulerToGLMatrix(MouseRotStart));
}

TEST(MouseRot, StreamRestoresTheAnglesAndIgnoresTheReservedBytes)
{
    const TWMouseRot in(glr_EulerZ, {12.25, -359.5, 1e-9});
    auto S = TWStreamer::Create_Memory();
    in.StreamWriter(*S);
    QByteArray bytes = BytesOf(*S);
    // tag and end position (12 bytes), 4 reserved, 3 doubles, 64 reserved, tag
    ASSERT_EQ(bytes.size(), 12 + 4 + 24 + 64 + 4);
    for (int i : {12, 15, 40, 70, 103}) bytes[i] = char(0xAB);
    auto R = StreamerOf(bytes);
    TWMouseRot out(glr_EulerX, {});
    out.StreamReader(*R);
    EXPECT_TRUE(R->Eof());
    MouseRotExpectAngles(out, {12.25, -359.5, 1e-9});
    EXPECT_EQ(out.Get_RotType(), glr_EulerX); // the scheme is not stored
}
