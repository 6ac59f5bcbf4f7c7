#include "HW_Mech_R12F.h"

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

// ================================================================ the R12 stack

void R12Stack(int32_t n, double aTop, const TLynRigAngleArr& aRigAngles, const TLynRigAngleArr& aHeights,
              TLynRigAngleArr& aPsi, TLynRigAngleArr& aXoffset, TLynRigAngleArr& aZoffset, double& aD, double& aH,
              TMinMaxRec& aXRange, TMinMaxRec& aZRange)
{
    aPsi[0] = aTop;
    for (int32_t i = 1; i < n; ++i) aPsi.at(size_t(i)) = aPsi[size_t(i - 1)] - aRigAngles[size_t(i)];
    aD = aH = 0;
    aXRange = aZRange = TMinMaxRec{0, 0};
    double x = 0, z = 0;
    aXoffset[0] = aZoffset[0] = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double h = aHeights.at(size_t(i)), psi = aPsi[size_t(i)];
        aD -= h * std::sin(psi);
        aH += h * std::cos(psi);
        x -= h * std::sin(psi);
        z += h * std::cos(psi);
        aXoffset.at(size_t(i + 1)) = x;
        aZoffset.at(size_t(i + 1)) = z;
        ExtendRange(x, aXRange);
        ExtendRange(z, aZRange);
    }
}

void R12CabinetsGC(int32_t n, const TLynRigAngleArr& aPsi, const TLynRigAngleArr& aXg, const TLynRigAngleArr& aZg,
                   const TLynRigAngleArr& aMasses, const TLynRigAngleArr& aXoffset, const TLynRigAngleArr& aZoffset,
                   double aMass, TLynRigAngleArr& aXgcRot, TLynRigAngleArr& aZgcRot, double& aXgc, double& aZgc)
{
    double sx = 0, sz = 0;
    for (int32_t i = 0; i < n; ++i) {
        const size_t k = size_t(i);
        const THWGCRec r = RotateGCAngle({aXg.at(k), aZg[k]}, aPsi[k]);
        aXgcRot[k] = r.x;
        aZgcRot[k] = r.z;
        sx += (r.x + aXoffset[k]) * aMasses[k];
        sz += (r.z + aZoffset[k]) * aMasses[k];
    }
    aXgc = MechDiv(sx, aMass);
    aZgc = MechDiv(sz, aMass);
}

void R12SectionForces(int32_t n, const TLynRigAngleArr& aPsi, const TLynRigAngleArr& aHeights,
                      const TLynRigAngleArr& aWeights, const TLynRigAngleArr& aXgcRot, double W, double aFBR,
                      TLynRigAngleArr& Fx, TLynRigAngleArr& Fz, TLynRigAngleArr& M)
{
    if (n <= 0) return;
    const size_t last = size_t(n - 1);
    {
        const double h = aHeights.at(last), wc = W * h;
        const double s = std::sin(aPsi[last]), c = std::cos(aPsi[last]);
        Fx[last] = wc * c - aFBR;
        Fz[last] = aWeights[last] - wc * s;
        M[last] = aWeights[last] * aXgcRot[last] + (0.5 * wc - aFBR * c) * h;
    }
    for (int32_t i = n - 2; i >= 0; --i) {
        const size_t k = size_t(i);
        const double h = aHeights[k], wc = W * h;
        const double s = std::sin(aPsi[k]), c = std::cos(aPsi[k]);
        Fx[k] = Fx[k + 1] + wc * c;
        Fz[k] = Fz[k + 1] + aWeights[k] - wc * s;
        M[k] = M[k + 1] + (Fx[k + 1] * c - Fz[k + 1] * s + 0.5 * wc) * h + aWeights[k] * aXgcRot[k];
    }
}

// ================================================================ construction

