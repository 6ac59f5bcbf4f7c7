// The Kd array: defaults from the catalogue's product, the configuration's
// side effects, its blocks with the older versions, the equipment lines,
// tallies and report lines, and its pressure (main and sub terms,
// hidden receiver, weighting, units) with the all-band sum against it.

#include "KP_System_KdArray.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Setups.h"
#include "KP_System_PressureBands.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "SystemsTestUtils.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

TKPProtoKdArray* KdProduct() { return CatalogueProduct<TKPProtoKdArray>("KdArray_KD84"); }

/// A Kd array of configuration aConfig at 4 m (display units), set up.
std::unique_ptr<TKPSystemKdArray> PlacedKd(TKPKdArrayConfigTypes aConfig, double aVert = -5)
{
    // Defaults come first, so that aConfig is set on top of them and is what Setup works with.
    // Setup runs last because the tests read cabinets and radiation points from the drawn array,
    // which has to reflect the final configuration and position.
    auto k = std::make_unique<TKPSystemKdArray>(KdProduct());
    k->Build_Default(QStringLiteral("Kd"), nullptr, nullptr);
    k->Set_ConfigType(aConfig);
    TKPPosRec pos;
    // The conversion uses the display unit in force at the time of the call. An array placed under
    // kpu_Feet therefore stands at the same physical height, about 13.12 ft, which the units test
    // depends on.
    pos.P = VectorFromSI(T3Vector{0, 0, 4});
    pos.A.a = aVert;
    k->Set_Position(pos);
    k->Setup(false);
    return k;
}

// In metres, and passed on unconverted wherever the display unit is metres. From the array's
// position at 4 m height the distance is sqrt(16² + 2² + 2.8²), about 16.4 m.
const T3Vector KdListener{16, -2, 1.2};

} // namespace

TEST(KP_System_KdArray, DefaultsAndConfiguration)
{
    // The constructor alone must supply prototypes, setup IDs and mounting; these checks run
    // before Build_Default, which further down is asked for the configuration and radiation types.
    TKPSystemKdArray k(KdProduct());
    ASSERT_NE(k.Get_Prototype_KD84(), nullptr);
    ASSERT_NE(k.Get_Prototype_KdSub(), nullptr);
    EXPECT_EQ(k.Get_Prototype_KD84()->Get_IDStr(), QStringLiteral("KD84"));
    EXPECT_EQ(k.Get_Prototype_KD84L()->Get_IDStr(), QStringLiteral("KD84L"));
    EXPECT_EQ(k.Get_SetupIDStr(), k.Get_Prototype_KD84()->Get_DefaultSetupIDStr());
    EXPECT_EQ(k.Get_SubSetupIDStr(), k.Get_Prototype_KdSub()->Get_DefaultSetupIDStr());
    EXPECT_FALSE(k.Get_SubSetupIDStr().isEmpty());
    EXPECT_EQ(k.Get_MountingType(), kdm_Top);
    EXPECT_EQ(k.Get_BallonType(), kdb_Far);
    EXPECT_EQ(k.Get_SystemType(), kps_KdArray);
    EXPECT_FALSE(k.Get_HasCoverage());
    k.Build_Default(QStringLiteral("Kd"), nullptr, nullptr);
    EXPECT_EQ(k.Get_ConfigType(), kdc_KD84_KD84L);
    EXPECT_EQ(k.Get_RadType1(), kdr_KD84N);
    EXPECT_EQ(k.Get_RadType2(), kdr_KD84N);
    // Blanks around a setup ID are trimmed when it is set.
    k.Set_SetupIDStr(QStringLiteral("  KD_2 "));
    EXPECT_EQ(k.Get_SetupIDStr(), QStringLiteral("KD_2"));

    struct Case
    {
        TKPKdArrayConfigTypes Config;
        TKPKdArrayRadTypes Rad1, Rad2;
        TKPVertTypes Mounting;
        bool UpsideDown;
        int32_t Cabinets;
    };
    // Every row starts from KD84B twice, Center and upside down. KD84_2KD84L resets just the first
    // radiation type to KD84N, 2KD84_2KD84L just the second, and the sub configuration leaves both
    // but forces the mounting to Bottom and upright. A single KD84 changes nothing.
    const Case cases[] = {
        {kdc_KD84, kdr_KD84B, kdr_KD84B, kdm_Center, true, 1},
        {kdc_KD84_2KD84L, kdr_KD84N, kdr_KD84B, kdm_Center, true, 3},
        {kdc_2KD84_2KD84L, kdr_KD84B, kdr_KD84N, kdm_Center, true, 4},
        {kdc_KD84_KDS, kdr_KD84B, kdr_KD84B, kdm_Bottom, false, 2},
    };
    for (const Case& c : cases) {
        TKPSystemKdArray s(KdProduct());
        // The starting values are set before the configuration, since the side effects happen
        // inside Set_ConfigType. In the other order these setters would overwrite what the test
        // wants to see.
        s.Set_RadType1(kdr_KD84B);
        s.Set_RadType2(kdr_KD84B);
        s.Set_MountingType(kdm_Center);
        s.Set_MountingUpsideDown(true);
        s.Set_ConfigType(c.Config);
        EXPECT_EQ(s.Get_RadType1(), c.Rad1) << c.Config;
        EXPECT_EQ(s.Get_RadType2(), c.Rad2) << c.Config;
        EXPECT_EQ(s.Get_MountingType(), c.Mounting) << c.Config;
        EXPECT_EQ(s.Get_MountingUpsideDown(), c.UpsideDown) << c.Config;
        EXPECT_EQ(s.Get_NumSpeakers(), c.Cabinets) << c.Config;
        // The drawn array is compared after Setup, so the cabinet count of the configuration and
        // the number of cabinets really built cannot drift apart.
        s.Setup(false);
        EXPECT_EQ(s.Get_DrawKdArray()->Get_NumDrawSpeakers(), c.Cabinets) << c.Config;
    }
}

