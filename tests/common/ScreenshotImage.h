#pragma once
// Pictures painted headless, for looking at them: with the environment
// variable SP_SCREENSHOT_DIR set, ScreenshotImage saves the picture as
// <dir>/<name>.png; without it nothing is written.

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

inline void ScreenshotImage(const QImage& aImage, const QString& aName)
{
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    if (dir.isEmpty() || aImage.isNull()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    aImage.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + aName + QStringLiteral(".png"));
}
