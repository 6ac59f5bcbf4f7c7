#pragma once
// Pictures painted headless: ScreenshotImage holds the picture against its
// control image (ControlImage.h) and, with the environment variable
// SP_SCREENSHOT_DIR set, saves it as <dir>/<name>.png for looking at it.

#include "ControlImage.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

inline void ScreenshotImage(const QImage& aImage, const QString& aName)
{
    if (aImage.isNull()) return;
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        aImage.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + aName + QStringLiteral(".png"));
    }
    CheckControlImage(aImage, aName);
}
