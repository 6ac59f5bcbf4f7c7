/*
 * Keeps a 32-bit ARGB raster in a QImage and draws smoothed lines into it, in a solid colour or a
 * repeating stipple. Images taken in are converted to Format_ARGB32, which lets the pixel code
 * treat a scan line as an array of TColor32. The line calls share DrawLine, which finds a colour
 * for each step and passes it to BlendPixel with a coverage. Set a pattern with SetStipple before
 * LineFSP; its counter runs on from line to line, so a dashed path continues round corners.
 */
#include "Platform/Bitmap32.h"

#include "Platform/SysColors.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

TColor32 Color32(uint32_t color)
{
    const uint32_t rgb = ColorToRGB(color);
    // qRgb sets alpha to 255, so the result is opaque.
    return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TBitmap32::TBitmap32(int aWidth, int aHeight) { SetSize(aWidth, aHeight); }

TBitmap32::TBitmap32(const QImage& aImage) { Assign(aImage); }

void TBitmap32::SetSize(int aWidth, int aHeight)
{
    aWidth = std::max(aWidth, 0);
    aHeight = std::max(aHeight, 0);
    if (aWidth == 0 || aHeight == 0) {
        FImage = QImage();
        return;
    }
    FImage = QImage(aWidth, aHeight, QImage::Format_ARGB32);
    // A new QImage has undefined contents, and it is null if the allocation failed. Zero makes the
    // pixels fully transparent.
    if (!FImage.isNull()) FImage.fill(0u);
}

void TBitmap32::Clear(TColor32 aColor)
{
    if (!FImage.isNull()) FImage.fill(aColor);
}

void TBitmap32::Assign(const QImage& aImage)
{
    FImage = aImage.isNull() ? QImage() : aImage.convertToFormat(QImage::Format_ARGB32);
}

TColor32 TBitmap32::Get_Pixel(int x, int y) const
{
    // A null image has width and height 0, so this test also covers the empty bitmap.
    if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height()) return 0;
    return reinterpret_cast<const TColor32*>(FImage.constScanLine(y))[x];
}

void TBitmap32::Set_Pixel(int x, int y, TColor32 aColor)
{
    if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height()) return;
    reinterpret_cast<TColor32*>(FImage.scanLine(y))[x] = aColor;
}

void TBitmap32::FlipHorz()
{
    if (!FImage.isNull()) FImage = FImage.mirrored(true, false);
}

void TBitmap32::FlipVert()
{
    if (!FImage.isNull()) FImage = FImage.mirrored(false, true);
}

void TBitmap32::Rotate90()
{
    if (!FImage.isNull()) FImage = FImage.transformed(QTransform().rotate(90));
}

void TBitmap32::Rotate180()
{
    if (!FImage.isNull()) FImage = FImage.transformed(QTransform().rotate(180));
}

void TBitmap32::Rotate270()
{
    if (!FImage.isNull()) FImage = FImage.transformed(QTransform().rotate(270));
}

void TBitmap32::SetStipple(const std::vector<TColor32>& aPattern)
{
    FStipple = aPattern;
    FStippleCounter = 0;
}

void TBitmap32::BlendPixel(int x, int y, TColor32 aColor, double aCoverage)
{
    if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height()) return;
    // Written as a negated test so that a NaN coverage is rejected too.
    if (!(aCoverage > 0)) return;
    // Coverage and the colour's alpha multiply into one weight. Opaque white at coverage 0.25 over
    // opaque black gives 64 per channel.
    const double w = std::min(aCoverage, 1.0) * qAlpha(aColor) / 255.0;
    if (w <= 0) return;
    TColor32& d = reinterpret_cast<TColor32*>(FImage.scanLine(y))[x];
    auto mix = [w](int s, int t) { return int(std::lround(s * w + t * (1.0 - w))); };
    const int a = int(std::lround(255.0 * w + qAlpha(d) * (1.0 - w)));
    d = qRgba(mix(qRed(aColor), qRed(d)), mix(qGreen(aColor), qGreen(d)), mix(qBlue(aColor), qBlue(d)), a);
}

