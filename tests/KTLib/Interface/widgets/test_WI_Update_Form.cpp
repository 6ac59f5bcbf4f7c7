#include "WI_Update_Form.h"

#include "Platform/IniFile.h"
#include "Platform/MsgBox.h"
#include "Platform/Shell.h"
#include "W_IniFiles.h"

#include "GlobalGuard.h"
#include "LocalHttpServer.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class TAnswer : public TUpdateDownloader
{
public:
    explicit TAnswer(QByteArray a) : FAnswer(std::move(a)) {}
    QByteArray Download(const QUrl&, const QString&, const TUpdateStopQuery&) override
    {
        if (FAnswer.isEmpty()) throw Exception(QStringLiteral("Problems connecting to server"));
        return FAnswer;
    }

private:
    QByteArray FAnswer;
};

class UpdateFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureTestApp<QApplication>());
        QCoreApplication::setApplicationVersion(QStringLiteral("1.9.9.9"));
        SetUpdateDownloaderFactory([this] { return std::make_unique<TAnswer>(Answer); });
        SetOpenUrlHook([this](const QUrl& u) {
            Opened << u.toString();
            return true;
        });
        HeadlessMsgBox::Clear();
    }
    void TearDown() override
    {
        SetUpdateDownloaderFactory({});
        SetOpenUrlHook({});
        QCoreApplication::setApplicationVersion(QString());
        HeadlessMsgBox::Clear();
    }
    QByteArray Answer = "[Application]\nName=KP-1\n[Version]\nMajor=2\nMinor=0\nRelease=0\nBuild=0\n"
                        "[Download]\nHTML=https://example.org/download\n";
    QStringList Opened;
    TGlobalGuard<QString> FTitle{PrgTitle, QStringLiteral("KP-1")};
    TGlobalGuard<bool> FAutoUpdating{AutoUpdatingFlag, false};
    TTempSettingsEnv FEnv;
};

} // namespace

TEST_F(UpdateFormTest, ACheckOnRequestShowsTheVerdictAndOpensTheDownloadPage)
{
    TForm_Updating form(nullptr);
    form.Setup(QStringLiteral("example.org/info.ini"), false, true);
    form.show();
    EXPECT_FALSE(form.DownloadButton()->isEnabled());
    EXPECT_EQ(form.CurrentVersionLabel()->text(), QStringLiteral("1.9.9 b9 (KP-1)"));
    Screenshot(&form, QStringLiteral("updating_before"));
    form.InternetButton()->click();
    EXPECT_EQ(form.VerdictLabel()->text(), QStringLiteral("A major update is available"));
    EXPECT_EQ(form.NewVersionLabel()->text(), QStringLiteral("2.0.0 b0"));
    EXPECT_TRUE(form.DownloadButton()->isEnabled());
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
    Screenshot(&form, QStringLiteral("updating_result"));
    form.DownloadButton()->click();
    EXPECT_EQ(Opened, QStringList{QStringLiteral("https://example.org/download")});

    // the switch is written at once
    form.AutoCheckBox()->setChecked(true);
    EXPECT_TRUE(AutoUpdatingFlag);
    EXPECT_TRUE(CreatePrgIniFile()->ReadBool(QStringLiteral("Desktop"), QStringLiteral("AutoUpdating"), false));
}

TEST_F(UpdateFormTest, FailuresAndBetaChecksAreMarked)
{
    Answer.clear();
    TForm_Updating form(nullptr);
    form.Setup(QStringLiteral("example.org/info.ini"), false, false);
    form.show();
    EXPECT_FALSE(form.AutoCheckBox()->isVisible());
    form.InternetButton()->click();
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("Problems connecting to server"));
    EXPECT_FALSE(form.DownloadButton()->isEnabled());

    // a version of half a million digits is quoted in a few dozen characters
    HeadlessMsgBox::Clear();
    Answer = "<LastVersionInfo><Application>KP-1</Application><Version>" + QByteArray(500000, '7') +
             "</Version></LastVersionInfo>";
    TForm_Updating xml(nullptr);
    xml.Setup(QStringLiteral("example.org/info.xml"), false, false);
    xml.InternetButton()->click();
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    const QString shown = HeadlessMsgBox::Log()[0].Text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Invalid version: 7777"))) << shown.left(80).toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.right(80).toStdString();
    EXPECT_LE(shown.size(), 100);

    Answer = "[Application]\nName=KP-1\n[Version]\nMajor=1\nMinor=9\nRelease=9\nBuild=12\n";
    TForm_Updating beta(nullptr);
    beta.Setup(QStringLiteral("example.org/beta.ini"), true, true);
    beta.InternetButton()->click();
    EXPECT_EQ(beta.VerdictLabel()->text(), QStringLiteral("BETA - A new build is available"));
    EXPECT_EQ(beta.NewVersionLabel()->text(), QStringLiteral("1.9.9 b12 (Beta)"));
}

