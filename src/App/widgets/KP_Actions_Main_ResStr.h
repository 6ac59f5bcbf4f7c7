/*
 * Holds the fixed texts from which the commands and menus are built, as constant data without any
 * code. The core is one table with a row per command; its row number is the command's enumerator
 * value, so the table and TActionMainIDs must grow, shrink and be reordered together. Nothing here
 * checks that: the array takes its length from its rows, so a row left out moves each later
 * command onto its neighbour's texts. Beside the table stand the menu titles, one hint that
 * differs from its row, a notice, and the key names of an INI section. The inline constants let
 * several source files include the header and still share one definition.
 */
#pragma once

// The texts of the main program's commands and menus, verbatim (read through ResStr).

namespace ActionsMainStr {

/// One command: its component name, category, caption, hint and shortcut
/// (Qt's portable text; empty: none).
struct TActionText
{
    // The component name, by which an action can be looked up as text; it must therefore stay
    // unique in the table. It does not tie the row to its enumerator, the position does: the eight
    // Project rows take 0 to 7, so "Action_Edit_Undo" is row 8, the value of am_Edit_Undo.
    // Renaming a command here leaves the numbering alone but breaks lookups that use the old name.
    const char* Name;
    // The group of the command, an internal word and not a menu title: the "Project" rows stand
    // beside a menu called "&File", the "VenueContour" rows beside "&Contours". It can't be cut
    // out of the component name either, since "Action_Option_Units" belongs to "Options", with an
    // s.
    const char* Category;
    // The visible text. In Qt an ampersand underlines the next letter and makes it the mnemonic,
    // so "E&xit" shows as Exit and answers to X; a literal ampersand would have to be written
    // twice. Some captions, such as "Show list", have no mnemonic. One caption holds a non-ASCII
    // letter (the Ü of TÜV), so the file's encoding has to survive editing, or that text is
    // garbled.
    const char* Caption;
    // The longer description of the command. It may be empty, as for Cut, but it is an empty
    // string and not a null pointer, so it can be converted without a check. The Stop row says
    // "Abort SPL calculation", while its item in the Contours menu has SStopMenuHint instead; a
    // change of wording may concern both.
    const char* Hint;
    // Portable text means the English key names, whatever the language of the system: "Ctrl+Del"
    // and "PgDown" are read the same everywhere, and a translated key name would not be
    // understood. The shortcuts given in the table are all different. Keep it so: when two enabled
    // actions of one window share a key sequence, Qt reports it as ambiguous and triggers neither.
    const char* Shortcut;
};

// In the order of TActionMainIDs.
inline constexpr TActionText Actions[] = {
    // File
    {"Action_Project_New", "Project", "&New", "New project - Resets all entries", ""},
    {"Action_Project_Open", "Project", "&Open...", "Open project", "Ctrl+O"},
    {"Action_Project_Save", "Project", "&Save", "Save project", "Ctrl+S"},
    {"Action_Project_SaveAs", "Project", "Save &as...", "Save project as", ""},
    {"Action_Project_Clone", "Project", "Open c&lone", "Open a new instance with copy of current project", ""},
    {"Action_Project_Annot", "Project", "&Annotations...", "Project annotations, author, date etc", ""},
    {"Action_Project_Print", "Project", "&Print...", "Printing", ""},
    {"Action_Project_Exit", "Project", "E&xit", "Terminates the program", "Alt+F4"},
    // Edit
    {"Action_Edit_Undo", "Edit", "&Undo", "Undo recent deletion", "Ctrl+Z"},
    {"Action_Edit_Copy", "Edit", "&Copy", "Copy items to clipboard", "Ctrl+C"},
    {"Action_Edit_Cut", "Edit", "C&ut", "", "Ctrl+X"},
    {"Action_Edit_Paste", "Edit", "&Paste", "Receive items from clipboard", "Ctrl+V"},
    {"Action_Edit_Edit", "Edit", "&Edit...", "Edit selected item", "Ctrl+E"},
    {"Action_Edit_EditAs", "Edit", "Edit &as...", "", "Ctrl+Shift+E"},
    {"Action_Edit_Move", "Edit", "&Move...", "Move selected item", "Ctrl+M"},
    {"Action_Edit_Duplicate", "Edit", "D&uplicate...", "Duplicate selected item", "Ctrl+D"},
    {"Action_Edit_Delete", "Edit", "&Delete...", "Delete selected item", "Ctrl+Del"},
    {"Action_Edit_Rename", "Edit", "&Rename...", "Rename selected item", "Ctrl+R"},
    // View
    {"Action_View_DrawViewType_3D", "View", "&3D view", "3D view", "F3"},
    {"Action_View_DrawViewType_MoveSpeaker", "View", "&Moving speakers", "View for moving speakers by mouse",
     "Shift+F2"},
    {"Action_View_DrawViewType_MoveVenue", "View", "&Moving venue-planes", "View for moving venue-planes by mouse",
     "Ctrl+F2"},
    {"Action_View_DrawViewType_MoveVertex", "View", "&Moving venue vertex", "View for moving venue-vertices by mouse",
     "Ctrl+Shift+F2"},
    {"Action_View_NewView", "View", "&New view", "", ""},
    {"Action_View_DelView", "View", "&Delete view...", "", ""},
    {"Action_View_RenameView", "View", "&Rename view...", "", ""},
    {"Action_View_Locking", "View", "&Lock view", "", "F4"},
    {"Action_View_ZoomIn", "View", "Zooming &in", "Enlarge venue drawing (page up-key, mouse-wheel)", ""},
    {"Action_View_ZoomOut", "View", "Zooming &out", "More distance view of venue drawing (page down-key, mouse wheel)",
     "PgDown"},
    {"Action_View_ZoomReset", "View", "Zoom &reset", "Reset zooming of venue drawing (Esc-key)", ""},
    {"Action_View_ShowLabels_Speaker", "View", "Show labels &speaker", "Display of speaker-labels", ""},
    {"Action_View_ShowLabels_Venue", "View", "Show labels &venue", "Show venue-labels", ""},
    {"Action_View_ShowIntersections", "View", "Show &intersection lines",
     "Show vertical intersection line of speaker with venue", ""},
    {"Action_View_ShowCoverage", "View", "Show coverage &areas", "Show/hide geometric coverage", ""},
    {"Action_View_ShowContours", "View", "Show &contours", "If contours are available then show or hide", ""},
    {"Action_View_ShowLaserBeams", "View", "Show laser &beams", "Display of bumper laser beams", ""},
    {"Action_View_ShowRadBeams", "View", "Show &radiation beams", "Display of beams for radiation calculation", ""},
    // Speakers
    {"Action_Speakers_Add", "Speakers", "&Add selected speaker...", "Add a selected speaker from speaker-list", ""},
    {"Action_Speakers_Replace", "Speakers", "&Replace...", "Replace selected speaker by selected speaker from list",
     ""},
    {"Action_Speakers_Restore", "Speakers", "Res&tore...", "Restore previous exchanged speaker", ""},
    {"Action_Speakers_ClearRestore", "Speakers", "Clearing restore of all speakers", "Clearing all restore databases",
     ""},
    {"Action_Speakers_PosForm", "Speakers", "&Speaker positions...", "Dialog for controlling speaker positions",
     "Ctrl+P"},
    {"Action_Speakers_Groups", "Speakers", "Speaker &zones...", "Dialog for organizing speakers in Zones",
     "Ctrl+Shift+P"},
    {"Action_Speakers_Mute", "Speakers", "&Toggle mute of selected speaker",
     "Mute excludes selected speakers from simulations", "Ctrl+Shift+M"},
    {"Action_Speakers_List_Show", "Speakers", "Show list", "Show the speaker-list", ""},
    {"Action_Speakers_List_Hide", "Speakers", "Hide list", "Enlarge the desktop by hiding the list.", ""},
    {"Action_Speakers_RigAngles", "Speakers", "Show &Rig Angles", "Show list of rig angles", "F11"},
    {"Action_Speakers_Import", "Speakers", "&Import...", "", ""},
    {"Action_Speakers_Export", "Speakers", "E&xport...", "", ""},
    {"Action_Speakers_Export_DXF", "Speakers", "Export as &dxf...", "", ""},
    // Venue
    {"Action_Venue_AddPlane_Quad", "Venue", "&Add quadrangle...",
     "Add quadrilateral venue-plane specified by size, orientation and position", ""},
    {"Action_Venue_AddPlane_Polygon", "Venue", "Add &polygon...",
     "Add a new venue plane based on vertices manually or with Range Finder", ""},
    {"Action_Venue_AddPlane_Wall", "Venue", "Add &wall...", "Add rectangular wall specified by size, orientation and position",
     ""},
    {"Action_Venue_AddSphere", "Venue", "Add &sphere...", "", ""},
    {"Action_Venue_Form", "Venue", "&Venue positions...", "Dialog with list of all venue-items", "Ctrl+Shift+V"},
    {"Action_Venue_Scale", "Venue", "Venue sc&aling", "Scale, move and rotate whole venue", ""},
    {"Action_Venue_OpenFile", "Venue", "&Open venue...", "Load venue file into project", ""},
    {"Action_Venue_OpenFileAdd", "Venue", "Open venue (&add)...", "Add venue file to existing project", ""},
    {"Action_Venue_SaveFile", "Venue", "&Save venue...", "Save to venue file", ""},
    {"Action_Venue_Export", "Venue", "E&xport venue...", "Exporting venue planes", ""},
    {"Action_Venue_CopyAsPic", "Venue", "&Copy as bitmap", "Copies screenshot of venue to clipboard", "F9"},
    {"Action_Venue_SaveAsPicture", "Venue", "Save to file as &bitmap...", "Saves picture of venue to file", "Shift+F9"},
    {"Action_Venue_Picture", "Venue", "Venue picture...", "Assigns a background picture to venue item", ""},
    {"Action_Venue_PicClear", "Venue", "Clear picture", "Removes background picture of selected venue item", ""},
    {"Action_Venue_Histogram", "Venue", "&Histogram", "", "F12"},
    // Contours
    {"Action_VenueContour_Stop", "VenueContour", "Sto&p", "Abort SPL calculation", ""},
    {"Action_VenueContour_Clear", "VenueContour", "Contour clear &data", "Clears data from contour calculation",
     "Ctrl+Shift+F8"},
    {"Action_VenueContour_Saving", "VenueContour", "Contour include in &saving",
     "If checked contours are included on saving project", ""},
    {"Action_VenueContour_Dialog", "VenueContour", "&Contour control form...",
     "Open dialog controlling contour calculations", "F8"},
    {"Action_VenueContour_Start", "VenueContour", "&Contour calculation start direct...",
     "Open field calculations directly", "Ctrl+F8"},
    // Options
    {"Action_Option_Units", "Options", "Meter/Feet &units...", "Change units", ""},
    {"Action_Option_AirAbs", "Options", "&Edit air absorption...", "Air absorption parameters", ""},
    {"Action_Option_DesktopColor", "Options", "Toggle Desktop Color", "", ""},
    {"Action_Option_Updating", "Options", "Checking for updates...", "Needs an Internet connection", ""},
    {"Action_Option_UpdateDBase", "Options", "Update database", "Update database KP_LSP.xml", "Ctrl+Shift+D"},
    {"Action_Option_TestOpenBallon", "Options", "Open Balloon...", "", ""},
    {"Action_Option_ShowNFB", "Options", "Show NFB", "", ""},
    {"Action_Option_Roomcast", "Options", "&Open Sound Roomcast...", "", ""},
    {"Action_Option_Author", "Options", "&Author...", "Name of author assigned to projects", ""},
    // Help
    {"Action_Help_Context", "Help", "&Help Context...", "Open help", "F1"},
    {"Action_Help_Content", "Help", "Help Content...", "", ""},
    {"Action_Help_Mech", "Help", "&Mechanical documentation...", "Open documentation on mechanics", ""},
    {"Action_Help_TUV", "Help", "&TÜV Certifications...", "", ""},
    {"Action_Help_SpeakerManuals", "Help", "Speaker manuals...", "Open pdf for selected speaker", ""},
    {"Action_Help_About", "Help", "&About...", "About", ""},
};

/// The hint of the Stop item of the Contours menu.
inline constexpr const char* SStopMenuHint = "Abort field calculations";

// The main menu and its submenu.
inline constexpr const char* SMenuFile = "&File";
// The mnemonic of a title works on the menu bar, together with Alt. It doesn't collide with the E
// of the "&Edit..." command, because letters of items count only while their own menu is open.
inline constexpr const char* SMenuEdit = "&Edit";
inline constexpr const char* SMenuView = "&View";
// The ampersand is part of the text, so this title is not equal to the category "Speakers" and
// can't be compared with it directly.
inline constexpr const char* SMenuSpeakers = "&Speakers";
inline constexpr const char* SMenuVenue = "&Venue";
// The commands that start, stop and clear contours carry the category "VenueContour"; a search for
// "Contours" among the categories finds nothing.
inline constexpr const char* SMenuContours = "&Contours";
inline constexpr const char* SMenuOptions = "&Options";
inline constexpr const char* SMenuHelp = "&Help";
// The title of the submenu, and the one menu title here without a mnemonic.
inline constexpr const char* SMenuSpeakerListAppearance = "Speaker-List Appearance";

/// Told when the map runs on one worker though the machine has more processors.
inline constexpr const char* SNumSubThreadsOne = "!!   Note, NumSubThreads=1   !!!";

// Switches of section "Program".
inline constexpr const char* SIniSectionProgram = "Program";
// These are keys looked up in the INI file, not captions, so they must not be translated or
// respelled: a file written with "TestOpenBallon" would no longer match a corrected spelling, and
// its setting would be passed over. The array has twelve entries and no enumeration beside it, so
// code that picks a switch by number depends on this order; adding at the end keeps the earlier
// positions.
inline constexpr const char* SIniSwitches[] = {"Updating",         "TestBallonDirectivity", "AllowLynUnlimitedSpeakers",
                                               "WedgeShowSphere",  "OutputMechDebug",       "SkipRecombineTris",
                                               "ShowInvertPhase",  "ShowSpeakerSkeleton",   "UpdateDatabase",
                                               "TestOpenBallon",   "ShowNFB",               "AddSphere"};
} // namespace ActionsMainStr
