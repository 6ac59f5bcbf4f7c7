// "Assigning Picture" driven as a user drives it: the settings read and
// written, a picture opened and drawn into its texture, the flips and the
// grey, and a plane's picture unchanged by opening and applying.
#include "KP_Filer.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemWall.h"
#include "KP_VenuePic_Form.h"

#include "Platform/MsgBox.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

/// A picture that shows every turn and flip: red top left, blue bottom right.
QImage Marked(int aW, int aH)
{
    QImage img(aW, aH, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Integer division sets the patches: at 1000 x 600 the red one is 333 x 150 from the corner
    // and the blue one 200 x 200 starting at (800, 400). Their different shapes and places make a
    // turned or mirrored picture differ from the upright one.
    p.fillRect(0, 0, aW / 3, aH / 4, Qt::red);
    p.fillRect(aW - aW / 5, aH - aH / 3, aW / 5, aH / 3, Qt::blue);
    return img;
}

// Starts from the defaults and overrides only size and opacity. The initialisation has to come
// first, or it would overwrite the two values.
TKPVenuePicCtrlRec Ctrl(int32_t aSize, double aAlpha)
{
    TKPVenuePicCtrlRec r;
    InitVenuePicCtrlRec(r);
    r.PicSize = aSize;
    r.Alpha = aAlpha;
    return r;
}

} // namespace

TEST(VenuePicForm, SizesAndOpacityAsTheyAreTyped)
{
    struct SizeCase { int32_t stored; const char* shown; };
    // A stored 0 means no size was chosen and selects the largest. A size between two entries
    // shows the lower one here (300 gives 256, 700 gives 512), and 4096 is held at the top entry.
    for (const SizeCase& c : {SizeCase{0, "2048"}, SizeCase{300, "256"}, SizeCase{700, "512"},
                              SizeCase{1024, "1024"}, SizeCase{4096, "2048"}}) {
        // Must stay in the order of the form's combo box, because VenuePicSizeIndex returns a
        // position and not a size.
        const char* sizes[] = {"256", "512", "1024", "2048"};
        EXPECT_STREQ(sizes[VenuePicSizeIndex(c.stored)], c.shown) << c.stored;
    }
    struct AlphaCase { const char* text; double alpha; };
    // The text is a percentage: 25 becomes 0.25. Results are held between 0 and 1, so 150 gives 1
    // and -5 gives 0, while text that is no number counts as fully opaque.
    for (const AlphaCase& c : {AlphaCase{"150", 1.0}, AlphaCase{"25", 0.25}, AlphaCase{"abc", 1.0},
                               AlphaCase{"-5", 0.0}, AlphaCase{"12.5", 0.125}})
        EXPECT_DOUBLE_EQ(VenuePicAlphaOfText(QString::fromLatin1(c.text)), c.alpha) << c.text;
}

TEST(VenuePicForm, APlanesPictureIsTheSameAfterOpeningAndApplying)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    const QImage original = Marked(64, 64);
    TKPVenueItemWall wall({0, 0, 0}, kpa_Seated, 0, QStringLiteral("Back wall"));
    TKPVenueItemQuad quad(T3Vector{0, 0, 0}, kpa_Seated, 0, QStringLiteral("Floor"));
    // The list type is spelled out because the two addresses have different pointer types and
    // could not be deduced to one.
    for (TKPVenueItemBase* item : std::initializer_list<TKPVenueItemBase*>{&wall, &quad}) {
        SCOPED_TRACE(item->Get_NameStr().toStdString());
        item->Picture_SetParam_Form(&original, Ctrl(512, 0.5), QStringLiteral("stage.png"));
        // The reference is what the plane holds after taking the picture, not the original, so a
        // conversion on the way in does not count as a difference.
        const QImage stored = *item->Get_Bitmap();
        // A second round with a new form would show a loss that builds up each time the picture is
        // opened and applied.
        for (int round = 0; round < 2; ++round) {
            TForm_Venue_Pic form(nullptr);
            form.Set_Param(*item);
            EXPECT_EQ(form.Combo_PicSize()->currentText(), "512");
            EXPECT_EQ(form.Edit_Alpha()->text(), "50");
            EXPECT_EQ(form.Panel_PicName()->text(), "stage.png");
            form.Button_Apply()->click();
            EXPECT_EQ(form.Button_Cancel()->text(), "Close");
        }
        ASSERT_NE(item->Get_Bitmap(), nullptr);
        EXPECT_EQ(*item->Get_Bitmap(), stored) << "pixel for pixel";
        // Both planes were built as kpa_Seated, so applying a picture is what turns them into
        // planes without audience.
        EXPECT_EQ(item->Get_AudienceType(), kpa_NoAudience);
        EXPECT_DOUBLE_EQ(item->Get_VenuePicCtrl().Alpha, 0.5);
    }
}

