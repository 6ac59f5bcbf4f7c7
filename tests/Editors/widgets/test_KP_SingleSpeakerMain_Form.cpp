// The single-speaker editor on the display: the page of the speaker's
// type, the rotation buttons of its rotation kind, the radiation and horn
// choices it offers, the coverage page's mounting and monitor positions,
// the VP horn's coverage, the simulated source's delayed preview, and
// Cancel leaving the live system as it was.

#include "KP_CoverageSpeakerAcou_Form.h"
#include "KP_SingleSpeakerMain_Form.h"

#include "KP_Groups.h"
#include "KP_Prototype_Items.h"
#include "KP_Setups.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_Venue.h"
#include "Platform/List.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"

#include "DrawTestSystem.h"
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
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Opens the single-speaker editor for catalogue speakers, works the acoustics page that belongs to
// each, and checks what reaches the live system. Open gives the form a fresh system, and the page
// works on a preview system which follows the controls at once or after the edit timer. OK calls
// Get_Param to carry the result over to Live, while Cancel must leave the stream bytes of Live
// unchanged. Some tests change a field of a shared catalogue product, so they do it through a
// guard that puts it back.
QByteArray SingleBytes(TKPSystemBase& aSystem)
{
    auto S = TWStreamer::Create_Memory();
    aSystem.StreamWriter(*S, false);
    return BytesOf(*S);
}

/// Sets a field of a catalogue product for the test's time.
template <class T>
struct TFieldGuard
{
    // The catalogue product outlives the test, so the old value is copied before the new one goes
    // in and comes back in the destructor, even when an ASSERT leaves the test early. The tests
    // set the guard before Open, so that the page is built from the changed product.
    T& Field;
    T Old;
    TFieldGuard(T& aField, T aValue) : Field(aField), Old(aField) { Field = aValue; }
    ~TFieldGuard() { Field = Old; }
};

struct TSingleFixture : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    // The system being edited; the form keeps its changes to itself until OK() writes them here.
    std::unique_ptr<TKPSystemSingleSpeaker> Live;
    // Declared after Live and so destroyed before it.
    std::unique_ptr<TForm_SpeakerSingleSpeakerMain> Form;

    TSingleFixture()
    {
        EnsureTestApp<QApplication>();
        TForm_SpeakerBase::Reset_Placement();
    }
    template <class P>
    P* Open(const char* aSpeaker, std::function<void(TKPSystemSingleSpeaker&)> aPrepare = {})
    {
        // The old form goes before the system it was given is replaced; the loops open several
        // speakers in one test.
        Form.reset();
        Live = std::make_unique<TKPSystemSingleSpeaker>(CatalogueSpeaker(aSpeaker));
        if (aPrepare) aPrepare(*Live);
        Live->Setup(false);
        Form = std::make_unique<TForm_SpeakerSingleSpeakerMain>(nullptr, Live->Get_ProtoType(), false);
        Form->Set_Param(*Live, &Systems, &Zones, &Venue, QString());
        Form->show();
        Form->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        // Null when the speaker has no page or one of another type; callers which need the page
        // assert on it.
        return dynamic_cast<P*>(Form->Get_AcouForm());
    }
    // A form that refuses its entries is not Accepted: this then gives false and Live is not
    // written.
    bool OK()
    {
        Form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
        if (Form->result() != QDialog::Accepted) return false;
        Form->Get_Param(*Live, &Zones);
        return true;
    }
    TKTNEdit* Gps(const char* aName) const { return Form->findChild<TKTNEdit*>(QLatin1String(aName)); }
};

} // namespace

// Null as the page name stands for speakers that have no acoustics page; such a form must still
// accept OK. Open is asked only for a QWidget, as the page is told by its object name.
TEST_F(TSingleFixture, EveryTypeHasItsPage)
{
    struct TCase
    {
        const char* Speaker;
        const char* Page;   // nil: no page
    };
    for (const TCase c : {TCase{"P12", "Form_SingleSpeakerAcou"}, TCase{"S118", "Form_SingleSpeakerAcou"},
                          TCase{"KD24", "Form_CoverageSpeakerAcou"}, TCase{"CX12", "Form_CoverageSpeakerAcou"},
                          TCase{"Sim_PPoint", "Form_SimSpeakerAcou"}, TCase{"K210", "Form_SingleSpeakerVPAcou"},
                          TCase{"M12W", nullptr}, TCase{"CM16", nullptr}}) {
        SCOPED_TRACE(c.Speaker);
        Open<QWidget>(c.Speaker);
        EXPECT_FALSE(Form->Get_Pages()->isTabVisible(2));
        if (c.Page == nullptr) {
            EXPECT_EQ(Form->Get_AcouForm(), nullptr);
        } else {
            ASSERT_NE(Form->Get_AcouForm(), nullptr);
            EXPECT_EQ(Form->Get_AcouForm()->objectName(), QString::fromLatin1(c.Page));
        }
        EXPECT_TRUE(OK());
    }
}

