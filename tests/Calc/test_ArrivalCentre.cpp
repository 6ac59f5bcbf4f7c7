// Where the arrival-time map hears a system from: each array's arrival
// against the arrival of its own direct pulse sum over a floor, a flown sub
// column delayed onto a ground row through the map, and single speakers,
// which keep their position.

#include "CalcTestUtils.h"

#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueContour_SubThread.h"
#include "W_Math2.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>

namespace {

/// Places aSys at aP, level, and sets it up.
void PlaceForArrival(TKPSystemBase& aSys, const T3Vector& aP)
{
    TKPPosRec pos = aSys.Get_Position();
    pos.P = aP;
    pos.A.a = 0;
    aSys.Set_Position(pos);
    aSys.Setup(false);
}

/// The distance (metres) at which the direct pulse sum of aSys reaches aP:
/// the peak of the envelope of its pressure spectrum under a Gaussian of
/// aWidth Hz around aCentre Hz, searched within 20 m of aGuess.
double PulseArrivalDistance(const TKPSystemBase& aSys, const T3Vector& aP, double aCentre, double aWidth,
                            double aGuess)
{
    std::vector<double> fs;
    std::vector<std::complex<double>> ps;
    for (double f = aCentre - 3 * aWidth; f <= aCentre + 3 * aWidth; f += aWidth / 20) {
        Complex p{};
        aSys.Calc_Pressure_3D(f, aP, nullptr, nullptr, nullptr, p, 1);
        fs.push_back(f);
        ps.push_back(std::exp(-0.5 * std::pow((f - aCentre) / aWidth, 2)) * std::complex<double>(p.x, p.y));
    }
    // the pressure carries exp(-j w r / c): the pulse peaks where the phases meet
    const auto envelope = [&](double r) {
        std::complex<double> s = 0;
        for (size_t i = 0; i < fs.size(); ++i) s += ps[i] * std::polar(1.0, 2 * M_PI * fs[i] * r / c_Medium);
        return std::abs(s);
    };
    const double step = c_Medium / aCentre / 40;
    double best = aGuess, bestV = -1;
    for (double r = std::max(aGuess - 20, 0.0); r <= aGuess + 20; r += step)
        if (const double v = envelope(r); v > bestV) {
            bestV = v;
            best = r;
        }
    double lo = best - step, hi = best + step;
    for (int i = 0; i < 50; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (envelope(m1) < envelope(m2))
            lo = m1;
        else
            hi = m2;
    }
    return (lo + hi) / 2;
}

/// The arrival-time parameters of one map run over aSystems.
TKPContourParamRec ArrivalParams(TKPContourAnalysisTypes aType)
{
    TKPContourParamRec p;
    InitContourParamRec(p);
    p.AnalysisType = aType;
    p.IncludeType = cit_All;
    p.EdgeLength = 0.5;
    return p;
}

/// The distance the map takes for the arrival of aSys alone at aP, metres.
double MapArrivalDistance(TKPSystemBase& aSys, TKPContourAnalysisTypes aType, const T3Vector& aP)
{
    const TKPContourSums sums(ArrivalParams(aType), {&aSys}, 1, nullptr, nullptr, nullptr);
    TKPTimeArrivalParamArr scratch;
    double v = 0;
    EXPECT_TRUE(sums.Calc_TimeArrival(aP, scratch, v));
    return scratch.empty() ? 0 : scratch[0].H10;
}

std::unique_ptr<TKPSystemLynArraySubs_Classic> FlownXQ18Column(int32_t aSubs, double aHeight)
{
    auto c = std::make_unique<TKPSystemLynArraySubs_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12_Subs_Flown"));
    c->Set_NumSpeakersPerRow(aSubs);
    PlaceForArrival(*c, {0, 0, aHeight});
    return c;
}

/// A straight row of aSubs XQ18 over aWidth metres on the ground.
std::unique_ptr<TKPSystemLynArraySubs_Horiz> XQ18GroundRow(int32_t aSubs, double aWidth)
{
    auto r = std::make_unique<TKPSystemLynArraySubs_Horiz>(CatalogueProduct<TKPProtoLynArray>("LynK12_SubsHoriz"));
    r->Set_BeamWidthAngle(0);
    r->Set_NumSpeakersPerRow(aSubs);
    r->Set_SizeInput(aWidth);
    PlaceForArrival(*r, {0, 0, 0});
    return r;
}

/// The valid point of aMesh nearest to aP.
const TVenueContourPoint* NearestArrivalPoint(const TVenueContours& aMesh, const T3Vector& aP)
{
    const TVenueContourPoint* best = nullptr;
    double bestD = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < aMesh.Get_Points().Count(); ++i)
        if (const TVenueContourPoint* pt = aMesh.Get_Point(i); pt->IsValid && Distance3Vector(pt->P0, aP) < bestD) {
            bestD = Distance3Vector(pt->P0, aP);
            best = pt;
        }
    return best;
}

