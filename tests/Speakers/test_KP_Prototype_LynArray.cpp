// Line-array prototypes: members and their limits, the rig fix-up, the
// make-up checks with the overflow text, default setups and rigging family,
// arrangement predicates and copies.
#include "HW_Mech_Utils.h"
#include "PrototypeImage.h"

#include "KP_Setups.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TKPArrayMaxUnitsRec Limits(int32_t standard, double unitFactor = 0)
{
    TKPArrayMaxUnitsRec r;
    r.Standard = standard;
    r.UnitFactor = unitFactor;
    return r;
}

/// Cabinets of each role and a few rigs, owned by the fixture as the database owns them.
struct TLynFixture
{
    TLynFixture()
        : Main(kpd_LynArraySpeaker, "L12", "Lyn 12", "L12", slst_Orva1),
          Down(kpd_LynArraySpeaker, "L12D", "Lyn 12 Down", "L12D", slst_Orva1),
          Bass(kpd_LynArraySpeaker, "LB", "Lyn Bass", "LB", slst_Orva1),
          Sub(kpd_LynArraySpeaker, "LS", "Lyn Sub", "LS", slst_Orva1),
          SelfRig("RS", "Self rig"),
          InterRig("RI", "Inter rig"),
          BumperRig("RB", "Bumper rig"),
          Bumper("B", "Bumper")
    {
        Main.FCabinet.Dim = {1.2, 0.35, 0.5};
        Down.FLynArraySpeakerType = kpa_Down;
        Bass.FLynArraySpeakerType = kpa_Bass;
        Sub.FLynArraySpeakerType = kpa_Sub;
        SelfRig.FRigType = hwr_Self;
        InterRig.FRigType = hwr_Inter;
        BumperRig.FRigType = hwr_Bumper;
    }

    TKPProtoSpeaker Main, Down, Bass, Sub;
    TKPProtoLynRig SelfRig, InterRig, BumperRig;
    TKPProtoLynBumper Bumper;
};

std::unique_ptr<TKPProtoLynArray> Array(TLynClusterTypes t = hwc_FlownVert, const QString& mech = "LynR_Flown")
{
    return std::make_unique<TKPProtoLynArray>("LynArray_1", "Lyn Array", mech, t, slst_Orva1);
}

TKPProtoLynArrayItem* AddItem(TKPProtoLynArray& a, int32_t id, TKPPrototype* p, const TKPArrayMaxUnitsRec& m = {})
{
    return a.Add_ProtoLynItem(id, p, 4, {}, m, hwsg_By2, hwap_Bottom, hwal_Free, {});
}

} // namespace

// ================================================================ limits and the overflow text

TEST(KP_Prototype_LynArray, ThirteenMainsOverflowTheArray)
{
    TLynFixture f;
    auto a = Array();
    a->FMaxUnits = Limits(12);
    AddItem(*a, 1, &f.Main, Limits(12, 1));
    EXPECT_TRUE(a->CheckArrayTotalLength(12, 0, 0, 0, kpmu_Standard, false, 0).IsEmpty());
    const TKPMaxUnitsErrSet errs = a->CheckArrayTotalLength(13, 0, 0, 0, kpmu_Standard, false, 0);
    EXPECT_EQ(errs, (TKPMaxUnitsErrSet{mue_Nmain, mue_NArray, mue_LArray}));

    const QString text = a->Get_ErrorString_ArraySizeOverflow(kpmu_Standard, false, errs);
    EXPECT_TRUE(text.contains("  Total array: Nmax = 12")) << text.toStdString();
    EXPECT_TRUE(text.contains("  Too many units in Lyn-Array")) << text.toStdString();
    EXPECT_TRUE(text.contains("  Total length of Lyn-Array exceeded")) << text.toStdString();
    EXPECT_EQ(text, "  Lyn 12: Nmax = 12\r\n"
                    "  Total array: Nmax = 12\r\n"
                    "  Too many units of Lyn 12\r\n"
                    "  Too many units in Lyn-Array\r\n"
                    "  Total length of Lyn-Array exceeded\r\n");
    // Without errors: the main line and the total line only.
    EXPECT_EQ(a->Get_ErrorString_ArraySizeOverflow(kpmu_Standard, false, {}),
              "  Lyn 12: Nmax = 12\r\n  Total array: Nmax = 12\r\n");
}

