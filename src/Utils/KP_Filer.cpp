/*
 * Moves program settings, project records and pictures between memory and storage. Settings go
 * through ini keys, and values that are missing or out of range leave the current ones in place.
 * Records go through TWStreamer in versioned blocks, where a reader must take the fields in
 * exactly the order of its writer and then repairs what older versions lacked or meant
 * differently. Pictures are stored inside such blocks as compressed BMP data, or as files in a
 * format recognised by content. File dialogs are delegated to one installed hook, and without it
 * they behave as if cancelled.
 */
#include "KP_Filer.h"

#include "KP_Common.h"
#include "KP_ResStr.h"
#include "Platform/Exception.h"
#include "Platform/codecs/BmpImage.h"
#include "Platform/codecs/JpegImage.h"
#include "Platform/codecs/ZlibCodec.h"
#include "Platform/IniFile.h"
#include "Platform/Stream.h"
#include "W_Files.h"
#include "W_IniFiles.h"
#include "W_Physics.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_Filer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>
#include <vector>

namespace {

QString section() { return ResStr(KPStr::SIniProgram); }

/// An ordinal 0..aMax of the key, else (missing, unreadable or out of range) aCurrent.
template <typename E>
E readOrdinal(const TIniFile& aIni, const char* aKey, E aCurrent, uint32_t aMax)
{
    // The current value serves as the default, so a missing key passes through unchanged. The test
    // for a negative number comes before the unsigned comparison, where -1 would turn into a huge
    // value.
    const int32_t v = aIni.ReadInteger(section(), ResStr(aKey), static_cast<int32_t>(aCurrent));
    return v >= 0 && static_cast<uint32_t>(v) <= aMax ? static_cast<E>(v) : aCurrent;
}

/// A real of the key inside lo..hi, else aCurrent.
double readReal(const TIniFile& aIni, const char* aKey, double aCurrent, double lo, double hi)
{
    const double v = aIni.ReadFloat(section(), ResStr(aKey), aCurrent);
    // A NaN fails both comparisons and therefore also gives aCurrent.
    return v >= lo && v <= hi ? v : aCurrent;
}

/// Whether "UnitType" of the ini file decides: the file exists (has a
/// modification time) and the installer's file is missing or not newer.
bool unitTypeFromIni(const TIniFile& aIni)
{
    const double iniTime = GetFileDateTime(aIni.FileName());
    if (iniTime <= 0) return false;
    QString installer;
    if (!InstallerDefaultsFilename(installer)) return true;
    // Equal times count in favour of the ini file; only a strictly newer installer file overrides
    // the unit stored there.
    return !(GetFileDateTime(installer) > iniTime);
}

void writeFolder(const char* aKey, const QString& aFolder)
{
    WritePrgIniSettings([&](TIniFile& ini) { ini.WriteString(section(), ResStr(aKey), aFolder); });
}

/// The key's folder from the program's ini file, else aDefault.
QString readFolder(const char* aKey, const QString& aDefault)
{
    // The handler covers creating the ini file as well as reading from it, so a program without a
    // settings folder still gets a usable default.
    try {
        const auto ini = CreatePrgIniFile();
        return ini->ReadString(section(), ResStr(aKey), aDefault);
    } catch (const Exception&) {   // no settings folder
        return aDefault;
    }
}

/// The folder aWord beside the program when it exists, else the documents folder.
QString defaultPrgSubFolder(const char* aWord)
{
    try {
        // The two parts are joined without a separator, so GetExeFolder has to supply the trailing
        // one.
        const QString folder = GetExeFolder() + ResStr(aWord);
        if (QFileInfo(folder).isDir()) return folder + QLatin1Char('/');
        return GetMyDocumentsFolder();
    } catch (const Exception&) {
        // An empty string tells the caller that neither folder could be determined.
        return {};
    }
}

} // namespace

// ---------------------------------------------------------------- on an ini file the caller opened

void ReadProgramSettings(TIniFile& aIni)
{
    // The order of the operands matters: the installer's units are read only when the ini file
    // does not decide, and if that read fails the ini file is used after all.
    const bool fromIni = unitTypeFromIni(aIni) || !ReadInstallerDefaultUnits();
    if (fromIni) UnitType = readOrdinal(aIni, KPStr::SIniUnitType, UnitType, kpu_Feet);

    // conditions outside the absorption formula's domain are no settings
    AirAbs.T0 = readReal(aIni, KPStr::SIniAirAbs_T, AirAbs.T0, -WPhys::KelvinOffset + 1e-6, 1000);
    // Relative humidity is a percentage; a value outside 0 to 100 leaves the current one standing.
    AirAbs.Hr = readReal(aIni, KPStr::SIniAirAbs_Hr, AirAbs.Hr, 0, 100);
    AirAbs.Ignore = aIni.ReadBool(section(), ResStr(KPStr::SIniAirAbs_Ignore), AirAbs.Ignore);
    IsWhiteOnBlack = aIni.ReadBool(section(), ResStr(KPStr::SIniIsWhiteOnBlack), IsWhiteOnBlack);
    ComPort = aIni.ReadString(section(), ResStr(KPStr::SIniCom_Port), ComPort);
    DelaySpecType = readOrdinal(aIni, KPStr::SIniDelaySpecType, DelaySpecType, dsp_Distance);
    LoadDefaultFile = aIni.ReadBool(section(), ResStr(KPStr::SIniLoadDefaultFile), LoadDefaultFile);
    CustomColors = aIni.ReadString(section(), ResStr(KPStr::SIniCustomColors), CustomColors);
    // Drawing follows the active flag, so it is brought into line with the setting once the latter
    // has been read.
    IsWhiteOnBlackActive = IsWhiteOnBlack;
}

// Saves a subset of what ReadProgramSettings reads. The air absorption values are not among it:
// they are stored by WriteAirAbsDefaults. LoadDefaultFile is read there but not written here.
void WriteProgramSettings(TIniFile& aIni)
{
    aIni.WriteInteger(section(), ResStr(KPStr::SIniUnitType), static_cast<int32_t>(UnitType));
    aIni.WriteBool(section(), ResStr(KPStr::SIniIsWhiteOnBlack), IsWhiteOnBlack);
    aIni.WriteString(section(), ResStr(KPStr::SIniCom_Port), ComPort);
    aIni.WriteInteger(section(), ResStr(KPStr::SIniDelaySpecType), static_cast<int32_t>(DelaySpecType));
    aIni.WriteString(section(), ResStr(KPStr::SIniCustomColors), CustomColors);
}

