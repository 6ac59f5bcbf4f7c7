// Cluster prototypes: main and side arrays, mounting distances and
// separations in the current unit, roles, flown state, setups and copies.
#include "PrototypeImage.h"

#include "KP_Setups.h"

#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Three line arrays (main, side, sub) of their own cabinets and a bumper.
struct TClusterFixture
{
    TClusterFixture()
        : MainSpk(kpd_LynArraySpeaker, "M", "Main", "M", slst_Orva1),
          DownSpk(kpd_LynArraySpeaker, "D", "Down", "D", slst_Orva1),
          SideSpk(kpd_LynArraySpeaker, "S", "Side", "S", slst_Orva1),
          SubSpk(kpd_LynArraySpeaker, "U", "Sub", "U", slst_Orva1),
          MainArr("AM", "Main array", "LynR_Flown", hwc_FlownVert, slst_Orva1),
          SideArr("AS", "Side array", "LynR_Flown", hwc_FlownVertSide, slst_Orva1),
          SubArr("AU", "Sub array", "LynR_Flown", hwc_FlownVertSubs, slst_Orva1),
          StackArr("AT", "Stacked array", "", hwc_StackedVert, slst_Orva1),
          Bumper("B", "Bumper")
    {
        MainSpk.FCabinet.Dim = {1.2, 0.3, 0.6};
        SideSpk.FCabinet.Dim = {0.8, 0.3, 0.4};
        SubSpk.FCabinet.Dim = {1.0, 0.5, 0.9};
        DownSpk.FLynArraySpeakerType = kpa_Down;
        SubSpk.FLynArraySpeakerType = kpa_Sub;
        TKPArrayMaxUnitsRec m;
        m.Standard = 12;
        MainArr.Add_ProtoLynItem(1, &MainSpk, 8, {}, m, hwsg_None, hwap_Unknown, hwal_Free, {});
        MainArr.Add_ProtoLynItem(2, &DownSpk, 1, {}, m, hwsg_None, hwap_Unknown, hwal_Free, {});
        SideArr.Add_ProtoLynItem(1, &SideSpk, 8, {}, m, hwsg_None, hwap_Unknown, hwal_Free, {});
        SubArr.Add_ProtoLynItem(1, &SubSpk, 8, {}, m, hwsg_None, hwap_Unknown, hwal_Free, {});
        StackArr.Add_ProtoLynItem(1, &MainSpk, 8, {}, m, hwsg_None, hwap_Unknown, hwal_Free, {});
        Bumper.FSeparation_Side = 0.3048;
        Bumper.FSeparation_Rear = 0.6096;
    }

    TKPProtoSpeaker MainSpk, DownSpk, SideSpk, SubSpk;
    TKPProtoLynArray MainArr, SideArr, SubArr, StackArr;
    TKPProtoLynBumper Bumper;
};

std::unique_ptr<TKPProtoLynCluster> Cluster()
{
    return std::make_unique<TKPProtoLynCluster>("C1", "Cluster 1", "LynR_Flown", hwc_FlownCluster, slst_Orva1);
}

} // namespace

TEST(KP_Prototype_Cluster, MountingDistancesAndSeparations)
{
    TClusterFixture f;
    auto c = Cluster();
    c->Add_ProtoLynItem(1, &f.MainArr, 1, 1, {qrth_Main});
    c->Add_ProtoLynItem(2, &f.SideArr, 2, 2, {qrth_Left, qrth_Right});
    c->Add_ProtoLynItem(3, &f.Bumper, 1, 0, {});
    EXPECT_DOUBLE_EQ(c->GetMountingDistance_Side(), 1.0);
    EXPECT_DOUBLE_EQ(c->GetMountingDistance_Rear(), 0.5);
    EXPECT_DOUBLE_EQ(c->GetMountingSeparation_Side(), 0.3048);
    {
        const TGlobalGuard feet(UnitType, kpu_Feet);
        EXPECT_NEAR(c->GetMountingDistance_Side(), 1.0 / 0.3048, 1e-12);
        EXPECT_NEAR(c->GetMountingSeparation_Side(), 1, 1e-12);
        EXPECT_NEAR(c->GetMountingSeparation_Rear(), 2, 1e-12);
    }
    EXPECT_EQ(c->Get_ProtoLynBumper(), &f.Bumper);
    EXPECT_EQ(c->Get_Item(0)->Get_Separation_Side(), 0);
    TKPProtoLynArray *m, *s;
    c->Get_PrototypeArrays(m, s);
    EXPECT_EQ(m, &f.MainArr);
    EXPECT_EQ(s, &f.SideArr);

    // Without a side array, or without a bumper: 0.
    auto single = Cluster();
    single->Add_ProtoLynItem(1, &f.MainArr, 1, 1, {});
    EXPECT_EQ(single->GetMountingDistance_Side(), 0);
    EXPECT_EQ(single->GetMountingSeparation_Rear(), 0);
    EXPECT_EQ(single->Get_ProtoLynBumper(), nullptr);
}

