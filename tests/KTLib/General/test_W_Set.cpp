/*
 * Checks that a set over a 64-bit word keeps members from bit 0 to bit 63 distinct through
 * construction, set operations and conversion to and from the raw word.
 */
#include "W_Set.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
enum TWide : uint32_t { w_0, w_1, w_31 = 31, w_32 = 32, w_43 = 43, w_63 = 63 };
} // namespace

// Members above bit 31 must neither be lost nor land on a lower bit.
TEST(W_Set, SixtyFourBitSetKeepsEveryMemberApart)
{
    TSmallSet64<TWide> s = {w_0, w_43};
    EXPECT_EQ(s.ToQWord(), (uint64_t(1) << 43) | 1);
    EXPECT_TRUE(s.Contains(w_43));
    EXPECT_FALSE(s.Contains(w_32));
    // A shift done in 32 bits could put w_43 on bit 43 - 32 = 11, which is the bit tested here.
    EXPECT_FALSE(s.Contains(TWide(43 - 32))) << "no wrap into the lower word";
    s.Include(w_63);
    s.Exclude(w_0);
    EXPECT_EQ(s, (TSmallSet64<TWide>{w_43, w_63}));
    const TSmallSet64<TWide> warn = {w_31, w_43};
    EXPECT_EQ(s * warn, TSmallSet64<TWide>{w_43});
    EXPECT_EQ(s - warn, TSmallSet64<TWide>{w_63});
    EXPECT_EQ((s + warn).ToQWord(), (uint64_t(1) << 63) | (uint64_t(1) << 43) | (uint64_t(1) << 31));
    EXPECT_EQ(TSmallSet64<TWide>::FromQWord(s.ToQWord()), s);
    s.Set(w_43, false);
    s.Set(w_63, false);
    EXPECT_TRUE(s.IsEmpty());
}
