// Prototypes of single products: the loudspeaker cabinet (simulated
// directivity, directivity device, levels, dimensions in the current unit,
// coverage choices, data sets, setups, copies), the rigging accessories
// (angle steps of frames and links, connections, bumpers) and the cardioid
// subwoofer arrangement.
#include "Platform/ChoiceItems.h"
#include "PrototypeImage.h"

#include "KP_BallonData.h"
#include "KP_CaseData.h"
#include "KP_DirData.h"
#include "KP_NFBData.h"
#include "KP_Setups.h"

#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<TKPProtoSpeaker> Speaker(TKPSpeakerTypes t = kpd_LynArraySpeaker)
{
    return std::make_unique<TKPProtoSpeaker>(t, "L12", "Lyn 12", "L12", slst_Orva1);
}

/// A point at the angle (degrees) off the axis +x, in the x-y plane, 10 m away.
T3Vector PointAt(double aDegrees)
{
    const double a = aDegrees * WConst::Pi / 180;
    return {10 * std::cos(a), 10 * std::sin(a), 0};
}

const T3Vector Origin{0, 0, 0};
const T3Vector AxisX{1, 0, 0};

std::unique_ptr<TKPProtoLynRig> Rig(const TZahlVector& angles)
{
    auto r = std::make_unique<TKPProtoLynRig>("R1", "Frame 1");
    r->SetNumAngles(static_cast<int32_t>(angles.size()));
    r->Assign_Angles(angles);
    return r;
}

} // namespace

// ================================================================ simulated directivity

TEST(KP_Prototype_Items, SimulatedDirectivityFallsBehindWithFrequency)
{
    auto s = Speaker();
    EXPECT_DOUBLE_EQ(s->Simulate_Directivity(Origin, PointAt(0), AxisX, 1000, false), 1.0);
    // Without a rear level: 0 dB rear level and 150 Hz corner.
    EXPECT_NEAR(s->Simulate_Directivity(Origin, PointAt(180), AxisX, 150, false), 0.5, 1e-12);
    EXPECT_NEAR(s->Simulate_Directivity(Origin, PointAt(180), AxisX, 1500, false), 1.0 / 101, 1e-12);
    // Cardioid: -30 dB at low frequency.
    EXPECT_NEAR(s->Simulate_Directivity(Origin, PointAt(180), AxisX, 1e-6, true), std::pow(10.0, -1.5), 1e-6);
    // Sideways: (1 + r) / 2.
    EXPECT_NEAR(s->Simulate_Directivity(Origin, PointAt(90), AxisX, 150, false), 0.75, 1e-12);

    s->FRadiation.SimulDirRearLevel = {-6, 300};
    EXPECT_NEAR(s->Simulate_Directivity(Origin, PointAt(180), AxisX, 300, false), std::pow(10.0, -0.3) / 2, 1e-12);
}

TEST(KP_Prototype_Items, SimpleDirectivityIsMinusSixAtHalfTheCoverage)
{
    auto s = Speaker();
    s->FRadiation.Dispersion.Phi = 90;
    s->FRadiation.Dispersion.Theta = 40;
    EXPECT_NEAR(s->Simulate_SimpleDir(Origin, PointAt(20), AxisX), std::pow(10.0, -6.0 / 20), 1e-12);
    EXPECT_NEAR(s->Simulate_SimpleDir(Origin, PointAt(0), AxisX), 1.0, 1e-12);
    EXPECT_NEAR(s->Simulate_SimpleDir(Origin, PointAt(180), AxisX), 0.0, 1e-12);

    // Both angles 0: a coverage of 180, about a cardioid (n near 1).
    s->FRadiation.Dispersion.Phi = 0;
    s->FRadiation.Dispersion.Theta = 0;
    EXPECT_NEAR(s->Simulate_SimpleDir(Origin, PointAt(90), AxisX), std::pow(10.0, -6.0 / 20), 1e-12);
    // One angle given: that one.
    s->FRadiation.Dispersion.Phi = 60;
    EXPECT_NEAR(s->Simulate_SimpleDir(Origin, PointAt(30), AxisX), std::pow(10.0, -6.0 / 20), 1e-12);
    // A coverage of 360 radiates alike in every direction.
    s->FRadiation.Dispersion.Phi = 360;
    EXPECT_NEAR(s->Simulate_SimpleDir(Origin, PointAt(150), AxisX), 1.0, 1e-12);
}

TEST(KP_Prototype_Items, RearOfAnInfiniteBaffle)
{
    auto s = Speaker();
    EXPECT_TRUE(s->IsRearInfiniteBaffle(true, Origin, PointAt(120), AxisX));
    EXPECT_FALSE(s->IsRearInfiniteBaffle(true, Origin, PointAt(60), AxisX));
    EXPECT_FALSE(s->IsRearInfiniteBaffle(false, Origin, PointAt(120), AxisX));
}

// ================================================================ directivity device and levels

