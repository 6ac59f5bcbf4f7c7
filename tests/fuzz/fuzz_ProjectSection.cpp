// Fuzz target of the document's section of a project file: system counts,
// kinds and products, the venue, the zones and every older version come
// from the input. The document holds one system and one zone before each
// input; a section that fails to read must leave exactly that project, one
// that reads must write again and be completed.

#include "FuzzStream.h"
#include "KP_Database.h"
#include "KP_Groups.h"
#include "KP_Main.h"
#include "KP_System_Base.h"
#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"

#include <cstdlib>

namespace {

QByteArray FuzzSectionBytes(TKPMain& aDoc)
{
    auto S = TWStreamer::Create_Memory();
    aDoc.StreamWriter(*S, false);
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

/// The document on the catalogue of data/ with its project before each input.
struct TFuzzProject
{
    TKPMain Doc;
    QByteArray Baseline;

    TFuzzProject()
    {
        fuzz::GuiApp();
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        if (!Doc.Setup_Database()) std::abort();
        SetProgramFilePathOverride(QString());
        Doc.NewProject();
        TKPSystemBase* sys = Doc.Add_System(Doc.Get_Database().Get_Prototype_Sim_Point());
        if (sys == nullptr) std::abort();
        TKPGroupSpeakers* zone = Doc.Get_SpeakerGroups().AddNew(grp_Speakers);
        TELIDObj id(zone->Get_ID(), 0);
        sys->Set_GroupID(&id, false);
        Baseline = FuzzSectionBytes(Doc);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFuzzProject project;
    HeadlessMsgBox::Clear();
    auto S = fuzz::Stream(fuzz::Bytes(data, size), false);
    try {
        project.Doc.StreamReader(*S);
    } catch (const Exception&) {
        if (FuzzSectionBytes(project.Doc) != project.Baseline) std::abort();
        return 0;
    }
    try {
        FuzzSectionBytes(project.Doc);
        project.Doc.AfterLoadProject();
    } catch (const Exception&) {
        // completing what was read may refuse it; the project was replaced all the same
    }
    auto B = fuzz::Stream(project.Baseline, false);
    project.Doc.StreamReader(*B);
    HeadlessMsgBox::Clear();
    return 0;
}
