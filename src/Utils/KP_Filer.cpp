#include "KP_Filer.h"

#include "IniFile.h"
#include "KP_Common.h"
#include "KP_ResStr.h"
#include "W_Files.h"
#include "W_IniFiles.h"
#include "W_Physics.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

QString res(const char* s) { return QString::fromLatin1(s); }
QString section() { return res(KPStr::SIniProgram); }

/// An ordinal 0..aMax of the key, else (missing, unreadable or out of range) aCurrent.
template <typename E>
E readOrdinal(const TIniFile& aIni, const char* aKey, E aCurrent, uint32_t aMax)
{
    const int32_t v = aIni.ReadInteger(section(), res(aKey), static_cast<int32_t>(aCurrent));
    return v >= 0 && static_cast<uint32_t>(v) <= aMax ? static_cast<E>(v) : aCurrent;
}

/// A real of the key inside lo..hi, else aCurrent.
double readReal(const TIniFile& aIni, const char* aKey, double aCurrent, double lo, double hi)
{
    const double v = aIni.ReadFloat(section(), res(aKey), aCurrent);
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
    return !(GetFileDateTime(installer) > iniTime);
}

/// Opens the program's ini file, lets aWrite fill it and writes it. A failure
/// is not raised: the ini layer tells the user when the file cannot be
/// written, and the settings stay as they were on disk.
template <typename F>
void writePrgIni(F aWrite)
{
    try {
        const auto ini = CreatePrgIniFile();
        aWrite(*ini);
        ini->UpdateFile();
    } catch (...) {
    }
}

void writeFolder(const char* aKey, const QString& aFolder)
{
    writePrgIni([&](TIniFile& ini) { ini.WriteString(section(), res(aKey), aFolder); });
}

/// The key's folder from the program's ini file, else aDefault.
QString readFolder(const char* aKey, const QString& aDefault)
{
    try {
        const auto ini = CreatePrgIniFile();
        return ini->ReadString(section(), res(aKey), aDefault);
    } catch (...) {
        return aDefault;
    }
}

/// The folder aWord beside the program when it exists, else the documents folder.
QString defaultPrgSubFolder(const char* aWord)
{
    try {
        const QString folder = GetExeFolder() + res(aWord);
        if (QFileInfo(folder).isDir()) return folder + QLatin1Char('/');
        return GetMyDocumentsFolder();
    } catch (...) {
        return {};
    }
}

} // namespace

// ---------------------------------------------------------------- on an ini file the caller opened

void ReadProgramSettings(TIniFile& aIni)
{
    const bool fromIni = unitTypeFromIni(aIni) || !ReadInstallerDefaultUnits();
    if (fromIni) UnitType = readOrdinal(aIni, KPStr::SIniUnitType, UnitType, kpu_Feet);

    // conditions outside the absorption formula's domain are no settings
    AirAbs.T0 = readReal(aIni, KPStr::SIniAirAbs_T, AirAbs.T0, -WPhys::KelvinOffset + 1e-6, 1000);
    AirAbs.Hr = readReal(aIni, KPStr::SIniAirAbs_Hr, AirAbs.Hr, 0, 100);
    AirAbs.Ignore = aIni.ReadBool(section(), res(KPStr::SIniAirAbs_Ignore), AirAbs.Ignore);
    IsWhiteOnBlack = aIni.ReadBool(section(), res(KPStr::SIniIsWhiteOnBlack), IsWhiteOnBlack);
    ComPort = aIni.ReadString(section(), res(KPStr::SIniCom_Port), ComPort);
    DelaySpecType = readOrdinal(aIni, KPStr::SIniDelaySpecType, DelaySpecType, dsp_Distance);
    LoadDefaultFile = aIni.ReadBool(section(), res(KPStr::SIniLoadDefaultFile), LoadDefaultFile);
    CustomColors = aIni.ReadString(section(), res(KPStr::SIniCustomColors), CustomColors);
    IsWhiteOnBlackActive = IsWhiteOnBlack;
}