TEST(KP_Prototype_Items, DirectivityDeviceByBand)
{
    auto s = Speaker();
    s->FRadiation.XPR = 120;
    s->FRadiation.XPR_f0 = 2000;
    s->FRadiation.Dispersion.Phi = 80;
    ASSERT_TRUE(s->Has_XPR());
    for (TKPFrequTypes ft : {kpf_32, kpf_63, kpf_125, kpf_250, kpf_500, kpf_1k}) {
        EXPECT_DOUBLE_EQ(s->Get_XPR_Ampl(1, ft), 1.0) << ft;
        EXPECT_DOUBLE_EQ(s->Get_XPR_Ampl(0, ft), 1.0) << ft;
    }
    for (TKPFrequTypes ft : {kpf_2k, kpf_4k, kpf_8k, kpf_16k}) {
        EXPECT_NEAR(s->Get_XPR_Ampl(1, ft), std::sqrt(80.0 / 120), 1e-15) << ft;
        EXPECT_DOUBLE_EQ(s->Get_XPR_Ampl(0, ft), 1.0) << ft;
        // A column without a device angle does not blow up to infinity.
        EXPECT_DOUBLE_EQ(s->Get_XPR_Ampl(2, ft), 1.0) << ft;
    }
    EXPECT_EQ(s->Get_XPR(0), 80);
    EXPECT_EQ(s->Get_XPR(1), 120);
    EXPECT_EQ(s->Get_XPR(2), 0);
    EXPECT_EQ(s->Get_XPRAngle(1), 120);
    EXPECT_EQ(s->Get_XPRStr(0), "80  ");
    EXPECT_EQ(s->Get_XPRStr(1), "120");
    EXPECT_EQ(s->Get_XPRStr(2), "");

    // Only a line-array cabinet has a device.
    auto fixed = Speaker(kpd_SingleSpeaker);
    fixed->FRadiation = s->FRadiation;
    EXPECT_FALSE(fixed->Has_XPR());
    EXPECT_DOUBLE_EQ(fixed->Get_XPR_Ampl(1, kpf_8k), 1.0);
    EXPECT_EQ(fixed->Get_XPRAngle(1), 80);
    EXPECT_EQ(fixed->Get_XPRStr(1), " ");
}

TEST(KP_Prototype_Items, DirectivityDeviceAtAFrequency)
{
    auto s = Speaker();
    s->FRadiation.XPR = 120;
    s->FRadiation.XPR_f0 = 2500;
    s->FRadiation.Dispersion.Phi = 80;
    const double r = std::sqrt(80.0 / 120);
    EXPECT_DOUBLE_EQ(s->Get_XPR_Ampl(1, 20.0), 1.0);
    EXPECT_DOUBLE_EQ(s->Get_XPR_Ampl(1, 1000.0), 1.0);
    EXPECT_DOUBLE_EQ(s->Get_XPR_Ampl(1, 2000.0), 1.0);
    EXPECT_NEAR(s->Get_XPR_Ampl(1, std::sqrt(2000.0 * 4000.0)), (1 + r) / 2, 1e-12);
    EXPECT_NEAR(s->Get_XPR_Ampl(1, 4000.0), r, 1e-12);
    EXPECT_NEAR(s->Get_XPR_Ampl(1, 8000.0), r, 1e-12);
    EXPECT_NEAR(s->Get_XPR_Ampl(1, 20000.0), r, 1e-12);
}

TEST(KP_Prototype_Items, XPRTextListNeedsTwoLines)
{
    auto s = Speaker();
    QStringList one{"x"};
    EXPECT_THROW(s->Get_XPRStrs(nullptr), EKTSystem);
    EXPECT_THROW(s->Get_XPRStrs(&one), EKTSystem);
    EXPECT_EQ(one, QStringList{"x"});
    QStringList two{"a", "b", "c"};
    s->FRadiation.Dispersion.Phi = 90;
    s->Get_XPRStrs(&two);
    EXPECT_EQ(two, (QStringList{"90  ", " ", "c"}));
}

TEST(KP_Prototype_Items, LevelsOverLogFrequency)
{
    auto s = Speaker();
    s->FAdjustments.Levels_Eq[2] = {-47, -23, 0, 0, 0, 0, 0, 0, 0, 3};
    EXPECT_EQ(s->Get_Speaker_Levels_Eq(2, 20.0), -47);
    EXPECT_NEAR(s->Get_Speaker_Levels_Eq(2, std::sqrt(31.5 * 63)), -35, 1e-9);
    EXPECT_EQ(s->Get_Speaker_Levels_Eq(2, 1000.0), 0);
    EXPECT_EQ(s->Get_Speaker_Levels_Eq(2, 20000.0), 3);
    EXPECT_EQ(s->Get_Speaker_Levels_Eq(2, kpf_63), -23);
    EXPECT_THROW(s->Get_Speaker_Levels_Eq(4, 100.0), ERangeError);
    EXPECT_THROW(s->Get_Speaker_Levels_Eq(-1, kpf_63), ERangeError);

    s->FPerformance.SPL_OnAxis_1m = 120;
    EXPECT_NEAR(s->Get_Speaker_MaxAmplOnAxis1m(), 20.0, 1e-12);
}

TEST(KP_Prototype_Items, LimitsWithoutRangesFallBack)
{
    auto s = Speaker();
    EXPECT_EQ(s->Get_MaxAngle_Vert(), MakeRange(-90, 90));
    const TElectronicSettingsRec e = s->Get_ElecSettings();
    EXPECT_EQ(e.Attenuation, MakeRange(-200, 200));
    EXPECT_EQ(e.DelayTime, MakeRange(0, 180));
    EXPECT_EQ(s->FRadiation.SamplingFactor, 1.0);
    EXPECT_EQ(s->FImageListIndex, -1);
    EXPECT_EQ(s->Get_DefaultCoverageAngleIndex(), 0);
    s->Set_DefaultCoverageAngleIndex(3);
    EXPECT_EQ(s->Get_DefaultCoverageAngleIndex(), 3);
}

