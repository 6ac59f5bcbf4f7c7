#include "XG_Utils.h"

#include "XG_ResStr.h"
#include "Clipboard.h"
#include "CursorTable.h"
#include "Stream.h"
#include "W_ProcsCanvas.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// ---------------------------------------------------------------- constants and variables

const std::array<QString, CurveParamTypeCount> CurveParamTypeNames = {
    QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3"),
    QStringLiteral("Drv"), QStringLiteral("Param"), QStringLiteral("Date")};

const std::array<QString, CurveSourceTypeCount> CurveSourceTypeNames = {
    QString(), QString::fromUtf8(XGStr::SCurveSourceSystem), QString::fromUtf8(XGStr::SCurveSourceImported),
    QString::fromUtf8(XGStr::SCurveSourceCreated), QString::fromUtf8(XGStr::SCurveSourceInterfaced)};

const std::array<QString, GraphStepLogTypeCount> StepLogTypeNames = {
    QString(),
    QString::fromUtf8(XGStr::SStepLogDec01),
    QString::fromUtf8(XGStr::SStepLogDec0125),
    QString::fromUtf8(XGStr::SStepLogDec10),
    QString::fromUtf8(XGStr::SStepLogOct1),
    QString::fromUtf8(XGStr::SStepLogOct3),
    QString::fromUtf8(XGStr::SStepLogOct6),
    QString::fromUtf8(XGStr::SStepLogOct12),
    QString::fromUtf8(XGStr::SStepLogOct24)};

TCurveDefaultsRec DefaultCurveDefaults()
{
    TCurveDefaultsRec r;
    r.CurveNameStub = QStringLiteral("G");
    r.CurveSelDrawType = csd_Bold;
    r.CurveSelDrawLimit = 0;
    r.LegendsDrawLimit = 32;
    return r;
}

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

struct TGraphCursorRes
{
    int Slot;
    const char* Resource;
    int HotX, HotY;
};

constexpr TGraphCursorRes GraphCursorRes[] = {
    {crGraphMove, "Graph_Move_Cur", 15, 15},
    {crGraphMoveLR, "Graph_MoveLR_Cur", 15, 15},
    {crGraphMoveUD, "Graph_MoveUD_Cur", 15, 15},
    {crGraphMoveProcWin1, "Graph_MoveProcWin1_Cur", 15, 15},
    {crGraphMoveProcWin2, "Graph_MoveProcWin2_Cur", 15, 15},
    {crGraphDragCurves, "Graph_DragCurves_Cur", 1, 2},
    {crGraphCreateMarker, "GRAPH_CREATEMARKER_CUR", 15, 15},
};

bool GraphCursorsLoaded = false;

} // namespace

