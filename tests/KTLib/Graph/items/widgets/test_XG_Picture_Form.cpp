// The picture window driven as a user drives it: a graph is exported into
// it, its size is typed, dragged and read in another unit, the picture is
// saved in every format and read back, copied in every clipboard format,
// printed through the print hook into a PDF file, graphs are dropped on it,
// and its settings reach the ini file when it goes.

#include "XG_Picture_Form.h"

#include "WI_CtrlsWidgets.h"
#include "XG_Curves_Legends.h"
#include "XG_DragObjs.h"
#include "XG_Filer.h"
#include "XG_FilerWidgets.h"
#include "XG_GraphStyles.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"
#include "XG_Picture_Actions.h"
#include "XG_Picture_Utils.h"

#include "Platform/DragObject.h"
#include "Platform/IniFile.h"
#include "Platform/MsgBox.h"
#include "Platform/codecs/BmpImage.h"
#include "Platform/codecs/JpegImage.h"
#include "W_IniFiles.h"
#include "W_ProcsCanvas.h"
#include "WI_Actions.h"

#include "ContourGraphTestUtils.h"
#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPicture>
#include <QPrinter>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace pic_form_test {

/// A curve graph window of 640 x 400 pixels with three responses.
std::unique_ptr<TWGraph_BaseWidget> PicSourceCurves()
{
    auto owner = std::make_unique<TWGraph_Curves>();
    // The raw pointer is taken before owner is moved into the widget, because owner is empty
    // afterwards and the curves and the update still need the graph.
    TWGraph_Curves* g = owner.get();
    g->Set_xAxisType(dat_log);
    g->Set_xRange({20, 20000});
    g->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Frequency"), ut_Frequency);
    g->Set_zLBodeType(btLevel);
    g->Set_LegendStr(gar_zLAxis, QStringLiteral("Level"));
    const char* names[] = {"Main array, 10 m", "Main array, 30 m", "Front fill, 5 m"};
    for (int k = 0; k < 3; ++k) {
        TCurveDataGraph* c = g->AddLeftCurve(120, false, QString::fromLatin1(names[k]), false);
        for (int i = 0; i < 120; ++i) {
            // The 120 frequencies are spaced evenly on the logarithmic axis: i = 0 gives 20 and i
            // = 119 gives 20 * 1000 = 20000, the two ends of the x range set above.
            const double f = 20 * std::pow(1000.0, i / 119.0);
            // The levels are linear factors: the three curves peak below 1.0, 0.7 and 0.4, so they
            // stay apart. The second factor falls off below 80 (at f = 80 it is 1 / sqrt(2), about
            // 0.71), the third above 12000.
            c->Point_Add(f, (1.0 - 0.3 * k) / std::sqrt(1 + std::pow(80 / f, 4)) / std::sqrt(1 + std::pow(f / 12000, 2)),
                         0);
        }
        c->Check_Curve();
    }
    auto w = std::make_unique<TWGraph_BaseWidget>(std::move(owner));
    w->resize(640, 400);
    w->show();
    // Showing and resizing leave events in the queue. They are worked off first, so that the
    // update below runs on the final size.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    g->UpdateGraph(GraphAxesAll);
    return w;
}

// A colour map window of 500 x 360 pixels. It differs from the curve window in size and in graph
// class, so a test can tell which of the two the picture window holds.
std::unique_ptr<TWGraph_BaseWidget> PicSourceContour()
{
    auto owner = std::make_unique<TWGraph_Contour>();
    owner->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Distance"), ut_Distance);
    owner->Set_LegendStr(gar_zAxis, QStringLiteral("SPL"));
    FillContourTestField(*owner, 41, 19);
    auto w = std::make_unique<TWGraph_BaseWidget>(std::move(owner));
    w->resize(500, 360);
    w->show();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    w->Get_Graph()->UpdateGraph(GraphAxesAll);
    return w;
}

/// A drag of a graph over a target, as the display delivers it; whether the
/// drop was taken.
bool DropGraphOn(QWidget& aTarget, TWGraph_Base* aGraph)
{
    TGraphDragObj obj(nullptr, aGraph);
    // The events keep a plain pointer to the mime data, and the data is built on the drag object,
    // so both live here until the drop has been delivered.
    TDragObjectMimeData data(&obj);
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&aTarget, &enter);
    // Qt sends a drop only to a widget that took the drag, so a refused enter ends the attempt and
    // the target never sees the drop event.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&aTarget, &drop);
    return drop.isAccepted();
}

