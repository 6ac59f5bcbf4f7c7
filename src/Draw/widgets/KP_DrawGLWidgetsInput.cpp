// The 3D view's mouse, keys, wheel and drops: a press picks, selects or
// starts a drag by the view type, the drag turns or pans the view, draws the
// rubber band, moves the selected elements or a vertex, and the release
// finishes it into the undo lists and tells the main window. While a map is
// calculated nothing is selected or moved; the view still turns, pans and
// zooms.
#include "KP_DrawGLWidgets.h"

#include "Draw_ResStr.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_DrawGL_Utils.h"
#include "KP_Prototype_Base.h"
#include "KP_UndoList.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItemPoly.h"
#include "Platform/Application.h"
#include "Platform/CursorTable.h"
#include "Platform/WinMessages.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// The cast gives null for a null element as well as for one that is not a venue plane, so callers
// need a single test.
TKPDrawGL_VenueItem* DrawGLVenueOf(TKPDrawElement* e) { return dynamic_cast<TKPDrawGL_VenueItem*>(e); }

T2Vector DrawGLPix(QPoint p) { return {double(p.x()), double(p.y())}; }

/// Posts to the main window, when there is one.
void DrawGLPostMain(uint32_t aMsg, WPARAM wParam, LPARAM lParam)
{
    if (QObject* main = MainWindowObject()) PostMessage(main, aMsg, wParam, lParam);
}

/// The point of a right-button release in one word: x in the low, y in the
/// high 16 bits, each as a 16-bit two's-complement number.
WPARAM DrawGLPackPoint(QPoint p)
{
    // The step through uint16_t keeps a negative x from spreading its sign bits over the y half:
    // (-1, 5) gives 0x0005FFFF. The receiver has to read each half back as a signed 16-bit number.
    return WPARAM(uint32_t(uint16_t(int16_t(p.x()))) | (uint32_t(uint16_t(int16_t(p.y()))) << 16));
}

} // namespace

// ---------------------------------------------------------------- vertices

TKPDrawGL_VenueItemVertex* TKPDrawGLControlWidget::Get_Sel_DrawGL_VenueItemVertex() const
{
    TKPDrawGL_VenueItem* v = DrawGLVenueOf(FView->Get_SelVenueElement());
    return v ? v->Get_SelectedVertex() : nullptr;
}

bool TKPDrawGLControlWidget::Pick_Vertex(QPoint aMousePos)
{
    TKPDrawGL_VenueItem* v = DrawGLVenueOf(FView->Get_SelVenueElement());
    // Without a selected plane no pick is drawn at all, so the value readout stays as it was too.
    if (!v) return false;
    uint32_t name = 0;
    Pick(aMousePos, true, name);
    // The result of Pick is not looked at: with no hit the name is 0, and the plane decides
    // whether a name belongs to one of its vertices.
    return v->Set_SelectedVertexOnPickname(name);
}

void TKPDrawGLControlWidget::Set_VertexClickOffset(QPoint aMousePos)
{
    if (TKPDrawGL_VenueItem* v = DrawGLVenueOf(FView->Get_SelVenueElement()))
        v->Set_SelectedVertexClickOffset(DrawGLPix(aMousePos));
}

void TKPDrawGLControlWidget::Finish_VertexMove()
{
    TKPDrawGL_VenueItem* v = DrawGLVenueOf(FView->Get_SelVenueElement());
    if (!v || !v->Get_VenueItem()) return;
    int32_t index = -1;
    T3Vector old;
    // Yields the index of the selected vertex and its coordinate from before the drag; without a
    // selected vertex there is nothing to finish.
    if (!v->Get_SelectedVertexParams(index, old)) return;
    // The old coordinate goes to the undo list before Set_AlteredVertex below writes the new one.
    if (TKPUndoList* undo = Get_UndoList(3)) undo->VertexToUndo(v->Get_VenueItem()->Get_ID(), index, old);
    TKPGLViewTransform t;
    if (!FView->Get_ViewTransform(t)) return;
    // The new coordinate is worked out from the release pixel in FMousePos1 with the current
    // camera, so mouseReleaseEvent has to store that position first.
    const T3Vector p = v->Calc_RealPos_Vertex(index, DrawGLPix(FView->FMousePos1), t.Center, t.Shift, t.Norm);
    if (auto* poly = dynamic_cast<TKPVenueItemPoly*>(v->Get_VenueItem())) poly->Set_AlteredVertex(index, p);
    FView->Post_SelectionChanged(3);
}

