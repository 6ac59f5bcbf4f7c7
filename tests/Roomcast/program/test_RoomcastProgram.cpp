// The companion program under Xvfb, started as scripts/roomcast starts it
// (the built program with no arguments, in a home of its own): its window
// opens on the shipped default project with the layout computed and the
// room drawn in its view.

#include "ScreenshotImage.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace {

QImage RoomcastScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

/// The share of the pixels of the rectangle that differ from its most common colour.
double RoomcastNonBackground(const QImage& aImage, const QRect& aRect)
{
    std::map<QRgb, int> counts;
    int n = 0;
    const QRect r = aRect.intersected(aImage.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n) ++counts[aImage.pixel(x, y)];
    int most = 0;
    for (const auto& [c, k] : counts) most = std::max(most, k);
    return n ? 1.0 - double(most) / n : 0;
}

/// Pixels of the pale yellow of the result fields.
int RoomcastResultPixels(const QImage& aImage)
{
    int n = 0;
    for (int y = 0; y < aImage.height(); ++y)
        for (int x = 0; x < aImage.width(); ++x)
            if (aImage.pixel(x, y) == qRgb(255, 255, 225)) ++n;
    return n;
}

TEST(RoomcastProgram, OpensOnTheDefaultProjectWithTheLayoutDrawn)
{
    EnsureTestApp<QApplication>();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir().mkpath(home.filePath(QStringLiteral("config")));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(SP_ROOMCAST_PROGRAM), {});
    ASSERT_TRUE(process.waitForStarted(20000));
    QImage last, now;
    EXPECT_TRUE(WaitUntil(
        [&] {
            now = RoomcastScreen();
            const bool same = !last.isNull() && now == last && RoomcastResultPixels(now) > 2000;
            last = now;
            return same;
        },
        [] { QThread::msleep(1000); }, 90000));
    ScreenshotImage(now, QStringLiteral("roomcast_program"));
    EXPECT_EQ(process.state(), QProcess::Running);
    // the results are filled in and the room view shows the room and its speakers
    EXPECT_GT(RoomcastResultPixels(now), 2000);
    EXPECT_GT(RoomcastNonBackground(now, QRect(600, 150, 450, 450)), 0.05);
    process.kill();
    process.waitForFinished(10000);
}

} // namespace