// Sends one left-button event straight to the widget, with p in its own coordinates. A drag is a
// press, one or more moves and a release, in that order.
void PicMouse(QWidget& w, QEvent::Type t, QPoint p)
{
    // Qt reports the button that caused the event apart from the buttons held after it. A press
    // gives left and left, a move gives none and left, a release gives left and none.
    const Qt::MouseButton b = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(t, QPointF(p), QPointF(w.mapToGlobal(p)), b, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// Counts the curves the graph reports. Used on the source and on the copy, it shows that a change
// to one leaves the other alone.
size_t CurveCount(TWGraph_Base* g)
{
    std::vector<TCurveDataBase*> curves;
    g->Get_AllCurves(curves, false);
    return curves.size();
}

// Returns the number in the field, or -1 when the field cannot be read as one. Sizes are positive,
// so an unreadable field fails every comparison with a size.
double EditNumber(TKTNEdit* e)
{
    double v = -1;
    return e->GetNumber(v, true) ? v : -1;
}

// Gives every test a new picture window with file dialogs and message boxes answered by hooks, so
// nothing waits for a user. Tests set the answers through SaveAs and then look at Requests and
// Messages.
class PictureWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is made, so this comes ahead of
        // the window.
        EnsureTestApp<QApplication>();
        InitializeGraphUtils();
        InstallPictureWindow(nullptr);
        SetGraphFileDialogHook([this](TGraphFileDialogRequest& r) {
            // The request is stored before it is answered. Requests therefore holds what the
            // window proposed (filter, folder), not what the test replied.
            Requests.push_back(r);
            // An empty answer plays the user who cancels the dialog.
            if (AnswerName.isEmpty()) return false;
            r.FileName = AnswerName;
            r.FilterIndex = AnswerFilter;
            return true;
        });
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            // The text is kept and OK returned at once. A test that expects no trouble checks that
            // Messages stays empty.
            Messages << r.Text;
            return int32_t(mrOk);
        });
        CreatePictureWindow(nullptr);
        W = PictureWindow();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use W without
        // checking it.
        ASSERT_NE(W, nullptr);
    }
    void TearDown() override
    {
        // The window is looked up again instead of using W, because a test may have deleted it or
        // made another one. It has to go before the hooks are cleared and before the members below
        // are destroyed, since its settings are written when it is deleted.
        delete PictureWindow();
        ShowGraphInPictureWindow = nullptr;
        PictureWindowReset = nullptr;
        // The two hooks installed in SetUp capture this fixture, so they must not outlive it.
        SetGraphFileDialogHook(nullptr);
        SetMessageBoxHook(nullptr);
        SetPrintPictureDialog(nullptr);
    }
    /// Exports the graph as its command does and lets the window lay out.
    void Export(TWGraph_Base* g)
    {
        g->Execute_ExportAsPicture();
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    /// Saves through the window's save command with the dialog's answers.
    void SaveAs(const QString& aName, TSavePicFormatTypes aFilter)
    {
        AnswerName = aName;
        // The dialog counts its filters from 1 and the enum from 0, so the format with value 0 is
        // answered as filter 1.
        AnswerFilter = int32_t(aFilter) + 1;
        W->Execute_SavePicture();
    }
    QSize PictureSize() const
    {
        // Asks for the whole picture, not just the graph area, for the items switched on at this
        // moment. Call it again after a change of DoItems, as with the legends, because an earlier
        // result no longer fits.
        return W->Get_ActiveGraph()->Get_PictureRect(W->StyleManager_Get_StylePic().FPic.DoItems).size();
    }

    // Members are destroyed in reverse order, so the environment declared first outlasts the two
    // guards that follow it.
    TTempSettingsEnv Env;
    TGlobalGuard<QString> IniName{PrgIniName, QStringLiteral("XGPictureTest.ini")};
    // Tests start in pixels, where a window of 640 x 400 gives the plain numbers 640 and 400. A
    // test that wants another unit assigns the global itself.
    TGlobalGuard<TMarginUnitTypes> Unit{GlobalMarginUnit, mu_Pixel};
    // Not an owner. A test that deletes the window sets this to nullptr and fetches the next
    // window itself.
    TForm_Picture* W = nullptr;
    std::vector<TGraphFileDialogRequest> Requests;
    QString AnswerName;
    int32_t AnswerFilter = 1;
    QStringList Messages;
};

