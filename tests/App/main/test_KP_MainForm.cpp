// The main window under Xvfb with the whole program behind it: the start on
// the default project, the project section of every version, the units note,
// the author question before saving, the map's progress, the commands
// disabled while a map runs, dropped files, and a new user's first session.

#include "LocalHttpServer.h"
#include "MainFormTestUtils.h"
#include "ModalWindow.h"
#include "PdfPages.h"
#include "Screenshot.h"

#include "KP_Annot.h"
#include "KP_Print_Form.h"
#include "KP_PrintBatch_Form.h"
#include "KP_Database.h"
#include "KP_Main.h"
#include "KP_AppWindowServices.h"
#include "KP_DrawGL_Form.h"
#include "KP_Frame_Main.h"
#include "KP_LynArrayMain_Form.h"
#include "KP_System_LynArray_Base.h"
#include "KP_System_LynSpeaker.h"
#include "WI_CtrlsWidgets.h"
#include "KP_Prototype_Base.h"
#include "HW_Utils.h"
#include "KP_System_Base.h"
#include "KP_SpeakerPositions_Form.h"
#include "KP_VenueContours_Form.h"
#include "KP_VenuePlane_Form.h"
#include "KP_Venue.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemBase.h"
#include "KP_Views.h"
#include "Platform/Help.h"
#include "Platform/widgets/PrintJobWidgets.h"
#include "WI_Dialogs.h"
#include "WI_Print_Base_Form.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"
#include "WI_DialogsWidgets.h"
#include "WI_Update_Thread.h"
#include "WI_ProjectEnvelope.h"
#include "W_ProcsWidgets.h"
#include "LynSoft2Blocks.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QProgressBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Fixture for the main window tests. A test writes its ini keys first when it needs any, then
// calls Start(), and from then on drives the running program through Doc(), Form(), Act() and
// Program. The settings have to be in place before Start(), while the helpers that write project
// files need the live document and so come after it. Message boxes are answered from a queue, so
// an answer must be queued before the call that raises the question, and a handler for a modal
// window must be set before the command that opens it, because that command returns only once the
// window is closed.
class KP_MainForm : public TMainFormTest
{
protected:
    /// A project file of the main window's section version aVersion, holding
    /// the program's current document and 3D view, with two named views
    /// ("Front", "Back") from version 20 and the list type aListType from 21.
    QString WriteSectionFile(int32_t aVersion, TKPSpeakerListShowTypes aListType)
    {
        // The name depends on the version alone, so a second call with the same version in one
        // test replaces the first file. Version 21 gives v21.orva3.
        const QString name = Dir.filePath(QStringLiteral("v%1.orva3").arg(aVersion));
        auto S = TWStreamer::Create_Memory();
        WriteProjectEnvelope(*S, QStringLiteral("Orva Lynsoft 000 2.000"), [&](TWStreamer& W) {
            // The order inside the section is fixed: document, 3D view, views, list type. A
            // version below 20 stops after the 3D view, version 20 adds the views, and 21 adds the
            // list type as well. What is written here must match what a reader expects for
            // aVersion, since the fields follow one another without names.
            W.WriteBegin(aVersion);
            Doc().StreamWriter(W, false);
            Form().Form_DrawGL().StreamWriter(W);
            if (aVersion >= 20) {
                // The views are built here instead of being taken from the window. Finding "Front"
                // and "Back" after opening therefore shows that they came from the file, because
                // the running window has no views of those names.
                TKPViews views;
                views.Add_View()->Set_CaptionStr(QStringLiteral("Front"));
                views.Add_View()->Set_CaptionStr(QStringLiteral("Back"));
                views.StreamWriter(W);
            }
            if (aVersion >= 21) W.WriteType(aListType);
            W.WriteEnd();
        });
        // The explicit size matters: the stream is binary, and without it the array would end at
        // the first zero byte. This constructor copies the data, so the array does not depend on
        // the lifetime of S.
        WriteBytes(name, QByteArray(S->Memory(), static_cast<qsizetype>(S->Size())));
        return name;
    }
    QString WriteLyn2File()
    {
        const QString name = Dir.filePath(QStringLiteral("older.orva"));
        auto S = TWStreamer::Create_Memory();
        // Only the section version is set. The single system and its name "Left hang", which
        // EveryVersionOfTheSectionOpens looks for, come from what the TLyn2Project helpers supply.
        // Version 9 lies just below 10, the lowest version that test opens as a section of the
        // present program.
        TLyn2Project p;
        p.SectionVersion = 9;
        WriteProjectEnvelope(*S, QStringLiteral("Orva Lynsoft 000 2.000"), [&](TWStreamer& W) { WriteLyn2Section(W, p); });
        WriteBytes(name, QByteArray(S->Memory(), static_cast<qsizetype>(S->Size())));
        return name;
    }
    static void WriteBytes(const QString& aName, const QByteArray& aBytes)
    {
        // The file is closed, and its buffer flushed, when f goes out of scope, so callers can
        // open or rename it straight away. The function has to return void because ASSERT_TRUE
        // leaves it with a plain return. That return ends only this helper, not the test that
        // called it.
        QFile f(aName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aBytes);
    }
    /// Starts the program with the automatic update check on, pointed at
    /// aServer, and returns once the check's thread receives the answer.
    void StartUpdateCheck(const TLocalHttpServer& aServer)
    {
        // A fatal assertion here leaves only this helper, so the calling tests check
        // HasFatalFailure() afterwards and return before they touch a check that did not start.
        ASSERT_TRUE(aServer.IsValid());
        WriteIni("Updating=1\r\n");
        Start();
        // The address can be set only after Start(), when the document and its database exist. It
        // is stored as the upper-case hex of its UTF-8 bytes, so "ht" becomes "6874".
        const QByteArray url = aServer.Url(QStringLiteral("info.ini")).toUtf8();
        Doc().Get_Database().Set_UpdatingURLHex(QString::fromLatin1(url.toHex().toUpper()));
        QTimer& timer = *Form().Timer_Updating();
        ASSERT_TRUE(timer.isActive());
        // the first tick starts the check; one tick at a time, so that the
        // ticks that count the wait do not give it up before it is seen
        timer.setInterval(1);
        ASSERT_TRUE(WaitUntil([this] { return Form().Thread_Updating() != nullptr; },
                              [] { QCoreApplication::processEvents(); }));
        timer.setInterval(60000); // no further tick meanwhile
        // More than two bytes sent means that the third has left the server. The request has then
        // been taken and the answer has begun, so the tests that follow interrupt a check in the
        // middle of its answer and not one that is still connecting.
        ASSERT_TRUE(WaitUntil([&] { return aServer.BytesSent() > 2; }, [] { MainFormProcess(); }));
    }
    QStringList ViewCaptions() const
    {
        // Captions are collected in index order, so comparing the list checks the number of views,
        // their names and their sequence in one step.
        QStringList c;
        for (int32_t i = 0; i < Form().Views().Get_NumViews(); ++i) c.append(Form().Views().Get_View(i)->Get_CaptionStr());
        return c;
    }
    void Drop(const QStringList& aFiles)
    {
        // Both events only point at mime, which lives on this stack frame. That is sufficient
        // because sendEvent delivers each event before it returns. The enter event goes first, as
        // in a real drag, where a widget has to accept the enter before it is offered the drop.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& f : aFiles) urls.append(QUrl::fromLocalFile(f));
        mime.setUrls(urls);
        const QPoint at(300, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Form(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Form(), &drop);
        MainFormProcess(5);
    }

    // GoogleTest creates a new fixture for each test, so each test gets an empty directory of its
    // own, and it is deleted with its files when the fixture is destroyed.
    QTemporaryDir Dir;
};

} // namespace

// ---------------------------------------------------------------- the start

