#pragma once

// The picture procedures of a graph that the picture window and other
// windows share: the copy to the clipboard in the picture style's format, the
// saved picture files (SVG and PDF in place of the metafiles, PNG, JPEG and
// BMP), the printed picture, and the control that shows the curve legends
// below a curve graph.

#include "WI_Print_Settings.h"
#include "XG_Utils.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QImage;
class QPicture;
class QPrinter;
class TGraphStyle_Picture;
class TWGraph_Base;
class TWGraph_Curves;

/// The extension of a save format, without the dot: "svg" (spf_WMF), "pdf"
/// (spf_EMF), "png", "jpg", "bmp".
QString SavePicFormatExt(TSavePicFormatTypes aFormat);
/// The format whose extension the name has ("jpeg" counts as "jpg"),
/// ignoring case; false for a name without one.
bool SavePicFormatOfName(const QString& aFileName, TSavePicFormatTypes& aFormat);
/// The name a save writes and its format: a typed known extension decides
/// the format; any other name gets the chosen format's extension appended
/// (after the dot a name may end with).
void ResolveSavePicName(QString& aFileName, TSavePicFormatTypes& aFormat);

/// Puts the graph on the clipboard in the style's copy format: cpf_WMF the
/// SVG picture beside its bitmap, cpf_PNG a PNG, cpf_JPG a JPEG of quality 50,
/// cpf_BMP the bitmap; any other value puts nothing.
void CopyGraphPictureToClipboard(const TGraphStyle_Picture& aStylePic, TWGraph_Base& aGraph);
/// A picture of a graph as it is seen (with what its host paints over it)
/// on the clipboard as a JPEG of that quality, the bitmap beside it.
void CopyGraphImageToClipboardAsJpeg(const QImage& aImage);
/// The vector picture file: SVG for spf_WMF, PDF for spf_EMF. The file is
/// replaced only when it is written whole; failures raise Exception.
void SaveGraphMetafile(TSavePicFormatTypes aFormat, const TGraphStyle_Picture& aStylePic, TWGraph_Base& aGraph,
                       const QString& aFileName);
/// The bitmap file in the style's pixel format: PNG, JPEG of quality 50 or
/// BMP. The file is replaced only when it is written whole; failures raise
/// Exception.
void SaveGraphBitmap(TSavePicFormatTypes aFormat, const TGraphStyle_Picture& aStylePic, TWGraph_Base& aGraph,
                     const QString& aFileName);

/// Prints the picture on one page of the printer's printable area at
/// PicturePrintRect (the printer settings' placement); the rectangle used. Raises Exception when the printer
/// cannot be started.
QRect PrintPictureOnPrinter(QPrinter& aPrinter, const QPicture& aPicture, QSize aPictureSize, QPoint aScreenDPI);

/// The print dialog of a picture: shown modally over aOwner, it prints the
/// picture of aSize screen pixels. The default asks for the printer with the
/// desktop's print dialog; the program may install the full print dialog.
using TPrintPictureDialogFunc = std::function<void(QWidget* aOwner, const QPicture& aPicture, QSize aSize)>;
void SetPrintPictureDialog(TPrintPictureDialogFunc aFunc);
void RunPrintPictureDialog(QWidget* aOwner, const QPicture& aPicture, QSize aSize);

/// The curve legends below a curve graph in its window, painted as a picture
/// of the graph shows them. Starts hidden.
class TDrawLegendsControl : public QWidget
{
public:
    TDrawLegendsControl(TWGraph_Curves* aGraph, QWidget* aParent);

    void Assign_DrawProperties(int32_t aLegendHeight, int32_t aNumColumns, const TIntRect& aDrawRect);
    int32_t Get_LegendHeight() const { return FLegendHeight; }
    int32_t Get_NumColumns() const { return FNumColumns; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TWGraph_Curves* FGraph;
    int32_t FLegendHeight = 0;
    int32_t FNumColumns = 0;
    TIntRect FDrawRect{};
};
