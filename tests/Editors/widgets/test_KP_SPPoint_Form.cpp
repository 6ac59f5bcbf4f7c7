// The side view's microphones on the display: the "SP Point" dialog's
// number check, new points from the editor's button with their spectra and
// the mean curve, a click that hits or misses a point, dragging a point and
// deleting the selected ones.

#include "KP_LynArrayMain_Form.h"
#include "KP_SPPoint_Form.h"

#include "KP_Groups.h"
#include "KP_Prototype_LynArray.h"
#include "KP_SideView_Contour.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_Venue.h"
#include "Platform/MsgBox.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"
#include "W_Stream.h"

#include "DrawTestSystem.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct TSPPointFixture : ::testing::Test
{
    std::vector<QString> Boxes;
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;

    TSPPointFixture()
    {
        EnsureTestApp<QApplication>();
        UnitType = kpu_Meter;
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            Boxes.push_back(r.Text);
            return int32_t(mrOk);
        });
        TForm_SpeakerBase::Reset_Placement();
    }
    ~TSPPointFixture() override { SetMessageBoxHook({}); }

    static QStringList CurveLegends(TWGraph_Curves* aGraph)
    {
        QStringList l;
        TCurveDataListGraph* list = aGraph->Get_zLCurveDataList();
        for (int32_t i = 0; i < list->Get_NumCurves(); ++i) l << list->Get_Curve(i)->Get_LegendStrRaw();
        return l;
    }
    /// "New microphone...", the dialog filled in and confirmed.
    static void NewPointByButton(TForm_LynArrayAcou* aAcou, const QString& x, const QString& y)
    {
        QTimer::singleShot(0, [x, y] {
            auto* dlg = dynamic_cast<TForm_SPPoint*>(QApplication::activeModalWidget());
            if (dlg == nullptr) return;
            dlg->Get_NEd_x()->setText(x);
            dlg->Get_NEd_y()->setText(y);
            dlg->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
        });
        aAcou->findChild<QPushButton*>(QStringLiteral("Button_NewSPP"))->click();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(TSPPointFixture, ThePointDialogTakesOnlyNumbers)
{
    TForm_SPPoint dlg(nullptr);
    dlg.SetParam({12.3456, 1.7});
    EXPECT_EQ(dlg.Get_NEd_x()->text(), QStringLiteral("12.346"));
    dlg.show();
    dlg.Get_NEd_x()->setText(QStringLiteral("1,5"));
    dlg.findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], QStringLiteral("Formatting error of numerical value "));
    EXPECT_TRUE(dlg.isVisible());
    dlg.Get_NEd_x()->setText(QStringLiteral("1.5"));
    dlg.findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dlg.GetParam().x, 1.5);
    EXPECT_DOUBLE_EQ(dlg.GetParam().y, 1.7);
    EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(TSPPointFixture, MicrophonesShowSpectraAndAMeanAndAreHitWithinThreePixels)
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys->Increment_ArraySpeakers(kpa_Main, 6, -1);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 9};
    sys->Set_Position(pos);
    sys->Setup(false);
    Systems.Add(sys.get());
    TForm_LynArrayMain f(nullptr, sys->Get_ProtoLynArray(), false);
    f.Set_Param(*sys, &Systems, &Zones, &Venue, QString());
    f.show();
    f.Get_Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    TForm_LynArrayAcou* acou = f.Get_Acou();
    TWGraph_Curves* spectrum = acou->Get_Graph_Spectrum();

    NewPointByButton(acou, QStringLiteral("20"), QStringLiteral("1.7"));
    ASSERT_EQ(acou->Get_SPPoints().size(), 1u);
    EXPECT_EQ(CurveLegends(spectrum), QStringList({QStringLiteral("SP")}));
    EXPECT_GT(spectrum->Get_zLCurveDataList()->Get_Curve(0)->Get_NumPoints(), 0);

    NewPointByButton(acou, QStringLiteral("35"), QStringLiteral("1.7"));
    ASSERT_EQ(acou->Get_SPPoints().size(), 2u);
    EXPECT_TRUE(CurveLegends(spectrum).contains(QStringLiteral("Mean value")));
    Screenshot(&f, QStringLiteral("lynarray_microphones"));

    // the newest point comes first; clicks near it select or miss it
    QWidget* view = acou->Get_SideViewWindow();
    const QPoint p0 = acou->Get_SideView()->SideToPixel(acou->Get_SPPoints()[0].Pos);
    const struct { QPoint Offset; bool Hit; } clicks[] = {
        {{4, 0}, false}, {{3, 0}, true}, {{0, 4}, false}, {{-3, 3}, true}, {{0, -4}, false},
    };
    for (const auto& c : clicks) {
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, p0 + c.Offset);
        EXPECT_EQ(acou->Get_SPPoints()[0].Selected, c.Hit) << c.Offset.x() << "," << c.Offset.y();
        EXPECT_FALSE(acou->Get_SPPoints()[1].Selected);
    }

    // a drag moves the point it grabbed
    const T2Vector before = acou->Get_SPPoints()[0].Pos;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, p0);
    QTest::mouseMove(view, p0 + QPoint(30, 0));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, p0 + QPoint(30, 0));
    EXPECT_GT(acou->Get_SPPoints()[0].Pos.x, before.x + 1);
    EXPECT_NEAR(acou->Get_SPPoints()[0].Pos.y, before.y, 0.5);

    // deleting back to one point removes the mean
    Boxes.clear();
    acou->findChild<QPushButton*>(QStringLiteral("Button_DeleteSPP"))->click();
    QApplication::processEvents();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], QStringLiteral("Delete all selected spectrum points ?"));
    ASSERT_EQ(acou->Get_SPPoints().size(), 1u);
    EXPECT_EQ(CurveLegends(spectrum), QStringList({QStringLiteral("SP")}));

    // nothing selected: nothing asked, nothing deleted
    Boxes.clear();
    for (size_t i = 0; i < 1; ++i) QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    acou->findChild<QPushButton*>(QStringLiteral("Button_DeleteSPP"))->click();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(acou->Get_SPPoints().size(), 1u);
}

