/*
 * Calculates how a hanging K array sits and what its links and rigging points carry, then judges
 * the result against the limits of the family. The constructor checks the input and turns it into
 * a list of elements from the top down, with angles in radians. Calc runs its steps in a fixed
 * order, each reading fields left by earlier ones, and Check afterwards turns those fields into a
 * status set. Positions are measured from the bumper's reference point, with x growing to the rear
 * and z growing downwards. Families differ in their data and flags, and may override the link
 * step.
 */
#include "HW_Mech_KBase.h"

#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"

#include <algorithm>
#include <cmath>

namespace {

QString Name(const char* s) { return QString::fromUtf8(s); }

} // namespace

// ================================================================ constants

TLynKHoleRow KHoleRow(std::initializer_list<double> aX, double z, const char* aLetters, const char* aPairLabel,
                      const char* aLettersRight)
{
    TLynKHoleRow row;
    // The index of a hole is also the index of its letter, so the positions and the letter string
    // must have the same order and length.
    for (double x : aX) row.Holes.push_back({x, z});
    row.Letters = QString::fromUtf8(aLetters);
    row.LettersRight = QString::fromUtf8(aLettersRight);
    row.PairLabel = QString::fromUtf8(aPairLabel);
    return row;
}

TLynKHoleRow KEvenHoleRow(double x0, double aStep, int32_t n, int32_t aDecimals, double z, const char* aLetters,
                          const char* aPairLabel)
{
    TLynKHoleRow row;
    const double scale = std::pow(10.0, aDecimals);
    // Each position is computed from x0, so rounding errors do not add up along the row, and is
    // then rounded to aDecimals: -0.027 + 3 * 0.05 becomes exactly 0.123 to three places. Adding
    // 0.0 turns a negative zero into a plain zero.
    for (int32_t k = 0; k < n; ++k) row.Holes.push_back({std::round((x0 + aStep * k) * scale) / scale + 0.0, z});
    row.Letters = QString::fromUtf8(aLetters);
    row.PairLabel = QString::fromUtf8(aPairLabel);
    return row;
}

// ================================================================ construction

