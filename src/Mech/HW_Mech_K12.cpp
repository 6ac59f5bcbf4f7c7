/*
 * Supplies the K12 constants and the status map to the shared K-family rigging calculation, which
 * does all the computing. The constructor picks the K12 configuration, bumper and extension out of
 * the common settings and passes them on with the data object, which the base then owns. The base
 * reads the paired tables by extension first and bumper second, so the order of rows and columns
 * is part of the contract.
 */
#include "HW_Mech_K12.h"

#include <memory>

// Position n holds the shared status for enumerator n of the family enumeration, so entries must
// not be reordered on one side only. For example, position 14, hwmsK12_FibumpBass2, stands for
// hwmsK_AngleError25.
const THWMechKStatusMap K12StatusMap = {
    hwmsK_OK,
    hwmsK_CalcError,
    hwmsK_OverLoadArray,
    hwmsK_SafetyFactorArray,
    hwmsK_FrontRigNotTensionNearly,
    hwmsK_RearRigNotTensionNearly,
    hwmsK_FrontRigNotTension,
    hwmsK_RearRigNotTension,
    hwmsK_Overload_Frp,
    hwmsK_Negative_Frp,
    hwmsK_Overload_S1,
    hwmsK_Overload_S2v,
    hwmsK_Overload_S2h,
    hwmsK_FibumpSubs,
    hwmsK_AngleError25,
    hwmsK_FibumpMain,
    hwmsK_LightBumperWithSubs,
    hwmsK_TouringNoExtBar,
    hwmsK_MaxQty,
    hwmsK_DeltaFibump};

namespace {
constexpr TLynKDebugNames K12DebugNames = {"FNK12", "FNXQ18", "K12", kpa_Main, "XQ18",
                                           "FDNK12", "DNK12", "FHNK12", "HNK12"};
} // namespace

TLynK12_MechData::TLynK12_MechData()
{
    HCab = 0.348, WCab = 0.7, DCab = 0.446, MCab = 34.0, Xgc_Cab = 0.114, Zgc_Cab = 0.174;
    HSub = 0.525, WSub = 0.7, DSub = 0.7, MSub = 55.0, Xgc_Sub = 0.241, Zgc_Sub = 0.257;
    Wb = {0.685, 0.666};
    Frpb_max = {20000, 20000};
    // rows: rear extension, no extension, front extension; touring, light
    Xb_max = {{{0.948, 0.85}, {0.64, 0.411}, {0.64, 0.411}}};
    Xb_min = {{{-0.072, -0.055}, {-0.093, -0.055}, {-0.402, -0.495}}};
    Zb_max = {{{-0.173, -0.178}, {-0.127, -0.093}, {-0.173, -0.178}}};
    Mb = {{{31.8, 20.2}, {21.2, 10.5}, {31.8, 20.2}}};
    Xb_rp1 = {{{0.923, 0.81}, {0.615, 0.329}, {0.573, 0.0}}};
    Zb_rp1 = {{{-0.148, -0.153}, {-0.106, -0.053}, {-0.148, -0.153}}};
    Xb_rp2 = {{{-0.027, 0.356}, {-0.069, 0.026}, {-0.377, -0.455}}};
    Zb_rp2 = {{{-0.148, -0.153}, {-0.106, -0.053}, {-0.148, -0.153}}};
    Xgc_b = {{{0.32, 0.28}, {0.258, 0.187}, {0.216, 0.085}}};
    Zgc_b = {{{-0.075, -0.078}, {-0.044, -0.046}, {-0.072, -0.078}}};
    S2h_Cabmax = 3000, S2v_Cabmax = 12800, S1_Cabmax = 42000;
    S2h_Submax = 2000, S2v_Submax = 20000, S1_Submax = 20000;
    DimMbsequ = {0.071, 0.698};
    // The main cabinet directly under a bumper divides its moment by LeverFirst, the others by
    // LeverOther: a moment of 1000 gives a link force of about 2817 with 0.355 and 3279 with
    // 0.305.
    LeverFirst = 0.355, LeverOther = 0.305;

    HoleRows[0][0] = KEvenHoleRow(-0.027, 0.05, 20, 3, -0.148, "ABCDEFGHIJKLMNOPQRST", "#A  #T");
    HoleRows[1][0] = KHoleRow({-0.0695, -0.0335, 0.0026, 0.0387, 0.0747, 0.1108, 0.1468, 0.1829, 0.2189, 0.255,
                               0.291, 0.3271, 0.3631, 0.3992, 0.4352, 0.4713, 0.5073, 0.5434, 0.5795, 0.6155},
                              -0.1065, "                    ", "#A  #T");
    HoleRows[2][0] = KEvenHoleRow(-0.377, 0.05, 20, 3, -0.148, "TSRQPONMLKJIHGFEDCBA", "#A  #T");
    HoleRows[0][1] = KEvenHoleRow(0.3556, 0.0505, 10, 4, -0.1527, "HIJKLMNOPQ", "#H  #Q");
    HoleRows[1][1] = KHoleRow({0.0263, 0.0768, 0.1273, 0.1778, 0.2283, 0.2788, 0.3293}, -0.0527, "ABCDEFG",
                              "#A  #G", "GFEDCBA");
    // The last hole lands on -0.4545 + 9 * 0.0505 = 0, the front-extension Xb_rp1 of the light
    // bumper; here the rounding in KEvenHoleRow matters, as the sum may miss zero by a tiny
    // amount.
    HoleRows[2][1] = KEvenHoleRow(-0.4545, 0.0505, 10, 4, -0.1527, "QPONMLKJIH", "#H  #Q");
}

// Passing false for the sub bumper element makes the base merge the bumper between subs and mains
// into the lowest sub.
THWMechCalc_K12::THWMechCalc_K12(const TLynClassicMechRec& aSettings, int32_t aNMain, int32_t aNDown,
                                 int32_t aNXQ18, TKPUserRadDirTypes aRadDir, double aZ_bump,
                                 const TLynRigAngleArr& aRigAngles, const TLynArraySpeakerTypeArr& aSpeakerTypes)
    : THWMechCalc_KFamily(QStringLiteral("LynK12"), std::make_unique<TLynK12_MechData>(), K12StatusMap, aSettings,
                          aSettings.LynK12ConfigType, aSettings.LynK12BumperType, aSettings.LynK12ExtType,
                          IsLynK12_OneRigPoint(aSettings), aNMain, aNDown, aNXQ18, aRadDir, aZ_bump, aRigAngles,
                          aSpeakerTypes, false, K12DebugNames)
{
}

THWMechCalc_K12::~THWMechCalc_K12() = default;
