// The "Save as Picture" dialog driven as a user would: it shows the settings,
// the factor can be typed only "As specified", "Save" hands back the choices,
// Cancel none, and a factor that does not read keeps the dialog open with
// the edit's information window.
#include "KP_SaveAsPicture_Form.h"

#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WI_CtrlsWidgets.h"
#include "XI_EditPropForm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

/// The factor typed into the edit over its whole text, key by key.
void SaveAsPicTypeFactor(TKTNEdit* aEdit, const QString& aText)
{
    // Selecting the whole text lets the first key replace it, so typing "5" over "3" gives "5" and
    // not "35"; the following keys of a longer text append at the cursor.
    aEdit->setFocus();
    aEdit->selectAll();
    for (QChar c : aText) {
        // The key code is taken from the character's Unicode value. That equals the Qt::Key value
        // for the digits and "-" typed here, but not for lower-case letters, as Qt::Key_A is the
        // code of "A".
        QKeyEvent press(QEvent::KeyPress, int(c.unicode()), Qt::NoModifier, QString(c));
        // sendEvent delivers before it returns, so the event can live on the stack and the text is
        // complete when the function ends.
        QApplication::sendEvent(aEdit, &press);
        QKeyEvent release(QEvent::KeyRelease, int(c.unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(aEdit, &release);
    }
}

QPushButton* SaveAsPicButton(const TForm_SaveAsPicture& f, QDialogButtonBox::StandardButton b)
{
    // QDialogButtonBox::button returns null for a button the box does not hold, and the callers
    // use the result unchecked, so pass only buttons the dialog has.
    return f.DialogButtons->button(b);
}

class SaveAsPictureFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is constructed, and the test
        // bodies construct their dialogs straight away.
        EnsureTestApp<QApplication>();
        // A fatal failure in SetUp makes gtest skip the test body, so no dialog is built without a
        // display.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run the window tests under xvfb-run";
    }
};

} // namespace

