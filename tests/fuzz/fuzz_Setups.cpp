// Fuzz target of the database's settings files beside the program, both in
// INI form: the controller setups ("Setups.txt") and the default speaker
// settings. A bad section is listed in the error box and dropped.

#include "FuzzUtils.h"
#include "KP_Database.h"
#include "KP_Utils.h"
#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool placed = [] {
        SetProgramFilePathOverride(fuzz::Folder().filePath(QStringLiteral("sonaplan")));
        return true;
    }();
    (void)placed;
    const QByteArray bytes = fuzz::Bytes(data, size);
    fuzz::File(SetupsFile, bytes);
    fuzz::File(DefSpeakerSettingsFile, bytes);
    TKPDataBase db;
    fuzz::Read([&] { db.Read_Setups(); });
    fuzz::Read([&] { db.Read_DefSpeakerSettings(); });
    HeadlessMsgBox::Clear();
    return 0;
}