TEST_F(KP_MainForm, StartsOnTheDefaultProjectUntitledAndUnmodified)
{
    Start();
    EXPECT_EQ(Doc().Get_NumSystems(), 5);
    EXPECT_EQ(Doc().Get_Venue().Get_VenueItems().Count(), 3);
    EXPECT_TRUE(Form().Get_ProjectFilename().isEmpty()) << "the default project stays untitled";
    EXPECT_FALSE(Modified());
    // An untitled project shows "(new)" where a saved one shows its base name. After saving as "My
    // hall.orva3" the title reads "KP-1 - My hall".
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("KP-1 - (new)"));
    EXPECT_EQ(Form().Label_Units()->text(), QStringLiteral("Meter"));
    // A lower bound and not an exact count, so that adding products to the database does not break
    // the test.
    EXPECT_GT(Form().Frame().ListBox_Prototypes()->count(), 10) << "the product list is filled";
    EXPECT_EQ(Form().Views().Get_NumViews(), 1);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
    // The place and size of a first start without stored window settings. The left edge of 100 is
    // the value that ClosingKeepsTheSerialPortAsStoredAndNeverWritesTheDefaultSwitch later finds
    // in the ini as Main_Left.
    EXPECT_EQ(Form().geometry(), QRect(100, 100, 1043, 646));
    Screenshot(&Form(), QStringLiteral("main_window_default_project"));
}

TEST_F(KP_MainForm, TheDefaultProjectFollowsTheUnitAndTheSwitch)
{
    struct TCase
    {
        const char* Name;
        QByteArray Keys;
        int32_t Systems;
        const char* Units;
    };
    const TCase cases[] = {{"metres", "", 5, "Meter"},
                           {"feet", "UnitType=1\r\n", 5, "Feet"},
                           {"switched off", "LoadDefaultFile=0\r\n", 0, "Meter"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // UnitType and LoadDefaultFile are globals that outlive Program, and the ini file stays on
        // disk between passes. All three are put back before each start. Otherwise the feet of the
        // second case would carry over into the third, which expects "Meter".
        UnitType = kpu_Meter;
        LoadDefaultFile = true;
        QFile::remove(Env.Path(QStringLiteral("config/ORVA/KP1.ini")));
        WriteIni(c.Keys);
        Start();
        EXPECT_EQ(Doc().Get_NumSystems(), c.Systems);
        EXPECT_EQ(Form().Label_Units()->text(), QLatin1String(c.Units));
        EXPECT_FALSE(Modified());
        if (QByteArray(c.Name) == "feet") {
            // the same hall, in feet
            const TKPSystemBase* main = Doc().Get_System(0);
            // The main system hangs at 8.5 m, and 8.5 / 0.3048 is about 27.887 ft. A project that
            // merely changed its unit label would still give 8.5 and fail here.
            EXPECT_NEAR(main->Get_Position().P.z, 8.5 / 0.3048, 1e-6);
        }
        // Ends this run of the program before the next pass removes the ini file and starts
        // another one.
        Program.reset();
    }
}

// ---------------------------------------------------------------- the project section

TEST_F(KP_MainForm, EveryVersionOfTheSectionOpens)
{
    Start();
    ASSERT_TRUE(Dir.isValid());
    struct TCase
    {
        int32_t Version;
        QStringList Views;
        TKPSpeakerListShowTypes ListType;   ///< after opening (the list shows slst_Orva2 before)
        bool Modified;
    };
    // The file holds slst_Orva1 while the window is set to slst_Orva2 before each opening. Version
    // 21 carries the list type, so it changes to slst_Orva1; the others do not, so the window
    // keeps slst_Orva2. Versions 15 and 10 hold no views either, and the window then shows a
    // single "View-1".
    const TCase cases[] = {{21, {QStringLiteral("Front"), QStringLiteral("Back")}, slst_Orva1, false},
                           {20, {QStringLiteral("Front"), QStringLiteral("Back")}, slst_Orva2, false},
                           {15, {QStringLiteral("View-1")}, slst_Orva2, false},
                           {10, {QStringLiteral("View-1")}, slst_Orva2, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Version);
        // The file is written from the document that is open at the moment, which from the second
        // pass on is the one read in the pass before. The five systems thus have to survive
        // several rounds of writing and reading. It is also why the older program's file comes
        // after the loop: it leaves only one system.
        const QString file = WriteSectionFile(c.Version, slst_Orva1);
        Form().Frame().Set_SpeakerListShowType(slst_Orva2);
        ASSERT_TRUE(Form().OpenDirect(file));
        MainFormProcess(5);
        EXPECT_EQ(Doc().Get_NumSystems(), 5);
        EXPECT_EQ(ViewCaptions(), c.Views);
        EXPECT_EQ(Form().Frame().Get_SpeakerListShowType(), c.ListType);
        EXPECT_EQ(Modified(), c.Modified);
        EXPECT_EQ(Form().Get_ProjectFilename(), file);
    }

    // a section of the older program goes to its reader and counts as changed
    ASSERT_TRUE(Form().OpenDirect(WriteLyn2File()));
    MainFormProcess(5);
    EXPECT_EQ(Doc().Get_NumSystems(), 1);
    EXPECT_EQ(Doc().Get_System(0)->Get_NameStr(), QStringLiteral("Left hang"));
    EXPECT_TRUE(Modified());
    EXPECT_EQ(ViewCaptions(), QStringList{QStringLiteral("View-1")});
}

TEST_F(KP_MainForm, CompanionProjectsAreRefusedUnread)
{
    Start();
    ASSERT_TRUE(Dir.isValid());
    // a project of this program saved under the companion's extension, as
    // older companions wrote theirs, and one with the companion's own string
    const QString older = WriteSectionFile(21, slst_Orva1);
    // The renamed file is a complete project of this program, section 21 with the usual header
    // string, so its extension is the only thing that marks it. The second file differs in its
    // header string too, and its upper-case ".RMN" checks that the case of the extension does not
    // matter.
    const QString olderRmn = Dir.filePath(QStringLiteral("Hall.rmn"));
    ASSERT_TRUE(QFile::rename(older, olderRmn));
    const QString newerRmn = Dir.filePath(QStringLiteral("Club.RMN"));
    {
        auto S = TWStreamer::Create_Memory();
        WriteProjectEnvelope(*S, QStringLiteral("Orva Roomcast 000 2.000"), [](TWStreamer& W) {
            W.WriteBegin(4);
            W.WriteEnd();
        });
        WriteBytes(newerRmn, QByteArray(S->Memory(), static_cast<qsizetype>(S->Size())));
    }
    // An empty project is the starting point: no systems and no file name. Had either file been
    // read even in part, the counts checked in the loop would show it. No answer is queued because
    // the default project is unmodified and New asks nothing.
    ASSERT_TRUE(Form().Execute_New());
    MainFormProcess(3);
    for (const QString& file : {olderRmn, newerRmn}) {
        SCOPED_TRACE(file.toStdString());
        // Messages gather until they are cleared. Clearing them for each file is what makes the
        // expected count of exactly one hold for the second file as well.
        HeadlessMsgBox::Clear();
        Form().OpenDirect(file);
        MainFormProcess(3);
        EXPECT_EQ(Doc().Get_NumSystems(), 0);
        EXPECT_TRUE(Form().Get_ProjectFilename().isEmpty());
        ASSERT_EQ(MessageTexts().size(), 1);
        EXPECT_TRUE(MessageTexts()[0].startsWith(QStringLiteral("Unable to open file "))) << MessageTexts()[0].toStdString();
    }
}

TEST_F(KP_MainForm, ASavedProjectComesBackAsItWas)
{
    Start();
    Form().Frame().Set_SpeakerListShowType(slst_Orva2);
    // A second view makes the count differ from the single one of a fresh start, so finding two
    // after reopening shows that the views were read from the file.
    Form().ViewTabs().Execute_View_NewView();
    const QString file = Dir.filePath(QStringLiteral("hall.orva3"));
    Form().Save_Direct(file);
    const int32_t views = Form().Views().Get_NumViews();
    ASSERT_EQ(views, 2);
    HeadlessMsgBox::QueueAnswer(mrNo);   // the new view changed the project: not saved
    ASSERT_TRUE(Form().Execute_New());
    MainFormProcess(3);
    EXPECT_EQ(Doc().Get_NumSystems(), 0);
    // Set to the other value on purpose. If the list type were not read from the file, the window
    // would keep slst_Orva1 and the check for slst_Orva2 below would fail.
    Form().Frame().Set_SpeakerListShowType(slst_Orva1);
    ASSERT_TRUE(Form().OpenDirect(file));
    MainFormProcess(3);
    EXPECT_EQ(Doc().Get_NumSystems(), 5);
    EXPECT_EQ(Form().Views().Get_NumViews(), views);
    EXPECT_EQ(Form().Frame().Get_SpeakerListShowType(), slst_Orva2);
    EXPECT_FALSE(Modified());
}

TEST_F(KP_MainForm, AProjectInTheOtherUnitIsNotedOnce)
{
    Start();
    // the default project, in feet
    UnitType = kpu_Feet;
    const QString feet = Dir.filePath(QStringLiteral("feet.orva3"));
    // Only the global unit is switched, and the document's values stay as they are. The file
    // therefore records feet, while the program goes back to metres before it opens the file.
    Form().Save_Direct(feet);
    UnitType = kpu_Meter;
    ASSERT_TRUE(Form().Execute_New());
    MainFormProcess(3);
    HeadlessMsgBox::Clear();
    ASSERT_TRUE(Form().OpenDirect(feet));
    MainFormProcess(3);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Note, units of distance-values changed to Feet")});
    EXPECT_EQ(Form().Label_Units()->text(), QStringLiteral("Feet"));
    HeadlessMsgBox::Clear();
    // The first opening left the program in feet, so the unit of the file and that of the program
    // now agree and the note has no reason to appear again.
    ASSERT_TRUE(Form().OpenDirect(feet));
    MainFormProcess(3);
    EXPECT_TRUE(MessageTexts().isEmpty()) << "the unit is the project's already";
}

// ---------------------------------------------------------------- file dialogs and saving

TEST_F(KP_MainForm, TheOpenDialogOffersTheProjectFilters)
{
    Start();
    InstallInterfaceDialogs();
    QStringList filters;
    // The handler is set before the command is triggered because the trigger blocks inside the
    // dialog until it closes. Returning false for any other widget lets the wait go on. Rejecting
    // the dialog ends the trigger without opening a file.
    WhenModalShows(
        [&filters](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg) return false;
            filters = dlg->nameFilters();
            dlg->reject();
            return true;
        },
        QApplication::activeModalWidget);
    Act(am_Project_Open)->trigger();
    MainFormProcess(3);
    // The dialog hook is global and outlives this test, so it is taken out again before the
    // results are compared.
    SetWIFileDialogHook({});
    // The filter string alternates captions and patterns separated by '|', so its six parts give
    // three name filters. The size check that follows makes sure that the conversion itself yields
    // three, since both sides of this comparison could otherwise be wrong in the same way.
    EXPECT_EQ(filters, FilterToNameFilters(QStringLiteral(
                           "Projects (*.orva3;*.orva)|*.orva3;*.orva|sonaplan projects (*.orva3)|*.orva3|"
                           "LynSoft2 projects (*.orva)|*.orva")));
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("Projects (*.orva3;*.orva)")));
    EXPECT_EQ(Form().Get_FilterStr(4), QStringLiteral("sonaplan Project (*.orva3)|*.orva3"));
}

