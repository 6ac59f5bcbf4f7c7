/*
 * Shared helpers for charts: they preset and copy the records that describe curves, axes and
 * contour maps, draw symbols, frames and legend samples through a QPainter or a bitmap, map values
 * to pixels and back, and sort curve points. The axis helpers read the axis kind from the range
 * record and pick the matching step field or mapping from it. Scaling records carry flags such as
 * HasScale that are derived from the numbers, so the update functions have to run after a change
 * and before the text functions read them. The line, path and polygon primitives rest on LineTo,
 * which leaves out the end pixel, and the shape code adds one to its end points for that reason.
 * Shared state is small: the curve defaults, two clipboard format numbers and the flag that the
 * cursors are loaded.
 */
#include "XG_Utils.h"

#include "Platform/Application.h"
#include "Platform/Clipboard.h"
#include "Platform/CursorTable.h"
#include "Platform/Stream.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "Platform/TextAlign.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"
#include "XG_ResStr.h"

#include <QBuffer>
#include <QCursor>
#include <QDateTime>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

// ---------------------------------------------------------------- constants and variables

const std::array<QString, CurveParamTypeCount> CurveParamTypeNames = {
    QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3"),
    QStringLiteral("Drv"), QStringLiteral("Param"), QStringLiteral("Date")};

// The texts are fetched through ResStr while the program loads and are kept as copies, so a later
// change of the resource texts does not reach these tables. The first entry is empty on purpose
// and keeps the other entries at their index.
const std::array<QString, CurveSourceTypeCount> CurveSourceTypeNames = {
    QString(), ResStr(XGStr::SCurveSourceSystem), ResStr(XGStr::SCurveSourceImported),
    ResStr(XGStr::SCurveSourceCreated), ResStr(XGStr::SCurveSourceInterfaced)};

const std::array<QString, GraphStepLogTypeCount> StepLogTypeNames = {
    QString(),
    ResStr(XGStr::SStepLogDec01),
    ResStr(XGStr::SStepLogDec0125),
    ResStr(XGStr::SStepLogDec10),
    ResStr(XGStr::SStepLogOct1),
    ResStr(XGStr::SStepLogOct3),
    ResStr(XGStr::SStepLogOct6),
    ResStr(XGStr::SStepLogOct12),
    ResStr(XGStr::SStepLogOct24)};

TCurveDefaultsRec DefaultCurveDefaults()
{
    TCurveDefaultsRec r;
    r.CurveNameStub = QStringLiteral("G");
    r.CurveSelDrawType = csd_Bold;
    r.CurveSelDrawLimit = 0;
    r.LegendsDrawLimit = 32;
    return r;
}

// Built by a function call when the program loads. The variable can be changed at run time, and
// DefaultCurveDefaults() still gives the original values to go back to.
TCurveDefaultsRec GraphCurveDefaults = DefaultCurveDefaults();
// registered when the program is loaded, before anything can use them
uint32_t ClipFormatCurves = RegisterClipboardFormat(QStringLiteral("KTLib Curves"));
uint32_t ClipFormatGraphItems = RegisterClipboardFormat(QStringLiteral("KTLib Graph Items"));

// ---------------------------------------------------------------- start-up

// The resource file of the cursors lives in this static library: its
// registration has to be asked for by name (outside any namespace).
static void InitGraphCursorResources()
{
    Q_INIT_RESOURCE(XG_Cursors);
}

namespace {

// One row per cursor: the slot it is registered under, the name that is appended to the resource
// path, and the pixel inside the picture that counts as the mouse position.
struct TGraphCursorRes
{
    int Slot;
    const char* Resource;
    int HotX, HotY;
};

// A new cursor needs a row here and a picture of the same name under :/cursors/. Qt resource names
// are case-sensitive, so the capitals of the last entry matter. The hot spot 15, 15 is near the
// middle of the picture, while the drag cursor points with its upper left corner.
constexpr TGraphCursorRes GraphCursorRes[] = {
    {crGraphMove, "Graph_Move_Cur", 15, 15},
    {crGraphMoveLR, "Graph_MoveLR_Cur", 15, 15},
    {crGraphMoveUD, "Graph_MoveUD_Cur", 15, 15},
    {crGraphMoveProcWin1, "Graph_MoveProcWin1_Cur", 15, 15},
    {crGraphMoveProcWin2, "Graph_MoveProcWin2_Cur", 15, 15},
    {crGraphDragCurves, "Graph_DragCurves_Cur", 1, 2},
    {crGraphCreateMarker, "GRAPH_CREATEMARKER_CUR", 15, 15},
};

// Set after the first pass with a GUI application, so that repeated calls of InitializeGraphUtils
// do not build the pictures again.
bool GraphCursorsLoaded = false;

} // namespace

// May be called more than once. The clipboard formats are registered on each call, the cursors
// just once. Without a GUI application the function leaves before the flag is set, so a later
// call, made when the application exists, still loads the cursors.
void InitializeGraphUtils()
{
    ClipFormatCurves = RegisterClipboardFormat(QStringLiteral("KTLib Curves"));
    ClipFormatGraphItems = RegisterClipboardFormat(QStringLiteral("KTLib Graph Items"));

    // cursor pictures need the GUI application
    if (GraphCursorsLoaded || !HasGuiApplication()) return;
    // Has to come before the first QPixmap below: until the resource is registered, the :/cursors/
    // paths are not found and the pictures would be null.
    InitGraphCursorResources();
    for (const TGraphCursorRes& c : GraphCursorRes) {
        const QPixmap pm(QStringLiteral(":/cursors/") + QLatin1String(c.Resource));
        // A picture that cannot be loaded leaves its slot as it was. The flag is set all the same,
        // so the load is not tried again.
        if (!pm.isNull()) SetScreenCursor(c.Slot, QCursor(pm, c.HotX, c.HotY));
    }
    GraphCursorsLoaded = true;
}

// ---------------------------------------------------------------- record defaults

void InitGraphStepRec(TGraphStepRec& R)
{
    R = TGraphStepRec{};
}

void InitIsoGridRec(TIsoGridRec& R)
{
    R = TIsoGridRec{};
}

void InitGraphRangeRec(TGraphRangeRec& R)
{
    R = TGraphRangeRec{};
    InitGraphStepRec(R.Step);
    InitIsoGridRec(R.IsoGrid);
}

// The unit comes from the caller; the 3 in D and the empty legend string are the starting values.
TGraphLegendFormatRec InitLegendFormat(TUnitTypes aUnit)
{
    TGraphLegendFormatRec r;
    r.DeciUnits.D = 3;
    r.DeciUnits.U = aUnit;
    r.LegendStr.clear();
    r.DefRangeActive = false;
    return r;
}

// The neutral axis scaling: stretch 1 and shift 0 leave an abscissa unchanged.
// UpdateCurveScaleAxis derives HasScale = false from the same numbers, so flag and values agree
// from the start.
void InitCurveScaleAxis(TCurveScaleAxisRec& R)
{
    R = TCurveScaleAxisRec{};
    R.HasScale = false;
    R.Stretch = 1.0;
    R.Shift = 0;
}

// The neutral value scaling: factor 1, level 0 dB and offset 0. These are the exact numbers
// UpdateCurveScaleValue compares with, so the three defaults and that test have to be changed
// together.
void InitCurveScaleValue(TCurveScaleValueRec& R)
{
    R = TCurveScaleValueRec{};
    R.HasScale = false;
    R.Ampl = 1.0;
    R.dBLevel = 0;
    R.DCOffset = 0;
}

// Puts the scaling back to neutral but leaves Props alone, which makes it usable on a curve whose
// data properties must survive. InitCurveScaleRec clears those as well and then calls this
// function.
void ResetCurveScaling(TCurveScaleRec& R)
{
    R.Amplification = 1.0;
    R.Phase = TCurveScalePhaseRec{};
    InitCurveScaleValue(R.ScaleValue);
    InitCurveScaleAxis(R.ScaleXAxis);
}

void InitCurveScaleRec(TCurveScaleRec& R)
{
    R = TCurveScaleRec{};
    R.Props = ResetDataProp();
    ResetCurveScaling(R);
}

// Shortcut for callers that know just the domain and the level type: the other data properties
// come from ResetDataProp, and the full version below does the rest.
TCreateSharedCurveRec MakeCreateSharedCurveRecDomain(int32_t aNumPoints, int32_t aNumCurves, TDomainTypes aDomain,
                                                     TdBLevelTypes aLevelType, bool aIsVector,
                                                     TUnitTypes aAbscUnits, TUnitTypes aValUnits)
{
    TDataPropRec props = ResetDataProp();
    props.Domain = aDomain;
    props.LevelType = aLevelType;
    return MakeCreateSharedCurveRec(aNumPoints, aNumCurves, props, aIsVector, aAbscUnits, aValUnits);
}

TCreateSharedCurveRec MakeCreateSharedCurveRec(int32_t aNumPoints, int32_t aNumCurves, const TDataPropRec& aDataProps,
                                               bool aIsVector, TUnitTypes aAbscUnits, TUnitTypes aValUnits)
{
    TCreateSharedCurveRec r;
    r.NumAbscPoints = aNumPoints;
    r.NumCurves = aNumCurves;
    r.DataProps = aDataProps;
    r.IsVector = aIsVector;
    r.AbscUnits = aAbscUnits;
    r.ValUnits = aValUnits;
    return r;
}

// Starts with spherical coordinates, where the three numbers are distance, polar angle and axial
// angle: distance 1 at 90 and 0 degrees. The date is the moment of the call, so two records
// initialised one after the other need not compare equal.
void InitCurveExtParam(TCurveExtParamRec& R)
{
    R = TCurveExtParamRec{};
    R.CoordType = gcs_Spherical;
    R.CoordFront = T3Vector(1, 90, 0);
    R.CoordTop = T3Vector(1, 0, 0);
    R.Set_Coord(T3Vector(1, 90, 0));
    R.AsYAxis = cpy_x3;
    R.Date() = NowDateTime();
}

void InitCopyPicRec(TGraphCopyPicRec& R)
{
    R = TGraphCopyPicRec{};
    // The unit has to be set before the two sizes, because they are converted into R.Units. The
    // default picture is 100 mm by 100 mm, whatever unit the record then shows.
    R.Units = GlobalMarginUnit;
    R.GraphWidth = ConvertMarginUnits(mu_Millimeter, R.Units, 100);
    R.GraphHeight = ConvertMarginUnits(mu_Millimeter, R.Units, 100);
    R.SizingMode = gsm_GraphArea;
    R.DoItems = TGraphDoExtPaintSet{dxp_ShowHeader};
    R.Bmp_PixelFormat = bpf_Device;
    R.CopyFormat = cpf_JPG;
}

void InitGridLineColor(TGridLineColorRec& R)
{
    R = TGridLineColorRec{};
    R.Style = gps_Solid;
    R.Penwidth = 1;
    R.PaintType = gp_Opaque;
    R.C = 0;
}

void InitContourLevels(TContourLevelsRec& R)
{
    R.N = 0;
    R.BkColor = 0;
    R.Ls.clear();
    R.Cs.clear();
}

// Gives the seven rectangles the same start value, so a layout can shrink them one after the other
// from the full area.
TGraphRectRec InitGraphRectRec(const TIntRect& aRect)
{
    TGraphRectRec r;
    r.Graph = r.NumLeg = r.AxisLeg = r.ExLeg = r.AnnotLeg = r.Env = r.LevelLeg = aRect;
    return r;
}

