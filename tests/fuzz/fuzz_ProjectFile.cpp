// Fuzz target of a whole project file opened into a new project, as the main
// window opens one without its windows: the envelope, then the main window's
// section (the document's section or an older rigging program's project,
// the 3D view's block, the named views, the speaker list's kind and the map
// saving switch), read from the file with partial reading allowed as an
// open does; a project that reads is completed and written again.

#include "FuzzStream.h"
#include "KP_Database.h"
#include "KP_DrawGL.h"
#include "KP_Main.h"
#include "KP_Views.h"
#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"
#include "WI_ProjectEnvelope.h"

#include <cstdlib>

namespace {

/// The version of the main window's section that the program writes.
constexpr int32_t FuzzMainSectionVersion = 22;

/// The document on the catalogue of data/ and the windows' logic a project
/// file fills.
struct TFuzzProjectFile
{
    TKPMain Doc;
    std::unique_ptr<TKPDrawGLControl> View;
    std::unique_ptr<TKPViews> Views;

    TFuzzProjectFile()
    {
        fuzz::GuiApp();
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        if (!Doc.Setup_Database()) std::abort();
        SetProgramFilePathOverride(QString());
    }

    void BeforeLoad()
    {
        Doc.NewProject();
        View = std::make_unique<TKPDrawGLControl>(false);
        Views = std::make_unique<TKPViews>();
    }

    void ReadSection(TWStreamer& S)
    {
        const int32_t version = S.ReadBegin(FuzzMainSectionVersion);
        if (version < 10) {
            Doc.StreamReader_LynSoft2(S, version);
        } else {
            Doc.StreamReader(S);
            TKPDrawGLWindowRec rec;
            ReadDrawGLWindowBlock(S, *View, rec);
            if (version >= 20) {
                Views->StreamReader(S);
                TKPSpeakerListShowTypes listType = slst_Orva1;
                S.ReadEnum(listType, slst_Dev + 1, 21);
                bool saving = false;
                if (version >= 22) S.ReadBoolean(saving, 22);
            }
        }
        S.ReadEnd();
    }

    QByteArray SectionBytes()
    {
        auto S = TWStreamer::Create_Memory();
        S->WriteBegin(FuzzMainSectionVersion);
        Doc.StreamWriter(*S, true);
        WriteDrawGLWindowBlock(*View, TKPDrawGLWindowRec{}, *S);
        Views->StreamWriter(*S);
        S->WriteType(slst_Orva1);
        S->WriteBoolean(false);
        S->WriteEnd();
        return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFuzzProjectFile project;
    HeadlessMsgBox::Clear();
    project.BeforeLoad();
    const QString file = fuzz::File(QStringLiteral("project.orva3"), fuzz::Bytes(data, size));
    const QString prg = QStringLiteral("Orva Lynsoft 000 2.000");
    bool read = false;
    fuzz::Read([&] {
        std::unique_ptr<TWStreamer> S = TWStreamer::Create_OpenFile(file, true);
        ReadProjectEnvelope(*S, prg, prg, [&](TWStreamer& R, const TFileVersionRec&) { project.ReadSection(R); });
        read = true;
    });
    if (read) {
        fuzz::Read([&] {
            project.Doc.AfterLoadProject();
            project.Views->AfterLoadProject();
        });
    }
    (void)project.SectionBytes();
    HeadlessMsgBox::Clear();
    return 0;
}
