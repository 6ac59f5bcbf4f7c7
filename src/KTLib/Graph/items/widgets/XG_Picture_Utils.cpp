/*
 * Renders a graph once per request and hands the result to the clipboard, a file or a printer.
 * Bitmap output passes through PictureBitmapOf and is then encoded, while vector output comes
 * straight from the SVG and PDF writers. Files are built completely in memory before the write, so
 * a failed encoding throws before the target is touched. Printing goes through a replaceable
 * dialog function, the one piece of state shared across calls. The legend control at the end only
 * stores a layout and lets its graph do the drawing.
 */
#include "XG_Picture_Utils.h"

#include "XG_GraphPictures.h"
#include "XG_GraphStyles.h"
#include "XG_Graph_Base.h"
#include "XG_Graph_Curves.h"
#include "XG_Picture_ResStr.h"

#include "Platform/Clipboard.h"
#include "Platform/Exception.h"
#include "Platform/codecs/BmpImage.h"
#include "Platform/codecs/JpegImage.h"
#include "Platform/Stream.h"
#include "W_ProcsCanvas.h"
#include "W_ProcsForms.h"
#include "W_ProcsWidgets.h"
#include "W_Strings.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <array>

namespace {

/// JPEG pictures of graphs: small files, still sharp enough for lines and text.
constexpr int GraphJpegQuality = 50;

// The position is the numeric value of TSavePicFormatTypes: SavePicFormatExt indexes with the
// format and SavePicFormatOfName casts the index back. Reordering the entries without the enum
// would pair names with the wrong encoder.
const std::array<const char*, 5> PicSaveExts{"svg", "pdf", "png", "jpg", "bmp"};

void WritePictureFileAtomically(const QString& aFileName, const QByteArray& aData)
{
    // Thrown before the write, so an empty rendering cannot replace an existing picture with a
    // file of no bytes.
    if (aData.isEmpty()) throw Exception(QStringLiteral("The picture is empty"));
    SaveBytesToFile(aFileName, aData);
}

QByteArray PngBytesOf(const QImage& aImage)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (aImage.isNull() || !aImage.save(&buf, "PNG")) throw Exception(QStringLiteral("The PNG picture cannot be written"));
    return bytes;
}

QImage PictureBitmapOf(const TGraphStyle_Picture& aStylePic, TWGraph_Base& aGraph)
{
    TGraphBitmap bmp;
    aGraph.Picture_Bitmap(bmp, aStylePic.FPic.Bmp_PixelFormat, aStylePic.FPic.DoItems,
                          TGraphCtrlExtPaintSet{cxp_Copy, cxp_Bitmap});
    return bmp.Image;
}

// The function-local static is created on first use, so a dialog can be installed even during
// program start-up. Returning a reference lets SetPrintPictureDialog assign to it.
TPrintPictureDialogFunc& PrintPictureDialogFunc()
{
    static TPrintPictureDialogFunc f;
    return f;
}

void DesktopPrintPictureDialog(QWidget* aOwner, const QPicture& aPicture, QSize aSize)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlg(&printer, aOwner);
    if (dlg.exec() != QDialog::Accepted) return;
    // The failure ends here as a message box; callers of RunPrintPictureDialog get no exception
    // from this default dialog and no sign of a cancelled one.
    try {
        PrintPictureOnPrinter(printer, aPicture, aSize, GetScreenDPI());
    } catch (const Exception& e) {
        MsgDlgError(e.Message());
    }
}

} // namespace

QString SavePicFormatExt(TSavePicFormatTypes aFormat)
{
    // A negative value turns into a huge size_t, so this one comparison catches both ends and such
    // formats fall back to "jpg".
    const auto i = static_cast<size_t>(aFormat);
    return ResStr(i < PicSaveExts.size() ? PicSaveExts[i] : PicSaveExts[spf_JPG]);
}

bool SavePicFormatOfName(const QString& aFileName, TSavePicFormatTypes& aFormat)
{
    // Only the text after the last dot counts: "a.b.PNG" gives "png". When nothing matches,
    // aFormat keeps its value, which ResolveSavePicName relies on.
    QString ext = QFileInfo(aFileName).suffix().toLower();
    if (ext == QLatin1String("jpeg")) ext = QStringLiteral("jpg");
    for (size_t i = 0; i < PicSaveExts.size(); ++i)
        if (ext == QLatin1String(PicSaveExts[i])) {
            aFormat = static_cast<TSavePicFormatTypes>(i);
            return true;
        }
    return false;
}

void ResolveSavePicName(QString& aFileName, TSavePicFormatTypes& aFormat)
{
    // With PNG chosen, "plot.jpeg" stays as it is and switches the format to JPG, "plot.v2"
    // becomes "plot.v2.png", and "plot." becomes "plot.png".
    if (SavePicFormatOfName(aFileName, aFormat)) return;
    if (!aFileName.endsWith(QLatin1Char('.'))) aFileName += QLatin1Char('.');
    aFileName += SavePicFormatExt(aFormat);
}

