// The painting of the prototype list's items, headless: backgrounds by
// selection and focus, the series picture or the series name where a series
// begins, the silver line above it, the product picture, disabled text; and
// the developer display's names and hint on the shipped catalogue.

#include "AppTestUtils.h"
#include "TestApp.h"

#include "KP_MainForm_Images.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Items.h"
#include "KP_Utils.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QColor ImagesTestSeriesRed(200, 30, 30);
const QColor ImagesTestProductBlue(30, 60, 200);
const QColor ImagesTestListColor(250, 250, 210);
const QColor ImagesTestSelection(0, 120, 0);

QImage ImagesTestSolid(int w, int h, const QColor& c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

/// Three speakers of one series and one of a series without a picture, with
/// pictures of solid colours.
class KP_MainForm_ImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp();
        Images.Set_IsDev(false);
        Images.ImageList_SpeakerSeries.Add(ImagesTestSolid(130, 40, ImagesTestSeriesRed));
        Images.ImageList_Prototypes.Add(ImagesTestSolid(100, 40, ImagesTestProductBlue));
        WithPicture.FImageListIndex = 0;
        NoPicture.FImageListIndex = -1;
        for (int i = 0; i < 4; ++i) {
            Speakers.push_back(std::make_unique<TKPProtoSpeaker>(kpd_LynArraySpeaker, QStringLiteral("S%1").arg(i),
                                                                 QStringLiteral("Name %1").arg(i),
                                                                 QStringLiteral("N%1").arg(i), slst_Orva1));
        }
        Speakers[0]->FSeries = &WithPicture;
        Speakers[0]->FIsBeginOfSeries = true;
        Speakers[0]->FImageListIndex = 0;
        Speakers[1]->FSeries = &WithPicture;
        Speakers[2]->FSeries = &NoPicture;
        Speakers[2]->FIsBeginOfSeries = true;
        Speakers[3]->FSeries = &WithPicture;
        Speakers[3]->FIsBeginOfSeries = true;
        Lines.AddObject(QStringLiteral("Pictured\tName 0"), Speakers[0].get());
        Lines.AddObject(QStringLiteral("\tName 1"), Speakers[1].get());
        Lines.AddObject(QStringLiteral("Plain\tName 2"), Speakers[2].get());
        Lines.AddObject(QStringLiteral("Pictured\tName 3"), Speakers[3].get());
        State.ListColor = ImagesTestListColor;
        State.SelectionColor = ImagesTestSelection;
    }

    /// Item aIndex painted into a 400 x 42 picture that starts out magenta.
    QImage Paint(int32_t aIndex, const TKPPrototypeItemState& aState, const TKPSpeakerListItems* aLines = nullptr)
    {
        QImage img(400, TDataModule_MainForm_Images::ItemHeight, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        Images.Main_ListBox_Prototypes_DrawItem(aLines != nullptr ? *aLines : Lines, aIndex, p, img.rect(), aState);
        p.end();
        return img;
    }
    /// Whether any pixel of the area differs from the colour (text was drawn there).
    static bool HasInk(const QImage& aImg, const QRect& aArea, const QColor& aBackground)
    {
        for (int y = aArea.top(); y <= aArea.bottom(); ++y)
            for (int x = aArea.left(); x <= aArea.right(); ++x)
                if (aImg.pixelColor(x, y) != aBackground) return true;
        return false;
    }

    TDataModule_MainForm_Images Images;
    TKPSeries WithPicture, NoPicture;
    std::vector<std::unique_ptr<TKPProtoSpeaker>> Speakers;
    TKPSpeakerListItems Lines;
    TKPPrototypeItemState State;
};

} // namespace