TEST_F(TSPPointFixture, MicrophonesComeBackFromTheDialogStateInTheCurrentUnit)
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys->Increment_ArraySpeakers(kpa_Main, 4, -1);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 9};
    sys->Set_Position(pos);
    sys->Setup(false);
    Systems.Add(sys.get());
    auto open = [&] {
        auto f = std::make_unique<TForm_LynArrayMain>(nullptr, sys->Get_ProtoLynArray(), false);
        f->Set_Param(*sys, &Systems, &Zones, &Venue, QString());
        return f;
    };
    {
        auto f = open();
        f->Get_Acou()->Create_NewPoint({20, 1.5});
        f->show();
        f->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
        ASSERT_EQ(f->result(), QDialog::Accepted);
        f->Get_Param(*sys, &Zones);
    }
    {
        auto f = open();
        ASSERT_EQ(f->Get_Acou()->Get_SPPoints().size(), 1u);
        EXPECT_DOUBLE_EQ(f->Get_Acou()->Get_SPPoints()[0].Pos.x, 20);
    }
    UnitType = kpu_Feet;
    {
        auto f = open();
        ASSERT_EQ(f->Get_Acou()->Get_SPPoints().size(), 1u);
        EXPECT_NEAR(f->Get_Acou()->Get_SPPoints()[0].Pos.x, 20 / 0.3048, 1e-9);
        EXPECT_NEAR(f->Get_Acou()->Get_SPPoints()[0].Pos.y, 1.5 / 0.3048, 1e-9);
    }
    UnitType = kpu_Meter;

    // a state cut short after the base block leaves the page as it starts
    TWStreamer& state = sys->Get_DialogStreamer();
    ASSERT_GT(state.Size(), 0);
    state.Set_Size(state.Size() / 2);
    auto f = open();
    EXPECT_TRUE(f->Get_Acou()->Get_SPPoints().empty());
    EXPECT_FALSE(f->Get_Acou()->Get_Check_ShowContour()->isChecked());
}
