// The horizontal line array: defaults from the catalogue's product, its
// lists, its block with the older versions, and its pressure sum (a
// hidden fan, the near field, no weighting, units) with the all-band sum of
// the map workers against it.

#include "KP_System_LynArray_Horiz.h"
#include "KP_System_PressureBands.h"

#include "DrawTestSystem.h"
#include "SystemsTestUtils.h"
#include "GlobalGuard.h"
#include "KP_DrawGL_FanArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Setups.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "StreamTestUtils.h"
#include "W_Math2.h"
#include "W_Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// The catalogue's horizontal K6 fan with its defaults, 4 m up, aimed slightly down, set up.
std::unique_ptr<TKPSystemLynArray_Horiz> HorizFan(double aAngle = 10)
{
    auto sys = std::make_unique<TKPSystemLynArray_Horiz>(CatalogueProduct<TKPProtoLynArray>("LynK6_Horiz"));
    sys->Build_Default(QStringLiteral("Fan"), nullptr, nullptr);
    // The cabinet count and setup ID are read back from the defaults and passed in again, so this
    // call changes only the angle and puts the data set index at 0.
    sys->Set_Param(sys->Get_NumSpeakers(), aAngle, 0, sys->Get_SetupIDStr());
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 4};
    pos.A.a = -5;
    sys->Set_Position(pos);
    // Setup comes last, once the parameters and the position are in. Tests that change the
    // cabinets or the place afterwards call it again before they ask for a pressure.
    sys->Setup(false);
    return sys;
}

// Given in metres: 15 m along x, 2 m along y and 2.5 m below the fan's 4 m. A test working in feet
// has to pass it through VectorFromSI first.
const T3Vector FanListener{15, 2, 1.5};

} // namespace

// Follows the fan through its two stages: the constructor takes the type and the setup ID from the
// product, and Build_Default then takes the name, the number of cabinets and the angle. The lists
// are checked after that, because they count cabinets.
TEST(KP_System_LynArray_Horiz, DefaultsAndListsFromTheProduct)
{
    auto* proto = CatalogueProduct<TKPProtoLynArray>("LynK6_Horiz");
    TKPSystemLynArray_Horiz sys(proto);
    TKPProtoSpeaker* sp = sys.Get_Prototype_Speaker();
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sys.Get_SystemType(), kps_LynHorizArray);
    EXPECT_EQ(sys.Get_SetupIDStr(), sp->Get_DefaultSetupIDStr());
    // Before Build_Default the fan holds no cabinets, although its setup ID is already the
    // speaker's default.
    EXPECT_EQ(sys.Get_NumSpeakers(), 0);
    EXPECT_EQ(sys.Get_ProtoType_IDStr(), QStringLiteral("LynK6_Horiz"));

    sys.Build_Default(QStringLiteral("Fan"), nullptr, nullptr);
    const TKPProtoLynArrayItem* item = proto->Get_ProtoTypeItem_Speaker();
    ASSERT_NE(item, nullptr);
    // Stops the test here if the product has no angles, because front() on an empty list is
    // undefined. The first entry of the list is the default angle.
    ASSERT_FALSE(item->FHorizAngles.empty());
    EXPECT_EQ(sys.Get_NameStr(), QStringLiteral("Fan"));
    EXPECT_EQ(sys.Get_NumSpeakers(), item->FNumDefault);
    EXPECT_EQ(sys.Get_Angle(), item->FHorizAngles.front());
    ASSERT_NE(sys.Get_DrawLynHorizArray(), nullptr);
    EXPECT_EQ(sys.Get_DrawLynHorizArray()->Get_NumDrawSpeakers(), item->FNumDefault);

    int32_t n = 0, maxUnits = 0;
    double angle = -1;
    TZahlVector angles;
    sys.Get_Param(n, maxUnits, angle, angles);
    EXPECT_EQ(n, item->FNumDefault);
    EXPECT_EQ(maxUnits, item->Get_MaxUnits(kpmu_Standard, false));
    EXPECT_EQ(angles, item->FHorizAngles);

    // the speaker counted once per cabinet, one equipment line of that quantity
    TList speakers;
    // The listing call leaves its count in the tag of the speaker, an object the product holds and
    // not this fan. The tag is set to 0 first so that an earlier count cannot add to it, and again
    // afterwards so that the next user starts from 0.
    sp->Set_Tag(0);
    sys.Get_ListOfPrototypeSpeakers(speakers);
    ASSERT_EQ(speakers.Count(), 1);
    EXPECT_EQ(speakers.Get<TKPProtoSpeaker>(0), sp);
    EXPECT_EQ(sp->Get_Tag(), item->FNumDefault);
    sp->Set_Tag(0);
    TObjListOf<TKPEquipmentItem> equipment;
    sys.Get_ListOfEquipmentItems(equipment);
    // The cabinets are joined in one line: its quantity carries their number, so a fan of any size
    // gives one entry and not one per cabinet.
    ASSERT_EQ(equipment.Count(), 1);
    EXPECT_EQ(equipment.Get(0)->FPrototypeStr, sp->Get_NameStr());
    EXPECT_EQ(equipment.Get(0)->FQty, item->FNumDefault);

    // the printed setup only when the ID names one
    QStringList lines;
    sys.Get_SetupsForPrinting(lines);
    // Whether the default ID finds a setup depends on the catalogue's data, so both outcomes are
    // accepted here. The unknown ID further down forces the empty one.
    if (const TKPSetup* setup = sys.Get_Setup())
        EXPECT_EQ(lines, QStringList{sp->Get_NameStr() + QLatin1Char('=') + setup->Get_ListLegend_Verbose()});
    else
        EXPECT_TRUE(lines.isEmpty());
    // Set_Param takes the unknown ID without complaint; it is the later lookup that finds nothing,
    // and the printed list then stays empty.
    sys.Set_Param(4, 5, 0, QStringLiteral("no such setup"));
    lines.clear();
    sys.Get_SetupsForPrinting(lines);
    EXPECT_TRUE(lines.isEmpty());

    // without a product only the name is taken
    TKPSystemLynArray_Horiz bare(nullptr);
    // A null product is allowed: the call keeps the name and leaves the fan without cabinets, so
    // callers may build first and ask for the product later.
    bare.Build_Default(QStringLiteral("Bare"), nullptr, nullptr);
    EXPECT_EQ(bare.Get_NameStr(), QStringLiteral("Bare"));
    EXPECT_EQ(bare.Get_NumSpeakers(), 0);
    QString x1, x2;
    // With no product there are no data sets, so even index 0 is refused.
    EXPECT_FALSE(bare.Get_XPR(0, x1, x2));
}

