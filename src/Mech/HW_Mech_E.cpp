/*
 * Turns the settings of one cluster into forces and a verdict. The constructor translates them
 * into 0-or-1 selectors and radians and notes bad input in a flag, which Calc later raises as an
 * error. Calc then runs five steps in a fixed order, masses, geometry, centres of gravity, forces
 * and working loads, each reading fields that earlier steps left in the object. Check compares
 * those fields with the limits in TLynE_MechData and must follow Calc, because the traffic light
 * and the report writers read the Status it leaves behind.
 */
#include "HW_Mech_E.h"

#include "HW_Mech_Reports.h"
#include "HW_Mech_SystemQuery.h"
#include "KP_Common.h"
#include "Mech_ResStr.h"
#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

// aC4 is 0 or 1 and switches the share of the front extension on in each formula: Mb1 is 51 kg
// without it and 58.5 kg with it, and R2 moves from x = 0.109 to -0.141, ahead of the front hinge.
// The centres of gravity are mass moments divided by the mass, so Mb1 and Mb2 must be declared
// before them in the class; members are initialised in declaration order, whatever the order of
// this list.
TLynE_MechData::TLynE_MechData(int32_t aC4)
    : C4(aC4),
      Mb1(51 + 7.5 * aC4),
      Xb1_rp2(0.109 - 0.25 * aC4),
      Zb1_rp2(-0.107 - 0.106 * aC4),
      Xgc_b1((18.207 + 0.24 * aC4) / Mb1),
      Zgc_b1((-5.457 - 1.35 * aC4) / Mb1),
      Mb2(59 + 7.5 * aC4),
      Xb2_rp2(Xb1_rp2),
      Zb2_rp2(Zb1_rp2),
      Xgc_b2((25.783 + 0.24 * aC4) / Mb2),
      Zgc_b2((0.24 * aC4 - 6.313) / Mb2)
{
}

// ================================================================ construction

THWMechCalc_E::THWMechCalc_E(const TLynClassicMechRec& aSettings, int32_t aNE10, int32_t aNHW, double aZbump,
                             const TLynRigAngleArr& aRigAngles, const TLynArraySpeakerTypeArr& aArrayTypes)
{
    LynELeverType = aSettings.LynELeverType;
    SecType = aSettings.SecType;
    const THWLynEBumperTopTypes top = aSettings.LynEBumperTopType;
    switch (aSettings.MixType) {
    case hwar_ArrayOnly:
        IsOneRigPoint = top == hwbt_Motor1Ext1 || top == hwbt_Motor1Ext1F;
        // C1, C2 and C3 are used as factors of 0 or 1, so that C1 * short + (C2 + C3) * long picks
        // one constant without branching. Motor2Ext2, for example, gives 0, 1, 0. That works while
        // exactly one of them is 1; with all three at 0 the bumper would have no mass and no
        // dimensions, hence the sum check after the switch.
        C1 = top == hwbt_Motor1Ext1 || top == hwbt_Motor2Ext1 || top == hwbt_Motor1Ext1F || top == hwbt_Motor2Ext1F;
        C2 = top == hwbt_Motor2Ext2 || top == hwbt_Motor2Ext2F;
        // Securing from the bottom is implied by the single motor, so it replaces whatever the
        // settings say. The validity check below still looks at the value in the settings.
        if (IsOneRigPoint) SecType = hws_FromBottom;
        break;
    // Clusters with bass cabinets take the long top bumper whatever top type is set, and
    // IsOneRigPoint stays false, so they are calculated as hung from two motors.
    case hwar_MixedArrayBottom: C2 = 1; break;
    case hwar_MixedBassBottom:
    case hwar_BassOnly: C3 = 1; break;
    }
    if (C1 + C2 + C3 != 1) FInputError = true;   // an unknown mix or top bumper
    if (top > hwbt_Motor2Ext2F || aSettings.LynELeverType > hwlh_1500 ||
        !MechWindAndSecuringOK(aSettings.WindType, aSettings.WindSpeedType, aSettings.SecType))
        FInputError = true;
    // The front extension is independent of C1 to C3: it changes the masses and the position of R2
    // through TLynE_MechData but selects no other bumper.
    C4 = aSettings.SupportType == hms_LynE &&
         (top == hwbt_Motor1Ext1F || top == hwbt_Motor2Ext1F || top == hwbt_Motor2Ext2F);
    Lbr = aSettings.LynEBridleLength;
    NE10 = aNE10;
    NHW = aNHW;
    // Added in 64 bits, since two large 32-bit counts could overflow before the limit is tested.
    const int64_t all = int64_t(aNE10) + aNHW;
    if (aNE10 < 0 || aNHW < 0 || all > MechMaxCabinets) FInputError = true;
    // beyond the counts the product allows on one or two motors there is no
    // rigging to check; the E-Subs are its bass cabinets
    if (!MechUnitsAllowed(aSettings.Product, aNE10, 0, aNHW, 0, IsOneRigPoint ? kpmu_SingleMotor : kpmu_Standard))
        FInputError = true;
    // The constructor carries on after an input error, so NE goes through the clamp before it
    // bounds the loops and index checks of this class.
    NE = MechClampCount(all);
    ArrayTypes = aArrayTypes;
    if (!MechRigAnglesOK(aRigAngles, NE, aSettings.Product) || !MechKindsOK(aArrayTypes, NE)) FInputError = true;
    // Angles are kept in radians from here on and the getters convert back to degrees. Entries
    // from NE onwards stay 0, so without cabinets the bumper angle is 0 too.
    for (int32_t n = 0; n < NE; ++n) RigAngles[size_t(n)] = aRigAngles[size_t(n)] * MechDegToRad;
    Fibump = RigAngles[0];
    Fibump_sin = std::sin(Fibump);
    Fibump_cos = std::cos(Fibump);
    Zbump = aZbump;
    if (!MechBumperHeightOK(Zbump) || !std::isfinite(Lbr)) FInputError = true;
    // one motor hangs the cluster on a bridle of 0.5 to 1 m
    if (IsOneRigPoint && !IsLynEBridleLengthValid(Lbr)) FInputError = true;
    Wind = std::make_unique<THWMechCalc_WindForces>(aSettings.WindType, aSettings.WindSpeedType);
    D = std::make_unique<TLynE_MechData>(C4);
}

