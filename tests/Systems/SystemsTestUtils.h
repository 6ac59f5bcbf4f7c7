#pragma once
// What the systems tests share besides the shipped catalogue
// (CatalogDatabase.h): the single-frequency pressure of a system at a point;
// the all-band sum of a system's prepared sources against its own sum.

#include "CatalogDatabase.h"
#include "KP_Database.h"
#include "KP_System_Base.h"
#include "KP_System_PressureBands.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

/// The pressure of aSys at aP for one frequency, without venue; whether a
/// radiation point contributed goes to aResult.
inline Complex SystemPressureAt(const TKPSystemBase& aSys, double f, const T3Vector& aP, bool aIgnoreMute = true,
                                TLynSPTypes aSPType = sp_SPL, bool* aResult = nullptr)
{
    Complex p{};
    const bool r = aSys.Calc_Pressure(f, aP, aIgnoreMute, nullptr, nullptr, nullptr, 0, aSPType, nullptr, nullptr, p);
    if (aResult) *aResult = r;
    return p;
}

inline double PressureMagnitude(const Complex& p) { return std::hypot(p.x, p.y); }

/// The vector widths of the all-band sum that run on this processor (8 also
/// where it lacks AVX-512: in steps of 4 bands, with the same results).
inline std::vector<int32_t> RunnableVectorWidths()
{
    std::vector<int32_t> widths;
    for (int32_t w : {2, 4, 8})
        if (TKPPressureBands::Get_VectorWidthRuns(w)) widths.push_back(w);
    return widths;
}

/// Every source of aBands at aP, at each vector width that runs here,
/// one by one and all at once, against aSys's own sum band by band (level
/// factor aFactor, no venue), to a few units in the eleventh digit (aRelTol).
inline void ExpectBandsEqualSystemSums(TKPPressureBands& aBands, const TKPSystemBase& aSys, const T3Vector& aP,
                                       double aFactor, double aRelTol = 1e-11)
{
    const std::vector<double>& frequs = aBands.Get_Frequs();
    for (int32_t width : RunnableVectorWidths()) {
        SCOPED_TRACE(width);
        aBands.Set_VectorWidth(width);
        std::vector<double> re(frequs.size(), 0.0), im(frequs.size(), 0.0);
        for (int32_t s = 0; s < aBands.Get_NumSources(); ++s)
            EXPECT_TRUE(aBands.Add_Pressure(s, aP, nullptr, nullptr, re.data(), im.data()));
        std::vector<double> allRe(frequs.size(), 0.0), allIm(frequs.size(), 0.0);
        EXPECT_EQ(aBands.Add_Pressures(0, aBands.Get_NumSources(), aP, nullptr, nullptr, allRe.data(), allIm.data()),
                  aBands.Get_NumSources());
        for (size_t b = 0; b < frequs.size(); ++b) {
            Complex single{};
            aSys.Calc_Pressure_3D(frequs[b], aP, nullptr, nullptr, nullptr, single, aFactor);
            const double tol = aRelTol * std::max(PressureMagnitude(single), 1e-200) + 1e-300;
            EXPECT_NEAR(re[b], single.x, tol) << frequs[b];
            EXPECT_NEAR(im[b], single.y, tol) << frequs[b];
            EXPECT_NEAR(allRe[b], single.x, tol) << frequs[b] << " at once";
            EXPECT_NEAR(allIm[b], single.y, tol) << frequs[b] << " at once";
        }
    }
}

/// ExpectBandsEqualSystemSums at each point, to nine digits.
inline void ExpectBandsMatchSystem(TKPPressureBands& aBands, const TKPSystemBase& aSys, double aLevelFactor,
                                   const std::vector<T3Vector>& aPoints, const std::string& aName)
{
    SCOPED_TRACE(aName);
    for (const T3Vector& p : aPoints) ExpectBandsEqualSystemSums(aBands, aSys, p, aLevelFactor, 1e-9);
}
