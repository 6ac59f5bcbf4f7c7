/*
 * Checks the calculation behind Roomcast: from the size of a room, its audience and the speakers'
 * coverage angles, Calc_Layout derives counts, spacings and heights and decides in HasTop whether
 * an upper surround layer is needed. The expected figures are worked out independently or compared
 * between two ways of stating the same room, in metres and in feet. Several tests carry the result
 * on to Build_DrawElements and LayoutToList, because scene and report must follow the same
 * decision. Room lengths are taken in the unit of the global UnitType, which has to be set before
 * Calc_Layout; computed lengths are in metres.
 */
#include "RoomcastTestUtils.h"

#include "Platform/Exception.h"
#include "Roomcast_Print_Utils.h"
#include "Roomcast_Utils.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

using namespace Roomcast;

namespace {

// Walks through one layout from the audience area to the decision on the upper layer, so a failure
// here shows at which stage the figures first go wrong.
TEST(RoomcastDesign, DefaultSeatedDesignGivesTheProposedLayout)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    TRoomcastDesign d = RoomcastDefaultDesign();
    Calc_Layout(d);
    EXPECT_NEAR(d.LISI.Length_aud, 17, 1e-12);
    EXPECT_NEAR(d.LISI.Width_aud, 9, 1e-12);
    // The LISI rectangle covers 40 % of the audience area: 0.4 x 17 x 9 = 61.2 square metres. It
    // is reached by taking the same amount, about 4.21 m, off both sides: 17 - 4.21 = 12.79 and 9
    // - 4.21 = 4.79.
    EXPECT_NEAR(d.LISI.Length_LISI, 12.79, 0.005);
    EXPECT_NEAR(d.LISI.Width_LISI, 4.79, 0.005);
    EXPECT_NEAR(d.LISI.Length_LISI * d.LISI.Width_LISI, 0.4 * 17 * 9, 1e-9);

    // Five speakers have four gaps, 4 x 2.5 = 10 m in all.
    EXPECT_EQ(d.FOH.Qty, 5);
    EXPECT_DOUBLE_EQ(d.FOH.Step, 2.5);
    EXPECT_DOUBLE_EQ(d.FOH.Height, 4);

    // 1.3 m above the seated ear height of 1.2 m.
    EXPECT_DOUBLE_EQ(d.SR.Height, 2.5);
    EXPECT_EQ(d.SR.SideQty, 5);
    EXPECT_NEAR(d.SR.SideStep, 4.47, 0.005);
    EXPECT_EQ(d.SR.FrontQty, 2);
    EXPECT_EQ(d.SR.RearQty, 2);

    EXPECT_EQ(d.Top.F2RQty, 3);
    EXPECT_EQ(d.Top.S2SQty, 3);
    EXPECT_EQ(d.Top.TotalQty, 9);
    // Both steps grow with the height above the ears and with the sine of half the coverage angle
    // in their own direction, which is why the two differ under one ceiling.
    EXPECT_NEAR(d.Top.F2RStep, 5.43, 0.005);
    EXPECT_NEAR(d.Top.S2SStep, 3.13, 0.005);
    EXPECT_DOUBLE_EQ(d.Top.Height, 6);
    EXPECT_FALSE(d.HasTop) << "the calculation decides: no upper layer";

    // the elevation gap between the first top and the first front surround
    const TRoomcastDrawElements scene = Build_DrawElements(d);
    const double L = d.VenueDim.Length;
    const TRoomcastDrawSpeaker* top = RoomcastFindSpeakers(scene, ast_Top);
    const TRoomcastDrawSpeaker* front = RoomcastFindSpeakers(scene, ast_SR, sit_Front);
    ASSERT_TRUE(top && front);
    // Compares the first speaker of each group. Only y and z go into the gap, so it is judged in
    // the cross-section of the room and the distance along its length plays no part.
    const T3Vector T = top->Get_Positions()[0].P, S = front->Get_Positions()[0].P;
    // The gap is the top's elevation less the surround's, in degrees. At about -0.2 it is far from
    // the 21.2 at which a surround with 60 degrees of vertical coverage needs help from an upper
    // layer, hence no SR2 in the scene.
    EXPECT_NEAR(Get_SR2_ElevationGap(T.y, T.z, S.y, S.z), -0.2, 0.05);
    EXPECT_NEAR(Get_SR2_Threshold(d.Speaker.SR_vcov), 21.2, 0.05);
    EXPECT_EQ(RoomcastFindSpeakers(scene, ast_SR2), nullptr);
    EXPECT_NEAR(T.x + L / 2, (17 - 2 * d.Top.F2RStep) / 2, 1e-9);
}

