/*
 * Holds the dialog's captions as inline constants, so several sources can include them without
 * duplicate definitions. They are plain C strings that the form passes through ResStr at the
 * moment it sets a caption, label or button text.
 */
#pragma once

// The texts of "Importing Speaker" (read through ResStr).

namespace SpeakerImportStr {
inline constexpr const char* SCaption = "Importing Speaker";
inline constexpr const char* SMode = "Mode";
inline constexpr const char* SCreateNew = "Create new";
inline constexpr const char* SAddToExisting = "Add to existing";
inline constexpr const char* SOverlayHint =
    "Positions overlay, please provide additional offset to move new speakers.";
inline constexpr const char* SMoving = "Moving";
inline constexpr const char* SRotate = "Rotate horizontally about origin";
inline constexpr const char* SOk = "Ok";
inline constexpr const char* SCancel = "Cancel";
inline constexpr const char* SHelp = "Help";
} // namespace SpeakerImportStr