void WriteMainWindowRect(TIniFile& aIni, const TIntRect& aRect, bool aMaximized)
{
    aIni.WriteInteger(section(), ResStr(KPStr::SIniMain_Left), aRect.Left);
    aIni.WriteInteger(section(), ResStr(KPStr::SIniMain_Top), aRect.Top);
    aIni.WriteInteger(section(), ResStr(KPStr::SIniMain_Right), aRect.Right);
    aIni.WriteInteger(section(), ResStr(KPStr::SIniMain_Bottom), aRect.Bottom);
    aIni.WriteBool(section(), ResStr(KPStr::SIniMain_Maximized), aMaximized);
}

bool ReadMainWindowRect(TIniFile& aIni, TIntRect& aRect, bool& aMaximized)
{
    // The right edge stands for the whole rectangle: without that key no window position counts as
    // stored.
    if (!aIni.ValueExists(section(), ResStr(KPStr::SIniMain_Right))) return false;
    TIntRect r;
    r.Left = aIni.ReadInteger(section(), ResStr(KPStr::SIniMain_Left), 0);
    r.Top = aIni.ReadInteger(section(), ResStr(KPStr::SIniMain_Top), 0);
    r.Right = aIni.ReadInteger(section(), ResStr(KPStr::SIniMain_Right), 0);
    r.Bottom = aIni.ReadInteger(section(), ResStr(KPStr::SIniMain_Bottom), 0);
    // An empty or reversed rectangle is refused before either output is touched, so on false the
    // caller keeps its own position and its own maximized state.
    if (r.Right <= r.Left || r.Bottom <= r.Top) return false;
    aRect = r;
    aMaximized = aIni.ReadBool(section(), ResStr(KPStr::SIniMain_Maximized), false);
    return true;
}

// ---------------------------------------------------------------- on the program's ini file

void WriteAirAbsDefaults(const TKPAirAbsRec& aAirAbsRec)
{
    // The three values go into one call, so the ini file is opened for them together and not once
    // per value.
    WritePrgIniSettings([&](TIniFile& ini) {
        ini.WriteFloat(section(), ResStr(KPStr::SIniAirAbs_T), aAirAbsRec.T0);
        ini.WriteFloat(section(), ResStr(KPStr::SIniAirAbs_Hr), aAirAbsRec.Hr);
        ini.WriteBool(section(), ResStr(KPStr::SIniAirAbs_Ignore), aAirAbsRec.Ignore);
    });
}

void Write_VenueDir(const QString& aFolder) { writeFolder(KPStr::SIniVenueDir, aFolder); }
void Write_SpeakerDir(const QString& aFolder) { writeFolder(KPStr::SIniSpeakerDir, aFolder); }
void Write_VenuePicDir(const QString& aFolder) { writeFolder(KPStr::SIniVenuePicDir, aFolder); }

// The default folder is worked out before the ini file is asked, even when the key turns out to
// exist.
QString Read_VenueDir() { return readFolder(KPStr::SIniVenueDir, defaultPrgSubFolder(KPStr::SVenuesFolder)); }
QString Read_SpeakerDir() { return readFolder(KPStr::SIniSpeakerDir, defaultPrgSubFolder(KPStr::SSpeakersFolder)); }
QString Read_VenuePicDir() { return readFolder(KPStr::SIniVenuePicDir, GetMyDocumentsFolder()); }

void WriteSaveAsPicSettings(const QString& aFolder, const TKPSaveAsPicRec& aRec)
{
    WritePrgIniSettings([&](TIniFile& ini) {
        ini.WriteString(section(), ResStr(KPStr::SIniSaveAsPicFolder), aFolder);
        ini.WriteInteger(section(), ResStr(KPStr::SIniSaveAsPicResType), static_cast<int32_t>(aRec.ResType));
        ini.WriteInteger(section(), ResStr(KPStr::SIniSaveAsPicFormatType), static_cast<int32_t>(aRec.FormatType));
        ini.WriteInteger(section(), ResStr(KPStr::SIniSaveAsPicFactor), aRec.Factor);
    });
}

void ReadSaveAsPicSettings(QString& aFolder, TKPSaveAsPicRec& aRec)
{
    // Fetched ahead of the try block because both the normal path and the handler need it.
    const QString docs = GetMyDocumentsFolder();
    try {
        const auto ini = CreatePrgIniFile();
        aFolder = ini->ReadString(section(), ResStr(KPStr::SIniSaveAsPicFolder), docs);
        // Each field of aRec acts as its own default, so the caller must pass a record already
        // filled with sensible values.
        aRec.ResType = readOrdinal(*ini, KPStr::SIniSaveAsPicResType, aRec.ResType, sapr_User);
        aRec.FormatType = readOrdinal(*ini, KPStr::SIniSaveAsPicFormatType, aRec.FormatType, sapf_BMP);
        const int32_t factor = ini->ReadInteger(section(), ResStr(KPStr::SIniSaveAsPicFactor), aRec.Factor);
        if (factor >= 1) aRec.Factor = factor;   // a factor below 1 makes no picture
    } catch (const Exception&) {   // no settings folder
        aFolder = docs;
    }
}

// ================================================================ record streaming, picture dialogs