THWMechCalc_KBase::THWMechCalc_KBase(const QString& aTag, std::unique_ptr<TLynK_MechData> aData,
                                     const TLynClassicMechRec& aSettings, int32_t aNMain, int32_t aNDown,
                                     int32_t aNSub, uint32_t aBumper, uint32_t aExt, bool aIsOneRigPoint,
                                     TKPUserRadDirTypes aRadDir, double aZ_bump, const TLynRigAngleArr& aRigAngles,
                                     const TLynArraySpeakerTypeArr& aSpeakerTypes, bool aSubBumperElement,
                                     const TLynKDebugNames& aNames)
    : THWMechCalc_Base(aTag),
      FWind(std::make_unique<THWMechCalc_WindForces>(aSettings.WindType, aSettings.WindSpeedType)),
      FData(std::move(aData)),
      FSubBumperElement(aSubBumperElement),
      FNames(aNames)
{
    FSecType = aSettings.SecType;
    FBumper = aBumper;
    FExt = aExt;
    if (FBumper > 1 || FExt > 2) {
        // a setting outside its enumeration: judged as the calculation error
        FInputError = true;
        // The clamped values keep every later table lookup in range, even for getters called on a
        // calculator whose input was refused.
        FBumper = std::min<uint32_t>(FBumper, 1);
        FExt = std::min<uint32_t>(FExt, 2);
    }
    FIsOneRigPoint = aIsOneRigPoint;
    FRadDirType = aRadDir;
    if (aRadDir > kpprd_Right || !MechWindAndSecuringOK(aSettings.WindType, aSettings.WindSpeedType, aSettings.SecType))
        FInputError = true;
    // The sums are made in 64 bits so that extreme counts cannot overflow before they are checked.
    const int64_t nCab = int64_t(aNMain) + aNDown;
    const int64_t nInput = nCab + aNSub;
    const bool mixed = aNSub > 0 && nCab > 0;
    const int64_t nElems = nInput + (mixed && aSubBumperElement ? 1 : 0);
    if (aNMain < 0 || aNDown < 0 || aNSub < 0 || nElems > MechMaxCabinets) FInputError = true;
    // beyond the counts the product allows for one or two rigging points
    // there is no rigging to check; the subs are the product's bass cabinets
    if (!MechUnitsAllowed(aSettings.Product, aNMain, aNDown, aNSub, 0,
                          aIsOneRigPoint ? kpmu_SingleMotor : kpmu_Standard))
        FInputError = true;
    FNCab = MechClampCount(nCab);
    FNSub = MechClampCount(aNSub);
    FNtot = MechClampCount(std::max<int64_t>(0, std::min<int64_t>(nElems, MechMaxCabinets)));
    // With no elements the loops below and the getters have nothing to index. Errors found after
    // this point leave FNtot alone and rely on Calc refusing to run while FInputError is set.
    if (FInputError) FNtot = 0;

    const int32_t nIn = MechClampCount(nInput);
    if (!MechRigAnglesOK(aRigAngles, nIn, aSettings.Product) || !MechKindsOK(aSpeakerTypes, nIn)) FInputError = true;
    if (mixed && aSubBumperElement && !FInputError) {
        // the sub bumper is an element of its own below the subs; the main
        // cabinets move one place down with their angles
        FIndexSubBumper = FNSub;
        // Entries beyond the input keep kpa_Main, so each place of the array holds a defined kind.
        for (int32_t i = 0; i < LynArrayMaxCabinets; ++i) FSpeakerTypes[size_t(i)] = kpa_Main;
        for (int32_t i = 0; i < nIn; ++i) {
            // With two subs and three mains, inputs 0 and 1 keep their places, element 2 is the
            // bumper, and inputs 2 to 4 become elements 3 to 5.
            const int32_t e = i < FNSub ? i : i + 1;
            FSpeakerTypes[size_t(e)] = aSpeakerTypes[size_t(i)];
            FRigAngles[size_t(e)] = aRigAngles[size_t(i)];
        }
        FSpeakerTypes[size_t(FIndexSubBumper)] = kpa_Sub;
        // A zero angle makes the bumper hang in line with the lowest sub.
        FRigAngles[size_t(FIndexSubBumper)] = 0;
    } else {
        FSpeakerTypes = aSpeakerTypes;
        for (int32_t i = 0; i < FNtot; ++i) FRigAngles[size_t(i)] = aRigAngles[size_t(i)];
        // Here the bumper between is not an element; this index marks the sub that also carries
        // its height, mass and wind area.
        if (mixed) FLastSubIndex = FNSub - 1;
    }
    // FBumperAngle stays in degrees because CheckRules compares it with limits in degrees, while
    // FRigAngles and Fibump are converted to radians for the trigonometry.
    FBumperAngle = aRigAngles[0];
    for (int32_t i = 0; i < FNtot; ++i) {
        double& a = FRigAngles[size_t(i)];
        if (!std::isfinite(a)) FInputError = true;
        a *= MechDegToRad;
    }
    if (!std::isfinite(FBumperAngle)) FInputError = true;
    Fibump = FBumperAngle * MechDegToRad;
    Fibump_sin = std::sin(Fibump);
    Fibump_cos = std::cos(Fibump);
    FZbump = aZ_bump;
    if (!MechBumperHeightOK(FZbump)) FInputError = true;

    // The rest only writes debug output, so any setup the calculation needs has to stand above
    // this return.
    if (!OutputMechDebug) return;
    Add_DebugHeading(QString());
    Add_DebugValue(QStringLiteral("FWind"), QStringLiteral("W"), WindSign(aSettings.WindType));
    Add_DebugValue(Name(FNames.NCab), Name(FNames.NCab), FNCab);
    Add_DebugValue(Name(FNames.NSub), Name(FNames.NSub), FNSub);
    const std::pair<const char*, TLynArraySpeakerTypes> rows[] = {{FNames.CabRow, FNames.CabRowType},
                                                                  {FNames.SubRow, kpa_Bass}};
    for (const auto& [title, kind] : rows) {
        QString line = Name(title);
        for (int32_t i = 0; i < FNtot; ++i)
            line += QStringLiteral("\t") + (FSpeakerTypes[size_t(i)] == kind ? QStringLiteral("1") : QStringLiteral("0"));
        Add_DebugLine(line);
    }
    QString angles = QStringLiteral("Fi");
    // These are the angles as entered, in degrees and without the inserted sub bumper, so the line
    // can have fewer columns than the kind rows above it.
    for (int32_t i = 0; i < std::min(nIn, LynArrayMaxCabinets); ++i)
        angles += QStringLiteral("\t") + Format(QStringLiteral("%.5g"), {aRigAngles[size_t(i)]});
    Add_DebugLine(angles);
    Add_DebugValue(QStringLiteral("Fibump"), QStringLiteral("Fibump"), FBumperAngle);
    Add_DebugValue(QStringLiteral("FZbump"), QStringLiteral("FZbump"), FZbump);
    Add_DebugLine(QStringLiteral("BumperType\tA\t") +
                  (FBumper == 0 ? QStringLiteral("1 (touring)") : QStringLiteral("2 (light)")));
    const char* exts[] = {"1 (ext rear)", "2 (no ext)", "3 (ext front)"};
    Add_DebugLine(QStringLiteral("ExtType\tB\t") + Name(exts[FExt]));
    Add_DebugLine(QStringLiteral("IsOneRigPoint\tC\t") +
                  (FIsOneRigPoint ? QStringLiteral("0 (one point)") : QStringLiteral("1 (two points)")));
    Add_DebugLine(QStringLiteral("IsSecured\tBR\t") +
                  (FSecType == hws_FromBottom ? QStringLiteral("true") : QStringLiteral("false")));
}

THWMechCalc_KBase::~THWMechCalc_KBase() = default;

// ================================================================ elements

THWMechCalc_KBase::TKElemKind THWMechCalc_KBase::ElemKind(int32_t i) const
{
    // kpa_Sub is the bumper only for a family that makes it an element; elsewhere it counts as a
    // cabinet. A kpa_Bass element becomes ke_LastSub only at FLastSubIndex, which is set for mixed
    // arrays alone. Height, depth, mass and gravity centre all branch on this result and must stay
    // consistent with each other.
    switch (FSpeakerTypes.at(size_t(i))) {
    case kpa_Bass: return i == FLastSubIndex ? ke_LastSub : ke_Sub;
    case kpa_Sub: return FSubBumperElement ? ke_SubBumper : ke_Cab;
    default: return ke_Cab;
    }
}

