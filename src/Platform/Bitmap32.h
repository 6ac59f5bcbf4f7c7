#pragma once

// An off-screen 32-bit bitmap with the blended, anti-aliased and stippled
// lines that graph grids, frames and contour outlines are drawn with.

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

/// A 32-bit colour 0xAARRGGBB (the layout of QRgb).
using TColor32 = QRgb;

/// The 32-bit form of a Windows-style colour value (0x00BBGGRR, system colours
/// resolved), opaque.
TColor32 Color32(uint32_t color);

/// Pixels are ARGB, not premultiplied (QImage::Format_ARGB32), so a pixel
/// reads as a TColor32. Lines blend their colour over what is there, with the
/// colour's alpha times the pixel's coverage. Pixel (x, y) is hit exactly by
/// the integer point (x, y).
class TBitmap32
{
public:
    TBitmap32() = default;
    TBitmap32(int aWidth, int aHeight);
    explicit TBitmap32(const QImage& aImage);
    virtual ~TBitmap32() = default;

    /// New size; all pixels become transparent black. Negative sizes count as 0.
    void SetSize(int aWidth, int aHeight);
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    bool Empty() const { return FImage.isNull(); }
    void Clear(TColor32 aColor);

    /// Copies a picture of any format (converted to 32 bits).
    void Assign(const QImage& aImage);
    /// The pixels, also to paint on with a QPainter.
    QImage& Image() { return FImage; }
    const QImage& Image() const { return FImage; }

    /// 0 outside the bitmap.
    TColor32 Get_Pixel(int x, int y) const;
    /// Ignored outside the bitmap.
    void Set_Pixel(int x, int y, TColor32 aColor);

    /// Mirrors left and right.
    void FlipHorz();
    /// Mirrors top and bottom.
    void FlipVert();
    /// Quarter turns clockwise on the screen (width and height exchanged).
    void Rotate90();
    void Rotate180();
    void Rotate270();

    TColor32 Get_PenColor() const { return FPenColor; }
    void Set_PenColor(TColor32 c) { FPenColor = c; }

    /// Colours that stippled lines step through; an empty pattern draws in
    /// the pen colour.
    void SetStipple(const std::vector<TColor32>& aPattern);
    const std::vector<TColor32>& Get_Stipple() const { return FStipple; }
    /// How far the pattern advances per pixel (entries of the pattern; between
    /// two entries the colour is interpolated).
    double Get_StippleStep() const { return FStippleStep; }
    void Set_StippleStep(double s) { FStippleStep = s; }
    /// The position in the pattern; lines drawn one after the other continue it.
    double Get_StippleCounter() const { return FStippleCounter; }
    void Set_StippleCounter(double c) { FStippleCounter = c; }
    void ResetStippleCounter() { FStippleCounter = 0; }

    /// Anti-aliased line between integer points in aColor; the end pixel is
    /// drawn only when aLastPixel is set.
    void LineAS(int x1, int y1, int x2, int y2, TColor32 aColor, bool aLastPixel = false);
    /// The same between points in floating-point pixel coordinates.
    void LineFS(double x1, double y1, double x2, double y2, TColor32 aColor, bool aLastPixel = false);
    /// Anti-aliased line in the stipple pattern.
    void LineFSP(double x1, double y1, double x2, double y2, bool aLastPixel = false);

    /// Blends aColor into one pixel with a coverage of 0..1 (ignored outside).
    void BlendPixel(int x, int y, TColor32 aColor, double aCoverage);

private:
    void DrawLine(double x1, double y1, double x2, double y2, bool aLastPixel, const TColor32* aSolid);
    TColor32 StippleColorAt(double aCounter) const;

    QImage FImage;
    TColor32 FPenColor = 0xFFFFFFFFu;
    std::vector<TColor32> FStipple;
    double FStippleStep = 1.0;
    double FStippleCounter = 0.0;
};
