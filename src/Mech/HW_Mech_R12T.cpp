/*
 * Calculates an R12 touring column hung from its bumper by two rigging points or by one chosen
 * hole, and judges the result by status bits. Calc runs weights, geometry and centre of gravity
 * first; with one rigging point it then picks the hole nearest to that centre and works out the
 * angle at which the cluster settles. Clearances, forces and load percentages follow and depend on
 * those fields. Check reads them afterwards and fills the status that LED_Status and
 * GetHole_Status condense into small codes.
 */
#include "HW_Mech_R12T.h"

#include "Platform/SysUtils.h"
#include "W_Math0.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

TLyn12T_MechData::TLyn12T_MechData()
{
    H12 = 0.345;
    W12 = 0.802;
    D1210 = 0.378, Mass_1210 = 32.578, Xgc_1210 = 0.12211765240346245, Zgc_1210 = 0.1725;
    D1230 = 0.4, Mass_1230 = 31.328, Xgc_1230 = 0.12240164964249235, Zgc_1230 = 0.1725;
    HNJ18 = 0.536, WNJ18 = 0.802, DNJ18 = 0.775, MNJ18 = 68.0, SNJ18 = 4.0, Xgc_NJ18 = 0.274, Zgc_NJ18 = 0.271;
    // the hole row from the rear rigging point (0) to the front one (34), in steps of 0.0175 m
    constexpr int32_t last = R12TNumHoles - 1;
    Xb_Rp[0] = Xb_rp1;
    Xb_Rp[size_t(last)] = Xb_rp2;
    // Both end holes must be set before this loop, which spaces the others evenly between them:
    // hole 10 lies 10 * 0.0175 = 0.175 m in front of hole 0.
    for (int32_t i = 1; i < last; ++i) Xb_Rp[size_t(i)] = Xb_Rp[0] - i * (Xb_Rp[0] - Xb_Rp[size_t(last)]) / last;
    // The holes alternate between two heights. As z points down, the odd ones sit 0.02437 m
    // higher.
    for (int32_t i = 0; i <= last; ++i) Zb_Rp[size_t(i)] = i % 2 == 0 ? -0.1095 : -0.13387;
}

// ================================================================ construction

THWMechCalc_R12T::THWMechCalc_R12T(const TLynClassicMechRec& aSettings, int32_t aNR1210, int32_t aNR1230,
                                   int32_t aNNJ18, double aZ_bump, const TLynRigAngleArr& aRigAngles,
                                   const TLynArraySpeakerTypeArr& aSpeakerTypes)
    : THWMechCalc_R12Base(QStringLiteral("R12_Turing"), aSettings, aNR1210, aNR1230, aNNJ18, aZ_bump, aRigAngles,
                          aSpeakerTypes, TLyn12T_MechData()),
      D(std::make_unique<TLyn12T_MechData>())
{
    IsOneRigPoint = IsLynR12_OneRigPoint(aSettings);
    // Entry 0 is the bumper's own angle here, whereas the fixed calculator reads it as the top
    // cabinet's.
    Fibump = RigAngles[0];
    Fibump_sin = std::sin(Fibump);
    Fibump_cos = std::cos(Fibump);

    if (!OutputMechDebug) return;
    Add_CabinetTrace(aSettings, aRigAngles);
    Add_DebugValue(QStringLiteral("Fibump"), QStringLiteral("Fibump"), Fibump * MechRadToDeg);
    Add_DebugValue(QStringLiteral("Zbump"), QStringLiteral("Zbump"), Zbump);
    Add_DebugFlag(QStringLiteral("IsOneRigPoint\tC\t"), IsOneRigPoint);
    Add_DebugFlag(QStringLiteral("IsSecured\tBR\t"), SecType == hws_FromBottom);
}

THWMechCalc_R12T::~THWMechCalc_R12T() = default;

// ================================================================ small functions

int32_t THWMechCalc_R12T::GetHole_Status() const
{
    // Check sets at most one of the two bits, so the order of the tests does not matter. Two-point
    // rigging sets neither and gives 1.
    if (Status.Contains(hwms12T_AngleNearly)) return 2;
    return Status.Contains(hwms12T_AngleOutOfRange) ? 0 : 1;
}

