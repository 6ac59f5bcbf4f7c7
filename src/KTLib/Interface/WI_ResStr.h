/*
 * Keeps the texts and fixed names of the interface library as constants in one namespace, which is
 * reopened for each area of use. They are inline constexpr pointers to literals, so the header can
 * be included in many source files and still give one object per name, with nothing to set up at
 * start. The rich-text sources fetch a text through ResStr() and pass patterns on to Format(),
 * with the arguments in the order of the placeholders. Not all entries are sentences for the user:
 * some are setting names, and the curve-link key and the rich-text format string end up inside
 * stored documents, so a new spelling changes what can be read back.
 */
#pragma once

// User-facing texts of the interface library, exactly as the program shows
// them. Patterns such as "%s" and "%d" are filled in with Format().

// The reader notice.
namespace WIStr {
inline constexpr const char* SAcrobatCaption = "Please note...";
// A lone \r parts the lines here, while other texts of this header use \r\n; code that splits or
// measures lines has to cope with both. The closing colon expects an address to follow.
inline constexpr const char* SAcrobatText =
    "In order to display the information, the program \"Acrobat Reader\" needs to be installed.\r"
    "Acrobat Reader is freely available at:";
inline constexpr const char* SAcrobatClose = "Close";
/// Where the reader notice sends the user.
inline constexpr const char* SAcrobatDownloadUrl = "https://get.adobe.com/reader/";
} // namespace WIStr

// The project-file framework.
namespace WIStr {
inline constexpr const char* SFileVersionError =
    "File seems to be created by another program or by a new version of this application.";
inline constexpr const char* SFileEmpty = "The file is empty.";
inline constexpr const char* SFileDamaged =
    "The file holds a project of this program, but it is cut short or damaged and cannot be read.";
// Takes three strings in this order: version of the file, version of the application, filename.
// Swapped arguments would still compile, because all three have the same type, and would tell the
// user the opposite of what happened.
inline constexpr const char* SNewerVersionMsg =
    "This file cannot be read because it has been created by a newer version of this application. \r\n\r\n"
    "Version of file: %s\r\nVersion of application: %s\r\nFilename: %s";
// The quotation marks belong to the text, so the filename is passed bare.
inline constexpr const char* SFilenameNotToUse = "This filename should not be used (\"%s\")";
inline constexpr const char* SOpenFileTitle = "Open File";
inline constexpr const char* SSaveFileTitle = "Save As";
inline constexpr const char* SReadOnlySaveAs =
    "The file associated to the current project-filename is marked \"Read Only\".\r\n"
    "Please save this project into a file with a different filename.";
// The path stands on a line of its own between quotation marks, which makes stray blanks at its
// ends visible.
inline constexpr const char* SPathInvalid =
    "Problems saving file because path is invalid: \r\n\"%s\"\r\nmost likely because a folder-name has been "
    "modified.";
inline constexpr const char* SNewProjectName = "(new)";
// Joins two texts with a dash: "A" and "B" give "A - B".
inline constexpr const char* SCaptionPattern = "%s - %s";
// Has the form of a command-line switch, not of a sentence. It holds no blanks, so it stays one
// word when a command line is split at blanks.
inline constexpr const char* SDeleteAfterOpen = "-DeleteAfterOpen";
// A name to look things up by, like the entries after it up to ChildsMaximized. Values stored
// under the old spelling are not found under a new one.
inline constexpr const char* SHintFormsSection = "Hint Forms";
inline constexpr const char* SProgramSection = "Program";
inline constexpr const char* SKeyPrgVersion = "PrgVersion";
inline constexpr const char* SKeyInitialDir = "InitialDir";
inline constexpr const char* SKeyChildsMaximized = "ChildsMaximized";
/// The share of a remote-desktop client, which is no place for a project.
inline constexpr const char* SRemoteClientShare = "\\\\TSCLIENT";
} // namespace WIStr

// The recent-files menu.
namespace WIStr {
inline constexpr const char* SRecentFiles = "Recent files";
inline constexpr const char* SOpenFiles = "Open files...";
// Makes a name from a number: 0 gives "C0", 12 gives "C12". The number is not padded, so sorted as
// text "C10" comes before "C2".
inline constexpr const char* SRecentKeyPattern = "C%d";
} // namespace WIStr