// Writes the fan's block by hand in each version, so the reader is tested against fixed layouts
// and not only against what the present writer produces. The writer's own block and two broken
// ones follow.
TEST(KP_System_LynArray_Horiz, BlockVersions)
{
    auto* proto = CatalogueProduct<TKPProtoLynArray>("LynK6_Horiz");
    // A temporary fan is enough, since the constructor alone sets the default ID. This is the
    // value a block without a stored ID has to give.
    const QString defaultSetup = TKPSystemLynArray_Horiz(proto).Get_SetupIDStr();
    struct Case
    {
        const char* name;
        // Decides which fields follow: version 1 holds the number and the angle, version 2 adds
        // the data set index and version 3 the setup ID.
        int32_t version;
        int32_t xpr;          ///< expected after reading
        QString setup;        ///< expected after reading
    };
    // The index is written as 1 where it is stored at all, so the 0 expected for the first version
    // can only be the value the fan had before reading.
    const Case cases[] = {{"current", 3, 1, QStringLiteral("Stored")},
                          {"without setup ID", 2, 1, defaultSetup},
                          {"first", 1, 0, defaultSetup}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPSystemLynArray_Horiz src(proto);
        src.Set_NameStr(QStringLiteral("Side fill"));
        auto S = TWStreamer::Create_Memory();
        // The qualified call writes the base class's part alone. The fan's own block must follow
        // it directly, because StreamReader reads the two in this order.
        src.TKPSystemBase::StreamWriter(*S, false);
        S->WriteBegin(c.version);
        // The fields carry no names, so their order is the format: number, angle, index, setup ID.
        // 12.5 is exact in binary, which allows the plain equality check on the angle below.
        S->WriteInt(5);
        S->WriteZahl(12.5);
        if (c.version >= 2) S->WriteInt(1);
        if (c.version >= 3) S->WriteString(QStringLiteral("Stored"));
        S->WriteEnd();
        S->Reset();
        TKPSystemLynArray_Horiz back(proto);
        back.StreamReader(*S);
        // The end of the stream shows that the reader took just the fields of this version. One
        // field too few or too many would leave it elsewhere.
        EXPECT_TRUE(S->Eof());
        EXPECT_EQ(back.Get_NameStr(), QStringLiteral("Side fill"));
        EXPECT_EQ(back.Get_NumSpeakers(), 5);
        EXPECT_EQ(back.Get_Angle(), 12.5);
        EXPECT_EQ(back.Get_XPRIndex(), c.xpr);
        EXPECT_EQ(back.Get_SetupIDStr(), c.setup);
    }

    // the writer's block reads back whole
    auto fan = HorizFan(7.5);
    // Index 1 and a foreign setup ID are used so that a reader falling back to the values of
    // construction would be noticed.
    fan->Set_Param(6, 7.5, 1, QStringLiteral("Other"));
    auto S = TWStreamer::Create_Memory();
    fan->StreamWriter(*S, false);
    S->Reset();
    TKPSystemLynArray_Horiz back(proto);
    back.StreamReader(*S);
    EXPECT_TRUE(S->Eof());
    // The drawn cabinets are asked for only after this call, which completes a fan that has just
    // been read.
    back.AfterLoadProject();
    EXPECT_EQ(back.Get_DrawLynHorizArray()->Get_NumDrawSpeakers(), 6);
    EXPECT_EQ(back.Get_XPRIndex(), 1);
    EXPECT_EQ(back.Get_SetupIDStr(), QStringLiteral("Other"));

    // a number of cabinets no array holds breaks the read
    for (int32_t bad : {-1, LynArrayMaxCabinets + 1}) {
        // The two values lie just outside the range at either end: one below zero and one above
        // LynArrayMaxCabinets.
        SCOPED_TRACE(bad);
        auto B = TWStreamer::Create_Memory();
        TKPSystemLynArray_Horiz src(proto);
        src.TKPSystemBase::StreamWriter(*B, false);
        B->WriteBegin(3);
        B->WriteInt(bad);
        // The remaining fields are complete and valid, so the number of cabinets is the one thing
        // in the block that can break the read.
        B->WriteZahl(0);
        B->WriteInt(0);
        B->WriteString(QString());
        B->WriteEnd();
        B->Reset();
        TKPSystemLynArray_Horiz target(proto);
        EXPECT_TRUE(RaisesBroken([&] { target.StreamReader(*B); }));
    }
}

