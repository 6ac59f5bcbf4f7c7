#include "HW_Mech_R12T.h"

#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double DegToRad = 0.017453292519943295;
constexpr double RadToDeg = 57.29577951308232;

QString BoolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

int32_t ClampCount(int64_t n) { return int32_t(std::clamp<int64_t>(n, 0, LynArrayMaxCabinets)); }

} // namespace

TLyn12T_MechData::TLyn12T_MechData()
{
    constexpr int32_t last = R12TNumHoles - 1;
    Xb_Rp[0] = Xb_rp1;
    Xb_Rp[size_t(last)] = Xb_rp2;
    for (int32_t i = 1; i < last; ++i) Xb_Rp[size_t(i)] = Xb_Rp[0] - i * (Xb_Rp[0] - Xb_Rp[size_t(last)]) / last;
    for (int32_t i = 0; i <= last; ++i) Zb_Rp[size_t(i)] = i % 2 == 0 ? -0.1095 : -0.13387;
}

// ================================================================ construction

THWMechCalc_R12T::THWMechCalc_R12T(const TLynClassicMechRec& aSettings, int32_t aNR1210, int32_t aNR1230,
                                   int32_t aNNJ18, double aZ_bump, const TLynRigAngleArr& aRigAngles,
                                   const TLynArraySpeakerTypeArr& aSpeakerTypes)
    : THWMechCalc_Base(QStringLiteral("R12_Turing")),
      Wind(std::make_unique<THWMechCalc_WindForces>(aSettings.WindType, aSettings.WindSpeedType)),
      D(std::make_unique<TLyn12T_MechData>())
{
    IsOneRigPoint = IsLynR12_OneRigPoint(aSettings);
    SecType = aSettings.SecType;
    NR1210 = aNR1210;
    NR1230 = aNR1230;
    NNJ18 = aNNJ18;
    const int64_t all = int64_t(aNR1210) + aNR1230 + aNNJ18;
    if (aNR1210 < 0 || aNR1230 < 0 || aNNJ18 < 0 || all > MechMaxCabinets) FInputError = true;
    Ntot = ClampCount(all);
    SpeakerTypes = aSpeakerTypes;
    for (int32_t i = 0; i < Ntot; ++i) {
        const size_t k = size_t(i);
        if (!std::isfinite(aRigAngles[k])) FInputError = true;
        RigAngles[k] = aRigAngles[k] * DegToRad;
    }
    Fibump = RigAngles[0];
    Fibump_sin = std::sin(Fibump);
    Fibump_cos = std::cos(Fibump);
    Zbump = aZ_bump;
    if (!std::isfinite(Zbump)) FInputError = true;
    Add_ConstructionTrace(aSettings, aRigAngles);
}

THWMechCalc_R12T::~THWMechCalc_R12T() = default;

void THWMechCalc_R12T::Add_ConstructionTrace(const TLynClassicMechRec& aSettings, const TLynRigAngleArr& aRigAngles)
{
    if (!OutputMechDebug) return;
    Add_DebugHeading(QString());
    Add_DebugValue(QStringLiteral("Wind"), QStringLiteral("W"), WindSign(aSettings.WindType));
    Add_DebugValue(QStringLiteral("NR1210"), QStringLiteral("NR1210"), NR1210);
    Add_DebugValue(QStringLiteral("NR1230"), QStringLiteral("NR1230"), NR1230);
    Add_DebugValue(QStringLiteral("NNJ18"), QStringLiteral("NNJ18"), NNJ18);
    const std::pair<const char*, TLynArraySpeakerTypes> kinds[] = {
        {"R1210", kpa_Main}, {"R1230", kpa_Down}, {"NJ18", kpa_Bass}};
    for (const auto& [title, kind] : kinds) {
        QString line = QString::fromUtf8(title);
        for (int32_t i = 0; i < Ntot; ++i)
            line +=
                QStringLiteral("\t") + (SpeakerTypes[size_t(i)] == kind ? QStringLiteral("1") : QStringLiteral("0"));
        Add_DebugLine(line);
    }
    QString angles = QStringLiteral("Fi");
    for (int32_t i = 0; i < Ntot; ++i)
        angles += QStringLiteral("\t") + Format(QStringLiteral("%.5g"), {aRigAngles[size_t(i)]});
    Add_DebugLine(angles);
    Add_DebugValue(QStringLiteral("Fibump"), QStringLiteral("Fibump"), Fibump * RadToDeg);
    Add_DebugValue(QStringLiteral("Zbump"), QStringLiteral("Zbump"), Zbump);
    Add_DebugLine(QStringLiteral("IsOneRigPoint\tC\t") + BoolText(IsOneRigPoint));
    Add_DebugLine(QStringLiteral("IsSecured\tBR\t") + BoolText(SecType == hws_FromBottom));
}

