/*
 * Checks the file dialogs for opening and saving pictures without showing a window. The fixture
 * installs a hook in place of the real dialog; it records each request and answers with a file
 * name and filter that the test has set beforehand. The tests then look both at what was asked,
 * such as start folder, filter text and filter index, and at what came back. Small pictures are
 * encoded in memory and written to a temporary folder, so loading runs on real JPEG, PNG and BMP
 * data, including truncated data.
 */
#include "KP_Filer.h"

#include "Platform/codecs/BmpImage.h"
#include "Platform/MsgBox.h"
#include "W_Files.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <jpeglib.h>

namespace {

// Red grows from 0 to 255 across and green from top to bottom, while blue stays at 128. Width and
// height must be at least 2, since the scale divides by w - 1 and h - 1. The smooth ramp keeps
// JPEG losses small.
QImage Gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), 128));
    return img;
}

/// A JPEG file written with libjpeg (RGB or grey).
QByteArray EncodeJpeg(const QImage& img, bool gray)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be set before jpeg_create_compress, which may already report through
    // it. The standard one ends the process on a fatal error, so there is no error path to handle
    // below.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // With a null buffer jpeg_mem_dest lets libjpeg allocate and grow the memory itself. The
    // caller then owns it and has to free it.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(img.width());
    c.image_height = static_cast<JDIMENSION>(img.height());
    c.input_components = gray ? 1 : 3;
    c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so it is set before this call. The quality comes
    // after it, because the defaults would overwrite it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    // There is room for three samples per pixel; a grey row uses the first third.
    std::vector<JSAMPLE> row(static_cast<size_t>(img.width() * 3));
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the source
    // row.
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, static_cast<int>(c.next_scanline));
            if (gray) {
                row[static_cast<size_t>(x)] = static_cast<JSAMPLE>(qGray(p));
            } else {
                row[static_cast<size_t>(3 * x)] = static_cast<JSAMPLE>(qRed(p));
                row[static_cast<size_t>(3 * x + 1)] = static_cast<JSAMPLE>(qGreen(p));
                row[static_cast<size_t>(3 * x + 2)] = static_cast<JSAMPLE>(qBlue(p));
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // Pointer and size are final only after jpeg_finish_compress. The bytes are copied here,
    // before the buffer is freed.
    QByteArray out(reinterpret_cast<const char*>(mem), static_cast<qsizetype>(size));
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// Returns the largest difference in a colour channel over the pixels of a. The picture b must be
// at least as large, so the sizes are compared before the call.
int MaxChannelDiff(const QImage& a, const QImage& b)
{
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            d = std::max({d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
        }
    return d;
}

class KP_FilerDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        HeadlessMsgBox::Clear();
        // The hook captures this, so TearDown has to remove it before the fixture is destroyed.
        SetKPFileDialogHook([this](TKPFileDialogRequest& r) {
            // The request is stored before the answer is filled in, so FAsked holds what the
            // dialog was offered and not what was chosen.
            FAsked.push_back(r);
            // An empty answer plays the user who cancels.
            if (FAnswer.isEmpty()) return false;
            r.FileName = FAnswer;
            if (FFilterAnswer > 0) r.FilterIndex = FFilterAnswer;
            return true;
        });
    }
    void TearDown() override
    {
        SetKPFileDialogHook({});
        HeadlessMsgBox::Clear();
    }
    QString Write(const QString& name, const QByteArray& bytes) { return WriteFile(FDir, name, bytes); }

    QTemporaryDir FDir;
    std::vector<TKPFileDialogRequest> FAsked;
    QString FAnswer;
    // Filter entries count from 1, so 0 is free to mean that the offered filter stays.
    int32_t FFilterAnswer = 0;
};

} // namespace

