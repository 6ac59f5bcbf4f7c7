// The system editor windows driven as a designer drives them: a site or
// bumper angle typed in the rig-angle grid is what OK stores, showing the
// Mechanics tab opens no list, Cancel on a changed new system asks first,
// a window without the remembered tab opens on its first one, every
// numeric field takes its number or refuses it and shows the system's
// value again, a red light shows its reason, and the chosen colour and the
// phase are what OK stores apart from the mute.

#include "KP_LynArrayMain_Form.h"
#include "KP_LynMech_Form.h"
#include "KP_LynQRTMain_Form.h"
#include "KP_LynQRTMech_Form.h"
#include "KP_LynQRTSubsMain_Form.h"
#include "KP_SpeakerBase_Form.h"
#include "KP_SpeakerEditors.h"

#include "Editors_ResStr.h"
#include "KP_Groups.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_System_LynSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_Venue.h"
#include "Platform/MsgBox.h"
#include "Platform/SysColors.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"
#include "XI_EditPropForm.h"

#include "DrawTestSystem.h"
#include "EditorTestSystems.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "StreamTestUtils.h"
#include "SystemBytes.h"
#include "TestApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace editor_systems;

/// The Mechanics page of a line-array, QRT or QRT sub window; nil for another kind.
TForm_LynMech* MechOf(TForm_SpeakerBase* f)
{
    if (auto* a = dynamic_cast<TForm_LynArrayMain*>(f)) return a->Get_Mech();
    if (auto* q = dynamic_cast<TForm_LynQRTMain*>(f)) return q->Get_Mech();
    if (auto* s = dynamic_cast<TForm_SpeakerLynQRTSubsMain*>(f)) return s->Get_Mech();
    return nullptr;
}

struct TEditorWindowFixture : TEditorTestBase
{

