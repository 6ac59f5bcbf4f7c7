/*
 * Computes the geometry, weights, centre of gravity and forces of a column of cabinets hung under
 * a bumper, as protected steps that a derived calculator strings together. The constructor only
 * stores the input and flags what is broken; RunCalc then turns the flag into an error or runs the
 * steps given to it. The steps pass their results on through member fields, so order matters:
 * Calc_Weights and Calc_Stack come first, the rigging points and bumper outline next, then
 * Calc_Envelope and Calc_ClusterGC. Calc_SectionForces and Body come last, since they read the
 * tilts, corners and centres left by the earlier steps.
 */
#include "HW_Mech_R12Base.h"

#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"

#include <algorithm>
#include <cmath>

namespace {

/// The product's limits that a configuration is held to: a fixed
/// installation, one motor or the standard two motors.
TKPMaxUnitTypes R12MaxUnitType(const TLynClassicMechRec& aSettings)
{
    // The fixed installation is tested first, so a fixed configuration gets its own limit even if
    // it also has one rigging point.
    if (IsLynR12_Fixed(aSettings)) return kpmu_FixedInstallation;
    return IsLynR12_OneRigPoint(aSettings) ? kpmu_SingleMotor : kpmu_Standard;
}

} // namespace

// Broken input does not throw here: it sets FInputError, and the object stays usable by the
// getters until RunCalc reports the error. The cabinet data is copied into FCab, so the caller's
// record need not outlive the calculator.
THWMechCalc_R12Base::THWMechCalc_R12Base(const QString& aTag, const TLynClassicMechRec& aSettings, int32_t aNR1210,
                                         int32_t aNR1230, int32_t aNNJ18, double aZ_bump,
                                         const TLynRigAngleArr& aRigAngles,
                                         const TLynArraySpeakerTypeArr& aSpeakerTypes,
                                         const TLyn12_CabinetData& aCabinets)
    : THWMechCalc_Base(aTag),
      Wind(std::make_unique<THWMechCalc_WindForces>(aSettings.WindType, aSettings.WindSpeedType)),
      FCab(aCabinets)
{
    SecType = aSettings.SecType;
    NR1210 = aNR1210;
    NR1230 = aNR1230;
    NNJ18 = aNNJ18;
    // The sum is formed in 64 bits because three large 32-bit counts could overflow before the
    // limit check sees them.
    const int64_t all = int64_t(aNR1210) + aNR1230 + aNNJ18;
    if (aNR1210 < 0 || aNR1230 < 0 || aNNJ18 < 0 || all > MechMaxCabinets) FInputError = true;
    // beyond the counts the product allows for the configuration there is no rigging to check
    if (!MechUnitsAllowed(aSettings.Product, aNR1210, aNR1230, aNNJ18, 0, R12MaxUnitType(aSettings)))
        FInputError = true;
    // Ntot bounds the array loops, so it is set from the clamped sum even when the input was
    // already found broken. The checks and the conversion below use it and must stay after this
    // line.
    Ntot = MechClampCount(all);
    SpeakerTypes = aSpeakerTypes;
    if (!MechRigAnglesOK(aRigAngles, Ntot, aSettings.Product) || !MechKindsOK(aSpeakerTypes, Ntot)) FInputError = true;
    // Only the first Ntot entries are converted to radians; the entries behind them keep their
    // initial 0.
    for (int32_t i = 0; i < Ntot; ++i) RigAngles[size_t(i)] = aRigAngles[size_t(i)] * MechDegToRad;
    Zbump = aZ_bump;
    if (!MechBumperHeightOK(Zbump)) FInputError = true;
    // Each enumeration is compared with its highest accepted enumerator, so a larger value is
    // flagged as an input error instead of reaching the steps.
    if (aSettings.LynR12ConfigType > hw12c_FixedRigid_ST || aSettings.LynR12FiBump2Top > hw12a_5 ||
        aSettings.LynR12FiBump2TopDir > hw12a_negative ||
        !MechWindAndSecuringOK(aSettings.WindType, aSettings.WindSpeedType, aSettings.SecType))
        FInputError = true;
}

THWMechCalc_R12Base::~THWMechCalc_R12Base() = default;

// ================================================================ small functions

double THWMechCalc_R12Base::CabHeight(int32_t i) const
{
    // R1210 and R1230 share one height; only the bass cabinet differs.
    return SpeakerTypes.at(size_t(i)) == kpa_Bass ? FCab.HNJ18 : FCab.H12;
}

