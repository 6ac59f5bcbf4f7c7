/*
 * Calculates the forces, working load and safety factor of one R12 column under a rigid or cable
 * bumper and turns them into status bits. The constructor derives the bumper and top cabinet
 * angles and may already set a status bit. Calc then runs weights, geometry, centre of gravity,
 * forces and load percentages in that order, because each step reads fields the earlier ones left
 * in the object. Check judges those fields and so has to follow Calc, and LED_Status condenses the
 * bits into one number.
 */
#include "HW_Mech_R12F.h"

#include "Platform/SysUtils.h"
#include "W_Math0.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

TLyn12F_MechData::TLyn12F_MechData()
{
    H12 = 0.345;
    W12 = 0.697;
    D1210 = 0.378, Mass_1210 = 34.05, Xgc_1210 = 0.115, Zgc_1210 = 0.1725;
    D1230 = 0.4, Mass_1230 = 32.8, Xgc_1230 = 0.115, Zgc_1230 = 0.1725;
    HNJ18 = 0.51, WNJ18 = 0.802, DNJ18 = 0.775, MNJ18 = 66.0, SNJ18 = 4.0, Xgc_NJ18 = 0.274, Zgc_NJ18 = 0.271;
}

// ================================================================ construction

THWMechCalc_R12F::THWMechCalc_R12F(const TLynClassicMechRec& aSettings, int32_t aNR1210, int32_t aNR1230,
                                   int32_t aNNJ18, double aZ_bump, const TLynRigAngleArr& aRigAngles,
                                   const TLynArraySpeakerTypeArr& aSpeakerTypes)
    : THWMechCalc_R12Base(QStringLiteral("R12_Fixed"), aSettings, aNR1210, aNR1230, aNNJ18, aZ_bump, aRigAngles,
                          aSpeakerTypes, TLyn12F_MechData()),
      D(std::make_unique<TLyn12F_MechData>())
{
    IsCable = aSettings.LynR12ConfigType == hw12c_FixedCable;
    IsPositive = aSettings.LynR12FiBump2TopDir == hw12a_positive;
    IsR12ST = aSettings.LynR12ConfigType == hw12c_FixedRigid_ST;
    // The bumper may stand at another angle than the top cabinet: with a top angle of 3 degrees
    // and a bumper-to-top angle of 2, it stands at 1 degree.
    FiBump0Deg = aRigAngles[0] - LynR12BumpToTopAngle(aSettings.LynR12FiBump2Top, aSettings.LynR12FiBump2TopDir);
    // an NJ18 above a full-range cabinet needs a rig angle of at least 0.2 deg
    for (int32_t i = 1; i < Ntot; ++i)
        if (SpeakerTypes[size_t(i - 1)] == kpa_Bass && SpeakerTypes[size_t(i)] != kpa_Bass &&
            aRigAngles[size_t(i)] < 0.2)
            Status.Include(hwms12F_RigAngleTooSmall);
    FiTop = RigAngles[0];
    FiBump = FiBump0Deg * MechDegToRad;
    Fitop_sin = std::sin(FiTop);
    Fitop_cos = std::cos(FiTop);
    Fibump_sin = std::sin(FiBump);
    Fibump_cos = std::cos(FiBump);
    if (!MechBumperAngleOK(FiBump0Deg)) FInputError = true;

    // Everything below only writes the trace, so fields the calculation needs must be set above
    // this return.
    if (!OutputMechDebug) return;
    Add_CabinetTrace(aSettings, aRigAngles);
    Add_DebugValue(QStringLiteral("Fitop"), QStringLiteral("Fitop"), FiTop * MechRadToDeg);
    Add_DebugValue(QStringLiteral("Fibump"), QStringLiteral("Fibump"), FiBump0Deg);
    Add_DebugValue(QStringLiteral("Fibump2top"), QStringLiteral("Fibump2top"), aRigAngles[0] - FiBump0Deg);
    Add_DebugFlag(QStringLiteral("IsCable\tC\t"), IsCable);
    Add_DebugValue(QStringLiteral("Zbump"), QStringLiteral("Zbump"), Zbump);
    Add_DebugFlag(QStringLiteral("IsSecured\tBR\t"), SecType == hws_FromBottom);
}

THWMechCalc_R12F::~THWMechCalc_R12F() = default;

// ================================================================ calculation

void THWMechCalc_R12F::ForEachResult(void (*aVisit)(double&))
{
    // A result field added to this class needs an entry here too, or a pass over the results
    // through this method misses it.
    THWMechCalc_R12Base::ForEachResult(aVisit);
    for (double& x : S2) aVisit(x);
    for (double* x : {&FiBump0Deg, &FiBump, &FiTop, &Fibump_sin, &Fibump_cos, &Fitop_sin, &Fitop_cos, &Frp1_max,
                      &Frp2_max, &S2_max, &WL_S2})
        aVisit(*x);
}