double THWMechCalc_KBase::ElemHeight(int32_t i) const
{
    const TLynK_MechData& d = *FData;
    switch (ElemKind(i)) {
    case ke_Sub: return d.HSub;
    // The bumper hangs below the sub, so the heights add up, while for the depth the larger of the
    // two counts.
    case ke_LastSub: return d.HSub + d.DimMbsequ.H;
    case ke_SubBumper: return d.DimMbsequ.H;
    case ke_Cab: break;
    }
    return d.HCab;
}

double THWMechCalc_KBase::ElemDepth(int32_t i) const
{
    const TLynK_MechData& d = *FData;
    switch (ElemKind(i)) {
    case ke_Sub: return d.DSub;
    case ke_LastSub: return std::max(d.DSub, d.DimMbsequ.D);
    case ke_SubBumper: return d.DimMbsequ.D;
    case ke_Cab: break;
    }
    return d.DCab;
}

double THWMechCalc_KBase::ElemMass(int32_t i) const
{
    const TLynK_MechData& d = *FData;
    switch (ElemKind(i)) {
    case ke_Sub: return d.MSub;
    case ke_LastSub: return d.MSub + d.MbInter();
    case ke_SubBumper: return d.MbInter();
    case ke_Cab: break;
    }
    return d.MCab;
}

THWGCRec THWMechCalc_KBase::ElemGC(int32_t i) const
{
    const TLynK_MechData& d = *FData;
    switch (ElemKind(i)) {
    case ke_Sub: return {d.Xgc_Sub, d.Zgc_Sub};
    case ke_LastSub: {
        // the sub and the bumper hanging under it, by their masses
        const THWGCRec b = d.GCInter();
        const double ms = d.MSub, mb = d.MbInter();
        // The bumper's own centre is measured from its top, so HSub is added before weighting.
        // With masses 30 and 10, a sub centre at 0.2 and a bumper centre at 0.44 from the sub's
        // top, z is (6 + 4.4) / 40 = 0.26.
        return {MechDiv(d.Xgc_Sub * ms + b.x * mb, ms + mb), MechDiv(d.Zgc_Sub * ms + (b.z + d.HSub) * mb, ms + mb)};
    }
    case ke_SubBumper: return d.GCInter();
    case ke_Cab: break;
    }
    return {d.Xgc_Cab, d.Zgc_Cab};
}

const TLynKHoleRow& THWMechCalc_KBase::HoleRow() const { return FData->HoleRows[FExt][FBumper]; }

// ================================================================ small functions

double THWMechCalc_KBase::Get_LowerCabinetAngle() const
{
    // The last element's absolute angle, or zero for an empty array, where FNtot - 1 would not be
    // a valid index.
    return FNtot > 0 ? FPsi[size_t(FNtot - 1)] * MechRadToDeg : 0.0;
}

double THWMechCalc_KBase::Get_BumperWidth() const { return FData->Wb[FBumper]; }

double THWMechCalc_KBase::Get_ElementAngle(int32_t i) const
{
    // The index counts elements, not input cabinets: in a K6 array with two subs the first main
    // cabinet is 3, since the sub bumper takes 2. An index outside the array gives zero.
    return i >= 0 && i < FNtot ? FPsi[size_t(i)] * MechRadToDeg : 0.0;
}

double THWMechCalc_KBase::Get_SplayAngle(int32_t i) const
{
    return i >= 0 && i < FNtot ? FRigAngles[size_t(i)] * MechRadToDeg : 0.0;
}

QString THWMechCalc_KBase::Get_HoleLabel(int32_t i) const
{
    const TLynKHoleRow& row = HoleRow();
    // With two rigging points the end holes are used, so one fixed text serves and i is ignored.
    // With one point i picks the letter, from the right-hand string if the row has one: hole 0 of
    // the light K10 bumper without extension reads A, or G when radiating right.
    if (!FIsOneRigPoint) return row.PairLabel;
    const QString& letters =
        FRadDirType == kpprd_Right && !row.LettersRight.isEmpty() ? row.LettersRight : row.Letters;
    return i >= 0 && i < letters.size() ? QString(letters[i]) : QStringLiteral(" ");
}

// ================================================================ calculation

void THWMechCalc_KBase::ForEachResult(void (*aVisit)(double&))
{
    // A new floating-point result has to be added to one of these lists, or the visitor that
    // MechRunCalculation applies will not reach it.
    for (TLynRigAngleArr* a : {&FRigAngles, &FPsi})
        for (double& x : *a) aVisit(x);
    for (TLynRigAnglePosArr* a : {&FOffset, &FGC_Rot})
        for (THWGCRec& p : *a) {
            aVisit(p.x);
            aVisit(p.z);
        }
    for (THWGCRec* p : {&FPos_rp1, &FPos_rp2, &FGC_cluster, &Fb_rp_min}) {
        aVisit(p->x);
        aVisit(p->z);
    }
    for (std::vector<double>* v : {&FRowS1, &FRowS2v, &FRowS2h})
        for (double& x : *v) aVisit(x);
    for (double* x : {&FZbump, &FBumperAngle, &Fibump, &Fibump_sin, &Fibump_cos, &FDeltaFibump, &PsiN_sin, &PsiN_cos,
                      &FMNM, &FMcluster, &FDNK, &FHNK, &FDcluster, &FHcluster, &FHrp2, &FHrp1, &FHrp, &FXmin, &FXmax,
                      &FXgc2rp1, &FXgc2rp2, &FMcluster_rp2, &FMcluster_rp1, &FS1_rel_max, &FS2v_rel_max,
                      &FS2h_rel_max, &FZlower, &FCL2, &FCL1, &FFrp1, &FFrp2, &FWL_S1_max, &FWL_S2h_max, &FWL_S2v_max,
                      &FWL_Frp, &FWL, &FSF})
        aVisit(*x);
}

