// The curve graph's information dialogs opened through its commands: the
// origin and process history of the graph and of one curve with its data
// properties and legend picture, an empty dialog without curve, and the
// page each dialog was left on offered again for another graph.

#include "XG_Curves_Property_Form.h"
#include "XG_Graph_Property_Form.h"

#include "XG_CurveDataListBase.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"
#include "XG_Graph_Marker.h"

#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Opens the property dialogs of a curve graph and checks what they show while they are on screen.
// The dialogs are modal, so a test first hands its checks to WhenPropertyFormShows and then makes
// the call that opens the dialog; the checks run inside that call, and the helper closes the
// dialog so that it can return. TPropertyWindow supplies the graph, a curve and a history text for
// each, and installs the dialogs in GraphMarkerDialogs(), which the fixtures share. The page a
// dialog was left on carries over to the next one, so each test ends by setting the first page
// again.
template <class F>
void WhenPropertyFormShows(std::function<void(F&)> aDrive)
{
    WhenModalShows(
        [aDrive](QWidget* w) {
            // Another modal widget, or the right one before it is visible, gives false and is left
            // alone; true reports the dialog as handled.
            auto* f = dynamic_cast<F*>(w);
            if (f == nullptr || !f->isVisible()) return false;
            aDrive(*f);
            // Ends the modal call, so aDrive must leave the dialog open and not press a button
            // that closes it.
            f->DialogButtons->button(QDialogButtonBox::Cancel)->click();
            return true;
        },
        [] { return QApplication::activeModalWidget(); });
}

struct TPropertyWindow
{
    TPropertyWindow()
    {
        EnsureTestApp<QApplication>();
        InitializeGraphUtils();
        // The window takes ownership below, so the raw pointer is fetched before the move and
        // stays valid only as long as Window lives.
        auto g = std::make_unique<TWGraph_Curves>();
        Graph = g.get();
        Window = std::make_unique<TWGraph_BaseWidget>(std::move(g));
        Window->resize(600, 400);
        Window->show();
        Curve = Graph->AddLeftCurve(3, false, QStringLiteral("Main left, 12 m"), false);
        for (int i = 1; i <= 3; ++i) Curve->Point_Add(100.0 * i, 90 - i, 0);
        Curve->Check_Curve();
        Curve->Set_HistoryStr(QStringLiteral("Smoothed 1/3 octave"));
        // The graph's history sits in its curve data list and differs from the curve's own text,
        // so a dialog showing the wrong one of the two fails its test.
        Graph->Get_zLCurveDataList()->Set_HistoryStr(QStringLiteral("Imported from measurement"));
        Graph->UpdateGraph();
        InstallGraphPropertyDialogs();
    }
    ~TPropertyWindow()
    {
        GraphMarkerDialogs().GraphProperty = {};
        GraphMarkerDialogs().CurveProperty = {};
    }
    TWGraph_Curves* Graph;
    TCurveDataGraph* Curve;
    std::unique_ptr<TWGraph_BaseWidget> Window;
};

} // namespace

TEST(GraphPropertyDialogs, GraphHistoryAndThePageLeftOn)
{
    TPropertyWindow t;
    WhenPropertyFormShows<TForm_GraphProperty>([](TForm_GraphProperty& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Graph Properties"));
        EXPECT_EQ(f.PageControl->currentIndex(), 0);
        EXPECT_EQ(f.Memo_History->toPlainText(), QStringLiteral("Process history\n\nImported from measurement"));
        EXPECT_TRUE(f.Memo_Org->isReadOnly());
        EXPECT_EQ(f.DialogButtons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Close"));
        f.PageControl->setCurrentIndex(1);
        QApplication::processEvents();
        Screenshot(&f, QStringLiteral("graph_properties"));
    });
    t.Graph->Execute_GraphProperty(-1, -1);

    // another graph: it opens on the page left
    TPropertyWindow other;
    // Without this flag the test would pass even if no dialog came up, because the expectations in
    // the callback would not run.
    bool seen = false;
    WhenPropertyFormShows<TForm_GraphProperty>([&](TForm_GraphProperty& f) {
        seen = true;
        EXPECT_EQ(f.PageControl->currentIndex(), 1);
        f.PageControl->setCurrentIndex(0);
    });
    other.Graph->Execute_GraphProperty(-1, -1);
    EXPECT_TRUE(seen);
}

TEST(GraphPropertyDialogs, CurveOriginHistoryDataAndLegendPicture)
{
    TPropertyWindow t;
    WhenPropertyFormShows<TForm_CurveProperty>([](TForm_CurveProperty& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Curve properties"));
        EXPECT_EQ(f.Memo_History->toPlainText(), QStringLiteral("Process history\n\nSmoothed 1/3 octave"));
        EXPECT_TRUE(f.Memo_Data->toPlainText().startsWith(QStringLiteral("Data properties\n \n")));
        // The heading checked above already holds two line breaks, so a third one proves that more
        // text comes after it.
        EXPECT_GT(f.Memo_Data->toPlainText().count(QLatin1Char('\n')), 2) << "the data properties follow";
        const QImage legend = f.Image_Curve->pixmap().toImage();
        // A failed ASSERT returns from this lambda only; the helper still clicks Cancel, and the
        // modal call ends.
        ASSERT_FALSE(legend.isNull());
        int drawn = 0;
        // Takes the top left pixel as background and counts the pixels that differ from it.
        for (int y = 0; y < legend.height(); ++y)
            for (int x = 0; x < legend.width(); ++x)
                if (legend.pixel(x, y) != legend.pixel(0, 0)) ++drawn;
        EXPECT_GT(drawn, 20) << "the legend is drawn";
        f.PageControl->setCurrentIndex(2);
        QApplication::processEvents();
        Screenshot(&f, QStringLiteral("curve_properties"));
    });
    GraphMarkerDialogs().CurveProperty(t.Graph, t.Curve);

    // without a curve: empty pages and picture, on the page left
    WhenPropertyFormShows<TForm_CurveProperty>([](TForm_CurveProperty& f) {
        EXPECT_EQ(f.PageControl->currentIndex(), 2);
        EXPECT_TRUE(f.Memo_Data->toPlainText().isEmpty());
        EXPECT_TRUE(f.Memo_Org->toPlainText().isEmpty());
        EXPECT_TRUE(f.Image_Curve->pixmap().isNull());
        f.PageControl->setCurrentIndex(0);
    });
    GraphMarkerDialogs().CurveProperty(t.Graph, nullptr);
}
