// The 3D view's window (Xvfb with Mesa): a map result fills the level legend
// and its captions, the window and its legend go into the project stream
// and come back (older blocks too), a right click in the view opens the menu
// of what was hit, and pictures are saved as JPEG, PNG and BMP files that
// read back at the size of the clipboard picture, a failed save saying why,
// as the "Save as Picture" dialog chose them.
#include "KP_DrawGL_Form.h"

#include "DrawGLWidgetTestUtils.h"
#include "DrawTestSystem.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_Filer.h"
#include "KP_SaveAsPicture_Form.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemQuad.h"
#include "ModalWindow.h"
#include "Platform/MsgBox.h"
#include "Screenshot.h"
#include "StreamTestUtils.h"
#include "TempSettingsEnv.h"
#include "WI_CtrlsWidgets.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the real form through its public calls and posted messages, with message boxes and file
// dialogs answered in code. Each test starts from a fresh form that shows one array above one
// floor and has no map result; a test that needs levels and captions calls MapReady first. Inside
// a test the steps build on one another, because captions, stream position and stored settings
// carry over from one step to the next. The message box log and the dialog hooks outlive a single
// test, so they have to be cleared again.
class DrawGLFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run the window tests under xvfb-run";
        F = std::make_unique<TForm_DrawGL>(nullptr, false);
        F->resize(900, 560);
        F->show();
        // The context comes up only while events are processed, so each round of waiting runs the
        // event loop. The scene is set up after that.
        ASSERT_TRUE(WaitUntil([&] { return F->Get_DrawGLControl()->HasContext(); },
                              [] { QApplication::processEvents(); }))
            << "no OpenGL context";
        Array.Set_Cabinets(CatalogueSpeaker("K12"), {0, 2, 4, 6});
        Array.Pos.P = {0, 0, 8};
        Array.Build();
        Floor =
            std::make_unique<TKPVenueItemQuad>(T3VectorVector{{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}},
                                               kpa_NoAudience, 0, QStringLiteral("Floor"), false);
        TList list;
        list.Add(Floor->Get_VenueDrawElement());
        list.Add(Array.Get_DrawElement());
        F->Setup_DrawElements(&list);
        HeadlessMsgBox::Clear();
    }
    void TearDown() override
    {
        // The log is shared by the whole process; a message left here would count in the next test
        // that expects exactly one entry.
        HeadlessMsgBox::Clear();
        // TearDown also runs when SetUp stopped at an assertion, for instance without DISPLAY, and
        // then F is still null.
        if (F) F->Setup_DrawElements(nullptr);
    }

    /// The result of a map from 70 to 106 dB in steps of 6 dB.
    void MapReady()
    {
        TGraphRangeRec re;
        // 70 to 106 dB in steps of 6 dB spans (106 - 70) / 6 = 6 steps.
        Init_ContourRange_SPL(re, TMinMaxRec{70, 106}, cdsss_6);
        TContourLevelsRec levels;
        Setup_ContourLevels(re, levels);
        F->ContourCalc_Ready(re, levels);
        // The levels belong to this function and are released here, after the hand-over; the tests
        // still expect the form's legend to have levels afterwards.
        ClearContourLevels(levels);
        TKPContourParamRec p;
        p.Frequ = 4000;
        p.DirectSoundSPLHeadroom = 6;
        F->ContourCalc_SetLabels(p);
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so Floor and Array go before the form. That is why
    // TearDown takes their draw elements out of the form first; keep that step if the order of
    // these fields changes.
    std::unique_ptr<TForm_DrawGL> F;
    TTestSystem Array;
    std::unique_ptr<TKPVenueItemQuad> Floor;
};

// Counts the rows whose pixel in the middle column is coloured, meaning neither white nor a pure
// grey. A pixel of (200, 200, 200) does not count, one of (255, 0, 0) does. Only that one column
// is sampled, so a colour bar must cross the middle of the image to be seen.
int DrawGLFormColouredRows(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QColor c = img.pixelColor(img.width() / 2, y);
        n += !DrawGLIsWhite(c) && (c.red() != c.green() || c.green() != c.blue());
    }
    return n;
}

