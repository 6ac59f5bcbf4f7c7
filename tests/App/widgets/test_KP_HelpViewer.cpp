// The program's HTML help under Xvfb: which page answers a help context,
// the help layer's requests shown in the help window, and pages whose links
// all lead to pages of the help.

#include "GlobalGuard.h"
#include "Screenshot.h"
#include "TestApp.h"

#include "KP_HelpViewer.h"
#include "Platform/FileSystem.h"
#include "Platform/Help.h"
#include "W_ProcsForms.h"
#include "W_Utils.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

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
    void TearDown() override
    {
        SetHelpViewer({});
        SetActiveHelpContextHook({});
        SetProgramFilePathOverride(QString());
        delete ProgramHelpWindow();
    }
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
    const TCase cases[] = {{1000, "index.html"}, {3100, "files.html"},   {3520, "files.html"},
                           {5110, "systems.html"}, {5130, "systems.html"}, {5210, "systems.html"},
                           {5211, "rigging.html"}, {5221, "rigging.html"}, {6130, "maps.html"},
                           {7100, "maps.html"},   {0, "index.html"},      {99999, "index.html"}};
    for (const TCase& c : cases)
        EXPECT_EQ(QFileInfo(HelpPageForContext(HelpIndex(), c.Context)).fileName(), QLatin1String(c.Page))
            << c.Context;
}

TEST_F(KP_HelpViewer, TheHelpLayerShowsItsRequestsInTheHelpWindow)
{
    int32_t active = 5211;
    SetActiveHelpContextHook([&active] { return active; });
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
    PrgHelpName = QStringLiteral("help/missing.html");
    ShowPrgHelp(1);
    EXPECT_EQ(ProgramHelpWindow(), nullptr);
}

TEST_F(KP_HelpViewer, EveryLinkLeadsToAPageOfTheHelp)
{
    const QDir folder(QFileInfo(HelpIndex()).absolutePath());
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GE(pages.size(), 5);
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& page : pages) {
        QFile f(folder.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << page.toStdString();
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFileInfo(folder.filePath(target)).isFile())
                << page.toStdString() << " -> " << target.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(HelpPage("style.css")).isFile());
}