// ================================================================ small functions

double THWMechCalc_R12T::CabHeight(int32_t i) const
{
    return SpeakerTypes.at(size_t(i)) == kpa_Bass ? D->HNJ18 : D->H12;
}

double THWMechCalc_R12T::CabMass(int32_t i) const
{
    switch (SpeakerTypes.at(size_t(i))) {
    case kpa_Bass: return D->MNJ18;
    case kpa_Down: return D->Mass_1230;
    default: return D->Mass_1210;
    }
}

double THWMechCalc_R12T::CabDepth(int32_t i) const
{
    switch (SpeakerTypes.at(size_t(i))) {
    case kpa_Bass: return D->DNJ18;
    case kpa_Down: return D->D1230;
    default: return D->D1210;
    }
}

double THWMechCalc_R12T::Get_LowerCabAngle() const { return Ntot > 0 ? Psi[size_t(Ntot - 1)] * RadToDeg : 0.0; }

double THWMechCalc_R12T::Get_TotalAngle(int32_t i) const
{
    return i >= 0 && i < Ntot ? Psi[size_t(i)] * RadToDeg : 0.0;
}

double THWMechCalc_R12T::Get_RigAngle(int32_t i) const
{
    return i >= 0 && i < Ntot ? RigAngles[size_t(i)] * RadToDeg : 0.0;
}

bool THWMechCalc_R12T::IsDown(int32_t i) const
{
    return i >= 0 && i < LynArrayMaxCabinets && SpeakerTypes[size_t(i)] == kpa_Down;
}

bool THWMechCalc_R12T::IsBass(int32_t i) const
{
    return i >= 0 && i < LynArrayMaxCabinets && SpeakerTypes[size_t(i)] == kpa_Bass;
}

int32_t THWMechCalc_R12T::GetHole_Status() const
{
    if (Status.Contains(hwms12T_AngleNearly)) return 2;
    return Status.Contains(hwms12T_AngleOutOfRange) ? 0 : 1;
}

void THWMechCalc_R12T::Get_HoleParams(int32_t& aHoleIndex, double& aAngle, double& aAngleDelta) const
{
    aHoleIndex = std::clamp(Index_Rp - 17, -17, 17);
    aAngle = Fibumpp * RadToDeg;
    aAngleDelta = DeltaFibump * RadToDeg;
}

// ================================================================ calculation

void THWMechCalc_R12T::ForEachResult(void (*aVisit)(double&))
{
    for (TLynRigAngleArr* a : {&RigAngles, &Psi, &Xoffset, &Zoffset, &Xgc_rot, &Zgc_rot, &S1, &S2v, &S2h})
        for (double& x : *a) aVisit(x);
    for (double* x :
         {&Zbump, &Fibump, &DeltaFibump, &Fibumpp, &Fibump_sin, &Fibump_cos, &PsiN_sin, &PsiN_cos, &MNR12, &Mb,
          &Mcluster, &PNR12, &Pcluster, &DNR12, &HNR12, &Xrp2, &Zrp2, &Hrp2, &Xrp1, &Zrp1, &Hrp1, &Xrp, &Zrp, &HRP,
          &Zlower, &Dcluster, &Wcluster, &Hcluster, &CL2, &CL1, &Xbmax, &Zbmax, &Xbmin, &Zbmin, &Xmin, &Xmax,
          &Xgc_NR12, &Zgc_NR12, &Xgc_b, &Zgc_b, &Xgc_cluster, &Zgc_cluster, &Xgc2rp1, &Xgc2rp2, &Mcluster_rp2,
          &Mcluster_rp1, &Frp1, &Frp2, &S1_max, &S2v_max, &S2h_max, &WL_S1, &WL_S2h, &WL_S2v, &WL_Frp1, &WL_Frp2,
          &WL_R12, &SF_R12})
        aVisit(*x);
}

