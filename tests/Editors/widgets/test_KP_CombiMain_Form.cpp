// The combination editor on the display: the subs' directivity of the HP
// configurations, the pickers' offers, Cancel and Escape, a double click
// on a group's frame, the VP pair's coverage indices flown and stacked,
// and the print texts.

#include "KP_CombiMain_Form.h"

#include "HW_Utils.h"
#include "KP_Groups.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_System_CombiArray.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_Venue.h"
#include "Platform/FileSystem.h"
#include "Platform/List.h"
#include "W_Stream.h"

#include "DrawTestSystem.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "StreamTestUtils.h"
#include "TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Writes the system into a memory stream and returns the bytes, so a test can compare two states
// of a system byte for byte instead of field by field.
QByteArray CombiBytes(TKPSystemBase& aSystem)
{
    auto S = TWStreamer::Create_Memory();
    aSystem.StreamWriter(*S, false);
    return BytesOf(*S);
}

// Live is the system handed to the editor, and Working() is the editor's own system, which takes
// the changes until OK and Get_Param carry them back. Form is declared after Live, Venue, Zones
// and Systems, so it is destroyed before the objects it was given by reference or pointer; keep
// that order.
struct TCombiFixture : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    std::unique_ptr<TKPSystemCombiArray> Live;
    std::unique_ptr<TForm_SpeakerCombiMain> Form;
    // The configuration code that the replaced picker answers with; Choose sets it just before the
    // click.
    int32_t Next = 0;

    TCombiFixture()
    {
        EnsureTestApp<QApplication>();
        TForm_SpeakerBase::Reset_Placement();
        // the configurations' drawings lie beside the program, as data/ holds them
        Catalogue();
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
    }
    // Both settings live outside the fixture and would reach into the next test. The picker set by
    // Choose also captures this, so it must not outlive the fixture.
    ~TCombiFixture() override
    {
        SetCombiConfigPicker({});
        SetProgramFilePathOverride(QString());
    }
    // Builds a fresh system and a fresh editor for the product, shows the acoustic page and
    // returns it. With aConfig at -1 the system keeps the configuration it was constructed with.
    // The returned page belongs to Form, so the next Open leaves earlier page pointers dangling.
    TForm_CombiAcouBase* Open(const char* aID, int32_t aConfig = -1)
    {
        // The old editor goes first, because it was opened on the system that the next line
        // replaces.
        Form.reset();
        Live = std::make_unique<TKPSystemCombiArray>(CatalogueProduct<TKPProtoCombiArray>(aID), &Catalogue());
        // The configuration is set before Setup, so that Setup works on the one the test asked
        // for.
        if (aConfig >= 0) Live->Set_ConfigTypeIndex(aConfig);
        Live->Setup(false);
        Form = std::make_unique<TForm_SpeakerCombiMain>(nullptr, Live->Get_ProtoType(), false);
        Form->Set_Param(*Live, &Systems, &Zones, &Venue, QString());
        Form->show();
        Form->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        return Form->Get_Acou();
    }
    void Choose(int32_t aCode)
    {
        Next = aCode;
        SetCombiConfigPicker([this](QWidget*, TCombiPickerKinds, int32_t& aType) {
            aType = Next;
            return true;
        });
        Form->Get_Acou()->Get_Button_Config()->click();
        SetCombiConfigPicker({});
    }
    // The cast is unchecked and relies on Open having built a TKPSystemCombiArray editor. The
    // reference is good while the current Form lives.
    TKPSystemCombiArray& Working() const { return static_cast<TKPSystemCombiArray&>(Form->Get_System()); }
};

} // namespace

