// The support forces of every rigging family against the statics of the
// hanging body, worked here from outside: the body carries its weight at its
// centre of gravity and the wind on the front face of every cabinet (the
// pressure over the face pushes along the face's normal, from the side the
// wind comes from); the hang points must balance both. Two chains stay
// parallel, so they share the horizontal load in proportion to their
// vertical ones; a single chain carries the vector sum. Every family is
// tried with every count its products allow, straight and curved, without
// wind and with wind from the front and from the rear. The figures the
// fault reports named are checked at the end.

#include "ClassicTestUtils.h"
#include "KTestUtils.h"
#include "QRTTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

/// A force on the hanging body (N) acting at a point (m); x towards the rear, z downwards.
struct TLoad
{
    double Fx = 0, Fz = 0, x = 0, z = 0;
};

/// The wind on a face of width w and height h tilted by psi whose front line
/// runs down from (x, z): the pressure p (negative from the front) pushes the
/// face along its normal (cos psi, sin psi) from the side the wind comes
/// from, at the middle of the face.
TLoad FaceWind(double p, double w, double h, double psi, double x, double z)
{
    const double f = -p * w * h;
    return {f * std::cos(psi), f * std::sin(psi), x - 0.5 * h * std::sin(psi), z + 0.5 * h * std::cos(psi)};
}

/// The loads of a hanging body and what its hang points answer.
struct TBody
{
    std::vector<TLoad> Loads;
    THWGCRec GC;   ///< its centre of gravity, about which the moments are taken

    double Fx() const
    {
        double s = 0;
        for (const TLoad& l : Loads) s += l.Fx;
        return s;
    }
    double Fz() const
    {
        double s = 0;
        for (const TLoad& l : Loads) s += l.Fz;
        return s;
    }
    /// The size of the numbers: the sum of every force's magnitude.
    double Scale() const
    {
        double s = 0;
        for (const TLoad& l : Loads) s += std::hypot(l.Fx, l.Fz);
        return s;
    }
    double Moment(const std::vector<TLoad>& aMore) const
    {
        double m = 0;
        for (const std::vector<TLoad>* v : {&Loads, &aMore})
            for (const TLoad& l : *v) m += (l.x - GC.x) * l.Fz - (l.z - GC.z) * l.Fx;
        return m;
    }
    /// The largest distance of a load from the centre of gravity, at least a metre.
    double Size() const
    {
        double d = 1;
        for (const TLoad& l : Loads) d = std::max(d, std::hypot(l.x - GC.x, l.z - GC.z));
        return d;
    }
};

/// Two hang points: their vertical forces carry the vertical loads, and with
/// the horizontal shares of the parallel chains they balance the moment
/// about the centre of gravity, to 1e-9 of the loads.
void ExpectTwoPointBalance(const TBody& b, const THWGCRec& p1, double v1, const THWGCRec& p2, double v2,
                           const std::string& aName)
{
    const double tol = 1e-9 * b.Scale();
    EXPECT_NEAR(v1 + v2, b.Fz(), tol) << aName << ": the vertical forces carry the weight and the vertical wind";
    const double t = b.Fx() / b.Fz();
    const std::vector<TLoad> reactions = {{-t * v1, -v1, p1.x, p1.z}, {-t * v2, -v2, p2.x, p2.z}};
    EXPECT_NEAR(b.Moment(reactions), 0, tol * b.Size()) << aName << ": the moments about the centre of gravity";
}

/// A single hang point carries the vector sum of the loads.
void ExpectOnePointLoad(const TBody& b, double aLoad, const std::string& aName)
{
    EXPECT_NEAR(aLoad, std::hypot(b.Fx(), b.Fz()), 1e-9 * b.Scale()) << aName << ": the vector sum";
}

