// The combination system: configurations and labels of the three series,
// the members each configuration builds (kinds, turns, coverages, the
// member's own default coverage), their placing, the block in the project
// stream with its older versions and broken member lists, the forwarding of
// mute and electronics, the lists, and the pressure sum with the all-band
// sum of the map workers against it, in feet as in metres.

#include "KP_System_CombiArray.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Items.h"
#include "KP_System_PressureBands.h"
#include "Platform/Exception.h"
#include "Platform/List.h"
#include "SystemsTestUtils.h"
#include "W_Math2.h"
#include "W_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A combination of the catalogue's product in configuration aConfig, at
/// 3 m (display units), level, built.
std::unique_ptr<TKPSystemCombiArray> PlacedCombi(const char* aProduct, int32_t aConfig, double aVert = 0,
                                                 const TKPDataBase* aDataBase = &Catalogue())
{
    // The name is looked up in the given data base, so a test can pass an altered catalogue.
    auto* proto = dynamic_cast<TKPProtoCombiArray*>(aDataBase->Get_ProtoType(QString::fromLatin1(aProduct)));
    // EXPECT is used because an ASSERT needs a function that returns void.
    EXPECT_NE(proto, nullptr) << aProduct;
    auto c = std::make_unique<TKPSystemCombiArray>(proto, aDataBase);
    // The configuration comes first because Build_Combi creates the members from it. Position and
    // Setup follow once there are members to place.
    c->Set_ConfigTypeIndex(aConfig);
    c->Build_Combi();
    TKPPosRec pos;
    // The height is stated in metres and converted, so the combination hangs or stands at the same
    // real height whatever the display unit.
    pos.P = VectorFromSI(T3Vector{0, 0, 3});
    pos.A.a = aVert;
    c->Set_Position(pos);
    c->Setup(false);
    return c;
}

// Joins the product names in list order with single blanks, for example "G15 H12", so that one
// comparison covers number, kind and order of the members.
std::string CombiMemberIDs(const TKPSystemCombiArray& aCombi)
{
    std::string ids;
    for (int32_t i = 0; i < aCombi.Get_NumSpeakers(); ++i)
        ids += (i ? " " : "") + aCombi.Get_SpeakerAt(i)->Get_ProtoType_IDStr().toStdString();
    return ids;
}

std::unique_ptr<TKPSystemCombiArray> CombiRoundTrip(TKPSystemCombiArray& aCombi)
{
    auto m = TWStreamer::Create_Memory();
    aCombi.StreamWriter(*m, false);
    m->Reset();
    // The new system gets the same product and data base as the source, because the block names
    // its members by ID and these must be found again.
    auto back = std::make_unique<TKPSystemCombiArray>(aCombi.Get_ProtoType(), aCombi.Get_DataBase());
    back->StreamReader(*m);
    return back;
}

// Given in metres; tests that work in feet convert it first.
const T3Vector CombiListener{14, 3, 1.2};

} // namespace