// The numeric edit and its information window.
namespace WIStr {
inline constexpr const char* SSwitchOffCapsLock = "Please switch off Caps-Lock";
// The key F4 is spelled out in the text, so a change of that key has to be repeated here.
inline constexpr const char* SAmbiguousField =
    "This field is disregarded because of ambiguous data. Enter a value or press F4 to toggle state";
inline constexpr const char* SEditPropCaption = "Properties of input field";
inline constexpr const char* SEditPropOk = "Ok";
inline constexpr const char* SEditPropCancel = "Cancel";
// A rule made of characters; its width follows the font it is shown in.
inline constexpr const char* SEditPropRule = "------------------";
// Ends in a blank, as do the range and format labels below, so that a value can be appended
// directly.
inline constexpr const char* SEditPropParameter = "Parameter: ";
inline constexpr const char* SEditPropRange = "Range: ";
inline constexpr const char* SEditPropFormat = "Format: ";
inline constexpr const char* SEditPropInteger = "Integer";
// Brings its own blanks on both sides: "A" and "B" joined with it read "A --> B".
inline constexpr const char* SErrorInfoJoin = " --> ";
// Shows the same five magnitudes as the next text, in the same order: 1.6e-6 here is 1.6u there,
// and 1.6e6 is 1.6M.
inline constexpr const char* SFormatSCI = "SCI  (1.6e-6, 1.6e-3, 1.6, 1.6e3, 1.6e6,..)";
// The letters are the usual unit prefixes, and their case matters: 1.6m is 0.0016, 1.6M is
// 1600000.
inline constexpr const char* SFormatENG = "ENG  (1.6u, 1.6m, 1.6, 1.6k, 1.6M,..)";
inline constexpr const char* SEnterIntegers = "Enter integer numbers such as 1, 2, 100, etc.";
inline constexpr const char* SEnterFloats = "Enter floating point numbers such as:";
inline constexpr const char* SEnterFloatsNoUnit = "Enter floating point numbers without the unit such as:";
// The first three samples are one length written three ways: 0.6 m = 60 cm = 600 mm. The text ends
// in a colon and a blank, leaving room for something to follow on the same line.
inline constexpr const char* SEnterDistance =
    "Enter distance with unit or sub-unit such as:\r\n   0.6m, 60cm, 600mm, 6um, or inches 6in.\r\n"
    "Default unit is meter: ";
// The samples show the notation, not one equal area as in the distance text: squared units change
// by the square of the factor, so 0.6 m2 is 6000 cm2.
inline constexpr const char* SEnterArea =
    "Enter area with unit or sub-unit such as:\r\n   0.6m2, 60cm2, 600mm2, 6um2, or square inches 6in2.\r\n"
    "Default unit is square meter: ";
// Here the factor counts three times: 0.6 m3 is 600000 cm3, so these samples too stand for
// different volumes.
inline constexpr const char* SEnterVolume =
    "Enter volume with unit or sub-unit such as:\r\n   0.6m3, 60cm3, 600mm3, 6um3, or cubic inches 6in3.\r\n"
    "Default unit is cubic meter: ";
// The default unit already carries a prefix: a bare number means kilograms, and the gram counts as
// a sub-unit, so 0.6kg and 600g are the same mass.
inline constexpr const char* SEnterMass =
    "Enter mass with unit or sub-unit such as:\r\n   0.6kg, 600g, 6mg, 6ug.\r\nDefault unit is kilogram: ";
} // namespace WIStr