// ---------------------------------------------------------------- press

void TKPDrawGLControlWidget::Post_ToOwner(uint32_t aMsg, WPARAM wParam, LPARAM lParam)
{
    QObject* owner = FOwner ? FOwner : parentWidget();
    if (owner) PostMessage(owner, aMsg, wParam, lParam);
}

void TKPDrawGLControlWidget::mousePressEvent(QMouseEvent* e) { MouseDown(e, false); }

// Qt sends this in place of the second press, so it must set up the press state just as
// mousePressEvent does. The release that follows acts on FMouseDblClick.
void TKPDrawGLControlWidget::mouseDoubleClickEvent(QMouseEvent* e) { MouseDown(e, true); }

// Records the press and decides in FSelType what the following moves and the release will do.
// Selection made here in the move views is only pending: Apply_PendingSelection completes it on
// release. Every early return leaves kpst_Free, which starts no drag.
void TKPDrawGLControlWidget::MouseDown(QMouseEvent* e, bool aDblClick)
{
    TKPDrawGLControl& v = *FView;
    setFocus(Qt::MouseFocusReason);
    v.FDrawSelector.Reset_DoRotation();
    unsetCursor();
    // Coordinates saved for an earlier drag must not be mixed with those that Save_UndoCoords may
    // store below.
    v.FUndoCoords.Clear();

    const QPoint p = e->position().toPoint();
    const Qt::KeyboardModifiers mods = e->modifiers();
    v.FSelType = kpst_Free;
    v.FHasMovedElement = false;
    // FMousePos0 is the point the next movement is measured from and FMousePos1 the latest one.
    // FPressPos stays fixed until the next press.
    v.FMousePos0 = v.FMousePos1 = FPressPos = p;
    // The rubber band starts with no width or height, which is how the release tells a plain click
    // from a drawn rectangle.
    v.FFocusRect = MakeRect(p.x(), p.y(), p.x(), p.y());
    // mouseMoveEvent ignores the pointer until this is set, and the end of the release clears it.
    v.FMouseClick = true;
    // The middle button counts as Shift, so it pans without a key held.
    v.FShiftPressed = (mods & Qt::ShiftModifier) || e->button() == Qt::MiddleButton;
    v.FCtrlPressed = bool(mods & Qt::ControlModifier);
    v.FMouseDblClick = aDblClick;
    DrawElements_ResetMouseHover(v.FDrawElements);
    // Both are handled on release. The state above still had to be set, because the release reads
    // it.
    if (aDblClick || e->button() == Qt::RightButton) return;

    const TKPDrawViewTypes vt = v.FDrawViewType;
    // Tested ahead of the view types, so a press with Shift in a move view leaves the selection
    // alone and needs no selector rectangle.
    if (v.FShiftPressed && vt != dvt_3D) {
        v.FSelType = kpst_SceneTranslation;
    } else {
        switch (vt) {
        case dvt_3D:
            if (v.FShiftPressed) {
                v.FSelType = kpst_SceneTranslation;
            } else {
                v.FSelType = kpst_SceneRotation;
                // Drag_Scene passes the same rectangle with each move, so the start and the
                // movement are measured against one frame.
                v.FMouseRot->MouseDown(v.FMousePos1, MakeRect(0, 0, width() - 1, height() - 1), v.FCtrlPressed);
            }
            break;
        case dvt_MoveSpeaker:
        case dvt_MoveVenue:
            if (IsCalculating || !v.Update_SelectorRect()) return;
            // The selector is tested before the elements. Otherwise a press on it would clear the
            // selection it stands for, and several elements could not be dragged together.
            if (v.FDrawSelector.CheckForClick(p) || v.FDrawSelector.CheckForRot(p)) {
                if (v.Set_ClickOffsets()) v.FSelType = kpst_Selector;
                // The positions are saved at the press, before a movement can change them.
                v.Save_UndoCoords();
            } else {
                // Ctrl keeps what is already selected, so the pressed element can join it. A press
                // that hits nothing movable starts a rubber band instead.
                if (!v.FCtrlPressed) v.Clear_Selection();
                v.FSelType = Pick_Element(p, false) ? kpst_Select : kpst_FocusRect;
            }
            break;
        case dvt_MoveVertex:
            if (IsCalculating || !v.Update_SelectorRect()) return;
            // The vertices of the plane already selected are tried first. Clearing the selection
            // before this would leave Pick_Vertex without a plane to search.
            if (Pick_Vertex(p)) {
                Set_VertexClickOffset(p);
                v.FSelType = kpst_Select;
            } else {
                v.Clear_Selection();
                // With true the sub-elements are checked as well, so one press can mark a plane
                // and one of its vertices.
                if (Pick_Element(p, true)) {
                    Set_VertexClickOffset(p);
                    v.FSelType = kpst_Select;
                } else {
                    v.FSelType = kpst_FocusRect;
                }
            }
            break;
        case dvt_FixTopView: break;
        }
    }
    v.Update_LabelStrs();
}

