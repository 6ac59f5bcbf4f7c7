/*
 * Wraps platform services for the rest of the program: help, message boxes, messages to the main
 * window, keys and cursor, window placement, system texts and clipboard transfer, plus small
 * numeric helpers for value ranges. The functions keep no state of their own between calls; they
 * ask the platform layer, Qt or /proc each time. A long task that can be cancelled calls
 * WaitEscapeReleased before it starts and PollEscape inside its loop, which ends the task by
 * throwing EKTAbort. Messages to the main window are dropped while MainWindowObject gives none, so
 * callers need not test for it first.
 */
#include "W_ProcsForms.h"

#include "Platform/Application.h"
#include "Platform/CheckedInt.h"
#include "Platform/Clipboard.h"
#include "Platform/FileSystem.h"
#include "Platform/Help.h"
#include "Platform/KeyState.h"
#include "Platform/Shell.h"
#include "Platform/Stream.h"
#include "Platform/SysColors.h"
#include "W_Math0.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSysInfo>
#include <QThread>

#include <cmath>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

// HasGuiApplication must be tested first: without an application object, instance() is null and
// must not be dereferenced.
bool OnGuiThread()
{
    return HasGuiApplication() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

// ---------------------------------------------------------------- help

void ShowPrgHelp(int kind)
{
    // PrgHelpName decides the branch: once it is set, a missing help file ends the call and
    // PrgWinHelpName is not tried instead.
    try {
        if (!PrgHelpName.isEmpty()) {
            const QString file = ProgramFolder() + PrgHelpName;
            if (!QFileInfo(file).isFile()) return;
            switch (kind) {
            // Closing passes no file name, yet it is reached only when the help file exists,
            // because of the test above.
            case 0: ShowHelp(hs_HtmlHelp, QString(), HelpCmd::CloseAll, 0); break;
            case 1: ShowHelp(hs_HtmlHelp, file, HelpCmd::DisplayTOC, 0); break;
            case 2: ShowHelp(hs_HtmlHelp, file, HelpCmd::DisplayIndex, 0); break;
            case 3: ShowHelp(hs_HtmlHelp, file, HelpCmd::HelpContext, 1000); break;
            case 4: {
                // Without a positive context number for the active control there is no topic to
                // jump to, so the table of contents is shown.
                const int32_t ctx = ActiveHelpContext();
                if (ctx > 0)
                    ShowHelp(hs_HtmlHelp, file, HelpCmd::HelpContext, ctx);
                else
                    ShowHelp(hs_HtmlHelp, file, HelpCmd::DisplayTOC, 0);
                break;
            }
            default: break;
            }
        } else if (!PrgWinHelpName.isEmpty()) {
            const QString file = ProgramFolder() + PrgWinHelpName;
            // This branch knows no contents or index: kind 0 does nothing, and every other kind
            // opens the active help context.
            if (!QFileInfo(file).isFile() || kind == 0) return;
            ShowHelp(hs_WinHelp, file, HelpCmd::HelpContext, ActiveHelpContext());
        }
    } catch (const Exception&) {
        // help never bothers the user with errors (a missing viewer, a broken file)
    }
}

// ---------------------------------------------------------------- message boxes

bool MsgDlgConfirm(const QString& text)
{
    // Whatever ends the dialog other than OK counts as a refusal.
    return MessageDlg(text, mtConfirmation, mbOKCancel) == mrOk;
}

bool MsgDlgConfirmFmt(const QString& format, std::initializer_list<TFmtArg> args)
{
    return MsgDlgConfirm(Format(format, args));
}

bool MsgDlgYesNo(const QString& text)
{
    return MessageDlg(text, mtConfirmation, mbYesNo) == mrYes;
}

// Returns the dialog's raw result rather than a bool, so that the caller can tell No from Cancel.
int32_t MsgDlgYesNoCancel(const QString& text)
{
    return MessageDlg(text, mtConfirmation, mbYesNoCancel);
}

int32_t MsgDlgInfo(const QString& text)
{
    return MessageDlg(text, mtInformation, MsgBtn(mbOK));
}

void MsgDlgInfoFmt(const QString& format, std::initializer_list<TFmtArg> args)
{
    MsgDlgInfo(Format(format, args));
}

int32_t MsgDlgError(const QString& text)
{
    return MessageDlg(text, mtError, MsgBtn(mbOK));
}

void MsgDlgErrorFmt(const QString& format, std::initializer_list<TFmtArg> args)
{
    MsgDlgError(Format(format, args));
}

// ---------------------------------------------------------------- messages to the main window

bool IsMainFormReady()
{
    return MainWindowObject() != nullptr;
}

void PostMsgToMainForm(uint32_t msg, WPARAM wParam, uint32_t lParam)
{
    if (QObject* w = MainWindowObject()) PostMessage(w, msg, wParam, static_cast<LPARAM>(lParam));
}

// Returns 0 when there is no main window, which the caller cannot tell from a handler that
// answered 0.
int32_t SendMsgToMainForm(uint32_t msg, WPARAM wParam, uint32_t lParam)
{
    QObject* w = MainWindowObject();
    if (!w) return 0;
    return CheckedCast<int32_t>(SendMessage(w, msg, wParam, static_cast<LPARAM>(lParam)));
}

void SetProjectModified()
{
    SendMsgToMainForm(WM_ProjectModified, 0, 0);
}

// Uses the same message as SetProjectModified; wParam tells them apart, 0 for modified and 1 for
// unmodified. Pending messages of this kind are removed first, so repeated calls do not pile up in
// the queue.
void PostProjectUnmodified()
{
    QObject* w = MainWindowObject();
    if (!w) return;
    RemovePendingMessage(w, WM_ProjectModified);
    PostMessage(w, WM_ProjectModified, 1, 0);
}

// ---------------------------------------------------------------- keyboard and cursor

bool IsKeyDown(int vk)
{
    return KeyIsDown(vk);
}

bool IsCtrlDown()
{
    return KeyIsDown(VK::Control);
}

bool IsShiftDown()
{
    return KeyIsDown(VK::Shift);
}

bool IsCtrlShiftDown()
{
    return IsCtrlDown() && IsShiftDown();
}

bool IsEscapePressed()
{
    return KeyDownOrPressedSinceLastQuery(VK::Escape);
}

// With an interval of 100 the keyboard is asked at counts 0, 100, 200 and so on; the modulo test
// stands first so that the other passes cost almost nothing. The interval must not be 0.
void PollEscape(int64_t aCount, int32_t aInterval)
{
    if (aCount % aInterval == 0 && IsEscapePressed()) throw EKTAbort();
}

void WaitEscapeReleased()
{
    // On the GUI thread this loop has to pump events itself, or the release would never arrive;
    // other event handlers may therefore run during the wait. Any other thread just yields while
    // the GUI thread handles the events.
    const bool gui = OnGuiThread();
    while (KeyIsDown(VK::Escape)) {
        // The key state changes only through the application's events.
        if (gui)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        else
            std::this_thread::yield();
    }
    // an Escape that closed a menu or a list before the task is not the task's
    ForgetKeyPresses(VK::Escape);
}

void SetCursorWait()
{
    if (!OnGuiThread()) return;
    // Qt keeps override cursors on a stack. Changing the top entry instead of pushing another
    // keeps repeated calls from growing it. SetCursorDefault empties the whole stack, so waits do
    // not nest: the first reset ends them all.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void SetCursorDefault()
{
    if (!OnGuiThread()) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- placing windows

QPoint PlaceFormPosition(QPoint p, QSize formSize, const QRect& workArea, const QRect* mainForm, bool free)
{
    // Right and bottom edges are the first pixel outside.
    const int waRight = workArea.x() + workArea.width();
    const int waBottom = workArea.y() + workArea.height();
    int x = p.x(), y = p.y();
    // Moves the window back inside at the right and bottom: with a work area of 0 to 1920, a 400
    // wide form asked for at 1700 would end at 2100, so it goes to 1520.
    if (x + formSize.width() > waRight) x = waRight - formSize.width();
    if (y + formSize.height() > waBottom) y = waBottom - formSize.height();
    // Runs after the shift above because a form larger than the work area gets a negative offset
    // there: 2000 wide in 1920 gives -80, which becomes 0, so the top-left corner stays visible.
    // The max keeps the upper bound from falling below the lower one, which std::clamp requires.
    x = std::clamp(x, workArea.x(), std::max(workArea.x(), waRight));
    y = std::clamp(y, workArea.y(), std::max(workArea.y(), waBottom));
    // Keeps only the form's top-left corner within the main form, not its whole area. Being
    // applied last, this limit wins over the work area.
    if (!free && mainForm) {
        const int mRight = mainForm->x() + mainForm->width();
        const int mBottom = mainForm->y() + mainForm->height();
        x = std::clamp(x, mainForm->x(), std::max(mainForm->x(), mRight));
        y = std::clamp(y, mainForm->y(), std::max(mainForm->y(), mBottom));
    }
    return {x, y};
}

// Gives an offset from the anchor's client origin: 1 is left of it, 2 above, 3 right, 4 below. The
// -1 makes the form overlap the anchor by one pixel: an anchor 100 wide gives x = 99.
QPoint PlaceFormNearControlPoint(int kind, QSize formSize, QSize anchorClientSize)
{
    switch (kind) {
    case 0: return {0, 30};
    case 1: return {-formSize.width(), 0};
    case 2: return {0, -formSize.height()};
    case 3: return {anchorClientSize.width() - 1, 0};
    case 4: return {0, anchorClientSize.height() - 1};
    default: return {0, 0};
    }
}

// ---------------------------------------------------------------- version and system texts

bool GetFileVersionRec(TVersionControlRecord& rec, const QString& fileName)
{
    rec = {};
    // An empty name means the running program. Canonical paths are compared so that links and
    // relative names of the program file still match.
    if (!fileName.isEmpty() && QFileInfo(fileName).canonicalFilePath() != QFileInfo(ProgramFilePath()).canonicalFilePath())
        return false; // program files of this system carry no version resource
    if (!QCoreApplication::instance()) return false;
    const QStringList parts = QCoreApplication::applicationVersion().trimmed().split(QLatin1Char('.'));
    // Splitting an empty version still yields one empty part, hence the test of the first part.
    // Missing trailing parts stay 0: "2.5" becomes 2, 5, 0, 0.
    if (parts.isEmpty() || parts.size() > 4 || parts.front().isEmpty()) return false;
    int32_t v[4] = {0, 0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
        if (!ok || n < 0 || n > 0xFFFF) return false; // each part is a 16-bit word
        v[i] = n;
    }
    // Filled only after every part has parsed, so on failure the record stays all zero.
    rec = {v[0], v[1], v[2], v[3]};
    return true;
}

QString VersionRecToStr(const TVersionControlRecord& rec, bool withBuild)
{
    QString s = Format(ResStr(WStr::SVersionRec), {rec.Major, rec.Minor, rec.Release});
    if (withBuild) s += Format(ResStr(WStr::SVersionBuild), {rec.Build});
    return s;
}

QString GetWindowsVersionStr()
{
    const QString name = QSysInfo::prettyProductName().trimmed();
    const QString kernel = QSysInfo::kernelVersion().trimmed();
    if (name.isEmpty() && kernel.isEmpty()) return ResStr(WStr::SUnknownSystem);
    QString s = name.isEmpty() ? QSysInfo::kernelType() : name;
    if (!kernel.isEmpty()) s += QStringLiteral(" (Kernel ") + kernel + QLatin1Char(')');
    return s;
}

QString GetMemoryStatusStr()
{
    // -1 marks a value not found in /proc/meminfo, which then comes from sysconf below. The file
    // counts in units of 1024 bytes.
    int64_t avail = -1, total = -1;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> w = line.simplified().split(' ');
            if (w.size() < 2) continue;
            if (w[0] == "MemTotal:") total = w[1].toLongLong() * 1024;
            if (w[0] == "MemAvailable:") avail = w[1].toLongLong() * 1024;
        }
    }
    const int64_t page = sysconf(_SC_PAGESIZE);
    if (total < 0) total = static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * page;
    if (avail < 0) avail = static_cast<int64_t>(sysconf(_SC_AVPHYS_PAGES)) * page;
    // A failed sysconf call returns -1 and makes the product negative; the max shows that as 0.
    return Format(ResStr(WStr::SMemoryStatus), {BytesToMegaBytes(std::max<int64_t>(avail, 0)),
                                             BytesToMegaBytes(std::max<int64_t>(total, 0))});
}

// ---------------------------------------------------------------- clipboard

void StreamToClipboard(uint32_t format, const QString& text, TMemoryStream& stream)
{
    const int64_t size = stream.Size();
    QByteArray mem = AllocGlobalMem(size, false);
    // Copies from the start of the stream's memory whatever its position. An empty stream skips
    // memcpy, which must not get a null pointer even for zero bytes.
    if (size > 0) std::memcpy(mem.data(), stream.Memory(), static_cast<size_t>(size));
    if (!ClipboardSetData(format, mem, text)) throw Exception(ResStr(WStr::SClipboardFailed));
}

bool ClipboardToStream(uint32_t format, TStream& stream)
{
    QByteArray data;
    if (ClipboardGetData(format, data) != crd_Ok) return false;
    // Writes at the stream's current position, then rewinds so the caller can read from the start.
    // Without matching data the stream is left untouched.
    stream.WriteBuffer(data.constData(), data.size());
    stream.Set_Position(0);
    return true;
}

// ---------------------------------------------------------------- other services

bool ShellOpen(const QString& fileName)
{
    return ShellOpenDocument(fileName.trimmed());
}

bool IsDevEnvironmentRunning()
{
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        if (pid.isEmpty() || !pid.front().isDigit()) continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // The kernel ends comm with a newline, hence the trim. A process that exits after the
        // listing merely fails to open and is passed over.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "qtcreator") return true;
    }
    return false;
}