TEST(KP_System_LynArray_Horiz, HiddenFanIsEvaluatedWithZero)
{
    // the listener stands on a balcony above the fan: its plane faces up,
    // so every cabinet lies behind it
    auto fan = HorizFan();
    TTestSystem floor;
    // Its address alone matters here: the triangle and the edge are entered under this mesh, and
    // the sums get the same address as the mesh the listener belongs to.
    TVenueContours ownMesh{nullptr};
    TObjListOf<TKPGroundTriObj> tris;
    // The winding sets the side the plane faces. The sides from the first corner are (25, 0, 0)
    // and (25, 20, 0), whose cross product is (0, 0, 500), so the normal points up and the fan at
    // 4 m lies 4 m below the plane.
    tris.AddNew(TTriRec{{5, -10, 8}, {30, -10, 8}, {30, 10, 8}}, &ownMesh, &floor);
    TObjListOf<TKPEdgeObj> edges;
    edges.AddNew(T3Vector{5, -10, 8}, T3Vector{30, -10, 8}, &ownMesh, &floor);
    const T3Vector onBalcony{20, 2, 8};
    // Starts away from zero, so a call that left p untouched would fail the check below.
    Complex p{1, 1};
    // A fully hidden fan is a valid result and not a failure: the call returns true with a
    // pressure of zero.
    EXPECT_TRUE(fan->Calc_Pressure(1000, onBalcony, false, &tris, &edges, &ownMesh, 0, sp_SPL, nullptr, nullptr, p));
    EXPECT_EQ(p, (Complex{0, 0}));

    TKPPressureBands bands({250, 1000}, sp_SPL, 1);
    // Each cabinet becomes one source of the map, hidden or not. Hiding is decided later, for each
    // receiver, in Add_Pressure.
    ASSERT_EQ(bands.Add_LynHorizArray(*fan), fan->Get_NumSpeakers());
    const TKPObstructionScene scene(tris, edges, 1.0);
    double re[2] = {0, 0}, im[2] = {0, 0};
    // The answer differs from Calc_Pressure on purpose of the check: here false means that this
    // source added nothing, and the sums must keep their zeros.
    for (int32_t s = 0; s < bands.Get_NumSources(); ++s)
        EXPECT_FALSE(bands.Add_Pressure(s, onBalcony, &scene, &ownMesh, re, im));
    EXPECT_EQ(re[0] + re[1] + im[0] + im[1], 0);
}

