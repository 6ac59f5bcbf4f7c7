#pragma once
// Helpers of the tests of the 3D view's drawing: colour checks and the
// white-on-black flag restored after a test.
#include "KP_Utils.h"
#include "W_Utils.h"

#include <gtest/gtest.h>

inline void ExpectColor(const T3Vector& c, double r, double g, double b, double tol = 1e-9)
{
    EXPECT_NEAR(c.x, r, tol);
    EXPECT_NEAR(c.y, g, tol);
    EXPECT_NEAR(c.z, b, tol);
}

/// Sets the white-on-black flag of the 3D view and restores it afterwards.
struct TWhiteOnBlack
{
    bool Saved = IsWhiteOnBlackActive;
    explicit TWhiteOnBlack(bool on) { IsWhiteOnBlackActive = on; }
    ~TWhiteOnBlack() { IsWhiteOnBlackActive = Saved; }
    TWhiteOnBlack(const TWhiteOnBlack&) = delete;
    TWhiteOnBlack& operator=(const TWhiteOnBlack&) = delete;
};
