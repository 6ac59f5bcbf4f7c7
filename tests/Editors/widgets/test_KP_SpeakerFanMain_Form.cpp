// The horizontal-array and wedge editors on the display: the wedge's
// limit from the cabinet's horizontal angle (shown and held on OK), the
// stored angle shown as the first allowed one not below it, the hidden
// coverage choice of a cabinet without one, the values taken over only
// on OK, and the double click's dispatch to these windows.

#include "KP_SpeakerEditors.h"
#include "KP_SpeakerFanMain_Form.h"

#include "KP_Groups.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Setups.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_WedgeCluster.h"
#include "KP_Venue.h"
#include "Platform/List.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"

#include "DrawTestSystem.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "StreamTestUtils.h"
#include "SystemBytes.h"
#include "TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// The cabinet's side angles for the test's time.
struct TCabinetAngleGuard
{
    // The speaker belongs to the catalogue, so the guard changes the very cabinet that other code
    // reads from there; it must outlive the guard.
    TKPProtoSpeaker* P;
    double L, R;
    // The old angles are saved in the initialiser list, before the body overwrites them. Swapping
    // that order would make the destructor restore the test's values.
    TCabinetAngleGuard(TKPProtoSpeaker* aP, double aLeft, double aRight)
        : P(aP), L(aP->FCabinet.Angles.Left), R(aP->FCabinet.Angles.Right)
    {
        P->FCabinet.Angles.Left = aLeft;
        P->FCabinet.Angles.Right = aRight;
    }
    ~TCabinetAngleGuard()
    {
        P->FCabinet.Angles.Left = L;
        P->FCabinet.Angles.Right = R;
    }
};

// Supplies the lists and the venue whose addresses the editors receive. The forms are locals of
// the test bodies, so they are gone before these members are destroyed.
struct TFanFixture : ::testing::Test
{
    // Holds plain pointers: the double click test adds a system that a unique_ptr owns, so the
    // list must not delete its items.
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;

    // The application object has to exist before a widget is made. The placement is class-wide
    // state, so it is reset here to keep one test's window from influencing the next.
    TFanFixture()
    {
        EnsureTestApp<QApplication>();
        TForm_SpeakerBase::Reset_Placement();
    }
    // Parameters go in before the window is shown, and the events are then processed so that
    // visibility checks see the finished window. As a template it takes a concrete editor as well
    // as the common base class.
    template <class F>
    void Open(F& f, TKPSystemBase& aSystem)
    {
        f.Set_Param(aSystem, &Systems, &Zones, &Venue, QString());
        f.show();
        QApplication::processEvents();
    }
    // Finds the button by its object name and uses the result unchecked, so an editor passed here
    // must have a child named Button_OK.
    static void ClickOK(QWidget* f) { f->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click(); }
};

// Builds a wedge of aCount cabinets, owned by the caller. Setup comes after Set_Param so that it
// works on the count just given. The cabinet is the catalogue's, so an angle guard on the same
// speaker also affects this wedge.
std::unique_ptr<TKPSystemWedgeArray> TestWedge(int32_t aCount)
{
    auto w = std::make_unique<TKPSystemWedgeArray>(CatalogueSpeaker("M12W"));
    w->Set_Param(aCount, QString());
    w->Setup(false);
    return w;
}

// Builds a horizontal array owned by the caller. The angle is handed on as given and need not be
// one the cabinet allows: the tests pass 7 and 40 on purpose.
std::unique_ptr<TKPSystemLynArray_Horiz> TestHorizArray(int32_t aCount, double aAngle)
{
    auto h = std::make_unique<TKPSystemLynArray_Horiz>(CatalogueProduct<TKPProtoLynArray>("LynK6_Horiz"));
    h->Set_Param(aCount, aAngle, 0, QString());
    h->Setup(false);
    return h;
}

} // namespace

