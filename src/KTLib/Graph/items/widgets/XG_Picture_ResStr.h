/*
 * Holds the captions, hints and messages of the picture export as compile-time constants, with no
 * logic of its own. They are pointers to string literals, so they stay valid for the whole run and
 * nobody frees them, and inline lets the sources that include the header share one definition.
 * XG_Picture_Utils.cpp passes the print failure text through ResStr before it throws it. An
 * ampersand inside a caption is Qt's mark for the shortcut letter after it, so it must survive an
 * edit of the text.
 */
#pragma once

// User-facing texts of the picture window, exactly as the program shows them.

namespace XGPicStr {
inline constexpr const char* SPictureCaption = "Export as picture";
// The %s must be filled by a formatting call before the text is shown; SPictureCaption is the form
// for when there is nothing to put in the brackets.
inline constexpr const char* SPictureCaptionFmt = "Export as picture [%s]";

// save filter: the vector entries stand where the metafile entries stood, so
// the stored format numbers keep their meaning
inline constexpr const char* SSavePicFilter =
    "SVG picture (*.svg)|*.svg|PDF document (*.pdf)|*.pdf|PNG bitmap (*.png)|*.png|JPG bitmap (*.jpg)|*.jpg|"
    "BMP bitmap (*.bmp)|*.bmp";

// size
inline constexpr const char* SGroupSize = "Size";
inline constexpr const char* SGraphWidth = "&Width";
inline constexpr const char* SGraphHeight = "&Height";
// The trailing blank is part of the text, so trimming it changes what is shown.
inline constexpr const char* SUnits = "Units: ";
inline constexpr const char* SSizingGraphArea = "Graph area";
inline constexpr const char* SSizingOuterFrame = "Outer frame";

// what the picture includes
inline constexpr const char* SGroupInclude = "&Include in export";
inline constexpr const char* SCheckMarker = "Marker";
inline constexpr const char* SCheckMarkerHint = "Show marker";
inline constexpr const char* SCheckProcWin = "Process window";
inline constexpr const char* SCheckProcWinHint = "Outline of process window visible on copy";
inline constexpr const char* SCheckDrawLegends = "Legends";
inline constexpr const char* SCheckDrawLegendsHint = "Render curve legends as part of the picture";
inline constexpr const char* SCheckShowNames = "Formula names";
inline constexpr const char* SCheckShowNamesHint = "Show curve names used for formula-calculation";
inline constexpr const char* SCheckOnlyLegends = "Only text";
inline constexpr const char* SCheckOnlyLegendsHint = "Show only legend text - no curve names, no hints";
inline constexpr const char* SCheckShowHeader = "Header";
inline constexpr const char* SCheckShowHeaderHint = "Show header";
inline constexpr const char* SCheckProjection = "Projection marker";
inline constexpr const char* SCheckProjectionHint = "Show header";

// clipboard formats: the vector entry copies the SVG picture (with its bitmap for programs without SVG)
inline constexpr const char* SGroupCopyFormat = "&Format for copy to clipboard";
// The four captions pair with the cases of CopyGraphPictureToClipboard; the vector one belongs to
// cpf_WMF, which kept its name although it now yields SVG.
inline constexpr const char* SCopyFormatVector = "SVG - Vector";
inline constexpr const char* SCopyFormatPNG = "PNG - Bitmap compressed";
inline constexpr const char* SCopyFormatJPG = "JPG - Bitmap compressed";
inline constexpr const char* SCopyFormatBMP = "BMP - Bitmap";
// Nine captions in one string with bars between them. Splitting gives them by position, so an
// entry inserted in the middle moves the ones behind it.
inline constexpr const char* SPixelFormats = "Device|1 bit|4 bit|8 bit|15 bit|16 bit|24 bit|32 bit|b/w";

// export buttons and actions
inline constexpr const char* SGroupButtons = "Export the picture";
inline constexpr const char* SActionCopyPic = "&Copy pic";
inline constexpr const char* SActionCopyPicHint = "Copy picture to clipboard";
// By the usual convention the dots announce that a dialog comes before the action.
inline constexpr const char* SActionPrintPic = "&Print...";
inline constexpr const char* SActionPrintPicHint = "Print picture";
inline constexpr const char* SActionSavePic = "&Save...";
inline constexpr const char* SActionFormClose = "Close";
inline constexpr const char* SActionSwapControls = "&Swap controls";
inline constexpr const char* SActionSwapControlsHint = "Size and settings";
inline constexpr const char* SActionStylePic = "&Style Picture...";
inline constexpr const char* SActionStylePicHint = "Get settings from style for Copy as Picture";
inline constexpr const char* SActionStyleGraph = "&Style Graph...";
inline constexpr const char* SActionStyleGraphHint = "Get settings from styles for Graph";
inline constexpr const char* SActionHelp = "Help";
inline constexpr const char* SMenuMarker = "Marker";
inline constexpr const char* SMenuAnnots = "Annotations";
inline constexpr const char* SMenuEditMarker = "&Edit marker...";
inline constexpr const char* SMenuEditAnnot = "&Edit annotation...";
inline constexpr const char* SMenuEditAnnotHint = "Edit annotation";

// printing
inline constexpr const char* SPrintFailed = "The picture could not be printed";
} // namespace XGPicStr
