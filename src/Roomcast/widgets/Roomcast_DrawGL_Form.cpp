/*
 * Turns Qt's mouse, wheel, key and paint events into calls on FView, which keeps the camera and
 * the elements, and has the scene drawn by OpenGL. A press picks the kind of drag, moves turn or
 * shift the view, and a release without a move selects what lies under the pointer. Input handlers
 * change FView first and then ask for a repaint, so the drawing itself waits for paintGL. Drawing
 * and picking depend on the check made in initializeGL. The hosting window passes project data and
 * view state through to the same FView.
 */
#include "Roomcast_DrawGL_Form.h"

#include "Roomcast_DrawGL_UtilsGL.h"
#include "Roomcast_ResStr.h"

#include "W_ProcsForms.h"
#include "W_OpenGLGL.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QWheelEvent>

namespace Roomcast {

TRoomcastDrawGLControlWidget::TRoomcastDrawGLControlWidget(QWidget* aParent) : QOpenGLWidget(aParent)
{
    // Qt reads the format when it creates the context, so it has to be set before the widget is
    // first shown.
    setFormat(GLRequestedFormat(false, true));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 200);
}

void TRoomcastDrawGLControlWidget::initializeGL()
{
    const QOpenGLContext* c = context();
    // A core profile is refused like a missing or invalid context. While the flag is false,
    // paintGL, Pick_Name and Render_ToBitmap return without touching OpenGL.
    FHasContext = c && c->isValid() && c->format().profile() != QSurfaceFormat::CoreProfile;
    if (!FHasContext) MsgDlgError(ResStr(RoomcastStr::SNoGLContext));
}

void TRoomcastDrawGLControlWidget::paintGL()
{
    if (!FHasContext) return;
    const qreal r = devicePixelRatioF();
    const QColor bk = palette().color(backgroundRole());
    RoomcastGLRender(FView, int32_t(width() * r), int32_t(height() * r), T3Vector(bk.redF(), bk.greenF(), bk.blueF()));
}

uint32_t TRoomcastDrawGLControlWidget::Pick_Name(QPoint aPos)
{
    if (!FHasContext) return 0;
    const qreal r = devicePixelRatioF();
    // Qt makes the context current for paintGL but not for mouse events, from which this is
    // called.
    makeCurrent();
    // Qt counts y from the top in logical pixels, OpenGL from the bottom in device pixels. With a
    // height of 400, a ratio of 2 and y = 100, h is 800 and the row picked is 800 - 200 = 600.
    const int32_t h = int32_t(height() * r);
    const uint32_t name = RoomcastGLPick(FView, int32_t(width() * r), h, int32_t(aPos.x() * r), h - int32_t(aPos.y() * r));
    doneCurrent();
    return name;
}

bool TRoomcastDrawGLControlWidget::Render_ToBitmap(QImage& aBitmap)
{
    if (!FHasContext || aBitmap.isNull()) return false;
    makeCurrent();
    const int32_t w = aBitmap.width(), h = aBitmap.height();
    // The picture's size replaces the widget's here, and the ground is white instead of the
    // palette colour used on screen.
    const bool ok = GLRenderToImage(aBitmap, [this, w, h] { RoomcastGLRender(FView, w, h, T3Vector(1, 1, 1)); });
    doneCurrent();
    return ok;
}

void TRoomcastDrawGLControlWidget::resizeEvent(QResizeEvent* e)
{
    // the room is fitted to the pixels it renders into
    const qreal r = devicePixelRatioF();
    FView.Set_ClientSize(int32_t(width() * r), int32_t(height() * r));
    QOpenGLWidget::resizeEvent(e);
}

TIntRect TRoomcastDrawGLControlWidget::ClientRect() const { return {0, 0, width() - 1, height() - 1}; }

void TRoomcastDrawGLControlWidget::mousePressEvent(QMouseEvent* e)
{
    setFocus();
    FMousePos = e->position().toPoint();
    FMouseDragged = false;
    if (e->button() == Qt::RightButton) return;
    FSelType = kpst_Free;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (e->button() == Qt::LeftButton && !shift) {
        FSelType = kpst_SceneRotation;
        FView.Get_MouseRot().MouseDown(FMousePos, ClientRect(), e->modifiers() & Qt::ControlModifier);
    } else if (shift || e->button() == Qt::MiddleButton) {
        FSelType = kpst_SceneTranslation;
    }
}

void TRoomcastDrawGLControlWidget::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // A press that stays on its pixel leaves FMouseDragged false, so the release counts as a
    // click.
    if (FSelType == kpst_Free || p == FMousePos) return;
    if (FSelType == kpst_SceneRotation) {
        FView.Get_MouseRot().MouseMove(p, ClientRect(), e->modifiers() & Qt::ControlModifier);
    } else {
        FView.Shift_By((p.x() - FMousePos.x()) * FView.Get_Zoom(), (p.y() - FMousePos.y()) * FView.Get_Zoom());
    }
    FMousePos = p;
    FMouseDragged = true;
    update();
}

void TRoomcastDrawGLControlWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton || e->button() == Qt::MiddleButton) {
        if (!FMouseDragged) {
            FView.Select_OnClick(Pick_Name(e->position().toPoint()), e->modifiers() & Qt::ControlModifier);
        } else if (FSelType == kpst_SceneRotation) {
            FView.Get_MouseRot().MouseUp();
        }
        update();
    }
    FMouseDragged = false;
    FSelType = kpst_Free;
}

void TRoomcastDrawGLControlWidget::wheelEvent(QWheelEvent* e)
{
    // One notch of a common wheel is 120 units, so a delta of 240 gives 2 steps.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0) return;
    FView.Wheel(steps, e->modifiers() & Qt::ControlModifier);
    update();
    e->accept();
}

void TRoomcastDrawGLControlWidget::keyPressEvent(QKeyEvent* e)
{
    if (FView.Key(e->key(), e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::ControlModifier, height())) {
        e->accept();
        update();
        return;
    }
    QOpenGLWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- window

TForm_DrawGL::TForm_DrawGL(QWidget* aOwner, bool /*aIsDialog*/) : QWidget(aOwner)
{
    setWindowTitle(ResStr(RoomcastStr::SDrawGLCaption));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    FDrawGLControl = new TRoomcastDrawGLControlWidget(this);
    layout->addWidget(FDrawGLControl);
    resize(400, 400);
}

void TForm_DrawGL::StreamWriter(TWStreamer& S) const { WriteRoomcastViewState(S, FDrawGLControl->View().Get_ViewState()); }

void TForm_DrawGL::StreamReader(TWStreamer& S)
{
    // Starting from the present state keeps the value of any field the reader leaves alone.
    TRoomcastViewState s = FDrawGLControl->View().Get_ViewState();
    ReadRoomcastViewState(S, s);
    FDrawGLControl->View().Set_ViewState(s);
}

void TForm_DrawGL::NewProject()
{
    FDrawGLControl->View().NewProject();
    Setup_DrawElements(nullptr);
}

void TForm_DrawGL::Setup_DrawElements(const TRoomcastDrawElements* aElements)
{
    FDrawGLControl->View().Setup_DrawElements(aElements);
    Draw();
}

void TForm_DrawGL::Draw() { FDrawGLControl->update(); }

bool TForm_DrawGL::DrawForPrinting(QImage& aBitmap) { return FDrawGLControl->Render_ToBitmap(aBitmap); }

} // namespace Roomcast
