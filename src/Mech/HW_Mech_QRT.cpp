/*
 * Calculates the forces in a flown QRT cluster and reports how far its rigging parts are loaded.
 * The constructors store settings and counts, gather bad input in one flag and fix the bumper
 * mode, which later selects both the table entries and the force model. Calc then derives angles,
 * weights, dimensions, centre of gravity, outer forces, inner forces and the safety factor in that
 * order, each step reading members that earlier ones filled. The outcome becomes a status set, and
 * the report functions at the end read it together with the results. Positions lie in a side view
 * with x growing to the rear and z downwards; angles are kept in radians and handed out in
 * degrees.
 */
#include "HW_Mech_QRT.h"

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
#include <utility>

namespace {

constexpr double DegToRad = 0.017453292519943295;
constexpr double RadToDeg = 57.29577951308232;
const QString QRTBlank = QStringLiteral(" ");
// Keeps the x and z of a cabinet offset, the two axes of the side view. It does not suit the
// result of Get_CabVector, which uses its components differently.
THWGCRec GCOf(const T3Vector& v) { return {v.x, v.z}; }

/// The two debug lines of a point: "<name>.x"/"X<label>" and "<name>.z"/"Z<label>".
void AddDebugPoint(THWMechCalc_Base& aCalc, const char* aName, const char* aLabel, const THWGCRec& p)
{
    const QString name = QString::fromUtf8(aName), label = QString::fromUtf8(aLabel);
    aCalc.Add_DebugValue(name + QStringLiteral(".x"), QStringLiteral("X") + label, p.x);
    aCalc.Add_DebugValue(name + QStringLiteral(".z"), QStringLiteral("Z") + label, p.z);
}

QString BoolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Takes 64 bits so that a sum of unchecked counts is limited before it is narrowed. The result
// bounds the loops over the per-cabinet arrays.
int32_t ClampCount(int64_t n) { return int32_t(std::clamp<int64_t>(n, 0, LynArrayMaxCabinets)); }

/// Every setting the calculator reads names one of its enumerators.
bool QRTSettingsOK(const TLynQRTMechRec& r)
{
    // Each comparison names the highest accepted enumerator. A value added behind one of them
    // counts as an input error until this line follows.
    return r.RiggingMode <= hwqrt_1Motor_Fixed && r.BumperDirType <= hcqrd_Up && r.BumperTopType <= hwqrk_LBumpK28 &&
           r.CompressionType1 <= hwqrc_Chain3000 && r.CompressionType2 <= hwqrc_Chain3000 &&
           r.K28ModeType <= hwqr28_NotAllowed && r.R118MotorType <= hwqrR118_2Motors && r.R118Type <= qrtsr_FRFRBA &&
           MechWindAndSecuringOK(r.WindType, r.WindSpeedType, r.SecType);
}

/// The product's limits that a rigging mode is held to: one motor on a
/// bridle or hoist, the standard two motors, an installation, the FLEXA bumper.
TKPMaxUnitTypes QRTMaxUnitType(const TLynQRTMechRec& r)
{
    // The order decides when two conditions hold: a fixed installation takes its own limit
    // whatever bumper it has, and the FLEXA bumper comes before the number of motors.
    if (IsQRTFixed(r)) return kpmu_FixedInstallation;
    if (IsQRTFlexaBumper(r)) return kpmu_FlexaBumper;
    return r.RiggingMode == hwqrt_1Motor_Hoist ? kpmu_SingleMotor : kpmu_Standard;
}

} // namespace

void QRTWorkingLoadAndSafetyFactor(double aMaxWorkingLoad, double aSafetyFactor, double& aWL, double& aSF)
{
    MechWorkingLoadAndSafetyFactor(aMaxWorkingLoad, aSafetyFactor, aWL, aSF);
}

// ================================================================ construction

THWMechCalc_QRT::THWMechCalc_QRT(const TLynQRTMechRec& aMechSettings, int32_t aNmain, int32_t aNbass, int32_t aNsub,
                                 int32_t aNDown, int32_t aNumArrays, double aBumper_Z,
                                 const TLynRigAngleArr& aRigAngles, const TLynRigModeArr& aRigAngleModes,
                                 const TLynArraySpeakerTypeArr& aSpeakerTypes)
    : THWMechCalc_Base(QStringLiteral("QRT")),
      FWind(std::make_unique<THWMechCalc_WindForces>(aMechSettings.WindType, aMechSettings.WindSpeedType)),
      FData(std::make_unique<TLynQRT_MechData>())
{
    FSpeakerTypes = aSpeakerTypes;
    FRigAngleModes = aRigAngleModes;
    FMechSettings = aMechSettings;
    // A bad setting only raises the flag and construction goes on. CheckInputs reads the flag at
    // the start of Calc, so the error shows up as a failed calculation and not as a failed
    // constructor.
    if (!QRTSettingsOK(aMechSettings)) FInputError = true;
    FNmain = aNmain;
    FNbass = aNbass;
    FNsub = aNsub;
    FNDown = aNDown;
    FNumArrays = aNumArrays;
    FIsFixed = IsQRTFixed(FMechSettings);
    // Summed in 64 bits because the counts have not been checked yet and could overflow an
    // int32_t.
    const int64_t full = int64_t(FNmain) + FNbass + FNsub;
    const int64_t all = full + FNDown;
    // K28 cabinets without a full-size cabinet follow their own rigging rules, and Calc holds them
    // to one column.
    FIsK28Only = FNDown >= 1 && full == 0;

    // The rule yields the set of quantity limits that Check_QuantityLimits applies, and the bumper
    // mode. A negative mode means that the combination is not supported; Calc ends on it before a
    // table is read with it.
    const THWQRTRuleRec rule =
        FIsK28Only ? QRTRule_DownOnly(FMechSettings) : QRTRule_General(FNumArrays, FMechSettings);
    FQtyLimitsSet = rule.Limits;
    FBumperMode = rule.BumperMode;

    FCompressionType = QRTCompressionType(FMechSettings);
    // A valid type replaces the bad one because the mass tables are read with a checked index, and
    // the construction trace below reads them already. The flag still makes the calculation fail.
    if (FCompressionType > hwqrc_Chain3000) {
        FInputError = true;
        FCompressionType = hwqrc_Hoist750;
    }

    if (FNmain < 0 || FNbass < 0 || FNsub < 0 || FNDown < 0 || all > QRTMaxCabinets) FInputError = true;
    // beyond the counts the product allows a column in the rigging mode there is no rigging to check
    if (!MechUnitsAllowed(aMechSettings.Product, FNmain, FNDown, FNbass, FNsub,
                          QRTMaxUnitType(aMechSettings)))
        FInputError = true;
    FNqrt = ClampCount(all);
    // FNqrt counts the whole column, FNqrt2 the cabinets down to the bottom bumper, where the
    // compression device ends. Six full-size cabinets with three K28 in tension give 9 and 6,
    // since the K28 hang below it; in another K28 mode both are 9. K28 alone in tension would give
    // 0, so the whole column is taken and the index FNqrt2 - 1 stays valid.
    const int64_t stack = FMechSettings.K28ModeType == hwqr28_Tension ? full : all;
    FNqrt2 = stack == 0 ? FNqrt : ClampCount(stack);

    if (!MechRigAnglesOK(aRigAngles, FNqrt, aMechSettings.Product) || !MechKindsOK(aSpeakerTypes, FNqrt))
        FInputError = true;
    // Given in degrees, kept in radians. A value that is not finite is not copied, so it cannot
    // spread through the sines and sums below.
    for (int32_t i = 0; i < FNqrt; ++i) {
        const double a = aRigAngles[size_t(i)];
        if (std::isfinite(a)) FRigAngles[size_t(i)] = a * DegToRad;
    }
    // Entry 0 is the tilt of the bumper, which is also the tilt of the top cabinet; the entries
    // after it are angles between neighbouring cabinets.
    Fibump = FRigAngles[0];
    if (MechBumperHeightOK(aBumper_Z)) FBumper_Z = aBumper_Z;
    else FInputError = true;
    // Kept as members because the points fixed to the top bumper are turned by this same angle in
    // several steps.
    Fibump_sin = std::sin(Fibump);
    Fibump_cos = std::cos(Fibump);
    // Must come last: the trace prints the bumper mode, the limited counts, the angles and the
    // masses set above.
    Add_ConstructionTrace();
}

// Builds a cluster of subs only. It takes no angles and no compression device, marks every cabinet
// as a sub and uses the rules for subs, so the later steps can run the same code as for a mixed
// column.
THWMechCalc_QRT::THWMechCalc_QRT(TSubsTag, const TLynQRTMechRec& aMechSettings, int32_t aNsub, int32_t aNumArrays,
                                 double aBumper_Z)
    : THWMechCalc_Base(QStringLiteral("QRT_Subs")),
      FWind(std::make_unique<THWMechCalc_WindForces>(aMechSettings.WindType, aMechSettings.WindSpeedType)),
      FData(std::make_unique<TLynQRT_MechData>())
{
    FSpeakerTypes.fill(kpa_Sub);
    FMechSettings = aMechSettings;
    if (!QRTSettingsOK(aMechSettings)) FInputError = true;
    FNumArrays = aNumArrays;
    FNsub = aNsub;
    FIsFixed = IsQRTFixed(FMechSettings);
    FIsR118Only = true;
    // Makes Calc_Weights count two columns whatever the number of arrays.
    FIsR118B2B = FMechSettings.R118Type == qrtsr_FRBA_B2B;
    const THWQRTRuleRec rule = QRTRule_SubOnly(FMechSettings);
    FQtyLimitsSet = rule.Limits;
    FBumperMode = rule.BumperMode;
    if (aNsub < 0 || aNsub > QRTMaxCabinets) FInputError = true;
    // beyond the subs the product allows a column on one or two motors there is no rigging to check
    if (!MechSubUnitsAllowed(aMechSettings.Product, aNsub,
                             aMechSettings.R118MotorType == hwqrR118_1Motor ? kpmu_SingleMotor : kpmu_Standard))
        FInputError = true;
    // Both counts are equal because no cabinets hang below a bottom bumper here.
    FNqrt = FNqrt2 = ClampCount(aNsub);
    if (MechBumperHeightOK(aBumper_Z)) FBumper_Z = aBumper_Z;
    else FInputError = true;

    Add_DebugValue(QStringLiteral("FBumperMode"), QStringLiteral("B"), FBumperMode);
    Add_DebugValue(QStringLiteral("FNumArrays"), QStringLiteral("C"), FNumArrays);
    Add_DebugValue(QStringLiteral("FWind"), QStringLiteral("W"), WindSign(FMechSettings.WindType));
    Add_DebugValue(QStringLiteral("FNsub"), QStringLiteral("NR118"), FNsub);
    Add_DebugValue(QStringLiteral("FBumper_Z"), QStringLiteral("Zbump"), FBumper_Z);
    Add_DebugLine(QStringLiteral("FIsSecured\tBR\t") + BoolText(IsSecured()));
    Add_DebugLine(QStringLiteral("FIsB2B\tB2B\t") + BoolText(FIsR118B2B));
}

std::unique_ptr<THWMechCalc_QRT> THWMechCalc_QRT::Create_Subs(const TLynQRTMechRec& aMechSettings, int32_t aNsub,
                                                              int32_t aNumArrays, double aBumper_Z)
{
    return std::unique_ptr<THWMechCalc_QRT>(new THWMechCalc_QRT(TSubsTag{}, aMechSettings, aNsub, aNumArrays, aBumper_Z));
}

// Defined in this file because the unique_ptr members need the complete types of the wind and data
// objects to delete them.
THWMechCalc_QRT::~THWMechCalc_QRT() = default;

