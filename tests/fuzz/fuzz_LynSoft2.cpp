// Fuzz target of the older rigging program's projects: the main-window
// section and everything in it (element types, product names, array
// variants, positions as text, planes, curve graphs, retired blocks) come
// from the input. The document reads it on the catalogue of data/; a project
// that fails to read must leave the document's project as it was.

#include "FuzzStream.h"
#include "KP_Database.h"
#include "KP_Main.h"
#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"

#include <cstdlib>

namespace {

QByteArray FuzzLyn2Bytes(TKPMain& aDoc)
{
    auto S = TWStreamer::Create_Memory();
    aDoc.StreamWriter(*S, false);
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

struct TFuzzLyn2Project
{
    TKPMain Doc;
    QByteArray Baseline;

    TFuzzLyn2Project()
    {
        fuzz::GuiApp();
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        if (!Doc.Setup_Database()) std::abort();
        SetProgramFilePathOverride(QString());
        Doc.NewProject();
        Baseline = FuzzLyn2Bytes(Doc);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFuzzLyn2Project project;
    HeadlessMsgBox::Clear();
    const TKPUnitTypes unit = UnitType;
    auto S = fuzz::Stream(fuzz::Bytes(data, size), false);
    try {
        const int32_t v = S->ReadBegin(21);
        project.Doc.StreamReader_LynSoft2(*S, v);
        S->ReadEnd();
    } catch (const Exception&) {
        if (FuzzLyn2Bytes(project.Doc) != project.Baseline) std::abort();
    }
    // back to the project before the input (the map parameters outlive a new project)
    project.Doc.NewProject();
    UnitType = unit;
    auto B = fuzz::Stream(project.Baseline, false);
    project.Doc.StreamReader(*B);
    HeadlessMsgBox::Clear();
    return 0;
}
