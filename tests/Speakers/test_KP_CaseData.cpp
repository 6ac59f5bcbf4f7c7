// Cabinet edges and faces: the EASE readers, the placement by the case
// scaling, the face helpers of the drawn speaker, what they draw and the DXF
// output.
#include "KP_CaseData.h"
#include "KP_DrawGL_Utils.h"
#include "W_OpenGL.h"

#include "DataScaleTestUtils.h"
#include "GlobalGuard.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The split keeps empty parts, so a text ending in a newline hands the reader one empty last line,
// just as the box texts do below.
QStringList Lines(const char* text) { return QString::fromUtf8(text).split(QLatin1Char('\n')); }

// The tolerance is absolute and applies to each component on its own. A failure is reported at the
// lines in here, so the printed values have to tell which call it came from.
void ExpectVec(const T3Vector& v, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

/// A box of 0.4 x 0.6 x 1.0 (depth, width, height) below the origin in x,
/// from z = -0.5 to 0.5: as faces (six quadrilaterals) and as edges (twelve).
const char* const BoxFaces = "; EASE cabinet faces\n"
                             "FileType,Faces\nFormat,3\nLengthUnit,m\n"
                             "Material,Black\n0,-0.3,-0.5\n0,0.3,-0.5\n0,0.3,0.5\n0,-0.3,0.5\nEnd\n"
                             "Material,Gray\n-0.4,-0.3,-0.5\n-0.4,0.3,-0.5\n-0.4,0.3,0.5\n-0.4,-0.3,0.5\nEnd\n"
                             "Material\n0,-0.3,-0.5\n-0.4,-0.3,-0.5\n-0.4,-0.3,0.5\n0,-0.3,0.5\nEnd\n"
                             "Material,Red\n0,0.3,-0.5\n-0.4,0.3,-0.5\n-0.4,0.3,0.5\n0,0.3,0.5\nEnd\n"
                             "Material,white\n0,-0.3,0.5\n0,0.3,0.5\n-0.4,0.3,0.5\n-0.4,-0.3,0.5\nEnd\n"
                             "Material,gray\n0,-0.3,-0.5\n0,0.3,-0.5\n-0.4,0.3,-0.5\n-0.4,-0.3,-0.5\nEnd\n";

// Builds the outline from the corner coordinates used in BoxFaces, so both readers can be checked
// against the same box. Each pair of consecutive vertex lines is one edge.
QString BoxEdges()
{
    const double xs[2] = {0, -0.4}, ys[2] = {-0.3, 0.3}, zs[2] = {-0.5, 0.5};
    QString s = QStringLiteral("; EASE cabinet edges\nFileType,Edges\nFormat,3\nLengthUnit,m\n");
    auto v = [&](int i, int j, int k) { return QStringLiteral("%1,%2,%3\n").arg(xs[i]).arg(ys[j]).arg(zs[k]); };
    // Each pass writes one edge along x, one along y and one along z, with a and b choosing the
    // two fixed coordinates. Four passes give 4 * 3 = 12 edges, or 24 vertex lines. For a = b = 0
    // the x edge runs from (0, -0.3, -0.5) to (-0.4, -0.3, -0.5).
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            s += v(0, a, b) + v(1, a, b);
            s += v(a, 0, b) + v(a, 1, b);
            s += v(a, b, 0) + v(a, b, 1);
        }
    return s;
}

} // namespace

// Coordinates are kept in metres whatever unit the file names: 1 ft is stored as 0.3048. The first
// vertex line also has blanks after its commas, which the reader must accept.
TEST(KP_CaseData, FacesFileInFeet)
{
    TKPCaseFaceData d(QStringLiteral("f.xfc"), 0);
    d.ReadFile_Ease_xfc(Lines("; EASE\nFileType,Faces\nFormat,3\nLengthUnit,ft\n"
                              "Material,Gray\n1, 0, 0\n0,1,0\n0,0,1\nEnd\n"));
    ASSERT_EQ(d.Get_NumFaces(), 1);
    ExpectVec(d.Get_Face(0)->Get_Vertex(0), 0.3048, 0, 0);
    ExpectVec(d.Get_Face(0)->FFillColor, 0.5, 0.5, 0.5);

    // with the program in feet a copy gives back the file's numbers
    TObjListOf<TKPCaseFace> copies;
    {
        // The guard lives only to the end of this block, so the check on the copy runs after it is
        // gone. The numbers must therefore be converted while the copy is made: 0.3048 m becomes 1
        // ft.
        const TGlobalGuard feet(UnitType, kpu_Feet);
        d.Get_FaceCopy(0, 0, false, false, copies);
    }
    ASSERT_EQ(copies.Count(), 1);
    ExpectVec(copies.Get<TKPCaseFace>(0)->Get_Vertex(0), 1, 0, 0);
}

