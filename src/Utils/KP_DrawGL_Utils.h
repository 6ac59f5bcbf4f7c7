#pragma once

// What all drawing of the 3D view shares: the drawing constants, the
// white-on-black colour rule, outline and fill styles, the pick-name counter
// and the search of selection hit records, the eight texture bitmaps, the
// geometry of the 2D overlays of the move views, conversions between pixels
// and venue coordinates, the text lines in the view's corner and the rotation
// cursor. Everything here is computed without OpenGL; the calls that set the
// colours and styles, make and bind the textures and draw the overlays are
// KP_DrawGL_UtilsGL's (library DrawGL). The unit sits in the utilities
// library, below the speaker data, whose case faces take its colour rule.

#include "KP_Utils.h"
#include "W_Utils.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------- drawing constants
// Colours are red, green, blue in 0..1; widths in pixels; lengths in the
// current length unit.

namespace KPGL {
inline constexpr T3Vector BackgroundColor{1, 1, 1};
inline constexpr T3Vector TextColor{0, 0, 0};
inline constexpr T3Vector TopMarkerColor{0, 0, 0};
inline constexpr T3Vector CabinetOutlineColor{0, 0, 0};
/// Never inverted in white-on-black mode.
inline constexpr T3Vector CabinetOutlineColorSel{0.8, 0.1, 0.1};
inline constexpr T3Vector CaseFaceColor{0.75, 0.75, 0.75};
inline constexpr T3Vector CaseFaceColorSel{0.75, 0.1, 0.1};
inline constexpr double CabinetOutlineWidth = 1.0;
inline constexpr double CabinetOutlineWidthSel = 3.0;
inline constexpr double TopMarkerLineWidth = 0.8;
inline constexpr double TopMarkerSize = 0.03;
inline constexpr T3Vector VenueOutlineColor{0.3, 0.3, 0.3};
inline constexpr double VenueOutlineWidth = 1.5;
inline constexpr double VenueOutlineWidthHighlighted = 3.5;
inline constexpr double AudienceFillOpacity = 0.6;
/// Indexed by TKPAudienceTypes.
inline constexpr std::array<T3Vector, 5> AudienceColors = {
    T3Vector{0.55, 0.55, 0.55}, T3Vector{0.95, 0.55, 0.55}, T3Vector{0.55, 0.95, 0.55},
    T3Vector{0.55, 0.55, 0.55}, T3Vector{0.55, 0.55, 0.95}};
inline constexpr int32_t FontHeight = 12;

// further constants of the venue and coverage drawing
inline constexpr T3Vector VenueColorDark{0.2, 0.2, 0.2};
inline constexpr T3Vector VenueColorLight{0.7, 0.7, 0.7};
inline constexpr T3Vector VenueColorMagenta{1, 0, 1};
inline constexpr T3Vector VenueColorRed{1, 0, 0};
inline constexpr T3Vector VenueColorNavy{0, 0, 0.5};
inline constexpr T3Vector VenueColorBlue{0, 0, 0.75};
inline constexpr double VenueValue_0_3 = 0.3;
inline constexpr double VenueValue_0_5 = 0.5;
inline constexpr double VenueValue_1 = 1.0;
inline constexpr double VenueValue_3 = 3.0;
inline constexpr double VenueValue_12 = 12.0;
inline constexpr double VenueValue_17 = 17.0;

/// The screen-cursor number of the rotation cursor, installed by the 3D
/// view's window (InitializeDrawGLCursors).
inline constexpr int crDrawGLRot = 10000;
} // namespace KPGL

// ---------------------------------------------------------------- colours and styles

/// aSrc, or its complement (each component c becomes 1 - c) while the 3D
/// view draws white on black (IsWhiteOnBlackActive, read at every call).
T3Vector GLColorVec(const T3Vector& aSrc);
/// The Windows-style colour resolved to RGB (system colours included); with
/// aDarken each component times 0.7; limited to 0..1.
T3Vector GLTColorVec(bool aDarken, uint32_t aColor);
/// GLColorVec of the grey level.
T3Vector GLGreyVec(double aLevel);

/// A line width with its colour (opacity 1).
struct TKPGLLineStyle
{
    double Width = 1;
    T3Vector Color;
};
/// Selected: width 3 and the selected outline colour, never inverted; else
/// width 1 and black through GLColorVec.
TKPGLLineStyle GLCabinetOutlineStyle(bool aSelected);
/// Width 3.5 when highlighted, else 1.5; the venue outline colour through GLColorVec.
TKPGLLineStyle GLOutlineStyle(bool aHighlighted);

/// A colour with its opacity.
struct TKPGLColorRec
{
    T3Vector Color;
    double Opacity = 1;
};
/// The fill of an audience plane: for clNone or an audience type that takes
/// part in the prediction the complement of the type's colour (times 1.4
/// and limited when highlighted), opacity 0.5 highlighted, else 0.6; for any
/// other plane the given colour (times 1.4 and limited when highlighted)
/// with the given opacity.
TKPGLColorRec GLAudienceFillColor(bool aHighlighted, TKPAudienceTypes aAudienceType, uint32_t aColor,
                                  double aOpacity);

