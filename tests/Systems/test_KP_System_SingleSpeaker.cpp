// The single speaker and the wedge array: defaults from the catalogue's
// products, rotation and mounting, their blocks in the project stream with
// the older versions, the equipment lines and tallies, and their pressure
// sums (mute, near field, no weighting, air absorption for every level
// type, units) with the all-band sum of the map workers against them.

#include "KP_System_PressureBands.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"

#include "DrawTestSystem.h"
#include "SystemMuteChecks.h"
#include "SystemsTestUtils.h"
#include "GlobalGuard.h"
#include "KP_Prototype_Items.h"
#include "Platform/List.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// The tolerance follows the magnitude of the whole pressure, not of each part, so a part that
// nearly cancels out is not judged too strictly. With a magnitude of 2 and aRel 1e-9, each part
// may differ by 2e-9. The floor of 1e-300 keeps the tolerance above zero for a silent reference.
void ExpectSameSinglePressure(const Complex& a, const Complex& b, double aRel, const std::string& aWhat)
{
    const double tol = aRel * std::max(PressureMagnitude(a), 1e-300);
    EXPECT_NEAR(a.x, b.x, tol) << aWhat;
    EXPECT_NEAR(a.y, b.y, tol) << aWhat;
}

/// A system at 3 m height (display units), turned 10 degrees down, set up.
template <class S>
void PlaceSingle(S& aSys, double aHorizAngle = 0)
{
    // The record is read, changed and written back, so the fields not named here keep their
    // values.
    TKPPosRec pos = aSys.Get_Position();
    // Positions are held in the unit that UnitType names at this moment. The conversion puts the
    // system at the same physical height whether the test runs in metres or feet.
    pos.P = VectorFromSI(T3Vector{0, 0, 3});
    pos.A.a = -10;
    pos.A.b = aHorizAngle;
    aSys.Set_Position(pos);
    // Setup comes after Set_Position so that it works from the new place and angles.
    aSys.Setup(false);
}

// The system is built and placed in the unit in force at the call, so a test that changes UnitType
// has to ask for a new one.
std::unique_ptr<TKPSystemSingleSpeaker> PlacedSpeaker(const char* aID)
{
    auto s = std::make_unique<TKPSystemSingleSpeaker>(CatalogueSpeaker(aID));
    PlaceSingle(*s);
    return s;
}

std::unique_ptr<TKPSystemWedgeArray> PlacedWedges(int32_t aNum)
{
    auto w = std::make_unique<TKPSystemWedgeArray>(CatalogueSpeaker("M12W"));
    // The count is set before PlaceSingle, whose Setup call then builds that many wedges. Handing
    // back the system's own setup ID leaves the setup as it was. A count of 0 is allowed and gives
    // an empty fan.
    w->Set_Param(aNum, w->Get_SetupIDStr());
    PlaceSingle(*w);
    return w;
}

/// A block through a memory stream back into a new system of the product.
template <class S>
std::unique_ptr<S> SingleRoundTrip(S& aSys)
{
    // Reset rewinds the stream to the start of the block before it is read. The new system begins
    // with the product's defaults, so a test proves something only for fields it has set to other
    // values.
    auto m = TWStreamer::Create_Memory();
    aSys.StreamWriter(*m, false);
    m->Reset();
    auto back = std::make_unique<S>(aSys.Get_ProtoType());
    back->StreamReader(*m);
    return back;
}

// Given in metres. A test that runs in feet has to pass it through VectorFromSI first.
const T3Vector SingleListener{12, 2, 1.2};

} // namespace

