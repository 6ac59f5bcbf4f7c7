/*
 * Checks the constant rigging data of TLynQRT_MechData against values written out in the tests.
 * Figures per cabinet kind come through getters, figures per mode through public arrays addressed
 * by QRTTableIndex, and the hole search is a static function that is handed the table held by the
 * object. The last test ties the cabinet heights to the speaker prototypes of the catalogue. Each
 * test builds its own const data object.
 */
#include "HW_Mech_QRT_Data.h"

#include "KP_Prototype_Items.h"
#include "MechTestUtils.h"

#include "Platform/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {
// Both overloads take mode and column counted from 1 and leave the range check to QRTTableIndex,
// so a wrong cell in a test ends in ERangeError instead of a read outside the array.
double At(const THWQRTZahlArray& t, int32_t m, int32_t a) { return t[size_t(QRTTableIndex(m, a))]; }
THWGCRec At(const THWQRTGCArray& t, int32_t m, int32_t a) { return t[size_t(QRTTableIndex(m, a))]; }
} // namespace

TEST(HW_Mech_QRT_Data, CabinetKinds)
{
    const TLynQRT_MechData d;
    struct Case
    {
        TLynArraySpeakerTypes kind;
        double h, mass, gz, s2, s1II;
    };
    // The gravity centre lies at half the height, 0.233 / 2 = 0.1165 for kpa_Down, but kpa_Sub
    // holds 0.3501 where half of 0.702 is 0.351. The last row casts 4, a kind beyond the four
    // above it, and expects zeros rather than an exception.
    const Case cases[] = {{kpa_Main, 0.35, 59, 0.175, 20200, 13000},
                          {kpa_Down, 0.233, 38, 0.1165, 11000, 10000},
                          {kpa_Bass, 0.35, 59, 0.175, 20200, 13000},
                          {kpa_Sub, 0.702, 86, 0.3501, 20200, 13000},
                          {TLynArraySpeakerTypes(4), 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(d.Get_CabDim(c.kind).H, c.h) << c.kind;
        EXPECT_EQ(d.Get_CabMass(c.kind), c.mass) << c.kind;
        EXPECT_EQ(d.Get_CabGravityCenter(c.kind).z, c.gz) << c.kind;
        EXPECT_EQ(d.Get_S2_max(c.kind), c.s2) << c.kind;
        EXPECT_EQ(d.Get_S1IImax(c.kind), c.s1II) << c.kind;
    }
    const THWGCRec hole = d.Get_GCBumperBHole(0.35);
    EXPECT_DOUBLE_EQ(hole.x, 0.503);
    EXPECT_DOUBLE_EQ(hole.z, 0.444);
}

// Cells where a neighbouring row or column would give a different value.
TEST(HW_Mech_QRT_Data, PerModeTablesHoldTheirExceptions)
{
    const TLynQRT_MechData d;
    EXPECT_EQ(At(d.FBumper_Sb1_max, 6, 2), 18000);
    EXPECT_EQ(At(d.FBumper_Sb2_max, 6, 2), 34000);
    EXPECT_EQ(At(d.FBumper_Sb1_max, 5, 3), 51000);
    EXPECT_EQ(At(d.FBumperMass, 7, 3), 110.6);
    EXPECT_EQ(At(d.FBumperMass, 14, 1), 8.5);
    EXPECT_EQ(At(d.FBumperXMass, 15, 1), 15.4);
    EXPECT_EQ(At(d.FBumperXMass, 17, 1), 0);
    EXPECT_EQ(At(d.FBumperBMass, 18, 1), 9);
    EXPECT_EQ(At(d.FBumperBMass, 19, 1), 0);
    EXPECT_EQ(At(d.FBumperBCMass, 3, 3), 34.5);
    EXPECT_EQ(At(d.FBumperBC_S2bt_max, 9, 2), 30000);
    EXPECT_EQ(At(d.FBumperBC_S2bt_max, 7, 1), 0);
    // Columns 1 and 2 differ by 0.0001 here, so the exact comparison is what tells them apart; a
    // tolerance of 0.001 would hide a swapped column.
    EXPECT_EQ(At(d.FBumper_rp1, 3, 1).x, -0.36);
    EXPECT_EQ(At(d.FBumper_rp1, 3, 2).x, -0.3601);
    EXPECT_EQ(At(d.FBumper_rp2, 8, 2).x, 0.7769);
    EXPECT_EQ(At(d.FBumper_rp2, 17, 1).z, 0.053);
    EXPECT_EQ(At(d.FBumper_CP3, 14, 3).z, -0.4118);
    EXPECT_EQ(At(d.FBumper_CP4, 12, 2).x, 0.503);
    EXPECT_EQ(At(d.FBumper_CP4, 12, 1).x, 0) << "modes 8 to 13 exist with two columns only";
    EXPECT_EQ(At(d.FBumperGravityCenter, 6, 1).x, -0.201);
    EXPECT_EQ(d.FChainLevelHoist_Smax[hwqrc_Hoist1500], 15000);
    EXPECT_EQ(d.FCompressionChain_Mass[hwqrc_Chain3000], 21);
    EXPECT_EQ(d.FLBumperK28GC[16].x, 0.59);
    EXPECT_EQ(d.FLBumperK28GC[4].z, -0.089);

    // Modes run from 1 to 20 and columns from 1 to 3, which makes 60 cells; mode 20 in column 3 is
    // the last, index 59.
    EXPECT_THROW(QRTTableIndex(0, 1), ERangeError);
    EXPECT_THROW(QRTTableIndex(21, 1), ERangeError);
    EXPECT_THROW(QRTTableIndex(3, 4), ERangeError);
    EXPECT_EQ(QRTTableIndex(20, 3), 59);
}

TEST(HW_Mech_QRT_Data, LightBumperHoleForTheCentreOfGravity)
{
    const TLynQRT_MechData d;
    struct Case
    {
        const char* name;
        THWGCRec gc;
        bool ok;
        int32_t index;
    };
    const Case cases[] = {
        {"on the first hole", {-0.21, 0.5}, true, 1},
        {"midway between holes 1 and 2 takes the lower", {-0.185, 0.5}, true, 1},
        {"nearer to hole 3", {-0.125, 0.5}, true, 3},
        {"on the last hole", {0.59, 0.5}, true, 17},
        {"beyond the last hole", {0.6, 0.5}, false, 17},
        {"before the first hole", {-0.3, 0.5}, false, 1},
    };
    for (const Case& c : cases) {
        const THWLBumpK28HoleRec h = TLynQRT_MechData::Find_LBumpHole(d.FLBumperK28GC, c.gc);
        EXPECT_EQ(h.HoleOK, c.ok) << c.name;
        EXPECT_EQ(h.HoleIndex, c.index) << c.name;
        // HoleIndex counts from 1, the table from 0. Outside the row the end hole is still
        // returned with its angle: x = 0.6 gives hole 17, 0.01 away, with HoleOK false.
        const THWGCRec& hole = d.FLBumperK28GC[size_t(c.index - 1)];
        EXPECT_NEAR(h.DeltaAngle, std::atan((c.gc.x - hole.x) / (c.gc.z - hole.z)) * 180 / std::acos(-1.0), 1e-9)
            << c.name << ": the tilt of the cluster below the hole";
    }
    // Hole 17 lies at this very height, so the height difference that divides the offset is zero.
    const THWLBumpK28HoleRec level = TLynQRT_MechData::Find_LBumpHole(d.FLBumperK28GC, {0.6, -0.053});
    EXPECT_DOUBLE_EQ(level.DeltaAngle, 90) << "a centre of gravity level with the hole";
}

// The catalogue's QRT cabinets stand as high as the rigging tables hold them,
// so that the drawn cluster and its mechanics agree.
TEST(HW_Mech_QRT_Data, CatalogueCabinetsAreAsHighAsTheRiggingTables)
{
    const TLynQRT_MechData d;
    const std::pair<const char*, TLynArraySpeakerTypes> cabinets[] = {
        {"QRT_Main_K46", kpa_Main}, {"QRT_Down_K28", kpa_Down}, {"QRT_Bass_V112", kpa_Bass}, {"QRT_Sub_R118", kpa_Sub}};
    for (const auto& [id, kind] : cabinets) {
        const auto* s = dynamic_cast<const TKPProtoSpeaker*>(CatalogDatabase().Get_ProtoType(QString::fromUtf8(id)));
        // A failed cast gives null, and the assertion leaves the test before the pointer is used.
        ASSERT_NE(s, nullptr) << id;
        EXPECT_DOUBLE_EQ(s->GetCabinetDim(true).H, d.Get_CabDim(kind).H) << id;
    }
}