// The update check.
namespace WIStr {
inline constexpr const char* SUpdateAgent = "KTTeam_Updating_Service";
inline constexpr const char* SInternetInitError = "Unable to initialize Internet connection.";
inline constexpr const char* SConnectError = "Problems connecting to server";
inline constexpr const char* SNotThisApplication = "Info file not of this application";
// Spells out the section name that SIniSectionVersion holds; the two have to change together, or
// the message names a section that nobody looks for.
inline constexpr const char* SMissingVersion = "Section \"Version\" not found in the update information";
inline constexpr const char* SBadDownloadAddress = "Invalid download address";
inline constexpr const char* SBadVersion = "Invalid version";
inline constexpr const char* SUpToDate = "Your version is up-to-date";
// This verdict and the next three run from the coarsest part of a version number to the finest, in
// the order of the keys Major, Minor, Release and Build below.
inline constexpr const char* SMajorUpdate = "A major update is available";
inline constexpr const char* SMinorUpdate = "A minor update is available";
inline constexpr const char* SNewRelease = "A new release is available";
inline constexpr const char* SNewBuild = "A new build is available";
inline constexpr const char* SVersionIsNewer = "! Your version is newer than the one on the server.";
// From here to SIniKeyHTML, section names are followed by the names of their keys. They have to
// match the spelling in the update information, so they must not be translated along with the
// messages above.
inline constexpr const char* SIniSectionApplication = "Application";
inline constexpr const char* SIniKeyName = "Name";
inline constexpr const char* SIniSectionVersion = "Version";
inline constexpr const char* SIniKeyMajor = "Major";
inline constexpr const char* SIniKeyMinor = "Minor";
inline constexpr const char* SIniKeyRelease = "Release";
inline constexpr const char* SIniKeyBuild = "Build";
inline constexpr const char* SIniSectionDownload = "Download";
inline constexpr const char* SIniKeyHTML = "HTML";
// XML tells upper from lower case, so this name and the ones below, including the lower-case
// "win", have to match the document letter by letter. "Application" and "Version" repeat the INI
// names but are constants of their own, so that either form can change alone.
inline constexpr const char* SXmlRoot = "LastVersionInfo";
inline constexpr const char* SXmlApplication = "Application";
inline constexpr const char* SXmlVersion = "Version";
inline constexpr const char* SXmlDownloadUrl = "DownloadUrl";
inline constexpr const char* SXmlWin = "win";
inline constexpr const char* SUpdatingCaption = "Updating";
inline constexpr const char* SUpdateCheckGroup = "Check if a new version is available";
inline constexpr const char* SUpdateInternet = "Internet";
inline constexpr const char* SUpdateCancel = "Cancel";
inline constexpr const char* SUpdateDownloadText =
    "Download if necessary.\rOpen the download-page of the application.";
inline constexpr const char* SUpdateDownload = "Download...";
inline constexpr const char* SUpdateCurrentIs = "Your current version is";
inline constexpr const char* SUpdateNewIs = "The new version is";
inline constexpr const char* SUpdateAutoCheck = "Enable automatic checking at start-up";
inline constexpr const char* SUpdateClose = "Close";
inline constexpr const char* SUpdateHelp = "&Help";
// Puts the second text in brackets behind the first: "A" and "B" give "A (B)".
inline constexpr const char* SUpdateCurrentPattern = "%s (%s)";
// A prefix with its blank at the end: before SNewBuild it reads "BETA - A new build is available".
// The next entry is a suffix and has its blank in front.
inline constexpr const char* SUpdateBetaVerdict = "BETA - ";
inline constexpr const char* SUpdateBetaVersion = " (Beta)";
inline constexpr const char* SNoBrowser = "Could not open your browser";
} // namespace WIStr

// The rich-text helpers.
namespace WIStr {
// TEditorParaParamClass::Init() uses this as the paragraph name, and StreamWriter stores it. It is
// therefore data as well as text: sets already stored keep the old name when this one changes.
inline constexpr const char* SParaNormal = "Normal";
inline constexpr const char* SParaFont = "Verdana";
// Stands before the "=" in the tag of a curve link. IsCurveLinkTag() ignores its case, so "cdid=7"
// is a link too. With another key, links in stored documents would no longer be recognised.
inline constexpr const char* SCurveLinkKey = "CDID";
// Key and id: "CDID" and 7 give "CDID=7". The tag is split at its first "=", so the key itself
// must not contain one.
inline constexpr const char* SCurveLinkPattern = "%s=%d";
// The visible characters of a curve link, which stay in view where no legend is drawn. Links are
// recognised by their tag, so this text can change without breaking existing ones.
inline constexpr const char* SCurveLinkPlaceholder = "_____";
// Joins two names with an underscore: RecentPath and Picture give "RecentPath_Picture", the key
// under which InsertPictureFromFile() remembers the folder.
inline constexpr const char* SKeyPattern = "%s_%s";
inline constexpr const char* SKeyRecentPath = "RecentPath";
inline constexpr const char* SKeyLastFilterIndex = "LastFilterIndex";
inline constexpr const char* SKeyPicture = "Picture";
// Pairs of description and mask, parted by "|"; masks within one pair are parted by ";".
// InsertPictureFromFile() stores the index of the chosen pair, so a pair added in the middle
// changes the meaning of indexes already stored, while one added at the end does not.
inline constexpr const char* SPictureFilter =
    "All (*.jpg;*.png;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.png;*.bmp;*.ico;*.emf;*.wmf|"
    "Windows bitmap (*.bmp)|*.bmp|PNG bitmap (*.png)|*.png|JPG bitmap (*.jpg)|*.jpg|"
    "Windows metafile (*.wmf)|*.wmf|Enhanced metafile (*.emf)|*.emf";
/// The first bytes of a document in the library's own rich-text form.
inline constexpr const char* SRichTextFormat = "KTTeam RichText 000 1.000";
} // namespace WIStr

