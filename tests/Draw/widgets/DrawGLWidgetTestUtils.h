#pragma once
// Helpers of the 3D view's window tests: where the camera puts a world
// point, a white test, the user's mouse, key and wheel events, and a
// receiver that records the messages the view posts.
#include "KP_DrawGL.h"
#include "Platform/WinMessages.h"

#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

/// The client pixel at which the camera shows a world point.
inline QPoint DrawGLScreenOf(const TKPGLViewTransform& t, const T3Vector& p)
{
    const TGLMatrixf4& m = t.Rotation; // column by column
    const double x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const double y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const double px = t.Viewport.X + (x - t.Left) / (t.Right - t.Left) * t.Viewport.W;
    const double py = t.Viewport.Y + (t.Top - y) / (t.Top - t.Bottom) * t.Viewport.H;
    return {int(px), int(py)};
}

inline bool DrawGLIsWhite(const QColor& c) { return c.red() > 250 && c.green() > 250 && c.blue() > 250; }

/// A mouse event as the user's hand gives it: a press or release of the
/// button, or a move while aButtons are held.
inline void DrawGLMouse(QWidget* w, QEvent::Type aType, QPoint p, Qt::MouseButton aButton,
                        Qt::KeyboardModifiers aMods = Qt::NoModifier)
{
    const Qt::MouseButtons held = aType == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(aButton);
    QMouseEvent e(aType, QPointF(p), QPointF(w->mapToGlobal(p)), aType == QEvent::MouseMove ? Qt::NoButton : aButton,
                  held, aMods);
    QApplication::sendEvent(w, &e);
}

/// Press, moves through the points, release.
inline void DrawGLDrag(QWidget* w, const std::vector<QPoint>& aPath, Qt::MouseButton aButton = Qt::LeftButton,
                       Qt::KeyboardModifiers aMods = Qt::NoModifier)
{
    DrawGLMouse(w, QEvent::MouseButtonPress, aPath.front(), aButton, aMods);
    for (size_t i = 1; i < aPath.size(); ++i) DrawGLMouse(w, QEvent::MouseMove, aPath[i], aButton, aMods);
    DrawGLMouse(w, QEvent::MouseButtonRelease, aPath.back(), aButton, aMods);
}

inline void DrawGLClick(QWidget* w, QPoint p, Qt::MouseButton aButton = Qt::LeftButton,
                        Qt::KeyboardModifiers aMods = Qt::NoModifier)
{
    DrawGLDrag(w, {p}, aButton, aMods);
}

/// A key pressed and let go.
inline void DrawGLKey(QWidget* w, int aKey, Qt::KeyboardModifiers aMods = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, aKey, aMods), up(QEvent::KeyRelease, aKey, aMods);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

inline void DrawGLWheel(QWidget* w, int aDelta, Qt::KeyboardModifiers aMods = Qt::NoModifier)
{
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(p, QPointF(w->mapToGlobal(p.toPoint())), QPoint(), QPoint(0, aDelta), Qt::NoButton, aMods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

struct TDrawGLPosted
{
    uint32_t Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

/// Records the window messages it receives (post them, then Deliver).
class TDrawGLMsgRecorder : public QObject
{
public:
    std::vector<TDrawGLPosted> Got;
    bool event(QEvent* e) override
    {
        if (TWinMessageEvent* m = WinMessageOf(e)) {
            Got.push_back({m->Msg(), m->WParam(), m->LParam()});
            return true;
        }
        return QObject::event(e);
    }
    /// The messages posted so far, delivered and handed out; the record is emptied.
    std::vector<TDrawGLPosted> Deliver()
    {
        QApplication::sendPostedEvents(this);
        std::vector<TDrawGLPosted> r;
        r.swap(Got);
        return r;
    }
    static int Count(const std::vector<TDrawGLPosted>& v, uint32_t aMsg)
    {
        int n = 0;
        for (const TDrawGLPosted& p : v) n += p.Msg == aMsg;
        return n;
    }
};
