// The sub arrays, classic and horizontal: defaults and lists from the
// catalogue's products, the steering and beam-forming delays, the frequency
// limit and the cardioid pattern of the horizontal row, the blocks with
// their older versions, and the pressure sum (steering direction,
// absorption, units) with the all-band sum of the map workers against it.

#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_PressureBands.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "HW_Filer.h"
#include "KP_Filer.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Setups.h"
#include "Platform/List.h"
#include "StreamTestUtils.h"
#include "SystemsTestUtils.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_Stream_Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

/// A classic sub array of the catalogue's product with aNum subs, placed and set up.
std::unique_ptr<TKPSystemLynArraySubs_Classic> SubColumn(const char* aID, int32_t aNum,
                                                         TLynSteeringGroupTypes aGroup = hwsg_By1,
                                                         double aAngle = 0)
{
    auto sys = std::make_unique<TKPSystemLynArraySubs_Classic>(CatalogueProduct<TKPProtoLynArray>(aID));
    sys->Set_NumSpeakersPerRow(aNum);
    sys->Set_SteeringGroupType(aGroup);
    sys->Set_SteeringAngle(aAngle);
    TKPPosRec pos = sys->Get_Position();
    // The height is in the display unit. A flown column hangs from 8, while a stacked one stands
    // on the ground at 0, so the same helper serves both kinds of product.
    pos.P = {0, 0, sys->IsFlown() ? 8.0 : 0.0};
    sys->Set_Position(pos);
    // Setup comes last because the delays and the drawn subs are derived from the number, group,
    // angle and position set above. A test that changes one of these afterwards has to call Setup
    // again.
    sys->Setup(false);
    return sys;
}

/// The catalogue's horizontal XQ18 row of aNum subs, the row given by the
/// centre distance aSpacing (metres, shown in the display unit), set up.
std::unique_ptr<TKPSystemLynArraySubs_Horiz> SubRow(int32_t aNum, double aSpacing,
                                                    TLynSteeringGroupTypes aGroup = hwsg_By1, double aAngle = 0,
                                                    double aBeamWidth = 0)
{
    auto sys = std::make_unique<TKPSystemLynArraySubs_Horiz>(CatalogueProduct<TKPProtoLynArray>("LynK12_SubsHoriz"));
    sys->Set_NumSpeakersPerRow(aNum);
    // The input type decides how the size number is read. As a sampling distance it is the step
    // from centre to centre, so 4 subs at 0.6 m span 1.8 m between the centres of the end subs.
    sys->Set_SizeInputType(hssi_SamplingDistance);
    // Set_SizeInput expects the display unit, so the metres are converted with the unit in force
    // at the time of the call. This keeps the helper usable while a test has switched the display
    // to feet.
    sys->Set_SizeInput(LengthFromSI(aSpacing));
    sys->Set_SteeringGroupType(aGroup);
    sys->Set_SteeringAngle(aAngle);
    // A beam width of 0, the default here, switches beam forming off and leaves the steering angle
    // as the only source of delays.
    sys->Set_BeamWidthAngle(aBeamWidth);
    sys->Setup(false);
    return sys;
}

// Returning by value copies the delays, so the result stays valid after the system it came from is
// changed or destroyed.
std::vector<double> SubDelays(const TKPSystemLynArraySubs_Base& aSys) { return aSys.Get_IndividualDelays(); }

// The sizes are asserted first because the loop indexes aGot by the length of aWant. The tolerance
// is in seconds: 1e-15 lies far below the millisecond delays compared here, yet well above the
// rounding of a double of that size, about 2e-19.
void ExpectSubDelays(const std::vector<double>& aGot, const std::vector<double>& aWant)
{
    ASSERT_EQ(aGot.size(), aWant.size());
    for (size_t i = 0; i < aWant.size(); ++i) EXPECT_NEAR(aGot[i], aWant[i], 1e-15) << i;
}

/// The all-band sum of a sub array at aP against the single sums, at every vector width.
void ExpectSubBandsEqualSingle(const TKPSystemLynArraySubs_Base& aSys, const T3Vector& aP)
{
    std::vector<double> frequs;
    // Third-octave steps from 16 Hz: b = 3 gives 32 Hz, and the last band, b = 23, lies near 3251
    // Hz.
    for (int32_t b = 0; b < 24; ++b) frequs.push_back(16.0 * std::pow(2.0, b / 3.0));
    // The factor goes into both the band sum and the single sum. Being different from 1, it makes
    // a side that drops it or applies it twice fail the comparison.
    const double factor = 0.7;
    TKPPressureBands bands(frequs, sp_MIF, factor);
    // Each drawn unit becomes one source, so a stacked row counts all its units and not just those
    // of one row. The sources are added once and then reused for every vector width.
    ASSERT_EQ(bands.Add_SubArray(aSys), aSys.Get_DrawLynArraySubs()->Get_NumDrawSpeakers());
    for (int32_t width : RunnableVectorWidths()) {
        SCOPED_TRACE(width);
        bands.Set_VectorWidth(width);
        // Add_Pressure adds the share of one source to what the arrays already hold, so they have
        // to start from zero again for each width.
        std::vector<double> re(frequs.size(), 0.0), im(frequs.size(), 0.0);
        for (int32_t s = 0; s < bands.Get_NumSources(); ++s)
            EXPECT_TRUE(bands.Add_Pressure(s, aP, nullptr, nullptr, re.data(), im.data()));
        for (size_t b = 0; b < frequs.size(); ++b) {
            Complex single{};
            aSys.Calc_Pressure_3D(frequs[b], aP, nullptr, nullptr, nullptr, single, factor);
            // The tolerance scales with the magnitude of the complex pressure and not with the
            // single component, since one component may nearly cancel to zero while the other is
            // large. The two tiny constants keep it above zero when the pressure itself is zero.
            const double tol = 1e-11 * std::max(PressureMagnitude(single), 1e-200) + 1e-300;
            EXPECT_NEAR(re[b], single.x, tol) << frequs[b];
            EXPECT_NEAR(im[b], single.y, tol) << frequs[b];
        }
    }
}

} // namespace

// ================================================================ classic

