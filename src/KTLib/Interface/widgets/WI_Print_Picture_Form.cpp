/*
 * Draws one bitmap or vector picture onto a printer page and wraps that in a print dialog.
 * PrintPictureDialog copies the picture into the form, the base dialog calls Print with a canvas
 * on the started job, and PrintPic works out the target rectangle and draws.
 */
#include "WI_Print_Picture_Form.h"

#include "W_ProcsCanvas.h"
#include "W_Strings.h"

#include <QPainter>
#include <QPicture>
#include <QPrinter>

namespace {
inline constexpr const char* SPicturePrintCaption = "Printing Picture";
} // namespace

QRect TPrintingPicture::PrintPic(const TGraphPicture& aPic)
{
    if (!aPic.HasGraphic()) return {};
    const QSize size(aPic.Width(), aPic.Height());
    const QRect target = PicturePrintRect(size, QSize(FPrinter.width(), FPrinter.height()),
                                          QPoint(FPrinter.logicalDpiX(), FPrinter.logicalDpiY()), GetScreenDPI());
    if (target.isEmpty()) return {};
    FCanvas.save();
    if (aPic.IsMetafile()) {
        // The transforms act on a point in reverse order: the picture's origin moves to zero, is
        // scaled, then moves to the target. With bounds of 200 x 100 at (10, 20) and a target 1200
        // wide, the point (10, 20) lands on the target's corner and x grows by 6.
        const QRect bounds = aPic.Metafile.boundingRect();
        FCanvas.translate(target.topLeft());
        FCanvas.scale(static_cast<double>(target.width()) / bounds.width(),
                      static_cast<double>(target.height()) / bounds.height());
        FCanvas.translate(-bounds.topLeft());
        FCanvas.drawPicture(0, 0, aPic.Metafile);
    } else {
        FCanvas.setRenderHint(QPainter::SmoothPixmapTransform);
        FCanvas.drawImage(target, aPic.Bitmap);
    }
    FCanvas.restore();
    return target;
}

TForm_PicturePrint::TForm_PicturePrint(QWidget* aOwner, const QString& aProjectName, QPrinter& aPrinter)
    : TForm_PrintBase(aOwner, aProjectName, aPrinter)
{
    setWindowTitle(ResStr(SPicturePrintCaption));
}

void TForm_PicturePrint::Print(QPainter& aCanvas)
{
    TPrintingPicture printing(aCanvas, Printer(), QString(), ProjectName());
    FPrintedRect = printing.PrintPic(FPic);
}

bool PrintPictureDialog(QWidget* aOwner, const TGraphPicture& aPic, QPrinter& aPrinter)
{
    TForm_PicturePrint form(aOwner, QString(), aPrinter);
    form.FPic = aPic;
    return form.exec() == QDialog::Accepted;
}
