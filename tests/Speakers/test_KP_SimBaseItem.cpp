#include "KP_SimBaseItem.h"

#include "KP_DrawGL_Element.h"
#include "Platform/List.h"
#include "W_ResStr.h"
#include "W_Stream.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace {

/// A kind with a position and an axial rotation of its own.
class TTestItem : public TKPSimBaseItem
{
public:
    explicit TTestItem(TKPItemTypes t = it_System) : TKPSimBaseItem(t) {}
    TKPPosRec Get_Position() const override { return FPos; }
    void Set_Position(const TKPPosRec& aValue) override { FPos = aValue; }
    void Get_AxialRotation(double& aRotCabinet, double& aRotHorn, bool& aOnlyCab, bool& aOnlyHorn) const override
    {
        TKPSimBaseItem::Get_AxialRotation(aRotCabinet, aRotHorn, aOnlyCab, aOnlyHorn);
        aRotCabinet = FRot;
    }
    void Give_DrawElement() { Set_DrawElement(std::make_unique<TKPDrawElement>(this)); }
    void Force_ID(int64_t id) { FID = id; }

    TKPPosRec FPos;
    double FRot = 0;
};

/// Editor settings as an editor window keeps them: one block with an integer.
void WriteDialog(TWStreamer& S, int32_t v)
{
    S.WriteBegin(1);
    S.WriteInt(v);
    S.WriteEnd();
}

int32_t ReadDialog(TWStreamer& S)
{
    S.Reset();
    int32_t v = 0;
    S.ReadBegin(1);
    S.ReadInt(v);
    S.ReadEnd();
    return v;
}

TKPPosRec Pos(double x, double y, double z, double a = 0, double b = 0)
{
    TKPPosRec p;
    p.P = {x, y, z};
    p.A = {a, b, 0};
    return p;
}

/// A base block of an older version, written field by field.
std::unique_ptr<TWStreamer> OldBlock(int32_t version, int64_t id, uint32_t color)
{
    auto s = TWStreamer::Create_Memory();
    auto dialog = TWStreamer::Create_Memory();
    WriteDialog(*dialog, 4711);
    s->WriteBegin(version);
    s->WriteID(id);
    s->WriteType(it_Venue);
    s->WriteString("Wall");
    s->WriteString("north side");
    s->WriteStreamer(*dialog);
    if (version >= 2) s->WriteColor(color);
    s->WriteEnd();
    s->Reset();
    return s;
}

} // namespace

TEST(KP_SimBaseItem, NewItemDefaults)
{
    const int64_t before = CurrentUniqueID();
    TTestItem item(it_VenueGroup);
    EXPECT_GT(item.Get_ID(), before);
    EXPECT_EQ(item.Get_ItemType(), it_VenueGroup);
    EXPECT_EQ(item.Get_Color(), clNone);
    EXPECT_FALSE(item.Get_IsSelected());
    EXPECT_FALSE(item.Get_IsHidden());
    EXPECT_EQ(item.Get_DataScale().ScaleFactor, 1.0);
    EXPECT_EQ(item.Get_DataScale().Amplification, 1.0);
    EXPECT_EQ(item.Get_DelaySpecType(), dsp_Time);
    EXPECT_EQ(item.Get_VenueItemType(), vit_None);
    EXPECT_EQ(item.Get_MainDrawElement(), nullptr);
    EXPECT_FALSE(item.IsSpeaker());
    EXPECT_FALSE(item.IsVenueItem());
    EXPECT_TRUE(TTestItem(it_System).IsSpeaker());
    EXPECT_TRUE(TTestItem(it_Venue).IsVenueItem());
}