QString InputFieldMsg(TInputFieldTypes state)
{
    switch (state) {
    case if_Blank: return ResStr(WStr::SEntryMissing);
    case if_Err: return ResStr(WStr::SFormatError);
    case if_OverflowMin:
    case if_OverflowMax: return ResStr(WStr::SInputOutOfRange);
    case if_RangeErr: return ResStr(WStr::SInputRangeProblem);
    case if_Info: return ResStr(WStr::SInputInfo);
    default: return {};
    }
}

uint32_t AmbiguousColor()
{
    return RGBToColor(253, 252, 215);
}

double MinMaxResolution(const TMinMaxRec& r)
{
    const double m = std::max(std::fabs(r.min), std::fabs(r.max));
    // One thousandth of the power of ten at or above the largest magnitude: for -20 to 250, log10
    // gives about 2.4, rounded up to 3, so the result is 1000 x 0.001 = 1. The guard keeps log10
    // away from zero.
    if (m > 1e-100) return IntPow(10.0, static_cast<int32_t>(CeilTol(std::log10(m)))) * 0.001;
    return 1;
}

double MinMaxEpsilon(const TMinMaxRec& r)
{
    const double a = std::fabs(r.min), b = std::fabs(r.max);
    // Takes a thousandth of the smaller magnitude: 2 to 50 gives 0.002. If one end is zero the
    // larger one serves, so 0 to 50 gives 5e-8; if both are zero, 1e-9 keeps the result positive.
    double e = std::min(a, b) * 0.001;
    if (e < 1e-100) e = std::max(a, b) * 1e-9;
    if (e < 1e-100) e = 1e-9;
    return e;
}

double MinMaxOnePlusEpsilon(const TMinMaxRec& r)
{
    return 1 + MinMaxEpsilon(r);
}
