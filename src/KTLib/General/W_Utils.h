#pragma once

// Vocabulary of the general library: enumerations, plain records, dynamic
// arrays, event signatures, the library's exceptions, program identity,
// constants, the global lock and element identifiers.

#include "Platform/Exception.h"
#include "Platform/GlobalLock.h"
#include "W_Set.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// ---------------------------------------------------------------- enumerations

enum TDirTypes : uint32_t { dtLeft, dtRight, dtTop, dtBottom };
using TDirSet = TSmallSet<TDirTypes>;
enum THorizVertTypes : uint32_t { hv_Horiz, hv_Vert };
enum THorizAlignTypes : uint32_t { gha_Left, gha_Center, gha_Right };
enum TVertAlignTypes : uint32_t { gva_Top, gva_Center, gva_Bottom };
enum TMinMaxTypes : uint32_t { mm_Min, mm_Max };
enum TQuadCornerTypes : uint32_t { qct_TopLeft, qct_TopRight, qct_BottomRight, qct_BottomLeft };
enum TRectHandleTypes : uint32_t {
    grh_Center, grh_TopLeft, grh_TopCenter, grh_TopRight, grh_RightCenter,
    grh_BottomRight, grh_BottomCenter, grh_BottomLeft, grh_LeftCenter, grh_Outside
};
enum TRectStyleTypes : uint32_t { rst_Rectangle, rst_Rounded, rst_Ellipse, rst_Circle };
enum TUnitBracketTypes : uint32_t { ubt_NoUnit, ubt_NoBracket, ubt_Round, ubt_Rect };
enum TBodeTypes : uint32_t {
    btReal, btAmpl, btMag, btLevel, btImag, btPhase, btComplex, btAmplPhase, btMagPhase, btLevelPhase
};
constexpr int BodeTypeCount = 10;
enum TAxisTypes : uint32_t {
    dat_lin, dat_log, dat_lig, dat_lon, dat_rat, dat_rne, dat_oct, dat_one, dat_Po4, dat_Ro4,
    dat_lib, dat_liz, dat_Date
};
constexpr int AxisTypeCount = 13;
enum TCoordSystemTypes : uint32_t { gcs_Cartesian, gcs_Spherical, gcs_Cylindrical };
enum TOrderAxisRotTypes : uint32_t { oar_zyx, oar_yxz, oar_xyz, oar_zxy, oar_yzx, oar_xzy };
enum TMarginUnitTypes : uint32_t { mu_Millimeter, mu_Inch, mu_Pixel };
enum TFontStyleTypes : uint32_t { gfsBold, gfsItalic, gfsUnderline, gfsStrikeOut };
using TFontStyleSet = TSmallSet<TFontStyleTypes>;
enum TDomainTypes : uint32_t { dom_Other, dom_Time, dom_Freq };
enum TdBLevelTypes : uint32_t {
    dbl_Peak, dbl_Rms, dbl_Power, dbl_Sound_Pressure, dbl_Sound_Power, dbl_Impedance10,
    dbl_Impedance20, dbl_Intensity_1m
};
constexpr int dBLevelTypeCount = 8;
enum TSPLWeightingTypes : uint32_t { spl_Linear, spl_dBA, spl_dBB, spl_dBC };
enum TDataSourceTypes : uint32_t { dst_File, dst_Clipboard, dst_Stream };
enum TSelectionTypes : uint32_t { selt_None, selt_All, selt_Selected, selt_Group };
enum TSpinTypes : uint32_t { sed_lin, sed_log };
enum TInputFieldTypes : uint32_t {
    if_Value, if_Range, if_List, if_Blank, if_Err, if_OverflowMin, if_OverflowMax, if_RangeErr, if_Info
};
enum TOctBandsTypes : uint32_t { oct_1, oct_3, oct_6, oct_12, oct_24 };

/// Physical quantity of a value, for formatting and parsing (ordinals 0..43).
enum TUnitTypes : uint32_t {
    ut_SCI, ut_Eng, ut_Distance, ut_Area, ut_Volume, ut_Time, ut_Frequency, ut_Force, ut_Pressure,
    ut_Power, ut_Voltage, ut_Current, ut_Level, ut_Resistance, ut_Conductance, ut_Capacitance,
    ut_Inductance, ut_MechMass, ut_Percent, ut_Degree, ut_Velocity, ut_Acceleration,
    ut_MechCompliance, ut_MechResistance, ut_AcouMass, ut_AcouCompliance, ut_AcouResistance,
    ut_PiezoFactor, ut_ForceFactor, ut_MassDensity, ut_Viscosity, ut_Mach, ut_VolVelocity,
    ut_VAPower, ut_Intensity, ut_EDensity, ut_BendingRigidity, ut_MassAreaDensity, ut_Temperature,
    ut_MechStiffness, ut_SpecificCompliance, ut_SpecificResistance, ut_MechConductance, ut_Scaling
};
constexpr int UnitTypeCount = 44;

