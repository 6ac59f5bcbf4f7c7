#pragma once

// The progress of a map calculation on the program's task-bar entry, beside
// the progress pane of the main window. Where the desktop shows no progress
// on its task bar, or there is no session bus, nothing is shown there and
// every call still succeeds. GUI thread only.

#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <memory>

class TTaskBarList;

/// The styles of the bar, in the order of the task bar's states (none,
/// indeterminate, normal, error, paused).
enum TWinProgressBarStyleTypes : uint32_t { tbpsNone, tbpsIndeterminate, tbpsNormal, tbpsError, tbpsPaused };

class TWinProgressBar
{
public:
    TWinProgressBar();
    /// With a task-bar entry: no progress shown on it any more.
    ~TWinProgressBar();
    TWinProgressBar(const TWinProgressBar&) = delete;
    TWinProgressBar& operator=(const TWinProgressBar&) = delete;

    /// Once, when the main window is first shown: a full bar is 100, the
    /// value 0. Only for an existing window, the task-bar entry is looked
    /// for; found, it shows no progress at 0 of 100. Not found, the bar is
    /// kept here only.
    void Setup(QWindow* aFormHandle);
    /// Stores the value and, unless the bar is indeterminate, shows it of
    /// the full value. Nothing without an entry.
    void SetProgress(uint64_t aValue);
    /// Stores the style and shows its state on the entry.
    void SetStyle(TWinProgressBarStyleTypes aStyle);
    /// Hidden: style none. Shown: style normal unless it is that already
    /// (the last value stays until the next progress).
    void SetIsVisible(bool aValue);

    uint64_t Get_Max() const { return FMax; }
    uint64_t Get_Value() const { return FValue; }
    TWinProgressBarStyleTypes Get_Style() const { return FStyle; }
    bool Get_IsVisible() const { return FIsVisible; }
    bool Get_IsMarquee() const { return FIsMarquee; }
    /// The task-bar entry; nil when the desktop offers none.
    const TTaskBarList* Get_TaskBarInterface() const { return FTaskBarInterface.get(); }

private:
    uint64_t FMax = 100;
    uint64_t FValue = 0;
    TWinProgressBarStyleTypes FStyle = tbpsNone;
    bool FIsVisible = false;
    bool FIsMarquee = false;
    std::unique_ptr<TTaskBarList> FTaskBarInterface;
    QPointer<QWindow> FFormHandle;
};
