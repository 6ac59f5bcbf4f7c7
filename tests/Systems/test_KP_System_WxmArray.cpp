// The Wxm column array: defaults and configurations from the catalogue's
// product, its setups, lists and printed lines, its block with the older
// version, and its pressure sum (a hidden column, the near field, no
// weighting, air absorption, units) with the all-band sum of the map
// workers against it.

#include "KP_System_WxmArray.h"
#include "KP_System_PressureBands.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "SystemsTestUtils.h"
#include "KP_DrawGL_ColumnArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_WxmArray.h"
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

// Most columns below come from WxmColumn, which adds configuration, radiation, mounting and
// position and then calls Setup. The tests of defaults and of block reading construct the system
// directly on this product instead, because they need the state the constructor leaves.
TKPProtoWxmArray* WxmProduct() { return CatalogueProduct<TKPProtoWxmArray>("WxmArray_Wxm1"); }

/// The catalogue's Wxm column in configuration aConfig, 3 m up, tilted
/// slightly down, set up.
std::unique_ptr<TKPSystemWxmArray> WxmColumn(TKPWxmArrayConfigTypes aConfig = wxmc_16,
                                             TKPArrayRadTypes aRad = art_Broad, TKPVertTypes aMount = kdm_Bottom)
{
    auto sys = std::make_unique<TKPSystemWxmArray>(WxmProduct());
    sys->Set_ConfigType(aConfig);
    sys->Set_ArrayRadType(aRad);
    sys->Set_MountingType(aMount);
    // The position is read, changed and written back, so whatever else the record holds keeps its
    // value.
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 3};
    pos.A.a = -4;
    sys->Set_Position(pos);
    // Setup follows the configuration and the position, so callers can ask for drawn speakers and
    // pressures at once. A caller that moves the column afterwards has to run it again, as the
    // feet cases do.
    sys->Setup(false);
    return sys;
}

// In metres: 1.8 m below the column's position and off to one side. The feet cases convert it
// before use.
const T3Vector WxmListener{14, 3, 1.2};

/// The number of cabinets of each element size in an equipment list.
int32_t WxmQuantity(const TObjListOf<TKPEquipmentItem>& aList, const TKPProtoSpeaker* aSpeaker)
{
    // Items are matched by name, and the first match gives the quantity without summing. A size
    // that is not in the list counts as 0, so it can be compared directly with an expected count
    // of none.
    for (int32_t i = 0; i < aList.Count(); ++i)
        if (aList.Get(i)->FPrototypeStr == aSpeaker->Get_NameStr()) return aList.Get(i)->FQty;
    return 0;
}

} // namespace

