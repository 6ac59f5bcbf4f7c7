/*
 * Paints one of three fixed sketches, chosen by FKind when the widget is made. All shapes use
 * literal pixel coordinates, which fit because the widget is held at its 200 x 150 hint; a change
 * of size means new coordinates. Pen and brush are set once before the switch, and the label
 * helper keeps them valid for the shapes that follow.
 */
#include "KP_PlaneSketch.h"

#include <QPainter>
#include <QPainterPath>

TKPPlaneSketch::TKPPlaneSketch(TKind aKind, QWidget* aParent) : QWidget(aParent), FKind(aKind)
{
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TKPPlaneSketch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    p.setPen(QPen(palette().mid().color(), 1));
    // The one pixel wide outline reaches a pixel beyond the rectangle, so it is made smaller to
    // stay inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // the axes
    const QPointF o(18, height() - 18);
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawLine(o, o + QPointF(40, 0));
    // Screen y grows downwards, so the upward axis is subtracted.
    p.drawLine(o, o - QPointF(0, 40));
    p.drawText(o + QPointF(43, 4), QStringLiteral("x"));
    p.drawText(o - QPointF(3, 44), QStringLiteral("y"));
    const QColor fill(120, 170, 220, 90);
    p.setPen(QPen(QColor(30, 80, 150), 1.5));
    p.setBrush(fill);
    auto label = [&p](const QPointF& aAt, const QString& aText) {
        p.setPen(Qt::black);
        p.drawText(aAt, aText);
        // Puts the outline pen back, since the polygon loop draws its next point after a label.
        p.setPen(QPen(QColor(30, 80, 150), 1.5));
    };
    switch (FKind) {
    case pk_Polygon: {
        const QPointF pts[] = {{60, 110}, {150, 118}, {180, 60}, {120, 25}, {70, 50}};
        p.drawPolygon(pts, 5);
        for (int i = 0; i < 5; ++i) {
            p.drawEllipse(pts[i], 2.5, 2.5);
            // Labels of the left-hand points P1 and P5 go to the left, and that of the top point
            // P4 goes above it: P1 at (60, 110) is written at (38, 122).
            label(pts[i] + QPointF(i == 0 || i == 4 ? -22 : 5, i == 3 ? -4 : 12), QStringLiteral("P%1").arg(i + 1));
        }
        break;
    }
    case pk_Quad: {
        const QPointF pts[] = {{70, 115}, {150, 115}, {170, 35}, {50, 35}};
        p.drawPolygon(pts, 4);
        for (int i = 0; i < 4; ++i) label(pts[i] + QPointF(i == 0 || i == 3 ? -22 : 5, i < 2 ? 14 : -4),
                                          QStringLiteral("P%1").arg(i + 1));
        label({98, 130}, QStringLiteral("W1"));
        label({98, 30}, QStringLiteral("W2"));
        label({158, 80}, QStringLiteral("D"));
        break;
    }
    case pk_Wall: {
        const QRectF wall(60, 35, 110, 75);
        p.drawRect(wall);
        p.drawEllipse(QPointF(wall.center().x(), wall.bottom()), 3, 3);
        p.drawEllipse(wall.bottomLeft(), 3, 3);
        p.drawEllipse(wall.bottomRight(), 3, 3);
        label({wall.center().x() - 6, wall.bottom() + 16}, QStringLiteral("C"));
        label(wall.bottomLeft() + QPointF(-12, 16), QStringLiteral("L"));
        label(wall.bottomRight() + QPointF(2, 16), QStringLiteral("R"));
        label({wall.center().x() - 6, wall.top() - 4}, QStringLiteral("W"));
        label({wall.right() + 5, wall.center().y()}, QStringLiteral("H"));
        break;
    }
    }
}