TEST(KP_System_LynArraySubs, ClassicDefaultsAndListsFromTheProduct)
{
    auto* proto = CatalogueProduct<TKPProtoLynArray>("LynK12_Subs_Flown");
    TKPSystemLynArraySubs_Classic sys(proto);
    TKPProtoSpeaker* sp = sys.Get_Prototype_Speaker();
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sys.Get_SystemType(), kps_LynSubArray);
    EXPECT_EQ(sys.Get_SetupIDStr(), sp->Get_DefaultSetupIDStr());
    EXPECT_EQ(sys.Get_RadiationType(), FirstRadiationType(sp->FRadiation.RadiationSet));
    EXPECT_EQ(sys.Get_RadiationDirectionStr(), QStringLiteral("Omni"));
    EXPECT_TRUE(sys.IsFlown());
    EXPECT_EQ(sys.Get_ProtoType_IDStr(), QStringLiteral("LynK12_Subs_Flown"));
    // The expected rigging settings are made in two steps, general defaults first and then the
    // product's own on top. The order matters, because initialising afterwards would wipe out the
    // product's values.
    TLynClassicMechRec mech;
    InitLynClassicMechRec(mech);
    proto->Setup_DefaultMechSettings(mech);
    EXPECT_EQ(sys.Get_MechSettings().SupportType, mech.SupportType);
    EXPECT_EQ(sys.HasMechSupport(), mech.SupportType != hms_None);

    // So far the values were those of the constructor. Build_Default takes the number of subs from
    // the product's speaker item and also creates the drawn subs, which is why no Setup call is
    // needed before they are counted.
    sys.Build_Default(QStringLiteral("Subs"), nullptr, nullptr);
    const TKPProtoLynArrayItem* item = proto->Get_ProtoTypeItem_Speaker();
    ASSERT_NE(item, nullptr);
    const int32_t n = item->FNumDefault;
    EXPECT_EQ(sys.Get_NumSpeakers(), n);
    ASSERT_NE(sys.Get_DrawLynArraySubs(), nullptr);
    EXPECT_EQ(sys.Get_DrawLynArraySubs()->Get_NumDrawSpeakers(), n);
    EXPECT_EQ(int32_t(sys.Get_IndividualCardioTypes().size()), n);

    // The outputs start with values that differ from the expected ones, for example an angle of -1
    // and no group, so that an output left unwritten shows up.
    TKPRadiationTypes rad = kprad_CardioAlt;
    int32_t num = 0, maxUnits = 0;
    TLynSteeringGroupTypes group = hwsg_None;
    double angle = -1;
    sys.Get_Param(rad, num, maxUnits, group, angle);
    EXPECT_EQ(num, n);
    // Two limits apply, that of the speaker item in standard mounting and that of the whole array,
    // and the smaller one wins.
    EXPECT_EQ(maxUnits, std::min(item->Get_MaxUnits(kpmu_Standard, false), proto->MaxUnitsArray()));
    EXPECT_EQ(group, hwsg_By1);
    EXPECT_EQ(angle, 0);

    // one tally and one equipment line for the whole column
    TList speakers;
    // The tally is kept in the tag of the prototype, not in the system: the list names the speaker
    // once and the tag grows by the number of subs. A count left over from earlier use would be
    // added in, hence the zero before the call and again after it.
    sp->Set_Tag(0);
    sys.Get_ListOfPrototypeSpeakers(speakers);
    ASSERT_EQ(speakers.Count(), 1);
    EXPECT_EQ(sp->Get_Tag(), n);
    sp->Set_Tag(0);
    TObjListOf<TKPEquipmentItem> equipment;
    sys.Get_ListOfEquipmentItems(equipment);
    ASSERT_EQ(equipment.Count(), 1);
    EXPECT_EQ(equipment.Get(0)->FPrototypeStr, sp->Get_NameStr());
    EXPECT_EQ(equipment.Get(0)->FQty, n);

    // the subs count as bass and sub cabinets of the rigging query
    int32_t m = -1, d = -1, b = -1, s = -1;
    // Starting from -1 shows that the two zeros are really written. The same n cabinets appear
    // under both bass and subs, so adding up the four numbers would count them twice.
    sys.Get_NumSpeakerPrototypes(m, d, b, s);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(b, n);
    EXPECT_EQ(s, n);
    TLynArraySpeakerTypeArr types;
    sys.Get_ArrayTypes(types);
    // Index n - 1 is the last sub of the column. The entry right behind it reads kpa_Main, so the
    // type alone does not tell a used entry from an unused one.
    EXPECT_EQ(types[size_t(n - 1)], kpa_Bass);
    EXPECT_EQ(types[size_t(n)], kpa_Main);
    EXPECT_EQ(sys.Get_LynE_MixedArrType(), hwar_BassOnly);
    QString name;
    int32_t items = 0;
    // The query asks for main cabinets, which a column of subs does not have, so it reports
    // failure.
    EXPECT_FALSE(sys.Get_ArraySpeakerInfos(kpa_Main, false, name, items));

    // the cardioid table follows the row: growing appends front entries
    sys.Set_IndividualCardioSpeaker(1, inc_BA);
    sys.Set_NumSpeakersPerRow(n + 2);
    EXPECT_EQ(sys.Get_IndividualCardioSpeaker(1), inc_BA);
    EXPECT_EQ(sys.Get_IndividualCardioSpeaker(n + 1), inc_FR);
    // Shrinking cuts the table to the new length. Asking for an index beyond the table, here 5
    // with one entry left, answers front instead of failing.
    sys.Set_NumSpeakersPerRow(1);
    EXPECT_EQ(int32_t(sys.Get_IndividualCardioTypes().size()), 1);
    EXPECT_EQ(sys.Get_IndividualCardioSpeaker(5), inc_FR);
    // An empty column is a legal state: Setup has to get through it and still leave a draw object,
    // one with 0 speakers.
    sys.Set_NumSpeakersPerRow(0);
    sys.Setup(false);
    EXPECT_EQ(sys.Get_DrawLynArraySubs()->Get_NumDrawSpeakers(), 0);

    // printed setup only when the ID names one
    sys.Set_SetupIDStr(QStringLiteral("no such setup"));
    QStringList lines;
    sys.Get_SetupsForPrinting(lines);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(sys.Get_Setup_FrequRange(), TMinMaxRec{});
}

