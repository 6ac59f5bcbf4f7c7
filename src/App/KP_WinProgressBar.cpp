/*
 * Shows a progress value and a style on the task-bar entry held in FTaskBarInterface. Setup resets
 * the range and asks for the entry; without one, SetProgress returns before storing anything,
 * while SetStyle still records the style. SetIsVisible works through SetStyle, so hiding also ends
 * the marquee state.
 */
#include "KP_WinProgressBar.h"

#include "Platform/dbus/TaskBarList.h"

namespace {

TTaskBarProgressFlags TaskBarFlagsOfStyle(TWinProgressBarStyleTypes aStyle)
{
    switch (aStyle) {
    case tbpsIndeterminate: return tbpf_Indeterminate;
    case tbpsNormal: return tbpf_Normal;
    case tbpsError: return tbpf_Error;
    case tbpsPaused: return tbpf_Paused;
    case tbpsNone: break;
    }
    // Reached for tbpsNone and for a value outside the enum.
    return tbpf_NoProgress;
}

} // namespace

TWinProgressBar::TWinProgressBar() = default;

TWinProgressBar::~TWinProgressBar()
{
    if (FTaskBarInterface) FTaskBarInterface->SetProgressState(tbpf_NoProgress);
}

void TWinProgressBar::Setup(QWindow* aFormHandle)
{
    FMax = 100;
    FValue = 0;
    FFormHandle = aFormHandle;
    FTaskBarInterface.reset();
    if (aFormHandle == nullptr) return;
    FTaskBarInterface = TTaskBarList::Create();
    if (!FTaskBarInterface) return;
    FTaskBarInterface->SetProgressState(tbpf_NoProgress);
    FTaskBarInterface->SetProgressValue(0, FMax);
}

void TWinProgressBar::SetProgress(uint64_t aValue)
{
    if (!FTaskBarInterface) return;
    FValue = aValue;
    // A value set during the marquee is stored but not sent; leaving that style does not send it
    // either.
    if (!FIsMarquee) FTaskBarInterface->SetProgressValue(FValue, FMax);
}

void TWinProgressBar::SetStyle(TWinProgressBarStyleTypes aStyle)
{
    if (FTaskBarInterface) FTaskBarInterface->SetProgressState(TaskBarFlagsOfStyle(aStyle));
    FStyle = aStyle;
    FIsMarquee = aStyle == tbpsIndeterminate;
}

void TWinProgressBar::SetIsVisible(bool aValue)
{
    FIsVisible = aValue;
    if (!aValue) SetStyle(tbpsNone);
    else if (FStyle != tbpsNormal) SetStyle(tbpsNormal);
}