namespace {

/// An enumeration field up to its last value aLast.
template <typename E>
void readEnum(TWStreamer& S, E& aValue, E aLast, int32_t aVmin = 0)
{
    // ReadEnum takes the number of values, hence the 1 added to the last ordinal. aVmin is the
    // first block version that holds the field; with an older block the value passed in remains.
    S.ReadEnum(aValue, static_cast<uint32_t>(aLast) + 1, aVmin);
}

/// A value counts as set above this magnitude.
constexpr double DelaySetThreshold = 1e-100;

// Stores the number of flags and then one Boolean per ordinal. Membership is thus tied to the
// position in the enumeration, and reordering the enumeration would change the meaning of sets
// already stored.
template <typename E, int N>
void writeSet(const TSmallSet<E>& aSet, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteInt(N);
    for (int i = 0; i < N; ++i) S.WriteBoolean(aSet.Contains(static_cast<E>(i)));
    S.WriteEnd();
}

template <typename E, int N>
void readSet(TWStreamer& S, TSmallSet<E>& aSet)
{
    // Cleared first, so members the caller had set do not survive a set that is stored empty or
    // cannot be interpreted.
    aSet = TSmallSet<E>{};
    S.ReadBegin(1);
    int32_t count = 0;
    S.ReadInt(count);
    // Only a set of exactly N flags is interpreted. With N = 7 and a stored count of 5, the five
    // bytes are skipped and the result is the empty set.
    if (count == N) {
        for (int i = 0; i < N; ++i) {
            bool b = false;
            S.ReadBoolean(b);
            if (b) aSet.Include(static_cast<E>(i));
        }
    } else if (count > 0) {
        // The count comes from the file, so it is checked before that many bytes are skipped.
        S.CheckReadCount(count, 1);
        S.ReadDummyBytes(count);
    }
    S.ReadEnd();
}

/// The largest BMP image a picture block may hold once decompressed: the
/// largest picture read, with room for headers, colour table and padding.
constexpr int64_t MaxStoredBmpBytes = MaxBmpImageBytes + (int64_t(1) << 20);

// ---------------------------------------------------------------- dialogs

TKPFileDialogHook& fileDialogHook()
{
    // A static inside the function exists by the time of its first use, whatever the order in
    // which other static objects are initialised.
    static TKPFileDialogHook hook;
    return hook;
}

bool runFileDialog(TKPFileDialogRequest& aRequest)
{
    const TKPFileDialogHook& hook = fileDialogHook();
    // A missing hook gives the same answer as a dialog the user cancelled, so callers need no
    // separate case for it.
    return hook ? hook(aRequest) : false;
}

QString pictureExt(TKPSaveAsPicFormatTypes aFormat)
{
    switch (aFormat) {
    case sapf_PNG: return QStringLiteral("png");
    case sapf_BMP: return QStringLiteral("bmp");
    default: return QStringLiteral("jpg");
    }
}

QString folderOrDocuments(const QString& aFolder)
{
    return aFolder.isEmpty() ? GetMyDocumentsFolder() : aFolder;
}

} // namespace

// ---------------------------------------------------------------- records

void WriteAirAbsRec(const TKPAirAbsRec& aRec, TWStreamer& S)
{
    // The number given to WriteBegin is the block's version, and the fields carry no names: their
    // order here is the format, and ReadAirAbsRec has to mirror it.
    S.WriteBegin(1);
    S.WriteZahl(aRec.Pa);
    S.WriteZahl(aRec.T0);
    S.WriteZahl(aRec.Hr);
    S.WriteBoolean(aRec.Ignore);
    S.WriteEnd();
}

void ReadAirAbsRec(TWStreamer& S, TKPAirAbsRec& aRec)
{
    S.ReadBegin(1);
    S.ReadZahl(aRec.Pa);
    S.ReadZahl(aRec.T0);
    S.ReadZahl(aRec.Hr);
    S.ReadBoolean(aRec.Ignore);
    S.ReadEnd();
}

void WriteContourParamExRec(const TKPContourParamExRec& aRec, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteType(aRec.FrequBandType);
    S.WriteType(aRec.AddingType);
    S.WriteZahl(aRec.f_broad1);
    S.WriteZahl(aRec.f_broad2);
    S.WriteZahl(aRec.f_oct1);
    S.WriteZahl(aRec.f_oct3);
    S.WriteZahl(aRec.f_single);
    S.WriteZahl(aRec.EdgeLength);
    S.WriteEnd();
}

void ReadContourParamExRec(TWStreamer& S, TKPContourParamExRec& aRec)
{
    // Version 1 is the only one, so no field needs a minimum version and no repair follows the
    // reading.
    S.ReadBegin(1);
    readEnum(S, aRec.FrequBandType, cfb_SingleFrequ);
    readEnum(S, aRec.AddingType, cad_Complex);
    S.ReadZahl(aRec.f_broad1);
    S.ReadZahl(aRec.f_broad2);
    S.ReadZahl(aRec.f_oct1);
    S.ReadZahl(aRec.f_oct3);
    S.ReadZahl(aRec.f_single);
    S.ReadZahl(aRec.EdgeLength);
    S.ReadEnd();
}

void WriteContourParamRec(const TKPContourParamRec& aRec, TWStreamer& S)
{
    // Version 14 must agree with the reader. A further field belongs at the end, under a higher
    // version, with that version as the minimum in ReadContourParamRec; anything inserted in the
    // middle would shift the fields behind it.
    S.WriteBegin(14);
    S.WriteType(aRec.AnalysisType);
    S.WriteType(aRec.FrequBandType);
    S.WriteZahl(aRec.Frequ);
    S.WriteType(aRec.SPLType);
    S.WriteType(aRec.IncludeType);
    S.WriteType(aRec.ContourFrequResType);
    S.WriteRange(aRec.Doc_BroadBandRange);
    S.WriteType(aRec.Doc_ContourFrequRes_Low);
    S.WriteType(aRec.Doc_ContourFrequRes_High);
    S.WriteZahl(aRec.EdgeLength);
    S.WriteBoolean(aRec.Shadowing);
    S.WriteZahl(aRec.DisplayMaxSPL);
    S.WriteType(aRec.DirectSoundType);
    // Four filler bytes that are part of the layout; the reader skips the same number for blocks
    // from version 8 on.
    S.WriteDummyBytes(4);
    S.WriteType(aRec.DirectSoundBroadBandType);
    S.WriteType(aRec.DirectSoundSPLMaxType);
    S.WriteType(aRec.DirectSoundFrequBandIntType);
    S.WriteType(aRec.DirectSoundBroadbandOctType);
    S.WriteType(aRec.DirectSoundSPLRangeType);
    S.WriteZahl(aRec.DirectSoundSPLHeadroom);
    S.WriteZahl(aRec.Alpha);
    S.WriteType(aRec.DirectSoundSPLStepType);
    S.WriteType(aRec.AmplStepType);
    S.WriteType(aRec.DirectSoundSignalType);
    S.WriteEnd();
}