// ---------------------------------------------------------------- drag

void TKPDrawGLControlWidget::Drag_Scene()
{
    TKPDrawGLControl& v = *FView;
    // Old position minus new: the shift moves the camera's view against the pointer. Dragging from
    // x = 100 to 110 at a zoom of 0.5 adds -5 to the shift.
    const QPoint d = v.FMousePos0 - v.FMousePos1;
    if (d.x() != 0 || d.y() != 0) {
        // Tells MouseUp_Left that this was a drag; without it the release in the 3D view would
        // select an element.
        v.FMouseDragged = true;
        if (v.FSelType == kpst_SceneRotation) {
            if (HasScreenCursor(KPGL::crDrawGLRot)) setCursor(ScreenCursor(KPGL::crDrawGLRot));
            v.FMouseRot->MouseMove(v.FMousePos1, MakeRect(0, 0, width() - 1, height() - 1), v.FCtrlPressed);
        } else {
            v.FViewPort_Shift.x += d.x() * v.FViewPort_Zoom;
            v.FViewPort_Shift.y += d.y() * v.FViewPort_Zoom;
        }
    }
    // Moved on here because mouseMoveEvent does so only for the drags that return true, and this
    // one returns nothing.
    v.FMousePos0 = v.FMousePos1;
    v.Update_LabelStrs();
    repaint();
}

bool TKPDrawGLControlWidget::Drag_Shift()
{
    TKPDrawGLControl& v = *FView;
    const QPoint d = v.FMousePos0 - v.FMousePos1;
    // False leaves FMousePos0 alone. After a real shift the caller moves it on, so each step is
    // added just once.
    if (d.x() == 0 && d.y() == 0) return false;
    v.FMouseDragged = true;
    v.FViewPort_Shift.x += d.x() * v.FViewPort_Zoom;
    v.FViewPort_Shift.y += d.y() * v.FViewPort_Zoom;
    repaint();
    return true;
}

void TKPDrawGLControlWidget::Drag_FocusRect()
{
    TIntRect& r = FView->FFocusRect;
    // Left and Top stay at the press point, so Right can be smaller than Left, and Bottom smaller
    // than Top, when the pointer goes left or up.
    r.Right = FView->FMousePos1.x();
    r.Bottom = FView->FMousePos1.y();
    if (r.Left != r.Right && r.Top != r.Bottom) repaint();
}