// ================================================================ dimensions

TEST(KP_Prototype_Items, DimensionsInTheCurrentUnit)
{
    auto s = Speaker();
    s->FCabinet.Dim = {0.6096, 0.3048, 0.9144};
    s->FCabinet.Angles = {5, 2, 7, 1};
    s->FRadiation.Aperture = {0.3048, 0.6096};
    s->FRadiation.SphereOrigin = {0.3048, 0, -0.6096};
    s->FRadiation.SphereHornPos = {0.6096, 30, 45};
    s->FRadiation.Clearance = {0.3048, 0, 0, 0.6096};
    s->FRadiation.RadPosOffset = {0.3048, -0.3048};
    EXPECT_DOUBLE_EQ(s->Get_Width(), 0.6096);
    EXPECT_DOUBLE_EQ(s->Get_ReverseMountingDistance(false), 0.9144); // the stored depth
    EXPECT_EQ(s->GetCabinetAngleHoriz(), 12);
    EXPECT_TRUE(s->Has_RadPointOffset());
    {
        const TGlobalGuard feet(UnitType, kpu_Feet);
        EXPECT_NEAR(s->Get_Width(), 2, 1e-12);
        EXPECT_NEAR(s->Get_Height(), 1, 1e-12);
        EXPECT_NEAR(s->Get_Depth(), 3, 1e-12);
        EXPECT_DOUBLE_EQ(s->GetCabinetDim(true).D, 0.9144);
        EXPECT_NEAR(s->GetAperture().H, 2, 1e-12);
        EXPECT_NEAR(s->GetSphereOrigin().z, -2, 1e-12);
        const T3Vector horn = s->GetSphereHornPos();
        EXPECT_NEAR(horn.r, 2, 1e-12);
        EXPECT_EQ(horn.theta, 30);
        EXPECT_EQ(horn.phi, 45);
        EXPECT_NEAR(s->GetApertureClearance().x3, 2, 1e-12);
        EXPECT_NEAR(s->Get_RadPointOffset().z, -1, 1e-12);
        EXPECT_EQ(s->Get_RadPointOffset().x, 0);
        EXPECT_NEAR(s->Get_ReverseMountingDistance(false), 3, 1e-12);
    }
    // Face data give the dimensions; the reverse mounting keeps the stored depth.
    TKPCaseFaceData faces("case.xfc", 2);
    faces.FCabinetDim = {0.5, 0.4, 0.3};
    faces.FOffsetX = 0.05;
    s->FCaseFaceData = &faces;
    EXPECT_DOUBLE_EQ(s->Get_Depth(), 0.3);
    EXPECT_DOUBLE_EQ(s->GetCabinetOffsetX(true), 0.05);
    EXPECT_DOUBLE_EQ(s->Get_ReverseMountingDistance(true), 0.9144);
    EXPECT_EQ(s->Get_Culling(), 2);
    EXPECT_TRUE(s->HasCaseData());
    s->FCabinet.ReverseMountingDistance = 0.7;
    EXPECT_DOUBLE_EQ(s->Get_ReverseMountingDistance(true), 0.7);
}

TEST(KP_Prototype_Items, MonitorPositions)
{
    auto s = Speaker(kpd_SingleSpeaker);
    TKPMonitorPosRec p;
    EXPECT_FALSE(s->GetMonitorPositions(kdb_Far, p));
    s->FRadiation.MonitorPos.IsMonitor = true;
    s->FRadiation.MonitorPos.AxialRot_Near = 15;
    EXPECT_TRUE(s->IsMonitor());
    EXPECT_TRUE(s->GetMonitorPositions(kdb_Near, p));
    EXPECT_EQ(p.AxialRot_Near, 15);
    EXPECT_FALSE(s->GetMonitorPositions(kdb_Far, p));
    EXPECT_FALSE(s->GetMonitorPositions(kdb_None, p));
}

// ================================================================ kind predicates

