/*
 * Runs the print dialogs on printers that write PDF files, so that page count and page size can be
 * read back from the result. A dialog takes its stored settings from the ini file when it is
 * built, passes them to the printer and shows them in its labels; Setup writes them back, and
 * Print draws through the virtual Print(). As exec() blocks, clicks come from timers or from
 * WhenModalShows callbacks set up beforehand. Failures are read from the message box log.
 */
#include "WI_Print_Abort_Form.h"
#include "WI_Print_Base_Form.h"
#include "WI_Print_Picture_Form.h"

#include "W_IniFiles.h"
#include "W_ProcsCanvas.h"
#include "W_Utils.h"

#include "Platform/IniFile.h"
#include "Platform/MsgBox.h"

#include "ModalWindow.h"
#include "PdfPages.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

/// A printer that writes a PDF file into the test's folder, at 600 dpi.
struct TPrintTestPdf
{
    explicit TPrintTestPdf(const QString& aPath) : Path(aPath)
    {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(aPath);
        // The picture test passes the same 600 to PicturePrintRect, so the two must change
        // together.
        Printer.setResolution(600);
    }
    QString Path;
    QPrinter Printer{QPrinter::HighResolution};
};

// Replaces the whole settings file, making its folder first. It returns void because ASSERT_TRUE
// needs that; a failure there ends this helper but not the calling test.
void WriteStoredPrinterSettings(const QString& aText)
{
    QDir().mkpath(QFileInfo(GetIniPathAppData()).absolutePath());
    QFile f(GetIniPathAppData());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(aText.toUtf8());
}

/// A document of two pages, or one that fails with a message.
class TPrintTestTwoPages : public TForm_PrintBase
{
public:
    using TForm_PrintBase::TForm_PrintBase;
    bool Fails = false;
    // Tells whether the job got as far as drawing, which a cancelled job must not.
    int Calls = 0;

protected:
    void Print(QPainter& aCanvas) override
    {
        ++Calls;
        aCanvas.drawText(100, 100, QStringLiteral("one"));
        // Thrown after the first page has been drawn, so the failure meets a job that is already
        // running.
        if (Fails) throw Exception(QStringLiteral("The document could not be drawn"));
        Printer().newPage();
        aCanvas.drawText(100, 100, QStringLiteral("two"));
    }
};

// Collects only the error boxes, in the order they appeared; other kinds of message are left out.
QStringList PrintErrorBoxes()
{
    QStringList texts;
    for (const TMessageBoxRequest& r : HeadlessMsgBox::Log())
        if (r.Type == mtError) texts << r.Text;
    return texts;
}

class PrintFormsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureTestApp<QApplication>());
        ASSERT_TRUE(Env.IsValid());
        HeadlessMsgBox::Clear();
    }
    void TearDown() override { HeadlessMsgBox::Clear(); }

    /// Clicks Print once the dialog runs; the dialog's result.
    static int ExecAndPrint(TForm_PrintBase& aForm)
    {
        // The zero timer fires only once exec() runs its event loop, so the click finds the dialog
        // running. With the form as context, the call is dropped if the form goes first.
        QTimer::singleShot(0, &aForm, [&aForm] { aForm.Button_Print->click(); });
        return aForm.exec();
    }

    // gtest builds a new fixture object for each test, so settings stored by one test are kept
    // apart from the next.
    TTempSettingsEnv Env;
};

} // namespace

