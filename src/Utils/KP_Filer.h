#pragma once

// The main program's own settings in section "Program" of the program's ini
// file: unit system, default air conditions, colour scheme, rangefinder port,
// delay entry, default project, custom colours, main window rectangle, the
// folders last used and the picture export of the 3D view.

#include "HW_Utils.h"
#include "KP_Utils.h"

#include <QString>

#include <functional>
#include <memory>

class QImage;
class TIniFile;
class TWStreamer;
struct TContourLevelsRec;
struct TGraphRangeRec;
struct TIntRect;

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
/// The rectangle and state WriteMainWindowRect stored; false when none is
/// stored or it has no area.
bool ReadMainWindowRect(TIniFile& aIni, TIntRect& aRect, bool& aMaximized);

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

// ================================================================ record streaming, picture dialogs
// The block-stream form of the shared records of the main program, the
// picture block of a venue plane with its compressed bitmap, and the picture
// file dialogs. Every record is one block; a reader takes each field only
// from the block versions that hold it and leaves the others as they were.
// A damaged stream raises the block stream's broken-stream error; an
// enumeration value beyond its type keeps the field's previous value.

void WriteAirAbsRec(const TKPAirAbsRec& aRec, TWStreamer& S);
void ReadAirAbsRec(TWStreamer& S, TKPAirAbsRec& aRec);
void WriteContourParamExRec(const TKPContourParamExRec& aRec, TWStreamer& S);
void ReadContourParamExRec(TWStreamer& S, TKPContourParamExRec& aRec);
/// Version 14 (AddingType is not stored). After reading, the level range is
/// always cdssr_50 and the fields of older versions get their present
/// meaning (opacity 1, shadowing inverted, pink noise, step sizes).
void WriteContourParamRec(const TKPContourParamRec& aRec, TWStreamer& S);
void ReadContourParamRec(TWStreamer& S, TKPContourParamRec& aRec);
/// Background colour, N and N pairs of level and colour. A stored N above 0
/// resizes both arrays; N = 0 keeps their contents.
void WriteContourLevelsRec(const TContourLevelsRec& aRec, TWStreamer& S);
void ReadContourLevelsRec(TWStreamer& S, TContourLevelsRec& aRec);
/// Axis type, Bode type, both ranges, the step block, the decimals and
/// whether engineering notation is used; the other fields are not stored.
void WriteContourRangeRec(const TGraphRangeRec& aRec, TWStreamer& S);
void ReadContourRangeRec(TWStreamer& S, TGraphRangeRec& aRec);
/// Version 6. After reading the three values are not negative, and blocks
/// of versions 1 and 2 get their delay kind (time or distance) and distance.
void WriteElectronicsRec(const TKPElectronicsRec& aRec, TWStreamer& S);
void ReadElectronicsRec(TWStreamer& S, TKPElectronicsRec& aRec);
/// CabSize is not stored; a NumStacked below 1 reads as 1.
void WriteHorizSubRec(const TKPHorizSubRec& aRec, TWStreamer& S);
void ReadHorizSubRec(TWStreamer& S, TKPHorizSubRec& aRec);
/// The position and the angles Theta and Phi (Axial and Tag are not stored).
void WritePosRec(const TKPPosRec& aRec, TWStreamer& S);
void ReadPosRec(TWStreamer& S, TKPPosRec& aRec);
/// The line-break style reads as CR LF whatever was stored.
void WriteExportSpeakerRec(const TKPExportSpeakerRec& aRec, TWStreamer& S);
void ReadExportSpeakerRec(TWStreamer& S, TKPExportSpeakerRec& aRec);
/// RotOrder, Amplification and CoverageAngles are not stored; a scale
/// factor of 0 or less reads as 1.
void WriteDataScaleRec(const TKPDataScaleRec& aRec, TWStreamer& S);
void ReadDataScaleRec(TWStreamer& S, TKPDataScaleRec& aRec);
void WriteQuadParamsRec(const TKPVenueQuadParamsRec& aRec, TWStreamer& S);
void ReadQuadParamsRec(TWStreamer& S, TKPVenueQuadParamsRec& aRec);
void WriteWallParamsRec(const TKPVenueWallParamsRec& aRec, TWStreamer& S);
void ReadWallParamsRec(TWStreamer& S, TKPVenueWallParamsRec& aRec);
void WriteSphereParamsRec(const TKPVenueSphereParamsRec& aRec, TWStreamer& S);
void ReadSphereParamsRec(TWStreamer& S, TKPVenueSphereParamsRec& aRec);
void WriteDrawViewRec(const TKPDrawViewRec& aRec, TWStreamer& S);
void ReadDrawViewRec(TWStreamer& S, TKPDrawViewRec& aRec);
/// Sets as the member count and one Boolean per member. A block with
/// another count is skipped and gives the empty set.
void WriteShowSet(const TKPShowSet& aSet, TWStreamer& S);
void ReadShowSet(TWStreamer& S, TKPShowSet& aSet);
void WriteQRTClusterFlags(const TQRTClusterHangSet& aSet, TWStreamer& S);
void ReadQRTClusterFlags(TWStreamer& S, TQRTClusterHangSet& aSet);
/// The older single-speaker coverage block (read only): two integers.
void ReadLegacyCoverageBlock(TWStreamer& S, int32_t& aFirst, int32_t& aSecond);

