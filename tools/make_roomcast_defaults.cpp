// Writes the companion's default projects, "Default.rmn" in metres and
// "DefaultImp.rmn" in feet, through the companion's own project writer into
// the folder given as the argument (the build runs it beside the program).

#include "Roomcast_Filer.h"
#include "Roomcast_ResStr.h"

#include "KP_Common.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "WI_ProjectEnvelope.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace Roomcast;

namespace {

void WriteDefaultProject(const QString& aFileName, TKPUnitTypes aUnit)
{
    UnitType = aUnit;
    TRoomcastProjectRec p;
    p.Design = RoomcastDefaultDesign();
    Calc_Layout(p.Design);
    p.Unit = aUnit;
    auto S = TWStreamer::Create_SaveFile(aFileName);
    WriteProjectEnvelope(*S, ResStr(RoomcastStr::SPrincipalVersion), [&](TWStreamer& W) { WriteRoomcastProject(W, p); });
    S->CloseFile();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_roomcast_defaults <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    try {
        WriteDefaultProject(dir.filePath(ResStr(RoomcastStr::SDefaultFile)), kpu_Meter);
        WriteDefaultProject(dir.filePath(ResStr(RoomcastStr::SDefaultFileImp)), kpu_Feet);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
