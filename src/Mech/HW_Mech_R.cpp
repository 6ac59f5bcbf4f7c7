/*
 * Works out how a hanging cluster of R8 cabinets, with or without a column of QB12 subs beside it,
 * loads its bumper and rigging, and writes the results as text lists. The constructor turns the
 * settings into part objects, 0/1 part flags and an input-error flag. Calc then fills the result
 * fields in a fixed order, first for the cluster at rest and then for the cluster swung by the
 * wind. Check turns those results into Status bits, which LED_Status and the reports read. The
 * order is therefore Calc, Check, then the reports. In the cluster's frame x grows to the rear and
 * z downwards, but rigging points are stored with z as a height.
 */
#include "HW_Mech_R.h"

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

// ================================================================ parts

THWMechCalc_Data::THWMechCalc_Data(const T3DimRec& aDim, double aMass, const THWGCRec& aGC)
    : Dim(aDim), M(aMass), P(WeightOfMass(aMass)), GC(aGC)
{
}

THWMechCalc_Data::~THWMechCalc_Data() = default;

// The centre of gravity lies at half the depth and half the height: 0.22 / 2 = 0.11 and 0.25 / 2 =
// 0.125.
TLynR_MechData_Array_R8::TLynR_MechData_Array_R8() : THWMechCalc_Data({0.4, 0.25, 0.22}, 13, {0.11, 0.125}) {}

// The x of 1.15 is larger than the sub's own depth of 0.754. It is measured from the origin of the
// cluster, so Calc_GravityCenter can add it to the array's moment without a shift.
TLynR_MechData_Sub_QB12::TLynR_MechData_Sub_QB12() : THWMechCalc_Data({0.6, 0.4, 0.754}, 35, {1.15, 0.23}) {}

TLynR_MechData_Bumper_R8::TLynR_MechData_Bumper_R8() : THWMechCalc_Data({0.429, 0.084, 0.332}, 11, {0.162, -0.056})
{
}

TLynR_MechData_Linkbar::TLynR_MechData_Linkbar() : THWMechCalc_Data({0.046, 0.046, 1.5}, 9, {0.75, -0.042}) {}

// The link bar is a part of its own inside this one. Its 9 are not contained in the 15 here, and
// Calc_Weights adds both.
TLynR_MechData_QB12BumperLinkbar::TLynR_MechData_QB12BumperLinkbar()
    : THWMechCalc_Data({0.6, 0.12, 0.7}, 15, {1.15, -0.042}), LB(std::make_unique<TLynR_MechData_Linkbar>())
{
}

// Type 1 puts the bar to the rear and -1 to the front. With 0 the rigging points and the centre of
// gravity keep their defaults, which does no harm as the bar's flag bc_Ex is then 0.
TLynR_MechData_Extensionbar::TLynR_MechData_Extensionbar(int32_t aExType)
    : THWMechCalc_Data({0.046, 0.046, 0.8}, 4, {}), ExType(aExType)
{
    if (ExType == 1) Init_Rear();
    else if (ExType == -1) Init_Front();
}

void TLynR_MechData_Extensionbar::Init_Rear()
{
    // The distance of the two points below: 0.725 - 0.075 = 0.65. The front position has the same
    // distance, 0.245 + 0.405, so D_rp must follow a change of either point.
    D_rp = 0.65;
    RP2 = {0.075, -0.1};
    RP1 = {0.725, -0.13};
    GC = {0.4, -0.042};
}

void TLynR_MechData_Extensionbar::Init_Front()
{
    D_rp = 0.65;
    RP2 = {-0.405, -0.13};
    RP1 = {0.245, -0.1};
    GC = {-0.0668, -0.042};
}

THWMechCalc_Array_R::THWMechCalc_Array_R(double aZ_bump) : THWMechCalc_Data({}, 0, {}), Z_bump(aZ_bump) {}

void THWMechCalc_Array_R::Weights_On_Rigging_Points_without_wind()
{
    M_rp2 = MechDiv(M * (GC.x - RP1.x), RP2.x - RP1.x);
    M_rp1 = MechDiv(M * (GC.x - RP2.x), RP1.x - RP2.x);
}

// The same balance on the swung geometry, from weight alone. When there is wind,
// Calc_RiggingPointLoads later replaces both values.
void THWMechCalc_Array_R::Weights_On_Rigging_Points_with_wind()
{
    M_rp2_w = MechDiv(M * (GC_w.x - RP1_w.x), RP2_w.x - RP1_w.x);
    M_rp1_w = MechDiv(M * (GC_w.x - RP2_w.x), RP1_w.x - RP2_w.x);
}

// ================================================================ construction

