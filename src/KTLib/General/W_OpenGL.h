#pragma once

// What the OpenGL drawing of the 3D views needs that runs without a rendering
// context: the floating-point guard while the driver runs, colours from the
// library's vector records, the arrow shape, the matrix of the orientation
// cross, the square viewport, version texts, text in the code page of the
// font lists, bitmaps as RGB texture rows, and the draw list.
//
// The draw list is how a logic unit says what it draws: it records
// primitives over its own vertices and the state between them, and the GL
// library (W_OpenGLGL, GLDrawList) turns the list into OpenGL calls. Nothing
// here calls OpenGL; the calls themselves are W_OpenGLGL's.

#include "W_Utils.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class QImage;

/// A 4 x 4 matrix of 16 single-precision values in OpenGL's memory order
/// (column by column).
using TGLMatrixf4 = std::array<float, 16>;

/// The five points of an arrow of size s along +x: shaft start (0, 0) and end
/// (s - h, 0), the head's base corners (s - h, c) and (s - h, -c), the tip (s, 0).
using TGLArrowShape = std::array<T2Vector, 5>;

/// The kind of the last key a 3D view handled: none, a pan or zoom of the
/// viewport, a move of the selection or a turn of it.
enum TGLKeyTypes : uint32_t { glk_None, glk_ViewPort, glk_MoveShift, glk_MoveRot };

// ---------------------------------------------------------------- floating-point guard

/// True when none of the floating-point exception flags in aMask (FE_* bits
/// of <cfenv>) is raised; then clears all flags.
bool GLCheckResetSSEFlags(int aMask);
/// Masks all floating-point exceptions and clears the flags while OpenGL
/// runs. Calls nest: only the outermost GLRestoreFPUExceptions restores the
/// environment that the outermost GLMaskFPUExceptions found.
void GLMaskFPUExceptions();
/// Restores the floating-point environment (with all flags cleared).
void GLRestoreFPUExceptions();
/// Clears the floating-point exception flags that a driver call may leave.
void GLClearFPUFlags();

/// Masks exceptions for its lifetime.
class TGLFPUGuard
{
public:
    TGLFPUGuard() { GLMaskFPUExceptions(); }
    ~TGLFPUGuard() { GLRestoreFPUExceptions(); }
    TGLFPUGuard(const TGLFPUGuard&) = delete;
    TGLFPUGuard& operator=(const TGLFPUGuard&) = delete;
};

// ---------------------------------------------------------------- text, colours, vectors

/// The text in the Windows-1252 code page; characters outside it become '?'.
QByteArray GLTextToAnsi(const QString& aText);
/// The character of a code 0..255 of that code page; 0 for control codes and
/// codes without a character.
char16_t GLAnsiChar(int aCode);

/// A Windows-style colour (system colours resolved) as red, green, blue 0..1.
T3Vector ColorTo3Vector(uint32_t aColor);
T3Vector RGBTo3Vector(uint8_t r, uint8_t g, uint8_t b);
/// Each component times the factor, limited to 0..1.
void ScaleColor3Vector(double aFactor, T3Vector& aColor);
/// sqrt(x² + z²): y is the vertical axis of the 3D scene.
double Vector3HorizDist(const T3Vector& v);
double Vector3VertDist(const T3Vector& v);

// ---------------------------------------------------------------- shapes, matrices, versions, bitmaps

TGLArrowShape GLArrowShapePoints(double s);
/// The matrix that OpenGL applies as Rx(a) · Ry(b) · Rz(c) (angles in degrees).
TGLMatrixf4 EulerToGLMatrix(const T3Vector& aAngles);
/// The square of side max(w, h) centred over the client area.
TRectRec GLSquareViewport(int32_t w, int32_t h);
/// "4.6.0 vendor" gives 4, 6; any text without digits around a dot gives 0, 0.
void GLSplitVersionString(const QString& aText, int32_t& aMajor, int32_t& aMinor);
/// The picture as rows of red, green, blue bytes from the bottom row up,
/// each row padded to a multiple of 4 bytes; empty for an empty picture.
QByteArray GLBitmapToRGB(const QImage& aBitmap);

// ---------------------------------------------------------------- draw lists

/// The primitives, in the order of OpenGL's begin modes (GL_POINTS ... GL_POLYGON).
enum TGLPrimitiveTypes : uint32_t {
    glp_Points, glp_Lines, glp_LineLoop, glp_LineStrip, glp_Triangles, glp_TriangleStrip, glp_TriangleFan,
    glp_Quads, glp_QuadStrip, glp_Polygon
};
enum TGLFaceTypes : uint32_t { glf_Front, glf_Back, glf_FrontAndBack };
enum TGLPolygonModes : uint32_t { glm_Point, glm_Line, glm_Fill };
/// The switches a draw list may turn on and off.
enum TGLCapabilities : uint32_t { glc_PolygonOffsetFill, glc_CullFace, glc_Texture2D };

