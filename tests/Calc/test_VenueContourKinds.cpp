// A map of one system of every kind the workers prepare for their
// all-band sum (line array, single speakers, wedges, horizontal fan, Wxm
// column, sub column and sub row, combination, Kd array, cardioid sub group,
// QRT cluster, QRT sub cluster with a turned column) through the master thread, against the direct band-by-band sum
// of each system's own pressure, over a free floor and behind a wall.

#include "CalcTestUtils.h"

#include "KP_Prototype_Items.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_System_WxmArray.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_KdArray.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_CombiArray.h"
#include "KP_System_KdArray.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Physics.h"

#include <cmath>

namespace {

/// Places a system at aP (metres), turned aTilt degrees down and aTurn
/// degrees about the vertical, and sets it up.
void PlaceKind(TKPSystemBase& aSys, const T3Vector& aP, double aTilt, double aTurn)
{
    TKPPosRec pos = aSys.Get_Position();
    pos.P = aP;
    // The sign flips because the argument counts downward tilt as positive: the single speaker's
    // 10 is stored as -10, while the wedges' -15 becomes 15 and points them upwards.
    pos.A.a = -aTilt;
    pos.A.b = aTurn;
    aSys.Set_Position(pos);
    // Setup comes last so that it works on the new position and on whatever the caller configured
    // beforehand. This is why the constructor below sets counts, types and angles before it places
    // a system.
    aSys.Setup(false);
}

/// The systems of the map, owned.
struct TKindsSystems
{
    // The one system that the constructor doesn't pass to PlaceKind; it keeps the position and
    // setup that CalcTestArray gives it.
    std::unique_ptr<TKPSystemLynArray_Classic> Line = CalcTestArray(0, -6, 3);
    std::unique_ptr<TKPSystemSingleSpeaker> Single =
        std::make_unique<TKPSystemSingleSpeaker>(CatalogueSpeaker("P12"));
    std::unique_ptr<TKPSystemSingleSpeaker> WxmSingle =
        std::make_unique<TKPSystemSingleSpeaker>(CatalogueSpeaker("Wxm2_16"));
    std::unique_ptr<TKPSystemWedgeArray> Wedges = std::make_unique<TKPSystemWedgeArray>(CatalogueSpeaker("M12W"));
    std::unique_ptr<TKPSystemLynArray_Horiz> Fan =
        std::make_unique<TKPSystemLynArray_Horiz>(CatalogueProduct<TKPProtoLynArray>("LynK6_Horiz"));
    std::unique_ptr<TKPSystemWxmArray> Column =
        std::make_unique<TKPSystemWxmArray>(CatalogueProduct<TKPProtoWxmArray>("WxmArray_Wxm1"));
    std::unique_ptr<TKPSystemLynArraySubs_Classic> SubColumn =
        std::make_unique<TKPSystemLynArraySubs_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12_Subs_Flown"));
    std::unique_ptr<TKPSystemLynArraySubs_Horiz> SubRow =
        std::make_unique<TKPSystemLynArraySubs_Horiz>(CatalogueProduct<TKPProtoLynArray>("LynK12_SubsHoriz"));
    std::unique_ptr<TKPSystemCombiArray> Combi =
        std::make_unique<TKPSystemCombiArray>(CatalogueProduct<TKPProtoCombiArray>("Combi_HPG_Stacked"), &Catalogue());
    std::unique_ptr<TKPSystemKdArray> Kd =
        std::make_unique<TKPSystemKdArray>(CatalogueProduct<TKPProtoKdArray>("KdArray_KD84"));
    std::unique_ptr<TKPSystemCardioSub> Cardio =
        std::make_unique<TKPSystemCardioSub>(CatalogueProduct<TKPProtoCardioSub>("CardioSub_S118"));
    std::unique_ptr<TKPSystemLynCluster_QRT> Cluster =
        std::make_unique<TKPSystemLynCluster_QRT>(CatalogueProduct<TKPProtoLynCluster>("QRT_Cluster_Flown"));
    std::unique_ptr<TKPSystemLynClusterSubs_QRT> ClusterSubs = std::make_unique<TKPSystemLynClusterSubs_QRT>(
        CatalogueProduct<TKPProtoLynCluster>("QRT_ClusterSubs_Stacked"));