THWMechCalc_R::THWMechCalc_R(const TLynClassicMechRec& aSettings, int32_t aNR805, int32_t aNR830, double aZbump,
                             const TLynRigAngleArr& aRigAngles)
{
    // Bad input does not throw here. It sets FInputError, the parts are still built so that
    // getters and reports find them, and Calc raises the error.
    ConfigType = aSettings.LynRConfigType;
    SecType = aSettings.SecType;
    int32_t exType = 0;
    // Each known configuration sets one of the bc_ flags to 1. The formulas multiply by these
    // flags instead of branching, so a part that isn't used drops out.
    switch (ConfigType) {
    case hwlr_ClusterOnly: bc_B = 1; break;
    case hwlr_ClusterOnly_ExRear: bc_Ex = 1, exType = 1; break;
    case hwlr_ClusterOnly_ExFront: bc_Ex = 1, exType = -1; break;
    // The bar object is built in its rear form here too, but bc_Ex is not set, so its mass and
    // rigging points don't count.
    case hwlr_ClusterPlusQB: bc_QB12 = 1, exType = 1; break;
    default: FInputError = true; break;
    }
    NQB12 = aSettings.LynRNumQB12;
    NR805 = aNR805;
    NR830 = aNR830;
    // Added in 64 bits, since two large 32-bit counts could overflow before the limit below is
    // tested.
    const int64_t all = int64_t(aNR805) + aNR830;
    if (aNR805 < 0 || aNR830 < 0 || NQB12 < 0 || all > MechMaxCabinets || NQB12 > MechMaxCabinets)
        FInputError = true;
    // beyond the counts the products allow there is no rigging to check: the
    // R805 and R830 of the array, the QB12 of the family's sub column on the link bar
    if (!MechUnitsAllowed(aSettings.Product, aNR805, aNR830, 0, 0, kpmu_Standard) ||
        !MechBesideUnitsAllowed(aSettings.Product, NQB12))
        FInputError = true;
    if (!MechWindAndSecuringOK(aSettings.WindType, aSettings.WindSpeedType, aSettings.SecType)) FInputError = true;
    // Construction goes on after an input error, and NR8 bounds the loops over the fixed-size
    // angle arrays, so it has to be limited in any case.
    NR8 = MechClampCount(all);
    // Without an error the test above has already shown NQB12 to lie within 0..MechMaxCabinets.
    if (FInputError) NQB12 = MechClampCount(NQB12);
    if (!MechRigAnglesOK(aRigAngles, NR8, aSettings.Product)) FInputError = true;
    // Angles arrive in degrees and are kept in radians. Entry 0 is the angle of the bumper; the
    // later ones are the angles between neighbouring cabinets.
    for (int32_t n = 0; n < NR8; ++n) RigAngles[size_t(n)] = aRigAngles[size_t(n)] * MechDegToRad;
    Phi_bump = RigAngles[0];
    if (!MechBumperHeightOK(aZbump)) FInputError = true;
    Wind = std::make_unique<THWMechCalc_WindForces>(aSettings.WindType, aSettings.WindSpeedType);
    R8 = std::make_unique<TLynR_MechData_Array_R8>();
    QB12 = std::make_unique<TLynR_MechData_Sub_QB12>();
    BR8 = std::make_unique<TLynR_MechData_Bumper_R8>();
    BQB12 = std::make_unique<TLynR_MechData_QB12BumperLinkbar>();
    Ex = std::make_unique<TLynR_MechData_Extensionbar>(exType);
    Cluster = std::make_unique<THWMechCalc_Array_R>(aZbump);
}

THWMechCalc_R::~THWMechCalc_R() = default;

// ================================================================ small functions

double THWMechCalc_R::Get_RigAngle(int32_t n) const
{
    // Returns degrees, and 0 for an index outside the cabinets in use.
    return n >= 0 && n < NR8 ? RigAngles[size_t(n)] * MechRadToDeg : 0.0;
}

double THWMechCalc_R::Get_TotalAngle(int32_t n) const
{
    return n >= 0 && n < NR8 ? Psi_w[size_t(n)] * MechRadToDeg : 0.0;
}

double THWMechCalc_R::Get_LowerCabAngle() const { return NR8 > 0 ? Psi_w[size_t(NR8 - 1)] * MechRadToDeg : 0.0; }

double THWMechCalc_R::Get_DistanceBetweenRigPoints() const { return std::fabs(Cluster->RP1_w.x - Cluster->RP2_w.x); }

// Positive while the centre of gravity lies in front of the rear point RP1, negative once it
// passes behind it. Together with Get_DistanceGCToRP2 it adds up to the signed distance of the two
// points.
double THWMechCalc_R::Get_DistanceGCToRP1() const { return Cluster->RP1_w.x - Cluster->GC_w.x; }

double THWMechCalc_R::Get_DistanceGCToRP2() const { return Cluster->GC_w.x - Cluster->RP2_w.x; }

QString THWMechCalc_R::Get_LiftingFactor() const
{
    return ResStr(Wind->FHasWind ? MechStr::SRLiftingWind : MechStr::SRLiftingNoWind);
}

QString THWMechCalc_R::Get_BR8_S1() const
{
    return ForcePair(BR8->S1.min, BR8->S1.max);
}

QString THWMechCalc_R::Get_BR8_S2() const
{
    return ForcePair(BR8->S2.min, BR8->S2.max);
}

// ================================================================ calculation

