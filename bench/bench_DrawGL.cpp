// One frame of the 3D view under the OpenGL of the machine (Mesa's software
// renderer under Xvfb in CI): 200 venue planes (floor tiles, walls and
// balcony fronts of a hall) and 30 flown line arrays of eight cabinets of
// the shipped catalogue, drawn into a framebuffer of 1000 x 700 in the
// default 3D view; the same frame read back as a picture; and a pick in its
// middle, also in four such halls one behind the other. Needs an X display (xvfb-run).

#include "BenchCatalogue.h"
#include "KP_Database.h"
#include "KP_DrawGLWidgets.h"
#include "KP_DrawGL_LynArray.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_Prototype_Items.h"
#include "KP_SimBaseItem.h"
#include "KP_VenueItemQuad.h"
#include "Platform/FileSystem.h"
#include "KP_DrawGL_Utils.h"
#include "W_OpenGLGL.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

/// A flown line array of eight cabinets of one product.
class TFrameSystem : public TKPSimBaseItem, public TKPDrawLynArraySystemQuery
{
public:
    TFrameSystem(TKPProtoSpeaker* aProto, const T3Vector& aPos, double aAngle)
        : TKPSimBaseItem(it_System), Proto(aProto)
    {
        Pos.P = aPos;
        Pos.A = {-3, aAngle, 0};
        Set_DrawElement(std::make_unique<TKPDrawGL_LynArray>(this));
        static_cast<TKPDrawGL_LynArray&>(*Get_DrawElement()).Setup_FromSystem(*this);
    }
    TKPPosRec Get_Position() const override { return Pos; }
    bool IsLynArrayFlown() const override { return true; }
    TLynClusterTypes Get_ClusterType() const override { return hwc_FlownVert; }
    int32_t Get_NumArrayCabinets() const override { return 8; }
    TKPProtoSpeaker* Get_CabinetPrototype(int32_t) const override { return Proto; }
    TKPLynRigJointRec Get_CabinetJoint(int32_t i) const override { return {true, 1.0 * i, 0, 0}; }
    int32_t Get_CabinetXPRIndex(int32_t) const override { return 0; }
    bool Get_CabinetIsMute(int32_t) const override { return false; }
    TKPIndividualCardioTypes Get_CabinetIndividualCardio(int32_t) const override { return inc_FR; }
    TKPUserRadDirTypes Get_UserRadDirType() const override { return kpprd_Right; }
    TKPSetup* Get_CabinetSetup(int32_t) const override { return nullptr; }

    TKPProtoSpeaker* Proto = nullptr;
    TKPPosRec Pos;
};

/// The hall: the view's window, its planes and arrays.
struct TFrameScene
{
    /// aCopies halls one behind the other (the pick's cost grows with them).
    explicit TFrameScene(int aCopies)
    {
        auto* proto = dynamic_cast<TKPProtoSpeaker*>(Catalogue().Get_ProtoType(QStringLiteral("K12")));
        if (!proto) std::abort();
        for (int c = 0; c < aCopies; ++c) Add_Hall(proto, 40.0 * c);
        TList list;
        for (const auto& p : Planes) list.Add(p->Get_VenueDrawElement());
        for (const auto& s : Systems) list.Add(s->Get_DrawElement());
        W = std::make_unique<TKPDrawGLControlWidget>(false);
        W->resize(1000, 700);
        W->show();
        for (int i = 0; i < 1000 && !W->HasContext(); ++i) QApplication::processEvents();
        W->Get_View().Setup_DrawElements(&list);
    }