void THWMechCalc_KBase::Calc()
{
    Status_CalcError = MechRunCalculation(
        [this] {
            // Raising inside the callback lets refused input come out as Status_CalcError, like a
            // failure in the arithmetic.
            if (FInputError) RaiseMechInputError();
            // An empty array ends here without an error; the steps below index element FNtot - 1
            // and depend on at least one element.
            if (FNtot == 0) return;
            MechChecked(FWind->FPressureFactor);
            // The order is fixed: the gravity centre needs the masses and offsets, the single hole
            // is chosen by the gravity centre, the clearances are measured from that hole, and the
            // working loads need the forces.
            Calc_Weights();
            Calc_Dimensions();
            Calc_GravityCenter();
            if (FIsOneRigPoint) Calc_OneRigPoint();
            Calc_Clearances();
            Calc_InternalForces();
            Calc_WorkingLoads();
            Save_DebugFile();
        },
        [this](void (*aVisit)(double&)) { ForEachResult(aVisit); });
}

void THWMechCalc_KBase::Calc_Weights()
{
    Add_DebugHeading(QStringLiteral("2.1.2  Total Weight of cluster"));
    const TLynK_MechData& d = *FData;
    const bool mixed = FLastSubIndex >= 0 || FIndexSubBumper >= 0;
    // FMNM has to equal the sum of ElemMass over the elements, because Calc_GravityCenter divides
    // by it; hence the bumper between is added exactly when the array is mixed. The top bumper
    // counts only in FMcluster: eight K10 under a touring bumper without extension give 168 and
    // 188.
    FMNM = FNSub * d.MSub + FNCab * d.MCab + (mixed ? d.MbInter() : 0.0);
    FMcluster = FMNM + d.Mb[FExt][FBumper];
    Add_DebugValue(QStringLiteral("FMNM"), QStringLiteral("FMNM"), FMNM);
    Add_DebugValue(QStringLiteral("FMcluster"), QStringLiteral("FMcluster"), FMcluster);
    Add_DebugValue(QStringLiteral("Mb"), QStringLiteral("Mb"), d.Mb[FExt][FBumper]);
}

void THWMechCalc_KBase::Calc_Dimensions()
{
    Add_DebugHeading(QStringLiteral("2.1.3  Dimensions, rigging points and clearance"));
    const TLynK_MechData& d = *FData;
    const uint32_t e = FExt, b = FBumper;
    FPsi[0] = Fibump;
    // Each rig angle is relative to the element above and is subtracted: a bumper at 3 degrees
    // followed by 2 and 5 gives absolute angles of 3, 1 and -4. Entry 0 is the bumper angle itself
    // and so is not subtracted again.
    for (int32_t i = 1; i < FNtot; ++i) FPsi.at(size_t(i)) = FPsi[size_t(i - 1)] - FRigAngles[size_t(i)];
    const double psiN = FPsi[size_t(FNtot - 1)];
    PsiN_sin = std::sin(psiN);
    PsiN_cos = std::cos(psiN);

    FDNK = FHNK = 0;
    // The sums give the position of the lowest front corner relative to the reference point, the
    // same point that the loop below stores as FOffset[FNtot].
    for (int32_t i = 0; i < FNtot; ++i) {
        const double h = ElemHeight(i), psi = FPsi[size_t(i)];
        FDNK -= h * std::sin(psi);
        FHNK += h * std::cos(psi);
    }
    FPos_rp1 = RotateGC({d.Xb_rp1[e][b], d.Zb_rp1[e][b]}, Fibump_cos, Fibump_sin);
    FPos_rp2 = RotateGC({d.Xb_rp2[e][b], d.Zb_rp2[e][b]}, Fibump_cos, Fibump_sin);
    // z grows downwards, so a rigging point above the reference point has a negative z and ends up
    // higher than FZbump.
    FHrp1 = FZbump - FPos_rp1.z;
    FHrp2 = FZbump - FPos_rp2.z;

    // Starting from zero includes the reference point in the extent, even when all other points
    // lie on one side of it.
    TMinMaxRec xr{0, 0}, zr{0, 0};
    FOffset[0] = {0, 0};
    for (int32_t i = 0; i < FNtot; ++i) {
        const double h = ElemHeight(i), psi = FPsi[size_t(i)];
        const THWGCRec& p = FOffset[size_t(i)];
        // the corner below the lowest element is entry FNtot
        THWGCRec& q = FOffset.at(size_t(i + 1));
        // This is the front corner at the bottom of element i and at the same time the top of
        // element i + 1, so FOffset needs one entry more than there are elements.
        q = {p.x - h * std::sin(psi), p.z + h * std::cos(psi)};
        ExtendRange(q.x, xr);
        ExtendRange(q.z, zr);
    }
    const double dN = ElemDepth(FNtot - 1);
    const THWGCRec rearBottom = {FOffset[size_t(FNtot)].x + dN * PsiN_cos, FOffset[size_t(FNtot)].z + dN * PsiN_sin};
    const THWGCRec bRear = RotateGC({d.Xb_max[e][b], d.Zb_max[e][b]}, Fibump_cos, Fibump_sin);
    const THWGCRec bFront = RotateGC({d.Xb_min[e][b], d.Zb_max[e][b]}, Fibump_cos, Fibump_sin);
    // The front corners are already in the range; the rear bottom of the lowest element and both
    // upper ends of the bumper complete it. Other rear corners do not take part.
    for (const THWGCRec& p : {rearBottom, bRear, bFront}) {
        ExtendRange(p.x, xr);
        ExtendRange(p.z, zr);
    }
    FXmin = xr.min;
    FXmax = xr.max;
    // The largest z is the lowest point: a bumper at 8 m with the array reaching 3.1 m down leaves
    // 4.9 m.
    FZlower = FZbump - zr.max;
    FDcluster = FXmax - FXmin;
    FHcluster = zr.max - zr.min;

    if (!OutputMechDebug) return;
    struct TValue
    {
        const char* Name;
        const char* Label;
        double Value;
    };
    const TValue values[] = {{FNames.DNK, FNames.DNKLabel, FDNK},   {FNames.HNK, FNames.HNKLabel, FHNK},
                             {"FPos_rp1.x", "Xrp1", FPos_rp1.x},     {"FPos_rp1.z", "Zrp1", FPos_rp1.z},
                             {"FPos_rp2.x", "Xrp2", FPos_rp2.x},     {"FPos_rp2.z", "Zrp2", FPos_rp2.z},
                             {"FHrp1", "Hrp1", FHrp1},               {"FHrp2", "Hrp2", FHrp2},
                             {"FXmin", "Xmin", FXmin},               {"FXmax", "Xmax", FXmax},
                             {"Zmin", "Zmin", zr.min},               {"Zmax", "Zmax", zr.max},
                             {"FZlower", "Zlower", FZlower},         {"FDcluster", "DCluster", FDcluster},
                             {"FHcluster", "HCluster", FHcluster}};
    for (const TValue& v : values) Add_DebugValue(Name(v.Name), Name(v.Label), v.Value);
}

