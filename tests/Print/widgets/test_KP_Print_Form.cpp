// "Printing" on a project, driven as a user would: the jobs of a batch in
// the list, unchecking and checking them, the preview's texts, printing to
// PDF read back page by page, stopping a print with Escape; "Print Batch"
// and the preparation window.

#include "KP_PrintBatch_Form.h"
#include "KP_PrintMsg_Form.h"
#include "KP_Print_Form.h"

#include "ExeTestUtils.h"
#include "KP_DialogServicesWidgets.h"
#include "KP_LynAcouBase_Form.h"
#include "KP_SpeakerBase_Form.h"
#include "KP_SpeakerEditors.h"
#include "KP_System_LynArray_Base.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynSpeaker.h"
#include "KP_Annot.h"
#include "KP_EquipmentList.h"
#include "Platform/widgets/PrintJobWidgets.h"
#include "WI_Dialogs.h"
#include "WI_Print_Base_Form.h"

#include "GlobalGuard.h"
#include "TestApp.h"
#include "ModalWindow.h"
#include "PdfPages.h"
#include "Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// Pictures of the pages for looking at them, with SP_SCREENSHOT_DIR set.
void SavePdfPictures(const QString& aPdf, const QString& aName)
{
    // The variable is read on every call. Unset or empty means no pictures, so an ordinary run
    // does not need the pdftoppm tool for this step.
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    // pdftoppm renders at 60 dpi, takes the last argument as a file name prefix and appends the
    // page number itself. The exit code is dropped, so the pictures have no say in whether a test
    // passes.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), aPdf,
                                                   QString::fromLocal8Bit(dir) + QLatin1Char('/') + aName});
}

/// Page aPage of a job alone, on A4 at 72 dpi, as the document draws it.
QImage JobPage(TCustomPrintJob& aJob, int32_t aPage)
{
    // A4 is 210 x 297 mm, at 72 dpi 595 x 842 pixels. 72 dots per inch are 72 / 0.0254 = 2835 dots
    // per metre, which is the unit QImage keeps its resolution in.
    QImage page(595, 842, QImage::Format_RGB32);
    page.setDotsPerMeterX(2835);
    page.setDotsPerMeterY(2835);
    page.fill(Qt::white);
    // The job is laid out for this size and resolution first, and DrawPage gets the same two
    // values. Change them together, or the page is drawn with a layout made for another device.
    aJob.Update_Pages(page.size(), 72);
    QPainter p(&page);
    aJob.DrawPage(p, aPage, aPage, page.size(), 72);
    return page;
}

// Fixture for the print window: it fixes the program's global print state before each test,
// answers the file question from PdfAnswer and builds the window over the document's systems.
// TForm_Print is given raw pointers to the system forms, so those are kept in members of the
// fixture, which outlive the windows local to a test body.
class PrintForm : public TExeTestBase
{
protected:
    void SetUp() override
    {
        // No widget may be created before the application object exists, so this precedes
        // everything else.
        EnsureTestApp<QApplication>();
        TExeTestBase::SetUp();
        PrgTitle = QStringLiteral("KP-1");
        PrgMakerName = QStringLiteral("ORVA");
        // The page choices are static and outlive a window, and some tests switch them off.
        // Without this reset the page counts of a test would depend on which one ran before it.
        for (int32_t i = 0; i < 3; ++i) TForm_Print::PageChoice(i) = true;
        // a machine without printers: "PDF file" asks where to write
        SetAvailablePrinterNamesHook([] { return QStringList(); });
        // Returning false is the user's Cancel. The answer is read from PdfAnswer at the moment of
        // the question, so a test has to set it before it clicks Print. The lambda holds this,
        // which is why TearDown has to take the hook out again.
        SetWIFileDialogHook([this](TWIFileDialogRequest& r) {
            Asked.push_back(r);
            if (PdfAnswer.isEmpty()) return false;
            r.FileName = PdfAnswer;
            return true;
        });
        QPrinter& printer = PrgPrinter();
        // Clearing the name turns printing to a file off, so the PDF format is set after it and
        // not before. The printer object is shared by the program, hence size and orientation are
        // set as well: the page counts and margin checks count on A4 portrait.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        TKPAnnot& annot = Doc->Get_Annot();
        // These texts are looked up again on the printed pages: project, company, author and date
        // on each page of the report, the two memo lines on its first page. A change here has to
        // be repeated in the expectations.
        annot.FProjectStr = QStringLiteral("Arena Tour");
        annot.FCompanyStr = QStringLiteral("Sound Co");
        annot.FAuthorStr = QStringLiteral("J. Smith");
        annot.FDateStr = QStringLiteral("17.12.2026");
        annot.FMemoStr = QStringLiteral("Front of house at 30 m.\r\nDelay towers on both sides.");
    }
    void TearDown() override
    {
        // Undoes what SetUp did to shared state while the fixture is still alive. The file dialog
        // hook refers to this object and must not be called after it is gone.
        PrgPrinter().setOutputFileName(QString());
        SetWIFileDialogHook({});
        SetAvailablePrinterNamesHook({});
        TExeTestBase::TearDown();
    }
    /// One system of each kind, the two without pages among them.
    void AddOneOfEachKind()
    {
        // The ten products that get a line in the list stand here in the order of their job codes
        // 2 to 11. WxmArray_Wxm1 and CardioSub_S118 get none, so twelve systems and the three
        // fixed jobs make 12 - 2 + 3 = 13 lines.
        const char* const ids[] = {"LynK12",        "QRT_Cluster_Flown",     "LynK6_Horiz",      "Combi_eTqeNJ_Flown",
                                   "LynK12_Subs_Flown", "LynK12_SubsHoriz",  "QRT_ClusterSubs_Flown", "K12",
                                   "KdArray_KD84",  "M12W",                  "WxmArray_Wxm1",    "CardioSub_S118"};
        AddRow(ids);
        // The print window is handed the document's equipment records, so they are brought up to
        // date after the last system is added. AddRow alone does not do this.
        Doc->EquipmentList_Update();
    }
    /// The products side by side, 3 m apart, each system named by its product.
    template <size_t N>
    void AddRow(const char* const (&aIds)[N])
    {
        // The systems stand at y = 0, 3, 6 and so on, 6 m up. Twelve of them reach y = 33, still
        // within the floor of AddFloor, which runs from -10 to 45.
        double y = 0;
        for (const char* id : aIds) {
            TKPSystemBase* sys = Add(id, {0, y, 6});
            // A failed ASSERT leaves only this function, not the test that called it. A caller
            // that indexes the systems afterwards should look at HasFatalFailure() first.
            ASSERT_NE(sys, nullptr) << id;
            // The name is what the page title shows, so it is also the key by which the tests find
            // a system's pages in the PDF.
            sys->Set_NameStr(QString::fromLatin1(id));
            y += 3;
        }
    }
    std::unique_ptr<TForm_Print> MakeForm(int32_t aBatch, int32_t aBatches)
    {
        // Wraps every system of the document and appends to Forms without emptying it. A test that
        // calls this a second time has to clear Forms first, or the old wrappers are passed along
        // with the new ones.
        for (int32_t i = 0; i < Doc->Get_NumSystems(); ++i)
            Forms.push_back(std::make_unique<TSystemForm>(*Doc->Get_System(i)));
        std::vector<TKPPrintSystemForm*> forms;
        for (const auto& f : Forms) forms.push_back(f.get());
        return MakeFormOf(forms, aBatch, aBatches);
    }
    // Creates the window over system forms that the caller owns. Only raw pointers are passed on,
    // so the forms must live at least as long as the returned window.
    std::unique_ptr<TForm_Print> MakeFormOf(const std::vector<TKPPrintSystemForm*>& forms, int32_t aBatch,
                                            int32_t aBatches)
    {
        auto form = std::make_unique<TForm_Print>(nullptr);
        form->Set_Params(aBatch, aBatches, QStringLiteral("/projects/Arena.kp1"), Doc->Get_Annot(),
                         Doc->Get_EquipmentRecords(),
                         [](QImage& aBitmap) {
                             // The callback fills the bitmap with one flat colour and returns
                             // true, so the compared page images do not depend on a rendered view
                             // of the venue.
                             aBitmap.fill(QColor(40, 60, 90));
                             return true;
                         },
                         forms);
        return form;
    }
    // The least a print form can be: it only tells which system it stands for. Reports made with
    // it lack the graphs and mechanics lines that the program's own editor windows add. It holds a
    // reference, so the system must outlive it.
    class TSystemForm : public TKPPrintSystemForm
    {
    public:
        explicit TSystemForm(TKPSystemBase& aSystem) : FSystem(aSystem) {}
        TKPSystemBase& Get_System() const override { return FSystem; }

