// "Export of Speakers" driven as a user would: it shows the settings and the
// length unit, shift and turn only for the formats that move positions,
// "Export only selected" only with a selection, OK hands back what was
// chosen, a number that does not read keeps the dialog open, Cancel keeps
// the settings.
#include "KP_Speaker_Export_Form.h"

#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WI_CtrlsWidgets.h"
#include "XI_EditPropForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

/// The text typed into the edit over its whole text, key by key.
void SpeakerExportType(TKTNEdit* aEdit, const QString& aText)
{
    // With the whole text selected, the first key typed replaces the old value instead of adding
    // to it.
    aEdit->setFocus();
    aEdit->selectAll();
    // An empty text sends no key that could replace the selection, so the edit has to be emptied
    // directly.
    if (aText.isEmpty()) aEdit->clear();
    for (QChar c : aText) {
        // The character code serves as key code, which holds for the digits, minus and point used
        // here, because Qt's key values for them equal their character codes.
        QKeyEvent press(QEvent::KeyPress, int(c.unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(aEdit, &press);
        QKeyEvent release(QEvent::KeyRelease, int(c.unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(aEdit, &release);
    }
}

QPushButton* SpeakerExportButton(const TForm_Speaker_Export& f, QDialogButtonBox::StandardButton b)
{
    return f.DialogButtons->button(b);
}

// Gives settings whose fields can be told apart: three different shifts, one negative and two with
// fractions, and opposite values for the two flags, so mixed-up fields would fail a comparison.
// Tests call it again to get the untouched values to compare with.
TKPExportSpeakerRec SpeakerExportSettings()
{
    TKPExportSpeakerRec r;
    r.FormatType = sep_Pos;
    r.OutputType = dst_Clipboard;
    r.Origin = {1.5, -2, 0.25};
    r.Rot = 45;
    r.OnlySelected = true;
    r.InclMuted = false;
    return r;
}

// Prepares the application for tests that show real windows. UnitGuard is built from the global
// UnitType, which the first test changes.
class SpeakerExportFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        // Failing here with a hint is clearer than a window test that breaks later for want of a
        // display.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run the window tests under xvfb-run";
    }
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
};

} // namespace

TEST_F(SpeakerExportFormTest, ShowsTheSettingsAndHandsBackWhatWasChosen)
{
    // Set before the form is built and filled, so that the unit labels read "Feet".
    UnitType = kpu_Feet;
    TForm_Speaker_Export f;
    // The second argument says whether a selection exists; with true the "only selected" box can
    // be used and shows the stored flag.
    f.Set_Param(SpeakerExportSettings(), true);
    f.show();
    QApplication::processEvents();
    Screenshot(&f, QStringLiteral("speaker_export"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Export of Speakers"));
    EXPECT_EQ(f.Get_HelpContext(), 5170);
    EXPECT_EQ(f.Radio_Format->title(), QStringLiteral("Format"));
    EXPECT_EQ(f.Radio_Format_Ovs->text(), QStringLiteral("Positions and configurations (ovs)"));
    EXPECT_EQ(f.Radio_Format_Ots->text(), QStringLiteral("Positions for Tesmar PVX Editor (ots)"));
    EXPECT_EQ(f.Radio_Format_Txt->text(), QStringLiteral("Positions only (txt)"));
    EXPECT_EQ(f.Group_Shift->title(), QStringLiteral("Shift positions by"));
    EXPECT_EQ(f.Group_Rot->title(), QStringLiteral("Rotate horizontally about origin"));
    EXPECT_EQ(f.Radio_Output->title(), QStringLiteral("Output"));
    EXPECT_TRUE(f.Radio_Format_Txt->isChecked());
    EXPECT_TRUE(f.Radio_Output_Clipboard->isChecked());
    EXPECT_EQ(f.NEd_X->text(), QStringLiteral("1.5"));
    EXPECT_EQ(f.NEd_Y->text(), QStringLiteral("-2"));
    EXPECT_EQ(f.NEd_Z->text(), QStringLiteral("0.25"));
    EXPECT_EQ(f.NEd_Rot->text(), QStringLiteral("45"));
    EXPECT_EQ(f.Label_UnitX->text(), QStringLiteral("Feet"));
    EXPECT_EQ(f.Label_UnitZ->text(), QStringLiteral("Feet"));
    EXPECT_TRUE(f.Check_OnlySelected->isEnabled());
    EXPECT_TRUE(f.Check_OnlySelected->isChecked());
    EXPECT_FALSE(f.Check_InclMuted->isChecked());
    EXPECT_TRUE(f.NEd_X->isEnabled());

    // This format also moves positions, so the shift and turn edits stay usable for the typing
    // that follows.
    f.Radio_Format_Ots->click();
    f.Radio_Output_File->click();
    SpeakerExportType(f.NEd_X, QStringLiteral("-3.25"));
    SpeakerExportType(f.NEd_Y, QString());   // blank reads as 0
    SpeakerExportType(f.NEd_Rot, QStringLiteral("-90"));
    // The two boxes start as true and false, so one click on each swaps them to false and true.
    f.Check_OnlySelected->click();
    f.Check_InclMuted->click();
    SpeakerExportButton(f, QDialogButtonBox::Ok)->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    TKPExportSpeakerRec r;
    f.Get_Param(r);
    EXPECT_EQ(r.FormatType, sep_TPVX);
    EXPECT_EQ(r.OutputType, dst_File);
    // X was typed, Y was blanked and reads as 0, and Z was not touched, so it keeps the 0.25 from
    // the settings.
    EXPECT_EQ(r.Origin, (T3Vector{-3.25, 0, 0.25}));
    EXPECT_EQ(r.Rot, -90);
    EXPECT_FALSE(r.OnlySelected);
    EXPECT_TRUE(r.InclMuted);
}

TEST_F(SpeakerExportFormTest, TheBinaryFormatKeepsThePositionsAsTheyStand)
{
    TForm_Speaker_Export f;
    // The settings ask for selected systems only, but there is no selection, so the box has to
    // come up both disabled and unchecked.
    f.Set_Param(SpeakerExportSettings(), false);
    f.show();
    EXPECT_FALSE(f.Check_OnlySelected->isEnabled()) << "no selected system";
    EXPECT_FALSE(f.Check_OnlySelected->isChecked());
    f.Radio_Format_Ovs->click();
    QApplication::processEvents();
    Screenshot(&f, QStringLiteral("speaker_export_binary"));
    EXPECT_FALSE(f.Group_Shift->isEnabled());
    EXPECT_FALSE(f.NEd_X->isEnabled());
    EXPECT_FALSE(f.NEd_Rot->isEnabled());
    TKPExportSpeakerRec r;
    // Read without pressing OK: Get_Param works from the current state of the widgets. The record
    // starts fresh, so the stored shift found in it must have come from the form.
    f.Get_Param(r);
    EXPECT_EQ(r.FormatType, sep_KP1);
    EXPECT_FALSE(r.OnlySelected) << "a disabled check gives false";
    EXPECT_EQ(r.Origin, SpeakerExportSettings().Origin) << "the stored shift is kept";

    // back to a text format: shift and turn can be edited again
    f.Radio_Format_Txt->click();
    EXPECT_TRUE(f.NEd_X->isEnabled());
    EXPECT_TRUE(f.NEd_Rot->isEnabled());
}

// Each case spoils one edit of an otherwise valid form. OK must then raise the edit's own message,
// leave the dialog open and put the focus on the edit at fault.
TEST_F(SpeakerExportFormTest, ANumberThatDoesNotReadKeepsTheDialogOpen)
{
    const struct
    {
        const char* Name;
        // A pointer to member lets the table name an edit before a form exists; it is applied to
        // the new form of each round with f.*c.Edit.
        TKTNEdit* TForm_Speaker_Export::*Edit;
        const char* Typed;
    } cases[] = {
        {"shift beyond the limits", &TForm_Speaker_Export::NEd_Y, "10001"},
        {"turn beyond the limits", &TForm_Speaker_Export::NEd_Rot, "361"},
        {"not a number", &TForm_Speaker_Export::NEd_Z, "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm_Speaker_Export f;
        f.Set_Param(SpeakerExportSettings(), true);
        f.show();
        TKTNEdit* edit = f.*c.Edit;
        SpeakerExportType(edit, QLatin1String(c.Typed));
        bool told = false;
        // Armed before the click, because the message runs as a modal dialog inside that click and
        // the test cannot act until it closes.
        WhenModalShows(
            [&](QWidget* w) {
                auto* prop = qobject_cast<TForm_EditProp*>(w);
                // False turns down a widget that is not the visible message yet.
                if (!prop || !prop->isVisible()) return false;
                told = true;
                // Closes the message, so that the click on OK can return.
                prop->accept();
                return true;
            },
            &QApplication::activeModalWidget);
        SpeakerExportButton(f, QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(told) << "the edit says why";
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.focusWidget(), edit);

        // in a format that keeps the positions the edits are not asked
        f.Radio_Format_Ovs->click();
        // The bad text is still in the edit; the dialog closes now because this format does not
        // use the shift or the turn.
        SpeakerExportButton(f, QDialogButtonBox::Ok)->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
}

// Both cases tick the same box and differ in the button pressed, so a changed record after Cancel
// could come only from settings written back too early.
TEST_F(SpeakerExportFormTest, TheDialogFunctionChangesTheSettingsOnlyOnOK)
{
    const struct
    {
        const char* Name;
        QDialogButtonBox::StandardButton Button;
        bool Result;
        bool InclMuted;
    } cases[] = {{"OK", QDialogButtonBox::Ok, true, true}, {"Cancel", QDialogButtonBox::Cancel, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Execute_SpeakerExportDialog returns only after the dialog has closed, so the clicks must
        // be arranged before the call.
        WhenModalShows(
            [&](QWidget* w) {
                auto* f = dynamic_cast<TForm_Speaker_Export*>(w);
                if (!f || !f->isVisible()) return false;
                // InclMuted starts as false and is ticked in both cases; after Cancel the record
                // must still hold false.
                f->Check_InclMuted->click();
                SpeakerExportButton(*f, c.Button)->click();
                return true;
            },
            &QApplication::activeModalWidget);
        TKPExportSpeakerRec r = SpeakerExportSettings();
        EXPECT_EQ(Execute_SpeakerExportDialog(r, true), c.Result);
        EXPECT_EQ(r.InclMuted, c.InclMuted);
        EXPECT_EQ(r.Origin, SpeakerExportSettings().Origin);
    }
}