// Runs through codes 0 to 7 and expects the directivity list to open up from code 4. Code 3 leaves
// a disabled list with the one entry "Omni"; code 4 gives an enabled list of three.
TEST_F(TCombiFixture, OnlyTheTwoSubHPConfigurationsCanBeCardioid)
{
    auto* page = static_cast<TForm_CombiSpeakerAcou*>(Open("Combi_HPG_Flown"));
    ASSERT_NE(dynamic_cast<TForm_CombiSpeakerAcou*>(page), nullptr);
    EXPECT_FALSE(Form->Get_Pages()->isTabVisible(2));
    for (int32_t code = 0; code < 8; ++code) {
        SCOPED_TRACE(code);
        Choose(code);
        EXPECT_EQ(Working().Get_ConfigTypeIndex(), code);
        QComboBox* cardio = page->Get_Combo_IndivCardio();
        const bool can = code >= 4;
        EXPECT_EQ(cardio->isEnabled(), can);
        ASSERT_EQ(cardio->count(), can ? 3 : 1);
        EXPECT_EQ(cardio->itemText(0), QStringLiteral("Omni"));
        if (can) {
            EXPECT_EQ(cardio->itemText(1), QStringLiteral("Cardio top reversed"));
            EXPECT_EQ(cardio->itemText(2), QStringLiteral("Cardio bottom reversed"));
        }
    }
    // The loop ended on code 7, so the list still has three entries and index 2 is the reversed
    // bottom sub.
    page->Get_Combo_IndivCardio()->setCurrentIndex(2);
    EXPECT_EQ(Working().Get_CardioType(), coc_BA2);
    EXPECT_EQ(page->Get_Label_Speaker()->text(), QStringLiteral("H18 + 2xG20"));
    Screenshot(Form.get(), QStringLiteral("combi_editor_hp"));
    // The print texts are compared with what the page shows at this moment, so page and report
    // cannot drift apart.
    QString config, angle, coverage;
    page->Get_PrintParameter(config, angle, coverage, nullptr);
    EXPECT_EQ(config, QStringLiteral("H18 + 2xG20"));
    EXPECT_EQ(angle, page->Get_Combo_Angle()->currentText());
    // Without a checked coverage the index would be negative, and the next line would use it to
    // fetch a text.
    ASSERT_GE(page->Get_Radio_Coverage()->Get_ItemIndex(), 0);
    EXPECT_EQ(coverage, page->Get_Radio_Coverage()->Items().Text(page->Get_Radio_Coverage()->Get_ItemIndex()));

    // This Open destroys the first editor, so page must not be used from here on.
    auto* etq = static_cast<TForm_CombiSpeakerAcou*>(Open("Combi_eTqeNJ_Flown"));
    EXPECT_FALSE(etq->Get_Combo_IndivCardio()->isEnabled());
    EXPECT_EQ(etq->Get_Combo_IndivCardio()->count(), 1);
}

// Runs the real dialog twice, closing it once with Cancel and once with Escape, and compares the
// working system's bytes with those taken before.
TEST_F(TCombiFixture, ThePickersOfferTheirCodesAndCancelOrEscapeChangeNothing)
{
    Open("Combi_HPG_Stacked");
    const QByteArray before = CombiBytes(Working());
    for (const bool escape : {false, true}) {
        // The handler has to be in place before the click below, because the modal picker holds up
        // that click until it is closed. Returning false means that the window found is not the
        // awaited one.
        WhenModalShows(
            [escape](QWidget* w) {
                auto* f = dynamic_cast<TForm_Combi_Config*>(w);
                if (f == nullptr) return false;
                EXPECT_EQ(f->windowTitle(), QStringLiteral("H+ Combi Stacked Configurations"));
                // The stacked HP picker has buttons for codes 0 to 3; for codes 4 to 7 the lookup
                // must give null.
                for (int32_t code = 0; code < 8; ++code) EXPECT_EQ(f->Get_Button(code) != nullptr, code < 4) << code;
                // a double click on a group's frame chooses nothing
                QGroupBox* frame = f->findChild<QGroupBox*>(QStringLiteral("Group_Config2"));
                // The point lies near the frame's own corner, and the event goes to the group box
                // itself, not to a button or picture inside it.
                QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(4, 4));
                EXPECT_TRUE(f->isVisible());
                if (!escape) Screenshot(f, QStringLiteral("combi_picker_hps"));
                if (escape) QTest::keyClick(f, Qt::Key_Escape);
                else f->findChild<QPushButton*>(QStringLiteral("Button_Cancel"))->click();
                return true;
            },
            [] { return QApplication::activeModalWidget(); });
        Form->Get_Acou()->Get_Button_Config()->click();
        EXPECT_EQ(CombiBytes(Working()), before);
    }
    // The stacked VP codes have gaps: there is no button for 1 but there is one for 4. A button's
    // code therefore cannot be taken from its position.
    TKPSystemCombiArray vps(CatalogueProduct<TKPProtoCombiArray>("Combi_VortaPlus_Stacked"), &Catalogue());
    TForm_Combi_Config f(nullptr, cpk_VPS);
    f.Load_Pictures(vps);
    EXPECT_EQ(f.Get_Button(1), nullptr);
    ASSERT_NE(f.Get_Button(4), nullptr);
    f.Get_Button(4)->click();
    // Starts at a value no button stands for, so the 4 must come from Get_Param.
    int32_t code = -1;
    f.Get_Param(code);
    EXPECT_EQ(code, 4);
}