bool TKPDrawGLControlWidget::Drag_Elements()
{
    TKPDrawGLControl& v = *FView;
    if (v.FMousePos1 == v.FMousePos0) return false;
    // Nothing moves yet, but the true returned below lets mouseMoveEvent turn kpst_Select into
    // kpst_Selector and take this point as the new reference.
    if (!v.FHasMovedElement) {
        // the first movement only starts the drag
        v.FHasMovedElement = true;
    } else {
        TKPDrawSelector& sel = v.FDrawSelector;
        // The selector goes first, because the rotation below takes its centre, angle and angle
        // step from it.
        if (sel.HasSelected()) sel.Move_PixPos(v.FMousePos1, v.FCtrlPressed);
        const bool rotating = sel.IsRotation();
        for (TObject* o : v.FDrawElements) {
            auto* el = static_cast<TKPDrawElement*>(o);
            // Selected elements that may not move in this view type stay in place, though the drag
            // as a whole goes on.
            if (!el->MouseMoveAllowed(v.FDrawViewType, false) || !el->Get_IsSelected()) continue;
            if (rotating)
                el->Rotate_PixPos(sel.Get_CenterRealPos(), sel.Get_Alpha(), sel.Get_AlphaDelta(), true);
            else
                el->Move_PixPos(v.FMousePos1);
        }
        // The rotation works from a real centre and the shift from a pixel, so the other kind of
        // position has to be brought up to date afterwards.
        if (rotating)
            v.Update_PixelPositions();
        else
            v.Update_RealPositions();
    }
    repaint();
    // Lets other pending events run during a long drag. User input is held back, as a further
    // mouse move would enter this method again before it has finished.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    v.Update_LabelStrs();
    return true;
}

bool TKPDrawGLControlWidget::Drag_Vertex()
{
    TKPDrawGLControl& v = *FView;
    TKPDrawGL_VenueItem* venue = DrawGLVenueOf(v.Get_SelVenueElement());
    if (v.FMousePos1 == v.FMousePos0 || !venue) return false;
    if (venue->IsPolygone()) {
        if (!v.FHasMovedElement) {
            // The first movement only marks the drag as begun. mouseMoveEvent then switches to
            // kpst_MoveVertex, and later moves carry the vertex.
            v.FHasMovedElement = true;
            return true;
        }
        venue->Set_PixPos_SelectedVertex(DrawGLPix(v.FMousePos1));
        repaint();
        v.Update_LabelStrs();
        return true;
    }
    // a quadrangle keeps its shape: only a polygon's vertices move
    v.FHasMovedElement = false;
    // Small movements near the press raise no question. The distance counts from FPressPos, so
    // slow steps add up instead of each being judged alone.
    if (IntPointNear(v.FMousePos1, FPressPos, 10)) return false;
    // Set before the dialog opens, because its event loop may deliver further moves, and those
    // must not ask again.
    v.FSelType = kpst_Free;
    if (MsgDlgConfirm(ResStr(DrawStr::SQuadToPolygonForVertexEdit))) {
        // Fetched while the element is still in the view; after Remove_Element the code works with
        // the item alone.
        TKPVenueItemBase* item = venue->Get_VenueItem();
        v.Remove_Element(venue);
        if (!v.FIsDialog) DrawGLPostMain(DrawGLMsg_QuadToPolygon, 0, reinterpret_cast<LPARAM>(item));
    }
    return false;
}