TEST(KP_System_WxmArray, DefaultsAndBuildDefault)
{
    TKPProtoWxmArray* proto = WxmProduct();
    TKPSystemWxmArray sys(proto);
    EXPECT_EQ(sys.Get_SystemType(), kps_WxmArray);
    EXPECT_EQ(sys.Get_ConfigType(), wxmc_8);
    EXPECT_EQ(sys.Get_ArrayRadType(), art_Normal);
    EXPECT_EQ(sys.Get_MountingType(), kdm_Top);
    EXPECT_EQ(sys.Get_ProtoType_IDStr(), QStringLiteral("WxmArray_Wxm1"));
    EXPECT_EQ(sys.Get_Prototype_Base(), proto);
    // The argument is the number of elements, not an index. The assertion ends the test on a null
    // speaker before the next line dereferences it.
    for (int32_t size : {8, 16, 24}) {
        SCOPED_TRACE(size);
        ASSERT_NE(sys.Get_Prototype_Speaker(size), nullptr);
        EXPECT_EQ(sys.Get_Prototype_Speaker(size)->FSpeakerTypeParam, size);
    }
    // Checked first because the comparison below would also hold for two empty strings.
    EXPECT_FALSE(sys.Get_SetupIDStr8().isEmpty());
    EXPECT_EQ(sys.Get_SetupIDStr8(), sys.Get_Prototype_Speaker(8)->Get_DefaultSetupIDStr());
    EXPECT_EQ(sys.Get_SetupIDStr16(), sys.Get_Prototype_Speaker(16)->Get_DefaultSetupIDStr());
    EXPECT_EQ(sys.Get_SetupIDStr24(), sys.Get_Prototype_Speaker(24)->Get_DefaultSetupIDStr());

    struct Case
    {
        const char* name;
        const char* given;
        const char* speaker;   ///< nil: no speaker selected
        const char* expectName;
        TKPWxmArrayConfigTypes config;
    };
    // The speaker, not the name, picks the configuration: "Fill-8 Wxm1-16" with the 8-element
    // speaker gives wxmc_8. Both size suffixes are cut from that name, leaving "Fill Wxm1". With
    // no speaker the configuration stays at the constructor's wxmc_8.
    const Case cases[] = {{"16 elements", "Wxm1-16 Left", "Wxm1_16", "Wxm1 Left", wxmc_16},
                          {"24 elements", "Wxm1-24", "Wxm1_24", "Wxm1", wxmc_24},
                          {"8 elements", "Fill-8 Wxm1-16", "Wxm1_8", "Fill Wxm1", wxmc_8},
                          {"no speaker", "Column", nullptr, "Column", wxmc_8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPSystemWxmArray s(proto);
        s.Build_Default(QString::fromLatin1(c.given), c.speaker ? CatalogueSpeaker(c.speaker) : nullptr, nullptr);
        EXPECT_EQ(s.Get_NameStr(), QString::fromLatin1(c.expectName));
        EXPECT_EQ(s.Get_ConfigType(), c.config);
        // Build_Default sets wide radiation and bottom mounting, where the constructor leaves
        // art_Normal and kdm_Top. The row without a speaker shows that this does not depend on one
        // being selected.
        EXPECT_EQ(s.Get_ArrayRadType(), art_Broad);
        EXPECT_EQ(s.Get_MountingType(), kdm_Bottom);
        ASSERT_NE(s.Get_DrawWxmArray(), nullptr);
        EXPECT_EQ(s.Get_DrawWxmArray()->Get_NumDrawSpeakers(), 1);
    }

    // without a product only the name is taken, and nothing radiates
    TKPSystemWxmArray bare(nullptr);
    bare.Build_Default(QStringLiteral("Bare-16"), nullptr, nullptr);
    EXPECT_EQ(bare.Get_NameStr(), QStringLiteral("Bare"));
    EXPECT_EQ(bare.Get_DrawWxmArray()->Get_NumDrawSpeakers(), 0);
    EXPECT_EQ(SystemPressureAt(bare, 1000, WxmListener), (Complex{0, 0}));
}

TEST(KP_System_WxmArray, ConfigurationsListsAndDrawnCabinets)
{
    struct Case
    {
        const char* name;
        TKPWxmArrayConfigTypes config;
        // Cabinets expected of each element size. Their sum is the number of speakers and also of
        // drawn speakers.
        int32_t n8, n16, n24;
    };
    const Case cases[] = {{"single 8", wxmc_8, 1, 0, 0},       {"8 side by side", wxmc_8sbs, 2, 0, 0},
                          {"16 stacked", wxmc_16sta, 0, 2, 0}, {"24 side by side", wxmc_24sbs, 0, 0, 2},
                          {"mixed stack", wxmc_1624sta, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sys = WxmColumn(c.config);
        const int32_t total = c.n8 + c.n16 + c.n24;
        EXPECT_EQ(sys->Get_NumSpeakers(), total);
        EXPECT_EQ(sys->Get_DrawWxmArray()->Get_NumDrawSpeakers(), total);

        TObjListOf<TKPEquipmentItem> equipment;
        sys->Get_ListOfEquipmentItems(equipment);
        // Each comparison adds one for a size in use, so two cabinets of one size make a single
        // item with quantity 2, while the mixed stack gives 0 + 1 + 1 = 2 items.
        EXPECT_EQ(equipment.Count(), (c.n8 > 0) + (c.n16 > 0) + (c.n24 > 0));
        const int32_t expect[3] = {c.n8, c.n16, c.n24};
        TList speakers;
        // Get_ListOfPrototypeSpeakers leaves the number of cabinets in each speaker's tag, so the
        // tags have to start from zero. They are cleared again after the checks, so that no count
        // stays behind on the speakers.
        for (int32_t size : {8, 16, 24}) sys->Get_Prototype_Speaker(size)->Set_Tag(0);
        sys->Get_ListOfPrototypeSpeakers(speakers);
        // Position in the speaker list, moved on only for sizes in use. For the mixed stack the
        // 16-element speaker is at 0 and the 24-element one at 1, so it ends at 2, and the
        // comparison with Count rules out further entries.
        int32_t at = 0;
        for (int32_t i = 0; i < 3; ++i) {
            // Indices 0, 1 and 2 become the sizes 8, 16 and 24, the same order as in expect.
            TKPProtoSpeaker* sp = sys->Get_Prototype_Speaker(8 * (i + 1));
            EXPECT_EQ(WxmQuantity(equipment, sp), expect[i]) << 8 * (i + 1);
            EXPECT_EQ(sp->Get_Tag(), expect[i]) << 8 * (i + 1);
            if (expect[i] > 0) {
                // in the order 8, 16, 24
                ASSERT_LT(at, speakers.Count());
                EXPECT_EQ(speakers.Get<TKPProtoSpeaker>(at++), sp);
            }
            sp->Set_Tag(0);
        }
        EXPECT_EQ(at, speakers.Count());
    }

    // two columns side by side stand the product's width and one centimetre
    // apart, whatever the display unit
    for (TKPUnitTypes unit : {kpu_Meter, kpu_Feet}) {
        SCOPED_TRACE(unit);
        // The unit is switched before the column is built, so that its layout and the conversions
        // below use the same one.
        TGlobalGuard<TKPUnitTypes> units(UnitType, unit);
        auto pair = WxmColumn(wxmc_24sbs);
        const TKPDrawGL_WxmArray* draw = pair->Get_DrawWxmArray();
        ASSERT_EQ(draw->Get_NumDrawSpeakers(), 2);
        // The drawn points are in the display unit, so their distance is converted to metres. The
        // width below is brought to metres by the length of one unit, and the 0.01 is added in
        // metres.
        const double apart = LengthToSI(Distance3Vector(draw->Get_DrawSpeaker(0)->Get_RadPointBase(),
                                                        draw->Get_DrawSpeaker(1)->Get_RadPointBase()));
        EXPECT_NEAR(apart, WxmProduct()->Get_Width() * LengthToSI(1.0) + 0.01, 1e-9);
    }
}

TEST(KP_System_WxmArray, SetupsAndPrintedLines)
{
    auto sys = WxmColumn(wxmc_16);
    QString s1, s2;
    // a single size takes the ID whatever the item
    sys->Set_SetupIDStr(2, QStringLiteral("WXM_2"));
    EXPECT_EQ(sys->Get_SetupIDStr16(), QStringLiteral("WXM_2"));
    sys->Get_SetupIDStrs(s1, s2);
    EXPECT_EQ(s1, QStringLiteral("WXM_2"));
    EXPECT_TRUE(s2.isEmpty());

    // the mixed stack: 1 the 16-element, 2 the 24-element ID, 3 nothing
    sys->Set_ConfigType(wxmc_1624sta);
    sys->Set_SetupIDStr(1, QStringLiteral("WXM_1"));
    sys->Set_SetupIDStr(2, QStringLiteral("WXM_3"));
    // Item 3 belongs to neither cabinet of the stack. The checks come after that call, so they
    // show that it left all three IDs alone, the 8-element one included.
    const QString keep8 = sys->Get_SetupIDStr8();
    sys->Set_SetupIDStr(3, QStringLiteral("WXM_2"));
    EXPECT_EQ(sys->Get_SetupIDStr16(), QStringLiteral("WXM_1"));
    EXPECT_EQ(sys->Get_SetupIDStr24(), QStringLiteral("WXM_3"));
    EXPECT_EQ(sys->Get_SetupIDStr8(), keep8);
    sys->Get_SetupIDStrs(s1, s2);
    EXPECT_EQ(s1, QStringLiteral("WXM_1"));
    EXPECT_EQ(s2, QStringLiteral("WXM_3"));

    TKPSetup *first = nullptr, *second = nullptr;
    sys->Get_ConfigSetups(first, second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->FSetupIdentifierStr, QStringLiteral("WXM_1"));
    EXPECT_EQ(second->FSetupIdentifierStr, QStringLiteral("WXM_3"));
    QStringList lines;
    sys->Get_SetupsForPrinting(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Setup bottom = ") + first->Get_ListLegend_Verbose(),
                                  QStringLiteral("Setup top    = ") + second->Get_ListLegend_Verbose()}));

    // an ID that names no setup prints no line
    sys->Set_SetupIDStr(2, QStringLiteral("no such setup"));
    // second still points to the setup found before, so the null below shows that the call resets
    // its outputs when an ID is not found.
    sys->Get_ConfigSetups(first, second);
    EXPECT_EQ(second, nullptr);
    lines.clear();
    sys->Get_SetupsForPrinting(lines);
    // The remaining line keeps the label "Setup bottom", because the mixed configuration chooses
    // the label, not the number of setups found. The plain "Setup" below belongs to a stack of one
    // size.
    EXPECT_EQ(lines, QStringList{QStringLiteral("Setup bottom = ") + first->Get_ListLegend_Verbose()});

    sys->Set_ConfigType(wxmc_24sta);
    sys->Set_SetupIDStr(1, QStringLiteral("WXM_2"));
    sys->Get_ConfigSetups(first, second);
    ASSERT_NE(first, nullptr);
    lines.clear();
    sys->Get_SetupsForPrinting(lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Setup = ") + first->Get_ListLegend_Verbose()});

    lines.clear();
    // For two stacked cabinets art_Broad is printed as upper normal and lower wide, not as one
    // word for the whole column.
    sys->Set_ArrayRadType(art_Broad);
    sys->Set_MountingType(kdm_Center);
    sys->Get_InfoForPrinting(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Configuration = Two Wxm1-24 stacked"),
                                  QStringLiteral("Qty speakers  = 2"), QStringLiteral("Mounting      = Center"),
                                  QStringLiteral("Radiation     = Upper: Normal, Lower: Wide")}));
    sys->Set_ConfigType(wxmc_1624sta);
    // The label names the upper cabinet first, while the setup items and printed setup lines begin
    // with the lower one.
    EXPECT_EQ(sys->Get_ConfigLabel(), QStringLiteral("Upper: Wxm1-24\r\nLower: Wxm1-16"));
}

