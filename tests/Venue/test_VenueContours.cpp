// The result mesh: bisection and shared points, the overflow of a huge
// triangle, levels from the Rainbow map, contour objects, the value under a
// position, the processing mark, immersive labels, a mesh used again for a
// new map, the stream section and the planes' draw element (vertex pick
// names, labels, dragging).
#include "KP_DrawGL_VenueItem.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_DrawGL_Utils.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include "MeshTestImage.h"
#include "TestChecks.h"
#include "W_Stream.h"
#include "XG_ContourColors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

/// A square of side a in two triangles, meshed at aEdge.
void MeshSquare(TVenueContours& m, double a, double aEdge)
{
    // The corners (0,0) and (a,a) appear in both triangles, so six corners make four points. The
    // first triangle covers the half below the diagonal and the second the half above it.
    m.Setup_Vertices(0, {{0, 0, 0}, {a, 0, 0}, {a, a, 0}});
    m.Setup_Vertices(1, {{a, a, 0}, {0, a, 0}, {0, 0, 0}});
    m.Setup_Mesh(aEdge);
}

// Builds levels whose colours can be told apart by number: {0, 5, 10} gets 0x10, 0x20 and 0x30.
// The background 0x01 matches no level colour, so a test can tell the area below the levels from a
// band.
TContourLevelsRec Levels(std::vector<double> ls)
{
    TContourLevelsRec r;
    r.N = static_cast<int32_t>(ls.size());
    r.Ls = ls;
    for (size_t i = 0; i < ls.size(); ++i) r.Cs.push_back(static_cast<uint32_t>(0x10 * (i + 1)));
    r.BkColor = 0x01;
    return r;
}

} // namespace

