#pragma once

// "Printing Picture": the print dialog that prints one picture (a bitmap or
// a vector picture) on one page, at the physical size it has on the
// screen, shrunk into the printable area when it is larger.

#include "WI_Print_Base_Form.h"
#include "XG_Utils.h"

/// Draws one picture on a page of a started job (PicturePrintRect).
class TPrintingPicture : public TPrintingBase
{
public:
    using TPrintingBase::TPrintingBase;
    /// The rectangle (printer pixels) the picture was drawn into; empty when
    /// there was nothing to draw.
    QRect PrintPic(const TGraphPicture& aPic);
};

class TForm_PicturePrint : public TForm_PrintBase
{
public:
    TForm_PicturePrint(QWidget* aOwner, const QString& aProjectName, QPrinter& aPrinter = PrgPrinter());

    /// The picture to print.
    TGraphPicture FPic;
    /// Where the last print put it.
    QRect PrintedRect() const { return FPrintedRect; }

protected:
    void Print(QPainter& aCanvas) override;

private:
    QRect FPrintedRect;
};

/// Shows the dialog for a copy of the picture, modally; true when it was
/// printed.
bool PrintPictureDialog(QWidget* aOwner, const TGraphPicture& aPic, QPrinter& aPrinter = PrgPrinter());
