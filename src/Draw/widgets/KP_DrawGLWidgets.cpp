/*
 * Draws the frames of the 3D view and finds what lies under the pointer. The window and pictures
 * both end in Draw_Scene, which draws with a camera obtained from FView, while Pick sends the
 * elements through the same Draw_OneElement in selection mode. All of this needs a current OpenGL
 * context: Qt provides it for paintGL, whereas Pick and Draw_ToBitmap make it current themselves
 * and release it at the end. FList is scratch storage shared by these paths. The font lists are
 * cached for one context at a time, while the textures are made and freed within each frame.
 */
#include "KP_DrawGLWidgets.h"

#include "Draw_ResStr.h"
#include "KP_DrawGL_ElementGL.h"
#include "KP_DrawGL_Utils.h"
#include "KP_DrawGL_UtilsGL.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_DrawGL_VenueItemGL.h"
#include "Platform/Application.h"
#include "Platform/CursorTable.h"
#include "W_OpenGLGL.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QOpenGLContext>
#include <QPainter>
#include <QPixmap>


// The resource file of the cursor lives in this static library: its
// registration has to be asked for by name (outside any namespace).
static void InitDrawGLCursorResources() { Q_INIT_RESOURCE(KP_DrawGLCursors); }

void InitializeDrawGLCursors()
{
    // The flag is set only after a pass with a GUI application, so a call that comes too early
    // does no harm and a later one still loads the cursor. A picture that fails to load also
    // counts as done and is not tried again.
    static bool loaded = false;
    if (loaded || !HasGuiApplication()) return;
    InitDrawGLCursorResources();
    const QPixmap pm(QStringLiteral(":/cursors/DrawGL_Rot_Cur"));
    // The two 15s are the hot spot, counted in pixels from the picture's top left corner.
    if (!pm.isNull()) SetScreenCursor(KPGL::crDrawGLRot, QCursor(pm, 15, 15));
    loaded = true;
}

namespace {


/// The textures of one frame, freed however the frame ends: their names
/// are the process's one set, which every context binds anew.
class TDrawGLFrameTextures
{
public:
    TDrawGLFrameTextures() { GLCreateTextures(); }
    ~TDrawGLFrameTextures() { GLFreeTextures(); }
    // A copy would free the same textures a second time when its own scope ends.
    TDrawGLFrameTextures(const TDrawGLFrameTextures&) = delete;
    TDrawGLFrameTextures& operator=(const TDrawGLFrameTextures&) = delete;
};

} // namespace

TKPDrawGLControlWidget::TKPDrawGLControlWidget(bool aIsDialog, QWidget* aParent)
    : QOpenGLWidget(aParent), FView(std::make_unique<TKPDrawGLControl>(aIsDialog))
{
    InitializeDrawGLCursors();
    // Qt creates the context from this format when the widget is first shown, so it has to be set
    // here; a later call would come too late.
    setFormat(GLRequestedFormat(false, true));
    setFocusPolicy(Qt::StrongFocus);
    // products dragged from the side panel are dropped here (a preview takes none)
    setAcceptDrops(!aIsDialog);
    FView->Set_ViewLink(this);
}

TKPDrawGLControlWidget::~TKPDrawGLControlWidget()
{
    // FView is a member and is destroyed only after this body has run. Cutting the link first
    // keeps it from calling back into a widget that is already being taken down.
    FView->Set_ViewLink(nullptr);
    // the font lists go with the widget; the textures went with their frame
    Free_ContextFont();
}