// Works in two stages: first the fields are taken as stored, then the version returned by
// ReadBegin decides which of them are replaced. Fields newer than the block keep what aRec held on
// entry unless a repair below sets them.
void ReadContourParamRec(TWStreamer& S, TKPContourParamRec& aRec)
{
    const int32_t v = S.ReadBegin(14);
    readEnum(S, aRec.AnalysisType, cat_Immersive);
    readEnum(S, aRec.FrequBandType, cfb_SingleFrequ);
    S.ReadZahl(aRec.Frequ);
    // The last argument is the version that introduced the field: a version 3 block has SPLType
    // and IncludeType but not the frequency resolution, which came with 4.
    readEnum(S, aRec.SPLType, spl_dBC, 2);
    readEnum(S, aRec.IncludeType, cit_All, 3);
    readEnum(S, aRec.ContourFrequResType, cfr_FrequBands, 4);
    S.ReadRange(aRec.Doc_BroadBandRange, 4);
    readEnum(S, aRec.Doc_ContourFrequRes_Low, oct_24, 4);
    readEnum(S, aRec.Doc_ContourFrequRes_High, oct_24, 4);
    S.ReadZahl(aRec.EdgeLength, 5);
    S.ReadBoolean(aRec.Shadowing, 6);
    S.ReadZahl(aRec.DisplayMaxSPL, 7);
    readEnum(S, aRec.DirectSoundType, cdst_BroadBand, 8);
    S.ReadDummyBytes(4, 8);
    readEnum(S, aRec.DirectSoundBroadBandType, cdsbb_Sub, 8);
    readEnum(S, aRec.DirectSoundSPLMaxType, cdssm_80, 8);
    readEnum(S, aRec.DirectSoundFrequBandIntType, cdsi_Oct1, 9);
    readEnum(S, aRec.DirectSoundBroadbandOctType, cdsbo_Oct6, 9);
    readEnum(S, aRec.DirectSoundSPLRangeType, cdssr_20, 10);
    S.ReadZahl(aRec.DirectSoundSPLHeadroom, 10);
    S.ReadZahl(aRec.Alpha, 11);
    // the step is taken as stored: the repairs below decide about it
    uint32_t step = aRec.DirectSoundSPLStepType;
    // Read as a plain number, so that an ordinal the enumeration lacks still reaches the final
    // test.
    S.ReadCardinal(step, 12);
    readEnum(S, aRec.AmplStepType, cast_025, 12);
    readEnum(S, aRec.DirectSoundSignalType, cdsst_PinkNoise268, 14);
    S.ReadEnd();

    // The stored range is read only to keep the position in the stream; whatever it was, the
    // record ends up with cdssr_50.
    aRec.DirectSoundSPLRangeType = cdssr_50;
    // Alpha came with version 11, so older blocks get 1 and not a value left over in aRec.
    if (v <= 10) aRec.Alpha = 1;
    if (v <= 8) {
        // Blocks up to version 8 use the flag in the opposite sense. The two types below were
        // added in version 9 and get fixed values, so that an old project does not depend on the
        // caller's record.
        aRec.Shadowing = !aRec.Shadowing;
        aRec.DirectSoundFrequBandIntType = cdsi_SingleFrequ;
        aRec.DirectSoundBroadbandOctType = cdsbo_Oct1;
    }
    // This must come before the final conversion, which works on the number in step and not on the
    // field.
    if (v <= 12 && step == cdsss_2) step = cdsss_1;
    if (v <= 13) aRec.DirectSoundSignalType = cdsst_PinkNoise;
    // An ordinal above cdsss_1 becomes cdsss_3, so the cast cannot produce a value beyond that
    // bound.
    aRec.DirectSoundSPLStepType = step <= cdsss_1 ? static_cast<TKPContourDirectSoundSPLStepTypes>(step) : cdsss_3;
}

void WriteContourLevelsRec(const TContourLevelsRec& aRec, TWStreamer& S)
{
    // A negative N is stored as 0, which keeps the count equal to the number of pairs that follow.
    const int32_t n = std::max<int32_t>(aRec.N, 0);
    S.WriteBegin(1);
    S.WriteColor(aRec.BkColor);
    S.WriteInt(n);
    for (int32_t i = 0; i < n; ++i) {
        // entries the arrays lack are written as 0
        S.WriteZahl(static_cast<size_t>(i) < aRec.Ls.size() ? aRec.Ls[i] : 0.0);
        // The arrays may be shorter than N; the value and the colour are tested separately because
        // their lengths can differ.
        S.WriteColor(static_cast<size_t>(i) < aRec.Cs.size() ? aRec.Cs[i] : 0u);
    }
    S.WriteEnd();
}

void ReadContourLevelsRec(TWStreamer& S, TContourLevelsRec& aRec)
{
    S.ReadBegin(1);
    S.ReadColor(aRec.BkColor);
    int32_t n = aRec.N;
    S.ReadInt(n);
    if (n > 0) {
        // A level takes 12 bytes, 8 for the value and 4 for the colour, so 5 levels stand for 60
        // bytes. The check comes before the resize, so that a damaged count is not used as an
        // array size.
        S.CheckReadCount(n, 8 + 4);
        aRec.Ls.resize(static_cast<size_t>(n));
        aRec.Cs.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            S.ReadZahl(aRec.Ls[i]);
            S.ReadColor(aRec.Cs[i]);
        }
    }
    // With a count of 0 or less the arrays keep their former contents; N alone tells how many
    // entries are valid.
    aRec.N = std::max<int32_t>(n, 0);
    S.ReadEnd();
}

void WriteContourRangeRec(const TGraphRangeRec& aRec, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteType(aRec.AxisType);
    S.WriteType(aRec.BodeType);
    S.WriteRange(aRec.R);
    S.WriteRange(aRec.RR);
    WriteGraphStepRec(S, aRec.Step);
    S.WriteType(aRec.DeciUnits.U);
    S.WriteInt(aRec.DeciUnits.D);
    S.WriteBoolean(aRec.IsEng);
    S.WriteEnd();
}

