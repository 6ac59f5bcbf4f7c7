#pragma once

// Desktop services of the general library that every window calls: help,
// message boxes, messages to the main window (the project-modified
// notification among them), keyboard and cursor state, window placement
// arithmetic, version and system texts, clipboard transfer of a memory
// stream, opening documents, and the texts of input-field states.
//
// Nothing here needs a window of its own; the parts that take windows as
// arguments (the help-form base TForm_HelpBase, placing and raising forms,
// the printer start-up) are in widgets/W_ProcsWidgets.h.

#include "Platform/MsgBox.h"
#include "Platform/SysUtils.h"
#include "W_Utils.h"
#include "Platform/WinMessages.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <initializer_list>

class TMemoryStream;
class TStream;

// ---------------------------------------------------------------- help

/// Shows the program's help: 0 closes every help window, 1 the contents,
/// 2 the index, 3 the topic of help context 1000, 4 the topic of the active
/// window's help context (the contents when it has none); other kinds do
/// nothing. Uses PrgHelpName (HTML help) when it names a file in the program
/// folder, else PrgWinHelpName likewise; without either nothing happens.
void ShowPrgHelp(int kind);

// ---------------------------------------------------------------- message boxes

bool MsgDlgConfirm(const QString& text);                                       ///< OK, Cancel: true for OK
bool MsgDlgConfirmFmt(const QString& format, std::initializer_list<TFmtArg> args);
bool MsgDlgYesNo(const QString& text);                                         ///< true for Yes
int32_t MsgDlgYesNoCancel(const QString& text);                                ///< the modal result
int32_t MsgDlgInfo(const QString& text);
void MsgDlgInfoFmt(const QString& format, std::initializer_list<TFmtArg> args);
int32_t MsgDlgError(const QString& text);
void MsgDlgErrorFmt(const QString& format, std::initializer_list<TFmtArg> args);

// ---------------------------------------------------------------- messages to the main window

/// The message by which the open project is marked modified (wParam 0) or
/// unmodified (any other wParam); answered by the main window of the
/// project-file framework.
constexpr uint32_t WM_ProjectModified = 0x9801;

/// Whether the main window exists (the windows layer registers it with
/// SetMainWindowObject).
bool IsMainFormReady();
/// Posts a message to the main window; nothing when it is not ready.
void PostMsgToMainForm(uint32_t msg, WPARAM wParam, uint32_t lParam);
/// Sends a message to the main window and returns its answer (0 when it is
/// not ready). An answer beyond the signed 32-bit range raises EIntOverflow.
int32_t SendMsgToMainForm(uint32_t msg, WPARAM wParam, uint32_t lParam);
/// Marks the open project modified (sent, so done on return).
void SetProjectModified();
/// Takes back one pending project-modified message, if there is one, and
/// posts the message that clears the modified flag.
void PostProjectUnmodified();

// ---------------------------------------------------------------- keyboard and cursor

/// Whether the key (virtual key number, see KeyState.h) is down now.
bool IsKeyDown(int vk);
bool IsCtrlDown();
bool IsShiftDown();
bool IsCtrlShiftDown();
/// Whether Escape is down now or was pressed since the previous query.
bool IsEscapePressed();
/// The Escape poll of a long loop over records: throws EKTAbort when Escape
/// was pressed, looking at every aInterval-th count only.
void PollEscape(int64_t aCount, int32_t aInterval = 50);
/// Returns when Escape is up (keeps the application's events flowing while
/// it waits on the GUI thread) and forgets the presses made before: a long
/// task that starts with it sees only the presses made while it runs.
void WaitEscapeReleased();
void SetCursorWait();
void SetCursorDefault();

/// The wait cursor while the object lives; the default one afterwards.
class TWaitCursor
{
public:
    TWaitCursor() { SetCursorWait(); }
    ~TWaitCursor() { SetCursorDefault(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// ---------------------------------------------------------------- placing windows

/// Where a window of the given size goes when asked to stand at point p:
/// pulled back so that it ends inside the work area, then kept within the
/// work area's left..right and top..bottom; unless free, also within those
/// of the main window's rectangle when one is given.
QPoint PlaceFormPosition(QPoint p, QSize formSize, const QRect& workArea, const QRect* mainForm, bool free);
/// The anchor point of PlaceFormNearControl in the anchor's client
/// coordinates, by position kind 0 to 4 (others: the origin).
QPoint PlaceFormNearControlPoint(int kind, QSize formSize, QSize anchorClientSize);

// ---------------------------------------------------------------- version and system texts

/// The version of a program file. On this system only the running program
/// carries one (its application version "major.minor.release.build"); an
/// empty name means the running program. False, with the record zero,
/// without a version.
bool GetFileVersionRec(TVersionControlRecord& rec, const QString& fileName);
/// "3.1.4", with build "3.1.4 b15".
QString VersionRecToStr(const TVersionControlRecord& rec, bool withBuild);
/// The operating system: its name, version and kernel; "(unknown)" when the
/// system does not tell.
QString GetWindowsVersionStr();
/// "available / total MBytes" of the physical memory.
QString GetMemoryStatusStr();

// ---------------------------------------------------------------- clipboard

/// Puts the whole memory stream on the clipboard under the registered
/// format (see RegisterClipboardFormat), and the text as plain text when it
/// is not empty. Raises EKTSystem 1560 when the memory cannot be had, and
/// the error "Cannot open clipboard" when there is no clipboard.
void StreamToClipboard(uint32_t format, const QString& text, TMemoryStream& stream);
/// Writes the clipboard's data of the format into the stream and sets its
/// position to 0. False when the clipboard holds none, and also when it
/// offers the format but its data cannot be read (the stream is then
/// unchanged).
bool ClipboardToStream(uint32_t format, TStream& stream);

// ---------------------------------------------------------------- other services

/// Opens a document or an http(s) address with the desktop; programs,
/// scripts and other addresses are refused. False on refusal or failure.
bool ShellOpen(const QString& fileName);
/// Whether the development environment of the programs runs (a Qt Creator
/// process of this user); switches the developer display, grants nothing else.
bool IsDevEnvironmentRunning();
/// The message of an input field's state (empty for values, ranges and lists).
QString InputFieldMsg(TInputFieldTypes state);
/// The background of an edit that shows several differing values: pale yellow.
uint32_t AmbiguousColor();

/// A spin step for the bounds of a range: a thousandth of the decade above
/// the larger magnitude; 1 for a vanishing range.
double MinMaxResolution(const TMinMaxRec& r);
/// A tolerance for comparing values of the range.
double MinMaxEpsilon(const TMinMaxRec& r);
double MinMaxOnePlusEpsilon(const TMinMaxRec& r);