TEST(KP_CaseData, FacesReaderRules)
{
    TKPCaseFaceData d(QStringLiteral("f.xfc"), -1);
    d.ReadFile_Ease_xfc(Lines(BoxFaces));
    ASSERT_EQ(d.Get_NumFaces(), 6);
    ExpectVec(d.Get_Face(0)->FFillColor, 0, 0, 0);
    EXPECT_EQ(d.Get_Face(2)->FColorStr, QStringLiteral("Gray")); // a bare Material line repeats the last one
    ExpectVec(d.Get_Face(2)->FFillColor, 0.5, 0.5, 0.5);
    ExpectVec(d.Get_Face(3)->FFillColor, 0.75, 0.75, 0.75); // any other name
    ExpectVec(d.Get_Face(4)->FFillColor, 1, 1, 1);          // names ignore case
    ExpectVec(d.Get_Face(5)->FFillColor, 0.5, 0.5, 0.5);
    EXPECT_EQ(d.FCulling, -1);

    // a face still open at the next Material line or at the end is dropped
    TKPCaseFaceData e(QStringLiteral("e.xfc"), 0);
    e.ReadFile_Ease_xfc(Lines("FileType,Faces\nFormat,3\nLengthUnit,m\nMaterial,A\n0,0,0\n1,0,0\n"
                              "Material,B\n0,0,0\n1,0,0\n0,1,0\nEnd\n5,5,5\nMaterial,C\n0,0,0\n"));
    ASSERT_EQ(e.Get_NumFaces(), 1);
    EXPECT_EQ(e.Get_Face(0)->FColorStr, QStringLiteral("B"));

    TKPCaseFaceData two(QStringLiteral("two.xfc"), 0);
    // The message is compared as well as the type, hence try and catch in place of EXPECT_THROW.
    // FAIL returns from the test, so a missing error ends it here. The file name quoted in the
    // message is the one given to the constructor; no such file has to exist, since the lines are
    // passed in directly.
    try {
        // Unlike face A above, this two-vertex face is closed by End, and that is what turns it
        // into an error.
        two.ReadFile_Ease_xfc(Lines("FileType,Faces\nFormat,3\nLengthUnit,m\nMaterial,A\n0,0,0\n1,0,0\nEnd\n"));
        FAIL() << "no error";
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Faces should have more than two vertices in \"two.xfc\"."));
    }
    TKPCaseFaceData nofmt(QStringLiteral("n.xfc"), 0);
    try {
        // Only the Format line is missing. The face itself is well formed, so the error can come
        // from nothing but the header test.
        nofmt.ReadFile_Ease_xfc(Lines("FileType,Faces\nLengthUnit,m\nMaterial,A\n0,0,0\n1,0,0\n0,1,0\nEnd\n"));
        FAIL() << "no error";
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Missing \"Filetype\" and \"Format\" in xfc case file in \"n.xfc\"."));
    }
    EXPECT_EQ(nofmt.Get_NumFaces(), 0); // header lines are only tested, never read as data
    TKPCaseFaceData bad(QStringLiteral("b.xfc"), 0);
    // A coordinate that is no number ends the reading with the conversion error itself, not with
    // one of the messages that name the file.
    EXPECT_THROW(bad.ReadFile_Ease_xfc(Lines("FileType,Faces\nFormat,3\nLengthUnit,m\nMaterial,A\n0,0,zero\n")),
                 EConvertError);
}

