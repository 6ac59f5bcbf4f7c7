// Venue files written by other programs (the STL, DXF and Collada models of
// Debian's assimp test models): each opens with the triangles, area and box
// that an independent reader (assimp) finds, recorded in one table; opened
// with recombination it keeps every triangle, its area and its box, and
// every merged plane's outline encloses exactly its triangles. Where assimp's
// command-line tool is installed the table is held against it, in the
// program's axes (Z up) and units.
#include "VenueFileTestMessages.h"
#include "KP_Common.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "KP_Venue_Filer.h"
#include "Platform/KeyState.h"
#include "Platform/MsgBox.h"
#include "W_Math2.h"

#include "GlobalGuard.h"
#include "TestChecks.h"
#include "VenueMeshTestUtils.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

enum TForeignAxes { fa_AsWritten, fa_YUp };

struct TForeignModel
{
    const char* File;
    int Triangles;
    double Area;  ///< m²
    T3Vector Lo;  ///< of the box, with the lowest point at height 0
    T3Vector Hi;
    TForeignAxes AssimpAxes; ///< how assimp hands the model out
    double AssimpUnit;       ///< metres per unit of assimp's figures (it ignores a DXF drawing unit)
    bool AssimpReads;        ///< assimp 5.2 refuses two of the files and reads one otherwise
    const char* Skipped = nullptr; ///< what the user is told was skipped
};

// Triangle counts, areas and boxes as assimp 5.2 ("assimp export <file>
// <out>.stl -ptv -tri") finds them, in the program's axes (the two files it
// cannot read measured by other means). The counts are the
// program's: assimp's lie between its faces of 1e-6 m² or more and all its
// faces (the Collada reader drops faces below 1e-6 document units², by
// rule). cameras.dae and lights.dae hold no faces.
const TForeignModel ForeignModelTable[] = {
    // clang-format off
    {"Collada/COLLADA.dae", 6722, 63.92308, {-4, -2, 0}, {4, 2, 1.08098}, fa_YUp, 1, true},
    {"Collada/COLLADA_triangulate.dae", 6722, 63.92308, {-4, -2, 0}, {4, 2, 1.08098}, fa_YUp, 1, true},
    {"Collada/Cinema4D.dae", 1296, 465245.4, {-100, -310.63, 0}, {314.019, 100, 200}, fa_YUp, 1, true},
    {"Collada/ConcavePolygon.dae", 64, 0.2454967, {-1.146, -3.0905, 0}, {-1.146, -1.6055, 1.485}, fa_YUp, 1, true},
    {"Collada/anims_with_full_rotations_between_keys.DAE", 768, 384, {-0.3156051, -0.5, 0}, {0.685947, 119.6846, 1}, fa_YUp, 1, true},
    {"Collada/box_nested_animation.dae", 12, 24, {0, -2, 0}, {2, 0, 2}, fa_YUp, 1, true},
    {"Collada/cube_UTF16LE.dae", 12, 6, {-0.5, -0.5, 0}, {0.5, 0.5, 1}, fa_YUp, 1, false},
    {"Collada/cube_UTF8BOM.dae", 12, 6, {-0.5, -0.5, 0}, {0.5, 0.5, 1}, fa_YUp, 1, true},
    {"Collada/cube_emptyTags.dae", 12, 60000, {-50, -50, 0}, {50, 50, 100}, fa_YUp, 1, true},
    {"Collada/cube_triangulate.dae", 12, 6, {-0.5, -0.5, 0}, {0.5, 0.5, 1}, fa_YUp, 1, true},
    {"Collada/cube_tristrips.dae", 12, 60000, {-50, -50, 0}, {50, 50, 100}, fa_YUp, 1, true},
    {"Collada/cube_with_2UVs.DAE", 12, 0.01548384, {-0.0254, -0.0254, 0}, {0.0254, 0.0254, 0.0508}, fa_YUp, 1, true},
    {"Collada/cube_xmlspecialchars.dae", 12, 6, {-0.5, -0.5, 0}, {0.5, 0.5, 1}, fa_YUp, 1, true},
    {"Collada/duck.dae", 4212, 7.025385, {-0.692985, -0.539252, 0}, {0.961799, 0.613282, 1.540406}, fa_YUp, 1, true},
    {"Collada/duck_triangulate.dae", 4212, 7.023517, {-0.692985, -0.539252, 0}, {0.961799, 0.613282, 1.540406}, fa_YUp, 1, true},
    {"Collada/earthCylindrical.DAE", 1920, 1.650261, {-0.4227547, -0.4957137, 0}, {0.3318353, 0.3574004, 0.6938635}, fa_YUp, 1, true},
    {"Collada/kwxport_test_vcolors.dae", 12, 5.999986, {-0.499999, -0.499999, 0}, {0.499999, 0.499999, 1.000001}, fa_YUp, 1, true},
    {"Collada/library_animation_clips.dae", 52, 81.86169, {-1, -1.000001, 0}, {1, 2.928973, 8}, fa_YUp, 1, false},
    {"Collada/regr01.dae", 172, 0.000499954, {-0.00510004, -0.00419984, 0}, {0.00780003, 0, 0.01620019}, fa_YUp, 1, true},
    {"Collada/sphere.dae", 760, 0.001242501, {-0.01, -0.01, 0}, {0.01, 0.01, 0.02}, fa_YUp, 1, true},
    {"Collada/sphere_triangulate.dae", 760, 0.001242501, {-0.01, -0.01, 0}, {0.01, 0.01, 0.02}, fa_YUp, 1, true},
    {"Collada/teapot_instancenodes.DAE", 1984, 31.51969, {-4.823608, -1.040253, 0}, {1.798858, 1.236898, 1.741637}, fa_YUp, 1, true},
    {"Collada/teapots.DAE", 2976, 2.153469, {-0.4552269, -0.7056663, 0}, {0.5512739, 0.5796348, 0.4932196}, fa_YUp, 1, true},
    {"DXF/PinkEggFromLW.dxf", 576, 63.52241, {-2.15, -2.1, 0}, {2.15, 2.1, 5.1}, fa_YUp, 1, true},
    // drawn in inches; assimp drops the 158 faces that hide an edge (a negative index)
    {"DXF/issue_2229.dxf", 1520, 1058.901, {-15.24, -10.668, 0}, {15.24, 0, 2.9464}, fa_YUp, 0.0254, false},
    {"DXF/lineTest.dxf", 3, 1.5, {-0.5, -0.5, 0}, {0.5, 0.5, 1}, fa_YUp, 1, true, "1 LINE entities that are no closed outline or surface"},
    {"DXF/wuson.dxf", 3732, 9.025804, {-0.459976, -0.000566, 0}, {0.459976, 1.515251, 3.244484}, fa_YUp, 1, true},
    {"STL/3DSMaxExport.STL", 2000, 1734.416, {-27.37004, -2.428122, 0}, {29.6645, 45.91314, 52.64399}, fa_AsWritten, 1, true},
    {"STL/Spider_ascii.stl", 1368, 56.94758, {-3.114895, -4, 0}, {3.114895, 4, 3.298658}, fa_AsWritten, 1, true},
    {"STL/Spider_binary.stl", 1368, 56.94758, {-3.114895, -4, 0}, {3.114895, 4, 3.298657}, fa_AsWritten, 1, true},
    {"STL/Wuson.stl", 3732, 9.025804, {-0.459976, -0.000566, 0}, {0.459976, 1.515251, 3.244484}, fa_AsWritten, 1, true},
    {"STL/sphereWithHole.stl", 285, 27.41872, {0, 0, 0}, {3, 3, 3}, fa_AsWritten, 1, true},
    {"STL/triangle.stl", 1, 2, {-1, -1, 0}, {1, 1, 0}, fa_AsWritten, 1, true},
    {"STL/triangle_with_empty_solid.stl", 1, 2, {-1, -1, 0}, {1, 1, 0}, fa_AsWritten, 1, true},
    {"STL/triangle_with_two_solids.stl", 2, 2.5, {-1, -1, 0}, {3, 3, 0}, fa_AsWritten, 1, true},
    // clang-format on
};