// For three pairs of side angles, one cabinet beyond the limit must be refused on OK and leave the
// system alone; the limit itself must then pass in the same window.
TEST_F(TFanFixture, TheWedgeLimitFollowsTheCabinetAngleAndOKHoldsIt)
{
    struct TCase
    {
        double Left, Right;
        int32_t Max;
    };
    // The limits match how often both side angles together fit into a full circle: 25 + 25 = 50
    // and 360 / 50 = 7.2, so 7; 360 / 22.5 = 16. Without an angle there is nothing to divide by,
    // and the limit is 1.
    for (const TCase c : {TCase{25, 25, 7}, TCase{0, 0, 1}, TCase{22.5, 0, 16}}) {
        SCOPED_TRACE(c.Max);
        // Made before the system and the form, so it is destroyed after them and the changed
        // angles hold for their whole life.
        const TCabinetAngleGuard guard(CatalogueSpeaker("M12W"), c.Left, c.Right);
        auto live = TestWedge(1);
        TForm_SpeakerWedgeMain f(nullptr, live->Get_ProtoType(), false);
        Open(f, *live);
        EXPECT_FALSE(f.Get_Pages()->isTabVisible(2));
        EXPECT_EQ(f.Get_Acou()->Get_Label_NumSpeaker_Max()->text(), QStringLiteral("(max %1)").arg(c.Max));
        f.Get_Acou()->Get_NEd_NumSpeaker()->setText(QString::number(c.Max + 1));
        bool refused = false;
        // Has to be registered before the click: a modal message runs its own event loop inside
        // click(), which would not return until someone closes the message.
        WhenModalShows(
            [&](QWidget* w) {
                refused = true;
                w->close();
                return true;
            },
            [] { return QApplication::activeModalWidget(); });
        ClickOK(&f);
        EXPECT_TRUE(refused);
        EXPECT_NE(f.result(), QDialog::Accepted);
        // Still the single cabinet the case started with; the refused number has not reached the
        // live system.
        EXPECT_EQ(live->Get_NumSpeakers(), 1);
        f.Get_Acou()->Get_NEd_NumSpeaker()->setText(QString::number(c.Max));
        ClickOK(&f);
        ASSERT_EQ(f.result(), QDialog::Accepted);
        // Accepting the dialog is not enough: the values reach the live system through this call.
        f.Get_Param(*live, &Zones);
        EXPECT_EQ(live->Get_NumSpeakers(), c.Max);
    }
}

// Opens the editor twice on the same wedge, first leaving by reject and then by OK, and compares
// the streamed bytes so that a change in any streamed field would show.
TEST_F(TFanFixture, TheWedgeTakesItsValuesOnlyOnOK)
{
    auto live = TestWedge(2);
    const QByteArray before = SystemBytes(*live);
    {
        TForm_SpeakerWedgeMain f(nullptr, live->Get_ProtoType(), false);
        Open(f, *live);
        EXPECT_EQ(f.Get_Acou()->Get_NEd_NumSpeaker()->text(), QStringLiteral("2"));
        f.Get_Acou()->Get_NEd_NumSpeaker()->setText(QStringLiteral("4"));
        // setText does not finish an edit as leaving the field does, so even the editor's own
        // system still holds 2.
        EXPECT_EQ(static_cast<TKPSystemWedgeArray&>(f.Get_System()).Get_NumSpeakers(), 2);
        f.reject();
    }
    // Checked after the inner block, so the form's destructor is covered too.
    EXPECT_EQ(SystemBytes(*live), before);

    TForm_SpeakerWedgeMain f(nullptr, live->Get_ProtoType(), false);
    Open(f, *live);
    QComboBox* setups = f.Get_Acou()->Get_Combo_Setups();
    // Index 1 is selected next, and it must differ from the first entry for the check to mean
    // something.
    ASSERT_GE(setups->count(), 2);
    setups->setCurrentIndex(1);
    f.Get_Acou()->Get_NEd_NumSpeaker()->setText(QStringLiteral("3"));
    f.Get_Pages()->setCurrentIndex(1);
    Screenshot(&f, QStringLiteral("wedge_editor"));
    ClickOK(&f);
    ASSERT_EQ(f.result(), QDialog::Accepted);
    f.Get_Param(*live, &Zones);
    EXPECT_EQ(live->Get_NumSpeakers(), 3);
    // Relies on the combo box listing the setups in the order of the prototype's list; the system
    // keeps the identifier string, not the index.
    const auto* chosen = static_cast<TKPSetup*>(live->Get_ProtoType()->Get_Setups().Items(1));
    EXPECT_EQ(live->Get_SetupIDStr(), chosen->FSetupIdentifierStr);
}