// ---------------------------------------------------------------- records

struct Complex
{
    double x = 0; ///< real part
    double y = 0; ///< imaginary part
    bool operator==(const Complex&) const = default;
};

struct TCurveComplex
{
    double x = 0;
    double y = 0;
};

struct TMinMaxRec
{
    double min = 0;
    double max = 0;
    bool operator==(const TMinMaxRec&) const = default;
};

struct TMinMaxIntRec
{
    int32_t min = 0;
    int32_t max = 0;
    bool operator==(const TMinMaxIntRec&) const = default;
};

// Records with variant parts overlay the same storage, as the stream layout
// and many callers expect (T3Vector::theta is T3Vector::y, and so on).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"

struct TAnglesRec
{
    union {
        struct { double a, b, c; };
        struct { double Theta, Phi, Axial; };
    };
    TAnglesRec() : a(0), b(0), c(0) {}
    TAnglesRec(double a_, double b_, double c_) : a(a_), b(b_), c(c_) {}
};

struct T2Vector
{
    union {
        struct { double x, y; };
        struct { double r, phi; };
        struct { double Axial, Radial; };
        double P[2];
    };
    constexpr T2Vector() : x(0), y(0) {}
    constexpr T2Vector(double x_, double y_) : x(x_), y(y_) {}
    bool operator==(const T2Vector& o) const { return x == o.x && y == o.y; }
};

