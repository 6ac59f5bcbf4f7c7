#pragma once
// Pictures of the windows under test: Screenshot holds the widget against
// its control image (ControlImage.h) and, with the environment variable
// SP_SCREENSHOT_DIR set, saves it as <dir>/<name>.png for looking at it.
// ScreenshotOfTheMoment only saves it: for a window whose looks depend on
// the moment it is taken.

#include "ControlImage.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

/// Asks the window of aWidget to become active and runs the events until it
/// is, for up to three seconds; false when the widget went away meanwhile.
inline bool ActivateForShot(QWidget* aWidget)
{
    const QPointer<QWidget> guard(aWidget);
    if (aWidget->isVisible() && !aWidget->isActiveWindow()) aWidget->window()->activateWindow();
    const QDeadlineTimer active(3000);
    while (guard && aWidget->isVisible() && !aWidget->isActiveWindow() && !active.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return !guard.isNull();
}

/// One line for a picture that was taken again: on the test's error output
/// and, when SP_CONTROL_IMAGE_RETRY_LOG names a file, appended to it, so that
/// a whole run's retries can be counted.
inline void LogRetriedShot(const QString& aName, int aGrabs, qint64 aMilliseconds, bool aMatched)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString test = info != nullptr ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                                               QString::fromUtf8(info->name())
                                         : QStringLiteral("(no test)");
    const QString line = QStringLiteral("control image taken again: %1 %2, %3 more grabs in %4 ms, %5\n")
                             .arg(test, aName)
                             .arg(aGrabs)
                             .arg(aMilliseconds)
                             .arg(aMatched ? QStringLiteral("matched") : QStringLiteral("still differs"));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    const QString log = qEnvironmentVariable("SP_CONTROL_IMAGE_RETRY_LOG");
    if (log.isEmpty()) return;
    QFile f(log);
    if (f.open(QIODevice::Append | QIODevice::Text)) f.write(line.toUtf8());
}

/// The display is shared by the tests running side by side, so a window
/// under test can lose the activation (and with it the focus frame) to
/// another test's window, or be caught between two of its own updates on a
/// busy machine. A picture that differs from its control image is taken
/// again, the window asked to become active and the events run in between,
/// for up to three seconds before the difference counts. A window that
/// really paints wrong still fails, only later; one whose first painting is
/// wrong passes, so every picture taken again is logged with its test
/// (LogRetriedShot), and a count that rises shows it.
inline QImage SettledShot(QWidget* aWidget, const QString& aName)
{
    if (RenewingControlImages()) {
        // A new control image shows the window settled, as the comparison
        // below waits for it: active, and its pending layouts and paintings done.
        const QPointer<QWidget> guard(aWidget);
        ActivateForShot(aWidget);
        for (int i = 0; guard && i < 6; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(30);
        }
        if (!guard) return QImage();
    }
    // Pending layouts first: a widget shown or hidden just now is placed by
    // a posted layout request, and a grab before it shows the old places.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QImage shot = aWidget->grab().toImage();
    if (RenewingControlImages() || !ComparingControlImages() || !HasControlImage(aName)) return shot;
    const QImage control(ControlImagePath(aName));
    const QPointer<QWidget> guard(aWidget);
    const QDeadlineTimer deadline(3000);
    QElapsedTimer taken;
    taken.start();
    int grabs = 0;
    bool matched = false;
    while (!(matched = CompareControlImage(shot, control).Matches()) && !deadline.hasExpired()) {
        if (aWidget->isVisible() && !aWidget->isActiveWindow()) aWidget->window()->activateWindow();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(30);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!guard) break;
        shot = aWidget->grab().toImage();
        ++grabs;
    }
    if (grabs > 0) LogRetriedShot(aName, grabs, taken.elapsed(), matched);
    return shot;
}

inline void Screenshot(QWidget* aWidget, const QString& aName)
{
    if (!aWidget) return;
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    if (dir.isEmpty() && !RenewingControlImages() && !ComparingControlImages()) return;
    const QImage shot = SettledShot(aWidget, aName);
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + aName + QStringLiteral(".png"));
    }
    CheckControlImage(shot, aName);
}

/// A picture without a control image, saved as <dir>/<name>.png when
/// SP_SCREENSHOT_DIR is set: for a window whose looks depend on the moment
/// (the file dialog's dates, the free memory, the activation that another
/// test's window on the shared display can take and with it the focus frame).
inline void ScreenshotOfTheMoment(QWidget* aWidget, const QString& aName)
{
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    if (!aWidget || dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    aWidget->grab().toImage().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + aName + QStringLiteral(".png"));
}

#include <QTabWidget>

/// Takes aForm once per visible page of aPages as <name>_<n>, the page
/// shown before coming back afterwards.
inline void ScreenshotPages(QWidget* aForm, QTabWidget* aPages, const QString& aName)
{
    if (!aForm || !aPages) return;
    if (qgetenv("SP_SCREENSHOT_DIR").isEmpty() && !RenewingControlImages() && !ComparingControlImages()) return;
    const int shown = aPages->currentIndex();
    for (int i = 0; i < aPages->count(); ++i) {
        if (!aPages->isTabVisible(i)) continue;
        aPages->setCurrentIndex(i);
        Screenshot(aForm, aName + QLatin1Char('_') + QString::number(i));
    }
    aPages->setCurrentIndex(shown);
}