TEST(RoomcastDesign, SpacingsFollowHalfTheCoverageAngle)
{
    // at 90 and 100 degrees the sine of half the angle differs from that of
    // the angle (at the default 120 degrees the two are equal); the front
    // aisle wider than the rear one tells the front wall from the rear one
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    struct TCase
    {
        double SRHoriz, TopF2R, TopS2S;
        double SideStep, FrontStep, RearStep, F2RStep, S2SStep;
        int32_t SideQty, F2RQty, S2SQty;
    };
    // The top's two angles are swapped between the cases and its steps swap with them. 4.80000 /
    // 4.43070 = 1.0833, which is sin 50 / sin 45, so the step follows half the angle. The counts
    // stay at 4 by 2. The front step is larger than the rear one because of the wider front aisle.
    const TCase cases[] = {
        {90, 90, 100, 3.92551, 4.25736, 3.61194, 4.43070, 4.80000, 6, 4, 2},
        {100, 100, 90, 4.12312, 4.49302, 3.77177, 4.80000, 4.43070, 6, 4, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.SRHoriz);
        const TRoomcastDesign d = RoomcastCoverageDesign(c.SRHoriz, c.TopF2R, c.TopS2S);
        EXPECT_NEAR(d.SR.SideStep, c.SideStep, 5e-5);
        EXPECT_NEAR(d.SR.FrontStep, c.FrontStep, 5e-5);
        EXPECT_NEAR(d.SR.RearStep, c.RearStep, 5e-5);
        EXPECT_EQ((std::array{d.SR.FrontQty, d.SR.SideQty, d.SR.RearQty}), (std::array{2, c.SideQty, 2}));
        EXPECT_NEAR(d.Top.F2RStep, c.F2RStep, 5e-5);
        EXPECT_NEAR(d.Top.S2SStep, c.S2SStep, 5e-5);
        EXPECT_EQ((std::array{d.Top.F2RQty, d.Top.S2SQty}), (std::array{c.F2RQty, c.S2SQty}));
    }
}

// One row of the table of edge cases: Edit changes the default room or speakers before the layout
// is calculated, Check looks at what is special to that row, and HasTop is compared for every row.
struct TRoomcastCase
{
    const char* Name;
    std::function<void(TRoomcastVenueDimRec&, TRoomcastSpeakerRec&)> Edit;
    bool HasTop; ///< the upper surround layer is needed
    std::function<void(const TRoomcastDesign&)> Check;
};

// Asks the report's side of the question: does the layout listing hold any line of the upper
// surround block? HasTop is handed on as the design has it, so the answer shows whether the
// listing obeys it.
bool RoomcastListsSR2(const TRoomcastDesign& d)
{
    QStringList layout;
    LayoutToList(d.FOH, d.SR, d.SR2, d.Top, d.HasTop, layout);
    return std::any_of(layout.begin(), layout.end(), [](const QString& s) { return s.startsWith(QStringLiteral("SR2-")); });
}

