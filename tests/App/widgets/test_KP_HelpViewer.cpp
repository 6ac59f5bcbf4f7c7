// The program's HTML help under Xvfb: which page answers a help context,
// the help layer's requests shown in the help window, and pages whose links
// all lead to pages of the help.

#include "GlobalGuard.h"
#include "Screenshot.h"
#include "TestApp.h"

#include "KP_HelpViewer.h"
#include "KP_SpeakerBase_Form.h"
#include "KP_SpeakerEditors.h"

#include "KP_Groups.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_KdArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_WedgeCluster.h"
#include "KP_Venue.h"
#include "DrawTestSystem.h"
#include "Platform/FileSystem.h"
#include "Platform/Help.h"
#include "W_ProcsForms.h"
#include "W_Utils.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Checks the way from a help context number to the page shown in the help window. A number is
// either mapped directly by HelpPageForContext, or a request goes through ShowPrgHelp or an
// editor's Help button and the result is read from the window that ProgramHelpWindow returns. The
// program path, the help name, the viewer and the context hook are global, so the fixture sets
// them up before each test and takes them down afterwards. Some checks skip the window and read
// the HTML files themselves.
QString HelpIndex() { return QStringLiteral(SP_SOURCE_DIR "/data/help/index.html"); }
QString HelpPage(const char* aName) { return QStringLiteral(SP_SOURCE_DIR "/data/help/") + QLatin1String(aName); }

class KP_HelpViewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        InstallProgramHelp();
    }
    // The window is deleted along with the hooks, so that the next test starts without one; the
    // test for a missing folder expects exactly that. If no help was shown the pointer is null,
    // and deleting null does nothing.
    void TearDown() override
    {
        SetHelpViewer({});
        SetActiveHelpContextHook({});
        SetProgramFilePathOverride(QString());
        delete ProgramHelpWindow();
    }
    // Built with the fixture, ahead of SetUp; the test for a missing folder overwrites the global
    // again in its body.
    TGlobalGuard<QString> HelpName{PrgHelpName, QStringLiteral("help/index.html")};
};

} // namespace

TEST_F(KP_HelpViewer, EveryContextFindsItsPage)
{
    struct TCase
    {
        int32_t Context;
        const char* Page;
    };
    // Several contexts may share a page. The last two rows cover numbers without a topic page: 0
    // and 99999 both lead to the contents page.
    const TCase cases[] = {{1000, "index.html"},         {3100, "files.html"},          {3520, "files.html"},
                           {5110, "systems.html"},       {5120, "systems.html"},        {5130, "systems.html"},
                           // the pages of the system editor, and its dialogs and pickers
                           {5200, "editor.html"},        {5210, "editor_arrays.html"},  {5211, "rigging.html"},
                           {5220, "editor_subs.html"},   {5221, "editor_columns.html"}, {5230, "editor_fans.html"},
                           {5240, "editor_single.html"}, {5100, "editor_sideview.html"},
                           {5250, "editor_sideview.html"}, {3110, "editor_columns.html"},
                           {3112, "editor_single.html"}, {5160, "rigging.html"},
                           {6130, "maps.html"},          {7100, "maps.html"},           {0, "index.html"},
                           {99999, "index.html"}};
    for (const TCase& c : cases)
        EXPECT_EQ(QFileInfo(HelpPageForContext(HelpIndex(), c.Context)).fileName(), QLatin1String(c.Page))
            << c.Context;
}

TEST_F(KP_HelpViewer, TheHelpLayerShowsItsRequestsInTheHelpWindow)
{
    int32_t active = 5211;
    // Captures active by reference, so assigning to it below changes what the hook answers without
    // installing it again.
    SetActiveHelpContextHook([&active] { return active; });
    // The effect of the numbers can be read off the checks: 4 shows the page for the active
    // context, 0 hides the window, 1 brings it back with the contents.
    ShowPrgHelp(4);
    TForm_Help* w = ProgramHelpWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QFileInfo(w->Get_PageFile()).fileName(), QStringLiteral("rigging.html"));
    EXPECT_TRUE(w->Browser()->toPlainText().contains(QStringLiteral("Rig angles")));

    active = 0;   // a window without a topic shows the contents
    ShowPrgHelp(4);
    EXPECT_EQ(QFileInfo(w->Get_PageFile()).fileName(), QStringLiteral("index.html"));
    QCoreApplication::processEvents();
    Screenshot(w, QStringLiteral("help_index"));

    ShowPrgHelp(0);
    EXPECT_FALSE(w->isVisible());
    ShowPrgHelp(1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QFileInfo(w->Get_PageFile()).fileName(), QStringLiteral("index.html"));

    // a link of a page opens its page in the window
    Q_EMIT w->Browser()->anchorClicked(QUrl(QStringLiteral("maps.html")));
    EXPECT_EQ(QFileInfo(w->Get_PageFile()).fileName(), QStringLiteral("maps.html"));
}

