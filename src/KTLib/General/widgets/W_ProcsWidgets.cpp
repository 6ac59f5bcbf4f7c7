/*
 * Connects the platform hooks and Qt's widgets to the helpers that need a running application:
 * start-up wiring, focus checks for edit fields, window placement and file dialogs. The placement
 * functions each reduce their input to one global point and hand it to PlaceFormOnWorkArea, which
 * picks the screen and leaves the arithmetic to PlaceFormPosition. The file dialog functions share
 * one filter text: SetupFileDialog turns it into Qt name filters, and ExecFileDialog converts it
 * again to find the chosen entry, so both must be given the same aFilter.
 */
#include "W_ProcsWidgets.h"

#include "Platform/Help.h"
#include "Platform/IniFile.h"
#include "Platform/KeyState.h"
#include "Platform/widgets/MsgBoxWidgets.h"
#include "Platform/WinMessages.h"
#include "W_ProcsForms.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <climits>

namespace {

// A point on no screen goes to the one with the smallest squared distance, measured per axis to
// the nearest edge. For a screen covering x 0 to 1919 and the point (2000, 500), dx is 81 and dy
// 0, so the distance is 6561. The result is null only when there is no screen at all.
QScreen* ScreenNearest(QPoint p)
{
    if (QScreen* s = QGuiApplication::screenAt(p)) return s;
    QScreen* best = QGuiApplication::primaryScreen();
    long long bestD = LLONG_MAX;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const long long dx = p.x() < g.left() ? g.left() - p.x() : (p.x() > g.right() ? p.x() - g.right() : 0);
        const long long dy = p.y() < g.top() ? g.top() - p.y() : (p.y() > g.bottom() ? p.y() - g.bottom() : 0);
        if (dx * dx + dy * dy < bestD) {
            bestD = dx * dx + dy * dy;
            best = s;
        }
    }
    return best;
}

} // namespace

void InstallFormHelpContext()
{
    SetActiveHelpContextHook([]() -> int32_t {
        for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget()) {
            // A window without the property gives an invalid QVariant, whose toInt() is 0, the
            // same answer as with no active window.
            const int32_t c = w->property(HelpContextProperty).toInt();
            if (c > 0 || w->isWindow()) return c;
        }
        return 0;
    });
}

void InstallDesktopServices()
{
    InstallWidgetMessageBoxes();
    SetIniWriteFailureHandler([](const QString& aMessage) { MsgDlgError(aMessage); });
    InstallFormHelpContext();
    InstallKeyStateTracking();
}

bool IsFieldExit(const QEvent* e)
{
    if (!e || e->type() != QEvent::FocusOut) return false;
    // The cast relies on the type test above: a FocusOut event is a QFocusEvent.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(e)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void WhenFieldLeft(QObject* aContext, const QWidget* aWindow, std::function<void()> aTake)
{
    // The zero timer runs aTake from the event loop, after the current focus event has returned.
    // aContext is the timer's receiver, so its destruction cancels the call; aWindow is only
    // compared, not dereferenced.
    QTimer::singleShot(0, aContext, [aWindow, take = std::move(aTake)] {
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != aWindow) return;
        take();
    });
}

bool IsFieldFocused(const QWidget* w)
{
    if (!w) return false;
    if (w->hasFocus()) return true;
    while (w->focusProxy()) w = w->focusProxy();
    // A window remembers its focus widget while it is inactive. Focus given to a field with a
    // proxy lands on the proxy, so the comparison uses the end of the proxy chain.
    return w->window()->focusWidget() == w;
}

void BringFormToTopNoActivate(QWidget* form)
{
    if (!form || !form->windowHandle()) return;
    form->window()->raise();
}

void PlaceFormOnWorkArea(QPoint p, QWidget* form, bool free)
{
    if (!form) return;
    QScreen* screen = ScreenNearest(p);
    if (!screen) return;
    QRect mainRect;
    const QRect* main = nullptr;
    // The main window is not restricted to itself; main then stays null, as it does when there is
    // no main window widget.
    if (auto* m = qobject_cast<QWidget*>(MainWindowObject()); m && m != form) {
        mainRect = m->frameGeometry();
        main = &mainRect;
    }
    // frameGeometry() and move() both count the window frame, so it is the outer edges that get
    // fitted.
    form->move(PlaceFormPosition(p, form->frameGeometry().size(), screen->availableGeometry(), main, free));
}

void PlaceFormAtRect(const QRect& r, QWidget* form)
{
    PlaceFormOnWorkArea(r.topLeft(), form, false);
}

void PlaceFormNearControl(QWidget* anchor, QWidget* form, int kind)
{
    if (!anchor || !form) return;
    const QPoint p = PlaceFormNearControlPoint(kind, form->frameGeometry().size(), anchor->size());
    PlaceFormOnWorkArea(anchor->mapToGlobal(p), form, false);
}

void PlaceFormAtClientPoint(QWidget* control, QWidget* form, int x, int y)
{
    if (!control || !form) return;
    PlaceFormOnWorkArea(control->mapToGlobal(QPoint(x, y)), form, true);
}