void THWMechCalc_R12T::Get_HoleParams(int32_t& aHoleIndex, double& aAngle, double& aAngleDelta) const
{
    // Holes are reported relative to the middle one: hole 0 at the rear becomes -17, hole 17
    // becomes 0 and hole 20 becomes 3.
    aHoleIndex = std::clamp(Index_Rp - 17, -17, 17);
    aAngle = Fibumpp * MechRadToDeg;
    aAngleDelta = DeltaFibump * MechRadToDeg;
}

// ================================================================ calculation

void THWMechCalc_R12T::ForEachResult(void (*aVisit)(double&))
{
    THWMechCalc_R12Base::ForEachResult(aVisit);
    for (TLynRigAngleArr* a : {&S2v, &S2h})
        for (double& x : *a) aVisit(x);
    for (double* x : {&Fibump, &DeltaFibump, &Fibumpp, &Fibump_sin, &Fibump_cos, &Xrp, &Zrp, &HRP, &S2v_max,
                      &S2h_max, &WL_S2h, &WL_S2v})
        aVisit(*x);
}

void THWMechCalc_R12T::Calc()
{
    RunCalc([this] {
        Calc_Weights(D->Mb);
        Calc_Dimensions();
        Calc_ClusterGC(RotateGC({D->Xgc_b, D->Zgc_b}, Fibump_cos, Fibump_sin));
        // This needs the cluster's centre of gravity from the step before and must come ahead of
        // the clearances, which use the hole it picks.
        if (IsOneRigPoint) Calc_OneRigPoint();
        Calc_Clearances();
        Calc_InternalForces();
        Calc_SafetyFactor();
    });
}

void THWMechCalc_R12T::Calc_Dimensions()
{
    const TLyn12T_MechData& d = *D;
    TMinMaxRec xr, zr;
    Calc_Stack(Fibump, xr, zr);
    Set_RiggingPoints({d.Xb_rp2, d.Zb_rp2}, {d.Xb_rp1, d.Zb_rp1}, Fibump_cos, Fibump_sin);
    Set_BumperOutline({d.Xb_max, d.Zb_max}, {d.Xb_min, d.Zb_max}, Fibump_cos, Fibump_sin);
    // the lower front corner of the last cabinet and the front bottom corner of the top one
    const size_t n = size_t(Ntot - 1);
    const double dLast = CabDepth(Ntot - 1), dTop = CabDepth(0);
    Calc_Envelope({{Xoffset[n + 1] + dLast * PsiN_cos, Zoffset[n + 1] + dLast * PsiN_sin},
                   {Xoffset[1] + dTop * std::cos(Psi[0]), Zoffset[1] + dTop * std::sin(Psi[0])}},
                  xr, zr);
}

void THWMechCalc_R12T::Calc_OneRigPoint()
{
    Add_DebugHeading(QStringLiteral("One Rigging Point Position"));
    const TLyn12T_MechData& d = *D;
    // rx and rz give a hole's position after turning by the bumper angle. Since the holes lie at
    // negative z, a positive angle carries them towards the rear.
    auto rx = [&](int32_t i) { return d.Xb_Rp[size_t(i)] * Fibump_cos - d.Zb_Rp[size_t(i)] * Fibump_sin; };
    auto rz = [&](int32_t i) { return d.Xb_Rp[size_t(i)] * Fibump_sin + d.Zb_Rp[size_t(i)] * Fibump_cos; };
    constexpr int32_t last = R12TNumHoles - 1;
    // Hole numbers grow towards the front. A centre of gravity behind hole 0 or in front of the
    // last hole cannot be met by the row, so the end hole on that side is used and AngleOK stays
    // false.
    AngleOK = Xgc_cluster <= rx(0);
    if (!AngleOK) {
        Index_Rp = 0;
    } else {
        AngleOK = rx(last) <= Xgc_cluster;
        if (!AngleOK) Index_Rp = last;
    }
    if (AngleOK) {
        // the hole nearest to the centre of gravity, the first of equally near ones
        std::array<double, R12TNumHoles> dist{};
        for (int32_t i = 0; i <= last; ++i) dist[size_t(i)] = std::fabs(rx(i) - Xgc_cluster);
        const double nearest = *std::min_element(dist.begin(), dist.end());
        Index_Rp = -1;
        // The scan starts at the rear and stops at the first match, so a tie goes to the lower
        // index. With a level bumper and the centre 0.005 m in front of hole 10, hole 11 is 0.0125
        // m away and hole 10 wins. Without a match the index stays -1, which clears AngleOK, and
        // the clamp below makes it usable again.
        for (int32_t i = 0; i <= last && Index_Rp < 0; ++i)
            if (SameRelative(dist[size_t(i)], nearest, 1e-12)) Index_Rp = i;
        AngleOK = Index_Rp >= 0;
    }
    Index_Rp = std::clamp(Index_Rp, 0, last);
    Xrp = rx(Index_Rp);
    Zrp = rz(Index_Rp);
    // A freely hanging cluster turns until its centre of gravity is below the hole. A centre 0.01
    // m behind and 1 m below it gives atan(0.01), about 0.57 degrees, to add to the set angle. The
    // test avoids dividing by zero when both are at the same height.
    DeltaFibump = std::fabs(Zgc_cluster - Zrp) <= 1e-100 ? 0 : std::atan((Xgc_cluster - Xrp) / (Zgc_cluster - Zrp));
    Fibumpp = Fibump + DeltaFibump;
    HRP = Zbump - Zrp;
    Add_DebugValue(QStringLiteral("Xrp"), QStringLiteral("Xrp"), Xrp);
    Add_DebugValue(QStringLiteral("Zrp"), QStringLiteral("Zrp"), Zrp);
    Add_DebugValue(QStringLiteral("DeltaFibump"), QStringLiteral("DeltaFibump"), DeltaFibump * MechRadToDeg);
}

