// Combination-array prototypes: the series from the ID, configuration
// texts, parts and their members, rigs, setups and copies.
#include "PrototypeImage.h"

#include "KP_Setups.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TKPProtoCombiArrayConfig> Config(const QString& id, const QString& text)
{
    auto c = std::make_unique<TKPProtoCombiArrayConfig>(id);
    c->Set_ParamStr(text);
    return c;
}

struct TCombiFixture
{
    TCombiFixture()
        : Sub(kpd_SingleSpeaker, "G18", "G18 Sub", "G18", slst_Orva1),
          Top(kpd_SingleSpeaker, "H12", "H12 Top", "H12", slst_Orva1),
          Rig("R", "Combi rig"),
          Bumper("B", "Bumper"),
          Combi("Combi_HPG_Flown", "HP flown", hwc_FlownCombi, slst_Orva2)
    {
        Sub.FSingleSpeakerType = csp_Sub;
        Combi.Add_ProtoCombiItem(1, &Sub, 0, 2, 4, hwsg_By1, {incc_AllFR, incc_AllBA});
        Combi.Add_ProtoCombiItem(4, &Top, 3, 1, 2, hwsg_By1, {});
        Combi.Add_ProtoCombiItem(8, &Rig, 0, 1, 1, hwsg_By1, {});
        Combi.Add_ProtoCombiItem(9, &Bumper, 0, 1, 1, hwsg_By1, {});
        Rig.SetConnectionIDs({1, 4});
        Combi.Fixup_RigConnections();
        Combi.Add_CombiItem("H12_G15", "HP, \"H12 over G15\", LF=1, LFN=2, HF=4, Rig=8, LFAxRot=0, HFAxRot=270");
        Combi.Add_CombiItem("H18_2G20", "HP, \"Big\", SF=1, HF=4, Rig=9, LFOff=0.25");
    }

    TKPProtoSpeaker Sub, Top;
    TKPProtoLynRig Rig;
    TKPProtoLynBumper Bumper;
    TKPProtoCombiArray Combi;
};

} // namespace

TEST(KP_Prototype_CombiArray, SeriesFromTheID)
{
    EXPECT_EQ(TKPProtoCombiArray("Combi_HPG_Flown", "", hwc_FlownCombi, slst_Orva1).Get_CombiType(), cst_HP);
    EXPECT_EQ(TKPProtoCombiArray("Combi_VortaPlus_Stacked", "", hwc_StackedCombi, slst_Orva1).Get_CombiType(), cst_VP);
    EXPECT_EQ(TKPProtoCombiArray("X_Combi_eTqeNJ_1", "", hwc_FlownCombi, slst_Orva1).Get_CombiType(), cst_eTq);
    EXPECT_EQ(TKPProtoCombiArray("combi_hpg_flown", "", hwc_FlownCombi, slst_Orva1).Get_CombiType(), cst_Unknown);
    EXPECT_EQ(TKPProtoCombiArray("Other", "", hwc_FlownCombi, slst_Orva1).Get_CombiType(), cst_Unknown);

    const TKPProtoCombiArray flown("C", "", hwc_FlownCombi, slst_Orva1);
    EXPECT_TRUE(flown.IsArrayFlown());
    EXPECT_EQ(flown.Get_CombiArrayType(), cat_FlownCombi);
    const TKPProtoCombiArray stacked("C", "", hwc_StackedCombi, slst_Orva1);
    EXPECT_TRUE(stacked.IsArrayStacked());
    EXPECT_EQ(stacked.Get_CombiArrayType(), cat_StackedCombi);
    EXPECT_EQ(TKPProtoCombiArray("C", "", hwc_FlownVert, slst_Orva1).Get_CombiArrayType(), cat_Single);
}