void THWMechCalc_R::ForEachResult(void (*aVisit)(double&))
{
    // Hands each result to the visitor by reference, so the visitor may change it. The list also
    // holds values set by the constructor, such as RigAngles, Phi_bump and Z_bump. A new result
    // field must be added here, or MechRunCalculation's visitor won't reach it.
    for (TLynRigAngleArr* a : {&RigAngles, &Psi, &Psi_w, &Psi_w_deg})
        for (double& x : *a) aVisit(x);
    THWMechCalc_Array_R& c = *Cluster;
    for (THWGCRec* p : {&GCNR8, &GCNR8_w, &GCNQB12, &GCNQB12_w, &BRP2, &BRP1, &FWR8, &FWQB12, &FWR8_w, &FWQB12_w,
                        &c.GC, &c.RP1, &c.RP1_w, &c.RP2, &c.RP2_w, &c.GC_w}) {
        aVisit(p->x);
        aVisit(p->z);
    }
    for (T3DimRec* d : {&c.Dim, &c.Dim_w}) {
        aVisit(d->W);
        aVisit(d->H);
        aVisit(d->D);
    }
    for (TMinMaxRec* r : {&c.XNR8, &c.XNR8_w}) {
        aVisit(r->min);
        aVisit(r->max);
    }
    for (double* x : {&Phi_bump, &Phi_bump_w, &MNR8, &MNQB12, &MEx, &MLB, &MBQB12, &D_NR8, &H_NR8, &D_NR8_w,
                      &H_NR8_w, &D_NQB12, &H_NQB12, &D_NQB12_w, &H_NQB12_w, &MRP0, &FSec, &c.M, &c.P, &c.Z_bump,
                      &c.Z_lower, &c.Z_lower_w, &c.M_rp1, &c.M_rp2, &c.M_rp1_w, &c.M_rp2_w, &c.C1, &c.C2, &c.C1_w,
                      &c.C2_w, &c.dPhi_bump, &c.Fs1, &c.Fs2, &c.WL, &c.SF_real, &c.S, &c.S1, &c.S2, &c.WLs,
                      &c.WLs1, &c.WLs2, &c.WLT, &c.T, &c.Ffr, &c.Fw})
        aVisit(*x);
}

void THWMechCalc_R::Calc()
{
    // The steps depend on each other. The centre of gravity needs the total mass and the cabinet
    // angles, the wind offset needs the geometry at rest, and the second pass needs the swung
    // bumper angle. Calc_Forces has to set FSec before Calc_RiggingPointLoads uses it.
    Status_CalcError = MechRunCalculation(
        [this] {
            // Raised inside the callback, so the error passes through MechRunCalculation first,
            // whose result becomes Status_CalcError.
            if (FInputError) RaiseMechInputError();
            MechChecked(Wind->FPressureFactor);
            Calc_Weights();
            Calc_Dimensions(Phi_bump, Psi, false);
            Cluster->GC = Calc_GravityCenter(Phi_bump, Psi, GCNR8, GCNQB12);
            Cluster->Weights_On_Rigging_Points_without_wind();
            Calc_WindOffset();
            Calc_Dimensions(Phi_bump_w, Psi_w, true);
            Cluster->GC_w = Calc_GravityCenter(Phi_bump_w, Psi_w, GCNR8_w, GCNQB12_w);
            Cluster->Weights_On_Rigging_Points_with_wind();
            Calc_Forces();
            Calc_RiggingPointLoads();
        },
        [this](void (*aVisit)(double&)) { ForEachResult(aVisit); });
}

// The array bumper counts in each configuration, the other bars through their flags. Six cabinets
// alone give 6 * 13 + 11 = 89; with an extension bar it is 93.
void THWMechCalc_R::Calc_Weights()
{
    MNR8 = NR8 * R8->M;
    MNQB12 = NQB12 * QB12->M;
    MEx = bc_Ex * Ex->M;
    MLB = bc_QB12 * BQB12->LB->M;
    MBQB12 = bc_QB12 * BQB12->M;
    Cluster->M = MNR8 + BR8->M + MEx + MNQB12 + MBQB12 + MLB;
    Cluster->P = WeightOfMass(Cluster->M);
}

