/*
 * Drives the edit fields TKTNEdit and TKTEdit as a user would, with key and wheel events sent
 * straight to the widget, and compares text, number, colours and linked labels afterwards.
 * CtrlsTest owns a dialog that is the parent of the widgets; tests that use FEdit call
 * MakeDistanceField first. Errors surface in three places: the log of HeadlessMsgBox, a label set
 * as error pane, or a modal window that a callback has to close.
 */
#include "WI_CtrlsWidgets.h"

#include "XI_EditPropForm.h"

#include "Platform/MsgBox.h"
#include "Platform/SysColors.h"
#include "Screenshot.h"
#include "ModalWindow.h"
#include "TestApp.h"
#include "W_ProcsForms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Sends press and release directly to w, so no focus is needed and the effect can be checked on
// the next line without an event loop.
void Key(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, m, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, m, text);
    QApplication::sendEvent(w, &release);
}

// Qt's key codes for letters are those of the capitals, so "c" is sent with the code of "C" but
// its own text. The modifiers are not derived from the case: a capital sent without Shift looks
// like Caps Lock.
void Type(QWidget* w, const QString& s, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    for (QChar c : s) Key(w, c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode()), m, QString(c));
}

class CtrlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureTestApp<QApplication>());
        FFormOwner = std::make_unique<QDialog>();
        // The log is shared by the whole program, so messages of an earlier test would spoil the
        // counts here.
        HeadlessMsgBox::Clear();
    }
    void TearDown() override
    {
        FFormOwner.reset();
        HeadlessMsgBox::Clear();
    }

    /// A distance field of 0 to 100 m with caption and unit labels.
    void MakeDistanceField()
    {
        FEdit = new TKTNEdit(FFormOwner.get());
        FEdit->SetAA_Units(ut_Distance);
        // Limits are in metres, the unit in which GetNumber returns the value, whatever unit was
        // typed.
        FEdit->Set_Range(0, 100);
        FCaption = new QLabel(QStringLiteral("Height"), FFormOwner.get());
        FUnit = new QLabel(FFormOwner.get());
        FEdit->Set_CaptionLabel(FCaption);
        FEdit->SetAA_UnitLabel(FUnit);
        auto* grid = new QGridLayout(FFormOwner.get());
        grid->addWidget(FCaption, 0, 0);
        grid->addWidget(FEdit, 0, 1);
        grid->addWidget(FUnit, 0, 2);
        // Children of a hidden dialog are never visible, so a check that the buttons are hidden
        // would prove nothing without this.
        FFormOwner->show();
    }

    // Deletes the widgets below as their Qt parent; the plain pointers must not be used once it is
    // reset.
    std::unique_ptr<QDialog> FFormOwner;
    TKTNEdit* FEdit = nullptr;
    QLabel* FCaption = nullptr;
    QLabel* FUnit = nullptr;
};

} // namespace

TEST_F(CtrlsTest, TypedValuesReadWithTheirUnits)
{
    MakeDistanceField();
    EXPECT_EQ(FUnit->text(), QStringLiteral("m"));
    EXPECT_EQ(FCaption->buddy(), FEdit);
    Type(FEdit, QStringLiteral("60cm"));
    EXPECT_EQ(FEdit->text(), QStringLiteral("60cm"));
    double v = 0;
    // The text stays as typed while the number is converted: 60 cm read as 0.6 m.
    EXPECT_TRUE(FEdit->GetNumber(v, true));
    EXPECT_DOUBLE_EQ(v, 0.6);

    // feet cannot be typed, only pasted
    FEdit->clear();
    Type(FEdit, QStringLiteral("6ft"));
    EXPECT_EQ(FEdit->text(), QStringLiteral("6"));
    EXPECT_TRUE(HeadlessMsgBox::Log().empty()); // a refused key beeps
    FEdit->setText(QStringLiteral("6ft"));
    EXPECT_TRUE(FEdit->GetNumber(v, true));
    // 6 times 0.3048 m. setText does not pass through the key filter, which is why pasted feet are
    // accepted.
    EXPECT_DOUBLE_EQ(v, 1.8288);

    // a capital letter without Shift: Caps Lock is on
    Type(FEdit, QStringLiteral("F"));
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("Please switch off Caps-Lock"));

    // reading the wrong kind is an internal error
    int32_t n = 0;
    // The overload has to match AA_IsInteger: an integer field refuses a double just as this field
    // refuses an int32_t.
    EXPECT_THROW(FEdit->GetNumber(n, true), EKTSystem);
    FEdit->SetAA_IsInteger(true);
    EXPECT_THROW(FEdit->GetNumber(v, true), EKTSystem);
}