void TKPDrawGLControlWidget::Hover_Move()
{
    TKPDrawGLControl& v = *FView;
    if (v.FDrawViewType == dvt_MoveVertex && !v.FHasMovedElement) {
        const bool hover = Pick_Hover(v.FMousePos1);
        // The reset runs only when nothing is hovered. Its result says whether a mark was taken
        // away, so leaving a vertex redraws once and moving over empty space does not redraw.
        if (hover || DrawElements_ResetMouseHover(v.FDrawElements)) repaint();
    }
    bool hand = false;
    if (IsMoveItemViewType(v.FDrawViewType)) {
        for (TObject* o : v.FDrawElements) {
            auto* el = static_cast<TKPDrawElement*>(o);
            // Once one element is hit, the || skips the tests for the remaining ones.
            hand = hand || (el->MouseMoveAllowed(v.FDrawViewType, true) && el->CheckForClick(v.FMousePos1));
        }
        hand = hand || v.FDrawSelector.CheckForRot(v.FMousePos1) || v.FDrawSelector.CheckForClick(v.FMousePos1);
    }
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TKPDrawGLControlWidget::mouseMoveEvent(QMouseEvent* e)
{
    TKPDrawGLControl& v = *FView;
    if (!v.FMouseClick) return;
    v.FMousePos1 = e->position().toPoint();
    const TKPDrawViewTypes vt = v.FDrawViewType;
    // The position above is already stored, but while a calculation runs no drag or hover follows
    // in the move views.
    if (IsMoveViewType(vt) && IsCalculating) return;
    bool moved = false;
    switch (vt) {
    case dvt_3D:
        if (v.FSelType == kpst_SceneRotation || v.FSelType == kpst_SceneTranslation) Drag_Scene();
        break;
    case dvt_MoveSpeaker:
    case dvt_MoveVenue:
    case dvt_MoveVertex:
        switch (v.FSelType) {
        case kpst_Free: Hover_Move(); break;
        case kpst_FocusRect: Drag_FocusRect(); break;
        case kpst_Selector:
            if (vt != dvt_MoveVertex) moved = Drag_Elements();
            break;
        case kpst_MoveVertex:
            if (vt == dvt_MoveVertex) moved = Drag_Vertex();
            break;
        case kpst_Select:
            // In the venue view a freshly pressed plane does not follow the pointer; it can be
            // dragged by the selector once the release has selected it.
            if (vt == dvt_MoveSpeaker)
                moved = Drag_Elements();
            else if (vt == dvt_MoveVertex)
                moved = Drag_Vertex();
            else
                Hover_Move();
            break;
        case kpst_SceneTranslation: moved = Drag_Shift(); break;
        default: break;
        }
        break;
    case dvt_FixTopView:
        if (v.FSelType == kpst_SceneTranslation) moved = Drag_Shift();
        break;
    }
    // After the first movement the pending press becomes a real drag, so the next move takes the
    // drag case and the release finishes a move instead of a selection.
    if (v.FSelType == kpst_Select && v.FHasMovedElement) {
        if (vt == dvt_MoveSpeaker) v.FSelType = kpst_Selector;
        if (vt == dvt_MoveVertex) v.FSelType = kpst_MoveVertex;
    }
    // Advancing only after a handled move lets ignored ones add up until a method accepts them.
    if (moved) v.FMousePos0 = v.FMousePos1;
}

// ---------------------------------------------------------------- release

void TKPDrawGLControlWidget::mouseReleaseEvent(QMouseEvent* e)
{
    TKPDrawGLControl& v = *FView;
    const QPoint p = e->position().toPoint();
    v.FMousePos1 = p;
    // the press ends however the release goes
    struct TDrawGLPressEnd
    {
        TKPDrawGLControlWidget& W;
        // Runs at each return below, after MouseUp_Left has read these flags. Clearing them any
        // earlier would make a finished drag look like a click.
        ~TDrawGLPressEnd()
        {
            TKPDrawGLControl& c = *W.FView;
            DrawElements_ResetMouseHover(c.FDrawElements);
            c.FMouseDragged = c.FHasMovedElement = c.FMouseClick = false;
            c.FSelType = kpst_Free;
            W.unsetCursor();
        }
    } end{*this};

    if (e->button() == Qt::RightButton) {
        TKPDrawElement* el = Pick_AndSelect(p, false);
        LPARAM kind = 0;
        if (el) {
            // The menu message carries 2 for a venue plane, 1 for another element and 0 for empty
            // space. It is posted in all three cases.
            kind = el->IsVenue() ? 2 : 1;
            v.Update_LabelStrs();
            v.Move_VenueElementToEnd(el);
            update();
        }
        v.Post_SelectionChanged(1);
        Post_ToOwner(DrawGLMsg_ContextMenu, DrawGLPackPoint(p), kind);
        return;
    }
    if (e->button() != Qt::LeftButton && e->button() != Qt::MiddleButton) return;
    // A double click that hits an element ends here. One that hits nothing goes on to MouseUp_Left
    // like a plain release, with the selection already cleared.
    if (v.FMouseDblClick && !IsCalculating) {
        v.Update_LabelStrs();
        v.Clear_SelectionAndNotify();
        if (TKPDrawElement* el = Pick_AndSelect(p, false)) {
            if (!v.FIsDialog)
                DrawGLPostMain(DrawGLMsg_ElementDblClick, WPARAM(TwoFlagsCode(v.FShiftPressed, v.FCtrlPressed)),
                               reinterpret_cast<LPARAM>(el->Get_Host()));
            return;
        }
    }
    MouseUp_Left();
}

void TKPDrawGLControlWidget::MouseUp_Left()
{
    TKPDrawGLControl& v = *FView;
    const TKPDrawViewTypes vt = v.FDrawViewType;
    const QPoint p = v.FMousePos1;
    const bool afterDrag = v.FMouseDragged;
    // Does something only after a pan that really moved, so it can serve as the default for the
    // other selection types too. A Shift click without movement reports no change.
    auto translationEnd = [&](bool aSelector) {
        if (v.FSelType != kpst_SceneTranslation || !afterDrag) return;
        if (aSelector) v.Update_SelectorRect();
        update();
        if (!v.FIsDialog) DrawGLPostMain(DrawGLMsg_ViewChanged, 0, 0);
    };
    // aOnlyFirst limits the rectangle to one element and skips the selector. When nothing movable
    // is selected afterwards the selection is cleared, but a held Ctrl prevents this unless
    // aClearWithCtrl is set.
    auto focusRectEnd = [&](bool aOnlyFirst, bool aClearWithCtrl) {
        v.FFocusRect.Right = p.x();
        v.FFocusRect.Bottom = p.y();
        if (v.FFocusRect.Left != v.FFocusRect.Right && v.FFocusRect.Top != v.FFocusRect.Bottom) {
            v.Select_InFocusRect(aOnlyFirst);
            if (!aOnlyFirst) v.Update_SelectorRect();
        }
        if ((aClearWithCtrl || !v.FCtrlPressed) && !DrawElements_HasSelectedMovable(v.FDrawElements, vt))
            v.Clear_SelectionAndNotify();
        update();
    };

    switch (vt) {
    case dvt_3D:
        if (afterDrag) {
            if (v.FSelType == kpst_SceneRotation) v.FMouseRot->MouseUp();
            if (!v.FIsDialog) DrawGLPostMain(DrawGLMsg_ViewChanged, 0, 0);
        } else {
            // Read before the selection is cleared, so that a click into empty space can still
            // report that something was deselected.
            const bool wasSelected = v.Get_FirstSelElement() != nullptr;
            if (!v.FCtrlPressed) v.Clear_SelectionAndNotify();
            // With Ctrl the earlier selection was kept and the picked element is toggled; without
            // it the picked element becomes the only one selected.
            if (TKPDrawElement* el = Pick_AndSelect(p, v.FCtrlPressed)) {
                v.Post_SelectionChanged(1);
                v.Update_LabelStrs();
                v.Move_VenueElementToEnd(el);
            } else if (wasSelected) {
                v.Post_SelectionChanged(1);
                v.Update_LabelStrs();
            }
        }
        update();
        break;
    case dvt_MoveSpeaker:
    case dvt_MoveVenue:
        if (IsCalculating) break;
        switch (v.FSelType) {
        case kpst_FocusRect: focusRectEnd(false, false); break;
        case kpst_Selector:
            // Only a real movement goes to Finish_ElementMove and marks the project as modified.
            if (v.FHasMovedElement) {
                v.Finish_ElementMove();
                SetProjectModified();
            } else if (vt == dvt_MoveSpeaker) {
                v.Apply_PendingSelection(false);
            } else {
                break; // a venue plane moves only by a drag of the selector
            }
            v.Update_SelectorRect();
            update();
            break;
        case kpst_Select:
            v.Apply_PendingSelection(false);
            v.Update_SelectorRect();
            update();
            break;
        // In the venue view a finished pan also renews the selector's rectangle; in the speaker
        // view it does not.
        default: translationEnd(vt == dvt_MoveVenue); break;
        }
        break;
    case dvt_MoveVertex:
        if (IsCalculating) break;
        switch (v.FSelType) {
        // The vertex view works on one plane, hence the first hit only, and a rectangle without a
        // movable plane clears the selection even with Ctrl.
        case kpst_FocusRect: focusRectEnd(true, true); break;
        case kpst_MoveVertex:
            // Applied first, because Finish_VertexMove looks up the selected plane and its
            // selected vertex.
            v.Apply_PendingSelection(true);
            if (v.FHasMovedElement) Finish_VertexMove();
            v.Update_SelectorRect();
            update();
            SetProjectModified();
            break;
        case kpst_Select:
            v.Apply_PendingSelection(true);
            v.Update_SelectorRect();
            update();
            break;
        default: translationEnd(false); break;
        }
        break;
    case dvt_FixTopView: translationEnd(false); break;
    }
}

// ---------------------------------------------------------------- wheel and keys

void TKPDrawGLControlWidget::wheelEvent(QWheelEvent* e)
{
    // Qt gives the angle in eighths of a degree, so one notch of a common wheel is 120. The sign
    // carries the direction.
    FView->MouseWheel(e->angleDelta().y(), bool(e->modifiers() & Qt::ControlModifier));
    e->accept();
}

void TKPDrawGLControlWidget::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    // The view says whether it used the key. Those it does not use go to the base class, so that a
    // parent widget can still react to them.
    if (FView->KeyDown(e->key(), bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier),
                       bool(m & Qt::AltModifier))) {
        e->accept();
        // a held key repeats: draw at once so that the frames keep up
        if (e->isAutoRepeat()) repaint();
        return;
    }
    QOpenGLWidget::keyPressEvent(e);
}

