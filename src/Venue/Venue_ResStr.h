#pragma once

// The texts of the venue library, verbatim (read through ResStr).

namespace VenueStr {
inline constexpr const char* SMeshOverflow = "Overflow in venue contour-plot auto-mesher.";
inline constexpr const char* SVertexLabelSel = " P%d  x=%s, y=%s, z=%s";
inline constexpr const char* SVertexLabel = " P%d";
inline constexpr const char* SVerticesEntry = "%sP%d = %.2f %.2f %.2f,  ";
inline constexpr const char* SImmersiveCountValue = "N = %d";
inline constexpr const char* SDimensionPos = "xyz = %.2f %.2f %.2f,  ";
inline constexpr const char* SDimensionQuadAnIso = "W1 = %.2f,  W2 = %.2f,  D = %.2f,  H = %.2f";
inline constexpr const char* SDimensionQuad = "W = %.2f,  D = %.2f,  H = %.2f";
inline constexpr const char* SDimensionWall = "W = %.2f,  H = %.2f";
inline constexpr const char* SDimensionSphere = "R = %.2f,  Delta = %.2f";
inline constexpr const char* SOriginMark = "x";
} // namespace VenueStr

// Venue groups.
namespace VenueStr {
inline constexpr const char* SGroupName = "Group%d";
} // namespace VenueStr