THWMechCalc_R12F::THWMechCalc_R12F(const TLynClassicMechRec& aSettings, int32_t aNR1210, int32_t aNR1230,
                                   int32_t aNNJ18, double aZ_bump, const TLynRigAngleArr& aRigAngles,
                                   const TLynArraySpeakerTypeArr& aSpeakerTypes)
    : THWMechCalc_Base(QStringLiteral("R12_Fixed")),
      Wind(std::make_unique<THWMechCalc_WindForces>(aSettings.WindType, aSettings.WindSpeedType)),
      D(std::make_unique<TLyn12F_MechData>())
{
    IsCable = aSettings.LynR12ConfigType == hw12c_FixedCable;
    IsPositive = aSettings.LynR12FiBump2TopDir == hw12a_positive;
    IsR12ST = aSettings.LynR12ConfigType == hw12c_FixedRigid_ST;
    SecType = aSettings.SecType;
    NR1210 = aNR1210;
    NR1230 = aNR1230;
    NNJ18 = aNNJ18;
    const int64_t all = int64_t(aNR1210) + aNR1230 + aNNJ18;
    if (aNR1210 < 0 || aNR1230 < 0 || aNNJ18 < 0 || all > MechMaxCabinets) FInputError = true;
    Ntot = ClampCount(all);
    SpeakerTypes = aSpeakerTypes;

    FiBump0Deg = aRigAngles[0] - LynR12BumpToTopAngle(aSettings.LynR12FiBump2Top, aSettings.LynR12FiBump2TopDir);
    for (int32_t i = 0; i < Ntot; ++i) {
        const size_t k = size_t(i);
        if (!std::isfinite(aRigAngles[k])) FInputError = true;
        RigAngles[k] = aRigAngles[k] * DegToRad;
        if (i > 0 && SpeakerTypes[k - 1] == kpa_Bass && SpeakerTypes[k] != kpa_Bass && aRigAngles[k] < 0.2)
            Status.Include(hwms12F_RigAngleTooSmall);
    }
    FiTop = RigAngles[0];
    FiBump = FiBump0Deg * DegToRad;
    Fitop_sin = std::sin(FiTop);
    Fitop_cos = std::cos(FiTop);
    Fibump_sin = std::sin(FiBump);
    Fibump_cos = std::cos(FiBump);
    Zbump = aZ_bump;
    if (!std::isfinite(Zbump) || !std::isfinite(FiBump)) FInputError = true;
    Add_ConstructionTrace(aSettings, aRigAngles);
}

THWMechCalc_R12F::~THWMechCalc_R12F() = default;

void THWMechCalc_R12F::Add_ConstructionTrace(const TLynClassicMechRec& aSettings, const TLynRigAngleArr& aRigAngles)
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
    Add_DebugValue(QStringLiteral("Fitop"), QStringLiteral("Fitop"), FiTop * RadToDeg);
    Add_DebugValue(QStringLiteral("Fibump"), QStringLiteral("Fibump"), FiBump0Deg);
    Add_DebugValue(QStringLiteral("Fibump2top"), QStringLiteral("Fibump2top"), aRigAngles[0] - FiBump0Deg);
    Add_DebugLine(QStringLiteral("IsCable\tC\t") + BoolText(IsCable));
    Add_DebugValue(QStringLiteral("Zbump"), QStringLiteral("Zbump"), Zbump);
    Add_DebugLine(QStringLiteral("IsSecured\tBR\t") + BoolText(SecType == hws_FromBottom));
}

// ================================================================ small functions

double THWMechCalc_R12F::CabHeight(int32_t i) const
{
    return SpeakerTypes.at(size_t(i)) == kpa_Bass ? D->HNJ18 : D->H12;
}

double THWMechCalc_R12F::CabMass(int32_t i) const
{
    switch (SpeakerTypes.at(size_t(i))) {
    case kpa_Bass: return D->MNJ18;
    case kpa_Down: return D->Mass_1230;
    default: return D->Mass_1210;
    }
}

double THWMechCalc_R12F::Get_LowerCabAngle() const { return Ntot > 0 ? Psi[size_t(Ntot - 1)] * RadToDeg : 0.0; }

double THWMechCalc_R12F::Get_TotalAngle(int32_t i) const
{
    return i >= 0 && i < Ntot ? Psi[size_t(i)] * RadToDeg : 0.0;
}

