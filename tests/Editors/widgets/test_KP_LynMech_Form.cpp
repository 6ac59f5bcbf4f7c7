// The line-array editor's Mechanics tab on the display: the settings grid of
// an R array with QB12 subs, values typed into its cells (refused out of
// range, taken and carried to the live system by OK), the tab's light from
// the calculator, the neutral view while a position edit waits, and the
// cautions of a stacked array.

#include "KP_LynArrayMain_Form.h"
#include "KP_LynMech_Form.h"

#include "HW_Mech_R.h"
#include "KP_Groups.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_Venue.h"
#include "Platform/MsgBox.h"
#include "WI_CtrlsWidgets.h"

#include "CatalogueLineArray.h"
#include "DrawTestSystem.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "GlobalGuard.h"
#include "MechGridClicks.h"
#include "HW_Mech_Utils.h"
#include "KP_Utils.h"
#include "W_Files.h"
#include "WI_Edit_Form.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each array made here gets the same name, "Main L", so the tests differ only in product and
// cabinet count.
std::unique_ptr<TKPSystemLynArray_Classic> MechTestArray(const char* aProduct, int32_t aCabinets)
{
    return CatalogueLineArray(aProduct, aCabinets, QStringLiteral("Main L"));
}

// The editor is handed the addresses of these lists, so they are fixture members and outlive the
// form that each test body declares. Systems holds a plain pointer to the test's own array, which
// the test keeps alive in a unique_ptr.
struct TMechFixture : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    std::vector<QString> Boxes;

    TMechFixture()
    {
        // Qt needs the application object before the first widget is made.
        EnsureTestApp<QApplication>();
        UnitType = kpu_Meter;
        // Message boxes are answered with OK at once, so a refused value cannot stop the test in a
        // modal dialog; the text is kept so that a test can check both the wording and the number
        // of messages.
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            Boxes.push_back(r.Text);
            return int32_t(mrOk);
        });
        TForm_SpeakerBase::Reset_Placement();
    }
    // The hook captures this fixture, so it is removed before the fixture goes; a later box would
    // otherwise write into a destroyed Boxes.
    ~TMechFixture() override { SetMessageBoxHook({}); }

    // Opens the editor on the Mechanics page. The tests then read pending edits from the form's
    // Get_System() and look at the array passed in only after OK and Get_Param().
    std::unique_ptr<TForm_LynArrayMain> Open(TKPSystemLynArray_Classic& aSys)
    {
        // Cleared first so that the list holds just the array being edited, even if a test opens
        // an editor twice.
        Systems.Clear();
        Systems.Add(&aSys);
        auto f = std::make_unique<TForm_LynArrayMain>(nullptr, aSys.Get_ProtoLynArray(), false);
        f->Set_Param(aSys, &Systems, &Zones, &Venue, QString());
        f->show();
        // Page 2 is Mechanics. It is chosen after show(), and the events are run, because
        // isVisible() is true only for widgets on the current page of a shown window.
        f->Get_Pages()->setCurrentIndex(2);
        QApplication::processEvents();
        return f;
    }

    /// Types a text into a value cell as a user would and commits it with Return.
    static void TypeIntoCell(TForm_LynMech* aMech, int aRow, const QString& aText)
    {
        QTableWidget* grid = aMech->Get_Grid_MechSet();
        ClickMechValue(grid, aRow);   // a click on a value opens its editor
        // the cell editor lives on the grid's viewport
        QLineEdit* line = grid->viewport()->findChild<QLineEdit*>();
        // A fatal assertion leaves only this helper. The calling test carries on, and its next
        // check of the cell or the boxes then fails as well.
        ASSERT_NE(line, nullptr);
        // The typed keys have to replace the old text; without the selection, "17" would be added
        // to the "2" already in the cell.
        line->selectAll();
        QTest::keyClicks(line, aText);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Column 1 holds the value and column 0 the caption. The item is dereferenced directly, so
    // aRow has to be a filled row.
    static QString Cell(TForm_LynMech* aMech, int aRow) { return aMech->Get_Grid_MechSet()->item(aRow, 1)->text(); }
};

} // namespace

