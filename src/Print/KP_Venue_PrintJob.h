#pragma once

// The last page of a printed project: "VENUE" and a picture of the 3D view
// as it stands on screen (venue, systems, maps, level legend and panels),
// rendered again into a bitmap of its frame's shape every time the page is
// drawn and fitted below the heading.

#include "Platform/PrintJob.h"
#include "W_Utils.h"

#include <QFont>
#include <QImage>

#include <functional>

class TKPVenuePrintJob : public TCustomPrintJob
{
public:
    /// Renders the 3D view into the bitmap at its size; false: no picture.
    using TDrawToBitmap = std::function<bool(QImage& aBitmap)>;
    /// The longer side of the rendered picture, which takes its frame's shape.
    static constexpr int32_t BitmapSize = 1500;

    explicit TKPVenuePrintJob(TDrawToBitmap aDrawGLForm);

    const QFont& Get_Font() const { return FFont; }
    void SetFont(const QFont& aFont) { FFont = aFont; }
    const TIntRect& Get_RTop() const { return FRTop; }
    /// Where the picture went on the page last drawn (empty: none).
    const TIntRect& Get_RPicture() const { return FRPicture; }

    void DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind) override;

private:
    /// The heading and the picture, filling the page area below it.
    void Draw_Page(QPainter& aCanvas, const TIntRect& R);

    TDrawToBitmap FDrawGLForm;
    QFont FFont;
    int32_t FLineHeight = 0;
    TIntRect FRTop{}, FRPicture{};
};