/// Two legs from the points a and b meet at the hoist point h. With forces fa
/// and fb along them the loads balance: secured, with a horizontal restraint
/// at height zr (its force what the legs leave) in force and moment;
/// unsecured in force, the legs taking the horizontal load too (the moment
/// of the wind about the hoist point swings the body).
void ExpectBridleBalance(const TBody& aBody, const THWGCRec& a, double fa, const THWGCRec& b, double fb,
                         const THWGCRec& h, bool aSecured, double zr, const std::string& aName)
{
    const double la = std::hypot(h.x - a.x, h.z - a.z), lb = std::hypot(h.x - b.x, h.z - b.z);
    std::vector<TLoad> legs = {{fa * (h.x - a.x) / la, fa * (h.z - a.z) / la, a.x, a.z},
                               {fb * (h.x - b.x) / lb, fb * (h.z - b.z) / lb, b.x, b.z}};
    const double tol = 1e-9 * aBody.Scale();
    EXPECT_NEAR(aBody.Fz() + legs[0].Fz + legs[1].Fz, 0, tol) << aName << ": the legs carry the vertical loads";
    const double r = -(aBody.Fx() + legs[0].Fx + legs[1].Fx);
    if (!aSecured) {
        EXPECT_NEAR(r, 0, tol) << aName << ": the legs carry the horizontal loads";
        return;
    }
    legs.push_back({r, 0, h.x, zr});
    EXPECT_NEAR(aBody.Moment(legs), 0, tol * aBody.Size()) << aName << ": the moments about the centre of gravity";
}

/// The most cabinets of a role the catalogue's array allows for a kind of rigging.
int32_t CatalogMax(const char* anArrayID, TLynArraySpeakerTypes aRole, TKPMaxUnitTypes aType = kpmu_Standard)
{
    const auto* a = dynamic_cast<const TKPProtoLynArray*>(CatalogDatabase().Get_ProtoType(QString::fromUtf8(anArrayID)));
    EXPECT_NE(a, nullptr) << anArrayID;
    if (!a) return 0;
    int32_t m[4] = {};
    a->Get_MaxUnitsPerRole(false, aType, m[0], m[1], m[2], m[3]);
    return std::min(m[aRole], aType == kpmu_Standard ? a->MaxUnitsArray() : a->Get_MaxUnitsForType(aType));
}

/// A straight stack (every angle 0) or a curved one: the bumper at 2 deg,
/// splays of 1 to 3 deg.
std::vector<double> Angles(int32_t n, bool aCurved)
{
    std::vector<double> a(size_t(std::max(n, 1)), 0.0);
    if (aCurved) {
        a[0] = 2;
        for (size_t i = 1; i < a.size(); ++i) a[i] = 1 + double(i % 3);
    }
    return a;
}

const THWWindTypes Winds[] = {hww_None, hww_front, hww_rear};

std::string CaseName(const std::string& aFamily, int32_t n, bool aCurved, THWWindTypes aWind)
{
    const char* winds[] = {"no wind", "front wind", "rear wind"};
    return aFamily + ", " + std::to_string(n) + (aCurved ? " curved, " : " straight, ") + winds[aWind];
}

/// The body of a QRT cluster: every column faces the wind, a down cabinet hangs in one of them, and of
/// a back-to-back pair only the front one.
TBody QRTBody(const THWMechCalc_QRT& c)
{
    TBody b;
    b.GC = c.FClusterGC;
    b.Loads.push_back({0, c.Get_ClusterWeight(), c.FClusterGC.x, c.FClusterGC.z});
    const double p = c.FWind->FPressureFactor;
    for (int32_t i = 0; i < c.FNqrt; ++i) {
        const TLynArraySpeakerTypes kind = c.FSpeakerTypes[size_t(i)];
        const double columns = kind == kpa_Down || c.FIsR118B2B ? 1 : c.FNumArrays;
        const T3DimRec dim = c.FData->Get_CabDim(kind);
        b.Loads.push_back(FaceWind(p, dim.W * columns, dim.H, c.FPsi[size_t(i)], c.FOffsets[size_t(i)].x,
                                   c.FOffsets[size_t(i)].z));
    }
    return b;
}

/// The body of a K-family array: the weight and the wind on every element.
TBody KBody(const THWMechCalc_KBase& k)
{
    TBody b;
    b.GC = k.FGC_cluster;
    b.Loads.push_back({0, 10 * k.FMcluster, k.FGC_cluster.x, k.FGC_cluster.z});
    for (int32_t i = 0; i < k.FNtot; ++i) {
        const THWGCRec& top = k.FOffset[size_t(i)];
        const THWGCRec& bottom = k.FOffset[size_t(i + 1)];
        b.Loads.push_back(FaceWind(k.FWind->FPressureFactor, k.FData->WCab, std::hypot(bottom.x - top.x, bottom.z - top.z),
                                   k.FPsi[size_t(i)], top.x, top.z));
    }
    return b;
}