TEST(KP_System_KdArray, StreamBlocks)
{
    auto k = PlacedKd(kdc_2KD84_KD84L);
    k->Set_RadType2(kdr_KD84B);
    // Center and upside down differ from what a new array has, so a reader that skipped either
    // field would be noticed.
    k->Set_MountingUpsideDown(true);
    k->Set_MountingType(kdm_Center);
    k->Set_SubSetupIDStr(QStringLiteral("KDS_2"));
    auto m = TWStreamer::Create_Memory();
    k->StreamWriter(*m, false);
    m->Reset();
    TKPSystemKdArray back(KdProduct());
    back.StreamReader(*m);
    EXPECT_EQ(back.Get_ConfigType(), kdc_2KD84_KD84L);
    EXPECT_EQ(back.Get_RadType1(), kdr_KD84N);
    EXPECT_EQ(back.Get_RadType2(), kdr_KD84B);
    EXPECT_EQ(back.Get_MountingType(), kdm_Center);
    EXPECT_TRUE(back.Get_MountingUpsideDown());
    EXPECT_EQ(back.Get_SetupIDStr(), k->Get_SetupIDStr());
    EXPECT_EQ(back.Get_SubSetupIDStr(), QStringLiteral("KDS_2"));
    // The end of the stream shows that the reader took exactly what the writer wrote; a leftover
    // would shift whatever follows in a project stream.
    EXPECT_TRUE(m->Eof());

    // older blocks: the fields of later versions keep what construction gave,
    // a radiation variant of none reads as KD84B, the second one as the first
    struct Case
    {
        int32_t Version;
        TKPKdArrayRadTypes Rad1Stored, Rad2Stored;
        TKPKdArrayRadTypes Rad1, Rad2;
        bool UpsideDown;
    };
    // In the second row KD84B is meant as the stored second type, but version 1 has no such field
    // and it is not written. The reader then copies the first type, giving KD84N twice. The
    // upside-down flag likewise stays false in version 1, though later versions store true.
    const Case cases[] = {
        {1, kdr_None, kdr_KD84B, kdr_KD84B, kdr_KD84B, false},
        {1, kdr_KD84N, kdr_KD84B, kdr_KD84N, kdr_KD84N, false},
        {2, kdr_KD84N, kdr_KD84B, kdr_KD84N, kdr_KD84N, true},
        {4, kdr_KD84B, kdr_None, kdr_KD84B, kdr_KD84B, true},
    };
    for (const Case& c : cases) {
        auto o = TWStreamer::Create_Memory();
        // The qualified call bypasses the override and writes the base part only, so that a
        // hand-made block of an older version can follow in place of the current one.
        k->TKPSystemBase::StreamWriter(*o, false);
        o->WriteBegin(c.Version);
        // Field order is the stream format: configuration, first radiation type, mounting, setup
        // ID, then upside down from version 2 and the second radiation type from version 3. New
        // fields can only go behind these, guarded by a version.
        o->WriteType(kdc_KD84_KDS);
        o->WriteType(c.Rad1Stored);
        o->WriteType(kdm_Bottom);
        o->WriteString(QStringLiteral("KD_3"));
        if (c.Version >= 2) o->WriteBoolean(true);
        if (c.Version >= 3) o->WriteType(c.Rad2Stored);
        o->WriteEnd();
        o->WriteBegin(1);
        o->WriteEnd();
        o->Reset();
        TKPSystemKdArray old(KdProduct());
        // Read before streaming, because none of the versions written here carries a sub setup;
        // the reader must leave the constructed ID alone.
        const QString subSetup = old.Get_SubSetupIDStr();
        old.StreamReader(*o);
        EXPECT_EQ(old.Get_ConfigType(), kdc_KD84_KDS) << c.Version;
        EXPECT_EQ(old.Get_RadType1(), c.Rad1) << c.Version;
        EXPECT_EQ(old.Get_RadType2(), c.Rad2) << c.Version;
        EXPECT_EQ(old.Get_MountingUpsideDown(), c.UpsideDown) << c.Version;
        EXPECT_EQ(old.Get_SetupIDStr(), QStringLiteral("KD_3")) << c.Version;
        EXPECT_EQ(old.Get_SubSetupIDStr(), subSetup) << c.Version;
    }
}