TEST_F(CtrlsTest, TheButtonsKeysAndWheelSpinTheValue)
{
    MakeDistanceField();
    // Three decimals leave room for the 0.601 that the logarithmic step below produces.
    FEdit->SetAA_Decimals(3);
    std::vector<double> spun;
    std::vector<bool> changes;
    FEdit->AA_OnSpinValue = [&](void*, double x) { spun.push_back(x); };
    FEdit->AA_OnChangeEx = [&](void*, bool bySpin) { changes.push_back(bySpin); };
    FEdit->setText(QStringLiteral("2.5"));
    // setText has already reported a change; without clearing, the list would not show the click
    // alone.
    changes.clear();
    FEdit->UpRightButton()->click();
    double v = 0;
    ASSERT_TRUE(FEdit->GetNumber(v, true));
    // The step from 2.5 lands on the whole number 4, not on 3.5.
    EXPECT_DOUBLE_EQ(v, 4);
    EXPECT_EQ(spun, std::vector<double>{4});
    EXPECT_EQ(changes, std::vector<bool>{true}); // one change, from the spin
    // QLineEdit resets this flag when text is set by program, so a spin has to mark the field as
    // edited itself.
    EXPECT_TRUE(FEdit->isModified());

    Key(FEdit, Qt::Key_PageUp);
    ASSERT_TRUE(FEdit->GetNumber(v, true));
    // A page step goes from 4 to the next ten, not to 14.
    EXPECT_DOUBLE_EQ(v, 10);
    Key(FEdit, Qt::Key_Down);
    ASSERT_TRUE(FEdit->GetNumber(v, true));
    EXPECT_DOUBLE_EQ(v, 9);
    // An angle of -120 is one notch of a common wheel, turned down: one step, from 9 to 8.
    QWheelEvent wheel(QPointF(5, 5), FEdit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(FEdit, &wheel);
    ASSERT_TRUE(FEdit->GetNumber(v, true));
    EXPECT_DOUBLE_EQ(v, 8);

    // logarithmic spinning steps by a thousandth of the next decade
    FEdit->SetAA_Spin(sed_log);
    FEdit->SetNumber(0.6);
    FEdit->SpinUp();
    ASSERT_TRUE(FEdit->GetNumber(v, true));
    // The decade above 0.6 ends at 1, a thousandth of it is 0.001, so the step gives 0.601.
    EXPECT_NEAR(v, 0.601, 1e-12);

    // without buttons the keys edit the text as usual
    FEdit->SetAA_Show_Buttons(false);
    EXPECT_FALSE(FEdit->UpRightButton()->isVisible());
    const QString before = FEdit->text();
    Key(FEdit, Qt::Key_PageUp);
    EXPECT_EQ(FEdit->text(), before);

    // typing disabled: the value still spins
    FEdit->SetAA_Show_Buttons(true);
    FEdit->SetAA_EditorEnabled(false);
    FEdit->SetAA_Spin(sed_lin);
    FEdit->SetNumber(3);
    Type(FEdit, QStringLiteral("7"));
    EXPECT_EQ(FEdit->text(), QStringLiteral("3 m"));
    FEdit->SpinUp();
    EXPECT_EQ(FEdit->text(), QStringLiteral("4 m"));
}

TEST_F(CtrlsTest, AnAmbiguousFieldStaysUntilTheUserTypes)
{
    MakeDistanceField();
    FEdit->SetNumber(12);
    // Taken before the field turns ambiguous, to prove later that typing brings this very colour
    // back.
    const QColor normal = FEdit->palette().color(QPalette::Base);
    FEdit->SetAmbiguous(true);
    EXPECT_EQ(FEdit->palette().color(QPalette::Base), ColorToQColor(AmbiguousColor()));
    EXPECT_TRUE(FEdit->IsBlank());
    // Reports success but changes nothing: 50 is dropped and the text remains 12 m.
    EXPECT_TRUE(FEdit->SetNumber(50));
    FEdit->SpinUp();
    EXPECT_EQ(FEdit->text(), QStringLiteral("12 m"));
    // A marker value, to show that GetNumber returns true and leaves v untouched. Callers must
    // look at the ambiguous state before using the number.
    double v = -1;
    EXPECT_TRUE(FEdit->GetNumber(v, true));
    EXPECT_EQ(v, -1); // valid, without a value
    EXPECT_TRUE(FEdit->CanClose(true));
    Screenshot(FFormOwner.get(), QStringLiteral("nedit_ambiguous"));

    Type(FEdit, QStringLiteral("5"));
    EXPECT_FALSE(FEdit->Get_Ambiguous());
    EXPECT_EQ(FEdit->palette().color(QPalette::Base), normal);
    Key(FEdit, Qt::Key_F4); // it was ambiguous once: F4 toggles
    EXPECT_TRUE(FEdit->Get_Ambiguous());
}

TEST_F(CtrlsTest, ErrorsGoToThePaneOrTheInformationWindow)
{
    MakeDistanceField();
    auto* pane = new QLabel(FFormOwner.get());
    // The cast holds because MakeDistanceField gave the dialog a grid layout; the pane spans its
    // three columns.
    static_cast<QGridLayout*>(FFormOwner->layout())->addWidget(pane, 1, 0, 1, 3);
    FEdit->Set_ErrMsgPanel(pane);
    FEdit->setText(QStringLiteral("abc"));
    double v = 0;
    EXPECT_FALSE(FEdit->GetNumber(v, true));
    EXPECT_EQ(pane->text(), QStringLiteral("Formatting error "));
    // A well-formed number above the limit of 100, so this is a range error, unlike "abc" before
    // it.
    FEdit->setText(QStringLiteral("150"));
    EXPECT_FALSE(FEdit->CanClose(true));
    EXPECT_EQ(pane->text(), QStringLiteral("Entered values are out of range  --> 0 ... 100 m"));
    EXPECT_EQ(FEdit->Get_Error(), if_OverflowMax);
    Screenshot(FFormOwner.get(), QStringLiteral("nedit_error_pane"));

    // without a pane the information window shows the error
    FEdit->Set_ErrMsgPanel(nullptr);
    // The part before the bar becomes the heading of the window, the part after it the description
    // of the parameter.
    FEdit->setToolTip(QStringLiteral("Height|Height of the array's top above the floor"));
    QStringList shown;
    // Must be armed before GetNumber, which does not return while the modal window is open. The
    // callback answers false until the form is visible, then copies its lines and accepts it,
    // which lets GetNumber go on.
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = qobject_cast<TForm_EditProp*>(w);
            if (!form || !form->isVisible()) return false;
            shown = form->Get_Lines();
            Screenshot(form, QStringLiteral("nedit_information_window"));
            form->accept();
            return true;
        },
        &QApplication::activeModalWidget);
    FEdit->setText(QStringLiteral("--1"));
    EXPECT_FALSE(FEdit->GetNumber(v, false));
    // Stops the test before shown[1] is read if the window never appeared.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown[1], QStringLiteral("Height"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Formatting error ")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Parameter: Height of the array's top above the floor")));
    EXPECT_TRUE(FEdit->Get_ErrorStr().isEmpty()); // cleared when the window closed
}