/// The body of a classic array whose cabinets hang from the top front corners
/// x[i], z[i] of the stack (entry n below the lowest): the weight and the wind
/// W x w on every cabinet.
TBody StackBody(double aWeight, const THWGCRec& aGC, double p, double w, int32_t n, const TLynRigAngleArr& x,
                const TLynRigAngleArr& z, const TLynRigAngleArr& aPsi)
{
    TBody b;
    b.GC = aGC;
    b.Loads.push_back({0, aWeight, aGC.x, aGC.z});
    for (int32_t i = 0; i < n; ++i) {
        const size_t k = size_t(i);
        b.Loads.push_back(FaceWind(p, w, std::hypot(x[k + 1] - x[k], z[k + 1] - z[k]), aPsi[k], x[k], z[k]));
    }
    return b;
}

void ExpectQRTStatics(const THWMechCalc_QRT& c, const std::string& aName)
{
    ASSERT_FALSE(c.FStatus_CalcError) << aName;
    const TBody b = QRTBody(c);
    switch (c.FBumperMode) {
    case 1: case 2: case 8: case 9:
        ExpectBridleBalance(b, c.FPos_rp1, c.FF1, c.FPos_rp2, c.FF2, c.Frp0, c.IsSecured(), c.FPos_CP4.z, aName);
        break;
    case 14: case 15: case 16: case 18: case 20: ExpectOnePointLoad(b, c.FF1, aName); break;
    default: ExpectTwoPointBalance(b, c.FPos_rp1, c.FF1, c.FPos_rp2, c.FF2, aName); break;
    }
}

} // namespace