TEST(KP_System_CombiArray, ConfigurationsAndLabels)
{
    struct Case
    {
        const char* Product;
        int32_t Config;
        const char* Label;
    };
    const Case cases[] = {
        {"Combi_eTqeNJ_Flown", 0, "eTq6 + NJ400"},
        {"Combi_eTqeNJ_Stacked", 5, "eTq12 + NJ18"},
        {"Combi_HPG_Flown", 0, "H12 + G15"},
        {"Combi_HPG_Stacked", 4, "H12 + 2xG15"},
        {"Combi_VortaPlus_Flown", 3, "G20 + V218 + K210"},
        {"Combi_VortaPlus_Stacked", 2, "4xG20 + 2xV218 + 2xK210 W (left)"},
    };
    for (const Case& c : cases) {
        auto s = PlacedCombi(c.Product, c.Config);
        EXPECT_EQ(s->Get_ConfigTypeIndex(), c.Config) << c.Product;
        EXPECT_EQ(s->Get_LabelDetailsStr().toStdString(), c.Label) << c.Product;
    }

    // the product the user picked chooses the configuration; any other keeps it
    struct Pick
    {
        const char* Product;
        const char* Picked;
        int32_t Config;
    };
    const Pick picks[] = {{"Combi_eTqeNJ_Flown", "eTq_eTq10", 3}, {"Combi_eTqeNJ_Flown", "eTq_eNJ600", 2},
                          {"Combi_HPG_Stacked", "G20", 3},        {"Combi_HPG_Stacked", "H15", 1},
                          {"Combi_HPG_Stacked", "K210", 6},       {"Combi_VortaPlus_Stacked", "K210", 0},
                          {"Combi_VortaPlus_Flown", "G20", 0}};
    for (const Pick& p : picks) {
        auto* proto = CatalogueProduct<TKPProtoCombiArray>(p.Product);
        TKPSystemCombiArray s(proto, &Catalogue());
        // Most rows start at configuration 1, so that a pick leading to 0, 2 or 3 shows as a
        // change. K210 is no part of the HP stack, so its row starts at 6 and must still be at 6
        // afterwards.
        s.Set_ConfigTypeIndex(p.Config == 6 ? 6 : 1);
        s.Build_Default(QStringLiteral("Combi"), Catalogue().Get_ProtoType(QString::fromLatin1(p.Picked)), nullptr);
        EXPECT_EQ(s.Get_ConfigTypeIndex(), p.Config) << p.Product << " " << p.Picked;
        EXPECT_GT(s.Get_NumSpeakers(), 0) << p.Product;
    }

    // a product of no known series builds nothing and answers -1 and 0
    TKPProtoCombiArray other(QStringLiteral("Combi_Other"), QStringLiteral("Other"), hwc_FlownCombi, slst_Orva1);
    TKPSystemCombiArray unknown(&other, &Catalogue());
    unknown.Set_ConfigTypeIndex(2);
    unknown.Build_Default(QStringLiteral("X"), nullptr, nullptr);
    unknown.Setup(false);
    EXPECT_EQ(unknown.Get_CombiType(), cst_Unknown);
    EXPECT_EQ(unknown.Get_ConfigTypeIndex(), -1);
    EXPECT_EQ(unknown.Get_Height(), 0);
    EXPECT_EQ(unknown.Get_NumSpeakers(), 0);
    EXPECT_EQ(unknown.Get_LabelDetailsStr(), QString());
    // r starts false so that the call has to set it: an empty combination reports success with
    // pressure 0, not failure.
    bool r = false;
    EXPECT_EQ(PressureMagnitude(SystemPressureAt(unknown, 1000, CombiListener, false, sp_SPL, &r)), 0);
    EXPECT_TRUE(r);

    // the cardioid arrangement exists only for the two-sub HP configurations
    for (int32_t config = 0; config < 8; ++config) {
        // Configurations 0 to 3 hold one sub and 4 to 7 hold two, so the same request yields
        // coc_BA2 only from 4 upwards.
        auto hp = PlacedCombi("Combi_HPG_Stacked", config);
        hp->Set_CardioType(coc_BA2);
        EXPECT_EQ(hp->Get_CardioType(), config >= 4 ? coc_BA2 : coc_Omni) << config;
    }
    // The VP stack has several subs as well, yet it refuses the cardioid arrangement, so the sub
    // count alone does not decide.
    auto vp = PlacedCombi("Combi_VortaPlus_Stacked", 5);
    vp->Set_CardioType(coc_BA1);
    EXPECT_EQ(vp->Get_CardioType(), coc_Omni);
}

