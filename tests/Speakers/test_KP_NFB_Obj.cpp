// Boundary-element results: the file, the placement of the mesh and the
// pressure sum, checked against the pulsating sphere of the textbooks.
#include "KP_NFBData.h"
#include "KP_NFB_Obj.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_Physics.h"
#include "W_Strings.h"

#include "DataScaleTestUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>

namespace {

using cplx = std::complex<double>;

cplx C(const Complex& z) { return {z.x, z.y}; }

/// Writes the result in the layout of a result file; the identification and
/// the principal header can be replaced to make foreign files.
void WriteNFB(const QString& path, TNFBObj& nfb, const QString& ident = ResStr(NFBFileVersionStr),
              bool principal = true)
{
    auto S = TWStreamer::Create_SaveFile(path);
    if (principal) S->WritePrincipalFileVersion();
    else S->WriteString(QStringLiteral("Other File 000 1.000"));
    S->WriteBegin(1);
    S->WritePrgVersion(ident);
    S->WriteBegin(1);
    S->WriteString(QStringLiteral("skipped"));
    nfb.StreamWriter(*S);
    S->WriteEnd();
    S->WriteEnd();
    S->CloseFile();
}

/// Sets every triangle's pressure and velocity at every frequency.
template <class P, class V>
void FillValues(TNFBObj& nfb, P pressure, V velocity)
{
    const size_t nt = nfb.FShapes->FNodeIndices.size(), nf = nfb.FAbsc->FValues.size();
    for (TNFBOrdi* o : {nfb.FOrdiPot.get(), nfb.FOrdiFlow.get()}) {
        o->FNumAbsc = int32_t(nf);
        o->FNumShapes = int32_t(nt);
        o->FValues.assign(nt, TComplexVector(nf));
    }
    nfb.FOrdiFlow->FType = nfbo_Velocity;
    for (size_t t = 0; t < nt; ++t)
        for (size_t f = 0; f < nf; ++f) {
            nfb.FOrdiPot->FValues[t][f] = pressure(t, f);
            nfb.FOrdiFlow->FValues[t][f] = velocity(t, f);
        }
}

/// An icosphere of radius a (outward normals), subdivided n times.
void Icosphere(double a, int n, TNFBObj& nfb)
{
    const double t = (1 + std::sqrt(5.0)) / 2;
    T3VectorVector v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                        {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (T3Vector& p : v) p = Normalize3Vector(p);
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int k = 0; k < n; ++k) {
        std::map<std::pair<int, int>, int> mid;
        auto m = [&](int i, int j) {
            const auto key = std::minmax(i, j);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(Normalize3Vector(Scale3Vector(Add3Vector(v[size_t(i)], v[size_t(j)]), 0.5)));
            return mid[key] = int(v.size()) - 1;
        };
        std::vector<std::array<int, 3>> g;
        for (auto [x, y, z] : f) {
            const int a1 = m(x, y), b1 = m(y, z), c1 = m(z, x);
            g.push_back({x, a1, c1});
            g.push_back({y, b1, a1});
            g.push_back({z, c1, b1});
            g.push_back({a1, b1, c1});
        }
        f = g;
    }
    nfb.FNodes->FCoords.clear();
    for (const T3Vector& p : v) nfb.FNodes->FCoords.push_back(Scale3Vector(p, a));
    nfb.FShapes->FNodeIndices.clear();
    for (auto [x, y, z] : f) nfb.FShapes->FNodeIndices.push_back({0, x, y, z});
}

/// A side triangle in the plane x = 0 facing +x, a lid facing +z and a lid facing -z.
void ThreeTriangles(TNFBObj& nfb)
{
    nfb.FNodes->FCoords = {{0, 0, 0},    {0, 0.1, 0},    {0, 0, 0.1},                    // side
                           {0, 0, 0.2},  {0.1, 0, 0.2},  {0, 0.1, 0.2},                  // up
                           {0, 0, -0.2}, {0, 0.1, -0.2}, {0.1, 0, -0.2}};                // down
    nfb.FShapes->FNodeIndices = {{0, 0, 1, 2}, {0, 3, 4, 5}, {0, 6, 7, 8}};
}

} // namespace