TEST(KP_CaseData, EdgesReaderRules)
{
    TKPCaseEdgeData d(QStringLiteral("e.xed"));
    // Twelve edges with two vertices each give 24. The empty string left after the last newline
    // must not count as a vertex.
    d.ReadFile_Ease_xed(BoxEdges().split(QLatin1Char('\n')));
    EXPECT_EQ(d.Get_NumVertices(), 24);
    try {
        TKPCaseEdgeData e(QStringLiteral("e.xed"));
        e.ReadFile_Ease_xed(Lines("FileType,Edges\nLengthUnit,m\n0,0,0\n1,0,0\n"));
        FAIL() << "no error";
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Missing \"Filetype\" and \"Format\" in xed case file in \"e.xed\"."));
    }
    try {
        TKPCaseEdgeData e(QStringLiteral("o.xed"));
        // Vertices are taken in pairs, so the third one has no partner and the whole file is
        // refused.
        e.ReadFile_Ease_xed(Lines("FileType,Edges\nFormat,3\nLengthUnit,m\n0,0,0\n1,0,0\n2,0,0\n"));
        FAIL() << "no error";
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Number of vertices should be an even number in \"o.xed\"."));
    }
    TKPCaseEdgeData noUnit(QStringLiteral("u.xed"));
    noUnit.ReadFile_Ease_xed(Lines("FileType,Edges\nFormat,3\n0,0,0\n1,0,0\n")); // no error, no outline
    EXPECT_EQ(noUnit.Get_NumVertices(), 0);
}

// Add_Case works on real files here: it checks the text, reads it and places the result by the
// scaling. The earlier tests called the reader directly and so saw the file's coordinates without
// any placement.
TEST(KP_CaseData, FilesAreRecognisedAndPlaced)
{
    QTemporaryDir dir;
    TKPCaseFaceDataList faces;
    TKPDataScaleRec s = IdentityDataScale();
    s.Offset = {0.1, 0.2, 0.05};
    // The box spans x -0.4 to 0, y -0.3 to 0.3 and z -0.5 to 0.5. The offset moves x to -0.3 to
    // 0.1 and y to -0.1 to 0.5. In z the box is first lifted by 0.5 to stand on zero and then by
    // the offset, ending at 0.05 to 1.05.
    TKPCaseFaceData* f = faces.Add_Case(WriteText(dir, "box.xfc", BoxFaces), s, 1);
    EXPECT_EQ(f->FDataFilename, QStringLiteral("box.xfc"));
    ASSERT_EQ(f->Get_NumFaces(), 6);
    // reaching below z = 0: raised until the lowest point lies at Offset.z
    TMinMaxRec x, y, z;
    f->Calc_Bounds(x, y, z);
    EXPECT_NEAR(z.min, 0, 1e-12); // the bounds include the origin
    EXPECT_NEAR(z.max, 1.05, 1e-12);
    EXPECT_NEAR(x.max, 0.1, 1e-12);
    // The height is measured from the origin and not from the lowest vertex: 1.05, although the
    // box itself is 1.0 high. Width and depth show no such difference, because their spans already
    // contain zero.
    EXPECT_NEAR(f->FCabinetDim.H, 1.05, 1e-12);
    EXPECT_NEAR(f->FCabinetDim.W, 0.6, 1e-12); // -0.1 .. 0.5: the y span
    EXPECT_NEAR(f->FCabinetDim.D, 0.4, 1e-12); // -0.3 .. 0.1
    EXPECT_NEAR(f->FOffsetX, 0.1, 1e-12);
    ExpectVec(f->Get_Face(0)->Get_Vertex(0), 0.1, -0.1, 0.05);

    // lying above z = 0 it is not lowered
    s = IdentityDataScale();
    s.Offset.z = 2;
    TKPCaseFaceData* g = faces.Add_Case(
        WriteText(dir, "up.xfc", "; EASE\nFileType,Faces\nFormat,3\nLengthUnit,m\nMaterial\n0,0,1\n1,0,1\n0,1,2\nEnd\n"),
        s, 0);
    // The lowest file point, z = 1, keeps its height and gains the offset: 1 + 2 = 3. Setting the
    // cabinet down on zero first would give 2.
    ExpectVec(g->Get_Face(0)->Get_Vertex(0), 0, 0, 3);

    // a file without "EASE" in its first lines is not read
    TKPCaseFaceData* n = faces.Add_Case(WriteText(dir, "n.xfc", QString::fromUtf8(BoxFaces).mid(21)), s, 0);
    EXPECT_EQ(n->Get_NumFaces(), 0);
    EXPECT_EQ(faces.Count(), 3);
    EXPECT_THROW(faces.Add_Case(dir.filePath("missing.xfc"), s, 0), Exception);
}

