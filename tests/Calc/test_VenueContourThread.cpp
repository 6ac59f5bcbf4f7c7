// The map calculation through its master thread: the checks before a run,
// the chunks of meshes per worker, the colour scale and levels, a small
// SPL map against the direct sum, a stop in the middle of a run, a map made
// again over the meshes of the map before against one from scratch, and
// the arrival-time coherence and blend of the workers' sums.

#include "CalcTestUtils.h"

#include "KP_Coverage.h"
#include "KP_System_PressureBands.h"
#include "Platform/Exception.h"
#include "Platform/MsgBox.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueContour_SubThread.h"
#include "MeshTestImage.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Physics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Checks how Calc_SubThreadChunks shares meshes among workers: the earlier chunks take the larger
// share, so five meshes on four workers give 2, 2, 1 and 0.
TEST(VenueContourThread, ChunksOfMeshes)
{
    struct Case
    {
        const char* name;
        int32_t meshes, workers;
        std::vector<int32_t> counts;
    };
    // The list of chunks may be shorter than the number of workers: three meshes on eight workers
    // give three chunks, and no mesh at all still gives one chunk, with a count of 0.
    const Case cases[] = {{"five on four", 5, 4, {2, 2, 1, 0}},
                          {"fewer meshes than workers", 3, 8, {1, 1, 1}},
                          {"even", 8, 4, {2, 2, 2, 2}},
                          {"no mesh", 0, 4, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chunks = Calc_SubThreadChunks(c.meshes, c.workers);
        std::vector<int32_t> counts;
        // The index at which the next chunk has to start. For five on four the starts are 0, 2 and
        // 4, and the last chunk that holds meshes ends at 5.
        int32_t next = 0;
        for (const auto& [first, count] : chunks) {
            counts.push_back(count);
            // The start of an empty chunk is left open, since nothing is read from it.
            if (count > 0) {
                EXPECT_EQ(first, next);   // contiguous, in order
            }
            next = first + count;
        }
        EXPECT_EQ(counts, c.counts);
    }
}

// Checks the top of the scale, the number of levels and their spacing as Calc_ContourScale derives
// them from the smallest and largest value of the map.
TEST(VenueContourThread, ColourScaleAndLevels)
{
    struct Case
    {
        const char* name;
        TKPContourAnalysisTypes analysis;
        TKPContourDirectSoundSPLRangeTypes span;
        TMinMaxRec merged;
        int32_t n;
        double top, step;
    };
    // A step of 1 dB over 50 dB gives 50 levels. Over 120 dB the expected count is 100, not 120,
    // so the step widens to 120 / 100 = 1.2 dB. The arrival time has a scale up to 1 in ten steps
    // of 0.1, although its largest value here is 0.9.
    const Case cases[] = {{"automatic SPL, 1 dB", cat_DirectSound, cdssr_Auto, {61.3, 104.7}, 50, 104.7, 1},
                          {"120 dB span, 1 dB", cat_DirectSound, cdssr_120, {61.3, 104.7}, 100, 104.7, 1.2},
                          {"arrival time", cat_ArrivalTime_Tops, cdssr_Auto, {0.2, 0.9}, 10, 1, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPContourParamRec p = CalcTestMapParams();
        p.AnalysisType = c.analysis;
        p.DirectSoundSPLMaxType = cdssm_Auto;
        p.DirectSoundSPLRangeType = c.span;
        p.DirectSoundSPLStepType = cdsss_1;
        TGraphRangeRec re;
        TContourLevelsRec levels;
        Calc_ContourScale(p, c.merged, re, levels);
        // The count is asserted because the last level is read at index N - 1 below.
        ASSERT_EQ(levels.N, c.n);
        EXPECT_NEAR(re.R.max, c.top, 1e-12);
        // The highest level lies one step under the top of the scale: 104.7 - 1 = 103.7 for the
        // automatic span, 104.7 - 1.2 = 103.5 for 120 dB and 1 - 0.1 = 0.9 for the arrival time.
        EXPECT_NEAR(levels.Ls[size_t(c.n - 1)], c.top - c.step, 1e-9);
        EXPECT_NEAR(levels.Ls[1] - levels.Ls[0], c.step, 1e-9);
    }
}

// Checks the weight that moves a point's value from the coherent sum (weight 0) to the sum of
// powers (weight 1) as the mesh's edge grows against the wavelength.
TEST(VenueContourThread, BlendOfCoherentAndPowerSum)
{
    // With edge e and wavelength l the weight is (e / (e + l))^4. Equal lengths give (1/2)^4 =
    // 1/16, an edge of l / 100 gives (1/101)^4, about 1e-8, and an edge of 100 l gives
    // (100/101)^4, about 0.961.
    const double f = 500, lambda = GetWaveLength(f);
    EXPECT_DOUBLE_EQ(ContourBlendWeight(lambda, f), 1.0 / 16);
    EXPECT_LT(ContourBlendWeight(lambda / 100, f), 1e-7);   // fine mesh: coherent
    EXPECT_GT(ContourBlendWeight(lambda * 100, f), 0.96);   // coarse mesh: powers
}

// A run without a system that can be heard has to end in one error with its own message, without a
// ready call, and with the calculating and processing flags down again.
TEST(VenueContourThread, RefusedRuns)
{
    auto floor = CalcTestFloor(5, -10, 25, 10);
    auto muted = CalcTestArray(0, 0);
    // The electronics are handled as a record: the test changes its own copy and has to set it
    // back for the mute to reach the array.
    TKPElectronicsRec e = muted->Get_Electronics();
    e.Mute = true;
    muted->Set_Electronics(e);
    struct Case
    {
        const char* name;
        std::vector<TKPSystemBase*> systems;
        const char* message;
    };
    const Case cases[] = {{"no systems", {}, "Missing speakers for SPL calculation."},
                          {"all muted", {muted.get()}, "No SPL calculation possible because all speakers muted"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCalcTestRun run;
        // The floor itself would mesh, so the refusal can come only from the list of systems.
        run.Run(CalcTestMapParams(), c.systems, {floor.get()});
        EXPECT_EQ(run.Errors, 1);
        EXPECT_EQ(run.Ready, 0);
        EXPECT_EQ(run.Error, QString::fromUtf8(c.message));
        EXPECT_FALSE(IsCalculating);
        EXPECT_FALSE(floor->Get_VenueContours().Get_IsProcessing());
    }
}

// A mesh that fails has to fail the whole run, even though the other floor of the same run can be
// meshed.
TEST(VenueContourThread, APlaneThatDoesNotMeshFailsTheRunOnAnyWorker)
{
    // the second floor is far too large for the edge length: its mesh stays empty
    auto sys = CalcTestArray(0, 0);
    // The second floor is 2000 by 2000, so an edge length of 0.5 would need 4000 edges along each
    // side.
    auto fine = CalcTestFloor(5, -5, 15, 5), huge = CalcTestFloor(0, -1000, 2000, 1000);
    TKPContourParamRec p = CalcTestMapParams();
    p.EdgeLength = 0.5;
    // One worker has both floors to itself. With three there are more workers than floors, so the
    // failure may arise on another worker than the one with the good floor and still has to reach
    // the error callback.
    for (int32_t workers : {1, 3}) {
        SCOPED_TRACE(workers);
        // The run is new in each round but the floors are the same, so the second round also shows
        // that a failed run leaves planes that can be calculated again.
        TCalcTestRun run;
        run.Run(p, {sys.get()}, {fine.get(), huge.get()}, workers);
        EXPECT_EQ(run.Errors, 1);
        EXPECT_EQ(run.Ready, 0);
        EXPECT_EQ(run.Error, QStringLiteral("Invalid contour mesh"));
        EXPECT_FALSE(IsCalculating);
        EXPECT_FALSE(fine->Get_VenueContours().Get_IsProcessing());
        EXPECT_FALSE(huge->Get_VenueContours().Get_IsProcessing());
    }
}

// Drives the distribution of work by hand, without threads: Take hands a worker a range of points
// of one mesh, and Done tells whether that range was the last one open of its mesh.
TEST(VenueContourThread, BlocksOfPointsAreTakenOnceOwnChunkFirst)
{
    // three floors meshed at 1 m: the first large enough for several blocks
    auto a = CalcTestFloor(0, 0, 40, 30), b = CalcTestFloor(0, 40, 5, 45), c = CalcTestFloor(0, 50, 10, 55);
    std::vector<TVenueContours*> meshes;
    for (TKPVenueItemQuad* f : {a.get(), b.get(), c.get()}) {
        f->Setup_ContourMesh(1);
        meshes.push_back(&f->Get_VenueContours());
    }
    // The first mesh needs more than three blocks, so that blocks are left over for other workers
    // after the first one has been taken.
    ASSERT_GT(meshes[0]->Get_Points().Count(), 3 * TKPContourWork::BlockPoints);

    // chunks on four workers: one mesh each for workers 0 to 2, none for worker 3
    TKPContourWork work(meshes, cat_DirectSound, 4);
    ASSERT_EQ(work.Get_NumWorkers(), 4);
    TKPContourWork::TBlock blk;
    ASSERT_TRUE(work.Take(1, blk));
    EXPECT_EQ(blk.Mesh, 1) << "a worker takes its own chunk first";
    // Done returns true just once per mesh, at its last block, which is how a worker learns that
    // it is the one to finish the mesh.
    EXPECT_TRUE(work.Done(blk)) << "mesh 1 fits one block";
    ASSERT_TRUE(work.Take(3, blk));
    EXPECT_EQ(blk.Mesh, 0) << "a worker without a chunk helps the first one";
    EXPECT_EQ(blk.First, 0);
    // The other blocks of mesh 0 are still open, so finishing this one does not finish the mesh.
    EXPECT_FALSE(work.Done(blk));

    // the rest, by any worker: every point exactly once, each mesh finished once
    std::vector<std::vector<int32_t>> seen(meshes.size());
    // One counter per point of each mesh. A point left out stays at 0 and a point handed out twice
    // reaches 2, so a correct distribution ends with 1 everywhere.
    for (size_t m = 0; m < meshes.size(); ++m) seen[m].assign(size_t(meshes[m]->Get_Points().Count()), 0);
    // The two blocks taken above are entered by hand: the first block of mesh 0 and the whole of
    // mesh 1. Without this their points would look as if they had been left out.
    for (int32_t i = 0; i < TKPContourWork::BlockPoints; ++i) seen[0][size_t(i)] = 1;
    for (int32_t i = 0; i < meshes[1]->Get_Points().Count(); ++i) seen[1][size_t(i)] = 1;
    // Mesh 1 was already reported as finished above, so its count starts at 1 and a second report
    // would make it 2.
    std::vector<int32_t> finished{0, 1, 0};
    // The worker number goes round 0, 1, 2, 3, so blocks are asked for from the own chunk as well
    // as from chunks of others. The loop ends when Take finds nothing left for the worker that
    // asks.
    for (int32_t w = 0; work.Take(w % 4, blk); ++w) {
        for (int32_t i = blk.First; i < blk.Last; ++i) ++seen[size_t(blk.Mesh)][size_t(i)];
        if (work.Done(blk)) ++finished[size_t(blk.Mesh)];
    }
    for (size_t m = 0; m < meshes.size(); ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(std::count(seen[m].begin(), seen[m].end(), 1), int64_t(seen[m].size()));
        EXPECT_EQ(finished[m], 1);
    }

    // the immersive count takes whole meshes, the contours blocks of elements
    TKPContourWork whole(meshes, cat_Immersive, 2);
    // Mesh 0 alone has points for more than three blocks, so a count of 3 shows one block per
    // mesh, whatever its size.
    EXPECT_EQ(whole.Get_NumBlocks(), 3);
    TKPContourWork elements(meshes, cwu_Elements, 2);
    int32_t blocks = 0;
    // Rounded up for each mesh separately, because a block does not reach from one mesh into the
    // next: two and a half blocks of elements count as three.
    for (const TVenueContours* m : meshes)
        blocks += (m->Get_WorkElements().Count() + TKPContourWork::BlockPoints - 1) / TKPContourWork::BlockPoints;
    EXPECT_EQ(elements.Get_NumBlocks(), blocks);
    // a cancelled work hands out nothing more
    ASSERT_TRUE(elements.Take(0, blk));
    elements.Cancel();
    EXPECT_FALSE(elements.Take(0, blk));
    // The cancel holds for the other worker too, although its own chunk has not been touched.
    EXPECT_FALSE(elements.Take(1, blk));
}

// Runs the same map with one worker and with four and compares the results bit by bit, so no value
// may depend on the order in which the workers take their blocks.
TEST(VenueContourThread, OnePlaneOnManyWorkersEqualsOneWorker)
{
    auto sys = CalcTestArray(0, 0, 6);
    auto floor = CalcTestFloor(5, -15, 35, 15);
    TKPContourParamRec p = CalcTestMapParams();
    p.EdgeLength = 1;
    std::vector<double> one, oneContours;
    // The round with one worker comes first because it supplies the reference for the round with
    // four.
    for (int32_t workers : {1, 4}) {
        SCOPED_TRACE(workers);
        TCalcTestRun run;
        run.Run(p, {sys.get()}, {floor.get()}, workers);
        ASSERT_EQ(run.Errors, 0) << run.Error.toStdString();
        const TVenueContours& mesh = floor->Get_VenueContours();
        // With more than four blocks of points, and of elements below, the single floor really is
        // divided among the workers and not done as one piece.
        ASSERT_GT(mesh.Get_Points().Count(), 4 * TKPContourWork::BlockPoints);
        ASSERT_GT(mesh.Get_WorkElements().Count(), 4 * TKPContourWork::BlockPoints);
        std::vector<double> values;
        for (int32_t i = 0; i < mesh.Get_Points().Count(); ++i) values.push_back(mesh.Get_Point(i)->FieldValue);
        // the contour triangles of every element: colour and corners
        std::vector<double> contours;
        // Everything about the contours goes into one flat list, so that a single comparison
        // covers the number of objects, the mean value, the colours and the corners of each
        // element.
        for (int32_t i = 0; i < mesh.Get_WorkElements().Count(); ++i) {
            const TVenueContourElement* e = mesh.Get_WorkElement(i);
            contours.push_back(double(e->Get_ContourObjects().size()));
            contours.push_back(e->Get_MeanValue());
            for (const TVenueContourObject& o : e->Get_ContourObjects()) {
                // An object adds 12 numbers: three for its colour and three for each of its three
                // corners.
                contours.insert(contours.end(), {o.C.Color.x, o.C.Color.y, o.C.Color.z});
                for (int k = 0; k < 3; ++k)
                    contours.insert(contours.end(), {o.C.Tri[k].x, o.C.Tri[k].y, o.C.Tri[k].z});
            }
        }
        // An empty reference marks the first round.
        if (one.empty()) {
            one = values;
            oneContours = contours;
            // An element with one object puts 2 + 12 = 14 numbers into the list. More than 14 per
            // element on average means that at least some triangles were cut into several colour
            // bands.
            EXPECT_GT(contours.size(), size_t(mesh.Get_WorkElements().Count()) * 14) << "banded: more than one a triangle";
        } else {
            EXPECT_EQ(values, one) << "the same values whichever worker computed a point";
            EXPECT_EQ(contours, oneContours) << "the same contours whichever worker built an element";
        }
    }
}

// Recomputes sampled points of a finished map from the systems' own pressures and compares the
// levels. It also checks from within the running calculation what is locked and what stays usable.
TEST(VenueContourThread, MapEqualsTheDirectSum)
{
    // two arrays over two floors (one chunk each on two workers, and an
    // empty chunk with more workers); third-octave SPL with 6 dB headroom
    auto left = CalcTestArray(0, -4), right = CalcTestArray(0, 4);
    auto near = CalcTestFloor(5, -10, 15, 10), far = CalcTestFloor(15, -10, 30, 10);
    const std::vector<TKPSystemBase*> systems{left.get(), right.get()};
    const std::vector<TKPVenueItemBase*> items{near.get(), far.get()};
    TKPContourParamRec p = CalcTestMapParams();
    // Six decibels of headroom lower the pressure by the factor 10^(-6/20), about 0.501, which the
    // direct sum below has to apply as well.
    p.DirectSoundSPLHeadroom = 6;

    const T3Vector sidePoint{12, 1, 1.2};
    Complex sideBefore{};
    // The pressure at a point beside the map, taken before the run, is the reference for the same
    // call made while the run is going on.
    left->Calc_Pressure(1000, sidePoint, false, nullptr, nullptr, nullptr, 0, sp_SPL, nullptr, nullptr, sideBefore);

    for (int32_t workers : {2, 3}) {
        SCOPED_TRACE(workers);
        TCalcTestRun run;
        // Shows after the run that the checks inside the callback were really made; without it a
        // run that skipped stage 2 would pass unnoticed.
        bool checkedDuring = false;
        run.OnProgress = [&](int32_t aStage, int32_t) {
            if (aStage == 2 && !checkedDuring) {
                checkedDuring = true;
                // the systems refuse changes; a side view keeps its level
                EXPECT_THROW(left->Set_Position(left->Get_Position()), EKTAbort);
                Complex side{};
                left->Calc_Pressure(1000, sidePoint, false, nullptr, nullptr, nullptr, 0, sp_SPL, nullptr, nullptr,
                                    side);
                // Compared exactly: the headroom and settings of the running map must not reach a
                // pressure that is asked for from outside the map.
                EXPECT_EQ(side.x, sideBefore.x);
                EXPECT_EQ(side.y, sideBefore.y);
                EXPECT_TRUE(near->Get_VenueContours().Get_IsProcessing());
            }
            // False lets the run go on; true would stop it.
            return false;
        };
        run.Run(p, systems, items, workers);
        ASSERT_EQ(run.Errors, 0) << run.Error.toStdString();
        ASSERT_EQ(run.Ready, 1);
        EXPECT_TRUE(checkedDuring);
        EXPECT_EQ(run.LastStage, 3);
        EXPECT_EQ(run.LastPercent, 100);
        EXPECT_FALSE(IsCalculating);

        // the direct sum: band by band, each system's own sum, blended by the mesh's edge length
        int32_t first = 0, last = 0, divisor = 0;
        TOctBandsTypes bandType{};
        bool single = false;
        ContourParam_BandSettings(p, first, last, divisor, bandType, single);
        // At least two bands are needed, otherwise the sum over the bands would not be tested.
        ASSERT_GT(last, first);
        const double factor = std::pow(10.0, -6.0 / 20);
        double top = -1e9;
        for (TKPVenueItemBase* item : items) {
            const TVenueContours& mesh = item->Get_VenueContours();
            ASSERT_TRUE(mesh.IsValid());
            ASSERT_GT(mesh.Get_Points().Count(), 20);
            // The edge length is brought to metres because it is set against the wavelength
            // c_Medium / f below.
            const double e = LengthToSI(mesh.Get_EdgeLength());
            // Every seventh point is compared. With more than 20 points in the mesh that makes at
            // least three, at 0, 7 and 14.
            for (int32_t i = 0; i < mesh.Get_Points().Count(); i += 7) {
                const TVenueContourPoint* pt = mesh.Get_Point(i);
                double sum = 0;
                // The last band belongs to the sum.
                for (int32_t b = first; b <= last; ++b) {
                    const double f = OctBandCenterFreq(bandType, b);
                    double cre = 0, cim = 0, pw = 0;
                    for (TKPSystemBase* s : systems) {
                        Complex c{};
                        s->Calc_Pressure_3D(f, pt->P0, nullptr, nullptr, &mesh, c, factor);
                        // Two sums run side by side: the real and imaginary parts are added with
                        // their phase, pw adds the systems' powers without it. Two equal pressures
                        // of 1 give 2^2 = 4 one way and 1 + 1 = 2 the other.
                        cre += c.x;
                        cim += c.y;
                        pw += c.x * c.x + c.y * c.y;
                    }
                    // The share of the power sum. With an edge as long as the wavelength k is
                    // 1/16, and the two equal pressures of 1 blend to 15/16 * 4 + 1/16 * 2 =
                    // 3.875.
                    const double k = std::pow(e / (e + c_Medium / f), 4);
                    const double w = LFWeighting(cdsst_PinkNoise268, f);
                    // The noise weighting applies to the pressure, so it enters the sum of squares
                    // as its square.
                    sum += ((1 - k) * (cre * cre + cim * cim) + k * pw) * w * w;
                }
                // The root makes a pressure of the mean square over the divisor, and 20 log10 of
                // it equals 10 log10 of sum / divisor.
                const double level = 20 * std::log10(std::sqrt(sum / divisor));
                ASSERT_TRUE(pt->IsValid);
                EXPECT_NEAR(pt->FieldValue, level, 1e-9) << i;
                top = std::max(top, pt->FieldValue);
            }
            EXPECT_FALSE(mesh.Get_WorkElement(0)->Get_ContourObjects().empty());   // contours built
        }
        // the automatic scale runs 50 dB down from the highest level
        EXPECT_GE(run.RE.R.max, top);
        EXPECT_DOUBLE_EQ(run.RE.R.max - run.RE.R.min, 50);
        EXPECT_EQ(run.Levels.N, 8);   // 50 dB in steps of 6 dB
    }
}

// Stops a run at each of its three stages, once through the return value of the progress callback
// and once through Terminate, and expects the same ending: one error with the abort message and no
// ready call.
TEST(VenueContourThread, StopInTheMiddleOfARun)
{
    auto sys = CalcTestArray(0, 0, 8);
    auto a = CalcTestFloor(5, -20, 25, 0), b = CalcTestFloor(5, 0, 25, 20);
    TKPContourParamRec p = CalcTestMapParams();
    p.EdgeLength = 0.5;
    struct TCase
    {
        const char* Name;
        bool ByTerminate;   ///< else by the progress callback's stop flag
        int32_t Stage;      ///< stopped as this stage begins
    };
    // Stage 1 is the meshing, 2 the sums at the points and 3 the contours. The floors are shared
    // by the six cases, so from the second case on a run starts on planes that a stopped run has
    // left.
    for (const TCase& c : {TCase{"the progress callback's flag", false, 2}, TCase{"Terminate", true, 2},
                           TCase{"while meshing", false, 1}, TCase{"Terminate while meshing", true, 1},
                           TCase{"at the contours", false, 3}, TCase{"Terminate at the contours", true, 3}}) {
        SCOPED_TRACE(c.Name);
        TCalcTestRun run;
        // A local copy, which the callbacks capture by value.
        const int32_t stage = c.Stage;
        if (c.ByTerminate)
            run.OnProgressThread = [stage](TKPThread_VenueContours& aThread, int32_t aStage) {
                if (aStage == stage) aThread.Terminate();
            };
        else
            run.OnProgress = [stage](int32_t aStage, int32_t) { return aStage == stage; };
        run.Run(p, {sys.get()}, {a.get(), b.get()}, 2);
        EXPECT_EQ(run.Errors, 1);
        EXPECT_EQ(run.Ready, 0);
        EXPECT_EQ(run.Error, QStringLiteral("The process has been aborted"));
        EXPECT_TRUE(run.CalculatingInLastCallback) << "the run holds the flag until its last callback has returned";
        EXPECT_FALSE(IsCalculating);
        EXPECT_FALSE(a->Get_VenueContours().Get_IsProcessing());
        // the systems may change again
        EXPECT_NO_THROW(sys->Set_Position(sys->Get_Position()));
    }
}

// Meshes may be kept from one map to the next, which must not be visible in the result. Each case
// makes a map on used planes and on fresh planes and compares the two exactly, then checks which
// meshes were really kept.
TEST(VenueContourThread, AMapMadeAgainEqualsAMapMadeFromScratch)
{
    auto sys = CalcTestArray(0, 0), other = CalcTestArray(0, 8);
    // a drawn array whose coverage the planes take, for the immersive count
    TTestSystem covering;
    covering.Set_NameStr(QStringLiteral("Main"));
    covering.Pos.P = {0, 0, 8};
    covering.Pos.A.a = -30;
    covering.Set_Cabinets(CatalogueSpeaker("K12"), {0, 2, 5});
    TKPDrawGL_LynArray& coveringArray = covering.Build();
    using TPlanes = std::vector<std::unique_ptr<TKPVenueItemQuad>>;
    const auto items = [](const TPlanes& f) {
        std::vector<TKPVenueItemBase*> r;
        for (const auto& plane : f) r.push_back(plane.get());
        return r;
    };
    // Builds three planes the same way each time, so that two sets differ in nothing but the runs
    // made over them.
    const auto makePlanes = [&] {
        TPlanes f;
        f.push_back(CalcTestFloor(5, -10, 15, 0));
        f.push_back(CalcTestFloor(5, 0, 20, 10));
        f.push_back(CalcTestFloor(15, -10, 25, 0));
        // The coverage is worked out in a second loop because the call takes the list of all
        // planes, which must be complete by then.
        for (auto& plane : f) {
            plane->Coverage_Setup(&coveringArray);
            plane->Coverage_Calc(&coveringArray, items(f));
        }
        return f;
    };
    const TKPContourParamRec spl = CalcTestMapParams(1);
    TKPContourParamRec immersive = spl, coarser = spl;
    immersive.AnalysisType = cat_Immersive;
    coarser.EdgeLength = 1.5;
    using TChange = std::function<void(TPlanes&)>;
    struct Case
    {
        const char* name;
        TKPContourParamRec first, again;        ///< the map before and the map made again
        std::vector<TKPSystemBase*> systems;    ///< of the map made again
        TChange change;                         ///< the planes' change, made on the planes from scratch too
        bool stoppedBetween;                    ///< a run stopped at its contours comes between the two
        std::vector<bool> reused;               ///< the planes whose meshes are used again
    };
    // A mesh depends on its plane and on the edge length, not on the systems or on the kind of
    // analysis. Raising a plane or setting it up again therefore costs that plane its mesh alone,
    // while another edge length costs all three.
    const Case cases[] = {
        {"the planes as they were, other systems", spl, spl, {sys.get(), other.get()}, nullptr, false,
         {true, true, true}},
        {"one plane raised", spl, spl, {sys.get()}, [](TPlanes& f) { f[1]->Offset_Height(0.25); }, false,
         {true, false, true}},
        {"one plane set up again", spl, spl, {sys.get()}, [](TPlanes& f) { f[2]->Setup(false); }, false,
         {true, true, false}},
        {"another edge length", spl, coarser, {sys.get()}, nullptr, false, {false, false, false}},
        {"after a stopped run", spl, spl, {sys.get()}, nullptr, true, {true, true, true}},
        {"the immersive count after a level map", spl, immersive, {sys.get()}, nullptr, false, {true, true, true}},
        {"a level map after the immersive count", immersive, spl, {sys.get()}, nullptr, false, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first set goes through the map before and the map made again; the second set sees
        // just the latter.
        TPlanes again = makePlanes(), scratch = makePlanes();
        {
            TCalcTestRun run;
            run.Run(c.first, {sys.get()}, items(again), 3);
            ASSERT_EQ(run.Errors, 0) << run.Error.toStdString();
        }
        std::vector<int64_t> firstIDs;
        // The ID of the first point serves as the mark of a mesh: if it is the same after the
        // second map, the mesh was kept, and if it differs, the plane was meshed anew.
        for (const auto& plane : again) firstIDs.push_back(plane->Get_VenueContours().Get_Point(0)->ID);
        if (c.stoppedBetween) {
            TCalcTestRun stopped;
            stopped.OnProgress = [](int32_t aStage, int32_t) { return aStage == 3; };
            // The stopped run uses another system, so any sum it left behind in the meshes would
            // show up as a difference in the final map.
            stopped.Run(c.again, {other.get()}, items(again), 3);
            ASSERT_EQ(stopped.Error, QStringLiteral("The process has been aborted"));
        }
        // The change is made on both sets after the first map, which keeps their geometry equal
        // while the used planes have to notice that their mesh is out of date.
        if (c.change) {
            c.change(again);
            c.change(scratch);
        }
        TCalcTestRun madeAgain, fromScratch;
        madeAgain.Run(c.again, c.systems, items(again), 3);
        fromScratch.Run(c.again, c.systems, items(scratch), 3);
        // Neither count can be negative, so a sum of 0 means that both runs went through.
        ASSERT_EQ(madeAgain.Errors + fromScratch.Errors, 0) << madeAgain.Error.toStdString();
        EXPECT_EQ(madeAgain.RE.R.min, fromScratch.RE.R.min);
        EXPECT_EQ(madeAgain.RE.R.max, fromScratch.RE.R.max);
        EXPECT_EQ(madeAgain.Levels.Ls, fromScratch.Levels.Ls);
        for (size_t i = 0; i < again.size(); ++i) {
            SCOPED_TRACE(i);
            const TVenueContours& mesh = again[i]->Get_VenueContours();
            // Without this check the comparison would also pass if every plane were simply meshed
            // again.
            EXPECT_EQ(mesh.Get_Point(0)->ID == firstIDs[i], c.reused[i]) << "used again, not meshed again";
            ExpectSameMeshImage(MeshTestImage(mesh), MeshTestImage(scratch[i]->Get_VenueContours()));
            EXPECT_TRUE(mesh.HasValidValues());
        }
        if (c.again.AnalysisType == cat_Immersive) {
            EXPECT_GT(again[0]->Get_VenueContours().Get_ImmersiveCounts().Count(), 0) << "labels made";
        }
    }
}

// The ready callback runs and is counted before its exception is caught, so a run can end with one
// ready call and one error. The error text is that of the exception.
TEST(VenueContourThread, AReadyCallbackThatFailsIsReportedThroughTheErrorCallback)
{
    auto sys = CalcTestArray(0, 0, 8);
    auto a = CalcTestFloor(5, -5, 15, 5);
    TKPContourParamRec p = CalcTestMapParams();
    p.EdgeLength = 1;
    TCalcTestRun run;
    run.OnReady = [] { throw Exception(QStringLiteral("the window could not take the map")); };
    run.Run(p, {sys.get()}, {a.get()}, 2);
    EXPECT_EQ(run.Ready, 1);
    EXPECT_EQ(run.Errors, 1);
    EXPECT_EQ(run.Error, QStringLiteral("the window could not take the map"));
    EXPECT_FALSE(IsCalculating);
}

// If the error callback throws as well, there is nobody left to tell. The failure then goes to the
// log as a single warning, and no message box is opened from the thread.
TEST(VenueContourThread, AFailureNobodyTakesIsLoggedNotShown)
{
    auto sys = CalcTestArray(0, 0, 8);
    auto a = CalcTestFloor(5, -5, 15, 5);
    TKPContourParamRec p = CalcTestMapParams();
    p.EdgeLength = 1;
    // The list is static because a Qt message handler is a plain function pointer, which a lambda
    // with captures cannot become. It is cleared for the case that the test runs more than once in
    // a process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType aType, const QMessageLogContext&, const QString& aText) {
            if (aType == QtWarningMsg) warnings << aText;
        });
    // Empties the log of boxes, so that a box found afterwards must come from this run.
    HeadlessMsgBox::Clear();
    TCalcTestRun run;
    run.OnReady = [] { throw Exception(QStringLiteral("the window could not take the map")); };
    run.OnError = [] { throw Exception(QStringLiteral("nor the failure")); };
    run.Run(p, {sys.get()}, {a.get()}, 2);
    // The former handler is put back before the checks, so that later messages no longer end up in
    // this test's list.
    qInstallMessageHandler(previous);
    EXPECT_EQ(run.Ready, 1);
    EXPECT_EQ(run.Errors, 1);
    EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << "the thread shows no box";
    ASSERT_EQ(warnings.size(), 1);
    // The warning carries the text of the second exception, the one nobody could take.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("nor the failure"))) << warnings[0].toStdString();
    EXPECT_FALSE(IsCalculating);
}

// The coherence is 1 less the mean offset in windows, down to 0 when that mean reaches a whole
// window.
TEST(VenueContourThread, ArrivalTimeCoherence)
{
    // systems at one place, the second delayed: the power-weighted mean
    // offset in time windows decides the coherence
    const T3Vector point{20, 0, 1.2};
    const double window = c_Medium * 0.02;
    struct Case
    {
        const char* name;
        int32_t systems;
        double delay2;   ///< seconds
        bool valid;
        double value;
    };
    // The window is 0.02 s long. A delay of 0.02 s on the second of two equally loud systems gives
    // offsets of 0 and 1 window, a mean of 0.5 and a coherence of 0.5. With 0.04 s the mean is 1
    // and the coherence 0.
    const Case cases[] = {{"one system", 1, 0, true, 1},
                          {"two equal", 2, 0, true, 1},
                          {"half a window on average", 2, window / c_Medium, true, 0.5},
                          {"one window on average", 2, 2 * window / c_Medium, true, 0},
                          {"none heard", 0, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<TKPSystemLynArray_Classic>> own;
        std::vector<TKPSystemBase*> systems;
        // The case without a heard system still needs one, so at least one array is built and then
        // muted.
        for (int32_t i = 0; i < std::max(c.systems, 1); ++i) {
            own.push_back(CalcTestArray(0, 0));
            TKPElectronicsRec e = own.back()->Get_Electronics();
            e.DelaySpecType = dsp_Time;
            e.DelayTime = i == 1 ? c.delay2 : 0;
            e.Mute = c.systems == 0;
            own.back()->Set_Electronics(e);
            systems.push_back(own.back().get());
        }
        TKPContourParamRec p = CalcTestMapParams();
        p.AnalysisType = cat_ArrivalTime_Tops;
        const TKPContourSums sums(p, systems, 1, nullptr, nullptr, nullptr);
        TKPTimeArrivalParamArr scratch;
        // Starts at a value outside the range of results, so the 0 expected when nothing is heard
        // shows that it was written although the call returns false.
        double v = -1;
        EXPECT_EQ(sums.Calc_TimeArrival(point, scratch, v), c.valid);
        EXPECT_NEAR(v, c.value, 1e-9);
    }
}
