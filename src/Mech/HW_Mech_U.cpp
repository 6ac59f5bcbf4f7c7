/*
 * Calculates the rigging of a column of U48 and U28 cabinets with optional QB18, judges it and
 * writes the result lists. The constructor turns the settings into configuration selectors, counts
 * and angles in radians, and notes broken input in FInputError for Calc to raise. Calc runs its
 * steps in a fixed order, each reading members that earlier ones filled. Check turns the results
 * into Status, which the reports use for colours and messages, so the order is construct, Calc,
 * Check, report. Throughout, x grows from front to rear and z grows downwards from an origin at
 * height Zbump.
 */
#include "HW_Mech_U.h"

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

namespace {

// Only extends the range, so both bounds need a starting value before the first call. A NaN leaves
// them unchanged, because its comparisons are false.
void Widen(double x, double& aMin, double& aMax)
{
    aMin = std::min(aMin, x);
    aMax = std::max(aMax, x);
}

} // namespace

// ================================================================ construction

THWMechCalc_U::THWMechCalc_U(const TLynClassicMechRec& aSettings, int32_t aNU48, int32_t aNU28, int32_t aNqb18,
                             double aZbump, const TLynRigAngleArr& aRigAngles)
    : Wind(std::make_unique<THWMechCalc_WindForces>(aSettings.WindType, aSettings.WindSpeedType)),
      D(std::make_unique<TLynU_MechData>())
{
    ConfigType = aSettings.LynUConfigType;
    // A known configuration sets one selector to 1, so that later sums such as C1 * a + C5 * b
    // pick a constant without branching. An unknown one sets none and counts as broken input.
    switch (ConfigType) {
    case hwlu_BumperOnlyTen: C1 = 1; break;
    case hwlu_Tolving05Ten: C2 = 1; break;
    case hwlu_Tolving20RearCom: C5 = 1; break;
    case hwlu_Tolving05LeveCom: C6 = 1; break;
    default: FInputError = true; break;
    }
    NU48 = aNU48;
    NU28 = aNU28;
    Nqb18 = aNqb18;
    // Added in 64 bits, because two large 32-bit counts could overflow before the limit is tested.
    const int64_t all = int64_t(aNU48) + aNU28;
    if (aNU48 < 0 || aNU28 < 0 || aNqb18 < 0 || all > MechMaxCabinets || aNqb18 > MechMaxCabinets)
        FInputError = true;
    // beyond the counts the products allow there is no rigging to check: the
    // U4805 and U2815 of the array, the QB18 of the family's sub column beside
    if (!MechUnitsAllowed(aSettings.Product, aNU48, aNU28, 0, 0, kpmu_Standard) ||
        !MechBesideUnitsAllowed(aSettings.Product, aNqb18))
        FInputError = true;
    if (!MechWindAndSecuringOK(aSettings.WindType, aSettings.WindSpeedType, aSettings.SecType)) FInputError = true;
    // Rejected counts must still be usable, since the loop below indexes fixed arrays up to
    // Ncab(). U28 gets only the places U48 leaves: if there were 24 places, counts of 20 and 10
    // would become 20 and 4.
    if (FInputError) {   // keep the tables in range
        NU48 = MechClampCount(aNU48);
        NU28 = MechClampCount(std::min<int64_t>(aNU28, LynArrayMaxCabinets - NU48));
        Nqb18 = MechClampCount(aNqb18);
    }
    if (!MechRigAnglesOK(aRigAngles, Ncab(), aSettings.Product)) FInputError = true;
    for (int32_t n = 0; n < Ncab(); ++n) RigAngles[size_t(n)] = aRigAngles[size_t(n)] * MechDegToRad;
    Fibump = RigAngles[0];
    Fibump_sin = std::sin(Fibump);
    Fibump_cos = std::cos(Fibump);
    Zbump = aZbump;
    if (!MechBumperHeightOK(Zbump)) FInputError = true;
}

THWMechCalc_U::~THWMechCalc_U() = default;

// ================================================================ small functions

double THWMechCalc_U::CabHeight(int32_t n) const { return IsU48(n) ? D->HU48 : D->HU28; }
double THWMechCalc_U::CabMass(int32_t n) const { return IsU48(n) ? D->MU48 : D->MU28; }

double THWMechCalc_U::Get_RigAngle(int32_t n) const
{
    return n >= 0 && n < Ncab() ? RigAngles[size_t(n)] * MechRadToDeg : 0.0;
}

double THWMechCalc_U::Get_TotalAngle(int32_t n) const
{
    return n >= 0 && n < Ncab() ? Psi[size_t(n)] * MechRadToDeg : 0.0;
}

