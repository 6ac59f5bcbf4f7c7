#pragma once

// The companion's program settings in its ini file, the stream blocks of its
// design records, and its project section.

#include "Roomcast_Utils.h"

#include <QString>

class TIniFile;
class TWStreamer;

namespace Roomcast {

/// The unit system a new project starts with (kpu_Meter until read).
extern TKPUnitTypes RoomcastUnitSetting;
/// Load the default project at start (True until read).
extern bool RoomcastLoadDefaultFile;

/// Writes "UnitType" from the unit setting.
void Write_ProgramSettings(TIniFile& aIni);
/// The unit setting: from "InstallerDefaults.ini" beside the program when
/// the ini file does not exist yet or is older than it (and it names a
/// unit), else from "UnitType"; then "LoadDefaultFile".
void Read_ProgramSettings(TIniFile& aIni);
/// The folder of exported text files: "SpeakerDir", by default "Speakers"
/// beside the program when it exists, else the documents folder.
QString Get_RoomcastSpeakerDir();
/// Stores "SpeakerDir"; a settings file that cannot be written is told
/// (WritePrgIniSettings), never raised.
void Write_RoomcastSpeakerDir(const QString& aFolder);

void WriteVenueDimRec(TWStreamer& S, const TRoomcastVenueDimRec& R);
void ReadVenueDimRec(TWStreamer& S, TRoomcastVenueDimRec& R);
void WriteSpeakerRec(TWStreamer& S, const TRoomcastSpeakerRec& R);
void ReadSpeakerRec(TWStreamer& S, TRoomcastSpeakerRec& R);
void WriteFOHRec(TWStreamer& S, const TRoomcastFOHRec& R);
void ReadFOHRec(TWStreamer& S, TRoomcastFOHRec& R);
void WriteSRRec(TWStreamer& S, const TRoomcastSRRec& R);
void ReadSRRec(TWStreamer& S, TRoomcastSRRec& R);
/// The row and column counts are not stored.
void WriteTopRec(TWStreamer& S, const TRoomcastTopRec& R);
void ReadTopRec(TWStreamer& S, TRoomcastTopRec& R);
void WriteRoomcastExportRec(TWStreamer& S, const TRoomcastExportSpeakerRec& R);
/// The break style reads as tlbs_CRLF whatever the file holds.
void ReadRoomcastExportRec(TWStreamer& S, TRoomcastExportSpeakerRec& R);
void WriteRoomcastShowSet(TWStreamer& S, TRoomcastShowSet aSet);
void ReadRoomcastShowSet(TWStreamer& S, TRoomcastShowSet& aSet);

/// What the room view keeps in the project.
struct TRoomcastViewState
{
    T3Vector EulerAngles{-240, 180, 65};
    TRoomcastShowSet ShowSet;
};
void WriteRoomcastViewState(TWStreamer& S, const TRoomcastViewState& aView);
void ReadRoomcastViewState(TWStreamer& S, TRoomcastViewState& aView);

/// Everything a project file holds.
struct TRoomcastProjectRec
{
    TRoomcastViewState View;
    TRoomcastDesign Design;
    TKPUnitTypes Unit = kpu_Meter;
    TRoomcastExportSpeakerRec Export;
    QString Notes;
    int32_t SectionVersion = 4; ///< the version of the section read
};
/// The project section, block version 4: view, room, coverages, FOH, L1,
/// top, unit, L2, export settings and the notes (trimmed).
void WriteRoomcastProject(TWStreamer& S, const TRoomcastProjectRec& P);
/// Reads a section of version 1 to 4; a version-1 section holds no unit and
/// sets the unit to metres. Fields a version does not hold keep their values.
void ReadRoomcastProject(TWStreamer& S, TRoomcastProjectRec& P);

/// Whether a file that carries the former project string, which the main
/// program's projects carry as well, holds a project of the main program:
/// its project section is not one of the companion's (version 1 to 4,
/// opening with the block of the room view). A file with the companion's
/// own string, of neither string, or damaged before its section is not told
/// as foreign here: reading it says what it is.
bool IsMainProgramProjectFile(const QString& aFileName);

} // namespace Roomcast