// Any kind other than bass and down counts as R1210, as in CabDepth and CabGC. The kind is read
// with a checked index, so an index beyond the array throws.
double THWMechCalc_R12Base::CabMass(int32_t i) const
{
    switch (SpeakerTypes.at(size_t(i))) {
    case kpa_Bass: return FCab.MNJ18;
    case kpa_Down: return FCab.Mass_1230;
    default: return FCab.Mass_1210;
    }
}

double THWMechCalc_R12Base::CabDepth(int32_t i) const
{
    switch (SpeakerTypes.at(size_t(i))) {
    case kpa_Bass: return FCab.DNJ18;
    case kpa_Down: return FCab.D1230;
    default: return FCab.D1210;
    }
}

// The centre is given in the cabinet's own untilted frame; Calc_ClusterGC turns it by the tilt and
// shifts it to the cabinet's corner.
THWGCRec THWMechCalc_R12Base::CabGC(int32_t i) const
{
    switch (SpeakerTypes.at(size_t(i))) {
    case kpa_Bass: return {FCab.Xgc_NJ18, FCab.Zgc_NJ18};
    case kpa_Down: return {FCab.Xgc_1230, FCab.Zgc_1230};
    default: return {FCab.Xgc_1210, FCab.Zgc_1210};
    }
}

// Reads Psi, which stays 0 until Calc_Stack has run.
double THWMechCalc_R12Base::Get_TotalAngle(int32_t i) const
{
    return i >= 0 && i < Ntot ? Psi[size_t(i)] * MechRadToDeg : 0.0;
}

double THWMechCalc_R12Base::Get_RigAngle(int32_t i) const
{
    return i >= 0 && i < Ntot ? RigAngles[size_t(i)] * MechRadToDeg : 0.0;
}

// The explicit test for an empty column keeps the index Ntot - 1 from going below 0.
double THWMechCalc_R12Base::Get_LowerCabAngle() const { return Ntot > 0 ? Psi[size_t(Ntot - 1)] * MechRadToDeg : 0.0; }

// The bound is the array size, not Ntot, so an index behind the last cabinet is answered from the
// kinds passed to the constructor.
bool THWMechCalc_R12Base::IsDown(int32_t i) const
{
    return i >= 0 && i < LynArrayMaxCabinets && SpeakerTypes[size_t(i)] == kpa_Down;
}

bool THWMechCalc_R12Base::IsBass(int32_t i) const
{
    return i >= 0 && i < LynArrayMaxCabinets && SpeakerTypes[size_t(i)] == kpa_Bass;
}

// ================================================================ calculation

void THWMechCalc_R12Base::ForEachResult(void (*aVisit)(double&))
{
    for (TLynRigAngleArr* a : {&RigAngles, &Psi, &Xoffset, &Zoffset, &Xgc_rot, &Zgc_rot, &S1})
        for (double& x : *a) aVisit(x);
    for (double* x : {&Zbump, &PsiN_sin, &PsiN_cos, &MNR12, &Mb, &Mcluster, &PNR12, &Pcluster, &DNR12, &HNR12, &Xrp2,
                      &Zrp2, &Hrp2, &Xrp1, &Zrp1, &Hrp1, &Zlower, &Dcluster, &Wcluster, &Hcluster, &CL2, &CL1, &Xbmax,
                      &Zbmax, &Xbmin, &Zbmin, &Xmin, &Xmax, &Xgc_NR12, &Zgc_NR12, &Xgc_b, &Zgc_b, &Xgc_cluster,
                      &Zgc_cluster, &Xgc2rp1, &Xgc2rp2, &Mcluster_rp2, &Mcluster_rp1, &Frp1, &Frp2, &S1_max, &WL_S1,
                      &WL_Frp1, &WL_Frp2, &WL_R12, &SF_R12})
        aVisit(*x);
}

// The input error is raised before the test for an empty column, so broken input without cabinets
// is still an error, while a valid empty column ends without running any step and keeps its
// initial results. The steps may therefore rely on Ntot being at least 1. The debug file is saved
// only when the steps have finished without throwing.
void THWMechCalc_R12Base::RunCalc(const std::function<void()>& aSteps)
{
    Status_CalcError = MechRunCalculation(
        [&] {
            if (FInputError) RaiseMechInputError();
            if (Ntot == 0) return;
            MechChecked(Wind->FPressureFactor);
            aSteps();
            Save_DebugFile();
        },
        [this](void (*aVisit)(double&)) { ForEachResult(aVisit); });
}

