#pragma once

// The graph settings kept in the program's ini file: how new curves are
// named, how selected curves are drawn and when legends stop being drawn
// (read once at start-up), the folder of graph files, and the settings of the
// picture window.

#include "XG_Utils.h"

#include <QString>

class TIniFile;

/// Reads "CurveNameStub", "CurveDrawType", "CurveSelDrawLimit" and
/// "LegendsDrawLimit" of section "Graphs" into GraphCurveDefaults, each with
/// the current value as default. The caller's ini object; nothing is caught.
void ReadGraphIniSettings(TIniFile& aIni);

/// "Program" / "GraphInitialDir" of the program's ini file; the documents
/// folder when the key is missing or the file cannot be read.
QString ReadGraphInitialDir();
/// Writes "Program" / "GraphInitialDir"; a failure to open the ini file is
/// ignored.
void WriteGraphInitialDir(const QString& aFolder);

/// Reads "Export as Picture" / "CtrlRightSide" and "PicStylename", "Graphs" /
/// "CopyPicSavePicFormat" and "CopyPicFolder", each with the variable's
/// current value as default. A failure leaves the remaining variables as they
/// are; a stored format that is no TSavePicFormatTypes is not taken.
void ReadPictureIniSettings(bool& aRightSide, TSavePicFormatTypes& aSaveFormat, QString& aStyleName,
                            QString& aFolder);
/// Writes the same four keys in the same order; a failure to open the ini
/// file is ignored.
void WritePictureIniSettings(bool aRightSide, TSavePicFormatTypes aSaveFormat, const QString& aStyleName,
                             const QString& aFolder);
