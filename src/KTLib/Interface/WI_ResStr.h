#pragma once

// User-facing texts of the interface library, exactly as the program shows
// them.

namespace WIStr {
inline constexpr const char* SAcrobatCaption = "Please note...";
inline constexpr const char* SAcrobatText =
    "In order to display the information, the program \"Acrobat Reader\" needs to be installed.\r"
    "Acrobat Reader is freely available at:";
inline constexpr const char* SAcrobatClose = "Close";
/// Where the reader notice sends the user.
inline constexpr const char* SAcrobatDownloadUrl = "https://get.adobe.com/reader/";
} // namespace WIStr