TEST_F(KP_MainForm, SavingAProjectOfAnotherAuthorAsks)
{
    Start();
    // A reference into the live document: what the loop writes to it is what OnFileSaveBefore
    // reads, and what that call changes shows up here.
    TKPAnnot& annot = Doc().Get_Annot();
    struct TCase
    {
        const char* Name;
        bool SaveAs;
        QString Author;       ///< of the project before the save
        int32_t Answer;       ///< to the question; mrNone: none expected
        bool Saves;
        QString AuthorAfter;
    };
    const QString me = QStringLiteral("A. Designer"), other = QStringLiteral("B. Other");
    // "save as" takes over the author without a question, even from B. Other. A plain save asks
    // only when the author differs: OK lets the save go on and makes A. Designer the author, while
    // Cancel returns false and leaves B. Other in place.
    const TCase cases[] = {{"save as", true, other, mrNone, true, me},
                           {"own project", false, me, mrNone, true, me},
                           {"other author, OK", false, other, mrOk, true, me},
                           {"other author, Cancel", false, other, mrCancel, false, other}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Author and company are set again for each case because an accepted save replaces the
        // author. Without this the third case would begin with A. Designer and no question would
        // come.
        annot.FAuthorStr = c.Author;
        annot.FCompanyStr = QStringLiteral("Hall Acoustics");
        HeadlessMsgBox::Clear();
        // An answer is queued only where a question is expected, so none is left waiting for the
        // box of a later case.
        if (c.Answer != mrNone) HeadlessMsgBox::QueueAnswer(c.Answer);
        // The step before saving is called directly. It decides whether the save goes on and who
        // the author is, so no file dialog and no file are needed.
        EXPECT_EQ(Form().OnFileSaveBefore(c.SaveAs), c.Saves);
        EXPECT_EQ(annot.FAuthorStr, c.AuthorAfter);
        if (c.Answer == mrNone) {
            EXPECT_TRUE(MessageTexts().isEmpty());
        } else {
            ASSERT_EQ(MessageTexts().size(), 1);
            EXPECT_TRUE(MessageTexts()[0].startsWith(QStringLiteral("Original author of file is:\r\n  B. Other  (Hall "
                                                                     "Acoustics)")));
        }
    }
}

// ---------------------------------------------------------------- the map

TEST_F(KP_MainForm, TheMapsProgressShowsInTheToolBarWithItsStop)
{
    Start();
    // The map reports through a window message with the stage in WPARAM and the percentage in
    // LPARAM. Stage -1 begins a run, 0 ends it, and a positive stage is shown as "2 of 3".
    // SendMessage returns after the window has handled the message, so the controls can be checked
    // on the next line.
    auto progress = [this](intptr_t aStage, intptr_t aPercent) {
        SendMessage(&Form(), 0x8005, static_cast<WPARAM>(aStage), aPercent);
    };
    progress(-1, 0);
    EXPECT_TRUE(Form().ProgressStatus()->isVisible());
    EXPECT_TRUE(Form().Label_Calc_Stage()->isVisible());
    EXPECT_TRUE(Form().Button_ContourStop()->isVisible());
    // The run button shows image 30 while a map runs and goes back to image 29 when it ends.
    EXPECT_EQ(Form().ContourRunImageIndex(), 30);
    progress(2, 40);
    EXPECT_EQ(Form().ProgressStatus()->value(), 40);
    EXPECT_EQ(Form().Label_Calc_Stage()->text(), QStringLiteral("2 of 3"));
    Screenshot(Form().Panel_Toolbar(), QStringLiteral("main_toolbar_map_running"));
    // what the screen shows where the bar is: the end shows there at once,
    // before the events after it (the 3D view drawing the map) run
    auto onScreen = [this] {
        // grabWindow(0) copies the screen itself at the bar's global position, so the comparison
        // is about displayed pixels and not about the widget's own idea of its visibility.
        QWidget* bar = Form().ProgressStatus();
        const QPoint at = bar->mapToGlobal(QPoint(0, 0));
        return bar->screen()->grabWindow(0, at.x(), at.y(), bar->width(), bar->height()).toImage();
    };
    // Events are processed here so that the bar is really painted before the first picture. None
    // are processed between the end message and the second picture: that is the point of the
    // check, since the bar must vanish without waiting for the event loop.
    MainFormProcess(3);
    const QImage running = onScreen();
    progress(0, 0);
    EXPECT_NE(onScreen(), running) << "the bar is gone from the screen";
    EXPECT_FALSE(Form().ProgressStatus()->isVisible());
    EXPECT_FALSE(Form().Label_Calc_Stage()->isVisible());
    EXPECT_FALSE(Form().Button_ContourStop()->isVisible());
    EXPECT_EQ(Form().ContourRunImageIndex(), 29);
    // an end without a start hides them too
    progress(0, 0);
    EXPECT_FALSE(Form().ProgressStatus()->isVisible());
}