TEST(KP_NFB_Obj, PulsatingSphere)
{
    // a sphere of radius a pulsating with velocity v0: surface pressure
    // Z0 v0 jka / (1 + jka), field p(r) = p_s a / r exp(-jk(r - a))
    const double a = 0.1, v0 = 1;
    TNFBObj nfb;
    Icosphere(a, 4, nfb);
    nfb.FAbsc->FValues = {10, 200, 1000};
    FillValues(
        nfb,
        [&](size_t, size_t f) {
            const double k = GetWaveNumber(nfb.FAbsc->FValues[f]);
            const cplx ps = Z_Medium * v0 * cplx(0, k * a) / cplx(1, k * a);
            return Complex{ps.real(), ps.imag()};
        },
        [&](size_t, size_t) { return Complex{v0, 0}; });
    nfb.AfterLoading(IdentityDataScale());
    ASSERT_EQ(nfb.Get_NumShapes(), 5120);
    for (double f : {10.0, 200.0, 1000.0}) {
        const double k = GetWaveNumber(f);
        const cplx ps = Z_Medium * v0 * cplx(0, k * a) / cplx(1, k * a);
        for (const T3Vector& P : {T3Vector{0, 0, 2}, T3Vector{1.2, -0.7, 0.3}}) {
            const double r = Length3Vector(P);
            const cplx exact = ps * (a / r) * std::exp(cplx(0, -k * (r - a)));
            const cplx p = C(nfb.Get_Pressure(f, TKPPosRec{}, 0, P));
            // the flat-triangle mesh is good to about 0.2 %; a velocity term of (1 + j k Z0)
            // in place of j k Z0 would be 1.3 % off at 10 Hz
            EXPECT_LT(std::abs(p - exact) / std::abs(exact), 0.003) << f << " Hz";
        }
    }
    // the sum is the same for the mesh placed elsewhere and the field point moved with it
    TKPPosRec pos;
    pos.P = {5, 6, 7};
    pos.A = TAnglesRec(20, 35, 0);
    const cplx p0 = C(nfb.Get_Pressure(200, TKPPosRec{}, 0, {0, 0, 2}));
    const cplx p1 = C(nfb.Get_Pressure(200, pos, 0, {5, 6, 9}));
    EXPECT_NEAR(std::abs(p1 - p0) / std::abs(p0), 0, 1e-3);
}