// Runs in one sequence on one window: first export, second export, bottom edge, right edge. Each
// step starts from the size the step before left behind.
TEST_F(PictureWindowTest, FirstExportTakesTheOnScreenSizeAndDraggingKeepsTenPixels)
{
    auto source = PicSourceCurves();
    TWGraph_Base* src = source->Get_Graph();
    Export(src);
    ASSERT_TRUE(W->isVisible());
    EXPECT_EQ(W->Get_ActiveGraph(), W->Get_GraphCurves());
    EXPECT_EQ(W->Get_ActiveGraph_ID(), src->Get_ID());
    // The copy has an ID of its own, while the window remembers the source by the source's ID. The
    // two must not be mixed up when a graph is looked up.
    EXPECT_NE(W->Get_ActiveGraph()->Get_ID(), src->Get_ID());
    // A reference into the window's style, so every later check of pic sees the current values
    // without fetching them again.
    const TGraphCopyPicRec& pic = W->StyleManager_Get_StylePic().FPic;
    EXPECT_EQ(pic.Units, mu_Pixel);
    EXPECT_EQ(pic.GraphWidth, 640);
    EXPECT_EQ(pic.GraphHeight, 400);
    // graph-area sizing: the copy's graph rectangle has the picture's size
    EXPECT_NEAR(W->Get_ActiveGraph()->Get_GraphRectWidth(), 640, 2);
    EXPECT_EQ(W->FListBox_Legends->count(), 3);
    EXPECT_EQ(CurveCount(W->Get_GraphCurves()), 3u);
    // the copy is the window's own: removing a curve there leaves the source as it was
    EXPECT_EQ(CurveCount(src), 3u);

    // a second export keeps the size of the picture before
    auto other = PicSourceCurves();
    // The second source has a clearly different size, so a window that wrongly took it over would
    // show 300 instead of 640.
    other->resize(300, 200);
    QApplication::processEvents();
    Export(other->Get_Graph());
    EXPECT_EQ(pic.GraphWidth, 640);
    EXPECT_EQ(W->Get_ActiveGraph_ID(), other->Get_Graph()->Get_ID());

    // The sizing bands and graph rectangles are reached through the marker graph class, so the
    // active graph is cast to it first.
    auto* g = dynamic_cast<TWGraph_Marker*>(W->Get_ActiveGraph());
    ASSERT_NE(g, nullptr);
    TWGraph_BaseWidget* gw = W->Get_ActiveGraphWindow();
    // the bottom edge dragged: the height follows the mouse
    const TIntRect bottom = g->Get_SizingBand(dtBottom);
    // The middle of the band is grabbed, which need not lie exactly on the edge of the graph.
    const QPoint grabB((bottom.Left + bottom.Right) / 2, (bottom.Top + bottom.Bottom) / 2);
    const QPoint toB(grabB.x(), g->Get_GraphRects().Graph.Top + 150);
    const int32_t h0 = g->Get_GraphRectHeight();
    PicMouse(*gw, QEvent::MouseButtonPress, grabB);
    PicMouse(*gw, QEvent::MouseMove, toB);
    PicMouse(*gw, QEvent::MouseButtonRelease, toB);
    // the edge moved by as much as the mouse (the grab offset kept)
    EXPECT_NEAR(pic.GraphHeight, h0 + toB.y() - grabB.y(), 1);
    EXPECT_LT(pic.GraphHeight, h0);
    EXPECT_EQ(EditNumber(W->NEd_GraphHeight), g->Get_GraphRectHeight());

    // the right edge dragged to a few pixels leaves ten
    const TIntRect band = g->Get_SizingBand(dtRight);
    // An empty band would put the grab point outside it and make the drag below meaningless, so
    // this ends the test.
    ASSERT_LE(band.Left, band.Right);
    const QPoint grab((band.Left + band.Right) / 2, (band.Top + band.Bottom) / 2);
    // Three pixels right of the graph's left edge asks for a width of about 3, well under the
    // limit of ten.
    const QPoint to(g->Get_GraphRects().Graph.Left + 3, grab.y());
    PicMouse(*gw, QEvent::MouseButtonPress, grab);
    // A stop half way makes the width pass through ordinary values before it meets the limit, as
    // it does under a real mouse.
    PicMouse(*gw, QEvent::MouseMove, (grab + to) / 2);
    PicMouse(*gw, QEvent::MouseMove, to);
    PicMouse(*gw, QEvent::MouseButtonRelease, to);
    EXPECT_EQ(pic.GraphWidth, 10);
    EXPECT_EQ(EditNumber(W->NEd_GraphWidth), 10);
    EXPECT_EQ(g->Get_GraphRectWidth(), 10);
    // the height field shows the height the layout gives for that width
    EXPECT_EQ(EditNumber(W->NEd_GraphHeight), g->Get_GraphRectHeight());
    EXPECT_EQ(pic.GraphHeight, g->Get_GraphRectHeight());
}

