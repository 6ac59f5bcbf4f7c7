// The document's systems on the clipboard: copy and paste within one
// instance, images of another instance or of another kind, the collision
// question, the export to the clipboard and the equipment list as text.

#include "../ExeTestUtils.h"
#include "../SpeakerTestUtils.h"
#include "TestApp.h"

#include "KP_EquipmentList.h"
#include "KP_Prototype_Items.h"
#include "KP_SpeakerClipboard.h"
#include "KP_System_WedgeCluster.h"
#include "KP_UndoList.h"
#include "Platform/Clipboard.h"
#include "Platform/MsgBox.h"

#include <QClipboard>
#include <QGuiApplication>

#include <set>

namespace {

// Calls the document's own copy and paste without the command layer, so a refused image arrives
// here as an exception and not as a message box.
class SpeakerPaste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(EnsureTestApp(), nullptr);
        Doc = NewTestDocument(&Services);
        HeadlessMsgBox::Clear();
        // Known text on the clipboard lets a test see whether a copy replaced it or left it alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        HeadlessMsgBox::Clear();
        Clear_UndoLists();
    }

    /// Puts an image of the source's systems, as another instance wrote it, on the clipboard.
    void PutForeignImage(TKPMain& aSource)
    {
        TKPSpeakerClipboardList clip;
        clip.Set_WriteAll();
        auto S = TWStreamer::Create_Memory();
        // A number other than this process's own makes the reader take the image for another
        // instance's.
        clip.WriteImage(*S, aSource.Get_Database(), aSource.Get_Systems(), SpeakerClipInstance() + 1);
        ASSERT_TRUE(ClipboardSetData(SpeakerClipboardFormat, QByteArray(S->Memory(), S->Size()), QString()));
    }

    // Declared ahead of the document, which uses it and must be destroyed first.
    TTestWindowServices Services;
    std::unique_ptr<TKPMain> Doc;
};

} // namespace

TEST_F(SpeakerPaste, CopiedSystemsPasteRenamedSelectedAndWithIDsOfTheirOwn)
{
    TKPSystemBase* left1 = SpeakerTestAdd(*Doc, "Sim_PPoint", "Left 1", {1, 1, 1});
    // Left out of the selection: it is not copied and serves to occupy the name "Left 2".
    SpeakerTestAdd(*Doc, "Sim_PPoint", "Left 2", {3, 1, 1});
    TKPSystemBase* array = SpeakerTestAdd(*Doc, "Sim_PPoint", "Array 1 left", {5, 1, 1});
    left1->Set_IsSelected(true);
    array->Set_IsSelected(true);
    ASSERT_NO_THROW(Doc->Edit_Copy());
    EXPECT_TRUE(ClipboardHasFormat(SpeakerClipboardFormat));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());   // no text form

    // They land where the originals stand: the user is asked first.
    const QByteArray before = SectionBytes(*Doc);
    // Queued in advance, since the question is answered from the queue while Edit_Paste is
    // running.
    HeadlessMsgBox::QueueAnswer(mrCancel);
    EXPECT_FALSE(Doc->Edit_Paste());
    EXPECT_EQ(SectionBytes(*Doc), before);
    EXPECT_EQ(Services.Count("Ask_Confirm"), 1) << "asked through the window services";
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.startsWith(
        QStringLiteral("Some of incoming speakers collide with existing speakers.\r\n")));

    // Each clashing name takes the next number no system holds: "Left 1"
    // passes "Left 2" on its way to "Left 3"; they come in the order copied.
    HeadlessMsgBox::QueueAnswer(mrOk);
    // Uses the same clipboard content again, so the cancelled paste must not have used it up.
    ASSERT_TRUE(Doc->Edit_Paste());
    EXPECT_EQ(SpeakerTestNames(Doc->Get_Systems()),
              (QStringList{QStringLiteral("Left 1"), QStringLiteral("Left 2"), QStringLiteral("Array 1 left"),
                           QStringLiteral("Left 3"), QStringLiteral("Array 2 left")}));
    // The pasted systems stand at 3 and 4. The two originals that were selected for the copy must
    // have lost their selection.
    for (int32_t i = 0; i < Doc->Get_NumSystems(); ++i) EXPECT_EQ(Doc->Get_System(i)->Get_IsSelected(), i >= 3) << i;
    // Name, ID and selection differ on purpose, so the comparison takes the blocks behind them.
    EXPECT_EQ(SpeakerTestBlock(*Doc->Get_System(3)), SpeakerTestBlock(*left1));
    std::set<int64_t> ids;
    for (int32_t i = 0; i < Doc->Get_NumSystems(); ++i) ids.insert(Doc->Get_System(i)->Get_ID());
    // Three systems and two copies make 5; a shared ID would collapse in the set and give fewer.
    EXPECT_EQ(ids.size(), 5u);

    // Written by this instance.
    TKPSpeakerClipboardList clip;
    ASSERT_TRUE(clip.ReadFromClipboard(Doc->Get_Database(), Doc->Get_Systems()));
    EXPECT_FALSE(clip.Get_IsOtherInstance());
}