    private:
        TKPSystemBase& FSystem;
    };
    /// An audience floor in front of every system of the row.
    void AddFloor()
    {
        auto floor = std::make_unique<TKPVenueItemQuad>(
            T3VectorVector{{5, -10, 0}, {30, -10, 0}, {30, 45, 0}, {5, 45, 0}}, kpa_Seated, 0, QStringLiteral("Floor"), false);
        // Setup comes before Add because the unique_ptr is moved from there and is null
        // afterwards.
        floor->Setup(false);
        Doc->Get_Venue().Get_VenueItems().Add(std::move(floor));
    }
    /// The print window of the document's systems as the program makes them
    /// (each system's print-mode editor window), printed to aPdf.
    std::unique_ptr<TForm_Print> PrintWindowsToPdf(const QString& aPdf)
    {
        // The editor windows go into the member Windows and not into a local, because the returned
        // print window still refers to them after this function has ended.
        for (int32_t i = 0; i < Doc->Get_NumSystems(); ++i)
            Windows.push_back(Dialogs.Create_PrintSystemForm(*Doc->Get_System(i), true, Doc->Get_SpeakerGroups(),
                                                             Doc->Get_Venue(), Doc->Get_FilePath_MechPics()));
        std::vector<TKPPrintSystemForm*> forms;
        for (const auto& w : Windows) forms.push_back(w.get());
        auto form = MakeFormOf(forms, 1, 1);
        // Set before the click, because the file question comes up during Button_Print_Click. The
        // print is finished when that call returns, so the caller can read the file straight away.
        PdfAnswer = aPdf;
        form->Button_Print_Click();
        return form;
    }
    /// The pages (from 0) whose title names the system.
    static std::vector<int32_t> PagesOf(const QStringList& aPages, const QString& aSystem)
    {
        // The title must read colon, spaces, the name, then nothing but spaces up to the line's
        // end. So LynK12 does not find the pages of LynK12_Subs_Flown, and K12 does not find those
        // of LynK12. The name goes into the pattern unescaped and must hold no characters special
        // to regular expressions.
        std::vector<int32_t> pages;
        for (int32_t i = 0; i < aPages.size(); ++i)
            if (aPages[i].contains(QRegularExpression(QStringLiteral(":\\s+%1\\s*\\n").arg(aSystem)))) pages.push_back(i);
        return pages;
    }
    std::vector<std::unique_ptr<TSystemForm>> Forms;
    // Declared before Windows, so it is destroyed after the windows it created.
    TKPDialogServicesWidgets Dialogs{nullptr};
    std::vector<std::unique_ptr<TKPPrintSystemForm>> Windows;
    // Members are constructed before SetUp runs, so the guards take hold of both globals before
    // SetUp overwrites them.
    TGlobalGuard<QString> TitleGuard{PrgTitle}, MakerGuard{PrgMakerName};
    QTemporaryDir Dir;
    /// What the PDF question proposed, and the file it is answered with (empty: cancelled).
    std::vector<TWIFileDialogRequest> Asked;
    QString PdfAnswer;
};

} // namespace

