/*
 * Stores the rigging records as versioned blocks in a fixed field order, which writer and reader
 * must share step by step. The writers put out the current layout, where dummy bytes and legacy
 * values hold the places of fields since replaced. The readers also take older layouts: a field
 * added later names the first version that stores it, and one the block lacks keeps what the
 * record held. Once a block is closed, values of old versions are turned into today's fields. A
 * last routine steps over a list that is no longer used.
 */
#include "HW_Filer.h"

#include "W_Stream.h"

namespace {

constexpr int32_t ClassicMechVersion = 14;
constexpr int32_t QRTMechVersion = 6;

/// An enumeration up to aLast; a stored ordinal beyond it keeps the value.
template <typename E>
void readMechEnum(TWStreamer& S, E& aValue, E aLast, int32_t aVmin = 0)
{
    // ReadEnum takes the number of values, so a last ordinal of 5 gives a bound of 6. When an
    // enumeration grows at its end, the calls naming its last value must name the new one, or the
    // new ordinal is ignored on reading.
    S.ReadEnum(aValue, static_cast<uint32_t>(aLast) + 1, aVmin);
}

/// The compression device the legacy values of a QRT block describe.
THWQRTCompressionTypes qrtLegacyCompression(const TLynQRTMechRec& aRec)
{
    // Two-motor chain rigging keeps its device in the second field, the other modes in the first;
    // the rebuild for old blocks follows the same split.
    return aRec.RiggingMode == hwqrt_2Motors_Chain ? aRec.CompressionType2 : aRec.CompressionType1;
}

struct TQRTLegacyValues
{
    uint32_t Hoist = 0, BumperUp = 0, CompA = 0, CompB = 0;
};

TQRTLegacyValues qrtLegacyValues(const TLynQRTMechRec& aRec)
{
    TQRTLegacyValues v;
    v.Hoist = aRec.RiggingMode != hwqrt_1Motor_Hoist ? 1 : 0;
    v.BumperUp = aRec.BumperDirType == hcqrd_Up ? 1 : 0;
    const THWQRTCompressionTypes c = qrtLegacyCompression(aRec);
    v.CompA = c == hwqrc_Hoist1500 ? 1 : 0;
    // For example, a two-motor chain rig with hwqrc_Chain3000 stores Hoist 1, CompA 0 and CompB 2.
    v.CompB = c == hwqrc_Chain1500 ? 1 : (c == hwqrc_Chain3000 ? 2 : 0);
    return v;
}

} // namespace

void WriteLynClassicMechRec(const TLynClassicMechRec& aRec, TWStreamer& S)
{
    S.WriteBegin(ClassicMechVersion);
    S.WriteType(aRec.LynRConfigType);
    S.WriteType(aRec.WindType);
    S.WriteType(aRec.SecType);
    S.WriteType(aRec.LynUConfigType);
    S.WriteDummyBytes(4);
    S.WriteType(aRec.LynELeverType);
    S.WriteType(aRec.LynEBumperTopType);
    S.WriteType(aRec.LynEBumperBottomType);
    S.WriteZahl(aRec.LynEBridleLength);
    S.WriteType(aRec.LynR12ConfigType);
    S.WriteDummyBytes(4);   // the legacy R12 angle
    S.WriteType(aRec.WindSpeedType);
    S.WriteType(aRec.LynR12FiBump2Top);
    S.WriteType(aRec.LynR12FiBump2TopDir);
    S.WriteInt(aRec.LynRNumQB12);
    S.WriteDummyBytes(24);
    S.WriteType(aRec.LynK6ConfigType);
    S.WriteType(aRec.LynK6ExtType);
    S.WriteType(aRec.LynK10ConfigType);
    S.WriteType(aRec.LynK10ExtType);
    S.WriteType(aRec.LynK10BumperType);
    S.WriteType(aRec.LynK12ConfigType);
    S.WriteType(aRec.LynK12ExtType);
    S.WriteType(aRec.LynK12BumperType);
    // Stands apart from the other K6 fields because it joined in version 14, they in version 11. A
    // new field goes to the end, since older blocks stop before it.
    S.WriteType(aRec.LynK6BumperType);
    S.WriteEnd();
}