TEST(KP_System_CombiArray, MembersOfEachConfiguration)
{
    struct Case
    {
        const char* Product;
        int32_t Config;
        const char* Members;   // in list order: SF, LF, HF
        std::vector<TKPAxialRotTypes> Turns;
    };
    // Members with the same IDs can differ in their turns: configurations 3 and 4 of the VP stack
    // list identical products, but 3 turns the K210 pair and 4 turns the four G20.
    const Case cases[] = {
        {"Combi_eTqeNJ_Flown", 3, "eTq_eNJ600 eTq_eTq10", {gax_None, gax_None}},
        {"Combi_HPG_Flown", 0, "G15 H12", {gax_None, gax_270}},
        {"Combi_HPG_Stacked", 7, "G20 G20 H18", {gax_None, gax_None, gax_270}},
        {"Combi_VortaPlus_Flown", 1, "K210 K210", {gax_180, gax_None}},
        {"Combi_VortaPlus_Flown", 3, "G20 V218 K210", {gax_None, gax_None, gax_None}},
        {"Combi_VortaPlus_Stacked", 3, "G20 G20 G20 G20 V218 V218 K210 K210",
         {gax_None, gax_None, gax_None, gax_None, gax_None, gax_None, gax_270, gax_270}},
        {"Combi_VortaPlus_Stacked", 4, "G20 G20 G20 G20 V218 V218 K210 K210",
         {gax_90, gax_90, gax_90, gax_90, gax_None, gax_None, gax_None, gax_None}},
    };
    for (const Case& c : cases) {
        auto s = PlacedCombi(c.Product, c.Config);
        const std::string what = std::string(c.Product) + " " + std::to_string(c.Config);
        EXPECT_EQ(CombiMemberIDs(*s), c.Members) << what;
        // The loop indexes Turns by member number, so a different count has to stop the test here.
        ASSERT_EQ(size_t(s->Get_NumSpeakers()), c.Turns.size()) << what;
        for (int32_t i = 0; i < s->Get_NumSpeakers(); ++i) {
            EXPECT_EQ(s->Get_SpeakerAt(i)->Get_AxialRotType(), c.Turns[size_t(i)]) << what << " member " << i;
            EXPECT_EQ(s->Get_SpeakerAt(i)->Get_CombiArrayType(), s->Get_ProtoType()->Get_CombiArrayType()) << what;
        }
        // The drawing is there because PlacedCombi ran Setup; it must hold one member for each
        // speaker.
        ASSERT_NE(s->Get_DrawCombi(), nullptr);
        EXPECT_EQ(s->Get_DrawCombi()->Get_NumMembers(), s->Get_NumSpeakers()) << what;
        // VP full-range members take the configuration as their coverage
        if (s->Get_CombiType() == cst_VP) {
            EXPECT_EQ(s->Get_Speaker(cst_HF, 1)->Get_CoverageIndex(), c.Config) << what;
        }
    }

    // the first LF member faces backwards with BA1, the second with BA2
    for (TCombiCardioTypes cardio : {coc_BA1, coc_BA2}) {
        auto s = PlacedCombi("Combi_HPG_Stacked", 5);
        s->Set_CardioType(cardio);
        // The arrangement reaches the individual subs when the members are built, so a rebuild has
        // to follow Set_CardioType before the members are asked.
        s->Build_Combi();
        EXPECT_EQ(s->Get_Speaker(cst_LF, 1)->Get_IndividualCardioType(), cardio == coc_BA1 ? inc_BA : inc_FR);
        EXPECT_EQ(s->Get_Speaker(cst_LF, 2)->Get_IndividualCardioType(), cardio == coc_BA2 ? inc_BA : inc_FR);
    }

    // a rebuild keeps the coverage chosen on the first HF member (eTq, HP)
    auto hp = PlacedCombi("Combi_HPG_Stacked", 0);
    // Coverage 2 is set on the HF member only. The change to configuration 4 builds new members,
    // so the value has to be carried over to the new HF, while the added second LF starts at index
    // 0.
    hp->Get_Speaker(cst_HF, 1)->Set_CoverageIndex(2);
    hp->Set_ConfigTypeIndex(4);
    hp->Build_Combi();
    EXPECT_EQ(hp->Get_CAIndex(), 2);
    EXPECT_EQ(hp->Get_Speaker(cst_HF, 1)->Get_CoverageIndex(), 2);
    EXPECT_EQ(hp->Get_Speaker(cst_LF, 2)->Get_CoverageIndex(), 0);
}

TEST(KP_System_CombiArray, MemberStartsAtItsOwnDefaultCoverage)
{
    // a variant catalogue: H12 with two coverages, its row in the stacked HP
    // combination giving "Coverage_Default" 2, a missing default on G15's row
    // of the flown one read as 0
    std::unique_ptr<TKPDataBase> db;
    {
        // SP_SOURCE_DIR has to be a string literal supplied by the build, since it is joined to
        // the path at compile time.
        QFile f(QStringLiteral(SP_SOURCE_DIR "/data/KP_Lsp.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        text.replace(QStringLiteral("<Coverages Default=\"1\">60x40</Coverages>"),
                     QStringLiteral("<Coverages Default=\"1\">60x40,90x40</Coverages>"));
        // The positions are searched after the replacement above, which lengthens the text and
        // would shift any found earlier.
        const qsizetype stacked = text.indexOf(QStringLiteral("<CombiArray ID=\"Combi_HPG_Stacked\">"));
        const QString row = QStringLiteral("<RefID>H12</RefID>");
        // The search starts at the stacked combination, so it finds that combination's own H12 row
        // and not one further up in the file.
        const qsizetype at = text.indexOf(row, stacked);
        ASSERT_GT(stacked, 0);
        // indexOf answers -1 when nothing is found, so these checks stop the test if the catalogue
        // text has changed and the insert would land elsewhere.
        ASSERT_GT(at, stacked);
        text.insert(at + row.size(), QStringLiteral("<Coverage_Default>2</Coverage_Default>"));
        // Looked up afresh because the insert above may have moved this part of the text.
        const qsizetype flown = text.indexOf(QStringLiteral("<CombiArray ID=\"Combi_HPG_Flown\">"));
        const QString g15 = QStringLiteral("<RefID>G15</RefID>");
        const qsizetype atG15 = text.indexOf(g15, flown);
        ASSERT_GT(atG15, flown);
        text.insert(atG15 + g15.size(), QStringLiteral("<Coverage_Default>0</Coverage_Default>"));
        db = std::make_unique<TKPDataBase>();
        db->ReadFromXML(text);
    }
    auto stacked = PlacedCombi("Combi_HPG_Stacked", 0, 0, db.get());
    // The catalogue counts coverages from 1 and the index from 0, so the default of 2 becomes
    // index 1.
    EXPECT_EQ(stacked->Get_Speaker(cst_HF, 1)->Get_CoverageIndex(), 1);
    // the same speaker alone keeps its own default
    TKPSystemSingleSpeaker alone(dynamic_cast<TKPProtoSpeaker*>(db->Get_ProtoType(QStringLiteral("H12"))));
    // Its own Default="1" gives index 0: the row in the combination affects only the member, not
    // the speaker product itself.
    EXPECT_EQ(alone.Get_CoverageIndex(), 0);
    // the flown combination's row gives none: its H12 starts at the first coverage
    auto flown = PlacedCombi("Combi_HPG_Flown", 0, 0, db.get());
    EXPECT_EQ(flown->Get_Speaker(cst_HF, 1)->Get_CoverageIndex(), 0);
    // a default of 0 counts as 1, never as the index -1
    EXPECT_EQ(flown->Get_Speaker(cst_LF, 1)->Get_CoverageIndex(), 0);
}