void THWMechCalc_QRT::Add_ConstructionTrace()
{
    // Leaves before any text is formatted when debug output is off.
    if (!OutputMechDebug) return;
    Add_DebugHeading(QString());
    Add_DebugValue(QStringLiteral("FBumperMode"), QStringLiteral("B"), FBumperMode);
    Add_DebugValue(QStringLiteral("FNumArrays"), QStringLiteral("C"), FNumArrays);
    Add_DebugValue(QStringLiteral("BT"), QStringLiteral("BT"), FMechSettings.K28ModeType == hwqr28_Tension ? 1 : 0);
    Add_DebugValue(QStringLiteral("FWind"), QStringLiteral("W"), WindSign(FMechSettings.WindType));
    // the names of the first two lines are crossed, as the developers' tools expect them
    Add_DebugValue(QStringLiteral("FNbass"), QStringLiteral("NK46"), FNmain);
    Add_DebugValue(QStringLiteral("FNmain"), QStringLiteral("NV112"), FNbass);
    Add_DebugValue(QStringLiteral("FNsub"), QStringLiteral("NR118"), FNsub);
    Add_DebugValue(QStringLiteral("FNdown"), QStringLiteral("NK28"), FNDown);
    const std::pair<const char*, TLynArraySpeakerTypes> kinds[] = {
        {"Main K46seq", kpa_Main}, {"Bass NV112", kpa_Bass}, {"Sub  NR118", kpa_Sub}, {"Down K28", kpa_Down}};
    for (const auto& [title, kind] : kinds) {
        QString line = ResStr(title);
        for (int32_t i = 0; i < FNqrt; ++i)
            line += QStringLiteral("\t") + (FSpeakerTypes[size_t(i)] == kind ? QStringLiteral("1") : QStringLiteral("0"));
        Add_DebugLine(line);
    }
    QString angles = QStringLiteral("Fi");
    for (int32_t i = 0; i < FNqrt; ++i) angles += QStringLiteral("\t") + Format(QStringLiteral("%.5g"), {Get_RigAngle(i)});
    Add_DebugLine(angles);
    Add_DebugValue(QStringLiteral("Fibump"), QStringLiteral("!!! --- !!! --- !!!"), Fibump * RadToDeg);
    Add_DebugValue(QStringLiteral("Mlv"), QStringLiteral("Mlv"), Get_ChainLevelHoistMass());
    Add_DebugValue(QStringLiteral("Mch"), QStringLiteral("Mch"), Get_CompressionChainMass());
    Add_DebugValue(QStringLiteral("FBumper_Z"), QStringLiteral("Zbump"), FBumper_Z);
    Add_DebugLine(QStringLiteral("FIsSecured\tBR\t") + BoolText(IsSecured()));
}

// ================================================================ small functions

int32_t THWMechCalc_QRT::Get_NumAngles() const { return FNqrt; }

// In degrees. An index outside the array gives 0 rather than an error; the bound is the size of
// the array, not the length of the column.
double THWMechCalc_QRT::Get_RigAngle(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < LynArrayMaxCabinets ? FRigAngles[size_t(aIndex)] * RadToDeg : 0.0;
}

// Filled by Calc_TotalAngles, so it has a meaning only after Calc.
double THWMechCalc_QRT::Get_TotalAngle(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < LynArrayMaxCabinets ? FPsi[size_t(aIndex)] * RadToDeg : 0.0;
}

// The test keeps an empty column from reading entry -1.
double THWMechCalc_QRT::Get_LowerCabAngle() const { return FNqrt > 0 ? FPsi[size_t(FNqrt - 1)] * RadToDeg : 0.0; }

double THWMechCalc_QRT::Get_DistanceBetweenRigPoints() const { return FPos_rp2.x - FPos_rp1.x; }

// Z points downwards from the bumper, hence the difference. Frp0 is set by the bridle model and by
// OnePointForces, so this height belongs to clusters on one rigging point.
double THWMechCalc_QRT::Get_RigPointHeight() const { return FBumper_Z - Frp0.z; }

int32_t THWMechCalc_QRT::Get_LWB_Position() const
{
    // The sideways offset in steps of 5 mm: 0.023 gives 4.6 and so position 5. The range is tested
    // before the cast because converting a double that does not fit an int is undefined.
    const double steps = FClusterGCy / 0.005;
    return std::isfinite(steps) && IsIntRange(steps) ? int32_t(RoundHalfEven(steps)) : 0;
}

bool THWMechCalc_QRT::IsQRTOneRigPoint() const { return ::IsQRTOneRigPoint(FMechSettings, FIsR118Only); }
bool THWMechCalc_QRT::IsFlexa() const { return IsQRTFlexaBumper(FMechSettings); }
bool THWMechCalc_QRT::IsSecured() const { return FMechSettings.SecType != hws_Not; }

// The one way by which values that depend on mode and number of columns are read. The mode must
// not be negative here; Calc ends earlier in that case.
double THWMechCalc_QRT::Table(const THWQRTZahlArray& aTable) const
{
    return aTable[size_t(QRTTableIndex(FBumperMode, ColumnIndex()))];
}

THWGCRec THWMechCalc_QRT::Table(const THWQRTGCArray& aTable) const
{
    return aTable[size_t(QRTTableIndex(FBumperMode, ColumnIndex()))];
}

double THWMechCalc_QRT::Get_Sb1_max() const { return Table(FData->FBumper_Sb1_max); }
double THWMechCalc_QRT::Get_Sb2_max() const { return Table(FData->FBumper_Sb2_max); }
// A tiny limit instead of 0 for an unsupported mode: a load divided by it gives a huge percentage
// rather than a division by zero.
double THWMechCalc_QRT::Get_S2bt_max() const { return FBumperMode < 0 ? 1e-6 : Table(FData->FBumperBC_S2bt_max); }

// The rigging mode decides whether the limit of the hoist or of the chain applies. A mode with
// neither gets the same tiny value as above, so callers leave out the comparison for fixed and
// subs-only clusters.
double THWMechCalc_QRT::Get_CompressionDevice_Smax() const
{
    switch (FMechSettings.RiggingMode) {
    case hwqrt_1Motor_Hoist:
    case hwqrt_2Motors_Hoist:
    case hwqrt_FlexaBumper: return FData->FChainLevelHoist_Smax.at(FCompressionType);
    case hwqrt_2Motors_Chain: return FData->FCompressionChain_Smax.at(FCompressionType);
    default: return 1e-6;
    }
}

double THWMechCalc_QRT::Cab_Height(int32_t i) const { return FData->Get_CabDim(FSpeakerTypes.at(size_t(i))).H; }

// The axes differ from those of FOffsets: here x is the width, y the vertical extent and z the
// shift in depth. A cabinet 0.35 high at 10 degrees has y = 0.3447 and z = -0.0608.
T3Vector THWMechCalc_QRT::Get_CabVector(int32_t i) const
{
    const double w = FData->Get_CabDim(FSpeakerTypes.at(size_t(i))).W;
    const double h = Cab_Height(i);
    const double psi = FPsi.at(size_t(i));
    return T3Vector(w, h * std::cos(psi), -h * std::sin(psi));
}

THWGCRec THWMechCalc_QRT::Cab_GravityCenter(int32_t i) const
{
    return FData->Get_CabGravityCenter(FSpeakerTypes.at(size_t(i)));
}

double THWMechCalc_QRT::Cab_Mass(int32_t i) const { return FData->Get_CabMass(FSpeakerTypes.at(size_t(i))); }

// The K28 hang once below the cluster, while the other kinds are repeated in each coupled column.
// Two columns thus count a main cabinet twice and a K28 once.
int32_t THWMechCalc_QRT::Cab_Count(int32_t i) const { return FSpeakerTypes.at(size_t(i)) == kpa_Down ? 1 : FNumArrays; }

// Wind force on one column for one metre of cabinet height; the callers multiply by the height and
// by the columns at that cabinet.
double THWMechCalc_QRT::WindPerMetre() const { return FWind->FPressureFactor * FData->FMainDim.W; }

// Measured from the vertical, since the x difference comes first: an end 0.1 further to the rear
// and 1.0 lower gives about 5.7 degrees. The result is in degrees, so the force models convert it
// back.
double THWMechCalc_QRT::Get_ChainAngle() const
{
    return ArcTan2Safe(FPos_CP4.x - FPos_CP3.x, FPos_CP4.z - FPos_CP3.z) * RadToDeg;
}

double THWMechCalc_QRT::Get_ChainLevelHoistMass() const
{
    // Modes 4 and 5 have no hoist but keep the chain mass of the next function. The other modes
    // listed have neither, and the remaining ones carry both masses.
    switch (FBumperMode) {
    case 4: case 5: case 7: case 12: case 13: case 14: case 19: case 20: return 0;
    default: return FData->FChainLevelHoist_Mass.at(FCompressionType);
    }
}

double THWMechCalc_QRT::Get_CompressionChainMass() const
{
    switch (FBumperMode) {
    case 7: case 12: case 13: case 14: case 19: case 20: return 0;
    default: return FData->FCompressionChain_Mass.at(FCompressionType);
    }
}

// The hole at which the bottom bumper holds the cabinet depends on the cabinet's height, so the
// point differs between the kinds.
THWGCRec THWMechCalc_QRT::Get_BumperBHolePoint(int32_t i) const { return FData->Get_GCBumperBHole(Cab_Height(i)); }

// ================================================================ calculation

void THWMechCalc_QRT::ForEachResult(const std::function<void(double&)>& aVisit)
{
    // One list of results with two uses in Calc: checking them after a complete run, and replacing
    // those that are not finite after a failed one. A new result member has to be added here, or
    // it escapes both.
    for (double& a : FRigAngles) aVisit(a);
    for (double& a : FPsi) aVisit(a);
    for (T3Vector& v : FOffsets) for (double& c : v.P) aVisit(c);
    for (T3Vector& v : FRotations) for (double& c : v.P) aVisit(c);
    for (THWGCRec& p : FPos_rplb) {
        aVisit(p.x);
        aVisit(p.z);
    }
    for (THWGCRec* p : {&FClusterGC, &FPos_rp1, &FPos_rp2, &FPos_CP3, &FPos_CP4, &Frp0}) {
        aVisit(p->x);
        aVisit(p->z);
    }
    for (T3DimRec* d : {&FClusterDim, &FDimNQRT}) {
        aVisit(d->W);
        aVisit(d->H);
        aVisit(d->D);
    }
    for (double* x :
         {&FBumper_Z, &Fibump, &Fibump_sin, &Fibump_cos, &FPsi_cos, &FPsi_sin, &FPsi2_cos, &FPsi2_sin, &FMNarray,
          &FMNqrt, &FMcluster, &FMcluster_rp1, &FMcluster_rp2, &FClusterGCy, &FHrp1, &FHrp2, &FZlower, &FCL2, &FCL1,
          &FGC2_rp1x, &FGC2_rp2x, &Falpha, &Fbeta, &Fgamma, &FF1, &FF2, &FFc, &FC1_max, &FC2_max, &FMBI_max,
          &FWL_S2, &FWL_S1_II, &FWL_S1_I, &FWL_Sbr, &FWL_Sb1, &FWL_Sb2, &FWL_C1, &FWL_C2, &FWL_MI, &FWL_QRT,
          &FSF_QRT, &FFlexa_Index_rp, &FLBumpHole.DeltaAngle})
        aVisit(*x);
}

void THWMechCalc_QRT::CheckInputs() const
{
    // the tables know one to three columns
    if (FInputError || ColumnIndex() < 1 || ColumnIndex() > 3) RaiseMechInputError();
    // The wind force is evaluated before any step uses it, with the same check that the results
    // pass at the end.
    MechChecked(WindPerMetre());
}