THWMechCalc_E::~THWMechCalc_E() = default;

// ================================================================ small functions

double THWMechCalc_E::CabHeight(int32_t n) const { return ArrayTypes.at(size_t(n)) == kpa_Bass ? D->HHW : D->HE10; }

double THWMechCalc_E::CabMass(int32_t n) const { return ArrayTypes.at(size_t(n)) == kpa_Bass ? D->MHW : D->ME10; }

double THWMechCalc_E::Get_RigAngle(int32_t n) const
{
    return n >= 0 && n < NE ? RigAngles[size_t(n)] * MechRadToDeg : 0.0;
}

// Reads the accumulated angle against the vertical, which exists only after Calc; before that the
// answer is 0.
double THWMechCalc_E::Get_TotalAngle(int32_t n) const
{
    return n >= 0 && n < NE ? Psi[size_t(n)] * MechRadToDeg : 0.0;
}

double THWMechCalc_E::Get_LowerCabAngle() const { return NE >= 1 ? Psi[size_t(NE - 1)] * MechRadToDeg : 0.0; }

double THWMechCalc_E::Get_Slv_Allowed() const
{
    switch (LynELeverType) {
    case hwlh_750: return D->Slv1_max;
    case hwlh_1500: return D->Slv2_max;
    }
    return 0;
}

// Checks against the size of the role array, not against NE, so it also answers for entries below
// the last cabinet.
bool THWMechCalc_E::IsBass(int32_t n) const
{
    return n >= 0 && n < LynArrayMaxCabinets && ArrayTypes[size_t(n)] == kpa_Bass;
}

QString THWMechCalc_E::Format_S_b1_AllowedMinMax_Safe() const
{
    return ForcePair(D->Safe(D->S_b1_min), D->Safe(D->S_b1_max));
}

QString THWMechCalc_E::Format_S_b2_AllowedMinMax_Safe() const
{
    return ForcePair(D->Safe(D->S_b2_min), D->Safe(D->S_b2_max));
}

QString THWMechCalc_E::Format_S_AllowedMinMax_Safe() const { return ForcePair(D->Safe(D->S_min), D->Safe(D->S_max)); }

QString THWMechCalc_E::Format_S1_MinMax() const { return ForcePair(S1_MinMax.min, S1_MinMax.max); }

QString THWMechCalc_E::Format_S2_MinMax() const { return ForcePair(S2_MinMax.min, S2_MinMax.max); }

// ================================================================ calculation

void THWMechCalc_E::ForEachResult(void (*aVisit)(double&))
{
    // Every floating-point field that Calc writes has to be listed here, because this walk is how
    // Calc reaches the values it must clean. A new result left out would escape that. Inputs such
    // as Zbump, Lbr and the rig angles are visited as well.
    for (TLynRigAngleArr* a : {&RigAngles, &Psi, &S1, &S2, &Xoffset, &Zoffset, &Xgc_rot, &Zgc_rot})
        for (double& x : *a) aVisit(x);
    for (double* x :
         {&Zbump, &Fibump, &Fibump_sin, &Fibump_cos, &PsiNE_sin, &PsiNE_cos, &S1_MinMax.min, &S1_MinMax.max,
          &S2_MinMax.min, &S2_MinMax.max, &MNE, &Mb, &Mbt, &Mlv, &Mcluster, &PNE, &Pcluster, &Wcluster, &DNE, &HNE,
          &Xbottom, &Zbottom, &Xrp2, &Zrp2, &Hrp2, &Xrp1, &Zrp1, &Hrp1, &Xbt_kc, &Zbt_kc, &Xgc_b, &Zgc_b, &Xgc_bt,
          &Zgc_bt, &Xgc_ch, &Zgc_ch, &Xgc_lv, &Zgc_lv, &Zlower, &Dcluster, &Hcluster, &CL2, &CL1, &Xkc1, &Zkc1, &Xkc2,
          &Zkc2, &Xgc_NE, &Zgc_NE, &Xgc_cluster, &Zgc_cluster, &Xgc2rp1, &Xgc2rp2, &Mcluster_rp2, &Mcluster_rp1, &Fc,
          &Frp1, &Frp2, &Fgv, &Fgh, &FcC, &FcA, &Lbr, &hAG, &gammaA, &gammaC, &alpha, &beta, &WL_S1, &WL_S2,
          &S2h_max, &Sbot, &WL_Frp1, &WL_Frp2, &WL_Slv, &WL_S1b, &WL_S2b, &WL_S2h, &WL_lynE, &WL_bot, &SF_lynE,
          &WL_br})
        aVisit(*x);
}