TEST_F(DrawGLFormTest, MapResultFillsTheLegendAndItsCaptions)
{
    EXPECT_FALSE(F->Get_LevelLegend().HasLevels());
    MapReady();
    EXPECT_TRUE(F->Get_LevelLegend().HasLevels());
    EXPECT_TRUE(F->Get_ShowSet().Contains(kps_Contours));
    EXPECT_EQ(F->Get_Label_LevelLegend()->text(), QStringLiteral("Direct Sound"));
    EXPECT_TRUE(F->Get_Label_ContourParams()->text().contains(QStringLiteral("\r\nHeadroom = ")));
    F->grab(); // lays the window out and paints it
    Screenshot(F.get(), QStringLiteral("drawgl_form"));

    QImage legend, header, param;
    F->Draw_LegendBitmaps(legend, header, param);
    EXPECT_EQ(legend.size(), F->Get_Panel_LevelLegend()->size());
    EXPECT_GT(DrawGLFormColouredRows(legend), legend.height() / 2) << "the colour bar is painted";
    // in a speaker editor's preview the pictures keep their sizes but stay white
    F->SetupForSpeakerForms();
    // The same three images are passed again, so the count of 0 below also shows that the colours
    // of the first call are gone.
    F->Draw_LegendBitmaps(legend, header, param);
    EXPECT_EQ(DrawGLFormColouredRows(legend), 0);
    EXPECT_EQ(header.size(), F->Get_Label_LevelLegend()->contentsRect().size());

    struct Case
    {
        const char* Name;
        TKPContourAnalysisTypes Type;
        const char* Header;
        const char* Params;
    };
    // The immersive row has to stay last: the header it leaves behind is the one LevelLegend_Clear
    // is expected to empty after the loop.
    const Case cases[] = {
        {"arrival of the main systems", cat_ArrivalTime_Tops, "Time Coherency Main", "1.5kHz"},
        {"arrival of the subs", cat_ArrivalTime_Subs, "Time Coherency Subs to Main", "60-85-120Hz"},
        {"immersive count", cat_Immersive, "Immersive count", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPContourParamRec p;
        p.AnalysisType = c.Type;
        F->ContourCalc_SetLabels(p);
        EXPECT_EQ(F->Get_Label_LevelLegend()->text(), QLatin1String(c.Header));
        EXPECT_EQ(F->Get_Label_ContourParams()->text(), QLatin1String(c.Params));
    }
    // clearing the legend empties the caption only when it reads "Immersive count"
    F->LevelLegend_Clear();
    EXPECT_TRUE(F->Get_Label_LevelLegend()->text().isEmpty());
    // The header is empty at this point, so the "Direct Sound" found after the next clear was put
    // there by this call and survived the clearing.
    F->ContourCalc_SetLabels_Subs(3, false);
    EXPECT_TRUE(F->Get_Label_ContourParams()->text().startsWith(QStringLiteral("Frequ 63")));
    F->LevelLegend_Clear();
    EXPECT_EQ(F->Get_Label_LevelLegend()->text(), QStringLiteral("Direct Sound"));
    F->ContourCalc_SetLabels_Subs(0, true);
    EXPECT_EQ(F->Get_Label_ContourParams()->text(), QStringLiteral("dB LF (flat 32-125Hz)"));
}

TEST_F(DrawGLFormTest, APrintedPictureIsFilledByTheViewInTheFramesShape)
{
    // zoomed into the floor, which covers all the window shows and more
    F->Get_DrawGLControl()->Get_View().Zoom_View(0.25);
    F->grab();
    const auto background = [](const QImage& aImage, bool aColumn, int aAt) {
        // With aColumn set, aAt is an x and the walk goes down the height; otherwise aAt is a y
        // and the walk goes along the width.
        const int n = aColumn ? aImage.height() : aImage.width();
        for (int i = 0; i < n; ++i) {
            const QRgb c = aColumn ? aImage.pixel(aAt, i) : aImage.pixel(i, aAt);
            // One pixel darker than grey 235 is enough to say the line is not background. Strong
            // colours count as dark too: pure yellow has a qGray of 215.
            if (qGray(c) < 235) return false;
        }
        return true;
    };
    struct TCase
    {
        const char* Name;
        QSize Size;
    };
    // The form is 900 x 560, about 1.6 to 1. The frames have ratios of about 0.73, 1.88 and 1, so
    // a picture that kept the window's shape would leave a band in each of them.
    for (const TCase& c : {TCase{"portrait page", {1100, 1500}}, TCase{"landscape page", {1500, 800}},
                           TCase{"square frame", {1500, 1500}}}) {
        SCOPED_TRACE(c.Name);
        QImage picture(c.Size, QImage::Format_RGB32);
        // Whatever DrawToBitmap leaves untouched stays white and is then recognised as background.
        picture.fill(Qt::white);
        ASSERT_TRUE(F->DrawToBitmap(picture));
        EXPECT_EQ(picture.size(), c.Size);
        // no band of background at any side: without a map there is no legend beside the view
        EXPECT_FALSE(background(picture, true, 1)) << "left";
        // The lines probed lie one pixel inside the edge, here column 1098 of 1100, so the
        // outermost row or column of pixels is not judged.
        EXPECT_FALSE(background(picture, true, picture.width() - 2)) << "right";
        EXPECT_FALSE(background(picture, false, 1)) << "top";
        EXPECT_FALSE(background(picture, false, picture.height() - 2)) << "bottom";
    }
    // with a map the legend stands at the right, the view fills the rest
    MapReady();
    F->grab();
    QImage picture(QSize(1100, 1500), QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(F->DrawToBitmap(picture));
    EXPECT_FALSE(background(picture, true, 1));
    // The strip covers columns 900 to 1099, and the count samples its middle, column 1000 of the
    // picture.
    EXPECT_GT(DrawGLFormColouredRows(picture.copy(picture.width() - 200, 0, 200, picture.height())), 50)
        << "the level legend's colours";
}

TEST_F(DrawGLFormTest, StreamRestoresAnglesLegendAndCaptionsAlsoFromOlderBlocks)
{
    MapReady();
    // These angles differ from the view's starting angles of -240, 180 and 65, so a reader that
    // skipped them would be noticed.
    F->Get_View().Get_MouseRot().Set_RotAngles({-200, 170, 30});
    auto S = TWStreamer::Create_Memory();
    F->StreamWriter(*S);
    // an older block without the captions
    S->WriteBegin(2);
    F->Get_View().StreamWriter(*S);
    TContourLevelsRec levels;
    TGraphRangeRec re;
    Init_ContourRange_SPL(re, TMinMaxRec{70, 106}, cdsss_6);
    Setup_ContourLevels(re, levels);
    // The block holds the view, then the levels, then the range, although the levels were computed
    // from the range. The reader depends on this order.
    WriteContourLevelsRec(levels, *S);
    WriteContourRangeRec(re, *S);
    S->WriteEnd();
    ClearContourLevels(levels);

    // Back to the start: the first StreamReader below takes the form's own block, the second one
    // the older block behind it.
    S->Reset();
    TForm_DrawGL back(nullptr, false);
    back.resize(900, 560);
    back.show();
    QApplication::processEvents();
    back.StreamReader(*S);
    back.AfterLoadProject();
    const T3Vector a = back.Get_View().Get_MouseRot().Get_RotAngles();
    EXPECT_EQ(a.x, -200);
    EXPECT_EQ(a.y, 170);
    EXPECT_EQ(a.z, 30);
    EXPECT_EQ(back.Get_Label_LevelLegend()->text(), QStringLiteral("Direct Sound"));
    EXPECT_EQ(back.Get_Label_ContourParams()->text(), F->Get_Label_ContourParams()->text());
    EXPECT_TRUE(back.Get_LevelLegend().HasLevels());

    // A marker text. The older block must leave this header alone, yet it must empty the parameter
    // caption.
    back.Get_Label_LevelLegend()->setText(QStringLiteral("kept"));
    back.StreamReader(*S);
    // The end is reached only if both reads consumed their blocks completely.
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(back.Get_Label_LevelLegend()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(back.Get_Label_ContourParams()->text().isEmpty());
}

TEST_F(DrawGLFormTest, RightClickOpensTheMenuOfWhatWasHit)
{
    QMenu speakers, venue, view;
    speakers.addAction(QStringLiteral("Speaker"));
    venue.addAction(QStringLiteral("Venue"));
    view.addAction(QStringLiteral("View"));
    // no menus set: nothing shows
    DrawGLClick(F->Get_DrawGLControl(), {5, 5}, Qt::RightButton);
    // The click only posts its request to the form; the menu is opened when the posted message is
    // delivered here.
    QApplication::sendPostedEvents(F.get());
    EXPECT_EQ(F->Get_LastPopupMenu(), nullptr);

    F->Set_PopupMenus(&speakers, &venue, &view);
    DrawGLClick(F->Get_DrawGLControl(), {5, 5}, Qt::RightButton);
    QApplication::sendPostedEvents(F.get());
    EXPECT_EQ(F->Get_LastPopupMenu(), &view);
    EXPECT_TRUE(view.isVisible());
    view.hide();
    // a point left of and above the view (the pointer captured) keeps its sign
    const uint32_t packed = uint32_t(uint16_t(int16_t(-20))) | (uint32_t(uint16_t(int16_t(-30))) << 16);
    // The low 16 bits hold x and the high 16 bits y: -20 is 0xFFEC and -30 is 0xFFE2, so packed is
    // 0xFFE2FFEC. Read without the sign, x would be 65516. The last argument, 2, stands for a
    // venue plane and selects the venue menu.
    PostMessage(F.get(), DrawGLMsg_ContextMenu, packed, 2);
    QApplication::sendPostedEvents(F.get());
    EXPECT_EQ(F->Get_LastPopupMenu(), &venue);
    const QPoint expected = F->Get_DrawGLControl()->mapToGlobal(QPoint(-20, -30));
    // the screen may push the menu inside its edges, never to the other side of the view
    EXPECT_LE(venue.pos().x(), F->Get_DrawGLControl()->mapToGlobal(QPoint(0, 0)).x());
    // The horizontal and vertical displacements together may come to 60 pixels.
    EXPECT_LE((venue.pos() - expected).manhattanLength(), 60);
    venue.hide();
}

TEST_F(DrawGLFormTest, PicturesAreSavedAsJpegPngAndBmp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage legend, header, param, expected;
    F->Draw_LegendBitmaps(legend, header, param);
    // The reference is composed at factor 1 from the same legend pictures, which is what the saves
    // with factor 0 must match.
    ASSERT_TRUE(F->Get_DrawGLControl()->DrawForClipboard(1, legend, header, param, expected));

    struct Case
    {
        const char* Name;
        TKPSaveAsPicFormatTypes Format;
        const char* File;
        // The first bytes of the file, so the format is proved by the content and not by the
        // extension.
        QByteArray Magic;
    };
    const Case cases[] = {
        {"JPEG", sapf_JPG, "view.jpg", QByteArray("\xFF\xD8\xFF", 3)},
        {"PNG", sapf_PNG, "view.png", QByteArray("\x89PNG", 4)},
        {"BMP", sapf_BMP, "view.bmp", QByteArray("BM", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QLatin1String(c.File));
        ASSERT_TRUE(F->SaveToFile(path, c.Format, 0)) << "a factor below 1 saves at 1";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(c.Magic));
        QImage back;
        LoadPictureFile(path, back);
        // This must hold before pixels are compared, since the points are taken from the expected
        // picture.
        ASSERT_EQ(back.size(), expected.size());
        // the JPEG at quality 100 keeps the picture closely
        int worst = 0;
        for (QPoint p : {QPoint(5, 5), QPoint(expected.width() / 2, expected.height() / 2),
                         QPoint(expected.width() - 40, 200)}) {
            const QColor a = back.pixelColor(p), b = expected.pixelColor(p);
            // The three channel differences of a point are added and the worst point counts.
            // Differences of 3, 4 and 5 make 12, which passes for JPEG; PNG and BMP must match
            // exactly.
            worst = std::max(worst, std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                        std::abs(a.blue() - b.blue()));
        }
        EXPECT_LE(worst, c.Format == sapf_JPG ? 12 : 0);
    }

    // a folder that does not exist: the reason is shown and nothing is written
    const QString bad = dir.filePath(QStringLiteral("missing/view.png"));
    EXPECT_FALSE(F->SaveToFile(bad, sapf_PNG, 1));
    // Exactly one entry also proves that the three successful saves above showed no message.
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    const QStringList lines = HeadlessMsgBox::Log()[0].Text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3) << "the text, the file, the reason";
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Unable to save file")));
    EXPECT_EQ(lines[1], bad);
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(DrawGLFormTest, SavingAsDisplayedIgnoresTheStoredFactorAndKeepsTheChosenFormat)
{
    // Saving stores the chosen options in the settings, so the temporary settings must be in place
    // before the first SaveToFile.
    TTempSettingsEnv env;
    ASSERT_TRUE(env.IsValid());
    QTemporaryDir dir;
    QImage legend, header, param, one;
    F->Draw_LegendBitmaps(legend, header, param);
    ASSERT_TRUE(F->Get_DrawGLControl()->DrawForClipboard(1, legend, header, param, one));

    // The dialog hook captures this by reference; changing it further down changes the answer of
    // the second run without a new hook.
    TKPSaveAsPicResTypes res = sapr_Screen;
    SetSaveAsPictureDialog([&](TKPSaveAsPicRec& r) {
        r.ResType = res;
        r.FormatType = sapf_JPG;
        r.Factor = 2;
        return true;
    });
    // the file dialog's PNG entry wins over the JPEG chosen before
    SetKPFileDialogHook([&](TKPFileDialogRequest& r) {
        EXPECT_EQ(r.FilterIndex, 1);
        r.FilterIndex = 2;
        // The name has no extension; the file is later found as shot.png, so the ending follows
        // the filter entry.
        r.FileName = dir.filePath(QStringLiteral("shot"));
        return true;
    });
    F->SaveToFile();
    QImage back;
    LoadPictureFile(dir.filePath(QStringLiteral("shot.png")), back);
    EXPECT_EQ(back.size(), one.size());
    QString folder;
    TKPSaveAsPicRec stored;
    ReadSaveAsPicSettings(folder, stored);
    EXPECT_EQ(stored.FormatType, sapf_PNG);

    res = sapr_User;
    F->SaveToFile();
    LoadPictureFile(dir.filePath(QStringLiteral("shot.png")), back);
    // Only the square scene grows with the factor, while the legend strip beside it keeps its
    // width. The height at factor 1 is the side of the square: a side of 600 with a strip of 160
    // gives 2 * 600 + 160 = 1360.
    EXPECT_EQ(back.width(), 2 * one.height() + (one.width() - one.height()));
    // Both hooks are global and refer to locals of this test, so they must be removed before it
    // ends. The next test also needs the real picture dialog.
    SetKPFileDialogHook({});
    SetSaveAsPictureDialog({});
}

TEST_F(DrawGLFormTest, SavingAsksThroughTheSaveAsPictureDialog)
{
    TTempSettingsEnv env;
    ASSERT_TRUE(env.IsValid());
    QTemporaryDir dir;
    QImage legend, header, param, one;
    F->Draw_LegendBitmaps(legend, header, param);
    ASSERT_TRUE(F->Get_DrawGLControl()->DrawForClipboard(1, legend, header, param, one));
    int fileDialogs = 0;
    SetKPFileDialogHook([&](TKPFileDialogRequest& r) {
        ++fileDialogs;
        EXPECT_EQ(r.FilterIndex, 3) << "the file dialog starts at the format chosen";
        r.FileName = dir.filePath(QStringLiteral("hall"));
        return true;
    });

    // Cancel in the dialog: no file dialog, no file, the settings as they were
    WhenModalShows(
        [&](QWidget* w) {
            // The callback answers false until the dialog is the active modal window and visible,
            // and true once it has pressed a button.
            auto* d = dynamic_cast<TForm_SaveAsPicture*>(w);
            if (!d || !d->isVisible()) return false;
            EXPECT_TRUE(d->Radio_SizeScreen->isChecked()) << "the defaults of a new settings file";
            EXPECT_TRUE(d->Radio_Format_JPG->isChecked());
            d->Radio_Format_BMP->click();
            d->DialogButtons->button(QDialogButtonBox::Cancel)->click();
            return true;
        },
        &QApplication::activeModalWidget);
    // The call stays inside the modal dialog until a button is clicked, so the callback has to be
    // registered beforehand.
    F->SaveToFile();
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // as specified at factor 2 in BMP: the file holds the picture twice as large
    WhenModalShows(
        [&](QWidget* w) {
            auto* d = dynamic_cast<TForm_SaveAsPicture*>(w);
            if (!d || !d->isVisible()) return false;
            d->Radio_SizeUser->click();
            d->Radio_Format_BMP->click();
            d->NEd_Factor->setFocus();
            // With the old value selected the typed digit replaces it; otherwise a 1 in the field
            // would become 12 or 21.
            d->NEd_Factor->selectAll();
            // The event carries the text "2" as well as the key code, because an edit field
            // inserts the text of the event.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
            QApplication::sendEvent(d->NEd_Factor, &press);
            d->DialogButtons->button(QDialogButtonBox::Ok)->click();
            return true;
        },
        &QApplication::activeModalWidget);
    F->SaveToFile();
    EXPECT_EQ(fileDialogs, 1);
    const QString path = dir.filePath(QStringLiteral("hall.bmp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(2) == "BM");
    QImage back;
    LoadPictureFile(path, back);
    EXPECT_EQ(back.width(), 2 * one.height() + (one.width() - one.height()));
    QString folder;
    TKPSaveAsPicRec stored;
    ReadSaveAsPicSettings(folder, stored);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(stored, (TKPSaveAsPicRec{sapr_User, sapf_BMP, 2}));
    SetKPFileDialogHook({});
}

} // namespace
