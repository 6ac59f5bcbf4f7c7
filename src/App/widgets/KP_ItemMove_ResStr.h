#pragma once

// The texts of the move and edit-as dialogs, verbatim (read through ResStr).
// The texts both kinds of dialog show are the duplicate dialogs' (DupStr) and
// the small dialogs' (SmallDlgStr).

namespace MoveStr {
inline constexpr const char* SSpeakerCaption = "Moving Speaker";
inline constexpr const char* SVenueCaption = "Moving Venue Plane";
inline constexpr const char* SRotateGlobalOrigin = "Rotate horizontally about global origin";
inline constexpr const char* SAboutCenterSpeakers = "Rotate about center-point of selected speakers";
inline constexpr const char* SAboutCenterGroup = "Rotate about center-point of selected group";
inline constexpr const char* SApply = "Apply";
inline constexpr const char* SUndoMove = "&Undo move";
inline constexpr const char* SRotateItems = "Rotate individual items";
inline constexpr const char* SRotz = "Horiz";
inline constexpr const char* SRotx = "Vert x";
inline constexpr const char* SRoty = "Vert y";
inline constexpr const char* SInvert = "&Invert normal";

inline constexpr const char* SEditAsCaption = "Edit Venue Items as";
inline constexpr const char* SEditAsQuad = "&Quadrangle...";
inline constexpr const char* SEditAsQuadText = "Edit dimensions and position of venue-plane assuming a regular quadrangle.";
inline constexpr const char* SEditAsPolygon = "&Polygon...";
inline constexpr const char* SEditAsPolygonText = "Edit vertex coordinates of general polygon.";
inline constexpr const char* SEditAsWall = "&Wall...";
inline constexpr const char* SEditAsWallText = "Edit dimensions and position of a wall.";
inline constexpr const char* SEditAsEsc = "ESC";
} // namespace MoveStr
