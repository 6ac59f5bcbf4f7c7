// The side panel's product list painted by the image module under Xvfb, on
// the shipped catalogue with its pictures: what the list shows is what the
// module paints, and a left click gives the developer display's hint.

#include "../AppTestUtils.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "KP_Frame_Main.h"
#include "KP_MainForm_Images.h"
#include "KP_MainForm_ImagesWidgets.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sends a full left click at a viewport position and then runs the pending events, so that
// whatever the click sets off is done before the caller looks at the tool tip.
void ImagesWidgetsClick(QWidget* aViewport, QPoint aPos)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(aPos), QPointF(aViewport->mapToGlobal(aPos)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(aViewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(aPos), QPointF(aViewport->mapToGlobal(aPos)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(aViewport, &release);
    QCoreApplication::processEvents();
}

// Builds the frame with its document and the image module in the order they depend on each other,
// and waits until the window is active. The tests then compare the list's pixels and hints with
// what the module itself delivers.
class KP_MainForm_ImagesWidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        Doc = NewTestDocument();
        Images = std::make_unique<TDataModule_MainForm_Images>();
        Images->Set_IsDev(false);
        Frame = std::make_unique<TFrame_Main>();
        Frame->Set_Document(Doc.get());
        Install_PrototypeListDrawing(*Frame, *Images);
        // The path has to be in place before Setup_ImageLists loads the pictures.
        SetProgramFilePathOverride(AppTestProgramPath());
        Frame->Setup_ImageLists(Images->ImageList_SpeakerSeries, Images->ImageList_Prototypes);
        SetProgramFilePathOverride(QString());
        Frame->Setup_SpeakerListbox();
        Frame->resize(400, 640);
        Frame->PageControl()->setCurrentIndex(0);
        Frame->show();
        Frame->activateWindow();
        // The selection colour is checked against the palette's active group, which applies only
        // while the window is active.
        ASSERT_TRUE(WaitUntil([this] { return Frame->isActiveWindow(); },
                              [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
        List = Frame->ListBox_Prototypes();
    }
    void TearDown() override
    {
        // The frame was given a bare pointer to the document, so it has to go first. The image
        // module follows later, with the fixture's members.
        Frame.reset();
        Doc.reset();
    }

    std::unique_ptr<TKPMain> Doc;
    std::unique_ptr<TDataModule_MainForm_Images> Images;
    std::unique_ptr<TFrame_Main> Frame;
    // Belongs to the frame and is valid only until Frame is reset.
    QListWidget* List = nullptr;
};

} // namespace

// Grabs the second item from the list, has the module paint the same item into an image of its
// own, and demands equal pixels. A selected row is then checked by one sample pixel.
TEST_F(KP_MainForm_ImagesWidgetsTest, TheListShowsWhatTheModulePaints)
{
    ASSERT_GT(List->count(), 3);
    ASSERT_GT(Images->ImageList_SpeakerSeries.Count(), 0);
    ASSERT_GT(Images->ImageList_Prototypes.Count(), 0);
    const QRect second = List->visualItemRect(List->item(1));
    EXPECT_EQ(second.height(), TDataModule_MainForm_Images::ItemHeight);

    // the items the document filled in, as the module paints them
    TKPSpeakerListItems items;
    // Filled from the same document with the same list type as the frame uses, so index 1 means
    // the same speaker in both; the count check guards this.
    Doc->Setup_SpeakerListbox(Frame->Get_SpeakerListShowType(), items);
    ASSERT_EQ(items.Count(), List->count());
    // The state passed to the module below is that of an unselected item, so the list must show no
    // selection either.
    List->clearSelection();
    QCoreApplication::processEvents();
    const QImage shown = List->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage painted(second.size(), QImage::Format_RGB32);
    // A colour the list is not expected to show, so a pixel the module leaves unpainted turns up
    // as a difference.
    painted.fill(Qt::magenta);
    {
        QPainter p(&painted);
        // Font and background are taken from the list; with other values the comparison would fail
        // for reasons unrelated to the module.
        p.setFont(List->font());
        TKPPrototypeItemState state;
        state.ListColor = List->palette().color(QPalette::Base);
        Images->Main_ListBox_Prototypes_DrawItem(items, 1, p, QRect(QPoint(0, 0), second.size()), state);
    }
    // (the part within the viewport: an item may reach under the scroll bar)
    const QRect visible = second.intersected(List->viewport()->rect());
    // The painted image starts at the item's own corner, while the grab starts at the viewport's.
    // Subtracting the item's top left brings the visible part to the matching place.
    EXPECT_EQ(shown.copy(visible), painted.copy(visible.translated(-second.topLeft())));
    Screenshot(Frame.get(), QStringLiteral("prototype_list"));

    // selected while the list has the focus: the list's selection colour behind the name
    List->setFocus();
    List->setCurrentRow(1);
    QCoreApplication::processEvents();
    const QImage selected = List->viewport()->grab().toImage();
    // The sample point must lie on plain background, clear of picture and text, so a change of the
    // item's layout may require moving it.
    EXPECT_EQ(selected.pixelColor(second.left() + 200, second.bottom() - 2),
              List->palette().color(QPalette::Active, QPalette::Highlight));
    Screenshot(Frame.get(), QStringLiteral("prototype_list_selected"));
}

// Clicks the same item with the developer display off and then on. The switch acts on the next
// click, without filling the list again.
TEST_F(KP_MainForm_ImagesWidgetsTest, ALeftClickShowsTheCabinetHintInTheDeveloperDisplay)
{
    const QPoint onFirst = List->visualItemRect(List->item(0)).center();
    ImagesWidgetsClick(List->viewport(), onFirst);
    EXPECT_TRUE(List->toolTip().isEmpty());

    Images->Set_IsDev(true);
    ImagesWidgetsClick(List->viewport(), onFirst);
    TKPSpeakerListItems items;
    Doc->Setup_SpeakerListbox(Frame->Get_SpeakerListShowType(), items);
    QString expected;
    ASSERT_TRUE(Images->Main_ListBox_Prototypes_GetHint(items, 0, expected));
    // The module separates lines with "\r\n" and the tool tip with "\n", so the expected text is
    // converted before comparing.
    EXPECT_EQ(List->toolTip(), expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(List->toolTip().startsWith(items.Get(0).Text + QLatin1Char('\n')));
    List->viewport()->update();
    QCoreApplication::processEvents();
    Screenshot(Frame.get(), QStringLiteral("prototype_list_dev"));
}