TEST_F(TSingleFixture, TheRotationKindEnablesItsButtons)
{
    TKPProtoSpeaker* p12 = CatalogueSpeaker("P12");
    // With the inverse kind only buttons 0 and 3 are left, and button 3 stores 180 degrees. Free
    // entry is off as well, so the "abc" set below must not keep OK from being accepted.
    const TFieldGuard<TKPAxialRotationTypes> inverse(p12->FAxialRotationType, axr_Inverse);
    auto* page = Open<TForm_SingleSpeakerAcou>("P12");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Get_RotationButton(0)->isEnabled());
    EXPECT_FALSE(page->Get_RotationButton(1)->isEnabled());
    EXPECT_FALSE(page->Get_RotationButton(2)->isEnabled());
    EXPECT_TRUE(page->Get_RotationButton(3)->isEnabled());
    EXPECT_FALSE(page->Get_NEd_Rotation()->isEnabled());
    EXPECT_EQ(page->Get_Label_RotationInfo()->text(), QStringLiteral("Axial rotation available only for upside"));
    page->Get_NEd_Rotation()->setText(QStringLiteral("abc"));   // disabled: not checked on OK
    page->Get_RotationButton(3)->click();
    ASSERT_TRUE(OK());
    EXPECT_DOUBLE_EQ(Live->Get_AxialRotationCabinet(), 180);
}

// Three speakers in turn: one with both radiations, one with the radiation group hidden, and one
// whose horn set decides which of four radio buttons show.
TEST_F(TSingleFixture, TheRadiationAndHornChoicesFollowTheSpeaker)
{
    // a cardioid sub offers both radiations; an omni-only sub hides the group
    auto* page = Open<TForm_SingleSpeakerAcou>("CS221");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Get_Combo_RadType()->count(), 2);
    EXPECT_EQ(page->Get_Combo_RadType()->itemText(0), QStringLiteral("Omni"));
    EXPECT_EQ(page->Get_Combo_RadType()->itemText(1), QStringLiteral("Cardio"));
    EXPECT_TRUE(page->Get_Combo_RadType()->isEnabled());
    page->Get_Combo_RadType()->setCurrentIndex(1);
    Screenshot(Form.get(), QStringLiteral("single_speaker_editor"));
    ASSERT_TRUE(OK());
    EXPECT_EQ(Live->Get_RadiationType(), kprad_Cardio);

    page = Open<TForm_SingleSpeakerAcou>("S118");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Get_Group_Radiation()->isVisible());

    TKPProtoSpeaker* p12 = CatalogueSpeaker("P12");
    TKPAsymHornSet horns;
    horns.Include(ash_NarrowBottom);
    horns.Include(ash_NarrowTop);
    const TFieldGuard<TKPAsymHornSet> set(p12->FRadiation.AsymHornSet, horns);
    page = Open<TForm_SingleSpeakerAcou>("P12");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Get_Group_AsymHorn()->isVisible());
    const bool shown[4] = {true, false, true, false};   // top, right, bottom, left
    for (int i = 0; i < 4; ++i) EXPECT_EQ(page->Get_Radio_Horn(i)->isVisible(), shown[i]) << i;
    page->Get_Radio_Horn(2)->click();
    EXPECT_EQ(page->Get_HornPicture(), 2);
    Screenshot(Form.get(), QStringLiteral("single_speaker_horn"));
    ASSERT_TRUE(OK());
    EXPECT_EQ(Live->Get_AsymHornType(), ash_NarrowBottom);
}

