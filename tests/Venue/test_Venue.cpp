// The venue: its project-stream block (empty, older versions, planes of an
// unknown kind, broken blocks that leave it as it was), venue groups and
// their numbering, new planes modelled on others, duplicates, deleting the
// selection into the venue undo list and restoring it, the vertex undo, the
// lowest point and copies of a whole venue.
#include "KP_Venue.h"

#include "KP_UndoList.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_VenueItemWall.h"
#include "Platform/Exception.h"
#include "Platform/List.h"
#include "W_Files.h"
#include "W_Math2.h"
#include "W_Stream.h"

#include "LegacyVenueBlocks.h"
#include "StreamTestUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

class Venue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetVenueGroupCounter();
        Clear_UndoLists();
    }
    void TearDown() override { Clear_UndoLists(); }
};

/// A venue of a quad, a polygon, a wall and a sphere named Q, P, W and S.
void VnFourKinds(TKPVenue& v)
{
    v.Get_VenueItems().AddNew<TKPVenueItemQuad>(T3Vector{0, 0, 0}, kpa_Seated, 1, "Q");
    v.Get_VenueItems().Add(TKPVenueItemPoly::Create_Default(1, "P"));
    v.Get_VenueItems().AddNew<TKPVenueItemWall>(T3Vector{0, 0, 0}, kpa_NoAudience, 2, "W");
    v.Get_VenueItems().AddNew<TKPVenueItemSphere>(T3Vector{0, 0, 10}, kpa_Surface, 2, "S");
}

QStringList VnNames(const TList& aList)
{
    QStringList names;
    for (TObject* o : aList) names << static_cast<TKPSimBaseItem*>(o)->Get_NameStr();
    return names;
}

QByteArray VnBlock(TKPVenue& v)
{
    auto S = TWStreamer::Create_Memory();
    v.StreamWriter(*S, false);
    return BytesOf(*S);
}

/// A group read from a stream with the given number.
QByteArray VnGroupsBlock(const std::vector<int32_t>& aNumbers)
{
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(3);
    S->WriteInt(0);
    S->WriteInt(static_cast<int32_t>(aNumbers.size()));
    for (int32_t n : aNumbers) {
        TKPVenueItemGroup g; // takes a number of the counter; the stream holds n
        g.StreamWriter(*S, false);
        // overwrite the number the group block holds: it is the last int before the two closing tags
        const int64_t at = S->Position() - 8;
        S->Set_Position(at);
        S->WriteInt(n);
        S->WriteInt(101);
    }
    S->WriteEnd();
    ResetVenueGroupCounter();
    return BytesOf(*S);
}

void VnRead(TKPVenue& v, const QByteArray& aBytes)
{
    auto S = StreamerOf(aBytes);
    v.StreamReader(*S);
    v.AfterLoadProject();
}

} // namespace

TEST_F(Venue, EmptyVenueWritesVersionThreeWithTwoZeroCountsAndReadsBackEmpty)
{
    TKPVenue v;
    const QByteArray bytes = VnBlock(v);
    EXPECT_EQ(bytes, TBytes().begin(3, 20).i32(0).i32(0).i32(103).data());
    TKPVenue back;
    VnRead(back, bytes);
    EXPECT_EQ(back.Get_VenueItems().Count(), 0);
    EXPECT_EQ(back.Get_VenueGroups().Count(), 0);
}

TEST_F(Venue, RoundTripKeepsKindsOrderGroupsAndAppends)
{
    TKPVenue v;
    VnFourKinds(v);
    v.Add_NewVenueItem_Group();
    v.Add_NewVenueItem_Group();
    const QByteArray bytes = VnBlock(v);

    TKPVenue back;
    back.Get_VenueItems().AddNew<TKPVenueItemQuad>(T3Vector{0, 0, 0}, kpa_Seated, 0, "kept");
    VnRead(back, bytes);
    EXPECT_EQ(VnNames(back.Get_VenueItems()), (QStringList{"kept", "Q", "P", "W", "S"}));
    const std::vector<TKPVenueItemTypes> kinds{vit_Quad, vit_Quad, vit_Polygon, vit_Wall, vit_Sphere};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(back.Get_VenueItems().Get(i)->Get_VenueItemType(), kinds[i]);
    EXPECT_EQ(VnNames(back.Get_VenueGroups()), (QStringList{"Group1", "Group2"}));
    EXPECT_EQ(back.Get_VenueGroups().Get(1)->Get_GroupIndex(), 2);
    EXPECT_EQ(back.Get_VenueItems().Get(3)->Get_GroupIndex(), 2);
}