TEST(KP_Prototype_LynArray, CountedLengths)
{
    TLynFixture f;
    auto subs = Array(hwc_FlownVertSubs);
    subs->FMaxUnits = Limits(12);
    AddItem(*subs, 1, &f.Sub, Limits(8, 2));
    EXPECT_TRUE(subs->CheckArrayTotalLengthSubs(6, kpmu_Standard, 0).IsEmpty());
    EXPECT_EQ(subs->CheckArrayTotalLengthSubs(7, kpmu_Standard, 0), TKPMaxUnitsErrSet{mue_LArray});
    EXPECT_EQ(subs->CheckArrayTotalLengthSubs(9, kpmu_Standard, 0), (TKPMaxUnitsErrSet{mue_NSub, mue_LArray}));
    EXPECT_EQ(subs->Get_ErrorString_ArraySizeOverflow(kpmu_Standard, false, {mue_NSub}),
              "  Lyn Sub: Nmax = 8  (counts 2)\r\n  Total array: Nmax = 12\r\n  Too many units of Lyn Sub\r\n");

    // Rounding of the counted length: 12.4 passes, 12.5 counts as 13.
    auto a = Array();
    a->FMaxUnits = Limits(12);
    AddItem(*a, 1, &f.Main, Limits(20, 1.55));
    EXPECT_NEAR(a->Get_CountedLength(8, 0, 0, 0), 12.4, 1e-12);
    EXPECT_TRUE(a->CheckArrayTotalLength(8, 0, 0, 0, kpmu_Standard, false, 0).IsEmpty());
    a->Get_Item(0)->FMaxUnits.UnitFactor = 12.5 / 8;
    EXPECT_EQ(a->CheckArrayTotalLength(8, 0, 0, 0, kpmu_Standard, false, 0), TKPMaxUnitsErrSet{mue_LArray});

    // Down cabinets count for the length, not for the number of units; a
    // role without member has limit 0.
    auto d = Array();
    d->FMaxUnits = Limits(6);
    AddItem(*d, 1, &f.Down, Limits(10));
    EXPECT_EQ(d->CheckArrayTotalLength(0, 8, 0, 0, kpmu_Standard, false, 0), TKPMaxUnitsErrSet{mue_LArray});
    EXPECT_EQ(d->CheckArrayTotalLength(0, 1, 0, 1, kpmu_Standard, false, 0), TKPMaxUnitsErrSet{mue_NSub});
}

TEST(KP_Prototype_LynArray, LimitsByRiggingMode)
{
    TLynFixture f;
    auto a = Array();
    TKPProtoLynArrayItem* item = AddItem(*a, 1, &f.Main, Limits(18));
    EXPECT_EQ(item->Get_MaxUnits(kpmu_FixedInstallation, false), 18);
    EXPECT_EQ(item->Get_MaxUnits(kpmu_Standard, true), 18);
    item->FMaxUnits.FixedInstallation = 12;
    item->FMaxUnits.Mixed = 9;
    EXPECT_EQ(item->Get_MaxUnits(kpmu_FixedInstallation, false), 12);
    EXPECT_EQ(item->Get_MaxUnits(kpmu_FixedInstallation, true), 9);
    EXPECT_EQ(item->Get_UnitFactor(), 1);

    a->FMaxUnits = Limits(16);
    a->FMaxUnits.SingleMotor = 10;
    EXPECT_EQ(a->Get_MaxUnitsForType(kpmu_SingleMotor), 10);
    EXPECT_EQ(a->Get_MaxUnitsForType(kpmu_FlexaBumper), 16);
    EXPECT_EQ(a->MaxUnitsArray(), 16);
    int32_t m, d, b, s;
    a->Get_MaxUnitsPerRole(false, kpmu_FixedInstallation, m, d, b, s);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d + b + s, 0);
}

TEST(KP_Prototype_LynArray, SpeakerMembersNeedLimits)
{
    TLynFixture f;
    auto a = Array();
    try {
        AddItem(*a, 1, &f.Main);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Section \"MaxUnits\" missing in Array-Item of Array \"L12\"");
    }
    EXPECT_EQ(a->Get_NumItems(), 1); // appended all the same
    EXPECT_NO_THROW(AddItem(*a, 2, &f.SelfRig));
    auto horiz = Array(hwc_StackedSubsHoriz);
    EXPECT_NO_THROW(AddItem(*horiz, 1, &f.Sub));
}

// ================================================================ rigs

