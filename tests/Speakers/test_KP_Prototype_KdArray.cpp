// Column-array prototypes of both series: levels per configuration, data
// sets, members by role and unit size, and copies.
#include "PrototypeImage.h"

#include "KP_BallonData.h"
#include "KP_DirData.h"
#include "KP_Setups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(KP_Prototype_KdArray, LevelsPerConfiguration)
{
    TKPProtoKdArray a("KD", "Kd array", slst_Orva1);
    TZahlVector adj(100, 0);
    adj[10 * kdc_2KD84 + 0] = -47;
    adj[10 * kdc_2KD84 + 1] = -23;
    adj[10 * kdc_KD84_KDS + 9] = 4;
    adj[90] = 99; // beyond the table
    a.Set_Adjustments(adj);
    EXPECT_EQ(a.Get_Levels_Eq(20, kdc_2KD84), -47);
    EXPECT_NEAR(a.Get_Levels_Eq(std::sqrt(31.5 * 63), kdc_2KD84), -35, 1e-9);
    EXPECT_EQ(a.Get_Levels_Eq(1000, kdc_2KD84), 0);
    EXPECT_EQ(a.Get_Levels_Eq(20000, kdc_2KD84), 0);
    EXPECT_EQ(a.Get_Levels_Eq(20000, kdc_KD84_KDS), 4);
    EXPECT_THROW(a.Set_Adjustments(TZahlVector(89, 0)), ERangeError);
    EXPECT_THROW(a.Get_Levels_Eq(100, static_cast<TKPKdArrayConfigTypes>(9)), ERangeError);

    TZahlVector spl(9, 0);
    spl[kdc_KD84L] = 120;
    a.Set_SPL_OnAxis_1m(spl);
    EXPECT_NEAR(a.Get_MaxAmplOnAxis1m(kdc_KD84L), 20, 1e-12);
    EXPECT_THROW(a.Set_SPL_OnAxis_1m(TZahlVector(8, 0)), ERangeError);
    EXPECT_THROW(a.Get_MaxAmplOnAxis1m(static_cast<TKPKdArrayConfigTypes>(12)), ERangeError);
}

TEST(KP_Prototype_KdArray, MembersAndDataSets)
{
    TKPProtoSpeaker main(kpd_KdArraySpeaker, "KD84", "KD84", "KD84", slst_Orva1);
    TKPProtoSpeaker sub(kpd_KdArraySpeaker, "KDS", "Kd Sub", "KDS", slst_Orva1);
    main.FCabinet.Dim = {0.3, 1.2, 0.35};
    sub.FKdArraySpeakerType = kda_Sub;
    TKPSetup s;
    sub.FSetups.Add(&s);
    TKPProtoLynRig rig("R", "Rig");
    TKPProtoKdArray a("KD", "Kd array", slst_Orva1);
    EXPECT_EQ(a.Get_Ballon(3), nullptr);
    EXPECT_EQ(a.Get_Width(), 0);
    a.Add_ProtoKdItem(1, &rig);
    a.Add_ProtoKdItem(2, &main);
    a.Add_ProtoKdItem(3, &sub);
    EXPECT_EQ(a.NumSpeakerTypes(), 3);
    EXPECT_EQ(a.Get_ProtoTypeItem_Speaker()->FID, 2);
    EXPECT_EQ(a.Get_ProtoTypeItem_Speaker("kds")->FID, 3);
    EXPECT_EQ(a.Get_ProtoTypeItem_Speaker(kda_Main)->FID, 2);
    EXPECT_EQ(a.Get_ProtoType_Speaker(kda_Sub), &sub);
    EXPECT_EQ(a.Get_ProtoType_Speaker(kda_Bass), nullptr);
    EXPECT_EQ(a.Get_Setups(kda_Sub), &sub.FSetups);
    EXPECT_EQ(a.Get_Setups(kda_Bass), nullptr);
    EXPECT_DOUBLE_EQ(a.Get_Width(), 0.3);
    EXPECT_DOUBLE_EQ(a.Get_Depth(), 0.35);
    EXPECT_EQ(a.Get_Item(0)->Get_RefObj_ID(), "R");

    TKPBallonData b("b.xhn");
    a.Add_BallonData(&b);
    EXPECT_EQ(a.Get_Ballon(3), &b);
    EXPECT_FALSE(a.Has_RadSide());
    TKPDirData d("d.txt", nullptr);
    a.Add_TransFunctionData(&d);
    EXPECT_EQ(a.Get_TransFunction(0), &d);

    QStringList l;
    a.Debug_Output_Prototypes(l);
    EXPECT_EQ(l.mid(0, 5), (QStringList{" ", " ", "DataType: KdArray", "NameStr:  Kd array", "IDStr:    KD"}));
    EXPECT_EQ(l.count("DataType: KdSpeaker"), 2);
    EXPECT_TRUE(l.contains("Connection: -1--1"));
}