TEST_F(SpeakerPaste, ForeignEmptyOrMissingImagesPasteNothing)
{
    auto source = NewTestDocument();
    SpeakerTestAdd(*source, "Sim_PPoint", "Far", {40, 40, 1});
    // Far enough from the incoming system at (40, 40, 1) that the collision question does not come
    // up.
    SpeakerTestAdd(*Doc, "Sim_PPoint", "Here", {1, 1, 1});

    // Another instance's image pastes without a question when nothing collides.
    PutForeignImage(*source);
    TKPSpeakerClipboardList clip;
    // A separate read, to look at the origin of the image; the paste below reads the clipboard for
    // itself.
    ASSERT_TRUE(clip.ReadFromClipboard(Doc->Get_Database(), Doc->Get_Systems()));
    EXPECT_TRUE(clip.Get_IsOtherInstance());
    EXPECT_TRUE(Doc->Edit_Paste());
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
    EXPECT_EQ(SpeakerTestNames(Doc->Get_Systems()), (QStringList{QStringLiteral("Here"), QStringLiteral("Far")}));

    // Taken after the successful paste, so the state to be kept holds both systems.
    const QByteArray before = SectionBytes(*Doc);
    // An image that cannot be read raises its reason for the command to show.
    const auto pasteNothing = [&](const char* aName, bool aRaises) {
        SCOPED_TRACE(aName);
        HeadlessMsgBox::Clear();
        QString reason;
        try {
            EXPECT_FALSE(Doc->Edit_Paste());
        } catch (const Exception& e) {
            reason = e.Message();
        }
        EXPECT_EQ(SectionBytes(*Doc), before);
        EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << "the document shows nothing itself";
        EXPECT_EQ(!reason.isEmpty(), aRaises);
        return reason;
    };

    // Nothing selected: an image of no system.
    Doc->UnSelectAll();
    // Copying without a selection is not an error; it must not throw, and the paste that follows
    // returns false quietly.
    ASSERT_NO_THROW(Doc->Edit_Copy());
    pasteNothing("no system", false);

    // Another kind of data under the speaker format.
    auto S = TWStreamer::Create_Memory();
    // The stream starts with a different identifying text, which is what the reader must reject.
    S->WriteString(QStringLiteral("ORVA Venue 000 1.000"));
    S->WriteInt(0);
    ASSERT_TRUE(ClipboardSetData(SpeakerClipboardFormat, QByteArray(S->Memory(), S->Size()), QString()));
    EXPECT_EQ(pasteNothing("other magic", true), QStringLiteral("Data format of speaker records not compatible."));

    // A damaged image.
    {
        TKPSpeakerClipboardList whole;
        whole.Set_WriteAll();
        auto W = TWStreamer::Create_Memory();
        whole.WriteImage(*W, source->Get_Database(), source->Get_Systems(), 5);
        // Half the bytes of a complete image. The check below asks for a reason but not for its
        // wording.
        ASSERT_TRUE(ClipboardSetData(SpeakerClipboardFormat, QByteArray(W->Memory(), W->Size() / 2), QString()));
    }
    pasteNothing("cut short", true);

    // No speaker data at all.
    QGuiApplication::clipboard()->setText(QStringLiteral("just text"));
    // Setting text replaces the whole clipboard content, the damaged image included, so this is
    // the case without the speaker format.
    pasteNothing("text only", false);
}

