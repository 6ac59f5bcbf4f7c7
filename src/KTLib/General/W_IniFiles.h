#pragma once

// Where a program keeps its ini file, the ini-file objects through which
// every settings reader and writer works, the switch for automatic update
// checks, and small ini helpers.

#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TIniFile;

/// A new ini-file object for the file (owned by the caller).
std::unique_ptr<TIniFile> CreateIniFile(const QString& fileName);
/// PrgIniName, or the program file's name without folder and extension
/// followed by ".ini".
QString GetIniFileName();
/// The ini file in the settings folder (GetAppDataFolder).
QString GetIniPathAppData();
/// The ini file beside the program.
QString GetIniPathExe();
/// The program's ini file: beside the program when it runs portably (a file
/// "portable" lies beside it), else in the settings folder.
std::unique_ptr<TIniFile> CreatePrgIniFile();
/// Opens the program's ini file, lets aWrite fill it and writes it. A failed
/// write is not raised: a setting too long for the file, or a file that
/// cannot be written, is told once through the ini layer's failure handler
/// (an error box in the windows); the other settings are written, or they
/// stay as they were on disk.
void WritePrgIniSettings(const std::function<void(TIniFile&)>& aWrite);
/// Appends the value of every key of the section, in the order of the file.
void IniReadSectionValues(TIniFile& ini, const QString& section, QStringList& list);
/// Writes the member ordinals in ascending order separated by "," ("0,2").
void IniWriteFontStyleSet(TIniFile& ini, const QString& section, const QString& key, TFontStyleSet set);
/// Reads a set written by IniWriteFontStyleSet: an empty or missing value
/// leaves the set; else it holds the listed ordinals 0..3 (of the first four
/// items; others ignored). An item that is not an integer raises EConvertError.
void IniReadFontStyleSet(TIniFile& ini, const QString& section, const QString& key, TFontStyleSet& set);
/// Writes AutoUpdatingFlag to "Desktop", "AutoUpdating" of the program's ini file.
void WriteIniAutoUpdating();
/// Reads AutoUpdatingFlag (its value being the default) from the ini file,
/// or with nullptr from the program's ini file, ignoring every error there.
void ReadIniAutoUpdating(TIniFile* ini);