TEST_F(CtrlsTest, LinkedLabelsFollowTheEdit)
{
    MakeDistanceField();
    FEdit->setEnabled(false);
    EXPECT_FALSE(FCaption->isEnabled());
    EXPECT_FALSE(FUnit->isEnabled());
    FEdit->setEnabled(true);
    EXPECT_TRUE(FUnit->isEnabled());
    FEdit->hide();
    // isHidden tells whether the label itself was hidden, independent of the state of the dialog.
    EXPECT_TRUE(FCaption->isHidden());
    FEdit->show();
    EXPECT_FALSE(FCaption->isHidden());
    // Deleting a child also takes it out of its parent, so the dialog will not delete it again.
    // The edit must drop its pointer too, or the next setEnabled would reach a dead label.
    delete FCaption; // a destroyed label is forgotten
    FEdit->setEnabled(false);
    EXPECT_EQ(FEdit->Get_CaptionText(), QString());

    // A local child of the dialog: it is destroyed at the end of the test, before TearDown deletes
    // the dialog.
    TKTEdit plain(FFormOwner.get());
    bool returned = false;
    plain.AA_OnReturnPressed = [&](TKTCustomEdit*) { returned = true; };
    Key(&plain, Qt::Key_Return);
    EXPECT_TRUE(returned);
    // Starts an edit with the key that opened it: the digit becomes the text and the cursor stands
    // behind it, ready for the next one.
    EXPECT_TRUE(StartEditWithNumberKey(QLatin1Char('7'), &plain));
    EXPECT_EQ(plain.text(), QStringLiteral("7"));
    EXPECT_EQ(plain.cursorPosition(), 1);
    EXPECT_FALSE(StartEditWithNumberKey(QLatin1Char('x'), &plain));
    // A plain QLineEdit is refused even for a digit.
    QLineEdit other;
    EXPECT_FALSE(StartEditWithNumberKey(QLatin1Char('7'), &other));
}