TEST(HW_Mech_Statics, QRTClustersInEveryBumperMode)
{
    struct Case
    {
        const char* name;
        THWQRTRiggingModeTypes mode;
        THWQRTBumperDirTypes dir;
        THWQRTBumperTopTypes top;
        int32_t columns;
        TLynArraySpeakerTypes kind;   ///< the kind counted; a K46 column with K28 below holds two of them
        TKPMaxUnitTypes limit;
        int32_t down = 0;
    };
    const Case cases[] = {
        {"two motors with hoist, one column", hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_NoKbeam, 1, kpa_Main, kpmu_Standard},
        {"two motors with hoist, three columns", hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_NoKbeam, 3, kpa_Main,
         kpmu_Standard},
        {"two motors with hoist upwards, two columns", hwqrt_2Motors_Hoist, hcqrd_Up, hwqrk_KBfront, 2, kpa_Main,
         kpmu_Standard},
        {"compression chain downwards", hwqrt_2Motors_Chain, hcqrd_Down, hwqrk_Mlink, 2, kpa_Main, kpmu_Standard},
        {"compression chain upwards", hwqrt_2Motors_Chain, hcqrd_Up, hwqrk_Ptilt, 3, kpa_Main, kpmu_Standard},
        {"installation", hwqrt_2Motors_Fixed, hcqrd_Down, hwqrk_NoKbeam, 2, kpa_Main, kpmu_FixedInstallation},
        {"one motor on a bridle", hwqrt_1Motor_Hoist, hcqrd_Down, hwqrk_NoKbeam, 1, kpa_Main, kpmu_SingleMotor},
        {"one motor on a bridle upwards", hwqrt_1Motor_Hoist, hcqrd_Up, hwqrk_NoKbeam, 2, kpa_Main, kpmu_SingleMotor},
        {"one motor, light-weight bumper rear", hwqrt_1Motor_Hoist, hcqrd_Down, hwqrk_LWBrear, 2, kpa_Main,
         kpmu_SingleMotor, 2},
        {"two motors, light-weight bumper front", hwqrt_2Motors_Hoist, hcqrd_Up, hwqrk_LWBfront, 2, kpa_Main,
         kpmu_Standard, 2},
        {"installation, light-weight bumper rear", hwqrt_2Motors_Fixed, hcqrd_Down, hwqrk_LWBrear, 2, kpa_Main,
         kpmu_FixedInstallation, 2},
        {"FLEXA bumper", hwqrt_FlexaBumper, hcqrd_Down, hwqrk_NoKbeam, 1, kpa_Main, kpmu_FlexaBumper},
        {"FLEXA bumper upwards", hwqrt_FlexaBumper, hcqrd_Up, hwqrk_NoKbeam, 1, kpa_Main, kpmu_FlexaBumper},
        {"K28 light bumper, two motors", hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_LBumpK28, 1, kpa_Down, kpmu_Standard},
        {"K28 light bumper, one motor", hwqrt_1Motor_Hoist, hcqrd_Down, hwqrk_LBumpK28, 1, kpa_Down,
         kpmu_SingleMotor},
        {"K28 light bumper, installation", hwqrt_2Motors_Fixed, hcqrd_Down, hwqrk_LBumpK28, 1, kpa_Down,
         kpmu_FixedInstallation},
        {"K28 one-motor installation", hwqrt_1Motor_Fixed, hcqrd_Down, hwqrk_LBumpK28, 1, kpa_Down,
         kpmu_FixedInstallation},
    };
    for (const Case& cs : cases) {
        const int32_t most = CatalogMax("QRT_Array_Main_Flown", cs.kind, cs.limit);
        ASSERT_GT(most, 0) << cs.name;
        // a bridle is tried secured too: the restraint then balances the cluster about the hoist point
        const bool bridle = cs.mode == hwqrt_1Motor_Hoist && cs.top != hwqrk_LBumpK28;
        for (THWSecTypes sec : {hws_Not, hws_FromBottom})
        for (int32_t n = 1; n <= most && (bridle || sec == hws_Not); ++n)
            for (bool curved : {false, true})
                for (THWWindTypes wind : Winds) {
                    TLynQRTMechRec r = QRTSettings(cs.mode, cs.dir, cs.top);
                    r.WindType = wind;
                    r.SecType = sec;
                    TQRTColumn column;
                    (cs.kind == kpa_Down ? column.Down : column.Main) = n;
                    column.Down += cs.down;
                    std::vector<double> angles = Angles(column.Count(), curved);
                    // the K28 below K46 hang at the 10 deg transition
                    if (cs.down > 0) angles[size_t(n)] = 10;
                    auto c = QRTCalc(r, column, cs.columns, angles);
                    c->Calc();
                    ExpectQRTStatics(*c, CaseName(cs.name, n, curved, wind) + (sec ? ", secured" : ""));
                }
    }
    const int32_t most = CatalogMax("QRT_Subs_Flown", kpa_Sub);
    ASSERT_GT(most, 0);
    for (const auto& [name, motors, arrangement, columns] :
         {std::tuple{"subs on one motor", hwqrR118_1Motor, qrtsr_FRFR, 2},
          std::tuple{"subs back to back on one motor", hwqrR118_1Motor, qrtsr_FRBA_B2B, 2},
          std::tuple{"subs on two motors", hwqrR118_2Motors, qrtsr_FRFRFR, 3}})
        for (int32_t n = 1; n <= most; ++n)
            for (THWWindTypes wind : Winds) {
                TLynQRTMechRec r;
                InitLynQRTMechRec(r, false);
                r.R118MotorType = motors;
                r.R118Type = arrangement;
                r.WindType = wind;
                auto c = THWMechCalc_QRT::Create_Subs(r, n, columns, 8);
                c->Calc();
                ExpectQRTStatics(*c, CaseName(name, n, false, wind));
            }
}

TEST(HW_Mech_Statics, KArraysOfEveryCount)
{
    struct Case
    {
        const char* name;
        TKFamily family;
        TKRig rig;
        int32_t subs;   ///< subs above the main cabinets
        TKPMaxUnitTypes limit;
    };
    const Case cases[] = {
        {"K12, touring bumper, rear extension", kf_K12, {0, 0, false}, 0, kpmu_Standard},
        {"K12, light bumper, front extension", kf_K12, {1, 2, false}, 0, kpmu_Standard},
        {"K12 under two XQ18", kf_K12, {0, 1, false}, 2, kpmu_Standard},
        {"K12 on one point", kf_K12, {0, 0, true}, 0, kpmu_SingleMotor},
        {"K10, touring bumper, rear extension", kf_K10, {0, 0, false}, 0, kpmu_Standard},
        {"K10 under two XQ15", kf_K10, {0, 1, false}, 2, kpmu_Standard},
        {"K10 on one point, light bumper", kf_K10, {1, 1, true}, 0, kpmu_SingleMotor},
        {"K6, touring bumper", kf_K6, {0, 1, false}, 0, kpmu_Standard},
        {"K6 under two XQ12 and their bumper", kf_K6, {0, 1, false}, 2, kpmu_Standard},
        {"K6 on one point, front extension", kf_K6, {0, 2, true}, 0, kpmu_SingleMotor},
    };
    const char* ids[] = {"LynK12", "LynK10", "LynK6"};
    for (const Case& cs : cases) {
        const int32_t most = CatalogMax(ids[cs.family], kpa_Main, cs.limit) - cs.subs;
        ASSERT_GT(most, 0) << cs.name;
        for (int32_t n = 1; n <= most; ++n)
            for (bool curved : {false, true})
                for (THWWindTypes wind : Winds) {
                    const std::string name = CaseName(cs.name, n, curved, wind);
                    TClassicCatalogSystem s =
                        KArray(cs.family, {.Main = n, .Bass = cs.subs}, Angles(n + cs.subs, curved), cs.rig);
                    s.Settings.WindType = wind;
                    auto k = KChecked(cs.family, s);
                    ASSERT_FALSE(k->Status_CalcError) << name;
                    const TBody b = KBody(*k);
                    if (cs.rig.OnePoint) ExpectOnePointLoad(b, k->FFrp1, name);
                    else ExpectTwoPointBalance(b, k->FPos_rp1, k->FFrp1, k->FPos_rp2, k->FFrp2, name);
                }
    }
}