    /// The system's editor window, filled and shown on aTab.
    std::unique_ptr<TForm_SpeakerBase> Open(TKPSystemBase& aSystem, int aTab, const QString& aMechPics = QString())
    {
        Systems.Clear();
        Systems.Add(&aSystem);
        auto f = Create_SystemEditorWindow(nullptr, aSystem, false);
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return f;
        f->Set_Param(aSystem, &Systems, &Zones, &Venue, aMechPics);
        f->show();
        if (aTab >= 0) f->Get_Pages()->setCurrentIndex(aTab);
        QApplication::processEvents();
        return f;
    }
    static void Click(QWidget* f, const char* aName) { f->findChild<QPushButton*>(QLatin1String(aName))->click(); }
    static TKTNEdit* Edit(QWidget* f, const char* aName)
    {
        auto* e = f->findChild<TKTNEdit*>(QLatin1String(aName));
        EXPECT_NE(e, nullptr) << aName;
        return e;
    }
    /// Types aText over what aEdit shows, key by key.
    static void TypeInto(TKTNEdit* aEdit, const QString& aText)
    {
        aEdit->setFocus();
        aEdit->selectAll();
        QTest::keyClicks(aEdit, aText);
    }
    /// Types aText into the editor of an angle cell and commits it with Return.
    static void TypeIntoAngleCell(QTableWidget* aGrid, int aRow, int aColumn, const char* aEditor, const QString& aText)
    {
        aGrid->setCurrentCell(aRow, aColumn);
        aGrid->editItem(aGrid->item(aRow, aColumn));
        QApplication::processEvents();
        auto* edit = aGrid->findChild<QLineEdit*>(QLatin1String(aEditor));
        ASSERT_NE(edit, nullptr) << aEditor;
        edit->selectAll();
        QTest::keyClicks(edit, aText);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

} // namespace

// ------------------------------------------------------------ the site angle

TEST_F(TEditorWindowFixture, AStackedSiteAngleIsStoredByOKAndShownOnReopening)
{
    for (const double angle : {5.0, 3.0}) {
        SCOPED_TRACE(angle);
        auto live = StackedK6();
        ASSERT_TRUE(live->IsStacked());
        const int n = static_cast<TKPSystemLynArray_Classic&>(*live).Get_NumSpeakers();
        {
            auto f = Open(*live, 1);
            auto* main = static_cast<TForm_LynArrayMain*>(f.get());
            QTableWidget* grid = main->Get_Acou()->Get_Grid_RigAngles();
            ASSERT_EQ(grid->rowCount(), n);
            TypeIntoAngleCell(grid, n - 1, 2, "Edit_SiteAngle", QString::number(angle));
            EXPECT_TRUE(Boxes.empty());
            EXPECT_EQ(grid->item(n - 1, 2)->text(), QString::number(angle, 'f', 2));
            // the GPS tab shows the same angle
            double shown = 0;
            ASSERT_TRUE(Edit(f.get(), "NEd_a")->GetNumber(shown, true));
            EXPECT_DOUBLE_EQ(shown, angle);
            Click(f.get(), "Button_OK");
            ASSERT_EQ(f->result(), QDialog::Accepted);
            f->Get_Param(*live, &Zones);
        }
        EXPECT_DOUBLE_EQ(live->Get_Position().A.a, angle);
        auto again = Open(*live, 1);
        EXPECT_EQ(static_cast<TForm_LynArrayMain*>(again.get())->Get_Acou()->Get_Grid_RigAngles()->item(n - 1, 2)->text(),
                  QString::number(angle, 'f', 2));
        double reopened = 0;
        ASSERT_TRUE(Edit(again.get(), "NEd_a")->GetNumber(reopened, true));
        EXPECT_DOUBLE_EQ(reopened, angle);
        // typed on the GPS tab, the angle is the site cell's
        again->Get_Pages()->setCurrentIndex(0);
        TypeInto(Edit(again.get(), "NEd_a"), QStringLiteral("2"));
        again->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_EQ(static_cast<TForm_LynArrayMain*>(again.get())->Get_Acou()->Get_Grid_RigAngles()->item(n - 1, 2)->text(),
                  QStringLiteral("2.00"));
        // the angle typed is thrown away when Cancel is asked about it
        Answer = mrYes;
        again->reject();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, ResStr(EditorStr::SDiscardChanges));
        EXPECT_FALSE(again->isVisible());
        Boxes.clear();
        Answer = mrOk;
    }
}

TEST_F(TEditorWindowFixture, AStackedK6ShowsItsSubwooferInTheBottomRow)
{
    auto live = StackedK6();
    auto f = Open(*live, 1);
    QTableWidget* grid = static_cast<TForm_LynArrayMain*>(f.get())->Get_Acou()->Get_Grid_RigAngles();
    const int n = grid->rowCount();
    ASSERT_GT(n, 1);
    EXPECT_TRUE(grid->item(n - 1, 1)->text().contains(QStringLiteral("XQ12"))) << grid->item(n - 1, 1)->text().toStdString();
    for (int r = 0; r + 1 < n; ++r) EXPECT_FALSE(grid->item(r, 1)->text().contains(QStringLiteral("XQ12"))) << r;
    EXPECT_EQ(grid->item(n - 1, 0)->text(), QStringLiteral("1"));
    f->reject();
}

TEST_F(TEditorWindowFixture, ATypedBumperAngleIsStoredByOK)
{
    auto live = QRTCluster();
    {
        auto f = Open(*live, 1);
        QTableWidget* grid = static_cast<TForm_LynQRTMain*>(f.get())->Get_Acou()->Get_Grid_RigAngles();
        TypeIntoAngleCell(grid, 0, 4, "Edit_BumperAngle", QStringLiteral("-4"));
        EXPECT_TRUE(Boxes.empty());
        double shown = 0;
        ASSERT_TRUE(Edit(f.get(), "NEd_a")->GetNumber(shown, true));
        EXPECT_DOUBLE_EQ(shown, -4);
        f->Get_Pages()->setCurrentIndex(0);   // a visit to the GPS tab keeps it
        f->Get_Pages()->setCurrentIndex(1);
        Click(f.get(), "Button_OK");
        ASSERT_EQ(f->result(), QDialog::Accepted);
        f->Get_Param(*live, &Zones);
    }
    EXPECT_DOUBLE_EQ(live->Get_Position().A.a, -4);
}

