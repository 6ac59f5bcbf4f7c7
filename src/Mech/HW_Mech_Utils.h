#pragma once

// Vocabulary of the rigging mechanics: how a flown array of the classic
// families is rigged (the calculator family and the configuration choices of
// each family) and the mechanical settings record that every classic
// line-array system keeps, with its defaults. Plain values without state.

#include "HW_Utils.h"

#include <cstdint>

// ================================================================ enumerations
// Stored as 4-byte values in the project stream: keep the order.

/// The calculator family of a classic system; hms_None: no mechanics.
enum THWMechSupportTypes : uint32_t {
    hms_None, hms_LynR, hms_LynE, hms_LynU, hms_LynR12, hms_LynK6, hms_LynK10, hms_LynK12
};
enum THWLynRConfigTypes : uint32_t {
    hwlr_ClusterOnly, hwlr_ClusterOnly_ExRear, hwlr_ClusterOnly_ExFront, hwlr_ClusterPlusQB
};
enum THWLynUConfigTypes : uint32_t {
    hwlu_BumperOnlyTen, hwlu_Tolving05Ten, hwlu_Tolving20RearCom, hwlu_Tolving05LeveCom
};
enum THWLynR12ConfigTypes : uint32_t {
    hw12c_Rig2, hw12c_Rig1, hw12c_FixedRigid, hw12c_FixedCable, hw12c_FixedRigid_ST
};
/// The bumper-to-top angle step of the R12 family; the ordinal is the number of degrees.
enum THWLynR12AngleTypes : uint32_t { hw12a_0, hw12a_1, hw12a_2, hw12a_3, hw12a_4, hw12a_5 };
enum THWLynR12AngleDirTypes : uint32_t { hw12a_positive, hw12a_negative };
enum THWLynELeverTypes : uint32_t { hwlh_750, hwlh_1500 };
enum THWLynEBumperTopTypes : uint32_t {
    hwbt_Motor1Ext1, hwbt_Motor2Ext1, hwbt_Motor2Ext2, hwbt_Motor1Ext1F, hwbt_Motor2Ext1F, hwbt_Motor2Ext2F
};
enum THWLynEBumperBottomTypes : uint32_t { hwbb_Bumper, hwbb_BumperExt3 };
enum THWLynK6ConfigTypes : uint32_t { hwK6_Rig1, hwK6_Rig2 };
enum THWLynK6BumperTypes : uint32_t { hwK6_TouringBumper, hwK6_LightBumper };
enum THWLynK6ExtTypes : uint32_t { hwK6_ExtRear, hwK6_NoExt, hwK6_ExtFront };
enum THWLynK10ConfigTypes : uint32_t { hwK10_Rig1, hwK10_Rig2 };
enum THWLynK10BumperTypes : uint32_t { hwK10_TouringBumper, hwK10_LightBumper };
enum THWLynK10ExtTypes : uint32_t { hwK10_ExtRear, hwK10_NoExt, hwK10_ExtFront };
enum THWLynK12ConfigTypes : uint32_t { hwK12_Rig1, hwK12_Rig2 };
enum THWLynK12BumperTypes : uint32_t { hwK12_TouringBumper, hwK12_LightBumper };
enum THWLynK12ExtTypes : uint32_t { hwK12_ExtRear, hwK12_NoExt, hwK12_ExtFront };

// ================================================================ records

/// The mechanical settings of a classic line-array system. The system owns
/// it and streams it; calculators receive a copy.
struct TLynClassicMechRec
{
    THWWindSpeedTypes WindSpeedType = hwws_72;
    THWWindTypes WindType = hww_None;
    int32_t LastPicLoaded = -1;   ///< picture code of the configuration picture shown; -1 = none
    THWSecTypes SecType = hws_Not;
    THWMechSupportTypes SupportType = hms_None;
    THWLynRConfigTypes LynRConfigType = hwlr_ClusterOnly;
    THWLynUConfigTypes LynUConfigType = hwlu_Tolving20RearCom;
    THWLynR12ConfigTypes LynR12ConfigType = hw12c_Rig2;
    THWLynELeverTypes LynELeverType = hwlh_750;
    THWLynEBumperTopTypes LynEBumperTopType = hwbt_Motor1Ext1;
    THWLynEBumperBottomTypes LynEBumperBottomType = hwbb_Bumper;
    TLynEMixedArrTypes MixType = hwar_ArrayOnly;
    double LynEBridleLength = 1.0;   ///< metres
    THWLynR12AngleTypes LynR12FiBump2Top = hw12a_0;
    THWLynR12AngleDirTypes LynR12FiBump2TopDir = hw12a_positive;
    int32_t LynRNumQB12 = 0;
    THWLynK6ConfigTypes LynK6ConfigType = hwK6_Rig2;
    THWLynK6BumperTypes LynK6BumperType = hwK6_TouringBumper;
    THWLynK6ExtTypes LynK6ExtType = hwK6_NoExt;
    THWLynK10ConfigTypes LynK10ConfigType = hwK10_Rig2;
    THWLynK10BumperTypes LynK10BumperType = hwK10_TouringBumper;
    THWLynK10ExtTypes LynK10ExtType = hwK10_ExtRear;
    THWLynK12ConfigTypes LynK12ConfigType = hwK12_Rig2;
    THWLynK12BumperTypes LynK12BumperType = hwK12_TouringBumper;
    THWLynK12ExtTypes LynK12ExtType = hwK12_ExtRear;

    bool operator==(const TLynClassicMechRec&) const = default;
};

/// A height and a depth of a rigging part.
struct THWHDRec
{
    double H = 0, D = 0;
};

/// Every field to its first enumerator or zero, then the defaults: no
/// picture (-1), U config hwlu_Tolving20RearCom, bridle 1 m, and the
/// two-point rigging and K6 bumper-only defaults of the K families.
void InitLynClassicMechRec(TLynClassicMechRec& aRec);