// The input flag is tested before the cabinet count, so bad input is an error even for an empty
// cluster. The return at NE == 0 protects the steps below, which index the last cabinet as NE - 1.
// The order of the calls matters: forces need the centre of gravity, which needs the offsets,
// which need the angles.
void THWMechCalc_E::Calc()
{
    Status_CalcError = MechRunCalculation(
        [this] {
            if (FInputError) RaiseMechInputError();
            if (NE == 0) return;
            MechChecked(Wind->FPressureFactor);
            Total_Weight();
            Dimensions_Clearance_without_wind();
            Cluster_Gravity_Center_Position();
            Internal_Forces();
            Loads_Safety();
        },
        [this](void (*aVisit)(double&)) { ForEachResult(aVisit); });
}

// The selectors pick the bumpers. Four E10 under the short top bumper without front extension,
// with the light bottom bumper and the 750 hoist, give 228 + 51 + 8.4 + 3 + 8 = 298.4 kg. PNE
// covers the cabinets alone, Pcluster everything.
void THWMechCalc_E::Total_Weight()
{
    const TLynE_MechData& d = *D;
    MNE = NE10 * d.ME10 + NHW * d.MHW;
    Mb = C1 * d.Mb1 + (C2 + C3) * d.Mb2;
    Mbt = (C1 + C2) * d.Mbt1 + C3 * d.Mbt2;
    Mlv = LynELeverType == hwlh_750 ? d.Mlv1 : (LynELeverType == hwlh_1500 ? d.Mlv2 : 0);
    Mcluster = MNE + Mb + Mbt + Mlv + d.Mch;
    PNE = WeightOfMass(MNE);
    Pcluster = WeightOfMass(Mcluster);
}

void THWMechCalc_E::Dimensions_Clearance_without_wind()
{
    const TLynE_MechData& d = *D;
    const int32_t C23 = C2 + C3;
    Wcluster = d.WE10;
    Psi[0] = Fibump;
    // Each rig angle is relative to the cabinet above and is subtracted, so Psi is the tilt
    // against the vertical. A bumper at 3 degrees followed by 2 and 4 gives 3, 1 and -3. A
    // positive Psi puts the lower hinge further to the front.
    for (int32_t n = 1; n < NE; ++n) Psi[size_t(n)] = Psi[size_t(n - 1)] - RigAngles[size_t(n)];
    const size_t last = size_t(NE - 1);
    PsiNE_sin = std::sin(Psi[last]);
    PsiNE_cos = std::cos(Psi[last]);
    // These sums run over the same terms as Xbottom and Zbottom further down, so both pairs must
    // change together if the stacking rule changes.
    DNE = HNE = 0;
    for (int32_t n = 0; n < NE; ++n) {
        DNE -= CabHeight(n) * std::sin(Psi[size_t(n)]);
        HNE += CabHeight(n) * std::cos(Psi[size_t(n)]);
    }

    // Points on the top bumper turn with the bumper angle about the origin; points on the bottom
    // bumper turn with the angle of the last cabinet.
    const THWGCRec r2 = RotateGC({d.Xb1_rp2, d.Zb1_rp2}, Fibump_cos, Fibump_sin);
    const THWGCRec r1 =
        RotateGC({C1 * d.Xb1_rp1 + C23 * d.Xb2_rp1, C1 * d.Zb1_rp1 + C23 * d.Zb2_rp1}, Fibump_cos, Fibump_sin);
    Xrp2 = r2.x;
    Zrp2 = r2.z;
    Xrp1 = r1.x;
    Zrp1 = r1.z;
    // z grows downwards, so a point above the hinge has a negative z and ends up higher: with
    // Zbump = 6 and Zrp2 = -0.107 the front point is at 6.107 m.
    Hrp2 = Zbump - Zrp2;
    Hrp1 = Zbump - Zrp1;

    // the stack: the point after cabinet n is entry n + 1 (entry 100 does not exist)
    TMinMaxRec xr{0, 0}, zr{0, 0};
    double x = 0, z = 0;
    Xoffset[0] = Zoffset[0] = 0;
    for (int32_t n = 0; n < NE; ++n) {
        x -= CabHeight(n) * std::sin(Psi[size_t(n)]);
        z += CabHeight(n) * std::cos(Psi[size_t(n)]);
        Xoffset.at(size_t(n + 1)) = x;
        Zoffset.at(size_t(n + 1)) = z;
        ExtendRange(x, xr);
        ExtendRange(z, zr);
    }
    Xbottom = x;
    Zbottom = z;

    const THWGCRec kc1 =
        RotateGC({C1 * d.Xb1_kc + C23 * d.Xb2_kc, C1 * d.Zb1_kc + C23 * d.Zb2_kc}, Fibump_cos, Fibump_sin);
    Xkc1 = kc1.x;
    Zkc1 = kc1.z;
    Xbt_kc = (C1 + C2) * d.Xbt1_kc + C3 * d.Xbt2_kc;
    Zbt_kc = (C1 + C2) * d.Zbt1_kc + C3 * d.Zbt2_kc;
    const THWGCRec kc2 = RotateGC({Xbt_kc, Zbt_kc}, PsiNE_cos, PsiNE_sin);
    // The bottom bumper's constants are measured from the upper hinge of the last cabinet, not
    // from its lower end, hence the offset of entry NE - 1.
    Xkc2 = Xoffset[last] + kc2.x;
    Zkc2 = Zoffset[last] + kc2.z;

    // The envelope spans the hinge line, both chain points and both rigging points, widened by
    // 0.07 m in depth and 0.15 m in height at each end. The clearances CL1 and CL2 therefore
    // include the margin.
    const double xmin = std::min({Xbottom, xr.min, Xkc1, Xkc2, Xrp1, Xrp2}) - 0.07;
    const double xmax = std::max({Xbottom, xr.max, Xkc1, Xkc2, Xrp1, Xrp2}) + 0.07;
    const double zmin = std::min({Zbottom, zr.min, Zkc1, Zkc2, Zrp1, Zrp2}) - 0.15;
    const double zmax = std::max({Zbottom, zr.max, Zkc1, Zkc2, Zrp1, Zrp2}) + 0.15;
    Zlower = Zbump - zmax;
    Dcluster = xmax - xmin;
    Hcluster = zmax - zmin;
    CL2 = Xrp2 - xmin;
    CL1 = xmax - Xrp1;
}