// aContext has to be the current context, because display lists are created in whichever context
// is current. One set is cached: a call with another context frees the old set and builds a new
// one, so drawing in two contexts by turns rebuilds the lists at each change.
uint32_t TKPDrawGLControlWidget::Get_ContextFont(QOpenGLContext* aContext)
{
    if (FFontContext == aContext && FFont != 0) return FFont;
    Free_ContextFont();
    FFont = GLCreateFontLists(-KPGL::FontHeight, 0, QStringLiteral("Tahoma"));
    FFontContext = aContext;
    // a context that goes takes its lists with it
    connect(aContext, &QOpenGLContext::aboutToBeDestroyed, this, [this, aContext] {
        if (FFontContext != aContext) return;
        // Lists can be deleted only while their context is current. The widget can make its own
        // context current for this; for another one it deletes them only if that context happens
        // to be current already.
        if (aContext == context()) {
            makeCurrent();
            GLDeleteFontLists(FFont);
            doneCurrent();
        } else if (aContext == QOpenGLContext::currentContext()) {
            GLDeleteFontLists(FFont);
        }
        // Forgetting the address matters as much as the lists: a new context could be allocated at
        // the same place and would then seem to own the old font number.
        FFontContext = nullptr;
        FFont = 0;
    });
    return FFont;
}

void TKPDrawGLControlWidget::Free_ContextFont()
{
    if (FFontContext == nullptr) return;
    // Removes the connection made by Get_ContextFont, so that rebuilding the font for the same
    // context later does not leave two handlers behind.
    disconnect(FFontContext, &QOpenGLContext::aboutToBeDestroyed, this, nullptr);
    // Noted before makeCurrent replaces it, since it is needed again to restore the caller's
    // context.
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (current == FFontContext) {
        GLDeleteFontLists(FFont);
    } else if (FFontContext == context()) {
        makeCurrent();
        GLDeleteFontLists(FFont);
        doneCurrent();
        // the caller's context, if any, current again
        if (current != nullptr && current->surface() != nullptr) current->makeCurrent(current->surface());
    }
    FFontContext = nullptr;
    FFont = 0;
}

void TKPDrawGLControlWidget::initializeGL()
{
    // the view draws with OpenGL 1.x calls: a core profile cannot run them
    const QOpenGLContext* c = context();
    // This flag gates paintGL, Pick and Draw_ToBitmap. With a core profile the widget stays alive
    // but draws nothing, and picks report no hit.
    FHasContext = c && c->isValid() && c->format().profile() != QSurfaceFormat::CoreProfile;
    if (!FHasContext) MsgDlgError(ResStr(DrawStr::SNoRenderingContext));
}

// The sizes Qt passes are ignored, because paintGL works out the pixel size anew for each frame.
void TKPDrawGLControlWidget::resizeGL(int, int) { FView->Update_SelectorRect(); }

void TKPDrawGLControlWidget::paintGL()
{
    if (!FHasContext) return;
    const qreal r = devicePixelRatioF();
    // Qt's sizes are logical, OpenGL's are device pixels, and the product is cut to a whole
    // number: a width of 801 at a ratio of 1.25 gives 1001.
    const int32_t w = int32_t(width() * r), h = int32_t(height() * r);
    Draw_Scene(GLSquareViewport(w, h), w, h);
}

void TKPDrawGLControlWidget::Draw_Empty()
{
    const QColor c = palette().color(backgroundRole());
    GLClearView(c.redF(), c.greenF(), c.blueF());
}

void TKPDrawGLControlWidget::Draw_Scene(const TRectRec& aViewport, int32_t w, int32_t h)
{
    if (!QOpenGLContext::currentContext()) return;
    TKPGLViewTransform t;
    if (!FView->Get_ViewTransform(w, h, t)) {
        Draw_Empty();
        return;
    }
    // The caller's viewport replaces the one that Get_ViewTransform filled in; the rest of the
    // camera stays as computed for w x h.
    t.Viewport = aViewport;
    Draw_Scene(t);
}