TEST_F(TCombiFixture, EveryPaneOfThePickersAndEveryPageShowsTheConfigurationsDrawing)
{
    struct TCase
    {
        const char* ID;
        TCombiPickerKinds Kind;
    };
    // Both eTq products share one picker kind, while HPG and VortaPlus have one kind for flown and
    // one for stacked mounting.
    for (const TCase c : {TCase{"Combi_eTqeNJ_Flown", cpk_eTq}, TCase{"Combi_eTqeNJ_Stacked", cpk_eTq},
                          TCase{"Combi_HPG_Flown", cpk_HPF}, TCase{"Combi_HPG_Stacked", cpk_HPS},
                          TCase{"Combi_VortaPlus_Flown", cpk_VPF}, TCase{"Combi_VortaPlus_Stacked", cpk_VPS}}) {
        SCOPED_TRACE(c.ID);
        TKPSystemCombiArray sys(CatalogueProduct<TKPProtoCombiArray>(c.ID), &Catalogue());
        TForm_Combi_Config picker(nullptr, c.Kind);
        picker.Load_Pictures(sys);
        for (const TCombiPickerEntry& e : CombiPickerEntries(c.Kind)) {
            const QLabel* pane = picker.Get_Picture(e.Code);
            ASSERT_NE(pane, nullptr);
            // A label without a picture returns a null pixmap, so a drawing that was not found
            // fails here with its code.
            EXPECT_FALSE(pane->pixmap().isNull()) << e.Code;
            // the page shows the drawing of its configuration
            Open(c.ID, e.Code);
            EXPECT_FALSE(Form->findChild<QLabel*>(QStringLiteral("Image_Drawing"))->pixmap().isNull()) << e.Code;
        }
    }
    // the caption of the vertical coverage choice of the VP pages
    auto* vp = dynamic_cast<TForm_CombiVPSpeakerAcou*>(Open("Combi_VortaPlus_Flown"));
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->Get_Radio_CovVert()->title(), QStringLiteral("Vertical (bottom to top)"));
}

// The same choice, 120-60-60, gives the two cabinets the indices 1 and 3 when stacked but 3 and 1
// when flown, since the pair hangs in the opposite order.
TEST_F(TCombiFixture, TheVPPairTakesItsIndicesByMounting)
{
    struct TCase
    {
        const char* ID;
        int32_t Config;   // a configuration with two K210
        int32_t First, Second;
    };
    for (const TCase c : {TCase{"Combi_VortaPlus_Stacked", 2, 1, 3}, TCase{"Combi_VortaPlus_Flown", 1, 3, 1}}) {
        SCOPED_TRACE(c.ID);
        auto* page = dynamic_cast<TForm_CombiVPSpeakerAcou*>(Open(c.ID, c.Config));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(Working().Get_Speaker(cst_HF, 2), nullptr);
        TSpeakerRadioGroup* vert = page->Get_Radio_CovVert();
        ASSERT_GE(vert->Count(), 1);
        EXPECT_FALSE(vert->Button(0)->isEnabled());   // a pair never offers the wide vertical choice
        TSpeakerRadioGroup* horiz = page->Get_Radio_CovHoriz();
        // The choice is looked up by its code, so the test does not depend on its place in the
        // list.
        const int32_t i = horiz->Items().IndexOfObject(vpch_120_60_60);
        ASSERT_GE(i, 0);
        EXPECT_EQ(horiz->Items().Text(i), QStringLiteral("120-60-60"));
        horiz->Button(i)->click();
        EXPECT_EQ(Working().Get_Speaker(cst_HF, 1)->Get_CoverageIndex(), c.First);
        EXPECT_EQ(Working().Get_Speaker(cst_HF, 2)->Get_CoverageIndex(), c.Second);
        // The angle starts as "x", so an empty result proves that the page cleared it.
        QString config, angle = QStringLiteral("x"), coverage;
        page->Get_PrintParameter(config, angle, coverage, nullptr);
        EXPECT_TRUE(angle.isEmpty());
        EXPECT_TRUE(coverage.endsWith(QStringLiteral(" x 120-60-60 (vert x horiz)"))) << coverage.toStdString();
        if (c.Config == 2) Screenshot(Form.get(), QStringLiteral("combi_editor_vp"));
        // OK carries the working system back
        Form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
        ASSERT_EQ(Form->result(), QDialog::Accepted);
        // Accepting the dialog does not change Live by itself; Get_Param copies the edited system
        // into it, and Setup follows.
        Form->Get_Param(*Live, &Zones);
        Live->Setup(false);
        EXPECT_EQ(Live->Get_Speaker(cst_HF, 1)->Get_CoverageIndex(), c.First);
    }
}