void DelayByDistance(TKPSystemBase& aSys, double aMetres)
{
    TKPElectronicsRec e = aSys.Get_Electronics();
    e.DelaySpecType = dsp_Time;
    e.DelayTime = aMetres / c_Medium;
    aSys.Set_Electronics(e);
}

} // namespace

TEST(ArrivalCentre, EachArrayIsHeardWhereItsPulseComesFrom)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<TKPSystemBase> sys;
        bool tops;
        bool compact;   ///< small against the distances of the floor
    };
    std::vector<Case> cases;
    cases.push_back({"flown column of 6 XQ18 at 10 m", FlownXQ18Column(6, 10), false, true});
    cases.push_back({"flown column of 12 XQ18 at 12 m", FlownXQ18Column(12, 12), false, false});
    cases.push_back({"row of 5 XQ18 over 10 m", XQ18GroundRow(5, 10), false, false});
    cases.push_back({"row of 3 XQ18 over 1.4 m", XQ18GroundRow(3, 1.4), false, true});
    {
        auto g = std::make_unique<TKPSystemCardioSub>(CatalogueProduct<TKPProtoCardioSub>("CardioSub_XQ18"));
        g->Set_CardioType(cst_Cardio3);
        PlaceForArrival(*g, {0, 0, 0});
        cases.push_back({"cardioid group of 3 XQ18", std::move(g), false, false});
    }
    {
        auto q = std::make_unique<TKPSystemLynClusterSubs_QRT>(
            CatalogueProduct<TKPProtoLynCluster>("QRT_ClusterSubs_Flown"));
        q->Build_Default(QStringLiteral("Subs"), nullptr, nullptr);
        q->Set_ClusterSubsType(qrtsr_FRFR);
        PlaceForArrival(*q, {0, 0, 9});
        cases.push_back({"flown QRT sub cluster of two columns", std::move(q), false, true});
    }
    cases.push_back({"flown K12 array of 8", CalcTestArray(0, 0, 8), true, false});

    // A compact system is heard within a few centimetres of its pulse where
    // it acts as one source. Where its cabinets' arrivals spread over a good
    // part of a wavelength it has no single arrival: seen from 8 m before it,
    // the six R118 of a flown QRT column (4.2 m tall) arrive over 2 m, half a
    // wavelength at 85 Hz, and their summed pulse comes the earlier the higher
    // its band lies, while the acoustic centre is where it comes from as the
    // wavelength grows. No one distance can meet the pulse closer than the
    // pulse's own arrival moves when its band moves by its width, so that
    // movement is allowed on top of the few centimetres.
    const double fewCentimetres = 0.05;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TKPContourAnalysisTypes type = c.tops ? cat_ArrivalTime_Tops : cat_ArrivalTime_Subs;
        const double centre = c.tops ? 1500 : 85, width = c.tops ? 300 : 20;
        double sum2 = 0, sum2Position = 0, worst = 0, worstBeyond = -1;
        for (double x : {8.0, 20.0, 32.0})
            for (double y : {-12.0, 0.0, 12.0}) {
                const T3Vector P{x, y, 1.2};
                const double map = MapArrivalDistance(*c.sys, type, P);
                const double pulse = PulseArrivalDistance(*c.sys, P, centre, width, map);
                const double e = map - pulse, ePosition = Distance3Vector(c.sys->Get_Position().P, P) - pulse;
                sum2 += e * e;
                sum2Position += ePosition * ePosition;
                worst = std::max(worst, std::fabs(e));
                if (c.compact) {
                    const double moves =
                        std::max(std::fabs(PulseArrivalDistance(*c.sys, P, centre - width, width, map) - pulse),
                                 std::fabs(PulseArrivalDistance(*c.sys, P, centre + width, width, map) - pulse));
                    worstBeyond = std::max(worstBeyond, std::fabs(e) - moves);
                }
            }
        // closer than the position; a compact system within a few centimetres
        // beyond how far its own pulse moves across its band
        EXPECT_LT(sum2, sum2Position);
        if (c.compact) {
            EXPECT_LE(worstBeyond, fewCentimetres) << "largest error " << worst << " m";
        }
    }
}