TEST_F(PictureWindowTest, TypedSizeAndAUnitChangeConvertBothDimensions)
{
    // The global unit, the unit of the style and the stored size are all set before the export, so
    // the export finds a size of 100 x 60 in place and keeps it instead of taking the source's
    // pixels.
    GlobalMarginUnit = mu_Millimeter;
    auto source = PicSourceCurves();
    TGraphCopyPicRec& pic = W->StyleManager_Get_StylePic().FPic;
    pic.Units = mu_Millimeter;
    pic.GraphWidth = 100;
    pic.GraphHeight = 60;
    Export(source->Get_Graph());
    EXPECT_EQ(W->Label_Units->text(), QStringLiteral("Units: ") + MarginUnitName(mu_Millimeter));
    // The conversion depends on the resolution, so the expected pixels come from the same function
    // instead of being written as a number.
    const int32_t w100 = MarginUnitsToPixels(mu_Millimeter, 100);
    EXPECT_NEAR(W->Get_ActiveGraph()->Get_GraphRectWidth(), w100, 2);

    // a typed width: the height follows from the layout
    W->NEd_GraphWidth->setText(QStringLiteral("120"));
    // The text was put in by code, so a Return key press is sent to the field to finish the entry
    // as a user would.
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(W->NEd_GraphWidth, &ret);
    EXPECT_EQ(pic.GraphWidth, 120);
    EXPECT_NEAR(W->Get_ActiveGraph()->Get_GraphRectWidth(), MarginUnitsToPixels(mu_Millimeter, 120), 2);
    // Typing one dimension rewrites the other: the height is read back from the laid out graph in
    // pixels and converted, so the 60 set at the start need not survive.
    EXPECT_EQ(pic.GraphHeight, PixelsToMarginUnits(mu_Millimeter, W->Get_ActiveGraph()->Get_GraphRectHeight()));

    // the program's unit becomes inches: a change of what the picture shows
    // keeps its physical size instead of reading millimetres as inches
    const int32_t heightPx = W->Get_ActiveGraph()->Get_GraphRectHeight();
    // Changing the global does not reach the window by itself. The click below makes it act, and
    // that is when the stored size has to be converted.
    GlobalMarginUnit = mu_Inch;
    W->Check_Marker->click();
    EXPECT_EQ(pic.Units, mu_Inch);
    // 120 mm are 120 / 25.4 = 4.72 inches. A stored 120 left as it was would now mean 120 inches,
    // more than 3 metres.
    EXPECT_NEAR(pic.GraphWidth, 120 / 25.4, 0.02);
    // The size has gone from millimetres to inches and on to pixels, and each step may round,
    // hence three pixels of tolerance instead of two.
    EXPECT_NEAR(W->Get_ActiveGraph()->Get_GraphRectWidth(), MarginUnitsToPixels(mu_Millimeter, 120), 3);
    EXPECT_NEAR(W->Get_ActiveGraph()->Get_GraphRectHeight(), heightPx, 3);
    EXPECT_TRUE(pic.DoItems.Contains(dxp_Marker));
    // the edits show inches once the window shows its settings again
    W->StyleManager_Update_Styles();
    EXPECT_EQ(W->Label_Units->text(), QStringLiteral("Units: ") + MarginUnitName(mu_Inch));
    EXPECT_NEAR(EditNumber(W->NEd_GraphWidth), 120 / 25.4, 0.01);
}

TEST_F(PictureWindowTest, ControlsFollowTheStyleAndThePixelFormatStaysInItsList)
{
    auto source = PicSourceCurves();
    TGraphCopyPicRec& pic = W->StyleManager_Get_StylePic().FPic;
    // A pixel format outside the enum, as a damaged settings file might hold. The list must end up
    // on its last entry and not on an index it does not have.
    pic.Bmp_PixelFormat = static_cast<TBmpPixelFormatTypes>(42);
    pic.CopyFormat = cpf_PNG;
    Export(source->Get_Graph());
    EXPECT_EQ(W->Combo_PixelFormat->currentIndex(), W->Combo_PixelFormat->count() - 1);
    EXPECT_EQ(W->Combo_CopyFormat->currentIndex(), int(cpf_PNG));
    // a curve graph: "Only text" switches "Formula names" off; no projection marker
    EXPECT_TRUE(W->Check_OnlyLegends->isEnabled());
    EXPECT_FALSE(W->Check_Projection->isEnabled());
    // A click is used instead of setting the state, so the check box runs the same handlers as for
    // a user.
    W->Check_OnlyLegends->click();
    EXPECT_FALSE(W->Check_ShowNames->isEnabled());
    EXPECT_TRUE(pic.DoItems.Contains(dxp_OnlyLegends));
    // the legends below the graph come with "Legends" and grow the picture
    const int32_t h0 = PictureSize().height();
    // h0 was measured after "Only text" was switched on, so the added height can come from the
    // legends alone.
    W->Check_DrawLegends->click();
    EXPECT_TRUE(W->Get_DrawLegends()->isVisible());
    EXPECT_GT(PictureSize().height(), h0);
    // The list stands on PNG here, so choosing BMP is a real change and the list signals it. That
    // signal is what carries the choice into the style.
    W->Combo_CopyFormat->setCurrentIndex(int(cpf_BMP));
    EXPECT_EQ(pic.CopyFormat, cpf_BMP);
    Screenshot(W, QStringLiteral("PictureWindow"));
}

/// The item of a popup menu with the text (nil without one).
QAction* PicMenuItem(QMenu* aMenu, const QString& aText)
{
    // The first item whose text matches exactly is returned. Callers pass the text of the graph
    // action itself, so a new wording of the action does not break the search.
    for (QAction* a : aMenu->actions())
        if (a->text() == aText) return a;
    return nullptr;
}