TEST(KP_Prototype_Items, KindPredicates)
{
    auto fixedSub = Speaker(kpd_SingleSpeaker);
    fixedSub->FSingleSpeakerType = csp_Sub;
    EXPECT_TRUE(fixedSub->IsSub());
    EXPECT_FALSE(fixedSub->HasSampledDirectivity());
    auto wedge = Speaker(kpd_SingleSpeaker);
    wedge->FSingleSpeakerType = csp_Wedge;
    EXPECT_TRUE(wedge->HasSampledDirectivity());

    auto bass = Speaker();
    bass->FLynArraySpeakerType = kpa_Bass;
    EXPECT_TRUE(bass->IsSub());
    EXPECT_TRUE(bass->IsLynSpeakerBassOrSub());
    EXPECT_FALSE(bass->IsLynSpeakerSub());
    EXPECT_FALSE(bass->UseSubDialog());
    bass->FLynArraySpeakerType = kpa_Sub;
    EXPECT_TRUE(bass->UseSubDialog());
    EXPECT_FALSE(bass->HasSampledDirectivity());
    bass->FSubDialogType = sdt_Main;
    EXPECT_FALSE(bass->UseSubDialog());

    auto main = Speaker();
    EXPECT_FALSE(main->IsSub());
    EXPECT_TRUE(main->HasSampledDirectivity());
    main->FSubDialogType = sdt_Sub;
    EXPECT_TRUE(main->UseSubDialog());

    auto kd = Speaker(kpd_KdArraySpeaker);
    kd->FKdArraySpeakerType = kda_Bass;
    EXPECT_TRUE(kd->IsSub());

    EXPECT_FALSE(main->Has_IndividualCardio());
    EXPECT_EQ(main->Get_IndividualCardioStr(inc_BA), " ");
    TElectronicSettingsRec e = main->Get_ElecSettings();
    e.CardioDistance.SBSR = 0.8;
    main->Set_ElecSettings(e);
    main->FRadiation.IndividualCardioSet.Include(inc_BA);
    EXPECT_TRUE(main->Has_IndividualCardio());
    EXPECT_EQ(main->Get_IndividualCardioStr(inc_FR), "FR  ");
    EXPECT_EQ(main->Get_IndividualCardioStr(inc_BA), "BA");
    EXPECT_EQ(main->Get_IndividualCardio_Distance(inc_BA, 3), 0.8);
    EXPECT_EQ(main->Get_IndividualCardio_Distance(inc_FR, 3), 0);

    main->FRadiation.CoverageHorizArr[0] = {45, 0};
    EXPECT_FALSE(main->Has_CoverageHorizArr());
    main->FRadiation.CoverageHorizArr[0] = {45, 30};
    EXPECT_TRUE(main->Has_CoverageHorizArr());
}

// ================================================================ coverage choices

TEST(KP_Prototype_Items, CoverageChoices)
{
    auto s = Speaker(kpd_SingleSpeaker);
    const TKPCoverageAngleRec none = s->Get_CoverageAngle(0);
    EXPECT_EQ(none, (TKPCoverageAngleRec{180, 180, 180, 180, -1}));
    EXPECT_EQ(s->Get_NumCoverageHorns(), 0);
    EXPECT_EQ(s->CoverageAngleIndex_Search({90, 90, 40, 40, 0}), 0);

    TKPCoveragesRec c;
    c.Angles = {{90, 90, 40, 40, 0}, {60, 60, 40, 40, 1}, {60, 60, 40, 40, 2}, {40, 40, 90, 90, 3},
                {60, 120, 30, 30, 4}};
    c.Param.DefaultIndex = 2;
    c.Param.Angle = 12;
    s->Assign_Coverages(c);
    c.Angles.clear(); // the speaker keeps its own table
    EXPECT_EQ(s->Get_CoverageAngle(1).H1, 60);
    EXPECT_EQ(s->Get_CoverageAngle(9), s->Get_CoverageAngle(0));
    EXPECT_EQ(s->Get_CoverageParam(3).TransferAngles.Index, 3);
    EXPECT_EQ(s->Get_CoverageParam(3).Angle, 12);
    EXPECT_EQ(s->Get_DefaultCoverageAngleIndex(), 2);
    // 90x40 ordered equals 40x90: entries 1, 2 and 4 differ from the first.
    EXPECT_EQ(s->Get_NumCoverageHorns(), 4);

    EXPECT_EQ(s->CoverageAngleIndex_Find({60, 60, 40, 40, 0}), 1);
    EXPECT_EQ(s->CoverageAngleIndex_Find({10, 10, 10, 10, 0}), 0);
    // 75x40 lies as near to 90x40 as to 60x40: the earlier wins.
    EXPECT_EQ(s->CoverageAngleIndex_Search({75, 75, 40, 40, 0}), 0);
    EXPECT_EQ(s->CoverageAngleIndex_Search({62, 62, 40, 40, 0}), 1);
    EXPECT_EQ(s->CoverageAngleIndex_Search({40, 40, 90, 90, 0}), 3);

    TChoiceItems items;
    items.AddObject("90X40", 99);
    EXPECT_TRUE(s->Get_CoverageAngleStrs(items));
    ASSERT_EQ(items.Count(), 4);
    EXPECT_EQ(items.Object(0), 99); // already held, ignoring case
    EXPECT_EQ(items.Text(1), "60x40");
    EXPECT_EQ(items.Object(1), 1);
    EXPECT_EQ(items.Text(2), "40x90");
    EXPECT_EQ(items.Text(3), "60-120x30");
    EXPECT_EQ(items.Object(3), 4);
}

TEST(KP_Prototype_Items, CoverageChoicesOfTheCombinationSeries)
{
    auto s = Speaker(kpd_SingleSpeaker);
    TKPCoveragesRec c;
    c.Angles = {{60, 120, 20, 20, 0}, {60, 120, 40, 40, 1}, {120, 60, 10, 30, 2}};
    s->Assign_Coverages(c);
    TChoiceItems h, v;
    s->Get_CoverageAngleStrsVP(hv_Horiz, h);
    s->Get_CoverageAngleStrsVP(hv_Vert, v);
    ASSERT_EQ(h.Count(), 2);
    EXPECT_EQ(h.Text(0), "60 to 120");
    EXPECT_EQ(h.Text(1), "120 to 60");
    ASSERT_EQ(v.Count(), 3);
    EXPECT_EQ(v.Text(0), "-20 to 0");
    EXPECT_EQ(v.Object(0), 1);
    EXPECT_EQ(v.Text(1), "-20 to +20");
    EXPECT_EQ(v.Text(2), "10 to 30");
    int32_t vert = -1, horiz = -1;
    VPCoverageIndices(c.Angles[0], vert, horiz);
    EXPECT_EQ(h.Object(0), horiz);

    TKPVPCovVertSet vs{vpcv_Narrow};
    TKPVPCovHorizSet hs;
    s->VP_K210_CovTypeSets(vs, hs);
    TKPVPCovVertSet ev;
    TKPVPCovHorizSet eh;
    for (const auto& a : c.Angles) VPCoverageTypeSet(a, ev, eh);
    EXPECT_EQ(vs, ev);
    EXPECT_EQ(hs, eh);
}

