// The rigging settings records in the project stream: round trips, the
// conversions of older layouts, and the retired list of old array blocks.

#include "HW_Filer.h"

#include "StreamTestUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// The fields of a classic block as an older program wrote them, each only
/// when the version holds it.
struct TOldClassicFields
{
    uint32_t SecType = 0;        ///< a Boolean in version 1
    uint32_t BumperTop = 0;
    uint32_t LegacyAngle = 0;    ///< versions 7 and later
    uint32_t WindSpeed = 0;
};

// Builds a block the way version v laid it out. The values carry no names, so their order is the
// format: a write moved or left out would shift the fields after it. The conditions add up, so
// version 5 also gets the fields of versions 2 to 4. The highest version the cases ask for is 7.
QByteArray oldClassicBlock(int32_t v, const TOldClassicFields& f)
{
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(v);
    S->WriteCardinal(hwlr_ClusterOnly_ExRear);
    S->WriteCardinal(hww_front);
    // The same slot holds a Boolean in version 1 and a Cardinal from version 2 on, so just one of
    // these two lines runs.
    if (v == 1) S->WriteBoolean(f.SecType != 0);
    if (v >= 2) S->WriteCardinal(f.SecType);
    S->WriteCardinal(hwlu_Tolving05Ten);
    // The comma joins both writes into one statement under the condition; a semicolon in its place
    // would write the second value for every version.
    if (v >= 3) S->WriteDummyBytes(4), S->WriteCardinal(hwlh_1500);
    if (v >= 4) S->WriteCardinal(f.BumperTop), S->WriteCardinal(hwbb_BumperExt3);
    if (v >= 5) S->WriteZahl(2.5);
    if (v >= 6) S->WriteCardinal(hw12c_FixedCable);
    if (v >= 7) S->WriteCardinal(f.LegacyAngle), S->WriteCardinal(f.WindSpeed);
    S->WriteEnd();
    return BytesOf(*S);
}

// The record gets its defaults first, because the reader leaves fields alone that the block's
// version lacks. The end-of-stream check shows that the reader stops exactly behind the block;
// being an EXPECT, it still lets the record be returned for the case's own checks.
TLynClassicMechRec readClassic(const QByteArray& bytes)
{
    auto S = StreamerOf(bytes);
    TLynClassicMechRec r;
    InitLynClassicMechRec(r);
    ReadLynClassicMechRec(*S, r);
    EXPECT_TRUE(S->Eof());
    return r;
}

} // namespace

TEST(HW_Filer, RecordsRoundTripWithTheirWindSpeed)
{
    TLynClassicMechRec c;
    InitLynClassicMechRec(c);
    // The wind speed, wind direction, bumper top and bridle length differ from the defaults that
    // the older-layout cases below expect (72, front, Motor1Ext1 and 1.0), so losing one of them
    // on the way breaks the comparison.
    c.WindSpeedType = hwws_120;
    c.WindType = hww_rear;
    c.SecType = hws_FromTop;
    c.LynEBumperTopType = hwbt_Motor2Ext2F;
    c.LynEBridleLength = 3.25;
    c.LynR12FiBump2Top = hw12a_4;
    c.LynR12FiBump2TopDir = hw12a_negative;
    c.LynRNumQB12 = 3;
    c.LynK6BumperType = hwK6_LightBumper;
    c.LynK12ExtType = hwK12_ExtFront;
    TLynClassicMechRec cBack;
    InitLynClassicMechRec(cBack);
    // The lambdas only even out the argument order: the writer takes the record first, the reader
    // the stream.
    RoundTrip([](TWStreamer& S, const TLynClassicMechRec& r) { WriteLynClassicMechRec(r, S); },
              [](TWStreamer& S, TLynClassicMechRec& r) { ReadLynClassicMechRec(S, r); }, c, cBack);
    EXPECT_EQ(cBack, c);

    TLynQRTMechRec q;
    InitLynQRTMechRec(q, false);
    q.WindSpeedType = hwws_120;
    q.WindType = hww_front;
    q.CompressionType2 = hwqrc_Chain3000;
    q.K28ModeType = hwqr28_Compression;
    q.R118MotorType = hwqrR118_1Motor;
    TLynQRTMechRec qBack;
    // The target is set up with the opposite flag, so a field whose default depends on it can
    // match q only by being read.
    InitLynQRTMechRec(qBack, true);
    qBack.R118Type = q.R118Type;   // not stored: the cluster sets it
    RoundTrip([](TWStreamer& S, const TLynQRTMechRec& r) { WriteLynQRTMechRec(r, S); },
              [](TWStreamer& S, TLynQRTMechRec& r) { ReadLynQRTMechRec(S, r); }, q, qBack);
    EXPECT_EQ(qBack, q);
}