    // The member initialisers have already created every system when this body runs, so each
    // pointer can be dereferenced here. The positions differ in place and turn, which gives each
    // system its own path to a floor point.
    TKindsSystems()
    {
        PlaceKind(*Single, {2, 5, 3}, 10, -20);
        PlaceKind(*WxmSingle, {3, -2, 2.5}, 0, 10);
        // Handing back the wedges' own setup ID keeps that setting as it is while the first
        // parameter changes.
        Wedges->Set_Param(3, Wedges->Get_SetupIDStr());
        PlaceKind(*Wedges, {4, 0, 0.5}, -15, 0);
        Fan->Build_Default(QStringLiteral("Fan"), nullptr, nullptr);
        PlaceKind(*Fan, {0, 2, 6}, 8, 0);
        Column->Set_ConfigType(wxmc_1624sta);
        Column->Set_MountingType(kdm_Bottom);
        Column->Set_ArrayRadType(art_Broad);
        PlaceKind(*Column, {1, -9, 0.5}, 0, 30);
        // This is a local copy, so the delay and the inversion reach the column only through
        // Set_Electronics. They give the prepared sum electronics settings to carry as well as
        // geometry.
        TKPElectronicsRec e = Column->Get_Electronics();
        e.DelaySpecType = dsp_Time;
        e.DelayTime = 0.003;
        e.Invert = true;
        Column->Set_Electronics(e);
        SubColumn->Set_NumSpeakersPerRow(4);
        SubColumn->Set_SteeringGroupType(hwsg_By2);
        SubColumn->Set_SteeringAngle(-10);
        PlaceKind(*SubColumn, {0, 8, 7}, 0, 0);
        SubRow->Set_NumSpeakersPerRow(6);
        SubRow->Set_BeamWidthAngle(60);
        PlaceKind(*SubRow, {2, 0, 0}, 0, 0);
        Combi->Build_Default(QStringLiteral("Combi"), nullptr, nullptr);
        PlaceKind(*Combi, {3, 7, 0}, 0, -15);
        Kd->Build_Default(QStringLiteral("Kd"), nullptr, nullptr);
        PlaceKind(*Kd, {1, -5, 5}, 5, 20);
        PlaceKind(*Cardio, {4, -7, 0}, 0, 0);
        Cluster->Build_Default(QStringLiteral("QRT"), nullptr, nullptr);
        PlaceKind(*Cluster, {0, 0, 9}, 5, 0);
        ClusterSubs->Build_Default(QStringLiteral("QRT subs"), nullptr, nullptr);
        // Chosen after Build_Default, so that building the default cannot replace this
        // arrangement.
        ClusterSubs->Set_ClusterSubsType(qrtsr_BAFRFR);
        PlaceKind(*ClusterSubs, {1, 3, 0}, 0, 10);
    }
    // The pointers are borrowed and valid only while this struct lives. A kind added as a member
    // must be listed here too: otherwise it is missing from the map and from the direct sum alike,
    // and the test still passes without covering it.
    std::vector<TKPSystemBase*> All() const
    {
        return {Line.get(),      Single.get(), WxmSingle.get(), Wedges.get(), Fan.get(),    Column.get(),
                SubColumn.get(), SubRow.get(), Combi.get(),     Kd.get(),     Cardio.get(), Cluster.get(),
                ClusterSubs.get()};
    }
};

} // namespace

