/*
 * Renders a graph into SVG or PDF bytes and puts it on the clipboard. Both vector functions take
 * the size from Get_PictureRect, set up a paint device of that size over a memory buffer and let
 * Picture_Metafile draw into it. The clipboard copy passes the same items to the bitmap and to the
 * SVG, so both show the same content.
 */
#include "XG_GraphPictures.h"

#include "Platform/Clipboard.h"
#include "Platform/SysColors.h"
#include "W_ProcsCanvas.h"
#include "W_Utils.h"
#include "XG_Graph_Base.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

QByteArray GraphPictureToSvg(TWGraph_Base& aGraph, TGraphDoExtPaintSet DoItems, TGraphCtrlExtPaintSet Ctrl)
{
    const QRect P = aGraph.Get_PictureRect(DoItems);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(P.size());
    svg.setViewBox(QRect(QPoint(0, 0), P.size()));
    svg.setResolution(ScreenPixelsPerInch());
    svg.setTitle(PrgMakerName);
    svg.setDescription(PrgTitle);
    aGraph.Picture_Metafile(svg, DoItems, Ctrl);
    return bytes;
}

QByteArray GraphPictureToPdf(TWGraph_Base& aGraph, TGraphDoExtPaintSet DoItems, TGraphCtrlExtPaintSet Ctrl)
{
    const QRect P = aGraph.Get_PictureRect(DoItems);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the bytes are returned, while its buffer
        // still exists.
        QPdfWriter pdf(&buffer);
        const int dpi = ScreenPixelsPerInch();
        pdf.setResolution(dpi);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // A point is 1/72 inch: at 96 dpi a picture 960 pixels wide gives a page of 720 points.
        // Together with the resolution and the zero margins, one drawing unit stays one pixel.
        pdf.setPageSize(QPageSize(QSizeF(P.width() * 72.0 / dpi, P.height() * 72.0 / dpi), QPageSize::Point));
        pdf.setCreator(PrgMakerName);
        pdf.setTitle(PrgTitle);
        aGraph.Picture_Metafile(pdf, DoItems, Ctrl);
    }
    return bytes;
}

QImage GraphBitmapForClipboard(const TGraphBitmap& aBitmap)
{
    if (!aBitmap.Transparent) return aBitmap.Image;
    // The loop below reads lines as QRgb, which needs 32 bits per pixel, and the result needs an
    // alpha channel.
    QImage img = aBitmap.Image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off here and in the comparison, so colours match whatever their opacity; a
    // matching pixel becomes 0, which is fully transparent.
    const QRgb key = ColorToQColor(aBitmap.TransparentColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    return img;
}

void CopyGraphToClipboard(TWGraph_Base& aGraph, TBmpPixelFormatTypes aPixelFormat, TGraphDoExtPaintSet DoItems,
                          TGraphCtrlExtPaintSet Ctrl)
{
    TGraphBitmap bmp;
    aGraph.Picture_Bitmap(bmp, aPixelFormat, DoItems, Ctrl);
    ClipboardSetImage(GraphBitmapForClipboard(bmp), GraphSvgMimeType, GraphPictureToSvg(aGraph, DoItems, Ctrl));
}