void THWMechCalc_KBase::Calc_GravityCenter()
{
    Add_DebugHeading(QStringLiteral("2.1.4  Cluster Gravity Center Position (including all acessories)"));
    const TLynK_MechData& d = *FData;
    const uint32_t e = FExt, b = FBumper;
    double sx = 0, sz = 0;
    for (int32_t i = 0; i < FNtot; ++i) {
        const size_t k = size_t(i);
        // The centre is turned about the element's own top front corner and kept without the
        // offset, because Calc_SectionForces needs its x relative to that corner.
        FGC_Rot[k] = RotateGCAngle(ElemGC(i), FPsi[k]);
        const double m = ElemMass(i);
        sx += (FGC_Rot[k].x + FOffset[k].x) * m;
        sz += (FGC_Rot[k].z + FOffset[k].z) * m;
    }
    const THWGCRec gcNM = {MechDiv(sx, FMNM), MechDiv(sz, FMNM)};
    const THWGCRec gcB = RotateGC({d.Xgc_b[e][b], d.Zgc_b[e][b]}, Fibump_cos, Fibump_sin);
    const double mb = d.Mb[e][b];
    // The top bumper is added last, as it hangs on no link and is not part of FMNM.
    FGC_cluster = {MechDiv(gcNM.x * FMNM + gcB.x * mb, FMNM + mb), MechDiv(gcNM.z * FMNM + gcB.z * mb, FMNM + mb)};
    FXgc2rp1 = FPos_rp1.x - FGC_cluster.x;
    FXgc2rp2 = FGC_cluster.x - FPos_rp2.x;
    // The lever rule splits the mass without wind. With points at 0.773 and -0.027, a centre at
    // 0.573 and a mass of 200, point 1 takes 150 and point 2 takes 50. A centre outside the two
    // points makes one share negative, which the tension rules judge.
    FMcluster_rp2 = MechDiv(FMcluster * (FGC_cluster.x - FPos_rp1.x), FPos_rp2.x - FPos_rp1.x);
    FMcluster_rp1 = MechDiv(FMcluster * (FGC_cluster.x - FPos_rp2.x), FPos_rp1.x - FPos_rp2.x);

    Add_DebugValue(QStringLiteral("GC_NM.x"), QStringLiteral("Xgc_NM"), gcNM.x);
    Add_DebugValue(QStringLiteral("GC_NM.z"), QStringLiteral("Zgc_NM"), gcNM.z);
    Add_DebugValue(QStringLiteral("GC_b.x"), QStringLiteral("Xgcb"), gcB.x);
    Add_DebugValue(QStringLiteral("GC_b.z"), QStringLiteral("Zgcb"), gcB.z);
    Add_DebugValue(QStringLiteral("FGC_cluster.x"), QStringLiteral("GC_cluster.x"), FGC_cluster.x);
    Add_DebugValue(QStringLiteral("FGC_cluster.z"), QStringLiteral("GC_cluster.z"), FGC_cluster.z);
    Add_DebugValue(QStringLiteral("FXgc2rp1"), QStringLiteral("Xgc2rp1"), FXgc2rp1);
    Add_DebugValue(QStringLiteral("FXgc2rp2"), QStringLiteral("Xgc2rp2"), FXgc2rp2);
    Add_DebugValue(QStringLiteral("FMcluster_rp1"), QStringLiteral("Mcluster_rp1"), FMcluster_rp1);
    Add_DebugValue(QStringLiteral("FMcluster_rp2"), QStringLiteral("Mcluster_rp2"), FMcluster_rp2);
}