void THWMechCalc_E::Cluster_Gravity_Center_Position()
{
    const TLynE_MechData& d = *D;
    const int32_t C23 = C2 + C3;
    double sx = 0, sz = 0;
    for (int32_t n = 0; n < NE; ++n) {
        const size_t k = size_t(n);
        const bool sub = ArrayTypes[k] == kpa_Bass;
        const THWGCRec r = RotateGCAngle(sub ? THWGCRec{d.Xgc_HW, d.Zgc_HW} : THWGCRec{d.Xgc_E10, d.Zgc_E10}, Psi[k]);
        Xgc_rot[k] = r.x;
        Zgc_rot[k] = r.z;
        // Each cabinet's centre is first turned by its total angle and then moved to its upper
        // hinge; the mass-weighted sums are divided by MNE after the loop.
        sx += (r.x + Xoffset[k]) * CabMass(n);
        sz += (r.z + Zoffset[k]) * CabMass(n);
    }
    Xgc_NE = MechDiv(sx, MNE);
    Zgc_NE = MechDiv(sz, MNE);

    const THWGCRec b =
        RotateGC({C1 * d.Xgc_b1 + C23 * d.Xgc_b2, C1 * d.Zgc_b1 + C23 * d.Zgc_b2}, Fibump_cos, Fibump_sin);
    Xgc_b = b.x;
    Zgc_b = b.z;
    const size_t last = size_t(NE - 1);
    const THWGCRec bt = RotateGC({(C1 + C2) * d.Xgc_bt1 + C3 * d.Xgc_bt2, (C1 + C2) * d.Zgc_bt1 + C3 * d.Zgc_bt2},
                                 PsiNE_cos, PsiNE_sin);
    Xgc_bt = Xoffset[last] + bt.x;
    Zgc_bt = Zoffset[last] + bt.z;
    // The chain's mass is taken halfway between its two ends and the hoist's mass at the lower
    // chain point.
    Xgc_ch = 0.5 * (Xkc1 + Xkc2);
    Zgc_ch = 0.5 * (Zkc1 + Zkc2);
    Xgc_lv = Xkc2;
    Zgc_lv = Zkc2;

    const double m = MNE + Mb + Mbt + Mlv + d.Mch;
    Xgc_cluster = MechDiv(Xgc_NE * MNE + Xgc_b * Mb + Xgc_bt * Mbt + Xgc_lv * Mlv + Xgc_ch * d.Mch, m);
    Zgc_cluster = MechDiv(Zgc_NE * MNE + Zgc_b * Mb + Zgc_bt * Mbt + Zgc_lv * Mlv + Zgc_ch * d.Mch, m);
    Xgc2rp1 = Xrp1 - Xgc_cluster;
    Xgc2rp2 = Xgc_cluster - Xrp2;
    // Lever rule for gravity alone, without wind. With Xrp2 = 0.109, Xrp1 = 0.743, the centre at
    // 0.3 and 300 kg, the front carries 300 * 0.443 / 0.634 = 209.6 kg and the rear 90.4 kg. A
    // centre outside the two points makes the farther share negative, which Check uses to judge
    // rig tension.
    Mcluster_rp2 = MechDiv(Mcluster * (Xgc_cluster - Xrp1), Xrp2 - Xrp1);
    Mcluster_rp1 = MechDiv(Mcluster * (Xgc_cluster - Xrp2), Xrp1 - Xrp2);
}