TEST_F(KP_FilerDialogs, OpenVenuePictureLoadsJpegPngAndBitmapFiles)
{
    const QImage src = Gradient(40, 30);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(src.save(&b, "PNG"));
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
        // Largest channel difference allowed. Only the lossy colour JPEG needs some room; 256 is
        // beyond any possible difference and marks the grey case, which has no colours to compare.
        int tolerance;
    } cases[] = {
        {"pic.jpg", EncodeJpeg(src, false), 12},
        {"grey.jpeg", EncodeJpeg(src, true), 256},   // grey: only the size and greyness are checked
        {"pic.png", png, 0},
        {"pic.bmp", SaveBmpImage(src), 0},
        {"bitmap-named.jpg", SaveBmpImage(src), 0},   // the content decides, not the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FAnswer = Write(QString::fromLatin1(c.name), c.bytes);
        QImage pic;
        QString file;
        ASSERT_TRUE(OpenVenuePicture(FDir.path(), pic, file));
        EXPECT_EQ(file, FAnswer);
        // A fatal check, because the pixel comparison below reads both pictures by the same
        // coordinates.
        ASSERT_EQ(pic.size(), src.size());
        if (c.tolerance < 256) EXPECT_LE(MaxChannelDiff(pic, src), c.tolerance);
        else EXPECT_EQ(qRed(pic.pixel(5, 5)), qBlue(pic.pixel(5, 5)));
    }
    ASSERT_FALSE(FAsked.empty());
    EXPECT_EQ(FAsked[0].Kind, kfd_OpenPicture);
    EXPECT_EQ(FAsked[0].InitialDir, FDir.path());
    EXPECT_EQ(FAsked[0].FilterIndex, 1);
    EXPECT_EQ(FAsked[0].Filter,
              QStringLiteral("All bitmaps (*.jpg;*.png;*.bmp)|*.jpg;*.png;*.bmp|JPG bitmap (*.jpg)|*.jpg|PNG bitmap "
                             "(*.png)|*.png|Windows bitmap (*.bmp)|*.bmp"));
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
}

TEST_F(KP_FilerDialogs, OpenVenuePictureThatCannotLoadReportsFailureAndKeepsThePicture)
{
    const QImage old = Gradient(4, 4);
    // Three kinds of damage: no picture at all, a JPEG cut after 200 bytes, and a bitmap whose 70
    // bytes cannot hold 8 x 8 pixels.
    for (const QByteArray& bytes : {QByteArray("plain text, no picture"), EncodeJpeg(Gradient(30, 30), false).left(200),
                                    SaveBmpImage(Gradient(8, 8)).left(70)}) {
        HeadlessMsgBox::Clear();
        FAnswer = Write(QStringLiteral("broken.jpg"), bytes);
        QImage pic = old;
        QString file = QStringLiteral("previous.png");
        QString reason;
        // If no exception comes, reason stays empty and the check of its start fails, so a silent
        // success is noticed too.
        try {
            OpenVenuePicture(QString(), pic, file);
        } catch (const Exception& E) {
            reason = E.Message();
        }
        EXPECT_EQ(pic, old);
        EXPECT_EQ(file, QStringLiteral("previous.png"));
        // The message starts with the file name on a line of its own; what follows depends on the
        // damage and is left open.
        EXPECT_TRUE(reason.startsWith(QStringLiteral("Unable to open file \r\n") + FAnswer + QStringLiteral("\r\n")))
            << reason.toStdString();
        EXPECT_TRUE(HeadlessMsgBox::Log().empty());   // the window shows it
    }
    // a file that is gone by the time it is loaded
    FAnswer = FDir.filePath(QStringLiteral("missing.png"));
    QImage pic = old;
    QString file;
    EXPECT_THROW(OpenVenuePicture(QString(), pic, file), Exception);
    EXPECT_TRUE(file.isEmpty());
    // empty start folder: the documents folder
    EXPECT_EQ(FAsked.back().InitialDir, GetMyDocumentsFolder());
}

TEST_F(KP_FilerDialogs, CancelledDialogsChangeNothing)
{
    // Each variable gets a recognisable value first, so a cancelled dialog that still writes to
    // its arguments shows up.
    FAnswer.clear();
    QImage pic = Gradient(3, 3);
    QString file = QStringLiteral("x");
    EXPECT_FALSE(OpenVenuePicture(QString(), pic, file));
    EXPECT_EQ(file, QStringLiteral("x"));
    QString folder = QStringLiteral("/f/");
    TKPSaveAsPicFormatTypes fmt = sapf_PNG;
    EXPECT_FALSE(ExecuteSavePictureDialog(folder, fmt, file));
    EXPECT_EQ(folder, QStringLiteral("/f/"));
    EXPECT_EQ(fmt, sapf_PNG);
    EXPECT_FALSE(ExecuteOpenAnyFileDialog(file));
    EXPECT_EQ(file, QStringLiteral("x"));
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
    // without a dialog function every dialog counts as cancelled
    SetKPFileDialogHook({});
    EXPECT_FALSE(HasKPFileDialogHook());
    EXPECT_FALSE(ExecuteOpenAnyFileDialog(file));
}