// Computes the outline, the rigging points and the clearances for one bumper angle. It runs once
// at rest and once swung, and aSwung selects which set of fields takes the results. It also fills
// aPsi, which the later steps read.
void THWMechCalc_R::Calc_Dimensions(double aPhi, TLynRigAngleArr& aPsi, bool aSwung)
{
    THWMechCalc_Array_R& c = *Cluster;
    const double H8 = R8->Dim.H, D8 = R8->Dim.D;
    const double Db = BR8->Dim.D, Hb = BR8->Dim.H, De = Ex->Dim.D, Dl = BQB12->LB->Dim.D;
    const double cp = std::cos(aPhi), sp = std::sin(aPhi);
    T3DimRec dim;
    dim.W = bc_QB12 * QB12->Dim.W + (1 - bc_QB12) * R8->Wrig;
    aPsi[0] = aPhi;
    // Each cabinet's absolute angle is that of the one above less the angle between them: a bumper
    // at 5 degrees with 2 and 3 below gives 5, 3 and 0.
    for (int32_t n = 1; n < NR8; ++n) aPsi[size_t(n)] = aPsi[size_t(n - 1)] - RigAngles[size_t(n)];
    double sumSin = 0, sumCos = 0, front = 0;
    for (int32_t n = 0; n < NR8; ++n) {
        const double s = std::sin(aPsi[size_t(n)]);
        sumSin += s;
        sumCos += std::cos(aPsi[size_t(n)]);
        // Only cabinets with a positive angle shift the stack to the front, so only they move
        // x.min.
        front += std::max(s, 0.0);
        if (aSwung && n >= 1) Psi_w_deg[size_t(n)] = aPsi[size_t(n)] * MechRadToDeg;
    }
    const double dNR8 = std::fabs(H8 * sumSin), hNR8 = std::fabs(H8 * sumCos);
    TMinMaxRec x;
    x.min = -H8 * front;
    // Two cabinets at 10 degrees give x.min = -0.087 and a depth offset of 0.087, so x.max = 0.087
    // + 0.22 * cos(10) - 0.087 = 0.217.
    x.max = NR8 > 0 ? dNR8 + std::fabs(D8 * std::cos(aPsi[size_t(NR8 - 1)])) + x.min : 0;
    const double dQB = QB12->Dim.D, hQB = NQB12 * QB12->Dim.H;

    // Overall depth and height depend on which bar lies on top. A negative bumper angle has a
    // negative sine, so subtracting bar depth * sp adds height: 0.332 at -5 degrees adds 0.029.
    switch (ConfigType) {
    case hwlr_ClusterOnly:
        dim.D = std::max(x.max, Db * cp) - x.min;
        dim.H = hNR8 + Hb * cp - (aPhi < 0 ? Db * sp : 0);
        break;
    case hwlr_ClusterOnly_ExRear:
        dim.D = std::max(x.max, De * cp) - x.min;
        dim.H = hNR8 + Hb * cp - (aPhi < 0 ? De * sp : 0);
        break;
    case hwlr_ClusterOnly_ExFront:
        dim.D = std::max(x.max, Db * cp) + (De - Db) * cp;
        // This bar extends De - Db = 0.8 - 0.332 = 0.468 past the bumper at the front, so here it
        // is the positive angle that adds height.
        dim.H = hNR8 + Hb * cp + (aPhi > 0 ? (De - Db) * sp : 0);
        break;
    case hwlr_ClusterPlusQB:
        dim.D = std::max(x.max, Dl * cp) - x.min;
        // The array and the subs hang side by side, so the taller of the two columns decides the
        // height.
        dim.H = std::max(hNR8, hQB) + Hb * cp - (aPhi < 0 ? Dl * sp : 0);
        break;
    }

    // Only one flag is 1, so the sum picks the rigging point of the bar in use.
    BRP2 = BR8->RP2 * bc_B + Ex->RP2 * bc_Ex + BQB12->RP2 * bc_QB12;
    BRP1 = BR8->RP1 * bc_B + Ex->RP1 * bc_Ex + BQB12->RP1 * bc_QB12;
    THWGCRec rp2 = RotateGC(BRP2, cp, sp), rp1 = RotateGC(BRP1, cp, sp);
    // From here on z of a rigging point is a height, counted upwards from the level Z_bump refers
    // to, while centres of gravity keep z as a depth below the bumper. Mixing the two needs a
    // conversion, as in Calc_RiggingPointLoads.
    rp2.z = c.Z_bump - rp2.z;
    rp1.z = c.Z_bump - rp1.z;
    // The clearance from the rear point to the rearmost edge of the array, held at 0.1 * cp or
    // more.
    const double c1 = std::max(x.max - rp1.x, 0.1 * cp);
    // The values at rest must survive the swung pass: Calc_WindOffset works from them, and Check
    // uses the shares at rest when there is no wind.
    if (aSwung) {
        c.Dim_w = dim;
        c.XNR8_w = x;
        D_NR8_w = dNR8;
        H_NR8_w = hNR8;
        D_NQB12_w = dQB;
        H_NQB12_w = hQB;
        c.RP1_w = rp1;
        c.RP2_w = rp2;
        c.C1_w = c1;
        c.C2_w = std::max(rp2.x - x.min, 0.1 * cp);
        c.Z_lower_w = c.Z_bump - hNR8;   // the sub column is not considered
    } else {
        c.Dim = dim;
        c.XNR8 = x;
        D_NR8 = dNR8;
        H_NR8 = hNR8;
        D_NQB12 = dQB;
        H_NQB12 = hQB;
        c.RP1 = rp1;
        c.RP2 = rp2;
        c.C1 = c1;
        c.C2 = std::max(std::fabs(rp2.x - x.min), 0.1 * cp);
        c.Z_lower = c.Z_bump - std::max(hNR8, hQB);
    }
}