// Errors of the EMathError kind end in the CalcError status instead of leaving this method. The
// status and the error flag are reset first, so a second call does not inherit the verdict of the
// first.
void THWMechCalc_QRT::Calc()
{
    FStatus = {};
    FStatus_CalcError = false;
    // A stop sets a single status bit and returns from inside the try block. Check_Status is not
    // run then, which matters because it begins by clearing the set and would lose the reason.
    bool stopped = false;   // a pre-check ended the calculation
    auto stop = [&](THWMechQRTStatusTypes aBit) {
        FStatus = {aBit};
        stopped = true;
    };
    try {
        CheckInputs();
        // the angle sequence is listed also for a cluster whose check stops below
        Calc_TotalAngles();
        // The order is part of the logic. The empty column comes first because later steps read
        // entry FNqrt - 1, and the mode is tested before Calc_Weights because the tables are
        // indexed with it. If several conditions hold, the first one is reported.
        if (FNqrt == 0) stop(hwmqrt_NoData);
        else if (FIsK28Only && FNumArrays > 1) stop(hwmqrt_K28Only_C1);
        else if (IsFlexa() && FNumArrays > 1) stop(hwmqrt_FlexaBumper_C1);
        else if (FNumArrays == 3 && FNDown > 0) stop(hwmqrt_K28NotAllowed);
        else if (FBumperMode < 0) stop(hwmqrt_ConfigNotSupported);
        if (stopped) return;

        double xmin = 0, xmax = 0;
        Calc_Weights();
        Calc_Dimensions(xmin, xmax);
        Calc_GravityCenter(xmin, xmax);
        double fcv = 0, fch = 0, fbr = 0;
        Calc_Forces(fcv, fch, fbr);
        std::vector<double> V, Hz, Mo;
        // Needs the outer forces first: the pull of the compression device and the restraint enter
        // the sums at the bottom bumper.
        Calc_InternalForceArrays(fcv, fch, fbr, V, Hz, Mo);
        Calc_InternalForces_S1S2(Mo, Hz, V);
        Calc_InternalForces_C1C2MI(fcv, fch, fbr, Mo);
        Calc_SafetyFactor();
        // A last sweep over the listed results, so that a value which is not finite leads to the
        // error path even if no single step noticed it.
        ForEachResult([](double& x) { MechChecked(x); });
    } catch (const EMathError&) {
        FStatus_CalcError = true;
    }
    // After an error the lists may still format these members, so what is not finite becomes 0.
    // Finite results from steps already done stay as they are.
    if (FStatus_CalcError) ForEachResult([](double& x) {
        if (!std::isfinite(x)) x = 0;
    });
    // Also called after an error, when it does nothing but add the CalcError bit.
    Check_Status();
    if (!FStatus_CalcError) Save_DebugFile();
}

void THWMechCalc_QRT::Calc_Weights()
{
    Add_DebugHeading(QStringLiteral("2.1.1  Total Weight of cluster"));
    const TLynQRT_MechData& d = *FData;
    // The mass of one column without its K28, which hang once below the cluster. With 500 per
    // column, two columns and 100 of K28, FMNarray is 600 and FMNqrt is 1100.
    const double mCol = FNbass * d.FBassMass + FNmain * d.FMainMass + FNsub * d.FSubMass;
    FMNarray = mCol + FNDown * d.FDownMass;
    FMNqrt = FIsR118B2B ? 2 * mCol : FNumArrays * mCol + FNDown * d.FDownMass;
    // Adds the parts that are not cabinets. Calc_GravityCenter sums the same masses for its
    // moments, so a new part has to be entered in both places.
    FMcluster = FMNqrt + Table(d.FBumperMass) + Table(d.FBumperXMass) + Table(d.FBumperBMass) +
                Table(d.FBumperBCMass) + Get_ChainLevelHoistMass() + Get_CompressionChainMass();
    Add_DebugValue(QStringLiteral("FMNqrt"), QStringLiteral("MNqrt"), FMNqrt);
    Add_DebugValue(QStringLiteral("FMcluster"), QStringLiteral("Mcluster"), FMcluster);
}

// Each cabinet is tilted by the tilt of the one above less the angle between them. A bumper at 5
// degrees with angles 2 and 3 gives 5, 3 and 0. It also runs for an empty column, where only entry
// 0 is set.
void THWMechCalc_QRT::Calc_TotalAngles()
{
    FPsi[0] = Fibump;
    for (int32_t i = 1; i < FNqrt; ++i) FPsi[size_t(i)] = FPsi[size_t(i - 1)] - FRigAngles[size_t(i)];
}

// Lays the column out in the side view with the top of the first cabinet as origin, turns the
// bumper's points into it and derives the outer box. The two limits in x go on to
// Calc_GravityCenter, which measures the clearances from them.
void THWMechCalc_QRT::Calc_Dimensions(double& aXmin, double& aXmax)
{
    Add_DebugHeading(QStringLiteral("2.1.2  Dimensions, rigging points and clearance"));
    const TLynQRT_MechData& d = *FData;
    // Safe from index -1 because Calc leaves earlier for an empty column.
    FPsi_sin = std::sin(FPsi[size_t(FNqrt - 1)]);
    FPsi_cos = std::cos(FPsi[size_t(FNqrt - 1)]);
    // The tilt of the cabinet that holds the bottom bumper. It differs from the lowest tilt when
    // K28 hang below that bumper.
    const double psi2 = FPsi.at(size_t(FNqrt2 - 1));
    FPsi2_sin = std::sin(psi2);
    FPsi2_cos = std::cos(psi2);

    FDimNQRT = T3DimRec{};
    for (int32_t i = 0; i < FNqrt; ++i) {
        const T3Vector v = Get_CabVector(i);
        // The y component is the vertical extent, and z is a signed shift, so parts of a column
        // that lean in opposite directions cancel in the depth.
        FDimNQRT.H += v.y;
        FDimNQRT.D += v.z;
    }

    FPos_rp1 = RotateGC(Table(d.FBumper_rp1), Fibump_cos, Fibump_sin);
    // Both terms count from the bumper, but z points downwards: a rigging point above the origin
    // has a negative z and comes out higher than the bumper.
    FHrp1 = FBumper_Z - FPos_rp1.z;
    FPos_rp2 = RotateGC(Table(d.FBumper_rp2), Fibump_cos, Fibump_sin);
    FHrp2 = FBumper_Z - FPos_rp2.z;
    FPos_CP3 = RotateGC(Table(d.FBumper_CP3), Fibump_cos, Fibump_sin);
    for (size_t k = 0; k < FPos_rplb.size(); ++k)
        FPos_rplb[k] = RotateGC(d.FLBumperK28GC[k], Fibump_cos, Fibump_sin);

    // the top of every cabinet, and the ranges they span
    FOffsets[0] = T3Vector();
    double xr0 = 0, xr1 = 0, zr0 = 0, zr1 = 0;
    int32_t ix = -1, iz = -1;
    for (int32_t i = 0; i < FNqrt; ++i) {
        const double h = Cab_Height(i);
        const double psi = FPsi[size_t(i)];
        // Entry i + 1 is the bottom of cabinet i and the top of the next, so the array needs one
        // entry more than there are cabinets. The checked index throws instead of writing past the
        // end.
        T3Vector& next = FOffsets.at(size_t(i + 1));
        next = FOffsets[size_t(i)];
        // A positive tilt carries the lower end towards the front, hence the minus sign.
        next.x += -h * std::sin(psi);
        next.z += h * std::cos(psi);
        // Remembers the last cabinet for which the range call returned true; its tilt is used for
        // the shift below. If there was none, the index stays -1 and the range is not shifted.
        if (ExtendMinMax(next.x, xr0, xr1)) ix = i;
        if (ExtendMinMax(next.z, zr0, zr1)) iz = i;
    }
    // The lower end of the device turns with the cabinet that holds the bottom bumper and starts
    // from that cabinet's bottom. With FNqrt2 = 6 this is offset entry 6, the lower end of the
    // sixth cabinet.
    FPos_CP4 = RotateGC(Table(d.FBumper_CP4), FPsi2_cos, FPsi2_sin) + GCOf(FOffsets.at(size_t(FNqrt2)));

    const THWGCRec front{-0.28 * Fibump_cos, -0.28 * Fibump_sin};
    if (ix >= 0) {
        // Moves the range from the line of the offsets 0.28 forward along the tilted cabinet. One
        // tilt serves both ends, so the range keeps its width.
        const double shift = -0.28 * std::cos(FPsi[size_t(ix)]);
        xr0 += shift;
        xr1 += shift;
    }
    if (iz >= 0) {
        const double shift = -0.28 * std::sin(FPsi[size_t(iz)]);
        zr0 += shift;
        zr1 += shift;
    }
    const std::initializer_list<THWGCRec> points = {front, FPos_rp1, FPos_rp2, FPos_CP3, FPos_CP4};
    double xmin = xr0, xmax = xr1, zmin = zr0, zmax = zr1;
    for (const THWGCRec& p : points) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        zmin = std::min(zmin, p.z);
        zmax = std::max(zmax, p.z);
    }
    // A margin of 0.05 on each side. It enters the depth and the height with 0.1, and also the
    // clearances and the lower height: a lowest point at z = 3.20 below a bumper at 8.00 gives
    // 8.00 - 3.25 = 4.75.
    xmin -= 0.05;
    xmax += 0.05;
    zmin -= 0.05;
    zmax += 0.05;
    FZlower = FBumper_Z - zmax;
    FClusterDim.D = xmax - xmin;
    FClusterDim.H = zmax - zmin;
    // The width follows from the number of columns alone, as the side view has no width.
    FClusterDim.W = ColumnIndex() * d.FArrayWidth;
    aXmin = xmin;
    aXmax = xmax;

    Add_DebugValue(QStringLiteral("FDimNQRT.D"), QStringLiteral("DNQRT"), FDimNQRT.D);
    Add_DebugValue(QStringLiteral("FDimNQRT.H"), QStringLiteral("HNQRT"), FDimNQRT.H);
    AddDebugPoint(*this, "FPos_rp1", "rp1", FPos_rp1);
    AddDebugPoint(*this, "FPos_rp2", "rp2", FPos_rp2);
    AddDebugPoint(*this, "FPos_CP3", "CP3", FPos_CP3);
    AddDebugPoint(*this, "FPos_CP4", "CP4", FPos_CP4);
    Add_DebugValue(QStringLiteral("_Xmin"), QStringLiteral("Xmin"), xmin);
    Add_DebugValue(QStringLiteral("_Xmax"), QStringLiteral("Xmax"), xmax);
    Add_DebugValue(QStringLiteral("_Zmin"), QStringLiteral("Zmin"), zmin);
    Add_DebugValue(QStringLiteral("_Zmax"), QStringLiteral("Zmax"), zmax);
    Add_DebugValue(QStringLiteral("FClusterDim.D"), QStringLiteral("DCluster"), FClusterDim.D);
    Add_DebugValue(QStringLiteral("FClusterDim.H"), QStringLiteral("HCluster"), FClusterDim.H);
}