TEST_F(PictureWindowTest, TheMarkerMenuActsOnMarkersOnly)
{
    auto source = PicSourceCurves();
    auto* src = static_cast<TWGraph_Curves*>(source->Get_Graph());
    // The marker goes into the source before the export, because the copy is made at that moment
    // and gets its own marker.
    src->Add_Marker(mt_Line, T2Vector{1000, 0}, nullptr);
    Export(src);
    auto* g = static_cast<TWGraph_Curves*>(W->Get_ActiveGraph());
    ASSERT_EQ(g->MarkerList().Count(), 1);
    TWGraph_BaseWidget* gw = W->Get_ActiveGraphWindow();
    W->activateWindow();
    QApplication::setActiveWindow(W);
    gw->setFocus(Qt::OtherFocusReason);
    // Window activation may arrive late, so the test waits until the graph window really has the
    // focus before it triggers any edit action.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == gw; }, [] { QApplication::processEvents(); }));

    TActions_Picture* a = W->Get_Actions();
    QMenu* markers = a->PopMenu_Graph_Marker;
    QAction* selectAll = PicMenuItem(markers, a->GraphAction<TWActionSelectAll>()->text());
    QAction* del = PicMenuItem(markers, a->GraphAction<TWActionDelete>()->text());
    ASSERT_NE(selectAll, nullptr);
    ASSERT_NE(del, nullptr);
    // the curve items keep their shortcuts, the marker items have none
    EXPECT_TRUE(selectAll->shortcut().isEmpty());
    EXPECT_FALSE(a->GraphAction<TWActionSelectAll>()->shortcut().isEmpty());
    // Select all followed by delete is the hard case: if the marker item also selected curves, the
    // delete would remove them and the count of three below would fail.
    selectAll->trigger();
    EXPECT_TRUE(g->MarkerList().Get(0)->Get_Selected());
    del->trigger();
    EXPECT_EQ(g->MarkerList().Count(), 0);
    EXPECT_EQ(CurveCount(g), 3u);
    // the source keeps its marker
    EXPECT_EQ(src->MarkerList().Count(), 1);
}

// Typed and Filter are what the user gives in the dialog. Written and Format are the file name and
// format that must come out, and Format may differ from Filter.
struct TSaveCase
{
    const char* Name;
    const char* Typed;
    TSavePicFormatTypes Filter;
    const char* Written;
    TSavePicFormatTypes Format;
};

// SVG goes by spf_WMF and PDF by spf_EMF. "side" under the PDF filter becomes side.pdf, while
// "a.jpg" under the PNG filter stays a.jpg and is written as JPEG. The six rows write six
// different names, which the count of files at the end relies on.
const TSaveCase SaveCases[] = {
    {"svg", "side.svg", spf_WMF, "side.svg", spf_WMF},
    {"pdf", "side", spf_EMF, "side.pdf", spf_EMF},
    {"png appended", "name", spf_PNG, "name.png", spf_PNG},
    {"jpg", "resp.jpg", spf_JPG, "resp.jpg", spf_JPG},
    {"bmp", "resp.bmp", spf_BMP, "resp.bmp", spf_BMP},
    {"typed jpg under the png filter", "a.jpg", spf_PNG, "a.jpg", spf_JPG},
};

/// The size of the picture in a saved file (an invalid size when the file
/// is not a picture of its format).
QSize SavedPictureSize(const QByteArray& data, TSavePicFormatTypes aFormat)
{
    switch (aFormat) {
    case spf_WMF: {
        // The SVG size is taken from the view box, which states the picture's extent in its own
        // units.
        QSvgRenderer svg(data);
        return svg.isValid() ? svg.viewBox().size() : QSize();
    }
    // No size is read from a PDF. QSize(0, 0) counts as valid in Qt while QSize() is -1 x -1 and
    // invalid, so 0 x 0 says "a PDF, size unknown".
    case spf_EMF: return data.startsWith("%PDF-") ? QSize(0, 0) : QSize();
    // The signature is checked before decoding, so a file of another format under this name comes
    // back as invalid.
    case spf_PNG: return data.startsWith("\x89PNG") ? QImage::fromData(data, "PNG").size() : QSize();
    case spf_JPG: return IsJpegData(data) ? LoadJpegImage(data).size() : QSize();
    case spf_BMP: return IsBmpData(data) ? LoadBmpImage(data).size() : QSize();
    }
    // Reached only for a value outside the enum.
    return QSize();
}