double THWMechCalc_R12F::Get_RigAngle(int32_t i) const
{
    return i >= 0 && i < Ntot ? RigAngles[size_t(i)] * RadToDeg : 0.0;
}

bool THWMechCalc_R12F::IsDown(int32_t i) const
{
    return i >= 0 && i < LynArrayMaxCabinets && SpeakerTypes[size_t(i)] == kpa_Down;
}

bool THWMechCalc_R12F::IsBass(int32_t i) const
{
    return i >= 0 && i < LynArrayMaxCabinets && SpeakerTypes[size_t(i)] == kpa_Bass;
}

// ================================================================ calculation

void THWMechCalc_R12F::ForEachResult(void (*aVisit)(double&))
{
    for (TLynRigAngleArr* a : {&RigAngles, &Psi, &Xoffset, &Zoffset, &Xgc_rot, &Zgc_rot, &S1, &S2})
        for (double& x : *a) aVisit(x);
    for (double* x :
         {&FiBump0Deg, &FiBump, &FiTop, &Zbump, &Fibump_sin, &Fibump_cos, &Fitop_sin, &Fitop_cos, &PsiN_sin,
          &PsiN_cos, &MNR12, &Mb, &Mcluster, &PNR12, &Pcluster, &DNR12, &HNR12, &Xrp2, &Zrp2, &Hrp2, &Xrp1, &Zrp1,
          &Hrp1, &Zlower, &Dcluster, &Wcluster, &Hcluster, &CL2, &CL1, &Xbmax, &Zbmax, &Xbmin, &Zbmin, &Xmin, &Xmax,
          &Xgc_NR12, &Zgc_NR12, &Xgc_b, &Zgc_b, &Xgc_cluster, &Zgc_cluster, &Xgc2rp1, &Xgc2rp2, &Mcluster_rp2,
          &Mcluster_rp1, &Frp1, &Frp2, &Frp1_max, &Frp2_max, &S1_max, &S2_max, &WL_S1, &WL_S2, &WL_Frp1, &WL_Frp2,
          &WL_R12, &SF_R12})
        aVisit(*x);
}

