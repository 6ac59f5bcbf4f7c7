// The cardioid sub group: arrangements the product offers, the treated
// sub's settings, the lists, its block, and its pressure sum (polarity,
// the stored amplitude 0, absorption, units) with the all-band sum
// of the map workers against it.

#include "KP_System_CardioSubs.h"
#include "KP_System_PressureBands.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "KP_Common.h"
#include "KP_Prototype_Items.h"
#include "Platform/List.h"
#include "StreamTestUtils.h"
#include "SystemsTestUtils.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

/// A group of the catalogue's product in arrangement aType, 1 m up, set up.
std::unique_ptr<TKPSystemCardioSub> CardioGroup(TCardioSubTypes aType, TKPProtoCardioSub* aProto = nullptr)
{
    // A test may pass its own altered product instead of the catalogue's. The pointer does not
    // transfer ownership, so the tests declare the owner of the copy before the group, which makes
    // the group go first.
    auto sys = std::make_unique<TKPSystemCardioSub>(aProto != nullptr ? aProto
                                                                       : CatalogueProduct<TKPProtoCardioSub>("CardioSub_S118"));
    sys->Build_Default(QStringLiteral("Subs"), nullptr, nullptr);
    sys->Set_Params(aType, QString());
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 1};
    sys->Set_Position(pos);
    // Setup runs last, when arrangement and height are settled, so that the drawn subs the tests
    // ask for match both.
    sys->Setup(false);
    return sys;
}

// A listening point in metres, ahead of the group and slightly to one side. It has to go through
// VectorFromSI when the display unit is feet.
const T3Vector CardioFront{12, 1, 1.5};

} // namespace

TEST(KP_System_CardioSub, ArrangementsAndSetup)
{
    auto* g20 = CatalogueProduct<TKPProtoCardioSub>("CardioSub_G20");   // offers one sub and three
    TKPSystemCardioSub sys(g20);
    EXPECT_EQ(sys.Get_SystemType(), kps_CardioSub);
    EXPECT_EQ(sys.Get_CardioType(), cst_Omni1);
    EXPECT_TRUE(sys.Get_SetupIDStr().isEmpty());
    EXPECT_EQ(sys.Get_ProtoType_IDStr(), QStringLiteral("CardioSub_G20"));
    EXPECT_EQ(sys.Get_ProtoType_Speaker(), g20->FProtoSpeaker);

    sys.Set_CardioType(cst_Cardio3);
    EXPECT_EQ(sys.Get_CardioType(), cst_Cardio3);
    // Set_CardioType checks the product's offer and silently keeps the old value, whereas
    // Set_Params below takes the same kind of unoffered arrangement without a check.
    sys.Set_CardioType(cst_Cardio2_SBSR);   // not offered: stays
    EXPECT_EQ(sys.Get_CardioType(), cst_Cardio3);
    sys.Set_Params(cst_Cardio2_SBSL, QStringLiteral(" raw "));   // stored as given
    EXPECT_EQ(sys.Get_CardioType(), cst_Cardio2_SBSL);
    EXPECT_EQ(sys.Get_SetupIDStr(), QStringLiteral(" raw "));
    // Set_SetupIDStr trims blanks, tabs and line ends at both ends but keeps the inner blank,
    // unlike Set_Params, which kept " raw " whole.
    sys.Set_SetupIDStr(QStringLiteral("  \tCardio 60 \n"));
    EXPECT_EQ(sys.Get_SetupIDStr(), QStringLiteral("Cardio 60"));
}