namespace {

/// The body of an R12 array with the wind width of its calculator.
TBody R12Body(const THWMechCalc_R12Base& k, double aWidth)
{
    return StackBody(k.Pcluster, {k.Xgc_cluster, k.Zgc_cluster}, k.Wind->FPressureFactor, aWidth, k.Ntot, k.Xoffset,
                     k.Zoffset, k.Psi);
}

} // namespace

TEST(HW_Mech_Statics, R12ArraysOfEveryCount)
{
    const int32_t most = CatalogMax("LynR12", kpa_Main);
    const int32_t single = CatalogMax("LynR12", kpa_Main, kpmu_SingleMotor);
    ASSERT_GT(most, 0);
    for (THWLynR12ConfigTypes config : {hw12c_FixedCable, hw12c_FixedRigid, hw12c_Rig2, hw12c_Rig1})
        for (int32_t bass : {0, 2})
            for (int32_t n = 1; n <= (config == hw12c_Rig1 ? single : most) - 2 * bass; ++n)
                for (bool curved : {false, true})
                    for (THWWindTypes wind : Winds) {
                        const std::string name =
                            CaseName("R12 " + LynR12ConfigStr(config).toStdString() + (bass ? " with NJ18" : ""), n,
                                     curved, wind);
                        TClassicCatalogSystem s(QStringLiteral("LynR12"), {.Main = n, .Bass = bass},
                                                Angles(n + bass, curved));
                        s.Settings.LynR12ConfigType = config;
                        s.Settings.WindType = wind;
                        if (IsLynR12_Fixed(s.Settings)) {
                            auto k = R12FCalc(s);
                            k->Calc();
                            ASSERT_FALSE(k->Status_CalcError) << name;
                            const TBody b = R12Body(*k, k->D->W12);
                            const THWGCRec rear{k->Xrp1, k->Zrp1}, front{k->Xrp2, k->Zrp2};
                            if (k->IsCable) {
                                // two cables on each side
                                ExpectTwoPointBalance(b, rear, 2 * k->Frp1, front, 2 * k->Frp2, name);
                                continue;
                            }
                            // the rigid bumper: forces normal to it at its fixations, the rest in shear along it
                            const double c = std::cos(k->FiTop), sn = std::sin(k->FiTop);
                            const double normal = b.Fz() * c - b.Fx() * sn, shear = b.Fx() * c + b.Fz() * sn;
                            const double tol = 1e-9 * b.Scale();
                            EXPECT_NEAR(2 * (k->Frp1 + k->Frp2), normal, tol) << name;
                            const std::vector<TLoad> reactions = {{2 * k->Frp1 * sn, -2 * k->Frp1 * c, rear.x, rear.z},
                                                                  {2 * k->Frp2 * sn, -2 * k->Frp2 * c, front.x, front.z},
                                                                  {-shear * c, -shear * sn, front.x, front.z}};
                            EXPECT_NEAR(b.Moment(reactions), 0, tol * b.Size()) << name;
                        } else {
                            auto k = R12TCalc(s);
                            k->Calc();
                            ASSERT_FALSE(k->Status_CalcError) << name;
                            const TBody b = R12Body(*k, k->D->W12 - 0.127);
                            if (k->IsOneRigPoint) ExpectOnePointLoad(b, k->Frp1, name);
                            else ExpectTwoPointBalance(b, {k->Xrp1, k->Zrp1}, k->Frp1, {k->Xrp2, k->Zrp2}, k->Frp2, name);
                        }
                    }
}

