#include "HW_Mech_Utils.h"

#include <gtest/gtest.h>

TEST(HW_Mech_Utils, ClassicRecordDefaults)
{
    TLynClassicMechRec r;
    r.SupportType = hms_LynK12;
    r.LynR12ConfigType = hw12c_FixedRigid_ST;
    r.LynEBridleLength = 0.5;
    r.LastPicLoaded = 7;
    InitLynClassicMechRec(r);
    EXPECT_EQ(r.WindSpeedType, hwws_72);
    EXPECT_EQ(r.WindType, hww_None);
    EXPECT_EQ(r.LastPicLoaded, -1);
    EXPECT_EQ(r.SecType, hws_Not);
    EXPECT_EQ(r.SupportType, hms_None);
    EXPECT_EQ(r.LynRConfigType, hwlr_ClusterOnly);
    EXPECT_EQ(r.LynUConfigType, hwlu_Tolving20RearCom);
    EXPECT_EQ(r.LynR12ConfigType, hw12c_Rig2);
    EXPECT_EQ(r.LynEBumperTopType, hwbt_Motor1Ext1);
    EXPECT_EQ(r.LynEBridleLength, 1.0);
    EXPECT_EQ(r.LynRNumQB12, 0);
    EXPECT_EQ(r.LynK6ConfigType, hwK6_Rig2);
    EXPECT_EQ(r.LynK6ExtType, hwK6_NoExt);
    EXPECT_EQ(r.LynK10ConfigType, hwK10_Rig2);
    EXPECT_EQ(r.LynK10ExtType, hwK10_ExtRear);
    EXPECT_EQ(r.LynK12ConfigType, hwK12_Rig2);
    EXPECT_EQ(r.LynK12ExtType, hwK12_ExtRear);
}

TEST(HW_Mech_Utils, EnumerationsAreFourBytesInStreamOrder)
{
    static_assert(sizeof(THWMechSupportTypes) == 4);
    EXPECT_EQ(static_cast<int>(hms_LynR12), 4);
    EXPECT_EQ(static_cast<int>(hms_LynK12), 7);
    EXPECT_EQ(static_cast<int>(hw12c_FixedRigid_ST), 4);
}