TEST(KP_System_LynArray_Horiz, NearFieldWeightingAbsorptionAndUnits)
{
    // a fan of one cabinet: receivers 0.1 m and 0.2 m in front of its
    // radiation base point hear it as from 0.5 m, and a receiver on a
    // radiation point gives a finite pressure
    auto one = HorizFan();
    // One cabinet at angle 0 leaves a single base point and direction, so the distances below can
    // be controlled.
    one->Set_Param(1, 0, 0, one->Get_SetupIDStr());
    one->Setup(false);
    const TKPDrawSpeakerBase* D = one->Get_DrawLynHorizArray()->Get_DrawSpeaker(0);
    ASSERT_NE(D, nullptr);
    ASSERT_GT(D->Get_NumRadPoints(), 0);
    const T3Vector B = D->Get_RadPointBase(), dir = D->Get_RadPointDir();
    const T3Vector p01 = AddScaled3Vector(B, 0.1, dir), p02 = AddScaled3Vector(B, 0.2, dir);
    for (int32_t j = 0; j < D->Get_NumRadPoints(); ++j) {
        // The precondition of the comparison: each radiation point must be nearer than 0.5 m to
        // both receivers. Were one farther away, its true distance would count and the two
        // pressures would rightly differ.
        ASSERT_LT(Distance3Vector(D->Get_RadPoint(j), p01), 0.5) << j;
        ASSERT_LT(Distance3Vector(D->Get_RadPoint(j), p02), 0.5) << j;
    }
    const Complex n1 = SystemPressureAt(*one, 2000, p01), n2 = SystemPressureAt(*one, 2000, p02);
    // Both parts are compared, so the phase as well as the level must come from the held distance.
    // With true distances the pressure at 0.1 m would be about twice that at 0.2 m.
    EXPECT_NEAR(n1.x, n2.x, 1e-12 * PressureMagnitude(n1));
    EXPECT_NEAR(n1.y, n2.y, 1e-12 * PressureMagnitude(n1));
    // The distance to this point is zero, and a division by it would give an infinite or undefined
    // pressure without the lower limit.
    const Complex onPoint = SystemPressureAt(*one, 2000, D->Get_RadPoint(0));
    EXPECT_TRUE(std::isfinite(onPoint.x) && std::isfinite(onPoint.y));

    // no frequency weighting; air absorption at every level type
    auto fan = HorizFan();
    const T3Vector far{60, 0, 1.5};
    // A-weighting takes about 19 dB off at 100 Hz, so a weight applied by mistake would be far
    // outside the exact equality asked for below.
    const Complex spl = SystemPressureAt(*fan, 100, far, true, sp_SPL);
    for (TLynSPTypes t : {sp_dBA, sp_MIF}) {
        const Complex other = SystemPressureAt(*fan, 100, far, true, t);
        EXPECT_EQ(other.x, spl.x) << t;
        EXPECT_EQ(other.y, spl.y) << t;
    }
    // 8 kHz over about 60 m is chosen because air absorption grows with frequency and distance.
    // The factor 0.9 below asks for a loss of a little under 1 dB.
    const Complex wet = SystemPressureAt(*fan, 8000, far, true, sp_MIF);
    Complex dry{};
    {
        // AirAbsIgnore is global. The destructor puts it back to false at the end of the block,
        // even if the sum throws, so later sums absorb again.
        struct TFanNoAir
        {
            TFanNoAir() { AirAbsIgnore = true; }
            ~TFanNoAir() { AirAbsIgnore = false; }
        } noAir;
        dry = SystemPressureAt(*fan, 8000, far, true, sp_MIF);
    }
    EXPECT_LT(PressureMagnitude(wet), 0.9 * PressureMagnitude(dry));

    // the same layout in feet gives the same pressure
    const Complex metres = SystemPressureAt(*fan, 1000, FanListener);
    // The metre result has to be taken before this line, because lengths are plain numbers read in
    // the current unit.
    TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
    auto fanFt = HorizFan();
    TKPPosRec pos = fanFt->Get_Position();
    // HorizFan writes its height as the bare number 4, which now means feet. The conversion makes
    // it the intended 4 m, about 13.12 ft, and Setup must then run again.
    pos.P = VectorFromSI(pos.P);
    fanFt->Set_Position(pos);
    fanFt->Setup(false);
    const Complex inFeet = SystemPressureAt(*fanFt, 1000, VectorFromSI(FanListener));
    EXPECT_NEAR(inFeet.x, metres.x, 1e-9 * PressureMagnitude(metres));
    EXPECT_NEAR(inFeet.y, metres.y, 1e-9 * PressureMagnitude(metres));
}

