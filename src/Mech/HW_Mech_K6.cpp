/*
 * Supplies the K6 constants and status order to the shared rigging calculation and replaces its
 * link step. The base builds the elements, angles and section forces, then calls Calc_LinkRows
 * here, which turns the forces at the top of each element into link loads and returns them through
 * Take_Row. In a mixed array the bumper below the subs is an element of its own, so it yields its
 * own row in that loop.
 */
#include "HW_Mech_K6.h"

#include <cmath>
#include <memory>

// This order differs from the K12 map from position 13 on, where K6 has hwmsK_FibumpMain and K12
// has hwmsK_FibumpSubs, so the two maps cannot be exchanged.
const THWMechKStatusMap K6StatusMap = {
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
    hwmsK_FibumpMain,
    hwmsK_AngleError25,
    hwmsK_ExtBarWithSubs,
    hwmsK_FibumpSubs,
    hwmsK_LightBumperWithSubs,
    hwmsK_MaxQty,
    hwmsK_DeltaFibump};

namespace {
constexpr TLynKDebugNames K6DebugNames = {"FNK6", "FNXQ12", "K620", kpa_Down, "XQ12", "FDNK6", "DNK6", "FHNK6", "HNK6"};

/// A touring row with an extension: seven holes, the other seven at the bumper's reference point.
TLynKHoleRow K6TouringExtRow(double x0, const char* aLetters, const char* aPairLabel)
{
    // Starting at 0.429 the real holes run to 0.429 + 6 * 0.032 = 0.621. The seven points added
    // after them bring the row to fourteen entries, matching the fourteen letters by index.
    TLynKHoleRow row = KEvenHoleRow(x0, 0.032, 7, 3, -0.0985, aLetters, aPairLabel);
    for (int32_t k = 0; k < 7; ++k) row.Holes.push_back({0, 0});
    return row;
}
} // namespace

TLynK6_MechData::TLynK6_MechData()
{
    HCab = 0.193, WCab = 0.374, DCab = 0.282, MCab = 9.7, Xgc_Cab = 0.067, Zgc_Cab = 0.0965;
    HSub = 0.4, WSub = 0.392, DSub = 0.7, MSub = 23.0, Xgc_Sub = 0.184, Zgc_Sub = 0.214;
    Wb = {0.375, 0.373};
    Frpb_max = {8800, 5600};
    // rows: rear extension, no extension, front extension; touring, light
    Xb_max = {{{0.637, 0.626}, {0.476, 0.269}, {0.476, 0.269}}};
    Xb_min = {{{-0.038, -0.033}, {-0.038, -0.033}, {-0.195, -0.431}}};
    Zb_max = {{{-0.1145, -0.124}, {-0.083, -0.062}, {-0.1145, -0.124}}};
    Mb = {{{11.0, 4.5}, {9.0, 2.25}, {11.0, 4.5}}};
    Xb_rp1 = {{{0.621, 0.603}, {0.429, 0.193}, {0.429, 0.193}}};
    Zb_rp1 = {{{-0.099, -0.099}, {-0.045, -0.04}, {-0.045, -0.04}}};
    Xb_rp2 = {{{0.013, 0.0014}, {0.013, 0.0014}, {-0.179, -0.409}}};
    Zb_rp2 = {{{-0.045, -0.04}, {-0.045, -0.04}, {-0.099, -0.099}}};
    Xgc_b = {{{0.241, 0.162}, {0.211, 0.066}, {0.184, 0.0}}};
    Zgc_b = {{{-0.033, -0.056}, {-0.025, -0.022}, {-0.033, -0.072}}};
    S2h_Cabmax = 2000, S2v_Cabmax = 4000, S1_Cabmax = 10000;
    S2h_Submax = 2000, S2v_Submax = 6000, S1_Submax = 6000;
    DimMbsequ = {0.097, 0.489};

    HoleRows[0][0] = K6TouringExtRow(0.429, "OPQRSTUUUUUUUU", "#A  #U");
    HoleRows[1][0] = KEvenHoleRow(0.013, 0.032, 14, 3, -0.045, "ABCDEFGHIJKLMN", "#A  #N");
    HoleRows[2][0] = K6TouringExtRow(-0.179, "UTSRQPOOOOOOOO", "#U  #N");
    HoleRows[0][1] =
        KHoleRow({0.196, 0.247, 0.298, 0.349, 0.399, 0.45, 0.501, 0.552, 0.603}, -0.099, "123456789", "#A  #9");
    HoleRows[1][1] = KHoleRow({0.0014, 0.049, 0.097, 0.145, 0.193}, -0.04, "ABCDE", "#A  #E");
    HoleRows[2][1] = KHoleRow({-0.4086, -0.3577, -0.3068, -0.256, -0.2051, -0.1542, -0.1033, -0.0524, -0.0016}, -0.099,
                              "987654321", "#E  #9");
}

// There is no radiating side to choose, so kpprd_Left is fixed and hole labels come from the
// normal letters. The true near the end requests the separate sub bumper element.
THWMechCalc_K6::THWMechCalc_K6(const TLynClassicMechRec& aSettings, int32_t aNMain, int32_t aNDown, int32_t aNXQ12,
                               double aZ_bump, const TLynRigAngleArr& aRigAngles,
                               const TLynArraySpeakerTypeArr& aSpeakerTypes)
    : THWMechCalc_KFamily(QStringLiteral("LynK6"), std::make_unique<TLynK6_MechData>(), K6StatusMap, aSettings,
                          aSettings.LynK6ConfigType, aSettings.LynK6BumperType, aSettings.LynK6ExtType,
                          IsLynK6_OneRigPoint(aSettings), aNMain, aNDown, aNXQ12, kpprd_Left, aZ_bump, aRigAngles,
                          aSpeakerTypes, true, K6DebugNames)
{
}

THWMechCalc_K6::~THWMechCalc_K6() = default;

void THWMechCalc_K6::Calc_LinkRows(double /*q*/, const TLynRigAngleArr& A, const TLynRigAngleArr& B,
                                   const TLynRigAngleArr& C)
{
    // A, B and C are the horizontal force, vertical force and moment at the top of element i;
    // turning A and B by the element's angle gives N along the cabinet and T across it.
    for (int32_t i = 0; i < FNtot; ++i) {
        const size_t k = size_t(i);
        const double s = std::sin(FPsi[k]), c = std::cos(FPsi[k]);
        const double N = B[k] * c + A[k] * s, T = -B[k] * s + A[k] * c;
        if (ElemKind(i) == ke_Cab) {
            // one lever for every K6 cabinet, no splay term
            const double S1 = C[k] / 0.213;
            // S1 takes the whole moment and the remaining N is shared by two: C = 21.3 and N = 300
            // give S1 = 100 and S2v = 100.
            Take_Row(S1, (N - S1) / 2, T / 2, false);
        } else {
            // Subs and the sub bumper first take off the moment of N at 0.139: N = 1000 and C =
            // 171 give S1 = 32 / 0.32 = 100 and S2v = 400.
            const double S1 = (C[k] - 0.139 * N) / 0.32;
            Take_Row(S1, N / 2 - S1, T / 4, true);
        }
    }
}