// Works in two passes. The first walks the loads up the stack without the chain to find the moment
// at each hinge; the chain tension follows from these moments, or from the bridle with one motor.
// The second pass repeats the walk with the chain included and yields the link forces. The sign
// convention is F towards the front, V downwards and T positive when it pulls the rear link apart.
void THWMechCalc_E::Internal_Forces()
{
    const TLynE_MechData& d = *D;
    const double q = Wind->FPressureFactor * d.WE10;   // N per metre of stack height
    // The chain's angle from the vertical: its cosine gives the vertical part of the tension, its
    // sine the horizontal part.
    const double chi = ArcTan2Safe(Xkc2 - Xkc1, Zkc2 - Zkc1);
    const double cchi = std::cos(chi), schi = std::sin(chi);
    const int32_t L = NE - 1;
    TLynRigAngleArr W{}, G{}, V{}, F{}, T{};

    // the loads of the whole cluster: its weight and the wind on every cabinet
    THWMechBody body;
    body.AddWeight(Pcluster, {Xgc_cluster, Zgc_cluster});
    for (int32_t n = 0; n < NE; ++n)
        body.AddFaceWind(q, CabHeight(n), Psi[size_t(n)], {Xoffset[size_t(n)], Zoffset[size_t(n)]});

    // the wind reaction at the bottom, at the lower chain point
    double Fh0 = 0;
    THWGCRec hoist;
    if (IsOneRigPoint) {
        // the front leg from R2 and the rear leg to the upper chain point meet above the centre of gravity
        gammaA = ArcSinSafe(MechDiv(Xgc_cluster - Xrp2, Lbr));
        hAG = Lbr * std::cos(gammaA);
        hoist = {Xgc_cluster, Zrp2 - hAG};
        gammaC = ArcTan2Safe(Xkc1 - hoist.x, Zkc1 - hoist.z);
        // The angles of the legs to the bumper itself, so the bumper's tilt enters with opposite
        // signs. With gammaA = 36.9 degrees and a level bumper alpha is 53.1 degrees.
        alpha = WConst::PiHalf - gammaA + Fibump;
        beta = WConst::PiHalf - gammaC - Fibump;
        // the securing balances the cluster about the hoist point
        Fh0 = body.BalancingForceX(hoist, Zkc2);
    } else if (SecType == hws_FromBottom) {
        // The wind's moment about R2, taken on the straight line from the top hinge to the bottom
        // one, divided by the stack height. A vertical stack of 4 m with Zrp2 = -0.107 gives 2.107
        // q of the total 4 q. With any other securing on two motors Fh0 stays 0.
        Fh0 = MechDiv(q * (HNE * (HNE / 2 - Zrp2) + DNE * (DNE / 2 - Xrp2)), HNE);
    }
    // The reaction joins the outer loads, so the hoist or rigging points are balanced with it. The
    // chain tension is not added, since it acts between two parts of the same body.
    body.Add(Fh0, 0, {Xkc2, Zkc2});

    for (int32_t n = 0; n < NE; ++n) {
        W[size_t(n)] = q * CabHeight(n);
        G[size_t(n)] = WeightOfMass(CabMass(n));
    }
    // The bottom bumper's weight rides with the lowest cabinet, so the hinge moments take it at
    // that cabinet's centre of gravity.
    G[size_t(L)] += WeightOfMass((C1 + C2) * d.Mbt1 + C3 * d.Mbt2);

    // the section resultants at the upper hinge of each cabinet, walked up from
    // the lowest one with its bottom loads
    auto walkUp = [&](double aF, double aV, double aT) {
        // The caller supplies the lowest section, and each step up adds the cabinet's own weight
        // and wind and shifts the forces from below by one cabinet height. Two upright E10 without
        // wind and chain, over the light bottom bumper, give V = 654 then 1224 N and T = 654 *
        // 0.2677 = 175 then 328 Nm.
        F[size_t(L)] = aF;
        V[size_t(L)] = aV;
        T[size_t(L)] = aT;
        for (int32_t n = L - 1; n >= 0; --n) {
            const size_t k = size_t(n);
            const double s = std::sin(Psi[k]), c = std::cos(Psi[k]), h = CabHeight(n);
            F[k] = F[k + 1] + W[k] * c;
            V[k] = V[k + 1] + G[k] - W[k] * s;
            T[k] = T[k + 1] + (F[k + 1] * c - V[k + 1] * s) * h + G[k] * Xgc_rot[k] + W[k] * h / 2;
        }
    };
    const size_t l = size_t(L);
    const double sL = std::sin(Psi[l]), cL = std::cos(Psi[l]), hL = CabHeight(L);
    // First pass without the chain. The two Fh0 terms of the moment together equal -Fh0 * (Zkc2 -
    // Zoffset[l]), the lever from the lower chain point to the last hinge, because Zoffset[l] is
    // HNE - hL * cL.
    walkUp(W[l] * cL - Fh0, G[l] - W[l] * sL,
           G[l] * Xgc_rot[l] + (W[l] / 2 - Fh0 * cL) * hL + Fh0 * (HNE - Zkc2));

    if (IsOneRigPoint) {
        // the balance of the hoist point, FcA sin gA - FcC sin gC = Fgh and FcA cos gA + FcC cos gC = Fgv,
        // solved without dividing by the sine of one leg's angle
        Fgv = body.Fz();
        Fgh = -body.Fx();   // towards the front
        const double det = std::sin(gammaA + gammaC);
        // With no horizontal load and both legs at 30 degrees, each carries 0.5 / 0.866 = 0.577 of
        // the vertical load. If the centre of gravity lies right below R2, gammaA is 0 and the
        // rear leg gets no share of the weight.
        FcC = MechDiv(Fgv * std::sin(gammaA) - Fgh * std::cos(gammaA), det);
        FcA = MechDiv(Fgv * std::sin(gammaC) + Fgh * std::cos(gammaC), det);
        // The rear leg runs on as the chain, so its force is also the tension between the two
        // bumpers.
        Fc = FcC;
    } else {
        // the chain tension that closes every hinge
        Fc = 0;
        for (int32_t n = 0; n < NE; ++n) {
            const size_t k = size_t(n);
            // The divisor is the chain's lever arm about hinge k, so the quotient is the tension
            // that just cancels the opening moment there. The largest one governs, and starting
            // from 0 keeps the chain from pushing. At the governing hinge the second pass then
            // leaves T at 0.
            MechTakeMax(MechDiv(T[k], cchi * (Xkc2 - Xoffset[k]) - schi * (Zkc2 - Zoffset[k])), Fc);
        }
    }

    // again with the chain
    const double Fv = Fc * cchi, Fh = Fc * schi - Fh0;
    // Second pass: the chain pulls the lower point upwards by Fv, and its horizontal part is
    // combined with the wind reaction. The levers are the bottom bumper's chain point turned by
    // the last cabinet's angle.
    walkUp(W[l] * cL + Fh, G[l] - W[l] * sL - Fv,
           G[l] * Xgc_rot[l] + W[l] * hL / 2 - Fv * (Xbt_kc * cL - Zbt_kc * sL) + Fh * (Xbt_kc * sL + Zbt_kc * cL));

    S2h_max = 0;
    for (int32_t n = 0; n < NE; ++n) {
        const size_t k = size_t(n);
        const double s = std::sin(Psi[k]), c = std::cos(Psi[k]);
        // A is the section force along the cabinet's height and B the one across it. Half of each
        // goes to one side of the cluster; S1 takes the moment and S2 the rest of A together with
        // B.
        const double A = V[k] * c + F[k] * s, B = -V[k] * s + F[k] * c;
        S1[k] = T[k] / 1.22;
        const double a = A / 2 - S1[k], b = B / 2;
        // The root loses the direction, so the sign comes from the vertical part of the force:
        // downwards is tension and positive, upwards is compression.
        S2[k] = std::sqrt(a * a + b * b) * MechSign(a * c - b * s);
        MechTakeMax(std::fabs(b), S2h_max);
    }

    const double theta = -Psi[l] - chi;
    // theta is the angle between the chain and the last cabinet's axis. Up to the contact angle
    // the light bumper loads its link through a lever: at theta = 0 Sbot is about 1.17 Fc instead
    // of 0.5 Fc. The bracket in v1 shrinks to almost nothing near 36.6 degrees, so both branches
    // nearly meet there.
    if (C1 + C2 == 1 && theta <= d.Fibt1_contact * MechDegToRad) {
        const double u = Fc / 2 * std::cos(theta), v = Fc / 2 * std::sin(theta);
        const double v1 = (13.7 * u - 18.3 * v) / 6.5 + v;
        Sbot = std::sqrt(u * u + v1 * v1);
    } else {
        Sbot = Fc / 2;
    }

    // Unlike the mass shares, these reactions include the wind and the bottom securing. They are
    // computed for one motor too, and Check tests their sign in both cases.
    const THWMechTwoPointReactions r = MechTwoPointReactions(body, {Xrp1, Zrp1}, {Xrp2, Zrp2});
    Frp1 = r.V1;
    Frp2 = r.V2;
}