// Button 1 of the arrangement stands for vertical mounting and turns the cabinet by 90 degrees, in
// place of the rotation panel, which is hidden for this speaker.
TEST_F(TSingleFixture, AKdSpeakerMountedVerticallyStoresNinetyDegrees)
{
    auto* page = Open<TForm_CoverageSpeakerAcou>("KD24", [](TKPSystemSingleSpeaker& s) { s.Set_Param(0, 0, QString()); });
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Get_Panel_Rotation()->isVisible());
    ASSERT_TRUE(page->Get_Panel_Arrangement()->isVisible());
    EXPECT_EQ(page->Get_Radio_Arrangement()->Get_ItemIndex(), 0);
    ASSERT_EQ(page->Get_Radio_Coverage()->Count(), 2);
    page->Get_Radio_Arrangement()->Button(1)->click();
    page->Get_Radio_Coverage()->Button(1)->click();
    // only the preview follows before OK
    EXPECT_DOUBLE_EQ(Live->Get_AxialRotationCabinet(), 0);
    auto* preview = static_cast<TKPSystemSingleSpeaker*>(page->Get_SystemForDrawing());
    ASSERT_NE(preview, nullptr);
    EXPECT_DOUBLE_EQ(preview->Get_AxialRotationCabinet(), 90);
    EXPECT_EQ(preview->Get_CoverageIndex(), 1);
    Screenshot(Form.get(), QStringLiteral("coverage_speaker_editor"));
    ASSERT_TRUE(OK());
    EXPECT_DOUBLE_EQ(Live->Get_AxialRotationCabinet(), 90);
    EXPECT_EQ(Live->Get_CoverageIndex(), 1);
}

TEST_F(TSingleFixture, LeavingAMonitorPositionTakesItsTiltBack)
{
    TKPProtoSpeaker* cx = CatalogueSpeaker("CX12");
    // Only the Far values are filled in, so button 4 shows and button 5 stays hidden. Choosing 4
    // brings tilt 35, rotation 90 and height 0.4.
    TKPMonitorPosRec m;
    m.IsMonitor = true;
    m.Angle_Far = 35;
    m.AxialRot_Far = 90;
    m.Height_Far = 0.4;
    const TFieldGuard<TKPMonitorPosRec> monitor(cx->FRadiation.MonitorPos, m);
    // An unedited height follows the monitor position, from 0 to 0.4 and back to 0. Once the user
    // has typed 2, the height stays 2 both on choosing and on leaving; tilt and rotation change in
    // both runs.
    for (const bool posEdited : {false, true}) {
        SCOPED_TRACE(posEdited);
        auto* page = Open<TForm_CoverageSpeakerAcou>("CX12");
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->Get_Button(4)->isVisible());
        EXPECT_FALSE(page->Get_Button(5)->isVisible());
        if (posEdited) {
            Form->Get_Pages()->setCurrentIndex(0);
            Gps("NEd_z")->setText(QStringLiteral("2"));
            Form->Get_Pages()->setCurrentIndex(1);
        }
        page->Get_Button(4)->click();
        EXPECT_EQ(page->Get_NEd_Rotation()->text(), QStringLiteral("90"));
        EXPECT_EQ(Gps("NEd_a")->text(), QStringLiteral("35"));
        EXPECT_EQ(Gps("NEd_z")->text(), posEdited ? QStringLiteral("2") : QStringLiteral("0.4"));
        page->Get_Button(0)->click();
        EXPECT_EQ(page->Get_NEd_Rotation()->text(), QStringLiteral("0"));
        EXPECT_EQ(Gps("NEd_a")->text(), QStringLiteral("0"));
        EXPECT_EQ(Gps("NEd_z")->text(), posEdited ? QStringLiteral("2") : QStringLiteral("0"));
    }
}