TEST(KP_Prototype_Items, HorizontalCoverageTexts)
{
    auto s = Speaker();
    s->FRadiation.CoverageHorizArr[0] = {45, 45};
    s->FRadiation.CoverageHorizArr[1] = {30, 60};
    s->FRadiation.CoverageHorizArr[2] = {50, 50};
    EXPECT_EQ(s->Get_CoverageHorizStr(0), QString::fromUtf8("90\u00B0"));
    EXPECT_EQ(s->Get_CoverageHorizStr(1), QString::fromUtf8("30\u00B0/60\u00B0"));
    EXPECT_EQ(s->Get_CoverageHorizStr(3), "");
    EXPECT_THROW(s->Get_CoverageHorizStr(10), ERangeError);
    EXPECT_THROW(s->Get_CoverageHoriz(-1), ERangeError);
    QStringList l{"old"};
    s->Get_CoverageHorizStrs(&l);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.last(), "");
    EXPECT_THROW(s->Get_CoverageHorizStrs(nullptr), EKTSystem);
    for (auto& e : s->FRadiation.CoverageHorizArr) e = {10, 10};
    s->Get_CoverageHorizStrs(&l);
    EXPECT_EQ(l.size(), 10);
}

// ================================================================ data sets and setups

TEST(KP_Prototype_Items, DataSetOfACoverageChoice)
{
    auto s = Speaker();
    TKPBallonData b1("b1.xhn"), b2("b2.xhn"), b3("b3.xhn");
    s->Add_BallonData(&b1);
    s->Add_BallonData(&b2);
    s->Add_BallonData(&b3);
    TKPBallonData* b = nullptr;
    TKPDirData* d = reinterpret_cast<TKPDirData*>(1);
    s->Get_DirBase(5, b, d);
    EXPECT_EQ(b, &b1);
    EXPECT_EQ(d, nullptr);
    s->Get_DirBase(2, b, d);
    EXPECT_EQ(b, &b3);
    EXPECT_EQ(s->Get_NFB(0), nullptr);
    EXPECT_EQ(s->Get_NumBallonData(), 3);
    EXPECT_FALSE(s->Has_RadSide());

    TKPDataScaleObj left;
    left.P.RadSideType = brs_Left;
    TKPDirData dir("d.txt", &left);
    s->Add_DirData(&dir);
    s->Get_DirBase(0, d);
    EXPECT_EQ(d, &dir);
    EXPECT_TRUE(s->Has_RadSide());

    TKPNFBData nfb("n.nfb", nullptr);
    s->Add_NFBData(&nfb);
    EXPECT_EQ(s->Get_NFB(7), nfb.FNFB.get());
}

TEST(KP_Prototype_Items, Setups)
{
    auto s = Speaker();
    EXPECT_EQ(s->Get_Setup(QStringLiteral("Main_1")), nullptr);
    EXPECT_EQ(s->Get_DefaultSetupIDStr(), "");
    TKPSetup a, b;
    a.FSetupIdentifierStr = "Main_1";
    b.FSetupIdentifierStr = "Main_2";
    b.FIsDefault = true;
    s->FSetups.Add(&a);
    s->FSetups.Add(&b);
    EXPECT_EQ(s->Get_Setup(QStringLiteral("Main_1")), &a);
    EXPECT_EQ(s->Get_Setup(QStringLiteral("Nothing")), &b); // the default, not nil
    EXPECT_EQ(s->Get_Setup(QString()), nullptr);
    EXPECT_EQ(s->Get_Setup(1), &b);
    EXPECT_THROW(s->Get_Setup(2), EListError);
    EXPECT_EQ(s->Get_DefaultSetupIDStr(), "Main_2");
}

// ================================================================ copies