TEST(VenuePicForm, OpenedPastedFlippedAndGreyed)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    HeadlessMsgBox::Clear();
    QTemporaryDir dir;
    // Neither square nor of a texture size, so opening it has to scale width and height by
    // different factors.
    const QString file = dir.filePath(QStringLiteral("balcony.png"));
    ASSERT_TRUE(Marked(1000, 600).save(file));
    TKPVenueItemQuad quad(T3Vector{0, 0, 0}, kpa_Seated, 0, QStringLiteral("Floor"));
    TForm_Venue_Pic form(nullptr);
    form.Set_Param(quad);
    EXPECT_EQ(form.Combo_PicSize()->currentText(), "2048") << "no size given";
    // Index 1 is 512. It is chosen before the file is opened, which is why the picture comes out
    // as 512 x 512.
    form.Combo_PicSize()->setCurrentIndex(1);
    ASSERT_TRUE(form.Open_File(file));
    EXPECT_EQ(form.Label_OrgPicSize()->text(), "Org pic size = 1000 x 600");
    EXPECT_EQ(form.Panel_PicName()->text(), "balcony.png");
    EXPECT_EQ(form.Picture().size(), QSize(512, 512));
    // After scaling, the red patch covers about 170 x 128 pixels from the top left, so (10, 10)
    // lies well inside it.
    EXPECT_EQ(QColor(form.Picture().pixel(10, 10)), QColor(Qt::red));
    form.show();
    QApplication::processEvents();
    Screenshot(&form, QStringLiteral("venue_picture"));

    form.Transform(1);   // flip vertical: red now bottom left
    EXPECT_EQ(QColor(form.Picture().pixel(10, 500)), QColor(Qt::red));
    form.Transform(2);   // and horizontal: bottom right
    EXPECT_EQ(QColor(form.Picture().pixel(500, 500)), QColor(Qt::red));

    // Queued beforehand, because Convert_Grey asks for confirmation and the answer must be waiting
    // when it does.
    HeadlessMsgBox::QueueAnswer(mrOk);
    form.Convert_Grey();
    const QRgb grey = form.Picture().pixel(500, 500);
    EXPECT_EQ(qRed(grey), 76) << "0.299 x 255";
    EXPECT_EQ(qGreen(grey), 76);
    EXPECT_EQ(qBlue(grey), 76);

    // nothing on the clipboard changes nothing
    QApplication::clipboard()->clear();
    // Taken after the grey conversion, so the comparison covers the edited picture and not just
    // the file.
    const QImage before = form.Picture();
    EXPECT_FALSE(form.Paste());
    EXPECT_EQ(form.Picture(), before);
    QApplication::clipboard()->setImage(Marked(200, 100));
    ASSERT_TRUE(form.Paste());
    EXPECT_TRUE(form.Panel_PicName()->text().isEmpty()) << "a pasted picture has no file name";
    EXPECT_EQ(form.Label_OrgPicSize()->text(), "Org pic size = 200 x 100");

    form.Apply();
    ASSERT_TRUE(quad.Has_Picture());
    EXPECT_EQ(quad.Get_VenuePicCtrl().PicSize, 512);
    EXPECT_EQ(quad.Get_AudienceType(), kpa_NoAudience);
    // Clearing asks as well. The plane is checked after Apply, the step that carries the form's
    // state over to it.
    HeadlessMsgBox::QueueAnswer(mrOk);
    form.Clear_Picture();
    form.Apply();
    EXPECT_FALSE(quad.Has_Picture()) << "the solid colour only";
    HeadlessMsgBox::Clear();
}

TEST(VenuePicForm, AFileThatIsNoPictureIsToldAndKeepsThePicture)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("balcony.png"));
    ASSERT_TRUE(Marked(300, 200).save(good));
    // The name ends in .png but the content is text, so the failure has to come from reading the
    // content.
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    {
        // The inner block closes the file, which flushes the text to disk before the form tries to
        // read it.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text, no picture");
    }
    TKPVenueItemQuad quad(T3Vector{0, 0, 0}, kpa_Seated, 0, QStringLiteral("Floor"));
    TForm_Venue_Pic form(nullptr);
    form.Set_Param(quad);
    ASSERT_TRUE(form.Open_File(good));
    const QImage before = form.Picture();
    // Stands in for the file dialog: it fills in the chosen name and returns true as if the user
    // had accepted. It captures a local by reference, so it is taken out again right after the
    // click.
    SetKPFileDialogHook([&](TKPFileDialogRequest& aRequest) {
        aRequest.FileName = broken;
        return true;
    });
    HeadlessMsgBox::Clear();
    QPushButton* open = nullptr;
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Open file...")) open = b;
    ASSERT_NE(open, nullptr);
    // Goes through the button and not Open_File, so that the dialog and the error message are part
    // of the run.
    open->click();
    SetKPFileDialogHook(nullptr);
    const auto log = HeadlessMsgBox::Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Type, mtError);
    EXPECT_TRUE(log[0].Text.startsWith(QStringLiteral("Unable to open file \r\n") + broken + QStringLiteral("\r\n")))
        << log[0].Text.toStdString();
    EXPECT_EQ(form.Picture(), before);
    EXPECT_EQ(form.Panel_PicName()->text(), "balcony.png");
    HeadlessMsgBox::Clear();
}