void THWMechCalc_R12T::Calc()
{
    try {
        if (FInputError) throw ERangeError();
        if (Ntot == 0) return;
        MechChecked(Wind->FPressureFactor);
        Calc_Weights();
        Calc_Dimensions();
        Calc_GravityCenter();
        if (IsOneRigPoint) Calc_OneRigPoint();
        Calc_Clearances();
        Calc_InternalForces();
        Calc_SafetyFactor();
        ForEachResult([](double& x) { MechChecked(x); });
        Save_DebugFile();
    } catch (...) {
        Status_CalcError = true;
        ForEachResult([](double& x) {
            if (!std::isfinite(x)) x = 0;
        });
    }
}

void THWMechCalc_R12T::Calc_Weights()
{
    Add_DebugHeading(QStringLiteral("2.1.2  Total Weight of cluster"));
    MNR12 = NNJ18 * D->MNJ18 + NR1210 * D->Mass_1210 + NR1230 * D->Mass_1230;
    Mb = D->Mb;
    Mcluster = MNR12 + Mb;
    PNR12 = WeightOfMass(MNR12);
    Pcluster = WeightOfMass(Mcluster);
    Add_DebugValue(QStringLiteral("MNR12"), QStringLiteral("MNR12"), MNR12);
    Add_DebugValue(QStringLiteral("Mcluster"), QStringLiteral("Mcluster"), Mcluster);
}

void THWMechCalc_R12T::Calc_Dimensions()
{
    Add_DebugHeading(QStringLiteral("2.1.2  Dimensions, rigging points and clearance"));
    const TLyn12T_MechData& d = *D;
    Wcluster = d.W12;
    TLynRigAngleArr heights{};
    for (int32_t i = 0; i < Ntot; ++i) heights[size_t(i)] = CabHeight(i);
    TMinMaxRec xr, zr;
    R12Stack(Ntot, Fibump, RigAngles, heights, Psi, Xoffset, Zoffset, DNR12, HNR12, xr, zr);
    const size_t n = size_t(Ntot - 1);
    PsiN_sin = std::sin(Psi[n]);
    PsiN_cos = std::cos(Psi[n]);

    const THWGCRec p2 = RotateGC({d.Xb_rp2, d.Zb_rp2}, Fibump_cos, Fibump_sin);
    const THWGCRec p1 = RotateGC({d.Xb_rp1, d.Zb_rp1}, Fibump_cos, Fibump_sin);
    Xrp2 = p2.x;
    Zrp2 = p2.z;
    Xrp1 = p1.x;
    Zrp1 = p1.z;
    Hrp2 = Zbump - Zrp2;
    Hrp1 = Zbump - Zrp1;

    const double dLast = CabDepth(Ntot - 1), dTop = CabDepth(0);
    const THWGCRec lower{Xoffset[n + 1] + dLast * PsiN_cos, Zoffset[n + 1] + dLast * PsiN_sin};
    const THWGCRec topCorner{Xoffset[1] + dTop * std::cos(Psi[0]), Zoffset[1] + dTop * std::sin(Psi[0])};
    const THWGCRec bMax = RotateGC({d.Xb_max, d.Zb_max}, Fibump_cos, Fibump_sin);
    const THWGCRec bMin = RotateGC({d.Xb_min, d.Zb_max}, Fibump_cos, Fibump_sin);
    Xbmax = bMax.x;
    Zbmax = bMax.z;
    Xbmin = bMin.x;
    Zbmin = bMin.z;

    Xmin = std::min({lower.x, topCorner.x, xr.min, Xbmax, Xbmin});
    Xmax = std::max({lower.x, topCorner.x, xr.max, Xbmax, Xbmin});
    const double zmin = std::min({lower.z, topCorner.z, zr.min, Zbmax, Zbmin});
    const double zmax = std::max({lower.z, topCorner.z, zr.max, Zbmax, Zbmin});
    Zlower = Zbump - zmax;
    Dcluster = Xmax - Xmin;
    Hcluster = zmax - zmin;

    Add_DebugValue(QStringLiteral("DNR12"), QStringLiteral("DNQRT"), DNR12);
    Add_DebugValue(QStringLiteral("HNR12"), QStringLiteral("HNR12"), HNR12);
    Add_DebugValue(QStringLiteral("Xrp1"), QStringLiteral("Xrp1"), Xrp1);
    Add_DebugValue(QStringLiteral("Zrp1"), QStringLiteral("Zrp1"), Zrp1);
    Add_DebugValue(QStringLiteral("Xrp2"), QStringLiteral("Xrp2"), Xrp2);
    Add_DebugValue(QStringLiteral("Zrp2"), QStringLiteral("Zrp2"), Zrp2);
    Add_DebugValue(QStringLiteral("Hrp1"), QStringLiteral("Hrp1"), Hrp1);
    Add_DebugValue(QStringLiteral("Hrp2"), QStringLiteral("Hrp2"), Hrp2);
    Add_DebugValue(QStringLiteral("_Xmin"), QStringLiteral("Xmin"), Xmin);
    Add_DebugValue(QStringLiteral("_Xmax"), QStringLiteral("Xmax"), Xmax);
    Add_DebugValue(QStringLiteral("_Zmin"), QStringLiteral("Zmin"), zmin);
    Add_DebugValue(QStringLiteral("_Zmax"), QStringLiteral("Zmax"), zmax);
    Add_DebugValue(QStringLiteral("Zlower"), QStringLiteral("Zlower"), Zlower);
    Add_DebugValue(QStringLiteral("Dcluster"), QStringLiteral("DCluster"), Dcluster);
    Add_DebugValue(QStringLiteral("Hcluster"), QStringLiteral("HCluster"), Hcluster);
}