// The small dialogs.
namespace WIStr {
inline constexpr const char* SCaptionFormCaption = "Edit caption";
inline constexpr const char* SCaptionLabel = "Caption";
inline constexpr const char* SOk = "OK";
inline constexpr const char* SCancel = "Cancel";
// The "&" marks the next letter as the access key and is not shown itself; a visible ampersand has
// to be written "&&".
inline constexpr const char* SHelp = "&Help";
inline constexpr const char* SConfirmCaption = "Please confirm...";
inline constexpr const char* SConfirmDelete = "Delete these item(s)?";
inline constexpr const char* SDoNotShowAgain = "&Do not show me again";
inline constexpr const char* SDebugCaption = "Debug";
inline constexpr const char* SDebugFont = "Courier New";
inline constexpr const char* SAboutCaption = "About";
inline constexpr const char* SAboutVersion = "Version :";
inline constexpr const char* SAboutOS = "OS:";
inline constexpr const char* SAboutMemory = "Memory:";
inline constexpr const char* SAboutUnknown = "unknown";
inline constexpr const char* SAboutMaker = "Acoustic and rigging design software";
inline constexpr const char* SAboutCopyright = "Copyright \u00A9 the sonaplan developers";
inline constexpr const char* SAboutWeb = "https://sonaplan.example.org";
inline constexpr const char* SReadOnlyCaption = "File Protection";
/// %s: the program's title.
inline constexpr const char* SReadOnlyText =
    "This file was marked \"Read-Only\", because\r"
    "  - File is in use by another instance of %s - possibly over the network.\r"
    "    The Read Only attribute has been set to prevent over-writing.\r"
    "  - The file was copied from a CD-ROM.\r"
    "  - The Read Only attribute may have been set manually\r"
    "    (see File Manager > Properties).";
/// The program the notice names when no title is set.
inline constexpr const char* SReadOnlyDefaultProgram = "KP-1";
inline constexpr const char* SReadOnlyFilename = "Filename";
inline constexpr const char* SReadOnlyClaim = "Claim ownership of this file (see comments in help).";
inline constexpr const char* SEditFormCaption = "Edit Data";
inline constexpr const char* SEditSaveAs = "Save &as...";
inline constexpr const char* SEditSave = "&Save";
inline constexpr const char* SEditClose = "Close";
inline constexpr const char* SEditHelp = "Help";
// The six edit commands from here on have different access keys: U, C, T, P, D and L. That is why
// Cut is marked on its "t" and Select all on its last letter.
inline constexpr const char* SEditUndo = "&Undo";
inline constexpr const char* SEditCopy = "&Copy";
inline constexpr const char* SEditCut = "Cu&t";
inline constexpr const char* SEditPaste = "&Paste";
inline constexpr const char* SEditDelete = "&Delete";
inline constexpr const char* SEditSelectAll = "Select al&l";
inline constexpr const char* SEditTextFilter = "Text files (*.txt)|*.txt";
inline constexpr const char* SEditModified = "(modified)";
// Pads both numbers with blanks on the left: 12 and 7 give "   12:  7". The width stays the same
// up to 99999 and 999, so the text does not jump while the numbers change.
inline constexpr const char* SEditPosPattern = "%5d:%3d";
inline constexpr const char* SEditSaved = "Saved successfully ";
// The filename comes last, on an indented line of its own, so that a long path does not tear the
// question apart.
inline constexpr const char* SEditSaveChanges = "Save changes?  To file:\r\n\r\n  %s";
inline constexpr const char* SEditUseData = "Data modified. Use the modified data?";
inline constexpr const char* SEditClipboard = "Clipboard";
inline constexpr const char* SEditData = "Data";
inline constexpr const char* SEditFont = "Verdana";
} // namespace WIStr

