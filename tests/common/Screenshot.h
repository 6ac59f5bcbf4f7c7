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