TEST(KP_SimBaseItem, BaseBlockRoundTrips)
{
    TTestItem a(it_Venue);
    a.Set_NameStr("Balcony");
    a.Set_InfoStr("seats 1-40\r\nrow A");
    a.Set_Color(0x00FF8040);
    a.Set_IsHidden(true);
    WriteDialog(a.Get_DialogStreamer(), 25);

    auto s = TWStreamer::Create_Memory();
    a.StreamWriter(*s, true);
    s->Reset();
    TTestItem b(it_System);
    b.StreamReader(*s);
    EXPECT_TRUE(s->Eof());
    EXPECT_EQ(b.Get_ID(), a.Get_ID());
    EXPECT_EQ(b.Get_ItemType(), it_Venue);
    EXPECT_EQ(b.Get_NameStr(), "Balcony");
    EXPECT_EQ(b.Get_InfoStr(), "seats 1-40\r\nrow A");
    EXPECT_EQ(b.Get_Color(), 0x00FF8040u);
    EXPECT_TRUE(b.Get_IsHidden());
    EXPECT_EQ(ReadDialog(b.Get_DialogStreamer()), 25);
}

TEST(KP_SimBaseItem, OlderBlocksKeepTheFieldsTheyLack)
{
    TTestItem v1;
    v1.StreamReader(*OldBlock(1, 123, 0x00112233));
    EXPECT_EQ(v1.Get_ID(), 123);
    EXPECT_EQ(v1.Get_ItemType(), it_Venue);
    EXPECT_EQ(v1.Get_NameStr(), "Wall");
    EXPECT_EQ(v1.Get_InfoStr(), "north side");
    EXPECT_EQ(v1.Get_Color(), clNone);
    EXPECT_FALSE(v1.Get_IsHidden());
    EXPECT_EQ(ReadDialog(v1.Get_DialogStreamer()), 4711);

    TTestItem v2;
    v2.StreamReader(*OldBlock(2, 124, 0x00112233));
    EXPECT_EQ(v2.Get_Color(), 0x00112233u);
    EXPECT_FALSE(v2.Get_IsHidden());
}

TEST(KP_SimBaseItem, LoadedIDsAreNeverGivenAgain)
{
    const int64_t loaded = CurrentUniqueID() + 100000;
    TTestItem item;
    item.StreamReader(*OldBlock(2, loaded, 0));
    EXPECT_EQ(item.Get_ID(), loaded);
    TTestItem later;
    EXPECT_GT(later.Get_ID(), loaded);
}

TEST(KP_SimBaseItem, StoredIDsOutsideTheCounterRangeAreRenumbered)
{
    struct Case
    {
        const char* name;
        int64_t id;
    } cases[] = {
        {"largest int64", std::numeric_limits<int64_t>::max()},
        {"all bytes 0xFF", -1},
        {"zero", 0},
        {"just above the counter's range", MaxUniqueID + 1},
    };
    std::set<int64_t> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestItem item;
        item.StreamReader(*OldBlock(2, c.id, 0));
        EXPECT_NE(item.Get_ID(), c.id);
        EXPECT_TRUE(IsUniqueIDInRange(item.Get_ID()));
        TTestItem later;
        EXPECT_GT(later.Get_ID(), item.Get_ID());
        EXPECT_TRUE(seen.insert(item.Get_ID()).second);
        EXPECT_TRUE(seen.insert(later.Get_ID()).second);
    }

    // items that got such an identifier elsewhere are renewed with the repeated ones
    TTestItem top, kept, again;
    top.Force_ID(std::numeric_limits<int64_t>::max());
    again.Force_ID(kept.Get_ID());
    TList list;
    list.Add(&top), list.Add(&kept), list.Add(&again);
    const int64_t keptID = kept.Get_ID();
    EnsureUniqueIDs(list);
    EXPECT_EQ((kept.Get_ID() == keptID) + (again.Get_ID() == keptID), 1);
    EXPECT_TRUE(IsUniqueIDInRange(top.Get_ID()));
    EXPECT_EQ((std::set<int64_t>{top.Get_ID(), kept.Get_ID(), again.Get_ID()}).size(), 3u);
}

TEST(KP_SimBaseItem, DamagedBlocksRaiseTheBrokenStreamError)
{
    TTestItem a;
    a.Set_NameStr("Main left");
    auto s = TWStreamer::Create_Memory();
    a.StreamWriter(*s, false);
    // cut the block in the middle of the name
    auto cut = TWStreamer::Create_Memory();
    cut->WriteBytes(s->Memory(), 30);
    cut->Reset();
    TTestItem b;
    EXPECT_THROW(b.StreamReader(*cut), Exception);

    // an item kind no program writes
    auto bad = TWStreamer::Create_Memory();
    bad->WriteBegin(3);
    bad->WriteID(1);
    bad->WriteType(uint32_t(77));
    bad->WriteEnd();
    bad->Reset();
    try {
        b.StreamReader(*bad);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), WStr::SBrokenStream);
    }
}