void WriteProgramSettings(TIniFile& aIni)
{
    aIni.WriteInteger(section(), res(KPStr::SIniUnitType), static_cast<int32_t>(UnitType));
    aIni.WriteBool(section(), res(KPStr::SIniIsWhiteOnBlack), IsWhiteOnBlack);
    aIni.WriteString(section(), res(KPStr::SIniCom_Port), ComPort);
    aIni.WriteInteger(section(), res(KPStr::SIniDelaySpecType), static_cast<int32_t>(DelaySpecType));
    aIni.WriteString(section(), res(KPStr::SIniCustomColors), CustomColors);
}

void WriteMainWindowRect(TIniFile& aIni, const TIntRect& aRect, bool aMaximized)
{
    aIni.WriteInteger(section(), res(KPStr::SIniMain_Left), aRect.Left);
    aIni.WriteInteger(section(), res(KPStr::SIniMain_Top), aRect.Top);
    aIni.WriteInteger(section(), res(KPStr::SIniMain_Right), aRect.Right);
    aIni.WriteInteger(section(), res(KPStr::SIniMain_Bottom), aRect.Bottom);
    aIni.WriteBool(section(), res(KPStr::SIniMain_Maximized), aMaximized);
}

// ---------------------------------------------------------------- on the program's ini file

void WriteAirAbsDefaults(const TKPAirAbsRec& aAirAbsRec)
{
    writePrgIni([&](TIniFile& ini) {
        ini.WriteFloat(section(), res(KPStr::SIniAirAbs_T), aAirAbsRec.T0);
        ini.WriteFloat(section(), res(KPStr::SIniAirAbs_Hr), aAirAbsRec.Hr);
        ini.WriteBool(section(), res(KPStr::SIniAirAbs_Ignore), aAirAbsRec.Ignore);
    });
}

void Write_VenueDir(const QString& aFolder) { writeFolder(KPStr::SIniVenueDir, aFolder); }
void Write_SpeakerDir(const QString& aFolder) { writeFolder(KPStr::SIniSpeakerDir, aFolder); }
void Write_VenuePicDir(const QString& aFolder) { writeFolder(KPStr::SIniVenuePicDir, aFolder); }

QString Read_VenueDir() { return readFolder(KPStr::SIniVenueDir, defaultPrgSubFolder(KPStr::SVenuesFolder)); }
QString Read_SpeakerDir() { return readFolder(KPStr::SIniSpeakerDir, defaultPrgSubFolder(KPStr::SSpeakersFolder)); }
QString Read_VenuePicDir() { return readFolder(KPStr::SIniVenuePicDir, GetMyDocumentsFolder()); }

void WriteSaveAsPicSettings(const QString& aFolder, const TKPSaveAsPicRec& aRec)
{
    writePrgIni([&](TIniFile& ini) {
        ini.WriteString(section(), res(KPStr::SIniSaveAsPicFolder), aFolder);
        ini.WriteInteger(section(), res(KPStr::SIniSaveAsPicResType), static_cast<int32_t>(aRec.ResType));
        ini.WriteInteger(section(), res(KPStr::SIniSaveAsPicFormatType), static_cast<int32_t>(aRec.FormatType));
        ini.WriteInteger(section(), res(KPStr::SIniSaveAsPicFactor), aRec.Factor);
    });
}

void ReadSaveAsPicSettings(QString& aFolder, TKPSaveAsPicRec& aRec)
{
    const QString docs = GetMyDocumentsFolder();
    try {
        const auto ini = CreatePrgIniFile();
        aFolder = ini->ReadString(section(), res(KPStr::SIniSaveAsPicFolder), docs);
        aRec.ResType = readOrdinal(*ini, KPStr::SIniSaveAsPicResType, aRec.ResType, sapr_User);
        aRec.FormatType = readOrdinal(*ini, KPStr::SIniSaveAsPicFormatType, aRec.FormatType, sapf_BMP);
        const int32_t factor = ini->ReadInteger(section(), res(KPStr::SIniSaveAsPicFactor), aRec.Factor);
        if (factor >= 1) aRec.Factor = factor;   // a factor below 1 makes no picture
    } catch (...) {
        aFolder = docs;
    }
}