TEST_F(KP_MainForm_ImagesTest, BackgroundFollowsSelectionAndFocus)
{
    struct Case
    {
        const char* name;
        bool selected, focused;
        QColor expected;
    };
    const Case cases[] = {
        {"unselected", false, true, ColorToQColor(BackgroundColor())},
        {"selected, list without focus", true, false, QColor(166, 202, 240)},
        {"selected, list focused", true, true, ImagesTestSelection},
    };
    for (const Case& c : cases) {
        TKPPrototypeItemState s = State;
        s.Selected = c.selected;
        s.ListFocused = c.focused;
        const QImage img = Paint(1, s);
        EXPECT_EQ(img.pixelColor(120, 40), c.expected) << c.name;
        EXPECT_EQ(img.pixelColor(399, 0), c.expected) << c.name;
    }
}

TEST_F(KP_MainForm_ImagesTest, ASeriesBeginsWithItsPictureOrItsName)
{
    const QColor bg = ColorToQColor(BackgroundColor());
    const QColor silver(192, 192, 192);
    // the first item: series picture at the inner left edge, centred, on no line
    const QImage first = Paint(0, State);
    EXPECT_EQ(first.pixelColor(1, 1), ImagesTestSeriesRed);
    EXPECT_EQ(first.pixelColor(130, 40), ImagesTestSeriesRed);
    EXPECT_EQ(first.pixelColor(131, 20), bg);
    EXPECT_EQ(first.pixelColor(60, 0), bg) << "no line above the first item";
    // the product picture at 250 from the inner left edge
    EXPECT_EQ(first.pixelColor(251, 1), ImagesTestProductBlue);
    EXPECT_EQ(first.pixelColor(350, 40), ImagesTestProductBlue);
    EXPECT_EQ(first.pixelColor(352, 20), bg);
    // the name right of the series picture's width, at the top
    EXPECT_TRUE(HasInk(first, QRect(136, 1, 110, 20), bg));
    EXPECT_FALSE(HasInk(first, QRect(136, 30, 110, 10), bg)) << "text stands at the top";

    // a later series start: the silver line along the top edge
    const QImage later = Paint(3, State);
    EXPECT_EQ(later.pixelColor(60, 0), silver);
    EXPECT_EQ(later.pixelColor(60, 1), ImagesTestSeriesRed) << "the picture right below it";
    EXPECT_EQ(later.pixelColor(200, 0), silver);
    EXPECT_EQ(later.pixelColor(399, 0), silver);

    // a series without picture: its name at the left, the speaker's in the second column
    const QImage plain = Paint(2, State);
    EXPECT_EQ(plain.pixelColor(200, 0), silver);
    EXPECT_TRUE(HasInk(plain, QRect(3, 2, 40, 18), bg));
    EXPECT_TRUE(HasInk(plain, QRect(136, 2, 60, 18), bg));
    EXPECT_FALSE(HasInk(plain, QRect(60, 2, 70, 38), bg)) << "nothing between the columns";
    EXPECT_FALSE(HasInk(plain, QRect(251, 2, 140, 38), bg)) << "no product picture";

    // within a series: only the name, no line
    const QImage within = Paint(1, State);
    EXPECT_FALSE(HasInk(within, QRect(0, 0, 135, 42), bg));
    EXPECT_TRUE(HasInk(within, QRect(136, 1, 110, 20), bg));
}

TEST_F(KP_MainForm_ImagesTest, ALongNameEndsBeforeTheProductPicture)
{
    const QColor bg = ColorToQColor(BackgroundColor());
    Speakers[1]->Set_NameStr(QString(60, QLatin1Char('W')));
    Speakers[1]->FImageListIndex = 0;
    const QImage img = Paint(1, State);
    EXPECT_TRUE(HasInk(img, QRect(136, 1, 100, 20), bg));
    EXPECT_FALSE(HasInk(img, QRect(247, 1, 4, 40), bg)) << "a gap before the picture";
    EXPECT_EQ(img.pixelColor(251, 10), ImagesTestProductBlue);
    // without a picture the name takes the whole item
    Speakers[1]->FImageListIndex = -1;
    EXPECT_TRUE(HasInk(Paint(1, State), QRect(260, 1, 100, 20), bg));
}