// Returns the centre of gravity of the whole cluster and passes those of the array and the sub
// column back through the two references. Calc_Weights must have run before, because the part
// masses and Cluster->M are used.
THWGCRec THWMechCalc_R::Calc_GravityCenter(double aPhi, const TLynRigAngleArr& aPsi, THWGCRec& aGCNR8,
                                           THWGCRec& aGCNQB12) const
{
    // each cabinet's centre of gravity turned with the cabinet, from its top front corner
    const double H8 = R8->Dim.H;
    THWGCRec top, sum;
    for (int32_t n = 0; n < NR8; ++n) {
        const double psi = aPsi[size_t(n)];
        // The cabinet is added before top moves on to its lower corner, so top still is the corner
        // this cabinet hangs from.
        sum = sum + top + R8->Rot_GC(psi);
        top = top + THWGCRec{-H8 * std::sin(psi), H8 * std::cos(psi)};
    }
    // A plain mean is enough because each cabinet has the same mass. Two upright ones have their
    // centres at 0.125 and 0.375, which gives 0.25.
    aGCNR8 = NR8 > 0 ? THWGCRec{sum.x / NR8, sum.z / NR8} : THWGCRec{};
    aGCNQB12 = {};
    if (NQB12 > 0) {
        aGCNQB12 = QB12->Rot_GC(aPhi);
        // Moves from the centre of the first sub to the middle of the column, straight down: three
        // subs add (3 - 1) * 0.5 * 0.4 = 0.4.
        aGCNQB12.z += (NQB12 - 1) * 0.5 * QB12->Dim.H;
    }
    // Sums mass times position. Parts that aren't used have a mass of 0 and add nothing.
    const THWGCRec moment = aGCNR8 * MNR8 + BR8->Rot_GC(aPhi) * BR8->M + Ex->Rot_GC(aPhi) * MEx +
                            BQB12->LB->Rot_GC(aPhi) * MLB + BQB12->Rot_GC(aPhi) * MBQB12 + aGCNQB12 * MNQB12;
    return {MechDiv(moment.x, Cluster->M), MechDiv(moment.z, Cluster->M)};
}

// Finds the angle by which the wind turns the hanging cluster and adds it to the bumper angle.
// Without any cabinet or sub it returns early with a swung angle of 0.
void THWMechCalc_R::Calc_WindOffset()
{
    THWMechCalc_Array_R& c = *Cluster;
    Phi_bump_w = 0;
    if (NR8 + NQB12 <= 0) return;
    const double p = Wind->FPressureFactor;
    const double q8 = p * R8->Dim.W, qs = p * QB12->Dim.W;
    FWR8.x = q8 * D_NR8;
    FWR8.z = q8 * H_NR8;
    FWQB12.z = qs * H_NQB12;
    // Takes the larger of the array's and the subs' force on the height, not their sum, and
    // combines it with the array's force on its depth.
    c.Fw = std::hypot(FWR8.x, std::max(std::fabs(FWR8.z), std::fabs(FWQB12.z)));
    // the moment of the wind on every face about the pivot
    MRP0 = Loads(0, c.GC, Psi, GCNQB12).MomentAbout(RP0);
    // A secured cluster does not swing. With securing from the bottom, Calc_Forces turns the same
    // moment into a holding force.
    if (SecType != hws_Not) {
        c.dPhi_bump = 0;
    } else {
        // the swing about the pivot that balances the wind moment by the weight of the whole cluster
        const double g = c.GC.z - RP0.z;
        // With the centre of gravity level with the pivot the weight has no lever for this
        // balance, so the swing is set to a quarter turn and marked as overload.
        if (g == 0) {
            c.dPhi_bump = WConst::PiHalf;
            Status.Include(hwms_OverLoad);
        } else {
            const double f = MechDiv(MechDiv(MRP0, c.P), g);
            // asin is defined only up to 1. A moment of 200, a weight of 1000 and a lever of 0.4
            // give f = 0.5 and a swing of 30 degrees; above 1 the weight can't balance the wind,
            // and the angle stops at 90 degrees with the sign of the moment.
            if (std::fabs(f) <= 1) {
                c.dPhi_bump = std::asin(f);
            } else {
                c.dPhi_bump = MechSign(f) * WConst::PiHalf;
                Status.Include(hwms_OverLoad);
            }
        }
    }
    Phi_bump_w = Phi_bump + c.dPhi_bump;
}

// Gathers the weight and the wind forces into one body. It serves both the swing at rest angles
// and the rigging reactions at swung angles, so the caller must pass angles and sub centre of the
// same state.
THWMechBody THWMechCalc_R::Loads(double aWeight, const THWGCRec& aGC, const TLynRigAngleArr& aPsi,
                                  const THWGCRec& aGCNQB12) const
{
    const double p = Wind->FPressureFactor;
    const double H8 = R8->Dim.H;
    THWMechBody body;
    body.AddWeight(aWeight, aGC);
    THWGCRec top;
    for (int32_t n = 0; n < NR8; ++n) {
        const double psi = aPsi[size_t(n)];
        body.AddFaceWind(p * R8->Dim.W, H8, psi, top);
        top = top + THWGCRec{-H8 * std::sin(psi), H8 * std::cos(psi)};
    }
    // the subs beside the array take the wind on their height, at their centre
    if (NQB12 > 0) body.Add(-p * QB12->Dim.W * NQB12 * QB12->Dim.H, 0, aGCNQB12);
    return body;
}

