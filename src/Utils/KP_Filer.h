#pragma once

// The main program's own settings in section "Program" of the program's ini
// file: unit system, default air conditions, colour scheme, rangefinder port,
// delay entry, default project, custom colours, main window rectangle, the
// folders last used and the picture export of the 3D view.

#include "KP_Utils.h"
#include "W_Utils.h"

#include <QString>

class TIniFile;

// ---------------------------------------------------------------- on an ini file the caller opened
// Errors of the ini-file object go to the caller.

/// Reads the unit system (from the ini file or the installer's file, see
/// below), the air-absorption defaults, the colour scheme, the serial port,
/// the delay entry, the default-project switch and the custom colours; each
/// missing or unreadable value keeps the variable's current value. Then the
/// stored colour scheme becomes the one in force for this run.
///
/// The unit system comes from the installer's file when the ini file does
/// not exist yet or is older than "InstallerDefaults.ini" and that file
/// names one; otherwise from "UnitType" of the ini file.
void ReadProgramSettings(TIniFile& aIni);
/// Writes the unit system, the colour scheme, the serial port, the delay
/// entry and the custom colours ("LoadDefaultFile" is only ever read).
void WriteProgramSettings(TIniFile& aIni);
/// The main window's normal rectangle and whether it is maximised.
void WriteMainWindowRect(TIniFile& aIni, const TIntRect& aRect, bool aMaximized);

// ---------------------------------------------------------------- on the program's ini file
// Read errors give the defaults; a failed write is told by the ini layer and
// otherwise ignored.

/// Stores the air conditions of new projects.
void WriteAirAbsDefaults(const TKPAirAbsRec& aAirAbsRec);

void Write_VenueDir(const QString& aFolder);
void Write_SpeakerDir(const QString& aFolder);
void Write_VenuePicDir(const QString& aFolder);
/// The stored folder, else "Venues" beside the program, else the documents folder.
QString Read_VenueDir();
/// The stored folder, else "Speakers" beside the program, else the documents folder.
QString Read_SpeakerDir();
/// The stored folder, else the documents folder.
QString Read_VenuePicDir();

void WriteSaveAsPicSettings(const QString& aFolder, const TKPSaveAsPicRec& aRec);
/// aFolder := the stored folder or the documents folder; the record's fields
/// are the defaults of its keys.
void ReadSaveAsPicSettings(QString& aFolder, TKPSaveAsPicRec& aRec);
