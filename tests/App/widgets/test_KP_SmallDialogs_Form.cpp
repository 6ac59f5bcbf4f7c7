// The program's small dialogs under Xvfb, driven as a user would: the two
// deletion choosers, the change of units, the air-absorption parameters
// (typed temperatures, factory values, the initial values of new projects)
// and the About box.

#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "KP_SmallDialogs.h"
#include "KP_SmallDialogs_Form.h"
#include "Platform/IniFile.h"
#include "Platform/MsgBox.h"
#include "WI_CtrlsWidgets.h"
#include "W_IniFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QKeyEvent>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Passed to WhenModalShows as the way to find the window in question; the result is null while no
// modal window is open.
QWidget* SmallDlgActiveModal() { return QApplication::activeModalWidget(); }

// Delivers press and release at once, without the event loop. The text is what an edit inserts;
// for Delete the key code is enough.
void SmallDlgKey(QWidget* aWidget, int aKey, const QString& aText = QString())
{
    QKeyEvent press(QEvent::KeyPress, aKey, Qt::NoModifier, aText);
    QApplication::sendEvent(aWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, aKey, Qt::NoModifier, aText);
    QApplication::sendEvent(aWidget, &release);
}

/// Types the text into the edit key by key, replacing what it held.
void SmallDlgType(TKTNEdit* aEdit, const QString& aText)
{
    // Selecting everything and deleting it makes the typed text replace the old one. The edit can
    // therefore report an empty text in between, as it would with a real user.
    aEdit->setFocus();
    aEdit->selectAll();
    SmallDlgKey(aEdit, Qt::Key_Delete);
    // ASCII characters use their upper-case code, which matches Qt's key constants; other
    // characters are sent as key 0 with only their text.
    for (QChar c : aText) SmallDlgKey(aEdit, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0, QString(c));
}

// Waits until the widget really has something on screen, running events meanwhile, since show()
// alone does not guarantee that.
bool SmallDlgExposed(QWidget* aWidget)
{
    return WaitUntil([&] { return aWidget->isVisible() && !aWidget->visibleRegion().isEmpty(); },
                     [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
}

class KP_SmallDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        HeadlessMsgBox::Clear();
    }
    void TearDown() override { HeadlessMsgBox::Clear(); }

    // The dialogs under test write the globals UnitType and AirAbs, so both are guarded for every
    // test in this fixture.
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
    TGlobalGuard<TKPAirAbsRec> AirAbsGuard{AirAbs};
};

} // namespace

// Runs the first chooser once per group button and once cancelled, then the second chooser for its
// three results. The modal calls block, so each time the clicks are prepared beforehand.
TEST_F(KP_SmallDialogs, DeletionChoosersAnswerTheButtonPressed)
{
    struct Case
    {
        const char* name;
        int32_t button;   // 0..2 a group, -1 Cancel
    };
    for (const Case& c : {Case{"speakers", 0}, Case{"venue items", 1}, Case{"venue groups", 2}, Case{"cancel", -1}}) {
        SCOPED_TRACE(c.name);
        WhenModalShows(
            [&](QWidget* w) {
                auto* form = qobject_cast<TForm_Deleting*>(w);
                if (form == nullptr || !form->isVisible()) return false;
                if (c.button == 1) Screenshot(form, QStringLiteral("Deleting"));
                if (c.button < 0)
                    form->reject();
                else
                    form->GroupButton(c.button)->click();
                return true;
            },
            SmallDlgActiveModal);
        // No button has this number, so finding -7 after Cancel shows that the dialog left the
        // caller's variable alone.
        int32_t chosen = -7;
        EXPECT_EQ(Execute_DeletingDialog(chosen), c.button >= 0);
        EXPECT_EQ(chosen, c.button >= 0 ? c.button : -7);
    }

    // The loop value is the expected return value: 2 for headers only, 1 for headers and items, 0
    // when cancelled.
    for (int32_t mode : {2, 1, 0}) {
        SCOPED_TRACE(mode);
        WhenModalShows(
            [&](QWidget* w) {
                auto* form = qobject_cast<TForm_Deleting_VenueGroups*>(w);
                if (form == nullptr || !form->isVisible()) return false;
                if (mode == 2) Screenshot(form, QStringLiteral("DeletingVenueGroups"));
                if (mode == 2) form->HeadersOnlyButton()->click();
                else if (mode == 1) form->HeadersAndItemsButton()->click();
                else form->reject();
                return true;
            },
            SmallDlgActiveModal);
        EXPECT_EQ(Execute_DeletingGroupsDialog(), mode);
    }
}