void THWMechCalc_R::Calc_RiggingPointLoads()
{
    // the swung cluster hangs from its two rigging points: its weight, the wind on every face and the
    // securing at the bottom of the stack
    THWMechCalc_Array_R& c = *Cluster;
    THWMechBody body = Loads(c.P, c.GC_w, Psi_w, GCNQB12_w);
    const double H8 = R8->Dim.H;
    double x = 0;
    // Follows the lower corners down the array to the x of its bottom end, where the securing
    // force acts.
    for (int32_t n = 0; n < NR8; ++n) x -= H8 * std::sin(Psi_w[size_t(n)]);
    body.Add(FSec, 0, {x, H_NR8_w});
    // Z_bump minus the stored height gives back the depth below the bumper, the frame in which the
    // body's forces are placed.
    const THWMechTwoPointReactions r = MechTwoPointReactions(body, {c.RP1_w.x, c.Z_bump - c.RP1_w.z},
                                                             {c.RP2_w.x, c.Z_bump - c.RP2_w.z});
    // Without wind the shares from the plain moment balance stay. The division by 10 brings the
    // reactions to the scale of the mass shares, which Check compares with M.
    if (Wind->FHasWind) {
        c.M_rp1_w = r.V1 / 10;
        c.M_rp2_w = r.V2 / 10;
    }
}

// Derives the bumper forces, the force on the sub rails and the bar moment from the swung
// geometry, then divides each by its limit. A ratio above 1 means the part is overloaded.
void THWMechCalc_R::Calc_Forces()
{
    THWMechCalc_Array_R& c = *Cluster;
    const double p = Wind->FPressureFactor;
    const double q8 = p * R8->Dim.W, qs = p * QB12->Dim.W;
    const double G8 = WeightOfMass(MNR8), Gs = WeightOfMass(MNQB12);
    const double De = Ex->Dim.D, Dl = BQB12->LB->Dim.D;
    // The wind moment divided by the lever from the pivot to the bottom of the array. Other kinds
    // of securing leave the force at 0.
    const double Fsec = SecType == hws_FromBottom ? MechDiv(MRP0, H_NR8_w - RP0.z) : 0;
    FSec = Fsec;
    FWR8_w.x = q8 * D_NR8_w;
    FWR8_w.z = q8 * H_NR8_w;
    const double mG = G8 * (GCNR8_w.x - P0.x);
    // The wind acts at half of each extent, while the securing force works against it with the
    // full height as its lever.
    const double mW = FWR8_w.x * D_NR8_w / 2 + FWR8_w.z * H_NR8_w / 2 - Fsec * H_NR8_w;
    const double cw = std::cos(-Phi_bump_w), sw = std::sin(-Phi_bump_w);
    // A carries the weight's part and B the wind's part, worked out in the same way, so the two
    // can be added for Fs1.
    const double A = (mG + 0.078 * G8 * cw) * 2.5;
    const double B = (mW + 0.078 * (FWR8_w.x * cw - (FWR8_w.z - Fsec) * sw)) * 2.5;
    const double a1 = G8 / 2 - A * cw, b1 = A * sw;
    const double a2 = FWR8_w.x / 2 - B * cw, b2 = (FWR8_w.z - Fsec) / 2 + B * sw;
    c.Fs1 = A + B;
    // hypot loses the sign, so each part gets back that of its first component: (3, 4) counts as 5
    // and (-3, 4) as -5. Parts of opposite sign then reduce each other.
    c.Fs2 = MechSign(a1) * std::hypot(a1, b1) + MechSign(a2) * std::hypot(a2, b2);
    c.Ffr = std::hypot(qs * QB12->Dim.H * NQB12, Gs) / 3;
    // The extra factor LF applies only without wind; with wind it is 1.
    const double Lf = Wind->FHasWind ? 1.0 : R8->LF;
    c.S1 = c.Fs1 * R8->SF * Lf;
    c.S2 = c.Fs2 * R8->SF * Lf;
    // The bumper has separate limits for the two directions, so the sign of the force decides
    // which one it is measured against.
    c.WLs1 = c.S1 / (c.S1 >= 0 ? BR8->S1.max : BR8->S1.min);
    c.WLs2 = c.S2 / (c.S2 >= 0 ? BR8->S2.max : BR8->S2.min);
    c.S = c.Ffr * QB12->SF * Lf;
    c.WLs = c.S / BQB12->S_fr;
    // The first term vanishes when bc_B is 1, that is for a bumper without an added bar, and the
    // second without subs. With De = 0.8 the first factor is 0.65 / 0.7 = 0.929.
    c.T = ((1 - bc_B) * (De - 0.15) * (mG + mW) / (De - 0.1) + Gs * 0.0465 / (Dl - 0.1)) * 1.5 * Lf;
    c.WLT = std::fabs(c.T / BQB12->LB->T_limit);
    c.WL = std::max({c.WLs1, c.WLs2, c.WLs, c.WLT});
    // A working load of 0.75 gives 2.0, and a load of 1 gives the 1.5 that Check demands. The test
    // for 0 avoids a division by zero.
    c.SF_real = c.WL != 0 ? 1.5 / c.WL : 0;
}