TEST(VenueContours, MeshSizesByEdgeLength)
{
    struct Case { const char* name; double edge; int elements; int points; };
    // The diagonal is 1.414. At 1.2 both hypotenuses are halved at the shared midpoint (0.5, 0.5),
    // giving 4 elements and 4 + 1 points; the new longest edge is 1, so bisection stops. An edge
    // exactly as long as the limit stays whole.
    const Case cases[] = {
        {"edge above the diagonal", 2, 2, 4},
        {"edge equal to the diagonal is not split", std::sqrt(2.0), 2, 4},
        {"one split of each hypotenuse", 1.2, 4, 5},
        {"zero gives the default", 0, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVenueContours m(nullptr);
        MeshSquare(m, 1, c.edge);
        EXPECT_EQ(m.Get_WorkElements().Count(), c.elements);
        EXPECT_EQ(m.Get_Points().Count(), c.points);
    }
}

TEST(VenueContours, SharedPointsMatchTheExhaustiveSearch)
{
    // every corner of every element holds a point at that corner, and no two
    // points coincide: near the origin, and a thousand kilometres away, where
    // the search's cells run out along x and all its points share a column
    for (const double far : {0.0, 1e9}) {
        TVenueContours m(nullptr);
        m.Setup_Vertices(0, {{far, 0, 0}, {far + 10, 0, 0}, {far + 10, 10, 0}});
        m.Setup_Vertices(1, {{far + 10, 10, 0}, {far, 10, 0}, {far, 0, 0}});
        m.Setup_Mesh(0.7);
        // Keeps the checks below from passing on a nearly empty mesh. A triangle with edges up to
        // 0.7 covers at most 0.212, so the area of 100 needs more than 470 elements.
        ASSERT_GT(m.Get_WorkElements().Count(), 300) << far;
        for (int32_t i = 0; i < m.Get_WorkElements().Count(); ++i)
            for (int j = 0; j < 3; ++j) {
                const TVenueContourElement* e = m.Get_WorkElement(i);
                ASSERT_NE(e->Get_Point(j), nullptr);
                // At 1e9 neighbouring doubles lie about 1.2e-7 apart, so a tolerance of 1e-6 can
                // still tell corners apart there.
                EXPECT_LT(Distance3Vector(e->Get_Point(j)->P0, e->Get_Vertex(j)), 1e-6);
            }
        const int32_t n = m.Get_Points().Count();
        // Compares each pair once, at quadratic cost, without relying on the mesher's own search.
        // ASSERT ends the test at the first pair that coincides.
        for (int32_t i = 0; i < n; ++i)
            for (int32_t k = i + 1; k < n; ++k)
                ASSERT_GE(Distance3Vector(m.Get_Point(i)->P0, m.Get_Point(k)->P0), 1e-6) << far;
    }
}

TEST(VenueContours, SharedPointsFollowListOrderWhereCornersAlmostMeet)
{
    // Corners scattered within a few sharing distances of a few spots that
    // lie on the cells' borders (cells of a quarter edge, on round
    // coordinates or shifted off them by the golden section), some triangles
    // with two corners at one spot: each point must go where a search of
    // all corners, element by element in list order, puts it.
    uint32_t seed = 7;
    // A small congruential generator with a fixed seed, so the corners are the same on each run.
    // The state wraps modulo 2^32, and its upper 24 bits are scaled to a number from 0 up to but
    // not including 1.
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    // The spots span at most 65.5 x 40.5 x 15.5, a diagonal of about 78.5. That is below 100, so
    // no triangle is split and element numbers stay equal to triangle numbers.
    const double edge = 100, cell = 25; // no split; cells of a quarter edge
    std::vector<TTriRec> tris;
    auto corner = [&] {
        // Spots 0 to 5 form a 3 x 2 grid on the cell borders, and 6 to 11 the same grid shifted in
        // x, y and z. Spot 7, for example, has x = 25 * 1.618 = 40.45 and y = z = 15.45.
        const int spot = static_cast<int>(rnd() * 12);
        const double shift = spot < 6 ? 0 : 0.6180339887498949;
        const T3Vector base{cell * (spot % 3 + shift), cell * (spot / 3 % 2 + shift), cell * shift};
        // Moves a corner by up to 4e-7 on an axis, so two corners of one spot can be up to 1.39e-6
        // apart. Some pairs then lie within the sharing distance of 1e-6 and others do not, which
        // makes the result depend on the search order.
        const double j = 8e-7;
        return T3Vector{base.x + j * (rnd() - 0.5), base.y + j * (rnd() - 0.5), base.z + j * (rnd() - 0.5)};
    };
    for (int i = 0; i < 400; ++i) {
        // Braces evaluate their items from left to right, so the random numbers reach the corners
        // in a fixed order.
        TTriRec t{corner(), corner(), corner()};
        if (i % 7 == 0) t.P3 = t.P1;
        tris.push_back(t);
    }
    TVenueContours m(nullptr);
    for (size_t i = 0; i < tris.size(); ++i) m.Setup_Vertices(static_cast<int32_t>(i), tris[i]);
    m.Setup_Mesh(edge);
    // The expected table below is indexed by triangle, so it needs one element per triangle in the
    // same order.
    ASSERT_EQ(m.Get_WorkElements().Count(), static_cast<int32_t>(tris.size()));

    // The expected point number of each corner, found by plain exhaustive search; -1 marks a
    // corner that has no point yet.
    std::vector<std::array<int, 3>> want(tris.size(), {-1, -1, -1});
    std::vector<T3Vector> points;
    for (size_t e = 0; e < tris.size(); ++e)
        for (int j = 0; j < 3; ++j) {
            // An earlier point has already claimed this corner, so it must not open a new one.
            if (want[e][static_cast<size_t>(j)] >= 0) continue;
            const T3Vector p = tris[e][j];
            // Points are numbered in the order they are opened, which the mesh has to reproduce
            // for the pointer comparison at the end.
            const int q = static_cast<int>(points.size());
            points.push_back(p);
            want[e][static_cast<size_t>(j)] = q;
            for (size_t f = 0; f < tris.size(); ++f) {
                // An element does not share a point with itself: where P3 equals P1, the two
                // corners may end up with different points at the same place.
                if (f == e) continue;
                for (size_t c = 0; c < 3; ++c)
                    if (want[f][c] < 0 && Distance3Vector(tris[f][static_cast<int>(c)], p) < 1e-6) {
                        want[f][c] = q;
                        // One element gives at most one corner to a point. A second corner just as
                        // close stays free for a later point.
                        break;
                    }
            }
        }
    ASSERT_EQ(m.Get_Points().Count(), static_cast<int32_t>(points.size()));
    for (size_t e = 0; e < tris.size(); ++e)
        for (int j = 0; j < 3; ++j) {
            const TVenueContourPoint* got = m.Get_WorkElement(static_cast<int32_t>(e))->Get_Point(j);
            // Compares addresses, so a different point at nearly the same position fails as well
            // as a wrong number.
            ASSERT_EQ(got, m.Get_Point(want[e][static_cast<size_t>(j)])) << "element " << e << " corner " << j;
        }
}

TEST(VenueContours, HugeTriangleOverflowsAndThePlaneKeepsNoMesh)
{
    TVenueContours m(nullptr);
    m.Setup_Vertices(0, {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}});
    try {
        // The area is 500000 and a piece with edges up to 0.01 covers at most 4.4e-5, so over ten
        // thousand million elements would be needed.
        m.Setup_Mesh(0.01);
        ADD_FAILURE() << "no overflow";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Overflow in venue contour-plot auto-mesher.");
    }
    TKPVenueItemQuad q(T3Vector{0, 0, 0}, kpa_Seated, 0, "Q");
    // Unlike Setup_Mesh on the contours, the plane's call must not let the exception out; the
    // plane ends up with an empty mesh.
    q.Setup_ContourMesh(0.001);
    EXPECT_EQ(q.Get_VenueContours().Get_WorkElements().Count(), 0);
    // Here the edge is coarse, so it is the audience type and not an overflow that leaves the mesh
    // empty.
    TKPVenueItemQuad none(T3Vector{0, 0, 0}, kpa_NoAudience, 0, "Q");
    none.Setup_ContourMesh(5);
    EXPECT_EQ(none.Get_VenueContours().Get_WorkElements().Count(), 0);
}