TEST_F(PrintForm, ListsTheJobsOfTheBatchAndPrintsTheCheckedOnesToPdf)
{
    AddOneOfEachKind();
    auto form = MakeForm(1, 1);
    EXPECT_EQ(form->MultiPrintJob().Get_Title(), QStringLiteral("KP-1 - Arena.kp1"));
    // Indexed by list row, which equals the job code here since each kind is present once. The %s
    // is filled with the label of the job's system.
    const char* const texts[] = {"Documentation",         "Equipment",           "Lyn Arrays: %s",
                                 "QRT Cluster: %s",       "Lyn Horiz: %s",       "Combi: %s",
                                 "Sub Arrays: %s",        "Sub Arrays Horiz: %s", "QRT Subs: %s",
                                 "Single speaker: %s",    "Kd Array: %s",        "Monitor wedge: %s",
                                 "Venue"};
    const int32_t codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(form->Listbox->count(), 13) << "no lines for the Wxm column and the cardio sub";
    for (int32_t i = 0; i < 13; ++i) {
        QListWidgetItem* item = form->Listbox->item(i);
        EXPECT_EQ(form->Get_JobCode(i), codes[i]);
        EXPECT_EQ(item->checkState(), Qt::Checked);
        EXPECT_EQ(form->Get_Job(i)->Get_Name(), QStringLiteral("PrintJob_%1").arg(i + 1));
        // Documentation, equipment and venue belong to no system. Their jobs fail the cast and
        // their line is the plain text without a label.
        if (auto* job = dynamic_cast<TKPSystemPrintJob*>(form->Get_Job(i)))
            EXPECT_EQ(item->text(), Format(QString::fromLatin1(texts[i]), {job->Get_SystemLabel()}));
        else
            EXPECT_EQ(item->text(), QString::fromLatin1(texts[i]));
        const TPrintJobLayout& l = form->Get_Job(i)->Layout();
        // Margins, header and footer in millimetres. Comparing them as one vector shows all six
        // values when one of them is off.
        EXPECT_EQ(std::vector<double>({l.MarginLeft, l.MarginRight, l.MarginTop, l.MarginBottom, l.Header, l.Footer}),
                  std::vector<double>({20, 10, 15, 10, 20, 15}));
    }

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The count with everything checked is the measure for the rest of the test. Equipment and
    // venue have one page each here, so leaving out either of them gives pages - 1.
    const int32_t pages = form->MultiPrintJob().Get_PageCount();
    EXPECT_EQ(form->Label_PageNo->text(), QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_EQ(form->Label_Scale->text(), QStringLiteral("Zoom: 33"));
    EXPECT_EQ(form->Spinner_NumCopies->value(), 1);
    Screenshot(form.get(), QStringLiteral("print_form"));

    // unchecking the equipment takes its page away; checking it brings it back in its place
    const TCustomPrintJob* equipment = form->Get_Job(1);
    // Setting the state from code raises the same item change as a click on the box, so the window
    // reacts as it would to a user. The line and its job stay in the list; only the printed
    // document loses the job.
    form->Listbox->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(form->MultiPrintJob().Get_PageCount(), pages - 1);
    EXPECT_EQ(std::count(form->MultiPrintJob().Get_Jobs().begin(), form->MultiPrintJob().Get_Jobs().end(), equipment), 0);
    EXPECT_EQ(form->Label_PageNo->text(), QStringLiteral("Page 1 of %1").arg(pages - 1));
    form->Listbox->item(1)->setCheckState(Qt::Checked);
    ASSERT_EQ(form->MultiPrintJob().Get_Jobs().size(), 13u);
    // Index 1 shows that the job went back between documentation and the first system and was not
    // appended at the end.
    EXPECT_EQ(form->MultiPrintJob().Get_Jobs()[1], equipment);

    // the venue unchecked, the rest printed
    form->Listbox->item(12)->setCheckState(Qt::Unchecked);
    const QString pdf = Dir.filePath(QStringLiteral("report.pdf"));
    PdfAnswer = pdf;
    form->Button_Print_Click();
    EXPECT_TRUE(form->Button_Print->isEnabled());
    EXPECT_TRUE(form->Listbox->isEnabled());
    EXPECT_EQ(form->ProgressBar->value(), 100);
    EXPECT_EQ(PdfPageSizes(pdf).size(), pages - 1);
    const QStringList texts_ = PdfPageTexts(pdf);
    // This has to stop the test on a mismatch, since the first two pages are accessed by index
    // below.
    ASSERT_EQ(texts_.size(), pages - 1);
    for (int32_t i = 0; i < texts_.size(); ++i) {
        const QString& t = texts_[i];
        for (const char* s : {"Project: Arena Tour", "Date: 17.12.2026", "Company: Sound Co", "Author: J. Smith",
                              "ORVA KP-1 - Arena.kp1"})
            EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << "page " << i + 1 << ": " << s;
        // The footer prints the number as in "- 3 -". The spaces are optional in the pattern
        // because text taken out of a PDF does not keep spacing reliably. The number must run
        // through the whole document, not start anew with each job.
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("-\\s*%1\\s*-").arg(i + 1)))) << "page number " << i + 1;
    }
    EXPECT_TRUE(texts_[0].contains(QStringLiteral("Front of house at 30 m.")));
    EXPECT_TRUE(texts_[0].contains(QStringLiteral("Delay towers on both sides.")));
    // The second page is the equipment list only as long as the notes fit on one page.
    EXPECT_TRUE(texts_[1].contains(QStringLiteral("Equipment List")));
    // each system's report names it in its title; what each kind's report writes
    struct TSection
    {
        const char* System;
        std::vector<const char*> Has, HasNot;
    };
    const TSection sections[] = {
        {"K12", {"SPEAKER", "Axial rotation"}, {"Horn rotation", "Coverage", "Quantity"}},
        {"M12W", {"SPEAKER", "Quantity"}, {"Axial rotation"}},
        {"LynK6_Horiz", {"Axial rotation", "Quantity", "Angle"}, {}},
        {"KdArray_KD84", {"SPEAKERS"}, {}},
        {"Combi_eTqeNJ_Flown", {"CONFIGURATION", "(seen from vertical position, b-t x l-r)"}, {}},
        {"LynK12", {"SIDE VIEW", "Analysis:", "SPEAKER QUANTITY", "RIG ANGLES", "SETTINGS"}, {}},
        {"QRT_Cluster_Flown", {"SPEAKER and ARRAY QUANTITY", "Main array"}, {}},
        {"LynK12_Subs_Flown", {"ARRAY DESIGN", "Steering group", "SUB ARRAY"}, {"SETTINGS"}},
        {"QRT_ClusterSubs_Flown", {"CLUSTER DESIGN", "Cluster type"}, {}},
        {"LynK12_SubsHoriz", {"SUB-ARRAY DESIGN", "Beam steering", "Frequency limit", "HORIZONTAL SUB-ARRAY"}, {}},
    };
    // Joins all pages titled with one system, since its texts may be spread over several of them,
    // and then looks for the wanted and the unwanted words.
    for (const TSection& sec : sections) {
        QString all;
        for (const QString& t : texts_)
            if (t.contains(QRegularExpression(QStringLiteral(":\\s+%1\\s*\\n").arg(QString::fromLatin1(sec.System))))) all += t;
        // Without this check a system whose pages were not found would pass every HasNot
        // expectation.
        EXPECT_FALSE(all.isEmpty()) << sec.System;
        for (const char* s : sec.Has) EXPECT_TRUE(all.contains(QString::fromLatin1(s))) << sec.System << ": " << s;
        for (const char* s : sec.HasNot) EXPECT_FALSE(all.contains(QString::fromLatin1(s))) << sec.System << ": " << s;
    }
    EXPECT_FALSE(texts_.join(QString()).contains(QStringLiteral("VENUE")));
    SavePdfPictures(pdf, QStringLiteral("print_report"));
    // the first page of every job as it looks
    for (int32_t i = 0; i < form->Listbox->count(); ++i) {
        // Taken from the list row and not from the printed document, so the venue is drawn here
        // too although it was unchecked for the print.
        TCustomPrintJob* job = form->Get_Job(i);
        if (job->Get_PageCount() == 0) continue;
        const QImage page = JobPage(*job, 1);
        const QString name = QStringLiteral("print_page_%1").arg(form->Get_JobCode(i));
        const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
        // Saved before the comparison, so the picture can be looked at whatever the comparison
        // says. Its name carries the job code and not the row.
        if (!dir.isEmpty()) page.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
        CheckControlImage(page, name);
    }
    if (!qgetenv("SP_SCREENSHOT_DIR").isEmpty()) QFile::copy(pdf, QString::fromLocal8Bit(qgetenv("SP_SCREENSHOT_DIR")) + QStringLiteral("/print_report.pdf"));
    form.reset();
    // no file but the report is left in the folder
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
}

