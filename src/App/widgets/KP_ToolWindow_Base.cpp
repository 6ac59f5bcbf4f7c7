/*
 * Show_Window centres the window over its owner the first time, if centring was asked for, then
 * leaves the showing to ShowToolWindow. FPlaced keeps later calls from centring it again.
 * PostToMain hands the main window a message that carries a bare object address.
 */
#include "KP_ToolWindow_Base.h"

#include "Platform/WinMessages.h"
#include "W_ProcsWidgets.h"

#include <QRect>
#include <QSize>

void PostToMain(uint32_t aMsg, WPARAM aWParam, const void* aItem)
{
    if (QObject* main = MainWindowObject()) PostMessage(main, aMsg, aWParam, reinterpret_cast<LPARAM>(aItem));
}

TKPToolWindow::TKPToolWindow(QWidget* aOwner, const QString& aCaption, int32_t aHelpContext)
    : TForm_HelpBaseT<QWidget>(aOwner, Qt::Tool)
{
    setWindowTitle(aCaption);
    Set_HelpContext(aHelpContext);
}

void TKPToolWindow::Show_Window()
{
    if (!FPlaced && FPlaceCentred && parentWidget()) {
        const QRect owner = parentWidget()->window()->frameGeometry();
        const QSize size = frameGeometry().size();
        PlaceFormOnWorkArea(owner.center() - QPoint(size.width() / 2, size.height() / 2), this, false);
        FPlaced = true;
    }
    ShowToolWindow(this, FPlaceAnchor, FPlaced);
}
