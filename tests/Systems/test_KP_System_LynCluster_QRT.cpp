// The QRT cluster: the arrays built from the catalogue's cluster, the side
// arrays copied from the main array, their places by the hang set, the
// block with its older version, the rigging questions (with the QRT
// calculator run on the cluster), and the pressure sum with the all-band
// sum of the map workers against it.

#include "KP_System_LynCluster_QRT.h"
#include "KP_System_PressureBands.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "HW_Filer.h"
#include "HW_Mech_QRT.h"
#include "KP_Common.h"
#include "KP_Filer.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Cluster.h"
#include "Platform/List.h"
#include "StreamTestUtils.h"
#include "SystemsTestUtils.h"
#include "W_Stream.h"
#include "W_Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// The catalogue's flown QRT cluster with its defaults and the hang set
/// aHangset names ("" main only), placed at aPos, set up.
std::unique_ptr<TKPSystemLynCluster_QRT> QRTCluster(const char* aHangset = "", TKPPosRec aPos = {},
                                                    const char* aID = "QRT_Cluster_Flown")
{
    // The catalogue entry must be a cluster product; the tests here pass a flown and a stacked
    // one.
    auto sys = std::make_unique<TKPSystemLynCluster_QRT>(CatalogueProduct<TKPProtoLynCluster>(aID));
    TKPDefSpeakerSetting setting(QStringLiteral("test"));
    setting.FParamValues << QStringLiteral("Hangset=") + QString::fromLatin1(aHangset);
    // An empty name passes no setting at all rather than an empty "Hangset=", so the cluster keeps
    // its default hang set, which is the main array alone.
    sys->Build_Default(QStringLiteral("Cluster"), nullptr, *aHangset ? &setting : nullptr);
    // A height of 0 counts as "no position given" and replaces the whole point, x and y included,
    // while the rotation stays. A test that cares where the cluster hangs must therefore pass a
    // height other than 0.
    if (aPos.P.z == 0) aPos.P = {0, 0, 8};
    sys->Set_Position(aPos);
    sys->Setup(false);
    return sys;
}

// Goes by the role each cabinet has now, so the same count shows that a side array has turned main
// cabinets into bass ones and left the down cabinet out. An empty array gives 0.
int32_t QRTCountRole(const TKPSystemLynArrayBase& aArray, TLynArraySpeakerTypes aRole)
{
    int32_t n = 0;
    for (int32_t i = 0; i < aArray.Get_NumSpeakers(); ++i)
        if (aArray.Get_ArraySpeaker(i)->Get_ArraySpeakerType() == aRole) ++n;
    return n;
}

// Given in metres; the feet test converts it first. It lies off the cluster's axis, so arrays hung
// to the left and right are at different distances from it.
const T3Vector QRTListener{20, 3, 1.5};

} // namespace