TEST(KP_System_KdArray, ListsAndPrinting)
{
    // configuration 4: two KD84 and one KD84L, and the KD84 tally grows by 2
    auto k = PlacedKd(kdc_2KD84_KD84L);
    TObjListOf<TKPEquipmentItem> items;
    k->Get_ListOfEquipmentItems(items);
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Get(0)->FPrototypeStr, k->Get_Prototype_KD84()->Get_NameStr());
    EXPECT_EQ(items.Get(0)->FQty, 2);
    EXPECT_EQ(items.Get(1)->FPrototypeStr, k->Get_Prototype_KD84L()->Get_NameStr());
    EXPECT_EQ(items.Get(1)->FQty, 1);
    // Tags live on the catalogue's prototypes, which outlast this array. Without a reset, counts
    // from earlier work would be added to these, and without the second reset below these would
    // leak into later tests.
    Catalogue().SpeakerProtoTypes_ResetTags();
    TList protos;
    k->Get_ListOfPrototypeSpeakers(protos);
    // Each prototype is listed once, however many cabinets use it: three cabinets give two
    // entries, and the quantities 2 and 1 are carried by the tags.
    EXPECT_EQ(protos.Count(), 2);
    EXPECT_EQ(k->Get_Prototype_KD84()->Get_Tag(), 2);
    EXPECT_EQ(k->Get_Prototype_KD84L()->Get_Tag(), 1);
    Catalogue().SpeakerProtoTypes_ResetTags();

    // the crossover lines: the sub's only with the sub configuration
    const TKPSetup* main = k->Get_Prototype_KD84()->Get_Setup(k->Get_SetupIDStr());
    // The sub setup ID is kept even by an array without a sub, so it can be looked up here and
    // compared with the lines of the sub configuration.
    const TKPSetup* sub = k->Get_Prototype_KdSub()->Get_Setup(k->Get_SubSetupIDStr());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(sub, nullptr);
    QStringList lines;
    k->Get_SetupsForPrinting(lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Cross-Over    = ") + main->Get_ListLegend_Verbose()});
    auto withSub = PlacedKd(kdc_KD84_KDS);
    lines.clear();
    withSub->Get_SetupsForPrinting(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Cross-Over    = ") + main->Get_ListLegend_Verbose(),
                                  QStringLiteral("Cross-Over Sub= ") + sub->Get_ListLegend_Verbose()}));
    // An ID that matches no setup drops the main line without an error, and the sub's line is
    // still printed.
    withSub->Set_SetupIDStr(QStringLiteral("none such"));
    lines.clear();
    withSub->Get_SetupsForPrinting(lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Cross-Over Sub= ") + sub->Get_ListLegend_Verbose()});

    // the report lines
    k->Set_MountingUpsideDown(true);
    k->Set_MountingType(kdm_Center);
    QStringList info;
    k->Get_InfoForPrinting(info);
    ASSERT_EQ(info.size(), 5);
    EXPECT_EQ(info[0], QStringLiteral("Configuration = ") + KdArrayConfigStr(kdc_2KD84_KD84L, true));
    EXPECT_EQ(info[1], QStringLiteral("Qty speakers  = 3"));
    EXPECT_EQ(info[2], QStringLiteral("Arrangement   = reverse"));
    EXPECT_EQ(info[3], QStringLiteral("Radiation     = ") +
                           KdArrayConfigInfoStr(kdc_2KD84_KD84L, kdr_KD84N, kdr_KD84N, true));
    EXPECT_EQ(info[4], QStringLiteral("Mounting      = Center"));
}