TEST(KP_System_SingleSpeaker, DefaultsFromTheProduct)
{
    struct Case
    {
        const char* id;
        TKPSingleSpeakerTypes type;
        int32_t coverage;
        double rotation;
        TKPVertTypes mounting;
    };
    // Each row differs in speaker type. Only KD24 starts turned, by 90 degrees, and only Wxm2_16
    // is mounted at the bottom.
    const Case cases[] = {
        {"P12", csp_Standard, 0, 0, kdm_Top},
        {"CV215", csp_Coverage, 0, 0, kdm_Top},
        {"KD24", csp_Kd, 0, 90, kdm_Top},
        {"Wxm2_16", csp_Wxm, 0, 0, kdm_Bottom},
    };
    for (const Case& c : cases) {
        TKPSystemSingleSpeaker s(CatalogueSpeaker(c.id));
        EXPECT_EQ(s.Get_SystemType(), kps_SingleSpeaker) << c.id;
        EXPECT_EQ(s.Get_SingleSpeakerType(), c.type) << c.id;
        EXPECT_EQ(s.Get_CoverageIndex(), c.coverage) << c.id;
        EXPECT_EQ(s.Get_AxialRotationCabinet(), c.rotation) << c.id;
        EXPECT_EQ(s.Get_VertMountingType(), c.mounting) << c.id;
        EXPECT_EQ(s.Get_CombiArrayType(), cat_Single) << c.id;
        EXPECT_EQ(s.Get_ProtoType_IDStr(), QString::fromLatin1(c.id));
    }

    // a table without a Default (read as 0) starts at the first entry, and a
    // default of 2 at the second
    auto copy = CatalogueSpeaker("CV215")->MakeCopy();
    // The default is changed on a copy because the catalogue's product is shared with the other
    // tests.
    auto* sp = dynamic_cast<TKPProtoSpeaker*>(copy.get());
    ASSERT_NE(sp, nullptr);
    sp->Set_DefaultCoverageAngleIndex(0);
    EXPECT_EQ(TKPSystemSingleSpeaker(sp).Get_CoverageIndex(), 0);
    sp->Set_DefaultCoverageAngleIndex(2);
    // The product counts its default from one and the system from zero: 2 becomes index 1, while 0
    // stays at 0 and does not become -1.
    EXPECT_EQ(TKPSystemSingleSpeaker(sp).Get_CoverageIndex(), 1);

    // a combination member facing backwards
    auto member = TKPSystemSingleSpeaker::CreateCombi(CatalogueSpeaker("P12"), cat_FlownCombi, true);
    // The last argument of CreateCombi, true, is what turns the member round to inc_BA.
    EXPECT_EQ(member->Get_CombiArrayType(), cat_FlownCombi);
    EXPECT_EQ(member->Get_IndividualCardioType(), inc_BA);

    // a prototype that is no speaker is refused
    TKPSystemSingleSpeaker s(CatalogueSpeaker("P12"));
    EXPECT_THROW(s.Set_Prototype(CatalogueProduct<TKPPrototype>("LynK12")), EInvalidCast);
}

TEST(KP_System_SingleSpeaker, RotationAndMounting)
{
    auto copy = CatalogueSpeaker("P12")->MakeCopy();
    auto* sp = dynamic_cast<TKPProtoSpeaker*>(copy.get());
    ASSERT_NE(sp, nullptr);
    // Set on the copy before the system is built from it, so that the whole test runs with a
    // product that does not turn.
    sp->FAxialRotationType = axr_None;
    TKPSystemSingleSpeaker s(sp);

    s.Set_MountingUpsideDown(true);
    // Upside down is not a flag of its own here: it is stored as a cabinet turn of 180 degrees.
    EXPECT_EQ(s.Get_AxialRotationCabinet(), 180);
    EXPECT_TRUE(s.Get_MountingUpsideDown());
    s.Set_AxialRotation(35, 0);
    EXPECT_TRUE(s.Get_MountingUpsideDown());   // any turn reads as upside down
    EXPECT_EQ(s.Get_HornCabRotType(), hv_Vert);

    // a product that does not turn reads back 0 whatever was stored
    double rot = -1;
    TKPAxialRotationTypes rt = axr_Cross;
    TKPRadiationTypes rad = kprad_Cardio;
    int32_t xpr = -1;
    TKPIndividualCardioTypes ic = inc_BA;
    TKPAsymHornTypes horn = ash_NarrowTop;
    // This call changes the system. Before it, the stored 35 degrees read as upside down; after
    // it, with no setter in between, they no longer do, and the horn is back to hv_Horiz. The
    // checks before and after must therefore keep their order.
    s.Get_Param(rot, rt, rad, xpr, ic, horn);
    EXPECT_EQ(rot, 0);
    EXPECT_EQ(rt, axr_None);
    EXPECT_FALSE(s.Get_MountingUpsideDown());
    EXPECT_EQ(s.Get_HornCabRotType(), hv_Horiz);

    // a quarter turn adds to the cabinet turn and swaps height and width
    s.Set_AxialRotType(gax_90);
    s.Set_AxialRotation(10, 0);
    double cab = 0, hornRot = 0;
    bool onlyCab = true, onlyHorn = true;
    s.Get_AxialRotation(cab, hornRot, onlyCab, onlyHorn);
    // Get_AxialRotation gives back the stored turn even though the product is axr_None: 10 degrees
    // plus the quarter turn of 90 make 100.
    EXPECT_EQ(cab, 100);
    EXPECT_FALSE(onlyCab);
    EXPECT_FALSE(onlyHorn);
    EXPECT_EQ(s.Get_CabHeight(), sp->Get_Width());
    EXPECT_EQ(s.Get_CabWidth(), sp->Get_Height());
}

