/*
 * Reads loudspeaker balloons, grids of levels over phi and theta with one grid per frequency, from
 * two text formats and answers the amplitude for a frequency and direction. Add_Ballon detects the
 * format, lets one of the two readers open and fill the balloons, and then derives the frequency
 * range and the beamwidth from them. A lookup clamps the frequency to that range, so the range
 * must be computed before the first query. It then picks one or two balloons, interpolates their
 * levels and converts to an amplitude only at the end.
 */
#include "KP_BallonData.h"

#include "KP_DataFile_Utils.h"
#include "Speakers_ResStr.h"
#include "Platform/StringListText.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_Math0.h"
#include "W_ProcsForms.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace {

using SpkDataFile::FileNameOnly;
using SpkDataFile::ReadDataNumber;
using SpkDataFile::SameKeyword;

/// The fields of a line as CommaTextToList splits it, into aFields: parts of
/// the line itself where it holds no quote (the data rows, read without a
/// string of their own for each number), else of aQuoted, which holds them.
void LineFields(QStringView aLine, QList<QStringView>& aFields, QStringList& aQuoted)
{
    // The fields are views, not copies: they stay valid only as long as the text behind aLine and
    // the strings in aQuoted are left unchanged.
    aFields.clear();
    if (aLine.contains(u'"')) {
        aQuoted = CommaTextToList(aLine.toString());
        for (const QString& f : std::as_const(aQuoted)) aFields.append(f);
        return;
    }
    ForEachPlainCommaItem(aLine, [&](int32_t, QStringView aField) { aFields.append(aField); });
}

/// The angle reduced into 0 <= a < 360.
double ReduceTo360(double a)
{
    // fmod keeps the sign of its argument, so -450 gives -90 here and becomes 270 in the next
    // step.
    double r = std::fmod(a, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0; // -tiny + 360 rounds to 360
    return r;
}

} // namespace

// ---------------------------------------------------------------- helpers

void Get_BallonGridSize(int32_t aAngleStep, int32_t& aNumPhiRows, int32_t& aNumThetaCols)
{
    // Phi runs round the full circle without repeating 360 (72 rows of 5 degrees end at 355),
    // while theta includes both poles (37 columns from 0 to 180). Another step leaves the outputs
    // as they were, so the caller must preset them.
    if (aAngleStep == 5) {
        aNumPhiRows = 72;
        aNumThetaCols = 37;
    } else if (aAngleStep == 10) {
        aNumPhiRows = 36;
        aNumThetaCols = 19;
    }
}

int32_t Get_BallonFileType(const QStringList& aLines)
{
    QString text;
    // Only the first 31 lines are searched. They are joined with single blanks, so extra white
    // space and line ends between the marker words do not matter.
    const qsizetype n = std::min<qsizetype>(aLines.size(), 31);
    for (qsizetype i = 0; i < n; ++i) text += QLatin1Char(' ') + aLines[i];
    text = CollapseWhiteSpace(CrLfToBlank(text), QLatin1Char(' '));
    if (text.isEmpty()) return 0;
    // This test comes before the CATT one, so a file that carries both sets of markers is read as
    // type 2.
    if (text.contains(QLatin1String("EASE")) && text.contains(QLatin1String("\"FileType\",\"Speaker Types\"")))
        return 2;
    if (text.contains(QLatin1String("CATT"))) return 1;
    return 0;
}

bool IsBallonDataLine(const QString& aLine)
{
    const QStringView s = QStringView(aLine).trimmed();
    if (s.isEmpty()) return false;
    const QChar c = s[0];
    return c != u'#' && c != u',' && c != u';';
}

QString Clean_CattLine(const QString& aLine)
{
    QString s = aLine;
    // Separators become blanks and the text from the first semicolon on is dropped: "<1000> ;
    // note" is reduced to "1000".
    for (QChar& c : s)
        if (c == u'=' || c == u'\t' || c == u'<' || c == u'>') c = u' ';
    const qsizetype k = s.indexOf(u';');
    if (k >= 0) s.truncate(k);
    return s.trimmed();
}

// ---------------------------------------------------------------- one balloon

TKPBallonDataItem::TKPBallonDataItem(TKPBallonData* aBallonData, int32_t aAngleStep) : FBallonData(aBallonData)
{
    Get_BallonGridSize(aAngleStep, FNumPhiRows, FNumThetaCols);
    // The grid is stored row by row, so the value for row i and column j sits at i * FNumThetaCols
    // + j.
    FMatrix.assign(size_t(FNumPhiRows) * size_t(FNumThetaCols), 0.0);
}

