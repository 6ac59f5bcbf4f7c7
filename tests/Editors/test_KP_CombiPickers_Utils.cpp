// The combination pickers' offers: each series opens its picker, the
// stacked HP picker offers no two-sub configuration and the stacked VP
// picker no double K210 on one V218.

#include "KP_CombiPickers_Utils.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <set>

TEST(CombiPickers, EachPickerOffersItsCodes)
{
    struct TCase
    {
        TCombiPickerKinds Kind;
        std::set<int32_t> Codes;
    };
    for (const TCase& c : {TCase{cpk_eTq, {0, 1, 2, 3, 4, 5}}, TCase{cpk_HPF, {0, 1, 2, 3, 4, 5, 6, 7}},
                           TCase{cpk_HPS, {0, 1, 2, 3}}, TCase{cpk_VPF, {0, 1, 2, 3}}, TCase{cpk_VPS, {0, 2, 3, 4, 5}}}) {
        std::set<int32_t> codes;
        for (const TCombiPickerEntry& e : CombiPickerEntries(c.Kind)) codes.insert(e.Code);
        EXPECT_EQ(codes, c.Codes) << int(c.Kind);
        EXPECT_FALSE(CombiPickerCaption(c.Kind).isEmpty());
    }
    struct TSeries
    {
        TKPCombiSeriesTypes Series;
        bool Stacked;
        TCombiPickerKinds Kind;
    };
    for (const TSeries s : {TSeries{cst_eTq, true, cpk_eTq}, TSeries{cst_HP, false, cpk_HPF}, TSeries{cst_HP, true, cpk_HPS},
                            TSeries{cst_VP, false, cpk_VPF}, TSeries{cst_VP, true, cpk_VPS}}) {
        TCombiPickerKinds k = cpk_eTq;
        ASSERT_TRUE(CombiPickerOf(s.Series, s.Stacked, k));
        EXPECT_EQ(k, s.Kind);
    }
    TCombiPickerKinds k = cpk_VPS;
    EXPECT_FALSE(CombiPickerOf(cst_Unknown, false, k));
    EXPECT_EQ(k, cpk_VPS);
    EXPECT_EQ(CombiCardioEntries(false), QStringList{QStringLiteral("Omni")});
    EXPECT_EQ(CombiCardioEntries(true).value(2), QStringLiteral("Cardio bottom reversed"));
}
