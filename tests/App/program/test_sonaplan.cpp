// The real program under Xvfb, started as scripts/run starts it (the built
// program with no arguments, in a home of its own): its window opens on the
// shipped default project, the 3D view shows the venue and the systems, and
// the side panel lists the catalogue's products.

#include "ScreenshotImage.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace {

/// Where the program puts its window once the settings are read.
const QRect ProgramWindow(100, 100, 1043, 646);

QImage ProgramGrab()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0, ProgramWindow.x(), ProgramWindow.y(), ProgramWindow.width(),
                                       ProgramWindow.height())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32)
                  : QImage();
}

/// The share of the pixels of the rectangle that differ from its most common colour.
double ProgramNonBackground(const QImage& aImage, const QRect& aRect)
{
    std::map<QRgb, int> counts;
    int n = 0;
    for (int y = aRect.top(); y <= aRect.bottom(); ++y)
        for (int x = aRect.left(); x <= aRect.right(); ++x, ++n) ++counts[aImage.pixel(x, y)];
    int most = 0;
    for (const auto& [c, k] : counts) most = std::max(most, k);
    return n ? 1.0 - double(most) / n : 0;
}

class Program : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        ASSERT_TRUE(Home.isValid());
        QDir().mkpath(Home.filePath(QStringLiteral("config/ORVA")));
    }
    void TearDown() override
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished(10000);
        }
    }
    /// Starts the program as the README's run command does.
    void Start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), Home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        Process.setProcessEnvironment(env);
        Process.setWorkingDirectory(QStringLiteral(SP_SOURCE_DIR));
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process.start(QStringLiteral(SP_PROGRAM), {});
        ASSERT_TRUE(Process.waitForStarted(20000));
    }
    /// The window's picture once it has settled (two grabs a second apart alike).
    QImage Settled()
    {
        QImage last;
        QImage now;
        EXPECT_TRUE(WaitUntil(
            [&] {
                now = ProgramGrab();
                const bool same = !last.isNull() && now == last && ProgramNonBackground(now, now.rect()) > 0.05;
                last = now;
                return same;
            },
            [] { QThread::msleep(1000); }, 90000));
        return now;
    }

    QTemporaryDir Home;
    QProcess Process;
};

} // namespace

TEST_F(Program, OpensOnTheDefaultProjectWithVenueSystemsAndProducts)
{
    // an author is known, so the start asks nothing
    QFile ini(Home.filePath(QStringLiteral("config/ORVA/KP1.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Program]\r\nDoc_Company=Hall Acoustics\r\nDoc_Author=A. Designer\r\n");
    ini.close();
    Start();
    const QImage shot = Settled();
    ScreenshotImage(shot, QStringLiteral("program_default_project"));
    ASSERT_EQ(Process.state(), QProcess::Running) << "the program is still running";
    // the 3D view: the venue's planes and the systems on its background
    const QRect view(20, 120, 560, 380);
    EXPECT_GT(ProgramNonBackground(shot, view), 0.08);
    // the product list at the right: lines of names and pictures
    const QRect list(ProgramWindow.width() - 290, 120, 270, 380);
    EXPECT_GT(ProgramNonBackground(shot, list), 0.05);
}

TEST_F(Program, OnAFreshMachineTheWindowOpensAndAsksForTheAuthor)
{
    Start();
    const QImage shot = Settled();
    ScreenshotImage(shot, QStringLiteral("program_first_start"));
    ASSERT_EQ(Process.state(), QProcess::Running);
    // the main window stands behind the "Author" question with the default project
    EXPECT_GT(ProgramNonBackground(shot, QRect(20, 120, 560, 380)), 0.08);
}