// Runs the map twice, without and with shadowing, and recomputes every third floor point with
// CalcTestDirectLevel from the same parameters and systems. The free pass also records its levels,
// against which the second pass shows that the wall matters.
TEST(VenueContourKinds, MapOfEveryPreparedKindEqualsTheDirectSum)
{
    const TKindsSystems kinds;
    const std::vector<TKPSystemBase*> systems = kinds.All();
    auto floor = CalcTestFloor(6, -12, 26, 12);
    // a wall across part of the floor, no audience on it
    auto wall = std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{13, -3, 0}, {13, 9, 0}, {13, 9, 2.2}, {13, -3, 2.2}}, kpa_NoAudience, 0,
        QStringLiteral("W"), false);
    // The same list feeds the map run and the gathering of obstacles below, so both sums meet the
    // same floor and wall.
    const std::vector<TKPVenueItemBase*> items{floor.get(), wall.get()};

    TKPContourParamRec p;
    InitContourParamRec(p);
    p.AnalysisType = cat_DirectSound;
    p.DirectSoundType = cdst_FrequBands;
    p.DirectSoundFrequBandIntType = cdsi_Oct1;
    p.Frequ = 2000;
    p.EdgeLength = 1.5;
    p.IncludeType = cit_All;
    p.DirectSoundSignalType = cdsst_PinkNoise268;
    p.DirectSoundSPLHeadroom = 3;
    // The headroom as an amplitude factor: 3 dB gives 10^(-3/20), about 0.708. It has to follow
    // DirectSoundSPLHeadroom, or the direct levels would be offset from the map by the difference.
    const double factor = std::pow(10.0, -3.0 / 20);

    std::vector<double> freeLevels;
    // The free pass must come first, because the second one reads the levels it stored.
    for (bool shadowing : {false, true}) {
        SCOPED_TRACE(shadowing ? "behind a wall" : "free floor");
        p.Shadowing = shadowing;
        TCalcTestRun run;
        run.Run(p, systems, items, 3);
        ASSERT_EQ(run.Errors, 0) << run.Error.toStdString();
        ASSERT_EQ(run.Ready, 1);

        // the obstacles as the master gathers them
        TObjListOf<TKPGroundTriObj> tris;
        TObjListOf<TKPEdgeObj> edges;
        if (shadowing)
            for (TKPVenueItemBase* item : items) item->Get_GroundTris(&tris, &edges);
        // Without shadowing the direct sum gets null pointers instead of empty lists. The lists
        // themselves are local to the pass and start empty each time.
        TList* triList = shadowing ? &tris : nullptr;
        TList* edgeList = shadowing ? &edges : nullptr;

        const TVenueContours& mesh = floor->Get_VenueContours();
        ASSERT_TRUE(mesh.IsValid());
        // Keeps the comparison from passing on an empty or tiny mesh: 51 points, the fewest
        // accepted, still give 17 samples at a step of 3.
        ASSERT_GT(mesh.Get_Points().Count(), 50);
        int32_t changed = 0;
        // i walks the mesh and n counts the samples, so i = 6 belongs to freeLevels[2]. This
        // pairing needs both passes to mesh the floor into the same points in the same order; only
        // Shadowing differs between their parameters.
        for (int32_t i = 0, n = 0; i < mesh.Get_Points().Count(); i += 3, ++n) {
            const TVenueContourPoint* pt = mesh.Get_Point(i);
            const double level = CalcTestDirectLevel(p, systems, mesh, pt->P0, factor, triList, edgeList);
            ASSERT_TRUE(pt->IsValid) << i;
            // The tolerance leaves room for rounding only, so a system left out or prepared
            // differently from its own pressure shows up here.
            EXPECT_NEAR(pt->FieldValue, level, 1e-9) << i;
            if (!shadowing) {
                freeLevels.push_back(level);
            } else if (std::fabs(level - freeLevels[size_t(n)]) > 0.1) {
                // Both levels compared here are direct sums; the check above ties them to the map.
                // A change of 0.1 dB or less does not count as the wall's effect.
                ++changed;
            }
        }
        // the wall is in the way of part of the floor
        if (shadowing) {
            // If no point changed, the shadowed pass would merely repeat the free one and say
            // nothing about how obstacles are handled.
            EXPECT_GT(changed, 0);
        }
    }
}
