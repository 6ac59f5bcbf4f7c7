// Composite elements: a cluster, a cluster of subs and a combination under
// one pick name; their extents, label and laser segment.
#include "KP_DrawGL_Composite.h"
#include "KP_DrawGL_LynArray.h"
#include "KP_DrawGL_SingleSpeaker.h"
#include "KP_DrawGL_SubArray.h"
#include "Platform/Exception.h"
#include "Platform/List.h"
#include "W_OpenGL.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

namespace {

/// A sub column whose reach is set by the test.
class TReachSubs : public TKPDrawGL_LynArray_Subs
{
public:
    // Overrides the reach with a plain number, so the cluster's result can be checked without
    // depending on real cabinet geometry.
    TReachSubs(TObject* aHost, double aReach) : TKPDrawGL_LynArray_Subs(aHost), Reach(aReach) {}
    double Get_MaxDistance() const override { return Reach; }
    double Reach;
};

/// A member of a combination: a single speaker that rebuilds its element in its set-up.
class TMemberSystem : public TTestSystem
{
public:
    explicit TMemberSystem(const char* aID) : Proto(CatalogueSpeaker(aID))
    {
        // The element must exist before the first Setup, which fetches it and does not create it.
        // The system passes itself as host and hands over ownership.
        Set_DrawElement(std::make_unique<TKPDrawGL_SingleSpeakerArray>(this));
    }
    void Setup(bool) override
    {
        // The cast is unchecked and holds because the constructor installed exactly this type.
        // Installing another kind of element would break it.
        static_cast<TKPDrawGL_SingleSpeakerArray*>(Get_DrawElement())
            ->Setup_Simple(Proto, 0, 0, inc_FR, kprad_Omni, kpprd_Left, false, cat_FlownCombi, gax_None, nullptr);
    }
    TKPProtoSpeaker* Proto;
};

// Counts the name commands and checks each against the expected name. A foreign name fails the
// test but does not stop the count.
int LoadNames(const TGLDrawList& aList, uint32_t aName)
{
    int n = 0;
    for (const TGLDrawCmd& c : aList.Get_Commands()) {
        if (c.Kind == gdc_LoadName) {
            EXPECT_EQ(c.Arg, aName);
            ++n;
        }
    }
    return n;
}

// Recognises a laser segment by its colour command, pure green (0, 1, 0). The count is right only
// while nothing else in the list uses that colour.
int LaserSegments(const TGLDrawList& aList)
{
    int n = 0;
    for (const TGLDrawCmd& c : aList.Get_Commands())
        n += c.Kind == gdc_Color && c.V[0] == 0 && c.V[1] == 1 && c.V[2] == 0;
    return n;
}

} // namespace

TEST(Composite, SubClusterReachesByItsSideColumns)
{
    TTestSystem host, m, s1, s2;
    TReachSubs main(&m, 3), side1(&s1, 4), side2(&s2, 1);
    TKPDrawGL_LynClusterSubs_QRT cluster(&host, &main, &side1, &side2);
    struct Case
    {
        TQRTClusterSubsTypes Type;
        int K;
        double Reach;
    };
    // One cluster object runs through all three types, so each set-up has to replace the column
    // count of the one before. With one column the reach is the main column's own 3; the side
    // columns raise it to 4 and then to 8.
    for (const Case& c : {Case{qrtsr_FR, 1, 3}, Case{qrtsr_FRFR, 2, 4}, Case{qrtsr_FRFRFR, 3, 8}}) {
        cluster.Setup(c.Type);
        EXPECT_EQ(cluster.Get_NumArrays(), c.K);
        EXPECT_DOUBLE_EQ(cluster.Get_MaxDistance(), c.Reach) << c.K;
    }
    EXPECT_EQ(main.Get_Pickname(), cluster.Get_Pickname());
    EXPECT_EQ(cluster.Get_MainDrawElement(), &main);
    TKPDrawGL_LynArray notSubs(&m);
    // The constructor itself refuses a main element that is no sub column.
    EXPECT_THROW(TKPDrawGL_LynClusterSubs_QRT(&host, &notSubs, &side1, &side2), EInvalidCast);
}

