// The QRT clusters' rigging grid without a window: the rows of each
// cluster kind, a change normalised by the rigging rules and refilled, and
// the result row of the light-weight bumper, the Flexa bumper and the light
// bumper's hole.

#include "KP_QRTMech_Grid.h"

#include <gtest/gtest.h>

namespace {

// Runs the rigging grid as plain data. A record gets defaults for a column count,
// Calc_QRTRiggingMode normalises it, and the grid is set up and filled from it. The tests then
// compare cell texts, colours, editor choices and the record itself. Cluster kind and record
// travel separately, so each test gives both the same column count.
TLynQRTMechRec QRTDefaults(int32_t aColumns)
{
    TLynQRTMechRec r;
    InitLynQRTMechRec(r, true);
    Calc_QRTRiggingMode(aColumns, false, false, r);
    return r;
}

// Setup and fill are separate steps: the first test calls only the fill again on the same grid
// once the record has changed.
TLynMechGrid QRTFilled(const TQRTGridKind& aKind, const TLynQRTMechRec& aRec)
{
    TLynMechGrid g;
    SetupQRTMechSettingsGrid(g, aKind, aRec);
    FillQRTMechSettingsGrid(g, aKind, aRec);
    return g;
}

} // namespace

TEST(QRTMechGrid, TheCompressionChainModeRefillsTheDeviceAndTheTopBumperByInclination)
{
    // Both directions go through the same steps because the expected top bumper depends on them:
    // Down ends at "Kbeam + Mlink", Up at "Kbeam + Ptilt".
    for (THWQRTBumperDirTypes dir : {hcqrd_Down, hcqrd_Up}) {
        const TQRTGridKind kind{1, false, false, true};
        TLynQRTMechRec r = QRTDefaults(1);
        r.BumperDirType = dir;
        TLynMechGrid g = QRTFilled(kind, r);
        ASSERT_EQ(g.RowCount(), QRTGridRowCount);
        EXPECT_EQ(g.Rows[0].Caption, QStringLiteral("Rigging Mode"));
        g.Set_Value(0, QStringLiteral("2 Motors + Compression Chain"));
        // Set_Value changes only the cell's text. This call carries the choice into the record and
        // normalises what depends on it; the fill after it then brings rows 2 and 3 into line.
        ApplyQRTGridComboChange(g, 0, kind, r);
        FillQRTMechSettingsGrid(g, kind, r);
        EXPECT_EQ(r.RiggingMode, hwqrt_2Motors_Chain);
        EXPECT_TRUE(g.Value(3) == QStringLiteral("Compression chain 1500 kg") ||
                    g.Value(3) == QStringLiteral("Compression chain 3000 kg"))
            << g.Value(3).toStdString();
        EXPECT_EQ(g.Value(2), dir == hcqrd_Down ? QStringLiteral("Kbeam + Mlink") : QStringLiteral("Kbeam + Ptilt"));
        // the device row offers the two chains, the top bumper no other choice
        EXPECT_EQ(QRTGridEditorChoices(3, kind, r).Choices,
                  (QStringList{QStringLiteral("Compression chain 1500 kg"), QStringLiteral("Compression chain 3000 kg")}));
        EXPECT_FALSE(QRTGridCanEdit(2, 1, kind, r));
        // the full read gives the same normalised settings
        TLynQRTMechRec back = r;
        // The target starts as a copy of the normalised record, so equality shows that reading the
        // grid back alters no field.
        ReadQRTMechSettingsGrid(g, kind, back);
        EXPECT_EQ(back, r);
    }
}