// Runs one array through the whole path: settings record, grid and light, a refused entry, an
// accepted one, and OK carrying the result to the live array.
TEST_F(TMechFixture, RArrayWithQB12SubsShowsTheLinkBarAndTheCalculatorsLight)
{
    auto sys = MechTestArray("LynR", 6);
    TLynClassicMechRec rec = sys->Get_MechSettings();
    ASSERT_EQ(rec.SupportType, hms_LynR);
    rec.LynRNumQB12 = 2;
    // The record starts as cluster only although it has two subs. The grid shows the link bar all
    // the same, and after OK the stored type is hwlr_ClusterPlusQB.
    rec.LynRConfigType = hwlr_ClusterOnly;
    sys->Set_MechSettings(rec);

    auto f = Open(*sys);
    TForm_LynMech* mech = f->Get_Mech();
    EXPECT_EQ(Cell(mech, 0), QStringLiteral("QB12 link bar"));
    EXPECT_EQ(Cell(mech, 4), QStringLiteral("2"));
    EXPECT_TRUE(mech->Get_Grid_MechSet()->isVisible());
    EXPECT_GT(mech->Get_Listbox_Mech1()->count(), 0);
    EXPECT_GT(mech->Get_Listbox_Mech2()->count(), 0);

    // the light is the calculator's own verdict on the same array
    TLynClassicMechRec now = f->Get_System().Get_MechSettings();
    int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    f->Get_System().Get_NumSpeakerPrototypes(n1, n2, n3, n4);
    TLynRigAngleArr angles{};
    f->Get_System().Get_RigAngles(angles);
    THWMechCalc_R calc(now, n1, n2, 9, angles);
    // Calc() runs before Check(), and the LED status is read only after both; the expected image
    // is derived from it instead of being fixed in the test.
    calc.Calc();
    calc.Check();
    EXPECT_EQ(mech->Get_TabImage(), LynMechTabImage(calc.LED_Status()));
    // at the editor's first size every line of the result lists can be read
    // without scrolling: long lines without columns wrap
    EXPECT_EQ(f->width(), 960);
    for (QListWidget* list : {mech->Get_Listbox_Mech1(), mech->Get_Listbox_Mech2(), mech->Get_Listbox_RigAngles()}) {
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << list->objectName().toStdString();
        // Bold text is generally wider than normal text, so a row that has room for the bold form
        // also has room for the plain one.
        QFont bold = list->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            const QRect r = list->visualItemRect(list->item(i));
            EXPECT_LE(r.right(), list->viewport()->width()) << text.toStdString();
            // Lines with tabs are laid out in columns, so a word-wrapped height says nothing about
            // them; only their right edge is checked.
            if (text.contains(QLatin1Char('\t'))) continue;
            // Works out the height the text needs when wrapped to the row's width less 4 pixels.
            // The height limit of 1 << 16 = 65536 pixels is far beyond any row, so only the width
            // forces a wrap.
            const QRect need = fm.boundingRect(QRect(0, 0, r.width() - 4, 1 << 16), Qt::TextWordWrap, text);
            EXPECT_GE(r.height(), need.height()) << text.toStdString();
        }
    }
    Screenshot(f.get(), QStringLiteral("lynarray_mechanics_r"));

    // 17 is one above the upper limit of 16. One message appears, the cell goes back to "2", and
    // the working record still says 2.
    TypeIntoCell(mech, 4, QStringLiteral("17"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], QStringLiteral("Qty of QB12 subs should be in the range 0 ... 16"));
    EXPECT_EQ(Cell(mech, 4), QStringLiteral("2"));
    EXPECT_EQ(f->Get_System().Get_MechSettings().LynRNumQB12, 2);

    // An accepted value adds no message, so the count stays at the one box from the refusal.
    TypeIntoCell(mech, 4, QStringLiteral("3"));
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Cell(mech, 4), QStringLiteral("3"));

    f->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    ASSERT_EQ(f->result(), QDialog::Accepted);
    // Get_Param() is the step that writes the edited settings into the live array; the checks on
    // sys only make sense after it.
    f->Get_Param(*sys, &Zones);
    EXPECT_EQ(sys->Get_MechSettings().LynRNumQB12, 3);
    EXPECT_EQ(sys->Get_MechSettings().LynRConfigType, hwlr_ClusterPlusQB);
}