// The outline and the faces are read from separate files and placed by separate lists. If the two
// placements ever differed, the drawn edges would no longer lie on the cabinet's faces.
TEST(KP_CaseData, EdgesAndFacesOfACabinetShareOneTransform)
{
    QTemporaryDir dir;
    TKPDataScaleRec s = IdentityDataScale();
    s.Rot = {90, 0, 30};
    s.RotOrder = oar_zyx; // about x first, then about z
    s.ScaleFactor = 2;
    s.Offset = {0.5, -0.25, 0.1};
    TKPCaseEdgeDataList edges;
    TKPCaseFaceDataList faces;
    TKPCaseEdgeData* e = edges.Add_Case(WriteText(dir, "box.xed", BoxEdges()), s);
    TKPCaseFaceData* f = faces.Add_Case(WriteText(dir, "box.xfc", BoxFaces), s, 0);
    ASSERT_EQ(e->Get_NumVertices(), 24);
    // The extents are gathered by hand from the vertices. Calc_Bounds would also take in the
    // origin and report a lowest z of 0, hiding the 0.1 checked below. The start values are chosen
    // so that the first vertex replaces both ends.
    TMinMaxRec ex{1e9, -1e9}, ey = ex, ez = ex;
    for (int i = 0; i < e->Get_NumVertices(); ++i) {
        const T3Vector v = e->Get_Vertex(i);
        ex = {std::min(ex.min, v.x), std::max(ex.max, v.x)};
        ey = {std::min(ey.min, v.y), std::max(ey.max, v.y)};
        ez = {std::min(ez.min, v.z), std::max(ez.max, v.z)};
    }
    TMinMaxRec fx{1e9, -1e9}, fy = fx, fz = fx;
    for (int i = 0; i < f->Get_NumFaces(); ++i)
        for (int k = 0; k < f->Get_Face(i)->Get_NumVertices(); ++k) {
            const T3Vector v = f->Get_Face(i)->Get_Vertex(k);
            fx = {std::min(fx.min, v.x), std::max(fx.max, v.x)};
            fy = {std::min(fy.min, v.y), std::max(fy.max, v.y)};
            fz = {std::min(fz.min, v.z), std::max(fz.max, v.z)};
        }
    for (auto [a, b] : {std::pair{ex, fx}, std::pair{ey, fy}, std::pair{ez, fz}}) {
        EXPECT_NEAR(a.min, b.min, 1e-12);
        EXPECT_NEAR(a.max, b.max, 1e-12);
    }
    // After the turn about x the width gives z from -0.3 to 0.3, doubled -0.6 to 0.6. The lift
    // brings this to 0 to 1.2 and the offset to 0.1 to 1.3. The offset is not multiplied by the
    // scale factor, or the lowest point would lie at 0.2.
    EXPECT_NEAR(ez.min, 0.1, 1e-12);               // lifted to the z offset
    EXPECT_NEAR(ez.max - ez.min, 2 * 0.6, 1e-12);  // turned by 90 about x: the width stands up, doubled
}