void TKPDrawGLControlWidget::Draw_Scene(const TKPGLViewTransform& t)
{
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    if (!ctx) return;
    const TRectRec& aViewport = t.Viewport;
    TGLFPUGuard fpu;
    // Leaving here is still simple, as neither textures nor font lists have been asked for yet.
    if (!GLActivateAndClear(ctx->surface(), ctx, GLColorVec(KPGL::BackgroundColor))) return;
    GLEnableSmoothing();
    // Lives to the end of the function, so the textures are there for every element and are freed
    // after GLFinishFrame.
    const TDrawGLFrameTextures textures;
    const uint32_t font = Get_ContextFont(ctx);
    const TKPDrawGLControl& v = *FView;
    const TKPDrawViewTypes vt = v.Get_DrawViewType();
    const TKPShowSet show = v.Get_ShowSet();

    GLEndSelection();   // never left in selection mode
    GLSetViewCamera(t, aViewport);

    // FList outlives the frame, so it is emptied before each refill; only its storage is meant to
    // be reused.
    FList.Clear();
    v.Fill_CoordSystem(FList);
    GLDrawList(FList);

    for (const TKPDrawElement* e : v.Get_DrawOrder()) Draw_OneElement(*e, font, false);

    // The vertex markers come first, while the 3D camera is still set. Selectors, rubber band and
    // the vertex marks of a drag or hover follow after DrawGLSet2D, since they are placed in the
    // flat overlay.
    if (IsMoveViewType(vt)) {
        auto drawVertices = [&](const TKPDrawElement& e) {
            FList.Clear();
            e.GLDraw_Vertices(FList, font, false);
            GLDrawList(FList);
        };
        // The venue view marks the vertices of the selected plane alone, the vertex view those of
        // all elements, and the speaker view none.
        if (vt == dvt_MoveVenue) {
            if (const TKPDrawElement* sel = v.Get_SelVenueElement()) drawVertices(*sel);
        } else if (vt == dvt_MoveVertex) {
            for (int32_t i = 0; i < v.Get_ElementCount(); ++i) drawVertices(*v.Get_Element(i));
        }

        DrawGLSet2D(aViewport);
        if (IsMoveItemViewType(vt)) {
            for (int32_t i = 0; i < v.Get_ElementCount(); ++i) GLDraw_Selector(*v.Get_Element(i));
            GLDraw_Selector2D(v.Get_DrawSelector());
        }
        switch (v.Get_SelType()) {
        case kpst_FocusRect: GLDrawFocusRect(v.Get_FocusRect()); break;
        case kpst_MoveVertex:
        case kpst_Free:
            // Hover marks belong to the vertex view. In the other move views kpst_Free draws
            // nothing here.
            if (v.Get_SelType() == kpst_Free && vt != dvt_MoveVertex) break;
            for (int32_t i = 0; i < v.Get_ElementCount(); ++i) {
                FList.Clear();
                if (v.Get_SelType() == kpst_MoveVertex)
                    v.Get_Element(i)->GLDraw_MovingVertex(FList);
                else
                    v.Get_Element(i)->GLDraw_Hovering(FList);
                GLDrawList(FList);
            }
            break;
        default: break;
        }
    }

    // Set again because the branch above runs only in the move views, and the texts and the cross
    // need the 2D projection in every view.
    DrawGLSet2D(aViewport);
    GLDrawInfoTexts(font, show, v.Get_LabelStr(), v.Get_PosStr(), v.Get_LaserPointStr(), v.Get_SPLPickStr());
    GLDrawAxesCross(t.Rotation, font, GLColorVec(KPGL::TextColor), aViewport, 0.05);
    GLFinishFrame();
}

void TKPDrawGLControlWidget::Draw_OneElement(const TKPDrawElement& aElement, uint32_t aFont, bool aPick)
{
    const TKPDrawGLControl& v = *FView;
    // Venue planes have a drawing routine of their own; everything else goes to the general one.
    // Frames and picks both come through here, so they choose the same routine for an element.
    if (const auto* venue = dynamic_cast<const TKPDrawGL_VenueItem*>(&aElement))
        GLDraw_VenueItem(*venue, FList, aFont, v.Get_ShowSet(), v.Get_DrawViewType(), false, aPick);
    else
        GLDraw_Element(aElement, FList, aFont, v.Get_ShowSet(), v.Get_DrawViewType(), false, aPick);
}