// Row 0 and row 4 depend on each other: picking an entry without subs in row 0 has to set the
// quantity in row 4, and in the record, from 2 to 0.
TEST_F(TMechFixture, ChoosingBumperOnlyDropsTheQB12Subs)
{
    auto sys = MechTestArray("LynR", 4);
    TLynClassicMechRec rec = sys->Get_MechSettings();
    rec.LynRNumQB12 = 2;
    sys->Set_MechSettings(rec);
    auto f = Open(*sys);
    TForm_LynMech* mech = f->Get_Mech();
    QTableWidget* grid = mech->Get_Grid_MechSet();
    // For a cell with a fixed choice the click gives back its combo box; number cells are edited
    // through a line edit, as in TypeIntoCell().
    auto* combo = ClickMechValue(grid, 0);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 4);
    ASSERT_TRUE(ClickDroppedEntry(combo, QStringLiteral("Bumper only")));
    EXPECT_EQ(Cell(mech, 0), QStringLiteral("Bumper only"));
    EXPECT_EQ(Cell(mech, 4), QStringLiteral("0"));
    EXPECT_EQ(f->Get_System().Get_MechSettings().LynRNumQB12, 0);
}

// The record keeps the bridle in metres while the cell shows centimetres: 0.8 reads as "80", and a
// typed 50 is stored as 0.5.
TEST_F(TMechFixture, BridleBelowFiftyCentimetresIsRefused)
{
    auto sys = MechTestArray("LynE", 4);
    TLynClassicMechRec rec = sys->Get_MechSettings();
    ASSERT_EQ(rec.SupportType, hms_LynE);
    // The test counts on this bumper type for the front leg bridle to appear in row 1; the caption
    // is checked before anything is typed there.
    rec.LynEBumperTopType = hwbt_Motor1Ext1;
    rec.LynEBridleLength = 0.8;
    sys->Set_MechSettings(rec);
    auto f = Open(*sys);
    TForm_LynMech* mech = f->Get_Mech();
    EXPECT_EQ(mech->Get_Grid_MechSet()->item(1, 0)->text(), QStringLiteral("Front leg bridle (cm)"));
    EXPECT_EQ(Cell(mech, 1), QStringLiteral("80"));

    // 45 lies below the lower limit of 50, so the record has to keep 0.8.
    TypeIntoCell(mech, 1, QStringLiteral("45"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], QStringLiteral("LynE Front Leg Bridle Length should be in the range 50 ... 100  (cm)"));
    EXPECT_DOUBLE_EQ(f->Get_System().Get_MechSettings().LynEBridleLength, 0.8);

    // 50 is the limit itself and is accepted, so the range includes its ends.
    TypeIntoCell(mech, 1, QStringLiteral("50"));
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Cell(mech, 1), QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(f->Get_System().Get_MechSettings().LynEBridleLength, 0.5);
    // the picture shows the lists of the shorter bridle, once they are calculated
    const auto listsSay = [mech](const QString& aText) {
        for (QListWidget* l : {mech->Get_Listbox_Mech1(), mech->Get_Listbox_Mech2()})
            for (int i = 0; i < l->count(); ++i)
                if (l->item(i)->text().contains(aText)) return true;
        return false;
    };
    // The new results may arrive after the edit returns. This check is repeated while events are
    // processed, until the text appears or the time runs out.
    QTRY_VERIFY(listsSay(QStringLiteral("9.46 m")));
    // Asked only once the new figure is there; any earlier, the lists could still hold the former
    // results.
    EXPECT_FALSE(listsSay(QStringLiteral("9.77 m")));
    Screenshot(f.get(), QStringLiteral("lynarray_mechanics_e"));
}

// Image 2 is the grey light. The light starts as something else, turns grey while the typed height
// waits, and leaves grey again once the Mechanics page is opened.
TEST_F(TMechFixture, PendingPositionShowsNoCalculationUntilApplied)
{
    auto sys = MechTestArray("LynK12", 6);
    auto f = Open(*sys);
    TForm_LynMech* mech = f->Get_Mech();
    const int32_t calculated = mech->Get_TabImage();
    EXPECT_NE(calculated, 2);
    f->Get_Pages()->setCurrentIndex(0);
    f->findChild<TKTNEdit*>(QStringLiteral("NEd_z"))->setText(QStringLiteral("12"));
    QApplication::processEvents();
    EXPECT_EQ(mech->Get_TabImage(), 2);
    // Mechanics is not the current page at this point, so isVisible() would be false in any case.
    // isVisibleTo() tells whether the grid itself has been hidden within its form.
    EXPECT_FALSE(mech->Get_Grid_MechSet()->isVisibleTo(mech));
    // No button is pressed: going back to the Mechanics page is enough to have the waiting
    // position applied and the calculation shown.
    f->Get_Pages()->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_NE(mech->Get_TabImage(), 2);
    EXPECT_TRUE(mech->Get_Grid_MechSet()->isVisible());
}