namespace {

/// A speaker with every field set to a value other than its default.
void FillSpeaker(TKPProtoSpeaker& s, TKPDocument& doc, TKPSeries& series, TKPSetup& setup, TKPDirData& dir,
                 TKPBallonData& ballon, TKPNFBData& nfb, TKPCaseEdgeData& edges, TKPCaseFaceData& faces)
{
    ProtoImage::FillBase(s, &doc);
    s.FCabinet.Dim = {0.4, 0.3, 0.5};
    s.FCabinet.Angles = {1, 2, 3, 4};
    s.FCabinet.ReverseMountingDistance = 0.45;
    s.FCabinet.MountingAngle = -90;
    s.FSafety.MaxUnits = 16;
    s.FAdjustments.NumLevels_Eq = 2;
    for (size_t i = 0; i < 4; ++i)
        for (size_t b = 0; b < 10; ++b) s.FAdjustments.Levels_Eq[i][b] = double(i) - double(b) - 0.5;
    s.FPerformance.SPL_OnAxis_1m = 138;
    TKPRadiationRec& r = s.FRadiation;
    r.Aperture = {0.3, 0.2};
    r.Clearance = {0.01, 0.02, 0.03, 0.04};
    r.Dispersion = {10, 90, 1};
    r.SphereOrigin = {-0.1, 0.2, 0.3};
    r.SphereHornPos = {0.5, 10, 20};
    r.RadPosOffset = {0.01, -0.02};
    r.XPR = 110;
    r.XPR_f0 = 2200;
    for (int i = 0; i < 10; ++i) r.CoverageHorizArr[size_t(i)] = {i + 1, 2 * i + 1};
    r.CoverageHorizDefault = 3;
    r.SamplingFactor = 2.5;
    r.AsymHornSet = {ash_NarrowTop, ash_NarrowLeft};
    r.AsymHornDefault = ash_NarrowTop;
    r.Coverages.Angles = {{90, 90, 40, 40, 0}, {60, 120, 30, 30, 1}};
    r.Coverages.Param.DrawType = cov_Cone;
    r.Coverages.Param.HasSlit = true;
    r.Coverages.Param.HasFlange = true;
    r.Coverages.Param.Angle = 7;
    r.Coverages.Param.DefaultIndex = 1;
    r.Coverages.Param.TransferAngles = {1, 2, 3, 4, 5};
    r.Coverages.Param.TransferRigAngle = 3.5;
    r.RadiationSet = {kprad_Cardio};
    r.ArrayRadSet = {art_Broad};
    r.IndividualCardioSet = {inc_BA};
    r.SimulDirRearLevel = {-12, 200};
    r.KdRadTypes = {kdr_KD84N};
    r.IsInfiniteBaffle = true;
    r.MonitorPos = {true, 1, 2, 3, 4, 5, 6};
    s.Add_DirData(&dir);
    s.Add_BallonData(&ballon);
    s.Add_NFBData(&nfb);
    s.FCaseEdgeData = &edges;
    s.FCaseFaceData = &faces;
    s.FSeries = &series;
    s.FSetups.Add(&setup);
    s.FImageListIndex = 7;
    s.FIsBeginOfSeries = true;
    s.FSingleSpeakerType = csp_Coax;
    s.FLynArraySpeakerType = kpa_Down;
    s.FKdArraySpeakerType = kda_Sub;
    s.FSpeakerTypeParam = 16;
    s.FSubDialogType = sdt_Main;
    s.FAxialRotationType = axr_Continuous;
    s.FHideFromSpeakerList = true;
    s.FNotSingleSpeaker = true;
}

} // namespace

TEST(KP_Prototype_Items, SpeakerCopyKeepsEveryField)
{
    TKPDocument doc;
    TKPSeries series("Lyn");
    TKPSetup setup;
    TKPDirData dir("d.txt", nullptr);
    TKPBallonData ballon("b.xhn");
    TKPNFBData nfb("n.nfb", nullptr);
    TKPCaseEdgeData edges("e.xed");
    TKPCaseFaceData faces("f.xfc", 1);
    TKPProtoSpeaker s(kpd_WxmArraySpeaker, "W16", "Wxm 16", "W16s", slst_Tesmar2);
    FillSpeaker(s, doc, series, setup, dir, ballon, nfb, edges, faces);

    const TKPProtoSpeaker fresh(kpd_SingleSpeaker, "X", "Y", "Z", slst_Orva1);
    EXPECT_EQ(ProtoImage::SameLines(ProtoImage::Of(fresh), ProtoImage::Of(s)), QStringList{});

    const std::unique_ptr<TKPPrototype> copy = s.MakeCopy();
    const auto* c = dynamic_cast<const TKPProtoSpeaker*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ProtoImage::Of(*c), ProtoImage::Of(s));
    EXPECT_NE(c->Get_ID(), s.Get_ID());
    // The copy owns its coverage table.
    EXPECT_NE(c->FRadiation.Coverages.Angles.data(), s.FRadiation.Coverages.Angles.data());
}

TEST(KP_Prototype_Items, SpeakerInheritanceKeepsTheRowsOwnIdentity)
{
    TKPDocument doc;
    TKPSeries series("Lyn");
    TKPSetup setup;
    TKPDirData dir("d.txt", nullptr);
    TKPBallonData ballon("b.xhn");
    TKPNFBData nfb("n.nfb", nullptr);
    TKPCaseEdgeData edges("e.xed");
    TKPCaseFaceData faces("f.xfc", 1);
    TKPProtoSpeaker base(kpd_WxmArraySpeaker, "W16", "Wxm 16", "W16s", slst_Tesmar2);
    FillSpeaker(base, doc, series, setup, dir, ballon, nfb, edges, faces);

    TKPProtoSpeaker row(kpd_WxmArraySpeaker, "W24", "Wxm 24", "W24s", slst_Orva2);
    row.FSpeakerTypeParam = 24;
    row.Assign_Prototypes(base, true);
    EXPECT_EQ(row.Get_IDStr(), "W24");
    EXPECT_EQ(row.Get_NameStr(), "Wxm 24");
    EXPECT_EQ(row.Get_SpeakerListShowType(), slst_Orva2);
    EXPECT_EQ(row.Get_Display().Lp_Range, MakeRange(70, 130));
    EXPECT_EQ(row.FSpeakerTypeParam, 24);
    EXPECT_EQ(row.FImageListIndex, -1);
    EXPECT_EQ(row.FSeries, nullptr);
    EXPECT_EQ(row.FShortNameStr, "W24s");
    EXPECT_EQ(row.Get_Document(), &doc);
    EXPECT_EQ(row.FLynArraySpeakerType, kpa_Down);
    EXPECT_EQ(row.FCabinet.MountingAngle, -90);
    EXPECT_EQ(row.FBallonData.size(), 1u);
    EXPECT_EQ(row.Get_Setup(0), &setup);
}