TColor32 TBitmap32::StippleColorAt(double aCounter) const
{
    const size_t n = FStipple.size();
    if (n == 0) return FPenColor;
    if (n == 1) return FStipple[0];
    double c = std::fmod(aCounter, double(n));
    // fmod keeps the sign of the counter. With four colours, -0.5 becomes 3.5, an even mix of the
    // last and the first colour.
    if (c < 0) c += double(n);
    size_t i = std::min(size_t(c), n - 1);
    const double f = c - double(i);
    const TColor32 a = FStipple[i], b = FStipple[(i + 1) % n];
    auto lerp = [f](int p, int q) { return int(std::lround(p + (q - p) * f)); };
    return qRgba(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)),
                 lerp(qAlpha(a), qAlpha(b)));
}

void TBitmap32::LineAS(int x1, int y1, int x2, int y2, TColor32 aColor, bool aLastPixel)
{
    DrawLine(x1, y1, x2, y2, aLastPixel, &aColor);
}

void TBitmap32::LineFS(double x1, double y1, double x2, double y2, TColor32 aColor, bool aLastPixel)
{
    DrawLine(x1, y1, x2, y2, aLastPixel, &aColor);
}

void TBitmap32::LineFSP(double x1, double y1, double x2, double y2, bool aLastPixel)
{
    DrawLine(x1, y1, x2, y2, aLastPixel, nullptr);
}

// One pixel per step along the longer axis; across it the coverage is split
// between the two pixels the line passes between. Only the steps that can
// touch the bitmap are visited, so far-off coordinates cost nothing.
void TBitmap32::DrawLine(double x1, double y1, double x2, double y2, bool aLastPixel, const TColor32* aSolid)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    const double dx = x2 - x1, dy = y2 - y1;
    const double len = std::max(std::fabs(dx), std::fabs(dy));
    const double n = std::nearbyint(len); // number of steps
    const double last = aLastPixel ? n : n - 1;
    const double counter0 = FStippleCounter;
    // Advanced before the early exits and clipping, so a line outside the bitmap still moves the
    // pattern on.
    FStippleCounter = counter0 + (last + 1) * FStippleStep;
    if (last < 0 || FImage.isNull()) return;

    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const double sx = n > 0 ? dx / n : 0, sy = n > 0 ? dy / n : 0;
    double lo = 0, hi = last;
    // Narrows lo and hi to the steps within the bounds. From x = -100 with step 1 and width 50,
    // steps 99 to 150 remain.
    auto clip = [&lo, &hi](double p, double s, double lower, double upper) {
        if (s == 0) {
            if (p < lower || p > upper) hi = -1;
            return;
        }
        double t0 = (lower - p) / s, t1 = (upper - p) / s;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, std::ceil(t0));
        hi = std::min(hi, std::floor(t1));
    };
    // The bounds reach one pixel past each edge, because a line at -0.5 still gives half its
    // coverage to pixel 0.
    clip(x1, sx, -1.0, double(FImage.width()));
    clip(y1, sy, -1.0, double(FImage.height()));
    if (hi < lo) return;

    const int64_t count = int64_t(hi - lo) + 1;
    for (int64_t k = 0; k < count; ++k) {
        // Counting from the unclipped start keeps position and stipple phase unchanged by
        // clipping.
        const double i = lo + double(k);
        const double x = x1 + i * sx, y = y1 + i * sy;
        const TColor32 c = aSolid ? *aSolid : StippleColorAt(counter0 + i * FStippleStep);
        if (xMajor) {
            const int px = int(std::floor(x + 0.5));
            // At y = 2.25, row 2 gets 0.75 of the coverage and row 3 gets 0.25.
            const double fy = std::floor(y), f = y - fy;
            BlendPixel(px, int(fy), c, 1.0 - f);
            BlendPixel(px, int(fy) + 1, c, f);
        } else {
            const int py = int(std::floor(y + 0.5));
            const double fx = std::floor(x), f = x - fx;
            BlendPixel(int(fx), py, c, 1.0 - f);
            BlendPixel(int(fx) + 1, py, c, f);
        }
    }
}
