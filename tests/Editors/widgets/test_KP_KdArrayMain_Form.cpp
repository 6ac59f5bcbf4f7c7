// The Kd array editor on the display: the picker's choice and its
// Cancel, the coverage lists and cabinet rows a configuration gives, the
// rows' places upside down, the sub configuration's fixed mounting, the
// cautions following the tilt and the configuration at once, the dialog
// state of an older window block, and the microphones and the level contour
// kept with the dialog state in the current unit, and the report's
// pictures drawn inside their places.

#include "KP_ColumnArrayMech_Form.h"
#include "KP_ColumnSideView_Form.h"
#include "KP_KdArrayMain_Form.h"
#include "KP_LynMech_Form.h"
#include "KP_LynSPPoints_Panel.h"

#include "KP_Common.h"
#include "KP_Groups.h"
#include "KP_Prototype_KdArray.h"
#include "KP_System_KdArray.h"
#include "KP_SideView_Contour.h"
#include "KP_Venue.h"
#include "KP_VenueItemQuad.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Curves.h"
#include "Platform/List.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"

#include "DrawTestSystem.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Live stays the same through the whole test, so an editor opened again sees what an earlier one
// stored in it. Form comes after Live and the lists, so it is destroyed before them.
struct TKdFixture : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    std::unique_ptr<TKPSystemKdArray> Live;
    std::unique_ptr<TForm_KdArrayMain> Form;
    // The answer of the replaced picker. A test that triggers the picker other than through Choose
    // sets it directly.
    TKPKdArrayConfigTypes Next = kdc_KD84;

    TKdFixture()
    {
        EnsureTestApp<QApplication>();
        TForm_SpeakerBase::Reset_Placement();
        Live = std::make_unique<TKPSystemKdArray>(CatalogueProduct<TKPProtoKdArray>("KdArray_KD84"));
        Live->Setup(false);
        SetKdConfigPicker([this](QWidget*, TKPKdArrayConfigTypes& aType) {
            aType = Next;
            return true;
        });
    }
    ~TKdFixture() override { SetKdConfigPicker({}); }
    // Opens a new editor on the unchanged Live and returns its acoustic page. The former editor is
    // destroyed by the assignment, so pages, panels and graphs fetched from it must be fetched
    // again. Changes to Live, such as a tilt or a configuration, have to be made before the call
    // to be seen.
    TForm_KdArrayAcou* Open()
    {
        Form = std::make_unique<TForm_KdArrayMain>(nullptr, Live->Get_ProtoKdArray(), false);
        Form->Set_Param(*Live, &Systems, &Zones, &Venue, QString());
        Form->show();
        Form->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        return Form->Get_Acou();
    }
    void Choose(TKPKdArrayConfigTypes aConfig)
    {
        Next = aConfig;
        Form->Get_Acou()->Get_Button_Config()->click();
    }
    TKPSystemKdArray& Working() const { return static_cast<TKPSystemKdArray&>(Form->Get_System()); }
    // Collects the texts in list order, so one comparison checks content, number and order of the
    // entries.
    static QStringList Items(QComboBox* c)
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
        return l;
    }
};

} // namespace