// Compares two ways to the same sum: the map's sources, which do all frequencies in one call, and
// Calc_Pressure_3D, which does one frequency at a time.
TEST(KP_System_LynArray_Horiz, AllBandsEqualTheSingleSum)
{
    std::vector<double> frequs;
    // Third-octave steps from 20 Hz: b = 3 gives 40 Hz and b = 30 gives 20480 Hz. The odd count of
    // 31 also leaves a remainder at any even vector width.
    for (int32_t b = 0; b < 31; ++b) frequs.push_back(20.0 * std::pow(2.0, b / 3.0));
    struct Case
    {
        const char* name;
        int32_t xpr;
        bool invert;
        double delay;
        T3Vector p;
    };
    // The near receiver lies sqrt(0.09 + 0.01 + 0.04), about 0.37 m, from the fan's position,
    // which brings the lower limit of the distance into play.
    const Case cases[] = {{"plain", 0, false, 0, FanListener},
                          {"inverted, delayed, beside", 0, true, 0.004, {3, -14, 0}},
                          {"behind, near", 0, false, 0, {-0.3, 0.1, 3.8}},
                          {"second data set", 1, false, 0, {40, 10, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fan = HorizFan();
        fan->Set_Param(fan->Get_NumSpeakers(), fan->Get_Angle(), c.xpr, fan->Get_SetupIDStr());
        fan->Setup(false);
        TKPElectronicsRec e = fan->Get_Electronics();
        e.Invert = c.invert;
        // Selects the time as the form in which the delay is given, so that DelayTime is the value
        // that counts.
        e.DelaySpecType = dsp_Time;
        e.DelayTime = c.delay;
        e.Attenuation = 3;
        fan->Set_Electronics(e);
        const double factor = 0.7;
        // The bands are asked for sp_dBA while Calc_Pressure_3D takes no level type, so agreement
        // also shows that the fan stays unweighted in the map.
        TKPPressureBands bands(frequs, sp_dBA, factor);
        ASSERT_EQ(bands.Add_LynHorizArray(*fan), fan->Get_NumSpeakers());
        for (int32_t width : RunnableVectorWidths()) {
            SCOPED_TRACE(width);
            bands.Set_VectorWidth(width);
            // Add_Pressure adds to what the arrays hold, so each width needs fresh zeros. The
            // sources themselves are gathered once and used again for all widths.
            std::vector<double> re(frequs.size(), 0.0), im(frequs.size(), 0.0);
            for (int32_t s = 0; s < bands.Get_NumSources(); ++s)
                EXPECT_TRUE(bands.Add_Pressure(s, c.p, nullptr, nullptr, re.data(), im.data()));
            for (size_t b = 0; b < frequs.size(); ++b) {
                Complex single{};
                fan->Calc_Pressure_3D(frequs[b], c.p, nullptr, nullptr, nullptr, single, factor);
                // The tolerance is relative, with a floor that keeps it above zero: a magnitude of
                // 2 allows 2e-11, and a pressure of exactly 0 still allows 1e-211.
                const double tol = 1e-11 * std::max(PressureMagnitude(single), 1e-200) + 1e-300;
                EXPECT_NEAR(re[b], single.x, tol) << frequs[b];
                EXPECT_NEAR(im[b], single.y, tol) << frequs[b];
            }
        }
    }
    // a muted fan gives the map no sources
    auto fan = HorizFan();
    TKPElectronicsRec e = fan->Get_Electronics();
    e.Mute = true;
    fan->Set_Electronics(e);
    TKPPressureBands none(frequs, sp_SPL, 1);
    // Muting is settled when sources are gathered, so a muted fan costs the map nothing per
    // receiver.
    EXPECT_EQ(none.Add_LynHorizArray(*fan), 0);
}