TEST_F(PrintFormsTest, FirstRunPrintsA4PortraitAndClosesWithOK)
{
    TPrintTestPdf pdf(Env.Path(QStringLiteral("first.pdf")));
    TPrintTestTwoPages form(nullptr, QStringLiteral("Hall"), pdf.Printer);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Print Control"));
    // Nothing has been stored yet, so these are the defaults. The name label shows the output file
    // without its folder.
    EXPECT_EQ(form.Label_Printer_PageSize->text(), QStringLiteral("A4 (210 x 297 mm)"));
    EXPECT_EQ(form.Label_Printer_Orientation->text(), QStringLiteral("Orientation: Portrait"));
    EXPECT_EQ(form.Label_Printer_Name->text(), QStringLiteral("first.pdf"));
    form.show();
    Screenshot(&form, QStringLiteral("print_control"));

    EXPECT_EQ(ExecAndPrint(form), QDialog::Accepted);
    const QList<QSizeF> pages = PdfPageSizes(pdf.Path);
    ASSERT_EQ(pages.size(), 2);
    // PDF sizes are in points, 72 to the inch: 210 mm / 25.4 * 72 = 595.3 and 297 mm / 25.4 * 72 =
    // 841.9, which toSize() rounds to 595 x 842.
    for (const QSizeF& p : pages) EXPECT_EQ(p.toSize(), QSize(595, 842));
    EXPECT_TRUE(PrintErrorBoxes().isEmpty());
}

