// The catalogue's cardioid presets as a designer meets them: each group of
// two or three subs and each cardioid arrangement of the QRT sub clusters
// alone over a free field, its SPL map in the third-octave bands from 31.5
// to 100 Hz, the level behind it at least 20 dB below the level before it
// at 50 and 100 m (the back-to-back pair, whose fronts stand two cabinet
// depths apart, at least 15 dB in the 100 Hz band).

#include "CalcTestUtils.h"

#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_VenueContour_Mesh.h"
#include "W_Math2.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

struct TCardioPreset
{
    const char* name;
    const char* product;
    bool cluster;                  ///< a QRT sub cluster, else a cardioid group
    TCardioSubTypes group;         ///< the group's arrangement
    TQRTClusterSubsTypes columns;  ///< the cluster's arrangement
    double height;                 ///< of the system's position, metres
    double least100 = 20;          ///< the least rejection in the 100 Hz band, dB
};

/// The preset built from the catalogue at (0, 0, height), facing +x.
std::unique_ptr<TKPSystemBase> BuildCardioPreset(const TCardioPreset& aPreset)
{
    std::unique_ptr<TKPSystemBase> sys;
    if (aPreset.cluster) {
        auto c = std::make_unique<TKPSystemLynClusterSubs_QRT>(CatalogueProduct<TKPProtoLynCluster>(aPreset.product));
        c->Build_Default(QStringLiteral("Subs"), nullptr, nullptr);
        c->Set_ClusterSubsType(aPreset.columns);
        sys = std::move(c);
    } else {
        auto g = std::make_unique<TKPSystemCardioSub>(CatalogueProduct<TKPProtoCardioSub>(aPreset.product));
        g->Build_Default(QStringLiteral("Subs"), nullptr, nullptr);
        g->Set_CardioType(aPreset.group);
        EXPECT_EQ(g->Get_CardioType(), aPreset.group);   // the product offers it
        sys = std::move(g);
    }
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, aPreset.height};
    pos.A.a = 0;
    pos.A.b = 0;
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

/// The valid point of aMesh nearest to aP, or nil.
const TVenueContourPoint* NearestMapPoint(const TVenueContours& aMesh, const T3Vector& aP)
{
    const TVenueContourPoint* best = nullptr;
    double bestD = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < aMesh.Get_Points().Count(); ++i) {
        const TVenueContourPoint* pt = aMesh.Get_Point(i);
        const double d = Distance3Vector(pt->P0, aP);
        if (pt->IsValid && d < bestD) {
            bestD = d;
            best = pt;
        }
    }
    return best;
}

} // namespace

