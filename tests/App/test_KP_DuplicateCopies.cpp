// Where copies of a system or a venue plane go and what they are called:
// the offset steps, whole turns of the angle, the two mirrors (a plane's
// copy covering the mirror image of the plane), and the names of several
// copies.

#include "TestChecks.h"

#include "KP_DuplicateCopies.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemWall.h"
#include "KP_Vertices.h"

#include "W_Math2.h"

#include <gtest/gtest.h>

namespace {

// Sets the point and the angle b; the other angles keep whatever a fresh TKPPosRec starts with, as
// the tests here compare b alone.
TKPPosRec DupPos(double x, double y, double z, double b)
{
    TKPPosRec p;
    p.P = {x, y, z};
    p.A.b = b;
    return p;
}

// Returns the corners in the item's own order. ExpectMirrorImage ignores that order, while the
// index by index comparisons further down depend on it.
T3VectorVector DupCorners(const TKPVenueItemBase& aItem)
{
    T3VectorVector v;
    aItem.Get_Vertices(v);
    return v;
}

/// The copy covers the mirror image of the original: every mirrored corner
/// is one of the copy's corners.
void ExpectMirrorImage(const T3VectorVector& aOriginal, const T3VectorVector& aCopy, TKPDuplicateModes aMode)
{
    // The loop only looks for original corners among the copy's, so the equal count is what rules
    // out a copy with extra corners.
    ASSERT_EQ(aOriginal.size(), aCopy.size());
    for (T3Vector p : aOriginal) {
        // FlipX mirrors across the X axis and so negates y, FlipY negates x: (4, 3) becomes (4,
        // -3) or (-4, 3).
        if (aMode == dupm_FlipX) p.y = -p.y;
        if (aMode == dupm_FlipY) p.x = -p.x;
        bool found = false;
        // Any corner of the copy may match, since a mirrored shape can list its corners in another
        // order. The tolerance absorbs the rounding of the sines and cosines.
        for (const T3Vector& q : aCopy) found = found || Distance3Vector(p, q) < 1e-9;
        EXPECT_TRUE(found) << "(" << p.x << ", " << p.y << ", " << p.z << ") is no corner of the copy";
    }
}

} // namespace