// Finds the common centre of gravity of cabinets, bumpers and compression device by summing mass
// times position. Needs the weights and offsets of the two steps before, and its result places the
// hang point of the one-point models.
void THWMechCalc_QRT::Calc_GravityCenter(double aXmin, double aXmax)
{
    Add_DebugHeading(QStringLiteral("2.1.3  Cluster Gravity Center Position (including all acessories)"));
    const TLynQRT_MechData& d = *FData;
    THWGCRec sum;
    for (int32_t i = 0; i < FNqrt; ++i) {
        // The centre of a cabinet is known relative to its own top, so it is turned by the
        // cabinet's tilt and then moved to where that top lies.
        const THWGCRec r = RotateGCAngle(Cab_GravityCenter(i), FPsi[size_t(i)]);
        FRotations[size_t(i)] = T3Vector(r.x, 0, r.z);
        sum = sum + (r + GCOf(FOffsets[size_t(i)])) * (Cab_Count(i) * Cab_Mass(i));
    }
    const THWGCRec gcCab{MechDiv(sum.x, FMNqrt), MechDiv(sum.z, FMNqrt)};

    const double mB = Table(d.FBumperMass);
    const double mX = Table(d.FBumperXMass);
    const THWGCRec gcB = RotateGC(Table(d.FBumperGravityCenter), Fibump_cos, Fibump_sin);
    const THWGCRec gcXB = RotateGC(d.FBumperXGravityCenter, Fibump_cos, Fibump_sin);
    const THWGCRec top = gcXB * mX + gcB * mB;
    const THWGCRec gcTop{MechDiv(top.x, mX + mB), MechDiv(top.z, mX + mB)};

    // The bottom bumper turns with the cabinet that holds it, not with the top bumper.
    const THWGCRec gcBt1 = RotateGC(d.FBumperBGravityCenter, FPsi2_cos, FPsi2_sin) + GCOf(FOffsets.at(size_t(FNqrt2)));
    // The hoist and the BC part count as a mass at the lower end of the device, the chain as one
    // halfway between its two ends.
    const THWGCRec gcBt2 = FPos_CP4;
    const THWGCRec gcCh = (FPos_CP3 + FPos_CP4) * 0.5;

    const double mBt = Table(d.FBumperBMass);
    const double mBc = Table(d.FBumperBCMass);
    const double mLv = Get_ChainLevelHoistMass();
    const double mCh = Get_CompressionChainMass();
    // The same parts as in FMcluster, so the centre belongs to the weight that the force models
    // place there.
    const double mAll = FMNqrt + mX + mBt + mB + mLv + mBc + mCh;
    const THWGCRec moment = gcCab * FMNqrt + gcTop * (mX + mB) + gcBt1 * mBt + gcBt2 * (mLv + mBc) + gcCh * mCh;
    FClusterGC = {MechDiv(moment.x, mAll), MechDiv(moment.z, mAll)};

    FGC2_rp2x = FPos_rp2.x - FClusterGC.x;
    FGC2_rp1x = FClusterGC.x - FPos_rp1.x;
    // Shares the dead weight between the points by the lever rule, without wind. With 1000 in
    // total, points at -0.2 and 0.6 and the centre at 0.1, the rear point gets 1000 x 0.3 / 0.8 =
    // 375 and the front one 625. A centre outside the two points makes one share negative.
    FMcluster_rp2 = MechDiv(FMcluster * (FClusterGC.x - FPos_rp1.x), FPos_rp2.x - FPos_rp1.x);
    FMcluster_rp1 = MechDiv(FMcluster * (FClusterGC.x - FPos_rp2.x), FPos_rp1.x - FPos_rp2.x);
    // On one point the cluster hangs below its centre of gravity, so the clearances count from
    // there; on two points they count from each point to the edge on its side.
    if (IsQRTOneRigPoint()) {
        FCL1 = FClusterGC.x - aXmin;
        FCL2 = aXmax - FClusterGC.x;
    } else {
        FCL1 = FPos_rp1.x - aXmin;
        FCL2 = aXmax - FPos_rp2.x;
    }

    AddDebugPoint(*this, "GC_NQRT", "gc_NQRT", gcCab);
    AddDebugPoint(*this, "GC_b", "gcb", gcB);
    AddDebugPoint(*this, "GC_xb", "gcxb", gcXB);
    AddDebugPoint(*this, "GC_top", "gctop", gcTop);
    AddDebugPoint(*this, "GC_bt1", "gcbt1", gcBt1);
    AddDebugPoint(*this, "GC_bt2", "gcbt2", gcBt2);
    AddDebugPoint(*this, "GC_ch", "gcch", gcCh);
    AddDebugPoint(*this, "FClusterGC", "gc_cluster", FClusterGC);
    Add_DebugValue(QStringLiteral("FGC2_rp2x"), QStringLiteral("Xgc2rp2"), FGC2_rp2x);
    Add_DebugValue(QStringLiteral("FGC2_rp1x"), QStringLiteral("Xgc2rp1"), FGC2_rp1x);
    Add_DebugValue(QStringLiteral("FMcluster_rp2"), QStringLiteral("Mcluster_rp2"), FMcluster_rp2);
    Add_DebugValue(QStringLiteral("FMcluster_rp1"), QStringLiteral("Mcluster_rp1"), FMcluster_rp1);
    Add_DebugValue(QStringLiteral("FCL1"), QStringLiteral("CL1"), FCL1);
    Add_DebugValue(QStringLiteral("FCL2"), QStringLiteral("CL2"), FCL2);
}

void THWMechCalc_QRT::Calc_LWBCorrection()
{
    // The K28 hang off-centre sideways by 0.2975 and pull the common centre with them. K28
    // weighing 200 in a cluster of 1000 shift it by 0.0595, which is 11.9 steps of 5 mm and thus
    // position 12, past the 10 steps allowed in Check_Status.
    FClusterGCy = MechDiv(FNDown * FData->FDownMass * 0.2975, FMcluster);
    Add_DebugHeading(QStringLiteral("2.1.4 Cluster horizontal gravity center correction in case of lightweight bumper"));
    Add_DebugValue(QStringLiteral("FClusterGCy"), QStringLiteral("Ygc_cluster"), FClusterGCy);
    Add_DebugValue(QStringLiteral("alphalattilt"), QStringLiteral("alphalattilt"),
                   ArcTanElevation(FClusterGCy, FClusterGC.z) * RadToDeg);
    Add_DebugValue(QStringLiteral("Yposition"), QStringLiteral("Yposition"), Get_LWB_Position());
}

// ---------------------------------------------------------------- force models

THWMechBody THWMechCalc_QRT::ClusterLoads() const
{
    // Collects the loads shared by the force models: the whole weight at the centre of gravity,
    // and the wind on each cabinet's face. Every call returns a new body, so a caller can add its
    // restraint without changing the loads of another.
    THWMechBody body;
    body.AddWeight(Get_ClusterWeight(), FClusterGC);
    for (int32_t i = 0; i < FNqrt; ++i)
        body.AddFaceWind(WindPerMetre() * WindColumns(i), Cab_Height(i), FPsi[size_t(i)],
                         GCOf(FOffsets[size_t(i)]));
    return body;
}

// Wind acts square to a cabinet's face, and the cosine leaves its horizontal part. The lever runs
// from the level given to the middle of the cabinet, so a cabinet below that level counts as
// positive.
double THWMechCalc_QRT::HorizontalWindMoment(double aZ) const
{
    double m = 0;
    for (int32_t i = 0; i < FNqrt; ++i) {
        const double psi = FPsi[size_t(i)], h = Cab_Height(i);
        const double zMid = FOffsets[size_t(i)].z + 0.5 * h * std::cos(psi);
        m += WindPerMetre() * WindColumns(i) * h * std::cos(psi) * (zMid - aZ);
    }
    return m;
}

// Returns the restraint for the whole cluster; the callers divide it by the columns. It answers
// the horizontal wind alone, whereas on one hang point the restraint balances weight and wind
// together.
double THWMechCalc_QRT::TwoPointRestraint() const
{
    // secured at the lower end of the compression device, the restraint takes the moment of the
    // horizontal wind about the rigging level
    return IsSecured() ? MechDiv(HorizontalWindMoment(FPos_rp1.z), FPos_CP4.z - FPos_rp1.z) : 0.0;
}

// Leaves the front reaction in FF1 and the rear one in FF2. A negative value means that the point
// would have to push; it is kept as it is, and Check_Status reports it.
void THWMechCalc_QRT::TwoPointForces(double aRestraint)
{
    THWMechBody body = ClusterLoads();
    body.Add(aRestraint, 0, {FPos_CP4.x, FPos_CP4.z});
    const THWMechTwoPointReactions r = MechTwoPointReactions(body, FPos_rp1, FPos_rp2);
    FF1 = r.V1;
    FF2 = r.V2;
}

double THWMechCalc_QRT::OnePointForces(const THWGCRec& aHangPoint)
{
    // secured, the restraint balances the cluster about its hang point; the chain carries the
    // vector sum of everything else
    Frp0 = aHangPoint;
    THWMechBody body = ClusterLoads();
    const double restraint = IsSecured() ? body.BalancingForceX(aHangPoint, FPos_CP4.z) : 0.0;
    body.Add(restraint, 0, {FPos_CP4.x, FPos_CP4.z});
    FF1 = MechOnePointLoad(body);
    // One point carries everything. The 0 is why Check_Status skips its test of the rear point for
    // such clusters.
    FF2 = 0;
    return restraint;
}

// Walks one column from the lowest cabinet upwards and finds the force the compression device
// needs. At each joint the moment of everything below is divided by the lever of the device about
// that joint, and the largest result becomes FFc.
void THWMechCalc_QRT::StackWalk(double aFBR)
{
    // The restraint acts at the lower end of the compression device: it enters once,
    // with its moment about the bottom of the column.
    const double h = FDimNQRT.H;
    const double c = Get_ChainAngle() * DegToRad;
    const double cc = std::cos(c), sc = std::sin(c);
    // The sums start with the restraint, so every joint above feels it; its moment is taken about
    // the bottom of the column, where the walk begins.
    double fx = -aFBR, fz = 0, mm = aFBR * (h - FPos_CP4.z);
    FFc = 0;
    for (int32_t i = FNqrt - 1; i >= 0; --i) {
        const double psi = FPsi[size_t(i)];
        const double cp = std::cos(psi), sp = std::sin(psi);
        const double fw = Cab_WindForce(i);
        const double g = Cab_Weight(i);
        const THWGCRec gc = Cab_GravityCenter(i);
        const double hi = Cab_Height(i);
        const double fx1 = fx + fw * cp;
        const double fz1 = fz + g - fw * sp;
        // Carries the moment to the top of this cabinet: the forces from below act over the
        // cabinet's own extent, the weight at its centre of gravity and the wind at half its
        // height.
        const double mm1 = mm + fx * hi * cp + fz * (-hi * sp) + g * (gc.x * cp - gc.z * sp) + fw * 0.5 * hi;
        const T3Vector& off = FOffsets[size_t(i)];
        // The divisor is the distance of the device's line of action from the joint at the top of
        // cabinet i.
        const double fc = MechDiv(mm1, cc * (FPos_CP4.x - off.x) - sc * (FPos_CP4.z - off.z));
        // The top entry is left out because it is the joint to the bumper, not one between two
        // cabinets. FFc starts at 0, so a column of one cabinet needs no force and a negative
        // result does not count.
        if (i > 0) MechTakeMax(fc, FFc);
        fx = fx1;
        fz = fz1;
        mm = mm1;
    }
}

void THWMechCalc_QRT::Calc_Forces(double& aFcv, double& aFch, double& aFBR)
{
    // Models without a compression device leave the first two outputs at 0, and
    // Calc_InternalForceArrays then subtracts nothing at the bottom bumper.
    aFcv = aFch = aFBR = 0;
    // Picks the model that fits the way the cluster hangs: bridle, two points, chain, fixed or one
    // point. A new bumper mode needs a case here; otherwise the default throws.
    switch (FBumperMode) {
    case 1: case 2: case 8: case 9: Calc_Forces_Bridle(aFcv, aFch, aFBR); break;
    case 3: case 6: case 10: case 11: case 17: Calc_Forces_TwoPoint(aFcv, aFch, aFBR); break;
    case 4: case 5: Calc_Forces_Chain(aFcv, aFch, aFBR); break;
    case 7: case 12: case 13: case 19: Calc_Forces_Fixed(aFBR); break;
    case 14: Calc_Forces_SubsOneMotor(aFBR); break;
    case 15: case 16: Calc_Forces_Flexa(aFcv, aFch, aFBR); break;
    case 18: Calc_Forces_LBumpHoist(aFcv, aFch, aFBR); break;
    case 20: Calc_Forces_LBumpFixed(aFBR); break;
    default: throw ERangeError();
    }
    // Comes after the model because it changes no force; it gives the sideways offset that
    // Check_Status and the trace read.
    if (FBumperMode >= 8 && FBumperMode <= 13) Calc_LWBCorrection();
    if (FBumperMode == 15 || FBumperMode == 16) {
        Add_DebugHeading(QStringLiteral("2.1.4 Flexa bumper rigging position"));
        Add_DebugValue(QStringLiteral("index_rp"), QStringLiteral("index_rp"), FFlexa_Index_rp);
    }
    if (IsLBumpOneMotor()) {
        Add_DebugHeading(QStringLiteral("Light bumper rigging position"));
        Add_DebugValue(QStringLiteral("FLBumpHoleOK"), QStringLiteral("FLBumpHoleOK"), FLBumpHole.HoleOK ? 1 : 0);
        Add_DebugValue(QStringLiteral("FLBumpHoleIndex"), QStringLiteral("index_rp"), FLBumpHole.HoleIndex);
        Add_DebugValue(QStringLiteral("FLBumpDeltaAngle"), QStringLiteral("FLBumpDeltaAngle"), FLBumpHole.DeltaAngle);
    }
}