TEST(KdArrayPicker, AButtonChoosesAndCancelKeepsTheCode)
{
    EnsureTestApp<QApplication>();
    // Starts on a configuration other than the one clicked, so the changed value must come from
    // the button.
    TKPKdArrayConfigTypes type = kdc_2KD84;
    WhenModalShows(
        [](QWidget* w) {
            auto* f = dynamic_cast<TForm_KdArrayItem*>(w);
            if (f == nullptr) return false;
            EXPECT_EQ(f->windowTitle(), QStringLiteral("KD84 Configurations"));
            EXPECT_EQ(f->Get_Button(kdc_KD84L), nullptr);   // a single KD84L is not offered
            Screenshot(f, QStringLiteral("kd_picker"));
            f->Get_Button(kdc_KD84_2KD84L)->click();
            return true;
        },
        [] { return QApplication::activeModalWidget(); });
    ASSERT_TRUE(Select_KdArrayConfig(nullptr, type));
    EXPECT_EQ(type, kdc_KD84_2KD84L);
    WhenModalShows(
        [](QWidget* w) {
            if (dynamic_cast<TForm_KdArrayItem*>(w) == nullptr) return false;
            w->findChild<QPushButton*>(QStringLiteral("Button_Cancel"))->click();
            return true;
        },
        [] { return QApplication::activeModalWidget(); });
    // Cancel gives false and leaves the reference as it was, here the choice made in the first
    // round.
    EXPECT_FALSE(Select_KdArrayConfig(nullptr, type));
    EXPECT_EQ(type, kdc_KD84_2KD84L);
}

// The coverage lists are numbered from 1, the cabinet rows from 0. With one KD84 and two KD84L the
// first list is down to "Narrow" and the second is hidden; with two KD84 the first list offers
// both coverages and the second appears.
TEST_F(TKdFixture, AConfigurationFixesItsCoverageLists)
{
    TForm_KdArrayAcou* page = Open();
    Choose(kdc_KD84_2KD84L);
    EXPECT_EQ(Working().Get_ConfigType(), kdc_KD84_2KD84L);
    EXPECT_EQ(Items(page->Get_Combo_RadType(1)), QStringList{QStringLiteral("Narrow")});
    EXPECT_FALSE(page->Get_Combo_RadType(2)->isVisible());
    EXPECT_EQ(page->Get_RowCoverage(2)->text(), QStringLiteral("Broad"));
    EXPECT_EQ(page->Get_RowHeader(1)->text(), QStringLiteral("KD84L"));

    Choose(kdc_2KD84_2KD84L);
    EXPECT_EQ(Items(page->Get_Combo_RadType(1)), (QStringList{QStringLiteral("Broad"), QStringLiteral("Narrow")}));
    EXPECT_TRUE(page->Get_Combo_RadType(2)->isVisible());
    EXPECT_EQ(Items(page->Get_Combo_RadType(2)), QStringList{QStringLiteral("Narrow")});
    EXPECT_EQ(page->Get_RowCoverage(3)->text(), QStringLiteral("Broad"));
    // The second list has a single entry, and the system must hold it without anyone having chosen
    // it.
    EXPECT_EQ(Working().Get_RadType2(), kdr_KD84N);
    // Index 1 is "Narrow" in the list checked above. The choice must reach both the system and the
    // text of the first row.
    page->Get_Combo_RadType(1)->setCurrentIndex(1);
    EXPECT_EQ(Working().Get_RadType1(), kdr_KD84N);
    EXPECT_EQ(page->Get_RowCoverage(0)->text(), QStringLiteral("Narrow"));

    // a double click on the picture opens the picker as the button does
    Next = kdc_KD84;
    // Next was set by hand, because Choose would click the button and the picture would go
    // untested.
    QTest::mouseDClick(page->Get_Image_Config(), Qt::LeftButton);
    EXPECT_EQ(Working().Get_ConfigType(), kdc_KD84);
}