double THWMechCalc_U::Get_LowerCabAngle() const { return Ncab() > 0 ? Psi[size_t(Ncab() - 1)] * MechRadToDeg : 0.0; }

QString THWMechCalc_U::Get_PressureTensile_U48_S1() const { return ForcePair(D->S1_U48.min, D->S1_U48.max); }
QString THWMechCalc_U::Get_PressureTensile_U48_S2() const { return ForcePair(D->S2_U48.min, D->S2_U48.max); }
QString THWMechCalc_U::Get_PressureTensile_U28_S1() const { return ForcePair(D->S1_U28.min, D->S1_U28.max); }
QString THWMechCalc_U::Get_PressureTensile_U28_S2() const { return ForcePair(D->S2_U28.min, D->S2_U28.max); }
QString THWMechCalc_U::Get_LoadApplied_U48_S1() const { return ForcePair(S1_U48_min, S1_U48_max); }
QString THWMechCalc_U::Get_LoadApplied_U48_S2() const { return ForcePair(S2_U48_min, S2_U48_max); }
QString THWMechCalc_U::Get_LoadApplied_U28_S1() const { return ForcePair(S1_U28_min, S1_U28_max); }
QString THWMechCalc_U::Get_LoadApplied_U28_S2() const { return ForcePair(S2_U28_min, S2_U28_max); }
QString THWMechCalc_U::Get_LoadOnTolvingBeamChain() const { return ForceToStr(D->F_ch_max); }
QString THWMechCalc_U::Get_LoadOnQB18Rig() const { return ForceToStr(D->F_qb18rig_max); }

QString THWMechCalc_U::Get_Clearance_C2() const
{
    if (ConfigType == hwlu_Tolving20RearCom)
        return Format(ResStr(MechStr::SValueInBrackets), {LengthSIToStr(CL2), LengthSIToStr(CL2p)});
    return LengthSIToStr(CL2);
}

// ================================================================ calculation

void THWMechCalc_U::ForEachResult(void (*aVisit)(double&))
{
    // Hands each listed result to the visitor by reference. A double result added to the class has
    // to be added here too, or the visitor never reaches it.
    for (TLynRigAngleArr* a : {&RigAngles, &Psi, &S1, &S2, &WS1, &WS2})
        for (double& x : *a) aVisit(x);
    for (double* x :
         {&Zbump, &Fibump, &Fibump_sin, &Fibump_cos, &S1_U48_min, &S1_U48_max, &S2_U48_min, &S2_U48_max, &S1_U28_min,
          &S1_U28_max, &S2_U28_min, &S2_U28_max, &MNU48, &MNU28, &MNU8, &MNqb18, &Mb, &Mca, &Mcluster, &PNU8,
          &Pcluster, &Wcluster, &DNU48, &HNU48, &DNU28, &HNU28, &DNU8, &HNU8, &DNqb18, &HNqb18, &XNU8_min, &XNU8_max,
          &Xbrp2, &Zbrp2, &Xbrp1, &Zbrp1, &Xrp2, &Zrp2, &Hrp2, &Xrp1, &Zrp1, &Hrp1, &PNU8_rp1, &PNU8_rp2, &F_w_rp1,
          &F_w_rp2, &F_rp2, &F_rp1, &L_kc, &Fi_kc, &F_kc, &Xkc, &Zkc, &Zlower, &Dcluster, &Hcluster, &Mcluster_rp1,
          &Mcluster_rp2, &CL2, &CL2p, &CL1, &Xgc_NU28, &Zgc_NU28, &Xgc_NU48, &Zgc_NU48, &Xgc_b, &Zgc_b, &Xgc_bt,
          &Zgc_bt, &Xgc_ch, &Zgc_ch, &Xgc_lv, &Zgc_lv, &Xgc_ca, &Zgc_ca, &Xgc_cluster, &Zgc_cluster, &Xgc2rp1,
          &Xgc2rp2, &PNqb18, &F_qb18, &Fi_kb, &WLs1_U, &WLs2_U, &S1b_max, &S2b_max, &WLs1_b, &WLs2_b, &WL_ch,
          &WL_lynU, &SF_lynU, &WL_qb18, &SF_qb18})
        aVisit(*x);
}

