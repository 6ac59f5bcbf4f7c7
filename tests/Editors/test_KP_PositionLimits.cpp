// How far from its venue a system may be placed: the span of the venue's
// planes, the origin and the system's own place, widened by the margin,
// in the unit shown.

#include "KP_PositionLimits.h"

#include "KP_Common.h"
#include "KP_Venue.h"
#include "KP_VenueItemQuad.h"

#include "GlobalGuard.h"

#include <gtest/gtest.h>

namespace {

void ExpectLimits(const std::array<TMinMaxRec, 3>& aLimits, const std::array<TMinMaxRec, 3>& aExpected)
{
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(aLimits[k].min, aExpected[k].min, 1e-9);
        EXPECT_NEAR(aLimits[k].max, aExpected[k].max, 1e-9);
    }
}

} // namespace

TEST(PositionLimits, TheVenueTheOriginAndThePresentPlaceAreWidenedByTheMargin)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    const double m = SystemPositionMargin;
    // no venue: the origin and the system
    ExpectLimits(SystemPositionLimits(nullptr, {0, 0, 9}), {{{-m, m}, {-m, m}, {-m, 9 + m}}});
    ExpectLimits(SystemPositionLimits(nullptr, {-30, 5, 0}), {{{-30 - m, m}, {-m, 5 + m}, {-m, m}}});

    // a floor far out and a balcony above it
    TKPVenue venue;
    venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2000, -10, 0}, {2040, -10, 0}, {2040, 10, 0}, {2000, 10, 0}}, kpa_Seated, 0,
        QStringLiteral("Floor"), false));
    venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2030, -60, 12}, {2040, -60, 14}, {2040, 60, 14}, {2030, 60, 12}}, kpa_Seated, 0,
        QStringLiteral("Balcony"), false));
    ExpectLimits(SystemPositionLimits(&venue, {0, 0, 9}), {{{-m, 2040 + m}, {-60 - m, 60 + m}, {-m, 14 + m}}});

    // a place beyond every limit (read from an old project) stays within them
    ExpectLimits(SystemPositionLimits(&venue, {1e9, 0, 0}), {{{-m, 1e9 + m}, {-60 - m, 60 + m}, {-m, 14 + m}}});
    // and nothing is allowed beyond 1e15
    EXPECT_DOUBLE_EQ(SystemPositionLimits(nullptr, {2e15, 0, 0})[0].max, 1e15);
}

TEST(PositionLimits, TheMarginIsShownInFeetWhenFeetAreShown)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Feet);
    const double feet = LengthFromSI(SystemPositionMargin);
    EXPECT_GT(feet, 3000);
    ExpectLimits(SystemPositionLimits(nullptr, {0, 0, 30}), {{{-feet, feet}, {-feet, feet}, {-feet, 30 + feet}}});
}

TEST(PositionLimits, AMicrophoneIsHeldToTheSideViewAndItsPlaceWidenedByTheMargin)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    const double m = SystemPositionMargin;
    const auto limits = SideViewPointLimits({5, 70}, {-2, 18}, {20, 1.5});
    EXPECT_DOUBLE_EQ(limits[0].min, -m);
    EXPECT_DOUBLE_EQ(limits[0].max, 70 + m);
    EXPECT_DOUBLE_EQ(limits[1].min, -2 - m);
    EXPECT_DOUBLE_EQ(limits[1].max, 18 + m);
    // a point placed beyond (an old dialog state) may stay where it is
    EXPECT_DOUBLE_EQ(SideViewPointLimits({5, 70}, {-2, 18}, {3000, 1.5})[0].max, 3000 + m);
}