TEST(KP_System_SingleSpeaker, StreamBlocks)
{
    // the newest block keeps every field
    TKPSystemSingleSpeaker s(CatalogueSpeaker("CV215"));
    // Rotation, coverage, mounting and combination all get values a new CV215 does not start with
    // (0, 0, kdm_Top, cat_Single), so their checks pass only if the block carried them.
    s.Set_Param(45, 2, QStringLiteral("Std"));
    s.Set_ArrayRadType(art_Broad);
    s.Set_VertMountingType(kdm_Center);
    s.Set_AxialRotType(gax_270);
    s.Set_CombiArrayType(cat_StackedCombi);
    s.Set_IndividualCardioType(inc_BA);
    s.Set_XPRIndex(3);
    auto back = SingleRoundTrip(s);
    EXPECT_EQ(back->Get_AxialRotationCabinet(), 45);
    EXPECT_EQ(back->Get_CoverageIndex(), 2);
    EXPECT_EQ(back->Get_SetupIDStr(), QStringLiteral("Std"));
    EXPECT_EQ(back->Get_ArrayRadType(), art_Broad);
    EXPECT_EQ(back->Get_VertMountingType(), kdm_Center);
    EXPECT_EQ(back->Get_AxialRotType(), gax_270);
    EXPECT_EQ(back->Get_CombiArrayType(), cat_StackedCombi);
    EXPECT_EQ(back->Get_IndividualCardioType(), inc_BA);
    EXPECT_EQ(back->Get_XPRIndex(), 3);

    // older blocks, written field by field as the older programs did
    struct Case
    {
        const char* name;
        const char* id;
        int32_t version;
        int32_t index;      ///< the stored coverage index
        int32_t reserved;   ///< the reserved int32
        int32_t h, v;       ///< the nested angle pair of version 10
        // The coverage index the system must have after reading.
        int32_t expected;
    };
    // In version 10 the angle pair wins over the stored index: 40 and 90 give entry 2 although the
    // index says 0, and 33 and 33 match nothing and give 0 although it says 1. KD24 in version 11
    // takes the 1 from the reserved field. An index of 12 in version 9 falls back to 0. For
    // version 1 the index 2 is never written, so the default stays.
    const Case cases[] = {
        {"coverage v10 from its angle pair", "CV215", 10, 0, 0, 40, 90, 2},
        {"coverage v10, a pair the table lacks", "CV215", 10, 1, 0, 33, 33, 0},
        {"coverage v12 keeps its index", "CV215", 12, 1, 0, 0, 0, 1},
        {"Kd v11 from the reserved field", "KD24", 11, 0, 1, 0, 0, 1},
        {"Kd v12 keeps its index", "KD24", 12, 1, 0, 0, 0, 1},
        {"coax v9, an index the old table lacks", "CX12", 9, 12, 0, 0, 0, 0},
        {"v1 keeps the defaults", "CV215", 1, 2, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TKPSystemSingleSpeaker src(CatalogueSpeaker(c.id));
        auto m = TWStreamer::Create_Memory();
        // The qualified call writes the base class's part alone, and the speaker's own block
        // follows by hand with the version under test.
        src.TKPSystemBase::StreamWriter(*m, false);
        m->WriteBegin(c.version);
        // A field is written from the version that introduced it onwards, in the order the reader
        // expects. The list may only grow at its end, or older blocks would be read out of step.
        if (c.version >= 2) m->WriteZahl(0);
        if (c.version >= 3) m->WriteType(kprad_Omni);
        if (c.version >= 4) m->WriteInt(0);
        if (c.version >= 5) m->WriteType(ash_Sym);
        if (c.version >= 6) m->WriteString(QString());
        if (c.version >= 7) m->WriteInt(c.reserved);
        if (c.version >= 8) m->WriteType(inc_FR);
        if (c.version >= 9) m->WriteInt(c.index);
        // The pair is the exception: it belongs to version 10 alone, as a nested block with a
        // begin, version and end of its own.
        if (c.version == 10) {
            m->WriteBegin(1);
            m->WriteInt(c.h);
            m->WriteInt(c.v);
            m->WriteDummyBytes(4);
            m->WriteEnd();
        }
        if (c.version >= 13) {
            m->WriteType(art_Normal);
            m->WriteType(kdm_Top);
        }
        if (c.version >= 14) m->WriteType(gax_None);
        if (c.version >= 15) m->WriteType(cat_Single);
        m->WriteEnd();
        m->Reset();
        // A new system, so that an expected 0 is not left over from the row before.
        TKPSystemSingleSpeaker dst(CatalogueSpeaker(c.id));
        dst.StreamReader(*m);
        EXPECT_EQ(dst.Get_CoverageIndex(), c.expected) << c.name;
    }
}

TEST(KP_System_SingleSpeaker, EquipmentAndTallies)
{
    TList tally;
    TObjListOf<TKPEquipmentItem> items;
    TKPProtoSpeaker* cv = CatalogueSpeaker("CV215");
    TKPProtoSpeaker* wedge = CatalogueSpeaker("M12W");
    // The tally is counted in the tags of the catalogue's products, which outlive this test. They
    // are cleared here and again at the end, so that no count passes from one test to another.
    cv->Set_Tag(0);
    wedge->Set_Tag(0);

    TKPSystemSingleSpeaker s(cv);
    s.Set_CoverageIndex(2);   // 40 x 90: the narrower part first
    s.Get_ListOfPrototypeSpeakers(tally);
    s.Get_ListOfEquipmentItems(items);
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Get(0)->FQty, 1);
    EXPECT_EQ(items.Get(0)->FParamStr, QStringLiteral("40x90"));
    EXPECT_EQ(cv->Get_Tag(), 1);

    TKPSystemWedgeArray w(wedge);
    w.Set_Param(4, QString());
    w.Get_ListOfPrototypeSpeakers(tally);
    // Called twice on purpose: the tag adds up the wedges, 4 + 4 = 8, while the product enters the
    // list once.
    w.Get_ListOfPrototypeSpeakers(tally);
    w.Get_ListOfEquipmentItems(items);
    EXPECT_EQ(wedge->Get_Tag(), 8);
    EXPECT_EQ(tally.Count(), 2);   // each product once
    // The second system's line is added behind the first one's, so the wedges are at index 1.
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Get(1)->FQty, 4);
    EXPECT_EQ(items.Get(1)->FPrototypeStr, wedge->Get_NameStr());
    cv->Set_Tag(0);
    wedge->Set_Tag(0);
}