void THWMechCalc_U::Calc()
{
    // The step order matters. Weights supplies the masses and Dimensions the tilts and rigging
    // points for GravityCenter; its centre feeds ExternalForces, whose chain force enters
    // InternalForces. Loads comes last because it rates the forces of all the steps before it,
    // those of the QB18 included.
    Status_CalcError = MechRunCalculation(
        [this] {
            if (FInputError) RaiseMechInputError();
            // An empty column is no error, but it must leave here: Calc_Dimensions reads Psi at N
            // - 1, which would be index -1.
            if (Ncab() == 0) return;
            // Pressure times cabinet width gives a wind force per metre of cabinet height; later
            // steps multiply it by a height.
            FQ = MechChecked(Wind->FPressureFactor) * D->WU48;
            Calc_Weights();
            Calc_Dimensions();
            Calc_GravityCenter();
            Calc_ExternalForces();
            Calc_InternalForces();
            Calc_QB18();
            Calc_Loads();
        },
        [this](void (*aVisit)(double&)) { ForEachResult(aVisit); });
}

void THWMechCalc_U::Calc_Weights()
{
    const TLynU_MechData& d = *D;
    MNU48 = NU48 * d.MU48;
    MNU28 = NU28 * d.MU28;
    MNU8 = MNU48 + MNU28;
    MNqb18 = Nqb18 * d.Mqb18;
    // C2 and C6 share one bumper mass because both use the b2 bumper. With C6 = 1 this gives Mb2,
    // and Mca becomes Mbt + Mch + Mlv; with C1 = 1 it gives Mb1, and Mca is 0.
    Mb = C1 * d.Mb1 + (C2 + C6) * d.Mb2 + C5 * d.Mb5;
    Mca = (C5 + C6) * (d.Mbt + d.Mch) + C6 * d.Mlv;
    // The QB18 mass stays out of the cluster, as those cabinets hang beside the column and are
    // rated on their own.
    Mcluster = MNU8 + Mb + Mca;
    PNU8 = WeightOfMass(MNU8);
    Pcluster = WeightOfMass(Mcluster);
}

void THWMechCalc_U::Calc_Dimensions()
{
    const TLynU_MechData& d = *D;
    const int32_t N = Ncab();
    Wcluster = d.WU48p;
    Psi[0] = Fibump;
    // Tilts accumulate downwards from the bumper angle. A bumper at 3 degrees with rig angles of 2
    // and 4 gives tilts of 3, 1 and -3 degrees.
    for (int32_t n = 1; n < N; ++n) Psi[size_t(n)] = Psi[size_t(n - 1)] - RigAngles[size_t(n)];
    DNU48 = HNU48 = DNU28 = HNU28 = XNU8_min = 0;
    for (int32_t n = 0; n < N; ++n) {
        const double s = std::sin(Psi[size_t(n)]), c = std::cos(Psi[size_t(n)]), h = CabHeight(n);
        (IsU48(n) ? DNU48 : DNU28) -= h * s;
        (IsU48(n) ? HNU48 : HNU28) += h * c;
        // Counts only the steps towards the front, which positive tilts make. Two cabinets 0.5 m
        // high at 30 and -30 degrees give -0.25 here, while the signed depth sum returns to 0 and
        // would hide that overhang.
        XNU8_min -= h * std::max(s, 0.0);
    }
    DNU8 = std::fabs(DNU48 + DNU28);
    HNU8 = std::fabs(HNU48 + HNU28);
    DNqb18 = d.Dqb18;
    HNqb18 = Nqb18 * d.Hqb18;
    XNU8_max = DNU8 + d.DU48 * std::cos(Psi[size_t(N - 1)]) + XNU8_min;

    // the selected top bumper: b1 alone, b2 (half Tolving, with or without lever), b5 (20 deg Tolving)
    const THWLynUPointRec& rp2 = C1 ? d.b1_rp2 : (C5 ? d.b5_rp2 : d.b2_rp2);
    const THWLynUPointRec& rp1 = C1 ? d.b1_rp1 : (C5 ? d.b5_rp1 : d.b2_rp1);
    Xbrp2 = rp2.X;
    Zbrp2 = rp2.Z;
    Xbrp1 = rp1.X;
    Zbrp1 = rp1.Z;
    const THWGCRec p2 = RotateGC({Xbrp2, Zbrp2}, Fibump_cos, Fibump_sin);
    const THWGCRec p1 = RotateGC({Xbrp1, Zbrp1}, Fibump_cos, Fibump_sin);
    Xrp2 = p2.x;
    Zrp2 = p2.z;
    Xrp1 = p1.x;
    Zrp1 = p1.z;
    // With z growing downwards, a point above the origin has a negative z and ends up higher:
    // Zbump = 6 and Zrp2 = -0.1 give 6.1 m.
    Hrp2 = Zbump - Zrp2;
    Hrp1 = Zbump - Zrp1;
    const THWGCRec kc = C5 ? RotateGC({d.Xb5_kc, d.Zb5_kc}, Fibump_cos, Fibump_sin)
                           : (C6 ? RotateGC({d.Xb2_kc, d.Zb2_kc}, Fibump_cos, Fibump_sin) : THWGCRec{});
    Xkc = kc.x;
    Zkc = kc.z;

    Zlower = Zbump - HNU8;
    // The outline reaches at least 0.04 m beyond each rigging point, so CL1 and CL2 do not fall
    // below 0.04. With Xrp2 = -0.1, a column edge at 0 gives xmin = -0.14 and CL2 = 0.04; an edge
    // at -0.3 gives CL2 = 0.2.
    const double xmax = std::max(XNU8_max, Xrp1 + 0.04), xmin = std::min(XNU8_min, Xrp2 - 0.04);
    Dcluster = xmax - xmin;
    Hcluster = std::max(Hrp2, Hrp1) - Zlower;
    CL2 = Xrp2 - xmin;
    CL2p = 1;
    CL1 = xmax - Xrp1;
}