TEST(HW_Mech_Statics, EArraysOfEveryCount)
{
    struct Case
    {
        const char* name;
        THWLynEBumperTopTypes top;
        TKPMaxUnitTypes limit;
        int32_t subs = 0;   ///< E-Subs above the E10 cabinets
    };
    const Case cases[] = {
        {"E, two motors, one extension", hwbt_Motor2Ext1, kpmu_Standard},
        {"E, two motors, two extensions and the front one", hwbt_Motor2Ext2F, kpmu_Standard},
        {"E under two E-Subs", hwbt_Motor2Ext2, kpmu_Standard, 2},
        {"E, one motor", hwbt_Motor1Ext1, kpmu_SingleMotor},
        {"E, one motor with the front extension", hwbt_Motor1Ext1F, kpmu_SingleMotor},
    };
    for (const Case& cs : cases) {
        const int32_t most = CatalogMax("LynE", kpa_Main, cs.limit) - cs.subs;
        ASSERT_GT(most, 0) << cs.name;
        for (int32_t n = 1; n <= most; ++n)
            for (bool curved : {false, true})
                for (THWWindTypes wind : Winds) {
                    const std::string name = CaseName(cs.name, n, curved, wind);
                    TClassicCatalogSystem s(QStringLiteral("LynE"), {.Main = n, .Bass = cs.subs},
                                            Angles(n + cs.subs, curved));
                    s.Settings.LynEBumperTopType = cs.top;
                    if (cs.subs > 0) Set_LynEMixType(hwar_MixedArrayBottom, s.Settings);
                    s.Settings.WindType = wind;
                    auto k = ECalc(s);
                    k->Calc();
                    ASSERT_FALSE(k->Status_CalcError) << name;
                    const TBody b = StackBody(k->Pcluster, {k->Xgc_cluster, k->Zgc_cluster}, k->Wind->FPressureFactor,
                                              k->D->WE10, k->NE, k->Xoffset, k->Zoffset, k->Psi);
                    if (!k->IsOneRigPoint) {
                        ExpectTwoPointBalance(b, {k->Xrp1, k->Zrp1}, k->Frp1, {k->Xrp2, k->Zrp2}, k->Frp2, name);
                        continue;
                    }
                    // the front leg from R2 and the rear leg from the upper chain point meet above the centre
                    // of gravity; the securing at the lower chain point takes what the legs leave
                    const THWGCRec hoist{k->Xgc_cluster, k->Zrp2 - k->hAG};
                    ExpectBridleBalance(b, {k->Xrp2, k->Zrp2}, k->FcA, {k->Xkc1, k->Zkc1}, k->FcC, hoist, true,
                                        k->Zkc2, name);
                }
    }
}

TEST(HW_Mech_Statics, UArraysOfEveryCount)
{
    const int32_t most = CatalogMax("LynU", kpa_Main);
    const int32_t down = CatalogMax("LynU", kpa_Down);
    ASSERT_GT(most, 0);
    for (THWLynUConfigTypes config : {hwlu_BumperOnlyTen, hwlu_Tolving05Ten, hwlu_Tolving20RearCom, hwlu_Tolving05LeveCom})
        for (int32_t nd : {0, 2, down})
            for (int32_t n = 1; n + nd <= most; ++n)
                for (bool curved : {false, true})
                    for (THWWindTypes wind : Winds) {
                        const std::string name = CaseName("U " + LynUConfigStr(config).toStdString() + ", " +
                                                              std::to_string(nd) + " U2815 and",
                                                          n, curved, wind);
                        TClassicCatalogSystem s(QStringLiteral("LynU"), {.Main = n, .Down = nd}, Angles(n + nd, curved));
                        s.Settings.LynUConfigType = config;
                        s.Settings.WindType = wind;
                        auto k = UCalc(s);
                        k->Calc();
                        ASSERT_FALSE(k->Status_CalcError) << name;
                        TBody b;
                        b.GC = {k->Xgc_cluster, k->Zgc_cluster};
                        b.Loads.push_back({0, k->Pcluster, k->Xgc_cluster, k->Zgc_cluster});
                        double x = 0, z = 0;
                        for (int32_t i = 0; i < n + nd; ++i) {
                            const double h = i < n ? k->D->HU48 : k->D->HU28, psi = k->Psi[size_t(i)];
                            b.Loads.push_back(FaceWind(k->Wind->FPressureFactor, k->D->WU48, h, psi, x, z));
                            x -= h * std::sin(psi);
                            z += h * std::cos(psi);
                        }
                        ExpectTwoPointBalance(b, {k->Xrp1, k->Zrp1}, k->F_rp1, {k->Xrp2, k->Zrp2}, k->F_rp2, name);
                    }
}