TEST(KP_System_CombiArray, ConfigurationWithoutLFOrHFIsAnErrorNamingTheProduct)
{
    struct Case
    {
        const char* Name;
        const char* From;
        const char* To;
    };
    // The first change removes both LF entries. The second removes HF=1 but leaves HFN=1, which
    // shows that a number of members without the member's kind is not enough.
    const Case cases[] = {
        {"no LF", "HP,\"H12 + G15\",LF=4,LFN=1,HF=1", "HP,\"H12 + G15\",HF=1"},
        {"no HF", "HP,\"H12 + G15\",LF=4,LFN=1,HF=1,HFN=1", "HP,\"H12 + G15\",LF=4,LFN=1,HFN=1"},
    };
    for (const Case& c : cases) {
        auto db = CatalogVariant({{QString::fromLatin1(c.From), QString::fromLatin1(c.To)}});
        auto* proto = dynamic_cast<TKPProtoCombiArray*>(db->Get_ProtoType(QStringLiteral("Combi_HPG_Flown")));
        ASSERT_NE(proto, nullptr) << c.Name;
        TKPSystemCombiArray s(proto, db.get());
        // A try block is used in place of EXPECT_THROW because the message is examined too: it has
        // to name the product.
        try {
            s.Build_Combi();
            ADD_FAILURE() << c.Name << ": built";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("HP / G flown combination"))) << e.what();
        }
        // The failed build must not leave part of the combination behind, such as an LF member
        // made before the missing HF was noticed.
        EXPECT_EQ(s.Get_NumSpeakers(), 0) << c.Name;
    }
}