/// The picture block of a venue plane: the control record, the picture's
/// file name and, when aBitmap is given, the bitmap as a BMP image
/// compressed with zlib (tag "BMP-ZIP15").
void WriteVenuePicture(const TKPVenuePicCtrlRec& aRec, const QImage* aBitmap, const QString& aFileName,
                       TWStreamer& S);
/// Reads a picture block. aBitmap is emptied first and receives the stored
/// bitmap, if the block has one. A zlib stream that does not decompress
/// raises EZDecompressionError (Platform/codecs/ZlibCodec.h), a stored image
/// that is no readable bitmap EInvalidGraphic (Platform/codecs/BmpImage.h);
/// aBitmap then stays empty.
void ReadVenuePicture(TWStreamer& S, TKPVenuePicCtrlRec& aRec, std::unique_ptr<QImage>& aBitmap,
                      QString& aFileName);

/// Loads a picture file (JPEG, PNG or Windows bitmap, told by its content)
/// into aPicture; on failure raises an Exception with the reason and leaves
/// aPicture as it was.
void LoadPictureFile(const QString& aFileName, QImage& aPicture);
/// Saves the picture as a JPEG file (of the quality), a PNG file or a
/// Windows bitmap, through a temporary file that replaces the file only when
/// complete; on failure raises an Exception with the reason and leaves an
/// existing file as it was.
void SavePictureFile(const QString& aFileName, const QImage& aPicture, TKPSaveAsPicFormatTypes aFormat,
                     int aJpegQuality = 100);

// ---------------------------------------------------------------- file dialogs
// The dialogs are shown by the function the windows layer installs
// (UtilsWidgets: InstallKPFileDialogs). Without one every dialog counts as
// cancelled, so programs without windows and the tests run the same paths.

enum TKPFileDialogKinds : uint32_t {
    kfd_OpenPicture,   ///< open a picture, with preview; file and path must exist
    kfd_SavePicture,   ///< save a picture, with preview; asks before overwriting
    kfd_OpenAnyFile,   ///< open any existing file
    kfd_SaveFile,      ///< save a file: asks before overwriting, never needs an existing one
    kfd_OpenFile       ///< open an existing file of the filter
};

struct TKPFileDialogRequest
{
    TKPFileDialogKinds Kind = kfd_OpenAnyFile;
    /// Pairs of description and patterns, all divided by "|"
    /// ("JPG bitmap (*.jpg)|*.jpg|PNG bitmap (*.png)|*.png").
    QString Filter;
    /// The filter entry shown first and, on return, the one chosen (from 1).
    int32_t FilterIndex = 1;
    QString InitialDir;   ///< empty: the dialog's own default
    QString DefaultExt;   ///< without the dot; added to a name typed without one
    QString FileName;     ///< on return: the chosen file
};

/// Shows the dialog; true when the user chose a file (FileName and
/// FilterIndex set), false when cancelled.
using TKPFileDialogHook = std::function<bool(TKPFileDialogRequest&)>;
void SetKPFileDialogHook(TKPFileDialogHook aHook);
bool HasKPFileDialogHook();
/// Shows the dialog of the request through the installed hook; false
/// (cancelled) without one.
bool RunKPFileDialog(TKPFileDialogRequest& aRequest);

/// Asks for a picture to open, starting in aInitialDir (the documents folder
/// when empty), and loads it into aPicture. False when cancelled, and also
/// when cancelled. A file that cannot be loaded raises an Exception whose
/// message is the whole text for the user (UnableToOpenText); aPicture and
/// aFileName then stay as they were.
bool OpenVenuePicture(const QString& aInitialDir, QImage& aPicture, QString& aFileName);
/// Asks where to save a picture in the format aFormat (its filter entry and
/// extension preselected), starting in aFolder (the documents folder when
/// empty). On OK the name gets the extension of the chosen entry, aFormat
/// becomes that entry's format and aFolder the file's folder.
bool ExecuteSavePictureDialog(QString& aFolder, TKPSaveAsPicFormatTypes& aFormat, QString& aFileName);
/// Asks for any file to open.
bool ExecuteOpenAnyFileDialog(QString& aFileName);