// Choosing the current unit counts as cancelled even though OK is pressed. For another unit the
// call returns true, sets UnitType and reports whether to convert.
TEST_F(KP_SmallDialogs, UnitsChangeOnlyWhenAnotherUnitIsChosen)
{
    struct Case
    {
        const char* name;
        TKPUnitTypes chosen;
        bool convert;
        bool changed;
    };
    const Case cases[] = {
        {"same unit: as cancelled", kpu_Meter, true, false},
        {"feet, converting", kpu_Feet, true, true},
        {"feet, without converting", kpu_Feet, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, because the case before may have left the unit at feet.
        UnitType = kpu_Meter;
        QString current;
        bool convertShown = false;
        WhenModalShows(
            [&](QWidget* w) {
                auto* form = qobject_cast<TForm_Units*>(w);
                if (form == nullptr || !form->isVisible()) return false;
                // Copied out while the dialog exists; the checks follow after it has closed.
                current = form->CurrentLabel()->text();
                convertShown = form->DoConvertBox()->isChecked();
                EXPECT_TRUE(form->UnitButton(kpu_Meter)->isChecked());
                if (c.changed && !c.convert) Screenshot(form, QStringLiteral("ChangeOfUnits"));
                form->UnitButton(c.chosen)->click();
                // The box is checked on opening, so one click unchecks it. Without this click the
                // answer is to convert.
                if (!c.convert) form->DoConvertBox()->click();
                form->OkButton()->click();
                return true;
            },
            SmallDlgActiveModal);
        // Starts as the opposite of the expected answer, so the check below passes only if the
        // dialog has written it.
        bool doConvert = !c.convert;
        EXPECT_EQ(Execute_UnitsDialog(doConvert), c.changed);
        EXPECT_EQ(current, QStringLiteral("Current units: Meter"));
        EXPECT_TRUE(convertShown) << "checked on opening";
        EXPECT_EQ(UnitType, c.changed ? kpu_Feet : kpu_Meter);
        // When nothing changed there is no answer about converting, so the variable is not
        // checked.
        if (c.changed) {
            EXPECT_EQ(doConvert, c.convert);
        }
    }
}

// Typing in either temperature field updates the other at once. Reset then brings back the factory
// temperature, humidity and flag.
TEST_F(KP_SmallDialogs, AirAbsorptionTemperaturesFollowEachOther)
{
    TForm_AirAbs form(nullptr);
    form.Set_Param({101325, 20, 35, false});
    form.show();
    ASSERT_TRUE(SmallDlgExposed(&form));
    // 20 * 1.8 + 32 = 68; Set_Param has to fill the Fahrenheit field too, since the record holds
    // Celsius only.
    EXPECT_EQ(form.FahrenheitEdit()->text(), QStringLiteral("68"));

    SmallDlgType(form.FahrenheitEdit(), QStringLiteral("100"));
    // (100 - 32) / 1.8 = 37.7777..., shown rounded to three decimals.
    EXPECT_EQ(form.CelsiusEdit()->text(), QStringLiteral("37.778"));
    form.FahrenheitEdit()->setText(QStringLiteral("abc"));
    EXPECT_EQ(form.CelsiusEdit()->text(), QStringLiteral("37.778")) << "an invalid text changes nothing";
    // At -40 both scales agree, which also tests the sign.
    SmallDlgType(form.CelsiusEdit(), QStringLiteral("-40"));
    EXPECT_EQ(form.FahrenheitEdit()->text(), QStringLiteral("-40"));
    Screenshot(&form, QStringLiteral("AirAbsorptionParameters"));

    // All four values differ from those in the form, so the checks after Reset reveal which of
    // them come from here.
    AirAbs = {99000, 5, 80, true};
    form.ResetButton()->click();
    EXPECT_EQ(form.CelsiusEdit()->text(), QStringLiteral("20"));
    EXPECT_EQ(form.FahrenheitEdit()->text(), QStringLiteral("68"));
    EXPECT_EQ(form.HumidityEdit()->text(), QStringLiteral("35"));
    EXPECT_FALSE(form.IgnoreBox()->isChecked());
    // The pressure has no field among those checked here. The 99000 comes from the global AirAbs,
    // not from the 101325 given to the form, while the other three are the factory values.
    EXPECT_EQ(form.Get_Param(), (TKPAirAbsRec{99000, 20, 35, false})) << "the program default's pressure";
}

// OK closes the dialog only if Celsius and humidity are valid. A refused entry has to keep it open
// and show an information window.
TEST_F(KP_SmallDialogs, AirAbsorptionOkChecksCelsiusAndHumidityOnly)
{
    struct Case
    {
        const char* name;
        const char *celsius, *fahrenheit, *humidity;
        bool celsiusLast;   // each valid temperature typed sets the other
        bool accepted;
    };
    const Case cases[] = {
        {"valid", "12.5", "54.5", "60", true, true},
        {"Fahrenheit out of range is not checked", "12.5", "300", "60", false, true},
        {"blank Celsius", "", "54.5", "60", true, false},
        {"humidity above 100", "12.5", "54.5", "101", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPAirAbsRec rec{101325, 20, 35, false};
        bool stayedOpen = false, errorShown = false;
        WhenModalShows(
            [&](QWidget* w) {
                auto* form = qobject_cast<TForm_AirAbs*>(w);
                if (form == nullptr || !form->isVisible()) return false;
                // The order matters, as each field rewrites the other. With Celsius last, 12.5
                // would turn the 300 into 54.5; with Fahrenheit last, 300 is out of range and
                // leaves the 12.5 in place.
                if (!c.celsiusLast) form->CelsiusEdit()->setText(QString::fromLatin1(c.celsius));
                form->FahrenheitEdit()->setText(QString::fromLatin1(c.fahrenheit));
                if (c.celsiusLast) form->CelsiusEdit()->setText(QString::fromLatin1(c.celsius));
                form->HumidityEdit()->setText(QString::fromLatin1(c.humidity));
                if (!c.accepted) {
                    // the refused field tells why in its information window
                    WhenModalShows(
                        [&](QWidget* info) {
                            // The dialog itself is still modal when this handler starts looking,
                            // so it must be passed over.
                            if (qobject_cast<TForm_AirAbs*>(info) != nullptr) return false;
                            errorShown = true;
                            info->close();
                            return true;
                        },
                        SmallDlgActiveModal);
                }
                form->OkButton()->click();
                // An accepted dialog is hidden once the click returns. One that is still visible
                // was refused and must be rejected here, or Execute_AirAbsDialog would never
                // return.
                stayedOpen = form->isVisible();
                if (stayedOpen) form->reject();
                return true;
            },
            SmallDlgActiveModal);
        EXPECT_EQ(Execute_AirAbsDialog(rec), c.accepted);
        EXPECT_EQ(stayedOpen, !c.accepted);
        EXPECT_EQ(errorShown, !c.accepted);
        if (c.accepted) {
            // Pressure is expected from the global AirAbs; temperature and humidity are the
            // numbers typed.
            EXPECT_EQ(rec, (TKPAirAbsRec{AirAbs.Pa, 12.5, 60, false}));
        }
    }
}

// Clicks the button for initial values twice, first answering the question with Cancel and then
// with OK. Only the second may change the global AirAbs and the settings file.
TEST_F(KP_SmallDialogs, InitialValuesAreStoredOnlyWhenConfirmed)
{
    // Has to exist before anything reads or writes settings, so that the test works on temporary
    // ones.
    TTempSettingsEnv settings;
    ASSERT_TRUE(settings.IsValid());
    AirAbs = AirAbs_Default;
    TForm_AirAbs form(nullptr);
    form.Set_Param({101325, 12.5, 61, true});
    form.show();

    // Queued before the click, because the question is asked and answered within it.
    HeadlessMsgBox::QueueAnswer(mrCancel);
    form.IniButton()->click();
    EXPECT_EQ(AirAbs, AirAbs_Default);
    // The missing key matters as much as the unchanged global: a cancelled question must not write
    // the file either.
    EXPECT_FALSE(CreatePrgIniFile()->ValueExists(QStringLiteral("Program"), QStringLiteral("AirAbs_T")));

    HeadlessMsgBox::QueueAnswer(mrOk);
    form.IniButton()->click();
    // Two entries show that the question was asked both times, also on the click that was
    // cancelled.
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 2u);
    EXPECT_EQ(HeadlessMsgBox::Log()[1].Text,
              QStringLiteral("Sure to use these parameters as initial values of new projects?"));
    EXPECT_EQ(AirAbs, (TKPAirAbsRec{101325, 12.5, 61, true}));
    const auto ini = CreatePrgIniFile();
    // The fallback values 0 and false differ from what was stored, so a missing key cannot pass
    // for a correct one.
    EXPECT_EQ(ini->ReadFloat(QStringLiteral("Program"), QStringLiteral("AirAbs_T"), 0), 12.5);
    EXPECT_EQ(ini->ReadFloat(QStringLiteral("Program"), QStringLiteral("AirAbs_Hr"), 0), 61);
    EXPECT_TRUE(ini->ReadBool(QStringLiteral("Program"), QStringLiteral("AirAbs_Ignore"), false));
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
}

// Checks the texts of an open About box first, then how the version line is formed from a declared
// version, from the build's own version and from one that cannot be read.
TEST_F(KP_SmallDialogs, AboutShowsVersionSystemMemoryAndOpenGL)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3.45"));
    TForm_KPAbout form(nullptr);
    form.show();
    ASSERT_TRUE(SmallDlgExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About"));
    // The fourth part of the version, 45, becomes the build number "b45" behind the first three.
    EXPECT_EQ(form.VersionLabel()->text(), QStringLiteral("1.2.3 b45 - 64"));
    EXPECT_FALSE(form.OSLabel()->text().isEmpty());
    EXPECT_TRUE(form.MemoryLabel()->text().endsWith(QStringLiteral(" MBytes")));
    // read from an OpenGL context of the display: a real version, not the zeros of no OpenGL
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^GL=[1-9]\\d*\\.\\d+, GLU=[1-9]\\d*\\.\\d+$"))
                    .match(form.OpenGLLabel()->text())
                    .hasMatch())
        << form.OpenGLLabel()->text().toStdString();
    ScreenshotOfTheMoment(&form, QStringLiteral("About"));   // the free memory and the system of the moment
    form.Pages()->setCurrentIndex(1);
    Screenshot(&form, QStringLiteral("AboutContact"));

    // the build gives the version when the program has declared none
    QCoreApplication::setApplicationVersion(QString());
    // A second form is needed, because the version line is compared as a newly built dialog shows
    // it.
    TForm_KPAbout built(nullptr);
    EXPECT_EQ(ProgramBuildVersion(), QStringLiteral(SP_BUILD_VERSION));
    EXPECT_EQ(built.VersionLabel()->text(), QStringLiteral(SP_BUILD_VERSION_LINE));
    QCoreApplication::setApplicationVersion(QStringLiteral("beta"));
    // "beta" has no numeric parts to form a line from, so a fixed word takes its place.
    EXPECT_EQ(AboutVersionLine(), QStringLiteral("unknown")) << "a version that does not read";
    QCoreApplication::setApplicationVersion(QString());
}