// ================================================================ rigs

TEST(KP_Prototype_Items, RigConnections)
{
    TKPProtoLynRig r("R1", "Frame 1");
    EXPECT_EQ(r.Get_SpeakerListShowType(), slst_Orva1);
    r.SetConnectionIDs({3});
    EXPECT_EQ(r.FConnectionID1, 3);
    EXPECT_EQ(r.FConnectionID2, 3);
    r.SetConnectionIDs({1, 4});
    EXPECT_EQ(r.FConnectionID1, 1);
    EXPECT_EQ(r.FConnectionID2, 4);
    const QString countMsg =
        "Rig connections to speaker items should be entered as one or two comma separated values (Frame 1)";
    for (const TIntegerVector& ids : {TIntegerVector{1, 2, 3}, TIntegerVector{}}) {
        try {
            r.SetConnectionIDs(ids);
            ADD_FAILURE() << ids.size();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), countMsg);
        }
    }
    try {
        r.SetConnectionIDs({-1, 2});
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Rig connections to speaker items missing or incorrect (Frame 1)");
    }
    QStringList dbg;
    r.SetConnectionIDs({2, 5});
    r.Debug_Output_Prototypes(dbg);
    EXPECT_EQ(dbg.last(), "Connection: 2-5");
}

TEST(KP_Prototype_Items, RigAngleTables)
{
    auto r = Rig({1, 2});
    r->Assign_AngleMode({4, 5});
    r->SetNumAngles(6);
    EXPECT_EQ(r->FAngles, (TZahlVector{1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(r->FAngleModes, TIntegerVector(6, -1));
    EXPECT_THROW(r->Assign_Angles({1, 2, 3}), ERangeError);
    EXPECT_THROW(r->Assign_AngleMode({1}), ERangeError);
    EXPECT_EQ(r->Get_Angle(-5), 1);
    EXPECT_EQ(r->Get_Angle(50), 0);
    EXPECT_EQ(r->Get_AngleMode(3), -1);

    r->Assign_PointOfRotArr({1, 2, 3, 4, 5});
    ASSERT_EQ(r->FPointOfRot.size(), 2u);
    EXPECT_EQ(r->Get_PointOfRot(1), T2Vector(3, 4));
    EXPECT_EQ(r->Get_PointOfRot(2), T2Vector());
    EXPECT_FALSE(r->Get_IsAxiallySwapped(0));
    r->Assign_IsAxiallySwapped({0, 1, -1});
    EXPECT_FALSE(r->Get_IsAxiallySwapped(0));
    EXPECT_TRUE(r->Get_IsAxiallySwapped(1));
    EXPECT_FALSE(r->Get_IsAxiallySwapped(2));
    EXPECT_FALSE(r->Get_IsAxiallySwapped(-1));

    TKPProtoLynRig none("R0", "None");
    EXPECT_THROW(none.Get_Angle(0), ERangeError);
    EXPECT_THROW(none.Get_AngleRange(), ERangeError);
    EXPECT_EQ(none.AngleToNextIndex(3), 0);
    EXPECT_EQ(none.Get_AngleLabel(0), "");
    EXPECT_EQ(none.Get_PointOfRot(0), T2Vector());

    auto desc = Rig({12, 9, 6});
    EXPECT_EQ(desc->Get_AngleRange(), MakeRange(6, 12));
}

TEST(KP_Prototype_Items, RigLabels)
{
    auto r = Rig({0, 1, 2, 3, 4, 5, 6, 7, 8});
    for (int i = 0; i < 9; ++i) r->FAngleLabels.append(QString::number(i) + "deg");
    EXPECT_EQ(r->Get_AngleLabel(20), "8deg");
    EXPECT_EQ(r->Get_AngleLabel(2), "2deg");
    r->FAngleCodes = {"N", "O", "P", "Q", "R", "S", "T", "U", "V"};
    EXPECT_EQ(r->Get_AngleLabel(2), "P  2deg");

    auto rev = Rig({12, 9, 6});
    rev->FAngleLabels = {"12", "9", "6"};
    rev->FIsReverseOrder = true;
    QStringList l{"first"};
    rev->Get_Angles_Dialog(l);
    EXPECT_EQ(l, (QStringList{"first", "6", "9", "12"}));
}

TEST(KP_Prototype_Items, AngleToNextIndexInEitherOrder)
{
    auto up = Rig({0, 15, 25, 35});
    const double angles[] = {-3, 15, 20, 40};
    const int32_t expected[] = {0, 1, 1, 3};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(up->AngleToNextIndex(angles[i]), expected[i]) << angles[i];
    EXPECT_EQ(up->AngleToNextIndex(35), 3);
    EXPECT_EQ(up->AngleToNextIndex(0), 0);
    EXPECT_EQ(up->AngleToNextIndex(34.9), 2);

    // A reversed rig lists the same steps from the top value down: each angle
    // falls into the same step, found at its mirrored place in the table.
    auto down = Rig({35, 25, 15, 0});
    down->FIsReverseOrder = true;
    for (size_t i = 0; i < 4; ++i) {
        const int32_t k = down->AngleToNextIndex(angles[i]);
        EXPECT_EQ(k, 3 - expected[i]) << angles[i];
        EXPECT_EQ(down->Get_Angle(k), up->Get_Angle(expected[i])) << angles[i];
    }
    EXPECT_EQ(down->AngleToNextIndex(35), 0);
    EXPECT_EQ(down->AngleToNextIndex(34.9), 1);
    EXPECT_EQ(down->AngleToNextIndex(0), 3);
}

TEST(KP_Prototype_Items, RigCopyKeepsEveryField)
{
    TKPDocument doc;
    TKPProtoLynRig r("R9", "Link 9");
    ProtoImage::FillBase(r, &doc);
    r.FMass = 4.5;
    r.FRigType = hwr_Inter;
    r.SetNumAngles(3);
    r.Assign_Angles({-2, 0, 2});
    r.Assign_AngleMode({1, 2, 3});
    r.FAngleLabels = {"-2", "0", "2"};
    r.FAngleCodes = {"A", "B", "C"};
    r.FOffset = 0.12;
    r.Assign_PointOfRotArr({0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    r.Assign_IsAxiallySwapped({1, 0, 1});
    r.FIsReverseOrder = true;
    r.SetConnectionIDs({2, 6});

    const TKPProtoLynRig fresh("X", "Y");
    EXPECT_EQ(ProtoImage::SameLines(ProtoImage::Of(fresh), ProtoImage::Of(r)), (QStringList{"Kind=1", "ListShow=0"}));
    const std::unique_ptr<TKPPrototype> copy = r.MakeCopy();
    const auto* c = dynamic_cast<const TKPProtoLynRig*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ProtoImage::Of(*c), ProtoImage::Of(r));
    EXPECT_TRUE(c->Get_IsAxiallySwapped(2));
}

// ================================================================ bumpers and cardioid subs

TEST(KP_Prototype_Items, Bumper)
{
    TKPDocument doc;
    TKPProtoLynBumper b("B1", "Bumper 1");
    ProtoImage::FillBase(b, &doc);
    b.FMass = 30;
    b.FBumperType = hwb_TopQRT;
    b.FDim = {0.9144, 0.1, 0.6096};
    b.FSeparation_Side = 0.3;
    b.FSeparation_Rear = 0.4;
    EXPECT_DOUBLE_EQ(b.Get_Width(), 0.9144);
    {
        const TGlobalGuard feet(UnitType, kpu_Feet);
        EXPECT_NEAR(b.Get_Width(), 3, 1e-12);
        EXPECT_NEAR(b.Get_Depth(), 2, 1e-12);
        EXPECT_EQ(b.Get_Height(), 0);
    }
    const TKPProtoLynBumper fresh("X", "Y");
    EXPECT_EQ(ProtoImage::SameLines(ProtoImage::Of(fresh), ProtoImage::Of(b)), (QStringList{"Kind=2", "ListShow=0"}));
    const std::unique_ptr<TKPPrototype> copy = b.MakeCopy();
    ASSERT_NE(dynamic_cast<const TKPProtoLynBumper*>(copy.get()), nullptr);
    EXPECT_EQ(ProtoImage::Of(*dynamic_cast<const TKPProtoLynBumper*>(copy.get())), ProtoImage::Of(b));

    // A plain accessory copies its mass; a rig copied onto a bumper only the common values.
    TKPProtoLynAccessoir acc(kpd_LynRig, "A", "Acc");
    acc.FMass = 2;
    const std::unique_ptr<TKPPrototype> accCopy = acc.MakeCopy();
    EXPECT_EQ(dynamic_cast<const TKPProtoLynAccessoir*>(accCopy.get())->FMass, 2);
    TKPProtoLynBumper other("B2", "Bumper 2");
    other.Assign_Prototypes(acc, true);
    EXPECT_EQ(other.FMass, 2);
    EXPECT_EQ(other.FBumperType, hwb_Top);
}

TEST(KP_Prototype_Items, CardioidSub)
{
    TKPDocument doc;
    auto sub = Speaker();
    TKPProtoCardioSub c("CS1", "Cardio 1", slst_Orva2);
    ProtoImage::FillBase(c, &doc);
    c.FProtoSpeaker = sub.get();
    c.FCardioSubSet = {cst_Cardio2_SBSL, cst_Cardio3};
    EXPECT_EQ(c.Get_ProtoType_Speaker("L12"), sub.get());
    EXPECT_EQ(c.Get_ProtoType_Speaker("l12"), nullptr);
    double ampl = 0, delay = 0;
    c.Get_CardioSubSettings(cst_Cardio3, ampl, delay);
    EXPECT_EQ(ampl, 0.7);
    EXPECT_EQ(delay, 3e-3);

    const TKPProtoCardioSub fresh("X", "Y", slst_Orva1);
    EXPECT_EQ(fresh.Get_ProtoType_Speaker("L12"), nullptr);
    EXPECT_EQ(ProtoImage::SameLines(ProtoImage::Of(fresh), ProtoImage::Of(c)), QStringList{"Kind=12"});
    const std::unique_ptr<TKPPrototype> copy = c.MakeCopy();
    ASSERT_NE(dynamic_cast<const TKPProtoCardioSub*>(copy.get()), nullptr);
    EXPECT_EQ(ProtoImage::Of(*dynamic_cast<const TKPProtoCardioSub*>(copy.get())), ProtoImage::Of(c));
}