// ------------------------------------------------ the Mechanics tab's lists

TEST_F(TEditorWindowFixture, ShowingTheMechanicsTabOpensNoList)
{
    struct TCase
    {
        const char* Kind;
        std::function<std::unique_ptr<TKPSystemBase>()> Make;
    };
    const TCase cases[] = {
        {"line array", [] { return FlownArray("LynR", 6); }},
        {"QRT cluster", [] { return QRTCluster(); }},
        {"QRT sub cluster", [] { return QRTSubsCluster(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        auto live = c.Make();
        auto f = Open(*live, 0);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        QTabBar* tabs = f->Get_Pages()->tabBar();
        TForm_LynMech* mech = MechOf(f.get());
        ASSERT_NE(mech, nullptr);
        for (int i = 0; i < 24; ++i) {
            // by the tab itself, by the keyboard, and as the program brings it forward
            // from a field of the other tab, where the designer worked
            const int from = i % 3 == 1 ? 1 : i % 2;
            f->Get_Pages()->setCurrentIndex(from);
            QTest::qWait(5);
            for (TKTNEdit* e : f->Get_Pages()->widget(from)->findChildren<TKTNEdit*>())
                if (e->isVisible() && e->isEnabled()) {
                    e->setFocus();
                    break;
                }
            QTest::qWait(5);
            if (i % 3 == 0) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            else if (i % 3 == 1) QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
            else f->Get_Pages()->setCurrentIndex(2);
            QTest::qWait(20);
            ASSERT_EQ(f->Get_Pages()->currentIndex(), 2) << "showing " << i;
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "showing " << i;
            EXPECT_EQ(mech->Get_Grid_MechSet()->viewport()->findChild<QComboBox*>(), nullptr) << "showing " << i;
        }
        // a click on the value still drops its list
        f->Get_Pages()->setCurrentIndex(2);
        QApplication::processEvents();
        QTableWidget* grid = mech->Get_Grid_MechSet();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
        QTest::qWait(20);
        EXPECT_NE(qobject_cast<QComboBox*>(QApplication::activePopupWidget() != nullptr
                                               ? QApplication::activePopupWidget()->parentWidget()
                                               : nullptr),
                  nullptr);
        if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(f->isVisible());   // the Escape was the list's
        f->reject();
    }
}

// ----------------------------------------------------- Cancel on a new system

TEST_F(TEditorWindowFixture, EscapeOnAChangedNewSystemAsksAndCancelOnAnUnchangedOneDoesNot)
{
    const QString question = ResStr(EditorStr::SDiscardNewSystem);
    {
        // a configured new cluster: Escape asks; "No" keeps the window
        auto live = QRTCluster();
        auto f = Open(*live, 1);
        f->Set_IsNewSystem(true);
        static_cast<TForm_LynQRTMain*>(f.get())->Get_Acou()->Get_Radio_ClusterArrangement()->button(1)->click();
        f->Get_Pages()->setCurrentIndex(2);
        QApplication::processEvents();
        Answer = mrNo;
        QTest::keyClick(f.get(), Qt::Key_Escape);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, question);
        EXPECT_TRUE(f->isVisible());
        // "Yes" discards it
        Answer = mrYes;
        QTest::keyClick(f.get(), Qt::Key_Escape);
        EXPECT_EQ(Boxes.size(), 2u);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->result(), QDialog::Rejected);
    }
    Boxes.clear();
    {
        // a typed value waiting for its timer is a change too
        auto live = FlownArray("LynK12", 4);
        auto f = Open(*live, 1);
        f->Set_IsNewSystem(true);
        TypeInto(Edit(f.get(), "NEd_NumSpeaker_Main"), QStringLiteral("6"));
        Answer = mrNo;
        Click(f.get(), "Button_Cancel");
        EXPECT_EQ(Boxes.size(), 1u);
        EXPECT_TRUE(f->isVisible());
        f->Set_IsNewSystem(false);
        f->reject();
    }
    Boxes.clear();
    {
        // an unchanged new system goes without a question, also after a look at every tab
        auto live = QRTCluster();
        auto f = Open(*live, 0);
        f->Set_IsNewSystem(true);
        for (int t : {1, 2, 0}) {
            f->Get_Pages()->setCurrentIndex(t);
            QApplication::processEvents();
        }
        Click(f.get(), "Button_Cancel");
        EXPECT_TRUE(Boxes.empty());
        EXPECT_FALSE(f->isVisible());
    }
}

// ------------------------------------------------------ the remembered tab

TEST_F(TEditorWindowFixture, KindsWithoutMechanicsOpenOnTheirFirstTabAfterAnEditorClosedOnMechanics)
{
    const std::pair<const char*, std::function<std::unique_ptr<TKPSystemBase>()>> kinds[] = {
        {"wedge", [] { return Wedge(); }},
        {"horizontal sub array", [] { return HorizSubArray(); }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        {
            auto array = FlownArray("LynK12", 4);
            auto f = Open(*array, 2);
            ASSERT_EQ(f->Get_Pages()->currentIndex(), 2);
            Click(f.get(), "Button_Cancel");
        }
        auto live = make();
        auto f = Open(*live, -1);
        QTabWidget* pages = f->Get_Pages();
        EXPECT_FALSE(pages->isTabVisible(2));
        EXPECT_EQ(pages->currentIndex(), 0);
        ASSERT_NE(pages->currentWidget(), nullptr);
        EXPECT_TRUE(pages->currentWidget()->isVisible());
        EXPECT_NE(pages->currentWidget()->findChild<TKTNEdit*>(QStringLiteral("NEd_x")), nullptr);
        // the tab it was closed on is remembered for the next window
        pages->setCurrentIndex(1);
        Click(f.get(), "Button_Cancel");
        auto next = Open(*live, -1);
        EXPECT_EQ(next->Get_Pages()->currentIndex(), 1);
        next->reject();
    }
}

// -------------------------------------------------- numbers beyond the range

TEST_F(TEditorWindowFixture, EveryNumberBeyondItsRangeIsRefusedAndTheFieldShowsTheSystemsValue)
{
    enum TTrigger { tr_OtherTab, tr_Wait, tr_OK, tr_Leave };
    struct TCase
    {
        const char* Kind;
        std::function<std::unique_ptr<TKPSystemBase>()> Make;
        int Tab;
        const char* Field;
        const char* Typed;
        TTrigger Trigger;
        const char* Message;   ///< the first line of the window; nil: one beyond the field's range
    };
    const TCase cases[] = {
        // position: within 1000 m of the venue (here of the origin and the system)
        {"line array", [] { return FlownArray("LynK12", 4); }, 0, "NEd_x", "1e9", tr_OtherTab,
         "Entered values are out of range  --> -1e3  ... 1e3 "},
        {"line array", [] { return FlownArray("LynK12", 4); }, 0, "NEd_z", "-1500", tr_OK,
         "Entered values are out of range  --> -1e3  ... 1.009e3 "},
        {"QRT cluster", [] { return QRTCluster(); }, 0, "NEd_y", "2000", tr_OtherTab,
         "Entered values are out of range  --> -1e3  ... 1e3 "},
        // told as the field is left, before OK or another tab
        {"line array", [] { return FlownArray("LynK12", 4); }, 0, "NEd_y", "1e308", tr_Leave,
         "Entered values are out of range  --> -1e3  ... 1e3 "},
        // angles
        {"line array", [] { return FlownArray("LynK12", 4); }, 0, "NEd_b", "400", tr_OtherTab,
         "Entered values are out of range  --> -360  ... 360 "},
        {"wedge", [] { return Wedge(); }, 0, "NEd_b", "-400", tr_OK,
         "Entered values are out of range  --> -360  ... 360 "},
        {"sub array", [] { return SubArray(); }, 1, "NEd_SteeringAngle", "400", tr_Wait,
         "Entered values are out of range  --> -90  ... 90 "},
        {"horizontal sub array", [] { return HorizSubArray(); }, 1, "NEd_SteeringAngle", "400", tr_Wait,
         "Entered values are out of range  --> -90  ... 90 "},
        // an emptied field is told when it is left
        {"sub array", [] { return SubArray(); }, 1, "NEd_SteeringAngle", "", tr_Leave, "Entry is missing "},
        {"horizontal sub array", [] { return HorizSubArray(); }, 1, "NEd_SteeringAngle", "", tr_Leave,
         "Entry is missing "},
        // a negative attenuation would be kept as a positive one
        {"line array", [] { return FlownArray("LynK12", 4); }, 0, "NEd_Gain", "-3", tr_OK,
         "Attenuation should be >= zero"},
        {"wedge", [] { return Wedge(); }, 0, "NEd_Gain", "-3", tr_Leave, "Attenuation should be >= zero"},
        // quantities: one range, the true one (an array keeps a cabinet)
        {"K10 array", [] { return FlownArray("LynK10", 4); }, 1, "NEd_NumSpeaker_Main", "-5", tr_Wait,
         "Entered values are out of range  --> Range: 1 ... 1000"},
        {"K10 array", [] { return FlownArray("LynK10", 4); }, 1, "NEd_NumSpeaker_Main", "0", tr_Wait,
         "Entered values are out of range  --> Range: 1 ... 1000"},
        {"K10 array", [] { return FlownArray("LynK10", 4); }, 1, "NEd_NumSpeaker_Main", "1e308", tr_Wait,
         "Formatting error "},
        {"line array", [] { return FlownArray("LynK12", 4); }, 1, "NEd_NumSpeaker_Main", "0", tr_OK,
         "Entered values are out of range  --> Range: 1 ... 1000"},
        // a number that is no whole number is refused whole, its digits not run together
        {"line array", [] { return FlownArray("LynK12", 4); }, 1, "NEd_NumSpeaker_Main", "2.5", tr_OK,
         "Formatting error "},
        {"QRT cluster", [] { return QRTCluster(); }, 1, "NEd_NumSpeaker_Main", "-5", tr_OK,
         "Entered values are out of range  --> Range: 1 ... 1000"},
        {"sub array", [] { return SubArray(); }, 1, "NEd_NumSpeakers", "-5", tr_Wait, nullptr},
        {"sub array", [] { return SubArray(); }, 1, "NEd_NumSpeakers", "0", tr_OK, nullptr},
        {"horizontal sub array", [] { return HorizSubArray(); }, 1, "NEd_NumSpeakers", "0", tr_Wait, nullptr},
        {"wedge", [] { return Wedge(); }, 1, "NEd_NumSpeaker", "0", tr_OK, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.Field + " '" + c.Typed + "'");
        auto live = c.Make();
        auto f = Open(*live, c.Tab);
        // the fields are left as a designer leaves them: in the window in front
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        TKTNEdit* edit = Edit(f.get(), c.Field);
        ASSERT_NE(edit, nullptr);
        const QString shown = edit->text();
        const QByteArray before = SystemBytes(f->Get_System());
        QStringList said;
        int windows = 0;
        WhenModalShows(
            [&](QWidget* w) {
                auto* prop = qobject_cast<TForm_EditProp*>(w);
                if (prop == nullptr || !prop->isVisible()) return false;
                ++windows;
                said = prop->Get_Lines();
                prop->accept();
                return true;
            },
            &QApplication::activeModalWidget);
        TypeInto(edit, QString::fromLatin1(c.Typed));
        if (*c.Typed == 0) QTest::keyClick(edit, Qt::Key_Delete);
        switch (c.Trigger) {
        case tr_OtherTab: f->Get_Pages()->setCurrentIndex(c.Tab == 0 ? 1 : 0); break;
        case tr_Wait: QTest::qWait(1300); break;
        case tr_OK: Click(f.get(), "Button_OK"); break;
        case tr_Leave:
            if (*c.Typed == 0) QTest::qWait(1300);   // the emptied field waits for digits first
            f->findChild<QLineEdit*>(QStringLiteral("Ed_Name"))->setFocus();
            QTest::qWait(50);
            break;
        }
        QApplication::processEvents();
        EXPECT_EQ(windows, 1);
        EXPECT_TRUE(Boxes.empty());
        const QStringList lines = said.filter(QRegularExpression(QStringLiteral("\\S")));
        if (c.Message != nullptr)
            EXPECT_EQ(lines.value(0), QString::fromLatin1(c.Message)) << said.join(QLatin1Char('|')).toStdString();
        else
            EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Entered values are out of range  --> ")))
                << said.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(SystemBytes(f->Get_System()), before);
        EXPECT_TRUE(f->isVisible());   // a refused number keeps the window open
        // the field as it is now is taken by OK
        Click(f.get(), "Button_OK");
        EXPECT_EQ(f->result(), QDialog::Accepted);
        EXPECT_EQ(windows, 1);
    }
}

TEST_F(TEditorWindowFixture, ANumberWithinItsRangeIsTakenWithoutAWord)
{
    auto live = FlownArray("LynK12", 4);
    auto f = Open(*live, 0);
    // a comma is the decimal point
    TypeInto(Edit(f.get(), "NEd_x"), QStringLiteral("-12,5"));
    TypeInto(Edit(f.get(), "NEd_Gain"), QStringLiteral("1,5"));
    f->Get_Pages()->setCurrentIndex(1);
    TypeInto(Edit(f.get(), "NEd_NumSpeaker_Main"), QStringLiteral("6"));
    QTest::qWait(1300);
    Click(f.get(), "Button_OK");
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*live, &Zones);
    EXPECT_DOUBLE_EQ(live->Get_Position().P.x, -12.5);
    EXPECT_DOUBLE_EQ(live->Get_Electronics().Attenuation, 1.5);
    EXPECT_EQ(static_cast<TKPSystemLynArray_Classic&>(*live).Get_NumSpeakers(), 6);
    EXPECT_TRUE(Boxes.empty());
}

// ------------------------------------------------------- the light's reason

TEST_F(TEditorWindowFixture, TheColorFieldShowsTheSystemsColourAsASwatch)
{
    for (const uint32_t colour : {0x0000FFu, 0xFFFFFFu}) {
        SCOPED_TRACE(colour);
        auto sys = Wedge();
        sys->Set_Color(colour);
        auto f = Open(*sys, 0);
        auto* field = f->findChild<QPushButton*>(QStringLiteral("Combo_Color"));
        ASSERT_NE(field, nullptr);
        // no colour name, the colour across the field inside a frame
        EXPECT_TRUE(field->text().isEmpty());
        const QImage face = field->grab().toImage();
        const QPoint mid(face.width() / 2, face.height() / 2);
        EXPECT_EQ(face.pixelColor(mid).rgb() & 0xFFFFFFu, ColorToQColor(colour).rgb() & 0xFFFFFFu);
        EXPECT_EQ(face.pixelColor(face.width() / 6, mid.y()), face.pixelColor(mid));
        EXPECT_NE(face.pixelColor(mid.x(), 5), face.pixelColor(mid)) << "framed";
        f->reject();
    }
}

TEST_F(TEditorWindowFixture, AMechanicsPageWithARedLightShowsItsReasonWhenItOpens)
{
    auto live = QRTCluster("Left,Right");
    static_cast<TKPSystemLynCluster_QRT&>(*live).Increment_ArraySpeakers(kpa_Down, 1, -1);
    live->Setup(false);
    // with the program's rigging pictures, which share the list's column
    auto f = Open(*live, 2, QStringLiteral(SP_SOURCE_DIR "/data/MechPics"));
    QApplication::processEvents();
    QApplication::processEvents();
    TForm_LynMech* mech = MechOf(f.get());
    ASSERT_NE(mech, nullptr);
    EXPECT_EQ(mech->Get_TabImage(), 1);   // red
    QListWidget* list = mech->Get_Listbox_Mech2();
    const QList<QListWidgetItem*> found =
        list->findItems(QStringLiteral("K28 NOT ALLOWED IN 3-COLUMN CONFIGURATIONS"), Qt::MatchContains);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(std::abs(found[0]->data(Qt::UserRole).toInt()), 100);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(found[0])))
        << "item at " << list->visualItemRect(found[0]).top() << " in " << list->viewport()->height();
    // the angle sequence sums every row's angle, also where the check stopped
    QListWidget* angles = mech->Get_Listbox_RigAngles();
    ASSERT_GT(angles->count(), 3);
    double sum = 0;
    for (int i = 2; i < angles->count(); ++i) {
        const QStringList cells = angles->item(i)->text().split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 3) << angles->item(i)->text().toStdString();
        if (i > 2) sum -= cells[1].toDouble();
        EXPECT_NEAR(cells[2].toDouble(), sum, 0.006) << angles->item(i)->text().toStdString();
    }
    EXPECT_LT(sum, -1) << "the K28 angles of the last rows";
    // the list as the page opens (the picture beside it is the rigging picture's own)
    Screenshot(list, QStringLiteral("qrt_mech_red_reason"));
    f->reject();
}

