/*
 * Computes colours, line styles, pick names, texture images and overlay geometry for the 3D view,
 * leaving the OpenGL calls to others. Colour functions consult the white-on-black switch at each
 * call, so results follow a change of mode at once. Pick names are handed out from one counter
 * plus a range base, and the hit search later uses the same base to find the nearest object of
 * that kind. Textures are painted from a small table rather than loaded from files, and the
 * finished set is kept for the life of the program.
 */
#include "KP_DrawGL_Utils.h"

#include "W_Math2.h"
#include "W_OpenGL.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Shared by the pick-name ranges, and raised before use, so the first name after a reset is base +
// 1.
uint32_t PickNameCounter = 0;

T3Vector Complement(const T3Vector& c) { return {1 - c.x, 1 - c.y, 1 - c.z}; }

T3Vector Limited(const T3Vector& c)
{
    return {std::clamp(c.x, 0.0, 1.0), std::clamp(c.y, 0.0, 1.0), std::clamp(c.z, 0.0, 1.0)};
}

// The limit matters for factors above 1: 0.95 * 1.4 = 1.33 is cut to 1.
T3Vector Scaled(const T3Vector& c, double f) { return Limited(Scale3Vector(c, f)); }

// ---- the texture bitmaps of the program

enum TTextureLook { tl_Frame, tl_Details, tl_Stripes };

struct TTextureResource
{
    const char* Name;
    int W, H;
    QRgb Main;
    QRgb Dark;
    TTextureLook Look;
};

// The position in this table is the texture index, so the order must match TKPGLTextureTypes; a
// row moved here alone would put the wrong picture on a surface.
constexpr std::array<TTextureResource, KPGLTextureCount> TextureResources = {{
    {"GLTextureVenuePlane", 128, 128, 0xC3C4C6, 0x5A5B5E, tl_Frame},
    {"GLTextureArrayFront", 128, 64, 0xF1C000, 0x8A8C90, tl_Frame},
    {"GLTextureArraySides", 128, 64, 0x95979B, 0x55575B, tl_Frame},
    {"GLTextureBumperTop", 128, 128, 0xAAABAE, 0x3C3D40, tl_Details},
    {"GLTextureBumperSides", 128, 32, 0xC0C1C4, 0x404145, tl_Stripes},
    {"GLTextureArrayFrontSel", 128, 64, 0xD6312C, 0x8A8C90, tl_Frame},
    {"GLTextureArraySidesSel", 128, 64, 0xD6312C, 0x8A8C90, tl_Frame},
    {"GLTextureVenuePlaneSel", 128, 128, 0x819874, 0x3E4A37, tl_Frame},
}};

QImage PaintTexture(const TTextureResource& r)
{
    QImage img(r.W, r.H, QImage::Format_RGB888);
    img.fill(QColor::fromRgb(r.Main));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(r.Dark));
    const int f = 3; // frame width in pixels
    p.drawRect(0, 0, r.W, f);
    p.drawRect(0, r.H - f, r.W, f);
    p.drawRect(0, 0, f, r.H);
    p.drawRect(r.W - f, 0, f, r.H);
    switch (r.Look) {
    case tl_Frame: break;
    case tl_Details: // rigging holes along two edges and a centre plate
        for (int i = 0; i < 4; ++i) {
            // The centres lie at x = 16, 48, 80 and 112, which spreads four holes evenly over a
            // width of 128.
            p.drawEllipse(QPoint(16 + i * 32, 14), 5, 5);
            p.drawEllipse(QPoint(16 + i * 32, r.H - 14), 5, 5);
        }
        p.drawRect(r.W / 2 - 20, r.H / 2 - 10, 40, 20);
        break;
    case tl_Stripes:
        // Bands two pixels high every eight pixels, kept inside the frame: for a height of 32 they
        // start at y = 8, 16 and 24.
        for (int y = 8; y < r.H - f; y += 8) p.drawRect(f, y, r.W - 2 * f, 2);
        break;
    }
    // The painter must let go of the image before it is returned.
    p.end();
    return img;
}

} // namespace

// ---------------------------------------------------------------- colours and styles

T3Vector GLColorVec(const T3Vector& aSrc)
{
    return IsWhiteOnBlackActive ? Complement(aSrc) : aSrc;
}

T3Vector GLTColorVec(bool aDarken, uint32_t aColor)
{
    return Scaled(ColorTo3Vector(aColor), aDarken ? 0.7 : 1.0);
}