TEST(KP_Prototype_LynArray, RigFixupLinksRigsToTheirCabinets)
{
    TLynFixture f;
    auto a = Array();
    TKPProtoLynArrayItem* main = AddItem(*a, 1, &f.Main, Limits(12));
    TKPProtoLynArrayItem* down = AddItem(*a, 2, &f.Down, Limits(4));
    AddItem(*a, 4, &f.Bumper);
    AddItem(*a, 5, &f.InterRig);
    AddItem(*a, 6, &f.SelfRig);
    AddItem(*a, 7, &f.BumperRig);
    f.InterRig.SetConnectionIDs({1, 2});
    f.SelfRig.SetConnectionIDs({1});
    f.BumperRig.SetConnectionIDs({1, 4});
    a->Fixup_RigConnections();
    // Main had [inter, self, bumper]; the self rig comes first.
    EXPECT_EQ(main->FProtoLynRigs, (TKPProtoLynRigList{&f.SelfRig, &f.InterRig, &f.BumperRig}));
    // The bumper is no speaker: the bumper rig is added to the main item only.
    EXPECT_EQ(down->FProtoLynRigs, TKPProtoLynRigList{&f.InterRig});
    EXPECT_EQ(main->Get_InterRig(down), &f.InterRig);
    EXPECT_EQ(main->Get_RigTo(main), &f.SelfRig);
    EXPECT_EQ(main->Get_RigTo(nullptr), &f.SelfRig);
    EXPECT_EQ(main->Get_RigTo(down), &f.InterRig);
    EXPECT_EQ(main->Get_BumperRig(), &f.BumperRig);
    EXPECT_EQ(down->Get_BumperRig(), nullptr);
    EXPECT_TRUE(main->HasRig(&f.BumperRig));
    EXPECT_EQ(a->Get_ProtoTypeItem_Rig(&f.SelfRig)->FID, 6);
    EXPECT_EQ(a->Get_ProtoLynBumper(), &f.Bumper);

    // A second fix-up adds nothing twice.
    a->Fixup_RigConnections();
    EXPECT_EQ(main->FProtoLynRigs.size(), 3u);
}

TEST(KP_Prototype_LynArray, RigPointingToItselfFails)
{
    TLynFixture f;
    auto a = Array();
    AddItem(*a, 1, &f.Main, Limits(12));
    AddItem(*a, 5, &f.InterRig);
    f.InterRig.SetConnectionIDs({1, 5});
    try {
        a->Fixup_RigConnections();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Rig connection ID reference number points to itself (Lyn Array)");
    }
    // Without speaker items nothing is checked.
    auto empty = Array();
    AddItem(*empty, 5, &f.InterRig);
    EXPECT_NO_THROW(empty->Fixup_RigConnections());
}

// ================================================================ lookups, setups, predicates

TEST(KP_Prototype_LynArray, Lookups)
{
    TLynFixture f;
    auto a = Array();
    AddItem(*a, 3, &f.SelfRig);
    AddItem(*a, 1, &f.Main, Limits(12));
    AddItem(*a, 2, &f.Sub, Limits(4));
    EXPECT_EQ(a->Get_ProtoTypeItem_Speaker(3)->FPrototypeObj, &f.SelfRig);
    EXPECT_EQ(a->Get_ProtoTypeItem_Speaker(QStringLiteral("ls"))->FID, 2);
    EXPECT_EQ(a->Get_ProtoTypeItem_Speaker(QStringLiteral("RS")), nullptr); // not a speaker item
    EXPECT_EQ(a->Get_ProtoTypeItem_Speaker(kpa_Sub)->FID, 2);
    EXPECT_EQ(a->Get_ProtoTypeItem_Speaker(kpa_Down), nullptr);
    EXPECT_EQ(a->Get_ProtoTypeItem_Speaker()->FID, 1);
    EXPECT_EQ(a->Get_ProtoTypeItem_BassSub()->FID, 2);
    EXPECT_EQ(a->Get_ProtoTypeItem_Bumper(), nullptr);
    EXPECT_EQ(a->Get_ProtoLynBumper(), nullptr);
    EXPECT_EQ(a->Get_ArraySpeakerSet(), (TLynArraySpeakerSet{kpa_Main, kpa_Sub}));
    EXPECT_EQ(a->NumSpeakerTypes(), 2);
    EXPECT_FALSE(a->IsItemLynSpeaker(0));
    EXPECT_TRUE(a->IsItemLynSpeaker(1));
    EXPECT_EQ(a->Get_Item(1)->Get_RefObj_ID(), "L12");
    EXPECT_DOUBLE_EQ(a->Get_Width(), 1.2);
    EXPECT_DOUBLE_EQ(a->Get_Depth(), 0.5);
    EXPECT_EQ(Array()->Get_Width(), 0);
}

