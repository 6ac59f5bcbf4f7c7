#pragma once

// The companion's room view: an OpenGL widget with its own compatibility
// context and orthographic camera that shows the room and its speakers,
// turns with the mouse and the arrows, zooms with the wheel and the page
// keys, and selects speaker groups by clicking; and the borderless window
// that hosts it in the main window's right panel.

#include "Roomcast_DrawGL_Control.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QWidget>

class TWStreamer;

namespace Roomcast {

class TRoomcastDrawGLControlWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit TRoomcastDrawGLControlWidget(QWidget* aParent = nullptr);

    TRoomcastDrawGLControl& View() { return FView; }
    const TRoomcastDrawGLControl& View() const { return FView; }
    bool Get_HasContext() const { return FHasContext; }
    TRoomcastSelTypes Get_SelType() const { return FSelType; }
    /// The pick name under a client point; 0 for none.
    uint32_t Pick_Name(QPoint aPos);
    /// Renders the scene into the picture at its size; false without OpenGL.
    bool Render_ToBitmap(QImage& aBitmap);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; } // the arrows stay with the view

private:
    TIntRect ClientRect() const;

    TRoomcastDrawGLControl FView;
    bool FHasContext = false;
    bool FMouseDragged = false;
    QPoint FMousePos;
    TRoomcastSelTypes FSelType = kpst_Free;
};

class TForm_DrawGL : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_DrawGL(QWidget* aOwner, bool aIsDialog = false);

    TRoomcastDrawGLControlWidget& Control() { return *FDrawGLControl; }
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);
    void NewProject();
    void Setup_DrawElements(const TRoomcastDrawElements* aElements);
    void Draw();
    /// The scene rendered into the picture at its size.
    bool DrawForPrinting(QImage& aBitmap);

private:
    TRoomcastDrawGLControlWidget* FDrawGLControl;
};

} // namespace Roomcast