TEST(KP_System_WedgeArray, MaximumCountAndBlocks)
{
    TKPProtoSpeaker* wedge = CatalogueSpeaker("M12W");
    const double angle = wedge->GetCabinetAngleHoriz();
    // Stops the test before the angle is used as a divisor.
    ASSERT_GT(angle, 0);
    TKPSystemWedgeArray w(wedge);
    int32_t n = -1, most = -1;
    w.Get_Param(n, most);
    EXPECT_EQ(n, 0);
    // As many wedges as fill a full circle, rounded to the nearest count: an angle of 50 degrees
    // would give 360 / 50 = 7.2, so 7.
    EXPECT_EQ(most, int32_t(std::lround(360.0 / angle)));

    // a product without a horizontal cabinet angle allows one wedge
    for (double side : {0.0, -10.0}) {
        auto copy = wedge->MakeCopy();
        auto* sp = dynamic_cast<TKPProtoSpeaker*>(copy.get());
        ASSERT_NE(sp, nullptr);
        // All angles are cleared before Left is set, so nothing else adds to the cabinet's angle.
        // Zero would mean a division by zero and -10 a negative count; both have to end as 1.
        sp->FCabinet.Angles = T4Vector{};
        sp->FCabinet.Angles.Left = side;
        TKPSystemWedgeArray flat(sp);
        flat.Get_Param(n, most);
        EXPECT_EQ(most, 1) << side;
    }

    // the default is one set-up wedge; a block of version 1 keeps the setup
    // chosen at construction
    w.Build_Default(QStringLiteral("W"), nullptr, nullptr);
    ASSERT_NE(w.Get_DrawWedgeArray(), nullptr);
    EXPECT_EQ(w.Get_DrawWedgeArray()->Get_NumDrawSpeakers(), 1);
    // The newest block carries the setup ID, so the round trip brings back this one and not the
    // product's default.
    w.Set_Param(3, QStringLiteral("Other"));
    EXPECT_EQ(SingleRoundTrip(w)->Get_SetupIDStr(), QStringLiteral("Other"));
    auto m = TWStreamer::Create_Memory();
    w.TKPSystemBase::StreamWriter(*m, false);
    // Version 1 holds nothing but the count. The name given to w is not in the block, so the
    // system read from it keeps the default setup of its product.
    m->WriteBegin(1);
    m->WriteInt(3);
    m->WriteEnd();
    m->Reset();
    TKPSystemWedgeArray old(wedge);
    old.StreamReader(*m);
    old.Get_Param(n, most);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(old.Get_SetupIDStr(), wedge->Get_DefaultSetupIDStr());
}