// The rows keep their numbers and change their places, so row 0 still describes the same cabinet
// after the array is turned over.
TEST_F(TKdFixture, UpsideDownReversesTheRowsAndMirrorsThePicture)
{
    TForm_KdArrayAcou* page = Open();
    Choose(kdc_2KD84_KD84L);
    EXPECT_EQ(page->Get_RowHeader(0)->y(), 44);
    page->Get_Check_UpsideDown()->click();
    EXPECT_TRUE(Working().Get_MountingUpsideDown());
    EXPECT_TRUE(page->Get_PictureMirrored());
    // The expected heights for rows 0 to 2: the first row moves from 44 down to 192, and the third
    // now stands at 44.
    const int tops[3] = {192, 120, 44};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page->Get_RowHeader(i)->y(), tops[i]) << i;
        EXPECT_EQ(page->Get_RowCoverage(i)->y(), tops[i]) << i;
    }
    // Three cabinets fill rows 0 to 2, so the fourth row must stay hidden.
    EXPECT_FALSE(page->Get_RowHeader(3)->isVisible());
    Screenshot(Form.get(), QStringLiteral("kd_editor_upside_down"));

    // the sub stands below: bottom mounting, never upside down
    Choose(kdc_KD84_KDS);
    // The array is still upside down when the sub configuration is chosen. The page must therefore
    // clear the check mark as well as lock it, and the system must follow, as the last checks
    // confirm.
    EXPECT_FALSE(page->Get_Combo_MountingPoint()->isEnabled());
    EXPECT_FALSE(page->Get_Check_UpsideDown()->isEnabled());
    EXPECT_FALSE(page->Get_Check_UpsideDown()->isChecked());
    EXPECT_EQ(page->Get_Combo_MountingPoint()->currentText(), QStringLiteral("Bottom"));
    EXPECT_TRUE(page->Get_Combo_CrossOverSub()->isVisible());
    EXPECT_GT(page->Get_Combo_CrossOverSub()->count(), 0);
    EXPECT_FALSE(page->Get_PictureMirrored());
    EXPECT_EQ(page->Get_RowHeader(0)->text(), QStringLiteral("KD84"));
    EXPECT_EQ(page->Get_RowHeader(1)->text(), QStringLiteral("Kd Sub"));
    EXPECT_FALSE(page->Get_RowHeader(2)->isVisible());
    EXPECT_EQ(Working().Get_MountingType(), kdm_Bottom);
    EXPECT_FALSE(Working().Get_MountingUpsideDown());
    Screenshot(Form.get(), QStringLiteral("kd_editor_sub"));
}

// First opens a new editor for each tilt, at the limit and half a degree beyond it, then changes
// the configuration inside an open editor. A fifth line in the list and image 3 on the tab mark a
// tilt beyond the limit.
TEST_F(TKdFixture, TheCautionsFollowTheTiltAndTheConfigurationAtOnce)
{
    struct TCase
    {
        TKPKdArrayConfigTypes Config;
        double Limit;
    };
    // The limit shrinks as the array grows: 10 degrees for one cabinet, 5 for two, 3 for three and
    // 2.5 for four.
    for (const TCase c : {TCase{kdc_KD84, 10}, TCase{kdc_2KD84, 5}, TCase{kdc_2KD84_KD84L, 3},
                          TCase{kdc_2KD84_2KD84L, 2.5}}) {
        SCOPED_TRACE(c.Limit);
        for (const double angle : {c.Limit, c.Limit + 0.5}) {
            Live->Set_ConfigType(c.Config);
            TKPPosRec pos = Live->Get_Position();
            // The tilt is negative here and positive in the second half of the test, so the size
            // of the angle counts and not its sign. For three cabinets -3 gives four lines and
            // -3.5 gives five.
            pos.A.a = -angle;
            Live->Set_Position(pos);
            Open();
            QListWidget* list = Form->Get_Mech()->Get_Listbox();
            // The limit itself is still allowed; the caution begins above it.
            const bool beyond = angle > c.Limit;
            ASSERT_GE(list->count(), 4);
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("//CAUTION"));
            EXPECT_EQ(list->count(), beyond ? 5 : 4);
            if (beyond) {
                EXPECT_TRUE(list->item(4)->text().startsWith(QStringLiteral("Vertical monting angle should be smaller than ")));
            }
            EXPECT_EQ(Form->Get_Mech()->Get_TabImage(), beyond ? 3 : 0);
        }
    }
    // within the two-cabinet limit, beyond the four-cabinet one: a new
    // configuration in the open window changes the cautions at once
    Live->Set_ConfigType(kdc_2KD84);
    TKPPosRec pos = Live->Get_Position();
    // 4 degrees lies below the 5 of two cabinets and above the 2.5 of four, so the change of
    // configuration alone must switch the image from 0 to 3.
    pos.A.a = 4;
    Live->Set_Position(pos);
    Open();
    EXPECT_EQ(Form->Get_Mech()->Get_TabImage(), 0);
    Choose(kdc_2KD84_2KD84L);
    EXPECT_EQ(Form->Get_Mech()->Get_TabImage(), 3);
    // the tab shows the same orange light as a line array's mechanics tab
    const auto centre = [](const QIcon& aIcon) { return aIcon.pixmap(14, 14).toImage().pixelColor(7, 7); };
    // QIcon has no comparison of its own, so the colour in the middle of a 14 by 14 rendering
    // stands for the light.
    EXPECT_EQ(centre(Form->Get_Pages()->tabIcon(2)), centre(MechTrafficLight(3)));
    EXPECT_EQ(Form->Get_Mech()->Get_Listbox()->count(), 5);
    Form->Get_Pages()->setCurrentIndex(2);
    Screenshot(Form.get(), QStringLiteral("kd_editor_cautions"));
}

