#pragma once

// The update check: an update-information file is fetched from an address
// that the program holds as a setting; it names the application, its latest
// version and a download page. The check compares that version with the
// running program's and gives a one-line verdict. It runs on a thread of
// its own (the main window's update timer polls it) or directly (the
// Updating window, InterfaceWidgets: WI_Update_Form).
//
// The file is fetched over HTTPS with the peer's certificate checked; plain
// HTTP only when the program allows it explicitly (UpdateAllowPlainHttp).
// The fetching goes through TUpdateDownloader, which tests replace. A check
// has a bound on its whole time, not only on a pause of the answer, and a
// stop request (Terminate) ends the fetch at once: freeing the thread or
// closing a window never waits on the network.
//
// The file is INI text (sections "Application", "Version", "Download") or,
// for an address ending in ".xml", XML (root LastVersionInfo with
// Application, Version and DownloadUrl/win).

#include "Platform/Thread.h"
#include "W_Utils.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>

/// Whether the fetch is to stop now; asked from the fetching thread.
using TUpdateStopQuery = std::function<bool()>;

/// Fetches the update-information file.
class TUpdateDownloader
{
public:
    virtual ~TUpdateDownloader() = default;
    /// The body of the answer at the address, fetched with the agent name,
    /// the system's proxy settings and no cache. Raises an Exception whose
    /// message is shown to the user ("Problems connecting to server"), and
    /// EKTAbort soon after aStopped answers true.
    virtual QByteArray Download(const QUrl& aUrl, const QString& aAgent, const TUpdateStopQuery& aStopped) = 0;
};

/// The downloader over QtNetwork; on its own event loop, so it can run on
/// any thread.
class TNetworkUpdateDownloader : public TUpdateDownloader
{
public:
    /// Gives up after aStallMs without progress, and after aTotalMs in all
    /// (a peer that trickles its answer is not waited for).
    explicit TNetworkUpdateDownloader(int aStallMs = StallTimeoutMs, int aTotalMs = TotalTimeoutMs)
        : FStallMs(aStallMs), FTotalMs(aTotalMs)
    {
    }
    QByteArray Download(const QUrl& aUrl, const QString& aAgent, const TUpdateStopQuery& aStopped) override;
    /// Answers larger than this are refused.
    static constexpr int64_t MaxAnswerSize = 1024 * 1024;
    static constexpr int StallTimeoutMs = 30000;
    /// Well within the minute after which the main window gives up a
    /// background check.
    static constexpr int TotalTimeoutMs = 45000;
    /// How often a running fetch looks for a stop request.
    static constexpr int StopPollMs = 20;

private:
    int FStallMs;
    int FTotalMs;
};

/// Makes the downloaders the checks use from now on; an empty function
/// restores the network downloader.
using TUpdateDownloaderFactory = std::function<std::unique_ptr<TUpdateDownloader>()>;
void SetUpdateDownloaderFactory(TUpdateDownloaderFactory aFactory);

/// Whether an address given as "http://..." is fetched as it stands
/// (otherwise it is fetched over HTTPS). Off unless the program switches it on.
extern bool UpdateAllowPlainHttp;

/// What the update-information file says.
struct TUpdateInfo
{
    QString AppName;           ///< empty when the file names none
    TVersionControlRecord Version;
    QString DownloadUrl;       ///< empty when the file names none
};

/// Reads an update-information file: XML when aIsXml, else INI. A missing
/// version raises an Exception; missing INI version keys read as -1.
/// aInfo.AppName keeps its value when the file names no application.
void ParseUpdateInfo(const QByteArray& aText, bool aIsXml, TUpdateInfo& aInfo);

/// The address that is fetched for the setting: "https://" in front of an
/// address without a scheme; "http://" kept only when plain HTTP is allowed
/// (else fetched over HTTPS). Any other scheme gives an empty address.
QUrl UpdateInfoFileUrl(const QString& aAddress, bool aAllowPlainHttp);

/// A text of the answer as it may be shown to the user: at most
/// MaxShownServerText characters, cut with "..." (a version is a few dozen).
inline constexpr int MaxShownServerText = 64;
QString ShownServerText(const QString& aText);

/// Whether the application names agree: equal ignoring case after blanks,
/// ",", "-" and "." are removed; an empty name agrees with every name.
bool SameApplicationName(const QString& aTitle, const QString& aFileName);

/// The verdict of the most significant component that differs, and whether
/// an update is available.
QString VersionDiffVerdict(const TVersionControlRecord& aCur, const TVersionControlRecord& aNew, bool& aIsNewer);

class TThread_Updating : public TThread
{
public:
    /// Created suspended, at the lowest priority; not freed when it ends.
    TThread_Updating();
    ~TThread_Updating() override;

    /// Stores the address of the update-information file and reads the
    /// running program's version (zero without one).
    void Set_Params(const QString& aURLInfoFile);
    /// Runs the whole check and returns the download address (empty after
    /// an error, which is appended to ErrorMsgStr after a line break). A
    /// stop request (Terminate, from any thread) ends it at once with the
    /// error "The process has been aborted".
    QString DoCheckUpdateInfoFile();

    /// A download address was found and no error was recorded.
    bool IsValid() const;
    QString Get_VersionStr_Cur() const;
    QString Get_VersionStr_New() const;
    QString Get_DownloadURLStr() const;
    QString Get_VDiffInfoStr() const;
    QString Get_ErrorMsgStr() const;
    QString Get_AppNameStr() const;
    QString Get_URLInfoFileStr() const;
    bool Get_IsUpdateAvailable() const;

protected:
    void Execute() override;

private:
    mutable std::mutex FLock; ///< the fields below are written by the thread and read by the window
    QString FURLInfoFileStr;
    QString FAppNameStr;
    QString FDownloadURLStr;
    QString FVDiffInfoStr;
    QString FErrorMsgStr;
    TVersionControlRecord FCurVersion;
    TVersionControlRecord FNewVersion;
    bool FIsUpdateAvailable = false;
};