void THWMechCalc_U::Calc_GravityCenter()
{
    const TLynU_MechData& d = *D;
    const int32_t N = Ncab();
    // each cabinet's centre turns about its pivot; the hinges run down the front line
    double hx = 0, hz = 0;
    THWGCRec sum48, sum28, lowest48;
    double psiLowest48 = 0;
    for (int32_t n = 0; n < N; ++n) {
        const double psi = Psi[size_t(n)], h = CabHeight(n);
        const bool u48 = IsU48(n);
        const THWGCRec pivot = u48 ? THWGCRec{d.Xor_U48, d.Zor_U48} : THWGCRec{d.Xor_U28, d.Zor_U28};
        const THWGCRec gc = u48 ? THWGCRec{d.Xgc_U48, d.Zgc_U48} : THWGCRec{d.Xgc_U28, d.Zgc_U28};
        // Only the offset from the pivot is turned; the pivot and the hinge position are added
        // back afterwards to reach the common frame.
        const THWGCRec r = RotateGCAngle({gc.x - pivot.x, gc.z - pivot.z}, psi);
        const THWGCRec p{hx + pivot.x + r.x, hz + pivot.z + r.z};
        if (u48) {
            sum48 = {sum48.x + p.x, sum48.z + p.z};
            lowest48 = p;
            psiLowest48 = psi;
        } else {
            sum28 = {sum28.x + p.x, sum28.z + p.z};
        }
        hx -= h * std::sin(psi);
        hz += h * std::cos(psi);
    }
    // Guards against dividing by a zero count. The centre of an absent kind does not matter later,
    // because its mass of 0 removes it from the cluster mean.
    if (NU48 > 0) {
        Xgc_NU48 = sum48.x / NU48;
        Zgc_NU48 = sum48.z / NU48;
    }
    if (NU28 > 0) {
        Xgc_NU28 = sum28.x / NU28;
        Zgc_NU28 = sum28.z / NU28;
    }

    const THWLynUPointRec& bgc = C1 ? d.b1_gc : (C5 ? d.b5_gc : d.b2_gc);
    const THWGCRec b = RotateGC({bgc.X, bgc.Z}, Fibump_cos, Fibump_sin);
    Xgc_b = b.x;
    Zgc_b = b.z;
    if (NU48 > 0) {
        // Starts from the centre of the last U48 in the column and moves half a cabinet depth
        // along that cabinet's own tilt.
        Xgc_bt = lowest48.x + d.DU48 / 2 * std::cos(psiLowest48);
        Zgc_bt = lowest48.z + d.DU48 / 2 * std::sin(psiLowest48);
    }
    Xgc_ch = Xgc_lv = 0.5 * (Xgc_bt + Xrp1);
    Zgc_ch = Zgc_lv = 0.5 * (Zgc_bt + Zrp1);
    // Unlike Mca, this divisor keeps Mbt and Mch in every configuration. With C1 or C2 the
    // numerators are 0 and so is Mca, so dividing by Mca would be 0 / 0 instead of a plain 0.
    const double mca = d.Mbt + d.Mch + C6 * d.Mlv;
    Xgc_ca = ((C5 + C6) * (Xgc_bt * d.Mbt + Xgc_ch * d.Mch) + C6 * Xgc_lv * d.Mlv) / mca;
    Zgc_ca = ((C5 + C6) * (Zgc_bt * d.Mbt + Zgc_ch * d.Mch) + C6 * Zgc_lv * d.Mlv) / mca;

    Xgc_cluster = MechDiv(Xgc_NU48 * MNU48 + Xgc_NU28 * MNU28 + Xgc_b * Mb + Xgc_ca * Mca, Mcluster);
    Zgc_cluster = MechDiv(Zgc_NU48 * MNU48 + Zgc_NU28 * MNU28 + Zgc_b * Mb + Zgc_ca * Mca, Mcluster);
    Xgc2rp1 = Xrp1 - Xgc_cluster;
    Xgc2rp2 = Xgc_cluster - Xrp2;
    // Lever rule between the two points. With Xrp1 = 0.5, Xrp2 = -0.1, a centre at 0.3 and 600 kg,
    // the front takes 200 and the rear 400. A centre at 0.6, behind the rear point, makes the
    // front share -100, which means that point would have to push down.
    Mcluster_rp2 = MechDiv(Mcluster * (Xgc_cluster - Xrp1), Xrp2 - Xrp1);
    Mcluster_rp1 = MechDiv(Mcluster * (Xgc_cluster - Xrp2), Xrp1 - Xrp2);
}