TEST(KP_System_WxmArray, BlockVersions)
{
    TKPProtoWxmArray* proto = WxmProduct();
    // Never read into, so its IDs serve as the expected defaults in the cases below.
    const TKPSystemWxmArray fresh(proto);
    struct Case
    {
        const char* name;
        int32_t version;
        QString id16, id24;   ///< expected after reading
    };
    // A version 1 block carries only the 8-element ID, so after reading it the other two must
    // still be the ones the constructor set.
    const Case cases[] = {{"current", 2, QStringLiteral("S16"), QStringLiteral("S24")},
                          {"first", 1, fresh.Get_SetupIDStr16(), fresh.Get_SetupIDStr24()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPSystemWxmArray src(proto);
        src.Set_NameStr(QStringLiteral("Column"));
        auto S = TWStreamer::Create_Memory();
        // The qualified call writes the base class's part alone. The column's own block then
        // follows by hand, which allows the older version number. Its order is configuration,
        // radiation, mounting, then the setup IDs.
        src.TKPSystemBase::StreamWriter(*S, false);
        S->WriteBegin(c.version);
        S->WriteType(wxmc_24sbs);
        S->WriteType(art_Broad);
        S->WriteType(kdm_Center);
        S->WriteString(QStringLiteral("S8"));
        if (c.version >= 2) {
            S->WriteString(QStringLiteral("S16"));
            S->WriteString(QStringLiteral("S24"));
        }
        S->WriteEnd();
        S->Reset();
        // A new system starts as wxmc_8, art_Normal and kdm_Top. The block holds other values for
        // all three, so the checks cannot pass on defaults.
        TKPSystemWxmArray back(proto);
        back.StreamReader(*S);
        // The end of the stream shows that the reader took exactly what the version holds, neither
        // stopping short nor leaving the two later IDs unread.
        EXPECT_TRUE(S->Eof());
        EXPECT_EQ(back.Get_NameStr(), QStringLiteral("Column"));
        EXPECT_EQ(back.Get_ConfigType(), wxmc_24sbs);
        EXPECT_EQ(back.Get_ArrayRadType(), art_Broad);
        EXPECT_EQ(back.Get_MountingType(), kdm_Center);
        EXPECT_EQ(back.Get_SetupIDStr8(), QStringLiteral("S8"));
        EXPECT_EQ(back.Get_SetupIDStr16(), c.id16);
        EXPECT_EQ(back.Get_SetupIDStr24(), c.id24);
    }

    // the writer's block reads back whole; empty IDs become the defaults
    auto col = WxmColumn(wxmc_1624sta, art_Normal, kdm_Top);
    // In the mixed stack item 1 is the 16-element ID, so that is the one left empty.
    col->Set_SetupIDStr(1, QString());
    col->Set_SetupIDStr(2, QStringLiteral("WXM_3"));
    auto S = TWStreamer::Create_Memory();
    col->StreamWriter(*S, false);
    S->Reset();
    TKPSystemWxmArray back(proto);
    back.StreamReader(*S);
    EXPECT_TRUE(S->Eof());
    // Reading keeps the empty ID as stored. Only AfterLoadProject replaces it with the default,
    // and it leaves the 24-element ID, which is not empty, as it was read.
    EXPECT_TRUE(back.Get_SetupIDStr16().isEmpty());
    back.AfterLoadProject();
    EXPECT_EQ(back.Get_ConfigType(), wxmc_1624sta);
    EXPECT_EQ(back.Get_MountingType(), kdm_Top);
    EXPECT_EQ(back.Get_SetupIDStr16(), fresh.Get_SetupIDStr16());
    EXPECT_EQ(back.Get_SetupIDStr24(), QStringLiteral("WXM_3"));
    EXPECT_EQ(back.Get_DrawWxmArray()->Get_NumDrawSpeakers(), 2);

    // a configuration no program knows keeps the one the system had
    auto B = TWStreamer::Create_Memory();
    TKPSystemWxmArray src(proto);
    src.TKPSystemBase::StreamWriter(*B, false);
    B->WriteBegin(2);
    // 99, 7 and -1 stand where configuration, radiation and mounting belong. Each is refused on
    // its own, leaving the target's constructor values in place.
    B->WriteInt(99);
    B->WriteInt(7);
    B->WriteInt(-1);
    for (int i = 0; i < 3; ++i) B->WriteString(QString());
    B->WriteEnd();
    B->Reset();
    TKPSystemWxmArray target(proto);
    target.StreamReader(*B);
    EXPECT_EQ(target.Get_ConfigType(), wxmc_8);
    EXPECT_EQ(target.Get_ArrayRadType(), art_Normal);
    EXPECT_EQ(target.Get_MountingType(), kdm_Top);
}

TEST(KP_System_WxmArray, PressureHiddenAndNearField)
{
    auto col = WxmColumn();
    bool result = false;
    const Complex p = SystemPressureAt(*col, 1000, WxmListener, false, sp_SPL, &result);
    EXPECT_TRUE(result);
    EXPECT_GT(PressureMagnitude(p), 0);

    // a listener on a balcony above the column: its plane faces up, the
    // column lies behind it: evaluated, with nothing
    auto hidden = WxmColumn();
    TTestSystem floor;
    TVenueContours ownMesh{nullptr};
    TObjListOf<TKPGroundTriObj> tris;
    // The listener lies in the plane of this triangle, at height 8 and on its slanted edge: at x =
    // 20 that edge has y = -10 + 15 * 20 / 25 = 2. The column's position is 5 m lower.
    tris.AddNew(TTriRec{{5, -10, 8}, {30, -10, 8}, {30, 10, 8}}, &ownMesh, &floor);
    TObjListOf<TKPEdgeObj> edges;
    edges.AddNew(T3Vector{5, -10, 8}, T3Vector{30, -10, 8}, &ownMesh, &floor);
    const T3Vector onBalcony{20, 2, 8};
    // Starts away from zero, so the zero checked below must have been written by the call.
    Complex h{1, 1};
    // A hidden column still counts as evaluated, so the result is true with zero pressure.
    // Add_Pressure below reports the same receiver with false and leaves its sums at zero.
    EXPECT_TRUE(hidden->Calc_Pressure(1000, onBalcony, false, &tris, &edges, &ownMesh, 0, sp_SPL, nullptr, nullptr, h));
    EXPECT_EQ(h, (Complex{0, 0}));
    // The second band is 1000 Hz, the frequency of the single sums. That is why the near-field
    // comparison further down reads index 1.
    TKPPressureBands bands({250, 1000}, sp_SPL, 1);
    ASSERT_EQ(bands.Add_WxmArray(*hidden), 1);
    const TKPObstructionScene scene(tris, edges, 1.0);
    double re[2] = {0, 0}, im[2] = {0, 0};
    EXPECT_FALSE(bands.Add_Pressure(0, onBalcony, &scene, &ownMesh, re, im));
    EXPECT_EQ(re[0] + re[1] + im[0] + im[1], 0);

    // receivers on and right beside the column's elements give finite
    // pressures, the same in the sum and on the all-band path
    const TKPDrawSpeakerBase* D = hidden->Get_DrawWxmArray()->Get_DrawSpeaker(0);
    ASSERT_GT(D->Get_NumRadPoints(), 0);
    // Three receivers: exactly on the first element, on the base point, and 0.01 from element 3
    // along the radiating normal. The distance to a source can be zero or nearly so here, which is
    // where a division by it would go infinite.
    for (const T3Vector& at : {D->Get_RadPoint(0), D->Get_RadPointBase(), AddScaled3Vector(D->Get_RadPoint(3), 0.01,
                                                                                            D->Get_RadNormal().P3)}) {
        const Complex q = SystemPressureAt(*hidden, 1000, at);
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        // The sums start from zero for each receiver, so nothing is carried over from the one
        // before.
        double br[2] = {0, 0}, bi[2] = {0, 0};
        bands.Add_Pressure(0, at, nullptr, nullptr, br, bi);
        EXPECT_TRUE(std::isfinite(br[1]) && std::isfinite(bi[1]));
        EXPECT_NEAR(br[1], q.x, 1e-11 * PressureMagnitude(q));
        EXPECT_NEAR(bi[1], q.y, 1e-11 * PressureMagnitude(q));
    }
}

TEST(KP_System_WxmArray, NoWeightingAbsorptionAndUnits)
{
    auto col = WxmColumn();
    const T3Vector far{60, 0, 1.5};
    // A-weighting lowers 100 Hz by about 19 dB, so exact equality with the sp_dBA result shows
    // that the type does not weight the pressure.
    const Complex spl = SystemPressureAt(*col, 100, far, true, sp_SPL);
    for (TLynSPTypes t : {sp_dBA, sp_MIF}) {
        const Complex other = SystemPressureAt(*col, 100, far, true, t);
        EXPECT_EQ(other.x, spl.x) << t;
        EXPECT_EQ(other.y, spl.y) << t;
    }
    // Air absorbs far more at 8 kHz than at low frequencies, and over 60 m the loss has to exceed
    // a tenth of the magnitude. This value is taken before absorption is switched off below.
    const Complex wet = SystemPressureAt(*col, 8000, far, true, sp_MIF);
    Complex dry{};
    {
        // Switches absorption off for the inner block only. The destructor clears the flag even if
        // the pressure call throws, so later tests run with absorption. It sets false and does not
        // restore an earlier value.
        struct TWxmNoAir
        {
            TWxmNoAir() { AirAbsIgnore = true; }
            ~TWxmNoAir() { AirAbsIgnore = false; }
        } noAir;
        dry = SystemPressureAt(*col, 8000, far, true, sp_MIF);
    }
    EXPECT_LT(PressureMagnitude(wet), 0.9 * PressureMagnitude(dry));

    // the same layout in feet gives the same pressures: the sub-points and
    // the gap between side-by-side columns are metres in either unit
    struct Case
    {
        const char* name;
        TKPWxmArrayConfigTypes config;
        double f;
        T3Vector p;   ///< metres
    };
    const Case cases[] = {{"single 16, high", wxmc_16, 12000, WxmListener},
                          {"24 side by side, near", wxmc_24sbs, 8000, {1.5, 0.3, 2.5}},
                          {"mixed stack", wxmc_1624sta, 4000, {9, -4, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Computed before the unit changes, because the column and the listener are both in metres
        // here.
        const Complex metres = SystemPressureAt(*WxmColumn(c.config), c.f, c.p);
        // The tolerances below are relative to this magnitude, and a zero would make them zero
        // too.
        ASSERT_GT(PressureMagnitude(metres), 0);
        TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
        auto inFeet = WxmColumn(c.config);
        TKPPosRec pos = inFeet->Get_Position();
        // WxmColumn sets the height to the bare number 3, which would mean 3 feet under this unit.
        // The conversion makes it about 9.84 feet, the same 3 m as before, and Setup then has to
        // run again for the new position.
        pos.P = VectorFromSI(pos.P);
        inFeet->Set_Position(pos);
        inFeet->Setup(false);
        const Complex q = SystemPressureAt(*inFeet, c.f, VectorFromSI(c.p));
        EXPECT_NEAR(q.x, metres.x, 1e-9 * PressureMagnitude(metres));
        EXPECT_NEAR(q.y, metres.y, 1e-9 * PressureMagnitude(metres));
    }
}

TEST(KP_System_WxmArray, AllBandsEqualTheSingleSum)
{
    std::vector<double> frequs;
    // Third-octave steps from 20 Hz: b = 3 gives 40 Hz, and the last, b = 30, gives 20 * 2^10 =
    // 20480 Hz.
    for (int32_t b = 0; b < 31; ++b) frequs.push_back(20.0 * std::pow(2.0, b / 3.0));
    struct Case
    {
        const char* name;
        TKPWxmArrayConfigTypes config;
        TKPArrayRadTypes rad;
        TKPVertTypes mount;
        bool invert;
        double delay;
        T3Vector p;
    };
    const Case cases[] = {
        {"single 8", wxmc_8, art_Normal, kdm_Top, false, 0, WxmListener},
        {"16 wide, inverted, delayed", wxmc_16, art_Broad, kdm_Bottom, true, 0.004, {3, -12, 0}},
        {"24 side by side, behind", wxmc_24sbs, art_Broad, kdm_Bottom, false, 0, {-0.4, 0.2, 3.2}},
        {"mixed stack, hung", wxmc_1624sta, art_Normal, kdm_Top, false, 0.001, {30, 8, 1}},
        {"16 stacked, centred", wxmc_16sta, art_Broad, kdm_Center, false, 0, {6, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto col = WxmColumn(c.config, c.rad, c.mount);
        TKPElectronicsRec e = col->Get_Electronics();
        e.Invert = c.invert;
        // The delay is given as a time, so its type is set together with the value. Polarity and
        // delay vary by case, while the attenuation of 3 applies to all of them.
        e.DelaySpecType = dsp_Time;
        e.DelayTime = c.delay;
        e.Attenuation = 3;
        col->Set_Electronics(e);
        const double factor = 0.7;
        TKPPressureBands bands(frequs, sp_dBA, factor);
        // One source is added for each cabinet, so the stacks and pairs give 2 and the single
        // columns 1. The same factor goes to the bands and to the comparison, which needs it to
        // scale the single sums alike.
        ASSERT_EQ(bands.Add_WxmArray(*col), col->Get_NumSpeakers());
        ExpectBandsEqualSystemSums(bands, *col, c.p, factor);
    }
    // a muted column gives the map no sources
    auto col = WxmColumn();
    TKPElectronicsRec e = col->Get_Electronics();
    e.Mute = true;
    col->Set_Electronics(e);
    TKPPressureBands none(frequs, sp_SPL, 1);
    // The same column without the mute adds one source, so the zero comes from the mute alone.
    EXPECT_EQ(none.Add_WxmArray(*col), 0);
}
