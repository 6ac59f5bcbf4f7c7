#pragma once

// The print-job layer on printers: a document printed on a QPrinter (a
// printer or a PDF file) and the preview of a document.
//
// A print to a file is written to a temporary file beside the target and
// renamed over it only when every page is written: an abort or an error
// leaves no partial file, and a file that was there stays as it was.

#include "Platform/PrintJob.h"

#include <QPrintPreviewWidget>
#include <QStringList>

#include <functional>

class QPrinter;
class QToolBar;

/// The names of the installed printers, or the list a test put in their
/// place.
QStringList AvailablePrinterNames();
/// Puts a list of printers in place of the installed ones (a test of a
/// machine without printers); an empty function gives the installed ones back.
void SetAvailablePrinterNamesHook(std::function<QStringList()> aHook);

enum TPrintJobResults : uint32_t { pjr_Printed, pjr_Aborted, pjr_Failed };

/// Prints the document with its title as the printer's document name. A
/// printer that prints to a PDF file has the file written whole or not at
/// all: EWriteError (with the system's reason) when it cannot be written.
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

/// The preview's tool bar: first, previous, next and last page, zoom out,
/// zoom in, and a user button (text "?", tip aUserTip) that runs aUser;
/// aChanged runs after every page or zoom step.
void Fill_PreviewToolbar(QToolBar& aBar, TPrintJobPreview& aPreview, const std::function<void()>& aChanged,
                         const QString& aUserTip, const std::function<void()>& aUser);