TEST(HW_Filer, OlderClassicLayoutsConvert)
{
    // Fields not named in a row are 0 in the block. Check receives the record after reading and
    // compares only what the row is about.
    struct TCase
    {
        const char* Name;
        int32_t Version;
        TOldClassicFields Fields;
        std::function<void(const TLynClassicMechRec&)> Check;
    };
    // The first three rows belong together. A stored bumper top of 2 means Motor1Ext1F in version
    // 4 but Motor2Ext2 in version 5, so the number is shifted only for the older layout; a 5 in
    // version 4 has no counterpart and leaves the default.
    const TCase cases[] = {
        {"version 4 bumper top gains the first value", 4, {.BumperTop = 2},
         [](const TLynClassicMechRec& r) { EXPECT_EQ(r.LynEBumperTopType, hwbt_Motor1Ext1F); }},
        {"version 4 bumper top beyond the range keeps the default", 4, {.BumperTop = 5},
         [](const TLynClassicMechRec& r) { EXPECT_EQ(r.LynEBumperTopType, hwbt_Motor1Ext1); }},
        {"version 5 bumper top as stored", 5, {.BumperTop = 2},
         [](const TLynClassicMechRec& r) { EXPECT_EQ(r.LynEBumperTopType, hwbt_Motor2Ext2); }},
        {"legacy angle 8 is two steps up", 7, {.LegacyAngle = 8},
         [](const TLynClassicMechRec& r) {
             // Stored 8 and 3 give the same step, hw12a_2, with opposite directions. They lie
             // evenly about 5.5, not about a whole number, so subtracting one middle value would
             // give unequal steps.
             EXPECT_EQ(r.LynR12FiBump2Top, hw12a_2);
             EXPECT_EQ(r.LynR12FiBump2TopDir, hw12a_positive);
         }},
        {"legacy angle 3 is two steps down", 7, {.LegacyAngle = 3},
         [](const TLynClassicMechRec& r) {
             EXPECT_EQ(r.LynR12FiBump2Top, hw12a_2);
             EXPECT_EQ(r.LynR12FiBump2TopDir, hw12a_negative);
         }},
        {"version 7 keeps its wind speed", 7, {.LegacyAngle = 6, .WindSpeed = hwws_140},
         [](const TLynClassicMechRec& r) { EXPECT_EQ(r.WindSpeedType, hwws_140); }},
        {"version 1 safety flag set", 1, {.SecType = 1},
         [](const TLynClassicMechRec& r) { EXPECT_EQ(r.SecType, hws_FromBottom); }},
        {"version 1 safety flag clear", 1, {.SecType = 0},
         [](const TLynClassicMechRec& r) { EXPECT_EQ(r.SecType, hws_Not); }},
        {"fields of later versions keep the defaults", 3, {},
         [](const TLynClassicMechRec& r) {
             // This value does come from the block, since oldClassicBlock writes the lever from
             // version 3 on. The bridle length (from version 5) and the wind speed (from version
             // 7) are absent and show the defaults.
             EXPECT_EQ(r.LynELeverType, hwlh_1500);
             EXPECT_EQ(r.LynEBridleLength, 1.0);
             EXPECT_EQ(r.LynK10ExtType, hwK10_ExtRear);
             EXPECT_EQ(r.WindSpeedType, hwws_72);
             EXPECT_EQ(r.WindType, hww_front);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Check(readClassic(oldClassicBlock(c.Version, c.Fields)));
    }
}

TEST(HW_Filer, OlderQRTLayoutRebuildsTheRiggingMode)
{
    struct TCase
    {
        const char* Name;
        // The numbers as stored. Hoist 0 gives one motor and 1 gives two; with two motors, bumper
        // top 2 means hoist, 1 and 3 mean chain. CompA picks Hoist750 (0) or Hoist1500 (1). CompB
        // 1 and 2 pick Chain1500 and Chain3000, and 0 ends at Chain1500 too.
        uint32_t Hoist, BumperTop, CompA, CompB;
        THWQRTRiggingModeTypes Mode;
        THWQRTCompressionTypes Comp1, Comp2;
    };
    // Before reading, the record holds the two-motor chain defaults.
    const TCase cases[] = {
        {"one motor, hoist 1500", 0, 0, 1, 0, hwqrt_1Motor_Hoist, hwqrc_Hoist1500, hwqrc_Chain1500},
        {"two motors hoist", 1, 2, 0, 0, hwqrt_2Motors_Hoist, hwqrc_Hoist750, hwqrc_Chain1500},
        {"two motors chain 3000", 1, 1, 0, 2, hwqrt_2Motors_Chain, hwqrc_Hoist750, hwqrc_Chain3000},
        {"two motors chain 1500", 1, 3, 0, 1, hwqrt_2Motors_Chain, hwqrc_Hoist750, hwqrc_Chain1500},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto S = TWStreamer::Create_Memory();
        S->WriteBegin(4);
        S->WriteCardinal(hwws_117);
        S->WriteCardinal(hww_rear);
        S->WriteCardinal(hws_FromTop);
        S->WriteCardinal(c.Hoist);
        S->WriteCardinal(c.BumperTop);
        S->WriteCardinal(0);
        S->WriteCardinal(c.CompA);
        S->WriteCardinal(c.CompB);
        // These four bytes only fill a slot, but without them the K28 mode would be read from the
        // wrong place.
        S->WriteDummyBytes(4);
        S->WriteCardinal(hwqr28_Compression);
        S->WriteEnd();
        // Back to the start; otherwise reading would begin behind the block just written.
        S->Reset();
        TLynQRTMechRec r;
        // The chain rows expect the mode the record already has, so it is the two hoist rows that
        // prove the mode is rebuilt from the stored numbers.
        InitLynQRTMechRec(r, false);
        ReadLynQRTMechRec(*S, r);
        EXPECT_EQ(r.RiggingMode, c.Mode);
        EXPECT_EQ(r.CompressionType1, c.Comp1);
        EXPECT_EQ(r.CompressionType2, c.Comp2);
        // The wind speed stands before the converted fields and the K28 mode after them, so
        // together they show that the reader kept its place.
        EXPECT_EQ(r.WindSpeedType, hwws_117);
        EXPECT_EQ(r.K28ModeType, hwqr28_Compression);
        EXPECT_EQ(r.R118MotorType, hwqrR118_2Motors);   // version 6 field keeps the default
    }
}

TEST(HW_Filer, RetiredArrayListIsSkippedAndBounded)
{
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(1);
    S->WriteInt(2);
    // The two strings differ in length, so the blocks can't be skipped by a fixed size.
    for (const char* s : {"A", "Bumper"}) {
        S->WriteBegin(10);
        S->WriteInt(7);
        S->WriteString(QString::fromUtf8(s));
        S->WriteEnd();
    }
    S->WriteEnd();
    S->Reset();
    SkipRetiredArrayList(*S);
    EXPECT_TRUE(S->Eof());

    // A count far beyond the bytes is refused before anything is allocated.
    TBytes b;
    // The count claims 1073741824 entries, but a single number follows it.
    b.begin(1, 4 + 8 + 4 + 4).i32(1 << 30).i32(1);
    auto huge = StreamerOf(b.data());
    EXPECT_THROW(SkipRetiredArrayList(*huge), Exception);
}
