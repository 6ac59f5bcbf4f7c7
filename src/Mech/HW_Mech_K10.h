#pragma once

// The rigging calculator of the K10 family: the calculation of the K12
// family with the K10 cabinets, XQ15 subs, bumpers and holes.

#include "HW_Mech_KBase.h"
#include "HW_Mech_Utils.h"
#include "HW_Utils.h"
#include "W_Set.h"

#include <cstdint>

/// The judgement of a K10 calculation, in the order and with the meaning of the K12 members.
enum THWMechK10StatusTypes : uint32_t {
    hwmsK10_OK,
    hwmsK10_CalcError,
    hwmsK10_OverLoadArray,
    hwmsK10_SafetyFactorArray,
    hwmsK10_FrontRigNotTensionNearly,   // warning
    hwmsK10_RearRigNotTensionNearly,    // warning
    hwmsK10_FrontRigNotTension,
    hwmsK10_RearRigNotTension,
    hwmsK10_Overload_Frp,
    hwmsK10_Negative_Frp,
    hwmsK10_Overload_S1,
    hwmsK10_Overload_S2v,
    hwmsK10_Overload_S2h,
    hwmsK10_FibumpBass,
    hwmsK10_FibumpBass2,
    hwmsK10_FibumpMain,
    hwmsK10_LightBumWithBass,
    hwmsK10_TouringNoExtBar,
    hwmsK10_MaxQty,
    hwmsK10_DeltaFibump
};
using THWMechK10StatusSet = TSmallSet64<THWMechK10StatusTypes>;

/// The constants of the K10 family.
class TLynK10_MechData : public TLynK_MechData
{
public:
    TLynK10_MechData();
};

class THWMechCalc_K10 : public THWMechCalc_KFamily<THWMechK10StatusTypes, THWLynK10ConfigTypes,
                                                    THWLynK10BumperTypes, THWLynK10ExtTypes>
{
public:
    /// As the K12 calculator, the subs being XQ15.
    THWMechCalc_K10(const TLynClassicMechRec& aSettings, int32_t aNMain, int32_t aNDown, int32_t aNXQ15,
                    TKPUserRadDirTypes aRadDir, double aZ_bump, const TLynRigAngleArr& aRigAngles,
                    const TLynArraySpeakerTypeArr& aSpeakerTypes);
    ~THWMechCalc_K10() override;
};