void THWMechCalc_U::Calc_ExternalForces()
{
    const TLynU_MechData& d = *D;
    const int32_t N = Ncab();
    Fi_kb = (d.Fi3_kb * (C3 + C6) + d.Fi5_kb * C5) * MechDegToRad;
    const int32_t cT = C2 + C3 + C5 + C6;
    const double b1 = cT * 0.55 + C1 * 0.3275;
    const double b3 = (C3 + C5) * 0.775;
    const double a1 = b1 * Fibump_cos + b3 * std::cos(-Fibump - Fi_kb);
    const double z1 = b1 * Fibump_sin - b3 * std::sin(-Fibump - Fi_kb);
    // the rigging points carry the whole cluster, bumper and Tolving parts included: its weight at its
    // centre of gravity and the wind on every cabinet, whose hinges run down the front line
    THWMechBody weight, body;
    weight.AddWeight(Pcluster, {Xgc_cluster, Zgc_cluster});
    body = weight;
    double hx = 0, hz = 0;
    for (int32_t n = 0; n < N; ++n) {
        const double psi = Psi[size_t(n)], h = CabHeight(n);
        body.AddFaceWind(FQ, h, psi, {hx, hz});
        hx -= h * std::sin(psi);
        hz += h * std::cos(psi);
    }
    const THWGCRec p1{Xrp1, Zrp1}, p2{Xrp2, Zrp2};
    // Solved once with weight alone and once with wind added, so the wind part of each reaction is
    // the difference: 3000 N and 3400 N leave 400 N.
    const THWMechTwoPointReactions rw = MechTwoPointReactions(weight, p1, p2);
    const THWMechTwoPointReactions r = MechTwoPointReactions(body, p1, p2);
    PNU8_rp1 = rw.V1;
    PNU8_rp2 = rw.V2;
    F_rp1 = r.V1;
    F_rp2 = r.V2;
    F_w_rp1 = F_rp1 - PNU8_rp1;
    F_w_rp2 = F_rp2 - PNU8_rp2;

    // The chain runs from the lower end of the U48 part to the point (a1, z1), which is why DNU48
    // has to keep its sign. A horizontal distance of 3 and a vertical one of 4 give a length of 5
    // and an angle of about 53 degrees. Zero length skips the division.
    L_kc = std::hypot(a1 - DNU48, HNU48 - z1);
    Fi_kc = L_kc > 0 ? ArcCosSafe((a1 - DNU48) / L_kc) : 0;
    // without Tolving parts there is no chain
    const int32_t cK = C5 + C6;
    // The early 0 avoids a quotient of 0 over sin(Fi_kc), which is itself 0 when the chain length
    // is 0. With a chain, the force is the one whose vertical part, less the tangent times its
    // horizontal part, equals F_rp1.
    F_kc = cK == 0 ? 0
                   : MechDiv(cK * F_rp1, std::sin(Fi_kc) - std::tan(cK * (-Fibump - Fi_kb)) * std::cos(Fi_kc));
}