// The cluster hangs from one hook by two legs, one of fixed length and one with the hoist. The
// hook lies above the centre of gravity, its height follows from the fixed leg, and the leg forces
// then follow from the balance at the hook.
void THWMechCalc_QRT::Calc_Forces_Bridle(double& aFcv, double& aFch, double& aFBR)
{
    Add_DebugHeading(QStringLiteral("3.1 FORCE ON COMPRESSION CHAIN - RIGGING MODE B=1,8 or B=2,9"));
    const bool hoistRear = FBumperMode == 1 || FBumperMode == 8;   // the hoist hangs on the rear leg
    const double w = WindPerMetre();
    const THWGCRec& rp1 = FPos_rp1;
    const THWGCRec& rp2 = FPos_rp2;

    Frp0 = {FClusterGC.x, 0};
    // The horizontal reach of the fixed leg, which is the front one when the hoist is at the rear.
    const double legX = hoistRear ? FGC2_rp1x : FGC2_rp2x;
    const double d2 = FData->FBridleLength * FData->FBridleLength - legX * legX;
    FIsBridleLengthOK = d2 >= 0;
    // Pythagoras gives the height of the hook: a leg of 1.0 that reaches 0.6 sideways rises 0.8.
    // If the reach exceeds the length there is no such triangle; the hook then stays at z = 0 and
    // the flag leads to the bridle status.
    if (FIsBridleLengthOK) Frp0.z = (hoistRear ? rp1.z : rp2.z) - std::sqrt(d2);

    const double h10 = rp1.z - Frp0.z;
    const double h20 = rp2.z - Frp0.z;
    // Both leg angles are measured from the vertical and are positive while the hook lies between
    // the two points.
    const double gamma1 = ArcTan2Safe(Frp0.x - rp1.x, h10) * RadToDeg;
    const double gamma2 = ArcTan2Safe(rp2.x - Frp0.x, h20) * RadToDeg;
    // The three angles of the triangle add up to 180. Legs at 30 and 40 degrees over a level
    // bumper give 70 at the hook, 60 at the front and 50 at the rear; a tilted bumper moves its
    // tilt from the rear angle to the front one.
    Fgamma = gamma1 + gamma2;
    Falpha = 90 - gamma1 + Fibump * RadToDeg;
    Fbeta = 180 - gamma1 - gamma2 - Falpha;

    // secured, the restraint balances the cluster about the hoist point; the legs carry the rest
    THWMechBody body = ClusterLoads();
    const double restraint = IsSecured() ? body.BalancingForceX(Frp0, FPos_CP4.z) : 0.0;
    body.Add(restraint, 0, {FPos_CP4.x, FPos_CP4.z});
    aFBR = restraint / ColumnIndex();
    const double f0h = -body.Fx();   // towards the front
    // The balance of the hoist point, F1 sin g1 - F2 sin g2 = F0h and F1 cos g1 + F2 cos g2 = G,
    // solved without dividing by the sine of one leg's angle: a leg straight up is no exception.
    const double g = body.Fz();
    const double s1 = std::sin(gamma1 * DegToRad), c1 = std::cos(gamma1 * DegToRad);
    const double s2 = std::sin(gamma2 * DegToRad), c2 = std::cos(gamma2 * DegToRad);
    const double det = std::sin((gamma1 + gamma2) * DegToRad);
    // With a weight of 1000, both legs at 30 degrees and no sideways force, each leg carries 1000
    // x 0.5 / 0.866 = 577. The divisor vanishes only when the legs have no angle between them.
    FF2 = MechDiv(g * s1 - f0h * c1, det);
    FF1 = MechDiv(g * s2 + f0h * c2, det);

    // The device is loaded with the force of the leg that holds the hoist.
    FFc = hoistRear ? FF2 : FF1;
    const double c = Get_ChainAngle() * DegToRad;
    // Split into components per column, because the internal forces are worked out for a single
    // column.
    aFcv = MechDiv(FFc * std::cos(c), ColumnIndex());
    aFch = MechDiv(FFc * std::sin(c), ColumnIndex());

    // Compares the length of the hoist leg with 0.872 at the rear or 0.96 at the front. A rear leg
    // of 0.80 leaves 0.072 and passes; one of 0.90 sets the flag that Check_Status reports as
    // missing compression.
    const double u = hoistRear ? 0.872 - std::hypot(rp2.x - Frp0.x, rp2.z - Frp0.z)
                               : 0.96 - std::hypot(rp1.x - Frp0.x, rp1.z - Frp0.z);
    FIsTest_br_Negative = u < 1e-100;

    Add_DebugValue(QStringLiteral("W"), QStringLiteral("W"), w);
    AddDebugPoint(*this, "Frp0", "rp0", Frp0);
    Add_DebugValue(QStringLiteral("h10"), QStringLiteral("h10"), h10);
    Add_DebugValue(QStringLiteral("h20"), QStringLiteral("h20"), h20);
    Add_DebugValue(QStringLiteral("gamma1"), QStringLiteral("gamma1"), gamma1);
    Add_DebugValue(QStringLiteral("gamma2"), QStringLiteral("gamma2"), gamma2);
    Add_DebugValue(QStringLiteral("Falpha"), QStringLiteral("alpha"), Falpha);
    Add_DebugValue(QStringLiteral("Fbeta"), QStringLiteral("beta"), Fbeta);
    Add_DebugValue(QStringLiteral("F0h"), QStringLiteral("F0h"), f0h);
    Add_DebugValue(QStringLiteral("aFBR"), QStringLiteral("FBR"), aFBR);
    Add_DebugValue(QStringLiteral("FF2"), QStringLiteral("F2"), FF2);
    Add_DebugValue(QStringLiteral("FF1"), QStringLiteral("F1"), FF1);
    Add_DebugValue(QStringLiteral("FFc"), QStringLiteral("Fc"), FFc);
    Add_DebugValue(QStringLiteral("aFcv"), QStringLiteral("Fcv"), aFcv);
    Add_DebugValue(QStringLiteral("aFch"), QStringLiteral("Fch"), aFch);
}

namespace {
// Shared trace of the force models. A null pointer leaves its line out, for models that do not
// have that force.
void AddForceDebug(THWMechCalc_Base& aCalc, double w, double fbr, double f2, double f1, const double* fc,
                   const double* fcv, const double* fch)
{
    aCalc.Add_DebugValue(QStringLiteral("W"), QStringLiteral("W"), w);
    aCalc.Add_DebugValue(QStringLiteral("aFBR"), QStringLiteral("FBR"), fbr);
    aCalc.Add_DebugValue(QStringLiteral("FF2"), QStringLiteral("F2"), f2);
    aCalc.Add_DebugValue(QStringLiteral("FF1"), QStringLiteral("F1"), f1);
    if (fc) aCalc.Add_DebugValue(QStringLiteral("FFc"), QStringLiteral("Fc"), *fc);
    if (fcv) aCalc.Add_DebugValue(QStringLiteral("aFcv"), QStringLiteral("Fcv"), *fcv);
    if (fch) aCalc.Add_DebugValue(QStringLiteral("aFch"), QStringLiteral("Fch"), *fch);
}
} // namespace

void THWMechCalc_QRT::Calc_Forces_TwoPoint(double& aFcv, double& aFch, double& aFBR)
{
    Add_DebugHeading(QStringLiteral("3.3 FORCE ON COMPRESSION CHAIN - RIGGING MODES 3, 6, 10 and 11"));
    // The order matters: the restraint is needed for the reactions, and its share per column for
    // the walk along the stack.
    const double restraint = TwoPointRestraint();
    aFBR = restraint / ColumnIndex();
    TwoPointForces(restraint);
    StackWalk(aFBR);
    const double c = Get_ChainAngle() * DegToRad;
    aFcv = FFc * std::cos(c);
    aFch = FFc * std::sin(c);
    // The components above are taken while FFc still belongs to one column. It is then scaled to
    // the cluster, which is what the device's limit is compared with.
    FFc = ColumnIndex() * FFc;
    AddForceDebug(*this, WindPerMetre(), aFBR, FF2, FF1, &FFc, &aFcv, &aFch);
}

void THWMechCalc_QRT::Calc_Forces_Chain(double& aFcv, double& aFch, double& aFBR)
{
    Add_DebugHeading(QStringLiteral("3.4 FORCE ON COMPRESSION CHAIN - RIGGING MODES 4 & 5"));
    const double restraint = TwoPointRestraint();
    aFBR = restraint / ColumnIndex();
    TwoPointForces(restraint);
    const double c = Get_ChainAngle() * DegToRad;
    // Takes the chain force from the rear reaction by a balance of moments instead of a walk along
    // the stack. With a vertical chain it is 606 / 626 of that reaction, so 1000 gives 968. FFc
    // belongs to the whole cluster here, hence the division by the columns below.
    FFc = MechDiv(FF2 * 606, 626 * std::cos(c) + 47 * std::sin(c));
    aFcv = MechDiv(FFc * std::cos(c), ColumnIndex());
    aFch = MechDiv(FFc * std::sin(c), ColumnIndex());
    AddForceDebug(*this, WindPerMetre(), aFBR, FF2, FF1, &FFc, &aFcv, &aFch);
}

// An installation has no compression device, so the reactions at both points and the restraint are
// all that is worked out.
void THWMechCalc_QRT::Calc_Forces_Fixed(double& aFBR)
{
    Add_DebugHeading(QStringLiteral("3.4 FORCE ON COMPRESSION CHAIN - RIGGING MODES 7,12,13,19"));
    const double restraint = TwoPointRestraint();
    aFBR = restraint / ColumnIndex();
    TwoPointForces(restraint);
    AddForceDebug(*this, WindPerMetre(), aFBR, FF2, FF1, &FFc, nullptr, nullptr);
}

void THWMechCalc_QRT::Calc_Forces_SubsOneMotor(double& aFBR)
{
    Add_DebugHeading(QStringLiteral("3.4 FORCE ON COMPRESSION CHAIN - RIGGING MODES 14"));
    // the sub cluster hangs from its link, one motor above its centre of gravity
    const double restraint = OnePointForces({FClusterGC.x, FPos_rp1.z});
    aFBR = restraint / ColumnIndex();
    AddForceDebug(*this, WindPerMetre(), aFBR, FF2, FF1, &FFc, nullptr, nullptr);
}

void THWMechCalc_QRT::Calc_Forces_Flexa(double& aFcv, double& aFch, double& aFBR)
{
    Add_DebugHeading(QStringLiteral("3.6 FORCE ON COMPRESSION CHAIN - RIGGING MODES 15,16"));
    const THWGCRec& rp1 = FPos_rp1;
    const THWGCRec& rp2 = FPos_rp2;
    // Turns the place of the centre of gravity into a position on the bumper, with 12 positions
    // between the two points. In mode 15 a centre at the rear point gives 10.5, halfway 4.5 and at
    // the front point -1.5. Mode 16 counts from the other end: 9.5 at the front point and -2.5 at
    // the rear one.
    if (FBumperMode == 15) FFlexa_Index_rp = MechDiv((FClusterGC.x - rp2.x) * 12, rp2.x - rp1.x) + 10.5;
    else FFlexa_Index_rp = MechDiv((FClusterGC.x - rp1.x) * 12, rp1.x - rp2.x) + 9.5;
    // Bounds the number for a centre far outside. The bounds still lie outside the range from -2
    // to 10, so Check_Status reports such a centre.
    ClampZahl(-200, 200, FFlexa_Index_rp);
    const double restraint = OnePointForces({FClusterGC.x, rp1.z});
    aFBR = restraint / ColumnIndex();
    StackWalk(aFBR);
    const double c = Get_ChainAngle() * DegToRad;
    aFcv = FFc * std::cos(c);
    aFch = FFc * std::sin(c);
    AddForceDebug(*this, WindPerMetre(), aFBR, FF2, FF1, &FFc, &aFcv, &aFch);
}

