#pragma once

// The explanatory sketch of a plane dialog: a polygon with numbered points,
// a quadrangle with its widths, length and corners, or a wall with its width,
// height and base points, over the x and y axes.

#include <QWidget>

class TKPPlaneSketch : public QWidget
{
public:
    enum TKind { pk_Polygon, pk_Quad, pk_Wall };
    TKPPlaneSketch(TKind aKind, QWidget* aParent);
    QSize sizeHint() const override { return {200, 150}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TKind FKind;
};
