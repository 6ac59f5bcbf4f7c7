#pragma once

// The 3D view's window: an OpenGL widget (compatibility profile) that owns
// the view (KP_DrawGL) and draws its scene, on the screen and into
// pictures. One frame clears to the background, sets the view's camera,
// draws the coordinate axes, the elements in the view's order (systems
// before venue planes, each group's "draw last" elements after the others),
// the vertex markers and the 2D overlay of the move views, the texts in the
// corner and the orientation cross. The font lists and the textures live
// for one frame only. GUI thread only.

#include "KP_DrawGL.h"
#include "Platform/DragObject.h"
#include "Platform/WinMessages.h"

#include <QImage>
#include <QOpenGLWidget>

#include <memory>
#include <vector>

/// Installs the rotation cursor under its screen-cursor number (once; needs
/// the GUI application).
void InitializeDrawGLCursors();

class TKPDrawGL_VenueItemVertex;

/// What a drag inside the program carries: a drag object of the platform
/// (a product from the speaker list), owned by the drag's source.
using TKPDragObjectMimeData = TDragObjectMimeData;

class TKPDrawGLControlWidget : public QOpenGLWidget, public TKPDrawGLViewLink
{
public:
    /// A preview inside a dialog posts nothing to the main window.
    explicit TKPDrawGLControlWidget(bool aIsDialog, QWidget* aParent = nullptr);
    ~TKPDrawGLControlWidget() override;

    TKPDrawGLControl& Get_View() { return *FView; }
    const TKPDrawGLControl& Get_View() const { return *FView; }

    // TKPDrawGLViewLink
    void Invalidate() override { update(); }
    void Repaint() override { repaint(); }
    QSize Get_ClientSize() const override { return size(); }

    /// True once the widget has a rendering context of the compatibility profile.
    bool HasContext() const { return FHasContext; }
    /// One frame into the square viewport of a drawing area of w x h pixels,
    /// on the context current on the calling thread; the area is filled
    /// with the widget's colour while the scene has no size.
    void Draw_Scene(const TRectRec& aViewport, int32_t w, int32_t h);
    /// One frame with the camera t, into its viewport.
    void Draw_Scene(const TKPGLViewTransform& t);
    /// One frame into a picture of the bitmap's size (32-bit); false, and
    /// the bitmap untouched, without a rendering context. aForPrinting: the
    /// camera of Get_PrintViewTransform (what the window shows, fitted into
    /// the picture and filling it), else the window's square viewport.
    bool Draw_ToBitmap(QImage& aBitmap, bool aForPrinting = false);
    /// The picture for printing at aTotal_Bitmap's size: the scene, filled
    /// with what the window shows, and the legends beside it. The legends
    /// may be null pictures; without them the scene takes the whole picture.
    bool DrawForPrinting(const QImage& aLevelLegend_Bitmap, const QImage& aHeader_Bitmap, const QImage& aParam_Bitmap,
                         QImage& aTotal_Bitmap);
    /// The picture for the clipboard at aFactor times the window's size.
    bool DrawForClipboard(int32_t aFactor, const QImage& aLevelLegend_Bitmap, const QImage& aHeader_Bitmap,
                          const QImage& aParam_Bitmap, QImage& aTotal_Bitmap);

    // ------------------------------------------------------------ picking
    /// The nearest pick name under the pointer (client pixels) of the ranges
    /// the view type searches, drawn in OpenGL's selection mode in a box of
    /// 5 x 5 pixels; with aWithSPL the view's value readout at the pointer
    /// is computed too. The selection buffer grows until every hit fits.
    /// False without a context, a camera or a hit.
    bool Pick(QPoint aMousePos, bool aWithSPL, uint32_t& aName);
    /// Picks and marks the element of the name for selection; true when it
    /// may move in the view type.
    bool Pick_Element(QPoint aMousePos, bool aCheckSubElements);
    /// Picks and selects at once (toggling with aToggle); the element or nil.
    TKPDrawElement* Pick_AndSelect(QPoint aMousePos, bool aToggle);
    /// Picks and sets the hover flags; true when an element is hovered.
    bool Pick_Hover(QPoint aMousePos);
    /// Picks a vertex of the selected venue plane and selects it; false
    /// without a selected plane or a vertex under the pointer.
    bool Pick_Vertex(QPoint aMousePos);
    /// The selected vertices of the first selected venue plane take the
    /// pointer as their click offset.
    void Set_VertexClickOffset(QPoint aMousePos);
    /// The end of a vertex drag: the vertex undo list takes the old
    /// coordinate, a polygon takes the new one, and the main window is told.
    void Finish_VertexMove();
    /// The selected vertex of the first selected venue plane; nil if none.
    TKPDrawGL_VenueItemVertex* Get_Sel_DrawGL_VenueItemVertex() const;

    // ------------------------------------------------------------ input
    /// Where 0x9813 (a right-button release) goes; the parent widget when nil.
    void Set_OwnerWindow(QObject* aOwner) { FOwner = aOwner; }
    /// Whether a drag source may drop here: a product from the speaker list.
    bool DragOver(const TObject* aSource) const;
    /// A product dropped at a client pixel: in a move view its drop position
    /// takes the world point there; unless in a dialog the main window is told.
    void DragDrop(TObject* aSource, QPoint aPos);
    /// The hover marks of the vertex view follow a pointer outside the view's
    /// press handling (a screen position).
    void External_MouseMove_MoveModes(QPoint aScreenMousePos);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; } // the arrows and Tab stay with the view

    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int w, int h) override;

private:
    /// The client area in the widget's colour (no scene size yet).
    void Draw_Empty();
    void Compose(const TKPDrawGLPictureLayout& aLayout, const QImage& aScene, const QImage& aLegend,
                 const QImage& aHeader, const QImage& aParam, QImage& aTotal) const;

    /// The font lists of the current context, built on its first frame and
    /// kept until the context goes or the widget does.
    uint32_t Get_ContextFont(QOpenGLContext* aContext);
    void Free_ContextFont();

    /// The element drawn by its kind's routine (venue planes bind their pictures).
    void Draw_OneElement(const TKPDrawElement& aElement, uint32_t aFont, bool aPick);

    void MouseDown(QMouseEvent* e, bool aDblClick);
    void MouseUp_Left();
    void Drag_Scene();
    bool Drag_Shift();
    void Drag_FocusRect();
    bool Drag_Elements();
    bool Drag_Vertex();
    void Hover_Move();
    void Post_ToOwner(uint32_t aMsg, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<TKPDrawGLControl> FView;
    std::vector<uint32_t> FPickBuffer;
    TGLDrawList FList; ///< the storage every element's drawing reuses
    bool FHasContext = false;
    QOpenGLContext* FFontContext = nullptr;
    uint32_t FFont = 0;
    QObject* FOwner = nullptr;
    QPoint FPressPos; ///< where the press began (the quadrangle's question counts from there)
};
