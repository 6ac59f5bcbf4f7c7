/*
 * Supplies the K10 numbers to the shared K-family rigging calculation and adds no calculation step
 * of its own. The data object fills the dimension, mass, load and hole tables, and the
 * calculator's constructor hands it to the base together with the settings fields of this family.
 * Tables with two indexes are read as [extension][bumper]. The judgement goes through
 * K12StatusMap, so the K10 enumeration must keep the order of the K12 one.
 */
#include "HW_Mech_K10.h"

#include "HW_Mech_K12.h"

#include <memory>

namespace {
constexpr TLynKDebugNames K10DebugNames = {"FNK10", "FNXQ15", "K10", kpa_Main, "XQ15",
                                           "FDNK10", "DNK10", "FHNK10", "HNK10"};
} // namespace

TLynK10_MechData::TLynK10_MechData()
{
    HCab = 0.288, WCab = 0.47, DCab = 0.406, MCab = 21.0, Xgc_Cab = 0.088, Zgc_Cab = 0.144;
    HSub = 0.433, WSub = 0.47, DSub = 0.702, MSub = 37.8, Xgc_Sub = 0.2415, Zgc_Sub = 0.2245;
    Wb = {0.516, 0.4988};
    Frpb_max = {14000, 12000};
    // rows: rear extension, no extension, front extension; touring, light
    Xb_max = {{{0.798, 0.7542}, {0.6217, 0.3645}, {0.6217, 0.3645}}};
    Xb_min = {{{-0.0757, -0.0645}, {-0.0757, -0.0645}, {-0.252, -0.4542}}};
    Zb_max = {{{-0.1546, -0.14906}, {-0.1335, -0.0896}, {-0.1546, -0.14906}}};
    Mb = {{{27.0, 14.4}, {20.0, 7.8}, {27.0, 14.4}}};
    // Apart from the touring bumper without extension, the two-point positions are the end holes
    // of the matching hole row, so change both together: rear extension with touring bumper gives
    // -0.027 + 16 * 0.05 = 0.773.
    Xb_rp1 = {{{0.773, 0.7296}, {0.59152, 0.2976}, {0.573, 0.0024}}};
    Zb_rp1 = {{{-0.1296, -0.12446}, {-0.1094, -0.04946}, {-0.1296, -0.12446}}};
    Xb_rp2 = {{{-0.027, 0.2976}, {-0.04552, 0.0024}, {-0.227, -0.4296}}};
    Zb_rp2 = {{{-0.1296, -0.12446}, {-0.1094, -0.04946}, {-0.1296, -0.12446}}};
    Xgc_b = {{{0.276407, 0.230521}, {0.251, 0.1378}, {0.237, 0.056446}}};
    Zgc_b = {{{-0.073333, -0.067425}, {-0.043, -0.0413}, {-0.073333, -0.067425}}};
    S2h_Cabmax = 2000, S2v_Cabmax = 8000, S1_Cabmax = 24000;
    S2h_Submax = 2000, S2v_Submax = 8000, S1_Submax = 8000;
    DimMbsequ = {0.105, 0.697};
    LeverFirst = 0.315, LeverOther = 0.275;

    HoleRows[0][0] = KEvenHoleRow(-0.027, 0.05, 17, 3, -0.1296, "ABCDEFGHIJKLMNOPQ", "#A  #Q");
    // Seventeen coincident points with blank letters keep the hole search and the label lookup
    // valid; CheckRules reports one rigging point in this combination as hwmsK_TouringNoExtBar.
    HoleRows[1][0] = KEvenHoleRow(0, 0, 17, 3, 0, "                 ", "#A  #Q");
    HoleRows[2][0] = KEvenHoleRow(-0.227, 0.05, 17, 3, -0.1296, "QPONMLKJIHGFEDCBA", "#A  #Q");
    HoleRows[0][1] = KEvenHoleRow(0.2976, 0.048, 10, 4, -0.12446, "HIJKLMNOPQ", "#H  #Q");
    HoleRows[1][1] = KHoleRow({0.0024, 0.0516, 0.1008, 0.15, 0.1992, 0.2484, 0.2976}, -0.04946, "ABCDEFG", "#A  #G",
                              "GFEDCBA");
    HoleRows[2][1] = KEvenHoleRow(-0.4296, 0.048, 10, 4, -0.12446, "QPONMLKJIH", "#H  #Q");
}

// The false before the debug names makes the lowest sub and the bumper under it one element of a
// mixed array.
THWMechCalc_K10::THWMechCalc_K10(const TLynClassicMechRec& aSettings, int32_t aNMain, int32_t aNDown,
                                 int32_t aNXQ15, TKPUserRadDirTypes aRadDir, double aZ_bump,
                                 const TLynRigAngleArr& aRigAngles, const TLynArraySpeakerTypeArr& aSpeakerTypes)
    : THWMechCalc_KFamily(QStringLiteral("LynK10"), std::make_unique<TLynK10_MechData>(), K12StatusMap, aSettings,
                          aSettings.LynK10ConfigType, aSettings.LynK10BumperType, aSettings.LynK10ExtType,
                          IsLynK10_OneRigPoint(aSettings), aNMain, aNDown, aNXQ15, aRadDir, aZ_bump, aRigAngles,
                          aSpeakerTypes, false, K10DebugNames)
{
}

THWMechCalc_K10::~THWMechCalc_K10() = default;
