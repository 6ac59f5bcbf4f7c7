// The single speaker: mounting by kind and combination role, the turn of a
// cardioid sub, the radiation points by product, the coverage outlines.
#include "KP_DrawGL_SingleSpeaker.h"
#include "KP_Prototype_Items.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

namespace {

// Builds a one-cabinet array with neutral settings, leaving the speaker, radiation type and role
// to the caller. It returns a reference to the speaker inside the array, not a copy, so the test
// system should outlive its use.
TKPDrawGL_SingleSpeaker& Simple(TTestSystem& aSys, const char* aID, TKPRadiationTypes aRad,
                                TCombiArrayTypes aRole = cat_Single)
{
    auto& arr = Element<TKPDrawGL_SingleSpeakerArray>(aSys);
    arr.Setup_Simple(CatalogueSpeaker(aID), 0, 0, inc_FR, aRad, kpprd_Left, false, aRole, gax_None, nullptr);
    return *arr.Get_Speaker();
}

} // namespace

TEST(SingleSpeaker, MountingByKindAndRole)
{
    struct Case
    {
        const char* Name;
        const char* ID;
        bool Coverage;
        TCombiArrayTypes Role;
        double ZMin, ZMax;   ///< in cabinet heights, relative to the system position
    };
    const Case cases[] = {
        {"a Kd cabinet is centred", "KD24", true, cat_Single, -0.5, 0.5},
        {"a coverage cabinet stands", "CV215", true, cat_Single, 0, 1},
        {"a box stands", "P12", false, cat_Single, 0, 1},
        {"a box in a flown combination hangs", "P12", false, cat_FlownCombi, -1, 0},
        {"a Kd cabinet in a stacked combination stands", "KD24", true, cat_StackedCombi, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestSystem sys;
        sys.Pos.P = {1, 2, 3};
        TKPProtoSpeaker* proto = CatalogueSpeaker(c.ID);
        auto& arr = Element<TKPDrawGL_SingleSpeakerArray>(sys);
        // The two setups differ in their input: a coverage cabinet also needs the coverage
        // parameters, taken here from the prototype at index 0, while a simple one does without.
        if (c.Coverage)
            arr.Setup_Coverage(proto, 0, kprad_Omni, kpprd_Left, proto->Get_CoverageParam(0), false, false, c.Role,
                               gax_None, nullptr);
        else
            arr.Setup_Simple(proto, 0, 0, inc_FR, kprad_Omni, kpprd_Left, false, c.Role, gax_None, nullptr);
        const TKPDrawSpeakerBase& s = *arr.Get_Speaker();
        const double h = proto->GetCabinetDim(false).H;
        TMinMaxRec x, y, z;
        BoxExtents(s.Get_Vertices(), x, y, z);
        // The limits are given in cabinet heights and scaled by the prototype's own height, so
        // they hold for any cabinet size. They are relative to the system position, which is why
        // its height of 3 does not appear.
        EXPECT_NEAR(z.min, c.ZMin * h, 1e-12);
        EXPECT_NEAR(z.max, c.ZMax * h, 1e-12);
        EXPECT_NEAR(x.max, 0, 1e-12);
        EXPECT_NEAR(y.min + y.max, 0, 1e-12);
        TRayRec ray;
        arr.Get_LaserRay(ray);
        // The ray starts where the cabinet radiates, so it follows the mounting instead of staying
        // at the system position.
        ExpectNear(ray.P, s.Get_RadPointBase());
    }
}

// Left and right cardioid give the cabinet a quarter turn, so width and depth change places in the
// plan. The radiation normal must not turn with it, or the sub would be calculated as firing
// sideways.
TEST(SingleSpeaker, CardioidSubTurnsButRadiatesAlongTheSystemDirection)
{
    struct Case
    {
        const char* Name;
        TKPRadiationTypes Rad;
        // The edge by which the cabinet is placed. Unturned it is the front bottom edge; turned it
        // is the bottom edge of the side that now faces forward, the right side for cardioid left
        // and the left side for cardioid right.
        TKPEdgeRec Pivot;
        bool Turned;
    };
    const Case cases[] = {
        {"omni", kprad_Omni, {ver_FrontBottomRight, ver_FrontBottomLeft}, false},
        {"cardioid left", kprad_CardioLeft, {ver_BackBottomRight, ver_FrontBottomRight}, true},
        {"cardioid right", kprad_CardioRight, {ver_BackBottomLeft, ver_FrontBottomLeft}, true},
        {"cardioid alternate", kprad_CardioAlt, {ver_FrontBottomRight, ver_FrontBottomLeft}, false},
    };
    TKPProtoSpeaker* sub = CatalogueSpeaker("CS221");
    const T3DimRec dim = sub->GetCabinetDim(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestSystem sys;
        const TKPDrawGL_SingleSpeaker& s = Simple(sys, "CS221", c.Rad);
        EXPECT_EQ(s.Get_TranslateVertices(), c.Pivot);
        const T3Vector size = BoxSize(s.Get_Vertices());
        // Turned, the extent along x is the width and along y the depth. The alternate cardioid
        // counts as unturned and keeps the order of omni.
        EXPECT_NEAR(size.x, c.Turned ? dim.W : dim.D, 1e-9);
        EXPECT_NEAR(size.y, c.Turned ? dim.D : dim.W, 1e-9);
        TMinMaxRec x, y, z;
        BoxExtents(s.Get_Vertices(), x, y, z);
        EXPECT_NEAR(x.max, 0, 1e-12);   // front aligned to x = 0
        ExpectNear(s.Get_RadNormal().P1, T3Vector{1, 0, 0}, 1e-12);
    }
}

TEST(SingleSpeaker, RadiationPointsByProduct)
{
    TTestSystem sys;
    // a line-array cabinet spreads its points over its height, a sub has one
    EXPECT_GT(Simple(sys, "K12", kprad_Omni).Get_NumRadPoints(), 1);
    const TKPDrawGL_SingleSpeaker& sub = Simple(sys, "XQ18", kprad_Omni);
    // With one radiation point there is nothing to spread, so it has to coincide with the base
    // point.
    ASSERT_EQ(sub.Get_NumRadPoints(), 1);
    ExpectNear(sub.Get_RadPoint(0), sub.Get_RadPointBase());
    // the K210 picks its horn by the coverage index
    TKPProtoSpeaker* k210 = CatalogueSpeaker("K210");
    auto& arr = Element<TKPDrawGL_SingleSpeakerArray>(sys);
    // Reference points for both horns, computed by the same helper with its first argument 0 or 1,
    // to compare with what the setup stores in the speaker.
    T3VectorVector points[2], dirs[2];
    CurvedSourceRadPoints(0, 5, points[0], dirs[0]);
    CurvedSourceRadPoints(1, 5, points[1], dirs[1]);
    // Coverage index 0 selects the first horn and the other indices tried, 1 and 3, select the
    // second. Index 3 shows that the choice is "zero or not" and not the index itself.
    for (int index : {0, 1, 3}) {
        arr.Setup_K210(k210, index, k210->Get_CoverageParam(index), false, false, cat_StackedCombi, nullptr);
        // The speaker is fetched again after each setup, as the same array is set up three times.
        const TKPDrawSpeakerBase& s = *arr.Get_Speaker();
        ASSERT_EQ(s.Get_RadPointsLocal().size(), points[0].size());
        ExpectNear(s.Get_RadPointsLocal().back(), points[index != 0 ? 1 : 0].back(), 1e-12);
        // Points and directions are used in parallel, so their counts must agree.
        EXPECT_EQ(s.Get_RadDirs().size(), points[0].size());
    }
}

// Outlines are checked by the vertex counts of the recorded primitives, compared in drawing order:
// drawing the same shapes in another order fails the test as well.
TEST(SingleSpeaker, CoverageOutlines)
{
    const TGlobalGuard skeleton(ShowSpeakerSkeleton, false);
    TKPCoverageParamRec cone;
    cone.DrawType = cov_Cone;
    cone.TransferAngles = {90, 90, 40, 40, 0};
    // The parameter sets are built by copying, so each differs from its source in a single field:
    // the round one in its draw type, the others by adding first the flange and then the slit.
    TKPCoverageParamRec round = cone;
    round.DrawType = cov_Coverage;
    struct Case
    {
        const char* Name;
        TKPCoverageParamRec Param;
        bool Show;
        // What is expected to be drawn, not what the parameters ask for: a flange without a slit
        // yields no ring.
        bool Flange, Slit;
        std::vector<uint32_t> Polygons;   ///< vertex counts of the polygons drawn
        std::vector<uint32_t> Fans;       ///< of the triangle fans
    };
    TKPCoverageParamRec flange = cone;
    flange.HasFlange = true;
    TKPCoverageParamRec both = flange;
    both.HasSlit = true;
    // With both rings present they come between the first four quarters and the last four, at
    // places 4 and 5. The 0 there is not compared, since the slit's size is read from the speaker.
    const Case cases[] = {
        {"horn cone: four quarters twice", cone, true, false, false, {8, 8, 8, 8, 8, 8, 8, 8}, {}},
        {"flange without slit: neither ring", flange, true, true, false, {8, 8, 8, 8, 8, 8, 8, 8}, {}},
        {"flange and slit: both rings", both, true, true, true, {8, 8, 8, 8, 24, 0, 8, 8, 8, 8}, {}},
        {"round coverage: two strips, two fans", round, true, false, false, {}, {20, 20}},
        {"not shown in a dialog", cone, false, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestSystem sys;
        TKPProtoSpeaker* proto = CatalogueSpeaker("CV215");
        auto& arr = Element<TKPDrawGL_SingleSpeakerArray>(sys);
        // The Show flag reaches the array through the setup, so it must be known before drawing.
        arr.Setup_Coverage(proto, 0, kprad_Omni, kpprd_Left, c.Param, false, c.Show, cat_Single, gax_None, nullptr);
        const TKPDrawGL_SingleSpeaker& s = *arr.Get_Speaker();
        if (c.Show) {
            // The 38 points of the round form correspond to two outlines of 19, the length of the
            // line strips counted below.
            EXPECT_EQ(s.Get_DrawRadCone().size(), c.Param.DrawType == cov_Cone ? 29u : 38u);
        }
        EXPECT_EQ(s.Get_DrawFlange().empty(), !c.Flange);
        EXPECT_EQ(s.Get_DrawSlit().empty(), !c.Slit);
        TGLDrawList list;
        s.GLDraw_Speaker(list, 0, {}, false, true);
        std::vector<uint32_t> polygons, fans;
        int strips = 0;
        for (const TGLDrawCmd& cmd : list.Get_Commands()) {
            if (cmd.Kind != gdc_Primitive) continue;
            if (cmd.Arg == glp_Polygon) polygons.push_back(cmd.Count);
            if (cmd.Arg == glp_TriangleFan) fans.push_back(cmd.Count);
            // Strips of another length are passed over, so further line strips in the drawing do
            // not disturb the count.
            if (cmd.Arg == glp_LineStrip) strips += cmd.Count == 19;
        }
        // The count of ten is asserted before the places 4 and 5 are read, which would otherwise
        // reach past the end if the rings were missing.
        if (c.Slit) {
            // the slit's point count is the helper's; check the rings are there
            ASSERT_EQ(polygons.size(), 10u);
            EXPECT_EQ(polygons[4], s.Get_DrawFlange().size());
            EXPECT_EQ(polygons[5], s.Get_DrawSlit().size());
        } else {
            EXPECT_EQ(polygons, c.Polygons);
        }
        EXPECT_EQ(fans, c.Fans);
        // Strips belong to the round coverage alone, so the expected number follows from whether
        // the case has fans.
        EXPECT_EQ(strips, c.Fans.empty() ? 0 : 2);
    }
}
