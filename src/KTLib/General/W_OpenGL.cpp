/*
 * Prepares what the 3D drawing needs without calling OpenGL: it shields the floating-point
 * environment, converts text, colours, angles and pictures, and records draw lists. A list grows
 * by Begin, vertices and End, with state entries in between; its commands refer to vertices and
 * texts by index, so the arrays belong together. The guard keeps its depth and saved environment
 * per thread, so a mask needs its restore on the same thread.
 */
#include "W_OpenGL.h"

#include "Platform/SysColors.h"
#include "W_Math2.h"

#include <QImage>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace {

// ---- floating-point guard state (the environment is per thread)
thread_local int MaskDepth = 0;
thread_local fenv_t SavedEnv;

// ---- Windows-1252: the characters of the codes 0x80..0x9F (0: no character)
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

[[noreturn]] void DrawListMisuse(int aLine) { throw EAssertionFailed(QStringLiteral("W_OpenGL"), aLine); }

} // namespace

// ---------------------------------------------------------------- floating-point guard

bool GLCheckResetSSEFlags(int aMask)
{
    const bool clear = std::fetestexcept(aMask & FE_ALL_EXCEPT) == 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    return clear;
}

void GLMaskFPUExceptions()
{
    if (MaskDepth++ == 0)
        std::feholdexcept(&SavedEnv); // saves, clears the flags, masks everything
    else
        std::feclearexcept(FE_ALL_EXCEPT);
}

void GLRestoreFPUExceptions()
{
    // A restore without a mask leaves the depth at 0 and the environment alone. fesetenv also
    // brings back the flags that were raised before the mask, hence the clearing after it.
    if (MaskDepth > 0 && --MaskDepth == 0) std::fesetenv(&SavedEnv);
    std::feclearexcept(FE_ALL_EXCEPT);
}

void GLClearFPUFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

// ---------------------------------------------------------------- text, colours, vectors

char16_t GLAnsiChar(int aCode)
{
    if (aCode < 0x20 || aCode == 0x7F || aCode > 0xFF) return 0;
    if (aCode >= 0x80 && aCode < 0xA0) return Cp1252High[aCode - 0x80];
    return char16_t(aCode);
}

QByteArray GLTextToAnsi(const QString& aText)
{
    QByteArray out;
    // Works on whole code points, so a character stored as a surrogate pair becomes one '?' and
    // not two.
    const QList<uint> codes = aText.toUcs4();
    out.reserve(codes.size());
    for (uint u : codes) {
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char c = '?';
        // U+20AC matches entry 0 and becomes byte 0x80. An entry of 0 lets the control character
        // of the same code through: U+0081 becomes 0x81, while U+0080 becomes '?'.
        for (int i = 0; i < 32; ++i)
            if ((Cp1252High[i] != 0 && Cp1252High[i] == u) || (Cp1252High[i] == 0 && u == uint(0x80 + i))) {
                c = char(0x80 + i);
                break;
            }
        out.append(c);
    }
    return out;
}

T3Vector ColorTo3Vector(uint32_t aColor)
{
    const uint32_t c = ColorToRGB(aColor);
    return RGBTo3Vector(GetRValue(c), GetGValue(c), GetBValue(c));
}

T3Vector RGBTo3Vector(uint8_t r, uint8_t g, uint8_t b) { return {r / 255.0, g / 255.0, b / 255.0}; }

void ScaleColor3Vector(double aFactor, T3Vector& aColor)
{
    for (double& v : aColor.P) v = std::clamp(v * aFactor, 0.0, 1.0);
}

double Vector3HorizDist(const T3Vector& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

double Vector3VertDist(const T3Vector& v) { return std::fabs(v.y); }

// ---------------------------------------------------------------- shapes, matrices, versions, bitmaps

TGLArrowShape GLArrowShapePoints(double s)
{
    // For s = 10 the head is h = 3.82 long and starts at x = 6.18; its half width is c = 0.309 *
    // 3.82 + 0.5 = 1.68.
    const double h = 0.382 * s;
    const double c = 0.309 * h + 0.5;
    return {T2Vector(0, 0), T2Vector(s - h, 0), T2Vector(s - h, c), T2Vector(s - h, -c), T2Vector(s, 0)};
}

TGLMatrixf4 EulerToGLMatrix(const T3Vector& aAngles)
{
    // The nine values are written row by row into memory that OpenGL reads column by column, so it
    // sees the transpose. That reverses the factors and inverts each rotation, which the negated
    // angles cancel; signs, factor order and layout can only be changed together.
    const double a = -aAngles.x * WConst::DegToRad, b = -aAngles.y * WConst::DegToRad,
                 c = -aAngles.z * WConst::DegToRad;
    const T3Matrix m = MulMatrix3Triple(RotMatrixZ(c), RotMatrixY(b), RotMatrixX(a));
    return {float(m.a11), float(m.a12), float(m.a13), 0.0f, float(m.a21), float(m.a22), float(m.a23), 0.0f,
            float(m.a31), float(m.a32), float(m.a33), 0.0f, 0.0f,         0.0f,         0.0f,         1.0f};
}

// For 800 x 601 the result is {0, -99, 800, 800}: half of -199, cut towards zero. The 64-bit
// difference cannot overflow.
TRectRec GLSquareViewport(int32_t w, int32_t h)
{
    // the halves are truncated towards zero
    if (w >= h) return {0, int32_t((int64_t(h) - w) / 2), w, w};
    return {int32_t((int64_t(w) - h) / 2), 0, h, h};
}

void GLSplitVersionString(const QString& aText, int32_t& aMajor, int32_t& aMinor)
{
    aMajor = aMinor = 0;
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const qsizetype dot = aText.indexOf(QLatin1Char('.'));
    if (dot < 1 || dot >= aText.size() - 1) return;
    if (!isDigit(aText[dot - 1]) || !isDigit(aText[dot + 1])) return;
    qsizetype start = dot - 1;
    while (start > 0 && isDigit(aText[start - 1])) --start;
    // A run of digits too long for an int fails here and leaves both results at 0.
    bool ok = false;
    const int major = aText.mid(start, dot - start).toInt(&ok);
    if (!ok) return;
    aMajor = major;
    aMinor = aText[dot + 1].unicode() - '0';
}

QByteArray GLBitmapToRGB(const QImage& aBitmap)
{
    if (aBitmap.isNull()) return {};
    const QImage rgb = aBitmap.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) return {};
    const qsizetype w = rgb.width(), h = rgb.height();
    // A row of 5 pixels has 15 bytes and a stride of (15 + 3) & ~3 = 16.
    const qsizetype stride = (w * 3 + 3) & ~qsizetype(3);
    QByteArray out(stride * h, '\0');
    for (qsizetype y = 0; y < h; ++y)
        std::copy_n(rgb.constScanLine(int(h - 1 - y)), w * 3, out.data() + y * stride);
    return out;
}