void ReadContourRangeRec(TWStreamer& S, TGraphRangeRec& aRec)
{
    S.ReadBegin(1);
    // The count constants are one more than the last ordinal, and readEnum expects the last value
    // itself.
    readEnum(S, aRec.AxisType, static_cast<TAxisTypes>(AxisTypeCount - 1));
    readEnum(S, aRec.BodeType, static_cast<TBodeTypes>(BodeTypeCount - 1));
    S.ReadRange(aRec.R);
    S.ReadRange(aRec.RR);
    ReadGraphStepRec(S, aRec.Step);
    readEnum(S, aRec.DeciUnits.U, static_cast<TUnitTypes>(UnitTypeCount - 1));
    S.ReadInt(aRec.DeciUnits.D);
    S.ReadBoolean(aRec.IsEng);
    S.ReadEnd();
}

void WriteElectronicsRec(const TKPElectronicsRec& aRec, TWStreamer& S)
{
    // Matches the version in ReadElectronicsRec, whose repairs concern versions 1 and 2; what is
    // written here is read back without any conversion of the delay.
    S.WriteBegin(6);
    S.WriteZahl(aRec.Attenuation);
    S.WriteZahl(aRec.DelayTime);
    S.WriteBoolean(aRec.Mute);
    S.WriteZahl(aRec.DelayDistance);
    S.WriteType(aRec.DelaySpecType);
    S.WriteBoolean(aRec.Invert);
    S.WriteBoolean(aRec.IsActiveXOver);
    S.WriteEnd();
}

void ReadElectronicsRec(TWStreamer& S, TKPElectronicsRec& aRec)
{
    const int32_t v = S.ReadBegin(6);
    S.ReadZahl(aRec.Attenuation);
    S.ReadZahl(aRec.DelayTime);
    S.ReadBoolean(aRec.Mute);
    S.ReadZahl(aRec.DelayDistance, 2);
    readEnum(S, aRec.DelaySpecType, dsp_Distance, 3);
    S.ReadBoolean(aRec.Invert, 4);
    S.ReadBoolean(aRec.IsActiveXOver, 6);
    S.ReadEnd();

    // The sign of a stored attenuation or delay is dropped in every version: -6 is read as 6.
    aRec.Attenuation = std::abs(aRec.Attenuation);
    aRec.DelayTime = std::abs(aRec.DelayTime);
    aRec.DelayDistance = std::abs(aRec.DelayDistance);
    // Version 1 has neither a distance nor a type, so its delay can only have been given as a
    // time.
    if (v == 1) {
        aRec.DelaySpecType = dsp_Time;
        aRec.DelayDistance = 0;
    } else if (v == 2) {
        // time and distance were stored without saying which one was entered
        const bool hasTime = aRec.DelayTime > DelaySetThreshold;
        // Compared with a tiny threshold instead of 0, so that a vanishing remainder does not
        // count as an entered distance.
        const bool hasDistance = aRec.DelayDistance > DelaySetThreshold;
        if (hasTime && hasDistance) {
            // DelayTimeDistance turns a distance into a time with 1 as its first argument, and a
            // time into a distance with 0. Where both were stored they add up: a time of 0.010 s
            // and a distance worth 0.005 s become 0.015 s, and the distance is cleared so that it
            // is not counted twice.
            aRec.DelayTime += DelayTimeDistance(1, aRec.DelayDistance);
            aRec.DelayDistance = 0;
        } else if (hasTime) {
            // With one quantity set, the other is derived from it and the type records which one
            // was the original.
            aRec.DelayDistance = DelayTimeDistance(0, aRec.DelayTime);
            aRec.DelaySpecType = dsp_Time;
        } else if (hasDistance) {
            aRec.DelayTime = DelayTimeDistance(1, aRec.DelayDistance);
            aRec.DelaySpecType = dsp_Distance;
        }
    }
}

void WriteHorizSubRec(const TKPHorizSubRec& aRec, TWStreamer& S)
{
    S.WriteBegin(5);
    S.WriteZahl(aRec.ArrayLength);
    S.WriteZahl(aRec.SamplingDistance);
    // Eight unused bytes, the size of one real number, hold a place in the layout; ReadHorizSubRec
    // skips them at the same point.
    S.WriteDummyBytes(8);
    S.WriteZahl(aRec.BeamWidthAngle);
    S.WriteType(aRec.PosAnchorType);
    S.WriteType(aRec.RadiationType);
    S.WriteType(aRec.SteeringModeType);
    S.WriteType(aRec.SizeInputType);
    S.WriteType(aRec.BeamFormingType);
    S.WriteZahl(aRec.CabDistance);
    S.WriteZahl(aRec.SizeInput);
    S.WriteInt(aRec.NumStacked);
    S.WriteType(aRec.IndividualCardioType);
    S.WriteEnd();
}

void ReadHorizSubRec(TWStreamer& S, TKPHorizSubRec& aRec)
{
    S.ReadBegin(5);
    S.ReadZahl(aRec.ArrayLength);
    S.ReadZahl(aRec.SamplingDistance);
    S.ReadDummyBytes(8);
    S.ReadZahl(aRec.BeamWidthAngle);
    readEnum(S, aRec.PosAnchorType, hspa_right);
    readEnum(S, aRec.RadiationType, kprad_CardioAlt);
    readEnum(S, aRec.SteeringModeType, hssm_NoSteering);
    readEnum(S, aRec.SizeInputType, hssi_CabDistance);
    readEnum(S, aRec.BeamFormingType, hsbf_DSP, 2);
    S.ReadZahl(aRec.CabDistance);
    S.ReadZahl(aRec.SizeInput, 4);
    S.ReadInt(aRec.NumStacked, 5);
    readEnum(S, aRec.IndividualCardioType, incc_AltOneByOneBA, 5);
    S.ReadEnd();
    // Applied after reading, so it covers a stored zero or negative number as well as a bad value
    // that aRec brought along with a block older than version 5.
    if (aRec.NumStacked <= 0) aRec.NumStacked = 1;
}

