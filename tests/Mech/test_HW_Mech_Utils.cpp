/*
 * Pins down the shared rigging helpers: setting records and their defaults, the texts of
 * enumerators, the QRT rules, force and wind formulas, the debug trace and the result lists. Many
 * tests walk a table of named cases, and the name is printed when a case fails. The QRT rule
 * functions correct the accessory and the K28 mode of the record they are given and return bumper
 * mode, configuration and quantity limits, so the tests check the record as well as the result.
 * The debug tests share the global OutputMechDebug switch and the settings folder, and each of
 * them opens with a TMechDebugEnv.
 */
#include "HW_Mech_Utils.h"

#include "Platform/SysColors.h"
#include "QRTTestUtils.h"
#include "W_Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

TEST(HW_Mech_Utils, InitForgetsWhatTheClassicRecordHeld)
{
    TLynClassicMechRec r;
    r.SupportType = hms_LynK12;
    r.LynR12ConfigType = hw12c_FixedRigid_ST;
    r.LynEBridleLength = 0.5;
    r.LastPicLoaded = 7;
    r.LynRNumQB12 = 3;
    r.LynK12ExtType = hwK12_NoExt;
    InitLynClassicMechRec(r);
    // Comparing whole records also covers fields that were not touched above, so a field added to
    // the record later has to be reset by the init function as well.
    EXPECT_EQ(r, TLynClassicMechRec{});
    EXPECT_EQ(r.LastPicLoaded, -1); // no configuration picture shown yet
}

TEST(HW_Mech_Utils, EnumerationsAreFourBytesInStreamOrder)
{
    // Checked while compiling: an enumeration of another size would shift the fields behind it in
    // the record.
    static_assert(sizeof(THWMechSupportTypes) == 4);
    // the eleven settings, four bytes each (the product limits after them are no setting)
    static_assert(offsetof(TLynQRTMechRec, SecType) == 10 * 4 && sizeof(THWSecTypes) == 4);
    // These ordinals are fixed. An enumerator inserted ahead of one of them moves its number and
    // fails here, before stored values could change their meaning.
    EXPECT_EQ(static_cast<int>(hms_LynR12), 4);
    EXPECT_EQ(static_cast<int>(hms_LynK12), 7);
    EXPECT_EQ(static_cast<int>(hw12c_FixedRigid_ST), 4);
    EXPECT_EQ(static_cast<int>(hwqrk_LBumpK28), 6);
    EXPECT_EQ(static_cast<int>(hcqrq_R118_F18), 7);
}

TEST(HW_Mech_Utils, QRTRecordDefaultsAreNormalised)
{
    TLynQRTMechRec r;
    // Set to something other than the default, so that the check for hws_Not below shows a real
    // reset.
    r.SecType = hws_FromTop;
    InitLynQRTMechRec(r, true);
    EXPECT_EQ(r.RiggingMode, hwqrt_2Motors_Hoist);
    EXPECT_EQ(r.BumperDirType, hcqrd_Down);
    EXPECT_EQ(r.BumperTopType, hwqrk_NoKbeam) << "the stored Ptilt is corrected by the rule";
    EXPECT_EQ(r.K28ModeType, hwqr28_Tension);
    EXPECT_EQ(r.CompressionType1, hwqrc_Hoist750);
    EXPECT_EQ(r.CompressionType2, hwqrc_Chain1500);
    EXPECT_EQ(r.R118MotorType, hwqrR118_2Motors);
    EXPECT_EQ(r.SecType, hws_Not);
    // 230 and bumper mode 3 are the general rule's answer for two motors on a hoist, two columns,
    // downwards, without an accessory.
    EXPECT_EQ(QRTMechConfig(2, false, false, r), 230);
    EXPECT_EQ(QRTBumperMode(2, false, false, r), 3);

    InitLynQRTMechRec(r, false);
    EXPECT_EQ(r.RiggingMode, hwqrt_2Motors_Chain);
    EXPECT_EQ(r.BumperDirType, hcqrd_Up);
    EXPECT_EQ(r.BumperTopType, hwqrk_Ptilt);
    EXPECT_EQ(r.K28ModeType, hwqr28_Tension);
    const TLynQRTMechRec before = r;
    // The chain defaults point upwards with Ptilt, which for two columns is configuration 250.
    EXPECT_EQ(QRTMechConfig(2, false, false, r), 250);
    EXPECT_EQ(r, before) << "asking for the configuration leaves the record alone";
}

// ---------------------------------------------------------------- texts

namespace {
// Expects the enumerators to run from 0 to aCount - 1 without gaps. Reading each text back also
// proves the texts distinct: if two enumerators shared one, the parser could return only one of
// them and the other would fail.
template <typename E>
void ExpectRoundTrip(const char* aName, int aCount, QString (*aStr)(E), E (*aParse)(const QString&))
{
    for (int i = 0; i < aCount; ++i) {
        const QString text = aStr(E(i));
        // Trimmed first, because a single space is used elsewhere as the text for "does not apply"
        // and must not pass as a name here.
        EXPECT_FALSE(text.trimmed().isEmpty()) << aName << " " << i;
        EXPECT_EQ(aParse(text), E(i)) << aName << " " << i;
    }
    // E(aCount) is the first value past the end. If an enumerator with a text is added and the
    // count in the caller is not raised, this check fails.
    EXPECT_TRUE(aStr(E(aCount)).isEmpty()) << aName << ": a value outside the enumeration has no text";
}
} // namespace