TEST_F(UpdateFormTest, AFailedOrRefusedAnswerLeavesNothingOfTheLastOne)
{
    const QByteArray good = Answer;
    const struct
    {
        const char* Name;
        QByteArray Answer;
        const char* Message;
    } cases[] = {
        {"no answer", QByteArray(), "Problems connecting to server"},
        {"another program's file", "[Application]\nName=Other\n[Version]\nMajor=3\nMinor=1\nRelease=0\nBuild=0\n",
         "Info file not of this application"},
    };
    TForm_Updating form(nullptr);
    form.Setup(QStringLiteral("example.org/info.ini"), false, true);
    form.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Answer = good;
        form.InternetButton()->click();
        ASSERT_EQ(form.NewVersionLabel()->text(), QStringLiteral("2.0.0 b0"));
        ASSERT_TRUE(form.DownloadButton()->isEnabled());
        HeadlessMsgBox::Clear();
        Answer = c.Answer;
        form.InternetButton()->click();
        ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
        EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QString::fromLatin1(c.Message));
        EXPECT_TRUE(form.VerdictLabel()->text().isEmpty()) << form.VerdictLabel()->text().toStdString();
        EXPECT_TRUE(form.NewVersionLabel()->text().isEmpty()) << form.NewVersionLabel()->text().toStdString();
        EXPECT_FALSE(form.DownloadButton()->isEnabled());
        form.DownloadButton()->click();
        EXPECT_TRUE(Opened.isEmpty());
    }
}

TEST_F(UpdateFormTest, TheResultOfABackgroundCheckIsShownWithoutTheCheckGroup)
{
    TThread_Updating t;
    t.Set_Params(QStringLiteral("https://example.org/info.ini"));
    t.Start();
    t.WaitFor();
    bool checkGroupShown = true, downloadEnabled = false;
    QString verdict;
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = qobject_cast<TForm_Updating*>(w);
            if (!form) return false;
            checkGroupShown = form->CheckGroup()->isVisible();
            downloadEnabled = form->DownloadButton()->isEnabled();
            verdict = form->VerdictLabel()->text();
            Screenshot(form, QStringLiteral("updating_background_result"));
            form->reject();
            return true;
        },
        &QApplication::activeModalWidget);
    EXPECT_TRUE(ShowUpdateResult(t));
    EXPECT_FALSE(checkGroupShown);
    EXPECT_TRUE(downloadEnabled);
    EXPECT_EQ(verdict, QStringLiteral("A major update is available"));
}

TEST_F(UpdateFormTest, ACheckThatWaitsCanBeCancelledAndShowsNothingAfterwards)
{
    // the network's own downloader, against a server on the loopback that
    // trickles its answer: a byte every 100 ms, a minute for the whole
    SetUpdateDownloaderFactory({});
    TGlobalGuard<bool> plainHttp{UpdateAllowPlainHttp, true};
    struct TCase
    {
        const char* Name;
        bool CloseWindow; ///< else Cancel
    };
    for (const TCase c : {TCase{"Cancel", false}, TCase{"closing the window", true}}) {
        SCOPED_TRACE(c.Name);
        HeadlessMsgBox::Clear();
        TLocalHttpServer server({QByteArray(600, ';'), 1, 100, 1, 60000});
        ASSERT_TRUE(server.IsValid());
        TForm_Updating form(nullptr);
        form.Setup(server.Url(QStringLiteral("info.ini")), false, true);
        form.show();
        ASSERT_FALSE(form.CancelButton()->isEnabled());
        // while the answer trickles the window goes on answering
        bool cancelEnabled = false, internetEnabled = true, acted = false;
        QTimer whileWaiting;
        whileWaiting.setInterval(20);
        QObject::connect(&whileWaiting, &QTimer::timeout, [&] {
            if (server.BytesSent() < 2) return;
            whileWaiting.stop();
            acted = true;
            cancelEnabled = form.CancelButton()->isEnabled();
            internetEnabled = form.InternetButton()->isEnabled();
            if (c.CloseWindow) {
                form.close();
            } else {
                Screenshot(&form, QStringLiteral("updating_checking"));
                form.CancelButton()->click();
            }
        });
        whileWaiting.start();
        QElapsedTimer clock;
        clock.start();
        form.InternetButton()->click();
        // a hang guard, not a measure of speed: the check's own bound is 45 s
        EXPECT_LT(clock.elapsed(), 20000);
        ASSERT_TRUE(acted);
        EXPECT_TRUE(cancelEnabled);
        EXPECT_FALSE(internetEnabled);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << HeadlessMsgBox::Log()[0].Text.toStdString();
        EXPECT_EQ(form.isVisible(), !c.CloseWindow);
        EXPECT_TRUE(form.VerdictLabel()->text().isEmpty());
        EXPECT_FALSE(form.DownloadButton()->isEnabled());
        EXPECT_TRUE(form.InternetButton()->isEnabled()) << "a new check may start";
        EXPECT_FALSE(form.CancelButton()->isEnabled());
    }
}
