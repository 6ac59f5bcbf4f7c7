/*
 * Puts the current unit text on a label and looks an object up among the application's windows.
 */
#include "KP_UtilsWidgets.h"

#include "KP_Utils.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

void SetUnitsLabel(QLabel& aLabel, bool aWithPrefix)
{
    aLabel.setText(UnitsLabelStr(aWithPrefix));
}

bool IsLiveForm(const QObject* aObject)
{
    // The cast also refuses a plain QCoreApplication.
    if (!aObject || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QWidgetList forms = QApplication::topLevelWidgets();
    for (const QWidget* w : forms)
        if (static_cast<const QObject*>(w) == aObject) return true;
    return false;
}
