// "Histogram" over planes whose maps the test fills: the header of the
// analysis, the curve of area shares, the statistics text and the copy.
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueHistogram_Form.h"
#include "KP_VenueItemPoly.h"
#include "XG_CurveDataGraph.h"

#include "Screenshot.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace {

// Builds a plane whose whole map carries one value. The mesh has to exist first, since
// Setup_ContourMesh creates the points that are then overwritten and marked valid. The caller owns
// the plane and hands the form raw pointers, so the tests declare the owner before the form and it
// outlives it.
std::unique_ptr<TKPVenueItemBase> Valued(T3VectorVector aVertices, double aValue)
{
    auto item = std::make_unique<TKPVenueItemPoly>(aVertices, kpa_Seated, 0, QStringLiteral("P"), false);
    item->Setup_ContourMesh(0.5);
    TVenueContours& m = item->Get_VenueContours();
    for (int32_t i = 0; i < m.Get_Points().Count(); ++i) {
        m.Get_Point(i)->FieldValue = aValue;
        m.Get_Point(i)->IsValid = true;
    }
    // Runs after the loop above, so that the elements are worked out from the test's values and
    // not from what the mesh held before.
    for (int32_t i = 0; i < m.Get_WorkElements().Count(); ++i) m.Get_WorkElement(i)->Calc_AreaAndMean();
    return item;
}

} // namespace

TEST(VenueHistogramForm, ShowsTheSharesOfAreaAndTheStatistics)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    // The areas are 3 x 1 = 3 and 1 x 1 = 1 square metres, so the two levels take 3/4 and 1/4 of
    // the total: the 75 and 25 percent expected below.
    auto a = Valued({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {0, 1, 0}}, 94.4);
    auto b = Valued({{0, 2, 0}, {1, 2, 0}, {1, 3, 0}, {0, 3, 0}}, 100.6);
    TKPContourParamRec param;
    param.Frequ = 1000;
    TForm_Histogram form(nullptr);
    form.Set_Param(param, {a.get(), b.get()});
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), "Histogram");
    EXPECT_EQ(form.Label_Header()->text(), "Histogram of SPL Values");
    ASSERT_NE(form.Curve(), nullptr);
    ASSERT_EQ(form.Curve()->Get_NumPoints(), 20);
    // Index 7 stands for 94 dB and index 9 for 100 dB, so 94.4 and 100.6 land on two different
    // points of the curve.
    const double* y = form.Curve()->Get_ValuesReal();
    EXPECT_NEAR(y[7], 75, 1e-6) << "94 dB: 3 of 4 square metres";
    EXPECT_NEAR(y[9], 25, 1e-6) << "100 dB";
    const QString text = form.Memo_Parameters()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Mean Value Lp = "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  94.40,  100.60 dB"))) << text.toStdString();
    Screenshot(&form, QStringLiteral("venue_histogram"));

    form.Button_Copy()->click();
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_FALSE(copied.isNull());
    EXPECT_GT(copied.width(), 400);
}

TEST(VenueHistogramForm, NoValuesGiveAnEmptyCurveAndZeros)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    // The points are marked valid but hold 0, and the form is expected to count that as nothing to
    // show.
    auto none = Valued({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0);
    TKPContourParamRec param;
    param.AnalysisType = cat_ArrivalTime_Subs;
    TForm_Histogram form(nullptr);
    form.Set_Param(param, {none.get()});
    EXPECT_EQ(form.Label_Header()->text(), "Histogram of Time Coherency Values");
    EXPECT_EQ(form.Curve()->Get_NumPoints(), 0);
    EXPECT_TRUE(form.Memo_Parameters()->toPlainText().contains(QStringLiteral("Mean Value =               0.00")));
}