// Fills one phi row, with the sign reversed: a 6 in the file is stored as the level -6. A wrong
// number of values or a row outside the grid raises an exception naming the file.
void TKPBallonDataItem::LineToMatrix(int32_t aRow, std::span<const QStringView> aLine)
{
    const QString name = FBallonData ? FBallonData->FDataFilename : QString();
    if (qsizetype(aLine.size()) != FNumThetaCols)
        throw Exception(Format(ResStr(SpkStr::SBallonColumns), {name, FNumThetaCols, int(aLine.size())}));
    if (aRow < 0 || aRow >= FNumPhiRows) throw Exception(Format(ResStr(SpkStr::SBallonRows), {name, FNumPhiRows}));
    const size_t base = size_t(aRow) * size_t(FNumThetaCols);
    for (int32_t c = 0; c < FNumThetaCols; ++c) FMatrix[base + size_t(c)] = -ReadDataNumber(aLine[size_t(c)]);
}

// Interpolates the level between the four grid points around the direction. A missing grid or an
// angle that is not finite gives 0.
double TKPBallonDataItem::Get_Directivity(const T3Vector& aSphericalCoord, bool aRotHoriz,
                                          TKPUserRadDirTypes aUserRadDirType) const
{
    const int32_t rows = FNumPhiRows, cols = FNumThetaCols;
    const double step = FBallonData ? FBallonData->FAngleStep : 0;
    double theta = aSphericalCoord.theta;
    double phi = aSphericalCoord.phi;
    if (rows <= 0 || cols <= 0 || step <= 0 || !std::isfinite(theta) || !std::isfinite(phi)) return 0;

    // a polar angle beyond a pole is the direction on the other side of it
    theta = std::fmod(std::fabs(theta), 360.0);
    // For example, theta 200 becomes 160 with phi turned by 180.
    if (theta > 180) {
        theta = 360 - theta;
        phi += 180;
    } else if (aSphericalCoord.theta < 0) {
        phi += 180;
    }
    // At a pole every phi means the same direction, so row 0 is read and phi plays no part.
    if (std::fabs(theta) < 1e-9) return Get_Value(0, 0);
    if (std::fabs(theta - 180) < 1e-9) return Get_Value(0, cols - 1);

    if (aRotHoriz) phi += 180;
    // Data measured for one side is turned by half a circle when the user asks for the other side.
    // Together with aRotHoriz the two half turns cancel out.
    if ((FRadSideType == brs_Left && aUserRadDirType == kpprd_Right) ||
        (FRadSideType == brs_Right && aUserRadDirType == kpprd_Left))
        phi += 180;
    // The reduction has to follow all the turns above, because the row index below relies on phi
    // lying from 0 to under 360.
    phi = ReduceTo360(phi + FBallonScaling_zRot);

    // With a step of 5, phi 357.5 gives row 71, i2 wraps to row 0 and a is 0.5, halfway between
    // 355 and 0 degrees.
    const int32_t i = std::min<int32_t>(int32_t(std::floor(phi / step)), rows - 1);
    const int32_t j = std::min<int32_t>(int32_t(std::floor(theta / step)), cols - 1);
    const int32_t i2 = i + 1 < rows ? i + 1 : 0; // the last row interpolates toward the first
    const double a = (phi - i * step) / step;
    // The last column has no right-hand neighbour, so only phi is interpolated; this keeps j + 1
    // below inside the row.
    if (j >= cols - 1) return (1 - a) * Get_Value(i, j) + a * Get_Value(i2, j);
    const double t = (theta - j * step) / step;
    // The four weights add up to 1: a = 0.5 and t = 0.2 give 0.4, 0.4, 0.1 and 0.1.
    return (1 - a) * (1 - t) * Get_Value(i, j) + a * (1 - t) * Get_Value(i2, j) + a * t * Get_Value(i2, j + 1) +
           (1 - a) * t * Get_Value(i, j + 1);
}

// ---------------------------------------------------------------- one file

TKPBallonData::TKPBallonData(const QString& aFilename) : FDataFilename(aFilename) {}

TKPBallonData::~TKPBallonData() { FBallonDataItems.Clear(); }

// Adds an empty balloon to the list, which owns it; the returned pointer is for filling it.
// FAngleStep must be set beforehand, since it fixes the size of the grid.
TKPBallonDataItem* TKPBallonData::Open_Ballon(double aFrequency, double aSensitivity)
{
    if (FBallonDataItems.Count() >= MaxBallonsPerFile)
        throw Exception(Format(ResStr(SpkStr::SBallonCount), {FDataFilename, MaxBallonsPerFile}));
    auto item = std::make_unique<TKPBallonDataItem>(this, FAngleStep);
    TKPBallonDataItem* b = item.get();
    b->FFrequency = aFrequency;
    b->FSensitivity = aSensitivity;
    b->FIndex = FBallonDataItems.Add(std::move(item));
    return b;
}