void THWMechCalc_R12T::Calc_GravityCenter()
{
    Add_DebugHeading(QStringLiteral("2.1.4  Cluster Gravity Center Position (including all acessories)"));
    const TLyn12T_MechData& d = *D;
    TLynRigAngleArr xg{}, zg{}, m{};
    for (int32_t i = 0; i < Ntot; ++i) {
        const size_t k = size_t(i);
        switch (SpeakerTypes[k]) {
        case kpa_Bass: xg[k] = d.Xgc_NJ18, zg[k] = d.Zgc_NJ18; break;
        case kpa_Down: xg[k] = d.Xgc_1230, zg[k] = d.Zgc_1230; break;
        default: xg[k] = d.Xgc_1210, zg[k] = d.Zgc_1210; break;
        }
        m[k] = CabMass(i);
    }
    R12CabinetsGC(Ntot, Psi, xg, zg, m, Xoffset, Zoffset, MNR12, Xgc_rot, Zgc_rot, Xgc_NR12, Zgc_NR12);
    const THWGCRec gb = RotateGC({d.Xgc_b, d.Zgc_b}, Fibump_cos, Fibump_sin);
    Xgc_b = gb.x;
    Zgc_b = gb.z;
    Xgc_cluster = MechDiv(Xgc_NR12 * MNR12 + Xgc_b * Mb, MNR12 + Mb);
    Zgc_cluster = MechDiv(Zgc_NR12 * MNR12 + Zgc_b * Mb, MNR12 + Mb);
    Xgc2rp1 = Xrp1 - Xgc_cluster;
    Xgc2rp2 = Xgc_cluster - Xrp2;
    Mcluster_rp2 = MechDiv(Mcluster * (Xgc_cluster - Xrp1), Xrp2 - Xrp1);
    Mcluster_rp1 = MechDiv(Mcluster * (Xgc_cluster - Xrp2), Xrp1 - Xrp2);

    Add_DebugValue(QStringLiteral("Xgc_NR12"), QStringLiteral("Xgc_R12"), Xgc_NR12);
    Add_DebugValue(QStringLiteral("Zgc_NR12"), QStringLiteral("Zgc_R12"), Zgc_NR12);
    Add_DebugValue(QStringLiteral("Xgc_b"), QStringLiteral("Xgcb"), Xgc_b);
    Add_DebugValue(QStringLiteral("Zgc_b"), QStringLiteral("Zgcb"), Zgc_b);
    Add_DebugValue(QStringLiteral("Xgc_cluster"), QStringLiteral("Xgc_cluster"), Xgc_cluster);
    Add_DebugValue(QStringLiteral("Zgc_cluster"), QStringLiteral("Zgc_cluster"), Zgc_cluster);
    Add_DebugValue(QStringLiteral("Xgc2rp1"), QStringLiteral("Xgc2rp1"), Xgc2rp1);
    Add_DebugValue(QStringLiteral("Xgc2rp2"), QStringLiteral("Xgc2rp2"), Xgc2rp2);
    Add_DebugValue(QStringLiteral("FMcluster_rp1"), QStringLiteral("Mcluster_rp1"), Mcluster_rp1);
    Add_DebugValue(QStringLiteral("FMcluster_rp2"), QStringLiteral("Mcluster_rp2"), Mcluster_rp2);
}