void THWMechCalc_QRT::Calc_Forces_LBumpHoist(double& aFcv, double& aFch, double& aFBR)
{
    Add_DebugHeading(QStringLiteral("4.8 FORCE ON BUMPER and COMPRESSION CHAIN - RIGGING MODE 18"));
    // Needs the hole positions from Calc_Dimensions and the centre from Calc_GravityCenter.
    // Check_Status later reads whether a hole fits and which angle remains.
    FLBumpHole = TLynQRT_MechData::Find_LBumpHole(FPos_rplb, FClusterGC);
    const double restraint = OnePointForces({FClusterGC.x, FPos_rp1.z});
    aFBR = restraint / ColumnIndex();
    StackWalk(aFBR);
    const double c = Get_ChainAngle() * DegToRad;
    aFcv = FFc * std::cos(c);
    aFch = FFc * std::sin(c);
    AddForceDebug(*this, WindPerMetre(), aFBR, FF2, FF1, &FFc, &aFcv, &aFch);
}

void THWMechCalc_QRT::Calc_Forces_LBumpFixed(double& aFBR)
{
    Add_DebugHeading(QStringLiteral("4.9 FORCE ON BUMPER - RIGGING MODE 20"));
    FLBumpHole = TLynQRT_MechData::Find_LBumpHole(FPos_rplb, FClusterGC);
    // No walk along the stack follows, since an installation has no device for which to find a
    // force.
    const double restraint = OnePointForces({FClusterGC.x, FPos_rp1.z});
    aFBR = restraint / ColumnIndex();
    AddForceDebug(*this, WindPerMetre(), aFBR, FF2, FF1, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------- internal forces

void THWMechCalc_QRT::Calc_InternalForceArrays(double aFcv, double aFch, double aFBR, std::vector<double>& V,
                                               std::vector<double>& Hz, std::vector<double>& Mo) const
{
    // Sums one column from the lowest cabinet upwards: entry k holds the vertical force, the
    // horizontal force and the moment at the top of cabinet k from everything at or below it.
    const size_t n = size_t(FNqrt);
    V.assign(n, 0);
    Hz.assign(n, 0);
    Mo.assign(n, 0);
    const THWGCRec p = Get_BumperBHolePoint(FNqrt2 - 1);
    for (int32_t i = FNqrt - 1; i >= 0; --i) {
        const size_t k = size_t(i);
        const double s = std::sin(FPsi[k]), c = std::cos(FPsi[k]);
        const T3Vector cab = Get_CabVector(i);
        const double fw = Cab_WindForce(i);
        const double g = Cab_Weight(i);
        const THWGCRec gc = Cab_GravityCenter(i);
        const double hi = Cab_Height(i);
        const bool lowest = i == FNqrt - 1;
        const double vp = lowest ? 0 : V[k + 1], hp = lowest ? 0 : Hz[k + 1], mp = lowest ? 0 : Mo[k + 1];
        V[k] = vp + g - fw * s;
        Hz[k] = hp + fw * c;
        // The forces from below act over the cabinet's extent, where cab.y is the vertical part
        // and cab.z the depth. The weight acts at the turned centre of gravity and the wind at
        // half the height.
        Mo[k] = mp + hp * cab.y + vp * cab.z + g * (gc.x * c - gc.z * s) + fw * 0.5 * hi;
        // The device lifts the column and the restraint holds it at the bottom bumper, so both
        // enter at this cabinet. Cabinets above inherit them through the sums; K28 hanging below
        // the bumper do not feel them. A vertical force of 1000 with a pull of 200 leaves 800.
        if (i == FNqrt2 - 1) {
            V[k] -= aFcv;
            Hz[k] += aFch - aFBR;
            Mo[k] += -aFcv * (p.x * c - p.z * s) + (aFch - aFBR) * (p.x * s + p.z * c);
        }
    }
}

void THWMechCalc_QRT::Calc_InternalForces_S1S2(const std::vector<double>& Mo, const std::vector<double>& Hz,
                                               const std::vector<double>& V)
{
    Add_DebugHeading(QStringLiteral("3.5 INTERNAL FORCES - ALL MODES - S1_I, S1_II"));
    double s2Max = 0, s2SecondMax = 0, s1IIMax = 0, s1IMax = 0;
    bool hasSecond = false;
    FWL_S2 = FWL_S1_II = FWL_S1_I = 0;
    for (int32_t i = 0; i < FNqrt; ++i) {
        const size_t k = size_t(i);
        const double psi = FPsi[k];
        const double s2 = QRTLeverForce(Mo[k]);
        // Turns the forces into the axes of the cabinet: na runs along it and nb across. For an
        // upright cabinet they are simply the vertical and the horizontal force.
        const double na = V[k] * std::cos(psi) + Hz[k] * std::sin(psi);
        const double nb = -V[k] * std::sin(psi) + Hz[k] * std::cos(psi);
        // Entry 0 holds the tilt of the bumper and not an angle between two cabinets, so the top
        // joint counts as straight.
        const double beta = i == 0 ? 0.0 : FRigAngles[k];
        // What the lever force leaves is shared by two links. With na = 1000, s2 = 200 and no
        // angle each gets 400.
        const double s1II = (na - s2 * std::cos(beta)) * 0.5;
        const double s1I = (nb - s2 * std::sin(beta)) * 0.5;
        const TLynArraySpeakerTypes kind = FSpeakerTypes[k];
        // Kept as the largest percentage and not the largest force, because the limits differ
        // between cabinet kinds and the worst joint need not carry the greatest force. The
        // absolute value treats push and pull alike.
        MechTakeMax(std::fabs(MechDiv(s2 * 100, FData->Get_S2_max(kind))), FWL_S2);
        MechTakeMax(std::fabs(MechDiv(s1II * 100, FData->Get_S1IImax(kind))), FWL_S1_II);
        MechTakeMax(std::fabs(MechDiv(s1I * 100, FData->FS1_I_max)), FWL_S1_I);
        MechTakeMax(std::fabs(s2), s2Max);
        MechTakeMax(std::fabs(s1II), s1IIMax);
        MechTakeMax(std::fabs(s1I), s1IMax);
        // Looks at the joints between cabinets above the bottom bumper, where the device should
        // press the cabinets together. A force above 0.1 means a joint is pulled instead, which
        // Check_Status reports for chain rigging.
        if (i > 0 && i < FNqrt2) {
            if (s2 > 0.1) FIsMaxS2Positive = true;
            // Keeps its sign, so the first value has to be taken as it is: starting from 0 would
            // hide a column in which all values are negative.
            s2SecondMax = hasSecond ? std::max(s2SecondMax, s2) : s2;
            hasSecond = true;
        }
    }
    Add_DebugValue(QStringLiteral("FS2_max"), QStringLiteral("S2_max"), s2Max);
    Add_DebugValue(QStringLiteral("FS2_2max"), QStringLiteral("S2_2max"), s2SecondMax);
    Add_DebugValue(QStringLiteral("FS1_II_max"), QStringLiteral("S1_II_max"), s1IIMax);
    Add_DebugValue(QStringLiteral("FS1_I_max"), QStringLiteral("S1_I_max"), s1IMax);
}

void THWMechCalc_QRT::Calc_InternalForces_C1C2MI(double aFcv, double aFch, double aFBR, const std::vector<double>& Mo)
{
    Add_DebugHeading(QStringLiteral("3.5 INTERNAL FORCES - ALL MODES - S2hv"));
    // The force that the bottom bumper puts into its cabinet, used below in place of a force from
    // a next cabinet.
    const double s2ch = QRTBottomBumperS2(FNqrt2, Mo, aFch, aFcv, aFBR, FPsi2_cos, FPsi2_sin);
    FC1_max = FC2_max = FMBI_max = 0;
    // Starts below the top cabinet, so a column of one cabinet leaves the three maxima at 0.
    for (int32_t i = 1; i < FNqrt; ++i) {
        const size_t k = size_t(i);
        const double s = std::sin(FRigAngles[k]), c = std::cos(FRigAngles[k]);
        const double s2 = QRTLeverForce(Mo[k]);
        // Nothing hangs below the lowest cabinet, and Mo has no entry for it.
        const double s2Next = i + 1 < FNqrt ? QRTLeverForce(Mo[k + 1]) : 0.0;
        const double h = -s2 * s;
        // The cabinet that holds the bottom bumper takes the bumper's force; the others take the
        // one from the next joint.
        const double v = i == FNqrt2 - 1 ? -s2 * c - s2ch : -s2 * c + s2Next;
        double c1 = 0, c2 = 0;
        QRTConnectionForces(h, v, c1, c2);
        MechTakeMax(c1, FC1_max);
        MechTakeMax(c2, FC2_max);
        MechTakeMax(QRTInternalBarRatio(FSpeakerTypes[k], h, v), FMBI_max);
    }
    Add_DebugValue(QStringLiteral("FC1_max"), QStringLiteral("C1_2max"), FC1_max);
    Add_DebugValue(QStringLiteral("FC2_max"), QStringLiteral("C2_2max"), FC2_max);
    Add_DebugValue(QStringLiteral("FMBI_max"), QStringLiteral("Mi_2max"), FMBI_max);
    Add_DebugValue(QStringLiteral("S2ch"), QStringLiteral("S2ch"), s2ch);
}

void THWMechCalc_QRT::Calc_SafetyFactor()
{
    Add_DebugHeading(QStringLiteral("4.2 CONFIGURATION SAFETY FACTOR"));
    const TLynQRT_MechData& d = *FData;
    // Fixed and subs-only clusters have no device. Their two percentages are set to 0 and not
    // divided by a placeholder limit.
    const bool noCompression = FIsFixed || FIsR118Only;
    const double g = Get_ClusterWeight();
    // Loads are turned into percentages of their limits so that unlike parts can be compared: 300
    // of 1000 gives 30.
    const double wComp = noCompression ? 0.0 : MechDiv(FFc * 100, Get_CompressionDevice_Smax());
    // Looks at the leg without the hoist, front in modes 1 and 8, rear in 2 and 9, and counts at
    // least the whole weight: a leg force of 577 under a cluster of 1000 is rated as 1000.
    if (FBumperMode == 1 || FBumperMode == 8) FWL_Sbr = MechDiv(std::max(FF1, g) * 100, d.FBridleChain_Smax);
    else if (FBumperMode == 2 || FBumperMode == 9) FWL_Sbr = MechDiv(std::max(FF2, g) * 100, d.FBridleChain_Smax);
    else FWL_Sbr = 0;
    // modes 17 and 19 load each bumper point with the sum of both forces
    const bool shared = FBumperMode == 17 || FBumperMode == 19;
    FWL_Sb1 = MechDiv((shared ? FF1 + FF2 : FF1) * 100, Get_Sb1_max());
    FWL_Sb2 = MechDiv((shared ? FF1 + FF2 : FF2) * 100, Get_Sb2_max());
    FWL_C1 = MechDiv(FC1_max * 100, d.FC1_max);
    FWL_C2 = MechDiv(FC2_max * 100, d.FC2_max);
    FWL_MI = MechDiv(FMBI_max * 100, d.FMI_max);
    const double wBt = noCompression ? 0.0 : MechDiv(FFc * 100, Get_S2bt_max());
    // The most heavily loaded part decides for the whole cluster. A new check has to join this
    // list, or it will not affect the working load and the safety factor.
    double wl = wComp;
    for (double x : {FWL_Sbr, FWL_Sb1, FWL_Sb2, FWL_S2, FWL_S1_II, FWL_S1_I, wBt, FWL_C1, FWL_C2, FWL_MI}) MechTakeMax(x, wl);
    QRTWorkingLoadAndSafetyFactor(wl, d.FSafetyFactor, FWL_QRT, FSF_QRT);

    Add_DebugValue(QStringLiteral("WL_SLv/WL_Sch"), QStringLiteral("WL_SLv_Sch"), wComp);
    Add_DebugValue(QStringLiteral("FWL_Sbr"), QStringLiteral("WL_Sbr"), FWL_Sbr);
    Add_DebugValue(QStringLiteral("FWL_Sb1"), QStringLiteral("WL_Sb1"), FWL_Sb1);
    Add_DebugValue(QStringLiteral("FWL_Sb2"), QStringLiteral("WL_Sb2"), FWL_Sb2);
    Add_DebugValue(QStringLiteral("FWL_Sb2_bt"), QStringLiteral("WL_Sb2_bt"), wBt);
    Add_DebugValue(QStringLiteral("FWL_QRT"), QStringLiteral("WL_QRT"), FWL_QRT);
    Add_DebugValue(QStringLiteral("FSF_QRT"), QStringLiteral("SF_QRT"), FSF_QRT);
    Add_DebugValue(QStringLiteral("FWL_S2"), QStringLiteral("WL_S2"), FWL_S2);
    Add_DebugValue(QStringLiteral("FWL_S1_II"), QStringLiteral("WL_S1_II"), FWL_S1_II);
    Add_DebugValue(QStringLiteral("FWL_S1_I"), QStringLiteral("WL_S1_I"), FWL_S1_I);
    Add_DebugValue(QStringLiteral("FWL_C1"), QStringLiteral("WL_C1"), FWL_C1);
    Add_DebugValue(QStringLiteral("FWL_C2"), QStringLiteral("WL_C2"), FWL_C2);
    Add_DebugValue(QStringLiteral("FWL_MI"), QStringLiteral("WL_MI"), FWL_MI);
}

// ================================================================ status

void THWMechCalc_QRT::Check_Status()
{
    // Builds the set afresh from the finished results, which is why Calc must not come here after
    // a pre-check stop.
    FStatus = {};
    if (!FStatus_CalcError) {
        try {
            // A point that carries under 5 percent of both loads is close to going slack: with 40
            // at the front and 960 at the rear the threshold is 50, so the front is reported as
            // nearly without tension.
            const double f = 0.05 * (FF1 + FF2);
            if (FF1 < 0) FStatus.Include(hwmqrt_FrontRigNotTension);
            else if (FF1 < f) FStatus.Include(hwmqrt_FrontRigNotTensionNearly);
            // On one point FF2 is 0 and would fall below the threshold, so the rear is tested for
            // two points only.
            if (!IsQRTOneRigPoint()) {
                if (FF2 < 0) FStatus.Include(hwmqrt_RearRigNotTension);
                else if (FF2 < f) FStatus.Include(hwmqrt_RearRigNotTensionNearly);
            }
            if (FWL_QRT > 100) FStatus.Include(hwmqrt_OverLoadCluster);
            if (FSF_QRT < FData->FSafetyFactor) FStatus.Include(hwmqrt_SafetyFactorCluster);

            // These tests concern the bridle, which subs-only, FLEXA and one-motor light-bumper
            // clusters do not have.
            if (IsQRTOneRigPoint() && !FIsR118Only && !IsFlexa() && !IsLBumpOneMotor()) {
                if (FWL_Sbr > 100) FStatus.Include(hwmqrt_BridleChain_Overload);
                if (!FIsBridleLengthOK) FStatus.Include(hwmqrt_BridleChain_Problem);
                if (FIsTest_br_Negative) FStatus.Include(hwmqrt_MissingCompression);
            }
            // Without a device the limit functions may return their tiny placeholder, and a
            // comparison with it would mean nothing.
            if (!FIsFixed && !FIsR118Only) {
                if (Get_CompressionDevice_Smax() < FFc) FStatus.Include(hwmqrt_CompressionDevice_Overload);
                if (Get_S2bt_max() < FFc) FStatus.Include(hwmqrt_S2bt_Overload);
                if (FMechSettings.RiggingMode == hwqrt_2Motors_Chain && FIsMaxS2Positive)
                    FStatus.Include(hwmqrt_MissingCompression);
            }
            if (IsFlexa()) {
                // The FLEXA bumper is held to a tilt of 25 degrees either way, and its position to
                // the range from -2 to 10.
                if (std::fabs(Fibump * RadToDeg) > 25) FStatus.Include(hwmqrt_FlexaBumper_Fibump);
                if (FFlexa_Index_rp < -2 || FFlexa_Index_rp > 10) FStatus.Include(hwmqrt_GC_Off);
                const int32_t state = QRTPositionState(FFlexa_Index_rp);
                if (state == 2) FStatus.Include(hwmqrt_FlexaBumper_Pos);
                else if (state == 1) FStatus.Include(hwmqrt_FlexaBumper_PosNearly);
            }
            if (IsLBumpOneMotor()) {
                if (!FLBumpHole.HoleOK) FStatus.Include(hwmqrt_LBumpK28_Off);
                if (std::fabs(FLBumpHole.DeltaAngle) > 2.5) FStatus.Include(hwmqrt_LBumpK28_DeltaAngle);
            }
            if (std::fabs(FF1) > Get_Sb1_max()) FStatus.Include(hwmqrt_F1_Overload);
            if (std::fabs(FF2) > Get_Sb2_max()) FStatus.Include(hwmqrt_F2_Overload);
            if (FWL_S1_I > 100) FStatus.Include(hwmqrt_S1_I_Overload);
            if (FWL_S1_II > 100) FStatus.Include(hwmqrt_S1_II_Overload);
            if (FWL_S2 > 100) FStatus.Include(hwmqrt_S2_Overload);
            if (FC1_max > FData->FC1_max) FStatus.Include(hwmqrt_C1_Overload);
            if (FC2_max > FData->FC2_max) FStatus.Include(hwmqrt_C2_Overload);
            if (FMBI_max > FData->FMI_max) FStatus.Include(hwmqrt_MI_Overload);
            const THWQRTBumperTopTypes top = FMechSettings.BumperTopType;
            // More than 10 steps of 5 mm, that is over 0.05 to the side, is beyond the reach of
            // the lightweight bumper.
            if ((top == hwqrk_LWBfront || top == hwqrk_LWBrear) && FClusterGCy / 0.005 > 10)
                FStatus.Include(hwmqrt_LWB_OffsetExceeded);
            Check_K28InterAngle();
            Check_K28SelfAngles();
            Check_QuantityLimits();
            if (FBumperMode < 0) FStatus.Include(hwmqrt_ConfigNotSupported);
            // Must follow all other tests: OK is entered into an empty set only, and LED_Status
            // relies on it standing alone.
            if (FStatus.IsEmpty()) FStatus.Include(hwmqrt_OK);
        } catch (const EMathError&) {
            FStatus_CalcError = true;
        }
    }
    // Bits found before an error in the tests stay in the set beside this one.
    if (FStatus_CalcError) FStatus.Include(hwmqrt_CalcError);
}

void THWMechCalc_QRT::Check_K28InterAngle()
{
    // The angle is prescribed for K28 that hang in tension below main or bass cabinets;
    // compression mode and installations are exempt.
    if (FMechSettings.K28ModeType == hwqr28_Compression || FIsFixed) return;
    if (FNDown <= 0 || FNmain + FNbass <= 0) return;
    double angle = -1;
    // Searches from below for the lowest cabinet that is not a K28; the angle in question belongs
    // to the one right under it. The start at FNqrt - 2 keeps i + 1 inside the column.
    for (int32_t i = FNqrt - 2; i >= 0; --i)
        if (FSpeakerTypes[size_t(i)] != kpa_Down) {
            angle = FRigAngles[size_t(i + 1)] * RadToDeg;
            break;
        }
    // The joint must stand at 10 degrees, with 0.01 allowed for rounding: 10.005 passes and 9.9 is
    // reported.
    if (std::fabs(angle - 10) >= 0.01) FStatus.Include(hwmqrt_K28RigAngle_Inter);
}

void THWMechCalc_QRT::Check_K28SelfAngles()
{
    if (FIsFixed) return;
    const bool compression = FMechSettings.K28ModeType == hwqr28_Compression;
    for (int32_t i = 1; i < FNqrt; ++i) {
        // Only joints between two K28 are judged here; the joint to the cabinet above belongs to
        // the test before.
        if (FSpeakerTypes[size_t(i - 1)] != kpa_Down || FSpeakerTypes[size_t(i)] != kpa_Down) continue;
        const int32_t mode = FRigAngleModes[size_t(i)];
        // Mode 2 is accepted both ways, mode 0 in compression only and mode 1 in tension only.
        if (compression && mode != 0 && mode != 2) FStatus.Include(hwmqrt_K28RigAngle_Self_Compression);
        if (!compression && mode != 1 && mode != 2) FStatus.Include(hwmqrt_K28RigAngle_Self_Tension);
    }
}

void THWMechCalc_QRT::Check_QuantityLimits()
{
    const bool compression = FMechSettings.K28ModeType == hwqr28_Compression;
    // Brings the different kinds to one equivalent number, which also depends on whether the K28
    // are in compression. The limits 12 and 28 compare this number; the K28 and R118 limits count
    // their cabinets directly.
    const int32_t e = QRTEquivalentCount(FNmain, FNbass, FNDown, FNsub, compression);
    // Only limits that the rule of this configuration put into the set are tested, so the same
    // counts can pass with one bumper and fail with another.
    const THWQRTQtyLimitSet& q = FQtyLimitsSet;
    if (q.Contains(hcqrq_F8) && !QRTEquivalentCount8Ok(FNmain, FNbass, FNDown, FNsub)) FStatus.Include(hwmqrt_Qty_F8);
    if (q.Contains(hcqrq_F12) && e > 12) FStatus.Include(hwmqrt_Qty_F12);
    if (q.Contains(hcqrq_F28) && e >= 29) FStatus.Include(hwmqrt_Qty_F28);
    // one value for the test and its message: more than 18 K28 cabinets
    if (q.Contains(hcqrq_K28_F24) && FNDown > 18) FStatus.Include(hwmqrt_Qty_K28_F18);
    if (q.Contains(hcqrq_K28_F3) && FNDown > 3 && !compression) FStatus.Include(hwmqrt_Qty_K28_F3);
    if (q.Contains(hcqrq_K28_F0) && FNDown > 0) FStatus.Include(hwmqrt_K28NotAllowed);
    if (q.Contains(hcqrq_K28_F9) && FNDown > 9) FStatus.Include(hwmqrt_Qty_K28_F9);
    if (q.Contains(hcqrq_R118_F18) && FNsub > 18) FStatus.Include(hwmqrt_Qty_R118_F18);
}

int32_t THWMechCalc_QRT::LED_Status() const
{
    // 1 needs OK as the sole member. An empty set or one status outside the warnings gives 0, and
    // a set of warnings alone gives 2, so a single fault outweighs any number of warnings.
    if (FStatus == THWMechQRTStatusSet{hwmqrt_OK}) return 1;
    if (FStatus.IsEmpty() || !(FStatus - QRTWarningStatusSet).IsEmpty()) return 0;
    return 2;
}

// ================================================================ reports

void QRTReport_Cluster(TChoiceItems& aList, const THWMechCalc_QRT& aCalc, const THWMechSystemQuery& aSystem)
{
    // Opened before the list is cleared, so emptying and filling fall into one update.
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    const bool support = AddMechClusterHead(
        aList, aSystem.Get_MechSystemName(),
        [&aSystem](TLynArraySpeakerTypes aKind, QString& aName, int32_t& aCount) {
            return aSystem.Get_MainArraySpeakerInfos(aKind, aName, aCount);
        },
        aSystem.HasMechSupport());
    const THWMechQRTStatusSet& st = aCalc.FStatus;
    // With one of these states the list ends after its head: the figures are missing, or the
    // configuration breaks a basic rule.
    const THWMechQRTStatusSet ends = {hwmqrt_CalcError, hwmqrt_NoData,     hwmqrt_K28NotFixed,      hwmqrt_K28NotAllowed,
                                      hwmqrt_K28Only_C1, hwmqrt_K28RigAngle_Inter, hwmqrt_FlexaBumper_C1};
    if (!support || !(st * ends).IsEmpty()) return;

    THWMechLineWriter<THWMechQRTStatusSet> w(aList, st, QRTWarningStatusSet);
    const bool onePoint = aCalc.IsQRTOneRigPoint();
    const bool subOnly = aCalc.FIsR118Only;
    const bool flexa = aCalc.IsFlexa();
    w.Line(ResStr(MechStr::SQRTCoupledColumns) + QString::number(aCalc.FNumArrays));
    w.Line(ResStr(MechStr::SBumperAngle) + AngleToStr(aSystem.Get_MechPositionAngle()));
    w.Line(ResStr(MechStr::SLowerCabAngle) + AngleToStr(aCalc.Get_LowerCabAngle()), true);
    w.Line(ResStr(MechStr::SClusterHeight) + LengthSIToStr(aCalc.FClusterDim.H));
    w.Line(ResStr(MechStr::SClusterWidth) + LengthSIToStr(aCalc.FClusterDim.W));
    w.Line(ResStr(MechStr::SClusterDepth) + LengthSIToStr(aCalc.FClusterDim.D), true);
    const THWMechQRTStatusSet front = {hwmqrt_FrontRigNotTensionNearly, hwmqrt_FrontRigNotTension};
    const THWMechQRTStatusSet rear = {hwmqrt_RearRigNotTensionNearly, hwmqrt_RearRigNotTension};
    if (onePoint) {
        // The bridle angles are listed only where there is a bridle.
        if (!subOnly && !flexa && !IsQRTLBumpMode(aCalc.FBumperMode)) {
            w.Line(ResStr(MechStr::SBridleFrontAngle) + AngleToStr(std::fabs(aCalc.Falpha)));
            w.Line(ResStr(MechStr::SBridleRearAngle) + AngleToStr(std::fabs(aCalc.Fbeta)));
            w.Line(ResStr(MechStr::SBridleLegsAngle) + AngleToStr(aCalc.Fgamma), true);
        }
        w.Line(ResStr(MechStr::SRigPointHeight) + LengthSIToStr(aCalc.Get_RigPointHeight()));
        w.Line(ResStr(MechStr::SLowerCabHeight) + LengthSIToStr(aCalc.FZlower), true);
        // On one point both clearances count from the centre of gravity, on two points from the
        // points themselves; this is why the two branches use different texts for the same
        // members.
        w.Line(ResStr(MechStr::SQRTFrontClearance1) + LengthSIToStr(aCalc.FCL1));
        w.Line(ResStr(MechStr::SQRTRearClearance1) + LengthSIToStr(aCalc.FCL2));
        w.Line(ResStr(MechStr::SClusterWeight) + MassToStr(aCalc.FMcluster), true);
    } else {
        w.Line(ResStr(MechStr::SFrontRigHeight) + LengthSIToStr(aCalc.FHrp1));
        w.Line(ResStr(MechStr::SRearRigHeight) + LengthSIToStr(aCalc.FHrp2));
        w.Line(ResStr(MechStr::SLowerCabHeight) + LengthSIToStr(aCalc.FZlower), true);
        w.Line(ResStr(MechStr::SRigDistance) + LengthSIToStr(aCalc.Get_DistanceBetweenRigPoints()));
        // These lines, and the weight shares below, are coloured by the status of the point on
        // their own side.
        w.Line(ResStr(MechStr::SQRTGCToFront) + LengthSIToStr(aCalc.FGC2_rp1x), false, front);
        w.Line(ResStr(MechStr::SQRTGCToRear) + LengthSIToStr(aCalc.FGC2_rp2x), true, rear);
        w.Line(ResStr(MechStr::SQRTFrontClearance2) + LengthSIToStr(aCalc.FCL1));
        w.Line(ResStr(MechStr::SQRTRearClearance2) + LengthSIToStr(aCalc.FCL2), true);
        w.Line(ResStr(MechStr::SClusterWeight) + MassToStr(aCalc.FMcluster));
        w.Line(ResStr(MechStr::SQRTFrontWeight) + MassToStr(aCalc.FMcluster_rp1), false, front);
        w.Line(ResStr(MechStr::SQRTRearWeight) + MassToStr(aCalc.FMcluster_rp2), true, rear);
    }
    w.Line(QRTBlank);
    // An unsupported mode has no limits to compare with, so a note takes the place of the loads.
    if (aCalc.FBumperMode < 0) {
        w.Line(ResStr(MechStr::SQRTNotSupported));
    } else {
        w.Line(ResStr(MechStr::SQRTAllowedWorkloads));
        if (onePoint && !subOnly && !flexa)
            w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLBridle), aCalc.FWL_Sbr, 100), true,
                   {hwmqrt_BridleChain_Overload});
        if (onePoint) {
            w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLBumperR), aCalc.FF1, aCalc.Get_Sb1_max()), true,
                   {hwmqrt_F1_Overload});
        } else {
            w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLBumperR1), aCalc.FF1, aCalc.Get_Sb1_max()), false,
                   {hwmqrt_F1_Overload});
            w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLBumperR2), aCalc.FF2, aCalc.Get_Sb2_max()), true,
                   {hwmqrt_F2_Overload});
        }
        // Already percentages, taken from the worst joint, hence the limit 100. The C1, C2 and MI
        // lines below pass the force and its own limit instead.
        w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLS1II), aCalc.FWL_S1_II, 100), false, {hwmqrt_S1_II_Overload});
        w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLS1I), aCalc.FWL_S1_I, 100), false, {hwmqrt_S1_I_Overload});
        w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLS2), aCalc.FWL_S2, 100), true, {hwmqrt_S2_Overload});
        w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLC1), aCalc.FC1_max, aCalc.FData->FC1_max), false,
               {hwmqrt_C1_Overload});
        w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLC2), aCalc.FC2_max, aCalc.FData->FC2_max), false,
               {hwmqrt_C2_Overload});
        w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLMI), aCalc.FMBI_max, aCalc.FData->FMI_max), true,
               {hwmqrt_MI_Overload});
        // The same condition under which Check_Status tests the device, so the lines and their
        // colours belong together.
        if (!aCalc.FIsFixed && !subOnly) {
            w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLCompression), aCalc.FFc, aCalc.Get_CompressionDevice_Smax()),
                   true, {hwmqrt_CompressionDevice_Overload});
            w.Line(WorkingLoadLine(ResStr(MechStr::SQRTWLBottomBumper), aCalc.FFc, aCalc.Get_S2bt_max()), false,
                   {hwmqrt_S2bt_Overload});
        }
    }
    w.Line(QRTBlank);
}