TEST(HW_Mech_Statics, RArraysOfEveryCount)
{
    const int32_t most = CatalogMax("LynR", kpa_Main);
    const int32_t subs = CatalogMax("LynR_QB12_Subs", kpa_Sub);
    ASSERT_GT(most, 0);
    ASSERT_GT(subs, 0);
    for (THWLynRConfigTypes config :
         {hwlr_ClusterOnly, hwlr_ClusterOnly_ExRear, hwlr_ClusterOnly_ExFront, hwlr_ClusterPlusQB})
        for (int32_t n = 1; n <= most; ++n)
            for (bool curved : {false, true})
                for (THWWindTypes wind : Winds) {
                    const std::string name = CaseName("R " + LynRConfigStr(config).toStdString(), n, curved, wind);
                    TClassicCatalogSystem s(QStringLiteral("LynR"), {.Main = n}, Angles(n, curved));
                    s.Settings.LynRConfigType = config;
                    if (config == hwlr_ClusterPlusQB) s.Settings.LynRNumQB12 = subs;
                    s.Settings.WindType = wind;
                    auto k = RCalc(s);
                    k->Calc();
                    ASSERT_FALSE(k->Status_CalcError) << name;
                    // the swung cluster
                    const THWMechCalc_Array_R& c = *k->Cluster;
                    const double p = k->Wind->FPressureFactor;
                    TBody b;
                    b.GC = c.GC_w;
                    b.Loads.push_back({0, c.P, c.GC_w.x, c.GC_w.z});
                    double x = 0, z = 0;
                    for (int32_t i = 0; i < k->NR8; ++i) {
                        const double psi = k->Psi_w[size_t(i)], h = k->R8->Dim.H;
                        b.Loads.push_back(FaceWind(p, k->R8->Dim.W, h, psi, x, z));
                        x -= h * std::sin(psi);
                        z += h * std::cos(psi);
                    }
                    // the subs beside the array take the wind on their height, at their centre
                    if (k->NQB12 > 0)
                        b.Loads.push_back(
                            {-p * k->QB12->Dim.W * k->QB12->Dim.H * k->NQB12, 0, k->GCNQB12_w.x, k->GCNQB12_w.z});
                    ExpectTwoPointBalance(b, {c.RP1_w.x, c.Z_bump - c.RP1_w.z}, 10 * c.M_rp1_w,
                                          {c.RP2_w.x, c.Z_bump - c.RP2_w.z}, 10 * c.M_rp2_w, name);
                }
}

// ================================================================ the figures