void THWMechCalc_E::Loads_Safety()
{
    const TLynE_MechData& d = *D;
    const double SF = d.SafetyFactor;
    // Dividing by the limit of the same sign makes the load positive for tension and compression
    // alike: -6000 N against -60000 N with factor 4 is 40 percent.
    auto link = [&](double s) { return 100 * SF * s / (s >= 0 ? d.S_E10_max : d.S_E10_min); };
    WL_S1 = WL_S2 = 0;
    // Entry 0 is left out because that link joins the top bumper, which has limits of its own
    // further down, lower in compression: -2500 N against -20000 N is 50 percent.
    for (int32_t n = 1; n < NE; ++n) {
        MechTakeMax(link(S1[size_t(n)]), WL_S1);
        MechTakeMax(link(S2[size_t(n)]), WL_S2);
    }
    // Seeded with the first link and not with 0, so that a stack entirely in compression keeps a
    // negative maximum. The compression test in Check depends on that.
    S1_MinMax = {S1[0], S1[0]};
    S2_MinMax = {S2[0], S2[0]};
    for (int32_t n = 1; n < NE; ++n) {
        ExtendRange(S1[size_t(n)], S1_MinMax);
        ExtendRange(S2[size_t(n)], S2_MinMax);
    }
    WL_S2h = 100 * SF * S2h_max / d.S2h_E10_max;
    const int32_t C23 = C2 + C3;
    const double sbMax = C1 * d.S_b1_max + C23 * d.S_b2_max, sbMin = C1 * d.S_b1_min + C23 * d.S_b2_min;
    WL_S1b = MechDiv(100 * SF * S1[0], S1[0] >= 0 ? sbMax : sbMin);
    WL_S2b = MechDiv(100 * SF * S2[0], S2[0] >= 0 ? sbMax : sbMin);
    const double frpMax = C1 * d.Frp_b1_max + C23 * d.Frp_b2_max;
    WL_Frp1 = MechDiv(100 * SF * std::fabs(Frp1), frpMax);
    WL_Frp2 = MechDiv(100 * SF * std::fabs(Frp2), frpMax);
    WL_Slv = 100 * std::fabs(MechDiv(SF * Fc, Get_Slv_Allowed()));
    // FcA is set in the one-motor branch and stays 0 otherwise, so this share drops out of the
    // maximum for two motors.
    WL_br = 100 * std::fabs(SF * FcA / d.Sbr_max);
    WL_bot = 100 * std::fabs(SF * Sbot / d.S_max);
    // The worst loaded part decides for the whole cluster, so a new working load has to be entered
    // in this maximum to count.
    MechWorkingLoadAndSafetyFactor(
        std::max({WL_S1, WL_S2, WL_S2h, WL_S1b, WL_S2b, WL_Frp1, WL_Frp2, WL_Slv, WL_bot, WL_br}), SF, WL_lynE,
        SF_lynE);
}

// ================================================================ status