// The graph actions.
namespace WIStr {
inline constexpr const char* SActionRange = "&Range...";
inline constexpr const char* SActionNewAnnot = "&Annotation...";
inline constexpr const char* SActionNewMarker = "&Marker...";
inline constexpr const char* SActionEditMarker = "&Marker/Annot edit...";
inline constexpr const char* SActionProcWin = "&Process window...";
inline constexpr const char* SActionSwapAxis = "&Assign to other axis";
inline constexpr const char* SActionScale = "&Scaling...";
inline constexpr const char* SActionDelete = "&Delete";
inline constexpr const char* SActionPaste = "&Paste";
inline constexpr const char* SActionCopy = "&Copy";
// A constant apart from SEditCut, with the access key on C instead of T, so the two cannot stand
// in for each other.
inline constexpr const char* SActionCut = "&Cut";
inline constexpr const char* SActionDuplicate = "&Duplicate";
inline constexpr const char* SActionSelectAll = "&Select all";
inline constexpr const char* SActionShowHide = "&Show/hide";
inline constexpr const char* SActionDeselect = "&Deselect";
inline constexpr const char* SActionLegends = "Edit &legends...";
inline constexpr const char* SActionColors = "&Colors...";
inline constexpr const char* SActionLayout = "&Layout...";
inline constexpr const char* SActionLayoutHint = "Set layout of graph";
inline constexpr const char* SActionProperties = "&Properties...";
} // namespace WIStr

// The print dialogs.
namespace WIStr {
// Section name for the three key names that follow; as with other setting names, a new spelling
// loses what was stored under the old one.
inline constexpr const char* SIniSectionPrinter = "Printer Settings";
inline constexpr const char* SIniKeyPrinterName = "PrinterName";
inline constexpr const char* SIniKeyPageSize = "PageSize";
inline constexpr const char* SIniKeyOrientation = "Orientation";
// The blank at the end is part of the text and counts when entries are compared as a whole.
inline constexpr const char* SPaperLetter = "Letter 8.5 x 11 in ";
inline constexpr const char* SPaperA3 = "A3 (297 x 420 mm)";
inline constexpr const char* SPaperA4 = "A4 (210 x 297 mm)";
inline constexpr const char* SOrientationPortrait = "Orientation: Portrait";
inline constexpr const char* SOrientationLandscape = "Orientation: Landscape";
inline constexpr const char* SPrinting = "Printing...";
inline constexpr const char* SPrinterOffLine = "Error - Printer could be off line";
/// The destination of the printer lists that writes a PDF file, and the
/// question for that file.
inline constexpr const char* SPrintToPdfFile = "PDF file";
inline constexpr const char* SPrintToPdfTitle = "Print to PDF file";
inline constexpr const char* SPdfFilter = "PDF files (*.pdf)|*.pdf";
// The bare extension without a dot, unlike the mask "*.pdf" in the filter above.
inline constexpr const char* SPdfExt = "pdf";
/// The print window: its caption, the tip of the preview's help button and
/// the zoom text.
inline constexpr const char* SPrintCaption = "Printing";
inline constexpr const char* SPrintHelp = "Help";
// Takes a whole number and shows no unit: 100 gives "Zoom: 100". A percent sign would have to be
// written "%%" in a pattern.
inline constexpr const char* SPrintZoom = "Zoom: %d";
/// The bars of the print windows above their previews.
inline constexpr const char* SPrintPrinters = "&Printers";
inline constexpr const char* SPrintCopies = "&Copies";
inline constexpr const char* SPrintStart = "&Start";
inline constexpr const char* SPrintSetup = "&Setup";
} // namespace WIStr