void THWMechCalc_U::Calc_InternalForces()
{
    const int32_t N = Ncab();
    const double Hl = 0.255 * (C1 + C2 + C3) + 0.29 * (C5 + C6);
    double V = 0, F = 0, T = 0;
    // Runs from the lowest cabinet upwards, because each connection carries everything below it. V
    // and F collect the vertical and horizontal forces, and T collects the moment.
    for (int32_t n = N - 1; n >= 0; --n) {
        const size_t k = size_t(n);
        const double s = std::sin(Psi[k]), c = std::cos(Psi[k]);
        // The chain acts on the lowest U48 only and, as z grows downwards, its pull reduces the
        // vertical load. Without U48 the index would be -1, so no cabinet matches.
        const double Fkx = n == NU48 - 1 ? -F_kc * std::cos(Fi_kc) : 0;
        const double Fkz = n == NU48 - 1 ? -F_kc * std::sin(Fi_kc) : 0;
        const double G = WeightOfMass(CabMass(n)), H = CabHeight(n), W = FQ * H;
        // T has to be updated before V and F: it needs the forces arriving from below, which act
        // over the full height H, while this cabinet's own weight and wind act at half of it.
        T += -(G / 2 + Fkz + V) * H * s + W / 2 * H + (Fkx + F) * H * c;
        V += G - W * s + Fkz;
        F += W * c + Fkx;
        S1[k] = MechDiv((T + 0.11 * V * c - 0.11 * F * s) / 2, Hl);
        const double a = F / 2 + S1[k] * s, b = V / 2 - S1[k] * c;
        // The root gives the size and the projection onto the cabinet's axis gives the sign.
        // Upright and without wind, V = 1000 and S1 = 200 give b = 300 and S2 = 300; S1 = 700
        // gives b = -200 and S2 = -200.
        S2[k] = MechSign(-a * s + b * c) * std::sqrt(a * a + b * b);
        if (IsU48(n)) {
            Widen(S1[k], S1_U48_min, S1_U48_max);
            Widen(S2[k], S2_U48_min, S2_U48_max);
        } else {
            Widen(S1[k], S1_U28_min, S1_U28_max);
            Widen(S2[k], S2_U28_min, S2_U28_max);
        }
    }
}

void THWMechCalc_U::Calc_QB18()
{
    const TLynU_MechData& d = *D;
    PNqb18 = Nqb18 * d.Pqb18;
    const double w = Nqb18 * Wind->FPressureFactor * d.Hqb18 * d.Dqb18 / 3;
    // Weight and wind act at right angles, so their thirds combine as a hypotenuse: 300 N and 400
    // N give 500 N.
    F_qb18 = std::hypot(PNqb18 / 3, w);
}

void THWMechCalc_U::Calc_Loads()
{
    const TLynU_MechData& d = *D;
    WLs1_U = WLs2_U = 0;
    for (int32_t n = 0; n < Ncab(); ++n) {
        const size_t k = size_t(n);
        if (IsU48(n)) {
            // Each force is measured against the limit for its own sign. A result of 1 means the
            // safety factor is just used up: if the factor were 4 and the limit 40000 N, a force
            // of 5000 N would give 0.5.
            WS1[k] = std::fabs(d.SFU48 * S1[k] / (S1[k] < 0 ? d.S1U48min : d.S1U48max));
            WS2[k] = std::fabs(d.SFU48 * S2[k] / (S2[k] < 0 ? d.S2U48min : d.S2U48max));
        } else {
            WS1[k] = std::fabs(d.SFU28 * S1[k] / (S1[k] < 0 ? d.S1U28min : d.S1U28max));
            WS2[k] = std::fabs(d.SFU28 * S2[k] / (S2[k] < 0 ? d.S2U28min : d.S2U28max));
        }
        MechTakeMax(WS1[k], WLs1_U);
        MechTakeMax(WS2[k], WLs2_U);
    }
    S1b_max = C1 * d.S1b1_max + (C2 + C6) * d.S1b2_max + C3 * d.S1b3_max + C5 * d.S1b5_max;
    S2b_max = C1 * d.S2b1_max + (C2 + C6) * d.S2b2_max + C3 * d.S2b3_max + C5 * d.S2b5_max;
    WLs1_b = std::fabs(MechDiv(d.SFU48 * F_rp1, S1b_max));
    WLs2_b = std::fabs(MechDiv(d.SFU48 * F_rp2, S2b_max));
    // The chain is set against its own limit without SFU48. A negative value cannot win the
    // maximum below, as the other loads there are not negative.
    WL_ch = F_kc / d.Sbch_max;
    WL_lynU = std::max({WLs1_U, WLs2_U, WLs1_b, WLs2_b, WL_ch});
    // Turns the load back into the safety factor that remains: a factor of 4 at a load of 0.5
    // leaves 8. Zero load would divide by zero, so it gives 0.
    SF_lynU = WL_lynU != 0 ? d.SFU48 / WL_lynU : 0;
    WL_qb18 = d.SFqb18 * F_qb18 / d.SQB18;
    SF_qb18 = WL_qb18 != 0 ? d.SFqb18 / WL_qb18 : 0;
}

// ================================================================ status

