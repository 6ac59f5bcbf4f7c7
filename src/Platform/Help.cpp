#include "Platform/Help.h"

#include "Platform/Shell.h"

#include <mutex>

namespace {

struct THelpState
{
    std::mutex Mutex;
    THelpViewer Viewer;
    TActiveHelpContextHook Active;
};

THelpState& HelpState()
{
    static THelpState s;
    return s;
}

} // namespace

void SetHelpViewer(THelpViewer viewer)
{
    std::lock_guard<std::mutex> lock(HelpState().Mutex);
    HelpState().Viewer = std::move(viewer);
}

bool ShowHelp(THelpSystem system, const QString& file, int32_t command, int32_t context)
{
    THelpViewer v;
    {
        std::lock_guard<std::mutex> lock(HelpState().Mutex);
        v = HelpState().Viewer;
    }
    if (v) return v(system, file, command, context);
    if (command == HelpCmd::CloseAll) return true;
    return ShellOpenDocument(file);
}

void SetActiveHelpContextHook(TActiveHelpContextHook hook)
{
    std::lock_guard<std::mutex> lock(HelpState().Mutex);
    HelpState().Active = std::move(hook);
}

int32_t ActiveHelpContext()
{
    TActiveHelpContextHook h;
    {
        std::lock_guard<std::mutex> lock(HelpState().Mutex);
        h = HelpState().Active;
    }
    return h ? h() : 0;
}