    void Add_Hall(TKPProtoSpeaker* proto, double dy)
    {
        // 10 x 16 floor tiles of 3 x 2 m, rising 0.15 m a row, audience planes
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 16; ++j) {
                const double x0 = -15 + 3 * i, y0 = dy + 2 * j, z = 0.15 * j;
                Planes.push_back(std::make_unique<TKPVenueItemQuad>(
                    T3VectorVector{{x0, y0, z}, {x0 + 3, y0, z}, {x0 + 3, y0 + 2, z}, {x0, y0 + 2, z}}, kpa_Seated, 0,
                    QStringLiteral("Tile"), false));
            }
        // 40 walls and balcony fronts
        for (int k = 0; k < 40; ++k) {
            const double y0 = dy + 0.8 * k, x = (k % 2) ? 15 : -15;
            Planes.push_back(std::make_unique<TKPVenueItemQuad>(
                T3VectorVector{{x, y0, 0}, {x, y0 + 0.8, 0}, {x, y0 + 0.8, 12}, {x, y0, 12}}, kpa_NoAudience, 0,
                QStringLiteral("Wall"), false));
        }
        for (int n = 0; n < 30; ++n)
            Systems.push_back(std::make_unique<TFrameSystem>(proto, T3Vector(-14 + n, dy - 1, 10 + 0.1 * n), 5.0 * n));
    }

    std::vector<std::unique_ptr<TKPVenueItemQuad>> Planes;
    std::vector<std::unique_ptr<TFrameSystem>> Systems;
    std::unique_ptr<TKPDrawGLControlWidget> W;
};

TFrameScene* Scene(benchmark::State& state, int aCopies = 1)
{
    static int argc = 1;
    static char name[] = "bench_DrawGL";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X display: run under xvfb-run");
        return nullptr;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    static TFrameScene* scenes[5] = {};
    TFrameScene*& scene = scenes[aCopies];
    if (!scene) scene = new TFrameScene(aCopies);
    if (!scene->W->HasContext()) {
        state.SkipWithError("no OpenGL context");
        return nullptr;
    }
    return scene;
}

void BM_DrawGLFrame(benchmark::State& state)
{
    TFrameScene* s = Scene(state);
    if (!s) return;
    s->W->makeCurrent();
    QOpenGLFramebufferObject fbo(1000, 700, QOpenGLFramebufferObject::CombinedDepthStencil);
    fbo.bind();
    for (auto _ : state) {
        s->W->Draw_Scene(GLSquareViewport(1000, 700), 1000, 700);
        glFinish();
    }
    fbo.release();
    s->W->doneCurrent();
}
BENCHMARK(BM_DrawGLFrame)->Unit(benchmark::kMillisecond);

/// The frame as it was drawn when every frame built its font lists anew:
/// beside BM_DrawGLFrame, what building them once per context saves.
void BM_DrawGLFrameFontsPerFrame(benchmark::State& state)
{
    TFrameScene* s = Scene(state);
    if (!s) return;
    s->W->makeCurrent();
    QOpenGLFramebufferObject fbo(1000, 700, QOpenGLFramebufferObject::CombinedDepthStencil);
    fbo.bind();
    for (auto _ : state) {
        GLDeleteFontLists(GLCreateFontLists(-KPGL::FontHeight, 0, QStringLiteral("Tahoma")));
        s->W->Draw_Scene(GLSquareViewport(1000, 700), 1000, 700);
        glFinish();
    }
    fbo.release();
    s->W->doneCurrent();
}
BENCHMARK(BM_DrawGLFrameFontsPerFrame)->Unit(benchmark::kMillisecond);

void BM_DrawGLFrameToPicture(benchmark::State& state)
{
    TFrameScene* s = Scene(state);
    if (!s) return;
    QImage img(1000, 700, QImage::Format_RGB32);
    for (auto _ : state) {
        s->W->Draw_ToBitmap(img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_DrawGLFrameToPicture)->Unit(benchmark::kMillisecond);

/// A pick at the middle of the view, where the floor, walls and arrays
/// overlap: in the hall (1) and in four halls one behind the other (4).
void BM_DrawGLPick(benchmark::State& state)
{
    TFrameScene* s = Scene(state, int(state.range(0)));
    if (!s) return;
    uint32_t name = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s->W->Pick({500, 300}, true, name));
}
BENCHMARK(BM_DrawGLPick)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