TEST(HW_Mech_Utils, EveryTextReadsBackAsItsEnumerator)
{
    // The number is the count of enumerators of each type. Bumper direction and compression device
    // are missing from this list because their text functions also take the rigging mode and the
    // top accessory and do not fit the helper's signature.
    ExpectRoundTrip<THWLynRConfigTypes>("R config", 4, LynRConfigStr, LynRConfigFromStr);
    ExpectRoundTrip<THWLynUConfigTypes>("U config", 4, LynUConfigStr, LynUConfigFromStr);
    ExpectRoundTrip<THWLynR12ConfigTypes>("R12 config", 5, LynR12ConfigStr, LynR12ConfigFromStr);
    ExpectRoundTrip<THWLynEBumperTopTypes>("E top", 6, LynEBumperTopStr, LynEBumperTopFromStr);
    ExpectRoundTrip<THWLynEBumperBottomTypes>("E bottom", 2, LynEBumperBottomStr, LynEBumperBottomFromStr);
    ExpectRoundTrip<THWLynELeverTypes>("E lever", 2, LynELeverStr, LynELeverFromStr);
    ExpectRoundTrip<THWLynR12AngleTypes>("R12 angle", 6, LynR12AngleStr, LynR12AngleFromStr);
    ExpectRoundTrip<THWLynR12AngleDirTypes>("R12 angle dir", 2, LynR12AngleDirStr, LynR12AngleDirFromStr);
    ExpectRoundTrip<THWLynK6ConfigTypes>("K6 config", 2, LynK6ConfigStr, LynK6ConfigFromStr);
    ExpectRoundTrip<THWLynK6ExtTypes>("K6 ext", 3, LynK6ExtStr, LynK6ExtFromStr);
    ExpectRoundTrip<THWLynK6BumperTypes>("K6 bumper", 2, LynK6BumperStr, LynK6BumperFromStr);
    ExpectRoundTrip<THWLynK10ConfigTypes>("K10 config", 2, LynK10ConfigStr, LynK10ConfigFromStr);
    ExpectRoundTrip<THWLynK10ExtTypes>("K10 ext", 3, LynK10ExtStr, LynK10ExtFromStr);
    ExpectRoundTrip<THWLynK10BumperTypes>("K10 bumper", 2, LynK10BumperStr, LynK10BumperFromStr);
    ExpectRoundTrip<THWLynK12ConfigTypes>("K12 config", 2, LynK12ConfigStr, LynK12ConfigFromStr);
    ExpectRoundTrip<THWLynK12ExtTypes>("K12 ext", 3, LynK12ExtStr, LynK12ExtFromStr);
    ExpectRoundTrip<THWLynK12BumperTypes>("K12 bumper", 2, LynK12BumperStr, LynK12BumperFromStr);
    ExpectRoundTrip<THWQRTRiggingModeTypes>("QRT mode", 6, QRTRiggingModeStr, QRTRiggingModeFromStr);
    ExpectRoundTrip<THWQRTBumperTopTypes>("QRT top", 7, QRTBumperTopStr, QRTBumperTopFromStr);
    ExpectRoundTrip<THWQRTK28ModeTypes>("QRT K28", 3, QRTK28ModeStr, QRTK28ModeFromStr);
    ExpectRoundTrip<THWQRTR118MotorTypes>("QRT R118", 2, QRTR118MotorStr, QRTR118MotorFromStr);
}

TEST(HW_Mech_Utils, TextsAreTheProgramsOwnAndParsingIsExact)
{
    // Texts are compared letter for letter, spelling included, because the parsers look for
    // exactly these strings.
    EXPECT_EQ(LynRConfigStr(hwlr_ClusterOnly_ExRear), QStringLiteral("Extention bar rear"));
    EXPECT_EQ(LynK10BumperStr(hwK10_TouringBumper), QStringLiteral("XQ15 (Zub-, Zuq-BUMPK10)"));
    EXPECT_EQ(QRTRiggingModeStr(hwqrt_1Motor_Fixed), QStringLiteral("1 Motor - Installation Mode"));
    EXPECT_EQ(QRTBumperTopStr(hwqrk_LBumpK28), QStringLiteral("LBump K28"));
    EXPECT_EQ(QRTBumperDirFromStr(QStringLiteral("Upwards")), hcqrd_Up);
    EXPECT_EQ(QRTCompressionFromStr(QStringLiteral("Compression chain 3000 kg")), hwqrc_Chain3000);

    // An unknown text raises no error; each parser returns its own fallback, so a caller cannot
    // tell a fallback from a real match.
    EXPECT_EQ(LynEBumperTopFromStr(QStringLiteral("nothing")), hwbt_Motor2Ext1) << "the E top bumper falls back to 1";
    EXPECT_EQ(LynUConfigFromStr(QStringLiteral("nothing")), hwlu_BumperOnlyTen);
    EXPECT_EQ(QRTK28ModeFromStr(QStringLiteral("compression")), hwqr28_Tension) << "case counts";
    EXPECT_EQ(QRTCompressionFromStr(QString()), hwqrc_Hoist750);
}