struct T3Vector
{
    union {
        struct { double x, y, z; };
        struct { double r, theta, phi; };
        struct { double Axial, Radial, Angular; };
        double P[3];
    };
    constexpr T3Vector() : x(0), y(0), z(0) {}
    constexpr T3Vector(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    bool operator==(const T3Vector& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct T4Vector
{
    union {
        struct { double x0, x1, x2, x3; };
        struct { double x, yRe, yIm, z; }; ///< y is the Complex over x1 and x2
        struct { double Left, Top, Right, Bottom; };
        double P[4];
    };
    T4Vector() : x0(0), x1(0), x2(0), x3(0) {}
    T4Vector(double a, double b, double c, double d) : x0(a), x1(b), x2(c), x3(d) {}
    Complex y() const { return {x1, x2}; }
    void Set_y(const Complex& c) { x1 = c.x; x2 = c.y; }
    T2Vector TopLeft() const { return {x0, x1}; }
    T2Vector BottomRight() const { return {x2, x3}; }
};

#pragma GCC diagnostic pop

struct T3Matrix
{
    double a11 = 0, a12 = 0, a13 = 0;
    double a21 = 0, a22 = 0, a23 = 0;
    double a31 = 0, a32 = 0, a33 = 0;
};

struct TLineRec
{
    T3Vector P1, P2;
    T3Vector& operator[](int i) { return i == 0 ? P1 : P2; }
    const T3Vector& operator[](int i) const { return i == 0 ? P1 : P2; }
};

struct TPlaneRec
{
    T3Vector P; ///< a point on the plane
    T3Vector N; ///< normal
};

struct TRayRec
{
    T3Vector P; ///< origin
    T3Vector N; ///< direction
    double t = 0;
};

struct TTriRec
{
    T3Vector P1, P2, P3;
    T3Vector& operator[](int i) { return (&P1)[i]; }
    const T3Vector& operator[](int i) const { return (&P1)[i]; }
};

struct TQuadRec
{
    T3Vector P1, P2, P3, P4;
    T3Vector& operator[](int i) { return (&P1)[i]; }
    const T3Vector& operator[](int i) const { return (&P1)[i]; }
};

struct TDualZahl
{
    double v1 = 0, v2 = 0;
    double& operator[](int i) { return (&v1)[i]; }
    double operator[](int i) const { return (&v1)[i]; }
};

struct TTriZahl
{
    double v1 = 0, v2 = 0, v3 = 0;
    double& operator[](int i) { return (&v1)[i]; }
    double operator[](int i) const { return (&v1)[i]; }
};

struct TQuadZahl
{
    double v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    double& operator[](int i) { return (&v1)[i]; }
    double operator[](int i) const { return (&v1)[i]; }
};

struct TDualComplex
{
    Complex z1, z2;
    Complex& operator[](int i) { return i == 0 ? z1 : z2; }
    const Complex& operator[](int i) const { return i == 0 ? z1 : z2; }
};

struct T2DimRec
{
    double W = 0, H = 0;
};

struct T3DimRec
{
    double W = 0, H = 0, D = 0; ///< width, height, depth
};

struct TWHRec
{
    int32_t W = 0, H = 0;
    bool operator==(const TWHRec&) const = default;
};

struct TRectRec
{
    int32_t X = 0, Y = 0, W = 0, H = 0;
    QPoint TopLeft() const { return {X, Y}; }
    QPoint WidthHeight() const { return {W, H}; }
    bool operator==(const TRectRec&) const = default;
};

using TTag3Arr = std::array<int32_t, 3>;

struct TDualIndexRec
{
    int32_t Prop = 0, Index1 = 0, Index2 = 0;
    int32_t& operator[](int i) { return (&Index1)[i]; }
    int32_t operator[](int i) const { return (&Index1)[i]; }
};

/// A triangle as a property value and three vertex indexes.
struct TTriIndexRec
{
    int32_t Prop = 0, Index1 = 0, Index2 = 0, Index3 = 0;
    int32_t& operator[](int i) { return (&Index1)[i]; }
    int32_t operator[](int i) const { return (&Index1)[i]; }
};

struct TDataPropRec
{
    TDomainTypes Domain = dom_Other;
    TdBLevelTypes LevelType = dbl_Peak;
    double LevelRef = 1.0; ///< the value that gives 0 dB
    bool operator==(const TDataPropRec&) const = default;
};

struct TVersionControlRecord
{
    int32_t Major = 0, Minor = 0, Release = 0, Build = 0;
    bool operator==(const TVersionControlRecord&) const = default;
};

struct TDeciUnitsRec
{
    int32_t D = 0;         ///< number of decimals
    TUnitTypes U = ut_SCI;
};

struct TEditorFontRec
{
    QString Name;
    int32_t Size = 10;     ///< points
    TFontStyleSet StyleSet;
    uint32_t Color = 0;
    uint32_t BkColor = 0;
};

struct TWNPropRec
{
    TUnitTypes UnitType = ut_SCI;
    TMinMaxRec MM;         ///< allowed range
    int32_t Deci = 0;
    bool BlankAsZero = false;
    TSpinTypes SpinType = sed_lin;
    double SpinLogMin = 0;
    double SpinLinStep = 0;
};

// ---------------------------------------------------------------- dynamic arrays

using TPointerVector = std::vector<void*>;
using TIntegerVector = std::vector<int32_t>;
using TBooleanVector = std::vector<bool>;
using TColorVector = std::vector<uint32_t>;
using TTriIndexVector = std::vector<TTriIndexRec>;
using TZahlVector = std::vector<double>;
using TComplexVector = std::vector<Complex>;
using T2VectorVector = std::vector<T2Vector>;
using T3VectorVector = std::vector<T3Vector>;
using TZahlMatrix = std::vector<TZahlVector>;
using TComplexMatrix = std::vector<TComplexVector>;

using PIntegerArr = int32_t*;
using PPointArr = QPoint*;
using PZahlArr = double*;
using PCurveComplexArr = TCurveComplex*;
using PCurveRealArr = double*;
using PZahlMat = double**;

// ---------------------------------------------------------------- events

class QObject;
using TNotifyEvent = std::function<void(void* Sender)>;
using TNotifyBooleanEvent = std::function<void(void* Sender, bool B)>;
using TNotifyCheckEvent = std::function<void(void* Sender, bool& Check)>;
using TGetStringProc = std::function<void(void* Sender, QString& S)>;
using TSetStringProc = std::function<void(void* Sender, const QString& S)>;
using TGetObjectProc = std::function<void(void* Sender, int Typ, const QString& S, void*& Obj)>;
using TOnSpinValueEvent = std::function<void(void* Sender, double x)>;
using TOnFileOpenEvent = std::function<bool(void* aSender, const QString& aOrgFilename, QString& aNewFilename)>;
using TOnFolderOpenEvent = std::function<void(void* aSender, const QString& aFoldername)>;
using TOnFileSaveBeforeEvent = std::function<bool(void* aSender, bool aIsSaveAs)>;
using TOnFileSaveEvent = std::function<void(void* aSender, const QString& aFilename, bool aIsSaveAs)>;

// ---------------------------------------------------------------- exceptions

/// An internal error: a state that correct code never reaches.
class EKTSystem : public Exception
{
public:
    explicit EKTSystem(int32_t code);
    int32_t Code() const { return FCode; }

private:
    int32_t FCode;
};

/// The user stopped a long operation.
class EKTAbort : public Exception
{
public:
    EKTAbort();
};

// ---------------------------------------------------------------- program identity

extern QString PrgMakerName;   ///< "KTTeam" until the program sets its maker word
extern QString PrgTitle;
extern QString PrgIniName;
extern QString PrgHelpName;
extern QString PrgWinHelpName;

extern int RecentFilesCount;
extern bool AutoUpdatingFlag;
extern TMarginUnitTypes GlobalMarginUnit;
extern TEditorFontRec DefaultEditorFont;

inline constexpr const char* SIPrefixChars = "pnum kMGT";
constexpr uint32_t clNone = 0x1FFFFFFF;

const QString& CoordSystemName(TCoordSystemTypes t);
const QString& DomainName(TDomainTypes t);
const QString& MarginUnitName(TMarginUnitTypes t);
const QString& BooleanName(bool b);

// ---------------------------------------------------------------- constants

namespace WConst {
constexpr double Yard = 0.9144;
constexpr double Foot = 0.3048;
constexpr double Inch = 0.0254;
constexpr double Pound = 0.45359237;
constexpr double NoValue = 1.23456789e308; ///< the parser's answer for a text that is no number
constexpr double Tiny = 1e-30;
constexpr double C0_1 = 0.1;
constexpr double C3 = 3.0;
constexpr double Pi = 3.14159265358979323846;
constexpr double PiHalf = Pi / 2;
constexpr double Pi3Half = 3 * Pi / 2;
constexpr double Pi2 = 2 * Pi;
constexpr double Pi4 = 4 * Pi;
constexpr double E_20 = 1e-20;
constexpr double E_10 = 1e-10;
constexpr double PiSqr = Pi * Pi;
constexpr double C0_25 = 0.25;
constexpr double C4 = 4;
constexpr double C9 = 9;
constexpr double Sqrt0_5 = 0.70710678118654752440;
constexpr double Sqrt2 = 1.41421356237309504880;
constexpr double Sqrt3 = 1.73205080756887729353;
constexpr double Ln2 = 0.69314718055994530942;
constexpr double Ln10 = 2.30258509299404568402;
constexpr double GoldenRatio = 1.61803398874989484820;
constexpr double dBDoubling = 20 * Ln2 / Ln10; ///< about 6.02 dB
} // namespace WConst

// ---------------------------------------------------------------- operations

inline void DoNothing() {}

template <typename T>
inline T IfThen(bool c, const T& a, const T& b) { return c ? a : b; }
inline QString IfThenStr(bool c, const QString& a, const QString& b) { return c ? a : b; }
inline int32_t IfThenInt(bool c, int32_t a, int32_t b) { return c ? a : b; }
inline double IfThenZahl(bool c, double a, double b) { return c ? a : b; }
inline QChar IfThenChar(bool c, QChar a, QChar b) { return c ? a : b; }
inline QPoint IfThenPoint(bool c, QPoint a, QPoint b) { return c ? a : b; }
inline TBodeTypes IfThenBodeType(bool c, TBodeTypes a, TBodeTypes b) { return c ? a : b; }
inline TUnitTypes IfThenUnitType(bool c, TUnitTypes a, TUnitTypes b) { return c ? a : b; }
inline TDomainTypes IfThenDomainType(bool c, TDomainTypes a, TDomainTypes b) { return c ? a : b; }

void ClearIntegerVector(TIntegerVector& v);
void ClearZahlVector(TZahlVector& v);
void Clear3VectorVector(T3VectorVector& v);
void ClearZahlMatrix(int n, TZahlMatrix& m);
void ResetIndexVector(TIntegerVector& v);

inline bool IsInRange(double v, const TMinMaxRec& r) { return r.min <= v && v <= r.max; }
bool IsValidRange(const TMinMaxRec& r, TAxisTypes at);
bool SortRange(TMinMaxRec& r);
bool SortRangeInt(TMinMaxIntRec& r);
inline TMinMaxRec MakeRangeValue(double v) { return {v, v}; }
inline TMinMaxRec MakeRange(double mn, double mx) { return {mn, mx}; }
inline TMinMaxRec MakeMinMax(double mn, double mx) { return {mn, mx}; }
inline TMinMaxIntRec MakeRangeInt(int32_t mn, int32_t mx) { return {mn, mx}; }
inline TMinMaxRec ScaleRange(const TMinMaxRec& r, double a, double b) { return {r.min * a + b, r.max * a + b}; }
inline bool IsNotZeroOrOne(double x) { return x != 0.0 && x != 1.0; }

/// Integer rectangles follow the (left, top, right, bottom) convention of QRect's
/// coordinates; right and bottom are inclusive in the *Incl helpers.
struct TIntRect
{
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TIntRect&) const = default;
};

bool PtInRectIncl(const TIntRect& r, QPoint p);
bool PtInRectExcl(const TIntRect& r, QPoint p); ///< right and bottom excluded, as QRect::contains of a QRectF
bool Pt2VectorInRectIncl(const TIntRect& r, const T2Vector& p);
int32_t RectWidthIncl(const TIntRect& r);   ///< raises EIntOverflow instead of wrapping
int32_t RectHeightIncl(const TIntRect& r);
TWHRec RectSizeIncl(const TIntRect& r);
inline TIntRect MakeRect(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
inline TIntRect MakeRectRec(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
TRectRec RectToPosSize(const TIntRect& r);
TIntRect PosSizeToRectIncl(int32_t x, int32_t y, int32_t w, int32_t h);
TIntRect SizeToRectIncl(const TWHRec& wh);
TIntRect MakeRectIncl(int32_t w, int32_t h);
TIntRect RectInclToRect(const TIntRect& r);
T4Vector IntRectToZahlRect(const TIntRect& r);
T2Vector ZahlRectCenter(const T4Vector& r);
QPoint RectCenter(const TIntRect& r);
inline TWHRec MakeWH(int32_t w, int32_t h) { return {w, h}; }
inline QPoint MakePoint(int32_t x, int32_t y) { return {x, y}; }
QPoint AddIntPoint(QPoint a, QPoint b);
QPoint SubIntPoint(QPoint a, QPoint b);
inline bool SameIntPoint(QPoint a, QPoint b) { return a == b; }
bool IntPointNear(QPoint p, QPoint q, int32_t d);

inline Complex MakeComplex(double x, double y) { return {x, y}; }
inline TDualZahl MakeZahlPair(double a, double b) { return {a, b}; }
inline T2Vector Make2Vector(double x, double y) { return {x, y}; }
inline T3Vector Make3Vector(double x, double y, double z) { return {x, y, z}; }
inline T2Vector Copy2Vector(const T2Vector& v) { return v; }
inline T3Vector Make3VectorFrom2(const T2Vector& v, double z) { return {v.x, v.y, z}; }
inline T3Vector Make3VectorXFrom2(double x, const T2Vector& v) { return {x, v.x, v.y}; }
inline TLineRec MakeLine(const T3Vector& a, const T3Vector& b) { return {a, b}; }
inline void ClearTri(TTriRec& t) { t = TTriRec{}; }
inline void ClearQuad(TQuadRec& q) { q = TQuadRec{}; }
TTriRec UnitTri();
T3Matrix IdentityMatrix3();
inline bool IsZero3Vector(const T3Vector& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

/// Bold, italic and underline are carried over to the font; strike-out is not.
void FontStyleSetToFontStyles(TFontStyleSet s, QFont& f);

inline double FreqToOmega(double f) { return WConst::Pi2 * f; }
inline double MillimeterToInch(double x) { return x * 0.001 / 0.0254; }
inline double InchToMillimeter(double x) { return x * 1000 * 0.0254; }
int32_t BytesToMegaBytes(int64_t n);

inline TDataPropRec ResetDataProp() { return {dom_Other, dbl_Peak, 1.0}; }
inline TDataPropRec MakeDataProp(TDomainTypes d, TdBLevelTypes l, double ref) { return {d, l, ref}; }

/// The identifiers a run hands out lie in 1 .. MaxUniqueID: the counter's
/// seeds (UniqueIDSeed) stay below it for every date up to the year 9999,
/// with room for billions of identifiers after each. A stored identifier
/// outside the range is none the program handed out, and the counter is
/// never raised past the range: a run always has more than 2^62 identifiers
/// ahead of it.
inline constexpr int64_t MaxUniqueID = (int64_t(1) << 54) - 1;
inline bool IsUniqueIDInRange(int64_t id) { return id >= 1 && id <= MaxUniqueID; }

/// Next element identifier of this run (strictly increasing); raises
/// EIntOverflow at the end of the int64 range.
int64_t NewUniqueID();
/// A reader hands back an identifier that was stored earlier: later calls of
/// NewUniqueID never return it or anything below it. An identifier outside
/// 1 .. MaxUniqueID leaves the counter alone.
void NoteLoadedUniqueID(int64_t id);
/// The identifier a reader gives the object it read: the stored one, noted
/// as above, when it lies in the counter's range; else (a damaged or foreign
/// block) a fresh one.
int64_t LoadedUniqueID(int64_t storedID);
/// The counter's current value (for tests and diagnostics).
int64_t CurrentUniqueID();
/// The seed of the counter for a date-time: milliseconds of the day in the
/// low half, days since 1 January of year 1 in the high half.
int64_t UniqueIDSeed(const class QDateTime& t);

/// Numbers in texts always use "." and ","; the library never formats with
/// the user's locale, and this also sets the C and Qt default locales so that
/// no other code path does.
void SetPointDecimalSeparator();

inline void EnterGlobalLock() { GlobalMutex().lock(); }
inline void LeaveGlobalLock() { GlobalMutex().unlock(); }

/// Allocates a zeroed buffer for clipboard data. On failure raises EKTSystem
/// 1560, or returns an empty array when allowNil is set.
QByteArray AllocGlobalMem(int64_t size, bool allowNil);

// level types
bool Is10LogLevelType(TdBLevelTypes t);
bool Is20LogLevelType(TdBLevelTypes t);
bool IsAcousticLevelType(TdBLevelTypes t);
bool IsImpedanceLevelType(TdBLevelTypes t);
bool IsSquaredLevelType(TdBLevelTypes t);
void dBLevelTypeToFlags(TdBLevelTypes t, bool& acoustic, bool& power, bool& impedance);
TdBLevelTypes dBLevelTypeFromFlags(bool power, bool impedance, bool acoustic, TdBLevelTypes def);

// axis types
int AxisLogSign(TAxisTypes t);
inline bool IsAxisLogNegative(TAxisTypes t) { return AxisLogSign(t) == -1; }
inline bool IsAxisLog(TAxisTypes t) { return AxisLogSign(t) != 0; }
inline bool IsAxisNonLog(TAxisTypes t) { return AxisLogSign(t) == 0; }
bool IsAxisLinear(TAxisTypes t);
inline bool IsAxisLogPlain(TAxisTypes t) { return t == dat_log || t == dat_lon; }
inline bool IsAxisRatio(TAxisTypes t) { return t == dat_rat || t == dat_rne; }
inline bool IsAxisOctave(TAxisTypes t) { return t == dat_oct || t == dat_one; }
inline bool IsAxisDate(TAxisTypes t) { return t == dat_Date; }
TAxisTypes AxisTypeToPositiveLog(TAxisTypes t);
TAxisTypes AxisTypeToNegativeLog(TAxisTypes t);
TAxisTypes AxisTypeBasic(TAxisTypes t);
bool AdjustAxisTypeToRange(const TMinMaxRec& r, TAxisTypes& t);

// Bode types
inline bool IsBodeScalar(TBodeTypes t) { return t <= btPhase; }
inline bool IsBodeTwoValued(TBodeTypes t) { return t >= btComplex; }
inline bool IsBodeAmpl(TBodeTypes t) { return t == btAmpl || t == btAmplPhase; }
inline bool IsBodeLevel(TBodeTypes t) { return t == btLevel || t == btLevelPhase; }
TBodeTypes BodeTypeMagToAmpl(TBodeTypes t);
TBodeTypes BodeTypeAmplToMag(TBodeTypes t);
TBodeTypes BodeTypeComponent(TBodeTypes t, int component);
bool BodeTypeAddPhase(TBodeTypes& t);
TUnitTypes BodeTypeToUnitType(TBodeTypes t);