TEST(VenueContours, LargePlanesMeshAtFineEdgesWithoutGapsOrLongEdges)
{
    // a 100 x 100 m floor at 0.5 m and a hall floor of 20 x 15 m at 0.1 m:
    // the bisection alone would need more than 30000 steps per triangle
    struct Case { const char* name; double w, d, edge; };
    const Case cases[] = {{"100 m floor at 0.5 m", 100, 100, 0.5}, {"hall floor at 0.1 m", 20, 15, 0.1},
                          {"small square as the bisection makes it", 1, 1, 1.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVenueContours m(nullptr);
        m.Setup_Vertices(0, {{0, 0, 0}, {c.w, 0, 0}, {c.w, c.d, 0}});
        m.Setup_Vertices(1, {{c.w, c.d, 0}, {0, c.d, 0}, {0, 0, 0}});
        ASSERT_NO_THROW(m.Setup_Mesh(c.edge));
        const int32_t n = m.Get_WorkElements().Count();
        ASSERT_GT(n, 0);
        // The estimate is for one triangle. The other half is the same triangle turned by 180
        // degrees, hence the factor 2.
        EXPECT_LE(n, EstimateContourMeshElements({{0, 0, 0}, {c.w, 0, 0}, {c.w, c.d, 0}}, c.edge) * 2);
        double area = 0, longest = 0;
        for (int32_t i = 0; i < n; ++i) {
            const TVenueContourElement* e = m.Get_WorkElement(i);
            // A gap would make this sum smaller than the rectangle and an overlap larger. For the
            // hall floor it has to be 300 within 3e-4.
            area += e->Get_Area();
            double len = 0;
            LongestEdgeTri(e->Get_Tri(), len);
            longest = std::max(longest, len);
            for (int j = 0; j < 3; ++j) ASSERT_NE(e->Get_Point(j), nullptr);
        }
        EXPECT_NEAR(area, c.w * c.d, 1e-6 * c.w * c.d) << "the pieces cover the plane once";
        EXPECT_LE(longest, c.edge + 1e-9);
    }
    // the small square is meshed as the bisection alone meshes it
    TVenueContours small(nullptr);
    MeshSquare(small, 1, 1.2);
    EXPECT_EQ(small.Get_WorkElements().Count(), 4);
    EXPECT_EQ(small.Get_Points().Count(), 5);
}

TEST(VenueContours, TheValueWhereTheLineOfSightMeetsTheMap)
{
    // a tilted square, z = 2 + 0.5 x, with the value 10 x
    TVenueContours m(nullptr);
    m.Setup_Vertices(0, {{0, 0, 2}, {1, 0, 2.5}, {1, 1, 2.5}});
    m.Setup_Vertices(1, {{1, 1, 2.5}, {0, 1, 2}, {0, 0, 2}});
    m.Setup_Mesh(0.3);
    for (int32_t i = 0; i < m.Get_Points().Count(); ++i) {
        // The value is linear in x, so interpolation inside an element is exact however the square
        // was divided, and the tolerance can be tight.
        m.Get_Point(i)->FieldValue = 10 * m.Get_Point(i)->P0.x;
        m.Get_Point(i)->IsValid = true;
    }
    m.Factury_Contours(Levels({0, 5, 10}));
    struct Case { const char* name; T3Vector origin, dir; int32_t result; T3Vector hit; };
    // The slanting ray reaches (0.4, 0.5, 2.2) after one direction length, and 2 + 0.5 * 0.4 = 2.2
    // puts it on the square. The directions are not all unit vectors, and a plane behind the
    // origin counts as a miss.
    const Case cases[] = {
        {"from above", {0.4, 0.3, 50}, {0, 0, -1}, 1, {0.4, 0.3, 2.2}},
        {"slanting from the side", {-1.6, 0.5, 4.2}, {2, 0, -2}, 1, {0.4, 0.5, 2.2}},
        {"from below", {0.8, 0.6, -5}, {0, 0, 3}, 1, {0.8, 0.6, 2.4}},
        {"beside the plane", {3, 3, 50}, {0, 0, -1}, 0, {}},
        {"turned away", {0.4, 0.3, 50}, {0, 0, 1}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double t = 0, v = 0;
        T3Vector hit;
        QString s;
        ASSERT_EQ(m.Get_ValueOnRay(c.origin, c.dir, t, hit, v, s), c.result);
        // After a miss there is no hit point or value to compare.
        if (c.result != 1) continue;
        ExpectNear(hit, c.hit, 1e-9);
        EXPECT_NEAR(v, 10 * c.hit.x, 1e-9);
        EXPECT_TRUE(s.isEmpty());
    }
    // The ray still meets the square at its corner, but a value missing there must be reported as
    // -1, distinct from the 0 of a miss.
    m.Get_Point(0)->IsValid = false;
    double t = 0, v = 0;
    T3Vector hit;
    QString s;
    EXPECT_EQ(m.Get_ValueOnRay({0, 0, 10}, {0, 0, -1}, t, hit, v, s), -1) << "an element without all its values";
}

TEST(VenueContours, LevelCountsAndRainbowColours)
{
    struct Case { const char* name; TMinMaxRec r; double step; int n; double stepOut; double top; };
    // The top level lies one step below the maximum: 10 - 6 = 4, with -2 as the second level. A
    // range of 150 at step 1 would need 150 levels, so the step grows to 150 / 100 = 1.5. A range
    // of 2 at step 6 is cut into two steps of 1.
    const Case cases[] = {
        {"two levels", {0, 10}, 6, 2, 6, 4},
        {"limited to 100", {0, 150}, 1, 100, 1.5, 148.5},
        {"at least two", {0, 2}, 6, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGraphRangeRec rec;
        Init_ContourRange_SPL(rec, c.r, cdsss_6);
        // Set after the initialising call, so that the case's own step is the one used for the
        // levels.
        rec.Step.Lin = c.step;
        TContourLevelsRec lv;
        Setup_ContourLevels(rec, lv);
        ASSERT_EQ(lv.N, c.n);
        EXPECT_NEAR(lv.Ls[static_cast<size_t>(c.n - 1)], c.top, 1e-9);
        EXPECT_NEAR(lv.Ls[static_cast<size_t>(c.n - 1)] - lv.Ls[static_cast<size_t>(c.n - 2)], c.stepOut, 1e-9);
        auto map = TContourColor::Create_Rainbow();
        map->Set_NumColors(c.n);
        // The map must have as many colours as there are levels before the two lists can agree one
        // to one.
        EXPECT_EQ(lv.Cs, map->Get_Colors());
        EXPECT_EQ(lv.BkColor, map->Get_Colors()[0]);
    }
}

TEST(VenueContours, ContourObjectsValueOnPosAndProcessingMark)
{
    TVenueContours m(nullptr);
    MeshSquare(m, 1, 2);
    const TContourLevelsRec lv = Levels({0, 5, 10});
    struct Case { const char* name; double value; int objects; uint32_t color; };
    // A flat element takes the colour of the highest level below its value: 20 gives 0x30 and 7
    // lies above 5, giving 0x20. A value equal to the lowest level does not exceed it and gets the
    // background 0x01.
    const Case cases[] = {{"above the top", 20, 1, 0x30}, {"at the bottom", 0, 1, 0x01}, {"flat inside", 7, 1, 0x20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t i = 0; i < m.Get_Points().Count(); ++i) {
            m.Get_Point(i)->FieldValue = c.value;
            m.Get_Point(i)->IsValid = true;
        }
        // Contour objects do not follow the point values by themselves, so they are built again
        // for each case. The count of 1 also shows that the previous objects were replaced.
        m.Factury_Contours(lv);
        const auto& objs = m.Get_WorkElement(0)->Get_ContourObjects();
        ASSERT_EQ(int(objs.size()), c.objects);
        ExpectNear(objs[0].C.Color, ColorTo3Vector(c.color));
    }
    // a slope 0 .. 10 across x: banded, and the value under a point interpolated
    for (int32_t i = 0; i < m.Get_Points().Count(); ++i) m.Get_Point(i)->FieldValue = 10 * m.Get_Point(i)->P0.x;
    m.Factury_Contours(lv);
    // The first element runs from x = 0 to 1, so its values cross the level 5 and it needs more
    // than one band.
    EXPECT_GT(m.Get_WorkElement(0)->Get_ContourObjects().size(), 1u);
    EXPECT_TRUE(m.HasValidValues());
    double v = 0;
    QString s;
    // The height of 3 above the mesh does not matter: the position is looked up from above, and x
    // = 0.25 gives 2.5.
    EXPECT_EQ(m.Get_ValueOnPos({0.25, 0.1, 3}, v, s), 1);
    EXPECT_NEAR(v, 2.5, 1e-9);
    EXPECT_EQ(m.Get_ValueOnPos({5, 5, 0}, v, s), 0);
    m.Get_Point(0)->IsValid = false;
    EXPECT_EQ(m.Get_ValueOnPos({0.9, 0.05, 0}, v, s), -1);
    // While the mark is set, the mesh counts as neither valid nor valued. Reset_Values below lifts
    // the mark but also drops the values.
    m.Set_IsProcessing(true);
    EXPECT_FALSE(m.IsValid());
    EXPECT_FALSE(m.HasValidValues());
    m.Reset_Values();
    EXPECT_TRUE(m.IsValid());
    EXPECT_FALSE(m.HasValidValues());
}

TEST(VenueContours, AMeshIsUsedAgainOnlyAsItsMeshingLeftIt)
{
    TVenueContours fresh(nullptr), used(nullptr);
    MeshSquare(fresh, 2, 0.5);
    MeshSquare(used, 2, 0.5);
    EXPECT_TRUE(used.IsMeshedAt(0.5));
    EXPECT_FALSE(used.IsMeshedAt(0.25));
    EXPECT_FALSE(used.IsMeshedAt(std::nextafter(0.5, 1.0))) << "bit for bit";

    // a map on it: values, contour triangles, speaker lists
    for (int32_t i = 0; i < used.Get_Points().Count(); ++i) {
        used.Get_Point(i)->FieldValue = 10 * used.Get_Point(i)->P0.x;
        // Leaves point 0 and every seventh after it invalid, so that clearing has to cope with a
        // mix of both states.
        used.Get_Point(i)->IsValid = i % 7 != 0;
    }
    used.Get_WorkElement(3)->Add_ImmersiveCountSpeaker(nullptr);
    used.Factury_Contours(Levels({2, 5, 8}));
    // Makes sure there really is something to clear, or the comparison with the fresh mesh would
    // prove nothing.
    ASSERT_TRUE(used.Get_Points().Count() > 0 && used.Get_WorkElement(3)->Get_ContourObjects().size() > 0);
    used.Set_IsProcessing(true);
    used.Clear_ForCalculation();
    EXPECT_TRUE(used.Get_IsProcessing()) << "the calculation's mark stays";
    // The mark survives clearing, so it is taken off by hand before comparing with a mesh that had
    // none.
    used.Set_IsProcessing(false);
    ExpectSameMeshImage(MeshTestImage(used), MeshTestImage(fresh));
    EXPECT_TRUE(used.IsMeshedAt(0.5));

    // what builds or reads a mesh otherwise makes it one to build again
    struct Case
    {
        const char* name;
        std::function<void(TVenueContours&)> change;
    };
    const Case cases[] = {
        {"a triangle added", [](TVenueContours& m) { m.Setup_Vertices(2, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}); }},
        {"emptied", [](TVenueContours& m) { m.Reset_Total(); }},
        {"read from a stream",
         [](TVenueContours& m) {
             auto S = TWStreamer::Create_Memory();
             m.StreamWriter(*S, true);
             // Goes back to the start of the stream, so that the reader meets what was just
             // written.
             S->Reset();
             m.StreamReader(*S);
             m.AfterLoadProject();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVenueContours m(nullptr);
        MeshSquare(m, 2, 0.5);
        c.change(m);
        // Matching edge length is not enough: a mesh read back keeps its edge length, yet must not
        // pass as freshly meshed.
        EXPECT_FALSE(m.IsMeshedAt(0.5));
    }
    // no edge length: the default one
    TVenueContours byDefault(nullptr);
    MeshSquare(byDefault, 2, 0);
    // Zero at meshing and a negative number in the query both stand for the default length, so
    // they have to match.
    EXPECT_TRUE(byDefault.IsMeshedAt(-1));
    EXPECT_TRUE(byDefault.IsMeshedAt(DefaultContourEdgeLength()));
}

TEST(VenueContours, StatisticsAndStreamRoundTrip)
{
    TVenueContours m(nullptr);
    MeshSquare(m, 2, 1);
    for (int32_t i = 0; i < m.Get_Points().Count(); ++i) {
        m.Get_Point(i)->FieldValue = 80;
        m.Get_Point(i)->IsValid = true;
    }
    m.Factury_Contours(Levels({70, 90}));
    // All points hold 80, so the elements fall into the middle bin, weighted by area: the square
    // of side 2 adds up to 4.
    THistogramArr bins{{75, 0}, {80, 0}, {85, 0}};
    double norm = 0, meanSum = 0;
    TMinMaxRec range;
    int32_t n = 0;
    m.Precalc_Statistics(5, bins, norm, meanSum, range, n);
    EXPECT_EQ(n, m.Get_WorkElements().Count());
    EXPECT_NEAR(norm, 4, 1e-9) << "the area of the valued elements";
    EXPECT_NEAR(bins[1].Value, 4, 1e-9);
    EXPECT_EQ(bins[0].Value, 0);

    for (bool maps : {true, false}) {
        SCOPED_TRACE(maps ? "with maps" : "without maps");
        auto S = TWStreamer::Create_Memory();
        m.StreamWriter(*S, maps);
        S->Reset();
        TVenueContours back(nullptr);
        back.StreamReader(*S);
        back.AfterLoadProject();
        // The reader must consume exactly what was written, with or without maps, or whatever
        // follows in a stream would be read out of step.
        EXPECT_TRUE(S->Eof());
        EXPECT_EQ(back.Get_EdgeLength(), 1);
        EXPECT_EQ(back.Get_WorkElements().Count(), maps ? m.Get_WorkElements().Count() : 0);
        if (maps) {
            EXPECT_TRUE(back.HasValidValues());
            // Points of two meshes are different objects, so the link is compared by ID.
            EXPECT_EQ(back.Get_WorkElement(3)->Get_Point(2)->ID, m.Get_WorkElement(3)->Get_Point(2)->ID);
            // The link to the original triangle must lead into the mesh that was read, not back to
            // the one that was written.
            EXPECT_EQ(back.Get_WorkElement(0)->Get_OrgElement(), back.Get_OrgElements().Get(0));
        }
    }
}

TEST(VenueDrawElement, VertexPickNamesLabelsAndDragging)
{
    ResetPickNameCounter();
    TKPVenueItemPoly p(T3VectorVector{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, kpa_Seated, 0, "P", false);
    TKPDrawGL_VenueItem& e = *p.Get_VenueDrawElement();
    ASSERT_EQ(e.Get_NumDrawVertices(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(IsPickNameInRange(e.Get_DrawVertex(i)->FPickname, PickNameBase_Vertex));
    EXPECT_TRUE(IsPickNameInRange(e.Get_Pickname(), PickNameBase_Venue));

    // picking the third vertex clears the selection of those before it only
    e.Get_DrawVertex(3)->FIsSelected = true;
    ASSERT_TRUE(e.Set_SelectedOnPickname(e.Get_DrawVertex(2)->FPickname, true));
    EXPECT_FALSE(e.Get_DrawVertex(0)->FIsSelected);
    EXPECT_TRUE(e.Get_DrawVertex(2)->FIsSelected);
    EXPECT_TRUE(e.Get_DrawVertex(3)->FIsSelected);
    // Leaves the third vertex as the selected one, for the labels and for the dragging further
    // down.
    e.Get_DrawVertex(3)->FIsSelected = false;
    p.Set_IsSelected(true);

    TGLDrawList list;
    e.GLDraw_Vertices(list, 1, false);
    ASSERT_EQ(list.Get_Texts().size(), 4);
    // The selected vertex shows its coordinates and the others just their number, which counts
    // from 1.
    EXPECT_EQ(list.Get_Texts()[2], " P3  x=4 m, y=4 m, z=0 m");
    EXPECT_EQ(list.Get_Texts()[0], " P1");

    // dragging: a click 3 pixels right of the vertex, then the mouse moved by (10, 0)
    const QPoint centre(100, 100);
    const T2Vector shift{0, 0}, norm{10, 10};
    // Ten pixels per metre around the centre: x = 100 + 4 * 10 = 140, and y = 100 - 4 * 10 = 60
    // because screen y runs downwards.
    e.Set_PixelPos(kpk_xy, centre, shift, norm);
    const T2Vector pix = e.Get_DrawVertex(2)->FPixPos;
    EXPECT_EQ(pix.x, 140);
    EXPECT_EQ(pix.y, 60);
    // Keeps the 3 pixels between click and vertex, so that the vertex does not jump to the mouse
    // when dragging starts.
    ASSERT_TRUE(e.Set_SelectedVertexClickOffset({pix.x + 3, pix.y}));
    // The mouse is at 153; less the offset of 3 that is 150, and (150 - 100) / 10 = 5. The new
    // position is only computed here and reaches the plane through Set_AlteredVertex.
    const T3Vector moved = e.Calc_RealPos_Vertex(2, {pix.x + 13, pix.y}, centre, shift, norm);
    EXPECT_NEAR(moved.x, 5, 1e-12);
    EXPECT_NEAR(moved.y, 4, 1e-12);
    p.Set_AlteredVertex(2, moved);
    EXPECT_NEAR(p.Get_OrgVertices().Get_Vertex(2).x, 5, 1e-12);

    // a plane that is not enabled draws nothing
    p.Set_AudienceType(kpa_Disabled);
    // The labels drawn earlier are still in the list and would hide whether the calls below add
    // anything.
    list.Clear();
    e.GlDraw(list, 1, TKPShowSet{kps_Contours}, dvt_3D, false, false);
    e.GLDraw_Vertices(list, 1, true);
    EXPECT_TRUE(list.IsEmpty());
}