TEST(HW_Mech_Statics, FiguresOfTheLoadsThatWereUnderReported)
{
    struct Case
    {
        const char* name;
        std::function<double()> value;
        double expected, tolerance;
    };
    auto qrt = [](THWQRTRiggingModeTypes aMode, TQRTColumn aColumn, int32_t aColumns, THWWindTypes aWind,
                  THWWindSpeedTypes aSpeed, THWQRTBumperTopTypes aTop = hwqrk_NoKbeam) {
        TLynQRTMechRec r = QRTSettings(aMode, hcqrd_Down, aTop);
        r.WindType = aWind;
        r.WindSpeedType = aSpeed;
        auto c = QRTCalc(r, aColumn, aColumns);
        c->Calc();
        EXPECT_FALSE(c->FStatus_CalcError);
        return c;
    };
    // what 72 km/h front wind does to the rear rigging point of 8 K46 on two motors with hoist
    auto rearShift = [&](int32_t aColumns) {
        return qrt(hwqrt_2Motors_Hoist, {.Main = 8}, aColumns, hww_front, hwws_72)->FF2 -
               qrt(hwqrt_2Motors_Hoist, {.Main = 8}, aColumns, hww_None, hwws_72)->FF2;
    };
    auto k12 = [](THWWindTypes aWind, THWWindSpeedTypes aSpeed) {
        TClassicCatalogSystem s = KArray(kf_K12, {.Main = 8}, {}, {0, 0, true});
        s.Settings.WindType = aWind;
        s.Settings.WindSpeedType = aSpeed;
        return KChecked(kf_K12, s);
    };
    auto u = [](THWLynUConfigTypes aConfig) {
        TClassicCatalogSystem s(QStringLiteral("LynU"), {.Main = 12, .Down = 2});
        s.Settings.LynUConfigType = aConfig;
        auto k = UCalc(s);
        k->Calc();
        return k->F_rp1 + k->F_rp2;
    };
    auto r12 = [](THWLynR12ConfigTypes aConfig, THWWindTypes aWind) {
        TClassicCatalogSystem s(QStringLiteral("LynR12"), {.Main = 8});
        s.Settings.LynR12ConfigType = aConfig;
        s.Settings.WindType = aWind;
        s.Settings.WindSpeedType = hwws_160;
        auto k = R12FCalc(s);
        k->Calc();
        return k;
    };
    auto eBridle = [](bool aFront) {
        std::vector<double> angles(9, 2.0);
        angles[0] = 0;
        TClassicCatalogSystem s(QStringLiteral("LynE"), {.Main = 9}, angles);
        s.Settings.LynEBumperTopType = hwbt_Motor1Ext1F;
        s.Settings.LynEBridleLength = 1;
        auto k = ECalc(s);
        k->Calc();
        return aFront ? k->FcA : k->FcC;
    };
    const Case cases[] = {
        {"QRT FLEXA, 8 K46, front wind 160 km/h: the hoist carries the vector sum",
         [&] { return qrt(hwqrt_FlexaBumper, {.Main = 8}, 1, hww_front, hwws_160)->FF1; }, 5908.9, 0.05},
        {"the same from the rear", [&] { return qrt(hwqrt_FlexaBumper, {.Main = 8}, 1, hww_rear, hwws_160)->FF1; },
         5908.9, 0.05},
        {"the same at 72 km/h", [&] { return qrt(hwqrt_FlexaBumper, {.Main = 8}, 1, hww_front, hwws_72)->FF1; },
         5339.7, 0.05},
        {"QRT K28 light bumper on one motor, 6 K28, front wind 160 km/h",
         [&] { return qrt(hwqrt_1Motor_Hoist, {.Down = 6}, 1, hww_front, hwws_160, hwqrk_LBumpK28)->FF1; }, 2938.4,
         0.05},
        {"QRT wind on one column moves the rear point", [&] { return rearShift(1); }, -938.6, 0.05},
        {"on two columns", [&] { return rearShift(2); }, -2060.4, 0.05},
        {"on three columns", [&] { return rearShift(3); }, -3373.2, 0.05},
        {"K12 on one point, 8 K12, front wind 160 km/h", [&] { return k12(hww_front, hwws_160)->FFrp1; }, 4360.3, 0.05},
        {"U, 12 U4805 + 2 U2815, bumper only: the cluster's weight", [&] { return u(hwlu_BumperOnlyTen); }, 7390, 1e-9},
        {"U with half Tolving and lever hoist", [&] { return u(hwlu_Tolving05LeveCom); }, 8223, 1e-9},
        {"R12 rigid bumper, 8 R1210: each side with the bumper's own weight",
         [&] {
             auto k = r12(hw12c_FixedRigid, hww_None);
             return k->Frp1 + k->Frp2;
         },
         1434.5, 1e-9},
        {"R12 cable bumper, 8 R1210",
         [&] {
             auto k = r12(hw12c_FixedCable, hww_None);
             return k->Frp1 + k->Frp2;
         },
         1443.25, 1e-9},
        {"R12 cable bumper, front wind 160 km/h: the wind on each rear cable",
         [&] {
             auto k = r12(hw12c_FixedCable, hww_front);
             return k->Frp1 - 5 * k->Mcluster_rp1;
         },
         -8768.8, 0.05},
        {"E one motor, front extension, 1 m bridle, 9 E10 at 2 deg: the front leg", [&] { return eBridle(true); },
         2960.1, 0.05},
        {"and the rear leg", [&] { return eBridle(false); }, 3810.7, 0.05},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.value(), c.expected, c.tolerance) << c.name;
}
