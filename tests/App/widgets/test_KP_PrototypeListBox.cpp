// The prototype list under Xvfb on the shipped catalogue: filled by the
// document with the database's pictures, items of 42 pixels painted by the
// image module, right clicks selecting (or clearing on empty space), and
// the developer display's hint on a left click.

#include "../AppTestUtils.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "KP_MainForm_Images.h"
#include "KP_PrototypeListBox.h"
#include "KP_Prototype_Items.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the button as a parameter, since left and right clicks do different things in this list.
// Events are run at the end so that the effects are complete on return.
void ProtoListMouse(QWidget* aViewport, QPoint aPos, Qt::MouseButton aButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(aPos), QPointF(aViewport->mapToGlobal(aPos)), aButton,
                      aButton, Qt::NoModifier);
    QApplication::sendEvent(aViewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(aPos), QPointF(aViewport->mapToGlobal(aPos)), aButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(aViewport, &release);
    QCoreApplication::processEvents();
}

// Here the list box is tested by itself, without the main frame: the document fills its items
// directly and the image module paints them. The developer display is off at the start of each
// test.
class KP_PrototypeListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        Doc = NewTestDocument();
        Images = std::make_unique<TDataModule_MainForm_Images>();
        Images->Set_IsDev(false);
        // Set before the document loads the pictures into the module's two image lists, as they
        // are looked up from the program path.
        SetProgramFilePathOverride(AppTestProgramPath());
        Doc->Setup_ImageLists(Images->ImageList_SpeakerSeries, Images->ImageList_Prototypes);
        SetProgramFilePathOverride(QString());
        // The list box is handed the module by reference, so Images must exist before it and
        // outlive it.
        List = std::make_unique<TKPPrototypeListBox>(*Images, nullptr);
        List->resize(380, 520);
        Doc->Setup_SpeakerListbox(slst_Orva1, List->Get_Items());
        List->show();
        List->activateWindow();
        // Both conditions are needed: an active window for focus and selection, and a non-empty
        // region for grabbing and clicking.
        ASSERT_TRUE(WaitUntil([&] { return List->isActiveWindow() && !List->visibleRegion().isEmpty(); },
                              [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
    }
    void TearDown() override
    {
        // Resets the list box before the document whose speakers its items point to; the module is
        // destroyed after both.
        List.reset();
        Doc.reset();
    }

    std::unique_ptr<TKPMain> Doc;
    std::unique_ptr<TDataModule_MainForm_Images> Images;
    std::unique_ptr<TKPPrototypeListBox> List;
};

} // namespace

// Compares the second item as shown with the module's own painting, then follows a selection, and
// finally refills the list to see that rows and selection keep up.
TEST_F(KP_PrototypeListBoxTest, ShowsTheCataloguesSpeakersAsTheImageModulePaintsThem)
{
    const int32_t n = List->Get_Items().Count();
    ASSERT_GT(n, 3);
    ASSERT_GT(Images->ImageList_SpeakerSeries.Count(), 0) << "the catalogue's series pictures";
    ASSERT_EQ(List->model()->rowCount(), n);
    const QRect first = List->visualRect(List->model()->index(0, 0));
    EXPECT_EQ(first.height(), TDataModule_MainForm_Images::ItemHeight);
    // QRect::bottom() is the last row of pixels inside the item, so + 1 means the items follow
    // each other without a gap.
    EXPECT_EQ(List->visualRect(List->model()->index(1, 0)).top(), first.bottom() + 1);

    // what the list shows of its second item is what the module paints
    List->Set_ItemIndex(-1);
    QCoreApplication::processEvents();
    const QImage shown = List->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect second = List->visualRect(List->model()->index(1, 0));
    QImage painted(second.size(), QImage::Format_RGB32);
    // Filled with a colour that should not occur in an item, so any pixel the module leaves out
    // shows up in the comparison.
    painted.fill(Qt::magenta);
    {
        QPainter p(&painted);
        p.setFont(List->font());
        TKPListItemDrawState state;
        // The state has to describe the item as the list shows it: enabled, not selected, on the
        // list's base colour.
        state.ListEnabled = true;
        state.ListColor = List->palette().color(QPalette::Base);
        Images->Main_ListBox_Prototypes_DrawItem(List->Get_Items(), 1, p, QRect(QPoint(0, 0), second.size()), state);
    }
    // (the part within the viewport: the item may reach under the scroll bar)
    const QRect visible = second.intersected(List->viewport()->rect());
    // Moves the visible part from viewport coordinates to those of the painted image, whose origin
    // is the item's top left corner.
    EXPECT_EQ(shown.copy(visible), painted.copy(visible.translated(-second.topLeft())));
    Screenshot(List.get(), QStringLiteral("prototype_list"));

    // selected with the focus: the list's selection colour
    List->setFocus();
    List->Set_ItemIndex(1);
    QCoreApplication::processEvents();
    // The selected prototype is the object stored with the item, so index and object must refer to
    // the same entry.
    EXPECT_EQ(List->Get_SelPrototype(), List->Get_Items().Get(1).Object);
    Screenshot(List.get(), QStringLiteral("prototype_list_selected"));

    // a rebuild of another list type follows at once
    Doc->Setup_SpeakerListbox(slst_Tesmar1, List->Get_Items());
    EXPECT_EQ(List->model()->rowCount(), List->Get_Items().Count());
    // Index 1 was selected before the refill. It must not carry over, since the same row now
    // stands for another speaker.
    EXPECT_EQ(List->Get_ItemIndex(), -1);
}