TEST(KP_System_CombiArray, MembersArePlacedBySpacingAndRig)
{
    // Each cabinet takes up 1.02 times its height, which leaves a gap of 2 percent. A cabinet of
    // 0.5 m puts the next one 0.51 m further on.
    const double s = TKPSystemCombiArray::MemberSpacing;
    EXPECT_EQ(s, 1.02);
    // Positions come in display units. Turning them back into metres lets one set of expected
    // numbers serve both rounds of the loop.
    auto metres = [](const T3Vector& v) { return T3Vector{LengthToSI(v.x), LengthToSI(v.y), LengthToSI(v.z)}; };
    // The lambda returns nothing, so an ASSERT is allowed inside, but it leaves only the lambda
    // and the test goes on.
    auto expectAt = [&](const TKPSystemSingleSpeaker* aMember, const T3Vector& aSI, const std::string& aWhat) {
        ASSERT_NE(aMember, nullptr) << aWhat;
        const T3Vector p = metres(aMember->Get_Position().P);
        EXPECT_NEAR(p.x, aSI.x, 1e-9) << aWhat;
        EXPECT_NEAR(p.y, aSI.y, 1e-9) << aWhat;
        EXPECT_NEAR(p.z, aSI.z, 1e-9) << aWhat;
    };
    for (TKPUnitTypes unit : {kpu_Meter, kpu_Feet}) {
        // Switches the display unit for one round and restores it at the end, so a round does not
        // affect the next one or later tests.
        TGlobalGuard<TKPUnitTypes> guard(UnitType, unit);
        const std::string u = unit == kpu_Feet ? " feet" : " metres";
        // flown VP: hung downwards, each next member s times the one above lower
        auto vk = PlacedCombi("Combi_VortaPlus_Flown", 2);
        const double hLF = LengthToSI(vk->Get_Speaker(cst_LF, 1)->Get_CabHeight());
        expectAt(vk->Get_Speaker(cst_LF, 1), {0, 0, 3}, "VK LF" + u);
        // A flown combination grows downwards from its position, hence the minus sign; the stacked
        // ones below grow upwards.
        expectAt(vk->Get_Speaker(cst_HF, 1), {0, 0, 3 - s * hLF}, "VK HF" + u);
        // stacked VP with its HF offset of 0.106 m along the axis
        auto gvk = PlacedCombi("Combi_VortaPlus_Stacked", 0);
        const double hSF = LengthToSI(gvk->Get_Speaker(cst_SF, 1)->Get_CabHeight());
        const double hV = LengthToSI(gvk->Get_Speaker(cst_LF, 1)->Get_CabHeight());
        expectAt(gvk->Get_Speaker(cst_SF, 2), {0, 0, 3 + s * hSF}, "2GVK SF2" + u);
        expectAt(gvk->Get_Speaker(cst_LF, 1), {0, 0, 3 + 2 * s * hSF}, "2GVK LF" + u);
        // The HF stands on two SF and one LF, each counted with the spacing. The offset of 0.106
        // is in metres and must come out the same when the display unit is feet.
        expectAt(gvk->Get_Speaker(cst_HF, 1), {0.106, 0, 3 + 2 * s * hSF + s * hV}, "2GVK HF" + u);
        // The total height is the plain sum of the cabinets without the spacing factor, so it is
        // slightly less than the members' positions suggest.
        EXPECT_NEAR(LengthToSI(gvk->Get_Height()),
                    hV + 2 * hSF + LengthToSI(gvk->Get_Speaker(cst_HF, 1)->Get_ProtoType()->Get_Height()), 1e-9);
        // the W arrangement: two columns either side by half an SF width
        auto w = PlacedCombi("Combi_VortaPlus_Stacked", 2);
        // Half a cabinet width with the spacing: a width of 0.5 m gives 0.255, so the columns
        // stand at +0.255 and -0.255 and a 2 percent gap stays between them.
        const double q = 0.5 * s * LengthToSI(w->Get_Speaker(cst_SF, 1)->Get_CabWidth());
        expectAt(w->Get_Speaker(cst_SF, 1), {0, q, 3}, "W SF1" + u);
        expectAt(w->Get_Speaker(cst_SF, 2), {0, -q, 3}, "W SF2" + u);
        // Four SF in two columns make two layers, so the first HF sits two spaced SF heights up.
        // It is on the negative side, opposite the first SF.
        expectAt(w->Get_Speaker(cst_HF, 1), {0, -q, 3 + 2 * s * hSF}, "W HF1" + u);
        // an HP stack: the HF on the rig's point of rotation above the LF
        auto hp = PlacedCombi("Combi_HPG_Stacked", 4);
        // h is one spaced LF height, and the second LF stands on the first by this amount.
        const double h = s * LengthToSI(hp->Get_Speaker(cst_LF, 1)->Get_CabHeight());
        const T2Vector rot = hp->Get_PointOfRot();
        expectAt(hp->Get_Speaker(cst_LF, 2), {0, 0, 3 + h}, "HP LF2" + u);
        // The point of rotation is in metres in both unit systems. Its x moves the HF along the
        // axis, and the size of its y is added to the height whatever its sign.
        expectAt(hp->Get_Speaker(cst_HF, 1), {rot.x, 0, 3 + std::fabs(rot.y) + h}, "HP HF" + u);
        // The stack is level here, so the whole vertical angle of the HF comes from the rig.
        EXPECT_NEAR(hp->Get_Speaker(cst_HF, 1)->Get_Position().A.a, hp->Get_RigAngle(), 1e-12);
    }
    // turned, the whole stack turns with it: the HF stays above its LF
    auto hp = PlacedCombi("Combi_HPG_Stacked", 0);
    // Starting from the current position keeps height and tilt, so only the horizontal angle
    // changes.
    TKPPosRec pos = hp->Get_Position();
    pos.A.b = 90;
    hp->Set_Position(pos);
    const T3Vector lf = hp->Get_Speaker(cst_LF, 1)->Get_Position().P;
    const T3Vector hf = hp->Get_Speaker(cst_HF, 1)->Get_Position().P;
    EXPECT_NEAR(hf.x - lf.x, 0, 1e-9);
    // Before the turn the HF was offset from the LF along x. At 90 degrees the same offset must
    // lie along y, with none left in x.
    EXPECT_NEAR(hf.y - lf.y, LengthFromSI(hp->Get_PointOfRot().x), 1e-9);
}

