/*
 * Supplies the captions, prompts and hints that the small dialogs show, and the button texts that
 * the duplicate and restore dialogs share with them. An ampersand marks the shortcut letter of a
 * button or label, and "\r" marks a line break that the code building the label has to turn into
 * "\n".
 */
#pragma once

// The texts of the program's small dialogs, verbatim (read through ResStr).

namespace SmallDlgStr {
inline constexpr const char* SOk = "OK";
inline constexpr const char* SCancel = "Cancel";
// Used where the dialog lays out its own buttons; the button boxes take SCancel without a
// shortcut.
inline constexpr const char* SCancelAmp = "&Cancel";
inline constexpr const char* SHelp = "Help";
inline constexpr const char* SClose = "Close";

inline constexpr const char* SDeletingCaption = "Deleting";
// Shown through SmallDlgText, which converts the "\r"; passing it to ResStr alone would leave the
// raw character in the label.
inline constexpr const char* SDeletingText =
    "A mix of items are selected for deletion. \rPlease, select which group to delete.";
// The three choices and "&Cancel" use S, V, G and C, so each shortcut in that dialog is unique.
inline constexpr const char* SDeletingSpeakers = "&Speakers";
inline constexpr const char* SDeletingVenueItems = "&Venue items";
inline constexpr const char* SDeletingVenueGroups = "Venue &groups";

inline constexpr const char* SDeletingGroupsCaption = "Deleting Venue Groups";
inline constexpr const char* SDeletingGroupsText =
    "Venue Group(s) are selected for deletion.\rPlease select if you want to delete only the group-header or\r"
    "its assigned venue-items as well.";
inline constexpr const char* SDeletingHeadersOnly = "&Headers only";
inline constexpr const char* SDeletingHeadersAndItems = "&Headers + Venue items";

inline constexpr const char* SAirAbsCaption = "Air Absorption Parameters";
inline constexpr const char* SAirAbsTemperature = "&Temperature";
inline constexpr const char* SAirAbsCelsius = "Celsius";
inline constexpr const char* SAirAbsFahrenheit = "Fahrenheit";
inline constexpr const char* SAirAbsHumidity = "Relative &humidity";
inline constexpr const char* SAirAbsIgnore = "&Ignore air absorption";
inline constexpr const char* SAirAbsReset = "Reset";
inline constexpr const char* SAirAbsResetHint = "Rest all values to factory settings";
inline constexpr const char* SAirAbsIni = "Set as Initial Values";
inline constexpr const char* SAirAbsIniHint = "Store as initial values for new projects";
inline constexpr const char* SAirAbsIniAsk = "Sure to use these parameters as initial values of new projects?";

inline constexpr const char* SAboutCaption = "About";
inline constexpr const char* SAboutInfoPage = "Info";
inline constexpr const char* SAboutContactPage = "Contact";
inline constexpr const char* SAboutVersionLabel = "Version";
inline constexpr const char* SAboutOSLabel = "OS:";
inline constexpr const char* SAboutMemoryLabel = "Memory:";
inline constexpr const char* SAboutOpenGLLabel = "OpenGL:";
// Uses "\n" directly, because the About box passes it through ResStr without converting line
// breaks.
inline constexpr const char* SAboutContact =
    "ORVA\nLoudspeaker systems for professional sound reinforcement\n\nSupport: see the product pages of your "
    "distributor\nfor manuals, rigging documents and software updates.";
} // namespace SmallDlgStr