void THWMechCalc_U::Check()
{
    Status = {};
    if (!Status_CalcError) {
        try {
            const TLynU_MechData& d = *D;
            // Judges the mass shares, which come from weight alone; wind enters only through the
            // force tests further down.
            IncludeRigTensionBits(Status, Mcluster_rp1, Mcluster_rp2, Mcluster, hwmu_FrontRigNotTension,
                                  hwmu_FrontRigNotTensionNearly, hwmu_RearRigNotTension, hwmu_RearRigNotTensionNearly);
            if (WL_lynU > 1) Status.Include(hwmu_OverLoadArray);
            if (SF_lynU < 4) Status.Include(hwmu_SafetyFactorArray);
            // Without QB18 their load is 0 and SF_qb18 is 0 as well, which the test against 4
            // would report as too low.
            const bool subs = Nqb18 > 0;
            if (subs && WL_qb18 > 1) Status.Include(hwmu_OverLoadSub);
            if (subs && SF_qb18 < 4) Status.Include(hwmu_SafetyFactorSub);
            if (F_rp1 > Get_S1bmax_SFU48()) Status.Include(hwmu_Overload_f_rp1);
            if (F_rp2 > Get_S2bmax_SFU48()) Status.Include(hwmu_Overload_f_rp2);
            // Both ends count: a range of -6 to 10 breaks limits of -5 to 20 through its minimum,
            // although its maximum fits.
            auto outside = [](double aMin, double aMax, const TMinMaxRec& r) { return aMin < r.min || aMax > r.max; };
            if (outside(S1_U48_min, S1_U48_max, d.S1_U48)) Status.Include(hcmu_Overload_S1_U48);
            if (outside(S2_U48_min, S2_U48_max, d.S2_U48)) Status.Include(hcmu_Overload_S2_U48);
            if (outside(S1_U28_min, S1_U28_max, d.S1_U28)) Status.Include(hcmu_Overload_S1_U28);
            if (outside(S2_U28_min, S2_U28_max, d.S2_U28)) Status.Include(hcmu_Overload_S2_U28);
            if (F_kc > d.F_ch_max) Status.Include(hwmu_Overload_f_kc);
            if (subs && F_qb18 > d.F_qb18rig_max) Status.Include(hwmu_Overload_F_qb18);
            // OK is set only when nothing else is, so even a warning keeps it out.
            if (Status.IsEmpty()) Status.Include(hwmu_OK);
        } catch (const EMathError&) {
            // Bits set before the exception stay in Status, and the calculation error joins them
            // below.
            Status_CalcError = true;
        }
    }
    if (Status_CalcError) Status.Include(hwmu_CalcError);
}

int32_t THWMechCalc_U::LED_Status() const { return MechLED(Status, UWarningStatusSet, hwmu_OK); }

// ================================================================ reports

void LynUReport_Cluster(TChoiceItems& aList, const TLynClassicMechRec& /*aSettings*/, const THWMechCalc_U& aCalc,
                        const THWMechSystemQuery& aSystem)
{
    using S = THWMechUStatusSet;
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    if (!AddClassicClusterHead(aList, aSystem)) return;
    const THWMechCalc_U& c = aCalc;
    // The writer adds nothing while Status is empty, so Check has to run before this report; only
    // the cluster head would appear otherwise.
    THWMechLineWriter<S> w(aList, c.Status, UWarningStatusSet);
    // Each mask holds the error and its warning, letting the writer choose red for the first and
    // the warning colour when only the second is set.
    const S front = {hwmu_FrontRigNotTension, hwmu_FrontRigNotTensionNearly};
    const S rear = {hwmu_RearRigNotTension, hwmu_RearRigNotTensionNearly};

    THWMechGeometryLines g;
    g.Angle = aSystem.Get_MechPositionAngle();
    g.LowerAngle = c.Get_LowerCabAngle();
    g.Height = c.Hcluster;
    g.Width = c.Wcluster;
    g.Depth = c.Dcluster;
    g.RearHeight = c.Hrp1;
    g.FrontHeight = c.Hrp2;
    g.LowerHeight = c.Zlower;
    g.Distance = c.Get_DistanceBetweenRigPoints();
    g.GCToFront = c.Xgc2rp2;
    g.GCToRear = c.Xgc2rp1;
    g.FrontClearanceText = c.Get_Clearance_C2();
    g.RearClearance = c.CL1;
    g.Mass = c.Mcluster;
    g.FrontShare = c.Mcluster_rp2;
    g.RearShare = c.Mcluster_rp1;
    AddMechGeometryLines(g, MechGeometrySink(w, front, rear));
    // The forces come in pairs, the allowed value and then the applied one. Only the applied line
    // carries a mask and the rule, so the limit above it stays plain.
    w.Line(ResStr(MechStr::SUAllowedRear) + ForceToStr(c.Get_S1bmax_SFU48()));
    w.Line(ResStr(MechStr::SUAppliedRear) + ForceToStr(c.F_rp1), true, {hwmu_Overload_f_rp1});
    w.Line(ResStr(MechStr::SUAllowedFront) + ForceToStr(c.Get_S2bmax_SFU48()));
    w.Line(ResStr(MechStr::SUAppliedFront) + ForceToStr(c.F_rp2), true, {hwmu_Overload_f_rp2});
    w.Line(ResStr(MechStr::SUAllowedU48S1) + c.Get_PressureTensile_U48_S1());
    w.Line(ResStr(MechStr::SUAppliedU48S1) + c.Get_LoadApplied_U48_S1(), true, {hcmu_Overload_S1_U48});
    w.Line(ResStr(MechStr::SUAllowedU48S2) + c.Get_PressureTensile_U48_S2());
    w.Line(ResStr(MechStr::SUAppliedU48S2) + c.Get_LoadApplied_U48_S2(), true, {hcmu_Overload_S2_U48});
    w.Line(ResStr(MechStr::SUAllowedU28S1) + c.Get_PressureTensile_U28_S1());
    w.Line(ResStr(MechStr::SUAppliedU28S1) + c.Get_LoadApplied_U28_S1(), true, {hcmu_Overload_S1_U28});
    w.Line(ResStr(MechStr::SUAllowedU28S2) + c.Get_PressureTensile_U28_S2());
    w.Line(ResStr(MechStr::SUAppliedU28S2) + c.Get_LoadApplied_U28_S2(), true, {hcmu_Overload_S2_U28});
    w.Line(ResStr(MechStr::SUAllowedChain) + c.Get_LoadOnTolvingBeamChain());
    w.Line(ResStr(MechStr::SUAppliedChain) + ForceToStr(c.F_kc), true, {hwmu_Overload_f_kc});
    w.Line(ResStr(MechStr::SUAllowedQB18) + c.Get_LoadOnQB18Rig());
    w.Line(ResStr(MechStr::SUAppliedQB18) + ForceToStr(c.F_qb18), true, {hwmu_Overload_F_qb18});
    w.Line(QStringLiteral(" "));
}