TEST(QRTMechGrid, EachClusterKindHasItsRows)
{
    TLynQRTMechRec r = QRTDefaults(1);
    const TQRTGridKind subOnly{1, false, true, true};
    // The defaults were worked out for a cluster that is not sub-only, so the rules run again with
    // the sub-only flag before the grid is filled.
    Calc_QRTRiggingMode(1, false, true, r);
    TLynMechGrid g = QRTFilled(subOnly, r);
    EXPECT_EQ(g.Rows[0].Caption, QStringLiteral("Motor Mode"));
    EXPECT_TRUE(g.Value(0) == QStringLiteral("1 Motor") || g.Value(0) == QStringLiteral("2 Motors"));
    // Unused rows stay in the grid with a single space as caption and refuse editing, so the row
    // numbers mean the same for each cluster kind.
    for (int32_t row : {1, 3, 4}) {
        EXPECT_EQ(g.Rows[size_t(row)].Caption, QStringLiteral(" "));
        EXPECT_FALSE(QRTGridCanEdit(row, 1, subOnly, r));
    }
    EXPECT_EQ(QRTGridEditorChoices(0, subOnly, r).Choices,
              (QStringList{QStringLiteral("1 Motor"), QStringLiteral("2 Motors")}));

    const TQRTGridKind downOnly{1, true, false, true};
    // The record is still the sub-only one; the mode list is expected to follow the kind passed
    // in. Down-only has six modes with Flexa last, the plain kind five.
    const QStringList modes = QRTGridEditorChoices(0, downOnly, r).Choices;
    ASSERT_EQ(modes.size(), 6);
    EXPECT_EQ(modes[4], QStringLiteral("1 Motor - Installation Mode"));
    EXPECT_EQ(modes[5], QStringLiteral("1 Motor - Flexa Bumper"));
    EXPECT_EQ(QRTGridEditorChoices(0, {1, false, false, true}, r).Choices.size(), 5);

    // three columns on one motor: no top bumper to choose
    TLynQRTMechRec three = QRTDefaults(3);
    three.RiggingMode = hwqrt_1Motor_Hoist;
    // The mode was set by hand, so the dependent fields are normalised again before the grid is
    // asked what may be edited.
    Calc_QRTRiggingMode(3, false, false, three);
    EXPECT_FALSE(QRTGridCanEdit(2, 1, {3, false, false, true}, three));
    // nothing without rigging support, nothing outside the value column
    EXPECT_FALSE(QRTGridCanEdit(0, 1, {1, false, false, false}, r));
    EXPECT_FALSE(QRTGridCanEdit(0, 0, {1, false, false, true}, r));
}

TEST(QRTMechGrid, TheResultRowShowsTheRiggingPointOrTheHole)
{
    TLynQRTMechRec r = QRTDefaults(2);
    TLynMechGrid g = QRTFilled({2, false, false, true}, r);
    // With this bumper the row shows the last argument, 4, as "#4".
    r.BumperTopType = hwqrk_LWBrear;
    ASSERT_TRUE(ShowQRTRigPointPosition(g, r, 0, 4));
    EXPECT_EQ(g.Rows[5].Caption, QStringLiteral("LWB Horiz Offset"));
    EXPECT_EQ(g.Value(5), QStringLiteral("#4"));

    struct Case { double P; const char* Shown; uint32_t Color; };
    // The position is shown in half steps and held within -2 to 10: 3.24 gives 3, 3.25 gives 3.5,
    // 12.6 gives 10. The colour follows the raw value: 11.8 warns and 12.6 is an error, though
    // both show 10.
    const Case flexa[] = {{11.8, "10", LynMechColor_Warning}, {3.24, "3", LynMechColor_Grey},
                          {3.25, "3.5", LynMechColor_Grey},   {-1.75, "-2", LynMechColor_Warning},
                          {12.6, "10", LynMechColor_Error},   {-2.5, "-2", LynMechColor_Error}};
    r.BumperTopType = hwqrk_NoKbeam;
    r.RiggingMode = hwqrt_FlexaBumper;
    for (const Case& c : flexa) {
        ASSERT_TRUE(ShowQRTRigPointPosition(g, r, c.P, 0));
        EXPECT_EQ(g.Value(5), QString::fromLatin1(c.Shown)) << c.P;
        EXPECT_EQ(g.Rows[5].Color, c.Color) << c.P;
    }
    // The bumper type stays the same, so the mode alone decides here that there is no position to
    // show.
    r.RiggingMode = hwqrt_1Motor_Hoist;
    EXPECT_FALSE(ShowQRTRigPointPosition(g, r, 3, 0));

    // Holes count from 1 as letters, so 3 is C and 17 is Q. A difference of 0.004 is left out,
    // while -1.26 appears rounded to one decimal.
    EXPECT_TRUE(ShowQRTBumperHoleRow(g, 18, {true, 3, 0.004}));
    EXPECT_EQ(g.Value(5), QStringLiteral("Hole = C"));
    EXPECT_EQ(g.Rows[5].Color, LynMechColor_Grey);
    EXPECT_TRUE(ShowQRTBumperHoleRow(g, 20, {false, 17, -1.26}));
    EXPECT_EQ(g.Value(5), QStringLiteral("Hole = Q,  Diff = -1.3") + QChar(0x00B0));
    EXPECT_EQ(g.Rows[5].Color, LynMechColor_Error);
    EXPECT_FALSE(ShowQRTBumperHoleRow(g, 17, {true, 3, 0}));
    // Hole 0 has no letter, so the call reports that nothing was shown.
    EXPECT_FALSE(ShowQRTBumperHoleRow(g, 18, {true, 0, 0}));
    BlankQRTGridRow(g);
    EXPECT_EQ(g.Value(5), QStringLiteral(" "));
}