void THWMechCalc_R12T::Calc_Clearances()
{
    CL2 = (IsOneRigPoint ? Xrp : Xrp2) - Xmin;
    CL1 = Xmax - (IsOneRigPoint ? Xrp : Xrp1);
    Add_DebugValue(QStringLiteral("CL1"), QStringLiteral("CL1"), CL1);
    Add_DebugValue(QStringLiteral("CL2"), QStringLiteral("CL2"), CL2);
}

void THWMechCalc_R12T::Calc_InternalForces()
{
    Add_DebugHeading(QStringLiteral("3 INTERNAL FORCES"));
    const double W = Wind->FPressureFactor * (D->W12 - 0.127);
    const double FBR = SecType == hws_FromBottom ? W * HNR12 * 0.5 : 0;
    TLynRigAngleArr Fx{}, Fz{}, M{};
    Calc_SectionForces(W, FBR, Fx, Fz, M);

    S1_max = S2v_max = S2h_max = 0;
    const double ca = std::cos(24 * MechDegToRad), sa = std::sin(24 * MechDegToRad);
    for (int32_t i = 0; i < Ntot; ++i) {
        const size_t k = size_t(i);
        double N = 0, T = 0;
        Section_NT(i, Fx, Fz, N, T);
        if (i == 0) {
            // the bumper connection
            S1[0] = std::fabs(M[0]) / 0.576;
            S2v[0] = std::fabs(0.5 * N - S1[0]);
            S2h[0] = 0.5 * std::fabs(T);
        } else {
            // Two load paths are compared and the larger force of each kind is kept: A acts at 24
            // degrees over 0.502 m, B in line with N over 0.632 m. For M = 100 Nm, N = 1000 N and
            // T = 0, A is 199.2 N and B 158.2 N. S1 then follows from A (199.2 N) but S2v from B
            // (500 - 158.2 = 341.8 N).
            const double A = M[k] / 0.502, B = M[k] / 0.632;
            S1[k] = std::max(std::fabs(A), std::fabs(B));
            S2v[k] = std::max(std::fabs(0.5 * N - A * ca), std::fabs(0.5 * N - B));
            S2h[k] = std::max(std::fabs(0.5 * T - A * sa), std::fabs(0.5 * T));
            MechTakeMax(S1[k], S1_max);
            MechTakeMax(S2v[k], S2v_max);
            MechTakeMax(S2h[k], S2h_max);
        }
    }

    const THWMechBody body = Body(W, FBR);
    if (IsOneRigPoint) {
        // the chain carries the vector sum of the weight and the wind
        Frp1 = MechOnePointLoad(body);
        // A positive filler, as there is no second point. Check skips Frp2 in this case.
        Frp2 = 0.001;
    } else {
        const THWMechTwoPointReactions r = MechTwoPointReactions(body, {Xrp1, Zrp1}, {Xrp2, Zrp2});
        // The reactions are taken whole, while the fixed calculator halves them between two sides.
        Frp1 = r.V1;
        Frp2 = r.V2;
    }
    Trace_Forces(W, FBR, {{"S1", &S1}, {"S2h", &S2h}, {"S2v", &S2v}});
}