void THWMechCalc_KBase::Calc_OneRigPoint()
{
    Add_DebugHeading(QStringLiteral("One Rigging Point Position"));
    const TLynKHoleRow& row = HoleRow();
    // the nearest hole along x; of equally near holes the first
    double best = 0;
    FIndex_rp = 0;
    for (size_t k = 0; k < row.Holes.size(); ++k) {
        // Holes are compared after turning them with the bumper, since the load hangs plumb below
        // the hole as it really lies, not as it is tabled.
        const THWGCRec p = RotateGC(row.Holes[k], Fibump_cos, Fibump_sin);
        const double dist = std::fabs(p.x - FGC_cluster.x);
        // The strict comparison keeps the first of equally near holes, so rows with coincident
        // points give a stable index.
        if (k == 0 || dist < best) {
            best = dist;
            Fb_rp_min = p;
            FIndex_rp = int32_t(k);
        }
    }
    const double dx = FGC_cluster.x - Fb_rp_min.x, dz = FGC_cluster.z - Fb_rp_min.z;
    if (std::fabs(dz) > 1e-100) {
        // The angle between the plumb line and the line from hole to gravity centre: dx = 0.1 and
        // dz = 1.5 give about 3.8 degrees, within the 5 allowed here but above the 2.5 that
        // CheckRules reports.
        FDeltaFibump = std::atan(MechDiv(dx, dz)) * MechRadToDeg;
        FIsDeltaFibumpOK = std::fabs(FDeltaFibump) <= 5;
    } else {
        // With hole and gravity centre at the same height the angle has no meaning. It is set to
        // zero and marked as not OK, so only the hwmsK_DeltaFibump rule fires.
        FDeltaFibump = 0;
        FIsDeltaFibumpOK = false;
    }
    FHrp = FZbump - Fb_rp_min.z;

    Add_DebugValue(QStringLiteral("index_rp+1"), QStringLiteral("index_rp"), FIndex_rp + 1);
    // Both branches write the same two values; only their order in the debug file depends on the
    // family type.
    if (FSubBumperElement) {
        Add_DebugValue(QStringLiteral("FDeltaFibump"), QStringLiteral("FDeltaFibump"), FDeltaFibump);
        Add_DebugValue(QStringLiteral("Fb_rp_min.z"), QStringLiteral("Zrp(index_rp)"), Fb_rp_min.z);
    } else {
        Add_DebugValue(QStringLiteral("Fb_rp_min.z"), QStringLiteral("Zrp(index_rp)"), Fb_rp_min.z);
        Add_DebugValue(QStringLiteral("FDeltaFibump"), QStringLiteral("FDeltaFibump"), FDeltaFibump);
    }
}

void THWMechCalc_KBase::Calc_Clearances()
{
    if (FIsOneRigPoint) {
        // FCL2 is the distance from the front end to the rigging point, FCL1 from the point to the
        // rear end. With one point both are measured from the chosen hole and add up to FDcluster.
        FCL2 = Fb_rp_min.x - FXmin;
        FCL1 = FXmax - Fb_rp_min.x;
    } else {
        FCL2 = FPos_rp2.x - FXmin;
        FCL1 = FXmax - FPos_rp1.x;
    }
    Add_DebugValue(QStringLiteral("FCL1"), QStringLiteral("CL1"), FCL1);
    Add_DebugValue(QStringLiteral("FCL2"), QStringLiteral("CL2"), FCL2);
}

void THWMechCalc_KBase::Calc_SectionForces(double q, double H, TLynRigAngleArr& A, TLynRigAngleArr& B,
                                           TLynRigAngleArr& C) const
{
    // The elements are passed through a callback, so Calc_Dimensions and Calc_GravityCenter must
    // have filled FPsi and FGC_Rot before. Entry k of A, B and C is the horizontal force, vertical
    // force and moment at the top of element k.
    MechSectionForces(
        FNtot,
        [this](int32_t i) {
            const size_t k = size_t(i);
            return THWMechSectionElem{ElemHeight(i), WeightOfMass(ElemMass(i)), FPsi[k], FGC_Rot[k].x};
        },
        q, H, A, B, C);
}

void THWMechCalc_KBase::Take_Row(double S1, double S2v, double S2h, bool aSubRow)
{
    const TLynK_MechData& d = *FData;
    FRowS1.push_back(S1);
    FRowS2v.push_back(S2v);
    FRowS2h.push_back(S2h);
    // Absolute values let pressure count as much as tension. Loads are compared as fractions of
    // their own limit because subs and cabinets differ: an S1 of 2400 is 0.1 of the K10 cabinet
    // limit but 0.3 of the K10 sub limit.
    MechTakeMax(std::fabs(MechDiv(S1, aSubRow ? d.S1_Submax : d.S1_Cabmax)), FS1_rel_max);
    MechTakeMax(std::fabs(MechDiv(S2v, aSubRow ? d.S2v_Submax : d.S2v_Cabmax)), FS2v_rel_max);
    MechTakeMax(std::fabs(MechDiv(S2h, aSubRow ? d.S2h_Submax : d.S2h_Cabmax)), FS2h_rel_max);
}

