#pragma once

// The texts of the printed project's pages, verbatim (read through ResStr).

namespace PrintStr {
// ---------------------------------------------------------------- the frame of every page
inline constexpr const char* SHeaderProject = "Project: %s";
inline constexpr const char* SHeaderDate = "Date: %s";
inline constexpr const char* SHeaderCompany = "Company: %s";
inline constexpr const char* SHeaderAuthor = "Author: %s";
/// The maker word, the program title and the file name.
inline constexpr const char* SFooterLeft = "%s %s - %s";
/// The page number within the whole document.
inline constexpr const char* SFooterPage = "- %d -";

// ---------------------------------------------------------------- the job list, by kind code
inline constexpr const char* SJobListTexts[] = {
    "Documentation", "Equipment",          "Lyn Arrays: %s", "QRT Cluster: %s",  "Lyn Horiz: %s",
    "Combi: %s",     "Sub Arrays: %s",     "Sub Arrays Horiz: %s", "QRT Subs: %s", "Single speaker: %s",
    "Kd Array: %s",  "Monitor wedge: %s",  "Venue"};
} // namespace PrintStr