// Reaches a pair in two ways that could leave no choice checked: by switching from one K210 to
// two, and by loading indices that match no offered pair. In both cases a checked choice and the
// cabinets' indices must agree, also after OK and reopening.
TEST_F(TCombiFixture, AVPPairShowsOneOfItsCoveragesAndHoldsTheOneShown)
{
    // the coverage of the pair as the page shows it, read from the cabinets
    auto held = [this] {
        int32_t c1 = Working().Get_Speaker(cst_HF, 1)->Get_CoverageIndex();
        int32_t c2 = Working().Get_Speaker(cst_HF, 2)->Get_CoverageIndex();
        std::swap(c1, c2);   // flown: the first cabinet hangs below
        int32_t v = -1, h = -1;
        // After the swap a flown pair of 3 and 1 is passed as 1 and 3, the order the stacked pair
        // has. v and h receive the codes of the matching choices.
        VPCoverageRadioChoices(c1, c2, v, h);
        return h;
    };
    for (const char* how : {"chosen after a single K210", "stored beside the offered pairs"}) {
        SCOPED_TRACE(how);
        auto* page = dynamic_cast<TForm_CombiVPSpeakerAcou*>(Open("Combi_VortaPlus_Flown", how[0] == 'c' ? 0 : 1));
        ASSERT_NE(page, nullptr);
        if (how[0] == 'c') {
            Choose(1);   // "2 x K210"
        } else {
            // coverage indices of no pair the K210 offers: the page opens again on them
            Live->Get_Speaker(cst_HF, 1)->Set_CoverageIndex(4);
            Live->Get_Speaker(cst_HF, 2)->Set_CoverageIndex(4);
            // Loads the same open editor a second time, so page stays valid and must refresh from
            // the changed system.
            Form->Set_Param(*Live, &Systems, &Zones, &Venue, QString());
        }
        ASSERT_NE(Working().Get_Speaker(cst_HF, 2), nullptr);
        TSpeakerRadioGroup* horiz = page->Get_Radio_CovHoriz();
        const int32_t checked = horiz->Get_ItemIndex();
        ASSERT_GE(checked, 0) << "one of the pair's coverages is checked";
        EXPECT_TRUE(horiz->Button(checked)->isChecked());
        EXPECT_EQ(held(), horiz->Items().Object(checked)) << "and the cabinets hold it";
        // OK keeps it, and the window opens again on it
        Form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
        ASSERT_EQ(Form->result(), QDialog::Accepted);
        Form->Get_Param(*Live, &Zones);
        Live->Setup(false);
        // Open is not used here because it would replace Live and lose the stored coverage. The
        // assignment destroys the old editor with page and horiz; checked is a plain number and
        // survives, and held reads the new editor through Working().
        Form = std::make_unique<TForm_SpeakerCombiMain>(nullptr, Live->Get_ProtoType(), false);
        Form->Set_Param(*Live, &Systems, &Zones, &Venue, QString());
        Form->show();
        QApplication::processEvents();
        auto* again = dynamic_cast<TForm_CombiVPSpeakerAcou*>(Form->Get_Acou());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Get_Radio_CovHoriz()->Get_ItemIndex(), checked);
        EXPECT_EQ(held(), again->Get_Radio_CovHoriz()->Items().Object(checked));
    }
}