TEST_F(PrintForm, BatchesTitleTheDocumentAndOpenTheDocumentation)
{
    Add("K12", {0, 0, 2});
    Doc->EquipmentList_Update();
    auto form = MakeForm(2, 3);
    // The suffix comes only with more than one batch; the single batch of the test above has the
    // bare title.
    EXPECT_EQ(form->MultiPrintJob().Get_Title(), QStringLiteral("KP-1 - Arena.kp1 (2 of 3)"));
    auto* doc = dynamic_cast<TTextPrintJob*>(form->Get_Job(0));
    ASSERT_NE(doc, nullptr);
    // Makes sure that the three lines indexed next exist. The batch remark stands ahead of the
    // project's own notes.
    ASSERT_GE(doc->Lines().size(), 3);
    EXPECT_EQ(doc->Lines()[0], QStringLiteral(" "));
    EXPECT_EQ(doc->Lines()[1], QStringLiteral("Printing in multiple batches (2 of 3)"));
    EXPECT_EQ(doc->Lines()[2], QStringLiteral("Front of house at 30 m."));
    auto* equipment = dynamic_cast<TTextPrintJob*>(form->Get_Job(1));
    ASSERT_NE(equipment, nullptr);
    ASSERT_GE(equipment->Lines().size(), 4);
    EXPECT_EQ(equipment->Lines().mid(0, 3), (QStringList{QStringLiteral(" "), QStringLiteral("Equipment List"), QStringLiteral(" ")}));
    EXPECT_FALSE(equipment->Get_WordWrap());
    EXPECT_TRUE(doc->Get_WordWrap());
    // a batch without systems: documentation, equipment and venue; without
    // notes the documentation prints no page of header and footer alone
    Forms.clear();
    // A new project drops the systems, which the wrappers in Forms refer to, so Forms is emptied
    // before this line. The memo text goes as well, which is what leaves the documentation without
    // pages.
    Doc->NewProject();
    auto empty = MakeForm(1, 1);
    EXPECT_EQ(empty->Listbox->count(), 3);
    EXPECT_EQ(empty->Get_Job(0)->Get_PageCount(), 0);
    // No page for the documentation, one for the equipment and one for the venue.
    EXPECT_EQ(empty->MultiPrintJob().Get_PageCount(), 2);
}