TEST(RoomcastDesign, EdgesOfTheRoomAndStage)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    // Some rows in figures: a 30 m stage gets 7 speakers with 6 gaps of 5 m; without a stage both
    // count and step are 0. With a standing audience the surrounds go up to 2.9 m and SR2 to (6 +
    // 2.9) / 2 = 4.45 m. That row also shows that the SR2 record is filled in even when HasTop is
    // false.
    const TRoomcastCase cases[] = {
        {"default", [](auto&, auto&) {}, false, [](const TRoomcastDesign& d) { EXPECT_EQ(d.SR.FrontQty, 2); }},
        {"30 m stage", [](auto& v, auto&) { v.Stage_Width = 30; v.Width = 40; }, false,
         [](const TRoomcastDesign& d) { EXPECT_EQ(d.FOH.Qty, 7); EXPECT_DOUBLE_EQ(d.FOH.Step, 5); }},
        {"no stage", [](auto& v, auto&) { v.Stage_Width = 0; }, false,
         [](const TRoomcastDesign& d) { EXPECT_EQ(d.FOH.Qty, 0); EXPECT_EQ(d.FOH.Step, 0); }},
        {"room 0.5 m wide", [](auto& v, auto&) { v.Width = 0.5; v.Stage_Width = 0.5; v.Aisle_Sides = 0; }, false,
         [](const TRoomcastDesign& d) { EXPECT_EQ(d.SR.FrontQty, 0); EXPECT_EQ(d.SR.RearQty, 0); }},
        {"side aisles wider than half the room", [](auto& v, auto&) { v.Aisle_Sides = 7; }, true,
         [](const TRoomcastDesign& d) {
             // Two aisles of 7 m take more than the room's width. The audience width must stop at
             // 0 instead of turning negative, and the tops then still get one row.
             EXPECT_EQ(d.LISI.Width_aud, 0);
             EXPECT_NEAR(d.LISI.Width_LISI, 0, 1e-12);
             EXPECT_EQ(d.Top.S2SQty, 1);
         }},
        {"ceiling at ear height", [](auto& v, auto&) { v.Height = 1.2; v.Stage_Height = 1.2; v.Stage_Floor = 1; },
         true,
         [](const TRoomcastDesign& d) {
             // With the ceiling at the seated ear height of 1.2 m there is no height left to
             // cover, so the step is 0. The count cannot be had by dividing by that step and is
             // held at one speaker each way.
             EXPECT_EQ(d.Top.F2RStep, 0);
             EXPECT_EQ(d.Top.F2RQty, 1);
             EXPECT_EQ(d.Top.S2SQty, 1);
             EXPECT_EQ(d.Top.TotalQty, 1);
         }},
        {"standing audience", [](auto& v, auto&) { v.AudienceType = aud_Standing; }, false,
         [](const TRoomcastDesign& d) { EXPECT_DOUBLE_EQ(d.SR.Height, 2.9); EXPECT_DOUBLE_EQ(d.SR2.Height, (6 + 2.9) / 2); }},
        {"high hall needs the upper layer", [](auto& v, auto&) { v.Height = 20; }, true,
         [](const TRoomcastDesign& d) { EXPECT_GT(d.SR2.SideQty, 0); }},
        // 8 m high: the tops stand 13° above the front surrounds, short of
        // the 21.2° of a 60° surround, beyond the 7.4° of a 20° one
        {"8 m hall", [](auto& v, auto&) { v.Height = 8; }, false, [](const TRoomcastDesign&) {}},
        {"8 m hall, narrow surrounds", [](auto& v, auto& s) { v.Height = 8; s.SR_vcov = 20; }, true,
         [](const TRoomcastDesign&) {}},
        // a front wall without a surround: the right wall's speaker (1.25 m
        // off the centre line at 2.5 m) is the one the tops are held
        // against, 26.6° below them; the FOH line's end (1.5 m off, 4 m
        // high) would give 20.6°, under the 21.2° from which L2 is needed
        {"no front surround: the right wall decides",
         [](auto& v, auto&) { v.Width = 3; v.Stage_Width = 3; v.Height = 20; }, true,
         [](const TRoomcastDesign& d) {
             // Confirms that this room is the intended case: no front speaker, but side speakers
             // to take its place. Elevations are measured from the floor on the centre line, so
             // the wall speaker stands at atan(2.5 / 1.25) = 63.4 degrees and a top on the centre
             // line at 90, which gives the 26.6.
             EXPECT_EQ(d.SR.FrontQty, 0);
             EXPECT_GT(d.SR.SideQty, 1);
         }},
    };
    for (const TRoomcastCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row starts from a new default design, so edits do not add up from row to row.
        TRoomcastDesign d = RoomcastDefaultDesign();
        c.Edit(d.VenueDim, d.Speaker);
        Calc_Layout(d);
        c.Check(d);
        // the calculation decides; the room view and the report follow it
        EXPECT_EQ(d.HasTop, c.HasTop);
        // Scene and report are built separately from the same design, so both are held against
        // HasTop.
        EXPECT_EQ(RoomcastFindSpeakers(Build_DrawElements(d), ast_SR2, sit_Left) != nullptr, d.HasTop);
        EXPECT_EQ(RoomcastListsSR2(d), d.HasTop);
    }
}