void THWMechCalc_R12Base::Add_DebugFlag(const QString& aText, bool b)
{
    Add_DebugLine(aText + (b ? QStringLiteral("true") : QStringLiteral("false")));
}

void THWMechCalc_R12Base::Add_CabinetTrace(const TLynClassicMechRec& aSettings, const TLynRigAngleArr& aRigAngles)
{
    // Leaves early so that no text is built when the debug output is off.
    if (!OutputMechDebug) return;
    Add_DebugHeading(QString());
    Add_DebugValue(QStringLiteral("Wind"), QStringLiteral("W"), WindSign(aSettings.WindType));
    Add_DebugValue(QStringLiteral("NR1210"), QStringLiteral("NR1210"), NR1210);
    Add_DebugValue(QStringLiteral("NR1230"), QStringLiteral("NR1230"), NR1230);
    Add_DebugValue(QStringLiteral("NNJ18"), QStringLiteral("NNJ18"), NNJ18);
    const QString tab = QStringLiteral("\t");
    const std::pair<const char*, TLynArraySpeakerTypes> kinds[] = {
        {"R1210", kpa_Main}, {"R1230", kpa_Down}, {"NJ18", kpa_Bass}};
    // One row per kind with a 1 in the column of each cabinet of that kind, so the rows together
    // show the order from the top.
    for (const auto& [title, kind] : kinds) {
        QString line = QString::fromUtf8(title);
        for (int32_t i = 0; i < Ntot; ++i)
            line += tab + (SpeakerTypes[size_t(i)] == kind ? QStringLiteral("1") : QStringLiteral("0"));
        Add_DebugLine(line);
    }
    QString angles = QStringLiteral("Fi");
    // Prints the angles passed in, in the caller's unit, not the radians in RigAngles.
    for (int32_t i = 0; i < Ntot; ++i) angles += tab + Format(QStringLiteral("%.5g"), {aRigAngles[size_t(i)]});
    Add_DebugLine(angles);
}

// The bumper mass comes from the caller because each derived calculator has its own bumper.
// Calc_ClusterGC divides by the masses set here and Body uses Pcluster, so this step must precede
// both.
void THWMechCalc_R12Base::Calc_Weights(double aBumperMass)
{
    Add_DebugHeading(QStringLiteral("2.1.2  Total Weight of cluster"));
    MNR12 = NNJ18 * FCab.MNJ18 + NR1210 * FCab.Mass_1210 + NR1230 * FCab.Mass_1230;
    Mb = aBumperMass;
    Mcluster = MNR12 + Mb;
    PNR12 = WeightOfMass(MNR12);
    Pcluster = WeightOfMass(Mcluster);
    Add_DebugValue(QStringLiteral("MNR12"), QStringLiteral("MNR12"), MNR12);
    Add_DebugValue(QStringLiteral("Mcluster"), QStringLiteral("Mcluster"), Mcluster);
}

void THWMechCalc_R12Base::Calc_Stack(double aTop, TMinMaxRec& aXRange, TMinMaxRec& aZRange)
{
    Add_DebugHeading(QStringLiteral("2.1.2  Dimensions, rigging points and clearance"));
    Wcluster = FCab.W12;
    Psi[0] = aTop;
    // Each rig angle is subtracted from the tilt above it. With aTop 0 and rig angles of 2 and 3
    // degrees for the next two cabinets, the tilts are 0, -2 and -5 degrees. RigAngles[0] is not
    // read here; the top tilt comes from aTop alone.
    for (int32_t i = 1; i < Ntot; ++i) Psi.at(size_t(i)) = Psi[size_t(i - 1)] - RigAngles[size_t(i)];
    DNR12 = HNR12 = 0;
    // Both ranges start at 0, so they include the top front corner of the top cabinet, which is
    // the origin.
    aXRange = aZRange = TMinMaxRec{0, 0};
    double x = 0, z = 0;
    Xoffset[0] = Zoffset[0] = 0;
    for (int32_t i = 0; i < Ntot; ++i) {
        const double h = CabHeight(i), psi = Psi[size_t(i)];
        DNR12 -= h * std::sin(psi);
        HNR12 += h * std::cos(psi);
        // A negative tilt moves the next corner to the rear: a height of 0.5 m at -30 degrees adds
        // 0.25 m to x and about 0.433 m to z. DNR12 is built from the same terms and so carries a
        // sign.
        x -= h * std::sin(psi);
        z += h * std::cos(psi);
        // the corner below the last cabinet is entry Ntot: 100 cabinets do not fit
        Xoffset.at(size_t(i + 1)) = x;
        Zoffset.at(size_t(i + 1)) = z;
        ExtendRange(x, aXRange);
        ExtendRange(z, aZRange);
    }
    PsiN_sin = std::sin(Psi[size_t(Ntot - 1)]);
    PsiN_cos = std::cos(Psi[size_t(Ntot - 1)]);
}