void THWMechCalc_R12T::Calc_SafetyFactor()
{
    const TLyn12T_MechData& d = *D;
    const double sf = d.SafetyFactor;
    WL_S1 = WL_S2h = WL_S2v = 0;
    for (int32_t i = 0; i < Ntot; ++i) {
        const size_t k = size_t(i);
        MechTakeMax(sf * 100 * S1[k] / d.S1_max, WL_S1);
        MechTakeMax(sf * 100 * S2h[k] / d.S2h_max, WL_S2h);
        MechTakeMax(sf * 100 * S2v[k] / d.S2v_max, WL_S2v);
    }
    WL_Frp1 = sf * 100 * std::fabs(Frp1) / d.Frp_max;
    WL_Frp2 = sf * 100 * std::fabs(Frp2) / d.Frp_max;
    MechWorkingLoadAndSafetyFactor(std::max({WL_S1, WL_S2h, WL_S2v, WL_Frp1, WL_Frp2}), sf, WL_R12, SF_R12);
}

// ================================================================ status

void THWMechCalc_R12T::Check()
{
    // Status starts empty, so a repeated Check leaves no old bits behind.
    Status = {};
    if (!Status_CalcError) {
        try {
            const TLyn12T_MechData& d = *D;
            IncludeRigTensionBits(Status, Mcluster_rp1, Mcluster_rp2, Mcluster, hwms12T_FrontRigNotTension,
                                  hwms12T_FrontRigNotTensionNearly, hwms12T_RearRigNotTension,
                                  hwms12T_RearRigNotTensionNearly);
            if (IsOneRigPoint) {
                // An end hole draws the warning only while the centre of gravity is still within
                // the row and the cluster turns by less than 5 degrees.
                if (!AngleOK) Status.Include(hwms12T_AngleOutOfRange);
                else if ((Index_Rp == 0 || Index_Rp == R12TNumHoles - 1) && std::fabs(DeltaFibump) < 5 * MechDegToRad)
                    Status.Include(hwms12T_AngleNearly);
            }
            if (WL_R12 > 100) Status.Include(hwms12T_OverLoadArray);
            if (SF_R12 < d.SafetyFactor) Status.Include(hwms12T_SafetyFactorArray);
            if (Frp1 <= 0) Status.Include(hwms12T_Negative_Frp1);
            if (d.Safe(d.Frp_max) < Frp1) Status.Include(hwms12T_Overload_Frp1);
            if (!IsOneRigPoint) {
                if (d.Safe(d.Frp_max) < Frp2) Status.Include(hwms12T_Overload_Frp2);
                if (Frp2 <= 0) Status.Include(hwms12T_Negative_Frp2);
            }
            if (d.Safe(d.S2v_max) < S2v[0]) Status.Include(hwms12T_Overload_Sb2v);
            if (d.Safe(d.S2h_max) < S2h[0]) Status.Include(hwms12T_Overload_Sb2h);
            if (d.Safe(d.S1_max) < S1[0]) Status.Include(hwms12T_Overload_Sb1);
            if (d.Safe(d.S2v_max) < S2v_max) Status.Include(hwms12T_Overload_S2v);
            if (d.Safe(d.S2h_max) < S2h_max) Status.Include(hwms12T_Overload_S2h);
            if (d.Safe(d.S1_max) < S1_max) Status.Include(hwms12T_Overload_S1);
            // The limit is 12 here, with an NJ18 again counting twice: 6 + 3 + 2 * 2 = 13 sets the
            // bit.
            if (int64_t(NR1210) + NR1230 + 2 * int64_t(NNJ18) > 12) Status.Include(hwms12T_Qty);
            if (Status.IsEmpty()) Status.Include(hwms12T_OK);
        } catch (const EMathError&) {
            // Bits collected before the exception are kept, and the calculation error joins them
            // below.
            Status_CalcError = true;
        }
    }
    if (Status_CalcError) Status.Include(hwms12T_CalcError);
}

int32_t THWMechCalc_R12T::LED_Status() const { return MechLED(Status, R12TWarningStatusSet, hwms12T_OK); }