TEST(KP_CaseData, FaceOperations)
{
    TKPCaseFace face(QStringLiteral("m"), {0.1, 0.2, 0.3});
    face.Add_Vertex({1, 2, 3});
    face.Add_Vertex({-1, 0, 5});
    face.Add_Vertex({0, -2, 4});
    const T3Vector c = face.Calc_Center();
    ExpectVec(c, 0, 0, 4);
    // The rotation helpers take the sine first and the cosine second, so (1, 0) is a quarter turn
    // and (-1, 0) undoes it. Each turn below is undone before the next, which keeps (1, 2, 3) as
    // the starting point of every check.
    face.Rot_ZAxis(1, 0); // 90 degrees: (x, y) -> (-y, x)
    ExpectVec(face.Get_Vertex(0), -2, 1, 3);
    face.Rot_ZAxis(-1, 0);
    face.Rot_YAxis(1, 0); // x' = -z, z' = x
    ExpectVec(face.Get_Vertex(0), -3, 2, 1);
    face.Rot_YAxis(-1, 0);
    // Relative to the line the vertex is (1, 2, -1). The quarter turn makes that (1, 1, 2), and
    // adding the 4 back gives z = 6.
    face.Rot_XAxisAbout(1, 0, {0, 0, 4}); // about the line through (0, 0, 4)
    ExpectVec(face.Get_Vertex(0), 1, 1, 6);
    face.Rot_XAxisAbout(-1, 0, {0, 0, 4});
    // One step maps (x, y, z) to (x, z, -y), the opposite sense to a quarter turn by
    // Rot_XAxisAbout. Four steps must return to the start, with no sign lost on the way.
    face.Rot_90();
    ExpectVec(face.Get_Vertex(0), 1, 3, -2);
    face.Rot_90();
    face.Rot_90();
    face.Rot_90();
    ExpectVec(face.Get_Vertex(0), 1, 2, 3);
    // Turns front and back round by x' = -x - depth, here -1 - 0.5 = -1.5. A cabinet reaching from
    // -depth to 0 therefore fills the same range afterwards and its front stays at x = 0.
    face.Reverse(0.5);
    ExpectVec(face.Get_Vertex(0), -1.5, 2, 3);
    face.Translate({1.5, 0, 0});
    // The x values are 0, 2 and 1 at this point, and the largest of them is brought to zero,
    // giving -2, 0 and -1. The translation before it makes sure there is something to move.
    face.Move_CaseXZero();
    TMinMaxRec x, y, z;
    // Unlike Calc_Bounds of the case data, this measures the vertices alone: the lowest z is 3 and
    // not 0.
    face.Calc_VerticesSize(x, y, z);
    EXPECT_DOUBLE_EQ(x.max, 0);
    EXPECT_DOUBLE_EQ(z.min, 3);
    EXPECT_DOUBLE_EQ(z.max, 5);
    face.Set_Vertex(1, {9, 9, 9});
    ExpectVec(face.Get_Vertex(1), 9, 9, 9);
    // Valid indices are 0 to 2 for the three vertices, so 3 is the first one that must be refused.
    EXPECT_THROW(face.Get_Vertex(3), EListError);
}

TEST(KP_CaseData, TopMarkerStartsAtTheFirstVertex)
{
    TObjList faces;
    auto* a = new TKPCaseFace(QString(), {});
    // All x values are negative on purpose. A search for the foremost point that began at x = 0
    // would answer 0 instead of -0.1.
    a->Add_Vertex({-0.5, 0.2, 0.9});
    a->Add_Vertex({-0.1, 0.2, 1.2}); // the first face's highest and foremost point
    a->Add_Vertex({-0.3, 0.2, 0.1});
    auto* b = new TKPCaseFace(QString(), {});
    b->Add_Vertex({-0.2, 0, 0.5});
    b->Add_Vertex({-0.6, 0, 0.4});
    b->Add_Vertex({-0.4, 0, 0.3});
    faces.Add(a);
    faces.Add(b);
    // The sevens show that the result does not depend on what the caller passes in: each component
    // is overwritten when there are faces. Without faces the function returns false and leaves the
    // argument as it was.
    T3Vector m{7, 7, 7};
    ASSERT_TRUE(CaseFaces_TopMarker(faces, m));
    ExpectVec(m, -0.1, 0, 1.2); // all vertices count; y starts at 0 and is not touched

    TObjList none;
    T3Vector untouched{1, 2, 3};
    EXPECT_FALSE(CaseFaces_TopMarker(none, untouched));
    ExpectVec(untouched, 1, 2, 3);
}