void TKPBallonData::ReadFile_Ease_xhn(const QStringList& aLines)
{
    // Must precede the first Open_Ballon, which sizes the grid from it.
    FAngleStep = 5;
    FSpeakerName.clear();
    bool hasFileType = false, hasFormat = false, inBlock = false;
    double frequency = 0, sensitivity = 0;
    TKPBallonDataItem* ballon = nullptr;
    int32_t row = 0;
    QList<QStringView> f;
    QStringList quoted;
    QString changed;
    for (const QString& raw : aLines) {
        if (!IsBallonDataLine(raw)) continue;
        // a question mark stands for a double quote
        QStringView line = raw;
        // The line becomes a view into changed, which is declared outside the loop so that the
        // fields stay valid while this line is handled.
        if (raw.contains(u'?')) {
            changed = raw;
            changed.replace(u'?', u'"');
            line = changed;
        }
        LineFields(line, f, quoted);
        const qsizetype n = f.size();
        // Nothing is read until both header lines have been seen, in either order. A file without
        // them ends with no balloons and no exception.
        if (!(hasFileType && hasFormat)) {
            if (n == 2 && SameKeyword(f[0], "FileType") && SameKeyword(f[1], "Speaker Types")) hasFileType = true;
            else if (n == 2 && SameKeyword(f[0], "Format") && ReadDataNumber(f[1]) >= 3) hasFormat = true;
            continue;
        }
        // Frequency and sensitivity may stand before a block or inside it: the value is kept for
        // the next balloon and also written to the one that is open.
        if (n == 3 && SameKeyword(f[0], "Frequency") && SameKeyword(f[2], "Hz")) {
            frequency = ReadDataNumber(f[1]);
            if (inBlock) ballon->FFrequency = frequency;
        } else if (n == 3 && SameKeyword(f[0], "Sensitivity") && SameKeyword(f[2], "dB")) {
            sensitivity = ReadDataNumber(f[1]);
            if (inBlock) ballon->FSensitivity = sensitivity;
        } else if (n == 2 && SameKeyword(f[0], "SpeakerName")) {
            FSpeakerName = f[1].toString();
        } else if (!inBlock) {
            // A block opens only on DataGood 1. After any other value its rows find no open block
            // and are skipped.
            if (n == 2 && SameKeyword(f[0], "DataGood") && StrToInt(f[1].toString()) == 1) {
                ballon = Open_Ballon(frequency, sensitivity);
                row = 0;
                inBlock = true;
            }
        } else if (n == 1 && (SameKeyword(f[0], "PhaseData") || SameKeyword(f[0], "End"))) {
            // Closing the block here keeps the phase rows that follow from being stored as levels.
            inBlock = false;
            ballon = nullptr;
        } else {
            // (a row of control characters only has no field, not even the angle)
            const std::span<const QStringView> values =
                n > 0 ? std::span<const QStringView>(f).subspan(1) : std::span<const QStringView>();
            // The leading angle has been cut off, so a row of the 5 degree grid needs 38 fields
            // for its 37 values. Rows beyond the grid are ignored, not reported.
            if (row >= 0 && row < ballon->FNumPhiRows) ballon->LineToMatrix(row, values);
            ++row;
        }
    }
}

// A line with a single field opens a balloon at that frequency, and the lines of 19 fields after
// it are its rows, from theta 0 to 180 in steps of 10. Lines with another number of fields, or
// rows before the first frequency, are passed over.
void TKPBallonData::ReadFile_Catt_sdn(const QStringList& aLines)
{
    FAngleStep = 10;
    TKPBallonDataItem* ballon = nullptr;
    int32_t row = 0;
    QList<QStringView> f;
    QStringList quoted;
    for (const QString& raw : aLines) {
        if (!IsBallonDataLine(raw) || !IsNumberText(raw)) continue;
        const QString line = Clean_CattLine(raw);
        LineFields(line, f, quoted);
        if (f.size() == 1) {
            double frequency = 0;
            if (!TryReadUnitValue(f[0].toString(), ut_Eng, false, frequency) || !std::isfinite(frequency))
                throw Exception(Format(ResStr(SpkStr::SBallonFrequency), {FDataFilename, f[0].toString()}));
            ballon = Open_Ballon(frequency, 0);
            row = 0;
        } else if (f.size() == 19 && ballon) {
            // These rows carry no leading angle. A 37th row makes LineToMatrix throw, unlike in
            // the other reader, which drops surplus rows.
            ballon->LineToMatrix(row, f);
            ++row;
        }
    }
}