TEST(KP_Prototype_LynArray, DefaultSetups)
{
    TLynFixture f;
    TKPSetup m1, m2, s1;
    m1.FSetupIdentifierStr = "Main_1";
    m2.FSetupIdentifierStr = "Main_2";
    m2.FIsDefault = true;
    s1.FSetupIdentifierStr = "Sub_1";
    f.Main.FSetups.Add(&m1);
    f.Main.FSetups.Add(&m2);
    auto a = Array();
    AddItem(*a, 1, &f.Main, Limits(12));
    AddItem(*a, 2, &f.Sub, Limits(4));
    AddItem(*a, 3, &f.Bass, Limits(4));
    f.Sub.FSetups.Add(&s1);

    TLynArraySetupIDStrs ids{"Main_1", "Down_7", "", "Unknown"};
    a->Get_DefaultSetups(ids, false);
    EXPECT_EQ(ids[kpa_Main], "Main_1");  // known: kept
    EXPECT_EQ(ids[kpa_Down], "Down_7");  // no member: kept
    EXPECT_EQ(ids[kpa_Bass], "");        // no setups at all
    EXPECT_EQ(ids[kpa_Sub], "Unknown");  // the lookup falls back to the default: kept
    a->Get_DefaultSetups(ids, true);
    EXPECT_EQ(ids[kpa_Main], "Main_2");
    EXPECT_EQ(ids[kpa_Sub], "Sub_1");
    EXPECT_EQ(a->Get_Setups(kpa_Main), &f.Main.FSetups);
    EXPECT_EQ(a->Get_Setups(kpa_Down), nullptr);
}

TEST(KP_Prototype_LynArray, ArrangementPredicates)
{
    struct TCase { TLynClusterTypes t; bool flown, stacked, vert, horiz; };
    const TCase cases[] = {
        {hwc_FlownCluster, false, false, false, false},  {hwc_FlownVert, true, false, true, false},
        {hwc_FlownVertSubs, true, false, true, false},   {hwc_FlownHorizArray, true, false, false, true},
        {hwc_FlownCombi, false, false, false, false},    {hwc_StackedVert, false, true, false, false},
        {hwc_StackedSubsHoriz, false, true, false, true}, {hwc_StackedCombi, false, false, false, false},
    };
    for (const TCase& c : cases) {
        auto a = Array(c.t);
        EXPECT_EQ(a->IsArrayFlown(), c.flown) << c.t;
        EXPECT_EQ(a->IsArrayStacked(), c.stacked) << c.t;
        EXPECT_EQ(a->IsLynArrayFlownVert(), c.vert) << c.t;
        EXPECT_EQ(a->IsLynArrayHoriz(), c.horiz) << c.t;
    }
}

TEST(KP_Prototype_LynArray, IndividualCardioOfTheBassMember)
{
    TLynFixture f;
    auto a = Array(hwc_FlownVertSubs);
    EXPECT_FALSE(a->Has_IndividualCardio());
    TKPProtoLynArrayItem* item =
        a->Add_ProtoLynItem(1, &f.Bass, 2, {}, Limits(8), hwsg_None, hwap_Unknown, hwal_Free, {incc_AllFR});
    EXPECT_FALSE(item->Has_IndividualCardio());
    item->FIndivCardioClusterSet = {incc_AllFR, incc_AllBA};
    EXPECT_TRUE(item->Has_IndividualCardio());
    EXPECT_FALSE(a->Has_IndividualCardio()); // the speaker offers none
    f.Bass.FRadiation.IndividualCardioSet = {inc_BA};
    EXPECT_TRUE(a->Has_IndividualCardio());
    EXPECT_EQ(a->Get_IndivCardioClusterSet(), (TKPIndivCardioClusterSet{incc_AllFR, incc_AllBA}));
}

TEST(KP_Prototype_LynArray, DefaultRiggingFamily)
{
    struct TCase { const char* key; THWMechSupportTypes t; };
    const TCase cases[] = {{"LynR_Flown", hms_LynR},   {"lyne_flown", hms_LynE},     {"LynU_Flown", hms_LynU},
                           {"LYNR12_FLOWN", hms_LynR12}, {"LynK6_Flown", hms_LynK6}, {"LynK10_Flown", hms_LynK10},
                           {"LynK12_Flown", hms_LynK12}, {"LynX_Flown", hms_None},   {"", hms_None}};
    for (const TCase& c : cases) {
        TLynClassicMechRec m;
        m.SupportType = hms_LynU;
        m.LynEBridleLength = 0.7;
        Array(hwc_FlownVert, c.key)->Setup_DefaultMechSettings(m);
        EXPECT_EQ(m.SupportType, c.t) << c.key;
        EXPECT_EQ(m.LynR12ConfigType, hw12c_Rig2) << c.key;
        EXPECT_EQ(m.LynEBridleLength, 0.7) << c.key; // nothing else touched
    }
    TKPProtoLynArray st("lyncluster_r12_st_series_flown", "ST", "LynR12_Flown", hwc_FlownVert, slst_Orva1);
    TLynClassicMechRec m;
    st.Setup_DefaultMechSettings(m);
    EXPECT_EQ(m.SupportType, hms_LynR12);
    EXPECT_EQ(m.LynR12ConfigType, hw12c_FixedRigid_ST);
}

