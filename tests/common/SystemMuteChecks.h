#pragma once
// What muting and the polarity do to any system's pressure: muted it gives
// nothing and says so, unless the mute is ignored, when it gives exactly
// what it gave before; inverted it gives the same pressure with the sign
// turned. The system leaves the check as it came.

#include "KP_System_Base.h"

#include <gtest/gtest.h>

#include <cmath>

/// aSystem's pressure at aAt for one frequency, without venue; whether a
/// radiation point contributed goes to aSounds.
inline Complex MuteCheckPressureAt(const TKPSystemBase& aSystem, double aFrequ, const T3Vector& aAt, bool aIgnoreMute,
                                   bool& aSounds)
{
    Complex p{};
    aSounds =
        aSystem.Calc_Pressure(aFrequ, aAt, aIgnoreMute, nullptr, nullptr, nullptr, 0, sp_SPL, nullptr, nullptr, p);
    return p;
}

/// aSystem, set up and heard at aAt for aFrequ, mutes, ignores the mute on
/// demand and inverts.
inline void ExpectMutesIgnoresTheMuteAndInverts(TKPSystemBase& aSystem, double aFrequ, const T3Vector& aAt)
{
    bool r = false;
    const Complex p = MuteCheckPressureAt(aSystem, aFrequ, aAt, false, r);
    ASSERT_TRUE(r);
    const double magnitude = std::hypot(p.x, p.y);
    ASSERT_GT(magnitude, 0);

    // muted: nothing and false, unless the mute is ignored
    aSystem.Set_IsSystemMute(true);
    EXPECT_TRUE(aSystem.Get_IsSystemMute());
    r = true;
    const Complex muted = MuteCheckPressureAt(aSystem, aFrequ, aAt, false, r);
    EXPECT_EQ(std::hypot(muted.x, muted.y), 0);
    EXPECT_FALSE(r);
    const Complex ignored = MuteCheckPressureAt(aSystem, aFrequ, aAt, true, r);
    EXPECT_TRUE(r);
    EXPECT_EQ(ignored.x, p.x);
    EXPECT_EQ(ignored.y, p.y);
    aSystem.Set_IsSystemMute(false);

    // the polarity turns the sign and nothing else
    const TKPElectronicsRec was = aSystem.Get_Electronics();
    TKPElectronicsRec e = was;
    e.Invert = !e.Invert;
    aSystem.Set_Electronics(e);
    const Complex inv = MuteCheckPressureAt(aSystem, aFrequ, aAt, false, r);
    EXPECT_TRUE(r);
    EXPECT_NEAR(inv.x, -p.x, 1e-14 * magnitude);
    EXPECT_NEAR(inv.y, -p.y, 1e-14 * magnitude);
    aSystem.Set_Electronics(was);
}
