/*
 * Checks the text lists that the rigging mechanics hand to the user: cluster data, forces, working
 * load, angles and cautions. A test builds an array with KArray, has it calculated and judged
 * through KChecked, or through K12Calc followed by Calc and Check where the status must be seen or
 * replaced, and then fills the lists and compares them. A list entry is a text, with a TAB between
 * label and value, plus an integer code. In the expected values 100 marks red and 50 orange, 0 and
 * -2 carry no colour, and a negative code also puts a rule under the line. The KD84 and Wxm lists
 * need no calculation and are filled straight from a cabinet count and an angle.
 */
#include "KTestUtils.h"
#include "KP_Common.h"
#include "W_Strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

/// The label of a line: its text up to the first TAB.
QString Label(const QString& aLine) { return aLine.section(QLatin1Char('\t'), 0, 0); }

} // namespace

// The cluster list of a two-point and a one-point array, line by line:
// labels in order, with the rules under the groups.
TEST(HW_Mech_KLists, ClusterListLines)
{
    // Expected label and code of each line, in list order. A -2 closes a group, so moving a line
    // to the end of its group means moving the -2 with it. The labels are compared exactly,
    // including the double space in the S1 line and the single space that stands for a blank line.
    const std::vector<std::pair<const char*, int32_t>> two = {
        {"//CLUSTER", 0},
        {"Cluster type", -2},
        {"K12 line-array element (Main) Qty", 0},
        {"XQ18 flown subwoofer (Bass) Qty", -2},
        {"Bumper angle", 0},
        {"Lower cabinet angle", -2},
        {"Cluster height (H)", 0},
        {"Cluster width (W)", 0},
        {"Cluster depth (D)", -2},
        {"Rear rigging point height", 0},
        {"Front rigging point height", 0},
        {"Lower cabinet height", -2},
        {"Distance between rigging points (A)", 0},
        {"Gravity center to front rigging point (A2)", 0},
        {"Gravity center to rear rigging point (A1)", -2},
        {"Clearance from front rigging point (C2)", 0},
        {"Clearance from rear rigging point (C1)", -2},
        {"Cluster weight (M)", 0},
        {"Weight on front rigging point (M2)", 0},
        {"Weight on rear rigging point (M1)", -2},
        {" ", 0},
        {"//FORCES", 0},
        {"Bumper rigging point R", -2},
        {"Cabinet front connection S2v", 0},
        {"Cabinet front connection S2h", 0},
        {"Cabinet rear  connection S1", -2},
        {" ", 0},
    };
    // Eight Main and one Bass cabinet take nine angles, one for each cabinet.
    const TClassicCatalogSystem s = KArray(kf_K12, {.Main = 8, .Bass = 1}, {0, 0, 1, 1, 2, 2, 3, 3, 4});
    auto k = KChecked(kf_K12, s);
    // The table above holds codes without colour, so it fits only a status of plain OK; a tension
    // warning would turn some of them into 50 or 100.
    ASSERT_EQ(k->Get_KStatus(), THWMechKStatusSet{hwmsK_OK});
    TKLists l;
    FillKLists(l, *k, s);
    // Has to be an ASSERT: the loop below indexes the table with the list's own count and would
    // read past its end if the list were longer.
    ASSERT_EQ(l.Cluster.Count(), int32_t(two.size()));
    for (int32_t i = 0; i < l.Cluster.Count(); ++i) {
        EXPECT_EQ(Label(l.Cluster.Text(i)), QString::fromUtf8(two[size_t(i)].first)) << i;
        EXPECT_EQ(l.Cluster.Object(i), two[size_t(i)].second) << i;
    }
    // The loop compared labels only; these lines check some values behind the TAB. The indexes are
    // positions in the table above, for example 7 for the width and 22 for the force R.
    EXPECT_EQ(l.Cluster.Text(1), QStringLiteral("Cluster type\tK12 flown array"));
    EXPECT_EQ(l.Cluster.Text(2), QStringLiteral("K12 line-array element (Main) Qty\t8"));
    EXPECT_TRUE(l.Cluster.Text(7).endsWith(LengthSIToStr(0.685))) << "the touring bumper's width";
    EXPECT_EQ(l.Cluster.Text(22), PercentLine(QStringLiteral("Bumper rigging point R"), k->FWL_Frp));

    // one rigging point: its height, the clearances from it and the weight, no shares
    const TClassicCatalogSystem one = KArray(kf_K10, {.Main = 6}, {}, {0, 0, true});
    auto k1 = KChecked(kf_K10, one);
    TKLists l1;
    FillKLists(l1, *k1, one);
    // Strips the values so that whole labels can be looked up. QStringList::contains compares
    // complete strings, so a full line with its value would not match a bare label.
    const QStringList labels = [&] {
        QStringList t;
        for (const QString& line : ChoiceTexts(l1.Cluster)) t << Label(line);
        return t;
    }();
    EXPECT_TRUE(labels.contains(QStringLiteral("Rigging point height")));
    EXPECT_EQ(CodeOf(l1.Cluster, QStringLiteral("Rear clearance from rigging point (C1)")), -2);
    EXPECT_FALSE(labels.contains(QStringLiteral("Weight on front rigging point (M2)")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Rear rigging point height")));
    EXPECT_EQ(CodeOf(l1.Cluster, QStringLiteral("Rigging point height\t")), 0);
    // The height is shown as a magnitude, hence fabs: the list must not show the sign of FHrp.
    EXPECT_TRUE(ChoiceTexts(l1.Cluster).contains(QStringLiteral("Rigging point height\t") + LengthSIToStr(std::fabs(k1->FHrp))));

    // without a system the list stays empty
    TChoiceItems none;
    // The old entry proves that the filler empties the list even when it gets no system; without
    // it an untouched list would pass as well.
    none.AddObject(QStringLiteral("old"), 0);
    FillK12ClusterList(none, s.Settings, dynamic_cast<const THWMechCalc_K12&>(*k), nullptr);
    EXPECT_TRUE(none.IsEmpty());
}

// A line is coloured by the status members it reports on: a warning
// elsewhere never softens an error, and an error elsewhere never reddens it.
TEST(HW_Mech_KLists, EachLineIsColouredByItsOwnMembers)
{
    // A status set and the codes expected on four lines: the front pair a2 and m2, the rear
    // distance a1 and the rear link force s1.
    struct Case
    {
        const char* name;
        THWMechK12StatusSet status;
        int32_t a2, m2, a1, s1;
    };
    // The second case differs from the first by the S1 overload alone: s1 goes from -2 to -100
    // while the front lines stay at 50. The A1 and S1 lines end their groups, so their colours
    // appear negated, -50 for a warning and -100 for an error.
    const Case cases[] = {
        {"front nearly without tension", {hwmsK12_FrontRigNotTensionNearly}, 50, 50, -2, -2},
        {"front nearly and a rear link overload", {hwmsK12_FrontRigNotTensionNearly, hwmsK12_Overload_S1}, 50, 50,
         -2, -100},
        {"front pushing and rear nearly", {hwmsK12_FrontRigNotTension, hwmsK12_RearRigNotTensionNearly}, 100, 100,
         -50, -2},
        {"rear pushing", {hwmsK12_RearRigNotTension}, 0, 0, -100, -2},
    };
    // a curved array whose front rigging point carries under 5 %: its lines are orange
    const TClassicCatalogSystem s = KArray(kf_K12, {.Main = 12}, {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    // The concrete K12 calculation is needed here because the loop overwrites its Status. Calc
    // must run before Check, which judges the calculated values.
    auto k = K12Calc(s);
    k->Calc();
    k->Check();
    ASSERT_EQ(k->Status, THWMechK12StatusSet{hwmsK12_FrontRigNotTensionNearly});
    for (const Case& c : cases) {
        // Only the status changes between the cases; the forces stay those of the one calculation
        // above. A line whose colour came from the numbers instead of the status would therefore
        // fail in some case.
        k->Status = c.status;
        TChoiceItems list;
        FillK12ClusterList(list, s.Settings, *k, &s);
        EXPECT_EQ(CodeOf(list, QStringLiteral("Gravity center to front rigging point (A2)")), c.a2) << c.name;
        EXPECT_EQ(CodeOf(list, QStringLiteral("Weight on front rigging point (M2)")), c.m2) << c.name;
        EXPECT_EQ(CodeOf(list, QStringLiteral("Gravity center to rear rigging point (A1)")), c.a1) << c.name;
        EXPECT_EQ(CodeOf(list, QStringLiteral("Cabinet rear  connection S1")), c.s1) << c.name;
    }
    // a calculation never judged shows only the head of the list
    k->Status = {};
    // With no Bass cabinets the head is three lines long.
    TChoiceItems list;
    FillK12ClusterList(list, s.Settings, *k, &s);
    EXPECT_EQ(list.Count(), 3);
}

// The working-load list: the load lines, the caution block with the motors
// of the rigging, the wind advice and the status messages in the family's order.
TEST(HW_Mech_KLists, WorkingLoadList)
{
    const TClassicCatalogSystem s = KArray(kf_K12, {.Main = 8}, {}, {0, 0, false});
    auto k = KChecked(kf_K12, s);
    // With a status of OK no message follows the caution block, so the whole list can be compared
    // at once.
    ASSERT_EQ(k->Get_KStatus(), THWMechKStatusSet{hwmsK_OK});
    TKLists l;
    FillKLists(l, *k, s);
    const QStringList expected = {
        QStringLiteral("//WORKING LOAD - SAFETY FACTOR"),
        QStringLiteral("LYN K12 Cluster"),
        QStringLiteral("% allowed working load (safety factor 4)\t") + ZahlToStrFixed(k->FWL, 0),
        QStringLiteral("Safety factor for 100% allowed working load\t") + ZahlToStrFixed(k->FSF, 1),
        QStringLiteral(" "),
        QStringLiteral("//CAUTION"),
        QStringLiteral("READ USER MANUAL PRIOR TO OPERATION"),
        QStringLiteral("CHECK LOCAL REGULATIONS ON LOUDSPEAKER RIGGING SYSTEMS"),
        QStringLiteral("BOTH MOTORS MUST BE DIMENSIONED FOR TOTAL CLUSTER WEIGHT"),
        QStringLiteral("CHECK WITH WIND FORCES IF OUTDOORS"),
    };
    EXPECT_EQ(ChoiceTexts(l.Load), expected);
    // The one rule, -2 at index 3, lies under the safety factor and closes the load lines before
    // the blank.
    EXPECT_EQ(ChoiceCodes(l.Load), (std::vector<int32_t>{0, 0, 0, -2, 0, 0, 0, 0, 0, 0}));

    // one motor, with wind
    TClassicCatalogSystem windy = KArray(kf_K6, {.Main = 6}, {}, {0, 0, true});
    // Setting a wind type turns the advice round: a calculation with wind asks for a check without
    // it, while the calm array above asks for a check with it.
    windy.Settings.WindType = hww_rear;
    auto k6 = KChecked(kf_K6, windy);
    TKLists l6;
    FillKLists(l6, *k6, windy);
    const QStringList t6 = ChoiceTexts(l6.Load);
    EXPECT_EQ(t6[1], QStringLiteral("LYN K6 Cluster"));
    // With a single motor the text asks for twice the cluster weight, where the two-point array
    // above asks for the total weight on both motors.
    EXPECT_TRUE(t6.contains(QStringLiteral("MOTORS MUST BE DIMENSIONED FOR TWO TIMES TOTAL CLUSTER WEIGHT")));
    EXPECT_TRUE(t6.contains(QStringLiteral("CHECK WITHOUT WINDFORCES")));
    EXPECT_FALSE(t6.contains(QStringLiteral("ENSURE THE ANGLES SETTINGS ARE IDENTICAL ON BOTH SIDES")));
}

// Sets nearly all status bits at once, so that one fill yields each message of a family and the
// complete order can be compared in one step.
TEST(HW_Mech_KLists, StatusMessagesInTheFamilysOrder)
{
    struct Case
    {
        TKFamily family;
        QStringList messages;
    };
    const QString deg = QStringLiteral("\u00B0");
    // The orders really differ and must not be merged into one table. The angle messages run 2.5,
    // 5, 20 for K12, then 2.5, 20, 5 for K10 and 20, 2.5, 5 for K6. K6 also has its own extension
    // bar message and ends with the light bumper instead of the quantity.
    const Case cases[] = {
        {kf_K12,
         {"FRONT RIGGING-POINT NOT IN TENSION-LOAD", "REAR RIGGING-POINT NOT IN TENSION-LOAD",
          "UNSAFE LOAD FOR LYN-K12-CLUSTER", "SAFETY-FACTOR TOO LOW", "Zub BUMPER MUST BE SET AT 0" + deg + " +/-2.5" + deg + " WITH XQ18",
          "BUMPER ANGLE ERROR EXCEEDS 2.5" + deg, "BUMPER ANGLE ERROR EXCEEDS 5" + deg,
          "Zub BUMPER ANGLE MUST NOT EXCEED +/-20" + deg, "XQ18 NOT ALLOWED WITH LIGHT BUMPER",
          "Zub BUMPER AT 1 RIG-POINT NEEDS EXTENSION-BAR", "MAXIMUM ALLOWED QUANTITY EXCEEDED"}},
        {kf_K10,
         {"FRONT RIGGING-POINT NOT IN TENSION-LOAD", "REAR RIGGING-POINT NOT IN TENSION-LOAD",
          "UNSAFE LOAD FOR LYN-K10-CLUSTER", "SAFETY-FACTOR TOO LOW", "Zub BUMPER MUST BE SET AT 0" + deg + " +/-2.5" + deg + " WITH XQ15",
          "BUMPER ANGLE ERROR EXCEEDS 2.5" + deg, "Zub BUMPER ANGLE MUST NOT EXCEED +/-20" + deg,
          "BUMPER ANGLE ERROR EXCEEDS 5" + deg, "XQ15 NOT ALLOWED WITH LIGHT BUMPER",
          "Zub BUMPER AT 1 RIG-POINT NEEDS EXTENSION-BAR", "MAXIMUM ALLOWED QUANTITY EXCEEDED"}},
        {kf_K6,
         {"FRONT RIGGING-POINT NOT IN TENSION-LOAD", "REAR RIGGING-POINT NOT IN TENSION-LOAD",
          "UNSAFE LOAD FOR LYN-K6-CLUSTER", "SAFETY-FACTOR TOO LOW", "Zub BUMPER MUST BE SET AT 0" + deg + " +/-2.5" + deg + " WITH XQ12",
          "Zub BUMPER ANGLE MUST NOT EXCEED +/-20" + deg, "BUMPER ANGLE ERROR EXCEEDS 2.5" + deg,
          "BUMPER ANGLE ERROR EXCEEDS 5" + deg, "MAXIMUM ALLOWED QUANTITY EXCEEDED", "EXTENSION BAR IS NOT ALLOWED",
          "XQ12 NOT ALLOWED WITH LIGHT BUMPER"}},
    };
    for (const Case& c : cases) {
        const TClassicCatalogSystem s = KArray(c.family, {.Main = 6});
        auto k = KChecked(c.family, s);
        // every member with a message, the two warnings and the overloads besides
        const uint64_t all = (uint64_t(1) << 20) - 1 - 1 - 2;   // not OK, not the calculation error
        // The mask is 1048575 - 1 - 2 = 1048572, which is bits 2 to 19. KChecked returns a base
        // pointer and each family has its own status type; a pointer dynamic_cast gives null for a
        // different class, so just the matching branch writes. The status is replaced after the
        // check and before the fill, otherwise the real result would be listed.
        if (auto* k12 = dynamic_cast<THWMechCalc_K12*>(k.get())) k12->Status = THWMechK12StatusSet::FromQWord(all);
        if (auto* k10 = dynamic_cast<THWMechCalc_K10*>(k.get())) k10->Status = THWMechK10StatusSet::FromQWord(all);
        if (auto* k6 = dynamic_cast<THWMechCalc_K6*>(k.get())) k6->Status = THWMechK6StatusSet::FromQWord(all);
        TKLists l;
        FillKLists(l, *k, s);
        const QStringList texts = ChoiceTexts(l.Load);
        const qsizetype first = texts.indexOf(c.messages.first());
        // indexOf gives -1 when the message is missing. Requiring more than 0 catches that and
        // also keeps the index first - 1 below valid.
        ASSERT_GT(first, 0) << KFamilyName(c.family);
        // mid(first) runs to the end of the list, so a surplus line after the last message fails
        // too, such as one for a warning bit that has no message.
        EXPECT_EQ(texts.mid(first), c.messages) << KFamilyName(c.family);
        EXPECT_EQ(texts[first - 1], QStringLiteral(" ")) << KFamilyName(c.family);
        for (qsizetype i = first; i < texts.size(); ++i) EXPECT_EQ(l.Load.Object(int32_t(i)), 100);
    }
}

// Only the calculation error: its line first, then after the caution and
// wind lines a blank line and no message; an empty status is an undefined error.
TEST(HW_Mech_KLists, CalculationErrorAndUndefinedStatus)
{
    TClassicCatalogSystem s = KArray(kf_K12, {.Main = 8});
    s.BumperZ = std::numeric_limits<double>::quiet_NaN();
    // The NaN bumper position set above is what drives the calculation into its error state.
    auto k = K12Calc(s);
    k->Calc();
    k->Check();
    ASSERT_EQ(k->Status, THWMechK12StatusSet{hwmsK12_CalcError});
    TChoiceItems wl;
    FillK12LoadList(wl, s.Settings, true, *k);
    const QStringList t = ChoiceTexts(wl);
    EXPECT_EQ(t.first(), QStringLiteral("!!! CALCULATION ERROR !!!"));
    EXPECT_EQ(wl.Object(0), 100);
    // The blank that normally separates the messages is still written, so it ends the list when
    // there is no message to follow.
    EXPECT_EQ(t.last(), QStringLiteral(" "));
    EXPECT_EQ(t[t.size() - 2], QStringLiteral("CHECK WITH WIND FORCES IF OUTDOORS"));

    k->Status = {};
    FillK12LoadList(wl, s.Settings, true, *k);
    EXPECT_EQ(ChoiceTexts(wl).last(), QStringLiteral("!!! UNDEFINED ERROR OCCURRED !!!"));
    EXPECT_EQ(wl.Object(wl.Count() - 1), 100);
}

// An array that is not flown gets no analysis: the cluster list ends red
// after its head, the working-load list holds only the caution lines.
TEST(HW_Mech_KLists, NotFlown)
{
    for (TKFamily f : {kf_K12, kf_K10, kf_K6}) {
        TClassicCatalogSystem s = KArray(f, {.Main = 6, .Bass = 1});
        s.Flown = false;
        auto k = KChecked(f, s);
        TKLists l;
        FillKLists(l, *k, s);
        const QStringList c = ChoiceTexts(l.Cluster);
        // Four head lines, one of them for the Bass cabinet, then a blank and the red notice make
        // six. The ASSERT protects the fixed indexes 4 and 5 below.
        ASSERT_EQ(c.size(), 6) << KFamilyName(f);
        EXPECT_EQ(c.last(), QStringLiteral("Mech analysis only for vertically flown configurations.")) << KFamilyName(f);
        EXPECT_EQ(l.Cluster.Object(5), 100) << KFamilyName(f);
        EXPECT_EQ(c[4], QStringLiteral(" ")) << KFamilyName(f);
        EXPECT_EQ(ChoiceTexts(l.Load),
                  (QStringList{"//CAUTION", "READ USER MANUAL PRIOR TO OPERATION",
                               "CHECK LOCAL REGULATIONS ON LOUDSPEAKER RIGGING SYSTEMS",
                               "BOTH MOTORS MUST BE DIMENSIONED FOR TOTAL CLUSTER WEIGHT"}))
            << KFamilyName(f);
    }
}

TEST(HW_Mech_KLists, AngleSequence)
{
    const TClassicCatalogSystem s = KArray(kf_K6, {.Main = 2, .Bass = 1}, {-2, 0, 3});
    auto k = KChecked(kf_K6, s);
    TKLists l;
    FillKLists(l, *k, s);
    // The sum subtracts each delta: the bumper starts at -2, two zero steps leave it there, and
    // the last gives -2 - 3 = -5.
    EXPECT_EQ(ChoiceTexts(l.Angles), (QStringList{"//ANGLE SEQUENCE", "#     \tDelta\tSum", "Bumper   \t-2.00\t-2.00",
                                                  "1   \t0.00\t-2.00", "2   \t0.00\t-2.00", "3   \t3.00\t-5.00"}))
        << "the sub bumper is line 1";
    // An array without cabinets gets no lines at all, not even the title and column heads.
    auto none = KChecked(kf_K12, KArray(kf_K12, {}));
    TKLists empty;
    FillKLists(empty, *none, KArray(kf_K12, {}));
    EXPECT_TRUE(empty.Angles.IsEmpty());
}

// The KD84 arrays warn when the mounting angle exceeds the limit of their
// number of cabinets; the Wxm arrays only show the caution lines.
TEST(HW_Mech_KLists, KD84AndWxmCautionLists)
{
    struct Case
    {
        const char* name;
        int32_t cabinets;
        double angle;
        const char* limit;   // null: no warning
    };
    // The limits are 10, 5, 3 and 2.5 degrees for one to four cabinets. An angle exactly at the
    // limit passes, as 3 does for three cabinets, and the sign is ignored, so -3.6 warns. Counts
    // of 0 and 5 have no limit, and even 45 passes. NaN must warn, although every ordered
    // comparison with it is false; a plain "greater than" test would let it through.
    const Case cases[] = {
        {"one at -10 deg", 1, -10, nullptr},
        {"one at 10.5 deg", 1, 10.5, "10 deg"},
        {"two at -5 deg", 2, -5, nullptr},
        {"two at 5.1 deg", 2, 5.1, "5 deg"},
        {"three at 2.9 deg", 3, 2.9, nullptr},
        {"three at 3 deg", 3, 3, nullptr},
        {"three at 3.2 deg", 3, 3.2, "3 deg"},
        {"three at -3.6 deg", 3, -3.6, "3 deg"},
        {"four at 2.5 deg", 4, 2.5, nullptr},
        {"four at 2.6 deg", 4, 2.6, "2.5 deg"},
        {"no cabinets", 0, 45, nullptr},
        {"five cabinets", 5, 45, nullptr},
        {"angle not a number", 1, std::numeric_limits<double>::quiet_NaN(), "10 deg"},
    };
    const QStringList caution = {"//CAUTION", "READ USER MANUAL PRIOR TO OPERATION",
                                 "CHECK LOCAL REGULATIONS ON LOUDSPEAKER RIGGING SYSTEMS", " "};
    for (const Case& c : cases) {
        TChoiceItems list;
        // A leftover entry, to show that the filler replaces the content instead of appending to
        // it.
        list.AddObject(QStringLiteral("old"), 0);
        const bool ok = FillKD84CautionList(list, c.cabinets, c.angle);
        // The return value mirrors the list: true without a warning, false with one.
        EXPECT_EQ(ok, c.limit == nullptr) << c.name;
        QStringList want = caution;
        if (c.limit) want << QStringLiteral("Vertical monting angle should be smaller than ") + QString::fromLatin1(c.limit);
        EXPECT_EQ(ChoiceTexts(list), want) << c.name;
        // The last line is either the red warning or, without one, the uncoloured blank that
        // closes the caution block.
        EXPECT_EQ(list.Object(list.Count() - 1), c.limit ? 100 : 0) << c.name;
    }
    TChoiceItems wxm;
    // The same three cabinets at 45 degrees would break the 3 degree limit of a KD84 array; here
    // neither argument leads to a warning.
    EXPECT_TRUE(FillWxmCautionList(wxm, 3, 45));
    EXPECT_EQ(ChoiceTexts(wxm), caution);
    EXPECT_EQ(ChoiceCodes(wxm), (std::vector<int32_t>{0, 0, 0, 0}));
}