TEST(KP_NFB_Obj, KernelTermsAndTheCentreOfATriangle)
{
    Complex G, H;
    const double k = 2;
    // on the normal's axis: s = 0, D = 1
    Calc_NFBKernel(k, 0.5, {0, 0, 2}, {0, 0, 0}, {0, 0, 1}, G, H);
    EXPECT_NEAR(G.x, std::cos(4) / 2, 1e-12);
    EXPECT_NEAR(G.y, -std::sin(4) / 2, 1e-12);
    EXPECT_NEAR(H.x, -2.0 / 8 * (std::cos(4) + 4 * std::sin(4)), 1e-12);
    EXPECT_NEAR(H.y, -2.0 / 8 * (4 * std::cos(4) - std::sin(4)), 1e-12);
    // in the triangle's plane: s = 1, D = sinc(k d), no pressure term
    Calc_NFBKernel(k, 0.5, {2, 0, 0}, {0, 0, 0}, {0, 0, 1}, G, H);
    EXPECT_NEAR(G.x, std::sin(1.0) * std::cos(4) / 2, 1e-12);
    EXPECT_EQ(H.x, 0);

    // at the centre itself: the disc's own integral, finite
    Complex Gs, Hs;
    Calc_Contribution(k, WConst::Pi * 0.25 * 0.25, 0.5, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, Gs, Hs);
    EXPECT_TRUE(std::isfinite(Gs.x) && std::isfinite(Gs.y));
    EXPECT_NEAR(Gs.x, Z_Medium / 2 * (1 - std::cos(0.5)), 1e-9);
    EXPECT_NEAR(Gs.y, Z_Medium / 2 * std::sin(0.5), 1e-9);
    EXPECT_EQ(Hs.x, 0);

    TNFBObj nfb;
    ThreeTriangles(nfb);
    nfb.FAbsc->FValues = {100};
    FillValues(nfb, [](size_t, size_t) { return Complex{1, 0}; }, [](size_t, size_t) { return Complex{0.01, 0}; });
    nfb.AfterLoading(IdentityDataScale());
    const T3Vector centre = nfb.FShapes->FCenterPoints[0];
    const Complex p = nfb.Get_Pressure(100, TKPPosRec{}, 0, centre);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(KP_NFB_Obj, LidsAndFrequencyColumns)
{
    TNFBObj nfb;
    ThreeTriangles(nfb);
    nfb.FAbsc->FValues = {100, 200};
    FillValues(
        nfb, [](size_t, size_t f) { return Complex{f == 0 ? 1.0 : 3.0, 0}; }, [](size_t, size_t) { return Complex{}; });
    nfb.AfterLoading(IdentityDataScale());
    ASSERT_EQ(nfb.FShapes->FLidTypes, (TIntegerVector{0, 1, -1}));
    EXPECT_NEAR(nfb.FShapes->FAreas[0], 0.005, 1e-15);
    EXPECT_NEAR(nfb.FShapes->FRadii[0], 2 * std::sqrt(0.005 / WConst::Pi), 1e-15);

    const T3Vector P{1, 0.5, 0.3};
    auto term = [&](int t, double f) {
        Complex Gs, Hs;
        Calc_Contribution(GetWaveNumber(f), nfb.FShapes->FAreas[size_t(t)], nfb.FShapes->FRadii[size_t(t)], P,
                          nfb.FShapes->FCenterPoints[size_t(t)], nfb.FShapes->FNormals[size_t(t)], Gs, Hs);
        return -C(Hs);
    };
    const TKPPosRec pos;
    EXPECT_NEAR(std::abs(C(nfb.Get_Pressure(50, pos, 0, P)) - term(0, 50)), 0, 1e-15); // first column alone
    EXPECT_NEAR(std::abs(C(nfb.Get_Pressure(150, pos, 0, P)) - 2.0 * term(0, 150)), 0, 1e-15); // interpolated
    EXPECT_NEAR(std::abs(C(nfb.Get_Pressure(900, pos, 1, P)) - 3.0 * (term(0, 900) + term(1, 900))), 0, 1e-15);
    EXPECT_NEAR(std::abs(C(nfb.Get_Pressure(900, pos, -1, P)) - 3.0 * (term(0, 900) + term(2, 900))), 0, 1e-15);

    // magnitude and continuous phase: (2, 90) is 2j; interpolation comes before the conversion
    TNFBObj cp;
    ThreeTriangles(cp);
    cp.FAbsc->FValues = {100, 200};
    FillValues(
        cp, [](size_t, size_t f) { return Complex{2, f == 0 ? 0.0 : 180.0}; }, [](size_t, size_t) { return Complex{}; });
    cp.FOrdiPot->FIsContPhase = true;
    cp.AfterLoading(IdentityDataScale());
    EXPECT_NEAR(std::abs(C(cp.Get_Pressure(150, pos, 0, P)) - cplx(0, 2) * term(0, 150)), 0, 1e-15);
}

TEST(KP_NFB_Obj, DrawListHoldsThePlacedTrianglesOfTheLidType)
{
    TNFBObj nfb;
    ThreeTriangles(nfb);
    nfb.FAbsc->FValues = {100};
    FillValues(nfb, [](size_t, size_t) { return Complex{}; }, [](size_t, size_t) { return Complex{}; });
    nfb.AfterLoading(IdentityDataScale());
    TKPPosRec pos;
    pos.P = {10, 0, 0};
    auto primitives = [](const TGLDrawList& l, TGLDrawCmdTypes kind) {
        int n = 0;
        for (const TGLDrawCmd& c : l.Get_Commands()) n += c.Kind == kind;
        return n;
    };

    TGLDrawList side;
    nfb.GLDraw(pos, 0, side); // the side triangle only, no axis marker
    ASSERT_FALSE(side.IsEmpty());
    EXPECT_EQ(side.Get_Commands()[0].Kind, gdc_PolygonMode);
    EXPECT_EQ(side.Get_Commands()[0].Arg2, uint32_t(glm_Line));
    ASSERT_EQ(primitives(side, gdc_Primitive), 1);
    const TGLDrawCmd& t = side.Get_Commands()[1];
    EXPECT_EQ(t.Arg, uint32_t(glp_Triangles));
    TTriRec tri;
    T3Vector c, n;
    nfb.Get_TriInPos(0, pos, tri, c, n);
    EXPECT_EQ(side.PrimitiveVertices(t), (T3VectorVector{tri.P1, tri.P2, tri.P3}));
    EXPECT_EQ(primitives(side, gdc_Color), 0); // the caller's colour

    TGLDrawList up;
    nfb.GLDraw(pos, 1, up); // side and upper lid, then the red, green and blue axis lines
    EXPECT_EQ(primitives(up, gdc_Primitive), 2 + 3);
    EXPECT_EQ(primitives(up, gdc_Color), 3);
    const TGLDrawCmd& last = up.Get_Commands().back();
    EXPECT_EQ(last.Arg, uint32_t(glp_Lines));
    EXPECT_EQ(up.PrimitiveVertices(last)[1], Add3Vector(pos.P, nfb.FCenterPos));
}

TEST(KP_NFB_Obj, PlacementByTheDataScaling)
{
    TNFBObj nfb;
    ThreeTriangles(nfb);
    nfb.FAbsc->FValues = {100};
    FillValues(nfb, [](size_t, size_t) { return Complex{}; }, [](size_t, size_t) { return Complex{}; });
    TKPDataScaleRec s = IdentityDataScale();
    s.Rot = {0, 0, 90};
    s.Offset = {1, 2, 3};
    s.ScaleFactor = 5; // not applied
    nfb.AfterLoading(s);
    const T3Vector p = nfb.FNodes->FCoords[1]; // (0, 0.1, 0) turned about z and shifted
    EXPECT_NEAR(p.x, 0.9, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    EXPECT_NEAR(p.z, 3, 1e-12);
    EXPECT_NEAR(nfb.FAxisTri.P1.y, 3, 1e-12); // the x axis end turned onto +y
    EXPECT_EQ(nfb.FCenterPos, T3Vector(1, 2, 3));

    TTriRec tri;
    T3Vector c, n;
    TKPPosRec pos;
    pos.A = TAnglesRec(90, 0, 0); // lifts the front: +x turns to +z
    pos.P = {10, 0, 0};
    nfb.Get_TriInPos(0, pos, tri, c, n);
    EXPECT_NEAR(n.y, 1, 1e-12); // the side triangle faces +y after the scaling's turn; the pitch keeps that
    EXPECT_NEAR(tri.P1.x, 10 - 3, 1e-12); // z of 3 goes to -x when the front lifts
    EXPECT_NEAR(tri.P1.z, 1, 1e-12);
}

TEST(KP_NFB_Obj, FilesAndTheirErrors)
{
    QTemporaryDir dir;
    TNFBObj nfb;
    ThreeTriangles(nfb);
    nfb.FInfoStr = QStringLiteral("three");
    nfb.FAbsc->FValues = {100, 200};
    FillValues(nfb, [](size_t t, size_t f) { return Complex{double(t), double(f)}; },
               [](size_t t, size_t f) { return Complex{double(f), double(t)}; });
    const QString good = dir.filePath("good.nfb");
    WriteNFB(good, nfb);

    TKPNFBDataList list;
    TKPDataScaleRec s = IdentityDataScale();
    s.RadSideType = brs_Left;
    TKPNFBData* d = list.Add_NFB(good, &s);
    EXPECT_EQ(d->FFilename, good);
    EXPECT_EQ(d->FNFB->FInfoStr, QStringLiteral("three"));
    EXPECT_EQ(d->FNFB->Get_NumAbsc(), 2);
    EXPECT_EQ(d->FNFB->Get_NumShapes(), 3);
    EXPECT_EQ(d->FNFB->FOrdiFlow->FType, nfbo_Velocity);
    EXPECT_EQ(d->FNFB->FOrdiPot->FValues[2][1], (Complex{2, 1}));
    EXPECT_TRUE(d->Has_RadSide());
    EXPECT_EQ(d->Calc_RadSide(1, 30), -30);
    EXPECT_EQ(d->Calc_RadSide(0, 30), 30);
    TKPNFBData plain(good, nullptr);
    EXPECT_FALSE(plain.Has_RadSide());
    EXPECT_EQ(plain.FScaling.ScaleFactor, 1);

    // another project, another principal header, no identification at all
    const QString other = dir.filePath("other.nfb"), header = dir.filePath("header.nfb"),
                  none = dir.filePath("none.nfb");
    WriteNFB(other, nfb, QStringLiteral("KTTeam Graph 000 1.000"));
    WriteNFB(header, nfb, ResStr(NFBFileVersionStr), false);
    WriteNFB(none, nfb, QString());
    const QString msg = QStringLiteral("File seems to be created by another program or by a new version of this application.");
    for (const QString& path : {other, header, none}) {
        TNFBObj r;
        try {
            ReadNFBFile(path, r);
            ADD_FAILURE() << path.toStdString();
        } catch (const EFileVersion& e) {
            EXPECT_EQ(e.Message(), msg);
        }
        try {
            list.Add_NFB(path, nullptr);
            ADD_FAILURE() << path.toStdString();
        } catch (const EFileVersion& e) {
            EXPECT_EQ(e.Message(), msg + QStringLiteral(" in ") + path);
        }
    }
    // another version of the same program is read
    const QString newer = dir.filePath("newer.nfb");
    WriteNFB(newer, nfb, QStringLiteral("KTTeam Vexalo-NFB 000 2.000"));
    EXPECT_EQ(list.Add_NFB(newer, nullptr)->FNFB->Get_NumShapes(), 3);

    // a truncated file and a mesh whose data do not fit are errors, never reads past the data
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (qsizetype cut : {qsizetype(30), bytes.size() / 2, bytes.size() - 9}) {
        const QString path = dir.filePath(QStringLiteral("cut%1.nfb").arg(cut));
        QFile o(path);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write(bytes.left(cut));
        o.close();
        EXPECT_THROW(list.Add_NFB(path, nullptr), Exception) << cut;
    }
    // a triangle corner that names no node
    struct BadIndex { const char* name; int32_t (*index)(int32_t numNodes); };
    for (const BadIndex& c : {BadIndex{"far beyond", [](int32_t) { return 99; }},
                              BadIndex{"equal to the node count", [](int32_t n) { return n; }},
                              BadIndex{"negative", [](int32_t) { return -1; }}}) {
        TNFBObj badIndex;
        ThreeTriangles(badIndex);
        badIndex.FAbsc->FValues = {100};
        FillValues(badIndex, [](size_t, size_t) { return Complex{}; }, [](size_t, size_t) { return Complex{}; });
        badIndex.FShapes->FNodeIndices[1].Index2 = c.index(int32_t(badIndex.FNodes->FCoords.size()));
        EXPECT_THROW(badIndex.AfterLoading(IdentityDataScale()), Exception) << c.name;
    }
    TNFBObj shortRows;
    ThreeTriangles(shortRows);
    shortRows.FAbsc->FValues = {100, 200};
    FillValues(shortRows, [](size_t, size_t) { return Complex{}; }, [](size_t, size_t) { return Complex{}; });
    shortRows.FOrdiFlow->FValues[2].resize(1);
    EXPECT_THROW(shortRows.AfterLoading(IdentityDataScale()), Exception);
    shortRows.FOrdiFlow->FValues.resize(2);
    EXPECT_THROW(shortRows.AfterLoading(IdentityDataScale()), Exception);
    TNFBObj nan;
    ThreeTriangles(nan);
    nan.FAbsc->FValues = {100};
    FillValues(nan, [](size_t, size_t) { return Complex{std::nan(""), 0}; }, [](size_t, size_t) { return Complex{}; });
    EXPECT_THROW(nan.AfterLoading(IdentityDataScale()), Exception);
    EXPECT_EQ(list.Count(), 8); // every file object stays in the list
}