TEST(KP_System_CardioSub, TreatedSubListsAndDrawnSubs)
{
    auto* proto = CatalogueProduct<TKPProtoCardioSub>("CardioSub_S118");
    struct Case
    {
        const char* name;
        TCardioSubTypes type;
        int32_t subs;
        int32_t treated;   ///< drawn index, -1 none
    };
    // With two subs the treated one is drawn index 1 or 0 depending on the side, with three it is
    // the middle one, and a single sub has none.
    const Case cases[] = {{"one sub", cst_Omni1, 1, -1},
                          {"two, treated right", cst_Cardio2_SBSR, 2, 1},
                          {"two, treated left", cst_Cardio2_SBSL, 2, 0},
                          {"three", cst_Cardio3, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = CardioGroup(c.type, proto);
        // Stops here on a wrong count, because the loop below indexes the drawn subs up to c.subs.
        ASSERT_EQ(sys->Get_DrawCardioSub()->Get_NumDrawSpeakers(), c.subs);
        double protoAmpl = 0, protoDelay = 0;
        proto->Get_CardioSubSettings(c.type, protoAmpl, protoDelay);
        for (int32_t i = 0; i < c.subs; ++i) {
            // Both start at -1, a value no branch expects, so a call that failed to write them
            // would show.
            double a = -1, d = -1;
            sys->Get_SubCardioSettings(i, a, d);
            const bool treated = i == c.treated;
            // An untreated sub answers the neutral pair, amplitude 1 and delay 0, and only the
            // treated one gets the product's values.
            EXPECT_EQ(a, treated ? protoAmpl : 1.0) << i;
            EXPECT_EQ(d, treated ? protoDelay : 0.0) << i;
            // the treated sub is the one facing backwards, inverted
            EXPECT_EQ(sys->Get_DrawCardioSub()->Get_DrawSpeaker(i)->IsReverseMounted(), treated) << i;
        }

        // the speaker counted once per sub held, one equipment line of that quantity
        TKPProtoSpeaker* sp = sys->Get_ProtoType_Speaker();
        // The tag serves as the counter and lives in the product, which the cases share, so it
        // must start from 0 each time.
        sp->Set_Tag(0);
        TList speakers;
        sys->Get_ListOfPrototypeSpeakers(speakers);
        // The second call is deliberate: the speaker must stay listed once while its tag goes on
        // counting. Three subs asked twice give one entry and a tag of 6.
        sys->Get_ListOfPrototypeSpeakers(speakers);
        ASSERT_EQ(speakers.Count(), 1);
        EXPECT_EQ(sp->Get_Tag(), 2 * c.subs);
        sp->Set_Tag(0);
        TObjListOf<TKPEquipmentItem> equipment;
        sys->Get_ListOfEquipmentItems(equipment);
        ASSERT_EQ(equipment.Count(), 1);
        EXPECT_EQ(equipment.Get(0)->FPrototypeStr, sp->Get_NameStr());
        EXPECT_EQ(equipment.Get(0)->FQty, c.subs);
    }
    // the catalogue's treated sub waits for the sound of the others to reach
    // its front, a cabinet depth behind theirs; beside one it plays at its
    // level, between two at twice theirs
    const double depthTime = proto->FProtoSpeaker->Get_Depth() / c_Medium;
    for (const auto& [type, ampl] : {std::pair{cst_Cardio2_SBSR, 1.0}, {cst_Cardio2_SBSL, 1.0}, {cst_Cardio3, 2.0}}) {
        SCOPED_TRACE(int(type));
        double a = 0, d = 0;
        proto->Get_CardioSubSettings(type, a, d);
        EXPECT_NEAR(a, ampl, 1e-5);
        EXPECT_NEAR(d, depthTime, 1e-7);
    }
}

TEST(KP_System_CardioSub, StoredAmplitudeZeroCountsAsOne)
{
    auto* proto = CatalogueProduct<TKPProtoCardioSub>("CardioSub_S118");
    // The settings are changed on copies, so the catalogue's product stays as it was for the other
    // tests.
    auto copyOwner = proto->MakeCopy();
    auto* unity = dynamic_cast<TKPProtoCardioSub*>(copyOwner.get());
    ASSERT_NE(unity, nullptr);
    auto zeroOwner = proto->MakeCopy();
    auto* zero = dynamic_cast<TKPProtoCardioSub*>(zeroOwner.get());
    TElectronicSettingsRec e = proto->Get_ElecSettings();
    // Both copies start from the same settings and differ only in SBS3, 1 in one and 0 in the
    // other, so any difference in pressure could come only from how 0 is read.
    e.CardioAmpl.SBS3 = 1;
    unity->Set_ElecSettings(e);
    e.CardioAmpl.SBS3 = 0;
    zero->Set_ElecSettings(e);

    auto withUnity = CardioGroup(cst_Cardio3, unity);
    auto withZero = CardioGroup(cst_Cardio3, zero);
    double a = 0, d = 0;
    // Index 1 is the middle sub, the treated one of the three.
    withZero->Get_SubCardioSettings(1, a, d);
    EXPECT_EQ(a, 1.0);
    const Complex pu = SystemPressureAt(*withUnity, 63, CardioFront);
    const Complex pz = SystemPressureAt(*withZero, 63, CardioFront);
    // Without this check two silent groups would also compare equal below.
    EXPECT_GT(PressureMagnitude(pz), 0);
    EXPECT_EQ(pz.x, pu.x);
    EXPECT_EQ(pz.y, pu.y);
}

TEST(KP_System_CardioSub, TheTreatedSubIsInverted)
{
    // two subs side by side, the treated one without extra level or delay:
    // far above both, where their paths are equal, they cancel
    auto* proto = CatalogueProduct<TKPProtoCardioSub>("CardioSub_S118");
    auto plainOwner = proto->MakeCopy();
    auto* plain = dynamic_cast<TKPProtoCardioSub*>(plainOwner.get());
    ASSERT_NE(plain, nullptr);
    TElectronicSettingsRec e = proto->Get_ElecSettings();
    // Amplitude 1 and delay 0 leave the reversed polarity as the treated sub's only electronic
    // difference.
    e.CardioAmpl.SBSR = 1;
    e.CardioTime.SBSR = 0;
    plain->Set_ElecSettings(e);
    auto pair = CardioGroup(cst_Cardio2_SBSR, plain);
    auto one = CardioGroup(cst_Omni1, plain);
    const TKPDrawGL_CardioSub* draw = pair->Get_DrawCardioSub();
    const T3Vector b0 = draw->Get_DrawSpeaker(0)->Get_RadPointBase(), b1 = draw->Get_DrawSpeaker(1)->Get_RadPointBase();
    // The point lies over the middle between the two radiation points, so both paths are equally
    // long. The ASSERT confirms this, since a path difference would spoil the cancellation.
    const T3Vector above{(b0.x + b1.x) / 2, (b0.y + b1.y) / 2, 60};
    ASSERT_NEAR(Distance3Vector(b0, above), Distance3Vector(b1, above), 1e-9);
    const double single = PressureMagnitude(SystemPressureAt(*one, 40, above));
    ASSERT_GT(single, 0);
    // Two equal subs in phase would give about twice the single level and inverted ones nearly
    // nothing, so a limit of 5 percent of one sub tells the two apart clearly.
    EXPECT_LT(PressureMagnitude(SystemPressureAt(*pair, 40, above)), 0.05 * single);
}

TEST(KP_System_CardioSub, BlockRoundTripAndStoredBlock)
{
    auto* proto = CatalogueProduct<TKPProtoCardioSub>("CardioSub_S118");
    auto src = CardioGroup(cst_Cardio2_SBSL, proto);
    src->Set_SetupIDStr(QStringLiteral("Cardio"));
    auto S = TWStreamer::Create_Memory();
    src->StreamWriter(*S, false);
    S->Reset();
    TKPSystemCardioSub back(proto);
    back.StreamReader(*S);
    EXPECT_TRUE(S->Eof());
    // The drawn subs are asked for only after this call, which follows the read as it does when a
    // project is loaded.
    back.AfterLoadProject();
    EXPECT_EQ(back.Get_CardioType(), cst_Cardio2_SBSL);
    EXPECT_EQ(back.Get_SetupIDStr(), QStringLiteral("Cardio"));
    EXPECT_EQ(back.Get_DrawCardioSub()->Get_NumDrawSpeakers(), 2);

    // an arrangement no group has keeps the one given at construction
    auto B = TWStreamer::Create_Memory();
    TKPSystemCardioSub plain(proto);
    // The qualified call writes only the base part, so the group's own block can be composed by
    // hand after it: version, arrangement, setup name, end.
    plain.TKPSystemBase::StreamWriter(*B, false);
    B->WriteBegin(1);
    // 7 matches no arrangement. The reader must still consume the value, or the setup name "X"
    // after it would be read from the wrong place.
    B->WriteCardinal(7);
    B->WriteString(QStringLiteral("X"));
    B->WriteEnd();
    B->Reset();
    TKPSystemCardioSub odd(proto);
    odd.StreamReader(*B);
    EXPECT_TRUE(B->Eof());
    EXPECT_EQ(odd.Get_CardioType(), cst_Omni1);
    EXPECT_EQ(odd.Get_SetupIDStr(), QStringLiteral("X"));

    // a cut block breaks the read
    const QByteArray whole = BytesOf(*S);
    // Six bytes are more than the four of the closing tag, so the data runs out before the block
    // is complete.
    auto cut = StreamerOf(whole.left(whole.size() - 6));
    TKPSystemCardioSub target(proto);
    EXPECT_TRUE(RaisesBroken([&] { target.StreamReader(*cut); }));
}

TEST(KP_System_CardioSub, PressureAbsorptionAndUnits)
{
    auto sys = CardioGroup(cst_Cardio3);
    bool result = false;
    const Complex p = SystemPressureAt(*sys, 63, CardioFront, false, sp_SPL, &result);
    EXPECT_TRUE(result);
    EXPECT_GT(PressureMagnitude(p), 0);

    // no weighting, the air absorption at every level type (sp_MIF too)
    const T3Vector far{100, 0, 1.5};
    const Complex spl = SystemPressureAt(*sys, 8000, far, true, sp_SPL);
    for (TLynSPTypes t : {sp_dBA, sp_MIF}) {
        const Complex other = SystemPressureAt(*sys, 8000, far, true, t);
        EXPECT_EQ(other.x, spl.x) << t;
        EXPECT_EQ(other.y, spl.y) << t;
    }
    Complex dry{};
    {
        // The destructor clears the global flag at the closing brace even if the calculation
        // throws. That is why dry is declared outside the block.
        struct TCardioNoAir
        {
            TCardioNoAir() { AirAbsIgnore = true; }
            ~TCardioNoAir() { AirAbsIgnore = false; }
        } noAir;
        dry = SystemPressureAt(*sys, 8000, far, true, sp_MIF);
    }
    // The equal values above would also come out if absorption were missing at all level types; a
    // loss of more than 10 percent against the dry value rules that out.
    EXPECT_LT(PressureMagnitude(spl), 0.9 * PressureMagnitude(dry));

    // the same layout in feet gives the same pressure
    const Complex metres = SystemPressureAt(*sys, 80, CardioFront);
    TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
    auto inFeet = CardioGroup(cst_Cardio3);
    // CardioGroup placed this group at a height of 1 in the current unit, here one foot.
    // Converting gives 1 m, about 3.28 ft, and Setup has to run again for the new position.
    TKPPosRec pos = inFeet->Get_Position();
    pos.P = VectorFromSI(pos.P);
    inFeet->Set_Position(pos);
    inFeet->Setup(false);
    const Complex pf = SystemPressureAt(*inFeet, 80, VectorFromSI(CardioFront));
    EXPECT_NEAR(pf.x, metres.x, 1e-9 * PressureMagnitude(metres));
    EXPECT_NEAR(pf.y, metres.y, 1e-9 * PressureMagnitude(metres));
}

TEST(KP_System_CardioSub, AllBandsEqualTheSingleSum)
{
    std::vector<double> frequs;
    // Thirteen third-octave steps: b = 0 gives 25 Hz and b = 12 gives 25 * 2^4 = 400 Hz.
    for (int32_t b = 0; b < 13; ++b) frequs.push_back(25.0 * std::pow(2.0, b / 3.0));
    struct Case
    {
        const char* name;
        TCardioSubTypes type;
        bool invert;
        double delay;
        T3Vector p;
    };
    const Case cases[] = {{"one sub", cst_Omni1, false, 0, CardioFront},
                          {"two, inverted, delayed", cst_Cardio2_SBSR, true, 0.003, {4, -9, 0}},
                          {"two left, behind", cst_Cardio2_SBSL, false, 0, {-10, 2, 1}},
                          {"three, near", cst_Cardio3, false, 0.001, {0.2, 0.1, 1.2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = CardioGroup(c.type);
        TKPElectronicsRec e = sys->Get_Electronics();
        e.Invert = c.invert;
        // The delay can be given as a time or a distance, and this selects the time set on the
        // next line.
        e.DelaySpecType = dsp_Time;
        e.DelayTime = c.delay;
        e.Attenuation = 2;
        sys->Set_Electronics(e);
        // The same factor goes to the bands and to the single calculation, so losing it on either
        // side would break the comparison.
        const double factor = 0.8;
        TKPPressureBands bands(frequs, sp_MIF, factor);
        // Each sub becomes a source of its own, which lets the loop below build the group's
        // pressure by adding source after source.
        ASSERT_EQ(bands.Add_CardioSub(*sys), CardioSubCount(c.type));
        for (int32_t width : RunnableVectorWidths()) {
            SCOPED_TRACE(width);
            bands.Set_VectorWidth(width);
            // Add_Pressure adds to what the arrays hold, so they start at zero again for each
            // vector width.
            std::vector<double> re(frequs.size(), 0.0), im(frequs.size(), 0.0);
            for (int32_t s = 0; s < bands.Get_NumSources(); ++s)
                EXPECT_TRUE(bands.Add_Pressure(s, c.p, nullptr, nullptr, re.data(), im.data()));
            for (size_t b = 0; b < frequs.size(); ++b) {
                Complex single{};
                sys->Calc_Pressure_3D(frequs[b], c.p, nullptr, nullptr, nullptr, single, factor);
                // The tolerance is relative, 2e-11 for a magnitude of 2, for example. The tiny
                // floor keeps it above zero where the pressure itself is 0.
                const double tol = 1e-11 * std::max(PressureMagnitude(single), 1e-200) + 1e-300;
                EXPECT_NEAR(re[b], single.x, tol) << frequs[b];
                EXPECT_NEAR(im[b], single.y, tol) << frequs[b];
            }
        }
    }
    auto muted = CardioGroup(cst_Cardio3);
    TKPElectronicsRec e = muted->Get_Electronics();
    e.Mute = true;
    muted->Set_Electronics(e);
    TKPPressureBands none(frequs, sp_SPL, 1);
    // A muted group adds no source at all, rather than sources that are silent.
    EXPECT_EQ(none.Add_CardioSub(*muted), 0);
}
