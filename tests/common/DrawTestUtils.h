#pragma once
// Colour checks of the tests of the 3D view's drawing (the white-on-black
// flag is set for a test through TGlobalGuard).
#include "TestChecks.h"

#include <gtest/gtest.h>

inline void ExpectColor(const T3Vector& c, double r, double g, double b, double tol = 1e-9)
{
    ExpectNear(c, T3Vector{r, g, b}, tol);
}
