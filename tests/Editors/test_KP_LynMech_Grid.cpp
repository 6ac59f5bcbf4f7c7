// The rigging settings grid of the line-array mechanics page, without a
// window: the rows a record fills, the editors and permissions of each
// family, the checks of typed values, the results of a calculation and the
// tab's traffic light.

#include "KP_LynMech_Grid.h"

#include "KP_Utils.h"

#include <gtest/gtest.h>

namespace {

// The family is set after the initialisation, so it stands whatever default InitLynClassicMechRec
// writes.
TLynClassicMechRec Record(THWMechSupportTypes aType)
{
    TLynClassicMechRec r;
    InitLynClassicMechRec(r);
    r.SupportType = aType;
    return r;
}

// Setting up comes before filling, as the fill puts values into rows that must already exist. The
// record is passed by reference and not const because filling may correct it; the R family test
// relies on that.
TLynMechGrid Filled(TLynClassicMechRec& r)
{
    TLynMechGrid g;
    SetupLynMechSettingsGrid(g, r);
    FillLynMechSettingsGrid(g, r);
    return g;
}

} // namespace

TEST(LynMechGrid, QB12CountDecidesTheRFamilyRigging)
{
    TLynClassicMechRec r = Record(hms_LynR);
    r.LynRNumQB12 = 2;
    // The stored type contradicts the two subs on purpose. Filling goes by the count and changes
    // the record itself to hwlr_ClusterPlusQB, not just the text in row 0.
    r.LynRConfigType = hwlr_ClusterOnly;
    TLynMechGrid g = Filled(r);
    EXPECT_EQ(g.Value(0), QStringLiteral("QB12 link bar"));
    EXPECT_EQ(r.LynRConfigType, hwlr_ClusterPlusQB);
    EXPECT_EQ(g.Value(4), QStringLiteral("2"));
    EXPECT_EQ(g.Rows[4].Caption, QStringLiteral("Qty sub QB12"));

    r.LynRNumQB12 = 0;
    FillLynMechSettingsGrid(g, r);
    EXPECT_EQ(g.Value(0), QStringLiteral("Bumper only"));

    // what the grid holds reads back into a fresh record
    g.Set_Value(1, QStringLiteral("From rear 72 km/h B8"));
    g.Set_Value(3, QStringLiteral("From top"));
    // A text that is no number reads as 0 subs. The fresh record starts with 5, so a reader that
    // merely left the field alone would fail here.
    g.Set_Value(4, QStringLiteral("x"));
    TLynClassicMechRec back = Record(hms_LynR);
    back.LynRNumQB12 = 5;
    ReadLynMechSettingsGrid(g, back);
    EXPECT_EQ(back.WindType, hww_rear);
    EXPECT_EQ(back.SecType, hws_FromTop);
    EXPECT_EQ(back.LynRNumQB12, 0);
}

TEST(LynMechGrid, TypedValuesOutsideTheirRangesAreRefused)
{
    // The range 50 ... 100 and the "(cm)" in the expected message hold for metres as the global
    // unit.
    UnitType = kpu_Meter;
    struct TCase { THWMechSupportTypes Type; int32_t Row; const char* Text; bool Taken; };
    // Both ends of each range are allowed: 16 and 0 subs pass, 17 and -1 do not. The count must be
    // whole, while the bridle length takes decimals with a point, such as 72.5; an empty text is
    // refused.
    const TCase cases[] = {
        {hms_LynR, 4, "17", false}, {hms_LynR, 4, "-1", false}, {hms_LynR, 4, "1,5", false},
        {hms_LynR, 4, "16", true},  {hms_LynR, 4, "0", true},
        {hms_LynE, 1, "45", false}, {hms_LynE, 1, "101", false}, {hms_LynE, 1, "", false},
        {hms_LynE, 1, "50", true},  {hms_LynE, 1, "100", true},  {hms_LynE, 1, "72.5", true},
    };
    for (const TCase& c : cases) {
        TLynClassicMechRec r = Record(c.Type);   // the E default hangs from one motor
        // The whole record is compared with this copy, so a refused value may not alter any field,
        // not only the one typed into.
        const TLynClassicMechRec before = r;
        const QString err = ValidateLynMechCell(c.Row, 1, QString::fromLatin1(c.Text), r);
        EXPECT_EQ(err.isEmpty(), c.Taken) << c.Text;
        if (!c.Taken) {
            EXPECT_EQ(r, before) << c.Text;
            EXPECT_EQ(err, c.Type == hms_LynR
                               ? QStringLiteral("Qty of QB12 subs should be in the range 0 ... 16")
                               : QStringLiteral("LynE Front Leg Bridle Length should be in the range 50 ... 100  (cm)"));
        }
    }
    TLynClassicMechRec e = Record(hms_LynE);
    EXPECT_TRUE(ValidateLynMechCell(1, 1, QStringLiteral("50"), e).isEmpty());
    // An accepted value is stored at once and in metres: 50 cm typed becomes 0.5.
    EXPECT_DOUBLE_EQ(e.LynEBridleLength, 0.5);
    TLynClassicMechRec q = Record(hms_LynR);
    EXPECT_TRUE(ValidateLynMechCell(4, 1, QStringLiteral("16"), q).isEmpty());
    EXPECT_EQ(q.LynRNumQB12, 16);
    // The number 1 is within the range, so the refusal comes from column 0 alone; values are
    // entered in column 1.
    EXPECT_FALSE(ValidateLynMechCell(4, 0, QStringLiteral("1"), q).isEmpty());
}

