// The Kd page's rules: the picker's texts, rows, their coverage texts and
// places, and the coverage lists each configuration allows.

#include "KP_KdArrayPage_Utils.h"

#include "Platform/ChoiceItems.h"

#include <gtest/gtest.h>

TEST(KdArrayPageUtils, RowsCoveragesAndPlacesOfEachConfiguration)
{
    struct TCase
    {
        TKPKdArrayConfigTypes Config;
        QStringList Headers, Coverages;   // coverages with list 1 "A" and list 2 "B"
        bool Second;
        const char* Picker;
    };
    // "A" and "B" stand in for the texts chosen in the two lists, so each expected row shows which
    // list it reads. "Broad" is passed in by neither: a KD84 over two KD84L gives A, A and a fixed
    // "Broad".
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), br = QStringLiteral("Broad");
    const QString k = QStringLiteral("KD84"), l = QStringLiteral("KD84L");
    const TCase cases[] = {
        {kdc_KD84, {k}, {a}, false, "KD84"},
        {kdc_KD84L, {l}, {a}, false, "KD84L"},
        {kdc_2KD84, {k, k}, {a, b}, true, "Two KD84"},
        {kdc_KD84_KD84L, {k, l}, {a, a}, false, "Single KD84 top and one KD84L bottom"},
        {kdc_2KD84_KD84L, {k, k, l}, {a, b, b}, true, "Two KD84 top and one KD84L bottom"},
        {kdc_KD84_2KD84L, {k, l, l}, {a, a, br}, false, "Single KD84 top and two KD84L bottom"},
        {kdc_KD84L_2KD84_KD84L, {l, k, k, l}, {a, a, b, b}, true,
         "Two KD84 middle, one KD84L top and one KD84L bottom"},
        {kdc_2KD84_2KD84L, {k, k, l, l}, {a, b, b, br}, true, "Two KD84 top and two KD84L bottom"},
        {kdc_KD84_KDS, {k, QStringLiteral("Kd Sub")}, {a, QString()}, false, "KD84 on top sub unit KDS 312"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Config));
        EXPECT_EQ(KdCabinetRowHeaders(c.Config), c.Headers);
        EXPECT_EQ(KdCabinetRowCoverages(c.Config, a, b), c.Coverages);
        EXPECT_EQ(KdHasSecondCoverage(c.Config), c.Second);
        EXPECT_EQ(KdPickerText(c.Config), QString::fromUtf8(c.Picker));
        // One row per cabinet is the rule, and the sub counts as one: KD84 with the KDS has two
        // rows, the second without a coverage.
        EXPECT_EQ(KdCabinetRowHeaders(c.Config).size(), KdArrayConfig_NumCabinets(c.Config));
    }
    // The steps between the rows are 76, 72 and 76, so the places cannot be worked out from one
    // fixed distance.
    const int normal[4] = {44, 120, 192, 268};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(KdCabinetRowTop(i, 4, false), normal[i]);
    // Upside down, row i takes place count - 1 - i: of three rows, row 0 goes to place 2 at 192
    // and row 2 to place 0 at 44.
    const int upside3[3] = {192, 120, 44};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(KdCabinetRowTop(i, 3, true), upside3[i]);
    EXPECT_EQ(KdCabinetRowTop(0, 1, true), 44);
}

TEST(KdArrayPageUtils, TheCoverageListsOfferNarrowAloneWhereTheConfigurationFixesIt)
{
    struct TCase
    {
        TKPKdArrayConfigTypes Config;
        int32_t List, Count;
    };
    for (const TCase c : {TCase{kdc_KD84_2KD84L, 1, 1}, TCase{kdc_KD84_2KD84L, 2, 2}, TCase{kdc_2KD84_2KD84L, 2, 1},
                          TCase{kdc_2KD84_2KD84L, 1, 2}, TCase{kdc_2KD84, 1, 2}}) {
        TChoiceItems items;
        FillKdCoverageList(c.Config, c.List, items);
        // This must be fatal, because the checks below read the entry at Count - 1.
        ASSERT_EQ(items.Count(), c.Count) << int(c.Config) << " " << c.List;
        // "Narrow" comes last: at index 0 where it stands alone, at index 1 where there are two
        // entries.
        EXPECT_EQ(items.Text(c.Count - 1), QStringLiteral("Narrow"));
        EXPECT_EQ(items.Object(c.Count - 1), int32_t(kdr_KD84N));
    }
    // The first test covers nine configurations; the picker offers eight, leaving out the single
    // KD84L.
    ASSERT_EQ(KdPickerConfigs.size(), 8u);
    for (TKPKdArrayConfigTypes c : KdPickerConfigs) EXPECT_NE(c, kdc_KD84L);
}