TEST(KP_Prototype_KdArray, CopyKeepsLevelsAndTheEqTable)
{
    TKPProtoSpeaker main(kpd_KdArraySpeaker, "KD84", "KD84", "KD84", slst_Orva1);
    TKPBallonData b("b.xhn");
    TKPDirData d("d.txt", nullptr);
    TKPDocument doc;
    TKPProtoKdArray a("KD", "Kd array", slst_Tesmar1);
    ProtoImage::FillBase(a, &doc);
    a.Add_ProtoKdItem(2, &main);
    a.Add_BallonData(&b);
    a.Add_TransFunctionData(&d);
    TZahlVector spl(9), adj(90);
    for (size_t i = 0; i < spl.size(); ++i) spl[i] = 110 + double(i);
    for (size_t i = 0; i < adj.size(); ++i) adj[i] = 0.5 + double(i);
    a.Set_SPL_OnAxis_1m(spl);
    a.Set_Adjustments(adj);
    const TKPProtoKdArray fresh("X", "Y", slst_Orva1);
    EXPECT_EQ(ProtoImage::SameLines(ProtoImage::Of(fresh), ProtoImage::Of(a)), QStringList{"Kind=8"});

    const std::unique_ptr<TKPPrototype> copy = a.MakeCopy();
    const auto* c = dynamic_cast<const TKPProtoKdArray*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ProtoImage::Of(*c), ProtoImage::Of(a));
    EXPECT_EQ(c->Get_Levels_Eq(1000, kdc_KD84_2KD84L), a.Get_Levels_Eq(1000, kdc_KD84_2KD84L));
    EXPECT_NE(c->Get_Item(0), a.Get_Item(0));
}

TEST(KP_Prototype_WxmArray, MembersByUnitSize)
{
    TKPProtoSpeaker w8(kpd_WxmArraySpeaker, "W8", "Wxm 8", "W8", slst_Orva1);
    TKPProtoSpeaker w16(kpd_WxmArraySpeaker, "W16", "Wxm 16", "W16", slst_Orva1);
    TKPProtoSpeaker other(kpd_KdArraySpeaker, "K16", "Kd", "K16", slst_Orva1);
    TKPProtoLynBumper bumper("B", "Bumper");
    bumper.FDim = {0.5, 0.1, 0.2};
    w8.FSpeakerTypeParam = 8;
    w16.FSpeakerTypeParam = 16;
    other.FSpeakerTypeParam = 16;
    TKPSetup s;
    w16.FSetups.Add(&s);
    TKPProtoWxmArray a("WX", "Wxm array", slst_Orva1);
    EXPECT_EQ(a.Get_ProtoTypeItem_Speaker(), nullptr);
    EXPECT_EQ(a.Get_Width(), 0);
    a.Add_ProtoKdItem(1, &bumper);
    a.Add_ProtoKdItem(2, &other);
    a.Add_ProtoKdItem(3, &w8);
    a.Add_ProtoKdItem(4, &w16);
    EXPECT_EQ(a.Get_ProtoTypeItem_Speaker()->FID, 1); // the first item of any kind
    EXPECT_DOUBLE_EQ(a.Get_Width(), 0.5);
    EXPECT_DOUBLE_EQ(a.Get_Depth(), 0.2);
    EXPECT_EQ(a.Get_ProtoType_Speaker(16), &w16);
    EXPECT_EQ(a.Get_ProtoType_Speaker(12), nullptr);
    EXPECT_EQ(a.Get_ProtoTypeItem_Speaker("w8")->FID, 3);
    EXPECT_EQ(a.Get_ProtoTypeItem_Speaker("K16"), nullptr); // not of this series
    EXPECT_EQ(a.Get_Setups(16), &w16.FSetups);
    EXPECT_EQ(a.Get_Setups(24), nullptr);

    TKPBallonData b("b.xhn");
    a.Add_BallonData(&b);
    EXPECT_EQ(a.Get_Ballon(5), &b);
    EXPECT_EQ(a.Get_TransFunction(0), nullptr);

    TKPDocument doc;
    ProtoImage::FillBase(a, &doc);
    const TKPProtoWxmArray fresh("X", "Y", slst_Tesmar2);
    EXPECT_EQ(ProtoImage::SameLines(ProtoImage::Of(fresh), ProtoImage::Of(a)), QStringList{"Kind=10"});
    const std::unique_ptr<TKPPrototype> copy = a.MakeCopy();
    const auto* c = dynamic_cast<const TKPProtoWxmArray*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ProtoImage::Of(*c), ProtoImage::Of(a));
}