TEST_F(SaveAsPictureFormTest, ShowsTheSettingsAndHandsBackWhatWasChosen)
{
    TForm_SaveAsPicture f;
    f.Set_Param({sapr_Screen, sapf_JPG, 3});
    f.show();
    // The pending show, layout and paint events are handled here, before the picture is taken.
    QApplication::processEvents();
    Screenshot(&f, QStringLiteral("save_as_picture"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Save as Picture"));
    EXPECT_EQ(f.Radio_Spec->title(), QStringLiteral("Way of specification"));
    EXPECT_EQ(f.Radio_Format->title(), QStringLiteral("Format of bitmap"));
    EXPECT_EQ(SaveAsPicButton(f, QDialogButtonBox::Ok)->text(), QStringLiteral("Save"));
    EXPECT_EQ(f.Label_Factor->buddy(), f.NEd_Factor);
    EXPECT_TRUE(f.Radio_SizeScreen->isChecked());
    EXPECT_TRUE(f.Radio_Format_JPG->isChecked());
    EXPECT_EQ(f.NEd_Factor->text(), QStringLiteral("3"));
    EXPECT_FALSE(f.NEd_Factor->isEnabled()) << "no factor for a screenshot";
    EXPECT_FALSE(f.Label_Factor->isEnabled());

    // click() emits its signals synchronously, so the enabled state can be checked without running
    // the event loop.
    f.Radio_SizeUser->click();
    EXPECT_TRUE(f.NEd_Factor->isEnabled());
    EXPECT_TRUE(f.Label_Factor->isEnabled());
    f.Radio_Format_PNG->click();
    SaveAsPicTypeFactor(f.NEd_Factor, QStringLiteral("5"));
    // the picture without the blinking caret, which the moment decides
    f.NEd_Factor->clearFocus();
    Screenshot(&f, QStringLiteral("save_as_picture_specified"));
    SaveAsPicButton(f, QDialogButtonBox::Ok)->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    TKPSaveAsPicRec r;
    f.Get_Param(r);
    EXPECT_EQ(r, (TKPSaveAsPicRec{sapr_User, sapf_PNG, 5}));

    // back to a screenshot: the typed factor is not taken, the one set stays
    TForm_SaveAsPicture g;
    g.Set_Param({sapr_User, sapf_BMP, 4});
    g.show();
    EXPECT_TRUE(g.NEd_Factor->isEnabled());
    SaveAsPicTypeFactor(g.NEd_Factor, QStringLiteral("8"));
    g.Radio_SizeScreen->click();
    EXPECT_FALSE(g.NEd_Factor->isEnabled());
    // The record still holds User, PNG and 5 from the first dialog, so each of its fields must be
    // overwritten for the comparison to hold. The typed 8 is dropped and the 4 from Set_Param
    // comes back.
    g.Get_Param(r);
    EXPECT_EQ(r, (TKPSaveAsPicRec{sapr_Screen, sapf_BMP, 4}));
}

TEST_F(SaveAsPictureFormTest, AFactorThatDoesNotReadKeepsTheDialogOpen)
{
    struct Case
    {
        const char* Name;
        const char* Typed;
        const char* Picture;
    };
    const Case cases[] = {{"below the limits", "0", "save_as_picture_factor_range"},
                          {"above the limits", "11", "save_as_picture_factor_range"},
                          {"not a number", "--", "save_as_picture_factor_error"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm_SaveAsPicture f;
        f.Set_Param({sapr_User, sapf_JPG, 3});
        f.show();
        SaveAsPicTypeFactor(f.NEd_Factor, QLatin1String(c.Typed));
        bool told = false;
        // The handler is set up before the click, because the click does not return until the
        // information window has closed; the test reads the flag right after it.
        WhenModalShows(
            [&](QWidget* w) {
                // The cast also gives null for a null or a different widget, and false is then
                // returned without anything having been touched.
                auto* prop = qobject_cast<TForm_EditProp*>(w);
                if (!prop || !prop->isVisible()) return false;
                told = true;
                Screenshot(prop, QString::fromLatin1(c.Picture));
                // Closing the information window lets the click on "Save" return.
                prop->accept();
                return true;
            },
            &QApplication::activeModalWidget);
        SaveAsPicButton(f, QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(told) << "the edit says why";
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_TRUE(f.isVisible());
        // The focus is back in the edit, so the user can type a new factor at once.
        EXPECT_EQ(f.focusWidget(), f.NEd_Factor);

        // a factor that reads: the dialog closes
        SaveAsPicTypeFactor(f.NEd_Factor, QStringLiteral("10"));
        SaveAsPicButton(f, QDialogButtonBox::Ok)->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        TKPSaveAsPicRec r;
        f.Get_Param(r);
        EXPECT_EQ(r.Factor, 10);
    }

    // as displayed the factor is not checked at all
    TForm_SaveAsPicture f;
    // The factor 0 is refused in the first case above but passes here, because the size is the
    // screen's. No handler is set, as no information window is expected.
    f.Set_Param({sapr_Screen, sapf_JPG, 0});
    f.show();
    SaveAsPicButton(f, QDialogButtonBox::Ok)->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(SaveAsPictureFormTest, TheDialogFunctionChangesTheSettingsOnlyOnSave)
{
    struct Case
    {
        const char* Name;
        QDialogButtonBox::StandardButton Button;
        bool Result;
        TKPSaveAsPicRec After;
    };
    const TKPSaveAsPicRec before{sapr_Screen, sapf_JPG, 3};
    // Both cases make the same changes in the dialog, so only the button decides whether the
    // record becomes User, BMP and 2 or stays as it was.
    const Case cases[] = {
        {"Save", QDialogButtonBox::Ok, true, {sapr_User, sapf_BMP, 2}},
        {"Cancel", QDialogButtonBox::Cancel, false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // SaveAsPictureDialog runs modally and blocks its caller, so the handler that operates it
        // must be waiting beforehand.
        WhenModalShows(
            [&](QWidget* w) {
                auto* f = dynamic_cast<TForm_SaveAsPicture*>(w);
                if (!f || !f->isVisible()) return false;
                f->Radio_SizeUser->click();
                f->Radio_Format_BMP->click();
                SaveAsPicTypeFactor(f->NEd_Factor, QStringLiteral("2"));
                SaveAsPicButton(*f, c.Button)->click();
                return true;
            },
            &QApplication::activeModalWidget);
        // Each case starts from a fresh copy, so what "Save" stored does not reach the "Cancel"
        // case.
        TKPSaveAsPicRec r = before;
        EXPECT_EQ(SaveAsPictureDialog(r), c.Result);
        EXPECT_EQ(r, c.After);
    }
}