TEST(KP_Prototype_CombiArray, ConfigurationTexts)
{
    auto kk = Config("KK", "VPF, \"Two K\", HF=3, HFN=2, HFAlt=1");
    EXPECT_EQ(kk->FCombiSeriesType, cst_VP);
    EXPECT_EQ(kk->FConfigType_VPF, vpcf_2K);
    EXPECT_EQ(kk->FSeriesStr, "VPF");
    EXPECT_EQ(kk->FNameStr, "Two K");
    EXPECT_EQ(kk->FItemHF.Index, 3);
    EXPECT_EQ(kk->FItemHF.Num, 2);
    EXPECT_EQ(kk->FItemHF.AxialRotAlt180, 1);
    EXPECT_EQ(kk->FItemSF.Index + kk->FItemSF.Num + kk->FItemLF.Index + kk->FItemLF.Num, 0);

    auto hp = Config("H12_G15", "HP, \"H12 G15\", LF=1, LFN=2, HF=4, Rig=8, LFAxRot=0, HFAxRot=270");
    EXPECT_EQ(hp->FCombiSeriesType, cst_HP);
    EXPECT_EQ(hp->FConfigType_HP, hpc_12_G15);
    EXPECT_EQ(hp->FItemLF.Num, 2);
    EXPECT_EQ(hp->FItemHF.Num, 1); // raised to 1
    EXPECT_EQ(hp->FItemHF.AxialRotType, gax_270);
    EXPECT_EQ(hp->FItemRig, 8);

    auto vp = Config("RVK", "VPF, Name, LF=2");
    EXPECT_EQ(vp->FConfigType_VPF, vpcf_GVK);
    EXPECT_EQ(vp->FItemLF.Num, 0); // VP keeps 0
    auto lower = Config("H15_G18", "HP, Name, lf=2, HF=3");
    EXPECT_EQ(lower->FItemLF.Index, 0);
    EXPECT_EQ(lower->FConfigType_HP, hpc_15_G18);
    auto etq = Config("eTq10_eNJ18", "'eTq, eNJ, LF=1, HF=2'");
    EXPECT_EQ(etq->FCombiSeriesType, cst_eTq);
    EXPECT_EQ(etq->FConfigType_eTq, etqc_10_18);
    auto vps = Config("4G2V2KHR", "VPS, Stack, HFOff=0.106, Junk, SFAlt=3");
    EXPECT_EQ(vps->FConfigType_VPS, vpcs_4G2V2K_H_R);
    EXPECT_DOUBLE_EQ(vps->FItemHF.Offset, 0.106);
    EXPECT_EQ(vps->FItemSF.AxialRotAlt180, 0);
    auto unknown = Config("Zz", "Other, Name, LF=1");
    EXPECT_EQ(unknown->FCombiSeriesType, cst_Unknown);
    EXPECT_EQ(unknown->FItemLF.Index, 1);
    auto unlisted = Config("Nope", "HP, Name");
    EXPECT_EQ(unlisted->FConfigType_HP, hpc_12_G15);

    EXPECT_THROW(Config("K", "VPF"), EListError);
    EXPECT_THROW(Config("K", "VPF, N, HF=x"), EConvertError);
    EXPECT_THROW(Config("K", "VPF, N, HFOff=0.1.5"), EConvertError);
    EXPECT_THROW(Config("K", "VPF, N, HFAxRot=45"), EConvertError);
}

TEST(KP_Prototype_CombiArray, PartsOfAConfiguration)
{
    TCombiFixture f;
    EXPECT_EQ(f.Top.Get_DefaultCoverageAngleIndex(), 3); // the member speaker itself
    TKPProtoCombiArrayItem *sf, *lf, *hf;
    TKPProtoCombiArrayItemRec rsf, rlf, rhf;
    f.Combi.Get_CombiPrototypes(0, lf, hf, rlf, rhf);
    EXPECT_EQ(lf->FPrototypeObj, &f.Sub);
    EXPECT_EQ(hf->FPrototypeObj, &f.Top);
    EXPECT_EQ(rlf.Num, 2);
    EXPECT_EQ(rhf.AxialRotType, gax_270);
    f.Combi.Get_CombiPrototypes(1, sf, lf, hf, rsf, rlf, rhf);
    EXPECT_EQ(sf->FPrototypeObj, &f.Sub);
    EXPECT_EQ(lf, nullptr);
    EXPECT_EQ(rsf.Index, 1);
    EXPECT_THROW(f.Combi.Get_CombiPrototypes(2, lf, hf, rlf, rhf), EListError);

    EXPECT_EQ(f.Combi.Get_RigPrototype(0), &f.Rig);
    EXPECT_THROW(f.Combi.Get_RigPrototype(1), EInvalidCast); // item 9 is the bumper
    EXPECT_DOUBLE_EQ(f.Combi.Get_OffsetOnAxis(1, cst_LF), 0.25);
    EXPECT_EQ(f.Combi.Get_OffsetOnAxis(1, cst_HF), 0);

    TKPSetup s;
    f.Top.FSetups.Add(&s);
    EXPECT_EQ(f.Combi.Get_Setups(0, cst_HF), &f.Top.FSetups);
    EXPECT_EQ(f.Combi.Get_Setups(0, cst_SF), nullptr);

    EXPECT_FALSE(f.Combi.Has_IndividualCardio(0)); // the speaker offers none
    f.Sub.FRadiation.IndividualCardioSet = {inc_BA};
    EXPECT_TRUE(f.Combi.Has_IndividualCardio(0));
    EXPECT_FALSE(f.Combi.Has_IndividualCardio(1)); // no LF part
}