TEST(RoomcastDesign, TheStageStaysWithinTheRoom)
{
    struct TCase
    {
        const char* Name;
        double Width, Height, StageWidth, StageFloor, StageHeight;
        double WantWidth, WantFloor, WantHeight;
    };
    // Width and opening are cut to the room, and the floor is then cut to the opening as already
    // corrected. The last row needs that order: the 4 m opening becomes 3 under the ceiling, and
    // the floor goes from 5 to 3. Cut against the old opening it would stop at 4, above the
    // ceiling.
    const TCase cases[] = {
        {"within the room", 12, 6, 10, 1, 4, 10, 1, 4},
        {"stage wider than the room", 12, 6, 14, 1, 4, 12, 1, 4},
        {"stage opening above the ceiling", 12, 6, 10, 1, 8, 10, 1, 6},
        {"floor above the opening", 12, 6, 10, 5, 4, 10, 4, 4},
        {"floor above a ceiling that cuts the opening", 12, 3, 10, 5, 4, 10, 3, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRoomcastVenueDimRec v;
        v.Width = c.Width;
        v.Height = c.Height;
        v.Stage_Width = c.StageWidth;
        v.Stage_Floor = c.StageFloor;
        v.Stage_Height = c.StageHeight;
        const TRoomcastVenueDimRec before = v;
        Clamp_StageToRoom(v);
        EXPECT_EQ(v.Stage_Width, c.WantWidth);
        EXPECT_EQ(v.Stage_Floor, c.WantFloor);
        EXPECT_EQ(v.Stage_Height, c.WantHeight);
        // Puts the three stage fields back, so that comparing the whole records shows whether any
        // other field was touched.
        v.Stage_Width = before.Stage_Width;
        v.Stage_Floor = before.Stage_Floor;
        v.Stage_Height = before.Stage_Height;
        EXPECT_EQ(v, before) << "nothing else changes";
    }
}

TEST(RoomcastDesign, CountsBeyondTheIntegerRangeRaiseTheRangeError)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    TRoomcastDesign d = RoomcastDefaultDesign();
    // The top spacing depends on the height and stays at a few metres, so this length asks for
    // some 1e14 rows, far beyond the roughly 2.1e9 of a 32-bit count. The calculation must throw
    // instead of letting the number wrap.
    d.VenueDim.Length = 1e15;
    EXPECT_THROW(Calc_Layout(d), ERangeError);
    d = RoomcastDefaultDesign();
    d.VenueDim.Stage_Width = 1e12;
    // The room is widened along with the stage so that the stage still fits; the tiny coverage
    // angle then drives up the FOH count.
    d.VenueDim.Width = 1e12;
    d.Speaker.FOH_hcov = 0.0001;
    EXPECT_THROW(Calc_Layout(d), ERangeError);
}

