#pragma once

// Balloons: the measured far-field level of a loudspeaker over the whole
// sphere at one frequency. A file (EASE ".xhn" on the 5-degree grid, CATT
// ".sdn" on the 10-degree grid) holds balloons at a series of frequencies;
// the level in a direction at a frequency is interpolated over the sphere
// and, in dB, between the two balloons around the frequency. Each file also
// gives the half-angle per azimuth at which the 2 kHz to 8 kHz level falls
// 6 dB below the axis.
//
// Loading runs on the GUI thread; afterwards the data are only read, and the
// level lookups are called from the map worker threads at the same time
// (const, no lock, no allocation).

#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

class TKPBallonData;

/// 10^(x / 20) without raising: levels above 600 dB (no loudspeaker's)
/// are taken as 600 dB, so that a lookup of the worker threads never overflows.
inline double BallonLevelToAmpl(double x)
{
    constexpr double f = WConst::Ln10 / 20;
    return std::exp(std::min(x, 600.0) * f);
}

/// Rows (azimuth) and columns (polar angle) of the grid of a step: 5 gives
/// 72 x 37, 10 gives 36 x 19; any other step leaves both unchanged.
void Get_BallonGridSize(int32_t aAngleStep, int32_t& aNumPhiRows, int32_t& aNumThetaCols);
/// 2 for an EASE balloon file, 1 for CATT, 0 when not recognised (from the
/// first 31 lines).
int32_t Get_BallonFileType(const QStringList& aLines);
/// False for a line that is empty when trimmed or begins with "#", "," or ";".
bool IsBallonDataLine(const QString& aLine);
/// A CATT line with "=", tabs and angle brackets turned into blanks, cut
/// before its first ";" and trimmed.
QString Clean_CattLine(const QString& aLine);

/// One balloon: a level in dB per grid point at one frequency.
class TKPBallonDataItem : public TObject
{
public:
    TKPBallonDataItem(TKPBallonData* aBallonData, int32_t aAngleStep);

    /// Stores the numbers of one row, each with its sign reversed (a file
    /// value of 6 is a level of -6 dB). Raises the column message for a field
    /// count other than the columns of the grid, EConvertError for a text
    /// that is no finite number, and the row message for a row outside the grid.
    void LineToMatrix(int32_t aRow, std::span<const QStringView> aLine);

    /// The level in dB in a direction: aSphericalCoord holds the polar angle
    /// theta (y, 0 to 180 off the axis) and the azimuth phi (z, about the
    /// axis), in degrees. The poles ignore the azimuth. The azimuth is turned
    /// by 180 degrees for aRotHoriz and for a balloon measured for the other
    /// side than aUserRadDirType, then by the data scaling's azimuth, reduced
    /// into 0 .. 360 and interpolated over the whole circle (the last row
    /// toward the first). A polar angle outside 0 .. 180 is read as the same
    /// direction seen through the pole.
    double Get_Directivity(const T3Vector& aSphericalCoord, bool aRotHoriz, TKPUserRadDirTypes aUserRadDirType) const;

    double Get_Value(int32_t aRow, int32_t aCol) const { return FMatrix[size_t(aRow) * size_t(FNumThetaCols) + size_t(aCol)]; }

    int32_t FIndex = 0;         ///< position in the file's list
    double FFrequency = 0;      ///< Hz
    double FSensitivity = 0;    ///< dB (EASE only)
    /// Levels in dB, row by row (row = azimuth, column = polar angle).
    std::vector<double> FMatrix;
    int32_t FNumPhiRows = 0;
    int32_t FNumThetaCols = 0;
    TKPBallonData* FBallonData = nullptr;   ///< not owned
    double FBallonScaling_zRot = 0;         ///< degrees
    TKPRadSideTypes FRadSideType = brs_Symmetric;
};

/// One balloon file.
class TKPBallonData : public TObject
{
public:
    /// aFilename: the name to keep (without folder).
    explicit TKPBallonData(const QString& aFilename);
    ~TKPBallonData() override;

    void ReadFile_Ease_xhn(const QStringList& aLines);
    void ReadFile_Catt_sdn(const QStringList& aLines);
    void Calc_FrequRange();
    void Calc_Beamwidth();
    void Assign_Scaling(const TKPDataScaleRec& aBallonScaling);
    bool Has_RadSide() const;

    int32_t Get_NumBallons() const { return FBallonDataItems.Count(); }
    TKPBallonDataItem* Get_Ballon(int32_t aIndex) const { return FBallonDataItems.Get<TKPBallonDataItem>(aIndex); }
    const std::vector<double>& Get_BeamwidthAngles() const { return FBeamwidthAngles; }

    /// The balloon (aB2 null) or the pair of balloons for a frequency; false
    /// without balloons. For balloons that are not in ascending order of
    /// frequency and bracket no pair, the balloon nearest in frequency.
    bool FrequToBallons(double aFrequ, const TKPBallonDataItem*& aB1, const TKPBallonDataItem*& aB2) const;
    /// The linear amplitude (1 = the file's 0 dB) in a direction at a
    /// frequency, levels interpolated in dB between two balloons; 0 without balloons.
    double Get_Directivity(double aFrequ, const T3Vector& aSphericalCoord, bool aRotHoriz,
                           TKPUserRadDirTypes aUserRadDirType) const;

    TObjListOf<TKPBallonDataItem> FBallonDataItems; ///< in file order
    TMinMaxRec FFrequRange;                 ///< Hz
    QString FSpeakerName;                   ///< EASE only
    QString FDataFilename;                  ///< without folder
    int32_t FAngleStep = 0;                 ///< degrees
    std::vector<double> FBeamwidthAngles;   ///< degrees, one per azimuth row; empty when not computed

private:
    /// A new balloon at the frequency, appended; raises the count message
    /// when the file holds more balloons than any measurement has.
    TKPBallonDataItem* Open_Ballon(double aFrequency, double aSensitivity);
};

/// Every balloon file loaded for the database.
class TKPBallonDataList : public TObject
{
public:
    TKPBallonDataList() = default;
    ~TKPBallonDataList() override = default;
    void Clear() { FBallons.Clear(); }

    /// Creates the file object (kept in the list whatever follows), reads
    /// and recognises the file, reads its balloons, derives the frequency
    /// range and the beamwidth and applies aScaling (null: none). Any error
    /// is raised again as "%s in %s" with its message and the full path.
    TKPBallonData* Add_Ballon(const QString& aFilename, const TKPDataScaleRec* aScaling);

    int32_t Count() const { return FBallons.Count(); }
    TKPBallonData* Get(int32_t aIndex) const { return FBallons.Get<TKPBallonData>(aIndex); }

    TObjListOf<TKPBallonData> FBallons;
};

/// The most balloons one file may hold.
inline constexpr int32_t MaxBallonsPerFile = 1000;

/// The options-menu command's work of trying a balloon file: loads it into
/// a list that is freed at once; raises the reader's error for the command
/// to show. The window layer asks for the file (any file).
void TestOpenBalloonFile(const QString& aFilename);