TEST(KP_System_SingleSpeaker, PressureSum)
{
    for (const char* id : {"P12", "CV215", "Wxm2_16", "K210"}) {
        auto s = PlacedSpeaker(id);
        ASSERT_NE(s->Get_DrawSpeaker(), nullptr) << id;
        const Complex plain = SystemPressureAt(*s, 1000, SingleListener);
        EXPECT_GT(PressureMagnitude(plain), 0) << id;

        // the factory's table mutes and inverts the P12; the other types
        // reach the pressure by ways of their own
        if (std::string_view(id) != "P12") {
            SCOPED_TRACE(id);
            ExpectMutesIgnoresTheMuteAndInverts(*s, 1000, SingleListener);
        }

        // no weighting for any level type; air absorption for sp_MIF too
        const T3Vector far{80, 0, 1.2};
        const Complex spl = SystemPressureAt(*s, 8000, far, true, sp_SPL);
        for (TLynSPTypes t : {sp_MIF, sp_dBA, sp_125})
            ExpectSameSinglePressure(SystemPressureAt(*s, 8000, far, true, t), spl, 1e-14, id);
        Complex dry{};
        // The switch is program-wide, so it is put back straight after the dry sum; left on, the
        // products that follow would be summed without air.
        AirAbsIgnore = true;
        dry = SystemPressureAt(*s, 8000, far, true, sp_MIF);
        AirAbsIgnore = false;
        EXPECT_LT(PressureMagnitude(spl), 0.9 * PressureMagnitude(dry)) << id;

        // the radiation points at the base point: every distance counts as half a metre
        const T3Vector B = s->Get_DrawSpeaker()->Get_RadPointBase();
        // Without the lower limit a distance of 0 could divide by zero. Only a finite result is
        // asked for, not a particular level.
        const Complex atBase = SystemPressureAt(*s, 100, B);
        EXPECT_TRUE(std::isfinite(atBase.x) && std::isfinite(atBase.y)) << id;
    }
}

TEST(KP_System_SingleSpeaker, FeetAndMetresGiveTheSamePressures)
{
    const double f = 4000;
    // The system that aMake returns lives until the sum is done, because the temporary lasts to
    // the end of the full expression.
    auto metresOf = [&](auto aMake) { return SystemPressureAt(*aMake(), f, SingleListener); };
    const Complex p12 = metresOf([] { return PlacedSpeaker("P12"); });
    const Complex wxm = metresOf([] { return PlacedSpeaker("Wxm2_16"); });
    const Complex fan = metresOf([] { return PlacedWedges(3); });
    // From here on new systems and positions are in feet, so the three reference sums have to be
    // taken before this line. The guard restores the unit when the test ends.
    TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
    const T3Vector at = VectorFromSI(SingleListener);
    // The conversion to feet and back rounds, hence 1e-9 and not the 1e-14 used where the same
    // system is summed twice.
    ExpectSameSinglePressure(SystemPressureAt(*PlacedSpeaker("P12"), f, at), p12, 1e-9, "P12");
    ExpectSameSinglePressure(SystemPressureAt(*PlacedSpeaker("Wxm2_16"), f, at), wxm, 1e-9, "Wxm2_16");
    ExpectSameSinglePressure(SystemPressureAt(*PlacedWedges(3), f, at), fan, 1e-9, "wedges");
}

TEST(KP_System_WedgeArray, PressureSum)
{
    auto w = PlacedWedges(4);
    ASSERT_EQ(w->Get_DrawWedgeArray()->Get_NumDrawSpeakers(), 4);
    const Complex four = SystemPressureAt(*w, 1000, SingleListener);
    EXPECT_GT(PressureMagnitude(four), 0);
    // The level type must not matter: sp_dBA gives the pressure of sp_SPL.
    ExpectSameSinglePressure(SystemPressureAt(*w, 1000, SingleListener, true, sp_dBA), four, 1e-14, "no weighting");
    // an empty fan is evaluated all the same: true and 0
    auto none = PlacedWedges(0);
    // Starts as false, so the true checked below can only come from the call.
    bool r = false;
    EXPECT_EQ(PressureMagnitude(SystemPressureAt(*none, 1000, SingleListener, false, sp_SPL, &r)), 0);
    EXPECT_TRUE(r);
}