void ReadLynClassicMechRec(TWStreamer& S, TLynClassicMechRec& aRec)
{
    const int32_t v = S.ReadBegin(ClassicMechVersion);
    readMechEnum(S, aRec.LynRConfigType, hwlr_ClusterPlusQB);
    readMechEnum(S, aRec.WindType, hww_rear);
    // Version 1 stored a flag where version 2 put the enumeration; it is held here and converted
    // after the block is closed.
    bool secFromBottom = false;
    if (v == 1)
        S.ReadBoolean(secFromBottom);
    else
        readMechEnum(S, aRec.SecType, hws_FromTop, 2);
    readMechEnum(S, aRec.LynUConfigType, hwlu_Tolving05LeveCom);
    S.ReadDummyBytes(4, 3);
    readMechEnum(S, aRec.LynELeverType, hwlh_1500, 3);
    // Before version 5 the bumper-top enumeration lacked its first value.
    uint32_t bumperTop = aRec.LynEBumperTopType;
    // Read as a plain number, because a version 4 ordinal must be raised by one before it can be
    // compared with the enumeration.
    S.ReadCardinal(bumperTop, 4);
    // Blocks before version 4 hold no bumper top; without this test the default itself would be
    // raised by one.
    if (S.InVersionWindow(4, 0)) {
        if (v <= 4) ++bumperTop;
        if (bumperTop <= hwbt_Motor2Ext2F) aRec.LynEBumperTopType = static_cast<THWLynEBumperTopTypes>(bumperTop);
    }
    readMechEnum(S, aRec.LynEBumperBottomType, hwbb_BumperExt3, 4);
    S.ReadZahl(aRec.LynEBridleLength, 5);
    readMechEnum(S, aRec.LynR12ConfigType, hw12c_FixedRigid_ST, 6);
    // Used for version 7 alone; later blocks carry dummy bytes here, which are read and dropped.
    uint32_t legacyAngle = 0;
    S.ReadCardinal(legacyAngle, 7);
    readMechEnum(S, aRec.WindSpeedType, hwws_160, 7);
    readMechEnum(S, aRec.LynR12FiBump2Top, hw12a_5, 8);
    readMechEnum(S, aRec.LynR12FiBump2TopDir, hw12a_negative, 8);
    S.ReadInt(aRec.LynRNumQB12, 9);
    S.ReadDummyBytes(24, 10);
    readMechEnum(S, aRec.LynK6ConfigType, hwK6_Rig2, 11);
    readMechEnum(S, aRec.LynK6ExtType, hwK6_ExtFront, 11);
    readMechEnum(S, aRec.LynK10ConfigType, hwK10_Rig2, 12);
    readMechEnum(S, aRec.LynK10ExtType, hwK10_ExtFront, 12);
    readMechEnum(S, aRec.LynK10BumperType, hwK10_LightBumper, 12);
    readMechEnum(S, aRec.LynK12ConfigType, hwK12_Rig2, 13);
    readMechEnum(S, aRec.LynK12ExtType, hwK12_ExtFront, 13);
    readMechEnum(S, aRec.LynK12BumperType, hwK12_LightBumper, 13);
    readMechEnum(S, aRec.LynK6BumperType, hwK6_LightBumper, 14);
    S.ReadEnd();

    // By the numbers: 0 gives ordinal 5 negative, 3 gives 2 negative, 6 gives 0 positive and 11
    // gives 5 positive. A number above the range keeps the angle already in the record, but still
    // sets the direction to positive.
    if (v == 7) {
        // The legacy angle ran from -5 (0) over 0 (5 or 6) to +5 (11).
        if (legacyAngle >= 6) {
            if (legacyAngle - 6 <= hw12a_5) aRec.LynR12FiBump2Top = static_cast<THWLynR12AngleTypes>(legacyAngle - 6);
            aRec.LynR12FiBump2TopDir = hw12a_positive;
        } else {
            aRec.LynR12FiBump2Top = static_cast<THWLynR12AngleTypes>(5 - legacyAngle);
            aRec.LynR12FiBump2TopDir = hw12a_negative;
        }
    }
    if (v <= 6) aRec.WindSpeedType = hwws_72;   // not stored before version 7
    // The flag knows two cases, so a version 1 block never yields hws_FromTop.
    if (v == 1) aRec.SecType = secFromBottom ? hws_FromBottom : hws_Not;
}