// Checks the cluster in two stages, as constructed and after Build_Default, because the mechanical
// settings are only filled in by the build. The hang set and the prototypes are already there
// after construction.
TEST(KP_System_LynCluster_QRT, DefaultsFromTheCatalogue)
{
    auto* proto = CatalogueProduct<TKPProtoLynCluster>("QRT_Cluster_Flown");
    TKPSystemLynCluster_QRT sys(proto);
    EXPECT_EQ(sys.Get_SystemType(), kps_QRTCluster);
    EXPECT_EQ(sys.Get_ProtoType_IDStr(), QStringLiteral("QRT_Cluster_Flown"));
    EXPECT_EQ(sys.Get_ClusterHangSet(), TQRTClusterHangSet{qrth_Main});
    EXPECT_EQ(sys.Get_QRTMechSettings(), TLynQRTMechRec{});   // zeros until built
    EXPECT_EQ(sys.Get_SystemMain(), sys.Get_MainArray());
    TKPProtoLynArray *mainProto = nullptr, *sideProto = nullptr;
    proto->Get_PrototypeArrays(mainProto, sideProto);
    EXPECT_EQ(sys.Get_Prototype_Array(true), mainProto);
    EXPECT_EQ(sys.Get_Prototype_Array(false), sideProto);

    sys.Build_Default(QStringLiteral("Main"), nullptr, nullptr);
    // The expected record comes from the same initialiser with the flag false, so the test does
    // not have to list the fields. True gives the hoist variant used for the down cabinet below.
    TLynQRTMechRec chain;
    InitLynQRTMechRec(chain, false);
    EXPECT_EQ(sys.Get_QRTMechSettings(), chain);
    EXPECT_EQ(sys.Get_NumArrays(), 1);
    const TKPSystemLynArray_QRT& main = *sys.Get_MainArray();
    ASSERT_GT(main.Get_NumSpeakers(), 0);
    EXPECT_EQ(sys.Get_NumSpeakers(), main.Get_NumSpeakers());
    EXPECT_EQ(QRTCountRole(main, kpa_Main), main.Get_NumSpeakers());
    // the side arrays are the main array in the side product's bass cabinets
    for (const TKPSystemLynArray_QRT* side : {sys.Get_SystemLeft(), sys.Get_SystemRight()}) {
        // Neither side array is in the default hang set, yet both are filled: they follow the main
        // array whether they hang or not. Get_NumSpeakers of the cluster above counts the hung
        // main array only.
        EXPECT_EQ(side->Get_NumSpeakers(), main.Get_NumSpeakers());
        EXPECT_EQ(QRTCountRole(*side, kpa_Bass), main.Get_NumSpeakers());
        EXPECT_EQ(side->Get_SystemCluster(), &sys);
    }

    // built for the K28 down cabinet: the hoist downwards
    TKPSystemLynCluster_QRT down(proto);
    down.Build_Default(QStringLiteral("Down"), CatalogueSpeaker("QRT_Down_K28"), nullptr);
    TLynQRTMechRec hoist;
    InitLynQRTMechRec(hoist, true);
    EXPECT_EQ(down.Get_QRTMechSettings(), hoist);
    // Without this the two settings checks would prove little, since equal records would pass
    // whichever way the build had chosen.
    EXPECT_NE(hoist, chain);

    // the lists hold the hung arrays only
    auto both = QRTCluster("Left,Right");
    TObjListOf<TKPEquipmentItem> equipment;
    sys.Get_ListOfEquipmentItems(equipment);
    // Taken before the list is cleared and reused, as the reference for a cluster with only its
    // main array.
    const int32_t mainLines = equipment.Count();
    equipment.Clear();
    both->Get_ListOfEquipmentItems(equipment);
    // Only a lower bound is checked, because how many lines a side array adds depends on the
    // catalogue.
    EXPECT_GT(equipment.Count(), mainLines);
    QStringList debug;
    both->Debug_Output_Prototypes(debug);
    EXPECT_EQ(debug.first(), QStringLiteral("Cluster -----------------------------"));
    EXPECT_TRUE(debug.contains(QStringLiteral("Side Array -----------------------------")));
}