// The items' objects carry the coverage numbers, and the test looks buttons up by them instead of
// by place. Wide (0) leaves only the horizontal with object 0 enabled, so choosing it must also
// move the horizontal choice there.
TEST_F(TSingleFixture, TheVPHornsWideVerticalTakesTheFirstHorizontal)
{
    auto* page = Open<TForm_SingleSpeakerVPAcou>("K210");
    ASSERT_NE(page, nullptr);
    TSpeakerRadioGroup* vert = page->Get_Radio_CovVert();
    TSpeakerRadioGroup* horiz = page->Get_Radio_CovHoriz();
    const int32_t narrow = vert->Items().IndexOfObject(1), wide = vert->Items().IndexOfObject(0);
    ASSERT_GE(narrow, 0);
    ASSERT_GE(wide, 0);
    // Narrow first: with wide chosen the other horizontals are disabled, and a click on a disabled
    // button does nothing.
    vert->Button(narrow)->click();
    const int32_t other = horiz->Items().IndexOfObject(2);
    ASSERT_GE(other, 0);
    horiz->Button(other)->click();
    EXPECT_NE(static_cast<TKPSystemSingleSpeaker&>(Form->Get_System()).Get_CoverageIndex(), 0);
    vert->Button(wide)->click();
    for (int32_t i = 0; i < horiz->Count(); ++i)
        EXPECT_EQ(horiz->Button(i)->isEnabled(), horiz->Items().Object(i) == 0) << i;
    EXPECT_EQ(horiz->Items().Object(horiz->Get_ItemIndex()), 0);
    EXPECT_EQ(static_cast<TKPSystemSingleSpeaker&>(Form->Get_System()).Get_CoverageIndex(), 0);
    // angle starts as "x" so that an empty result shows it was cleared by the call.
    QString config, angle = QStringLiteral("x"), coverage;
    page->Get_PrintParameter(config, angle, coverage, nullptr);
    EXPECT_TRUE(angle.isEmpty());
    EXPECT_EQ(coverage, QStringLiteral("%1 x %2 (vert x horiz)").arg(vert->Items().Text(wide), horiz->Items().Text(0)));
    QComboBox* setups = page->Get_Combo_Setups();
    ASSERT_GE(setups->count(), 2);
    // The combo lists the setups in the product's order, so entry 1 must store the identifier of
    // Items(1).
    setups->setCurrentIndex(1);
    Screenshot(Form.get(), QStringLiteral("vp_speaker_editor"));
    ASSERT_TRUE(OK());
    const auto* chosen = static_cast<TKPSetup*>(Live->Get_ProtoType()->Get_Setups().Items(1));
    EXPECT_EQ(Live->Get_SetupIDStr(), chosen->FSetupIdentifierStr);
}

TEST_F(TSingleFixture, ASimulatedSourcesPreviewFollowsTheTypedRotationAndCancelKeepsTheSystem)
{
    auto* page = Open<TForm_SimSpeakerAcou>("Sim_PPoint");
    ASSERT_NE(page, nullptr);
    // Focus moves, and with them the end of an edit, need an active window.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // Taken before the first edit and compared after reject, so a change that leaks from the
    // preview into Live shows up in the bytes.
    const QByteArray before = SingleBytes(*Live);
    auto* preview = static_cast<TKPSystemSingleSpeaker*>(page->Get_SystemForDrawing());
    ASSERT_NE(preview, nullptr);
    page->Get_NEd_Rotation()->setFocus();
    page->Get_NEd_Rotation()->setText(QStringLiteral("45"));
    ASSERT_TRUE(page->Get_Timer_Edit()->isActive());
    EXPECT_EQ(page->Get_Timer_Edit()->interval(), 1000);
    EXPECT_DOUBLE_EQ(preview->Get_AxialRotationCabinet(), 0);
    // 150 ms beyond the timer's second leave time for the timeout to be handled.
    QTest::qWait(1150);
    EXPECT_DOUBLE_EQ(preview->Get_AxialRotationCabinet(), 45);
    // leaving the edit applies at once
    page->Get_NEd_Rotation()->setText(QStringLiteral("-30"));
    // Moving the focus away ends the edit, which applies -30 and stops the timer without the wait.
    Form->findChild<QComboBox*>(QStringLiteral("Combo_Setups"))->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(page->Get_Timer_Edit()->isActive());
    EXPECT_DOUBLE_EQ(preview->Get_AxialRotationCabinet(), -30);
    Screenshot(Form.get(), QStringLiteral("sim_speaker_editor"));
    Form->reject();
    EXPECT_EQ(SingleBytes(*Live), before);
}

TEST_F(TSingleFixture, ASpeakerWithExchangeableHornsNamesNoOneHornInItsSetups)
{
    // the horn is chosen on the page, the setup beside it serves every horn
    for (const char* speaker : {"CV215", "KD24"}) {
        SCOPED_TRACE(speaker);
        auto* page = Open<TForm_CoverageSpeakerAcou>(speaker);
        ASSERT_NE(page, nullptr);
        QWidget* horns = page->findChild<QWidget*>(QStringLiteral("Radio_Coverage"));
        ASSERT_NE(horns, nullptr);
        QStringList coverages;
        for (const QRadioButton* b : horns->findChildren<QRadioButton*>()) coverages << b->text();
        ASSERT_GE(coverages.size(), 2);
        QComboBox* setups = page->Get_Combo_Setups();
        ASSERT_GE(setups->count(), 1);
        // Each setup's text is searched for each horn's label, as naming just one would make the
        // setup look tied to that horn.
        for (int i = 0; i < setups->count(); ++i)
            for (const QString& coverage : coverages)
                EXPECT_FALSE(setups->itemText(i).contains(coverage))
                    << setups->itemText(i).toStdString() << " names " << coverage.toStdString();
        EXPECT_TRUE(OK());
    }
}