void WritePosRec(const TKPPosRec& aRec, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteZahl(aRec.P.x);
    S.WriteZahl(aRec.P.y);
    S.WriteZahl(aRec.P.z);
    S.WriteZahl(aRec.A.Theta);
    S.WriteZahl(aRec.A.Phi);
    S.WriteEnd();
}

void ReadPosRec(TWStreamer& S, TKPPosRec& aRec)
{
    S.ReadBegin(1);
    S.ReadZahl(aRec.P.x);
    S.ReadZahl(aRec.P.y);
    S.ReadZahl(aRec.P.z);
    S.ReadZahl(aRec.A.Theta);
    S.ReadZahl(aRec.A.Phi);
    S.ReadEnd();
}

void WriteExportSpeakerRec(const TKPExportSpeakerRec& aRec, TWStreamer& S)
{
    S.WriteBegin(6);
    S.WriteType(aRec.FormatType);
    S.WriteType(aRec.OutputType);
    S.Write3Vector(aRec.Origin);
    S.WriteType(aRec.BreakStyle);
    S.WriteBoolean(aRec.OnlySelected);
    S.WriteZahl(aRec.Rot);
    S.WriteBoolean(aRec.IsSpeakersRot);
    S.WriteBoolean(aRec.InclMuted);
    S.WriteEnd();
}

void ReadExportSpeakerRec(TWStreamer& S, TKPExportSpeakerRec& aRec)
{
    S.ReadBegin(6);
    readEnum(S, aRec.FormatType, sep_Pos);
    readEnum(S, aRec.OutputType, dst_Stream);
    S.Read3Vector(aRec.Origin);
    // Read into a local variable because the number is needed only to move past the field; the
    // record gets its fixed style at the end.
    uint32_t breakStyle = 0;
    S.ReadCardinal(breakStyle, 2);   // stored, but exports always use CR LF
    S.ReadBoolean(aRec.OnlySelected, 4);
    S.ReadZahl(aRec.Rot, 5);
    S.ReadBoolean(aRec.IsSpeakersRot, 5);
    S.ReadBoolean(aRec.InclMuted, 6);
    S.ReadEnd();
    aRec.BreakStyle = tlbs_CRLF;
}

void WriteDataScaleRec(const TKPDataScaleRec& aRec, TWStreamer& S)
{
    S.WriteBegin(1);
    S.Write3Vector(aRec.Rot);
    S.Write3Vector(aRec.Offset);
    S.WriteZahl(aRec.ScaleFactor);
    S.WriteType(aRec.RadSideType);
    S.WriteEnd();
}

void ReadDataScaleRec(TWStreamer& S, TKPDataScaleRec& aRec)
{
    S.ReadBegin(1);
    S.Read3Vector(aRec.Rot);
    S.Read3Vector(aRec.Offset);
    S.ReadZahl(aRec.ScaleFactor);
    // The side type is the last field of the block; the repair of the scale factor waits until the
    // block has been closed.
    readEnum(S, aRec.RadSideType, brs_Right);
    S.ReadEnd();
    // a factor that scales nothing (also a stored NaN or infinity) is none;
    // a negative one is the venue's mirror and stays
    if (!(std::fabs(aRec.ScaleFactor) >= 1e-15 && std::isfinite(aRec.ScaleFactor))) aRec.ScaleFactor = 1;
}

void WriteQuadParamsRec(const TKPVenueQuadParamsRec& aRec, TWStreamer& S)
{
    S.WriteBegin(4);
    S.WriteZahl(aRec.W1);
    S.WriteZahl(aRec.W2);
    S.WriteZahl(aRec.D);
    S.WriteZahl(aRec.dH);
    S.WriteZahl(aRec.Rot);
    S.WriteType(aRec.Pos_CoordSystem);
    S.WriteType(aRec.Pos_AnchorType);
    S.Write3Vector(aRec.Pos);
    // The rotation is written a second time. Both copies belong to the layout, and leaving one out
    // would shift the flag and the mode that follow.
    S.WriteZahl(aRec.Rot);
    S.WriteBoolean(aRec.IsAnIso);
    S.WriteType(aRec.RotModeType);
    S.WriteEnd();
}

void ReadQuadParamsRec(TWStreamer& S, TKPVenueQuadParamsRec& aRec)
{
    const int32_t v = S.ReadBegin(4);
    S.ReadZahl(aRec.W1);
    S.ReadZahl(aRec.W2);
    S.ReadZahl(aRec.D);
    S.ReadZahl(aRec.dH);
    S.ReadZahl(aRec.Rot);
    readEnum(S, aRec.Pos_CoordSystem, gcs_Cylindrical);
    readEnum(S, aRec.Pos_AnchorType, vat_PG);
    S.Read3Vector(aRec.Pos);
    // The second copy of the rotation, present from version 2, goes into a throw-away variable, so
    // the first one stays in force.
    double rotAgain = 0;
    S.ReadZahl(rotAgain, 2);
    S.ReadBoolean(aRec.IsAnIso, 3);
    readEnum(S, aRec.RotModeType, vrm_Gravity, 4);
    S.ReadEnd();
    // Before version 3 the flag was not stored, so it is derived from the widths: 4 and 6 give
    // true, 5 and 5 give false.
    if (v <= 2) aRec.IsAnIso = aRec.W1 != aRec.W2;
}

void WriteWallParamsRec(const TKPVenueWallParamsRec& aRec, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteZahl(aRec.W);
    S.WriteZahl(aRec.H);
    S.WriteZahl(aRec.Rot);
    S.WriteType(aRec.Pos_AnchorType);
    S.Write3Vector(aRec.Pos);
    S.WriteEnd();
}

void ReadWallParamsRec(TWStreamer& S, TKPVenueWallParamsRec& aRec)
{
    // The wall's block has a single version; the position comes last, after the anchor it refers
    // to.
    S.ReadBegin(1);
    S.ReadZahl(aRec.W);
    S.ReadZahl(aRec.H);
    S.ReadZahl(aRec.Rot);
    readEnum(S, aRec.Pos_AnchorType, vawt_Left);
    S.Read3Vector(aRec.Pos);
    S.ReadEnd();
}