TEST_F(Venue, AMirroredVenueReadsBackMirrored)
{
    TKPVenue v;
    VnFourKinds(v);
    TKPDataScaleRec mirror = v.Get_DataScale();
    mirror.ScaleFactor = -1;
    mirror.Rot.z = 30;
    v.Set_DataScale(mirror);
    for (int32_t i = 0; i < v.Get_VenueItems().Count(); ++i) v.Get_VenueItems().Get(i)->Setup(false);
    TKPVenue back;
    VnRead(back, VnBlock(v));
    ASSERT_EQ(back.Get_VenueItems().Count(), 4);
    EXPECT_EQ(back.Get_DataScale().ScaleFactor, -1) << "the mirror is kept, not read as no scaling";
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        T3VectorVector a, b;
        v.Get_VenueItems().Get(i)->Get_Vertices(a);
        back.Get_VenueItems().Get(i)->Get_Vertices(b);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        for (size_t k = 0; k < a.size(); ++k) EXPECT_LT(Length3Vector(Sub3Vector(a[k], b[k])), 1e-9);
    }
}

TEST_F(Venue, VersionTwoBlockHasNoGroups)
{
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(2);
    S->WriteInt(1);
    S->WriteType(vit_Wall);
    TKPVenueItemWall({0, 0, 0}, kpa_NoAudience, 1, "W").StreamWriter(*S, false);
    S->WriteEnd();
    TKPVenue v;
    VnRead(v, BytesOf(*S));
    EXPECT_EQ(VnNames(v.Get_VenueItems()), QStringList{"W"});
    EXPECT_EQ(v.Get_VenueGroups().Count(), 0);
}