/// Count, area and box of a set of triangles.
struct TFigures
{
    int Triangles = 0;
    double Area = 0;
    T3Vector Lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::infinity()};
    T3Vector Hi{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity()};

    void Add(const TTriRec& t)
    {
        ++Triangles;
        Area += AreaTri(t);
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) {
                Lo.P[a] = std::min(Lo.P[a], t[k].P[a]);
                Hi.P[a] = std::max(Hi.P[a], t[k].P[a]);
            }
    }
    double Size() const { return Length3Vector(Sub3Vector(Hi, Lo)); }
};

TFigures VenueFigures(const TKPVenue& v)
{
    TFigures f;
    for (int32_t i = 0; i < v.Get_VenueItems().Count(); ++i) {
        const TKPVenueItemBase& p = *v.Get_VenueItems().Get(i);
        for (int32_t t = 0; t < p.Get_NumTris(); ++t) f.Add(p.Get_Tri(t));
    }
    return f;
}

void ExpectBox(const T3Vector& aLo, const T3Vector& aHi, const TFigures& f, double aTol)
{
    ExpectNear(f.Lo, aLo, aTol);
    ExpectNear(f.Hi, aHi, aTol);
}

/// The area a plane's outline encloses (the length of its vector area).
double OutlineArea(const TKPVenueItemBase& p)
{
    T3VectorVector v;
    p.Get_Vertices(v);
    T3Vector a;
    for (size_t k = 0; k < v.size(); ++k) a = Add3Vector(a, Cross3Vector(v[k], v[(k + 1) % v.size()]));
    return 0.5 * Length3Vector(a);
}

class ForeignModels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessMsgBox::Clear();
        ResetKeyState();
    }
    void TearDown() override { HeadlessMsgBox::Clear(); }
    TGlobalGuard<TKPUnitTypes> FUnits{UnitType, kpu_Meter};
};

} // namespace