TEST_F(TFanFixture, TheHorizontalArrayShowsTheFirstAllowedAngleNotBelowItsOwn)
{
    // the K6B fans out at 0, 5, ... 30 degrees
    struct TCase
    {
        double Stored;
        int Shown;
    };
    // 7 lies between 5 and 10, so 10 at index 2 is shown; 10 is matched exactly. 40 is above the
    // last angle, nothing is left that is not below it, and the list falls back to index 0.
    for (const TCase c : {TCase{7, 2}, TCase{10, 2}, TCase{0, 0}, TCase{40, 0}}) {
        SCOPED_TRACE(c.Stored);
        auto live = TestHorizArray(3, c.Stored);
        TForm_SpeakerLynHorizMain f(nullptr, live->Get_ProtoType(), false);
        Open(f, *live);
        EXPECT_EQ(f.Get_Acou()->Get_Combo_HorizAngles()->currentIndex(), c.Shown);
    }
}

// Changes angle and quantity in the editor, checks that the live system stays as it was until OK,
// and then that the hidden choice is stored as 0.
TEST_F(TFanFixture, TheHorizontalArrayWithoutCoverageChoiceWritesIndexZeroOnOK)
{
    auto live = TestHorizArray(3, 10);
    // A precondition on the catalogue data: with a coverage choice the two visibility checks below
    // would not apply.
    ASSERT_FALSE(CatalogueSpeaker("K6B")->Has_XPR());
    const QByteArray before = SystemBytes(*live);
    TForm_SpeakerLynHorizMain f(nullptr, live->Get_ProtoType(), false);
    Open(f, *live);
    TForm_LynHorizAcou* page = f.Get_Acou();
    EXPECT_FALSE(page->Get_Radio_XPR()->isVisible());
    EXPECT_FALSE(page->Get_Label_XPR()->isVisible());
    // The steps are 5 degrees from 0, so index 3 is 3 * 5 = 15, the angle expected after OK.
    EXPECT_EQ(page->Get_Combo_HorizAngles()->itemText(3), QStringLiteral("15 deg"));
    page->Get_Combo_HorizAngles()->setCurrentIndex(3);
    page->Get_NEd_NumSpeaker()->setText(QStringLiteral("5"));
    // Both controls have been changed by now, yet the live system must stream the same bytes.
    EXPECT_EQ(SystemBytes(*live), before);
    f.Get_Pages()->setCurrentIndex(1);
    Screenshot(&f, QStringLiteral("horizarray_editor"));
    ClickOK(&f);
    ASSERT_EQ(f.result(), QDialog::Accepted);
    f.Get_Param(*live, &Zones);
    EXPECT_EQ(live->Get_NumSpeakers(), 5);
    EXPECT_DOUBLE_EQ(live->Get_Angle(), 15);
    EXPECT_EQ(live->Get_XPRIndex(), 0);
}

TEST_F(TFanFixture, ARefusedQuantityFallsBackToTheOneTypedBeforeIt)
{
    // 4 held, 6 typed and taken, then one beyond the range refused when the
    // field is left or on OK: the field shows 6 again and OK stores it
    for (const bool onOK : {false, true})
        for (const bool wedge : {false, true}) {
            SCOPED_TRACE(std::string(wedge ? "wedge" : "horizontal array") + (onOK ? " on OK" : " left"));
            // Declared before the form so that the form, which was opened on this system, is
            // destroyed first.
            std::unique_ptr<TKPSystemBase> live;
            std::unique_ptr<TForm_SpeakerBase> f;
            TKTNEdit* edit = nullptr;
            // Reads the count through the concrete type, which is lost once the system is held by
            // its base class pointer.
            std::function<int32_t()> stored;
            if (wedge) {
                auto sys = TestWedge(4);
                auto w = std::make_unique<TForm_SpeakerWedgeMain>(nullptr, sys->Get_ProtoType(), false);
                edit = w->Get_Acou()->Get_NEd_NumSpeaker();
                // The raw pointer stays valid after the move below: moving a unique_ptr hands over
                // the object without relocating it.
                stored = [s = sys.get()] { return s->Get_NumSpeakers(); };
                live = std::move(sys);
                f = std::move(w);
            } else {
                auto sys = TestHorizArray(4, 10);
                auto h = std::make_unique<TForm_SpeakerLynHorizMain>(nullptr, sys->Get_ProtoType(), false);
                edit = h->Get_Acou()->Get_NEd_NumSpeaker();
                stored = [s = sys.get()] { return s->Get_NumSpeakers(); };
                live = std::move(sys);
                f = std::move(h);
            }
            Open(*f, *live);
            // The quantity field sits on this page and can take the keyboard focus only while the
            // page is shown.
            f->Get_Pages()->setCurrentIndex(1);
            f->activateWindow();
            // Focus changes reach the fields only in an active window; without it, leaving the
            // field would trigger no check.
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
            QLineEdit* other = f->findChild<QLineEdit*>(QStringLiteral("Ed_Name"));
            int refusals = 0;
            WhenModalShows(
                [&](QWidget* w) {
                    // The editor may itself be the active modal window. Returning false passes it
                    // over, so only messages are counted and closed.
                    if (w == f.get()) return false;
                    ++refusals;
                    w->close();
                    return true;
                },
                [] { return QApplication::activeModalWidget(); });
            // Types real keys over the old text and moves the focus away to end the edit. The
            // short wait lets a check that is queued rather than immediate run, along with its
            // message.
            const auto typeAndLeave = [&](const char* aText) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(aText));
                other->setFocus();
                QTest::qWait(20);
            };
            typeAndLeave("6");
            EXPECT_EQ(refusals, 0);
            if (onOK) {
                // click() does not move the focus, so the field has not been left and OK itself
                // has to find the bad number.
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("2000"));
                ClickOK(f.get());
                EXPECT_NE(f->result(), QDialog::Accepted);
            } else {
                typeAndLeave("2000");
            }
            // Exactly one message: the same bad number must not be refused a second time.
            EXPECT_EQ(refusals, 1);
            // 6 rather than 4 shows that the fallback is the last accepted entry, not the quantity
            // the editor was opened with.
            EXPECT_EQ(edit->text(), QStringLiteral("6"));
            ClickOK(f.get());
            ASSERT_EQ(f->result(), QDialog::Accepted);
            f->Get_Param(*live, &Zones);
            EXPECT_EQ(stored(), 6);
        }
}