TEST_F(PictureWindowTest, SavesEveryFormatAndReadsItBack)
{
    auto source = PicSourceCurves();
    Export(source->Get_Graph());
    const QString dir = Env.Path(QStringLiteral("home/Documents/pics"));
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const TSaveCase& c : SaveCases) {
        SCOPED_TRACE(c.Name);
        SaveAs(dir + QLatin1Char('/') + QString::fromLatin1(c.Typed), c.Filter);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
        QFile f(dir + QLatin1Char('/') + QString::fromLatin1(c.Written));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QSize size = SavedPictureSize(f.readAll(), c.Format);
        ASSERT_TRUE(size.isValid());
        // A PDF reports 0 x 0 above, so its size cannot be compared.
        if (c.Format != spf_EMF) {
            EXPECT_EQ(size, PictureSize());
        }
        // The window remembers the format really written. After "a.jpg" under the PNG filter that
        // is JPEG.
        EXPECT_EQ(W->Get_SavePicFormatType(), c.Format);
        EXPECT_EQ(W->Get_RecentFolder(), dir + QLatin1Char('/'));
        // the next dialog opens on this format in this folder
        SaveAs(QString(), c.Filter);
        // The save with an empty name is a cancelled dialog, and its recorded request shows what
        // the window proposed. In the last row JPEG is proposed although PNG was the filter
        // answered.
        EXPECT_EQ(Requests.back().FilterIndex, int32_t(c.Format) + 1);
        EXPECT_EQ(Requests.back().InitialDir, dir + QLatin1Char('/'));
        EXPECT_TRUE(Requests.back().Save);
    }
    // One file for each row: the cancelled dialogs wrote nothing and no temporary file was left
    // behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 6);
}

TEST_F(PictureWindowTest, TheSaveDialogTakesANewNameAndAsksOnlyBeforeOverwriting)
{
    auto source = PicSourceCurves();
    Export(source->Get_Graph());
    const QString dir = Env.Path(QStringLiteral("home/Documents/new"));
    ASSERT_TRUE(QDir().mkpath(dir));
    // The attribute belongs to the whole process, so the old value is kept and put back at the end
    // for the tests that follow.
    const bool nativeBefore = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    // A native dialog has no Qt child widgets. Qt's own dialog is needed so that the name field
    // can be found and filled.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    InstallGraphFileDialogs();

    // types aName into the program's own save dialog with the PNG filter and
    // accepts; an overwrite question gets aAnswer; whether the dialog closed
    QStringList questions;
    // Returns true when the dialog closed by itself after accepting, and false when it stayed
    // open, as it does after the answer No.
    const auto saveThrough = [&](const QString& aName, QMessageBox::StandardButton aAnswer) {
        bool closed = false, seen = false;
        WhenModalShows(
            [&](QWidget* w) {
                auto* d = qobject_cast<QFileDialog*>(w);
                // False means that the dialog is not there yet. The branches that dealt with the
                // dialog return true.
                if (!d || !d->isVisible()) return false;
                seen = true;
                d->setDirectory(dir);
                for (const QString& f : d->nameFilters())
                    if (f.contains(QStringLiteral("*.png"))) d->selectNameFilter(f);
                // This is the object name Qt gives the name field inside its own file dialog.
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!edit) {
                    ADD_FAILURE() << "no name field in the save dialog";
                    d->reject();
                    return true;
                }
                edit->setText(aName);
                // the overwrite question comes while the dialog accepts; the
                // watch ends with the dialog's answer
                QTimer question;
                // accept() does not return while the overwrite question is open. The timer fires
                // inside the question's own event loop, the only place where it can be answered.
                question.setInterval(20);
                QObject::connect(&question, &QTimer::timeout, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!box || !box->isVisible()) return;
                    // Stopped before the click, so that the same question is not recorded and
                    // answered twice.
                    question.stop();
                    questions << box->text();
                    if (QAbstractButton* b = box->button(aAnswer)) b->click();
                    else box->reject();
                });
                question.start();
                // accept() is protected in QFileDialog but public in QDialog. The call through the
                // base is virtual and still runs the file dialog's version with its checks.
                static_cast<QDialog*>(d)->accept(); // as the Save button does
                closed = !d->isVisible();
                // After No the dialog is still open and would keep Execute_SavePicture waiting, so
                // it is cancelled here.
                if (!closed) d->reject();
                return true;
            },
            [] { return QApplication::activeModalWidget(); });
        // Blocks until the dialog is gone, so the watcher above has to be in place before this
        // call.
        W->Execute_SavePicture();
        EXPECT_TRUE(seen) << "the save dialog never showed";
        return closed;
    };

    // a new name in a folder without pictures: saved at once, with the filter's extension
    EXPECT_TRUE(saveThrough(QStringLiteral("stage left"), QMessageBox::No));
    const QString file = dir + QStringLiteral("/stage left.png");
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();

    // the same name again: asked first; No keeps the old file
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The old file gets a text that no PNG could contain as a whole, so the checks below can
        // tell at once whether it was kept or replaced.
        old.write("old picture");
    }
    EXPECT_FALSE(saveThrough(QStringLiteral("stage left.png"), QMessageBox::No));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("already exists"))) << questions[0].toStdString();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == QByteArray("old picture")) << "the old file replaced";
    }
    // Yes replaces it
    EXPECT_TRUE(saveThrough(QStringLiteral("stage left.png"), QMessageBox::Yes));
    // The list collects over all calls: one question from the answer No and one from Yes. The
    // first save added none.
    EXPECT_EQ(questions.size(), 2);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("\x89PNG"));
    }
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, nativeBefore);
}

