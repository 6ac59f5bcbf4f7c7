#pragma once

// Progress on the program's entry in the desktop's task bar or launcher, in
// place of the classic desktop's task-bar list: a state (none, indeterminate,
// normal, error, paused) and a value of a total. On a Linux desktop the entry
// is reached through the launcher-entry signal on the session bus
// (com.canonical.Unity.LauncherEntry "Update" with "progress" and
// "progress-visible"), which docks and panels that show progress listen to.
// A desktop that does not listen shows nothing; without a session bus there
// is no task-bar list. GUI thread only.

#include <QString>

#include <cstdint>
#include <memory>

/// The progress states, with the flag values of the classic desktop.
enum TTaskBarProgressFlags : uint32_t {
    tbpf_NoProgress = 0,
    tbpf_Indeterminate = 1,
    tbpf_Normal = 2,
    tbpf_Error = 4,
    tbpf_Paused = 8
};

/// What one update tells the launcher entry.
struct TLauncherEntryUpdate
{
    QString AppUri;                ///< "application://<desktop file>"
    double Progress = 0;           ///< 0 .. 1
    bool ProgressVisible = false;
};

class TTaskBarList
{
public:
    /// The program's entry, over the session bus (aBusAddress empty) or the
    /// bus at that address. Nil without an application object or when the
    /// bus cannot be reached.
    static std::unique_ptr<TTaskBarList> Create(const QString& aBusAddress = QString());
    ~TTaskBarList();
    TTaskBarList(const TTaskBarList&) = delete;
    TTaskBarList& operator=(const TTaskBarList&) = delete;

    /// The state: no progress hides the bar; error and paused show it as
    /// normal (the launcher entry has no colours for them); indeterminate
    /// shows it at its last value.
    void SetProgressState(TTaskBarProgressFlags aFlags);
    /// The bar at aCompleted of aTotal (kept within 0 .. 1; a total of 0 is 0).
    void SetProgressValue(uint64_t aCompleted, uint64_t aTotal);
    TTaskBarProgressFlags Get_ProgressState() const;
    /// The update sent last (each change sends one).
    const TLauncherEntryUpdate& Get_LastUpdate() const;
    /// The number of updates sent.
    int32_t Get_NumUpdates() const;

    /// The desktop entry of this program: the application's desktop file
    /// name when it was set, else the program file's name, as
    /// "application://<name>.desktop".
    static QString AppUri();
    /// The object path the updates come from.
    static QString ObjectPath(const QString& aAppUri);

private:
    struct TImpl;
    explicit TTaskBarList(std::unique_ptr<TImpl> aImpl);
    void Send();

    std::unique_ptr<TImpl> FImpl;
};
