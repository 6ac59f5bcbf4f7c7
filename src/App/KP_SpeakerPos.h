#pragma once

// Speaker positions as tab-separated text: the positions text (".txt") that
// the program writes and reads back, and the positions file (".ots") of the
// Tesmar PVX editor that it only writes; the position record read from a
// text or taken from a project system, and the file dialogs of the speaker
// exports and imports.
//
// Both texts start with the same header line and carry one line per system
// in the order of the list given to the writer. The writers shift every
// position by the export settings' origin and then turn it about the
// vertical axis through the origin by their rotation, as the import does.

#include "KP_Utils.h"
#include "W_Procs.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TKPGroupSpeakersList;
class TKPSystemBase;

/// One entry of a positions text, or the place of a project system.
class TKPSpeakerPos : public TObject
{
public:
    /// Shifts the position by aOffset, then turns it about the vertical
    /// axis through the origin by aRot degrees; the horizontal angle turns
    /// with it (whole turns removed toward zero).
    void ShiftRot(const T3Vector& aOffset, double aRot);

    int32_t FIndex = 0;      ///< the entry's number in a positions text
    QString FSpeakerType;    ///< product name from a text; prototype ID from a project system
    QString FSpeakerName;    ///< the system's name
    TKPPosRec FPos;          ///< current length unit; angle a vertical, b horizontal (degrees)
    bool FHasElectronics = false;
    double FAttenuation = 0;     ///< dB
    double FDelayTime = 0;       ///< seconds
    double FDelayDistance = 0;   ///< current length unit
    bool FMute = false;
    bool FIsOverlay = false;     ///< another list holds a position here (CheckPos)
};

/// Two positions closer than this (current length unit) overlay.
inline constexpr double SpeakerPosOverlayTolerance = 0.001;

class TKPSpeakerPositions : public TObject
{
public:
    void Clear() { FItems.Clear(); }
    /// A new zeroed position, appended.
    TKPSpeakerPos* Add_Item();
    /// The system's prototype ID, name, position and electronics, appended;
    /// of the two delays the one the system is specified by.
    TKPSpeakerPos* Add_Speaker(const TKPSystemBase& aSystem);
    /// Marks every position of aAnother that lies closer than the overlay
    /// tolerance to a position of this list; true when any was marked.
    bool CheckPos(TKPSpeakerPositions& aAnother) const;
    void ClearOverlayFlag();
    void ShiftRot(const T3Vector& aOffset, double aRot);

    int32_t Count() const { return FItems.Count(); }
    TKPSpeakerPos* Get(int32_t aIndex) const { return FItems.Get(aIndex); }

private:
    TObjListOf<TKPSpeakerPos> FItems;
};

/// Appends one position per entry line of a positions text. Blank lines,
/// lines beginning with ";" and header lines ("INDEX" and a tab, any case)
/// are skipped, as is every line that does not begin with a positive number
/// followed by "-". After the number come the product and the name (in
/// double quotes), x, y, z, the horizontal and the vertical angle; with ten
/// fields or more attenuation (dB), delay time (ms) and delay distance; with
/// eleven or more the mute flag. The zone field is not read.
///
/// An entry line with nothing after its number stops the reading: false.
/// An entry of fewer than seven fields or of eight or nine, and a value that
/// is not a finite number, raise EConvertError naming the line; the target
/// may then hold the entries before it. Otherwise true when the target
/// holds at least one position.
bool ReadSpeakerPositionsText(const QStringList& aLines, TKPSpeakerPositions& aTarget);

/// The lines of the positions text for the systems (TKPSystemBase), in the
/// list's order, appended to aLines: header, one line per system that is
/// not muted (all with InclMuted; a skipped system keeps its number), then
/// the trailer with the length unit. Positions are shifted by Origin and
/// turned by Rot.
void WriteSpeakerPositionsText(const TList& aSystems, const TKPGroupSpeakersList& aZones,
                               const TKPExportSpeakerRec& aParams, QStringList& aLines);
/// The lines of the PVX positions file: as the positions text, without
/// quotes and trailer, the position (after shift and turn) in the editor's
/// frame (x' = y, y' = -x, horizontal angle b - 90) and in metres, the delay
/// distance in metres as well.
void WriteSpeakerPositionsPVX(const TList& aSystems, const TKPGroupSpeakersList& aZones,
                              const TKPExportSpeakerRec& aParams, QStringList& aLines);

/// The text of the lines, each one ended by the line break of the style.
QByteArray SpeakerPositionsTextBytes(const QStringList& aLines, TKPTextLineBreakStyle aStyle);

// ---------------------------------------------------------------- file dialogs
// On OK the chosen file's folder becomes the speaker folder (the venue
// folder for DXF); on Cancel nothing happens. The save dialogs never ask for
// an existing file; they write the lines with CR LF through a temporary file
// that replaces the chosen one only when complete. A failed write raises an
// Exception whose message is the whole text for the user ("Unable to save
// file ", the file's name and the reason); an existing file stays as it was.

/// "Text files (*.txt)", in the speaker folder; true when saved.
bool Execute_TextSaveDialog(const QStringList& aLines);
/// "Tesmar PVX (*.ots)", in the speaker folder; true when saved.
bool Execute_PVXSaveDialog(const QStringList& aLines);
/// "AutoCad Lines (*.dxf)", in the venue folder; true when saved.
bool Execute_DXFSaveDialog(const QStringList& aLines);
/// Asks for a speaker file to import, in the speaker folder: aKind 0 for a
/// binary speaker file (".ovs"), 1 for a positions text. True on OK.
bool Execute_SpeakerOpenDialog(QString& aFileName, int32_t& aKind);