void TKPDrawGLControlWidget::keyReleaseEvent(QKeyEvent* e)
{
    // A held key can send releases between its repeats; skipping them leaves KeyUp to the moment
    // the key is really let go.
    if (e->isAutoRepeat()) return;
    FView->KeyUp();
    QOpenGLWidget::keyReleaseEvent(e);
}

// ---------------------------------------------------------------- drops

bool TKPDrawGLControlWidget::DragOver(const TObject* aSource) const { return IsPrototypeDragObj(aSource); }

void TKPDrawGLControlWidget::DragDrop(TObject* aSource, QPoint aPos)
{
    if (!IsPrototypeDragObj(aSource)) return;
    // The cast relies on the IsPrototypeDragObj check above.
    TKPPrototype* proto = static_cast<TKPDragObj_Prototype*>(aSource)->FProtoType;
    if (!proto) return;
    WPARAM flag = 0;
    T2Vector w;
    if (IsMoveViewType(FView->FDrawViewType) && FView->PixelToReal(aPos, w)) {
        // The pixel gives only x and y, so the product's own z is kept. The flag tells the main
        // window that the drop position was set; outside the move views it stays 0.
        T3Vector d = proto->Get_DropPosition();
        d.x = w.x;
        d.y = w.y;
        proto->Set_DropPosition(d);
        flag = 1;
    }
    // The posted message carries the bare address, so the product has to exist until the main
    // window has handled it.
    if (!FView->FIsDialog) DrawGLPostMain(DrawGLMsg_PrototypeDropped, flag, reinterpret_cast<LPARAM>(proto));
}

