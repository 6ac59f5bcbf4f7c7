// The QRT sub cluster: the columns built from the catalogue's sub clusters,
// their places and turns by the arrangement, the cardioid distance, the
// arrangement a flown cluster reports, the blocks with their older
// versions, the rigging questions (with the QRT calculator run on the
// cluster), and the pressure sum, in feet and in metres, with the all-band
// sum of the map workers against it.

#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_System_PressureBands.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "HW_Filer.h"
#include "HW_Mech_QRT.h"
#include "KP_Common.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "Platform/List.h"
#include "StreamTestUtils.h"
#include "SystemsTestUtils.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The two products behave differently: the flown cluster keeps two columns at most, while the
// stacked one may have three. Tests of three columns therefore use the stacked one.
const char* const QRTSubsFlown = "QRT_ClusterSubs_Flown";
const char* const QRTSubsStacked = "QRT_ClusterSubs_Stacked";

/// The catalogue's sub cluster aID with its defaults in arrangement aType,
/// placed at aPos (8 m up when flown and no height is given), set up.
std::unique_ptr<TKPSystemLynClusterSubs_QRT> QRTSubsCluster(const char* aID, TQRTClusterSubsTypes aType,
                                                            TKPPosRec aPos = {})
{
    auto sys = std::make_unique<TKPSystemLynClusterSubs_QRT>(CatalogueProduct<TKPProtoLynCluster>(aID));
    sys->Build_Default(QStringLiteral("Subs"), nullptr, nullptr);
    sys->Set_ClusterSubsType(aType);
    // A height of 0 counts as not given, so a flown cluster cannot be placed at height 0 through
    // this helper. LengthFromSI gives the 8 m in the current unit, about 26.25 when that is feet.
    if (aPos.P.z == 0 && sys->IsFlown()) aPos.P.z = LengthFromSI(8);
    sys->Set_Position(aPos);
    // The arrangement and the position must both be in before Setup, since the places of the
    // columns follow from them.
    sys->Setup(false);
    return sys;
}

// Given in metres, like the fan's listener; the feet test converts it for each call.
const T3Vector QRTSubsListener{15, 4, 1.2};

/// A cluster of kind aID read from aBlock (positioned at its start).
std::unique_ptr<TKPSystemLynClusterSubs_QRT> QRTSubsRead(const char* aID, TWStreamer& aBlock)
{
    auto sys = std::make_unique<TKPSystemLynClusterSubs_QRT>(CatalogueProduct<TKPProtoLynCluster>(aID));
    sys->StreamReader(aBlock);
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. A reader that leaves bytes behind is reported, and the cluster is
    // still handed back.
    EXPECT_TRUE(aBlock.Eof());
    return sys;
}

} // namespace