void THWMechCalc_R12F::Calc()
{
    try {
        if (FInputError) throw ERangeError();
        if (Ntot == 0) return;
        MechChecked(Wind->FPressureFactor);
        Calc_Weights();
        Calc_Dimensions();
        Calc_GravityCenter();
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

void THWMechCalc_R12F::Calc_Weights()
{
    Add_DebugHeading(QStringLiteral("2.1.2  Total Weight of cluster"));
    MNR12 = NNJ18 * D->MNJ18 + NR1210 * D->Mass_1210 + NR1230 * D->Mass_1230;
    Mb = IsCable ? D->Mb2 : D->Mb1;
    Mcluster = MNR12 + Mb;
    PNR12 = WeightOfMass(MNR12);
    Pcluster = WeightOfMass(Mcluster);
    Add_DebugValue(QStringLiteral("MNR12"), QStringLiteral("MNR12"), MNR12);
    Add_DebugValue(QStringLiteral("Mcluster"), QStringLiteral("Mcluster"), Mcluster);
}

void THWMechCalc_R12F::Calc_Dimensions()
{
    Add_DebugHeading(QStringLiteral("2.1.2  Dimensions, rigging points and clearance"));
    const TLyn12F_MechData& d = *D;
    Wcluster = d.W12;
    TLynRigAngleArr heights{};
    for (int32_t i = 0; i < Ntot; ++i) heights[size_t(i)] = CabHeight(i);
    TMinMaxRec xr, zr;
    R12Stack(Ntot, FiTop, RigAngles, heights, Psi, Xoffset, Zoffset, DNR12, HNR12, xr, zr);
    const size_t n = size_t(Ntot - 1);
    PsiN_sin = std::sin(Psi[n]);
    PsiN_cos = std::cos(Psi[n]);

    const double s = IsPositive ? d.BB : 0;
    const THWGCRec rp2 = IsCable ? THWGCRec{d.Xb2_rp2 - s, d.Zb2_rp2} : THWGCRec{d.Xb1_rp2 - s, d.Zb1_rp2};
    const THWGCRec rp1 = IsCable ? THWGCRec{d.Xb2_rp1 - s, d.Zb2_rp1} : THWGCRec{d.Xb1_rp1 - s, d.Zb1_rp1};
    const THWGCRec p2 = RotateGC(rp2, Fitop_cos, Fitop_sin), p1 = RotateGC(rp1, Fitop_cos, Fitop_sin);
    Xrp2 = p2.x;
    Zrp2 = p2.z;
    Xrp1 = p1.x;
    Zrp1 = p1.z;
    Hrp2 = Zbump - Zrp2;
    Hrp1 = Zbump - Zrp1;

    // the lower front corner of the last cabinet: the NJ18's depth, else the R1230's
    const double dLast = SpeakerTypes[n] == kpa_Bass ? d.DNJ18 : d.D1230;
    const THWGCRec lower{Xoffset[n + 1] + dLast * PsiN_cos, Zoffset[n + 1] + dLast * PsiN_sin};

    const double xMax = IsCable ? d.Xb2_max - s : d.Xb1_max - s;
    const double xMin = IsCable ? d.Xb2_min - s : d.Xb1_min - s;
    const double zB = IsCable ? d.Zb2_max : d.Zb1_max;
    const THWGCRec bMax = RotateGC({xMax, zB}, Fitop_cos, Fitop_sin), bMin = RotateGC({xMin, zB}, Fitop_cos, Fitop_sin);
    Xbmax = bMax.x;
    Zbmax = bMax.z;
    Xbmin = bMin.x;
    Zbmin = bMin.z;

    Xmin = std::min({lower.x, xr.min, Xbmax, Xbmin});
    Xmax = std::max({lower.x, xr.max, Xbmax, Xbmin});
    const double zmin = std::min({lower.z, zr.min, Zbmax, Zbmin});
    const double zmax = std::max({lower.z, zr.max, Zbmax, Zbmin});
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

void THWMechCalc_R12F::Calc_GravityCenter()
{
    Add_DebugHeading(QStringLiteral("2.1.4  Cluster Gravity Center Position (including all acessories)"));
    const TLyn12F_MechData& d = *D;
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

    // the bumper's centre turns with the bumper angle, its rigging points with the top cabinet
    const THWGCRec b = IsCable ? THWGCRec{d.Xgc2_b, d.Zgc2_b} : THWGCRec{d.Xgc1_b, d.Zgc1_b};
    const THWGCRec gb = RotateGC(b, Fibump_cos, Fibump_sin);
    Xgc_b = gb.x;
    Zgc_b = gb.z;
    Xgc_cluster = MechDiv(Xgc_NR12 * MNR12 + Xgc_b * Mb, Mcluster);
    Zgc_cluster = MechDiv(Zgc_NR12 * MNR12 + Zgc_b * Mb, Mcluster);

    Xgc2rp1 = Xrp1 - Xgc_cluster;
    Xgc2rp2 = Xgc_cluster - Xrp2;
    Mcluster_rp2 = MechDiv(Mcluster * (Xgc_cluster - Xrp1), Xrp2 - Xrp1);
    Mcluster_rp1 = MechDiv(Mcluster * (Xgc_cluster - Xrp2), Xrp1 - Xrp2);
    CL2 = Xrp2 - Xmin;
    CL1 = Xmax - Xrp1;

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
    Add_DebugValue(QStringLiteral("CL1"), QStringLiteral("CL1"), CL1);
    Add_DebugValue(QStringLiteral("CL2"), QStringLiteral("CL2"), CL2);
}

void THWMechCalc_R12F::Calc_InternalForces()
{
    Add_DebugHeading(QStringLiteral("3 INTERNAL FORCES"));
    S1_max = S2_max = 0;
    const double W = Wind->FPressureFactor * D->W12;   // N per metre of height
    const double Wt = W * HNR12;
    const double FBR = SecType == hws_FromBottom ? Wt * 0.5 : 0;
    TLynRigAngleArr heights{}, weights{}, Fx{}, Fz{}, M{};
    for (int32_t i = 0; i < Ntot; ++i) {
        heights[size_t(i)] = CabHeight(i);
        weights[size_t(i)] = WeightOfMass(CabMass(i));
    }
    R12SectionForces(Ntot, Psi, heights, weights, Xgc_rot, W, FBR, Fx, Fz, M);

    for (int32_t i = 0; i < Ntot; ++i) {
        const size_t k = size_t(i);
        const double s = std::sin(Psi[k]), c = std::cos(Psi[k]);
        const double N = Fz[k] * c + Fx[k] * s;
        const double T = -Fz[k] * s + Fx[k] * c;
        const double A = (M[k] - 0.0634 * N - 0.142 * T) / 0.208;
        S1[k] = std::sqrt(A * A + 0.0625 * T * T);
        S2[k] = std::sqrt((0.5 * N - A) * (0.5 * N - A) + 0.0625 * T * T);
        if (i > 0) {
            MechTakeMax(std::fabs(S1[k]), S1_max);
            MechTakeMax(std::fabs(S2[k]), S2_max);
        }
    }

    if (IsCable) {
        const double Fw = MechDiv(0.5 * W * HNR12 * HNR12 - FBR * HNR12, Xrp1 - Xrp2) * 0.5;
        Frp1 = 5 * Mcluster_rp1 + Fw;
        Frp2 = 5 * Mcluster_rp2 - Fw;
    } else {
        const double s = std::sin(Psi[0]), c = std::cos(Psi[0]);
        const double N0 = Fz[0] * c + Fx[0] * s;
        const double T0 = -Fz[0] * s + Fx[0] * c;
        const double e = IsPositive ? 0.0035 : 0.06965;
        Frp1 = (M[0] - e * N0 + 0.097 * T0) / 0.32;
        Frp2 = 0.5 * N0 - Frp1;
    }
    Frp1_max = std::fabs(Frp1);
    Frp2_max = std::fabs(Frp2);

    if (!OutputMechDebug) return;
    Add_DebugValue(QStringLiteral("W"), QStringLiteral("W"), W);
    Add_DebugValue(QStringLiteral("_FBR"), QStringLiteral("FBR"), FBR);
    for (int32_t i = 0; i < Ntot; ++i) Add_DebugValue(QStringLiteral("S1"), QStringLiteral("S1"), S1[size_t(i)]);
    for (int32_t i = 0; i < Ntot; ++i) Add_DebugValue(QStringLiteral("S2"), QStringLiteral("S2"), S2[size_t(i)]);
    Add_DebugValue(QStringLiteral("Frp1"), QStringLiteral("Frp1"), Frp1);
    Add_DebugValue(QStringLiteral("Frp2"), QStringLiteral("Frp2"), Frp2);
}

void THWMechCalc_R12F::Calc_SafetyFactor()
{
    const TLyn12F_MechData& d = *D;
    const double sf = d.SafetyFactor;
    WL_S1 = WL_S2 = 0;
    for (int32_t i = 0; i < Ntot; ++i) {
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
    if (!Status_CalcError) {
        try {
            const TLyn12F_MechData& d = *D;
            if (IsCable) {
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
            if (int64_t(NR1210) + NR1230 + 2 * int64_t(NNJ18) > 10) Status.Include(hwms12F_Overload_Qty);
            if (Status.IsEmpty()) Status.Include(hwms12F_OK);
        } catch (...) {
            Status_CalcError = true;
        }
    }
    if (Status_CalcError) Status.Include(hwms12F_CalcError);
}

int32_t THWMechCalc_R12F::LED_Status() const
{
    if (Status == THWMechR12FStatusSet{hwms12F_OK}) return 1;
    if (Status.IsEmpty() || !(Status - R12FWarningStatusSet).IsEmpty()) return 0;
    return 2;
}