void TKPBallonData::Calc_FrequRange()
{
    const int32_t n = Get_NumBallons();
    if (n == 0) return;
    const double f0 = Get_Ballon(0)->FFrequency;
    // A lone balloon has no neighbour to measure a step from, so it gets the range of its octave
    // band.
    if (n == 1) {
        FFrequRange = OctaveBandRange(1, f0);
        return;
    }
    const double f1 = Get_Ballon(1)->FFrequency;
    const double fl = Get_Ballon(n - 1)->FFrequency, fl1 = Get_Ballon(n - 2)->FFrequency;
    // half a step beyond the first and the last balloon on a logarithmic scale
    auto edge = [](double f, double ratio, double sign) {
        const double octaves = std::log2(ratio);
        // Equal or zero frequencies give no usable step; the balloon's own frequency is then the
        // edge.
        if (!(f > 0) || !std::isfinite(octaves) || octaves == 0) return f;
        return f * std::pow(2.0, sign * 0.5 / std::fabs(octaves));
    };
    FFrequRange = MakeRange(edge(f0, f1 / f0, -1), edge(fl, fl / fl1, +1));
}

// Averages the balloons from 2000 to 8000 Hz and notes for each phi row the first theta at which
// the average lies below -6 dB.
void TKPBallonData::Calc_Beamwidth()
{
    FBeamwidthAngles.clear();
    const int32_t n = Get_NumBallons();
    int32_t lower = -1, upper = -1;
    for (int32_t i = 0; i < n && lower < 0; ++i)
        if (Get_Ballon(i)->FFrequency >= 2000) lower = i;
    for (int32_t i = n - 1; i >= 0 && upper < 0; --i)
        if (Get_Ballon(i)->FFrequency <= 8000) upper = i;
    if (lower < 0 && upper < 0) return;
    // If every balloon lies below 2000 Hz the last one stands in for the band, and if every one
    // lies above 8000 Hz the first one does.
    if (lower < 0) lower = upper;
    if (upper < 0) upper = lower;
    // With balloons only at 1000 and 10000 Hz the two searches cross: lower is the 10000 Hz one
    // and upper the 1000 Hz one. The band then shrinks to the lower index alone.
    if (Get_Ballon(lower)->FFrequency > Get_Ballon(upper)->FFrequency) upper = lower;

    int32_t rows = 0, cols = 0;
    Get_BallonGridSize(FAngleStep, rows, cols);
    std::vector<double> sum(size_t(rows) * size_t(cols), 0.0);
    const int32_t first = std::min(lower, upper), last = std::max(lower, upper);
    int32_t count = 0;
    for (int32_t b = 0; b < n; ++b) {
        const TKPBallonDataItem* item = Get_Ballon(b);
        if (item->FIndex < first || item->FIndex > last || item->FMatrix.size() != sum.size()) continue;
        // The mean is taken over amplitudes, not decibels: 0 dB and -20 dB average to 0.55, about
        // -5.2 dB, rather than -10 dB.
        for (size_t k = 0; k < sum.size(); ++k) sum[k] += FromdB20(item->FMatrix[k]);
        ++count;
    }
    if (count == 0) return;
    for (double& v : sum) v = dB20(v / count);

    FBeamwidthAngles.assign(size_t(rows), 0.0);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
            const double theta = double(c) * FAngleStep;
            // The result is capped at 90 degrees. Below that it is a grid angle without
            // interpolation: -5.8 dB at 40 and -6.3 dB at 45 give 45, and a row already below -6
            // dB at theta 0 gives 0.
            if (theta > 90) {
                FBeamwidthAngles[size_t(r)] = 90;
                break;
            }
            if (sum[size_t(r) * size_t(cols) + size_t(c)] < -6) {
                FBeamwidthAngles[size_t(r)] = theta;
                break;
            }
        }
    }
}

// Writes only to the balloons already in the list, so it has to run after the file has been read.
void TKPBallonData::Assign_Scaling(const TKPDataScaleRec& aBallonScaling)
{
    for (TObject* o : FBallonDataItems) {
        auto* b = static_cast<TKPBallonDataItem*>(o);
        b->FBallonScaling_zRot = aBallonScaling.Rot.z;
        b->FRadSideType = aBallonScaling.RadSideType;
    }
}