TEST_F(ForeignModels, OpenWithTheFiguresOfAnIndependentReader)
{
    for (const TForeignModel& m : ForeignModelTable) {
        SCOPED_TRACE(m.File);
        HeadlessMsgBox::Clear();
        HeadlessMsgBox::SetStandingAnswer(mrYes);
        TKPVenue venue;
        bool recombinable = false;
        ASSERT_TRUE(OpenVenueFileByExt(RealModel(m.File), recombinable, venue, HeadlessVenueMessages()));
        const std::vector<TMessageBoxRequest> boxes = HeadlessMsgBox::Log();
        if (m.Skipped) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].Text.contains(QString::fromUtf8(m.Skipped))) << boxes[0].Text.toStdString();
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front().Text.toStdString();
        }
        const TFigures f = VenueFigures(venue);
        EXPECT_EQ(f.Triangles, m.Triangles);
        EXPECT_NEAR(f.Area, m.Area, 1e-4 * m.Area);
        ExpectBox(m.Lo, m.Hi, f, 1e-4 * f.Size());

        // recombined: the same triangles, area and box; every merged outline
        // encloses its triangles
        TKPVenue merged;
        ASSERT_TRUE(merged.Import_OpenFile(true, false, RealModel(m.File), HeadlessVenueMessages()));
        const TFigures g = VenueFigures(merged);
        EXPECT_EQ(g.Triangles, f.Triangles);
        EXPECT_NEAR(g.Area, f.Area, 1e-9 * f.Area);
        ExpectBox(f.Lo, f.Hi, g, 1e-9 * f.Size());
        for (int32_t i = 0; i < merged.Get_VenueItems().Count(); ++i) {
            const TKPVenueItemBase& p = *merged.Get_VenueItems().Get(i);
            if (p.NumOrgVertices() <= 3) continue;
            double tris = 0;
            for (int32_t t = 0; t < p.Get_NumTris(); ++t) tris += AreaTri(p.Get_Tri(t));
            EXPECT_NEAR(OutlineArea(p), tris, 1e-6 * tris) << "plane " << i;
        }
    }
}

namespace {

/// The faces of assimp's ASCII STL in the program's axes and metres: all of
/// them, and how many have 1e-6 m² or more.
bool AssimpFigures(const QString& aStl, const TForeignModel& m, TFigures& aAll, int& aBig)
{
    QFile f(aStl);
    if (!f.open(QIODevice::ReadOnly)) return false;
    aBig = 0;
    T3VectorVector corners;
    while (!f.atEnd()) {
        const QList<QByteArray> w = f.readLine().simplified().split(' ');
        if (w.isEmpty()) continue;
        if (w[0] == "facet") corners.clear();
        if (w[0] == "vertex" && w.size() >= 4) {
            T3Vector p{w[1].toDouble() * m.AssimpUnit, w[2].toDouble() * m.AssimpUnit, w[3].toDouble() * m.AssimpUnit};
            if (m.AssimpAxes == fa_YUp) p = {p.x, -p.z, p.y};
            corners.push_back(p);
        }
        if (w[0] == "endfacet" && corners.size() == 3) {
            const TTriRec t{corners[0], corners[1], corners[2]};
            aAll.Add(t);
            if (AreaTri(t) >= 1e-6) ++aBig;
        }
    }
    return true;
}

} // namespace

TEST_F(ForeignModels, TheTableIsWhatAssimpReads)
{
    const QString assimp = QStandardPaths::findExecutable(QStringLiteral("assimp"));
    if (assimp.isEmpty()) {
        // the set-up installs it for the tests: in CI its absence is a fault
        if (qEnvironmentVariableIsSet("CI")) FAIL() << "assimp (assimp-utils) is not installed";
        GTEST_SKIP() << "assimp is not installed";
    }
    QTemporaryDir dir;
    for (const TForeignModel& m : ForeignModelTable) {
        if (!m.AssimpReads) continue;
        SCOPED_TRACE(m.File);
        const QString out = dir.filePath(QStringLiteral("out.stl"));
        QFile::remove(out);
        QProcess p;
        p.start(assimp, {QStringLiteral("export"), RealModel(m.File), out, QStringLiteral("-ptv"), QStringLiteral("-tri")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        TFigures all;
        int big = 0;
        ASSERT_TRUE(AssimpFigures(out, m, all, big));
        EXPECT_LE(big, m.Triangles);
        EXPECT_GE(all.Triangles, m.Triangles);
        EXPECT_NEAR(all.Area, m.Area, 1e-4 * m.Area);
        const T3Vector lift{0, 0, -all.Lo.z};
        TFigures lifted = all;
        lifted.Lo = Add3Vector(all.Lo, lift);
        lifted.Hi = Add3Vector(all.Hi, lift);
        ExpectBox(m.Lo, m.Hi, lifted, 1e-4 * all.Size());
    }
}