TEST_F(KP_MainForm, WhileAMapRunsNewOpenExitAndPrintAreOffAndCutFollowsCopy)
{
    Start();
    struct TCase
    {
        const char* Name;
        bool Running;
        bool SelectSystem;
        bool FileCommands;
        bool Copy;
    };
    const TCase cases[] = {{"idle, nothing selected", false, false, true, false},
                           {"idle, a system selected", false, true, true, true},
                           {"running, a system selected", true, true, false, false},
                           {"running, nothing selected", true, false, false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case begins without a selection, because the system selected in one case would
        // otherwise still be selected in the next.
        Doc().UnSelectAll();
        if (c.SelectSystem) Doc().Get_System(0)->Set_IsSelected(true);
        // No map is started: setting the global flag is enough, since Update_All reads it and
        // stores the result in the actions' enabled state. The flag is put back at once, and the
        // states remain to be checked. In the third case Copy is off although a system is
        // selected.
        IsCalculating = c.Running;
        Actions().Update_All();
        IsCalculating = false;
        for (TActionMainIDs id : {am_Project_New, am_Project_Open, am_Project_Exit, am_Project_Print})
            EXPECT_EQ(Act(id)->isEnabled(), c.FileCommands) << Act(id)->objectName().toStdString();
        EXPECT_EQ(Act(am_Edit_Copy)->isEnabled(), c.Copy);
        // Cut is compared with Copy and not with a value of its own, so that the two stay tied
        // together in each of the four cases.
        EXPECT_EQ(Act(am_Edit_Cut)->isEnabled(), Act(am_Edit_Copy)->isEnabled());
    }
    Doc().UnSelectAll();
}

TEST_F(KP_MainForm, VenueContoursStartsAMapThatEndsWithItsLevels)
{
    Start();
    // a new project with a line array over an audience quad
    HeadlessMsgBox::QueueAnswer(mrNo);
    ASSERT_TRUE(Form().Execute_New());
    MainFormProcess(3);
    TKPPrototype* proto = Doc().Get_Database().Get_ProtoType(QStringLiteral("LynK12"));
    ASSERT_NE(proto, nullptr);
    TKPSystemBase* array = Doc().Add_System(proto);
    ASSERT_NE(array, nullptr);
    Doc().Build_Default(proto, nullptr, *array);
    // The position is read, changed and written back as a whole record, so the fields besides P
    // stay as Build_Default left them. Setup comes after the move, once the array hangs at z = 8.
    TKPPosRec pos = array->Get_Position();
    pos.P = {0, 0, 8};
    array->Set_Position(pos);
    array->Setup(false);
    Doc().Get_Venue().Add_NewVenueItem_Quad(nullptr, 0, true);
    Form().DrawGL_Rebuild();
    MainFormProcess(3);

    Act(am_VenueContour_Dialog)->trigger();
    MainFormProcess(3);
    TForm_VenueContours& contours = Program->Windows().VenueContours();
    ASSERT_TRUE(contours.isVisible());
    Screenshot(&contours, QStringLiteral("venue_contours_in_program"));

    // the map's own ready callback ends the wait
    QEventLoop ready;
    // The program's own callback is kept and called first, so the view already has its levels when
    // the loop is told to quit. Replacing it outright would leave the map out of the 3D view and
    // fail the legend check below.
    auto shown = Program->Windows().OnContourCalcReady;
    Program->Windows().OnContourCalcReady = [&](const TGraphRangeRec& aRE, const TContourLevelsRec& aLevels) {
        shown(aRE, aLevels);
        ready.quit();
    };
    QTimer guard;   // only so that a map that never ends fails the test
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &ready, [&ready] {
        ADD_FAILURE() << "the map did not end";
        ready.quit();
    });
    // Two minutes. If the time runs out, the handler reports the failure and also quits the loop,
    // so the test goes on to its other checks and does not hang.
    guard.start(120000);
    contours.Button_Start()->click();
    // Checked right after the click and before the loop runs, so the button has to be disabled by
    // the start itself and not by some later event.
    EXPECT_FALSE(contours.Button_Start()->isEnabled()) << "while the map runs";
    ready.exec();
    // The wrapper refers to ready and shown, which are locals of this test, so it must not stay
    // installed beyond it.
    Program->Windows().OnContourCalcReady = shown;
    MainFormProcess(10);
    EXPECT_FALSE(IsCalculating);
    EXPECT_TRUE(Form().Form_DrawGL().Get_LevelLegend().HasLevels()) << "the view shows the map's levels";
    EXPECT_TRUE(contours.Button_Start()->isEnabled());
    EXPECT_FALSE(contours.Button_Stop()->isEnabled());
    EXPECT_EQ(contours.Label_Status()->text(), QStringLiteral("The map is shown in the 3D view."));
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(KP_MainForm, ANewPolygonLeftWithEscLeavesTheVenueAndOneAppliedStays)
{
    Start();
    const int32_t before = Doc().Get_Venue().Get_VenueItems().Count();
    // The visibility check makes the handler wait until the polygon form is actually on the
    // screen. Only then does it read the caption of the close button and press it, which gives up
    // the plane that the command had begun.
    WhenModalShows(
        [](QWidget* w) {
            auto* form = dynamic_cast<TForm_VenuePlane_Polygon*>(w);
            if (!form || !form->isVisible()) return false;
            EXPECT_EQ(form->Button("Button_Close")->text(), QStringLiteral("Esc"));
            form->Button("Button_Close")->click();
            return true;
        },
        QApplication::activeModalWidget);
    Act(am_Venue_AddPlane_Polygon)->trigger();
    MainFormProcess(5);
    EXPECT_EQ(Doc().Get_Venue().Get_VenueItems().Count(), before) << "the venue as it was";

    // applied with its vertices moved, then closed: the plane stays as applied
    WhenModalShows(
        [](QWidget* w) {
            auto* form = dynamic_cast<TForm_VenuePlane_Polygon*>(w);
            if (!form || !form->isVisible()) return false;
            form->Edit_Name()->setText(QStringLiteral("Side stage"));
            QTableWidget* grid = form->Grid();
            // Column 3 takes the heights: 3 in the first row, 3.5 in the second, 4 in the third.
            // The first vertex of the stored plane must therefore come back with z = 3.
            for (int r = 0; r < grid->rowCount(); ++r)
                grid->item(r, 3)->setText(QString::number(3 + r * 0.5));
            form->Button("Button_Apply")->click();
            MainFormProcess(3);
            form->Button("Button_Close")->click();
            return true;
        },
        QApplication::activeModalWidget);
    Act(am_Venue_AddPlane_Polygon)->trigger();
    MainFormProcess(5);
    const auto& items = Doc().Get_Venue().Get_VenueItems();
    // Exactly one more than at the start: the abandoned polygon left nothing behind, and applying
    // and then closing did not add the plane twice. The new plane is then the last item.
    ASSERT_EQ(items.Count(), before + 1);
    TKPVenueItemBase* added = items.Get(items.Count() - 1);
    EXPECT_EQ(added->Get_NameStr(), QStringLiteral("Side stage"));
    T3VectorVector v;
    added->Get_Vertices(v);
    ASSERT_GE(v.size(), 3u);
    EXPECT_NEAR(v[0].z, 3, 1e-6);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(KP_MainForm, AMapStartedFromTheToolBarRunsAndEnds)
{
    Start();
    Form().Button_ContourRun()->click();
    // This wait would also end at once if the click had started nothing. The check for valid
    // contour values further down is what shows that a map was really computed.
    ASSERT_TRUE(WaitUntil([] { return !IsCalculating; }, [] { MainFormProcess(); }, 120000));
    MainFormProcess(10);
    EXPECT_FALSE(Form().ProgressStatus()->isVisible());
    EXPECT_TRUE(Program->Windows().VenueContours().Button_Start()->isEnabled());
    bool anyValues = false;
    const auto& items = Doc().Get_Venue().Get_VenueItems();
    // One plane with valid values is enough, since a plane need not receive any. The messages are
    // added to a failure to tell why the map stayed empty.
    for (int32_t i = 0; i < items.Count(); ++i) anyValues |= items.Get(i)->Get_VenueContours().HasValidValues();
    EXPECT_TRUE(anyValues) << MessageTexts().join(QLatin1Char('|')).toStdString();
    // the tool bar as its update timer leaves it, not as it stood when the run ended
    Actions().Update_All();
    MainFormProcess();
    Screenshot(&Form(), QStringLiteral("main_window_map"));
}

// ---------------------------------------------------------------- dropped files and messages

TEST_F(KP_MainForm, DroppingOneProjectOpensItAndTwoFilesDoNothing)
{
    Start();
    const QString a = Dir.filePath(QStringLiteral("a.orva3")), b = Dir.filePath(QStringLiteral("b.orva3"));
    // Save_Direct writes the file but leaves the project untitled. An empty file name after the
    // first drop therefore shows that neither file was opened, and the second drop shows that
    // a.orva3 by itself can be.
    Form().Save_Direct(a);
    Form().Save_Direct(b);
    Drop({a, b});
    EXPECT_TRUE(Form().Get_ProjectFilename().isEmpty());
    Drop({a});
    EXPECT_EQ(Form().Get_ProjectFilename(), a);
}

TEST_F(KP_MainForm, VerificationMessagesAnswerThroughTheWindow)
{
    Start();
    TKPSystemBase* sys = Doc().Get_System(0);
    // The system's address travels in LPARAM and the window answers 1 when it belongs to the
    // document. The address of a plain int stands for a pointer that is no such system, and the
    // window has to answer 0 without using it as one.
    EXPECT_EQ(SendMessage(&Form(), 0x8016, 0, reinterpret_cast<LPARAM>(sys)), 1);
    int notASystem = 0;
    EXPECT_EQ(SendMessage(&Form(), 0x8016, 0, reinterpret_cast<LPARAM>(&notASystem)), 0);
}

// ---------------------------------------------------------------- actions and switches

TEST_F(KP_MainForm, TheSwitchesOfTheSettingsShowTheOptionalCommands)
{
    struct TCase
    {
        const char* Name;
        QByteArray Keys;
        bool Visible;
    };
    const TCase cases[] = {{"no switches", "", false},
                           {"all on", "UpdateDatabase=1\r\nTestOpenBallon=1\r\nShowNFB=1\r\nAddSphere=1\r\n", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this the second start would also see whatever the first pass left in the ini
        // file.
        QFile::remove(Env.Path(QStringLiteral("config/ORVA/KP1.ini")));
        WriteIni(c.Keys);
        Start();
        for (TActionMainIDs id : {am_Option_UpdateDBase, am_Option_TestOpenBallon, am_Option_ShowNFB, am_Venue_AddSphere})
            EXPECT_EQ(Act(id)->isVisible(), c.Visible) << Act(id)->objectName().toStdString();
        // Expected in both cases, with and without the switches: this command does not depend on
        // any of the four keys.
        EXPECT_TRUE(Act(am_Option_Roomcast)->isVisible());
        Program.reset();
    }
}

TEST_F(KP_MainForm, TheCommandsCarryTheirCaptionsAndKeys)
{
    Start();
    struct TCase
    {
        TActionMainIDs ID;
        const char* Caption;
        const char* Keys;
    };
    const TCase cases[] = {{am_Project_Open, "&Open...", "Ctrl+O"},
                           {am_Edit_Delete, "&Delete...", "Ctrl+Del"},
                           {am_View_DrawViewType_MoveVertex, "&Moving venue vertex", "Ctrl+Shift+F2"},
                           {am_View_ZoomOut, "Zooming &out", "PgDown"},
                           {am_VenueContour_Start, "&Contour calculation start direct...", "Ctrl+F8"},
                           {am_Help_TUV, "&TÜV Certifications...", ""},
                           {am_View_Locking, "&Lock view", "F4"}};
    for (const TCase& c : cases) {
        // The captions are read as UTF-8 because of the "Ü" in the certifications entry. An empty
        // key string gives an empty QKeySequence, which equals the shortcut of an action that has
        // none.
        EXPECT_EQ(Act(c.ID)->text(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(Act(c.ID)->shortcut(), QKeySequence(QString::fromLatin1(c.Keys))) << c.Caption;
    }
    // the view types are one radio group, the one of the 3D view checked
    for (TActionMainIDs id : {am_View_DrawViewType_3D, am_View_DrawViewType_MoveSpeaker}) {
        Act(id)->trigger();
        // Update_All brings the check marks in line with the 3D view before they are read. In the
        // second pass the entry for moving speakers must be checked and the 3D entry cleared,
        // which shows that the two exclude each other.
        Actions().Update_All();
        EXPECT_EQ(Form().DrawGL_Get_DrawViewType(), id == am_View_DrawViewType_3D ? dvt_3D : dvt_MoveSpeaker);
        EXPECT_TRUE(Act(id)->isChecked());
        EXPECT_EQ(Act(am_View_DrawViewType_3D)->isChecked(), id == am_View_DrawViewType_3D);
    }
    EXPECT_EQ(Form().menuBar()->actions().size(), 8);
}

TEST_F(KP_MainForm, ClosingAChangedProjectAsksToSave)
{
    Start();
    Doc().Get_System(0)->Set_NameStr(QStringLiteral("Main L changed"));
    // The flag is set explicitly after the edit, because it is what closing looks at when it
    // decides whether to ask.
    SetProjectModified();
    ASSERT_TRUE(Modified());
    HeadlessMsgBox::QueueAnswer(mrCancel);
    // QWidget::close() returns false when the window refuses the close event, which is how Cancel
    // shows up here.
    EXPECT_FALSE(Form().close());
    EXPECT_TRUE(Form().isVisible()) << "Cancel keeps the window open";
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].startsWith(QStringLiteral("Save project?")));
}

// ---------------------------------------------------------------- a new user's first session

TEST_F(KP_MainForm, ANewUserPlacesALineArrayComputesAMapSavesAndIsAskedOnClosing)
{
    Start();
    InstallInterfaceDialogs();
    const int32_t before = Doc().Get_NumSystems();

    // the K10 element from the product list, by a double click
    QListWidget* list = Form().Frame().ListBox_Prototypes();
    int row = -1;
    // Get_SelPrototypeFromListbox works on the current row, so each row has to be made current in
    // turn. The loop stops at the first "K10" and leaves that row selected, which the next check
    // relies on. If no row matches, row stays -1.
    for (int r = 0; r < list->count() && row < 0; ++r) {
        list->setCurrentRow(r);
        if (TKPPrototype* p = Form().Get_SelPrototypeFromListbox(); p && p->Get_IDStr() == QLatin1String("K10")) row = r;
    }
    ASSERT_GE(row, 0);
    ASSERT_GT(CountSetBits14(Doc().LynSpeakerToCreateNewSet(Form().Get_SelPrototypeFromListbox())), 1)
        << "the element hangs in several arrangements";
    // its editor: four cabinets more, a rig angle, OK
    int32_t cabinetsInEditor = -1;
    QString chosenAngle;
    // Two handlers are set before the double click, one for the array editor and one for the
    // window that asks how to hang the element. Each recognises its own window, by type or by its
    // flown button, and returns false for any other, so the order in which the two appear does not
    // matter.
    WhenModalShows(
        [&cabinetsInEditor, &chosenAngle](QWidget* w) {
            auto* editor = dynamic_cast<TForm_LynArrayMain*>(w);
            if (!editor) return false;
            editor->Get_Pages()->setCurrentIndex(1);
            TKTNEdit* main = editor->Get_Acou()->Get_NEd_NumSpeaker(kpa_Main);
            int32_t n = 0;
            EXPECT_TRUE(main->GetNumber(n, true));
            main->setText(QString::number(n + 4));
            editor->Get_Pages()->setCurrentIndex(0);   // leaving the tab applies the typed count
            editor->Get_Pages()->setCurrentIndex(1);
            QTableWidget* grid = editor->Get_Acou()->Get_Grid_RigAngles();
            // Read after the page change has applied the new count, one row per cabinet. The array
            // placed in the document is later compared with this number.
            cabinetsInEditor = grid->rowCount();
            // Editing the cell makes the grid create a combo box inside its viewport, which is why
            // it is searched for there and only after editItem. Row 2 is the third cabinet, the
            // one read back through Get_ArraySpeaker(2) once the array is placed.
            grid->editItem(grid->item(2, 2));
            if (auto* combo = grid->viewport()->findChild<QComboBox*>()) {
                // The fourth entry, or the last one when the list is shorter: with three entries
                // the index is 2. The text is kept because the checks compare labels and not
                // indices.
                combo->setCurrentIndex(std::min(3, combo->count() - 1));
                chosenAngle = combo->currentText();
            }
            QApplication::processEvents();
            // The chosen angle closes the cell's edit, and the focus it had
            // goes on to a neighbour or back to the grid depending on the
            // moment: the picture shows it in the grid, where it was typed.
            grid->setFocus();
            QApplication::processEvents();
            Screenshot(editor, QStringLiteral("new_user_editor"));
            editor->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
            return true;
        },
        QApplication::activeModalWidget);
    WhenModalShows(
            [](QWidget* w) {
                auto* flown = w->findChild<QPushButton*>(QStringLiteral("Button_FlownVert"));
                if (!flown) return false;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);   // laid out as it shows
                Screenshot(w, QStringLiteral("new_user_create_system"));
                flown->click();
                return true;
            },
            QApplication::activeModalWidget);
    // Scrolled into view first, since the rectangle of a row outside the visible part would give a
    // point that lies outside the viewport.
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    const QPoint global = list->viewport()->mapToGlobal(at);
    // The sequence Qt delivers for a real double click: press, release, double click, release. On
    // a release the list of buttons still held is empty, while the button that caused the event
    // remains the left one.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, global, Qt::LeftButton, t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &e);
    }
    ASSERT_TRUE(WaitUntil([&] { return Doc().Get_NumSystems() == before + 1; }, [] { MainFormProcess(); }));
    MainFormProcess(5);
    TKPSystemBase* placed = Doc().Get_LastSystem();
    EXPECT_EQ(placed->Get_SystemType(), kps_LynArray);
    auto* array = dynamic_cast<TKPSystemLynArrayBase*>(placed);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->Get_NumSpeakers(), cabinetsInEditor);
    // The editor added four to a count of at least one, so at least five cabinets are expected.
    // This also guarantees that the index 2 used below exists.
    ASSERT_GE(array->Get_NumSpeakers(), 5);
    EXPECT_FALSE(chosenAngle.isEmpty());
    EXPECT_EQ(array->Get_ArraySpeaker(2)->Get_AngleLabel(), chosenAngle);
    // The positions window keeps one row per system, so the new array must have added exactly one
    // there as well.
    EXPECT_EQ(Program->Windows().SpeakerPositions().Grid()->rowCount(), before + 1);
    EXPECT_TRUE(Modified());

    // the SPL map, started at once
    Act(am_VenueContour_Start)->trigger();
    ASSERT_TRUE(WaitUntil([] { return !IsCalculating; }, [] { MainFormProcess(); }, 120000));
    MainFormProcess(10);
    bool anyValues = false;
    const auto& planes = Doc().Get_Venue().Get_VenueItems();
    for (int32_t i = 0; i < planes.Count(); ++i) anyValues |= planes.Get(i)->Get_VenueContours().HasValidValues();
    EXPECT_TRUE(anyValues);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
    // the tool bar as its update timer leaves it, not as it stood when the run ended
    Actions().Update_All();
    MainFormProcess();
    Screenshot(&Form(), QStringLiteral("new_user_map"));

    // saved under a name of the user's choice
    const QString file = Dir.filePath(QStringLiteral("My hall.orva3"));
    WhenModalShows(
        [&file](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg) return false;
            // typed into the name field, as a user does
            dlg->setDirectory(QFileInfo(file).absolutePath());
            // "fileNameEdit" is the object name Qt gives the name field of its own, non-native
            // file dialog. If the field is not there yet, returning false leaves the attempt for a
            // later look.
            auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!edit) return false;
            edit->setText(QFileInfo(file).fileName());
            // QFileDialog declares accept() as protected, so it is called through the QDialog
            // base, where it is public. The call is virtual and still runs the file dialog's own
            // version, which checks the name and takes it over.
            static_cast<QDialog*>(dlg)->accept();
            return true;
        },
        QApplication::activeModalWidget);
    Act(am_Project_Save)->trigger();
    MainFormProcess(5);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Form().Get_ProjectFilename(), file);
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("KP-1 - My hall"));
    EXPECT_FALSE(Modified());
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();

    // opened again: the array as edited
    const int32_t cabinets = array->Get_NumSpeakers();
    const QString name = placed->Get_NameStr();
    ASSERT_TRUE(Form().OpenDirect(file));
    MainFormProcess(5);
    ASSERT_EQ(Doc().Get_NumSystems(), before + 1);
    // Opening the file replaced the document's systems, so the earlier pointers must not be used
    // any more and are fetched again. The name and the cabinet count were copied beforehand for
    // this reason.
    placed = Doc().Get_LastSystem();
    array = dynamic_cast<TKPSystemLynArrayBase*>(placed);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(placed->Get_NameStr(), name);
    EXPECT_EQ(array->Get_NumSpeakers(), cabinets);
    EXPECT_EQ(array->Get_ArraySpeaker(2)->Get_AngleLabel(), chosenAngle);
    EXPECT_GT(placed->Get_DialogStreamer().Size(), 0) << "the editor's state travels with the project";

    // a further change: closing asks, Cancel stays, No closes
    Doc().UnSelectAll();
    // Muting acts on the selection, so the command is enabled only after a system has been
    // selected and the actions have been updated. A disabled action would ignore the trigger.
    placed->Set_IsSelected(true);
    Actions().Update_All();
    ASSERT_TRUE(Act(am_Speakers_Mute)->isEnabled());
    Act(am_Speakers_Mute)->trigger();
    MainFormProcess(5);
    ASSERT_TRUE(Modified());
    HeadlessMsgBox::QueueAnswer(mrCancel);
    EXPECT_FALSE(Form().close());
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].startsWith(QStringLiteral("Save project?")));
    HeadlessMsgBox::QueueAnswer(mrNo);
    EXPECT_TRUE(Form().close());
    SetWIFileDialogHook({});
}