// Goes through the common entry point instead of building a form, so the choice of editor by
// system type is tested as well.
TEST_F(TFanFixture, TheDoubleClickOpensTheEditorOfTheKind)
{
    auto live = TestWedge(1);
    Systems.Add(live.get());
    WhenModalShows(
        [](QWidget* w) {
            // The cast proves that the wedge's editor opened; with another window the handler
            // would decline and the quantity would stay 1.
            auto* f = dynamic_cast<TForm_SpeakerWedgeMain*>(w);
            if (f == nullptr) return false;
            f->Get_Acou()->Get_NEd_NumSpeaker()->setText(QStringLiteral("2"));
            ClickOK(f);
            return true;
        },
        [] { return QApplication::activeModalWidget(); });
    // Returns true after OK with the live system already updated, so no Get_Param call is needed
    // here.
    EXPECT_TRUE(Execute_SystemEditorWindow(nullptr, *live, Systems, Zones, Venue, QString()));
    EXPECT_EQ(live->Get_NumSpeakers(), 2);
}

TEST_F(TFanFixture, AHorizontalArrayWithACoverageDeviceOffersAndWritesItsChoice)
{
    TKPProtoSpeaker* k6 = CatalogueSpeaker("K6B");
    // Holds a reference to the catalogue value and a copy of it. The destructor writes the copy
    // back even when an ASSERT leaves the test early.
    struct TXPRGuard
    {
        double& XPR;
        double Keep;
        ~TXPRGuard() { XPR = Keep; }
    } guard{k6->FRadiation.XPR, k6->FRadiation.XPR};
    // Set before the system and the form are built, and restored after both are gone.
    k6->FRadiation.XPR = 70;
    {
        auto live = TestHorizArray(3, 10);
        TForm_SpeakerLynHorizMain f(nullptr, live->Get_ProtoType(), false);
        Open(f, *live);
        // isVisible is false for a widget on a hidden tab page, so the page must be current before
        // the checks.
        f.Get_Pages()->setCurrentIndex(1);
        TForm_LynHorizAcou* page = f.Get_Acou();
        ASSERT_TRUE(page->Get_Radio_XPR()->isVisible());
        EXPECT_TRUE(page->Get_Label_XPR()->isVisible());
        auto* second = page->Get_Radio_XPR()->findChild<QRadioButton*>(QStringLiteral("Radio_XPR1"));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->text(), k6->Get_XPRStr(1));
        second->click();
        // The click has changed the editor alone; index 1 arrives in the live system through
        // Get_Param after OK.
        EXPECT_EQ(live->Get_XPRIndex(), 0);
        ClickOK(&f);
        ASSERT_EQ(f.result(), QDialog::Accepted);
        f.Get_Param(*live, &Zones);
        EXPECT_EQ(live->Get_XPRIndex(), 1);
    }
}