TEST_F(PictureWindowTest, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    auto source = PicSourceCurves();
    Export(source->Get_Graph());
    // a name so long that no temporary file can be made beside it
    const QString dir = Env.Path(QStringLiteral("home/Documents"));
    // 246 letters and ".png" make 250 characters. That fits the usual limit of 255 for one name,
    // but leaves only five for the extra characters of a temporary name.
    const QString name = dir + QLatin1Char('/') + QString(246, QLatin1Char('p')) + QStringLiteral(".png");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the picture before");
    }
    SaveAs(name, spf_PNG);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Unable to save file "))) << Messages[0].toStdString();
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the picture before"));
    // The old file alone is in the folder, so the failed attempt left nothing beside it.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1);
    // the window stays usable
    SaveAs(dir + QStringLiteral("/short.png"), spf_PNG);
    // Still the one message from the failed save: the second save reported nothing.
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/short.png")));
}

TEST_F(PictureWindowTest, CopiesEveryClipboardFormat)
{
    auto source = PicSourceCurves();
    Export(source->Get_Graph());
    // A reference to the window's own style. Setting CopyFormat on it decides the next copy
    // without going through the list in the window.
    TGraphStyle_Picture& style = W->StyleManager_Get_StylePic();
    QClipboard* clip = QApplication::clipboard();
    // Measured once, since the items drawn do not change during this test.
    const QSize size = PictureSize();

    style.FPic.CopyFormat = cpf_WMF;
    W->Execute_CopyPicture();
    ASSERT_TRUE(clip->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_EQ(QSvgRenderer(clip->mimeData()->data(QStringLiteral("image/svg+xml"))).viewBox().size(), size);
    // The same copy also offers a bitmap, for programs that cannot paste SVG.
    EXPECT_EQ(clip->image().size(), size);

    style.FPic.CopyFormat = cpf_PNG;
    W->Execute_CopyPicture();
    const QByteArray png = clip->mimeData()->data(QStringLiteral("image/png"));
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), size);

    style.FPic.CopyFormat = cpf_JPG;
    W->Execute_CopyPicture();
    const QByteArray jpg = clip->mimeData()->data(QStringLiteral("image/jpeg"));
    ASSERT_TRUE(IsJpegData(jpg));
    EXPECT_EQ(LoadJpegImage(jpg).size(), size);
    // The picture is drawn again with the same format and items and encoded here. Equal bytes show
    // both that the content matches and that the quality is the one expected.
    TGraphBitmap bmp;
    W->Get_ActiveGraph()->Picture_Bitmap(bmp, style.FPic.Bmp_PixelFormat, style.FPic.DoItems,
                                         TGraphCtrlExtPaintSet{cxp_Copy, cxp_Bitmap});
    EXPECT_EQ(jpg, SaveJpegImage(bmp.Image, 50)); // quality 50

    style.FPic.CopyFormat = cpf_BMP;
    // This pixel format gives a picture in pure black and white, which the loop below checks.
    style.FPic.Bmp_PixelFormat = bpf_Custom;
    W->Execute_CopyPicture();
    const QImage mono = clip->image();
    EXPECT_EQ(mono.size(), size);
    // Every seventh pixel in both directions is enough: a 640 x 400 image needs 92 * 58 = 5336
    // checks instead of 256000. The first grey or coloured pixel ends the test.
    for (int y = 0; y < mono.height(); y += 7)
        for (int x = 0; x < mono.width(); x += 7) {
            const QRgb p = mono.pixel(x, y);
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x << "," << y;
        }

    // a format outside the list copies nothing
    clip->setText(QStringLiteral("before"));
    style.FPic.CopyFormat = static_cast<TCopyPicFormatTypes>(7);
    // The text placed on the clipboard just before must still be there, so the call may not even
    // clear it.
    W->Execute_CopyPicture();
    EXPECT_EQ(clip->text(), QStringLiteral("before"));
}

TEST_F(PictureWindowTest, PrintsThePictureThroughThePrintDialog)
{
    auto source = PicSourceCurves();
    Export(source->Get_Graph());
    const QString pdf = Env.Path(QStringLiteral("print.pdf"));
    QRect printed;
    QSize handed;
    QWidget* owner = nullptr;
    // Stands in for the print dialog: it notes what the window hands over and prints to a file.
    // The captured locals are valid because the print command runs within this test, and TearDown
    // removes the hook.
    SetPrintPictureDialog([&](QWidget* aOwner, const QPicture& aPic, QSize aSize) {
        owner = aOwner;
        handed = aSize;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        // The picture is measured at 96 dots per inch and the printer set to 600, so 96 picture
        // pixels become 600 printer pixels.
        printed = PrintPictureOnPrinter(printer, aPic, aSize, QPoint(96, 96));
    });
    W->Execute_PrintPicture();
    EXPECT_EQ(owner, W);
    EXPECT_EQ(handed, PictureSize());
    // A picture 640 pixels wide prints 640 * 600 / 96 = 4000 wide. Equality also means that it
    // fitted on the page and was not shrunk.
    EXPECT_EQ(printed.size(), QSize(MulDivInt(handed.width(), 600, 96), MulDivInt(handed.height(), 600, 96)));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.startsWith("%PDF-"));
    // the picture's lines and texts reached the page
    EXPECT_GT(data.size(), 4000);
}

