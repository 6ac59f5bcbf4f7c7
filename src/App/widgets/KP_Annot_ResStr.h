/*
 * Fixed English texts for the captions, labels, memo menu and failure messages of two dialogs. An
 * ampersand stands before the letter used as the keyboard shortcut, which is why Cut is marked on
 * its t while Copy takes the C.
 */
#pragma once

// The texts of the documentation and author dialogs, verbatim (read through ResStr).

namespace AnnotStr {
inline constexpr const char* SDocCaption = "Doc";
inline constexpr const char* SProject = "&Project";
inline constexpr const char* SDate = "&Date";
inline constexpr const char* SCompanyLabel = "Company:";
inline constexpr const char* SAuthorLabel = "Author:";
inline constexpr const char* SMenuUndo = "&Undo";
inline constexpr const char* SMenuCopy = "&Copy";
inline constexpr const char* SMenuCut = "Cu&t";
inline constexpr const char* SMenuPaste = "&Paste";
inline constexpr const char* SMenuDelete = "&Delete";
inline constexpr const char* SMenuSelectAll = "Select al&l";
inline constexpr const char* SMenuOpen = "&Open...";
inline constexpr const char* SMenuSave = "&Save...";
// Description and pattern alternate between the bars, so this line holds two filters.
inline constexpr const char* STextFilter = "Text files (*.txt)|*.txt|Any files (*.*)|*.*";
// The two %s are filled in order, so a changed text must keep both.
inline constexpr const char* SUnableToOpen = "Unable to open file %s\r\n(%s)";
inline constexpr const char* SUnableToSave = "Unable to save file %s\r\n(%s)";
inline constexpr const char* SAuthorCaption = "Author";
inline constexpr const char* SCompany = "&Company";
inline constexpr const char* SAuthor = "&Author";
inline constexpr const char* SAuthorNote = "Company and Author will be assigned to any project on saving";
} // namespace AnnotStr