void THWMechCalc_R12F::Calc()
{
    RunCalc([this] {
        Calc_Weights(IsCable ? D->Mb2 : D->Mb1);
        Calc_Dimensions();
        Calc_GravityCenter();
        Calc_InternalForces();
        Calc_SafetyFactor();
    });
}

void THWMechCalc_R12F::Calc_Dimensions()
{
    const TLyn12F_MechData& d = *D;
    TMinMaxRec xr, zr;
    Calc_Stack(FiTop, xr, zr);
    // the bumper's points shift forward for positive bumper-to-top angles
    const double s = IsPositive ? d.BB : 0;
    // Subtracting s moves the points towards the front, as x grows to the rear. On the rigid
    // bumper the front point goes from 0.06965 to 0.0003 m and the rear one from 0.22965 to 0.1603
    // m, so their spacing of 0.16 m is kept.
    if (IsCable) {
        Set_RiggingPoints({d.Xb2_rp2 - s, d.Zb2_rp2}, {d.Xb2_rp1 - s, d.Zb2_rp1}, Fitop_cos, Fitop_sin);
        Set_BumperOutline({d.Xb2_max - s, d.Zb2_max}, {d.Xb2_min - s, d.Zb2_max}, Fitop_cos, Fitop_sin);
    } else {
        Set_RiggingPoints({d.Xb1_rp2 - s, d.Zb1_rp2}, {d.Xb1_rp1 - s, d.Zb1_rp1}, Fitop_cos, Fitop_sin);
        Set_BumperOutline({d.Xb1_max - s, d.Zb1_max}, {d.Xb1_min - s, d.Zb1_max}, Fitop_cos, Fitop_sin);
    }
    // the lower front corner of the last cabinet: the NJ18's depth, else the R1230's
    const size_t n = size_t(Ntot - 1);
    const double dLast = SpeakerTypes[n] == kpa_Bass ? d.DNJ18 : d.D1230;
    Calc_Envelope({{Xoffset[n + 1] + dLast * PsiN_cos, Zoffset[n + 1] + dLast * PsiN_sin}}, xr, zr);
}

void THWMechCalc_R12F::Calc_GravityCenter()
{
    const TLyn12F_MechData& d = *D;
    // the bumper's centre turns with the bumper angle, its rigging points with the top cabinet
    const THWGCRec b = IsCable ? THWGCRec{d.Xgc2_b, d.Zgc2_b} : THWGCRec{d.Xgc1_b, d.Zgc1_b};
    Calc_ClusterGC(RotateGC(b, Fibump_cos, Fibump_sin));
    CL2 = Xrp2 - Xmin;
    CL1 = Xmax - Xrp1;
    Add_DebugValue(QStringLiteral("CL1"), QStringLiteral("CL1"), CL1);
    Add_DebugValue(QStringLiteral("CL2"), QStringLiteral("CL2"), CL2);
}

void THWMechCalc_R12F::Calc_InternalForces()
{
    Add_DebugHeading(QStringLiteral("3 INTERNAL FORCES"));
    S1_max = S2_max = 0;
    const double W = Wind->FPressureFactor * D->W12;   // N per metre of height
    // Securing from the bottom brings in half the wind on the height HNR12: 100 N for W = 100 N/m
    // and 2 m.
    const double FBR = SecType == hws_FromBottom ? W * HNR12 * 0.5 : 0;
    TLynRigAngleArr Fx{}, Fz{}, M{};
    Calc_SectionForces(W, FBR, Fx, Fz, M);
    for (int32_t i = 0; i < Ntot; ++i) {
        const size_t k = size_t(i);
        double N = 0, T = 0;
        Section_NT(i, Fx, Fz, N, T);
        // A is the signed rear share and 0.5 * N - A the front one, so together they make up half
        // of N. With N = 1000 N and neither T nor M, A is -304.8 N, which gives S1 = 304.8 N and
        // S2 = 804.8 N.
        const double A = (M[k] - 0.0634 * N - 0.142 * T) / 0.208;
        S1[k] = std::hypot(A, 0.25 * T);
        S2[k] = std::hypot(0.5 * N - A, 0.25 * T);
        // Section 0 is the bumper connection, which Check judges separately through S1[0] and
        // S2[0]. With a single cabinet both maxima therefore stay 0.
        if (i > 0) {
            MechTakeMax(S1[k], S1_max);
            MechTakeMax(S2[k], S2_max);
        }
    }
    // the whole cluster hangs from the bumper's points, two on each side
    const THWMechBody body = Body(W, FBR);
    if (IsCable) {
        const THWMechTwoPointReactions r = MechTwoPointReactions(body, {Xrp1, Zrp1}, {Xrp2, Zrp2});
        Frp1 = 0.5 * r.V1;
        Frp2 = 0.5 * r.V2;
    } else {
        // the rigid bumper takes the load normal to it at its two fixation points, the rest in shear
        // along the line through them: the rear point balances the moment about the front one
        const double L = std::hypot(Xrp1 - Xrp2, Zrp1 - Zrp2);
        const double N = body.Fz() * Fitop_cos - body.Fx() * Fitop_sin;
        // A moment of 160 Nm about the front point with L = 0.16 m gives the rear point 160 / 0.32
        // = 500 N. If N is 3000 N, the front point takes the rest of the half, 1500 - 500 = 1000
        // N.
        Frp1 = MechDiv(body.MomentAbout({Xrp2, Zrp2}), 2 * L);
        Frp2 = 0.5 * N - Frp1;
    }
    Frp1_max = std::fabs(Frp1);
    Frp2_max = std::fabs(Frp2);
    Trace_Forces(W, FBR, {{"S1", &S1}, {"S2", &S2}});
}