TEST(CardioidPresets, RearIsTwentyDecibelsBelowFrontInEveryLowBand)
{
    const TCardioPreset presets[] = {
        {"S118 two, treated right", "CardioSub_S118", false, cst_Cardio2_SBSR, qrtsr_FR, 0},
        {"S118 two, treated left", "CardioSub_S118", false, cst_Cardio2_SBSL, qrtsr_FR, 0},
        {"S118 three", "CardioSub_S118", false, cst_Cardio3, qrtsr_FR, 0},
        {"XQ18 two, treated right", "CardioSub_XQ18", false, cst_Cardio2_SBSR, qrtsr_FR, 0},
        {"XQ18 two, treated left", "CardioSub_XQ18", false, cst_Cardio2_SBSL, qrtsr_FR, 0},
        {"XQ18 three", "CardioSub_XQ18", false, cst_Cardio3, qrtsr_FR, 0},
        {"G20 three", "CardioSub_G20", false, cst_Cardio3, qrtsr_FR, 0},
        {"R118 stacked, back beside front", "QRT_ClusterSubs_Stacked", true, cst_Omni1, qrtsr_BAFR, 0},
        {"R118 stacked, front beside back", "QRT_ClusterSubs_Stacked", true, cst_Omni1, qrtsr_FRBA, 0},
        // Back to back the fronts stand two cabinet depths d apart: before
        // the pair its columns arrive 4 d = 3 m apart in path and delay, the
        // forward sum's first notch at c / (4 d) = 114 Hz takes the top of the
        // 100 Hz band. Behind it the turned column, at its neighbour's level,
        // cancels only as far as the R118 radiates as much to its back as to
        // its front: a rigid sphere the size of its 600 x 702 mm baffle
        // radiates backwards 0.67 dB less below 100 Hz and 1.23 dB less from
        // 100 Hz on, so 0.07 and 0.13 of a column stay behind the pair. Over the
        // band's three frequencies, with a flat response and at 50 m, where
        // the turned column stands 1.5 m nearer the rear seat, that leaves
        // 15.2 dB; the sub's falling response only weights the bottom third,
        // where the pair cancels better.
        {"R118 stacked, back to back", "QRT_ClusterSubs_Stacked", true, cst_Omni1, qrtsr_FRBA_B2B, 0, 15},
        {"R118 stacked, back and two front", "QRT_ClusterSubs_Stacked", true, cst_Omni1, qrtsr_BAFRFR, 0},
        {"R118 stacked, two front and back", "QRT_ClusterSubs_Stacked", true, cst_Omni1, qrtsr_FRFRBA, 0},
        {"R118 flown, back beside front", "QRT_ClusterSubs_Flown", true, cst_Omni1, qrtsr_BAFR, 8},
        {"R118 flown, front beside back", "QRT_ClusterSubs_Flown", true, cst_Omni1, qrtsr_FRBA, 8},
        {"R118 flown, back to back", "QRT_ClusterSubs_Flown", true, cst_Omni1, qrtsr_FRBA_B2B, 8, 15},
    };
    const double bands[] = {31.5, 40, 50, 63, 80, 100};
    const double distances[] = {50, 100};
    const double ear = 1.2;

    // free-field floor patches on the system's axis, before and behind it,
    // heard at the seated ear height
    std::vector<std::unique_ptr<TKPVenueItemQuad>> patches;
    std::vector<TKPVenueItemBase*> items;
    for (double r : distances)
        for (double x : {r, -r}) {
            patches.push_back(std::make_unique<TKPVenueItemQuad>(
                T3VectorVector{{x - 2, -2, 0}, {x + 2, -2, 0}, {x + 2, 2, 0}, {x - 2, 2, 0}}, kpa_Seated, 0,
                QStringLiteral("Field"), false));
            items.push_back(patches.back().get());
        }

    TKPContourParamRec p;
    InitContourParamRec(p);
    p.AnalysisType = cat_DirectSound;
    p.DirectSoundType = cdst_FrequBands;
    p.DirectSoundFrequBandIntType = cdsi_Oct3;
    p.EdgeLength = 0.5;
    p.IncludeType = cit_All;
    p.DirectSoundSignalType = cdsst_PinkNoise268;

    for (const TCardioPreset& preset : presets) {
        SCOPED_TRACE(preset.name);
        const std::unique_ptr<TKPSystemBase> sys = BuildCardioPreset(preset);
        for (double f : bands) {
            SCOPED_TRACE(f);
            p.Frequ = f;
            TCalcTestRun run;
            run.Run(p, {sys.get()}, items, 2);
            ASSERT_EQ(run.Errors, 0) << run.Error.toStdString();
            ASSERT_EQ(run.Ready, 1);
            for (size_t d = 0; d < std::size(distances); ++d) {
                const double r = distances[d];
                SCOPED_TRACE(r);
                const TVenueContourPoint* front = NearestMapPoint(patches[2 * d]->Get_VenueContours(), {r, 0, ear});
                const TVenueContourPoint* rear = NearestMapPoint(patches[2 * d + 1]->Get_VenueContours(), {-r, 0, ear});
                ASSERT_NE(front, nullptr);
                ASSERT_NE(rear, nullptr);
                ASSERT_LT(Distance3Vector(front->P0, {r, 0, ear}), 0.5);
                ASSERT_LT(Distance3Vector(rear->P0, {-r, 0, ear}), 0.5);
                const double rejection = front->FieldValue - rear->FieldValue;
                EXPECT_GE(rejection, f < 90 ? 20.0 : preset.least100)
                    << "front " << front->FieldValue << " dB, rear " << rear->FieldValue << " dB";
            }
        }
    }
}