void ClearContourMapRec(TContourMapRec& R)
{
    R = TContourMapRec{};
}

// ---------------------------------------------------------------- memory operations

void ClearContourLevels(TContourLevelsRec& R)
{
    // Empties just the two arrays; N and BkColor keep their values. Use InitContourLevels when the
    // count has to be zero as well.
    R.Ls.clear();
    R.Cs.clear();
}

void CopyContourLevels(const TContourLevelsRec& aSource, TContourLevelsRec& aTarget)
{
    // Without this test a copy onto itself would overwrite its levels and colours with zeros in
    // assign() before they are read.
    if (&aSource == &aTarget) return;
    aTarget.BkColor = aSource.BkColor;
    aTarget.N = aSource.N;
    if (aSource.N > 0) {
        const size_t n = static_cast<size_t>(aSource.N);
        // The target arrays get exactly N entries even if the source arrays are shorter. With N =
        // 5 and three stored levels, three are copied and the last two stay 0. Longer source
        // arrays are cut at N.
        aTarget.Ls.assign(n, 0.0);
        aTarget.Cs.assign(n, 0u);
        std::copy_n(aSource.Ls.begin(), std::min(n, aSource.Ls.size()), aTarget.Ls.begin());
        std::copy_n(aSource.Cs.begin(), std::min(n, aSource.Cs.size()), aTarget.Cs.begin());
    } else {
        aTarget.Ls.clear();
        aTarget.Cs.clear();
    }
}

// Replaces the data of R by aSize zero bytes and returns a pointer to them for the caller to fill.
// R keeps ownership, so the pointer is valid until R.Data is resized, replaced or destroyed. A
// size of zero or less returns nullptr, but the name is stored and the old data is released in
// that case too.
uint8_t* AllocCurveUserParam(const QString& aIDStr, int32_t aSize, TCurveUserParamRec& R)
{
    // Swapping with an empty vector gives the memory back at once; clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(R.Data);
    R.IDStr = aIDStr;
    if (aSize <= 0) return nullptr;
    R.Data.assign(static_cast<size_t>(aSize), 0);
    return R.Data.data();
}

// A shared record copies just the pointer, so the copy looks at the same numbers as the original.
// An unshared one gets its own array, and later changes to the copy do not reach the source. The
// complex values are held directly and are therefore duplicated in both cases.
TCurvePointsRec::TCurvePointsRec(const TCurvePointsRec& o)
    : N(o.N), IsShared(o.IsShared), IsContPhase(o.IsContPhase), IsVector(o.IsVector),
      FReal(o.IsShared || !o.FReal ? o.FReal : std::make_shared<std::vector<double>>(*o.FReal)),
      FComplex(o.FComplex)
{
}

TCurvePointsRec& TCurvePointsRec::operator=(const TCurvePointsRec& o)
{
    // The copy is built first and then moved in, so a failed allocation leaves the target as it
    // was. The statement relies on the move assignment: a temporary has to select that one and not
    // this operator again.
    if (this != &o) *this = TCurvePointsRec(o);
    return *this;
}

// Zeroes the first N points and keeps the arrays. Real values are written through the shared
// pointer, so clearing a shared record clears the numbers for its other holders too. The min()
// calls keep the fill inside an array that is shorter than N.
void ClearCurvePoints(TCurvePointsRec& P)
{
    if (P.N <= 0) return;
    const size_t n = static_cast<size_t>(P.N);
    if (P.FReal) std::fill_n(P.FReal->begin(), std::min(n, P.FReal->size()), 0.0);
    std::fill_n(P.FComplex.begin(), std::min(n, P.FComplex.size()), TCurveComplex{});
}

// Makes the storage fit N and IsVector, which the caller sets beforehand. Points that still fit
// keep their values, new ones are zero, and the array of the other kind is released. Pointers
// taken from the record earlier may be invalid afterwards.
void ReallocCurvePoints(TCurvePointsRec& P)
{
    if (P.N <= 0) {
        P.FReal.reset(); // a shared array is only let go
        std::vector<TCurveComplex>().swap(P.FComplex);
        return;
    }
    const size_t n = static_cast<size_t>(P.N);
    if (P.IsVector) {
        P.FReal.reset();
        P.FComplex.resize(n);
        if (P.FComplex.capacity() > n) P.FComplex.shrink_to_fit();
    } else {
        std::vector<TCurveComplex>().swap(P.FComplex);
        // A new array is made just when there is none. An existing one is resized in place, so the
        // other holders of a shared array see the new length as well, while their own N stays as
        // it was.
        if (!P.FReal) P.FReal = std::make_shared<std::vector<double>>();
        P.FReal->resize(n);
        // Shrinking returns memory after a large curve was cut down; the standard treats it as a
        // request, so the capacity may stay larger.
        if (P.FReal->capacity() > n) P.FReal->shrink_to_fit();
    }
}

// Lets P use the owner's real array without a copy. The array is reference counted, so it stays
// alive while P holds it, even if the owner is destroyed. P becomes a real, shared record: its own
// complex values are dropped, and copies of P share the array too.
void ShareCurvePoints(const TCurvePointsRec& aOwner, TCurvePointsRec& P)
{
    P.FReal = aOwner.FReal;
    std::vector<TCurveComplex>().swap(P.FComplex);
    P.N = aOwner.N;
    P.IsShared = true;
    P.IsVector = false;
}

// Builds a map of aRows by aCols zeros. With 3 rows and 4 columns z holds three vectors of four
// values, x and Xp have four entries, y and Yp have three. No rows give an empty record; a
// negative column count is taken as 0. The former content of R is lost in each case.
void AllocContourMap(int32_t aRows, int32_t aCols, TContourMapRec& R)
{
    R = TContourMapRec{};
    if (aRows <= 0) return;
    const size_t rows = static_cast<size_t>(aRows);
    const size_t cols = static_cast<size_t>(std::max<int32_t>(aCols, 0));
    TContourMapRec m;
    m.z.assign(rows, std::vector<double>(cols));
    m.RowsMem = aRows;
    m.x.assign(cols, 0.0);
    m.y.assign(rows, 0.0);
    m.Xp.assign(cols, 0);
    m.Yp.assign(rows, 0);
    R = std::move(m); // nothing half-made when an allocation fails
}

// ---------------------------------------------------------------- user icons

namespace {
// An icon counts as present when it has a non-empty stream, a known format and a name; one missing
// part is enough for false. The const_cast is there because Size() cannot be called on a const
// stream.
bool HasIcon(const TMemoryStream* s, TUserIconFormatTypes f, const QString& name)
{
    return s != nullptr && const_cast<TMemoryStream*>(s)->Size() > 0 && f != uif_Unknown && !name.isEmpty();
}

int64_t StreamSize(const TMemoryStream* s)
{
    return s == nullptr ? 0 : const_cast<TMemoryStream*>(s)->Size();
}
} // namespace

// Index 1 or 2 asks for that icon, and other values ask whether there is at least one.
bool HasUserIcon(const TGraphUserIconsRec& R, int aIndex)
{
    const bool has1 = HasIcon(R.Stream1, R.IconFormat1, R.Name1);
    const bool has2 = HasIcon(R.Stream2, R.IconFormat2, R.Name2);
    switch (aIndex) {
    case 1: return has1;
    case 2: return has2;
    default: return has1 || has2;
    }
}