TEST(KP_CaseData, ListHelpers)
{
    TObjList faces;
    // Two equal triangles, one from x = 0 to 1 and one from 2 to 3. The list helpers must treat
    // them as one body and keep the gap between them.
    for (double dx : {0.0, 2.0}) {
        auto* f = new TKPCaseFace(QString(), {});
        f->Add_Vertex({dx, 0, 0});
        f->Add_Vertex({dx + 1, 0, 0});
        f->Add_Vertex({dx, 1, 0});
        faces.Add(f);
    }
    CaseFaces_AlignFront(faces);
    // The foremost point of both faces, x = 3, sets one common shift of -3. Aligning each face by
    // itself would push them into each other.
    ExpectVec(faces.Get<TKPCaseFace>(1)->Get_Vertex(1), 0, 0, 0);
    // common centre: the middle of the face centres (-2.5, 0.5, 0) and (-0.5, 0.5, 0)
    CaseFaces_RotAboutCenter(faces, 1, 0, 2);
    // The common centre is (-1.5, 0.5, 0). The vertex (-3, 0, 0) lies at (-1.5, -0.5) from it, is
    // turned to (0.5, -1.5) and so ends at (-1, -1, 0). The last argument, 2, selects the z axis.
    ExpectVec(faces.Get<TKPCaseFace>(0)->Get_Vertex(0), -1.0, -1.0, 0);
    CaseFaces_RotAboutCenter(faces, -1, 0, 2);
    ExpectVec(faces.Get<TKPCaseFace>(0)->Get_Vertex(0), -3, 0, 0);
    CaseFaces_Translate(faces, {3, 0, 1});
    CaseFaces_Reverse(faces, 1);
    // The translation takes the vertex from (-3, 0, 0) to (0, 0, 1), and reversing with depth 1
    // then gives x = -0 - 1 = -1.
    ExpectVec(faces.Get<TKPCaseFace>(0)->Get_Vertex(0), -1, 0, 1);
    CaseFaces_Rot90(faces);
    ExpectVec(faces.Get<TKPCaseFace>(0)->Get_Vertex(0), -1, 1, 0);
    // Sine 0 and cosine -1 make half a turn: about x, (-1, 1, 0) becomes (-1, -1, 0). The y call
    // has cosine 1 and changes nothing, and the half turn about z ends at (1, 1, 0).
    CaseFaces_RotX(faces, 0, -1);
    CaseFaces_RotY(faces, 0, 1);
    CaseFaces_RotZ(faces, 0, -1);
    ExpectVec(faces.Get<TKPCaseFace>(0)->Get_Vertex(0), 1, 1, 0);
    TObjList empty;
    CaseFaces_AlignFront(empty);
    CaseFaces_RotAboutCenter(empty, 1, 0, 0);

    // The centre is the middle of the extents, (1, 1), not the average of the points, which would
    // be about (1.33, 0.67). The point (2, 0, 5) lies at (1, -1) from it and moves to (2, 2, 5),
    // with z unchanged.
    T3VectorVector pts = {{0, 0, 0}, {2, 0, 5}, {2, 2, -1}};
    RotPointsAboutCenter(1, 0, pts); // about z through (1, 1, .)
    ExpectVec(pts[1], 2, 2, 5);
    // After the turn the largest x is 2, so all points move back by 2: the first goes from (2, 0,
    // 0) to the origin and the last from (0, 2, -1) to (-2, 2, -1).
    AlignPointsFrontToZero(pts);
    ExpectVec(pts[0], 0, 0, 0);
    ExpectVec(pts[2], -2, 2, -1);
    T3VectorVector nothing;
    AlignPointsFrontToZero(nothing);
    RotPointsAboutCenter(1, 0, nothing);
}

