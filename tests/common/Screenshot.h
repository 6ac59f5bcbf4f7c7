#pragma once
// Pictures of the windows under test: Screenshot holds the widget against
// its control image (ControlImage.h) and, with the environment variable
// SP_SCREENSHOT_DIR set, saves it as <dir>/<name>.png for looking at it.

#include "ControlImage.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QWidget>

inline void Screenshot(QWidget* aWidget, const QString& aName)
{
    if (!aWidget) return;
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    if (dir.isEmpty() && !RenewingControlImages() && !HasControlImage(aName)) return;
    const QImage shot = aWidget->grab().toImage();
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + aName + QStringLiteral(".png"));
    }
    CheckControlImage(shot, aName);
}

#include <QTabWidget>

/// Takes aForm once per visible page of aPages as <name>_<n>, the page
/// shown before coming back afterwards.
inline void ScreenshotPages(QWidget* aForm, QTabWidget* aPages, const QString& aName)
{
    if (!aForm || !aPages) return;
    if (qgetenv("SP_SCREENSHOT_DIR").isEmpty() && !RenewingControlImages() &&
        !HasControlImage(aName + QStringLiteral("_0")) && !HasControlImage(aName + QStringLiteral("_1")))
        return;
    const int shown = aPages->currentIndex();
    for (int i = 0; i < aPages->count(); ++i) {
        if (!aPages->isTabVisible(i)) continue;
        aPages->setCurrentIndex(i);
        Screenshot(aForm, aName + QLatin1Char('_') + QString::number(i));
    }
    aPages->setCurrentIndex(shown);
}