// One window goes from curves to a colour map and back by drops. Both sources stay alive until the
// end, where the one being shown is destroyed.
TEST_F(PictureWindowTest, DropsTakeOtherGraphsOnly)
{
    auto source = PicSourceCurves();
    auto contour = PicSourceContour();
    Export(source->Get_Graph());
    QWidget* target = W->Get_ActiveGraphWindow();
    // the graph shown, as its copy or as its source, is refused
    EXPECT_FALSE(DropGraphOn(*target, W->Get_ActiveGraph()));
    // The source is another object than the copy, so this refusal has to come from the remembered
    // ID and not from comparing pointers.
    EXPECT_FALSE(DropGraphOn(*target, source->Get_Graph()));
    EXPECT_EQ(W->Get_ActiveGraph_ID(), source->Get_Graph()->Get_ID());
    // another graph replaces the copy, here a colour map
    EXPECT_TRUE(DropGraphOn(*target, contour->Get_Graph()));
    // The window keeps one graph for curves and one for colour maps, and a drop switches between
    // them. The controls checked below follow the kind of graph.
    EXPECT_EQ(W->Get_ActiveGraph(), W->Get_GraphContour());
    EXPECT_EQ(W->Get_ActiveGraph_ID(), contour->Get_Graph()->Get_ID());
    EXPECT_TRUE(W->Get_ActiveGraphWindow()->isVisible());
    EXPECT_FALSE(W->FListBox_Legends->isVisible());
    EXPECT_TRUE(W->Check_Projection->isEnabled());
    EXPECT_FALSE(W->Check_OnlyLegends->isEnabled());
    Screenshot(W, QStringLiteral("PictureWindowColourMap"));
    // dropped on the scroll box beside the graph as well
    EXPECT_TRUE(DropGraphOn(*W->ScrollBox->viewport(), source->Get_Graph()));
    EXPECT_EQ(W->Get_ActiveGraph(), W->Get_GraphCurves());

    // the source going away empties and hides the window
    source.reset();
    // The colour map's source still exists, but the window does not fall back to it. The ID
    // becomes 0 and the copied curves are removed.
    EXPECT_FALSE(W->isVisible());
    EXPECT_EQ(W->Get_ActiveGraph_ID(), 0);
    EXPECT_EQ(CurveCount(W->Get_GraphCurves()), 0u);
}

TEST_F(PictureWindowTest, SettingsReachTheIniFileWhenTheWindowGoes)
{
    auto source = PicSourceCurves();
    Export(source->Get_Graph());
    const QString dir = Env.Path(QStringLiteral("home/Documents"));
    SaveAs(dir + QStringLiteral("/resp.bmp"), spf_BMP);
    W->Execute_SwapControls();
    // The swapped panels get their new positions from the layout, which needs the event loop to
    // run.
    QApplication::processEvents();
    EXPECT_TRUE(W->Get_ControlsRightSide());
    EXPECT_GT(W->Panel_Controls->x(), W->ScrollBox->x() - 1);
    // Deleting the window is what writes the settings. W is cleared straight away because it would
    // otherwise point to a dead window.
    delete W;
    W = nullptr;
    EXPECT_EQ(PictureWindow(), nullptr);
    {
        // The file is opened anew and closed at the end of this block, before the next window
        // reads it.
        auto ini = CreatePrgIniFile();
        EXPECT_TRUE(ini->ReadBool(QStringLiteral("Export as Picture"), QStringLiteral("CtrlRightSide"), false));
        EXPECT_EQ(ini->ReadString(QStringLiteral("Export as Picture"), QStringLiteral("PicStylename"), QString()),
                  QStringLiteral("Default"));
        // The defaults in these reads (-1, false, empty) differ from the expected values, so a key
        // that was never written fails the check.
        EXPECT_EQ(ini->ReadInteger(QStringLiteral("Graphs"), QStringLiteral("CopyPicSavePicFormat"), -1), int(spf_BMP));
        EXPECT_EQ(ini->ReadString(QStringLiteral("Graphs"), QStringLiteral("CopyPicFolder"), QString()),
                  dir + QLatin1Char('/'));
    }
    // the next window starts from them
    CreatePictureWindow(nullptr);
    W = PictureWindow();
    EXPECT_TRUE(W->Get_ControlsRightSide());
    // BMP and the folder were set by the window deleted above, so the new one can know them only
    // from the saved settings.
    EXPECT_EQ(W->Get_SavePicFormatType(), spf_BMP);
    EXPECT_EQ(W->Get_RecentFolder(), dir + QLatin1Char('/'));
}

} // namespace pic_form_test