TEST_F(KP_HelpViewer, WithoutTheHelpFolderNothingShows)
{
    // The name set by the fixture is replaced before the request, and then no window may be
    // created at all, not even an empty one.
    PrgHelpName = QStringLiteral("help/missing.html");
    ShowPrgHelp(1);
    EXPECT_EQ(ProgramHelpWindow(), nullptr);
}

TEST_F(KP_HelpViewer, EveryLinkLeadsToAPageOfTheHelp)
{
    const QDir folder(QFileInfo(HelpIndex()).absolutePath());
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
    // An empty or wrong folder would let the loop below pass without checking anything.
    ASSERT_GE(pages.size(), 5);
    // Captures the target up to the closing quote or a '#': maps.html#levels gives maps.html. A
    // link that starts with '#' stays within its page and doesn't match, as at least one other
    // character has to follow the opening quote.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& page : pages) {
        QFile f(folder.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << page.toStdString();
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Targets are resolved against the help folder and have to be files there, so a link
            // to a web address would fail as well.
            EXPECT_TRUE(QFileInfo(folder.filePath(target)).isFile())
                << page.toStdString() << " -> " << target.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(HelpPage("style.css")).isFile());
}

TEST_F(KP_HelpViewer, EveryPageOfTheSystemEditorOpensItsOwnHelp)
{
    InstallFormHelpContext();
    struct TCase
    {
        const char* Kind;
        std::function<std::unique_ptr<TKPSystemBase>()> Make;
        std::vector<const char*> Pages;   ///< per tab: GPS, Speaker, Mechanics (when shown)
        const char* Says;                 ///< a caption the Speaker page's help names
    };
    const TCase cases[] = {
        {"line array", [] {
             auto s = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK10"));
             s->Increment_ArraySpeakers(kpa_Main, 4, -1);
             return std::unique_ptr<TKPSystemBase>(std::move(s));
         }, {"editor.html", "editor_arrays.html", "rigging.html"}, "Quantity of speakers"},
        {"horizontal sub array", [] {
             return std::unique_ptr<TKPSystemBase>(
                 std::make_unique<TKPSystemLynArraySubs_Horiz>(CatalogueProduct<TKPProtoLynArray>("LynK12_SubsHoriz")));
         }, {"editor.html", "editor_subs.html"}, "Start Calculation"},
        {"Kd array", [] {
             return std::unique_ptr<TKPSystemBase>(
                 std::make_unique<TKPSystemKdArray>(CatalogueProduct<TKPProtoKdArray>("KdArray_KD84")));
         }, {"editor.html", "editor_columns.html", "editor_columns.html"}, "Upside down"},
        {"wedge", [] {
             auto s = std::make_unique<TKPSystemWedgeArray>(CatalogueSpeaker("M12W"));
             s->Set_Param(2, QString());
             return std::unique_ptr<TKPSystemBase>(std::move(s));
         }, {"editor.html", "editor_fans.html"}, "Quantity of speakers"},
        {"cardio sub", [] {
             return std::unique_ptr<TKPSystemBase>(
                 std::make_unique<TKPSystemCardioSub>(CatalogueProduct<TKPProtoCardioSub>("CardioSub_S118")));
         }, {"editor.html", "editor_single.html"}, "Cardio SBS R+L"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        // Made here and not in the table, so that the catalogue is loaded before the program path
        // is set back to the help below.
        auto live = c.Make();
        live->Setup(false);
        // the catalogue loaded, the help is the program's again
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        // The editor is handed the addresses of these three; being declared before it, they
        // outlive it.
        TList systems;
        TKPGroupSpeakersList zones;
        TKPVenue venue;
        auto f = Create_SystemEditorWindow(nullptr, *live, false);
        ASSERT_NE(f, nullptr);
        f->Set_Param(*live, &systems, &zones, &venue, QString());
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        // The number of pages listed decides how many tabs are visited: three for a line array,
        // two for a cardio sub.
        for (size_t t = 0; t < c.Pages.size(); ++t) {
            SCOPED_TRACE(t);
            f->Get_Pages()->setCurrentIndex(int(t));
            QApplication::processEvents();
            // Only direct children are searched, so a button box inside one of the tabs can't be
            // taken for the editor's own.
            f->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)->button(QDialogButtonBox::Help)->click();
            TForm_Help* w = ProgramHelpWindow();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(QFileInfo(w->Get_PageFile()).fileName(), QLatin1String(c.Pages[t]));
            // Tab 1 is the Speaker page, the one the caption in Says belongs to.
            if (t == 1) {
                EXPECT_TRUE(w->Browser()->toPlainText().contains(QLatin1String(c.Says)));
            }
            w->hide();
            // The help window may have taken the activation; the editor gets it back before Help
            // is pressed on the next tab.
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        }
        f->reject();
    }
    // the light's colours are named as the tab shows them
    QFile rigging(HelpPage("rigging.html"));
    ASSERT_TRUE(rigging.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(rigging.readAll());
    for (const char* colour : {"green", "orange", "red", "grey"}) EXPECT_TRUE(text.contains(QLatin1String(colour))) << colour;
    // The search covers the raw HTML, so the word mustn't turn up in the page's markup either.
    EXPECT_FALSE(text.contains(QStringLiteral("yellow")));
}