TEST(KP_System_LynCluster_QRT, SideArraysFollowTheMainArray)
{
    auto sys = QRTCluster("Left,Right");
    TKPSystemLynArray_QRT& main = *sys->Get_MainArray();
    const int32_t n = main.Get_NumSpeakers();
    // give the main array rig angles both rigs offer, then a down cabinet at its end
    for (int32_t i = 0; i < n; ++i) main.Get_ArraySpeaker(i)->Set_RigAngleValue(2 * (i % 2));
    // Asks for one more down cabinet at index n, which is just past the last of the n main
    // cabinets. The call goes through the cluster, not the main array, so that the side arrays are
    // brought up to date as well.
    sys->Increment_ArraySpeakers(kpa_Down, 1, n);
    ASSERT_EQ(main.Get_NumSpeakers(), n + 1);
    ASSERT_EQ(QRTCountRole(main, kpa_Down), 1);
    for (const TKPSystemLynArray_QRT* side : {sys->Get_SystemLeft(), sys->Get_SystemRight()}) {
        // The main array now holds n + 1 cabinets, but the down cabinet has no counterpart at the
        // sides, so these stay at n. Index i still means the same place in both arrays because the
        // extra cabinet is at the end.
        ASSERT_EQ(side->Get_NumSpeakers(), n);
        EXPECT_EQ(QRTCountRole(*side, kpa_Down), 0);
        for (int32_t i = 0; i < n; ++i) {
            double mainAngle = 0, sideAngle = 0, off = 0;
            // A cabinet may have no angle value to report, and then there is nothing to compare.
            // The same holds for the side cabinet below, so only pairs where both report a value
            // are checked.
            if (!main.Get_ArraySpeaker(i)->Get_RigAngleValue(mainAngle, off)) continue;
            if (side->Get_ArraySpeaker(i)->Get_RigAngleValue(sideAngle, off)) {
                EXPECT_EQ(sideAngle, mainAngle) << i;
            }
        }
    }
    QString name;
    // Starting at -1 shows that the call writes all three counts, also the 0 for the main array,
    // which has no bass cabinets.
    int32_t nMain = -1, nLeft = -1, nRight = -1;
    EXPECT_TRUE(sys->Get_ArraySpeakerInfos(kpa_Bass, name, nMain, nLeft, nRight));
    EXPECT_EQ(nMain, 0);
    EXPECT_EQ(nLeft, n);
    EXPECT_EQ(nRight, n);

    // nothing for a delta of 0; a move the main array refuses leaves the sides as they are
    sys->Increment_ArraySpeakers(kpa_Main, 0, 0);
    EXPECT_EQ(main.Get_NumSpeakers(), n + 1);
    const int32_t downAt = main.Get_NumSpeakers() - 1;   // a down cabinet stays at the bottom
    // Makes sure that at least one end of the move is refused; otherwise the next check would test
    // an allowed move.
    ASSERT_FALSE(main.CanMove_ArraySpeaker(downAt) && main.CanMove_ArraySpeaker(0));
    // Remembers the cabinet object itself, not its contents, so that a rebuild of the side array
    // with new cabinets would be noticed even if they looked the same.
    const TKPSystemLynSpeaker* leftFirst = sys->Get_ArraySpeaker(qrth_Left, 0);
    EXPECT_FALSE(sys->Move_ArraySpeakers(downAt, 0));
    EXPECT_EQ(sys->Get_ArraySpeaker(qrth_Left, 0), leftFirst);
    // A hang value outside main, left and right gives null instead of an array's cabinet.
    EXPECT_EQ(sys->Get_ArraySpeaker(TQRTClusterHangTypes(3), 0), nullptr);

    // a side product without the needed role is an internal error
    TKPSystemLynArray_QRT subs(CatalogueProduct<TKPProtoLynArray>("QRT_Subs_Flown"), nullptr);
    // Caught by hand rather than with a throw macro because the message has to match that of
    // internal error 125, not just the exception type.
    try {
        subs.Assign_Sibling(main);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), EKTSystem(125).Message());
    }
}

