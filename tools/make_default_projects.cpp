// Writes the default projects of the program, "Default.orva3" (metres) and
// "DefaultImp.orva3" (feet), through the program's own project writer: a
// small hall (stage, floor and a raked balcony) with a flown line array left
// and right, a cardioid subwoofer group on the floor in front of the stage and
// two front fills, all of the shipped catalogue's products.
//
//     make_default_projects [data folder]
//
// The folder defaults to the source tree's data/. The files are committed;
// the build and the tests do not run this tool.

#include "KP_Common.h"
#include "KP_Database.h"
#include "KP_DrawGL_Form.h"
#include "KP_Main.h"
#include "KP_MainForm.h"
#include "KP_Program.h"
#include "KP_System_Base.h"
#include "KP_System_LynArray_Base.h"
#include "KP_System_LynSpeaker.h"
#include "KP_Venue.h"
#include "KP_VenueItemQuad.h"
#include "Platform/Exception.h"
#include "Platform/FileSystem.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <vector>

namespace {

struct TPlane
{
    const char* Name;
    TKPAudienceTypes Audience;
    double W1, W2, D, dH;
    T3Vector Pos;   ///< middle of the front edge, metres
};

struct TSystem
{
    const char* Product;
    const char* Name;
    T3Vector Pos;   ///< metres
    double HorizAngle;   ///< degrees
    double VertAngle;    ///< degrees, the tilt of a flown array's top
    std::vector<double> Splays;   ///< degrees, of each cabinet of an array to the one above it
};

const TPlane Planes[] = {
    {"Stage", kpa_NoAudience, 14, 14, 8, 0, {-8, 0, 1.2}},
    {"Floor", kpa_Standing, 22, 26, 24, 0, {1, 0, 0}},
    {"Balcony", kpa_Seated, 26, 28, 9, 3.5, {25, 0, 4}},
};

const TSystem Systems[] = {
    // the arrays curve from the back of the balcony down to the floor some 9 m
    // in front of the stage
    {"LynK10", "Main L", {0, -7.5, 8.5}, 8, -1, {0, 1, 2, 3, 4, 5, 6, 7}},
    {"LynK10", "Main R", {0, 7.5, 8.5}, -8, -1, {0, 1, 2, 3, 4, 5, 6, 7}},
    {"CardioSub_S118", "Sub Centre", {0.5, 0, 0}, 0, 0, {}},
    {"P12", "Front Fill L", {0.6, -3.5, 1.2}, 15, 0, {}},
    {"P12", "Front Fill R", {0.6, 3.5, 1.2}, -15, 0, {}},
};

void Build_Project(TKPProgram& aProgram)
{
    TKPMain& doc = aProgram.Main();
    TKPVenue& venue = doc.Get_Venue();
    for (const TPlane& p : Planes) {
        TKPVenueItemQuad* q = venue.Add_NewVenueItem_Quad(nullptr, 0, true);
        TKPVenueQuadParamsRec r;
        InitQuadParamsRec(r, false);
        r.W1 = p.W1;
        r.W2 = p.W2;
        r.IsAnIso = p.W2 != p.W1;   // shown and edited as the trapezoids they are
        r.D = p.D;
        r.dH = p.dH;
        r.Pos = p.Pos;
        q->Set_QuadParams(r);
        q->Set_NameStr(QString::fromLatin1(p.Name));
        q->Set_AudienceType(p.Audience);
        q->Setup(false);
    }
    for (const TSystem& s : Systems) {
        TKPPrototype* proto = doc.Get_Database().Get_ProtoType(QString::fromLatin1(s.Product));
        if (!proto) throw Exception(QStringLiteral("no product ") + QLatin1String(s.Product));
        TKPSystemBase* sys = doc.Add_System(proto);
        if (!sys) throw Exception(QStringLiteral("no system of ") + QLatin1String(s.Product));
        doc.Build_Default(proto, nullptr, *sys);
        sys->Set_NameStr(QString::fromLatin1(s.Name));
        TKPPosRec pos = sys->Get_Position();
        pos.P = s.Pos;
        pos.A.b = s.HorizAngle;
        if (s.VertAngle != 0) pos.A.a = s.VertAngle;
        sys->Set_Position(pos);
        if (auto* array = dynamic_cast<TKPSystemLynArrayBase*>(sys))
            for (size_t i = 0; i < s.Splays.size(); ++i)
                if (TKPSystemLynSpeaker* cabinet = array->Get_ArraySpeaker(int32_t(i))) cabinet->Set_RigAngleValue(s.Splays[i]);
        sys->Setup(false);
    }
    doc.UnSelectAll();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Setup_ProgramNames();
    QApplication app(argc, argv);
    const QString folder = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(SP_SOURCE_DIR "/data"))
                               .absolutePath();
    try {
        SetProgramFilePathOverride(folder + QStringLiteral("/sonaplan"));
        TKPProgram program;
        if (!program.Main().Setup_Database()) throw Exception(QStringLiteral("the catalogue does not load"));
        for (TKPUnitTypes unit : {kpu_Meter, kpu_Feet}) {
            UnitType = kpu_Meter;
            program.MainForm().NewProject();
            Build_Project(program);
            if (unit == kpu_Feet) {
                program.Main().Convert_Units(kpu_Feet, kpu_Meter);
                UnitType = kpu_Feet;
                program.Main().UpdatePos_AllSystems();
                program.Main().Setup_AllSystems();
                program.Main().Get_Venue().Setup();
            }
            program.MainForm().DrawGL_Rebuild();
            // the hall from the side, a little closer and in the middle of the view
            TForm_DrawGL& view = program.MainForm().Form_DrawGL();
            view.Set_VenueViewType(vvt_3D2);
            TKPDrawViewRec camera = view.Get_DrawView();
            camera.ViewPort_Zoom = 0.85;
            camera.ViewPort_Shift = T2Vector(70, 12);
            view.Set_DrawView(camera);
            const QString file =
                folder + (unit == kpu_Feet ? QStringLiteral("/DefaultImp.orva3") : QStringLiteral("/Default.orva3"));
            program.MainForm().Save_Direct(file);
            std::printf("%s\n", qPrintable(file));
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "make_default_projects: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
