#pragma once
// Control images: what a window or a painted picture looked like when a
// developer last judged it right, kept as tests/data/control/<name>.png.
// CheckControlImage compares a picture with its control image and fails the
// test when more pixels differ than a small budget allows, writing the
// picture and a difference image (the mismatches in red over the faded
// picture) beside each other for looking at them. A picture without a
// control image fails too, naming the command that takes it; a picture
// whose looks depend on the moment (the activation, the focus frame, the
// clock) is taken with ScreenshotOfTheMoment (Screenshot.h), which is never
// compared.
//
// Renewing on purpose: run the tests with SP_RENEW_CONTROL_IMAGES=1; every
// picture the run takes is written as its control image. Look at the new
// images before committing them.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

/// How a picture differs from its control image.
struct TControlImageDiff
{
    bool SameSize = true;
    int64_t Mismatches = 0; ///< pixels differing beyond the colour tolerance
    int64_t Budget = 0;     ///< mismatches allowed
    QImage Difference;      ///< the mismatches in red over the faded picture
    bool Matches() const { return SameSize && Mismatches <= Budget; }
};

/// Compares aImage with aControl. A pixel mismatches when one colour channel
/// (or the opacity) differs by more than aTolerance of 255: antialiased
/// edges and the blending of another driver stay within it. The budget is
/// one pixel in 4000, at least 16: a text cursor caught blinking passes, a
/// legend moved by a few pixels or a lost header line does not.
inline TControlImageDiff CompareControlImage(const QImage& aImage, const QImage& aControl, int aTolerance = 40)
{
    TControlImageDiff d;
    const QImage a = aImage.convertToFormat(QImage::Format_ARGB32);
    const QImage c = aControl.convertToFormat(QImage::Format_ARGB32);
    d.Budget = std::max<int64_t>(16, int64_t(a.width()) * a.height() / 4000);
    if (a.size() != c.size()) {
        d.SameSize = false;
        d.Mismatches = int64_t(std::max(a.width(), c.width())) * std::max(a.height(), c.height());
        d.Difference = a;
        return d;
    }
    d.Difference = QImage(a.size(), QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pc = reinterpret_cast<const QRgb*>(c.constScanLine(y));
        QRgb* pd = reinterpret_cast<QRgb*>(d.Difference.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int diff = std::max({std::abs(qRed(pa[x]) - qRed(pc[x])), std::abs(qGreen(pa[x]) - qGreen(pc[x])),
                                       std::abs(qBlue(pa[x]) - qBlue(pc[x])), std::abs(qAlpha(pa[x]) - qAlpha(pc[x]))});
            if (diff > aTolerance) {
                ++d.Mismatches;
                pd[x] = qRgb(255, 0, 0);
            } else {
                const int g = 160 + qGray(pa[x]) * 95 / 255;
                pd[x] = qRgb(g, g, g);
            }
        }
    }
    return d;
}

inline QString ControlImagePath(const QString& aName)
{
    return QStringLiteral(SP_TEST_DATA_DIR "/control/") + aName + QStringLiteral(".png");
}

inline bool HasControlImage(const QString& aName) { return QFile::exists(ControlImagePath(aName)); }

inline bool RenewingControlImages() { return !qgetenv("SP_RENEW_CONTROL_IMAGES").isEmpty(); }

/// SP_COMPARE_CONTROL_IMAGES=0 takes the pictures without holding them
/// against their images: the sanitizer run, whose slower windows catch the
/// display's pointer and focus at other moments, checks memory, not looks;
/// the normal run holds every picture.
inline bool ComparingControlImages() { return qgetenv("SP_COMPARE_CONTROL_IMAGES") != "0"; }

/// Where a failed comparison leaves its pictures: SP_SCREENSHOT_DIR, else a
/// folder in the temporary folder.
inline QString ControlImageFailureDir()
{
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    return dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/sp_control_images") : QString::fromLocal8Bit(dir);
}

/// The command that (re)takes the control images of the running test: CTest
/// runs it alone with SP_RENEW_CONTROL_IMAGES=1 (the cases of a
/// value-parameterized test all together).
inline std::string RenewControlImagesCommand()
{
    std::string pattern = ".";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        std::string name = info->name();
        const std::string::size_type slash = name.rfind('/');
        pattern = "^" + std::string(info->test_suite_name()) + "\\.";
        pattern += slash == std::string::npos ? name + "$" : name.substr(0, slash + 1);
    }
    return "SP_RENEW_CONTROL_IMAGES=1 xvfb-run -a -s \"-screen 0 1280x1024x24 -noreset\" ctest --test-dir build -R '" +
           pattern + "'";
}

/// Holds aImage against the control image aName (see above).
inline void CheckControlImage(const QImage& aImage, const QString& aName)
{
    if (aImage.isNull()) return;
    const QString path = ControlImagePath(aName);
    if (RenewingControlImages()) {
        QDir().mkpath(QStringLiteral(SP_TEST_DATA_DIR "/control"));
        aImage.save(path);
        return;
    }
    if (!ComparingControlImages()) return;
    if (!QFile::exists(path)) {
        ADD_FAILURE() << "the picture " << aName.toStdString() << " has no control image " << path.toStdString()
                      << "; take it with " << RenewControlImagesCommand()
                      << ", look at it, and commit it (a picture whose looks depend on the moment is taken"
                      << " with ScreenshotOfTheMoment instead)";
        return;
    }
    const TControlImageDiff d = CompareControlImage(aImage, QImage(path));
    if (d.Matches()) return;
    const QString dir = ControlImageFailureDir();
    QDir().mkpath(dir);
    const QString shown = dir + QLatin1Char('/') + aName + QStringLiteral("_actual.png");
    const QString diff = dir + QLatin1Char('/') + aName + QStringLiteral("_diff.png");
    aImage.save(shown);
    d.Difference.save(diff);
    ADD_FAILURE() << "the picture " << aName.toStdString() << " differs from its control image "
                  << path.toStdString() << ": "
                  << (d.SameSize ? std::to_string(d.Mismatches) + " pixels differ, " + std::to_string(d.Budget) + " may"
                                 : std::string("its size differs"))
                  << "; the picture is " << shown.toStdString() << ", the difference " << diff.toStdString()
                  << " (when the change is meant, renew the control image with " << RenewControlImagesCommand()
                  << " and look at it)";
}