TEST(KP_System_LynCluster_QRT, PlacesByTheHangSet)
{
    const double d = CatalogueProduct<TKPProtoLynCluster>("QRT_Cluster_Flown")->GetMountingDistance_Side();
    // With a distance of 0 all arrays would share one point and every case below would pass
    // without testing the layout.
    ASSERT_GT(d, 0);
    struct Case
    {
        const char* name;
        const char* hangset;
        double turn;
        double yMain, yLeft, yRight;   ///< lateral offsets in the cluster's frame
        int32_t arrays;
    };
    // Left is the negative side. One side array forms a centred pair with the main array, each d /
    // 2 from the middle; with both sides the main array stays in the middle and the others are a
    // full d away. An array that does not hang is expected at offset 0.
    const Case cases[] = {{"main only", "", 0, 0, 0, 0, 1},
                          {"left", "Left", 0, d / 2, -d / 2, 0, 2},
                          {"right, turned", "Right", 30, -d / 2, 0, d / 2, 2},
                          {"both, turned back", "Left,Right", -120, 0, -d, d, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPPosRec pos;
        pos.P = {2, 3, 9};
        pos.A.b = c.turn;
        auto sys = QRTCluster(c.hangset, pos);
        EXPECT_EQ(sys->Get_NumArrays(), c.arrays);
        const double a = c.turn * WConst::Pi / 180;
        // Turns the lateral offset (0, aY) about the vertical axis by a and adds the cluster's
        // place (2, 3). For the right array at 30 degrees aY is d / 2, which gives x = 2 - d / 4
        // and y = 3 + 0.433 d. Height and angle pass through unchanged and are compared exactly.
        auto expectAt = [&](const TKPSystemLynArray_QRT& aArray, double aY) {
            const T3Vector p = aArray.Get_Position().P;
            EXPECT_NEAR(p.x, 2 - aY * std::sin(a), 1e-12);
            EXPECT_NEAR(p.y, 3 + aY * std::cos(a), 1e-12);
            EXPECT_EQ(p.z, 9);
            EXPECT_EQ(aArray.Get_Position().A.b, c.turn);
        };
        // the drawn cluster shows what hangs and picks as one system
        TKPDrawGL_LynCluster_QRT* draw = sys->Get_DrawCluster();
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->Get_ClusterHangSet(), sys->Get_ClusterHangSet());
        EXPECT_EQ(draw->Get_MainDrawElement(), sys->Get_MainArray()->Get_DrawElement());
        EXPECT_EQ(sys->Get_MainArray()->Get_DrawElement()->Get_Pickname(), draw->Get_Pickname());
        EXPECT_GT(sys->Get_MainArray()->Get_DrawLynArray()->Get_NumDrawSpeakers(), 0);
        expectAt(*sys->Get_MainArray(), c.yMain);
        expectAt(*sys->Get_SystemLeft(), c.yLeft);
        expectAt(*sys->Get_SystemRight(), c.yRight);
    }
}