void ShowToolWindow(QWidget* aForm, QWidget* aAnchor, bool& aPlaced)
{
    // With neither an anchor nor a parent, aPlaced stays false, so a later call that has one still
    // places the window.
    if (!aPlaced && aAnchor) {
        // over the desktop, clear of the owner's tool bar
        PlaceFormAtClientPoint(aAnchor, aForm, 12, 12);
        aPlaced = true;
    } else if (!aPlaced && aForm->parentWidget()) {
        PlaceFormNearControl(aForm->parentWidget(), aForm, 0);
        aPlaced = true;
    }
    aForm->show();
    aForm->raise();
    aForm->activateWindow();
}

QRect GetFormNormalBounds(QWidget* form)
{
    if (!form) return QRect(0, 0, 0, 0);
    // normalGeometry() is not valid for every widget, for instance a child widget; the current
    // geometry stands in then.
    const QRect n = form->normalGeometry();
    return n.isValid() ? n : form->geometry();
}

QRect RichViewRectToParent(const QRect& r, QWidget* control)
{
    if (!control || !control->parentWidget()) return QRect(0, 0, 0, 0);
    return QRect(control->mapToParent(r.topLeft()), control->mapToParent(r.bottomRight()));
}

void PostEditCaretToEnd(QWidget* edit, const QString& text)
{
    if (!edit) return;
    // The length is taken now but used later, when the edit may hold a shorter text; hence the
    // limits below.
    const int pos = static_cast<int>(text.size());
    QPointer<QWidget> target(edit);
    QMetaObject::invokeMethod(
        edit,
        [target, pos] {
            if (!target) return;
            if (auto* e = qobject_cast<QLineEdit*>(target.data())) {
                e->setCursorPosition(std::min(pos, static_cast<int>(e->text().size())));
            } else if (auto* t = qobject_cast<QTextEdit*>(target.data())) {
                QTextCursor c = t->textCursor();
                // characterCount() includes the closing paragraph separator, so "abc" counts 4 and
                // the last caret position is 3.
                c.setPosition(std::min(pos, t->document()->characterCount() - 1));
                t->setTextCursor(c);
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(target.data())) {
                QTextCursor c = p->textCursor();
                c.setPosition(std::min(pos, p->document()->characterCount() - 1));
                p->setTextCursor(c);
            }
        },
        Qt::QueuedConnection);
}

void InitPrinterIndex()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) (void)QPrinterInfo::defaultPrinter();
}

QStringList FilterToNameFilters(const QString& aFilter)
{
    QStringList result;
    const QStringList parts = aFilter.split(QLatin1Char('|'));
    // A last part without a partner is dropped, and an empty text, which splits into one empty
    // part, gives no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& raw : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString p = raw.trimmed();
            if (p == QLatin1String("*.*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            patterns << p;
            if (p.toUpper() != p) patterns << p.toUpper(); // the file system tells case apart
        }
        // "Pictures|*.jpg;*.png" becomes "Pictures (*.jpg *.JPG *.png *.PNG)".
        result << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

void SetFileDialogFilters(QFileDialog& aDialog, const QString& aFilter, int32_t aFilterIndex)
{
    const QStringList filters = FilterToNameFilters(aFilter);
    if (filters.isEmpty()) return;
    aDialog.setNameFilters(filters);
    // With three entries, index 2 selects filters[1], while 0 or 7 falls back to filters[0].
    aDialog.selectNameFilter(filters[aFilterIndex >= 1 && aFilterIndex <= filters.size() ? aFilterIndex - 1 : 0]);
}

int32_t FileDialogFilterIndex(const QFileDialog& aDialog, const QString& aFilter)
{
    const QStringList filters = FilterToNameFilters(aFilter);
    const QString selected = aDialog.selectedNameFilter();
    const QStringList parts = aFilter.split(QLatin1Char('|'));
    // The first match wins, so of two entries with the same description the lower index is
    // returned if the dialog answers with the description alone.
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (selected == filters[i] || (2 * i < parts.size() && selected == parts[2 * i].simplified()))
            return static_cast<int32_t>(i + 1);
    return 0;
}

void SetupFileDialog(QFileDialog& aDialog, bool aSave, const QString& aFilter, int32_t aFilterIndex,
                     const QString& aInitialDir, const QString& aDefaultExt)
{
    aDialog.setOption(QFileDialog::HideNameFilterDetails, true);
    aDialog.setAcceptMode(aSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    aDialog.setFileMode(aSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    aDialog.setSizeGripEnabled(true);
    SetFileDialogFilters(aDialog, aFilter, aFilterIndex);
    if (!aInitialDir.isEmpty()) aDialog.setDirectory(aInitialDir);
    if (!aDefaultExt.isEmpty()) aDialog.setDefaultSuffix(aDefaultExt);
}

bool ExecFileDialog(QFileDialog& aDialog, const QString& aFilter, QString& aFileName, int32_t& aFilterIndex)
{
    if (aDialog.exec() != QDialog::Accepted) return false;
    const QStringList files = aDialog.selectedFiles();
    // An accepted dialog without a file name counts as cancelled; both output parameters keep
    // their values.
    if (files.isEmpty() || files.first().isEmpty()) return false;
    aFileName = files.first();
    if (const int32_t chosen = FileDialogFilterIndex(aDialog, aFilter)) aFilterIndex = chosen;
    return true;
}