TEST_F(PrintForm, EscapeAsksAndAYesLeavesTheOldFileAsItWas)
{
    Add("K12", {0, 0, 2});
    auto form = MakeForm(1, 1);
    form->show();
    const QString pdf = Dir.filePath(QStringLiteral("report.pdf"));
    {
        // The braces around these lines close the file, so that the old text is on disk before the
        // print starts.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the report of yesterday");
    }
    PdfAnswer = pdf;
    struct TCase
    {
        const char* Name;
        int32_t Answer;
        bool Printed;
    };
    // The order matters for the file: the No run replaces the old text with a PDF, so the Yes run
    // has to put the old text back before it can show that a stopped print leaves it alone.
    for (const TCase& c : {TCase{"No prints on", mrNo, true}, TCase{"Yes stops", mrYes, false}}) {
        HeadlessMsgBox::Clear();
        if (!c.Printed) {
            QFile::remove(pdf);
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the report of yesterday");
        }
        // The question is modal and comes up inside Button_Print_Click, so its answer has to be
        // waiting beforehand.
        HeadlessMsgBox::QueueAnswer(c.Answer);
        // Posted and not sent: the key stays in the event queue until the print itself processes
        // events, and so arrives in the middle of it. Sent directly it would be handled before the
        // print began. The queue takes ownership of the event.
        QCoreApplication::postEvent(form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        form->Button_Print_Click();
        const auto log = HeadlessMsgBox::Log();
        ASSERT_EQ(log.size(), 1u) << c.Name << ": asked once";
        EXPECT_EQ(log[0].Text, QStringLiteral("Terminate printing?"));
        EXPECT_EQ(log[0].Buttons, mbYesNo);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A PDF begins with "%PDF". After Yes the file must still begin with yesterday's text,
        // after No it must have been replaced.
        EXPECT_EQ(f.readAll().startsWith("%PDF"), c.Printed) << c.Name;
        EXPECT_TRUE(form->Button_Print->isEnabled());
        // Hidden files are listed too, so a temporary file left beside the report would show up in
        // either case.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")}) << c.Name;
    }
}

TEST_F(PrintForm, TheToolBarTurnsThePagesAndSetupResetsTheCopies)
{
    Add("K12", {0, 0, 2});
    auto form = MakeForm(1, 1);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QList<QAction*> actions = form->FPreviewToolbar->actions();
    // The actions are addressed by position below: 0 first page, 1 back, 2 forward, 3 last page, 5
    // enlarge. An action inserted in the toolbar shifts these numbers.
    ASSERT_EQ(actions.size(), 7);
    const int32_t pages = form->MultiPrintJob().Get_PageCount();
    // The texts of the steps below are written for exactly four pages.
    ASSERT_EQ(pages, 4);
    struct TStep
    {
        int Action;
        const char* PageNo;
    };
    // Each step starts where the one before ended: from page 1 to 4, back to 3, to 1, on to 2.
    // They cannot be reordered without changing the texts.
    for (const TStep& s : {TStep{3, "Page 4 of 4"}, TStep{1, "Page 3 of 4"}, TStep{0, "Page 1 of 4"}, TStep{2, "Page 2 of 4"}}) {
        actions[s.Action]->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Label_PageNo->text(), QString::fromLatin1(s.PageNo)) << s.Action;
    }
    actions[5]->trigger();
    // Only the direction is tested, from the 33 at opening. The label is compared with the
    // preview's own scale, so the size of a zoom step may change.
    EXPECT_GT(form->FPreview->Get_ViewScale(), 33);
    EXPECT_EQ(form->Label_Scale->text(), QStringLiteral("Zoom: %1").arg(form->FPreview->Get_ViewScale()));

    form->Spinner_NumCopies->setValue(5);
    // Set up before the click, because the set-up dialog is modal and blocks until it is closed.
    // The handler returns false for anything but a dialog and for the print window itself, titled
    // "Printing", and so waits for the next window.
    WhenModalShows(
        [](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d || w->windowTitle() == QStringLiteral("Printing")) return false;
            d->accept();
            return true;
        },
        QApplication::activeModalWidget);
    form->Button_Setup_Click();
    EXPECT_EQ(form->Spinner_NumCopies->value(), 1) << "a confirmed set-up starts again from one copy";
}

TEST_F(PrintForm, APrintThatCannotBeWrittenSaysSoAndLeavesTheWindowUsable)
{
    Add("K12", {0, 0, 2});
    auto form = MakeForm(1, 1);
    form->show();
    HeadlessMsgBox::Clear();
    // The folder does not exist, so the file cannot be opened for writing.
    PdfAnswer = Dir.filePath(QStringLiteral("no such folder/report.pdf"));
    form->Button_Print_Click();
    const auto log = HeadlessMsgBox::Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Type, mtError);
    EXPECT_TRUE(form->Button_Print->isEnabled());
    EXPECT_TRUE(form->Button_Setup->isEnabled());
    EXPECT_TRUE(form->Check_ClusterPages[0]->isEnabled());
    // Directories count here as well: neither the missing folder nor a partial file may have been
    // created.
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(PrintForm, PageChoicesOutliveTheWindow)
{
    {
        // The block ends the window's life before the choice is read, so what is checked below can
        // only come from the static PageChoice and not from the check box.
        auto form = MakeForm(1, 1);
        EXPECT_TRUE(form->Check_ClusterPages[0]->isChecked());
        form->Check_ClusterPages[1]->setChecked(false);
    }
    EXPECT_FALSE(TForm_Print::PageChoice(1));
    auto next = MakeForm(1, 1);
    // Only the box in the middle was changed; the other two show that the choices are kept
    // separately.
    EXPECT_TRUE(next->Check_ClusterPages[0]->isChecked());
    EXPECT_FALSE(next->Check_ClusterPages[1]->isChecked());
    EXPECT_TRUE(next->Check_ClusterPages[2]->isChecked());
}

