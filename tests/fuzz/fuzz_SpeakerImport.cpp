// Fuzz target of the two speaker imports into a project: the binary speaker
// file (".ovs") and the positions text, each with "Create new" or "Add to
// existing" and a moved or refused overlay. The lead byte chooses: bit 0 the
// positions text, bit 1 adding, bit 2 refusing the further move; the rest is
// the file. The document holds one system and one zone before each input; an
// import that adds nothing must leave exactly that project, one that adds
// must write again.

#include "FuzzStream.h"
#include "FuzzWindowServices.h"
#include "KP_Database.h"
#include "KP_Groups.h"
#include "KP_Main.h"
#include "KP_System_Base.h"
#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray FuzzSectionBytes(TKPMain& aDoc)
{
    auto S = TWStreamer::Create_Memory();
    aDoc.StreamWriter(*S, false);
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

/// The document on the catalogue of data/ with its project before each input.
struct TFuzzImportProject
{
    TFuzzWindowServices Windows;
    TKPMain Doc;
    QByteArray Baseline;

    TFuzzImportProject()
    {
        fuzz::GuiApp();
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        if (!Doc.Setup_Database()) std::abort();
        SetProgramFilePathOverride(QString());
        Doc.Set_WindowServices(&Windows);
        Doc.NewProject();
        TKPSystemBase* sys = Doc.Add_System(Doc.Get_Database().Get_ProtoType(QStringLiteral("P12")));
        if (sys == nullptr) std::abort();
        TKPGroupSpeakersList& zones = Doc.Get_SpeakerGroups();
        TELIDObj id(zones.AddNew(grp_Speakers)->Get_ID(), 0);
        sys->Set_GroupID(&id, false);
        Windows.ImportOffset = {0.5, -1, 0};
        Windows.ImportAngle = 30;
        Windows.MoveOffset = {0, 2, 0};
        Baseline = FuzzSectionBytes(Doc);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static TFuzzImportProject project;
    HeadlessMsgBox::Clear();
    const bool positions = (data[0] & 1) != 0;
    project.Windows.ImportMode = (data[0] & 2) != 0 ? 1 : 0;
    project.Windows.MoveAnswer = (data[0] & 4) == 0;
    const QString file = fuzz::File(positions ? QStringLiteral("import.txt") : QStringLiteral("import.ovs"),
                                    fuzz::Bytes(data + 1, size - 1));
    bool imported = false;
    fuzz::Read([&] {
        imported = positions ? project.Doc.Speakers_Import_Pos(file) : project.Doc.Speakers_Import_Bin(file);
    });
    if (!imported) {
        if (FuzzSectionBytes(project.Doc) != project.Baseline) {
            std::fprintf(stderr, "import: refused, but the project changed\n");
            std::abort();
        }
        return 0;
    }
    (void)FuzzSectionBytes(project.Doc);
    auto B = fuzz::Stream(project.Baseline, false);
    project.Doc.StreamReader(*B);
    HeadlessMsgBox::Clear();
    return 0;
}