TEST(KP_System_CombiArray, StreamBlocks)
{
    auto s = PlacedCombi("Combi_HPG_Stacked", 5);
    s->Set_CardioType(coc_BA1);
    s->Set_SwapRadSide(true);
    s->Set_RigAngleIndex(1);
    // The members take the cardioid arrangement and the swapped side when they are built, so this
    // has to come before they are checked and written.
    s->Build_Combi();
    // the swapped horn side turns the HF the other quarter
    EXPECT_EQ(s->Get_Speaker(cst_HF, 1)->Get_AxialRotType(), gax_90);
    s->Set_SetupIDStr(cst_HF, QStringLiteral("Std"));
    TKPElectronicsRec e = s->Get_Electronics();
    e.Attenuation = -6;
    e.Mute = true;
    s->Set_Electronics(e);
    auto back = CombiRoundTrip(*s);
    EXPECT_EQ(back->Get_ConfigTypeIndex(), 5);
    EXPECT_EQ(back->Get_CardioType(), coc_BA1);
    EXPECT_TRUE(back->Get_SwapRadSide());
    EXPECT_EQ(back->Get_RigAngleIndex(), 1);
    // Product, turn and cardioid side are compared member by member with the source, so a block
    // that restored only the configuration index would not be enough.
    EXPECT_EQ(CombiMemberIDs(*back), CombiMemberIDs(*s));
    for (int32_t i = 0; i < back->Get_NumSpeakers(); ++i) {
        EXPECT_EQ(back->Get_SpeakerAt(i)->Get_AxialRotType(), s->Get_SpeakerAt(i)->Get_AxialRotType()) << i;
        EXPECT_EQ(back->Get_SpeakerAt(i)->Get_IndividualCardioType(), s->Get_SpeakerAt(i)->Get_IndividualCardioType());
        EXPECT_TRUE(back->Get_SpeakerAt(i)->Get_IsSystemMute()) << i;
    }
    // Compared with what the source member reports, not with the literal set above, so the check
    // holds whichever setup name the member accepted.
    EXPECT_EQ(back->Get_Speaker(cst_HF, 1)->Get_SetupIDStr(), s->Get_Speaker(cst_HF, 1)->Get_SetupIDStr());

    // a block of version 1: the eTq configuration, the members, the rig;
    // the combination's electronics reach members written without them
    auto eTq = PlacedCombi("Combi_eTqeNJ_Flown", 3);
    auto m = TWStreamer::Create_Memory();
    e = eTq->Get_Electronics();
    e.Attenuation = 9;
    // The qualified call changes the combination alone and does not forward to the members. They
    // are therefore written without the attenuation of 9 and can get it only from the reader.
    eTq->TKPSystemBase::Set_Electronics(e);
    eTq->TKPSystemBase::StreamWriter(*m, false);
    // The outer block carries the version, then the configuration as an enumerator. The inner
    // block lists the members as a count followed by product ID and system block for each, and the
    // last int belongs to the rig.
    m->WriteBegin(1);
    m->WriteType(etqc_10_600);
    m->WriteBegin(1);
    m->WriteInt(eTq->Get_NumSpeakers());
    for (int32_t i = 0; i < eTq->Get_NumSpeakers(); ++i) {
        m->WriteString(eTq->Get_SpeakerAt(i)->Get_ProtoTypeIDStr());
        eTq->Get_SpeakerAt(i)->StreamWriter(*m, false);
    }
    m->WriteEnd();
    m->WriteInt(0);
    m->WriteEnd();
    m->Reset();
    TKPSystemCombiArray old(eTq->Get_ProtoType(), &Catalogue());
    old.StreamReader(*m);
    // The old enumerator etqc_10_600 has to be translated to configuration index 3.
    EXPECT_EQ(old.Get_ConfigTypeIndex(), 3);
    ASSERT_EQ(old.Get_NumSpeakers(), 2);
    EXPECT_EQ(old.Get_SpeakerAt(0)->Get_Electronics().Attenuation, 9);
    EXPECT_EQ(old.Get_SpeakerAt(1)->Get_Electronics().Attenuation, 9);
    // Version 1 carries no cardioid arrangement, so the reader has to fall back to coc_Omni.
    EXPECT_EQ(old.Get_CardioType(), coc_Omni);

    // a member of another product, a count no combination holds
    struct Broken
    {
        const char* Name;
        int32_t Count;
        const char* ID;
        const char* Message;
    };
    // P12 is a product this combination does not use. The count of 2000000000 still fits in an
    // int32 and so arrives as a positive number, while -3 tests the lower side.
    const Broken broken[] = {
        {"foreign member", 1, "P12", "Cannot link array-element to prototype (ID=P12)"},
        {"huge count", 2000000000, "", nullptr},
        {"negative count", -3, "", nullptr},
    };
    for (const Broken& b : broken) {
        auto bm = TWStreamer::Create_Memory();
        TKPSystemCombiArray writer(eTq->Get_ProtoType(), &Catalogue());
        writer.TKPSystemBase::StreamWriter(*bm, false);
        bm->WriteBegin(6);
        bm->WriteType(etqc_6_400);
        bm->WriteBegin(1);
        bm->WriteInt(b.Count);
        // Only the ID is written and no system block after it, because the member has to be
        // refused by its ID before its data is read.
        if (*b.ID) bm->WriteString(QString::fromLatin1(b.ID));
        bm->WriteEnd();
        bm->WriteEnd();
        bm->Reset();
        TKPSystemCombiArray reader(eTq->Get_ProtoType(), &Catalogue());
        try {
            reader.StreamReader(*bm);
            ADD_FAILURE() << b.Name << ": read";
        } catch (const Exception& ex) {
            // A null message means that the wording is left open and only the failure counts.
            if (b.Message) {
                EXPECT_EQ(ex.Message().toStdString(), b.Message) << b.Name;
            }
        }
        // No member may remain after a failed read, whichever check stopped it.
        EXPECT_EQ(reader.Get_NumSpeakers(), 0) << b.Name;
    }
}