TEST(RoomcastDesign, ALayoutBeyondWhatAViewHoldsIsRefusedBeforeItIsBuilt)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    TRoomcastDesign d = RoomcastDefaultDesign();
    Calc_Layout(d);
    // Kept for comparison: a refused layout must leave the records of the last good one as they
    // were.
    const TRoomcastDesign last = d;
    // 1 km square under a ceiling a hand above the ears: a top grid of
    // 8819 x 15275 positions 11 cm apart
    d.VenueDim.Length = 1000;
    d.VenueDim.Width = 1000;
    // 0.1 m above the seated ears. The grid comes to 8819 x 15275 = 134710225 positions, which
    // still fits a 32-bit integer, so it is the limit on positions that stops it and not the range
    // error of the test above.
    d.VenueDim.Height = 1.3;
    try {
        Calc_Layout(d);
        ADD_FAILURE() << "the room was laid out";
    } catch (const ERoomcastLayoutTooLarge& e) {
        // Takes the number out of the message, since the user is to learn how many positions the
        // room would need as well as the limit.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("need (\\d+) speaker positions")).match(e.Message());
        ASSERT_TRUE(m.hasMatch()) << e.Message().toStdString();
        EXPECT_GT(m.captured(1).toLongLong(), 134000000);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("more than the 10000"))) << e.Message().toStdString();
    }
    EXPECT_EQ(d.Top, last.Top) << "the last layout stays";
    EXPECT_EQ(d.SR, last.SR);
    EXPECT_EQ(d.FOH, last.FOH);
    // 1 km square and 100 m high needs a 9 x 15 top grid 111 m apart; an
    // arena, one of the largest real rooms, a few hundred positions
    d.VenueDim.Height = 100;
    Calc_Layout(d);
    // The same floor area under a higher ceiling: 9 x 15 = 135 tops, so what made the grid too
    // large was the small height and not the size of the room.
    EXPECT_EQ(d.Top.F2RQty, 9);
    EXPECT_EQ(d.Top.S2SQty, 15);
    EXPECT_LT(Get_LayoutPositionCount(d), 300);
    d.VenueDim.Length = 150;
    d.VenueDim.Width = 100;
    d.VenueDim.Height = 25;
    Calc_Layout(d);
    EXPECT_LE(Get_LayoutPositionCount(d), RoomcastMaxPositions);
    const TRoomcastDrawElements scene = Build_DrawElements(d);
    // Adds up the speakers actually placed. The scene may hold elements of other kinds, and the
    // cast passes over those.
    int64_t placed = 0;
    for (const auto& e : scene)
        if (const auto* s = dynamic_cast<const TRoomcastDrawSpeaker*>(e.get())) placed += s->Get_PositionsCount();
    EXPECT_LE(placed, Get_LayoutPositionCount(d)) << "the count bounds what the scene places";
    // An empty scene would satisfy the upper bound as well.
    EXPECT_GT(placed, 0);
}

// A single speaker has no step to be placed by, so it goes to the middle of its wall. Both
// position functions have the same signature and must agree on this, so the loop runs them through
// one pointer.
TEST(RoomcastDesign, SingleSpeakersSitOnTheCentreLines)
{
    TRoomcastVenueDimRec v;
    TRoomcastSRRec r;
    r.SideQty = 1;
    r.FrontQty = 1;
    r.Height = 3;
    T3Vector P1, P2;
    double ha = 0, va = 0;
    int32_t n = 0;
    for (auto get : {&Get_SR_Positions, &Get_SR2_Positions}) {
        get(v, r, sit_Left, P1, P2, ha, va, n);
        EXPECT_EQ(n, 1);
        // Half the 20 m length. x is counted here from the end wall, while y is counted from the
        // centre line: -5.75 is half the 12 m width less 0.25 m. The right wall mirrors y and
        // keeps x.
        EXPECT_DOUBLE_EQ(P1.x, 10);
        EXPECT_DOUBLE_EQ(P1.y, -5.75);
        EXPECT_EQ(ha, 90);
        get(v, r, sit_Right, P1, P2, ha, va, n);
        EXPECT_DOUBLE_EQ(P1.x, 10);
        EXPECT_DOUBLE_EQ(P1.y, 5.75);
        get(v, r, sit_Front, P1, P2, ha, va, n);
        EXPECT_DOUBLE_EQ(P1.y, 0);
    }
    // a single front speaker stands at 90°: the upper layer is never needed
    EXPECT_FALSE(Is_SR2_Needed(-1, 100, 0, 2.5, 60));
}

