#pragma once

// The window side of the general library's desktop helpers: the base of
// every dialog and tool window (F1 shows the window's help topic), raising
// and placing windows, and the printer start-up. The arithmetic of the
// placement is in W_ProcsForms.h.

#include "W_ProcsForms.h"

#include <QDialog>
#include <QKeyEvent>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <functional>

class QFileDialog;

/// The name of the property that carries a window's help context number.
inline constexpr const char* HelpContextProperty = "HelpContext";

/// A window base whose F1 key shows the help topic of the active window
/// (ShowPrgHelp kind 4). Dialogs derive from TForm_HelpBase; windows of other
/// kinds (the main windows) from TForm_HelpBaseT<their Qt class>.
template <class TBase = QDialog>
class TForm_HelpBaseT : public TBase
{
public:
    using TBase::TBase;

    int32_t Get_HelpContext() const { return this->property(HelpContextProperty).toInt(); }
    void Set_HelpContext(int32_t context) { this->setProperty(HelpContextProperty, context); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
            ShowPrgHelp(4);
            e->accept();
            return;
        }
        TBase::keyPressEvent(e);
    }
};

using TForm_HelpBase = TForm_HelpBaseT<QDialog>;

/// Lets ShowPrgHelp find the help context of the active window (call once at
/// start-up, after the application object exists).
void InstallFormHelpContext();
/// The start-up wiring of a program with windows, after the application
/// object exists: message boxes as windows (InstallWidgetMessageBoxes), a
/// failed settings write told in an error box, the active window's help
/// context, and the key state that IsEscapePressed and IsKeyDown poll
/// (InstallKeyStateTracking).
void InstallDesktopServices();

/// True when a focus-out event means the user left the field for another
/// control of the same window: not when the whole window lost the focus to
/// another window or a popup menu, which leaves the edit where it was.
bool IsFieldExit(const QEvent* e);
/// After a field was left (IsFieldExit): runs aTake once the focus change
/// has been handled, unless a modal window other than aWindow is then in
/// front (a refusal the field showed tells it itself). Nothing once
/// aContext is gone.
void WhenFieldLeft(QObject* aContext, const QWidget* aWindow, std::function<void()> aTake);
/// True when the field is the one the user works in: it has the focus, or
/// it keeps its window's focus while another window is active for a moment.
/// Changes the program makes to a field do not come from it.
bool IsFieldFocused(const QWidget* w);

/// Puts the window on top without activating, moving or sizing it; nothing
/// while it has no window yet.
void BringFormToTopNoActivate(QWidget* form);
/// Moves the window to the point (screen coordinates) as PlaceFormPosition
/// says, on the work area of the screen nearest to the point, restricted to
/// the main window unless free.
void PlaceFormOnWorkArea(QPoint p, QWidget* form, bool free);
/// At the rectangle's top-left corner, restricted to the main window.
void PlaceFormAtRect(const QRect& r, QWidget* form);
/// Beside the anchor by position kind (0 below the top-left corner by 30
/// pixels, 1 left of it, 2 above it, 3 at its right edge, 4 at its bottom
/// edge), restricted to the main window.
void PlaceFormNearControl(QWidget* anchor, QWidget* form, int kind);
/// At the point in the control's client coordinates, not restricted.
void PlaceFormAtClientPoint(QWidget* control, QWidget* form, int x, int y);
/// Shows a tool window and brings it to the front, active. The first time
/// (aPlaced false) it is placed over the desktop, clear of the anchor's tool
/// bar (12, 12 into the anchor's client area), or without an anchor near its
/// owner, and aPlaced is set; later it shows where the user left it.
void ShowToolWindow(QWidget* aForm, QWidget* aAnchor, bool& aPlaced);
/// The restored (normal) bounds of the window; an empty rectangle for none.
QRect GetFormNormalBounds(QWidget* form);
/// The rectangle from the control's client coordinates to its parent's; an
/// empty rectangle without parent.
QRect RichViewRectToParent(const QRect& r, QWidget* control);
/// Puts the caret after the last character of the text, once the edit has
/// handled its pending events.
void PostEditCaretToEnd(QWidget* edit, const QString& text);
/// Asks for the default printer once at start-up, ignoring every error.
void InitPrinterIndex();

/// Qt name filters of a file dialog's filter text in pairs of description and
/// patterns divided by "|" ("Text files (*.txt)|*.txt|..."): each description
/// is kept as it reads (a dialog hides the appended list with
/// HideNameFilterDetails); its patterns are also matched in upper case
/// ("*.jpg" finds "PHOTO.JPG") and "*.*" matches every file, with or without
/// an extension.
QStringList FilterToNameFilters(const QString& aFilter);
/// The name filters of the filter text set on the dialog, entry aFilterIndex
/// (from 1; the first outside the entries) shown.
void SetFileDialogFilters(QFileDialog& aDialog, const QString& aFilter, int32_t aFilterIndex);
/// The entry of the filter text chosen in the dialog, from 1; 0 when none
/// matches. (The dialog answers it as set or, with the details hidden, as
/// its description alone, by the Qt version.)
int32_t FileDialogFilterIndex(const QFileDialog& aDialog, const QString& aFilter);
/// Sets aDialog up for opening (an existing file) or saving one file: the
/// filter text with entry aFilterIndex shown (details hidden), the folder and
/// the default extension when given, a size grip.
void SetupFileDialog(QFileDialog& aDialog, bool aSave, const QString& aFilter, int32_t aFilterIndex,
                     const QString& aInitialDir, const QString& aDefaultExt);
/// Runs aDialog; when a file was chosen, it goes to aFileName and the filter
/// entry chosen (if one matches) to aFilterIndex. False when cancelled.
bool ExecFileDialog(QFileDialog& aDialog, const QString& aFilter, QString& aFileName, int32_t& aFilterIndex);
