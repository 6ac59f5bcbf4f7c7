/*
 * Detects a GUI application by cast; a missing instance gives false.
 */
#include "Platform/Application.h"

#include <QGuiApplication>

bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