// ---------------------------------------------------------------- draw lists

void TGLDrawList::Clear()
{
    FCommands.clear();
    FVertices.clear();
    FTexCoords.clear();
    FTexts.clear();
    FOpen = FOpenTextured = false;
}

void TGLDrawList::Begin(TGLPrimitiveTypes aType)
{
    if (FOpen) DrawListMisuse(__LINE__);
    FOpen = true;
    FOpenTextured = false;
    TGLDrawCmd c;
    c.Kind = gdc_Primitive;
    c.Arg = aType;
    c.First = uint32_t(FVertices.size());
    FCommands.push_back(c);
}

void TGLDrawList::TexVertex(const T3Vector& p, double s, double t)
{
    // The first textured vertex gives the earlier plain ones default coordinates; from then on
    // Vertex adds a pair too, so both arrays keep the same length and share their indices.
    if (FTexCoords.size() < FVertices.size()) FTexCoords.resize(FVertices.size());
    FVertices.push_back(p);
    FTexCoords.emplace_back(s, t);
    FOpenTextured = FOpen;
}

void TGLDrawList::End()
{
    if (!FOpen) DrawListMisuse(__LINE__);
    FOpen = false;
    // The last command is still the open primitive, as State refuses to add one while FOpen is
    // set.
    TGLDrawCmd& c = FCommands.back();
    c.Count = uint32_t(FVertices.size()) - c.First;
    c.Arg2 = FOpenTextured ? 1 : 0;
    if (c.Count == 0) FCommands.pop_back();
}

TGLDrawCmd& TGLDrawList::State(TGLDrawCmdTypes aKind, uint32_t aArg, uint32_t aArg2)
{
    if (FOpen) DrawListMisuse(__LINE__);
    TGLDrawCmd c;
    c.Kind = aKind;
    c.Arg = aArg;
    c.Arg2 = aArg2;
    FCommands.push_back(c);
    // The reference holds only until the next push_back, so callers fill V at once.
    return FCommands.back();
}

void TGLDrawList::Color(const T3Vector& aColor, double aOpacity)
{
    State(gdc_Color).V = {aColor.x, aColor.y, aColor.z, aOpacity};
}

void TGLDrawList::LineWidth(double aWidth) { State(gdc_LineWidth).V[0] = aWidth; }

void TGLDrawList::PointSize(double aSize) { State(gdc_PointSize).V[0] = aSize; }

void TGLDrawList::PolygonMode(TGLFaceTypes aFaces, TGLPolygonModes aMode) { State(gdc_PolygonMode, aFaces, aMode); }

void TGLDrawList::Enable(TGLCapabilities aCap) { State(gdc_Enable, aCap); }

void TGLDrawList::Disable(TGLCapabilities aCap) { State(gdc_Disable, aCap); }

void TGLDrawList::CullFace(TGLFaceTypes aFaces) { State(gdc_CullFace, aFaces); }

void TGLDrawList::BindTexture(int32_t aPoolIndex) { State(gdc_BindTexture, uint32_t(aPoolIndex)); }

void TGLDrawList::LoadName(uint32_t aName) { State(gdc_LoadName, aName); }

void TGLDrawList::DepthMask(bool aWrite) { State(gdc_DepthMask, aWrite ? 1 : 0); }

void TGLDrawList::Text(const T3Vector& p, uint32_t aFontBase, const QString& aText)
{
    // The index is taken before the append, so it names the new text; if State raises, no text is
    // added.
    State(gdc_Text, aFontBase, uint32_t(FTexts.size())).V = {p.x, p.y, p.z, 0};
    FTexts.append(aText);
}

T3VectorVector TGLDrawList::PrimitiveVertices(const TGLDrawCmd& aCmd) const
{
    // A command kept from before a Clear may reach past the present vertices; it gives an empty
    // result, as does an entry that is not a primitive.
    if (aCmd.Kind != gdc_Primitive || size_t(aCmd.First) + aCmd.Count > FVertices.size()) return {};
    const auto first = FVertices.begin() + aCmd.First;
    return T3VectorVector(first, first + aCmd.Count);
}