void THWMechCalc_KBase::Calc_LinkRows(double q, const TLynRigAngleArr& A, const TLynRigAngleArr& B,
                                      const TLynRigAngleArr& C)
{
    const TLynK_MechData& d = *FData;
    // the first main cabinet hangs at the bumper, or in a mixed array under the bumper between
    const int32_t firstCab = FLastSubIndex >= 0 ? FLastSubIndex + 1 : 0;
    // The moment becomes a force pair at a lever of 1.092, and half the vertical load is reduced
    // by it: a = 400, b = 6000 and c = 1092 give S1 = 1000, S2v = 2000 and S2h = 100.
    auto subRow = [&](double a, double b, double c) { Take_Row(c / 1.092, b / 2 - c / 1.092, a / 4, true); };
    for (int32_t i = 0; i < FNtot; ++i) {
        const size_t k = size_t(i);
        switch (ElemKind(i)) {
        case ke_Sub:
        case ke_SubBumper: subRow(A[k], B[k], C[k]); break;
        case ke_LastSub: {
            // the sub and the bumper under it: the loads at the top of the bumper, then at the top of the sub
            const double Hb = d.DimMbsequ.H, Gb = WeightOfMass(d.MbInter()), xb = d.GCInter().x;
            // The merged element hides the joint between sub and bumper, so its loads are built up
            // from the top of the first main cabinet, entry k + 1, which exists because only a
            // mixed array has this kind. The wind on the bumper acts at half its height: A = 100,
            // q = 50 and Hb = 0.1 add 102.5 * 0.1 = 10.25 to the moment.
            const double A1 = A.at(k + 1) + q * Hb, B1 = B[k + 1] + Gb,
                         C1 = C[k + 1] + (A[k + 1] + q * Hb / 2) * Hb + Gb * xb;
            const double A2 = A1 + q * d.HSub, B2 = B1 + WeightOfMass(d.MSub),
                         C2 = C1 + (A1 + q * d.HSub / 2) * d.HSub + WeightOfMass(d.MSub) * d.Xgc_Sub;
            // The sub's row goes first to keep the rows in order from the top down, although its
            // loads are computed last.
            subRow(A2, B2, C2);
            subRow(A1, B1, C1);
            break;
        }
        case ke_Cab: {
            const double s = std::sin(FPsi[k]), c = std::cos(FPsi[k]);
            const double N = B[k] * c + A[k] * s, T = -B[k] * s + A[k] * c;
            const bool first = i == firstCab;
            const double lever = first ? d.LeverFirst : d.LeverOther;
            // The angle of the first cabinet is set against a bumper and is left out of the link
            // geometry. For the others the link force is tilted by the splay angle: N = 5000, T =
            // 600, S1 = 1000 and 10 degrees give S2v of about 2008 and S2h of about 213.
            const double sigma = first ? 0.0 : FRigAngles[k];
            const double S1 = MechDiv(C[k], lever);
            Take_Row(S1, (N - S1 * std::cos(sigma)) / 2, (T - S1 * std::sin(sigma)) / 2, false);
            break;
        }
        }
    }
}

void THWMechCalc_KBase::Calc_InternalForces()
{
    Add_DebugHeading(QStringLiteral("3 INTERNAL FORCES"));
    const TLynK_MechData& d = *FData;
    // The wind load per metre of height, using the main cabinet's width for every element, subs
    // included.
    const double q = FWind->FPressureFactor * d.WCab;
    const double W = q * FHNK;
    // Securing from the bottom puts half of the total wind load on the lower end; otherwise that
    // end is free and H is zero.
    const double H = FSecType == hws_FromBottom ? W / 2 : 0;
    TLynRigAngleArr A{}, B{}, C{};
    Calc_SectionForces(q, H, A, B, C);
    // Take_Row only appends rows and raises maxima, so both have to be cleared before the link
    // step.
    FS1_rel_max = FS2v_rel_max = FS2h_rel_max = 0;
    FRowS1.clear();
    FRowS2v.clear();
    FRowS2h.clear();
    Calc_LinkRows(q, A, B, C);

    // the loads of the whole array: its weight, the wind on every element, the restraint at the bottom
    THWMechBody body;
    // The links carry only what hangs below them, but the rigging points also carry the top
    // bumper, hence the cluster mass here.
    body.AddWeight(WeightOfMass(FMcluster), FGC_cluster);
    for (int32_t i = 0; i < FNtot; ++i) body.AddFaceWind(q, ElemHeight(i), FPsi[size_t(i)], FOffset[size_t(i)]);
    body.Add(H, 0, FOffset[size_t(FNtot)]);
    if (FIsOneRigPoint) {
        // the chain carries the vector sum of the weight and the wind
        FFrp1 = MechOnePointLoad(body);
        // The second load is kept just above zero; with one point it adds next to nothing to the
        // working load, and the rules for it are skipped.
        FFrp2 = 0.001;
    } else {
        const THWMechTwoPointReactions r = MechTwoPointReactions(body, FPos_rp1, FPos_rp2);
        FFrp1 = r.V1;
        FFrp2 = r.V2;
    }

    if (!OutputMechDebug) return;
    Add_DebugValue(QStringLiteral("W"), QStringLiteral("W"), q);
    Add_DebugValue(QStringLiteral("FBR"), QStringLiteral("FBR"), H);
    for (const auto& [name, rows] : {std::pair{"S1", &FRowS1}, std::pair{"S2h", &FRowS2h}, std::pair{"S2v", &FRowS2v}}) {
        Add_DebugBlank();
        for (double s : *rows) Add_DebugValue(Name(name), Name(name), s);
    }
    Add_DebugBlank();
    Add_DebugValue(QStringLiteral("FFrp1"), QStringLiteral("Frp1"), FFrp1);
    Add_DebugValue(QStringLiteral("FFrp2"), QStringLiteral("Frp2"), FFrp2);
}