// A room typed in feet is the same room as in metres: a sweep of rooms
// across the upper layer's threshold, each designed in both units, gives the
// same quantities, the same spacings and the same decision on the upper layer.
TEST(RoomcastDesign, ARoomInFeetIsDesignedAsTheSameRoomInMetres)
{
    // The unit is switched twice for each room below.
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    int32_t withL2 = 0, withoutL2 = 0;
    for (const double length : {12.0, 24.0, 45.0})
        for (const double width : {8.0, 17.5, 32.0})
            for (const double height : {3.5, 6.0, 9.5, 14.0, 21.0})
                for (const TRoomcastAudienceTypes audience : {aud_Seated, aud_Standing}) {
                    SCOPED_TRACE(testing::Message() << length << " x " << width << " x " << height << " m, audience "
                                                    << audience);
                    TRoomcastDesign metres = RoomcastDefaultDesign();
                    TRoomcastVenueDimRec& v = metres.VenueDim;
                    v.Length = length;
                    v.Width = width;
                    v.Height = height;
                    // Stage width and height are fractions of the room's, so the stage fits in
                    // each of the 90 rooms.
                    v.Stage_Width = 0.6 * width;
                    v.Stage_Height = 0.5 * height;
                    v.Aisle_Front = 2.5;
                    v.Aisle_Sides = 1.25;
                    v.Aisle_Rear = 0.75;
                    v.AudienceType = audience;
                    // Copied before any layout, then its ten lengths are divided by 0.3048. Angles
                    // and audience type have no length in them and stay.
                    TRoomcastDesign feet = metres;
                    for (double* x : {&feet.VenueDim.Length, &feet.VenueDim.Width, &feet.VenueDim.Height,
                                      &feet.VenueDim.Stage_Width, &feet.VenueDim.Stage_Floor,
                                      &feet.VenueDim.Stage_Height, &feet.VenueDim.Stage_Depth,
                                      &feet.VenueDim.Aisle_Front, &feet.VenueDim.Aisle_Sides,
                                      &feet.VenueDim.Aisle_Rear})
                        *x /= 0.3048;
                    // UnitType tells Calc_Layout how to read the room, so it has to be set before
                    // each of the two calls. With the wrong unit a 12 m room would be taken for
                    // one of 12 ft.
                    UnitType = kpu_Meter;
                    Calc_Layout(metres);
                    UnitType = kpu_Feet;
                    Calc_Layout(feet);
                    (metres.HasTop ? withL2 : withoutL2) += 1;
                    EXPECT_EQ(feet.HasTop, metres.HasTop);
                    EXPECT_EQ(feet.FOH.Qty, metres.FOH.Qty);
                    EXPECT_NEAR(feet.FOH.Step, metres.FOH.Step, 1e-9) << "computed lengths stay in metres";
                    // Both surround layers are compared, SR2 even in rooms that do not need it,
                    // since its record is calculated there too.
                    for (const auto& [f, m] : {std::pair{&feet.SR, &metres.SR}, std::pair{&feet.SR2, &metres.SR2}}) {
                        EXPECT_EQ((std::array<int32_t, 3>{f->FrontQty, f->SideQty, f->RearQty}),
                                  (std::array<int32_t, 3>{m->FrontQty, m->SideQty, m->RearQty}));
                        EXPECT_NEAR(f->SideStep, m->SideStep, 1e-9);
                        EXPECT_NEAR(f->Height, m->Height, 1e-9);
                    }
                    EXPECT_EQ((std::array<int32_t, 2>{feet.Top.F2RQty, feet.Top.S2SQty}),
                              (std::array<int32_t, 2>{metres.Top.F2RQty, metres.Top.S2SQty}));
                    EXPECT_NEAR(feet.Top.F2RStep, metres.Top.F2RStep, 1e-9);
                }
    // If the sweep fell on one side of the threshold, equal HasTop values would prove little.
    EXPECT_GT(withL2, 10) << "the sweep reaches rooms that need the upper layer";
    EXPECT_GT(withoutL2, 10) << "and rooms that do not";
}

TEST(RoomcastDesign, UnitsConvertThereAndBack)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Feet);
    TRoomcastVenueDimRec v;
    Init_VenueDim(v);
    // In feet the defaults are round figures of their own, not converted metres: 20 m would be
    // 65.6 ft.
    EXPECT_EQ(v.Length, 60);
    EXPECT_EQ(v.Width, 36);
    EXPECT_EQ(v.Height, 18);
    // Gives the room in metres whatever the current unit, here 60 ft as 18.288 m.
    EXPECT_NEAR(v.Get_SICopy().Length, 60 * 0.3048, 1e-12);
    TRoomcastVenueDimRec w = v;
    // Target unit first, source unit second. The work is done on a copy so that v keeps the
    // starting values, and a small tolerance allows for rounding in the two conversions.
    w.Convert_Units(kpu_Meter, kpu_Feet);
    w.Convert_Units(kpu_Feet, kpu_Meter);
    EXPECT_NEAR(w.Aisle_Rear, v.Aisle_Rear, 1e-12);
    EXPECT_NEAR(w.Length, v.Length, 1e-12);
}

} // namespace
