#include "XG_IniFiles.h"

#include "Platform/IniFile.h"
#include "W_Files.h"
#include "W_IniFiles.h"

namespace {

const QString SecGraphs = QStringLiteral("Graphs");
const QString SecProgram = QStringLiteral("Program");
const QString SecPicture = QStringLiteral("Export as Picture");

} // namespace

void ReadGraphIniSettings(TIniFile& aIni)
{
    TCurveDefaultsRec& d = GraphCurveDefaults;
    d.CurveNameStub = aIni.ReadString(SecGraphs, QStringLiteral("CurveNameStub"), d.CurveNameStub);
    d.CurveSelDrawType = static_cast<TCurveSelDrawTypes>(
        aIni.ReadInteger(SecGraphs, QStringLiteral("CurveDrawType"), static_cast<int32_t>(d.CurveSelDrawType)));
    d.CurveSelDrawLimit = aIni.ReadInteger(SecGraphs, QStringLiteral("CurveSelDrawLimit"), d.CurveSelDrawLimit);
    d.LegendsDrawLimit = aIni.ReadInteger(SecGraphs, QStringLiteral("LegendsDrawLimit"), d.LegendsDrawLimit);
}

QString ReadGraphInitialDir()
{
    const QString docs = GetMyDocumentsFolder();
    try {
        const std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
        return ini->ReadString(SecProgram, QStringLiteral("GraphInitialDir"), docs);
    } catch (const Exception&) {
        return docs;
    }
}

void WriteGraphInitialDir(const QString& aFolder)
{
    try {
        const std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
        ini->WriteString(SecProgram, QStringLiteral("GraphInitialDir"), aFolder);
        ini->UpdateFileOrTell();
    } catch (const Exception&) {
        // no settings folder: the folder is only a convenience for the next file dialog
    }
}

void ReadPictureIniSettings(bool& aRightSide, TSavePicFormatTypes& aSaveFormat, QString& aStyleName,
                            QString& aFolder)
{
    try {
        const std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
        aRightSide = ini->ReadBool(SecPicture, QStringLiteral("CtrlRightSide"), aRightSide);
        aStyleName = ini->ReadString(SecPicture, QStringLiteral("PicStylename"), aStyleName);
        const int32_t f =
            ini->ReadInteger(SecGraphs, QStringLiteral("CopyPicSavePicFormat"), static_cast<int32_t>(aSaveFormat));
        if (f >= int(spf_WMF) && f <= int(spf_BMP)) aSaveFormat = static_cast<TSavePicFormatTypes>(f);
        aFolder = ini->ReadString(SecGraphs, QStringLiteral("CopyPicFolder"), aFolder);
    } catch (const Exception&) {
        // no settings folder: keep what could not be read
    }
}

void WritePictureIniSettings(bool aRightSide, TSavePicFormatTypes aSaveFormat, const QString& aStyleName,
                             const QString& aFolder)
{
    try {
        const std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
        ini->WriteBool(SecPicture, QStringLiteral("CtrlRightSide"), aRightSide);
        ini->WriteString(SecPicture, QStringLiteral("PicStylename"), aStyleName);
        ini->WriteInteger(SecGraphs, QStringLiteral("CopyPicSavePicFormat"), static_cast<int32_t>(aSaveFormat));
        ini->WriteString(SecGraphs, QStringLiteral("CopyPicFolder"), aFolder);
        ini->UpdateFileOrTell();
    } catch (const Exception&) {
        // no settings folder: picture settings are a convenience; the picture itself is saved elsewhere
    }
}