// ================================================================ status

void THWMechCalc_R::Check()
{
    // Only adds bits and clears none, so an overload noted by Calc_WindOffset is kept. After a
    // failed calculation the results are not judged, and only the error bit is added.
    if (!Status_CalcError) {
        try {
            const THWMechCalc_Array_R& c = *Cluster;
            const bool wind = Wind->FHasWind;
            // Takes the shares that belong to the wind setting: a is the rear point RP1, b the
            // front point RP2.
            const double a = wind ? c.M_rp1_w : c.M_rp1, b = wind ? c.M_rp2_w : c.M_rp2, M = c.M;
            IncludeRigTensionBits(Status, a, b, M, hwms_FrontRigNotTension, hwms_FrontRigNotTensionNearly,
                                  hwms_RearRigNotTension, hwms_RearRigNotTensionNearly);
            if (c.WL > 1) Status.Include(hwms_OverLoad);
            // One moment T serves both bars, so the configuration decides which of them is
            // reported as overloaded.
            if (std::fabs(c.WLT) > 1 && bc_Ex == 1) Status.Include(hwms_LoadExtBar);
            if (std::fabs(c.WLT) > 1 && NQB12 > 0) Status.Include(hwms_LoadLinkBar);
            if (std::fabs(c.WLs1) > 1) Status.Include(hwms_LoadArrayBumper1);
            if (std::fabs(c.WLs2) > 1) Status.Include(hwms_LoadArrayBumper2);
            if (std::fabs(c.WLs) > 1) Status.Include(hwms_LoadSubBumper);
            if (c.SF_real < 1.5) Status.Include(hwms_SafetyFactor);
            // Must come last: OK means that none of the tests, nor Calc, has set a bit.
            if (Status.IsEmpty()) Status.Include(hwms_OK);
        } catch (const EMathError&) {
            // a failed calculation ends the check, keeping the bits set so far
        }
    }
    if (Status_CalcError) Status.Include(hwms_CalcError);
}

int32_t THWMechCalc_R::LED_Status() const { return MechLED(Status, RWarningStatusSet, hwms_OK); }

// ================================================================ reports

namespace {

/// The line rule of the R lists: a line that applies only to some
/// configurations is grey in the others, whatever the status.
class TLynRLineWriter
{
public:
    TLynRLineWriter(TChoiceItems& aList, const THWMechCalc_R& aCalc, THWMechRStatusSet aWarnings)
        : FWriter(aList, aCalc.Status, aWarnings), FConfig(aCalc.ConfigType)
    {
    }
    // An empty aConfigs means that the line applies to each configuration. For a greyed line the
    // status mask is not used.
    void Line(const QString& aText, bool aRule = false, THWMechRStatusSet aMask = {}, THWLynRConfigSet aConfigs = {})
    {
        // The range test comes first, so that a value above 7 is never looked up in the set; such
        // a configuration gets the line in grey.
        if (!aConfigs.IsEmpty() && (FConfig > 7 || !aConfigs.Contains(FConfig))) FWriter.Greyed(aText, aRule);
        else FWriter.Line(aText, aRule, aMask);
    }

private:
    THWMechLineWriter<THWMechRStatusSet> FWriter;
    THWLynRConfigTypes FConfig;
};

} // namespace

