/*
 * Holds the last position of each kind of dialog in one map shared by both functions; remembering
 * again under a key overwrites the earlier place.
 */
#include "KP_FormPlaces.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <map>

namespace {

std::map<QString, QPoint>& FormPlaces()
{
    static std::map<QString, QPoint> places;
    return places;
}

} // namespace

void RememberFormPlace(const QString& aKey, const QWidget& aForm) { FormPlaces()[aKey] = aForm.geometry().topLeft(); }

bool RestoreFormPlace(const QString& aKey, QWidget& aForm)
{
    const auto at = FormPlaces().find(aKey);
    if (at == FormPlaces().end()) return false;
    // a place on a screen that has gone since is no place
    if (!QGuiApplication::screenAt(at->second)) return false;
    // The size is the dialog's present one, since only the corner was kept.
    aForm.setGeometry(QRect(at->second, aForm.size()));
    return true;
}