bool TKPDrawGLControlWidget::Pick(QPoint aMousePos, bool aWithSPL, uint32_t& aName)
{
    // Cleared before the first return, because Pick_Element, Pick_AndSelect and Pick_Hover ignore
    // the result and pass the name on.
    aName = 0;
    if (!FHasContext) return false;
    const qreal r = devicePixelRatioF();
    const int32_t w = int32_t(width() * r), h = int32_t(height() * r);
    TKPGLViewTransform t;
    if (!FView->Get_ViewTransform(w, h, t)) return false;
    const int32_t x = int32_t(aMousePos.x() * r);
    const TRectRec& vp = t.Viewport;
    // For a square viewport centred on the area, 2 * Y + W is the area's height. With Y = -100 and
    // W = 800 that is 600, and a pointer at y = 100 becomes 500 from the bottom.
    const int32_t yUp = 2 * vp.Y + vp.W - int32_t(aMousePos.y() * r); // OpenGL counts from the bottom
    const double pickAt[2] = {double(x), double(yUp)};
    // Fetched once, so that each retry below draws the same elements in the same order.
    const std::vector<TKPDrawGLControl::TKPPickDrawRec> order = FView->Get_PickOrder();

    // the frame on the screen stays as it is: a pick draws in selection
    // mode only and clears nothing, so the readout finds the frame's depth
    makeCurrent();
    TGLFPUGuard fpu;
    // a buffer too small for all hits gives none: grow it and draw again
    constexpr size_t firstSize = 128, maxSize = size_t(1) << 22;
    int32_t hits = -1;
    // The sizes run 128, 512, 2048 and so on up to 2097152, the eighth and last within the limit.
    // If that is still too small, hits stays -1 and the pick counts as a miss.
    for (size_t size = firstSize; hits < 0 && size <= maxSize; size *= 4) {
        // OpenGL writes into this memory until GLEndSelection, so the vector must not be resized
        // in between.
        FPickBuffer.assign(size, 0);
        GLBeginSelection(FPickBuffer);
        GLSetViewCamera(t, vp, pickAt);
        // what lies wholly outside the pick's small volume is not drawn
        GLSetDrawListCulling(true);
        for (const TKPDrawGLControl::TKPPickDrawRec& d : order) {
            if (d.Vertices) {
                FList.Clear();
                d.Element->GLDraw_Vertices(FList, 0, true);
                GLDrawList(FList);
            }
            Draw_OneElement(*d.Element, 0, true);
        }
        GLSetDrawListCulling(false);
        hits = GLEndSelection();
    }
    if (aWithSPL) {
        // the readout unprojects through the view's own camera, not the pick box
        // along the line of sight to the map it meets first, in every view
        GLSetViewCamera(t, vp);
        T3Vector nearPoint, farPoint;
        // When the ray cannot be computed the readout is emptied, so the value of an earlier
        // pointer position does not stay on show.
        FView->Set_SPLPickStr(GLUnProjectRay(x, yUp, nearPoint, farPoint) ? FView->Calc_SPLPickStr(nearPoint, farPoint)
                                                                         : QString());
    }
    const bool found = hits > 0 && FView->Find_PickName(hits, FPickBuffer, aName);
    GLFinishFrame();
    doneCurrent();
    return found;
}

bool TKPDrawGLControlWidget::Pick_Element(QPoint aMousePos, bool aCheckSubElements)
{
    uint32_t name = 0;
    Pick(aMousePos, true, name);
    return FView->Select_OnPickname(name, aCheckSubElements);
}

TKPDrawElement* TKPDrawGLControlWidget::Pick_AndSelect(QPoint aMousePos, bool aToggle)
{
    // Returning before the pick also means that the value readout is not renewed.
    if (FView->Get_ForbitSelection()) return nullptr;
    uint32_t name = 0;
    Pick(aMousePos, true, name);
    return FView->Select_PickedElement(name, aToggle);
}