void LynRReport_Cluster(TChoiceItems& aList, const TLynClassicMechRec& /*aSettings*/, const THWMechCalc_R& aCalc,
                        const THWMechSystemQuery& aSystem)
{
    using S = THWMechRStatusSet;
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    // When the head reports that there is nothing to go on with, the list keeps just what the head
    // wrote.
    if (!AddClassicClusterHead(aList, aSystem)) return;
    const THWMechCalc_R& r = aCalc;
    const THWMechCalc_Array_R& c = *r.Cluster;
    TLynRLineWriter w(aList, r, RWarningStatusSet);
    const THWLynRConfigSet exBar = {hwlr_ClusterOnly_ExRear, hwlr_ClusterOnly_ExFront};
    const THWLynRConfigSet linkBar = {hwlr_ClusterPlusQB};

    // Uses the swung geometry throughout. RP1 and C1 belong to the rear, RP2 and C2 to the front,
    // and swapping them would exchange the two columns of values without any error.
    THWMechGeometryLines g;
    g.Angle = r.Phi_bump_w * MechRadToDeg;
    g.LowerAngle = r.Get_LowerCabAngle();
    g.Height = c.Dim_w.H;
    g.Width = c.Dim_w.W;
    g.Depth = c.Dim_w.D;
    g.RearHeight = c.RP1_w.z;
    g.FrontHeight = c.RP2_w.z;
    g.LowerHeight = c.Z_lower_w;
    g.Distance = r.Get_DistanceBetweenRigPoints();
    g.GCToFront = r.Get_DistanceGCToRP2();
    g.GCToRear = r.Get_DistanceGCToRP1();
    g.FrontClearance = c.C2_w;
    g.RearClearance = c.C1_w;
    g.Mass = c.M;
    g.FrontShare = c.M_rp2_w;
    g.RearShare = c.M_rp1_w;
    AddMechGeometryLines(g, MechGeometrySink(w, S{hwms_FrontRigNotTension, hwms_FrontRigNotTensionNearly},
                                             S{hwms_RearRigNotTension, hwms_RearRigNotTensionNearly}));
    w.Line(ResStr(MechStr::SRAllowedS1) + r.Get_BR8_S1());
    w.Line(ResStr(MechStr::SRAppliedS1) + ForceToStr(c.S1), true, S{hwms_LoadArrayBumper1});
    w.Line(ResStr(MechStr::SRAllowedS2) + r.Get_BR8_S2());
    w.Line(ResStr(MechStr::SRAppliedS2) + ForceToStr(c.S2), true, S{hwms_LoadArrayBumper2});
    w.Line(ResStr(MechStr::SRAllowedExBar) + MomentToStr(r.Ex->T_limit), false, {}, exBar);
    // The same moment T is printed here and for the link bar below. The configuration sets leave
    // at most one of the two lines active.
    w.Line(ResStr(MechStr::SRAppliedExBar) + MomentToStr(c.T), true, S{hwms_LoadExtBar}, exBar);
    w.Line(ResStr(MechStr::SRAllowedLinkBar) + MomentToStr(r.BQB12->LB->T_limit), false, {}, linkBar);
    w.Line(ResStr(MechStr::SRAppliedLinkBar) + MomentToStr(c.T), true, S{hwms_LoadLinkBar}, linkBar);
    w.Line(ResStr(MechStr::SRAllowedRails) + ForceToStr(r.BQB12->S_fr), false, {}, linkBar);
    w.Line(ResStr(MechStr::SRAppliedRails) + ForceToStr(c.S), true, S{hwms_LoadSubBumper}, linkBar);
    w.Line(ResStr(MechStr::SRWindForce) + ForceToStr(c.Fw));
    w.Line(ResStr(MechStr::SRWindOffset) + AngleToStr(c.dPhi_bump * MechRadToDeg), true);
    w.Line(QStringLiteral(" "));
}

void LynRReport_WorkingLoad(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aShowResults,
                            const THWMechCalc_R& aCalc)
{
    using S = THWMechRStatusSet;
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    const S& st = aCalc.Status;
    const THWMechCalc_Array_R& c = *aCalc.Cluster;
    const bool goOn =
        AddClassicWorkingLoadHead(aList, aSettings, st.Contains(hwms_CalcError), aShowResults, nullptr, false, [&] {
            THWMechLineWriter<S> w(aList, st);
            // WL is a ratio, so 0.75 is shown as 75. Any of the six overload bits marks the line.
            w.Line(ResStr(MechStr::SRWLPercent) + ZahlToStrFixed(100 * c.WL, 0), false,
                   {hwms_OverLoad, hwms_LoadExtBar, hwms_LoadLinkBar, hwms_LoadArrayBumper1, hwms_LoadArrayBumper2,
                    hwms_LoadSubBumper});
            w.Line(ResStr(MechStr::SWLSafetyFactor) + ZahlToStrFixed(c.SF_real, 1), false, {hwms_SafetyFactor});
            w.Line(ResStr(MechStr::SRLiftingFactor) + aCalc.Get_LiftingFactor(), true);
        });
    if (!goOn) return;
    // The first flag holds only when OK is the sole bit. Both bumper bits share one message, and
    // the two "nearly" bits have none in this list.
    AddMechStatusMessages(
        aList, st == S{hwms_OK}, st.IsEmpty(),
        {{st.Contains(hwms_FrontRigNotTension), MechStr::SFrontNotTension},
         {st.Contains(hwms_RearRigNotTension), MechStr::SRearNotTension},
         {st.Contains(hwms_OverLoad), MechStr::SROverLoad},
         {st.Contains(hwms_LoadExtBar), MechStr::SROverLoadExBar},
         {st.Contains(hwms_LoadLinkBar), MechStr::SROverLoadLinkBar},
         {st.Contains(hwms_LoadArrayBumper1) || st.Contains(hwms_LoadArrayBumper2), MechStr::SROverLoadBumper},
         {st.Contains(hwms_LoadSubBumper), MechStr::SROverLoadQB12},
         {st.Contains(hwms_SafetyFactor), MechStr::SSafetyFactorLow}});
}

void LynRReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_R& aCalc)
{
    // Pairs each angle between cabinets with the resulting absolute angle of the swung cluster,
    // both in degrees. The getters return 0 beyond the last cabinet, so a longer count would not
    // read outside the arrays.
    FillMechAngleSequence(
        aList, aCalc.Get_NumAngles(), ResStr(MechStr::SAngleBumper), [&aCalc](int32_t n) { return aCalc.Get_RigAngle(n); },
        [&aCalc](int32_t n) { return aCalc.Get_TotalAngle(n); });
}
