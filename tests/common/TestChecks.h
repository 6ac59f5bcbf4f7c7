#pragma once
// Checks that several test programs of the general library and above share.
#include "W_Utils.h"

#include <gtest/gtest.h>

#include <functional>

/// The code of the EKTSystem error that f raises, 0 when it raises none.
inline int SystemCode(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EKTSystem& e) {
        return e.Code();
    }
    return 0;
}

/// Expects each coordinate of a within tol of b's.
inline void ExpectNear(const T3Vector& a, const T3Vector& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

inline void ExpectNear(const T2Vector& a, const T2Vector& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}