TEST(KP_System_LynCluster_QRT, BlockVersionsAndHangSets)
{
    auto* proto = CatalogueProduct<TKPProtoLynCluster>("QRT_Cluster_Flown");
    // the writer's block reads back whole, side arrays rebuilt
    auto src = QRTCluster("Right");
    TLynQRTMechRec mech = src->Get_QRTMechSettings();
    // The wind type and the attenuation are moved off their built values, so that a reader which
    // skipped them could not pass by leaving defaults in place.
    mech.WindType = hww_front;
    src->Set_QRTMechSettings(mech);
    TKPElectronicsRec e = src->Get_Electronics();
    e.Attenuation = 4;
    src->Set_Electronics(e);
    auto S = TWStreamer::Create_Memory();
    src->StreamWriter(*S, false);
    S->Reset();
    TKPSystemLynCluster_QRT back(proto);
    back.StreamReader(*S);
    EXPECT_TRUE(S->Eof());
    // Must follow the read and come before the checks on the right array, whose cabinets are not
    // part of the block but are derived from the main array.
    back.AfterLoadProject();
    EXPECT_EQ(back.Get_ClusterHangSet(), src->Get_ClusterHangSet());
    EXPECT_EQ(back.Get_QRTMechSettings(), mech);
    EXPECT_EQ(back.Get_SystemRight()->Get_NumSpeakers(), src->Get_MainArray()->Get_NumSpeakers());
    EXPECT_EQ(back.Get_SystemRight()->Get_Electronics().Attenuation, 4);
    auto again = TWStreamer::Create_Memory();
    back.StreamWriter(*again, false);
    // Writing the read cluster again and comparing bytes also covers the stored fields that have
    // no check of their own above.
    EXPECT_EQ(BytesOf(*again), BytesOf(*S));

    // hand-written blocks: the stored flags, the version, the main array
    struct Case
    {
        const char* name;
        int32_t version;
        std::vector<bool> flags;
        TQRTClusterHangSet expected;
    };
    // The flags stand for main, left and right in that order. Main is always in the result, even
    // when its flag is false; a flag that is not stored counts as not hung, and those after the
    // third are ignored. So {true, false, true, true, true} gives main and right.
    const Case cases[] = {{"without the main array", 2, {false, true, false}, {qrth_Main, qrth_Left}},
                          {"two flags stored", 2, {false, false}, {qrth_Main}},
                          {"more flags than known", 2, {true, false, true, true, true}, {qrth_Main, qrth_Right}},
                          {"first version keeps its settings", 1, {true, true, true},
                           {qrth_Main, qrth_Left, qrth_Right}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto B = TWStreamer::Create_Memory();
        TKPSystemLynCluster_QRT plain(proto);
        // The qualified call writes the base class part only; the cluster's own block is then put
        // together by hand, which allows versions and flag counts the current writer would not
        // produce.
        plain.TKPSystemBase::StreamWriter(*B, false);
        B->WriteBegin(c.version);
        // The hang set has a nested block with its own version: first the count, then one boolean
        // for each flag.
        B->WriteBegin(1);
        B->WriteInt(int32_t(c.flags.size()));
        for (bool f : c.flags) B->WriteBoolean(f);
        B->WriteEnd();
        src->Get_MainArray()->StreamWriter(*B, false);
        // Version 1 ends after the main array. The reader then leaves the mechanical settings
        // alone, and as this cluster was never built they are still all zeros.
        if (c.version >= 2) WriteLynQRTMechRec(mech, *B);
        B->WriteEnd();
        B->Reset();
        TKPSystemLynCluster_QRT read(proto);
        read.StreamReader(*B);
        // Reaching the end shows that surplus flags were consumed too, and did not shift the
        // reading of the main array behind them.
        EXPECT_TRUE(B->Eof());
        EXPECT_EQ(read.Get_ClusterHangSet(), c.expected);
        EXPECT_EQ(read.Get_QRTMechSettings(), c.version >= 2 ? mech : TLynQRTMechRec{});
        EXPECT_EQ(read.Get_MainArray()->Get_NumSpeakers(), src->Get_MainArray()->Get_NumSpeakers());
    }

    // a flag count no stream can hold breaks the read
    auto bad = TWStreamer::Create_Memory();
    TKPSystemLynCluster_QRT plain(proto);
    plain.TKPSystemBase::StreamWriter(*bad, false);
    bad->WriteBegin(2);
    bad->WriteBegin(1);
    // Announces 1073741824 flags and stores none, so the reader has to reject the count instead of
    // trusting it.
    bad->WriteInt(1 << 30);
    bad->WriteEnd();
    bad->WriteEnd();
    bad->Reset();
    TKPSystemLynCluster_QRT target(proto);
    EXPECT_TRUE(RaisesBroken([&] { target.StreamReader(*bad); }));
}

TEST(KP_System_LynCluster_QRT, RiggingQuestionsAndTheCalculator)
{
    auto sys = QRTCluster("Left,Right");
    EXPECT_TRUE(sys->HasMechSupport());
    EXPECT_TRUE(sys->IsFlown());
    EXPECT_FALSE(sys->IsStacked());
    auto stacked = QRTCluster("", {}, "QRT_Cluster_Stacked");
    EXPECT_FALSE(stacked->HasMechSupport());

    const TKPSystemLynArray_QRT& main = *sys->Get_MainArray();
    QString name;
    int32_t count = -1;
    ASSERT_TRUE(sys->Get_MainArraySpeakerInfos(kpa_Main, name, count));
    EXPECT_EQ(count, main.Get_NumSpeakers());
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(sys->Get_MainArraySpeakerInfos(kpa_Sub, name, count));
    // A role the main array does not use returns false and also resets the count, so the value
    // from the call before does not linger.
    EXPECT_EQ(count, 0);

    // the calculator reads the cluster through the rigging query
    const THWMechSystemQuery& q = *sys;
    // The bass and sub counts are not queried and stay 0, which fits a main array built from main
    // cabinets only.
    int32_t nMain = 0, nDown = 0, nBass = 0, nSub = 0;
    q.Get_MainArraySpeakerInfos(kpa_Main, name, nMain);
    q.Get_MainArraySpeakerInfos(kpa_Down, name, nDown);
    TLynArraySpeakerTypeArr kinds{};
    sys->Get_MainArraySpeakerTypes(kinds);
    TLynRigAngleArr angles{};
    TLynRigModeArr modes{};
    sys->Get_DrawCluster()->Get_RigAngles(angles, modes);
    // The counts go in as main, bass, sub, down, which is not the order they were declared in. All
    // are of the same type, so a swap would compile.
    THWMechCalc_QRT calc(sys->Get_QRTMechSettings(), nMain, nBass, nSub, nDown, sys->Get_NumArrays(),
                         sys->Get_Position().P.z, angles, modes, kinds);
    calc.Calc();
    EXPECT_FALSE(calc.FStatus_CalcError);
    EXPECT_EQ(calc.FNumArrays, 3);
    // Counts the cabinets of the main array, not the total over the three arrays.
    EXPECT_EQ(calc.FNqrt, main.Get_NumSpeakers());
    EXPECT_GT(calc.FMcluster, 0);
    EXPECT_TRUE(std::isfinite(calc.FF1) && std::isfinite(calc.FF2));
    // The two motor loads together must carry the whole cluster, whatever the split between them.
    // The tolerance is relative to the weight.
    EXPECT_NEAR(calc.FF1 + calc.FF2, calc.Get_ClusterWeight(), 1e-6 * calc.Get_ClusterWeight());
    EXPECT_EQ(sys->Get_BumperMode(), QRTBumperMode(3, false, false, sys->Get_QRTMechSettings()));
    EXPECT_EQ(sys->Get_MechConfigCase(), QRTMechConfig(3, false, false, sys->Get_QRTMechSettings()));

    // the rigging mode sets the arrays' unit limits; a stacked cluster keeps the standard ones
    struct Case
    {
        const char* name;
        THWQRTRiggingModeTypes mode;
        TKPMaxUnitTypes flown, stacked;
    };
    // The hoist row comes last on purpose for the check: the cluster still has the adjustable
    // bumper limits from the row before, so this also shows that the limits go back to standard.
    const Case cases[] = {{"two motors, fixed", hwqrt_2Motors_Fixed, kpmu_FixedInstallation, kpmu_Standard},
                          {"one motor, fixed", hwqrt_1Motor_Fixed, kpmu_FixedInstallation, kpmu_Standard},
                          {"adjustable bumper", hwqrt_FlexaBumper, kpmu_FlexaBumper, kpmu_Standard},
                          {"hoist", hwqrt_2Motors_Hoist, kpmu_Standard, kpmu_Standard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the current settings and changes the mode alone, so the limits can only
        // follow from that.
        TLynQRTMechRec m = sys->Get_QRTMechSettings();
        m.RiggingMode = c.mode;
        sys->Set_QRTMechSettings(m);
        stacked->Set_QRTMechSettings(m);
        EXPECT_EQ(sys->Get_MainArray()->Get_MechStatus(), c.flown);
        EXPECT_EQ(sys->Get_SystemLeft()->Get_MechStatus(), c.flown);
        EXPECT_EQ(stacked->Get_MainArray()->Get_MechStatus(), c.stacked);
    }
}

TEST(KP_System_LynCluster_QRT, PressureSumsTheHungArrays)
{
    auto sys = QRTCluster("Left");
    bool result = false;
    const Complex p = SystemPressureAt(*sys, 500, QRTListener, false, sp_SPL, &result);
    EXPECT_TRUE(result);
    const Complex m = SystemPressureAt(*sys->Get_MainArray(), 500, QRTListener);
    const Complex l = SystemPressureAt(*sys->Get_SystemLeft(), 500, QRTListener);
    const Complex r = SystemPressureAt(*sys->Get_SystemRight(), 500, QRTListener);
    EXPECT_GT(PressureMagnitude(r), 0);   // the unhung array would be heard
    // Pressures add as complex numbers, so both parts are compared; adding magnitudes would lose
    // the phase between the arrays.
    EXPECT_NEAR(p.x, m.x + l.x, 1e-12 * PressureMagnitude(p));
    EXPECT_NEAR(p.y, m.y + l.y, 1e-12 * PressureMagnitude(p));

    // the cluster's mute reaches its hung arrays
    sys->Set_IsSystemMute(true);
    EXPECT_TRUE(sys->Get_SystemLeft()->Get_IsSystemMute());
    sys->Set_IsSystemMute(false);

    // the same layout in feet gives the same pressure
    const Complex metres = SystemPressureAt(*sys, 1000, QRTListener);
    // Switches the global unit until the end of the test and then restores it, so later tests are
    // not affected.
    TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
    TKPPosRec pos;
    // 8 m becomes about 26.2 ft. The height is not 0, so the helper keeps this point and does not
    // put in its own 8, which would now mean feet.
    pos.P = VectorFromSI(T3Vector{0, 0, 8});
    auto inFeet = QRTCluster("Left", pos);
    const Complex pf = SystemPressureAt(*inFeet, 1000, VectorFromSI(QRTListener));
    EXPECT_NEAR(pf.x, metres.x, 1e-9 * PressureMagnitude(metres));
    EXPECT_NEAR(pf.y, metres.y, 1e-9 * PressureMagnitude(metres));
}

TEST(KP_System_LynCluster_QRT, AllBandsEqualTheSingleSum)
{
    std::vector<double> frequs;
    // Twenty bands a third of an octave apart: every third step doubles the frequency, from 40 Hz
    // through 80 Hz at b = 3 up to about 3225 Hz at b = 19.
    for (int32_t b = 0; b < 20; ++b) frequs.push_back(40.0 * std::pow(2.0, b / 3.0));
    struct Case
    {
        const char* name;
        const char* hangset;
        T3Vector p;
    };
    const Case cases[] = {{"main only", "", QRTListener}, {"both sides, beside", "Left,Right", {3, -15, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = QRTCluster(c.hangset);
        TKPElectronicsRec e = sys->Get_Electronics();
        // A delay turns the phase by an amount that grows with frequency, so a band sum that left
        // it out would differ in its real and imaginary parts.
        e.DelaySpecType = dsp_Time;
        e.DelayTime = 0.002;
        sys->Set_Electronics(e);
        TKPPressureBands bands(frequs, sp_SPL, 1);
        int32_t cabinets = sys->Get_MainArray()->Get_NumSpeakers();
        // The cases hang either no side array or both, so a non-empty name means that both count.
        if (*c.hangset) cabinets += sys->Get_SystemLeft()->Get_NumSpeakers() + sys->Get_SystemRight()->Get_NumSpeakers();
        ASSERT_EQ(bands.Add_QRTCluster(*sys), cabinets);
        // Add_Pressure adds to what is there, one source at a time, so the sums have to start at
        // zero.
        std::vector<double> re(frequs.size(), 0.0), im(frequs.size(), 0.0);
        for (int32_t s = 0; s < bands.Get_NumSources(); ++s)
            bands.Add_Pressure(s, c.p, nullptr, nullptr, re.data(), im.data());
        for (size_t b = 0; b < frequs.size(); ++b) {
            Complex single{};
            sys->Calc_Pressure_3D(frequs[b], c.p, nullptr, nullptr, nullptr, single, 1);
            // Relative to the single sum, with tiny floors that keep the tolerance above 0 if the
            // pressure itself is 0.
            const double tol = 1e-10 * std::max(PressureMagnitude(single), 1e-200) + 1e-300;
            EXPECT_NEAR(re[b], single.x, tol) << frequs[b];
            EXPECT_NEAR(im[b], single.y, tol) << frequs[b];
        }
    }
    auto muted = QRTCluster("Left");
    muted->Set_IsSystemMute(true);
    TKPPressureBands none(frequs, sp_SPL, 1);
    // A muted cluster contributes no sources at all, rather than sources with zero pressure.
    EXPECT_EQ(none.Add_QRTCluster(*muted), 0);
}