bool TKPDrawGLControlWidget::Pick_Hover(QPoint aMousePos)
{
    uint32_t name = 0;
    Pick(aMousePos, true, name);
    return FView->Hover_OnPickname(name);
}

bool TKPDrawGLControlWidget::Draw_ToBitmap(QImage& aBitmap, bool aForPrinting)
{
    if (!FHasContext || aBitmap.isNull()) return false;
    makeCurrent();
    const int32_t w = aBitmap.width(), h = aBitmap.height();
    // The drawing runs as a callback, and Draw_Scene asks for the context current at that moment.
    // The window's device pixel size goes to the print camera beside the picture's own size.
    const bool ok = GLRenderToImage(aBitmap, [this, w, h, aForPrinting] {
        TKPGLViewTransform t;
        const qreal r = devicePixelRatioF();
        if (!aForPrinting)
            Draw_Scene(GLSquareViewport(w, h), w, h);
        else if (FView->Get_PrintViewTransform(w, h, QSize(int(width() * r), int(height() * r)), t))
            Draw_Scene(t);
        else
            Draw_Empty();
    });
    doneCurrent();
    return ok;
}

void TKPDrawGLControlWidget::Compose(const TKPDrawGLPictureLayout& aLayout, const QImage& aScene, const QImage& aLegend,
                                     const QImage& aHeader, const QImage& aParam, QImage& aTotal) const
{
    // The target is replaced by a new picture, so whatever it held before is lost. White shows
    // wherever neither the scene nor a legend covers it.
    aTotal = QImage(aLayout.Total, QImage::Format_RGB32);
    aTotal.fill(Qt::white);
    QPainter p(&aTotal);
    p.drawImage(QPoint(0, 0), aScene);
    if (!aHeader.isNull()) p.drawImage(aLayout.HeaderPos, aHeader);
    if (!aLegend.isNull()) p.drawImage(aLayout.LegendPos, aLegend);
    if (!aParam.isNull()) p.drawImage(aLayout.ParamPos, aParam);
}

bool TKPDrawGLControlWidget::DrawForPrinting(const QImage& aLevelLegend_Bitmap, const QImage& aHeader_Bitmap,
                                             const QImage& aParam_Bitmap, QImage& aTotal_Bitmap)
{
    // aTotal_Bitmap is both input and output: its size sets the layout, and Compose then replaces
    // it. When a step fails before that, the caller's picture is left as it was.
    const TKPDrawGLPictureLayout l = DrawGL_PrintingLayout(aTotal_Bitmap.size(), aLevelLegend_Bitmap.size(),
                                                           aHeader_Bitmap.size(), aParam_Bitmap.size());
    if (l.Scene.isEmpty()) return false;
    QImage scene(l.Scene, QImage::Format_RGB32);
    if (!Draw_ToBitmap(scene, true)) return false;
    Compose(l, scene, aLevelLegend_Bitmap, aHeader_Bitmap, aParam_Bitmap, aTotal_Bitmap);
    return true;
}

bool TKPDrawGLControlWidget::DrawForClipboard(int32_t aFactor, const QImage& aLevelLegend_Bitmap,
                                              const QImage& aHeader_Bitmap, const QImage& aParam_Bitmap,
                                              QImage& aTotal_Bitmap)
{
    // Here the size comes from the window and aFactor; what aTotal_Bitmap held before plays no
    // part.
    const TKPDrawGLPictureLayout l = DrawGL_ClipboardLayout(aFactor, size(), aLevelLegend_Bitmap.size(),
                                                            aHeader_Bitmap.size(), aParam_Bitmap.size());
    if (l.Scene.isEmpty()) return false;
    QImage scene(l.Scene, QImage::Format_RGB32);
    if (!Draw_ToBitmap(scene)) return false;
    Compose(l, scene, aLevelLegend_Bitmap, aHeader_Bitmap, aParam_Bitmap, aTotal_Bitmap);
    return true;
}