TEST_F(Venue, FailedReadsLeaveTheVenueAsItWas)
{
    TKPVenue source;
    VnFourKinds(source);
    source.Add_NewVenueItem_Group();
    const QByteArray good = VnBlock(source);
    // the kind of the second plane: after the block header, the count, the first kind and the quad's blocks
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(3);
    S->WriteInt(2);
    S->WriteType(vit_Quad);
    source.Get_VenueItems().Get(0)->StreamWriter(*S, false);
    S->WriteType(static_cast<TKPVenueItemTypes>(7));
    source.Get_VenueItems().Get(0)->StreamWriter(*S, false);
    S->WriteInt(0);
    S->WriteEnd();
    const QByteArray unknownKind = BytesOf(*S);
    QByteArray hugeCount = good;
    const int32_t huge = 100000000;
    std::memcpy(hugeCount.data() + 12, &huge, 4);
    QByteArray oldPlane = good;
    const int32_t zero = 0;
    std::memcpy(oldPlane.data() + 16, &zero, 4);

    struct Case { const char* name; QByteArray bytes; bool fileVersion; };
    const Case cases[] = {
        {"a plane of an unknown kind", unknownKind, true},
        {"a plane stored as an older one it is not", oldPlane, false},
        {"a count beyond the block", hugeCount, false},
        {"cut in the groups", good.left(good.size() - 30), false},
        {"cut in a plane", good.left(200), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPVenue v;
        v.Get_VenueItems().AddNew<TKPVenueItemQuad>(T3Vector{0, 0, 0}, kpa_Seated, 0, "kept");
        auto in = StreamerOf(c.bytes);
        if (c.fileVersion)
            EXPECT_THROW(v.StreamReader(*in), EFileVersion);
        else
            EXPECT_TRUE(RaisesBroken([&] { v.StreamReader(*in); }));
        EXPECT_EQ(VnNames(v.Get_VenueItems()), QStringList{"kept"});
        EXPECT_EQ(v.Get_VenueGroups().Count(), 0);
    }
}

TEST_F(Venue, OlderPlanesBecomeQuadsOrPolygonsAndTheStreamStaysInStep)
{
    TLegacyPlane quad;
    quad.Name = QStringLiteral("oldQuad");
    quad.Vertices.Points = {{0, 2, 0}, {0, -2, 0}, {4, -1, 1}, {4, 1, 1}};
    quad.Vertices.Type = vvt_Quadrangle;
    quad.Vertices.Quad.W1 = 4;
    quad.Vertices.Quad.W2 = 2;
    quad.Vertices.Quad.D = 4;
    TLegacyPlane poly = quad;
    poly.Name = QStringLiteral("oldPoly");
    poly.Vertices.Type = vvt_Polygon;
    TLegacyPlane flat = quad; // a quadrangle without depth is kept as its outline
    flat.Name = QStringLiteral("flat");
    flat.Vertices.Quad.D = 0;

    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(3);
    S->WriteInt(4);
    for (const TLegacyPlane* p : {&quad, &poly, &flat}) {
        S->WriteType(vit_None);
        WriteLegacyPlane(*S, *p);
    }
    TKPVenueItemWall wall(T3Vector{0, 0, 0}, kpa_NoAudience, 2, QStringLiteral("after"));
    S->WriteType(vit_Wall);
    wall.StreamWriter(*S, false);
    S->WriteInt(0);
    S->WriteEnd();

    TKPVenue v;
    VnRead(v, BytesOf(*S));
    EXPECT_EQ(VnNames(v.Get_VenueItems()), (QStringList{"oldQuad", "oldPoly", "flat", "after"}));
    const TKPVenueItemTypes kinds[] = {vit_Quad, vit_Polygon, vit_Polygon, vit_Wall};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TKPVenueItemBase& item = *v.Get_VenueItems().Get(i);
        EXPECT_EQ(item.Get_VenueItemType(), kinds[i]);
        if (i < 3) {
            EXPECT_EQ(item.Get_GroupIndex(), 3);
            EXPECT_GT(item.Get_NumTris(), 0);
        }
    }
}

TEST_F(Venue, NewGroupsAreNumberedFromOne)
{
    TKPVenue v;
    for (int i = 0; i < 3; ++i) v.Add_NewVenueItem_Group();
    EXPECT_EQ(VnNames(v.Get_VenueGroups()), (QStringList{"Group1", "Group2", "Group3"}));
    ResetVenueGroupCounter();
    EXPECT_EQ(v.Add_NewVenueItem_Group()->Get_NameStr(), QString("Group1"));
}