TEST(KP_System_KdArray, PressureSum)
{
    auto k = PlacedKd(kdc_KD84_KD84L);
    const TKPDrawGL_KdArray* draw = k->Get_DrawKdArray();
    ASSERT_NE(draw->Get_RadPointSpeaker(), nullptr);
    const Complex p = SystemPressureAt(*k, 1000, KdListener);
    EXPECT_GT(PressureMagnitude(p), 0);

    // one term from the radiation point: level, balloon, distance, delay
    const T3Vector Rm = draw->Get_RadPoint();
    // One distance in metres serves both the 1/r loss and the phase, whatever the display unit.
    double r = LengthToSI(Distance3Vector(Rm, KdListener));
    const double kw = GetWaveNumber(1000);
    const double a = k->Get_ConfigAmplitude(1000) * k->Get_SetupAmplitude(1000, false) *
                     draw->Get_Directivity(1000, Rm, KdListener) * PressureScaleBase * AirAbsFactor(1000, r) / r;
    // The electronic delay is subtracted from the travel phase, so the term is a·e^(-i(kw·r +
    // phi)).
    const double phi = ElecDelayPhase(1000, k->Get_Electronics());
    EXPECT_NEAR(p.x, a * std::cos(-kw * r - phi), 1e-9 * a);
    EXPECT_NEAR(p.y, a * std::sin(-kw * r - phi), 1e-9 * a);
    // The equalizer level is in dB and becomes a factor by 10^(L/20): -20 dB would scale the
    // on-axis amplitude by 0.1.
    EXPECT_NEAR(k->Get_ConfigAmplitude(1000),
                KdProduct()->Get_MaxAmplOnAxis1m(kdc_KD84_KD84L) *
                    std::pow(10.0, KdProduct()->Get_Levels_Eq(1000, kdc_KD84_KD84L) / 20),
                1e-12);

    // the level type weights; the air absorbs for sp_MIF too
    const double aw = GetSPLWeighting(FrequWeightingType(sp_dBA), 200);
    const Complex spl = SystemPressureAt(*k, 200, KdListener, true, sp_SPL);
    const Complex dBA = SystemPressureAt(*k, 200, KdListener, true, sp_dBA);
    EXPECT_NEAR(dBA.x, aw * spl.x, 1e-12 * PressureMagnitude(spl));
    EXPECT_LT(aw, 0.5);
    // Far away and high in frequency, so that air absorption is clearly measurable; the factor 0.9
    // below asks for a loss of at least about 0.9 dB.
    const T3Vector far{90, 0, 1.2};
    const Complex mif = SystemPressureAt(*k, 8000, far, true, sp_MIF);
    // A global switch read by the pressure calculation, turned off again straight after the one
    // dry result so that the remaining sums include absorption.
    AirAbsIgnore = true;
    const Complex dry = SystemPressureAt(*k, 8000, far, true, sp_MIF);
    AirAbsIgnore = false;
    EXPECT_LT(PressureMagnitude(mif), 0.9 * PressureMagnitude(dry));

    // the sub term only with the sub configuration, whatever the sub setup
    auto withSub = PlacedKd(kdc_KD84_KDS);
    auto noSub = PlacedKd(kdc_KD84_KD84L);
    const Complex s1 = SystemPressureAt(*noSub, 80, KdListener);
    noSub->Set_SubSetupIDStr(QStringLiteral("KDS_3"));
    const Complex s2 = SystemPressureAt(*noSub, 80, KdListener);
    EXPECT_EQ(s1.x, s2.x);
    EXPECT_EQ(s1.y, s2.y);
    const T3Vector Rs = withSub->Get_DrawKdArray()->Get_RadPoint_Sub();
    // From here on r is the sub's distance; the main term below measures its own as rm.
    r = LengthToSI(Distance3Vector(Rs, KdListener));
    const Complex both = SystemPressureAt(*withSub, 80, KdListener);
    // The expected main term leaves out the delay phase, as does the sub term, so both hold only
    // for electronics without delay.
    const Complex mainOnly = [&] {
        const T3Vector R = withSub->Get_DrawKdArray()->Get_RadPoint();
        const double rm = LengthToSI(Distance3Vector(R, KdListener));
        const double am = withSub->Get_ConfigAmplitude(80) * withSub->Get_SetupAmplitude(80, false) *
                          withSub->Get_DrawKdArray()->Get_Directivity(80, R, KdListener) * PressureScaleBase *
                          AirAbsFactor(80, rm) / rm;
        return Complex{am * std::cos(-GetWaveNumber(80) * rm), am * std::sin(-GetWaveNumber(80) * rm)};
    }();
    // The true argument selects the sub setup, while the configuration amplitude is the same
    // factor as in the main term.
    const double as = withSub->Get_ConfigAmplitude(80) * withSub->Get_SetupAmplitude(80, true) *
                      withSub->Get_DrawKdArray()->Get_Directivity_Sub(80, KdListener) * PressureScaleBase *
                      AirAbsFactor(80, r) / r;
    // With a zero sub term the sums below would merely confirm the main term again.
    EXPECT_GT(as, 0);
    EXPECT_NEAR(both.x, mainOnly.x + as * std::cos(-GetWaveNumber(80) * r), 1e-9 * PressureMagnitude(both));
    EXPECT_NEAR(both.y, mainOnly.y + as * std::sin(-GetWaveNumber(80) * r), 1e-9 * PressureMagnitude(both));

    // at the radiation point itself every distance counts as half a metre
    const Complex atPoint = SystemPressureAt(*withSub, 100, Rm);
    EXPECT_TRUE(std::isfinite(atPoint.x) && std::isfinite(atPoint.y));
}

