// Fuzz target of the speaker clipboard image and the speaker file: the
// first byte says which of the two the rest is. The project holds one
// system; a read that fails leaves no incoming system, one that reads is
// renamed against the project, moved and handed over, and the project is
// put back for the next input.

#include "FuzzStream.h"
#include "KP_Database.h"
#include "KP_Main.h"
#include "KP_SpeakerClipboard.h"
#include "KP_System_Base.h"
#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"

#include <cstdlib>

namespace {

/// The document on the catalogue of data/ with one system.
struct TFuzzSpeakerProject
{
    TKPMain Doc;

    TFuzzSpeakerProject()
    {
        fuzz::GuiApp();
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        if (!Doc.Setup_Database()) std::abort();
        SetProgramFilePathOverride(QString());
        Doc.NewProject();
        if (Doc.Add_System(Doc.Get_Database().Get_Prototype_Sim_Point()) == nullptr) std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFuzzSpeakerProject project;
    if (size == 0) return 0;
    HeadlessMsgBox::Clear();
    const bool isFile = (data[0] & 1) != 0;
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), false);
    TKPSpeakerClipboardList clip;
    try {
        if (isFile)
            clip.ReadFileContent(*S, project.Doc.Get_Database(), project.Doc.Get_Systems());
        else
            clip.ReadImage(*S, project.Doc.Get_Database(), project.Doc.Get_Systems());
    } catch (const Exception&) {
        if (clip.Get_Systems().Count() != 0) std::abort();
        return 0;
    }
    clip.Check_Collision(project.Doc.Get_Systems());
    clip.Speakers_ShiftRot({1, 2, 0}, 30);
    TObjList received;
    clip.Transfer(received);
    if (clip.Get_Systems().Count() != 0) std::abort();
    for (int32_t i = 0; i < received.Count(); ++i) {
        auto* sys = received.Get<TKPSystemBase>(i);
        try {
            sys->AfterLoadProject();
        } catch (const Exception&) {
            // completing a system read may refuse it
        }
    }
    HeadlessMsgBox::Clear();
    return 0;
}
