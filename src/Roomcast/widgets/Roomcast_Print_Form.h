#pragma once

// "Printing": the companion's report in a preview at 33 %, with the
// destination (the installed printers and "PDF file", which is selected
// when there is no printer), the number of copies, the printer set-up and
// the start of the print. It prints on the program's printer, whose
// printer, page size and orientation "Printer Settings" of the settings
// file keep between runs: read when the window opens, written after a
// confirmed set-up.

#include "Roomcast_Venue_PrintJob.h"

#include "Platform/PrintJob.h"
#include "W_ProcsWidgets.h"

#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;
class QToolBar;
class TPrintDestinations;
class TPrintJobPreview;

namespace Roomcast {

class TForm_DrawGL;

class TForm_Print : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_Print(QWidget* owner);
    ~TForm_Print() override;

    void Set_Params(const QString& aFilename, const QStringList& aVenueDim, const QStringList& aSpeaker,
                    const QStringList& aOutput, TForm_DrawGL* aDrawGLForm);

    QPrinter& Printer() const;
    TMultiPrintJob& MultiPrintJob() { return FMultiPrintJob; }
    QComboBox* Combo_Printers() const { return FCombo_Printers; }
    QSpinBox* Spinner_NumCopies() const { return FSpinner_NumCopies; }
    QPushButton* Button_Print() const { return FButton_Print; }
    QPushButton* Button_Setup() const { return FButton_Setup; }
    QLabel* Label_PageNo() const { return FLabel_PageNo; }
    QLabel* Label_Scale() const { return FLabel_Scale; }
    QToolBar* PreviewToolbar() const { return FPreviewToolbar; }
    TPrintJobPreview* Preview() const { return FPreview; }
    /// The document's title: "%s - %s" with the program title and the file.
    QString Get_DocTitle() const;

    void Button_Print_Click();
    void Button_Setup_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Add_VenuePrintJob(const QStringList& aVenueDim, const QStringList& aSpeaker, const QStringList& aOutput,
                           TForm_DrawGL* aDrawGLForm);
    void Update_Preview();
    void Update_Labels();
    void Enable_RoomcastPrintControls(bool aEnable);

    QString FFilename;
    bool FIsInternal = false;
    int32_t FJobCounter = 0;
    bool FShownOnce = false;
    TMultiPrintJob FMultiPrintJob;
    std::vector<std::unique_ptr<TKPVenuePrintJob>> FJobs;
    std::unique_ptr<TPrintDestinations> FDestinations;
    QComboBox* FCombo_Printers = nullptr;
    QSpinBox* FSpinner_NumCopies = nullptr;
    QPushButton* FButton_Setup = nullptr;
    QPushButton* FButton_Print = nullptr;
    QLabel* FLabel_PageNo = nullptr;
    QLabel* FLabel_Scale = nullptr;
    QToolBar* FPreviewToolbar = nullptr;
    TPrintJobPreview* FPreview = nullptr;
};

} // namespace Roomcast