TEST(KP_DuplicateCopies, OffsetCopiesStepFromTheDuplicatedSystem)
{
    TKPDuplicateInputs in;
    in.Offset = {2, 0, 0};
    in.NumCopies = 3;
    // Every pass starts from the same position, so the step is (k + 1) times the offset and not a
    // sum over earlier copies: x is 3, 5 and 7 for k = 0, 1, 2.
    for (int32_t k = 0; k < 3; ++k) {
        TKPPosRec p = DupPos(1, 5, 2, 10);
        PlaceSystemCopy(in, k, p);
        EXPECT_DOUBLE_EQ(p.P.x, 1 + 2.0 * (k + 1));
        EXPECT_DOUBLE_EQ(p.P.y, 5);
        EXPECT_DOUBLE_EQ(p.A.b, 10);
    }

    // copy 12 (f = 13) of 30 degrees is turned by 390 reduced to 30
    in.Offset = {};
    // The point (1, 0, 3) is turned about the origin in the plane, so z stays 3. With the box set
    // b takes the reduced turn too: 20 + 30 = 50, where an unreduced turn would give 410.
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
    // Across Y a direction b becomes 180 - b, here 180 - 20 = 160, while across X it only changes
    // its sign.
    p = DupPos(4, 3, 1, 20);
    PlaceSystemCopy(in, 0, p);
    EXPECT_DOUBLE_EQ(p.P.x, -4);
    EXPECT_DOUBLE_EQ(p.P.y, 3);
    EXPECT_DOUBLE_EQ(p.A.b, 160);

    // Offset, angle and number of copies belong to the offset mode. In a mirror mode they are
    // dropped even when filled in, and exactly one copy is left, as a mirror has one image.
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

TEST(KP_DuplicateCopies, SeveralCopiesTakeTheNextFreeNamesFromTheNameGiven)
{
    struct Case
    {
        const char* text;
        int32_t numCopies;
        QStringList taken;
        const char* name;
    };
    const QStringList project{QStringLiteral("Array 5"), QStringLiteral("array 6"), QStringLiteral("Delay"),
                              QStringLiteral("Array 1 left")};
    // With one copy the name is only trimmed, even when it is taken. With several, a taken name
    // counts up: "Array 5" skips 5 and, letter case aside, "array 6", and gives 7. A name without
    // a number gets " 2", and a number inside the name is raised where it stands.
    const Case cases[] = {
        {"  Array 5 ", 1, project, "Array 5"},   // one copy: the name as typed
        {"Array 7", 3, project, "Array 7"},
        {"Array 5", 3, project, "Array 7"},      // letter case aside
        {"Delay", 2, project, "Delay 2"},
        {"Fill7", 2, {}, "Fill7"},
        {"Array 1 left", 2, project, "Array 2 left"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuplicateCopyName(QString::fromLatin1(c.text), c.numCopies, c.taken), QString::fromLatin1(c.name))
            << c.text;

    // copies named one after another each take the next free name
    QStringList taken = project;
    QStringList names;
    for (int k = 0; k < 3; ++k) {
        // The new name has to join the taken ones before the next call, otherwise each pass would
        // answer "Array 4". As it is, 4 is free, then 4, 5 and 6 are taken and 7 follows, then 8.
        names.append(DuplicateCopyName(QStringLiteral("Array 4"), 3, taken));
        taken.append(names.back());
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Array 4"), QStringLiteral("Array 7"), QStringLiteral("Array 8")}));
}

TEST(KP_DuplicateCopies, MirroredPlanesCoverTheMirrorImage)
{
    struct Case
    {
        const char* name;
        TKPVenueAnchorTypes anchor;
        TKPVenueRotModeTypes rotMode;
    };
    // An anchor off the middle is the hard case: with the same corner anchored at the mirrored
    // point, the plane would extend to the wrong side. The turn about the centre is tried as well,
    // because there the anchor is not the pivot.
    const Case cases[] = {
        {"front middle", vat_P12, vrm_Anchor},
        {"corner", vat_P1, vrm_Anchor},
        {"back corner", vat_P3, vrm_Anchor},
        {"side middle", vat_P23, vrm_Anchor},
        {"corner, turned about the centre", vat_P4, vrm_Gravity},
        {"front middle, turned about the centre", vat_P12, vrm_Gravity},
    };
    for (const Case& c : cases) {
        for (TKPDuplicateModes mode : {dupm_FlipX, dupm_FlipY}) {
            SCOPED_TRACE(std::string(c.name) + (mode == dupm_FlipX ? ", across X" : ", across Y"));
            TKPVenueQuadParamsRec p;
            InitQuadParamsRec(p, false);
            // Unequal widths and a turn of 25 degrees keep a wrongly placed copy from matching the
            // mirror image by chance.
            p.W1 = 6;
            p.W2 = 10;
            p.D = 8;
            p.dH = 2;
            p.Rot = 25;
            p.Pos = {5, 3, 1};
            p.Pos_AnchorType = c.anchor;
            p.RotModeType = c.rotMode;
            TKPVenueItemQuad quad(p, kpa_Seated, 1, QStringLiteral("Stalls"));
            // The copy starts with the same parameters as the original, and PlaceVenueCopy then
            // moves it in place. The original stays as the shape to compare with.
            TKPVenueItemQuad copy(p, kpa_Seated, 1, QStringLiteral("Stalls 2"));
            TKPDuplicateInputs in;
            in.Mode = mode;
            PlaceVenueCopy(in, 0, copy);
            ExpectMirrorImage(DupCorners(quad), DupCorners(copy), mode);
            EXPECT_DOUBLE_EQ(copy.Get_QuadParams().Rot, mode == dupm_FlipX ? -25 : 155);
            // VenueCopyVertices gives the copy's corners from the original alone. They must agree
            // with the placed copy index by index, so here the order of the corners counts too.
            const T3VectorVector checked = VenueCopyVertices(in, quad);
            const T3VectorVector placed = DupCorners(copy);
            ASSERT_EQ(checked.size(), placed.size());
            for (size_t i = 0; i < placed.size(); ++i) ExpectNear(checked[i], placed[i], 1e-9);
        }
    }

    // a wall anchored right is anchored left across either axis; a centred wall stays centred
    for (TKPVenueAnchorWallTypes anchor : {vawt_Right, vawt_Left, vawt_Center}) {
        for (TKPDuplicateModes mode : {dupm_FlipX, dupm_FlipY}) {
            SCOPED_TRACE(anchor);
            TKPVenueItemWall wall({4, 2, 0}, kpa_NoAudience, 1, QStringLiteral("Wall"));
            TKPVenueWallParamsRec w = wall.Get_WallParams();
            w.W = 8;
            w.H = 3;
            w.Rot = 30;
            w.Pos_AnchorType = anchor;
            wall.Set_WallParams(w);
            wall.Setup(false);
            // Built at the origin on purpose: its place must come from the parameters taken over
            // from the first wall, otherwise the corners could not match the mirror image.
            TKPVenueItemWall copy({0, 0, 0}, kpa_NoAudience, 1, QStringLiteral("Wall 2"));
            copy.Set_WallParams(w);
            TKPDuplicateInputs in;
            in.Mode = mode;
            PlaceVenueCopy(in, 0, copy);
            EXPECT_EQ(copy.Get_WallParams().Pos_AnchorType, SwapWallAnchor(anchor));
            ExpectMirrorImage(DupCorners(wall), DupCorners(copy), mode);
        }
    }
    EXPECT_EQ(SwapWallAnchor(vawt_Right), vawt_Left);
    EXPECT_EQ(SwapWallAnchor(vawt_Center), vawt_Center);

    // a polygon keeps its face's side: the mirrored vertices run the other way
    const T3VectorVector square = {{1, 1, 0}, {3, 1, 0}, {3, 2, 0}, {1, 2, 0}};
    TKPVenueItemPoly poly(square, kpa_Standing, 1, QStringLiteral("Floor"), false);
    TKPDuplicateInputs in;
    in.Mode = dupm_FlipX;
    PlaceVenueCopy(in, 0, poly);
    // Mirroring alone would reverse the sense of rotation, so the order is reversed as well: the
    // last vertex (1, 2) comes first as (1, -2), and the first one (1, 1) comes last as (1, -1).
    const T3VectorVector v = DupCorners(poly);
    ASSERT_EQ(v.size(), 4u);
    ExpectNear(v[0], T3Vector(1, -2, 0));
    ExpectNear(v[3], T3Vector(1, -1, 0));
}

TEST(KP_DuplicateCopies, OffsetPlaneCopiesStepFromThePlane)
{
    TKPVenueQuadParamsRec p;
    InitQuadParamsRec(p, true);
    p.Pos = {1, 0, 0};
    p.Rot = 10;
    TKPDuplicateInputs in;
    in.Offset = {2, 0, 0};
    in.NumCopies = 3;
    for (int32_t k = 0; k < 3; ++k) {
        // PlaceQuadCopy returns a new record and leaves p as it was, so each copy steps from the
        // original: x is 3, 5 and 7.
        const TKPVenueQuadParamsRec c = PlaceQuadCopy(in, k, p);
        ExpectNear(c.Pos, T3Vector(1 + 2.0 * (k + 1), 0, 0));
        EXPECT_DOUBLE_EQ(c.Rot, 10);
    }
    in.Offset = {};
    in.Angle = 30;
    const TKPVenueQuadParamsRec c12 = PlaceQuadCopy(in, 12, p);   // 13 x 30 = 390, reduced to 30
    ExpectNear(c12.Pos, T3Vector(std::cos(WConst::Pi / 6), std::sin(WConst::Pi / 6), 0), 1e-12);
    EXPECT_DOUBLE_EQ(c12.Rot, 40);

    TKPVertices v;
    v.Assign(T3VectorVector{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // The angle left from the step before has to go back to 0, or the polygon would be turned as
    // well. Copy index 1 moves by twice the offset, so the corner (1, 1, 0) arrives at y = 1 + 2 *
    // 5 = 11.
    in.Angle = 0;
    in.Offset = {0, 5, 0};
    PlacePolygonCopy(in, 1, v);
    T3VectorVector w;
    v.Get_Vertices(w);
    ExpectNear(w[2], T3Vector(1, 11, 0));
}
