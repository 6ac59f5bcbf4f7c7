#pragma once

// User-facing texts of the draw elements, exactly as the program shows them.
// Patterns such as "%s" are filled in with Format().

namespace DrawStr {
inline constexpr const char* SPositionPrefix = "Position: ";
inline constexpr const char* SLaserPoint = "Laser point:";
inline constexpr const char* SLaserPointInfinite = " (infinite)";
/// "Laser point:" and the three coordinates of the hit point.
inline constexpr const char* SLaserPointXYZ = "%s x=%s, y=%s, z=%s";
/// The label of one selected system that is muted.
inline constexpr const char* SLabelMute = "%s (mute)";
inline constexpr const char* SNumSelectedItems = "Num selected items = %d";
inline constexpr const char* SNoRenderingContext = "FGLRC = 0";
/// The value readout at the pointer: the element's text or its value, and the point.
inline constexpr const char* SSPLPickText = "%s    at  %.3g, %.3g, %.3g";
inline constexpr const char* SSPLPickValue = "%.3g    at  %.3g, %.3g, %.3g";
/// Asked once when a vertex of a quadrangle is dragged.
inline constexpr const char* SQuadToPolygonForVertexEdit =
    "For vertex-editing Quadrangle needs to be converted to Polygon\r\n  OK  = Convert to Polygon\r\n  ESC = Bail out";
/// The captions of the level legend beside the view.
inline constexpr const char* SLegendDirectSound = "Direct Sound";
inline constexpr const char* SLegendTimeCoherencyMain = "Time Coherency Main";
inline constexpr const char* SLegendTimeCoherencySubs = "Time Coherency Subs to Main";
inline constexpr const char* SLegendImmersiveCount = "Immersive count";
inline constexpr const char* SParamsTimeCoherencyMain = "1.5kHz";
inline constexpr const char* SParamsTimeCoherencySubs = "60-85-120Hz";
inline constexpr const char* SParamsAirAbs = "Air dB/m = ";
inline constexpr const char* SParamsHeadroom = "Headroom = %s";
inline constexpr const char* SParamsSubsBroadBand = "dB LF (flat 32-125Hz)";
inline constexpr const char* SParamsSubsFrequ = "Frequ %s";
/// The dialog that asks how the 3D view is saved as a picture.
inline constexpr const char* SSaveAsPictureCaption = "Save as Picture";
inline constexpr const char* SSaveAsPictureSizeWay = "Way of specification";
inline constexpr const char* SSaveAsPictureSizeScreen = "As displayed (screenshot)";
inline constexpr const char* SSaveAsPictureSizeUser = "As specified";
inline constexpr const char* SSaveAsPictureFormat = "Format of bitmap";
inline constexpr const char* SSaveAsPictureJPG = "JPG";
inline constexpr const char* SSaveAsPicturePNG = "PNG";
inline constexpr const char* SSaveAsPictureBMP = "BMP";
inline constexpr const char* SSaveAsPictureFactor = "&Magnification factor";
inline constexpr const char* SSaveAsPictureSave = "Save";
inline constexpr const char* SSaveAsPictureCancel = "Cancel";
inline constexpr const char* SSaveAsPictureHelp = "&Help";
} // namespace DrawStr