TEST(KP_Prototype_CombiArray, MembersAndRigs)
{
    TCombiFixture f;
    EXPECT_EQ(f.Combi.Get_ProtoTypeItem_Speaker(8)->FPrototypeObj, &f.Rig);
    EXPECT_EQ(f.Combi.Get_ProtoTypeItem_Speaker("h12")->FID, 4);
    EXPECT_EQ(f.Combi.Get_ProtoTypeItem_Speaker("R"), nullptr);
    EXPECT_EQ(f.Combi.Get_ProtoTypeItem_Rig(&f.Rig)->FID, 8);
    EXPECT_EQ(f.Combi.Get_ProtoTypeItem_Bumper()->FID, 9);
    const TKPProtoCombiArrayItem* sub = f.Combi.Get_Item(0);
    const TKPProtoCombiArrayItem* top = f.Combi.Get_Item(1);
    EXPECT_EQ(sub->Get_InterRig(top), &f.Rig);
    EXPECT_TRUE(top->HasRig(&f.Rig));
    EXPECT_EQ(top->Get_BumperRig(), nullptr);
    EXPECT_TRUE(sub->Has_IndividualCardio());
    EXPECT_EQ(top->Get_RefObj_ID(), "H12");

    TKPProtoCombiArray self("Combi_HPG_X", "Self", hwc_FlownCombi, slst_Orva1);
    self.Add_ProtoCombiItem(1, &f.Sub, 0, 1, 1, hwsg_By1, {});
    self.Add_ProtoCombiItem(2, &f.Rig, 0, 1, 1, hwsg_By1, {});
    f.Rig.SetConnectionIDs({1, 2});
    try {
        self.Fixup_RigConnections();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Rig connection ID reference number points to itself (Self)");
    }
}

TEST(KP_Prototype_CombiArray, CopyKeepsItemsAndConfigurations)
{
    TCombiFixture f;
    TKPDocument doc;
    ProtoImage::FillBase(f.Combi, &doc);
    const TKPProtoCombiArray fresh("X", "Y", hwc_StackedCombi, slst_Orva1);
    EXPECT_EQ(ProtoImage::SameLines(ProtoImage::Of(fresh), ProtoImage::Of(f.Combi)), QStringList{"Kind=11"});

    const std::unique_ptr<TKPPrototype> copy = f.Combi.MakeCopy();
    const auto* c = dynamic_cast<const TKPProtoCombiArray*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ProtoImage::Of(*c), ProtoImage::Of(f.Combi));
    ASSERT_EQ(c->Get_NumConfigurations(), 2);
    EXPECT_NE(c->Get_Configuration(0), f.Combi.Get_Configuration(0));
    EXPECT_EQ(c->Get_RigPrototype(0), &f.Rig);

    // An inheriting row takes the members but keeps its own configurations.
    TKPProtoCombiArray row("Combi_VortaPlus_Row", "Row", hwc_StackedCombi, slst_Orva1);
    row.Add_CombiItem("K", "VPF, One, HF=1");
    row.Assign_Prototypes(f.Combi, true);
    EXPECT_EQ(row.Get_NumItems(), 4);
    ASSERT_EQ(row.Get_NumConfigurations(), 1);
    EXPECT_EQ(row.Get_Configuration(0)->FIDStr, "K");
    EXPECT_EQ(row.Get_CombiType(), cst_VP);
    EXPECT_EQ(row.Get_ClusterType(), hwc_StackedCombi);
}