void CopyGraphPictureToClipboard(const TGraphStyle_Picture& aStylePic, TWGraph_Base& aGraph)
{
    const TGraphCopyPicRec& pic = aStylePic.FPic;
    switch (pic.CopyFormat) {
    case cpf_WMF:
        CopyGraphToClipboard(aGraph, pic.Bmp_PixelFormat, pic.DoItems, TGraphCtrlExtPaintSet{cxp_Copy, cxp_Metafile});
        break;
    case cpf_PNG: {
        const QImage img = PictureBitmapOf(aStylePic, aGraph);
        // Image and PNG bytes come from the same rendering. PngBytesOf runs before the call, so if
        // it throws, the clipboard is not reached.
        ClipboardSetImage(img, QStringLiteral("image/png"), PngBytesOf(img));
        break;
    }
    case cpf_JPG: CopyGraphImageToClipboardAsJpeg(PictureBitmapOf(aStylePic, aGraph)); break;
    case cpf_BMP: ClipboardSetImage(PictureBitmapOf(aStylePic, aGraph)); break;
    default: break; // no format: nothing is rendered
    }
}

void CopyGraphImageToClipboardAsJpeg(const QImage& aImage)
{
    ClipboardSetImage(aImage, QStringLiteral("image/jpeg"), SaveJpegImage(aImage, GraphJpegQuality));
}

void SaveGraphMetafile(TSavePicFormatTypes aFormat, const TGraphStyle_Picture& aStylePic, TWGraph_Base& aGraph,
                       const QString& aFileName)
{
    const TGraphCtrlExtPaintSet ctrl{cxp_Copy, cxp_Metafile};
    // Any format other than spf_EMF ends up as SVG, so callers must route the bitmap formats to
    // SaveGraphBitmap.
    const QByteArray data = aFormat == spf_EMF ? GraphPictureToPdf(aGraph, aStylePic.FPic.DoItems, ctrl)
                                               : GraphPictureToSvg(aGraph, aStylePic.FPic.DoItems, ctrl);
    WritePictureFileAtomically(aFileName, data);
}

void SaveGraphBitmap(TSavePicFormatTypes aFormat, const TGraphStyle_Picture& aStylePic, TWGraph_Base& aGraph,
                     const QString& aFileName)
{
    const QImage img = PictureBitmapOf(aStylePic, aGraph);
    QByteArray data;
    switch (aFormat) {
    case spf_PNG: data = PngBytesOf(img); break;
    case spf_JPG: data = SaveJpegImage(img, GraphJpegQuality); break;
    case spf_BMP: data = SaveBmpImage(img); break;
    default: throw Exception(QStringLiteral("No bitmap format"));
    }
    WritePictureFileAtomically(aFileName, data);
}

QRect PrintPictureOnPrinter(QPrinter& aPrinter, const QPicture& aPicture, QSize aPictureSize, QPoint aScreenDPI)
{
    const QRect R = PicturePrintRect(aPictureSize, aPrinter.pageRect(QPrinter::DevicePixel).toRect().size(),
                                     QPoint(aPrinter.logicalDpiX(), aPrinter.logicalDpiY()), aScreenDPI);
    // Leaving before the painter begins means that no print job is started for an empty rectangle.
    if (R.isEmpty()) return R;
    aPrinter.setDocName(PrgTitle);
    QPainter p;
    if (!p.begin(&aPrinter)) throw Exception(ResStr(XGPicStr::SPrintFailed));
    p.save();
    // The shift has to come before the scaling, because it is measured in printer pixels; the
    // other way round it would be multiplied by the scale. A picture 800 wide in a rectangle 4000
    // wide is drawn at factor 5.
    p.translate(R.topLeft());
    p.scale(double(R.width()) / aPictureSize.width(), double(R.height()) / aPictureSize.height());
    p.drawPicture(0, 0, aPicture);
    p.restore();
    if (!p.end()) throw Exception(ResStr(XGPicStr::SPrintFailed));
    return R;
}

// Passing an empty function brings the desktop dialog back, since RunPrintPictureDialog tests for
// one.
void SetPrintPictureDialog(TPrintPictureDialogFunc aFunc) { PrintPictureDialogFunc() = std::move(aFunc); }

void RunPrintPictureDialog(QWidget* aOwner, const QPicture& aPicture, QSize aSize)
{
    if (PrintPictureDialogFunc()) PrintPictureDialogFunc()(aOwner, aPicture, aSize);
    else DesktopPrintPictureDialog(aOwner, aPicture, aSize);
}

// ================================================================ legends below the graph

TDrawLegendsControl::TDrawLegendsControl(TWGraph_Curves* aGraph, QWidget* aParent) : QWidget(aParent), FGraph(aGraph)
{
    // Qt does not clear the background with this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

// No repaint is requested here; a visible control shows the new layout at its next paint event.
void TDrawLegendsControl::Assign_DrawProperties(int32_t aLegendHeight, int32_t aNumColumns, const TIntRect& aDrawRect)
{
    FLegendHeight = aLegendHeight;
    FNumColumns = aNumColumns;
    FDrawRect = aDrawRect;
}

void TDrawLegendsControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // A null graph is allowed and leaves a white area. Otherwise the graph must outlive this
    // control, which holds only a plain pointer to it.
    if (!FGraph || !FGraph->HasLegends(true)) return;
    p.setFont(FGraph->LegendFont());
    p.setPen(Qt::black);
    FGraph->DrawLegends(p, FDrawRect, FLegendHeight, FNumColumns);
}
