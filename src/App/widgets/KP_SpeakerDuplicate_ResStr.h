/*
 * Supplies the captions, labels and explanatory texts of the duplicate and restore dialogs as
 * constants that several source files can include, since inline gives them one shared definition.
 */
#pragma once

// The texts of the duplicate and restore dialogs, verbatim (read through ResStr).

namespace DupStr {
inline constexpr const char* SSpeakerCaption = "Duplicate Speaker-System";
// The ampersand makes the letter after it the keyboard mnemonic in Qt, here N, so texts shown
// together in one dialog need different letters.
inline constexpr const char* SName = "&Name";
inline constexpr const char* SFlipX = "Flip Across X";
inline constexpr const char* SFlipY = "Flip Across Y";
inline constexpr const char* SOffsetPage = "Offset Values";
// The line breaks are bare carriage returns; the doubled one leaves an empty line before the
// closing sentence.
inline constexpr const char* SFlipXSpeakerText =
    "By selecting this page the new speaker will be created across the x-axis at mirror position.\r\rPress OK...";
inline constexpr const char* SFlipYSpeakerText =
    "By selecting this page the new speaker will be created across the y-axis at mirror position.\r\rPress OK...";
inline constexpr const char* SVenueCaption = "Duplicate Venue Item";
inline constexpr const char* SFlipXVenueText =
    "By selecting this page the new venue-item will be created across the x-axis at mirror position.\r\rPress OK...";
inline constexpr const char* SFlipYVenueText =
    "By selecting this page the new venue-item will be created across the y-axis at mirror position.\r\rPress OK...";
inline constexpr const char* SAudience = "&Audience";
inline constexpr const char* SOffsetText =
    "The duplicate will be created at new coordinates relative to the original. \rSpecify parameter and press OK...";
inline constexpr const char* SShiftBy = "Shift by";
inline constexpr const char* SdX = "dX";
inline constexpr const char* SdY = "dY";
inline constexpr const char* SdZ = "dZ";
inline constexpr const char* SRotate = "Rotate horizontally about origin";
inline constexpr const char* SAngle = "Angle";
inline constexpr const char* SDegree = "deg";
inline constexpr const char* SNumCopies = "Number of copies";
inline constexpr const char* SN = "N";
inline constexpr const char* SClear = "&Clear";
inline constexpr const char* SSpeakerAngle = "Rotate also horizontal &speaker angle";
inline constexpr const char* SRestoreCaption = "Restore Speaker";
// %d stands for a whole number, so the limit has to be formatted in before the text is shown.
inline constexpr const char* SRestoreLimit = "Max number of restores = %d";
} // namespace DupStr