TEST(KP_SimBaseItem, AssignItemCopiesThroughAMemoryStream)
{
    TTestItem src(it_Venue);
    src.Set_NameStr("Stage");
    src.Set_Color(0x0000FF00);
    WriteDialog(src.Get_DialogStreamer(), 99);
    TTestItem copy(it_Venue);
    const int64_t ownID = copy.Get_ID();

    copy.AssignItem(src, true);
    EXPECT_EQ(copy.Get_ID(), ownID);
    EXPECT_EQ(copy.Get_NameStr(), "Stage");
    EXPECT_EQ(copy.Get_Color(), 0x0000FF00u);
    EXPECT_EQ(ReadDialog(copy.Get_DialogStreamer()), 99);

    copy.AssignItem(src, false);
    EXPECT_EQ(copy.Get_ID(), src.Get_ID());
}

TEST(KP_SimBaseItem, PositionUndoCopyRestores)
{
    TTestItem item;
    item.Set_Position(Pos(1, 2, 3, 10, 20));
    const TKPItemCoord coord(&item, true);
    EXPECT_EQ(coord.FID, item.Get_ID());
    EXPECT_EQ(coord.FItemType, it_System);
    EXPECT_TRUE(coord.FHasChanged);

    item.Set_Position(Pos(7, 8, 9, -5, 90));
    item.Set_Position_Undo(coord.FPos);
    EXPECT_EQ(item.Get_Position().P, T3Vector(1, 2, 3));
    EXPECT_EQ(item.Get_Position().A.a, 10);
    EXPECT_EQ(item.Get_Position().A.b, 20);

    const TKPItemCoord none(nullptr, true);
    EXPECT_EQ(none.FID, 0);
    EXPECT_FALSE(none.FHasChanged);
    EXPECT_EQ(none.FPos.P, T3Vector());
}

TEST(KP_SimBaseItem, AssignOldTakesTheCommonValues)
{
    TTestItem old(it_Venue);
    old.Set_NameStr("Floor");
    old.Set_InfoStr("v2 plane");
    old.Set_IsSelected(true);
    old.Set_Color(0x00ABCDEF);
    WriteDialog(old.Get_DialogStreamer(), 5);
    TTestItem item(it_System);
    item.Assign_Old(&old);
    EXPECT_EQ(item.Get_ID(), old.Get_ID());
    EXPECT_EQ(item.Get_ItemType(), it_Venue);
    EXPECT_EQ(item.Get_NameStr(), "Floor");
    EXPECT_EQ(item.Get_InfoStr(), "v2 plane");
    EXPECT_TRUE(item.Get_IsSelected());
    EXPECT_EQ(item.Get_Color(), clNone); // colour is not taken
    EXPECT_EQ(ReadDialog(item.Get_DialogStreamer()), 5);

    TList notAnItem;
    item.Assign_Old(&notAnItem);
    EXPECT_EQ(item.Get_NameStr(), "Floor");
}

TEST(KP_SimBaseItem, EnsureUniqueIDsKeepsTheFirstOfEqualIDs)
{
    std::vector<std::unique_ptr<TTestItem>> items;
    TList list;
    const int64_t shared = CurrentUniqueID() + 50000;
    const int64_t ids[] = {shared + 7, shared, shared, shared, shared - 3};
    for (int64_t id : ids) {
        items.push_back(std::make_unique<TTestItem>());
        items.back()->Force_ID(id);
        list.Add(items.back().get());
    }
    EnsureUniqueIDs(list);
    // order unchanged
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.Get(i), items[i].get());
    EXPECT_EQ(items[0]->Get_ID(), shared + 7);
    EXPECT_EQ(items[4]->Get_ID(), shared - 3);
    // exactly one of the three keeps the shared ID, the others are new and above all
    std::set<int64_t> seen;
    int kept = 0;
    for (auto& it : items) {
        seen.insert(it->Get_ID());
        if (it->Get_ID() == shared) ++kept;
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(seen.size(), 5u);
    for (int i = 1; i <= 3; ++i) {
        if (items[i]->Get_ID() != shared) {
            EXPECT_GT(items[i]->Get_ID(), shared + 7);
        }
    }

    // distinct IDs and a single item stay as they are
    const int64_t before[] = {items[0]->Get_ID(), items[1]->Get_ID(), items[2]->Get_ID()};
    TList three;
    for (int i = 0; i < 3; ++i) three.Add(items[i].get());
    EnsureUniqueIDs(three);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->Get_ID(), before[i]);
    TList one;
    one.Add(items[1].get());
    EnsureUniqueIDs(one);
    EXPECT_EQ(items[1]->Get_ID(), before[1]);
    TList empty;
    EnsureUniqueIDs(empty);
}

