#include "W_IniFiles.h"

#include "Platform/FileSystem.h"
#include "Platform/IniFile.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_ResStr.h"
#include "W_Strings.h"

std::unique_ptr<TIniFile> CreateIniFile(const QString& fileName)
{
    return std::make_unique<TIniFile>(fileName);
}

QString GetIniFileName()
{
    if (!PrgIniName.isEmpty()) return PrgIniName;
    return ExtractJustFilename(ProgramFilePath()) + QStringLiteral(".ini");
}

QString GetIniPathAppData()
{
    return GetAppDataFolder() + GetIniFileName();
}

QString GetIniPathExe()
{
    return GetExeFolder() + GetIniFileName();
}

std::unique_ptr<TIniFile> CreatePrgIniFile()
{
    return CreateIniFile(IsProgramPortable() ? GetIniPathExe() : GetIniPathAppData());
}

void WritePrgIniSettings(const std::function<void(TIniFile&)>& aWrite)
{
    const auto ini = CreatePrgIniFile();
    try {
        aWrite(*ini);
    } catch (const EIniFileError& e) {
        TellIniWriteFailure(e.Message());   // a setting too long for the file; the others are written
    }
    ini->UpdateFileOrTell();
}

void IniReadSectionValues(TIniFile& ini, const QString& section, QStringList& list)
{
    QStringList keys;
    ini.ReadSection(section, keys);
    for (const QString& k : keys) list.append(ini.ReadString(section, k, QString()));
}

void IniWriteFontStyleSet(TIniFile& ini, const QString& section, const QString& key, TFontStyleSet set)
{
    QStringList items;
    for (uint32_t t = gfsBold; t <= gfsStrikeOut; ++t)
        if (set.Contains(TFontStyleTypes(t))) items.append(QString::number(t));
    ini.WriteString(section, key, items.join(QLatin1Char(',')));
}

void IniReadFontStyleSet(TIniFile& ini, const QString& section, const QString& key, TFontStyleSet& set)
{
    const QString s = ini.ReadString(section, key, QString());
    if (s.trimmed().isEmpty()) return;
    const QStringList items = s.split(QLatin1Char(','));
    TFontStyleSet r;
    for (int i = 0; i < items.size() && i < 4; ++i) {
        const int32_t n = StrToInt(items[i]);
        if (n >= 0 && n <= int32_t(gfsStrikeOut)) r.Include(TFontStyleTypes(n));
    }
    set = r;
}

void WriteIniAutoUpdating()
{
    auto ini = CreatePrgIniFile();
    ini->WriteBool(ResStr(WStr::SIniSectionDesktop), ResStr(WStr::SIniKeyAutoUpdating), AutoUpdatingFlag);
    ini->UpdateFile();
}

void ReadIniAutoUpdating(TIniFile* ini)
{
    const QString sec = ResStr(WStr::SIniSectionDesktop), key = ResStr(WStr::SIniKeyAutoUpdating);
    if (ini) {
        AutoUpdatingFlag = ini->ReadBool(sec, key, AutoUpdatingFlag);
        return;
    }
    try {
        auto own = CreatePrgIniFile();
        AutoUpdatingFlag = own->ReadBool(sec, key, AutoUpdatingFlag);
    } catch (const Exception&) {
        // no settings folder: the flag keeps its value
    }
}