// Takes the cosine c and sine s of the turning angle. Index 2 is the front point and index 1 the
// rear one. As z points down and Zbump is the height of the origin, a point above the origin has a
// negative z and gains height: Zbump 8 and z -0.15 give 8.15.
void THWMechCalc_R12Base::Set_RiggingPoints(const THWGCRec& aFront, const THWGCRec& aRear, double c, double s)
{
    const THWGCRec p2 = RotateGC(aFront, c, s), p1 = RotateGC(aRear, c, s);
    Xrp2 = p2.x;
    Zrp2 = p2.z;
    Xrp1 = p1.x;
    Zrp1 = p1.z;
    Hrp2 = Zbump - Zrp2;
    Hrp1 = Zbump - Zrp1;
}

void THWMechCalc_R12Base::Set_BumperOutline(const THWGCRec& aMax, const THWGCRec& aMin, double c, double s)
{
    const THWGCRec bMax = RotateGC(aMax, c, s), bMin = RotateGC(aMin, c, s);
    Xbmax = bMax.x;
    Zbmax = bMax.z;
    Xbmin = bMin.x;
    Zbmin = bMin.z;
}

void THWMechCalc_R12Base::Calc_Envelope(std::initializer_list<THWGCRec> aPoints, const TMinMaxRec& aXRange,
                                        const TMinMaxRec& aZRange)
{
    // Works on copies, so the ranges of the bare stack stay as they were for the caller.
    TMinMaxRec x = aXRange, z = aZRange;
    for (const THWGCRec& p : aPoints) {
        ExtendRange(p.x, x);
        ExtendRange(p.z, z);
    }
    // Reads the turned outline from the members, so Set_BumperOutline must have run before.
    for (const THWGCRec& p : {THWGCRec{Xbmax, Zbmax}, THWGCRec{Xbmin, Zbmin}}) {
        ExtendRange(p.x, x);
        ExtendRange(p.z, z);
    }
    Xmin = x.min;
    Xmax = x.max;
    // The largest z is the lowest point: with Zbump 8 and a largest z of 3.5 the clearance is 4.5
    // m.
    Zlower = Zbump - z.max;
    Dcluster = Xmax - Xmin;
    Hcluster = z.max - z.min;

    if (!OutputMechDebug) return;
    struct TValue
    {
        const char* Name;
        const char* Label;
        double Value;
    };
    const TValue values[] = {{"DNR12", "DNQRT", DNR12},  {"HNR12", "HNR12", HNR12},   {"Xrp1", "Xrp1", Xrp1},
                             {"Zrp1", "Zrp1", Zrp1},     {"Xrp2", "Xrp2", Xrp2},      {"Zrp2", "Zrp2", Zrp2},
                             {"Hrp1", "Hrp1", Hrp1},     {"Hrp2", "Hrp2", Hrp2},      {"_Xmin", "Xmin", Xmin},
                             {"_Xmax", "Xmax", Xmax},    {"_Zmin", "Zmin", z.min},    {"_Zmax", "Zmax", z.max},
                             {"Zlower", "Zlower", Zlower}, {"Dcluster", "DCluster", Dcluster},
                             {"Hcluster", "HCluster", Hcluster}};
    for (const TValue& v : values) Add_DebugValue(QString::fromUtf8(v.Name), QString::fromUtf8(v.Label), v.Value);
}