TEST(KP_System_KdArray, HiddenReceiverGetsZeroWithResultTrue)
{
    // the listener on a balcony above the array: its plane faces up, the
    // radiation point lies behind it
    auto k = PlacedKd(kdc_KD84_KDS, 0);
    TTestSystem floor;
    TVenueContours ownMesh{nullptr};
    TObjListOf<TKPGroundTriObj> tris;
    // The corners run counter-clockwise seen from above, which turns the normal upwards. The plane
    // is at 8 m and the array at 4 m, so the sound would arrive from below.
    tris.AddNew(TTriRec{{5, -10, 8}, {30, -10, 8}, {30, 10, 8}}, &ownMesh, &floor);
    TObjListOf<TKPEdgeObj> edges;
    edges.AddNew(T3Vector{5, -10, 8}, T3Vector{30, -10, 8}, &ownMesh, &floor);
    const T3Vector onBalcony{20, 2, 8};
    // Starts non-zero, so the zero expected afterwards must have been written by the call.
    Complex p{1, 1};
    EXPECT_TRUE(k->Calc_Pressure(1000, onBalcony, false, &tris, &edges, &ownMesh, 0, sp_SPL, nullptr, nullptr, p));
    EXPECT_EQ(p, (Complex{0, 0}));

    TKPPressureBands bands({80, 1000}, sp_SPL, 1);
    ASSERT_EQ(bands.Add_KdArray(*k), 2);
    const TKPObstructionScene scene(tris, edges, 1.0);
    double re[2] = {0, 0}, im[2] = {0, 0};
    // Main and sub are separate sources here. For a hidden receiver each returns false and leaves
    // the sums untouched, unlike Calc_Pressure, which reports true with a zero pressure.
    for (int32_t s = 0; s < bands.Get_NumSources(); ++s)
        EXPECT_FALSE(bands.Add_Pressure(s, onBalcony, &scene, &ownMesh, re, im));
    EXPECT_EQ(re[0] + re[1] + im[0] + im[1], 0);
}