TEST(ArrivalCentre, FlownColumnDelayedOntoAGroundRowIsCoherentWhereTheyArriveTogether)
{
    // the row waits until the column's summed pulse is there, at (20, 0, 1.2)
    struct Case
    {
        const char* name;
        int32_t subs;
        double width;
        double least;
    };
    const Case cases[] = {{"row of 8 side by side", 8, 5.6, 0.99},
                          // its own subs arrive 0.6 m apart even on its axis
                          {"row of 5 over 10 m", 5, 10, 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto column = FlownXQ18Column(6, 10);
        const auto row = XQ18GroundRow(c.subs, c.width);
        auto floor = CalcTestFloor(16, -4, 24, 4);
        const std::vector<TKPSystemBase*> systems{column.get(), row.get()};
        const std::vector<TKPVenueItemBase*> items{floor.get()};
        const TKPContourParamRec p = ArrivalParams(cat_ArrivalTime_Subs);

        TCalcTestRun first;
        first.Run(p, systems, items, 2);
        ASSERT_EQ(first.Errors, 0) << first.Error.toStdString();
        const TVenueContourPoint* at = NearestArrivalPoint(floor->Get_VenueContours(), {20, 0, 1.2});
        ASSERT_NE(at, nullptr);
        ASSERT_LT(Distance3Vector(at->P0, {20, 0, 1.2}), 0.5);
        const T3Vector P = at->P0;
        const double columnPulse =
            PulseArrivalDistance(*column, P, 85, 20, MapArrivalDistance(*column, cat_ArrivalTime_Subs, P));
        const double rowPulse = PulseArrivalDistance(*row, P, 85, 20, MapArrivalDistance(*row, cat_ArrivalTime_Subs, P));
        ASSERT_GT(columnPulse, rowPulse + 0.5);
        DelayByDistance(*row, columnPulse - rowPulse);

        TCalcTestRun run;
        run.Run(p, systems, items, 2);
        ASSERT_EQ(run.Errors, 0) << run.Error.toStdString();
        const TVenueContourPoint* pt = NearestArrivalPoint(floor->Get_VenueContours(), P);
        ASSERT_NE(pt, nullptr);
        EXPECT_EQ(Distance3Vector(pt->P0, P), 0);
        EXPECT_GE(pt->FieldValue, c.least);
    }
}

TEST(ArrivalCentre, SingleSpeakersAreHeardFromTheirPosition)
{
    // two loudspeakers whose radiation points lie above their positions, one
    // delayed: the map equals the coherence of arrivals taken from the
    // positions
    struct Case
    {
        TKPContourAnalysisTypes type;
        const char* first;
        const char* second;
        std::vector<double> frequs;
        double window;
    };
    const Case cases[] = {{cat_ArrivalTime_Tops, "P12", "M12W", {1500}, c_Medium * 0.02},
                          {cat_ArrivalTime_Subs, "S118", "G18", {60, 85, 120}, c_Medium * 0.002}};
    auto floor = CalcTestFloor(6, -6, 14, 6);
    const std::vector<TKPVenueItemBase*> items{floor.get()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        auto a = std::make_unique<TKPSystemSingleSpeaker>(CatalogueSpeaker(c.first));
        auto b = std::make_unique<TKPSystemSingleSpeaker>(CatalogueSpeaker(c.second));
        PlaceForArrival(*a, {0, -3, 3});
        PlaceForArrival(*b, {2, 4, 0});
        DelayByDistance(*b, 1.3);
        ASSERT_GT(Distance3Vector(a->Get_DrawSpeaker()->Get_RadPointBase(), a->Get_Position().P), 0.1);
        const std::vector<TKPSystemBase*> systems{a.get(), b.get()};
        TCalcTestRun run;
        run.Run(ArrivalParams(c.type), systems, items, 2);
        ASSERT_EQ(run.Errors, 0) << run.Error.toStdString();
        const TVenueContours& mesh = floor->Get_VenueContours();
        ASSERT_GT(mesh.Get_Points().Count(), 100);
        int32_t partial = 0;
        for (int32_t i = 0; i < mesh.Get_Points().Count(); ++i) {
            const TVenueContourPoint* pt = mesh.Get_Point(i);
            double power[2] = {}, h[2] = {}, delay[2] = {};
            for (size_t s = 0; s < 2; ++s) {
                for (double f : c.frequs) {
                    Complex q{};
                    systems[s]->Calc_Pressure_3D(f, pt->P0, nullptr, nullptr, nullptr, q, 1);
                    power[s] += (q.x * q.x + q.y * q.y) / double(c.frequs.size());
                }
                h[s] = Distance3Vector(systems[s]->Get_Position().P, pt->P0);
                delay[s] = ElecDelayDistanceSI(systems[s]->Get_Electronics());
            }
            ASSERT_GT(power[0], 0);
            ASSERT_GT(power[1], 0);
            const size_t ref = power[1] > power[0] ? 1 : 0, other = 1 - ref;
            const double q = power[other] / power[ref];
            const double dx = (h[other] - h[ref] - (delay[ref] - delay[other])) / c.window;
            const double r = std::fabs(dx) * q / (1 + q);
            const double want = r < 1 ? std::clamp((1 + std::cos(M_PI * r)) / 2, 0.0, 1.0) : 0.0;
            ASSERT_TRUE(pt->IsValid) << i;
            EXPECT_NEAR(pt->FieldValue, want, 1e-12) << i;
            if (want > 0.01 && want < 0.99) ++partial;
        }
        EXPECT_GT(partial, 10);   // offsets of a part of a window, not only full or no coherence
    }
}