TEST_F(CtrlsTest, AFormOfFieldsLooksFinished)
{
    FFormOwner->setWindowTitle(QStringLiteral("Array position"));
    auto* grid = new QGridLayout(FFormOwner.get());
    const struct
    {
        const char* Caption;
        TUnitTypes Unit;
        double Value;
        bool Ambiguous;
    } rows[] = {{"X", ut_Distance, 12.5, false}, {"Height", ut_Distance, 0.6, false}, {"Weight", ut_MechMass, 320, true},
                {"Delay", ut_Time, 0.0125, false}};
    int r = 0;
    for (const auto& row : rows) {
        auto* caption = new QLabel(QString::fromUtf8(row.Caption), FFormOwner.get());
        auto* edit = new TKTNEdit(FFormOwner.get());
        auto* unit = new QLabel(FFormOwner.get());
        edit->Set_CaptionLabel(caption);
        edit->SetAA_UnitLabel(unit);
        edit->SetAA_Units(row.Unit);
        edit->Set_Range(-1000, 1000);
        edit->SetNumber(row.Value);
        // Has to follow SetNumber, because an ambiguous field ignores a new value.
        edit->SetAmbiguous(row.Ambiguous);
        grid->addWidget(caption, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(unit, r, 2);
        ++r;
    }
    FFormOwner->show();
    // Lets the pending layout events run, so the geometry read below is final.
    QCoreApplication::processEvents();
    const QList<TKTNEdit*> edits = FFormOwner->findChildren<TKTNEdit*>();
    ASSERT_EQ(edits.size(), 4);
    for (TKTNEdit* e : edits) {
        // the buttons sit inside the frame at the right end, clear of the text
        EXPECT_GE(e->UpRightButton()->geometry().left(), e->width() - 20);
        // QRect::right() is left + width - 1, so the last pixel column inside the edit is width()
        // - 1.
        EXPECT_LE(e->UpRightButton()->geometry().right(), e->width() - 1);
        EXPECT_GE(e->textMargins().right(), 19);
    }
    Screenshot(FFormOwner.get(), QStringLiteral("nedit_form"));
}