void InitializeGraphUtils()
{
    ClipFormatCurves = RegisterClipboardFormat(QStringLiteral("KTLib Curves"));
    ClipFormatGraphItems = RegisterClipboardFormat(QStringLiteral("KTLib Graph Items"));

    // cursor pictures need the GUI application
    if (GraphCursorsLoaded || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    InitGraphCursorResources();
    for (const TGraphCursorRes& c : GraphCursorRes) {
        const QPixmap pm(QStringLiteral(":/cursors/") + QLatin1String(c.Resource));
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

TGraphLegendFormatRec InitLegendFormat(TUnitTypes aUnit)
{
    TGraphLegendFormatRec r;
    r.DeciUnits.D = 3;
    r.DeciUnits.U = aUnit;
    r.LegendStr.clear();
    r.DefRangeActive = false;
    return r;
}

void InitCurveScaleAxis(TCurveScaleAxisRec& R)
{
    R = TCurveScaleAxisRec{};
    R.HasScale = false;
    R.Stretch = 1.0;
    R.Shift = 0;
}

void InitCurveScaleValue(TCurveScaleValueRec& R)
{
    R = TCurveScaleValueRec{};
    R.HasScale = false;
    R.Ampl = 1.0;
    R.dBLevel = 0;
    R.DCOffset = 0;
}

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

namespace {
/// The current local date and time as days since 30 December 1899, the
/// fraction being the time of day.
double NowAsDays()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    return static_cast<double>(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}
} // namespace

void InitCurveExtParam(TCurveExtParamRec& R)
{
    R = TCurveExtParamRec{};
    R.CoordType = gcs_Spherical;
    R.CoordFront = T3Vector(1, 90, 0);
    R.CoordTop = T3Vector(1, 0, 0);
    R.Set_Coord(T3Vector(1, 90, 0));
    R.AsYAxis = cpy_x3;
    R.Date() = NowAsDays();
}

void InitCopyPicRec(TGraphCopyPicRec& R)
{
    R = TGraphCopyPicRec{};
    R.Units = GlobalMarginUnit;
    R.GraphWidth = ConvertMarginUnits(R.Units, mu_Millimeter, 100);
    R.GraphHeight = ConvertMarginUnits(R.Units, mu_Millimeter, 100);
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
    R.Ls.clear();
    R.Cs.clear();
}

void CopyContourLevels(const TContourLevelsRec& aSource, TContourLevelsRec& aTarget)
{
    if (&aSource == &aTarget) return;
    aTarget.BkColor = aSource.BkColor;
    aTarget.N = aSource.N;
    if (aSource.N > 0) {
        const size_t n = static_cast<size_t>(aSource.N);
        aTarget.Ls.assign(n, 0.0);
        aTarget.Cs.assign(n, 0u);
        std::copy_n(aSource.Ls.begin(), std::min(n, aSource.Ls.size()), aTarget.Ls.begin());
        std::copy_n(aSource.Cs.begin(), std::min(n, aSource.Cs.size()), aTarget.Cs.begin());
    } else {
        aTarget.Ls.clear();
        aTarget.Cs.clear();
    }
}

uint8_t* AllocCurveUserParam(const QString& aIDStr, int32_t aSize, TCurveUserParamRec& R)
{
    delete[] R.Data;
    R.Data = nullptr;
    R.Size = 0;
    R.IDStr = aIDStr;
    if (aSize <= 0) return nullptr;
    R.Data = new uint8_t[static_cast<size_t>(aSize)]();
    R.Size = aSize;
    return R.Data;
}

namespace {
size_t CurvePointSize(const TCurvePointsRec& P)
{
    return P.IsVector ? sizeof(TCurveComplex) : sizeof(double);
}
} // namespace

void ClearCurvePoints(TCurvePointsRec& P)
{
    if (P.R != nullptr && P.N > 0) std::memset(static_cast<void*>(P.R), 0, static_cast<size_t>(P.N) * CurvePointSize(P));
}

void ReallocCurvePoints(TCurvePointsRec& P)
{
    // the old size is not known here; growing keeps the old values and the
    // caller fills the rest
    if (P.N <= 0) {
        std::free(P.R);
        P.R = nullptr;
        return;
    }
    const size_t bytes = static_cast<size_t>(P.N) * CurvePointSize(P);
    void* p = std::realloc(static_cast<void*>(P.R), bytes);
    if (p == nullptr) throw std::bad_alloc();
    P.R = static_cast<double*>(p);
}

void AllocContourMap(int32_t aRows, int32_t aCols, TContourMapRec& R)
{
    if (R.z != nullptr) {
        for (int32_t i = 0; i < R.RowsMem; ++i) delete[] R.z[i];
        delete[] R.z;
    }
    delete[] R.x;
    delete[] R.y;
    delete[] R.Xp;
    delete[] R.Yp;
    R = TContourMapRec{};
    if (aRows <= 0) return;
    const size_t rows = static_cast<size_t>(aRows);
    const size_t cols = static_cast<size_t>(std::max<int32_t>(aCols, 0));
    try {
        R.z = new double*[rows]();
        R.RowsMem = aRows;
        for (size_t i = 0; i < rows; ++i) R.z[i] = new double[cols];
        R.x = new double[cols];
        R.y = new double[rows];
        R.Xp = new int32_t[cols];
        R.Yp = new int32_t[rows];
    } catch (...) {
        AllocContourMap(0, 0, R); // leave nothing half-allocated
        throw;
    }
}

// ---------------------------------------------------------------- user icons

namespace {
bool HasIcon(const TMemoryStream* s, TUserIconFormatTypes f, const QString& name)
{
    return s != nullptr && const_cast<TMemoryStream*>(s)->Size() > 0 && f != uif_Unknown && !name.isEmpty();
}

int64_t StreamSize(const TMemoryStream* s)
{
    return s == nullptr ? 0 : const_cast<TMemoryStream*>(s)->Size();
}
} // namespace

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

bool SameUserIcon(const TGraphUserIconsRec& a, const TGraphUserIconsRec& b, int aIndex)
{
    if (aIndex == 1)
        return StreamSize(a.Stream1) == StreamSize(b.Stream1) && a.IconFormat1 == b.IconFormat1 &&
               a.Name1.compare(b.Name1, Qt::CaseInsensitive) == 0;
    return StreamSize(a.Stream2) == StreamSize(b.Stream2) && a.IconFormat2 == b.IconFormat2 &&
           a.Name2.compare(b.Name2, Qt::CaseInsensitive) == 0;
}