void QRTReport_WorkingLoad(TChoiceItems& aList, const THWMechCalc_QRT& aCalc, const THWMechSystemQuery& aSystem)
{
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    const THWMechQRTStatusSet& st = aCalc.FStatus;
    // A failed calculation shows its message alone, because the figures may have been set to 0.
    if (st.Contains(hwmqrt_CalcError)) {
        aList.AddObject(ResStr(MechStr::SCalcError), 100);
        return;
    }
    // An empty cluster leaves the list empty, without the caution lines.
    if (st.Contains(hwmqrt_NoData)) return;
    const bool support = aSystem.HasMechSupport();
    if (support) {
        THWMechLineWriter<THWMechQRTStatusSet> w(aList, st);
        aList.AddObject(ResStr(MechStr::SWLHeading), 0);
        aList.AddObject(ResStr(MechStr::SQRTWLCluster), 0);
        w.Line(ResStr(MechStr::SWLPercent4) + ZahlToStrFixed(aCalc.FWL_QRT, 0), false, {hwmqrt_OverLoadCluster});
        w.Line(ResStr(MechStr::SWLSafetyFactor) + ZahlToStrFixed(aCalc.FSF_QRT, 1), true,
               {hwmqrt_SafetyFactorCluster});
        aList.AddObject(QRTBlank, 0);
    }
    AddMechCautionLines(aList, !aCalc.IsQRTOneRigPoint(), false);
    // A system without mechanics support still gets the caution lines, but no loads and no status
    // messages.
    if (!support) return;
    aList.AddObject(ResStr(aCalc.FMechSettings.WindType != hww_None ? MechStr::SQRTWithoutWind : MechStr::SWithWind),
                    0);
    // The order of the pairs is the order in which they are handed over, from an unsupported
    // configuration down to the low safety factor. Four of the quantity limits share one text.
    AddMechStatusMessages(aList, st == THWMechQRTStatusSet{hwmqrt_OK}, st.IsEmpty(), {
        {st.Contains(hwmqrt_ConfigNotSupported), MechStr::SQRTConfigNotSupported},
        {st.Contains(hwmqrt_FrontRigNotTension), MechStr::SFrontNotTension},
        {st.Contains(hwmqrt_RearRigNotTension), MechStr::SRearNotTension},
        {st.Contains(hwmqrt_MissingCompression), MechStr::SMissingCompression},
        {st.Contains(hwmqrt_GC_Off), MechStr::SQRTGCOff},
        {st.Contains(hwmqrt_LBumpK28_DeltaAngle), MechStr::SQRTLBumpDeltaAngle},
        {st.Contains(hwmqrt_LBumpK28_Off), MechStr::SQRTLBumpOff},
        {st.Contains(hwmqrt_OverLoadCluster), MechStr::SQRTOverLoad},
        {st.Contains(hwmqrt_BridleChain_Problem), MechStr::SQRTBridleProblem},
        {st.Contains(hwmqrt_LWB_OffsetExceeded), MechStr::SQRTLWBOffset},
        {st.Contains(hwmqrt_Qty_F8), MechStr::SQRTMaxQuantity},
        {st.Contains(hwmqrt_Qty_F12), MechStr::SQRTMaxQuantity},
        {st.Contains(hwmqrt_Qty_F28), MechStr::SQRTMaxQuantity},
        {st.Contains(hwmqrt_Qty_R118_F18), MechStr::SQRTMaxQuantity},
        {st.Contains(hwmqrt_Qty_K28_F18), MechStr::SQRTK28Max18},
        {st.Contains(hwmqrt_Qty_K28_F3), MechStr::SQRTK28Max3},
        {st.Contains(hwmqrt_Qty_K28_F9), MechStr::SQRTK28Max9},
        {st.Contains(hwmqrt_FlexaBumper_C1), MechStr::SQRTFlexaC1},
        {st.Contains(hwmqrt_FlexaBumper_Fibump), MechStr::SQRTFlexaAngle},
        {st.Contains(hwmqrt_K28NotFixed), MechStr::SQRTK28NotFixed},
        {st.Contains(hwmqrt_K28NotAllowed), MechStr::SQRTK28NotAllowed},
        {st.Contains(hwmqrt_K28Only_C1), MechStr::SQRTK28OnlyC1},
        {st.Contains(hwmqrt_K28RigAngle_Inter), MechStr::SQRTK28InterAngle},
        {st.Contains(hwmqrt_K28RigAngle_Self_Compression), MechStr::SQRTK28SelfCompression},
        {st.Contains(hwmqrt_K28RigAngle_Self_Tension), MechStr::SQRTK28SelfTension},
        {st.Contains(hwmqrt_SafetyFactorCluster), MechStr::SSafetyFactorLow},
    });
}

void QRTReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_QRT& aCalc)
{
    // Works also for a cluster whose check stopped early, because Calc fills the total angles
    // before its pre-checks.
    FillMechAngleSequence(
        aList, aCalc.Get_NumAngles(), ResStr(MechStr::SAngleBumper), [&aCalc](int32_t i) { return aCalc.Get_RigAngle(i); },
        [&aCalc](int32_t i) { return aCalc.Get_TotalAngle(i); });
}
