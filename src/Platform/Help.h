#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Opening the program's help. The commands keep the numbers of the classic
// HTML Help viewer; the default viewer hands the help file to the desktop
// (which shows it with the program registered for it) for every command
// that shows something.

namespace HelpCmd {
constexpr int32_t DisplayTopic = 0x0000;
constexpr int32_t DisplayTOC = 0x0001;
constexpr int32_t DisplayIndex = 0x0002;
constexpr int32_t HelpContext = 0x000F;
constexpr int32_t CloseAll = 0x0012;
} // namespace HelpCmd

enum THelpSystem : uint32_t {
    hs_HtmlHelp, ///< the program's HTML help file
    hs_WinHelp   ///< the platform's own help system with the application's help file
};

/// Shows help: file (empty for CloseAll), command, and the help context
/// number for HelpContext. Returns whether the viewer accepted it.
using THelpViewer = std::function<bool(THelpSystem system, const QString& file, int32_t command, int32_t context)>;
void SetHelpViewer(THelpViewer viewer); ///< an empty function restores the default
bool ShowHelp(THelpSystem system, const QString& file, int32_t command, int32_t context);

/// The help context number of the active window (0 when none); the windows
/// layer installs the function that finds it.
using TActiveHelpContextHook = std::function<int32_t()>;
void SetActiveHelpContextHook(TActiveHelpContextHook hook);
int32_t ActiveHelpContext();
