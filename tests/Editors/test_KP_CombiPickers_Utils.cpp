// The combination pickers' offers: each series opens its picker, the
// stacked HP picker offers no two-sub configuration and the stacked VP
// picker no double K210 on one V218; each entry's group and button read as
// its configuration's.

#include "KP_CombiPickers_Utils.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

TEST(CombiPickers, EachPickerOffersItsCodes)
{
    struct TCase
    {
        TCombiPickerKinds Kind;
        std::set<int32_t> Codes;
    };
    // The codes have gaps, as the stacked VP picker has no code 1, so a code must not be taken for
    // a position in the list.
    for (const TCase& c : {TCase{cpk_eTq, {0, 1, 2, 3, 4, 5}}, TCase{cpk_HPF, {0, 1, 2, 3, 4, 5, 6, 7}},
                           TCase{cpk_HPS, {0, 1, 2, 3}}, TCase{cpk_VPF, {0, 1, 2, 3}}, TCase{cpk_VPS, {0, 2, 3, 4, 5}}}) {
        // Collecting the codes in a set drops their order and any repeats, so the comparison
        // covers only which codes are offered.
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
    // The same series leads to different pickers by the stacked flag: cst_HP gives cpk_HPF without
    // it and cpk_HPS with it.
    for (const TSeries s : {TSeries{cst_eTq, true, cpk_eTq}, TSeries{cst_HP, false, cpk_HPF}, TSeries{cst_HP, true, cpk_HPS},
                            TSeries{cst_VP, false, cpk_VPF}, TSeries{cst_VP, true, cpk_VPS}}) {
        TCombiPickerKinds k = cpk_eTq;
        ASSERT_TRUE(CombiPickerOf(s.Series, s.Stacked, k));
        EXPECT_EQ(k, s.Kind);
    }
    // The variable is preset to a real kind, so the check after the call shows that a series
    // without a picker returns false and leaves the output argument as it was.
    TCombiPickerKinds k = cpk_VPS;
    EXPECT_FALSE(CombiPickerOf(cst_Unknown, false, k));
    EXPECT_EQ(k, cpk_VPS);
    EXPECT_EQ(CombiCardioEntries(false), QStringList{QStringLiteral("Omni")});
    // value() gives an empty string for an index past the end, so a list that is too short fails
    // the comparison instead of stopping the program.
    EXPECT_EQ(CombiCardioEntries(true).value(2), QStringLiteral("Cardio bottom reversed"));
}

TEST(CombiPickers, EachEntryCarriesTheCaptionsOfItsCode)
{
    struct TCase
    {
        TCombiPickerKinds Kind;
        int32_t Code;
        const char* Group;
        const char* Button;
    };
    // first and last codes, the accelerated buttons, and the codes around the
    // one the stacked Vorta+ picker leaves out
    for (const TCase& c : {TCase{cpk_eTq, 0, "eTq6", "eTq6 + eNJ400"}, TCase{cpk_eTq, 3, "eTq10", "eTq&10 + eNJ600"},
                           TCase{cpk_eTq, 5, "eTq12", "eTq12+ eNJ18"}, TCase{cpk_HPF, 4, "H+ 12", "H12 + 2xG15"},
                           TCase{cpk_HPF, 7, "H+ 18", "H18 + 2xG20"}, TCase{cpk_HPS, 3, "H+ 18", "H18 + G20"},
                           TCase{cpk_VPF, 1, "2 x K210", "Select"},
                           TCase{cpk_VPS, 0, "2xG20 + V218 + K210", "Select"},
                           TCase{cpk_VPS, 2, "4xG20 + 2xV218 + 2xK210 W (left)", "Select"},
                           TCase{cpk_VPS, 5, "4xG20 + 2xV218 + 2xK210 H (right)", "Select"}}) {
        // The trace names the kind and the code as numbers, so a failure inside the loop can be
        // traced to its case.
        SCOPED_TRACE(std::to_string(int(c.Kind)) + "/" + std::to_string(c.Code));
        const std::vector<TCombiPickerEntry>& entries = CombiPickerEntries(c.Kind);
        // The entry is looked up by its code and not by index, because the codes of a picker may
        // skip a number.
        const auto e = std::find_if(entries.begin(), entries.end(),
                                    [&](const TCombiPickerEntry& x) { return x.Code == c.Code; });
        // This must be fatal, since the lines below dereference the iterator.
        ASSERT_NE(e, entries.end());
        // The captions are C strings, so their characters are compared; EXPECT_EQ would compare
        // the pointers.
        EXPECT_STREQ(e->Group, c.Group);
        EXPECT_STREQ(e->Button, c.Button);
    }
    EXPECT_EQ(CombiPickerCaption(cpk_HPS), QStringLiteral("H+ Combi Stacked Configurations"));
}
