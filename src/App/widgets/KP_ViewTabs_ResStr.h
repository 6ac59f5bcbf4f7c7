#pragma once

// The texts of the named views' tabs, verbatim (read through ResStr).

namespace ViewTabsStr {
inline constexpr const char* SDeleteViewAsk = "Sure to delete selected View (%s)?";
inline constexpr const char* SLockView = "&Lock view";
inline constexpr const char* SLockViewHint = "Lock view: the mouse leaves the 3D view of this tab as it is";
} // namespace ViewTabsStr