// ------------------------------------------------------------ what OK stores

#include "GlobalGuard.h"

#include <QCheckBox>
#include <QColorDialog>

// The colour chosen in the "GPS" tab's colour dialog and the "Invert phase"
// box each reach the system on OK, whatever the "Mute this system" box says.
TEST_F(TEditorWindowFixture, OKStoresTheChosenColourAndThePhaseApartFromTheMute)
{
    TGlobalGuard<bool> invertShown(ShowInvertPhase, true);
    struct TCase
    {
        const char* Name;
        bool Mute, Invert;
        QColor Chosen;
        uint32_t Stored;   ///< the colour value: red in the lowest byte
    };
    const TCase cases[] = {{"inverted and sounding", false, true, QColor(0x20, 0x80, 0xC0), 0xC08020},
                           {"muted in phase", true, false, QColor(0xC0, 0x40, 0x10), 0x1040C0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto live = Wedge();
        TKPElectronicsRec e = live->Get_Electronics();
        e.Mute = !c.Mute;
        e.Invert = !c.Invert;
        live->Set_Electronics(e);
        live->Set_Color(0x00FF00);
        {
            auto f = Open(*live, 0);
            WhenModalShows(
                [&c](QWidget* w) {
                    auto* d = qobject_cast<QColorDialog*>(w);
                    if (d == nullptr) return false;
                    d->setCurrentColor(c.Chosen);
                    d->accept();
                    return true;
                },
                QApplication::activeModalWidget);
            Click(f.get(), "Combo_Color");
            for (const auto& [box, checked] : {std::pair{"Check_Mute", c.Mute}, std::pair{"Check_Invert", c.Invert}}) {
                auto* check = f->findChild<QCheckBox*>(QLatin1String(box));
                ASSERT_NE(check, nullptr) << box;
                ASSERT_TRUE(check->isVisible()) << box;
                EXPECT_NE(check->isChecked(), checked) << box << " shows the system's state";
                QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
                EXPECT_EQ(check->isChecked(), checked) << box;
            }
            Click(f.get(), "Button_OK");
            ASSERT_EQ(f->result(), QDialog::Accepted);
            f->Get_Param(*live, &Zones);
        }
        EXPECT_EQ(live->Get_Color(), c.Stored);
        EXPECT_EQ(live->Get_Electronics().Mute, c.Mute);
        EXPECT_EQ(live->Get_Electronics().Invert, c.Invert);
    }
}