// The first half stores a value type through OK and finds it again in a new editor. The second
// half writes the dialog state by hand in an older layout and opens an editor on it.
TEST_F(TKdFixture, TheValueTypeComesBackAndAnOlderWindowBlockWithoutMechanicsReads)
{
    Open();
    QComboBox* type = Form->Get_Acou()->Get_Combo_SPType();
    // The entry is found by its stored code, so neither its text nor its place in the list
    // matters.
    type->setCurrentIndex(type->findData(int(sp_1k)));
    Form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    ASSERT_EQ(Form->result(), QDialog::Accepted);
    Form->Get_Param(*Live, &Zones);
    Open();
    EXPECT_EQ(Form->Get_Acou()->Get_Combo_SPType()->currentData().toInt(), int(sp_1k));

    // the base block, then a window block of version 1: the page's block, no mechanics
    TForm_KdArrayAcou scratch(nullptr);
    // A page without an editor supplies a genuine page block. Its value, 4 kHz, differs from the 1
    // kHz stored above, so the later check can succeed only if the handwritten state was read.
    scratch.Get_Combo_SPType()->setCurrentIndex(scratch.Get_Combo_SPType()->findData(int(sp_4k)));
    TWStreamer& state = Live->Get_DialogStreamer();
    // Drops the state that Get_Param stored, so that the blocks written below are the whole
    // content.
    state.Clear();
    // The base block has version 2 and holds the unit; the line-array test reads the same layout
    // back after OK.
    state.WriteBegin(2);
    state.WriteType(UnitType);
    state.WriteEnd();
    state.WriteBegin(1);
    scratch.DialogStreamWriter(state);
    state.WriteEnd();
    Open();
    EXPECT_EQ(Form->Get_Acou()->Get_Combo_SPType()->currentData().toInt(), int(sp_4k));
    // The mechanics page has nothing stored in this state and must still fill its list.
    EXPECT_EQ(Form->Get_Mech()->Get_Listbox()->item(0)->text(), QStringLiteral("//CAUTION"));
}

// A page keeps the value type chosen before its editor has a system (a page
// read from a saved window state) and plots nothing until it has one.
TEST(ColumnSideView, TheValueTypeChangesBeforeTheEditorHasItsSystem)
{
    EnsureTestApp<QApplication>();
    TColumnSideView side(nullptr);
    QComboBox* type = side.Get_Combo_SPType();
    type->setCurrentIndex(type->findData(int(sp_4k)));
    // Two different values are set one after the other, so a default left from construction cannot
    // satisfy both checks.
    EXPECT_EQ(side.Get_SideView()->Get_SPType(), sp_4k);
    type->setCurrentIndex(type->findData(int(sp_1k)));
    EXPECT_EQ(side.Get_SideView()->Get_SPType(), sp_1k);
}