bool TKPBallonData::Has_RadSide() const
{
    // The first balloon speaks for the file, since Assign_Scaling gives all of them the same side
    // type.
    return Get_NumBallons() > 0 && Get_Ballon(0)->FRadSideType != brs_Symmetric;
}

// Finds the balloons to use for a frequency. aB2 stays null when one balloon is enough, and false
// means that there are none.
bool TKPBallonData::FrequToBallons(double aFrequ, const TKPBallonDataItem*& aB1, const TKPBallonDataItem*& aB2) const
{
    aB1 = nullptr;
    aB2 = nullptr;
    const auto& v = FBallonDataItems.Vector();
    const size_t n = v.size();
    if (n == 0) return false;
    auto item = [&](size_t i) { return static_cast<const TKPBallonDataItem*>(v[i]); };
    // std::clamp needs its lower bound first, and the range can be reversed when a file lists its
    // frequencies downwards.
    const double f = std::clamp(aFrequ, std::min(FFrequRange.min, FFrequRange.max),
                                std::max(FFrequRange.min, FFrequRange.max));
    if (n == 1 || item(0)->FFrequency >= f) {
        aB1 = item(0);
        return true;
    }
    if (f >= item(n - 1)->FFrequency) {
        aB1 = item(n - 1);
        return true;
    }
    for (size_t i = 0; i + 1 < n; ++i)
        if (item(i)->FFrequency <= f && f < item(i + 1)->FFrequency) {
            aB1 = item(i);
            aB2 = item(i + 1);
            return true;
        }
    // balloons out of frequency order: the nearest one on a logarithmic scale
    double best = 0;
    for (size_t i = 0; i < n; ++i) {
        const double fi = item(i)->FFrequency;
        const double d = (fi > 0 && f > 0) ? std::fabs(std::log(fi / f)) : std::fabs(fi - f);
        if (aB1 == nullptr || d < best) {
            aB1 = item(i);
            best = d;
        }
    }
    return true;
}

double TKPBallonData::Get_Directivity(double aFrequ, const T3Vector& aSphericalCoord, bool aRotHoriz,
                                      TKPUserRadDirTypes aUserRadDirType) const
{
    const TKPBallonDataItem *b1, *b2;
    if (!FrequToBallons(aFrequ, b1, b2)) return 0;
    const double x1 = b1->Get_Directivity(aSphericalCoord, aRotHoriz, aUserRadDirType);
    // Two balloons of equal frequency would make the interpolation below divide by zero.
    if (b2 == nullptr || b2->FFrequency == b1->FFrequency) return BallonLevelToAmpl(x1);
    const double x2 = b2->Get_Directivity(aSphericalCoord, aRotHoriz, aUserRadDirType);
    // Levels are interpolated linearly over frequency: -4 at 1000 Hz and -10 at 2000 Hz give -7 at
    // 1500 Hz.
    const double x = x1 + (aFrequ - b1->FFrequency) / (b2->FFrequency - b1->FFrequency) * (x2 - x1);
    return BallonLevelToAmpl(x);
}

// ---------------------------------------------------------------- the list

TKPBallonData* TKPBallonDataList::Add_Ballon(const QString& aFilename, const TKPDataScaleRec* aScaling)
{
    // Numbers are read with "." whatever the locale; the process-wide number
    // format is not switched here (worker threads format numbers meanwhile).
    auto* data = FBallons.AddNew(FileNameOnly(aFilename));
    try {
        const QStringList lines = LoadLinesFromFile(aFilename);
        const int32_t kind = Get_BallonFileType(lines);
        // An unknown format raises nothing: the caller gets an entry without balloons, whose
        // Get_Directivity returns 0.
        if (kind == 0) return data;
        if (kind == 2) data->ReadFile_Ease_xhn(lines);
        else data->ReadFile_Catt_sdn(lines);
        // The range and the beamwidth are taken from the balloons just read, so both steps must
        // follow the reader. The scaling changes neither of them.
        data->Calc_FrequRange();
        data->Calc_Beamwidth();
        if (aScaling) data->Assign_Scaling(*aScaling);
    } catch (const Exception& e) {
        // The readers' messages are wrapped once more here, so that the user sees the full path of
        // the file.
        throw Exception(Format(ResStr(SpkStr::SErrorInFile), {e.Message(), aFilename}));
    }
    return data;
}

void TestOpenBalloonFile(const QString& aFilename)
{
    // The list is local and its data is discarded; the exception from a failed read is the only
    // result.
    TKPBallonDataList list;
    list.Add_Ballon(aFilename, nullptr);
}
