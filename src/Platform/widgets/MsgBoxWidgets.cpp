/*
 * Shows the platform's message-box requests as Qt dialogs. The installed hook brings each request
 * to the GUI thread, where the dialog is built, run modally and its clicked button translated back
 * into a modal result. The small functions at the top map button and dialog types to Qt's.
 */
#include "Platform/widgets/MsgBoxWidgets.h"

#include "Platform/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace {

QMessageBox::StandardButton StandardButtonOf(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbAll: return QMessageBox::YesToAll; // the nearest standard button
    case mbNoToAll: return QMessageBox::NoToAll;
    case mbYesToAll: return QMessageBox::YesToAll;
    case mbHelp: return QMessageBox::Help;
    case mbClose: return QMessageBox::Close;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon IconOf(TMsgDlgType t)
{
    switch (t) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QString TitleOf(TMsgDlgType t)
{
    switch (t) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return QApplication::applicationName();
}

} // namespace

int32_t ShowWidgetMessageBox(const TMessageBoxRequest& r, QWidget* parent)
{
    QString text = r.Text;
    // Pairs go first; otherwise the \r and the \n of one line end would become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(IconOf(r.Type), TitleOf(r.Type), text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    // Keeps Qt from taking text such as <b> for markup; it is shown as written.
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> buttons;
    // Walks the enumeration by number, so the values from mbYes to mbClose must stay consecutive.
    // The order also decides which button comes first in the list.
    for (uint32_t b = mbYes; b <= mbClose; ++b)
        if (r.Buttons & MsgBtn(TMsgDlgBtn(b))) {
            // Both map to Qt's YesToAll, which a box holds once, so mbYesToAll takes precedence.
            if (b == mbAll && (r.Buttons & MsgBtn(mbYesToAll))) continue;
            buttons.emplace_back(box.addButton(StandardButtonOf(TMsgDlgBtn(b))), TMsgDlgBtn(b));
        }
    if (buttons.empty()) buttons.emplace_back(box.addButton(QMessageBox::Ok), mbOK);
    // The safe button answers Escape and closing the window.
    for (TMsgDlgBtn safe : {mbCancel, mbNo, mbOK, mbClose})
        if (r.Buttons & MsgBtn(safe)) {
            // Only the first match counts: Yes, No and Cancel give Escape to Cancel, Yes and No
            // give it to No.
            for (auto& [w, b] : buttons)
                if (b == safe) box.setEscapeButton(w);
            break;
        }
    // The first requested button in the enumeration's order answers Enter. The cast holds because
    // addButton returned each of them as a QPushButton.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front().first));
    box.exec();
    // Compared by pointer, so the result is that of the requested button: mbAll keeps its own
    // although it is shown as YesToAll.
    for (auto& [w, b] : buttons)
        if (box.clickedButton() == w) return ModalResultOfButton(b);
    return mrCancel;
}

void InstallWidgetMessageBoxes()
{
    SetMessageBoxHook([](const TMessageBoxRequest& r) -> int32_t {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return mrNone;
        // A blocking call queued to the caller's own thread would wait for itself forever, so the
        // GUI thread shows the box directly.
        if (QThread::currentThread() == app->thread()) return ShowWidgetMessageBox(r);
        int32_t result = mrNone;
        // Widgets belong to the GUI thread. The caller waits until the box is closed, which keeps
        // the captured r and result alive; the GUI thread must be running its event loop
        // meanwhile.
        QMetaObject::invokeMethod(app, [&] { result = ShowWidgetMessageBox(r); }, Qt::BlockingQueuedConnection);
        return result;
    });
}