void WriteSphereParamsRec(const TKPVenueSphereParamsRec& aRec, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteZahl(aRec.R);
    S.WriteZahl(aRec.Delta);
    S.Write3Vector(aRec.Pos);
    S.WriteEnd();
}

void ReadSphereParamsRec(TWStreamer& S, TKPVenueSphereParamsRec& aRec)
{
    S.ReadBegin(1);
    S.ReadZahl(aRec.R);
    S.ReadZahl(aRec.Delta);
    S.Read3Vector(aRec.Pos);
    S.ReadEnd();
}

void WriteDrawViewRec(const TKPDrawViewRec& aRec, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteType(aRec.DrawViewType);
    S.Write3Vector(aRec.EulerRotAngles);
    S.WriteZahl(aRec.ViewPort_Zoom);
    S.Write2Vector(aRec.ViewPort_Shift);
    S.WriteEnd();
}

void ReadDrawViewRec(TWStreamer& S, TKPDrawViewRec& aRec)
{
    S.ReadBegin(1);
    // dvt_FixTopView has to remain the last view type, or this bound must move with the
    // enumeration.
    readEnum(S, aRec.DrawViewType, dvt_FixTopView);
    S.Read3Vector(aRec.EulerRotAngles);
    S.ReadZahl(aRec.ViewPort_Zoom);
    S.Read2Vector(aRec.ViewPort_Shift);
    S.ReadEnd();
}

// The numbers 7 and 3 are stored with the set. If one of them changes, sets written with the
// former count are skipped on reading and come back empty, so the writer and the reader of a set
// must share the same number.
void WriteShowSet(const TKPShowSet& aSet, TWStreamer& S) { writeSet<TKPShowTypes, 7>(aSet, S); }
void ReadShowSet(TWStreamer& S, TKPShowSet& aSet) { readSet<TKPShowTypes, 7>(S, aSet); }
void WriteQRTClusterFlags(const TQRTClusterHangSet& aSet, TWStreamer& S) { writeSet<TQRTClusterHangTypes, 3>(aSet, S); }
void ReadQRTClusterFlags(TWStreamer& S, TQRTClusterHangSet& aSet) { readSet<TQRTClusterHangTypes, 3>(S, aSet); }

// Takes two integers and passes over four more bytes, which leaves the stream just behind the
// block for whatever the caller reads next.
void ReadLegacyCoverageBlock(TWStreamer& S, int32_t& aFirst, int32_t& aSecond)
{
    S.ReadBegin(1);
    S.ReadInt(aFirst);
    S.ReadInt(aSecond);
    S.ReadDummyBytes(4);
    S.ReadEnd();
}

// ---------------------------------------------------------------- picture block

void WriteVenuePicture(const TKPVenuePicCtrlRec& aRec, const QImage* aBitmap, const QString& aFileName,
                       TWStreamer& S)
{
    S.WriteBegin(4);
    S.WriteBoolean(aRec.Blend);
    // The Boolean repeats part of what the Sides field further down says in full; the reader
    // relies on it for blocks of version 2 and older, which lack that field.
    S.WriteBoolean(aRec.Sides == vps_Both);
    S.WriteString(aFileName);
    S.WriteBoolean(aBitmap != nullptr);
    if (aBitmap) {
        const QByteArray packed = ZlibCompress(SaveBmpImage(*aBitmap));
        // The length is stored as a 32-bit integer, so a longer array has to be refused before the
        // cast would cut it. The exception leaves the outer block begun but not ended.
        if (packed.size() > std::numeric_limits<int32_t>::max())
            throw EZCompressionError(QStringLiteral("The bitmap is too large to be stored"));
        const int32_t n = static_cast<int32_t>(packed.size());
        // The bitmap has a block and a version of its own, independent of the outer one; version 2
        // means that the data are compressed.
        S.WriteBegin(2);
        S.WriteString(ResStr(KPStr::SBitmapZipTag));
        S.WriteInt(n);
        if (n > 0) S.WriteBytes(packed.constData(), n);
        S.WriteEnd();
    }
    S.WriteInt(aRec.PicSize);
    S.WriteBoolean(aRec.Mirrored);
    S.WriteType(aRec.Sides);
    S.WriteBoolean(aRec.HasSolidColor);
    S.WriteColor(aRec.SolidColor);
    S.WriteZahl(aRec.Alpha);
    S.WriteEnd();
}

void ReadVenuePicture(TWStreamer& S, TKPVenuePicCtrlRec& aRec, std::unique_ptr<QImage>& aBitmap,
                      QString& aFileName)
{
    // Dropped at the start, so a block without a bitmap, or one that fails to load, does not leave
    // the previous picture behind.
    aBitmap.reset();
    bool bothSides = aRec.Sides == vps_Both;
    const int32_t v = S.ReadBegin(4);
    S.ReadBoolean(aRec.Blend);
    S.ReadBoolean(bothSides);
    S.ReadString(aFileName);
    bool hasBitmap = false;
    S.ReadBoolean(hasBitmap);
    if (hasBitmap) {
        // The version of the inner block, kept apart from v because it decides about compression
        // alone.
        const int32_t w = S.ReadBegin(2);
        S.ReadDummyString();   // the tag, not compared
        int32_t n = 0;
        S.ReadInt(n);
        // Checked before the array is allocated, since the length comes straight from the file.
        S.CheckReadCount(n, 1);
        QByteArray stored(n, Qt::Uninitialized);
        S.ReadBytes(stored.data(), n);
        // Version 1 holds the BMP bytes as they are. From version 2 on they are unpacked, with an
        // upper limit so that a small block cannot grow into an unbounded amount of memory.
        const QByteArray bmp = w >= 2 ? ZlibDecompress(stored, MaxStoredBmpBytes) : stored;
        S.ReadEnd();
        aBitmap = std::make_unique<QImage>(LoadBmpImage(bmp));
    }
    S.ReadInt(aRec.PicSize, 2);
    S.ReadBoolean(aRec.Mirrored, 3);
    readEnum(S, aRec.Sides, vps_Both, 3);
    S.ReadBoolean(aRec.HasSolidColor, 4);
    S.ReadColor(aRec.SolidColor, 4);
    S.ReadZahl(aRec.Alpha, 4);
    S.ReadEnd();
    // Sides is stored from version 3 on. For older blocks a true Boolean means both sides, while a
    // false one leaves the side that aRec held on entry.
    if (v <= 2 && bothSides) aRec.Sides = vps_Both;
    // Alpha came with version 4; older pictures get 1 in place of the caller's value.
    if (v <= 3) aRec.Alpha = 1;
}