TEST(KP_System_KdArray, FeetAndMetresGiveTheSamePressures)
{
    for (TKPKdArrayConfigTypes config : {kdc_KD84_KD84L, kdc_KD84_KDS, kdc_KD84L_2KD84_KD84L}) {
        const Complex metres = SystemPressureAt(*PlacedKd(config), 500, KdListener);
        // The metre result is taken before the unit changes, and the array is built anew
        // afterwards because its position is converted on placement. The guard ends with each
        // pass, so the next configuration starts in metres again.
        TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
        const Complex inFeet = SystemPressureAt(*PlacedKd(config), 500, VectorFromSI(KdListener));
        EXPECT_GT(PressureMagnitude(metres), 0) << config;
        EXPECT_NEAR(inFeet.x, metres.x, 1e-9 * PressureMagnitude(metres)) << config;
        EXPECT_NEAR(inFeet.y, metres.y, 1e-9 * PressureMagnitude(metres)) << config;
    }
}

TEST(KP_System_KdArray, AllBandsEqualTheSingleSum)
{
    std::vector<double> frequs;
    // Third-octave steps from 20 Hz: b = 3 gives 40 Hz and b = 30 gives 20480 Hz.
    for (int32_t b = 0; b < 31; ++b) frequs.push_back(20.0 * std::pow(2.0, b / 3.0));
    // Besides the usual listener: a point on the other side of the array, one only about 0.22 m
    // from its position, where short distances matter, and a distant one at floor level.
    const std::vector<T3Vector> points = {KdListener, {-6, 1, 1.2}, {0.2, 0.1, 4.0}, {30, -20, 0}};
    for (TKPKdArrayConfigTypes config : {kdc_KD84, kdc_2KD84_2KD84L, kdc_KD84_KDS}) {
        auto k = PlacedKd(config);
        TKPElectronicsRec e = k->Get_Electronics();
        e.DelayTime = 0.002;
        e.DelaySpecType = dsp_Time;
        e.Attenuation = -3;
        e.Invert = config == kdc_KD84_KDS;
        // Electronics must be in place before Add_KdArray, which prepares the bands from the
        // array. Delay, attenuation and, for the sub configuration, inversion are non-trivial so
        // that both calculations have to apply them.
        k->Set_Electronics(e);
        TKPPressureBands bands(frequs, sp_SPL, 0.5);
        EXPECT_EQ(bands.Add_KdArray(*k), config == kdc_KD84_KDS ? 2 : 1);
        ExpectBandsMatchSystem(bands, *k, 0.5, points, "Kd " + std::to_string(config));
    }
    // the level type's weighting reaches the prepared bands too
    auto k = PlacedKd(kdc_KD84_KD84L);
    TKPPressureBands spl({100, 1000}, sp_SPL, 1), dBA({100, 1000}, sp_dBA, 1);
    spl.Add_KdArray(*k);
    dBA.Add_KdArray(*k);
    double re1[2] = {0, 0}, im1[2] = {0, 0}, re2[2] = {0, 0}, im2[2] = {0, 0};
    spl.Add_Pressure(0, KdListener, nullptr, nullptr, re1, im1);
    dBA.Add_Pressure(0, KdListener, nullptr, nullptr, re2, im2);
    // Index 0 is the 100 Hz band, where A-weighting is about -19.1 dB, a factor near 0.11.
    EXPECT_NEAR(re2[0], GetSPLWeighting(FrequWeightingType(sp_dBA), 100) * re1[0], 1e-12 * std::fabs(re1[0]));
    // nothing of a muted array
    k->Set_IsSystemMute(true);
    // The return value counts the sources added by this call, so it is 0 although spl still holds
    // the array from before.
    EXPECT_EQ(spl.Add_KdArray(*k), 0);
}