TEST(Composite, ClusterDrawsOneLabelAndOneLaserAndPicksAsOne)
{
    // Fixes a global drawing option, so the recorded commands do not depend on its current
    // setting.
    const TGlobalGuard skeleton(ShowSpeakerSkeleton, false);
    TTestSystem host, main, left, right;
    host.Set_NameStr(QStringLiteral("Cluster"));
    for (TTestSystem* s : {&main, &left, &right}) {
        s->Set_NameStr(QStringLiteral("member"));
        s->Set_Cabinets(CatalogueSpeaker("QRT_Main_K46"), {0, 2});
    }
    // The sides stand at -3 and +3, so their shifts cancel in the mean and the cluster's centre
    // keeps the main column's y.
    left.Pos.P = {0, -3, 0};
    right.Pos.P = {0, 3, 0};
    // The cluster works on elements that belong to the member systems. Being declared after them
    // it is destroyed first, while they still exist.
    TKPDrawGL_LynCluster_QRT cluster(&host, &main.Build(), &left.Build(), &right.Build());
    for (TTestSystem* s : {&main, &left, &right}) EXPECT_EQ(s->Get_DrawElement()->Get_Pickname(), cluster.Get_Pickname());

    // With the main column alone in the set, the side columns must not pull the centre away.
    cluster.Setup({qrth_Main});
    ExpectNear(cluster.Get_CenterPoint(), main.Get_DrawElement()->Get_CenterPoint());
    cluster.Setup({qrth_Main, qrth_Left, qrth_Right});
    const T3Vector c = cluster.Get_CenterPoint();
    EXPECT_NEAR(c.y, main.Get_DrawElement()->Get_CenterPoint().y, 1e-12);   // the mean of the three

    // The laser is set on the main member, not on the cluster, and must still come out as the
    // cluster's single segment.
    main.Get_DrawElement()->Set_LaserPointInfinite();
    TGLDrawList list;
    cluster.GlDraw(list, 7, {kps_LaserBeams, kps_Labels_Speaker}, dvt_3D, false, true);
    // The label is the host's name, once, instead of "member" three times.
    EXPECT_EQ(list.Get_Texts(), QStringList{QStringLiteral("Cluster")});
    EXPECT_EQ(LaserSegments(list), 1);
    // Only a lower bound, since the number of name commands may vary; that they all carry the
    // cluster's name is checked inside the helper.
    EXPECT_GE(LoadNames(list, cluster.Get_Pickname()), 1);

    // picking any member's name selects the composite in the view's list
    TList view;
    view.Add(&cluster);
    TKPDrawElement* found = nullptr;
    ASSERT_TRUE(DrawElements_FindOnPickname(view, left.Get_DrawElement()->Get_Pickname(), false, found));
    EXPECT_EQ(found, &cluster);
}

TEST(Composite, CombinationGathersItsMembers)
{
    TTestSystem host;
    auto& combi = host.Give(std::make_unique<TKPDrawGL_CombiArray>(&host, cst_eTq));
    TMemberSystem lf("eTq_eNJ400"), hf("eTq_eTq6");
    combi.Setup_eTq_HP({&lf, &hf});
    ASSERT_EQ(combi.Get_NumMembers(), 2);
    EXPECT_EQ(lf.Get_DrawElement()->Get_Pickname(), combi.Get_Pickname());
    EXPECT_EQ(hf.Get_DrawElement()->Get_Pickname(), combi.Get_Pickname());
    EXPECT_NE(combi.Get_MainDrawElement(), nullptr);
    // Selecting the combination reaches the member systems themselves, not just their elements.
    combi.Set_IsSelected(true);
    EXPECT_TRUE(lf.Get_IsSelected());
    EXPECT_TRUE(hf.Get_IsSelected());
    EXPECT_TRUE(combi.MouseMoveAllowed(dvt_MoveSpeaker, false));
    EXPECT_FALSE(combi.MouseMoveAllowed(dvt_MoveVenue, false));
    // After clearing, the getters stay callable: no main element, a zero top point, and false
    // instead of radiation vectors.
    combi.Clear();
    EXPECT_EQ(combi.Get_MainDrawElement(), nullptr);
    ExpectNear(combi.Get_TopPoint(), T3Vector{});
    T3Vector a, b, c, d;
    EXPECT_FALSE(combi.Get_RadVectorsVert(a, b, c, d));

    // the host must be a combination system
    TKPSimBaseItem plain(it_System);
    TKPDrawGL_CombiArray wrong(&plain, cst_eTq);
    // The constructor accepted this host; the type is checked only when the members are set up.
    EXPECT_THROW(wrong.Setup_eTq_HP({&lf}), EInvalidCast);
}