// The format is decided by the leading bytes and not by the file name, so a JPEG named ".bmp"
// still loads. A failure is reported by an exception, and aPicture is assigned only at the end, so
// it stays unchanged then.
void LoadPictureFile(const QString& aFileName, QImage& aPicture)
{
    QFile f(aFileName);
    if (!f.open(QIODevice::ReadOnly)) throw Exception(f.errorString());
    // a picture file larger than the largest picture read is refused unread
    if (f.size() > MaxStoredBmpBytes) throw Exception(QStringLiteral("The picture is too large"));
    const QByteArray data = f.readAll();
    // readAll returns what it could get even after an error, so the state of the file is checked
    // before the data are interpreted.
    if (f.error() != QFileDevice::NoError) throw Exception(f.errorString());

    QImage pic;
    if (IsBmpData(data)) {
        pic = LoadBmpImage(data);
    } else if (IsJpegData(data)) {
        pic = LoadJpegImage(data);
    } else if (data.startsWith("\x89PNG\r\n\x1A\n")) {
        // The format is named explicitly, which keeps Qt from trying its other image readers on
        // the data.
        if (!pic.loadFromData(data, "PNG")) throw Exception(QStringLiteral("The PNG picture cannot be read"));
    } else {
        throw Exception(ResStr(KPStr::SPictureUnknownFormat));
    }
    aPicture = pic;
}

// Encodes the whole picture in memory and writes the file last, so a PNG that cannot be encoded
// raises its exception before the target file is touched. The quality matters for JPEG alone.
void SavePictureFile(const QString& aFileName, const QImage& aPicture, TKPSaveAsPicFormatTypes aFormat,
                     int aJpegQuality)
{
    QByteArray data;
    switch (aFormat) {
    case sapf_JPG: data = SaveJpegImage(aPicture, aJpegQuality); break;
    case sapf_PNG: {
        // The buffer writes straight into data, which therefore holds the complete PNG when the
        // case ends.
        QBuffer b(&data);
        b.open(QIODevice::WriteOnly);
        if (aPicture.isNull() || !aPicture.save(&b, "PNG"))
            throw Exception(QStringLiteral("The PNG picture cannot be written"));
        break;
    }
    case sapf_BMP: data = SaveBmpImage(aPicture); break;
    }
    SaveBytesToFile(aFileName, data);
}

// ---------------------------------------------------------------- file dialogs

void SetKPFileDialogHook(TKPFileDialogHook aHook) { fileDialogHook() = std::move(aHook); }
// Lets a caller tell a missing dialog from a cancelled one, which the result of RunKPFileDialog
// does not show.
bool HasKPFileDialogHook() { return static_cast<bool>(fileDialogHook()); }

bool RunKPFileDialog(TKPFileDialogRequest& aRequest) { return runFileDialog(aRequest); }

// Returns false when the user cancels and throws when the chosen file cannot be loaded. The
// picture is loaded into a local image first, so both outputs change together or not at all.
bool OpenVenuePicture(const QString& aInitialDir, QImage& aPicture, QString& aFileName)
{
    TKPFileDialogRequest r;
    r.Kind = kfd_OpenPicture;
    r.Filter = ResStr(KPStr::SOpenPictureFilter);
    r.FilterIndex = 1;
    r.InitialDir = folderOrDocuments(aInitialDir);
    if (!runFileDialog(r)) return false;
    QImage pic;
    try {
        LoadPictureFile(r.FileName, pic);
    } catch (const Exception& e) {
        // Both handlers wrap the reason in a text that names the file; they differ only in how the
        // message is obtained from the exception.
        throw Exception(UnableToOpenText(r.FileName, e.Message()));
    } catch (const std::exception& e) {
        throw Exception(UnableToOpenText(r.FileName, ExceptionText(e)));
    }
    aPicture = pic;
    aFileName = r.FileName;
    return true;
}

bool ExecuteSavePictureDialog(QString& aFolder, TKPSaveAsPicFormatTypes& aFormat, QString& aFileName)
{
    // A format beyond the last known one, for example from a damaged setting, is treated as JPEG
    // before it is used to preselect a filter.
    const TKPSaveAsPicFormatTypes format = aFormat <= sapf_BMP ? aFormat : sapf_JPG;
    TKPFileDialogRequest r;
    r.Kind = kfd_SavePicture;
    r.Filter = ResStr(KPStr::SSavePictureFilter);
    // Filter entries count from 1 and formats from 0, so the filters in the resource string must
    // stand in the order of the enumeration.
    r.FilterIndex = static_cast<int32_t>(format) + 1;
    r.DefaultExt = pictureExt(format);
    r.InitialDir = folderOrDocuments(aFolder);
    if (!runFileDialog(r)) return false;
    // The dialog reports the filter the user ended with: index 3 means ordinal 2. An index outside
    // 1 to 3 falls back to the format offered at the start.
    const TKPSaveAsPicFormatTypes chosen =
        r.FilterIndex >= 1 && r.FilterIndex <= 3 ? static_cast<TKPSaveAsPicFormatTypes>(r.FilterIndex - 1) : format;
    // The extension follows the chosen filter and not the typed name, so the name and the content
    // written later agree.
    aFileName = SetFileExt(r.FileName, pictureExt(chosen));
    aFormat = chosen;
    // The folder is handed back with a trailing slash, ready to be remembered as the starting
    // point of the next dialog.
    aFolder = QFileInfo(aFileName).absolutePath() + QLatin1Char('/');
    return true;
}

bool ExecuteOpenAnyFileDialog(QString& aFileName)
{
    TKPFileDialogRequest r;
    r.Kind = kfd_OpenAnyFile;
    r.Filter = ResStr(KPStr::SAnyFilesFilter);
    // On cancel aFileName keeps its former value.
    if (!runFileDialog(r)) return false;
    aFileName = r.FileName;
    return true;
}