// ---------------------------------------------------------------- pick names
// Systems 10,000,000 + n, venue items 20,000,000 + n, venue vertices
// 30,000,000 + n; n comes from one counter shared by the three ranges.

inline constexpr uint32_t PickNameBase_System = 10000000;
inline constexpr uint32_t PickNameBase_Venue = 20000000;
inline constexpr uint32_t PickNameBase_Vertex = 30000000;

/// Every range holds ten million names: base <= name < base + 10,000,000.
inline constexpr uint32_t PickNameRangeSize = 10000000;
/// The name lies in the range of aBase (false for a base of 0). A range is
/// told by its bounds, never by name div base, which would let the venue
/// base 20,000,000 take the vertex names 30,000,000 + n.
inline bool IsPickNameInRange(uint32_t aName, uint32_t aBase)
{
    return aBase != 0 && aName >= aBase && aName - aBase < PickNameRangeSize;
}

/// Counter := 0 (every new project).
void ResetPickNameCounter();
/// Counter := (counter + 1) mod 1,000,000; result aBase + counter.
uint32_t NextPickName(uint32_t aBase);
/// The nearest hit of a range in an OpenGL selection buffer of aBufferSize
/// words: records of (n, zmin, zmax, n names) walked in order; a record
/// takes part when n > 0 and its first name lies in the range of aBase
/// (IsPickNameInRange); the smallest
/// mean depth wins, the earliest on equal depth; aName := its first name.
/// False without such a record, for a negative hit count (a selection
/// buffer that overflowed) and for a base of 0. A record that would reach
/// beyond the buffer ends the walk.
bool GLPickHitName(int32_t aHitCount, const uint32_t* aBuffer, int32_t aBufferSize, uint32_t aBase,
                   uint32_t& aName);

// ---------------------------------------------------------------- textures

/// The texture indexes.
enum TKPGLTextureTypes : uint32_t {
    kgt_VenuePlane, kgt_ArrayFront, kgt_ArraySides, kgt_BumperTop, kgt_BumperSides, kgt_ArrayFrontSel,
    kgt_ArraySidesSel, kgt_VenuePlaneSel
};
inline constexpr int32_t KPGLTextureCount = 8;

/// The bitmap resource of that name (compared without regard to case):
/// 24 bits per pixel. Raises EResNotFound for a name the program does not carry.
QImage LoadGLTextureResource(const QString& aName);
/// The resource name of texture i (0..7).
QString GLTextureResourceName(int32_t aIndex);
/// The eight bitmaps, loaded on first use in index order; they live to the
/// end of the program.
const std::array<QImage, KPGLTextureCount>& GLTextureBitmaps();
/// The texture of the array front (5 when selected, else 1) and of its
/// sides (6, else 2); the index is also the texture's place in the pool.
TKPGLTextureTypes ArrayFrontTexture(bool aSelected);
TKPGLTextureTypes ArraySidesTexture(bool aSelected);

/// The resource the program has no bitmap for.
class EResNotFound : public Exception
{
public:
    explicit EResNotFound(const QString& aName);
};

// ---------------------------------------------------------------- 2D overlays and conversions

/// The rubber band in overlay coordinates as Left, Top, Right, Bottom: the
/// rectangle with y negated, ordered so that Left <= Right and Top >= Bottom.
T4Vector FocusRectCorners(const TIntRect& aRect);

/// The 36 points at k * 10 degrees on the circle (for aRadiusFactor 1) or on
/// the circle of aRadiusFactor times the radius.
std::array<T2Vector, 36> RotationCirclePoints(double aRadius, const T2Vector& aCentre, double aRadiusFactor);
/// (C.x + (a - S.x) * N.x, C.y - (b - S.y) * N.y).
T2Vector RealPosToPixel(double a, double b, QPoint C, const T2Vector& S, const T2Vector& N);
/// ((p.x - C.x) / N.x + S.x, (C.y - p.y) / N.y + S.y).
T2Vector PixelToRealPos(const T2Vector& p, QPoint C, const T2Vector& S, const T2Vector& N);
TKPVenueViewTypes SketchPlaneToViewType(TKPSketchPlaneTypes aPlane);

/// One text line of the view's corner at (x, y) of the overlay.
struct TKPInfoTextLine
{
    double x = 0, y = 0;
    QString Text;
};
/// The lines of the view's corner: the label at y = -16, the position at
/// -36, then the laser-point text (only with kps_LaserBeams and not empty)
/// and the SPL pick text (when not empty), each 20 pixels below the last.
std::vector<TKPInfoTextLine> InfoTextLines(TKPShowSet aShowSet, const QString& aLabelStr, const QString& aPosStr,
                                           const QString& aLaserPointStr, const QString& aSPLPickStr);