void THWMechCalc_R12T::Calc_OneRigPoint()
{
    Add_DebugHeading(QStringLiteral("One Rigging Point Position"));
    const TLyn12T_MechData& d = *D;
    auto rx = [&](int32_t i) { return d.Xb_Rp[size_t(i)] * Fibump_cos - d.Zb_Rp[size_t(i)] * Fibump_sin; };
    auto rz = [&](int32_t i) { return d.Xb_Rp[size_t(i)] * Fibump_sin + d.Zb_Rp[size_t(i)] * Fibump_cos; };
    constexpr int32_t last = R12TNumHoles - 1;
    AngleOK = Xgc_cluster <= rx(0);
    if (!AngleOK) {
        Index_Rp = 0;
    } else {
        AngleOK = rx(last) <= Xgc_cluster;
        if (!AngleOK) Index_Rp = last;
    }
    if (AngleOK) {
        std::array<double, R12TNumHoles> dist{};
        for (int32_t i = 0; i <= last; ++i) dist[size_t(i)] = std::fabs(rx(i) - Xgc_cluster);
        const double nearest = *std::min_element(dist.begin(), dist.end());
        Index_Rp = -1;
        for (int32_t i = 0; i <= last && Index_Rp < 0; ++i)
            if (SameRelative(dist[size_t(i)], nearest, 1e-12)) Index_Rp = i;
        AngleOK = Index_Rp >= 0;
    }
    Index_Rp = std::clamp(Index_Rp, 0, last);
    Xrp = rx(Index_Rp);
    Zrp = rz(Index_Rp);
    DeltaFibump = std::fabs(Zgc_cluster - Zrp) <= 1e-100 ? 0 : std::atan((Xgc_cluster - Xrp) / (Zgc_cluster - Zrp));
    Fibumpp = Fibump + DeltaFibump;
    HRP = Zbump - Zrp;
    Add_DebugValue(QStringLiteral("Xrp"), QStringLiteral("Xrp"), Xrp);
    Add_DebugValue(QStringLiteral("Zrp"), QStringLiteral("Zrp"), Zrp);
    Add_DebugValue(QStringLiteral("DeltaFibump"), QStringLiteral("DeltaFibump"), DeltaFibump * RadToDeg);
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
    const TLyn12T_MechData& d = *D;
    const double W = Wind->FPressureFactor * (d.W12 - 0.127);
    const double Wt = W * HNR12;
    const double FBR = SecType == hws_FromBottom ? Wt * 0.5 : 0;
    TLynRigAngleArr heights{}, weights{}, Fx{}, Fz{}, M{};
    for (int32_t i = 0; i < Ntot; ++i) {
        heights[size_t(i)] = CabHeight(i);
        weights[size_t(i)] = WeightOfMass(CabMass(i));
    }
    R12SectionForces(Ntot, Psi, heights, weights, Xgc_rot, W, FBR, Fx, Fz, M);

    S1_max = S2v_max = S2h_max = 0;
    const double ca = std::cos(24 * DegToRad), sa = std::sin(24 * DegToRad);
    for (int32_t i = 0; i < Ntot; ++i) {
        const size_t k = size_t(i);
        const double s = std::sin(Psi[k]), c = std::cos(Psi[k]);
        const double N = Fz[k] * c + Fx[k] * s;
        const double T = -Fz[k] * s + Fx[k] * c;
        if (i == 0) {
            // the bumper connection
            S1[0] = std::fabs(M[0]) / 0.576;
            S2v[0] = std::fabs(0.5 * N - S1[0]);
            S2h[0] = 0.5 * std::fabs(T);
        } else {
            const double A = M[k] / 0.502, B = M[k] / 0.632;
            S1[k] = std::max(std::fabs(A), std::fabs(B));
            S2v[k] = std::max(std::fabs(0.5 * N - A * ca), std::fabs(0.5 * N - B));
            S2h[k] = std::max(std::fabs(0.5 * T - A * sa), std::fabs(0.5 * T));
            MechTakeMax(S1[k], S1_max);
            MechTakeMax(S2v[k], S2v_max);
            MechTakeMax(S2h[k], S2h_max);
        }
    }

    if (IsOneRigPoint) {
        Frp1 = 10 * Mcluster + W * DNR12;
        Frp2 = 0.001;
    } else {
        const double Fw = MechDiv(W * (HNR12 * (0.5 * HNR12 - Zrp2) + DNR12 * (0.5 * DNR12 - Xrp2)) -
                                      FBR * (HNR12 - Zrp2),
                                  Xrp1 - Xrp2);
        Frp1 = 10 * Mcluster_rp1 + Fw;
        Frp2 = 10 * Mcluster_rp2 + W * DNR12 - Fw;
    }

    if (!OutputMechDebug) return;
    Add_DebugValue(QStringLiteral("W"), QStringLiteral("W"), W);
    Add_DebugValue(QStringLiteral("_FBR"), QStringLiteral("FBR"), FBR);
    for (int32_t i = 0; i < Ntot; ++i) Add_DebugValue(QStringLiteral("S1"), QStringLiteral("S1"), S1[size_t(i)]);
    for (int32_t i = 0; i < Ntot; ++i) Add_DebugValue(QStringLiteral("S2h"), QStringLiteral("S2h"), S2h[size_t(i)]);
    for (int32_t i = 0; i < Ntot; ++i) Add_DebugValue(QStringLiteral("S2v"), QStringLiteral("S2v"), S2v[size_t(i)]);
    Add_DebugValue(QStringLiteral("Frp1"), QStringLiteral("Frp1"), Frp1);
    Add_DebugValue(QStringLiteral("Frp2"), QStringLiteral("Frp2"), Frp2);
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
    Status = {};
    if (!Status_CalcError) {
        try {
            const TLyn12T_MechData& d = *D;
            if (Mcluster_rp1 > 0 && Mcluster_rp2 < 0)
                Status.Include(hwms12T_FrontRigNotTension);
            else if (Mcluster_rp1 > 0 && Mcluster_rp2 < 0.05 * Mcluster)
                Status.Include(hwms12T_FrontRigNotTensionNearly);
            if (Mcluster_rp1 < 0 && Mcluster_rp2 > 0)
                Status.Include(hwms12T_RearRigNotTension);
            else if (Mcluster_rp1 < 0.05 * Mcluster && Mcluster_rp2 > 0)
                Status.Include(hwms12T_RearRigNotTensionNearly);
            if (IsOneRigPoint) {
                if (!AngleOK) Status.Include(hwms12T_AngleOutOfRange);
                else if ((Index_Rp == 0 || Index_Rp == R12TNumHoles - 1) && std::fabs(DeltaFibump) < 5 * DegToRad)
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
            if (int64_t(NR1210) + NR1230 + 2 * int64_t(NNJ18) > 12) Status.Include(hwms12T_Qty);
            if (Status.IsEmpty()) Status.Include(hwms12T_OK);
        } catch (...) {
            Status_CalcError = true;
        }
    }
    if (Status_CalcError) Status.Include(hwms12T_CalcError);
}

int32_t THWMechCalc_R12T::LED_Status() const
{
    if (Status == THWMechR12TStatusSet{hwms12T_OK}) return 1;
    if (Status.IsEmpty() || !(Status - R12TWarningStatusSet).IsEmpty()) return 0;
    return 2;
}