TEST(KP_System_SingleSpeaker, AllBandsEqualTheSingleSum)
{
    std::vector<double> frequs;
    // Third-octave steps, three to the doubling: b = 0 gives 20 Hz, b = 3 gives 40 Hz and b = 30
    // gives 20480 Hz.
    for (int32_t b = 0; b < 31; ++b) frequs.push_back(20.0 * std::pow(2.0, b / 3.0));
    std::vector<std::unique_ptr<TKPSystemBase>> systems;
    for (const char* id : {"P12", "CV215", "KD24", "CX12", "Wxm2_16", "CS221", "C6"}) systems.push_back(PlacedSpeaker(id));
    systems.push_back(PlacedWedges(4));
    // Index 5 is the CS221 in the list above, the one system that is inverted below. A change to
    // the order of the list has to be followed here.
    auto* cardio = dynamic_cast<TKPSystemSingleSpeaker*>(systems[5].get());
    // The points lie in front, behind, about 0.22 m from the system's position, where the
    // near-field limit can matter, and far to the side.
    const T3Vector points[] = {SingleListener, {-6, 1, 1.2}, {0.2, 0.1, 3.0}, {30, -20, 0}};
    for (const auto& sys : systems) {
        TKPElectronicsRec e = sys->Get_Electronics();
        e.Invert = sys.get() == cardio;
        e.DelayTime = 0.004;
        e.DelaySpecType = dsp_Time;
        sys->Set_Electronics(e);
        // The factor of 0.5 must be the one given to Calc_Pressure_3D below, or the two sums
        // differ by their ratio.
        TKPPressureBands bands(frequs, sp_dBA, 0.5);
        // Each type has its own method for adding sources. The list holds only single speakers and
        // one wedge array, so whatever is not the first is the second.
        int32_t added = 0;
        if (auto* s = dynamic_cast<TKPSystemSingleSpeaker*>(sys.get()))
            added = bands.Add_SingleSpeaker(*s);
        else
            added = bands.Add_WedgeArray(*dynamic_cast<TKPSystemWedgeArray*>(sys.get()));
        const std::string name = sys->Get_ProtoType_IDStr().toStdString();
        ASSERT_GT(added, 0) << name;
        for (int32_t width : RunnableVectorWidths()) {
            // The sources are added once and kept; only the width changes from pass to pass.
            bands.Set_VectorWidth(width);
            for (const T3Vector& p : points) {
                // Add_Pressure adds to what the arrays hold, so they start at zero for each point
                // and gather all sources before the comparison.
                std::vector<double> re(frequs.size(), 0.0), im(frequs.size(), 0.0);
                for (int32_t s = 0; s < bands.Get_NumSources(); ++s)
                    EXPECT_TRUE(bands.Add_Pressure(s, p, nullptr, nullptr, re.data(), im.data()));
                for (size_t b = 0; b < frequs.size(); ++b) {
                    Complex one{};
                    ASSERT_TRUE(sys->Calc_Pressure_3D(frequs[b], p, nullptr, nullptr, nullptr, one, 0.5));
                    const double tol = 1e-9 * std::max(PressureMagnitude(one), 1e-300) + 1e-300;
                    EXPECT_NEAR(re[b], one.x, tol) << name << " band " << b << " width " << width;
                    EXPECT_NEAR(im[b], one.y, tol) << name << " band " << b << " width " << width;
                }
            }
        }
    }

    // nothing of a muted system, none of a K210 (its own sum answers it)
    auto muted = PlacedSpeaker("P12");
    muted->Set_IsSystemMute(true);
    TKPPressureBands bands(frequs, sp_SPL, 1);
    // A muted system is left out when sources are gathered, so the workers have nothing to skip
    // later.
    EXPECT_EQ(bands.Add_SingleSpeaker(*muted), 0);
    EXPECT_EQ(bands.Add_SingleSpeaker(*PlacedSpeaker("K210")), 0);
    auto fan = PlacedWedges(4);
    fan->Set_IsSystemMute(true);
    EXPECT_EQ(bands.Add_WedgeArray(*fan), 0);
}
