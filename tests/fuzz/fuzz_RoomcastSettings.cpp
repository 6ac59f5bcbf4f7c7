// Fuzz target of what reads Roomcast's settings file and the installer's
// defaults: the unit setting and the default-project switch. The lead byte
// chooses: bit 0 the installer's file newer than the settings file, bit 1 no
// settings file; the input up to its first form feed is the settings file,
// the rest (if any) the installer's file beside the program. Whatever the
// files hold, the unit setting is a unit and the unit in force stays.

#include "FuzzUtils.h"
#include "KP_Utils.h"
#include "Platform/FileSystem.h"
#include "Platform/IniFile.h"
#include "Roomcast_Filer.h"
#include "W_IniFiles.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace Roomcast;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzz::GuiApp();
    const QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    const qsizetype split = bytes.indexOf('\f');
    const QString settings = fuzz::File(QStringLiteral("Roomcast.ini"), split < 0 ? bytes : bytes.left(split));
    const QString installer = fuzz::Folder().filePath(QStringLiteral("InstallerDefaults.ini"));
    QFile::remove(installer);
    if (split >= 0) {
        fuzz::File(QStringLiteral("InstallerDefaults.ini"), bytes.mid(split + 1));
        // the order of the two files by time, as the lead byte says
        const QDateTime when = QDateTime::currentDateTime();
        QFile file(installer);
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(when.addSecs((data[0] & 1) != 0 ? 3600 : -3600), QFileDevice::FileModificationTime))
            std::abort();
    }
    if ((data[0] & 2) != 0) QFile::remove(settings);
    SetProgramFilePathOverride(fuzz::Folder().filePath(QStringLiteral("Roomcast")));

    const TKPUnitTypes inForce = UnitType;
    fuzz::Read([&] {
        const auto ini = CreateIniFile(settings);
        Read_ProgramSettings(*ini);
    });
    if ((RoomcastUnitSetting != kpu_Meter && RoomcastUnitSetting != kpu_Feet) || UnitType != inForce) {
        std::fprintf(stderr, "settings oracle: unit setting %d, unit in force %d\n", int(RoomcastUnitSetting),
                     int(UnitType));
        std::abort();
    }
    return 0;
}