// A right click both selects and takes the focus. On empty space it clears the selection, which
// needs a list short enough to leave room below its items.
TEST_F(KP_PrototypeListBoxTest, RightClickSelectsTheItemUnderTheMouseOrNone)
{
    QWidget* vp = List->viewport();
    const QPoint onThird = List->visualRect(List->model()->index(2, 0)).center();
    ProtoListMouse(vp, onThird, Qt::RightButton);
    EXPECT_EQ(List->Get_ItemIndex(), 2);
    EXPECT_TRUE(List->hasFocus());

    // empty space below the last item: a list of two
    TKPSpeakerListItems& items = List->Get_Items();
    // Fetched before Clear, as afterwards the items can no longer be asked for their objects.
    TKPProtoSpeaker* a = items.Get(0).Object;
    TKPProtoSpeaker* b = items.Get(1).Object;
    items.BeginUpdate();
    items.Clear();
    items.AddObject(QStringLiteral("\tA"), a);
    items.AddObject(QStringLiteral("\tB"), b);
    items.EndUpdate();
    // Something must be selected first, otherwise the -1 expected below would prove nothing.
    List->Set_ItemIndex(1);
    // Two items end at twice the item height, so three times that height lies one item's height
    // below them.
    ProtoListMouse(vp, QPoint(10, 3 * TDataModule_MainForm_Images::ItemHeight), Qt::RightButton);
    EXPECT_EQ(List->Get_ItemIndex(), -1);
    EXPECT_EQ(List->Get_SelPrototype(), nullptr);
}

// The same click is made with the developer display off and on; only the second may leave a hint,
// and it must be the text the module gives for that item.
TEST_F(KP_PrototypeListBoxTest, LeftClickShowsTheCabinetHintInTheDeveloperDisplayOnly)
{
    QWidget* vp = List->viewport();
    const QPoint onFirst = List->visualRect(List->model()->index(0, 0)).center();
    ProtoListMouse(vp, onFirst, Qt::LeftButton);
    EXPECT_TRUE(List->Get_HintStr().isEmpty());

    Images->Set_IsDev(true);
    ProtoListMouse(vp, onFirst, Qt::LeftButton);
    QString expected;
    // Asserted, because expected has a meaning only if the module reports that it has a hint for
    // item 0.
    ASSERT_TRUE(Images->Main_ListBox_Prototypes_GetHint(List->Get_Items(), 0, expected));
    EXPECT_EQ(List->Get_HintStr(), expected);
    // The left click has selected the item too, besides setting the hint.
    EXPECT_EQ(List->Get_ItemIndex(), 0);
    // the developer display names the data sets in the items
    EXPECT_NE(Images->Get_ItemName(*List->Get_Items().Get(0).Object), QString());
    List->viewport()->update();
    QCoreApplication::processEvents();
    Screenshot(List.get(), QStringLiteral("prototype_list_dev"));
}