TEST(PrintBatchForm, OkTakesTheBatchCancelKeepsIt)
{
    EnsureTestApp<QApplication>();
    struct TCase
    {
        const char* Name;
        bool Ok;
        int32_t Expected;
    };
    for (const TCase& c : {TCase{"OK", true, 2}, TCase{"Cancel", false, 3}}) {
        // Both input and result: the dialog opens on this batch, and OK overwrites it.
        int32_t batch = 3;
        // The handler must be in place before ExecutePrintBatchDialog, which returns only when the
        // dialog is closed.
        WhenModalShows(
            [&c](QWidget* w) {
                auto* f = dynamic_cast<TForm_PrintBatch*>(w);
                if (!f) return false;
                EXPECT_EQ(f->windowTitle(), QStringLiteral("Print Batch"));
                EXPECT_EQ(f->Label_BatchNumbers->text(), QStringLiteral("Number of batches available = 3"));
                EXPECT_EQ(f->Spinner_BatchNumber->value(), 3);
                EXPECT_EQ(f->Spinner_BatchNumber->maximum(), 3);
                EXPECT_EQ(f->Spinner_BatchNumber->minimum(), 1);
                // Changed in both cases, so Cancel shows that an edited number is dropped and the
                // batch stays 3.
                f->Spinner_BatchNumber->setValue(2);
                if (c.Ok) {
                    // away from the spin box and its blinking cursor
                    f->Button_OK->setFocus();
                    // Lets the change of focus take effect before the picture is taken.
                    QCoreApplication::processEvents();
                    Screenshot(f, QStringLiteral("print_batch"));
                    f->Button_OK->click();
                } else {
                    f->Button_Cancel->click();
                }
                return true;
            },
            QApplication::activeModalWidget);
        EXPECT_EQ(ExecutePrintBatchDialog(batch, 3), c.Ok) << c.Name;
        EXPECT_EQ(batch, c.Expected) << c.Name;
    }
}

TEST(PrintMsgForm, ProgressAndTerminate)
{
    EnsureTestApp<QApplication>();
    TForm_PrintMsg form(nullptr);
    form.show();
    EXPECT_TRUE(form.Update_Progress(3, 10));
    // Steps count from 0, so ten of them run from 0 to 9 and the last one fills the bar.
    EXPECT_EQ(form.ProgressBar->maximum(), 9);
    EXPECT_EQ(form.ProgressBar->value(), 3);
    // With zero steps a maximum of steps - 1 would be -1. The call leaves the bar as it is and
    // still answers that the print may go on.
    EXPECT_TRUE(form.Update_Progress(7, 0)) << "no steps: the bar stays";
    EXPECT_EQ(form.ProgressBar->value(), 3);
    EXPECT_EQ(form.Button_Cancel->text(), QStringLiteral("&Terminate"));
    form.Button_Cancel->click();
    // The result is the print's signal to stop. Once Terminate is clicked it stays false on later
    // calls, also on one without steps.
    EXPECT_FALSE(form.Update_Progress(4, 10));
    EXPECT_FALSE(form.Update_Progress(0, 0));
}