TEST(KP_Prototype_LynArray, DiagnosticListing)
{
    TLynFixture f;
    auto a = Array();
    AddItem(*a, 1, &f.Main, Limits(12));
    AddItem(*a, 2, &f.SelfRig);
    f.SelfRig.SetConnectionIDs({1});
    QStringList l;
    a->Debug_Output_Prototypes(l);
    EXPECT_EQ(l, (QStringList{" ", " ", "DataType: LynArray", "NameStr:  Lyn Array", "IDStr:    LynArray_1", " ",
                              "DataType: LynSpeaker", "NameStr:  Lyn 12", "IDStr:    L12", " ", "DataType: LynRig",
                              "NameStr:  Self rig", "IDStr:    RS", "Connection: 1-1"}));
}

// ================================================================ copies

namespace {

void FillArray(TKPProtoLynArray& a, TLynFixture& f, TKPDocument& doc)
{
    ProtoImage::FillBase(a, &doc);
    a.FArrangementType = hwar_Movable;
    a.FMaxUnits = {16, 10, 12, 8, 14, 1.5};
    TKPProtoLynArrayItem* m = a.Add_ProtoLynItem(1, &f.Main, 6, {-10, 0, 10}, {12, 1, 2, 3, 4, 1.25}, hwsg_By3,
                                                 hwap_Top, hwal_Bottom, {incc_AllBA});
    m->FValueIndices[0] = 3;
    m->FValueIndices[99] = 2;
    a.Add_ProtoLynItem(2, &f.InterRig, 1, {}, {}, hwsg_By1, hwap_Bottom, hwal_Top, {incc_AllFR});
    f.InterRig.SetConnectionIDs({1});
    a.Fixup_RigConnections();
}

} // namespace

TEST(KP_Prototype_LynArray, CopyKeepsEveryField)
{
    TLynFixture f;
    TKPDocument doc;
    TKPProtoLynArray a("LA", "Array A", "LynE_Flown", hwc_StackedSide, slst_Dev);
    FillArray(a, f, doc);
    const TKPProtoLynArray fresh("X", "Y", "Z", hwc_FlownVert, slst_Orva1);
    EXPECT_EQ(ProtoImage::SameLines(ProtoImage::Of(fresh), ProtoImage::Of(a)), QStringList{"Kind=3"});

    const std::unique_ptr<TKPPrototype> copy = a.MakeCopy();
    const auto* c = dynamic_cast<const TKPProtoLynArray*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ProtoImage::Of(*c), ProtoImage::Of(a));
    EXPECT_NE(c->Get_Item(0), a.Get_Item(0)); // own items
    EXPECT_EQ(c->Get_Item(0)->FProtoLynRigs, a.Get_Item(0)->FProtoLynRigs); // shared rigs
}

TEST(KP_Prototype_LynArray, InheritanceReplacesItemsButKeepsKeyAndArrangement)
{
    TLynFixture f;
    TKPDocument doc;
    TKPProtoLynArray base("LA", "Array A", "LynE_Flown", hwc_StackedSide, slst_Dev);
    FillArray(base, f, doc);
    TKPProtoLynArray row("LB", "Array B", "LynU_Flown", hwc_FlownVertSubs, slst_Orva2);
    AddItem(row, 9, &f.Sub, Limits(3));
    row.Assign_Prototypes(base, true);
    EXPECT_EQ(row.Get_MechIDStr(), "LynU_Flown");
    EXPECT_EQ(row.Get_ClusterType(), hwc_FlownVertSubs);
    EXPECT_EQ(row.Get_IDStr(), "LB");
    EXPECT_EQ(row.Get_RefIDStr(), "");
    EXPECT_EQ(row.Get_ArrangementType(), hwar_Movable);
    EXPECT_EQ(row.Get_MaxUnits().FlexaBumper, 8);
    ASSERT_EQ(row.Get_NumItems(), 2);
    EXPECT_EQ(row.Get_Item(0)->FID, 1);
    EXPECT_EQ(row.Get_Item(1)->FPrototypeObj, &f.InterRig);
}
