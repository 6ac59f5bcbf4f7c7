#pragma once

// The rigging calculator of the K6 family: K6B main and K620 down cabinets,
// optionally topped by XQ12 subs. It follows the K12 calculation with three
// differences: the sub bumper of a mixed array is an element of its own
// below the subs, the links use a smaller lever model without splay, and
// subs have their own rules.

#include "HW_Mech_KBase.h"
#include "HW_Mech_Utils.h"
#include "HW_Utils.h"
#include "W_Set.h"

#include <cstdint>

/// The judgement of a K6 calculation; bit n of the status set is enumerator n.
enum THWMechK6StatusTypes : uint32_t {
    hwmsK6_OK,
    hwmsK6_CalcError,
    hwmsK6_OverLoadArray,
    hwmsK6_SafetyFactorArray,
    hwmsK6_FrontRigNotTensionNearly,   // warning
    hwmsK6_RearRigNotTensionNearly,    // warning
    hwmsK6_FrontRigNotTension,
    hwmsK6_RearRigNotTension,
    hwmsK6_Overload_Frp,
    hwmsK6_Negative_Frp,
    hwmsK6_Overload_S1,
    hwmsK6_Overload_S2v,
    hwmsK6_Overload_S2h,
    hwmsK6_FibumpMain,
    hwmsK6_FibumpMain1Rig,
    hwmsK6_XQ12_ExtBarNotAllowed,
    hwmsK6_XQ12_Fibump,
    hwmsK6_XQ12_LightBumperNotAllowed,
    hwmsK6_MaxQty,
    hwmsK6_DeltaFibump
};
using THWMechK6StatusSet = TSmallSet64<THWMechK6StatusTypes>;
/// The shared member of each K6 member.
extern const THWMechKStatusMap K6StatusMap;

/// The constants of the K6 family.
class TLynK6_MechData : public TLynK_MechData
{
public:
    TLynK6_MechData();
};

class THWMechCalc_K6 : public THWMechCalc_KFamily<THWMechK6StatusTypes, THWLynK6ConfigTypes, THWLynK6BumperTypes,
                                                   THWLynK6ExtTypes>
{
public:
    /// The settings; the numbers of main (K6B), down (K620) and sub (XQ12)
    /// cabinets; the height of the bumper's reference point (m); the rig
    /// angles in degrees (entry 0 the bumper angle); the kind of each
    /// cabinet from the top.
    THWMechCalc_K6(const TLynClassicMechRec& aSettings, int32_t aNMain, int32_t aNDown, int32_t aNXQ12,
                   double aZ_bump, const TLynRigAngleArr& aRigAngles, const TLynArraySpeakerTypeArr& aSpeakerTypes);
    ~THWMechCalc_K6() override;

protected:
    void Calc_LinkRows(double q, const TLynRigAngleArr& A, const TLynRigAngleArr& B,
                       const TLynRigAngleArr& C) override;
};