enum TGLDrawCmdTypes : uint32_t {
    gdc_Primitive,   ///< Arg the primitive type, First and Count its vertices, Arg2 1 with texture coordinates
    gdc_Color,       ///< V red, green, blue, opacity
    gdc_LineWidth,   ///< V[0] pixels
    gdc_PointSize,   ///< V[0] pixels
    gdc_PolygonMode, ///< Arg the faces, Arg2 the mode
    gdc_Enable,      ///< Arg the capability
    gdc_Disable,     ///< Arg the capability
    gdc_CullFace,    ///< Arg the faces that are culled
    gdc_BindTexture, ///< Arg the index in the texture pool of W_OpenGLGL
    gdc_LoadName,    ///< Arg the pick name
    gdc_Text,        ///< V[0..2] the raster position, Arg the font lists, Arg2 the index of the text
    gdc_DepthMask    ///< Arg 1 when depth values are written, 0 when the depth buffer is kept
};

/// One entry of a draw list.
struct TGLDrawCmd
{
    TGLDrawCmdTypes Kind = gdc_Primitive;
    uint32_t Arg = 0;
    uint32_t Arg2 = 0;
    uint32_t First = 0;
    uint32_t Count = 0;
    std::array<double, 4> V{};
};

/// What a unit draws, recorded in the order OpenGL is to draw it: primitives
/// over one array of vertices (and, for textured primitives, texture
/// coordinates), and the state set between them, which stays set after the
/// list as it would after the calls. A primitive takes the colour and the
/// other state in force when it is drawn; state is set between primitives,
/// never inside one. Vertices given outside Begin .. End are not drawn; an
/// End without vertices leaves no primitive.
///
/// A list is a plain value: a unit can fill it once and have it drawn as
/// often as it likes; Clear keeps the storage for the next filling.
class TGLDrawList
{
public:
    void Clear();
    bool IsEmpty() const { return FCommands.empty(); }

    /// Starts a primitive; Begin inside a primitive raises EAssertionFailed.
    void Begin(TGLPrimitiveTypes aType);
    void Vertex(const T3Vector& p)
    {
        FVertices.push_back(p);
        if (!FTexCoords.empty()) FTexCoords.emplace_back();
    }
    void Vertex(double x, double y, double z) { Vertex(T3Vector(x, y, z)); }
    /// A vertex with its texture coordinates; a primitive that gives them
    /// gives them for every vertex (others count as (0, 0)).
    void TexVertex(const T3Vector& p, double s, double t);
    /// Ends the primitive; End outside one raises EAssertionFailed.
    void End();

    /// State changes; each raises EAssertionFailed inside a primitive.
    void Color(const T3Vector& aColor, double aOpacity);
    void LineWidth(double aWidth);
    void PointSize(double aSize);
    void PolygonMode(TGLFaceTypes aFaces, TGLPolygonModes aMode);
    void Enable(TGLCapabilities aCap);
    void Disable(TGLCapabilities aCap);
    void CullFace(TGLFaceTypes aFaces);
    void BindTexture(int32_t aPoolIndex);
    void LoadName(uint32_t aName);
    /// Whether what follows writes the depth buffer (it is still tested against it).
    void DepthMask(bool aWrite);
    /// The text at the raster position with the font lists (W_OpenGLGL's
    /// GLCreateFontLists); nothing is drawn for base 0.
    void Text(const T3Vector& p, uint32_t aFontBase, const QString& aText);

    const std::vector<TGLDrawCmd>& Get_Commands() const { return FCommands; }
    const T3VectorVector& Get_Vertices() const { return FVertices; }
    /// Empty while no vertex has texture coordinates, else one per vertex.
    const std::vector<T2Vector>& Get_TexCoords() const { return FTexCoords; }
    const QStringList& Get_Texts() const { return FTexts; }
    /// The vertices of a primitive entry.
    T3VectorVector PrimitiveVertices(const TGLDrawCmd& aCmd) const;

private:
    TGLDrawCmd& State(TGLDrawCmdTypes aKind, uint32_t aArg = 0, uint32_t aArg2 = 0);

    std::vector<TGLDrawCmd> FCommands;
    T3VectorVector FVertices;
    std::vector<T2Vector> FTexCoords;
    QStringList FTexts;
    bool FOpen = false;
    bool FOpenTextured = false;
};