TEST_F(Venue, ReadGroupsNeverLeaveTheCounterOnANumberInUse)
{
    struct Case { const char* name; int32_t counterBefore; std::vector<int32_t> numbers; int32_t next; };
    const Case cases[] = {
        {"rising", 0, {1, 2, 3}, 5},
        {"falling", 0, {3, 2, 1}, 5},
        {"below the counter", 7, {1, 2}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = VnGroupsBlock(c.numbers);
        ResetVenueGroupCounter();
        for (int32_t i = 0; i < c.counterBefore; ++i) TKPVenueItemGroup g;
        TKPVenue v;
        VnRead(v, bytes);
        ASSERT_EQ(v.Get_VenueGroups().Count(), static_cast<int32_t>(c.numbers.size()));
        EXPECT_EQ(v.Get_VenueGroups().Get(0)->Get_GroupIndex(), c.numbers[0]);
        const TKPVenueItemGroup* g = v.Add_NewVenueItem_Group();
        EXPECT_EQ(g->Get_GroupIndex(), c.next);
        EXPECT_EQ(g->Get_NameStr(), QString("Group%1").arg(c.next));
    }
}

TEST_F(Venue, GroupNumbersOverflowRaises)
{
    const int32_t top = std::numeric_limits<int32_t>::max();
    TKPVenue v;
    auto in = StreamerOf(VnGroupsBlock({top}));
    EXPECT_THROW(v.StreamReader(*in), EIntOverflow);
    EXPECT_EQ(v.Get_VenueGroups().Count(), 0);
    VnRead(v, VnGroupsBlock({top - 1}));
    EXPECT_THROW(v.Add_NewVenueItem_Group(), EIntOverflow);
    EXPECT_EQ(v.Get_VenueGroups().Count(), 1);
}

TEST_F(Venue, DeletingTheSelectionSelectsTheNeighbour)
{
    struct Case { const char* name; std::vector<int> selected; QStringList left; QString newSel; int32_t index; };
    const Case cases[] = {
        {"the first", {0}, {"P", "W", "S"}, "P", 0},
        {"in the middle", {2}, {"Q", "P", "S"}, "P", 2},
        {"two apart", {1, 3}, {"Q", "W"}, "Q", 1},
        {"all", {0, 1, 2, 3}, {}, "", 0},
        {"none", {}, {"Q", "P", "W", "S"}, "S", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_UndoLists();
        TKPVenue v;
        VnFourKinds(v);
        for (int i : c.selected) v.Get_VenueItems().Get(i)->Set_IsSelected(true);
        v.Delete_Selected_VenueItems();
        EXPECT_EQ(VnNames(v.Get_VenueItems()), c.left);
        TList sel;
        v.Get_SelVenueItems(&sel, false);
        EXPECT_EQ(VnNames(sel), c.newSel.isEmpty() ? QStringList() : QStringList{c.newSel});
        TKPUndoList& undo = *Get_UndoList(2);
        if (c.selected.empty()) {
            EXPECT_FALSE(undo.HasUndo());
            continue;
        }
        ASSERT_EQ(undo.Get_RecordCount(), 1);
        EXPECT_EQ(undo.Get_Record(0)->FIndex, c.index);
        EXPECT_EQ(undo.Get_MenuStr(), QString("&Undo deleting venue-items"));
        // undo puts them back at the first index, in their order
        EXPECT_TRUE(undo.UndoToRestoreDeleted(it_Venue, v.Get_VenueItems()));
        EXPECT_EQ(v.Get_VenueItems().Count(), 4);
        if (c.selected.size() == 1) {
            EXPECT_EQ(VnNames(v.Get_VenueItems()), (QStringList{"Q", "P", "W", "S"}));
        }
    }
}

TEST_F(Venue, DeletingAGroupWithItsPlanesMakesOneRecord)
{
    struct Case { const char* name; TKPItemTypes toBeDel; QStringList left; int32_t held; };
    const Case cases[] = {
        {"with its planes", it_Venue, {"Q", "P"}, 3},
        {"the group alone", it_VenueGroup, {"Q", "P", "W", "S"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_UndoLists();
        ResetVenueGroupCounter();
        TKPVenue v;
        VnFourKinds(v);
        v.Add_NewVenueItem_Group();
        v.Add_NewVenueItem_Group()->Set_IsSelected(true); // number 2: the wall and the sphere
        v.Delete_Selected_VenueGroups(c.toBeDel);
        EXPECT_EQ(VnNames(v.Get_VenueItems()), c.left);
        EXPECT_EQ(VnNames(v.Get_VenueGroups()), QStringList{"Group1"});
        EXPECT_TRUE(v.Get_VenueGroups().Get(0)->Get_IsSelected());
        TKPUndoList& undo = *Get_UndoList(2);
        ASSERT_EQ(undo.Get_RecordCount(), 1);
        EXPECT_EQ(undo.Get_Record(0)->FItems.Count(), c.held);
        EXPECT_EQ(undo.Get_Record(0)->FIndex, 1);
    }
}

TEST_F(Venue, NewPlanesFollowTheirModel)
{
    TKPVenue v;
    TKPVenueItemQuad* q1 = v.Add_NewVenueItem_Quad(nullptr, 1, true);
    EXPECT_EQ(q1->Get_AudienceType(), kpa_Seated);
    EXPECT_EQ(q1->Get_Position().P.x, 0);
    TKPVenueItemQuad* q2 = v.Add_NewVenueItem_Quad(nullptr, 1, true);
    EXPECT_NEAR(q2->Get_Position().P.x, 0.2 * q1->Get_OrgEdgeLength().max, 1e-9);
    EXPECT_FALSE(q1->Get_IsSelected());
    EXPECT_TRUE(q2->Get_IsSelected());

    TKPVenueItemWall* w = v.Add_NewVenueItem_Wall(q1, 1, true); // a quad is no model of a wall
    EXPECT_EQ(w->Get_AudienceType(), kpa_NoAudience);
    EXPECT_EQ(w->Get_Position().P.x, 0);
    TKPVenueItemPoly* p = v.Add_NewVenueItem_Poly(w, 3, true); // nor a wall of a polygon
    T3VectorVector pv;
    p->Get_Vertices(pv);
    EXPECT_EQ(pv.size(), 4u);
    EXPECT_EQ(pv[0].x, 0);
    TKPVenueItemPoly* p2 = v.Add_NewVenueItem_Poly(nullptr, 3, true); // modelled on the last polygon
    T3VectorVector pv2;
    p2->Get_Vertices(pv2);
    EXPECT_NEAR(pv2[0].x, p->Get_OrgEdgeLength().max, 1e-9);
    EXPECT_EQ(p2->Get_GroupIndex(), 3);
    TKPVenueItemSphere* s1 = v.Add_NewVenueItem_Sphere(nullptr, 1, true);
    TKPVenueItemSphere* s2 = v.Add_NewVenueItem_Sphere(s1, 1, true);
    EXPECT_NEAR(s2->Get_Position().P.x - s1->Get_Position().P.x, 10, 1e-9);
    TKPVenueItemPoly* empty = v.Add_NewVenueItem_Poly(nullptr, 1, false);
    EXPECT_EQ(empty->NumOrgVertices(), 0);
    TList sel;
    EXPECT_TRUE(v.Get_SelVenueItems(&sel, false));
    EXPECT_EQ(sel.Count(), 1);
}

TEST_F(Venue, DuplicatesAndSelectionQueries)
{
    TKPVenue v;
    VnFourKinds(v);
    TKPVenueItemBase* sphere = v.Get_VenueItems().Get(3);
    EXPECT_EQ(v.Duplicate_VenueItem(sphere), nullptr);
    EXPECT_EQ(v.Get_VenueItems().Count(), 4);
    TKPVenueItemBase* wall = v.Get_VenueItems().Get(2);
    TKPVenueItemBase* copy = v.Duplicate_VenueItem(wall);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Get_VenueItemType(), vit_Wall);
    EXPECT_NE(copy->Get_ID(), wall->Get_ID());
    EXPECT_EQ(copy->Get_GroupIndex(), 2);
    EXPECT_TRUE(copy->Get_IsSelected());
    EXPECT_TRUE(v.VerifyVenueItem(copy));

    TKPVenue one;
    one.Get_VenueItems().AddNew<TKPVenueItemQuad>(T3Vector{0, 0, 0}, kpa_Seated, 0, "only");
    TList list;
    EXPECT_FALSE(one.Get_SelVenueItems(&list, true));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(one.Get_SelVenueItem(true), one.Get_VenueItems().Get(0));
    EXPECT_EQ(one.Get_SelVenueItem(false), nullptr);
    TKPItemSet kinds;
    int32_t n = 0;
    v.Get_ItemSetSelected(kinds, n);
    EXPECT_TRUE(kinds == TKPItemSet{it_Venue});
    EXPECT_EQ(n, 1);
}

TEST_F(Venue, VertexUndoPutsThePolygonsVertexBack)
{
    TKPVenue v;
    VnFourKinds(v);
    auto* poly = static_cast<TKPVenueItemPoly*>(v.Get_VenueItems().Get(1));
    T3VectorVector before;
    poly->Get_Vertices(before);
    TKPUndoList undo(ung_Vertex);
    undo.VertexToUndo(poly->Get_ID(), 2, before[2]);
    poly->Set_AlteredVertex(2, {50, 50, 5});
    EXPECT_TRUE(v.Undo_Vertex_VenueItems(undo));
    T3VectorVector after;
    poly->Get_Vertices(after);
    EXPECT_NEAR(after[2].x, before[2].x, 1e-9);
    EXPECT_NEAR(after[2].z, before[2].z, 1e-9);
    TKPUndoList other(ung_Vertex);
    other.VertexToUndo(v.Get_VenueItems().Get(0)->Get_ID(), 0, {}); // a quad is no polygon
    EXPECT_FALSE(v.Undo_Vertex_VenueItems(other));
}

TEST_F(Venue, LowestPointAndCopies)
{
    TKPVenue v;
    EXPECT_EQ(v.Get_Bottom(), 0);
    v.Get_VenueItems().AddNew<TKPVenueItemPoly>(T3VectorVector{{0, 0, -2.5}, {10, 0, 0}, {10, 10, 0}}, kpa_Seated, 1,
                                                 "low", false);
    v.Get_VenueItems().AddNew<TKPVenueItemQuad>(T3Vector{0, 0, 3}, kpa_Seated, 1, "high");
    EXPECT_NEAR(v.Get_Bottom(), -2.5, 1e-9);
    v.AdjustVenueItems(true);
    EXPECT_NEAR(v.Get_Bottom(), 0, 1e-9);
    EXPECT_NEAR(v.Get_VenueItems().Get(1)->Get_Min_Vert(), 5.5, 1e-9);

    TKPVenue target;
    target.Get_VenueItems().AddNew<TKPVenueItemQuad>(T3Vector{0, 0, 0}, kpa_Seated, 0, "own");
    TKPDataScaleRec scale = target.Get_DataScale();
    scale.ScaleFactor = 2;
    target.Set_DataScale(scale);
    target.Assign(v);
    EXPECT_EQ(VnNames(target.Get_VenueItems()), (QStringList{"own", "low", "high"}));
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(target.Get_VenueItems().Get(i)->Get_DataScale().ScaleFactor, 2);
    // the copies keep their own identifiers apart from the source's planes
    EXPECT_NE(target.Get_VenueItems().Get(1)->Get_ID(), target.Get_VenueItems().Get(0)->Get_ID());
}

TEST_F(Venue, ReplacingSortingAndTakingPlanesOfTheOlderProgram)
{
    TKPVenue v;
    VnFourKinds(v);
    TKPDataScaleRec scale = v.Get_DataScale();
    scale.ScaleFactor = 3;
    v.Set_DataScale(scale);
    TKPVenueItemBase* wall = v.Get_VenueItems().Get(2);
    TKPVenueItemBase* poly = v.Replace_VenueItem(TKPVenueItemPoly::Create_EditAs(*wall), wall);
    EXPECT_EQ(VnNames(v.Get_VenueItems()), (QStringList{"Q", "P", "S", "W"}));
    EXPECT_EQ(poly->Get_VenueItemType(), vit_Polygon);
    EXPECT_EQ(poly->Get_DataScale().ScaleFactor, 3);

    for (int32_t i = 0; i < 4; ++i) v.Get_VenueItems().Get(i)->Set_Tag(4 - i);
    v.Sort();
    EXPECT_EQ(VnNames(v.Get_VenueItems()), (QStringList{"W", "S", "P", "Q"}));

    TKPVenue source;
    VnFourKinds(source);
    TList older;
    source.Get_AllVenueItems(older);
    TKPVenue target;
    target.Get_VenueItems().AddNew<TKPVenueItemQuad>(T3Vector{0, 0, 0}, kpa_Seated, 0, "own");
    TKPDataScaleRec s2 = target.Get_DataScale();
    s2.ScaleFactor = 2;
    target.Set_DataScale(s2);
    target.Assign_VenueItems(older);
    EXPECT_EQ(VnNames(target.Get_VenueItems()), (QStringList{"own", "Q", "P", "W"})); // no spheres
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(target.Get_VenueItems().Get(i)->Get_DataScale().ScaleFactor, 2);
    EXPECT_EQ(target.Get_VenueItems().Get(2)->Get_VenueItemType(), vit_Polygon);
}
