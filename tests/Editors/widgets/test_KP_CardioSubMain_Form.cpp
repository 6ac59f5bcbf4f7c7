// The cardioid-sub editor on the display: the arrangement chosen changes
// only the preview until OK, Cancel keeps the live group, a stored
// arrangement opens selected, and the preview's light background lasts
// only as long as the window.

#include "KP_CardioSubMain_Form.h"

#include "KP_Groups.h"
#include "KP_Prototype_Items.h"
#include "KP_System_CardioSubs.h"
#include "KP_Utils.h"
#include "KP_Venue.h"
#include "Platform/List.h"
#include "W_Stream.h"

#include "DrawTestSystem.h"
#include "Screenshot.h"
#include "StreamTestUtils.h"
#include "TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Compares three holders of the arrangement: the live group, the window's own system and the
// preview's system. The fixture builds the live group, Open hands it to a window, and a result
// reaches it through Get_Param after OK. Comparing the streamed bytes before and after covers
// whatever the group writes to a project, not just single fields.
QByteArray CardioBytes(TKPSystemBase& aSystem)
{
    auto S = TWStreamer::Create_Memory();
    aSystem.StreamWriter(*S, false);
    return BytesOf(*S);
}

// Set_Param gets the lists and the venue as pointers. As fixture members they outlive the windows,
// which are local to the test bodies.
struct TCardioFixture : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    std::unique_ptr<TKPSystemCardioSub> Live;

    TCardioFixture()
    {
        // Qt needs the application object before any widget is created, so this comes first.
        EnsureTestApp<QApplication>();
        // The placement is shared by the windows and would otherwise carry over from an earlier
        // test.
        TForm_SpeakerBase::Reset_Placement();
        Live = std::make_unique<TKPSystemCardioSub>(CatalogueProduct<TKPProtoCardioSub>("CardioSub_S118"));
        Live->Setup(false);
    }
    std::unique_ptr<TForm_CardioSubMain> Open()
    {
        auto f = std::make_unique<TForm_CardioSubMain>(nullptr, Live->Get_Prototype(), false);
        f->Set_Param(*Live, &Systems, &Zones, &Venue, QString());
        f->show();
        // The parameters are set before the window is shown; then the "Speaker" tab is chosen and
        // pending events are handled, so the tests start from a settled page.
        f->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        return f;
    }
};

} // namespace

TEST_F(TCardioFixture, TheArrangementChangesOnlyThePreviewUntilOK)
{
    const QByteArray before = CardioBytes(*Live);
    {
        auto f = Open();
        EXPECT_FALSE(f->Get_Pages()->isTabVisible(2));
        QComboBox* type = f->Get_Acou()->Get_Combo_CardioType();
        ASSERT_EQ(type->count(), 4);
        type->setCurrentIndex(type->findText(QStringLiteral("Cardio SBS R+L")));
        auto* preview = static_cast<TKPSystemCardioSub*>(f->Get_Acou()->Get_SystemForDrawing());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->Get_CardioType(), cst_Cardio3);
        // The window's own system still has the arrangement it opened with; only the preview's has
        // moved on to cst_Cardio3.
        EXPECT_EQ(static_cast<TKPSystemCardioSub&>(f->Get_System()).Get_CardioType(), cst_Omni1);
        Screenshot(f.get(), QStringLiteral("cardiosub_editor"));
        f->reject();
    }
    EXPECT_EQ(CardioBytes(*Live), before);

    auto f = Open();
    QComboBox* type = f->Get_Acou()->Get_Combo_CardioType();
    type->setCurrentIndex(3);
    QComboBox* setups = f->Get_Acou()->Get_Combo_Setups();
    ASSERT_GE(setups->count(), 2);
    // The second entry is picked so that a setup with an identifier goes through OK and can be
    // checked in the live group.
    setups->setCurrentIndex(1);
    f->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*Live, &Zones);
    EXPECT_EQ(Live->Get_CardioType(), cst_Cardio3);
    EXPECT_FALSE(Live->Get_SetupIDStr().isEmpty());
}

TEST_F(TCardioFixture, AStoredArrangementOpensSelectedAndThePreviewLeavesTheDarkSchemeAsItWas)
{
    Live->Set_Params(cst_Cardio2_SBSL, QString());
    // The colour scheme is a global, so its value is kept and put back at the end for the tests
    // that follow.
    const bool keep = IsWhiteOnBlackActive;
    IsWhiteOnBlackActive = true;
    {
        auto f = Open();
        EXPECT_FALSE(IsWhiteOnBlackActive);
        EXPECT_EQ(f->Get_Acou()->Get_Combo_CardioType()->currentText(), QStringLiteral("Cardio SBS L"));
        auto* preview = static_cast<TKPSystemCardioSub*>(f->Get_Acou()->Get_SystemForDrawing());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->Get_CardioType(), cst_Cardio2_SBSL);
    }
    // The check stands after the inner scope because closing the window is what brings the dark
    // scheme back.
    EXPECT_TRUE(IsWhiteOnBlackActive);
    IsWhiteOnBlackActive = keep;
}