// Compares size, format and name, not the bytes of the streams: two different pictures of equal
// length under the same name count as the same. Names are compared without regard to case. A null
// stream equals an empty one, since both have size 0. Every index except 1 compares the second
// icon.
bool SameUserIcon(const TGraphUserIconsRec& a, const TGraphUserIconsRec& b, int aIndex)
{
    if (aIndex == 1)
        return StreamSize(a.Stream1) == StreamSize(b.Stream1) && a.IconFormat1 == b.IconFormat1 &&
               a.Name1.compare(b.Name1, Qt::CaseInsensitive) == 0;
    return StreamSize(a.Stream2) == StreamSize(b.Stream2) && a.IconFormat2 == b.IconFormat2 &&
           a.Name2.compare(b.Name2, Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------- canvas drawing

namespace {

// White, grey and black have three equal colour bytes, so they read the same in red-green-blue and
// in blue-green-red order.
constexpr uint32_t clWhite = 0xFFFFFF;
constexpr uint32_t clGrey = 0x808080;
constexpr uint32_t clBlack = 0;

// The cast has no range check, so the argument must fit 32 bits. PositionToPixel and RoundOr,
// which get less certain values, test with IsIntRange before they round.
int32_t RoundInt(double x)
{
    return static_cast<int32_t>(RoundHalfEven(x));
}

// Changes the colour and keeps the width and style of the current pen.
void SetPenColor(QPainter& p, uint32_t c)
{
    QPen pen = p.pen();
    pen.setColor(ColorToQColor(c));
    p.setPen(pen);
}

/// A line from a that stops short of b, whatever its direction, as the
/// desktop draws it. (The painter's own flat cap leaves out the end with the
/// greater coordinate instead, which breaks frames drawn up or to the left.)
void LineTo(QPainter& p, QPoint a, QPoint b)
{
    if (a == b) return;
    const QPen old = p.pen();
    // Pens wider than one pixel go to the painter unchanged, end point included; the pixel-exact
    // rule is kept for thin lines.
    if (old.width() > 1) {
        p.drawLine(a, b);
        return;
    }
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    const int n = std::max(std::abs(dx), std::abs(dy));
    // The longer side counts the pixels, and the end is drawn back by one of these steps. From (0,
    // 0) to (4, 2) n is 4, so e is (3, 1.5), rounded to (3, 2). n cannot be 0 here because equal
    // points have already left.
    const QPoint e(a.x() + static_cast<int>(RoundHalfAway(double(dx) * (n - 1) / n)),
                   a.y() + static_cast<int>(RoundHalfAway(double(dy) * (n - 1) / n)));
    // When b is the neighbouring pixel there is just the start pixel left, and it is drawn as a
    // point.
    if (e == a) {
        p.drawPoint(a);
        return;
    }
    QPen pen = old;
    pen.setCapStyle(Qt::SquareCap); // both ends drawn: a and the last pixel before b
    p.setPen(pen);
    p.drawLine(a, e);
    p.setPen(old);
}

/// A path drawn point to point, each line stopping short of its end.
void DrawPath(QPainter& p, std::initializer_list<QPoint> pts)
{
    // The pixel one line leaves out is the first pixel of the next, so corners are drawn once. The
    // last point of an open path stays unpainted; a closed outline has to repeat its first point
    // at the end.
    const QPoint* prev = nullptr;
    for (const QPoint& q : pts) {
        if (prev != nullptr) LineTo(p, *prev, q);
        prev = &q;
    }
}

/// The area a shape of the desktop's (left, top, right, bottom) covers: with
/// a pen the outline runs on left .. right - 1.
QRectF ShapeRect(int32_t l, int32_t t, int32_t r, int32_t b)
{
    return QRectF(l, t, r - l - 1, b - t - 1);
}

/// An ellipse in (l, t, r, b); one-pixel ellipses become a point.
void Ellipse(QPainter& p, int32_t l, int32_t t, int32_t r, int32_t b)
{
    // With a size of one pixel ShapeRect would have width or height 0. The pixel is then set
    // directly, with the pen if there is one and with the brush otherwise.
    if (r - l <= 1 || b - t <= 1) {
        if (p.pen().style() != Qt::NoPen)
            p.drawPoint(l, t);
        else
            p.fillRect(QRect(l, t, 1, 1), p.brush());
        return;
    }
    p.drawEllipse(ShapeRect(l, t, r, b));
}

/// A polygon filled with the brush and outlined through every vertex.
void Polygon(QPainter& p, std::initializer_list<QPoint> pts)
{
    // The filling is done without a pen, because the outline is drawn afterwards by LineTo with
    // its own pixel rule.
    if (p.brush().style() != Qt::NoBrush) {
        const QPen old = p.pen();
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon(QList<QPoint>(pts)));
        p.setPen(old);
    }
    if (p.pen().style() == Qt::NoPen) return;
    const QPoint* first = pts.begin();
    const QPoint* prev = nullptr;
    bool any = false;
    for (const QPoint& q : pts) {
        // Equal neighbours are skipped, and any records whether a line was drawn at all. If the
        // vertices all fall together, as for a symbol of size 0, the single point at the end keeps
        // the shape visible.
        if (prev != nullptr && *prev != q) {
            LineTo(p, *prev, q);
            any = true;
        }
        prev = &q;
    }
    if (prev != nullptr && *prev != *first) {
        LineTo(p, *prev, *first);
        any = true;
    }
    if (!any && first != pts.end()) p.drawPoint(*first); // all vertices in one pixel
}

/// The desktop's arc (or chord) in (l, t, r, b) counter-clockwise from the
/// ray through aStart to the ray through aEnd; equal rays: the whole circle.
void Arc(QPainter& p, int32_t l, int32_t t, int32_t r, int32_t b, QPoint aStart, QPoint aEnd, bool aChord)
{
    const QRectF rect = ShapeRect(l, t, r, b);
    const QPointF c = rect.center();
    // Screen y grows downwards, so it is negated to get angles that grow counter-clockwise. The
    // result lies between -180 and 180 degrees.
    auto angle = [&c](QPoint q) { return std::atan2(-(q.y() - c.y()), q.x() - c.x()) * 180.0 / WConst::Pi; };
    const double a0 = angle(aStart);
    // Adding 720 keeps the argument of fmod positive, since the difference can be as low as -360.
    // Start 0 and end -180 give 540, and the remainder is a span of 180. Equal rays give 0, which
    // the next line turns into the whole circle.
    double span = std::fmod(angle(aEnd) - a0 + 720.0, 360.0);
    if (span < 1e-9) span = 360.0;
    // QPainter takes angles in sixteenths of a degree.
    const int a16 = RoundInt(a0 * 16), s16 = RoundInt(span * 16);
    if (aChord)
        p.drawChord(rect, a16, s16);
    else
        p.drawArc(rect, a16, s16);
}

/// An arc of the circle of radius rad around c over the angles a0 .. a1 in
/// the bitmap arc's convention (0 left of the centre, growing through the top).
void CircleArc(QPainter& p, QPoint c, int32_t rad, int32_t a0, int32_t a1)
{
    const QRectF rect = ShapeRect(c.x() - rad, c.y() - rad, c.x() + rad + 1, c.y() + rad + 1);
    // Ranges may wrap past 0, as 315 .. 135 does: -180 becomes a span of 180. A full turn of 0 ..
    // 360 has remainder 0 and becomes 360.
    int span = (a1 - a0) % 360;
    if (span <= 0) span += 360;
    // The bitmap convention runs clockwise from the left, the painter's counter-clockwise from the
    // right, so an angle a becomes 180 - a and the end angle becomes the start. The range 315 ..
    // 135 starts at 45 and spans 180, which is the upper left half.
    p.drawArc(rect, (180 - a1) * 16, span * 16);
}

// Colours of the two rings of a frame, for its upper left and its lower right side. Inner means
// radius R0 and outer one pixel more. A colour whose flag is false is a filler and is not read.
struct TPolarSideColors
{
    bool HasULInner, HasULOuter, HasLRInner, HasLROuter;
    uint32_t ULInner, ULOuter, LRInner, LROuter;
};

TPolarSideColors PolarSideColors(TGraphFrameTypes aFrame, uint32_t aColor)
{
    switch (aFrame) {
    case gft_Lowered: return {true, true, false, true, clBlack, clGrey, 0, clWhite};
    case gft_Raised: return {true, false, true, true, clWhite, 0, clGrey, aColor};
    case gft_Groove: return {true, true, true, true, clWhite, aColor, aColor, clWhite};
    case gft_Bump: return {true, true, true, true, aColor, clWhite, clWhite, aColor};
    default: return {false, false, false, false, 0, 0, 0, 0};
    }
}

/// The diameter lines of a half-circle frame: (colour at cy, has a line at
/// cy - 1, its colour).
struct TDiameterLines
{
    uint32_t AtCy;
    bool HasAbove;
    uint32_t Above;
};

// The diameter is an edge of its own for half circles: it is the lower edge of the upper half and
// the upper edge of the lower half. That is why most colours swap with aPolar.
TDiameterLines DiameterLines(TGraphFrameTypes aFrame, TGraphPolarTypes aPolar, uint32_t aColor)
{
    const bool hi = aPolar == dpt_SemiHi;
    switch (aFrame) {
    case gft_Lowered: return hi ? TDiameterLines{clWhite, false, 0} : TDiameterLines{aColor, true, clGrey};
    case gft_Raised: return hi ? TDiameterLines{clGrey, true, aColor} : TDiameterLines{clWhite, false, 0};
    case gft_Groove: return hi ? TDiameterLines{aColor, true, clWhite} : TDiameterLines{clWhite, true, aColor};
    case gft_Bump: return hi ? TDiameterLines{clWhite, true, aColor} : TDiameterLines{aColor, true, clWhite};
    default: return {0, false, 0};
    }
}

/// Angle ranges (bitmap arc convention) of the upper-left and the lower-right
/// side of a polar frame for the polar type.
void PolarSideAngles(TGraphPolarTypes aPolar, int32_t& ul0, int32_t& ul1, int32_t& lr0, int32_t& lr1)
{
    // The two ranges together cover just the half that is drawn: for the upper half 0 .. 135 and
    // 135 .. 180. For a full circle the upper left range wraps through 0, which CircleArc handles.
    switch (aPolar) {
    case dpt_SemiHi: ul0 = 0; ul1 = 135; lr0 = 135; lr1 = 180; break;
    case dpt_SemiLo: ul0 = 315; ul1 = 360; lr0 = 180; lr1 = 315; break;
    default: ul0 = 315; ul1 = 135; lr0 = 135; lr1 = 315; break;
    }
}

void PolarRange(TGraphPolarTypes aPolar, int32_t& a0, int32_t& a1)
{
    switch (aPolar) {
    case dpt_SemiHi: a0 = 0; a1 = 180; break;
    case dpt_SemiLo: a0 = 180; a1 = 360; break;
    default: a0 = 0; a1 = 360; break;
    }
}

} // namespace

// Draws with the caller's pen colour and brush and gives the pen back at the end. The first test
// depends on the order of the enumeration: a symbol placed after cst_bardn is not drawn until this
// limit is moved.
void DrawCurveSymbol(QPainter& aCanvas, TCurveSymbolTypes aSymbol, QPoint aCenter, int32_t aSize)
{
    if (aSymbol == cst_none || aSymbol > cst_bardn) return;
    const int32_t x = aCenter.x(), y = aCenter.y(), s = aSize;
    // b is the diagonal reach, about size divided by the square root of 2, so the tips of the
    // cross are as far from the centre as those of the plus. A size of 6 gives 4, a size of 4
    // gives 3.
    const int32_t b = RoundInt(s * 0.707);
    const QPen old = aCanvas.pen();
    QPen pen = old;
    pen.setStyle(Qt::SolidLine);
    aCanvas.setPen(pen);
    auto plus = [&] {
        // The ends lie one pixel too far because LineTo leaves them out; the visible arms reach
        // from -s to +s.
        LineTo(aCanvas, {x - s, y}, {x + s + 1, y});
        LineTo(aCanvas, {x, y + s}, {x, y - s - 1});
    };
    auto cross = [&] {
        LineTo(aCanvas, {x - b, y - b}, {x + b + 1, y + b + 1});
        LineTo(aCanvas, {x - b, y + b}, {x + b + 1, y - b - 1});
    };
    switch (aSymbol) {
    case cst_circle: Ellipse(aCanvas, x - b, y - b, x + b + 1, y + b + 1); break;
    case cst_tri: Polygon(aCanvas, {{x - b, y + b}, {x + b, y + b}, {x, y - s}}); break;
    case cst_del: Polygon(aCanvas, {{x - b, y - b}, {x + b, y - b}, {x, y + s + 1}}); break;
    case cst_square: Polygon(aCanvas, {{x - b, y - b}, {x + b, y - b}, {x + b, y + b}, {x - b, y + b}}); break;
    case cst_caro: Polygon(aCanvas, {{x - s, y}, {x, y - s}, {x + s, y}, {x, y + s}}); break;
    case cst_cross: cross(); break;
    case cst_star:
        plus();
        cross();
        break;
    case cst_plus: plus(); break;
    case cst_vert: LineTo(aCanvas, {x, y + s}, {x, y - s - 1}); break;
    case cst_barup: Polygon(aCanvas, {{x - b, y - b}, {x + b, y - b}, {x + b, y}, {x - b, y}}); break;
    case cst_bardn: Polygon(aCanvas, {{x - b, y + b}, {x + b, y + b}, {x + b, y}, {x - b, y}}); break;
    default: break;
    }
    aCanvas.setPen(old);
}

void TextOutAligned(QPainter& aCanvas, const QString& aText, int32_t x, int32_t y, uint32_t aAlign)
{
    TextOutWithAlign(aCanvas, x, y, aAlign, aText);
}

void TextOutInRect(QPainter& aCanvas, const QString& aText, const TIntRect& aRect, uint32_t aAlign)
{
    int32_t x = aRect.Left;
    // The whole mask is compared, and the centre is tested first: in the usual Windows values
    // TA_RIGHT is 2 and TA_CENTER is 6, so centred text also has the right bit set.
    if ((aAlign & TA_CENTER) == TA_CENTER)
        x = (aRect.Left + aRect.Right) / 2;
    else if ((aAlign & TA_RIGHT) != 0)
        x = aRect.Right;
    aCanvas.save();
    // The text is cut at the rectangle and at a clip the caller may have set already. save() and
    // restore() bring that earlier clip back.
    aCanvas.setClipRect(QRect(aRect.Left, aRect.Top, aRect.Right - aRect.Left, aRect.Bottom - aRect.Top),
                        Qt::IntersectClip);
    TextOutWithAlign(aCanvas, x, aRect.Top, aAlign, aText);
    aCanvas.restore();
}

namespace {
bool IsRectEmpty(const TIntRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}
} // namespace

// Right and Bottom belong to the area, so (0, 0, 9, 4) fills 10 by 5 pixels. The emptiness test is
// the exclusive one, however: with Left equal to Right nothing is painted.
void FillRectIncl(QPainter& aCanvas, const TIntRect& aRect)
{
    if (IsRectEmpty(aRect)) return;
    aCanvas.fillRect(QRect(aRect.Left, aRect.Top, aRect.Right - aRect.Left + 1, aRect.Bottom - aRect.Top + 1),
                     aCanvas.brush());
}

void DrawRectOutline(QPainter& aCanvas, const TIntRect& aRect)
{
    if (IsRectEmpty(aRect)) return;
    const int32_t l = aRect.Left, t = aRect.Top, r = aRect.Right, b = aRect.Bottom;
    DrawPath(aCanvas, {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
}

// The three-dimensional frames use two lines, one on the rectangle and one a pixel outside, so
// they need a free pixel around aRect. Later paths paint over earlier ones where they meet, which
// makes the order part of the look. The pen keeps the last colour used.
void DrawGraphFrame(QPainter& aCanvas, const TIntRect& aRect, TGraphFrameTypes aFrame, uint32_t aColor)
{
    if (IsRectEmpty(aRect) || aFrame == gft_Transparent) return;
    const int32_t L = aRect.Left, T = aRect.Top, R = aRect.Right, B = aRect.Bottom;
    auto path = [&](uint32_t c, std::initializer_list<QPoint> pts) {
        SetPenColor(aCanvas, c);
        DrawPath(aCanvas, pts);
    };
    switch (aFrame) {
    case gft_Line: path(aColor, {{L, T}, {R, T}, {R, B}, {L, B}, {L, T}}); break;
    case gft_Lowered:
        path(clGrey, {{L - 1, B}, {L - 1, T - 1}, {R, T - 1}});
        path(aColor, {{L, B - 1}, {L, T}, {R - 1, T}});
        path(clWhite, {{R + 1, T - 1}, {R + 1, B + 1}, {L - 1, B + 1}});
        break;
    case gft_Raised:
        path(clWhite, {{L, B - 1}, {L, T}, {R - 1, T}});
        path(clGrey, {{R, T}, {R, B}, {L, B}});
        path(aColor, {{R + 1, T - 1}, {R + 1, B + 1}, {L - 1, B + 1}});
        break;
    case gft_Groove:
        path(aColor, {{L - 1, T - 1}, {R, T - 1}, {R, B}, {L - 1, B}, {L - 1, T - 1}});
        path(clWhite, {{L, B - 1}, {L, T}, {R - 1, T}});
        path(clWhite, {{R + 1, T - 1}, {R + 1, B + 1}, {L - 1, B + 1}});
        break;
    case gft_Bump:
        path(clWhite, {{L - 1, T - 1}, {R, T - 1}, {R, B}, {L - 1, B}, {L - 1, T - 1}});
        path(aColor, {{L, B - 1}, {L, T}, {R - 1, T}});
        path(aColor, {{R + 1, T - 1}, {R + 1, B + 1}, {L - 1, B + 1}});
        break;
    default: break;
    }
}

void DrawPolarArc32(TBitmap32& aBmp32, const T4Point& aPol, bool aPatterned, bool aClosed)
{
    const int32_t cx = aPol.P.x(), cy = aPol.P.y(), r = aPol.R0;
    int32_t a0, a1;
    PolarRange(aPol.PolarType, a0, a1);
    Bitmap32DrawArc(aBmp32, aPatterned, aClosed, MakeRect(cx - r, cy - r, cx + r, cy + r), a0, a1);
}

void DrawPolarArc(QPainter& aCanvas, const T4Point& aPol, bool aClosed)
{
    const int32_t cx = aPol.P.x(), cy = aPol.P.y(), r = aPol.R0;
    // For a full circle start and end stay the same point, which Arc reads as 360 degrees. The
    // upper half runs from right to left and the lower one from left to right, both
    // counter-clockwise.
    QPoint s(cx + r, cy), e(cx + r, cy);
    if (aPol.PolarType == dpt_SemiHi) {
        e = QPoint(cx - r, cy);
    } else if (aPol.PolarType == dpt_SemiLo) {
        s = QPoint(cx - r, cy);
        e = QPoint(cx + r, cy);
    }
    // The closed form is a chord, which the painter also fills with the current brush. Its box is
    // one pixel larger and its end points lie one pixel lower than those of the open arc.
    if (aClosed)
        Arc(aCanvas, cx - r, cy - r, cx + r + 2, cy + r + 2, s + QPoint(0, 1), e + QPoint(0, 1), true);
    else
        Arc(aCanvas, cx - r, cy - r, cx + r + 1, cy + r + 1, s, e, false);
}

// Draws either into the bitmap or, when aBmp32 is null, on the canvas; with a bitmap the canvas is
// not touched. Both ways take colours and angles from the same tables. The bitmap gets its old pen
// colour back, while the canvas keeps the colour used last.
void DrawPolarFrame(QPainter& aCanvas, TBitmap32* aBmp32, const T4Point& aPol, TGraphFrameTypes aFrame,
                    uint32_t aColor)
{
    if (aFrame == gft_Transparent) return;
    const int32_t cx = aPol.P.x(), cy = aPol.P.y(), r = aPol.R0;
    const TGraphPolarTypes polar = aPol.PolarType;
    const bool half = polar == dpt_SemiHi || polar == dpt_SemiLo;

    if (aBmp32 != nullptr) {
        const TColor32 oldPen = aBmp32->Get_PenColor();
        auto arc = [&](int32_t rad, uint32_t c, int32_t a0, int32_t a1, bool closed) {
            aBmp32->Set_PenColor(Color32(c));
            Bitmap32DrawArc(*aBmp32, false, closed, MakeRect(cx - rad, cy - rad, cx + rad, cy + rad), a0, a1);
        };
        if (aFrame == gft_Line) {
            int32_t a0, a1;
            PolarRange(polar, a0, a1);
            // A half circle needs its diameter too: the bitmap arc is asked to close itself, while
            // the canvas branch below draws the line separately.
            arc(r, aColor, a0, a1, half);
        } else {
            const TPolarSideColors sc = PolarSideColors(aFrame, aColor);
            int32_t ul0, ul1, lr0, lr1;
            PolarSideAngles(polar, ul0, ul1, lr0, lr1);
            if (sc.HasULInner) arc(r, sc.ULInner, ul0, ul1, false);
            if (sc.HasULOuter) arc(r + 1, sc.ULOuter, ul0, ul1, false);
            if (sc.HasLRInner) arc(r, sc.LRInner, lr0, lr1, false);
            if (sc.HasLROuter) arc(r + 1, sc.LROuter, lr0, lr1, false);
            if (half) {
                const TDiameterLines d = DiameterLines(aFrame, polar, aColor);
                aBmp32->LineAS(cx - r, cy, cx + r + 1, cy, Color32(d.AtCy));
                if (d.HasAbove) aBmp32->LineAS(cx - r, cy - 1, cx + r + 1, cy - 1, Color32(d.Above));
            }
        }
        aBmp32->Set_PenColor(oldPen);
        return;
    }

    const QPoint c(cx, cy);
    auto arc = [&](int32_t rad, uint32_t col, int32_t a0, int32_t a1) {
        SetPenColor(aCanvas, col);
        CircleArc(aCanvas, c, rad, a0, a1);
    };
    if (aFrame == gft_Line) {
        int32_t a0, a1;
        PolarRange(polar, a0, a1);
        arc(r, aColor, a0, a1);
        if (half) LineTo(aCanvas, {cx - r, cy}, {cx + r + 1, cy});
        return;
    }
    TPolarSideColors sc = PolarSideColors(aFrame, aColor);
    // On the canvas the inner upper left arc of a lowered half circle takes aColor in place of the
    // black from the table; the bitmap branch keeps the black.
    if (half && aFrame == gft_Lowered) sc.ULInner = aColor;
    int32_t ul0, ul1, lr0, lr1;
    PolarSideAngles(polar, ul0, ul1, lr0, lr1);
    if (sc.HasULInner) arc(r, sc.ULInner, ul0, ul1);
    if (sc.HasULOuter) arc(r + 1, sc.ULOuter, ul0, ul1);
    if (sc.HasLRInner) arc(r, sc.LRInner, lr0, lr1);
    if (sc.HasLROuter) arc(r + 1, sc.LROuter, lr0, lr1);
    if (half) {
        const TDiameterLines d = DiameterLines(aFrame, polar, aColor);
        // The diameter comes after the arcs, so its colour wins in the pixels where the arcs end.
        SetPenColor(aCanvas, d.AtCy);
        LineTo(aCanvas, {cx - r, cy}, {cx + r + 1, cy});
        if (d.HasAbove) {
            SetPenColor(aCanvas, d.Above);
            LineTo(aCanvas, {cx - r, cy - 1}, {cx + r + 1, cy - 1});
        }
    }
}

void DrawTriangleInRect(QPainter& aCanvas, const TIntRect& aRect, TDirTypes aDir)
{
    const int32_t l = aRect.Left, t = aRect.Top, r = aRect.Right, b = aRect.Bottom;
    const int32_t mx = (l + r) / 2, my = (t + b) / 2;
    switch (aDir) {
    case dtLeft: Polygon(aCanvas, {{l, my}, {r, t}, {r, b}}); break;
    case dtRight: Polygon(aCanvas, {{l, t}, {r, my}, {l, b}}); break;
    case dtTop: Polygon(aCanvas, {{mx, t}, {r, b}, {l, b}}); break;
    case dtBottom: Polygon(aCanvas, {{l, t}, {r, t}, {mx, b}}); break;
    }
}

// The pen and brush are changed for good: afterwards the canvas has the thin contrast pen, and the
// caller's brush with a solid style.
void DrawCircleMarker(QPainter& aCanvas, const TIntRect& aRect, uint32_t aColor)
{
    const int32_t w = aRect.Right - aRect.Left + 1, h = aRect.Bottom - aRect.Top + 1;
    // This is the symbol size, not the radius. A rectangle of 21 by 21 pixels gives 10, and
    // DrawCurveSymbol turns that into a circle of radius 7. Tiny rectangles still get a size of 3.
    const int32_t size = std::max(3, std::min(w, h) / 2);
    QPen pen(ColorToQColor(GetContrastColor(aColor)));
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    aCanvas.setPen(pen);
    QBrush brush = aCanvas.brush();
    aCanvas.setBrush(Qt::NoBrush);
    DrawCurveSymbol(aCanvas, cst_circle, RectCenter(aRect), size);
    brush.setStyle(Qt::SolidPattern);
    aCanvas.setBrush(brush);
}

// Returns the x where the sample ends, so a text can be placed after it. With aMeasureOnly the
// same number comes back without painting, which keeps measuring and drawing in step. For a
// rectangle from 0 to 100 the sample starts at 3, is 94 wide and ends at 97.
int32_t DrawCurveLegendSample(QPainter& aCanvas, const TIntRect& aRect, const TCurveColorRec& aCurveColor,
                              bool aWithSymbols, bool aFitToText, bool aSelected, bool aMeasureOnly)
{
    const TIntRect r = MakeRect(aRect.Left + 1, aRect.Top + 1, aRect.Right - 1, aRect.Bottom - 1);
    const int32_t h = r.Bottom - r.Top + 1;
    const int32_t x0 = r.Left + 2;
    const int32_t ym = (r.Top + r.Bottom) / 2;
    // Next to a text the length follows the font, twice its pixel size; otherwise the sample fills
    // the rectangle less a small margin.
    const int32_t w = aFitToText ? std::abs(2 * QFontInfo(aCanvas.font()).pixelSize()) : r.Right - r.Left - 4;
    if (aMeasureOnly) return x0 + w;

    const QPen oldPen = aCanvas.pen();
    const QBrush oldBrush = aCanvas.brush();
    const QPainter::CompositionMode oldMode = aCanvas.compositionMode();
    // The bars have to appear in the given colours, whatever composition mode the caller has set;
    // the old mode is put back at the end.
    aCanvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor curve = ColorToQColor(aCurveColor.C);
    auto fill = [&](int32_t l, int32_t t, int32_t rr, int32_t b, const QColor& c) {
        if (rr > l && b > t) aCanvas.fillRect(QRect(l, t, rr - l, b - t), c);
    };
    int32_t symbolSize;
    if (aSelected) {
        // The grey bar is painted first and a little to the lower right, so the coloured bar
        // covers most of it and the rest looks like a shadow. Selected samples use this size even
        // in low rows.
        fill(x0 + 2, ym, x0 + w + 4, ym + 6, ColorToQColor(clGrey));
        fill(x0, ym - 2, x0 + w + 1, ym + 4, curve);
        symbolSize = 6;
    } else if (h >= 5) {
        fill(x0, ym - 2, x0 + w + 1, ym + 2, curve);
        symbolSize = 4;
    } else {
        fill(x0, ym, x0 + w + 1, ym + 1, curve);
        symbolSize = 2;
    }
    if (aWithSymbols) {
        QPen pen(curve);
        pen.setWidth(1);
        aCanvas.setPen(pen);
        QBrush brush = oldBrush;
        brush.setStyle(Qt::SolidPattern);
        aCanvas.setBrush(brush);
        DrawCurveSymbol(aCanvas, aCurveColor.Symbol, QPoint(x0 + w / 2, ym), symbolSize);
    }
    aCanvas.setCompositionMode(oldMode);
    aCanvas.setPen(oldPen);
    aCanvas.setBrush(oldBrush);
    return x0 + w;
}

// A raised frame is shown lowered while aFlag is false; other frame types pass through unchanged.
TGraphFrameTypes EffectiveFrameType(bool aFlag, TGraphFrameTypes aFrame)
{
    return !aFlag && aFrame == gft_Raised ? gft_Lowered : aFrame;
}

// Returns a point size for a box and does not set it. The result is at most the current size, so
// text can shrink but not grow. A box without a positive width or height gives the current size.
int32_t FitFontSizeToBox(QPainter& aCanvas, TWHRec aSize)
{
    const QFont font = aCanvas.font();
    int32_t f = font.pointSize();
    // A font that was set in pixels reports -1 as its point size; QFontInfo then supplies the size
    // really used.
    if (f <= 0) f = QFontInfo(font).pointSize();
    const QFontMetrics fm(font, aCanvas.device());
    const QString sample = QStringLiteral("agiWQ\u00C4123_");
    const double cx = fm.horizontalAdvance(sample), cy = fm.height();
    int32_t w = aSize.W, h = aSize.H;
    // The smaller side decides, so the other one is set to 0 and drops out of the choice below.
    // When both are equal the height counts.
    if (w > 0 && h > 0) {
        if (w < h)
            h = 0;
        else
            w = 0;
    }
    int32_t size = f;
    // The sample has ten characters, so a tenth of cx is the mean character width. The size is
    // chosen for about 30 characters across or 20 lines down: 10 points with a line height of 16
    // in a box 160 high give 10 * 10 / 20 = 5.
    if (w > 0 && cx > 0)
        size = RoundInt(f * (w / (cx * 0.1)) / 30);
    else if (h > 0 && cy > 0)
        size = RoundInt(f * (h / cy) / 20);
    return std::clamp(size, std::min(2, f), f);
}

QPoint UserIconPosition(TGraphTypes aGraphType, TGraphPolarTypes aPolarType, int32_t aSpacer,
                        const TIntRect& aGraphRect, const TGraphUserIconsRec& aIcons, int32_t aIconWidth,
                        int32_t aIconHeight)
{
    const int32_t w = aIconWidth, h = aIconHeight;
    const bool top = aIcons.IconPos == qct_TopLeft || aIcons.IconPos == qct_TopRight;
    // A negative half size puts the centre of the icon on the corner. For a 20 by 10 icon at the
    // top left, d is (-10, -5), so it reaches 10 pixels out and 10 in.
    const QPoint onCorner(-w / 2, -h / 2), inside(aSpacer, aSpacer / 2);
    QPoint d(aSpacer / 2, aSpacer / 2);
    if (aGraphType == gt_Polar) {
        // The corners of a full circle's box are empty, so the icon can sit on them. A half circle
        // has free corners just on its round side; on the side of the diameter the icon moves
        // inside by the spacer.
        switch (aPolarType) {
        case dpt_Full: d = onCorner; break;
        case dpt_SemiHi: d = top ? onCorner : inside; break;
        case dpt_SemiLo: d = top ? inside : onCorner; break;
        }
    }
    const TIntRect& g = aGraphRect;
    switch (aIcons.IconPos) {
    case qct_TopLeft: return {g.Left + d.x(), g.Top + d.y()};
    case qct_TopRight: return {g.Right - d.x() - w, g.Top + d.y()};
    case qct_BottomRight: return {g.Right - d.x() - w, g.Bottom - d.y() - h};
    case qct_BottomLeft: return {g.Left + d.x(), g.Bottom - d.y() - h};
    }
    return {g.Left + d.x(), g.Top + d.y()};
}

// Paints at most one of the two pictures. The second is used just when the first exists too and
// the second fits the size limit n; a second picture alone is not drawn.
void DrawUserIcons(QPainter& aCanvas, TGraphTypes aGraphType, TGraphPolarTypes aPolarType, int32_t aSpacer,
                   const TIntRect& aGraphRect, const TGraphUserIconsRec& aIcons, const TGraphPicture& aPic1,
                   const TGraphPicture& aPic2)
{
    try {
        const int32_t w = aGraphRect.Right - aGraphRect.Left + 1, h = aGraphRect.Bottom - aGraphRect.Top + 1;
        const int32_t n = std::min(w, h) / 20;
        // n is a twentieth of the shorter side. Below 120 pixels it is 5 or less, and the graph is
        // left without an icon.
        if (n <= 5) return;
        const TGraphPicture* pic = nullptr;
        if (aPic1.HasGraphic() && aPic2.HasGraphic())
            pic = std::max(aPic2.Width(), aPic2.Height()) <= n ? &aPic2 : &aPic1;
        else if (aPic1.HasGraphic())
            pic = &aPic1;
        if (pic == nullptr) return;

        if (pic->IsMetafile()) {
            if (pic->Width() <= 0 || pic->Height() <= 0) return;
            // A metafile can be scaled and gets 1/400 of the graph's area in its own proportions.
            // For a graph of 800 by 400 the area is 800, so a picture twice as wide as high
            // becomes 40 by 20. Bitmaps are drawn in their own size.
            const double area = double(w) * h / 400;
            const double a = double(pic->Width()) / pic->Height();
            const double side = std::sqrt(area / a);
            const int32_t ih = RoundInt(side), iw = RoundInt(a * side);
            const QPoint p = UserIconPosition(aGraphType, aPolarType, aSpacer, aGraphRect, aIcons, iw, ih);
            const QRect target(p.x(), p.y(), iw, ih);
            if (!aIcons.Transparent) aCanvas.fillRect(target.adjusted(-2, -2, 2, 2), Qt::white);
            const QRect src = pic->Metafile.boundingRect();
            aCanvas.save();
            // The transformations apply to the picture from the last to the first: its origin
            // moves to 0, then it is scaled, then it goes to the target. Another order would scale
            // the offsets too.
            aCanvas.translate(target.topLeft());
            aCanvas.scale(double(iw) / src.width(), double(ih) / src.height());
            aCanvas.translate(-src.topLeft());
            aCanvas.drawPicture(0, 0, pic->Metafile);
            aCanvas.restore();
        } else {
            const QPoint p =
                UserIconPosition(aGraphType, aPolarType, aSpacer, aGraphRect, aIcons, pic->Width(), pic->Height());
            aCanvas.drawImage(p, pic->Bitmap);
        }
    } catch (const EMathError&) {
        // the graph is painted without its icon
    }
}

// A metafile request does nothing here. A bitmap goes to the clipboard as an image, PNG as encoded
// bytes, and each remaining format as JPEG at quality 100. If encoding fails, the clipboard keeps
// its content.
void CopyBitmapToClipboard(TCopyPicFormatTypes aFormat, const QImage& aBitmap)
{
    if (aFormat == cpf_WMF || !ClipboardAvailable()) return;
    if (aFormat == cpf_BMP) {
        ClipboardSetImage(aBitmap);
        return;
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    const bool png = aFormat == cpf_PNG;
    if (!aBitmap.save(&buf, png ? "PNG" : "JPG", png ? -1 : 100)) return;
    ClipboardSetMimeData(png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"), bytes);
}

// ================================================================ record operations and coordinate mapping

int32_t MulDivInt(int32_t a, int32_t b, int32_t c)
{
    // Computes a * b / c rounded to the nearest integer. The 64-bit product cannot overflow. A
    // zero divisor or a result outside 32 bits gives -1, which is also a possible regular result.
    if (c == 0) return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p / c;
    const int64_t rem = p % c;
    // halves away from zero: compare twice the remainder with the divisor
    const uint64_t r2 = static_cast<uint64_t>(rem < 0 ? -rem : rem) * 2;
    const uint64_t ac = static_cast<uint64_t>(c < 0 ? -static_cast<int64_t>(c) : c);
    // 5 * 1 / 2 has quotient 2 and remainder 1; twice the remainder reaches the divisor, so the
    // result is 3. For -5 it is -3, since the correction follows the sign of the exact quotient.
    if (r2 >= ac) q += ((p < 0) != (c < 0)) ? -1 : 1;
    if (q < INT32_MIN || q > INT32_MAX) return -1;
    return static_cast<int32_t>(q);
}

namespace {

// Keeps coordinates within PixelClamp on both sides, so that far-off points do not overflow in
// later drawing arithmetic. A position that is no 32-bit number yields the fallback.
int32_t PositionToPixel(double pos, int32_t aFallback)
{
    if (!IsIntRange(pos)) return aFallback; // also NaN and infinities
    int64_t p = RoundHalfEven(pos);
    if (p > PixelClamp) p = PixelClamp;
    if (p < -PixelClamp) p = -PixelClamp;
    return static_cast<int32_t>(p);
}

TMinMaxRec PixelRange(int32_t a, int32_t b)
{
    return {static_cast<double>(a), static_cast<double>(b)};
}
} // namespace

// ---------------------------------------------------------------- value <-> pixel

double PixelToValueX(int32_t x, const TGraphRangeRec& r)
{
    // The pixel range comes from the graph rectangle GR and the value range from R. The four
    // functions here use the same ranges and axis settings, 0 standing for x and 1 for y, so a
    // change to one direction must be made in its inverse too.
    return AxisPosToValue(x, r.AxisType, 0, PixelRange(r.GR.Left, r.GR.Right), r.R, r.LigShift, LigScale);
}

double PixelToValueY(int32_t y, const TGraphRangeRec& r)
{
    return AxisPosToValue(y, r.AxisType, 1, PixelRange(r.GR.Top, r.GR.Bottom), r.R, r.LigShift, LigScale);
}

int32_t ValueToPixelX(double v, const TGraphRangeRec& r)
{
    const double pos = AxisValueToPos(v, r.AxisType, 0, r.R, PixelRange(r.GR.Left, r.GR.Right), r.LigShift, LigScale);
    return PositionToPixel(pos, r.GR.Left);
}

int32_t ValueToPixelY(double v, const TGraphRangeRec& r)
{
    const double pos = AxisValueToPos(v, r.AxisType, 1, r.R, PixelRange(r.GR.Top, r.GR.Bottom), r.LigShift, LigScale);
    // The fallback is the bottom edge, as the left edge is for x.
    return PositionToPixel(pos, r.GR.Bottom);
}

// The two pixels may come in either order, as after dragging to the left, because the range is
// sorted afterwards. An Exception from the mapping is not passed on; if the first conversion
// fails, aRange is left unchanged.
void PixelsToRangeX(int32_t x1, int32_t x2, const TGraphRangeRec& r, TMinMaxRec& aRange)
{
    try {
        aRange.min = PixelToValueX(x1, r);
        aRange.max = PixelToValueX(x2, r);
        SortRange(aRange);
    } catch (const Exception&) {
    }
}

void PixelsToRangeY(int32_t y1, int32_t y2, const TGraphRangeRec& r, TMinMaxRec& aRange)
{
    try {
        aRange.min = PixelToValueY(y1, r);
        aRange.max = PixelToValueY(y2, r);
        SortRange(aRange);
    } catch (const Exception&) {
    }
}

double PointToAbscissa(QPoint p, const TGraphRangeRec& r)
{
    switch (r.GraphType) {
    case gt_Cartesian:
    case gt_Contour: return PixelToValueX(p.x(), r);
    case gt_Polar: {
        // The angle is counted from straight up and not from the right, hence dx as the first
        // argument. A point above the centre gives 0 and one to the right gives -90 degrees. dy is
        // turned round because screen y grows downwards.
        const double dx = static_cast<double>(p.x()) - r.Pol.P.x();
        const double dy = static_cast<double>(r.Pol.P.y()) - p.y();
        return -ArcTan2Safe(dx, dy) * WConst::RadToDeg;
    }
    default: return 0;
    }
}

double PointToOrdinate(QPoint p, const TGraphRangeRec& r)
{
    switch (r.GraphType) {
    case gt_Cartesian:
    case gt_Contour: return PixelToValueY(p.y(), r);
    case gt_Polar: {
        // Pixel distances above 46340 have squares beyond 32 bits, so the sum is formed in 64
        // bits. The distance then runs on an axis from 0 at the centre to R0 at the rim.
        const int64_t dx = static_cast<int64_t>(p.x()) - r.Pol.P.x();
        const int64_t dy = static_cast<int64_t>(p.y()) - r.Pol.P.y();
        const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        return AxisPosToValue(d, r.AxisType, 0, {0.0, static_cast<double>(r.Pol.R0)}, r.R, r.LigShift, LigScale);
    }
    default: return 0;
    }
}

void LigTransformedRange(double aOffset, const TMinMaxRec& aRange, double& a0, double& a1, double& aFactor)
{
    TDualZahl t;
    SignedLogScale(aOffset, LigScale, aRange, t, aFactor);
    SignedLogRange(t, a0, a1);
}

// ---------------------------------------------------------------- validity and step records

bool HasValidStep(const TGraphRangeRec& r)
{
    // The record holds a step for each kind of axis, and just the field that belongs to the
    // current type is tested. An axis type outside the four groups has no valid step.
    const TAxisTypes t = r.AxisType;
    if (IsAxisNonLog(t)) return r.Step.Lin > 0;
    if (IsAxisLogPlain(t)) return r.Step.Log != gsl_None;
    if (IsAxisOctave(t)) return r.Step.Oct != gsl_None;
    if (IsAxisRatio(t)) return r.Step.Ratio != 0;
    return false;
}

bool IsValidGraphRange(const TGraphRangeRec& r)
{
    return IsValidRange(r.R, r.AxisType) && HasValidStep(r);
}

// Judges the choice before it is stored. A linear axis gives false here, because its step is a
// number and not one of these choices.
bool StepChoiceValid(TAxisTypes aAxisType, double aRatio, bool aChoiceMade)
{
    if (IsAxisLogPlain(aAxisType) || IsAxisOctave(aAxisType)) return aChoiceMade;
    if (IsAxisRatio(aAxisType)) return aRatio != 0;
    return false;
}

// Stores the choice in the field that matches the axis; for linear and ratio axes the call has no
// effect. GetStepLogType mirrors it and returns gsl_None for those.
void SetStepLogType(TAxisTypes t, TGraphStepLogTypes aChoice, TGraphStepRec& s)
{
    if (IsAxisLogPlain(t)) s.Log = aChoice;
    else if (IsAxisOctave(t)) s.Oct = aChoice;
}

TGraphStepLogTypes GetStepLogType(TAxisTypes t, const TGraphStepRec& s)
{
    if (IsAxisLogPlain(t)) return s.Log;
    if (IsAxisOctave(t)) return s.Oct;
    return gsl_None;
}

void SetStepValue(TAxisTypes t, double aValue, TGraphStepRec& s)
{
    if (IsAxisNonLog(t)) s.Lin = aValue;
    else if (IsAxisRatio(t)) s.Ratio = aValue;
}

double GetStepValue(TAxisTypes t, const TGraphStepRec& s)
{
    if (IsAxisNonLog(t)) return s.Lin;
    if (IsAxisRatio(t)) return s.Ratio;
    return 0;
}

// Writes one field and leaves the others, so the steps set for another axis type are still there
// after switching back. Arguments that do not fit the type are ignored.
void SetStepByAxisType(TAxisTypes t, double aLinStep, double aRatio, TGraphStepLogTypes aChoice, TGraphStepRec& s)
{
    if (IsAxisNonLog(t)) s.Lin = aLinStep;
    else if (IsAxisLogPlain(t) || IsAxisOctave(t)) SetStepLogType(t, aChoice, s);
    else if (IsAxisRatio(t)) s.Ratio = aRatio;
}

// ---------------------------------------------------------------- polar helpers

TGraphPolarTypes PolarTypeOfAngleRange(const TMinMaxRec& a)
{
    // Tests run from wide to narrow. (-30, 120) crosses the border of both halves and is full,
    // (100, 170) is the lower half, (-45, 45) the upper. The comparisons with 90 are strict for
    // the lower half, so (90, 180) counts as full.
    if ((a.min < -90 && a.max > 90) || std::fabs(a.max - a.min) > 180) return dpt_Full;
    if ((a.min < -90 && a.max < -90) || (a.min > 90 && a.max > 90)) return dpt_SemiLo;
    if (-90 <= a.min && a.max <= 90) return dpt_SemiHi;
    return dpt_Full;
}

TMinMaxRec PolarAngleLabelRange(TGraphPolarTypes t)
{
    switch (t) {
    case dpt_Full: return {0, 180};
    case dpt_SemiHi: return {0, 90};
    // Given from 180 down to 90, so this range is not in rising order.
    case dpt_SemiLo: return {180, 90};
    default: return {0, 0};
    }
}

TMinMaxRec PolarAngleRange(TGraphPolarTypes t)
{
    if (t == dpt_SemiHi || t == dpt_SemiLo) return {-90, 90};
    return {-180, 180};
}

// Moves an angle out of the half that is not drawn, to the nearer end of the diameter. In the
// lower half -30 becomes -90 and 0 becomes 90. There the result tells whether the angle was moved;
// the reduction in the first line does not count as a move.
bool FitAngleToPolarType(TGraphPolarTypes t, double& aAngle)
{
    aAngle = ReduceAngle360(aAngle, 180);
    switch (t) {
    case dpt_SemiHi: return ClampToRange({-90, 90}, aAngle);
    case dpt_SemiLo:
        if (aAngle > -90 && aAngle < 0) {
            aAngle = -90;
            return true;
        }
        if (aAngle >= 0 && aAngle < 90) {
            aAngle = 90;
            return true;
        }
        return false;
    default: return false;
    }
}

// Picks one of two y positions and hides the label when it falls on the missing half of the
// circle. Smaller y is higher on the screen; a label exactly on the diameter is hidden for both
// halves.
void PolarLabelSide(bool aFlag, const T4Point& aPol, int32_t a, int32_t b, int32_t& aValue, bool& aVisible)
{
    aValue = aFlag ? a : b;
    const int32_t cy = aPol.P.y();
    switch (aPol.PolarType) {
    case dpt_SemiHi: aVisible = aValue < cy; break;
    case dpt_SemiLo: aVisible = aValue > cy; break;
    default: aVisible = true; break;
    }
}

// The rim belongs to the circle and the row of the centre to both halves. Kind 1 is the upper
// half, 2 the lower, other values the whole circle. Radius 0 holds just the centre, a negative
// radius nothing.
bool PtInCircleHalf(QPoint p, QPoint aCenter, int32_t aRadius, int aKind)
{
    if (aRadius < 0) return false;
    const int64_t dx = static_cast<int64_t>(p.x()) - aCenter.x();
    const int64_t dy = static_cast<int64_t>(p.y()) - aCenter.y();
    const int64_t r = aRadius;
    if (dx * dx + dy * dy > r * r) return false;
    if (aKind == 1) return p.y() <= aCenter.y();
    if (aKind == 2) return p.y() >= aCenter.y();
    return true;
}

TGraphAxisTypes PointToGraphAxisType(QPoint p, TGraphTypes aGraphType, const TIntRect& aGraphRect,
                                     const TIntRect& aValueRect)
{
    // The order decides where areas overlap: the value scale first, then the x axis, then the
    // vertical axes.
    if ((aGraphType == gt_Contour || aGraphType == gt_Ballon) && PtInRectIncl(aValueRect, p)) return gar_zAxis;
    // The lowest quarter of the graph and what lies below it belong to the x axis. With Top 0 and
    // Bottom 400 the limit is 300.
    const int64_t yLimit = static_cast<int64_t>(MulDivInt(aGraphRect.Top, 1, 4)) + MulDivInt(aGraphRect.Bottom, 3, 4);
    if (p.y() > yLimit) return gar_xAxis;
    if (aGraphType == gt_Contour) return gar_yAxis;
    const int64_t xMid = static_cast<int64_t>(aGraphRect.Left) + aGraphRect.Right;
    // The sum of two 32-bit edges can leave the range of MulDivInt. In that case a plain 64-bit
    // division is used, which does not round up.
    const int32_t mid = xMid > INT32_MAX || xMid < INT32_MIN ? static_cast<int32_t>(xMid / 2)
                                                              : MulDivInt(static_cast<int32_t>(xMid), 1, 2);
    return p.x() > mid ? gar_zRAxis : gar_zLAxis;
}

// ---------------------------------------------------------------- curve and axis kinds

TUnitTypes BodeTypeUnit(TBodeTypes aBodeType, TUnitTypes aUnit)
{
    if (IsBodeLevel(aBodeType)) return ut_Level;
    if (aBodeType == btPhase) return ut_Degree;
    return aUnit;
}

TGraphLegendTypes LegendItemFontKind(TGraphLegendItemTypes t)
{
    switch (t) {
    case glt_xAxis:
    case glt_yAxis:
    case glt_zLAxis:
    case glt_zRAxis:
    case glt_zAxis: return glg_Legends;
    case glt_Marker: return glg_Marker;
    case glt_Header: return glg_Header;
    default: return glg_Numbers;
    }
}

// ---------------------------------------------------------------- processing window

bool ProcWinLowerBound(const TGraphProcWinRec& w, double& v)
{
    // A cosine window ends at the sub value and the other types at the main value. v is written
    // even when the result is false, so the result has to be looked at before v is used.
    v = w.WinType1 == pwt_Cos ? w.v1sub : w.v1main;
    return w.Active && ProcWinHasLowerBound(w);
}

bool ProcWinUpperBound(const TGraphProcWinRec& w, double& v)
{
    v = w.WinType2 == pwt_Cos ? w.v2sub : w.v2main;
    return w.Active && ProcWinHasUpperBound(w);
}

// ---------------------------------------------------------------- curve scaling

bool UpdateCurveScaleAxis(TCurveScaleAxisRec& a)
{
    // A stretch of 0 counts as not set, just like 1. The flag is derived and has to be renewed
    // after each change of Shift or Stretch.
    a.HasScale = a.Shift != 0 || (a.Stretch != 0 && a.Stretch != 1);
    return a.HasScale;
}

bool UpdateCurveScaleValue(TCurveScaleValueRec& v)
{
    // A factor of practically zero would wipe out the curve, so it is replaced by 1 in the record
    // itself. The flag in the next line is computed from the corrected value.
    if (std::fabs(v.Ampl) < 1e-100) v.Ampl = 1;
    v.HasScale = !(v.DCOffset == 0 && v.Ampl == 1 && v.dBLevel == 0);
    return v.HasScale;
}

bool UpdateCurveScalePhase(TCurveScalePhaseRec& p)
{
    // The flag depends on time, distance and angle; Conj has no say in it.
    p.HasPhase = !(p.t == 0 && p.x == 0 && p.phi == 0);
    return p.HasPhase;
}

// Renews the three flags from the stored numbers. The scaling itself stays, apart from a near-zero
// Ampl, which becomes 1.
void ResetCurveScaleParts(TCurveScaleRec& s)
{
    UpdateCurveScalePhase(s.Phase);
    UpdateCurveScaleValue(s.ScaleValue);
    UpdateCurveScaleAxis(s.ScaleXAxis);
}

// Joins the linear factor and the level into one factor. The level type decides how decibels are
// read: 20 dB stand for a factor of 10 in an amplitude but 100 in a power-like quantity.
double ScaledAmplification(const TCurveScaleValueRec& v, const TDataPropRec& dp)
{
    if (v.dBLevel == 0) return v.Ampl;
    return v.Ampl * (Is10LogLevelType(dp.LevelType) ? FromdB10(v.dBLevel) : FromdB20(v.dBLevel));
}

double ScaledMagnitude(double x, const TCurveScaleValueRec& v, const TDataPropRec& dp)
{
    // For squared level types the magnitude is squared first, and the factor and level then act on
    // the square. With x = 3, Ampl = 2 and no level this gives 18, against 6 for the other types.
    if (IsSquaredLevelType(dp.LevelType)) {
        double r = x * x * v.Ampl;
        if (v.dBLevel != 0) r *= FromdB10(v.dBLevel);
        return r;
    }
    double r = x * v.Ampl;
    if (v.dBLevel != 0) r *= Is10LogLevelType(dp.LevelType) ? FromdB10(v.dBLevel) : FromdB20(v.dBLevel);
    return r;
}

double ScalePhaseAngle(double f, const TCurveScalePhaseRec& p)
{
    // The result is in radians: the delay t adds phase with frequency, the distance x takes it
    // away through the wave number, and phi is converted from degrees.
    return FreqToOmega(f) * p.t - GetWaveNumber(f) * p.x + p.phi * WConst::Pi / 180;
}

// ---------------------------------------------------------------- layout rectangles

TIntRect RightOrdiHalfRect(TGraphRightOrdiTypes t, const TIntRect& r)
{
    TIntRect o = r;
    // The sum is formed in 64 bits, so large coordinates cannot overflow. Both halves contain the
    // middle row: Top 10 and Bottom 110 give 10 .. 60 and 60 .. 110.
    const int32_t mid = static_cast<int32_t>((static_cast<int64_t>(r.Top) + r.Bottom) / 2);
    if (t == gro_Detached_Bottom) o.Top = mid;
    else if (t == gro_Detached_Top) o.Bottom = mid;
    return o;
}

// A detached ordinate reaches to half a spacer before the right edge of aRef; a coupled one keeps
// the right edge of r.
TIntRect RightOrdiRect(TGraphRightOrdiTypes t, const TIntRect& r, const TIntRect& aRef, int32_t aSpacer)
{
    TIntRect o = RightOrdiHalfRect(t, r);
    if (t != gro_Coupled) o.Right = CheckedSub<int32_t>(aRef.Right, aSpacer / 2);
    return o;
}

// The strips below and to the left are w wide and touch the graph G. The right one starts at G but
// ends w beyond the right ordinate O and takes its height, so it also covers the space between the
// two.
void SliderRects(const TIntRect& G, const TIntRect& O, int32_t w, TIntRect& aBelow, TIntRect& aLeft,
                 TIntRect& aRight)
{
    aBelow = {G.Left, G.Bottom, G.Right, CheckedAdd<int32_t>(G.Bottom, w)};
    aLeft = {CheckedSub<int32_t>(G.Left, w), G.Top, G.Left, G.Bottom};
    aRight = {G.Right, O.Top, CheckedAdd<int32_t>(O.Right, w), O.Bottom};
}

TIntRect PointHitRect(QPoint p)
{
    return RectAroundPoint(4, p.x(), p.y());
}

// Size of the part between the point and the right, left, bottom or top edge for 0 to 3. The
// point's own column or row counts each time: for 0 .. 99 and x = 30 the widths are 70 and 31,
// together one more than the whole.
TWHRec RectPartFromPoint(int aDir, QPoint p, const TIntRect& r)
{
    const int32_t w = RectWidthIncl(r), h = RectHeightIncl(r);
    switch (aDir) {
    case 0: return {CheckedAdd<int32_t>(CheckedSub<int32_t>(r.Right, p.x()), 1), h};
    case 1: return {CheckedAdd<int32_t>(CheckedSub<int32_t>(p.x(), r.Left), 1), h};
    case 2: return {w, CheckedAdd<int32_t>(CheckedSub<int32_t>(r.Bottom, p.y()), 1)};
    case 3: return {w, CheckedAdd<int32_t>(CheckedSub<int32_t>(p.y(), r.Top), 1)};
    default: return {0, 0};
    }
}

int32_t DefaultSpacer()
{
    // Ten points, at 72 to the inch, in screen pixels: 13 at 96 pixels per inch.
    return static_cast<int32_t>(RoundHalfEven(ScreenPixelsPerInch() * 10.0 / 72.0));
}

// The parts come from the one rounded spacer. For 13 they are 6, 3 and 9; the first two are cut
// off, the last is rounded.
void DefaultSpacerParts(int32_t& s, int32_t& aHalf, int32_t& aQuarter, int32_t& aTwoThirds)
{
    s = DefaultSpacer();
    aHalf = s / 2;
    aQuarter = s / 4;
    aTwoThirds = MulDivInt(2, s, 3);
}

namespace {
/// round(x) when it fits 32 bits, else the fallback.
int32_t RoundOr(double x, int32_t aFallback)
{
    return IsIntRange(x) ? static_cast<int32_t>(RoundHalfEven(x)) : aFallback;
}
} // namespace

// q is height divided by width. The fixed mode shrinks one side so that the result fits into the
// old size: 200 by 100 with q = 1 becomes 100 by 100, with q = 0.25 it becomes 200 by 50. The
// other modes adapt the named side and may enlarge it.
TWHRec FitSizeToAspect(TWHRec aSize, TGraphSizingDirTypes d, double q)
{
    // Written this way the test also catches NaN, which would pass a comparison with q <= 0.
    if (!(q > 0)) return aSize;
    int32_t& w = aSize.W;
    int32_t& h = aSize.H;
    // A missing side is computed from the other one. This also keeps a width of 0 away from the
    // division in the fixed case.
    if (w <= 0) d = gsd_Horiz;
    else if (h <= 0) d = gsd_Vert;
    switch (d) {
    case gsd_Fixed:
        if (q <= static_cast<double>(h) / w) h = RoundOr(w * q, h);
        else w = RoundOr(h / q, w);
        break;
    case gsd_Horiz: w = RoundOr(h / q, w); break;
    case gsd_Vert: h = RoundOr(w * q, h); break;
    default: break;
    }
    return aSize;
}

// A wanted size takes precedence over the ratio q. The graph's change in size is added to the
// right and bottom edges of the six listed rectangles, so the margins for axes and legends keep
// their widths.
void ApplyAspectToLayout(TGraphSizingDirTypes d, double q, const TIntRect& aBounds, TWHRec aWanted,
                         TGraphRectRec& L)
{
    const TWHRec cur = RectSizeIncl(L.Graph);
    const bool fromRatio = !(static_cast<int64_t>(aWanted.W) + aWanted.H > 0);
    const TWHRec size = fromRatio ? FitSizeToAspect(cur, d, q) : aWanted;
    const int32_t dx = CheckedSub<int32_t>(size.W, cur.W);
    const int32_t dy = CheckedSub<int32_t>(size.H, cur.H);
    TIntRect* rects[] = {&L.Graph, &L.AnnotLeg, &L.AxisLeg, &L.ExLeg, &L.NumLeg, &L.Env};
    for (TIntRect* r : rects) {
        if (dx != 0) r->Right = CheckedAdd<int32_t>(r->Right, dx);
        if (dy != 0) r->Bottom = CheckedAdd<int32_t>(r->Bottom, dy);
    }
    if (!fromRatio) return;
    // Just a size that came from the ratio is centred, and just sideways. This has to follow the
    // resizing, since it needs the new Env: bounds of 500 and an Env cut from 500 to 300 give a
    // shift of 100.
    const int32_t shift = CheckedSub<int32_t>(RectWidthIncl(aBounds), RectWidthIncl(L.Env)) / 2;
    if (shift < 1) return;
    for (TIntRect* r : rects) {
        r->Left = CheckedAdd<int32_t>(r->Left, shift);
        r->Right = CheckedAdd<int32_t>(r->Right, shift);
    }
}

// ---------------------------------------------------------------- value snapping

double SnapStep(double aSpan, int32_t n, int32_t m, bool aCoarse)
{
    // The step is a decimal fraction of the span, finer when m is at least a quarter of n. A span
    // of 200 with m = 10 and n = 100 gives 2, or 20 when coarse; with m = 50 it gives 0.2 and 2. A
    // result of 0 means no snapping, and the callers test for it.
    if (n <= 0) return 0;
    const bool large = static_cast<double>(m) / n >= 0.25;
    const double f = aCoarse ? (large ? 0.01 : 0.1) : (large ? 0.001 : 0.01);
    return std::fabs(aSpan * f);
}

// Rounds to the nearest multiple of the step: 13.1 with step 2 is 6.55 steps, rounded to 7, so the
// result is 14. Without a usable step the value comes back unchanged.
double RoundToStep(double aValue, double aSpan, int32_t n, int32_t m, bool aCoarse)
{
    const double st = SnapStep(aSpan, n, m, aCoarse);
    if (std::fabs(st) <= 1e-100) return aValue;
    const double q = aValue / st;
    if (!IsIntRange(q)) return aValue; // the step is far below the value's resolution
    return st * static_cast<double>(RoundHalfAway(q));
}

// Moves by at least one full step, even from a value between the grid lines. With step 2 the value
// 13 goes to 10 on the left and 16 on the right, and 12 goes to 10 and 14. Left and bottom lower
// the value, right and top raise it.
double NextGridValue(TDirTypes aDir, double aValue, double aSpan, int32_t n, int32_t m, bool aCoarse)
{
    const double st = SnapStep(aSpan, n, m, aCoarse);
    if (std::fabs(st) < 1e-100) return aValue;
    switch (aDir) {
    case dtLeft:
    case dtBottom: return st * FloorTol(aValue / st) - st;
    case dtRight:
    case dtTop: return st * CeilTol(aValue / st) + st;
    default: return aValue;
    }
}

double RoundToTenth(double aValue, bool aWhole)
{
    if (aWhole) {
        if (!IsIntRange(aValue)) return aValue;
        return static_cast<double>(RoundHalfAway(aValue));
    }
    // 2.34 becomes 23.4, then 23 and 2.3. Values too large for the 32-bit test are returned as
    // they are.
    const double q = aValue / 0.1;
    if (!IsIntRange(q)) return aValue;
    return static_cast<double>(RoundHalfAway(q)) * 0.1;
}

// ---------------------------------------------------------------- curve parameters

TUnitTypes CurveParamUnit(TCurveParamTypes k, TCoordSystemTypes c)
{
    // The meaning of x2 and x3 depends on the coordinate system: x2 is an angle just in spherical
    // coordinates, x3 in both systems other than the Cartesian one.
    switch (k) {
    case cpy_x1: return ut_Distance;
    case cpy_x2: return c == gcs_Spherical ? ut_Degree : ut_Distance;
    case cpy_x3: return c == gcs_Cartesian ? ut_Distance : ut_Degree;
    case cpy_Drv:
    case cpy_Param: return ut_SCI;
    case cpy_Date: return ut_Time;
    default: return ut_SCI;
    }
}

QString CurveParamName(TCurveParamTypes k, TCoordSystemTypes c, bool aWithDate)
{
    // One text per coordinate system; the Cartesian one also serves for values that are neither
    // spherical nor cylindrical.
    auto pick = [c](const char* cart, const char* sph, const char* cyl) {
        return ResStr(c == gcs_Spherical ? sph : (c == gcs_Cylindrical ? cyl : cart));
    };
    switch (k) {
    case cpy_x1: return pick(XGStr::SParamX, XGStr::SParamDistance, XGStr::SParamAxialDistance);
    case cpy_x2: return pick(XGStr::SParamY, XGStr::SParamPolar, XGStr::SParamRadial);
    case cpy_x3: return pick(XGStr::SParamZ, XGStr::SParamAxial, XGStr::SParamAngle);
    case cpy_Drv: return ResStr(XGStr::SParamDriving);
    case cpy_Param: return ResStr(XGStr::SParamParameter);
    case cpy_Date: return aWithDate ? ResStr(XGStr::SParamDate) : QString();
    default: return QString();
    }
}

// Has to agree with CurveParamUnit: true exactly where that function gives degrees for x1 to x3. A
// new coordinate system needs an entry in both.
bool IsAngleParam(TCurveParamTypes k, TCoordSystemTypes c)
{
    if (c == gcs_Spherical) return k == cpy_x2 || k == cpy_x3;
    if (c == gcs_Cylindrical) return k == cpy_x3;
    return false;
}

QString CurveParamValueText(TCurveParamTypes k, const TCurveExtParamRec& e)
{
    if (k == cpy_Date) {
        const double v = e.Date();
        const QDateTime dt = DateTimeToQDateTime(v);
        if (!dt.isValid()) return QString();   // outside the calendar there is no date to show
        const QLocale loc;
        // A time of exactly midnight is taken as a date without a time and shown that way.
        if (dt.time().msecsSinceStartOfDay() == 0) return loc.toString(dt.date(), QLocale::ShortFormat);
        return loc.toString(dt, QLocale::ShortFormat);
    }
    return ValueToUnitStr(e.Params[k], 3, CurveParamUnit(k, e.CoordType));
}

QString CurveParamText(TCurveParamTypes k, const TCurveExtParamRec& e)
{
    return Format(ResStr(XGStr::SPropParamText),
                  {CurveParamName(k, e.CoordType, true), CurveParamValueText(k, e)});
}

// Moves the third component to the front for cylindrical coordinates: (1, 2, 3) becomes (3, 1, 2).
// A second call does not undo this but rotates once more.
T3Vector ReorderCylindricalCoord(TCoordSystemTypes c, const T3Vector& v)
{
    if (c == gcs_Cylindrical) return {v.z, v.x, v.y};
    return v;
}

// ---------------------------------------------------------------- data-properties text

void AddFormatLine(bool aIsVector, bool aIsContPhase, QStringList& aList)
{
    // Continuous phase matters just for vector data; for scalar data the flag is ignored.
    const char* kind = !aIsVector ? XGStr::SPropFormatScalar
                                  : (aIsContPhase ? XGStr::SPropFormatContPhase : XGStr::SPropFormatComplex);
    aList.append(ResStr(XGStr::SPropFormat) + ResStr(kind));
}

// Depends on HasScale and HasPhase, so the update functions must have run since the last change of
// the numbers. Within a block the neutral values are listed too, while the conjugate line appears
// just when it applies. A negative indent counts as 0.
void AddScalingLines(const TCurveScaleValueRec& v, const TCurveScalePhaseRec& p, bool aWithDC, TUnitTypes aDCUnit,
                     QStringList& aList, int n)
{
    const QString ind(n > 0 ? n : 0, QLatin1Char(' '));
    auto line = [&](const char* label, double x, TUnitTypes u) {
        aList.append(ind + ResStr(label) + ValueToUnitStr(x, 6, u, false));
    };
    if (v.HasScale) {
        line(XGStr::SPropdBLevel, v.dBLevel, ut_Level);
        line(XGStr::SPropAmplification, v.Ampl, ut_SCI);
        if (aWithDC) line(XGStr::SPropDCOffset, v.DCOffset, aDCUnit);
    }
    if (p.HasPhase) {
        line(XGStr::SPropPhaseT, p.t, ut_Time);
        line(XGStr::SPropPhaseX, p.x, ut_Distance);
        line(XGStr::SPropPhaseAngle, p.phi, ut_Degree);
        if (p.Conj) aList.append(ind + ResStr(XGStr::SPropConjugate));
    }
}

// ---------------------------------------------------------------- user legend texts

namespace {
// This pair has two meanings: between texts it is a line break, and at the very end it marks a
// legend written by the user.
const QString LegendLineBreak = QStringLiteral("\r\n");
}

bool EndsWithCRLF(const QString& s)
{
    return s.size() >= 2 && s.endsWith(LegendLineBreak);
}

// Calling it twice does no harm, because a text that already has the mark is returned unchanged.
QString AsUserLegend(const QString& s)
{
    return EndsWithCRLF(s) ? s : s + LegendLineBreak;
}

QString StripUserLegendMark(const QString& s)
{
    return EndsWithCRLF(s) ? s.left(s.size() - 2) : s;
}

// Makes one display line of a legend. "A\r\nB\r\n" becomes "A; B" and "A\r\n" becomes "A". Just
// the first break is replaced; later ones stay. The fallback is for an empty text, whereas a text
// made of the mark alone gives an empty result.
QString LegendDisplayText(const QString& s, const QString& aFallback)
{
    if (s.isEmpty()) return aFallback;
    const bool user = EndsWithCRLF(s);
    QString r = s;
    const int i = r.indexOf(LegendLineBreak);
    // the closing mark of a user legend is no line break of its own
    if (i >= 0 && !(user && i == r.size() - 2)) r.replace(i, 2, QStringLiteral("; "));
    if (EndsWithCRLF(r)) r.chop(2);
    return r;
}

// A line that begins with a zero character replaces the collected text by what follows it, so a
// lone zero character clears it. Other lines are added with a line break, and empty ones are
// skipped.
void AppendLegendLine(const QString& aLine, QString& aText)
{
    if (aLine.isEmpty()) return;
    if (aLine.at(0) == QChar(0)) {
        aText = aLine.mid(1);
        return;
    }
    if (aText.isEmpty()) aText = aLine;
    else aText += LegendLineBreak + aLine;
}

// Replaces separators one for one, so the length stays the same: "L 1.5" becomes "L_1_5".
// Different names can become equal this way.
QString SanitizeCurveName(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u == '\t' || u == ' ' || u == ',' || u == '.' || u == ':' || u == ';' || u == '=') c = QLatin1Char('_');
    }
    return r;
}

// ---------------------------------------------------------------- sorting of curve points

namespace {
/// Quicksort of x[lo .. hi] with the middle element as pivot; swap(i, j) is
/// applied to everything that moves with the abscissas. The smaller part is
/// sorted by recursion, the larger one in the loop, so the depth stays
/// logarithmic.
template <typename Swap>
void QuickSortAbscissa(double* x, int32_t lo, int32_t hi, const Swap& swap)
{
    while (lo < hi) {
        int32_t i = lo, j = hi;
        // The middle element splits ordered input evenly, and this form of the index cannot
        // overflow. The value is copied because the element itself may be moved.
        const double pivot = x[lo + (hi - lo) / 2];
        while (i <= j) {
            while (x[i] < pivot) ++i;
            while (x[j] > pivot) --j;
            // Elements equal to the pivot are exchanged too, so points with the same abscissa may
            // change their order. The companion values are swapped with the same indices at once,
            // which keeps each point together.
            if (i <= j) {
                std::swap(x[i], x[j]);
                swap(i, j);
                ++i;
                --j;
            }
        }
        if (j - lo < hi - i) {
            if (lo < j) QuickSortAbscissa(x, lo, j, swap);
            lo = i;
        } else {
            if (i < hi) QuickSortAbscissa(x, i, hi, swap);
            hi = j;
        }
    }
}
} // namespace

// Sorts x and moves the values of P along, complex or real according to IsVector. x and the values
// need at least n entries; this is not checked here. If P holds no values, x is sorted alone.
void SortCurvePoints(int32_t n, double* x, TCurvePointsRec& P)
{
    if (n <= 1 || x == nullptr) return;
    // points already in strictly rising order, as files hold them, stay as
    // they are (the sort would leave them so)
    int32_t rising = 1;
    while (rising < n && x[rising - 1] < x[rising]) ++rising;
    // The test demands a strict rise, so equal neighbours still go through the sort.
    if (rising == n) return;
    if (P.IsVector) {
        TCurveComplex* c = P.C();
        QuickSortAbscissa(x, 0, n - 1, [c](int32_t i, int32_t j) {
            if (c != nullptr) std::swap(c[i], c[j]);
        });
    } else {
        double* r = P.R();
        QuickSortAbscissa(x, 0, n - 1, [r](int32_t i, int32_t j) {
            if (r != nullptr) std::swap(r[i], r[j]);
        });
    }
}

// Here P holds the abscissas and aValues the curves over them. The curves that belong to this
// abscissa have to be passed in one call: afterwards it is in order, and a curve left out could no
// longer be matched. Null entries are skipped, the others need n values.
void SortSharedAbscissa(TCurvePointsRec& P, int32_t n, const TCurveRealArrVector& aValues)
{
    if (n < 2 || n > P.N || P.R() == nullptr) return;
    QuickSortAbscissa(P.R(), 0, n - 1, [&aValues](int32_t i, int32_t j) {
        for (double* v : aValues)
            if (v != nullptr) std::swap(v[i], v[j]);
    });
}

// The same for complex curves. It reorders the abscissa as well, so real curves over the same P
// are not moved along.
void SortSharedAbscissaComplex(TCurvePointsRec& P, int32_t n, const TCurveComplexArrVector& aValues)
{
    if (n < 2 || n > P.N || P.R() == nullptr) return;
    QuickSortAbscissa(P.R(), 0, n - 1, [&aValues](int32_t i, int32_t j) {
        for (TCurveComplex* v : aValues)
            if (v != nullptr) std::swap(v[i], v[j]);
    });
}