void LynUReport_WorkingLoad(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aShowResults,
                            const THWMechCalc_U& aCalc)
{
    using S = THWMechUStatusSet;
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    const S& st = aCalc.Status;
    // The head calls the lambda before it returns, so capturing the locals by reference is sound.
    const bool goOn = AddClassicWorkingLoadHead(
        aList, aSettings, st.Contains(hwmu_CalcError), aShowResults, MechStr::SUCluster, true, [&] {
            THWMechLineWriter<S> w(aList, st);
            w.Line(ResStr(MechStr::SWLPercent4) + ZahlToStrFixed(100 * aCalc.WL_lynU, 0), false, {hwmu_OverLoadArray});
            w.Line(ResStr(MechStr::SWLSafetyFactor) + ZahlToStrFixed(aCalc.SF_lynU, 1), true, {hwmu_SafetyFactorArray});
            if (aCalc.Nqb18 > 0) {
                // Goes straight to the list because a heading has no status of its own; the writer
                // is needed only for the rated lines.
                aList.AddObject(ResStr(MechStr::SUQB18Cluster), 0);
                w.Line(ResStr(MechStr::SWLPercent4) + ZahlToStrFixed(100 * aCalc.WL_qb18, 0), false, {hwmu_OverLoadSub});
                w.Line(ResStr(MechStr::SWLSafetyFactor) + ZahlToStrFixed(aCalc.SF_qb18, 1), true,
                       {hwmu_SafetyFactorSub});
            }
        });
    if (!goOn) return;
    // Bits without an entry here, such as the tension warnings, add no text, but they still bring
    // the blank line because the status is not exactly OK.
    AddMechStatusMessages(
        aList, st == S{hwmu_OK}, st.IsEmpty(),
        {{st.Contains(hwmu_FrontRigNotTension), MechStr::SFrontNotTension},
         {st.Contains(hwmu_RearRigNotTension), MechStr::SRearNotTension},
         {st.Contains(hwmu_OverLoadArray), MechStr::SUOverLoad},
         {st.Contains(hwmu_OverLoadSub), MechStr::SUOverLoadSub},
         {st.Contains(hwmu_SafetyFactorArray) || st.Contains(hwmu_SafetyFactorSub), MechStr::SSafetyFactorLow}});
}

void LynUReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_U& aCalc)
{
    FillMechAngleSequence(
        aList, aCalc.Get_NumAngles(), ResStr(MechStr::SAngleBumper), [&aCalc](int32_t n) { return aCalc.Get_RigAngle(n); },
        [&aCalc](int32_t n) { return aCalc.Get_TotalAngle(n); });
}