TEST_F(SpeakerPaste, ExportToTheClipboardLeavesMutedSystemsOutUnlessIncluded)
{
    TKPSystemBase* a = SpeakerTestAdd(*Doc, "Sim_PPoint", "A", {1, 1, 1});
    TKPSystemBase* b = SpeakerTestAdd(*Doc, "Sim_PPoint", "B", {3, 1, 1});
    a->Set_IsSystemMute(true);
    b->Set_IsSystemMute(true);
    TKPExportSpeakerRec params;
    params.OutputType = dst_Clipboard;

    // Reads into a new document each time, so that the names come from the clipboard and not from
    // the systems in Doc.
    const auto onClipboard = [&] {
        auto other = NewTestDocument();
        TKPSpeakerClipboardList clip;
        clip.ReadFromClipboard(other->Get_Database(), other->Get_Systems());
        return SpeakerTestNames(clip.Get_Systems());
    };
    Doc->Speaker_Export_Bin(false, params);
    // With both systems muted the export still writes an image, one without systems.
    EXPECT_TRUE(ClipboardHasFormat(SpeakerClipboardFormat));   // an empty set
    EXPECT_TRUE(onClipboard().isEmpty());
    params.InclMuted = true;
    Doc->Speaker_Export_Bin(false, params);
    EXPECT_EQ(onClipboard(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(SpeakerPaste, EquipmentListGoesToTheClipboardAsText)
{
    TKPEquipmentRecords& list = Doc->Get_EquipmentRecords();
    Doc->EquipmentList_Update();
    // An empty list counts as success but leaves the clipboard as it was, which the text from
    // SetUp shows.
    EXPECT_TRUE(list.CopyToClipboard(QStringLiteral("Hall.kp1")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));   // nothing to copy

    TKPPrototype* wedge = Doc->Get_Database().Get_ProtoType(QStringLiteral("M12W"));
    ASSERT_NE(wedge, nullptr);
    for (int i = 0; i < 2; ++i) {
        // Set_Param is called on the wedge array type, so the cast also checks that this product
        // gives such a system.
        auto* sys = dynamic_cast<TKPSystemWedgeArray*>(Doc->Add_System(wedge));
        ASSERT_NE(sys, nullptr);
        sys->Set_Param(4, QString());
    }
    // The list was last updated while the document was empty and has to be updated again to take
    // in the new systems.
    Doc->EquipmentList_Update();
    ASSERT_TRUE(list.CopyToClipboard(QStringLiteral("Hall.kp1")));
    // The two arrays, set up with 4 each, are added into one line: 2 x 4 = 8.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Equipment List for \"Hall.kp1\"\r\n \r\n") + wedge->Get_NameStr() + QStringLiteral(":  8"));
}

namespace {
/// The paste command of the command layer over the test doubles.
class SpeakerPasteCommand : public TExeTestBase
{
protected:
    void SetUp() override
    {
        // The application object must exist before the clipboard is used; if it is missing, the
        // fatal check returns before the base set-up runs.
        ASSERT_NE(EnsureTestApp(), nullptr);
        TExeTestBase::SetUp();
    }
};
} // namespace

// The counterpart of the "other magic" case above: the same bytes make the document throw, and
// here the command has to turn that into one error message.
TEST_F(SpeakerPasteCommand, AnImageThatCannotBeReadIsShownByThePasteCommandAndChangesNothing)
{
    SpeakerTestAdd(*Doc, "Sim_PPoint", "Here", {1, 1, 1});
    const int32_t before = Doc->Get_NumSystems();
    auto S = TWStreamer::Create_Memory();
    S->WriteString(QStringLiteral("ORVA Venue 000 1.000"));
    S->WriteInt(0);
    ASSERT_TRUE(ClipboardSetData(SpeakerClipboardFormat, QByteArray(S->Memory(), S->Size()), QString()));
    // Emptied right before the command, so the log holds its messages alone.
    HeadlessMsgBox::Clear();
    Exe->Execute_Edit_Paste();
    // Fatal, because the next lines read entry 0.
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Type, mtError);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("Data format of speaker records not compatible."));
    EXPECT_EQ(Doc->Get_NumSystems(), before);
}