TEST_F(PrintFormsTest, StoredSettingsGoToThePrinterAndTheLabels)
{
    // Each row gives the stored text, what the printer must be set to and what the labels must
    // say. The two can differ: Legal reaches the printer but leaves its label empty, and the
    // unknown codes 4711 and 3 leave the printer at A4 portrait with both labels empty. A missing
    // Orientation line means portrait.
    struct Case
    {
        const char* Name;
        const char* Ini;
        QPageSize::PageSizeId Page;
        QPageLayout::Orientation Orientation;
        const char* PageLabel;
        const char* OrientationLabel;
    } cases[] = {
        {"a3 landscape", "[Printer Settings]\nPageSize=8\nOrientation=2\n", QPageSize::A3, QPageLayout::Landscape,
         "A3 (297 x 420 mm)", "Orientation: Landscape"},
        {"legal has no label", "[Printer Settings]\nPageSize=5\n", QPageSize::Legal, QPageLayout::Portrait, "",
         "Orientation: Portrait"},
        {"unknown codes", "[Printer Settings]\nPrinterName=Gone\nPageSize=4711\nOrientation=3\n", QPageSize::A4,
         QPageLayout::Portrait, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Must come before the form is built, because the constructor reads the file; the checks
        // follow without the dialog ever being shown.
        WriteStoredPrinterSettings(QString::fromUtf8(c.Ini));
        TPrintTestPdf pdf(Env.Path(QStringLiteral("stored.pdf")));
        TForm_PrintBase form(nullptr, QString(), pdf.Printer);
        EXPECT_EQ(pdf.Printer.pageLayout().pageSize().id(), c.Page);
        EXPECT_EQ(pdf.Printer.pageLayout().orientation(), c.Orientation);
        EXPECT_EQ(form.Label_Printer_PageSize->text(), QString::fromUtf8(c.PageLabel));
        EXPECT_EQ(form.Label_Printer_Orientation->text(), QString::fromUtf8(c.OrientationLabel));
        // a printer the system does not have leaves the printer as it was
        EXPECT_EQ(pdf.Printer.outputFormat(), QPrinter::PdfFormat);
    }
}

TEST_F(PrintFormsTest, SetupChoosesLandscapeLetterRemembersItAndPrintsIt)
{
    TPrintTestPdf pdf(Env.Path(QStringLiteral("letter.pdf")));
    TForm_PrintBase form(nullptr, QString(), pdf.Printer);
    form.show();
    bool answered = false;
    WhenModalShows(
        [&](QWidget* w) {
            auto* dialog = qobject_cast<QPageSetupDialog*>(w);
            if (!dialog || !dialog->isVisible()) return false;
            // These are object names inside Qt's own page setup dialog, not part of its public
            // interface. If one is not found, the callback returns false and leaves the dialog
            // unanswered.
            auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
            if (!sizes || !landscape) return false;
            // Looks for the page size by its id in the item data, so neither the order nor the
            // wording of the list matters.
            for (int i = 0; i < sizes->count(); ++i)
                if (sizes->itemData(i).value<QPageSize>().id() == QPageSize::Letter) sizes->setCurrentIndex(i);
            landscape->click();
            Screenshot(dialog, QStringLiteral("print_page_setup"));
            dialog->accept();
            answered = true;
            return true;
        },
        &QApplication::activeModalWidget);
    form.Button_Setup->click();
    // Without an answered dialog nothing was chosen, and the checks below would mean nothing.
    ASSERT_TRUE(answered);

    // The space at the end belongs to the label text.
    EXPECT_EQ(form.Label_Printer_PageSize->text(), QStringLiteral("Letter 8.5 x 11 in "));
    EXPECT_EQ(form.Label_Printer_Orientation->text(), QStringLiteral("Orientation: Landscape"));
    {
        TIniFile ini(GetIniPathAppData());
        // The stored codes are the ones the dialog reads at the next start: 1 for Letter here, and
        // 2 for landscape as in the stored settings test.
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Printer Settings"), QStringLiteral("PageSize"), 0), 1);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Printer Settings"), QStringLiteral("Orientation"), 0), 2);
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("Printer Settings"), QStringLiteral("PrinterName")));
    }
    Screenshot(&form, QStringLiteral("print_control_letter"));
    EXPECT_EQ(ExecAndPrint(form), QDialog::Accepted);
    const QList<QSizeF> pages = PdfPageSizes(pdf.Path);
    ASSERT_EQ(pages.size(), 1);
    // Letter on its side is 11 x 8.5 inches, at 72 points to the inch 792 x 612. The base class
    // prints a single page.
    EXPECT_EQ(pages[0].toSize(), QSize(792, 612));

    // the next dialog starts with what was set up
    TPrintTestPdf next(Env.Path(QStringLiteral("next.pdf")));
    TForm_PrintBase again(nullptr, QString(), next.Printer);
    EXPECT_EQ(again.Label_Printer_PageSize->text(), QStringLiteral("Letter 8.5 x 11 in "));
    // This printer is a new object, so Letter and landscape can only have come from the stored
    // settings.
    EXPECT_EQ(next.Printer.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(next.Printer.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(PrintFormsTest, AFailedPrintSaysWhyAndKeepsTheDialogOpen)
{
    // The first row fails before any drawing, the second while the document draws. Both must end
    // in one error box and a dialog that can be used again.
    struct Case
    {
        const char* Name;
        bool MissingFolder, DocumentFails;
        const char* Message;
    } cases[] = {
        {"job cannot start", true, false, "Error - Printer could be off line"},
        {"document fails", false, true, "The document could not be drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HeadlessMsgBox::Clear();
        // Nobody creates missing/folder, so the printer cannot open its output file and the job
        // does not start.
        TPrintTestPdf pdf(Env.Path(c.MissingFolder ? QStringLiteral("missing/folder/out.pdf") : QStringLiteral("f.pdf")));
        TPrintTestTwoPages form(nullptr, QString(), pdf.Printer);
        form.Fails = c.DocumentFails;
        bool stillOpen = false;
        // click() returns only after the attempt to print is over, so the state of the dialog is
        // read right after it. The reject() is needed to end exec(), since a failed print leaves
        // the dialog open.
        QTimer::singleShot(0, &form, [&] {
            form.Button_Print->click();
            stillOpen = form.isVisible() && form.Button_Print->isEnabled();
            form.reject();
        });
        EXPECT_EQ(form.exec(), QDialog::Rejected);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(PrintErrorBoxes(), QStringList{QString::fromUtf8(c.Message)});
        EXPECT_FALSE(form.FormAbort()->isVisible());
    }
}

TEST_F(PrintFormsTest, CancelInTheProgressWindowAbandonsTheJob)
{
    TPrintTestPdf pdf(Env.Path(QStringLiteral("cancelled.pdf")));
    TPrintTestTwoPages form(nullptr, QString(), pdf.Printer);
    // the progress window is cancelled as soon as it shows
    auto* watcher = new QTimer(&form);
    // The progress window appears while the Print click is still being handled, so a repeating
    // zero timer looks for it whenever events are processed, and clicks as soon as it is visible.
    QObject::connect(watcher, &QTimer::timeout, &form, [&] {
        if (form.FormAbort()->isVisible()) {
            Screenshot(form.FormAbort(), QStringLiteral("print_progress"));
            form.FormAbort()->Button_Esc->click();
        }
    });
    watcher->start(0);
    // Cancelling is not a failure: the dialog closes with Accepted and no error box appears. Calls
    // stays 0 because the cancel takes effect before the document is asked to draw.
    EXPECT_EQ(ExecAndPrint(form), QDialog::Accepted);
    EXPECT_TRUE(PrintErrorBoxes().isEmpty());
    EXPECT_EQ(form.Calls, 0);
}

TEST_F(PrintFormsTest, PictureKeepsItsScreenSizeOnTheLandscapePage)
{
    WriteStoredPrinterSettings(QStringLiteral("[Printer Settings]\nPageSize=9\nOrientation=2\n"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QPicture vector;
    {
        // The block ends the painter, which completes the recording before the picture is used.
        QPainter p(&vector);
        // With the default pen, one unit wide, a rectangle of 399 x 299 covers 400 x 300, the size
        // of the bitmap.
        p.drawRect(0, 0, 399, 299);
    }
    for (bool asVector : {false, true}) {
        SCOPED_TRACE(asVector ? "vector picture" : "bitmap");
        TPrintTestPdf pdf(Env.Path(asVector ? QStringLiteral("vector.pdf") : QStringLiteral("bitmap.pdf")));
        TForm_PicturePrint form(nullptr, QString(), pdf.Printer);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Printing Picture"));
        // Only one of the two fields is filled, so each round prints through its own kind of
        // picture.
        if (asVector) form.FPic.Metafile = vector;
        else form.FPic.Bitmap = image;
        EXPECT_EQ(ExecAndPrint(form), QDialog::Accepted);
        // The page in printer pixels, taken after printing; it is wider than high because the
        // stored orientation is landscape.
        const QSize page(pdf.Printer.width(), pdf.Printer.height());
        EXPECT_GT(page.width(), page.height());
        const QSize pic(form.FPic.Width(), form.FPic.Height());
        // The expected rectangle comes from the same function the library offers, so this checks
        // what goes into it: picture size, page, 600 dpi for the printer and the screen's own
        // resolution. The formula itself is not tested here.
        EXPECT_EQ(form.PrintedRect(), PicturePrintRect(pic, page, QPoint(600, 600), GetScreenDPI()));
        EXPECT_FALSE(form.PrintedRect().isEmpty());
        const QList<QSizeF> pages = PdfPageSizes(pdf.Path);
        ASSERT_EQ(pages.size(), 1);
        // A4 on its side, so the 595 x 842 points of the portrait page change places.
        EXPECT_EQ(pages[0].toSize(), QSize(842, 595));
    }
}

TEST_F(PrintFormsTest, PictureDialogPrintsACopyAndSaysWhetherItPrinted)
{
    TPrintTestPdf pdf(Env.Path(QStringLiteral("dialog.pdf")));
    TGraphPicture pic;
    pic.Bitmap = QImage(40, 30, QImage::Format_RGB32);
    pic.Bitmap.fill(Qt::red);
    bool printed = false, cancelled = true;
    WhenModalShows(
        [](QWidget* w) {
            auto* form = dynamic_cast<TForm_PicturePrint*>(w);
            if (!form) return false;
            form->Button_Print->click();
            return true;
        },
        &QApplication::activeModalWidget);
    // The return value says whether the picture was printed: true after the Print button, false
    // after Button_Esc in the second run.
    printed = PrintPictureDialog(nullptr, pic, pdf.Printer);
    // A callback serves one dialog, so the second run gets its own before it blocks.
    WhenModalShows(
        [](QWidget* w) {
            auto* form = dynamic_cast<TForm_PicturePrint*>(w);
            if (!form) return false;
            form->Button_Esc->click();
            return true;
        },
        &QApplication::activeModalWidget);
    cancelled = !PrintPictureDialog(nullptr, pic, pdf.Printer);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(PdfPageSizes(pdf.Path).size(), 1);
}