TEST(KP_CaseData, DXFOutlinesAreClosed)
{
    TKPCaseFace tri(QString(), {});
    tri.Add_Vertex({0, 0, 0});
    tri.Add_Vertex({1, 0, 0});
    tri.Add_Vertex({0, 1, 0});
    QStringList sl;
    tri.DXF_Polygon({10, 0, 0}, QStringLiteral("Cab"), sl);
    EXPECT_EQ(sl.count(QStringLiteral("LINE")), 3); // the last vertex joined back to the first
    // Each line takes 16 strings, group codes alternating with their values, so the third line
    // begins at index 32. Within a line the layer name is at 3, the start point at 5, 7 and 9 and
    // the end point at 11, 13 and 15. The x value "10" comes from the offset and is not the group
    // code "10" just before it.
    ASSERT_EQ(sl.size(), 48);
    EXPECT_EQ(sl[32 + 5], QStringLiteral("10")); // third line starts at (10, 1, 0) ...
    EXPECT_EQ(sl[32 + 7], QStringLiteral("1"));
    EXPECT_EQ(sl[32 + 11], QStringLiteral("10")); // ... and ends at the first vertex
    EXPECT_EQ(sl[32 + 13], QStringLiteral("0"));
    EXPECT_EQ(sl[3], QStringLiteral("Cab"));

    TKPCaseFace quad(QString(), {});
    for (const T3Vector& v : {T3Vector{0, 0, 0}, T3Vector{1, 0, 0}, T3Vector{1, 1, 0}, T3Vector{0, 1, 0}})
        quad.Add_Vertex(v);
    sl.clear();
    TObjList list;
    // The quadrilateral lives on the stack, so the list must not delete it when it goes out of
    // scope.
    list.Set_OwnsObjects(false);
    list.Add(&quad);
    CaseFaces_DXF(list, {}, QStringLiteral("Cab"), sl);
    EXPECT_EQ(sl.count(QStringLiteral("VERTEX")), 5); // a closed polyline of five vertices
    EXPECT_EQ(sl.count(QStringLiteral("POLYLINE")), 1);
}

TEST(KP_CaseData, FacesDrawAsPolygonsInTheirColours)
{
    TObjList faces;
    for (const T3Vector& colour : {T3Vector{0, 0, 1}, T3Vector{0, 1, 0}}) {
        auto* f = new TKPCaseFace(QString(), colour);
        faces.Add(f);
        for (const T3Vector& v : {T3Vector{0, 0, 0}, T3Vector{1, 0, 0}, T3Vector{1, 1, 0}}) f->Add_Vertex(v);
    }
    struct Case
    {
        const char* Name;
        bool Selected, Fill;
        uint32_t WinColor;
        T3Vector First, Second; ///< the colours recorded for the two faces
        bool HasColor;
    };
    // clNone leaves the choice to the faces or the selection colour; any other window colour
    // overrides both. Window colours hold red in the lowest byte, so 0x0000FF is (1, 0, 0), and
    // selecting the speaker scales it to 0.7.
    const Case cases[] = {
        {"own colours", false, true, clNone, {0, 0, 1}, {0, 1, 0}, true},
        {"selected", true, true, clNone, KPGL::CaseFaceColorSel, KPGL::CaseFaceColorSel, true},
        {"window colour", false, true, 0x0000FF, {1, 0, 0}, {1, 0, 0}, true},
        {"window colour darkened", true, true, 0x0000FF, {0.7, 0, 0}, {0.7, 0, 0}, true},
        {"outline only", false, false, clNone, {}, {}, false},
    };
    for (const Case& c : cases) {
        TGLDrawList l;
        // The same faces serve all cases, so drawing must not change them. An offset stored in the
        // vertices would put the second case at x = 20.
        CaseFaces_GLDraw(faces, c.Selected, c.Fill, c.WinColor, {10, 0, 0}, l);
        const auto& cmds = l.Get_Commands();
        // With filling, each face records a colour followed by its polygon: four commands, the
        // colours at 0 and 2 and the polygons at 1 and 3. Without it only the two polygons remain,
        // and the first is at index 0.
        ASSERT_EQ(cmds.size(), c.HasColor ? 4u : 2u) << c.Name;
        const TGLDrawCmd& poly = cmds[c.HasColor ? 1 : 0];
        EXPECT_EQ(poly.Arg, uint32_t(glp_Polygon)) << c.Name;
        EXPECT_EQ(l.PrimitiveVertices(poly), (T3VectorVector{{10, 0, 0}, {11, 0, 0}, {11, 1, 0}})) << c.Name;
        if (!c.HasColor) continue;
        for (int i = 0; i < 2; ++i) {
            const TGLDrawCmd& col = cmds[size_t(2 * i)];
            const T3Vector& want = i == 0 ? c.First : c.Second;
            EXPECT_EQ(col.Kind, gdc_Color) << c.Name;
            ExpectVec(T3Vector(col.V[0], col.V[1], col.V[2]), want.x, want.y, want.z);
            EXPECT_EQ(col.V[3], 1.0) << c.Name;
        }
    }
}