TEST_F(PrintForm, TheEditorWindowsOfTheProgramDrawTheReportPages)
{
    AddFloor();
    AddOneOfEachKind();
    // the print forms the program makes: each system's print-mode editor window
    TKPDialogServicesWidgets dialogs(nullptr);
    // Order of declaration matters: the print window is created last and destroyed first, then
    // these editor windows, then the services that made them.
    std::vector<std::unique_ptr<TKPPrintSystemForm>> windows;
    std::vector<TKPPrintSystemForm*> forms;
    for (int32_t i = 0; i < Doc->Get_NumSystems(); ++i) {
        windows.push_back(dialogs.Create_PrintSystemForm(*Doc->Get_System(i), true, Doc->Get_SpeakerGroups(),
                                                         Doc->Get_Venue(), Doc->Get_FilePath_MechPics()));
        ASSERT_NE(windows.back(), nullptr);
        EXPECT_EQ(windows.back()->Get_System().Get_NameStr(), Doc->Get_System(i)->Get_NameStr());
        forms.push_back(windows.back().get());
    }
    auto form = MakeFormOf(forms, 1, 1);
    const QString pdf = Dir.filePath(QStringLiteral("report.pdf"));
    PdfAnswer = pdf;
    form->Button_Print_Click();
    const QStringList pages = PdfPageTexts(pdf);
    // The pages written must be those the document counts, before their texts are searched by
    // index.
    ASSERT_EQ(pages.size(), form->MultiPrintJob().Get_PageCount());
    SavePdfPictures(pdf, QStringLiteral("print_windows"));
    if (!qgetenv("SP_SCREENSHOT_DIR").isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(qgetenv("SP_SCREENSHOT_DIR")) + QStringLiteral("/print_windows.pdf"));

    // what each kind's window adds to its pages: the graphs' axis titles,
    // the rig-angle, delay and mechanics lines
    struct TReport
    {
        const char* System;
        std::vector<const char*> Has;
    };
    const TReport reports[] = {
        {"LynK12", {"Height", "Distance", "Level", "Speakers", "Hor Cov", "Bumper type", "FORCES", "ANGLE SEQUENCE"}},
        {"QRT_Cluster_Flown", {"Height", "Level", "Left", "Main", "Right", "Mute", "Rigging Mode", "ALLOWED WORKLOADS"}},
        {"LynK12_Subs_Flown", {"Height", "Level", "Delay/ms"}},
        {"QRT_ClusterSubs_Flown", {"Height", "Level", "Delay/ms", "Motor Mode", "ALLOWED WORKLOADS"}},
        {"LynK12_SubsHoriz", {"Delay/ms", "Cardio FR-BA"}},
        {"Combi_eTqeNJ_Flown", {"eTq6 + NJ400"}},
    };
    // Page numbers from 1, as pdfimages expects them, while the index into pages starts at 0.
    std::vector<int32_t> pageOfSubsHoriz;
    for (const TReport& r : reports) {
        QString all;
        for (int32_t i = 0; i < pages.size(); ++i)
            if (pages[i].contains(QRegularExpression(QStringLiteral(":\\s+%1\\s*\\n").arg(QString::fromLatin1(r.System))))) {
                all += pages[i];
                if (qstrcmp(r.System, "LynK12_SubsHoriz") == 0) pageOfSubsHoriz.push_back(i + 1);
            }
        EXPECT_FALSE(all.isEmpty()) << r.System;
        for (const char* s : r.Has) EXPECT_TRUE(all.contains(QString::fromLatin1(s))) << r.System << ": " << s;
    }
    // the horizontal sub array's first page carries its view of the venue
    ASSERT_EQ(pageOfSubsHoriz.size(), 2u);
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(pageOfSubsHoriz[0]),
                                               QStringLiteral("-l"), QString::number(pageOfSubsHoriz[0]), pdf});
    // Also false when the program could not be started, so unlike the optional pictures this check
    // needs pdfimages on the machine.
    ASSERT_TRUE(images.waitForFinished(30000));
    // The listing has a heading line, a dashed rule and then one line per image, so three lines
    // mean at least one image.
    EXPECT_GE(QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3)
        << "a header, a rule and one picture at least";

    // the pictures keep their place on a device of any resolution: below the
    // report blocks of a first page (the side view, the venue) nothing reaches
    // into the right margin of a page drawn at 200 dpi
    for (int32_t j = 0; j < form->Listbox->count(); ++j) {
        auto* job = dynamic_cast<TKPSystemPrintJob*>(form->Get_Job(j));
        if (job == nullptr) continue;
        const int32_t dpi = 200;
        // Millimetres to pixels in whole numbers, 10 / 254 standing for 1 / 25.4: 210 mm at 200
        // dpi give 1653 pixels, 297 mm give 2338.
        const QSize size(210 * dpi * 10 / 254, 297 * dpi * 10 / 254);
        // The job was last laid out for the printer; it has to be laid out again for this image
        // before its pages are counted or drawn.
        job->Update_Pages(size, dpi);
        // Runs once for a job with pages and not at all for one without.
        for (int32_t page = 1; page <= std::min(job->Get_PageCount(), 1); ++page) {
            QImage image(size, QImage::Format_RGB32);
            image.setDotsPerMeterX(dpi * 10000 / 254);
            image.setDotsPerMeterY(dpi * 10000 / 254);
            image.fill(Qt::white);
            {
                // The inner block ends the painter before the pixels are read.
                QPainter p(&image);
                job->DrawPage(p, page, page, size, dpi);
            }
            // 8 mm are 62 pixels here. Staying 2 mm short of the 10 mm margin forgives strokes and
            // rounding at its edge.
            const int32_t margin = 8 * dpi * 10 / 254;   // within the 10 mm margin
            bool white = true;
            // Searches rows 841 to 2056 of 2338, between the report blocks above and the footer
            // below, and stops at the first pixel that is not white.
            for (int32_t y = image.height() * 36 / 100; y < image.height() * 88 / 100 && white; ++y)
                for (int32_t x = image.width() - margin; x < image.width() && white; ++x)
                    white = image.pixel(x, y) == qRgb(255, 255, 255);
            EXPECT_TRUE(white) << job->Get_SystemLabel().toStdString() << " page " << page;
        }
    }
}

TEST_F(PrintForm, EverySideViewReportShowsTheMicrophonesPlacedInItsEditor)
{
    AddFloor();
    const char* const ids[] = {"LynK12", "QRT_Cluster_Flown", "LynK12_Subs_Flown", "QRT_ClusterSubs_Flown"};
    AddRow(ids);
    if (HasFatalFailure()) return;
    // two microphones placed in each system's editor, kept with OK
    for (int32_t i = 0; i < Doc->Get_NumSystems(); ++i) {
        TKPSystemBase& sys = *Doc->Get_System(i);
        std::unique_ptr<TForm_SpeakerBase> editor = Create_SystemEditorWindow(nullptr, sys, false);
        ASSERT_NE(editor, nullptr);
        editor->Set_Param(sys, &Doc->Get_Systems(), &Doc->Get_SpeakerGroups(), &Doc->Get_Venue(), QString());
        editor->show();
        QApplication::processEvents();
        TForm_LynAcouBase* page = nullptr;
        // Finds the page by its C++ type among all child widgets; were there several, the last one
        // would be used.
        for (QWidget* w : editor->findChildren<QWidget*>())
            if (auto* p = dynamic_cast<TForm_LynAcouBase*>(w)) page = p;
        ASSERT_NE(page, nullptr) << ids[i];
        page->Get_SPPointsPanel()->Create_NewPoint({15, 1.2});
        page->Get_SPPointsPanel()->Create_NewPoint({25, 1.2});
        ASSERT_TRUE(page->ShowSPPoints());
        // Writes the editor's state back into the system, as OK does. Without it the points would
        // go with the editor at the end of this round, and the print windows, made later from the
        // systems, would show none.
        editor->Get_Param(sys, &Doc->Get_SpeakerGroups());
    }
    const QString pdf = Dir.filePath(QStringLiteral("report.pdf"));
    auto form = PrintWindowsToPdf(pdf);
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), form->MultiPrintJob().Get_PageCount());
    SavePdfPictures(pdf, QStringLiteral("print_microphones"));
    const QList<QList<TPdfWord>> words = PdfPageWords(pdf);
    const QList<QSizeF> sizes = PdfPageSizes(pdf);
    ASSERT_EQ(words.size(), pages.size());
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i]);
        const std::vector<int32_t> of = PagesOf(pages, QString::fromLatin1(ids[i]));
        ASSERT_FALSE(of.empty());
        const QString& side = pages[of[0]];
        EXPECT_TRUE(side.contains(QStringLiteral("SIDE VIEW")));
        // every text of the page inside the printable area, the setups' long value too
        const double right = sizes[of[0]].width() - 10 / 25.4 * 72;
        for (const TPdfWord& w : words[of[0]]) EXPECT_LE(w.Box.right(), right + 0.5) << w.Text.toStdString();
        // the spectrum graph, its title, both microphones' legends and their mean
        for (const char* t : {"Sound pressure", "Frequency", "SP, (15, 1.2 m)", "SP, (25, 1.2 m)", "Mean value"})
            EXPECT_TRUE(side.contains(QString::fromLatin1(t))) << t;
        // Rows 0 and 1 are documentation and equipment, so the systems begin at row 2. This works
        // because ids lists the products in the order of their kinds in the list; the image names
        // use the job codes instead, here 2, 3, 6 and 8.
        TCustomPrintJob* job = form->Get_Job(2 + i);
        ASSERT_NE(job, nullptr);
        CheckControlImage(JobPage(*job, 1), QStringLiteral("print_microphones_%1").arg(form->Get_JobCode(2 + i)));
    }
}