// Checks the cluster as constructed, then after Build_Default, and then its lists in arrangements
// of one, two and three columns.
TEST(KP_System_LynClusterSubs_QRT, DefaultsFromTheCatalogue)
{
    auto* proto = CatalogueProduct<TKPProtoLynCluster>(QRTSubsFlown);
    TKPSystemLynClusterSubs_QRT sys(proto);
    EXPECT_EQ(sys.Get_SystemType(), kps_QRTClusterSubs);
    EXPECT_EQ(sys.Get_ProtoType_IDStr(), QString::fromLatin1(QRTSubsFlown));
    EXPECT_EQ(sys.Get_ClusterSubsType(), qrtsr_FR);
    EXPECT_EQ(sys.Get_NumArrays(), 1);
    EXPECT_TRUE(sys.IsSubOnly());
    EXPECT_TRUE(sys.Get_FixedVerticalAngle());
    // The cluster has no main array beside its subs: its main system is the main sub column
    // itself.
    EXPECT_EQ(sys.Get_SystemMain(), sys.Get_SubsMain());
    TKPProtoLynArray *mainProto = nullptr, *sideProto = nullptr;
    proto->Get_PrototypeArrays(mainProto, sideProto);
    EXPECT_EQ(sys.Get_Prototype_Array(true), mainProto);
    EXPECT_EQ(sys.Get_Prototype_Array(false), sideProto);
    // The side columns are built from the product's side array, even while the arrangement uses
    // only the main column.
    EXPECT_EQ(sys.Get_SubsSide2()->Get_ProtoType(), sideProto);
    // the rigging mode of a single sub-only column from the start
    TLynQRTMechRec derived{};
    Calc_QRTRiggingMode(1, false, true, derived);
    EXPECT_EQ(sys.Get_QRTMechSettings().RiggingMode, derived.RiggingMode);

    sys.Build_Default(QStringLiteral("Subs"), nullptr, nullptr);
    const int32_t n = mainProto->Get_ProtoTypeItem_Speaker()->FNumDefault;
    // Needed because the checks below compare counts with n, and with n = 0 empty columns would
    // pass them all.
    ASSERT_GT(n, 0);
    EXPECT_EQ(sys.Get_NumSpeakers(), n);
    // All three columns are filled, although the default arrangement uses one. Code that walks the
    // columns must therefore go by Get_NumArrays and not by whether a column holds subs.
    for (const TKPSystemLynArraySubs_QRT* c : {sys.Get_SubsMain(), sys.Get_SubsSide1(), sys.Get_SubsSide2()}) {
        EXPECT_EQ(c->Get_SystemType(), kps_LynSubArray);
        EXPECT_EQ(c->Get_NumSpeakers(), n);
        EXPECT_FALSE(c->Get_SetupIDStr().isEmpty());
    }
    // The cluster has no setup ID of its own to compare: it answers with that of its main column.
    EXPECT_EQ(sys.Get_SetupIDStr(), sys.Get_SubsMain()->Get_SetupIDStr());
    ASSERT_NE(sys.Get_Setups(), nullptr);
    EXPECT_GT(sys.Get_Setups()->Count(), 0);

    // the lists take the columns in use
    struct Case
    {
        const char* name;
        const char* id;
        TQRTClusterSubsTypes type;
        int32_t columns;
    };
    const Case cases[] = {{"one column", QRTSubsFlown, qrtsr_FR, 1},
                          {"back to back", QRTSubsFlown, qrtsr_FRBA_B2B, 2},
                          {"three columns", QRTSubsStacked, qrtsr_FRFRBA, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cluster = QRTSubsCluster(c.id, c.type);
        const int32_t perRow = cluster->Get_NumSpeakers();
        TObjListOf<TKPEquipmentItem> equipment;
        cluster->Get_ListOfEquipmentItems(equipment);
        // Equipment comes as one line per column, whereas the speaker is listed once for the whole
        // cluster, as checked below.
        ASSERT_EQ(equipment.Count(), c.columns);
        int32_t total = 0;
        // The quantities add up over the columns: three columns of 4 subs would give three lines
        // of 4 and a total of 12.
        for (int32_t i = 0; i < equipment.Count(); ++i) total += equipment.Get(i)->FQty;
        EXPECT_EQ(total, c.columns * perRow);
        TList speakers;
        TKPProtoSpeaker* sub = cluster->Get_SubsMain()->Get_Prototype_Speaker();
        // The count gathers in the speaker's tag across the columns, so it has to start from 0 in
        // each case.
        sub->Set_Tag(0);
        cluster->Get_ListOfPrototypeSpeakers(speakers);
        EXPECT_EQ(sub->Get_Tag(), c.columns * perRow);
        EXPECT_EQ(speakers.Count(), 1) << "the columns' speaker listed once";
        EXPECT_EQ(cluster->Get_DrawClusterSubs()->Get_NumArrays(), c.columns);
    }
}

// Computes each column's place from the product's distances and compares it with what the cluster
// set. In all the cardioid arrangements below the turned column is Side1 and the main column faces
// the front, a rule the pressure sum relies on.
TEST(KP_System_LynClusterSubs_QRT, ArrangementPlacesAndTurnsTheColumns)
{
    auto* proto = CatalogueProduct<TKPProtoLynCluster>(QRTSubsStacked);
    const double s = proto->GetMountingDistance_Side(), r = proto->GetMountingDistance_Rear();
    // L is the spacing of neighbouring columns side by side: two stand at -L/2 and L/2, three at
    // -L, 0 and L. D is the offset of each column from the middle when back to back, so those two
    // are 2 D apart.
    const double L = s + proto->GetMountingSeparation_Side(), D = r + proto->GetMountingSeparation_Rear();
    ASSERT_GT(s, 0);
    ASSERT_GT(r, 0);
    const TKPCardioElecSettingsRec cardio = proto->Get_CardioDelayDistance();
    ASSERT_GT(cardio.SideBySide2, 0);
    // The two distances must differ, or the test could not tell which of them the cluster chose.
    ASSERT_NE(cardio.SideBySide2, cardio.BackToBack);
    struct TPlace
    {
        // Offsets in the cluster's own axes: depth is positive towards its front, and lateral is
        // positive along +y when the heading is 0.
        double depth, lateral;
        bool turned;
    };
    struct Case
    {
        const char* name;
        TQRTClusterSubsTypes type;
        int32_t columns;
        // True for a cardioid arrangement with its columns next to each other. Back to back is
        // cardioid too but counts as false here.
        bool sideBySide;
        double cardioDistance;   ///< metres
        TPlace main, side1, side2;
    };
    const TPlace none{0, 0, false};
    // A turned column beside front ones is set back by r, the rear mounting distance. In the
    // arrangements of three the main column stays on the cluster's position and only the sides
    // move.
    const Case cases[] = {
        {"front", qrtsr_FR, 1, false, 0, none, none, none},
        {"two front", qrtsr_FRFR, 2, false, 0, {0, -L / 2, false}, {0, L / 2, false}, none},
        {"back beside front", qrtsr_BAFR, 2, true, cardio.SideBySide2, {0, -L / 2, false}, {-r, L / 2, true}, none},
        {"front beside back", qrtsr_FRBA, 2, true, cardio.SideBySide2, {0, L / 2, false}, {-r, -L / 2, true}, none},
        {"back to back", qrtsr_FRBA_B2B, 2, false, cardio.BackToBack, {D, 0, false}, {-D, 0, true}, none},
        {"three front", qrtsr_FRFRFR, 3, false, 0, none, {0, L, false}, {0, -L, false}},
        {"back and two front", qrtsr_BAFRFR, 3, true, cardio.SideBySide2, none, {-r, L, true}, {0, -L, false}},
        {"two front and back", qrtsr_FRFRBA, 3, true, cardio.SideBySide2, none, {-r, -L, true}, {0, L, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPPosRec pos;
        // A position away from the origin and a heading of 200 degrees make the offsets turn with
        // the cluster. The heading also forces the wrap: 200 + 180 = 380, which has to come back
        // as 20.
        pos.P = {2, -1, 0.5};
        pos.A.b = 200;
        auto sys = QRTSubsCluster(QRTSubsStacked, c.type, pos);
        EXPECT_EQ(sys->Get_NumArrays(), c.columns);
        EXPECT_NEAR(sys->Get_CardioDistance(), c.cardioDistance, 1e-15);
        EXPECT_EQ(sys->Get_QRTMechSettings().R118Type, c.type);
        const double a = 200 * WConst::Pi / 180;
        auto expectAt = [&](const TKPSystemLynArraySubs_QRT& aColumn, const TPlace& aPlace) {
            // The flag and the sign are the same for the columns in use, front or turned, because
            // they describe the arrangement and not the single column.
            EXPECT_EQ(aColumn.Get_UseS2SDir(), c.sideBySide);
            EXPECT_EQ(aColumn.Get_CardioSideSign(), c.sideBySide ? 1 : 0);
            const TKPPosRec p = aColumn.Get_Position();
            // The usual rotation by the heading. At 200 degrees the cosine is about -0.940 and the
            // sine about -0.342, so an offset of 1 m sideways moves the column by 0.342 m in x and
            // -0.940 m in y.
            EXPECT_NEAR(p.P.x, 2 + aPlace.depth * std::cos(a) - aPlace.lateral * std::sin(a), 1e-12);
            EXPECT_NEAR(p.P.y, -1 + aPlace.depth * std::sin(a) + aPlace.lateral * std::cos(a), 1e-12);
            EXPECT_EQ(p.P.z, 0.5);
            // a turned column faces the back, whole turns taken off
            EXPECT_NEAR(p.A.b, aPlace.turned ? 20.0 : 200.0, 1e-12);
        };
        expectAt(*sys->Get_SubsMain(), c.main);
        // Only columns in use are compared; the place of an idle side column is not checked here.
        if (c.columns >= 2) expectAt(*sys->Get_SubsSide1(), c.side1);
        if (c.columns == 3) expectAt(*sys->Get_SubsSide2(), c.side2);
        // the drawn cluster is the columns in use, picked as one system
        TKPDrawGL_LynClusterSubs_QRT* draw = sys->Get_DrawClusterSubs();
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->Get_NumArrays(), c.columns);
        EXPECT_EQ(draw->Get_MainDrawElement(), sys->Get_MainDrawArray());
        // The columns carry the pick name of the whole cluster, so picking a side column selects
        // the cluster.
        EXPECT_EQ(sys->Get_SubsSide1()->Get_DrawElement()->Get_Pickname(), draw->Get_Pickname());
        EXPECT_EQ(sys->Get_MainDrawArray()->Get_NumDrawSpeakers(), sys->Get_NumSpeakers());
        // its centre is the mean of the columns in use
        const TKPSystemLynArraySubs_QRT* used[] = {sys->Get_SubsMain(), sys->Get_SubsSide1(), sys->Get_SubsSide2()};
        // The order main, side 1, side 2 is also the order in which columns come into use, so the
        // first c.columns entries are the ones to average.
        T3Vector mean{0, 0, 0};
        for (int32_t i = 0; i < c.columns; ++i) {
            const T3Vector m = used[i]->Get_DrawElement()->Get_CenterPoint();
            mean = {mean.x + m.x / c.columns, mean.y + m.y / c.columns, mean.z + m.z / c.columns};
        }
        const T3Vector centre = draw->Get_CenterPoint();
        EXPECT_NEAR(centre.x, mean.x, 1e-9);
        EXPECT_NEAR(centre.y, mean.y, 1e-9);
        EXPECT_NEAR(centre.z, mean.z, 1e-9);
    }
}

// A flown cluster given an arrangement of three columns keeps the matching one of two: the
// additional front column goes, and the turned column stays on its side.
TEST(KP_System_LynClusterSubs_QRT, FlownClusterReportsAndKeepsTwoColumns)
{
    struct Case
    {
        const char* name;
        const char* id;
        TQRTClusterSubsTypes stored, reported;
    };
    const Case cases[] = {{"flown, back and two front", QRTSubsFlown, qrtsr_BAFRFR, qrtsr_BAFR},
                          {"flown, three front", QRTSubsFlown, qrtsr_FRFRFR, qrtsr_FRFR},
                          {"flown, two front and back", QRTSubsFlown, qrtsr_FRFRBA, qrtsr_FRBA},
                          {"flown, back to back", QRTSubsFlown, qrtsr_FRBA_B2B, qrtsr_FRBA_B2B},
                          {"stacked keeps three", QRTSubsStacked, qrtsr_BAFRFR, qrtsr_BAFRFR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = QRTSubsCluster(c.id, c.stored);
        sys->Set_SteeringGroupType(hwsg_By2);
        sys->Set_SteeringAngle(12);
        // The start values differ from the results expected in the cases, so an argument that
        // Get_Param did not fill would show.
        TQRTClusterSubsTypes type = qrtsr_FR;
        int32_t num = 0, maxUnits = 0;
        TLynSteeringGroupTypes group = hwsg_None;
        double angle = 0;
        sys->Get_Param(type, num, maxUnits, group, angle);
        EXPECT_EQ(type, c.reported);
        EXPECT_EQ(sys->Get_ClusterSubsType(), c.reported);
        // The rigging settings hold a copy of the arrangement, which must follow the reduction
        // too, or the calculator would work with three columns.
        EXPECT_EQ(sys->Get_QRTMechSettings().R118Type, c.reported);
        EXPECT_EQ(sys->Get_NumArrays(), QRTSubsConfig_NumArrays(c.reported));
        // the columns stand where the kept arrangement puts them
        auto same = QRTSubsCluster(c.id, c.reported);
        // At heading 0 the lateral offset lies along y. A cluster still placed for three columns
        // would have this one at L from the middle instead of L/2.
        EXPECT_NEAR(sys->Get_SubsSide1()->Get_Position().P.y, same->Get_SubsSide1()->Get_Position().P.y, 1e-12);
        EXPECT_EQ(num, sys->Get_NumSpeakers());
        EXPECT_EQ(maxUnits, sys->Get_Prototype_Array(true)->Get_ProtoTypeItem_Speaker()->Get_MaxUnits(kpmu_Standard,
                                                                                                     false));
        EXPECT_EQ(group, hwsg_By2);
        EXPECT_EQ(angle, 12);
    }
}

// Saves one cluster with marked settings, reads it back, and then sets its column blocks into
// hand-written cluster blocks of versions 1 to 3.
TEST(KP_System_LynClusterSubs_QRT, BlockVersions)
{
    auto src = QRTSubsCluster(QRTSubsStacked, qrtsr_FRFRBA);
    src->Set_NumSpeakers(2);
    // Gives the second side column 4 subs against 2 in the others. The number read back then tells
    // whether the column came from its own block or was copied from the first side column.
    src->Get_SubsSide2()->Set_NumSpeakersPerRow(4);
    src->Set_SteeringGroupType(hwsg_By2);
    src->Set_SteeringAngle(-20);
    TLynQRTMechRec mech = src->Get_QRTMechSettings();
    mech.WindType = hww_front;
    src->Set_QRTMechSettings(mech);
    TKPElectronicsRec e = src->Get_Electronics();
    e.Attenuation = 3;
    src->Set_Electronics(e);
    src->Setup(false);

    // the writer's block reads back whole and writes the same bytes
    auto S = TWStreamer::Create_Memory();
    src->StreamWriter(*S, false);
    S->Reset();
    auto back = QRTSubsRead(QRTSubsStacked, *S);
    // Completes the loaded cluster, as after opening a project, before its columns and delays are
    // compared.
    back->AfterLoadProject();
    EXPECT_EQ(back->Get_ClusterSubsType(), qrtsr_FRFRBA);
    EXPECT_EQ(back->Get_SubsSide2()->Get_NumSpeakers(), 4);
    EXPECT_EQ(back->Get_SubsSide1()->Get_Electronics().Attenuation, 3);
    EXPECT_TRUE(back->Get_SubsSide1()->Get_UseS2SDir());
    EXPECT_EQ(back->Get_QRTMechSettings().WindType, hww_front);
    EXPECT_EQ(back->Get_SubsMain()->Get_IndividualDelays(), src->Get_SubsMain()->Get_IndividualDelays());
    auto again = TWStreamer::Create_Memory();
    back->StreamWriter(*again, false);
    // Comparing the bytes also covers stored fields that none of the checks above ask for.
    EXPECT_EQ(BytesOf(*again), BytesOf(*S));

    // hand-written cluster blocks of the older versions
    struct Case
    {
        const char* name;
        // Version 1 holds two columns, the arrangement and a number; version 2 adds the rigging
        // settings and version 3 the second side column.
        int32_t version;
        TQRTClusterSubsTypes type;
        int32_t side2Subs;   ///< subs per row the second side column reads back with
        bool keepsSettings;  ///< the rigging settings of construction (none stored)
    };
    // An arrangement beyond qrtsr_FRFRBA, the last one known, reads as qrtsr_FR. The rest of such
    // a block is still used: its second side column comes back with its own 4 subs.
    const Case cases[] = {{"first version", 1, qrtsr_FRFRFR, 2, true},
                          {"second side column copied from the first", 2, qrtsr_BAFRFR, 2, false},
                          {"arrangement unknown to this program", 3, TQRTClusterSubsTypes(8), 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto B = TWStreamer::Create_Memory();
        // Supplies the base part of the block and, for version 1, the rigging settings a cluster
        // has from construction.
        TKPSystemLynClusterSubs_QRT plain(CatalogueProduct<TKPProtoLynCluster>(QRTSubsStacked));
        plain.TKPSystemBase::StreamWriter(*B, false);
        B->WriteBegin(c.version);
        // The columns write themselves in their present version inside an older cluster block. The
        // versions of cluster and column are independent, and the column's own are tested
        // separately.
        src->Get_SubsMain()->StreamWriter(*B, false);
        src->Get_SubsSide1()->StreamWriter(*B, false);
        B->WriteType(c.type);
        // Holds its place in the order of the fields; none of the checks below depends on this
        // value.
        B->WriteZahl(0.75);
        if (c.version >= 2) WriteLynQRTMechRec(mech, *B);
        if (c.version >= 3) src->Get_SubsSide2()->StreamWriter(*B, false);
        B->WriteEnd();
        B->Reset();
        auto read = QRTSubsRead(QRTSubsStacked, *B);
        const TQRTClusterSubsTypes expected = c.type <= qrtsr_FRFRBA ? c.type : qrtsr_FR;
        EXPECT_EQ(read->Get_ClusterSubsType(), expected);
        // The stored rigging record still names qrtsr_FRFRBA, because it was taken from src. The
        // arrangement in the cluster block differs from it in each case and has to win.
        EXPECT_EQ(read->Get_QRTMechSettings().R118Type, expected);
        EXPECT_EQ(read->Get_QRTMechSettings().WindType, c.keepsSettings ? plain.Get_QRTMechSettings().WindType
                                                                         : hww_front);
        const TKPSystemLynArraySubs_QRT& side2 = *read->Get_SubsSide2();
        EXPECT_EQ(side2.Get_NumSpeakers(), c.side2Subs);
        // A copied second side column must take over the steering and the electronics as well as
        // the number of subs, so these values are the same in all versions.
        EXPECT_EQ(side2.Get_SteeringGroupType(), hwsg_By2);
        EXPECT_EQ(side2.Get_SteeringAngle(), -20);
        EXPECT_EQ(side2.Get_Electronics().Attenuation, 3);
        // The flag follows the arrangement after reading: true for qrtsr_BAFRFR, and false both
        // for three front columns and for the unknown one, which became a single front column.
        EXPECT_EQ(side2.Get_UseS2SDir(), IsQRTSubsCardioConfig(expected) && expected != qrtsr_FRBA_B2B);
    }
}

// Tests the block of a single column apart from the cluster, with the fields each version adds and
// the values that replace missing or empty ones.
TEST(KP_System_LynClusterSubs_QRT, ColumnBlockVersions)
{
    auto* product = CatalogueProduct<TKPProtoLynArray>("QRT_Subs_Stacked");
    const QString defaultSetup = TKPSystemLynArraySubs_QRT(product).Get_SetupIDStr();
    // An empty default would make the cases with and without a stored ID look alike.
    ASSERT_FALSE(defaultSetup.isEmpty());
    struct Case
    {
        const char* name;
        int32_t version;
        int32_t subs;
        TLynSteeringGroupTypes group;
        const char* setup;
        TLynSteeringGroupTypes groupRead;
        bool defaultSetupRead;
    };
    // Two stored values are not taken as they stand: hwsg_None becomes hwsg_By1, and an empty
    // setup ID becomes the speaker's default even in the newest version.
    const Case cases[] = {{"first version: the speaker's default setup", 1, 3, hwsg_By3, "", hwsg_By3, true},
                          {"no group reads as single subs", 2, 4, hwsg_None, "QRT_Other", hwsg_By1, false},
                          {"an empty setup ID", 3, 2, hwsg_By2, "", hwsg_By2, true},
                          {"a stored setup ID", 3, 2, hwsg_By2, "QRT_Other", hwsg_By2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto B = TWStreamer::Create_Memory();
        TKPSystemLynArraySubs_QRT plain(product);
        plain.TKPSystemBase::StreamWriter(*B, false);
        B->WriteBegin(c.version);
        B->WriteInt(c.subs);
        B->WriteType(c.group);
        B->WriteZahl(7.5);
        // Version 2 adds the setup ID and version 3 one more character. The character has no check
        // of its own, but the stream reaches its end only if the reader takes it.
        if (c.version >= 2) B->WriteString(QString::fromLatin1(c.setup));
        if (c.version >= 3) B->WriteChar(0);
        B->WriteEnd();
        B->Reset();
        TKPSystemLynArraySubs_QRT read(product);
        read.StreamReader(*B);
        EXPECT_TRUE(B->Eof());
        EXPECT_EQ(read.Get_NumSpeakers(), c.subs);
        EXPECT_EQ(read.Get_SteeringGroupType(), c.groupRead);
        EXPECT_EQ(read.Get_SteeringAngle(), 7.5);
        EXPECT_EQ(read.Get_SetupIDStr(), c.defaultSetupRead ? defaultSetup : QString::fromLatin1(c.setup));
    }

    // a row no column may hold breaks the read before anything is built
    auto bad = TWStreamer::Create_Memory();
    TKPSystemLynArraySubs_QRT plain(product);
    plain.TKPSystemBase::StreamWriter(*bad, false);
    bad->WriteBegin(3);
    // 1 << 30 is 1,073,741,824 subs. The target must still have 0 afterwards, which shows that the
    // number was refused before the column was resized.
    bad->WriteInt(1 << 30);
    bad->WriteEnd();
    bad->Reset();
    TKPSystemLynArraySubs_QRT target(product);
    EXPECT_TRUE(RaisesBroken([&] { target.StreamReader(*bad); }));
    EXPECT_EQ(target.Get_NumSpeakers(), 0);
}

// Steers four subs in groups of two by 30 degrees and compares the delays with a value worked out
// by hand.
TEST(KP_System_LynClusterSubs_QRT, SteeringOfTheColumns)
{
    // a flown vertical column steers the other way round than a stacked one
    for (const char* id : {QRTSubsFlown, QRTSubsStacked}) {
        SCOPED_TRACE(id);
        auto sys = QRTSubsCluster(id, qrtsr_FR);
        sys->Set_NumSpeakers(4);
        sys->Set_SteeringGroupType(hwsg_By2);
        sys->Set_SteeringAngle(30);
        sys->Setup(false);
        const double H = sys->Get_SubsMain()->Get_Prototype_Speaker()->FCabinet.Dim.H;
        ASSERT_GT(H, 0);
        // The path difference between neighbouring groups: they are two cabinet heights apart, and
        // 0.5 is the sine of 30 degrees. With a height of 0.5 m and 343 m/s this would be 2 * 0.5
        // * 0.5 / 343, about 1.46 ms.
        const double step = 2 * H * 0.5 / c_Medium;
        const bool flownVert = sys->Get_Prototype_Array(true)->IsLynArrayFlownVert();
        EXPECT_EQ(flownVert, sys->IsFlown());
        // The delays are shifted so that the earliest group has 0 and none is negative. The
        // stacked column delays its second group, the flown one its first.
        const std::vector<double> want =
            flownVert ? std::vector<double>{step, step, 0, 0} : std::vector<double>{0, 0, step, step};
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(sys->Get_IndividualDelay(i), want[size_t(i)], 1e-15) << i;
            // The integer division gives the groups 0, 0, 1, 1. The numbering is the same for both
            // kinds of column; only the delays change places.
            EXPECT_EQ(sys->Get_SpeakerIndex_Effective(i), i / 2);
        }
    }
}

// Asks the cluster what the rigging calculation needs to know and then runs that calculation with
// the answers.
TEST(KP_System_LynClusterSubs_QRT, RiggingQuestionsAndTheCalculator)
{
    auto sys = QRTSubsCluster(QRTSubsFlown, qrtsr_FRFR);
    EXPECT_TRUE(sys->HasMechSupport());
    EXPECT_TRUE(sys->IsFlown());
    EXPECT_FALSE(sys->IsStacked());
    EXPECT_FALSE(QRTSubsCluster(QRTSubsStacked, qrtsr_FR)->HasMechSupport());

    // The questions go through the query interface and not the cluster class, so the overrides are
    // what is tested.
    const THWMechSystemQuery& q = *sys;
    QString name;
    int32_t nSub = -1;
    ASSERT_TRUE(q.Get_MainArraySpeakerInfos(kpa_Sub, name, nSub));
    EXPECT_EQ(nSub, sys->Get_NumSpeakers());
    EXPECT_EQ(name, sys->Get_SubsMain()->Get_Prototype_Speaker()->Get_ShortNameStr());
    int32_t nMain = -1;
    EXPECT_FALSE(q.Get_MainArraySpeakerInfos(kpa_Main, name, nMain));
    // The refused question still writes its output: the -1 has to become 0, so a caller that
    // ignores the result does not work with an old count.
    EXPECT_EQ(nMain, 0);

    // the sub-only rules of the cluster's settings, for its columns
    TLynQRTMechRec m = sys->Get_QRTMechSettings();
    m.R118MotorType = hwqrR118_1Motor;
    // The settings go into the cluster first, because the next checks compare its answers with the
    // rules applied to this same record.
    sys->Set_QRTMechSettings(m);
    EXPECT_EQ(sys->Get_BumperMode(), QRTBumperMode(2, false, true, m));
    EXPECT_EQ(sys->Get_MechConfigCase(), QRTMechConfig(2, false, true, m));
    EXPECT_EQ(sys->IsOneRigPoint(), IsQRTOneRigPoint(m, true));
    // The calculator works in SI units, so the height, held in the current unit, is converted on
    // the way in.
    auto calc = THWMechCalc_QRT::Create_Subs(sys->Get_QRTMechSettings(), nSub, sys->Get_NumArrays(),
                                             LengthToSI(sys->Get_Position().P.z));
    // The results are filled by Calc; nothing may be read from the calculator before it.
    calc->Calc();
    EXPECT_FALSE(calc->FStatus_CalcError);
    EXPECT_EQ(calc->FNumArrays, 2);
    EXPECT_GT(calc->FMcluster, 0);
    // The balance of forces: the two together must carry the whole weight of the cluster. The
    // tolerance is one millionth of that weight.
    EXPECT_NEAR(calc->FF1 + calc->FF2, calc->Get_ClusterWeight(), 1e-6 * calc->Get_ClusterWeight());
}

// Builds the expected pressure from the columns one by one and adds them as complex numbers. A
// single column knows nothing of the cardioid processing, so the test applies that factor itself.
TEST(KP_System_LynClusterSubs_QRT, PressureOfTheArrangements)
{
    const double f = 63;
    const double k = GetWaveNumber(f);
    struct Case
    {
        const char* name;
        const char* id;
        TQRTClusterSubsTypes type;
        double turnedAmpl;   ///< of the turned column: it answers for every front column
    };
    const Case cases[] = {{"front only", QRTSubsFlown, qrtsr_FR, 1},
                          {"two front", QRTSubsFlown, qrtsr_FRFR, 1},
                          {"back beside front", QRTSubsFlown, qrtsr_BAFR, 1},
                          {"back to back", QRTSubsStacked, qrtsr_FRBA_B2B, 1},
                          {"two front and back", QRTSubsStacked, qrtsr_FRFRBA, 2},
                          {"back and two front", QRTSubsStacked, qrtsr_BAFRFR, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = QRTSubsCluster(c.id, c.type);
        // side columns out of use hold subs too, and would be heard
        sys->Get_SubsSide2()->Set_NumSpeakersPerRow(5);
        // The changed side column needs a new Setup before it can sound.
        sys->Setup(false);
        bool result = false;
        const Complex p = SystemPressureAt(*sys, f, QRTSubsListener, false, sp_SPL, &result);
        EXPECT_TRUE(result);
        const int32_t n = sys->Get_NumArrays();
        Complex want = SystemPressureAt(*sys->Get_SubsMain(), f, QRTSubsListener);
        if (n >= 2) {
            Complex p2 = SystemPressureAt(*sys->Get_SubsSide1(), f, QRTSubsListener);
            if (IsQRTSubsCardioConfig(c.type)) {
                // Wave number times distance gives the phase in radians. Both must be in the same
                // unit of length, which is metres in this test.
                const double kc = k * sys->Get_CardioDistance();
                EXPECT_EQ(sys->Get_CardioAmplitude(), c.turnedAmpl);
                // The factor is -A * exp(-i * kc), written out as real and imaginary part: an
                // inversion together with a phase shift. With A = 1 and kc = 0 it is -1, a plain
                // inversion; with A = 2 and kc = pi / 2 it is 2i.
                p2 = ComplexMul(p2, Complex{-c.turnedAmpl * std::cos(kc), c.turnedAmpl * std::sin(kc)});
            }
            want.x += p2.x;
            want.y += p2.y;
        }
        if (n == 3) {
            const Complex p3 = SystemPressureAt(*sys->Get_SubsSide2(), f, QRTSubsListener);
            want.x += p3.x;
            want.y += p3.y;
        }
        // Guards the relative tolerance below, which would shrink to nothing if the expected sum
        // were zero.
        ASSERT_GT(PressureMagnitude(want), 0);
        EXPECT_NEAR(p.x, want.x, 1e-12 * PressureMagnitude(want));
        EXPECT_NEAR(p.y, want.y, 1e-12 * PressureMagnitude(want));
        // The second side column is loud on its own in each case. The match above in arrangements
        // of one or two columns therefore shows that the cluster leaves it out.
        EXPECT_GT(PressureMagnitude(SystemPressureAt(*sys->Get_SubsSide2(), f, QRTSubsListener)), 0);
    }

    // the cluster's mute reaches its sub sides
    auto sys = QRTSubsCluster(QRTSubsFlown, qrtsr_BAFR);
    sys->Set_IsSystemMute(true);
    EXPECT_TRUE(sys->Get_SubsSide1()->Get_IsSystemMute());
}

// Runs the same layouts in both units, through the single sum and the map's sources, and compares
// them all with the metre result.
TEST(KP_System_LynClusterSubs_QRT, FeetAndMetresGiveTheSamePressure)
{
    struct Case
    {
        const char* name;
        const char* id;
        TQRTClusterSubsTypes type;
    };
    const Case cases[] = {{"back beside front", QRTSubsFlown, qrtsr_BAFR},
                          {"back to back", QRTSubsStacked, qrtsr_FRBA_B2B},
                          {"two front and back", QRTSubsStacked, qrtsr_FRFRBA}};
    std::vector<double> frequs{40, 63, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPPosRec pos;
        pos.P = {1, 2, 0};
        pos.A.b = 15;
        // The height of 0 leaves it to the helper to raise the flown cluster, and it does so in
        // whichever unit is current. The feet layout below thus gets the same height.
        auto metres = QRTSubsCluster(c.id, c.type, pos);
        std::vector<Complex> inMetres;
        for (double f : frequs) inMetres.push_back(SystemPressureAt(*metres, f, QRTSubsListener));

        // Stands inside the loop so that it ends with each pass: the next case has to build its
        // first cluster in metres again. The metre pressures are complete by now, since a sum
        // after this line would read lengths as feet.
        TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
        TKPPosRec posFeet = pos;
        posFeet.P = VectorFromSI(pos.P);
        auto inFeet = QRTSubsCluster(c.id, c.type, posFeet);
        // The distance comes from the product and not from the position, so it is a length that
        // posFeet cannot bring along; the cluster has to convert it itself.
        EXPECT_NEAR(LengthToSI(inFeet->Get_CardioDistance()), metres->Get_CardioDistance(), 1e-12);
        TKPPressureBands bands(frequs, sp_SPL, 1);
        bands.Add_QRTClusterSubs(*inFeet);
        std::vector<double> re(frequs.size(), 0.0), im(frequs.size(), 0.0);
        for (int32_t s = 0; s < bands.Get_NumSources(); ++s)
            bands.Add_Pressure(s, VectorFromSI(QRTSubsListener), nullptr, nullptr, re.data(), im.data());
        for (size_t b = 0; b < frequs.size(); ++b) {
            const Complex pf = SystemPressureAt(*inFeet, frequs[b], VectorFromSI(QRTSubsListener));
            // Wider than the 1e-12 used within one unit, because converting the lengths there and
            // back adds rounding that enters the phase.
            const double tol = 1e-9 * PressureMagnitude(inMetres[b]);
            EXPECT_NEAR(pf.x, inMetres[b].x, tol) << frequs[b];
            EXPECT_NEAR(pf.y, inMetres[b].y, tol) << frequs[b];
            EXPECT_NEAR(re[b], inMetres[b].x, tol) << frequs[b];
            EXPECT_NEAR(im[b], inMetres[b].y, tol) << frequs[b];
        }

        // a project turned to feet converts the distance with the rest
        metres->Convert_Units(kpu_Feet, kpu_Meter);
        // The new unit is the first argument of Convert_Units and the old one the second. A
        // distance of 1 m becomes about 3.28 ft, as in the cluster built in feet.
        EXPECT_NEAR(metres->Get_CardioDistance(), inFeet->Get_CardioDistance(), 1e-12);
        metres->Convert_Units(kpu_Meter, kpu_Feet);
    }
}

TEST(KP_System_LynClusterSubs_QRT, AllBandsEqualTheSingleSum)
{
    std::vector<double> frequs;
    // Third-octave steps over the range of subs: 14 values from 20 Hz to 20 * 2^(13/3), about 403
    // Hz.
    for (int32_t b = 0; b < 14; ++b) frequs.push_back(20.0 * std::pow(2.0, b / 3.0));
    struct Case
    {
        const char* name;
        const char* id;
        TQRTClusterSubsTypes type;
        T3Vector p;
    };
    const Case cases[] = {{"front only", QRTSubsFlown, qrtsr_FR, QRTSubsListener},
                          {"back beside front, behind", QRTSubsFlown, qrtsr_BAFR, {-12, 3, 1}},
                          {"back to back", QRTSubsStacked, qrtsr_FRBA_B2B, QRTSubsListener},
                          {"two front and back, beside", QRTSubsStacked, qrtsr_FRFRBA, {2, -14, 1.5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = QRTSubsCluster(c.id, c.type);
        // Steering, delay and inversion are all switched on together, so each source must carry
        // its own delay as well as the settings shared by the cluster.
        sys->Set_SteeringGroupType(hwsg_By1);
        sys->Set_SteeringAngle(8);
        TKPElectronicsRec e = sys->Get_Electronics();
        e.DelaySpecType = dsp_Time;
        e.DelayTime = 0.004;
        e.Invert = true;
        sys->Set_Electronics(e);
        sys->Setup(false);
        TKPPressureBands bands(frequs, sp_SPL, 0.8);
        // One source per sub in the columns in use: three columns of 4 would give 12. Idle side
        // columns must not be counted, although they hold subs.
        EXPECT_EQ(bands.Add_QRTClusterSubs(*sys), sys->Get_NumArrays() * sys->Get_NumSpeakers());
        // The factor 0.8 has to equal the one the bands were built with, as it scales both sums.
        ExpectBandsEqualSystemSums(bands, *sys, c.p, 0.8, 1e-10);
    }
    auto muted = QRTSubsCluster(QRTSubsFlown, qrtsr_FRFR);
    muted->Set_IsSystemMute(true);
    TKPPressureBands none(frequs, sp_SPL, 1);
    // The cluster's mute is enough to keep out the subs of both columns, so the map gets no source
    // to evaluate.
    EXPECT_EQ(none.Add_QRTClusterSubs(*muted), 0);
}