void TKPDrawGLControlWidget::dragEnterEvent(QDragEnterEvent* e)
{
    // A drag from another program carries different data, for which the cast gives null; it is
    // then not accepted.
    const auto* m = dynamic_cast<const TKPDragObjectMimeData*>(e->mimeData());
    if (m && DragOver(m->Get_Source())) e->acceptProposedAction();
}

void TKPDrawGLControlWidget::dragMoveEvent(QDragMoveEvent* e)
{
    const auto* m = dynamic_cast<const TKPDragObjectMimeData*>(e->mimeData());
    if (m && DragOver(m->Get_Source())) e->acceptProposedAction();
}

void TKPDrawGLControlWidget::dropEvent(QDropEvent* e)
{
    const auto* m = dynamic_cast<const TKPDragObjectMimeData*>(e->mimeData());
    // Checked again before the source is used, independently of the answers given while the drag
    // was under way.
    if (!m || !DragOver(m->Get_Source())) return;
    DragDrop(m->Get_Source(), e->position().toPoint());
    e->acceptProposedAction();
}

void TKPDrawGLControlWidget::External_MouseMove_MoveModes(QPoint aScreenMousePos)
{
    if (FView->FDrawViewType != dvt_MoveVertex) return;
    // Pick_Hover expects client pixels, so the screen position is converted first. Points outside
    // the widget are dropped before a pick is drawn.
    const QPoint p = mapFromGlobal(aScreenMousePos);
    if (!rect().contains(p)) return;
    const bool hover = Pick_Hover(p);
    if (hover || DrawElements_ResetMouseHover(FView->FDrawElements)) repaint();
}