// Hangs the array 6 m above a floor and tilts it by -8 degrees, then checks the cut through the
// floor and the level curve along it, before and after a change of configuration.
TEST_F(TKdFixture, OverAFloorTheSideViewCutsItAndTheLevelRunsAlongIt)
{
    // A level rectangle at height 0, from 2 to 40 along x and from -10 to 10 along y. The vertical
    // plane through the array crosses it in one line, hence the single intersection below.
    Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"), false));
    TKPPosRec pos = Live->Get_Position();
    pos.P.z = 6;
    pos.A.a = -8;
    Live->Set_Position(pos);
    TForm_KdArrayAcou* page = Open();
    TColumnSideView* side = page->Get_SideViewPanel();
    ASSERT_EQ(side->Get_VerticalIntersections().Count(), 1);
    EXPECT_EQ(side->Get_SideView()->Get_SideViewCoords().size(), 1u);
    TCurveDataListGraph* curves = side->Get_Graph_SP()->Get_zLCurveDataList();
    ASSERT_EQ(curves->Get_NumCurves(), 1);
    // Also makes sure that the point with index 5, read next, exists.
    EXPECT_GT(curves->Get_Curve(0)->Get_NumPoints(), 10);
    // a new configuration is calculated again over the same floor
    const double one = curves->Get_Curve(0)->Get_Value_Org(5).x;
    Choose(kdc_2KD84_2KD84L);
    // The list is fetched again after the change instead of trusting the pointer from before it.
    curves = side->Get_Graph_SP()->Get_zLCurveDataList();
    ASSERT_EQ(curves->Get_NumCurves(), 1);
    EXPECT_NE(curves->Get_Curve(0)->Get_Value_Org(5).x, one);
    Screenshot(Form.get(), QStringLiteral("kd_editor_floor"));
}

// Stores a microphone and the shown contour in metres, then opens the editor on that state in
// metres and in feet. The position must be converted on reading, and both display switches must
// come back.
TEST_F(TKdFixture, MicrophonesAndTheContourComeBackWithTheDialogStateInTheCurrentUnit)
{
    // UnitType is global, so the test sets it at the start instead of relying on what ran before.
    UnitType = kpu_Meter;
    Open();
    TColumnSideView* side = Form->Get_Acou()->Get_SideViewPanel();
    TLynSPPointsPanel* points = side->Get_Points();
    points->Create_NewPoint({20, -1});
    EXPECT_TRUE(points->ShowSPPoints());
    EXPECT_EQ(points->Get_Graph_Spectrum()->Get_zLCurveDataList()->Get_NumCurves(), 1);
    side->Get_Check_ShowContour()->click();
    EXPECT_TRUE(side->Get_SideView()->Get_ShowContour());
    EXPECT_GT(side->Get_SideView()->CurveDataList().Get_NumCurves(), 0);
    // a new configuration: the microphone hears the new array
    const auto spectrum = [points] {
        // Copies the curve's values out, because a new configuration recalculates the curve and a
        // pointer would not keep the old numbers.
        std::vector<double> v;
        const TCurveDataGraph* c = points->Get_Graph_Spectrum()->Get_zLCurveDataList()->Get_Curve(0);
        for (int32_t i = 0; i < c->Get_NumPoints(); ++i) v.push_back(c->Get_Value_Org(i).x);
        return v;
    };
    const std::vector<double> before = spectrum();
    // An empty curve before the change would make the comparison below meaningless.
    ASSERT_FALSE(before.empty());
    Choose(kdc_2KD84_2KD84L);
    EXPECT_NE(spectrum(), before);
    Form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    ASSERT_EQ(Form->result(), QDialog::Accepted);
    Form->Get_Param(*Live, &Zones);

    struct TCase
    {
        TKPUnitTypes Unit;
        double Scale;
    };
    // Both rounds read the same stored state, as nothing is written back to Live in between. In
    // feet the microphone at 20 and -1 must appear at about 65.617 and -3.281.
    for (const TCase c : {TCase{kpu_Meter, 1}, TCase{kpu_Feet, 1 / 0.3048}}) {
        SCOPED_TRACE(int(c.Unit));
        UnitType = c.Unit;
        Open();
        side = Form->Get_Acou()->Get_SideViewPanel();
        ASSERT_EQ(side->Get_Points()->Get_SPPoints().size(), 1u);
        EXPECT_NEAR(side->Get_Points()->Get_SPPoints()[0].Pos.x, 20 * c.Scale, 1e-9);
        EXPECT_NEAR(side->Get_Points()->Get_SPPoints()[0].Pos.y, -1 * c.Scale, 1e-9);
        EXPECT_TRUE(side->Get_Points()->ShowSPPoints());
        EXPECT_TRUE(side->Get_Check_ShowContour()->isChecked());
        EXPECT_TRUE(side->Get_SideView()->Get_ShowContour());
    }
    // Puts the global unit back to metres for the picture and for the tests that run afterwards.
    UnitType = kpu_Meter;
    Open();
    Screenshot(Form.get(), QStringLiteral("kd_editor_microphones"));
}