TEST(KP_SimBaseItem, SortsByTagAndID)
{
    TTestItem a, b, c;
    a.Force_ID(30), b.Force_ID(10), c.Force_ID(20);
    a.Set_Tag(2), b.Set_Tag(0), c.Set_Tag(1);
    TList list;
    list.Add(&a), list.Add(&b), list.Add(&c);
    SortItemsOnID(list);
    EXPECT_EQ(list.Get(0), &b);
    EXPECT_EQ(list.Get(2), &a);
    a.Set_Tag(0), b.Set_Tag(2), c.Set_Tag(1);
    SortItemsOnTag(list);
    EXPECT_EQ(list.Get(0), &a);
    EXPECT_EQ(list.Get(1), &c);
    EXPECT_EQ(list.Get(2), &b);
}

TEST(KP_SimBaseItem, MountedUpsideDownWithinOneDegree)
{
    const struct
    {
        double rot;
        bool upsideDown;
    } cases[] = {{179.5, true}, {-180.5, true}, {180, true}, {181, false}, {179, false}, {0, false}};
    for (auto c : cases) {
        TTestItem item;
        item.FRot = c.rot;
        EXPECT_EQ(item.IsMountedUpsideDown(), c.upsideDown) << c.rot;
    }
}

TEST(KP_SimBaseItem, DXFLayerNameCollapsesWhiteSpace)
{
    TTestItem item;
    item.Set_NameStr("  Main   Left\tArray ");
    EXPECT_EQ(item.Get_DXFLayernameStr(), "Main Left Array");
    item.Set_NameStr("");
    EXPECT_EQ(item.Get_DXFLayernameStr(), "");
    item.Set_NameStr("Sub-1/2");
    EXPECT_EQ(item.Get_DXFLayernameStr(), "Sub-1/2");
}

TEST(KP_SimBaseItem, SetupClearsTheDrawElement)
{
    TTestItem item;
    item.Give_DrawElement();
    ASSERT_NE(item.Get_MainDrawElement(), nullptr);
    EXPECT_EQ(item.Get_MainDrawElement(), item.Get_DrawElement());
    item.AfterLoadProject();
    EXPECT_FALSE(item.Get_DrawElement()->Get_IsLaserPointInfinite());
}

TEST(KP_SimBaseItem, EquipmentCaptionAndCopy)
{
    TKPEquipmentItem line("X-12 cabinet", 4);
    EXPECT_EQ(line.Get_CaptionStr(), "X-12 cabinet");
    line.FParamStr = "90x40";
    EXPECT_EQ(line.Get_CaptionStr(), "X-12 cabinet (90x40)");
    const auto copy = line.CreateCopy();
    EXPECT_EQ(copy->Get_CaptionStr(), "X-12 cabinet (90x40)");
    EXPECT_EQ(copy->FQty, 4);
}

TEST(KP_SimBaseItem, MeanPositionOfItems)
{
    TList list;
    EXPECT_EQ(MeanPosition(list), T3Vector());
    TTestItem a, b;
    a.Set_Position(Pos(1, 2, 3));
    b.Set_Position(Pos(3, -2, 5));
    list.Add(&a), list.Add(&b);
    EXPECT_EQ(MeanPosition(list), T3Vector(2, 0, 4));
}