// ---------------------------------------------------------------- settings, printing, colours, closing

TEST_F(KP_MainForm, ClosingKeepsTheSerialPortAsStoredAndNeverWritesTheDefaultSwitch)
{
    WriteIni("Com_Port=/dev/ttyUSB7\r\n");
    Start();
    EXPECT_TRUE(Form().close());
    MainFormProcess(3);
    QFile ini(Env.Path(QStringLiteral("config/ORVA/KP1.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    // The port is stored as it was given, although this test opens no such device.
    EXPECT_TRUE(text.contains(QStringLiteral("Com_Port=/dev/ttyUSB7"))) << text.toStdString();
    // The switch is something a user adds to the file by hand, and the program leaves it out when
    // it stores its own settings.
    EXPECT_FALSE(text.contains(QStringLiteral("LoadDefaultFile"), Qt::CaseInsensitive));
    EXPECT_TRUE(text.contains(QStringLiteral("Main_Left=100"))) << "the window's place is kept";
}

TEST_F(KP_MainForm, ClosingWhileAMapRunsStopsItFirst)
{
    Start();
    // a fine mesh: the window closes while the workers sum the points
    Program->Windows().VenueContours().NEd_EdgeLength()->setText(QStringLiteral("0.1"));
    Form().Button_ContourRun()->click();
    ASSERT_TRUE(IsCalculating) << MessageTexts().join(QLatin1Char('|')).toStdString();
    // The map runs in idle time: on a machine that is busy otherwise it may
    // not even reach its second stage for a long while. The window closes
    // then in whichever stage the run is; the run's end may not wait on idle
    // time either.
    WaitUntil([this] { return !IsCalculating || Form().Label_Calc_Stage()->text().startsWith(QStringLiteral("2 ")); },
              [] { MainFormProcess(); }, 20000);
    // The wait before this may end in three ways: the second stage is reached, the run has
    // finished, or 20 seconds have passed. Its result is not checked, because only a finished run
    // needs action: a new one is started, so that a map is certainly running when the window
    // closes.
    if (!IsCalculating) {
        // the sums may end between two looks of a busy test: the window
        // closes then in the first stage of a new run
        Form().Button_ContourRun()->click();
    }
    ASSERT_TRUE(IsCalculating) << "the map still runs: " << Form().Label_Calc_Stage()->text().toStdString() << " " << MessageTexts().join(QLatin1Char('|')).toStdString();
    HeadlessMsgBox::QueueAnswer(mrNo);   // the map's start marked the project modified
    EXPECT_TRUE(Form().close());
    // No events are processed between the close and this check, so the run must have been ended
    // inside close() itself.
    EXPECT_FALSE(IsCalculating) << "the map threads no longer read the project";
    const QString messages = MessageTexts().join(QLatin1Char('|'));
    EXPECT_FALSE(messages.contains(QStringLiteral("aborted"))) << "closing is no failure: " << messages.toStdString();
    const auto& items = Doc().Get_Venue().Get_VenueItems();
    // Closing must also take back the processing mark on each venue item, not only the global
    // flag.
    for (int32_t i = 0; i < items.Count(); ++i) EXPECT_FALSE(items.Get(i)->Get_VenueContours().Get_IsProcessing());
}

TEST_F(KP_MainForm, PrintShowsTheProjectInThePrintWindow)
{
    Start();
    QString title;
    QStringList jobs;
    WhenModalShows(
        [&title, &jobs](QWidget* w) {
            // The handler takes whichever modal window comes up and closes it, so an unexpected
            // window cannot block the test. It shows in the title instead, and the job list stays
            // empty unless the window is the print form.
            title = w->windowTitle();
            if (auto* f = dynamic_cast<TForm_Print*>(w))
                for (int i = 0; i < f->Listbox->count(); ++i) jobs << f->Listbox->item(i)->text();
            w->close();
            return true;
        },
        QApplication::activeModalWidget);
    // Refreshes the enabled state first, since a disabled action ignores trigger() and no window
    // would appear.
    Actions().Update_All();
    Act(am_Project_Print)->trigger();
    MainFormProcess(3);
    EXPECT_EQ(title, QStringLiteral("Printing"));
    // the documentation, the equipment, each system of the default project, the venue
    ASSERT_GT(jobs.size(), 3);
    EXPECT_EQ(jobs.mid(0, 2), (QStringList{QStringLiteral("Documentation"), QStringLiteral("Equipment")}));
    EXPECT_EQ(jobs.last(), QStringLiteral("Venue"));
    EXPECT_TRUE(jobs[2].startsWith(QStringLiteral("Lyn Arrays: "))) << jobs[2].toStdString();
    EXPECT_TRUE(Form().isEnabled()) << "the window is usable again after printing";
}

namespace {

/// The texts of a PDF, one string per page (pdftotext); with SP_SCREENSHOT_DIR
/// set its pages are left there as pictures too.
QStringList ReadBackPdf(const QString& aPdf, const QString& aPictureName)
{
    const QStringList pages = PdfPageTexts(aPdf);
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    // The pictures are only an extra for someone looking at the result, so the outcome of pdftoppm
    // is not checked. execute() waits until the tool has finished.
    if (!dir.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), aPdf,
                                                       QString::fromLocal8Bit(dir) + QLatin1Char('/') + aPictureName});
    return pages;
}

} // namespace

TEST_F(KP_MainForm, WithoutPrintersTheReportsGoToAPdfFileWithTheStoredAuthorOnEveryPage)
{
    // a machine without printers; the settings hold company and author
    SetAvailablePrinterNamesHook([] { return QStringList(); });
    // The printer object is shared by the whole process, so a file name left from an earlier print
    // is cleared before this one begins and again after it.
    PrgPrinter().setOutputFileName(QString());
    const QString pdf = Dir.filePath(QStringLiteral("Report.pdf"));
    // Stands in for the user in the file dialog: it fills in the name of the report and returns
    // true, as if the dialog had been accepted.
    SetWIFileDialogHook([&pdf](TWIFileDialogRequest& r) {
        r.FileName = pdf;
        return true;
    });
    Start();
    QString destination;
    WhenModalShows(
        [&destination](QWidget* w) {
            auto* f = dynamic_cast<TForm_Print*>(w);
            if (f == nullptr) return false;
            destination = f->Combo_Printers->currentText();
            f->Button_Print->click();
            f->close();
            return true;
        },
        QApplication::activeModalWidget);
    Actions().Update_All();
    Act(am_Project_Print)->trigger();
    MainFormProcess(3);
    // Both hooks and the printer's file name are reset before the first expectation. The ASSERT
    // below can leave the test early, and the dialog hook refers to the local variable pdf.
    SetWIFileDialogHook({});
    SetAvailablePrinterNamesHook({});
    PrgPrinter().setOutputFileName(QString());
    EXPECT_EQ(destination, QStringLiteral("PDF file")) << "selected without printers";
    const QStringList pages = ReadBackPdf(pdf, QStringLiteral("main_window_report"));
    ASSERT_GT(pages.size(), 3);
    // Matches a page number between dashes at the end of a line, such as "- 12 -". Such a line is
    // footer and does not count as content.
    static const QRegularExpression footer(QStringLiteral(R"(-\s*\d+\s*-\s*$)"));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Company: Hall Acoustics"))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Author: A. Designer")));
        // something besides header and footer
        QStringList body;
        // Whatever remains after dropping empty lines, company, author, date and page number is
        // the body of the page. A page break that comes too early would leave a page with none.
        for (const QString& line : pages[i].split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (t.isEmpty() || t.contains(QStringLiteral("Company:")) || t.contains(QStringLiteral("Author:")) ||
                t.contains(QStringLiteral("Date:")) || t.contains(footer))
                continue;
            body.append(t);
        }
        EXPECT_FALSE(body.isEmpty()) << "a page of header and footer alone";
    }
}