T3Vector GLGreyVec(double aLevel) { return GLColorVec({aLevel, aLevel, aLevel}); }

TKPGLLineStyle GLCabinetOutlineStyle(bool aSelected)
{
    if (aSelected) return {KPGL::CabinetOutlineWidthSel, KPGL::CabinetOutlineColorSel};
    return {KPGL::CabinetOutlineWidth, GLColorVec(KPGL::CabinetOutlineColor)};
}

TKPGLLineStyle GLOutlineStyle(bool aHighlighted)
{
    return {aHighlighted ? KPGL::VenueOutlineWidthHighlighted : KPGL::VenueOutlineWidth,
            GLColorVec(KPGL::VenueOutlineColor)};
}

TKPGLColorRec GLAudienceFillColor(bool aHighlighted, TKPAudienceTypes aAudienceType, uint32_t aColor,
                                  double aOpacity)
{
    TKPGLColorRec r;
    if (aColor == clNone || IsAudienceTypeActive(aAudienceType, false)) {
        // An audience type beyond the colour table takes the last entry instead of reading past
        // the end.
        const size_t i = std::min<size_t>(aAudienceType, KPGL::AudienceColors.size() - 1);
        T3Vector c = KPGL::AudienceColors[i];
        if (aHighlighted) c = Scaled(c, 1.4);
        // The complement is taken after brightening and regardless of white-on-black mode. A
        // highlighted (0.95, 0.55, 0.55) is first scaled to (1, 0.77, 0.77) and ends as (0, 0.23,
        // 0.23).
        r.Color = Complement(c);
        r.Opacity = aHighlighted ? 0.5 : KPGL::AudienceFillOpacity;
    } else {
        T3Vector c = ColorTo3Vector(aColor);
        if (aHighlighted) c = Scaled(c, 1.4);
        r.Color = c;
        r.Opacity = aOpacity;
    }
    return r;
}

// ---------------------------------------------------------------- pick names

void ResetPickNameCounter() { PickNameCounter = 0; }

uint32_t NextPickName(uint32_t aBase)
{
    // The modulus keeps the sum well inside the ten million names of a range. After 999,999 the
    // counter returns to 0, so names repeat from there on unless it is reset earlier.
    PickNameCounter = (PickNameCounter + 1) % 1000000u;
    return aBase + PickNameCounter;
}

bool GLPickHitName(int32_t aHitCount, const uint32_t* aBuffer, int32_t aBufferSize, uint32_t aBase,
                   uint32_t& aName)
{
    if (aHitCount <= 0 || aBuffer == nullptr || aBufferSize <= 0 || aBase == 0) return false;
    // Positions are 64-bit because a name count read from the buffer can be as large as 2^32 - 1;
    // the bounds checks below then cannot overflow.
    const int64_t size = aBufferSize;
    int64_t pos = 0;
    bool found = false;
    double best = 0;
    uint32_t name = 0;
    for (int32_t h = 0; h < aHitCount; ++h) {
        if (pos + 3 > size) break;
        const uint32_t n = aBuffer[pos];
        // The whole record must fit before its names are looked at; the walk stops here because
        // the start of the next record would be unknown.
        if (pos + 3 + int64_t(n) > size) break;
        if (n > 0 && IsPickNameInRange(aBuffer[pos + 3], aBase)) {
            // Halving in floating point before adding avoids the wrap that two large 32-bit depths
            // would cause.
            const double depth = aBuffer[pos + 1] / 2.0 + aBuffer[pos + 2] / 2.0;
            if (!found || depth < best) {
                found = true;
                best = depth;
                name = aBuffer[pos + 3];
            }
        }
        pos += 3 + int64_t(n);
    }
    // The caller's aName is left as it was when nothing matches.
    if (found) aName = name;
    return found;
}

// ---------------------------------------------------------------- textures

EResNotFound::EResNotFound(const QString& aName)
    : Exception(QStringLiteral("Resource %1 not found").arg(aName))
{
}

// Paints a fresh image at each call; GLTextureBitmaps is the way to get the kept ones.
QImage LoadGLTextureResource(const QString& aName)
{
    for (const TTextureResource& r : TextureResources)
        if (aName.compare(QLatin1String(r.Name), Qt::CaseInsensitive) == 0) return PaintTexture(r);
    throw EResNotFound(aName);
}