TEST(KP_System_CombiArray, ListsAndForwarding)
{
    auto s = PlacedCombi("Combi_HPG_Stacked", 4);
    TObjListOf<TKPEquipmentItem> items;
    s->Get_ListOfEquipmentItems(items);
    // Two equal subs stay two lines of quantity 1 and are not merged, so configuration 4 gives
    // three lines, the LF pair first and then the HF.
    ASSERT_EQ(items.Count(), 3);
    QStringList names;
    for (int32_t i = 0; i < items.Count(); ++i) {
        names << items.Get(i)->FPrototypeStr;
        EXPECT_EQ(items.Get(i)->FQty, 1);
    }
    const QString g15 = Catalogue().Get_ProtoType(QStringLiteral("G15"))->Get_NameStr();
    const QString h12 = Catalogue().Get_ProtoType(QStringLiteral("H12"))->Get_NameStr();
    EXPECT_EQ(names, (QStringList{g15, g15, h12}));
    QStringList setups;
    s->Get_SetupsForPrinting(setups);
    QStringList lf, hf;
    s->Get_Speaker(cst_LF, 1)->Get_SetupsForPrinting(lf);
    s->Get_Speaker(cst_HF, 1)->Get_SetupsForPrinting(hf);
    // Of the two LF members only the first contributes, followed by the HF. The second sub would
    // otherwise repeat the same setups.
    EXPECT_EQ(setups, lf + hf);
    // The strings start with values of their own so that it shows whether the call replaced them
    // or, as further down, left them alone.
    QString sLF = QStringLiteral("x"), sHF = QStringLiteral("y");
    s->Get_SetupIDStrs(sLF, sHF);
    EXPECT_EQ(sLF, s->Get_Speaker(cst_LF, 1)->Get_SetupIDStr());
    EXPECT_EQ(sHF, s->Get_Speaker(cst_HF, 1)->Get_SetupIDStr());
    // fewer than two members leave both as they are
    auto k = PlacedCombi("Combi_VortaPlus_Flown", 0);
    sLF = QStringLiteral("x");
    sHF = QStringLiteral("y");
    k->Get_SetupIDStrs(sLF, sHF);
    EXPECT_EQ(sLF + sHF, QStringLiteral("xy"));

    // mute, colour, selection, delay kind and electronics reach every member
    s->Set_IsSystemMute(true);
    s->Set_Color(0x123456);
    s->Set_IsSelected(true);
    s->Set_DelaySpecType(dsp_Distance);
    // Each member is asked separately, because the second LF is as easily missed as the HF when
    // only the first of each kind is served.
    for (int32_t i = 0; i < s->Get_NumSpeakers(); ++i) {
        const TKPSystemSingleSpeaker* m = s->Get_SpeakerAt(i);
        EXPECT_TRUE(m->Get_IsSystemMute());
        EXPECT_EQ(m->Get_Color(), 0x123456u);
        EXPECT_TRUE(m->Get_IsSelected());
        EXPECT_EQ(m->Get_DelaySpecType(), dsp_Distance);
    }
}