void THWMechCalc_E::Check()
{
    // Rebuilt from nothing at each call. After a failed calculation the comparisons are skipped,
    // since the cleaned results would be judged as if they were real.
    Status = {};
    if (!Status_CalcError) {
        try {
            const TLynE_MechData& d = *D;
            IncludeRigTensionBits(Status, Mcluster_rp1, Mcluster_rp2, Mcluster, hwme_FrontRigNotTension,
                                  hwme_FrontRigNotTensionNearly, hwme_RearRigNotTension, hwme_RearRigNotTensionNearly);
            // Zero counts as failing too. An empty cluster, whose results all stay 0, therefore
            // ends up red and not green.
            if (Frp1 <= 0) Status.Include(hwme_Negative_Frp1);
            if (Frp2 <= 0) Status.Include(hwme_Negative_Frp2);
            if (WL_lynE > 100) Status.Include(hwme_OverLoadArray);
            if (d.SafetyFactor > SF_lynE) Status.Include(hwme_SafetyFactorArray);
            if (IsOneRigPoint) {
                // a bridle leg cannot push: a leg in compression is no safe hang
                if (FcA > d.Safe(d.Sbr_max) || FcA < 0) Status.Include(hwme_Overload_FcA);
                if (FcC < 0) Status.Include(hwme_Overload_Fc);
                // Tested for one motor only: there the bridle geometry dictates the chain tension,
                // whereas with two motors it is chosen to close the hinges.
                if (S1_MinMax.max > 0) Status.Include(hcme_S1_Max_NotInCompression);
            } else {
                if (Frp1 > d.Safe(d.Frp_b1_max)) Status.Include(hwme_Overload_Frp1);
                if (Frp2 > d.Safe(d.Frp_b2_max)) Status.Include(hwme_Overload_Frp2);
            }
            // Safe divides by the factor of 4, so the links may carry 15000 N either way. The raw
            // forces are compared with such reduced limits throughout.
            const double lo = d.Safe(d.S_min), hi = d.Safe(d.S_max);
            if (S1[0] < lo || S1[0] > hi) Status.Include(hcme_Overload_S1_0);
            if (S2[0] < lo || S2[0] > hi) Status.Include(hcmu_Overload_S2_0);
            if (S1_MinMax.min < lo || S1_MinMax.max > hi) Status.Include(hcme_Overload_S1_MinMax);
            if (S2_MinMax.min < lo || S2_MinMax.max > hi) Status.Include(hcme_Overload_S2_MinMax);
            if (S2h_max > d.Safe(d.S2h_max)) Status.Include(hwme_Overload_Sh_max);
            if (Fc > d.Safe(Get_Slv_Allowed())) Status.Include(hwme_Overload_Fc);
            if (Sbot > d.Safe(d.S_max)) Status.Include(hwme_Overload_Sbot);
            // OK is entered only into an empty set, so even a mere warning keeps it out and the
            // light cannot be green.
            if (Status.IsEmpty()) Status.Include(hwme_OK);
        } catch (const EMathError&) {
            // A math error raised halfway keeps the bits entered so far and adds the calculation
            // error to them.
            Status_CalcError = true;
        }
    }
    if (Status_CalcError) Status.Include(hwme_CalcError);
}

int32_t THWMechCalc_E::LED_Status() const { return MechLED(Status, EWarningStatusSet, hwme_OK); }

// ================================================================ reports