TEST(LynMechGrid, EFamilyBridleAndSecuringFollowTheTopBumper)
{
    UnitType = kpu_Meter;
    TLynClassicMechRec r = Record(hms_LynE);
    r.LynEBumperTopType = hwbt_Motor1Ext1;
    r.LynEBridleLength = 0.75;
    // With hwbt_Motor1Ext1 the securing is not free: whatever is stored, the row shows "From
    // bottom" in grey and cannot be edited.
    r.SecType = hws_Not;
    TLynMechGrid g = Filled(r);
    EXPECT_EQ(g.Rows[1].Caption, QStringLiteral("Front leg bridle (cm)"));
    EXPECT_EQ(g.Value(1), QStringLiteral("75"));
    EXPECT_EQ(g.Value(6), QStringLiteral("From bottom"));
    EXPECT_EQ(g.Rows[6].Color, LynMechColor_Grey);
    EXPECT_TRUE(LynGridCanEdit(1, 1, r));
    EXPECT_FALSE(LynGridCanEdit(6, 1, r));
    EXPECT_EQ(LynGridEditorChoices(1, r).Kind, lme_FloatSpin);
    TLynClassicMechRec back = r;
    // Reading goes by the texts shown, so the forced securing reaches the record and 75 cm turns
    // back into 0.75 m.
    ReadLynMechSettingsGrid(g, back);
    EXPECT_EQ(back.SecType, hws_FromBottom);
    EXPECT_DOUBLE_EQ(back.LynEBridleLength, 0.75);

    // With the second motor the two rows swap roles: the bridle row is emptied and locked, and the
    // securing row opens.
    r.LynEBumperTopType = hwbt_Motor2Ext1;
    g = Filled(r);
    EXPECT_EQ(g.Rows[1].Caption, QStringLiteral("No bridle"));
    EXPECT_TRUE(g.Value(1).isEmpty());
    EXPECT_TRUE(LynGridCanEdit(6, 1, r));
    EXPECT_FALSE(LynGridCanEdit(1, 1, r));

    // a mix with subs hangs from two motors with the Ex2 bar only
    Set_LynEMixType(hwar_MixedArrayBottom, r);
    // The choices are worked out from the record alone, so the grid need not be filled again after
    // the mix type changes.
    EXPECT_EQ(LynGridEditorChoices(0, r).Choices,
              QStringList({QStringLiteral("2 Motors + Ex2"), QStringLiteral("2 Motors + Ex2 + Ex4")}));
}

TEST(LynMechGrid, R12AndKFamiliesShowTheirRowsAndResults)
{
    TLynClassicMechRec r = Record(hms_LynR12);
    r.LynR12ConfigType = hw12c_Rig2;
    TLynMechGrid g = Filled(r);
    EXPECT_EQ(g.Value(1), QStringLiteral("# -17"));
    EXPECT_EQ(g.Value(2), QStringLiteral("# 17"));

    r.LynR12ConfigType = hw12c_FixedRigid_ST;
    r.LynR12FiBump2Top = hw12a_3;
    g = Filled(r);
    // A fixed rigid frame has only itself to choose from, so the type cell is locked. Row 1 now
    // holds an angle instead of a hole number.
    EXPECT_FALSE(LynGridCanEdit(0, 1, r));
    EXPECT_EQ(LynGridEditorChoices(0, r).Choices, QStringList({QStringLiteral("Fixed rigid ST")}));
    EXPECT_EQ(g.Value(1), QString::fromUtf8("3\u00B0"));
    TLynClassicMechRec back = Record(hms_LynR12);
    // The type must match before reading, because the meaning of row 1 depends on it.
    back.LynR12ConfigType = hw12c_FixedRigid_ST;
    ReadLynMechSettingsGrid(g, back);
    EXPECT_EQ(back.LynR12FiBump2Top, hw12a_3);

    r.LynR12ConfigType = hw12c_Rig1;
    g = Filled(r);
    // The result is written straight into the grid: the hole -4 appears in row 1, and row 2 takes
    // the warning colour.
    ShowLynR12HoleResult(g, r, 2, -4, 3.5, 0.25);
    EXPECT_EQ(g.Value(1), QStringLiteral("# -4"));
    EXPECT_EQ(g.Rows[2].Color, LynMechColor_Warning);

    TLynClassicMechRec k = Record(hms_LynK10);
    g = Filled(k);
    ASSERT_EQ(g.RowCount(), 9);
    // The letter is shown although the two numbers are not: rows 4 and 5 get "xx" in place of 4
    // and 1.
    ShowLynKHoleResult(g, QStringLiteral("C"), true, 4, 1, false);
    EXPECT_EQ(g.Value(3), QStringLiteral("C"));
    EXPECT_EQ(g.Value(4), QStringLiteral("xx"));
    EXPECT_EQ(g.Value(5), QStringLiteral("xx"));

    // This flag is global and locks even a cell that is otherwise open. It is cleared again before
    // the last check, so later tests do not start locked.
    IsCalculating = true;
    EXPECT_FALSE(LynGridCanEdit(0, 1, k));
    IsCalculating = false;
    EXPECT_TRUE(LynGridCanEdit(0, 1, k));
}

TEST(LynMechGrid, TabLightOfTheCalculatorStatus)
{
    // The image index is not the status itself: 1 gives image 0, 0 gives 1, 2 gives 3 and -1 gives
    // 2.
    const std::pair<int32_t, int32_t> cases[] = {{1, 0}, {0, 1}, {2, 3}, {-1, 2}};
    for (const auto& [status, image] : cases) EXPECT_EQ(LynMechTabImage(status), image) << status;
}