TEST_F(KP_MainForm, TheDesktopColourSchemeToggles)
{
    Start();
    Act(am_Option_DesktopColor)->trigger();
    MainFormProcess(3);
    EXPECT_TRUE(IsWhiteOnBlack);
    EXPECT_EQ(Form().Panel_Toolbar()->palette().color(QPalette::Window), QColor(Qt::black));
    Screenshot(&Form(), QStringLiteral("main_window_white_on_black"));
    // The second trigger checks the way back and also returns the global flag to its normal state
    // for the tests that follow.
    Act(am_Option_DesktopColor)->trigger();
    MainFormProcess(3);
    EXPECT_FALSE(IsWhiteOnBlack);
}

TEST_F(KP_MainForm, AnAutomaticUpdateCheckWithoutAddressEndsAtItsFirstTick)
{
    WriteIni("Updating=1\r\n");
    Start();
    ASSERT_TRUE(AutoUpdatingFlag);
    ASSERT_TRUE(Form().Timer_Updating()->isActive()) << "the check starts with the program";
    // The address is emptied after the start and before the interval is cut to 1 ms, so the first
    // tick finds nothing to ask. It must then stop the timer and leave no thread behind.
    Doc().Get_Database().Set_UpdatingURLHex(QString());
    Form().Timer_Updating()->setInterval(1);
    EXPECT_TRUE(WaitUntil([this] { return !Form().Timer_Updating()->isActive(); }, [] { MainFormProcess(); }));
    EXPECT_EQ(Form().Thread_Updating(), nullptr);
}

