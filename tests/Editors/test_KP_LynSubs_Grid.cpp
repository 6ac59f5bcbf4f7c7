// The sub-array editor's delay grid without its window: the rows a stacked
// column reverses, the shades of the steering groups, the delays and the
// front/back texts, and the steering group entries a product offers.

#include "KP_LynSubs_Grid.h"

#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArraySubs_Classic.h"

#include "W_Strings.h"

#include "DrawTestSystem.h"

#include <gtest/gtest.h>

namespace {

// Builds a column from a catalogue product. A flown one hangs at 8 m and a stacked one stands at
// 0. Setup comes last so that it works from the count, group, angle and position set before it.
std::unique_ptr<TKPSystemLynArraySubs_Classic> Column(const char* aID, int32_t aNum, TLynSteeringGroupTypes aGroup,
                                                      double aAngle)
{
    auto sys = std::make_unique<TKPSystemLynArraySubs_Classic>(CatalogueProduct<TKPProtoLynArray>(aID));
    sys->Set_NumSpeakersPerRow(aNum);
    sys->Set_SteeringGroupType(aGroup);
    sys->Set_SteeringAngle(aAngle);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, sys->IsFlown() ? 8.0 : 0.0};
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

} // namespace

TEST(LynSubsGrid, AStackedColumnReadsTopToBottomAndShowsEachSubsMounting)
{
    auto sys = Column("LynK12_Subs_Stacked", 4, hwsg_By1, 0);
    ASSERT_TRUE(sys->IsStacked());
    // Speaker indices start at 0, so 3 is the fourth and topmost sub, which a stacked column lists
    // in its first row. Setup runs again to take in the change.
    sys->Set_IndividualCardioSpeaker(3, inc_BA);
    sys->Setup(false);
    const auto rows = LynSubsDelayRows(*sys);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Number, QStringLiteral("4"));
    EXPECT_EQ(rows[3].Number, QStringLiteral("1"));
    EXPECT_TRUE(rows[0].HasRadio);
    EXPECT_EQ(rows[0].Radiation, QStringLiteral("BA"));
    EXPECT_EQ(rows[1].Radiation, QStringLiteral("FR"));
    // Grid rows count from 1 and subs from 0. In a stacked column of four, row 1 is sub 3 and row
    // 4 is sub 0; in a flown one row 1 is sub 0. The second check makes sure both conversions undo
    // each other.
    for (int32_t row = 1; row <= 4; ++row) {
        EXPECT_EQ(LynSubsSubOfRow(row, 4, true), 4 - row);
        EXPECT_EQ(LynSubsRowOfSub(LynSubsSubOfRow(row, 4, true), 4, true), row);
        EXPECT_EQ(LynSubsSubOfRow(row, 4, false), row - 1);
    }
}

TEST(LynSubsGrid, RowsOfOneSteeringGroupShareTheirShadeAndAngleZeroDelaysNothing)
{
    struct Case { TLynSteeringGroupTypes Group; std::vector<uint32_t> Shades; };
    const uint32_t E = LynSubsShadeEven, O = LynSubsShadeOdd;
    // The shade changes with the group, not with the row: six subs grouped by 2 give even, even,
    // odd, odd, even, even.
    const Case cases[] = {{hwsg_By2, {E, E, O, O, E, E}}, {hwsg_By1, {E, O, E, O, E, O}},
                          {hwsg_By3, {E, E, E, O, O, O}}};
    for (const Case& c : cases) {
        auto sys = Column("LynK12_Subs_Flown", 6, c.Group, 0);
        const auto rows = LynSubsDelayRows(*sys);
        ASSERT_EQ(rows.size(), 6u);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].Shade, c.Shades[i]) << "group " << int(c.Group) << " row " << i + 1;
            // No delay is written as a bare "0", without decimals.
            EXPECT_EQ(rows[i].Delay, QStringLiteral("0"));
            EXPECT_EQ(rows[i].Number, QString::number(i + 1));
        }
    }
    // a steered column delays its groups, in milliseconds: groups of subs
    // 0.525 m high, (subs a group) * 0.525 m * sin(angle) / c a group
    struct Steered { TLynSteeringGroupTypes Group; double Angle; std::vector<const char*> Delays; };
    // Grouped by 2 at 20 degrees, one step is 2 * 0.525 m * 0.342 = 0.359 m, about 1.05 ms. The
    // last group has no delay, the middle one gets one step and the first two, hence 2.09.
    // Rounding comes after multiplying: single subs step by 0.52, yet five steps show 2.62 and not
    // 2.60.
    const Steered steered[] = {{hwsg_By2, 20, {"2.09", "2.09", "1.05", "1.05", "0", "0"}},
                               {hwsg_By1, 20, {"2.62", "2.09", "1.57", "1.05", "0.52", "0"}},
                               {hwsg_By3, 30, {"2.29", "2.29", "2.29", "0", "0", "0"}}};
    for (const Steered& c : steered) {
        auto sys = Column("LynK12_Subs_Flown", 6, c.Group, c.Angle);
        const auto rows = LynSubsDelayRows(*sys);
        // The sizes must agree before the loop, which indexes the expected delays by row.
        ASSERT_EQ(rows.size(), c.Delays.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].Delay, QString::fromLatin1(c.Delays[i])) << "group " << int(c.Group) << " row " << i + 1;
    }
    const QStringList lines = LynSubsDelayLines(LynSubsDelayRows(*Column("LynK12_Subs_Flown", 6, hwsg_By2, 20)));
    // A heading and six rows make seven lines, with the columns separated by tabs.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("#\tDelay/ms\tRadiation type"));
    EXPECT_EQ(lines[1], QStringLiteral("1\t2.09\tFR"));
}

// A product without individual mounting has no choice per row, so each row repeats the text of the
// whole array.
TEST(LynSubsGrid, WithoutIndividualMountingEveryRowShowsTheArraysRadiation)
{
    auto sys = Column("LynU_QB18_Subs", 3, hwsg_By2, 0);
    for (const TLynSubsDelayRow& r : LynSubsDelayRows(*sys)) {
        EXPECT_FALSE(r.HasRadio);
        EXPECT_EQ(r.Radiation, sys->Get_RadiationDirectionStr());
    }
}

TEST(LynSubsGrid, SteeringGroupEntriesStopAtTheProductsLargestGroup)
{
    EXPECT_EQ(LynSubsSteeringGroupEntries(hwsg_By1), QStringList{QStringLiteral("Individually")});
    EXPECT_EQ(LynSubsSteeringGroupEntries(hwsg_By2),
              (QStringList{QStringLiteral("Individually"), QStringLiteral("Grouped by 2")}));
    EXPECT_EQ(LynSubsSteeringGroupEntries(hwsg_By3).size(), 3);
    EXPECT_EQ(LynSubsSteeringGroupEntries(hwsg_By4).size(), 4);
    // Without a largest group the list is not cut and offers all four entries.
    EXPECT_EQ(LynSubsSteeringGroupEntries(hwsg_None).size(), 4);
    // The arguments are the stored group and the number of entries offered; the result is an index
    // from 0. Grouped by 2 is the second of two entries, so 1. A group that is not in the list, or
    // none, falls back to entry 0.
    EXPECT_EQ(LynSubsSteeringGroupEntry(hwsg_By2, 2), 1);
    EXPECT_EQ(LynSubsSteeringGroupEntry(hwsg_By3, 2), 0);   // stored beyond the list
    EXPECT_EQ(LynSubsSteeringGroupEntry(hwsg_None, 4), 0);
}