TEST(KP_System_CombiArray, PressureIsTheSumOfTheMembers)
{
    for (auto [product, config] : {std::pair{"Combi_HPG_Stacked", 4}, std::pair{"Combi_VortaPlus_Stacked", 1},
                                   std::pair{"Combi_eTqeNJ_Flown", 0}}) {
        auto s = PlacedCombi(product, config, -5);
        Complex sum{};
        for (int32_t i = 0; i < s->Get_NumSpeakers(); ++i) {
            // The members hold their own absolute positions, so each can be calculated at the same
            // listener and the complex values simply added, without any further offset.
            const Complex p = SystemPressureAt(*s->Get_SpeakerAt(i), 500, CombiListener);
            sum.x += p.x;
            sum.y += p.y;
        }
        const Complex whole = SystemPressureAt(*s, 500, CombiListener);
        // Rules out a match between two silent results in the comparisons below.
        EXPECT_GT(PressureMagnitude(whole), 0) << product;
        EXPECT_NEAR(whole.x, sum.x, 1e-12 * PressureMagnitude(whole)) << product;
        EXPECT_NEAR(whole.y, sum.y, 1e-12 * PressureMagnitude(whole)) << product;

        // the combination's attenuation and polarity act through the members
        TKPElectronicsRec e = s->Get_Electronics();
        // The value is about -6.02 dB, which is an amplitude factor of 10^(-6.02/20) = 0.5.
        // Together with the inverted polarity both parts must come out at -0.5 times the earlier
        // ones.
        e.Attenuation = -20 * std::log10(2.0);
        e.Invert = true;
        s->Set_Electronics(e);
        const Complex half = SystemPressureAt(*s, 500, CombiListener);
        EXPECT_NEAR(half.x, -0.5 * whole.x, 1e-9 * PressureMagnitude(whole)) << product;
        EXPECT_NEAR(half.y, -0.5 * whole.y, 1e-9 * PressureMagnitude(whole)) << product;
    }
}

TEST(KP_System_CombiArray, FeetAndMetresGiveTheSamePressures)
{
    const std::pair<const char*, int32_t> layouts[] = {
        {"Combi_HPG_Flown", 5}, {"Combi_VortaPlus_Stacked", 0}, {"Combi_VortaPlus_Stacked", 4}};
    for (auto [product, config] : layouts) {
        // Calculated before the guard switches to feet. The guard ends with each round, so the
        // next layout starts in metres again.
        const Complex metres = SystemPressureAt(*PlacedCombi(product, config, -5), 2000, CombiListener);
        TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
        // PlacedCombi converts the height itself, and the listener is converted here. Both must be
        // in the display unit, otherwise the two layouts would differ in real size.
        const Complex inFeet = SystemPressureAt(*PlacedCombi(product, config, -5), 2000, VectorFromSI(CombiListener));
        EXPECT_GT(PressureMagnitude(metres), 0) << product;
        EXPECT_NEAR(inFeet.x, metres.x, 1e-9 * PressureMagnitude(metres)) << product << " " << config;
        EXPECT_NEAR(inFeet.y, metres.y, 1e-9 * PressureMagnitude(metres)) << product << " " << config;
    }
}

TEST(KP_System_CombiArray, AllBandsEqualTheSingleSum)
{
    std::vector<double> frequs;
    // Thirty-one third-octave steps from 20 Hz up to 20 * 2^10 = 20480 Hz.
    for (int32_t b = 0; b < 31; ++b) frequs.push_back(20.0 * std::pow(2.0, b / 3.0));
    // In metres: ahead, behind, very close to the members, and far off to the side. Close by, the
    // paths to the single members differ the most.
    const std::vector<T3Vector> points = {CombiListener, {-6, 1, 1.2}, {0.1, 0.0, 3.2}, {30, -20, 0}};
    for (auto [product, config] : {std::pair{"Combi_HPG_Stacked", 5}, std::pair{"Combi_VortaPlus_Stacked", 1},
                                   std::pair{"Combi_VortaPlus_Flown", 3}}) {
        auto s = PlacedCombi(product, config, -5);
        TKPElectronicsRec e = s->Get_Electronics();
        // Delay and inverted polarity are set together so that a phase or sign error in either way
        // of summing would show.
        e.DelayTime = 0.003;
        e.DelaySpecType = dsp_Time;
        e.Invert = true;
        s->Set_Electronics(e);
        TKPPressureBands bands(frequs, sp_SPL, 0.5);
        // The number of sources may exceed the number of members, since a member can add more than
        // one, so only the lower limit is checked.
        EXPECT_GE(bands.Add_CombiArray(*s), s->Get_NumSpeakers()) << product;
        // The factor 0.5 given to the bands is repeated here, so that the single calculation is
        // scaled in the same way.
        ExpectBandsMatchSystem(bands, *s, 0.5, points, product);
    }
    auto muted = PlacedCombi("Combi_HPG_Stacked", 0);
    muted->Set_IsSystemMute(true);
    TKPPressureBands bands(frequs, sp_SPL, 1);
    // Muting the combination silences its members too, so none of them may add a source.
    EXPECT_EQ(bands.Add_CombiArray(*muted), 0);
}