// A server on the loopback answers the automatic check a byte every 100 ms:
// the whole answer would take a minute. Neither giving the check up nor
// closing the window waits for it.
TEST_F(KP_MainForm, AnUpdateCheckWhoseAnswerTricklesIsGivenUpWithoutWaitingForIt)
{
    TLocalHttpServer server({QByteArray(600, ';'), 1, 100, 1, 60000});
    // The server on the loopback speaks plain HTTP, so that is allowed for the duration of this
    // test. The guard puts the old value back at the end of the scope, also when the test returns
    // early.
    TGlobalGuard<bool> plainHttp{UpdateAllowPlainHttp, true};
    StartUpdateCheck(server);
    if (HasFatalFailure()) return;
    // the tick after the tenth without an answer gives the check up
    QTimer& timer = *Form().Timer_Updating();
    // The timer counts its ticks in this property. Setting it to 11 skips the waiting time, so the
    // next tick already finds the limit of ten passed.
    timer.setProperty("Tag", 11);
    QElapsedTimer clock;
    clock.start();
    timer.setInterval(1);
    ASSERT_TRUE(WaitUntil([&] { return !timer.isActive(); }, [] { MainFormProcess(); }));
    // a hang guard, not a measure of speed: waiting for the answer takes a minute
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(Form().Thread_Updating(), nullptr);
    MainFormProcess(5);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(KP_MainForm, ClosingTheWindowDuringAnUpdateCheckWhoseAnswerTricklesDoesNotWaitForIt)
{
    TLocalHttpServer server({QByteArray(600, ';'), 1, 100, 1, 60000});
    TGlobalGuard<bool> plainHttp{UpdateAllowPlainHttp, true};
    StartUpdateCheck(server);
    if (HasFatalFailure()) return;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(Form().close());
    // hang guards, not measures of speed: waiting for the answer takes a minute
    EXPECT_LT(clock.elapsed(), 10000);
    // The thread and its timer must be gone as soon as close() has returned. Destroying the
    // program is timed separately below, because a wait could also hide in a destructor.
    EXPECT_EQ(Form().Thread_Updating(), nullptr);
    EXPECT_FALSE(Form().Timer_Updating()->isActive());
    clock.restart();
    Program.reset();
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(KP_MainForm, F1ShowsTheHelpOfTheWindow)
{
    Start();
    QString shown;
    int32_t context = -1;
    // The viewer is replaced by one that records the request, so no real help window opens. The
    // context number is kept only for the context command and becomes 0 for any other, which is
    // what the contents command has to give.
    SetHelpViewer([&](THelpSystem, const QString& aFile, int32_t aCommand, int32_t aContext) {
        shown = QFileInfo(aFile).fileName();
        context = aCommand == HelpCmd::HelpContext ? aContext : 0;
        return true;
    });
    Form().activateWindow();
    MainFormProcess(3);
    Act(am_Help_Context)->trigger();
    EXPECT_EQ(shown, QStringLiteral("index.html"));
    // Cleared so that the next check cannot pass on the result of the first command.
    shown.clear();
    Act(am_Help_Content)->trigger();
    EXPECT_EQ(shown, QStringLiteral("index.html"));
    EXPECT_EQ(context, 0);
    // The recorder refers to local variables of this test and has to be removed before they go.
    SetHelpViewer({});
}

namespace {

/// The print window, when it opened, is closed at once and aOpened set; true then.
bool ClosePrintWindow(bool& aOpened)
{
    // Closing the window matters as much as noting it: left open, its modal loop would keep the
    // print command from returning and the test would hang. Rejecting it prints nothing.
    auto* print = dynamic_cast<TForm_Print*>(QApplication::activeModalWidget());
    if (print == nullptr) return false;
    print->reject();
    aOpened = true;
    return true;
}

/// The print preparation's window while it is shown, else nil.
QWidget* ShownPrintMsgForm()
{
    // The window is found by its object name among the visible top-level widgets. The look is
    // repeated on each timer tick, so nil merely means that it is not there at the moment.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("Form_PrintMsg") && w->isVisible()) return w;
    return nullptr;
}

} // namespace

TEST_F(KP_MainForm, TerminatePressedAsThePreparationWindowAppearsStopsTheFirstPrint)
{
    // the first print of the program run, of more than one batch: "Print
    // Batch" is answered first
    Start();
    TKPPrototype* proto = Doc().Get_Database().Get_ProtoType(QStringLiteral("LynK12"));
    ASSERT_NE(proto, nullptr);
    // More systems than one batch holds, so that the print command has to ask about batches first.
    // The default project's systems count towards the number.
    while (Doc().Get_NumSystems() < PrintBatchSize + 11) {
        TKPSystemBase* array = Doc().Add_System(proto);
        Doc().Build_Default(proto, nullptr, *array);
        array->Setup(false);
    }
    bool pressed = false, released = false, opened = false;
    int32_t made = -1, waited = 0;
    QTimer user;
    // A timer with interval 0 fires on each round of the event loop, also within the loops that
    // dialogs and the preparation run. The user's actions thus happen while trigger() below is
    // still at work.
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (ClosePrintWindow(opened)) return;
        if (auto* batch = dynamic_cast<TForm_PrintBatch*>(QApplication::activeModalWidget())) {
            batch->Button_OK->click();
            return;
        }
        QWidget* form = ShownPrintMsgForm();
        if (form == nullptr || released) return;
        auto* button = form->findChild<QPushButton*>(QStringLiteral("Button_Cancel"));
        // The mouse goes to the native window and not to the button widget, so Qt has to find the
        // button by itself. For that the centre of the button is converted to coordinates of the
        // window.
        QWindow* window = form->windowHandle();
        const QPoint at = button->mapTo(form, button->rect().center());
        if (!pressed) {
            // as soon as the window is seen, through the window as the
            // display delivers it
            if (!window->isExposed() || (!form->isActiveWindow() && ++waited < 100)) return;
            // The bar's value at the moment of the press. It may be 0 or 1 at most, which shows
            // that the window was ready for input before any real work had been done.
            made = form->findChild<QProgressBar*>()->value();
            QTest::mouseMove(window, at);
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            pressed = true;
            // the window manager gives the activation back to the main
            // window (after "Print Batch" closed): the button loses the
            // focus before the release, which then makes no click
            Form().activateWindow();
            return;
        }
        // Waits until the window has lost its activation, but not without end: some displays never
        // take it away. The counter carries on from the wait before the press, so 200 is the limit
        // for both together.
        if (form->isActiveWindow() && ++waited < 200) return;
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        released = true;
    });
    user.start();
    Act(am_Project_Print)->trigger();
    user.stop();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(made == 0 || made == 1) << made << ": the window takes the click before the first systems are made";
    EXPECT_FALSE(opened) << "the print window opened after Terminate";
    EXPECT_TRUE(Form().isEnabled());
}

