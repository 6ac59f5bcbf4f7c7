#pragma once
// Pictures of the windows under test, for looking at them: with the
// environment variable SP_SCREENSHOT_DIR set, Screenshot saves the widget as
// <dir>/<name>.png; without it nothing is written.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QWidget>

inline void Screenshot(QWidget* aWidget, const QString& aName)
{
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    if (dir.isEmpty() || !aWidget) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    aWidget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + aName + QStringLiteral(".png"));
}

#include <QTabWidget>

/// Saves aForm once per visible page of aPages as <name>_<n>.png, the page
/// shown before coming back afterwards.
inline void ScreenshotPages(QWidget* aForm, QTabWidget* aPages, const QString& aName)
{
    if (qgetenv("SP_SCREENSHOT_DIR").isEmpty() || !aForm || !aPages) return;
    const int shown = aPages->currentIndex();
    for (int i = 0; i < aPages->count(); ++i) {
        if (!aPages->isTabVisible(i)) continue;
        aPages->setCurrentIndex(i);
        Screenshot(aForm, aName + QLatin1Char('_') + QString::number(i));
    }
    aPages->setCurrentIndex(shown);
}