// Prints the three pictures on one white page, checks that each place received ink, then paints
// the places white again. Whatever ink is left was drawn outside its place.
TEST_F(TKdFixture, TheReportsPicturesDrawOnlyInsideTheirPlaces)
{
    Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"),
        false));
    TKPPosRec pos = Live->Get_Position();
    pos.P = {0, 0, 6};
    Live->Set_Position(pos);
    Open();
    TColumnSideView* side = Form->Get_Acou()->Get_SideViewPanel();
    // Without a microphone there is no spectrum to report; the point created below turns the
    // answer to true.
    EXPECT_FALSE(side->ShowSPPoints());
    EXPECT_EQ(side->SPTypeStr(), side->Get_Combo_SPType()->currentText());
    EXPECT_FALSE(side->SPTypeStr().isEmpty());
    side->Get_Points()->Create_NewPoint({20, 1.2});
    EXPECT_TRUE(side->ShowSPPoints());

    QImage page(900, 1200, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The places do not overlap: 20 pixels separate the pictures and 10 separate a picture from
    // its legend. Stray ink in such a gap is therefore found at the end.
    const TIntRect view{20, 20, 880, 520}, sp{20, 540, 440, 1000}, spp{460, 540, 880, 1000};
    const TIntRect spLeg{20, 1010, 440, 1180}, sppLeg{460, 1010, 880, 1180};
    {
        // The painter has its own block, so it is finished before the image's pixels are read.
        QPainter p(&page);
        side->Print_SideView(view, 60, p);
        side->Print_SideViewSP(sp, spLeg, 580, 20, p);
        side->Print_SideViewSPPoint(spp, sppLeg, 580, 20, p);
    }
    // A QRect made from two corner points includes both, so the view from 20 to 880 is 861 pixels
    // wide. Ink on the right and bottom border thus counts as inside.
    const auto qrect = [](const TIntRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)); };
    // Looks for the first pixel that is not pure white, so even a faint smoothed edge counts as
    // ink.
    const auto inked = [&page](const QRect& aWithin) {
        for (int y = aWithin.top(); y <= aWithin.bottom(); ++y)
            for (int x = aWithin.left(); x <= aWithin.right(); ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255)) return true;
        return false;
    };
    for (const TIntRect& r : {view, sp, spp, spLeg, sppLeg}) EXPECT_TRUE(inked(qrect(r))) << r.Left << "," << r.Top;
    {
        QPainter p(&page);
        for (const TIntRect& r : {view, sp, spp, spLeg, sppLeg}) p.fillRect(qrect(r), Qt::white);
    }
    EXPECT_FALSE(inked(page.rect()));
}