QString GLTextureResourceName(int32_t aIndex)
{
    if (aIndex < 0 || aIndex >= KPGLTextureCount) throw EAssertionFailed(QStringLiteral("KP_DrawGL_Utils"), __LINE__);
    return QLatin1String(TextureResources[size_t(aIndex)].Name);
}

const std::array<QImage, KPGLTextureCount>& GLTextureBitmaps()
{
    // Initialised once, on the first call. If painting throws, the static stays uninitialised and
    // the next call tries again.
    static const std::array<QImage, KPGLTextureCount> bitmaps = [] {
        std::array<QImage, KPGLTextureCount> b;
        for (int32_t i = 0; i < KPGLTextureCount; ++i) b[size_t(i)] = LoadGLTextureResource(GLTextureResourceName(i));
        return b;
    }();
    return bitmaps;
}

TKPGLTextureTypes ArrayFrontTexture(bool aSelected) { return aSelected ? kgt_ArrayFrontSel : kgt_ArrayFront; }

TKPGLTextureTypes ArraySidesTexture(bool aSelected) { return aSelected ? kgt_ArraySidesSel : kgt_ArraySides; }

// ---------------------------------------------------------------- 2D overlays and conversions

T4Vector FocusRectCorners(const TIntRect& aRect)
{
    double x1 = aRect.Left, x2 = aRect.Right;
    // Screen y grows downwards and overlay y upwards, hence the sign. Top 50 and Bottom 10, from a
    // drag upwards, give -50 and -10, which the swap turns into -10 and -50.
    double y1 = -double(aRect.Top), y2 = -double(aRect.Bottom);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 < y2) std::swap(y1, y2); // upper corner first
    return {x1, y1, x2, y2};
}

std::array<T2Vector, 36> RotationCirclePoints(double aRadius, const T2Vector& aCentre, double aRadiusFactor)
{
    std::array<T2Vector, 36> pts;
    const double r = aRadius * aRadiusFactor;
    // The last point is at 350 degrees; the first is not repeated, so a caller drawing the outline
    // has to close it.
    for (int k = 0; k < 36; ++k) {
        const double a = k * 10.0 * WConst::Pi / 180.0;
        pts[size_t(k)] = {aCentre.x + r * std::cos(a), aCentre.y + r * std::sin(a)};
    }
    return pts;
}

T2Vector RealPosToPixel(double a, double b, QPoint C, const T2Vector& S, const T2Vector& N)
{
    // With C = (100, 100), S = (0, 0) and N = 10 on both axes, the position (2, 3) lands on pixel
    // (120, 70).
    return {C.x() + (a - S.x) * N.x, C.y() - (b - S.y) * N.y};
}

T2Vector PixelToRealPos(const T2Vector& p, QPoint C, const T2Vector& S, const T2Vector& N)
{
    // Inverse of RealPosToPixel for the same C, S and N; both components of N must be nonzero.
    return {(p.x - C.x()) / N.x + S.x, (C.y() - p.y) / N.y + S.y};
}

TKPVenueViewTypes SketchPlaneToViewType(TKPSketchPlaneTypes aPlane)
{
    switch (aPlane) {
    case kpk_xy: return vvt_Top;
    case kpk_xz: return vvt_Front;
    case kpk_yz: return vvt_Right;
    }
    return vvt_Top;
}

std::vector<TKPInfoTextLine> InfoTextLines(TKPShowSet aShowSet, const QString& aLabelStr, const QString& aPosStr,
                                           const QString& aLaserPointStr, const QString& aSPLPickStr)
{
    constexpr double x = 20;
    constexpr double lineHeight = KPGL::FontHeight + 4; // 16
    constexpr double gap = 4;
    std::vector<TKPInfoTextLine> lines;
    double y = -lineHeight;
    lines.push_back({x, y, aLabelStr});
    y -= lineHeight + gap;
    lines.push_back({x, y, aPosStr});
    // A line left out takes no space: without the laser text the SPL text moves up to y = -56.
    if (aShowSet.Contains(kps_LaserBeams) && !aLaserPointStr.isEmpty()) {
        y -= lineHeight + gap;
        lines.push_back({x, y, aLaserPointStr});
    }
    if (!aSPLPickStr.isEmpty()) {
        y -= lineHeight + gap;
        lines.push_back({x, y, aSPLPickStr});
    }
    return lines;
}