TEST(MechTrafficLight, EachImageHasItsColourAndAnyOtherIsGrey)
{
    EnsureTestApp<QApplication>();
    const QColor green(0, 170, 0), red(220, 0, 0), grey(160, 160, 160), orange(255, 140, 0);
    // 0 to 3 are the defined images; -1 and 4 lie just outside on either side and have to fall
    // back to grey.
    const std::pair<int32_t, QColor> cases[] = {{0, green}, {1, red}, {2, grey}, {3, orange}, {-1, grey}, {4, grey}};
    for (const auto& [image, colour] : cases) {
        const QImage pic = MechTrafficLight(image).pixmap(14, 14).toImage();
        // The centre of the 14 by 14 picture lies inside the disc. Comparing rgb() values leaves
        // transparency out, which the corner pixel checks separately.
        EXPECT_EQ(pic.pixelColor(7, 7).rgb(), colour.rgb()) << image;
        EXPECT_EQ(pic.pixelColor(0, 0).alpha(), 0) << image;   // a disc, not a square
    }
}

TEST_F(TMechFixture, StackedArrayShowsItsCautions)
{
    auto sys = MechTestArray("LynK6_Stacked", 3);
    auto f = Open(*sys);
    TForm_LynMech* mech = f->Get_Mech();
    QListWidget* list = mech->Get_Listbox_Mech2();
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("//STACKED CONFIG"));
    EXPECT_EQ(mech->Get_TabImage(), 0);
    // Open() has already made Mechanics the current page, so a grid that is not visible has been
    // hidden on purpose for the stacked array.
    EXPECT_FALSE(mech->Get_Grid_MechSet()->isVisible());
    Screenshot(f.get(), QStringLiteral("lynarray_mechanics_stacked"));
}

// Covers three states in order: switch off with a file present, switch on with a fresh trace, and
// switch on with the file gone.
TEST_F(TMechFixture, TheSettingsHeadingShowsTheDebugFileOnlyWithTheSwitchOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The variable is redirected before GetAppDataFolder() is asked for the path below. The guards
    // are declared ahead of the editor, so they are also destroyed after it.
    TEnvGuard config("XDG_CONFIG_HOME", dir.path().toUtf8());
    TGlobalGuard<bool> debug(OutputMechDebug, false);
    const QString file = GetAppDataFolder() + MechDebugFileName();
    auto sys = MechTestArray("LynK12", 6);
    auto f = Open(*sys);
    TForm_LynMech* mech = f->Get_Mech();
    auto* heading = mech->findChild<QListWidget*>(QStringLiteral("Listbox_Settings"));
    ASSERT_NE(heading, nullptr);
    // List rows take their mouse events on the viewport, and visualItemRect() gives viewport
    // coordinates, so the click is sent there.
    auto click = [&] {
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          heading->visualItemRect(heading->item(0)).center());
        QApplication::processEvents();
    };
    // the switch off: nothing, whatever lies on the disc
    {
        // The file object is closed at the end of this block, so the text is on disc before the
        // click.
        QFile stale(file);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("an older trace\n");
    }
    click();
    // A null form shows that the click did not even create the viewer.
    EXPECT_EQ(mech->Get_Form_Edit(), nullptr);

    // on: the calculation writes its trace, the heading shows it
    OutputMechDebug = true;
    // With the old file removed, its existence after Setup_Mech() proves that the calculation
    // wrote it.
    QFile::remove(file);
    mech->Setup_Mech();
    ASSERT_TRUE(QFileInfo::exists(file));
    click();
    ASSERT_NE(mech->Get_Form_Edit(), nullptr);
    EXPECT_TRUE(mech->Get_Form_Edit()->isVisible());
    EXPECT_FALSE(mech->Get_Form_Edit()->isModal());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Both sides are trimmed so that a line break at the end of the file makes no difference.
    EXPECT_EQ(mech->Get_Form_Edit()->Memo()->toPlainText().trimmed(), QString::fromUtf8(written.readAll()).trimmed());
    // Hidden first, so that the last check can tell whether Show_DebugFile() brought the viewer up
    // again.
    mech->Get_Form_Edit()->hide();

    // a missing file is passed over
    QFile::remove(file);
    EXPECT_FALSE(mech->Show_DebugFile());
    EXPECT_FALSE(mech->Get_Form_Edit()->isVisible());
}
