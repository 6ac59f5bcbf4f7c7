#pragma once

// The rigging calculator of the K12 family: K12 main cabinets, optionally
// topped by XQ18 subs that hang from a bumper between the lowest sub and
// the first K12, under the touring or the light bumper, with or without an
// extension bar, hung from one or two rigging points.
//
// A calculator is made for one filling of the mechanics page, calculated
// once, judged once, read and freed.

#include "HW_Mech_KBase.h"
#include "HW_Mech_Utils.h"
#include "HW_Utils.h"
#include "W_Set.h"

#include <QString>

#include <cstdint>

/// The judgement of a K12 calculation; bit n of the status set is enumerator n.
enum THWMechK12StatusTypes : uint32_t {
    hwmsK12_OK,
    hwmsK12_CalcError,
    hwmsK12_OverLoadArray,
    hwmsK12_SafetyFactorArray,
    hwmsK12_FrontRigNotTensionNearly,   // warning
    hwmsK12_RearRigNotTensionNearly,    // warning
    hwmsK12_FrontRigNotTension,
    hwmsK12_RearRigNotTension,
    hwmsK12_Overload_Frp,
    hwmsK12_Negative_Frp,
    hwmsK12_Overload_S1,
    hwmsK12_Overload_S2v,
    hwmsK12_Overload_S2h,
    hwmsK12_FibumpBass,
    hwmsK12_FibumpBass2,
    hwmsK12_FibumpMain,
    hwmsK12_LightBumWithBass,
    hwmsK12_TouringNoExtBar,
    hwmsK12_MaxQty,
    hwmsK12_DeltaFibump
};
using THWMechK12StatusSet = TSmallSet64<THWMechK12StatusTypes>;
/// The shared member of each K12 member (also the K10 family's order).
extern const THWMechKStatusMap K12StatusMap;

/// The constants of the K12 family.
class TLynK12_MechData : public TLynK_MechData
{
public:
    TLynK12_MechData();
};

class THWMechCalc_K12 : public THWMechCalc_KFamily<THWMechK12StatusTypes, THWLynK12ConfigTypes,
                                                    THWLynK12BumperTypes, THWLynK12ExtTypes>
{
public:
    /// The settings; the numbers of main, down and sub (XQ18) cabinets; the
    /// side the array radiates to; the height of the bumper's reference
    /// point (m); the rig angles in degrees (entry 0 the bumper angle); the
    /// kind of each cabinet from the top.
    THWMechCalc_K12(const TLynClassicMechRec& aSettings, int32_t aNMain, int32_t aNDown, int32_t aNXQ18,
                    TKPUserRadDirTypes aRadDir, double aZ_bump, const TLynRigAngleArr& aRigAngles,
                    const TLynArraySpeakerTypeArr& aSpeakerTypes);
    ~THWMechCalc_K12() override;
};