// Each cabinet's centre is turned by its tilt, shifted to its corner and averaged by mass; the
// bumper's centre is then mixed in the same way. The turned centres stay in Xgc_rot, which
// Calc_SectionForces reads later.
void THWMechCalc_R12Base::Calc_ClusterGC(const THWGCRec& aBumperGC)
{
    Add_DebugHeading(QStringLiteral("2.1.4  Cluster Gravity Center Position (including all acessories)"));
    double sx = 0, sz = 0;
    for (int32_t i = 0; i < Ntot; ++i) {
        const size_t k = size_t(i);
        const THWGCRec r = RotateGCAngle(CabGC(i), Psi[k]);
        Xgc_rot[k] = r.x;
        Zgc_rot[k] = r.z;
        sx += (r.x + Xoffset[k]) * CabMass(i);
        sz += (r.z + Zoffset[k]) * CabMass(i);
    }
    Xgc_NR12 = MechDiv(sx, MNR12);
    Zgc_NR12 = MechDiv(sz, MNR12);
    Xgc_b = aBumperGC.x;
    Zgc_b = aBumperGC.z;
    Xgc_cluster = MechDiv(Xgc_NR12 * MNR12 + Xgc_b * Mb, MNR12 + Mb);
    Zgc_cluster = MechDiv(Zgc_NR12 * MNR12 + Zgc_b * Mb, MNR12 + Mb);
    // Both distances are positive while the centre lies between the front and the rear point, and
    // they add up to the distance between the points.
    Xgc2rp1 = Xrp1 - Xgc_cluster;
    Xgc2rp2 = Xgc_cluster - Xrp2;
    // Lever rule: the nearer point carries more, and the two shares add up to Mcluster. With 100
    // kg, Xrp2 0.1, Xrp1 0.5 and the centre at 0.2, the front takes 75 kg and the rear 25 kg. With
    // the centre at 0.6, behind the rear point, the front share becomes -25 kg and the rear 125
    // kg.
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

// Writes only to the caller's arrays, so it can be called for several wind cases without
// disturbing the members.
void THWMechCalc_R12Base::Calc_SectionForces(double W, double aFBR, TLynRigAngleArr& Fx, TLynRigAngleArr& Fz,
                                             TLynRigAngleArr& M) const
{
    MechSectionForces(
        Ntot,
        [this](int32_t i) {
            const size_t k = size_t(i);
            return THWMechSectionElem{CabHeight(i), WeightOfMass(CabMass(i)), Psi[k], Xgc_rot[k]};
        },
        W, aFBR, Fx, Fz, M);
}

THWMechBody THWMechCalc_R12Base::Body(double W, double aFBR) const
{
    THWMechBody body;
    // The weight acts as one load at the common centre, bumper included, while the wind is added
    // face by face because each cabinet has its own tilt.
    body.AddWeight(Pcluster, {Xgc_cluster, Zgc_cluster});
    for (int32_t i = 0; i < Ntot; ++i)
        body.AddFaceWind(W, CabHeight(i), Psi[size_t(i)], {Xoffset[size_t(i)], Zoffset[size_t(i)]});
    // Entry Ntot is the corner below the lowest cabinet; the restraint has no vertical part.
    body.Add(aFBR, 0, {Xoffset[size_t(Ntot)], Zoffset[size_t(Ntot)]});
    return body;
}

// Turns the section force into the cabinet's own axes without changing its size. A purely vertical
// Fz of 1000 N at a tilt of 30 degrees gives N of about 866 N and T of -500 N. The index is not
// checked, so i must be a cabinet of the column.
void THWMechCalc_R12Base::Section_NT(int32_t i, const TLynRigAngleArr& Fx, const TLynRigAngleArr& Fz, double& N,
                                     double& T) const
{
    const size_t k = size_t(i);
    const double s = std::sin(Psi[k]), c = std::cos(Psi[k]);
    N = Fz[k] * c + Fx[k] * s;
    T = -Fz[k] * s + Fx[k] * c;
}

// Frp1 and Frp2 are read from the members, so they must be set before the call to show the current
// case.
void THWMechCalc_R12Base::Trace_Forces(double W, double aFBR,
                                       std::initializer_list<std::pair<const char*, const TLynRigAngleArr*>> aTables)
{
    if (!OutputMechDebug) return;
    Add_DebugValue(QStringLiteral("W"), QStringLiteral("W"), W);
    Add_DebugValue(QStringLiteral("_FBR"), QStringLiteral("FBR"), aFBR);
    for (const auto& [name, table] : aTables)
        for (int32_t i = 0; i < Ntot; ++i)
            Add_DebugValue(QString::fromUtf8(name), QString::fromUtf8(name), (*table)[size_t(i)]);
    Add_DebugValue(QStringLiteral("Frp1"), QStringLiteral("Frp1"), Frp1);
    Add_DebugValue(QStringLiteral("Frp2"), QStringLiteral("Frp2"), Frp2);
}