TEST(KP_Prototype_Cluster, SubArraysAnswerBothQueries)
{
    TClusterFixture f;
    auto c = Cluster();
    c->Add_ProtoLynItem(1, &f.MainArr, 1, 1, {});
    c->Add_ProtoLynItem(2, &f.SubArr, 1, 1, {});
    EXPECT_EQ(c->Get_ProtoTypeItem_Array(true)->Get_Array(), &f.MainArr);
    EXPECT_EQ(c->Get_ProtoTypeItem_Array(false)->Get_Array(), &f.SubArr);
    EXPECT_DOUBLE_EQ(c->GetMountingDistance_Side(), 1.1);
    EXPECT_DOUBLE_EQ(c->GetMountingDistance_Rear(), 0.75);

    auto reversed = Cluster();
    reversed->Add_ProtoLynItem(1, &f.SubArr, 1, 1, {});
    reversed->Add_ProtoLynItem(2, &f.MainArr, 1, 1, {});
    EXPECT_EQ(reversed->Get_ProtoTypeItem_Array(true)->Get_Array(), &f.SubArr);
    EXPECT_EQ(reversed->Get_ProtoTypeItem_Array(false)->Get_Array(), &f.SubArr);

    EXPECT_EQ(c->Get_ArraySpeakerSet(), (TLynArraySpeakerSet{kpa_Main, kpa_Down, kpa_Sub}));
    EXPECT_EQ(c->Get_ProtoTypeItem_Speaker("u")->Get_Speaker(), &f.SubSpk);
    EXPECT_EQ(c->Get_ProtoTypeItem_Speaker("x"), nullptr);
    EXPECT_EQ(c->Get_Item(1)->Get_RefObj_ID(), "AU");
}

TEST(KP_Prototype_Cluster, FlownOrStackedByTheMainArray)
{
    TClusterFixture f;
    auto none = Cluster();
    EXPECT_TRUE(none->IsArrayFlown());
    EXPECT_TRUE(none->IsArrayStacked());
    auto flown = Cluster();
    flown->Add_ProtoLynItem(1, &f.MainArr, 1, 1, {});
    EXPECT_TRUE(flown->IsArrayFlown());
    EXPECT_FALSE(flown->IsArrayStacked());
    auto stacked = Cluster();
    stacked->Add_ProtoLynItem(1, &f.StackArr, 1, 1, {});
    EXPECT_FALSE(stacked->IsArrayFlown());
    EXPECT_TRUE(stacked->IsArrayStacked());
}

TEST(KP_Prototype_Cluster, ArrayMembersNeedALimit)
{
    TClusterFixture f;
    auto c = Cluster();
    EXPECT_NO_THROW(c->Add_ProtoLynItem(1, &f.Bumper, 1, 0, {}));
    try {
        c->Add_ProtoLynItem(2, &f.MainArr, 1, 0, {});
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Section \"MaxUnits\" missing in Cluster-Item of Cluster \"AM\"");
    }
    EXPECT_EQ(c->Get_NumItems(), 2);
}

TEST(KP_Prototype_Cluster, SetupsOfMainThenSide)
{
    TClusterFixture f;
    TKPSetup a, b, cc;
    f.MainSpk.FSetups.Add(&a);
    f.MainSpk.FSetups.Add(&b);
    f.SideSpk.FSetups.Add(&b);
    f.SideSpk.FSetups.Add(&cc);
    auto c = Cluster();
    c->Add_ProtoLynItem(1, &f.MainArr, 1, 1, {});
    c->Add_ProtoLynItem(2, &f.SideArr, 1, 1, {});
    TList l;
    l.Add(&cc);
    c->Get_Setups(kpa_Main, l);
    EXPECT_EQ(l.Vector(), (std::vector<TObject*>{&a, &b, &cc}));
    f.MainSpk.FSetups.Clear();
    f.SideSpk.FSetups.Clear();
    f.SideSpk.FSetups.Add(&cc);
    c->Get_Setups(kpa_Main, l);
    EXPECT_EQ(l.Vector(), (std::vector<TObject*>{&cc}));
    c->Get_Setups(kpa_Sub, l);
    EXPECT_EQ(l.Count(), 0);
    auto sideOnly = Cluster();
    sideOnly->Add_ProtoLynItem(1, &f.SideArr, 1, 1, {});
    l.Add(&a);
    sideOnly->Get_Setups(kpa_Main, l);
    EXPECT_EQ(l.Count(), 0); // no main array
}

TEST(KP_Prototype_Cluster, CopyKeepsEveryField)
{
    TClusterFixture f;
    TKPDocument doc;
    TKPProtoLynCluster c("C9", "Cluster 9", "LynK6_Flown", hcs_StackedClusterSubs, slst_Tesmar1);
    ProtoImage::FillBase(c, &doc);
    c.FMaxUnits = 3;
    c.Add_ProtoLynItem(4, &f.MainArr, 2, 3, {qrth_Main, qrth_Right});
    c.Add_ProtoLynItem(5, &f.Bumper, 1, 1, {qrth_Left});
    const TKPProtoLynCluster fresh("X", "Y", "Z", hwc_FlownCluster, slst_Orva1);
    EXPECT_EQ(ProtoImage::SameLines(ProtoImage::Of(fresh), ProtoImage::Of(c)), QStringList{"Kind=4"});
    const std::unique_ptr<TKPPrototype> copy = c.MakeCopy();
    const auto* k = dynamic_cast<const TKPProtoLynCluster*>(copy.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(ProtoImage::Of(*k), ProtoImage::Of(c));
    EXPECT_NE(k->Get_Item(0), c.Get_Item(0));

    TKPProtoLynCluster row("C10", "Cluster 10", "LynR_Flown", hwc_FlownClusterSubs, slst_Orva1);
    row.Assign_Prototypes(c, true);
    EXPECT_EQ(row.Get_MechIDStr(), "LynR_Flown");
    EXPECT_EQ(row.Get_ClusterType(), hwc_FlownClusterSubs);
    EXPECT_EQ(row.FMaxUnits, 3);
    EXPECT_EQ(row.Get_NumItems(), 2);
}