void THWMechCalc_KBase::Calc_WorkingLoads()
{
    const TLynK_MechData& d = *FData;
    const double sf = d.SafetyFactor;
    // The results are percentages with the safety factor included: with a factor of 5, a load at
    // 0.1 of its limit counts as 50 percent.
    FWL_S1_max = sf * 100 * FS1_rel_max;
    FWL_S2h_max = sf * 100 * FS2h_rel_max;
    FWL_S2v_max = sf * 100 * FS2v_rel_max;
    // A negative reaction must not relieve the bumper, so it counts as zero: 3000 and -500 enter
    // as 3000. The sum of both points is set against the limit of the bumper type.
    FWL_Frp = MechDiv(sf * 100 * std::fabs(std::max(FFrp1, 0.0) + std::max(FFrp2, 0.0)), d.Frpb_max[FBumper]);
    MechWorkingLoadAndSafetyFactor(std::max({FWL_S1_max, FWL_S2h_max, FWL_S2v_max, FWL_Frp}), sf, FWL, FSF);
}

// ================================================================ status

THWMechKStatusSet THWMechCalc_KBase::CheckRules() const
{
    THWMechKStatusSet st;
    const TLynK_MechData& d = *FData;
    const bool two = !FIsOneRigPoint;
    if (two)
        IncludeRigTensionBits(st, FMcluster_rp1, FMcluster_rp2, FMcluster, hwmsK_FrontRigNotTension,
                              hwmsK_FrontRigNotTensionNearly, hwmsK_RearRigNotTension, hwmsK_RearRigNotTensionNearly);
    if (FWL > 100) st.Include(hwmsK_OverLoadArray);
    if (d.SafetyFactor > FSF) st.Include(hwmsK_SafetyFactorArray);
    const double safeRp = d.Safe(d.Frpb_max[FBumper]);
    // Each point is compared on its own here, unlike in FWL_Frp, where the two are added.
    if (safeRp < FFrp1 || (two && safeRp < FFrp2)) st.Include(hwmsK_Overload_Frp);
    // Zero counts as negative too, since a point without load does not hold the array in position.
    if (two && (FFrp1 <= 0 || FFrp2 <= 0)) st.Include(hwmsK_Negative_Frp);
    if (FS2v_rel_max > d.SafetyFactor_1) st.Include(hwmsK_Overload_S2v);
    if (FS2h_rel_max > d.SafetyFactor_1) st.Include(hwmsK_Overload_S2h);
    if (FS1_rel_max > d.SafetyFactor_1) st.Include(hwmsK_Overload_S1);

    const bool subs = FNSub > 0, touring = FBumper == 0;
    const double angle = std::fabs(FBumperAngle);
    if (FSubBumperElement) {
        // the K6 family: its own rules for subs, one of the two angle messages
        if (subs) {
            if (!touring) st.Include(hwmsK_LightBumperWithSubs);
            if (FExt != 1) st.Include(hwmsK_ExtBarWithSubs);
            if (angle > 2.5) st.Include(hwmsK_FibumpSubs);
        }
        if (FIsOneRigPoint) {
            // Only one message is given: 6 degrees reports hwmsK_DeltaFibump alone, and 3 degrees
            // reports hwmsK_AngleError25. The other families give both at 6 degrees.
            if (!FIsDeltaFibumpOK) st.Include(hwmsK_DeltaFibump);
            else if (std::fabs(FDeltaFibump) > 2.5) st.Include(hwmsK_AngleError25);
        }
    } else {
        if (FIsOneRigPoint && !FIsDeltaFibumpOK) st.Include(hwmsK_DeltaFibump);
        if (touring) {
            // This combination has no usable single hole, so the extension bar is required.
            if (FExt == 1 && FIsOneRigPoint) st.Include(hwmsK_TouringNoExtBar);
            if (angle > 2.5 && subs) st.Include(hwmsK_FibumpSubs);
        } else if (subs) {
            st.Include(hwmsK_LightBumperWithSubs);
        }
        if (FIsOneRigPoint && std::fabs(FDeltaFibump) > 2.5) st.Include(hwmsK_AngleError25);
    }
    // the 20 deg limit of subs on the touring bumper holds for every K family
    if (angle > 20 && subs && touring) st.Include(hwmsK_FibumpMain);
    // A sub counts as two thirds of a main cabinet: eight mains with six subs make 12 and pass,
    // while a seventh sub makes about 12.7 and is reported.
    if (FNCab + FNSub * 0.6666666666666666 > 12) st.Include(hwmsK_MaxQty);
    // OK is set only when nothing else is, so a warning alone already removes it.
    if (st.IsEmpty()) st.Include(hwmsK_OK);
    return st;
}

void THWMechCalc_KBase::Check()
{
    THWMechKStatusSet st;
    if (!Status_CalcError) {
        try {
            st = CheckRules();
        } catch (const EMathError&) {
            Status_CalcError = true;
            // Rules collected before the failure are dropped, so a calculation error is the only
            // status then reported.
            st = {};
        }
    }
    if (Status_CalcError) st.Include(hwmsK_CalcError);
    Set_KStatus(st);
}

// Reads the status that Check has stored, so it is meaningful only after Check has run.
int32_t THWMechCalc_KBase::LED_Status() const { return MechLED(Get_KStatus(), KWarningStatusSet, hwmsK_OK); }
