#pragma once

// The generic reader of self-describing measured-data text files: keyed
// control lines say where the numeric block starts and ends and how its
// numbers are to be read; the block holds one row per abscissa value.
//
//     STARTSTRING_DATA=[DATA]
//     ENDSTRING_DATA=[END]
//     DATA_FORMAT=LEVELDB
//     DATA_DOMAIN=FREQUENCY
//     [DATA]
//     100, 90.1, 89.7
//     [END]
//
// Blank lines and lines beginning with ";" are ignored; letter case does not
// matter. The reader interprets no physics: it fills a settings record, the
// abscissa vector and the value matrix.

#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>

enum TDatFormatTypes : uint32_t {
    ddft_Unknown, ddft_Peak, ddft_Rms, ddft_LeveldB, ddft_Peak_Complex, ddft_Rms_Complex,
    ddft_Peak_Phase, ddft_Rms_Phase, ddft_LeveldB_Phase
};
enum TDatDomainTypes : uint32_t { ddom_Other, ddom_Time, ddom_Freq };
enum TDatdBLevelTypes : uint32_t {
    ddbl_Peak, ddbl_Rms, ddbl_Power, ddbl_Sound_Pressure, ddbl_Sound_Power, ddbl_Impedance10,
    ddbl_Impedance20, ddbl_Intensity_1m
};
enum TDatCoordTypes : uint32_t { dgcs_Cartesian, dgcs_Spherical, dgcs_Cylindrical };

using TDoubleVector = TZahlVector;
using TDoubleMatrix = TZahlMatrix; ///< rows x columns

/// The settings of one import file.
struct TImportCtrlSetRec
{
    QString StartStringData; ///< the line that starts the data block (upper case)
    QString EndStringData;   ///< the line that ends it (upper case)
    TDatFormatTypes Data_Format = ddft_Unknown;
    TDatDomainTypes Data_Domain = ddom_Other;
    TDatdBLevelTypes Data_LevelType = ddbl_Peak;
    QString Data_Legend;     ///< the DATA_LEGEND line, trimmed, letter case as written
    TDoubleVector Param_x1, Param_x2, Param_x3; ///< one value per curve, or a single value
    TDatCoordTypes Param_CoordType = dgcs_Cartesian;
};

void ImportCtrl_Init(TImportCtrlSetRec& Rec);
void ImportCtrl_Clear(TImportCtrlSetRec& Rec);

/// Formats with two columns per curve (real and imaginary part, or amplitude and phase).
bool IsDatFormatVector(TDatFormatTypes aFormat);
bool IsDatLevelSPL(TDatdBLevelTypes aLevelType);

/// Reads the lines of an import file: Rec gets the settings, X one abscissa
/// per data row, Values one row of value columns per data row. Raises
/// Exception with the import messages of Speakers_ResStr.h, and
/// EConvertError (naming the line) for an item that is no number.
void ImportCtrl_Read(const QStringList& Lines, TImportCtrlSetRec& Rec, TDoubleVector& X, TDoubleMatrix& Values);