void LynEReport_Cluster(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_E& aCalc,
                        const THWMechSystemQuery& aSystem)
{
    using S = THWMechEStatusSet;
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    if (!AddClassicClusterHead(aList, aSystem)) return;
    const THWMechCalc_E& c = aCalc;
    const TLynE_MechData& d = *c.D;
    THWMechLineWriter<S> w(aList, c.Status, EWarningStatusSet);
    const bool one = IsLynE_OneMotor(aSettings);
    const S front = {hwme_FrontRigNotTensionNearly, hwme_FrontRigNotTension};
    const S rear = {hwme_RearRigNotTensionNearly, hwme_RearRigNotTension};

    THWMechGeometryLines g;
    g.Angle = aSystem.Get_MechPositionAngle();
    g.LowerAngle = c.Get_LowerCabAngle();
    g.Bridle = one;
    g.BridleFront = std::fabs(c.alpha) * MechRadToDeg;
    g.BridleRear = std::fabs(c.beta) * MechRadToDeg;
    g.BridleLegs = (std::fabs(c.gammaA) + std::fabs(c.gammaC)) * MechRadToDeg;
    g.Height = c.Hcluster;
    g.Width = c.Wcluster;
    g.Depth = c.Dcluster;
    g.OnePoint = one;
    g.RigPointHeight = c.Zbump + std::fabs(c.hAG);
    g.RearHeight = c.Hrp1;
    g.FrontHeight = c.Hrp2;
    g.LowerHeight = c.Zlower;
    g.Distance = c.Xrp1 - c.Xrp2;
    g.GCToFront = c.Xgc2rp2;
    g.GCToRear = c.Xgc2rp1;
    if (one) {
        // the single rigging point hangs above the centre of gravity
        g.FrontClearance = c.CL2 + aSettings.LynEBridleLength * std::sin(std::fabs(c.gammaA));
        g.RearClearance = c.CL1 + c.Xrp1 - c.Xgc_cluster;
    } else {
        g.FrontClearance = c.CL2;
        g.RearClearance = c.CL1;
    }
    g.Mass = c.Mcluster;
    g.FrontShare = c.Mcluster_rp2;
    g.RearShare = c.Mcluster_rp1;
    AddMechGeometryLines(g, MechGeometrySink(w, front, rear));
    if (one) {
        // The allowed figures are printed after division by the safety factor, here 7500 N, so
        // they compare directly with the applied force on the next line. The set passed with an
        // applied line names the status bits that concern it.
        w.Line(ResStr(MechStr::SEAllowedBridle) + ForceToStr(d.Safe(d.Sbr_max)));
        w.Line(ResStr(MechStr::SEAppliedBridle) + ForceToStr(c.FcA), true, {hwme_Overload_FcA});
    } else {
        w.Line(ResStr(MechStr::SAllowedBumperFrontRp) + ForceToStr(d.Safe(d.Frp_b2_max)));
        w.Line(ResStr(MechStr::SAppliedBumperFrontRp) + ForceToStr(c.Frp2), false,
               {hwme_Negative_Frp2, hwme_Overload_Frp2});
        w.Line(ResStr(MechStr::SAllowedBumperRearRp) + ForceToStr(d.Safe(d.Frp_b1_max)));
        w.Line(ResStr(MechStr::SAppliedBumperRearRp) + ForceToStr(c.Frp1), true,
               {hwme_Negative_Frp1, hwme_Overload_Frp1});
    }
    w.Line(ResStr(MechStr::SAllowedBumperFrontS2) + c.Format_S_b2_AllowedMinMax_Safe());
    w.Line(ResStr(MechStr::SAppliedBumperFrontS2) + ForceToStr(c.S2[0]), false, {hcmu_Overload_S2_0});
    w.Line(ResStr(MechStr::SAllowedBumperRearS1) + c.Format_S_b1_AllowedMinMax_Safe());
    w.Line(ResStr(MechStr::SAppliedBumperRearS1) + ForceToStr(c.S1[0]), true, {hcme_Overload_S1_0});
    w.Line(ResStr(MechStr::SEAllowedCabFrontS2) + c.Format_S_AllowedMinMax_Safe());
    w.Line(ResStr(MechStr::SEAppliedCabFrontS2) + c.Format_S2_MinMax(), false, {hcme_Overload_S2_MinMax});
    w.Line(ResStr(MechStr::SEAllowedCabRearS1) + c.Format_S_AllowedMinMax_Safe());
    w.Line(ResStr(MechStr::SEAppliedCabRearS1) + c.Format_S1_MinMax(), false,
           {hcme_Overload_S1_MinMax, hcme_S1_Max_NotInCompression});
    w.Line(ResStr(MechStr::SEAllowedBar) + ForceToStr(d.Safe(d.S2h_max)));
    w.Line(ResStr(MechStr::SEAppliedBar) + ForceToStr(c.S2h_max), true, {hwme_Overload_Sh_max});
    w.Line(ResStr(MechStr::SEAllowedHoist) + ForceToStr(d.Safe(c.Get_Slv_Allowed())));
    w.Line(ResStr(MechStr::SEAppliedHoist) + ForceToStr(c.Fc), true, {hwme_Overload_Fc});
    w.Line(ResStr(MechStr::SEAllowedBottom) + ForceToStr(d.Safe(d.S_max)));
    w.Line(ResStr(MechStr::SEAppliedBottom) + ForceToStr(c.Sbot), true, {hwme_Overload_Sbot});
    w.Line(QStringLiteral(" "));
}

void LynEReport_WorkingLoad(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aShowResults,
                            const THWMechCalc_E& aCalc)
{
    using S = THWMechEStatusSet;
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    const S& st = aCalc.Status;
    // The figures are written by the callback, which leaves it to the shared head to place them.
    // If it returns false, the status messages are left out.
    const bool goOn = AddClassicWorkingLoadHead(
        aList, aSettings, st.Contains(hwme_CalcError), aShowResults, MechStr::SECluster, !IsLynE_OneMotor(aSettings),
        [&] {
            THWMechLineWriter<S> w(aList, st);
            w.Line(ResStr(MechStr::SWLPercent4) + ZahlToStrFixed(aCalc.WL_lynE, 0), false, {hwme_OverLoadArray});
            w.Line(ResStr(MechStr::SWLSafetyFactor) + ZahlToStrFixed(aCalc.SF_lynE, 1), true, {hwme_SafetyFactorArray});
        });
    if (!goOn) return;
    // Overloads of single parts have no message of their own here; the cluster report ties those
    // bits to the lines of the parts.
    AddMechStatusMessages(aList, st == S{hwme_OK}, st.IsEmpty(),
                          {{st.Contains(hwme_FrontRigNotTension), MechStr::SFrontNotTension},
                           {st.Contains(hwme_RearRigNotTension), MechStr::SRearNotTension},
                           {st.Contains(hwme_OverLoadArray), MechStr::SEOverLoad},
                           {st.Contains(hwme_SafetyFactorArray), MechStr::SSafetyFactorLow},
                           {st.Contains(hcme_S1_Max_NotInCompression), MechStr::SMissingCompression}});
}

// Both columns go through the getters and so arrive in degrees: the angle to the cabinet above and
// the accumulated one.
void LynEReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_E& aCalc)
{
    FillMechAngleSequence(
        aList, aCalc.Get_NumAngles(), ResStr(MechStr::SAngleBumper), [&aCalc](int32_t n) { return aCalc.Get_RigAngle(n); },
        [&aCalc](int32_t n) { return aCalc.Get_TotalAngle(n); });
}
