// Cabinet faces and boundary-element meshes drawn in a real OpenGL context,
// through the draw lists they fill.
#include "KP_CaseData.h"
#include "KP_NFB_Obj.h"

#include "GLTestContext.h"
#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

using TSpeakersGL = TGLTestContext;

/// A square face of side 20 at (20..40, 20..40) in the z = 0 plane.
TKPCaseFace* Square(const T3Vector& color)
{
    auto* f = new TKPCaseFace(QStringLiteral("m"), color);
    for (const T3Vector& v : {T3Vector{20, 20, 0}, T3Vector{40, 20, 0}, T3Vector{40, 40, 0}, T3Vector{20, 40, 0}})
        f->Add_Vertex(v);
    return f;
}

QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

void DrawFaces(const TObjList& aFaces, bool aSelected, bool aIsFill, uint32_t aWinColor, const T3Vector& aPosition)
{
    TGLDrawList list;
    CaseFaces_GLDraw(aFaces, aSelected, aIsFill, aWinColor, aPosition, list);
    GLDrawList(list);
}

void DrawNFB(const TNFBObj& aNFB, const TKPPosRec& aPos, int32_t aLidType)
{
    TGLDrawList list;
    aNFB.GLDraw(aPos, aLidType, list);
    GLDrawList(list);
}

} // namespace

TEST_F(TSpeakersGL, CaseFacesAreFilledInTheirColours)
{
    TObjList faces;
    faces.Add(Square({0, 0, 1}));
    DrawFaces(faces, false, true, clNone, {0, 0, 0});
    QImage img = Picture();
    EXPECT_EQ(At(img, 30, 30), 0x0000FFu);
    EXPECT_EQ(At(img, 10, 10), 0xFFFFFFu);

    glClear(GL_COLOR_BUFFER_BIT);
    DrawFaces(faces, true, true, clNone, {10, 0, 0}); // selected, moved by 10 in x
    img = Picture();
    EXPECT_EQ(qRed(img.pixel(45, 30)), 191); // (0.75, 0.1, 0.1)
    EXPECT_EQ(At(img, 25, 30), 0xFFFFFFu);

    glClear(GL_COLOR_BUFFER_BIT);
    DrawFaces(faces, false, true, 0x00FF00, {0, 0, 0}); // the window colour
    EXPECT_EQ(At(Picture(), 30, 30), 0x00FF00u);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawFaces(faces, true, true, 0x00FF00, {0, 0, 0}); // darkened for the selection
    EXPECT_EQ(qGreen(Picture().pixel(30, 30)), 178);

    glClear(GL_COLOR_BUFFER_BIT);
    glColor3d(1, 0, 0);
    DrawFaces(faces, false, false, clNone, {0, 0, 0}); // not filled: the current colour
    EXPECT_EQ(At(Picture(), 30, 30), 0xFF0000u);

    glClear(GL_COLOR_BUFFER_BIT);
    {
        const TGlobalGuard scheme(IsWhiteOnBlackActive, true);
        DrawFaces(faces, false, true, clNone, {0, 0, 0});
    }
    EXPECT_EQ(At(Picture(), 30, 30), 0xFFFF00u); // blue drawn as its complement
}

TEST_F(TSpeakersGL, BoundaryElementMeshAsOutlines)
{
    TNFBObj nfb;
    nfb.FNodes->FCoords = {{10.5, 10.5, 0}, {50.5, 10.5, 0}, {10.5, 50.5, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    nfb.FShapes->FNodeIndices = {{0, 0, 1, 2}, {0, 3, 4, 5}}; // two lids facing +z
    nfb.FAbsc->FValues = {100};
    for (TNFBOrdi* o : {nfb.FOrdiPot.get(), nfb.FOrdiFlow.get()}) o->FValues.assign(2, TComplexVector(1));
    nfb.AfterLoading([] {
        TKPDataScaleRec s;
        InitDataScaleRec(s);
        return s;
    }());
    ASSERT_EQ(nfb.FShapes->FLidTypes, (TIntegerVector{1, 1}));

    TKPPosRec pos;
    glColor3d(0, 0, 0);
    DrawNFB(nfb, pos, 0); // lids only with their own lid type: nothing
    EXPECT_EQ(InkCount(Picture()), 0);

    pos.P = {2, 2, 0};
    DrawNFB(nfb, pos, 1);
    const QImage img = Picture();
    EXPECT_TRUE(Ink(img, 30, 12)); // the lower edge of the big triangle, shifted by P
    EXPECT_FALSE(Ink(img, 22, 22)); // outlines only
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_LINE); // and the mode is left so
    // the axis marker: the axis ends joined to the centre in red, green and blue
    nfb.FAxisTri = {{40.5, 2.5, 0}, {2.5, 40.5, 0}, {2.5, 2.5, 40}};
    nfb.FCenterPos = {2.5, 2.5, 0};
    glClear(GL_COLOR_BUFFER_BIT);
    DrawNFB(nfb, TKPPosRec{}, -1);
    const QImage ax = Picture();
    EXPECT_EQ(At(ax, 20, 2), 0xFF0000u);
    EXPECT_EQ(At(ax, 2, 20), 0x00FF00u);
}
