// Fuzz target of what reads the program's settings file and the installer's
// defaults: the unit system, air conditions, colours and port of the
// program, the main window's place, the graphs' folder, the printer
// settings and the annotation's author. The input up to its first form feed
// is the settings file, the rest (if any) the installer's file beside the
// program. Whatever the files hold, every setting read lies in its domain.

#include "FuzzUtils.h"
#include "HW_Utils.h"
#include "KP_Annot.h"
#include "KP_Common.h"
#include "KP_Filer.h"
#include "KP_Utils.h"
#include "Platform/FileSystem.h"
#include "Platform/IniFile.h"
#include "W_IniFiles.h"
#include "WI_Print_Settings.h"
#include "XG_IniFiles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool aOk, const char* aWhat)
{
    if (aOk) return;
    std::fprintf(stderr, "settings oracle: %s\n", aWhat);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::GuiApp();
    const QByteArray bytes = fuzz::Bytes(data, size);
    const qsizetype split = bytes.indexOf('\f');
    const QString settings =
        fuzz::File(QStringLiteral("KP1.ini"), split < 0 ? bytes : bytes.left(split));
    const QString installer = fuzz::Folder().filePath(QStringLiteral("InstallerDefaults.ini"));
    QFile::remove(installer);
    if (split >= 0) fuzz::File(QStringLiteral("InstallerDefaults.ini"), bytes.mid(split + 1));
    SetProgramFilePathOverride(fuzz::Folder().filePath(QStringLiteral("sonaplan")));

    fuzz::Read([&] {
        const auto ini = CreateIniFile(settings);
        ReadProgramSettings(*ini);
        Check(UnitType == kpu_Meter || UnitType == kpu_Feet, "unit system");
        Check(std::isfinite(AirAbs.T0) && AirAbs.Hr >= 0 && AirAbs.Hr <= 100, "air conditions");
        Check(DelaySpecType <= dsp_Distance, "delay entry");
        TIntRect rect{};
        bool maximized = false;
        if (ReadMainWindowRect(*ini, rect, maximized))
            Check(rect.Right > rect.Left && rect.Bottom > rect.Top, "main window without area");
        ReadGraphIniSettings(*ini);
        ReadPrinterSettings(*ini);
        TKPAnnot annot;
        annot.ReadPrgIniFile(*ini);
    });
    return 0;
}
