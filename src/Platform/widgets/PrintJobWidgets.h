#pragma once

// The print-job layer on printers: a document printed on a QPrinter (a
// printer or a PDF file) and the preview of a document.
//
// A print to a file is written to a temporary file beside the target and
// renamed over it only when every page is written: an abort or an error
// leaves no partial file, and a file that was there stays as it was.

#include "Platform/PrintJob.h"

#include <QPrintPreviewWidget>

class QPrinter;

enum TPrintJobResults : uint32_t { pjr_Printed, pjr_Aborted, pjr_Failed };

/// Prints the document with its title as the printer's document name.
TPrintJobResults PrintMultiPrintJob(TMultiPrintJob& aDoc, QPrinter& aPrinter);

/// The preview of a document on the printer's pages.
class TPrintJobPreview : public QPrintPreviewWidget
{
public:
    TPrintJobPreview(TMultiPrintJob& aDoc, QPrinter& aPrinter, QWidget* aParent = nullptr);
    /// "Page %d of %d" of the page shown.
    QString Get_PageText() const;
    /// The zoom in percent.
    int32_t Get_ViewScale() const;
    void Set_ViewScale(int32_t aPercent);
};