TEST_F(KP_MainForm_ImagesTest, PicturesStandOnTheListsColourAndDisabledTextIsGrey)
{
    // a picture with a transparent part shows the list's colour there
    QImage clear(100, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    Images.ImageList_Prototypes.Add(clear);
    Speakers[1]->FImageListIndex = 1;
    TKPPrototypeItemState selected = State;
    selected.Selected = true;
    selected.ListFocused = true;
    const QImage img = Paint(1, selected);
    EXPECT_EQ(img.pixelColor(300, 20), ImagesTestListColor);
    EXPECT_EQ(img.pixelColor(200, 40), ImagesTestSelection);

    TKPPrototypeItemState disabled = State;
    disabled.ListEnabled = false;
    const QImage enabledImg = Paint(0, State);
    const QImage disabledImg = Paint(0, disabled);
    EXPECT_NE(enabledImg, disabledImg);
    const QColor grey = ColorToQColor(SystemColor(17));
    bool greyInk = false;
    for (int y = 1; y < 20 && !greyInk; ++y)
        for (int x = 136; x < 246 && !greyInk; ++x) greyInk = disabledImg.pixelColor(x, y) == grey;
    EXPECT_TRUE(greyInk);
}

TEST_F(KP_MainForm_ImagesTest, NothingIsPaintedWithoutASpeaker)
{
    TKPSpeakerListItems empty;
    const QImage untouched = ImagesTestSolid(400, 42, Qt::magenta);
    EXPECT_EQ(Paint(0, State, &empty), untouched);
    EXPECT_EQ(Paint(4, State), untouched);
    EXPECT_EQ(Paint(-1, State), untouched);
    TKPSpeakerListItems noObject;
    noObject.AddObject(QStringLiteral("x\ty"), nullptr);
    EXPECT_EQ(Paint(0, State, &noObject), untouched);
}

TEST(KP_MainForm_Images, DeveloperDisplayNamesDataAndGivesTheCabinetHint)
{
    EnsureTestApp();
    auto doc = NewTestDocument();
    TKPSpeakerListItems lines;
    doc->Setup_SpeakerListbox(slst_Orva1, lines);
    ASSERT_GT(lines.Count(), 0);
    // a catalogue speaker with measured balloons and cabinet data
    int32_t index = -1;
    for (int32_t i = 0; i < lines.Count() && index < 0; ++i)
        if (lines.Get(i).Object->Get_NumBallonData() > 0 && lines.Get(i).Object->HasCaseData()) index = i;
    ASSERT_GE(index, 0);
    const TKPProtoSpeaker& sp = *lines.Get(index).Object;

    TDataModule_MainForm_Images images;
    images.Set_IsDev(false);
    EXPECT_EQ(images.Get_ItemName(sp), sp.Get_NameStr());
    QString hint = QStringLiteral("kept");
    EXPECT_FALSE(images.Main_ListBox_Prototypes_GetHint(lines, index, hint));
    EXPECT_EQ(hint, QStringLiteral("kept"));

    images.Set_IsDev(true);
    EXPECT_EQ(images.Get_ItemName(sp),
              sp.Get_NameStr() + QStringLiteral(" (%1) c").arg(sp.Get_NumBallonData()));
    ASSERT_TRUE(images.Main_ListBox_Prototypes_GetHint(lines, index, hint));
    const T3DimRec dim = sp.GetCabinetDim(false);
    const QStringList parts = hint.split(QStringLiteral("\r\n"));
    ASSERT_EQ(parts.size(), 4) << hint.toStdString();
    EXPECT_EQ(parts[0], lines.Get(index).Text);
    EXPECT_EQ(parts[1], QStringLiteral("CabDim  W=%1  H=%2  D=%3")
                            .arg(FloatToStrShort(dim.W), FloatToStrShort(dim.H), FloatToStrShort(dim.D)));
    EXPECT_TRUE(parts[2].startsWith(QStringLiteral("CabOffsetX = ")));
    EXPECT_TRUE(parts[3].startsWith(QStringLiteral("RevMountDistance = ")));
    EXPECT_FALSE(images.Main_ListBox_Prototypes_GetHint(lines, -1, hint));
    EXPECT_FALSE(images.Main_ListBox_Prototypes_GetHint(lines, lines.Count(), hint));
}