TEST_F(PrintForm, RigAngleListsKeepEveryColumnAndTheMuteStateInsideThePrintableArea)
{
    AddFloor();
    TKPSystemBase* lyn = Add("LynK12", {0, 0, 6});
    TKPSystemBase* qrt = Add("QRT_Cluster_Flown", {0, 3, 6});
    ASSERT_NE(lyn, nullptr);
    ASSERT_NE(qrt, nullptr);
    lyn->Set_NameStr(QStringLiteral("Main L"));
    qrt->Set_NameStr(QStringLiteral("Cluster C"));
    auto* array = dynamic_cast<TKPSystemLynArrayBase*>(lyn);
    auto* cluster = dynamic_cast<TKPSystemLynCluster_QRT*>(qrt);
    ASSERT_TRUE(array != nullptr && cluster != nullptr);
    ASSERT_NE(array->Get_ArraySpeaker(1), nullptr);
    // One cabinet is muted in each system, which is what the single "true" counted at the end
    // stands for.
    array->Get_ArraySpeaker(1)->Set_IsItemMute(true);
    ASSERT_NE(cluster->Get_ArraySpeaker(qrth_Main, 1), nullptr);
    cluster->Get_ArraySpeaker(qrth_Main, 1)->Set_IsItemMute(true);
    // Run again after muting, so that the systems are set up with the changed state before their
    // print windows are made.
    for (TKPSystemBase* s : {lyn, qrt}) s->Setup(false);
    // Switches off the first and third kind of page and leaves the adjustments with the rig
    // angles. This must come before the print window is made, which takes its check boxes from
    // these values; SetUp turns them on again for the next test.
    TForm_Print::PageChoice(0) = false;
    TForm_Print::PageChoice(2) = false;
    const QString pdf = Dir.filePath(QStringLiteral("report.pdf"));
    auto form = PrintWindowsToPdf(pdf);
    const QStringList pages = PdfPageTexts(pdf);
    const QList<QList<TPdfWord>> words = PdfPageWords(pdf);
    const QList<QSizeF> sizes = PdfPageSizes(pdf);
    ASSERT_EQ(words.size(), pages.size());
    SavePdfPictures(pdf, QStringLiteral("print_rig_angles"));
    struct TRigList
    {
        const char* System;
        std::vector<const char*> Headings;
    };
    for (const TRigList& l : {TRigList{"Main L", {"#", "Speakers", "Angle", "Step", "Hor", "Cov", "Mute"}},
                           TRigList{"Cluster C", {"#", "Left", "Main", "Right", "Angle", "Step", "Hor", "Cov", "Mute"}}}) {
        SCOPED_TRACE(l.System);
        const std::vector<int32_t> of = PagesOf(pages, QString::fromLatin1(l.System));
        ASSERT_EQ(of.size(), 1u) << "the adjustments alone";
        const int32_t p = of[0];
        ASSERT_TRUE(pages[p].contains(QStringLiteral("RIG ANGLES")));
        // the printable area: 20 mm left, 10 mm right of the sheet
        const double left = 20 / 25.4 * 72, right = sizes[p].width() - 10 / 25.4 * 72;
        for (const TPdfWord& w : words[p]) {
            EXPECT_GE(w.Box.left(), left - 0.5) << w.Text.toStdString();
            EXPECT_LE(w.Box.right(), right + 0.5) << w.Text.toStdString();
        }
        // the list's heading line and the muted cabinet's row, in the program's words
        double headingY = -1;
        for (const TPdfWord& w : words[p])
            if (w.Text == QStringLiteral("Mute")) headingY = w.Box.top();
        ASSERT_GE(headingY, 0) << "no Mute column";
        QStringList heading;
        for (const TPdfWord& w : words[p])
            if (std::abs(w.Box.top() - headingY) < 1) heading << w.Text;
        for (const char* h : l.Headings) EXPECT_TRUE(heading.contains(QString::fromLatin1(h))) << h;
        int32_t muted = 0, active = 0;
        for (const TPdfWord& w : words[p]) {
            // Skips the heading itself and all that stands above it, so only values in the rows
            // below are counted.
            if (w.Box.top() <= headingY) continue;
            if (w.Text == QStringLiteral("true")) ++muted;
            if (w.Text == QStringLiteral("false")) ++active;
        }
        EXPECT_EQ(muted, 1);
        // Unmuted cabinets must be written out as "false" too; an empty column would otherwise go
        // unnoticed.
        EXPECT_GT(active, 0);
    }
}