// The chosen filter decides on the format, and the name is made to match it. With filter 2,
// view.jpg becomes view.png; a name without extension gets one, and a.b.bmp loses just its last
// part and becomes a.b.jpg.
TEST_F(KP_FilerDialogs, SavePictureDialogTakesFormatAndFolderFromTheChoice)
{
    struct Case
    {
        TKPSaveAsPicFormatTypes format;
        int32_t chosenFilter;
        const char* typed;
        TKPSaveAsPicFormatTypes expectedFormat;
        const char* expectedName;
    } cases[] = {
        {sapf_JPG, 2, "/tmp/pics/view.jpg", sapf_PNG, "/tmp/pics/view.png"},
        {sapf_PNG, 3, "/tmp/pics/view", sapf_BMP, "/tmp/pics/view.bmp"},
        {sapf_BMP, 1, "/tmp/other/a.b.bmp", sapf_JPG, "/tmp/other/a.b.jpg"},
        {sapf_PNG, 0, "/tmp/pics/kept.png", sapf_PNG, "/tmp/pics/kept.png"},   // filter left as offered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FAnswer = QString::fromLatin1(c.typed);
        FFilterAnswer = c.chosenFilter;
        QString folder = QStringLiteral("/start/");
        TKPSaveAsPicFormatTypes fmt = c.format;
        QString file;
        ASSERT_TRUE(ExecuteSavePictureDialog(folder, fmt, file));
        const TKPFileDialogRequest& asked = FAsked.back();
        EXPECT_EQ(asked.Kind, kfd_SavePicture);
        EXPECT_EQ(asked.InitialDir, QStringLiteral("/start/"));
        // The default extension belongs to the format passed in, not to the one chosen in the
        // dialog.
        EXPECT_EQ(asked.DefaultExt, c.format == sapf_JPG ? QStringLiteral("jpg")
                                    : c.format == sapf_PNG ? QStringLiteral("png")
                                                           : QStringLiteral("bmp"));
        EXPECT_EQ(fmt, c.expectedFormat);
        EXPECT_EQ(file, QString::fromLatin1(c.expectedName));
        // The folder comes back as that of the chosen file with a closing slash, ready for the
        // next call.
        EXPECT_EQ(folder, QFileInfo(file).absolutePath() + QLatin1Char('/'));
    }
    // the filter entry offered first is the one of the format
    FFilterAnswer = 0;
    // The answer of the last case is still set, so these dialogs are confirmed. The offered entry
    // is the enum value plus 1, and an empty start folder becomes the documents folder.
    for (TKPSaveAsPicFormatTypes f : {sapf_JPG, sapf_PNG, sapf_BMP}) {
        QString folder, file;
        TKPSaveAsPicFormatTypes fmt = f;
        ASSERT_TRUE(ExecuteSavePictureDialog(folder, fmt, file));
        EXPECT_EQ(FAsked.back().FilterIndex, static_cast<int32_t>(f) + 1);
        EXPECT_EQ(FAsked.back().InitialDir, GetMyDocumentsFolder());
        EXPECT_EQ(FAsked.back().Filter,
                  QStringLiteral("JPG bitmap (*.jpg)|*.jpg|PNG bitmap (*.png)|*.png|Windows bitmap (*.bmp)|*.bmp"));
    }
}

TEST_F(KP_FilerDialogs, OpenAnyFileDialog)
{
    FAnswer = QStringLiteral("/data/some.file");
    QString file;
    ASSERT_TRUE(ExecuteOpenAnyFileDialog(file));
    EXPECT_EQ(file, FAnswer);
    EXPECT_EQ(FAsked.back().Kind, kfd_OpenAnyFile);
    EXPECT_EQ(FAsked.back().Filter, QStringLiteral("Any files (*.*)|*.*"));
    // No start folder is filled in here, unlike the picture dialogs, which fall back to the
    // documents folder.
    EXPECT_TRUE(FAsked.back().InitialDir.isEmpty());
}