TEST(HW_Mech_Utils, QRTDirectionAndDeviceTextsDependOnTheRigging)
{
    struct Case
    {
        const char* name;
        THWQRTRiggingModeTypes mode;
        THWQRTBumperTopTypes top;
        const char* dir;      // of hcqrd_Up
        const char* device;   // of hwqrc_Hoist1500
    };
    // Every row asks for the same two values, hcqrd_Up and the 1500 kg hoist, so differences come
    // from the rigging alone. The light K28 bumper on a hoist shows 750 kg although 1500 kg was
    // asked for, and where a text does not apply the result is one space, not an empty string.
    const Case cases[] = {
        {"hoist", hwqrt_2Motors_Hoist, hwqrk_NoKbeam, "Upwards", "Chain lever hoist 1500 kg"},
        {"chain", hwqrt_2Motors_Chain, hwqrk_Ptilt, "Upwards", "Chain lever hoist 1500 kg"},
        {"FLEXA", hwqrt_FlexaBumper, hwqrk_NoKbeam, "Upwards", "Chain lever hoist 1500 kg"},
        {"K28 light bumper on a hoist", hwqrt_1Motor_Hoist, hwqrk_LBumpK28, " ", "Chain lever hoist 750 kg"},
        {"two-motor installation", hwqrt_2Motors_Fixed, hwqrk_NoKbeam, " ", " "},
        {"one-motor installation", hwqrt_1Motor_Fixed, hwqrk_LBumpK28, " ", " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QRTBumperDirStr(hcqrd_Up, c.mode, c.top), QString::fromUtf8(c.dir)) << c.name;
        // Mode and accessory come in the opposite order to QRTBumperDirStr; as they are different
        // enumerations, swapping them does not compile.
        EXPECT_EQ(QRTCompressionStr(hwqrc_Hoist1500, c.top, c.mode), QString::fromUtf8(c.device)) << c.name;
    }
}

// ---------------------------------------------------------------- predicates

TEST(HW_Mech_Utils, PredicatesOfTheClassicRecord)
{
    TLynClassicMechRec e;
    e.SupportType = hms_LynE;
    e.LynEBumperTopType = hwbt_Motor1Ext1F;
    EXPECT_TRUE(IsLynE_OneMotor(e));
    EXPECT_TRUE(IsLynE_FrontExt(e));
    // The copy keeps the one-motor E bumper, so only the changed family can turn the predicate
    // off.
    TLynClassicMechRec r12 = e;
    r12.SupportType = hms_LynR12;
    EXPECT_FALSE(IsLynE_OneMotor(r12)) << "another family";
    r12.LynR12ConfigType = hw12c_FixedCable;
    EXPECT_TRUE(IsLynR12_Fixed(r12));
    EXPECT_FALSE(IsLynR12_OneRigPoint(r12));
    TLynClassicMechRec k10;
    k10.SupportType = hms_LynK10;
    k10.LynK10ConfigType = hwK10_Rig1;
    // Both the K10 and the K6 setting say one rigging point, but only the family named in
    // SupportType may answer yes.
    k10.LynK6ConfigType = hwK6_Rig1;
    EXPECT_TRUE(IsLynK10_OneRigPoint(k10));
    EXPECT_FALSE(IsLynK6_OneRigPoint(k10));

    EXPECT_EQ(LynR12BumpToTopAngle(hw12a_3, hw12a_negative), -3);
    EXPECT_EQ(LynR12BumpToTopAngle(hw12a_5, hw12a_positive), 5);
    // A direction outside the enumeration gives 0 degrees, not an unsigned 5.
    EXPECT_EQ(LynR12BumpToTopAngle(hw12a_5, THWLynR12AngleDirTypes(2)), 0);
    // The bridle range includes both of its ends, 0.5 and 1.0.
    EXPECT_TRUE(IsLynEBridleLengthValid(0.5));
    EXPECT_TRUE(IsLynEBridleLengthValid(1.0));
    EXPECT_FALSE(IsLynEBridleLengthValid(0.49));
    EXPECT_FALSE(IsLynEBridleLengthValid(1.01));

    // acos(-1) is pi, so this is a quarter turn and takes (1, 0) to (0, 1). The tolerance is
    // needed because the cosine of a rounded pi / 2 is not exactly 0.
    const THWGCRec p = RotateGCAngle({1, 0}, std::acos(-1.0) / 2);
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_NEAR(p.z, 1, 1e-15) << "x turns towards z (downwards)";
}

TEST(HW_Mech_Utils, PredicatesOfTheQRTRecord)
{
    TLynQRTMechRec r;
    r.RiggingMode = hwqrt_FlexaBumper;
    // Two sub motors are set on purpose: for a main cluster the FLEXA mode alone decides, while a
    // sub cluster ignores the mode and looks at R118MotorType.
    r.R118MotorType = hwqrR118_2Motors;
    EXPECT_TRUE(IsQRTOneRigPoint(r, false));
    EXPECT_FALSE(IsQRTOneRigPoint(r, true)) << "a sub cluster asks its motors";
    r.R118MotorType = hwqrR118_1Motor;
    EXPECT_TRUE(IsQRTOneRigPoint(r, true));
    r.RiggingMode = hwqrt_2Motors_Chain;
    EXPECT_FALSE(IsQRTOneRigPoint(r, false));
    // The record keeps two devices side by side, a hoist in CompressionType1 and a chain in
    // CompressionType2, and the rigging mode decides which one is in use.
    r.CompressionType1 = hwqrc_Hoist1500;
    r.CompressionType2 = hwqrc_Chain3000;
    EXPECT_EQ(QRTCompressionType(r), hwqrc_Chain3000);
    r.RiggingMode = hwqrt_1Motor_Fixed;
    // An installation returns the hoist field, although the text function shows no device for it.
    EXPECT_EQ(QRTCompressionType(r), hwqrc_Hoist1500);
    EXPECT_TRUE(IsQRTFixed(r));
    EXPECT_TRUE(IsQRTFlexaOrOneMotorFixed(r.RiggingMode));
    // 18 is the bumper mode of one motor on a hoist with the light K28 bumper.
    EXPECT_TRUE(IsQRTLBumpMode(18));
    EXPECT_FALSE(IsQRTLBumpMode(17));
}

TEST(HW_Mech_Utils, CompressionDeviceIsStoredOnlyWhereItFits)
{
    struct Case
    {
        const char* name;
        THWQRTRiggingModeTypes mode;
        THWQRTCompressionTypes device;
        THWQRTCompressionTypes hoist, chain;   // afterwards
    };
    // A hoist is stored only in a hoist or FLEXA mode and a chain only in the chain mode; a device
    // that does not fit is dropped without an error. A chain of 3000 kg in a hoist mode therefore
    // leaves 750 and 1500 as they were.
    const Case cases[] = {
        {"hoist in a hoist mode", hwqrt_1Motor_Hoist, hwqrc_Hoist1500, hwqrc_Hoist1500, hwqrc_Chain1500},
        {"hoist in the FLEXA mode", hwqrt_FlexaBumper, hwqrc_Hoist1500, hwqrc_Hoist1500, hwqrc_Chain1500},
        {"chain in a hoist mode", hwqrt_2Motors_Hoist, hwqrc_Chain3000, hwqrc_Hoist750, hwqrc_Chain1500},
        {"chain in the chain mode", hwqrt_2Motors_Chain, hwqrc_Chain3000, hwqrc_Hoist750, hwqrc_Chain3000},
        {"hoist in the chain mode", hwqrt_2Motors_Chain, hwqrc_Hoist1500, hwqrc_Hoist750, hwqrc_Chain1500},
        {"anything in an installation", hwqrt_2Motors_Fixed, hwqrc_Hoist1500, hwqrc_Hoist750, hwqrc_Chain1500},
    };
    for (const Case& c : cases) {
        TLynQRTMechRec r;
        r.RiggingMode = c.mode;
        // The start values differ from every device in the table, so a store into either field is
        // visible.
        r.CompressionType1 = hwqrc_Hoist750;
        r.CompressionType2 = hwqrc_Chain1500;
        Set_QRTCompressionType(c.device, r);
        EXPECT_EQ(r.CompressionType1, c.hoist) << c.name;
        EXPECT_EQ(r.CompressionType2, c.chain) << c.name;
    }
}

TEST(HW_Mech_Utils, EMixTypeAdjustsTheBumpers)
{
    struct Case
    {
        const char* name;
        THWMechSupportTypes support;
        THWLynEBumperTopTypes top;
        THWLynEBumperBottomTypes bottom;
        TLynEMixedArrTypes mix;
        THWLynEBumperTopTypes topAfter;
        THWLynEBumperBottomTypes bottomAfter;
        bool changed;
    };
    // Bass only and mixed arrays move a one-motor top bumper to its two-motor counterpart and keep
    // the front or rear side: Motor1Ext1F becomes Motor2Ext2F. The bottom extension is added for
    // bass only and taken off for array only.
    const Case cases[] = {
        {"bass only on a front one-motor bumper", hms_LynE, hwbt_Motor1Ext1F, hwbb_Bumper, hwar_BassOnly,
         hwbt_Motor2Ext2F, hwbb_BumperExt3, true},
        {"mixed array on a rear one-motor bumper", hms_LynE, hwbt_Motor1Ext1, hwbb_Bumper, hwar_MixedArrayBottom,
         hwbt_Motor2Ext2, hwbb_Bumper, true},
        {"array only changes nothing of a fitting record", hms_LynE, hwbt_Motor2Ext1, hwbb_Bumper, hwar_ArrayOnly,
         hwbt_Motor2Ext1, hwbb_Bumper, false},
        {"array only takes the bottom extension off", hms_LynE, hwbt_Motor2Ext2, hwbb_BumperExt3, hwar_ArrayOnly,
         hwbt_Motor2Ext2, hwbb_Bumper, true},
        {"another family is left alone", hms_LynR12, hwbt_Motor1Ext1F, hwbb_Bumper, hwar_BassOnly,
         hwbt_Motor1Ext1F, hwbb_Bumper, false},
    };
    for (const Case& c : cases) {
        TLynClassicMechRec r;
        r.SupportType = c.support;
        r.LynEBumperTopType = c.top;
        r.LynEBumperBottomType = c.bottom;
        // Remembered because the type must stay as it was for a record of another family.
        const TLynEMixedArrTypes mixBefore = r.MixType;
        // The return value tells whether a bumper was adjusted, so a fitting record gives false.
        EXPECT_EQ(Set_LynEMixType(c.mix, r), c.changed) << c.name;
        EXPECT_EQ(r.LynEBumperTopType, c.topAfter) << c.name;
        EXPECT_EQ(r.LynEBumperBottomType, c.bottomAfter) << c.name;
        EXPECT_EQ(r.MixType, c.support == hms_LynE ? c.mix : mixBefore) << c.name;
    }
    // 63 has the six lowest bits set, one for each of the six top bumpers.
    EXPECT_EQ(LynEBumperTopChoices(hwar_ArrayOnly).ToByte(), 63);
    // 36 is 32 + 4, which leaves two choices.
    EXPECT_EQ(LynEBumperTopChoices(hwar_MixedBassBottom).ToByte(), 36);
    // A mix type outside the enumeration offers nothing.
    EXPECT_TRUE(LynEBumperTopChoices(TLynEMixedArrTypes(9)).IsEmpty());
}

// ---------------------------------------------------------------- QRT rules

namespace {
// Names the set type once, so the tables below can give their limits as short lists.
THWQRTQtyLimitSet Limits(std::initializer_list<THWQRTQtyLimitTypes> l) { return THWQRTQtyLimitSet(l); }
} // namespace

// The rule does two jobs in one call: it returns the configuration with its limits, and it
// corrects the record it was given. Each case states the settings going in, the result, and the
// accessory and K28 mode found in the record afterwards.
TEST(HW_Mech_Utils, GeneralRuleGivesModeConfigurationLimitsAndCorrections)
{
    struct Case
    {
        const char* name;
        THWQRTRiggingModeTypes mode;
        int32_t columns;
        THWQRTBumperDirTypes dir;
        THWQRTBumperTopTypes top;
        THWQRTK28ModeTypes k28;
        int32_t bumperMode, config;
        THWQRTQtyLimitSet limits;
        THWQRTBumperTopTypes topAfter;
        THWQRTK28ModeTypes k28After;
    };
    // Apart from FLEXA, the hundreds digit of a configuration is the number of columns. Rows with
    // a configuration take their K28 limit from the corrected mode: none in compression, K28_F3 in
    // tension, K28_F0 where K28 is not allowed. For example two motors, two columns, down with
    // Ptilt becomes NoKbeam in tension, so it is configuration 230 with F28 and K28_F3.
    // Configuration -1 means there is none, and the limits fall back to F12; the record may still
    // have been corrected.
    const Case cases[] = {
        {"one motor, one column, up", hwqrt_1Motor_Hoist, 1, hcqrd_Up, hwqrk_Mlink, hwqr28_Tension, 2, 120,
         Limits({hcqrq_F28}), hwqrk_NoKbeam, hwqr28_Compression},
        {"one motor, two columns, LWB rear", hwqrt_1Motor_Hoist, 2, hcqrd_Down, hwqrk_LWBrear, hwqr28_Compression, 8,
         211, Limits({hcqrq_F12, hcqrq_K28_F3}), hwqrk_LWBrear, hwqr28_Tension},
        {"one motor, two columns, LWB rear does not fit upwards", hwqrt_1Motor_Hoist, 2, hcqrd_Up, hwqrk_LWBrear,
         hwqr28_Tension, 2, 220, Limits({hcqrq_F12, hcqrq_K28_F3}), hwqrk_NoKbeam, hwqr28_Tension},
        {"one motor, three columns is not supported", hwqrt_1Motor_Hoist, 3, hcqrd_Down, hwqrk_NoKbeam,
         hwqr28_Tension, -2, -1, Limits({hcqrq_F12}), hwqrk_NoKbeam, hwqr28_NotAllowed},
        {"two motors, one column, down, K28 in compression", hwqrt_2Motors_Hoist, 1, hcqrd_Down, hwqrk_KBfront,
         hwqr28_NotAllowed, 3, 131, Limits({hcqrq_F28}), hwqrk_NoKbeam, hwqr28_Compression},
        {"two motors, one column, up", hwqrt_2Motors_Hoist, 1, hcqrd_Up, hwqrk_NoKbeam, hwqr28_Tension, 6, 160,
         Limits({hcqrq_F28, hcqrq_K28_F3}), hwqrk_KBfront, hwqr28_Tension},
        {"two motors, two columns, Ptilt is corrected and limited as corrected", hwqrt_2Motors_Hoist, 2, hcqrd_Down,
         hwqrk_Ptilt, hwqr28_Tension, 3, 230, Limits({hcqrq_F28, hcqrq_K28_F3}), hwqrk_NoKbeam, hwqr28_Tension},
        {"two motors, two columns, LWB front", hwqrt_2Motors_Hoist, 2, hcqrd_Up, hwqrk_LWBfront, hwqr28_Tension, 11,
         232, Limits({hcqrq_F12, hcqrq_K28_F3}), hwqrk_LWBfront, hwqr28_Tension},
        {"two motors, three columns, up", hwqrt_2Motors_Hoist, 3, hcqrd_Up, hwqrk_NoKbeam, hwqr28_Tension, 6, 360,
         Limits({hcqrq_F28, hcqrq_K28_F0}), hwqrk_KBfront, hwqr28_NotAllowed},
        {"chain, one column, down, K28 not allowed", hwqrt_2Motors_Chain, 1, hcqrd_Down, hwqrk_NoKbeam,
         hwqr28_NotAllowed, 4, 141, Limits({hcqrq_F28}), hwqrk_Mlink, hwqr28_Compression},
        {"chain, two columns, up", hwqrt_2Motors_Chain, 2, hcqrd_Up, hwqrk_NoKbeam, hwqr28_Compression, 5, 250,
         Limits({hcqrq_F28, hcqrq_K28_F3}), hwqrk_Ptilt, hwqr28_Tension},
        {"chain, four columns corrects only the accessory", hwqrt_2Motors_Chain, 4, hcqrd_Down, hwqrk_NoKbeam,
         hwqr28_Compression, -1, -1, Limits({hcqrq_F12}), hwqrk_Mlink, hwqr28_Compression},
        {"installation, two columns, LWB front", hwqrt_2Motors_Fixed, 2, hcqrd_Up, hwqrk_LWBfront, hwqr28_Tension, 13,
         272, Limits({hcqrq_F12, hcqrq_K28_F3}), hwqrk_LWBfront, hwqr28_Tension},
        {"installation, three columns", hwqrt_2Motors_Fixed, 3, hcqrd_Down, hwqrk_Mlink, hwqr28_Tension, 7, 370,
         Limits({hcqrq_F28, hcqrq_K28_F0}), hwqrk_NoKbeam, hwqr28_NotAllowed},
        {"FLEXA up", hwqrt_FlexaBumper, 1, hcqrd_Up, hwqrk_Ptilt, hwqr28_Tension, 16, 20, Limits({hcqrq_F8}),
         hwqrk_NoKbeam, hwqr28_Compression},
        {"FLEXA with no columns corrects all the same", hwqrt_FlexaBumper, 0, hcqrd_Up, hwqrk_Ptilt, hwqr28_Tension,
         -1, -1, Limits({hcqrq_F12}), hwqrk_NoKbeam, hwqr28_Compression},
        {"one-motor installation has no rule", hwqrt_1Motor_Fixed, 1, hcqrd_Down, hwqrk_Ptilt, hwqr28_Compression,
         -1, -1, Limits({hcqrq_F12}), hwqrk_Ptilt, hwqr28_Compression},
        {"two motors with five columns changes nothing", hwqrt_2Motors_Hoist, 5, hcqrd_Down, hwqrk_Ptilt,
         hwqr28_NotAllowed, -1, -1, Limits({hcqrq_F12}), hwqrk_Ptilt, hwqr28_NotAllowed},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, because the rule writes into it and a correction would
        // leak into the next row.
        TLynQRTMechRec r;
        r.RiggingMode = c.mode;
        r.BumperDirType = c.dir;
        r.BumperTopType = c.top;
        r.K28ModeType = c.k28;
        // The result has to be read together with r, which may hold another accessory and K28 mode
        // after this call.
        const THWQRTRuleRec res = QRTRule_General(c.columns, r);
        EXPECT_EQ(res.BumperMode, c.bumperMode) << c.name;
        EXPECT_EQ(res.Config, c.config) << c.name;
        EXPECT_EQ(res.Limits, c.limits) << c.name;
        EXPECT_EQ(r.BumperTopType, c.topAfter) << c.name;
        EXPECT_EQ(r.K28ModeType, c.k28After) << c.name;
    }
}

TEST(HW_Mech_Utils, DownOnlyAndSubOnlyRules)
{
    struct Case
    {
        const char* name;
        bool subOnly;
        TLynQRTMechRec rec;
        int32_t bumperMode, config;
        THWQRTQtyLimitSet limits;
        THWQRTBumperTopTypes topAfter;
        THWQRTK28ModeTypes k28After;
    };
    // K28ModeType is left at its default here, so the expected K28 mode shows what the rule makes
    // of that default. Motors and sub type matter to the sub rows alone.
    auto rec = [](THWQRTRiggingModeTypes m, THWQRTBumperDirTypes d, THWQRTBumperTopTypes t,
                  THWQRTR118MotorTypes motors = hwqrR118_1Motor, TQRTClusterSubsTypes subs = qrtsr_FR) {
        TLynQRTMechRec r;
        r.RiggingMode = m;
        r.BumperDirType = d;
        r.BumperTopType = t;
        r.R118MotorType = motors;
        r.R118Type = subs;
        return r;
    };
    // On the light bumper the hoist and the two installations run 18, 19, 20 with configurations
    // 40, 41, 42. For subs the number of motors comes from R118MotorType, not from the rigging
    // mode: one motor gives Mlink, two give Ptilt. The last row has no configuration but keeps the
    // sub limit and still corrects the record, where the general rule would fall back to F12.
    const Case cases[] = {
        {"K28 one motor on the light bumper", false, rec(hwqrt_1Motor_Hoist, hcqrd_Down, hwqrk_LBumpK28), 18, 40,
         Limits({hcqrq_K28_F9}), hwqrk_LBumpK28, hwqr28_Compression},
        {"K28 two motors up", false, rec(hwqrt_2Motors_Hoist, hcqrd_Up, hwqrk_Ptilt), 6, 16,
         Limits({hcqrq_K28_F24}), hwqrk_KBfront, hwqr28_Compression},
        {"K28 chain down", false, rec(hwqrt_2Motors_Chain, hcqrd_Down, hwqrk_LWBrear), 4, 14,
         Limits({hcqrq_K28_F24}), hwqrk_Mlink, hwqr28_Compression},
        {"K28 installation on the light bumper", false, rec(hwqrt_2Motors_Fixed, hcqrd_Down, hwqrk_LBumpK28), 19, 41,
         Limits({hcqrq_K28_F9}), hwqrk_LBumpK28, hwqr28_Tension},
        {"K28 one-motor installation always on the light bumper", false,
         rec(hwqrt_1Motor_Fixed, hcqrd_Down, hwqrk_NoKbeam), 20, 42, Limits({hcqrq_K28_F9}), hwqrk_LBumpK28,
         hwqr28_Tension},
        {"subs, one motor, single", true, rec(hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_NoKbeam), 14, 180,
         Limits({hcqrq_R118_F18}), hwqrk_Mlink, hwqr28_NotAllowed},
        {"subs, one motor, back to back", true,
         rec(hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_NoKbeam, hwqrR118_1Motor, qrtsr_FRBA_B2B), 14, 182,
         Limits({hcqrq_R118_F18}), hwqrk_Mlink, hwqr28_NotAllowed},
        {"subs, two motors, three units", true,
         rec(hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_NoKbeam, hwqrR118_2Motors, qrtsr_BAFRFR), 7, 381,
         Limits({hcqrq_R118_F18}), hwqrk_Ptilt, hwqr28_NotAllowed},
        {"subs, two motors, back to back has no configuration", true,
         rec(hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_NoKbeam, hwqrR118_2Motors, qrtsr_FRBA_B2B), -1, -1,
         Limits({hcqrq_R118_F18}), hwqrk_Ptilt, hwqr28_NotAllowed},
    };
    for (const Case& c : cases) {
        // Works on a copy, since the table is const and the rule changes its record.
        TLynQRTMechRec r = c.rec;
        // Exactly one of the two flags is set, so each row reaches the K28 rule or the sub rule
        // and never the general one.
        const THWQRTRuleRec res = QRTRule(2, !c.subOnly, c.subOnly, r);
        EXPECT_EQ(res.BumperMode, c.bumperMode) << c.name;
        EXPECT_EQ(res.Config, c.config) << c.name;
        EXPECT_EQ(res.Limits, c.limits) << c.name;
        EXPECT_EQ(r.BumperTopType, c.topAfter) << c.name;
        EXPECT_EQ(r.K28ModeType, c.k28After) << c.name;
    }
}

// Systems normalise their records after loading and the calculator applies
// the rule once more to its copy: both must see the same configuration.
TEST(HW_Mech_Utils, EveryRuleGivesTheSameResultOnItsOwnCorrection)
{
    // Kind 0 is the general rule, 1 down only, 2 sub only. The column range takes in 0 and 4, so
    // combinations without a configuration have to be stable as well.
    for (int kind = 0; kind < 3; ++kind)
        for (int mode = 0; mode < 6; ++mode)
            for (int columns = 0; columns <= 4; ++columns)
                for (int dir = 0; dir < 2; ++dir)
                    for (int top = 0; top < 7; ++top)
                        for (int k28 = 0; k28 < 3; ++k28)
                            for (int motors = 0; motors < 2; ++motors)
                                for (int subs = 0; subs < 8; ++subs) {
                                    // The number of sub motors and the sub type are varied for the
                                    // sub rule only. That leaves 1260 combinations for each of the
                                    // first two rules and 20160 for the third, 22680 in all.
                                    if (kind != 2 && (motors > 0 || subs > 0)) continue;
                                    TLynQRTMechRec r;
                                    r.RiggingMode = THWQRTRiggingModeTypes(mode);
                                    r.BumperDirType = THWQRTBumperDirTypes(dir);
                                    r.BumperTopType = THWQRTBumperTopTypes(top);
                                    r.K28ModeType = THWQRTK28ModeTypes(k28);
                                    r.R118MotorType = THWQRTR118MotorTypes(motors);
                                    r.R118Type = TQRTClusterSubsTypes(subs);
                                    const THWQRTRuleRec first = QRTRule(columns, kind == 1, kind == 2, r);
                                    // Taken after the first call: the second call must find
                                    // nothing left to correct in it.
                                    const TLynQRTMechRec corrected = r;
                                    const THWQRTRuleRec second = QRTRule(columns, kind == 1, kind == 2, r);
                                    // Built as a message so that a failure names the exact
                                    // combination of settings.
                                    const auto name = testing::Message()
                                                      << "rule " << kind << " mode " << mode << " columns "
                                                      << columns << " dir " << dir << " top " << top << " K28 "
                                                      << k28 << " motors " << motors << " subs " << subs;
                                    // An assertion ends the test at the first difference, so a
                                    // broken rule does not print thousands of failures.
                                    ASSERT_EQ(second.BumperMode, first.BumperMode) << name;
                                    ASSERT_EQ(second.Config, first.Config) << name;
                                    ASSERT_EQ(second.Limits, first.Limits) << name;
                                    ASSERT_EQ(r, corrected) << name;
                                }
}

TEST(HW_Mech_Utils, AccessoryChoicesOfTheSettingsGrid)
{
    struct Case
    {
        const char* name;
        int32_t kind;   // 0 general, 1 down only, 2 sub only
        int32_t columns;
        THWQRTRiggingModeTypes mode;
        THWQRTBumperDirTypes dir;
        THWQRTBumperTopSet choices;
    };
    // An empty set means that no accessory can be offered, as with three columns on one motor or
    // with no columns at all. Two columns widen the choice by the LWB parts: two motors upwards
    // offer only KBfront for one column, but KBfront and LWBfront for two.
    const Case cases[] = {
        {"one motor, two columns, down", 0, 2, hwqrt_1Motor_Hoist, hcqrd_Down, {hwqrk_NoKbeam, hwqrk_LWBrear}},
        {"one motor, three columns", 0, 3, hwqrt_1Motor_Hoist, hcqrd_Down, {}},
        {"two motors, one column, up", 0, 1, hwqrt_2Motors_Hoist, hcqrd_Up, {hwqrk_KBfront}},
        {"two motors, two columns, up", 0, 2, hwqrt_2Motors_Hoist, hcqrd_Up, {hwqrk_KBfront, hwqrk_LWBfront}},
        {"chain down", 0, 3, hwqrt_2Motors_Chain, hcqrd_Down, {hwqrk_Mlink}},
        {"installation, two columns", 0, 2, hwqrt_2Motors_Fixed, hcqrd_Down,
         {hwqrk_NoKbeam, hwqrk_LWBfront, hwqrk_LWBrear}},
        {"no columns", 0, 0, hwqrt_FlexaBumper, hcqrd_Down, {}},
        {"K28 two motors up", 1, 1, hwqrt_2Motors_Hoist, hcqrd_Up, {hwqrk_KBfront, hwqrk_LBumpK28}},
        {"K28 one-motor installation", 1, 1, hwqrt_1Motor_Fixed, hcqrd_Down, {hwqrk_LBumpK28}},
        {"subs with two motors", 2, 1, hwqrt_1Motor_Hoist, hcqrd_Down, {hwqrk_Ptilt}},
    };
    for (const Case& c : cases) {
        TLynQRTMechRec r;
        r.RiggingMode = c.mode;
        r.BumperDirType = c.dir;
        // Counts only for the sub rule, whose row offers Ptilt for two motors although its rigging
        // mode names one.
        r.R118MotorType = hwqrR118_2Motors;
        // Only the general choice depends on the number of columns, so the other two functions do
        // not take it.
        const THWQRTBumperTopSet got = c.kind == 0   ? QRTBumperTopChoices(c.columns, r)
                                       : c.kind == 1 ? QRTBumperTopChoices_DownOnly(r)
                                                     : QRTBumperTopChoices_SubOnly(r);
        EXPECT_EQ(got, c.choices) << c.name;
    }
}

// ---------------------------------------------------------------- QRT force helpers

TEST(HW_Mech_Utils, QRTForceHelpers)
{
    // A moment of 0.41 gives a force of 1, so the lever arm is 0.41.
    EXPECT_DOUBLE_EQ(QRTLeverForce(0.41), 1);
    double c1 = 0, c2 = 0;
    QRTConnectionForces(0, 36, c1, c2);
    // With 0 as first argument both connections carry the same force, the root of 1306 or about
    // 36.14.
    EXPECT_DOUBLE_EQ(c1, std::sqrt(35.0 * 35 + 9 * 9));
    EXPECT_DOUBLE_EQ(c2, std::sqrt(35.0 * 35 + 9 * 9));
    EXPECT_DOUBLE_EQ(QRTInternalBarRatio(kpa_Down, 5440, 3750), 2);
    EXPECT_DOUBLE_EQ(QRTInternalBarRatio(kpa_Sub, -6110, -8110), 2) << "both directions load the bar";
    // A speaker type without a bar of its own gives a ratio of exactly 0.
    EXPECT_EQ(QRTInternalBarRatio(TLynArraySpeakerTypes(4), 1000, 1000), 0);

    const std::vector<double> moments = {0, 0.41};
    // Entry 1 of the moments is 0.41; divided by the lever arm of 0.41 it gives 1, and being
    // subtracted it makes the result -1.
    EXPECT_DOUBLE_EQ(QRTBottomBumperS2(1, moments, 0, 0, 0, 1, 0), -1) << "the moment below is taken off";
    // Index 2 is past the two entries, so nothing may be read or taken off there. What remains is
    // 0.41 / 0.503 times its arm of 0.503, again 0.41, which over the lever arm is 1.
    EXPECT_DOUBLE_EQ(QRTBottomBumperS2(2, moments, 0, 0.41 / 0.503, 0, 1, 0), 1) << "no entry below the last";
}

TEST(HW_Mech_Utils, QRTCountsAndPositions)
{
    // 6 + 4/3 is 7.33, which gives the whole number 7.
    EXPECT_EQ(QRTEquivalentCount(6, 0, 1, 0, true), 7) << "a K28 in compression counts 4/3";
    EXPECT_EQ(QRTEquivalentCount(6, 0, 1, 0, false), 6) << "a K28 in tension does not count";
    // 2 + 1 + 2 * 3 = 9.
    EXPECT_EQ(QRTEquivalentCount(2, 1, 0, 3, false), 9) << "subs count twice";
    // One cabinet more than an int32 can hold must raise an error; a sum that wrapped to a
    // negative number would pass any upper limit.
    EXPECT_THROW(QRTEquivalentCount(INT32_MAX, 1, 0, 0, false), EIntOverflow);
    EXPECT_TRUE(QRTEquivalentCount8Ok(6, 0, 3, 0));
    EXPECT_FALSE(QRTEquivalentCount8Ok(6, 0, 5, 0));

    struct Case
    {
        double x;
        int32_t state;
        double rounded;
    };
    // The state grows with the distance from the normal range: 0 in the rows from -0.6 to 10.3, 1
    // at -1.6 and 11.6, 2 at -2.1 and 12.2. Rounding goes to the nearest half and does not clamp,
    // so 0.3 becomes 0.5 while -200 stays -200.
    const Case cases[] = {{0.2, 0, 0},       {0.3, 0, 0.5},   {-0.6, 0, -0.5},  {0.8, 0, 1},   {1.0, 0, 1},
                          {2.2, 0, 2},       {2.3, 0, 2.5},   {10.3, 0, 10.5},  {11.6, 1, 11.5}, {-1.6, 1, -1.5},
                          {12.2, 2, 12},     {-2.1, 2, -2},   {-200, 2, -200}};
    for (const Case& c : cases) {
        // The state is asked for the position as entered, not for the rounded one.
        EXPECT_EQ(QRTPositionState(c.x), c.state) << c.x;
        EXPECT_NEAR(QRTRoundPosition(c.x), c.rounded, 1e-12) << c.x;
    }
}

// ---------------------------------------------------------------- wind

TEST(HW_Mech_Utils, WindPressureOfTheSpeedClasses)
{
    struct Case
    {
        const char* name;
        THWWindTypes type;
        THWWindSpeedTypes speed;
        bool hasWind;
        double pressure;
    };
    // The pressure is 1.3 * v * v / 1.6 with v in m/s, negative for wind from the front. 72 km/h
    // is 20 m/s, which gives 325; 117.36 km/h is 32.6 m/s, about 863.5; 160 km/h gives about
    // 1604.9.
    const Case cases[] = {
        {"front at 72 km/h", hww_front, hwws_72, true, -1.3 * 20 * 20 / 1.6},
        {"rear at 72 km/h", hww_rear, hwws_72, true, 325},
        {"no wind at any speed", hww_None, hwws_160, false, 0},
        {"117.36 km/h", hww_rear, hwws_117, true, 1.3 * 32.6 * 32.6 / 1.6},
        {"160 km/h", hww_front, hwws_160, true, -1.3 * (160 / 3.6) * (160 / 3.6) / 1.6},
    };
    for (const Case& c : cases) {
        const THWMechCalc_WindForces w(c.type, c.speed);
        EXPECT_EQ(w.FHasWind, c.hasWind) << c.name;
        EXPECT_NEAR(w.FPressureFactor, c.pressure, 1e-9) << c.name;
    }
    EXPECT_EQ(WindSign(hww_front), -1);
    // A wind type outside the enumeration has sign 0, so it pushes neither way.
    EXPECT_EQ(WindSign(THWWindTypes(7)), 0);
    // NaN is tested with isnan because it compares unequal to everything, itself included. It
    // carries on through later arithmetic, so a wrong speed class cannot end up as a believable
    // load.
    EXPECT_TRUE(std::isnan(THWMechCalc_WindForces(hww_rear, THWWindSpeedTypes(9)).FPressureFactor))
        << "an unknown speed class gives no pressure a calculator could take for real";
    // Without wind the speed class does not matter: even an unknown one gives 0 and not NaN.
    EXPECT_EQ(THWMechCalc_WindForces(hww_None, THWWindSpeedTypes(9)).FPressureFactor, 0);
}

// ---------------------------------------------------------------- calculator base

TEST(HW_Mech_Utils, DebugTraceIsCollectedOnlyWithTheSwitch)
{
    TMechDebugEnv env(true);
    THWMechCalc_Base calc(QStringLiteral("QRT"));
    EXPECT_EQ(calc.Get_TestFileStr(), QStringLiteral("QRT"));
    calc.Add_DebugHeading(QString());
    calc.Add_DebugValue(QStringLiteral("FMcluster"), QStringLiteral("Mcluster"), 0.1234567);
    calc.Add_DebugBlank();
    // A heading is framed by two rules of 60 underscores with single-space lines around them,
    // seven lines in all.
    const QString rule(60, QLatin1Char('_'));
    // A value line holds the two names and the number, separated by tabs; 0.1234567 is shortened
    // to 0.12346. Blank lines are stored as one space.
    EXPECT_EQ(calc.Get_TestLines(), (QStringList{" ", rule, " ", "KP1_DebugFile.txt", " ", rule, " ",
                                                 "FMcluster\tMcluster\t0.12346", " "}));

    OutputMechDebug = false;
    // A new calculator is used because the first one already holds lines; this one must still be
    // empty after both calls.
    THWMechCalc_Base quiet(QStringLiteral("QRT"));
    quiet.Add_DebugHeading(QStringLiteral("2.1.1  Total Weight of cluster"));
    quiet.Add_DebugValue(QStringLiteral("a"), QStringLiteral("b"), 1);
    EXPECT_TRUE(quiet.Get_TestLines().isEmpty());
}

TEST(HW_Mech_Utils, DebugFileReplacesTheLastTraceInTheSettingsFolder)
{
    TMechDebugEnv env(true);
    const QString file = GetAppDataFolder() + QStringLiteral("KP1_DebugFile.txt");
    {
        THWMechCalc_Base calc(QStringLiteral("QRT"));
        calc.Add_DebugValue(QStringLiteral("first"), QStringLiteral("f"), 1);
        calc.Save_DebugFile();
    }
    THWMechCalc_Base calc(QStringLiteral("QRT"));
    calc.Add_DebugValue(QStringLiteral("second"), QStringLiteral("s"), 2.5);
    calc.Save_DebugFile();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    // Only the second line is there, so the file is replaced and not appended to. It is opened
    // without text translation, which means that the plain line feed is checked as it was written.
    EXPECT_EQ(f.readAll(), QByteArray("second\ts\t2.5\n"));
    // Needs a settings folder without other files, since the listing must match exactly.
    EXPECT_EQ(QDir(GetAppDataFolder()).entryList(QDir::Files), QStringList{"KP1_DebugFile.txt"})
        << "no temporary file is left behind";

    // Switched off after calc has collected its line, so the save itself has to look at the
    // switch.
    OutputMechDebug = false;
    // The earlier file has to go first, otherwise the check below would find it and prove nothing.
    QFile::remove(file);
    calc.Save_DebugFile();
    EXPECT_FALSE(QFileInfo::exists(file)) << "without the switch nothing is written";
}

TEST(HW_Mech_Utils, DebugFileThatCannotBeWrittenIsLeftAlone)
{
    TMechDebugEnv env(true);
    const QString target = GetAppDataFolder() + QStringLiteral("KP1_DebugFile.txt");
    // A folder of the same name makes the write fail on any platform, without having to change
    // access rights.
    ASSERT_TRUE(QDir().mkpath(target));   // a folder where the file should go
    THWMechCalc_Base calc(QStringLiteral("QRT"));
    calc.Add_DebugBlank();
    // The trace is only an aid, so a failed save must not interrupt the calculation with an
    // exception, and the folder in the way must survive.
    EXPECT_NO_THROW(calc.Save_DebugFile());
    EXPECT_TRUE(QFileInfo(target).isDir());
}

// ---------------------------------------------------------------- result lists

TEST(HW_Mech_Utils, WorkingLoadAndPercentLines)
{
    // 45 of 60 is 75 %; one third is shown as 33 % because only whole percents are printed. The
    // tab separates the label from the value, as in the other report lines.
    EXPECT_EQ(WorkingLoadLine(QStringLiteral("Compression device"), 45, 60), QStringLiteral("Compression device\t75 %"));
    EXPECT_EQ(WorkingLoadLine(QStringLiteral("S2"), 1, 3), QStringLiteral("S2\t33 %"));
    EXPECT_EQ(PercentLine(QStringLiteral("Load"), 80.4), QStringLiteral("Load\t80 %"));
}

TEST(HW_Mech_Utils, CautionBlocks)
{
    TChoiceItems l;
    // With both flags set, the block says that each motor must carry the total weight and adds the
    // line about equal angles on both sides.
    AddMechCautionLines(l, true, true);
    EXPECT_EQ(ChoiceTexts(l), (QStringList{"//CAUTION", "READ USER MANUAL PRIOR TO OPERATION",
                                     "CHECK LOCAL REGULATIONS ON LOUDSPEAKER RIGGING SYSTEMS",
                                     "BOTH MOTORS MUST BE DIMENSIONED FOR TOTAL CLUSTER WEIGHT",
                                     "ENSURE THE ANGLES SETTINGS ARE IDENTICAL ON BOTH SIDES"}));
    l.Clear();
    AddMechCautionLines(l, false, false);
    EXPECT_EQ(ChoiceTexts(l).last(), QStringLiteral("MOTORS MUST BE DIMENSIONED FOR TWO TIMES TOTAL CLUSTER WEIGHT"));
    // One line fewer than above: the motor line has been replaced and the line about the angles is
    // gone.
    EXPECT_EQ(l.Count(), 4);

    TChoiceItems stacked;
    // An old entry is put in first, so the count of 11 below also shows that filling replaces the
    // list and does not extend it.
    stacked.AddObject(QStringLiteral("old"), 7);
    int changes = 0;
    stacked.OnChange = [&changes] { ++changes; };
    FillMechCautionList(stacked, QString());
    // Clearing and adding eleven lines must reach the listener as one change, or a view would
    // redraw for every line.
    EXPECT_EQ(changes, 1) << "one update";
    EXPECT_EQ(stacked.Count(), 11);
    EXPECT_EQ(stacked.Text(2), QStringLiteral("  ON A HORIZONTAL SURFACE."));
    EXPECT_EQ(stacked.Text(10), QStringLiteral("CHECK LOCAL REGULATIONS ON LOUDSPEAKER RIGGING SYSTEMS"))
        << "no blank line after the block without an extra text";
    FillMechCautionList(stacked, QStringLiteral("TOO HIGH"));
    // The extra text brings a blank line with it, so 11 lines become 13.
    EXPECT_EQ(stacked.Count(), 13);
    EXPECT_EQ(stacked.Text(11), QStringLiteral(" "));
    // 100 marks the extra text as an error, the code that is drawn white on red.
    EXPECT_EQ(stacked.Object(12), 100);

    TChoiceItems l1, l2, l3;
    // Filled beforehand, so that the empty list at the end shows it was cleared.
    l3.AddObject(QStringLiteral("angle"), 0);
    FillMechNoCalcLists(l1, l2, l3);
    EXPECT_EQ(ChoiceTexts(l1), (QStringList{"//CLUSTER", " ",
                                      "Please refer to User Manual and Structural Analysis for allowed configurations."}));
    // The second list holds the short caution block, the same four lines as with both flags off.
    EXPECT_EQ(l2.Count(), 4);
    EXPECT_EQ(l2.Text(3), QStringLiteral("MOTORS MUST BE DIMENSIONED FOR TWO TIMES TOTAL CLUSTER WEIGHT"));
    EXPECT_TRUE(l3.IsEmpty());
}

TEST(HW_Mech_Utils, ListItemLooks)
{
    const uint32_t red = RGBToColor(255, 0, 0), white = RGBToColor(255, 255, 255), orange = RGBToColor(255, 128, 64);
    struct Case
    {
        const char* name;
        // The expected look lists background, text colour, a flag that is set in the working load
        // rows only, and whether a rule is drawn below.
        THWMechListItemLook look, expected;
    };
    // A negative code adds a rule, and its size picks the colours: 50 is a warning in white on
    // orange, 100 an error in white on red. The second list ignores the grey codes and draws a
    // rule below its last line even for code 0. The angle list takes index and count, with the
    // last angle at count - 1, here 4 of 5.
    const Case cases[] = {
        {"plain", MechList1ItemLook(0), {clNone, clNone, false, false}},
        {"plain with a rule", MechList1ItemLook(-2), {clNone, clNone, false, true}},
        {"grey band", MechList1ItemLook(1), {RGBToColor(238, 238, 238), RGBToColor(85, 85, 85), false, false}},
        {"grey text with a rule", MechList1ItemLook(-3), {clNone, RGBToColor(192, 192, 192), false, true}},
        {"warning", MechList1ItemLook(50), {orange, white, false, false}},
        {"error with a rule", MechList1ItemLook(-100), {red, white, false, true}},
        {"working load plain", MechList2ItemLook(0, false), {clNone, clNone, true, false}},
        {"working load last", MechList2ItemLook(0, true), {clNone, clNone, true, true}},
        {"working load warning", MechList2ItemLook(-50, false), {orange, white, true, true}},
        {"working load grey code keeps the colours", MechList2ItemLook(1, false), {clNone, clNone, true, false}},
        {"angle header", RigAnglesItemLook(1, 5), {clNone, clNone, false, true}},
        {"angle line", RigAnglesItemLook(2, 5), {clNone, clNone, false, false}},
        {"last angle", RigAnglesItemLook(4, 5), {clNone, clNone, false, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.look, c.expected) << c.name;
}