TEST_F(KP_MainForm, EveryClickOnTerminateStopsThePreparation)
{
    Start();
    TKPPrototype* proto = Doc().Get_Database().Get_ProtoType(QStringLiteral("LynK12"));
    ASSERT_NE(proto, nullptr);
    for (int32_t i = 0; i < 3; ++i) {
        TKPSystemBase* array = Doc().Add_System(proto);
        Doc().Build_Default(proto, nullptr, *array);
        array->Setup(false);
    }
    const int32_t n = Doc().Get_NumSystems();
    // the button pressed while the bar shows aStep, released one round of
    // messages later (a window may be made in between): the press stops
    for (int32_t step = 0; step < n; ++step) {
        SCOPED_TRACE(step);
        bool pressed = false, released = false, opened = false;
        QTimer user;
        user.setInterval(0);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (ClosePrintWindow(opened)) return;
            QWidget* form = ShownPrintMsgForm();
            if (form == nullptr || released) return;
            auto* button = form->findChild<QPushButton*>(QStringLiteral("Button_Cancel"));
            const bool press = !pressed;
            // The press comes at the first look where the bar has reached the step or gone past
            // it. Asking for the exact value could miss it, as the bar may move on by more than
            // one between two ticks.
            if (press && form->findChild<QProgressBar*>()->value() < step) return;
            const QPointF at = QRectF(button->rect()).center();
            // Sent straight to the button, so focus and window manager play no part here, unlike
            // in the test above. The first visit sends the press and the next one the release,
            // with no button held any more.
            QMouseEvent e(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                          Qt::LeftButton, press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(button, &e);
            (press ? pressed : released) = true;
        });
        user.start();
        Act(am_Project_Print)->trigger();
        user.stop();
        EXPECT_TRUE(pressed);
        EXPECT_FALSE(opened) << "the print window opened after Terminate";
        // The main window is disabled while the preparation runs, so a stop at any step has to
        // enable it again, and the next pass needs it usable to print once more.
        EXPECT_TRUE(Form().isEnabled());
    }
}