void WriteLynQRTMechRec(const TLynQRTMechRec& aRec, TWStreamer& S)
{
    const TQRTLegacyValues legacy = qrtLegacyValues(aRec);
    S.WriteBegin(QRTMechVersion);
    S.WriteType(aRec.WindSpeedType);
    S.WriteType(aRec.WindType);
    S.WriteType(aRec.SecType);
    S.WriteCardinal(legacy.Hoist);
    S.WriteType(aRec.BumperTopType);
    S.WriteCardinal(legacy.BumperUp);
    S.WriteCardinal(legacy.CompA);
    S.WriteCardinal(legacy.CompB);
    S.WriteDummyBytes(4);
    S.WriteType(aRec.K28ModeType);
    S.WriteType(aRec.RiggingMode);
    S.WriteType(aRec.BumperDirType);
    S.WriteType(aRec.CompressionType1);
    S.WriteType(aRec.CompressionType2);
    S.WriteType(aRec.R118MotorType);
    S.WriteEnd();
}

void ReadLynQRTMechRec(TWStreamer& S, TLynQRTMechRec& aRec)
{
    // Taken from the defaults before anything is read: a version 1 block holds none of these
    // flags, and the rebuild below then works from values that match the record.
    TQRTLegacyValues legacy = qrtLegacyValues(aRec);
    const int32_t v = S.ReadBegin(QRTMechVersion);
    readMechEnum(S, aRec.WindSpeedType, hwws_160, 2);
    readMechEnum(S, aRec.WindType, hww_rear, 2);
    readMechEnum(S, aRec.SecType, hws_FromTop, 2);
    S.ReadCardinal(legacy.Hoist, 2);
    readMechEnum(S, aRec.BumperTopType, hwqrk_LBumpK28, 2);
    S.ReadCardinal(legacy.BumperUp, 2);   // the direction has its own field since version 5
    S.ReadCardinal(legacy.CompA, 2);
    S.ReadCardinal(legacy.CompB, 2);
    S.ReadDummyBytes(4, 2);
    readMechEnum(S, aRec.K28ModeType, hwqr28_NotAllowed, 4);
    readMechEnum(S, aRec.RiggingMode, hwqrt_1Motor_Fixed, 5);
    readMechEnum(S, aRec.BumperDirType, hcqrd_Up, 5);
    readMechEnum(S, aRec.CompressionType1, hwqrc_Chain3000, 5);
    readMechEnum(S, aRec.CompressionType2, hwqrc_Chain3000, 5);
    readMechEnum(S, aRec.R118MotorType, hwqrR118_2Motors, 6);
    S.ReadEnd();

    // Flag 1 covers both two-motor modes, which the bumper top tells apart: ordinals 0 and 2 mean
    // hoist, 1 and 3 chain. Any other combination keeps the mode the record came with.
    if (v <= 4) {
        if (legacy.Hoist == 0)
            aRec.RiggingMode = hwqrt_1Motor_Hoist;
        else if (legacy.Hoist == 1 && (aRec.BumperTopType == 0 || aRec.BumperTopType == 2))
            aRec.RiggingMode = hwqrt_2Motors_Hoist;
        else if (legacy.Hoist == 1 && (aRec.BumperTopType == 1 || aRec.BumperTopType == 3))
            aRec.RiggingMode = hwqrt_2Motors_Chain;
        if (aRec.RiggingMode == hwqrt_1Motor_Hoist || aRec.RiggingMode == hwqrt_2Motors_Hoist) {
            if (legacy.CompA <= 1) aRec.CompressionType1 = static_cast<THWQRTCompressionTypes>(legacy.CompA);
        } else if (aRec.RiggingMode == hwqrt_2Motors_Chain) {
            // A CompB of 0 also becomes hwqrc_Chain1500, as a chain rig needs a chain device; a
            // value above 2 leaves the default.
            if (legacy.CompB <= 1)
                aRec.CompressionType2 = hwqrc_Chain1500;
            else if (legacy.CompB == 2)
                aRec.CompressionType2 = hwqrc_Chain3000;
        }
    }
}

void SkipRetiredArrayList(TWStreamer& S)
{
    S.ReadBegin(1);
    int32_t n = 0;
    S.ReadInt(n);
    // Each entry holds at least its 4 bytes and a string length.
    S.CheckReadCount(n, 8);
    // Each entry is a block inside the list's block; both levels must be closed for the stream to
    // stand behind the list.
    for (int32_t i = 0; i < n; ++i) {
        S.ReadBegin(10);
        S.ReadDummyBytes(4);
        S.ReadDummyString();
        S.ReadEnd();
    }
    S.ReadEnd();
}