// A group shares one delay, given by the index of its first sub times the height H, times |sin
// angle| / c. With 7 subs by 3 the groups start at 0, 3 and 6, the last being a rest of one sub.
// For a downward angle the order turns round and the delays are shifted so that the earliest group
// has 0.
TEST(KP_System_LynArraySubs, ClassicSteeringDelays)
{
    // The system lives only for this statement. The speaker pointer is used further on because it
    // belongs to the catalogue's product and not to the system.
    const TKPProtoSpeaker* sp = TKPSystemLynArraySubs_Classic(CatalogueProduct<TKPProtoLynArray>("LynK12_Subs_Stacked"))
                                    .Get_Prototype_Speaker();
    ASSERT_NE(sp, nullptr);
    // The height is read from the stacked product but also used for the flown case below, so the
    // test relies on both products having the same cabinet height.
    const double H = sp->FCabinet.Dim.H;
    ASSERT_GT(H, 0);
    struct Case
    {
        const char* name;
        const char* product;
        int32_t num;
        TLynSteeringGroupTypes group;
        double angle;
        std::vector<double> groups;   ///< expected delay of each sub in steps of H |sin angle| / c
    };
    // The third case repeats the first with the flown product and yields the list of the second:
    // for the same entered angle, a flown column counts its delays the other way round.
    const Case cases[] = {
        {"stacked, by 2, up", "LynK12_Subs_Stacked", 4, hwsg_By2, 30, {0, 0, 2, 2}},
        {"stacked, by 2, down", "LynK12_Subs_Stacked", 4, hwsg_By2, -30, {2, 2, 0, 0}},
        {"flown, by 2, negated", "LynK12_Subs_Flown", 4, hwsg_By2, 30, {2, 2, 0, 0}},
        {"stacked, by 4: one group", "LynK12_Subs_Stacked", 4, hwsg_By4, 30, {0, 0, 0, 0}},
        {"stacked, by 3 of 7: two groups, a rest", "LynK12_Subs_Stacked", 7, hwsg_By3, 20, {0, 0, 0, 3, 3, 3, 6}},
        {"stacked, single subs", "LynK12_Subs_Stacked", 3, hwsg_By1, 20, {0, 1, 2}},
        {"no angle", "LynK12_Subs_Stacked", 3, hwsg_By1, 0, {0, 0, 0}},
        {"one sub", "LynK12_Subs_Stacked", 1, hwsg_By1, 30, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = SubColumn(c.product, c.num, c.group, c.angle);
        // By pairs at 30 degrees the second group starts 2 H further on, so its delay is 2 H x 0.5
        // / c = H / c. The sign of the angle is dropped here because the direction is already in
        // the order of the expected groups.
        const double step = H * std::fabs(std::sin(c.angle * WConst::Pi / 180)) / c_Medium;
        std::vector<double> want;
        for (double g : c.groups) want.push_back(g * step);
        const std::vector<double> got = SubDelays(*sys);
        ExpectSubDelays(got, want);
        // The comparison is exact: the leading sub has a delay of plain zero, and no sub gets a
        // negative one.
        EXPECT_EQ(*std::min_element(got.begin(), got.end()), 0.0);
    }
    // a row of one sub is not steered, whatever the angle
    EXPECT_EQ(SubColumn("LynK12_Subs_Stacked", 1, hwsg_By1, 30)->Calc_SteeringAngle(), 0);
    EXPECT_EQ(SubColumn("LynK12_Subs_Stacked", 2, hwsg_By1, 30)->Calc_SteeringAngle(), 30);
}

// The blocks are written by hand, version by version. Version 1 holds number, radiation type,
// group and angle; version 2 adds one value, 3 the setup ID, 4 the cardioid table and 5 a nested
// block of rigging settings. New fields are only appended, so the order of the writes below is the
// stored format and must not change.
TEST(KP_System_LynArraySubs, ClassicBlockVersions)
{
    auto* proto = CatalogueProduct<TKPProtoLynArray>("LynK12_Subs_Flown");
    // A fresh system supplies the ID expected wherever the block has none or holds an empty one.
    const QString defaultSetup = TKPSystemLynArraySubs_Classic(proto).Get_SetupIDStr();
    TLynClassicMechRec mech;
    InitLynClassicMechRec(mech);
    // The wind speed serves as a marker. It has to differ from the default, because the versions
    // before 5 are expected to come back without it.
    mech.WindSpeedType = hwws_120;
    struct Case
    {
        const char* name;
        int32_t version;
        TKPRadiationTypes storedRad, rad;
        TLynSteeringGroupTypes storedGroup, group;
        QString storedSetup, setup;
        std::vector<int32_t> storedCardio;
        TKPIndividualCardioTypeVector cardio;   ///< expected, 3 subs
        bool mech;
    };
    // Stored cardioid entries are plain integers: 1 means back, 0 front, and an unknown value
    // becomes front. The table is fitted to the 3 subs, so {7, 1} reads as front, back, front, the
    // missing third entry being filled with front. An alternating cardioid type comes back as
    // plain cardioid, and a missing group as single subs.
    const Case cases[] = {
        {"current", 5, kprad_CardioRight, kprad_CardioRight, hwsg_By2, hwsg_By2, QStringLiteral("S"),
         QStringLiteral("S"), {1, 0, 1}, {inc_BA, inc_FR, inc_BA}, true},
        {"alternating cardioid, no group", 5, kprad_CardioAlt, kprad_Cardio, hwsg_None, hwsg_By1, QString(),
         defaultSetup, {1, 0, 1}, {inc_BA, inc_FR, inc_BA}, true},
        {"a table of another length, unknown entries", 5, kprad_Omni, kprad_Omni, hwsg_By3, hwsg_By3,
         QStringLiteral("S"), QStringLiteral("S"), {7, 1}, {inc_FR, inc_BA, inc_FR}, true},
        {"without rigging settings", 4, kprad_Cardio, kprad_Cardio, hwsg_By1, hwsg_By1, QStringLiteral("S"),
         QStringLiteral("S"), {0, 1, 1}, {inc_FR, inc_BA, inc_BA}, false},
        {"without cardioid table", 3, kprad_Omni, kprad_Omni, hwsg_By4, hwsg_By4, QStringLiteral("S"),
         QStringLiteral("S"), {}, {inc_FR, inc_FR, inc_FR}, false},
        {"without setup ID", 2, kprad_Omni, kprad_Omni, hwsg_By1, hwsg_By1, QString(), defaultSetup, {},
         {inc_FR, inc_FR, inc_FR}, false},
        {"first", 1, kprad_CardioLeft, kprad_CardioLeft, hwsg_By2, hwsg_By2, QString(), defaultSetup, {},
         {inc_FR, inc_FR, inc_FR}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPSystemLynArraySubs_Classic src(proto);
        src.Set_NameStr(QStringLiteral("Flown subs"));
        auto S = TWStreamer::Create_Memory();
        // The qualified call writes just the base part, without the virtual dispatch that would
        // add the current sub array block. The test can then append a block of any version itself.
        src.TKPSystemBase::StreamWriter(*S, false);
        S->WriteBegin(c.version);
        S->WriteInt(3);
        S->WriteType(c.storedRad);
        S->WriteType(c.storedGroup);
        S->WriteZahl(-12.5);
        // No expectation looks at this value, but it has to be present from version 2 on, or the
        // reader would take the following fields from the wrong place.
        if (c.version >= 2) S->WriteType(uint32_t(0));
        if (c.version >= 3) S->WriteString(c.storedSetup);
        if (c.version >= 4) WriteIntVectorBlock(c.storedCardio, *S);
        if (c.version >= 5) {
            // The rigging settings sit in a block with a version number of its own, independent of
            // the version of the block around it.
            S->WriteBegin(1);
            WriteLynClassicMechRec(mech, *S);
            S->WriteEnd();
        }
        S->WriteEnd();
        S->Reset();
        TKPSystemLynArraySubs_Classic back(proto);
        back.StreamReader(*S);
        // Reaching the end shows that the reader consumed each field of this version and did not
        // ask for more.
        EXPECT_TRUE(S->Eof());
        EXPECT_EQ(back.Get_NameStr(), QStringLiteral("Flown subs"));
        EXPECT_EQ(back.Get_NumSpeakers(), 3);
        EXPECT_EQ(back.Get_RadiationType(), c.rad);
        EXPECT_EQ(back.Get_SteeringGroupType(), c.group);
        EXPECT_EQ(back.Get_SteeringAngle(), -12.5);
        EXPECT_EQ(back.Get_SetupIDStr(), c.setup);
        EXPECT_EQ(back.Get_IndividualCardioTypes(), c.cardio);
        EXPECT_EQ(back.Get_MechSettings().WindSpeedType == hwws_120, c.mech);
        // Reading restores the stored values; the drawn subs are looked at only after this call,
        // which completes the loading.
        back.AfterLoadProject();
        EXPECT_EQ(back.Get_DrawLynArraySubs()->Get_NumDrawSpeakers(), 3);
    }

    // the writer's block reads back whole
    auto sys = SubColumn("LynK12_Subs_Flown", 5, hwsg_By2, 15);
    sys->Set_RadiationType(kprad_CardioLeft);
    sys->Set_IndividualCardioSpeaker(3, inc_BA);
    sys->Set_MechSettings(mech);
    auto S = TWStreamer::Create_Memory();
    sys->StreamWriter(*S, false);
    S->Reset();
    TKPSystemLynArraySubs_Classic back(proto);
    back.StreamReader(*S);
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(back.Get_RadiationType(), kprad_CardioLeft);
    EXPECT_EQ(back.Get_IndividualCardioTypes(), sys->Get_IndividualCardioTypes());
    EXPECT_EQ(back.Get_MechSettings().WindSpeedType, hwws_120);
    back.AfterLoadProject();
    // The block carries no delays. The loaded system derives them again from number, group and
    // angle, so equal delays show that these three came back together.
    ExpectSubDelays(SubDelays(back), SubDelays(*sys));

    // a number of subs no array holds breaks the read
    for (int32_t bad : {-1, LynArrayMaxCabinets + 1}) {
        SCOPED_TRACE(bad);
        TKPSystemLynArraySubs_Classic src(proto);
        auto B = TWStreamer::Create_Memory();
        src.TKPSystemBase::StreamWriter(*B, false);
        // Version 1 is the shortest block, and its other fields are valid, so the number of subs
        // is the only reason for the read to break. The two values tried lie just outside the
        // permitted range at either end.
        B->WriteBegin(1);
        B->WriteInt(bad);
        B->WriteType(kprad_Omni);
        B->WriteType(hwsg_By1);
        B->WriteZahl(0);
        B->WriteEnd();
        B->Reset();
        TKPSystemLynArraySubs_Classic target(proto);
        EXPECT_TRUE(RaisesBroken([&] { target.StreamReader(*B); }));
    }
}

// ================================================================ horizontal

TEST(KP_System_LynArraySubs, HorizDefaultsSizesAndLists)
{
    auto* proto = CatalogueProduct<TKPProtoLynArray>("LynK12_SubsHoriz");
    TKPSystemLynArraySubs_Horiz sys(proto);
    const TKPProtoSpeaker* sp = sys.Get_Prototype_Speaker();
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sys.Get_SystemType(), kps_LynSubHorizArray);
    EXPECT_EQ(sys.Get_NumSpeakers(), 5);
    EXPECT_EQ(sys.Get_SteeringAngle(), 0);
    const TKPHorizSubRec& p = sys.Get_Params();
    EXPECT_EQ(p.SizeInput, 10);
    EXPECT_EQ(p.SizeInputType, hssi_ArrayLength);
    EXPECT_EQ(p.BeamWidthAngle, 60);
    EXPECT_EQ(p.NumStacked, 1);
    EXPECT_EQ(p.RadiationType, FirstRadiationType(sp->FRadiation.RadiationSet));
    // the size derived at once: a 10 m row of 5 subs
    EXPECT_DOUBLE_EQ(p.ArrayLength, 10);
    // Five subs have four steps between them, so 10 m / 4 = 2.5 m. The array length therefore runs
    // between the centres of the end subs and not between the outer faces of the cabinets.
    EXPECT_DOUBLE_EQ(p.SamplingDistance, 2.5);
    EXPECT_DOUBLE_EQ(p.CabSize, sp->FCabinet.Dim.W);
    // The cabinet distance is the free gap between neighbours, the centre distance less the size
    // of the cabinet along the row.
    EXPECT_DOUBLE_EQ(p.CabDistance, 2.5 - sp->FCabinet.Dim.W);

    // stacking: 0 stores 1; the tally counts every unit
    sys.Set_NumStacked(0);
    EXPECT_EQ(sys.Get_Params().NumStacked, 1);
    sys.Set_NumStacked(-3);
    EXPECT_EQ(sys.Get_NumStacked(), 1);
    sys.Set_NumStacked(2);
    sys.Setup(false);
    // Five subs per row times two rows make 10 units. The number per row itself is not changed by
    // stacking.
    EXPECT_EQ(sys.Get_DrawLynArraySubs()->Get_NumDrawSpeakers(), 10);
    TObjListOf<TKPEquipmentItem> equipment;
    sys.Get_ListOfEquipmentItems(equipment);
    ASSERT_EQ(equipment.Count(), 1);
    EXPECT_EQ(equipment.Get(0)->FQty, 10);

    // a cardioid radiation type turns the subs: the depth lies along the row
    sys.Set_RadiationType(kprad_CardioRight);
    sys.Set_SizeInputType(hssi_CabDistance);
    // The number now means the gap, so the centre distance becomes 0.1 m plus the depth of the
    // turned cabinet. The type is set before Setup derives the sizes, as the same 0.1 would
    // otherwise be taken as another measure.
    sys.Set_SizeInput(0.1);
    sys.Setup(false);
    EXPECT_DOUBLE_EQ(sys.Get_Params().CabSize, sp->FCabinet.Dim.D);
    EXPECT_DOUBLE_EQ(sys.Get_Params().SamplingDistance, 0.1 + sp->FCabinet.Dim.D);
    EXPECT_EQ(sys.Get_CardioSideSign(), -1);
    EXPECT_EQ(sys.Get_RadiationDirectionStr(), QStringLiteral("Cardio-Right"));
    // A cardioid towards the side is named in the direction text but does not count as cardioid
    // for this query.
    EXPECT_FALSE(sys.IsCardio());

    // the report in the display unit; the entered size converts, the metres stay
    TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
    double len = 0, dist = 0, gap = 0, limit = 0;
    // The guard has changed only the display unit. The report starts from the stored metres, so it
    // is right in feet even before the entered size has been converted.
    sys.Get_ReportParams(len, dist, gap, limit);
    EXPECT_NEAR(len, LengthFromSI(sys.Get_Params().ArrayLength), 1e-12);
    EXPECT_NEAR(gap, LengthFromSI(0.1), 1e-12);
    const double metres = sys.Get_Params().SamplingDistance;
    // The new unit comes first and the old one second: an entered 0.1 m becomes about 0.328 ft.
    // Swapping the arguments would convert in the wrong direction.
    sys.Convert_Units(kpu_Feet, kpu_Meter);
    EXPECT_NEAR(sys.Get_ArraySize(), LengthFromSI(0.1), 1e-12);
    // Setup reads the entered size in the display unit again, so it must arrive at the same metres
    // as before the change.
    sys.Setup(false);
    EXPECT_NEAR(sys.Get_Params().SamplingDistance, metres, 1e-12);
}

TEST(KP_System_LynArraySubs, HorizSteeringAndBeamFormingDelays)
{
    const double c = c_Medium;
    // 4 subs 0.6 m apart steered by 30 degrees in pairs: the second pair
    // lags by 1.2 m x 0.5 / c, about 1.75 ms
    auto pairs = SubRow(4, 0.6, hwsg_By2, 30);
    const double lag = 1.2 * 0.5 / c;
    ExpectSubDelays(SubDelays(*pairs), {0, 0, lag, lag});
    // This ties the result to a real speed of sound: 0.6 m in 1.75 ms is about 343 m/s, and the
    // tolerance admits roughly 339 to 347 m/s.
    EXPECT_NEAR(lag, 1.75e-3, 0.02e-3);
    ExpectSubDelays(SubDelays(*SubRow(4, 0.6, hwsg_By4, 30)), {0, 0, 0, 0});
    // one sub: no delays at all, whatever the beam
    ExpectSubDelays(SubDelays(*SubRow(1, 0.6, hwsg_By1, 30, 90)), {0});

    // a curved contour through the ends of a 4 m row of 5: R = 2 / sin 30 = 4,
    // the end subs lag by R (1 - cos 30) / c, the centre sub leads
    auto curved = SubRow(5, 1.0, hwsg_By1, 0, 60);
    // The row spans 2 m on either side of its centre and half the beam is 30 degrees. This gives
    // an end lag of 4 x (1 - 0.866) = 0.536 m, about 1.56 ms. No steering mode is set, so the
    // curved contour has to be the default.
    const double R = 4, xEnd = R * (1 - std::cos(WConst::Pi / 6));
    T2Vector pt;
    // In the returned point y is the place along the row, measured from the anchor, and x is how
    // far the contour falls back there. The x value divided by c is the delay.
    ASSERT_TRUE(curved->Calc_BeamFormingPoint(0, pt));
    EXPECT_NEAR(pt.y, -2, 1e-12);
    EXPECT_NEAR(pt.x, xEnd, 1e-12);
    ASSERT_TRUE(curved->Calc_BeamFormingPoint(4, pt));
    EXPECT_NEAR(pt.y, 2, 1e-12);
    EXPECT_NEAR(pt.x, xEnd, 1e-12);
    ASSERT_TRUE(curved->Calc_BeamFormingPoint(2, pt));
    EXPECT_NEAR(pt.x, 0, 1e-12);
    const std::vector<double> d = SubDelays(*curved);
    EXPECT_NEAR(d[0], xEnd / c, 1e-15);
    EXPECT_NEAR(d[4], xEnd / c, 1e-15);
    EXPECT_EQ(d[2], 0);
    // The lag grows steadily from the centre outwards: 1 m off centre it is 4 - sqrt(16 - 1) =
    // 0.127 m, between 0 and the 0.536 m of the end.
    EXPECT_GT(d[1], 0);
    EXPECT_LT(d[1], d[0]);
    // a beam width of 0 forms no beam
    EXPECT_FALSE(SubRow(5, 1.0, hwsg_By1, 0, 0)->Calc_BeamFormingPoint(0, pt));
    ExpectSubDelays(SubDelays(*SubRow(5, 1.0, hwsg_By1, 0, 0)), {0, 0, 0, 0, 0});

    struct Case
    {
        const char* name;
        TKPHorizSubSteeringModeTypes mode;
        TKPHorizSubPosAnchorTypes anchor;
        double beam;
        double spacing;
        std::vector<double> x;   ///< expected lag of each of 3 subs, metres
    };
    // For the flat contour the ends come to sqrt(2^2 + tan^2 30) = 2.082 m against 2 m at the
    // centre, so they lag by about 0.082 m more than the middle sub.
    const double flatEnd = 2 * std::sqrt(1 + std::pow(std::tan(WConst::Pi / 6) / 2, 2));
    // With the left anchor y runs 0, 1, 2 m and R is 1 / sin 30 = 2 m, so the last sub sits at the
    // very edge of the circle and lags by the full radius. The last two cases are the degenerate
    // ones: a row without length has no radius, and half of 180 degrees has no finite tangent.
    const Case cases[] = {
        {"flat, centred", hssm_ContourFlat, hspa_center, 60, 1.0, {flatEnd, 2, flatEnd}},
        {"curved, left anchor", hssm_ContourCurved, hspa_left, 60, 1.0,
         {0, 2 * (1 - std::cos(std::asin(0.5))), 2 * (1 - std::cos(std::asin(1.0)))}},
        {"no steering", hssm_NoSteering, hspa_center, 60, 1.0, {0, 0, 0}},
        {"curved, a row of no length", hssm_ContourCurved, hspa_center, 60, 0.0, {0, 0, 0}},
        {"flat, a beam of 180 degrees", hssm_ContourFlat, hspa_center, 180, 1.0, {2, 2, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto row = SubRow(3, k.spacing, hwsg_By1, 0, k.beam);
        row->Set_SteeringModeType(k.mode);
        row->Set_PosAnchorType(k.anchor);
        // SubRow has already run Setup with the default mode and anchor, so the delays must be
        // derived again after both are changed.
        row->Setup(false);
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(row->Calc_BeamFormingPoint(i, pt));
            // The tolerance is wide because of the sub at the edge of the circle: close to a sine
            // of 1, a rounding error of 1e-16 in the argument already moves the result by some
            // 1e-8.
            EXPECT_NEAR(pt.x, k.x[size_t(i)], 1e-7) << i;
            // A division by a zero radius would show up as a NaN or infinite delay, which the
            // point alone might not reveal.
            EXPECT_TRUE(std::isfinite(row->Get_IndividualDelays()[size_t(i)])) << i;
        }
    }
}

// The limit is the frequency at which neighbouring points lie half a wavelength apart, c x 0.5 /
// distance: about 343 Hz for 0.5 m and half of that for 1 m. A result of 0 means that there is no
// limit, either because no beam is formed or because the points coincide and the quotient does not
// exist.
TEST(KP_System_LynArraySubs, HorizFrequencyLimit)
{
    const double c = c_Medium;
    struct Case
    {
        const char* name;
        double spacing;
        double beam;
        TKPHorizSubSteeringModeTypes mode;
        double limit;   ///< expected, Hz (0: none)
    };
    const Case cases[] = {
        {"points 0.5 m apart", 0.5, 60, hssm_NoSteering, c * 0.5 / 0.5},
        {"points 1 m apart", 1.0, 60, hssm_NoSteering, c * 0.5 / 1.0},
        {"no beam forming", 0.5, 0, hssm_NoSteering, 0},
        {"coincident points", 0.0, 60, hssm_NoSteering, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto row = SubRow(4, k.spacing, hwsg_By1, 0, k.beam);
        // Without steering the points stay on a straight line, so their distance is just the
        // spacing and the expected limit can be written down directly.
        row->Set_SteeringModeType(k.mode);
        row->Setup(false);
        EXPECT_NEAR(row->Calc_FrequLimit(), k.limit, 1e-9);
    }
    // bending the row moves its points apart: a lower limit
    auto curved = SubRow(4, 0.5, hwsg_By1, 0, 120);
    // Here c stands for the limit of the straight row in Hz, since c x 0.5 / 0.5 is c. The curved
    // points lie further apart than 0.5 m, which brings the limit below it.
    EXPECT_LT(curved->Calc_FrequLimit(), c);
    EXPECT_GT(curved->Calc_FrequLimit(), 0);
}

// The first index of the matrix is the stacked row and the second the sub within it. A uniform
// pattern is shortened to a single cell, except for a row of one sub, where each stacked row keeps
// its own cell.
TEST(KP_System_LynArraySubs, HorizCardioidPattern)
{
    using M = TKPIndividualCardioTypeMatrix;
    const auto F = inc_FR, B = inc_BA;
    struct Case
    {
        const char* name;
        TKPIndivCardioClusterTypes type;
        int32_t num, stacked;
        M want;
    };
    // One by one alternates through all units without restarting at a new row. With 3 per row the
    // second row begins with unit 3, hence reversed, which gives a checkerboard; with 2 per row it
    // begins with unit 2 and looks like the first.
    const Case cases[] = {
        {"all front", incc_AllFR, 3, 2, M{{F}}},
        {"all back", incc_AllBA, 3, 2, M{{B}}},
        {"all front, a row of one", incc_AllFR, 1, 2, M{{F}, {F}}},
        {"row by row", incc_AltRowByRowFR, 3, 2, M{{F, F, F}, {B, B, B}}},
        {"row by row from the back", incc_AltRowByRowBA, 2, 3, M{{B, B}, {F, F}, {B, B}}},
        {"column by column from the back", incc_AltColByColBA, 3, 2, M{{B, F, B}, {B, F, B}}},
        {"one by one, odd rows: a checkerboard", incc_AltOneByOneFR, 3, 2, M{{F, B, F}, {B, F, B}}},
        {"one by one, even rows repeat", incc_AltOneByOneFR, 2, 2, M{{F, B}, {F, B}}},
        {"one by one from the back", incc_AltOneByOneBA, 1, 2, M{{B}, {F}}},
        {"unknown", TKPIndivCardioClusterTypes(99), 3, 2, M{}},
    };
    auto row = SubRow(3, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row->Set_NumSpeakersPerRow(c.num);
        row->Set_NumStacked(c.stacked);
        row->Set_IndividualCardioType(c.type);
        // The matrix is worked out from the current settings and does not need a Setup, unlike the
        // drawn units checked after it.
        EXPECT_EQ(row->Calc_IndividualCardioMatrix(), c.want);
        // the drawn units take the pattern
        row->Setup(false);
        const TKPDrawGL_LynArray_Subs* draw = row->Get_DrawLynArraySubs();
        ASSERT_EQ(draw->Get_NumDrawSpeakers(), c.num * c.stacked);
        // An unknown type yields an empty matrix, and then there is nothing to compare the units
        // with, so the loop is skipped.
        for (int32_t r = 0; r < c.stacked && !c.want.empty(); ++r)
            for (int32_t j = 0; j < c.num; ++j) {
                const M& w = c.want;
                // A single cell stands for all units and has to be spread over them here; indexing
                // it by row and sub would run out of bounds.
                const TKPIndividualCardioTypes t =
                    w.size() == 1 && w[0].size() == 1 ? w[0][0] : w[size_t(r)][size_t(j)];
                // The drawn units are numbered row after row: with 3 per row, sub 1 of the second
                // row is unit 4.
                EXPECT_EQ(draw->Get_Sub(r * c.num + j)->IsReverseMounted(), t == inc_BA) << r << "," << j;
            }
    }
}

TEST(KP_System_LynArraySubs, HorizBlock)
{
    auto* proto = CatalogueProduct<TKPProtoLynArray>("LynK12_SubsHoriz");
    auto row = SubRow(6, 0.8, hwsg_By2, -20, 90);
    row->Set_NumStacked(2);
    row->Set_SteeringModeType(hssm_ContourFlat);
    row->Set_PosAnchorType(hspa_right);
    row->Set_IndividualCardioType(incc_AltColByColFR);
    row->Set_SetupIDStr(QStringLiteral("Stored"));
    row->Setup(false);
    auto S = TWStreamer::Create_Memory();
    row->StreamWriter(*S, false);
    S->Reset();
    TKPSystemLynArraySubs_Horiz back(proto);
    back.StreamReader(*S);
    EXPECT_TRUE(S->Eof());
    back.AfterLoadProject();
    EXPECT_EQ(back.Get_NumSpeakers(), 6);
    EXPECT_EQ(back.Get_SteeringGroupType(), hwsg_By2);
    EXPECT_EQ(back.Get_SteeringAngle(), -20);
    EXPECT_EQ(back.Get_SetupIDStr(), QStringLiteral("Stored"));
    EXPECT_EQ(back.Get_NumStacked(), 2);
    EXPECT_EQ(back.Get_Params().SteeringModeType, hssm_ContourFlat);
    EXPECT_EQ(back.Get_Params().PosAnchorType, hspa_right);
    EXPECT_EQ(back.Get_Params().IndividualCardioType, incc_AltColByColFR);
    EXPECT_DOUBLE_EQ(back.Get_Params().SamplingDistance, 0.8);
    // The delays are derived again from the loaded spacing, group, angle, beam width, contour and
    // anchor, so one comparison covers how all of these came back.
    ExpectSubDelays(SubDelays(back), SubDelays(*row));
    EXPECT_EQ(back.Get_DrawLynArraySubs()->Get_NumDrawSpeakers(), 12);

    // what reading mends, and what breaks it
    struct Case
    {
        const char* name;
        int32_t num;
        TLynSteeringGroupTypes group;
        QString setup;
        int32_t stacked;
        bool breaks;
    };
    const QString defaultSetup = TKPSystemLynArraySubs_Horiz(proto).Get_SetupIDStr();
    // The first case puts three mendable values into one block: no group becomes single subs, an
    // empty ID the default one, and a stack of 0 becomes 1. Numbers out of range are not mended.
    // The row and the stack are checked each on its own, as the last case shows with a valid row
    // of 4.
    const Case cases[] = {
        {"no group, no setup, no stack", 4, hwsg_None, QString(), 0, false},
        {"too many subs", LynArrayMaxCabinets + 1, hwsg_By1, QString(), 1, true},
        {"a negative number of subs", -2, hwsg_By1, QString(), 1, true},
        {"too many stacked", 4, hwsg_By1, QString(), LynArrayMaxCabinets + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPSystemLynArraySubs_Horiz src(proto);
        TKPHorizSubRec params = src.Get_Params();
        // The count is written into a copy of the record, bypassing Set_NumStacked, which would
        // raise 0 to 1 before it could be stored.
        params.NumStacked = c.stacked;
        auto B = TWStreamer::Create_Memory();
        src.TKPSystemBase::StreamWriter(*B, false);
        B->WriteBegin(1);
        B->WriteInt(c.num);
        B->WriteType(c.group);
        B->WriteZahl(0);
        B->WriteString(c.setup);
        // The record follows the setup ID and contains the radiation type as well, so unlike in
        // the classic block that type is not written separately.
        WriteHorizSubRec(params, *B);
        B->WriteEnd();
        B->Reset();
        TKPSystemLynArraySubs_Horiz target(proto);
        if (c.breaks) {
            EXPECT_TRUE(RaisesBroken([&] { target.StreamReader(*B); }));
            // After a broken read the target may be half filled, so nothing more is asked of it.
            continue;
        }
        target.StreamReader(*B);
        EXPECT_EQ(target.Get_SteeringGroupType(), hwsg_By1);
        EXPECT_EQ(target.Get_SetupIDStr(), defaultSetup);
        EXPECT_EQ(target.Get_NumStacked(), 1);
    }
}

// ================================================================ the pressure sum

TEST(KP_System_LynArraySubs, PressureAbsorptionAndSteering)
{
    auto column = SubColumn("LynK12_Subs_Stacked", 8, hwsg_By1, 0);
    auto row = SubRow(6, 1.0, hwsg_By1, 0, 60);
    const TKPSystemLynArraySubs_Base* systems[] = {column.get(), row.get()};
    for (const TKPSystemLynArraySubs_Base* sys : systems) {
        SCOPED_TRACE(sys->Get_SystemType());
        const T3Vector X{20, 3, 1.5};
        bool result = false;
        const Complex p = SystemPressureAt(*sys, 63, X, false, sp_SPL, &result);
        EXPECT_TRUE(result);
        EXPECT_GT(PressureMagnitude(p), 0);

        // no weighting; air absorption for every level type, the perceived level too
        const T3Vector far{150, 0, 1.5};
        const Complex spl = SystemPressureAt(*sys, 2000, far, true, sp_SPL);
        const Complex a = SystemPressureAt(*sys, 2000, far, true, sp_dBA);
        // Exact equality is intended: the level type must not change the pressure at all, so both
        // calls have to run through the same arithmetic.
        EXPECT_EQ(a.x, spl.x);
        EXPECT_EQ(SystemPressureAt(*sys, 2000, far, true, sp_MIF).x, spl.x);
        const Complex wet = SystemPressureAt(*sys, 8000, far, true, sp_MIF);
        Complex dry{};
        {
            // The destructor clears the global switch at the end of the scope, however that scope
            // is left. Otherwise the next system would be computed without air absorption as well.
            struct TSubsNoAir
            {
                TSubsNoAir() { AirAbsIgnore = true; }
                ~TSubsNoAir() { AirAbsIgnore = false; }
            } noAir;
            dry = SystemPressureAt(*sys, 8000, far, true, sp_MIF);
        }
        EXPECT_LT(PressureMagnitude(wet), 0.9 * PressureMagnitude(dry));
    }

    // steering up by 20 degrees: louder 20 degrees above the column's middle
    // than below it, where the plain column is the same
    const double zMid = 4 * column->Get_SpeakerSpacing();
    // The points lie on a circle of 25 m around the middle of the column. Both elevations are thus
    // equally far away, and a difference in level comes from direction alone: 20 degrees up means
    // x = 23.5 m and 8.55 m above the middle.
    auto level = [&](const TKPSystemBase& aSys, double aElev) {
        const double a = aElev * WConst::Pi / 180;
        return PressureMagnitude(SystemPressureAt(aSys, 80, T3Vector{25 * std::cos(a), 0, zMid + 25 * std::sin(a)}));
    };
    auto steered = SubColumn("LynK12_Subs_Stacked", 8, hwsg_By1, 20);
    // A factor of 1.5 in pressure is about 3.5 dB, whereas the plain column may differ by 5
    // percent, about 0.4 dB.
    EXPECT_GT(level(*steered, 20), 1.5 * level(*steered, -20));
    EXPECT_NEAR(level(*column, 20), level(*column, -20), 0.05 * level(*column, 20));
}

TEST(KP_System_LynArraySubs, FeetAndMetresGiveTheSamePressures)
{
    const T3Vector X{18, -4, 1.2};
    auto place = [](TKPSystemBase& aSys) {
        TKPPosRec pos = aSys.Get_Position();
        // The conversion uses the display unit at the time of the call, so the same metres result
        // whether the system is built in metres or in feet.
        pos.P = VectorFromSI(T3Vector{1, 2, 0.5});
        pos.A.b = 15;
        aSys.Set_Position(pos);
        aSys.Setup(false);
    };
    auto build = [&](int32_t aKind) -> std::unique_ptr<TKPSystemLynArraySubs_Base> {
        if (aKind == 0) {
            auto s = SubColumn("LynK12_Subs_Stacked", 4, hwsg_By2, 25);
            s->Set_IndividualCardioSpeaker(1, inc_BA);
            place(*s);
            return s;
        }
        auto s = SubRow(5, 0.9, hwsg_By1, 10, 70);
        s->Set_NumStacked(2);
        s->Set_IndividualCardioType(incc_AltColByColFR);
        place(*s);
        return s;
    };
    for (int32_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const auto metric = build(kind);
        const Complex m = SystemPressureAt(*metric, 100, X);
        // The metric pressure must be computed before this guard, as positions are read in the
        // current display unit. The guard ends with each pass, so the next kind starts in metres
        // again.
        TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
        const auto imperial = build(kind);
        // The listening point has to be converted too: 18 m is passed as about 59.06 ft.
        const Complex f = SystemPressureAt(*imperial, 100, VectorFromSI(X));
        EXPECT_NEAR(f.x, m.x, 1e-9 * PressureMagnitude(m));
        EXPECT_NEAR(f.y, m.y, 1e-9 * PressureMagnitude(m));
    }
}

TEST(KP_System_LynArraySubs, AllBandsEqualTheSingleSum)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<TKPSystemLynArraySubs_Base>()> make;
        T3Vector p;
    };
    const Case cases[] = {
        {"stacked column, steered in pairs, cardioid, reversed subs",
         [] {
             auto s = SubColumn("LynK12_Subs_Stacked", 6, hwsg_By2, 15);
             s->Set_RadiationType(kprad_CardioLeft);
             s->Set_IndividualCardioSpeaker(1, inc_BA);
             s->Set_IndividualCardioSpeaker(4, inc_BA);
             // The radiation type and the reversed subs were set after the helper's Setup, so
             // another one is needed to carry them into the drawn subs.
             s->Setup(false);
             return std::unique_ptr<TKPSystemLynArraySubs_Base>(std::move(s));
         },
         {30, 5, 2}},
        {"flown column, inverted, delayed, behind",
         [] {
             auto s = SubColumn("LynK12_Subs_Flown", 4, hwsg_By1, -10);
             // The electronics are changed in a copy and take effect only when written back. They
             // apply to the array as a whole, on top of the steering delay of each sub, and both
             // sums have to combine the two in the same way.
             TKPElectronicsRec e = s->Get_Electronics();
             e.Invert = true;
             e.DelaySpecType = dsp_Time;
             e.DelayTime = 0.004;
             e.Attenuation = 3;
             s->Set_Electronics(e);
             return std::unique_ptr<TKPSystemLynArraySubs_Base>(std::move(s));
         },
         {-12, 1, 0}},
        {"stacked row, curved, checkerboard, near",
         [] {
             auto s = SubRow(5, 0.9, hwsg_By1, 10, 70);
             s->Set_NumStacked(2);
             s->Set_IndividualCardioType(incc_AltOneByOneFR);
             s->Set_PosAnchorType(hspa_left);
             s->Setup(false);
             return std::unique_ptr<TKPSystemLynArraySubs_Base>(std::move(s));
         },
         {0.2, 0.1, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sys = c.make();
        ExpectSubBandsEqualSingle(*sys, c.p);
    }
    // a muted array gives the map no sources
    auto muted = SubRow(4, 1.0);
    TKPElectronicsRec e = muted->Get_Electronics();
    e.Mute = true;
    muted->Set_Electronics(e);
    TKPPressureBands none({63, 125}, sp_SPL, 1);
    // Mute is settled when the sources are collected: with none added, the loop over the sources
    // has nothing to sum and the array stays silent in each band.
    EXPECT_EQ(none.Add_SubArray(*muted), 0);
}