void THWMechCalc_R12F::Calc_SafetyFactor()
{
    const TLyn12F_MechData& d = *D;
    const double sf = d.SafetyFactor;
    WL_S1 = WL_S2 = 0;
    for (int32_t i = 0; i < Ntot; ++i) {
        // The percentage reaches 100 at a quarter of the maximum force: 5500 N against 44000 N
        // gives 4 * 100 * 5500 / 44000 = 50. Section 0 counts here, unlike in S1_max.
        MechTakeMax(sf * 100 * S1[size_t(i)] / d.S1_max, WL_S1);
        MechTakeMax(sf * 100 * S2[size_t(i)] / d.S2_max, WL_S2);
    }
    const double F = Get_Frp_Allowed();
    WL_Frp1 = sf * 100 * Frp1_max / F;
    WL_Frp2 = sf * 100 * Frp2_max / F;
    MechWorkingLoadAndSafetyFactor(std::max({WL_S1, WL_S2, WL_Frp1, WL_Frp2}), sf, WL_R12, SF_R12);
}

// ================================================================ status

void THWMechCalc_R12F::Check()
{
    // Status is not cleared first, because the constructor may have put the rig-angle bit into it.
    if (!Status_CalcError) {
        try {
            const TLyn12F_MechData& d = *D;
            if (IsCable) {
                // The forces include the wind, while the "nearly" test looks at the weight shares
                // alone: a 400 kg cluster warns once the front point carries less than 20 kg.
                if (Frp1 > 0 && Frp2 < 0) Status.Include(hwms12F_FrontRigNotTension);
                else if (Mcluster_rp1 > 0 && Mcluster_rp2 < 0.05 * Mcluster)
                    Status.Include(hwms12F_FrontRigNotTensionNearly);
                if (Frp1 < 0 && Frp2 > 0) Status.Include(hwms12F_RearRigNotTension);
                else if (Mcluster_rp1 < 0.05 * Mcluster && Mcluster_rp2 > 0)
                    Status.Include(hwms12F_RearRigNotTensionNearly);
            } else {
                // a rigid bumper fixation pushed instead of pulled is a connection in compression
                if (Frp2 < 0) Status.Include(hwms12F_FrontRigNotTension);
                if (Frp1 < 0) Status.Include(hwms12F_RearRigNotTension);
            }
            if (Frp1 <= 0) Status.Include(hwms12F_Negative_Frp1);
            if (Frp2 <= 0) Status.Include(hwms12F_Negative_Frp2);
            const double F = Get_Frp_Allowed();
            if (d.Safe(F) < Frp1_max) Status.Include(hwms12F_Overload_Frp1);
            if (d.Safe(F) < Frp2_max) Status.Include(hwms12F_Overload_Frp2);
            if (d.Safe(d.S2_max) < S2[0]) Status.Include(hwms12F_Overload_Sb2);
            if (d.Safe(d.S1_max) < S1[0]) Status.Include(hwms12F_Overload_Sb1);
            if (d.Safe(d.S2_max) < S2_max) Status.Include(hwms12F_Overload_S2);
            if (d.Safe(d.S1_max) < S1_max) Status.Include(hwms12F_Overload_S1);
            if (WL_R12 > 100) Status.Include(hwms12F_OverLoadArray);
            if (SF_R12 < d.SafetyFactor) Status.Include(hwms12F_SafetyFactorArray);
            // An NJ18 counts twice: 4 R1210, 3 R1230 and 2 NJ18 make 11, which is over the limit.
            // The 64-bit sum keeps extreme counts from overflowing.
            if (int64_t(NR1210) + NR1230 + 2 * int64_t(NNJ18) > 10) Status.Include(hwms12F_Overload_Qty);
            if (Status.IsEmpty()) Status.Include(hwms12F_OK);
        } catch (const EMathError&) {
            Status_CalcError = true;
        }
    }
    if (Status_CalcError) Status.Include(hwms12F_CalcError);
}

int32_t THWMechCalc_R12F::LED_Status() const { return MechLED(Status, R12FWarningStatusSet, hwms12F_OK); }
